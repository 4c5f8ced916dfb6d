#pragma once
// The tax situation code lists of the item grid of a fiscal note and of the
// product screen: each entry the code, " - " and its legal description, or
// the bare code. The texts are the layout's as the system spells them (the
// screens compare them).
#include <string>
#include <vector>

namespace quarv {

// Exits "01" to "09" and "49"; with IncluirEntradas also the entries "50" to
// "56", "60" to "67", "70" to "75", "98" and "99"; BrancoPrimeiro puts an
// empty entry first.
std::vector<std::string> ListaCSTPIS(bool IncluirEntradas, bool BrancoPrimeiro, bool SoCodigos);
std::vector<std::string> ListaCSTCOFINS(bool IncluirEntradas, bool BrancoPrimeiro, bool SoCodigos);
std::vector<std::string> ListaCSTPIS(bool IncluirEntradas, bool SoCodigos);
std::vector<std::string> ListaCSTCOFINS(bool IncluirEntradas, bool SoCodigos);
// The ten CSOSNs; ComOrigem repeats them after each origin digit 0 to 8
// (90 entries: "0101" … "8900", with " - " + the origin + " - " + the
// description unless SoCodigos).
std::vector<std::string> ListaCSOSN(bool ComOrigem, bool BrancoPrimeiro, bool SoCodigos);
std::vector<std::string> ListaCSOSN(bool SoCodigos);
// The ICMS CSTs after each origin digit, with the origin's and the code's
// texts; without TodosCodigos only the single-phase fuel codes 02, 15, 53, 61.
std::vector<std::string> ListaCSTICMS(bool TodosCodigos);
// The fourteen IPI CSTs.
std::vector<std::string> ListaCSTIPI();
// The CSOSNs with origin followed by the single-phase ICMS CSTs: the
// CST_CSOSN column of a Simples Nacional note.
std::vector<std::string> ListaCSTCSOSN();
// The item grid's columns CSOSN, ICMS_CST, PIS_CST and COFINS_CST.
std::vector<std::string> ListaCSOSNItens();
std::vector<std::string> ListaCSTICMSItens();
std::vector<std::string> ListaCSTPISItens();
std::vector<std::string> ListaCSTCOFINSItens();
// Makes the lists known to the product register.
void RegistrarListasCSTNotasFiscais();

}  // namespace quarv
