#pragma once
// The CST lists of PIS and COFINS and the CSOSN list, as the fiscal-note
// register offers them: each entry the code, " - " and its legal
// description, or the bare code.
#include <string>
#include <vector>

namespace quarv {

// Exits "01" to "09" and "49"; with IncluirEntradas also the entries "50" to
// "56", "60" to "67", "70" to "75", "98" and "99".
std::vector<std::string> ListaCSTPIS(bool IncluirEntradas, bool SoCodigos);
std::vector<std::string> ListaCSTCOFINS(bool IncluirEntradas, bool SoCodigos);
std::vector<std::string> ListaCSOSN(bool SoCodigos);
// Makes the lists known to the product register.
void RegistrarListasCSTNotasFiscais();

}  // namespace quarv
