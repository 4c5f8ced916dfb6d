// The cash-flow projection of a year: 200,000 movements of three accounts
// (one left out) over two years, by 40 categories, and 20,000 open titles
// (half payables, half receivables) due around the year. Per round the
// whole projection through the data module (the columns, the query of the
// amounts, the opening balance, the lines and balances in its data set)
// against the same two queries alone, their rows read and summed. The rounds
// alternate which way goes first and report the median ratios; both ways
// must give the same net amount of the year.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/finance/FluxoCaixaDados.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

const int kMovimentos = bench::Tamanho(200000);
const int kTitulos = bench::Tamanho(20000);
const int kRodadas = bench::Tamanho(9);

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_fluxo_caixa.fdb");
    test::ExecuteStatements(
        bd, {"update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (8, 1, 'B', '1', 'BANCO') "
             "matching (CODIGO)",
             "update or insert into CONTAS (CODIGO, SITUACAO, TIPO, NUMERO, DESCRICAO) values (9, 1, 'B', '2', "
             "'APLICACAO') matching (CODIGO)",
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (1, 'DEVEDOR')",
             "execute block as declare i integer = 0; begin while (i < " + std::to_string(kMovimentos) +
                 ") do begin insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, CONTA_DEBITO, VALOR, DESPESA, "
                 "GRUPO, HISTORICO) values (:i + 1, date '2024-01-01' + mod(:i, 730), "
                 "decode(mod(:i, 4), 0, 99999, 1, 8, 2, null, 9), decode(mod(:i, 4), 0, null, 1, null, 2, 99999, 8), "
                 "1 + mod(:i, 97), 'CATEGORIA ' || mod(:i, 40), 'GRUPO ' || mod(:i, 8), 'MOV'); i = i + 1; end end",
             "execute block as declare i integer = 0; begin while (i < " + std::to_string(kTitulos / 2) +
                 ") do begin insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA, GRUPO) values "
                 "(:i + 1, date '2025-01-01', date '2025-01-01', date '2025-01-01' + mod(:i, 400), 10 + mod(:i, 300), "
                 "'CATEGORIA ' || mod(:i, 40), 'GRUPO ' || mod(:i, 8)); "
                 "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, RECEITA, "
                 "GRUPO) values (lpad(:i, 8, '0'), 1, date '2025-01-01', date '2025-01-01', date '2025-01-01' + "
                 "mod(:i, 400), 20 + mod(:i, 500), mod(:i, 5), 'RECEITA ' || mod(:i, 20), 'GRUPO ' || mod(:i, 8)); "
                 "i = i + 1; end end"});
    return bd;
}

void Preparar(TDMFluxoCaixa& dm) {
    dm.SetDataAtual(rtl::EncodeDate(2025, 6, 15));
    dm.SetAno(2025);
    dm.SetTipo(0);
    dm.SetContasExcluidas({"9"});
}

[[gnu::noinline]] Currency PeloModulo(TDMFluxoCaixa& dm) {
    dm.Atualizar();
    for (dm.cdsFluxoCaixa.First(); !dm.cdsFluxoCaixa.Eof(); dm.cdsFluxoCaixa.Next())
        if (dm.cdsFluxoCaixa.FieldByName("TPLINHA")->AsInteger() == lfcSaldoFinal)
            return dm.cdsFluxoCaixa.FieldByName("TOTAL")->AsCurrency();
    return {};
}

[[gnu::noinline]] Currency PelasConsultas(TIBSQL& q, TIBSQL& saldo) {
    for (TIBSQL* c : {&q, &saldo}) {
        c->ParamByName("INICIAL")->SetAsDate(rtl::EncodeDate(2025, 1, 1));
        c->ParamByName("ATUAL")->SetAsDate(rtl::EncodeDate(2025, 6, 15));
        c->ParamByName("CARENCIA")->SetAsInteger(0);
        c->ParamByName("EXC0")->SetAsInteger(9);
    }
    q.ParamByName("FINAL")->SetAsDate(rtl::EncodeDate(2025, 12, 31));
    Currency total;
    saldo.ExecQuery();
    total = saldo.Fields(0)->AsCurrency();
    saldo.Close();
    for (q.ExecQuery(); !q.Eof(); q.Next()) total += q.FieldByName("VALOR_DC")->AsCurrency();
    q.Close();
    return total;
}

void BM_FluxoCaixaAnualLadoALado(benchmark::State& state) {
    TIBDatabase& bd = Base();
    TDMFluxoCaixa dm(&bd);
    Preparar(dm);
    auto tr = test::RegisterTransaction(bd);
    TIBSQL q(&bd, tr.get()), saldo(&bd, tr.get());
    q.SQL().SetText(dm.SQLMovimentos());
    saldo.SQL().SetText(dm.SQLSaldoInicial());
    for (auto _ : state) {
        std::vector<Currency> a(kRodadas), b(kRodadas);
        bench::LadoALado(
            state, kRodadas, "modulo", [&](int r) { return bench::Medir([&] { a[r] = PeloModulo(dm); }); },
            "consultas", [&](int r) { return bench::Medir([&] { b[r] = PelasConsultas(q, saldo); }); });
        if (a != b) state.SkipWithError("the two ways gave different balances");
    }
    tr->Commit();
}
BENCHMARK(BM_FluxoCaixaAnualLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
