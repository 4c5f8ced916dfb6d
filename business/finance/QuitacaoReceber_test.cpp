#include "business/finance/QuitacaoReceberDados.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <latch>
#include <thread>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>

#include "business/finance/ConfirmacaoRecebimentos.h"
#include "business/finance/ConfirmacaoRecebimentosDados.h"
#include "business/finance/FinanceiroTeste.h"
#include "business/finance/JurosCarencia.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/UnitQtReceber.h"
#include "business/finance/UnitReceber.h"
#include "business/finance/filtroConta.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "framework/Bloqueios.h"
#include "framework/EdicaoData.h"
#include "framework/FiltroCampoEstrangeiro.h"
#include "framework/VariantesTeste.h"
#include "framework/filtroCliente.h"
#include "platform/rtl/testing/DatasDigitadas.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ExtCtrls.h"
#include "common/ContasIntegracao.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/REZoPixCD.h"
#include "payments/pix/testing/PSPFalso.h"
#include "common/Senhas.h"
#include "common/UnitAcesso.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "common/Usuario.h"
#include "framework/PaginaTexto.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBEvents.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/report/Render.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"
#include "schema/EsquemaTeste.h"

#include "platform/ui/testing/Digitar.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using rtl::Currency;
using rtl::EncodeDate;

namespace teste_quitacao {

constexpr const char* kSupervisor = "SUPERQT";
constexpr const char* kSemDireito = "SEMQT";
constexpr const char* kSenha = "chefe";
constexpr int kCodigoSupervisor = 990400;

Currency C(double v) { return Currency::FromDouble(v); }
std::string sqlData(rtl::TDateTime d) { return "'" + rtl::FormatDateTime("yyyy-mm-dd", d) + "'"; }

// A bank account, the supervisor (a group that may change charges and settle before the
// last receipt) and an employee without those rights.
void Supervisores(db::TIBDatabase& bd) {
    std::vector<std::string> sql = {
        "update or insert into GRUPOS (CODIGO, DESCRICAO, ALTERAJUROSDESCREC, QTDATAANT) values ('Q', 'GERENTE', 1, 1) "
        "matching (CODIGO)"};
    for (const auto& [codigo, matricula] : {std::pair{kCodigoSupervisor, kSupervisor}, std::pair{990401, kSemDireito}}) {
        const std::string c = std::to_string(codigo);
        sql.push_back("update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + c +
                      ", 'F', '" + matricula + "') matching (CODIGO)");
        sql.push_back("update or insert into FUNCIONARIOS (CODIGO, MATRICULA, SENHA, USUARIO, MASTER) values (" + c +
                      ", '" + matricula + "', '" + GerarHashSenha(kSenha, 1000) + "', 'S', 0) matching (CODIGO)");
    }
    sql.push_back("update or insert into FUNCIONARIO_GRUPO (FUNCIONARIO, GRUPO) values (990400, 'Q') "
                  "matching (FUNCIONARIO, GRUPO)");
    sql.push_back("update or insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, CPF_CNPJ, TIPO_PESSOA) values "
                  "(509, 'CLIENTE NOVE', '529.982.247-25', 'F') matching (CODIGO)");
    sql.push_back("update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, NUMBANCO, DESCRICAO) values "
                  "(8, 1, 'B', '9876-5', '001', 'CONTA MOVIMENTO') matching (CODIGO)");
    Executar(bd, sql);
}

class Quitacao : public teste::TesteFinanceiro {
protected:
    static void SetUpTestSuite() { Supervisores(teste::BaseFinanceiro()); }
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Limpar();
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Nome = "CAIXA";
        Usuario.Master = 0;
        Usuario.AlterarJurosDescRec = false;
        Usuario.QtDataAnt = false;
        dm = std::make_unique<TDMQuitacaoReceber>(nullptr, bd);
        dm->NovaQuitacao();
        dm->ValidarDataQuitacao(kHoje);
    }
    void TearDown() override {
        dm.reset();
        Limpar();
        Usuario = usuarioAntes;
        TesteFinanceiro::TearDown();
    }
    void Limpar() {
        Executar(*bd, {"delete from MOVCONTAS where TIPOLANCTO = 'RC'", "delete from RECEBIMENTOS",
                       "delete from RECEBER", "delete from SITUACAO_RECEBER",
                       "delete from LOG_TABELAS where TABELA = 'RECEBER'"});
    }
    // A title of the client, due Dias days from today (negative: overdue),
    // 2 % fine, 3 % a month.
    void Titulo(const std::string& numdoc, double valor, int dias, int carencia = 0, int cliente = 501,
                double multaRegistrada = 0) {
        char sql[600];
        std::snprintf(sql, sizeof sql,
                      "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, "
                      "CARENCIA, VALOR_MULTA, SITUACAO, FORMAPAGTO) values ('%s', %d, '2026-01-02', "
                      "dateadd(%d day to date %s), %.2f, 2, 3, %d, %.2f, 0, 5)",
                      numdoc.c_str(), cliente, dias, sqlData(kHoje).c_str(), valor, carencia, multaRegistrada);
        Executar(*bd, {sql});
    }
    void Autorizar(const char* matricula, const std::string& pedido) {
        dialogs->ExpectModal("FormAcesso", [=](ui::TCustomForm& form) {
            auto& f = dynamic_cast<TFormAcesso&>(form);
            EXPECT_EQ(f.Info, pedido);
            ui::TypeText(f.edMatricula, matricula);
            ui::TypeText(f.edSenha, kSenha);
            f.BtOK->Click();
        });
    }
    db::TField& S(const char* c) { return *dm->cdsSelecao.FieldByName(c); }
    bool Ir(const std::string& numdoc) { return dm->cdsSelecao.Locate("NUMDOC", rtl::Variant(numdoc)); }
    // "NUMDOC:devido/multa/juros/desconto/recebido" of every row.
    std::string Linhas() {
        std::string r;
        db::TDataSet& s = dm->cdsSelecao;
        for (s.First(); !s.Eof(); s.Next()) {
            if (!r.empty()) r += " ";
            r += S("NUMDOC").AsString() + ":" + rtl::FormatCurr("0.00", S("VALOR_DEVIDO").AsCurrency()) + "/" +
                 rtl::FormatCurr("0.00", S("VALOR_MULTA").AsCurrency()) + "/" +
                 rtl::FormatCurr("0.00", S("JUROS").AsCurrency()) + "/" +
                 rtl::FormatCurr("0.00", S("DESCONTO").AsCurrency()) + "/" +
                 rtl::FormatCurr("0.00", S("VALOR_RECEBIDO").AsCurrency());
        }
        for (char& ch : r)
            if (ch == ',') ch = '.';
        return r;
    }
    std::string Recebimentos() {
        return Texto("select list(NUMDOC || '#' || NUMREC || ':' || VALORREC || ':' || CONFIRMADO || ':' || "
                     "coalesce(DATA_CONFIRMACAO, '-') || ':' || DIAS_CREDITO, ' ') from (select * from RECEBIMENTOS "
                     "order by NUMDOC, NUMREC)");
    }
    // The PIX method 12 on account 8, whose provider is the fake PSP.
    void ContaComPSP(testepix::TPSPFalso& fake) {
        Executar(*bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO, SITUACAO, TIPO, CONTA, TIPO_NFCE) "
                       "values (12, 'PIX LOJA', 1, 0, 8, '17') matching (CODIGO)",
                       "delete from CONFIGURACAO where NOME starting with 'parametros.pix.'",
                       "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.ambiente', 1, '0')",
                       "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('parametros.pix.sicredi.host_teste', 0, "
                       "'" + fake.Host() + "')"});
        TConfiguracaoPIX cfg;
        fake.PreencherConfiguracao(cfg);
        cfg.Gravar(8, bd);
        LiberarDMIntegracaoPIX();
        DMIntegracaoPIX(bd).Sicredi.HttpSend().AddTrustedAuthorities(testepix::TPSPFalso::AutoridadePem());
    }
    // The settlement window from the main menu, on the fixture's database,
    // opened by a user with every right.
    TFormQtReceber* JanelaDoMenu(TMenuPrincipal*& menu) {
        RegistrarBancoPrincipal([this] { return bd; });
        Usuario.Master = 1;
        menu = teste::NovoMenuPrincipal(RegistrarQuitacaoReceber);
        menu->Item("Quitao2")->Click();
        return ui::Screen().FindForm<TFormQtReceber>();
    }
    void Filtrar(TFiltroQuitacao f = {}) {
        if (f.Vazio()) f.Cliente = 501;
        dm->AdicionarTitulos(0, f);
    }

    const rtl::TDateTime kHoje = EncodeDate(2026, 3, 10);   // a Tuesday
    TUsuario usuarioAntes;
    std::unique_ptr<TDMQuitacaoReceber> dm;
};

