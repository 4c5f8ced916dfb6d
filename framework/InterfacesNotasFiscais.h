#pragma once
// Invoice register and generation, as the register framework uses it: the
// CFOP register form, offered while its main-menu item (CFOP1) is visible.
// The invoice subsystem makes it available by registering the screen of
// that item (RegistrarTela) at start-up.
#include "framework/Interfaces.h"

namespace quarv {

const TTela* ClasseFormCFOP();

}  // namespace quarv
