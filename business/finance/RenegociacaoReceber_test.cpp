#include "business/finance/RenegociacaoReceberDados.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"
#endif

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/FluxoCaixaDados.h"
#include "business/finance/QuitacaoReceberDados.h"
#include "business/finance/ManutencaoReceberForm.h"
#include "business/finance/ReceberDados.h"
#include "business/finance/RenegociacaoReceberForm.h"
#include "registers/GrupoForm.h"
#include "common/MenuPrincipal.h"
#include "framework/AbrirCadastro.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "common/PastasTeste.h"
#include "framework/EdicaoData.h"
#include "framework/filtroCliente.h"
#include "framework/filtroDataIniFin.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"
#include "common/Usuario.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "common/Funcoes.h"
#include "common/UnitDados.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/ui/testing/Digitar.h"
#include "schema/EsquemaTeste.h"
#include "platform/rtl/testing/DatasDigitadas.h"

using namespace quarv;
using quarv::teste::Erro;
using quarv::teste::Executar;
using rtl::Currency;

namespace {

// Titles of the debtor 501 valued on 30/06/2026.
class Renegociacao : public teste::TesteFinanceiro {
protected:
    void SetUp() override {
        TesteFinanceiro::SetUp();
        Limpar();
        usuarioAntes = Usuario;
        Usuario.Codigo = 7;
        Usuario.Master = 1;
        dm = teste::NovoModulo<TDMRenegociacaoReceber>(*bd);
        dm->FConcederDesconto = false;
        dm->FCobrarComissaoCliente = true;
    }
    void TearDown() override {
        dm.reset();
        Limpar();
        Usuario = usuarioAntes;
        TesteFinanceiro::TearDown();
    }
    // The main window's menu with the renegotiation window registered (on
    // the fixture's module when the menu opens it).
    TMenuPrincipal* Menu() {
        LimparRegistrosMenu();
        ui::TForm* principal = nullptr;
        ui::Application().CreateForm(principal);
        principal->SetName("FormPrincipal");
        auto* menu = new TMenuPrincipal(*principal);
        RegistrarTela("Renegociao1",
                      TTela{&typeid(TFormRenegociacaoReceber),
                            [this](ui::TComponent* dono) -> ui::TCustomForm* {
                                return ui::New<TFormRenegociacaoReceber>(dono, dm.get(), false);
                            },
                            {}});
        RegistrarCadastroModulo("Renegociao1", [](TDMCadastro& m, bool fechar) {
            AbrirFormCadastro<TFormRenegociacaoReceber>(&m, true, fechar, true);
        });
        return menu;
    }
    static int Linhas(db::TDataSet& d) {
        int n = 0;
        for (d.First(); !d.Eof(); d.Next()) ++n;
        return n;
    }
    void Limpar() {
        Executar(*bd, {"delete from RECEBIMENTOS", "delete from RENEGOCIACAO_RECEBER", "delete from RECEBER",
                       "delete from SITUACAO_RECEBER"});
    }
    // A title of 501 issued 60 days before the renegotiation date (the one
    // Nova() gives, unless a test dates its renegotiations otherwise) and due
    // Dias days from it.
    void Titulo(const std::string& numdoc, double valor, int dias, int carencia = 0, double multaRegistrada = 0,
                double promocional = 0, int situacao = 0) {
        char sql[640];
        const std::string base = rtl::FormatDateTime("yyyy-mm-dd", dataRenegociacao);
        std::snprintf(sql, sizeof sql,
                      "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, "
                      "CARENCIA, VALOR_MULTA, PROMOCIONAL, SITUACAO, FORMAPAGTO) values ('%s', 501, "
                      "dateadd(-60 day to date '%s'), dateadd(%d day to date '%s'), %.2f, 2, 3, %d, %.2f, %.2f, %d, 5)",
                      numdoc.c_str(), base.c_str(), dias, base.c_str(), valor, carencia, multaRegistrada, promocional,
                      situacao);
        Executar(*bd, {sql});
    }
    void Nova() {
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(rtl::EncodeDate(2026, 6, 30));
        dm->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(501);
    }
    db::TField& T(const char* c) { return *dm->TabelaDetalhe.FieldByName(c); }
    db::TField& P(const char* c) { return *dm->TabelaPrincipal.FieldByName(c); }
    std::string Texto(const std::string& sql) { return teste::Valor(*bd, sql); }
    std::string Parcelas() {
        return Texto("select list(NUMDOC || ':' || VALOR || ':' || coalesce(VALORREC, 0), ' ') from "
                     "(select * from RECEBER where NUMDOC starting with 'RN' order by NUMDOC)");
    }
    std::string Recebimentos() {
        return Texto("select list(NUMDOC || '#' || NUMREC || ':' || VALORREC || ':' || DATAREC || ':' || CONTA, ' ') "
                     "from (select * from RECEBIMENTOS order by NUMDOC, NUMREC)");
    }
    void Gerar(int parcelas) {
        dm->GerarParcelas(5, parcelas, "", "", "RENEGOCIAÇÃO", 30, rtl::EncodeDate(2026, 7, 30));
    }
    TUsuario usuarioAntes;
    teste::TModulo<TDMRenegociacaoReceber> dm;
    rtl::TDateTime dataRenegociacao = rtl::EncodeDate(2026, 6, 30);
};

// Each title valued on the renegotiation's date: the fine once and on the
// face amount after the grace, interest for every day late once the grace
// is exceeded, the promotional discount only until the grace ends.
TEST_F(Renegociacao, TitlesAreValuedOnTheRenegotiationDate) {
    struct Caso {
        const char* numdoc;
        int dias, carencia;
        double multaRegistrada, promocional;
        const char* esperado;   // fine;interest;renegotiated
    } casos[] = {
        {"NO-DIA", 0, 0, 0, 5, "0;0;95"},             // on the due date: the promotional discount
        {"CARENCIA5", -5, 10, 0, 5, "0;0;95"},        // five days late within ten days of grace
        {"CARENCIA11", -11, 10, 0, 5, "2;1,1;103,1"}, // beyond it: fine on VALOR, eleven days of interest
        {"MULTA-JA", -11, 0, 1, 0, "0;1,11;102,11"},  // a fine recorded is not charged again
    };
    for (const Caso& c : casos) Titulo(c.numdoc, 100, c.dias, c.carencia, c.multaRegistrada, c.promocional);
    Nova();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numdoc);
        dm->AdicionarTitulo(c.numdoc);
        ASSERT_TRUE(dm->TabelaDetalhe.Locate("NUMDOC_RECEBER", rtl::Variant(std::string(c.numdoc))));
        const std::string valores = rtl::Format("%s;%s;%s", {T("VALOR_MULTA").AsString(), T("VALOR_JUROS").AsString(),
                                                            T("VALOR_RENEGOCIADO").AsString()});
        EXPECT_EQ(valores, c.esperado);
    }
    EXPECT_EQ(P("VALOR_TOTAL").AsCurrency(), Currency::FromDouble(95 + 95 + 103.1 + 102.11));

    // Early payment with the discount granted: none on the due date, the
    // monthly rate back for each day before it.
    Titulo("ANTES", 100, 10);
    dm->FConcederDesconto = true;
    dm->AdicionarTitulo("ANTES");
    EXPECT_EQ(T("VALOR_DESCONTO").AsCurrency(), Currency(1));
    EXPECT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(99));

    // A fine changed adjusts the renegotiated value; one typed by hand stays.
    dm->TabelaDetalhe.Edit();
    T("VALOR_MULTA").SetAsCurrency(Currency(3));
    EXPECT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(102));
    T("VALOR_RENEGOCIADO").SetAsCurrency(Currency(90));
    T("VALOR_JUROS").SetAsCurrency(Currency(4));
    EXPECT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(90));
    dm->TabelaDetalhe.Post();

    // Unknown and settled numbers are refused; the row stays to be typed.
    Titulo("QUITADO", 100, 0, 0, 0, 0, 1);
    for (const char* n : {"NADA", "QUITADO"}) {
        dm->TabelaDetalhe.Append();
        EXPECT_EQ(Erro([&] { T("NUMDOC_RECEBER").SetAsString(n); }),
                  rtl::Format("Docto. Nº '%s' não encontrado", {std::string(n)}));
        dm->TabelaDetalhe.Cancel();
    }
    dm->Desistir();
}

