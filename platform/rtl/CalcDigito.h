#pragma once
// Weighted-sum check digits. One core walks the digits from the rightmost
// with a cycling range of weights; the calculators of the boleto engine, the
// boleto print model and the legacy boleto pack apply their own remainder
// rules on top of it.
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

// Sum of digit x weight over `digitos`, from the rightmost digit. The weights
// run from `primeiro` towards `ultimo` (upwards or downwards) and start again
// at `primeiro` after `ultimo`; the first digit takes `inicio` when it lies in
// the range, else `primeiro`. With `somarAlgarismos` a product above 9 counts
// as the sum of its two digits (the modulo-10 rule). A character that is not
// a digit raises EConvertError.
int64_t SomaPonderada(std::string_view digitos, int primeiro, int ultimo, int inicio,
                      bool somarAlgarismos = false);

enum TCalcDigitoFormula { frModulo11, frModulo10 };

// The check-digit calculator of the boleto engine. Default set-up: weights 2
// to 9, start 2, modulo 11. Modulo 11: r = sum mod 11, digit 11 - r, or 0 when
// r is 0 or 1. Modulo 10: digit 10 - (sum mod 10), or 0 when that is 10.
class TREZoCalcDigito {
public:
    std::string Documento;
    int MultiplicadorInicial = 2;
    int MultiplicadorFinal = 9;
    int MultiplicadorAtual = 2;
    TCalcDigitoFormula FormulaDigito = frModulo11;

    void Reset();
    void Calcular();
    int64_t SomaDigitos() const { return soma_; }
    int ModuloFinal() const { return modulo_; }   // the remainder
    int DigitoFinal() const { return digito_; }

private:
    int64_t soma_ = 0;
    int modulo_ = 0;
    int digito_ = 0;
};

}  // namespace rtl
