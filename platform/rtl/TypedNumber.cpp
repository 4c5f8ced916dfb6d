#include "platform/rtl/TypedNumber.h"

#include <algorithm>
#include <string>

#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

// The typed text with its grouping taken out; false when the separators do
// not stand where the settings' format puts them.
bool UngroupTyped(std::string_view s, const TFormatSettings& fs, std::string& out) {
    out = Trim(s);
    const char mil = fs.ThousandSeparator, dec = fs.DecimalSeparator;
    if (mil == '\0' || mil == dec || out.find(mil) == std::string::npos) return true;
    size_t b = (!out.empty() && (out[0] == '-' || out[0] == '+')) ? 1 : 0;
    size_t e = out.find(dec);
    const bool semDecimal = e == std::string::npos;
    if (semDecimal) e = out.size();
    // Groups of three after the first of one to three digits.
    bool agrupado = true;
    size_t digitos = 0, grupos = 0;
    for (size_t i = b; i < e && agrupado; ++i) {
        if (out[i] == mil) {
            agrupado = digitos >= 1 && (grupos == 0 ? digitos <= 3 : digitos == 3);
            digitos = 0;
            ++grupos;
        } else if (out[i] >= '0' && out[i] <= '9') {
            ++digitos;
        } else {
            agrupado = false;
        }
    }
    agrupado = agrupado && digitos == 3;
    if (agrupado) {
        std::string t = out.substr(0, b);
        for (size_t i = b; i < out.size(); ++i)
            if (i >= e || out[i] != mil) t.push_back(out[i]);
        out = t;
        return true;
    }
    if (!semDecimal || grupos != 1) return false;
    std::replace(out.begin(), out.end(), mil, dec);
    return true;
}

}  // namespace

bool TryTypedToCurr(std::string_view s, Currency& out, const TFormatSettings& fs) {
    std::string t;
    return UngroupTyped(s, fs, t) && TryStrToCurr(t, out, fs);
}

bool TryTypedToFloat(std::string_view s, double& out, const TFormatSettings& fs) {
    std::string t;
    return UngroupTyped(s, fs, t) && TryStrToFloat(t, out, fs);
}

}  // namespace rtl
