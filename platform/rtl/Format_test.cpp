/*
 * Pins down the exact text produced and accepted by the number conversions: Format with its
 * arguments, FormatFloat and FormatCurr with masks, plain conversions to text, and parsing back.
 * Most tests are tables of input and expected output, run in a loop that prints the failing row.
 * Calls without a settings argument are expected to use a decimal comma, a thousands point and
 * "R$"; tests for other conventions pass their own settings. Parsing tests check the throwing, Try
 * and Def forms against each other. One test runs the same conversions under two C locales, to
 * show that machine text does not depend on them.
 */
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/rtl/LocaleTest.h"

using namespace rtl;

namespace {
}  // namespace

TEST(Format, IntegersAndTexts) {
    // For integers the precision is a minimum number of digits filled with zeros, so 42 becomes
    // 00042; the sign of -12 below is not counted among the five.
    EXPECT_EQ(Format("%s %5.5d", {"abc", 42}), "abc 00042");
    EXPECT_EQ(Format("%5.5d - %s", {7, "Seção"}), "00007 - Seção");
    EXPECT_EQ(Format("%.5d", {-12}), "-00012");
    EXPECT_EQ(Format("%5d|%-5d|", {42, 42}), "   42|42   |");
    // The magnitude of INT64_MIN does not fit in int64_t, so simply negating it before printing
    // would overflow.
    EXPECT_EQ(Format("%d", {INT64_MIN}), "-9223372036854775808");
    EXPECT_EQ(Format("%d %u", {7u, 42u}), "7 42");
    // The argument is taken as 64 bits, so -1 prints as 2^64 - 1.
    EXPECT_EQ(Format("%u", {-1}), "18446744073709551615");
    EXPECT_EQ(Format("%x %.4x %X", {255, 255, 48879}), "FF 00FF BEEF");
    // Width and precision count characters, not bytes: "Ação" has 4 characters but 6 bytes in
    // UTF-8, and gets 6 blanks to reach 10. Cutting by bytes would split the ç in "%.2s" below.
    EXPECT_EQ(Format("[%-10.10s]", {"Ação"}), "[Ação      ]");
    EXPECT_EQ(Format("[%-10.10s]", {"abcdefghijklmn"}), "[abcdefghij]");
    EXPECT_EQ(Format("[%10s]", {"ção"}), "[       ção]");
    EXPECT_EQ(Format("[%.2s]", {"ção"}), "[çã]");
    EXPECT_EQ(Format("%s", {std::string("texto")}), "texto");
    EXPECT_EQ(Format("100%% %s", {"ok"}), "100% ok");
    EXPECT_EQ(Format("sem argumentos", {}), "sem argumentos");
    EXPECT_EQ(Format("%p", {static_cast<const void*>(nullptr)}), "0000000000000000");
}

TEST(Format, IndexAndStar) {
    // An explicit index also moves the running position: after %0 the plain %s takes argument 1,
    // hence the final "b".
    EXPECT_EQ(Format("%1:s %0:s %s", {"a", "b"}), "b a b");
    EXPECT_EQ(Format("%0:s-%0:s", {"x"}), "x-x");
    EXPECT_EQ(Format("%*d", {5, 42}), "   42");
    EXPECT_EQ(Format("%-*d|", {4, 7}), "7   |");
    EXPECT_EQ(Format("%.*f", {1, 2.25}), "2,3");
    // The stars take their arguments in order, width 6 and then precision 2, before the value
    // itself.
    EXPECT_EQ(Format("%*.*f", {6, 2, 3.14159}), "  3,14");
}

