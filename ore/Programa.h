#pragma once
// The life of the VOVOZEZ process: its report catalogue, the data module
// with its two connections, the main window, the loop and the way out.
#include <functional>

namespace quarv::vovozez {

// The sixteen templates of the program's report store, in their order.
void RegistrarRelatorios();

// The windows of the menu's items that this build has.
void RegistrarJanelas();

// The database list the start asks when the own settings name no database.
void InstalarEscolhaBaseDados();

// Runs the program: the exit code. instalarInterface puts up the window
// system.
int ExecutarVOVOZEZ(const std::function<void()>& instalarInterface);

}  // namespace quarv::vovozez
