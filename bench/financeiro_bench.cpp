// 100,000 receivable titles opened and scrolled to the end (each row's
// receipts read and its amount due worked out), and 10,000 receipts posted
// one by one (each pre-filled with what is due, saved and committed), through
// the receivables register against plain queries doing the same work: the
// same rows and columns read, the same receipt rows written (so the same
// triggers run), the change-log row and the title read back after each
// receipt. The side-by-side cases alternate both ways in rounds and report
// the median ratios of wall and CPU time (the machine may be shared), and
// check that both ways wrote the same rows.
#include <algorithm>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/finance/ReceberDados.h"
#include "common/EncargosReceber.h"
#include "common/Usuario.h"
#include "platform/db/IBCustomDataSet.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Format.h"
#include "schema/Esquema.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

const int kRecebimentos = bench::Tamanho(10000);
// Titles i and i + kPeriodo are alike (amount by i mod 1000, due date by
// i mod 90), so the side-by-side rounds give each way titles of its own
// that are alike to the other way's.
constexpr int kPeriodo = 9000;
// With the sizes as written, round r of the register takes 1000 titles from 20000 + r * 1000 and
// the plain queries take theirs from 29000 + r * 1000: over seven rounds, 20000 to 26999 against
// 29000 to 35999. The blocks stay apart as long as rounds times titles per round does not exceed
// kPeriodo. Titles 0 to 9999 go to the one-way receipt cases.
const int kLadoALado = bench::Tamanho(20000);   // first title of the side-by-side rounds
const int kRodadas = bench::Tamanho(7);
const int kPorRodada = bench::Tamanho(1000);
// (At least the side-by-side rounds' titles.)
const int kTitulos = std::max(bench::Tamanho(100000), kLadoALado + kPeriodo + kRodadas * kPorRodada);

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_financeiro.fdb");
    // Title 20000 and its partner 29000 both get a value of 100 and a due date 20 days back, since
    // 9000 is a multiple of 1000 and of 90. The number is padded to eight digits, as Numero does
    // it.
    test::ExecuteStatements(
        bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (1, 'DEVEDOR')",
             "execute block as declare i integer = 0; begin while (i < " + std::to_string(kTitulos) +
                 ") do begin insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, PROMOCIONAL, TAXAMULTA, "
                 "TAXAJUROS, CARENCIA, SITUACAO) values (lpad(:i, 8, '0'), 1, current_date - mod(:i, 90), "
                 "100 + mod(:i, 1000), 0, 2, 3, 5, 0); i = i + 1; end end"});
    return bd;
}

// One register module serves all the cases, so a case that filters or edits has to put it back
// before it ends. The user is set before the module is constructed.
TDMReceber& Modulo() {
    static TDMReceber* dm = [] {
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        auto* d = ui::New<TDMReceber>(nullptr, &Base());
        return d;
    }();
    return *dm;
}

// Eight digits with leading zeros make text order equal number order, which the range conditions
// on NUMDOC depend on: 00009999 sorts before 00010000, while 9999 would sort after 10000.
std::string Numero(int i) { return rtl::Format("%.8d", {i}); }

// Returns the first column of the first row, or an empty string when no row comes back. It reads
// in a transaction of its own, so it works on what the measured code has committed, and it takes
// the text before the query is closed.
std::string Valor(TIBDatabase& bd, const std::string& sql) {
    auto tr = test::RegisterTransaction(bd);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText(sql);
    q.ExecQuery();
    const std::string v = q.Eof() ? std::string() : q.Fields(0)->AsString();
    q.Close();
    tr->Commit();
    return v;
}

