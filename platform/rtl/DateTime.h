#pragma once
// TDateTime: days since 1899-12-30 as a double, the time of day as its fraction.
// Negative values count backwards with the time fraction taken as positive
// (the original platform's rule): -1.25 is 1899-12-29 06:00.
#include <cstdint>

#include "platform/rtl/Exception.h"

namespace rtl {

using TDateTime = double;

constexpr double MSecsPerDay = 86400000.0;
constexpr int HoursPerDay = 24;
constexpr int MinsPerHour = 60;
constexpr int SecsPerMin = 60;
constexpr int MSecsPerSec = 1000;
// 0001-01-01 .. 9999-12-31
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958465.99999999;

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month);
int DaysInAYear(int year);

bool IsValidDate(int year, int month, int day);
bool IsValidTime(int hour, int min, int sec, int msec);
bool TryEncodeDate(int year, int month, int day, TDateTime& out);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& out);
// Raise EConvertError on invalid components.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

void DecodeDate(TDateTime d, int& year, int& month, int& day);
void DecodeTime(TDateTime d, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime d, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec);
int YearOf(TDateTime d);
int MonthOf(TDateTime d);
int DayOf(TDateTime d);
int HourOf(TDateTime d);
int MinuteOf(TDateTime d);
int SecondOf(TDateTime d);
int MilliSecondOf(TDateTime d);

// Local time of the machine.
TDateTime Now();
TDateTime Date();
TDateTime Time();

TDateTime DateOf(TDateTime d);   // the date part (time 00:00)
TDateTime TimeOf(TDateTime d);   // the time part

// 1 = Sunday .. 7 = Saturday
int DayOfWeek(TDateTime d);
// ISO: 1 = Monday .. 7 = Sunday
int DayOfTheWeek(TDateTime d);
int DayOfTheYear(TDateTime d);

// Month arithmetic keeps the day, clamped to the last day of the target month.
TDateTime IncMonth(TDateTime d, int months = 1);
TDateTime IncYear(TDateTime d, int years = 1);
TDateTime IncDay(TDateTime d, int days = 1);
TDateTime IncHour(TDateTime d, int64_t hours = 1);
TDateTime IncMinute(TDateTime d, int64_t minutes = 1);
TDateTime IncSecond(TDateTime d, int64_t seconds = 1);
TDateTime IncMilliSecond(TDateTime d, int64_t msecs = 1);

// Whole days, months, ... between two moments (absolute, truncated).
int DaysBetween(TDateTime a, TDateTime b);
int MonthsBetween(TDateTime a, TDateTime b);
int YearsBetween(TDateTime a, TDateTime b);
int64_t HoursBetween(TDateTime a, TDateTime b);
int64_t MinutesBetween(TDateTime a, TDateTime b);
int64_t SecondsBetween(TDateTime a, TDateTime b);
int64_t MilliSecondsBetween(TDateTime a, TDateTime b);

TDateTime StartOfTheMonth(TDateTime d);
TDateTime EndOfTheMonth(TDateTime d);    // last day, 23:59:59.999
TDateTime StartOfTheDay(TDateTime d);
TDateTime EndOfTheDay(TDateTime d);
TDateTime StartOfTheYear(TDateTime d);
TDateTime EndOfTheYear(TDateTime d);

bool SameDate(TDateTime a, TDateTime b);
bool SameDateTime(TDateTime a, TDateTime b);   // equal to the millisecond

// Unix seconds (UTC, no offset applied) <-> TDateTime.
TDateTime UnixToDateTime(int64_t unixSeconds);
int64_t DateTimeToUnix(TDateTime d);
// The machine's local time <-> the same instant in UTC (the zone's rules of
// that date; milliseconds kept).
TDateTime LocalToUTC(TDateTime local);
TDateTime UTCToLocal(TDateTime utc);

}  // namespace rtl