// What each title owes on the settlement date: grace, fine once per title,
// interest from the due date or from a receipt made after the grace, the
// early-payment discount.
TEST_F(Quitacao, ChargesOfEachTitle) {
    Titulo("GRACA", 100, -1, 5);     // due yesterday, within 5 days of grace
    Titulo("ATRASO", 100, -6, 5);    // 6 days late: past the grace
    Titulo("MULTADA", 100, -6, 5, 501, 2);   // a fine already recorded
    Titulo("RECEBIDO", 200, -30, 5);
    Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('RECEBIDO', 1, dateadd(-15 day to date " + sqlData(kHoje) + "), 100, 1, 99999)"});
    Filtrar();
    // ATRASO: 2,00 of fine, 100 × 3 / 30 × 6 / 100 of interest.
    // MULTADA: 102 due, no second fine, 102 × 0,006 = 0,61 interest.
    // RECEBIDO: 100 left, fined on the face value (4,00), interest for 15
    // days from the receipt (1,50).
    EXPECT_EQ(Linhas(),
              "RECEBIDO:100.00/4.00/1.50/0.00/105.50 ATRASO:100.00/2.00/0.60/0.00/102.60 "
              "MULTADA:102.00/0.00/0.61/0.00/102.61 GRACA:100.00/0.00/0.00/0.00/100.00");
    EXPECT_EQ(dm->TotalRecebido(), C(410.71));
    ASSERT_TRUE(Ir("GRACA"));
    EXPECT_EQ(dm->CorTitulo(), ui::clOlive);
    ASSERT_TRUE(Ir("ATRASO"));
    EXPECT_EQ(dm->CorTitulo(), ui::clRed);

    // Paid 15 days early with the discount on: 3 / 30 × 15 % of the due
    // amount; 2000 days early: the whole amount.
    Usuario.Master = 1;
    dm->RemoverTodos();
    Titulo("CEDO", 100, 15);
    Titulo("MUITOCEDO", 100, 2000);
    dm->SetConcederDescontoAntecipado(true);
    Filtrar();
    EXPECT_EQ(Linhas(),
              "RECEBIDO:100.00/4.00/1.50/0.00/105.50 ATRASO:100.00/2.00/0.60/0.00/102.60 "
              "MULTADA:102.00/0.00/0.61/0.00/102.61 GRACA:100.00/0.00/0.00/0.00/100.00 "
              "CEDO:100.00/0.00/0.00/1.50/98.50 MUITOCEDO:100.00/0.00/0.00/100.00/0.00");
    ASSERT_TRUE(Ir("CEDO"));
    EXPECT_EQ(dm->CorTitulo(), ui::clGreen);
    // Typed rates: 10 % a month, no grace; the fine of the titles' rate is
    // not charged.
    dm->SetConcederDescontoAntecipado(false);
    dm->RemoverTodos();
    dm->SetTaxas(false, 0, 0, 10);
    Filtrar();
    // RECEBIDO: with no grace its interest counts from the receipt.
    EXPECT_EQ(Linhas(), "RECEBIDO:100.00/0.00/5.00/0.00/105.00 ATRASO:100.00/0.00/2.00/0.00/102.00 "
                        "MULTADA:102.00/0.00/2.04/0.00/104.04 GRACA:100.00/0.00/0.33/0.00/100.33 "
                        "CEDO:100.00/0.00/0.00/0.00/100.00 MUITOCEDO:100.00/0.00/0.00/0.00/100.00");
}

// Filters: the question before adding everything, a received amount spread
// in due order, titles already listed skipped, a title typed twice refused.
TEST_F(Quitacao, AddingTitles) {
    Titulo("T1", 100, 1);
    Titulo("T2", 100, 2);
    Titulo("T3", 100, 3);
    Titulo("OUTRO", 100, 0, 0, 509);
    dialogs->ExpectMessage("Você está prestes a adicionar TODAS as contas a receber! Confirma?", ui::mrNo,
                           ui::mtConfirmation);
    dm->AdicionarTitulos(0, {});
    EXPECT_TRUE(dm->cdsSelecao.IsEmpty());

    TFiltroQuitacao f;
    f.Cliente = 501;
    f.Limite = C(150);
    dm->AdicionarTitulos(0, f);
    EXPECT_EQ(Linhas(), "T1:100.00/0.00/0.00/0.00/100.00 T2:100.00/0.00/0.00/0.00/50.00");

    // Only the issue start given: it applies.
    TFiltroQuitacao emissao;
    emissao.EmissaoInicial = EncodeDate(2026, 1, 3);
    dm->AdicionarTitulos(0, emissao);
    EXPECT_EQ(dm->cdsSelecao.RecordCount(), 2);
    emissao.EmissaoInicial = EncodeDate(2026, 1, 2);
    dm->AdicionarTitulos(0, emissao);
    EXPECT_EQ(Linhas(), "T1:100.00/0.00/0.00/0.00/100.00 T2:100.00/0.00/0.00/0.00/50.00 "
                        "OUTRO:100.00/0.00/0.00/0.00/100.00 T3:100.00/0.00/0.00/0.00/100.00");

    try {
        dm->AdicionarTitulo("T1");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Documento 'T1' já lançado");
    }
    EXPECT_EQ(dm->cdsSelecao.RecordCount(), 4);
    // A settled title is not valued.
    dm->RemoverTodos();
    Executar(*bd, {"update RECEBER set SITUACAO = 4 where NUMDOC = 'T3'"});
    Filtrar();
    EXPECT_EQ(Linhas(), "T1:100.00/0.00/0.00/0.00/100.00 T2:100.00/0.00/0.00/0.00/100.00");
}

// Lowering what a client owes asks a supervisor; a refusal brings the
// value back; typing the received amount keeps it through later changes;
// totals are spread without passing them.
TEST_F(Quitacao, ChangesAndAuthorisations) {
    Titulo("A", 10, -40);
    Titulo("B", 10, -40);
    Titulo("C", 10, -40);
    Filtrar();
    ASSERT_TRUE(Ir("A"));
    EXPECT_EQ(S("VALOR_MULTA").AsCurrency(), C(0.2));
    EXPECT_EQ(S("JUROS").AsCurrency(), C(0.4));
    // Refused: an employee without the right.
    Autorizar(kSemDireito, "Inclusão de desconto na quitação, de R$ 0,00 para R$ 1,00. Documento: A");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    dm->cdsSelecao.Edit();
    S("DESCONTO").SetAsCurrency(C(1));
    EXPECT_EQ(S("DESCONTO").AsCurrency(), Currency());
    EXPECT_EQ(S("VALOR_RECEBIDO").AsCurrency(), C(10.6));
    // Accepted: the supervisor is remembered and the received value follows.
    Autorizar(kSupervisor, "Remoção de juros na quitação, de R$ 0,40 para R$ 0,00. Documento: A");
    S("JUROS").SetAsCurrency(Currency());
    EXPECT_EQ(S("VALOR_RECEBIDO").AsCurrency(), C(10.2));
    dm->cdsSelecao.Post();
    EXPECT_EQ(dm->Supervisor(), kCodigoSupervisor);
    // Raising the fine needs nobody.
    dm->cdsSelecao.Edit();
    S("VALOR_MULTA").SetAsCurrency(C(0.5));
    EXPECT_EQ(S("VALOR_RECEBIDO").AsCurrency(), C(10.5));
    // A typed received value stays through a discount.
    S("VALOR_RECEBIDO").SetAsCurrency(C(9));
    Autorizar(kSupervisor, "Inclusão de desconto na quitação, de R$ 0,00 para R$ 0,50. Documento: A");
    S("DESCONTO").SetAsCurrency(C(0.5));
    EXPECT_EQ(S("VALOR_RECEBIDO").AsCurrency(), C(9));
    dm->cdsSelecao.Post();

    // The total discount: 10,00 over three titles of 10,00; then 0,02, whose
    // rounded shares (0,01 each) would pass it.
    Autorizar(kSupervisor, "Alteração de desconto total na quitação, de R$ 0,50 para R$ 10,00");
    dm->DefinirDescontoTotal(C(10));
    EXPECT_EQ(dm->TotalDesconto(), C(10));
    ASSERT_TRUE(Ir("A"));
    EXPECT_EQ(S("DESCONTO").AsCurrency(), C(3.34));
    dm->DefinirDescontoTotal(C(0.02));
    EXPECT_EQ(dm->TotalDesconto(), C(0.02));
    // Lowering the total interest asks; refused, nothing changes.
    Autorizar(kSemDireito, "Alteração de juros totaisna quitação, de R$ 0,80 para R$ 0,00");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    dm->DefinirJurosTotal(Currency());
    EXPECT_EQ(dm->TotalJuros(), C(0.8));
    // A negative total discount would charge the customer more, a negative
    // fine or interest give a discount nobody authorised: refused naming it,
    // nothing changes; so is one title's.
    using TDefinir = void (TDMQuitacaoReceber::*)(Currency);
    for (const auto& [campo, definir] : {std::pair<std::string, TDefinir>{"Desconto", &TDMQuitacaoReceber::DefinirDescontoTotal},
                                         {"Juros", &TDMQuitacaoReceber::DefinirJurosTotal},
                                         {"Multa R$", &TDMQuitacaoReceber::DefinirMultaTotal}}) {
        try {
            (dm.get()->*definir)(C(-10));
            ADD_FAILURE() << campo << " of -10 taken";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "O campo '" + campo + "' não aceita valor negativo (-10,00)");
        }
    }
    EXPECT_EQ(dm->TotalDesconto(), C(0.02));
    EXPECT_EQ(dm->TotalJuros(), C(0.8));
    ASSERT_TRUE(Ir("B"));
    dm->cdsSelecao.Edit();
    EXPECT_THROW(S("DESCONTO").SetAsCurrency(C(-1)), rtl::Exception);
    dm->cdsSelecao.Cancel();
    EXPECT_EQ(dm->TotalDesconto(), C(0.02));
    // The rates mode and a percentage on the current row.
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) { dynamic_cast<TFormAcesso&>(form).BtCancelar->Click(); });
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    dm->SetUsarTaxasTitulo(false);
    EXPECT_TRUE(dm->UsarTaxasTitulo());
    ASSERT_TRUE(Ir("B"));
    dm->AplicarPercentual("VALOR_MULTA", 10);
    EXPECT_EQ(S("VALOR_MULTA").AsCurrency(), C(1));
    dm->cdsSelecao.Post();
    try {
        dm->AplicarPercentual("NADA", 1);
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "FieldName NADA não encontrado");
    }
    if (db::InEditModes(dm->cdsSelecao.State())) dm->cdsSelecao.Cancel();
    // A date before the last receipt asks for QTDATAANT.
    Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) values "
                   "('C', 1, " + sqlData(kHoje) + ", 1, 1, 99999)"});
    Autorizar(kSemDireito, "Data de quitação anterior ao último recebimento");
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    dm->ValidarDataQuitacao(kHoje - 1);
    EXPECT_EQ(dm->DataQuitacao(), kHoje);
}

