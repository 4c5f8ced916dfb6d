/*
 * Converts the text held by a TREZoInformacao to and from numbers, dates, times and escaped bytes.
 * The number and date setters write a fixed form, with zero as an empty text. The date and time
 * getters reduce the text to its digits, choose the layout by how many remain and cut the fields
 * out by position. Text that does not fit yields 0, so a caller cannot tell it from a stored zero.
 */
#include "platform/rtl/Informacao.h"

#include <cmath>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

std::string Digitos(std::string_view s) {
    std::string d;
    for (char c : s)
        if (c >= '0' && c <= '9') d += c;
    return d;
}

// Does no checking: callers must first make sure that d holds only digits and at least inicio +
// tamanho of them, as the getters do with their size tests.
int Numero(std::string_view d, size_t inicio, size_t tamanho) {
    int v = 0;
    for (size_t i = inicio; i < inicio + tamanho; ++i) v = v * 10 + (d[i] - '0');
    return v;
}

TDateTime Data(int ano, int mes, int dia) {
    TDateTime d = 0;
    return TryEncodeDate(ano, mes, dia, d) ? d : 0;
}

TDateTime Hora(int h, int n, int s) {
    TDateTime t = 0;
    return TryEncodeTime(h, n, s, 0, t) ? t : 0;
}

TDateTime DataHora(int ano, int mes, int dia, int h, int n, int s) {
    TDateTime d = 0, t = 0;
    if (!TryEncodeDate(ano, mes, dia, d) || !TryEncodeTime(h, n, s, 0, t)) return 0;
    return d + t;
}

}  // namespace

int64_t TREZoInformacao::AsInt64() const {
    int64_t v = 0;
    return TryStrToInt64(Trim(texto_), v) ? v : 0;
}

void TREZoInformacao::SetAsInteger(int64_t v) { texto_ = v == 0 ? std::string() : std::to_string(v); }

double TREZoInformacao::AsFloat() const {
    std::string s;
    // Separators are dropped, not interpreted: "1.050,00" becomes 105000 and then 1050.00.
    for (char c : Trim(texto_))
        if (c != ',' && c != '.') s += c;
    int64_t v = 0;
    return TryStrToInt64(s, v) ? static_cast<double>(v) / 100.0 : 0.0;
}

void TREZoInformacao::SetAsFloat(double v) {
    // Multiplying by 100 can land just below the whole number (0.29 * 100 gives
    // 28.999999999999996), so llround is needed where a plain cast would lose a cent.
    const auto centavos = static_cast<int64_t>(std::llround(SimpleRoundTo(v, -2) * 100.0));
    if (centavos == 0) {
        texto_.clear();
        return;
    }
    // The sign is kept apart so that the zeros go between it and the digits: -0.05 gives "5", then
    // "005", then "-005".
    std::string d = std::to_string(centavos < 0 ? -centavos : centavos);
    if (d.size() < 3) d.insert(0, 3 - d.size(), '0');
    texto_ = (centavos < 0 ? "-" : "") + d;
}

TDateTime TREZoInformacao::AsDate(TDateTime hoje) const {
    const std::string d = Digitos(texto_);
    if (d.size() == 8) return Data(Numero(d, 4, 4), Numero(d, 2, 2), Numero(d, 0, 2));
    // The century comes from hoje: in 2025, "311299" gives 2000 + 99, so 2099.
    if (d.size() == 6) return Data(YearOf(hoje) / 100 * 100 + Numero(d, 4, 2), Numero(d, 2, 2), Numero(d, 0, 2));
    return 0;
}

void TREZoInformacao::SetAsDate(TDateTime v) { texto_ = v == 0 ? std::string() : FormatDateTime("ddmmyyyy", v); }

TDateTime TREZoInformacao::AsTime() const {
    const std::string d = Digitos(texto_);
    // "000000" also gives 0, so midnight reads the same as an empty text.
    return d.size() == 6 ? Hora(Numero(d, 0, 2), Numero(d, 2, 2), Numero(d, 4, 2)) : 0;
}

void TREZoInformacao::SetAsTime(TDateTime v) { texto_ = v == 0 ? std::string() : FormatDateTime("hhnnss", v); }

TDateTime TREZoInformacao::AsTimeStamp(TDateTime agora) const {
    const std::string d = Digitos(texto_);
    if (d.size() != 10) return 0;
    const int dia = Numero(d, 0, 2), mes = Numero(d, 2, 2);
    const int h = Numero(d, 4, 2), n = Numero(d, 6, 2), s = Numero(d, 8, 2);
    const int ano = YearOf(agora);
    // "3112235900" read on 1 January 2025 first gives 31/12/2025, more than a day past agora, and
    // so becomes 31/12/2024. A month of 13 fails for both years and yields 0.
    const TDateTime v = DataHora(ano, mes, dia, h, n, s);
    // A reply of the last days of December read in the first days of January
    // belongs to the year before (as a 29 February read in a common year).
    if (v == 0 || v > agora + 1) return DataHora(ano - 1, mes, dia, h, n, s);
    return v;
}

void TREZoInformacao::SetAsTimeStamp(TDateTime v) {
    texto_ = v == 0 ? std::string() : FormatDateTime("ddmmhhnnss", v);
}

TDateTime TREZoInformacao::AsTimeStampSQL() const {
    const std::string d = Digitos(texto_);
    if (d.size() != 14) return 0;
    return DataHora(Numero(d, 0, 4), Numero(d, 4, 2), Numero(d, 6, 2), Numero(d, 8, 2), Numero(d, 10, 2),
                    Numero(d, 12, 2));
}

void TREZoInformacao::SetAsTimeStampSQL(TDateTime v) {
    texto_ = v == 0 ? std::string() : FormatDateTime("yyyymmddhhnnss", v);
}

std::string TREZoInformacao::AsBinary() const { return DesescaparBytes(texto_); }

void TREZoInformacao::SetAsBinary(std::string_view texto) { texto_ = EscaparBytes(texto); }

std::string EscaparBytes(std::string_view texto) {
    static const char hex[] = "0123456789ABCDEF";
    // Escapes stand for Windows-1252 bytes, so "ç", two bytes in UTF-8, must become the single
    // byte E7 before it is written as "\xE7".
    const std::string bytes = FromUtf8(texto, TEncoding::Windows1252);
    std::string r;
    r.reserve(bytes.size());
    for (unsigned char c : bytes) {
        if (c < 32 || c > 127) {
            r += "\\x";
            r += hex[c >> 4];
            r += hex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

std::string DesescaparBytes(std::string_view escapado) {
    auto valor = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        return -1;
    };
    std::string bytes;
    bytes.reserve(escapado.size());
    for (size_t i = 0; i < escapado.size(); ++i) {
        // The length test comes before the reads at i + 1 to i + 3, so an escape cut short at the
        // end, such as "\xE", is copied as it stands.
        if (escapado[i] == '\\' && i + 4 <= escapado.size() && escapado[i + 1] == 'x') {
            const int a = valor(escapado[i + 2]), b = valor(escapado[i + 3]);
            if (a >= 0 && b >= 0) {
                bytes += static_cast<char>(a * 16 + b);
                // With the loop's own ++i this passes all four characters of the escape.
                i += 3;
                continue;
            }
        }
        bytes += escapado[i];
    }
    return ToUtf8(bytes, TEncoding::Windows1252);
}

}  // namespace rtl
