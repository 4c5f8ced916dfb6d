#pragma once
// Coded fields of the CT-e: so far the event codes a CT-e carries (the
// converter registered under "CTe" at start-up).
#include <string_view>

#include "fiscal/dfe/pcnConversaoEvento.h"

namespace quarv {

// An unknown code gives teNaoMapeado with ok false.
TpcnTpEvento StrToTpEventoCTe(bool& ok, std::string_view s);

}  // namespace quarv