// Posting in cash: one receipt per title in one transaction, the title
// leaves its collector, audit rows name the supervisor, the cash account
// gets the money, the listing prints the rows and totals.
// A title sold on promotion "Até o vencimento" costs the same in the
// receivables' list as in the settlement on the shop's day: the discount
// while the day is within the grace, lost after it whether or not anything
// was received, the charges then counted on the whole amount.
TEST_F(Quitacao, APromotionalTitleCostsTheSameInTheListAndInTheSettlement) {
    const rtl::TDateTime hoje = DiaLoja(bd);
    struct Caso {
        const char* numdoc;
        int vence, carencia;   // due that many days from the shop's day; days of grace
        int recebidoEm;        // days from the due date of a receipt of 50,00 (0: none)
        const char* custa;     // on the shop's day, by the rule's statement
    };
    const Caso casos[] = {
        {"NOPRAZO", -1, 5, 0, "90.00"},     // within the grace: 100 less 10
        {"VENCEHOJE", 0, 0, 0, "90.00"},    // the due date itself
        {"ATRASADO", -6, 5, 0, "102.60"},   // 100 + 2 % of fine + 3 % a month for 6 days
        {"PARCIAL", -20, 5, 2, "53.00"},    // 50 left, fined on the face value, 20 days of interest on 50
    };
    for (const Caso& c : casos) {
        const std::string venc = "dateadd(" + std::to_string(c.vence) + " day to date " + sqlData(hoje) + ")";
        Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, PROMOCIONAL, TAXAMULTA, "
                       "TAXAJUROS, CARENCIA, SITUACAO, FORMAPAGTO) values ('" + std::string(c.numdoc) + "', 501, " +
                       "dateadd(-30 day to " + venc + "), " + venc + ", 100, 10, 2, 3, " +
                       std::to_string(c.carencia) + ", 0, 5)"});
        if (c.recebidoEm != 0)
            Executar(*bd, {"insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                           "values ('" + std::string(c.numdoc) + "', 1, dateadd(" + std::to_string(c.recebidoEm) +
                           " day to " + venc + "), 50, 1, 99999)"});
    }
    auto texto = [](Currency v) {
        std::string r = rtl::FormatCurr("0.00", v);
        for (char& ch : r)
            if (ch == ',') ch = '.';
        return r;
    };
    dm->ValidarDataQuitacao(hoje);
    Filtrar();
    auto rc = teste::NovoModulo<TDMReceber>(*bd);
    rc->SelecionarTitulos(501, 0, 0, 0, 0, 0);
    for (const Caso& c : casos) {
        ASSERT_TRUE(Ir(c.numdoc)) << c.numdoc;
        EXPECT_EQ(texto(S("VALOR_RECEBIDO").AsCurrency()), c.custa) << c.numdoc << ": the settlement";
        ASSERT_TRUE(rc->qrySelecao.Locate("NUMDOC", rtl::Variant(std::string(c.numdoc)))) << c.numdoc;
        EXPECT_EQ(texto(rc->qrySelecao.FieldByName("CDEVIDO")->AsCurrency()), c.custa) << c.numdoc << ": the list";
    }
    rc->FecharSelecao();
}

TEST_F(Quitacao, PostingInCash) {
    teste::TPaginasCapturadas paginas("receber");
    Titulo("X1", 100, -10);
    Titulo("X2", 50, -20);
    Titulo("X3", 80, -30);
    Executar(*bd, {"update RECEBER set COBRADOR = 502, TAXA_COBRANCA_ATUAL = 1, PERC_COMISSAO_ATUAL = 0 where NUMDOC = 'X1'"});
    Filtrar();
    ASSERT_EQ(dm->cdsSelecao.RecordCount(), 3);
    Autorizar(kSupervisor, "Alteração de desconto total na quitação, de R$ 0,00 para R$ 3,00");
    dm->DefinirDescontoTotal(C(3));
    // Shares in due order (X3, X2, X1): 1,04 + 0,01 left over, 0,65, 1,30.
    // X1 received in two parts on the same day.
    ASSERT_TRUE(Ir("X1"));
    dm->cdsSelecao.Edit();
    S("VALOR_RECEBIDO").SetAsCurrency(C(60));
    dm->cdsSelecao.Post();
    const Currency total = dm->TotalRecebido();
    dm->Executar(1, 99999, 7, "", true, false);
    EXPECT_EQ(Recebimentos(), "X1#1:60.0000:1:2026-03-10:0 X2#1:51.3500:1:2026-03-10:0 X3#1:82.9500:1:2026-03-10:0");
    EXPECT_EQ(total, C(194.3));
    EXPECT_EQ(Texto("select cast(sum(VALOR) * 100 as integer) from MOVCONTAS where TIPOLANCTO = 'RC' and "
                    "CONTA_CREDITO = 99999 and DATA = " + sqlData(kHoje)),
              "19430");
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || SITUACAO || ':' || coalesce(COBRADOR, 0) || ':' || TAXA_COBRANCA_ATUAL, ' ') "
                    "from (select * from RECEBER order by NUMDOC)"),
              "X1:0:0:0.00 X2:1:0:0.00 X3:1:0:0.00");
    EXPECT_EQ(Texto("select count(*) || ':' || min(USUARIO) || ':' || min(SUPERVISOR) from LOG_TABELAS where "
                    "TABELA = 'RECEBER' and TIPO = 'A'"),
              "3:7:" + std::to_string(kCodigoSupervisor));
    // The listing.
    EXPECT_EQ(paginas.Titulo, "Quitação");
    EXPECT_EQ(paginas.Colunas, 132);
    EXPECT_EQ(paginas.LinhasPagina, 66);
    EXPECT_NE(paginas.Linha("QUITAÇÃO DE CONTAS A RECEBER").find("Pág. 001"), std::string::npos);
    EXPECT_NE(paginas.Linha("DATA: 10/03/2026"), "");
    EXPECT_EQ(rtl::TrimRight(paginas.Linha("X2 ")).size(), rtl::TrimRight(paginas.Linha("X3 ")).size());
    EXPECT_NE(paginas.Linha("Total Recebido R$: ").find("194,30"), std::string::npos);
    EXPECT_NE(paginas.Linha("Usuário: CAIXA").find("Data/Hora: "), std::string::npos);
    paginas.Amostra("quitacao-receber.txt");
    const std::string pdf = paginas.Pasta + "/quitacao-receber.pdf";
    report::SavePdf(dm->Listagem().Relatorio("Quitação"), pdf);
    const std::string txt = paginas.Pasta + "/quitacao-receber-pdf.txt";
    ASSERT_EQ(std::system(("pdftotext -layout '" + pdf + "' '" + txt + "'").c_str()), 0);
    std::ifstream in(txt);
    const std::string texto((std::istreambuf_iterator<char>(in)), {});
    EXPECT_NE(texto.find("QUITAÇÃO DE CONTAS A RECEBER"), std::string::npos);
    EXPECT_NE(texto.find("194,30"), std::string::npos);

    // The rest of X1 on the same day: receipt 2; settled now.
    dm->NovaQuitacao();
    dm->ValidarDataQuitacao(kHoje);
    dm->AdicionarTitulo("X1");
    dm->Executar(1, 99999, 7, "", false, false);
    EXPECT_EQ(Texto("select list(NUMREC, ',') from RECEBIMENTOS where NUMDOC = 'X1'"), "1,2");
    EXPECT_EQ(Texto("select SITUACAO from RECEBER where NUMDOC = 'X1'"), "1");
}

