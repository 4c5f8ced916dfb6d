/*
 * Drives the master/detail register window through its buttons, menu items and keys, then checks
 * the controls, the detail table, the INI file and the database. The fixture starts each test with
 * order 1 and its items 1 and 2, and owns the module, which the forms receive with Liberar false
 * and so do not free. It tracks a single form: a test that closes or frees it must set the pointer
 * to null, because TearDown frees whatever is left there.
 */
#include "framework/UnitMCadastro1xN.h"

#include <gtest/gtest.h>

#include <memory>

#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "common/Usuario.h"
#include "framework/UnitMCadastro1xNQUARV.h"
#include "framework/UnitMCadastroQUARV.h"
#include "framework/VariantesTeste.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace quarv::teste;

namespace {

// The orders window over a module of the test.
class TFormPedidoTeste : public TFormMCadastro1xNQUARV {
public:
    TFormPedidoTeste(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
        : TFormMCadastro1xNQUARV(AOwner, DM, Liberar) {
        SetName("FormPedidoTeste");
        // Columns are added here so that they exist when FormCreate restores the widths. The tests
        // address them by index: 0 ITEM, 1 PRODUTO, 2 QTD.
        for (const char* c : {"ITEM", "PRODUTO", "QTD"}) GrdDetalhe->Columns().Add()->SetFieldName(c);
    }
    // Null is enough because the module comes in through the constructor.
    TDMCadastro* CriarDM() override { return nullptr; }
    void AoEntrarEdicao() override {}
};

// The same on the plain master/detail base (no next-code rule).
class TFormPedidoSimples : public TFormMCadastro1xN {
public:
    using TFormMCadastro1xN::TFormMCadastro1xN;
    TDMCadastro* CriarDM() override { return nullptr; }
    void AoEntrarEdicao() override {}
};

class FormMestreDetalhe : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        pastas = std::make_unique<teste::TPastasTemporarias>();
        bd = &teste::BaseVariantes();
        Executar(*bd, {"delete from VAR_ITEM", "delete from VAR_PEDIDO",
                       "delete from CONFIGURACAO where NOME starting with 'parametros.'",
                       "insert into VAR_PEDIDO (CODIGO, NOME) values (1, 'PRIMEIRO')",
                       "insert into VAR_ITEM values (1, 1, 'Parafuso', 10)",
                       "insert into VAR_ITEM values (1, 2, 'Porca', 20)"});
        dm = ui::New<TDMPedidoTeste>(nullptr, bd);
        // Usuario is shared by the whole program and one test changes its Master, so a copy is
        // kept for TearDown.
        usuario = Usuario;
    }
    // The form goes before the module because its data sources point at the module's tables.
    void TearDown() override {
        if (form) ui::Free(form);
        ui::Free(dm);
        Usuario = usuario;
        ui::UiTest::TearDown();
        pastas.reset();
    }
    // Overwrites the tracked pointer, so an earlier form must already be gone.
    TFormPedidoTeste* Abrir() {
        form = ui::New<TFormPedidoTeste>(nullptr, dm, false);
        form->Show();
        return form;
    }
    std::unique_ptr<teste::TPastasTemporarias> pastas;
    db::TIBDatabase* bd = nullptr;
    TDMPedidoTeste* dm = nullptr;
    TFormPedidoTeste* form = nullptr;
    TUsuario usuario;
};

TEST_F(FormMestreDetalhe, TheGridIsEditableOnlyWhileTheOrderIsEdited) {
    auto* f = Abrir();
    ASSERT_EQ(f->DsDetalhe.DataSet(), &dm->TabelaDetalhe);
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    EXPECT_TRUE(f->GrdDetalhe->ReadOnly());
    EXPECT_FALSE(f->Removeritem1->Enabled());
    EXPECT_FALSE(f->Removertodos1->Enabled());
    f->BtAlterar->Click();
    EXPECT_FALSE(f->GrdDetalhe->ReadOnly());
    EXPECT_TRUE(f->Removeritem1->Enabled());
    EXPECT_TRUE(f->Removertodos1->Enabled());

    // The answer is queued before the click, as the question is asked inside it.
    dialogs->ExpectMessage("Confirma a remoção?", ui::mrYes);
    f->Removertodos1->Click();
    // The detail table is empty here while VAR_ITEM still holds both rows; cancelling the order
    // therefore leaves the count at 2.
    EXPECT_TRUE(dm->TabelaDetalhe.IsEmpty());
    f->BtDesistir->Click();
    EXPECT_TRUE(f->GrdDetalhe->ReadOnly());
    EXPECT_EQ(Valor(*bd, "select count(*) from VAR_ITEM"), "2") << "cancelled: nothing removed";
}

