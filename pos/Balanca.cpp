/*
 * Splits the barcode printed by a scale into product code and quantity or price. The layout,
 * chosen by ModeloEtiquetaBalanca, fixes where the code ends; the value runs from there to
 * position 12. The extractors first ask CodigoBalancaValido, then cut and convert the digits.
 */
#include "pos/Balanca.h"

#include <cctype>
#include <cmath>
#include <cstdint>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::pdv {

namespace {
struct TFaixas {
    int fimCodigo;     // code positions 2..fimCodigo (1-based)
    bool preco;        // the value is a price
};
// With code end 7, "2001234015005" gives code "001234" and value "01500"; position 13 is not read.
TFaixas Faixas(TModeloCodBarras m) {
    switch (m) {
    case cbICCCCCCVVVVVD: return {7, true};
    case cbICCCCCCQQQQQD: return {7, false};
    case cbICCCCVVVVVVVD: return {5, true};
    case cbICCCCCVVVVVVD: return {6, true};
    case cbICCCCQQQQQQQD: return {5, false};
    case cbICCCCCQQQQQQD: return {6, false};
    }
    return {7, true};
}
// Positions from..to (1-based, inclusive), cut at the text's end.
std::string_view Posicoes(std::string_view t, int de, int ate) {
    // A text ending before the range yields an empty view, where substr could throw.
    if (static_cast<int>(t.size()) < de) return {};
    return t.substr(de - 1, ate - de + 1);
}
std::string_view Codigo(std::string_view t, TModeloCodBarras m) { return Posicoes(t, 2, Faixas(m).fimCodigo); }
std::string_view Valor(std::string_view t, TModeloCodBarras m) { return Posicoes(t, Faixas(m).fimCodigo + 1, 12); }
// The digits as an integer; raises the conversion error otherwise.
int64_t Inteiro(std::string_view digitos) {
    int64_t v = 0;
    if (!rtl::TryStrToInt64(rtl::Trim(std::string(digitos)), v))
        throw rtl::EConvertError("'" + std::string(digitos) + "' não é um valor inteiro válido");
    return v;
}
}  // namespace

bool ModeloEtiquetaBalanca(int tipoDado, int digitosCodigo, TModeloCodBarras& modelo) {
    static const TModeloCodBarras peso[] = {cbICCCCQQQQQQQD, cbICCCCCQQQQQQD, cbICCCCCCQQQQQD};
    static const TModeloCodBarras preco[] = {cbICCCCVVVVVVVD, cbICCCCCVVVVVVD, cbICCCCCCVVVVVD};
    if (digitosCodigo < 4 || digitosCodigo > 6 || (tipoDado != 0 && tipoDado != 1)) return false;
    // Both tables are ordered by code length, so 4 to 6 digits map to indexes 0 to 2. On false,
    // modelo is untouched.
    modelo = (tipoDado == 0 ? peso : preco)[digitosCodigo - 4];
    return true;
}

bool CodigoBalancaValido(std::string_view texto, char prefixo, TModeloCodBarras modelo) {
    // Eight characters guarantee at least one value position even after a six-digit code.
    if (texto.size() < 8 || !std::isdigit(static_cast<unsigned char>(texto[0]))) return false;
    if (texto[0] != prefixo) return false;
    int64_t v = 0;
    return rtl::TryStrToInt64(std::string(Codigo(texto, modelo)), v);
}

std::string ExtrairCodigoBalanca(std::string_view texto, char prefixo, TModeloCodBarras modelo,
                                 bool ignorarZeros) {
    // A text that is no scale label comes back whole, to be used as an ordinary code.
    if (!CodigoBalancaValido(texto, prefixo, modelo)) return std::string(texto);
    const std::string_view codigo = Codigo(texto, modelo);
    // Going through the integer drops leading zeros: "001234" becomes "1234".
    return ignorarZeros ? std::to_string(Inteiro(codigo)) : std::string(codigo);
}

double ExtrairQuantidadeBalanca(std::string_view texto, char prefixo, bool unidade, TModeloCodBarras modelo) {
    if (!CodigoBalancaValido(texto, prefixo, modelo)) return 0;
    // Sold by unit, the value is a plain count whatever the layout; otherwise it has three
    // decimals, "01500" being 1.5.
    if (unidade) return ConverterQuantidadeBalanca(Valor(texto, modelo), 0);
    if (Faixas(modelo).preco) return 0;
    return ConverterQuantidadeBalanca(Valor(texto, modelo), 3);
}

rtl::Currency ExtrairValorBalanca(std::string_view texto, char prefixo, bool unidade, TModeloCodBarras modelo) {
    if (unidade || !CodigoBalancaValido(texto, prefixo, modelo) || !Faixas(modelo).preco) return {};
    return ConverterValorBalanca(Valor(texto, modelo));
}

double ConverterQuantidadeBalanca(std::string_view digitos, int decimais) {
    const int64_t v = Inteiro(digitos);
    if (v == 1) return 1;
    return static_cast<double>(v) / std::pow(10.0, decimais);
}

rtl::Currency ConverterValorBalanca(std::string_view digitos) {
    // The digits are hundredths and Currency counts ten-thousandths: 1500 becomes raw 150000, or
    // 15.00.
    return rtl::Currency::FromRaw(Inteiro(digitos) * 100);
}

}  // namespace quarv::pdv
