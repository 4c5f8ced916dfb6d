#pragma once
// Numbers as a user types them in a screen.
#include <string>
#include <string_view>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Format.h"

namespace rtl {

// A whole text read as a number (a paste, an import, a value the program
// sets), with the settings' decimal separator D (",") and thousand separator
// M ("."), in this order:
//  1. Blanks at both ends are left out.
//  2. One sign ("-" or "+") may open it, blanks after it left out. An amount
//     may then begin with the currency symbol ("R$", any case) followed by
//     something, blanks after it left out, and the sign may stand after the
//     symbol instead of before it (one sign in all).
//  3. What remains holds digits, D and M only, at least one digit and at
//     most one D: anything else (an exponent "1e3", a blank inside "1 500",
//     a second sign) refuses the text.
//  4. Without M, D is the decimal point ("1500,5", ",5", "5,").
//  5. With M, the part before D (all of it without D) is grouped when it is
//     a first group of one to three digits that does not begin with "0",
//     then one or more groups of M and exactly three digits; and no M stands
//     after D. Grouped, the Ms are left out ("1.500,00", "1.500", "12.345.678").
//     A first group beginning with "0" is never thousands: "0.500", "00.500"
//     and ".500" group nothing.
//  6. Not grouped, a text without D with exactly one M takes that M as the
//     decimal point ("2.5", "1.50", "0.500", ".5"); any other is refused
//     ("1.50,00", "1.2.3", "1,500.00").
//  7. An amount keeps four decimals, rounded half to even, and is refused
//     beyond the range of a Currency; another number is the nearest double.
// False for a text it refuses.
bool TryTypedToCurr(std::string_view s, Currency& out, const TFormatSettings& fs = FormatSettings());
bool TryTypedToFloat(std::string_view s, double& out, const TFormatSettings& fs = FormatSettings());

// The same, for a field a user typed into: text it cannot read is refused
// naming the field ("'1e3' não é um valor válido para o campo 'Valor'");
// never taken as 0.
Currency TypedToCurr(std::string_view s, std::string_view campo, const TFormatSettings& fs = FormatSettings());
double TypedToFloat(std::string_view s, std::string_view campo, const TFormatSettings& fs = FormatSettings());
// That refusal's text.
std::string TypedRefusal(std::string_view s, std::string_view campo);
// Whether a text the readers took holds a minus sign (they take "-" nowhere
// else): a field whose meaning takes no negative refuses it with
// TypedRefusal.
bool TypedNegative(std::string_view s);

// A key typed into a number edit or a numeric grid cell, at the caret (in
// characters; the selection already taken out): "," and "." alike are the
// decimal separator, so "0.500", "1.250" and ".5" typed key by key are 0,500,
// 1,250 and ,5. Typed at the end of a text that already holds separators
// and then reads as groups of thousands ("1,500" typed as "1." and "500"),
// those become the thousand separators and the key stands as itself: ","
// the decimal separator ("1.500,00"), "." one more thousand ("1.500.000").
// Anywhere else a second separator stays a second decimal separator, which
// the reading then refuses naming the field. Any other key is typed as is.
void TypeNumberKey(std::u32string& text, size_t& caret, char32_t key, const TFormatSettings& fs = FormatSettings());
bool IsNumberSeparatorKey(char32_t key);
// The text that typing s key by key into an empty number edit leaves.
std::string TypedKeyByKey(std::string_view s, const TFormatSettings& fs = FormatSettings());
// A number a user typed key by key into an edit that is not a number edit
// (an input box's answer, the quantity before "*" of a code): read as typed
// into a number edit ("0.500" is 0,5); the refusal names the text as typed.
bool TryKeyedToFloat(std::string_view s, double& out, const TFormatSettings& fs = FormatSettings());
double KeyedToFloat(std::string_view s, std::string_view campo, const TFormatSettings& fs = FormatSettings());
Currency KeyedToCurr(std::string_view s, std::string_view campo, const TFormatSettings& fs = FormatSettings());
// A count or a code so typed (an input box's number): a fraction, a sign or
// a number beyond an int's range is refused as text it cannot read.
int KeyedToInt(std::string_view s, std::string_view campo, const TFormatSettings& fs = FormatSettings());

// A percentage as the screens show it ("2,5%", "2,5 %"): the number without
// its final sign (blanks around it left out); the text as it is without one.
std::string_view TypedPercentNumber(std::string_view s);
// Whether a number format shows a percentage ("##0.##%", ",0.0###'%'").
bool FormatShowsPercent(std::string_view format);

}  // namespace rtl
