// A register of 100,000 rows opened and scrolled to the end reading its
// fields, and 1,000 edits saved one by one (each with its change-log row and
// commit), through the register data module against plain queries doing the
// same work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/cadastro_tabela.h"
#include "bench/lado_a_lado.h"
#include "common/FuncoesSQL.h"
#include "framework/DadosMCadastro.h"
#include "platform/db/IBCustomDataSet.h"
#include "bench/base_bench.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

// RolarCAD compares its row count with kLinhasCAD itself, so the table has to be made with this
// same number.
constexpr int kLinhas = bench::kLinhasCAD;
// Codes run from 1 to kLinhas without gaps, so "CODIGO <= kEdicoes" selects exactly kEdicoes rows
// as long as this does not exceed kLinhas. The saved counts are checked against it.
const int kEdicoes = bench::Tamanho(1000);

// The column order matters: RolarCAD reads the fields by position, taking 0 and 3 as numbers, 1
// and 2 as text and 4 as a date.
const char* const kSelect = "select C.CODIGO, C.NOME, C.SIGLA, C.VALOR, C.CADASTRO from CAD C order by C.CODIGO";
// Shared by the module and the plain statements, so both sides run the same update. It sets all
// four columns, even those an edit leaves alone.
const char* const kModify =
    "update CAD set NOME = :NOME, SIGLA = :SIGLA, VALOR = :VALOR, CADASTRO = :CADASTRO where CODIGO = :OLD_CODIGO";
const char* const kLog = "select ID_LOG from SP_GERALOG(:TABELA, :TIPO, :CHAVE, :USUARIO, :SUPERVISOR, :TERMINAL, "
                         ":DATAHORA, :JUSTIFICATIVA)";

// The first call connects and fills the table; later calls find the connection open and return at
// once. The edits of one benchmark therefore stay visible to those that run after it.
TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_cadastro.fdb");
    bench::CriarTabelaCAD(bd, kLinhas);
    return bd;
}

// The smallest register over CAD: the base class does the work, and this class supplies the
// fields, the statements and the name of the table for the log.
class TDMBench : public TDMCadastro {
public:
    TDMBench(ui::TComponent* AOwner, db::TIBDatabase* BancoDados) : TDMCadastro(AOwner, BancoDados) {
        // Fields are added in the column order of kSelect, which keeps the positions the same for
        // the module and the plain query. The text sizes, 60 and 10, are those of the table's
        // columns.
        TField* f = TabelaPrincipal.AddField("CODIGO", TFieldType::ftInteger);
        f->Tag = 1;
        f->Origin = "C.CODIGO";
        TabelaPrincipal.AddField("NOME", TFieldType::ftString, 60)->Origin = "C.NOME";
        TabelaPrincipal.AddField("SIGLA", TFieldType::ftString, 10)->Origin = "C.SIGLA";
        TabelaPrincipal.AddField("VALOR", TFieldType::ftBCD, 2)->Origin = "C.VALOR";
        TabelaPrincipal.AddField("CADASTRO", TFieldType::ftDate)->Origin = "C.CADASTRO";
        TabelaPrincipal.ModifySQL().SetText(kModify);
        // Reads one row by its key, with the same text as reler on the plain side.
        TabelaPrincipal.RefreshSQL().SetText(
            "select C.CODIGO, C.NOME, C.SIGLA, C.VALOR, C.CADASTRO from CAD C where C.CODIGO = :CODIGO");
    }
    std::string GetSQLPrincipal() override { return kSelect; }
    std::string GetTabelaLog() override { return "CAD"; }
};

// One module serves three benchmarks, so each of them ends with Desistir(false), and those that
// filter also switch the filter off.
TDMBench& Modulo() {
    static TDMBench* dm = [] {
        auto* d = ui::New<TDMBench>(nullptr, &Base());
        // The same user number that the plain side writes to its log rows.
        d->FUsuario = 1;
        return d;
    }();
    return *dm;
}

