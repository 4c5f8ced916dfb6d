/*
 * Exercises the monthly PIS and COFINS assessment at three levels: the window reached from the
 * menu, the data module behind it, and the free functions that class a document line by its CST.
 * The first fixture registers the settings database as the main one and empties the assessment
 * table around each test. The second builds on it with the documents of March 2025, from which the
 * recalculation gathers credits, contributions and other revenue. Data flows from those inserted
 * documents through RecalcularApuracao into the module's unsaved data sets, and reaches the tables
 * when Gravar runs. Dialog answers are queued before the call that asks for them, and user options
 * are written to the user's ini file before the recalculation that reads them.
 */
#include "business/tax/ApuracaoPisCofins.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "business/tax/ApuracaoPisCofinsDados.h"
#include "framework/BotoesEdicaoPeqFrame.h"
#include "business/tax/ModeloDF.h"
#include "common/BaseTesteParametros.h"
#include "common/MenuPrincipalTeste.h"
#include "common/PastasTeste.h"
#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/ScriptedInteraction.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Files.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Tabs.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Points the main database registration at the settings database, so that windows opened from the
// menu and modules made directly work on the same data. Tests read the assessment's child tables
// without a filter, which gives one predictable value only while no other assessment has rows
// there.
class ApuracaoPisCofins : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        db::TIBDatabase& bd = teste::BaseParametros();
        RegistrarBancoPrincipal([&bd] { return &bd; });
        // One month can be assessed once per contribution, so a row left for the same month would
        // make setting its year raise an error in the tests that enter it.
        Executar(bd, {"delete from APURACAO_PIS_COFINS"});
    }
    void TearDown() override {
        Executar(teste::BaseParametros(), {"delete from APURACAO_PIS_COFINS"});
        // The registered function refers to the settings database, so an empty one replaces it
        // before the base class tears the UI down and nothing later reaches that database through
        // the registration.
        RegistrarBancoPrincipal({});
        ui::UiTest::TearDown();
    }
    // Supplies a root folder of this test's own; the branch database path that must not exist is
    // built under it.
    teste::TPastasTemporarias pastas;
};

TEST_F(ApuracaoPisCofins, BothMenuItemsOpenTheWindowOfTheirContributionWithItsFourPages) {
#ifdef QUARV_TESTE_QT
    // Passes the scripted dialogs to the Qt backend, which has to happen before the menu creates
    // any window. In a build without Qt the page loop below checks captions and page switching
    // alone.
    ui::qt::InstallForTest(dialogs, "apuracao-pis-cofins");
#endif
    // The callback registers the tax windows for this menu; LimparRegistrosMenu at the end of the
    // test undoes the registration so that it does not carry over to the next test.
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasTributos(); });
    for (const auto& [item, titulo] : {std::pair{"ApuraodoPIS1", "Apuração do PIS"},
                                       std::pair{"ApuraodaCOFINS1", "Apuração da COFINS"}}) {
        menu->Executar(item);
        ui::Application().ProcessMessages();
        // Both contributions open the same window class, and the PIS window is still open when the
        // COFINS one is sought. The caption is therefore what tells them apart; looking up by
        // class alone could return the wrong one.
        TFormApuracaoPisCofins* f = nullptr;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* a = dynamic_cast<TFormApuracaoPisCofins*>(ui::Screen().Forms(i)); a && a->Caption() == titulo)
                f = a;
        ASSERT_NE(f, nullptr) << item;
        EXPECT_EQ(f->DMApuracao()->Imposto(), std::string(item) == "ApuraodoPIS1" ? 0 : 1);
        ASSERT_EQ(f->PCEdicao->PageCount(), 4);
        const char* paginas[] = {"&1 Principal", "&2 Créditos", "&3 Débitos", "&4 Outras receitas"};
        for (int p = 0; p < 4; ++p) {
            EXPECT_EQ(f->PCEdicao->Pages(p)->Caption(), paginas[p]);
            // Each page is made current before its layout is examined and its picture taken, with
            // the messages processed in between so that the page is laid out and drawn first.
            f->PCEdicao->SetActivePageIndex(p);
#ifdef QUARV_TESTE_QT
            ui::Application().ProcessMessages();
            EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << titulo << " " << p;
            const std::string dir = rtl::amostras::PastaAmostras("apuracao-pis-cofins");
            EXPECT_TRUE(ui::qt::SaveScreenshot(*f, dir + "/" + f->Name() + "-" + std::to_string(p + 1) + ".png"));
#endif
        }
        // The item is run a second time with its window already open. Windows are counted by
        // caption, so the other contribution's window does not disturb the expected count of one.
        menu->Executar(item);
        int abertas = 0;
        for (int i = 0; i < ui::Screen().FormCount(); ++i)
            if (auto* a = dynamic_cast<TFormApuracaoPisCofins*>(ui::Screen().Forms(i)); a && a->Caption() == titulo)
                ++abertas;
        EXPECT_EQ(abertas, 1) << "the open window comes forward";
    }
    while (auto* f = ui::Screen().FindForm<TFormApuracaoPisCofins>()) ui::Free(f);
    LimparRegistrosMenu();
}

// Amounts in expectations are written with a decimal point, as std::stod reads them in the default
// C locale, while text typed into the fields uses the comma of the Brazilian format: R("3.3")
// against "1,65".
rtl::Currency R(const char* v) { return rtl::Currency::FromDouble(std::stod(v)); }

