#include "platform/rtl/Strings.h"

#include <algorithm>
#include <cstring>

#include "platform/rtl/CharCase.h"
#include "platform/rtl/Utf8.h"

namespace rtl {

using utf8::CharLen;
using utf8::Decode;

namespace {

// Byte offset of the 1-based character index (index >= 1); s.size() when the
// index lies past the end.
size_t ByteOffset(std::string_view s, int index) {
    size_t i = 0;
    for (int c = 1; c < index && i < s.size(); ++c) i += CharLen(s, i);
    return i;
}

// Byte length of count characters starting at byte offset from.
size_t ByteSpan(std::string_view s, size_t from, int count) {
    size_t i = from;
    for (int c = 0; c < count && i < s.size(); ++c) i += CharLen(s, i);
    return i - from;
}

// Characters before byte offset pos.
int CharsBefore(std::string_view s, size_t pos) {
    int n = 0;
    for (size_t i = 0; i < pos; i += CharLen(s, i)) ++n;
    return n;
}

// Case mapping of the letters the system meets: ASCII, Latin-1 and Latin
// Extended-A. Every mapping keeps the byte length of the UTF-8 sequence,
// which lets case-insensitive searches work on byte offsets.
char32_t UpperCp(char32_t c) {
    if (c < 0x80) return (c >= 'a' && c <= 'z') ? c - 32 : c;
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 0x20;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            return (c & 1) ? c - 1 : c;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? c : c - 1;
    }
    return c;
}

char32_t LowerCp(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;
    if (c == 0x178) return 0xFF;
    if (c >= 0x100 && c <= 0x17F) {
        if ((c <= 0x12F) || (c >= 0x132 && c <= 0x137) || (c >= 0x14A && c <= 0x177))
            return (c & 1) ? c : c + 1;
        if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E))
            return (c & 1) ? c + 1 : c;
    }
    return c;
}

template <class Map>
std::string MapChars(std::string_view s, Map map) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(map(b)));
            ++i;
            continue;
        }
        size_t len;
        char32_t cp = Decode(s, i, len);
        if (cp == utf8::Invalid) {
            out.push_back(s[i]);
        } else {
            utf8::Append(out, map(cp));
        }
        i += len;
    }
    return out;
}

std::string Fold(std::string_view s) { return MapChars(s, UpperCp); }

std::string_view TrimLeftView(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    return s.substr(i);
}

std::string_view TrimRightView(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    return s.substr(0, n);
}

}  // namespace

// Plain letter(s) for an accented Latin letter; empty when cp has none.
std::string_view PlainLetter(char32_t cp) {
    static const char* const latin1[64] = {
        "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
        "D", "N", "O", "O", "O", "O", "O", "",  "O", "U", "U", "U", "U", "Y", "",  "ss",
        "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
        "d", "n", "o", "o", "o", "o", "o", "",  "o", "u", "u", "u", "u", "y", "",  "y"};
    if (cp >= 0xC0 && cp <= 0xFF) return latin1[cp - 0xC0];
    if (cp >= 0x100 && cp <= 0x17F) {
        // Latin Extended-A, one base letter per code point; '*' marks the
        // ligatures, spelled out below.
        static const char base[] =
            "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi**JjKkkLlLlLlLlLlNnNnNnnNn"
            "OoOoOo**RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZzs";
        static_assert(sizeof(base) == 129);
        switch (cp) {
            case 0x132: return "IJ";
            case 0x133: return "ij";
            case 0x152: return "OE";
            case 0x153: return "oe";
            default: return std::string_view(base + (cp - 0x100), 1);
        }
    }
    return {};
}

int Length(std::string_view s) {
    int n = 0;
    size_t i = 0;
    const size_t size = s.size();
    while (i < size) {
        // Fast path over ASCII runs.
        while (i < size && static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            ++n;
        }
        if (i < size) {
            i += CharLen(s, i);
            ++n;
        }
    }
    return n;
}

std::string Copy(std::string_view s, int index, int count) {
    if (count <= 0) return {};
    if (index < 1) index = 1;
    size_t from = ByteOffset(s, index);
    if (from >= s.size()) return {};
    return std::string(s.substr(from, ByteSpan(s, from, count)));
}

std::string Copy(std::string_view s, int index) {
    if (index < 1) index = 1;
    size_t from = ByteOffset(s, index);
    return from >= s.size() ? std::string() : std::string(s.substr(from));
}

int Pos(std::string_view sub, std::string_view s) { return PosEx(sub, s, 1); }

int PosEx(std::string_view sub, std::string_view s, int offset) {
    if (sub.empty() || offset < 1) return 0;
    size_t from = ByteOffset(s, offset);
    if (from >= s.size()) return 0;
    size_t at = s.find(sub, from);
    // A match must start on a character boundary.
    while (at != std::string_view::npos && utf8::IsContinuation(s[at])) at = s.find(sub, at + 1);
    if (at == std::string_view::npos) return 0;
    return CharsBefore(s, at) + 1;
}

