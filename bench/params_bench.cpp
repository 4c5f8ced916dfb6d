// 1,000 different keys and one 10 KB value (43 parts) read through
// LerConfiguracao, against one prepared select of the same rows on one
// transaction (embedded engine, temporary database).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "common/Parametro.h"
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "bench/tamanho.h"

using namespace db;

namespace {

const int kChaves = bench::Tamanho(1000);
const std::string kLonga = "bench.longa";

std::string Chave(int i) { return "bench.chave." + std::to_string(i); }

TIBDatabase& Base() {
    static test::TempFolderCleanup* limpeza = nullptr;
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    (void)test::TempFolder();
    limpeza = new test::TempFolderCleanup();
    std::atexit([] { delete limpeza; });
    test::CreateTestDatabase(bd, "params.fdb");
    {
        TIBTransaction tr(&bd);
        TIBSQL ddl(&bd, &tr);
        ddl.SQL().SetText(
            "create table CONFIGURACAO (NOME varchar(120) not null primary key, TIPO smallint, "
            "VALOR varchar(240), VALOR_PADRAO varchar(240))");
        ddl.ExecQuery();
        tr.Commit();
    }
    for (int i = 0; i < kChaves; ++i)
        quarv::GravarConfiguracao(Chave(i), quarv::TipoConfigTexto, "valor " + std::to_string(i), &bd, false,
                                  "padrao");
    std::string longa;
    while (longa.size() < 10240) longa += "0123456789abcdef";
    quarv::GravarConfiguracao(kLonga, quarv::TipoConfigTexto, longa, &bd, false, "");
    return bd;
}

// The plain form: one prepared select on one transaction.
struct TConsultaSimples {
    explicit TConsultaSimples(TIBDatabase& bd) : tr(&bd), q(&bd, &tr) {
        tr.StartTransaction();
        q.SQL().SetText("select VALOR from CONFIGURACAO where NOME = :NOME");
        q.Prepare();
    }
    ~TConsultaSimples() { tr.Commit(); }
    std::string Ler(const std::string& nome) {
        q.ParamByName("NOME")->SetAsString(nome);
        q.ExecQuery();
        std::string v = q.Fields(0)->AsString();
        q.Close();
        return v;
    }
    TIBTransaction tr;
    TIBSQL q;
};

void BM_LerConfiguracao_1000Chaves(benchmark::State& state) {
    TIBDatabase& bd = Base();
    std::string v;
    for (auto _ : state) {
        for (int i = 0; i < kChaves; ++i) {
            quarv::LerConfiguracao(Chave(i), "padrao", false, v, &bd);
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChaves);
}
BENCHMARK(BM_LerConfiguracao_1000Chaves)->Unit(benchmark::kMillisecond);

void BM_ConsultaSimples_1000Chaves(benchmark::State& state) {
    TIBDatabase& bd = Base();
    for (auto _ : state) {
        TConsultaSimples c(bd);
        for (int i = 0; i < kChaves; ++i) {
            std::string v = c.Ler(Chave(i));
            benchmark::DoNotOptimize(v);
        }
    }
    state.SetItemsProcessed(state.iterations() * kChaves);
}
BENCHMARK(BM_ConsultaSimples_1000Chaves)->Unit(benchmark::kMillisecond);

void BM_LerConfiguracao_Valor10KB(benchmark::State& state) {
    TIBDatabase& bd = Base();
    std::string v;
    for (auto _ : state) {
        quarv::LerConfiguracao(kLonga, "", false, v, &bd);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_LerConfiguracao_Valor10KB)->Unit(benchmark::kMicrosecond);

void BM_ConsultaSimples_Valor10KB(benchmark::State& state) {
    TIBDatabase& bd = Base();
    std::string v;
    for (auto _ : state) {
        TConsultaSimples c(bd);
        const int partes = std::stoi(c.Ler(kLonga + ".reccount"));
        v.clear();
        for (int i = 1; i <= partes; ++i) v += c.Ler(kLonga + std::to_string(i));
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(v.size()));
}
BENCHMARK(BM_ConsultaSimples_Valor10KB)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
