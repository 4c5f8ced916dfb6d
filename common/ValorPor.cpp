/*
 * Spells a money amount in Portuguese words and offers a component that keeps such a text up to
 * date. TextoPorExtenso turns the amount into whole cents, splits them into groups of three digits
 * and joins the words of each group. TValorPorExtenso stores the amount, currency names and letter
 * case; its setters call recalcular, which rebuilds the text and passes it to the linked label, if
 * there is one.
 */
#include "common/ValorPor.h"

#include <cmath>
#include <cstdint>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

const char* const Unidades[] = {"",       "UM",     "DOIS",     "TRES",      "QUATRO",
                                "CINCO",  "SEIS",   "SETE",     "OITO",      "NOVE",
                                "DEZ",    "ONZE",   "DOZE",     "TREZE",     "CATORZE",
                                "QUINZE", "DEZESSEIS", "DEZESSETE", "DEZOITO", "DEZENOVE"};
// The first two entries are blank because numbers below 20 come whole from Unidades.
const char* const Dezenas[] = {"", "", "VINTE", "TRINTA", "QUARENTA", "CINQUENTA",
                               "SESSENTA", "SETENTA", "OITENTA", "NOVENTA"};
const char* const Centenas[] = {"",           "CENTO",      "DUZENTOS",  "TREZENTOS",
                                "QUATROCENTOS", "QUINHENTOS", "SEISCENTOS", "SETECENTOS",
                                "OITOCENTOS", "NOVECENTOS"};

// Words of a group of up to three digits (0 gives nothing).
std::string Grupo(int n) {
    // n must lie between 0 and 999, as the tables are indexed without a check.
    if (n < 20) return Unidades[n];
    if (n < 100) {
        std::string s = Dezenas[n / 10];
        if (n % 10 != 0) s += std::string(" E ") + Unidades[n % 10];
        return s;
    }
    if (n == 100) return "CEM";
    std::string s = Centenas[n / 100];
    // 234 gives "DUZENTOS", then Grupo(34) adds "TRINTA E QUATRO".
    if (n % 100 != 0) s += " E " + Grupo(n % 100);
    return s;
}

// Amounts beyond the billions: the words of the whole number of billions.
std::string Numero(int64_t n) {
    // Recursion peels off three digits at a time: 1234 becomes Numero(1), " MIL", " E " and
    // Grupo(234).
    if (n < 1000) return Grupo(static_cast<int>(n));
    std::string s = Numero(n / 1000) + " MIL";
    if (n % 1000 != 0) s += " E " + Grupo(static_cast<int>(n % 1000));
    return s;
}

}  // namespace

std::string TextoPorExtenso(double valor, std::string_view moedaSingular, std::string_view moedaPlural,
                            TTipoTexto tipo) {
    // Working in whole cents avoids fractions of binary floating point: a product just under a
    // cent is rounded, not cut. An amount such as 0.004 becomes 0 and reads "ZERO REAIS".
    const int64_t totalCentavos = std::llround(valor * 100);
    std::string s;
    if (totalCentavos == 0) {
        s = "ZERO " + std::string(moedaPlural);
    } else {
        // 1234.56 is 123456 cents: inteiro 1234 and centavos 56, then milhares 1 and unidades 234.
        const int64_t inteiro = totalCentavos / 100;
        const int centavos = static_cast<int>(totalCentavos % 100);
        const int64_t bilhoes = inteiro / 1000000000;
        const int milhoes = static_cast<int>(inteiro / 1000000 % 1000);
        const int milhares = static_cast<int>(inteiro / 1000 % 1000);
        const int unidades = static_cast<int>(inteiro % 1000);
        // This count is not limited to three digits, hence Numero instead of Grupo.
        if (bilhoes > 0) s = Numero(bilhoes) + (bilhoes == 1 ? " BILHAO" : " BILHOES");
        if (milhoes > 0) {
            if (!s.empty()) s += ", ";
            s += Grupo(milhoes) + (milhoes == 1 ? " MILHAO" : " MILHOES");
        }
        if (milhares > 0) {
            if (!s.empty()) s += ", ";
            s += Grupo(milhares) + " MIL";
        }
        if (unidades > 0) {
            // Only the last group is joined by " E "; the larger ones are parted by commas, as in
            // "UM MILHAO, QUINHENTOS MIL".
            if (!s.empty()) s += " E ";
            s += Grupo(unidades);
        }
        // A whole number of millions or billions takes "DE" before the currency.
        if (inteiro == 1)
            s += " " + std::string(moedaSingular);
        else if (inteiro >= 1000000 && inteiro % 1000000 == 0)
            s += " DE " + std::string(moedaPlural);
        else if (inteiro > 0)
            s += " " + std::string(moedaPlural);
        if (centavos != 0) {
            if (inteiro > 0) s += ", ";
            s += Grupo(centavos) + (centavos == 1 ? " CENTAVO" : " CENTAVOS");
            // Cents alone name the currency in the singular: 0.50 gives "CINQUENTA CENTAVOS DE
            // REAL".
            if (inteiro == 0) s += " DE " + std::string(moedaSingular);
        }
    }
    // The case applies to the currency names as well, whatever way the caller wrote them.
    return tipo == TTipoTexto::ttMinuscula ? rtl::AnsiLowerCase(s) : rtl::AnsiUpperCase(s);
}

// Gives a new component its text, "ZERO REAIS", before any setter runs.
TValorPorExtenso::TValorPorExtenso(ui::TComponent* AOwner) : ui::TComponent(AOwner) { recalcular(); }

TValorPorExtenso::~TValorPorExtenso() = default;

void TValorPorExtenso::SetValor(double v) {
    if (v < 0) throw rtl::Exception("O valor deve ser sempre maior ou igual a 0,00");
    valor_ = v;
    recalcular();
}

void TValorPorExtenso::SetMoedaNoSingular(std::string_view s) {
    // A change of case alone would not alter the text, as tipo_ decides the case; the old spelling
    // stays.
    if (rtl::SameText(s, singular_)) return;
    singular_ = s;
    recalcular();
}

void TValorPorExtenso::SetMoedaNoPlural(std::string_view s) {
    if (rtl::SameText(s, plural_)) return;
    plural_ = s;
    recalcular();
}

void TValorPorExtenso::SetTipoDoTexto(TTipoTexto t) {
    tipo_ = t;
    recalcular();
}

ui::TLabel* TValorPorExtenso::LabelAssociado() const { return label_.get(); }

void TValorPorExtenso::SetLabelAssociado(ui::TLabel* label) {
    // Null unlinks the label, whose caption stays as it was.
    label_ = label;
    if (label) label->SetCaption(texto_);
}

void TValorPorExtenso::recalcular() {
    texto_ = TextoPorExtenso(valor_, singular_, plural_, tipo_);
    // The weak reference is null once the label has been freed, so no caption is set then.
    if (ui::TLabel* l = label_.get()) l->SetCaption(texto_);
}

}  // namespace quarv
