/*
 * Tests the financial summary and the cash movement report from the user's side: options are set
 * on a selection window, its print button is clicked, and the text that reached the spooler is
 * searched. The first tests need no database and check only the date helpers. The fixture then
 * loads three movements into the finance test base, and each test adds the rows it needs, so
 * expected figures can be worked out from the inserts. Tests that change the global Usuario keep a
 * copy and put it back at the end. The last part, built only with QUARV_TESTE_QT, opens the
 * windows from the main menu.
 */
#include "business/finance/ResumoFinanceiro.h"

#include <gtest/gtest.h>

#include "business/finance/FinanceiroTeste.h"
#include "business/finance/CaixaDados.h"
#include "business/finance/UnitSECaixa.h"
#include "common/Usuario.h"
#include "framework/filtroCampo.h"
#include "framework/filtroFuncionario.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "framework/EdicaoData.h"
#include "framework/RelatorioCatalogo.h"
#include "framework/SelecaoTeste.h"
#include "framework/VariantesTeste.h"
#include "framework/filtroDataIniFin.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/Mask.h"
#include "platform/ui/StdCtrls.h"
#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "common/MenuPrincipal.h"
#include "platform/ui/Menus.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace {

TEST(PeriodosResumo, DaysOfAMonthAndMonthsOfAYear) {
    // 2024 is a leap year, so February must give 29 rows, each starting and ending on the same
    // day; February 2023 gives 28.
    const auto fev = PeriodosResumo(mrfMensal, rtl::EncodeDate(2024, 2, 1));
    ASSERT_EQ(fev.size(), 29u);
    for (int d = 1; d <= 29; ++d)
        EXPECT_EQ(fev[d - 1], std::pair(rtl::EncodeDate(2024, 2, d), rtl::EncodeDate(2024, 2, d))) << d;
    EXPECT_EQ(PeriodosResumo(mrfMensal, rtl::EncodeDate(2023, 2, 1)).size(), 28u);
    EXPECT_EQ(PeriodosResumo(mrfMensal, rtl::EncodeDate(2023, 12, 1)).back().first, rtl::EncodeDate(2023, 12, 31));

    // In the yearly mode each row spans a whole month, so the second date must follow the month's
    // length: row 1 of 2023 ends on 28 February.
    const auto meses = PeriodosResumo(mrfAnual, rtl::EncodeDate(2023, 1, 1));
    ASSERT_EQ(meses.size(), 12u);
    EXPECT_EQ(meses.front(), std::pair(rtl::EncodeDate(2023, 1, 1), rtl::EncodeDate(2023, 1, 31)));
    EXPECT_EQ(meses[1].second, rtl::EncodeDate(2023, 2, 28));
    EXPECT_EQ(meses.back(), std::pair(rtl::EncodeDate(2023, 12, 1), rtl::EncodeDate(2023, 12, 31)));
    // Only the monthly and yearly modes are broken into rows; the daily mode gives an empty list,
    // not a single row.
    EXPECT_TRUE(PeriodosResumo(mrfDiario, rtl::EncodeDate(2023, 1, 1)).empty());
}

TEST(PeriodosResumo, MonthAndYearTexts) {
    // The texts are what the masked box can hold, including the blank mask "  /    ". A month
    // needs both digits, so "2/2024" is refused while "02/2024" is taken. The date of a refused
    // text is not compared, hence the 0 in those rows.
    struct {
        int modo;
        const char* texto;
        bool valido;
        rtl::TDateTime inicio;
    } casos[] = {{mrfMensal, "02/2024", true, rtl::EncodeDate(2024, 2, 1)},
                 {mrfMensal, "12/9999", true, rtl::EncodeDate(9999, 12, 1)},
                 {mrfMensal, "13/2024", false, 0},
                 {mrfMensal, "00/2024", false, 0},
                 {mrfMensal, "02/0000", false, 0},
                 {mrfMensal, "  /    ", false, 0},
                 {mrfMensal, "2/2024", false, 0},
                 {mrfAnual, "2023", true, rtl::EncodeDate(2023, 1, 1)},
                 {mrfAnual, "0000", false, 0},
                 {mrfAnual, "", false, 0},
                 {mrfAnual, "20a3", false, 0}};
    for (const auto& c : casos) {
        rtl::TDateTime d = 0;
        EXPECT_EQ(InicioResumo(c.modo, c.texto, d), c.valido) << c.texto;
        if (c.valido) {
            EXPECT_EQ(d, c.inicio) << c.texto;
        }
    }
}

