// Fetch 100,000 rows of ten mixed columns through TIBQuery into fields, and
// insert 10,000 rows through a prepared TIBSQL, each against a plain loop over
// the client library doing the same work.
#include <benchmark/benchmark.h>
#include <firebird/Interface.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "platform/db/IBQuery.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "bench/tamanho.h"

using namespace db;
using namespace Firebird;

namespace {

// The fill, the reserve, the row checks and the reported rate all read this constant, so they stay
// in step when bench::Tamanho returns another size.
const int kFetchRows = bench::Tamanho(100000);
const int kInsertRows = bench::Tamanho(10000);

// The column order is a contract: both readers take the values by position, ID at 0 through ATIVO
// at 9, so moving a column here means changing both of them.
const char* const kSelect =
    "select ID, CODIGO, NOME, DESCRICAO, VALOR, PRECO, QTD, DATA, MOMENTO, ATIVO from BENCH";
const char* const kInsert =
    "insert into BENCH_INS (ID, CODIGO, NOME, DESCRICAO, VALOR, PRECO, QTD, DATA, MOMENTO, ATIVO) "
    "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// Returns the one database that all the benchmarks share. The first call creates it, makes both
// tables and fills BENCH; later calls find it connected and return at once.
TIBDatabase& benchDb() {
    static test::TempFolderCleanup* cleanup = nullptr;
    static TIBDatabase db;
    if (db.Connected()) return db;
    (void)test::TempFolder();
    cleanup = new test::TempFolderCleanup();   // freed at exit below
    // The lambda captures nothing, since cleanup is static, and so converts to the plain function
    // pointer that atexit takes.
    std::atexit([] { delete cleanup; });
    test::CreateTestDatabase(db, "bench.fdb");
    TIBTransaction tr(&db);
    TIBSQL ddl(&db, &tr);
    // The two tables have the same columns. BENCH is filled below and only read afterwards;
    // BENCH_INS receives the inserts, which are rolled back, so it stays empty between iterations.
    for (const char* t : {"BENCH", "BENCH_INS"}) {
        ddl.SQL().SetText(std::string("create table ") + t +
                          " (ID integer not null, CODIGO bigint, NOME varchar(40), DESCRICAO varchar(60),"
                          " VALOR numeric(15,2), PRECO numeric(18,4), QTD double precision, DATA date,"
                          " MOMENTO timestamp, ATIVO boolean)");
        ddl.ExecQuery();
    }
    // Firebird makes new tables available to other statements once the DDL is committed, so this
    // must come before the fill.
    tr.Commit();
    TIBSQL fill(&db, &tr);
    // The rows are generated inside the server by one block, which avoids a round trip for each
    // row. Row 14, for example, gets CODIGO 14000042, QTD 3.5, DATA 2020-01-15, MOMENTO 08:00:14
    // and ATIVO true.
    fill.SQL().Add("execute block (N integer = :N) as declare I integer = 0; begin");
    fill.SQL().Add(" while (I < N) do begin");
    fill.SQL().Add("  insert into BENCH values (:I, :I * 1000003, 'Cliente ' || :I, 'Produto de teste numero ' || :I,");
    fill.SQL().Add("   :I / 7.0, :I / 3.0, :I * 0.25, dateadd(mod(:I, 3000) day to date '2020-01-01'),");
    fill.SQL().Add("   dateadd(:I second to timestamp '2024-01-01 08:00:00'), mod(:I, 2) = 0);");
    fill.SQL().Add("  I = I + 1; end end");
    fill.ParamByName("N")->SetAsInteger(kFetchRows);
    fill.ExecQuery();
    tr.Commit();
    return db;
}

// Sums that use every value read, so that neither reader can have its field accesses optimised
// away.
struct Totals {
    int64_t ints = 0;
    size_t text = 0;
    int64_t money = 0;
    double real = 0;
};

// The layer: open, fetch every row into the set, read each field; the rows.
[[gnu::noinline]] int FetchTIBQuery(TIBQuery& q) {
    Totals t;
    q.Open();
    // Every row is brought in before the first one is read, which matches the plain loop's vector
    // of rows.
    q.FetchAll();
    // The field pointers are taken once per opening and by position, so the row loop does no
    // lookup by name.
    TField* f[10];
    for (int i = 0; i < 10; ++i) f[i] = q.Fields()[i];
    for (q.First(); !q.Eof(); q.Next()) {
        t.ints += f[0]->AsInteger() + f[1]->AsLargeInt() + f[9]->AsBoolean();
        t.text += f[2]->AsString().size() + f[3]->AsString().size();
        // Raw amounts count ten-thousandths, so 12.34 adds 123400; the plain loop scales its
        // amounts to the same unit.
        t.money += f[4]->AsCurrency().Raw() + f[5]->AsCurrency().Raw();
        t.real += f[6]->AsFloat() + f[7]->AsDateTime() + f[8]->AsDateTime();
    }
    benchmark::DoNotOptimize(t);
    // The count is taken while the set is still open.
    const int n = q.RecordCount();
    q.Close();
    return n;
}

// The query object and its text are set up once; each iteration measures opening, fetching,
// reading and closing.
void BM_FetchTIBQuery(benchmark::State& state) {
    TIBDatabase& db = benchDb();
    TIBTransaction tr(&db);
    TIBQuery q(&db, &tr);
    q.SQL().SetText(kSelect);
    for (auto _ : state)
        if (FetchTIBQuery(q) != kFetchRows) state.SkipWithError("wrong row count");
    tr.Commit();
    state.SetItemsProcessed(state.iterations() * kFetchRows);
}

// The plain loop: fetch into the message buffer, keep each row's values in
// a vector (as the set does), then read them.
struct PlainRow {
    // Eight slots of eight bytes, in the order ID, CODIGO, VALOR, PRECO, QTD, DATA, MOMENTO,
    // ATIVO. Slots 4 to 6 hold the bits of a double, so they must be written and read through
    // memcpy and not as integers.
    int64_t num[8];
    bool null[10];
    std::string s[2];
};

// The plain loop's prepared statement and message buffer.
struct PlainFetch {
    // This wrapper throws when a call reports an error, which is why the calls below do not test
    // their status.
    ThrowStatusWrapper st{fb_get_master_interface()->getStatus()};
    ITransaction* tra = nullptr;
    IStatement* stmt = nullptr;
    IMessageMetadata* meta = nullptr;
    unsigned off[10], nul[10];
    std::vector<unsigned char> buf;

