#pragma once
// Coded fields of the MDF-e: so far the event codes an MDF-e carries (the
// converter registered under "MDFe" at start-up).
#include <string_view>

#include "fiscal/dfe/pcnConversaoEvento.h"

namespace quarv {

// An unknown code gives teNaoMapeado with ok false.
TpcnTpEvento StrToTpEventoMDFe(bool& ok, std::string_view s);

}  // namespace quarv
