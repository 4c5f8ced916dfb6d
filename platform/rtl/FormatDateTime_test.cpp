/*
 * Checks formatting and parsing of dates and times against tables of inputs and expected results,
 * mostly with default-constructed settings whose separators and names are Brazilian Portuguese.
 * Formatting cases share one fixed moment, chosen so that month, minute, second and milliseconds
 * show whether zeros were padded. Parsing cases check the throwing, Try and Def forms together,
 * including that a failed date parse leaves the output alone. Tests that need other separators or
 * another date order change their own copy of the settings.
 */
#include <gtest/gtest.h>

#include "platform/rtl/Format.h"

using namespace rtl;

namespace {

// Tuesday, 5 March 2024, 14:07:09.045
const TDateTime Momento = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);

struct MaskCase {
    const char* mask;
    const char* expected;
};

// Each row formats the same moment. Rows with one letter more than the element needs, such as
// "nnn", check that the width is capped, and the empty mask must match "c".
TEST(FormatDateTime, EveryMaskElement) {
    const TFormatSettings fs;
    const MaskCase cases[] = {
        {"d", "5"},
        {"dd", "05"},
        {"ddd", "ter"},
        {"dddd", "terça-feira"},
        {"ddddd", "05/03/2024"},
        {"dddddd", "terça-feira, 5 de março de 2024"},
        {"m", "3"},
        {"mm", "03"},
        {"mmm", "mar"},
        {"mmmm", "março"},
        {"y", "24"},
        {"yy", "24"},
        {"yyy", "2024"},
        {"yyyy", "2024"},
        {"h", "14"},
        {"hh", "14"},
        {"n", "7"},
        {"nn", "07"},
        {"nnn", "07"},
        {"s", "9"},
        {"ss", "09"},
        {"z", "45"},
        {"zzz", "045"},
        {"t", "14:07"},
        {"tt", "14:07:09"},
        {"c", "05/03/2024 14:07:09"},
        {"", "05/03/2024 14:07:09"},
        {"aaa", "ter"},
        {"aaaa", "terça-feira"},
        {"DD/MM/YYYY", "05/03/2024"},
        {"dd/mm/yyyy hh:nn:ss.zzz", "05/03/2024 14:07:09.045"},
        // "m" right after an hour is the minute; after the minute it is the month again.
        {"hh:mm", "14:07"},
        {"h:mm:ss mm", "14:07:09 03"},
        {"hhmm", "1407"},
        {"yyyymmddhhmmss", "20240305140709"},
        // 12-hour clock
        {"hh:nn am/pm", "02:07 pm"},
        {"h AM/PM", "2 PM"},
        {"hh a/p", "02 p"},
        {"hh A/P", "02 P"},
        {"hh ampm", "02 PM"},
        {"hh 'am/pm'", "14 am/pm"},
        // literals
        {"'dia' dd", "dia 05"},
        {"\"mm\" mm", "mm 03"},
        {"dd 'de' mmmm 'de' yyyy", "05 de março de 2024"},
        {"'sem fim", "sem fim"},
        {"dd x q", "05 x q"},
        {"dd-mm", "05-03"},
    };
    // The mask is streamed into the message, so a failure names its row.
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.mask, Momento, fs), c.expected) << c.mask;
}

TEST(FormatDateTime, MorningMidnightAndNegativeDates) {
    const TFormatSettings fs;
    // Hour 0 shows as 12 with am, and noon below shows as 12 with p, the two ends of the 12-hour
    // conversion.
    EXPECT_EQ(FormatDateTime("h:nn am/pm", EncodeDateTime(2024, 3, 5, 0, 30, 0, 0), fs), "12:30 am");
    EXPECT_EQ(FormatDateTime("h:nn ampm", EncodeDateTime(2024, 3, 5, 9, 5, 0, 0), fs), "9:05 AM");
    EXPECT_EQ(FormatDateTime("h:nn a/p", EncodeDateTime(2024, 3, 5, 12, 0, 0, 0), fs), "12:00 p");
    // At exactly midnight "c" leaves the time out altogether.
    EXPECT_EQ(FormatDateTime("c", EncodeDate(2024, 3, 5), fs), "05/03/2024");
    // Day 0 is 30/12/1899. The whole part -1 is the day before it, and the fraction 0.25 counts
    // forward from midnight, giving 06:00.
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", -1.25, fs), "29/12/1899 06:00");
    EXPECT_EQ(FormatDateTime("dddd", EncodeDate(2024, 3, 9), fs), "sábado");
}