// After each settlement the client's balance is what its open titles still
// owe (read by a query of the test's own) and the statement's running sum
// agrees: a discount, a late title's fine and interest, and a title received
// twice in part move it by the principal they settle, whatever else the
// receipt carried.
TEST_F(Quitacao, TheBalanceFollowsTheOpenTitlesThroughEverySettlement) {
    constexpr int kCliente = 990410;
    const std::string c = std::to_string(kCliente);
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + c +
                   ", 'F', 'CLIENTE DO SALDO') matching (CODIGO)"});
    Usuario.AlterarJurosDescRec = true;
    Titulo("DESC", 100, 5, 0, kCliente);
    Titulo("ATRASO", 100, -10, 5, kCliente);
    Titulo("PARTES", 100, -40, 0, kCliente);
    const auto ler = [&] { return teste::SaldoExtratoTitulos(*bd, kCliente); };
    EXPECT_EQ(ler(), "-300.00 -300.00 -300.00");
    struct TPasso {
        const char* Titulo;
        const char* Campo;   // the value typed in the list, or none
        double Valor;
        const char* Leitura;   // balance, statement, open titles
    };
    // ATRASO: 10 days late past 5 of grace: 2,00 of fine, 1,00 of interest.
    // PARTES: 40 days late: 2,00 and 4,00; then 50,00 and 30,00 received.
    for (const TPasso& p : {TPasso{"DESC", "DESCONTO", 10, "-200.00 -200.00 -200.00"},
                            TPasso{"ATRASO", nullptr, 0, "-100.00 -100.00 -100.00"},
                            TPasso{"PARTES", "VALOR_RECEBIDO", 50, "-56.00 -56.00 -56.00"},
                            TPasso{"PARTES", "VALOR_RECEBIDO", 30, "-26.00 -26.00 -26.00"}}) {
        dm->NovaQuitacao();
        dm->ValidarDataQuitacao(kHoje);
        dm->AdicionarTitulo(p.Titulo);
        if (p.Campo) {
            dm->cdsSelecao.Edit();
            S(p.Campo).SetAsCurrency(C(p.Valor));
            dm->cdsSelecao.Post();
        }
        dm->Executar(1, 99999, 7, "", false, false);
        EXPECT_EQ(ler(), p.Leitura) << p.Titulo << " " << Recebimentos();
    }
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || SITUACAO, ' ') from (select * from RECEBER where CLIENTE = " + c +
                    " order by NUMDOC)"),
              "ATRASO:1 DESC:1 PARTES:0");
}

// A title in collection, at the lawyer, at SPC or in a wallet is received
// like a pending one and each moves the balance; a settled or a lost title
// typed in is refused as it is typed, saying so, and the batch of the others
// is settled whole. The balance holds the lost title's debt: a loss written
// in the register forgives nothing.
TEST_F(Quitacao, EverySituationButSettledAndLostIsReceivedAndThoseTwoAreRefusedAsTyped) {
    constexpr int kCliente = 990411;
    const std::string c = std::to_string(kCliente);
    Executar(*bd, {"update or insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL) values (" + c +
                   ", 'F', 'CLIENTE DAS SITUACOES') matching (CODIGO)"});
    const struct {
        const char* numdoc;
        int situacao;
    } titulos[] = {{"PEND", 0}, {"COBR", 2}, {"ADVG", 3}, {"PERD", 4}, {"SPC", 5}, {"CART", 6}, {"QUIT", 0}};
    for (const auto& t : titulos) {
        Titulo(t.numdoc, 100, 5, 0, kCliente);
        if (t.situacao != 0)
            Executar(*bd, {rtl::Format("update RECEBER set SITUACAO = %d where NUMDOC = '%s'", {t.situacao, t.numdoc})});
    }
    const auto ler = [&] { return teste::SaldoExtratoTitulos(*bd, kCliente); };
    EXPECT_EQ(ler(), "-700.00 -700.00 -700.00");
    dm->NovaQuitacao();
    dm->ValidarDataQuitacao(kHoje);
    dm->AdicionarTitulo("QUIT");
    dm->Executar(1, 99999, 7, "", false, false);
    ASSERT_EQ(Texto("select SITUACAO from RECEBER where NUMDOC = 'QUIT'"), "1");
    EXPECT_EQ(ler(), "-600.00 -600.00 -600.00");

    dm->NovaQuitacao();
    dm->ValidarDataQuitacao(kHoje);
    for (const char* n : {"PEND", "COBR", "ADVG", "SPC", "CART"}) dm->AdicionarTitulo(n);
    for (const auto& [numdoc, texto] :
         {std::pair{"QUIT", "O documento 'QUIT' já está quitado: não há o que receber."},
          std::pair{"PERD", "O documento 'PERD' está na situação \"Perdida\": volte-o a outra situação em Contas a "
                            "receber para recebê-lo."},
          std::pair{"NENHUM", "Documento 'NENHUM' não encontrado"}}) {
        try {
            dm->AdicionarTitulo(numdoc);
            ADD_FAILURE() << numdoc << " taken";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), texto);
        }
    }
    EXPECT_EQ(dm->cdsSelecao.RecordCount(), 5) << Linhas();
    dm->Executar(1, 99999, 7, "", false, false);
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || SITUACAO, ' ') from (select * from RECEBER where CLIENTE = " + c +
                    " order by NUMDOC)"),
              "ADVG:1 CART:1 COBR:1 PEND:1 PERD:4 QUIT:1 SPC:1");
    EXPECT_EQ(ler(), "-100.00 -100.00 -100.00");
}

// A wallet leaves the receipt pending, credited on the next working day;
// refusals write nothing; a failing insert rolls the whole settlement back
// and keeps the list for a new try.
TEST_F(Quitacao, WalletsAndRefusals) {
    Titulo("W1", 100, 2);
    Titulo("W2", 100, 2);
    Executar(*bd, {"update FORMA_PAGAMENTO set DIAS_CREDITO = 2, DATA_CREDITO_PROXIMO_DIA_UTIL = 1 where CODIGO = 9"});
    Filtrar();
    dm->ValidarDataQuitacao(EncodeDate(2026, 3, 12));   // Thursday: +2 is Saturday, credited on Monday
    dm->Executar(9, 8, 7, " 1 ", false, false);
    EXPECT_EQ(Recebimentos(), "W1#1:100.0000:0:-:4 W2#1:100.0000:0:-:4");
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where TIPOLANCTO = 'RC'"), "0");
    // Confirmed later: the movement follows.
    Executar(*bd, {"update RECEBIMENTOS set CONFIRMADO = 1, DATA_CONFIRMACAO = '2026-03-16' where NUMDOC = 'W1'"});
    EXPECT_EQ(Texto("select DATA || ':' || CONTA_CREDITO || ':' || VALOR from MOVCONTAS where TIPOLANCTO = 'RC'"),
              "2026-03-16:8:100.0000");
    Executar(*bd, {"delete from RECEBIMENTOS", "update FORMA_PAGAMENTO set DIAS_CREDITO = 0, "
                                                "DATA_CREDITO_PROXIMO_DIA_UTIL = 0 where CODIGO = 9"});
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where TIPOLANCTO = 'RC'"), "0");

    auto recusa = [&](const std::function<void()>& f, const std::string& mensagem) {
        const std::string antes = Recebimentos();
        try {
            f();
            ADD_FAILURE() << mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message().substr(0, mensagem.size()), mensagem);
        }
        EXPECT_EQ(Recebimentos(), antes);
    };
    recusa([&] { dm->Executar(777, 99999, 7, "", false, false); }, "Código '777' não encontrada");
    // A failing second insert: nothing stays, the list is kept.
    Executar(*bd, {"create or alter trigger TESTE_FALHA_RECEBIMENTO for RECEBIMENTOS before insert as begin "
                   "if (new.NUMDOC = 'W2') then exception E_MOVIMENTO_FECHADO; end"});
    recusa([&] { dm->Executar(1, 99999, 7, "", false, false); }, "Erro na baixa do documento Nº 'W2'.");
    Executar(*bd, {"drop trigger TESTE_FALHA_RECEBIMENTO"});
    EXPECT_EQ(dm->cdsSelecao.RecordCount(), 2);
    EXPECT_TRUE(dm->Lancados().empty());
    // The other station's lock on a title makes this one fail cleanly.
    {
        db::TIBDatabase outra;
        outra.DatabaseName = bd->DatabaseName;
        db::test::SetTestParams(outra);
        outra.Open();
        auto tr = NovaTransacao(&outra);
        db::TIBSQL q(&outra, tr.get());
        q.SQL().SetText("update RECEBER set HISTORICO = 'OUTRA' where NUMDOC = 'W2'");
        tr->StartTransaction();
        q.ExecQuery();
        recusa([&] { dm->Executar(1, 99999, 7, "", false, false); }, "Erro na baixa do documento Nº 'W2'.");
        tr->Rollback();
        outra.Close();
    }
    // Then it goes through.
    dm->Executar(1, 99999, 7, "", false, false);
    EXPECT_EQ(Recebimentos(), "W1#1:100.0000:1:2026-03-12:0 W2#1:100.0000:1:2026-03-12:0");
    ASSERT_EQ(dm->Lancados().size(), 2u);
    // The same list again: those titles were received meanwhile.
    recusa([&] { dm->Executar(1, 99999, 7, "", false, false); }, "Erro na baixa do documento Nº 'W1'.");
    dm->LimparSelecao();
    recusa([&] { dm->Executar(1, 99999, 7, "", false, false); }, "Seleção vazia");
}

