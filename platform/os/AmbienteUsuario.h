#pragma once
// The user's environment: variables kept for the user across sessions (in
// a settings file of the user's configuration folder, "ambiente.conf" under
// the program's maker folder) and in the running process. A variable is
// written to the user's file first and, when that worked, to the process;
// it is read from the process, and a variable the process does not have is
// taken from the user's file (as a program started after it was written
// would inherit it).
#include <string>

namespace os {

// The user's settings file of the variables.
std::string ArquivoAmbienteUsuario();
// False when the user's file could not be written (the process keeps its
// value then).
bool GravarVariavelUsuario(const std::string& nome, const std::string& valor);
std::string LerVariavelUsuario(const std::string& nome);

}  // namespace os
