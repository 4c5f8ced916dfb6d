#include "business/finance/ChequesDados.h"
#include "business/finance/UnitListaChqDev.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <chrono>
#include <fstream>
#include <thread>

#include "business/finance/FichaPessoaDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/ImpressaoCheques.h"
#include "business/finance/ModelosImpressao.h"
#include "business/finance/TipoDocumentoDados.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "business/finance/LeitoraCheques.h"
#include "business/finance/UnitCheques.h"
#include "business/finance/UnitEmitentes.h"
#include "business/finance/UnitFichaPessoa.h"
#include "business/finance/UnitTipoDocumento.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/ExtCtrls.h"
#include "framework/AbrirCadastro.h"
#include "framework/UnitMCadastro.h"
#include "business/finance/UnitSEImpCheques.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "framework/Interfaces.h"
#include "framework/PaginaTexto.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/SelecaoTeste.h"
#include "platform/devices/Portas.h"
#include "platform/devices/testing/ParceiroSerial.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif
#include "platform/devices/CMC7.h"
#include "platform/devices/testing/ImpressoraChequesSimulada.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

std::string Amostras() {
    return rtl::amostras::PastaAmostras("caixa");
}

// A CMC-7 line of bank, agency, number and account, its check digits made here.
std::string LinhaCMC7(const std::string& banco, const std::string& agencia, const std::string& numero,
                      const std::string& conta) {
    auto mod10 = [](const std::string& d) {
        int soma = 0;
        for (size_t i = 0; i < d.size(); ++i) {
            const int p = (d[i] - '0') * ((d.size() - i) % 2 == 1 ? 2 : 1);
            soma += p > 9 ? p - 9 : p;
        }
        return soma % 10 == 0 ? 0 : 10 - soma % 10;
    };
    const std::string g2 = "018" + numero + "5";
    return "<" + banco + agencia + std::to_string(mod10(g2)) + "<" + g2 + ">" + std::to_string(mod10(banco + agencia)) +
           conta + std::to_string(mod10(conta)) + ":";
}

class Cheques : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        usuarioAntes = Usuario;
        Usuario.Codigo = 8701;
        Executar(*bd, {"delete from CHEQUE_PAGAMENTO", "update FICHA_PESSOA set CHEQUE_NUMLANCTO = null",
                       "delete from CHEQUES_SITUACAO", "delete from CHEQUES", "delete from CONTASEMIT",
                       "delete from EMITENTES",
                       "update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TIPO_PESSOA) values (8701, 'CAIXA UM', "
                       "'F') matching (CODIGO)",
                       "update or insert into FUNCIONARIOS (CODIGO) values (8701) matching (CODIGO)",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                       "(70, 1, 'B', '7070-7', '001') matching (CODIGO)",
                       "insert into EMITENTES (CPFCNPJ, NOMERAZAO) values ('111.444.777-35', 'JOSE')",
                       "insert into CONTASEMIT values ('111.444.777-35', '001', '2345', '0000123456')"});
    }
    void TearDown() override {
        RegistrarSaidaPaginaTexto({});
        dev::RegistrarImpressoraCheques(nullptr);
        Usuario = usuarioAntes;
        pastas.reset();
        TesteFinanceiro::TearDown();
    }
    // An issued cheque of account 70 with its number, value and dates.
    void Emitido(int lancto, int numero, const char* valor = "100", const char* emissao = "2026-12-01",
                 const char* vencto = "2026-12-01") {
        Executar(*bd, {rtl::Format("insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, CONTA, NUMCHEQUE, VALOR, JUROS, "
                                   "DESCONTO, DATAEMISSAO, DATAVENCTO, FAVORECIDO) values (%d, 'E', 0, 70, %d, %s, 0, 0, "
                                   "'%s', '%s', 'FORNECEDOR DOIS')",
                                   {lancto, numero, std::string(valor), std::string(emissao), std::string(vencto)})});
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    TUsuario usuarioAntes;
};

