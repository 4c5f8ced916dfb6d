#pragma once
// What the people registers offer the rest of the program at start-up: the
// employees and clients look-ups of the filter frames, and their screens.

namespace quarv {

// Registers the people services (IServicosPessoas) and the screens of the
// cities, teams, price lists and standard texts with the main menu.
void RegistrarCadastrosPessoas();

}  // namespace quarv
