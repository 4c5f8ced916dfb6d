// The sale module: a 200-item term sale in 3 instalments saved through the
// module (its items with the stock upkeep, instalments, receivables, audit
// rows and the price update) against plain prepared inserts of the same rows
// in one transaction; and the entry of one item through the item rules
// (product, quantity, price, stock test, commission, totals), in ms per item.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "business/sales/VendasDados.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/ui/Forms.h"
#include "schema/Esquema.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;

namespace {

// 200 items in a full run, 200 / 200 = 1 in the smoke run. It is also the number of products
// created.
const int kItens = bench::Tamanho(200);

void executar(TIBDatabase& bd, const std::string& texto) { test::ExecuteStatements(bd, {texto}); }

// Creates and fills the database on the first call and hands out the same open one afterwards, so
// the module and the plain inserts work on the same data and under the same settings.
TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    test::CleanupTempFolderAtExit();
    ::setenv("QUARV_PROGRAM_DIR", test::TempFolder().c_str(), 1);
    ::setenv("QUARV_USER_DIR", test::TempFolder().c_str(), 1);
    ::setenv("QUARV_MACHINE_DIR", test::TempFolder().c_str(), 1);
    const std::string caminho = test::TempFolder() + "/bench_vendas.fdb";
    TOpcoesBaseDados o;
    // Set when the database is created, so it weighs on the module's writes and the plain inserts
    // alike.
    o.GravacaoForcada = false;
    CriarBaseDados(caminho, o);
    bd.DatabaseName = caminho;
    test::SetTestParams(bd);
    bd.Open();
    // The codes given here are used as literals further down: seller 101, customer 201 and term 2,
    // whose three instalments fall due after 1, 2 and 3 months. Changing one means changing it
    // there too.
    test::ExecuteStatements(bd, {
        "update PARAMETROS set TIPOCOMI = 'F', LANCCOMPAG = 'N', RECAUTOGEN = 1, AVISOESTBAIXO = 'N' where EMPRESA = 1",
        "insert into SECOES (CODIGO, DESCRICAO, COMISSAOREL) values (1, 'GERAL', 100)",
        "insert into UNIDADES (UNIDADE, DESCRICAO, FATOR) values ('UN', 'UNIDADE', 1)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (101, 'VENDEDORA', 0)",
        "insert into FUNCIONARIOS (CODIGO, VENDEDOR, MASTER, COMISSAOP, COMISSAOPD) values (101, 'S', 1, 5, 5)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (201, 'CLIENTE', 0)",
        "insert into CLIENTES (CODIGO, SITUACAO, LIMITE) values (201, 'P', 0)",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, SITUACAO) values (900, 'FORNECEDOR', 0)",
        "insert into PRAZOS (CODIGO, DESCRICAO, TIPOVENDA, QTPARC, IGUAIS, COMISSAO_RELATIVA) values "
        "(2, '30/60/90', 'P  ', 3, 'S', 100)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 1, 1, 0)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 2, 2, 0)",
        "insert into ITPRAZO (CODIGO, PARCELA, MESES, DIAS) values (2, 3, 3, 0)",
    });
    // Products run from P0 to P(kItens - 1), each costing 6 and selling at 10. Each one is bought
    // in 1,000,000 units for 6,000,000, a stock that sales of 2 units at a time do not use up.
    executar(bd, "execute block as declare i integer = 0; begin "
                 "insert into COMPRAS (NUMPEDIDO, TIPO, FORNECEDOR, DATAENTRADA) values (1, 'CP', 900, "
                 "dateadd(-30 day to current_date)); "
                 "while (i < " + std::to_string(kItens) + ") do begin "
                 "insert into PRODUTOS (CODIGO, DESCRICAO, SECAO, UNIDADE, FATOR_UNIDADE, FORNECEDOR_CUSTO, PCOMPRA, "
                 "PVISTA) values ('P' || :i, 'PRODUTO ' || :i, 1, 'UN', 1, 900, 6, 10); "
                 "insert into ITCOMPRA (NUMPEDIDO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORTOTAL) "
                 "values (1, :i, 'P' || :i, 1000000, 'UN', 1, 6000000); i = i + 1; end end");
    return bd;
}

// Owns one sale module for the length of a benchmark. The user is set before the module is
// created, so it starts with seller 101 as the current user.
struct TModulo {
    TModulo() {
        Usuario.Codigo = 101;
        Usuario.Master = 1;
        dm = ui::New<TDMVendas>(nullptr, &Base());
    }
    ~TModulo() { ui::Free(dm); }
    // Starts a sale with its customer and term; it must come before the first call of item.
    void novaVenda() {
        dm->Novo();
        dm->Cab("CLIENTE").SetAsInteger(201);
        dm->Cab("PRAZO").SetAsInteger(2);
    }
    // Adds a line of 2 units of product i, 20.00 at the price of 10. i must lie between 0 and
    // kItens - 1, as no other products exist.
    void item(int i) {
        dm->TabelaDetalhe.Append();
        dm->Item("PRODUTO").SetAsString("P" + std::to_string(i));
        dm->Item("QUANT").SetAsFloat(2);
        dm->TabelaDetalhe.Post();
    }
    TDMVendas* dm = nullptr;
};

