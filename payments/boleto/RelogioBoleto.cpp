#include "payments/boleto/RelogioBoleto.h"

#include <cmath>
#include <utility>

namespace quarv::boleto {

namespace {
// Days the engine's clock is ahead of the station's, in the thread that set
// it: two files written at once (two stations in one program's threads)
// each keep their own clock, and one ending leaves the other's as it was.
thread_local double diferenca = 0;
}  // namespace

rtl::TDateTime AgoraBoleto() { return rtl::Now() + diferenca; }

rtl::TDateTime HojeBoleto() { return std::floor(AgoraBoleto()); }

TRelogioBoleto::TRelogioBoleto(rtl::TDateTime Agora) : anterior_(std::exchange(diferenca, Agora - rtl::Now())) {}

TRelogioBoleto::~TRelogioBoleto() { diferenca = anterior_; }

}  // namespace quarv::boleto