// Copies one title row into the record CalcularEncargos works on. The data set must stand on a row
// that has these columns; both plain ways pass rows of the register's own select. A title without
// receipts has a null ULTREC, which becomes 0.
TTituloReceber Titulo(TDataSet& q) {
    TTituloReceber t;
    t.Carencia = q.FieldByName("CARENCIA")->AsInteger();
    t.Quitado = q.FieldByName("SITUACAO")->AsInteger() == 1;
    t.Valor = q.FieldByName("VALOR")->AsCurrency();
    t.ValorMulta = q.FieldByName("VALOR_MULTA")->AsCurrency();
    t.Juros = q.FieldByName("JUROS")->AsCurrency();
    t.Desconto = q.FieldByName("DESCONTO")->AsCurrency();
    t.Promocional = q.FieldByName("PROMOCIONAL")->AsCurrency();
    t.TaxaCobranca = q.FieldByName("TAXA_COBRANCA")->AsCurrency();
    t.ValorComissao = q.FieldByName("VALOR_COMISSAO")->AsCurrency();
    t.ValorRec = q.FieldByName("VALORREC")->AsCurrency();
    t.ValorRenegociado = q.FieldByName("VALOR_RENEGOCIADO")->AsCurrency();
    t.Vencimento = q.FieldByName("DATAVENCTO")->AsDateTime();
    t.UltimoRecebimento = q.FieldByName("ULTREC")->IsNull() ? 0 : q.FieldByName("ULTREC")->AsDateTime();
    t.TaxaMulta = q.FieldByName("TAXAMULTA")->AsFloat();
    t.TaxaJuros = q.FieldByName("TAXAJUROS")->AsFloat();
    return t;
}

// The ways under measure are kept whole (not inlined) for profilers.

// ---- Scrolling ----

// Every title through the register, its receipts opened as it becomes
// current and its amount due (the calculated field) read.
[[gnu::noinline]] int RolarPeloCadastro(TDMReceber& dm, Currency& total) {
    dm.Localizar("NUMDOC", "", 1);
    int linhas = 0;
    for (; !dm.TabelaPrincipal.Eof(); dm.TabelaPrincipal.Next()) {
        total += dm.TabelaPrincipal.FieldByName("DEVIDO")->AsCurrency();
        // A row counts when its receipts are open, so a result equal to kTitulos shows both that
        // every title came by and that the receipts were opened with it.
        linhas += dm.TabelaDetalhe.Active() ? 1 : 0;
    }
    return linhas;
}

// The same through the register's two selects as plain queries.
struct TRolagem {
    explicit TRolagem(TIBDatabase& bd) : tr(test::RegisterTransaction(bd)), q(&bd, tr.get()), rec(&bd, tr.get()) {
        // The select text is taken from the register itself, so both ways read the same columns
        // and a change there carries over here.
        q.SQL().SetText(Modulo().GetSQLPrincipal() + "\nwhere (RC.NUMDOC <> '')");
        rec.SQL().SetText(Modulo().TabelaDetalhe.SelectSQL().Text());
    }
    ~TRolagem() { tr->Commit(); }
    // Declared before the queries because they are built with tr.get(). Members are destroyed in
    // reverse order, so the queries go before the transaction they use.
    std::unique_ptr<TIBTransaction> tr;
    TIBQuery q, rec;
};

[[gnu::noinline]] int RolarPorConsultas(TRolagem& r, Currency& total) {
    const rtl::TDateTime hoje = rtl::Date();
    TIBQuery& q = r.q;
    q.Open();
    int linhas = 0;
    for (; !q.Eof(); q.Next()) {
        // The receipts query is closed, bound to the current title and opened again for each row.
        // FetchAll then reads the receipts to the end, so their cost is paid even though the sum
        // does not use them.
        r.rec.Close();
        r.rec.ParamByName("NUMDOC")->SetAsString(q.FieldByName("NUMDOC")->AsString());
        r.rec.Open();
        r.rec.FetchAll();
        // Total is the counterpart of the register's DEVIDO field; BM_RolarLadoALado requires the
        // two sums to be equal.
        total += CalcularEncargos(Titulo(q), hoje, false, true, q.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat(),
                                  q.FieldByName("TAXA_COBRANCA_ATUAL")->AsCurrency())
                     .Total;
        ++linhas;
    }
    q.Close();
    return linhas;
}

// ---- Receipts ----

// The register's titles from Primeiro, Quantos of them.
void FiltrarCadastro(TDMReceber& dm, int Primeiro, int Quantos) {
    dm.FFiltro.Clear();
    // The end is exclusive, so consecutive rounds do not share a title: 20000 and 1000 select
    // 00020000 to 00020999.
    dm.FFiltro.Add("RC.NUMDOC >= '" + Numero(Primeiro) + "' and RC.NUMDOC < '" + Numero(Primeiro + Quantos) + "'");
    dm.AplicarFiltro();
}