TEST(Format, Floats) {
    struct Case {
        const char* fmt;
        double v;
        const char* expected;
    };
    // Rounding follows the decimal text of the value, half away from zero: the double nearest
    // 2.675 lies slightly below it, yet the result is 2,68. A value that rounds to zero loses its
    // minus sign. In %e and %g the precision counts significant digits, not decimals, so "%.3e"
    // gives 1,23; %g turns to an exponent when the whole part needs more digits than that, as
    // 1234,5 does with 3.
    const Case cases[] = {
        {"%2.2f", 3.14159, "3,14"},
        {"%.2f", 2.675, "2,68"},
        {"%.2f", 1.005, "1,01"},
        {"%.2f", 0.125, "0,13"},
        {"%.2f", -0.125, "-0,13"},
        {"%.2f", -0.001, "0,00"},
        {"%f", 1.0, "1,00"},
        {"%.0f", 2.5, "3"},
        {"%.0f", -2.5, "-3"},
        {"%8.3f", -1.5, "  -1,500"},
        {"%.2f", 1e20, "100000000000000000000,00"},
        {"%.2n", 1234567.891, "1.234.567,89"},
        {"%n", -1234.5, "-1.234,50"},
        {"%.0n", 999.5, "1.000"},
        {"%n", 100.0, "100,00"},
        {"%m", 1234.5, "R$ 1.234,50"},
        {"%m", -1234.5, "-R$ 1.234,50"},
        {"%m", -0.001, "R$ 0,00"},
        {"%e", 1234.5, "1,23450000000000E+003"},
        {"%.3e", -0.000123456, "-1,23E-004"},
        {"%.3e", 0.0, "0,00E+000"},
        {"%g", 1234.5, "1234,5"},
        {"%g", 0.1 + 0.2, "0,3"},
        {"%g", 1e20, "1E20"},
        {"%.3g", 1234.5, "1,23E3"},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.fmt, {c.v}), c.expected) << c.fmt << " " << c.v;
    // NaN and the infinities print as words, whatever the precision.
    EXPECT_EQ(Format("%f", {std::numeric_limits<double>::quiet_NaN()}), "NAN");
    EXPECT_EQ(Format("%f", {-HUGE_VAL}), "-INF");
}

TEST(Format, CurrencyAndIntegerArguments) {
    // The raw value counts ten-thousandths, so 12345 is 1.2345.
    EXPECT_EQ(Format("%.3f", {Currency::FromRaw(12345)}), "1,235");   // exact decimal, tie away
    EXPECT_EQ(Format("%m", {Currency(0)}), "R$ 0,00");
    // All 19 digits of INT64_MAX count here, more than a double can hold, so the amount must be
    // formatted as an integer.
    EXPECT_EQ(Format("%m", {Currency::FromRaw(INT64_MAX)}), "R$ 922.337.203.685.477,58");
    EXPECT_EQ(Format("%n", {Currency::FromRaw(-12345678)}), "-1.234,57");
    // An integer is accepted where a float is expected; the opposite, 1.5 for %d, raises an error
    // in BadFormatsRaise.
    EXPECT_EQ(Format("%.2f", {5}), "5,00");
}

TEST(Format, OtherSettings) {
    // This is a copy, so the changes below do not leak into the settings other tests use.
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ',';
    fs.CurrencyString = "$";
    // These two codes choose the layout seen below: the symbol directly before the amount, and
    // parentheses in place of a minus sign.
    fs.CurrencyFormat = 0;
    fs.NegCurrFormat = 0;
    EXPECT_EQ(Format("%.2f %n", {2.675, 1234.5}, fs), "2.68 1,234.50");
    EXPECT_EQ(Format("%m|%m", {1.5, -1.5}, fs), "$1.50|($1.50)");
    // The invariant settings print no thousands separator, even for %n, which normally groups.
    EXPECT_EQ(Format("%.2n", {1234567.891}, InvariantFormatSettings()), "1234567.89");
    EXPECT_EQ(Format("%.1f", {0.25}, InvariantFormatSettings()), "0.3");
}

