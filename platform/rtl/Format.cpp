// Number formatting and reading with the regional settings. The date and time
// routines of Format.h live in FormatDateTime.cpp.
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"

#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/rtl/DecimalDigits.h"
#include "platform/rtl/Strings.h"

namespace rtl {

using detail::Decimal;
using detail::RoundMode;

const TFormatSettings& FormatSettings() {
    static const TFormatSettings settings;
    return settings;
}

const TFormatSettings& InvariantFormatSettings() {
    static const TFormatSettings settings = [] {
        TFormatSettings s;
        s.DecimalSeparator = '.';
        s.ThousandSeparator = '\0';
        // ISO dates; a mask's '/' still gives '/'.
        s.ShortDateFormat = "yyyy-mm-dd";
        s.LongDateFormat = "yyyy-mm-dd";
        s.ShortTimeFormat = "hh:nn";
        s.LongTimeFormat = "hh:nn:ss";
        s.CurrencyString = "";
        s.CurrencyFormat = 0;
        s.NegCurrFormat = 1;
        return s;
    }();
    return settings;
}

namespace {

// ---------------------------------------------------------------------------
// Digit output shared by every number format.

// Integer digits of a decimal (already rounded) with optional grouping; the
// separator '\0' means none.
void AppendIntegerPart(std::string& out, const Decimal& x, char thousands) {
    const int digits = x.exp > 0 ? x.exp : 0;
    if (digits == 0) {
        out.push_back('0');
        return;
    }
    for (int i = 0; i < digits; ++i) {
        out.push_back(x.DigitAt(i));
        const int rest = digits - 1 - i;
        if (thousands && rest > 0 && rest % 3 == 0) out.push_back(thousands);
    }
}

// Fixed notation with exactly decimals places; x is rounded here.
void AppendFixed(std::string& out, Decimal x, int decimals, char decimalSep, char thousands) {
    detail::RoundFrac(x, decimals, RoundMode::HalfUp);
    if (x.neg && !x.IsZero()) out.push_back('-');
    AppendIntegerPart(out, x, thousands);
    if (decimals > 0) {
        out.push_back(decimalSep);
        for (int j = 0; j < decimals; ++j) out.push_back(x.DigitAt(x.exp + j));
    }
}

void AppendExponentDigits(std::string& out, int e, int minDigits) {
    char buf[12];
    auto res = std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e);
    for (int k = static_cast<int>(res.ptr - buf); k < minDigits; ++k) out.push_back('0');
    out.append(buf, res.ptr);
}

// The general format: plain digits, or d,dddE-n when the exponent is beyond
// precision or below -4. x holds at most precision digits.
void AppendGeneral(std::string& out, const Decimal& x, int precision, char decimalSep) {
    if (x.IsZero()) {
        out.push_back('0');
        return;
    }
    if (x.neg) out.push_back('-');
    if (x.exp > precision || x.exp < -3) {
        out.push_back(x.d[0]);
        if (x.n > 1) {
            out.push_back(decimalSep);
            out.append(x.d + 1, static_cast<size_t>(x.n - 1));
        }
        out.push_back('E');
        const int e = x.exp - 1;
        if (e < 0) out.push_back('-');
        AppendExponentDigits(out, e, 1);
        return;
    }
    if (x.exp <= 0) {
        out.push_back('0');
        out.push_back(decimalSep);
        out.append(static_cast<size_t>(-x.exp), '0');
        out.append(x.d, static_cast<size_t>(x.n));
        return;
    }
    for (int i = 0; i < x.exp; ++i) out.push_back(x.DigitAt(i));
    if (x.n > x.exp) {
        out.push_back(decimalSep);
        out.append(x.d + x.exp, static_cast<size_t>(x.n - x.exp));
    }
}

// Scientific notation with precision significant digits and a signed
// exponent of at least three digits: 1,23450000000000E+003.
void AppendScientific(std::string& out, Decimal x, int precision, char decimalSep) {
    detail::RoundDigits(x, precision, RoundMode::HalfUp);
    if (x.neg && !x.IsZero()) out.push_back('-');
    out.push_back(x.DigitAt(0));
    if (precision > 1) {
        out.push_back(decimalSep);
        for (int i = 1; i < precision; ++i) out.push_back(x.DigitAt(i));
    }
    const int e = x.IsZero() ? 0 : x.exp - 1;
    out.push_back('E');
    out.push_back(e < 0 ? '-' : '+');
    AppendExponentDigits(out, e, 3);
}

// Text for the non-finite doubles; nullptr for a finite one.
const char* NonFinite(double v) {
    if (std::isnan(v)) return "NAN";
    if (std::isinf(v)) return v < 0 ? "-INF" : "INF";
    return nullptr;
}

void AppendFloatGeneral(std::string& out, double v, char decimalSep) {
    if (const char* nf = NonFinite(v)) {
        out.append(nf);
        return;
    }
    Decimal x;
    detail::FromDouble(v, x);
    AppendGeneral(out, x, 15, decimalSep);
}

// ---------------------------------------------------------------------------
// FormatFloat / FormatCurr masks.

struct MaskInfo {
    int intCount = 0;        // placeholders before the decimal point
    int firstIntZero = -1;   // index of the first '0' among them
    int fracCount = 0;       // placeholders after the decimal point
    int fracMin = 0;         // fraction places up to the last '0'
    bool point = false;
    bool thousands = false;
    bool scientific = false;
};

bool IsExponentAt(std::string_view s, size_t i) {
    return (s[i] == 'E' || s[i] == 'e') && i + 1 < s.size() && (s[i + 1] == '+' || s[i + 1] == '-');
}

// Index just past the literal quoted at s[i].
size_t SkipQuoted(std::string_view s, size_t i) {
    size_t close = s.find(s[i], i + 1);
    return close == std::string_view::npos ? s.size() : close + 1;
}

MaskInfo ScanMask(std::string_view s) {
    MaskInfo m;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '"' || c == '\'') {
            i = SkipQuoted(s, i);
            continue;
        }
        if (c == '0' || c == '#') {
            if (!m.point) {
                if (c == '0' && m.firstIntZero < 0) m.firstIntZero = m.intCount;
                ++m.intCount;
            } else {
                ++m.fracCount;
                if (c == '0') m.fracMin = m.fracCount;
            }
        } else if (c == '.') {
            m.point = true;
        } else if (c == ',') {
            m.thousands = true;
        } else if (IsExponentAt(s, i)) {
            m.scientific = true;
            break;   // the exponent's digits and what follows are not the mantissa's
        }
        ++i;
    }
    return m;
}