// February 2024 of the cash and a bank account: money in and out of the
// cash on the 5th, a transfer from the cash to the bank on the 10th.
class ResumoFinanceiro : public teste::TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return teste::BaseFinanceiro(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        teste::TTesteRelatorio::SetUp();
        // The provider captures the fixture itself, so it must not outlive the test; TearDown
        // replaces it with an empty one.
        RegistrarBancoPrincipal([this] { return &Banco(); });
        RegistrarResumoFinanceiro();
        RegistrarSelecaoCaixa();
        CopiarModelos("business/finance/Relatorios", {"ResumoFinanceiro1", "ResumoFinanceiro2", "Caixa1"});
        // One import for each of the three models copied above; the lower bound lets the folder
        // hold more.
        EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 3);
        // The movement tables are emptied first so that rows from another test cannot enter the
        // sums, and account 8 is written with "update or insert" so that the setup can run
        // repeatedly. An entry's CONTA_CREDITO receives the money and its CONTA_DEBITO gives it:
        // entry 3 takes 50 from the cash, 99999, and puts it in account 8.
        Executar(Banco(), {"delete from CAIXA", "delete from CAIXA_INDIVIDUAL", "delete from MOVCONTAS",
                           "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values "
                           "(8, 1, 'B', '9876-5', 'CONTA MOVIMENTO') matching (CODIGO)",
                           "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO) values "
                           "(1, '2024-02-05', 99999, 100, 'VENDA')",
                           "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, VALOR, HISTORICO) values "
                           "(2, '2024-02-05', 99999, 30, 'SANGRIA')",
                           "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_DEBITO, CONTA_CREDITO, VALOR, HISTORICO, "
                           "TIPOLANCTO) values (3, '2024-02-10', 99999, 8, 50, 'DEPOSITO', 'TR')"});
    }
    void TearDown() override {
        // The provider and the menu entries are global, so both are cleared before the base class
        // takes down the rest.
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        teste::TTesteRelatorio::TearDown();
    }
    // The returned text is searched without its spaces, so "Saldo anterior 10,00" has to be looked
    // for as "Saldoanterior10,00".
    std::string Impresso(const std::string& amostra) {
        return ImpressoComoAmostra("financeiro", amostra);
    }
};

