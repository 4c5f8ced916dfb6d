#pragma once
// Character-aware text routines over UTF-8 std::string. Positions and lengths
// are counted in characters (code points) and are 1-based, as the system's code
// expects. Invalid UTF-8 bytes count as one character each.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {

// Number of characters.
int Length(std::string_view s);
// Count characters from 1-based index, clamped like the original platform
// (index < 1 is taken as 1; count <= 0 or index past the end gives "").
std::string Copy(std::string_view s, int index, int count);
std::string Copy(std::string_view s, int index);   // to the end
// 1-based position of sub in s, 0 when absent ("" is never found).
int Pos(std::string_view sub, std::string_view s);
int PosEx(std::string_view sub, std::string_view s, int offset = 1);
void Delete(std::string& s, int index, int count);
void Insert(std::string_view source, std::string& s, int index);
std::string StringOfChar(std::string_view ch, int count);   // ch is one character
std::string StringOfChar(char ch, int count);
std::string LeftStr(std::string_view s, int count);
std::string RightStr(std::string_view s, int count);
std::string MidStr(std::string_view s, int index, int count);
std::string ReverseString(std::string_view s);
// The character at 1-based index, as UTF-8 ("" when out of range).
std::string CharAt(std::string_view s, int index);
// Split into characters (each a UTF-8 sequence).
std::vector<std::string> Chars(std::string_view s);

// Pad to width characters; a longer text keeps its leftmost characters.
std::string PadRight(std::string_view s, int width, char fill = ' ');
std::string PadLeft(std::string_view s, int width, char fill = ' ');
std::string PadCenter(std::string_view s, int width, char fill = ' ');

// Trim removes leading/trailing characters <= ' ' (controls and space).
std::string Trim(std::string_view s);
// The same, as a view into s (nothing copied).
inline std::string_view TrimView(std::string_view s) {
    size_t i = 0, n = s.size();
    while (i < n && static_cast<unsigned char>(s[i]) <= ' ') ++i;
    while (n > i && static_cast<unsigned char>(s[n - 1]) <= ' ') --n;
    return s.substr(i, n - i);
}
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// UpperCase/LowerCase change only ASCII letters (as the original's do);
// AnsiUpperCase/AnsiLowerCase also change accented Latin letters.
std::string UpperCase(std::string_view s);
std::string LowerCase(std::string_view s);
std::string AnsiUpperCase(std::string_view s);
std::string AnsiLowerCase(std::string_view s);
// Comparisons without regard to case (accented letters folded as well).
bool SameText(std::string_view a, std::string_view b);
// Equal when only the case of A-Z differs (codes and tags: the same on every
// machine, other letters compared as they are).
bool SameTextAscii(std::string_view a, std::string_view b);
int CompareText(std::string_view a, std::string_view b);
int CompareStr(std::string_view a, std::string_view b);
bool StartsText(std::string_view prefix, std::string_view s);
bool EndsText(std::string_view suffix, std::string_view s);
bool StartsStr(std::string_view prefix, std::string_view s);
bool EndsStr(std::string_view suffix, std::string_view s);
bool ContainsText(std::string_view s, std::string_view sub);

enum ReplaceFlags : unsigned { rfNone = 0, rfReplaceAll = 1, rfIgnoreCase = 2 };
inline ReplaceFlags operator|(ReplaceFlags a, ReplaceFlags b) {
    return static_cast<ReplaceFlags>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
std::string StringReplace(std::string_view s, std::string_view oldPattern,
                          std::string_view newPattern, ReplaceFlags flags);

// 'text' with inner quotes doubled.
std::string QuotedStr(std::string_view s, char quote = '\'');
// Reverses QuotedStr when s starts with quote; otherwise returns s.
std::string DequotedStr(std::string_view s, char quote = '\'');

// Only the digits 0-9 of s.
std::string SomenteNumeros(std::string_view s);
// The same digits, without a copy when s holds nothing else: s itself, or
// the digits put in `memoria` (valid while `memoria` is).
std::string_view SomenteNumeros(std::string_view s, std::string& memoria);
inline std::string OnlyDigits(std::string_view s) { return SomenteNumeros(s); }
// Eight characters read as one word (the first in the low byte): the bits of
// those that are not digits 0-9 (0 when all are), and the value of eight
// digits. A digit is a byte whose high nibble is 3 and stays 3 when 6 is
// added to it (no carry crosses bytes once every high nibble is 3).
inline uint64_t NaoAlgarismos(uint64_t w) {
    constexpr uint64_t Tres = 0x3030303030303030ULL, Alto = 0xF0F0F0F0F0F0F0F0ULL, Seis = 0x0606060606060606ULL;
    return ((w & Alto) ^ Tres) | (((w + Seis) & Alto) ^ Tres);
}
inline uint64_t ValorAlgarismos(uint64_t w) {
    // The first byte is the most significant digit: pairs, then fours, then
    // the eight joined by multiplications.
    w -= 0x3030303030303030ULL;
    w = (w * 10) + (w >> 8);
    return (((w & 0x000000FF000000FFULL) * (100 + (1000000ULL << 32))) +
            (((w >> 16) & 0x000000FF000000FFULL) * (1 + (10000ULL << 32)))) >>
           32;
}
// The value of the eight bytes at p when they are all digits 0-9 (false,
// valor untouched, otherwise); read at once, not byte by byte.
inline bool OitoAlgarismos(const char* p, uint64_t& valor) {
    uint64_t w;
    __builtin_memcpy(&w, p, 8);
    if (NaoAlgarismos(w) != 0) return false;
    valor = ValorAlgarismos(w);
    return true;
}
// Accented Latin letters to their plain letters ("Ç" -> "C", "ã" -> "a").
std::string RemoveAccents(std::string_view s);
// The plain letter RemoveAccents puts for one code point ("" where it keeps it).
std::string_view PlainLetter(char32_t cp);

bool IsDigits(std::string_view s);   // non-empty and all 0-9

// Split on a single separator text; keeps empty fields.
std::vector<std::string> SplitString(std::string_view s, std::string_view separator);
std::string JoinStrings(const std::vector<std::string>& parts, std::string_view separator);

// UTF-8 helpers.
bool IsValidUtf8(std::string_view s);
// Encode one code point.
std::string Utf8Char(char32_t cp);
std::u32string ToUtf32(std::string_view s);
std::string FromUtf32(std::u32string_view s);

}  // namespace rtl
