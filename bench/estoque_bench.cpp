// The stock the database keeps: SP_ESTOQUEPRO at a date for each of 100,000
// products over 1,000,000 movements against a plain per-product sum over the
// same rows, and 100,000 sale items inserted with the stock upkeep against the
// same inserts with the upkeep triggers switched off (embedded engine,
// temporary database made from the schema).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/base_bench.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"

using namespace db;
using namespace quarv;

namespace {

constexpr int kProdutos = 100000;
constexpr int kMovimentos = 1000000;   // 40 % sale items, 30 % entry items, 30 % adjustment items
constexpr int kInsercoes = 100000;
const char* const kData = "2025-09-30";

void executar(TIBDatabase& bd, const std::string& texto) { test::ExecuteStatements(bd, {texto}); }

void comGatilhosTodos(TIBDatabase& bd, bool ativos) {
    const char* estado = ativos ? " active" : " inactive";
    for (const char* t : {"ITVENDA_ESTOQUE_BIU", "ITVENDA_ESTOQUE_AIUD", "ITCOMPRA_ESTOQUE_BIU", "ITCOMPRA_ESTOQUE_AIUD",
                          "ITAJUSTE_ESTOQUE_BIU", "ITAJUSTE_ESTOQUE_AIUD"})
        executar(bd, std::string("alter trigger ") + t + estado);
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
    comGatilhosTodos(bd, false);
    const int vendas = kMovimentos * 4 / 10 / 10, entradas = kMovimentos * 3 / 10 / 10,
              ajustes = kMovimentos * 3 / 10 / 10;
    executar(bd,
             "execute block as declare d integer = 0; declare j integer; declare r integer = 0; begin "
             "while (d < " + std::to_string(vendas) + ") do begin "
             "insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (:d, 'V', "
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
    comGatilhosTodos(bd, true);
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

// Runs the prepared one-row select once per product and adds the answers.
double porProduto(TIBDatabase& bd, const std::string& texto) {
    TIBTransaction tr(&bd);
    tr.Params().Add("read_committed");
    tr.Params().Add("rec_version");
    tr.Params().Add("read");
    TIBSQL q(&bd, &tr);
    q.SQL().SetText(texto);
    q.Prepare();
    double soma = 0;
    for (int p = 0; p < kProdutos; ++p) {
        q.ParamByName("PRODUTO")->SetAsString(std::to_string(p));
        q.ParamByName("DATA")->SetAsString(kData);
        q.ExecQuery();
        soma += q.Fields(0)->AsFloat();
        q.Close();
    }
    tr.Commit();
    return soma;
}

void BM_EstoquePorProduto_SP(benchmark::State& state) {
    TIBDatabase& bd = Base();
    for (auto _ : state)
        benchmark::DoNotOptimize(porProduto(
            bd, "select ESTOQUE from SP_ESTOQUEPRO('P', :DATA, :PRODUTO, null, null, null, 'S', 'S', 'S')"));
    state.SetItemsProcessed(state.iterations() * kProdutos);
}

// The plain sum over the same rows of the product up to the date.
void BM_EstoquePorProduto_SomaSimples(benchmark::State& state) {
    TIBDatabase& bd = Base();
    for (auto _ : state)
        benchmark::DoNotOptimize(porProduto(
            bd, "select coalesce((select sum(ESTOQUE_BASE) from ITVENDA where PRODUTO = :PRODUTO and "
                "DATA_ESTOQUE <= :DATA), 0) + coalesce((select sum(ESTOQUE_BASE) from ITCOMPRA where PRODUTO = "
                ":PRODUTO and DATA_ESTOQUE <= :DATA), 0) + coalesce((select sum(ESTOQUE_BASE) from ITAJUSTE where "
                "PRODUTO = :PRODUTO and DATA_ESTOQUE <= :DATA), 0) from RDB$DATABASE"));
    state.SetItemsProcessed(state.iterations() * kProdutos);
}

// The same plain sum over every kind of movement row the stock counts (the
// transfers, exchanges and other movements are empty here).
void BM_EstoquePorProduto_SomaSeisTabelas(benchmark::State& state) {
    TIBDatabase& bd = Base();
    for (auto _ : state)
        benchmark::DoNotOptimize(porProduto(
            bd, "select coalesce((select sum(ESTOQUE_BASE) from ITVENDA where PRODUTO = :PRODUTO and "
                "DATA_ESTOQUE <= :DATA), 0) + coalesce((select sum(ESTOQUE_BASE) from ITCOMPRA where PRODUTO = "
                ":PRODUTO and DATA_ESTOQUE <= :DATA), 0) + coalesce((select sum(ESTOQUE_BASE) from ITAJUSTE where "
                "PRODUTO = :PRODUTO and DATA_ESTOQUE <= :DATA), 0) + coalesce((select sum(ESTOQUE_BASE) from "
                "ITTRANSF where PRODUTO = :PRODUTO and DATA_ESTOQUE <= :DATA), 0) + coalesce((select "
                "sum(ESTOQUE_BASE) from ITTROCA where PRODUTO_ESTOQUE = :PRODUTO and DATA_ESTOQUE <= :DATA), 0) + "
                "coalesce((select sum(ESTOQUE_BASE) from MOVIMENTO_PRODUTO where PRODUTO = :PRODUTO and "
                "DATA_ESTOQUE <= :DATA), 0) from RDB$DATABASE"));
    state.SetItemsProcessed(state.iterations() * kProdutos);
}

// 100,000 sale items into 10,000 sales, one transaction, rolled back.
void inserirItens(TIBDatabase& bd) {
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    tr.StartTransaction();
    q.SQL().SetText(
        "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (:NUMERO, :ITEM, "
        ":PRODUTO, 1, 'UN', 1)");
    q.Prepare();
    for (int i = 0; i < kInsercoes; ++i) {
        q.ParamByName("NUMERO")->SetAsInteger(i / 10);
        q.ParamByName("ITEM")->SetAsInteger(100 + i % 10);
        q.ParamByName("PRODUTO")->SetAsString(std::to_string((i * 7) % kProdutos));
        q.ExecQuery();
    }
    tr.Rollback();
}

void comGatilhos(TIBDatabase& bd, bool ativos) {
    const char* estado = ativos ? "active" : "inactive";
    executar(bd, std::string("alter trigger ITVENDA_ESTOQUE_BIU ") + estado);
    executar(bd, std::string("alter trigger ITVENDA_ESTOQUE_AIUD ") + estado);
}

void BM_InserirMovimentos_ComEstoque(benchmark::State& state) {
    TIBDatabase& bd = Base();
    comGatilhos(bd, true);
    for (auto _ : state) inserirItens(bd);
    state.SetItemsProcessed(state.iterations() * kInsercoes);
}

void BM_InserirMovimentos_SemEstoque(benchmark::State& state) {
    TIBDatabase& bd = Base();
    comGatilhos(bd, false);
    for (auto _ : state) inserirItens(bd);
    comGatilhos(bd, true);
    state.SetItemsProcessed(state.iterations() * kInsercoes);
}

}  // namespace

BENCHMARK(BM_EstoquePorProduto_SP)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EstoquePorProduto_SomaSimples)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EstoquePorProduto_SomaSeisTabelas)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InserirMovimentos_ComEstoque)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_InserirMovimentos_SemEstoque)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
