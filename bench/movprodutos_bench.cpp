// The product movement report over 20,000 products and 200,000 movements
// (sales, purchase entries and adjustments over 2025): the layout's query
// opened and laid out into pages (each row's opening stock, the totals and
// the turnover) against a plain loop over the same procedure fetching every
// row and running the same opening-stock query for each. Both in turn in
// each round; the counters are the medians of the times and of the ratio.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/reports/UnitREMovProdutos.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/report/Pages.h"
#include "platform/rtl/DateTime.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

// Loads a year of stock movements into a database once per process, then times a report's layout
// against a hand-written loop over the same rows. Base does the load with the stock triggers off
// and works out their results in bulk before handing out the shared connection. Layout and Laco
// must ask for the same period, filters and order, or their times no longer compare. Each returns
// the time of its own work and leaves its page or row count in a variable of the benchmark, which
// publishes it as a counter.
const int kProdutos = bench::Tamanho(20000);
const int kMovimentos = bench::Tamanho(200000);   // 40 % sale items, 30 % entry items, 30 % adjustment items
// The period starts three months into the data, so movements from January to March go into the
// opening stock.
const rtl::TDateTime kInicio = rtl::EncodeDate(2025, 4, 1), kFim = rtl::EncodeDate(2025, 9, 30);

// Passes the text on as one statement, so an execute block goes whole, with its inner semicolons.
void executar(TIBDatabase& bd, const std::string& texto) { test::ExecuteStatements(bd, {texto}); }

// Switches the triggers of the three item tables together. The state is stored in the database, so
// Base has to pair the call that turns them off with one that turns them on.
void gatilhos(TIBDatabase& bd, bool ativos) {
    for (const char* t : {"ITVENDA_ESTOQUE_BIU", "ITVENDA_ESTOQUE_AIUD", "ITVENDA_CUSTO_BI", "ITCOMPRA_ESTOQUE_BIU",
                          "ITCOMPRA_ESTOQUE_AIUD", "ITAJUSTE_ESTOQUE_BIU", "ITAJUSTE_ESTOQUE_AIUD"})
        executar(bd, std::string("alter trigger ") + t + (ativos ? " active" : " inactive"));
}