// Each receipt as a user enters it: edit the title, a new receipt (what is
// due on today's date), the method, save (audit row, commit).
[[gnu::noinline]] int LancarPeloCadastro(TDMReceber& dm) {
    int gravados = 0;
    for (; !dm.TabelaPrincipal.Eof(); dm.TabelaPrincipal.Next()) {
        dm.Alterar();
        // No amounts are set here: they come from the register's own handling of the new row, and
        // Diferencas checks them against those LancarPorConsultas works out.
        dm.TabelaDetalhe.Append();
        dm.TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
        dm.TabelaDetalhe.Post();
        gravados += dm.Gravar() ? 1 : 0;
    }
    return gravados;
}

// The same as plain prepared queries: the title read, its last receipt
// number, the receipt row with every column the register writes, the
// change-log row, the title read back with its new totals, the commit.
struct TLancamentos {
    explicit TLancamentos(TIBDatabase& bd)
        : tr(test::RegisterTransaction(bd)), lista(&bd, tr.get()), reler(&bd, tr.get()), rec(&bd, tr.get()),
          ins(&bd, tr.get()), log(&bd, tr.get()) {
        lista.SQL().SetText(Modulo().GetSQLPrincipal() + "\nwhere RC.NUMDOC >= :PRIMEIRO and RC.NUMDOC < :ALEM");
        reler.SQL().SetText(Modulo().GetSQLPrincipal() + "\nwhere RC.NUMDOC = :NUMDOC");
        rec.SQL().SetText("select coalesce(max(NUMREC), 0) from RECEBIMENTOS where NUMDOC = :NUMDOC");
        // The literals repeat what the register writes by itself, such as CONTA 99999 and
        // CONFIRMADO 1. Diferencas compares these columns, so a new default in the register shows
        // up as a difference until it is repeated here.
        ins.SQL().SetText("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, "
                          "FORMA_PAGAMENTO, CONTA, CARTEIRA, DIAS_CREDITO, TAXA_CUSTODIA, CONFIRMADO, RESPONSAVEL, "
                          "COBRADOR, TAXA_COBRANCA, PERC_COMISSAO, VALOR_COMISSAO, REPASSAR_VALOR_COMISSAO) values "
                          "(:NUMDOC, :NUMREC, :DATAREC, :MULTA, :JUROS, :DESCONTO, :VALORREC, 1, 99999, null, 0, 0, "
                          "1, 1, null, :TAXA_COBRANCA, :PERC_COMISSAO, :VALOR_COMISSAO, 1)");
        log.SQL().SetText("select ID_LOG from SP_GERALOG('RECEBER', 'A', :CHAVE, 1, null, 'BENCH', null, '')");
    }
    ~TLancamentos() { tr->Commit(); }
    void Abrir(int Primeiro, int Quantos) {
        lista.Close();
        lista.ParamByName("PRIMEIRO")->SetAsString(Numero(Primeiro));
        lista.ParamByName("ALEM")->SetAsString(Numero(Primeiro + Quantos));
        lista.Open();
    }
    std::unique_ptr<TIBTransaction> tr;
    TIBQuery lista, reler;
    TIBSQL rec, ins, log;
};

