#include "platform/report/Render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstring>

#include "platform/os/Process.h"
#include "platform/report/Expression.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

namespace report {

namespace {

constexpr double kPtPerMm = 72.0 / 25.4;

cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

struct TReadState {
    const std::string* data;
    size_t pos;
};

cairo_status_t readFrom(void* closure, unsigned char* data, unsigned int length) {
    auto* s = static_cast<TReadState*>(closure);
    if (s->pos + length > s->data->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, s->data->data() + s->pos, length);
    s->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

void setColor(cairo_t* cr, uint32_t rgb) {
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// The text's layout in the context's units (millimetres).
PangoLayout* makeLayout(cairo_t* cr, const TPrimitive& p) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* fd = pango_font_description_new();
    pango_font_description_set_family(fd, p.Font.Family.c_str());
    // The context works in millimetres: pango sizes are in its user units.
    pango_font_description_set_absolute_size(fd, p.Font.Size / kPtPerMm * PANGO_SCALE);
    pango_font_description_set_weight(fd, p.Font.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(fd, p.Font.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, fd);
    pango_font_description_free(fd);
    pango_layout_set_width(layout, static_cast<int>(p.W * PANGO_SCALE));
    if (p.WordWrap) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    else pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
    pango_layout_set_alignment(layout, p.Align == TAlign::Center  ? PANGO_ALIGN_CENTER
                                       : p.Align == TAlign::Right ? PANGO_ALIGN_RIGHT
                                                                  : PANGO_ALIGN_LEFT);
    pango_layout_set_text(layout, p.Text.c_str(), static_cast<int>(p.Text.size()));
    return layout;
}

void drawText(cairo_t* cr, const TPrimitive& p) {
    PangoLayout* layout = makeLayout(cr, p);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    double th = static_cast<double>(h) / PANGO_SCALE;
    double dy = p.VAlign == TVAlign::Center ? (p.H - th) / 2 : p.VAlign == TVAlign::Bottom ? p.H - th : 0;
    cairo_save(cr);
    cairo_rectangle(cr, p.X, p.Y, p.W, p.H);
    cairo_clip(cr);
    setColor(cr, p.Font.Color);
    cairo_move_to(cr, p.X, p.Y + dy);
    pango_cairo_show_layout(cr, layout);
    cairo_restore(cr);
    g_object_unref(layout);
}

void drawBarcode(cairo_t* cr, const TPrimitive& p) {
    setColor(cr, 0);
    if (p.Barcode == TBarcodeType::QRCode) {
        int n = p.Columns;
        if (n <= 0) return;
        double side = std::min(p.W, p.H), m = side / n;
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c)
                if (p.Modules[static_cast<size_t>(r) * n + c] == '1') cairo_rectangle(cr, p.X + c * m, p.Y + r * m, m, m);
        cairo_fill(cr);
        return;
    }
    double textH = p.ShowText ? p.Font.Size / kPtPerMm * 1.2 : 0;
    double m = p.W / static_cast<double>(p.Modules.size());
    double barH = p.H - textH;
    size_t i = 0;
    while (i < p.Modules.size()) {
        if (p.Modules[i] != '1') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < p.Modules.size() && p.Modules[j] == '1') ++j;
        cairo_rectangle(cr, p.X + i * m, p.Y, (j - i) * m, barH);
        i = j;
    }
    cairo_fill(cr);
    if (p.ShowText) {
        TPrimitive t = p;
        t.Y = p.Y + barH;
        t.H = textH;
        t.Align = TAlign::Center;
        drawText(cr, t);
    }
}

void drawImage(cairo_t* cr, const TPrimitive& p) {
    TReadState st{&p.Data, 0};
    cairo_surface_t* img = cairo_image_surface_create_from_png_stream(readFrom, &st);
    if (cairo_surface_status(img) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(img);
        return;   // not a PNG: left blank
    }
    int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    if (iw > 0 && ih > 0) {
        double s = std::min(p.W / iw, p.H / ih);   // keep the proportion
        cairo_save(cr);
        cairo_translate(cr, p.X, p.Y);
        cairo_scale(cr, s, s);
        cairo_set_source_surface(cr, img, 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
    }
    cairo_surface_destroy(img);
}

void drawPage(cairo_t* cr, const TPage& page) {
    for (const TPrimitive& p : page.Items) {
        cairo_set_line_width(cr, p.LineWidth);
        switch (p.kind) {
        case TPrimitive::Kind::Line:
            setColor(cr, p.LineColor);
            cairo_move_to(cr, p.X, p.Y);
            cairo_line_to(cr, p.X + p.W, p.Y + p.H);
            cairo_stroke(cr);
            break;
        case TPrimitive::Kind::Rect:
        case TPrimitive::Kind::Text:
            if (p.Filled) {
                setColor(cr, p.FillColor);
                cairo_rectangle(cr, p.X, p.Y, p.W, p.H);
                cairo_fill(cr);
            }
            if (p.Frame) {
                setColor(cr, p.LineColor);
                cairo_rectangle(cr, p.X, p.Y, p.W, p.H);
                cairo_stroke(cr);
            }
            if (p.kind == TPrimitive::Kind::Text && !p.Text.empty()) drawText(cr, p);
            break;
        case TPrimitive::Kind::Image:
            drawImage(cr, p);
            break;
        case TPrimitive::Kind::Barcode:
            drawBarcode(cr, p);
            break;
        }
    }
}

void check(cairo_status_t s) {
    if (s != CAIRO_STATUS_SUCCESS)
        throw EReportError(std::string("Falha ao gerar o relatório: ") + cairo_status_to_string(s));
}

}  // namespace

double MeasureTextHeight(const TPrimitive& p) {
    // One measuring context for the thread, in millimetres as the renderers.
    static thread_local struct TMeasure {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(s);
        ~TMeasure() {
            cairo_destroy(cr);
            cairo_surface_destroy(s);
        }
    } m;
    PangoLayout* layout = makeLayout(m.cr, p);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    g_object_unref(layout);
    return static_cast<double>(h) / PANGO_SCALE;
}

std::string RenderPdf(const TPreparedReport& r, const TPdfInfo& info) {
    std::string out;
    double w = r.Pages.empty() ? 210 : r.Pages[0].Width, h = r.Pages.empty() ? 297 : r.Pages[0].Height;
    cairo_surface_t* s = cairo_pdf_surface_create_for_stream(appendTo, &out, w * kPtPerMm, h * kPtPerMm);
    std::string title = info.Title.empty() ? r.Title : info.Title;
    if (!title.empty()) cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_TITLE, title.c_str());
    if (!info.Author.empty()) cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_AUTHOR, info.Author.c_str());
    if (!info.Subject.empty()) cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_SUBJECT, info.Subject.c_str());
    if (!info.Creator.empty()) cairo_pdf_surface_set_metadata(s, CAIRO_PDF_METADATA_CREATOR, info.Creator.c_str());
    cairo_t* cr = cairo_create(s);
    for (const TPage& p : r.Pages) {
        cairo_pdf_surface_set_size(s, p.Width * kPtPerMm, p.Height * kPtPerMm);
        cairo_save(cr);
        cairo_scale(cr, kPtPerMm, kPtPerMm);
        drawPage(cr, p);
        cairo_restore(cr);
        cairo_show_page(cr);
    }
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    if (st == CAIRO_STATUS_SUCCESS) st = cairo_surface_status(s);
    cairo_surface_destroy(s);
    check(st);
    return out;
}

