#include "platform/os/testing/PastasVigiadas.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/os/Folders.h"
#include "platform/os/Process.h"
#include "platform/rtl/Files.h"

namespace {

using quarv::vigia::ComoAdministrador;
using quarv::vigia::EscritasNasPastasVigiadas;

// The test programs run in a user's session of their own: the machine-wide
// folder is a temporary one named by XDG_CONFIG_DIRS, the program's one of its
// own too, and neither is the machine's.
TEST(PastasVigiadas, AsPastasDaInstalacaoSaoAsDaSessaoDoTeste) {
    const char* sessao = std::getenv("QUARV_PASTAS_TESTE");
    ASSERT_TRUE(sessao && *sessao);
    const std::vector<std::string> pastas = quarv::vigia::PastasDaInstalacao();
    ASSERT_EQ(pastas.size(), 2u);
    for (const std::string& p : pastas) EXPECT_EQ(p.rfind(sessao, 0), 0u) << p;
    EXPECT_EQ(pastas[0], std::string(std::getenv("XDG_CONFIG_DIRS")));
    EXPECT_EQ(os::GetSpecialFolder(os::TSpecialFolder::UserConfig).rfind(sessao, 0), 0u);
    EXPECT_EQ(os::GetSpecialFolder(os::TSpecialFolder::Home).rfind(sessao, 0), 0u);
}

// A file written into either folder is named, as written, changed or removed;
// what the test puts there as the administrator is not.
TEST(PastasVigiadas, NomeiaCadaArquivoEscritoNaPastaDaMaquinaOuDoPrograma) {
    const std::vector<std::string> pastas = quarv::vigia::PastasDaInstalacao();
    const std::string maquina = pastas[0] + "/Plantada/plantado.ini";
    const std::string programa = pastas[1] + "/Layouts/plantado.lnf";
    ASSERT_TRUE(EscritasNasPastasVigiadas().empty());
    rtl::ForceDirectories(pastas[0] + "/Plantada");
    rtl::WriteFileBytes(maquina, "x");
    rtl::ForceDirectories(pastas[1] + "/Layouts");
    rtl::WriteFileBytes(programa, "x");
    const std::vector<std::string> esperadas = {pastas[0] + "/Plantada (criado)", maquina + " (criado)",
                                                pastas[1] + "/Layouts (criado)", programa + " (criado)"};
    EXPECT_EQ(EscritasNasPastasVigiadas(), esperadas);
    rtl::WriteFileBytes(maquina, "xy");
    EXPECT_EQ(EscritasNasPastasVigiadas(), std::vector<std::string>{maquina + " (alterado)"});
    rtl::DeleteFile(programa);
    EXPECT_EQ(EscritasNasPastasVigiadas(), std::vector<std::string>{programa + " (removido)"});

    ComoAdministrador([&] {
        rtl::WriteFileBytes(programa, "modelo da instalação");
        rtl::WriteFileBytes(maquina, "[Configurações]");
    });
    EXPECT_TRUE(EscritasNasPastasVigiadas().empty());
    ComoAdministrador([&] {
        rtl::DeleteTree(pastas[0] + "/Plantada");
        rtl::DeleteTree(pastas[1] + "/Layouts");
    });
}

// Rights and owner are part of the listing: a chmod of a file already there
// (the station's credential key made readable to all) is named with both
// modes, and one of the folder itself too.
TEST(PastasVigiadas, UmaMudancaDeModoEhNomeada) {
    const std::string pasta = quarv::vigia::PastasDaInstalacao()[0] + "/Teralim Rudaziza";
    const std::string chave = pasta + "/credenciais.chave";
    ASSERT_TRUE(rtl::FileExists(chave));
    struct stat antes {}, pastaAntes {};
    ASSERT_EQ(::stat(chave.c_str(), &antes), 0);
    ASSERT_EQ(::stat(pasta.c_str(), &pastaAntes), 0);
    ASSERT_TRUE(EscritasNasPastasVigiadas().empty());
    ::chmod(chave.c_str(), 0644);
    ::chmod(pasta.c_str(), 0777);
    char esperado[32];
    std::snprintf(esperado, sizeof esperado, "modo %04o -> 0644", static_cast<unsigned>(antes.st_mode & 07777));
    const std::vector<std::string> escritas = EscritasNasPastasVigiadas();
    ASSERT_EQ(escritas.size(), 2u);
    EXPECT_EQ(escritas[0].rfind(pasta + " (modo ", 0), 0u) << escritas[0];
    EXPECT_NE(escritas[0].find("-> 0777)"), std::string::npos) << escritas[0];
    EXPECT_EQ(escritas[1], chave + " (" + esperado + ")");
    ComoAdministrador([&] {
        ::chmod(chave.c_str(), antes.st_mode & 07777);
        ::chmod(pasta.c_str(), pastaAntes.st_mode & 07777);
    });
}

// A write made before the administrator's stays a write.
TEST(PastasVigiadas, OAdministradorNaoCobreOQueOProgramaEscreveuAntes) {
    const std::string pasta = quarv::vigia::PastasDaInstalacao()[0];
    rtl::WriteFileBytes(pasta + "/do-programa", "x");
    ComoAdministrador([&] { rtl::WriteFileBytes(pasta + "/do-administrador", "x"); });
    EXPECT_EQ(EscritasNasPastasVigiadas(), std::vector<std::string>{pasta + "/do-programa (criado)"});
    ComoAdministrador([&] {
        rtl::DeleteFile(pasta + "/do-programa");
        rtl::DeleteFile(pasta + "/do-administrador");
    });
}

// The station's administrator at her window writes the machine-wide
// settings; what the window writes into the program folder is still named.
TEST(PastasVigiadas, OAdministradorDaEstacaoNaoCobreAPastaDoPrograma) {
    const std::vector<std::string> pastas = quarv::vigia::PastasDaInstalacao();
    const std::string estacao = pastas[0] + "/estacao.ini", programa = pastas[1] + "/da-janela.lnf";
    quarv::vigia::ComoAdministradorDaEstacao([&] {
        rtl::WriteFileBytes(estacao, "[Estacao]");
        rtl::WriteFileBytes(programa, "x");
    });
    EXPECT_EQ(EscritasNasPastasVigiadas(), std::vector<std::string>{programa + " (criado)"});
    ComoAdministrador([&] {
        rtl::DeleteFile(estacao);
        rtl::DeleteFile(programa);
    });
}

// A fixture's folders are watched while it lives.
TEST(PastasVigiadas, AsPastasDeUmaFixture) {
    const std::string pasta = rtl::CreateTempDir({}, "quarv-vigiada");
    quarv::vigia::Vigiar(pasta);
    rtl::WriteFileBytes(pasta + "/escrito", "x");
    EXPECT_EQ(EscritasNasPastasVigiadas(), std::vector<std::string>{pasta + "/escrito (criado)"});
    quarv::vigia::Esquecer(pasta);
    rtl::DeleteTree(pasta);
    EXPECT_TRUE(EscritasNasPastasVigiadas().empty());
}

// The listing for a check in the middle of a test: what was there when it
// was made is not named, what one action wrote since is (only the file asked
// about, when one is).
TEST(PastasVigiadas, UmaAcaoNoMeioDoTeste) {
    const std::vector<std::string> pastas = quarv::vigia::PastasDaInstalacao();
    const std::string antes = pastas[1] + "/antes.lnf", tabela = pastas[0] + "/tabela.ini";
    ComoAdministrador([&] { rtl::WriteFileBytes(antes, "x"); });
    const quarv::vigia::TPastasIntocadas intocadas;
    EXPECT_TRUE(intocadas.Escritas().empty());
    rtl::WriteFileBytes(tabela, "x");
    rtl::WriteFileBytes(pastas[1] + "/outro.lnf", "x");
    EXPECT_EQ(intocadas.Escritas("tabela.ini"), std::vector<std::string>{tabela + " (criado)"});
    EXPECT_EQ(intocadas.Escritas().size(), 2u);
    EXPECT_TRUE(intocadas.Escritas("antes.lnf").empty());
    ComoAdministrador([&] {
        for (const std::string& a : {antes, tabela, pastas[1] + "/outro.lnf"}) rtl::DeleteFile(a);
    });
}

// Run only by the test below, in a program of their own.
TEST(PastasVigiadas, DISABLED_EscreveNaPastaDaMaquina) {
    const std::string pasta = quarv::vigia::PastasDaInstalacao()[0] + "/Teralim Rudaziza";
    rtl::ForceDirectories(pasta);
    rtl::WriteFileBytes(pasta + "/plantado.ini", "x");
}
TEST(PastasVigiadas, DISABLED_EscreveNaPastaDoPrograma) {
    rtl::WriteFileBytes(quarv::vigia::PastasDaInstalacao()[1] + "/plantado.lnf", "x");
}

// Run only by the test below: a layout the install put there rewritten in
// place, its size and modification time kept; a write at the program's exit,
// by a static object's destructor.
TEST(PastasVigiadas, DISABLED_ReescreveNoLugar) {
    const std::string arquivo = quarv::vigia::PastasDaInstalacao()[1] + "/reescrito.lnf";
    ComoAdministrador([&] { rtl::WriteFileBytes(arquivo, "[NUMERONF]\nX=10\n"); });
    struct stat antes {};
    ASSERT_EQ(::stat(arquivo.c_str(), &antes), 0);
    std::FILE* f = std::fopen(arquivo.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fputs("[NUMERONF]\nX=99\n", f);
    std::fclose(f);
    const struct timespec tempos[2] = {antes.st_atim, antes.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, arquivo.c_str(), tempos, 0), 0);
}
TEST(PastasVigiadas, DISABLED_EscreveNaSaida) {
    struct TNaSaida {
        ~TNaSaida() { rtl::WriteFileBytes(quarv::vigia::PastasDaInstalacao()[1] + "/na-saida.lnf", "x"); }
    };
    static TNaSaida naSaida;
}

// Run only by the test below, as an ordinary user: a folder of the install
// that cannot be listed, a file that cannot be read; what the watch cannot
// read it cannot take as unchanged.
TEST(PastasVigiadas, DISABLED_UmaPastaQueNaoSeLista) {
    const std::string pasta = quarv::vigia::PastasDaInstalacao()[1] + "/fechada";
    ComoAdministrador([&] {
        rtl::ForceDirectories(pasta);
        ::chmod(pasta.c_str(), 0);
    });
}
TEST(PastasVigiadas, DISABLED_UmArquivoQueNaoSeLe) {
    const std::string arquivo = quarv::vigia::PastasDaInstalacao()[1] + "/fechado.lnf";
    ComoAdministrador([&] {
        rtl::WriteFileBytes(arquivo, "x");
        ::chmod(arquivo.c_str(), 0);
    });
}

// Run only by the test below: a suite whose set-up writes into the program
// folder, and one whose tear-down removes what it put there as the install.
class DISABLED_PreparaEscrevendo : public ::testing::Test {
protected:
    static void SetUpTestSuite() { rtl::WriteFileBytes(quarv::vigia::PastasDaInstalacao()[1] + "/da-suite.lnf", "x"); }
};
TEST_F(DISABLED_PreparaEscrevendo, Caso) {}
class DISABLED_EncerraRemovendo : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ComoAdministrador([] { rtl::WriteFileBytes(quarv::vigia::PastasDaInstalacao()[1] + "/instalado.lnf", "x"); });
    }
    static void TearDownTestSuite() { rtl::DeleteFile(quarv::vigia::PastasDaInstalacao()[1] + "/instalado.lnf"); }
};
TEST_F(DISABLED_EncerraRemovendo, Caso) {}

