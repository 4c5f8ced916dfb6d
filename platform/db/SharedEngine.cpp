#include "platform/db/SharedEngine.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "platform/os/Folders.h"

namespace db {

namespace fs = std::filesystem;

namespace {
const char* const NomeRaiz = "firebird-compartilhado";
const char* const ServerMode = "\n# Several processes may open one local database file.\nServerMode = SuperClassic\n";

std::string Raiz() { return os::GetSpecialFolder(os::TSpecialFolder::Runtime, true) + "/" + NomeRaiz; }
}  // namespace

std::string InstalledEngineRoot() {
    const char* env = std::getenv("FIREBIRD");
    if (env && *env && fs::path(env).filename() != NomeRaiz) return env;
#ifdef QUARV_FIREBIRD_ROOT
    return QUARV_FIREBIRD_ROOT;
#else
    return "/usr/lib/x86_64-linux-gnu/firebird/3.0";
#endif
}

std::string PrepararPastaTravasMotor() {
    if (const char* atual = std::getenv("FIREBIRD_LOCK"); atual && *atual) return atual;
    // The engines of every process of the user meet in one lock folder.
    // A folder that cannot be made is the engine's to report, on connecting.
    const fs::path travas = os::GetSpecialFolder(os::TSpecialFolder::Runtime, true) + "/firebird";
    std::error_code ec;
    fs::create_directories(travas, ec);
    ::setenv("FIREBIRD_LOCK", travas.c_str(), 0);
    return travas.string();
}

bool PrepararMotorEmbarcado() {
    try {
        PrepararPastaTravasMotor();
    } catch (const std::exception&) {
        // The connection reports what the engine meets.
    }
    try {
        const fs::path origem = InstalledEngineRoot();
        if (!fs::exists(origem / "firebird.conf") || !fs::exists(origem / "plugins")) return false;
        const fs::path raiz = Raiz();
        fs::create_directories(raiz);
        for (const auto& e : fs::directory_iterator(origem)) {
            const fs::path nome = e.path().filename();
            if (nome == "firebird.conf") continue;
            const fs::path destino = raiz / nome;
            std::error_code ec;
            if (nome == "intl") {
                // The character-set module is not loaded through a linked
                // folder: a folder of its own with the files linked (or
                // copied when the file system refuses a hard link).
                if (fs::is_symlink(fs::symlink_status(destino, ec))) fs::remove(destino, ec);
                fs::create_directories(destino);
                for (const auto& i : fs::directory_iterator(e.path())) {
                    const fs::path alvo = destino / i.path().filename();
                    if (fs::exists(alvo, ec)) continue;
                    fs::create_hard_link(fs::canonical(i.path()), alvo, ec);
                    if (ec) fs::copy_file(fs::canonical(i.path()), alvo, fs::copy_options::skip_existing, ec);
                }
                continue;
            }
            if (fs::is_symlink(fs::symlink_status(destino, ec))) {
                if (fs::read_symlink(destino, ec) == e.path()) continue;
                fs::remove(destino, ec);
            }
            fs::create_symlink(e.path(), destino, ec);   // another process may have made it meanwhile
        }
        // The configuration: the installed one with the mode appended, put in
        // place whole (rename), so a process starting meanwhile reads either
        // the old or the new file, never half of one.
        std::ifstream in(origem / "firebird.conf", std::ios::binary);
        std::ostringstream texto;
        texto << in.rdbuf() << ServerMode;
        const fs::path conf = raiz / "firebird.conf";
        std::ifstream atual(conf, std::ios::binary);
        std::ostringstream lido;
        if (atual) lido << atual.rdbuf();
        if (!atual || lido.str() != texto.str()) {
            const fs::path tmp = raiz / ("firebird.conf." + std::to_string(::getpid()));
            {
                std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
                out << texto.str();
                if (!out) return false;
            }
            fs::rename(tmp, conf);
        }
        ::setenv("FIREBIRD", raiz.c_str(), 1);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace db