// Splits a mask into up to three sections on the ';' outside quotes.
int SplitSections(std::string_view mask, std::string_view sections[3]) {
    int count = 0;
    size_t start = 0;
    for (size_t i = 0; i < mask.size() && count < 2;) {
        char c = mask[i];
        if (c == '"' || c == '\'') {
            i = SkipQuoted(mask, i);
            continue;
        }
        if (c == ';') {
            sections[count++] = mask.substr(start, i - start);
            start = i + 1;
        }
        ++i;
    }
    size_t end = mask.size();
    if (count == 2) {
        // A third ';' ends the zero section.
        for (size_t i = start; i < mask.size();) {
            char c = mask[i];
            if (c == '"' || c == '\'') {
                i = SkipQuoted(mask, i);
                continue;
            }
            if (c == ';') {
                end = i;
                break;
            }
            ++i;
        }
    }
    sections[count++] = mask.substr(start, end - start);
    return count;
}

// Writes x (already rounded for the section) through the section's mask.
void RenderSection(std::string& out, std::string_view s, const MaskInfo& m, const Decimal& x,
                   bool minus, const TFormatSettings& fs) {
    if (minus) out.push_back('-');
    const bool sci = m.scientific;
    // Integer digits: L of them, the first ones zeros when the mask asks for
    // more digits than the value has.
    int valueDigits, lead = 0, exponent = 0;
    if (sci) {
        valueDigits = m.intCount;
        exponent = x.IsZero() ? 0 : x.exp - m.intCount;
    } else {
        valueDigits = x.exp > 0 ? x.exp : 0;
        const int minInt = m.firstIntZero >= 0 ? m.intCount - m.firstIntZero : 0;
        if (valueDigits < minInt) lead = minInt - valueDigits;
    }
    const int L = valueDigits + lead;
    auto intDigit = [&](int k) { return k < lead ? '0' : x.DigitAt(k - lead); };
    const int fracBase = sci ? m.intCount : x.exp;
    int fracLen = m.fracCount;
    while (fracLen > m.fracMin && x.DigitAt(fracBase + fracLen - 1) == '0') --fracLen;
    const char thousands = (m.thousands && !sci) ? fs.ThousandSeparator : '\0';
    auto emitInt = [&](int k) {
        out.push_back(intDigit(k));
        const int rest = L - 1 - k;
        if (thousands && rest > 0 && rest % 3 == 0) out.push_back(thousands);
    };

    const int excess = L - m.intCount;
    int p = 0, q = 0;
    bool afterPoint = false, exponentDone = false;
    for (size_t i = 0; i < s.size();) {
        char c = s[i];
        if (c == '"' || c == '\'') {
            const size_t end = SkipQuoted(s, i);
            const bool closed = end <= s.size() && s[end - 1] == c && end > i + 1;
            out.append(s.substr(i + 1, (closed ? end - 1 : end) - (i + 1)));
            i = end;
            continue;
        }
        if ((c == '0' || c == '#') && !exponentDone) {
            if (!afterPoint) {
                if (p == 0)
                    for (int k = 0; k < excess; ++k) emitInt(k);
                const int k = excess + p;
                if (k >= 0) emitInt(k);
                ++p;
            } else {
                if (q < fracLen) out.push_back(x.DigitAt(fracBase + q));
                ++q;
            }
        } else if (c == '.' && !exponentDone) {
            if (!afterPoint) {
                if (m.intCount == 0)
                    for (int k = 0; k < L; ++k) emitInt(k);
                afterPoint = true;
                if (fracLen > 0) out.push_back(fs.DecimalSeparator);
            }
        } else if (c == ',' && !exponentDone) {
            // grouping flag, no output of its own
        } else if (!exponentDone && sci && IsExponentAt(s, i)) {
            out.push_back(c);
            const bool plus = s[i + 1] == '+';
            i += 2;
            int digits = 0;
            while (i < s.size() && s[i] == '0') {
                ++digits;
                ++i;
            }
            if (exponent < 0) out.push_back('-');
            else if (plus) out.push_back('+');
            AppendExponentDigits(out, exponent, digits);
            exponentDone = true;
            continue;
        } else {
            out.push_back(c);
        }
        ++i;
    }
}