// A line whose account belongs to an issuer fills the new cheque and its
// issuer and leaves the value to type; an unknown account leaves the issuer
// to type; a refused line changes nothing.
TEST_F(Cheques, TheReaderFillsTheCheque) {
    auto dm = teste::NovoModulo<TDMCheques>(*bd);
    auto& t = dm->TabelaPrincipal;
    dm->ProcessarCMC7(LinhaCMC7("001", "2345", "000101", "0000123456"));
    ASSERT_EQ(t.State(), db::TDataSetState::dsInsert) << "browsing: a new cheque";
    EXPECT_EQ(rtl::Trim(t.FieldByName("NUMBANCO")->AsString()), "001");
    EXPECT_EQ(t.FieldByName("AGENCIA")->AsString(), "2345");
    EXPECT_EQ(t.FieldByName("CONTAEMIT")->AsString(), "0000123456");
    EXPECT_EQ(t.FieldByName("NUMCHEQUE")->AsInteger(), 101);
    EXPECT_EQ(t.FieldByName("EMITENTE")->AsString(), "111.444.777-35");
    EXPECT_EQ(t.FieldByName("NOMEEMITENTE")->AsString(), "JOSE");
    EXPECT_EQ(t.FieldByName("NOMEBANCO")->AsString(), "BANCO DO BRASIL");
    EXPECT_EQ(dm->CampoFocado(), "VALOR");

    dm->ProcessarCMC7(LinhaCMC7("756", "3001", "000007", "0000000077"));
    EXPECT_EQ(t.FieldByName("NUMCHEQUE")->AsInteger(), 7) << "the cheque in edit takes the next line";
    EXPECT_EQ(dm->CampoFocado(), "EMITENTE");

    EXPECT_THROW(dm->ProcessarCMC7("<00123458<0180001019>000001234561:"), dev::ECMC7Invalido);
    EXPECT_EQ(t.FieldByName("NUMCHEQUE")->AsInteger(), 7);
    dm->ProcessarCMC7("  ");
    EXPECT_EQ(t.FieldByName("NUMCHEQUE")->AsInteger(), 7) << "an empty read does nothing";
    dm->Desistir();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// The issuer's other returned cheques are counted and offered (the cheque
// itself left out); an invalid document is refused.
TEST_F(Cheques, ReturnedChequesOfTheIssuer) {
    Executar(*bd, {"insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, EMITENTE, VALOR, JUROS, DESCONTO, NUMCHEQUE) "
                   "values (900, 'R', 2, '111.444.777-35', 100, 0, 0, 1)",
                   "insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, EMITENTE, VALOR, JUROS, DESCONTO, NUMCHEQUE) "
                   "values (901, 'R', 2, '111.444.777-35', 50, 0, 0, 2)",
                   "insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, EMITENTE, VALOR, JUROS, DESCONTO, NUMCHEQUE) "
                   "values (902, 'R', 1, '111.444.777-35', 70, 0, 0, 3)"});
    dialogs->ExpectMessage("Há 2 cheque(s) devolvido(s) para este CPF/CNPJ, no valor total de R$ 150,00. Deseja "
                           "listá-los?",
                           ui::mrYes);
    int linhas = 0;
    dialogs->ExpectModal("FormListaChqDev", [&](ui::TCustomForm& f) {
        auto& lista = dynamic_cast<TFormListaChqDev&>(f);
        for (lista.qryCheques.First(); !lista.qryCheques.Eof(); lista.qryCheques.Next()) ++linhas;
        EXPECT_EQ(lista.lbNome->Caption(), "JOSE");
        f.SetModalResult(ui::mrCancel);
    });
    ListarChequesDevolvidos("111.444.777-35", 0, bd);
    EXPECT_EQ(linhas, 2);
    dialogs->ExpectMessage("Há 1 cheque(s) devolvido(s) para este CPF/CNPJ, no valor total de R$ 100,00.", ui::mrNo);
    ListarChequesDevolvidos("111.444.777-35", 901, bd);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();

    auto dm = teste::NovoModulo<TDMCheques>(*bd);
    dm->Novo();
    EXPECT_THROW(dm->TabelaPrincipal.FieldByName("EMITENTE")->SetText("111.444.777-00"), rtl::Exception);
    dm->Desistir();
}

// Interest from the client's class (fine 2 %, 3 % a month, 5 days of grace):
// the fine whatever the dates, the interest once due.
TEST_F(Cheques, InterestFromTheClientsClass) {
    const rtl::TDateTime hoje = rtl::Date();
    const struct {
        int diasVencido;
        const char* juros;
    } casos[] = {{10, "30,00"}, {-5, "20,00"}};
    for (const auto& c : casos) {
        auto dm = teste::NovoModulo<TDMCheques>(*bd);
        dm->Novo();
        auto& t = dm->TabelaPrincipal;
        EXPECT_THROW(dm->CalcularJurosCheque(), rtl::Exception) << "Informe o cliente";
        t.FieldByName("CLIENTE")->SetAsInteger(501);
        EXPECT_EQ(t.FieldByName("NOME_CLIENTE")->AsString(), "CLIENTE UM");
        t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(1000));
        t.FieldByName("DATAVENCTO")->SetAsDateTime(hoje - c.diasVencido);
        dm->CalcularJurosCheque();
        EXPECT_EQ(rtl::FormatCurr(",0.00", t.FieldByName("JUROS")->AsCurrency()), c.juros) << c.diasVencido;
        t.FieldByName("JUROS")->SetAsCurrency(rtl::StrToCurr("2,50"));
        t.FieldByName("DESCONTO")->SetAsCurrency(rtl::StrToCurr("0,25"));
        t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(100));
        EXPECT_EQ(rtl::FormatCurr("0.00", t.FieldByName("VALORTOTAL")->AsCurrency()), "102,25");
        dm->Desistir();
    }
}

