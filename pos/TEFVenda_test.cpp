// Card payments at the counter through the CliSiTef stand-in: the sale
// screen, the payment window, the operator's TEF windows, the terminal's
// card records, the confirmation after the sale, the undo of a removed or
// failed card and the settling of an earlier run's cards.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "common/Funcoes.h"
#include "common/Senhas.h"
#include "common/Usuario.h"
#include "payments/tef/TEFD.h"
#include "platform/db/IBSQL.h"
#include "platform/db/RespostaCommit.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/ui/Menus.h"
#include "common/UnitDados.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/FlagGuard.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Dados.h"
#include "pos/FecharVenda.h"
#include "pos/MsgAlertaForm.h"
#include "pos/MsgUsuarioForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TesteVenda.h"
#include "pos/UEditTef.h"
#include "pos/UMenuTef.h"
#include "pos/uTEFClass.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

class CartaoBalcao : public ui::UiTest {
protected:
    static void SetUpTestSuite() {
        (void)Ambiente();
        CriarCadastrosVenda();
        static bool feito = [] {
            CriarOperador(761, "CARTAO", "CAIXA CARTAO", GerarHashSenha("1"), 1);
            for (const char* s :
                 {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TEF, TIPO_NFCE) "
                  "values (720, 'CARTAO CREDITO TEF', 'CCT', 1, 0, 99999, 1, '03')",
                  "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TEF, TIPO_NFCE) "
                  "values (721, 'CARTAO DEBITO TEF', 'CDT', 1, 0, 99999, 1, '04')",
                  "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SIGLA, SITUACAO, TIPO, CONTA, TEF, TIPO_NFCE) "
                  "values (722, 'PIX TEF', 'PXT', 1, 0, 99999, 1, '17')"})
                ExecutarCadastro(s);
            return true;
        }();
        (void)feito;
    }
    void SetUp() override {
        (void)Ambiente();
        UiTest::SetUp();
        for (const char* s : {"delete from RECEBER", "delete from VENDAS",
                              "delete from CONFIGURACAO where NOME starting with 'pdv.' or NOME starting with 'tef.'"})
            ExecutarSQL(s);
        for (const char* s : {"insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                              "('pdv.1.informar_cpfcnpj_consumidor_abertura_venda', 1, '0')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.bloquear_ncm_invalido', 1, '0')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.usar_tela_inteira', 1, '0')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.provedor', 0, '1', '0')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                              "('tef.1.nome_servidor', 4, '127.0.0.1', '')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                              "('tef.1.codigo_loja', 4, '42', '')"})
            ExecutarSQL(s);
        registro = Ambiente().raiz + "/clisitef.txt";
        roteiro = Ambiente().raiz + "/roteiro.txt";
        rtl::DeleteFile(registro);
        rtl::DeleteFile(roteiro);
        std::filesystem::remove_all(Ambiente().dados + "TEF");
        ::setenv("QUARV_CLISITEF_REGISTRO", registro.c_str(), 1);
        ::setenv("QUARV_CLISITEF_ROTEIRO", roteiro.c_str(), 1);
        quarv::vigia::ComoAdministrador([&] { rtl::CopyFile(std::string(QUARV_CLISITEF_COMPLETA) + "/CliSiTef32I.dll", Ambiente().programa + "CliSiTef32I.dll"); });
        LimparUsuario(Usuario);
        LiberarParametros();
        LiberarConfiguracoes();
        impressora.Iniciar();
        TConfiguracoes& c = Configuracoes();
        c.INF_Modelo = dev::ppEscPosEpson;
        c.INF_Tipo = pdv::tcTCP;
        c.INF_EnderecoTcp = "127.0.0.1";
        c.INF_PortaTcp = impressora.PortaTcp();
        c.Gravar();
        dm = std::make_unique<pdv::TDMDados>();
        LiberarParametros();
        venda = std::make_unique<TDMVenda>(*dm);
        ExecutarLocal("delete from PAGAMENTOS");
    }
    void TearDown() override {
        UiTest::TearDown();
        LiberarTEF();
        venda.reset();
        dm.reset();
        ExecutarSQL("delete from CONFIGURACAO where NOME starting with 'tef.' or NOME starting with 'pdv.'");
        quarv::vigia::ComoAdministrador([&] { rtl::DeleteFile(Ambiente().programa + "CliSiTef32I.dll"); });
        ::unsetenv("QUARV_CLISITEF_REGISTRO");
        ::unsetenv("QUARV_CLISITEF_ROTEIRO");
        TConfiguracoes& c = Configuracoes();
        c.INF_Modelo = 1;
        c.INF_Tipo = pdv::tcSerial;
        c.Gravar();
        LiberarConfiguracoes();
        LiberarParametros();
        LimparUsuario(Usuario);
        impressora.Parar();
    }
    void ExecutarLocal(const std::string& sql) {
        db::TIBSQL q(&dm->ConexaoLOCAL);
        db::TIBTransaction* tr = CriarTransacaoBD(q, &dm->ConexaoLOCAL);
        db::TTransactionGuard g(*tr);
        q.SQL().SetText(sql);
        q.ExecQuery();
        q.Close();
        g.Commit();
    }
    std::string Local(const std::string& sql) { return ValorSQL(dm->ConexaoLOCAL, sql); }
    TFTelaPrinc* Abrir() {
        dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
            auto& a = static_cast<TFAcesso&>(f);
            a.edMatricula->SetText("CARTAO");
            a.edSenha->SetText("1");
            a.BTOKClick();
        });
        auto* t = ui::New<TFTelaPrinc>(&ui::Application());
        t->Venda = venda.get();
        ObterTEF().Pausar = [](int) {};
        return t;
    }
    void Digitar(TFTelaPrinc* t, const std::string& texto) {
        t->EDProduto->SetText(texto);
        char32_t enter = U'\r';
        t->EDProdutoKeyPress(enter);
    }
    void Roteiro(const std::vector<std::string>& linhas) {
        std::string texto;
        for (const std::string& l : linhas) texto += l + "\n";
        rtl::WriteFileBytes(roteiro, rtl::FromUtf8(texto, rtl::TEncoding::Windows1252));
    }
    std::vector<std::string> Chamadas(const std::string& tipo) const {
        std::vector<std::string> r;
        if (!rtl::FileExists(registro)) return r;
        for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(registro), "\n"))
            if (l.starts_with(tipo + "|")) r.push_back(rtl::ToUtf8(l, rtl::TEncoding::Windows1252));
        return r;
    }
    // One payment row of the method and amount, confirmed in the window.
    void Pagar(TFFecharVenda& j, int forma, rtl::Currency valor, int parcelas = 1) {
        db::TDataSet& p = venda->cdsPagamento;
        if (!db::InEditModes(p.State())) venda->NovoPagamento();
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(forma);
        p.FieldByName("VALOR")->SetAsCurrency(valor);
        if (parcelas > 1) p.FieldByName("NUM_PARCELAS")->SetAsInteger(parcelas);
        try {
            j.Confirmar();
        } catch (const rtl::EAbort&) {
            // a card not approved stops the post silently
        }
    }
    int Vendas() { return rtl::StrToIntDef(ValorSQL("select count(*) from VENDAS"), -1); }
    int Backups() {
        return static_cast<int>(rtl::FindFiles(Ambiente().dados + "TEF", "REZo_CliSiTef_*.tef", {}).size());
    }
    // The approval script of a card: values, receipts and the final status.
    static std::vector<std::string> Aprovacao(const std::string& nsu, const std::string& valor) {
        return {"passo|0|134|0|0|" + nsu,
                "passo|0|133|0|0|9" + nsu,
                "passo|0|156|0|0|REDECARD",
                "passo|0|950|0|0|01425787000104",
                "passo|0|951|0|0|2",
                "passo|0|952|0|0|A" + nsu,
                "passo|0|121|0|0|VIA CLIENTE\\nCARTAO DE CREDITO\\nVALOR " + valor,
                "passo|0|122|0|0|VIA ESTABELECIMENTO\\nCARTAO DE CREDITO\\nVALOR " + valor,
                "fim|0"};
    }
    static std::vector<std::string> Juntar(std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }

    std::string registro, roteiro;
    dev::teste::TImpressoraVirtual impressora{1};
    std::unique_ptr<pdv::TDMDados> dm;
    std::unique_ptr<TDMVenda> venda;
};

