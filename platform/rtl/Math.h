#pragma once
// Rounding routines. Every routine works on the decimal value of its argument
// (the shortest text that reads back to the same double), so 2.675 rounds to
// 2.68 where a binary-exact rule would give 2.67.
#include <cstdint>

#include "platform/rtl/Currency.h"

namespace rtl {

// Round to an integer: halves away from zero / halves to even (banker's).
int64_t RoundHalfUp(double v);
int64_t RoundHalfEven(double v);
// The original platform's Round: halves to even.
inline int64_t Round(double v) { return RoundHalfEven(v); }
int64_t Trunc(double v);
int64_t Ceil(double v);
int64_t Floor(double v);
double Frac(double v);
double Int(double v);

// SimpleRoundTo(v, -2): round to 10^digits, halves away from zero.
double SimpleRoundTo(double v, int digits = -2);
// RoundTo(v, -2): round to 10^digits, halves to even.
double RoundTo(double v, int digits);
// ABNT NBR 5891: halves to even on the exact decimal value, where "a half"
// means the digits after the cut are exactly 5 followed by zeros. Digits past
// the fifteenth significant one, or past nine places beyond the cut, are the
// noise of binary arithmetic and are dropped first (1.1349999999999998 counts
// as 1.135 and gives 1.14).
double RoundABNT(double v, int decimals);
// Truncation to the given decimals (toward zero).
double TruncTo(double v, int decimals);

Currency RoundCurrHalfUp(Currency v, int decimals);
Currency RoundCurrHalfEven(Currency v, int decimals);
Currency RoundCurrABNT(Currency v, int decimals);
Currency TruncCurr(Currency v, int decimals);   // truncate to decimals (toward zero)
// v × f × mul ÷ div, the product kept whole (128 bits) and rounded once to
// decimals (0..4): halves away from zero, or to even. div must not be 0.
Currency MulDivCurr(Currency v, Currency f, int64_t mul, int64_t div, int decimals, bool halvesToEven = false);

bool SameValue(double a, double b, double epsilon = 0);
bool IsZero(double v, double epsilon = 0);
int Sign(double v);
template <class T>
constexpr T Max(T a, T b) { return a < b ? b : a; }
template <class T>
constexpr T Min(T a, T b) { return b < a ? b : a; }

}  // namespace rtl
