/*
 * Tests the searchable menu on a form that carries the real main menu, so the component names and
 * captions come from the table in MenuPrincipal.cpp. The filter tests call Filtrar and read
 * Entradas, the execution test replaces a command with a counter through RegistrarAcaoMenu, and
 * the key test drives the frame from Ctrl+K on through simulated keys. Changing a caption, a
 * parent or the order of the items in that table can change what these tests expect.
 */
#include "common/MenuFrame.h"

#include <string>

#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "common/MenuPrincipalTeste.h"

using namespace quarv;

namespace {

class MenuFrameTest : public teste::MenuTest {
protected:
    // The client size is set first because the frame's expected bounds derive from it, and the
    // menu is installed before the frame is looked up by name.
    void SetUp() override {
        teste::MenuTest::SetUp();
        form->SetClientWidth(1200);
        form->SetClientHeight(600);
        InstalarMenuPrincipal(*form);
        menu = TMenuPrincipal::De(*form);
        frame = form->Find<TframeMenu>("frameMenu");
        form->Show();
    }
    // Looks the entry up by component name, since several items share a caption such as "Por
    // &período...".
    bool Listado(const char* nome) const {
        for (auto* i : frame->Entradas())
            if (i->Name() == nome) return true;
        return false;
    }
    TMenuPrincipal* menu = nullptr;
    TframeMenu* frame = nullptr;
};

}  // namespace

TEST_F(MenuFrameTest, FiltraSemDistinguirAcentosNemCaixa) {
    ASSERT_NE(frame, nullptr);
    frame->Filtrar("clien");
    // A copy, not a reference: the later Filtrar calls rebuild the frame's own vector, and the
    // copy is what they are compared with.
    const auto achados = frame->Entradas();
    ASSERT_FALSE(achados.empty());
    for (auto* i : achados) {
        EXPECT_NE(rtl::AnsiUpperCase(RemoverAcentos(i->Caption())).find("CLIEN"), std::string::npos) << i->Name();
        EXPECT_EQ(i->Count(), 0) << i->Name();   // only leaves
    }
    for (const char* nome : {"ClassesdeClientes1", "FichadoCliente1", "PorCliente1", "Clientes3",
                             "AtualizarSituaodeClientes1", "AutorizadosdoCliente1"})
        EXPECT_TRUE(Listado(nome)) << nome;
    EXPECT_FALSE(Listado("Clientes2"));   // a menu, only walked into
    EXPECT_EQ(frame->ListBoxMenu->Count(), static_cast<int>(achados.size()));
    EXPECT_EQ(frame->ListBoxMenu->ItemIndex(), 0);

    // Blanks around the text, case and accents must make no difference; the comparison covers the
    // same items in the same order.
    for (const char* outra : {"  CLIEN ", "ClÍen", "clién"}) {
        frame->Filtrar(outra);
        EXPECT_EQ(frame->Entradas(), achados) << outra;
    }
    frame->Filtrar("preco");
    EXPECT_TRUE(Listado("Precos"));
    EXPECT_TRUE(Listado("ConsultadePreos1"));
    frame->Filtrar("PAÍSES");
    EXPECT_TRUE(Listado("Pases1"));
}

TEST_F(MenuFrameTest, TextoDaEntradaLevaOsNumerosEOsPais) {
    frame->Filtrar("ficha do cliente");
    ASSERT_EQ(frame->ListBoxMenu->Count(), 1);
    // Counter of the item, counter of its parent, then the captions.
    const std::string texto = frame->ListBoxMenu->Items()[0];
    EXPECT_NE(texto.find(" - Relatórios > Clientes > Ficha do cliente..."), std::string::npos) << texto;
    // stoi stops at the first character that is not a digit, so it yields the entry's own number.
    const int n = std::stoi(texto);
    // The item is the first child of its menu, so the parent's number is one less. With n = 120
    // the prefix compared has 3 + 3 + 3 characters: "120 - 119".
    EXPECT_EQ(texto.substr(0, std::to_string(n).size() + 3 + std::to_string(n - 1).size()),
              std::to_string(n) + " - " + std::to_string(n - 1));
}

TEST_F(MenuFrameTest, ItensInvisiveisEComTagNaoSaoOferecidos) {
    // Three ways to be left out: a hidden parent, the item's own Visible, and a Tag other than 0.
    // PorCliente1 sits under another menu and must stay.
    menu->Item("Clientes2")->SetVisible(false);   // the parent hides its children
    menu->Item("ClassesdeClientes1")->SetVisible(false);
    menu->Item("Clientes3")->Tag = 1;
    frame->Filtrar("clien");
    EXPECT_FALSE(Listado("FichadoCliente1"));
    EXPECT_FALSE(Listado("ClassesdeClientes1"));
    EXPECT_FALSE(Listado("Clientes3"));
    EXPECT_TRUE(Listado("PorCliente1"));
}