// The limit takes the oldest titles first, the last one for what is left of
// it, and the search stops there.
TEST_F(Renegociacao, TheLimitTakesTheOldestTitlesFirst) {
    Titulo("L1", 100, 0);
    Titulo("L2", 80, 5);
    Titulo("L3", 50, 10);
    Nova();
    dm->AdicionarTitulos(0, false, Currency(150), 0, 0, 0, 0);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    ASSERT_TRUE(dm->TabelaDetalhe.Locate("NUMDOC_RECEBER", rtl::Variant(std::string("L2"))));
    EXPECT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(50));
    EXPECT_EQ(P("VALOR_TOTAL").AsCurrency(), Currency(150));
    EXPECT_EQ(Erro([&] { dm->AdicionarTitulos(0, false, Currency(), rtl::EncodeDate(2030, 1, 1), 0, 0, 0); }),
              "Nenhum registro selecionado");
    P("PESSOA").Clear();
    EXPECT_EQ(Erro([&] { dm->AdicionarTitulos(0, false, Currency(), 0, 0, 0, 0); }),
              "Valor do campo 'Devedor' não pode ser nulo");
    dm->Desistir();
}

// 100,00 in three gives 33,34, 33,33, 33,33 as receivables RN.../01 to /03;
// the titles are taken by the database and settled; regenerated as four,
// the receipts above an instalment move on with their own date and account.
TEST_F(Renegociacao, InstalmentsBecomeReceivablesAndReceiptsMove) {
    Titulo("A1", 60, 0);
    Titulo("A2", 40, 0);
    Nova();
    dm->AdicionarTitulos(0, false, Currency(), 0, 0, 0, 0);
    Gerar(3);
    ASSERT_TRUE(dm->Gravar());
    const int n = P("NUMERO").AsInteger();
    const std::string rn = rtl::Format("RN%5.5d/", {n});
    EXPECT_EQ(Parcelas(), rn + "01:33.3400:0.0000 " + rn + "02:33.3300:0.0000 " + rn + "03:33.3300:0.0000");
    EXPECT_EQ(Texto("select list(NUMDOC || ':' || VALOR_RENEGOCIADO || ':' || SITUACAO, ' ') from "
                    "(select * from RECEBER where NUMDOC starting with 'A' order by NUMDOC)"),
              "A1:60.0000:1 A2:40.0000:1");
    EXPECT_EQ(Texto(rtl::Format("select HISTORICO || '|' || DATAVENCTO from RECEBER where NUMDOC = '%s03'", {rn})),
              rtl::Format("RENEGOCIAÇÃO Nº  %5.5d, PARC. 3/3|2026-09-28", {n}));
    EXPECT_EQ(Texto(rtl::Format("select QTD_PARCELAS from RENEGOCIACAO_RECEBER where NUMERO = %d", {n})), "3");
    EXPECT_EQ(Texto(rtl::Format("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and "
                                "JUSTIFICATIVA = 'Renegociação nº %d'", {n})),
              "3");

    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s01', 1, '2026-07-10', 33.34, 1, 77)", {rn}).c_str(),
                   rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s02', 1, '2026-07-20', 20, 1, 99999)", {rn}).c_str()});
    dm->Atualizar();
    dm->Alterar();
    Gerar(4);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Parcelas(), rn + "01:25.0000:25.0000 " + rn + "02:25.0000:25.0000 " + rn + "03:25.0000:3.3400 " + rn +
                              "04:25.0000:0.0000");
    EXPECT_EQ(Recebimentos(), rn + "01#1:25.0000:2026-07-10:77 " + rn + "02#1:20.0000:2026-07-20:99999 " + rn +
                                  "02#2:5.0000:2026-07-10:77 " + rn + "03#1:3.3400:2026-07-10:77");

    // Back to three: the fourth goes without a question (nothing received).
    dm->Alterar();
    Gerar(3);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select count(*) from RECEBER where NUMDOC starting with 'RN'"), "3");
}

// Three overdue titles renegotiated into four instalments: the client's
// balance, the statement's running sum and the open titles (by a query of
// the test's own) tell the same debt, the fine and interest of the
// renegotiation counted once; a receipt of an instalment keeps them agreed.
TEST_F(Renegociacao, TheBalanceIsWhatTheNewInstalmentsOwe) {
    const auto ler = [&] { return teste::SaldoExtratoTitulos(*bd, 501); };
    const std::string antes = ler();
    Titulo("T1", 100, -30);
    Titulo("T2", 100, -30);
    Titulo("T3", 100, -30);
    ASSERT_EQ(antes, "0.00 0.00 0.00") << "the client starts owing nothing";
    EXPECT_EQ(ler(), "-300.00 -300.00 -300.00");
    Nova();
    dm->AdicionarTitulos(0, false, Currency(), 0, 0, 0, 0);
    Gerar(4);
    ASSERT_TRUE(dm->Gravar());
    // Each title: 2,00 of fine and 3,00 of interest for 30 days.
    EXPECT_EQ(Texto("select cast(sum(VALOR) as numeric(18,2)) from RECEBER where NUMDOC starting with 'RN'"),
              "315");
    EXPECT_EQ(ler(), "-315.00 -315.00 -315.00");
    const std::string rn = rtl::Format("RN%5.5d/", {P("NUMERO").AsInteger()});
    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, VALORREC, "
                               "FORMA_PAGAMENTO, CONTA) values ('%s01', 1, '2026-07-31', 0, 0.50, 79.25, 1, 99999)",
                               {rn})});
    EXPECT_EQ(ler(), "-236.25 -236.25 -236.25");
}

