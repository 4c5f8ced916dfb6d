#pragma once
// The product look-up of the counter and the table service: active products
// by code, bar code, description start or reference, and the selling units
// whose own bar code matches, each with its price (the cash price, or the
// price table's for :TABELA above 0), average cost, NCM check and unit
// factors. Parameters: TABELA, CODIGO, CODIGO_ORIGINAL, CODIGO_BARRAS,
// CODIGO_BARRAS_ORIGINAL, DESCRICAO, REFERENCIA, REFERENCIA_ORIGINAL.
#include <string>

namespace quarv {

extern const std::string SQLConsultaProdutoVenda;

}  // namespace quarv