// Three items and a credit card in three instalments chosen in the TEF
// windows (menus not skipped): the menu and the field windows answer the
// dialogue, the approval closes the payment window, the sale and its card
// record are kept, the receipts printed and the card confirmed once.
TEST_F(CartaoBalcao, CreditoEmTresParcelasDoItemAoComprovante) {
    ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.omitir_menu', 1, '0', '1')");
    LiberarParametros();
    TFTelaPrinc* t = Abrir();
    EXPECT_TRUE(t->miAdministradorTEF->Enabled());
    for (int i = 0; i < 3; ++i) Digitar(t, "P1");
    Roteiro(Juntar({"inicia|10000", "passo|1|0|0|0|Insira ou passe o cartão",
                    "passo|21|0|0|0|1:A vista;2:Parcelado pela loja;3:Parcelado pela administradora|2|0",
                    "passo|30|505|1|2|Numero de parcelas|3|0", "passo|0|505|0|0|3"},
                   Aprovacao("123456", "30,00")));
    bool statusVisto = false;
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        EXPECT_EQ(ObterTEF().StatusVenda(), stsIniciada);
        EXPECT_EQ(ObterTEF().SubTotal, rtl::Currency(30));
        dialogs->ExpectModal("FormMenuTef", [&](ui::TCustomForm& m) {
            auto& menu = static_cast<TFormMenuTef&>(m);
            statusVisto = FormMsgUsuarioExistente() && FormMsgUsuario().Status() == "Insira ou passe o cartão";
            ASSERT_EQ(menu.lbOpcoes->Count(), 3);
            EXPECT_EQ(menu.ItemSelecionado(), 0);
            menu.lbOpcoes->SetItemIndex(1);
            menu.btOK->Click();
        });
        dialogs->ExpectModal("FormEditTef", [](ui::TCustomForm& e) {
            auto& campo = static_cast<TFormEditTef&>(e);
            EXPECT_EQ(campo.TamanhoMaximo, 2);
            campo.SetResposta("3");
            campo.OKClick();
        });
        Pagar(j, 720, rtl::Currency(30));
        EXPECT_EQ(j.ModalResult(), ui::mrOk);   // the approval closed it
    });
    Digitar(t, "");
    EXPECT_TRUE(statusVisto);
    EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");
    ASSERT_EQ(Chamadas("Inicia").size(), 1u);
    EXPECT_TRUE(Chamadas("Inicia")[0].starts_with("Inicia|0|30,00|")) << Chamadas("Inicia")[0];
    EXPECT_EQ(Vendas(), 1);
    EXPECT_EQ(Local("select count(*) || '/' || min(NSU) || '/' || min(REDE) || '/' || min(VALOR) from PAGAMENTOS"),
              "1/123456/REDECARD/30.00");
    // What the sale's NFC-e declares of the card: the acquirer, the brand's
    // NFC-e code and the authorisation, found by the authorisation the
    // sale's payment row keeps.
    EXPECT_EQ(Local("select REDECNPJ || '/' || BANDEIRA || '/' || AUTORIZACAO from PAGAMENTOS"),
              "01425787000104/02/A123456");
    EXPECT_EQ(ValorSQL("select NUMERO_AUTORIZACAO from VENDA_AVISTA"), "A123456");
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
    EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|1|")) << Chamadas("Finaliza")[0];
    EXPECT_EQ(Backups(), 0);
    ASSERT_TRUE(impressora.EsperarCupons(2));
    std::string impresso;
    for (const auto& c : impressora.Cupons()) impresso += c.Texto() + "\n";
    EXPECT_NE(impresso.find("VIA CLIENTE"), std::string::npos) << impresso;
    EXPECT_NE(impresso.find("VIA ESTABELECIMENTO"), std::string::npos) << impresso;
    impressora.SalvarCupons(dev::teste::PastaSaidaTeste("tef"), "credito-3-parcelas");
    // The closing's lines in order.
    const std::string log = rtl::ReadFileBytes(dm->CaminhoArquivoLog());
    const size_t gravar = log.find("GravarVenda ["), confirmar = log.find("ImprimirEConfirmarTransacoesPendentes [");
    ASSERT_NE(gravar, std::string::npos);
    ASSERT_NE(confirmar, std::string::npos);
    EXPECT_LT(gravar, confirmar);
    EXPECT_NE(log.find("*** IniciaFuncaoSiTefInterativo. Modalidade: 0 Valor: 30,00"), std::string::npos);
    ui::Free(t);
}

