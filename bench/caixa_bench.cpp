// The cash desk's summary and status of a day: 1,000,000 movements of the
// cash account by 20 responsibles over 500 days (2,000 a day), some days
// closed. Per round one responsible's last day: the opening balance, the
// day's credits and debits and whether the day is closed, through the cash
// modules (three sums and the closing look-up, as the desk asks them)
// against one plain aggregate statement giving the three sums. The rounds
// alternate which way goes first and report the median ratios; both ways
// must give the same amounts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/finance/CaixaDados.h"
#include "business/finance/ManutencaoContaDados.h"
#include "common/Usuario.h"
#include "registers/GruposDados.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

const int kMovimentos = bench::Tamanho(1000000);
const int kResponsaveis = bench::Tamanho(20);
const int kPorDia = bench::Tamanho(2000);
const int kRodadas = bench::Tamanho(9);
const rtl::TDateTime kInicio = rtl::EncodeDate(2025, 1, 1);
const rtl::TDateTime kUltimoDia = kInicio + kMovimentos / kPorDia - 1;

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_caixa.fdb");
    // Two in three movements bring money in; the first 400 days are closed
    // for every responsible, so the typed entries' check has rows to read.
    test::ExecuteStatements(
        bd, {"execute block as declare i integer = 0; begin while (i < " + std::to_string(kMovimentos) +
                 ") do begin insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, CONTA_DEBITO, VALOR, HISTORICO, "
                 "RESPONSAVEL, TIPOLANCTO) values (:i + 1, date '2025-01-01' + :i / " + std::to_string(kPorDia) +
                 ", iif(mod(:i, 3) = 0, null, 99999), iif(mod(:i, 3) = 0, 99999, null), 1 + mod(:i, 97), 'MOV', "
                 "1 + mod(:i, " + std::to_string(kResponsaveis) + "), 'VV'); i = i + 1; end end",
             "execute block as declare r integer = 1; begin while (r <= " + std::to_string(kResponsaveis) +
                 ") do begin insert into CAIXA_INDIVIDUAL (CONTA, RESPONSAVEL, DATA, SITUACAO, SALDO_FINAL) values "
                 "(99999, :r, date '2025-01-01' + 399, 1, 0); r = r + 1; end end"});
    return bd;
}

struct TResumo {
    Currency Anterior, Creditos, Debitos;
    bool Fechado = false;
    bool operator==(const TResumo& o) const {
        return Anterior == o.Anterior && Creditos == o.Creditos && Debitos == o.Debitos;
    }
};

[[gnu::noinline]] TResumo PelosModulos(TDMCaixa& caixa, TDMManutencaoConta& manutencao, int Responsavel) {
    TResumo r;
    r.Anterior = caixa.SaldoAnterior(Responsavel, kUltimoDia);
    r.Creditos = caixa.TotalCreditos(Responsavel, kUltimoDia);
    r.Debitos = caixa.TotalDebitos(Responsavel, kUltimoDia);
    r.Fechado = manutencao.GetSituacao(ContaCaixa, Responsavel, true, kUltimoDia) == scFechado;
    return r;
}

[[gnu::noinline]] TResumo PorUmaConsulta(TIBSQL& q, int Responsavel) {
    q.ParamByName("DATA")->SetAsDate(kUltimoDia);
    q.ParamByName("RESPONSAVEL")->SetAsInteger(Responsavel);
    q.ExecQuery();
    TResumo r;
    r.Anterior = q.Fields(0)->AsCurrency();
    r.Creditos = q.Fields(1)->AsCurrency();
    r.Debitos = q.Fields(2)->AsCurrency();
    q.Close();
    return r;
}

void BM_ResumoDoDiaLadoALado(benchmark::State& state) {
    TIBDatabase& bd = Base();
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    auto* caixa = ui::New<TDMCaixa>(nullptr, &bd);
    TDMManutencaoConta manutencao(&bd);
    auto tr = test::RegisterTransaction(bd);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText(
        "select cast(sum(iif(DATA < :DATA, iif(CONTA_CREDITO = 99999, VALOR, -VALOR), 0)) as DM_MOEDA),\n"
        "  cast(sum(iif(DATA = :DATA and CONTA_CREDITO = 99999, VALOR, 0)) as DM_MOEDA),\n"
        "  cast(sum(iif(DATA = :DATA and CONTA_DEBITO = 99999, VALOR, 0)) as DM_MOEDA)\n"
        "from MOVCONTAS\n"
        "where (CONTA_CREDITO = 99999 or CONTA_DEBITO = 99999) and DATA <= :DATA and RESPONSAVEL = :RESPONSAVEL");
    for (auto _ : state) {
        std::vector<TResumo> a(kRodadas), b(kRodadas);
        bench::LadoALado(
            state, kRodadas, "modulos",
            [&](int r) { return bench::Medir([&] { a[r] = PelosModulos(*caixa, manutencao, 1 + r % kResponsaveis); }); },
            "consulta",
            [&](int r) { return bench::Medir([&] { b[r] = PorUmaConsulta(q, 1 + r % kResponsaveis); }); });
        const bool iguais = a == b;
        bool fechado = false;
        for (const TResumo& r : a) fechado = fechado || r.Fechado;
        if (!iguais) state.SkipWithError("the two ways gave different amounts");
        if (fechado) state.SkipWithError("the last day shows closed");
    }
    tr->Commit();
    ui::Free(caixa);
}

BENCHMARK(BM_ResumoDoDiaLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
