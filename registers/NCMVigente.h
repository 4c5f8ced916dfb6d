#pragma once
#include <string>
#include <string_view>

// The NCM rule the counter, the notes in edition and the products' check
// share: a code of 8 characters that is a leaf (TIPO 4) of the NCM table in
// force on the shop's day (VIGENCIA_INICIAL empty or not after it,
// VIGENCIA_FINAL empty or not before it, both days counting); "00000000" only
// on a service; with the table not loaded yet (a new database) there is
// nothing to check against, so a code of 8 characters other than "00000000"
// passes, a missing or short one still does not.
namespace quarv {

// A condition of SQL over `ncm` (an expression giving the code) and `servico`
// (a condition that holds on a service).
std::string CondicaoNCMValido(std::string_view ncm, std::string_view servico);

}  // namespace quarv
