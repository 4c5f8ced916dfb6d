// The income statement of a year: 20,000 sales of two items each (half
// paid in cash, half on term) over 200 products with a cost history, 40
// categories, 100,000 account movements, 10,000 payables with their
// payments and 10,000 receivables with their receipts. Per round the whole
// statement through the builder (the settings read, the query, the lines
// accumulated and handed over as its data set) against the same query
// alone, its rows read and summed. The rounds alternate which way goes
// first and report the median ratios; both ways must give the same result.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/finance/DRESelecaoForm.h"
#include "platform/db/DBClient.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

// The first three end up as loop bounds in the SQL of Base(). The account movements are numbered
// from 1000001, so kMovimentos may go up to 1,000,000 before they pass the 2000000 at which the
// entry generator is set; 100,000 movements end at 1100000.
const int kVendas = bench::Tamanho(20000);
const int kMovimentos = bench::Tamanho(100000);
const int kTitulos = bench::Tamanho(10000);
const int kRodadas = bench::Tamanho(9);

// The static database is opened and filled on the first call; later calls find it connected and
// return it as it stands. Several of the inserts are plain ones, with no matching clause, so the
// filling counts on starting from a base without these rows.
TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_dre.fdb");
    // The counts are spliced in as text because they bound the loops inside the execute blocks.
    // The rows are thus generated in the server, with no round trip for each one.
    const std::string n = std::to_string(kVendas), m = std::to_string(kMovimentos), t = std::to_string(kTitulos);
    // Everything derives from the loop index, so each filling gives the same rows. Sale i = 8 has
    // a discount of mod(8, 7) = 1, is even and so paid in cash, with 99 received under CATEGORIA
    // 0; i = 9 has a discount of 2 and an instalment of 98 under CATEGORIA 5. The factor 5 keeps
    // the sales on categories whose DRE group is RECEITA OPERACIONAL. Issue and movement dates
    // stay inside 2025, since mod(i, 365) adds at most 364 days, while due dates run on to 31
    // January 2026.
    test::ExecuteStatements(
        bd,
        {"update or insert into SECOES (CODIGO, DESCRICAO) values (1, 'GERAL') matching (CODIGO)",
         "update or insert into UNIDADES (UNIDADE, DESCRICAO) values ('UN', 'UNIDADE') matching (UNIDADE)",
         "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (1, 'CLIENTE')",
         "execute block as declare i integer = 0; begin while (i < 40) do begin "
         "insert into DESPESA (DESPESA, GRUPO_DRE, SUBGRUPO_DRE, DESPESA_OPERACIONAL) values ('CATEGORIA ' || :i, "
         "decode(mod(:i, 5), 0, 'RECEITA OPERACIONAL', 1, 'DESPESAS OPERACIONAIS', 2, 'DESPESAS ADMINISTRATIVAS', "
         "null), iif(mod(:i, 5) = 0, 'Vendas', null), mod(:i, 2)); i = i + 1; end end",
         "execute block as declare i integer = 0; begin while (i < 200) do begin "
         "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, TIPO, PCOMPRA, PVISTA, "
         "FORNECEDOR_CUSTO) values ('P' || :i, 'PRODUTO ' || :i, 1, 'UN', 1, iif(mod(:i, 10) = 0, 9, 0), "
         "5 + mod(:i, 30), 20 + mod(:i, 50), 1); "
         "update PRODUTOS set PCOMPRA = PCOMPRA + 1 where CODIGO = 'P' || :i; "
         "i = i + 1; end end",
         // Four cost rows a product over the year.
         "update HISTORICO_CUSTO set DATA_HORA = dateadd(mod(ID, 4) * 90 day to timestamp '2025-01-01 08:00')",
         "execute block as declare i integer = 0; begin while (i < " + n + ") do begin "
         "insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, SUBTOTAL, VDESCONTO) values (1, :i + 1, 'V', "
         "date '2025-01-01' + mod(:i, 365), 1, 1, 100, mod(:i, 7)); "
         "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
         "(:i + 1, 1, 'P' || mod(:i, 200), 1 + mod(:i, 3), 'UN', 1, 30, 60); "
         "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, VALORTOTAL) values "
         "(:i + 1, 2, 'P' || mod(:i * 7, 200), 1, 'UN', 1, 40, 40); "
         "if (mod(:i, 2) = 0) then insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, VALOR_RECEBIDO, RECEITA) values "
         "(:i + 1, 1, 'VV', 100 - mod(:i, 7), 'CATEGORIA ' || (mod(:i, 8) * 5)); "
         "else insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, RECEITA) values (:i + 1, 1, "
         "date '2025-02-01' + mod(:i, 365), 100 - mod(:i, 7), 'CATEGORIA ' || (mod(:i, 8) * 5)); "
         "i = i + 1; end end",
         "execute block as declare i integer = 0; begin while (i < " + m + ") do begin "
         "insert into MOVCONTAS (NUMLANCTO, DATA, CONTA_CREDITO, CONTA_DEBITO, VALOR, DESPESA, TIPOLANCTO, "
         "HISTORICO) values (:i + 1000001, date '2025-01-01' + mod(:i, 365), iif(mod(:i, 3) = 0, 99999, null), "
         "iif(mod(:i, 3) = 0, null, 99999), 1 + mod(:i, 97), 'CATEGORIA ' || mod(:i, 40), "
         "decode(mod(:i, 3), 0, 'LD', 1, 'TA', 'FP'), 'MOV'); i = i + 1; end end",
         "set generator GEN_MOVCONTAS_NUMLANCTO to 2000000",
         "execute block as declare i integer = 0; begin while (i < " + t + ") do begin "
         "insert into PAGAR (ID, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, DESPESA) values (:i + 1, "
         "date '2025-01-01' + mod(:i, 365), date '2025-01-01' + mod(:i, 365), date '2025-02-01' + mod(:i, 365), "
         "10 + mod(:i, 300), 'CATEGORIA ' || mod(:i, 40)); "
         "insert into PAGAMENTOS (ID, NUMPAG, DATAPAGTO, VALORPAGO, DESCONTO, JUROPAGO, FORMA_PAGAMENTO, CONTA) "
         "values (:i + 1, 1, date '2025-01-15' + mod(:i, 350), 10, mod(:i, 3), mod(:i, 2), 1, 99999); "
         "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, SITUACAO, RECEITA) "
         "values (lpad(:i, 8, '0'), 1, date '2025-01-01' + mod(:i, 365), date '2025-01-01' + mod(:i, 365), "
         "date '2025-02-01' + mod(:i, 365), 20 + mod(:i, 500), iif(mod(:i, 50) = 0, 4, 0), "
         "'CATEGORIA ' || mod(:i, 40)); "
         "insert into RECEBIMENTOS (NUMDOC, NUMREC, DATAREC, VALORREC, DESCONTO, JUROREC, MULTAREC, "
         "FORMA_PAGAMENTO, CONTA, CONFIRMADO) values (lpad(:i, 8, '0'), 1, date '2025-01-15' + mod(:i, 350), 10, "
         "mod(:i, 2), mod(:i, 3), mod(:i, 4), 1, 99999, 1); "
         "i = i + 1; end end"});
    return bd;
}