TEST(Format, BadFormatsRaise) {
    // Types are not converted between text, integer and decimal here: text or a fraction is
    // refused for %d, and an integer for %s.
    EXPECT_THROW(Format("%d", {"abc"}), EConvertError);
    EXPECT_THROW(Format("%d", {1.5}), EConvertError);
    EXPECT_THROW(Format("%d", {Currency::FromRaw(1)}), EConvertError);
    EXPECT_THROW(Format("%s", {5}), EConvertError);
    EXPECT_THROW(Format("%f", {"x"}), EConvertError);
    // The remaining cases are a missing argument, an unknown letter and a specifier that the text
    // ends before completing.
    EXPECT_THROW(Format("%d %d", {1}), EConvertError);
    EXPECT_THROW(Format("%y", {1}), EConvertError);
    EXPECT_THROW(Format("abc%", {}), EConvertError);
    EXPECT_THROW(Format("%5", {1}), EConvertError);
    try {
        Format("%d", {"abc"});
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Formato '%d' inválido ou incompatível com o argumento");
    }
}

// In a mask 0 forces a digit and # shows one only if it is significant, so 0.5 with "#.##" is ",5"
// and 0 is empty text. A comma anywhere among the digits turns on grouping. Whole digits beyond
// the mask still print, as 1234 does with "0".
TEST(FormatFloat, Masks) {
    struct Case {
        const char* mask;
        double v;
        const char* expected;
    };
    // Literals between digits keep their place, so 1234 with "00-00" is 12-34, and % is a plain
    // literal that does not multiply by 100. With "00.0E+0" two whole digits are shown, so 1234 is
    // 12,3E+2; E+ prints the exponent's sign in both directions, E- only when negative. Rounding
    // can carry into the exponent: -9.999 becomes -1,00e+01. A value as large as 1e20 ignores the
    // mask and takes the general form, as does an empty mask.
    const Case cases[] = {
        {",0.00", 1234567.891, "1.234.567,89"},
        {",0.00", 0.0, "0,00"},
        {",0.00", -1234.5, "-1.234,50"},
        {",0.00", 123456789012.345, "123.456.789.012,35"},
        {",0.00", -0.004, "0,00"},
        {",0.00", -0.0, "0,00"},
        {"0.00", 2.675, "2,68"},
        {"0.00", 1.005, "1,01"},
        {"0.00", 0.125, "0,13"},
        {"0.00", -0.125, "-0,13"},
        {"0.00", 0.995, "1,00"},
        {"#,##0.00", 1234.5, "1.234,50"},
        {"#,##0", 1234567.0, "1.234.567"},
        {"#,##0", 999.5, "1.000"},
        {"###,###,##0.00", 12.0, "12,00"},
        {"#,###,##0.00", 9876543.21, "9.876.543,21"},
        {"#.##", 0.0, ""},
        {"#.##", 0.5, ",5"},
        {"0.##", 1.5, "1,5"},
        {"0.##", 1.0, "1"},
        {"0.00##", 1.23456, "1,2346"},
        {",0.00##", 1.2, "1,20"},
        {",0.####", 2.5, "2,5"},
        {"#,##0.####", 1234.56789, "1.234,5679"},
        {"000", 7.0, "007"},
        {"00000", 123.0, "00123"},
        {"0", 1234.0, "1234"},
        {"00-00", 1234.0, "12-34"},
        {"0000000", -42.0, "-0000042"},
        {"##0.###%", 12.5, "12,5%"},
        {"##0.#%", 7.25, "7,3%"},
        {"\"R$ \"#,##0.00", 1234.5, "R$ 1.234,50"},
        {"'Total: '0", 5.0, "Total: 5"},
        {"0 kg", 5.0, "5 kg"},
        {"0' un.'", 3.0, "3 un."},
        {"***;***;***", 5.0, "***"},
        {"***;***;***", -5.0, "***"},
        {"0.00E+00", 1234.5, "1,23E+03"},
        {"0.00E+00", 0.000123, "1,23E-04"},
        {"0.00E+00", 0.0, "0,00E+00"},
        {"0.0E-0", 1234.5, "1,2E3"},
        {"0.0E-0", 0.00012, "1,2E-4"},
        {"00.0E+0", 1234.0, "12,3E+2"},
        {"0.00e+00", -9.999, "-1,00e+01"},
        {"0.00", 1e20, "1E20"},
        {"", 1.5, "1,5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.mask, c.v), c.expected) << c.mask << " " << c.v;
    EXPECT_EQ(FormatFloat("0.00", std::numeric_limits<double>::quiet_NaN()), "NAN");
}

TEST(FormatFloat, Sections) {
    struct Case {
        const char* mask;
        double v;
        const char* expected;
    };
    // Sections are positive, negative and zero, and are chosen after rounding: 0.001 rounds to
    // 0,00 and so prints "zero". The negative section gets no minus of its own, but if it is empty
    // the first section is used with a minus. With two sections -0.001 falls back to the first,
    // without a sign. A semicolon inside quotes does not divide sections, and a fourth section is
    // ignored.
    const Case cases[] = {
        {"0.00;(0.00);zero", -5.0, "(5,00)"},
        {"0.00;(0.00);zero", 5.0, "5,00"},
        {"0.00;(0.00);zero", 0.0, "zero"},
        {"0.00;(0.00);zero", 0.001, "zero"},
        {"0.00;(0.00);zero", -0.001, "zero"},
        {"0.00;(0.00)", -0.001, "0,00"},
        {"0.00;;zero", -5.0, "-5,00"},
        {"0.00;;zero", 0.0, "zero"},
        {"##0.###%;;-", 0.0, "-"},
        {"##0.###%;;-", -2.5, "-2,5%"},
        {"0.00;-0.00;", 0.0, "0,00"},
        {"0;\"neg;ativo\"", -1.0, "neg;ativo"},
        {"0;-0;zero;ignored", 0.0, "zero"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.mask, c.v), c.expected) << c.mask << " " << c.v;
}

TEST(FormatFloat, OtherSeparators) {
    TFormatSettings fs = FormatSettings();
    fs.DecimalSeparator = '.';
    fs.ThousandSeparator = ',';
    // In a mask ',' and '.' are fixed symbols; the settings decide which characters are printed
    // for them.
    EXPECT_EQ(FormatFloat(",0.00", 1234567.891, fs), "1,234,567.89");
    EXPECT_EQ(FormatFloat(",0.00", 1234567.891, InvariantFormatSettings()), "1234567.89");
}

TEST(FormatCurr, Masks) {
    struct Case {
        const char* mask;
        int64_t raw;
        const char* expected;
    };
    // Raw values are ten-thousandths: 12345 is 1.2345, which is 1,23 with two decimals and, being
    // a tie, 1,235 with three. The raw value 40 is 0.0040, which rounds to zero and selects the
    // zero section. Both ends of the int64_t range must come out exact, which a detour through
    // double could not guarantee.
    const Case cases[] = {
        {",0.00", 12345678, "1.234,57"},
        {"0.00", 12345, "1,23"},
        {"0.000", 12345, "1,235"},
        {"0.00", -12350, "-1,24"},
        {"#,##0.00;(#,##0.00)", -12345000, "(1.234,50)"},
        {"#,##0.00;(#,##0.00);-", 0, "-"},
        {"#,##0.00;(#,##0.00);-", 40, "-"},
        {",0.0000", INT64_MAX, "922.337.203.685.477,5807"},
        {",0.00", INT64_MIN, "-922.337.203.685.477,58"},
        {"", 15000, "1,5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatCurr(c.mask, Currency::FromRaw(c.raw)), c.expected) << c.mask << " " << c.raw;
}

TEST(FloatToText, FloatToStr) {
    struct Case {
        double v;
        const char* expected;
    };
    // The text is the shortest that identifies the double, so 0.1 + 0.2 shows all 17 digits, where
    // %g above gives 0,3. Plain notation holds for 15 whole digits and down to 0,0001; beyond
    // either limit an exponent appears. The last two rows are the largest finite double and the
    // smallest positive one.
    const Case cases[] = {
        {1.5, "1,5"},
        {0.1, "0,1"},
        {100.0, "100"},
        {-2.5, "-2,5"},
        {0.0, "0"},
        {1e15, "1E15"},
        {123456789012345.0, "123456789012345"},
        {0.0001, "0,0001"},
        {0.00001, "1E-5"},
        {1.5e-7, "1,5E-7"},
        {1e20, "1E20"},
        {-1.25e100, "-1,25E100"},
        {0.1 + 0.2, "0,30000000000000004"},
        {1.7976931348623157e308, "1,7976931348623157E308"},
        {5e-324, "5E-324"},
    };
    for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.v), c.expected) << c.v;
    EXPECT_EQ(FloatToStr(std::numeric_limits<double>::quiet_NaN()), "NAN");
    EXPECT_EQ(FloatToStr(HUGE_VAL), "INF");
    // DoubleToShortest writes a point, whereas FloatToStr above writes the comma of the settings.
    EXPECT_EQ(DoubleToShortest(2.675), "2.675");
    EXPECT_EQ(DoubleToShortest(1e20), "1E20");
    EXPECT_EQ(DoubleToShortest(-0.5), "-0.5");
    EXPECT_EQ(FloatToStr(0.25, InvariantFormatSettings()), "0.25");
    // Every text reads back to the same double.
    for (double v : {0.1, 1.0 / 3.0, 2.675, 1e-300, 123456.789e10, 0.1 + 0.2})
        EXPECT_EQ(StrToFloat(FloatToStr(v)), v) << v;
}

TEST(FloatToText, OtherConversions) {
    EXPECT_EQ(CurrToStr(Currency::FromRaw(15000)), "1,5");
    EXPECT_EQ(CurrToStr(Currency(10)), "10");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(-1)), "-0,0001");
    EXPECT_EQ(CurrToStr(Currency(0)), "0");
    EXPECT_EQ(CurrToStr(Currency::FromRaw(INT64_MAX)), "922337203685477,5807");
    // The third argument turns on grouping by thousands.
    EXPECT_EQ(FloatToStrF(1234.5, 2, true), "1.234,50");
    EXPECT_EQ(FloatToStrF(2.675, 2), "2,68");
    // Half rounds away from zero, so -0.5 without decimals is -1.
    EXPECT_EQ(FloatToStrF(-0.5, 0), "-1");
    EXPECT_EQ(IntToStr(-5), "-5");
    EXPECT_EQ(IntToStr(INT64_MIN), "-9223372036854775808");
    EXPECT_EQ(IntToHex(255, 4), "00FF");
    // The second argument is a minimum, so longer numbers are not cut.
    EXPECT_EQ(IntToHex(0x1234, 2), "1234");
    EXPECT_EQ(IntToHex(0xABCDEFull, 0), "ABCDEF");
    // Without the second argument true is written as -1, and StrToBool accepts that text again.
    EXPECT_EQ(BoolToStr(true), "-1");
    EXPECT_EQ(BoolToStr(false), "0");
    EXPECT_EQ(BoolToStr(true, true), "True");
    EXPECT_EQ(BoolToStr(false, true), "False");
}

