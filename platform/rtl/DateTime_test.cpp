/*
 * Checks the date functions against known day numbers, against a day-by-day count and against
 * hand-worked steps and spans. Much of it aims at the places where a plain double would mislead:
 * negative days with their positive time fraction, values just under midnight, and month ends.
 * Whole days and simple fractions are exact in a double, so most comparisons are for equality. The
 * last test changes the process time zone and must put it back for whatever runs after it.
 */
#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

using namespace rtl;

namespace {

// A date and its day number at midnight; the test uses each row in both directions.
struct DateCase {
    int y, m, d;
    double serial;
};

// The rows 1900-02-28 = 60 and 1900-03-01 = 61 are adjacent, which pins 1900 as a common year. The
// first and last supported dates and the Unix origin are covered too.
TEST(DateTime, EncodeDecodeKnownSerials) {
    const DateCase cases[] = {
        {1899, 12, 30, 0},      {1899, 12, 31, 1},      {1900, 1, 1, 2},
        {1900, 2, 28, 60},      {1900, 3, 1, 61},       {1899, 12, 29, -1},
        {1899, 1, 1, -363},     {1, 1, 1, -693593},     {9999, 12, 31, 2958465},
        {2000, 2, 29, 36585},   {2024, 2, 29, 45351},   {2024, 12, 31, 45657},
        {1970, 1, 1, 25569},    {2100, 3, 1, 73110},    {1600, 2, 29, -109512},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d);
        EXPECT_EQ(EncodeDate(c.y, c.m, c.d), c.serial);
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(y, c.y);
        EXPECT_EQ(m, c.m);
        EXPECT_EQ(d, c.d);
    }
}

TEST(DateTime, RoundTripEveryDayAcrossLeapYearsAndNegativeDates) {
    // 1896 .. 1904 covers negative serials, the non-leap 1900 and leap 1896/1904;
    // 1996 .. 2004 covers the leap 2000.
    for (int base : {1896, 1996}) {
        // Just the first day comes from the encoder. After that the expected value is counted up
        // by one, so a skipped or repeated day shows at once.
        double expected = EncodeDate(base, 1, 1);
        for (int y = base; y <= base + 8; ++y)
            for (int m = 1; m <= 12; ++m)
                for (int d = 1; d <= DaysInAMonth(y, m); ++d) {
                    const double s = EncodeDate(y, m, d);
                    // ASSERT rather than EXPECT: one wrong day would shift the count and repeat
                    // the failure for every later day.
                    ASSERT_EQ(s, expected) << y << "-" << m << "-" << d;
                    int yy, mm, dd;
                    DecodeDate(s, yy, mm, dd);
                    // Packs the three fields into one number, 2000-02-29 as 20000229, so one
                    // comparison covers them all.
                    ASSERT_EQ(yy * 10000 + mm * 100 + dd, y * 10000 + m * 100 + d);
                    expected += 1;
                }
    }
}

TEST(DateTime, NegativeSerialKeepsTimeAsPositiveFraction) {
    // -1.25 is 1899-12-29 06:00.
    int y, m, d, h, n, s, z;
    DecodeDateTime(-1.25, y, m, d, h, n, s, z);
    EXPECT_EQ(y * 10000 + m * 100 + d, 18991229);
    EXPECT_EQ(h, 6);
    EXPECT_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0, 0), -1.25);
    EXPECT_EQ(EncodeDateTime(1899, 12, 31, 18, 0, 0, 0), 1.75);
    // One day on from 1899-12-29 06:00 is 1899-12-30 06:00.
    EXPECT_EQ(IncDay(-1.25), 0.25);
    // -1.25 is 18 hours before day 0, so 42 hours lead to 24 hours after it, day 1.
    EXPECT_EQ(IncHour(-1.25, 24 + 18), 1.0);
    // Two days before 1899-12-30 06:00 is 1899-12-28 06:00. Subtracting 2 from the double would
    // give -1.75, which reads as 18:00 on the 29th.
    EXPECT_EQ(IncDay(0.25, -2), -2.25);
    // The doubles differ by 1.5 although the moments are exactly one day apart.
    EXPECT_EQ(DaysBetween(-1.25, 0.25), 1);
    EXPECT_EQ(HoursBetween(-1.25, 1.0), 42);
}

