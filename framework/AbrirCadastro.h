#pragma once
// For the data modules: the register window of a main-menu item opened on a
// module of theirs (a missing bank or issuer registered on the spot, a
// saved record shown for completion), without their reaching the window
// classes. The window units register how their window opens on a module.
#include <functional>
#include <string_view>

namespace quarv {

class TDMCadastro;

// Opens the item's window on DM, modal, a new instance; FecharAoGravar: it
// closes after a save.
using TAbrirCadastroModulo = std::function<void(TDMCadastro& DM, bool FecharAoGravar)>;
void RegistrarCadastroModulo(std::string_view Item, TAbrirCadastroModulo Abrir);

// The item's window on DM when the item is visible to the user and a window
// is registered for it; false (nothing shown) otherwise.
bool AbrirCadastroModal(std::string_view Item, TDMCadastro& DM, bool FecharAoGravar = true);

}  // namespace quarv