// A day, then the month of February by day: the accounts' money in and
// out; ignoring transfers leaves only the cash's own movements.
TEST_F(ResumoFinanceiro, DayAndMonth) {
    // The mode given to the constructor decides which input is seen: the daily window shows its
    // day box, and neither the period frame nor the detail box.
    auto* dia = ui::New<TFormSEResumoFin>(nullptr, mrfDiario);
    EXPECT_TRUE(dia->edDia->Visible());
    EXPECT_FALSE(dia->FramePeriodo->Visible());
    EXPECT_FALSE(dia->chkExibirDetalhamento->Visible());
    EXPECT_EQ(dia->lbData->Caption(), "Dia:");
    dia->edDia->SetData(rtl::EncodeDate(2024, 2, 5));
    dia->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    std::string texto = Impresso("ResumoFinanceiro1");
    EXPECT_NE(texto.find("Período:05/02/2024a05/02/2024"), std::string::npos) << texto;
    // Entries 1 and 2 both fall on the 5th: 100 in, 30 out, balance 70.
    EXPECT_NE(texto.find("99999CCAIXA-CAIXA100,0030,0070,00"), std::string::npos) << texto;
    // Account 8 moves only on the 10th, so the summary of the 5th must leave it out altogether.
    EXPECT_EQ(texto.find("CONTAMOVIMENTO"), std::string::npos) << texto;
    ui::Free(dia);

    auto* mes = ui::New<TFormSEResumoFin>(nullptr, mrfMensal);
    EXPECT_TRUE(mes->edData->Visible());
    EXPECT_TRUE(mes->chkExibirDetalhamento->Visible());
    // Only the digits are given; the mask puts in the slash, which the next check confirms.
    mes->edData->SetText("022024");
    EXPECT_EQ(mes->edData->Text(), "02/2024");
    mes->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 2u);
    texto = Impresso("ResumoFinanceiro2");
    EXPECT_NE(texto.find("Resumofinanceiromensal"), std::string::npos) << texto;
    EXPECT_NE(texto.find("01/02/20240,000,000,00"), std::string::npos) << "a day without movements";
    EXPECT_NE(texto.find("05/02/2024100,0030,0070,00"), std::string::npos) << texto;
    // With both accounts counted, the transfer is 50 out of the cash and 50 into the bank, so the
    // day shows money on both sides and a balance of zero.
    EXPECT_NE(texto.find("10/02/202450,0050,000,00"), std::string::npos) << "both sides of the transfer";
    EXPECT_NE(texto.find("29/02/2024"), std::string::npos);
    EXPECT_EQ(texto.find("01/03/2024"), std::string::npos);
    // In: 100 + 50 = 150. Out: 30 + 50 = 80. The balance, 70, is the same as without the transfer.
    EXPECT_NE(texto.find("Total150,0080,0070,00"), std::string::npos) << texto;
    EXPECT_EQ(mes->Periodos.RecordCount(), 29) << "the rows handed to the report";

    // The month is entered again before the second run instead of counting on the text of the
    // first.
    mes->edData->SetText("022024");
    mes->chkIgnorarTransferencias->SetChecked(true);
    // No movement here belongs to an account of another kind, so clearing this box leaves the sums
    // alone; it is cleared to be found again in the next window. The fall from 150 and 80 to 100
    // and 30 comes from the transfer alone.
    mes->chkOutra->SetChecked(false);
    mes->BtImprimir->Click();
    texto = Impresso("ResumoFinanceiro2-sem-transferencias");
    EXPECT_NE(texto.find("10/02/20240,000,000,00"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Total100,0030,0070,00"), std::string::npos) << texto;
    ui::Free(mes);

    // The boxes come back as they were last run.
    auto* outro = ui::New<TFormSEResumoFin>(nullptr, mrfMensal);
    // The first window has been freed by now, so these values can only have come from what its
    // last run stored.
    EXPECT_TRUE(outro->chkIgnorarTransferencias->Checked());
    EXPECT_FALSE(outro->chkOutra->Checked());
    EXPECT_TRUE(outro->chkCaixa->Checked());
    ui::Free(outro);
}

TEST_F(ResumoFinanceiro, RefusedInputs) {
    auto* mes = ui::New<TFormSEResumoFin>(nullptr, mrfMensal);
    // The mask accepts "13/2024" because it checks digits, not months; the refusal comes when the
    // print button is clicked.
    mes->edData->SetText("132024");
    // Each expected message is queued before the click that raises it, since the dialog is
    // answered while the click is still running.
    dialogs->ExpectMessage("Valor inválido para o campo Mês:", ui::mrOk, ui::mtError);
    mes->BtImprimir->Click();
    mes->edData->SetText("022024");
    // The month is valid this time, so the only thing left to refuse is that no kind of account is
    // ticked.
    for (ui::TCheckBox* c : {mes->chkBancaria, mes->chkCaixa, mes->chkOutra}) c->SetChecked(false);
    dialogs->ExpectMessage("Selecione ao menos um tipo de conta", ui::mrOk);
    mes->BtImprimir->Click();
    // Nothing pending means that both messages were really shown, and the empty spooler that
    // neither refusal let a report through.
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    EXPECT_TRUE(spooler.trabalhos.empty());
    ui::Free(mes);

    auto* ano = ui::New<TFormSEResumoFin>(nullptr, mrfAnual);
    EXPECT_EQ(ano->lbData->Caption(), "Ano:");
    // Four digits fill the mask, but the year has to be from 1 to 9999.
    ano->edData->SetText("0000");
    dialogs->ExpectMessage("Valor inválido para o campo Ano:", ui::mrOk, ui::mtError);
    ano->BtImprimir->Click();
    EXPECT_EQ(dialogs->Pending(), 0u) << dialogs->PendingDescription();
    ui::Free(ano);
}

// One window per mode: the open one of the mode comes back, another mode
// gets its own.
TEST_F(ResumoFinanceiro, OneWindowPerMode) {
    // The same pointer must come back for the same mode. Both windows stay open until the end, so
    // the yearly one is also looked up while a daily one exists.
    TFormSEResumoFin* diario = FormAbertoPorModo(mrfDiario);
    EXPECT_EQ(FormAbertoPorModo(mrfDiario), diario);
    TFormSEResumoFin* anual = FormAbertoPorModo(mrfAnual);
    EXPECT_NE(anual, diario);
    EXPECT_EQ(anual->Modo(), mrfAnual);
    EXPECT_FALSE(anual->edDia->Visible());
    ui::Free(anual);
    ui::Free(diario);
}

// The cash movement: the options as the selection starts, the grouping
// boxes, the name setting taken over from its older key.
TEST_F(ResumoFinanceiro, CashMovementOptions) {
    // Both keys are removed and only the older one is written, so a ticked box can come from
    // nowhere else.
    Executar(Banco(), {"delete from CONFIGURACAO where NOME in ('relatorios.movimento_caixa.mostrar_nome', "
                       "'caixa.historico.mostrar_nome')",
                       "insert into CONFIGURACAO (NOME, TIPO, VALOR) values ('caixa.historico.mostrar_nome', 1, '1')"});
    const TUsuario antes = Usuario;
    Usuario.Master = 1;
    auto* f = ui::New<TFormSECaixa>(nullptr);
    for (ui::TCheckBox* c : f->Tipos()) EXPECT_TRUE(c->Checked()) << c->Name();
    EXPECT_TRUE(f->chkMostrarNome->Checked()) << "the older key";
    // Making the window is enough to write the newer key; nothing has been clicked or printed yet.
    EXPECT_EQ(teste::Valor(Banco(), "select VALOR from CONFIGURACAO where NOME = "
                                    "'relatorios.movimento_caixa.mostrar_nome'"),
              "1");
    // The simplified form depends on grouping by expense: its box is enabled only while the
    // grouping is ticked, and ending the grouping must also untick it, or a disabled option would
    // stay in force.
    EXPECT_FALSE(f->chkSimplificado->Enabled());
    f->chkAgruparDespesa->Toggle();
    EXPECT_TRUE(f->chkSimplificado->Enabled());
    f->chkSimplificado->Toggle();
    f->chkAgruparDespesa->Toggle();
    EXPECT_FALSE(f->chkSimplificado->Enabled());
    EXPECT_FALSE(f->chkSimplificado->Checked());
    f->Desmarcartodos1->Click();
    for (ui::TCheckBox* c : f->Tipos()) EXPECT_FALSE(c->Checked()) << c->Name();
    f->Marcartodos1->Click();
    EXPECT_TRUE(f->chkEN->Checked());
    // The setting is stored at the click, with no report run: the box was ticked, so the toggle
    // writes "0".
    f->chkMostrarNome->Toggle();
    EXPECT_EQ(teste::Valor(Banco(), "select VALOR from CONFIGURACAO where NOME = "
                                    "'relatorios.movimento_caixa.mostrar_nome'"),
              "0");
    EXPECT_TRUE(f->FrameResponsavel->Enabled());
    ui::Free(f);
    Usuario = antes;
}

// The report by kind, expense and responsible; a user who may not see the
// others' cash gets only their own entries.
TEST_F(ResumoFinanceiro, CashMovementReport) {
    // Entry 1 gets a sale number and is expected as kind VV; entries 2 and 3 have none and come
    // out as OD. Entry 4 is dated 1 February, one day before the period used below, so it may show
    // only in the opening balance. Entry 3 keeps no responsible.
    Executar(Banco(), {"update MOVCONTAS set RESPONSAVEL = 501, DESPESA = 'VENDAS' where NUMLANCTO = 1",
                       "update MOVCONTAS set RESPONSAVEL = 502, DESPESA = 'RETIRADAS' where NUMLANCTO = 2",
                       "update MOVCONTAS set NUMVENDA = 77 where NUMLANCTO = 1",
                       "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, VALOR, HISTORICO, RESPONSAVEL) values "
                       "(4, '2024-02-01', 99999, 10, 'SUPRIMENTO', 501)"});
    const TUsuario antes = Usuario;
    Usuario.Master = 1;
    auto* f = ui::New<TFormSECaixa>(nullptr);
    auto fevereiro = [&f] {   // the form the test holds now: a second one replaces the first
        f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2024, 2, 2));
        f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2024, 2, 29));
    };
    fevereiro();
    f->BtImprimir->Click();
    ASSERT_EQ(spooler.trabalhos.size(), 1u);
    std::string texto = Impresso("Caixa1");
    EXPECT_NE(texto.find("Movimentodocaixa"), std::string::npos) << texto;
    EXPECT_NE(texto.find("05/02/20240000001VVVENDA100,00"), std::string::npos) << texto;
    EXPECT_NE(texto.find("05/02/20240000002ODSANGRIA30,00"), std::string::npos) << texto;
    EXPECT_NE(texto.find("10/02/20240000003ODDEPOSITO50,00"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("SUPRIMENTO"), std::string::npos) << "before the period";
    // The opening balance is entry 4 alone, 10; the final one is 10 + 100 - 30 - 50 = 30.
    EXPECT_NE(texto.find("Saldoanterior10,00"), std::string::npos) << texto;
    EXPECT_NE(texto.find("Saldofinal30,00"), std::string::npos) << texto;

    fevereiro();
    // SANGRIA is of kind OD and must go, while VENDA, of kind VV, stays.
    f->chkOD->SetChecked(false);
    f->BtImprimir->Click();
    texto = Impresso("Caixa1-sem-outros-debitos");
    EXPECT_EQ(texto.find("SANGRIA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("VENDA"), std::string::npos) << texto;

    fevereiro();
    // SANGRIA is expected here although chkOD was cleared for the previous run and is not ticked
    // again, so this step also relies on the kinds being ticked anew after a print.
    f->FrameDespesa->SetText("RETIRADAS");
    f->BtImprimir->Click();
    texto = Impresso("Caixa1-despesa");
    EXPECT_NE(texto.find("SANGRIA"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("VENDA"), std::string::npos) << texto;
    ui::Free(f);

    // The rights are changed before the new window is made, because the responsible's frame is
    // checked as soon as it exists: locked, and filled with the user's own code.
    Usuario.Master = 0;
    Usuario.ConsultarOutrosResponsaveis = 0;
    Usuario.Codigo = 502;
    f = ui::New<TFormSECaixa>(nullptr);
    EXPECT_FALSE(f->FrameResponsavel->Enabled());
    EXPECT_EQ(f->FrameResponsavel->GetCodigo(), 502);
    fevereiro();
    f->BtImprimir->Click();
    texto = Impresso("Caixa1-responsavel");
    EXPECT_NE(texto.find("SANGRIA"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("VENDA"), std::string::npos) << texto;
    // The deposit has no responsible at all, and that too keeps it from a user limited to their
    // own entries.
    EXPECT_EQ(texto.find("DEPOSITO"), std::string::npos) << texto;
    ui::Free(f);
    Usuario = antes;
}

// The history in full or cut to its line, the name of who was paid, the
// simplified grouping by expense, and a single day's situation.
TEST_F(ResumoFinanceiro, CashMovementReportOptions) {
    const std::string longo = "PAGAMENTO DA CONTA DE ENERGIA ELETRICA DO MES DE JANEIRO DA LOJA";
    // Linking entry 2 to a payable turns its kind into PM and supplies the name, that of
    // FORNECEDOR 502. The CAIXA row gives the 5th a situation to print.
    Executar(Banco(), {"delete from PAGAR where ID = 9101",
                       "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, FORNECEDOR, VALOR) values "
                       "(9101, '2024-02-01', '2024-02-01', '2024-02-05', 502, 30)",
                       "update MOVCONTAS set PAGAR_ID = 9101, DESPESA = 'ENERGIA', HISTORICO = '" + longo +
                           "' where NUMLANCTO = 2",
                       "update MOVCONTAS set DESPESA = 'VENDAS' where NUMLANCTO = 1",
                       "insert into CAIXA (CONTA, DATA, SITUACAO, SALDO_FINAL) values (99999, '2024-02-05', 1, 70)"});
    const TUsuario antes = Usuario;
    Usuario.Master = 1;
    auto* f = ui::New<TFormSECaixa>(nullptr);
    auto periodo = [&f](int de, int ate) {
        f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2024, 2, de));
        f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2024, 2, ate));
    };
    // The history's box: one line, or grown to hold the whole text.
    auto alturaHistorico = [] {
        // Looks through the pages of the last report for the text that begins with the history's
        // opening words, which are there whether it was cut or not. If none is found the height is
        // 0, which fails both the equal and the greater check.
        for (const auto& pg : DMRelatorio().Resultado().Pages)
            for (const auto& i : pg.Items)
                if (i.Text.rfind("PAGAMENTO DA CONTA", 0) == 0) return i.H;
        return 0.0;
    };
    // With the same first and last day the heading reads "Dia:" and the day's situation is
    // printed; over a longer period it reads "Período:" and the situation is left out.
    periodo(5, 5);
    f->chkMostrarNome->SetChecked(true);
    f->chkHistoricoCompleto->SetChecked(false);
    f->BtImprimir->Click();
    std::string texto = Impresso("Caixa1-um-dia");
    EXPECT_NE(texto.find("Dia:05/02/2024"), std::string::npos) << texto;
    EXPECT_NE(texto.find("0000002PM"), std::string::npos) << "a payable's payment";
    EXPECT_NE(texto.find("-FORNECEDORDOIS"), std::string::npos) << "the name follows the history";
    EXPECT_NE(texto.find("Situaçãododia:FECHADO"), std::string::npos) << texto;
    EXPECT_DOUBLE_EQ(alturaHistorico(), 5.0);

    periodo(5, 5);
    f->chkMostrarNome->SetChecked(false);
    f->chkHistoricoCompleto->SetChecked(true);
    f->BtImprimir->Click();
    texto = Impresso("Caixa1-historico-completo");
    EXPECT_EQ(texto.find("FORNECEDORDOIS"), std::string::npos) << texto;
    EXPECT_GT(alturaHistorico(), 5.0) << "the whole history on more lines";

    // The grouped form lists one line per expense in place of the entries.
    periodo(2, 29);
    f->chkHistoricoCompleto->SetChecked(false);
    f->chkAgruparDespesa->SetChecked(true);
    f->chkSimplificado->SetChecked(true);
    f->BtImprimir->Click();
    texto = Impresso("Caixa1-simplificado");
    EXPECT_EQ(texto.find("Situaçãododia"), std::string::npos) << "a period";
    EXPECT_NE(texto.find("Período:02/02/2024a29/02/2024"), std::string::npos) << texto;
    EXPECT_EQ(texto.find("0000002"), std::string::npos) << "no entry rows: " << texto;
    // "Totalde" is not part of "Totaldoperíodo", so this refuses the group totals and still allows
    // the period's.
    EXPECT_EQ(texto.find("Totalde"), std::string::npos) << texto;
    EXPECT_NE(texto.find("ENERGIA/(semgrupo)0,0030,00"), std::string::npos) << texto;
    EXPECT_NE(texto.find("VENDAS/(semgrupo)100,000,00"), std::string::npos) << texto;
    // Out: 30 of ENERGIA plus the 50 of the transfer, which has no expense, gives 80.
    EXPECT_NE(texto.find("Totaldoperíodo100,0080,00"), std::string::npos) << texto;
    ui::Free(f);
    Usuario = antes;
}

