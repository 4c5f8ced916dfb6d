// Time from the start of QUARVERP's start-up (instance rule, modules, splash,
// data module and its connection, main window) until its loop runs with the
// main window shown, through the Qt backend on the offscreen platform. The
// embedded database is created before the first timed run; the shutdown that
// follows each run is not counted.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "common/Inicializacao.h"
#include "platform/rtl/Files.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ScriptedInteraction.h"
#include "platform/ui/qt/QtBackend.h"

namespace {

struct TPastas {
    std::string raiz = rtl::CreateTempDir({}, "quarv-bench");
    TPastas() {
        ::setenv("QUARV_USER_DIR", (raiz + "/u").c_str(), 1);
        ::setenv("QUARV_USER_DATA_DIR", (raiz + "/d").c_str(), 1);
        ::setenv("QUARV_MACHINE_DIR", (raiz + "/m").c_str(), 1);
        ::setenv("QUARV_PROGRAM_DIR", raiz.c_str(), 1);
        ::setenv("QUARV_LOCK_DIR", (raiz + "/l").c_str(), 1);
    }
    ~TPastas() { rtl::DeleteTree(raiz); }
};

// One start-up and shutdown; the seconds until the main window's loop ran,
// or a negative value when it did not get there.
double IniciarUmaVez() {
    static int argc = 1;
    static char nome[] = "QUARVERP";
    static char* argv[] = {nome, nullptr};
    ui::ResetApplication();
    auto dialogs = std::make_shared<ui::TScriptedInteraction>();
    dialogs->ExpectMessage("Confirma a saída do sistema?", ui::mrYes);
    auto ini = quarv::InicializacaoQUARVERP();
    ini.InstalarInterface = [&] {
        ui::qt::InstallQtBackend(argc, argv);
        ui::Application().SetInteraction(dialogs);
    };
    using relogio = std::chrono::steady_clock;
    const auto inicio = relogio::now();
    relogio::time_point pronto{};
    ui::Application().Post([&] {
        pronto = relogio::now();
        ui::Application().MainForm()->Close();
    });
    if (quarv::ExecutarSistema(ini) != 0 || pronto == relogio::time_point{}) return -1;
    return std::chrono::duration<double>(pronto - inicio).count();
}

void InicioAteJanelaPrincipal(benchmark::State& state) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    TPastas pastas;
    if (IniciarUmaVez() < 0) {   // creates the database of the first use
        state.SkipWithError("start-up did not reach the main window");
        return;
    }
    for (auto _ : state) {
        const double segundos = IniciarUmaVez();
        if (segundos < 0) {
            state.SkipWithError("start-up did not reach the main window");
            break;
        }
        state.SetIterationTime(segundos);
    }
    ui::ResetApplication();
}
BENCHMARK(InicioAteJanelaPrincipal)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