TEST(FormatDateTime, SeparatorsComeFromTheSettings) {
    TFormatSettings fs;
    // The '/' and ':' in a mask are placeholders replaced from the settings, but inside quotes
    // they stay as written.
    fs.DateSeparator = '-';
    fs.TimeSeparator = '.';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy hh:nn", Momento, fs), "05-03-2024 14.07");
    EXPECT_EQ(FormatDateTime("'dd/mm'", Momento, fs), "dd/mm");
    fs.ShortDateFormat = "yyyy/mm/dd";
    EXPECT_EQ(DateToStr(Momento, fs), "2024-03-05");
}

TEST(FormatDateTime, ToStrForms) {
    const TFormatSettings fs;
    EXPECT_EQ(DateToStr(Momento, fs), "05/03/2024");
    EXPECT_EQ(TimeToStr(Momento, fs), "14:07:09");
    EXPECT_EQ(DateTimeToStr(Momento, fs), "05/03/2024 14:07:09");
    EXPECT_EQ(DateTimeToStr(EncodeDate(2024, 3, 5), fs), "05/03/2024");
    // TimeToStr prints midnight in full, unlike "c", which drops it.
    EXPECT_EQ(TimeToStr(0, fs), "00:00:00");
}

TEST(StrToDate, ValidTexts) {
    const TFormatSettings fs;
    const struct {
        const char* text;
        int y, m, d;
    } cases[] = {
        {"05/03/2024", 2024, 3, 5},  {"5/3/2024", 2024, 3, 5},     {" 5 / 3 / 2024 ", 2024, 3, 5},
        {"29/02/2024", 2024, 2, 29}, {"05/03/24", 2024, 3, 5},     {"31/12/99", 1999, 12, 31},
        {"01/01/0001", 1, 1, 1},     {"31/12/9999", 9999, 12, 31}, {"05/03/2024/", 2024, 3, 5},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StrToDate(c.text, fs), EncodeDate(c.y, c.m, c.d)) << c.text;
        // -7 is none of the expected dates, so the comparison below proves that the call wrote its
        // result.
        TDateTime out = -7;
        EXPECT_TRUE(TryStrToDate(c.text, out, fs)) << c.text;
        EXPECT_EQ(out, EncodeDate(c.y, c.m, c.d));
    }
    // Day and month alone take the current year.
    EXPECT_EQ(StrToDate("05/03", fs), EncodeDate(YearOf(Date()), 3, 5));
}

TEST(StrToDate, InvalidTextsRaise) {
    const TFormatSettings fs;
    // Each row fails for one cause: no number, an impossible day or month, the wrong separator,
    // leftover text or a missing part. A date with a valid time is refused too, because this
    // function accepts a date alone.
    for (const char* text : {"", "abc", "31/02/2024", "29/02/2023", "00/01/2024", "05/13/2024",
                             "05-03-2024", "05/03/2024x", "05/03/2024 10:00", "5", "/03/2024",
                             "05/03/"}) {
        TDateTime out = -7;
        EXPECT_FALSE(TryStrToDate(text, out, fs)) << text;
        EXPECT_EQ(out, -7);
        EXPECT_EQ(StrToDateDef(text, 123, fs), 123) << text;
        EXPECT_THROW(StrToDate(text, fs), EConvertError) << text;
    }
    try {
        StrToDate("31/02/2024", fs);
        // Reached only if nothing was thrown.
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'31/02/2024' não é uma data válida");
    }
}

