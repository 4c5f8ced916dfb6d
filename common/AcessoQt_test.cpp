// The capture attached to an authorisation request, made by the window
// backend (offscreen under CI); without a backend there is none.
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include <cstdlib>

#include "common/AcessoDados.h"
#include "common/PastasTeste.h"
#include "common/UnitAcesso.h"
#include "platform/ui/Forms.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;

// Captures a form twice, first with nothing registered and then through the Qt backend. The order
// matters, since InstallQtBackend must run before SaveScreenshot has a window to draw.
TEST(AcessoQt, CapturaDaTelaPeloBackend) {
    teste::TPastasTemporarias pastas;
    ui::ResetApplication();
    auto* semTela = ui::New<ui::TForm>(nullptr);
    RegistrarCapturaTela(nullptr);
    EXPECT_EQ(CapturarTela(*semTela), "") << "nothing registered: no capture";
    ui::Free(semTela);

    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Qt keeps references to argc and argv while its application object lives, so they are static
    // rather than locals.
    static int argc = 1;
    static char nome[] = "QUARVERP";
    static char* argv[] = {nome, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    RegistrarCapturaTelaPorArquivo(ui::qt::SaveScreenshot);
    {
        auto* f = ui::New<TFormAcesso>(nullptr, nullptr);
        TUsuario u;
        f->SetUsuario(&u);
        f->SetCaption(CaptionAutorizacao);
        f->Show();
        ui::Application().ProcessMessages();
        const std::string imagem = CapturarTela(*f);
        ASSERT_GT(imagem.size(), 100u);
        // A PNG file opens with the byte 0x89 followed by the letters PNG, hence the offset of 1.
        EXPECT_EQ(imagem.substr(1, 3), "PNG");
        f->Hide();
        ui::Free(f);
    }
    // Clears the registration so that later tests in this process start without a capture.
    RegistrarCapturaTela(nullptr);
    ui::ResetApplication();
}
#endif
