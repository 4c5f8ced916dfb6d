// "Tributações" from the main menu: the ICMS and ISS layouts and the
// fields the situation code enables.
#include "business/products/TributacoesForm.h"

#include <gtest/gtest.h>

#include "business/products/ProdutosTeste.h"
#include "business/tax/TributacoesDados.h"
#include "common/MenuPrincipal.h"
#include "common/MenuPrincipalTeste.h"
#include "common/Parametro.h"
#include "common/RelogioLojaTeste.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Adds nothing to the products fixture, which supplies bd; it gives these tests their own suite
// name.
class FormTributacoes : public teste::TesteProdutos {};

// Takes one unsaved rule through several codes. Fields are set from code, so each step calls
// AtualizarCampos explicitly, and the combos must already follow the field because the codes are
// read from them.
TEST_F(FormTributacoes, TheSituationCodeDecidesTheFields) {
    // "matching" turns the insert into an update if an earlier run left the row behind.
    Executar(*bd, {"update or insert into TEXTOS (CODIGO, TIPO, TITULO) values (9501, 0, 'OBS DO TESTE') matching (CODIGO)"});
    TDMTributacoes* dm = nullptr;
    auto* menu = teste::NovoMenuPrincipal([&] {
        RegistrarTela("Tributaes1", TTela{&typeid(TFormTributacoes),
                                          [&](ui::TComponent* dono) -> ui::TCustomForm* {
                                              // The factory keeps the module in the outer variable
                                              // so that the test can reach its tables; dm is null
                                              // until the menu item is clicked. With true as the
                                              // last argument the test does not free the module
                                              // itself, unlike the screenshot test, which passes
                                              // false.
                                              dm = ui::New<TDMTributacoes>(nullptr, bd);
                                              return ui::New<TFormTributacoes>(dono, dm, true);
                                          },
                                          {}});
    });
    menu->Item("Tributaes1")->Click();
    auto* f = ui::Screen().FindForm<TFormTributacoes>();
    ASSERT_NE(f, nullptr);
    // Puts the table into insertion, without which the fields could not be set nor the adjustment
    // code cleared.
    f->BtNovo->Click();
    db::TDataSet& t = dm->TabelaPrincipal;
    EXPECT_TRUE(f->gbICMS->Visible());
    EXPECT_FALSE(f->edAliquotaISS->Visible());
    // 61: the single-phase panel with only the retained "ad rem" rate.
    t.FieldByName("ICMS_TIPO")->SetAsString("61");
    f->AtualizarCampos();
    EXPECT_TRUE(f->pnMonofasico->Visible());
    EXPECT_FALSE(f->pnMultifasico->Visible());
    // 61 is in the list of the retained rate but not in that of the plain "ad rem" rate.
    EXPECT_TRUE(f->Controle("edAliquotaAdRemRet")->Enabled());
    for (const char* c : {"edAliquotaAdRem", "edReducaoAdRem", "cbMotivoReducao", "edDiferimentoMono"})
        EXPECT_FALSE(f->Controle(c)->Enabled()) << c;
    // 90 with a fiscal observation: ST and the adjustment code; 00 clears it.
    t.FieldByName("ICMS_TIPO")->SetAsString("90");
    t.FieldByName("TEXTO")->SetAsInteger(9501);
    t.FieldByName("COD_AJUSTE")->SetAsString("SP10099999");
    f->AtualizarCampos();
    EXPECT_TRUE(f->pnMultifasico->Visible());
    EXPECT_TRUE(f->Controle("edAliquotaST")->Enabled());
    // 90 enables the ST reduction as well; with 30 this check would fail.
    EXPECT_TRUE(f->Controle("edReducaoST")->Enabled());
    EXPECT_FALSE(f->Controle("edDiferimento")->Enabled());
    EXPECT_TRUE(f->cbAjuste->Enabled());
    // TEXTO keeps 9501, so the code 00 alone is what turns the adjustment box off.
    t.FieldByName("ICMS_TIPO")->SetAsString("00");
    f->AtualizarCampos();
    EXPECT_FALSE(f->cbAjuste->Enabled());
    EXPECT_TRUE(t.FieldByName("COD_AJUSTE")->IsNull()) << "cleared with its box";
    EXPECT_FALSE(f->Controle("edAliquotaST")->Enabled());
    // The printers' indices for 00 and 20 only, over the module's rows.
    EXPECT_TRUE(f->grdIndices->Visible());
    EXPECT_TRUE(f->lbIndices->Visible());
    // Proves that AtualizarCampos attached the module's rows, since montar leaves the source
    // empty.
    EXPECT_EQ(f->grdIndices->DataSet(), &dm->TabelaDetalhe);
    t.FieldByName("ICMS_TIPO")->SetAsString("40");
    f->AtualizarCampos();
    EXPECT_FALSE(f->grdIndices->Visible());
    EXPECT_FALSE(f->lbIndices->Visible());
    t.FieldByName("ICMS_TIPO")->SetAsString("20");
    f->AtualizarCampos();
    EXPECT_TRUE(f->grdIndices->Visible());
    // ISS: its rate only.
    t.FieldByName("INCIDENCIA")->SetAsString("2");
    // Value "2" is the second item, index 1, which hides the whole ICMS group whatever ICMS_TIPO
    // holds.
    f->AtualizarCampos();
    EXPECT_FALSE(f->gbICMS->Visible());
    EXPECT_TRUE(f->edAliquotaISS->Visible());
    // Abandons the new rule before the window goes, so no rule is saved.
    dm->Desistir();
    ui::Free(f);
    // The registered factory refers to the local dm, so it is removed before the test returns.
    LimparRegistrosMenu();
    Executar(*bd, {"delete from TEXTOS where CODIGO = 9501"});
}

