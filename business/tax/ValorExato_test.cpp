/*
 * Feeds decimal texts through TValorExato and compares the rounded Currency as text, so that a
 * wrong digit in the last place shows at once. The cases cover cur and r2 on ties and on
 * quotients, then the ISSQN modes, then the ways a number comes in (double, money, text) with the
 * inputs that must raise.
 */
#include "business/tax/ValorExato.h"

#include <gtest/gtest.h>

using namespace quarv;
using rtl::CurrToDebugStr;

namespace {

TValorExato D(const char* s) { return TValorExato::Texto(s); }

// Expected values checked against python3's decimal module (quantize with
// ROUND_HALF_EVEN to 0.0001, ROUND_HALF_UP to 0.01, FLOOR, CEILING, DOWN).
TEST(ValorExato, CurRoundsHalvesToEvenAndR2HalvesAwayFromZeroOnTheExactValue) {
    struct Caso {
        const char* x;
        const char* cur;
        const char* r2;
    };
    // 0.00015 is 1.5 units of 0.0001 and goes to the even 2, while 0.00005 is half a unit and goes
    // to 0.
    const Caso casos[] = {
        {"1.005", "1.0050", "1.0100"},      // a binary float makes this 1.00
        {"-1.005", "-1.0050", "-1.0100"},
        {"2.675", "2.6750", "2.6800"},
        {"0.00005", "0.0000", "0.0000"},
        {"0.00015", "0.0002", "0.0000"},
        {"-0.00025", "-0.0002", "0.0000"},
        {"1484.75609756", "1484.7561", "1484.7600"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CurrToDebugStr(cur(D(c.x))), c.cur) << c.x;
        EXPECT_EQ(CurrToDebugStr(r2(D(c.x))), c.r2) << c.x;
    }
    EXPECT_EQ(CurrToDebugStr(cur(D("1217.50") / D("0.82"))), "1484.7561");
    EXPECT_EQ(CurrToDebugStr(cur(TValorExato(2) / TValorExato(-3))), "-0.6667");
}

TEST(ValorExato, ISSQNModes) {
    const char* esperado[][6] = {
        {"12.3456", "12.3500", "12.3400", "12.3500", "12.3400", "12.3500"},
        {"0.125", "0.1200", "0.1200", "0.1300", "0.1200", "0.1200"},
        {"-0.125", "-0.1200", "-0.1300", "-0.1200", "-0.1200", "-0.1200"},
    };
    // Column 0 is the input and column modo + 1 the result of that mode: for -0.125, mode 1 goes
    // down to -0.13 and mode 3 towards zero to -0.12.
    for (const auto& linha : esperado)
        for (int modo = 0; modo <= 4; ++modo)
            EXPECT_EQ(CurrToDebugStr(ArredondarISSQN(D(linha[0]), modo)), linha[modo + 1]) << linha[0] << " " << modo;
    EXPECT_TRUE(ArredondarISSQN(D("12.3456"), 5).IsZero());
}

TEST(ValorExato, RatesReadAsDoublesAreTheirShortestDecimal) {
    EXPECT_EQ(TValorExato::Decimal(1.65), D("1.65"));
    EXPECT_EQ(TValorExato::Decimal(0.1) * 3, D("0.3"));
    EXPECT_EQ(TValorExato::Decimal(1e-5), D("0.00001"));
    EXPECT_EQ(TValorExato(rtl::Currency::FromRaw(12345)), D("1,2345"));
    EXPECT_EQ(CurrToDebugStr(r2(TValorExato::Decimal(1.005))), "1.0100");
    EXPECT_THROW(D("12a"), rtl::EConvertError);
    EXPECT_THROW(D(""), rtl::EConvertError);
    EXPECT_THROW(TValorExato(1) / TValorExato(), rtl::EZeroDivide);
}

}  // namespace
