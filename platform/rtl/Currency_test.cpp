/*
 * Pins the arithmetic of Currency through its raw ten-thousandths: exact sums, rounded products
 * and quotients, conversions from double and debug text. Compile-time checks come first, so an
 * unwanted conversion stops the build before a test runs. The rounding tests are driven by tables
 * of raw inputs and raw results, with limit cases near INT64_MAX and INT64_MIN beside them.
 */
#include "platform/rtl/Currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <type_traits>

using namespace rtl;

// Money never becomes a double, nor a double money, without saying so by
// name (ToDouble, FromDouble): a sum written with a double in it does not
// compile, and neither does a cast.
static_assert(!std::is_convertible_v<double, Currency>);
static_assert(!std::is_convertible_v<Currency, double>);
// is_constructible also covers an explicit static_cast, which is_convertible would let through.
static_assert(!std::is_constructible_v<double, Currency>);
// A floating value converts equally well to the int and the long long constructor, so the call is
// ambiguous and refused. With just one of them, 1.9f would silently become 1.0000.
static_assert(!std::is_convertible_v<float, Currency>);

namespace {
Currency Raw(int64_t r) { return Currency::FromRaw(r); }
}  // namespace

TEST(Currency, AdditionIsExactAndOverflowRaises) {
    EXPECT_EQ((Raw(1) + Raw(2)).Raw(), 3);
    EXPECT_EQ((Currency(5) - Raw(1)).Raw(), 49999);
    Currency sum;
    // Summed as doubles this gives 0.9999999999999999; in raw units it is 10 * 1000 = 10000.
    for (int i = 0; i < 10; ++i) sum += Raw(1000);   // 0.1 ten times
    EXPECT_EQ(sum, Currency(1));
    EXPECT_THROW(Raw(INT64_MAX) + Raw(1), EOverflow);
    EXPECT_THROW(Raw(INT64_MIN) - Raw(1), EOverflow);
    // INT64_MIN has no positive counterpart in 64 bits, so negation needs its own check.
    EXPECT_THROW(-Raw(INT64_MIN), EOverflow);
    EXPECT_EQ((-Raw(5)).Raw(), -5);
    // INT64_MAX is 922337203685477.5807 units, so this whole number still scales and the next one
    // does not.
    EXPECT_EQ(Currency(922337203685477LL).Raw(), 922337203685477LL * 10000) << "the largest whole number";
    EXPECT_THROW(Currency(922337203685478LL), EOverflow);
    EXPECT_THROW(Currency(-922337203685478LL), EOverflow);
}

TEST(Currency, MultiplicationRoundsHalvesAwayFromZero) {
    // Operands and result are raw values: {10001, 5000, 5001} is 1.0001 * 0.5000 = 0.5001.
    struct Case {
        int64_t a, b, expected;
    };
    const Case cases[] = {
        {10001, 5000, 5001},      // 1.0001 * 0.5 = 0.50005 -> 0.5001
        {-10001, 5000, -5001},    // -0.50005 -> -0.5001
        {10001, 4999, 4999},      // 0.49994999 -> 0.4999
        {33333, 30000, 99999},    // 3.3333 * 3
        {12345, -10000, -12345},  // times -1
        {1, 1, 0},                // 0.00000001 -> 0
        {5000, 1, 1},             // 0.00005 -> 0.0001
        {-5000, 1, -1},
    };
    for (const Case& c : cases) EXPECT_EQ((Raw(c.a) * Raw(c.b)).Raw(), c.expected) << c.a << "*" << c.b;
    // Products whose raw product leaves int64 still come out right.
    EXPECT_EQ(Currency(1000000) * Currency(1000000), Currency(1000000000000LL));
    // The exact quotient is 4611686018427387903.5, so this checks the half on the wide path as
    // well as the size.
    EXPECT_EQ((Raw(INT64_MAX) * Raw(5000)).Raw(), 4611686018427387904LL);   // * 0.5, half away
    EXPECT_THROW(Currency(100000000) * Currency(100000000), EOverflow);
    // An integer factor multiplies the raw value directly with no rescaling, so overflow here is
    // final and has no wide fallback.
    EXPECT_THROW(Raw(INT64_MAX) * int64_t{2}, EOverflow);
    EXPECT_EQ(Currency(3) * 4, Currency(12));
    EXPECT_EQ(4 * Currency(3), Currency(12));
}

