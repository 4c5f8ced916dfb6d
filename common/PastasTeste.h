#pragma once
// Test fixture: the program's folders (per-user, machine-wide, the program's
// own) moved into a fresh temporary folder for each test.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/rtl/Files.h"

namespace quarv::teste {

class PastasTemporarias : public ::testing::Test {
protected:
    void SetUp() override {
        raiz = rtl::CreateTempDir({}, "quarv-common");
        usuario = raiz + "/usuario";
        maquina = raiz + "/maquina";
        programa = raiz + "/programa";
        rtl::ForceDirectories(programa);
        ::setenv("QUARV_USER_DIR", usuario.c_str(), 1);
        ::setenv("QUARV_MACHINE_DIR", maquina.c_str(), 1);
        ::setenv("QUARV_PROGRAM_DIR", programa.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("QUARV_USER_DIR");
        ::unsetenv("QUARV_MACHINE_DIR");
        ::unsetenv("QUARV_PROGRAM_DIR");
        rtl::DeleteTree(raiz);
    }
    std::string raiz, usuario, maquina, programa;
};

}  // namespace quarv::teste
