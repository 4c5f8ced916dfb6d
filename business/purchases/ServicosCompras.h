#pragma once
// The purchases subsystem at start-up: the entry types' names for the other
// subsystems and the purchase-entry window on the main menu.

namespace quarv {

void RegistrarCompras();

}  // namespace quarv