    explicit PlainFetch(TIBDatabase& db) {
        IAttachment* att = db.Handle();
        tra = att->startTransaction(&st, 0, nullptr);
        // A length of 0 tells the library that the text ends at its null character, and 3 is the
        // SQL dialect. Prefetching the metadata saves a further request when it is asked for on
        // the next line.
        stmt = att->prepare(&st, tra, 0, kSelect, 3, IStatement::PREPARE_PREFETCH_METADATA);
        meta = stmt->getOutputMetadata(&st);
        for (unsigned i = 0; i < 10; ++i) {
            // The library decides the layout of the message, so the position of each value and of
            // its null flag is asked for rather than computed from the column types.
            off[i] = meta->getOffset(&st, i);
            nul[i] = meta->getNullOffset(&st, i);
        }
        buf.resize(meta->getMessageLength(&st));
    }
    ~PlainFetch() {
        // The metadata and the statement are let go before the transaction ends. The status goes
        // last, because the calls above it still use it.
        meta->release();
        stmt->free(&st);
        tra->commit(&st);
        st.dispose();
    }
    // A copy would hold the same handles and release them a second time, so copying is ruled out.
    PlainFetch(const PlainFetch&) = delete;
    PlainFetch& operator=(const PlainFetch&) = delete;
};

// One fetch of every row by the plain loop; the rows.
[[gnu::noinline]] int FetchPlainApi(PlainFetch& pf) {
    ThrowStatusWrapper& st = pf.st;
    ITransaction* tra = pf.tra;
    IStatement* stmt = pf.stmt;
    IMessageMetadata* meta = pf.meta;
    const unsigned* off = pf.off;
    const unsigned* nul = pf.nul;
    std::vector<unsigned char>& buf = pf.buf;
    {
        std::vector<PlainRow> rows;
        // With room for the expected count, the vector does not reallocate during the fetch.
        rows.reserve(kFetchRows);
        // Passing the statement's own metadata keeps the rows in the layout for which the offsets
        // were taken.
        IResultSet* rs = stmt->openCursor(&st, tra, nullptr, nullptr, meta, 0);
        const unsigned char* m = buf.data();
        // Each fetch overwrites the same buffer, so a row's values must be copied out before the
        // next call. Any result other than RESULT_OK, the end of the data included, ends the loop.
        while (rs->fetchNext(&st, buf.data()) == IStatus::RESULT_OK) {
            PlainRow& r = rows.emplace_back();
            // The null flag is a short that is nonzero for null. It is recorded only; the values
            // below are read whatever it says.
            for (int i = 0; i < 10; ++i) r.null[i] = *reinterpret_cast<const short*>(m + nul[i]) != 0;
            r.num[0] = *reinterpret_cast<const int32_t*>(m + off[0]);
            r.num[1] = *reinterpret_cast<const int64_t*>(m + off[1]);
            for (int k = 0; k < 2; ++k) {
                const unsigned char* p = m + off[2 + k];
                // A varchar arrives as a two-byte length followed by its characters, so the text
                // starts at p + 2 and is not null-terminated.
                r.s[k].assign(reinterpret_cast<const char*>(p + 2), *reinterpret_cast<const unsigned short*>(p));
            }
            // VALOR has two decimals and is brought to four: 12.34 arrives as 1234 and becomes
            // 123400. PRECO already has four and is taken as it is.
            r.num[2] = *reinterpret_cast<const int64_t*>(m + off[4]) * 100;
            r.num[3] = *reinterpret_cast<const int64_t*>(m + off[5]);
            std::memcpy(&r.num[4], m + off[6], 8);
            // Firebird counts days from 17 November 1858 and TDateTime from 30 December 1899,
            // which is 15018 days later: 2024-01-01 arrives as 60310 and becomes 45292.
            double d = *reinterpret_cast<const int32_t*>(m + off[7]) - 15018.0;
            std::memcpy(&r.num[5], &d, 8);
            // The time part counts ten-thousandths of a second, 864000000 to a day, so 08:00
            // arrives as 288000000 and adds one third of a day.
            double ts = *reinterpret_cast<const int32_t*>(m + off[8]) - 15018.0 +
                        *reinterpret_cast<const uint32_t*>(m + off[8] + 4) / 864000000.0;
            std::memcpy(&r.num[6], &ts, 8);
            r.num[7] = *(m + off[9]);
        }
        // The cursor is closed but the statement stays prepared, so the next call can open it
        // again.
        rs->close(&st);
        Totals t;
        for (const PlainRow& r : rows) {
            double q, d, ts;
            std::memcpy(&q, &r.num[4], 8);
            std::memcpy(&d, &r.num[5], 8);
            std::memcpy(&ts, &r.num[6], 8);
            // Texts are read out as copies, as a field hands them.
            std::string a = r.s[0], b = r.s[1];
            t.ints += r.num[0] + r.num[1] + r.num[7];
            t.text += a.size() + b.size();
            t.money += r.num[2] + r.num[3];
            t.real += q + d + ts;
        }
        benchmark::DoNotOptimize(t);
        return static_cast<int>(rows.size());
    }
}

void BM_FetchPlainApi(benchmark::State& state) {
    // Preparing happens here, outside the loop, so the iterations measure the cursor and the rows
    // only.
    PlainFetch pf(benchDb());
    for (auto _ : state)
        if (FetchPlainApi(pf) != kFetchRows) state.SkipWithError("wrong row count");
    state.SetItemsProcessed(state.iterations() * kFetchRows);
}

// Both fetches in rounds, taking turns at going first (razao: layer over
// plain loop, wall and CPU medians).
void BM_FetchLadoALado(benchmark::State& state) {
    TIBDatabase& db = benchDb();
    PlainFetch pf(db);
    TIBTransaction tr(&db);
    TIBQuery q(&db, &tr);
    q.SQL().SetText(kSelect);
    // Gathers the row checks of all rounds: once a fetch returns a wrong count it stays false, and
    // the error is raised after the rounds are over.
    bool certo = true;
    for (auto _ : state)
        bench::LadoALado(
            state, 15, "camada", [&](int) { return bench::Medir([&] { certo &= FetchTIBQuery(q) == kFetchRows; }); },
            "plano", [&](int) { return bench::Medir([&] { certo &= FetchPlainApi(pf) == kFetchRows; }); });
    tr.Commit();
    if (!certo) state.SkipWithError("wrong row count");
}

// The layer: one prepared insert, parameters set by name each row.
void BM_InsertTIBSQL(benchmark::State& state) {
    TIBDatabase& db = benchDb();
    TIBTransaction tr(&db);
    TIBSQL ins(&db, &tr);
    ins.SQL().SetText(
        "insert into BENCH_INS (ID, CODIGO, NOME, DESCRICAO, VALOR, PRECO, QTD, DATA, MOMENTO, ATIVO) "
        "values (:ID, :CODIGO, :NOME, :DESCRICAO, :VALOR, :PRECO, :QTD, :DATA, :MOMENTO, :ATIVO)");
    // Looked up once by position, in the order in which the names appear in the text, so the row
    // loop sets values without searching for a name.
    TParam* p[10];
    for (int i = 0; i < 10; ++i) p[i] = ins.Params()[i];
    for (auto _ : state) {
        // Starting and rolling back the transaction are both inside the timing, as in the plain
        // loop, and the rollback leaves the table empty for the next iteration.
        tr.StartTransaction();
        std::string nome, desc;
        for (int i = 0; i < kInsertRows; ++i) {
            nome = "Cliente " + std::to_string(i);
            desc = "Produto de teste numero " + std::to_string(i);
            p[0]->SetAsInteger(i);
            // Widened before the multiplication, because from i = 2148 the product no longer fits
            // in 32 bits.
            p[1]->SetAsLargeInt(int64_t(i) * 1000003);
            p[2]->SetAsString(nome);
            p[3]->SetAsString(desc);
            // The raw unit is a ten-thousandth, so i * 100 stands for i cents: i = 1234 gives
            // 12.34, the same amount the plain loop writes as the integer 1234.
            p[4]->SetAsCurrency(rtl::Currency::FromRaw(int64_t(i) * 100));
            p[5]->SetAsCurrency(rtl::Currency::FromRaw(int64_t(i) * 3));
            p[6]->SetAsFloat(i * 0.25);
            p[7]->SetAsDate(45000 + i % 3000);
            // Day 45000 at noon plus i seconds; the plain loop writes the same moment as a day
            // number and 432000000 ten-thousandths plus 10000 for each second.
            p[8]->SetAsDateTime(45000.5 + i / 86400.0);
            p[9]->SetAsBoolean(i % 2 == 0);
            ins.ExecQuery();
        }
        tr.Rollback();
    }
    state.SetItemsProcessed(state.iterations() * kInsertRows);
}

// The plain loop: one prepared insert, the message filled by offset each row.
void BM_InsertPlainApi(benchmark::State& state) {
    TIBDatabase& db = benchDb();
    IMaster* master = fb_get_master_interface();
    ThrowStatusWrapper st(master->getStatus());
    IAttachment* att = db.Handle();
    ITransaction* tra = att->startTransaction(&st, 0, nullptr);
    IStatement* stmt = att->prepare(&st, tra, 0, kInsert, 3, IStatement::PREPARE_PREFETCH_METADATA);
    // The transaction was needed only to prepare. The statement remains usable after it ends, and
    // each iteration executes it in a transaction of its own.
    tra->rollback(&st);
    IMessageMetadata* meta = stmt->getInputMetadata(&st);
    unsigned off[10], nul[10];
    for (unsigned i = 0; i < 10; ++i) {
        off[i] = meta->getOffset(&st, i);
        nul[i] = meta->getNullOffset(&st, i);
    }
    // One buffer serves all the rows; each pass rewrites every value and every null flag in it.
    std::vector<unsigned char> buf(meta->getMessageLength(&st));
    unsigned char* m = buf.data();
    for (auto _ : state) {
        tra = att->startTransaction(&st, 0, nullptr);
        std::string nome, desc;
        for (int i = 0; i < kInsertRows; ++i) {
            nome = "Cliente " + std::to_string(i);
            desc = "Produto de teste numero " + std::to_string(i);
            // Zero marks a value as present, so none of the ten is sent as null.
            for (int k = 0; k < 10; ++k) *reinterpret_cast<short*>(m + nul[k]) = 0;
            *reinterpret_cast<int32_t*>(m + off[0]) = i;
            *reinterpret_cast<int64_t*>(m + off[1]) = int64_t(i) * 1000003;
            for (int k = 0; k < 2; ++k) {
                const std::string& s = k ? desc : nome;
                *reinterpret_cast<unsigned short*>(m + off[2 + k]) = static_cast<unsigned short>(s.size());
                // The characters go after the two-byte length written just above, without a
                // terminator.
                std::memcpy(m + off[2 + k] + 2, s.data(), s.size());
            }
            *reinterpret_cast<int64_t*>(m + off[4]) = int64_t(i);          // numeric(15,2): scale -2
            *reinterpret_cast<int64_t*>(m + off[5]) = int64_t(i) * 3;      // numeric(18,4)
            *reinterpret_cast<double*>(m + off[6]) = i * 0.25;
            *reinterpret_cast<int32_t*>(m + off[7]) = 45000 + i % 3000 + 15018;
            *reinterpret_cast<int32_t*>(m + off[8]) = 45000 + 15018;
            *reinterpret_cast<uint32_t*>(m + off[8] + 4) = 432000000 + i * 10000;
            *(m + off[9]) = i % 2 == 0;
            stmt->execute(&st, tra, meta, m, nullptr, nullptr);
        }
        tra->rollback(&st);
    }
    // Each iteration has already ended its own transaction, so only the metadata, the statement
    // and the status are left to release.
    meta->release();
    stmt->free(&st);
    st.dispose();
    state.SetItemsProcessed(state.iterations() * kInsertRows);
}

}  // namespace

BENCHMARK(BM_FetchPlainApi)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(2.0));
BENCHMARK(BM_FetchTIBQuery)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(2.0));
// A single iteration is enough, since the rounds are run inside LadoALado.
BENCHMARK(BM_FetchLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_InsertPlainApi)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(2.0));
BENCHMARK(BM_InsertTIBSQL)->Unit(benchmark::kMillisecond)->MinTime(bench::TempoMinimo(2.0));

BENCHMARK_MAIN();
