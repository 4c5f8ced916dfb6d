#pragma once
// How much work a benchmark does: as its program says, or, in the suite's
// smoke run (QUARV_BENCH_FUMACA set and not "0"), a two-hundredth of it (at
// least one) for a hundredth of a second at the least, so that every
// benchmark runs once, with its own checks, on a fixture the program of
// today accepts; no time is judged there.
#include <algorithm>
#include <cstdlib>
#include <string_view>

namespace bench {

inline bool Fumaca() {
    const char* v = std::getenv("QUARV_BENCH_FUMACA");
    return v && *v && std::string_view(v) != "0";
}

inline int Tamanho(int Quantidade) { return Fumaca() ? std::max(1, Quantidade / 200) : Quantidade; }

// A benchmark's least time in seconds, likewise (once is enough there).
inline double TempoMinimo(double Segundos) { return Fumaca() ? 0.01 : Segundos; }

}  // namespace bench
