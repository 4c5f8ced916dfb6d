// The other station a test starts: this program again, on the environment
// the test gives it.
#include "schema/EsquemaTeste.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

// Runs only as the station OutraEstacao.AsEntradasDadasValemSobreAsHerdadas
// starts: ends in failure unless it sees the entries that test gave.
TEST(OutraEstacao, EntradasVistas) {
    const char* esperada = std::getenv("QUARV_TESTE_ENTRADA_ESPERADA");
    if (!esperada) GTEST_SKIP() << "runs as the station of OutraEstacao.AsEntradasDadasValemSobreAsHerdadas only";
    const char* vista = std::getenv("QUARV_TESTE_ENTRADA");
    ASSERT_NE(vista, nullptr);
    EXPECT_EQ(std::string(vista), esperada);
    EXPECT_STREQ(std::getenv("QUARV_TESTE_HERDADA"), "mantida");
}

// A run that names its own server (QUARV_FB_ENV) starts a test that gives
// its station a server of its own by the same name: the station must reach
// the test's, and still inherit every other entry of the run.
TEST(OutraEstacao, AsEntradasDadasValemSobreAsHerdadas) {
    ASSERT_EQ(::setenv("QUARV_TESTE_ENTRADA", "da-execucao", 1), 0);
    ASSERT_EQ(::setenv("QUARV_TESTE_HERDADA", "mantida", 1), 0);
    const pid_t pid = quarv::teste::IniciarOutraEstacao(
        "OutraEstacao.EntradasVistas", {"QUARV_TESTE_ENTRADA=do-teste", "QUARV_TESTE_ENTRADA_ESPERADA=do-teste"});
    ::unsetenv("QUARV_TESTE_ENTRADA");
    ::unsetenv("QUARV_TESTE_HERDADA");
    ASSERT_GT(pid, 0);
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the station did not see the test's entries";
}