// An issued cheque linked to nothing: refused, saved with the message, or
// saved silently, as the setting says; a received one always saves.
TEST_F(Cheques, TheLinkCheckFollowsTheSetting) {
    const struct {
        const char* valor;
        bool mensagem, grava;
    } casos[] = {{"0", true, false}, {"1", true, true}, {"2", false, true}};
    for (const auto& c : casos) {
        Executar(*bd, {std::string("update or insert into CONFIGURACAO (NOME, TIPO, VALOR) values "
                                   "('cheques.validar_cheque_nao_associado', 1, '") +
                       c.valor + "') matching (NOME)"});
        for (const char* tipo : {"E", "R"}) {
            auto dm = teste::NovoModulo<TDMCheques>(*bd);
            dm->Novo();
            auto& t = dm->TabelaPrincipal;
            t.FieldByName("TIPO")->SetAsString(tipo);
            t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(10));
            if (std::string(tipo) == "E") t.FieldByName("CONTA")->SetAsInteger(70);
            const bool espera = std::string(tipo) == "E" && c.mensagem;
            if (espera) dialogs->ExpectMessage("Cheque não foi associado", ui::mrOk, ui::mtError);
            EXPECT_EQ(dm->Gravar(), std::string(tipo) == "R" || c.grava) << c.valor << tipo;
            EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
            if (dm->EmEdicao()) dm->Desistir();
        }
    }
    Executar(*bd, {"delete from CONFIGURACAO where NOME = 'cheques.validar_cheque_nao_associado'"});
}