// Only the save is timed: entering the items runs the item rules, which BM_ItemPelasRegras
// measures, so the clock is stopped meanwhile.
void BM_GravarVenda200Itens_Modulo(benchmark::State& state) {
    TModulo m;
    for (auto _ : state) {
        state.PauseTiming();
        m.novaVenda();
        for (int i = 0; i < kItens; ++i) m.item(i);
        state.ResumeTiming();
        if (!m.dm->Gravar()) state.SkipWithError("the sale was not saved");
    }
}

// The same rows (header, 200 items, 3 instalments, 3 receivables) by
// prepared inserts, committed once.
void BM_GravarVenda200Itens_InsercoesSimples(benchmark::State& state) {
    TIBDatabase& bd = Base();
    // Google Benchmark may call the function more than once, and a local counter would then start
    // over and repeat sale numbers. The first sale gets 1000001.
    static int numero = 1000000;   // across repetitions too
    for (auto _ : state) {
        ++numero;
        // The transaction and the four statements are made anew for each sale, so their setup is
        // part of the time.
        TIBTransaction tr(&bd);
        tr.Params().Add("read_committed");
        tr.Params().Add("rec_version");
        tr.Params().Add("nowait");
        tr.StartTransaction();
        TIBSQL cab(&bd, &tr), it(&bd, &tr), pc(&bd, &tr), rc(&bd, &tr);
        // The subtotal is written for the full run: 200 items of 2 units at 10 make 4000.
        cab.SQL().SetText("insert into VENDAS (NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO, PRAZO, SUBTOTAL, VDESCONTO) "
                          "values (:NUMERO, 'V', current_date, 201, 101, 2, 4000, 0)");
        // The fixed values of a line agree with each other: 2 units at 10 give 20, and a 5%
        // commission on 20 is 1.
        it.SQL().SetText("insert into ITVENDA (NUMERO, ITEM, PRODUTO, QUANT, UNIDADE, FATOR_UNIDADE, VALORUNIT, "
                         "VALORTOTAL, COMISSAO, VALORAUT, VALORORIG, PDESCONTO, VALORNORMAL, VALOR_COMISSAO, "
                         "BASECALC_COMISSAO) values (:NUMERO, :ITEM, :PRODUTO, 2, 'UN', 1, 10, 20, 5, 10, 10, 0, 10, "
                         "1, 20)");
        pc.SQL().SetText("insert into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, PROMOCIONAL, TRAVAR, FORMA_PAGAMENTO, "
                         "PESSOA) values (:NUMERO, :PARCELA, :VENCTO, :VALOR, 0, 'F', 5, 201)");
        rc.SQL().SetText("insert into RECEBER (NUMDOC, CLIENTE, DATAVENCTO, VALOR, NUMFATURA, NUMPARCELA) values "
                         "(:NUMDOC, 201, :VENCTO, :VALOR, :NUMERO, :PARCELA)");
        cab.ParamByName("NUMERO")->SetAsInteger(numero);
        cab.ExecQuery();
        for (int i = 0; i < kItens; ++i) {
            it.ParamByName("NUMERO")->SetAsInteger(numero);
            it.ParamByName("ITEM")->SetAsInteger(i + 1);
            it.ParamByName("PRODUTO")->SetAsString("P" + std::to_string(i));
            it.ExecQuery();
        }
        for (int p = 1; p <= 3; ++p) {
            // 4000 does not divide evenly by three, so the first instalment takes the odd cent:
            // 1333.34 + 1333.33 + 1333.33 = 4000.00.
            const double valor = p == 1 ? 1333.34 : 1333.33;
            pc.ParamByName("NUMERO")->SetAsInteger(numero);
            pc.ParamByName("PARCELA")->SetAsInteger(p);
            const rtl::TDateTime vencto = rtl::IncMonth(rtl::Date(), p);
            pc.ParamByName("VENCTO")->SetAsDateTime(vencto);
            pc.ParamByName("VALOR")->SetAsFloat(valor);
            pc.ExecQuery();
            // The receivable's key joins sale and instalment, such as "1000001/2"; its due date
            // and value are those of the instalment.
            rc.ParamByName("NUMDOC")->SetAsString(std::to_string(numero) + "/" + std::to_string(p));
            rc.ParamByName("PARCELA")->SetAsInteger(p);
            rc.ParamByName("VENCTO")->SetAsDateTime(vencto);
            rc.ParamByName("VALOR")->SetAsFloat(valor);
            rc.ParamByName("NUMERO")->SetAsInteger(numero);
            rc.ExecQuery();
        }
        tr.Commit();
    }
}

// All the items go into one sale that keeps growing, so the time per item is an average over sales
// of different lengths. The remainder brings i back to P0 after the last product: 400 entries over
// 200 products use each one twice.
void BM_ItemPelasRegras(benchmark::State& state) {
    TModulo m;
    m.novaVenda();
    int i = 0;
    for (auto _ : state) {
        m.item(i % kItens);
        ++i;
    }
    state.SetItemsProcessed(i);
    // This sale is never saved; it is abandoned before m frees the module.
    m.dm->Desistir();
}

}  // namespace

// The number of iterations is fixed, so both ways save the same number of sales, five each per
// run.
BENCHMARK(BM_GravarVenda200Itens_Modulo)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GravarVenda200Itens_InsercoesSimples)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_ItemPelasRegras)->Unit(benchmark::kMillisecond)->Iterations(400);
BENCHMARK_MAIN();
