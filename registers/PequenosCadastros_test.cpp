/*
 * Checks the small registers of cities, teams, price lists and standard texts against a shared
 * test database, at module level and through their forms. The main fixture rewrites the price
 * lists, texts and teams before each test, so the expectations rest on the codes seeded there. A
 * test makes a data module on that database, gives it to a form where the window matters, and then
 * checks field texts or reads the stored row back with a separate query. In the Qt build a second
 * fixture opens real windows, seeds its own rows and saves a screenshot of each.
 */
#include "registers/PequenosCadastrosDados.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/MenuPrincipal.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/EdicaoCampoEstrangeiro.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"
#include "registers/Cidades.h"
#include "registers/CidadesDados.h"
#include "registers/EquipesFuncionarios.h"
#include "registers/ServicosPessoas.h"
#include "registers/TextosForm.h"
#include "registers/UnitPrecos.h"

#ifdef QUARV_TESTE_QT
#include <filesystem>

#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

// These strings are the keys asked of the menu registry, so each must match the registered item
// name letter for letter.
constexpr const char* kItensPequenosCadastros[] = {"Cidades1", "EquipesdeFuncionrios1", "Precos", "Textos1"};

class PequenosCadastros : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        // Usuario is global: the old value is kept for TearDown, so the Master right set here does
        // not leak into other tests.
        usuarioAntes = Usuario;
        Usuario.Master = 1;
        // Employees lose their team before the teams are deleted, so none is left pointing at a
        // missing one. Price list 901 has a null SITUACAO on purpose, to show that null reads as
        // 0; 902 and text 1 are inactive, and team 901 has no members.
        Executar(*bd, {"delete from PRECOS", "delete from TEXTOS", "update FUNCIONARIOS set EQUIPE = null",
                       "delete from EQUIPES_FUNCIONARIOS",
                       "insert into PRECOS (CODIGO, DESCRICAO, SITUACAO) values (901, 'VAREJO', null)",
                       "insert into PRECOS (CODIGO, DESCRICAO, SITUACAO) values (902, 'ANTIGA', 1)",
                       "insert into TEXTOS (CODIGO, TIPO, TITULO, TEXTO, SITUACAO) values (1, 0, 'GARANTIA', 'x', 0)",
                       "insert into EQUIPES_FUNCIONARIOS (CODIGO, NOME_EQUIPE) values (901, 'SEM NINGUÉM')"});
    }
    void TearDown() override {
        Usuario = usuarioAntes;
        ui::UiTest::TearDown();
        // The temporary folders go last, after the UI teardown has finished with the windows.
        pastas.reset();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TUsuario usuarioAntes;
};

TEST_F(PequenosCadastros, TheWindowsAreOfferedToTheMainMenu) {
    // The menu registry is shared state: it is emptied first so that only this registration can
    // satisfy the test, and again at the end for the tests that follow.
    LimparRegistrosMenu();
    RegistrarCadastrosPessoas();
    for (const char* item : kItensPequenosCadastros) {
        ASSERT_TRUE(TelaDisponivel(item)) << item;
        ui::TCustomForm* f = TelaDoItem(item)->Criar(nullptr);
        EXPECT_EQ(std::string(f->Name()).substr(0, 4), "Form") << item;
        ui::Free(f);
    }
    LimparRegistrosMenu();
}