// A title of 100,00 renegotiated in two parts on two days (40,00 on 30/06,
// the rest on 15/07, each before its due date: no charges): on every day
// the statement's running balance is what the client owes that day, 100,00,
// each renegotiation crediting the part it took on its own day.
TEST_F(Renegociacao, ATitleRenegotiatedInPartsOnTwoDaysIsCreditedEachPartOnItsDay) {
    Titulo("PR", 100, 30);
    Nova();
    dm->AdicionarTitulos(0, false, Currency(40), 0, 0, 0, 0);
    ASSERT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(40));
    Gerar(1);
    ASSERT_TRUE(dm->Gravar());
    Nova();
    dm->TabelaPrincipal.FieldByName("DATA")->SetAsDateTime(rtl::EncodeDate(2026, 7, 15));
    dm->SetUsarLimite(false);   // the first search's limit stays for typed titles
    dm->AdicionarTitulo("PR");
    ASSERT_EQ(T("VALOR_RENEGOCIADO").AsCurrency(), Currency(60));
    Gerar(1);
    ASSERT_TRUE(dm->Gravar());
    const auto ate = [&](const char* dia) {
        return Texto("select cast(cast(coalesce(sum(VALOR_DC), 0) as numeric(18,2)) as varchar(20)) from SP_HISTORICO_PESSOA("
                     "'0100-01-01', '" + std::string(dia) + " 23:59:59', 501)");
    };
    EXPECT_EQ(ate("2026-06-30"), "-100.00") << "60,00 of the title and the first instalment";
    EXPECT_EQ(ate("2026-07-14"), "-100.00");
    EXPECT_EQ(ate("2026-07-15"), "-100.00") << "the two instalments";
    EXPECT_EQ(teste::SaldoExtratoTitulos(*bd, 501), "-100.00 -100.00 -100.00");
    // The statement's lines in date order (the procedure gives them in no order of its own).
    EXPECT_EQ(Texto("select list(L, '; ') from (select DATA || ' ' || DC || ' ' || VALOR as L from "
                    "SP_HISTORICO_PESSOA('0100-01-01', '9999-12-31 23:59:59', 501) "
                    "where NUMDOC = 'PR' and DESPESA = 'RENEGOCIAÇÃO' order by DATA)"),
              "2026-06-30 C 40.00; 2026-07-15 C 60.00");
}

// A title taken whole is closed whatever the renegotiation granted or
// charged: nothing is left due, it is settled and no window offers it again
// (the settlement, the renegotiation and the cash flow read VALOR_DEVIDO and
// SITUACAO); the instalments add up to the valued total to the centavo.
TEST_F(Renegociacao, ATitleTakenWholeIsClosedWhateverWasGrantedOrCharged) {
    struct Caso {
        const char* numdoc;
        int dias;
        bool desconto, comissaoCobrada;
        double taxa, percComissao, descontoDigitado;
        const char* renegociado;
    } casos[] = {
        {"DESC", 10, true, true, 0, 0, -1, "99"},            // early-payment discount 1,00
        {"ENCARGOS", -11, false, true, 0, 0, -1, "103,1"},   // fine 2,00 and interest 1,10
        {"TAXA", 0, false, true, 2.5, 0, -1, "102,5"},       // collection fee
        {"COMCOB", 0, false, true, 0, 10, -1, "111,11"},     // commission the client pays
        {"COMNAO", 0, false, false, 0, 10, -1, "100"},       // commission recorded, not charged
        {"DIGITADO", -11, false, true, 0, 0, 3, "100,1"},    // a discount typed on the row
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.numdoc);
        Titulo(c.numdoc, 100, c.dias);
        char sql[256];
        std::snprintf(sql, sizeof sql,
                      "update RECEBER set TAXA_COBRANCA_ATUAL = %.2f, PERC_COMISSAO_ATUAL = %.2f, RECEITA = 'ORIGINAL' "
                      "where NUMDOC = '%s'",
                      c.taxa, c.percComissao, c.numdoc);
        Executar(*bd, {sql});
        dm->FConcederDesconto = c.desconto;
        dm->FCobrarComissaoCliente = c.comissaoCobrada;
        Nova();
        dm->AdicionarTitulo(c.numdoc);
        if (c.descontoDigitado >= 0) {
            dm->TabelaDetalhe.Edit();
            T("VALOR_DESCONTO").SetAsCurrency(Currency::FromDouble(c.descontoDigitado));
            dm->TabelaDetalhe.Post();
        }
        EXPECT_EQ(T("VALOR_RENEGOCIADO").AsString(), c.renegociado);
        Gerar(3);
        ASSERT_TRUE(dm->Gravar());
        const std::string titulo = rtl::Format("from RECEBER where NUMDOC = '%s'", {std::string(c.numdoc)});
        EXPECT_EQ(Texto("select SITUACAO || ':' || VALOR_DEVIDO " + titulo), "1:0.0000");
        const int n = P("NUMERO").AsInteger();
        EXPECT_EQ(Texto(rtl::Format("select sum(VALOR) from RECEBER where RENEGOCIACAO_NUMERO = %d", {n})),
                  Texto(rtl::Format("select VALOR_TOTAL from RENEGOCIACAO_RECEBER where NUMERO = %d", {n})));
        EXPECT_EQ(Texto(rtl::Format("select count(*) from RECEBER where RENEGOCIACAO_NUMERO = %d and VALOR <> "
                                    "round(VALOR, 2)",
                                    {n})),
                  "0")
            << "whole centavos";
        // Not offered again (the search finds the new instalments only).
        Nova();
        dm->AdicionarTitulos(0, false, Currency(), 0, 0, 0, 0);
        EXPECT_FALSE(dm->TabelaDetalhe.Locate("NUMDOC_RECEBER", rtl::Variant(std::string(c.numdoc))));
        EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 3);
        dm->Desistir();
        // Nor in the settlement: the client's open titles are the new ones,
        // each owing what it was made of.
        {
            TDMQuitacaoReceber quitacao(nullptr, bd);
            quitacao.NovaQuitacao();
            TFiltroQuitacao f;
            f.Cliente = 501;
            quitacao.AdicionarTitulos(0, f);
            db::TDataSet& q = quitacao.cdsSelecao;
            EXPECT_FALSE(q.Locate("NUMDOC", rtl::Variant(std::string(c.numdoc))));
            Currency devido;
            for (q.First(); !q.Eof(); q.Next()) devido += q.FieldByName("VALOR_DEVIDO")->AsCurrency();
            EXPECT_EQ(q.RecordCount(), 3);
            EXPECT_EQ(rtl::CurrToStr(devido),
                      Texto(rtl::Format("select cast(VALOR_TOTAL as numeric(18,2)) from RENEGOCIACAO_RECEBER where "
                                        "NUMERO = %d",
                                        {n})));
        }
        // Nor in the cash flow (seen from before every due date): its revenue
        // line is gone, the renegotiation's holds the new instalments.
        {
            TDMFluxoCaixa fluxo(bd);
            fluxo.SetTipo(3);
            fluxo.SetDataAtual(rtl::EncodeDate(2026, 6, 1));
            fluxo.SetDataInicial(rtl::EncodeDate(2026, 6, 1));
            fluxo.SetDataFinal(rtl::EncodeDate(2026, 12, 31));
            fluxo.Atualizar();
            std::map<std::string, Currency> receitas;
            db::TDataSet& d = fluxo.cdsFluxoCaixa;
            for (d.First(); !d.Eof(); d.Next())
                if (d.FieldByName("TPLINHA")->AsInteger() == lfcReceita)
                    receitas[d.FieldByName("TITULO")->AsString()] = d.FieldByName("TOTAL")->AsCurrency();
            EXPECT_EQ(receitas.count("ORIGINAL"), 0u);
            EXPECT_EQ(rtl::CurrToStr(receitas["RENEGOCIAÇÃO"]),
                      Texto(rtl::Format("select cast(VALOR_TOTAL as numeric(18,2)) from RENEGOCIACAO_RECEBER where "
                                        "NUMERO = %d",
                                        {n})));
        }
        Executar(*bd, {"delete from RENEGOCIACAO_RECEBER", "delete from RECEBER"});
    }
}

