// Open a 100,000-row register and scroll it to the end reading its fields,
// and save 1,000 edits, through TIBDataSet with cached updates against a
// read-only TIBQuery and a prepared TIBSQL update doing the same work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "bench/cadastro_tabela.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "bench/tamanho.h"

using namespace db;

namespace {

constexpr int kRows = bench::kLinhasCAD;
const int kEdits = bench::Tamanho(1000);

const char* const kSelect = "select CODIGO, NOME, SIGLA, VALOR, CADASTRO from CAD order by CODIGO";
const char* const kSelectEdits = "select CODIGO, NOME, SIGLA, VALOR, CADASTRO from CAD where CODIGO <= 1000 order by CODIGO";
// OLD_CODIGO is the key as it was before the edit, so the row is found by its original value. The
// data set run leaves it to the component, while the TIBSQL run sets it by hand.
const char* const kModify =
    "update CAD set NOME = :NOME, SIGLA = :SIGLA, VALOR = :VALOR, CADASTRO = :CADASTRO where CODIGO = :OLD_CODIGO";

// The first call creates the database and fills the table; later calls reuse the open connection,
// so all four benchmarks work on the same rows.
TIBDatabase& benchDb() {
    static TIBDatabase db;
    if (db.Connected()) return db;
    test::CleanupTempFolderAtExit();
    test::CreateTestDatabase(db, "bench_dbcache.fdb");
    bench::CriarTabelaCAD(db, kRows);
    return db;
}

void BM_OpenScrollTIBDataSet(benchmark::State& state) {
    TIBDatabase& db = benchDb();
    auto tr = test::RegisterTransaction(db);
    // Built after the transaction it points to, and so destroyed before it.
    TIBDataSet ds(&db, tr.get());
    ds.SelectSQL().SetText(kSelect);
    ds.ModifySQL().SetText(kModify);
    // Nothing is edited here; the setting makes the run measure a set that is ready for cached
    // edits against the read-only query below.
    ds.SetCachedUpdates(true);
    // The opening is handed over as a function, so the shared scrolling code can repeat it.
    bench::RolarCAD(state, ds, [&] { ds.Open(); });
    tr->Commit();
}

void BM_OpenScrollTIBQuery(benchmark::State& state) {
    TIBDatabase& db = benchDb();
    auto tr = test::RegisterTransaction(db);
    TIBQuery q(&db, tr.get());
    q.SQL().SetText(kSelect);
    bench::RolarCAD(state, q, [&] { q.Open(); });
    tr->Commit();
}

// Each iteration edits the same 1,000 rows and writes them; the transaction
// is rolled back outside the timing so every iteration starts alike.
void BM_Save1000EditsTIBDataSet(benchmark::State& state) {
    TIBDatabase& db = benchDb();
    auto tr = test::RegisterTransaction(db);
    TIBDataSet ds(&db, tr.get());
    ds.SelectSQL().SetText(kSelectEdits);
    ds.ModifySQL().SetText(kModify);
    ds.SetCachedUpdates(true);
    // Goes into the written values, so that every iteration posts a text and an amount that differ
    // from those of the one before.
    int round = 0;
    for (auto _ : state) {
        ds.Open();
        // The fields are taken again after each opening, because the set is closed at the end of
        // the iteration.
        TField* nome = ds.FieldByName("NOME");
        TField* valor = ds.FieldByName("VALOR");
        for (; !ds.Eof(); ds.Next()) {
            ds.Edit();
            nome->SetAsString("Editado " + std::to_string(round));
            valor->SetAsInteger(round);
            // With cached updates on, this keeps the edit in memory; the rows reach the database
            // in ApplyUpdates after the loop.
            ds.Post();
        }
        ds.ApplyUpdates();
        if (ds.RowsAffected() != 1) state.SkipWithError("edit not written");
        // Closing and undoing the edits stay out of the timing. The rollback puts the old values
        // back, so the next iteration reads the same rows.
        state.PauseTiming();
        ds.Close();
        tr->Rollback();
        ++round;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
}

void BM_Save1000EditsTIBSQL(benchmark::State& state) {
    TIBDatabase& db = benchDb();
    auto tr = test::RegisterTransaction(db);
    TIBQuery read(&db, tr.get());
    read.SQL().SetText(kSelectEdits);
    TIBSQL upd(&db, tr.get());
    upd.SQL().SetText(kModify);
    int round = 0;
    for (auto _ : state) {
        read.Open();
        for (; !read.Eof(); read.Next()) {
            upd.ParamByName("NOME")->SetAsString("Editado " + std::to_string(round));
            // The statement sets all four columns, so the two that are not edited are copied from
            // the row just read and keep their values.
            upd.ParamByName("SIGLA")->AssignField(*read.FieldByName("SIGLA"));
            upd.ParamByName("VALOR")->SetAsInteger(round);
            upd.ParamByName("CADASTRO")->AssignField(*read.FieldByName("CADASTRO"));
            upd.ParamByName("OLD_CODIGO")->AssignField(*read.FieldByName("CODIGO"));
            upd.ExecQuery();
        }
        // The update runs once per key, so the count after the loop belongs to the last execution
        // and must be exactly one row.
        if (upd.RowsAffected() != 1) state.SkipWithError("edit not written");
        state.PauseTiming();
        read.Close();
        // The reader is closed first, as it works in the same transaction that is being rolled
        // back.
        tr->Rollback();
        ++round;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEdits);
}

BENCHMARK(BM_OpenScrollTIBDataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenScrollTIBQuery)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save1000EditsTIBDataSet)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save1000EditsTIBSQL)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
