// Start-up through the Qt backend (offscreen under CI): the splash and the
// main window are saved as images for the reviewer
// (build/test-output/quarverp/inicio).
#ifdef QUARV_TESTE_QT
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "common/Inicializacao.h"
#include "common/PastasTeste.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/PastaAmostras.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"

using namespace quarv;

namespace {
// A folder of this test's own: every window shown is saved there under its
// name, and other test programs save windows of the same names (the main
// window) at the same time.
std::string PastaSaida() {
    return rtl::amostras::PastaAmostras("quarverp/inicio");
}
}  // namespace

TEST(InicioQt, SplashEJanelaPrincipalSalvasComoImagens) {
    teste::TPastasTemporarias pastas;
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const std::string saida = PastaSaida();
    rtl::DeleteFile(saida + "/FormSplash.png");
    rtl::DeleteFile(saida + "/FormPrincipal.png");
    std::optional<ui::qt::TScreenshotDirSet> pasta(std::in_place, saida);

    ui::ResetApplication();
    auto dialogs = std::make_shared<ui::TScriptedInteraction>();
    static int argc = 1;
    static char nome[] = "QUARVERP";
    static char* argv[] = {nome, nullptr};
    auto ini = InicializacaoQUARVERP();
    ini.InstalarInterface = [&] {
        ui::qt::InstallQtBackend(argc, argv);
        ui::Application().SetInteraction(dialogs);   // the close query answered by the script
    };
    dialogs->ExpectMessage("Confirma a saída do sistema?", ui::mrYes, ui::mtConfirmation);
    std::string titulo;
    ui::Application().Post([&] {
        titulo = ui::Application().MainForm()->Caption();
        ui::Application().MainForm()->Close();
    });
    EXPECT_EQ(ExecutarSistema(ini), 0);
    pasta.reset();

    EXPECT_EQ(titulo, "Teralim QUARV - Gestão Empresarial");
    for (const auto& f : dialogs->Failures()) ADD_FAILURE() << f;
    EXPECT_EQ(dialogs->Pending(), 0u);
    EXPECT_GT(rtl::FileSize(saida + "/FormSplash.png"), 0) << saida;
    EXPECT_GT(rtl::FileSize(saida + "/FormPrincipal.png"), 0) << saida;
    ui::ResetApplication();
}
#endif
