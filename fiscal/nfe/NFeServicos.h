#pragma once
// The NF-e / NFC-e services table (layout 4.00) built into the library: the
// INI text read by TREZoDFe::LerServicoDeParams, with the addresses the tax
// authorities publish (fiscal/nfe/data/NFeServicos.ini).
#include <string_view>

namespace quarv {

// Name of the built-in resource holding the table.
inline constexpr std::string_view RecursoServicosNFe = "REZoNFeServicos";

// The table's text.
std::string_view TextoServicosNFe();

// Registers the table as the built-in resource RecursoServicosNFe (once; later
// calls do nothing), so a configuration whose ResourceName is that name and
// that names no services file loads it.
void RegistrarServicosNFe();

}  // namespace quarv