// A mask with no digit placeholder at all prints its literals only.
bool HasPlaceholder(const MaskInfo& m) { return m.intCount + m.fracCount > 0; }

void RoundForMask(Decimal& x, const MaskInfo& m) {
    if (m.scientific) detail::RoundDigits(x, m.intCount + m.fracCount, RoundMode::HalfUp);
    else detail::RoundFrac(x, m.fracCount, RoundMode::HalfUp);
}

// Formats x through the mask. fromDouble: values of 1E18 and above fall back
// to the general format, as the digits of a double are exhausted there.
std::string FormatMasked(std::string_view mask, Decimal x, bool fromDouble,
                         const TFormatSettings& fs) {
    std::string out;
    if (mask.empty()) {
        AppendGeneral(out, x, 15, fs.DecimalSeparator);
        return out;
    }
    std::string_view sections[3];
    const int count = SplitSections(mask, sections);
    auto has = [&](int i) { return i < count && !sections[i].empty(); };

    const bool negative = x.neg && !x.IsZero();
    int sec = 0;
    if (x.IsZero() && has(2)) sec = 2;
    else if (negative && has(1)) sec = 1;
    MaskInfo m = ScanMask(sections[sec]);
    RoundForMask(x, m);
    if (x.IsZero() && sec != 2) {
        // Rounded to zero: the zero section, or else the positive one unsigned.
        sec = has(2) ? 2 : 0;
        m = ScanMask(sections[sec]);
    }
    if (fromDouble && !m.scientific && x.exp > 18) {
        AppendGeneral(out, x, 15, fs.DecimalSeparator);
        return out;
    }
    if (!HasPlaceholder(m)) {
        RenderSection(out, sections[sec], m, Decimal(), false, fs);
        return out;
    }
    RenderSection(out, sections[sec], m, x, sec == 0 && negative && !x.IsZero(), fs);
    return out;
}

// ---------------------------------------------------------------------------
// Format.

[[noreturn]] void RaiseFormat(std::string_view fmt) {
    throw EConvertError("Formato '" + std::string(fmt) + "' inválido ou incompatível com o argumento");
}

