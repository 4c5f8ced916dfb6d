/*
 * Masks secrets in a text by plain substring replacement. Each secret is first expanded into the
 * spellings it can have in raw, XML and JSON text, and the distinct spellings are gathered in one
 * list. That list is ordered by length and swept over the text one form at a time, each sweep
 * working on the result of the previous one.
 */
#include "platform/rtl/Segredos.h"

#include <algorithm>

namespace rtl {

namespace {

std::string escaparXml(std::string_view s, bool aspas, std::string_view apostrofo = "&apos;") {
    std::string r;
    for (char c : s) {
        switch (c) {
        case '&': r += "&amp;"; break;
        case '<': r += "&lt;"; break;
        case '>': r += "&gt;"; break;
        case '"': r += aspas ? "&quot;" : "\""; break;
        case '\'': r += aspas ? std::string(apostrofo) : std::string("'"); break;
        default: r += c;
        }
    }
    return r;
}

std::string escaparJson(std::string_view s) {
    static const char* hex = "0123456789abcdef";
    std::string r;
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            r += '\\';
            r += static_cast<char>(c);
        } else if (c == '/') {
            r += "\\/";
        } else if (c < 0x20) {
            r += "\\u00";
            r += hex[c >> 4];
            r += hex[c & 15];
        } else {
            r += static_cast<char>(c);
        }
    }
    return r;
}

// A letter or digit (any byte of a multi-byte character counts as a letter).
bool palavra(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c >= 0x80;
}

void mascarar(std::string& t, const std::string& forma, bool isolada) {
    // The form must not be empty, since find would then match at every position.
    for (size_t p = 0; (p = t.find(forma, p)) != std::string::npos;) {
        const size_t fim = p + forma.size();
        const bool sozinha = (p == 0 || !palavra(static_cast<unsigned char>(t[p - 1]))) &&
                             (fim >= t.size() || !palavra(static_cast<unsigned char>(t[fim])));
        if (isolada && !sozinha) {
            // One byte on, not a whole form, so an overlapping occurrence is still tried.
            ++p;
            continue;
        }
        t.replace(p, forma.size(), kSegredoMascarado);
        // Resuming after the mask keeps a secret such as "*" from matching its own replacement
        // forever.
        p += kSegredoMascarado.size();
    }
}

}  // namespace

std::string MascararSegredos(std::string texto, const std::vector<std::string_view>& segredos) {
    // The longest forms first: a secret inside another one is masked with it.
    std::vector<std::string> formas;
    for (std::string_view s : segredos) {
        if (s.empty()) continue;
        for (std::string f : {std::string(s), escaparXml(s, false), escaparXml(s, true), escaparXml(s, true, "&#39;"), escaparJson(s)})
            if (std::find(formas.begin(), formas.end(), f) == formas.end()) formas.push_back(std::move(f));
    }
    std::sort(formas.begin(), formas.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    // The length is that of the escaped form: "a&b" (3 bytes) must stand alone, "a&amp;b" (7) need
    // not.
    for (const std::string& f : formas) mascarar(texto, f, f.size() < 4);
    return texto;
}

std::string MascararSegredos(std::string texto, std::initializer_list<std::string_view> segredos) {
    return MascararSegredos(std::move(texto), std::vector<std::string_view>(segredos));
}

}  // namespace rtl