TEST(DateTime, TimeEncodingAndMillisecondRounding) {
    const double t = EncodeTime(13, 45, 30, 250);
    int h, n, s, z;
    DecodeTime(t, h, n, s, z);
    // Digits read as hour, minute, second and three of milliseconds: 13 45 30 250.
    EXPECT_EQ(h * 10000000 + n * 100000 + s * 1000 + z, 134530250);
    // A value a hair below midnight rounds to the next day, as the platform does.
    int y, m, d;
    // The value is about 9 microseconds short of midnight, less than half a millisecond, so it
    // becomes 1 March and its time becomes zero.
    DecodeDate(EncodeDate(2024, 2, 29) + 0.9999999999, y, m, d);
    EXPECT_EQ(m * 100 + d, 301);
    DecodeTime(EncodeDate(2024, 2, 29) + 0.9999999999, h, n, s, z);
    EXPECT_EQ(h + n + s + z, 0);
    EXPECT_EQ(HourOf(EncodeDateTime(2024, 5, 6, 7, 8, 9, 10)), 7);
    EXPECT_EQ(MinuteOf(EncodeDateTime(2024, 5, 6, 7, 8, 9, 10)), 8);
    EXPECT_EQ(SecondOf(EncodeDateTime(2024, 5, 6, 7, 8, 9, 10)), 9);
    EXPECT_EQ(MilliSecondOf(EncodeDateTime(2024, 5, 6, 7, 8, 9, 10)), 10);
}

TEST(DateTime, ValidityChecks) {
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2023));
    EXPECT_TRUE(IsValidDate(2024, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 2, 29));
    EXPECT_FALSE(IsValidDate(2023, 13, 1));
    EXPECT_FALSE(IsValidDate(2023, 4, 31));
    EXPECT_FALSE(IsValidDate(0, 1, 1));
    EXPECT_FALSE(IsValidDate(10000, 1, 1));
    EXPECT_TRUE(IsValidTime(23, 59, 59, 999));
    EXPECT_FALSE(IsValidTime(24, 0, 0, 0));
    EXPECT_FALSE(IsValidTime(0, 60, 0, 0));
    EXPECT_FALSE(IsValidTime(0, 0, 0, 1000));
    EXPECT_FALSE(IsValidTime(-1, 0, 0, 0));
    // A marker value, to show that a refused date leaves the output alone.
    double out = 7;
    EXPECT_FALSE(TryEncodeDate(2023, 2, 29, out));
    EXPECT_EQ(out, 7);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeTime(25, 0, 0, 0), EConvertError);
    EXPECT_EQ(DaysInAYear(1900), 365);
    EXPECT_EQ(DaysInAYear(2000), 366);
    // Before year 1 decodes to zeros.
    int y, m, d;
    // MinDateTime is 0001-01-01, so this is the first day that has no date.
    DecodeDate(MinDateTime - 1, y, m, d);
    EXPECT_EQ(y + m + d, 0);
    // Negative infinity-like input and NaN clamp to the low limit and decode to zeros; the large
    // positive one clamps to a year far above 9999. Each therefore fails IsValidDate.
    for (double odd : {-1e300, 1e300, std::nan("")}) {
        DecodeDate(odd, y, m, d);   // no valid date, and no undefined arithmetic
        EXPECT_FALSE(IsValidDate(y, m, d) && y <= 9999);
    }
}

TEST(DateTime, IncMonthClampsTheDay) {
    // Start date, months to add, and the expected date. The rows cover clamping in leap and common
    // years, a step back over New Year and one of more than a year.
    struct Case {
        int y, m, d, months, ey, em, ed;
    } cases[] = {
        {2024, 1, 31, 1, 2024, 2, 29},  {2023, 1, 31, 1, 2023, 2, 28},
        {2024, 2, 29, 12, 2025, 2, 28}, {2024, 2, 29, 48, 2028, 2, 29},
        {2024, 3, 31, -1, 2024, 2, 29}, {2024, 1, 15, -1, 2023, 12, 15},
        {2024, 1, 31, 3, 2024, 4, 30},  {2024, 12, 31, 1, 2025, 1, 31},
        {2024, 5, 31, -17, 2022, 12, 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.y << "-" << c.m << "-" << c.d << " + " << c.months);
        // Noon is added on both sides, so a step that dropped the time of day would fail.
        const double r = IncMonth(EncodeDate(c.y, c.m, c.d) + 0.5, c.months);
        EXPECT_EQ(r, EncodeDate(c.ey, c.em, c.ed) + 0.5);
    }
    // The time of day stays on a negative date.
    EXPECT_EQ(IncMonth(EncodeDate(1900, 1, 29) + 0.25, -1), EncodeDateTime(1899, 12, 29, 6, 0, 0, 0));
    EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29)), EncodeDate(2025, 2, 28));
}