// An instalment lowered below what was received on it, with nothing after it
// to take the rest: the receipt is cut and the warning gives the amount.
TEST_F(Renegociacao, ReceiptsWithNowhereToGoAreReported) {
    Titulo("B1", 100, 0);
    Nova();
    dm->AdicionarTitulo("B1");
    Gerar(2);
    ASSERT_TRUE(dm->Gravar());
    const std::string rn = rtl::Format("RN%5.5d/", {P("NUMERO").AsInteger()});
    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s02', 1, '2026-07-10', 50, 1, 99999)", {rn}).c_str()});
    dm->Atualizar();
    dm->Alterar();
    for (auto [parcela, valor] : {std::pair{1, 80}, std::pair{2, 20}}) {
        ASSERT_TRUE(dm->dstParcelamento.Locate("PARCELA", rtl::Variant(parcela)));
        dm->dstParcelamento.Edit();
        dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(Currency(valor));
        dm->dstParcelamento.Post();
    }
    dialogs->ExpectMessage("R$ 30,00 em recebimentos foram excluídos.", ui::mrOk);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Recebimentos(), rn + "02#1:20.0000:2026-07-10:99999");

    // Two instalments again from three: the third has receipts, so it asks.
    dm->Alterar();
    Gerar(3);
    ASSERT_TRUE(dm->Gravar());
    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s03', 1, '2026-07-11', 10, 1, 99999)", {rn}).c_str()});
    dm->Alterar();
    dialogs->ExpectMessage("Há R$ 10,00 em recebimentos para esta parcela.", ui::mrNo);
    Gerar(2);
    EXPECT_EQ(dm->dstParcelamento.RecordCount(), 3) << "a no stops the generation there";
    dm->Desistir();
}

// Bad input saves nothing: instalments that do not add up, a count below one.
// A renegotiation with receipts cannot be deleted; one without takes its
// receivables along and gives the titles their amounts back.
TEST_F(Renegociacao, BadInputAndDeletion) {
    Titulo("C1", 100, 0);
    Nova();
    dm->AdicionarTitulo("C1");
    EXPECT_EQ(Erro([&] { Gerar(0); }), "Quantidade de parcelas inválida");
    // A method not active is refused by the generation too; the one looked up
    // for the instalments is forgotten once they are made.
    Executar(*bd, {"update FORMA_PAGAMENTO set SITUACAO = 0 where CODIGO = 4"});
    EXPECT_EQ(Erro([&] { dm->GerarParcelas(4, 2, "", "", "RENEGOCIAÇÃO", 30, rtl::EncodeDate(2026, 7, 30)); }),
              "Forma de Pagto '4' não encontrado");
    Gerar(2);
    Executar(*bd, {"update FORMA_PAGAMENTO set SITUACAO = 0 where CODIGO = 5"});
    dm->dstParcelamento.Edit();
    EXPECT_EQ(Erro([&] { dm->dstParcelamento.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(5); }),
              "Forma de Pagto '5' não encontrado");
    dm->dstParcelamento.Cancel();
    Executar(*bd, {"update FORMA_PAGAMENTO set SITUACAO = 1 where CODIGO in (4, 5)"});
    Gerar(2);
    dm->dstParcelamento.Edit();
    dm->dstParcelamento.FieldByName("VALOR")->SetAsCurrency(Currency(49));
    dm->dstParcelamento.Post();
    EXPECT_EQ(Erro([&] { dm->Gravar(); }),
              "Valor total do parcelamento é diferente do valor total renegociado\r\rValor das parcelas: 99,00\r"
              "Valor renegociado: 100,00");
    EXPECT_EQ(Texto("select count(*) from RENEGOCIACAO_RECEBER"), "0");
    EXPECT_TRUE(db::InEditModes(dm->TabelaPrincipal.State()));
    Gerar(2);
    ASSERT_TRUE(dm->Gravar());
    const std::string rn = rtl::Format("RN%5.5d/", {P("NUMERO").AsInteger()});

    Executar(*bd, {rtl::Format("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA) "
                               "values ('%s01', 1, '2026-07-10', 5, 1, 99999)", {rn}).c_str()});
    EXPECT_EQ(Erro([&] { dm->Excluir(); }),
              "Renegociação com recebimentos lançados não pode ser excluída. Exclua os recebimentos antes.");
    Executar(*bd, {"delete from RECEBIMENTOS"});
    ASSERT_TRUE(dm->Excluir());
    EXPECT_EQ(Texto("select count(*) from RECEBER where NUMDOC starting with 'RN'"), "0");
    EXPECT_EQ(Texto("select VALOR_RENEGOCIADO || ':' || SITUACAO from RECEBER where NUMDOC = 'C1'"), "0.0000:0");

    // Five cents in ten: the first instalment takes them, nine of nothing follow.
    Titulo("C2", 0.05, 0);
    Nova();
    dm->AdicionarTitulo("C2");
    Gerar(10);
    std::string valores;
    for (dm->dstParcelamento.First(); !dm->dstParcelamento.Eof(); dm->dstParcelamento.Next())
        valores += dm->dstParcelamento.FieldByName("VALOR")->AsString() + " ";
    EXPECT_EQ(valores, "0,05 0 0 0 0 0 0 0 0 0 ");
    dm->Desistir();
}

