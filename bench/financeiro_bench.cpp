// 100,000 receivable titles opened and scrolled to the end (each row's
// receipts read and its amount due worked out), and 10,000 receipts posted
// one by one (each pre-filled with what is due, saved and committed), through
// the receivables register against plain queries doing the same work.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "common/EncargosReceber.h"
#include "business/finance/ReceberDados.h"
#include "common/Usuario.h"
#include "platform/db/IBCustomDataSet.h"
#include "bench/base_bench.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

constexpr int kTitulos = 100000;
constexpr int kRecebimentos = 10000;

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_financeiro.fdb");
    test::ExecuteStatements(
        bd, {"insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (1, 'DEVEDOR')",
             "execute block as declare i integer = 0; begin while (i < " + std::to_string(kTitulos) +
                 ") do begin insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, PROMOCIONAL, TAXAMULTA, "
                 "TAXAJUROS, CARENCIA, SITUACAO) values (lpad(:i, 8, '0'), 1, current_date - mod(:i, 90), "
                 "100 + mod(:i, 1000), 0, 2, 3, 5, 0); i = i + 1; end end"});
    return bd;
}

TDMReceber& Modulo() {
    static TDMReceber* dm = [] {
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        auto* d = ui::New<TDMReceber>(nullptr);
        d->SetBancoDados(&Base());
        return d;
    }();
    return *dm;
}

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

