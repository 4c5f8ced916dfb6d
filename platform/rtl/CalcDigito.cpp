/*
 * Computes a check digit, modulo 10 or 11, from the weighted sum that SomaPonderada returns to
 * Calcular.
 */
#include "platform/rtl/CalcDigito.h"

#include "platform/rtl/Exception.h"

namespace rtl {

int64_t SomaPonderada(std::string_view digitos, int primeiro, int ultimo, int inicio, bool somarAlgarismos) {
    const int passo = ultimo >= primeiro ? 1 : -1;
    const int menor = passo > 0 ? primeiro : ultimo, maior = passo > 0 ? ultimo : primeiro;
    // A start outside the range might never meet ultimo and wrap, so it falls back to primeiro.
    int peso = (inicio >= menor && inicio <= maior) ? inicio : primeiro;
    int64_t soma = 0;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        const char c = *it;
        if (c < '0' || c > '9')
            throw EConvertError("'" + std::string(digitos) + "' não é um valor inteiro válido");
        int produto = (c - '0') * peso;
        if (somarAlgarismos && produto > 9) produto = produto / 10 + produto % 10;
        soma += produto;
        // Weights advance from the rightmost digit: "123" with 2 to 9, starting at 2, gives 3*2 +
        // 2*3 + 1*4 = 16.
        peso = peso == ultimo ? primeiro : peso + passo;
    }
    return soma;
}

void TREZoCalcDigito::Reset() {
    Documento.clear();
    MultiplicadorInicial = 2;
    MultiplicadorFinal = 9;
    MultiplicadorAtual = 2;
    FormulaDigito = frModulo11;
    soma_ = 0;
    modulo_ = digito_ = 0;
}

void TREZoCalcDigito::Calcular() {
    const bool mod10 = FormulaDigito == frModulo10;
    soma_ = SomaPonderada(Documento, MultiplicadorInicial, MultiplicadorFinal, MultiplicadorAtual, mod10);
    if (mod10) {
        modulo_ = static_cast<int>(soma_ % 10);
        digito_ = modulo_ == 0 ? 0 : 10 - modulo_;
    } else {
        modulo_ = static_cast<int>(soma_ % 11);
        // Remainders 0 and 1 would give 11 and 10, not single digits, so both become 0; a sum of
        // 16 leaves 5 and gives 6.
        digito_ = modulo_ < 2 ? 0 : 11 - modulo_;
    }
}

}  // namespace rtl