// A card sale whose commit's answer is lost (the connection dropped as the
// server confirmed it): the counter finds the sale kept and says it is
// saved, then goes on as with any saved sale: the receipts printed and the
// card confirmed, never undone; the sale, its card row and the terminal's
// record once each.
TEST_F(CartaoBalcao, VendaCortadaNoCommitConfirmaSeuCartao) {
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    Roteiro(Juntar({"inicia|10000"}, Aprovacao("601", "10,00")));
    dialogs->ExpectModal("FFecharVenda",
                         [&](ui::TCustomForm& f) { Pagar(static_cast<TFFecharVenda&>(f), 720, rtl::Currency(10)); });
    bool cortado = false, dentro = false;
    db::teste::RespostaDoCommitPerdida() = [&](db::TIBTransaction&) {
        if (cortado || dentro) return false;
        rtl::TFlagGuard g(dentro);   // (the query's own commit)
        if (ValorSQL("select count(*) from VENDAS") != "1") return false;
        cortado = true;
        return true;
    };
    dialogs->ExpectMessage("mas o servidor a guardou: a venda está gravada", ui::mrOk, ui::mtInformation);
    Digitar(t, "");
    db::teste::RespostaDoCommitPerdida() = nullptr;
    ASSERT_TRUE(cortado) << "the sale's commit was never cut";
    EXPECT_EQ(t->EstadoVenda, evVendaFechada);
    EXPECT_EQ(Vendas(), 1);
    EXPECT_EQ(ValorSQL("select count(*) || '/' || min(TEF_NSU) from VENDA_AVISTA"), "1/601");
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
    EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|1|")) << Chamadas("Finaliza")[0];
    EXPECT_EQ(Local("select count(*) || '/' || min(NSU) from PAGAMENTOS"), "1/601");
    EXPECT_TRUE(impressora.EsperarCupons(2));
    EXPECT_EQ(Backups(), 0);
    ui::Free(t);
}

// With the menus skipped each kind of payment starts its own function and
// restriction; without it every payment starts function 0.
TEST_F(CartaoBalcao, FuncaoPorTipoDePagamento) {
    struct {
        bool omitir;
        TpcnFormaPagamento tipo;
        int parcelas;
        int qrcode;
        const char* inicio;
    } casos[] = {
        {true, fpCartaoCredito, 1, 0, "Inicia|3|"},
        {true, fpCartaoCredito, 3, 0, "Inicia|0|"},
        {true, fpCartaoDebito, 1, 0, "Inicia|2|"},
        {true, fpPagamentoInstantaneo, 1, 0, "Inicia|122|{DevolveStringQRCode=0}"},
        {true, fpPagamentoInstantaneo, 1, 2, "Inicia|122|{DevolveStringQRCode=1}"},
        {false, fpCartaoCredito, 1, 0, "Inicia|0|"},
        {false, fpCartaoDebito, 1, 0, "Inicia|0|"},
    };
    for (const auto& c : casos) {
        LiberarTEF();
        ExecutarSQL(std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values "
                                "('tef.1.omitir_menu', 1, '") +
                    (c.omitir ? "1" : "0") + "', '1')");
        LiberarParametros();
        Configuracoes().ExibirQrCode = static_cast<TExibirQrCode>(c.qrcode);
        TTEF& tef = ObterTEF();
        tef.Pausar = [](int) {};
        tef.SubTotal = rtl::Currency(100);
        rtl::DeleteFile(registro);
        Roteiro({"inicia|-2"});
        tef.PagamentoTEF(rtl::Currency(10), 1, c.tipo, c.parcelas);
        EXPECT_FALSE(tef.TransacaoAprovada);
        ASSERT_EQ(Chamadas("Inicia").size(), 1u);
        const std::string inicio = Chamadas("Inicia")[0];
        const std::string esperado = c.inicio;
        if (esperado.find('{') != std::string::npos)
            EXPECT_TRUE(inicio.starts_with(esperado.substr(0, esperado.find('{'))) &&
                        inicio.ends_with(esperado.substr(esperado.find('{'))))
                << inicio;
        else
            EXPECT_TRUE(inicio.starts_with(esperado)) << inicio;
        // The QR restriction served that payment only.
        EXPECT_EQ(tef.REZoTEFD().TEFCliSiTef().Restricoes, "0");
        EXPECT_EQ(tef.TipoNFCe(), fpOutro);
    }
    Configuracoes().ExibirQrCode = eqrLeitor;
}

// The automatic answers of the menus and fields while menus are skipped.
TEST_F(CartaoBalcao, RespostasAutomaticasDosMenusECampos) {
    TTEF& tef = ObterTEF();
    tef.Pausar = [](int) {};
    tef.SubTotal = rtl::Currency(100);
    struct {
        TpcnFormaPagamento tipo;
        int parcelas;
        const char* primeira;
        int item;   // -1: the menu is shown
    } menus[] = {
        {fpCartaoCredito, 1, "1:Cheque", 2}, {fpCartaoDebito, 1, "1:Cheque", 1}, {fpOutro, 1, "1:Cheque", 5},
        {fpPagamentoInstantaneo, 1, "1:Cheque", -1}, {fpCartaoDebito, 1, "1:Credito", 0},
        {fpCartaoCredito, 1, "1:Credito", 0}, {fpCartaoCredito, 3, "1:Credito", -1},
    };
    for (const auto& c : menus) {
        // The kind of the payment under way, as PagamentoTEF keeps it.
        Roteiro({"inicia|10000",
                 std::string("passo|21|0|0|0|") + c.primeira + ";2:B;3:C;4:D;5:E;6:F", "fim|-2"});
        if (c.item < 0)
            dialogs->ExpectModal("FormMenuTef", [](ui::TCustomForm& m) { static_cast<TFormMenuTef&>(m).btRetornar->Click(); });
        tef.PagamentoTEF(rtl::Currency(10), 1, c.tipo, c.parcelas);
        const std::vector<std::string> continua = Chamadas("Continua");
        ASSERT_GE(continua.size(), 2u);
        // The answer goes with the next call: the option's text before ":".
        if (c.item >= 0)
            EXPECT_TRUE(continua.back().starts_with("Continua|0|" + std::to_string(c.item + 1) + "|")) << continua.back();
        else
            EXPECT_TRUE(continua.back().starts_with("Continua|1||")) << continua.back();
        rtl::DeleteFile(registro);
    }
    // Fields 130 and 504 take the proposed answer; 505 the instalments when
    // more than one; anything else is shown.
    Roteiro({"inicia|10000", "passo|30|504|0|10|Taxa|", "passo|30|505|1|2|Parcelas||", "fim|-2"});
    dialogs->ExpectModal("FormEditTef", [](ui::TCustomForm& e) {
        auto& campo = static_cast<TFormEditTef&>(e);
        EXPECT_EQ(campo.TipoCampo, 505);
        campo.SetResposta("1");
        campo.OKClick();
    });
    tef.PagamentoTEF(rtl::Currency(10), 1, fpCartaoCredito, 1);
    rtl::DeleteFile(registro);
    Roteiro({"inicia|10000", "passo|30|505|1|2|Parcelas|2|0", "fim|-2"});
    tef.PagamentoTEF(rtl::Currency(10), 1, fpCartaoCredito, 2);
    EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");
}