// The maintenance list: lost titles only when asked, settled ones never; a
// batch change of situation is one commit, and a title held by another
// station leaves every title as it was.
TEST_F(Renegociacao, TheMaintenanceSelection) {
    Titulo("M1", 100, -3);
    Titulo("M2", 100, -2, 0, 0, 0, 4);
    Titulo("M3", 100, -1, 0, 0, 0, 1);
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, SITUACAO) values "
                   "('M4', 502, date '2026-06-30', 80, 0)"});
    auto rc = teste::NovoModulo<TDMReceber>(*bd);
    db::TIBQuery& q = rc->qrySelecao;
    auto numeros = [&] {
        std::string n;
        for (q.First(); !q.Eof(); q.Next()) n += q.FieldByName("NUMDOC")->AsString() + " ";
        return n;
    };
    rc->SelecionarTitulos(0, 0, 0, 0, 0, 0);
    EXPECT_EQ(numeros(), "M1 M4 ");
    rc->SetMostrarPerdidas(true);
    EXPECT_EQ(numeros(), "M1 M2 M4 ");
    EXPECT_EQ(Erro([&] { rc->SelecionarTitulos(777, 0, 0, 0, 0, 0); }), "Nenhum registro selecionado");
    EXPECT_FALSE(q.Active());
    rc->SelecionarTitulos(0, 0, 0, 0, 0, 0);
    rc->OrdenarSelecao(*q.FieldByName("NUMDOC"));
    rc->OrdenarSelecao(*q.FieldByName("NUMDOC"));
    EXPECT_EQ(numeros(), "M4 M2 M1 ") << "the same column twice sorts descending";
    std::vector<db::TBookmark> todos;
    for (q.First(); !q.Eof(); q.Next()) todos.push_back(q.GetBookmark());

    EXPECT_EQ(ListaSituacoesReceber()->Strings(3), "Em Carteira");
    const int perdida = CodigoSituacaoReceber(5);
    ASSERT_EQ(perdida, 4);
    // Another station holds M2: nothing changes.
    db::TIBTransaction outra;
    outra.SetDefaultDatabase(bd);
    outra.StartTransaction();
    {
        db::TIBSQL trava(bd, &outra);
        trava.SQL().SetText("update RECEBER set HISTORICO = 'EM USO' where NUMDOC = 'M2'");
        trava.ExecQuery();
    }
    EXPECT_THROW(rc->AtualizarSituacaoSelecao(perdida, todos, rtl::EncodeDate(2026, 7, 1)), std::exception);
    outra.Rollback();
    EXPECT_EQ(Texto("select list(SITUACAO, ' ') from (select SITUACAO from RECEBER where NUMDOC in ('M1', 'M2', "
                    "'M4') order by NUMDOC)"),
              "0 4 0");
    rc->AtualizarSituacaoSelecao(3, todos, rtl::EncodeDate(2026, 7, 1));
    EXPECT_EQ(Texto("select list(SITUACAO || ':' || DATA_SITUACAO, ' ') from (select * from RECEBER where NUMDOC in "
                    "('M1', 'M2', 'M4') order by NUMDOC)"),
              "3:2026-07-01 3:2026-07-01 3:2026-07-01");
    EXPECT_EQ(Texto("select count(*) from LOG_TABELAS where TABELA = 'RECEBER' and TIPO = 'A' and CHAVE in ('M1', "
                    "'M2', 'M4')"),
              "3");
    rc->FecharSelecao();
}