// A stored cheque's situation changed without its date is refused; its date
// moved back, once confirmed, takes the later history with the save.
TEST_F(Cheques, SituationAndItsDate) {
    Executar(*bd, {"insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, VALOR, JUROS, DESCONTO, DATA_SITUACAO) values "
                   "(800, 'R', 0, 10, 0, 0, '2026-12-01')",
                   "update CHEQUES set SITUACAO = 2, DATA_SITUACAO = '2026-12-10' where NUMLANCTO = 800"});
    EXPECT_EQ(Texto("select count(*) from CHEQUES_SITUACAO where NUMLANCTO = 800"), "2");
    auto dm = teste::NovoModulo<TDMCheques>(*bd);
    ASSERT_TRUE(dm->Localizar("NUMLANCTO", "800"));
    auto& t = dm->TabelaPrincipal;
    dm->Alterar();
    t.FieldByName("SITUACAO")->SetAsInteger(1);
    t.FieldByName("DATA_SITUACAO")->Clear();
    dialogs->ExpectMessage("Valor do campo 'Data Sit.' não pode ser vazio", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(dm->CampoFocado(), "DATA_SITUACAO");
    dm->Desistir();

    ASSERT_TRUE(dm->Localizar("NUMLANCTO", "800"));
    dm->Alterar();
    dialogs->ExpectMessage("Data da situação informada é inferior", ui::mrNo);
    EXPECT_THROW(t.FieldByName("DATA_SITUACAO")->SetAsDateTime(rtl::EncodeDate(2026, 12, 5)), rtl::Exception);
    dialogs->ExpectMessage("Data da situação informada é inferior", ui::mrYes);
    t.FieldByName("DATA_SITUACAO")->SetAsDateTime(rtl::EncodeDate(2026, 12, 5));
    t.FieldByName("SITUACAO")->SetAsInteger(0);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select list(extract(day from DATA) || '/' || SITUACAO, ',') from (select DATA, SITUACAO from "
                    "CHEQUES_SITUACAO where NUMLANCTO = 800 order by DATA)"),
              "1/0,5/0");
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// Cheques 101, 102 and 104 together name the missing 103 and print
// nothing; 101 and 102 print on the built-in form (written first as
// Modelo001.lch), the post-dated one with its "BOM PARA".
TEST_F(Cheques, PrintingOnTheBuiltInForm) {
    Emitido(1, 101, "1234.56");
    Emitido(2, 102, "10", "2026-12-01", "2026-12-20");
    Emitido(3, 104);
    std::vector<std::string> paginas;
    RegistrarSaidaPaginaTexto({[&](const TPaginaTexto& p, const std::string& titulo, bool) {
        EXPECT_EQ(titulo, "Impressão de cheques");
        paginas.push_back(p.Texto());
        std::ofstream(Amostras() + "/cheques-texto.prn", std::ios::binary) << p.DadosImpressora();
        std::ofstream(Amostras() + "/cheques-texto.txt", std::ios::binary) << p.Texto();
    }});
    TSelecaoCheques s;
    s.Conta = 70;
    try {
        ImprimirCheques(s, false, 0, ficTextoPadrao, bd);
        ADD_FAILURE() << "a gap in the sequence";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Sequência inválida. Cheque: '" + FormatarNumeroCheque(103) + "'");
    }
    EXPECT_TRUE(paginas.empty());
    EXPECT_THROW(ImprimirCheques(s, false, 1, ficTextoPadrao, bd), rtl::Exception) << "Modelo de cheque '1' inválido";
    s.ChequeFinal = 102;
    ImprimirCheques(s, false, 0, ficTextoPadrao, bd);
    ASSERT_EQ(paginas.size(), 1u);
    const std::string& texto = paginas[0];
    EXPECT_NE(texto.find("(1.234,56)"), std::string::npos);
    EXPECT_NE(texto.find("FORNECEDOR DOIS"), std::string::npos);
    EXPECT_NE(texto.find("dezembro"), std::string::npos);
    EXPECT_EQ(texto.find("BOM PARA"), texto.rfind("BOM PARA")) << "only the post-dated cheque";
    EXPECT_NE(texto.find("BOM PARA: 20/12/2026"), std::string::npos);
    EXPECT_NE(texto.find('\f'), std::string::npos) << "each cheque on its page";
    TModeloCheque escrito;
    escrito.Carregar(ArquivoModeloPadrao(0, ".lch"));
    EXPECT_EQ(escrito, TModeloCheque::Padrao());

    // The same cheques with a layout file of the user's.
    TModeloCheque proprio = TModeloCheque::Padrao();
    proprio.DefinirItem(TModeloCheque::Favorecido, 2, 5, 10);
    const std::string arquivo = pastas->raiz + "/meu.lch";
    proprio.Salvar(arquivo);
    std::ofstream(Amostras() + "/cheque-layout.lch") << std::ifstream(arquivo).rdbuf();
    ImprimirChequesLayout(s, true, arquivo, bd);
    ASSERT_EQ(paginas.size(), 2u);
    EXPECT_NE(paginas[1].find("FORNECEDOR"), std::string::npos);
    EXPECT_EQ(paginas[1].find("FORNECEDOR DOIS"), std::string::npos) << "cut to the layout's width";
}

// The device prints each cheque once positioned; a failure asked again
// prints it on the retry; Cancel ends the run.
TEST_F(Cheques, PrintingOnTheChequeDevice) {
    Emitido(1, 201, "50");
    Emitido(2, 202, "60", "2026-12-01", "2026-12-15");
    auto estado = dev::teste::InstalarImpressoraChequesSimulada();
    estado->FalharProximas = 1;
    TSelecaoCheques s;
    s.Conta = 70;
    dialogs->ExpectMessage("Posicione o cheque 000201 na impressora", ui::mrOk);
    dialogs->ExpectMessage("Ocorreu um erro na impressão do cheque 000201.\r\nMensagem: Papel ausente", ui::mrYes);
    dialogs->ExpectMessage("Posicione o cheque 000201 na impressora", ui::mrOk);
    dialogs->ExpectMessage("Posicione o cheque 000202 na impressora", ui::mrOk);
    ImprimirCheques(s, false, 0, ficImpressoraCheques, bd);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ASSERT_EQ(estado->Impressos.size(), 2u);
    EXPECT_EQ(estado->Impressos[0].Banco, "001");
    EXPECT_EQ(estado->Impressos[0].BomPara, 0.0);
    EXPECT_EQ(estado->Impressos[1].BomPara, rtl::EncodeDate(2026, 12, 15));
    EXPECT_EQ(estado->Config.Porta, "COM1");
    EXPECT_EQ(estado->Desativacoes, 1);
    std::ofstream(Amostras() + "/cheques-dispositivo.txt") << estado->Texto();

    dialogs->ExpectMessage("Posicione o cheque 000201 na impressora", ui::mrCancel);
    ImprimirCheques(s, false, 0, ficImpressoraCheques, bd);
    EXPECT_EQ(estado->Impressos.size(), 2u);
    EXPECT_EQ(estado->Desativacoes, 2) << "deactivated whatever happens";
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// A debit on a bank account issues the account's next cheque with the
// entry; a credit asks nothing; an entry whose save fails leaves no cheque.
TEST_F(Cheques, APersonAccountDebitIssuesACheque) {
    Executar(*bd, {"delete from FICHA_PESSOA",
                   "update or insert into TIPO_DOCUMENTO (PREFIXO, DESCRICAO, DC, CONTA) values ('ADI', "
                   "'ADIANTAMENTO', 'D', 70) matching (PREFIXO)"});
    auto dm = teste::NovoModulo<TDMFichaPessoa>(*bd);
    dm->SetEmitirCheque(true);
    dm->SetPessoaFixa(502);
    auto& t = dm->TabelaPrincipal;
    auto novo = [&](const char* dc) {
        dm->Novo();
        t.FieldByName("TIPO")->SetAsString("ADI");
        t.FieldByName("DC")->SetAsString(dc);
        t.FieldByName("HISTORICO")->SetAsString("ADIANTAMENTO");
        t.FieldByName("VALOR")->SetAsCurrency(rtl::Currency(300));
    };
    novo("D");
    EXPECT_EQ(t.FieldByName("CONTA")->AsInteger(), 70) << "the type's account";
    EXPECT_EQ(t.FieldByName("NOME_PESSOA")->AsString(), "FORNECEDOR DOIS");
    dialogs->ExpectInput("Informe o nº do cheque: ", std::string("000001"));
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select C.NUMCHEQUE || '/' || C.TIPO || '/' || cast(C.VALOR as numeric(18,2)) || '/' || C.FAVORECIDO "
                    "from CHEQUES C join FICHA_PESSOA F on F.CHEQUE_NUMLANCTO = C.NUMLANCTO"),
              "1/E/300.00/FORNECEDOR DOIS");
    EXPECT_EQ(ProximoNumeroCheque(70, bd), 2);

    novo("C");
    ASSERT_TRUE(dm->Gravar()) << "a credit asks for no cheque";
    EXPECT_EQ(Texto("select count(*) from CHEQUES"), "1");

    Executar(*bd, {"create exception E_TESTE_FICHA 'entrada recusada'",
                   "create trigger TESTE_FICHA_FALHA for FICHA_PESSOA before insert as begin "
                   "if (new.HISTORICO = 'FALHA') then exception E_TESTE_FICHA; end"});
    novo("D");
    t.FieldByName("HISTORICO")->SetAsString("FALHA");
    dialogs->ExpectInput("Informe o nº do cheque: ", std::string("000002"));
    dialogs->ExpectMessage("", ui::mrOk);
    EXPECT_FALSE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from CHEQUES"), "1") << "the failed entry took its cheque with it";
    dialogs->ExpectInput("Informe o nº do cheque: ", std::string("abc"));
    dialogs->ExpectMessage("não é um número de cheque válido", ui::mrOk, ui::mtError);
    EXPECT_FALSE(dm->Gravar());
    dm->Desistir();
    Executar(*bd, {"drop trigger TESTE_FICHA_FALHA", "drop exception E_TESTE_FICHA"});
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
}