// The field window: the keys its kind and size accept, the minimum length.
TEST_F(CartaoBalcao, JanelaDeCampoTeclasTamanhoEMinimo) {
    auto* f = new TFormEditTef();
    f->TamanhoMaximo = 4;
    f->SetResposta("1234");
    for (char32_t k : {U'5', U'a'}) {
        char32_t tecla = k;
        f->FormKeyPress(tecla);
        EXPECT_EQ(tecla, 0u);
    }
    for (char32_t k : {char32_t(8), char32_t(13)}) {
        char32_t tecla = k;
        f->FormKeyPress(tecla);
        EXPECT_EQ(tecla, k);
    }
    f->Operacao = tef::tcDouble;
    f->TamanhoMaximo = 19;
    f->FormShow();
    EXPECT_EQ(f->Resposta(), "0,00");
    for (const auto& [k, passa] : {std::pair{U'x', false}, {U',', true}, {U'7', true}, {U'ã', false}, {U'€', false}}) {
        char32_t tecla = k;
        f->FormKeyPress(tecla);
        EXPECT_EQ(tecla != 0, passa) << static_cast<unsigned>(k);
    }
    f->TamanhoMinimo = 6;
    dialogs->ExpectMessage("O Tamanho Mínimo para este campo e: 6", ui::mrOk);
    f->OKClick();
    EXPECT_EQ(f->ModalResult(), ui::mrNone);
    f->SetResposta("123456");
    f->OKClick();
    EXPECT_EQ(f->ModalResult(), ui::mrOk);
    ui::Free(f);
}

// A refused card leaves nothing; Esc in the pin pad's wait cancels the card;
// removing an approved row undoes it; removing a confirmed one is refused;
// cancelling the sale undoes every card.
TEST_F(CartaoBalcao, RecusaEscRemocaoECancelamento) {
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    Digitar(t, "P1");
    Roteiro({"inicia|10000", "fim|-40"});
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        Pagar(j, 720, rtl::Currency(20));
        EXPECT_FALSE(ObterTEF().TransacaoAprovada);
        EXPECT_NE(j.ModalResult(), ui::mrOk);
        EXPECT_EQ(venda->cdsPagamento.RecordCount(), 0);

        // Esc while the pin pad is waited for ("23"): the next wait interrupts.
        Roteiro({"inicia|10000", "passo|23|0|0|0|Aguardando|", "passo|23|0|0|0|Aguardando||-1", "cancelado|-2"});
        ui::Application().Post([t] {
            ui::TKey esc = ui::VK_ESCAPE;
            t->FormKeyDown(esc, 0);
        });
        Pagar(j, 720, rtl::Currency(20));
        EXPECT_FALSE(ObterTEF().TransacaoAprovada);
        EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");

        // Approved, then removed: undone, its record and backup gone.
        Roteiro(Juntar({"inicia|10000"}, Aprovacao("111", "10,00")));
        Pagar(j, 720, rtl::Currency(10));
        ASSERT_TRUE(ObterTEF().TransacaoAprovada);
        EXPECT_EQ(Local("select count(*) from PAGAMENTOS"), "1");
        EXPECT_EQ(Backups(), 1);
        venda->cdsPagamento.Cancel();
        venda->cdsPagamento.First();
        dialogs->ExpectModal("FormMsgAlerta", [](ui::TCustomForm& a) {
            EXPECT_EQ(static_cast<TFormMsgAlerta&>(a).MsgAlerta(), "TRANSAÇÃO T.E.F. NÃO EFETUADA.\r\nFAVOR RETER O CUPOM");
            ui::TKey esc = ui::VK_ESCAPE;
            static_cast<TFormMsgAlerta&>(a).FormKeyDown(esc, 0);
        });
        venda->ExcluirPagamento();
        ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
        EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|0|"));
        EXPECT_EQ(Local("select count(*) from PAGAMENTOS"), "0");
        EXPECT_EQ(Backups(), 0);
        EXPECT_EQ(ObterTEF().REZoTEFD().RespostasPendentes().Count(), 0);

        // Approved and confirmed: its removal is refused with the NSU.
        Roteiro(Juntar({"inicia|10000"}, Aprovacao("222", "10,00")));
        Pagar(j, 720, rtl::Currency(10));
        ASSERT_TRUE(ObterTEF().TransacaoAprovada);
        ObterTEF().REZoTEFD().RespostasPendentes().Objects(0).SetCNFEnviado(true);
        venda->cdsPagamento.Cancel();
        venda->cdsPagamento.First();
        try {
            venda->ExcluirPagamento();
            ADD_FAILURE() << "removed";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Pagamento TEF [222] já foi Confirmado.\r\nPara cancelar o mesmo, cancele Toda a "
                                   "Operação");
        }
        EXPECT_EQ(venda->cdsPagamento.RecordCount(), 1);
        ObterTEF().REZoTEFD().RespostasPendentes().Objects(0).SetCNFEnviado(false);
        j.SetModalResult(ui::mrCancel);
    });
    Digitar(t, "");
    // Cancelling the sale undoes its card.
    rtl::DeleteFile(registro);
    dialogs->ExpectMessage("Pressione OK para confirmar o cancelamento da venda", ui::mrOk);
    dialogs->ExpectModal("FormMsgAlerta", [](ui::TCustomForm& a) {
        ui::TKey esc = ui::VK_ESCAPE;
        static_cast<TFormMsgAlerta&>(a).FormKeyDown(esc, 0);
    });
    t->CancelarVendaAtual();
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u) << rtl::JoinStrings(Chamadas("Finaliza"), "\n");
    EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|0|"));
    EXPECT_EQ(Backups(), 0);
    EXPECT_EQ(Vendas(), 0);
    ui::Free(t);
}

// An approval with the acquirer's discount (Cielo promotion on): the row
// is paid less and the sale's discount grows by it.
TEST_F(CartaoBalcao, DescontoDaAdquirenteNoPagamentoENaVenda) {
    ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('tef.1.cielo_premia', 0, '1', '0')");
    LiberarParametros();
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P4");
    Roteiro(Juntar({"inicia|10000", "passo|0|4029|0|0|200"}, Aprovacao("333", "48,00")));
    const rtl::Currency total = venda->TotalGeral();
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        Pagar(j, 720, total);
        EXPECT_TRUE(ObterTEF().TransacaoAprovada);
        EXPECT_EQ(venda->cdsVenda.FieldByName("VDESCONTO")->AsCurrency(), rtl::Currency(2));
        EXPECT_EQ(ObterTEF().Desconto(), rtl::Currency(2));
        EXPECT_EQ(j.ModalResult(), ui::mrOk);
    });
    Digitar(t, "");
    EXPECT_TRUE(Chamadas("Inicia")[0].ends_with("{TipoTratamento=4}")) << Chamadas("Inicia")[0];
    const rtl::Currency pago = total - rtl::Currency(2);
    EXPECT_EQ(rtl::StrToCurrDef(Local("select min(VALOR) from PAGAMENTOS"), rtl::Currency()), pago);
    EXPECT_EQ(rtl::StrToCurrDef(ValorSQL("select TOTALGERAL from VENDAS"), rtl::Currency()), pago);
    ui::Free(t);
}