// The balance brought forward and the final balance over a history of
// many days before the period, of the whole cash and of one responsible,
// as an independent sum of the entries gives them.
TEST_F(ResumoFinanceiro, CashMovementBalancesAgreeWithTheEntries) {
    std::vector<std::string> historia;
    // Forty entries, numbered 100 to 139, on 1 to 28 January, so all lie before the period. Every
    // third one takes money out, and the responsibles 501 and 502 alternate. The cents run from 10
    // to 99 and so always have two digits: i = 1 puts in 10.17 on 2 January for 502.
    for (int i = 0; i < 40; ++i)
        historia.push_back(std::string("insert into MOVCONTAS (NUMLANCTO, DATA, ") +
                           (i % 3 == 0 ? "CONTA_DEBITO" : "CONTA_CREDITO") +
                           ", VALOR, HISTORICO, RESPONSAVEL) values (" + std::to_string(100 + i) + ", dateadd(" +
                           std::to_string(i % 28) + " day to date '2024-01-01'), 99999, " + std::to_string(7 + i * 3) +
                           "." + std::to_string(10 + i * 7 % 90) + ", 'HISTORIA', " + std::to_string(501 + i % 2) + ")");
    // Entries 1 and 2 go to 502, so that the limited report has movements inside the period too.
    // Its balance must rise by 100 - 30 = 70, and that of the whole cash by 20, as entry 3 also
    // counts there.
    historia.push_back("update MOVCONTAS set RESPONSAVEL = 502 where NUMLANCTO in (1, 2)");
    Executar(Banco(), historia);
    // Adds up the entries directly in SQL, apart from the report. The sum comes back as whole
    // cents, which read as a plain integer, and is then written in the form the report prints; a
    // responsavel of 0 leaves the filter out.
    auto soma = [this](const std::string& ate, int responsavel) {
        const std::string v = teste::Valor(
            Banco(), "select cast(coalesce(sum(iif(CONTA_CREDITO = 99999, VALOR, 0)) - sum(iif(CONTA_DEBITO = "
                     "99999, VALOR, 0)), 0) * 100 as bigint) from MOVCONTAS where DATA " + ate +
                         (responsavel ? " and RESPONSAVEL = " + rtl::IntToStr(responsavel) : std::string()));
        return rtl::FormatFloat("#,##0.00", static_cast<double>(std::stoll(v)) / 100);
    };
    const TUsuario antes = Usuario;
    // 0 stands for a master user who sees the whole cash, 502 for one limited to their own
    // entries.
    for (int responsavel : {0, 502}) {
        Usuario.Master = responsavel ? 0 : 1;
        Usuario.ConsultarOutrosResponsaveis = 0;
        Usuario.Codigo = responsavel ? responsavel : antes.Codigo;
        auto* f = ui::New<TFormSECaixa>(nullptr);
        f->FramePeriodo->SetDataInicial(rtl::EncodeDate(2024, 2, 2));
        f->FramePeriodo->SetDataFinal(rtl::EncodeDate(2024, 2, 29));
        f->BtImprimir->Click();
        const std::string texto = Impresso("Caixa1-saldos-" + rtl::IntToStr(responsavel));
        ui::Free(f);
        const std::string anterior = soma("< '2024-02-02'", responsavel);
        const std::string final = soma("<= '2024-02-29'", responsavel);
        // A zero here would mean that the January entries were not counted, and the comparison
        // below would prove little.
        EXPECT_NE(anterior, "0,00");
        EXPECT_NE(texto.find("Saldoanterior" + anterior), std::string::npos) << anterior << "\n" << texto;
        EXPECT_NE(texto.find("Saldofinal" + final), std::string::npos) << final << "\n" << texto;
    }
    Usuario = antes;
}

