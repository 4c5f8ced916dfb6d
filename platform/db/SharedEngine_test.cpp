#include "platform/db/SharedEngine.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/db/TestDatabase.h"
#include "platform/os/Process.h"

extern char** environ;

using namespace db;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Rastreios(const std::string& pasta) {
    std::vector<std::string> nomes;
    for (const auto& e : fs::directory_iterator(pasta))
        if (e.path().filename().string().rfind("fb_trace_", 0) == 0) nomes.push_back(e.path().filename().string());
    return nomes;
}

// This test program again, as an engine of its own on the lock folder
// (FIREBIRD_LOCK), held open on the database until it is killed.
struct TMotorVivo {
    pid_t pid = -1;
    TMotorVivo(const std::string& pastaTravas, const std::string& banco, bool comoPrograma) {
        const std::string self = "/proc/self/exe";
        std::vector<std::string> args = {self, "--gtest_filter=MotorEmbarcado.MotorAMatar"};
        std::vector<std::string> envs;
        for (char** e = environ; *e; ++e)
            if (std::string(*e).rfind("FIREBIRD_LOCK=", 0) != 0) envs.emplace_back(*e);
        envs.push_back("FIREBIRD_LOCK=" + pastaTravas);
        envs.push_back("QUARV_MOTOR_A_MATAR=" + banco);
        if (comoPrograma) envs.push_back("QUARV_MOTOR_COMO_PROGRAMA=1");
        std::vector<char*> argv, envp;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (auto& e : envs) envp.push_back(e.data());
        envp.push_back(nullptr);
        std::error_code ec;
        fs::remove(banco + ".aberto", ec);
        if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), envp.data()) != 0) pid = -1;
        for (int i = 0; i < 600 && pid > 0 && !fs::exists(banco + ".aberto"); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    bool Aberto(const std::string& banco) const { return pid > 0 && fs::exists(banco + ".aberto"); }
    void Matar() {
        if (pid <= 0) return;
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        pid = -1;
    }
    ~TMotorVivo() { Matar(); }
};

}  // namespace

// Runs only as the engine the test below kills: as a program starts (the
// engine prepared first) or plainly, it opens the database (making it the
// first time) and waits.
TEST(MotorEmbarcado, MotorAMatar) {
    const char* banco = std::getenv("QUARV_MOTOR_A_MATAR");
    if (!banco) GTEST_SKIP() << "runs as the engine another test kills";
    if (std::getenv("QUARV_MOTOR_COMO_PROGRAMA")) PrepararMotorEmbarcado();
    TIBDatabase db;
    db.DatabaseName = banco;
    db.Params().Add("user_name=SYSDBA");
    db.Params().Add("password=masterkey");
    if (fs::exists(banco)) db.Open();
    else db.CreateDatabase();
    std::ofstream(std::string(banco) + ".aberto") << "";
    for (;;) ::pause();
}

// Each engine killed on a lock folder leaves there its copy of the trace
// configuration; the start of a program removes those while no engine lives
// there, and none while one does.
TEST(MotorEmbarcado, WhatKilledEnginesLeftGoesOnceNoEngineLivesThere) {
    const std::string pasta = db::test::TempFolder() + "/travas-rastreio";
    const std::string banco = db::test::TempFolder() + "/rastreio.fdb";
    fs::create_directories(pasta);
    {
        TMotorVivo primeiro(pasta, banco, false);
        ASSERT_TRUE(primeiro.Aberto(banco)) << "the first engine did not open the database";
        const std::vector<std::string> seu = Rastreios(pasta);
        ASSERT_EQ(seu.size(), 1u) << "the engine left no trace configuration to tell from";
        // Alive: nothing removed.
        EXPECT_FALSE(RemoverRastreiosOrfaos(pasta));
        EXPECT_EQ(Rastreios(pasta), seu);
        primeiro.Matar();
        EXPECT_EQ(Rastreios(pasta), seu) << "a killed engine's file went by itself";
    }
    {
        // Two more killed: the next engine takes the dead one's file over,
        // the one after makes its own; they pile up.
        for (int i = 0; i < 2; ++i) {
            TMotorVivo outro(pasta, banco, false);
            ASSERT_TRUE(outro.Aberto(banco));
        }
        ASSERT_GE(Rastreios(pasta).size(), 2u);
        // A program starting there removes them before its engine starts,
        // and keeps the engine's own lock files.
        TMotorVivo programa(pasta, banco, true);
        ASSERT_TRUE(programa.Aberto(banco));
        EXPECT_EQ(Rastreios(pasta).size(), 1u) << "the program's start left the killed engines' files";
        EXPECT_TRUE(fs::exists(pasta + "/fb12_trace"));
        EXPECT_TRUE(fs::exists(pasta + "/fb_init"));
    }
    // No engine left: the last one's file goes too.
    EXPECT_TRUE(RemoverRastreiosOrfaos(pasta));
    EXPECT_TRUE(Rastreios(pasta).empty());
}