// Both ways take their period and price choice from here, which is what makes their totals
// comparable. The period is the same calendar year the sales, movements and payments are dated in.
TParametrosDRE Ano() {
    TParametrosDRE p;
    p.DataInicial = rtl::EncodeDate(2025, 1, 1);
    p.DataFinal = rtl::EncodeDate(2025, 12, 31);
    p.Preco = pdCustoReposicao;
    p.CalcularCustoServicos = true;
    return p;
}

// The data set belongs to this function and is freed on return, so its release counts in the
// measured time along with its building and the walk over its rows. Not being inlined, each way
// stays a function of its own in a profile.
[[gnu::noinline]] Currency PeloDemonstrativo(TIBDatabase& bd) {
    std::unique_ptr<TClientDataSet> d = MontarDRE(Ano(), &bd);
    Currency total;
    // First() puts the cursor on the first row whatever position the builder left it in; with no
    // rows the loop adds nothing.
    for (d->First(); !d->Eof(); d->Next()) total += d->FieldByName("VALOR")->AsCurrency();
    return total;
}

// The result is the sum of every row's net value (each line ends at its
// net value, the deductions of sales included).
[[gnu::noinline]] Currency PelaConsulta(TIBSQL& q) {
    // The query comes in with its text already set and is reused from round to round, with the
    // parameters set anew each time. CALCULAR_CUSTO_SERVICOS is written out as 1 to agree with the
    // true in Ano(), so a change there has to be repeated here, or the two totals part.
    const TParametrosDRE p = Ano();
    q.ParamByName("DATA_INICIAL")->SetAsDate(p.DataInicial);
    q.ParamByName("DATA_FINAL")->SetAsDate(p.DataFinal);
    q.ParamByName("CALCULAR_CUSTO_SERVICOS")->SetAsInteger(1);
    q.ParamByName("PRECO")->SetAsInteger(p.Preco);
    q.ParamByName("USAR_CUSTO_ATUAL")->SetAsInteger(0);
    Currency total;
    for (q.ExecQuery(); !q.Eof(); q.Next()) total += q.FieldByName("VALOR_LIQUIDO")->AsCurrency();
    // The cursor is closed so that the next round can execute the same statement again.
    q.Close();
    return total;
}

// Base() runs before the loop, so opening and filling the database stay out of the time. The query
// is declared after its transaction and is therefore destroyed before it.
void BM_DREAnualLadoALado(benchmark::State& state) {
    TIBDatabase& bd = Base();
    auto tr = test::RegisterTransaction(bd);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText(SQLMontarDRE());
    for (auto _ : state) {
        // Each way writes its total in the slot of its round, so the pairs line up whichever of
        // the two went first.
        std::vector<Currency> a(kRodadas), b(kRodadas);
        bench::LadoALado(
            state, kRodadas, "demonstrativo", [&](int r) { return bench::Medir([&] { a[r] = PeloDemonstrativo(bd); }); },
            "consulta", [&](int r) { return bench::Medir([&] { b[r] = PelaConsulta(q); }); });
        // The vectors are compared round by round and with no tolerance: one differing total turns
        // the run into an error.
        if (a != b) state.SkipWithError("the two ways gave different results");
    }
    tr->Commit();
}
// One iteration is enough, since it already holds the kRodadas rounds from which the medians come.
BENCHMARK(BM_DREAnualLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