TEST_F(FormMestreDetalhe, EnterOnTheLastCellAppendsARowOnlyWhenEditable) {
    auto* f = Abrir();
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    ui::TDBGrid* g = f->GrdDetalhe;
    // Focus comes before the column choice because GrdDetalheEnter puts the selection back on
    // column 0. With three columns the index chosen is 3 - 1 = 2, on the row of item 2.
    auto ultimaCelula = [&] {
        dm->TabelaDetalhe.Last();
        g->SetFocus();
        g->SetSelectedIndex(g->Columns().Count() - 1);
        ui::SendKey(g, ui::VK_RETURN);
    };
    ultimaCelula();
    EXPECT_EQ(dm->TabelaDetalhe.State(), db::TDataSetState::dsBrowse);
    EXPECT_EQ(dm->TabelaDetalhe.RecordCount(), 2) << "browsing: no new row";

    f->BtAlterar->Click();
    // The same key press as before; only the order's edit state differs, so that alone accounts
    // for the new row.
    ultimaCelula();
    EXPECT_EQ(dm->TabelaDetalhe.State(), db::TDataSetState::dsInsert);
    EXPECT_EQ(g->SelectedIndex(), 0);
}

TEST_F(FormMestreDetalhe, LocatingAnItemFromTheGridMenu) {
    auto* f = Abrir();
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    f->GrdDetalhe->SetSelectedField(dm->TabelaDetalhe.FieldByName("PRODUTO"));
    // Of "Parafuso" and "Porca" only the second matches "por", whatever the case of the letters,
    // so item 2 becomes current and searching again finds nothing and throws.
    dialogs->ExpectInput("Produto", "por");
    f->Localizar1->Click();
    EXPECT_EQ(dialogs->Shown().back().Caption, "Localizar item");
    EXPECT_EQ(dm->TabelaDetalhe.FieldByName("ITEM")->AsInteger(), 2);
    EXPECT_THROW(f->Localizarprximo1->Click(), rtl::Exception) << "no second match";
    EXPECT_EQ(f->Localizar1->ShortCut(), ui::ShortCut('F', ui::ssCtrl));
    EXPECT_EQ(f->Localizarprximo1->ShortCut(), ui::ShortCut(ui::VK_F3, 0));
    EXPECT_EQ(f->Removeritem1->ShortCut(), ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
}

TEST_F(FormMestreDetalhe, ColumnWidthsAreKeptPerForm) {
    auto* f = Abrir();
    ASSERT_TRUE(dm->Localizar("CODIGO", "1"));
    f->GrdDetalhe->ColumnResized(1, 155);
    f->Close();
    // The closed form is freed when the message loop turns, so messages are processed before the
    // pointer is dropped; keeping it would make TearDown free the form twice.
    ui::Application().ProcessMessages();
    form = nullptr;   // freed on close
    // The section is the form's name and the key is the table's name followed by the column index,
    // here 1 for PRODUTO.
    EXPECT_EQ(GetIniFile().ReadInteger("FormPedidoTeste", "TabelaDetalhe1", 0), 155);

    f = Abrir();
    EXPECT_EQ(f->GrdDetalhe->Columns()[1]->Width(), 155);
    // Column 0 was not resized, which shows that the width went to its own column and not to the
    // whole grid.
    EXPECT_NE(f->GrdDetalhe->Columns()[0]->Width(), 155);
    ui::Free(f);
    form = nullptr;

    // The 155 written earlier is not removed; the setting alone must keep it from being applied.
    GetIniFile().WriteBool("Configurações", "SalvarLarguraColunas", false);
    f = Abrir();
    EXPECT_NE(f->GrdDetalhe->Columns()[1]->Width(), 155) << "not kept when switched off";
}

TEST_F(FormMestreDetalhe, TheNextCodeButtonIsForMasterUsersOnly) {
    // Set before the form opens, and the form is opened anew for the other value, so the test does
    // not depend on an open window following a change of user.
    Usuario.Master = 0;
    auto* f = Abrir();
    EXPECT_FALSE(f->btnDefinirValorSequencia->Visible());
    ui::Free(f);
    form = nullptr;
    Usuario.Master = 1;
    f = Abrir();
    EXPECT_TRUE(f->btnDefinirValorSequencia->Visible());
    // Opened while Master is still 1, so the hidden button is due to the base class and not to the
    // user. The fixture does not track this second form, hence the explicit Free.
    auto* simples = ui::New<TFormPedidoSimples>(nullptr, dm, false);
    simples->Show();
    EXPECT_FALSE(simples->btnDefinirValorSequencia->Visible()) << "the plain bases never show it";
    ui::Free(simples);
}

}  // namespace
