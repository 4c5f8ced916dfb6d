// Builds and validates access keys: 1,000,000 per run, reported as keys per
// second.
#include <benchmark/benchmark.h>

#include <string>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/DateTime.h"
#include "bench/tamanho.h"

namespace {

const int kChaves = bench::Tamanho(1000000);

void BM_MontarEValidarChaves(benchmark::State& state) {
    const rtl::TDateTime data = rtl::EncodeDate(2024, 3, 15);
    for (auto _ : state) {
        int validas = 0;
        for (int i = 0; i < kChaves; ++i) {
            // The inputs vary but keep their widths: the series cycles through 1 to 900 and the
            // code stays at eight digits, from 10000000 to 89999999. For i = 900 the series is
            // back at 1 while the number is 901.
            const std::string chave =
                quarv::MontarChaveAcesso(35, data, "11222333000181", 1 + i % 900, i + 1, 1,
                                         10000000 + i % 80000000, 55);
            // Each accepted key adds one, so a single refusal makes the total differ from kChaves.
            validas += quarv::ValidarChaveAcesso(chave);
        }
        if (validas != kChaves) state.SkipWithError("a built key was refused");
        benchmark::DoNotOptimize(validas);
    }
    // This counter kind multiplies by the iterations before dividing by the time: 1,000,000 keys
    // over 3 iterations in 1.5 seconds report 2,000,000 per second.
    state.counters["chaves/s"] =
        benchmark::Counter(double(kChaves), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_MontarEValidarChaves)->Unit(benchmark::kMillisecond);

void BM_ValidarChave(benchmark::State& state) {
    const std::string chave = "35240311222333000181550010000001231876543211";
    // One fixed key of 44 digits, so validation is timed without the cost of building.
    for (auto _ : state) benchmark::DoNotOptimize(quarv::ValidarChaveAcesso(chave));
    state.counters["chaves/s"] = benchmark::Counter(1, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ValidarChave);

}  // namespace

BENCHMARK_MAIN();