// Each page edits its current row in fields with look-ups, a post/cancel
// navigator and the small new/edit/delete buttons; the rows under a credit
// or a contribution are under a tab set, their codes in lists.
TEST_F(ApuracaoPisCofins, ThePagesEditTheirRowsInFieldsWithLookupsAndLists) {
    db::TIBDatabase& bd = teste::BaseParametros();
    // The list runs twice: before the inserts, so that codes already in the tables do not collide
    // with them, and at the end, to take the inserted ones out again.
    const std::vector<std::string> tabelas = {
        "delete from TIPO_CREDITO_PIS_COFINS where CODIGO in ('101', '102')",
        "delete from TIPO_CONTRIBUICAO_SOCIAL where CODIGO in ('01', '51')",
        "delete from TIPO_AJUSTE_PIS_COFINS where COD_AJUSTE = '01'",
        "delete from TIPO_NATUREZA_RECEITA_PIS_COF where CST in ('06', '07') and CODIGO in ('101', '201')"};
    Executar(bd, tabelas);
    // The codes must exist before the menu opens the window, because the module reads its credit
    // type and contribution look-ups when it gets its database. Two natures under different CSTs
    // are inserted so that the nature list can be seen to depend on the CST.
    Executar(bd, {"insert into TIPO_CREDITO_PIS_COFINS (CODIGO, DESCRICAO) values ('101', 'Crédito vinculado à receita tributada')",
                  "insert into TIPO_CREDITO_PIS_COFINS (CODIGO, DESCRICAO) values ('102', 'Crédito a alíquotas diferenciadas')",
                  "insert into TIPO_CONTRIBUICAO_SOCIAL (CODIGO, DESCRICAO) values ('01', 'Contribuição não-cumulativa')",
                  "insert into TIPO_CONTRIBUICAO_SOCIAL (CODIGO, DESCRICAO) values ('51', 'Contribuição cumulativa')",
                  "insert into TIPO_AJUSTE_PIS_COFINS (COD_AJUSTE, DESCRICAO) values ('01', 'Ajuste oriundo de ação judicial')",
                  "insert into TIPO_NATUREZA_RECEITA_PIS_COF (CST, CODIGO, DESCRICAO) values ('06', '101', 'Gasolina de aviação')",
                  "insert into TIPO_NATUREZA_RECEITA_PIS_COF (CST, CODIGO, DESCRICAO) values ('07', '201', 'Livros')"});
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasTributos(); });
    menu->Executar("ApuraodoPIS1");
    auto* f = ui::Screen().FindForm<TFormApuracaoPisCofins>();
    ASSERT_NE(f, nullptr);
    TDMApuracaoPisCofins& dm = *f->DMApuracao();
    auto campo = [f](const char* nome) { return f->Find<ui::TDBEdit>(nome); };
    // Types into a field as a user would: the old content is selected first so that the text
    // replaces it instead of joining it. The ASSERT inside ends this lambda alone, so after a
    // missing field the test goes on with the next step.
    auto digitar = [&](const char* nome, const char* texto) {
        ui::TDBEdit* e = campo(nome);
        ASSERT_NE(e, nullptr) << nome;
        EXPECT_FALSE(e->ReadOnly()) << nome;
        e->SetFocus();
        e->SelectAll();
        ui::TypeText(e, texto);
    };
    // Nothing is added while the assessment is only shown.
    f->PCEdicao->SetActivePage(f->tsCreditos);
    // The module is still in its viewing state here, so the button must leave the credit rows
    // alone. The same is checked for the revenue rows after the save at the end.
    f->fbCreditos->btnNovo->Click();
    EXPECT_FALSE(dm.TabelaDetalhe.Active() && db::InEditModes(dm.TabelaDetalhe.State()));

    f->BtNovo->Click();
    dm.TabelaPrincipal.FieldByName("MES")->SetAsInteger(4);
    dm.TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);

    // A credit: its type from the look-up that shows code and description.
    f->PCEdicao->SetActivePage(f->tsCreditos);
    // The grid only shows the credits and chooses the current one; values are entered through the
    // fields around it, where the derived ones are read-only.
    EXPECT_TRUE(f->GrdDetalhe->ReadOnly());
    f->fbCreditos->btnNovo->Click();
    EXPECT_EQ(f->ActiveControl(), f->cbTipoCredito);
    // The row is found by its full "code - description" text because its position depends on what
    // else the table holds. UserSelect takes the position, and the field then receives the code
    // alone, "101".
    const int tipo = f->cbTipoCredito->Items().IndexOf("101 - Crédito vinculado à receita tributada");
    ASSERT_GE(tipo, 0);
    f->cbTipoCredito->UserSelect(tipo);
    f->cbOrigemCredito->UserSelect(0);
    digitar("edBaseCredito", "200");
    digitar("edAliquotaCredito", "1,65");
    digitar("edUtilizadoCredito", "3");
    // These four are results of the formulas: a typed value would be at odds with the base, the
    // rate and the adjustments they come from. Here 200.00 at 1.65 % gives a credit of 3.30, and
    // the 3.00 used leaves 0.30.
    for (const char* n : {"edValorCredito", "edAcrescimoCredito", "edDisponivelCredito", "edSaldoCredito"})
        EXPECT_TRUE(campo(n)->ReadOnly()) << n;
    f->nvCreditos->BtnClick(ui::nbPost);
    db::TDataSet& c = dm.TabelaDetalhe;
    EXPECT_EQ(c.FieldByName("TIPO_CREDITO")->AsString(), "101");
    EXPECT_EQ(c.FieldByName("ORIGEM_CREDITO")->AsInteger(), 0);
    EXPECT_EQ(c.FieldByName("VALOR_CREDITO")->AsCurrency(), R("3.3"));
    EXPECT_EQ(campo("edSaldoCredito")->Text(), c.FieldByName("SALDO_FINAL")->DisplayText());
    // Its adjustments under the second tab, kind and code from their lists.
    EXPECT_TRUE(f->grdDetCreditos->Visible());
    EXPECT_FALSE(f->grdAjustesCreditos->Visible());
    // The detail and the adjustments share one area, so choosing a tab shows one grid and hides
    // the other. UserSelect's result is asserted because the adjustment cells clicked below need
    // their grid visible.
    ASSERT_TRUE(f->tabCreditos->UserSelect(1));
    EXPECT_FALSE(f->grdDetCreditos->Visible());
    ASSERT_TRUE(f->grdAjustesCreditos->Visible());
    ui::TDBGrid* g = f->grdAjustesCreditos;
    // Position 1 follows the empty entry and the reduction in the list's order; the text chosen is
    // stored below as the number 1 in TIPO_AJUSTE, not as its description.
    EXPECT_EQ(g->Columns()[3]->PickList.IndexOf("1 - Acréscimo"), 1);
    EXPECT_GE(g->Columns()[5]->PickList.IndexOf("01 - Ajuste oriundo de ação judicial"), 0);
    EXPECT_GE(f->grdDetCreditos->Columns()[2]->PickList.IndexOf("01 - Aquisição de bens para revenda"), 0);
    dm.dstAjustesCreditos.Append();
    // The row is appended before its cells are clicked, so the clicks land on the new adjustment.
    // The kind, the code and the value then go through the cell editors, which turn a list entry
    // into its code.
    g->CellClick(0, 3);
    EXPECT_TRUE(g->EditorMode()) << "a cell with a list opens its editor";
    ASSERT_TRUE(g->SetCellText("1 - Acréscimo"));
    g->CellClick(0, 5);
    ASSERT_TRUE(g->SetCellText("01 - Ajuste oriundo de ação judicial"));
    g->CellClick(0, 4);
    ASSERT_TRUE(g->SetCellText("0,7"));
    dm.dstAjustesCreditos.Post();
    // The adjustment is of the credit's type and rate.
    EXPECT_EQ(dm.dstAjustesCreditos.FieldByName("ALIQUOTA")->AsCurrency(), R("1.65"));
    EXPECT_EQ(dm.dstAjustesCreditos.FieldByName("TIPO_AJUSTE")->AsInteger(), 1);
    EXPECT_EQ(rtl::Trim(dm.dstAjustesCreditos.FieldByName("COD_AJUSTE")->AsString()), "01");
    // Posting the adjustment carries its 0.70 up to the credit: 3.30 + 0.70 is 4.00 available,
    // less the 3.00 used leaves the 1.00 that the saved row must show as well.
    EXPECT_EQ(c.FieldByName("VALOR_AJ_ACRESCIMO")->AsCurrency(), R("0.7"));
    EXPECT_EQ(c.FieldByName("SALDO_FINAL")->AsCurrency(), R("1"));

    // A contribution of code 51: the cumulative total.
    f->PCEdicao->SetActivePage(f->tsDebitos);
    f->fbDebitos->btnNovo->Click();
    EXPECT_EQ(f->ActiveControl(), f->cbCodContribSocial);
    const int codigo = f->cbCodContribSocial->Items().IndexOf("51 - Contribuição cumulativa");
    ASSERT_GE(codigo, 0);
    f->cbCodContribSocial->UserSelect(codigo);
    digitar("edReceitaBruta", "1000");
    digitar("edBaseDebito", "1000");
    digitar("edAliquotaDebito", "0,65");
    EXPECT_TRUE(campo("edLiquidoDebito")->ReadOnly());
    f->nvDebitos->BtnClick(ui::nbPost);
    // 1000.00 at 0.65 % is 6.50. The code starts with "5", so the value goes to the cumulative
    // total of the month and not to the non-cumulative one.
    EXPECT_EQ(dm.dstDetDebitos.FieldByName("VALOR_LIQ_CONTRIB")->AsCurrency(), R("6.5"));
    EXPECT_EQ(dm.TabelaPrincipal.FieldByName("VALOR_BRUTO_CONTRIB_CUM")->AsCurrency(), R("6.5"));
    EXPECT_GE(f->grdCooperativas->Columns()[2]->PickList.IndexOf("06 - Cooperativa de Médicos"), 0);
    ASSERT_TRUE(f->tabDebitos->UserSelect(1));
    EXPECT_TRUE(f->grdAjustesDebitos->Visible());
    EXPECT_FALSE(f->grdCooperativas->Visible());
    // Editing a row in the fields, and cancelling with the navigator.
    f->fbDebitos->btnAlterar->Click();
    EXPECT_EQ(dm.dstDetDebitos.State(), db::TDataSetState::dsEdit);
    digitar("edDiferidoDebito", "1");
    // Cancelling must drop the typed deferral without touching the posted row or the month's
    // totals; the saved contribution is compared further down.
    f->nvDebitos->BtnClick(ui::nbCancel);
    EXPECT_EQ(dm.dstDetDebitos.FieldByName("VALOR_DIFERIDO")->AsCurrency(), R("0"));

    // Revenue without contribution: its CST from the combo, its detail's
    // natures those of the CST.
    f->PCEdicao->SetActivePage(f->tsOutrasReceitas);
    f->fbIsentas->btnNovo->Click();
    EXPECT_EQ(f->ActiveControl(), f->cbCSTIsenta);
    const int cst = f->cbCSTIsenta->Items().IndexOf("06 - Operação Tributável a Alíquota zero");
    ASSERT_GE(cst, 0);
    f->cbCSTIsenta->UserSelect(cst);
    digitar("edReceitaIsenta", "80");
    f->nvIsentas->BtnClick(ui::nbPost);
    EXPECT_EQ(dm.dstIsentas.FieldByName("CST")->AsString(), "06");
    // The new detail row takes the CST of the revenue row above it, \"06\", and that decides the
    // natures offered: 101 belongs to CST 06 and 201 to CST 07.
    dm.dstDetIsentas.Append();
    // A reference to the column's own list, not a copy, so the second look-up below sees the list
    // as rebuilt for CST 07.
    const rtl::TStringList& naturezas = f->grdDetIsentas->Columns()[1]->PickList;
    EXPECT_GE(naturezas.IndexOf("101 - Gasolina de aviação"), 0);
    EXPECT_LT(naturezas.IndexOf("201 - Livros"), 0);
    dm.dstDetIsentas.FieldByName("CST")->SetAsString("07");
    EXPECT_GE(naturezas.IndexOf("201 - Livros"), 0) << "rebuilt when the CST changes";
    // The row served only to drive the list. Left pending, it would be in the way of the save that
    // follows.
    dm.dstDetIsentas.Cancel();

    f->BtGravar->Click();
    // Joining the columns with || makes the database return one text, with the numbers in the
    // scale of their columns, hence "1.00" with a point whatever the format of the fields.
    EXPECT_EQ(Valor(bd, "select TIPO_CREDITO || ' ' || ORIGEM_CREDITO || ' ' || SALDO_FINAL from "
                        "APURACAO_PIS_COFINS_CREDITOS"),
              "101 0 1.00");
    EXPECT_EQ(Valor(bd, "select COD_CONTRIB_SOCIAL || ' ' || VALOR_TOTAL from APURACAO_PIS_DET_DEBITOS"), "51 1000.00");
    EXPECT_EQ(Valor(bd, "select CST || ' ' || VALOR_RECEITA_BRUTA from APURACAO_PIS_ISENTAS"), "06 80.00");
    // Shown again, the rows cannot be added to.
    f->fbIsentas->btnNovo->Click();
    EXPECT_FALSE(db::InEditModes(dm.dstIsentas.State()));
    EXPECT_TRUE(f->grdDetIsentas->ReadOnly());
    while (auto* a = ui::Screen().FindForm<TFormApuracaoPisCofins>()) ui::Free(a);
    // Runs after the windows are freed, so that no open window outlives its menu registration.
    LimparRegistrosMenu();
    Executar(bd, tabelas);
}

