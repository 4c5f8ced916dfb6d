#pragma once
// Colours, fonts and pictures of the component model.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace ui {

// 0x00BBGGRR, or a system colour (0xFF0000nn), as in the original platform,
// so that stored colour texts ("clNavy", "$00FF0000", "255") keep their meaning.
using TColor = int32_t;
constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF,
                 clMoneyGreen = 0xC0DCC0, clSkyBlue = 0xF0CAA6, clCream = 0xF0FBFF,
                 clMedGray = 0xA4A0A0;
constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000), clBackground = static_cast<TColor>(0xFF000001),
                 clActiveCaption = static_cast<TColor>(0xFF000002), clWindow = static_cast<TColor>(0xFF000005),
                 clWindowText = static_cast<TColor>(0xFF000008), clHighlight = static_cast<TColor>(0xFF00000D),
                 clHighlightText = static_cast<TColor>(0xFF00000E), clBtnFace = static_cast<TColor>(0xFF00000F),
                 clBtnShadow = static_cast<TColor>(0xFF000010), clGrayText = static_cast<TColor>(0xFF000011),
                 clBtnText = static_cast<TColor>(0xFF000012), clInfoBk = static_cast<TColor>(0xFF000018),
                 clInfoText = static_cast<TColor>(0xFF000017);
constexpr TColor clNone = 0x1FFFFFFF, clDefault = 0x20000000;

// "clNavy" for a named colour, else "$00BBGGRR".
std::string ColorToString(TColor c);
// Accepts a colour name (any case), "$hex", "0x..." or a decimal number;
// false when the text is none of these.
bool IdentToColor(std::string_view text, TColor& out);
// As IdentToColor, raising rtl::EConvertError on a bad text.
TColor StringToColor(std::string_view text);
// System colours resolved to their usual RGB value (0x00BBGGRR).
TColor ColorToRGB(TColor c);

enum TFontStyle : unsigned { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };
using TFontStyles = unsigned;

struct TFont {
    std::string Name = "Tahoma";
    int Size = 8;   // points
    TFontStyles Style = 0;
    TColor Color = clWindowText;
    bool operator==(const TFont&) const = default;
};

class EInvalidGraphic : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// An image kept as the bytes of its file (PNG, JPEG, BMP, GIF); the backend
// decodes it for display. Width and Height come from the file header.
class TPicture {
public:
    // rtl::EInOutError when the file cannot be read; EInvalidGraphic for a
    // format that is not recognised.
    void LoadFromFile(const std::string& path);
    void LoadFromBytes(std::string bytes);
    void SaveToFile(const std::string& path) const;
    void Clear() { bytes_.clear(); width_ = height_ = 0; format_.clear(); }
    bool Empty() const { return bytes_.empty(); }
    const std::string& Bytes() const { return bytes_; }
    const std::string& Format() const { return format_; }   // "png", "jpeg", "bmp", "gif"
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    std::string bytes_;
    std::string format_;
    int width_ = 0;
    int height_ = 0;
};

}  // namespace ui
