/*
 * Runs the scale-label functions over sample labels, all with the prefix '2'. One table drives
 * code, quantity and price extraction together, so each row also fixes what the other two must
 * answer. Separate tests cover the choice of layout from the settings and the plain digit
 * conversions that the extractors' expected values agree with.
 */
#include "pos/Balanca.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"

using namespace quarv::pdv;

namespace {

// One label with the reading options and the three results expected. A quantity or price of 0
// means that the layout, or the text, does not carry that value.
struct TCasoEtiqueta {
    const char* texto;
    TModeloCodBarras modelo;
    bool unidade;
    bool ignorarZeros;
    const char* codigo;
    double quantidade;
    double preco;
};

class EtiquetaBalanca : public ::testing::TestWithParam<TCasoEtiqueta> {};

// The unit flag goes only to quantity and price, and the zero-dropping flag only to the code.
TEST_P(EtiquetaBalanca, CodigoQuantidadePreco) {
    const TCasoEtiqueta& c = GetParam();
    EXPECT_EQ(ExtrairCodigoBalanca(c.texto, '2', c.modelo, c.ignorarZeros), c.codigo);
    EXPECT_DOUBLE_EQ(ExtrairQuantidadeBalanca(c.texto, '2', c.unidade, c.modelo), c.quantidade);
    EXPECT_DOUBLE_EQ(ExtrairValorBalanca(c.texto, '2', c.unidade, c.modelo).ToDouble(), c.preco);
}

// In "2001234012505" the 2 is the prefix, 001234 the code, 01250 the value and the last 5 the
// check digit. The same 01250 is 12.50 as cents and 1.250 with three decimals, which is why the
// layout alone decides the result.
INSTANTIATE_TEST_SUITE_P(
    Casos, EtiquetaBalanca,
    ::testing::Values(
        // Price label, 6-digit code: code 001234, price 12.50.
        TCasoEtiqueta{"2001234012505", cbICCCCCCVVVVVD, false, false, "001234", 0, 12.5},
        TCasoEtiqueta{"2001234012505", cbICCCCCCVVVVVD, false, true, "1234", 0, 12.5},
        // The same label read as a weight label.
        TCasoEtiqueta{"2001234012505", cbICCCCCCQQQQQD, false, false, "001234", 1.25, 0},
        // Weight, 4-digit code.
        TCasoEtiqueta{"2123400012505", cbICCCCQQQQQQQD, false, false, "1234", 1.25, 0},
        TCasoEtiqueta{"2123450012505", cbICCCCCQQQQQQD, false, false, "12345", 1.25, 0},
        TCasoEtiqueta{"2123400012505", cbICCCCVVVVVVVD, false, false, "1234", 0, 12.5},
        TCasoEtiqueta{"2123450012505", cbICCCCCVVVVVVD, false, false, "12345", 0, 12.5},
        // A weight of exactly 1 in the field reads 1, not 0.001.
        TCasoEtiqueta{"2001234000015", cbICCCCCCQQQQQD, false, false, "001234", 1, 0},
        // A unit product on a price label carries a count.
        TCasoEtiqueta{"2001234000035", cbICCCCCCVVVVVD, true, false, "001234", 3, 0},
        // Not labels: another prefix, too short, a code that is no number.
        TCasoEtiqueta{"7891234567895", cbICCCCCCVVVVVD, false, false, "7891234567895", 0, 0},
        TCasoEtiqueta{"2001234", cbICCCCCCVVVVVD, false, false, "2001234", 0, 0},
        TCasoEtiqueta{"20A1234012505", cbICCCCCCVVVVVD, false, true, "20A1234012505", 0, 0},
        TCasoEtiqueta{"", cbICCCCCCVVVVVD, false, true, "", 0, 0}));

TEST(EtiquetaBalanca, ModeloPelasConfiguracoes) {
    struct {
        int tipo, digitos;
        TModeloCodBarras esperado;
    } casos[] = {{0, 4, cbICCCCQQQQQQQD}, {0, 5, cbICCCCCQQQQQQD}, {0, 6, cbICCCCCCQQQQQD},
                 {1, 4, cbICCCCVVVVVVVD}, {1, 5, cbICCCCCVVVVVVD}, {1, 6, cbICCCCCCVVVVVD}};
    for (auto c : casos) {
        TModeloCodBarras m = cbICCCCCCQQQQQD;
        ASSERT_TRUE(ModeloEtiquetaBalanca(c.tipo, c.digitos, m));
        EXPECT_EQ(m, c.esperado) << c.tipo << "/" << c.digitos;
    }
    // Starts from a layout that a refused call must leave as it is; the last check proves that
    // neither call touched it.
    TModeloCodBarras m = cbICCCCCQQQQQQD;
    EXPECT_FALSE(ModeloEtiquetaBalanca(1, 7, m));
    EXPECT_FALSE(ModeloEtiquetaBalanca(2, 5, m));
    EXPECT_EQ(m, cbICCCCCQQQQQQD);
}

// The neighbours 00001 and 00002 pin the special case: with three decimals the first reads 1, the
// second 0.002.
TEST(EtiquetaBalanca, ConversoesEValorQueNaoEhNumero) {
    EXPECT_DOUBLE_EQ(ConverterQuantidadeBalanca("01250", 3), 1.25);
    EXPECT_DOUBLE_EQ(ConverterQuantidadeBalanca("00001", 3), 1);
    EXPECT_DOUBLE_EQ(ConverterQuantidadeBalanca("00002", 3), 0.002);
    EXPECT_EQ(ConverterValorBalanca("0012345").ToDouble(), 123.45);
    // A label whose value part is not digits raises to the sale screen.
    EXPECT_THROW(ExtrairValorBalanca("20012340A2505", '2', false, cbICCCCCCVVVVVD), rtl::EConvertError);
}

}  // namespace
