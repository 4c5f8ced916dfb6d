// 100 occupied tables, each with an order of 5 items (one of them the tip
// row) and a payment row: the tables window's refresh of its 100 tiles
// (AtualizarMesas: the keys and the open orders read, each tile redrawn)
// against one plain select of the same keys with the orders' sums, kept in
// memory. Both ways side by side in rounds: the median ratio of their
// times, wall and CPU, window over plain.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/sales/MesasForm.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

// Fills a restaurant database once per process and times two ways of reading it back. Base hands
// out the one connection, the benchmark builds a single window over it, and the two timing
// functions go as callbacks to the side-by-side runner. Each checks its result after the clock has
// stopped, so the checks cost nothing in the figures and a wrong result ends in SkipWithError. The
// table count sizes the inserted rows, the window's setting and both checks, which therefore move
// together.
const int kMesas = bench::Tamanho(100);

// The connection is static: the first call creates and fills the database, and a later one returns
// at the Connected test without inserting again.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_mesas.fdb");
    const std::string mesas = std::to_string(kMesas);
    // Sections, unit and people go in before the products that name them. In the block, order m
    // belongs to table m: table 7 gets order 7 with four dishes at 25, a tip row of 10 as item 5,
    // one payment of 30, and six 'mesas.7.' keys, pedido_id holding 7.
    db::test::ExecuteStatements(
        bd,
        {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
         "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
         "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9001, 'CLIENTE', 0)",
         "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9002, 'JOAO GARCOM', 0)",
         "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA) values "
         "('GORJ', 'GORJETA', 1, 'UN', 1, 9001, 0)",
         "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PVISTA) values "
         "('PRATO', 'PRATO', 1, 'UN', 1, 9001, 25)",
         "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('mesas.quantidade', 0, '" + mesas +
             "', '0')",
         "execute block as declare m integer = 1; declare i integer; begin while (m <= " + mesas +
             ") do begin insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, HORA, CLIENTE, FUNCIONARIO, VDESCONTO, NUMCTRLVEND) "
             "values (1, :m, 'M', current_date, '12:00', 9001, 9002, 0, :m); i = 1; while (i <= 4) do begin insert into "
             "ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values (:m, :i, "
             "'PRATO', 1, 'UN', 1, 25, 25); i = i + 1; end insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, "
             "UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values (:m, 5, 'GORJ', 1, 'UN', 1, 10, 10); insert into "
             "VENDA_AVISTA (NUMERO, ITEM, VALOR_RECEBIDO) values (:m, 1, 30); "
             "insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('mesas.' || :m || '.pedido_id', 0, "
             ":m, '0'); insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('mesas.' || :m || "
             "'.situacao', 0, '1', '0'); insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) values ('mesas.' "
             "|| :m || '.qtd_pagantes', 0, '2', '0'); insert into CONFIGURACAO (NOME, TIPO, VALOR, VALOR_PADRAO) "
             "values ('mesas.' || :m || '.taxa_gorjeta', 3, '10', '0'); insert into CONFIGURACAO (NOME, TIPO, VALOR, "
             "VALOR_PADRAO) values ('mesas.' || :m || '.item_gorjeta', 4, 'GORJ', ''); insert into CONFIGURACAO "
             "(NOME, TIPO, VALOR, VALOR_PADRAO) values ('mesas.' || :m || '.adicionar_gorjeta', 1, '1', '0'); m = m "
             "+ 1; end end"});
    return bd;
}

// Needs the tiles already made by CriarMesas; noinline keeps this side a function of its own in a
// profile.
[[gnu::noinline]] bench::TTempo PelaJanela(TFormMesas& f, benchmark::State& state) {
    const bench::TTempo t = bench::Medir([&] { f.AtualizarMesas(); });
    const std::vector<TFrameDisplayMesa*> mesas = f.Mesas();
    // Four dishes at 25 make 100,00; neither the tip of 10 nor the payment of 30 is in the
    // caption. The count is tested first, so back() is reached only when it matches.
    if (static_cast<int>(mesas.size()) != kMesas || mesas.back()->lblValor->Caption() != "100,00")
        state.SkipWithError("tiles not refreshed");
    return t;
}

// The same keys and sums by one hand-written select, kept in memory.
[[gnu::noinline]] bench::TTempo SelecionarDireto(db::TIBDatabase& bd, benchmark::State& state) {
    struct TLinha {
        std::string Nome, Valor;
        rtl::Currency Itens, Recebido;
        int Pagamentos = 0;
    };
    // Declared outside the timed lambda: growing the list is counted, freeing it is not.
    std::vector<TLinha> linhas;
    const bench::TTempo t = bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        // The left join keeps the keys that have no order. Key mesas.7.pedido_id finds order 7 and
        // gives 100, 30 and 1; mesas.7.situacao finds none and gives two null sums and a count of
        // 0.
        q.SQL().SetText(
            "select C.NOME, C.VALOR,\n"
            " (select sum(I.VALORTOTAL) from ITVENDA I where I.NUMERO = V.NUMERO and I.PRODUTO <> 'GORJ'),\n"
            " (select sum(A.VALOR_RECEBIDO) from VENDA_AVISTA A where A.NUMERO = V.NUMERO),\n"
            " (select count(*) from VENDA_AVISTA A where A.NUMERO = V.NUMERO)\n"
            "from CONFIGURACAO C\n"
            "left join VENDAS V on C.NOME like 'mesas.%.pedido_id' and V.NUMERO = cast(C.VALOR as integer)\n"
            "where C.NOME starting with 'mesas.'");
        for (q.ExecQuery(); !q.Eof(); q.Next())
            linhas.push_back({q.Fields(0)->AsString(), q.Fields(1)->AsString(), q.Fields(2)->AsCurrency(),
                              q.Fields(3)->AsCurrency(), q.Fields(4)->AsInteger()});
        q.Close();
        tr.Commit();
    });
    // Six keys for each table plus mesas.quantidade, which the same prefix selects: 601 rows for
    // 100 tables.
    if (static_cast<int>(linhas.size()) != kMesas * 6 + 1) state.SkipWithError("rows missing");
    return t;
}

void BM_AtualizarMesasLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    Usuario.Codigo = 9002;
    Usuario.Master = 1;
    // One window serves all the rounds, and its tiles are made here, outside the timed refresh.
    auto* f = new TFormMesas(nullptr, &bd);
    f->CriarMesas();
    for (auto _ : state)
        bench::LadoALado(
            state, 9, "janela", [&](int) { return PelaJanela(*f, state); }, "direto",
            [&](int) { return SelecionarDireto(bd, state); });
    ui::Free(f);
}
// A single iteration is enough because the rounds are run inside it.
BENCHMARK(BM_AtualizarMesasLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
