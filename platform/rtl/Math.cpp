/*
 * Rounds doubles and Currency values to whole numbers or to a number of decimals. Doubles that
 * need an exact decision become decimal digits through the detail functions, are rounded there and
 * converted back; Currency stays in integer arithmetic on its raw ten-thousandths. The public
 * rounding functions mostly just pick a mode for a shared helper, and no state is kept between
 * calls. Integer results that do not fit raise EOverflow, while the double-to-double routines hand
 * NaN and infinities back.
 */
#include "platform/rtl/Math.h"

#include <cmath>

#include "platform/rtl/DecimalDigits.h"

namespace rtl {

using detail::Decimal;
using detail::RoundMode;

namespace {

[[noreturn]] void RaiseRange(double v) {
    (void)v;
    throw EOverflow("Valor fora do intervalo dos números inteiros");
}

// The range test is negated so that NaN, which fails both comparisons, raises as well. 2^63 itself
// is excluded because it is one past INT64_MAX.
int64_t ToInt64Checked(double v) {
    // Every double in [-2^63, 2^63) converts exactly.
    if (!(v >= -9223372036854775808.0 && v < 9223372036854775808.0)) RaiseRange(v);
    return static_cast<int64_t>(v);
}

int64_t RoundToInteger(double v, RoundMode mode) {
    if (!std::isfinite(v)) RaiseRange(v);
    double t = std::trunc(v);
    if (t == v) return ToInt64Checked(v);
    // Away from a tie, the binary and the decimal value round alike.
    double f = std::fabs(v - t);
    // 2.6 gives t = 2 and f = 0.6, so 3; 2.5 falls through to the decimal digits. This shortcut
    // ignores mode, which suits HalfUp and HalfEven but would be wrong for Trunc.
    if (std::fabs(v) < 1e15 && std::fabs(f - 0.5) > 1e-6)
        return ToInt64Checked(f > 0.5 ? t + (v < 0 ? -1 : 1) : t);
    Decimal x;
    detail::FromDouble(v, x);
    detail::RoundFrac(x, 0, mode);
    int64_t r;
    if (!detail::ToScaled(x, 0, r)) RaiseRange(v);
    return r;
}

double RoundDecimal(double v, int decimals, RoundMode mode) {
    if (!std::isfinite(v) || v == 0) return v;
    Decimal x;
    detail::FromDouble(v, x);
    detail::RoundFrac(x, decimals, mode);
    return detail::ToDouble(x);
}

constexpr int64_t kPow10[5] = {1, 10, 100, 1000, 10000};

// Raw 12250 at two decimals has unit 100, q = 122 and r = 50, a tie: HalfUp gives 12300, HalfEven
// keeps the even 122 and gives 12200. Trunc matches neither test and leaves q alone.
Currency RoundCurr(Currency v, int decimals, RoundMode mode) {
    if (decimals >= 4) return v;
    if (decimals < 0) decimals = 0;
    const int64_t unit = kPow10[4 - decimals];
    const int64_t raw = v.Raw();
    int64_t q = raw / unit;
    const int64_t r = raw % unit;
    const int64_t ar = r < 0 ? -r : r;
    bool away = false;
    if (mode == RoundMode::HalfUp) away = 2 * ar >= unit;
    if (mode == RoundMode::HalfEven) away = 2 * ar > unit || (2 * ar == unit && (q & 1));
    // The sign comes from raw because q may be 0: raw -6000 at no decimals must become -10000.
    if (away) q += raw < 0 ? -1 : 1;
    int64_t out;
    if (__builtin_mul_overflow(q, unit, &out)) throw EOverflow("Estouro de capacidade em valor monetário");
    return Currency::FromRaw(out);
}

}  // namespace

int64_t RoundHalfUp(double v) { return RoundToInteger(v, RoundMode::HalfUp); }
int64_t RoundHalfEven(double v) { return RoundToInteger(v, RoundMode::HalfEven); }

int64_t Trunc(double v) {
    if (!std::isfinite(v)) RaiseRange(v);
    return ToInt64Checked(std::trunc(v));
}

int64_t Ceil(double v) {
    if (!std::isfinite(v)) RaiseRange(v);
    return ToInt64Checked(std::ceil(v));
}

int64_t Floor(double v) {
    if (!std::isfinite(v)) RaiseRange(v);
    return ToInt64Checked(std::floor(v));
}

double Frac(double v) { return v - std::trunc(v); }
double Int(double v) { return std::trunc(v); }

// digits is a power of ten, so its sign is flipped: -2 means two decimals, 1 means tens.
double SimpleRoundTo(double v, int digits) { return RoundDecimal(v, -digits, RoundMode::HalfUp); }
double RoundTo(double v, int digits) { return RoundDecimal(v, -digits, RoundMode::HalfEven); }

double RoundABNT(double v, int decimals) {
    if (!std::isfinite(v) || v == 0) return v;
    Decimal x;
    detail::FromDouble(v, x);
    // Digits past the fifteenth significant one, or past nine places beyond
    // the cut, are the noise of binary arithmetic (1.135 computed as
    // 1.1349999999999998): they are dropped before the rule looks for a half.
    int keep = x.exp + decimals + 9;
    detail::RoundDigits(x, keep < 15 ? keep : 15, RoundMode::HalfUp);
    detail::RoundFrac(x, decimals, RoundMode::HalfEven);
    return detail::ToDouble(x);
}

double TruncTo(double v, int decimals) { return RoundDecimal(v, decimals, RoundMode::Trunc); }

Currency RoundCurrHalfUp(Currency v, int decimals) { return RoundCurr(v, decimals, RoundMode::HalfUp); }
Currency RoundCurrHalfEven(Currency v, int decimals) {
    return RoundCurr(v, decimals, RoundMode::HalfEven);
}
// Currency holds exact decimals, so there is no binary noise to drop first as in RoundABNT.
Currency RoundCurrABNT(Currency v, int decimals) { return RoundCurr(v, decimals, RoundMode::HalfEven); }
Currency TruncCurr(Currency v, int decimals) { return RoundCurr(v, decimals, RoundMode::Trunc); }

Currency MulDivCurr(Currency v, Currency f, int64_t mul, int64_t div, int decimals, bool halvesToEven) {
    if (div == 0) throw EZeroDivide("Divisão por zero");
    if (decimals < 0 || decimals > 4) throw EConvertError("Casas decimais fora do limite");
    using i128 = __int128;
    i128 unidade = 1;
    for (int i = decimals; i < 4; ++i) unidade *= 10;
    i128 n = static_cast<i128>(v.Raw()) * f.Raw() * mul;
    i128 d = static_cast<i128>(Currency::Scale) * div * unidade;
    // With d positive, the half test below works on magnitudes and n alone carries the sign.
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // 10.00 × 1.00 × 1 ÷ 3 at two decimals: n = 10^9, d = 3000000, q = 333, and scaling back gives
    // raw 33300, or 3.33.
    i128 q = n / d, r = n % d;
    if (r < 0) r = -r;
    const bool impar = (q % 2) != 0;
    if (2 * r > d || (2 * r == d && (!halvesToEven || impar))) q += n < 0 ? -1 : 1;
    q *= unidade;
    if (q > INT64_MAX || q < INT64_MIN) throw EOverflow("Estouro de capacidade em valor monetário");
    return Currency::FromRaw(static_cast<int64_t>(q));
}

bool SameValue(double a, double b, double epsilon) {
    // An epsilon of 0 asks for the default: 1e-12 of the smaller magnitude, but at least 1e-12.
    if (epsilon == 0) epsilon = std::fmax(std::fmin(std::fabs(a), std::fabs(b)) * 1e-12, 1e-12);
    if (a > b) return a - b <= epsilon;
    return b - a <= epsilon;
}

bool IsZero(double v, double epsilon) {
    if (epsilon == 0) epsilon = 1e-12;
    return std::fabs(v) <= epsilon;
}

int Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

}  // namespace rtl
