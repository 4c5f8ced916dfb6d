#pragma once
// Money as a 64-bit integer of ten-thousandths (four fixed decimals).
// Addition and subtraction are exact; multiplication and division round the
// exact result to four decimals, halves away from zero. Overflow raises
// rtl::EOverflow rather than wrapping.
#include <compare>
#include <cstdint>
#include <string>

#include "platform/rtl/Exception.h"

namespace rtl {

class EOverflow : public Exception {
public:
    using Exception::Exception;
};

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    // From a whole number of units: Currency(5) is 5.0000.
    constexpr Currency(int units) : raw_(static_cast<int64_t>(units) * Scale) {}
    constexpr Currency(long long units) : raw_(scaled(units)) {}

    // From a double, rounded to four decimals with halves to even (the rule
    // used when a floating value is read as currency).
    static Currency FromDouble(double v);
    // From a double, rounded to four decimals with halves away from zero.
    static Currency FromDoubleHalfUp(double v);
    static constexpr Currency FromRaw(int64_t raw) {
        Currency c;
        c.raw_ = raw;
        return c;
    }

    constexpr int64_t Raw() const { return raw_; }
    double ToDouble() const { return static_cast<double>(raw_) / Scale; }
    // Whole units, truncated toward zero.
    constexpr int64_t Trunc() const { return raw_ / Scale; }

    Currency operator+(Currency o) const { return FromRaw(add(raw_, o.raw_)); }
    Currency operator-(Currency o) const { return FromRaw(add(raw_, negate(o.raw_))); }
    Currency operator-() const { return FromRaw(negate(raw_)); }
    Currency& operator+=(Currency o) { return *this = *this + o; }
    Currency& operator-=(Currency o) { return *this = *this - o; }

    // Rounded, halves away from zero.
    Currency operator*(Currency o) const {
        int64_t p;
        if (__builtin_mul_overflow(raw_, o.raw_, &p) ||
            __builtin_add_overflow(p, p < 0 ? -Scale / 2 : Scale / 2, &p))
            return mulWide(raw_, o.raw_);
        return FromRaw(p / Scale);   // p carries the half, so truncation rounds
    }
    Currency operator/(Currency o) const;   // rounded, halves away from zero; /0 raises EZeroDivide
    Currency operator*(int64_t n) const {   // exact (overflow checked)
        int64_t r;
        if (__builtin_mul_overflow(raw_, n, &r)) throwOverflow();
        return FromRaw(r);
    }
    Currency operator*(int n) const { return *this * static_cast<int64_t>(n); }
    Currency operator/(int64_t n) const;    // rounded, halves away from zero
    Currency operator/(int n) const { return *this / static_cast<int64_t>(n); }
    Currency operator*(double f) const;     // via exact decimal of the product, halves away
    Currency& operator*=(Currency o) { return *this = *this * o; }
    Currency& operator/=(Currency o) { return *this = *this / o; }

    constexpr auto operator<=>(const Currency&) const = default;
    constexpr bool operator==(const Currency&) const = default;

    bool IsZero() const { return raw_ == 0; }

private:
    static int64_t add(int64_t a, int64_t b) {
        int64_t r;
        if (__builtin_add_overflow(a, b, &r)) throwOverflow();
        return r;
    }
    static int64_t negate(int64_t a) {
        if (a == INT64_MIN) throwOverflow();
        return -a;
    }
    [[noreturn]] static void throwOverflow();
    static constexpr int64_t scaled(long long units) {
        int64_t r = 0;
        if (__builtin_mul_overflow(static_cast<int64_t>(units), Scale, &r)) throwOverflow();
        return r;
    }
    // The product of two raw values whose plain product overflows int64.
    static Currency mulWide(int64_t a, int64_t b);

    int64_t raw_ = 0;
};

class EZeroDivide : public Exception {
public:
    using Exception::Exception;
};

inline Currency operator*(int64_t n, Currency c) { return c * n; }
inline Currency operator*(int n, Currency c) { return c * static_cast<int64_t>(n); }

// Plain text "1234.5678" with "." and no grouping, for logs and tests.
std::string CurrToDebugStr(Currency c);

}  // namespace rtl