void AppendUnsigned(std::string& out, uint64_t u, int base, int minDigits) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, u, base);
    if (base == 16)
        for (char* p = buf; p < res.ptr; ++p)
            if (*p >= 'a') *p = static_cast<char>(*p - 32);
    for (int k = static_cast<int>(res.ptr - buf); k < minDigits; ++k) out.push_back('0');
    out.append(buf, res.ptr);
}

// Applies the currency placement of the settings around the number text.
void AppendCurrency(std::string& out, std::string_view number, bool negative,
                    const TFormatSettings& fs) {
    static const char* const pos[4] = {"$1", "1$", "$ 1", "1 $"};
    static const char* const neg[16] = {"($1)", "-$1",  "$-1",  "$1-",   "(1$)",  "-1$",
                                        "1-$",  "1$-",  "-1 $", "-$ 1",  "1 $-",  "$ 1-",
                                        "$ -1", "1- $", "($ 1)", "(1 $)"};
    const char* pattern = negative ? neg[static_cast<unsigned>(fs.NegCurrFormat) % 16]
                                   : pos[static_cast<unsigned>(fs.CurrencyFormat) % 4];
    for (const char* p = pattern; *p; ++p) {
        if (*p == '$') out.append(fs.CurrencyString);
        else if (*p == '1') out.append(number);
        else out.push_back(*p);
    }
}

// The decimal of a numeric argument; false for a text or pointer argument.
bool NumericArg(const FormatArg& a, Decimal& x, double& d, bool& isDouble) {
    isDouble = false;
    if (auto* pd = std::get_if<double>(&a.v)) {
        d = *pd;
        isDouble = true;
        if (!std::isfinite(d)) return true;
        detail::FromDouble(d, x);
        return true;
    }
    if (auto* pc = std::get_if<Currency>(&a.v)) {
        detail::FromScaled(pc->Raw(), 4, x);
        return true;
    }
    if (auto* pi = std::get_if<int64_t>(&a.v)) {
        detail::FromScaled(*pi, 0, x);
        return true;
    }
    if (auto* pu = std::get_if<uint64_t>(&a.v)) {
        if (*pu > static_cast<uint64_t>(INT64_MAX)) {
            d = static_cast<double>(*pu);
            detail::FromDouble(d, x);
        } else {
            detail::FromScaled(static_cast<int64_t>(*pu), 0, x);
        }
        return true;
    }
    return false;
}

void AppendPadded(std::string& out, std::string_view text, int width, bool left) {
    int pad = 0;
    if (width > 0) {
        const int len = Length(text);
        if (len < width) pad = width - len;
    }
    if (pad && !left) out.append(static_cast<size_t>(pad), ' ');
    out.append(text);
    if (pad && left) out.append(static_cast<size_t>(pad), ' ');
}

}  // namespace

