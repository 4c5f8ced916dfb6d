// The sale at the counter through the sale screen: the reader, the scale and
// the receipt printer on their simulators, the product field's grammar, the
// payment window and the recording.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <map>
#include <set>
#include <thread>

#include "common/Senhas.h"
#include "common/Usuario.h"
#include "platform/devices/Balanca.h"
#include "platform/devices/LeitorCodigo.h"
#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/devices/testing/ParceiroSerial.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "business/finance/ValeTroco.h"
#include "pos/Acesso.h"
#include "pos/Configuracoes.h"
#include "pos/DMVenda.h"
#include "pos/Emitir2ViaCupomForm.h"
#include "framework/EdicaoData.h"
#include "pos/Dados.h"
#include "pos/DadosClienteCupom.h"
#include "pos/DadosLocais.h"
#include "pos/FecharVenda.h"
#include "pos/MsgAlertaForm.h"
#include "pos/TelaPrinc.h"
#include "pos/TesteVenda.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

class BalcaoVenda : public ui::UiTest {
protected:
    static void SetUpTestSuite() {
        (void)Ambiente();
        CriarCadastrosVenda();
        static bool feito = [] {
            CriarOperador(711, "CAIXA1", "CAIXA UM", GerarHashSenha("1"), 1);
            CriarOperador(712, "CAIXA2", "CAIXA DOIS", GerarHashSenha("2"));   // no rights
            // A product with a numeric code for the price labels.
            ExecutarCadastro("insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                             "FORNECEDOR_CUSTO, PVISTA, FRACIONADO, COMISSAO, SITUACAO) values ('123', 'QUEIJO', 1, "
                             "'KG', 1, 900, 5, 'S', 0, 'A')");
            ExecutarCadastro("insert into PRODUTOS_TRIBUTACOES (PRODUTO, UF, TRIB_SAIDA) values ('123', 'DF', 1)");
            return true;
        }();
        (void)feito;
    }
    void SetUp() override {
        (void)Ambiente();
        UiTest::SetUp();
        for (const char* s : {"delete from RECEBER", "delete from VENDAS",
                              "delete from CONFIGURACAO where NOME starting with 'pdv.' or NOME starting with "
                              "'balanca.' or NOME starting with 'vendas.'"})
            ExecutarSQL(s);
        for (const char* s : {"insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                              "('pdv.1.informar_cpfcnpj_consumidor_abertura_venda', 1, '0')",
                              // The fixture's products carry no NCM: sold in off-line contingency.
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.bloquear_ncm_invalido', 1, '0')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('balanca.1.tipo_dado', 1, '1')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('balanca.1.qtd_digitos_codigo', 1, '6')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                              "('balanca.1.ignorar_zeros_esquerda', 1, '1')",
                              "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.usar_tela_inteira', 1, '0')"})
            ExecutarSQL(s);
        LimparUsuario(Usuario);
        LiberarParametros();
        LiberarConfiguracoes();
        impressora.Iniciar();
        // The station: a serial reader on COM5 and a scale on COM6 (the
        // pseudo-terminals), an Epson receipt printer on the virtual printer.
        rtl::TCustomIniFile& ini = GetIniFile2();
        ini.WriteString("Portas", "COM5", leitor.Caminho());
        ini.WriteString("Portas", "COM6", balanca.Caminho());
        ini.UpdateFile();
        TConfiguracoes& c = Configuracoes();
        c.Scanner_Modelo = 1;
        c.Scanner_Porta = 5;
        c.Scanner_TempoResposta = 0;
        c.Balanca_ModeloBalanca = dev::balToledo;
        c.Balanca_Porta = "COM6";
        c.Balanca_Timeout = 500;
        c.INF_Modelo = dev::ppEscPosEpson;
        c.INF_Tipo = pdv::tcTCP;
        c.INF_EnderecoTcp = "127.0.0.1";
        c.INF_PortaTcp = impressora.PortaTcp();
        c.INF_Gaveta = 1;
        c.Gravar();
        dm = std::make_unique<pdv::TDMDados>();
        LiberarParametros();   // read from this connection
        venda = std::make_unique<TDMVenda>(*dm);
    }
    void TearDown() override {
        UiTest::TearDown();
        venda.reset();
        dm.reset();
        // The station goes back to no devices for the other tests.
        TConfiguracoes& c = Configuracoes();
        c.Scanner_Modelo = 0;
        c.Balanca_ModeloBalanca = 0;
        c.INF_Tipo = pdv::tcSerial;
        c.Gravar();
        rtl::TCustomIniFile& ini = GetIniFile2();
        ini.EraseSection("Portas");
        ini.UpdateFile();
        LiberarConfiguracoes();
        LimparUsuario(Usuario);
    }
    // outroFuso: the station's zone not the shop's, which the login tells.
    TFTelaPrinc* Abrir(bool outroFuso = false) {
        dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
            auto& a = static_cast<TFAcesso&>(f);
            a.edMatricula->SetText("CAIXA1");
            a.edSenha->SetText("1");
            a.BTOKClick();
        });
        if (outroFuso) dialogs->ExpectMessage("não é o da loja", ui::mrOk, ui::mtWarning);
        auto* t = ui::New<TFTelaPrinc>(&ui::Application());
        t->Venda = venda.get();
        t->Show();   // as the program shows it: the focus in the product field
        return t;
    }
    void Digitar(TFTelaPrinc* t, const std::string& texto) {
        t->EDProduto->SetText(texto);
        char32_t enter = U'\r';
        t->EDProdutoKeyPress(enter);
    }
    // A key pressed as the keyboard does: on the control that has the focus
    // (the product field during a sale).
    static void Tecla(TFTelaPrinc* t, ui::TKey k, ui::TShiftState s = 0) {
        ui::TWinControl* foco = t->ActiveControl();
        EXPECT_EQ(foco, t->EDProduto) << "the focus is on " << (foco ? foco->Name() : std::string("nothing"));
        ui::SendKeyDown(foco ? foco : t, k, s);
    }
    // Runs the loop until the condition holds (device events are posted).
    bool Esperar(const std::function<bool()>& cond, int ms = 3000) {
        const auto fim = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < fim) {
            ui::Application().ProcessMessages();
            if (cond()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // The payment window: cash of `valor`, confirmed, OK.
    void PagarEmDinheiro(rtl::Currency valor, rtl::Currency* troco = nullptr) {
        dialogs->ExpectModal("FFecharVenda", [this, valor, troco](ui::TCustomForm& f) {
            auto& j = static_cast<TFFecharVenda&>(f);
            db::TDataSet& p = venda->cdsPagamento;
            if (!db::InEditModes(p.State())) venda->NovoPagamento();
            p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            p.FieldByName("VALOR")->SetAsCurrency(valor);
            j.Confirmar();
            if (troco) *troco = venda->cdsVenda.FieldByName("VALOR_TROCO")->AsCurrency();
            if (j.ModalResult() != ui::mrOk) j.OK();
        });
    }
    // The options menu's item of the caption.
    static ui::TMenuItem* ItemDoMenu(TFTelaPrinc* t, const std::string& texto) {
        for (int i = 0; i < t->MenuFiscal->Items().Count(); ++i)
            if (t->MenuFiscal->Items().Items(i)->Caption() == texto) return t->MenuFiscal->Items().Items(i);
        return nullptr;
    }
    db::TDataSet& Venda2Via() { return venda->qryVenda2Via(); }
    int Vendas() { return rtl::StrToIntDef(ValorSQL("select count(*) from VENDAS"), -1); }

    dev::teste::TImpressoraVirtual impressora{1};
    dev::teste::TLeitorSimulado leitor;
    dev::teste::TBalancaSimulada balanca;
    std::unique_ptr<pdv::TDMDados> dm;
    std::unique_ptr<TDMVenda> venda;
};

// The quantity typed key by key before the code reads as in every number
// edit: "," and "." alike are the decimal separator, so cheese weighed at
// 0,5 kg typed "0.500" sells 0,5 (not 500), and "1.000,5" is a thousand and
// a half.
TEST_F(BalcaoVenda, AQuantidadeDigitadaAntesDoCodigoLeComoTodoNumeroDigitado) {
    TFTelaPrinc* t = Abrir();
    const std::pair<const char*, double> casos[] = {{"0.500*P2", 0.5},  {"1.250*P2", 1.25}, {"2.5*P2", 2.5},
                                                    {"0,5*P2", 0.5},    {"1.000*P2", 1.0},  {"1.000,5*P2", 1000.5},
                                                    {".5*P2", 0.5}};
    for (const auto& [digitado, quantidade] : casos) {
        t->EDProduto->SetText("");
        ui::TypeText(t->EDProduto, digitado);
        char32_t enter = U'\r';
        t->EDProdutoKeyPress(enter);
        venda->cdsItemVenda.Last();
        EXPECT_DOUBLE_EQ(venda->cdsItemVenda.FieldByName("QUANT")->AsFloat(), quantidade) << digitado;
    }
    EXPECT_EQ(venda->cdsItemVenda.RecordCount(), 7);
}

TEST_F(BalcaoVenda, VendaComLeitorEtiquetaBalancaPagamentoEGaveta) {
    TFTelaPrinc* t = Abrir();
    ASSERT_TRUE(t->LCB->Ativo());
    ASSERT_TRUE(t->Balanca->Ativo());
    EXPECT_TRUE(leitor.EsperarRecebido("E"));
    // "2*" typed, then a scan from the reader: two of P1 (10,00).
    t->EDProduto->SetText("2*");
    leitor.Ler("7891000000011");
    ASSERT_TRUE(Esperar([&] { return venda->cdsItemVenda.RecordCount() == 1; }));
    EXPECT_DOUBLE_EQ(venda->cdsItemVenda.FieldByName("QUANT")->AsFloat(), 2);
    EXPECT_EQ(t->lblDescricaoUltimoItem->Caption(), "CAFE 500G");
    EXPECT_EQ(t->EstadoVenda, evLancandoItens);
    // A price label: 7,50 of QUEIJO (5,00 the kilo) is 1,5 kg.
    Digitar(t, "2000123007505");
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(venda->cdsItemVenda.FieldByName("QUANT")->AsFloat(), 1.5);
    // F2 reads 1,321 kg from the scale, then the code.
    balanca.Roteiro({"01321"});
    Tecla(t, ui::VK_F2);
    ASSERT_TRUE(Esperar([&] { return t->EDProduto->Text() == "1,321*"; })) << t->EDProduto->Text();
    Digitar(t, t->EDProduto->Text() + "P2");
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 3);
    const rtl::Currency total = venda->TotalGeral();
    EXPECT_EQ(rtl::FormatCurr(",0.00", total), "40,69");   // 20,00 + 7,50 + 1,321 x 9,99 truncated
    // Enter on the empty field: the payment window, 50,00 in cash.
    rtl::Currency troco;
    PagarEmDinheiro(rtl::Currency(50), &troco);
    Digitar(t, "");
    EXPECT_EQ(rtl::FormatCurr(",0.00", troco), "9,31");
    EXPECT_EQ(Vendas(), 1);
    EXPECT_EQ(t->EstadoVenda, evVendaFechada);
    EXPECT_EQ(t->VendaPendente(), 0);
    // F8: the drawer of the printer and its log line.
    Tecla(t, ui::VK_F8);
    ASSERT_TRUE(impressora.EsperarGaveta());
    EXPECT_EQ(impressora.Cupons().back().Gavetas, std::vector<int>{1});
    std::ifstream log(dm->CaminhoArquivoLog(), std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    // The log is written in UTF-8.
    EXPECT_NE(texto.find("*** Comando de abertura de gaveta acionado por 711-CAIXA às "), std::string::npos) << texto;
    EXPECT_TRUE(rtl::IsValidUtf8(texto)) << texto;
    EXPECT_NE(texto.find("GravarVenda ["), std::string::npos);
    ui::Free(t);
}

// A price label's item totals the label's price, whatever the price of the
// kilo and in both ways of calculating the item's total (truncated, the
// default with no setting, and rounded): 7,00 of a product of 3,00 the kilo
// is 7,00, not the 6,99 of 2,3333 kg truncated; 42,26 at 100,38 the kilo
// (0,421 kg) is 42,26, not 42,25; then generated pairs of a label and a
// price of the kilo from 1,00 to 99,99 and from 100,00 to 999,99, where the
// quantity's steps of a ten-thousandth of a kilo skip cents. Each is held
// to the rule as stated: charged the label, weighing the label over the
// kilo to the quantity's step.
TEST_F(BalcaoVenda, EtiquetaDePrecoTotalizaOPrecoDaEtiqueta) {
    auto etiqueta = [](int centavos) {
        std::string c = "2000123" + rtl::Format("%5.5d", {centavos});
        int soma = 0;
        for (size_t i = 0; i < c.size(); ++i) soma += (c[i] - '0') * (i % 2 ? 3 : 1);
        return c + static_cast<char>('0' + (10 - soma % 10) % 10);
    };
    std::vector<std::pair<int, int>> pares = {{700, 300}, {1000, 300}, {100, 700}, {999, 1299}, {1, 9999}, {4226, 10038}};
    uint32_t semente = 185;
    auto proximo = [&](uint32_t ate) {
        semente = semente * 1103515245u + 12345u;
        return 1 + (semente >> 8) % ate;
    };
    for (int i = 0; i < 40; ++i) pares.emplace_back(static_cast<int>(proximo(99999)), static_cast<int>(99 + proximo(9900)));
    for (int i = 0; i < 40; ++i) pares.emplace_back(static_cast<int>(proximo(99999)), static_cast<int>(9999 + proximo(90000)));
    for (const char* modo : {"", "0", "1"}) {
        SCOPED_TRACE(*modo ? modo : "no setting");
        ExecutarSQL("delete from CONFIGURACAO where NOME = 'vendas.forma_calculo_valor_total'");
        if (*modo)
            ExecutarSQL(std::string("insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                    "('vendas.forma_calculo_valor_total', 1, '") + modo + "')");
        TFTelaPrinc* t = Abrir();
        for (const auto& [rotulo, quilo] : pares) {
            ExecutarCadastro("update PRODUTOS set PVISTA = " + rtl::Format("%d.%2.2d", {quilo / 100, quilo % 100}) +
                             " where CODIGO = '123'");
            Digitar(t, etiqueta(rotulo));
            venda->cdsItemVenda.Last();
            const double quantidade = venda->cdsItemVenda.FieldByName("QUANT")->AsFloat();
            EXPECT_EQ(venda->cdsItemVenda.FieldByName("VALORTOTAL")->AsCurrency(), rtl::Currency::FromRaw(rotulo * 100LL))
                << "label " << rotulo << " on " << quilo << " the kilo: quantity " << quantidade;
            // The quantity at the kilo's price is the label to a cent, or to
            // the value of one step of the quantity where that is more.
            const double preco = quilo / 100.0, etiqueta = rotulo / 100.0;
            EXPECT_LE(std::fabs(quantidade * preco - etiqueta), std::max(0.01, preco * 0.0001) + 1e-9)
                << "label " << rotulo << " on " << quilo << " the kilo: quantity " << quantidade;
        }
        EXPECT_EQ(venda->cdsItemVenda.RecordCount(), static_cast<int>(pares.size()));
        venda->CancelarVenda();
        ui::Free(t);
    }
    ExecutarCadastro("update PRODUTOS set PVISTA = 5 where CODIGO = '123'");
}

// The promotions in force at the counter are those of the shop's clock:
// three levels of P1 (10,00), 5 % open, 20 % for the whole of the shop's
// day, 30 % from the shop's next day; at the counter the item costs 8,00.
// (Run also at 22:30 of a month's last day in São Paulo with the machine
// and its database engine in UTC, already the next day there, where the
// engine's clock took the next day's 30 %.)
TEST_F(BalcaoVenda, PromocaoEmVigorNoRelogioDaLoja) {
    // The shop's day as the counter's connection is told it.
    const std::string hoje = ValorSQL(dm->ConexaoQUARV, "select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE");
    const std::string amanha =
        ValorSQL(dm->ConexaoQUARV, "select cast(DIA_LOJA() + 1 as varchar(10)) from RDB$DATABASE");
    for (const std::string& s :
         {std::string("delete from PRODUTOS_PROMOCAO where CODIGO = 'P1'"),
          std::string("insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) values ('P1', 1, '0', 5)"),
          "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, DATAHORA_INICIO, DATAHORA_FIM) values ('P1', 2, "
          "'0', 20, '" + hoje + " 00:00:00', '" + hoje + " 23:59:59')",
          "insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG, DATAHORA_INICIO) values ('P1', 3, '0', 30, '" +
              amanha + " 00:00:00')"})
        ExecutarSQL(s);
    // A station whose zone is not the shop's (the run's, whole hours from the
    // shop's clock) is told so as the counter opens.
    const double loja = std::stod(ValorSQL(dm->ConexaoQUARV, "select datediff(second from cast('1899-12-30' as "
                                                              "timestamp) to AGORA_LOJA()) from RDB$DATABASE")) / 86400;
    const double horas = (rtl::Now() - loja) * 24;
    TFTelaPrinc* t = Abrir(std::llround(horas) != 0);
    Digitar(t, "P1");
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    EXPECT_EQ(rtl::FormatCurr(",0.00", venda->cdsItemVenda.FieldByName("VALORUNIT")->AsCurrency()), "8,00")
        << "the promotion of " << venda->cdsItemVenda.FieldByName("PERCPROM")->AsFloat() << " %";
    dialogs->ExpectMessage("Pressione OK para confirmar o cancelamento da venda", ui::mrOk);
    t->CancelarVendaAtual();
    ui::Free(t);
    ExecutarSQL("delete from PRODUTOS_PROMOCAO where CODIGO = 'P1'");
}

// A cash/term promotion (type 1: 10 % paid at once, none on term) on the
// first item the counter sells after it starts: priced on the default term
// the sale opens with (a term paid at once), 9,00, and taken, where the
// item was priced before the sale had a term and refused "Preço Inválido!".
TEST_F(BalcaoVenda, PromocaoAVistaAPrazoNoPrimeiroItem) {
    ExecutarSQL("delete from PRODUTOS_PROMOCAO where CODIGO = 'P1'");
    ExecutarSQL("insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMV, PROMP) values ('P1', 1, '1', 10, 0)");
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    EXPECT_EQ(rtl::FormatCurr(",0.00", venda->cdsItemVenda.FieldByName("VALORUNIT")->AsCurrency()), "9,00");
    EXPECT_DOUBLE_EQ(venda->cdsItemVenda.FieldByName("PERCPROM")->AsFloat(), 10);
    dialogs->ExpectMessage("Pressione OK para confirmar o cancelamento da venda", ui::mrOk);
    t->CancelarVendaAtual();
    ui::Free(t);
    ExecutarSQL("delete from PRODUTOS_PROMOCAO where CODIGO = 'P1'");
}

// The payment window: F5 in the customer fields and "..." search the active
// customers; the method search keeps to the term's kind; "Parcelas" is a
// spin edit of 1 to 420; keys pressed there reach the sale screen.
TEST_F(BalcaoVenda, JanelaDePagamentoPesquisaClientesFiltraFormasEPassaTeclas) {
    TFTelaPrinc* t = Abrir();
    t->FAtivarRelGerencialECF = false;
    Digitar(t, "P1");
    std::vector<std::string> titulos;
    std::set<int> clientes, tipos;
    int escolhido = 201;
    venda->Pesquisar = [&](const std::string& titulo, db::TDataSet& d) {
        titulos.push_back(titulo);
        std::set<int>& vistos = titulo == "Pesquisar Cliente" ? clientes : tipos;
        vistos.clear();
        for (d.First(); !d.Eof(); d.Next())
            vistos.insert(d.FieldByName(titulo == "Pesquisar Cliente" ? "CODIGO" : "TIPO")->AsInteger());
        return titulo == "Pesquisar Cliente" ? d.Locate("CODIGO", rtl::Variant(escolhido)) : d.Locate("CODIGO", rtl::Variant(1));
    };
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        db::TDataSet& v = venda->cdsVenda;
        EXPECT_EQ(j.edParcelas->MinValue(), 1);
        EXPECT_EQ(j.edParcelas->MaxValue(), 420);

        ui::SendKey(j.edCliente, ui::VK_F5);
        ASSERT_EQ(titulos, std::vector<std::string>{"Pesquisar Cliente"});
        EXPECT_TRUE(clientes.count(201) && clientes.count(1));
        EXPECT_FALSE(clientes.count(202) || clientes.count(203)) << "inactive and blacklisted are left out";
        EXPECT_EQ(v.FieldByName("CLIENTE")->AsInteger(), 201);
        EXPECT_EQ(v.FieldByName("NOME_CLIENTE")->AsString(), "MARCOS SOUZA");
        escolhido = 206;
        ui::SendKey(j.edNomeCliente, ui::VK_F5);
        EXPECT_EQ(v.FieldByName("CLIENTE")->AsInteger(), 206);
        escolhido = 1;
        j.btnPesquisarCliente->Click();
        EXPECT_EQ(v.FieldByName("CLIENTE")->AsInteger(), 1);
        EXPECT_EQ(titulos.size(), 3u);

        // A cash term offers cash methods, a term without a down payment term
        // methods, one with a down payment every method.
        struct TCaso {
            int prazo;
            std::set<int> tipos;
        };
        for (const TCaso& c : {TCaso{1, {0}}, TCaso{2, {1}}, TCaso{3, {0, 1}}}) {
            SCOPED_TRACE(c.prazo);
            if (!db::InEditModes(v.State())) v.Edit();
            v.FieldByName("PRAZO")->SetAsInteger(c.prazo);
            ui::SendKey(j.edFormaPagamento, ui::VK_F5);
            EXPECT_EQ(titulos.back(), "Pesquisar Forma de Pagamento");
            EXPECT_EQ(tipos, c.tipos);
        }

        // Alt+F9 in the window switches the sale screen's receipt mode.
        const TModoImpressaoCupom antes = t->ModoImpressaoCupom;
        ui::SendKey(j.edValor, ui::VK_F9, ui::ssAlt);
        EXPECT_NE(t->ModoImpressaoCupom, antes);
        j.SetModalResult(ui::mrCancel);
    });
    Digitar(t, "");
    EXPECT_EQ(Vendas(), 0);
    dialogs->ExpectMessage("Pressione OK para confirmar o cancelamento da venda", ui::mrOk);
    t->CancelarVendaAtual();
    ui::Free(t);
}

// The payment window's account and agreement searches and the consumer
// window's carrier search: each lists what its register holds (the
// inactive carrier left out) and sets the chosen code.
TEST_F(BalcaoVenda, PesquisasDeContaConvenioETransportador) {
    for (const char* s : {"update or insert into BANCOS (NUMBANCO, NOME) values ('001', 'BANCO DO BRASIL') matching "
                          "(NUMBANCO)",
                          "update or insert into CONTAS (CODIGO, NUMERO, NUMBANCO, DESCRICAO) values (801, '12345', "
                          "'001', 'MOVIMENTO') matching (CODIGO)",
                          "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (302, "
                          "'TRANSPORTES PARADO', 1) matching (CODIGO)",
                          "update or insert into TRANSPORTADORES (CODIGO, RNTRC) values (302, '456') matching (CODIGO)"})
        ExecutarSQL(s);
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    std::vector<std::string> titulos;
    std::map<std::string, std::set<int>> vistos;
    std::map<std::string, int> escolha = {{"Pesquisar contas", 801}, {"Pesquisar Convênio", 401},
                                          {"Pesquisar Transportador", 301}};
    bool cancelar = false;
    venda->Pesquisar = [&](const std::string& titulo, db::TDataSet& d) {
        titulos.push_back(titulo);
        for (d.First(); !d.Eof(); d.Next()) vistos[titulo].insert(d.FieldByName("CODIGO")->AsInteger());
        return !cancelar && d.Locate("CODIGO", rtl::Variant(escolha[titulo]));
    };
    dialogs->ExpectModal("FFecharVenda", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFFecharVenda&>(f);
        db::TDataSet& p = venda->cdsPagamento;
        // A method without a default account: the account panel and its search.
        if (!db::InEditModes(p.State())) venda->NovoPagamento();
        p.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(12);
        ASSERT_TRUE(j.pnConta->Visible());
        ui::SendKey(j.edConta, ui::VK_F5);
        EXPECT_EQ(titulos.back(), "Pesquisar contas");
        EXPECT_TRUE(vistos["Pesquisar contas"].count(801));
        EXPECT_EQ(p.FieldByName("CONTA")->AsInteger(), 801);
        EXPECT_EQ(p.FieldByName("NUMERO_CONTA")->AsString(), "12345");
        // The agreement search with no row in edit starts one.
        j.CancelarAlteracoes();
        ASSERT_FALSE(db::InEditModes(p.State()));
        ui::SendKey(j.edPessoa, ui::VK_F5);
        EXPECT_EQ(titulos.back(), "Pesquisar Convênio");
        EXPECT_TRUE(db::InEditModes(p.State()));
        EXPECT_EQ(p.FieldByName("PESSOA")->AsInteger(), 401);
        EXPECT_EQ(p.FieldByName("NOME_PESSOA")->AsString(), "CONVENIO SAUDE");
        // A cancelled search changes nothing.
        cancelar = true;
        j.btnPesquisarConveniado->Click();
        EXPECT_EQ(titulos.size(), 3u);
        EXPECT_EQ(p.FieldByName("PESSOA")->AsInteger(), 401);
        cancelar = false;
        j.CancelarAlteracoes();

        dialogs->ExpectModal("FDadosClienteCupom", [&](ui::TCustomForm& c) {
            auto& d = static_cast<TFDadosClienteCupom&>(c);
            d.chkAEntregar->SetChecked(true);
            ASSERT_TRUE(d.btnPesquisarTransportador->Enabled());
            d.btnPesquisarTransportador->Click();
            EXPECT_EQ(titulos.back(), "Pesquisar Transportador");
            EXPECT_TRUE(vistos["Pesquisar Transportador"].count(301));
            EXPECT_FALSE(vistos["Pesquisar Transportador"].count(302)) << "an inactive carrier is left out";
            EXPECT_EQ(venda->cdsVenda.FieldByName("TRANSPORTADOR")->AsInteger(), 301);
            EXPECT_EQ(venda->cdsVenda.FieldByName("NOME_TRANSPORTADOR")->AsString(), "TRANSPORTES RAPIDO");
            d.OK();
        });
        j.btnDetalharConsumidor->Click();
        EXPECT_EQ(venda->cdsVenda.FieldByName("TRANSPORTADOR")->AsInteger(), 301);
        j.SetModalResult(ui::mrCancel);
    });
    Digitar(t, "");
    dialogs->ExpectMessage("Pressione OK para confirmar o cancelamento da venda", ui::mrOk);
    t->CancelarVendaAtual();
    ui::Free(t);
}

