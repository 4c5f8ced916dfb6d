#include "platform/rtl/Encoding.h"

#include <cstdio>

#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"

namespace rtl {

namespace {

// A noncharacter in Unicode, so it can't be confused with a real table entry.
constexpr char16_t Undef = 0xFFFF;

// Windows-1252 0x80..0x9F (the rest is ISO-8859-1).
constexpr char16_t kWin1252High[32] = {
    0x20AC, Undef,  0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, Undef,  0x017D, Undef,
    Undef,  0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, Undef,  0x017E, 0x0178};

// CP850 0x80..0xFF.
constexpr char16_t kCp850High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x00D7, 0x0192,
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,
    0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0,
    0x00A9, 0x2563, 0x2551, 0x2557, 0x255D, 0x00A2, 0x00A5, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4,
    0x00F0, 0x00D0, 0x00CA, 0x00CB, 0x00C8, 0x0131, 0x00CD, 0x00CE,
    0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x00FE,
    0x00DE, 0x00DA, 0x00DB, 0x00D9, 0x00FD, 0x00DD, 0x00AF, 0x00B4,
    0x00AD, 0x00B1, 0x2017, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0};

// Code point of byte b (>= 0x80) in a single-byte encoding; Undef when the
// byte has no character.
char16_t HighByteToCp(unsigned char b, TEncoding e) {
    // b must be at least 0x80, or the table index goes below zero. ASCII falls to the default,
    // which makes its high bytes undefined.
    switch (e) {
        case TEncoding::Windows1252: return b < 0xA0 ? kWin1252High[b - 0x80] : b;
        case TEncoding::ISO8859_1: return b;
        case TEncoding::CP850: return kCp850High[b - 0x80];
        default: return Undef;
    }
}

// Reverse table: for each code point the byte that encodes it, built once.
struct ReverseTable {
    unsigned char latin1[0x100] = {};   // code points 0x80..0xFF
    struct Extra {
        char16_t cp;
        unsigned char byte;
    };
    // Filled without a bounds check. Windows-1252 needs 27 places and CP850 needs 32; a new
    // encoding with more than 64 characters from U+0100 on would need a larger array.
    Extra extra[64];
    int extraCount = 0;

    explicit ReverseTable(TEncoding e) {
        for (int b = 0x80; b <= 0xFF; ++b) {
            char16_t cp = HighByteToCp(static_cast<unsigned char>(b), e);
            if (cp == Undef) continue;
            if (cp < 0x100) {
                // Indexed by code point, not by byte: in CP850 the letter U+00E9 is byte 0x82, so
                // latin1[0xE9] holds 0x82.
                latin1[cp] = static_cast<unsigned char>(b);
            } else {
                extra[extraCount++] = {cp, static_cast<unsigned char>(b)};
            }
        }
    }
    // 0 when cp has no byte.
    unsigned char Find(char32_t cp) const {
        // 0 can mean "none" because only bytes from 0x80 up are stored. ASCII code points also
        // give 0 and must be handled by the caller.
        if (cp < 0x100) return latin1[cp];
        for (int i = 0; i < extraCount; ++i)
            if (extra[i].cp == cp) return extra[i].byte;
        return 0;
    }
};

const ReverseTable& Reverse(TEncoding e) {
    // The three tables are built together on the first call, and C++ makes that initialisation
    // thread-safe. They are read-only afterwards.
    static const ReverseTable win(TEncoding::Windows1252);
    static const ReverseTable latin(TEncoding::ISO8859_1);
    static const ReverseTable cp850(TEncoding::CP850);
    switch (e) {
        case TEncoding::Windows1252: return win;
        case TEncoding::CP850: return cp850;
        // ASCII and UTF8 would land on the Latin-1 table, so callers deal with both before coming
        // here.
        default: return latin;
    }
}

// Plain-text stand-ins for common characters outside the target encoding.
std::string_view Transliterate(char32_t cp) {
    switch (cp) {
        case 0x2018: case 0x2019: case 0x201A: case 0x2032: return "'";
        case 0x201C: case 0x201D: case 0x201E: case 0x2033: case 0xAB: case 0xBB: return "\"";
        case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2212: return "-";
        case 0x2026: return "...";
        case 0x2022: case 0xB7: return "*";
        case 0x20AC: return "EUR";
        case 0xA0: case 0x2002: case 0x2003: case 0x2009: case 0x202F: return " ";
        case 0xAA: return "a";
        case 0xBA: case 0xB0: return "o";
        case 0x2122: return "TM";
        case 0xA9: return "(C)";
        case 0xAE: return "(R)";
        default: return {};
    }
}

std::string Hex(char32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
    return buf;
}

[[noreturn]] void RaiseUnmappable(char32_t cp, TEncoding to) {
    throw EEncodingError("O caractere '" + Utf8Char(cp) + "' (" + Hex(cp) +
                         ") não pode ser representado em " + EncodingName(to));
}

[[noreturn]] void RaiseInvalidUtf8(size_t pos) {
    // pos is a zero-based byte offset, shown to the user counting from 1. It counts bytes, so
    // accented letters before it count more than once.
    throw EEncodingError("Texto UTF-8 inválido na posição " + std::to_string(pos + 1));
}

[[noreturn]] void RaiseUndefinedByte(unsigned char b, TEncoding from) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", b);
    throw EEncodingError(std::string("O byte ") + buf + " não tem caractere definido em " +
                         EncodingName(from));
}

