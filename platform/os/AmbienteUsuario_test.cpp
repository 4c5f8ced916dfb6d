#include "platform/os/AmbienteUsuario.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace os;

namespace {

class AmbienteUsuario : public rtl::test::TempFolderTest {};

TEST_F(AmbienteUsuario, AVariableGoesToTheUserFileAndTheProcess) {
    SetEnv("XDG_CONFIG_HOME", dir_.c_str());
    SetEnv("QUARV_TESTE_A", nullptr);
    SetEnv("QUARV_TESTE_B", nullptr);
    ASSERT_TRUE(GravarVariavelUsuario("QUARV_TESTE_A", "um=dois"));
    ASSERT_TRUE(GravarVariavelUsuario("QUARV_TESTE_B", "x"));
    ASSERT_TRUE(GravarVariavelUsuario("QUARV_TESTE_B", "y"));
    EXPECT_STREQ(std::getenv("QUARV_TESTE_A"), "um=dois");
    EXPECT_EQ(rtl::ReadFileBytes(ArquivoAmbienteUsuario()), "QUARV_TESTE_A=um=dois\nQUARV_TESTE_B=y\n");
    // A program started later, without the variable, takes it from the file.
    SetEnv("QUARV_TESTE_B", nullptr);
    EXPECT_EQ(LerVariavelUsuario("QUARV_TESTE_B"), "y");
    // Names and values that would break the file are refused.
    EXPECT_FALSE(GravarVariavelUsuario("A=B", "1"));
    EXPECT_FALSE(GravarVariavelUsuario("QUARV_TESTE_C", "1\n2"));
    // A folder that cannot be written: the process keeps its value.
    SetEnv("QUARV_TESTE_A", "antes");
    const std::string fechada = dir_ + "/fechada";
    rtl::ForceDirectories(fechada);
    ::chmod(fechada.c_str(), 0500);
    SetEnv("XDG_CONFIG_HOME", fechada.c_str());
    if (::geteuid() != 0) {
        EXPECT_FALSE(GravarVariavelUsuario("QUARV_TESTE_A", "depois"));
        EXPECT_STREQ(std::getenv("QUARV_TESTE_A"), "antes");
    }
    ::chmod(fechada.c_str(), 0700);
    SetEnv("QUARV_TESTE_A", nullptr);
}

}  // namespace
