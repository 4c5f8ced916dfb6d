// 5,000 barcode readings into a new stock adjustment and its save through
// the adjustment module (each reading finds the product by its barcode,
// computes its stock at the adjustment's date and adds the item), against a
// plain hand-written count: the header and the same item rows through one
// prepared insert, each with the stock query the module runs (SP_ESTOQUEPRO)
// first, in one transaction. Both ways side by side in rounds: the median
// ratio of their times, wall and CPU, module over plain.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/products/AjusteDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/ui/Forms.h"

using namespace quarv;

namespace {

const int kLeituras = std::getenv("QUARV_LEITURAS") ? std::atoi(std::getenv("QUARV_LEITURAS")) : 5000;

std::string barras(int i) { return std::to_string(7890000000000LL + i); }

db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_ajuste.fdb");
    db::test::ExecuteStatements(
        bd, {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
             "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (1, 'CONFERENTE', 0)",
             "execute block as declare i integer = 0; begin while (i < " + std::to_string(kLeituras) +
                 ") do begin insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                 "FORNECEDOR_CUSTO, PCOMPRA, PVISTA, CODIGO_BARRAS) values ('B' || :i, 'PRODUTO ' || :i, 1, 'UN', "
                 "1, 1, 10, 20, 7890000000000 + :i); i = i + 1; end end"});
    return bd;
}

// The readings and the save, all measured. Kept whole for profilers.
[[gnu::noinline]] bench::TTempo ContarPeloModulo(db::TIBDatabase& bd, benchmark::State& state) {
    auto* dm = ui::New<TDMAjuste>(nullptr, &bd);
    dm->SetDispensarCodigoAcesso(true);
    bench::TTempo leituras;
    const bench::TTempo t = bench::Medir([&] {
        leituras = bench::Medir([&] {
            dm->Novo();
            for (int i = 0; i < kLeituras; ++i) dm->AdicionarItemLido(barras(i), false, 1 + i % 3);
        });
        if (!dm->Gravar()) state.SkipWithError("save failed");
    });
    state.counters["leituras_ms"] = leituras.Parede;
    if (dm->TabelaDetalhe.RecordCount() != kLeituras) state.SkipWithError("items missing");
    ui::Free(dm);
    return t;
}

// The same count written by hand: each product's stock asked, its row
// inserted, one commit.
[[gnu::noinline]] bench::TTempo ContarDireto(db::TIBDatabase& bd, int Numero) {
    return bench::Medir([&] {
        db::TIBTransaction tr(&bd);
        db::TIBSQL estoque(&bd, &tr), item(&bd, &tr), q(&bd, &tr);
        tr.StartTransaction();
        q.SQL().SetText("insert into AJUSTE (NUMERO, DATA, DATA_LANCAMENTO, RESPONSAVEL) values "
                        "(:N, current_date, current_date, 1)");
        q.ParamByName("N")->SetAsInteger(Numero);
        q.ExecQuery();
        q.Close();
        estoque.SQL().SetText(
            "select ESTOQUE from SP_ESTOQUEPRO('P', current_date, :CODIGO, null, null, null, 'S', 'S', 'S')");
        item.SQL().SetText("insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, PCUSTO, PVISTA, "
                           "ESTOQUEATUAL, ESTOQUEREAL) values (:N, :I, :P, 'UN', 1, 10, 20, :A, :R)");
        for (int i = 0; i < kLeituras; ++i) {
            const std::string codigo = "B" + std::to_string(i);
            estoque.ParamByName("CODIGO")->SetAsString(codigo);
            estoque.ExecQuery();
            const double atual = estoque.Fields(0)->AsFloat();
            estoque.Close();
            item.ParamByName("N")->SetAsInteger(Numero);
            item.ParamByName("I")->SetAsInteger(i + 1);
            item.ParamByName("P")->SetAsString(codigo);
            item.ParamByName("A")->SetAsFloat(atual);
            item.ParamByName("R")->SetAsFloat(atual + 1 + i % 3);
            item.ExecQuery();
            item.Close();
        }
        tr.Commit();
    });
}

void BM_LeiturasEGravacaoLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    static int numero = 1000000;   // the plain side's adjustments, past the module's
    for (auto _ : state)
        bench::LadoALado(
            state, 5, "modulo", [&](int) { return ContarPeloModulo(bd, state); }, "direto",
            [&](int) { return ContarDireto(bd, ++numero); });
}
BENCHMARK(BM_LeiturasEGravacaoLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
