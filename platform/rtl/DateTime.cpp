/*
 * Turns calendar dates and times into day-count doubles and back, and does arithmetic, comparison
 * and zone conversion on them. Decoding goes through toStamp, which rounds to the millisecond and
 * splits off the day; spans and fixed-length steps go through toMilliseconds and fromMilliseconds,
 * where time runs evenly through day zero. Month and year work decodes to civil fields and encodes
 * again, so it raises EConvertError outside years 1 to 9999. The state kept between calls is a
 * per-thread cache in Now.
 */
#include "platform/rtl/DateTime.h"

#include <cmath>
#include <ctime>

namespace rtl {

namespace {

constexpr int64_t MSecsPerDayI = 86400000;
// Days from 0001-01-01 to 1899-12-30: the platform's date origin.
constexpr int64_t DateDelta = 693594;
constexpr double ApproxDaysPerMonth = 30.4375;
constexpr double ApproxDaysPerYear = 365.25;

// Days since 1970-01-01 of a proleptic Gregorian date (any year).
constexpr int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from 1 March, so that a leap day falls at the end; January and February
    // belong to the year before.
    y -= m <= 2;
    // Integer division truncates toward zero, so negative years are shifted first to get a floor:
    // year -1 gives (-1 - 399) / 400 = -1, not 0.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // (153 * n + 2) / 5 is the number of days before the n-th month counted from March: 0, 31, 61
    // for March, April, May. It reproduces the 31 and 30 day pattern without a table.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years always has 146097 days. The final constant shifts the count so that
    // 1970-01-01 comes out as 0.
    return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: the same shift and the same March-based year, with the steps undone in
// reverse.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. The last term matters on the last day of an
    // era: for 146096 it gives 145999 / 365 = 399, and without it the result would be 400.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

// Evaluates to -25569. Subtracting it turns a day count from 1970 into a TDateTime day; adding it
// goes back.
constexpr int64_t Epoch1899 = daysFromCivil(1899, 12, 30);

// A moment split as the platform does: the calendar day (days since
// 1899-12-30) and the milliseconds of that day, the whole value rounded to the
// millisecond first. Negative values keep the time fraction positive.
struct Stamp {
    int64_t day;
    int64_t ms;
};

Stamp toStamp(TDateTime d) {
    // Far outside the calendar (or not a number): clamped so that the
    // arithmetic below stays defined.
    constexpr double Limit = 1e8;
    // Written as a negated comparison so that NaN, which fails every ordering test, is clamped
    // too.
    if (!(d > -Limit)) d = -Limit;
    if (d > Limit) d = Limit;
    // At the limit the product is 8.64e15, which still fits int64 and is below 2^53. Rounding
    // before the split lets a time just under midnight carry into the next day instead of decoding
    // as 24:00.
    const auto total = static_cast<int64_t>(std::nearbyint(d * MSecsPerDay));
    // Both operators truncate toward zero: -1.25 is -108000000 ms, giving day -1 and -21600000 ms,
    // which the next line turns into 06:00.
    Stamp s{total / MSecsPerDayI, total % MSecsPerDayI};
    if (s.ms < 0) s.ms = -s.ms;
    return s;
}

TDateTime fromStamp(int64_t day, int64_t ms) {
    const double t = static_cast<double>(ms) / MSecsPerDay;
    // On a negative day the time moves the value away from zero: day -1 with 06:00 is -1.25, not
    // -0.75.
    return day >= 0 ? static_cast<double>(day) + t : static_cast<double>(day) - t;
}

// Milliseconds on a continuous time line (day 0 00:00 = 0).
int64_t toMilliseconds(TDateTime d) {
    const Stamp s = toStamp(d);
    // Here the time is added even on negative days, so -1.25 becomes -86400000 + 21600000 =
    // -64800000. Differences of raw doubles across day zero would be wrong; differences of these
    // are not.
    return s.day * MSecsPerDayI + s.ms;
}

TDateTime fromMilliseconds(int64_t total) {
    int64_t day = total / MSecsPerDayI;
    int64_t ms = total % MSecsPerDayI;
    // Borrows a day, because a Stamp holds a time from 0 to 86399999: -64800000 divides to day 0
    // and becomes day -1 at 21600000.
    if (ms < 0) {
        ms += MSecsPerDayI;
        --day;
    }
    return fromStamp(day, ms);
}

int64_t spanMs(TDateTime a, TDateTime b) {
    const int64_t x = toMilliseconds(a), y = toMilliseconds(b);
    return x < y ? y - x : x - y;
}

// Puts the time of day of `time` on the date of `date` (the sign rule kept).
TDateTime withTimeOf(TDateTime date, TDateTime time) {
    return fromStamp(toStamp(date).day, toStamp(time).ms);
}

}  // namespace

bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInAMonth(int year, int month) {
    static constexpr int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must come before the table lookup. The 0 result also makes any day of such a month invalid.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

int DaysInAYear(int year) { return IsLeapYear(year) ? 366 : 365; }

bool IsValidDate(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInAMonth(year, month);
}

// Hour 24 and second 60 are refused, so callers holding a leap second must clamp it first.
bool IsValidTime(int hour, int min, int sec, int msec) {
    return hour >= 0 && hour < HoursPerDay && min >= 0 && min < MinsPerHour && sec >= 0 &&
           sec < SecsPerMin && msec >= 0 && msec < MSecsPerSec;
}

bool TryEncodeDate(int year, int month, int day, TDateTime& out) {
    // On failure out keeps its previous value.
    if (!IsValidDate(year, month, day)) return false;
    out = static_cast<double>(daysFromCivil(year, month, day) - Epoch1899);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out) {
    if (!IsValidTime(hour, min, sec, msec)) return false;
    const int64_t ms = ((static_cast<int64_t>(hour) * 60 + min) * 60 + sec) * 1000 + msec;
    out = static_cast<double>(ms) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d))
        throw EConvertError("Argumento inválido para codificar data");
    return d;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime t;
    if (!TryEncodeTime(hour, min, sec, msec, t))
        throw EConvertError("Argumento inválido para codificar hora");
    return t;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    const TDateTime d = EncodeDate(year, month, day);
    const TDateTime t = EncodeTime(hour, min, sec, msec);
    // Same sign rule as fromStamp; plain addition would place 06:00 on 1899-12-29 at -0.75.
    return d >= 0 ? d + t : d - t;
}