// Ten sections and two suppliers; documents of ten rows, dated over 2025;
// the rows' stock effects filled in one statement per table, as the
// triggers would have written them.
TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_movprodutos.fdb");
    const std::string produtos = std::to_string(kProdutos);
    // Product 12 gets code '000012', section 3 and supplier 900001; product 13 gets section 4 and
    // supplier 900002. The movement rows below build their codes with the same six-digit padding,
    // so both must change together.
    executar(bd,
             "execute block as declare i integer = 0; begin "
             "while (i < 10) do begin insert into SECOES (CODIGO, DESCRICAO) values (:i + 1, 'SECAO ' || :i); "
             "i = i + 1; end "
             "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1); "
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (900001, 'FORNECEDOR UM', 0); "
             "insert into FORNECEDORES (CODIGO) values (900001); "
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (900002, 'FORNECEDOR DOIS', 0); "
             "insert into FORNECEDORES (CODIGO) values (900002); i = 0; "
             "while (i < " + produtos + ") do begin "
             "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, "
             "PVISTA, TAMANHO) values (lpad(:i, 6, '0'), 'PRODUTO ' || :i, mod(:i, 10) + 1, 'UN', 1, "
             "900001 + mod(:i, 2), 10, 20, 'M'); i = i + 1; end end");
    // Has to come before the documents: with the triggers active, every inserted item row would
    // fire them.
    gatilhos(bd, false);
    // Counts documents, not rows: 200,000 movements give 8,000 sales, 6,000 entries and 6,000
    // adjustments, and ten rows in each make 80,000, 60,000 and 60,000. The integer division drops
    // any remainder.
    const int vendas = kMovimentos * 4 / 100, entradas = kMovimentos * 3 / 100, ajustes = kMovimentos * 3 / 100;
    // Builds one block that runs the header once per document and the item ten times. Both texts
    // must end in a semicolon and may use :d (document), :j (row in the document) and :r. The last
    // starts at the offset and is not reset between documents, so successive rows move successive
    // products.
    auto documentos = [&](const std::string& cabecalho, const std::string& item, int quantos, int deslocamento) {
        executar(bd, "execute block as declare d integer = 0; declare j integer; declare r integer = " +
                         std::to_string(deslocamento) + "; begin while (d < " + std::to_string(quantos) +
                         ") do begin " + cabecalho + " j = 0; while (j < 10) do begin " + item +
                         " j = j + 1; r = r + 1; end d = d + 1; end end");
    };
    // The remainder wraps the running row over the products: at full size each one gets 4 sale
    // rows, 3 entry rows and 3 adjustment rows. With the offsets 0, 7 and 13, the first sale
    // starts at product 000000, the first entry at 000007 and the first adjustment at 000013.
    const std::string produto = "lpad(mod(:r, " + produtos + "), 6, '0')";
    // Document 0 is dated 1 January, document 364 is dated 31 December, and document 365 starts
    // the year again.
    documentos("insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, :d, 'V', "
               "dateadd(mod(:d, 365) day to date '2025-01-01'), 1, 1);",
               "insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE) values (:d, :j, " +
                   produto + ", 1, 'UN', 1);",
               vendas, 0);
    documentos("insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (:d, 'CP', 900001, "
               "dateadd(mod(:d, 365) day to date '2025-01-01'));",
               "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL, TIPO) "
               "values (:d, :j, " + produto + ", 3, 'UN', 1, 30, 'CP');",
               entradas, 7);
    documentos("insert into AJUSTE (NUMERO, DATA) values (:d, dateadd(mod(:d, 365) day to date '2025-01-01'));",
               "insert into ITAJUSTE (NUMERO, ITEM, PRODUTO, UNIDADE, FATOR_UNIDADE, ESTOQUEATUAL, ESTOQUEREAL) "
               "values (:d, :j, " + produto + ", 'UN', 1, 0, 2);",
               ajustes, 13);
    // A sale takes stock out, so its effect is negative: -1 for each of these rows. The date is
    // copied from the document's header.
    executar(bd, "update ITVENDA I set ESTOQUE_BASE = -I.QUANT * I.FATOR_UNIDADE, DATA_ESTOQUE = "
                 "(select V.DATA from VENDAS V where V.NUMERO = I.NUMERO)");
    executar(bd, "update ITCOMPRA I set ESTOQUE_BASE = I.QUANT * I.FATOR_UNIDADE, DATA_ESTOQUE = "
                 "(select C.DATAENTRADA from COMPRAS C where C.NUMPEDIDO = I.NUMPEDIDO)");
    // An adjustment counts as the difference between real and current stock, here 2 - 0 = +2.
    executar(bd, "update ITAJUSTE I set ESTOQUE_BASE = (I.ESTOQUEREAL - I.ESTOQUEATUAL) * I.FATOR_UNIDADE, "
                 "DATA_ESTOQUE = (select A.DATA from AJUSTE A where A.NUMERO = I.NUMERO)");
    // Runs after the three updates above, whose results it sums. At full size a product ends with
    // -4 + 9 + 6 = 11. A sum over no rows is null and would make the whole total null, hence each
    // coalesce.
    executar(bd, "update ESTOQUE_PRODUTO E set ESTOQUE = coalesce((select sum(ESTOQUE_BASE) from ITVENDA I where "
                 "I.PRODUTO = E.PRODUTO), 0) + coalesce((select sum(ESTOQUE_BASE) from ITCOMPRA I where I.PRODUTO = "
                 "E.PRODUTO), 0) + coalesce((select sum(ESTOQUE_BASE) from ITAJUSTE I where I.PRODUTO = "
                 "E.PRODUTO), 0)");
    // Only now, since the updates above would have fired the triggers too.
    gatilhos(bd, true);
    // Reading each table in full lets Firebird clear the old row versions the updates left, so
    // that the timed queries do not pay for it.
    for (const char* t : {"ITVENDA", "ITCOMPRA", "ITAJUSTE", "ESTOQUE_PRODUTO"})
        executar(bd, std::string("select count(*) from ") + t);
    // Firebird does not refresh an index's selectivity as rows are inserted; without this the
    // optimizer would plan with figures from before the load.
    for (const char* i : {"IX_ITVENDA_ESTOQUE", "IX_ITCOMPRA_ESTOQUE", "IX_ITAJUSTE_ESTOQUE"})
        executar(bd, std::string("set statistics index ") + i);
    return bd;
}

// The layout of the listing over the period, with the groups by section and
// size and the turnover: its query opened and its pages made.
bench::TTempo Layout(TIBDatabase& bd, size_t& paginas) {
    // A new report for each call; making it, setting it up and freeing it stay outside the
    // measured time.
    auto* r = ui::New<TFormREMovProdutos>(nullptr, &bd);
    r->FMostrarGiro = true;
    // These values must match the ones Laco binds.
    r->SetParamValor("DATAINI", db::TFieldType::ftDate, rtl::Variant::FromDate(kInicio));
    r->SetParamValor("DATAFIN", db::TFieldType::ftDate, rtl::Variant::FromDate(kFim));
    r->SetParamString("LISTA_PRODUTOS", "");
    r->SetParamInteger("SECAO", 0);
    r->SetParamInteger("FORNECEDOR", 0);
    r->SetParamString("COLECAOINI", "");
    r->SetParamString("COLECAOFIN", "");
    r->SetParamString("INATIVOS", "N");
    r->SetParamString("SERVICOS", "N");
    // Section and size lead the order so that the rows of each group enabled below come together.
    // PR.SECAO keeps apart two sections of the same description, and the product code settles
    // ties.
    r->SetOrdem("order by SE.DESCRICAO, PR.SECAO, PR.TAMANHO, PR.DESCRICAO, SP_MP.PRODUTO");
    r->HabilitarGrupo("GHSecao");
    r->HabilitarGrupo("GHTamanho");
    // The page count is taken here because the report is freed before returning.
    const bench::TTempo t = bench::Medir([&] { paginas = r->Preparar()->Pages.size(); });
    ui::Free(r);
    return t;
}