void Delete(std::string& s, int index, int count) {
    if (index < 1 || count <= 0) return;
    size_t from = ByteOffset(s, index);
    if (from >= s.size()) return;
    s.erase(from, ByteSpan(s, from, count));
}

void Insert(std::string_view source, std::string& s, int index) {
    if (index < 1) index = 1;
    s.insert(ByteOffset(s, index), source);
}

std::string StringOfChar(std::string_view ch, int count) {
    std::string out;
    if (count <= 0 || ch.empty()) return out;
    std::string_view one = ch.substr(0, CharLen(ch, 0));
    out.reserve(one.size() * static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) out.append(one);
    return out;
}

std::string StringOfChar(char ch, int count) {
    return count <= 0 ? std::string() : std::string(static_cast<size_t>(count), ch);
}

std::string LeftStr(std::string_view s, int count) { return Copy(s, 1, count); }

std::string RightStr(std::string_view s, int count) {
    if (count <= 0) return {};
    int len = Length(s);
    return count >= len ? std::string(s) : Copy(s, len - count + 1);
}

std::string MidStr(std::string_view s, int index, int count) { return Copy(s, index, count); }

std::string ReverseString(std::string_view s) {
    std::string out(s.size(), '\0');
    size_t w = s.size();
    for (size_t i = 0; i < s.size();) {
        size_t len = CharLen(s, i);
        w -= len;
        std::memcpy(out.data() + w, s.data() + i, len);
        i += len;
    }
    return out;
}

std::string CharAt(std::string_view s, int index) {
    if (index < 1) return {};
    size_t from = ByteOffset(s, index);
    if (from >= s.size()) return {};
    return std::string(s.substr(from, CharLen(s, from)));
}

std::vector<std::string> Chars(std::string_view s) {
    std::vector<std::string> out;
    for (size_t i = 0; i < s.size();) {
        size_t len = CharLen(s, i);
        out.emplace_back(s.substr(i, len));
        i += len;
    }
    return out;
}

std::string PadRight(std::string_view s, int width, char fill) {
    if (width <= 0) return {};
    int len = Length(s);
    if (len >= width) return Copy(s, 1, width);
    std::string out(s);
    out.append(static_cast<size_t>(width - len), fill);
    return out;
}

std::string PadLeft(std::string_view s, int width, char fill) {
    if (width <= 0) return {};
    int len = Length(s);
    if (len >= width) return Copy(s, 1, width);
    std::string out(static_cast<size_t>(width - len), fill);
    out.append(s);
    return out;
}

std::string PadCenter(std::string_view s, int width, char fill) {
    if (width <= 0) return {};
    int len = Length(s);
    if (len >= width) return Copy(s, 1, width);
    int left = (width - len) / 2;
    std::string out(static_cast<size_t>(left), fill);
    out.append(s);
    out.append(static_cast<size_t>(width - len - left), fill);
    return out;
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }
std::string TrimLeft(std::string_view s) { return std::string(TrimLeftView(s)); }
std::string TrimRight(std::string_view s) { return std::string(TrimRightView(s)); }

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    return out;
}

std::string AnsiUpperCase(std::string_view s) { return MapChars(s, UpperCp); }
std::string AnsiLowerCase(std::string_view s) { return MapChars(s, LowerCp); }

int CompareText(std::string_view a, std::string_view b) {
    // Compare character by character without building folded copies.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        size_t la, lb;
        char32_t ca = Decode(a, i, la), cb = Decode(b, j, lb);
        if (ca == utf8::Invalid) ca = 0x110000 + static_cast<unsigned char>(a[i]);
        if (cb == utf8::Invalid) cb = 0x110000 + static_cast<unsigned char>(b[j]);
        ca = UpperCp(ca);
        cb = UpperCp(cb);
        if (ca != cb) return ca < cb ? -1 : 1;
        i += la;
        j += lb;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareText(a, b) == 0;
}

bool SameTextAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    if (a == b) return true;   // mostly the same bytes
    auto minuscula = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (minuscula(a[i]) != minuscula(b[i])) return false;
    return true;
}

int CompareStr(std::string_view a, std::string_view b) {
    int c = a.compare(b);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

bool StartsText(std::string_view prefix, std::string_view s) {
    return prefix.size() <= s.size() && SameText(prefix, s.substr(0, prefix.size()));
}

bool EndsText(std::string_view suffix, std::string_view s) {
    return suffix.size() <= s.size() && SameText(suffix, s.substr(s.size() - suffix.size()));
}

bool StartsStr(std::string_view prefix, std::string_view s) { return s.starts_with(prefix); }
bool EndsStr(std::string_view suffix, std::string_view s) { return s.ends_with(suffix); }

bool ContainsText(std::string_view s, std::string_view sub) {
    if (sub.empty()) return true;
    return Fold(s).find(Fold(sub)) != std::string::npos;
}

std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, ReplaceFlags flags) {
    if (oldPattern.empty()) return std::string(s);
    // Folding keeps byte lengths, so offsets found in the folded copy are
    // offsets in s.
    std::string foldedS, foldedP;
    std::string_view hay = s, needle = oldPattern;
    if (flags & rfIgnoreCase) {
        foldedS = Fold(s);
        foldedP = Fold(oldPattern);
        hay = foldedS;
        needle = foldedP;
    }
    std::string out;
    out.reserve(s.size());
    size_t from = 0;
    while (true) {
        size_t at = hay.find(needle, from);
        while (at != std::string_view::npos && utf8::IsContinuation(hay[at]))
            at = hay.find(needle, at + 1);
        if (at == std::string_view::npos) break;
        out.append(s.substr(from, at - from));
        out.append(newPattern);
        from = at + needle.size();
        if (!(flags & rfReplaceAll)) break;
    }
    out.append(s.substr(from));
    return out;
}