std::string Format(std::string_view fmt, std::initializer_list<FormatArg> args,
                   const TFormatSettings& fs) {
    std::string out;
    // Short results stay in the string's own buffer; reserve for long ones only.
    if (fmt.size() > 15) out.reserve(fmt.size() + 8 * args.size());
    const FormatArg* argv = args.begin();
    const size_t argc = args.size();
    size_t next = 0;
    std::string field;   // the text of one conversion before padding
    const size_t size = fmt.size();
    size_t i = 0;
    while (i < size) {
        const char* pct = static_cast<const char*>(std::memchr(fmt.data() + i, '%', size - i));
        if (!pct) {
            out.append(fmt.substr(i));
            break;
        }
        const size_t at = static_cast<size_t>(pct - fmt.data());
        out.append(fmt.substr(i, at - i));
        i = at + 1;
        if (i >= size) RaiseFormat(fmt);
        if (fmt[i] == '%') {
            out.push_back('%');
            ++i;
            continue;
        }
        auto intArg = [&]() -> int {
            if (next >= argc) RaiseFormat(fmt);
            const FormatArg& a = argv[next++];
            if (auto* p = std::get_if<int64_t>(&a.v)) return static_cast<int>(*p);
            if (auto* p = std::get_if<uint64_t>(&a.v)) return static_cast<int>(*p);
            RaiseFormat(fmt);
        };
        // A number of digits or "*"; -1 when neither is there.
        auto readNumber = [&]() -> int {
            if (i < size && fmt[i] == '*') {
                ++i;
                return intArg();
            }
            if (i >= size || fmt[i] < '0' || fmt[i] > '9') return -1;
            int v = 0;
            while (i < size && fmt[i] >= '0' && fmt[i] <= '9') {
                if (v < 100000) v = v * 10 + (fmt[i] - '0');
                ++i;
            }
            return v;
        };
        bool left = false;
        int width = -1, prec = -1;
        int n = -1;
        if (i < size && fmt[i] != '-') n = readNumber();
        if (n >= 0 && i < size && fmt[i] == ':') {
            next = static_cast<size_t>(n);
            ++i;
            n = -1;
        }
        if (n < 0) {
            if (i < size && fmt[i] == '-') {
                left = true;
                ++i;
            }
            width = readNumber();
        } else {
            width = n;
        }
        if (i < size && fmt[i] == '.') {
            ++i;
            prec = readNumber();
            if (prec < 0) prec = 0;
        }
        if (i >= size) RaiseFormat(fmt);
        char type = fmt[i++];
        if (type >= 'A' && type <= 'Z') type = static_cast<char>(type + 32);
        if (next >= argc) RaiseFormat(fmt);
        const FormatArg& arg = argv[next++];

        field.clear();
        switch (type) {
            case 'd': {
                int64_t v;
                if (auto* p = std::get_if<int64_t>(&arg.v)) v = *p;
                else if (auto* u = std::get_if<uint64_t>(&arg.v)) {
                    AppendUnsigned(field, *u, 10, prec);
                    break;
                } else RaiseFormat(fmt);
                uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
                if (v < 0) field.push_back('-');
                AppendUnsigned(field, mag, 10, prec);
                break;
            }
            case 'u':
            case 'x': {
                uint64_t u;
                if (auto* p = std::get_if<int64_t>(&arg.v)) u = static_cast<uint64_t>(*p);
                else if (auto* q = std::get_if<uint64_t>(&arg.v)) u = *q;
                else RaiseFormat(fmt);
                AppendUnsigned(field, u, type == 'u' ? 10 : 16, prec);
                break;
            }
            case 'p': {
                auto* p = std::get_if<const void*>(&arg.v);
                if (!p) RaiseFormat(fmt);
                AppendUnsigned(field, reinterpret_cast<uintptr_t>(*p), 16, 16);
                break;
            }
            case 's': {
                auto* p = std::get_if<std::string>(&arg.v);
                if (!p) RaiseFormat(fmt);
                if (prec >= 0 && static_cast<int>(p->size()) > prec) {
                    std::string cut = Copy(*p, 1, prec);
                    AppendPadded(out, cut, width, left);
                } else {
                    AppendPadded(out, *p, width, left);
                }
                continue;
            }
            case 'e':
            case 'f':
            case 'g':
            case 'n':
            case 'm': {
                Decimal x;
                double d = 0;
                bool isDouble;
                if (!NumericArg(arg, x, d, isDouble)) RaiseFormat(fmt);
                if (isDouble && !std::isfinite(d)) {
                    field.append(NonFinite(d));
                    break;
                }
                if (prec > 64) prec = 64;
                if (type == 'e') {
                    AppendScientific(field, x, prec < 1 ? 15 : prec, fs.DecimalSeparator);
                } else if (type == 'g') {
                    detail::RoundDigits(x, prec < 1 ? 15 : prec, RoundMode::HalfUp);
                    AppendGeneral(field, x, prec < 1 ? 15 : prec, fs.DecimalSeparator);
                } else if (type == 'm') {
                    const int decimals = prec < 0 ? fs.CurrencyDecimals : prec;
                    detail::RoundFrac(x, decimals, RoundMode::HalfUp);
                    const bool negative = x.neg && !x.IsZero();
                    x.neg = false;
                    std::string number;
                    AppendFixed(number, x, decimals, fs.DecimalSeparator, fs.ThousandSeparator);
                    AppendCurrency(field, number, negative, fs);
                } else {
                    AppendFixed(field, x, prec < 0 ? 2 : prec, fs.DecimalSeparator,
                                type == 'n' ? fs.ThousandSeparator : '\0');
                }
                break;
            }
            default: RaiseFormat(fmt);
        }
        AppendPadded(out, field, width, left);
    }
    return out;
}

std::string FormatFloat(std::string_view mask, double value, const TFormatSettings& fs) {
    if (const char* nf = NonFinite(value)) return nf;
    Decimal x;
    detail::FromDouble(value, x);
    return FormatMasked(mask, x, true, fs);
}