// Follows the values up through the formulas without a window: row, then regime total, then amount
// due, then amount to pay. Each expectation builds on the values set before it, so a changed
// amount near the top shifts the ones below it.
TEST_F(ApuracaoPisCofins, TheFormulasCascadeFromTheRowsToTheAmountsToPay) {
    db::TIBDatabase& bd = teste::BaseParametros();
    auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
    dm->SetImposto(0);
    dm->Novo();
    db::TDataSet& a = dm->TabelaPrincipal;
    EXPECT_EQ(a.FieldByName("IMPOSTO")->AsInteger(), 0);
    a.FieldByName("MES")->SetAsInteger(2);
    a.FieldByName("ANO")->SetAsInteger(2025);
    // The period's dates are worked out from the month and the year together, so both are set
    // before they are read; February 2025 gives the 28th as its last day.
    EXPECT_EQ(a.FieldByName("DATA_INICIAL")->AsDateTime(), rtl::EncodeDate(2025, 2, 1));
    EXPECT_EQ(a.FieldByName("DATA_FINAL")->AsDateTime(), rtl::EncodeDate(2025, 2, 28));

    // A non-cumulative and a cumulative contribution.
    db::TDataSet& d = dm->dstDetDebitos;
    d.Append();
    d.FieldByName("COD_CONTRIB_SOCIAL")->SetAsString("01");
    d.FieldByName("BASE_CALCULO")->SetAsCurrency(R("1000"));
    d.FieldByName("ALIQUOTA")->SetAsFloat(1.65);
    EXPECT_EQ(d.FieldByName("VALOR_BRUTO_CONTRIB")->AsCurrency(), R("16.5"));
    // The increase is added to the gross value: 16.50 + 0.50 is 17.00 net. It is this net value,
    // not the 16.50, that the month's total takes below, although that column is named for the
    // gross contribution.
    d.FieldByName("VALOR_AJ_ACRESCIMO")->SetAsCurrency(R("0.5"));
    EXPECT_EQ(d.FieldByName("VALOR_LIQ_CONTRIB")->AsCurrency(), R("17"));
    d.Post();
    d.Append();
    d.FieldByName("COD_CONTRIB_SOCIAL")->SetAsString("51");
    d.FieldByName("BASE_CALCULO")->SetAsCurrency(R("1000.77"));
    d.FieldByName("ALIQUOTA")->SetAsFloat(0.65);
    EXPECT_EQ(d.FieldByName("VALOR_BRUTO_CONTRIB")->AsCurrency(), R("6.51")) << "6.505 to the cent, half up";
    d.Post();
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_NCUM")->AsCurrency(), R("17"));
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_CUM")->AsCurrency(), R("6.51"));

    // A credit used in part.
    db::TDataSet& c = dm->TabelaDetalhe;
    c.Append();
    c.FieldByName("TIPO_CREDITO")->SetAsString("101");
    c.FieldByName("BASE_CALCULO")->SetAsCurrency(R("200"));
    c.FieldByName("ALIQUOTA")->SetAsFloat(1.65);
    EXPECT_EQ(c.FieldByName("VALOR_CREDITO")->AsCurrency(), R("3.3"));
    // The amount used is entered by hand here; the recalculation would work it out from the
    // contribution instead. 200.00 at 1.65 % is 3.30 available, so using 3.00 leaves 0.30 as the
    // balance.
    c.FieldByName("VALOR_CRED_UTILIZADO")->SetAsCurrency(R("3"));
    EXPECT_EQ(c.FieldByName("VALOR_CRED_DISPONIVEL")->AsCurrency(), R("3.3"));
    EXPECT_EQ(c.FieldByName("SALDO_FINAL")->AsCurrency(), R("0.3"));
    c.Post();
    EXPECT_EQ(a.FieldByName("VALOR_CRED_UTILIZADO")->AsCurrency(), R("3"));
    // The chain for the month: 17.00 of non-cumulative contribution less 3.00 of credit is 14.00
    // due, less 1.00 withheld is 13.00 to pay, and with the cumulative 6.51 the whole comes to
    // 19.51.
    EXPECT_EQ(a.FieldByName("VALOR_LIQ_CONTRIB_NCUM")->AsCurrency(), R("14"));
    a.FieldByName("VALOR_RETIDO_NCUM")->SetAsCurrency(R("1"));
    EXPECT_EQ(a.FieldByName("VALOR_RECOLHER_NCUM")->AsCurrency(), R("13"));
    EXPECT_EQ(a.FieldByName("VALOR_RECOLHER")->AsCurrency(), R("19.51"));
    // More credit than contribution: nothing due, never below zero.
    a.FieldByName("VALOR_CRED_ANTERIOR")->SetAsCurrency(R("20"));
    // 17.00 - 3.00 - 20.00 would be -6.00, which is held at 0.00. The floor applies to the amount
    // due alone: taking the 1.00 withheld from it then gives -1.00.
    EXPECT_EQ(a.FieldByName("VALOR_LIQ_CONTRIB_NCUM")->AsCurrency(), R("0"));
    EXPECT_EQ(a.FieldByName("VALOR_RECOLHER_NCUM")->AsCurrency(), R("-1")) << "the withheld value may exceed it";
    // Undone so that the saved amounts further down rest on the contribution, the 3.00 of credit
    // and the 1.00 withheld: 17.00 - 3.00 - 1.00 is the 13.00 read back.
    a.FieldByName("VALOR_CRED_ANTERIOR")->SetAsCurrency(R("0"));
    // A deleted contribution leaves the totals.
    ASSERT_TRUE(d.Locate("COD_CONTRIB_SOCIAL", rtl::Variant(std::string("51"))));
    // Delete acts on the current row, which is why the code 51 row is located first; removing the
    // code 01 row by mistake would take away the 17.00 instead of the 6.51.
    d.Delete();
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_CUM")->AsCurrency(), R("0"));
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(bd, "select VALOR_RECOLHER || ' ' || VALOR_CRED_UTILIZADO from APURACAO_PIS_COFINS"), "13.00 3.00");
    EXPECT_EQ(Valor(bd, "select list(COD_CONTRIB_SOCIAL || ' ' || VALOR_LIQ_CONTRIB) from APURACAO_PIS_DET_DEBITOS"),
              "01 17.00");
    EXPECT_EQ(Valor(bd, "select SALDO_FINAL || '' from APURACAO_PIS_COFINS_CREDITOS"), "0.30");

    // A second PIS assessment of the same month is refused; a COFINS one is not.
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(2);
    try {
        // The refusal comes as soon as the month and the year are both known, not at the save. The
        // exception leaves the new row open, so it is given up with Desistir before the COFINS
        // module starts.
        dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
        ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Apuração do PIS para o mês '2/2025' já está cadastrada");
    }
    dm->Desistir();
    auto cofins = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
    // SetImposto comes before Novo because the contribution decides which assessments are open and
    // goes into the new row. The same month is then accepted, since the duplicate check is made
    // within one contribution.
    cofins->SetImposto(1);
    cofins->Novo();
    cofins->TabelaPrincipal.FieldByName("MES")->SetAsInteger(2);
    cofins->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
    EXPECT_TRUE(cofins->Gravar());
}

