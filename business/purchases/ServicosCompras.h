#pragma once
// The purchases subsystem at start-up: its services and the entry types'
// names for the other subsystems, the purchase-entry window on the main menu.

namespace quarv {

void RegistrarCompras();

}  // namespace quarv