void SavePdf(const TPreparedReport& r, const std::string& path, const TPdfInfo& info) {
    rtl::WriteFileBytes(path, RenderPdf(r, info), true);
}

std::string RenderPng(const TPage& page, double dpi) {
    double scale = dpi / 25.4;
    int w = static_cast<int>(page.Width * scale + 0.5), h = static_cast<int>(page.Height * scale + 0.5);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    drawPage(cr, page);
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    std::string out;
    if (st == CAIRO_STATUS_SUCCESS) st = cairo_surface_write_to_png_stream(s, appendTo, &out);
    cairo_surface_destroy(s);
    check(st);
    return out;
}

void SavePng(const TPage& page, const std::string& path, double dpi) {
    rtl::WriteFileBytes(path, RenderPng(page, dpi), true);
}

std::vector<std::string> BuildLpArguments(const TPrintJob& job, const std::string& file) {
    std::vector<std::string> a;
    if (!job.Printer.empty()) a.insert(a.end(), {"-d", job.Printer});
    a.insert(a.end(), {"-n", rtl::IntToStr(job.Copies < 1 ? 1 : job.Copies)});
    if (!job.Title.empty()) a.insert(a.end(), {"-t", job.Title});
    if (job.Raw) a.insert(a.end(), {"-o", "raw"});
    a.push_back("--");   // the file is never taken for an option
    a.push_back(file);
    return a;
}

void TCupsSpooler::PrintFile(const TPrintJob& job, const std::string& file) {
    os::TRunResult r;
    try {
        r = os::RunProgram("lp", BuildLpArguments(job, file), 60000);
    } catch (const rtl::Exception& e) {
        throw EReportError(std::string("Não foi possível imprimir: ") + e.what());
    }
    if (r.TimedOut || r.ExitCode != 0)
        throw EReportError("Não foi possível imprimir (lp terminou com código " + rtl::IntToStr(r.ExitCode) + ")");
}

TSpooler& DefaultSpooler() {
    static TCupsSpooler cups;
    return cups;
}

void PrintData(const std::string& data, const TPrintJob& job, TSpooler& spooler) {
    std::string dir = rtl::CreateTempDir({}, "quarvprint");
    try {
        std::string file = dir + "/job";
        rtl::WriteFileBytes(file, data);
        spooler.PrintFile(job, file);
    } catch (...) {
        rtl::DeleteTree(dir);
        throw;
    }
    rtl::DeleteTree(dir);
}

void PrintReport(const TPreparedReport& r, const TPrintJob& job, TSpooler& spooler) {
    TPrintJob j = job;
    if (j.Title.empty()) j.Title = r.Title;
    PrintData(RenderPdf(r), j, spooler);
}

}  // namespace report
