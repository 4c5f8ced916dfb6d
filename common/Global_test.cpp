#include "common/Global.h"

#include <gtest/gtest.h>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

using namespace quarv;
using rtl::Currency;
using rtl::EncodeDate;
using rtl::EncodeTime;

TEST(EAN13, DigitoVerificador) {
    struct Caso {
        const char* digitos;
        const char* dv;
    } casos[] = {
        {"799901000000", "7"},   // weighted sum 73
        {"799900000000", "0"},   // weighted sum 70
        {"590123412345", "7"},
        {"400638133393", "1"},
        {"000000000000", "0"},
    };
    for (const auto& c : casos) EXPECT_EQ(DigitoEAN13(c.digitos), c.dv) << c.digitos;
    EXPECT_THROW(DigitoEAN13("12345678901A"), rtl::EConvertError);
}

TEST(Idade, TabelaDeCasos) {
    struct Caso {
        int an, mn, dn, ah, mh, dh;
        int anos, meses, dias;
    } casos[] = {
        {2024, 12, 20, 2025, 1, 10, 0, 0, 21},
        {2000, 1, 10, 2025, 1, 10, 25, 0, 0},
        {1990, 6, 15, 2025, 6, 14, 34, 11, 30},
        {2000, 1, 31, 2025, 3, 1, 25, 1, 1},   // the 31st in a year whose February has 28 days
        {2025, 1, 11, 2025, 1, 10, 0, 0, 0},   // born after today
    };
    for (const auto& c : casos) {
        int anos = -1, meses = -1, dias = -1;
        CalcularIdade(EncodeDate(c.an, c.mn, c.dn), EncodeDate(c.ah, c.mh, c.dh), anos, meses, dias);
        EXPECT_EQ(anos, c.anos) << c.dn << "/" << c.mn << "/" << c.an;
        EXPECT_EQ(meses, c.meses) << c.dn << "/" << c.mn << "/" << c.an;
        EXPECT_EQ(dias, c.dias) << c.dn << "/" << c.mn << "/" << c.an;
    }
    int anos = -1, meses = -1, dias = -1;
    CalcularIdade(0, anos, meses, dias);
    EXPECT_EQ(anos + meses + dias, 0);
}

TEST(Percentual, Arredondamento) {
    EXPECT_EQ(CalcularPercentualValor(false, Currency(100), 10), Currency(10));
    EXPECT_EQ(CalcularPercentualValor(true, Currency(90), 10), Currency(10));
    // 10.05 x 50% = 5.025: the half goes up
    EXPECT_EQ(CalcularPercentualValor(false, Currency::FromRaw(100500), 50), Currency::FromRaw(50300));
    // 33.33 x 33.33% = 11.108889 -> 11.1089 -> 11.11
    EXPECT_EQ(CalcularPercentualValor(false, Currency::FromRaw(333300), 33.33),
              Currency::FromRaw(111100));
    EXPECT_THROW(CalcularPercentualValor(true, Currency(10), 100), rtl::Exception);
}

TEST(TempoDecorrido, UnidadeMaiorInteira) {
    const auto base = EncodeDate(2025, 3, 2) + EncodeTime(8, 0, 0, 0);
    struct Caso {
        double span;
        const char* texto;
    } casos[] = {
        {3, "3 dias atrás"},
        {1, "1 dia atrás"},
        {EncodeTime(1, 0, 0, 0), "1 hora atrás"},
        {EncodeTime(23, 59, 0, 0), "23 horas atrás"},
        {EncodeTime(0, 2, 0, 0), "2 minutos atrás"},
        {EncodeTime(0, 1, 0, 0), "1 minuto atrás"},
        {EncodeTime(0, 0, 30, 0), "agora"},
        {61, "2 meses atrás"},
        {31, "1 mês atrás"},
        {400, "1 ano atrás"},
        {800, "2 anos atrás"},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TempoDecorrido(base - c.span, base), c.texto);
        EXPECT_EQ(TempoDecorrido(base, base - c.span), c.texto);
    }
}

TEST(Textos, PequenasRotinas) {
    EXPECT_TRUE(Par(0));
    EXPECT_TRUE(Par(4));
    EXPECT_FALSE(Par(3));
    EXPECT_TRUE(Par(-2));
    EXPECT_FALSE(Par(-3));
    EXPECT_EQ(RemoverAcentos("Ação É ÜBER çà"), "Acao E UBER ca");
    EXPECT_EQ(TextoSe("não", "sim", true), "sim");
    EXPECT_EQ(TextoSe("não", "sim", false), "não");
    EXPECT_EQ(NomeEnumeracao("tsNotaFiscalEletronica"), "Nota FiscalEletronica");
    EXPECT_EQ(NomeEnumeracao("moNFe"), "N Fe");
    EXPECT_EQ(NomeEnumeracao("ve400"), "ve400");
    EXPECT_EQ(BooleanoIndefinido(), 2);
    EXPECT_TRUE(BooleanoDefinido(0));
    EXPECT_TRUE(BooleanoDefinido(1));
    EXPECT_FALSE(BooleanoDefinido(BooleanoIndefinido()));
    for (const char* s : {"1", "S", "Sim", "T", "True"}) EXPECT_TRUE(TextoVerdadeiro(s)) << s;
    for (const char* s : {"", "0", "N", "s", "F"}) EXPECT_FALSE(TextoVerdadeiro(s)) << s;
}