TEST(TextToNumber, Integers) {
    struct Case {
        const char* s;
        bool ok;
        int64_t v;
    };
    // Blanks may lead but not trail. Hexadecimal text is read as a 32-bit pattern, so $FFFFFFFF is
    // -1 while $1FFFFFFFF needs 33 bits and fails. Decimal text must fit the signed range, so
    // 2147483648 fails although its bits would fit.
    const Case ints[] = {
        {"123", true, 123},          {" 42", true, 42},         {"-7", true, -7},
        {"+5", true, 5},             {"$FF", true, 255},        {"0x10", true, 16},
        {"$FFFFFFFF", true, -1},     {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483648LL},
        {"2147483648", false, 0},    {"12 ", false, 0},         {"abc", false, 0},
        {"", false, 0},              {"-", false, 0},           {"1.5", false, 0},
        {"$", false, 0},             {"$1FFFFFFFF", false, 0},
    };
    for (const Case& c : ints) {
        int v = 99;
        EXPECT_EQ(TryStrToInt(c.s, v), c.ok) << c.s;
        if (c.ok) {
            EXPECT_EQ(v, c.v) << c.s;
            EXPECT_EQ(StrToInt(c.s), c.v) << c.s;
        } else {
            EXPECT_EQ(StrToIntDef(c.s, 9), 9) << c.s;
            EXPECT_THROW(StrToInt(c.s), EConvertError) << c.s;
        }
    }
    EXPECT_EQ(StrToInt64("9223372036854775807"), INT64_MAX);
    EXPECT_EQ(StrToInt64("-9223372036854775808"), INT64_MIN);
    // The same rule at 64 bits: hexadecimal covers the whole pattern, while the decimal one above
    // INT64_MAX raises an error.
    EXPECT_EQ(StrToInt64("$FFFFFFFFFFFFFFFF"), -1);
    EXPECT_EQ(StrToInt64("4294967296"), 4294967296LL);
    EXPECT_THROW(StrToInt64("9223372036854775808"), EConvertError);
    EXPECT_EQ(StrToInt64Def("x", -3), -3);
    int64_t v64 = 0;
    EXPECT_TRUE(TryStrToInt64(" 12", v64));
    EXPECT_EQ(v64, 12);
    try {
        StrToInt("abc");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'abc' não é um valor inteiro válido");
    }
}

