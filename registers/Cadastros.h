#pragma once
// The small reference registers of the core (banks, countries, payment terms,
// cost centres, expenses and their groups): the screens they offer to the
// main menu.

namespace quarv {

// Registers every register screen of this group with the main menu's openers.
void RegistrarTelasCadastrosBasicos();

}  // namespace quarv
