#pragma once
// Dates as a user types them in a screen.
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

namespace rtl {

// A date as typed into a date box or a date cell (key by key or pasted; a
// date box's blanks count as nothing), read with the settings' date
// separator S ("/") in this order:
//  1. Blanks at both ends are left out, and so are the blanks a box leaves
//     in a part that was not typed ("01/10/    ").
//  2. Digits alone, eight of them, are the day, month and year ("01102027");
//     six are the day, month and the year's last two digits ("011027").
//  3. Otherwise the day, S, the month and, optionally, S and the year; the
//     day and the month of one or two digits ("1/2/2027", "01/2/27"), the
//     year of two or four; a final S without a year, or no year at all,
//     means the current year ("1/10", "1/10/"). Anything else (a year of one
//     or three digits, a blank inside a part, a sign, another separator)
//     refuses the text.
//  4. A two-digit year is the one of the century rule: the year ending in
//     those digits within TwoDigitYearCenturyWindow years before the
//     current year and less than 100 after that ("27" in 2027 is 2027, "99"
//     is 1999; with a window of 0, the current century), but never one
//     past 2099, the last year the system takes a date of money in: a
//     window reaching past it ends there ("27" in 2078 is 2027, not 2127,
//     and "99" is 2099).
//  5. The day must be one of its month in that year ("31/2/2027", "29/2/2027",
//     "0/0/0" refused).
// False for a text it refuses.
bool TryTypedToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs = FormatSettings());
// The same for a field a user typed into: a text it cannot read is refused
// naming the field ("'31/2/2027' não é uma data válida para o campo
// 'Vencimento'"), never taken as 0.
TDateTime TypedToDate(std::string_view s, std::string_view campo, const TFormatSettings& fs = FormatSettings());
// A date and, after a blank, an optional time ("hh:nn" or "hh:nn:ss") as
// typed into a search or a filter: the date by the rule above, the time as
// the clock shows it. False for a text it refuses (a time alone among them).
bool TryTypedToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs = FormatSettings());
// That refusal's text.
std::string TypedDateRefusal(std::string_view s, std::string_view campo);
// The year of a two-digit year by the century rule (4. above), the current
// year counted from `hoje`.
int CenturyYear(int doisDigitos, TDateTime hoje, const TFormatSettings& fs = FormatSettings());

}  // namespace rtl
