#pragma once
// Scale labels: the EAN-13 labels of a labelling scale, a prefix digit, the
// product's code in the shop, a weight or a price, and the check digit (not
// verified here).
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"

namespace quarv::pdv {

// I prefix, C product code, V price, Q quantity or weight, D check digit.
enum TModeloCodBarras {
    cbICCCCCCVVVVVD,   // code 2-7, price 8-12
    cbICCCCCCQQQQQD,   // code 2-7, weight 8-12
    cbICCCCVVVVVVVD,   // code 2-5, price 6-12
    cbICCCCCVVVVVVD,   // code 2-6, price 7-12
    cbICCCCQQQQQQQD,   // code 2-5, weight 6-12
    cbICCCCCQQQQQQD,   // code 2-6, weight 7-12
};

// The layout of the company's settings: weight (tipo 0) with 4, 5, 6 code
// digits gives 4, 5, 1; price (tipo 1) gives 2, 3, 0. False for any other
// combination (the caller keeps its layout).
bool ModeloEtiquetaBalanca(int tipoDado, int digitosCodigo, TModeloCodBarras& modelo);

// At least 8 characters, the first the prefix, the code positions an integer.
bool CodigoBalancaValido(std::string_view texto, char prefixo, TModeloCodBarras modelo);
// The code positions of a label ("000123" read as "123" with
// ignorarZeros); any other text unchanged.
std::string ExtrairCodigoBalanca(std::string_view texto, char prefixo, TModeloCodBarras modelo,
                                 bool ignorarZeros);
// The weight (3 decimals) of a weight label; with unidade, the value
// positions of any layout as a count of units. 0 otherwise.
double ExtrairQuantidadeBalanca(std::string_view texto, char prefixo, bool unidade, TModeloCodBarras modelo);
// The price (2 decimals) of a price label without unidade; 0 otherwise.
rtl::Currency ExtrairValorBalanca(std::string_view texto, char prefixo, bool unidade, TModeloCodBarras modelo);
// The digits as a number with the given decimals; a value of exactly 1 reads
// 1 whatever the decimals. rtl::EConvertError when not digits.
double ConverterQuantidadeBalanca(std::string_view digitos, int decimais);
// The digits with the last two as cents. rtl::EConvertError when not digits.
rtl::Currency ConverterValorBalanca(std::string_view digitos);

}  // namespace quarv::pdv