TEST_F(BalcaoVenda, GramaticaDoCampoDeProduto) {
    TFTelaPrinc* t = Abrir();
    struct Caso {
        const char* texto;
        const char* mensagem;   // box or alert; nullptr: an item is added
    } casos[] = {
        {"3*P1", nullptr},
        {"x*P1", "QUANTIDADE INVÁLIDA"},
        {"0*P1", "Quantidade deve ser maior que 0"},
        {"10000*P1", "Quantidade está limitada a 9.999,999"},
        {"9999,999*P2", nullptr},
    };
    int itens = 0;
    for (const auto& c : casos) {
        if (c.mensagem && std::string(c.mensagem).find("INV") != std::string::npos)
            dialogs->ExpectModal("FormMsgAlerta", [&](ui::TCustomForm& f) {
                EXPECT_EQ(static_cast<TFormMsgAlerta&>(f).MsgAlerta(), c.mensagem);
                ui::TKey esc = ui::VK_ESCAPE;
                static_cast<TFormMsgAlerta&>(f).FormKeyDown(esc, 0);
            });
        else if (c.mensagem)
            dialogs->ExpectMessage(c.mensagem, ui::mrOk);
        Digitar(t, c.texto);
        if (!c.mensagem) ++itens;
        EXPECT_EQ(venda->cdsItemVenda.RecordCount(), itens) << c.texto;
    }
    EXPECT_EQ(t->CodigoLido("12\r34"), "121334");
    EXPECT_EQ(t->CodigoLido("78910\n"), "7891010");
    ui::Free(t);
}

