#pragma once
// Numbers as a user types them in a screen.
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"

namespace rtl {

// A number in the settings' format as a screen shows it: the decimal
// separator, and the thousand separator grouping the integer part in threes
// ("1.500,00", "1500,00", "1.500"); with no decimal separator, one thousand
// separator that groups nothing is the decimal point ("2.5"). False for any
// other text.
bool TryTypedToCurr(std::string_view s, Currency& out, const TFormatSettings& fs = FormatSettings());
bool TryTypedToFloat(std::string_view s, double& out, const TFormatSettings& fs = FormatSettings());

}  // namespace rtl