// "&Lançamento em ficha..." from the main menu: "Emitir cheque" only for a
// new debit beside a bank account, gone beside the cash account; the
// responsible employee fixed for a user without full access; a fixed person
// keeps its frame disabled; F6 of "Tipo Doc." opens the document types.
TEST_F(Cheques, TheAccountSheetWindow) {
    Executar(*bd, {"delete from FICHA_PESSOA",
                   "update or insert into TIPO_DOCUMENTO (PREFIXO, DESCRICAO, DC, CONTA) values ('ADI', "
                   "'ADIANTAMENTO', 'D', 70) matching (PREFIXO)",
                   "update or insert into TIPO_DOCUMENTO (PREFIXO, DESCRICAO, DC, CONTA) values ('CRE', "
                   "'CREDITO', 'C', 70) matching (PREFIXO)"});
    RegistrarBancoPrincipal([this] { return bd; });
    auto dm = teste::NovoModulo<TDMFichaPessoa>(*bd);
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    RegistrarTela("LanamentoemFicha1", TTela{&typeid(TFormFichaPessoa), [&dm](ui::TComponent* dono) -> ui::TCustomForm* {
                                                 return ui::New<TFormFichaPessoa>(dono, dm.get(), false);
                                             }, {}});
    Usuario.Master = 0;
    menu->Item("LanamentoemFicha1")->Click();
    auto* f = ui::Screen().FindForm<TFormFichaPessoa>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Lançamento em Ficha");
    EXPECT_FALSE(f->FrameResponsavel->Enabled()) << "no full access";
    f->BtNovo->Click();
    EXPECT_TRUE(f->edData->Focused());
    EXPECT_TRUE(f->frameEdicaoPessoa->Enabled());
    auto& t = dm->TabelaPrincipal;
    t.FieldByName("TIPO")->SetAsString("ADI");
    EXPECT_TRUE(f->pnlContaBanco->Visible());
    EXPECT_TRUE(f->chkEmitirCheque->Visible());
    EXPECT_TRUE(f->chkEmitirCheque->Enabled()) << "a debit on a bank account";
    t.FieldByName("CONTA")->SetAsInteger(99999);
    EXPECT_FALSE(f->pnlContaBanco->Visible()) << "the cash account";
    t.FieldByName("TIPO")->SetAsString("CRE");
    t.FieldByName("CONTA")->SetAsInteger(70);
    EXPECT_TRUE(f->pnlContaBanco->Visible());
    EXPECT_FALSE(f->chkEmitirCheque->Enabled()) << "a credit";
    f->BtDesistir->Click();
    EXPECT_FALSE(f->chkEmitirCheque->Visible()) << "only while a new entry is inserted";
    dm->SetPessoaFixa(502);
    f->BtNovo->Click();
    EXPECT_FALSE(f->frameEdicaoPessoa->Enabled()) << "the person is fixed";
    f->BtDesistir->Click();
    dm->SetPessoaFixa(0);
    f->FrameTipoDocumento->AbrirFormRelacionado();
    auto* tipos = ui::Screen().FindForm<TFormTipoDocumento>();
    ASSERT_NE(tipos, nullptr);
    EXPECT_EQ(tipos->Caption(), "Tipos de Documento");
    tipos->Close();
    f->Close();
    ui::Application().ProcessMessages();
    LimparRegistrosMenu();
    ui::Free(principal);
    RegistrarBancoPrincipal({});
}