TEST(TextToNumber, Floats) {
    struct Case {
        const char* s;
        bool ok;
        double v;
    };
    // Unlike integers, these accept blanks at both ends. Thousands separators are refused, so
    // "1.234,5" fails. A number too small for a double becomes 0, but one too large is an error.
    // One side of the comma may be empty, though not both.
    const Case cases[] = {
        {"1,5", true, 1.5},       {" -2,5E3 ", true, -2500},  {",5", true, 0.5},
        {"5,", true, 5.0},        {"+3", true, 3.0},          {"1e-400", true, 0.0},
        {"0,1", true, 0.1},       {"2,675", true, 2.675},     {"1E+2", true, 100.0},
        {"1.5", false, 0},        {"1.234,5", false, 0},      {"x", false, 0},
        {"", false, 0},           {"1e400", false, 0},        {"1e", false, 0},
        {",", false, 0},          {"1,2,3", false, 0},        {"--1", false, 0},
    };
    for (const Case& c : cases) {
        double v = -1;
        EXPECT_EQ(TryStrToFloat(c.s, v), c.ok) << c.s;
        if (c.ok) EXPECT_EQ(v, c.v) << c.s;
        else EXPECT_EQ(StrToFloatDef(c.s, 7.5), 7.5) << c.s;
    }
    EXPECT_EQ(StrToFloat("1.5", InvariantFormatSettings()), 1.5);
    try {
        StrToFloat("x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' não é um valor de ponto flutuante válido");
    }
}