// A new rule gets index 1 in every fiscal printer; the index typed in the
// grid is saved with the rule, and the grid is read-only out of edition.
// The window offers the adjustment codes in force on the shop's day (run
// again at 22:30 of 31/01 in São Paulo with the engine in UTC,
// quarv_products_virada_do_mes, where the server's day is already 01/02): a
// code from tomorrow is not offered, nor one that ended yesterday; those that
// start or end today are.
TEST_F(FormTributacoes, TheAdjustmentCodesOfferedAreThoseInForceOnTheShopsDay) {
    const teste::TRelogioLojaSaoPaulo relogio(*bd);
    // The rows must carry the state the window filters by, or none of them would be offered.
    const std::string uf = TParametros(bd).GetUF();
    // The day comes from the same DIA_LOJA() the window's query uses, so both sides agree on what
    // today is.
    const std::string hoje = teste::Valor(*bd, "select cast(DIA_LOJA() as varchar(10)) from RDB$DATABASE");
    // Builds an SQL date expression relative to today: dia(-1) is yesterday, dia(1) tomorrow.
    auto dia = [&](int d) { return "cast('" + hoje + "' as date) + " + std::to_string(d); };
    // Each row sets one date and leaves the other null, which also exercises the open ends. The
    // first delete clears leftovers, and the rows must exist before the window is built because it
    // reads the list just once.
    Executar(*bd, {"delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'ZX'",
                   "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_INICIAL) values ('ZX000001', '" + uf + "', " + dia(1) + ")",
                   "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_INICIAL) values ('ZX000002', '" + uf + "', " + dia(0) + ")",
                   "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_FINAL) values ('ZX000003', '" + uf + "', " + dia(-1) + ")",
                   "insert into TIPO_AJUSTE_ICMS (CODIGO, UF, DATA_FINAL) values ('ZX000004', '" + uf + "', " + dia(0) + ")"});
    auto* menu = teste::NovoMenuPrincipal([&] {
        RegistrarTela("Tributaes1", TTela{&typeid(TFormTributacoes),
                                          [&](ui::TComponent* dono) -> ui::TCustomForm* {
                                              return ui::New<TFormTributacoes>(dono, ui::New<TDMTributacoes>(nullptr, bd),
                                                                               true);
                                          },
                                          {}});
    });
    menu->Item("Tributaes1")->Click();
    auto* f = ui::Screen().FindForm<TFormTributacoes>();
    ASSERT_NE(f, nullptr);
    std::vector<std::string> oferecidos;
    // Keeps the codes starting with "ZX", as the database may hold others for the same state.
    for (int i = 0; i < f->cbAjuste->Items().Count(); ++i)
        if (f->cbAjuste->Items()[i].rfind("ZX", 0) == 0) oferecidos.push_back(f->cbAjuste->Items()[i]);
    // Compares the order too, which the query sets by CODIGO.
    EXPECT_EQ(oferecidos, (std::vector<std::string>{"ZX000002", "ZX000004"}));
    f->Close();
    Executar(*bd, {"delete from TIPO_AJUSTE_ICMS where CODIGO starting with 'ZX'"});
}

