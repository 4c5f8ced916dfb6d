/*
 * Checks the rounding and comparison functions against tables of expected values, with half-way
 * cases, negatives and out-of-range inputs. Rounded doubles are compared with exact equality,
 * since a result must be the very double its decimal literal reads as. Each table row runs through
 * several functions, so their differences on ties show side by side, and a failure prints the
 * input.
 */
#include "platform/rtl/Math.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(Math, RoundToIntegerOnTiesAndNegatives) {
    struct Case {
        double v;
        int64_t halfUp, halfEven;
    };
    // 2.4999999999999996 is close enough to a half to be decided on decimal digits, and 1e15 + 0.5
    // gets there by its size. The row before it is already whole and must come back unchanged.
    const Case cases[] = {
        {2.5, 3, 2},   {3.5, 4, 4},    {-2.5, -3, -2}, {-3.5, -4, -4},
        {0.5, 1, 0},   {-0.5, -1, 0},  {1.4999, 1, 1}, {2.4999999999999996, 2, 2},
        {2.6, 3, 3},   {-2.6, -3, -3}, {7.0, 7, 7},    {4503599627370497.0, 4503599627370497, 4503599627370497},
        {1e15 + 0.5, 1000000000000001, 1000000000000000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundHalfUp(c.v), c.halfUp) << c.v;
        EXPECT_EQ(RoundHalfEven(c.v), c.halfEven) << c.v;
        EXPECT_EQ(Round(c.v), c.halfEven) << c.v;
    }
    // 1e19 is finite but above the int64_t range; the next line's NaN is refused before any
    // rounding.
    EXPECT_THROW(RoundHalfUp(1e19), EOverflow);
    EXPECT_THROW(Round(0.0 / 0.0), EOverflow);
}

TEST(Math, TruncCeilFloorFracInt) {
    EXPECT_EQ(Trunc(-2.7), -2);
    EXPECT_EQ(Ceil(-2.7), -2);
    EXPECT_EQ(Floor(-2.7), -3);
    EXPECT_EQ(Ceil(2.1), 3);
    EXPECT_EQ(Floor(2.9), 2);
    EXPECT_DOUBLE_EQ(Frac(-2.75), -0.75);
    EXPECT_DOUBLE_EQ(Int(-2.75), -2.0);
    EXPECT_THROW(Trunc(1e300), EOverflow);
}

TEST(Math, DecimalRoundingRoutines) {
    struct Case {
        double v;
        double simple, even, abnt, trunc;   // all at two decimals
    };
    // 2.665 is a tie that separates the rules: away from zero gives 2.67, to even 2.66. 2.675 is a
    // tie too, but its even neighbour is also the upper one. 2.6651 is past the half, so only
    // truncation stays at 2.66.
    const Case cases[] = {
        {2.675, 2.68, 2.68, 2.68, 2.67},
        {2.665, 2.67, 2.66, 2.66, 2.66},
        {1.005, 1.01, 1.0, 1.0, 1.0},
        {0.125, 0.13, 0.12, 0.12, 0.12},
        {-0.125, -0.13, -0.12, -0.12, -0.12},
        {-2.675, -2.68, -2.68, -2.68, -2.67},
        {2.346, 2.35, 2.35, 2.35, 2.34},
        {-2.346, -2.35, -2.35, -2.35, -2.34},
        {2.344, 2.34, 2.34, 2.34, 2.34},
        {2.6651, 2.67, 2.67, 2.67, 2.66},
        {1.15, 1.15, 1.15, 1.15, 1.15},
        {0.1 + 0.2, 0.3, 0.3, 0.3, 0.3},
        {9.995, 10.0, 10.0, 10.0, 9.99},
        {0.0, 0.0, 0.0, 0.0, 0.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SimpleRoundTo(c.v, -2), c.simple) << c.v;
        // Also covers the default of -2 for digits.
        EXPECT_EQ(SimpleRoundTo(c.v), c.simple) << c.v;
        EXPECT_EQ(RoundTo(c.v, -2), c.even) << c.v;
        EXPECT_EQ(RoundABNT(c.v, 2), c.abnt) << c.v;
        EXPECT_EQ(TruncTo(c.v, 2), c.trunc) << c.v;
    }
    // Positive digits round to tens, hundreds...
    EXPECT_EQ(SimpleRoundTo(1234.5, 1), 1230.0);
    EXPECT_EQ(SimpleRoundTo(1235.0, 1), 1240.0);
    // 1250 lies midway between 1200 and 1300, and 12 is even; 1350 goes up to 1400 because 13 is
    // odd.
    EXPECT_EQ(RoundTo(1250.0, 2), 1200.0);
    EXPECT_EQ(RoundTo(1350.0, 2), 1400.0);
    EXPECT_EQ(SimpleRoundTo(0.004, -2), 0.0);
    // ABNT sees through the noise of binary arithmetic; the exact rules don't.
    EXPECT_EQ(RoundABNT(1.1349999999999998, 2), 1.14);
    EXPECT_EQ(RoundTo(1.1349999999999998, -2), 1.13);
    EXPECT_EQ(RoundABNT(100.0 / 3.0, 2), 33.33);
    EXPECT_EQ(RoundABNT(2.5, 0), 2.0);
    EXPECT_EQ(RoundABNT(3.5, 0), 4.0);
    // The final 1 is eight places beyond the cut, so it survives the noise removal and lifts the
    // value above a half; a plain 0.005 would go to 0.
    EXPECT_EQ(RoundABNT(0.0050000001, 2), 0.01);
}

