#pragma once
// Test helpers: a user's session of its own while the object lives, in a
// fresh temporary folder: the user's settings and data folders
// (XDG_CONFIG_HOME, XDG_DATA_HOME), the machine-wide settings folder
// (XDG_CONFIG_DIRS) holding only what an administrator would have put there,
// and the program's own folder, empty as an install of the programs' files
// the test does not use; the lock folder of the machine is one of its own
// (QUARV_LOCK_DIR), as those of two tests side by side must not meet. The
// machine-wide and program folders are watched (PastasVigiadas.h): what the
// test writes there fails it, but what it puts there in ComoAdministrador.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/Files.h"

namespace quarv::teste {

class TPastasTemporarias {
public:
    TPastasTemporarias() {
        raiz = rtl::CreateTempDir({}, "quarv-common");
        usuario = raiz + "/usuario";
        maquina = raiz + "/maquina";
        programa = raiz + "/programa";
        rtl::ForceDirectories(programa);
        Definir("XDG_CONFIG_HOME", usuario);
        Definir("XDG_DATA_HOME", raiz + "/dados");
        Definir("XDG_CONFIG_DIRS", maquina);
        Definir("QUARV_PROGRAM_DIR", programa);
        Definir("QUARV_LOCK_DIR", raiz + "/travas");
        // The installation's credential key, made by the administrator on
        // the first start, lives as long as the test program's databases
        // do, whose secrets it sealed.
        InstalarChaveCredenciais(maquina);
        vigia::Vigiar(maquina, true);
        vigia::Vigiar(programa);
    }
    // The installation's credential key in a machine-wide folder, as the
    // first start of the programs on the machine made it.
    static void InstalarChaveCredenciais(const std::string& pastaMaquina) {
        rtl::ForceDirectories(pastaMaquina + "/Teralim Rudaziza");
        rtl::WriteFileBytes(pastaMaquina + "/Teralim Rudaziza/credenciais.chave", ChaveCredenciaisDoPrograma());
    }
    // The key of this test program's installation (64 hexadecimal digits).
    static const std::string& ChaveCredenciaisDoPrograma() {
        static const std::string chave = [] {
            std::random_device r;
            std::string t;
            for (int i = 0; i < 64; ++i) t += "0123456789ABCDEF"[r() % 16];
            return t + "\n";
        }();
        return chave;
    }
    ~TPastasTemporarias() {
        vigia::Esquecer(maquina);
        vigia::Esquecer(programa);
        for (auto i = anteriores.rbegin(); i != anteriores.rend(); ++i) {
            if (i->second) ::setenv(i->first.c_str(), i->second->c_str(), 1);
            else ::unsetenv(i->first.c_str());
        }
        rtl::DeleteTree(raiz);
    }
    TPastasTemporarias(const TPastasTemporarias&) = delete;
    TPastasTemporarias& operator=(const TPastasTemporarias&) = delete;
    std::string raiz, usuario, maquina, programa;

private:
    void Definir(const char* nome, const std::string& valor) {
        const char* antes = std::getenv(nome);
        anteriores.emplace_back(nome, antes ? std::optional<std::string>(antes) : std::nullopt);
        ::setenv(nome, valor.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> anteriores;
};

class PastasTemporarias : public ::testing::Test, public TPastasTemporarias {};

}  // namespace quarv::teste