TEST_F(BalcaoVenda, TeclasAltF9ECancelarESair) {
    TFTelaPrinc* t = Abrir();
    // Alt+F9 with "pdv.ativar_rel_gerencial_ecf" absent (true) stays in NFC-e.
    Tecla(t, ui::VK_F9, ui::ssAlt);
    EXPECT_EQ(t->ModoImpressaoCupom, micNFCe);
    t->FAtivarRelGerencialECF = false;
    Tecla(t, ui::VK_F9, ui::ssAlt);
    EXPECT_EQ(t->ModoImpressaoCupom, micEspecial);
    Tecla(t, ui::VK_F9, ui::ssAlt);
    EXPECT_EQ(t->ModoImpressaoCupom, micNFCe);
    // Enter on an empty field without a sale does nothing.
    Digitar(t, "");
    EXPECT_EQ(Vendas(), 0);
    // Closing with an open sale answered No keeps it.
    Digitar(t, "P1");
    dialogs->ExpectMessage("Há uma venda aberta. Deseja cancelá-la?", ui::mrNo);
    EXPECT_FALSE(t->FormCloseQuery());
    EXPECT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    // F7 with a sale open.
    dialogs->ExpectMessage("Opção não habilitada", ui::mrOk);
    Tecla(t, ui::VK_F7);
    // F12 with the cash day closed does nothing; F8 is refused.
    t->SetCaixaFechado(true);
    Tecla(t, ui::VK_F12);
    dialogs->ExpectMessage("Caixa fechado. Operação não permitida", ui::mrOk);
    Tecla(t, ui::VK_F8);
    Digitar(t, "P1");   // Enter does nothing either
    EXPECT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    t->SetCaixaFechado(false);
    // Cancelling the sale: confirmed, the grid empties.
    dialogs->ExpectMessage("Há uma venda aberta. Deseja cancelá-la?", ui::mrYes);
    dialogs->ExpectMessage("Pressione OK para confirmar o cancelamento da venda", ui::mrOk);
    dialogs->ExpectMessage("Confirma a saída do sistema?", ui::mrNo);
    EXPECT_FALSE(t->FormCloseQuery());
    EXPECT_FALSE(venda->VendaAberta());
    ui::Free(t);
}