// The test program started alone (outside the test wrapper) runs in a
// session of its own, and a test that writes into the machine-wide or the
// program folder fails, naming the file; so does the suite whose set-up or
// tear-down writes there.
TEST(PastasVigiadas, UmTesteQueEscreveFalhaNomeandoOArquivo) {
    const std::string saida = rtl::CreateTempDir({}, "quarv-vigia") + "/saida.txt";
    const std::pair<const char*, const char*> casos[] = {
        {"PastasVigiadas.DISABLED_EscreveNaPastaDaMaquina", "/maquina/Teralim Rudaziza/plantado.ini (criado)"},
        {"PastasVigiadas.DISABLED_EscreveNaPastaDoPrograma", "/programa/plantado.lnf (criado)"},
        {"DISABLED_PreparaEscrevendo.*", "/programa/da-suite.lnf (criado)"},
        {"DISABLED_EncerraRemovendo.*", "/programa/instalado.lnf (removido)"},
        {"PastasVigiadas.DISABLED_ReescreveNoLugar", "/programa/reescrito.lnf (alterado)"},
        {"PastasVigiadas.DISABLED_EscreveNaSaida", "/programa/na-saida.lnf (criado)"},
        {"PastasVigiadas.DISABLED_UmaPastaQueNaoSeLista", "/programa/fechada (ilegível: "},
        {"PastasVigiadas.DISABLED_UmArquivoQueNaoSeLe", "/programa/fechado.lnf (ilegível: "},
    };
    // The rights that make a file unreadable hold for an ordinary user, not
    // for root: as root the program runs as "nobody", in a folder of its own.
    const bool raiz = ::geteuid() == 0;
    const std::string pastaDoUsuario = rtl::ExtractFileDir(saida);
    const char* sessao = std::getenv("QUARV_PASTAS_TESTE");
    if (raiz) {
        // The session's folder crossed (not listed) by that user, to reach
        // its own.
        ASSERT_NE(sessao, nullptr);
        ASSERT_EQ(::chmod(sessao, 0711), 0);
        ASSERT_EQ(::chown(pastaDoUsuario.c_str(), 65534, 65534), 0);
    }
    const std::string comoUsuario =
        raiz ? "setpriv --reuid=65534 --regid=65534 --clear-groups env TMPDIR=\"$3\" " : "";
    for (const auto& [teste, nomeado] : casos) {
        SCOPED_TRACE(teste);
        const os::TRunResult r = os::RunProgram(
            "/bin/sh",
            {"-c",
             "exec " + comoUsuario +
                 "env -u QUARV_PASTAS_TESTE \"$0\" --gtest_also_run_disabled_tests --gtest_filter=\"$1\" >\"$2\" 2>&1",
             os::ProgramFileName(), teste, saida, pastaDoUsuario},
            120000);
        const std::string texto = rtl::ReadFileBytes(saida);
        EXPECT_NE(r.ExitCode, 0) << texto;
        const std::string falhou = std::string(teste).substr(0, std::string(teste).find(".*"));
        // The write at the exit comes after the tests' verdicts: the
        // program's exit names it.
        if (falhou.find("NaSaida") != std::string::npos)
            EXPECT_NE(texto.find("(na saída do programa, depois dos seus objetos estáticos)"), std::string::npos)
                << texto;
        else EXPECT_NE(texto.find("[  FAILED  ] " + falhou), std::string::npos) << texto;
        EXPECT_NE(texto.find("quarv-teste."), std::string::npos) << texto;   // the wrapper's folders
        EXPECT_NE(texto.find(nomeado), std::string::npos) << texto;
        EXPECT_EQ(texto.find("/etc/xdg/Teralim"), std::string::npos) << texto;
    }
    if (raiz) ::chmod(sessao, 0700);
    rtl::DeleteTree(rtl::ExtractFileDir(saida));
}

}  // namespace