bool TryEncode(char32_t cp, TEncoding to, std::string& out) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
        return true;
    }
    // Has to precede the table lookup, since Reverse would answer for ASCII with Latin-1 bytes.
    // When false is returned, out has not been changed.
    if (to == TEncoding::ASCII) return false;
    unsigned char b = Reverse(to).Find(cp);
    if (b == 0) return false;
    out.push_back(static_cast<char>(b));
    return true;
}

// Appends the plain stand-in of cp (the text original) when the target can
// represent all of it.
bool TranslitTo(char32_t cp, std::string_view original, TEncoding to, std::string& out) {
    std::string_view plain = Transliterate(cp);
    // Declared outside the if because plain may point into it until the loop ends.
    std::string base;
    if (plain.empty()) {
        base = RemoveAccents(original);
        // No accent was removed, so there is nothing simpler to offer and the caller falls back to
        // its replacement.
        if (base == original) return false;
        plain = base;
    }
    std::string encoded;
    for (size_t k = 0; k < plain.size();) {
        size_t len;
        char32_t c = utf8::Decode(plain, k, len);
        if (c == utf8::Invalid || !TryEncode(c, to, encoded)) return false;
        k += len;
    }
    out.append(encoded);
    return true;
}

}  // namespace

std::string FromUtf8(std::string_view utf8, TEncoding to, Unmappable mode, char replacement) {
    std::string out;
    out.reserve(utf8.size());
    // UTF-8 to UTF-8 is a validation pass: valid sequences are copied as they are, invalid ones
    // raise or become U+FFFD. The replacement argument plays no part here.
    if (to == TEncoding::UTF8) {
        for (size_t i = 0; i < utf8.size();) {
            size_t len;
            if (utf8::Decode(utf8, i, len) == utf8::Invalid) {
                if (mode == Unmappable::Raise) RaiseInvalidUtf8(i);
                out.append("\xEF\xBF\xBD");
            } else {
                out.append(utf8.substr(i, len));
            }
            i += len;
        }
        return out;
    }
    for (size_t i = 0; i < utf8.size();) {
        unsigned char b = static_cast<unsigned char>(utf8[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            ++i;
            continue;
        }
        size_t len;
        char32_t cp = utf8::Decode(utf8, i, len);
        // Broken input has no character to transliterate, so Translit mode treats it like plain
        // replacement.
        if (cp == utf8::Invalid) {
            if (mode == Unmappable::Raise) RaiseInvalidUtf8(i);
            out.push_back(replacement);
        } else if (!TryEncode(cp, to, out)) {
            if (mode == Unmappable::Raise) RaiseUnmappable(cp, to);
            // The order of the test matters: TranslitTo runs only in Translit mode, and the
            // replacement is added only if it fails. The euro sign sent to ISO8859_1 comes out as
            // "EUR" in that mode and as the replacement in a replacing one.
            if (mode != Unmappable::Translit || !TranslitTo(cp, utf8.substr(i, len), to, out))
                out.push_back(replacement);
        }
        i += len;
    }
    return out;
}

std::string ToUtf8(std::string_view bytes, TEncoding from, Unmappable mode) {
    // Already UTF-8, so the text is only checked and repaired.
    if (from == TEncoding::UTF8) return FromUtf8(bytes, TEncoding::UTF8, mode);
    std::string out;
    // High bytes grow to two or three bytes in UTF-8; the extra eighth is an estimate to save
    // reallocations, not a limit.
    out.reserve(bytes.size() + bytes.size() / 8);
    for (size_t i = 0; i < bytes.size(); ++i) {
        unsigned char b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
            out.push_back(static_cast<char>(b));
            continue;
        }
        char16_t cp = HighByteToCp(b, from);
        if (cp == Undef) {
            if (mode == Unmappable::Raise) RaiseUndefinedByte(b, from);
            // Outside Raise mode an undefined byte, such as 0x81 in Windows-1252, becomes the
            // Unicode replacement character, whichever mode it is.
            cp = 0xFFFD;
        }
        utf8::Append(out, cp);
    }
    return out;
}

TEncoding EncodingFromName(std::string_view name) {
    std::string n = UpperCase(Trim(name));
    // With dashes and underscores gone, " iso-8859_1 " is compared as "ISO88591", so names added
    // below must be written in capitals without either sign.
    n = StringReplace(n, "-", "", rfReplaceAll);
    n = StringReplace(n, "_", "", rfReplaceAll);
    if (n == "UTF8") return TEncoding::UTF8;
    if (n == "WIN1252" || n == "WINDOWS1252" || n == "CP1252" || n == "ANSI")
        return TEncoding::Windows1252;
    if (n == "ISO88591" || n == "LATIN1" || n == "ISOLATIN1" || n == "L1") return TEncoding::ISO8859_1;
    if (n == "DOS850" || n == "CP850" || n == "IBM850" || n == "850") return TEncoding::CP850;
    if (n == "ASCII" || n == "USASCII" || n == "NONE") return TEncoding::ASCII;
    // The message quotes the name as it was given, not the cleaned form.
    throw EEncodingError("Codificação de caracteres desconhecida: '" + std::string(name) + "'");
}

// Each name returned for a known encoding is one EncodingFromName accepts, so a stored name can be
// read back; a change here needs its match there.
const char* EncodingName(TEncoding e) {
    switch (e) {
        case TEncoding::UTF8: return "UTF8";
        case TEncoding::Windows1252: return "WIN1252";
        case TEncoding::ISO8859_1: return "ISO8859_1";
        case TEncoding::CP850: return "DOS850";
        case TEncoding::ASCII: return "ASCII";
    }
    // Reached only by a value outside the enumeration, for example one cast from an integer.
    return "?";
}

}  // namespace rtl
