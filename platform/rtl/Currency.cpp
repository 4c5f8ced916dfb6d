/*
 * Does the money arithmetic that needs more than 64 bits or starts from a double. Amounts are
 * integers of ten-thousandths. Products and quotients are formed in 128 bits, rounded once by
 * DivRoundHalfUp and brought back to 64 bits by Checked, which throws EOverflow instead of
 * wrapping. Doubles are first turned into decimal digits, so that rounding acts on decimal places.
 */
#include "platform/rtl/Currency.h"

#include <charconv>
#include <cmath>

#include "platform/rtl/DecimalDigits.h"

namespace rtl {

namespace {

using i128 = __int128;

constexpr i128 kMax = INT64_MAX;
constexpr i128 kMin = INT64_MIN;

// q = n / d rounded, halves away from zero (d > 0).
i128 DivRoundHalfUp(i128 n, i128 d) {
    i128 q = n / d, r = n % d;
    if (r < 0) r = -r;
    // The sign comes from n because q may be 0: -7 / 10 has q = 0 and must become -1.
    if (2 * r >= d) q += n < 0 ? -1 : 1;
    return q;
}

Currency Checked(i128 v) {
    if (v > kMax || v < kMin) throw EOverflow("Estouro de capacidade em valor monetário");
    return Currency::FromRaw(static_cast<int64_t>(v));
}

Currency FromDoubleRounded(double v, detail::RoundMode mode) {
    if (!std::isfinite(v)) throw EOverflow("Valor inválido para moeda");
    detail::Decimal x;
    detail::FromDouble(v, x);
    detail::RoundFrac(x, 4, mode);
    int64_t raw;
    if (!detail::ToScaled(x, 4, raw)) throw EOverflow("Estouro de capacidade em valor monetário");
    return Currency::FromRaw(raw);
}

}  // namespace

void Currency::throwOverflow() { throw EOverflow("Estouro de capacidade em valor monetário"); }

Currency Currency::mulWide(int64_t a, int64_t b) {
    // The raw product carries the scale twice, so one is divided out: 1.5 x 2.5 is 15000 x 25000 /
    // 10000 = 37500, or 3.75.
    return Checked(DivRoundHalfUp(static_cast<i128>(a) * b, Scale));
}

Currency Currency::FromDouble(double v) { return FromDoubleRounded(v, detail::RoundMode::HalfEven); }

Currency Currency::FromDoubleHalfUp(double v) {
    return FromDoubleRounded(v, detail::RoundMode::HalfUp);
}

Currency Currency::operator/(Currency o) const {
    if (o.raw_ == 0) throw EZeroDivide("Divisão por zero");
    // Scaling first keeps four decimals: 1 / 3 is 10000 x 10000 / 30000, which gives 3333.
    i128 n = static_cast<i128>(raw_) * Scale;
    i128 d = o.raw_;
    // DivRoundHalfUp needs a positive divisor. Negating in 128 bits is also exact for INT64_MIN.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    return Checked(DivRoundHalfUp(n, d));
}

Currency Currency::operator/(int64_t n) const {
    if (n == 0) throw EZeroDivide("Divisão por zero");
    // A plain integer has no scale to cancel: 10 / 3 is 100000 / 3 = 33333, or 3.3333.
    i128 num = raw_, d = n;
    if (d < 0) {
        num = -num;
        d = -d;
    }
    return Checked(DivRoundHalfUp(num, d));
}

Currency Currency::operator*(double f) const {
    if (!std::isfinite(f)) throw EOverflow("Valor inválido para moeda");
    detail::Decimal x;
    detail::FromDouble(f, x);
    if (x.IsZero() || raw_ == 0) return Currency();
    // f = m * 10^k with m the integer of its significant digits.
    i128 m = 0;
    for (int i = 0; i < x.n; ++i) m = m * 10 + (x.d[i] - '0');
    if (x.neg) m = -m;
    // With the digits 15 and k = -2, the factor is 0.15: 100000 x 15 / 100 = 15000, so 10 becomes
    // 1.5.
    int k = x.exp - x.n;
    i128 p = static_cast<i128>(raw_) * m;   // |p| < 1e36
    if (k >= 0) {
        for (int i = 0; i < k; ++i) {
            // Checked before each step, so p cannot outgrow 128 bits however large k is.
            if (p > kMax || p < kMin) throwOverflow();
            p *= 10;
        }
        return Checked(p);
    }
    // Also keeps d within 128 bits, which hold 10^38 but not 10^39.
    if (k < -38) return Currency();   // far below half a ten-thousandth
    i128 d = 1;
    for (int i = 0; i < -k; ++i) d *= 10;
    return Checked(DivRoundHalfUp(p, d));
}

std::string CurrToDebugStr(Currency c) {
    int64_t raw = c.Raw();
    // Negates as unsigned, since the magnitude of INT64_MIN does not fit in int64_t.
    uint64_t u = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    char buf[32];
    char* p = buf;
    // Written separately because the whole part may be 0: raw -5 gives "-0.0005".
    if (raw < 0) *p++ = '-';
    p = std::to_chars(p, buf + sizeof buf, u / 10000).ptr;
    *p++ = '.';
    unsigned frac = static_cast<unsigned>(u % 10000);
    // Digit by digit, to keep the leading zeros of the fraction.
    for (int div = 1000; div > 0; div /= 10) *p++ = static_cast<char>('0' + (frac / div) % 10);
    return std::string(buf, p);
}

}  // namespace rtl