// A missing issuer is registered on the spot with the cheque's account; the
// window closed without saving leaves the cheque without issuer; a known
// issuer's new account is recorded when the user agrees.
TEST_F(Cheques, TheIssuerFlow) {
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    (void)menu;
    Usuario.Master = 1;
    RegistrarTela<TFormEmitentes>("EmitentesdeCheques1");
    RegistrarCadastroModulo("EmitentesdeCheques1", [](TDMCadastro& dm, bool fechar) {
        AbrirFormCadastro<TFormEmitentes>(&dm, true, fechar, true);
    });
    auto dm = teste::NovoModulo<TDMCheques>(*bd);
    auto& t = dm->TabelaPrincipal;
    dm->ProcessarCMC7(LinhaCMC7("756", "3001", "000009", "0000000077"));
    dialogs->ExpectModal("FormEmitentes", [](ui::TCustomForm& f) {
        auto& e = dynamic_cast<TFormEmitentes&>(f);
        e.GetDM()->TabelaPrincipal.FieldByName("NOMERAZAO")->SetAsString("MARIA");
        e.BtGravar->Click();
    });
    t.FieldByName("EMITENTE")->SetText("52998224725");
    EXPECT_EQ(t.FieldByName("EMITENTE")->AsString(), "529.982.247-25") << "typed digits stored formatted";
    EXPECT_EQ(t.FieldByName("NOMEEMITENTE")->AsString(), "MARIA");
    EXPECT_EQ(Texto("select NUMBANCO || '/' || AGENCIA || '/' || trim(CONTA) from CONTASEMIT where CPFCNPJ = "
                    "'529.982.247-25'"),
              "756/3001/0000000077");

    dialogs->ExpectModal("FormEmitentes", [](ui::TCustomForm& f) {
        dynamic_cast<TFormEmitentes&>(f).BtDesistir->Click();
    });
    t.FieldByName("EMITENTE")->SetText("11.222.333/0001-81");
    EXPECT_TRUE(t.FieldByName("EMITENTE")->IsNull()) << "no issuer, and the window does not come back";
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();

    dm->ProcessarCMC7(LinhaCMC7("001", "2345", "000010", "0000999999"));
    dialogs->ExpectMessage("Banco/Agência/Conta do Emitente não estão cadastrados", ui::mrYes);
    t.FieldByName("EMITENTE")->SetText("111.444.777-35");
    EXPECT_EQ(t.FieldByName("NOMEEMITENTE")->AsString(), "JOSE");
    EXPECT_EQ(Texto("select count(*) from CONTASEMIT where CPFCNPJ = '111.444.777-35'"), "2");
    dm->Desistir();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    RegistrarCadastroModulo("EmitentesdeCheques1", nullptr);
    ui::Free(principal);
    LimparRegistrosMenu();
}