void BM_AbrirRolarReceber(benchmark::State& state) {
    TDMReceber& dm = Modulo();
    for (auto _ : state) {
        dm.Localizar("NUMDOC", "", 1);
        Currency total;
        int linhas = 0;
        for (; !dm.TabelaPrincipal.Eof(); dm.TabelaPrincipal.Next()) {
            total += dm.TabelaPrincipal.FieldByName("DEVIDO")->AsCurrency();
            linhas += dm.TabelaDetalhe.Active() ? 1 : 0;
        }
        if (linhas != kTitulos) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
}

void BM_AbrirRolarConsulta(benchmark::State& state) {
    TIBDatabase& bd = Base();
    auto tr = test::RegisterTransaction(bd);
    TIBQuery q(&bd, tr.get());
    q.SQL().SetText(Modulo().GetSQLPrincipal() + "\nwhere (RC.NUMDOC <> '')");
    TIBQuery rec(&bd, tr.get());
    rec.SQL().SetText("select RB.NUMDOC, RB.NUMREC, RB.DATAREC, RB.VALORREC from RECEBIMENTOS RB "
                      "where RB.NUMDOC = :NUMDOC order by RB.NUMDOC, RB.NUMREC");
    const rtl::TDateTime hoje = rtl::Date();
    for (auto _ : state) {
        q.Open();
        Currency total;
        int linhas = 0;
        for (; !q.Eof(); q.Next()) {
            rec.Close();
            rec.ParamByName("NUMDOC")->SetAsString(q.FieldByName("NUMDOC")->AsString());
            rec.Open();
            rec.FetchAll();
            total += CalcularEncargos(Titulo(q), hoje, false, true, q.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat(),
                                      q.FieldByName("TAXA_COBRANCA_ATUAL")->AsCurrency())
                         .Total;
            ++linhas;
        }
        q.Close();
        if (linhas != kTitulos) state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(total);
    }
    state.SetItemsProcessed(state.iterations() * kTitulos);
    tr->Commit();
}

// Each receipt as a user enters it: edit the title, a new receipt (what is
// due on today's date), the method, save (audit row, commit).
void BM_Receber10000Cadastro(benchmark::State& state) {
    TDMReceber& dm = Modulo();
    for (auto _ : state) {
        state.PauseTiming();
        dm.FFiltro.Clear();
        dm.FFiltro.Add("RC.NUMDOC < '00010000'");
        dm.AplicarFiltro();
        state.ResumeTiming();
        int gravados = 0;
        for (; !dm.TabelaPrincipal.Eof(); dm.TabelaPrincipal.Next()) {
            dm.Alterar();
            dm.TabelaDetalhe.Append();
            dm.TabelaDetalhe.FieldByName("FORMA_PAGAMENTO")->SetAsInteger(1);
            dm.TabelaDetalhe.Post();
            gravados += dm.Gravar() ? 1 : 0;
        }
        if (gravados != kRecebimentos) state.SkipWithError("receipt not saved");
        state.PauseTiming();
        test::ExecuteStatements(Base(), {"delete from RECEBIMENTOS"});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecebimentos);
    dm.SetFiltrado(false);
    dm.Desistir(false);
}

void BM_Receber10000Consulta(benchmark::State& state) {
    TIBDatabase& bd = Base();
    auto tr = test::RegisterTransaction(bd);
    TIBQuery lista(&bd, tr.get());
    lista.SQL().SetText(Modulo().GetSQLPrincipal() + "\nwhere RC.NUMDOC < '00010000'");
    TIBQuery reler(&bd, tr.get());
    reler.SQL().SetText(Modulo().GetSQLPrincipal() + "\nwhere RC.NUMDOC = :NUMDOC");
    TIBSQL rec(&bd, tr.get());
    rec.SQL().SetText("select coalesce(max(NUMREC), 0) from RECEBIMENTOS where NUMDOC = :NUMDOC");
    TIBSQL ins(&bd, tr.get());
    ins.SQL().SetText("insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, MULTAREC, JUROREC, DESCONTO, VALORREC, "
                      "FORMA_PAGAMENTO, CONTA, CONFIRMADO, RESPONSAVEL) values (:NUMDOC, :NUMREC, :DATAREC, :MULTA, "
                      ":JUROS, :DESCONTO, :VALORREC, 1, 99999, 1, 1)");
    TIBSQL log(&bd, tr.get());
    log.SQL().SetText("select ID_LOG from SP_GERALOG('RECEBER', 'A', :CHAVE, 1, null, 'BENCH', null, '')");
    const rtl::TDateTime hoje = rtl::Date();
    for (auto _ : state) {
        state.PauseTiming();
        lista.Open();
        state.ResumeTiming();
        int gravados = 0;
        for (; !lista.Eof(); lista.Next()) {
            const std::string numdoc = lista.FieldByName("NUMDOC")->AsString();
            reler.Close();
            reler.ParamByName("NUMDOC")->SetAsString(numdoc);
            reler.Open();
            rec.ParamByName("NUMDOC")->SetAsString(numdoc);
            rec.ExecQuery();
            const int numrec = rec.Fields(0)->AsInteger() + 1;
            rec.Close();
            const TEncargosReceber e = CalcularEncargos(Titulo(reler), hoje, false, true, 0, Currency());
            ins.ParamByName("NUMDOC")->SetAsString(numdoc);
            ins.ParamByName("NUMREC")->SetAsInteger(numrec);
            ins.ParamByName("DATAREC")->SetAsDateTime(hoje);
            ins.ParamByName("MULTA")->SetAsCurrency(e.Multa);
            ins.ParamByName("JUROS")->SetAsCurrency(e.Juros);
            ins.ParamByName("DESCONTO")->SetAsCurrency(e.Desconto);
            ins.ParamByName("VALORREC")->SetAsCurrency(e.Total);
            ins.ExecQuery();
            gravados += ins.RowsAffected();
            log.ParamByName("CHAVE")->SetAsString(numdoc);
            log.ExecQuery();
            log.Close();
            reler.Close();
            reler.Open();   // the title read back with its new totals
            tr->CommitRetaining();
        }
        if (gravados != kRecebimentos) state.SkipWithError("receipt not written");
        state.PauseTiming();
        lista.Close();
        tr->CommitRetaining();
        test::ExecuteStatements(Base(), {"delete from RECEBIMENTOS"});
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kRecebimentos);
    tr->Commit();
}

BENCHMARK(BM_AbrirRolarReceber)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_AbrirRolarConsulta)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Receber10000Cadastro)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Receber10000Consulta)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
