/*
 * Offers a printer with a pixel canvas, but records the drawing as primitives in millimetres on
 * the pages of a prepared report. BeginDoc opens the document and its first page, NewPage adds
 * others, and EndDoc sends the result through PrintReport. Neighbouring vertical lines are held
 * back in faixa_ and become a barcode or rectangles once something else is drawn or the page ends.
 * Whatever reads or closes a page must therefore call descarregar first.
 */
#include "platform/report/Printer.h"

#include <algorithm>
#include <cmath>

#include "platform/report/Expression.h"

namespace report {

double TPrinterCanvas::mm(int pixels) const { return pixels * 25.4 / TPrinter::Dpi; }

void TPrinterCanvas::TextOut(int x, int y, const std::string& text) {
    // Pending columns go first, so that the page's items keep the order of the drawing calls.
    descarregar();
    TPage& pg = printer_.page();
    TPrimitive t;
    t.kind = TPrimitive::Kind::Text;
    t.Text = text;
    t.Font = Font;
    t.X = mm(x);
    t.Y = mm(y);
    // One line from the pixel to the page's right edge: nothing is measured
    // until a width is asked for.
    t.W = std::max(pg.Width - t.X, 1.0);
    // A 10 point font gives 10 * 25.4 / 72 * 1.25, about 4.4 mm.
    t.H = Font.Size * 25.4 / 72 * 1.25;
    pg.Items.push_back(std::move(t));
}

int TPrinterCanvas::TextWidth(const std::string& text) const {
    TPrimitive t;
    t.Text = text;
    t.Font = Font;
    return static_cast<int>(std::lround(MeasureTextWidth(t) * TPrinter::Dpi / 25.4));
}

int TPrinterCanvas::TextHeight(const std::string& text) const {
    TPrimitive t;
    // An empty text is measured as "X", so it still has the height of one line.
    t.Text = text.empty() ? std::string("X") : text;
    t.Font = Font;
    t.W = -1;
    return static_cast<int>(std::lround(MeasureTextHeight(t) * TPrinter::Dpi / 25.4));
}

void TPrinterCanvas::MoveTo(int x, int y) {
    penX_ = x;
    penY_ = y;
}

void TPrinterCanvas::LineTo(int x, int y) {
    const int x0 = penX_, y0 = penY_;
    penX_ = x;
    penY_ = y;
    if (x == x0) {
        // A vertical line fills its pixel column, the end pixel excluded as
        // the pen draws.
        const int top = std::min(y0, y), bottom = std::max(y0, y);
        if (bottom > top) coluna(x, top, bottom, PenColor);
        return;
    }
    descarregar();
    TPrimitive l;
    l.kind = TPrimitive::Kind::Line;
    l.LineColor = PenColor;
    l.LineWidth = mm(1);
    l.X = mm(x0);
    l.Y = mm(y0);
    // Width and height keep their sign: a line drawn to the left or upwards has negative ones.
    l.W = mm(x - x0);
    l.H = mm(y - y0);
    printer_.page().Items.push_back(std::move(l));
}

void TPrinterCanvas::coluna(int x, int top, int bottom, uint32_t cor) {
    TFaixa& f = faixa_;
    // A column joins the strip only if it is the next one to the right with the same top and
    // bottom: a strip at X 100 with 3 colours accepts only 103. A change of colour does not break
    // it.
    if (f.Cores.empty() || x != f.X + static_cast<int>(f.Cores.size()) || top != f.Top || bottom != f.Bottom) {
        descarregar();
        f.X = x;
        f.Top = top;
        f.Bottom = bottom;
    }
    f.Cores.push_back(cor);
}

void TPrinterCanvas::descarregar() {
    TFaixa& f = faixa_;
    if (f.Cores.empty()) return;
    std::vector<TPrimitive>& itens = printer_.page().Items;
    const int n = static_cast<int>(f.Cores.size());
    auto retangulo = [&](int de, int ate, uint32_t cor) {
        TPrimitive r;
        r.kind = TPrimitive::Kind::Rect;
        r.Filled = true;
        r.FillColor = cor;
        r.X = mm(f.X + de);
        r.Y = mm(f.Top);
        // Taken from the two converted edges, so that one rectangle ends where the next begins.
        r.W = mm(f.X + ate) - r.X;
        r.H = mm(f.Bottom) - r.Y;
        itens.push_back(std::move(r));
    };
    // Two colours, one of them black: the other as the strip's ground, the
    // black columns as bars over it.
    uint32_t fundo = 0;
    bool outra = false, mais = false;
    for (uint32_t c : f.Cores) {
        if (c == 0) continue;
        if (!outra) {
            fundo = c;
            outra = true;
        } else if (c != fundo) {
            mais = true;
            break;
        }
    }
    // Black, white, black gives a white rectangle with the modules 101 over it. An all-black strip
    // gets no ground, and one without black gets the ground alone.
    if (!mais) {
        if (outra) retangulo(0, n, fundo);
        TPrimitive b;
        b.kind = TPrimitive::Kind::Barcode;
        b.Modules.reserve(f.Cores.size());
        for (uint32_t c : f.Cores) b.Modules += c == 0 ? '1' : '0';
        b.Columns = n;
        b.X = mm(f.X);
        b.Y = mm(f.Top);
        b.W = mm(f.X + n) - b.X;
        b.H = mm(f.Bottom) - b.Y;
        if (b.Modules.find('1') != std::string::npos) itens.push_back(std::move(b));
    } else {
        // With two or more colours besides black, each run of equal columns becomes a rectangle:
        // red, red, blue gives 0 to 2 and 2 to 3.
        for (int i = 0; i < n;) {
            int j = i;
            while (j < n && f.Cores[j] == f.Cores[i]) ++j;
            retangulo(i, j, f.Cores[i]);
            i = j;
        }
    }
    f.Cores.clear();
}

void TPrinterCanvas::StretchDraw(int left, int top, int right, int bottom, const std::string& picture) {
    descarregar();
    TPrimitive i;
    i.kind = TPrimitive::Kind::Image;
    i.Data = picture;
    i.Stretch = true;
    i.X = mm(left);
    i.Y = mm(top);
    i.W = mm(right - left);
    i.H = mm(bottom - top);
    printer_.page().Items.push_back(std::move(i));
}

TPrinter::TPrinter() : canvas_(*this) {}

int TPrinter::PageWidth() const { return static_cast<int>(std::lround(PaperWidth * Dpi / 25.4)); }
int TPrinter::PageHeight() const { return static_cast<int>(std::lround(PaperHeight * Dpi / 25.4)); }

TPage& TPrinter::page() {
    if (!printing_) throw EReportError("A impressora não está imprimindo");
    return doc_.Pages.back();
}

void TPrinter::BeginDoc() {
    if (printing_) throw EReportError("A impressora já está imprimindo");
    doc_ = {};
    doc_.Title = Title;
    // Must be set before NewPage, which raises an error when not printing.
    printing_ = true;
    NewPage();
}

void TPrinter::NewPage() {
    if (!printing_) throw EReportError("A impressora não está imprimindo");
    TPage p;
    p.Width = PaperWidth;
    p.Height = PaperHeight;
    // Done before the new page is added, because page() is the last one and the columns belong to
    // the page being left. The first page has none before it.
    if (!doc_.Pages.empty()) canvas_.descarregar();
    doc_.Pages.push_back(std::move(p));
}

void TPrinter::EndDoc() {
    if (!printing_) return;
    // Comes before printing_ is cleared, since page() raises an error afterwards. doc_ is kept, so
    // Document still returns it until the next BeginDoc or Abort.
    canvas_.descarregar();
    printing_ = false;
    TPrintJob job;
    job.Printer = PrinterName;
    job.Title = Title;
    PrintReport(doc_, job, spooler_ ? *spooler_ : DefaultSpooler());
}

const TPreparedReport& TPrinter::Document() {
    // Pending columns are written out so that a document read while printing is complete up to the
    // last call.
    if (printing_) canvas_.descarregar();
    return doc_;
}

void TPrinter::Abort() {
    printing_ = false;
    // The pending columns are dropped, not drawn, or they would turn up in the next document.
    canvas_.faixa_.Cores.clear();
    doc_.Pages.clear();
}

TPrinter& Printer() {
    // Created on the first call and shared by all callers.
    static TPrinter p;
    return p;
}

}  // namespace report
