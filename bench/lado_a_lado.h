#pragma once
// Two ways of doing the same work measured side by side in one process: in
// rounds, taking turns at going first, each round timing both (wall and
// process CPU). The counters are the medians of the rounds' times and of
// their ratios, so a loaded machine disturbs the comparison much less than
// runs apart would.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "bench/tamanho.h"

namespace bench {

// Milliseconds of a clock (CLOCK_MONOTONIC, CLOCK_PROCESS_CPUTIME_ID ...).
inline double Milissegundos(clockid_t Relogio) {
    timespec t{};
    clock_gettime(Relogio, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct TTempo {
    double Parede = 0, CPU = 0;   // milliseconds
};

// The time of the work (wall and process CPU).
inline TTempo Medir(const std::function<void()>& Trabalho) {
    const double parede = Milissegundos(CLOCK_MONOTONIC), cpu = Milissegundos(CLOCK_PROCESS_CPUTIME_ID);
    Trabalho();
    return {Milissegundos(CLOCK_MONOTONIC) - parede, Milissegundos(CLOCK_PROCESS_CPUTIME_ID) - cpu};
}

// Rounds of both ways (each given the round's number and returning the time
// of its measured part), A first in the even rounds, B in the odd ones. The
// counters: NomeA_ms, NomeB_ms, razao (A over B, wall) and razao_cpu.
inline void LadoALado(benchmark::State& state, int Rodadas, const std::string& NomeA,
                      const std::function<TTempo(int)>& A, const std::string& NomeB,
                      const std::function<TTempo(int)>& B) {
    std::vector<double> a, b, razaoParede, razaoCPU;
    // One round of each way is enough to run them.
    if (Fumaca()) Rodadas = std::min(Rodadas, 1);
    for (int r = 0; r < Rodadas; ++r) {
        TTempo ta, tb;
        if (r % 2 == 0) {
            ta = A(r);
            tb = B(r);
        } else {
            tb = B(r);
            ta = A(r);
        }
        a.push_back(ta.Parede);
        b.push_back(tb.Parede);
        razaoParede.push_back(ta.Parede / tb.Parede);
        razaoCPU.push_back(ta.CPU / tb.CPU);
    }
    state.counters[NomeA + "_ms"] = Mediana(a);
    state.counters[NomeB + "_ms"] = Mediana(b);
    state.counters["razao"] = Mediana(razaoParede);
    state.counters["razao_cpu"] = Mediana(razaoCPU);
}

// Two writers of the same file side by side ("modulo" against "direto"),
// each counting the lines it wrote into its int; the counter "linhas" is the
// module's count, and different counts fail the benchmark.
inline void LinhasLadoALado(benchmark::State& state, const std::function<TTempo(int&)>& Modulo,
                            const std::function<TTempo(int&)>& Direto) {
    for (auto _ : state) {
        int a = 0, b = 0;
        LadoALado(
            state, 5, "modulo", [&](int) { return Modulo(a); }, "direto", [&](int) { return Direto(b); });
        state.counters["linhas"] = a;
        if (a != b) state.SkipWithError(("line counts differ: " + std::to_string(a) + " / " + std::to_string(b)).c_str());
    }
}

}  // namespace bench