// The same procedure and joins fetched row by row, each row's opening stock
// asked of SP_ESTOQUEPRO, the columns summed.
bench::TTempo Laco(TIBDatabase& bd, int& linhas) {
    TIBTransaction tr(&bd);
    // Concurrency gives both statements one unchanging snapshot, and nowait makes a lock conflict
    // fail at once instead of waiting.
    tr.Params().Add("concurrency");
    tr.Params().Add("nowait");
    // Two statements, because the stock query runs while the cursor of the first is still open.
    TIBSQL q(&bd, &tr), estoque(&bd, &tr);
    q.SQL().SetText(
        "select SP_MP.*, PR.ESTOQUEC, PR.SECAO, SE.DESCRICAO as NOMESECAO, PR.TAMANHO, PR.FORNECEDOR, "
        "PE.NOME_RAZAOSOCIAL, PE.APELIDO_FANTASIA, PR.TIPO, PR.COLECAO "
        "from SP_MOVPRODUTOS(:DATAINI, :DATAFIN, :LISTA_PRODUTOS, :SECAO, :FORNECEDOR, :COLECAOINI, :COLECAOFIN, "
        ":INATIVOS, :SERVICOS) SP_MP inner join PRODUTOS PR on (PR.CODIGO = SP_MP.PRODUTO) "
        "inner join SECOES SE on (SE.CODIGO = PR.SECAO) inner join FORNECEDORES FO on (FO.CODIGO = PR.FORNECEDOR) "
        "inner join PESSOAS PE on (PE.CODIGO = FO.CODIGO) "
        "order by SE.DESCRICAO, PR.SECAO, PR.TAMANHO, PR.DESCRICAO, SP_MP.PRODUTO");
    estoque.SQL().SetText("select ESTOQUE from SP_ESTOQUEPRO('P', :DATA, :PRODUTO, null, null, null, 'S', 'S', 'S')");
    // Started before the clock and committed after it, so neither is counted.
    tr.StartTransaction();
    double soma = 0;
    const bench::TTempo t = bench::Medir([&] {
        q.ParamByName("DATAINI")->SetAsDate(kInicio);
        q.ParamByName("DATAFIN")->SetAsDate(kFim);
        q.ParamByName("LISTA_PRODUTOS")->SetAsString("");
        q.ParamByName("SECAO")->SetAsInteger(0);
        q.ParamByName("FORNECEDOR")->SetAsInteger(0);
        q.ParamByName("COLECAOINI")->SetAsString("");
        q.ParamByName("COLECAOFIN")->SetAsString("");
        q.ParamByName("INATIVOS")->SetAsString("N");
        q.ParamByName("SERVICOS")->SetAsString("N");
        q.ExecQuery();
        // The counter belongs to the caller and this function runs once per round; without the
        // reset the rounds would add up.
        linhas = 0;
        while (!q.Eof()) {
            // Opening stock is the stock at the end of the day before the period: 31 March for a
            // start on 1 April.
            estoque.ParamByName("DATA")->SetAsDate(kInicio - 1);
            estoque.ParamByName("PRODUTO")->SetAsString(q.FieldByName("PRODUTO")->AsString());
            estoque.ExecQuery();
            soma += estoque.Fields(0)->AsFloat();
            // Closed on each pass, so that the next product can run the same statement again.
            estoque.Close();
            for (const char* c : {"COMPRAS", "VENDAS", "AJUSTES", "ESTOQUEC"}) soma += q.FieldByName(c)->AsFloat();
            ++linhas;
            q.Next();
        }
        q.Close();
    });
    tr.Commit();
    // Keeps the compiler from dropping the sums as unused.
    benchmark::DoNotOptimize(soma);
    return t;
}

void BM_MovimentacaoProdutos(benchmark::State& state) {
    TIBDatabase& bd = Base();
    // Both sides overwrite these in each round, so the counters show the last round's values.
    size_t paginas = 0;
    int linhas = 0;
    for (auto _ : state)
        bench::LadoALado(state, 3, "layout", [&](int) { return Layout(bd, paginas); }, "laco",
                         [&](int) { return Laco(bd, linhas); });
    state.counters["paginas"] = static_cast<double>(paginas);
    state.counters["linhas"] = linhas;
}
BENCHMARK(BM_MovimentacaoProdutos)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
