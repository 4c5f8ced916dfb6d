// Opening a person's account statement with 10,000 movements through the
// people register (the statement procedure's rows and the running balance
// written into each) against the plain select of the same procedure
// fetching every row.
#include <benchmark/benchmark.h>

#include "bench/base_bench.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "registers/ContatosDados.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

const int kMovimentos = bench::Tamanho(10000);
constexpr int kPessoa = 900001;

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_extrato.fdb");
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    // A quarter typed entries, the rest sales of which every other one is paid
    // at the counter, spread over the days of ten years.
    q.SQL().SetText(
        "execute block (N integer = :N, P integer = :P) as declare I integer = 1; declare C integer; begin"
        " select first 1 CODIGO from CIDADES where IBGE = 3550308 into :C;"
        " insert into ENDERECOS (ID, TIPO, LOGRADOURO, NUMERO, BAIRRO, CEP, CIDADE)"
        "  values (:P, 0, 'Rua do Extrato', '1', 'Centro', '01.001-000', :C);"
        " insert into PESSOAS (CODIGO, TIPO_PESSOA, NOME_RAZAOSOCIAL, ENDERECO, SITUACAO)"
        "  values (:P, 'F', 'PESSOA DO EXTRATO', :P, 0);"
        " insert into PESSOA_ENDERECO (PESSOA_CODIGO, ENDERECO_ID, ORDEM) values (:P, :P, 1);"
        " while (I <= N) do begin"
        "  if (mod(:I, 4) = 0) then"
        "   insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, HISTORICO, DC, VALOR)"
        "    values (gen_id(GEN_FICHA_PESSOA_NUMLANCTO, 1), dateadd(mod(:I, 3650) day to date '2015-01-01'), :P,"
        "     'LANCAMENTO ' || :I, iif(mod(:I, 8) = 0, 'C', 'D'), mod(:I, 500) + 0.25);"
        "  else begin"
        "   insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL)"
        "    values (1, :I, 'V', dateadd(mod(:I, 3650) day to date '2015-01-01'), :P, 1, mod(:I, 300) + 10);"
        "   if (mod(:I, 2) = 0) then insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO)"
        "    values (:I, 1, 'VV', mod(:I, 300) + 10);"
        "  end"
        "  I = I + 1; end end");
    // Of movements 1 to 8, 4 and 8 become typed entries, a D and a C, and the other six become
    // sales, of which 2 and 6 get a payment at the counter. Dates repeat after 3650 movements, so
    // with 10,000 of them a day can hold up to three.
    q.ParamByName("N")->SetAsInteger(kMovimentos);
    q.ParamByName("P")->SetAsInteger(kPessoa);
    q.ExecQuery();
    tr.Commit();
    // The global user is set here, before Contatos constructs the register, because the
    // constructor's database argument comes from this function.
    Usuario.Codigo = 1;
    Usuario.Master = 1;
    return bd;
}

// Built once and kept for the whole process. Localizar makes the seeded person the current record,
// which AbrirHistorico depends on, as it is given no person code.
TDMContatos& Contatos() {
    static TDMContatos* dm = [] {
        auto* d = ui::New<TDMContatos>(nullptr, &Base());
        d->Localizar("CODIGO", std::to_string(kPessoa), 0, false);
        return d;
    }();
    return *dm;
}

void BM_AbrirExtrato(benchmark::State& state) {
    TDMContatos& dm = Contatos();
    for (auto _ : state) {
        // The close makes each iteration open the statement afresh; otherwise the set would still
        // be open from the iteration before.
        dm.TabelaDetalhe.Close();
        dm.AbrirHistorico(false);
        // Going to the last row brings in the rows before it, and SALDO there is the balance after
        // the whole statement.
        dm.TabelaDetalhe.Last();
        benchmark::DoNotOptimize(dm.TabelaDetalhe.FieldByName("SALDO")->AsCurrency());
    }
    state.counters["linhas"] = dm.TabelaDetalhe.RecordCount();
}
BENCHMARK(BM_AbrirExtrato)->Unit(benchmark::kMillisecond);

// The procedure's rows fetched by a plain prepared select, in the same order.
void BM_SelectProcedimento(benchmark::State& state) {
    TIBDatabase& bd = Base();
    TIBTransaction tr(&bd);
    TIBSQL q(&bd, &tr);
    // Columns 4, 3 and 8 are DATA, NUMLANCTO and DC, so within a day rows follow their number, and
    // D comes before C. The constant SALDO keeps that column in the row without working out a
    // balance.
    q.SQL().SetText(
        "select PESSOA, NOME_RAZAOSOCIAL, NUMLANCTO, DATA, NUMDOC, DESPESA, HISTORICO, DC, VALOR, VALOR_DC, "
        "cast(0 as NUMERIC(15,2)) SALDO, TIPO_PR, NUMDOC_PR from SP_HISTORICO_PESSOA (:I, :F, :CODIGO) HP "
        "order by 4, 3, 8 desc");
    int linhas = 0;
    for (auto _ : state) {
        tr.StartTransaction();
        // Years 100 to 9999 take in all the seeded dates, so no movement is filtered out.
        q.ParamByName("I")->SetAsDateTime(rtl::EncodeDate(100, 1, 1));
        q.ParamByName("F")->SetAsDateTime(rtl::EncodeDate(9999, 12, 31));
        q.ParamByName("CODIGO")->SetAsInteger(kPessoa);
        q.ExecQuery();
        // Reset in each iteration, so the counter reports the rows of one pass and not a running
        // sum.
        linhas = 0;
        double soma = 0;
        for (; !q.Eof(); q.Next()) {
            soma += q.FieldByName("VALOR_DC")->AsFloat();
            ++linhas;
        }
        benchmark::DoNotOptimize(soma);
        q.Close();
        tr.Commit();
    }
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_SelectProcedimento)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
