#include "platform/rtl/TypedNumber.h"

#include <gtest/gtest.h>

using namespace rtl;

// A number typed in a screen, with or without its thousands grouped.
TEST(Format, TypedNumbers) {
    struct Case {
        const char* typed;
        const char* curr;   // CurrToDebugStr of what it reads; "" refused
        bool asFloat;       // the float reading agrees (false: refused)
    };
    const Case cases[] = {{"1.500,00", "1500.0000", true},   {"1500,00", "1500.0000", true},
                          {"1.500", "1500.0000", true},      {"12.345.678,9", "12345678.9000", true},
                          {" -1.500,25 ", "-1500.2500", true}, {"2.5", "2.5000", true},
                          {"2.50", "2.5000", true},          {"10.50", "10.5000", true},
                          {"1.50", "1.5000", true},          {".5", "0.5000", true},
                          {",5", "0.5000", true},            {"2,5", "2.5000", true},
                          {"1234.567", "1234.5670", true},   {"0,75", "0.7500", true},
                          // The amount as a screen shows it, its symbol first.
                          {"R$ 1.500,00", "1500.0000", false}, {"R$1.500,00", "1500.0000", false},
                          {"-R$ 2,50", "-2.5000", false},    {"R$ -2,50", "-2.5000", false},
                          {"1.50,00", "", false},            {"1.2.3", "", false},
                          {"1.500.00", "", false},           {"1,500,00", "", false},
                          {"1,500.00", "", false},           {"1e3", "", false},
                          {"1E3", "", false},                {"2,5e1", "", false},
                          {"1 500,00", "", false},           {"0x10", "", false},
                          {"R$", "", false},                 {"R$ ", "", false},
                          {"--5", "", false},                {"5-", "", false},
                          {"1,5,0", "", false},              {",", "", false},
                          {".", "", false},                  {"inf", "", false},
                          {"abc", "", false},                {"", "", false}};
    for (const Case& c : cases) {
        const bool ok = *c.curr != '\0';
        Currency v;
        EXPECT_EQ(TryTypedToCurr(c.typed, v), ok) << c.typed;
        if (ok) {
            EXPECT_EQ(CurrToDebugStr(v), c.curr) << c.typed;
        }
        double d = 0;
        EXPECT_EQ(TryTypedToFloat(c.typed, d), c.asFloat) << c.typed;
        if (c.asFloat) {
            EXPECT_DOUBLE_EQ(d, v.ToDouble()) << c.typed;
        }
    }
    // Where the settings group nothing the text is read as it stands.
    Currency v;
    EXPECT_TRUE(TryTypedToCurr("1500.5", v, InvariantFormatSettings()));
    EXPECT_EQ(CurrToDebugStr(v), "1500.5000");
    EXPECT_FALSE(TryTypedToCurr("1,500.5", v, InvariantFormatSettings()));
}

// A field's text it cannot read is refused naming the field, never 0.
TEST(Format, TypedNumberRefusedNamingTheField) {
    EXPECT_EQ(CurrToDebugStr(TypedToCurr("R$ 1.500,00", "Valor")), "1500.0000");
    EXPECT_DOUBLE_EQ(TypedToFloat("2.50", "Quantidade"), 2.5);
    for (const char* t : {"1e3", "1,500.00", "abc"}) {
        try {
            TypedToCurr(t, "Desconto");
            ADD_FAILURE() << t << " read";
        } catch (const EConvertError& e) {
            EXPECT_EQ(e.Message(), std::string("'") + t + "' não é um valor válido para o campo 'Desconto'");
        }
        EXPECT_THROW(TypedToFloat(t, "Quantidade"), EConvertError) << t;
    }
}