// Checks the way up from the rows below a credit: their bases make the credit's base, their
// adjustments its increases and reductions, and the deletion of the credit takes both sets of rows
// with it.
TEST_F(ApuracaoPisCofins, DetailsAndAdjustmentsFeedTheirCreditAndGoWithIt) {
    db::TIBDatabase& bd = teste::BaseParametros();
    auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(bd);
    dm->SetImposto(1);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(3);
    dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
    db::TDataSet& c = dm->TabelaDetalhe;
    c.Append();
    c.FieldByName("TIPO_CREDITO")->SetAsString("101");
    c.FieldByName("ALIQUOTA")->SetAsFloat(7.6);
    c.FieldByName("VALOR_CRED_UTILIZADO")->SetAsCurrency(R("5"));
    // The credit is posted with no base yet, so that the detail rows have a parent with a type and
    // a rate to belong to. Its base of 250.50 then comes from the two details, not from typing.
    c.Post();
    db::TDataSet& det = dm->dstDetCreditos;
    for (const char* base : {"100", "150.5"}) {
        det.Append();
        // The two rows get different natures, so they remain distinct details of one credit;
        // comparing through std::string compares the text and not the pointers.
        det.FieldByName("NATUREZA_CREDITO")->SetAsString(std::string(base) == "100" ? "01" : "02");
        det.FieldByName("CST")->SetAsString("50");
        det.FieldByName("BASE_CALCULO")->SetAsCurrency(R(base));
        det.Post();
    }
    EXPECT_EQ(c.FieldByName("BASE_CALCULO")->AsCurrency(), R("250.5"));
    EXPECT_EQ(c.FieldByName("VALOR_CREDITO")->AsCurrency(), R("19.04")) << "250.50 x 7.6 %, to the cent";
    db::TDataSet& aj = dm->dstAjustesCreditos;
    aj.Append();
    EXPECT_EQ(aj.FieldByName("ITEM")->AsInteger(), 1);
    aj.FieldByName("TIPO_AJUSTE")->SetAsInteger(1);
    aj.FieldByName("VALOR_AJUSTE")->SetAsCurrency(R("2"));
    aj.Post();
    aj.Append();
    EXPECT_EQ(aj.FieldByName("ITEM")->AsInteger(), 2);
    // No kind is given to this second adjustment, and it counts as a reduction: that is the
    // default of a new row. With the first one the credit has 19.04 + 2.00 - 0.50, or 20.54,
    // available.
    aj.FieldByName("VALOR_AJUSTE")->SetAsCurrency(R("0.5"));
    aj.Post();
    EXPECT_EQ(c.FieldByName("VALOR_AJ_ACRESCIMO")->AsCurrency(), R("2"));
    EXPECT_EQ(c.FieldByName("VALOR_AJ_REDUCAO")->AsCurrency(), R("0.5"));
    EXPECT_EQ(c.FieldByName("VALOR_CRED_DISPONIVEL")->AsCurrency(), R("20.54"));
    // An adjustment turned from reduction to increase moves its value.
    aj.Edit();
    aj.FieldByName("TIPO_AJUSTE")->SetAsInteger(1);
    aj.Post();
    EXPECT_EQ(c.FieldByName("VALOR_AJ_ACRESCIMO")->AsCurrency(), R("2.5"));
    EXPECT_EQ(c.FieldByName("VALOR_AJ_REDUCAO")->AsCurrency(), R("0"));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("VALOR_CRED_UTILIZADO")->AsCurrency(), R("5"));
    // The credit goes with its detail and adjustments, and off the month.
    c.Delete();
    EXPECT_TRUE(det.IsEmpty());
    EXPECT_TRUE(aj.IsEmpty());
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("VALOR_CRED_UTILIZADO")->AsCurrency(), R("0"));
    dm->Desistir();
}

// A plain TEST without the fixture, because the classification depends on its arguments alone and
// needs neither database nor window.
TEST(ApuracaoPisCofinsCST, EachLineGoesWhereItsCSTSends) {
    using O = TOrigemLinhaPisCofins;
    using D = TDestinoPisCofins;
    // Each row gives a line's CST, origin, incidence and PIS rate, then the expected destination.
    // An incidence of 3 lies outside the three options and sends a CST 01 sale nowhere. CST 50 at
    // 1.2 % is type 102 for goods but 101 for a service. The rate 1.650000000000001 still counts
    // as the basic 1.65, since the difference is far below the tolerance.
    const struct {
        const char* cst;
        O origem;
        int incidencia;
        double aliquotaPIS;
        D destino;
        const char* codigo;
        // Defaults to empty, so the rows that are not apportioned can leave it out and are still
        // checked to name no markets.
        const char* mercados = "";
    } casos[] = {
        {"01", O::Mercadoria, 0, 1.65, D::Debito, "01"},  {"02", O::Servico, 2, 1.65, D::Debito, "02"},
        {"03", O::Mercadoria, 1, 1.65, D::Debito, "53"},  {"01", O::Compra, 0, 1.65, D::Nenhum, ""},
        {"01", O::Mercadoria, 3, 1.65, D::Nenhum, ""},    {"", O::Mercadoria, 1, 0, D::Debito, "51"},
        {"xx", O::Servico, 0, 0, D::Debito, "01"},        {"04", O::Servico, 0, 0, D::OutraReceita, "04"},
        {"05", O::Mercadoria, 0, 0, D::Debito, "32"},     {"05", O::Servico, 0, 0, D::OutraReceita, "05"},
        {"05", O::Compra, 0, 0, D::Nenhum, ""},           {"09", O::Mercadoria, 1, 0, D::OutraReceita, "09"},
        // Credits by the markets of their revenue and the rate.
        {"50", O::Mercadoria, 0, 1.65, D::Credito, "101"}, {"50", O::Mercadoria, 0, 1.2, D::Credito, "102"},
        {"50", O::Compra, 2, 1.650000000000001, D::Credito, "101"}, {"50", O::Servico, 0, 1.2, D::Credito, "101"},
        {"50", O::Mercadoria, 1, 1.65, D::Nenhum, ""},    {"51", O::Compra, 0, 0, D::Credito, "202"},
        {"51", O::Compra, 0, 1.65, D::Credito, "201"},    {"52", O::Servico, 0, 0, D::Credito, "301"},
        {"52", O::Compra, 0, 0.8, D::Credito, "302"},
        // Apportioned between markets: the type's last digits and the markets.
        {"53", O::Mercadoria, 0, 1.2, D::CreditoRateado, "02", "12"},
        {"54", O::Compra, 0, 1.65, D::CreditoRateado, "01", "13"},
        {"55", O::Servico, 2, 0.8, D::CreditoRateado, "01", "23"},
        {"56", O::Compra, 0, 1.65, D::CreditoRateado, "01", "123"}, {"56", O::Compra, 1, 1.65, D::Nenhum, ""},
        // Presumed credits.
        {"60", O::Mercadoria, 0, 0, D::Credito, "107"},   {"61", O::Compra, 0, 1.65, D::Credito, "207"},
        {"62", O::Compra, 0, 0, D::Credito, "307"},       {"63", O::Compra, 0, 1.65, D::CreditoRateado, "07", "12"},
        {"66", O::Compra, 0, 0, D::CreditoRateado, "07", "123"},
        // No credit.
        {"67", O::Compra, 0, 1.65, D::Nenhum, ""},        {"70", O::Compra, 0, 1.65, D::Nenhum, ""},
        {"71", O::Mercadoria, 0, 0, D::Nenhum, ""},       {"72", O::Servico, 2, 0, D::Nenhum, ""},
        {"75", O::Compra, 0, 1.65, D::Nenhum, ""},        {"49", O::Mercadoria, 0, 0, D::Nenhum, ""},
        {"73", O::Compra, 0, 0, D::Nenhum, ""},           {"98", O::Compra, 0, 1.65, D::Nenhum, ""},
        {"99", O::Servico, 0, 0, D::Nenhum, ""},
    };
    for (const auto& c : casos) {
        // The basic PIS rate is fixed at 1.65 for the whole table, which makes the rate in each
        // row either the basic one or a different one.
        const TClassePisCofins k = ClassificarLinhaPisCofins(c.cst, c.origem, c.incidencia, c.aliquotaPIS, 1.65);
        EXPECT_EQ(k.Destino, c.destino) << c.cst << " " << static_cast<int>(c.origem) << " " << c.incidencia;
        EXPECT_EQ(k.Codigo, c.codigo) << c.cst << " " << static_cast<int>(c.origem) << " " << c.incidencia;
        EXPECT_EQ(k.Mercados, c.mercados) << c.cst;
    }
    // A tolerance taken strictly from the smaller value would be nothing at 0, yet 1E-13 must
    // count as equal to it. In the second pair the gap of 1E-7 is well beyond the tolerance of
    // about 1.65E-12.
    EXPECT_TRUE(MesmaAliquota(0, 1e-13));
    EXPECT_FALSE(MesmaAliquota(1.65, 1.6500001));
}