void DecodeDate(TDateTime d, int& year, int& month, int& day) {
    const int64_t days = toStamp(d).day;
    // Before 0001-01-01 the platform gives zeros.
    if (days + DateDelta <= 0) {
        // Zeros fail IsValidDate, so functions that decode and encode again raise EConvertError
        // for such a value. There is no matching upper check: later days decode to years above
        // 9999.
        year = month = day = 0;
        return;
    }
    civilFromDays(days + Epoch1899, year, month, day);
}

void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec) {
    int64_t ms = toStamp(d).ms;
    msec = static_cast<int>(ms % 1000);
    ms /= 1000;
    sec = static_cast<int>(ms % 60);
    ms /= 60;
    min = static_cast<int>(ms % 60);
    hour = static_cast<int>(ms / 60);
}

void DecodeDateTime(TDateTime d, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec) {
    DecodeDate(d, year, month, day);
    DecodeTime(d, hour, min, sec, msec);
}

int YearOf(TDateTime d) {
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    return y;
}

int MonthOf(TDateTime d) {
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    return m;
}

int DayOf(TDateTime d) {
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    return dd;
}

int HourOf(TDateTime d) { return static_cast<int>(toStamp(d).ms / 3600000); }
int MinuteOf(TDateTime d) { return static_cast<int>(toStamp(d).ms / 60000 % 60); }
int SecondOf(TDateTime d) { return static_cast<int>(toStamp(d).ms / 1000 % 60); }
int MilliSecondOf(TDateTime d) { return static_cast<int>(toStamp(d).ms % 1000); }

