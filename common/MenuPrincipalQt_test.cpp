// The main window with its menu bar, and with the searchable menu open on
// "clien", through the Qt backend (offscreen), saved for the reviewer.
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "common/MenuFrame.h"
#include "common/MenuPrincipal.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;

// Runs without the menu fixture, so it resets the application itself before and after, and
// installs its own scripted dialogs.
TEST(MenuPrincipalQt, JanelaPrincipalComMenuSalvaComoImagem) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string saida = rtl::amostras::PastaAmostras("quarverp");

    ui::ResetApplication();
    // Static because a Qt application keeps referring to argc and argv for as long as it lives,
    // which may be longer than this block.
    static int argc = 1;
    static char nome[] = "QUARVERP";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    auto dialogs = std::make_shared<ui::TScriptedInteraction>();
    ui::Application().SetInteraction(dialogs);

    ui::TForm* form = nullptr;
    ui::Application().CreateForm(form);
    form->SetName("FormPrincipal");
    form->SetCaption("Teralim QUARV - Gestão Empresarial");
    form->SetClientWidth(1000);
    form->SetClientHeight(640);
    InstalarMenuPrincipal(*form);
    form->Show();
    ui::Application().ProcessMessages();
    const std::string menu = saida + "/MenuPrincipal.png";
    // The old image goes first, so that a size above zero proves this run wrote it.
    rtl::DeleteFile(menu);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, menu));
    EXPECT_GT(rtl::FileSize(menu), 0);

    auto* frame = form->Find<TframeMenu>("frameMenu");
    ASSERT_NE(frame, nullptr);
    // Ctrl+K has to come before the typing: it shows the frame whose search box receives the text.
    ui::SendKeyDown(form, 'K', ui::ssCtrl);
    ui::TypeText(frame->edPesquisar, "clien");
    ui::Application().ProcessMessages();
    EXPECT_TRUE(frame->Visible());
    EXPECT_GT(frame->ListBoxMenu->Count(), 5);
    const std::string pesquisa = saida + "/MenuPesquisa.png";
    rtl::DeleteFile(pesquisa);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*form, pesquisa));
    EXPECT_GT(rtl::FileSize(pesquisa), 0);

    // No fixture reports the scripted dialogs here, so each mismatch is turned into a test failure
    // by hand, before the reset.
    for (const auto& f : dialogs->Failures()) ADD_FAILURE() << f;
    ui::ResetApplication();
}
#endif