TEST(Math, CurrencyRounding) {
    // Raw values count ten-thousandths: 12345 is 1.2345.
    auto raw = [](int64_t r) { return Currency::FromRaw(r); };
    struct Case {
        int64_t v, halfUp, halfEven, trunc;   // at two decimals
    };
    const Case cases[] = {
        {12345, 12300, 12300, 12300},    {12350, 12400, 12400, 12300},
        {12250, 12300, 12200, 12200},    {-12250, -12300, -12200, -12200},
        {-12350, -12400, -12400, -12300}, {12399, 12400, 12400, 12300},
        {-12399, -12400, -12400, -12300}, {0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundCurrHalfUp(raw(c.v), 2).Raw(), c.halfUp) << c.v;
        EXPECT_EQ(RoundCurrHalfEven(raw(c.v), 2).Raw(), c.halfEven) << c.v;
        EXPECT_EQ(RoundCurrABNT(raw(c.v), 2).Raw(), c.halfEven) << c.v;
        EXPECT_EQ(TruncCurr(raw(c.v), 2).Raw(), c.trunc) << c.v;
    }
    EXPECT_EQ(RoundCurrHalfUp(raw(15000), 0).Raw(), 20000);
    EXPECT_EQ(RoundCurrHalfEven(raw(25000), 0).Raw(), 20000);
    EXPECT_EQ(RoundCurrHalfUp(raw(12345), 4).Raw(), 12345);
    EXPECT_EQ(RoundCurrHalfUp(raw(12345), 3).Raw(), 12350);
    // Rounding up to the next whole unit passes INT64_MAX when scaled back.
    EXPECT_THROW(RoundCurrHalfUp(raw(INT64_MAX), 0), EOverflow);
}

TEST(Math, Comparisons) {
    // The two differ by far less than the default tolerance of 1e-12.
    EXPECT_TRUE(SameValue(0.1 + 0.2, 0.3));
    EXPECT_FALSE(SameValue(0.1, 0.2));
    EXPECT_TRUE(SameValue(1.0, 1.05, 0.1));
    EXPECT_TRUE(IsZero(1e-13));
    EXPECT_FALSE(IsZero(1e-3));
    EXPECT_TRUE(IsZero(1e-3, 0.01));
    EXPECT_EQ(Sign(-3.0), -1);
    EXPECT_EQ(Sign(0.0), 0);
    EXPECT_EQ(Sign(2.0), 1);
    EXPECT_EQ(Max(2, 3), 3);
    EXPECT_EQ(Min(2.5, -1.0), -1.0);
}
