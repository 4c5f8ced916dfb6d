// "Receber1" over 20,000 open receivable titles of 200 debtors (a fifth of
// them late, with fines, interest and the collector's commission): the
// template laid out into pages, its five lent functions answered by the
// receivable routines, against the template's own query read row by row
// with the same routines called in a plain loop. The rounds alternate which
// way goes first and report the median ratios; both ways must give the same
// grand total.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench/base_bench.h"
#include "bench/lado_a_lado.h"
#include "bench/receber_parametros.h"
#include "common/EncargosReceber.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/report/Report.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "bench/tamanho.h"

using namespace db;
using namespace quarv;
using rtl::Currency;

namespace {

const int kTitulos = bench::Tamanho(20000);
const int kRodadas = bench::Tamanho(5);

TIBDatabase& Base() {
    static TIBDatabase bd;
    if (bd.Connected()) return bd;
    bench::AbrirBaseBench(bd, "bench_receber_relatorio.fdb");
    const std::string n = std::to_string(kTitulos);
    test::ExecuteStatements(
        bd, {"execute block as declare i integer = 0; begin while (i < 200) do begin "
             "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL, TELEFONE) values (:i + 1, 'DEVEDOR ' || :i, '3732221111'); "
             "insert into CLIENTES (CODIGO, LIMITE, REGIAO) values (:i + 1, 0, 'REGIAO ' || mod(:i, 5)); "
             "i = i + 1; end end",
             "execute block as declare i integer = 0; begin while (i < " + n + ") do begin "
             "insert into RECEBER (NUMDOC, CLIENTE, DATAEMISSAO, DATALANCTO, DATAVENCTO, VALOR, VALORREC, SITUACAO, "
             "TAXAMULTA, TAXAJUROS, CARENCIA, PERC_COMISSAO_ATUAL, HISTORICO) values (lpad(:i, 8, '0'), 1 + mod(:i, 200), "
             "date '2026-01-01' + mod(:i, 90), date '2026-01-01' + mod(:i, 90), date '2026-03-01' + mod(:i, 120), "
             "50 + mod(:i, 400), iif(mod(:i, 7) = 0, 10, 0), 0, 2, 3, mod(:i, 3), iif(mod(:i, 5) = 0, 10, 0), "
             "'PARCELA ' || :i); i = i + 1; end end"});
    return bd;
}

std::string Modelo(const std::string& arquivo) { return rtl::ReadFileBytes(std::string(QUARV_SOURCE_DIR) + arquivo); }

// The template's query, as its <sql> holds it.
std::string ConsultaDoModelo(const std::string& xml) {
    const size_t a = xml.find("<sql>") + 5, b = xml.find("</sql>");
    std::string s = xml.substr(a, b - a), r;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s.compare(i, 4, "&lt;") == 0) r += '<', i += 3;
        else if (s.compare(i, 4, "&gt;") == 0) r += '>', i += 3;
        else if (s.compare(i, 5, "&amp;") == 0) r += '&', i += 4;
        else r += s[i];
    }
    return r;
}

const rtl::TDateTime kPosicao = rtl::EncodeDate(2026, 5, 20);
std::string modelo_;

// The grand total as the summary prints it: the last money text of the
// report's last page.
[[gnu::noinline]] std::string PeloRelatorio(TIBDatabase& bd, const std::string& modelo, const std::string& base,
                                            size_t& paginas) {
    report::TReport r;
    bench::CarregarReceber1(r, bd, modelo, base, "EMPRESA", kPosicao);
    const report::TPreparedReport p = r.Prepare();
    paginas = p.Pages.size();
    std::string ultimo;
    for (const auto& item : p.Pages.back().Items)
        if (item.kind == report::TPrimitive::Kind::Text && item.Text.find(',') != std::string::npos) ultimo = item.Text;
    return ultimo;
}

// The same query read row by row, the routines called as the template
// calls them.
[[gnu::noinline]] std::string PelaConsulta(TIBSQL& q) {
    // Only those the query names (the others are the bands').
    for (const auto& [nome, valor] : bench::ParametrosReceber1(kPosicao))
        if (ConsultaDoModelo(modelo_).find(":" + nome) != std::string::npos) q.ParamByName(nome)->SetValue(valor);
    Currency total;
    for (q.ExecQuery(); !q.Eof(); q.Next()) {
        auto m = [&](const char* c) { return q.FieldByName(c)->AsCurrency(); };
        const rtl::TDateTime venc = q.FieldByName("DATAVENCTO")->AsDateTime(),
                             ult = q.FieldByName("ULTREC")->IsNull() ? 0 : q.FieldByName("ULTREC")->AsDateTime();
        const int carencia = q.FieldByName("CARENCIA")->AsInteger();
        const double taxaJuros = q.FieldByName("TAXA_JUROS_LINHA")->AsFloat();
        const Currency devido = CalcularSaldoAtualizado(
            carencia, false, m("VALOR"), m("VALOR_MULTA"), m("JUROS"), m("DESCONTO"), m("PROMOCIONAL"),
            m("TAXA_COBRANCA"), m("VALOR_COMISSAO"), m("VALORREC"), m("VALOR_RENEGOCIADO"), venc, kPosicao);
        const Currency multa = CalcularMulta(carencia, m("VALOR"), devido, venc, kPosicao,
                                             q.FieldByName("TAXA_MULTA_LINHA")->AsFloat(), m("VALOR_MULTA"));
        const Currency juros = CalcularJuros(q.FieldByName("CARENCIA_LINHA")->AsInteger(), devido, kPosicao, venc, ult,
                                             taxaJuros);
        const Currency desconto = CalcularDescontoAntecipacao(true, devido, kPosicao, venc, taxaJuros);
        const Currency comissao = CalcularPercentualSaldo(true, devido, multa, juros, desconto,
                                                          q.FieldByName("PERC_COMISSAO_ATUAL")->AsFloat());
        total += devido + comissao + multa + juros - desconto + m("TAXA_COBRANCA_ATUAL");
    }
    q.Close();
    return rtl::FormatFloat("###,###,##0.00", total.ToDouble());
}

void BM_Receber1LadoALado(benchmark::State& state) {
    TIBDatabase& bd = Base();
    const std::string modelo = Modelo("/business/reports/Relatorios/Receber1.xml"),
                      base = Modelo("/framework/Relatorios/RelatorioBase.xml");
    auto tr = test::RegisterTransaction(bd);
    TIBSQL q(&bd, tr.get());
    modelo_ = modelo;
    q.SQL().SetText(ConsultaDoModelo(modelo));
    size_t paginas = 0;
    for (auto _ : state) {
        std::vector<std::string> a(kRodadas), b(kRodadas);
        bench::LadoALado(
            state, kRodadas, "relatorio",
            [&](int r) { return bench::Medir([&] { a[r] = PeloRelatorio(bd, modelo, base, paginas); }); }, "laco",
            [&](int r) { return bench::Medir([&] { b[r] = PelaConsulta(q); }); });
        if (a != b) state.SkipWithError(("the two ways gave different totals: " + a[0] + " / " + b[0]).c_str());
    }
    state.counters["paginas"] = static_cast<double>(paginas);
    tr->Commit();
}
BENCHMARK(BM_Receber1LadoALado)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