TEST_F(PequenosCadastros, PriceListsNullSituationIsNormalAndTheWindowListsInactiveOnes) {
    auto normais = teste::NovoModulo<TDMPrecos>(*bd);
    ASSERT_TRUE(normais->Localizar("CODIGO", "901"));
    EXPECT_EQ(normais->TabelaPrincipal.FieldByName("SITUACAO")->DisplayText(), "0-Normal");
    EXPECT_EQ(normais->TabelaPrincipal.FieldByName("SITUACAO")->Text(), "0");
    EXPECT_FALSE(normais->Localizar("CODIGO", "902")) << "a module made without the option lists only normal lists";
    normais->Novo();
    EXPECT_EQ(normais->TabelaPrincipal.FieldByName("PERMITIR_DESCONTO")->DisplayText(), "0-Não");
    normais->TabelaPrincipal.FieldByName("DESCRICAO")->SetAsString("ATACADO");
    ASSERT_TRUE(normais->Gravar());
    // In SQL a null operand makes the whole concatenation null, so "00" proves that both columns
    // were stored as 0 and neither was left null.
    EXPECT_EQ(Valor(*bd, "select SITUACAO || MOSTRAR_NA_CONSULTA from PRECOS where DESCRICAO = 'ATACADO'"), "00");

    auto* form = ui::New<TFormPrecos>(nullptr);
    // The form was made without a module, so it works on its own one, which must be pointed at the
    // test database before anything is located.
    form->GetDM()->SetBancoDados(bd);
    EXPECT_TRUE(form->GetDM()->Localizar("CODIGO", "902"));
    EXPECT_EQ(form->GetDM()->TabelaPrincipal.FieldByName("SITUACAO")->DisplayText(), "1-Inativo");
    ui::Free(form);
}

TEST_F(PequenosCadastros, ATeamWithoutMembersIsListedAndGetsItsFirstMember) {
    auto dm = teste::NovoModulo<TDMEquipesFuncionarios>(*bd);
    ASSERT_TRUE(dm->Localizar("CODIGO", "901"));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("COMISSAOV")->AsFloat(), 0);
    dm->Novo();
    dm->TabelaPrincipal.FieldByName("NOME_EQUIPE")->SetAsString("NOVA");
    ASSERT_TRUE(dm->Gravar());
    EXPECT_TRUE(dm->Localizar("NOME_EQUIPE", "NOVA"));
}

TEST_F(PequenosCadastros, TextsMergeTagsGoAtTheCaretOnlyWhileEditing) {
    auto dm = teste::NovoModulo<TDMTextos>(*bd);
    dm->SetMalaDireta(true);
    auto campos = dm->CamposContrato();
    // The count and the two end names pin the contract query's columns; adding or removing a merge
    // field means changing them here too.
    ASSERT_EQ(campos->Count(), 71);
    EXPECT_EQ((*campos)[0], "RAZAOSOCIAL_EMPRESA");
    EXPECT_EQ((*campos)[campos->Count() - 1], "VALOR_PROMOCIONAL");
    auto* form = ui::New<TFormTextos>(nullptr, dm.get(), false);
    form->Show();
    EXPECT_TRUE(form->pnlMalaDireta->Visible());
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    EXPECT_EQ(dm->TabelaPrincipal.FieldByName("SITUACAO")->DisplayText(), "0-Inativo") << "listed by default";
    EXPECT_EQ(form->edTexto->Text(), "x");
    form->cbGrupo->SetItemIndex(form->cbGrupo->Items().IndexOf("Funções"));
    // The handlers are called directly, after the index is set, because they work from the current
    // choice of each box.
    form->GrupoEscolhido();
    form->cbItem->SetItemIndex(1);
    form->ItemEscolhido();
    EXPECT_EQ(form->edTexto->Text(), "x") << "browsing: nothing inserted";
    dm->Alterar();
    form->edTexto->SetText("Valor: .");
    // Position 7 lies between the space and the full stop of "Valor: .", so the tag must land
    // before the stop and not at the end of the text.
    form->edTexto->SetSelStart(7);
    form->ItemEscolhido();
    EXPECT_EQ(form->edTexto->Text(), "Valor: <<Funções:EXTENSO()>>.");
    form->BtGravarClick(nullptr);
    EXPECT_EQ(Valor(*bd, "select TEXTO from TEXTOS where CODIGO = 1"), "Valor: <<Funções:EXTENSO()>>.");
    // Text 1 is inactive, so the row just saved drops out of the list once inactive texts are
    // hidden.
    dm->SetMostrarInativos(false);
    EXPECT_FALSE(dm->Localizar("CODIGO", "1"));
    ui::Free(form);
}

