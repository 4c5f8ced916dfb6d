/*
 * Turns colours into text and back through one name table, resolves system colours through a
 * second, and keeps picture files whole while reading only the header fields that give format and
 * size. Colour text is tried as a name first, then as a number; StringToColor only adds the
 * exception. Both ways of loading a picture end in LoadFromBytes, which sets the bytes, format and
 * size together once the format is accepted.
 */
#include "platform/ui/Graphics.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/rtl/Strings.h"

namespace ui {

namespace {

struct NamedColor {
    const char* name;
    TColor color;
};

constexpr NamedColor kColors[] = {
    {"clBlack", clBlack}, {"clMaroon", clMaroon}, {"clGreen", clGreen}, {"clOlive", clOlive},
    {"clNavy", clNavy}, {"clPurple", clPurple}, {"clTeal", clTeal}, {"clGray", clGray},
    {"clSilver", clSilver}, {"clRed", clRed}, {"clLime", clLime}, {"clYellow", clYellow},
    {"clBlue", clBlue}, {"clFuchsia", clFuchsia}, {"clAqua", clAqua}, {"clWhite", clWhite},
    {"clMoneyGreen", clMoneyGreen}, {"clSkyBlue", clSkyBlue}, {"clCream", clCream},
    {"clMedGray", clMedGray}, {"clScrollBar", clScrollBar}, {"clBackground", clBackground},
    {"clActiveCaption", clActiveCaption}, {"clWindow", clWindow}, {"clWindowText", clWindowText},
    {"clHighlight", clHighlight}, {"clHighlightText", clHighlightText}, {"clBtnFace", clBtnFace},
    {"clBtnShadow", clBtnShadow}, {"clGrayText", clGrayText}, {"clBtnText", clBtnText},
    {"clInfoBk", clInfoBk}, {"clInfoText", clInfoText}, {"clNone", clNone},
    {"clDefault", clDefault},
};

struct SysColor {
    TColor sys;
    TColor rgb;
};
// The rgb side keeps the 0x00BBGGRR order: 0xD77800 for clHighlight is blue 0xD7, green 0x78, red
// 0x00.
constexpr SysColor kSystem[] = {
    {clScrollBar, 0xC8C8C8}, {clBackground, 0x000000}, {clActiveCaption, 0xD1B499},
    {clWindow, 0xFFFFFF}, {clWindowText, 0x000000}, {clHighlight, 0xD77800},
    {clHighlightText, 0xFFFFFF}, {clBtnFace, 0xF0F0F0}, {clBtnShadow, 0xA0A0A0},
    {clGrayText, 0x6D6D6D}, {clBtnText, 0x000000}, {clInfoBk, 0xE1FFFF}, {clInfoText, 0x000000},
};

// Writes out only on success. The sign comes before the base prefix, so "-$10" gives -16 while
// "$-10" is refused; a lone "-", "$" or "0x" has no digits and fails.
bool parseNumber(std::string_view t, TColor& out) {
    if (t.empty()) return false;
    bool neg = false;
    size_t i = 0;
    if (t[0] == '-') { neg = true; i = 1; }
    int base = 10;
    if (i < t.size() && t[i] == '$') { base = 16; ++i; }
    else if (t.size() > i + 1 && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) { base = 16; i += 2; }
    if (i >= t.size()) return false;
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        char c = t[i];
        int d = (c >= '0' && c <= '9') ? c - '0'
              : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10
              : (base == 16 && c >= 'A' && c <= 'F') ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v * base + d;
        // Tested after each digit, so v never gets large enough for the next multiplication to
        // overflow 64 bits, however long the text.
        if (v > 0xFFFFFFFFLL) return false;
    }
    // Going through uint32_t admits the upper half of the range: "$FF000005" becomes the negative
    // value of clWindow.
    out = static_cast<TColor>(static_cast<uint32_t>(neg ? -v : v));
    return true;
}

// The caller ensures that at + 3 is inside b. Each byte passes through unsigned char because a
// negative char would spread its sign over the higher bits.
uint32_t be32(const std::string& b, size_t at) {
    return (static_cast<uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3]));
}
int le16(const std::string& b, size_t at) {
    return static_cast<unsigned char>(b[at]) | (static_cast<unsigned char>(b[at + 1]) << 8);
}
int be16(const std::string& b, size_t at) {
    return (static_cast<unsigned char>(b[at]) << 8) | static_cast<unsigned char>(b[at + 1]);
}

}  // namespace