// "&Administrador TEF..." runs the administrative dialogue and prints its
// receipt at once.
TEST_F(CartaoBalcao, AdministradorTEFImprimeOComprovante) {
    TFTelaPrinc* t = Abrir();
    Roteiro({"inicia|10000", "passo|0|121|0|0|COMPROVANTE ADMINISTRATIVO\\nREIMPRESSAO", "fim|0"});
    t->miAdministradorTEF->Click();
    ASSERT_EQ(Chamadas("Inicia").size(), 1u);
    EXPECT_TRUE(Chamadas("Inicia")[0].starts_with("Inicia|110|0,00|")) << Chamadas("Inicia")[0];
    ASSERT_TRUE(impressora.EsperarCupons(1));
    EXPECT_NE(impressora.Cupons().front().Texto().find("COMPROVANTE ADMINISTRATIVO"), std::string::npos);
    impressora.SalvarCupons(dev::teste::PastaSaidaTeste("tef"), "administrativo");
    ui::Free(t);
}

// What an earlier run left: stopped in the payment window after an
// approval, the next start undoes the card; stopped after the sale was
// recorded, it confirms it; with the shared database down nothing is
// settled until it connects; a failure after recording is resumed by Enter
// and confirms the card with one sale.
TEST_F(CartaoBalcao, TransacoesDeUmaExecucaoInterrompida) {
    auto fecharAlerta = [this] {
        dialogs->ExpectModal("FormMsgAlerta", [](ui::TCustomForm& a) {
            ui::TKey esc = ui::VK_ESCAPE;
            static_cast<TFormMsgAlerta&>(a).FormKeyDown(esc, 0);
        });
    };
    auto reiniciarTEF = [] {
        LiberarTEF();
        TTEF& novo = ObterTEF();
        novo.Pausar = [](int) {};
    };
    TFTelaPrinc* t = Abrir();
    auto cancelarVenda = [&] {
        dialogs->ExpectMessage("Pressione OK para confirmar o cancelamento da venda", ui::mrOk);
        t->CancelarVendaAtual();
        rtl::DeleteFile(registro);
    };

    // 1. Stopped in the payment window after the approval: not recorded, undone.
    Digitar(t, "P1");
    Roteiro(Juntar({"inicia|10000"}, Aprovacao("401", "10,00")));
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        Pagar(j, 721, rtl::Currency(5));
        ASSERT_TRUE(ObterTEF().TransacaoAprovada);
        EXPECT_EQ(Backups(), 1);
        fecharAlerta();   // "Favor reter o Cupom" of the undo
        reiniciarTEF();
        ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
        EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|0|")) << Chamadas("Finaliza")[0];
        EXPECT_EQ(Backups(), 0);
        j.SetModalResult(ui::mrCancel);
    });
    Digitar(t, "");
    cancelarVenda();

    // 2. Stopped after the sale was recorded: the next start confirms.
    Digitar(t, "P1");
    Roteiro(Juntar({"inicia|10000"}, Aprovacao("402", "10,00")));
    t->AntesDoPasso = [&](int passo) {
        if (passo != 5) return;
        fecharAlerta();   // "Transação T.E.F. realizada com sucesso." of the recovery
        reiniciarTEF();
    };
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) { Pagar(static_cast<TFFecharVenda&>(f), 720, rtl::Currency(10)); });
    Digitar(t, "");
    t->AntesDoPasso = nullptr;
    EXPECT_EQ(Vendas(), 1);
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
    EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|1|")) << Chamadas("Finaliza")[0];
    EXPECT_EQ(Backups(), 0);
    rtl::DeleteFile(registro);

    // 3. The shared database down at start: nothing settled until it connects.
    Digitar(t, "P1");
    Roteiro(Juntar({"inicia|10000"}, Aprovacao("403", "10,00")));
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        Pagar(j, 721, rtl::Currency(5));
        ASSERT_TRUE(ObterTEF().TransacaoAprovada);
        // The server unreachable: closed, and no reconnection can succeed.
        const std::string banco = dm->ConexaoQUARV.DatabaseName;
        dm->SetConectado(false);
        dm->ConexaoQUARV.DatabaseName = Ambiente().raiz + "/inexistente.fdb";
        reiniciarTEF();
        EXPECT_FALSE(dm->Conectado());
        dm->ConexaoQUARV.DatabaseName = banco;
        EXPECT_TRUE(ObterTEF().ProvedorDesconhecido());
        EXPECT_TRUE(Chamadas("Finaliza").empty());
        EXPECT_EQ(Backups(), 1);
        fecharAlerta();
        dm->SetConectado(true);   // the sale screen sets TEF up again and settles them
        EXPECT_TRUE(ObterTEF().Habilitado());
        EXPECT_FALSE(ObterTEF().RecuperacaoPendente());
        ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
        EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|0|"));
        j.SetModalResult(ui::mrCancel);
    });
    Digitar(t, "");
    cancelarVenda();

    // 4. A failure after recording: Enter resumes and confirms, one sale.
    Digitar(t, "P1");
    Roteiro(Juntar({"inicia|10000"}, Aprovacao("404", "10,00")));
    bool falhar = true;
    t->AntesDoPasso = [&](int passo) {
        if (passo == 10 && falhar) throw rtl::Exception("falha injetada antes da confirmação");
    };
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) { Pagar(static_cast<TFFecharVenda&>(f), 720, rtl::Currency(10)); });
    dialogs->ExpectMessage("foi gravada, mas a etapa seguinte falhou", ui::mrOk);
    Digitar(t, "");
    EXPECT_TRUE(Chamadas("Finaliza").empty());
    EXPECT_EQ(Vendas(), 2);
    falhar = false;
    Digitar(t, "");
    EXPECT_EQ(Vendas(), 2);
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
    EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|1|"));
    EXPECT_EQ(t->VendaPendente(), 0);
    ui::Free(t);
}

}  // namespace