void BM_AbrirRolarCadastro(benchmark::State& state) {
    TDMBench& dm = Modulo();
    // "every code but 0": the register's own search, every row.
    bench::RolarCAD(state, dm.TabelaPrincipal, [&] { dm.Localizar("CODIGO", "0", 1); });
    dm.Desistir(false);
}

void BM_AbrirRolarConsulta(benchmark::State& state) {
    TIBDatabase& bd = Base();
    auto tr = test::RegisterTransaction(bd);
    TIBQuery q(&bd, tr.get());
    // The condition excludes no row, as codes start at 1; it is there to match the module's search
    // for every code but 0.
    q.SQL().SetText("select C.CODIGO, C.NOME, C.SIGLA, C.VALOR, C.CADASTRO from CAD C where (C.CODIGO <> 0) "
                    "order by C.CODIGO");
    bench::RolarCAD(state, q, [&] { q.Open(); });
    tr->Commit();
}

// The register's first 1,000 rows, opened (not measured).
void AbrirEdicoes(TDMBench& dm) {
    // FFiltro outlives the call, so without the Clear each round would add its condition to the
    // previous ones.
    dm.FFiltro.Clear();
    dm.FFiltro.Add("C.CODIGO <= " + std::to_string(kEdicoes));
    dm.AplicarFiltro();
}

// Each edit as a user makes it: edit the record (read again), change two
// fields, save (its change-log row, its commit); the edits saved.
[[gnu::noinline]] int Gravar1000Cadastro(TDMBench& dm, int rodada) {
    // Looked up once: the field objects belong to the data set and follow its current row.
    TField* nome = dm.TabelaPrincipal.FieldByName("NOME");
    TField* valor = dm.TabelaPrincipal.FieldByName("VALOR");
    int gravados = 0;
    // Starts from the current row and does not rewind, so AbrirEdicoes must run before each call;
    // a second call straight after would find Eof and return 0.
    for (; !dm.TabelaPrincipal.Eof(); dm.TabelaPrincipal.Next()) {
        dm.Alterar();
        // The round number makes the new values differ from the previous round's: round 3 writes
        // "Editado 3" and 3.
        nome->SetAsString("Editado " + std::to_string(rodada));
        valor->SetAsInteger(rodada);
        gravados += dm.Gravar() ? 1 : 0;
    }
    return gravados;
}

void BM_Gravar1000Cadastro(benchmark::State& state) {
    TDMBench& dm = Modulo();
    int rodada = 0;
    for (auto _ : state) {
        state.PauseTiming();
        AbrirEdicoes(dm);
        state.ResumeTiming();
        if (Gravar1000Cadastro(dm, rodada++) != kEdicoes) state.SkipWithError("edit not saved");
    }
    state.SetItemsProcessed(state.iterations() * kEdicoes);
    dm.SetFiltrado(false);
    dm.Desistir(false);
}

// The same work with prepared statements: read the row again, update it,
// write the change-log row, commit retaining.
// The plain side's statements, prepared once.
struct TConsultas {
    // Declared first because the queries are built on it; members are destroyed in reverse order,
    // so the queries go before their transaction.
    std::unique_ptr<TIBTransaction> tr;
    TIBQuery lista;
    TIBSQL reler, upd, log;
    explicit TConsultas(TIBDatabase& bd)
        : tr(test::RegisterTransaction(bd)), lista(&bd, tr.get()), reler(&bd, tr.get()), upd(&bd, tr.get()),
          log(&bd, tr.get()) {
        // Selects and orders the same rows as the module does with the filter from AbrirEdicoes.
        lista.SQL().SetText("select C.CODIGO, C.NOME, C.SIGLA, C.VALOR, C.CADASTRO from CAD C where C.CODIGO <= " +
                            std::to_string(kEdicoes) + " order by C.CODIGO");
        reler.SQL().SetText("select C.CODIGO, C.NOME, C.SIGLA, C.VALOR, C.CADASTRO from CAD C where C.CODIGO = :CODIGO");
        upd.SQL().SetText(kModify);
        log.SQL().SetText(kLog);
    }
};