// The sheet of one cash entry, from the day's list of the register.
TEST_F(ResumoFinanceiro, EntrySheet) {
    Executar(Banco(), {"update MOVCONTAS set NUMDOC = 'NF 12', DESPESA = 'RETIRADAS', RESPONSAVEL = 501, "
                       "OBSERVACOES = 'LEVADO AO BANCO' where NUMLANCTO = 2"});
    CopiarModelos("business/finance/Relatorios", {"MovContas2"});
    EXPECT_GE(ImportarRelatoriosPasta(&Banco()), 1);
    const TUsuario antes = Usuario;
    Usuario.Master = 1;   // sees every responsible's entries
    auto dm = teste::NovoModulo<TDMCaixa>(Banco());
    const bool achou = dm->Localizar("NUMLANCTO", "2");
    // The user is put back before the assertion, which leaves the test at once when it fails.
    Usuario = antes;
    ASSERT_TRUE(achou);
    // The preview is modal and would hold up the test, so the handler that closes it is set before
    // the sheet is asked for.
    dialogs->ExpectModal("FormVisualizaRelatorio", [](ui::TCustomForm& f) { f.Close(); });
    dm->ImprimirFicha();
    const std::string texto = Impresso("MovContas2");
    for (const char* esperado : {"Fichademovimentaçãoemconta", "Lançamentonº0000002", "Data05/02/2024",
                                 "DocumentoNF12", "Contaadébito99999-CAIXA", "HistóricoSANGRIA", "DespesaRETIRADAS",
                                 "Responsável00501-CLIENTEUM", "ValorR$30,00", "ObservaçõesLEVADOAOBANCO"})
        EXPECT_NE(texto.find(esperado), std::string::npos) << esperado << "\n" << texto;
}

