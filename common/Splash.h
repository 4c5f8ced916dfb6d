#pragma once
// The start-up splash as the start-up steps see it: shown, its status line
// written, closed (the window itself: UnitSplash.h).
#include <string_view>

namespace quarv {

// Creates (once) and shows the splash, in front of everything.
void MostrarSplash();
// Writes the status line of the splash, when one is shown.
void MensagemSplash(std::string_view texto);
// Hides and frees the splash; nothing when there is none.
void FecharSplash();

}  // namespace quarv