// A start while another process's engine holds the database file alone (a
// program killed a moment ago, its files held until its last thread ends;
// an engine of the single-process mode): the open waits for that process
// to end, saying whom it waits for, and opens the file once it is gone.
// One that never lets go is named once the wait is over.
TEST(MotorEmbarcado, UmArquivoSeguradoPorOutroMotorEAbertoQuandoOProcessoAcaba) {
    const std::string pasta = db::test::TempFolder() + "/travas-dono";
    const std::string banco = db::test::TempFolder() + "/segurado.fdb";
    fs::create_directories(pasta);
    TIBDatabase db;
    db.DatabaseName = banco;
    db::test::SetTestParams(db);
    {
        TMotorVivo dono(pasta, banco, false);
        ASSERT_TRUE(dono.Aberto(banco));
        ASSERT_EQ(DonoExclusivoDoArquivo(banco), dono.pid);
        const std::string nome = NomeDoProcesso(dono.pid);
        ASSERT_FALSE(nome.empty());
        // Killed as the open begins to wait, and not reaped: its end is
        // what the open waits for.
        std::vector<std::string> avisos;
        AvisoDeEsperaDoArquivo([&](const std::string& texto) {
            avisos.push_back(texto);
            ::kill(dono.pid, SIGKILL);
        });
        EXPECT_NO_THROW(db.Open());
        AvisoDeEsperaDoArquivo({});
        EXPECT_TRUE(db.Connected());
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_EQ(avisos[0], "Aguardando o banco de dados, aberto pelo processo " + std::to_string(dono.pid) + " (" +
                                 nome + ")...");
        db.Close();
    }
    TMotorVivo outro(pasta, banco, false);
    ASSERT_TRUE(outro.Aberto(banco));
    const int espera = EsperaArquivoEmUsoMs;
    EsperaArquivoEmUsoMs = 1500;
    std::string erro;
    try {
        db.Open();
    } catch (const EIBError& e) {
        erro = e.Message();
    }
    EsperaArquivoEmUsoMs = espera;
    EXPECT_FALSE(db.Connected());
    EXPECT_EQ(erro.rfind("O banco de dados " + banco + " está aberto só para si pelo processo " +
                             std::to_string(outro.pid) + " (" + NomeDoProcesso(outro.pid) +
                             "), que não o divide com outros programas; esperou-se ",
                         0),
              0u)
        << erro;
    EXPECT_NE(erro.find(" s que o soltasse. Feche esse programa (ou espere que termine) e tente de novo.\n"),
              std::string::npos)
        << erro;
}

// A program the process starts (a print command, a helper) and that outlives
// the process holds nothing of its engine: the database file is free for the
// next start as soon as the process has let go of it.
TEST(MotorEmbarcado, UmProgramaIniciadoNaoHerdaOArquivoDoBanco) {
    TIBDatabase db;
    db::test::CreateTestDatabase(db, "herdado.fdb");
    const std::string banco = db.DatabaseName;
    os::TProcess filho;
    filho.Start("sleep", {"60"});
    bool herdado = false;
    std::error_code ec;
    for (fs::directory_iterator i("/proc/" + std::to_string(filho.Pid()) + "/fd", ec), fim; !ec && i != fim;
         i.increment(ec)) {
        std::error_code erro;
        herdado = herdado || fs::read_symlink(i->path(), erro) == fs::path(banco);
    }
    db.Close();
    EXPECT_FALSE(herdado) << "the child has the database file open";
    EXPECT_EQ(DonoExclusivoDoArquivo(banco), 0) << "the file's lock outlived the connection in the child";
    filho.Kill(SIGKILL);
    filho.Wait();
}
