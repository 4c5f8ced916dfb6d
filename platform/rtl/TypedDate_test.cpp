#include "platform/rtl/TypedDate.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/rtl/testing/DatasDigitadas.h"

using namespace rtl;

namespace {

using teste::AnoDoSeculo;

TEST(TypedDate, TheFormsAUserTypesReadAsTheDayTheyName) {
    const int ano = YearOf(Date()), a27 = AnoDoSeculo(27), a99 = AnoDoSeculo(99);
    struct Caso {
        const char* texto;
        int a, m, d;   // a 0: refused
    } const casos[] = {
        {"1/10/2027", 2027, 10, 1},  {"2/10/27", a27, 10, 2},      {"1/2/27", a27, 2, 1},
        {"01/2/2027", 2027, 2, 1},   {"29/2/2028", 2028, 2, 29},   {"01102027", 2027, 10, 1},
        {"011027", a27, 10, 1},      {" 01/10/2027 ", 2027, 10, 1}, {"01/10/    ", ano, 10, 1},
        {"1/10", ano, 10, 1},        {"01/10/99", a99, 10, 1},     {"01/01/1900", 1900, 1, 1},
        {"31/2/2027", 0, 0, 0},      {"0/0/0", 0, 0, 0},           {"29/2/2027", 0, 0, 0},
        {"1/10/027", 0, 0, 0},       {"1/10/7", 0, 0, 0},          {"1 0/10/2027", 0, 0, 0},
        {"1-10-2027", 0, 0, 0},      {"0110202", 0, 0, 0},         {"", 0, 0, 0},
        {"/10/2027", 0, 0, 0},       {"1/10/2027/", 0, 0, 0},      {"+1/10/2027", 0, 0, 0},
        {"01/13/2027", 0, 0, 0},     {"00/00/0000", 0, 0, 0},
    };
    for (const Caso& c : casos) {
        TDateTime d = -1;
        const bool lido = TryTypedToDate(c.texto, d);
        if (c.a == 0) {
            EXPECT_FALSE(lido) << c.texto;
            EXPECT_EQ(d, -1) << c.texto;
        } else {
            EXPECT_TRUE(lido) << c.texto;
            EXPECT_EQ(d, EncodeDate(c.a, c.m, c.d)) << c.texto;
        }
    }
    try {
        TypedToDate("31/2/2027", "Vencimento");
        FAIL() << "read";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'31/2/2027' não é uma data válida para o campo 'Vencimento'");
    }
}

// Texts made of a day, a month and a year each chosen apart with the form
// it is typed in, against the date the rule's statement gives.
TEST(TypedDate, EveryFormOfADateAgainstTheRule) {
    std::mt19937 gerador(20270104);
    for (int i = 0; i < 20000; ++i) {
        const teste::TDataDigitada c = teste::DataDigitadaAoAcaso(gerador);
        TDateTime d = -1;
        const bool lido = TryTypedToDate(c.Texto, d);
        ASSERT_EQ(lido, c.Valida) << c.Texto;
        if (lido) {
            ASSERT_EQ(d, c.Data) << c.Texto;
        }
    }
}

// A date and time as typed into a search: the date by the rule, the time
// after a blank; a time that is none, or alone, refuses the whole text.
TEST(TypedDate, ADateAndTimeReadsItsDateByTheRule) {
    struct Caso {
        const char* texto;
        TDateTime esperado;   // -1: refused
    } const casos[] = {
        {"01102027", EncodeDate(2027, 10, 1)},
        {" 1/10/2027 14:30 ", EncodeDate(2027, 10, 1) + EncodeTime(14, 30, 0, 0)},
        {"01102027 00:00:00", EncodeDate(2027, 10, 1)},
        {"1/10/2027  9:05:07", EncodeDate(2027, 10, 1) + EncodeTime(9, 5, 7, 0)},
        {"31/02/2027 10:00", -1}, {"1/1/1 10:00", -1},  {"01/10/2027 24:00", -1}, {"01/10/2027 10", -1},
        {"01/10/2027 10:60", -1}, {"01/10/2027 1:2:3:4", -1}, {"10:00", -1}, {"01/10/2027 10:0a", -1},
    };
    for (const Caso& c : casos) {
        TDateTime d = -1;
        EXPECT_EQ(TryTypedToDateTime(c.texto, d), c.esperado != -1) << c.texto;
        EXPECT_EQ(d, c.esperado) << c.texto;
    }
}

TEST(TypedDate, TheCenturyRuleCountsFromTheCurrentYear) {
    TFormatSettings fs = FormatSettings();
    const TDateTime hoje = EncodeDate(2027, 1, 4);
    EXPECT_EQ(CenturyYear(27, hoje, fs), 2027);
    EXPECT_EQ(CenturyYear(77, hoje, fs), 1977);
    EXPECT_EQ(CenturyYear(76, hoje, fs), 2076);
    fs.TwoDigitYearCenturyWindow = 0;
    EXPECT_EQ(CenturyYear(99, hoje, fs), 2099);
}

// From 2050 the window would reach past 2099, where no date of money is
// taken: the years it would read there are those of the century before, so
// that a short year typed into a money window is one the window takes. The
// generated forms are held to the same rule in those years.
TEST(TypedDate, ATwoDigitYearIsNeverReadPast2099) {
    struct Caso {
        int atual, digitos, ano;
    } const casos[] = {
        {2049, 98, 2098}, {2049, 99, 1999}, {2050, 99, 2099}, {2050, 0, 2000},  {2078, 27, 2027},
        {2078, 28, 2028}, {2078, 99, 2099}, {2078, 0, 2000},  {2099, 27, 2027}, {2099, 49, 2049},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(CenturyYear(c.digitos, EncodeDate(c.atual, 6, 1)), c.ano) << c.atual << " " << c.digitos;
        EXPECT_EQ(teste::AnoDoSeculo(c.digitos, c.atual), c.ano) << c.atual << " " << c.digitos;
    }
}

}  // namespace
