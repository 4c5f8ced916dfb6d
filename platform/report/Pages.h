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
    // Lines, frames and fills
    double LineWidth = 0.2;   // mm
    uint32_t LineColor = 0x000000;
    bool Frame = false;       // a text's or rectangle's border
    bool Filled = false;
    uint32_t FillColor = 0xFFFFFF;
    // Image: the encoded picture (PNG)
    std::string Data;
    // Bar code: the modules, row by row ("1" = dark), of Columns per row
    TBarcodeType Barcode = TBarcodeType::Code128;
    std::string Modules;
    int Columns = 0;
    bool ShowText = false;    // the human-readable line under a linear code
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
