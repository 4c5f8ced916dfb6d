/*
 * Drives the group, expense and cost-centre windows against the test database, typing and clicking
 * as a user would, then checks the controls or reads the stored row back. Every test starts from
 * the same rows: one cost centre and two groups, only one of them with a cost centre. Each window
 * is given a module that the test holds, and is freed while that module still exists.
 */
#include "registers/GrupoForm.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/PastasTeste.h"
#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/VariantesTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"
#include "registers/CentroCustoDados.h"
#include "registers/CentroCustoForm.h"
#include "registers/DespesaDados.h"
#include "registers/DespesaForm.h"
#include "registers/GrupoDados.h"

using namespace quarv;
using quarv::teste::Executar;
using quarv::teste::Valor;

namespace {

class FormsDespesas : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        // The rows are wiped before each test rather than after it, so what an earlier test left
        // behind cannot change the counts and lookups below.
        Executar(*bd, {"delete from GRUPO", "delete from DESPESA", "delete from CENTRO_CUSTO",
                       "delete from CONFIGURACAO where NOME starting with 'dre.'",
                       "insert into CENTRO_CUSTO (CODIGO, DESCRICAO) values ('ADM', 'ADMINISTRAÇÃO')",
                       "insert into GRUPO (GRUPO, CENTRO_CUSTO) values ('PESSOAL', 'ADM')",
                       "insert into GRUPO (GRUPO) values ('DIVERSOS')"});
    }
    void TearDown() override {
        // The base is torn down first, so the temporary folders still exist while it finishes.
        ui::UiTest::TearDown();
        pastas.reset();
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
};

TEST_F(FormsDespesas, TheGroupWindowEditsTheCostCentreThroughItsPanel) {
    auto dm = teste::NovoModulo<TDMGrupo>(*bd);
    auto* f = ui::New<TFormGrupo>(nullptr, dm.get(), false);
    f->Show();
    EXPECT_EQ(f->frameCentroCusto->CampoCodigo(), "CENTRO_CUSTO");
    EXPECT_EQ(f->frameCentroCusto->CampoNome(), "DESCRICAO_CCUSTO");
    EXPECT_EQ(f->frameCentroCusto->Caption(), "Centro de Custo");
    EXPECT_TRUE(f->btnRelatorios->Visible()) << "the hierarchy report";
    // DIVERSOS starts without a cost centre, so the 'ADM' read back at the end can only come from
    // this edit.
    ASSERT_TRUE(dm->Localizar("GRUPO", "DIVERSOS"));
    f->BtAlterar->Click();
    EXPECT_TRUE(f->edGrupo->Focused());
    f->frameCentroCusto->edCodigo->SetFocus();
    ui::TypeText(f->frameCentroCusto->edCodigo, "ADM");
    // Leaving the code box commits the typed code; only then can the description be expected in
    // the name box.
    f->edGrupo->SetFocus();
    EXPECT_EQ(f->frameCentroCusto->edNome->Text(), "ADMINISTRAÇÃO");
    f->BtGravar->SetFocus();
    f->BtGravar->Click();
    EXPECT_EQ(Valor(*bd, "select CENTRO_CUSTO from GRUPO where GRUPO = 'DIVERSOS'"), "ADM");
    ui::Free(f);
}

TEST_F(FormsDespesas, TheExpenseWindowOffersTheGroupsAndTheIncomeStatementLines) {
    auto dm = teste::NovoModulo<TDMDespesa>(*bd);
    auto* f = ui::New<TFormDespesa>(nullptr, dm.get(), false);
    f->Show();
    f->Activated();
    EXPECT_EQ(f->Caption(), "Despesas / receitas");
    // PESSOAL and DIVERSOS, from SetUp.
    EXPECT_EQ(f->cbGrupo->Items().Count(), 2);
    // An assertion that stops the test, because the next line indexes the list.
    ASSERT_EQ(f->cbGrupoDRE->Items().Count(), 11);
    EXPECT_EQ(f->cbGrupoDRE->Items()[0], "");
    EXPECT_EQ(f->cbSubgrupoDRE->Items().Count(), 12);
    EXPECT_EQ(f->MenuRelatorios->Items().Count(), 2);
    f->BtNovo->Click();
    EXPECT_TRUE(f->edDespesa->Focused());
    EXPECT_TRUE(f->ckOperacional->Checked()) << "operational by default";
    f->BtDesistir->Click();
    ui::Free(f);
}

TEST_F(FormsDespesas, TheCostCentreWindowStartsWithTheCode) {
    auto dm = teste::NovoModulo<TDMCentroCusto>(*bd);
    auto* f = ui::New<TFormCentroCusto>(nullptr, dm.get(), false);
    f->Show();
    EXPECT_EQ(f->Caption(), "Centros de Custo");
    f->BtNovo->Click();
    EXPECT_TRUE(f->edCodigo->Focused());
    EXPECT_EQ(f->edData->Text(), rtl::DateToStr(rtl::Date())) << "entered today";
    ui::TypeText(f->edCodigo, "FIN");
    f->edDescricao->SetFocus();
    ui::TypeText(f->edDescricao, "FINANCEIRO");
    // Moving the focus commits the description before the click saves the row.
    f->BtGravar->SetFocus();
    f->BtGravar->Click();
    EXPECT_EQ(Valor(*bd, "select DESCRICAO from CENTRO_CUSTO where CODIGO = 'FIN'"), "FINANCEIRO");
    ui::Free(f);
}

}  // namespace