// "&Renegociação..." opens the window; the maintenance selection renegotiates
// titles of one debtor in it (modal, closed by the save) and refuses two.
TEST_F(Renegociacao, TheWindowFromTheMenuAndFromTheSelection) {
    Titulo("S1", 100, -3);
    Titulo("S2", 50, -2);
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, SITUACAO) values "
                   "('S3', 502, date '2026-06-30', 80, 0)"});
    TMenuPrincipal* menu = Menu();
    ASSERT_NE(ClasseFormRenegociacaoReceber(), nullptr);
    menu->Item("Renegociao1")->Click();
    auto* f = ui::Screen().FindForm<TFormRenegociacaoReceber>();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Caption(), "Renegociação  de contas a receber");
    f->BtNovo->Click();
    EXPECT_TRUE(f->edData->Focused());
    EXPECT_EQ(f->edQtdParcelas->Value(), 1);
    EXPECT_EQ(f->edDias->Value(), 30);
    EXPECT_EQ(f->ReceitaGrupoPrazo.Despesa->Text(), "RENEGOCIAÇÃO");
    P("PESSOA").SetAsInteger(501);
    f->btnAddTitulo->Click();
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2);
    EXPECT_FALSE(f->FramePessoa->Enabled()) << "titles taken: the debtor stays";
    f->edQtdParcelas->SetValue(3);
    f->btnAtualizarParcelas->Click();
    EXPECT_EQ(dm->dstParcelamento.RecordCount(), 3);
    f->BtGravar->Click();
    EXPECT_FALSE(db::InEditModes(dm->TabelaPrincipal.State()));
    EXPECT_TRUE(f->Duplicata1->Enabled());
    EXPECT_EQ(Erro([&] { f->Duplicata1->Click(); }), "Duplicata: não disponível nesta versão.");
    ui::Free(f);

    Titulo("S4", 40, -1);
    auto rc = teste::NovoModulo<TDMReceber>(*bd);
    rc->SelecionarTitulos(0, 0, 0, 0, 0, 0);
    db::TIBQuery& q = rc->qrySelecao;
    auto marca = [&](const char* n) {
        EXPECT_TRUE(q.Locate("NUMDOC", rtl::Variant(std::string(n))));
        return q.GetBookmark();
    };
    EXPECT_EQ(Erro([&] { rc->RenegociarSelecao({}); }), "Nenhum registro selecionado");
    const std::string antes = Texto("select count(*) from RENEGOCIACAO_RECEBER");
    EXPECT_EQ(Erro([&] { rc->RenegociarSelecao({marca("S4"), marca("S3")}); }),
              "Renegociação de múltiplos devedores não permitida. Selecione títulos de um devedor apenas");
    EXPECT_EQ(Texto("select count(*) from RENEGOCIACAO_RECEBER"), antes);
    Currency total;
    dialogs->ExpectModal("FormRenegociacaoReceber", [&](ui::TCustomForm& form) {
        auto& r = dynamic_cast<TFormRenegociacaoReceber&>(form);
        EXPECT_EQ(r.DMRenegociacao()->TabelaPrincipal.FieldByName("PESSOA")->AsInteger(), 501);
        // Valued today: months late, so with its fine and interest.
        total = r.DMRenegociacao()->TabelaPrincipal.FieldByName("VALOR_TOTAL")->AsCurrency();
        EXPECT_GT(total, Currency(40));
        r.btnAtualizarParcelas->Click();
        r.BtGravar->Click();
    });
    rc->RenegociarSelecao({marca("S4")});
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_EQ(Texto("select SITUACAO from RECEBER where NUMDOC = 'S4'"), "1");
    // Closed whole: the renegotiation took what it owed, its charges went into the instalments.
    EXPECT_EQ(Texto("select VALOR_RENEGOCIADO || ':' || VALOR_DEVIDO from RECEBER where NUMDOC = 'S4'"),
              "40.0000:0.0000");
    EXPECT_EQ(Texto("select RR.VALOR_TOTAL - (select sum(R.VALOR) from RECEBER R where R.RENEGOCIACAO_NUMERO = "
                    "RR.NUMERO) from RENEGOCIACAO_RECEBER RR where RR.NUMERO = (select max(NUMERO) from "
                    "RENEGOCIACAO_RECEBER)"),
              "0");
    LimparRegistrosMenu();
}

// The first due date typed key by key or pasted is the day it names, and
// so is the instalment's due date as stored; a date that is none is refused
// naming the field and no instalment is made (it became 0, the instalments
// falling due from 30/12/1899).
TEST_F(Renegociacao, TheFirstDueDateTypedOrPastedIsTheDayItNames) {
    TMenuPrincipal* menu = Menu();
    menu->Item("Renegociao1")->Click();
    auto* f = ui::Screen().FindForm<TFormRenegociacaoReceber>();
    ASSERT_NE(f, nullptr);
    // "Novo" dates the renegotiation on the shop's day: each one's title
    // falls due three days before it, whatever the year of the run, and is
    // the one taken, by its due date typed in the filter (the instalments
    // of the ones before, due on the days typed, stay out of it).
    dataRenegociacao = DiaLojaPadrao(bd);
    const std::string vencido = rtl::FormatDateTime("dd/mm/yyyy", dataRenegociacao - 3);
    int n = 0;
    auto nova = [&](const std::string& titulo) {
        Titulo(titulo, 100, -3);
        f->BtNovo->Click();
        P("PESSOA").SetAsInteger(501);
        ui::teste::Digitar(f->FrameVencimento->edDataINI, vencido, false);
        ui::teste::Digitar(f->FrameVencimento->edDataFIN, vencido, false);
        f->btnAddTitulo->Click();
        ASSERT_GE(dm->TabelaDetalhe.RecordCount(), 1) << titulo;
    };
    for (const bool colado : {false, true})
        for (const rtl::teste::TDataExemplar& c : rtl::teste::DatasExemplares()) {
            SCOPED_TRACE(std::string(c.Texto) + (colado ? " colado" : " digitado"));
            nova("V" + std::to_string(++n));
            ui::teste::Digitar(f->edVencimento, c.Texto, colado);
            f->btnAtualizarParcelas->Click();
            ASSERT_EQ(dm->dstParcelamento.RecordCount(), 1);
            f->BtGravar->Click();
            EXPECT_EQ(Texto("select DATAVENCTO from RECEBER where RENEGOCIACAO_NUMERO = (select max(NUMERO) from "
                            "RENEGOCIACAO_RECEBER)"),
                      rtl::FormatDateTime("dd/mm/yyyy", rtl::EncodeDate(c.Ano, c.Mes, c.Dia)));
        }
    for (const char* recusada : rtl::teste::DatasRecusadas) {
        SCOPED_TRACE(recusada);
        nova("V" + std::to_string(++n));
        ui::teste::Digitar(f->edVencimento, recusada, false);
        EXPECT_EQ(Erro([&] { f->btnAtualizarParcelas->Click(); }), "1º Vencimento inválido");
        EXPECT_EQ(dm->dstParcelamento.RecordCount(), 0) << "no instalment made";
        f->BtDesistir->Click();
    }
    EXPECT_EQ(Texto("select count(*) from RENEGOCIACAO_RECEBER"), std::to_string(n - 2));
    ui::Free(f);
    LimparRegistrosMenu();
}

// A title's renegotiations tab opens the renegotiation modal in its window;
// one deleted meanwhile (by another station) is reported and nothing opens.
TEST_F(Renegociacao, TheTitlesTabOpensItsRenegotiation) {
    Titulo("T1", 100, -3);
    Nova();
    dm->AdicionarTitulo("T1");
    Gerar(1);
    ASSERT_TRUE(dm->Gravar());
    const int n = P("NUMERO").AsInteger();
    Menu();
    auto rc = teste::NovoModulo<TDMReceber>(*bd);
    ASSERT_TRUE(rc->Localizar("NUMDOC", "T1"));
    rc->SetRenegociacoesVisiveis(true);
    ASSERT_EQ(rc->qryRenegociacoes.RecordCount(), 1);
    int aberta = 0;
    dialogs->ExpectModal("FormRenegociacaoReceber", [&](ui::TCustomForm& f) {
        aberta = dynamic_cast<TFormRenegociacaoReceber&>(f).DMRenegociacao()->TabelaPrincipal.FieldByName("NUMERO")
                     ->AsInteger();
        f.SetModalResult(ui::mrOk);
    });
    rc->AbrirRenegociacao();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_EQ(aberta, n);

    ASSERT_TRUE(dm->Localizar("NUMERO", std::to_string(n)));
    ASSERT_TRUE(dm->Excluir());
    const size_t mostrados = dialogs->Shown().size();
    EXPECT_EQ(Erro([&] { rc->AbrirRenegociacao(); }),
              rtl::Format("Renegociação nº '%s' não encontrado", {std::to_string(n)}));
    EXPECT_EQ(dialogs->Shown().size(), mostrados) << "nothing opened";
    rc->SetRenegociacoesVisiveis(false);
    LimparRegistrosMenu();
}