namespace {

// An issuer whose authority denies every NFC-e: the sale is deleted as the
// NFC-e module deletes it, and the denial reaches the screen.
class TEmissorQueNega : public TEmissorNFCe {
public:
    std::function<void()> depoisDeExcluir;
    bool EmitirNFCe(const TPedidoNFCe& pedido, std::string&) override {
        DMVenda->ExcluirVenda(pedido.Numero, 0, "NFCe denegada pelo fisco!");
        if (depoisDeExcluir) depoisDeExcluir();
        throw EMsgAlertaItem("NFCe emitida foi DENEGADA pelo fisco! DANFe NFC-e não será impresso!\r\nRegularize a "
                             "situação com o fisco.");
    }
};

// A card sale that will not be completed never leaves its card for the next
// sale: denied NFC-e (the card undone at once, or by the next start when the
// program died between the denial and the undo), a save that fails after the
// approval. Each time the next customer's sale prints and confirms its own
// card only, and the terminal keeps no record of an undone card.
TEST_F(CartaoBalcao, VendaQueNaoSeCompletaDesfazSeusCartoes) {
    auto fecharAlerta = [this](std::string* texto = nullptr) {
        dialogs->ExpectModal("FormMsgAlerta", [texto](ui::TCustomForm& a) {
            if (texto) *texto = static_cast<TFormMsgAlerta&>(a).MsgAlerta();
            ui::TKey esc = ui::VK_ESCAPE;
            static_cast<TFormMsgAlerta&>(a).FormKeyDown(esc, 0);
        });
    };
    TFTelaPrinc* t = Abrir();
    DMVenda = venda.get();
    auto emissor = std::make_shared<TEmissorQueNega>();
    // The next customer's sale, after each case: its own card only.
    auto proximaVenda = [&](const std::string& nsu) {
        RegistrarEmissorNFCe(nullptr);
        rtl::DeleteFile(registro);
        impressora.Limpar();
        Digitar(t, "P1");
        Roteiro(Juntar({"inicia|10000"}, Aprovacao(nsu, "10,00")));
        dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) { Pagar(static_cast<TFFecharVenda&>(f), 720, rtl::Currency(10)); });
        Digitar(t, "");
        const auto finaliza = Chamadas("Finaliza");
        ASSERT_EQ(finaliza.size(), 1u) << rtl::JoinStrings(finaliza, "\n");
        EXPECT_TRUE(finaliza[0].starts_with("Finaliza|1|")) << finaliza[0];
        ASSERT_TRUE(impressora.EsperarCupons(2));
        EXPECT_FALSE(impressora.EsperarCupons(3, 300)) << "receipts of another sale";
        EXPECT_EQ(Local("select count(*) || '/' || min(NSU) from PAGAMENTOS"), "1/" + nsu);
        EXPECT_EQ(Backups(), 0);
        ExecutarLocal("delete from PAGAMENTOS");
    };
    // The card of the sale that is not completed, approved in the window.
    auto venderComCartao = [&](const std::string& nsu) {
        rtl::DeleteFile(registro);
        Digitar(t, "P1");
        Roteiro(Juntar({"inicia|10000"}, Aprovacao(nsu, "10,00")));
        dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) { Pagar(static_cast<TFFecharVenda&>(f), 720, rtl::Currency(10)); });
    };

    // 1. Denied: the alert, then the undo's own message; nothing confirmed.
    RegistrarEmissorNFCe(emissor);
    venderComCartao("501");
    std::string negada, desfeita;
    fecharAlerta(&negada);
    fecharAlerta(&desfeita);
    Digitar(t, "");
    EXPECT_NE(negada.find("DENEGADA"), std::string::npos) << negada;
    EXPECT_EQ(desfeita, "TRANSAÇÃO T.E.F. NÃO EFETUADA.\r\nFAVOR RETER O CUPOM");
    EXPECT_EQ(Vendas(), 0);
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
    EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|0|")) << Chamadas("Finaliza")[0];
    EXPECT_EQ(Backups(), 0);
    EXPECT_EQ(Local("select count(*) from PAGAMENTOS"), "0");
    EXPECT_NE(rtl::ReadFileBytes(dm->CaminhoArquivoLog()).find("Exception CancelarTransacoesPendentes"),
              std::string::npos);
    EXPECT_EQ(t->VendaPendente(), 0);
    proximaVenda("502");

    // 2. Killed between the denial and the undo: the next start (a new TEF
    // with the records on disk) undoes the card and removes its record;
    // the dying run's own undo then finds nothing left.
    RegistrarEmissorNFCe(emissor);
    emissor->depoisDeExcluir = [&] {
        fecharAlerta();   // the undo's message, at the next start
        LiberarTEF();
        t->ConfigurarTEF();   // as the screen's start does
        ObterTEF().Pausar = [](int) {};
        ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
        EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|0|")) << Chamadas("Finaliza")[0];
        EXPECT_EQ(Backups(), 0);
        EXPECT_EQ(Local("select count(*) from PAGAMENTOS"), "0");
    };
    venderComCartao("503");
    fecharAlerta();   // the denial
    Digitar(t, "");
    emissor->depoisDeExcluir = nullptr;
    EXPECT_EQ(Chamadas("Finaliza").size(), 1u) << rtl::JoinStrings(Chamadas("Finaliza"), "\n");
    proximaVenda("504");

    // 3. The save fails after the approval (a fault of the database on the
    // sale's row): the sale stays open with its card; cancelling it undoes
    // the card and its record.
    const int antes = Vendas();
    venda->Pausar = [](int) {};
    ExecutarSQL("create or alter trigger TESTE_FALHA_GRAVAR for VENDAS before insert as begin new.TIPO = 'XX'; end");
    venderComCartao("505");
    dialogs->ExpectMessage("", ui::mrOk, ui::mtError);   // the database's error
    Digitar(t, "");
    ExecutarSQL("drop trigger TESTE_FALHA_GRAVAR");
    EXPECT_EQ(Vendas(), antes);
    EXPECT_TRUE(Chamadas("Finaliza").empty());
    EXPECT_EQ(Local("select count(*) from PAGAMENTOS"), "1");
    dialogs->ExpectMessage("Pressione OK para confirmar o cancelamento da venda", ui::mrOk);
    fecharAlerta();
    t->CancelarVendaAtual();
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
    EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|0|"));
    EXPECT_EQ(Local("select count(*) from PAGAMENTOS"), "0");
    proximaVenda("506");
    DMVenda = nullptr;
    ui::Free(t);
}

}  // namespace