TDateTime Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    // The broken-down local time is kept for the second it was made in and the zone
    // it was made for (tzset changes the zone's globals): readers that stamp every
    // record of a file call this thousands of times a second.
    struct Segundo {
        time_t secs = -1;
        const char* zona = nullptr;
        const char* zonaVerao = nullptr;
        long fuso = 0;
        tm lt{};
    };
    thread_local Segundo ultimo;
    // The zone names are compared as pointers, not as text, with the offset as a further check.
    // The null pointers of a fresh cache force the first conversion.
    if (ts.tv_sec != ultimo.secs || tzname[0] != ultimo.zona || tzname[1] != ultimo.zonaVerao ||
        timezone != ultimo.fuso) {
        const time_t secs = ts.tv_sec;
        localtime_r(&secs, &ultimo.lt);
        ultimo.secs = secs;
        // The globals are stored after localtime_r, which may itself set them; values read earlier
        // could force a needless conversion on the next call.
        ultimo.zona = tzname[0];
        ultimo.zonaVerao = tzname[1];
        ultimo.fuso = timezone;
    }
    const tm& lt = ultimo.lt;
    // Milliseconds come from the fresh clock reading, not from the cache. A leap second is folded
    // into 59 because EncodeTime would raise on 60.
    return EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                          lt.tm_sec > 59 ? 59 : lt.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

// Date and Time each read the clock. A caller needing both should take Now once and split it, or
// the two may fall on either side of midnight.
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

TDateTime DateOf(TDateTime d) { return static_cast<double>(toStamp(d).day); }
TDateTime TimeOf(TDateTime d) { return static_cast<double>(toStamp(d).ms) / MSecsPerDay; }

int DayOfWeek(TDateTime d) {
    const int64_t t = toStamp(d).day + DateDelta;
    // DateDelta makes 0001-01-01 day 1, a Monday, so remainder 0 is Sunday. The added 7 keeps the
    // remainder non-negative for days before that. Day 0 gives 693594 % 7 = 6, hence 7, Saturday.
    return static_cast<int>(((t % 7) + 7) % 7) + 1;
}

int DayOfTheWeek(TDateTime d) {
    const int64_t t = toStamp(d).day + DateDelta - 1;
    return static_cast<int>(((t % 7) + 7) % 7) + 1;
}

int DayOfTheYear(TDateTime d) {
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    return static_cast<int>(daysFromCivil(y, m, dd) - daysFromCivil(y, 1, 1)) + 1;
}

TDateTime IncMonth(TDateTime d, int months) {
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    // Months are counted from year 0 so that the carry is plain division: 2024-05 less 17 is 24288
    // + 4 - 17 = 24275, which is year 2022, index 11, December.
    const int64_t total = static_cast<int64_t>(y) * 12 + (m - 1) + months;
    int64_t ny = total / 12, nm = total % 12;
    if (nm < 0) {
        nm += 12;
        --ny;
    }
    y = static_cast<int>(ny);
    m = static_cast<int>(nm) + 1;
    const int last = DaysInAMonth(y, m);
    if (dd > last) dd = last;
    // The time is joined by the sign rule instead of by addition, since the step may cross day
    // zero. EncodeDate raises if the target year leaves 1 to 9999.
    return withTimeOf(EncodeDate(y, m, dd), d);
}

TDateTime IncYear(TDateTime d, int years) { return IncMonth(d, years * 12); }

TDateTime IncDay(TDateTime d, int days) {
    // The product needs 64 bits: 25 days are already 2160000000 ms.
    return fromMilliseconds(toMilliseconds(d) + static_cast<int64_t>(days) * MSecsPerDayI);
}
TDateTime IncHour(TDateTime d, int64_t hours) {
    return fromMilliseconds(toMilliseconds(d) + hours * 3600000);
}
TDateTime IncMinute(TDateTime d, int64_t minutes) {
    return fromMilliseconds(toMilliseconds(d) + minutes * 60000);
}
TDateTime IncSecond(TDateTime d, int64_t seconds) {
    return fromMilliseconds(toMilliseconds(d) + seconds * 1000);
}
TDateTime IncMilliSecond(TDateTime d, int64_t msecs) {
    return fromMilliseconds(toMilliseconds(d) + msecs);
}

// Whole days of the span; months and years are the span divided by the
// average month (30.4375 days) and year (365.25 days), truncated, as the
// platform computes them.
int DaysBetween(TDateTime a, TDateTime b) { return static_cast<int>(spanMs(a, b) / MSecsPerDayI); }

int MonthsBetween(TDateTime a, TDateTime b) {
    // A calendar period can fall short of the average: 365 days / 30.4375 is 11.99 and gives 11,
    // while 366 days give 12.
    return static_cast<int>(static_cast<double>(spanMs(a, b)) / MSecsPerDay / ApproxDaysPerMonth);
}