// The instalment panel: the payment method and cost centre boxes look a typed
// code up (active methods only) and refuse an unknown one; a group chosen
// lists its revenue items and brings its cost centre, a revenue item selects
// its group; the instalments take what the panel shows.
TEST_F(Renegociacao, TheInstalmentPanel) {
    Titulo("P1", 90, -3);
    Executar(*bd, {"insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('CC1', 'LOJA')",
                   "insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('CC2', 'OFICINA')",
                   "insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('GRUPO RN', 'CC2')",
                   "insert into GRUPO (GRUPO) values ('OUTRO GRUPO')",
                   "insert into DESPESA (DESPESA, GRUPO) values ('RECEITA RN', 'GRUPO RN')",
                   "insert into DESPESA (DESPESA, GRUPO) values ('RECEITA OUTRA', 'OUTRO GRUPO')",
                   "update FORMA_PAGAMENTO set SITUACAO = 0 where CODIGO = 4"});
    Menu()->Item("Renegociao1")->Click();
    auto* f = ui::Screen().FindForm<TFormRenegociacaoReceber>();
    ASSERT_NE(f, nullptr);
    EXPECT_FALSE(f->FrameCCustoPrazo->edCodigo->Enabled()) << "browsing: the panel is closed";
    f->BtNovo->Click();
    EXPECT_TRUE(f->FrameCCustoPrazo->edCodigo->Enabled());
    P("PESSOA").SetAsInteger(501);
    f->btnAddTitulo->Click();
    ASSERT_EQ(dm->TabelaDetalhe.RecordCount(), 1);
    db::TDataSet& painel = dm->PainelParcelamento;
    auto digitar = [&](ui::TDBEdit* caixa, const std::string& texto) {
        caixa->SetText(texto);
        caixa->UpdateRecord();
    };
    EXPECT_EQ(Erro([&] { digitar(f->FrameFormaPagtoPrazo->edCodigo, "4"); }), "Forma de Pagto '4' não encontrado")
        << "an inactive method";
    EXPECT_EQ(Erro([&] { digitar(f->FrameCCustoPrazo->edCodigo, "ZZ"); }), "C. Custo 'ZZ' não encontrado");
    digitar(f->FrameFormaPagtoPrazo->edCodigo, "6");
    EXPECT_EQ(painel.FieldByName("DESCRICAO_FP")->AsString(), "BOLETO BANCÁRIO");
    digitar(f->FrameCCustoPrazo->edCodigo, "CC1");
    EXPECT_EQ(painel.FieldByName("DESCRICAO_CCUSTO")->AsString(), "LOJA");

    ui::TComboBox& grupo = *f->ReceitaGrupoPrazo.Grupo;
    ui::TComboBox& receita = *f->ReceitaGrupoPrazo.Despesa;
    grupo.UserSelect(grupo.Items().IndexOf("GRUPO RN"));
    EXPECT_EQ(painel.FieldByName("CENTRO_CUSTO")->AsString(), "CC2") << "the group's cost centre";
    EXPECT_EQ(painel.FieldByName("DESCRICAO_CCUSTO")->AsString(), "OFICINA");
    EXPECT_EQ(receita.Items().IndexOf("RECEITA OUTRA"), -1) << "only the group's revenue items";
    EXPECT_GE(receita.Items().IndexOf("RECEITA RN"), 0);
    grupo.UserSelect(grupo.Items().IndexOf("OUTRO GRUPO"));
    EXPECT_EQ(painel.FieldByName("CENTRO_CUSTO")->AsString(), "CC2") << "a group without a centre leaves it";
    receita.UserSelect(receita.Items().IndexOf("RECEITA OUTRA"));
    EXPECT_EQ(grupo.Text(), "OUTRO GRUPO");
    grupo.UserSelect(grupo.Items().IndexOf("GRUPO RN"));
    receita.UserSelect(receita.Items().IndexOf("RECEITA RN"));
    EXPECT_EQ(grupo.Text(), "GRUPO RN");

    // F6 in the group box: the group register, then the list again.
    RegistrarTela<TFormGrupo>("GruposdeDespesas1");
    dialogs->ExpectModal("FormGrupo", [&](ui::TCustomForm& form) {
        Executar(*bd, {"insert into GRUPO (GRUPO) values ('GRUPO NOVO')"});
        dynamic_cast<TFormGrupo&>(form).BtFechar->Click();
    });
    ui::SendKey(&grupo, ui::VK_F6);
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_GE(grupo.Items().IndexOf("GRUPO NOVO"), 0);
    EXPECT_EQ(grupo.Text(), "GRUPO RN");

    f->edQtdParcelas->SetValue(2);
    f->btnAtualizarParcelas->Click();
    db::TDataSet& p = dm->dstParcelamento;
    ASSERT_EQ(p.RecordCount(), 2);
    for (p.First(); !p.Eof(); p.Next()) {
        EXPECT_EQ(p.FieldByName("FORMA_PAGAMENTO")->AsInteger(), 6);
        EXPECT_EQ(p.FieldByName("CENTRO_CUSTO")->AsString(), "CC2");
        EXPECT_EQ(p.FieldByName("GRUPO")->AsString(), "GRUPO RN");
        EXPECT_EQ(p.FieldByName("RECEITA")->AsString(), "RECEITA RN");
    }
    f->BtDesistir->Click();
    ui::Free(f);
    Executar(*bd, {"update FORMA_PAGAMENTO set SITUACAO = 1 where CODIGO = 4", "delete from DESPESA where DESPESA in "
                   "('RECEITA RN', 'RECEITA OUTRA')", "delete from GRUPO where GRUPO in ('GRUPO RN', 'OUTRO GRUPO', 'GRUPO NOVO')",
                   "delete from CENTRO_CUSTO where CODIGO in ('CC1', 'CC2')"});
    LimparRegistrosMenu();
}