TEST(Currency, DivisionRoundsHalvesAwayFromZero) {
    EXPECT_EQ((Currency(10) / Currency(3)).Raw(), 33333);
    EXPECT_EQ((Currency(20) / Currency(3)).Raw(), 66667);
    EXPECT_EQ((Currency(-20) / Currency(3)).Raw(), -66667);
    EXPECT_EQ((Currency(20) / Currency(-3)).Raw(), -66667);
    // In raw units 1 * 10000 / 20000 is 0.5, which goes away from zero to 1.
    EXPECT_EQ((Raw(1) / Currency(2)).Raw(), 1);      // 0.00005 -> 0.0001
    EXPECT_EQ((Raw(-1) / Currency(2)).Raw(), -1);
    EXPECT_EQ((Currency(10) / int64_t{3}).Raw(), 33333);
    EXPECT_EQ((Currency(-2) / 3).Raw(), -6667);
    EXPECT_EQ((Raw(1) / 2).Raw(), 1);
    EXPECT_THROW(Currency(1) / Currency(0), EZeroDivide);
    EXPECT_THROW(Currency(1) / 0, EZeroDivide);
    EXPECT_THROW(Raw(INT64_MAX) / Raw(5000), EOverflow);   // / 0.5
}

TEST(Currency, FromDoubleUsesTheDecimalValue) {
    struct Case {
        // The two columns differ just on some exact halves: 0.00025 is 2.5 raw units, giving 2 to
        // even and 3 away from zero, while 0.00015 gives 2 both ways.
        double v;
        int64_t even, halfUp;
    };
    const Case cases[] = {
        {2.675, 26750, 26750},
        {1.23456, 12346, 12346},
        {0.00005, 0, 1},
        {0.00015, 2, 2},
        {0.00025, 2, 3},
        {-0.00025, -2, -3},
        {-0.00015, -2, -2},
        {1234.56785, 12345678, 12345679},
        {0.1 + 0.2, 3000, 3000},
        {922337203685477.0, 9223372036854770000LL, 9223372036854770000LL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Currency::FromDouble(c.v).Raw(), c.even) << c.v;
        EXPECT_EQ(Currency::FromDoubleHalfUp(c.v).Raw(), c.halfUp) << c.v;
    }
    EXPECT_THROW(Currency::FromDouble(1e16), EOverflow);
    EXPECT_THROW(Currency::FromDouble(0.0 / 0.0), EOverflow);
    EXPECT_DOUBLE_EQ(Raw(12345).ToDouble(), 1.2345);
    // Truncation is toward zero: -1.9999 gives -1, where a floor would give -2.
    EXPECT_EQ(Raw(-19999).Trunc(), -1);
}

TEST(Currency, MultiplyByDoubleUsesItsDecimalValue) {
    EXPECT_EQ(Currency(100) * 0.075, Raw(75000));
    EXPECT_EQ((Raw(12345) * 0.5).Raw(), 6173);     // 0.61725 -> 0.6173
    EXPECT_EQ((Raw(-12345) * 0.5).Raw(), -6173);
    EXPECT_EQ((Currency(10) * 1.15).Raw(), 115000);   // 1.15 is 1.15, not 1.1499...
    EXPECT_EQ((Currency(3) * 1e-30).Raw(), 0);
    EXPECT_EQ((Currency(3) * 1e3).Raw(), 30000000);
    EXPECT_THROW(Currency(3) * 1e300, EOverflow);
    // A huge factor is no error in itself; what counts is whether the product fits, and zero does.
    EXPECT_EQ(Currency() * 1e300, Currency());
}

TEST(Currency, DebugText) {
    EXPECT_EQ(CurrToDebugStr(Raw(-12345678)), "-1234.5678");
    EXPECT_EQ(CurrToDebugStr(Currency()), "0.0000");
    EXPECT_EQ(CurrToDebugStr(Raw(5)), "0.0005");
    // The lowest value cannot be negated in int64, so the text must be right without relying on
    // that.
    EXPECT_EQ(CurrToDebugStr(Raw(INT64_MIN)), "-922337203685477.5808");
}