[[gnu::noinline]] int LancarPorConsultas(TLancamentos& c) {
    const rtl::TDateTime hoje = rtl::Date();
    int gravados = 0;
    for (; !c.lista.Eof(); c.lista.Next()) {
        const std::string numdoc = c.lista.FieldByName("NUMDOC")->AsString();
        c.reler.Close();
        c.reler.ParamByName("NUMDOC")->SetAsString(numdoc);
        c.reler.Open();
        c.rec.ParamByName("NUMDOC")->SetAsString(numdoc);
        c.rec.ExecQuery();
        // coalesce turns the missing maximum of a title without receipts into 0, so its first
        // receipt is number 1.
        const int numrec = c.rec.Fields(0)->AsInteger() + 1;
        c.rec.Close();
        const double comissao = c.reler.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat();
        const Currency taxa = c.reler.FieldByName("TAXA_COBRANCA_ATUAL")->AsCurrency();
        // Worked out from the reread title before the insert, so the amounts are those due without
        // this receipt.
        const TEncargosReceber e = CalcularEncargos(Titulo(c.reler), hoje, false, true, comissao, taxa);
        c.ins.ParamByName("NUMDOC")->SetAsString(numdoc);
        c.ins.ParamByName("NUMREC")->SetAsInteger(numrec);
        c.ins.ParamByName("DATAREC")->SetAsDateTime(hoje);
        c.ins.ParamByName("MULTA")->SetAsCurrency(e.Multa);
        c.ins.ParamByName("JUROS")->SetAsCurrency(e.Juros);
        c.ins.ParamByName("DESCONTO")->SetAsCurrency(e.Desconto);
        c.ins.ParamByName("VALORREC")->SetAsCurrency(e.Total);
        c.ins.ParamByName("TAXA_COBRANCA")->SetAsCurrency(taxa);
        c.ins.ParamByName("PERC_COMISSAO")->SetAsFloat(comissao);
        c.ins.ParamByName("VALOR_COMISSAO")->SetAsCurrency(e.Comissao);
        c.ins.ExecQuery();
        gravados += c.ins.RowsAffected();
        c.log.ParamByName("CHAVE")->SetAsString(numdoc);
        c.log.ExecQuery();
        c.log.Close();
        c.reler.Close();
        c.reler.Open();   // the title read back with its new totals
        // Retaining keeps the transaction's context, and with it the cursor of lista, open across
        // the commit. A plain Commit would end the walk after the first title.
        c.tr->CommitRetaining();
    }
    return gravados;
}

