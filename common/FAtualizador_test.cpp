/*
 * Drives the settings window through scripted dialogs and reads the stored path back from the
 * shared ini file, then checks its registration in the menu.
 */
#include "common/FAtualizador.h"

#include <gtest/gtest.h>

#include "common/Funcoes.h"
#include "common/IniComum.h"
#include "common/MenuPrincipal.h"
#include "common/PastasTeste.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using namespace rtl;

namespace {

class JanelaAtualizador : public ui::UiTest, public teste::TPastasTemporarias {
protected:
    // The override replaces the UI fixture's SetUp, so that one is called first by name; then a
    // known old path is stored for the window to load.
    void SetUp() override {
        ui::UiTest::SetUp();
        quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("Atualizador", "Origem", "/rede/antigo/QUARVERP");
    }
    std::string Origem() { return TIniComum().ReadString("Atualizador", "Origem", ""); }
};

TEST_F(JanelaAtualizador, OkWritesTheChosenProgramAndCancelKeepsTheOldOne) {
    // The modal script runs inside ShowModal, and the file answer queued after it is used when the
    // script clicks "...". The new path reaches the edit box, yet Cancel must leave the old one
    // stored.
    dialogs->ExpectModal("FAtualizador", [](ui::TCustomForm& f) {
               auto& d = static_cast<TFAtualizador&>(f);
               EXPECT_EQ(d.edExecutavel->Text(), "/rede/antigo/QUARVERP");
               EXPECT_TRUE(d.rbRedeLocal->Checked());
               EXPECT_FALSE(d.rbWeb->Enabled());
               d.btnLocalizar->Click();
               EXPECT_EQ(d.edExecutavel->Text(), "/rede/novo/QUARVERP");
               d.btnCancelar->Click();
           })
        .ExpectFile(ui::TDialogKind::OpenFile, {"/rede/novo/QUARVERP"});
    {
        auto* f = ui::New<TFAtualizador>(nullptr);
        EXPECT_EQ(f->ShowModal(), ui::mrCancel);
        ui::Free(f);
    }
    EXPECT_EQ(Origem(), "/rede/antigo/QUARVERP");
    dialogs->ExpectModal("FAtualizador", [](ui::TCustomForm& f) {
        auto& d = static_cast<TFAtualizador&>(f);
        d.edExecutavel->SetText("/rede/novo/QUARVERP");
        d.btnOK->Click();
    });
    // A second window, since the first was freed; this time OK must store the path.
    auto* f = ui::New<TFAtualizador>(nullptr);
    EXPECT_EQ(f->ShowModal(), ui::mrOk);
    ui::Free(f);
    EXPECT_EQ(Origem(), "/rede/novo/QUARVERP");
}

TEST(JanelaAtualizadorMenu, TheMenuItemOpensTheWindowOnceRegistered) {
    // Registrations outlive a test, so they are cleared before, to start from none, and again
    // afterwards.
    LimparRegistrosMenu();
    EXPECT_FALSE(TelaDisponivel("Atualz1"));
    RegistrarJanelaAtualizador();
    EXPECT_TRUE(TelaDisponivel("Atualz1"));
    LimparRegistrosMenu();
}

}  // namespace
