// The stock the database keeps: SP_ESTOQUEPRO at a date for each of 100,000
// products over 1,000,000 movements against a plain per-product sum over the
// same rows, and 100,000 sale items inserted with the stock upkeep (alone and
// with the item's average cost) against the same inserts with those triggers
// switched off (embedded engine, temporary database made from the schema).
// Each case runs the ways it compares in turn in every iteration (the order
// swapped every other one) and gives the median of their times and of their
// ratios, wall and CPU: a loaded machine disturbs that much less than runs
// apart.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

const int kProdutos = bench::Tamanho(100000);
const int kMovimentos = bench::Tamanho(1000000);   // 40 % sale items, 30 % entry items, 30 % adjustment items
const int kInsercoes = bench::Tamanho(100000);
const char* const kData = "2025-09-30";

void executar(TIBDatabase& bd, const std::string& texto) { test::ExecuteStatements(bd, {texto}); }

// The sale item's average cost, all the sale items' upkeep triggers (stock
// and average cost), and those of every table the set-up fills.
const char* const kCustoItVenda = "ITVENDA_CUSTO_BI";
const std::vector<std::string> kGatilhosItVenda = {"ITVENDA_ESTOQUE_BIU", "ITVENDA_ESTOQUE_AIUD", kCustoItVenda};
// Those and the kept sums of the months and years (left on while the set-up
// fills its rows, whose updates write them).
const std::vector<std::string> kGatilhosItVendaComSaldos = [] {
    std::vector<std::string> r = kGatilhosItVenda;
    r.push_back("ITVENDA_ESTOQUE_SALDO");
    return r;
}();
const std::vector<std::string> kGatilhosMovimentos = [] {
    std::vector<std::string> r = kGatilhosItVenda;
    r.insert(r.end(), {"ITCOMPRA_ESTOQUE_BIU", "ITCOMPRA_ESTOQUE_AIUD", "ITAJUSTE_ESTOQUE_BIU", "ITAJUSTE_ESTOQUE_AIUD"});
    return r;
}();

void comGatilhos(TIBDatabase& bd, const std::vector<std::string>& gatilhos, bool ativos) {
    for (const std::string& t : gatilhos) executar(bd, "alter trigger " + t + (ativos ? " active" : " inactive"));
}

// Documents of ten rows each, dated over 2025; row i is of product i mod 100,000.
void gerarMovimentos(TIBDatabase& bd) {
    executar(bd,
             "execute block as declare i integer = 0; begin "
             "insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL'); "
             "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1); "
             "while (i < " + std::to_string(kProdutos) + ") do begin "
             "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, "
             "PVISTA) values (:i, 'PRODUTO ' || :i, 1, 'UN', 1, 1, 10, 20); i = i + 1; end end");
    // The rows are written with the upkeep off and their effects filled in
    // one statement per table (what the triggers would have written), so the
    // set-up takes seconds; the effects are checked against the procedure.
    comGatilhos(bd, kGatilhosMovimentos, false);
    const int vendas = kMovimentos * 4 / 10 / 10, entradas = kMovimentos * 3 / 10 / 10,
              ajustes = kMovimentos * 3 / 10 / 10;
    executar(bd,
             "execute block as declare d integer = 0; declare j integer; declare r integer = 0; begin "
             "while (d < " + std::to_string(vendas) + ") do begin "
             "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, :d, 'V', "
             "dateadd(mod(:d, 365) day to date '2025-01-01'), 1, 1); j = 0; "
             "while (j < 10) do begin insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) "
             "values (:d, :j, mod(:r, " + std::to_string(kProdutos) + "), 1, 'UN', 1); j = j + 1; r = r + 1; end "
             "d = d + 1; end end");
    executar(bd,
             "execute block as declare d integer = 0; declare j integer; declare r integer = 7; begin "
             "while (d < " + std::to_string(entradas) + ") do begin "
             "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (:d, 'CP', 1, "
             "dateadd(mod(:d, 365) day to date '2025-01-01')); j = 0; "
             "while (j < 10) do begin insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, "
             "FATOR_UNIDADE, VALORTOTAL) values (:d, :j, mod(:r, " + std::to_string(kProdutos) +
                 "), 3, 'UN', 1, 30); j = j + 1; r = r + 1; end d = d + 1; end end");
    executar(bd,
             "execute block as declare d integer = 0; declare j integer; declare r integer = 13; begin "
             "while (d < " + std::to_string(ajustes) + ") do begin "
             "insert into AJUSTE (NUMERO, DATA) values (:d, dateadd(mod(:d, 365) day to date '2025-01-01')); j = 0; "
             "while (j < 10) do begin insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, "
             "ESTOQUEATUAL, ESTOQUEREAL) values (:d, :j, mod(:r, " + std::to_string(kProdutos) +
                 "), 'UN', 1, 0, 2); j = j + 1; r = r + 1; end d = d + 1; end end");
    executar(bd, "update ITVENDA I set ESTOQUE_BASE = -I.QUANT * I.FATOR_UNIDADE, DATA_ESTOQUE = "
                 "(select V.DATA from VENDAS V where V.NUMERO = I.NUMERO)");
    executar(bd, "update ITCOMPRA I set ESTOQUE_BASE = I.QUANT * I.FATOR_UNIDADE, DATA_ESTOQUE = "
                 "(select C.DATAENTRADA from COMPRAS C where C.NUMPEDIDO = I.NUMPEDIDO)");
    executar(bd, "update ITAJUSTE I set ESTOQUE_BASE = (I.ESTOQUEREAL - I.ESTOQUEATUAL) * I.FATOR_UNIDADE, "
                 "DATA_ESTOQUE = (select A.DATA from AJUSTE A where A.NUMERO = I.NUMERO)");
    executar(bd, "update ESTOQUE_PRODUTO E set ESTOQUE = coalesce((select sum(ESTOQUE_BASE) from ITVENDA I where "
                 "I.PRODUTO = E.PRODUTO), 0) + coalesce((select sum(ESTOQUE_BASE) from ITCOMPRA I where I.PRODUTO = "
                 "E.PRODUTO), 0) + coalesce((select sum(ESTOQUE_BASE) from ITAJUSTE I where I.PRODUTO = "
                 "E.PRODUTO), 0)");
    comGatilhos(bd, kGatilhosMovimentos, true);
    // The versions the updates left behind go, as a sweep would take them.
    for (const char* t : {"ITVENDA", "ITCOMPRA", "ITAJUSTE", "ESTOQUE_PRODUTO"})
        executar(bd, std::string("select count(*) from ") + t);
    executar(bd, "set statistics index IX_ITVENDA_ESTOQUE");
    executar(bd, "set statistics index IX_ITCOMPRA_ESTOQUE");
    executar(bd, "set statistics index IX_ITAJUSTE_ESTOQUE");
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    q.SQL().SetText("select count(*) from PRODUTOS P where P.CODIGO < '100' and P.ESTOQUEC <> "
                    "(select ESTOQUE from SP_ESTOQUEPRO('P', null, P.CODIGO, null, null, null, 'S', 'S', 'S'))");
    tr.StartTransaction();
    q.ExecQuery();
    if (q.Fields(0)->AsInteger() != 0) std::abort();
    tr.Commit();
}

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_estoque.fdb");
    gerarMovimentos(bd);
    return bd;
}

