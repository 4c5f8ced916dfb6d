// The TEF exchange files. A reply of 2,000 lines (the standard fields and a
// long receipt, as a manager writes it: Windows-1252, CR LF, ascending keys)
// is read into the reply model, beside the same bytes split into a
// std::map; a request of 1,000 fields is written key by key in an arbitrary
// order and turned into the file's bytes, beside a std::map filled in the
// same order and joined. The goal is the model within three times the plain
// map in both.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/lado_a_lado.h"
#include "payments/tef/TEFComum.h"
#include "platform/rtl/Encoding.h"

using namespace quarv::tef;

namespace {

std::string Chave(int campo, int sequencia) { return ChaveTEF(campo, sequencia); }

// The reply's bytes.
std::string Resposta() {
    std::vector<std::pair<std::string, std::string>> l = {
        {Chave(0, 0), "CRT"},         {Chave(1, 0), "123456"},    {Chave(2, 0), "000123"},
        {Chave(3, 0), "15050"},       {Chave(9, 0), "0"},          {Chave(10, 0), "REDE"},
        {Chave(11, 0), "10"},         {Chave(12, 0), "000987"},    {Chave(13, 0), "AUT123"},
        {Chave(22, 0), "05032026"},   {Chave(23, 0), "140709"},    {Chave(27, 0), "FIN123"},
        {Chave(28, 0), "500"}};
    // Two receipt copies of 500 and 499 lines, the customer's and the
    // establishment's in fields of their own, and the card data.
    for (int i = 1; i <= 999; ++i) l.emplace_back(Chave(29, i), "\"LINHA DO COMPROVANTE Nº " + std::to_string(i) + "\"");
    l.emplace_back(Chave(30, 0), "TRANSAÇÃO APROVADA");
    for (int i = 1; l.size() < 1999; ++i) l.emplace_back(Chave(700 + i / 900, i % 900), "CAMPO DO GERENCIADOR " + std::to_string(i));
    std::sort(l.begin(), l.end());
    l.emplace_back("999-999", "0");
    std::string texto;
    for (const auto& [k, v] : l) texto += k + " = " + v + "\r\n";
    return rtl::FromUtf8(texto, rtl::TEncoding::Windows1252);
}

std::map<std::string, std::string> Dividir(const std::string& bytes) {
    std::map<std::string, std::string> m;
    size_t i = 0;
    while (i < bytes.size()) {
        size_t fim = bytes.find("\r\n", i);
        if (fim == std::string::npos) fim = bytes.size();
        const size_t sep = bytes.find(" = ", i);
        if (sep != std::string::npos && sep < fim) m[bytes.substr(i, sep - i)] = bytes.substr(sep + 3, fim - sep - 3);
        i = fim + 2;
    }
    return m;
}

void BM_RespostaLidaNoModelo(benchmark::State& state) {
    const std::string bytes = Resposta();
    for (auto _ : state) {
        bench::LadoALado(
            state, 31, "modelo",
            [&](int) {
                return bench::Medir([&] {
                    TREZoTEFDRespTXT r;
                    r.Conteudo().SetTexto(rtl::ToUtf8(bytes, rtl::TEncoding::Windows1252));
                    r.ConteudoToProperty();
                    benchmark::DoNotOptimize(r.ImagemComprovante1aVia.data());
                });
            },
            "mapa",
            [&](int) {
                return bench::Medir([&] {
                    std::map<std::string, std::string> m = Dividir(bytes);
                    benchmark::DoNotOptimize(m.size());
                });
            });
    }
}
BENCHMARK(BM_RespostaLidaNoModelo)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_RequisicaoGravadaCampoACampo(benchmark::State& state) {
    std::vector<std::pair<int, int>> campos;
    for (int c = 1; c <= 100; ++c)
        for (int s = 0; s < 10; ++s) campos.emplace_back(c, s);
    std::mt19937 aleatorio(71);
    std::shuffle(campos.begin(), campos.end(), aleatorio);
    for (auto _ : state) {
        bench::LadoALado(
            state, 31, "modelo",
            [&](int) {
                return bench::Medir([&] {
                    TREZoTEFDReq req;
                    for (const auto& [c, s] : campos) req.GravaInformacao(c, s, "VALOR DO CAMPO " + std::to_string(c));
                    const std::string bytes = rtl::FromUtf8(req.Conteudo().Texto(), rtl::TEncoding::Windows1252);
                    benchmark::DoNotOptimize(bytes.data());
                });
            },
            "mapa",
            [&](int) {
                return bench::Medir([&] {
                    std::map<std::string, std::string> m;
                    for (const auto& [c, s] : campos) m[Chave(c, s)] = "VALOR DO CAMPO " + std::to_string(c);
                    std::string bytes;
                    for (const auto& [k, v] : m) bytes += k + " = " + v + "\r\n";
                    benchmark::DoNotOptimize(bytes.data());
                });
            });
    }
}
BENCHMARK(BM_RequisicaoGravadaCampoACampo)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
