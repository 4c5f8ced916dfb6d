#pragma once
// The register table of the benchmarks: CAD with 100,000 rows of five mixed
// columns, and the scroll to its end reading every field.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/db/DB.h"
#include "platform/db/IBSQL.h"

namespace bench {

constexpr int kLinhasCAD = 100000;

inline void CriarTabelaCAD(db::TIBDatabase& bd, int linhas = kLinhasCAD) {
    db::TIBTransaction tr(&bd);
    db::TIBSQL q(&bd, &tr);
    q.SQL().SetText("create table CAD (CODIGO integer not null primary key, NOME varchar(60), SIGLA varchar(10),"
                    " VALOR numeric(15,2), CADASTRO date)");
    q.ExecQuery();
    tr.Commit();
    q.SQL().SetText(
        "execute block (N integer = :N) as declare I integer = 1; begin"
        " while (I <= N) do begin"
        "  insert into CAD values (:I, 'Cliente numero ' || :I, 'C' || mod(:I, 1000), :I / 7.0,"
        "   dateadd(mod(:I, 3000) day to date '2020-01-01'));"
        "  I = I + 1; end end");
    q.ParamByName("N")->SetAsInteger(linhas);
    q.ExecQuery();
    tr.Commit();
}

// Each iteration: abrir() opens ds on every row of CAD, then the scroll to the
// end reads the five fields of each row; the set is closed after.
template <class Abrir>
void RolarCAD(benchmark::State& state, db::TDataSet& ds, Abrir&& abrir) {
    for (auto _ : state) {
        abrir();
        int64_t soma = 0;
        size_t texto = 0;
        db::TField* f[5];
        for (int i = 0; i < 5; ++i) f[i] = ds.Fields()[i];
        for (; !ds.Eof(); ds.Next()) {
            soma += f[0]->AsInteger() + f[3]->AsCurrency().Raw();
            texto += f[1]->AsString().size() + f[2]->AsString().size();
            benchmark::DoNotOptimize(f[4]->AsDateTime());
        }
        benchmark::DoNotOptimize(soma);
        benchmark::DoNotOptimize(texto);
        if (ds.RecordCount() != kLinhasCAD) state.SkipWithError("wrong row count");
        ds.Close();
    }
    state.SetItemsProcessed(state.iterations() * kLinhasCAD);
}

}  // namespace bench