TEST_F(FormTributacoes, TheIndicesInTheFiscalPrintersAreTypedInTheGrid) {
    // The printer has to exist before the new rule is started, so that the rule receives a row for
    // it.
    Executar(*bd, {"update or insert into IMPFISCAIS (IMPFISCAL_ID, MODELO, DESCRICAO, NR_SERIE, NR_CAIXA) values "
                   "(9601, 1, 'ECF DO CAIXA', 'BE0001', 3) matching (IMPFISCAL_ID)"});
    auto* dm = ui::New<TDMTributacoes>(nullptr, bd);
    auto* f = ui::New<TFormTributacoes>(nullptr, dm, true);
    f->Show();
    f->BtNovo->Click();
    db::TDataSet& d = dm->TabelaDetalhe;
    // Besides checking that the row exists, Locate places the cursor on it; the reads and the edit
    // below act on that row.
    ASSERT_TRUE(d.Locate("IMPFISCAL_ID", rtl::Variant(9601)));
    EXPECT_EQ(d.FieldByName("DESCRICAO")->AsString(), "ECF DO CAIXA");
    EXPECT_EQ(d.FieldByName("SEQUENCIA")->AsInteger(), 1);
    EXPECT_TRUE(f->grdIndices->Visible()) << "00, the new rule's code";
    EXPECT_FALSE(f->grdIndices->ReadOnly());
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("TRIBUTADA 18");
    dm->TabelaPrincipal.FieldByName("ALIQUOTA")->SetAsFloat(18);
    d.Edit();
    d.FieldByName("SEQUENCIA")->SetAsInteger(4);
    // The detail row is posted before BtGravar, so the save finds the new index in place.
    d.Post();
    f->BtGravar->Click();
    // Stops here if the save failed, since the code read next is used in the query and in the
    // cleanup.
    ASSERT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    EXPECT_TRUE(f->grdIndices->ReadOnly());
    const std::string codigo = dm->TabelaPrincipal.FieldByName("CODIGO")->AsString();
    // Reads the table directly, to show that the index reached the database and not just the
    // dataset.
    EXPECT_EQ(teste::Valor(*bd, "select SEQUENCIA from IMPFISCAL_TRIBUTACOES where IMPFISCAL_ID = 9601 and "
                                "TRIBUTACAO = " + codigo),
              "4");
    ui::Free(f);
    // The linking rows go first, then the rule and the printer they refer to.
    Executar(*bd, {"delete from IMPFISCAL_TRIBUTACOES where IMPFISCAL_ID = 9601",
                   "delete from TRIBUTACOES where CODIGO = " + codigo, "delete from IMPFISCAIS where IMPFISCAL_ID = 9601"});
}

}  // namespace

#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

namespace {

class FormTributacoesJanela : public ui::qt::QtUiTest {};

// The window as a real one in both ICMS panels (screenshots and layout check).
TEST_F(FormTributacoesJanela, Screenshots) {
    // This fixture brings the user interface but no database, so the test creates its own
    // environment.
    teste::TAmbienteProdutos ambiente;
    auto* dm = ui::New<TDMTributacoes>(nullptr, &ambiente.bd);
    auto* f = ui::New<TFormTributacoes>(nullptr, dm, false);
    f->Show();
    f->BtNovo->Click();
    // One code for each panel: 10 shows the multi-phase one with its ST fields enabled, 15 the
    // single-phase one with all but the deferral enabled.
    for (const char* tipo : {"10", "15"}) {
        dm->TabelaPrincipal.FieldByName("ICMS_TIPO")->SetAsString(tipo);
        f->AtualizarCampos();
        // Lets pending events run before the picture is taken.
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, OutputDir() + "/FormTributacoes_" + tipo + ".png"));
    }
    dm->Desistir();
    ui::Free(f);
    // Freed after the form, which was still using it.
    ui::Free(dm);
}

}  // namespace
#endif
