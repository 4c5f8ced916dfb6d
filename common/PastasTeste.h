#pragma once
// Test helpers: the program's folders (per-user settings and data,
// machine-wide, the program's own and the folder of the locks) moved into a
// fresh temporary folder while the object lives.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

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
        ::setenv("QUARV_USER_DIR", usuario.c_str(), 1);
        ::setenv("QUARV_USER_DATA_DIR", (raiz + "/dados").c_str(), 1);
        ::setenv("QUARV_MACHINE_DIR", maquina.c_str(), 1);
        ::setenv("QUARV_PROGRAM_DIR", programa.c_str(), 1);
        ::setenv("QUARV_LOCK_DIR", (raiz + "/travas").c_str(), 1);
        // The installation's credential key lives as long as the test
        // program's databases do, whose secrets it sealed.
        rtl::ForceDirectories(maquina + "/Teralim Rudaziza");
        rtl::WriteFileBytes(maquina + "/Teralim Rudaziza/credenciais.chave", ChaveCredenciaisDoPrograma());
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
        ::unsetenv("QUARV_USER_DIR");
        ::unsetenv("QUARV_USER_DATA_DIR");
        ::unsetenv("QUARV_MACHINE_DIR");
        ::unsetenv("QUARV_PROGRAM_DIR");
        ::unsetenv("QUARV_LOCK_DIR");
        rtl::DeleteTree(raiz);
    }
    TPastasTemporarias(const TPastasTemporarias&) = delete;
    TPastasTemporarias& operator=(const TPastasTemporarias&) = delete;
    std::string raiz, usuario, maquina, programa;
};

class PastasTemporarias : public ::testing::Test, public TPastasTemporarias {};

}  // namespace quarv::teste
