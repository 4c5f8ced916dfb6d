// The units, brands and sections windows.
#include "registers/CadastrosProdutoForm.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "common/MenuPrincipal.h"
#include "common/PastasTeste.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/ReferenciasFiscaisDados.h"
#ifdef QUARV_TESTE_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// Works on the test database that other tests use as well, so it clears what it is about to create
// and puts back the parameter it changes.
class CadastrosProduto : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        // These are the rows the tests insert; one left from an earlier run would clash with the
        // new unit or spoil the count of brands.
        Executar(*bd, {"delete from UNIDADES where UNIDADE = 'FARDO'", "delete from MARCAS where DESCRICAO = 'ZETA'",
                       "delete from SECOES where DESCRICAO = 'BEBIDAS'"});
    }
    void TearDown() override {
        // Takes back the commission type set by the section test, which would otherwise carry over
        // to later tests.
        Executar(*bd, {"update PARAMETROS set TIPOCOMI = null"});
        ui::UiTest::TearDown();
        pastas.reset();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
};

TEST_F(CadastrosProduto, EachWindowCreatesItsRowFocusingTheFirstTypedField) {
    {
        // The test owns the module through dm, and the window only uses it. The window is freed at
        // the end of the block, before dm goes out of scope.
        auto dm = teste::NovoModulo<TDMUnidades>(*bd);
        auto* f = ui::New<TFormUnidades>(nullptr, dm.get(), false);
        f->Show();
        EXPECT_EQ(f->Caption(), "Unidades de Medida");
        f->BtNovo->Click();
        EXPECT_TRUE(f->edUnidade->Focused());
        ui::TypeText(f->edUnidade, "FARDO");
        f->edDescricao->SetFocus();
        // The short unit is filled in when the focus leaves the unit: "FARDO" gives "FAR", its
        // first three letters. The focus therefore has to move before this check.
        EXPECT_EQ(f->edUnidadeReduzida->Text(), "FAR");
        ui::TypeText(f->edDescricao, "FARDO DE 10");
        f->BtGravar->SetFocus();
        f->BtGravar->Click();
        // Nothing was typed in the factor, so the 1 is the value a new unit gets by itself. The
        // cast drops the decimals so that the text compares exactly.
        EXPECT_EQ(Valor(*bd, "select DESCRICAO || '/' || UNIDADE_REDUZIDA || '/' || cast(FATOR as integer) from "
                             "UNIDADES where UNIDADE = 'FARDO'"),
                  "FARDO DE 10/FAR/1");
        ui::Free(f);
    }
    {
        auto dm = teste::NovoModulo<TDMMarcas>(*bd);
        auto* f = ui::New<TFormMarcas>(nullptr, dm.get(), false);
        f->Show();
        f->BtNovo->Click();
        EXPECT_TRUE(f->edDescricao->Focused());
        EXPECT_TRUE(f->edCodigo->ReadOnly()) << "the code comes from the generator";
        ui::TypeText(f->edDescricao, "ZETA");
        f->BtGravar->SetFocus();
        f->BtGravar->Click();
        EXPECT_EQ(Valor(*bd, "select count(*) from MARCAS where DESCRICAO = 'ZETA'"), "1");
        ui::Free(f);
    }
}

// The section's relative commission is typed only with commissions by
// section.
TEST_F(CadastrosProduto, TheSectionCommissionFollowsTheCommissionType) {
    // "F" is commission by section, and "P" stands for the types that are not.
    for (const char* tipo : {"F", "P"}) {
        Executar(*bd, {std::string("update PARAMETROS set TIPOCOMI = '") + tipo + "'"});
        // Module and window are created anew in each round, after the parameter is written, so
        // that they work with the type under test.
        auto dm = teste::NovoModulo<TDMSecoes>(*bd);
        auto* f = ui::New<TFormSecoes>(nullptr, dm.get(), false);
        f->Show();
        EXPECT_EQ(f->Caption(), "Seções");
        f->BtNovo->Click();
        EXPECT_TRUE(f->edDescricao->Focused());
        // Checked after BtNovo, because the edit is enabled or disabled on entering the edition.
        EXPECT_EQ(f->edComissao->Enabled(), *tipo == 'F') << tipo;
        EXPECT_FALSE(f->ckSeriacaoUnica->Visible());
        if (*tipo == 'F') {
            ui::TypeText(f->edDescricao, "BEBIDAS");
            f->edComissao->SetFocus();
            // The decimal comma is typed as a user would, and the field holds 2.5. The query
            // multiplies it by 10 and reads 25, which avoids depending on how decimals are written
            // as text.
            ui::TypeText(f->edComissao, "2,5");
            // A new section starts unchecked, so one toggle stores "S".
            f->ckBalanca->Toggle();
            f->BtGravar->SetFocus();
            f->BtGravar->Click();
            EXPECT_EQ(Valor(*bd, "select BALANCA || '/' || cast(COMISSAOREL * 10 as integer) from SECOES where DESCRICAO = 'BEBIDAS'"),
                      "S/25");
        } else {
            // The open record is given up before the window is freed, and no section is stored in
            // this round.
            f->BtDesistir->Click();
        }
        ui::Free(f);
    }
}

TEST_F(CadastrosProduto, TheMenuOffersTheWindows) {
    // The menu's registrations outlive a test, so they are cleared first, to prove that this call
    // alone offers the items, and again at the end for the tests that follow.
    LimparRegistrosMenu();
    RegistrarTelasCadastrosProduto();
    for (const char* item : {"UnidadesdeMedida1", "Marcas1", "Sees1"}) EXPECT_TRUE(TelaDisponivel(item)) << item;
    EXPECT_EQ(ClasseFormMarcas(), nullptr) << "no main window, no menu item to allow it";
    LimparRegistrosMenu();
}

#ifdef QUARV_TESTE_QT
// Runs on the Qt backend, where the controls have real sizes that can be checked.
class CadastrosProdutoJanela : public ui::qt::QtUiTest {};

// The three windows as real windows: their layout holds and a screenshot
// of each is kept.
TEST_F(CadastrosProdutoJanela, LayoutAndScreenshots) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    auto unidades = teste::NovoModulo<TDMUnidades>(bd);
    auto marcas = teste::NovoModulo<TDMMarcas>(bd);
    auto secoes = teste::NovoModulo<TDMSecoes>(bd);
    // All three windows exist at once, each on its own module, and the loop frees them one by one
    // while the modules last to the end of the test.
    TFormMCadastro* forms[] = {ui::New<TFormUnidades>(nullptr, unidades.get(), false),
                               ui::New<TFormMarcas>(nullptr, marcas.get(), false),
                               ui::New<TFormSecoes>(nullptr, secoes.get(), false)};
    for (TFormMCadastro* f : forms) {
        f->Show();
        // A new record puts the window in its editing state, the one whose layout is checked and
        // captured.
        f->BtNovo->Click();
        ui::Application().ProcessMessages();
        // Comparing with an empty list, rather than testing for emptiness, prints the faults found
        // when the check fails.
        EXPECT_EQ(ui::qt::UnknownLayoutFaults(*f), std::vector<std::string>{}) << f->Name();
        const std::string arquivo = OutputDir() + "/" + f->Name() + ".png";
        EXPECT_TRUE(ui::qt::SaveScreenshot(*f, arquivo));
        EXPECT_TRUE(std::filesystem::exists(arquivo));
        f->BtDesistir->Click();
        ui::Free(f);
    }
}
#endif

}  // namespace