// Receipts in a wallet wait for their confirmation: gathered by filters or
// typed, confirmed on one date; one that another station confirmed keeps
// its own date and is named.
TEST_F(Quitacao, ConfirmingWalletReceipts) {
    Titulo("P1", 100, -3);
    Titulo("P2", 100, 5);
    Titulo("P3", 100, 5);
    Usuario.Master = 1;
    Filtrar();
    dm->Executar(9, 8, 7, "1", false, false);
    ASSERT_EQ(Texto("select count(*) from RECEBIMENTOS where CONFIRMADO = 0"), "3");

    TDMConfirmacaoRecebimentos c(bd);
    db::TDataSet& l = c.cdsConfirmacao;
    c.AdicionarRecebimentos(501, 0, "1", 8, "", kHoje - 3, kHoje);
    ASSERT_EQ(l.RecordCount(), 1);
    EXPECT_EQ(l.FieldByName("NUMDOC")->AsString(), "P1");
    EXPECT_EQ(l.FieldByName("PRAZO")->AsInteger(), -3);
    EXPECT_EQ(l.FieldByName("NOME_CLIENTE")->AsString(), "CLIENTE UM");
    EXPECT_EQ(l.FieldByName("DESCRICAO_CONTA")->AsString(), "9876-5");
    // Typed: once is enough; an unknown receipt is refused.
    auto digitar = [&](const std::string& doc, int rec) {
        l.Append();
        try {
            l.FieldByName("NUMDOC")->SetAsString(doc);
            l.FieldByName("NUMREC")->SetAsInteger(rec);
            l.Post();
        } catch (const rtl::Exception& e) {
            l.Cancel();
            return e.Message();
        }
        return std::string();
    };
    EXPECT_EQ(digitar("P2", 1), "");
    EXPECT_EQ(l.FieldByName("PRAZO")->AsInteger(), 5);
    EXPECT_EQ(digitar("P2", 1), "Documento '1' já lançado");
    EXPECT_EQ(digitar("P2", 2), "Nº Documento/Parcela 'P2/2' não encontrado");
    EXPECT_EQ(digitar("P3", 1), "");
    c.AdicionarRecebimentos(0, 0, "", 0, "", kHoje - 30, kHoje + 30);
    EXPECT_EQ(l.RecordCount(), 3);
    // Another station confirms P3 first.
    Executar(*bd, {"update RECEBIMENTOS set CONFIRMADO = 1, DATA_CONFIRMACAO = '2026-03-11' where NUMDOC = 'P3'"});
    EXPECT_EQ(c.ConfirmarRecebimentos(kHoje + 2), std::vector<std::string>{"P3/1"});
    EXPECT_TRUE(l.IsEmpty());
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || DATA_CONFIRMACAO, ' ') from (select * from RECEBIMENTOS order by NUMDOC)"),
              "P1:2026-03-12 P2:2026-03-12 P3:2026-03-11");
    EXPECT_EQ(Texto("select count(*) from MOVCONTAS where TIPOLANCTO = 'RC' and CONTA_CREDITO = 8"), "3");

    // The window from the main menu: a receipt pending, then confirmed.
    Titulo("P4", 100, -3);
    dm->NovaQuitacao();
    dm->ValidarDataQuitacao(kHoje);
    dm->AdicionarTitulo("P4");
    dm->Executar(9, 8, 7, "1", false, false);
    RegistrarBancoPrincipal([this] { return bd; });
    auto* menu = teste::NovoMenuPrincipal(RegistrarConfirmacaoRecebimentos);
    menu->Item("Confirmao1")->Click();
    auto* f = ui::Screen().FindForm<TFormConfirmacaoRecebimentos>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Confirmação de recebimentos");
    // An order's number typed or pasted that is none is refused naming the
    // box, nothing listed.
    for (const auto& [texto, colado] : {std::pair{"4.5", false}, std::pair{"P4", true}}) {
        ui::teste::Digitar(f->edPedido, texto, colado);
        try {
            f->btnAdicionar->Click();
            ADD_FAILURE() << texto << " taken";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.what(), std::string("'") + texto + "' não é um valor válido para o campo 'Pedido'");
        }
        EXPECT_EQ(f->Modulo().cdsConfirmacao.RecordCount(), 0) << texto;
    }
    f->edPedido->SetText("");
    f->edDocumento->SetText("P4");
    f->btnAdicionar->Click();
    ASSERT_EQ(f->Modulo().cdsConfirmacao.RecordCount(), 1);
    EXPECT_EQ(f->Modulo().cdsConfirmacao.FieldByName("PRAZO")->AsInteger(), -3);
    f->edData->SetData(kHoje + 1);
    f->btnConfirmar->Click();
    EXPECT_EQ(Texto("select CONFIRMADO || ':' || DATA_CONFIRMACAO from RECEBIMENTOS where NUMDOC = 'P4'"), "1:2026-03-11");
    f->Close();
    LimparRegistrosMenu();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

// PIX against the fake PSP: the whole amount charged once, polled until
// paid, written on every receipt; a failing insert after the payment keeps
// the paid charge for the retry, which charges nothing again.
TEST_F(Quitacao, PixChargeKeptThroughAFailedPosting) {
    testepix::TPSPFalso fake;
    ContaComPSP(fake);
    int janelas = 0;
    RegistrarJanelaCobrancaPIX([&](const TCobrancaPIXJanela& c) {
        ++janelas;
        EXPECT_EQ(c.Valor, C(150));
        EXPECT_FALSE(c.QRCode.empty());
        for (int i = 0; i < 2; ++i) EXPECT_TRUE(c.Cob->ConsultarCobrancaImediata(c.TxId, 0));
        return false;
    });
    auto criacoes = [&] {
        int n = 0;
        for (const auto& c : fake.Corpos()) n += c.Esquema == "CobSolicitada";
        return n;
    };
    fake.RoteiroStatus = {"ATIVA", "CONCLUIDA"};
    Titulo("Q1", 100, 1);
    Titulo("Q2", 50, 1);
    Filtrar();
    Executar(*bd, {"create or alter trigger TESTE_FALHA_RECEBIMENTO for RECEBIMENTOS before insert as begin "
                   "if (new.NUMDOC = 'Q2') then exception E_MOVIMENTO_FECHADO; end"});
    try {
        dm->Executar(12, 8, 7, "", false, false);
        ADD_FAILURE() << "posted";
    } catch (const rtl::Exception& e) {
        EXPECT_NE(e.Message().find("Erro na baixa do documento Nº 'Q2'."), std::string::npos);
    }
    Executar(*bd, {"drop trigger TESTE_FALHA_RECEBIMENTO"});
    EXPECT_EQ(Recebimentos(), "");
    EXPECT_EQ(dm->FluxoPIX().Situacao, 2);
    dm->Executar(12, 8, 7, "", false, false);
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(criacoes(), 1);
    EXPECT_EQ(Texto("select list(distinct PIX_SITUACAO || ':' || PIX_TXID || ':' || char_length(PIX_E2E)) from RECEBIMENTOS"),
              "2:" + fake.UltimoTxId() + ":32");
    EXPECT_EQ(Texto("select count(*) from RECEBIMENTOS"), "2");

    // A refused creation answered "No": posted without a charge and without
    // the question of an unconfirmed payment.
    dm->NovaQuitacao();
    dm->ValidarDataQuitacao(kHoje);
    Titulo("Q3", 10, 1);
    dm->AdicionarTitulo("Q3");
    net::teste::TRespostaTeste recusa;
    recusa.Status = 400;
    recusa.ContentType = "application/problem+json";
    recusa.Corpo = R"({"type":"https://pix.bcb.gov.br/api/v2/error/CobOperacaoInvalida","title":"Cobrança inválida.","status":400,"detail":"A requisição que busca alterar ou criar uma cobrança não respeita o schema."})";
    fake.Proxima(recusa);
    dialogs->ExpectMessage("Tentar novamente?", ui::mrNo, ui::mtError);
    dm->Executar(12, 8, 7, "", false, false);
    EXPECT_EQ(Texto("select PIX_SITUACAO || ':' || coalesce(PIX_TXID, '') from RECEBIMENTOS where NUMDOC = 'Q3'"), "0:");
    EXPECT_EQ(janelas, 1);

    RegistrarJanelaCobrancaPIX(nullptr);
    LiberarDMIntegracaoPIX();
    TConfiguracaoPIX().Gravar(8, bd);
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'parametros.pix.'"});
    // Without a provider on the account: no charge.
    dm->NovaQuitacao();
    dm->ValidarDataQuitacao(kHoje);
    Titulo("Q4", 10, 1);
    dm->AdicionarTitulo("Q4");
    dm->Executar(12, 8, 7, "", false, false);
    EXPECT_EQ(Texto("select PIX_SITUACAO from RECEBIMENTOS where NUMDOC = 'Q4'"), "0");
}

