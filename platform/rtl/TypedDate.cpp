/*
 * Reads typed dates and times in two stages: the text is cut into parts and checked for form, then
 * TryEncodeDate and TryEncodeTime decide whether such a day or time exists. TryTypedToDateTime
 * leaves its date half to TryTypedToDate, which gets short years from CenturyYear, and TypedToDate
 * turns a refusal into an exception. The Try functions set out only on success, so the caller's
 * value survives a refusal.
 */
#include "platform/rtl/TypedDate.h"

#include <vector>

#include "platform/rtl/Exception.h"

namespace rtl {

namespace {

// The last year a two-digit year reads as.
constexpr int kUltimoAnoDeDuasCifras = 2099;

bool Digito(char c) { return c >= '0' && c <= '9'; }

// Checks neither digits nor overflow: callers pass only characters that Digito accepted, four at
// most.
int Numero(std::string_view s) {
    int n = 0;
    for (char c : s) n = n * 10 + (c - '0');
    return n;
}

}  // namespace

int CenturyYear(int doisDigitos, TDateTime hoje, const TFormatSettings& fs) {
    // The first year of the window. In 2027 with a window of 50 it is 1977, so 77 stays 1977,
    // while 76 gives 1976, falls before it and becomes 2076.
    const int base = YearOf(hoje) - fs.TwoDigitYearCenturyWindow;
    int ano = doisDigitos + base / 100 * 100;
    // With a window of 0 the year stays in the current century; without that test, 1 typed in 2027
    // would become 2101.
    if (fs.TwoDigitYearCenturyWindow > 0 && ano < base) ano += 100;
    // Not past the dates of money's last year (from 2050 on the window
    // would reach it): "27" typed in 2078 is read as the 2027 the money
    // windows and the schema take, not as a 2127 they refuse.
    if (ano > kUltimoAnoDeDuasCifras) ano -= 100;
    return ano;
}

bool TryTypedToDate(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
    const char sep = fs.DateSeparator;
    // The parts between separators, each without the blanks around it (a
    // box's untyped part is blanks alone).
    std::vector<std::string_view> partes;
    size_t inicio = 0;
    // Runs one step past the end so that the last part is closed too; an empty text gives one
    // empty part, which the length check refuses.
    for (size_t i = 0; i <= s.size(); ++i) {
        if (i < s.size() && s[i] != sep) continue;
        std::string_view p = s.substr(inicio, i - inicio);
        while (!p.empty() && p.front() == ' ') p.remove_prefix(1);
        while (!p.empty() && p.back() == ' ') p.remove_suffix(1);
        partes.push_back(p);
        inicio = i + 1;
    }
    // Must come before any Numero call. Blanks inside a part, signs and other separators are
    // refused here, while empty parts pass and are judged below.
    for (std::string_view p : partes)
        for (char c : p)
            if (!Digito(c)) return false;
    const TDateTime hoje = Date();
    int dia = 0, mes = 0, ano = 0;
    if (partes.size() == 1) {
        const std::string_view t = partes[0];
        if (t.size() != 6 && t.size() != 8) return false;
        dia = Numero(t.substr(0, 2));
        mes = Numero(t.substr(2, 2));
        ano = t.size() == 8 ? Numero(t.substr(4)) : CenturyYear(Numero(t.substr(4)), hoje, fs);
    } else if (partes.size() == 2 || partes.size() == 3) {
        const std::string_view d = partes[0], m = partes[1];
        if (d.empty() || d.size() > 2 || m.empty() || m.size() > 2) return false;
        dia = Numero(d);
        mes = Numero(m);
        const std::string_view a = partes.size() == 3 ? partes[2] : std::string_view();
        // Reached by "1/10", "1/10/" and "01/10/    " alike.
        if (a.empty()) ano = YearOf(hoje);
        else if (a.size() == 2) ano = CenturyYear(Numero(a), hoje, fs);
        else if (a.size() == 4) ano = Numero(a);
        else return false;
    } else {
        return false;
    }
    TDateTime d = 0;
    if (!TryEncodeDate(ano, mes, dia, d)) return false;
    out = d;
    return true;
}

bool TryTypedToDateTime(std::string_view s, TDateTime& out, const TFormatSettings& fs) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // The outer blanks must be gone by now, or a leading one would leave the date empty. With no
    // blank at all, substr takes the whole text as the date.
    const size_t branco = s.find(' ');
    TDateTime dia = 0;
    if (!TryTypedToDate(s.substr(0, branco), dia, fs)) return false;
    if (branco == std::string_view::npos) {
        out = dia;
        return true;
    }
    // More blanks may separate date and time, as in "1/10/2027  9:05:07"; one inside the time is
    // refused as a non-digit.
    std::string_view h = s.substr(branco + 1);
    while (!h.empty() && h.front() == ' ') h.remove_prefix(1);
    // "hh:nn" or "hh:nn:ss", each part of one or two digits.
    std::vector<int> partes;
    size_t inicio = 0;
    for (size_t i = 0; i <= h.size(); ++i) {
        if (i < h.size() && h[i] != fs.TimeSeparator) {
            if (!Digito(h[i])) return false;
            continue;
        }
        const std::string_view p = h.substr(inicio, i - inicio);
        if (p.empty() || p.size() > 2) return false;
        partes.push_back(Numero(p));
        inicio = i + 1;
    }
    if (partes.size() < 2 || partes.size() > 3) return false;
    TDateTime hora = 0;
    // Seconds left out count as 0; the ranges of hour, minute and second are left to
    // TryEncodeTime.
    if (!TryEncodeTime(partes[0], partes[1], partes.size() == 3 ? partes[2] : 0, 0, hora)) return false;
    out = dia + hora;
    return true;
}

std::string TypedDateRefusal(std::string_view s, std::string_view campo) {
    return "'" + std::string(s) + "' não é uma data válida para o campo '" + std::string(campo) + "'";
}

TDateTime TypedToDate(std::string_view s, std::string_view campo, const TFormatSettings& fs) {
    TDateTime d = 0;
    // The message quotes the text as it was typed, blanks included.
    if (!TryTypedToDate(s, d, fs)) throw EConvertError(TypedDateRefusal(s, campo));
    return d;
}

}  // namespace rtl
