/*
 * Drives the payment-terms window through its own buttons, keys and menu commands against a test
 * database, then checks the controls, the module's fields and the saved rows. The fixture seeds
 * one term paid now and one in two instalments, and opens the window on a module the test holds
 * itself. Moving that module's tables moves what the window shows, so the tests switch between the
 * two freely. A last test, built only with Qt, saves a picture of the real window.
 */
#include "registers/UnitPrazos.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/PastasTeste.h"
#include "framework/CadastroTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"
#include "registers/PrazosDados.h"

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;

namespace {

// Holds the module and the window as plain pointers that TearDown frees; every test starts from
// freshly seeded rows.
class FormPrazos : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        // Instalments are deleted before their terms so that none is left without one. Commission
        // type 'F' is what enables the relative commission field. Term 2 has unequal rates of 50
        // and 50, a total of 100 that the rate test relies on.
        Executar(*bd, {"delete from ITPRAZO", "delete from PRAZOS",
                       "update PARAMETROS set TIPOCOMI = 'F' where EMPRESA = 1",
                       "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, IGUAIS, DATAESP) values (1, 'À VISTA', 'V  ', 'S', 'N')",
                       "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, IGUAIS, DATAESP) values (2, '30/60', 'P  ', 'N', 'N')",
                       "insert into ITPRAZO (CODIGO, PARCELA, DIAS, TAXA) values (2, 1, 30, 50)",
                       "insert into ITPRAZO (CODIGO, PARCELA, DIAS, TAXA) values (2, 2, 60, 50)",
                       // the register's next code after the two
                       "set generator GEN_PRAZOS_CODIGO to 2"});
        // The module is created first and handed to the window, so both work on the same tables
        // and the test can read fields directly.
        dm = ui::New<TDMPrazos>(nullptr, bd);
        form = ui::New<TFormPrazos>(nullptr, dm, false);
        form->Show();
    }
    void TearDown() override {
        // The window goes before the module, since it still points to it.
        ui::Free(form);
        ui::Free(dm);
        // The commission type is cleared again because the database is shared with other tests.
        Executar(*bd, {"update PARAMETROS set TIPOCOMI = null where EMPRESA = 1"});
        ui::UiTest::TearDown();
        pastas.reset();
    }
    // Finds a grid column by field name, so the tests don't depend on column order; null if there
    // is none.
    ui::TColumn* Coluna(const char* campo) {
        for (int i = 0; i < form->GrdDetalhe->Columns().Count(); ++i)
            if (form->GrdDetalhe->Columns()[i]->FieldName() == campo) return form->GrdDetalhe->Columns()[i];
        return nullptr;
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TDMPrazos* dm = nullptr;
    TFormPrazos* form = nullptr;
};

TEST_F(FormPrazos, TheSaleTypeDecidesWhatIsOffered) {
    // Locating the row is enough to refresh the controls: the data change reaches
    // DSLocalDataChange.
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    EXPECT_EQ(form->rgTipoVenda->ItemIndex(), 0);
    EXPECT_FALSE(form->GrdDetalhe->Visible()) << "paid now: no instalments";
    EXPECT_FALSE(form->edQtdParcelas->Visible());
    EXPECT_FALSE(form->rgAjusteVencimento->Visible());
    EXPECT_FALSE(form->ckIguais->Enabled());
    EXPECT_FALSE(form->edAmortizacao->Visible());

    // Term 2 is on credit, with IGUAIS and DATAESP both 'N': the grid shows rates and days but no
    // dates.
    ASSERT_TRUE(dm->Localizar("CODIGO", "2"));
    EXPECT_EQ(form->rgTipoVenda->ItemIndex(), 1);
    EXPECT_TRUE(form->GrdDetalhe->Visible());
    EXPECT_TRUE(form->edQtdParcelas->Visible());
    EXPECT_TRUE(form->ckIguais->Enabled());
    EXPECT_TRUE(form->edAmortizacao->Visible()) << "unequal rates show their total";
    EXPECT_TRUE(Coluna("TAXA")->Visible());
    EXPECT_TRUE(Coluna("DIAS")->Visible());
    EXPECT_FALSE(Coluna("DATA")->Visible());

    form->BtAlterar->Click();
    EXPECT_TRUE(form->edDescricao->Focused());
    // The instalments are a spin box: the arrow steps the term's count.
    const int parcelas = dm->TabelaPrincipal.FieldByName("QTPARC")->AsInteger();
    // The seed gives no QTPARC, so the count is compared with the value read just before, plus
    // one.
    form->edQtdParcelas->SetFocus();
    ui::SendKey(form->edQtdParcelas, ui::VK_UP);
    // Focus leaves the spin box before the field is read, so a value the control holds until then
    // has been written.
    form->edDescricao->SetFocus();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("QTPARC")->AsInteger(), parcelas + 1);
    EXPECT_TRUE(form->edComissaoRelativa->Enabled()) << "commission by employee";
    // Nothing is posted here; the columns follow the pending edit. Dates replace days, and equal
    // rates then hide both the rate column and the total.
    form->ckDataEspecifica->Toggle();
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("DATAESP")->AsString(), "S");
    EXPECT_TRUE(Coluna("DATA")->Visible());
    EXPECT_FALSE(Coluna("DIAS")->Visible());
    form->ckIguais->Toggle();
    EXPECT_FALSE(Coluna("TAXA")->Visible());
    EXPECT_FALSE(form->edAmortizacao->Visible());
    // Back to paid now in the middle of the edit: the grid goes, and the field takes the padded
    // code.
    form->rgTipoVenda->SetItemIndex(0);
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("TIPOVENDA")->AsString(), "V  ");
    EXPECT_FALSE(form->GrdDetalhe->Visible());
    form->BtDesistir->Click();
}