namespace {

// A card typed at the counter (number, expiry, security code) and the
// supervisor's password: the provider gets them, but no file the run wrote
// (the counter's log, the card client's log, the card backups, the
// databases, stderr) holds any of them. The run's logs are kept as samples.
TEST_F(CartaoBalcao, CartaoDigitadoESenhaNaoChegamAosArquivos) {
    const std::vector<std::string> segredos = {"4111111111111111", "1147", "8642", "Sup3r#Senha"};
    const std::string erros = Ambiente().raiz + "/stderr.txt";
    std::fflush(stderr);
    const int stderrOriginal = ::dup(2);
    const int saida = ::open(erros.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(saida, 0);
    ::dup2(saida, 2);
    ::close(saida);
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    Roteiro(Juntar({"inicia|10000", "passo|30|512|13|19|Digite o numero do cartao|4111111111111111|0",
                    "passo|30|513|4|4|Data de vencimento (MMAA)|1147|0", "passo|30|514|3|4|Codigo de seguranca|8642|0",
                    "passo|30|500|1|11|Senha do supervisor|Sup3r#Senha|0"},
                   Aprovacao("701", "10,00")));
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        for (const std::string& s : segredos)
            dialogs->ExpectModal("FormEditTef", [s](ui::TCustomForm& e) {
                auto& campo = static_cast<TFormEditTef&>(e);
                campo.SetResposta(s);
                campo.OKClick();
            });
        Pagar(static_cast<TFFecharVenda&>(f), 720, rtl::Currency(10));
        EXPECT_TRUE(ObterTEF().TransacaoAprovada);
    });
    Digitar(t, "");
    ui::Free(t);
    LiberarTEF();
    std::fflush(stderr);
    ::dup2(stderrOriginal, 2);
    ::close(stderrOriginal);
    EXPECT_TRUE(Chamadas("Divergencia").empty()) << rtl::JoinStrings(Chamadas("Divergencia"), "\n");
    ASSERT_EQ(Chamadas("Finaliza").size(), 1u);
    EXPECT_TRUE(Chamadas("Finaliza")[0].starts_with("Finaliza|1|"));
    // Every file under the test's folders but the card library's stand-in
    // itself, copied there by the fixture (a program, whose bytes may hold
    // any number), and its own record and script.
    rtl::TFindOptions todos;
    todos.Recursive = todos.FullPaths = true;
    // A value found whole, not inside a longer number.
    auto contem = [](const std::string& texto, const std::string& valor) {
        for (size_t p = texto.find(valor); p != std::string::npos; p = texto.find(valor, p + 1)) {
            const bool antes = p > 0 && std::isdigit(static_cast<unsigned char>(texto[p - 1]));
            const size_t fim = p + valor.size();
            const bool depois = fim < texto.size() && std::isdigit(static_cast<unsigned char>(texto[fim]));
            if (!antes && !depois) return true;
        }
        return false;
    };
    for (const std::string& f : rtl::FindFiles(Ambiente().raiz, "*", todos)) {
        if (f == registro || f == roteiro || rtl::ExtractFileName(f) == "CliSiTef32I.dll") continue;
        const std::string conteudo = rtl::ReadFileBytes(f);
        // The databases' pages hold all sorts of numbers: only the long
        // values are looked for there.
        const bool banco = f.ends_with(".fdb") || f.ends_with(".FDB");
        for (const std::string& s : segredos)
            if (!banco || s.size() > 8) {
                EXPECT_FALSE(contem(conteudo, s)) << s << " em " << f;
            }
    }
    const std::string log = rtl::ReadFileBytes(dm->CaminhoArquivoLog());
    EXPECT_NE(log.find("Buffer = (16 caracteres ocultos)"), std::string::npos) << log;
    // The card client's log of each day the suite ran on.
    std::string logCliSiTef;
    for (const std::string& f : rtl::FindFiles(PastaLogs(), "CliSiTef-*.log", todos))
        logCliSiTef += rtl::ReadFileBytes(f);
    EXPECT_NE(logCliSiTef.find("Buffer = (4 caracteres ocultos)"), std::string::npos);
    const std::string amostras = dev::teste::PastaSaidaTeste("tef");
    rtl::WriteFileBytes(amostras + "/cartao-digitado-pdv.log", log);
    rtl::WriteFileBytes(amostras + "/cartao-digitado-clisitef.log", logCliSiTef);
    rtl::WriteFileBytes(amostras + "/cartao-digitado-stderr.txt", rtl::ReadFileBytes(erros));
}

// A card number the card client itself shows or prints (a message to the
// operator and the customer, a receipt's line), whole or in groups of four:
// no log nor card backup the counter writes holds it, while the card is
// pending (its backup on disk, before the sale's commit) or after the sale;
// the receipt's other numbers (the acquirer's CNPJ of the NFC-e) are kept.
TEST_F(CartaoBalcao, NumeroDoCartaoMostradoPeloClienteNaoChegaAosArquivos) {
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    Roteiro(Juntar({"inicia|10000", "passo|3|0|0|0|CARTAO 5500000000000004 LIDO",
                    "passo|1|0|0|0|CONFIRA O CARTAO 5500 0000 0000 0004"},
                   {"passo|0|134|0|0|702", "passo|0|133|0|0|9702", "passo|0|156|0|0|REDECARD",
                    "passo|0|950|0|0|01425787000104", "passo|0|951|0|0|2", "passo|0|952|0|0|A702",
                    "passo|0|121|0|0|VIA CLIENTE\\nCARTAO 5500000000000004\\nVALOR 10,00",
                    "passo|0|122|0|0|VIA ESTABELECIMENTO\\nCARTAO 5500-0000-0000-0004\\nVALOR 10,00", "fim|0"}));
    rtl::TFindOptions todos;
    todos.Recursive = todos.FullPaths = true;
    // The card's digits in any of the forms, not inside a longer number.
    auto vazou = [](const std::string& texto) {
        std::string digitos;
        for (char c : texto) {
            if (std::isdigit(static_cast<unsigned char>(c))) digitos += c;
            else if (c != ' ' && c != '-' && c != '.') digitos += '|';
        }
        return digitos.find("5500000000000004") != std::string::npos;
    };
    auto linhas = [](const std::string& texto) {
        std::string r;
        for (const std::string& l : rtl::SplitString(texto, "\n"))
            if (l.find("5500") != std::string::npos || l.find("0004") != std::string::npos) r += l + "\n";
        return r;
    };
    int pendentes = 0;
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        Pagar(static_cast<TFFecharVenda&>(f), 720, rtl::Currency(10));
        EXPECT_TRUE(ObterTEF().TransacaoAprovada);
        // Approved, the sale not yet recorded: what a kill now leaves.
        for (const std::string& b : rtl::FindFiles(Ambiente().dados + "TEF", "*", todos)) {
            ++pendentes;
            const std::string conteudo = rtl::ToUtf8(rtl::ReadFileBytes(b), rtl::TEncoding::Windows1252);
            EXPECT_FALSE(vazou(conteudo)) << b << ":\n" << conteudo;
            EXPECT_NE(conteudo.find("01425787000104"), std::string::npos) << b;
        }
    });
    Digitar(t, "");
    EXPECT_GT(pendentes, 0);
    EXPECT_EQ(Vendas(), 1);
    EXPECT_EQ(Local("select REDECNPJ from PAGAMENTOS where NSU = '702'"), "01425787000104");
    ui::Free(t);
    LiberarTEF();
    for (const std::string& f : rtl::FindFiles(Ambiente().raiz, "*", todos)) {
        if (f == registro || f == roteiro || rtl::ExtractFileName(f) == "CliSiTef32I.dll") continue;
        if (f.ends_with(".fdb") || f.ends_with(".FDB")) continue;
        EXPECT_FALSE(vazou(rtl::ReadFileBytes(f))) << f << ":\n" << linhas(rtl::ReadFileBytes(f));
    }
    for (const std::string& f : rtl::FindFiles(PastaLogs(), "*", todos))
        EXPECT_FALSE(vazou(rtl::ReadFileBytes(f))) << f << ":\n" << linhas(rtl::ReadFileBytes(f));
}

}  // namespace

