// The price lookup over 200,000 active products (a reference each, one price
// table shown in the lookup, a promotion on every tenth) and 50,000
// additional units: a search through the window (its query, fields, formats
// and the whole result read) against the same union query with the same
// parameters opened plainly on a transaction and read to the end. Both ways
// side by side in rounds: the median ratio of their times, wall and CPU,
// window over plain.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/products/ConsultaPrecos.h"
#include "common/Usuario.h"
#include "platform/db/IBQuery.h"
#include "platform/db/TestDatabase.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kProdutos = std::getenv("QUARV_PRODUTOS") ? std::atoi(std::getenv("QUARV_PRODUTOS")) : bench::Tamanho(200000);
const int kUnidades = kProdutos / 4;
// Matches "PRODUTO 1", "PRODUTO 10" ... : about a ninth of the products.
const char* const kTexto = "PRODUTO 1";

db::TIBDatabase& Base() {
    static db::TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_consulta_precos.fdb");
    const std::string n = std::to_string(kProdutos), u = std::to_string(kUnidades);
    db::test::ExecuteStatements(
        bd, {"insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL')",
             "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
             "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('CX', 'CAIXA', 12)",
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (1, 'FORNECEDOR', 0)",
             "insert into PRECOS (CODIGO, DESCRICAO, MOSTRAR_NA_CONSULTA) values (1, 'ATACADO', 1)",
             "execute block as declare i integer = 0; begin while (i < " + n +
                 ") do begin insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, "
                 "FORNECEDOR_CUSTO, PCOMPRA, PVISTA, ESTOQUEMIN, CODIGO_BARRAS, LOCACAO) values ('P' || :i, "
                 "'PRODUTO ' || :i, 1, 'UN', 1, 1, 10, 20, 5, 7890000000000 + :i, 'A' || mod(:i, 50)); "
                 "update or insert into ESTOQUE_PRODUTO (PRODUTO, ESTOQUE, FATOR) values ('P' || :i, mod(:i, 30), 1) "
                 "matching (PRODUTO); "
                 "insert into REFERENCIAS (PRODUTO, REFERENCIA) values ('P' || :i, 'R' || :i); "
                 "insert into PRODUTOS_PRECOS (PRODUTO, PRECO, VALOR) values ('P' || :i, 1, 18); "
                 "if (mod(:i, 10) = 0) then insert into PRODUTOS_PROMOCAO (CODIGO, NIVEL, TIPO, PROMG) "
                 "values ('P' || :i, 1, '0', 10); i = i + 1; end end",
             "execute block as declare i integer = 0; begin while (i < " + u +
                 ") do begin insert into PRODUTOS_UNIDADES (PRODUTO, UNIDADE, FATOR_UNIDADE, CODIGO_BARRAS) "
                 "values ('P' || :i, 'CX', 12, 7990000000000 + :i); i = i + 1; end end"});
    return bd;
}

// A search through the window, its whole result read. Kept whole for profilers.
[[gnu::noinline]] bench::TTempo PelaJanela(db::TIBDatabase& bd, benchmark::State& state) {
    auto* f = ui::New<TFormConsultaPrecos>(nullptr, &bd);
    int linhas = 0;
    const bench::TTempo t = bench::Medir([&] {
        f->edPesquisa->SetText(kTexto);
        f->btnPesquisarClick();
        f->qryConsulta.FetchAll();
        linhas = f->qryConsulta.RecordCount();
    });
    state.counters["linhas"] = linhas;
    ui::Free(f);
    return t;
}

// The same query and parameters opened plainly and read to the end.
[[gnu::noinline]] bench::TTempo Direto(db::TIBDatabase& bd) {
    db::TIBTransaction tr;
    tr.SetDefaultDatabase(&bd);
    db::TIBQuery q;
    q.SetDatabase(&bd);
    q.SetTransaction(&tr);
    q.SQL().SetText(SQLConsultaPrecos({1}, false));
    const bench::TTempo t = bench::Medir([&] {
        tr.StartTransaction();
        ParametrosConsultaPrecos(q, kTexto, true, true, false);
        q.Open();
        q.FetchAll();
    });
    q.Close();
    tr.Commit();
    return t;
}

void BM_ConsultaPrecosLadoALado(benchmark::State& state) {
    db::TIBDatabase& bd = Base();
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    for (auto _ : state)
        bench::LadoALado(
            state, 5, "janela", [&](int) { return PelaJanela(bd, state); }, "direto", [&](int) { return Direto(bd); });
}
BENCHMARK(BM_ConsultaPrecosLadoALado)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