TEST(DateTime, SpansAreAbsoluteAndTruncated) {
    // The two moments are 23 hours 59 minutes apart: the date and even the year change, yet no
    // whole day has passed.
    const double a = EncodeDateTime(1999, 12, 31, 23, 59, 0, 0);
    const double b = EncodeDateTime(2000, 1, 1, 23, 58, 0, 0);
    EXPECT_EQ(DaysBetween(a, b), 0);
    EXPECT_EQ(DaysBetween(b, a), 0);
    EXPECT_EQ(DaysBetween(EncodeDateTime(2024, 1, 1, 10, 0, 0, 0), EncodeDateTime(2024, 1, 2, 10, 0, 0, 0)), 1);
    // The later date comes first, and the span holds 29 February 2024, hence 366.
    EXPECT_EQ(DaysBetween(EncodeDate(2024, 3, 1), EncodeDate(2023, 3, 1)), 366);
    // Months and years use the average lengths (30.4375 and 365.25 days).
    struct M {
        // Two dates in either order and the expected count by average months: 31 / 30.4375 gives
        // 1, 29 / 30.4375 gives 0.
        double a, b;
        int months;
    } ms[] = {
        {EncodeDate(2024, 1, 1), EncodeDate(2024, 2, 1), 1},    // 31 days
        {EncodeDate(2024, 2, 1), EncodeDate(2024, 3, 1), 0},    // 29 days
        {EncodeDate(2023, 2, 1), EncodeDate(2023, 3, 1), 0},    // 28 days
        {EncodeDate(2024, 1, 31), EncodeDate(2024, 2, 29), 0},
        {EncodeDate(2024, 3, 1), EncodeDate(2024, 1, 1), 1},    // 60 days
        {EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1), 12},
        {EncodeDate(2024, 1, 1), EncodeDate(2024, 1, 1), 0},
    };
    for (const auto& c : ms) EXPECT_EQ(MonthsBetween(c.a, c.b), c.months) << c.a << " " << c.b;
    EXPECT_EQ(YearsBetween(EncodeDate(2023, 1, 1), EncodeDate(2024, 1, 1)), 0);   // 365 < 365.25
    EXPECT_EQ(YearsBetween(EncodeDate(2024, 1, 1), EncodeDate(2025, 1, 1)), 1);   // 366
    // 90 minutes and 59 seconds: the rest is dropped, not rounded.
    EXPECT_EQ(MinutesBetween(EncodeTime(10, 0, 0, 0), EncodeTime(11, 30, 59, 0)), 90);
    EXPECT_EQ(SecondsBetween(EncodeTime(10, 0, 0, 0), EncodeTime(10, 0, 1, 999)), 1);
    EXPECT_EQ(MilliSecondsBetween(EncodeTime(10, 0, 0, 0), EncodeTime(10, 0, 1, 999)), 1999);
}

TEST(DateTime, DayOfWeekAndYear) {
    EXPECT_EQ(DayOfWeek(0), 7);                          // 1899-12-30 was a Saturday
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 12, 15)), 1);   // Sunday
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 12, 15)), 7);
    EXPECT_EQ(DayOfWeek(EncodeDate(2024, 12, 16)), 2);
    EXPECT_EQ(DayOfTheWeek(EncodeDate(2024, 12, 16)), 1);
    // The time fraction must not move the weekday: -1.5 is noon on day -1, and flooring the double
    // would give day -2, a Thursday.
    EXPECT_EQ(DayOfWeek(-1.5), 6);                       // 1899-12-29 Friday
    EXPECT_EQ(DayOfTheYear(EncodeDate(2024, 12, 31)), 366);
    // 31 + 28 + 1 in a common year.
    EXPECT_EQ(DayOfTheYear(EncodeDate(2023, 3, 1)), 60);
}