// The keys of the legend from the product field, where the focus stays
// during a sale: F10 cancels the item named (the supervisor's word asked of
// an operator without the right), F12, F9 and F11 open their windows, Esc
// is logged for the card client, F4 asks to close.
TEST_F(BalcaoVenda, TeclasDoCampoDeProdutoDuranteAVenda) {
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    Digitar(t, "P2");
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 2);
    const auto master = Usuario.Master;
    Usuario.Master = 0;
    Usuario.AlterarVenda = false;
    // An item's number answered that is none is refused naming it, nothing
    // excluded.
    dialogs->ExpectInput("Informe o número do item a excluir:", "1.5");
    dialogs->ExpectMessage("'1.5' não é um valor válido para o campo 'Item'", ui::mrOk);
    Tecla(t, ui::VK_F10);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 2);
    dialogs->ExpectInput("Informe o número do item a excluir:", "1");
    dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        EXPECT_EQ(a.Hint(), "Cancelamento de item");
        a.edMatricula->SetText("CAIXA1");
        a.edSenha->SetText("1");
        a.BTOKClick();
    });
    Tecla(t, ui::VK_F10);
    ASSERT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    venda->cdsItemVenda.First();
    EXPECT_EQ(venda->cdsItemVenda.FieldByName("ITEM")->AsInteger(), 2);
    Usuario.Master = master;

    struct {
        const char* nome;
        ui::TKey tecla;
        ui::TShiftState shift;
        const char* janela;
    } janelas[] = {{"F12", ui::VK_F12, 0, "FConsultaPrecos"},
                   {"F9", ui::VK_F9, 0, "dlgInserirConjunto"},
                   {"Shift+F9", ui::VK_F9, ui::ssShift, "FormEmitir2ViaCupom"}};
    for (const auto& c : janelas) {
        SCOPED_TRACE(c.nome);
        bool aberta = false;
        dialogs->ExpectModal(c.janela, [&](ui::TCustomForm& f) {
            aberta = true;
            f.SetModalResult(ui::mrCancel);
        });
        if (!t->EDProduto->Focused()) t->EDProduto->SetFocus();
        Tecla(t, c.tecla, c.shift);
        EXPECT_TRUE(aberta);
    }
    // F11 with the sale open asks first; No keeps the sale and the operator.
    if (!t->EDProduto->Focused()) t->EDProduto->SetFocus();
    dialogs->ExpectMessage("Há uma venda aberta. Deseja cancelá-la?", ui::mrNo);
    Tecla(t, ui::VK_F11);
    EXPECT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    // Esc: the card client's operation is marked cancelled.
    Tecla(t, ui::VK_ESCAPE);
    std::ifstream log(dm->CaminhoArquivoLog(), std::ios::binary);
    const std::string texto((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
    EXPECT_NE(texto.find("CanceladoPeloOperador"), std::string::npos);
    // F4 closes the window, which asks about the open sale first.
    dialogs->ExpectMessage("Há uma venda aberta. Deseja cancelá-la?", ui::mrNo);
    Tecla(t, ui::VK_F4);
    EXPECT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ui::Free(t);
}

// A failure after the sale was recorded: one VENDAS row, and Enter completes
// the steps left without recording it again.
TEST_F(BalcaoVenda, FalhaDepoisDeGravarNaoGravaDeNovo) {
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    bool falhar = true;
    t->AntesDoPasso = [&](int passo) {
        if (passo == 6 && falhar) throw rtl::Exception("falha injetada nas parcelas");
    };
    PagarEmDinheiro(rtl::Currency(10));
    dialogs->ExpectMessage("foi gravada, mas a etapa seguinte falhou", ui::mrOk);
    Digitar(t, "");
    EXPECT_EQ(Vendas(), 1);
    EXPECT_NE(t->VendaPendente(), 0);
    falhar = false;
    Digitar(t, "");   // Enter resumes
    EXPECT_EQ(Vendas(), 1);
    EXPECT_EQ(t->VendaPendente(), 0);
    EXPECT_EQ(t->EstadoVenda, evVendaFechada);
    ui::Free(t);
}

// With "pdv.1.ativar_gravacao_local" on, a sale closed at the counter
// leaves in the recovery file the header and the cash rows as recorded
// (remarks, kind, received and change) and its items; nothing is logged.
TEST_F(BalcaoVenda, CopiaLocalDaVendaFechadaNoBalcao) {
    rtl::DeleteFile(TDMDadosLocais::ArquivoLog());
    ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.1.ativar_gravacao_local', 1, '1')");
    LiberarParametros();
    TFTelaPrinc* t = Abrir();
    Digitar(t, "2*P1");
    PagarEmDinheiro(rtl::Currency(50));
    Digitar(t, "");
    ASSERT_EQ(Vendas(), 1);
    const std::string numero = ValorSQL("select max(NUMERO) from VENDAS");
    ui::Free(t);
    db::TIBDatabase local;
    local.DatabaseName = TDMDadosLocais::ArquivoBanco();
    db::test::SetTestParams(local);
    local.Open();
    EXPECT_EQ(ValorSQL(local, "select CLIENTE || '/' || FUNCIONARIO || '/' || SUBTOTAL || '/' || "
                              "coalesce(OBSERVACOES, '-') || '/' || coalesce(AUTORIZADO, -1) from VENDA where NUMERO = " +
                                  numero),
              ValorSQL("select CLIENTE || '/' || FUNCIONARIO from VENDAS where NUMERO = " + numero) + "/20.0000//-1");
    EXPECT_EQ(ValorSQL(local, "select COD_ITEM || '/' || DESCRICAO || '/' || QUANT from ITEM where NUMERO = " + numero),
              "P1/CAFE 500G/2.0000");
    EXPECT_EQ(ValorSQL(local, "select TIPO || '/' || FORMA_PAGAMENTO || '/' || VALOR_RECEBIDO || '/' || VALOR_TROCO "
                              "from VENDA_AVISTA where NUMERO = " + numero),
              "VV/1/50.0000/30.0000");
    local.Close();
    EXPECT_FALSE(rtl::FileExists(TDMDadosLocais::ArquivoLog()));
}

// An issuer that cannot issue tells the operator; the sale stays recorded
// with its mark for the next start.
TEST_F(BalcaoVenda, FalhaDoEmissorAvisaOOperador) {
    struct TEmissorQueFalha : TEmissorNFCe {
        bool EmitirNFCe(const TPedidoNFCe&, std::string& motivo) override {
            motivo = "Certificado digital não encontrado";
            return false;
        }
    };
    RegistrarEmissorNFCe(std::make_shared<TEmissorQueFalha>());
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    PagarEmDinheiro(rtl::Currency(10));
    dialogs->ExpectMessage("não foi emitida:\r\nCertificado digital não encontrado", ui::mrOk, ui::mtError);
    Digitar(t, "");
    RegistrarEmissorNFCe(nullptr);
    EXPECT_EQ(Vendas(), 1);
    EXPECT_EQ(ValorSQL("select EMITIUCUPOM from VENDAS"), "X");
    EXPECT_EQ(t->VendaPendente(), 0);
    ui::Free(t);
}

TEST_F(BalcaoVenda, BalancaComErroMostraOAlertaENaoLancaNada) {
    TFTelaPrinc* t = Abrir();
    struct Caso {
        const char* resposta;
        const char* alerta;
    } casos[] = {{"IIIII", "PESO INSTÁVEL."}, {"NNNNN", "PESO NEGATIVO!"}, {"SSSSS", "SOBREPESO!"}, {"", "TEMPO ESGOTADO."}};
    for (const auto& c : casos) {
        balanca.Roteiro({c.resposta});
        bool mostrado = false;
        dialogs->ExpectModal("FormMsgAlerta", [&](ui::TCustomForm& f) {
            EXPECT_EQ(static_cast<TFormMsgAlerta&>(f).MsgAlerta().rfind(c.alerta, 0), 0u)
                << static_cast<TFormMsgAlerta&>(f).MsgAlerta();
            mostrado = true;
            ui::TKey esc = ui::VK_ESCAPE;
            static_cast<TFormMsgAlerta&>(f).FormKeyDown(esc, 0);
        });
        Tecla(t, ui::VK_F2);
        ASSERT_TRUE(Esperar([&] { return mostrado; })) << c.resposta;
    }
    EXPECT_EQ(t->EDProduto->Text(), "");
    EXPECT_TRUE(leitor.EsperarRecebido("DE"));   // the reader paused and resumed around the alert
    ui::Free(t);
}

// The cash commands of the options menu: the day's movement on the receipt
// printer, an earlier day asked by date (a date that is none prints
// nothing), closing refused with a sale open, then closed and reopened
// (refused first to an operator without the right whose supervisor is not given).
TEST_F(BalcaoVenda, CaixaDoOperadorPeloMenu) {
    ExecutarSQL("delete from CAIXA_INDIVIDUAL where RESPONSAVEL = 711");
    TFTelaPrinc* t = Abrir();
    auto item = [t](const std::string& texto) { return ItemDoMenu(t, texto); };
    item("M&ovimento")->Click();
    ASSERT_TRUE(impressora.EsperarCupons(1));
    EXPECT_NE(impressora.Cupons()[0].Texto().find("MOVIMENTO DO CAIXA"), std::string::npos);
    EXPECT_NE(impressora.Cupons()[0].Texto().find("OPERADOR: 00711-CAIXA UM"), std::string::npos);

    // The day asked read by the rule of typed dates: a form it refuses is
    // refused naming the field, and prints nothing.
    const int ano27 = rtl::CenturyYear(27, rtl::Date());
    const struct {
        const char* texto;
        rtl::TDateTime dia;
    } formas[] = {{"01102027", rtl::EncodeDate(2027, 10, 1)}, {"011027", rtl::EncodeDate(ano27, 10, 1)},
                  {"2/10/27", rtl::EncodeDate(ano27, 10, 2)}, {"31/02/2027", 0},
                  {"0/0/0", 0},                               {"1/1/1", 0},
                  {"02/01/2026", rtl::EncodeDate(2026, 1, 2)}};
    size_t cupons = 1;
    for (const auto& f : formas) {
        SCOPED_TRACE(f.texto);
        dialogs->ExpectInput("Informe a data", f.texto);
        if (f.dia == 0) dialogs->ExpectMessage("para o campo 'Data'", ui::mrOk, ui::mtError);
        item("Movimento anterior...")->Click();
        if (f.dia == 0) {
            EXPECT_FALSE(impressora.EsperarCupons(cupons + 1, 300)) << "a day refused printed a movement";
            continue;
        }
        ASSERT_TRUE(impressora.EsperarCupons(++cupons));
        EXPECT_NE(impressora.Cupons()[cupons - 1].Texto().find("DATA: " + rtl::FormatDateTime("dd/mm/yyyy", f.dia)),
                  std::string::npos)
            << impressora.Cupons()[cupons - 1].Texto();
    }

    t->EstadoVenda = evLancandoItens;
    dialogs->ExpectMessage("Há uma venda aberta. Operação não permitida", ui::mrOk, ui::mtError);
    item("&Fechar movimento")->Click();
    t->EstadoVenda = evVendaFechada;
    dialogs->ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
    item("&Fechar movimento")->Click();
    EXPECT_TRUE(t->CaixaFechado());
    ASSERT_TRUE(impressora.EsperarCupons(cupons + 1));
    EXPECT_NE(impressora.Cupons()[cupons].Texto().find("CAIXA FECHADO"), std::string::npos);
    // Without cash maintenance the supervisor is asked: cancelled, or one
    // without the right, and the day stays closed; one with it reopens.
    const auto master = Usuario.Master;
    Usuario.Master = 0;
    Usuario.ManterCaixa = false;
    struct TSupervisor {
        const char *matricula, *senha;
    };
    for (const TSupervisor& s : {TSupervisor{nullptr, nullptr}, TSupervisor{"CAIXA2", "2"}}) {
        SCOPED_TRACE(s.matricula ? s.matricula : "cancelado");
        dialogs->ExpectModal("FAcesso", [s](ui::TCustomForm& f) {
            auto& a = static_cast<TFAcesso&>(f);
            EXPECT_EQ(a.Hint(), "Reabrir movimento de caixa");
            if (!s.matricula) return a.BTCancelar->Click();
            a.edMatricula->SetText(s.matricula);
            a.edSenha->SetText(s.senha);
            a.BTOKClick();
        });
        dialogs->ExpectMessage(MsgSemPermissao, ui::mrOk, ui::mtError);
        item("&Reabrir movimento")->Click();
        EXPECT_TRUE(t->CaixaFechado());
    }
    dialogs->ExpectModal("FAcesso", [](ui::TCustomForm& f) {
        auto& a = static_cast<TFAcesso&>(f);
        a.edMatricula->SetText("CAIXA1");
        a.edSenha->SetText("1");
        a.BTOKClick();
    });
    dialogs->ExpectMessage("Confirma a reabertura", ui::mrYes, ui::mtConfirmation);
    item("&Reabrir movimento")->Click();
    EXPECT_FALSE(t->CaixaFechado());
    Usuario.Master = master;
    ASSERT_TRUE(impressora.EsperarCupons(cupons + 2));
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    impressora.SalvarCupons(rtl::teste::PastaAmostras("pos"), "movimento-caixa");
    ui::Free(t);
}

// A change voucher issued at the counter in two copies and printed again
// by its number; a number that is none or not stored prints nothing.
TEST_F(BalcaoVenda, ValeTrocoNoBalcao) {
    ExecutarSQL("insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('pdv.vale_troco.qtd_vias', 1, '2')");
    TFTelaPrinc* t = Abrir();
    auto item = [t](const std::string& texto) { return ItemDoMenu(t, texto); };
    dialogs->ExpectModal("FormValeTroco", [](ui::TCustomForm& f) {
        auto& v = static_cast<TFormValeTroco&>(f);
        v.edDestinatario->SetText("CLIENTE DO BALCAO");
        v.edValor->SetText("7,50");
        v.btnOK->Click();
    });
    dialogs->ExpectMessage("Confirma a emissão do vale-troco?", ui::mrYes);
    item("Emitir vale-troco...")->Click();
    ASSERT_TRUE(impressora.EsperarCupons(2));
    const std::string numero = ValorSQL("select max(NUMERO) from VALE where RESPONSAVEL = 711");
    EXPECT_NE(impressora.Cupons()[1].Texto().find("(R$ 7,50)"), std::string::npos) << impressora.Cupons()[1].Texto();

    dialogs->ExpectInput("Vale nº", "abc");
    dialogs->ExpectMessage("Número de vale-troco inválido!", ui::mrOk, ui::mtError);
    item("Reimprimir &vale-troco...")->Click();
    dialogs->ExpectInput("Vale nº", "999999");
    dialogs->ExpectMessage("Vale-troco nº 999999 não cadastrado!", ui::mrOk, ui::mtError);
    item("Reimprimir &vale-troco...")->Click();
    EXPECT_FALSE(impressora.EsperarCupons(3, 300));
    dialogs->ExpectInput("Vale nº", numero);
    item("Reimprimir &vale-troco...")->Click();
    ASSERT_TRUE(impressora.EsperarCupons(4));
    EXPECT_NE(impressora.Cupons()[3].Texto().find("NUMERO: " + std::string(6 - numero.size(), '0') + numero),
              std::string::npos);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    impressora.SalvarCupons(rtl::teste::PastaAmostras("pos"), "vale-troco-balcao");
    ui::Free(t);
}

// Shift+F9: the day's sales in the second-copy window; the chosen one is
// issued again, an empty day issues nothing.
TEST_F(BalcaoVenda, SegundaViaDoDocumentoFiscal) {
    struct TEmissorAnotado : TEmissorNFCe {
        bool EmitirNFCe(const TPedidoNFCe&, std::string&) override { return true; }
        void ReemitirNFCe(int numero) override { reemitidas.push_back(numero); }
        std::vector<int> reemitidas;
    };
    auto emissor = std::make_shared<TEmissorAnotado>();
    RegistrarEmissorNFCe(emissor);
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    PagarEmDinheiro(rtl::Currency(10));
    Digitar(t, "");
    const int numero = rtl::StrToIntDef(ValorSQL("select max(NUMERO) from VENDAS"), 0);
    dialogs->ExpectModal("FormEmitir2ViaCupom", [&](ui::TCustomForm& f) {
        auto& j = static_cast<TFormEmitir2ViaCupom&>(f);
        EXPECT_EQ(j.edData->Data(), rtl::DateOf(dm->DataAtual()));
        ASSERT_TRUE(Venda2Via().Locate("NUMERO", rtl::Variant(numero)));
        j.btnOK->Click();
    });
    Tecla(t, ui::VK_F9, ui::ssShift);
    ASSERT_EQ(emissor->reemitidas, std::vector<int>{numero});
    dialogs->ExpectModal("FormEmitir2ViaCupom", [this](ui::TCustomForm& f) {
        auto& j = static_cast<TFormEmitir2ViaCupom&>(f);
        j.edData->SetData(rtl::EncodeDate(2001, 1, 2));
        EXPECT_TRUE(Venda2Via().IsEmpty());
        j.btnOK->Click();
        EXPECT_EQ(j.NumPedido(), 0);
    });
    Tecla(t, ui::VK_F9, ui::ssShift);
    EXPECT_EQ(emissor->reemitidas.size(), 1u) << "nothing issued for an empty day";
    RegistrarEmissorNFCe(nullptr);
    ui::Free(t);
}

TEST_F(BalcaoVenda, GavetaNaImpressoraGraficaImprimeOTextoEmVezDoPulso) {
    TFTelaPrinc* t = Abrir();
    Configuracoes().INF_Modelo = ModeloImpressoraGrafico;
    std::vector<std::string> impresso;
    t->ImprimirTextoGrafico = [&](const std::string& texto) { impresso.push_back(texto); };
    Tecla(t, ui::VK_F8);
    ASSERT_EQ(impresso.size(), 1u);
    EXPECT_TRUE(impresso[0].starts_with("*** Comando de abertura de gaveta acionado por 711-CAIXA às ")) << impresso[0];
    EXPECT_FALSE(impressora.EsperarGaveta(300));
    ui::Free(t);
}

// A counter set up without a receipt printer (the graphic model) has its
// NFC-e printed on the station's printer: the emission is given no receipt
// printer, which the terminal's port would refuse; with one, it is given it.
TEST_F(BalcaoVenda, NFCeSemImpressoraDeCupomNoModeloGrafico) {
    struct TEmissorAnotado : TEmissorNFCe {
        bool EmitirNFCe(const TPedidoNFCe& p, std::string&) override {
            impressoras.push_back(p.Impressora);
            return true;
        }
        std::vector<dev::TREZoPosPrinter*> impressoras;
    };
    auto emissor = std::make_shared<TEmissorAnotado>();
    RegistrarEmissorNFCe(emissor);
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    PagarEmDinheiro(rtl::Currency(10));
    Digitar(t, "");
    Configuracoes().INF_Modelo = ModeloImpressoraGrafico;
    Digitar(t, "P1");
    PagarEmDinheiro(rtl::Currency(10));
    Digitar(t, "");
    ASSERT_EQ(emissor->impressoras.size(), 2u);
    EXPECT_NE(emissor->impressoras[0], nullptr) << "the receipt printer of a counter that has one";
    EXPECT_EQ(emissor->impressoras[1], nullptr) << "no receipt printer on the graphic model";
    RegistrarEmissorNFCe(nullptr);
    ui::Free(t);
}

TEST_F(BalcaoVenda, ImpressoraQueRecusaAGavetaAvisaSemMexerNaVenda) {
    TFTelaPrinc* t = Abrir();
    Digitar(t, "P1");
    impressora.Recusar();
    dialogs->ExpectMessage("Erro ao abrir a porta da impressora", ui::mrOk);
    Tecla(t, ui::VK_F8);
    EXPECT_EQ(venda->cdsItemVenda.RecordCount(), 1);
    ui::Free(t);
}

}  // namespace