TEST(TextToNumber, MachineTextWhateverTheLocale) {
    // The same lambda yields one text per locale, so any dependence on the locale shows up as a
    // difference between c and br.
    const auto [c, br] = test::NosDoisLocales([] {
        std::string r;
        for (double v : {12.5, -9.5, 0.1, 2.675, 1234567.891, 0.0, 1e21})
            r += NumberToText(v, 2) + " " + NumberToText(v) + "|";
        r += NumberToText(1.005, 0) + " " + NumberToText(-0.004, 2) + " " + NumberToText(4, 3) + "|";
        // Machine text takes a decimal point whatever the settings, so "9,5" is refused, and so
        // are the hexadecimal and "inf" forms that the C library's strtod would take.
        for (const char* s : {"-9.5", " 12.50 ", "+3", "1e3", "0.1", "9,5", "1.2.3", "", "0x10", "inf"}) {
            double v = 0;
            r += TryTextToNumber(s, v) ? NumberToText(v) : std::string("x");
            r += " ";
        }
        char buf[16];
        std::snprintf(buf, sizeof buf, "%.1f", 1.5);   // the C library follows the locale
        return r + "|" + buf;
    });
    EXPECT_EQ(c,
              "12.50 12.5|-9.50 -9.5|0.10 0.1|2.68 2.675|1234567.89 1234567.891|0.00 0|"
              "1000000000000000000000.00 1E21|1 0.00 4.000|-9.5 12.5 3 1000 0.1 x x x x x |1.5");
    // Removing the last three characters, "1.5", leaves everything but the snprintf control. The
    // control must differ, which proves that the second run really had a comma locale; the rest
    // must match exactly.
    EXPECT_EQ(br, c.substr(0, c.size() - 3) + "1,5");
    EXPECT_EQ(TextToNumber("-9.5"), -9.5);
    try {
        TextToNumber("9,5");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'9,5' não é um valor de ponto flutuante válido");
    }
}