TEST(DateTime, StartAndEndOfPeriods) {
    // A mid-month afternoon in a leap February, so that both the time and the month length matter
    // to the results.
    const double d = EncodeDateTime(2024, 2, 10, 15, 30, 0, 0);
    EXPECT_EQ(StartOfTheMonth(d), EncodeDate(2024, 2, 1));
    EXPECT_EQ(EndOfTheMonth(d), EncodeDateTime(2024, 2, 29, 23, 59, 59, 999));
    EXPECT_EQ(EndOfTheMonth(EncodeDate(2023, 2, 1)), EncodeDateTime(2023, 2, 28, 23, 59, 59, 999));
    EXPECT_EQ(StartOfTheDay(d), EncodeDate(2024, 2, 10));
    EXPECT_EQ(EndOfTheDay(d), EncodeDateTime(2024, 2, 10, 23, 59, 59, 999));
    EXPECT_EQ(StartOfTheYear(d), EncodeDate(2024, 1, 1));
    EXPECT_EQ(EndOfTheYear(d), EncodeDateTime(2024, 12, 31, 23, 59, 59, 999));
    EXPECT_EQ(DateOf(d), EncodeDate(2024, 2, 10));
    EXPECT_DOUBLE_EQ(TimeOf(d), EncodeTime(15, 30, 0, 0));
    EXPECT_EQ(DateOf(-1.25), -1);
    EXPECT_EQ(TimeOf(-1.25), 0.25);
    EXPECT_TRUE(SameDate(d, EncodeDate(2024, 2, 10)));
    EXPECT_FALSE(SameDate(d, EncodeDate(2024, 2, 11)));
    // 1e-10 of a day is under 9 microseconds and vanishes in the rounding, while a full
    // millisecond does not.
    EXPECT_TRUE(SameDateTime(d, d + 1e-10));
    EXPECT_FALSE(SameDateTime(d, IncMilliSecond(d)));
}

TEST(DateTime, UnixSeconds) {
    EXPECT_EQ(UnixToDateTime(0), 25569);
    EXPECT_EQ(UnixToDateTime(86400 + 43200), 25570.5);
    EXPECT_EQ(DateTimeToUnix(EncodeDateTime(2024, 2, 29, 12, 0, 0, 0)), 1709208000);
    // 25569 days of 86400 seconds before 1970 is day 0.
    EXPECT_EQ(UnixToDateTime(-2209161600), 0);
    // -2209248000 is midnight at the start of 1899-12-29; the 21600 seconds run forward from
    // there, although the resulting double is further from zero.
    EXPECT_EQ(UnixToDateTime(-2209248000 + 21600), -1.25);   // 1899-12-29 06:00
    EXPECT_EQ(DateTimeToUnix(-1.25), -2209248000 + 21600);
}

TEST(DateTime, NowIsLocalTime) {
    // A fixed zone without daylight saving: UTC-3.
    const char* old = std::getenv("TZ");
    // Copied, because a later setenv or unsetenv may invalidate the pointer getenv returned.
    std::string saved = old ? old : "";
    (void)Now();  // a reading of the previous zone, within the same second
    // In a POSIX zone string the number is what must be added to local time to get UTC, so 3 means
    // UTC-3.
    setenv("TZ", "XXX3", 1);
    // Refreshes the zone globals that Now compares with its cache. With the reading just taken,
    // this checks that the cache is dropped even within the same second.
    tzset();
    const int64_t before = time(nullptr);
    const double now = Now();
    const int64_t after = time(nullptr);
    // DateTimeToUnix applies no offset and so reads the local time as if it were UTC; the three
    // hours bring it back to the real instant.
    const int64_t local = DateTimeToUnix(now) + 3 * 3600;
    EXPECT_GE(local, before);
    // One second of slack, since DateTimeToUnix rounds to the nearest second and a reading at .700
    // goes up, whereas time() truncates.
    EXPECT_LE(local, after + 1);
    EXPECT_EQ(Date(), DateOf(Now()));
    EXPECT_LT(Time(), 1.0);
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    // Restoring the variable is not enough; the zone globals follow only after this call.
    tzset();
}

}  // namespace