// The register window with the reader on a serial line: each burst read by
// the timer fills the cheque; an issuer's known account leaves the value to type.
TEST_F(Cheques, ReadingThroughTheSerialReader) {
    dev::teste::TLeitorSimulado leitora;
    dev::DefinirCaminhosSeriais([&](int n) { return n == 4 ? leitora.Caminho() : std::string(); });
    {
        quarv::vigia::TIniAdministrador ini(ArquivoIniComum());
        ini.WriteString("Configurações", "HabilitarLeitoraCheques", "1");
        ini.WriteString("Configurações", "PortaLeitoraCheques", "COM4");
        ini.UpdateFile();
    }
    auto dm = teste::NovoModulo<TDMCheques>(*bd);
    auto* f = ui::New<TFormCheques>(nullptr, dm.get(), false);
    f->Show();
    ASSERT_TRUE(f->PortaAberta);
    EXPECT_TRUE(f->tmrLeitora->Enabled());
    EXPECT_EQ(f->tmrLeitora->Interval(), 1500u);
    // What the timer reads within a second.
    auto ler = [&](const std::string& linha, int numero) {
        leitora.Enviar(linha);
        for (int i = 0; i < 100 && dm->TabelaPrincipal.FieldByName("NUMCHEQUE")->AsInteger() != numero; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            f->tmrLeitoraTimer();
        }
    };
    ler(LinhaCMC7("001", "2345", "000101", "0000123456"), 101);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NUMCHEQUE")->AsInteger(), 101);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NOMEEMITENTE")->AsString(), "JOSE");
    EXPECT_EQ(dm->CampoFocado(), "VALOR");
    EXPECT_TRUE(f->pnRecebido->Visible());
    ler(LinhaCMC7("756", "3001", "000102", "0000000077"), 102);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("NUMCHEQUE")->AsInteger(), 102) << "a second burst, a second text";
    EXPECT_EQ(dm->CampoFocado(), "EMITENTE");
    // A damaged line is shown and the reader keeps going.
    leitora.Enviar("<0012345");
    dialogs->ExpectMessage("CMC7 inválido", ui::mrOk, ui::mtError);
    for (int i = 0; i < 100 && dialogs->Pending() > 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        f->tmrLeitoraTimer();
    }
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_TRUE(f->tmrLeitora->Enabled());
    dm->Desistir();
    f->Close();
    ui::Free(f);
    EXPECT_FALSE(FecharPortaSerial()) << "closing the window closed the port";
    dev::DefinirCaminhosSeriais(nullptr);
}

// The graphic route: the stored report "Cheque1" over the selection.
class ChequeRelatorio : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseFinanceiro(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
};