// March 2025 on the settings database: a purchase entry with credit lines,
// a note with goods and service lines of every kind, a cancelled note and
// three CT-e.
class RecalculoPisCofins : public ApuracaoPisCofins {
protected:
    // The base set-up comes first, since it puts the main database in place. Limpar follows,
    // before any insert, because the documents have fixed keys and rows left from an interrupted
    // run would collide with them.
    void SetUp() override {
        ApuracaoPisCofins::SetUp();
        Limpar();
        db::TIBDatabase& bd = teste::BaseParametros();
        // The basic rates of both contributions. The PIS one also decides between credit types x01
        // and x02, and goods of CST 05 are assessed at the basic rate instead of their own, so the
        // expected sums depend on these two values.
        GravarConfiguracao("impostos.pis", TipoConfigDecimal, rtl::Variant(1.65), &bd);
        GravarConfiguracao("impostos.cofins", TipoConfigDecimal, rtl::Variant(7.6), &bd);
        // Builds the insert of one note line, for goods or services, whose tables share these
        // columns. CST and base are the same for PIS and COFINS while the COFINS rate is fixed at
        // 7.6, so the COFINS test sees the same lines with a single rate. Numbers come as text and
        // go into the SQL unquoted.
        auto item = [](int nota, int n, const char* tabela, const char* cst, int cfop, const char* base,
                       const char* aliquota, const char* total, const char* produto) {
            return std::string("insert into ") + tabela +
                   " (ID_NOTAFISCAL, ITEM, COD_ITEM, CFOP, PIS_CST, PIS_BASECALC, PIS, COFINS_CST, COFINS_BASECALC, "
                   "COFINS, VALOR_TOTAL) values (" + std::to_string(nota) + ", " + std::to_string(n) + ", '" + produto +
                   "', " + std::to_string(cfop) + ", '" + cst + "', " + base + ", " + aliquota + ", '" + cst + "', " +
                   base + ", 7.6, " + total + ")";
        };
        // Rows come before those that refer to them: section and unit, products, then headers and
        // their lines. Note 9801 mixes counted lines with some that must be ignored, such as the
        // 500.00 of CFOP 5929 and the 100.00 of CST 99. Note 9802 is cancelled, so its 999.00 must
        // appear nowhere. Product AP2 has no revenue nature and NAOEXISTE has no product row at
        // all, two cases treated differently in the revenue detail.
        Executar(bd, {
            "insert into SECOES (CODIGO, DESCRICAO) values (9801, 'APURACAO')", "insert into UNIDADES (UNIDADE) values ('APU')",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO, PIS_NATUREZA_RECEITA, "
            "COFINS_NATUREZA_RECEITA) values ('AP1', 'COM NATUREZA', 9801, 'APU', 1, '101', '102')",
            "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FORNECEDOR_CUSTO) values ('AP2', 'SEM NATUREZA', "
            "9801, 'APU', 1)",
            "insert into SINTEGRA_R50M (ID_R50M, MODELO, SITUACAO) values (9801, '55', 0)",
            "insert into SINTEGRA_R50D (ID_R50M, CFOP, ALIQUOTA, VALOR_PIS, VALOR_COFINS) values (9801, 1102, 12, 20, "
            "90)",
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TIPO_NOTA_FISCAL, NOTAFISCAL, ID_R50M, "
            "NATUREZA_BC_CREDITO) values (9801, 'CP', 1, '2025-03-05', 1, 123, 9801, '01')",
            "insert into NOTASFISCAIS (ID_NOTAFISCAL, TIPO, DATASAIDA, SITUACAO, NATUREZA_BC_CREDITO) values (9801, "
            "'S', '2025-03-10', 0, '01')",
            "insert into NOTASFISCAIS (ID_NOTAFISCAL, TIPO, DATASAIDA, SITUACAO) values (9802, 'S', '2025-03-11', 2)",
            item(9801, 1, "ITENS_NOTAFISCAL", "01", 5102, "5000", "1.65", "5000", "AP1"),
            item(9801, 2, "ITENS_NOTAFISCAL", "01", 5929, "500", "1.65", "500", "AP1"),
            item(9801, 3, "ITENS_NOTAFISCAL", "05", 5405, "200", "0.65", "200", "AP1"),
            item(9801, 4, "ITENS_NOTAFISCAL", "06", 5102, "0", "0", "300", "AP1"),
            item(9801, 5, "ITENS_NOTAFISCAL", "06", 5102, "0", "0", "50", "AP2"),
            item(9801, 6, "ITENS_NOTAFISCAL", "06", 5102, "0", "0", "25", "NAOEXISTE"),
            item(9801, 7, "ITENS_NOTAFISCAL", "50", 1202, "100", "1.65", "100", "AP1"),
            item(9801, 8, "ITENS_NOTAFISCAL", "99", 5102, "100", "1.65", "100", "AP1"),
            item(9801, 1, "SERVICOS_NOTAFISCAL", "05", 5933, "0", "0", "80", "AP1"),
            item(9801, 2, "SERVICOS_NOTAFISCAL", "50", 5933, "40", "1.2", "40", "AP1"),
            item(9802, 1, "ITENS_NOTAFISCAL", "01", 5102, "999", "1.65", "999", "AP1"),
            // An entry note the company issued for a purchase booked from it.
            "insert into NOTASFISCAIS (ID_NOTAFISCAL, TIPO, DATASAIDA, SITUACAO) values (9803, 'E', '2025-03-12', 0)",
            item(9803, 1, "ITENS_NOTAFISCAL", "50", 1102, "60", "1.65", "60", "AP1"),
            "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TIPO_NOTA_FISCAL, ID_NOTAFISCAL, "
            "NATUREZA_BC_CREDITO) values (9802, 'CP', 1, '2025-03-12', 0, 9803, '02')",
        });
        // The purchase's lines: two rates of CST 50, a CST 51, a zero base and
        // a contribution CST.
        const struct {
            int id;
            const char* cst;
            const char* base;
            const char* pis;
        } linhas[] = {{9801, "50", "1000", "1.65"}, {9802, "50", "500", "1.2"}, {9803, "51", "300", "0.8"},
                      {9804, "50", "0", "1.65"},    {9805, "01", "100", "1.65"}};
        int n = 0;
        for (const auto& l : linhas) {
            const std::string id = std::to_string(l.id);
            // A purchase line is spread over two tables joined by ID_R54: CST and base are in
            // SINTEGRA_R54, the rates in ITCOMPRA. The ids are therefore the handle by which the
            // apportionment test changes the CST and the rate of a single line.
            Executar(bd, {"insert into SINTEGRA_R54 (ID_R54, ID_R50M, CFOP, CST_PIS, CST_COFINS, BASECALC_PIS, "
                          "BASECALC_COFINS) values (" + id + ", 9801, 1102, '" + l.cst + "', '" + l.cst + "', " +
                              l.base + ", " + l.base + ")",
                          "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, ID_R54, PIS, COFINS) values "
                          "(9801, " + std::to_string(++n) + ", 'AP1', 1, 'APU', " + id + ", " + l.pis + ", 7.6)"});
        }
        const struct {
            int id, cfop;
            const char* cst;
            const char* valor;
        } ct[] = {{9801, 5353, "01", "100"}, {9802, 5929, "01", "900"}, {9803, 5353, "06", "70"}};
        // The three CT-e cover a taxed one of 100.00, one of 900.00 left out for its CFOP 5929,
        // and one of 70.00 whose CST 06 makes it revenue without contribution. Their base equals
        // their value.
        for (const auto& c : ct)
            Executar(bd, {"insert into CONHECIMENTO (ID, MODELO, SERIE, NUMERO, SITUACAO, EMISSAO, CFOP, "
                          "PRESTACAO_VALOR, PIS_CST, PIS, PIS_BC, COFINS_CST, COFINS, COFINS_BC) values (" +
                          std::to_string(c.id) + ", '57', '1', " + std::to_string(c.id) + ", 0, '2025-03-20 10:00', " +
                          std::to_string(c.cfop) + ", " + c.valor + ", '" + c.cst + "', 1.65, " + c.valor + ", '" +
                          c.cst + "', 7.6, " + c.valor + ")"});
    }
    // The documents and options go first, while the base fixture's database and UI are still up.
    void TearDown() override {
        Limpar();
        ApuracaoPisCofins::TearDown();
    }
    static void Limpar() {
        // Lines of notes and purchases are not named here: removing their headers has to take them
        // too, or the next set-up would insert the same keys again. Products go before the section
        // and unit they refer to, and after the documents that use them.
        Executar(teste::BaseParametros(),
                 {"delete from CONHECIMENTO where ID between 9801 and 9803",
                  "delete from NOTASFISCAIS where ID_NOTAFISCAL between 9801 and 9803",
                  "delete from COMPRAS where NUMPEDIDO in (9801, 9802)", "delete from SINTEGRA_R50M where ID_R50M = 9801",
                  "delete from PRODUTOS where CODIGO in ('AP1', 'AP2')", "delete from SECOES where CODIGO = 9801", "delete from UNIDADES where UNIDADE = 'APU'",
                  "delete from CONFIGURACAO where NOME in ('impostos.pis', 'impostos.cofins')"});
        // The options tests write are in the user's ini file, not the database, so both sections
        // are erased here. Without this the incidence or the unreachable branch of one test would
        // steer the recalculation of the next.
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.EraseSection("EFD Contribuições");
        ini.EraseSection("DBFiliais");
        ini.UpdateFile();
    }
    // The rows of a data set as "key value", in the order they were made.
    static std::string Linhas(db::TDataSet& d, std::initializer_list<const char*> campos) {
        // Values come as the field's text, so decimals have a comma and no trailing zeros
        // ("19,14", "6"); Trim removes the padding of fixed-width codes. The loop leaves the data
        // set past its last row, so code that needs a current row has to move to one afterwards.
        std::string r;
        for (d.First(); !d.Eof(); d.Next()) {
            if (!r.empty()) r += "; ";
            std::string l;
            for (const char* c : campos) l += (l.empty() ? "" : " ") + rtl::Trim(d.FieldByName(c)->AsString());
            r += l;
        }
        return r;
    }
    // Returns a new PIS assessment still in insert state, which the recalculation requires, and
    // not yet saved. The ini options have to be written before RecalcularApuracao runs; the tests
    // do so before calling this.
    teste::TModulo<TDMApuracaoPisCofins> NovoMarco() {
        auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(teste::BaseParametros());
        dm->SetImposto(0);
        dm->Novo();
        dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(3);
        dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
        return dm;
    }
};