TEST_F(MenuFrameTest, ExecutarRecusaItemEscondidoDepoisDoFiltro) {
    int executou = 0;
    RegistrarAcaoMenu("FichadoCliente1", [&] { ++executou; });
    frame->Filtrar("ficha do cliente");
    ASSERT_EQ(frame->ListBoxMenu->ItemIndex(), 0);
    // Hides the grandparent and leaves the item's own flag alone, so the refusal proves that
    // Executar looks at the whole chain of parents.
    menu->Item("Relatrios1")->SetVisible(false);   // the user lost the right meanwhile
    try {
        frame->Executar();
        ADD_FAILURE() << "ran a hidden item";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), MsgSemPermissao);
    }
    EXPECT_EQ(executou, 0);
    EXPECT_FALSE(frame->Visible());
    // With the menu visible again the same command runs, which shows that visibility alone caused
    // the refusal.
    menu->Item("Relatrios1")->SetVisible(true);
    frame->Filtrar("ficha do cliente");
    frame->Executar();
    EXPECT_EQ(executou, 1);
}

TEST_F(MenuFrameTest, TeclasDaPesquisa) {
    int executou = 0;
    RegistrarAcaoMenu("Clientes3", [&] { ++executou; });
    EXPECT_FALSE(frame->Visible());
    ui::SendKeyDown(form, 'K', ui::ssCtrl);
    EXPECT_TRUE(frame->Visible());
    EXPECT_EQ(frame->Top(), 44);
    // 1200 / 3 = 400, so the minimum of 450 applies; 600 / 2 = 300 is above the minimum of 240;
    // the left edge is 375.
    EXPECT_EQ(frame->Width(), 450);    // a third of 1200 is under the minimum
    EXPECT_EQ(frame->Height(), 300);
    EXPECT_EQ(frame->Left(), (1200 - 450) / 2);
    EXPECT_TRUE(frame->edPesquisar->Focused());

    // Enter with an empty search does nothing.
    ui::SendKey(frame->edPesquisar, ui::VK_RETURN);
    EXPECT_TRUE(frame->Visible());
    EXPECT_FALSE(frame->ListBoxMenu->Visible());

    ui::TypeText(frame->edPesquisar, "clien");
    EXPECT_TRUE(frame->ListBoxMenu->Visible());
    ui::SendKey(frame->edPesquisar, ui::VK_UP);   // never above the first
    EXPECT_EQ(frame->ListBoxMenu->ItemIndex(), 0);
    int alvo = -1;
    for (size_t i = 0; i < frame->Entradas().size(); ++i)
        if (frame->Entradas()[i]->Name() == "Clientes3") alvo = static_cast<int>(i);
    // Index 0 would make the loop of Down keys below run no times and prove nothing.
    ASSERT_GT(alvo, 0);
    for (int i = 0; i < alvo; ++i) ui::SendKey(frame->edPesquisar, ui::VK_DOWN);
    EXPECT_EQ(frame->ListBoxMenu->ItemIndex(), alvo);
    // One matching command follows Clientes3 in menu order, so five presses go past the end.
    for (int i = 0; i < 5; ++i) ui::SendKey(frame->edPesquisar, ui::VK_DOWN);   // never past the last
    EXPECT_EQ(frame->ListBoxMenu->ItemIndex(), frame->ListBoxMenu->Count() - 1);
    frame->ListBoxMenu->SetItemIndex(alvo);
    ui::SendKey(frame->edPesquisar, ui::VK_RETURN);
    EXPECT_EQ(executou, 1);
    EXPECT_FALSE(frame->Visible());
    // Back at 0, or the next Ctrl+K would count the frame as open and hide it.
    EXPECT_EQ(frame->Top(), 0);

    // Esc clears a search, and hides the frame when it is empty.
    ui::SendKeyDown(form, 'K', ui::ssCtrl);
    ui::TypeText(frame->edPesquisar, "xyz");
    EXPECT_EQ(frame->ListBoxMenu->Count(), 0);
    ui::SendKey(frame->edPesquisar, ui::VK_ESCAPE);
    EXPECT_EQ(frame->edPesquisar->Text(), "");
    EXPECT_TRUE(frame->Visible());
    ui::SendKey(frame->edPesquisar, ui::VK_ESCAPE);
    EXPECT_FALSE(frame->Visible());

    // Enter in the list runs the entry and shows the frame again, empty;
    // entering the list selects its first entry.
    ui::SendKeyDown(form, 'K', ui::ssCtrl);
    ui::TypeText(frame->edPesquisar, "clien");
    // Typing has already selected an entry; clearing the selection makes the focus change do the
    // work that is checked.
    frame->ListBoxMenu->SetItemIndex(-1);
    frame->ListBoxMenu->SetFocus();
    EXPECT_EQ(frame->ListBoxMenu->ItemIndex(), 0);
    // The same search text gives the same list, so the index found earlier still points to
    // Clientes3.
    frame->ListBoxMenu->SetItemIndex(alvo);
    ui::SendKey(frame->ListBoxMenu, ui::VK_RETURN);
    EXPECT_EQ(executou, 2);
    EXPECT_TRUE(frame->Visible());
    EXPECT_EQ(frame->edPesquisar->Text(), "");
    EXPECT_FALSE(frame->ListBoxMenu->Visible());
}