std::string QuotedStr(std::string_view s, char quote) {
    std::string out;
    out.reserve(s.size() + 2);
    out.push_back(quote);
    for (char c : s) {
        out.push_back(c);
        if (c == quote) out.push_back(quote);
    }
    out.push_back(quote);
    return out;
}

std::string DequotedStr(std::string_view s, char quote) {
    if (s.empty() || s[0] != quote) return std::string(s);
    std::string out;
    size_t i = 1;
    while (i < s.size()) {
        if (s[i] == quote) {
            if (i + 1 < s.size() && s[i + 1] == quote) {
                out.push_back(quote);
                i += 2;
                continue;
            }
            return out;   // closing quote; the rest is dropped
        }
        out.push_back(s[i++]);
    }
    return out;
}

namespace {

bool EhDigito(char c) { return static_cast<unsigned char>(c - '0') <= 9; }

// Whether every byte is 0-9 (true for ""), eight bytes at a time.
bool SoDigitos(std::string_view s) {
    const char* p = s.data();
    size_t n = s.size();
    uint64_t fora = 0;
    for (; n >= 8; p += 8, n -= 8) {
        uint64_t w;
        std::memcpy(&w, p, 8);
        fora |= NaoAlgarismos(w);
    }
    for (; n > 0; ++p, --n) fora |= static_cast<uint64_t>(!EhDigito(*p));
    return fora == 0;
}

void CopiarDigitos(std::string_view s, std::string& out) {
    out.resize(s.size());
    char* p = out.data();
    for (char c : s) {
        *p = c;
        p += EhDigito(c);
    }
    out.resize(static_cast<size_t>(p - out.data()));
}

}  // namespace

std::string SomenteNumeros(std::string_view s) {
    if (SoDigitos(s)) return std::string(s);   // the usual case: nothing to drop
    std::string out;
    CopiarDigitos(s, out);
    return out;
}

std::string_view SomenteNumeros(std::string_view s, std::string& memoria) {
    if (SoDigitos(s)) return s;
    CopiarDigitos(s, memoria);
    return memoria;
}

std::string RemoveAccents(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        if (b < 0x80) {
            // A run of ASCII at once.
            size_t j = i + 1;
            while (j < s.size() && static_cast<unsigned char>(s[j]) < 0x80) ++j;
            out.append(s.data() + i, j - i);
            i = j;
            continue;
        }
        size_t len;
        char32_t cp = Decode(s, i, len);
        if (cp >= 0x300 && cp <= 0x36F) {
            // combining accent of a decomposed letter: dropped
        } else if (std::string_view plain = PlainLetter(cp); !plain.empty()) {
            out.append(plain);
        } else {
            out.append(s.substr(i, len));
        }
        i += len;
    }
    return out;
}

bool IsDigits(std::string_view s) { return !s.empty() && SoDigitos(s); }

std::vector<std::string> SplitString(std::string_view s, std::string_view separator) {
    std::vector<std::string> out;
    if (separator.empty()) {
        out.emplace_back(s);
        return out;
    }
    size_t from = 0;
    while (true) {
        size_t at = s.find(separator, from);
        if (at == std::string_view::npos) break;
        out.emplace_back(s.substr(from, at - from));
        from = at + separator.size();
    }
    out.emplace_back(s.substr(from));
    return out;
}

std::string JoinStrings(const std::vector<std::string>& parts, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.append(separator);
        out.append(parts[i]);
    }
    return out;
}

bool IsValidUtf8(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        size_t len;
        if (Decode(s, i, len) == utf8::Invalid) return false;
        i += len;
    }
    return true;
}

std::string Utf8Char(char32_t cp) {
    std::string out;
    utf8::Append(out, cp);
    return out;
}

std::u32string ToUtf32(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t len;
        char32_t cp = Decode(s, i, len);
        out.push_back(cp == utf8::Invalid ? static_cast<char32_t>(0xFFFD) : cp);
        i += len;
    }
    return out;
}

std::string FromUtf32(std::u32string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char32_t cp : s) utf8::Append(out, cp);
    return out;
}

char32_t UpperChar(char32_t c) { return UpperCp(c); }
char32_t LowerChar(char32_t c) { return LowerCp(c); }

}  // namespace rtl
