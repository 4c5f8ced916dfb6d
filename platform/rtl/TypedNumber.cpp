/*
 * Reads the text of a number into a Currency, a double or an int. The Typed readers take a whole
 * text: UngroupTyped checks the separators and drops the thousands, then the plain conversion
 * reads what is left. The Keyed readers first replay the text through TypeNumberKey, as if each
 * character were typed into an empty edit, and give the result to the same Typed readers. With ","
 * as decimal separator, "1.500" is therefore 1500 as a whole text but 1,5 when keyed. The Try
 * forms answer false on a refusal; the others throw EConvertError with the text of TypedRefusal.
 */
#include "platform/rtl/TypedNumber.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

// The typed text with its grouping taken out; false when the separators do
// not stand where the settings' format puts them, or when anything but
// digits, the two separators and one leading sign is typed (an exponent, a
// blank inside). An amount may begin with the currency symbol, before or
// after its sign.
bool UngroupTyped(std::string_view s, const TFormatSettings& fs, bool simbolo, std::string& out) {
    std::string t = Trim(s);
    std::string sinal;
    // Takes a sign only while sinal is empty. It runs before and after the currency symbol, so a
    // second sign stays in t and the character check below refuses it.
    auto tirarSinal = [&] {
        if (sinal.empty() && !t.empty() && (t[0] == '-' || t[0] == '+')) {
            sinal = t.substr(0, 1);
            t = Trim(std::string_view(t).substr(1));
        }
    };
    tirarSinal();
    const std::string& moeda = fs.CurrencyString;
    // The symbol is taken off only when something follows it; "R$" alone stays whole and is
    // refused for its letters.
    if (simbolo && !moeda.empty() && t.size() > moeda.size() && SameText(t.substr(0, moeda.size()), moeda)) {
        t = Trim(std::string_view(t).substr(moeda.size()));
        tirarSinal();
    }
    const char mil = fs.ThousandSeparator, dec = fs.DecimalSeparator;
    bool digito = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') digito = true;
        else if (c != dec && (c != mil || mil == '\0')) return false;
    }
    if (!digito || std::count(t.begin(), t.end(), dec) > 1) return false;
    out = sinal + t;
    if (mil == '\0' || mil == dec || t.find(mil) == std::string::npos) return true;
    const size_t b = sinal.size();
    size_t e = out.find(dec);
    const bool semDecimal = e == std::string::npos;
    if (semDecimal) e = out.size();
    // Groups of three after the first of one to three digits.
    bool agrupado = true;
    size_t digitos = 0, grupos = 0;
    // Scans only what stands before the decimal separator and stops at the first bad group, so
    // grupos can be lower than the number of separators typed.
    for (size_t i = b; i < e && agrupado; ++i) {
        if (out[i] == mil) {
            // A first group beginning with "0" is never thousands.
            agrupado = digitos >= 1 && (grupos == 0 ? digitos <= 3 && out[b] != '0' : digitos == 3);
            digitos = 0;
            ++grupos;
        } else {
            ++digitos;
        }
    }
    // No separator follows the last group, so its length is checked here: "1.50" ends with digitos
    // at 2 and is not grouped.
    agrupado = agrupado && digitos == 3;
    if (agrupado) {
        std::string r = out.substr(0, b);
        // Thousand separators after the decimal one are kept, so that the conversion still meets
        // them.
        for (size_t i = b; i < out.size(); ++i)
            if (i >= e || out[i] != mil) r.push_back(out[i]);
        out = r;
        return true;
    }
    // One separator that groups nothing, with no decimal separator typed:
    // the decimal point of a keyboard that has no other.
    if (!semDecimal || grupos != 1) return false;
    // Replaces every one, not just the first: "0.500.000" stops the scan with grupos at 1, becomes
    // "0,500,000" and is left for the conversion to refuse.
    std::replace(out.begin(), out.end(), mil, dec);
    return true;
}

}  // namespace

bool TryTypedToCurr(std::string_view s, Currency& out, const TFormatSettings& fs) {
    std::string t;
    return UngroupTyped(s, fs, true, t) && TryStrToCurr(t, out, fs);
}

bool TryTypedToFloat(std::string_view s, double& out, const TFormatSettings& fs) {
    std::string t;
    return UngroupTyped(s, fs, false, t) && TryStrToFloat(t, out, fs);
}

bool IsNumberSeparatorKey(char32_t key) { return key == U',' || key == U'.'; }

