#pragma once
// The life of the point-of-sale process: the instance rule (counted copies
// per program path), the data module, the sale screen, the loop and the way
// out.
#include <functional>

namespace quarv::pdv {

// "OpcoesGerais"/"PermitirMultiplasInstancias": the per-user INI's value
// over the machine-wide one, default false.
bool LerPermitirMultiplasInstancias();
// True when this process must end at once: maximo copies of this program
// (by its full path) already run; the one registered last was asked to
// come forward. Otherwise this copy is counted until the process ends.
bool VerificarInstanciaAnterior(int maximo);
// Brings the program's window forward (the modal window in front, else the
// sale screen), restoring it when minimised. Runs on the loop.
void TrazerParaFrente();

// Runs the program: the exit code. instalarInterface puts up the window
// system once the instance rule let this copy run.
int ExecutarPDVQUARV(const std::function<void()>& instalarInterface);

}  // namespace quarv::pdv