// The maintenance window: three titles picked and set "Perdida" after the
// question naming the three, gone from the list while lost ones are hidden;
// the dialog refuses an empty date; two debtors are not renegotiated.
TEST_F(Renegociacao, TheMaintenanceWindow) {
    Titulo("W1", 100, -3);
    Titulo("W2", 100, -2);
    Titulo("W3", 100, -1);
    Executar(*bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, SITUACAO) values "
                   "('W4', 502, date '2026-06-30', 80, 0)"});
    Menu();
    auto rc = teste::NovoModulo<TDMReceber>(*bd);
    auto* f = ui::New<TFormManutencaoReceber>(nullptr, rc.get());
    f->Show();
    EXPECT_FALSE(f->btnNovaConsulta->Enabled());
    // A sale's number typed or pasted that is none is refused naming the
    // box, nothing selected.
    for (const auto& [texto, colado] : {std::pair{"95.01", false}, std::pair{"9501a", true}}) {
        ui::teste::Digitar(f->FramePedido, texto, colado);
        dialogs->ExpectMessage(std::string("'") + texto + "' não é um valor válido para o campo 'Pedido'", ui::mrOk);
        f->btnOk->Click();
        EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
        EXPECT_FALSE(rc->qrySelecao.Active()) << texto;
    }
    f->FramePedido->SetText("");
    f->btnOk->Click();
    ASSERT_TRUE(rc->qrySelecao.Active());
    EXPECT_FALSE(f->btnOk->Enabled());
    EXPECT_TRUE(f->btnNovaConsulta->Enabled());
    EXPECT_EQ(Linhas(rc->qrySelecao), 4);
    auto escolher = [&](std::initializer_list<const char*> numeros) {
        f->grdSelecao->SelectedRows().Clear();
        for (const char* n : numeros) {
            ASSERT_TRUE(rc->qrySelecao.Locate("NUMDOC", rtl::Variant(std::string(n))));
            f->grdSelecao->SelectedRows().SetCurrentRowSelected(true);
        }
    };
    escolher({"W4", "W1"});
    EXPECT_EQ(Erro([&] { f->btnRenegociar->Click(); }),
              "Renegociação de múltiplos devedores não permitida. Selecione títulos de um devedor apenas");

    escolher({"W1", "W2", "W3"});
    dialogs->ExpectModal("dlgSituacaoReceber", [&](ui::TCustomForm& form) {
        auto& d = dynamic_cast<TdlgSituacaoReceber&>(form);
        EXPECT_EQ(d.cbSituacao->Text(), "Pendente");
        d.edDataSituacao->SetText("");
        EXPECT_EQ(Erro([&] { d.btnOk->Click(); }), "Data inválida");
        d.edDataSituacao->SetText("01/07/2026");
        d.cbSituacao->SetItemIndex(3);
        EXPECT_EQ(d.GetSituacao(), 4);
        d.btnOk->Click();
    });
    dialogs->ExpectMessage("Confirma a alteração da situação dos 3 registros selecionados?", ui::mrYes);
    f->btnAtualizarSituacao->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_EQ(Texto("select list(SITUACAO, ' ') from (select SITUACAO from RECEBER where NUMDOC starting with 'W' "
                    "order by NUMDOC)"),
              "4 4 4 0");
    EXPECT_EQ(Linhas(rc->qrySelecao), 1) << "the lost ones left the list";
    f->chkMostrarPerdidas->SetChecked(true);
    EXPECT_EQ(Linhas(rc->qrySelecao), 4);
    f->btnNovaConsulta->Click();
    EXPECT_FALSE(rc->qrySelecao.Active());
    EXPECT_TRUE(f->btnOk->Enabled());
    ui::Free(f);
    LimparRegistrosMenu();
}

#ifdef QUARV_TESTE_QT
class RenegociacaoJanela : public ui::qt::QtUiTest {};

// The window on a saved renegotiation: its titles in their colours and its
// instalments.
TEST_F(RenegociacaoJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseFinanceiro();
    Executar(bd, {"delete from RECEBIMENTOS", "delete from RENEGOCIACAO_RECEBER", "delete from RECEBER",
                  "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, TAXAMULTA, TAXAJUROS, "
                  "SITUACAO, FORMAPAGTO) values ('J1', 501, current_date - 60, current_date - 20, 100, 2, 3, 0, 5)",
                  "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, SITUACAO, FORMAPAGTO) "
                  "values ('J2', 501, current_date - 10, current_date + 10, 50, 0, 5)"});
    const TUsuario antes = Usuario;
    Usuario.Master = 1;
    auto dm = teste::NovoModulo<TDMRenegociacaoReceber>(bd);
    {
        // The user's last height of the title group.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("FormRenegociacaoReceber", "TitulosHeight", 200);
        ini.UpdateFile();
    }
    auto* form = ui::New<TFormRenegociacaoReceber>(nullptr, dm.get(), false);
    form->Show();
    EXPECT_EQ(form->gbTitulos->Height(), 200);
    EXPECT_EQ(form->gbParcelamento->Top(), 208) << "below the splitter";
    form->BtNovo->Click();
    dm->TabelaPrincipal.FieldByName("PESSOA")->SetAsInteger(501);
    form->btnAddTitulo->Click();
    form->edQtdParcelas->SetValue(3);
    form->btnAtualizarParcelas->Click();
    form->BtGravar->Click();
    ui::Application().ProcessMessages();
    const std::string arquivo = OutputDir() + "/FormRenegociacaoReceber.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    form->gbTitulos->SetHeight(260);
    form->Close();
    EXPECT_EQ(rtl::TIniFile(ArquivoIniUsuario()).ReadInteger("FormRenegociacaoReceber", "TitulosHeight", 0), 260);
    EXPECT_EQ(rtl::TIniFile(ArquivoIniUsuario()).ReadInteger("FormRenegociacaoReceber", "DespesaPrazoRW", 0), 50);
    ui::Free(form);
    auto rc = teste::NovoModulo<TDMReceber>(bd);
    auto* manutencao = ui::New<TFormManutencaoReceber>(nullptr, rc.get());
    manutencao->Show();
    Executar(bd, {"insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATAVENCTO, VALOR, PROMOCIONAL, SITUACAO) "
                  "values ('J3', 501, current_date, current_date + 30, 70, 5, 0)"});
    manutencao->btnOk->Click();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*manutencao, OutputDir() + "/FormManutencaoReceber.png"));
    auto* situacao = ui::New<TdlgSituacaoReceber>(nullptr);
    situacao->Show();
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*situacao, OutputDir() + "/dlgSituacaoReceber.png"));
    ui::Free(situacao);
    ui::Free(manutencao);
    Executar(bd, {"delete from RENEGOCIACAO_RECEBER", "delete from RECEBER"});
    Usuario = antes;
}
#endif

}  // namespace
