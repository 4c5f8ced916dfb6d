// The counter's movement report of one operator's day: 2,000 sales of the
// operator that day (cash by two methods, a term instalment on one in ten),
// 300 receipts and 200 cash entries, among a month of 60,000 sales by 30
// operators. Per round the report's lines (MontarMovimentoCaixa: the
// setting, the one statement, the cash state, the layout) against the same
// statement prepared once and its rows summed in a plain loop. The rounds
// alternate which way goes first; both must give the same balance.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "business/finance/CaixaOperador.h"
#include "common/Usuario.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

const int kVendasMes = bench::Tamanho(60000);
constexpr int kOperadores = 30;
const int kVendasOperadorDia = bench::Tamanho(2000);
const int kRodadas = bench::Tamanho(9);
const rtl::TDateTime kDia = rtl::EncodeDate(2026, 3, 15);

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_caixa_operador.fdb");
    const std::string outras = std::to_string(kVendasMes - kVendasOperadorDia);
    test::ExecuteStatements(
        bd, {"update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (1, 'DINHEIRO') matching (CODIGO)",
             "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (3, 'CARTAO') matching (CODIGO)",
             "update or insert into FORMA_PAGAMENTO (CODIGO, DESCRICAO) values (5, 'CREDIARIO') matching (CODIGO)",
             // The month's other sales: every operator but 1 on any day, and
             // operator 1 on the other days.
             "execute block as declare i integer = 0; begin while (i < " + outras +
                 ") do begin insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, :i + 1, 'V', "
                 "date '2026-03-01' + mod(:i, 31), 1, iif(mod(:i, 31) = 14, 2 + mod(:i, " +
                 std::to_string(kOperadores - 1) + "), 1 + mod(:i, " + std::to_string(kOperadores) +
                 "))); insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, FORMA_PAGAMENTO, VALOR_RECEBIDO, CONTA) values "
                 "(:i + 1, 1, 'VV', 1, 10, 99999); i = i + 1; end end",
             // Operator 1's day.
             "execute block as declare i integer = 0; begin while (i < " + std::to_string(kVendasOperadorDia) +
                 ") do begin insert into VENDAS (PRAZO, NUMERO, TIPO, DATA, CLIENTE, FUNCIONARIO) values (1, " + outras +
                 " + :i + 1, 'V', date '2026-03-15', 1, 1); insert into VENDA_AVISTA (NUMERO, ITEM, TIPO, "
                 "FORMA_PAGAMENTO, VALOR_RECEBIDO, VALOR_TROCO, CONTA) values (" + outras +
                 " + :i + 1, 1, 'VV', iif(mod(:i, 2) = 0, 1, 3), 20, 1, 99999); if (mod(:i, 10) = 0) then insert "
                 "into PCVENDA (NUMERO, PARCELA, DATAVENCTO, VALOR, FORMA_PAGAMENTO) values (" + outras +
                 " + :i + 1, 1, date '2026-04-15', 50, 5); i = i + 1; end end",
             "execute block as declare i integer = 0; begin while (i < 300) do begin insert into RECEBER (NUMDOC, "
                 "CLIENTE, DATAVENCTO, VALOR) values ('B' || :i, 1, date '2026-03-15', 30); insert into RECEBIMENTOS "
                 "(NUMDOC, NUMREC, DATAREC, VALORREC, FORMA_PAGAMENTO, CONTA, RESPONSAVEL) values ('B' || :i, 1, "
                 "date '2026-03-15', 30, 1, 99999, 1); i = i + 1; end end",
             "execute block as declare i integer = 0; begin while (i < 200) do begin insert into MOVCONTAS "
                 "(NUMLANCTO, DATA, CONTA_CREDITO, CONTA_DEBITO, VALOR, HISTORICO, DESPESA, RESPONSAVEL, TIPOLANCTO) "
                 "values (gen_id(GEN_MOVCONTAS_NUMLANCTO, 1), date '2026-03-15', iif(mod(:i, 2) = 0, 99999, null), "
                 "iif(mod(:i, 2) = 0, null, 99999), 5, 'MOV', iif(mod(:i, 2) = 0, 'SUPRIMENTO', 'SANGRIA'), 1, "
                 "'LD'); i = i + 1; end end",
             // As a database in use has them: the indexes' statistics of the loaded rows.
             "execute block as declare n varchar(63); begin for select trim(RDB$INDEX_NAME) from RDB$INDICES "
                 "where coalesce(RDB$SYSTEM_FLAG, 0) = 0 into :n do execute statement 'set statistics index ' || "
                 ":n; end"});
    return bd;
}

// The report's balance line, read back.
[[gnu::noinline]] std::string PeloRelatorio(TIBDatabase& bd) {
    for (const std::string& l : MontarMovimentoCaixa(true, false, kDia, &bd))
        if (l.rfind("SALDO R$", 0) == 0) return rtl::Trim(l.substr(8));
    return {};
}

[[gnu::noinline]] std::string PelaConsulta(TIBSQL& q) {
    q.ParamByName("DATA")->SetAsDate(kDia);
    q.ParamByName("VENDEDOR")->SetAsInteger(1);
    q.ParamByName("MOSTRAR_ENTRADAS")->SetAsInteger(0);
    Currency saldo;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        const std::string tipo = rtl::Trim(q.Fields(1)->AsString());
        const Currency v = q.Fields(4)->AsCurrency();
        if (tipo == "PM" || tipo == "OD" || tipo == "CV") saldo -= v;
        else if (tipo != "VP") saldo += v;
    }
    q.Close();
    return rtl::FormatCurr(",0.00", saldo);
}

void BM_MovimentoDoOperadorLadoALado(benchmark::State& state) {
    TIBDatabase& bd = Base();
    Usuario.Codigo = 1;
    Usuario.Nome = "OPERADOR";
    auto tr = test::RegisterTransaction(bd);
    TIBSQL q(&bd, tr.get());
    q.SQL().SetText(SQLMovimentoCaixa());
    q.Prepare();
    for (auto _ : state) {
        std::vector<std::string> a(kRodadas), b(kRodadas);
        bench::LadoALado(
            state, kRodadas, "relatorio", [&](int r) { return bench::Medir([&] { a[r] = PeloRelatorio(bd); }); },
            "consulta", [&](int r) { return bench::Medir([&] { b[r] = PelaConsulta(q); }); });
        if (a != b || a[0].empty()) state.SkipWithError("the two ways gave different balances");
        state.SetLabel("saldo " + a[0]);
    }
    tr->Commit();
}

BENCHMARK(BM_MovimentoDoOperadorLadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
