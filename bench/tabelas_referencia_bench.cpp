// Loading a 10,000-row NCM table: through the table maintenance's load
// against the same statements written out as a script and run by isql-fb.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "base_bench.h"
#include "business/tax/ManutencaoTabelas.h"
#include "common/UnitDados.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBSQL.h"
#include "platform/os/Process.h"
#include "platform/rtl/Files.h"
#include "bench/tamanho.h"

namespace {

const int kLinhas = bench::Tamanho(10000);

// Creates the database on the first call and only reopens it later, which the isql benchmark needs
// because it closes the connection on each iteration.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    static bool criada = false;
    if (!criada) {
        criada = true;
        // isql-fb opens the same file: one lock folder for both.
        ::setenv("FIREBIRD_LOCK", (db::test::TempFolder() + "/lock").c_str(), 1);
        bench::AbrirBaseBench(bd, "tabelas.fdb");
        quarv::RegistrarBancoPrincipal([] { return &bd; });
    } else if (!bd.Connected()) {
        bd.Open();
    }
    return bd;
}

// Rows have six fields split by "|": code, type, description, start, end and parent. Even rows
// leave the end date empty, and the apostrophe exercises quoting. The parent is the first six
// digits plus "00": row 123 has code 10000123 and parent 10000100.
std::vector<std::string> Linhas() {
    std::vector<std::string> r;
    for (int i = 0; i < kLinhas; ++i) {
        char codigo[16];
        std::snprintf(codigo, sizeof codigo, "%08d", 10000000 + i);
        r.push_back(std::string(codigo) + "|" + std::to_string(i % 3) + "|Descrição da posição " + codigo +
                    " da nomenclatura, com aspas ' no meio|01012022|" + (i % 2 ? "31122030" : "") + "|" +
                    std::string(codigo).substr(0, 6) + "00");
    }
    return r;
}

// Commits before returning, so the load that follows starts from an empty table and inserts its
// rows instead of updating them.
void Esvaziar() {
    db::TIBDatabase& bd = Base();
    auto tr = quarv::NovaTransacao(&bd);
    tr->StartTransaction();
    db::TIBSQL q(&bd, tr.get());
    q.SQL().SetText("delete from NCM");
    q.ExecQuery();
    tr->Commit();
}

void BM_CargaModulo(benchmark::State& state) {
    const auto linhas = Linhas();
    quarv::TScriptAtualizacao script;
    script.Database = &Base();
    for (auto _ : state) {
        state.PauseTiming();
        Esvaziar();
        state.ResumeTiming();
        // Preparing the load from the lines is timed together with running it.
        const auto carga = quarv::CargaTabelaQuarv("ncm", linhas);
        script.Executar(*carga, "sistema.tabela.ncm.versao", "1");
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_CargaModulo)->Unit(benchmark::kMillisecond)->UseRealTime();

// Doubles apostrophes, as SQL literals require: d'água becomes 'd''água'.
std::string Q(const std::string& s) {
    std::string r = "'";
    for (char c : s) r += c == '\'' ? std::string("''") : std::string(1, c);
    return r + "'";
}

// Expects ddmmyyyy or nothing: 01012022 becomes '01.01.2022', and an empty date becomes null.
std::string D(const std::string& s) {
    return s.empty() ? "null" : Q(s.substr(0, 2) + "." + s.substr(2, 2) + "." + s.substr(4, 4));
}

void BM_CargaIsql(benchmark::State& state) {
    std::string script = "set names UTF8;\n";
    for (const auto& l : Linhas()) {
        std::vector<std::string> f;
        size_t a = 0;
        // Cuts at each "|" and keeps empty fields, so the indexes below stay fixed; the piece
        // after the last separator is added afterwards.
        for (size_t p; (p = l.find('|', a)) != std::string::npos; a = p + 1) f.push_back(l.substr(a, p - a));
        f.push_back(l.substr(a));
        script += "UPDATE OR INSERT INTO NCM (CODIGO, TIPO, DESCRICAO, VIGENCIA_INICIAL, VIGENCIA_FINAL, CODIGO_PAI) "
                  "VALUES (" + Q(f[0]) + ", " + Q(f[1]) + ", " + Q(f[2]) + ", " + D(f[3]) + ", " + D(f[4]) + ", " +
                  Q(f[5]) + ");\n";
    }
    // Records the same version value that the module's load is given, then commits the whole
    // script.
    script += "UPDATE OR INSERT INTO CONFIGURACAO (NOME, TIPO, VALOR) VALUES ('sistema.tabela.ncm.versao', 4, '1');\n"
              "commit;\n";
    const std::string arquivo = db::test::TempFolder() + "/ncm.sql";
    rtl::WriteFileBytes(arquivo, script);
    const std::string caminho = Base().DatabaseName;
    for (auto _ : state) {
        state.PauseTiming();
        Esvaziar();
        // Releases the file before isql-fb opens it.
        Base().Close();
        state.ResumeTiming();
        // The time includes starting the process and connecting.
        const auto r = os::RunProgram("isql-fb", {"-q", "-bail", "-user", "SYSDBA", "-password", "masterkey", "-i",
                                                  arquivo, caminho});
        state.PauseTiming();
        if (r.ExitCode != 0) state.SkipWithError("isql-fb failed");
        // Called only to reopen the connection, outside the timing, for the next emptying.
        Base();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kLinhas);
}
BENCHMARK(BM_CargaIsql)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