// A settlement whose charge was left open and then paid twice: trying
// again records the payment of what was charged with no new charge, and the
// second payment is given back through the PSP's refund of it.
TEST_F(Quitacao, PixChargePaidTwiceIsPostedOnceAndTheExcessGivenBack) {
    testepix::TPSPFalso fake;
    ContaComPSP(fake);
    int janelas = 0;
    RegistrarJanelaCobrancaPIX([&](const TCobrancaPIXJanela& c) {
        ++janelas;
        EXPECT_TRUE(c.Cob->ConsultarCobrancaImediata(c.TxId, 0));
        return false;
    });
    fake.RoteiroStatus = {"ATIVA"};
    Titulo("Q5", 40, 1);
    Filtrar();
    dialogs->ExpectMessage("Pagamento PIX não confirmado. Continuar mesmo assim?", ui::mrNo);
    try {
        dm->Executar(12, 8, 7, "", false, false);
        ADD_FAILURE() << "posted unpaid";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Operação cancelada pelo usuário");
    }
    ASSERT_EQ(dm->FluxoPIX().Situacao, 1);
    fake.RoteiroStatus = {"CONCLUIDA"};
    fake.PagaDuasVezes = true;
    dm->Executar(12, 8, 7, "", false, false);
    EXPECT_EQ(janelas, 1);
    int criacoes = 0, devolucoes = 0;
    for (const auto& c : fake.Corpos()) criacoes += c.Esquema == "CobSolicitada";
    EXPECT_EQ(criacoes, 1) << "charged again";
    const std::string e2e = Texto("select PIX_E2E from RECEBIMENTOS where NUMDOC = 'Q5'");
    EXPECT_EQ(Texto("select PIX_SITUACAO || ':' || PIX_TXID from RECEBIMENTOS where NUMDOC = 'Q5'"),
              "2:" + fake.UltimoTxId());
    for (const auto& r : fake.Recebidas())
        if (r.Metodo == "PUT" && r.Caminho.find("/devolucao/") != std::string::npos) {
            ++devolucoes;
            EXPECT_EQ(r.Caminho.find("/api/v2/pix/" + rtl::Trim(e2e) + "/"), std::string::npos)
                << "the settlement's own payment refunded";
            EXPECT_NE(r.Corpo.find("\"valor\":\"40.00\""), std::string::npos) << r.Corpo;
        }
    EXPECT_EQ(devolucoes, 1);
    RegistrarJanelaCobrancaPIX(nullptr);
    LiberarDMIntegracaoPIX();
    TConfiguracaoPIX().Gravar(8, bd);
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'parametros.pix.'"});
}

// Scheduling: two titles of debtor 501 and one of 509 at a day and hour,
// the observation under both debtors' keys, "modagenda" heard by another
// station whose indicator turns on; a title that fails is named and leaves
// the others scheduled; an empty date unschedules.
TEST_F(Quitacao, SchedulingCollections) {
    const rtl::TDateTime hoje = rtl::Date();
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                   "values ('A1', 501, current_date - 40, current_date - 5, 10, 0, 5)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                   "values ('A2', 501, current_date - 40, current_date - 4, 10, 0, 5)",
                   "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                   "values ('B1', 509, current_date - 40, current_date - 3, 10, 0, 5)"});
    EXPECT_FALSE(ExisteAgendaCobrancaHoje(bd));
    dm->ValidarDataQuitacao(hoje + 14.5 / 24);
    for (const char* t : {"A1", "A2", "B1"}) dm->AdicionarTitulo(t);

    db::TIBDatabase outra;
    outra.DatabaseName = bd->DatabaseName;
    db::test::SetTestParams(outra);
    outra.Open();
    std::atomic<bool> ouviu{false}, indicador{false};
    {
        db::TIBEvents eventos(&outra);
        eventos.Events().Add(EventoModAgenda);
        eventos.OnEventAlert = [&](db::TIBEvents&, const std::string&, int) {
            indicador = ExisteAgendaCobrancaHoje(&outra);
            ouviu = true;
        };
        eventos.RegisterEvents();
        EXPECT_TRUE(dm->Agendar("LIGAR DEPOIS DAS 14H").empty());
        for (int i = 0; i < 500 && !ouviu; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        eventos.UnRegisterEvents();
    }
    outra.Close();
    EXPECT_TRUE(ouviu);
    EXPECT_TRUE(indicador);
    EXPECT_EQ(Texto("select list(NUMDOC || '@' || extract(hour from AGENDA_COBRANCA), ' ') from "
                    "(select * from RECEBER order by NUMDOC)"),
              "A1@14 A2@14 B1@14");
    const std::string dia = rtl::FormatDateTime("yyyymmdd", hoje);
    std::string obs;
    for (int devedor : {501, 509}) {
        LerConfiguracao("receber.agenda_cobranca." + std::to_string(devedor) + "." + dia + ".observacoes", "", false,
                        obs, bd);
        EXPECT_EQ(obs, "LIGAR DEPOIS DAS 14H") << devedor;
    }
    // A2 refused by the database: named, the others scheduled again.
    Executar(*bd, {"create or alter trigger TESTE_FALHA_AGENDA for RECEBER before update as begin "
                   "if (new.NUMDOC = 'A2' and new.AGENDA_COBRANCA is distinct from old.AGENDA_COBRANCA) then "
                   "exception E_MOVIMENTO_FECHADO; end"});
    dm->ValidarDataQuitacao(hoje + 1 + 9.0 / 24);
    dialogs->ExpectMessage("Não foi possível agendar os títulos: A2. Os demais foram agendados.", ui::mrOk,
                           ui::mtWarning);
    EXPECT_EQ(dm->Agendar(""), std::vector<std::string>{"A2"});
    Executar(*bd, {"drop trigger TESTE_FALHA_AGENDA"});
    EXPECT_EQ(Texto("select list(NUMDOC || '@' || extract(day from AGENDA_COBRANCA), ' ') from "
                    "(select * from RECEBER order by NUMDOC)"),
              rtl::Format("A1@%d A2@%d B1@%d", {rtl::DayOf(hoje + 1), rtl::DayOf(hoje), rtl::DayOf(hoje + 1)}));
    // An empty date unschedules; an empty observation removed the keys of that day.
    dm->ValidarDataQuitacao(0);
    EXPECT_TRUE(dm->Agendar("").empty());
    EXPECT_EQ(Texto("select count(*) from RECEBER where AGENDA_COBRANCA is not null"), "0");
    EXPECT_EQ(Texto("select count(*) from CONFIGURACAO where NOME starting with 'receber.agenda_cobranca.' and NOME "
                    "containing '" + rtl::FormatDateTime("yyyymmdd", hoje + 1) + "'"),
              "0");
    Executar(*bd, {"delete from CONFIGURACAO where NOME starting with 'receber.agenda_cobranca.'"});
}

// A settlement's date typed key by key or pasted into the window is the day
// it names, and so are its receipt and its cash movement as stored ("1/10/2027"
// became 11/02/0027, "01/2/2027" was refused); a date that is none is refused
// naming the field, on leaving the box and at the settlement, and nothing is
// stored.
TEST_F(Quitacao, ASettlementDateTypedOrPastedIsTheDayItNames) {
    TMenuPrincipal* menu = nullptr;
    auto* f = JanelaDoMenu(menu);
    ASSERT_NE(f, nullptr);
    f->chkImprimirListagem->SetChecked(false);
    f->chkImprimirRecibos->SetChecked(false);
    int n = 0;
    auto adicionar = [&](const std::string& doc) {
        Titulo(doc, 100, 1200);   // due after every date typed: no charge
        f->FrameDevedor->SetCodigo(501);
        f->BtAdicionar->Click();
        ASSERT_GE(f->Modulo().cdsSelecao.RecordCount(), 1) << doc;
    };
    for (const bool colado : {false, true})
        for (const rtl::teste::TDataExemplar& c : rtl::teste::DatasExemplares()) {
            const std::string doc = "TD" + std::to_string(++n);
            SCOPED_TRACE(std::string(c.Texto) + (colado ? " colado" : " digitado"));
            ui::teste::Digitar(f->edDataQuitacao, c.Texto, colado);
            f->edDataQuitacaoChange();
            adicionar(doc);
            f->BtQuitar->Click();
            const std::string dia = rtl::FormatDateTime("dd/mm/yyyy", EncodeDate(c.Ano, c.Mes, c.Dia));
            EXPECT_EQ(Texto("select DATAREC from RECEBIMENTOS where NUMDOC = '" + doc + "'"), dia);
            EXPECT_EQ(Texto("select DATA from MOVCONTAS where RECNUMDOC = '" + doc + "'"), dia);
        }
    for (const char* recusada : rtl::teste::DatasRecusadas) {
        SCOPED_TRACE(recusada);
        const std::string doc = "TD" + std::to_string(++n);
        ui::teste::Digitar(f->edDataQuitacao, recusada, false);
        // Told on leaving the box.
        dialogs->ExpectMessage("Data de quitação inválida", ui::mrOk, ui::mtError);
        f->FrameDevedor->SetFocus();
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        adicionar(doc);
        dialogs->ExpectMessage("Data de quitação inválida", ui::mrOk, ui::mtError);
        f->BtQuitar->Click();
        EXPECT_EQ(Texto("select count(*) from RECEBIMENTOS where NUMDOC = '" + doc + "'"), "0");
        EXPECT_EQ(Texto("select count(*) from MOVCONTAS where RECNUMDOC = '" + doc + "'"), "0");
        f->Modulo().RemoverTodos();
    }
    f->Close();
    LimparRegistrosMenu();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

// The window from the main menu: three overdue titles of the debtor added,
// a total discount typed by a user without the right and authorised by a
// supervisor, settled in cash; a term method and a missing date refused.
TEST_F(Quitacao, TheSettlementWindow) {
    Titulo("J1", 100, -10);
    Titulo("J2", 100, -20);
    Titulo("J3", 100, -30);
    TMenuPrincipal* menu = nullptr;
    auto* f = JanelaDoMenu(menu);
    ASSERT_NE(f, nullptr);
    Usuario.Master = 0;
    EXPECT_EQ(f->Caption(), "Quitação de contas a receber");
    EXPECT_EQ(f->FrameFP->GetCodigo(), 1);
    EXPECT_EQ(f->FrameConta->CodigoConta, 99999);
    EXPECT_FALSE(f->cbCarteira->Enabled());
    f->edDataQuitacao->SetData(kHoje);
    f->edDataQuitacaoChange();
    f->FrameDevedor->SetCodigo(501);
    // A lot's or a sale's number typed or pasted that is none is refused
    // naming its box, nothing added, where it was taken as any.
    struct Caso {
        ui::TEdit* caixa;
        const char *texto, *campo;
        bool colado;
    };
    for (const Caso& c : {Caso{f->edLote, "1.5", "Lote", false}, Caso{f->edVenda, "12a", "Venda", true},
                          Caso{f->edVenda, "99999999999", "Venda", false}}) {
        ui::teste::Digitar(c.caixa, c.texto, c.colado);
        try {
            f->BtAdicionar->Click();
            ADD_FAILURE() << c.texto << " taken";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.what(), std::string("'") + c.texto + "' não é um valor válido para o campo '" + c.campo + "'");
        }
        EXPECT_TRUE(f->Modulo().cdsSelecao.IsEmpty()) << c.texto;
        c.caixa->SetText("");
    }
    f->BtAdicionar->Click();
    EXPECT_EQ(f->Modulo().cdsSelecao.RecordCount(), 3);
    EXPECT_EQ(f->FrameDevedor->GetCodigo(), 0) << "filters cleared after adding";
    // Enter in the grid: from the number to the fine (the next writable
    // column); from the custody fee, the last one, to the next title.
    f->GrdQuitacao->SetFocus();
    EXPECT_EQ(f->GrdQuitacao->SelectedIndex(), 0);
    db::TDataSet& sel = f->Modulo().cdsSelecao;
    sel.First();
    ui::SendKeyPress(f->GrdQuitacao, U'\r');
    EXPECT_EQ(f->GrdQuitacao->SelectedField()->FieldName(), "VALOR_MULTA");
    f->GrdQuitacao->SetSelectedField(sel.FieldByName("TAXA_CUSTODIA"));
    ui::SendKeyPress(f->GrdQuitacao, U'\r');
    EXPECT_EQ(f->GrdQuitacao->SelectedIndex(), 0);
    EXPECT_EQ(sel.RecNo(), 2);
    EXPECT_EQ(sel.RecordCount(), 3);
    // 10, 20 and 30 days late: 2,00 of fine each, 1,00 / 2,00 / 3,00 of interest.
    EXPECT_EQ(f->edValorRecebido->Text(), "R$ 312,00");
    EXPECT_EQ(f->edTotalJuros->Text(), "R$ 6,00");
    Autorizar(kSupervisor, "Alteração de desconto total na quitação, de R$ 0,00 para R$ 12,00");
    f->edTotalDesc->SetText("12,00");
    f->edTotalExit(f->edTotalDesc);
    EXPECT_EQ(f->edValorRecebido->Text(), "R$ 300,00");
    // A term method is refused before anything is written.
    f->FrameFP->SetCodigo(5);
    try {
        f->BtQuitar->Click();
        ADD_FAILURE() << "term method accepted";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Forma de pagamento inválida.\r\rSelecione uma forma de pagamento à vista");
    }
    EXPECT_EQ(Recebimentos(), "");
    f->FrameFP->SetCodigo(1);
    f->chkImprimirListagem->SetChecked(false);
    f->chkImprimirRecibos->SetChecked(false);
    f->BtQuitar->Click();
    EXPECT_EQ(Recebimentos(), "J1#1:99.0000:1:2026-03-10:0 J2#1:100.0000:1:2026-03-10:0 J3#1:101.0000:1:2026-03-10:0");
    EXPECT_EQ(Texto("select list(distinct SITUACAO) from RECEBER"), "1");
    EXPECT_EQ(Texto("select count(*) || ':' || min(SUPERVISOR) from LOG_TABELAS where TABELA = 'RECEBER'"),
              "3:" + std::to_string(kCodigoSupervisor));
    EXPECT_TRUE(f->Modulo().cdsSelecao.IsEmpty()) << "a new settlement starts";
    // Typed rates refused by the supervisor: the frame shows the titles' rates again.
    dialogs->ExpectModal("FormAcesso", [](ui::TCustomForm& form) { dynamic_cast<TFormAcesso&>(form).BtCancelar->Click(); });
    dialogs->ExpectMessage("Autorizador sem permissões suficientes", ui::mrOk, ui::mtInformation);
    f->FrameJurosCarencia->rgJurosCarencia->SetItemIndex(1);
    EXPECT_EQ(f->FrameJurosCarencia->rgJurosCarencia->ItemIndex(), 0);
    f->edDataQuitacao->SetData(0);
    dialogs->ExpectMessage("Data da quitação não pode ser nula", ui::mrOk, ui::mtError);
    f->BtQuitar->Click();
    f->Close();
    LimparRegistrosMenu();
    ui::Free(&menu->Form());
    RegistrarBancoPrincipal({});
}

// Two stations on the test server with one title in their lists: the
// first posts it; the second, whose list was valued before, is refused with
// the title named and writes nothing; while another station holds the
// title, a posting is refused the same way.
class QuitacaoDuasEstacoes : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        if (!teste::BaseNoServidor("quitacao.fdb", {&bdA, &bdB}))
            GTEST_FAIL() << "no Firebird server for the tests: start it with scripts/test-services.sh";
        teste::CadastrosFinanceiro(bdA);
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Master = 1;
    }
    void TearDown() override {
        if (bdB.Connected()) bdB.Close();
        if (bdA.Connected()) bdA.DropDatabase();
        Usuario = usuarioAntes;
        ui::UiTest::TearDown();
    }
    void Titulo() {
        Executar(bdA, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                       "values ('00000001', 501, current_date - 5, current_date + 10, 100, 0, 5)"});
    }
    // A station's settlement of the titles, in the order of its list.
    static std::unique_ptr<TDMQuitacaoReceber> Estacao(db::TIBDatabase& bd,
                                                       std::initializer_list<const char*> titulos = {"00000001"}) {
        auto dm = std::make_unique<TDMQuitacaoReceber>(nullptr, &bd);
        dm->NovaQuitacao();
        dm->ValidarDataQuitacao(rtl::Date());
        for (const char* t : titulos) dm->AdicionarTitulo(t);
        return dm;
    }
    static std::string RecusaInteira(TDMQuitacaoReceber& dm) {
        try {
            dm.Executar(1, 99999, 7, "", false, false);
        } catch (const rtl::Exception& e) {
            return e.Message();
        }
        return "posted";
    }
    static std::string Recusa(TDMQuitacaoReceber& dm) {
        try {
            dm.Executar(1, 99999, 7, "", false, false);
        } catch (const rtl::Exception& e) {
            return e.Message().substr(0, e.Message().find('.') + 1);
        }
        return "posted";
    }
    // Another station's connection to the same database.
    void TerceiraEstacao(db::TIBDatabase& outra) { teste::OutraEstacaoNoServidor(outra, bdA); }
    TUsuario usuarioAntes;
    db::TIBDatabase bdA, bdB;
};

