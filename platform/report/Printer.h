#pragma once
// The default printer as a canvas in printer pixels: text at a pixel with
// its width measured in the printing font, 1-pixel vertical lines and
// stretched pictures. Each page becomes a page of primitives; the document
// goes to the spooler as PDF when it ends.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/report/Pages.h"
#include "platform/report/Render.h"

namespace report {

class TPrinter;

class TPrinterCanvas {
public:
    TFont Font;              // the printing font (size in points)
    uint32_t PenColor = 0;   // RGB of the lines

    // The text with its top left at the pixel, in the current font.
    void TextOut(int x, int y, const std::string& text);
    // The text's size in pixels, in the current font.
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    // Lines with the 1-pixel pen; LineTo draws from the pen's place.
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    // An encoded picture (BMP, PNG or JPEG) stretched to the rectangle.
    void StretchDraw(int left, int top, int right, int bottom, const std::string& picture);

private:
    friend class TPrinter;
    explicit TPrinterCanvas(TPrinter& p) : printer_(p) {}
    double mm(int pixels) const;
    // Neighbouring 1-pixel columns of one height, kept apart until something
    // else is drawn and then put on the page as few primitives as their
    // colours allow (a bar code: its space colour as one rectangle, its black
    // bars as one bar-code primitive).
    struct TFaixa {
        int X = 0, Top = 0, Bottom = 0;
        std::vector<uint32_t> Cores;   // one per column
    } faixa_;
    void coluna(int x, int top, int bottom, uint32_t cor);
    void descarregar();
    int penX_ = 0, penY_ = 0;
    TPrinter& printer_;
};

class TPrinter {
public:
    TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Set before BeginDoc: the queue ("" the default printer), the paper in
    // millimetres and the job's title.
    std::string PrinterName;
    double PaperWidth = 210, PaperHeight = 297;
    std::string Title;
    static constexpr int Dpi = 300;

    int PageWidth() const;    // pixels
    int PageHeight() const;
    int PageNumber() const { return static_cast<int>(doc_.Pages.size()); }
    bool Printing() const { return printing_; }

    void BeginDoc();
    void NewPage();
    // Renders the pages as PDF and spools them; a failure raises and the
    // document is dropped all the same.
    void EndDoc();
    // Drops the document unprinted.
    void Abort();

    TPrinterCanvas& Canvas() { return canvas_; }
    // The pages drawn so far (tests and previews).
    const TPreparedReport& Document();
    // The spooler of the jobs (null: the system's).
    void SetSpooler(TSpooler* s) { spooler_ = s; }

private:
    friend class TPrinterCanvas;
    TPage& page();
    TPreparedReport doc_;
    TPrinterCanvas canvas_;
    TSpooler* spooler_ = nullptr;
    bool printing_ = false;
};

// The program's printer.
TPrinter& Printer();

}  // namespace report