#ifdef QUARV_TESTE_QT
class ResumoFinanceiroJanelas : public ui::qt::QtUiTest {};

// The five report selections from the main menu as real windows: one per
// summary mode, the cash movement once; their layout holds and a
// screenshot of each is kept.
TEST_F(ResumoFinanceiroJanelas, FromTheMenu) {
    // This fixture does not derive from the report one, so the folders, the provider, the user and
    // the registrations are set up by hand.
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseFinanceiro();
    RegistrarBancoPrincipal([&bd] { return &bd; });
    const TUsuario antes = Usuario;
    Usuario.Codigo = 7;
    Usuario.Master = 1;
    const std::string pasta = OutputDir() + "/caixa";
    std::filesystem::create_directories(pasta);
    LimparRegistrosMenu();
    // The selections are registered before the menu is built, as the clicks below look up their
    // items by name.
    RegistrarResumoFinanceiro();
    RegistrarSelecaoCaixa();
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    principal->SetName("FormPrincipal");
    auto* menu = new TMenuPrincipal(*principal);
    // The position in this list is the mode the item must open, 0 for the daily to 3 for the
    // yearly summary.
    const char* itens[] = {"Dirio1", "Perodo1", "Mensal1", "Anual1"};
    std::vector<ui::TCustomForm*> abertas;
    for (int modo = 0; modo < 4; ++modo) {
        menu->Item(itens[modo])->Click();
        TFormSEResumoFin* f = nullptr;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* r = dynamic_cast<TFormSEResumoFin*>(ui::Screen().Forms(i)); r && r->Modo() == modo) f = r;
        ASSERT_NE(f, nullptr) << itens[modo];
        // Lets the new window handle its pending events before its layout is examined and its
        // picture taken.
        ui::Application().ProcessMessages();
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << itens[modo];
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, pasta + "/FormSEResumoFin-" + std::to_string(modo) + ".png"));
        abertas.push_back(f);
    }
    // The daily window from the loop is still open, so a second click must leave the count at one.
    menu->Item("Dirio1")->Click();
    int diarios = 0;
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* r = dynamic_cast<TFormSEResumoFin*>(ui::Screen().Forms(i)); r && r->Modo() == 0) ++diarios;
    EXPECT_EQ(diarios, 1) << "the open daily summary comes back";
    menu->Item("MovimentodoCaixa2")->Click();
    auto* caixa = ui::Screen().FindForm<TFormSECaixa>();
    ASSERT_NE(caixa, nullptr);
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::qt::UnknownLayoutFaults(*caixa), std::vector<std::string>{});
    EXPECT_TRUE(ui::qt::SaveScreenshot(*caixa, pasta + "/FormSECaixa.png"));
    abertas.push_back(caixa);
    // The selection windows are freed before the main form, and the global registrations are
    // emptied after both.
    for (ui::TCustomForm* f : abertas) ui::Free(f);
    ui::Free(principal);
    LimparRegistrosMenu();
    RegistrarBancoPrincipal({});
    Usuario = antes;
}
#endif

}  // namespace
