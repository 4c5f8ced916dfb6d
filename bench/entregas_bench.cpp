// A client's 2,000 order items of sales with delivery (200 orders of 10
// items; every other item partly delivered, every fifth partly given up by an
// exchange, every seventh partly returned, a failed delivery over all of
// them) added to a new delivery by AdicionarItens, against a plain select by
// hand that computes the same deliverable quantities and keeps them. Both
// ways side by side in rounds: the median ratio of their times, wall and
// CPU, module over plain.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/sales/EntregasDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/ui/Forms.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

// Read while statics are initialized. atoi turns text that is not a number into 0, and the set-up
// then creates no sales. Both sizes are pasted into the set-up's loops and multiplied to give the
// row count both ways must reach, 200 * 10 = 2,000 by default.
const int kPedidos = std::getenv("QUARV_PEDIDOS") ? std::atoi(std::getenv("QUARV_PEDIDOS")) : 200;
const int kItens = bench::Tamanho(10);

// One connection for the whole process. The early return keeps a later call from inserting the
// same fixed codes a second time.
db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_entregas.fdb");
    const std::string pedidos = std::to_string(kPedidos), itens = std::to_string(kItens);
    // The order matters: the delivered, exchanged and returned rows are selected from ITVENDA, so
    // the sales must be there first. NUMERO * 10 + ITEM spreads the cases: sale 6 item 10 gives
    // 70, divisible by 2, 5 and 7, so it gets a delivery of 4, an exchange of 1 and a return of 2.
    // Even then 10 - 4 - 1 - 2 = 3 remain, so no item drops to zero and the expected count stays
    // sales times items.
    db::test::ExecuteStatements(
        bd,
        {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
         "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
         "insert into CIDADES (CODIGO, CIDADE, UF) values (9001, 'CIDADE', 'RO')",
         "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values (9001, 'RUA', '1', 'CENTRO', "
         "'76800-000', 9001)",
         "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO, ENDERECO) values (9001, 'CLIENTE', 0, 9001)",
         "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (9002, 'VENDEDOR', 0)",
         "execute block as declare i integer = 0; begin while (i < " + itens +
             ") do begin insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, "
             "PVISTA) values ('E' || :i, 'PRODUTO ' || :i, 1, 'UN', 1, 2, 10); i = i + 1; end end",
         "execute block as declare p integer = 1; declare i integer; begin while (p <= " + pedidos +
             ") do begin insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, TIPO_ENTREGA) values (1, :p, 'V', "
             "current_date, 9001, 9002, 1); i = 1; while (i <= " + itens +
             ") do begin insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
             "VALORTOTAL) values (:p, :i, 'E' || (:i - 1), 10, 'UN', 1, 10, 100); i = i + 1; end p = p + 1; end end",
         "insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (-1, 1, 9001)",
         "insert into ENTREGA (ID, SITUACAO, DESTINATARIO) values (-2, 2, 9001)",
         "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
         "select -1, NUMERO, ITEM, 4, 'UN', 1 from ITVENDA where mod(NUMERO * 10 + ITEM, 2) = 0",
         "insert into ITEM_ENTREGA (ID, NUMERO_VENDA, ITEM_VENDA, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
         "select -2, NUMERO, ITEM, 3, 'UN', 1 from ITVENDA",
         "insert into TROCAS (NUMERO, DATA, CLIENTE, FUNCIONARIO, SITUACAO, TIPO_DEVOLUCAO, VALORTOTAL, "
         "TOTALCOMISSAO) values (1, current_date, 9001, 9002, 'P', 0, 0, 0)",
         "insert into ITTROCA (NUMERO, PEDIDO, ITEM, QUANTIDADE, UNIDADE, FATOR_UNIDADE) "
         "select 1, NUMERO, ITEM, 1, 'UN', 1 from ITVENDA where mod(NUMERO * 10 + ITEM, 5) = 0",
         "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA, TIPO_DEVOLUCAO) values (1, 'DV', 9001, "
         "current_date, 0)",
         "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, PEDIDO_NUMERO, PEDIDO_ITEM) "
         "select 1, row_number() over (), PRODUTO, 2, 'UN', 1, NUMERO, ITEM from ITVENDA "
         "where mod(NUMERO * 10 + ITEM, 7) = 0"});
    return bd;
}

