#include "platform/report/Printer.h"

#include <cmath>

#include "platform/report/Expression.h"

namespace report {

double TPrinterCanvas::mm(int pixels) const { return pixels * 25.4 / TPrinter::Dpi; }

void TPrinterCanvas::TextOut(int x, int y, const std::string& text) {
    TPrimitive t;
    t.kind = TPrimitive::Kind::Text;
    t.Text = text;
    t.Font = Font;
    t.X = mm(x);
    t.Y = mm(y);
    t.W = MeasureTextWidth(t) + 0.01;
    t.H = MeasureTextHeight(t);
    printer_.page().Items.push_back(std::move(t));
    lastColumn_ = kNone;
}

int TPrinterCanvas::TextWidth(const std::string& text) const {
    TPrimitive t;
    t.Text = text;
    t.Font = Font;
    return static_cast<int>(std::lround(MeasureTextWidth(t) * TPrinter::Dpi / 25.4));
}

int TPrinterCanvas::TextHeight(const std::string& text) const {
    TPrimitive t;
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
    TPage& pg = printer_.page();
    if (x == x0) {
        // A vertical line fills its pixel column (the end pixel excluded, as
        // the pen draws); the column beside the last one of the same colour
        // and height widens it, so a bar code is a few rectangles.
        const int top = std::min(y0, y), bottom = std::max(y0, y);
        if (bottom == top) return;
        if (lastColumn_ != kNone && lastColumn_ + 1 == pg.Items.size() && lastX_ + 1 == x && lastY0_ == top &&
            lastY1_ == bottom && lastColor_ == PenColor) {
            ++lastX_;
            TPrimitive& col = pg.Items[lastColumn_];
            col.W = mm(lastX_ + 1) - col.X;
            return;
        }
        TPrimitive r;
        r.kind = TPrimitive::Kind::Rect;
        r.Filled = true;
        r.FillColor = PenColor;
        r.X = mm(x);
        r.Y = mm(top);
        r.W = mm(1);
        r.H = mm(bottom - top);
        pg.Items.push_back(std::move(r));
        lastColumn_ = pg.Items.size() - 1;
        lastX_ = x;
        lastY0_ = top;
        lastY1_ = bottom;
        lastColor_ = PenColor;
        return;
    }
    TPrimitive l;
    l.kind = TPrimitive::Kind::Line;
    l.LineColor = PenColor;
    l.LineWidth = mm(1);
    l.X = mm(x0);
    l.Y = mm(y0);
    l.W = mm(x - x0);
    l.H = mm(y - y0);
    pg.Items.push_back(std::move(l));
    lastColumn_ = kNone;
}

void TPrinterCanvas::StretchDraw(int left, int top, int right, int bottom, const std::string& picture) {
    TPrimitive i;
    i.kind = TPrimitive::Kind::Image;
    i.Data = picture;
    i.Stretch = true;
    i.X = mm(left);
    i.Y = mm(top);
    i.W = mm(right - left);
    i.H = mm(bottom - top);
    printer_.page().Items.push_back(std::move(i));
    lastColumn_ = kNone;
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
    printing_ = true;
    NewPage();
}

void TPrinter::NewPage() {
    if (!printing_) throw EReportError("A impressora não está imprimindo");
    TPage p;
    p.Width = PaperWidth;
    p.Height = PaperHeight;
    doc_.Pages.push_back(std::move(p));
    canvas_.lastColumn_ = TPrinterCanvas::kNone;
}

void TPrinter::EndDoc() {
    if (!printing_) return;
    printing_ = false;
    canvas_.lastColumn_ = TPrinterCanvas::kNone;
    TPrintJob job;
    job.Printer = PrinterName;
    job.Title = Title;
    PrintReport(doc_, job, spooler_ ? *spooler_ : DefaultSpooler());
}

void TPrinter::Abort() {
    printing_ = false;
    canvas_.lastColumn_ = TPrinterCanvas::kNone;
    doc_.Pages.clear();
}

TPrinter& Printer() {
    static TPrinter p;
    return p;
}

}  // namespace report