// One way of doing the work being compared: what it runs (the part timed
// only) and its name in the counters.
struct TForma {
    std::string nome;
    std::function<void(TIBDatabase&, const std::function<void(const std::function<void()>&)>&)> executar;
};

// Runs every way in turn in each iteration: their median times (ms) and, for
// each pair named (a way's index against another's), the median of the
// ratio of their times, wall and CPU.
void ladoALado(benchmark::State& state, const std::vector<TForma>& formas,
               const std::vector<std::pair<size_t, size_t>>& pares) {
    TIBDatabase& bd = Base();
    using Relogio = std::chrono::steady_clock;
    std::vector<std::vector<double>> parede(formas.size()), cpu(formas.size());
    size_t iteracao = 0;
    for (auto _ : state) {
        std::vector<double> p(formas.size()), c(formas.size());
        for (size_t k = 0; k < formas.size(); ++k) {
            const size_t f = iteracao % 2 ? formas.size() - 1 - k : k;
            formas[f].executar(bd, [&](const std::function<void()>& trabalho) {
                const Relogio::time_point t0 = Relogio::now();
                const double c0 = bench::Milissegundos(CLOCK_PROCESS_CPUTIME_ID) / 1000;
                trabalho();
                c[f] = bench::Milissegundos(CLOCK_PROCESS_CPUTIME_ID) / 1000 - c0;
                p[f] = std::chrono::duration<double>(Relogio::now() - t0).count();
            });
        }
        for (size_t f = 0; f < formas.size(); ++f) {
            parede[f].push_back(p[f]);
            cpu[f].push_back(c[f]);
        }
        ++iteracao;
    }
    for (size_t f = 0; f < formas.size(); ++f) {
        state.counters[formas[f].nome + "_ms"] = bench::Mediana(parede[f]) * 1000;
        state.counters[formas[f].nome + "_cpu_ms"] = bench::Mediana(cpu[f]) * 1000;
    }
    for (auto [a, b] : pares) {
        std::vector<double> razao, razaoCpu;
        for (size_t i = 0; i < parede[a].size(); ++i) {
            razao.push_back(parede[a][i] / parede[b][i]);
            razaoCpu.push_back(cpu[a][i] / cpu[b][i]);
        }
        const std::string nome = formas[a].nome + "_" + formas[b].nome;
        state.counters["razao_" + nome] = bench::Mediana(razao);
        state.counters["razao_cpu_" + nome] = bench::Mediana(razaoCpu);
    }
}

