#include "payments/boleto/RelogioBoleto.h"

#include <atomic>
#include <cmath>

namespace quarv::boleto {

namespace {
// Days the engine's clock is ahead of the station's.
std::atomic<double> diferenca{0};
}  // namespace

rtl::TDateTime AgoraBoleto() { return rtl::Now() + diferenca.load(); }

rtl::TDateTime HojeBoleto() { return std::floor(AgoraBoleto()); }

TRelogioBoleto::TRelogioBoleto(rtl::TDateTime Agora) : anterior_(diferenca.exchange(Agora - rtl::Now())) {}

TRelogioBoleto::~TRelogioBoleto() { diferenca.store(anterior_); }

}  // namespace quarv::boleto
