#pragma once
// For the tests of this folder and the folders above: a temporary folder with
// the engine's lock files, and throwaway embedded databases in it.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <signal.h>
#include <unistd.h>

#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBScript.h"
#include "platform/rtl/testing/PastaAmostras.h"

namespace db::test {

// The folder removed, then the signal's own ending: a program stopped by
// Ctrl+C or a time-out's TERM leaves no folder behind either. Only by the
// process that made it (a child it forked, a death test's, shares it).
inline void RemoverAoSinal(const std::string* pasta) {
    static const std::string* alvo = nullptr;
    static pid_t dono = 0;
    alvo = pasta;
    dono = ::getpid();
    for (int sinal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction atual {};
        if (::sigaction(sinal, nullptr, &atual) != 0 || atual.sa_handler != SIG_DFL) continue;   // the program's own
        struct sigaction nova {};
        nova.sa_handler = [](int s) {
            std::error_code erro;
            if (alvo && ::getpid() == dono) std::filesystem::remove_all(*alvo, erro);
            ::signal(s, SIG_DFL);
            ::raise(s);
        };
        sigemptyset(&nova.sa_mask);
        nova.sa_flags = SA_RESETHAND;
        ::sigaction(sinal, &nova, nullptr);
    }
}

// The temporary folder of this test program (made on first use, with
// FIREBIRD_LOCK pointing into it so the embedded engine runs without a server),
// removed with its databases however the program ends (but by a KILL).
inline const std::string& TempFolder() {
    static const std::string dir = [] {
        std::string tmpl = (std::filesystem::temp_directory_path() / "quarv_dbtest_XXXXXX").string();
        char* d = mkdtemp(tmpl.data());
        std::string path = d ? d : tmpl;
        std::filesystem::create_directories(path + "/lock");
        setenv("FIREBIRD_LOCK", (path + "/lock").c_str(), 1);
        return path;
    }();
    static const bool removida = [] {
        std::atexit([] {
            std::error_code erro;
            std::filesystem::remove_all(dir, erro);
        });
        RemoverAoSinal(&dir);
        return true;
    }();
    (void)removida;
    return dir;
}

// Runs the statements in order on a transaction of their own, committed at
// the end (rolled back when one fails).
inline void ExecuteStatements(TIBDatabase& db, const std::vector<std::string>& statements) {
    TIBTransaction tr(&db);
    TIBSQL q(&db, &tr);
    tr.StartTransaction();
    try {
        for (const std::string& s : statements) {
            q.SQL().SetText(s);
            q.ExecQuery();
            q.Close();
        }
        tr.Commit();
    } catch (...) {
        if (tr.InTransaction()) tr.Rollback();
        throw;
    }
}

// The first column of the first row of a select, as text ("" without a
// row), on a transaction of its own.
inline std::string FirstValue(TIBDatabase& db, const std::string& sql) {
    TIBTransaction tr(&db);
    tr.StartTransaction();
    TIBSQL q(&db, &tr);
    q.SQL().SetText(sql);
    q.ExecQuery();
    std::string v = q.Eof() ? std::string() : q.Fields(0)->AsString();
    q.Close();
    tr.Commit();
    return v;
}

// Connection parameters of the test databases.
inline void SetTestParams(TIBDatabase& db, const std::string& charset = "ISO8859_1") {
    db.Params().Clear();
    db.Params().Add("user_name=SYSDBA");
    db.Params().Add("password=masterkey");
    db.Params().Add("lc_ctype=" + charset);
}

// Creates (replacing) the database file name in the temporary folder and
// leaves db connected to it.
inline void CreateTestDatabase(TIBDatabase& db, const std::string& fileName) {
    std::string path = TempFolder() + "/" + fileName;
    std::filesystem::remove(path);
    db.DatabaseName = path;
    SetTestParams(db);
    db.Params().Add("page_size=8192");
    db.Params().Add("default_character_set=ISO8859_1");
    db.Params().Add("force_write=0");   // throwaway: no flush at each commit
    db.CreateDatabase();
}

// A transaction as the programs use for their registers: read committed,
// record versions, no wait.
inline std::unique_ptr<TIBTransaction> RegisterTransaction(TIBDatabase& db) {
    auto tr = std::make_unique<TIBTransaction>(&db);
    tr->Params().Add("read_committed");
    tr->Params().Add("rec_version");
    tr->Params().Add("nowait");
    return tr;
}

// Removes the temporary folder at the end of the program. The folder's name
// is made first, so that it outlives the cleanup that removes it whichever
// comes first in the caller.
struct TempFolderCleanup {
    TempFolderCleanup() { (void)TempFolder(); }
    ~TempFolderCleanup() {
        ShutdownClient();
        std::error_code ec;
        std::filesystem::remove_all(TempFolder(), ec);
    }
};

// For programs without a test runner (benchmarks): the temporary folder,
// with its removal at exit.
inline void CleanupTempFolderAtExit() {
    static TempFolderCleanup* cleanup = nullptr;
    if (cleanup) return;
    (void)TempFolder();
    cleanup = new TempFolderCleanup();
    std::atexit([] { delete cleanup; });
}

// One database for the whole test program, made on first use and dropped
// with the temporary folder at exit.
inline TIBDatabase& SharedTestDatabase() {
    (void)TempFolder();   // made before the cleanup, so it outlives it
    static TempFolderCleanup cleanup;
    static TIBDatabase db;
    if (!db.Connected()) CreateTestDatabase(db, "shared.fdb");
    return db;
}

// Runs a script ("set term" blocks allowed) on the shared database and
// commits it.
inline void ExecuteSharedScript(const std::string& script) {
    TIBDatabase& db = SharedTestDatabase();
    TIBTransaction tr(&db);
    TIBScript s(&db, &tr);
    s.Script().SetText(script);
    s.ExecuteScript();
    tr.Commit();
}

// How to reach the private server of the multi-station tests
// (scripts/test-services.sh): QUARV_FB_SERVER, QUARV_FB_DATA, QUARV_FB_USER,
// QUARV_FB_PASSWORD; empty when it was not started. A run on a clock of its
// own has a server of its own on that clock (cmake/no-relogio.sh), named by
// QUARV_FB_ENV. QUARV_FB_DATA is a folder of this run's own there (made
// here): a program run twice at once (on another clock) never makes, nor
// removes, the other run's databases.
inline std::map<std::string, std::string> ServerSettings() {
    std::map<std::string, std::string> s;
    const char* proprio = std::getenv("QUARV_FB_ENV");
    std::ifstream in(proprio && *proprio ? std::filesystem::path(proprio)
                                          : rtl::amostras::PastaSaidaDosTestes() / "firebird-server.env");
    std::string line;
    while (std::getline(in, line)) {
        size_t eq = line.find('=');
        if (eq != std::string::npos) s[line.substr(0, eq)] = line.substr(eq + 1);
    }
    if (const auto d = s.find("QUARV_FB_DATA"); d != s.end()) {
        d->second += "/" + rtl::amostras::ExecucaoDoTeste();
        std::error_code erro;
        std::filesystem::create_directories(d->second, erro);
    }
    return s;
}

#ifdef QUARV_SOURCE_DIR
// A Firebird server of a test's own (scripts/test-services.sh in a folder of
// this run's under the test output), for a test that kills its server and
// starts it again while others run on the suite's shared one. Its settings
// are ServerSettings()'s (empty when it could not start: the machine has no
// server, or no mount namespace); it is killed when the object goes.
class TServidorProprio {
public:
    TServidorProprio() : pasta_(rtl::amostras::PastaSaidaDosTestes() / ("servidor-" + rtl::amostras::ExecucaoDoTeste())) {
        std::error_code erro;
        std::filesystem::create_directories(pasta_, erro);
        if (!executar("iniciar")) return;
        std::ifstream in(pasta_ / "firebird-server.env");
        for (std::string line; std::getline(in, line);) {
            const size_t eq = line.find('=');
            if (eq != std::string::npos) settings_[line.substr(0, eq)] = line.substr(eq + 1);
        }
    }
    ~TServidorProprio() {
        executar("matar");
        std::error_code erro;
        std::filesystem::remove_all(pasta_, erro);
    }
    TServidorProprio(const TServidorProprio&) = delete;
    TServidorProprio& operator=(const TServidorProprio&) = delete;
    const std::map<std::string, std::string>& Settings() const { return settings_; }
    bool Iniciado() const { return settings_.count("QUARV_FB_SERVER") > 0; }
    // "host/port:" + the file in its data folder.
    std::string Banco(const std::string& arquivo) const {
        return settings_.at("QUARV_FB_SERVER") + ":" + settings_.at("QUARV_FB_DATA") + "/" + arquivo;
    }
    // The file of its settings, for another process of the test to reach it
    // (QUARV_FB_ENV, read by ServerSettings()).
    std::string ArquivoAmbiente() const { return (pasta_ / "firebird-server.env").string(); }
    // SIGKILL, as a power cut: gone when it returns.
    bool Matar() { return executar("matar"); }
    // What the script said of the last of these (Matar, Reiniciar).
    const std::string& Relato() const { return relato_; }
    // Started again on its port, password and databases.
    bool Reiniciar() { return executar("reiniciar"); }

private:
    // A failure is told on the test's output with what the script said of
    // it (what it waited for, when it gave up).
    bool executar(const char* acao) {
        const std::filesystem::path log = pasta_ / "servicos.log";
        std::error_code erro;
        const auto antes = std::filesystem::exists(log, erro) ? std::filesystem::file_size(log, erro) : 0;
        const std::string comando = "QUARV_TEST_OUTPUT_DIR='" + pasta_.string() + "' '" QUARV_SOURCE_DIR
                                    "/scripts/test-services.sh' " + acao + " >>'" + log.string() + "' 2>&1";
        const bool ok = std::system(comando.c_str()) == 0;
        std::ifstream in(log);
        in.seekg(static_cast<std::streamoff>(antes));
        relato_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (!ok) std::fprintf(stderr, "test-services.sh %s failed:\n%s\n", acao, relato_.c_str());
        return ok;
    }
    std::string relato_;
    std::filesystem::path pasta_;
    std::map<std::string, std::string> settings_;
};
#endif

}  // namespace db::test
