// The order receipt of a 300-item term sale, built without a database: the
// text page of a dot-matrix printer (its text and its ESC/P bytes) and the
// receipt-printer lines, against the same item and total lines written with
// snprintf into one buffer (the plain cost of formatting them).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "business/sales/ComprovantePedido.h"
#include "common/CamposComprovante.h"
#include "platform/rtl/DateTime.h"
#include "bench/tamanho.h"

using namespace quarv;

namespace {

const int kItens = bench::Tamanho(300);

TConfigComprovante Config() {
    TConfigComprovante c;
    c.NomeEmpresa = "MATERIAIS SÃO JORGE";
    c.CNPJCPF = "11.222.333/0001-81";
    c.Cidade = "CUIABÁ";
    c.UF = "MT";
    c.RamoComercial = "V";
    c.MensagemVenda = "OBRIGADO PELA PREFERÊNCIA";
    c.Agora = rtl::EncodeDate(2026, 12, 10);
    c.Colunas = TCamposComprovante("*|Código|PRODUTOS.CODIGO|CODIGO||8|0|\r\n"
                                   "*|Descrição|PRODUTOS.DESCRICAO|DESCRICAO||30|0|\r\n"
                                   "*|Quant.|ITVENDA.QUANT|QUANT|#,##0.00|8|0|\r\n"
                                   "*|Unitário|ITVENDA.VALORUNIT|VALORUNIT|#,##0.00|10|0|\r\n"
                                   "*|Total|ITVENDA.VALORTOTAL|VALORTOTAL|#,##0.00|10|1|")
                    .Avaliados();
    return c;
}

TDadosComprovante Dados() {
    TDadosComprovante d;
    d.Encontrado = true;
    d.Numero = 42;
    d.Tipo = "V";
    d.Data = rtl::EncodeDate(2026, 12, 10);
    d.NomeVendedor = "VENDEDORA ANA";
    d.NomeCliente = "CLIENTE CARLOS";
    d.TipoVendaPrazo = "P";
    d.DescricaoPrazo = "30/60";
    d.Parcelas.push_back({"0000042/01", rtl::EncodeDate(2027, 1, 10), rtl::Currency(100), rtl::Currency(100), 1, "DUP"});
    d.Parcelas.push_back({"0000042/02", rtl::EncodeDate(2027, 2, 10), rtl::Currency(100), rtl::Currency(100), 1, "DUP"});
    for (int i = 0; i < kItens; ++i) {
        const std::string codigo = "P" + std::to_string(i + 1);
        const std::string descricao = "PRODUTO DE TESTE NÚMERO " + std::to_string(i + 1);
        d.ItensTexto.push_back({{codigo, descricao, "", "", ""}, {0, 0, 2, 1.5 + i, 2 * (1.5 + i)}});
        d.ItensMini.push_back(
            {2, "UN", codigo, descricao, rtl::Currency::FromDouble(1.5 + i), rtl::Currency::FromDouble(2 * (1.5 + i)), rtl::Currency(0)});
    }
    d.Subtotal = d.TotalGeral = d.TotalProdutos = rtl::Currency(200);
    return d;
}

// The receipt as the system builds it: the page's text, its printer bytes
// and one copy's receipt-printer lines.
size_t Motor(const TDadosComprovante& d, const TConfigComprovante& c) {
    TPaginasTexto p = MontarComprovanteMatricial(d, c);
    size_t n = p.Texto().size() + p.DadosImpressora().size();
    for (const std::string& l : LinhasComprovanteMiniImpressora(d, c, 48, 64)) n += l.size();
    return n;
}

// The same item lines written with snprintf into one buffer, three times
// (text, printer bytes, receipt printer).
size_t Plano(const TDadosComprovante& d, std::string& buffer) {
    buffer.clear();
    char linha[256];
    for (int vez = 0; vez < 3; ++vez) {
        for (const auto& i : d.ItensTexto) {
            const int n = std::snprintf(linha, sizeof linha, "%-8.8s %-30.30s %8.2f %10.2f %10.2f\r\n",
                                        i.Textos[0].c_str(), i.Textos[1].c_str(), i.Numeros[2], i.Numeros[3],
                                        i.Numeros[4]);
            buffer.append(linha, static_cast<size_t>(n));
        }
        const int n = std::snprintf(linha, sizeof linha, "%70.2f\r\n", 200.0);
        buffer.append(linha, static_cast<size_t>(n));
    }
    return buffer.size();
}

void BM_ComprovanteMotor(benchmark::State& state) {
    const TDadosComprovante d = Dados();
    const TConfigComprovante c = Config();
    for (auto _ : state) benchmark::DoNotOptimize(Motor(d, c));
}
BENCHMARK(BM_ComprovanteMotor)->Unit(benchmark::kMillisecond);

void BM_ComprovantePlano(benchmark::State& state) {
    const TDadosComprovante d = Dados();
    std::string buffer;
    for (auto _ : state) benchmark::DoNotOptimize(Plano(d, buffer));
}
BENCHMARK(BM_ComprovantePlano)->Unit(benchmark::kMillisecond);

// Both side by side in rounds (razao: the receipt over the plain lines).
void BM_ComprovanteLadoALado(benchmark::State& state) {
    const TDadosComprovante d = Dados();
    const TConfigComprovante c = Config();
    std::string buffer;
    for (auto _ : state)
        bench::LadoALado(
            state, 31, "comprovante",
            [&](int) { return bench::Medir([&] { benchmark::DoNotOptimize(Motor(d, c)); }); }, "snprintf",
            [&](int) { return bench::Medir([&] { benchmark::DoNotOptimize(Plano(d, buffer)); }); });
}
BENCHMARK(BM_ComprovanteLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