TEST_F(PequenosCadastros, TheCitiesWindowOffersEveryStateAndEX) {
    auto dm = teste::NovoModulo<TDMCidades>(*bd);
    auto* form = ui::New<TFormCidades>(nullptr, dm.get(), false);
    form->Show();
    ASSERT_TRUE(dm->Localizar("CIDADE", "Campinas"));
    EXPECT_GE(form->cbUF->Items().IndexOf("EX"), 0);
    // The blank choice is two spaces wide, the width of a state code.
    EXPECT_EQ(form->cbUF->Items()[0], "  ");
    EXPECT_GE(form->cbUF->Items().IndexOf("SP"), 0);
    EXPECT_EQ(form->framePais->edNome->Text(), "BRASIL");
    ui::Free(form);
}

#ifdef QUARV_TESTE_QT
class PequenosCadastrosJanela : public ui::qt::QtUiTest {};

// The four windows as real windows (screenshots kept under the build folder).
TEST_F(PequenosCadastrosJanela, Screenshots) {
    teste::TPastasTemporarias pastas;
    db::TIBDatabase& bd = teste::BaseVariantes();
    Executar(bd, {"delete from PRECOS", "insert into PRECOS (CODIGO, DESCRICAO) values (1, 'VAREJO')",
                  "delete from TEXTOS", "insert into TEXTOS (CODIGO, TITULO, TEXTO, SITUACAO) values (1, 'GARANTIA', "
                  "'Garantia de 90 dias.', 1)"});
    // One window to capture: Modulo makes the data module, Criar the form on top of it, and Campo
    // with Valor name the row to show. An empty Campo means no row is searched for.
    struct TJanela {
        const char* Arquivo;
        std::function<TFormMCadastro*(TDMCadastro*)> Criar;
        std::function<TDMCadastro*()> Modulo;
        const char* Campo;
        const char* Valor;
    };
    const TJanela janelas[] = {
        {"FormCidades.png", [](TDMCadastro* d) { return ui::New<TFormCidades>(nullptr, d, false); },
         [&] { return ui::New<TDMCidades>(nullptr, &bd); }, "CIDADE", "Campinas"},
        {"FormPrecos.png", [](TDMCadastro* d) { return ui::New<TFormPrecos>(nullptr, d, false); },
         [&] { return ui::New<TDMPrecos>(nullptr, &bd, false, true); }, "CODIGO", "1"},
        {"FormEquipesFuncionarios.png",
         [](TDMCadastro* d) { return ui::New<TFormEquipesFuncionarios>(nullptr, d, false); },
         [&] { return ui::New<TDMEquipesFuncionarios>(nullptr, &bd); }, "", ""},
        {"FormTextos.png", [](TDMCadastro* d) { return ui::New<TFormTextos>(nullptr, d, false); },
         [&] {
             // The mail-merge option is set before the form exists, so the form finds it already
             // on when it is built.
             auto* t = ui::New<TDMTextos>(nullptr, &bd);
             t->SetMalaDireta(true);
             return t;
         },
         "CODIGO", "1"},
    };
    for (const TJanela& j : janelas) {
        TDMCadastro* dm = j.Modulo();
        TFormMCadastro* form = j.Criar(dm);
        form->Show();
        if (*j.Campo) dm->Localizar(j.Campo, j.Valor);
        // Pending messages are handled before the capture, so that the window is painted with the
        // row just located.
        ui::Application().ProcessMessages();
        const std::string arquivo = OutputDir() + "/" + j.Arquivo;
        EXPECT_TRUE(ui::qt::SaveScreenshot(*form, arquivo));
        EXPECT_TRUE(std::filesystem::exists(arquivo));
        // The form goes before its module, since it still refers to the module while it is being
        // destroyed.
        ui::Free(form);
        ui::Free(dm);
    }
}
#endif

}  // namespace