TEST(TextToNumber, CurrencyAndBoolean) {
    // The fifth decimal is rounded away: 1234.56789 is 12345678.9 ten-thousandths, hence 12345679.
    EXPECT_EQ(StrToCurr("1234,56789").Raw(), 12345679);
    EXPECT_EQ(StrToCurr("0,00005").Raw(), 0);    // tie to even
    // 1.5 ten-thousandths lies between 1 and 2 and goes to the even 2. Parsing therefore treats
    // ties differently from FormatCurr, which rounds them away from zero.
    EXPECT_EQ(StrToCurr("0,00015").Raw(), 2);
    EXPECT_EQ(StrToCurr("-0,00015").Raw(), -2);
    // The distant final 1 puts the value just above the tie, so it rounds up; this holds only if
    // no digit is dropped before rounding.
    EXPECT_EQ(StrToCurr("0,000050000000000000000000000000000000000000001").Raw(), 1);
    EXPECT_EQ(StrToCurr("1,5E2"), Currency(150));
    EXPECT_EQ(StrToCurr("922337203685477,5807").Raw(), INT64_MAX);
    EXPECT_EQ(StrToCurr("-922337203685477,5808").Raw(), INT64_MIN);
    // One ten-thousandth above the largest amount raises an error and does not wrap round to a
    // negative one.
    EXPECT_THROW(StrToCurr("922337203685477,5808"), EConvertError);
    EXPECT_THROW(StrToCurr("abc"), EConvertError);
    EXPECT_EQ(StrToCurrDef("abc", Currency(3)), Currency(3));
    Currency c;
    EXPECT_TRUE(TryStrToCurr("12,3", c));
    EXPECT_EQ(c.Raw(), 123000);

    // Words match in any letter case, and numbers are accepted too, with 0 as false.
    EXPECT_TRUE(StrToBool("True"));
    EXPECT_TRUE(StrToBool("true"));
    EXPECT_FALSE(StrToBool("FALSE"));
    EXPECT_FALSE(StrToBool("0"));
    EXPECT_TRUE(StrToBool("-1"));
    EXPECT_TRUE(StrToBool("1"));
    // "sim" is not a recognised word, so the default is what comes back.
    EXPECT_TRUE(StrToBoolDef("sim", true));
    // Starting from true shows that the call below really stored false; blanks around the word are
    // allowed.
    bool b = true;
    EXPECT_TRUE(TryStrToBool(" false ", b));
    EXPECT_FALSE(b);
    EXPECT_FALSE(TryStrToBool("", b));
    try {
        StrToBool("sim");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'sim' não é um valor booleano válido");
    }
}
