/*
 * Turns prepared pages, lists of primitives placed in millimetres, into PDF, PNG or JPEG bytes and
 * hands finished jobs to a print spooler. Both the PDF path and the picture path scale a cairo
 * context to millimetres and run the same page-drawing loop, so positions and sizes carry over
 * unchanged between them. Text goes through pango layouts built by one class, which also serves
 * the measuring functions on a separate per-thread context; measured and drawn text therefore
 * follow the same font and wrapping rules. Pictures are decoded into cairo surfaces held for one
 * rendering. Cairo failures surface as report errors after the cairo objects are released, and the
 * print functions keep their temporary folder just as long as the spooler call lasts.
 */
#include "platform/report/Render.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <jpeglib.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include "platform/os/Folders.h"
#include "platform/os/Process.h"
#include "platform/report/Export.h"
#include "platform/report/Expression.h"
#include "platform/report/Picture.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Jpeg.h"

namespace report {

namespace {

// Points per millimetre, about 2.835. It scales PDF pages (210 mm is 595.3 points) and, by
// division, turns a font's point size into millimetres.
constexpr double kPtPerMm = 72.0 / 25.4;

// Cairo hands its output over in pieces, in order; the closure is the string that collects them.
// Shared by the PDF and the PNG writers.
cairo_status_t appendTo(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

// Reading position for cairo's PNG stream. The data is borrowed, so the string must outlive the
// decoding call.
struct TReadState {
    const std::string* data;
    size_t pos;
};

cairo_status_t readFrom(void* closure, unsigned char* data, unsigned int length) {
    auto* s = static_cast<TReadState*>(closure);
    // Cairo asks for an exact number of bytes, so a short read is an error: a truncated PNG ends
    // up as a surface in an error state, which decodePicture turns into null.
    if (s->pos + length > s->data->size()) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, s->data->data() + s->pos, length);
    s->pos += length;
    return CAIRO_STATUS_SUCCESS;
}

void setColor(cairo_t* cr, uint32_t rgb) {
    // The colour is 0xRRGGBB: 0xFF8000 gives red 1.0, green about 0.5 and blue 0.
    cairo_set_source_rgb(cr, ((rgb >> 16) & 0xFF) / 255.0, ((rgb >> 8) & 0xFF) / 255.0, (rgb & 0xFF) / 255.0);
}

// Tells whether one of the six known tags starts at byte i, in upper or lower case, and gives its
// length in len. The caller keeps i within the text, because the size subtraction is unsigned. On
// false, len is left as it was.
bool tagAt(const std::string& t, size_t i, size_t& len) {
    static const char* const tags[] = {"<b>", "</b>", "<i>", "</i>", "<u>", "</u>"};
    for (const char* g : tags) {
        size_t n = std::strlen(g);
        if (t.size() - i >= n && rtl::SameText(std::string_view(t).substr(i, n), g)) {
            len = n;
            return true;
        }
    }
    return false;
}

// One drawing (or measuring) context: the pango context made once for the
// cairo context, and the font descriptions made once per font.
class TTextContext {
public:
    // Hinting is off because it snaps glyph shapes and advances to the device's pixels. With it,
    // widths would differ between the 1x1 measuring surface, a picture and a PDF, and text
    // measured as fitting could wrap elsewhere when drawn.
    explicit TTextContext(cairo_t* cr) : cr_(cr), ctx_(pango_cairo_create_context(cr)) {
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(ctx_, fo);
        cairo_font_options_destroy(fo);
        // Units are millimetres: glyphs rounded to whole units would stand
        // a millimetre apart.
        pango_context_set_round_glyph_positions(ctx_, FALSE);
    }
    // The font descriptions belong to the map and are freed here. Layouts already handed out are
    // not tracked; whoever called Layout releases them.
    ~TTextContext() {
        for (auto& [k, fd] : fonts_) pango_font_description_free(fd);
        g_object_unref(ctx_);
    }
    TTextContext(const TTextContext&) = delete;
    TTextContext& operator=(const TTextContext&) = delete;

    // The context follows the cairo transformation of the moment.
    void Update() { pango_cairo_update_context(cr_, ctx_); }

