#include "platform/rtl/TypedNumber.h"

#include <gtest/gtest.h>

using namespace rtl;

// A number typed in a screen, with or without its thousands grouped.
TEST(Format, TypedNumbers) {
    struct Case {
        const char* typed;
        bool ok;
        const char* curr;   // CurrToDebugStr of what it reads
    };
    const Case cases[] = {{"1.500,00", true, "1500.0000"},  {"1500,00", true, "1500.0000"},
                          {"1.500", true, "1500.0000"},     {"12.345.678,9", true, "12345678.9000"},
                          {" -1.500,25 ", true, "-1500.2500"}, {"2.5", true, "2.5000"},
                          {"1234.567", true, "1234.5670"},  {"0,75", true, "0.7500"},
                          {"1.50,00", false, ""},           {"1.2.3", false, ""},
                          {"1.500.00", false, ""},          {"1,500,00", false, ""},
                          {"abc", false, ""},               {"", false, ""}};
    for (const Case& c : cases) {
        Currency v;
        EXPECT_EQ(TryTypedToCurr(c.typed, v), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_EQ(CurrToDebugStr(v), c.curr) << c.typed;
        }
        double d = 0;
        EXPECT_EQ(TryTypedToFloat(c.typed, d), c.ok) << c.typed;
        if (c.ok) {
            EXPECT_DOUBLE_EQ(d, v.ToDouble()) << c.typed;
        }
    }
    // Where the settings group nothing the text is read as it stands.
    Currency v;
    EXPECT_TRUE(TryTypedToCurr("1500.5", v, InvariantFormatSettings()));
    EXPECT_EQ(CurrToDebugStr(v), "1500.5000");
    EXPECT_FALSE(TryTypedToCurr("1,500.5", v, InvariantFormatSettings()));
}
