// FormatFloat, Format and Currency arithmetic against the snprintf and int64
// operations they stand in for.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"

namespace {

// Shared by the arrays and by the index wrap. As a constant power of two it lets i % kValues be a
// simple mask, so the wrap adds next to nothing to the timed loop.
constexpr int kValues = 1024;

// Amounts of a shop: cents, a few thousand reais, some large totals.
const double* Amounts() {
    // Filled once from a fixed seed, so runs are comparable and each benchmark sees the same
    // amounts. The generator is linear congruential, whose low bits are the weakest, hence the
    // shift by 33. The remainder divided by 100 gives 0.00 to 999,999.99.
    static double values[kValues];
    static bool filled = false;
    if (!filled) {
        uint64_t seed = 12345;
        for (double& v : values) {
            seed = seed * 6364136223846793005ull + 1442695040888963407ull;
            v = static_cast<double>((seed >> 33) % 100000000) / 100.0;   // up to 1.000.000,00
        }
        filled = true;
    }
    return values;
}

// The mask also puts in thousands separators, which the "%.2f" of BM_SnprintfFixed2 does not, so
// the gap between the two includes that work.
void BM_FormatFloat(benchmark::State& state) {
    const double* v = Amounts();
    size_t i = 0;
    for (auto _ : state) {
        std::string s = rtl::FormatFloat(",0.00", v[i++ % kValues]);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_FormatFloat);

void BM_SnprintfFixed2(benchmark::State& state) {
    const double* v = Amounts();
    size_t i = 0;
    for (auto _ : state) {
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%.2f", v[i++ % kValues]);
        std::string s(buf, static_cast<size_t>(n));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SnprintfFixed2);

void BM_Format(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        // The mask caps the number at 65,535, so it always fits the five digits and the text keeps
        // one length.
        std::string s = rtl::Format("%s %5.5d", {"Seção", i++ & 0xFFFF});
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_Format);

void BM_SnprintfFormat(benchmark::State& state) {
    int i = 0;
    for (auto _ : state) {
        char buf[64];
        int n = std::snprintf(buf, sizeof buf, "%s %5.5d", "Seção", i++ & 0xFFFF);
        std::string s(buf, static_cast<size_t>(n));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_SnprintfFormat);

// Sums and products over an array, so that each step depends on data.
std::vector<int64_t>& Raws() {
    // Amounts as raw Currency values, with four implied decimals: 12.50 becomes 125000. Both the
    // Currency and the int64 benchmarks read this array, so they do the same sums.
    static std::vector<int64_t> raws = [] {
        std::vector<int64_t> r(kValues);
        const double* v = Amounts();
        for (int i = 0; i < kValues; ++i) r[i] = static_cast<int64_t>(v[i] * 10000);
        return r;
    }();
    return raws;
}

void BM_CurrencyAdd(benchmark::State& state) {
    const std::vector<int64_t>& r = Raws();
    for (auto _ : state) {
        rtl::Currency sum;
        for (int64_t x : r) sum += rtl::Currency::FromRaw(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_CurrencyAdd);

void BM_Int64Add(benchmark::State& state) {
    const std::vector<int64_t>& r = Raws();
    for (auto _ : state) {
        int64_t sum = 0;
        for (int64_t x : r) {
            sum += x;
            benchmark::DoNotOptimize(sum);   // keeps the loop scalar, as the checked one is
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Int64Add);

// The raw rate 1275 is 0.1275, and multiplying two such values doubles the implied decimals, so
// one scale of 10,000 has to be divided out again.
void BM_CurrencyMultiply(benchmark::State& state) {
    const std::vector<int64_t>& r = Raws();
    const rtl::Currency rate = rtl::Currency::FromRaw(1275);   // 12,75%
    for (auto _ : state) {
        rtl::Currency sum;
        for (int64_t x : r) sum += rtl::Currency::FromRaw(x) * rate;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_CurrencyMultiply);

void BM_Int64Multiply(benchmark::State& state) {
    const std::vector<int64_t>& r = Raws();
    const int64_t rate = 1275;
    for (auto _ : state) {
        int64_t sum = 0;
        for (int64_t x : r) {
            // The same fixed-point product, rounded, without overflow checks.
            int64_t p = x * rate;
            // Adding half the divisor with the sign of p rounds halves away from zero. For 12.34
            // the raw product 123400 * 1275 is 157,335,000; plus 5,000 and divided by 10,000 it
            // gives 15,734, or 1.5734. Products here stay near 1.3e13 at most, far from the int64
            // limit.
            sum += (p + (p >= 0 ? 5000 : -5000)) / 10000;
            benchmark::DoNotOptimize(sum);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kValues);
}
BENCHMARK(BM_Int64Multiply);

}  // namespace

BENCHMARK_MAIN();