const char* const perguntaRecalculo =
    "Esta operação irá sobrepor todos os valores informados nesta apuração. Deseja continuar?";

TEST_F(RecalculoPisCofins, TheMonthsDocumentsGiveCreditsContributionsAndOtherRevenue) {
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("EFD Contribuições", "IncidenciaTributaria", 2);
        ini.UpdateFile();
    }
    auto dm = NovoMarco();
    db::TDataSet& a = dm->TabelaPrincipal;
    // A typed value goes, and a row typed by hand.
    a.FieldByName("VALOR_RETIDO_NCUM")->SetAsCurrency(R("5"));
    // Code 02 is one that none of the March documents produces, so its disappearance after the
    // recalculation proves that the old rows were removed and not merely added to.
    dm->dstDetDebitos.Append();
    dm->dstDetDebitos.FieldByName("COD_CONTRIB_SOCIAL")->SetAsString("02");
    dm->dstDetDebitos.FieldByName("BASE_CALCULO")->SetAsCurrency(R("10"));
    dm->dstDetDebitos.Post();
    // Declined: nothing changes.
    dialogs->ExpectMessage(perguntaRecalculo, ui::mrNo);
    dm->RecalcularApuracao();
    EXPECT_EQ(Linhas(dm->dstDetDebitos, {"COD_CONTRIB_SOCIAL"}), "02");
    dialogs->ExpectMessage(perguntaRecalculo, ui::mrYes);
    dm->RecalcularApuracao();
    // The expected credits add up as follows: 1000.00 of the purchase, 100.00 of the note and
    // 60.00 of the entry note make 1160.00, and at 1.65 % give 19.14. The purchase lines with a
    // zero base or CST 01 add nothing. The contributions exceed the credits, so each credit is
    // used in full.
    EXPECT_FALSE(dm->Recalculando());
    EXPECT_EQ(dialogs->Pending(), 0u);

    // Credits: the purchase's 101, 102 and the CST 51's 202 (of the revenue
    // not taxed, at another rate), the note's goods line of CST 50 (no
    // purchase booked from it: the note's own nature, with the purchase's of
    // that nature; without one the save is refused), its service line
    // (nature "01", a service's type 101 at its own rate of 1,2 %: a row of
    // its own) and the entry note's line (its purchase's nature).
    EXPECT_EQ(Linhas(dm->TabelaDetalhe, {"TIPO_CREDITO", "BASE_CALCULO", "ALIQUOTA", "VALOR_CREDITO",
                                         "VALOR_CRED_UTILIZADO"}),
              "101 1160 1,65 19,14 19,14; 102 500 1,2 6 6; 202 300 0,8 2,4 2,4; 101 40 1,2 0,48 0,48");
    // One credit can have several details: the 1160.00 appears as 1100.00 of nature 01 and 60.00
    // of nature 02. The listing covers the details of every credit at once, not those of the
    // current one.
    EXPECT_EQ(Linhas(dm->dstDetCreditos, {"TIPO_CREDITO", "ALIQUOTA", "NATUREZA_CREDITO", "CST", "BASE_CALCULO"}),
              "101 1,65 01 50 1100; 102 1,2 01 50 500; 202 0,8 01 51 300; 101 1,2 01 50 40; 101 1,65 02 50 60");
    // Contributions: CST 01 of the note and the CT-e, the CFOP 5929 line and
    // the cancelled note left out; CST 05 goods at the basic rate as "32".
    EXPECT_EQ(Linhas(dm->dstDetDebitos, {"COD_CONTRIB_SOCIAL", "VALOR_TOTAL", "BASE_CALCULO", "ALIQUOTA",
                                         "VALOR_LIQ_CONTRIB"}),
              "01 5100 5100 1,65 84,15; 32 200 200 1,65 3,3");
    // Revenue without contribution; "000" gathers what has no nature, the
    // unknown product raises the total only.
    EXPECT_EQ(Linhas(dm->dstIsentas, {"CST", "VALOR_RECEITA_BRUTA"}), "06 445; 05 80");
    // CST 06 totals 300 + 50 + 25 + 70 = 445.00, but its details reach 420.00: "000" holds the
    // 50.00 of AP2 and the 70.00 of the CT-e, and the 25.00 of the unknown product has no detail.
    EXPECT_EQ(Linhas(dm->dstDetIsentas, {"CST", "NATUREZA_RECEITA", "VALOR_RECEITA_BRUTA"}),
              "06 101 300; 06 000 120; 05 101 80");
    // Code 32's contribution is due with the others: in the period's total
    // and in the amount to pay.
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_NCUM")->AsCurrency(), R("87.45"));
    // 19.14 + 6.00 + 2.40 + 0.48 is 28.02, and 87.45 - 28.02 leaves the 59.43 to pay. The 5.00
    // withheld that was typed earlier is back to zero; had it stayed, the amount would be 54.43.
    EXPECT_EQ(a.FieldByName("VALOR_CRED_UTILIZADO")->AsCurrency(), R("28.02"));
    EXPECT_EQ(a.FieldByName("VALOR_RETIDO_NCUM")->AsCurrency(), R("0"));
    EXPECT_EQ(a.FieldByName("VALOR_RECOLHER")->AsCurrency(), R("59.43"));
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Valor(teste::BaseParametros(), "select count(*) from APURACAO_PIS_DET_CREDITOS"), "5");

    // Cumulative only: no purchase read, no credit, CST 01 as "51".
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        ini.WriteInteger("EFD Contribuições", "IncidenciaTributaria", 1);
        ini.UpdateFile();
    }
    // The same saved assessment is reopened for editing, which the recalculation needs. It must
    // pick up the changed incidence without a new module, so the options are read again at each
    // run.
    dm->Alterar();
    dialogs->ExpectMessage(perguntaRecalculo, ui::mrYes);
    dm->RecalcularApuracao();
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    EXPECT_TRUE(dm->dstDetCreditos.IsEmpty());
    // The base of 5100.00 is unchanged; the regime alters its code from 01 to 51 and leaves the
    // goods of CST 05 at 32. The rate is still the configured 1.65 %, so the total is again 84.15
    // + 3.30 = 87.45.
    EXPECT_EQ(Linhas(dm->dstDetDebitos, {"COD_CONTRIB_SOCIAL", "BASE_CALCULO"}), "51 5100; 32 200");
    // Code 32 in the cumulative total when the regime is the cumulative one alone.
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_CUM")->AsCurrency(), R("87.45"));
    EXPECT_EQ(a.FieldByName("VALOR_BRUTO_CONTRIB_NCUM")->AsCurrency(), R("0"));
    dm->Desistir();
}