namespace {

// A card library of the tests' own make, written from the library's
// published interface and sharing nothing with the program's card client:
// it decides the dialogue itself (its menus, the pin pad, the acquirer) and
// keeps its transactions in a folder of the test.
class CartaoBibliotecaSimulada : public CartaoBalcao {
protected:
    void SetUp() override {
        CartaoBalcao::SetUp();
        // A process loads its card library once: the run of its own loads
        // this one, never the stand-in the other card tests loaded first.
        if (!std::getenv("QUARV_CARTAO_SIMULADO"))
            GTEST_SKIP() << "runs in quarv_pos_biblioteca_cartao only (its own process)";
        pasta = Ambiente().raiz + "/sitef-simulador";
        std::filesystem::remove_all(pasta);
        std::filesystem::create_directories(pasta);
        ::setenv("QUARV_SITEF_SIMULADOR", pasta.c_str(), 1);
        quarv::vigia::ComoAdministrador([&] {
            rtl::CopyFile(std::string(QUARV_CLISITEF_SIMULADOR) + "/CliSiTef32I.dll",
                          Ambiente().programa + "CliSiTef32I.dll");
        });
    }
    void TearDown() override {
        CartaoBalcao::TearDown();
        ::unsetenv("QUARV_SITEF_SIMULADOR");
        if (!pasta.empty()) std::filesystem::remove_all(pasta);
    }
    // The library's transactions, "kind|state|cents|nsu|card" each.
    std::vector<std::string> Transacoes() const {
        std::vector<std::string> r;
        for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(pasta + "/transacoes.txt"), "\n")) {
            const std::vector<std::string> c = rtl::SplitString(l, "|");
            if (c.size() >= 10) r.push_back(c[1] + "|" + c[2] + "|" + c[3] + "|" + c[7] + "|" + c[9]);
        }
        return r;
    }
    std::string Anomalias() const {
        std::string r;
        for (const std::string& l : rtl::SplitString(rtl::ReadFileBytes(pasta + "/eventos.txt"), "\n"))
            if (l.starts_with("ANOMALIA")) r += l + "\n";
        return r;
    }
    // A sale of one item of 10,00 closed with the payment rows given.
    void Vender(TFTelaPrinc* t, const std::function<void(TFFecharVenda&)>& pagar) {
        Digitar(t, "P1");
        dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
            pagar(static_cast<TFFecharVenda&>(f));
            EXPECT_EQ(f.ModalResult(), ui::mrOk) << rtl::ReadFileBytes(pasta + "/eventos.txt");
            if (f.ModalResult() != ui::mrOk) f.SetModalResult(ui::mrCancel);
        });
        Digitar(t, "");
    }
    std::string pasta;
};

// A debit and a credit card sale, each confirmed by the library with its
// own document, date and time; the link to the server down, the operator
// reads what failed and pays in cash; the TEF administrator's cancellation
// of the debit card is refused while its sale stands booked as paid.
TEST_F(CartaoBibliotecaSimulada, DebitoCreditoRedeCaidaECancelamentoDeVendaPaga) {
    TFTelaPrinc* t = Abrir();
    Vender(t, [&](TFFecharVenda& j) { Pagar(j, 721, rtl::Currency(10)); });
    Vender(t, [&](TFFecharVenda& j) { Pagar(j, 720, rtl::Currency(10)); });
    EXPECT_EQ(Vendas(), 2);
    EXPECT_EQ(Transacoes(), (std::vector<std::string>{"CRT|CONFIRMADA|1000|700001|debito",
                                                      "CRT|CONFIRMADA|1000|700002|credito"}));
    EXPECT_EQ(Anomalias(), "");
    EXPECT_EQ(ValorSQL("select list(TEF_NSU, ',') from (select TEF_NSU from VENDA_AVISTA order by NUMERO)"),
              "700001,700002");
    // The link down: told as what it is, not as a refused card.
    rtl::WriteFileBytes(pasta + "/rede", "caida");
    Vender(t, [&](TFFecharVenda& j) {
        dialogs->ExpectMessage("Pagamento com cartão não realizado: Sem comunicação com o SiTef", ui::mrOk);
        Pagar(j, 721, rtl::Currency(10));
        EXPECT_NE(j.ModalResult(), ui::mrOk);
        Pagar(j, 1, rtl::Currency(10));
        if (j.ModalResult() != ui::mrOk) j.OK();
    });
    rtl::DeleteFile(pasta + "/rede");
    EXPECT_EQ(Vendas(), 3);
    // The administrator cancels the debit card of the first sale.
    const std::string data = rtl::FormatDateTime("ddmmyyyy", rtl::Date());
    dialogs->ExpectModal("FormMenuTef", [](ui::TCustomForm& m) {
        auto& menu = static_cast<TFormMenuTef&>(m);
        menu.lbOpcoes->SetItemIndex(0);
        menu.btOK->Click();
    });
    for (const std::string& resposta : {std::string("10,00"), data, std::string("700001")})
        dialogs->ExpectModal("FormEditTef", [resposta](ui::TCustomForm& e) {
            auto& campo = static_cast<TFormEditTef&>(e);
            campo.SetResposta(resposta);
            campo.OKClick();
        });
    dialogs->ExpectMessage("O cartão NSU 700001 é o pagamento da venda", ui::mrOk, ui::mtError);
    t->miAdministradorTEF->Click();
    EXPECT_EQ(Transacoes()[0], "CRT|CONFIRMADA|1000|700001|debito");
    EXPECT_EQ(Anomalias(), "");
    ui::Free(t);
}

}  // namespace
