#pragma once
// A prepared report: pages of positioned primitives (text runs, lines,
// rectangles, images, bar codes), in millimetres from the page's top left.
// The layout pass makes them; the renderers draw them; tests compare them.
#include <cstdint>
#include <string>
#include <vector>

namespace report {

enum class TAlign { Left, Center, Right };
enum class TVAlign { Top, Center, Bottom };
enum class TBarcodeType { Code128, EAN13, ITF, QRCode };

struct TFont {
    std::string Family = "DejaVu Sans";
    double Size = 10;   // points
    bool Bold = false;
    bool Italic = false;
    uint32_t Color = 0x000000;   // RGB
};

struct TPrimitive {
    enum class Kind { Text, Line, Rect, Image, Barcode };
    Kind kind = Kind::Text;
    double X = 0, Y = 0, W = 0, H = 0;   // mm; a line runs from (X,Y) to (X+W,Y+H)
    // Text
    std::string Text;
    TFont Font;
    TAlign Align = TAlign::Left;
    TVAlign VAlign = TVAlign::Top;
    bool WordWrap = false;
    // Degrees counter-clockwise about the box's centre. At 90 and 270 the
    // text runs along the box's height; at other angles it is not wrapped
    // and stays centred on the box (a diagonal watermark).
    double Angle = 0;
    // The text carries <b>, <i> and <u> tags; anything else is shown as is.
    bool Tags = false;
    // Lines, frames and fills
    double LineWidth = 0.2;   // mm
    bool Dotted = false;      // a line drawn as dots (a cut line)
    uint32_t LineColor = 0x000000;
    bool Frame = false;       // a text's or rectangle's border
    bool Filled = false;
    uint32_t FillColor = 0xFFFFFF;
    // Image: the encoded picture (PNG, JPEG or BMP), drawn with its
    // proportion kept unless stretched to the box.
    std::string Data;
    bool Stretch = false;
    // Bar code: the modules, row by row ("1" = dark), of Columns per row
    TBarcodeType Barcode = TBarcodeType::Code128;
    std::string Modules;
    int Columns = 0;
    bool ShowText = false;    // the human-readable line under a linear code
    int Quiet = 0;            // light modules kept free on each side, inside the box
};

struct TPage {
    double Width = 210, Height = 297;   // mm
    std::vector<TPrimitive> Items;
};

struct TPreparedReport {
    std::string Title;
    std::vector<TPage> Pages;
};

}  // namespace report