// A save asked while the month's documents are read (the progress lets the
// window's clicks run, as a user's "Gravar" on a slow server) is refused:
// the assessment is saved whole once the reading ends, never with the sums
// read so far.
TEST_F(RecalculoPisCofins, ASaveAskedWhileTheMonthIsReadIsRefusedAndTheWholeSumSaved) {
    auto dm = NovoMarco();
    std::string erro;
    bool tentou = false;
    // Queued before the recalculation starts and run from inside it, when it lets messages
    // through. The captured locals stay valid because RecalcularApuracao does not return until the
    // reading is over. The exception is caught here so that it does not travel through the message
    // loop.
    ui::Application().Post([&] {
        tentou = true;
        try {
            dm->Gravar();
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
    });
    dialogs->ExpectMessage(perguntaRecalculo, ui::mrYes);
    dm->RecalcularApuracao();
    ASSERT_TRUE(tentou) << "the save ran before the reading";
    EXPECT_EQ(erro, "A apuração está sendo recalculada: aguarde o fim do recálculo para gravá-la.");
    // The count proves that the refusal came before anything was written. The same save succeeds
    // right after, so the refusal must not leave the module unable to save.
    EXPECT_EQ(Valor(teste::BaseParametros(), "select count(*) from APURACAO_PIS_COFINS"), "0");
    ASSERT_TRUE(dm->Gravar());
    const rtl::Currency contribuicao = dm->TabelaPrincipal.FieldByName("VALOR_BRUTO_CONTRIB_NCUM")->AsCurrency();
    EXPECT_GT(contribuicao, rtl::Currency());
    // Compared in whole cents, so that neither the decimal separator nor trailing zeros matter:
    // 87.45 is read as 8745 on both sides.
    EXPECT_EQ(Valor(teste::BaseParametros(),
                    "select cast(VALOR_BRUTO_CONTRIB_NCUM * 100 as bigint) from APURACAO_PIS_COFINS"),
              std::to_string(std::llround(contribuicao.ToDouble() * 100)));
    EXPECT_EQ(dialogs->Pending(), 0u);
}

// The window closed while its recalculation reads the month (its "Não" to
// saving the changes) stays open, the user told why: the recalculation ends
// whole, and the window then saves it and closes.
TEST_F(RecalculoPisCofins, TheWindowClosedWhileTheMonthIsReadStaysUntilTheReadingEnds) {
    auto* menu = teste::NovoMenuPrincipal([] { RegistrarTelasTributos(); });
    menu->Executar("ApuraodoPIS1");
    ui::Application().ProcessMessages();
    auto* f = ui::Screen().FindForm<TFormApuracaoPisCofins>();
    ASSERT_NE(f, nullptr);
    f->BtNovo->Click();
    TDMApuracaoPisCofins& dm = *f->DMApuracao();
    dm.TabelaPrincipal.FieldByName("MES")->SetAsInteger(3);
    dm.TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
    bool tentou = false;
    // The close is queued ahead of the click that starts the recalculation, so it runs while the
    // month is being read. It goes through the window and its question about the changes, unlike
    // the save test, which calls the module directly.
    ui::Application().Post([&] {
        tentou = true;
        f->Close();
    });
    dialogs->ExpectMessage(perguntaRecalculo, ui::mrYes);
    // The order of the queued answers is the order of events: the recalculation's question, then
    // the closing window's, answered No, then the module's refusal to give up the row. That
    // refusal is what keeps the window and its module alive under the running recalculation.
    dialogs->ExpectMessage("Confirma alterações?", ui::mrNo);
    dialogs->ExpectMessage("A apuração está sendo recalculada: aguarde o fim do recálculo para desistir dela.",
                           ui::mrOk, ui::mtError);
    f->btnRecalcular->Click();
    ASSERT_TRUE(tentou) << "the window was closed before the reading";
    // Lets anything the refused close may have queued take effect before the window is looked for;
    // the same pointer shows that it is the original window and not a new one.
    ui::Application().ProcessMessages();
    ASSERT_EQ(ui::Screen().FindForm<TFormApuracaoPisCofins>(), f);
    EXPECT_GT(dm.TabelaPrincipal.FieldByName("VALOR_BRUTO_CONTRIB_NCUM")->AsCurrency(), rtl::Currency());
    EXPECT_EQ(dialogs->Pending(), 0u);
    // With the reading over, closing asks again, and Yes now saves the assessment and frees the
    // window, so f must not be used after this close.
    dialogs->ExpectMessage("Confirma alterações?", ui::mrYes);
    f->Close();
    ui::Application().ProcessMessages();
    EXPECT_EQ(ui::Screen().FindForm<TFormApuracaoPisCofins>(), nullptr);
    EXPECT_EQ(Valor(teste::BaseParametros(), "select count(*) from APURACAO_PIS_COFINS"), "1");
    EXPECT_EQ(dialogs->Pending(), 0u);
    while (auto* g = ui::Screen().FindForm<TFormApuracaoPisCofins>()) ui::Free(g);
    LimparRegistrosMenu();
}

// The COFINS rate is 7.6 % on each March line and could not tell types 101 and 102 apart, so the
// type has to follow the PIS rate of the line even here.
TEST_F(RecalculoPisCofins, InTheCofinsTheCST50CreditTypeFollowsThePISRate) {
    auto dm = teste::NovoModulo<TDMApuracaoPisCofins>(teste::BaseParametros());
    dm->SetImposto(1);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("MES")->SetAsInteger(3);
    dm->TabelaPrincipal.FieldByName("ANO")->SetAsInteger(2025);
    dialogs->ExpectMessage(perguntaRecalculo, ui::mrYes);
    dm->RecalcularApuracao();
    // Every line's COFINS rate is the basic 7.6 %; the purchase line of PIS
    // 1.2 % is of type 102 all the same.
    EXPECT_EQ(Linhas(dm->TabelaDetalhe, {"TIPO_CREDITO", "BASE_CALCULO", "ALIQUOTA"}),
              "101 1200 7,6; 102 500 7,6; 202 300 7,6");
    // 5100.00 at 7.6 % is 387.60 and 200.00 is 15.20. Among the credits above, the service's 40.00
    // joins the goods in type 101, because rows are kept by type and rate and here the rates
    // agree; in the PIS assessment its 1.2 % gave it a row of its own.
    EXPECT_EQ(Linhas(dm->dstDetDebitos, {"COD_CONTRIB_SOCIAL", "ALIQUOTA", "VALOR_BRUTO_CONTRIB"}),
              "01 7,6 387,6; 32 7,6 15,2");
    // Product AP1 has a nature for each contribution, 101 for PIS and 102 for COFINS; seeing 102
    // here shows that the COFINS column is read.
    EXPECT_EQ(Linhas(dm->dstDetIsentas, {"CST", "NATUREZA_RECEITA"}), "06 102; 06 000; 05 102");
    dm->Desistir();
}

// A purchase line linked to the revenue of more than one market has its
// credit split by the month's revenue of each: March's taxed revenue (the
// note's CST 01 and 05 goods, the CT-e of CST 01: 5,300.00), the revenue
// not taxed (CST 06 goods and CT-e, the CST 05 service: 525.00) and the
// exports (CFOP 7…). Without revenue in any of its markets the
// recalculation stops, naming them.
TEST_F(RecalculoPisCofins, ApportionedCreditsFollowTheMonthsRevenueOfEachMarket) {
    db::TIBDatabase& bd = teste::BaseParametros();
    // With CST 53 the 300.00 splits as 300 × 5300 / 5825 = 272.96 for the taxed market, and the
    // other takes the remaining 27.04. With CST 56, 300.00 of the untaxed revenue becomes exports:
    // 272.96, then 300 × 225 / 5825 = 11.59, and the exports get the remaining 15.45. In the last
    // case neither untaxed revenue nor exports remain, and CST 55 is linked to just those two.
    const struct {
        std::vector<std::string> sql;
        const char* creditos;   // the rows of the credit details added to the month's own, or the error
        bool erro;
    } casos[] = {
        {{"update SINTEGRA_R54 set CST_PIS = '53', CST_COFINS = '53' where ID_R54 = 9803",
          "update ITCOMPRA set PIS = 1.65 where ID_R54 = 9803"},
         "101 1,65 01 53 272,96; 201 1,65 01 53 27,04", false},
        // The first goods line of CST 06 exported: 300.00 of exports.
        {{"update SINTEGRA_R54 set CST_PIS = '56', CST_COFINS = '56' where ID_R54 = 9803",
          "update ITENS_NOTAFISCAL set CFOP = 7102 where ID_NOTAFISCAL = 9801 and ITEM = 4"},
         "101 1,65 01 56 272,96; 201 1,65 01 56 11,59; 301 1,65 01 56 15,45", false},
        {{"update SINTEGRA_R54 set CST_PIS = '55', CST_COFINS = '55' where ID_R54 = 9803",
          "delete from ITENS_NOTAFISCAL where ID_NOTAFISCAL = 9801 and PIS_CST = '06'",
          "delete from SERVICOS_NOTAFISCAL where ID_NOTAFISCAL = 9801 and PIS_CST = '05'",
          "update CONHECIMENTO set PIS_CST = '01', COFINS_CST = '01' where ID = 9803"},
         "O crédito do CST 55 (base de 300,00) é rateado pela receita do mês entre os mercados a que se vincula, mas "
         "o mês não tem receita não tributada no mercado interno nem de exportação.\r\rLance as vendas do mês ou "
         "informe nas entradas o CST do mercado a que o crédito se vincula, e recalcule a apuração.",
         true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql.front());
        // Set-up runs once for the test, so the changes pile up from case to case. The rate of
        // 1.65 set in the first still holds in the second and is why its types end in 01, and the
        // deletion of the CST 06 lines in the third also removes the one turned into an export.
        // The cases must stay in this order.
        Executar(bd, c.sql);
        auto dm = NovoMarco();
        dialogs->ExpectMessage(perguntaRecalculo, ui::mrYes);
        if (c.erro) {
            EXPECT_EQ(teste::Erro([&] { dm->RecalcularApuracao(); }), c.creditos);
            // The stopped recalculation leaves the assessment open in insert state, so it is given
            // up before the module goes.
            dm->Desistir();
            continue;
        }
        dm->RecalcularApuracao();
        // The first four rows are the credits no split touches; the former 202 row is absent
        // because its line is the one whose CST was changed. The split parts come last, since they
        // can be worked out only when the month's revenue has been summed.
        EXPECT_EQ(Linhas(dm->dstDetCreditos, {"TIPO_CREDITO", "ALIQUOTA", "NATUREZA_CREDITO", "CST", "BASE_CALCULO"}),
                  std::string("101 1,65 01 50 1100; 102 1,2 01 50 500; 101 1,2 01 50 40; 101 1,65 02 50 60; ") +
                      c.creditos);
        // Each type's base with its part.
        rtl::Currency soma;
        // The parts must lose no cents: 1000 + 500 + 100 + 40 + 60 + 300 gives 2000.00, whether
        // the 300.00 went to two markets or three.
        for (dm->TabelaDetalhe.First(); !dm->TabelaDetalhe.Eof(); dm->TabelaDetalhe.Next())
            soma += dm->TabelaDetalhe.FieldByName("BASE_CALCULO")->AsCurrency();
        EXPECT_EQ(soma, R("2000"));
        dm->Desistir();
    }
}

// Combines the filter on documents without credit with a branch that fails to open. The main
// database is read before the branches, so its rows are there when the exception comes and show
// which documents passed the filter.
TEST_F(RecalculoPisCofins, WithoutDocumentsWithoutCreditOrABranchThatDoesNotOpen) {
    // Without "GerarDoctoSRecOuCred" a purchase needs PIS and COFINS in its
    // totals, a note must not be of payment type 9.
    Executar(teste::BaseParametros(), {"update SINTEGRA_R50D set VALOR_COFINS = 0 where ID_R50M = 9801",
                                       "update NOTASFISCAIS set TIPO_PAGAMENTO = 9 where ID_NOTAFISCAL = 9801"});
    {
        rtl::TIniFile ini(ArquivoIniUsuario());
        // With this option off, the zeroed COFINS total excludes the purchase and payment type 9
        // excludes note 9801. The entry note 9803 and the CT-e were not changed and still count.
        ini.WriteBool("EFD Contribuições", "GerarDoctoSRecOuCred", false);
        ini.WriteInteger("DBFiliais", "DBCount", 1);
        // Branch paths are numbered from 0 up to the count, so a single branch is CaminhoBD0. The
        // path lies in the test's own folder, where no such database was created.
        ini.WriteString("DBFiliais", "CaminhoBD0", pastas.raiz + "/nao-existe.fdb");
        ini.UpdateFile();
    }
    auto dm = NovoMarco();
    dialogs->ExpectMessage(perguntaRecalculo, ui::mrYes);
    EXPECT_THROW(dm->RecalcularApuracao(), rtl::Exception);
    // What the main database gave stays, unsaved: the CT-e, and the entry
    // note's credit (the purchase is not read).
    EXPECT_FALSE(dm->Recalculando());
    // The 60.00 is the entry note's line and the 100.00 below is the CT-e of CST 01; the
    // purchase's 1000.00 or the note's 5000.00 would show in these sums if the filter had let them
    // in.
    EXPECT_EQ(Linhas(dm->TabelaDetalhe, {"TIPO_CREDITO", "BASE_CALCULO"}), "101 60");
    EXPECT_EQ(Linhas(dm->dstDetDebitos, {"COD_CONTRIB_SOCIAL", "BASE_CALCULO"}), "01 100");
    // The failure must leave the assessment in edit with the recalculating flag cleared, or
    // neither saving nor giving it up would be possible; the Desistir that follows depends on it.
    EXPECT_TRUE(db::InEditModes(dm->TabelaPrincipal.State()));
    dm->Desistir();
}

}  // namespace
