// Labels of 3,000 listed clients (of 3,500), two a row, four fields each,
// onto the text page: the client query built and bound, opened, and every
// label written; against the same query, built and bound the same way,
// opened and read to its end with no label written. The rounds alternate
// which way goes first and report the median ratios; both ways must see the
// same 3,000 clients.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/reports/UnitSEEtiqClientes.h"
#include "framework/PaginaTexto.h"
#include "platform/db/IBQuery.h"
#include "platform/db/TestDatabase.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

const int kRodadas = bench::Tamanho(7);

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_etiquetas_clientes.fdb");
    test::ExecuteStatements(
        bd, {"insert into CIDADES (CODIGO, CIDADE, UF) values (9001, 'ARIQUEMES', 'RO')",
             "execute block as declare i integer = 0; begin while (i < 3500) do begin "
             "insert into ENDERECOS (ID, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE) values "
             "(:i + 90001, 'RUA ' || :i, mod(:i, 900), 'BAIRRO ' || mod(:i, 20), '76870-' || lpad(mod(:i, 1000), 3, '0'), 9001); "
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, ENDERECO, TIPO_PESSOA) values "
             "(:i + 90001, 'CLIENTE NUMERO ' || :i, :i + 90001, 'F'); "
             "insert into CLIENTES (CODIGO, SITUACAO) values (:i + 90001, 'P'); i = i + 1; end end"});
    return bd;
}

TFiltroEtiquetasClientes Filtro() {
    TFiltroEtiquetasClientes f;
    for (int i = 0; i < 3000; ++i) f.Clientes.push_back(90001 + i);
    return f;
}

const TLayoutEtiquetaTexto kLayout = {4, 38, 80, 2, 2, 0, 6,
                                      {{"NOME_RAZAOSOCIAL", 1, 1}, {"ENDERECO", 2, 1}, {"CEP", 3, 1}, {"CIDADE", 3, 12}}};

// The query of the filter opened on its own transaction.
template <class Ler>
int Consulta(TIBDatabase& bd, Ler&& ler) {
    auto tr = test::RegisterTransaction(bd);
    TIBQuery q;
    q.SetDatabase(&bd);
    q.SetTransaction(tr.get());
    const TFiltroEtiquetasClientes f = Filtro();
    q.SQL().SetText(MontarSQLClientes(f));
    AtribuirParametrosClientes(f, q);
    q.Open();
    const int n = ler(q);
    q.Close();
    tr->Commit();
    return n;
}

[[gnu::noinline]] int Etiquetas(TIBDatabase& bd, int& paginas) {
    return Consulta(bd, [&](TIBQuery& q) {
        const TPaginaTexto p = EtiquetasTexto(kLayout, q);
        paginas = p.Paginas();
        return q.RecordCount();
    });
}

[[gnu::noinline]] int SoConsulta(TIBDatabase& bd) {
    return Consulta(bd, [](TIBQuery& q) {
        int n = 0;
        for (q.First(); !q.Eof(); q.Next()) ++n;
        return n;
    });
}

void BM_EtiquetasClientesLadoALado(benchmark::State& state) {
    TIBDatabase& bd = Base();
    int paginas = 0;
    for (auto _ : state) {
        std::vector<int> a(kRodadas), b(kRodadas);
        bench::LadoALado(
            state, kRodadas, "etiquetas",
            [&](int r) { return bench::Medir([&] { a[r] = Etiquetas(bd, paginas); }); }, "consulta",
            [&](int r) { return bench::Medir([&] { b[r] = SoConsulta(bd); }); });
        if (a != b || a[0] != 3000) state.SkipWithError("the two ways saw different clients");
    }
    state.counters["paginas"] = static_cast<double>(paginas);
}
BENCHMARK(BM_EtiquetasClientesLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
