#pragma once
// Numbers as a user types them in a screen.
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"

namespace rtl {

// A number in the settings' format as a screen shows it: the decimal
// separator, and the thousand separator grouping the integer part in threes
// ("1.500,00", "1500,00", "1.500"); with no decimal separator, one thousand
// separator that groups nothing is the decimal point ("2.5", "1.50", ".5").
// Digits, those separators and a sign only: no exponent ("1e3"), no blank
// inside. An amount may begin with the currency symbol ("R$ 1.500,00"), as
// the screens show amounts. False for any other text.
bool TryTypedToCurr(std::string_view s, Currency& out, const TFormatSettings& fs = FormatSettings());
bool TryTypedToFloat(std::string_view s, double& out, const TFormatSettings& fs = FormatSettings());

// The same, for a field a user typed into: text it cannot read is refused
// naming the field ("'1e3' não é um valor válido para o campo 'Valor'");
// never taken as 0.
Currency TypedToCurr(std::string_view s, std::string_view campo, const TFormatSettings& fs = FormatSettings());
double TypedToFloat(std::string_view s, std::string_view campo, const TFormatSettings& fs = FormatSettings());
// That refusal's text.
std::string TypedRefusal(std::string_view s, std::string_view campo);

// A percentage as the screens show it ("2,5%", "2,5 %"): the number without
// its final sign (blanks around it left out); the text as it is without one.
std::string_view TypedPercentNumber(std::string_view s);
// Whether a number format shows a percentage ("##0.##%", ",0.0###'%'").
bool FormatShowsPercent(std::string_view format);

}  // namespace rtl
