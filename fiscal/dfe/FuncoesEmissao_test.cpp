// The fill and check-digit routines the boleto print model calls, on the
// cases that tell their rules apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/dfe/FuncoesEmissao.h"

using namespace quarv;

TEST(FuncoesEmissao, FillAndCheckDigits) {
    EXPECT_EQ(PreencherEsquerda(" ab ", 4, '*'), "**ab");
    EXPECT_EQ(PreencherEsquerda("abcdef", 4, '*'), "abcdef");
    EXPECT_EQ(ExtrairDigitos("1.2-3/x"), "123");

    struct TCaso10 {
        std::string digitos, dv;
    };
    for (const TCaso10& c : std::vector<TCaso10>{{"123", "0"}, {"79", "4"}, {"5", "9"}, {"", "0"}})
        EXPECT_EQ(CalcularModulo10(c.digitos), c.dv) << c.digitos;

    struct TCaso11 {
        std::string digitos;
        int peso;
        std::string dv;
        int resto;
    };
    for (const TCaso11& c : std::vector<TCaso11>{
             {"321", 9, "2", 9}, {"6", 9, "10", 1}, {"0", 9, "0", 0}, {"11", 2, "7", 4}}) {
        int resto = -1;
        EXPECT_EQ(CalcularModulo11(c.digitos, c.peso, &resto), c.dv) << c.digitos;
        EXPECT_EQ(resto, c.resto) << c.digitos;
    }

    // The fifth position of a bar code never counts; remainders 0, 1 and 10
    // give "1".
    const std::string codigo = "0019X373700000001000500940144816060680935031";
    const char dv = CalcularDVCodigoBarras(codigo);
    for (char c : std::string("0123456789")) {
        std::string outro = codigo;
        outro[4] = c;
        EXPECT_EQ(CalcularDVCodigoBarras(outro), dv);
    }
    EXPECT_EQ(CalcularDVCodigoBarras(std::string(44, '0')), '1');
    EXPECT_THROW(CalcularModulo10("1a"), std::exception);
}
