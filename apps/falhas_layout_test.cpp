// The layout check of every screenshot the run's tests left: each
// "<name>.layout.txt" under build/test-output written since the run began
// (test-output/inicio-da-execucao, the run's first test; not the windows
// spoilt on purpose) holds the faults of its picture. None may be missing
// from the list of known faults, and that list only shrinks: an entry no
// picture shows any more is to be removed. Runs after every other test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "platform/ui/qt/QtUiTest.h"

namespace {

namespace fs = std::filesystem;

// Picture (relative to test-output) -> its faults, of the pictures written
// since the run began.
std::map<std::string, std::vector<std::string>> LerFalhas() {
    std::map<std::string, std::vector<std::string>> falhas;
    const fs::path raiz = ui::qt::TestOutputDir();
    // Every run's spoilt windows (test-output/estragadas/<run>).
    const fs::path estragadas = raiz / "estragadas";
    if (!fs::exists(raiz)) return falhas;
    std::error_code erro;
    const auto inicio = fs::last_write_time(raiz / "inicio-da-execucao", erro);
    for (auto it = fs::recursive_directory_iterator(raiz); it != fs::recursive_directory_iterator(); ++it) {
        if (it->is_directory() && it->path() == estragadas) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string nome = it->path().filename().string();
        if (!it->is_regular_file() || !nome.ends_with(".layout.txt")) continue;
        if (!erro && fs::last_write_time(it->path()) < inicio) continue;   // an earlier run's
        std::ifstream in(it->path());
        const std::string figura = fs::relative(it->path(), raiz).string();
        falhas[figura];   // judged, with or without faults
        for (std::string linha; std::getline(in, linha);)
            if (!linha.empty()) falhas[figura].push_back(linha);
    }
    return falhas;
}

}  // namespace

TEST(FalhasDeLayout, NenhumaFiguraTemFalhaForaDaListaDasConhecidas) {
    const auto falhas = LerFalhas();
    if (falhas.empty()) GTEST_SKIP() << "no screenshot of this run to judge";
    size_t figuras = 0;
    for (const auto& [figura, lista] : falhas) {
        if (!lista.empty()) ++figuras;
        for (const std::string& f : lista)
            if (!ui::qt::IsKnownLayoutFault(f)) ADD_FAILURE() << figura << ": " << f;
    }
    // The known faults still seen somewhere; the others were fixed.
    for (const std::string& conhecida : ui::qt::KnownLayoutFaults()) {
        bool vista = false;
        for (const auto& [figura, lista] : falhas)
            for (const std::string& f : lista) vista = vista || f.starts_with(conhecida);
        EXPECT_TRUE(vista) << "fixed, to be removed from the list of known faults: " << conhecida;
    }
    RecordProperty("figuras_com_falhas", static_cast<int>(figuras));
}