TEST_F(FormPrazos, TheGridMenuSharesTheRates) {
    ASSERT_TRUE(dm->Localizar("CODIGO", "2"));
    form->BtAlterar->Click();
    // The first instalment is raised from 50 to 70, so the two now add up to 120 until the rates
    // are shared again.
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    dm->TabelaDetalhe.FieldByName("TAXA")->SetAsFloat(70);
    dm->TabelaDetalhe.Post();
    // The menu command starts from the current row, so the cursor must be on instalment 2.
    dm->TabelaDetalhe.Last();
    form->TaxasIguaisAPartir1->Click();
    // The first instalment's 70 is kept and the second takes what is left of 100, which is 30.
    EXPECT_DOUBLE_EQ(dm->TabelaDetalhe.FieldByName("TAXA")->AsFloat(), 30);
    // Sharing over the whole term drops the 70 and 30: 100 over two instalments gives 50 each.
    form->TaxasIguais1->Click();
    dm->TabelaDetalhe.First();
    EXPECT_DOUBLE_EQ(dm->TabelaDetalhe.FieldByName("TAXA")->AsFloat(), 50);
    form->BtDesistir->Click();
}

// A new term on credit whose one instalment has its days typed into the
// first column ("30" as the instalment's number): the save is refused,
// saying how the lines are numbered, and nothing is kept; numbered 1, the
// same term saves. Two lines numbered 1 and 3 are refused too.
TEST_F(FormPrazos, ParcelasNumeradasDeUmEmDiante) {
    form->BtNovo->Click();
    dm->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("30 DIAS");
    form->rgTipoVenda->SetItemIndex(1);
    // Entering the empty grid opens a new line by itself, on its first column; the two asserts
    // below confirm it before anything is typed.
    form->GrdDetalhe->SetFocus();
    ASSERT_EQ(dm->TabelaDetalhe.State(), db::TDataSetState::dsInsert);
    ASSERT_EQ(form->GrdDetalhe->SelectedField()->FieldName(), "PARCELA");
    ui::TypeText(form->GrdDetalhe, "30");
    ui::SendKey(form->GrdDetalhe, ui::VK_RETURN);
    ASSERT_EQ(dm->TabelaDetalhe.FieldByName("PARCELA")->AsInteger(), 30);
    // The expected message is set before the click, because the dialog opens while the save is
    // still running.
    dialogs->ExpectMessage("As parcelas do prazo devem ser numeradas de 1 a 1, sem saltos nem repetições: a 1ª está "
                           "numerada 30.",
                           ui::mrOk);
    form->BtGravar->Click();
    // A refused save leaves the term in edit mode, so the user can correct the lines, and no row
    // reaches the database.
    EXPECT_TRUE(db::InEditModes(dm->TabelaPrincipal.State()));
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from PRAZOS where DESCRICAO = '30 DIAS'"), "0");
    // The same line is corrected in place: number 1, with the 30 where it belongs, in the days.
    dm->TabelaDetalhe.First();
    dm->TabelaDetalhe.Edit();
    dm->TabelaDetalhe.FieldByName("PARCELA")->SetAsInteger(1);
    dm->TabelaDetalhe.FieldByName("DIAS")->SetAsInteger(30);
    dm->TabelaDetalhe.Post();
    // The second line should be number 2; with 3 the numbering has a gap.
    dm->TabelaDetalhe.Append();
    dm->TabelaDetalhe.FieldByName("PARCELA")->SetAsInteger(3);
    dm->TabelaDetalhe.Post();
    dialogs->ExpectMessage("a 2ª está numerada 3.", ui::mrOk);
    form->BtGravar->Click();
    EXPECT_TRUE(db::InEditModes(dm->TabelaPrincipal.State()));
    dm->TabelaDetalhe.Delete();
    form->BtGravar->Click();
    EXPECT_EQ(dm->TabelaPrincipal.State(), db::TDataSetState::dsBrowse);
    // Each instalment is listed as number and days; "1:30" alone proves that one line was saved
    // and that the deleted one was not.
    EXPECT_EQ(teste::Valor(*bd, "select list(I.PARCELA || ':' || I.DIAS) from PRAZOS P join ITPRAZO I on I.CODIGO = "
                                "P.CODIGO where P.DESCRICAO = '30 DIAS'"),
              "1:30");
}

#ifdef QUARV_TESTE_QT
class FormPrazosJanela : public ui::qt::QtUiTest {};

// The payment-terms window with its instalments as a real window (screenshot kept).
TEST_F(FormPrazosJanela, Screenshot) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    // Only a term on credit is seeded, with rates of 40 and 60, so the picture shows the grid and
    // the total.
    Executar(bd, {"delete from ITPRAZO", "delete from PRAZOS",
                  "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, IGUAIS, DATAESP) values (2, '30/60', 'P  ', 'N', 'N')",
                  "insert into ITPRAZO (CODIGO, PARCELA, DIAS, TAXA) values (2, 1, 30, 40)",
                  "insert into ITPRAZO (CODIGO, PARCELA, DIAS, TAXA) values (2, 2, 60, 60)"});
    auto dm = teste::NovoModulo<TDMPrazos>(bd);
    auto* form = ui::New<TFormPrazos>(nullptr, dm.get(), false);
    form->Show();
    ASSERT_TRUE(dm->Localizar("CODIGO", "2"));
    // Pending events are handled first, so that the window has been painted with term 2 before it
    // is captured.
    ui::Application().ProcessMessages();
    const std::string arquivo = OutputDir() + "/FormPrazos.png";
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, arquivo));
    EXPECT_TRUE(std::filesystem::exists(arquivo));
    // Freed by hand while the module, held by dm, still exists.
    ui::Free(form);
}
#endif

}  // namespace
