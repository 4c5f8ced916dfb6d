#pragma once
// The MDF-e services table built into the library: the INI text read by
// TREZoDFe::LerServicoDeParams, every state redirected to the national
// authoriser (fiscal/mdfe/data/MDFeServicos.ini).
#include <string_view>

namespace quarv {

inline constexpr std::string_view RecursoServicosMDFe = "REZoMDFeServicos";

std::string_view TextoServicosMDFe();

// Registers the table as the built-in resource RecursoServicosMDFe (once).
void RegistrarServicosMDFe();

}  // namespace quarv