void BM_AbrirRolarReceber(benchmark::State& state) {
    TDMReceber& dm = Modulo();
    for (auto _ : state) {
        Currency total;
        if (RolarPeloCadastro(dm, total) != kTitulos) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

void BM_AbrirRolarConsulta(benchmark::State& state) {
    TRolagem r(Base());
    for (auto _ : state) {
        Currency total;
        if (RolarPorConsultas(r, total) != kTitulos) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

void BM_Receber10000Cadastro(benchmark::State& state) {
    TDMReceber& dm = Modulo();
    for (auto _ : state) {
        state.PauseTiming();
        FiltrarCadastro(dm, 0, kRecebimentos);
        state.ResumeTiming();
        if (LancarPeloCadastro(dm) != kRecebimentos) state.SkipWithError("receipt not saved");
        state.PauseTiming();
        // Clears the receipts so that the next pass or case starts numbering them from 1 again.
        // The delete stays outside the measured time.
        test::ExecuteStatements(Base(), {"delete from RECEBIMENTOS"});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecebimentos);
    // The module is shared through Modulo(), so the filter and the edit state are dropped before
    // another case uses it.
    dm.SetFiltrado(false);
    dm.Desistir(false);
}

void BM_Receber10000Consulta(benchmark::State& state) {
    TLancamentos c(Base());
    for (auto _ : state) {
        state.PauseTiming();
        c.Abrir(0, kRecebimentos);
        state.ResumeTiming();
        if (LancarPorConsultas(c) != kRecebimentos) state.SkipWithError("receipt not written");
        state.PauseTiming();
        c.lista.Close();
        c.tr->CommitRetaining();
        test::ExecuteStatements(Base(), {"delete from RECEBIMENTOS"});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecebimentos);
}

void BM_RolarLadoALado(benchmark::State& state) {
    TDMReceber& dm = Modulo();
    TRolagem plano(Base());
    for (auto _ : state) {
        // Both sums run on over the rounds without a reset. Each way scrolls the same titles
        // equally often, so the totals must still end equal.
        Currency a, b;
        bench::LadoALado(
            state, 5, "cadastro", [&](int) { return bench::Medir([&] { RolarPeloCadastro(dm, a); }); },
            "consultas", [&](int) { return bench::Medir([&] { RolarPorConsultas(plano, b); }); });
        if (a != b) state.SkipWithError("the amounts due differ");
    }
}

// The rows both ways wrote for alike titles, compared column by column.
std::string Diferencas(TIBDatabase& bd) {
    // Pairs a register title with its partner on the plain side, 00020000 with 00029000.
    const std::string par = "B.NUMDOC = lpad(cast(A.NUMDOC as integer) + " + std::to_string(kPeriodo) + ", 8, '0')";
    const std::string deCadastro = "A.NUMDOC >= '" + Numero(kLadoALado) + "' and A.NUMDOC < '" +
                                   Numero(kLadoALado + kRodadas * kPorRodada) + "'";
    // The left join keeps a register receipt whose partner is missing, and the test for a null
    // B.NUMDOC counts it as a difference. The open parenthesis is closed where the query is run.
    std::string recebimentos = "select count(*) from RECEBIMENTOS A left join RECEBIMENTOS B on (" + par +
                               " and B.NUMREC = A.NUMREC) where " + deCadastro + " and (B.NUMDOC is null";
    // Two nulls count as equal under is distinct from, and a null against a value as different.
    // With <> a null would make the test unknown, and the difference would go uncounted.
    for (const char* c : {"DATAREC", "MULTAREC", "JUROREC", "DESCONTO", "VALORREC", "FORMA_PAGAMENTO", "CONTA",
                          "CARTEIRA", "DIAS_CREDITO", "TAXA_CUSTODIA", "CONFIRMADO", "RESPONSAVEL", "COBRADOR",
                          "TAXA_COBRANCA", "PERC_COMISSAO", "VALOR_COMISSAO", "REPASSAR_VALOR_COMISSAO"})
        recebimentos += std::string(" or A.") + c + " is distinct from B." + c;
    std::string titulos = "select count(*) from RECEBER A join RECEBER B on (" + par + ") where " + deCadastro +
                          " and (1 = 0";
    for (const char* c : {"VALORREC", "VALOR_MULTA", "JUROS", "DESCONTO", "TAXA_COBRANCA", "VALOR_COMISSAO",
                          "VALORREC_CONFIRMADO", "ULTREC", "SITUACAO", "DATA_SITUACAO", "VALOR_DEVIDO"})
        titulos += std::string(" or A.") + c + " is distinct from B." + c;
    // Compares numbers of rows, not their contents: the register block's count minus the plain
    // block's, 0 when equal and negative when the plain side has more.
    const std::string situacoes =
        "select (select count(*) from SITUACAO_RECEBER A where " + deCadastro + ") - (select count(*) from "
        "SITUACAO_RECEBER B where B.NUMDOC >= '" + Numero(kLadoALado + kPeriodo) + "' and B.NUMDOC < '" +
        Numero(kLadoALado + kPeriodo + kRodadas * kPorRodada) + "') from RDB$DATABASE";
    // Three results in fixed order: differing receipts, differing titles, and the surplus of
    // SITUACAO_RECEBER rows. 3;0;0 would mean that three receipts differ. 0;0;0 becomes an empty
    // string, which the caller takes as agreement.
    const std::string diferencas = Valor(bd, recebimentos + ")") + ";" +
                                   Valor(bd, titulos + ")") + ";" + Valor(bd, situacoes);
    return diferencas == "0;0;0" ? std::string() : diferencas;
}

void BM_ReceberLadoALado(benchmark::State& state) {
    TDMReceber& dm = Modulo();
    TLancamentos plano(Base());
    for (auto _ : state) {
        bench::LadoALado(
            state, kRodadas, "cadastro",
            [&](int r) {
                // Filtering comes before Medir, as Abrir does on the other side, so the rounds
                // time the posting and not the choice of titles.
                FiltrarCadastro(dm, kLadoALado + r * kPorRodada, kPorRodada);
                return bench::Medir([&] {
                    if (LancarPeloCadastro(dm) != kPorRodada) state.SkipWithError("receipt not saved");
                });
            },
            "consultas",
            [&](int r) {
                plano.Abrir(kLadoALado + kPeriodo + r * kPorRodada, kPorRodada);
                return bench::Medir([&] {
                    if (LancarPorConsultas(plano) != kPorRodada) state.SkipWithError("receipt not written");
                });
            });
        plano.lista.Close();
        // Diferencas reads through other transactions, so the list is closed and the work of this
        // one committed before the comparison.
        plano.tr->CommitRetaining();
        const std::string d = Diferencas(Base());
        if (!d.empty()) state.SkipWithError(("the two ways wrote different rows: " + d).c_str());
    }
    dm.SetFiltrado(false);
    dm.Desistir(false);
}

BENCHMARK(BM_AbrirRolarReceber)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AbrirRolarConsulta)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Receber10000Cadastro)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Receber10000Consulta)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_RolarLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);
// This case leaves its receipts in place, so a second iteration would post to the same titles
// again; the repetition lies in the rounds instead. It is registered last, after the cases that
// scroll the titles or delete all receipts.
BENCHMARK(BM_ReceberLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
