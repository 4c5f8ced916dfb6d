/*
 * Builds one SQL condition from the caller's two expressions.
 */
#include "registers/NCMVigente.h"

namespace quarv {

std::string CondicaoNCMValido(std::string_view ncm, std::string_view servico) {
    const std::string c(ncm);
    // In SQL "and" binds tighter than "or", so the outer parentheses hold three alternatives, all
    // subject to the length test.
    return "(char_length(trim(coalesce(" + c + ", ''))) = 8 and ((" + std::string(servico) + ") and " + c +
           " = '00000000' or exists(select 1 from NCM NV where NV.TIPO = 4 and NV.CODIGO = " + c +
           " and (NV.VIGENCIA_INICIAL is null or NV.VIGENCIA_INICIAL <= DIA_LOJA())"
           " and (NV.VIGENCIA_FINAL is null or NV.VIGENCIA_FINAL >= DIA_LOJA()))"
           " or " + c + " <> '00000000' and not exists(select 1 from NCM NV where NV.TIPO = 4)))";
}

}  // namespace quarv
