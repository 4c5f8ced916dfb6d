#pragma once
// The CT-e services table (layout 4.00) built into the library: the INI text
// read by TREZoDFe::LerServicoDeParams, with the addresses the tax
// authorities publish (fiscal/cte/data/CTeServicos.ini).
#include <string_view>

namespace quarv {

inline constexpr std::string_view RecursoServicosCTe = "REZoCTeServicos";

std::string_view TextoServicosCTe();

// Registers the table as the built-in resource RecursoServicosCTe (once).
void RegistrarServicosCTe();

}  // namespace quarv
