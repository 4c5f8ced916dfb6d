#pragma once
// Numbers as machine text: "." as the decimal point, no thousands separator,
// whatever locale the process runs in (the C library's follows the user's
// once the window system starts). Files, protocols, templates, codes and SQL
// literals carry numbers this way; what a user reads and types goes through
// Format.h with the Brazilian settings.
#include <string>
#include <string_view>

namespace rtl {

// NumberToText(12.5, 2) is "12.50" (halves rounded away from zero on the
// decimal value); decimals < 0 gives the shortest text that reads back to the
// same double ("12.5"). A value that rounds to zero carries no sign.
std::string NumberToText(double v, int decimals = -1);
// Reads "12.5", "-9.5", "+3", "1e3", blanks around allowed. TextToNumber raises
// EConvertError when the text is not a number; TryTextToNumber returns false.
double TextToNumber(std::string_view s);
bool TryTextToNumber(std::string_view s, double& out);

}  // namespace rtl
