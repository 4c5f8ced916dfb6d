// The IBPT table component (TTabelaIBPT: a 15,000-line file read from memory,
// then 100,000 exact look-ups) against the plain operation it wraps: the
// lines split at ";" into an unordered_map from code and ex to the rates.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "registers/TabelaIBPT.h"
#include "bench/tamanho.h"

namespace {

// Sizes both the table and the range of codes searched in Codigos, so the two stay matched when it
// changes.
const int kLinhas = bench::Tamanho(15000);
const int kProcuras = bench::Tamanho(100000);

// A table of the published format: 8-digit NCM codes, some with an ex.
const std::string& Texto() {
    static const std::string texto = [] {
        std::string t =
            "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;"
            "vigenciafim;chave;versao;fonte\r\n";
        // Must hold the longest row: snprintf would cut a longer one, and without its line end it
        // would run into the next row.
        char linha[256];
        for (int i = 0; i < kLinhas; ++i) {
            // Row 45 gets code 10001665, no ex and the rates 15.45 and 5.45; row 10 gets code
            // 10000370 with ex 01. The description is quoted and holds a comma but no ";", which
            // the plain split below relies on.
            std::snprintf(linha, sizeof linha,
                          "%08d;%s;0;\"Produto de teste número %d, com descrição\";%d.%02d;%d.%02d;18.00;0.00;"
                          "01/01/2024;30/06/2024;A1B2C3;24.1.A;IBPT/empresometro.com.br\r\n",
                          10000000 + i * 37, i % 10 == 0 ? "01" : "", i, i % 30, i % 100, i % 40, i % 100);
            t += linha;
        }
        return t;
    }();
    return texto;
}

std::vector<std::string> Codigos() {
    std::vector<std::string> c;
    c.reserve(kProcuras);
    char buf[16];
    for (int i = 0; i < kProcuras; ++i) {
        // The multiplier scatters the look-ups over the table instead of walking it in order: i =
        // 1 gives row 7919, i = 2 gives 15838 % 15500 = 338, code 10012506. The 500 extra
        // positions are codes past the last row, so some searches miss. The product must fit an
        // int, which holds up to i = 271,181.
        std::snprintf(buf, sizeof buf, "%08d", 10000000 + ((i * 7919) % (kLinhas + 500)) * 37);
        c.emplace_back(buf);
    }
    return c;
}

void BM_TabelaIBPT(benchmark::State& state) {
    const std::string& texto = Texto();
    const auto codigos = Codigos();
    for (auto _ : state) {
        // A new table each iteration, so loading is timed together with the look-ups.
        quarv::TTabelaIBPT t;
        t.Carregar(texto);
        double soma = 0;
        for (const auto& c : codigos)
            if (const auto* r = t.Procurar(c, "", quarv::tabNCM)) soma += r->FederalNacional;
        benchmark::DoNotOptimize(soma);
    }
}
BENCHMARK(BM_TabelaIBPT)->Unit(benchmark::kMillisecond);

struct TTaxas {
    std::string descricao;
    double federal, importado, estadual, municipal;
};

double Numero(std::string_view s) {
    double v = 0;
    // Text that doesn't start with a number leaves v at 0; anything after the number is ignored.
    std::from_chars(s.data(), s.data() + s.size(), v);
    return v;
}

void BM_HashPlano(benchmark::State& state) {
    const std::string& texto = Texto();
    const auto codigos = Codigos();
    for (auto _ : state) {
        std::unordered_map<std::string, TTaxas> mapa;
        std::vector<std::string_view> campos;
        // Skips the header row.
        size_t inicio = texto.find('\n') + 1;
        while (inicio < texto.size()) {
            size_t fim = texto.find('\n', inicio);
            if (fim == std::string::npos) fim = texto.size();
            // A view into the static text, so splitting copies nothing; strings are made only for
            // the key and the description.
            std::string_view linha(texto.data() + inicio, fim - inicio);
            inicio = fim + 1;
            campos.clear();
            size_t a = 0;
            for (size_t b; (b = linha.find(';', a)) != std::string_view::npos; a = b + 1)
                campos.push_back(linha.substr(a, b - a));
            campos.push_back(linha.substr(a));
            if (campos.size() != 13) continue;
            std::string chave(campos[0]);
            chave += '|';
            chave += campos[1];
            // With a repeated key the first row stays, since emplace doesn't overwrite.
            mapa.emplace(std::move(chave), TTaxas{std::string(campos[3]), Numero(campos[4]), Numero(campos[5]),
                                                  Numero(campos[6]), Numero(campos[7])});
        }
        double soma = 0;
        std::string chave;
        for (const auto& c : codigos) {
            chave = c;
            chave += '|';
            // Rows with an ex are stored under keys such as "10000000|01", so the search for
            // "10000000|" misses them and adds nothing.
            if (auto i = mapa.find(chave); i != mapa.end()) soma += i->second.federal;
        }
        benchmark::DoNotOptimize(soma);
    }
}
BENCHMARK(BM_HashPlano)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