void TypeNumberKey(std::u32string& t, size_t& caret, char32_t key, const TFormatSettings& fs) {
    caret = std::min(caret, t.size());
    // Through unsigned char, so that a separator byte above 127 does not sign-extend into another
    // character.
    const char32_t dec = static_cast<unsigned char>(fs.DecimalSeparator);
    const char32_t mil = static_cast<unsigned char>(fs.ThousandSeparator);
    if (!IsNumberSeparatorKey(key)) {
        t.insert(caret++, 1, key);
        return;
    }
    // At the end of a text whose separators then read as thousands, the key
    // stands as itself.
    if (caret == t.size() && mil != 0 && mil != dec && std::count(t.begin(), t.end(), dec) <= 1) {
        // Tried on a copy: t changes only when the whole text reads as groups. "1,500" (keyed as
        // "1.500") followed by "," becomes "1.500,".
        std::u32string p = t;
        std::replace(p.begin(), p.end(), dec, mil);
        auto digito = [](char32_t c) { return c >= U'0' && c <= U'9'; };
        size_t i = 0;
        while (i < p.size() && !digito(p[i]) && p[i] != mil) ++i;   // a sign, the symbol
        size_t primeiro = 0;
        const bool zero = i < p.size() && p[i] == U'0';
        while (i < p.size() && digito(p[i])) ++i, ++primeiro;
        // Something must follow the first group, so "500" and then "," just gets a decimal
        // separator.
        bool agrupado = primeiro >= 1 && primeiro <= 3 && !zero && i < p.size();
        while (agrupado && i < p.size()) {
            agrupado = p[i] == mil && i + 3 < p.size() && digito(p[i + 1]) && digito(p[i + 2]) && digito(p[i + 3]);
            // Advances after a bad group too, which is why the test below needs agrupado as well
            // as the end of the text.
            i += 4;
        }
        if (agrupado && i == p.size()) {
            t = std::move(p);
            t.push_back(key == mil ? mil : dec);
            caret = t.size();
            return;
        }
    }
    t.insert(caret++, 1, dec);
}

std::string TypedKeyByKey(std::string_view s, const TFormatSettings& fs) {
    std::u32string t;
    size_t caret = 0;
    for (char32_t c : ToUtf32(s)) TypeNumberKey(t, caret, c, fs);
    return FromUtf32(t);
}

bool TryKeyedToFloat(std::string_view s, double& out, const TFormatSettings& fs) {
    return TryTypedToFloat(TypedKeyByKey(Trim(s), fs), out, fs);
}

double KeyedToFloat(std::string_view s, std::string_view campo, const TFormatSettings& fs) {
    double v = 0;
    // The refusal quotes s, not the text rewritten by the key replay.
    if (!TryKeyedToFloat(s, v, fs)) throw EConvertError(TypedRefusal(s, campo));
    return v;
}

int KeyedToInt(std::string_view s, std::string_view campo, const TFormatSettings& fs) {
    const double v = KeyedToFloat(s, campo, fs);
    // The range is checked before the cast, which is undefined for a double no int can hold. "-0"
    // reads as a zero that is not below 0, so the minus sign is looked for in the text.
    if (v != std::trunc(v) || v < 0 || v > std::numeric_limits<int>::max() || TypedNegative(s))
        throw EConvertError(TypedRefusal(s, campo));
    return static_cast<int>(v);
}

Currency KeyedToCurr(std::string_view s, std::string_view campo, const TFormatSettings& fs) {
    Currency v;
    if (!TryTypedToCurr(TypedKeyByKey(Trim(s), fs), v, fs)) throw EConvertError(TypedRefusal(s, campo));
    return v;
}

bool TypedNegative(std::string_view s) { return s.find('-') != std::string_view::npos; }

std::string TypedRefusal(std::string_view s, std::string_view campo) {
    return "'" + Trim(s) + "' não é um valor válido para o campo '" + std::string(campo) + "'";
}

// The result is a view into the caller's text and lives no longer than it. One final "%" is
// removed: "2,5 %" gives "2,5".
std::string_view TypedPercentNumber(std::string_view s) {
    auto aparar = [](std::string_view& t) {
        while (!t.empty() && (t.back() == ' ' || t.back() == '\t')) t.remove_suffix(1);
        while (!t.empty() && (t.front() == ' ' || t.front() == '\t')) t.remove_prefix(1);
    };
    aparar(s);
    if (!s.empty() && s.back() == '%') {
        s.remove_suffix(1);
        aparar(s);
    }
    return s;
}

bool FormatShowsPercent(std::string_view format) { return format.find('%') != std::string_view::npos; }

Currency TypedToCurr(std::string_view s, std::string_view campo, const TFormatSettings& fs) {
    Currency v;
    if (!TryTypedToCurr(s, v, fs)) throw EConvertError(TypedRefusal(s, campo));
    return v;
}

double TypedToFloat(std::string_view s, std::string_view campo, const TFormatSettings& fs) {
    double v = 0;
    if (!TryTypedToFloat(s, v, fs)) throw EConvertError(TypedRefusal(s, campo));
    return v;
}

}  // namespace rtl