TEST(StrToDate, TwoDigitYearWindowAndDateOrder) {
    TFormatSettings fs;
    fs.TwoDigitYearCenturyWindow = 0;   // the current century
    // With a window of 0 the two digits are simply added to the current century, even when that
    // lies far in the future.
    EXPECT_EQ(YearOf(StrToDate("01/01/99", fs)), YearOf(Date()) / 100 * 100 + 99);
    fs.ShortDateFormat = "yyyy-mm-dd";
    fs.DateSeparator = '-';
    EXPECT_EQ(StrToDate("2024-03-05", fs), EncodeDate(2024, 3, 5));
    TDateTime out;
    // The separator is now '-', so text with slashes is refused before the order of its parts
    // matters.
    EXPECT_FALSE(TryStrToDate("05/03/2024", out, fs));
    // The order comes from the first letter of the format, so 03/05 is now 5 March.
    fs.ShortDateFormat = "mm/dd/yyyy";
    fs.DateSeparator = '/';
    EXPECT_EQ(StrToDate("03/05/2024", fs), EncodeDate(2024, 3, 5));
}

TEST(StrToTime, Forms) {
    const TFormatSettings fs;
    // Covers an hour alone, the marker on either side of the time, both 12 o'clock cases, and ",5"
    // read as 5 ms, not half a second.
    const struct {
        const char* text;
        int h, n, s, z;
    } ok[] = {
        {"14:07:09", 14, 7, 9, 0}, {"14:07", 14, 7, 0, 0},  {"9", 9, 0, 0, 0},
        {"2:07 PM", 14, 7, 0, 0},  {"12:00 am", 0, 0, 0, 0}, {"PM 1:15", 13, 15, 0, 0},
        {"12:30 PM", 12, 30, 0, 0}, {"14:07:09,5", 14, 7, 9, 5}, {" 23:59:59 ", 23, 59, 59, 0},
    };
    for (const auto& c : ok) EXPECT_EQ(StrToTime(c.text, fs), EncodeTime(c.h, c.n, c.s, c.z)) << c.text;
    // With a marker the hour must lie from 1 to 12, which rules out "13:00 PM" and "0:30 AM";
    // "10:" lacks the number its separator calls for.
    for (const char* bad : {"", "24:00", "13:00 PM", "0:30 AM", "10:60", "10:", "10:00x", "ab"}) {
        TDateTime out = -7;
        EXPECT_FALSE(TryStrToTime(bad, out, fs)) << bad;
        EXPECT_THROW(StrToTime(bad, fs), EConvertError) << bad;
    }
    try {
        StrToTime("25:00", fs);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'25:00' não é uma hora válida");
    }
}

TEST(StrToDateTime, Forms) {
    const TFormatSettings fs;
    EXPECT_EQ(StrToDateTime("05/03/2024 14:07:09", fs), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
    EXPECT_EQ(StrToDateTime("05/03/2024", fs), EncodeDate(2024, 3, 5));
    EXPECT_EQ(StrToDateTime("14:07", fs), EncodeTime(14, 7, 0, 0));
    // The day is -1 and the time is subtracted from it, so this reads back the value formatted
    // from -1.25 above.
    EXPECT_EQ(StrToDateTime("29/12/1899 06:00", fs), -1.25);
    // The "c" text carries no milliseconds, so only a moment on a whole second survives the round
    // trip.
    const TDateTime noMs = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
    EXPECT_EQ(StrToDateTime(DateTimeToStr(noMs, fs), fs), noMs);
    // "05/03/2024 x" reads a date and then fails on the rest. "32/03/2024 10:00" is no date, and
    // as a time it fails as well.
    for (const char* bad : {"05/03/2024 25:00", "05/03/2024 x", "32/03/2024 10:00", "x"}) {
        TDateTime out = -7;
        EXPECT_FALSE(TryStrToDateTime(bad, out, fs)) << bad;
        EXPECT_EQ(out, -7);
        EXPECT_EQ(StrToDateTimeDef(bad, 5, fs), 5);
    }
    try {
        StrToDateTime("x", fs);
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' não é uma data e hora válida");
    }
}

}  // namespace