// A new delivery of the client and all its deliverable items, measured.
[[gnu::noinline]] bench::TTempo AdicionarPeloModulo(TDMEntregas& dm, benchmark::State& state) {
    // The client is set before the items are added, and both steps stay outside the timing: the
    // measured part is AdicionarItens alone.
    dm.Novo();
    dm.TabelaPrincipal.FieldByName("DESTINATARIO")->SetAsInteger(9001);
    const bench::TTempo t = bench::Medir([&] { dm.AdicionarItens(0, "", 0, 0, 0); });
    // Every item has something left to deliver, so a different count means the two ways did not do
    // the same work and the ratio would mean nothing.
    if (dm.TabelaDetalhe.RecordCount() != kPedidos * kItens) state.SkipWithError("items missing");
    // Ends the delivery begun by Novo, outside the timing, since the next round calls Novo again
    // on the same data module.
    dm.Desistir();
    return t;
}

// The same quantities by a hand-written select of the client's items with
// delivery and the three committed sums, kept in memory.
[[gnu::noinline]] bench::TTempo SelecionarDireto(db::TIBDatabase& bd, benchmark::State& state) {
    // Declared outside the timed block, so the rows can be counted afterwards and freeing them is
    // not measured. Its growth while rows arrive is measured.
    std::vector<double> aEntregar;
    // The transaction, the query object, the fetch and the commit are all inside the timing, and
    // made anew in every round.
    const bench::TTempo t = bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        db::TIBSQL q(&bd, &tr);
        tr.StartTransaction();
        // A sum over no rows is null and would make the whole difference null, hence the coalesce
        // around each one. Sale 1 item 10 gives 20: delivered 4 and exchanged 1, so 10 - 4 - 1 =
        // 5. The 3 units of delivery -2 are not subtracted, because its SITUACAO is 2. Quantities
        // are subtracted without conversion, which holds here because every FATOR_UNIDADE in the
        // set-up is 1.
        q.SQL().SetText(
            "select I.NUMERO, I.ITEM, I.PRODUTO, P.DESCRICAO, I.UNIDADE, I.FATOR_UNIDADE, I.QUANT\n"
            " - coalesce((select sum(E.QUANTIDADE) from ITEM_ENTREGA E join ENTREGA H on H.ID = E.ID\n"
            "    where E.NUMERO_VENDA = I.NUMERO and E.ITEM_VENDA = I.ITEM and H.SITUACAO in (0, 1, 3)), 0)\n"
            " - coalesce((select sum(T.QUANTIDADE) from ITTROCA T join TROCAS H on H.NUMERO = T.NUMERO\n"
            "    where T.PEDIDO = I.NUMERO and T.ITEM = I.ITEM and H.TIPO_DEVOLUCAO = 0), 0)\n"
            " - coalesce((select sum(C.QUANT) from ITCOMPRA C join COMPRAS H on H.NUMPEDIDO = C.NUMPEDIDO\n"
            "    where C.PEDIDO_NUMERO = I.NUMERO and C.PEDIDO_ITEM = I.ITEM and C.TIPO = 'DV'\n"
            "    and H.TIPO_DEVOLUCAO = 0), 0)\n"
            "from ITVENDA I join VENDAS V on V.NUMERO = I.NUMERO join PRODUTOS P on P.CODIGO = I.PRODUTO\n"
            "where V.TIPO = 'V' and V.TIPO_ENTREGA <> 0 and V.CLIENTE = :CLIENTE");
        q.ParamByName("CLIENTE")->SetAsInteger(9001);
        // Fields counts from zero, so 6 is the seventh column, the computed difference. Adding or
        // moving a column in the select means changing this index.
        for (q.ExecQuery(); !q.Eof(); q.Next()) aEntregar.push_back(q.Fields(6)->AsFloat());
        q.Close();
        tr.Commit();
    });
    // The select does not filter on the remaining quantity, so it must return one row for each
    // sale item of the set-up.
    if (static_cast<int>(aEntregar.size()) != kPedidos * kItens) state.SkipWithError("rows missing");
    return t;
}

void BM_AdicionarItensLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    // The global user is set before the data module is created; 9002 is the seller the set-up
    // inserts.
    Usuario.Codigo = 9002;
    Usuario.Master = 1;
    // One data module serves all the rounds. The lambdas below use it by reference, so it is freed
    // after the loop.
    auto* dm = ui::New<TDMEntregas>(nullptr, &bd);
    for (auto _ : state)
        bench::LadoALado(
            state, 7, "modulo", [&](int) { return AdicionarPeloModulo(*dm, state); }, "direto",
            [&](int) { return SelecionarDireto(bd, state); });
    ui::Free(dm);
}
// A single iteration, since the repetition is in the rounds LadoALado runs.
BENCHMARK(BM_AdicionarItensLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