    // The text's layout in the context's units (millimetres), `width` mm
    // wide (negative: unbounded).
    PangoLayout* Layout(const TPrimitive& p, double width) {
        // The caller owns the returned layout and must release it with g_object_unref. Pango
        // counts in 1/1024 of a unit, so a 50 mm width is passed as 51200 and sizes read back are
        // divided by PANGO_SCALE.
        PangoLayout* layout = pango_layout_new(ctx_);
        pango_layout_set_font_description(layout, font(p.Font));
        if (width >= 0) pango_layout_set_width(layout, static_cast<int>(width * PANGO_SCALE));
        // WORD_CHAR breaks between words where it can and inside a word that is wider than the box
        // by itself.
        if (p.WordWrap) pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        else pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_NONE);
        pango_layout_set_alignment(layout, p.Align == TAlign::Center  ? PANGO_ALIGN_CENTER
                                           : p.Align == TAlign::Right ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
        if (p.Tags) {
            // Markup is a stricter language than the report's tags, so the text is converted
            // first; a bare ampersand or angle bracket would otherwise make pango reject the
            // string.
            std::string m = TagsToMarkup(p.Text);
            pango_layout_set_markup(layout, m.c_str(), static_cast<int>(m.size()));
        } else {
            pango_layout_set_text(layout, p.Text.c_str(), static_cast<int>(p.Text.size()));
        }
        return layout;
    }

private:
    // Looks the font up by family, size, bold and italic, and builds it on first use. The key
    // holds the family as the primitive names it, before any substitution. A 12-point font becomes
    // 12 x 25.4 / 72 = 4.23 units, set as an absolute size so that no screen resolution is applied
    // on top. The result stays owned by the map and must not be freed by the caller.
    PangoFontDescription* font(const TFont& f) {
        auto k = std::make_tuple(f.Family, f.Size, f.Bold, f.Italic);
        auto it = fonts_.find(k);
        if (it != fonts_.end()) return it->second;
        PangoFontDescription* fd = pango_font_description_new();
        // Arial, which the forms of the banks name, is drawn with its metric twin.
        const std::string familia = rtl::SameText(f.Family, "Arial") ? "Liberation Sans" : f.Family;
        pango_font_description_set_family(fd, familia.c_str());
        // The context works in millimetres: pango sizes are in its user units.
        pango_font_description_set_absolute_size(fd, f.Size / kPtPerMm * PANGO_SCALE);
        pango_font_description_set_weight(fd, f.Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
        pango_font_description_set_style(fd, f.Italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
        fonts_.emplace(k, fd);
        return fd;
    }

    // Borrowed, not referenced: the cairo context has to outlive this object, which is why the
    // renderers close the TDraw scope before they destroy the context.
    cairo_t* cr_;
    PangoContext* ctx_;
    std::map<std::tuple<std::string, double, bool, bool>, PangoFontDescription*> fonts_;
};

// Pictures decoded once per rendering, by their bytes.
struct TPictureCache {
    // A null entry is kept for bytes that could not be decoded, so a broken picture repeated on
    // many pages is tried once.
    std::map<std::string, cairo_surface_t*> surfaces;
    ~TPictureCache() {
        for (auto& [k, s] : surfaces)
            if (s) cairo_surface_destroy(s);
    }
};

struct jpegError {
    // Must stay the first member: the error handler gets a pointer to the manager and casts it
    // back to the whole struct to reach the jump buffer.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

cairo_surface_t* decodeJpeg(const std::string& data) {
    jpeg_decompress_struct info;
    jpegError err;
    info.err = jpeg_std_error(&err.mgr);
    // libjpeg's default handler ends the process, and this one must not return either; it jumps
    // back to the setjmp in decodeJpeg. Messages are silenced below.
    err.mgr.error_exit = [](j_common_ptr c) { std::longjmp(reinterpret_cast<jpegError*>(c->err)->jump, 1); };
    err.mgr.output_message = [](j_common_ptr) {};
    // Volatile because it is assigned after setjmp and read after the jump; otherwise its value
    // there would be indeterminate and the half-filled surface could not be released reliably.
    cairo_surface_t* volatile s = nullptr;
    // Reached a second time, with a nonzero result, when libjpeg reports a fatal error during any
    // later step. The picture then counts as undecodable.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        if (s) cairo_surface_destroy(s);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
    jpeg_read_header(&info, TRUE);
    // Asks for three bytes a pixel whatever the file holds, so a grey JPEG is expanded too and the
    // row buffer of w x 3 fits.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    int w = static_cast<int>(info.output_width), h = static_cast<int>(info.output_height);
    s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    while (info.output_scanline < info.output_height) {
        unsigned char* rp = row.data();
        int y = static_cast<int>(info.output_scanline);
        jpeg_read_scanlines(&info, &rp, 1);
        auto* out = reinterpret_cast<uint32_t*>(px + static_cast<size_t>(y) * stride);
        // Packs the three bytes into cairo's native 32-bit pixel: bytes 12, 34, 56 (hex) become
        // 0xFF123456.
        for (int x = 0; x < w; ++x)
            out[x] = 0xFF000000u | (uint32_t(row[x * 3]) << 16) | (uint32_t(row[x * 3 + 1]) << 8) | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    cairo_surface_mark_dirty(s);
    // The PDF keeps the JPEG as it came.
    auto* copy = new std::string(data);
    // Attached after the pixels are complete, since the data describes the finished surface. Cairo
    // keeps the pointer rather than a copy, so the bytes live in their own string, which the
    // callback deletes when the surface lets go of them.
    cairo_surface_set_mime_data(s, CAIRO_MIME_TYPE_JPEG, reinterpret_cast<const unsigned char*>(copy->data()),
                                copy->size(), [](void* p) { delete static_cast<std::string*>(p); }, copy);
    return s;
}

// Little-endian number of n bytes, at most 4, read from the top byte down: bytes 28 01 (hex) give
// 0x0128, or 296. The caller makes sure that i + n lies within the data.
uint32_t le(const std::string& d, size_t i, int n) {
    uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = (v << 8) | uint8_t(d[i + k]);
    return v;
}

// Uncompressed BMP of 1, 4, 8, 24 or 32 bits (sizes checked by PictureInfo).
cairo_surface_t* decodeBmp(const std::string& d) {
    int w = 0, h = 0;
    if (PictureInfo(d, &w, &h) != TPictureFormat::Bmp) return nullptr;
    uint32_t off = le(d, 10, 4), hdr = le(d, 14, 4), bpp = le(d, 28, 2), used = le(d, 46, 4);
    // A negative height in the header marks rows stored from the top. Otherwise the first stored
    // row is the bottom one, and the loop below reads row h - 1 - y: for a height of 3, output row
    // 0 comes from stored row 2.
    bool topDown = static_cast<int32_t>(le(d, 22, 4)) < 0;
    size_t pal = 14 + hdr;
    // A count of zero in the header means the full palette for the depth: 2, 16 or 256 entries.
    uint32_t colours = used ? used : (bpp <= 8 ? 1u << bpp : 0);
    if (bpp <= 8 && pal + colours * 4 > off) return nullptr;
    // BMP rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words,
    // so 16 bytes rather than 15.
    size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_surface_flush(s);
    unsigned char* px = cairo_image_surface_get_data(s);
    int ostride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < h; ++y) {
        const auto* src = reinterpret_cast<const uint8_t*>(d.data() + off + stride * size_t(topDown ? y : h - 1 - y));
        auto* out = reinterpret_cast<uint32_t*>(px + size_t(y) * ostride);
        for (int x = 0; x < w; ++x) {
            uint32_t b, g, r;
            if (bpp >= 24) {
                const uint8_t* q = src + size_t(x) * (bpp / 8);
                b = q[0], g = q[1], r = q[2];
            } else {
                // Pixels under 8 bits are packed with the leftmost in the high bits. With 4 bits,
                // x = 3 starts at bit 12: byte 1, shift 8 - 4 - 4 = 0, its low half. With 1 bit, x
                // = 10 is byte 1, shift 5.
                uint32_t bit = uint32_t(x) * bpp;
                uint32_t idx = (src[bit / 8] >> (8 - bpp - bit % 8)) & ((1u << bpp) - 1);
                // An index beyond the palette is drawn in the first palette colour instead of
                // failing the picture.
                if (idx >= colours) idx = 0;
                size_t e = pal + idx * 4;
                b = uint8_t(d[e]), g = uint8_t(d[e + 1]), r = uint8_t(d[e + 2]);
            }
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// Chooses the decoder by the bytes themselves, through PictureInfo. Returns a surface the caller
// owns, or null when the data is no known picture or is damaged.
cairo_surface_t* decodePicture(const std::string& data) {
    switch (PictureInfo(data)) {
    case TPictureFormat::Png: {
        TReadState st{&data, 0};
        cairo_surface_t* img = cairo_image_surface_create_from_png_stream(readFrom, &st);
        // Cairo returns a surface in an error state rather than null, so the status has to be
        // asked, and the failed surface still has to be destroyed.
        if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) return img;
        cairo_surface_destroy(img);
        return nullptr;
    }
    case TPictureFormat::Jpeg: return decodeJpeg(data);
    case TPictureFormat::Bmp: return decodeBmp(data);
    default: return nullptr;
    }
}

// State of one rendering. One object serves all the pages of a PDF, which lets fonts and pictures
// be reused from page to page.
struct TDraw {
    cairo_t* cr;
    TTextContext text;
    TPictureCache pictures;
    explicit TDraw(cairo_t* c) : cr(c), text(c) {}
};

// Where the ink of an upright text's layout lies in its box (mm, from the
// box's top left), and how far down the box the layout starts.
struct TTextInk {
    // X, Y, W and H bound the ink, with Dx and Dy already included in X and Y. Dx and Dy are the
    // shifts that the drawing must add to the box's corner.
    double X, Y, W, H, Dy, Dx;
    // With no slack this decides whether drawText clips; CheckTextFit passes a small slack so that
    // differences too small to see are not reported.
    bool Fits(const TPrimitive& p, double slack = 0) const {
        return X >= -slack && Y >= -slack && X + W <= p.W + slack && Y + H <= p.H + slack;
    }
};

TTextInk inkOf(PangoLayout* layout, const TPrimitive& p) {
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    double th = static_cast<double>(h) / PANGO_SCALE;
    // Vertical placement uses the layout's logical height: 4 mm of text centred in a 10 mm box
    // starts 3 mm down. Text taller than its box gets a negative start when centred or set at the
    // bottom, which makes it overhang at the top.
    double dy = p.VAlign == TVAlign::Center ? (p.H - th) / 2 : p.VAlign == TVAlign::Bottom ? p.H - th : 0;
    PangoRectangle ink;
    pango_layout_get_extents(layout, &ink, nullptr);
    const double ix = double(ink.x) / PANGO_SCALE, iw = double(ink.width) / PANGO_SCALE;
    // A first glyph that reaches left of its origin (the hook of a "J")
    // moves the text right by as much, when the whole ink fits across.
    const double dx = ix < 0 && iw <= p.W ? std::min(-ix, p.W - (ix + iw)) : 0;
    // The values follow the struct's declaration order, in which Dy comes before Dx. For ink
    // starting at -0.3 mm and 20 mm wide in a 30 mm box, dx is 0.3 and X becomes 0.
    return {ix + dx, double(ink.y) / PANGO_SCALE + dy, iw, double(ink.height) / PANGO_SCALE, dy, dx};
}

// Upright text takes the short path, clipped to its box when needed. Turned text is laid out
// around the centre of its box and is not clipped. Whole turns such as 360 count as upright.
void drawText(TDraw& d, const TPrimitive& p) {
    cairo_t* cr = d.cr;
    bool rotated = std::fmod(std::fabs(p.Angle), 360.0) > 1e-9;
    if (!rotated) {
        PangoLayout* layout = d.text.Layout(p, p.W);
        // Clipped to its box only when it overflows it: a clip per text
        // costs the PDF a saved state and a path.
        const TTextInk ink = inkOf(layout, p);
        const double dy = ink.Dy;
        bool fits = ink.Fits(p);
        setColor(cr, p.Font.Color);
        if (!fits) {
            cairo_save(cr);
            cairo_rectangle(cr, p.X, p.Y, p.W, p.H);
            cairo_clip(cr);
        }
        cairo_move_to(cr, p.X + ink.Dx, p.Y + dy);
        pango_cairo_show_layout(cr, layout);
        if (!fits) cairo_restore(cr);
        g_object_unref(layout);
        return;
    }
    // Brings the angle into 0 to 360, so -90 is handled as 270 and 450 as 90.
    double a = std::fmod(p.Angle, 360.0);
    if (a < 0) a += 360;
    bool quarter = std::fabs(a - 90) < 1e-6 || std::fabs(a - 270) < 1e-6;
    bool half = std::fabs(a - 180) < 1e-6;
    // The box as the text sees it once turned.
    double bw = quarter ? p.H : p.W, bh = quarter ? p.W : p.H;
    cairo_save(cr);
    cairo_translate(cr, p.X + p.W / 2, p.Y + p.H / 2);
    // Negated because cairo's y axis points down and its positive angles turn clockwise; here a
    // positive angle turns the text anticlockwise, so 90 reads upwards.
    cairo_rotate(cr, -a * M_PI / 180);
    // Pango remembers the transformation it last saw. It must be told after the rotation, before
    // the layout is made, and told again after the restore, or the next upright text would be laid
    // out for the turned matrix.
    d.text.Update();
    // At 90, 180 and 270 degrees the turned box still has straight sides, so the text wraps and
    // aligns in it; a 10 x 50 mm box turned by 90 is laid out 50 mm wide. At other angles the text
    // has no width limit and is simply centred, and VAlign plays no part.
    PangoLayout* layout = d.text.Layout(p, quarter || half ? bw : -1);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    double tw = static_cast<double>(w) / PANGO_SCALE, th = static_cast<double>(h) / PANGO_SCALE;
    setColor(cr, p.Font.Color);
    if (quarter || half) {
        double dy = p.VAlign == TVAlign::Center ? (bh - th) / 2 : p.VAlign == TVAlign::Bottom ? bh - th : 0;
        cairo_move_to(cr, -bw / 2, -bh / 2 + dy);
    } else {
        cairo_move_to(cr, -tw / 2, -th / 2);
    }
    pango_cairo_show_layout(cr, layout);
    g_object_unref(layout);
    cairo_restore(cr);
    d.text.Update();
}

// Dark runs of a row of modules as rectangles.
void fillRuns(cairo_t* cr, const char* m, int n, double x, double y, double unit, double height) {
    // Adds the rectangles to the current path without painting; the caller sets the colour and
    // fills once. Neighbouring dark modules become one rectangle, so no light seam can show
    // between them: "110100" gives one of 2 units at 0 and one of 1 unit at 3.
    int i = 0;
    while (i < n) {
        if (m[i] != '1') {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && m[j] == '1') ++j;
        cairo_rectangle(cr, x + i * unit, y, (j - i) * unit, height);
        i = j;
    }
}

void drawBarcode(TDraw& d, const TPrimitive& p) {
    cairo_t* cr = d.cr;
    // Bars and modules are black whatever colours the primitive carries. The caption takes the
    // font's colour, because drawText sets its own.
    setColor(cr, 0);
    if (p.Barcode == TBarcodeType::QRCode) {
        int n = p.Columns;
        if (n <= 0) return;
        // The symbol is square, sized by the shorter side and kept to the box's top left. The
        // quiet zone is counted in modules on both sides: 21 columns with a quiet zone of 4 in a
        // 29 mm square give modules of 1 mm, starting 4 mm in.
        double side = std::min(p.W, p.H), m = side / (n + 2 * p.Quiet);
        double x0 = p.X + p.Quiet * m, y0 = p.Y + p.Quiet * m;
        // Modules holds the symbol row after row, n characters each, so row r starts at r x n.
        for (int r = 0; r < n; ++r) fillRuns(cr, p.Modules.data() + static_cast<size_t>(r) * n, n, x0, y0 + r * m, m, m);
        cairo_fill(cr);
        return;
    }
    // Height kept free under the bars for one caption line, 1.2 times the font size: a 10-point
    // font takes 4.23 mm from the bars.
    double textH = p.ShowText ? p.Font.Size / kPtPerMm * 1.2 : 0;
    // The box's width is shared among the modules and both quiet zones: 100 modules with a quiet
    // zone of 10 in 60 mm are 0.5 mm each, and the first bar starts 5 mm in.
    double m = p.W / static_cast<double>(p.Modules.size() + 2 * static_cast<size_t>(p.Quiet));
    fillRuns(cr, p.Modules.data(), static_cast<int>(p.Modules.size()), p.X + p.Quiet * m, p.Y, m, p.H - textH);
    cairo_fill(cr);
    if (p.ShowText) {
        // The caption is a copy of the primitive squeezed into the strip under the bars, which
        // keeps its font and text and goes through the ordinary text path.
        TPrimitive t = p;
        t.Y = p.Y + p.H - textH;
        t.H = textH;
        t.Align = TAlign::Center;
        drawText(d, t);
    }
}

void drawImage(TDraw& d, const TPrimitive& p) {
    auto it = d.pictures.surfaces.find(p.Data);
    // Keyed by the full bytes of the picture, so equal pictures in different primitives share one
    // surface. The cache owns it, and it must not be destroyed here.
    if (it == d.pictures.surfaces.end()) it = d.pictures.surfaces.emplace(p.Data, decodePicture(p.Data)).first;
    cairo_surface_t* img = it->second;
    if (!img) return;   // not a picture: left blank
    int iw = cairo_image_surface_get_width(img), ih = cairo_image_surface_get_height(img);
    if (iw <= 0 || ih <= 0) return;
    double sx = p.W / iw, sy = p.H / ih;
    // Without Stretch the smaller factor serves both directions: a 200 x 100 picture in a 40 x 40
    // mm box has factors 0.2 and 0.4, uses 0.2 and covers 40 x 20 mm from the top left.
    if (!p.Stretch) sx = sy = std::min(sx, sy);   // keep the proportion
    cairo_t* cr = d.cr;
    cairo_save(cr);
    cairo_translate(cr, p.X, p.Y);
    cairo_scale(cr, sx, sy);
    cairo_set_source_surface(cr, img, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Draws the items in list order, later ones over earlier ones. The caller has already scaled the
// context to millimetres; the update picks up that transformation before any text is laid out.
void drawPage(TDraw& d, const TPage& page) {
    cairo_t* cr = d.cr;
    d.text.Update();
    for (const TPrimitive& p : page.Items) {
        cairo_set_line_width(cr, p.LineWidth);
        switch (p.kind) {
        case TPrimitive::Kind::Line:
            setColor(cr, p.LineColor);
            if (p.Dotted) {
                // Round dots one line width across, two widths apart: vector dots in a PDF.
                const double marcas[] = {0, 2 * p.LineWidth};
                cairo_set_dash(cr, marcas, 2, 0);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            }
            cairo_move_to(cr, p.X, p.Y);
            // For a line, W and H are the distance to its end point rather than a box, so H = 0 is
            // a horizontal line.
            cairo_line_to(cr, p.X + p.W, p.Y + p.H);
            cairo_stroke(cr);
            if (p.Dotted) {
                // The dash and cap belong to the cairo context, not to this line: left in place,
                // they would turn later lines and frames into dots.
                cairo_set_dash(cr, nullptr, 0, 0);
                cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
            }
            break;
        case TPrimitive::Kind::Rect:
        case TPrimitive::Kind::Text:
            // Background first, then frame, then text, so that a filled box does not hide its own
            // text. The frame is stroked centred on the box's edge, with half its width outside.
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
            if (p.kind == TPrimitive::Kind::Text && !p.Text.empty()) drawText(d, p);
            break;
        case TPrimitive::Kind::Image:
            drawImage(d, p);
            break;
        case TPrimitive::Kind::Barcode:
            drawBarcode(d, p);
            break;
        }
    }
}

// Throws on any status but success. Callers release their cairo objects first, as nothing here
// frees them.
void check(cairo_status_t s) {
    if (s != CAIRO_STATUS_SUCCESS)
        throw EReportError(std::string("Falha ao gerar o relatório: ") + cairo_status_to_string(s));
}

// One measuring context for the thread, in millimetres as the renderers.
TTextContext& measuring() {
    // Thread-local because pango contexts and layouts must not be used by several threads at once.
    // The one-pixel surface is never drawn on and its context is unscaled, so a unit simply stands
    // for a millimetre. The members are built in declaration order, each from the one before, and
    // are released in reverse.
    static thread_local struct TMeasure {
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
        cairo_t* cr = cairo_create(s);
        TTextContext* text = new TTextContext(cr);
        ~TMeasure() {
            delete text;
            cairo_destroy(cr);
            cairo_surface_destroy(s);
        }
    } m;
    return *m.text;
}

// A PDF text string: literal for plain ASCII, UTF-16BE hex otherwise.
std::string pdfString(const std::string& s) {
    // One byte outside printable ASCII, line breaks included, sends the whole string to the hex
    // form. In the literal form, brackets and backslashes are escaped.
    bool ascii = true;
    for (unsigned char c : s) ascii = ascii && c >= 32 && c < 127;
    if (ascii) {
        std::string r = "(";
        for (char c : s) {
            if (c == '(' || c == ')' || c == '\\') r += '\\';
            r += c;
        }
        return r + ")";
    }
    std::string r = "<FEFF";
    char buf[8];
    for (size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        uint32_t cp = c;
        int n = 1;
        // The lead byte gives the length and the top bits of the character, and each following
        // byte adds six: C3 A9 gives 3 x 64 + 41 = 0xE9, written 00E9.
        if (c >= 0xF0) cp = c & 0x07, n = 4;
        else if (c >= 0xE0) cp = c & 0x0F, n = 3;
        else if (c >= 0xC0) cp = c & 0x1F, n = 2;
        for (int k = 1; k < n && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        i += n;
        // Characters beyond U+FFFF need two UTF-16 units: U+1F600 less 0x10000 is 0xF600, which
        // splits into D83D and DE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            std::snprintf(buf, sizeof buf, "%04X", 0xD800 + (cp >> 10));
            r += buf;
            cp = 0xDC00 + (cp & 0x3FF);
        }
        std::snprintf(buf, sizeof buf, "%04X", cp);
        r += buf;
    }
    return r + ">";
}

// cairo names itself the producer; the document's own producer goes in its
// place, and the cross-reference table's offsets after it move along.
void setProducer(std::string& pdf, const std::string& producer) {
    size_t at = pdf.rfind("/Producer (");
    if (at == std::string::npos) return;
    // v is the opening bracket itself, and e stops at its matching close; nested brackets are
    // counted and escaped characters skipped. The replacement brings its own delimiters, so both
    // brackets are replaced with the text.
    size_t v = at + 10, depth = 0, e = v;
    for (; e < pdf.size(); ++e) {
        if (pdf[e] == '\\') {
            ++e;
            continue;
        }
        if (pdf[e] == '(') ++depth;
        else if (pdf[e] == ')' && --depth == 0) break;
    }
    if (e >= pdf.size()) return;
    std::string value = pdfString(producer);
    long delta = static_cast<long>(value.size()) - static_cast<long>(e + 1 - v);
    size_t xref = pdf.rfind("\nxref\n");
    size_t sx = pdf.rfind("startxref\n");
    // Checked before anything is changed: a PDF without a plain cross-reference table after the
    // producer string stays exactly as cairo wrote it.
    if (xref == std::string::npos || sx == std::string::npos || xref < e) return;
    pdf.replace(v, e + 1 - v, value);
    // The table lies behind the replaced string, so the positions found earlier move by the same
    // distance. Replacing "(abc)" with "(abcdef)" makes delta 3.
    xref += delta;
    sx += delta;
    // Entries "nnnnnnnnnn ggggg n \n" of 20 bytes after each "first count" line.
    size_t i = xref + 6;
    while (i < pdf.size() && pdf.compare(i, 7, "trailer") != 0) {
        size_t eol = pdf.find('\n', i);
        if (eol == std::string::npos) return;
        long count = std::strtol(pdf.c_str() + pdf.find(' ', i) + 1, nullptr, 10);
        i = eol + 1;
        for (long k = 0; k < count && i + 20 <= pdf.size(); ++k, i += 20) {
            // Only entries marked "n" hold an object's offset; the mark is at byte 17, after 10
            // digits, a space, 5 digits and a space.
            if (pdf[i + 17] != 'n') continue;
            long off = std::strtol(pdf.c_str() + i, nullptr, 10);
            // Objects that start before the string, including the one that contains it, stay where
            // they were. With delta 3, a later object at 0000001200 moves to 0000001203; ten
            // digits keep the entry at 20 bytes, which the loop's step relies on.
            if (off > static_cast<long>(v)) {
                char buf[16];
                std::snprintf(buf, sizeof buf, "%010ld", off + delta);
                pdf.replace(i, 10, buf);
            }
        }
    }
    // The number after "startxref" is the table's own offset. The table follows the string, so it
    // moves by delta as well.
    size_t numAt = sx + 10;
    size_t numEnd = pdf.find('\n', numAt);
    long start = std::strtol(pdf.c_str() + numAt, nullptr, 10);
    pdf.replace(numAt, numEnd - numAt, std::to_string(start + delta));
}

}  // namespace

// The known tags pass through in lower case, as pango's markup is case-sensitive. Other angle
// brackets and ampersands are escaped and so print as typed: "A & B" becomes "A &amp; B".
std::string TagsToMarkup(const std::string& t) {
    std::string r;
    r.reserve(t.size() + 16);
    for (size_t i = 0; i < t.size(); ++i) {
        size_t n = 0;
        if (t[i] == '<' && tagAt(t, i, n)) {
            r += rtl::LowerCase(t.substr(i, n));
            // One less than the tag's length, because the loop adds the last step itself.
            i += n - 1;
        } else if (t[i] == '<') r += "&lt;";
        else if (t[i] == '>') r += "&gt;";
        else if (t[i] == '&') r += "&amp;";
        else r += t[i];
    }
    return r;
}

// Height in millimetres of the text wrapped to the primitive's own width. It is the logical height
// with full line spacing, not the ink, and does not depend on the box's H.
double MeasureTextHeight(const TPrimitive& p) {
    PangoLayout* layout = measuring().Layout(p, p.W);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    g_object_unref(layout);
    return static_cast<double>(h) / PANGO_SCALE;
}

double MeasureTextWidth(const TPrimitive& p) {
    // No width limit, so the text breaks at its own line ends and the widest line counts.
    PangoLayout* layout = measuring().Layout(p, -1);
    int w = 0, h = 0;
    pango_layout_get_size(layout, &w, &h);
    g_object_unref(layout);
    return static_cast<double>(w) / PANGO_SCALE;
}

// Returns how many bytes of the source text fit in the height as whole lines, so that a caller can
// split the text there. The result is the text's full size when everything fits, and 0 for plain
// text whose first line is already too tall.
size_t FitTextLines(const TPrimitive& p, double height) {
    PangoLayout* layout = measuring().Layout(p, p.W);
    // The lines' own extents, added up: the layout's iterator counts the
    // characters from the start at every line, which makes a long text
    // (hundreds of lines) quadratic.
    int cut = -1, topo = 0;
    const int espaco = pango_layout_get_spacing(layout);
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
        auto* linha = static_cast<PangoLayoutLine*>(l->data);
        PangoRectangle logical;
        pango_layout_line_get_extents(linha, nullptr, &logical);
        // The small allowance keeps a height that was itself computed from the same lines from
        // losing its last line to rounding.
        if (static_cast<double>(topo + logical.height) / PANGO_SCALE > height + 1e-6) {
            cut = linha->start_index;
            break;
        }
        topo += logical.height + espaco;
    }
    g_object_unref(layout);
    if (cut < 0) return p.Text.size();
    if (!p.Tags) return static_cast<size_t>(cut);
    // The index counts the text without its tags: walk the source alongside.
    size_t plain = 0, i = 0;
    // Tags move i but not plain. With bold tags around "ab" in "abcd" and a cut of 3, i passes the
    // 3-byte opening tag, two letters, the 4-byte closing tag and "c", and the result is 10.
    // Escaped characters need no special care, since one source character is one character in the
    // layout.
    while (i < p.Text.size() && plain < static_cast<size_t>(cut)) {
        size_t n = 0;
        if (p.Text[i] == '<' && tagAt(p.Text, i, n)) {
            i += n;
            continue;
        }
        ++plain;
        ++i;
    }
    return i;
}

// Measures each upright, nonempty text as drawText lays it out and returns a message for those
// whose ink leaves the box. Turned texts are passed over, as they are drawn by other rules and not
// clipped.
std::vector<std::string> CheckTextFit(const TPreparedReport& r) {
    std::vector<std::string> faults;
    for (size_t n = 0; n < r.Pages.size(); ++n)
        for (const TPrimitive& p : r.Pages[n].Items) {
            if (p.kind != TPrimitive::Kind::Text || p.Text.empty() || std::fmod(std::fabs(p.Angle), 360.0) > 1e-9)
                continue;
            PangoLayout* layout = measuring().Layout(p, p.W);
            const TTextInk ink = inkOf(layout, p);
            g_object_unref(layout);
            // A tenth of a millimetre is below what a printer shows.
            if (ink.Fits(p, 0.1)) continue;
            // The size that would hold both the box and the overflow: ink from -0.5 to 42 mm in a
            // 40 mm box needs 42.5 mm.
            const double needW = std::max(ink.X + ink.W, p.W) - std::min(ink.X, 0.0);
            const double needH = std::max(ink.Y + ink.H, p.H) - std::min(ink.Y, 0.0);
            faults.push_back(rtl::Format("%s, page %d: text \"%s\" at %.1f/%.1f mm needs %.1fx%.1f mm, has %.1fx%.1f",
                                         {r.Title.empty() ? std::string("Report") : r.Title, static_cast<int>(n + 1),
                                          p.Text, p.X, p.Y, needW, needH, p.W, p.H}));
        }
    return faults;
}

namespace {
// With QUARV_SCREENSHOT_DIR set (tests, a reviewer's run), the texts each
// rendered report cuts are written there as "Impresso-<title>.layout.txt",
// as the windows' layout faults are: the first report of a title in the
// process starts the file, the next ones add to it.
void writeTextFit(const TPreparedReport& r) {
    const char* dir = std::getenv("QUARV_SCREENSHOT_DIR");
    if (!dir || !*dir) return;
    std::string name;
    // The title becomes part of a file name, so characters such as slashes and spaces turn into
    // underscores.
    for (char c : r.Title.empty() ? std::string("Relatorio") : r.Title)
        name += std::isalnum(static_cast<unsigned char>(c)) || c == '-' ? c : '_';
    static std::set<std::string> started;
    const std::string path = std::string(dir) + "/Impresso-" + name + ".layout.txt";
    std::string text;
    for (const std::string& f : CheckTextFit(r)) text += f + "\n";
    rtl::ForceDirectories(dir);
    // The first write of a title happens even with no faults, which replaces a file left by an
    // earlier run; an empty file then says that nothing was cut.
    if (started.insert(path).second) rtl::WriteFileBytes(path, text);
    else if (!text.empty()) rtl::WriteFileBytes(path, rtl::ReadFileBytes(path) + text);
}
}  // namespace

std::string RenderPdf(const TPreparedReport& r, const TPdfInfo& info) {
    writeTextFit(r);
    std::string out;
    // A size is needed to create the surface; each page sets its own below, and A4 stands in when
    // there are no pages.
    double w = r.Pages.empty() ? 210 : r.Pages[0].Width, h = r.Pages.empty() ? 297 : r.Pages[0].Height;
    cairo_surface_t* s = cairo_pdf_surface_create_for_stream(appendTo, &out, w * kPtPerMm, h * kPtPerMm);
    std::string title = info.Title.empty() ? r.Title : info.Title;
    auto meta = [&](cairo_pdf_metadata_t k, const std::string& v) {
        // Empty values are not passed on, which leaves cairo's defaults for those entries.
        if (!v.empty()) cairo_pdf_surface_set_metadata(s, k, v.c_str());
    };
    meta(CAIRO_PDF_METADATA_TITLE, title);
    meta(CAIRO_PDF_METADATA_AUTHOR, info.Author);
    meta(CAIRO_PDF_METADATA_SUBJECT, info.Subject);
    meta(CAIRO_PDF_METADATA_CREATOR, info.Creator);
    meta(CAIRO_PDF_METADATA_KEYWORDS, info.Keywords);
    // Without a date of its own, a build's fixed time (SOURCE_DATE_EPOCH)
    // makes the same pages give the same bytes.
    std::string quando = info.CreationDate;
    if (const char* epoca = std::getenv("SOURCE_DATE_EPOCH"); quando.empty() && epoca && *epoca) {
        time_t t = static_cast<time_t>(std::strtoll(epoca, nullptr, 10));
        struct tm u;
        char buf[32];
        // The date goes to cairo as ISO 8601 in UTC: the value 0 gives 1970-01-01T00:00:00Z. If
        // the conversion fails, the date stays empty and is not set.
        if (gmtime_r(&t, &u) && std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%SZ", &u)) quando = buf;
    }
    meta(CAIRO_PDF_METADATA_CREATE_DATE, quando);
    meta(CAIRO_PDF_METADATA_MOD_DATE, quando);
    cairo_t* cr = cairo_create(s);
    {
        // The scope ends the fonts, pictures and pango context before the cairo context they were
        // made for.
        TDraw d(cr);
        for (const TPage& p : r.Pages) {
            // The size has to be set before anything is drawn on the page. The save and restore
            // around the scaling keep it from multiplying from page to page.
            cairo_pdf_surface_set_size(s, p.Width * kPtPerMm, p.Height * kPtPerMm);
            cairo_save(cr);
            cairo_scale(cr, kPtPerMm, kPtPerMm);
            drawPage(d, p);
            cairo_restore(cr);
            cairo_show_page(cr);
        }
    }
    // The context's status is read before it is destroyed. Finishing the surface writes the rest
    // of the PDF to out, so the surface is asked afterwards for write errors, and out is complete
    // only from then on.
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    cairo_surface_finish(s);
    if (st == CAIRO_STATUS_SUCCESS) st = cairo_surface_status(s);
    cairo_surface_destroy(s);
    check(st);
    if (!info.Producer.empty()) setProducer(out, info.Producer);
    return out;
}

void SavePdf(const TPreparedReport& r, const std::string& path, const TPdfInfo& info) {
    // The PDF is rendered in full before the write starts, so a rendering error leaves the file at
    // the path untouched.
    rtl::WriteFileBytes(path, RenderPdf(r, info), true);
}

namespace {

// The page drawn on a white picture at the resolution; the caller frees it.
cairo_surface_t* renderSurface(const TPage& page, double dpi) {
    double scale = dpi / 25.4;
    // Rounded to the nearest pixel: A4 at 300 dpi is 2480.3 x 3507.9, which becomes 2480 x 3508.
    int w = static_cast<int>(page.Width * scale + 0.5), h = static_cast<int>(page.Height * scale + 0.5);
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, 1, 1, 1);
    // A new surface of this format is black, so the paper has to be painted white before the page
    // is drawn.
    cairo_paint(cr);
    cairo_scale(cr, scale, scale);
    {
        TDraw d(cr);
        drawPage(d, page);
    }
    cairo_status_t st = cairo_status(cr);
    cairo_destroy(cr);
    // A surface that could not be created, for instance because it is too large, also shows up
    // here, since a context made on it carries its error.
    if (st != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        check(st);
    }
    return s;
}

}  // namespace

std::string RenderPng(const TPage& page, double dpi) {
    cairo_surface_t* s = renderSurface(page, dpi);
    std::string out;
    cairo_status_t st = cairo_surface_write_to_png_stream(s, appendTo, &out);
    // Destroyed before the check, which may throw; out already holds the bytes.
    cairo_surface_destroy(s);
    check(st);
    return out;
}

std::string RenderJpeg(const TPage& page, double dpi, int quality) {
    cairo_surface_t* s = renderSurface(page, dpi);
    cairo_surface_flush(s);
    ui::TBitmap b(cairo_image_surface_get_width(s), cairo_image_surface_get_height(s));
    const unsigned char* px = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < b.Height; ++y) {
        const auto* in = reinterpret_cast<const uint32_t*>(px + static_cast<size_t>(y) * stride);
        uint8_t* out = b.Linha(y);
        for (int x = 0; x < b.Width; ++x) {
            // Unpacks the 32-bit pixel into the three bytes red, green, blue that the bitmap's row
            // takes; the conversion to a byte drops the higher bits.
            out[x * 3] = static_cast<uint8_t>(in[x] >> 16);
            out[x * 3 + 1] = static_cast<uint8_t>(in[x] >> 8);
            out[x * 3 + 2] = static_cast<uint8_t>(in[x]);
        }
    }
    cairo_surface_destroy(s);
    return ui::GravarJPEG(b, quality);
}

void SavePng(const TPage& page, const std::string& path, double dpi) {
    rtl::WriteFileBytes(path, RenderPng(page, dpi), true);
}

// Each option and its value are separate entries in the list, so titles and names with spaces need
// no quoting. Empty or default settings add nothing, which leaves the queue's own defaults in
// force; the number of copies is given even so, and is at least 1.
std::vector<std::string> BuildLpArguments(const TPrintJob& job, const std::string& file) {
    std::vector<std::string> a;
    if (!job.Printer.empty()) a.insert(a.end(), {"-d", job.Printer});
    a.insert(a.end(), {"-n", rtl::IntToStr(job.Copies < 1 ? 1 : job.Copies)});
    if (!job.Title.empty()) a.insert(a.end(), {"-t", job.Title});
    if (job.Raw) a.insert(a.end(), {"-o", "raw"});
    auto opcao = [&a](const std::string& o) { a.insert(a.end(), {"-o", o}); };
    if (job.FirstPage > 0 || job.LastPage > 0) {
        // A missing first page counts as 1 and a missing last page leaves the range open: 0 and 3
        // give "1-3", 5 and 0 give "5-". A last page before the first is raised to it, so 5 and 2
        // give "5-5".
        const int de = std::max(job.FirstPage, 1);
        opcao("page-ranges=" + rtl::IntToStr(de) + "-" + (job.LastPage > 0 ? rtl::IntToStr(std::max(job.LastPage, de)) : ""));
    }
    // Only the tray names of the set-up reach the option: it is a keyword.
    if (!job.PaperSource.empty() &&
        job.PaperSource.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-") == std::string::npos)
        opcao("media-source=" + job.PaperSource);
    // Collating has a meaning only with several copies.
    if (job.Copies > 1) opcao(std::string("collate=") + (job.Collate ? "true" : "false"));
    switch (job.Color) {
        case TPrintColor::Color: opcao("print-color-mode=color"); break;
        case TPrintColor::Monochrome: opcao("print-color-mode=monochrome"); break;
        case TPrintColor::Default: break;
    }
    switch (job.Quality) {   // the IPP values 3, 4 and 5
        case TPrintQuality::Draft: opcao("print-quality=3"); break;
        case TPrintQuality::Normal: opcao("print-quality=4"); break;
        case TPrintQuality::High: opcao("print-quality=5"); break;
        case TPrintQuality::Default: break;
    }
    switch (job.Duplex) {
        case TPrintDuplex::Simplex: opcao("sides=one-sided"); break;
        case TPrintDuplex::LongEdge: opcao("sides=two-sided-long-edge"); break;
        case TPrintDuplex::ShortEdge: opcao("sides=two-sided-short-edge"); break;
        case TPrintDuplex::Default: break;
    }
    a.push_back("--");   // the file is never taken for an option
    a.push_back(file);
    return a;
}

// Success means that lp accepted the job, not that the paper came out. A program that cannot be
// run, a timeout and a nonzero exit code all become the same kind of report error for the caller.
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

// The folder is removed on success and on failure alike, as soon as PrintFile returns. A spooler
// must therefore have read or copied the file by then and may not keep the path for later.
void PrintData(const std::string& data, const TPrintJob& job, TSpooler& spooler) {
    std::string dir = os::PrivateTempFolder("impressao");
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
    // Copied because the caller's job is constant; the report's title names the job in the queue
    // when the job has none of its own.
    TPrintJob j = job;
    if (j.Title.empty()) j.Title = r.Title;
    PrintData(RenderPdf(r), j, spooler);
}

}  // namespace report