std::string FormatCurr(std::string_view mask, Currency value, const TFormatSettings& fs) {
    Decimal x;
    detail::FromScaled(value.Raw(), 4, x);
    return FormatMasked(mask, x, false, fs);
}

std::string IntToStr(int64_t v) {
    char buf[24];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string IntToHex(uint64_t v, int digits) {
    std::string out;
    AppendUnsigned(out, v, 16, digits);
    return out;
}

std::string FloatToStr(double v, const TFormatSettings& fs) {
    std::string out;
    AppendFloatGeneral(out, v, fs.DecimalSeparator);
    return out;
}

std::string DoubleToShortest(double v) {
    std::string out;
    AppendFloatGeneral(out, v, '.');
    return out;
}

std::string CurrToStr(Currency v, const TFormatSettings& fs) {
    Decimal x;
    detail::FromScaled(v.Raw(), 4, x);
    std::string out;
    AppendGeneral(out, x, 19, fs.DecimalSeparator);
    return out;
}

std::string FloatToStrF(double v, int decimals, bool groupThousands, const TFormatSettings& fs) {
    if (const char* nf = NonFinite(v)) return nf;
    Decimal x;
    detail::FromDouble(v, x);
    std::string out;
    AppendFixed(out, x, decimals < 0 ? 0 : decimals, fs.DecimalSeparator,
                groupThousands ? fs.ThousandSeparator : '\0');
    return out;
}

std::string NumberToText(double v, int decimals) {
    std::string s = decimals < 0 ? DoubleToShortest(v) : FloatToStrF(v, decimals, false, InvariantFormatSettings());
    // A value that rounds to zero carries no sign ("-0.00" is no number of a file).
    if (!s.empty() && s[0] == '-' && s.find_first_of("123456789") == std::string::npos) s.erase(0, 1);
    return s;
}

std::string BoolToStr(bool b, bool useBoolStrs) {
    if (useBoolStrs) return b ? "True" : "False";
    return b ? "-1" : "0";
}

// ---------------------------------------------------------------------------
// Reading numbers.

namespace {

// Integer text: blanks before it, a sign, decimal digits or hexadecimal after
// "$", "0x" or "x". bits is 32 or 64; hexadecimal text gives the bit pattern.
bool ParseInteger(std::string_view s, int bits, int64_t& out) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    int base = 10;
    if (i < s.size() && s[i] == '$') {
        base = 16;
        ++i;
    } else if (i < s.size() && (s[i] == 'x' || s[i] == 'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    if (i >= s.size()) return false;
    uint64_t acc = 0;
    const uint64_t hexLimit = bits == 32 ? 0xFFFFFFFFull : ~0ull;
    for (; i < s.size(); ++i) {
        char c = s[i];
        unsigned dgt;
        if (c >= '0' && c <= '9') dgt = static_cast<unsigned>(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') dgt = static_cast<unsigned>(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') dgt = static_cast<unsigned>(c - 'A' + 10);
        else return false;
        if (base == 16) {
            if (acc > (hexLimit >> 4)) return false;
            acc = (acc << 4) | dgt;
        } else {
            if (acc > (~0ull - dgt) / 10) return false;
            acc = acc * 10 + dgt;
        }
    }
    if (base == 16) {
        int64_t v = bits == 32 ? static_cast<int64_t>(static_cast<int32_t>(static_cast<uint32_t>(acc)))
                               : static_cast<int64_t>(acc);
        out = neg ? static_cast<int64_t>(0 - static_cast<uint64_t>(v)) : v;
        return true;
    }
    const uint64_t limit = (bits == 32 ? (1ull << 31) : (1ull << 63)) - (neg ? 0 : 1);
    if (acc > limit) return false;
    out = neg ? static_cast<int64_t>(0 - acc) : static_cast<int64_t>(acc);
    return true;
}

[[noreturn]] void RaiseNotInteger(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' não é um valor inteiro válido");
}

[[noreturn]] void RaiseNotFloat(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' não é um valor de ponto flutuante válido");
}

bool ParseFloat(std::string_view s, double& out, const TFormatSettings& fs) {
    std::string text;
    if (!detail::NormaliseNumber(s, fs.DecimalSeparator, text)) return false;
    double v = 0;
    auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range) {
        Decimal x;
        detail::FromNormalText(text, x);
        if (x.exp > 0) return false;   // beyond the range of a double
        v = x.neg ? -0.0 : 0.0;        // below its smallest value
    } else if (res.ec != std::errc()) {
        return false;
    }
    out = v;
    return true;
}

bool ParseCurr(std::string_view s, Currency& out, const TFormatSettings& fs) {
    std::string text;
    if (!detail::NormaliseNumber(s, fs.DecimalSeparator, text)) return false;
    Decimal x;
    detail::FromNormalText(text, x);
    detail::RoundFrac(x, 4, RoundMode::HalfEven);
    int64_t raw;
    if (!detail::ToScaled(x, 4, raw)) return false;
    out = Currency::FromRaw(raw);
    return true;
}

}  // namespace

namespace {

// The plain and ...Def forms over one parser (a callable (text, T&) -> bool).
template <class T, class Parser>
T ParsedOrRaise(std::string_view s, Parser parse, void (*raise)(std::string_view)) {
    T v{};
    if (!parse(s, v)) raise(s);
    return v;
}

template <class T, class Parser>
T ParsedOr(std::string_view s, T def, Parser parse) {
    T v{};
    return parse(s, v) ? v : def;
}

bool ParseInt32(std::string_view s, int& out) {
    int64_t v;
    if (!ParseInteger(s, 32, v)) return false;
    out = static_cast<int>(v);
    return true;
}

bool ParseInt64(std::string_view s, int64_t& out) { return ParseInteger(s, 64, out); }

}  // namespace

int StrToInt(std::string_view s) { return ParsedOrRaise<int>(s, ParseInt32, RaiseNotInteger); }
int StrToIntDef(std::string_view s, int def) { return ParsedOr(s, def, ParseInt32); }
bool TryStrToInt(std::string_view s, int& out) { return ParseInt32(s, out); }

int64_t StrToInt64(std::string_view s) {
    return ParsedOrRaise<int64_t>(s, ParseInt64, RaiseNotInteger);
}
int64_t StrToInt64Def(std::string_view s, int64_t def) { return ParsedOr(s, def, ParseInt64); }
bool TryStrToInt64(std::string_view s, int64_t& out) { return ParseInt64(s, out); }

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
    return ParsedOrRaise<double>(
        s, [&](std::string_view t, double& v) { return ParseFloat(t, v, fs); }, RaiseNotFloat);
}
double StrToFloatDef(std::string_view s, double def, const TFormatSettings& fs) {
    return ParsedOr(s, def, [&](std::string_view t, double& v) { return ParseFloat(t, v, fs); });
}
bool TryStrToFloat(std::string_view s, double& out, const TFormatSettings& fs) {
    return ParseFloat(s, out, fs);
}

