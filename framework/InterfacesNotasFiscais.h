#pragma once
// Invoice register and generation, as the register framework uses it: the
// CFOP register form, offered while its main-menu item (CFOP1) is visible.
// The invoice subsystem makes it available by registering the screen of
// that item (RegistrarTela) at start-up.
#include <functional>
#include <string>
#include <vector>

#include "framework/Interfaces.h"

namespace quarv {

const TTela* ClasseFormCFOP();
// The fiscal-note register (menu item NotasFiscais1).
const TTela* ClasseFormNotasFiscais();

// The PIS and COFINS CST lists (exits; with IncluirEntradas also the entry
// CSTs) and the CSOSN list of the fiscal-note register, each entry the code,
// " - " and its description, or the bare code. The invoice subsystem
// registers them at start-up; until then the lists are empty.
using TListaCST = std::function<std::vector<std::string>(bool IncluirEntradas, bool SoCodigos)>;
using TListaCSOSN = std::function<std::vector<std::string>(bool SoCodigos)>;
void RegistrarListasCST(TListaCST PIS, TListaCST COFINS, TListaCSOSN CSOSN);
std::vector<std::string> ListaCSTPISNotas(bool IncluirEntradas, bool SoCodigos);
std::vector<std::string> ListaCSTCOFINSNotas(bool IncluirEntradas, bool SoCodigos);
std::vector<std::string> ListaCSOSNNotas(bool SoCodigos);

}  // namespace quarv