TEST_F(QuitacaoDuasEstacoes, OnePostsTheOtherIsRefused) {
    Titulo();
    auto a = Estacao(bdA);
    auto b = Estacao(bdB);
    // Held by a third station, which edits it or settles it: refused, told
    // which of the two, nothing written.
    for (const bool quitando : {false, true}) {
        db::TIBDatabase outra;
        TerceiraEstacao(outra);
        auto tr = NovaTransacao(&outra);
        db::TIBSQL q(&outra, tr.get());
        tr->StartTransaction();   // transaction by hand: the other station's write, still going on
        if (quitando) {
            MarcarQuitacao(*tr, &outra);
            q.SQL().SetText("select NUMDOC from RECEBER where NUMDOC = '00000001' with lock");
        } else {
            q.SQL().SetText("update RECEBER set HISTORICO = 'OUTRA' where NUMDOC = '00000001'");
        }
        q.ExecQuery();
        q.Close();
        const std::string recusa = RecusaInteira(*a);
        EXPECT_EQ(recusa.substr(0, recusa.find('\r', 50)),
                  std::string("Erro na baixa do documento Nº '00000001'.\r\rO documento ") +
                      (quitando ? "está sendo quitado por outra estação. Tente novamente em instantes."
                                : "está em edição em outra estação. Tente novamente quando ela gravar ou desistir "
                                  "da edição."));
        if (!quitando) {
            EXPECT_NE(recusa.find("\rBloqueado pelo"), std::string::npos) << recusa;
        } else {
            EXPECT_NE(recusa.find("\rQuitando: usuário 00007:" + Usuario.Nome + " no terminal "), std::string::npos)
                << "names who holds the title: " << recusa;
        }
        tr->Rollback();
        outra.Close();
    }
    EXPECT_EQ(teste::Valor(bdA, "select count(*) from RECEBIMENTOS"), "0");
    a->Executar(1, 99999, 7, "", false, false);
    EXPECT_EQ(Recusa(*b), "Erro na baixa do documento Nº '00000001'.");
    EXPECT_EQ(b->cdsSelecao.RecordCount(), 1) << "the list is kept";
    EXPECT_EQ(teste::Valor(bdB, "select count(*) || ':' || sum(VALORREC) from RECEBIMENTOS"), "1:100.0000");
    EXPECT_EQ(teste::Valor(bdB, "select SITUACAO || ':' || VALORREC from RECEBER"), "1:100.0000");
}