double TextToNumber(std::string_view s) { return StrToFloat(s, InvariantFormatSettings()); }
bool TryTextToNumber(std::string_view s, double& out) { return ParseFloat(s, out, InvariantFormatSettings()); }

Currency StrToCurr(std::string_view s, const TFormatSettings& fs) {
    return ParsedOrRaise<Currency>(
        s, [&](std::string_view t, Currency& v) { return ParseCurr(t, v, fs); }, RaiseNotFloat);
}
Currency StrToCurrDef(std::string_view s, Currency def, const TFormatSettings& fs) {
    return ParsedOr(s, def, [&](std::string_view t, Currency& v) { return ParseCurr(t, v, fs); });
}
bool TryStrToCurr(std::string_view s, Currency& out, const TFormatSettings& fs) {
    return ParseCurr(s, out, fs);
}

namespace {

bool ParseBool(std::string_view s, bool& out) {
    std::string t = Trim(s);
    if (SameText(t, "true")) {
        out = true;
        return true;
    }
    if (SameText(t, "false")) {
        out = false;
        return true;
    }
    double v;
    if (ParseFloat(t, v, FormatSettings()) || ParseFloat(t, v, InvariantFormatSettings())) {
        out = v != 0;
        return true;
    }
    return false;
}

[[noreturn]] void RaiseNotBoolean(std::string_view s) {
    throw EConvertError("'" + std::string(s) + "' não é um valor booleano válido");
}

}  // namespace

bool StrToBool(std::string_view s) { return ParsedOrRaise<bool>(s, ParseBool, RaiseNotBoolean); }
bool StrToBoolDef(std::string_view s, bool def) { return ParsedOr(s, def, ParseBool); }
bool TryStrToBool(std::string_view s, bool& out) { return ParseBool(s, out); }

}  // namespace rtl
