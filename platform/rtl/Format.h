#pragma once
// Formatting and text conversion with the fixed Brazilian regional settings
// (decimal ",", thousands ".", "dd/mm/yyyy", "hh:nn:ss"), independent of the
// machine's locale. Every routine takes an optional TFormatSettings.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <variant>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace rtl {

struct TFormatSettings {
    char DecimalSeparator = ',';
    char ThousandSeparator = '.';
    char DateSeparator = '/';
    char TimeSeparator = ':';
    std::string ShortDateFormat = "dd/mm/yyyy";
    std::string LongDateFormat = "dddd, d' de 'mmmm' de 'yyyy";
    std::string ShortTimeFormat = "hh:nn";
    std::string LongTimeFormat = "hh:nn:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string CurrencyString = "R$";
    int CurrencyFormat = 2;        // 0 "R$1", 1 "1R$", 2 "R$ 1", 3 "1 R$"
    int NegCurrFormat = 9;         // 9 "-R$ 1"
    int CurrencyDecimals = 2;
    std::string ShortMonthNames[12] = {"jan", "fev", "mar", "abr", "mai", "jun",
                                       "jul", "ago", "set", "out", "nov", "dez"};
    std::string LongMonthNames[12] = {"janeiro", "fevereiro", "março",    "abril",
                                      "maio",    "junho",     "julho",    "agosto",
                                      "setembro", "outubro",  "novembro", "dezembro"};
    std::string ShortDayNames[7] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    std::string LongDayNames[7] = {"domingo", "segunda-feira", "terça-feira", "quarta-feira",
                                   "quinta-feira", "sexta-feira", "sábado"};
    int TwoDigitYearCenturyWindow = 50;
};

// The process-wide settings (Brazilian). Tests may change a copy and pass it.
const TFormatSettings& FormatSettings();
// Settings with "." decimal and no thousands: for machine formats (XML, SQL).
const TFormatSettings& InvariantFormatSettings();

// One argument of Format.
struct FormatArg {
    std::variant<int64_t, uint64_t, double, Currency, std::string, const void*> v;
    FormatArg(int x) : v(static_cast<int64_t>(x)) {}
    FormatArg(long x) : v(static_cast<int64_t>(x)) {}
    FormatArg(long long x) : v(static_cast<int64_t>(x)) {}
    FormatArg(unsigned x) : v(static_cast<uint64_t>(x)) {}
    FormatArg(unsigned long x) : v(static_cast<uint64_t>(x)) {}
    FormatArg(unsigned long long x) : v(static_cast<uint64_t>(x)) {}
    FormatArg(double x) : v(x) {}
    FormatArg(float x) : v(static_cast<double>(x)) {}
    FormatArg(Currency x) : v(x) {}
    FormatArg(const char* x) : v(std::string(x ? x : "")) {}
    FormatArg(std::string x) : v(std::move(x)) {}
    FormatArg(std::string_view x) : v(std::string(x)) {}
    FormatArg(const void* p) : v(p) {}
    FormatArg(bool) = delete;   // say what is meant: "1"/"0" or BoolToStr
};

// Format("%s %d", {"a", 5}) with the original's semantics:
// %[index:][-][width][.prec]type, types d u e f g n m p s x, %% ;
// %.Nd zero-fills to N digits, %f/%n/%m use the decimal separator,
// %n groups thousands, %m is currency, %.Ns cuts to N characters, widths count
// characters, "*" takes width or precision from the arguments.
// A wrong argument type or a missing argument raises EConvertError.
std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args,
                   const TFormatSettings& fs = FormatSettings());

// FormatFloat masks: 0 # . , % E+ E- e+ e-, "quoted" and 'quoted' literals,
// sections separated by ";" (positive;negative;zero). Rounds halves away from
// zero on the decimal value.
std::string FormatFloat(std::string_view mask, double value,
                        const TFormatSettings& fs = FormatSettings());
std::string FormatCurr(std::string_view mask, Currency value,
                       const TFormatSettings& fs = FormatSettings());

// FormatDateTime: d dd ddd dddd ddddd dddddd m mm mmm mmmm yy yyyy h hh n nn
// s ss z zzz t tt c am/pm a/p ampm, "quoted" and 'quoted' literals, / and : as
// the settings' separators. "m" right after h/hh means minutes.
std::string FormatDateTime(std::string_view mask, TDateTime d,
                           const TFormatSettings& fs = FormatSettings());

// Integer and float to text.
std::string IntToStr(int64_t v);
std::string IntToHex(uint64_t v, int digits);
// Shortest text that reads back to the same double, with the decimal separator
// of the settings ("1,5", "0,1", "1E20" style as the original's FloatToStr).
std::string FloatToStr(double v, const TFormatSettings& fs = FormatSettings());
std::string CurrToStr(Currency v, const TFormatSettings& fs = FormatSettings());
// ffFixed / ffNumber style with a fixed count of decimals.
std::string FloatToStrF(double v, int decimals, bool groupThousands = false,
                        const TFormatSettings& fs = FormatSettings());
std::string DateToStr(TDateTime d, const TFormatSettings& fs = FormatSettings());
std::string TimeToStr(TDateTime d, const TFormatSettings& fs = FormatSettings());
std::string DateTimeToStr(TDateTime d, const TFormatSettings& fs = FormatSettings());
std::string BoolToStr(bool b, bool useBoolStrs = false);   // "-1"/"0" or "True"/"False"

// Shortest round-trip decimal text of a double with "." ("0.1", "1e+20" never:
// always plain or "1E20" exponent form as FloatToStr).
std::string DoubleToShortest(double v);

// Text to numbers and dates. The plain forms raise EConvertError with a text
// like "'abc' não é um valor inteiro válido"; ...Def returns the default;
// Try... returns false.
int StrToInt(std::string_view s);
int StrToIntDef(std::string_view s, int def);
bool TryStrToInt(std::string_view s, int& out);
int64_t StrToInt64(std::string_view s);
int64_t StrToInt64Def(std::string_view s, int64_t def);
bool TryStrToInt64(std::string_view s, int64_t& out);
double StrToFloat(std::string_view s, const TFormatSettings& fs = FormatSettings());
double StrToFloatDef(std::string_view s, double def, const TFormatSettings& fs = FormatSettings());
bool TryStrToFloat(std::string_view s, double& out, const TFormatSettings& fs = FormatSettings());
Currency StrToCurr(std::string_view s, const TFormatSettings& fs = FormatSettings());
Currency StrToCurrDef(std::string_view s, Currency def, const TFormatSettings& fs = FormatSettings());
bool TryStrToCurr(std::string_view s, Currency& out, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDate(std::string_view s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateDef(std::string_view s, TDateTime def, const TFormatSettings& fs = FormatSettings());
bool TryStrToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs = FormatSettings());
TDateTime StrToTime(std::string_view s, const TFormatSettings& fs = FormatSettings());
bool TryStrToTime(std::string_view s, TDateTime& out, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs = FormatSettings());
TDateTime StrToDateTimeDef(std::string_view s, TDateTime def,
                           const TFormatSettings& fs = FormatSettings());
bool TryStrToDateTime(std::string_view s, TDateTime& out,
                      const TFormatSettings& fs = FormatSettings());
// "True"/"False" in any case, or a number (not 0 is true).
bool StrToBool(std::string_view s);
bool StrToBoolDef(std::string_view s, bool def);
bool TryStrToBool(std::string_view s, bool& out);

}  // namespace rtl