// Two stations settling one title at the same moment: the other one's
// receipt is being written when this one's starts; this one waits for it,
// finds the title settled and says so in plain words. One receipt.
TEST_F(QuitacaoDuasEstacoes, AtTheSameMomentOneReceiptAndAPlainMessage) {
    Titulo();
    auto b = Estacao(bdB);
    db::TIBDatabase outra;
    TerceiraEstacao(outra);
    auto tr = NovaTransacao(&outra);
    db::TIBSQL q(&outra, tr.get());
    q.SQL().SetText("insert into RECEBIMENTOS (NUMDOC, NUMREC, VALORREC, DATAREC, CONTA, FORMA_PAGAMENTO, "
                    "RESPONSAVEL, CONFIRMADO, DATA_CONFIRMACAO) values ('00000001', 1, 100, current_date, 99999, 1, "
                    "8, 1, current_date)");
    tr->StartTransaction();   // transaction by hand: the other station's settlement, still being written
    q.ExecQuery();
    std::thread outraEstacao([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        tr->Commit();
    });
    std::string mensagem;
    try {
        b->Executar(1, 99999, 7, "", false, false);
    } catch (const rtl::Exception& e) {
        mensagem = e.Message();
    }
    outraEstacao.join();
    outra.Close();
    EXPECT_EQ(mensagem, "Erro na baixa do documento Nº '00000001'.\r\rO documento '00000001' foi quitado por outra "
                        "estação enquanto esta quitação era feita. Nada foi gravado.");
    EXPECT_EQ(teste::Valor(bdB, "select count(*) || ':' || min(RESPONSAVEL) from RECEBIMENTOS"), "1:8");
    EXPECT_EQ(teste::Valor(bdB, "select SITUACAO || ':' || VALORREC from RECEBER"), "1:100.0000");
}

// Two stations settling the same two titles at once, each in the order of
// its own list: one settles both, the other waits for it and is told in
// plain words that they were settled meanwhile, writing nothing. A receipt
// each, all of one station.
TEST_F(QuitacaoDuasEstacoes, TwoStationsSettlingTheSameTitlesInOppositeOrders) {
    Titulo();
    Executar(bdA, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                   "values ('00000002', 501, current_date - 5, current_date + 10, 100, 0, 5)",
                   // Each receipt takes a moment to write, as on a busy
                   // network: the two settlements overlap.
                   "create or alter trigger TESTE_RECEBIMENTO_LENTO for RECEBIMENTOS after insert as "
                   "declare variable i integer = 0; begin while (i < 400000) do i = i + 1; end"});
    auto a = Estacao(bdA, {"00000001", "00000002"});
    auto b = Estacao(bdB, {"00000002", "00000001"});
    std::latch largada(2);
    auto quitar = [&largada](TDMQuitacaoReceber& dm, int responsavel, std::string& erro) {
        largada.arrive_and_wait();
        try {
            dm.Executar(1, 99999, responsavel, "", false, false);
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
    };
    std::string erroA, erroB;
    std::thread estacaoA(quitar, std::ref(*a), 7, std::ref(erroA));
    std::thread estacaoB(quitar, std::ref(*b), 8, std::ref(erroB));
    estacaoA.join();
    estacaoB.join();
    Executar(bdA, {"drop trigger TESTE_RECEBIMENTO_LENTO"});
    EXPECT_NE(erroA.empty(), erroB.empty()) << "A: " << erroA << "\nB: " << erroB;
    const std::string& erro = erroA.empty() ? erroB : erroA;
    EXPECT_NE(erro.find("foi quitado por outra estação enquanto esta quitação era feita. Nada foi gravado."),
              std::string::npos)
        << erro;
    EXPECT_EQ(teste::Valor(bdA, "select count(*) || ':' || count(distinct RESPONSAVEL) || ':' || sum(VALORREC) "
                                "from RECEBIMENTOS"),
              "2:1:200.0000");
    EXPECT_EQ(teste::Valor(bdA, "select list(SITUACAO) from RECEBER"), "1,1");
}

// As the users meet it: the title typed in the receivables window of one
// station; the settlement window open at both stations, the title added to
// each list; the first settles it in cash, the second, pressing "Quitar"
// after it, is shown in plain words that it was settled meanwhile, and
// writes nothing. One receipt.
TEST_F(QuitacaoDuasEstacoes, TwoSettlementWindowsOneReceiptAndAPlainMessage) {
    auto* menu = teste::NovoMenuPrincipal([] {
        RegistrarTela<TFormReceber>("Lanamento2");
        RegistrarQuitacaoReceber();
    });
    // Each station's window on its own connection to the server.
    auto abrir = [&](db::TIBDatabase& bd, const char* item) -> ui::TCustomForm* {
        RegistrarBancoPrincipal([&bd] { return &bd; });
        std::set<ui::TCustomForm*> antes;
        for (int i = 0; i < ui::Screen().FormCount(); ++i) antes.insert(ui::Screen().Forms(i));
        menu->Item(item)->Click();
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (!antes.count(ui::Screen().Forms(i))) return ui::Screen().Forms(i);
        return nullptr;
    };
    auto* receber = dynamic_cast<TFormReceber*>(abrir(bdA, "Lanamento2"));
    ASSERT_NE(receber, nullptr);
    receber->BtNovo->Click();
    db::TDataSet& t = receber->GetDM()->TabelaPrincipal;
    t.FieldByName("NUMDOC")->SetAsString("00000001");
    t.FieldByName("CLIENTE")->SetAsInteger(501);
    t.FieldByName("VALOR")->SetAsCurrency(Currency(100));
    t.FieldByName("DATAVENCTO")->SetAsDateTime(rtl::Date() + 10);
    t.FieldByName("HISTORICO")->SetAsString("SERVICO PRESTADO");
    receber->BtGravar->Click();
    ASSERT_EQ(teste::Valor(bdA, "select count(*) from RECEBER where NUMDOC = '00000001' and SITUACAO = 0"), "1");
    receber->Close();
    ui::Application().ProcessMessages();

    // This station's window from its menu; the other station's program
    // (this process holds one main menu, whose item shows its open window)
    // makes the same window on its own connection.
    auto estacao = [&](db::TIBDatabase& bd, bool menuDestaEstacao) {
        TFormQtReceber* f = nullptr;
        if (menuDestaEstacao) {
            f = dynamic_cast<TFormQtReceber*>(abrir(bd, "Quitao2"));
        } else {
            RegistrarBancoPrincipal([&bd] { return &bd; });
            f = ui::New<TFormQtReceber>(nullptr);
            f->Show();
        }
        EXPECT_NE(f, nullptr);
        if (!f) return f;
        f->edDataQuitacao->SetData(rtl::Date());
        f->edDataQuitacaoChange();
        f->FrameDevedor->SetCodigo(501);
        f->BtAdicionar->Click();
        EXPECT_EQ(f->Modulo().cdsSelecao.RecordCount(), 1);
        EXPECT_EQ(f->FrameConta->CodigoConta, 99999);
        f->chkImprimirListagem->SetChecked(false);
        f->chkImprimirRecibos->SetChecked(false);
        return f;
    };
    TFormQtReceber* a = estacao(bdA, true);
    TFormQtReceber* b = estacao(bdB, false);
    ASSERT_TRUE(a && b);
    a->BtQuitar->Click();
    EXPECT_TRUE(a->Modulo().cdsSelecao.IsEmpty()) << "settled: a new settlement starts";
    // The second station's "Quitar", its refusal shown by the program's handler.
    dialogs->ExpectMessage("foi quitado por outra estação", ui::mrOk, ui::mtError);
    ui::Application().Post([b] { b->BtQuitar->Click(); });
    ui::Application().ProcessMessages();
    ASSERT_FALSE(dialogs->Shown().empty());
    EXPECT_EQ(dialogs->Shown().back().Text, "Erro na baixa do documento Nº '00000001'.\r\rO documento '00000001' foi "
                                            "quitado por outra estação enquanto esta quitação era feita. Nada foi "
                                            "gravado.");
    EXPECT_EQ(b->Modulo().cdsSelecao.RecordCount(), 1) << "the list is kept";
    EXPECT_EQ(teste::Valor(bdB, "select count(*) || ':' || sum(VALORREC) from RECEBIMENTOS"), "1:100.0000");
    EXPECT_EQ(teste::Valor(bdB, "select SITUACAO || ':' || VALORREC from RECEBER"), "1:100.0000");
    a->Close();
    b->Close();
    ui::Application().ProcessMessages();
    LimparRegistrosMenu();
    RegistrarBancoPrincipal({});
}

}  // namespace teste_quitacao

#ifdef QUARV_TESTE_QT
namespace teste_quitacao {

class QuitacaoJanela : public ui::qt::QtUiTest {};

TEST_F(QuitacaoJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    RegistrarBancoPrincipal([] { return &teste::BaseFinanceiro(); });
    auto* f = ui::New<TFormQtReceber>(nullptr);
    f->Show();
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormQtReceber.png"));
    ui::Free(f);
    auto* c = ui::New<TFormConfirmacaoRecebimentos>(nullptr);
    c->Show();
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*c), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*c, OutputDir() + "/FormConfirmacaoRecebimentos.png"));
    ui::Free(c);
    RegistrarBancoPrincipal({});
}

}  // namespace teste_quitacao
#endif