int YearsBetween(TDateTime a, TDateTime b) {
    return static_cast<int>(static_cast<double>(spanMs(a, b)) / MSecsPerDay / ApproxDaysPerYear);
}

int64_t HoursBetween(TDateTime a, TDateTime b) { return spanMs(a, b) / 3600000; }
int64_t MinutesBetween(TDateTime a, TDateTime b) { return spanMs(a, b) / 60000; }
int64_t SecondsBetween(TDateTime a, TDateTime b) { return spanMs(a, b) / 1000; }
int64_t MilliSecondsBetween(TDateTime a, TDateTime b) { return spanMs(a, b); }

TDateTime StartOfTheMonth(TDateTime d) {
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    return EncodeDate(y, m, 1);
}

TDateTime EndOfTheMonth(TDateTime d) {
    int y, m, dd;
    DecodeDate(d, y, m, dd);
    // The last millisecond of the month, so it serves as an inclusive upper bound at this type's
    // resolution.
    return EncodeDateTime(y, m, DaysInAMonth(y, m), 23, 59, 59, 999);
}

TDateTime StartOfTheDay(TDateTime d) { return DateOf(d); }

// Built from the stamp without encoding, so it does not raise outside the calendar, unlike the
// month and year versions.
TDateTime EndOfTheDay(TDateTime d) { return fromStamp(toStamp(d).day, MSecsPerDayI - 1); }

TDateTime StartOfTheYear(TDateTime d) { return EncodeDate(YearOf(d), 1, 1); }

TDateTime EndOfTheYear(TDateTime d) { return EncodeDateTime(YearOf(d), 12, 31, 23, 59, 59, 999); }

// Both values are rounded to the millisecond first, so one a few microseconds before midnight
// counts as the next day.
bool SameDate(TDateTime a, TDateTime b) { return toStamp(a).day == toStamp(b).day; }

bool SameDateTime(TDateTime a, TDateTime b) { return toMilliseconds(a) == toMilliseconds(b); }

// 1970-01-01 is day 25569.
TDateTime UnixToDateTime(int64_t unixSeconds) {
    return fromMilliseconds((int64_t{25569} * 86400 + unixSeconds) * 1000);
}

int64_t DateTimeToUnix(TDateTime d) {
    const int64_t ms = toMilliseconds(d) - int64_t{25569} * MSecsPerDayI;
    // Rounded to the nearest second, halves away from zero.
    return ms >= 0 ? (ms + 500) / 1000 : -((-ms + 500) / 1000);
}

}  // namespace rtl

namespace rtl {

TDateTime LocalToUTC(TDateTime local) {
    // struct tm has no milliseconds, so they are taken off here and put back on the result.
    const TDateTime segundos = IncMilliSecond(local, -MilliSecondOf(local));
    tm lt{};
    lt.tm_year = YearOf(segundos) - 1900;
    lt.tm_mon = MonthOf(segundos) - 1;
    lt.tm_mday = DayOf(segundos);
    lt.tm_hour = HourOf(segundos);
    lt.tm_min = MinuteOf(segundos);
    lt.tm_sec = SecondOf(segundos);
    // Leaves it to mktime to work out whether daylight saving applies on that date.
    lt.tm_isdst = -1;
    const time_t t = mktime(&lt);
    return IncMilliSecond(UnixToDateTime(static_cast<int64_t>(t)), MilliSecondOf(local));
}

TDateTime UTCToLocal(TDateTime utc) {
    // DateTimeToUnix rounds to the nearest second, so the milliseconds must go first: 10:00:00.700
    // would become 10:00:01 and end as 10:00:01.700 once they are added back.
    const time_t t = static_cast<time_t>(DateTimeToUnix(IncMilliSecond(utc, -MilliSecondOf(utc))));
    tm lt{};
    localtime_r(&t, &lt);
    return IncMilliSecond(EncodeDateTime(lt.tm_year + 1900, lt.tm_mon + 1, lt.tm_mday, lt.tm_hour, lt.tm_min,
                                         lt.tm_sec > 59 ? 59 : lt.tm_sec, 0),
                          MilliSecondOf(utc));
}

}  // namespace rtl
