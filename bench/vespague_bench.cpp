// A V&SPague reply of 200 parameters (a few values over two lines, a few
// with accents): read into the command and every value taken by name,
// beside a plain split of the same text into lines and name/value pairs.
// The goal is the command within three times the plain split.
#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bench/lado_a_lado.h"
#include "payments/tef/providers/VeSPague.h"
#include "bench/tamanho.h"

using quarv::tef::TREZoTEFDVeSPagueCmd;

namespace {

const int kParametros = bench::Tamanho(200);
const int kRepeticoes = bench::Tamanho(200);

std::string Nome(int i) { return "transacao_campo_" + std::to_string(i); }

const std::string& Frame() {
    static const std::string f = [] {
        std::string s;
        for (int i = 0; i < kParametros; ++i) {
            std::string v = "valor " + std::to_string(i * 7919);
            if (i % 20 == 0) v += "\r\nsegunda linha";
            if (i % 25 == 0) v += " cartão crédito";
            s += Nome(i) + "=\"" + v + "\"\r\n";
        }
        return s;
    }();
    return f;
}

std::vector<std::string> Nomes() {
    std::vector<std::string> n;
    for (int i = 0; i < kParametros; ++i) n.push_back(Nome(i));
    return n;
}

void PeloComando(const std::vector<std::string>& nomes) {
    TREZoTEFDVeSPagueCmd c;
    c.SetFrameEnvio(Frame());
    size_t total = 0;
    for (const std::string& n : nomes) total += c.GetParamString(n).size();
    benchmark::DoNotOptimize(total);
}

// Lines at CR LF, the name before "=", the value without its quotes.
void DivisaoSimples() {
    const std::string& f = Frame();
    std::vector<std::pair<std::string, std::string>> pares;
    size_t inicio = 0;
    while (inicio < f.size()) {
        size_t fim = f.find("\r\n", inicio);
        if (fim == std::string::npos) fim = f.size();
        const std::string_view linha(f.data() + inicio, fim - inicio);
        const size_t igual = linha.find('=');
        if (igual != std::string_view::npos) {
            std::string_view v = linha.substr(igual + 1);
            if (!v.empty() && v.front() == '"') v.remove_prefix(1);
            if (!v.empty() && v.back() == '"') v.remove_suffix(1);
            pares.emplace_back(std::string(linha.substr(0, igual)), std::string(v));
        }
        inicio = fim + 2;
    }
    benchmark::DoNotOptimize(pares.data());
}

void BM_RespostaVeSPague200(benchmark::State& state) {
    const std::vector<std::string> nomes = Nomes();
    for (auto _ : state) PeloComando(nomes);
}
BENCHMARK(BM_RespostaVeSPague200)->Unit(benchmark::kMicrosecond);

void BM_DivisaoSimples200(benchmark::State& state) {
    for (auto _ : state) DivisaoSimples();
}
BENCHMARK(BM_DivisaoSimples200)->Unit(benchmark::kMicrosecond);

void BM_RespostaVeSPagueLadoALado(benchmark::State& state) {
    const std::vector<std::string> nomes = Nomes();
    for (auto _ : state)
        bench::LadoALado(
            state, 15, "comando",
            [&](int) {
                return bench::Medir([&] {
                    for (int i = 0; i < kRepeticoes; ++i) PeloComando(nomes);
                });
            },
            "divisao",
            [&](int) {
                return bench::Medir([&] {
                    for (int i = 0; i < kRepeticoes; ++i) DivisaoSimples();
                });
            });
}
BENCHMARK(BM_RespostaVeSPagueLadoALado)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