std::string ColorToString(TColor c) {
    for (const auto& n : kColors)
        if (n.color == c) return n.name;
    char buf[16];
    // Always eight digits, which parseNumber reads back to the same value: 0x123456 gives
    // "$00123456".
    std::snprintf(buf, sizeof buf, "$%08X", static_cast<unsigned>(c));
    return buf;
}

bool IdentToColor(std::string_view text, TColor& out) {
    for (const auto& n : kColors)
        if (rtl::SameTextAscii(n.name, text)) { out = n.color; return true; }
    return parseNumber(text, out);
}

TColor StringToColor(std::string_view text) {
    TColor c = 0;
    if (!IdentToColor(text, c))
        throw rtl::EConvertError("'" + std::string(text) + "' não é uma cor válida");
    return c;
}

TColor ColorToRGB(TColor c) {
    for (const auto& s : kSystem)
        if (s.sys == c) return s.rgb;
    if (c == clNone || c == clDefault) return clWhite;
    // Any other value loses its top byte: 0x02FF8000 gives 0xFF8000.
    return c & 0xFFFFFF;
}

void TPicture::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw rtl::EInOutError("Não foi possível abrir o arquivo " + path);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LoadFromBytes(std::move(bytes));
}

// Each branch first requires enough bytes for the fixed fields it reads. An unknown format throws
// before any member changes, so the previous picture stays; empty input is accepted and leaves an
// empty picture.
void TPicture::LoadFromBytes(std::string b) {
    std::string fmt;
    int w = 0, h = 0;
    if (b.size() >= 24 && b.compare(0, 8, "\x89PNG\r\n\x1a\n") == 0) {
        fmt = "png";
        // Signature (8 bytes), chunk length (4) and chunk type (4) come before the IHDR data,
        // hence the width at 16 and the height at 20.
        w = static_cast<int>(be32(b, 16));
        h = static_cast<int>(be32(b, 20));
    } else if (b.size() >= 10 && (b.compare(0, 6, "GIF87a") == 0 || b.compare(0, 6, "GIF89a") == 0)) {
        fmt = "gif";
        w = le16(b, 6);
        h = le16(b, 8);
    } else if (b.size() >= 26 && b[0] == 'B' && b[1] == 'M') {
        fmt = "bmp";
        w = static_cast<int>(static_cast<unsigned>(le16(b, 18)) | (static_cast<unsigned>(le16(b, 20)) << 16));
        int hh = static_cast<int>(static_cast<unsigned>(le16(b, 22)) | (static_cast<unsigned>(le16(b, 24)) << 16));
        h = hh < 0 ? -hh : hh;
    } else if (b.size() >= 4 && static_cast<unsigned char>(b[0]) == 0xFF &&
               static_cast<unsigned char>(b[1]) == 0xD8) {
        fmt = "jpeg";
        size_t i = 2;
        // The furthest byte read below is i + 8. If no frame header turns up, the format is still
        // "jpeg" and the size stays 0 x 0.
        while (i + 9 < b.size()) {
            if (static_cast<unsigned char>(b[i]) != 0xFF) { ++i; continue; }
            unsigned char m = static_cast<unsigned char>(b[i + 1]);
            // These markers have no length field, and a second 0xFF is padding, so the scan moves
            // one byte instead of jumping by a length.
            if (m == 0xD8 || m == 0x01 || (m >= 0xD0 && m <= 0xD7) || m == 0xFF) { ++i; continue; }
            // C4, C8 and CC fall in the range but are not frame headers.
            if ((m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8 && m != 0xCC) {
                h = be16(b, i + 5);
                w = be16(b, i + 7);
                break;
            }
            // The length counts its own two bytes but not the marker: at i = 2 a length of 16
            // leads to the next marker at 20.
            i += 2 + static_cast<size_t>(be16(b, i + 2));
        }
    }
    if (fmt.empty() && !b.empty()) throw EInvalidGraphic("Formato de imagem desconhecido");
    bytes_ = std::move(b);
    format_ = fmt;
    width_ = w;
    height_ = h;
}

void TPicture::SaveToFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw rtl::EInOutError("Não foi possível gravar o arquivo " + path);
    out.write(bytes_.data(), static_cast<std::streamsize>(bytes_.size()));
    if (!out) throw rtl::EInOutError("Não foi possível gravar o arquivo " + path);
}

}  // namespace ui