// Runs the prepared one-row select once per product and adds the answers.
TForma porProduto(const std::string& nome, const std::string& texto) {
    return {nome, [texto](TIBDatabase& bd, const std::function<void(const std::function<void()>&)>& medir) {
                TIBTransaction tr(&bd);
                tr.Params().Add("read_committed");
                tr.Params().Add("rec_version");
                tr.Params().Add("read");
                TIBSQL q(&bd, &tr);
                q.SQL().SetText(texto);
                q.Prepare();
                double soma = 0;
                medir([&] {
                    for (int p = 0; p < kProdutos; ++p) {
                        q.ParamByName("PRODUTO")->SetAsString(std::to_string(p));
                        q.ParamByName("DATA")->SetAsString(kData);
                        q.ExecQuery();
                        soma += q.Fields(0)->AsFloat();
                        q.Close();
                    }
                });
                benchmark::DoNotOptimize(soma);
                tr.Commit();
            }};
}

// The plain sum of the product's rows up to the date over the tables named
// (the movement table and its product column).
std::string somaSimples(const std::vector<std::pair<const char*, const char*>>& tabelas) {
    std::string texto = "select ";
    for (size_t i = 0; i < tabelas.size(); ++i)
        texto += std::string(i ? " + " : "") + "coalesce((select sum(ESTOQUE_BASE) from " + tabelas[i].first +
                 " where " + tabelas[i].second + " = :PRODUTO and DATA_ESTOQUE <= :DATA), 0)";
    return texto + " from RDB$DATABASE";
}

// SP_ESTOQUEPRO against the plain sum over the three kinds of rows the set-up
// fills, and over every kind of movement row the stock counts (the
// transfers, exchanges and other movements are empty here).
void BM_EstoquePorProduto(benchmark::State& state) {
    const std::vector<std::pair<const char*, const char*>> tres = {
        {"ITVENDA", "PRODUTO"}, {"ITCOMPRA", "PRODUTO"}, {"ITAJUSTE", "PRODUTO"}};
    std::vector<std::pair<const char*, const char*>> seis = tres;
    seis.insert(seis.end(), {{"ITTRANSF", "PRODUTO"}, {"ITTROCA", "PRODUTO_ESTOQUE"}, {"MOVIMENTO_PRODUTO", "PRODUTO"}});
    ladoALado(state, {porProduto("sp", "select ESTOQUE from SP_ESTOQUEPRO('P', :DATA, :PRODUTO, null, null, null, "
                                       "'S', 'S', 'S')"),
                      porProduto("soma3", somaSimples(tres)), porProduto("soma6", somaSimples(seis))},
              {{0, 1}, {0, 2}});
    state.SetItemsProcessed(state.iterations() * kProdutos);
}

// 100,000 sale items into 10,000 new sales (made beforehand, not timed), in
// one transaction committed, with the triggers named switched off. The
// transaction is read committed, as a station's save is: only such a save
// joins the kept sums of the stock (one change in 16), and that joining is
// part of what the upkeep costs.
TForma inserirItens(const std::string& nome, const std::vector<std::string>& desligados) {
    return {nome, [desligados](TIBDatabase& bd, const std::function<void(const std::function<void()>&)>& medir) {
                static int proximaVenda = 1000000;   // past the set-up's sales
                const int primeira = proximaVenda;
                proximaVenda += kInsercoes / 10;
                executar(bd, "execute block as declare d integer = " + std::to_string(primeira) +
                                 "; begin while (d < " + std::to_string(proximaVenda) +
                                 ") do begin insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values "
                                 "(1, :d, 'V', dateadd(mod(:d, 365) day to date '2025-01-01'), 1, 1); d = d + 1; end "
                                 "end");
                comGatilhos(bd, desligados, false);
                TIBTransaction tr(&bd);
                for (const char* p : {"read_committed", "rec_version", "wait"}) tr.Params().Add(p);
                TIBSQL q(&bd, &tr);
                tr.StartTransaction();
                q.SQL().SetText(
                    "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (:NUMERO, "
                    ":ITEM, :PRODUTO, 1, 'UN', 1)");
                q.Prepare();
                medir([&] {
                    for (int i = 0; i < kInsercoes; ++i) {
                        q.ParamByName("NUMERO")->SetAsInteger(primeira + i / 10);
                        q.ParamByName("ITEM")->SetAsInteger(i % 10);
                        q.ParamByName("PRODUTO")->SetAsString(std::to_string((i * 7) % kProdutos));
                        q.ExecQuery();
                    }
                    tr.Commit();
                });
                comGatilhos(bd, desligados, true);
            }};
}

// The stock upkeep alone (the sale item's average cost switched off) and
// with the average cost, each against the same inserts with no trigger of
// the sale items (nor their kept sums).
void BM_InserirMovimentos(benchmark::State& state) {
    ladoALado(state,
              {inserirItens("estoque", {kCustoItVenda}), inserirItens("estoque_custo", {}),
               inserirItens("sem", kGatilhosItVendaComSaldos)},
              {{0, 2}, {1, 2}});
    state.SetItemsProcessed(state.iterations() * kInsercoes);
}

}  // namespace

BENCHMARK(BM_EstoquePorProduto)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK(BM_InserirMovimentos)->Unit(benchmark::kMillisecond)->Iterations(6);
BENCHMARK_MAIN();