// The same edits by the prepared statements (the list open); the rows written.
[[gnu::noinline]] int Gravar1000Consulta(TConsultas& c, int rodada) {
    TIBQuery& lista = c.lista;
    TIBSQL &reler = c.reler, &upd = c.upd, &log = c.log;
    auto& tr = c.tr;
    int gravados = 0;
    {
        for (; !lista.Eof(); lista.Next()) {
            reler.ParamByName("CODIGO")->AssignField(*lista.FieldByName("CODIGO"));
            reler.ExecQuery();
            upd.ParamByName("NOME")->SetAsString("Editado " + std::to_string(rodada));
            // SIGLA and CADASTRO are not edited, but kModify sets them, so they are carried over
            // from the row just read again.
            upd.ParamByName("SIGLA")->AssignField(*reler.FieldByName("SIGLA"));
            upd.ParamByName("VALOR")->SetAsInteger(rodada);
            upd.ParamByName("CADASTRO")->AssignField(*reler.FieldByName("CADASTRO"));
            upd.ParamByName("OLD_CODIGO")->AssignField(*reler.FieldByName("CODIGO"));
            // Closed only after its values have been copied to the parameters of upd.
            reler.Close();
            upd.ExecQuery();
            log.ParamByName("TABELA")->SetAsString("CAD");
            log.ParamByName("TIPO")->SetAsString("A");
            log.ParamByName("CHAVE")->SetAsString(lista.FieldByName("CODIGO")->AsString());
            log.ParamByName("USUARIO")->SetAsInteger(1);
            log.ParamByName("SUPERVISOR")->Clear();
            log.ParamByName("TERMINAL")->SetAsString("BENCH");
            log.ParamByName("DATAHORA")->Clear();
            log.ParamByName("JUSTIFICATIVA")->SetAsString("");
            log.ExecQuery();
            // The log statement is a select, so its cursor is closed before the next row runs it
            // again.
            log.Close();
            // A plain commit would close the cursor of lista in the middle of the scroll; the
            // retaining one keeps it open.
            tr->CommitRetaining();
            // CODIGO is the primary key, so each update adds 1 at most and a full round gives
            // kEdicoes.
            gravados += upd.RowsAffected();
        }
    }
    return gravados;
}

void BM_Gravar1000Consulta(benchmark::State& state) {
    TConsultas c(Base());
    int rodada = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Reopened for each iteration, since the timed loop leaves the list at its end.
        c.lista.Open();
        state.ResumeTiming();
        if (Gravar1000Consulta(c, rodada++) != kEdicoes) state.SkipWithError("edit not written");
        state.PauseTiming();
        c.lista.Close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEdicoes);
    c.tr->Commit();
}

// Both ways in rounds, taking turns at going first (razao: module over
// statements, wall and CPU medians); the opening of the rows not measured.
void BM_Gravar1000LadoALado(benchmark::State& state) {
    TDMBench& dm = Modulo();
    TConsultas c(Base());
    bool certo = true;
    // Both sides draw from this one counter, 1000, 1001 and so on, so no call repeats the values
    // of the one before.
    int rodada = 1000;
    for (auto _ : state)
        bench::LadoALado(
            state, 9, "modulo",
            [&](int) {
                // Kept outside Medir, as the opening and closing of lista are on the other side,
                // so that only the edits are timed.
                AbrirEdicoes(dm);
                return bench::Medir([&] { certo &= Gravar1000Cadastro(dm, rodada++) == kEdicoes; });
            },
            "consulta",
            [&](int) {
                c.lista.Open();
                const bench::TTempo t = bench::Medir([&] { certo &= Gravar1000Consulta(c, rodada++) == kEdicoes; });
                c.lista.Close();
                return t;
            });
    if (!certo) state.SkipWithError("edits not written");
    c.tr->Commit();
    dm.SetFiltrado(false);
    dm.Desistir(false);
}

BENCHMARK(BM_AbrirRolarCadastro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AbrirRolarConsulta)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gravar1000Cadastro)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Gravar1000Consulta)->Unit(benchmark::kMillisecond);
// Fixed at one iteration because LadoALado runs its 9 rounds inside it; the library picks the
// count for the four above.
BENCHMARK(BM_Gravar1000LadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
