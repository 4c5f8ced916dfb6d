/*
 * Checks the wording of amounts, from zero and single cents up to billions, then the currency
 * names and letter case, and last the component with its linked label. The first tests call
 * TextoPorExtenso directly; the component test changes one property at a time and looks at the
 * resulting text.
 */
#include "common/ValorPor.h"

#include <gtest/gtest.h>

#include "platform/rtl/Exception.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

TEST(ValorPorExtenso, Textos) {
    // The cases sit at the turning points of the wording: singular against plural, "CEM" against
    // "CENTO", empty groups in the middle, and round millions with and without cents.
    const std::pair<double, const char*> casos[] = {
        {0, "ZERO REAIS"},
        {1, "UM REAL"},
        {0.01, "UM CENTAVO DE REAL"},
        {0.50, "CINQUENTA CENTAVOS DE REAL"},
        {2, "DOIS REAIS"},
        {100, "CEM REAIS"},
        {101, "CENTO E UM REAIS"},
        {115.10, "CENTO E QUINZE REAIS, DEZ CENTAVOS"},
        {1234.56, "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS, CINQUENTA E SEIS CENTAVOS"},
        {2000, "DOIS MIL REAIS"},
        {1000000, "UM MILHAO DE REAIS"},
        // Any whole number of millions or billions takes "DE".
        {2000000, "DOIS MILHOES DE REAIS"},
        {15000000, "QUINZE MILHOES DE REAIS"},
        {3000000000.0, "TRES BILHOES DE REAIS"},
        {1002000000, "UM BILHAO, DOIS MILHOES DE REAIS"},
        {2000000.05, "DOIS MILHOES DE REAIS, CINCO CENTAVOS"},
        {1500000, "UM MILHAO, QUINHENTOS MIL REAIS"},
        {1000001, "UM MILHAO E UM REAIS"},
        {999999999.99,
         "NOVECENTOS E NOVENTA E NOVE MILHOES, NOVECENTOS E NOVENTA E NOVE MIL E NOVECENTOS E NOVENTA E NOVE "
         "REAIS, NOVENTA E NOVE CENTAVOS"},
    };
    // The amount is printed on failure to tell which case broke.
    for (const auto& [valor, texto] : casos) EXPECT_EQ(TextoPorExtenso(valor), texto) << valor;
}

TEST(ValorPorExtenso, MoedaECaixa) {
    // One unit and one cent take both singular forms.
    EXPECT_EQ(TextoPorExtenso(1.01, "dólar", "dólares", TTipoTexto::ttMinuscula), "um dólar, um centavo");
    // The accented letter must change case too.
    EXPECT_EQ(TextoPorExtenso(0.01, "dólar", "dólares"), "UM CENTAVO DE DÓLAR");
}

class ValorPorComponente : public ui::UiTest {};

TEST_F(ValorPorComponente, PropriedadesELabel) {
    TValorPorExtenso v;
    EXPECT_EQ(v.Texto(), "ZERO REAIS");
    v.SetValor(2);
    EXPECT_THROW(v.SetValor(-1), rtl::Exception);
    try {
        v.SetValor(-0.01);
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "O valor deve ser sempre maior ou igual a 0,00");
    }
    // The refused amounts have left the earlier one in place.
    EXPECT_EQ(v.Valor(), 2);
    // A change that only differs in case is ignored.
    v.SetMoedaNoPlural("reais");
    EXPECT_EQ(v.MoedaNoPlural(), "REAIS");
    v.SetMoedaNoPlural("EUROS");
    EXPECT_EQ(v.Texto(), "DOIS EUROS");

    // Without an owner, the label is freed by the test itself further down.
    auto* label = new ui::TLabel(nullptr);
    v.SetLabelAssociado(label);
    // Linking shows the current text at once, without waiting for the next change.
    EXPECT_EQ(label->Caption(), "DOIS EUROS");
    v.SetValor(1);
    // Only the plural was changed to "EUROS", so the amount 1 still uses "REAL".
    EXPECT_EQ(label->Caption(), "UM REAL");
    ui::Free(label);
    // Freeing the label empties the component's weak reference.
    EXPECT_EQ(v.LabelAssociado(), nullptr);
    v.SetValor(3);   // the freed label is not touched
    EXPECT_EQ(v.Texto(), "TRES EUROS");
}

}  // namespace