TEST_F(ChequeRelatorio, TheGraphicReport) {
    RegistrarBancoPrincipal([this] { return &Banco(); });
    RegistrarImpressaoCheques();
    CopiarModelos("business/finance/Relatorios", {"Cheque1"});
    EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 1);
    Executar(Banco(), {"delete from CHEQUE_PAGAMENTO", "delete from CHEQUES_SITUACAO", "delete from CHEQUES",
                       "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                       "(70, 1, 'B', '7070-7', '001') matching (CODIGO)",
                       "insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, CONTA, NUMCHEQUE, VALOR, JUROS, DESCONTO, "
                       "DATAEMISSAO, DATAVENCTO, FAVORECIDO) values (1, 'E', 0, 70, 401, 1234.56, 0, 0, '2026-12-01', "
                       "'2026-12-20', 'FORNECEDOR DOIS')",
                       "insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, CONTA, NUMCHEQUE, VALOR, JUROS, DESCONTO, "
                       "DATAEMISSAO, DATAVENCTO) values (2, 'R', 0, 70, 402, 5, 0, 0, '2026-12-01', '2026-12-01')"});
    TSelecaoCheques s;
    s.Conta = 70;
    ImprimirCheques(s, false, 0, ficGrafico, &Banco());
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    const std::string texto = ImpressoComoAmostra("caixa", "Cheque1");
    EXPECT_NE(texto.find("(R$1.234,56)"), std::string::npos) << texto;
    EXPECT_NE(texto.find("FORNECEDORDOIS"), std::string::npos) << texto;
    EXPECT_NE(texto.find("BOMPARA:20/12/2026"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("000402"), std::string::npos) << "a received cheque is not the company's";
    RegistrarBancoPrincipal({});
}

#ifdef QUARV_TESTE_QT
class ChequesJanelas : public ui::qt::QtUiTest {};

// "&Cadastro..." and "&Impressão de cheques..." of the main menu open their
// windows; both layouts hold, for an issued and a received cheque.
TEST_F(ChequesJanelas, TheWindowsFromTheMenu) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseFinanceiro();
    Executar(bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO) values "
                  "(70, 1, 'B', '7070-7', '001') matching (CODIGO)",
                  "update or insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, CONTA, NUMCHEQUE, VALOR, JUROS, DESCONTO, "
                  "FAVORECIDO) values (7001, 'E', 0, 70, 301, 10, 0, 0, 'FORNECEDOR DOIS') matching (NUMLANCTO)",
                  "update or insert into CHEQUES (NUMLANCTO, TIPO, SITUACAO, NUMBANCO, AGENCIA, CONTAEMIT, VALOR, JUROS, "
                  "DESCONTO) values (7002, 'R', 0, '001', '2345', '0000123456', 20, 0, 0) matching (NUMLANCTO)"});
    const TUsuario antes = Usuario;
    Usuario.Codigo = 7;
    Usuario.Master = 1;
    LimparRegistrosMenu();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    RegistrarTela("Cadastro1", TTela{&typeid(TFormCheques), [&bd](ui::TComponent* dono) -> ui::TCustomForm* {
                                        auto* modulo = ui::New<TDMCheques>(nullptr, &bd);
                                        return ui::New<TFormCheques>(dono, modulo, true);
                                    }, {}});
    RegistrarTela<TFormSEImpCheques>("ImpressodeCheques1");
    EXPECT_EQ(menu->Item("Cadastro1")->Caption(), "&Cadastro...");
    menu->Item("Cadastro1")->Click();
    auto* f = ui::Screen().FindForm<TFormCheques>();
    ASSERT_NE(f, nullptr);
    const std::string pasta = rtl::amostras::PastaAmostras("caixa");
    for (const char* lancto : {"7001", "7002"}) {
        ASSERT_TRUE(f->DMCheques()->Localizar("NUMLANCTO", lancto));
        ui::Application().ProcessMessages();
        EXPECT_EQ(f->pnEmitido->Visible(), std::string(lancto) == "7001");
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << lancto;
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, pasta + "/FormCheques-" + lancto + ".png"));
    }
    f->Close();
    ui::Application().ProcessMessages();

    EXPECT_EQ(menu->Item("ImpressodeCheques1")->Caption(), "&Impressão de cheques...");
    menu->Item("ImpressodeCheques1")->Click();
    auto* s = ui::Screen().FindForm<TFormSEImpCheques>();
    ASSERT_NE(s, nullptr);
    ui::Application().ProcessMessages();
    EXPECT_FALSE(s->edLayout->Enabled()) << "the built-in form needs no file";
    s->cbTipo->SetItemIndex(ficTextoLayout);
    s->cbTipo->OnChange(s->cbTipo);
    EXPECT_TRUE(s->edLayout->Enabled());
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*s), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*s, pasta + "/FormSEImpCheques.png"));
    s->Close();
    ui::Application().ProcessMessages();
    ui::Free(principal);
    LimparRegistrosMenu();
    Usuario = antes;
}
#endif

}  // namespace
