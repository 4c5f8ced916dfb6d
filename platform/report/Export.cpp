/*
 * Turns a prepared report into files of other formats, chosen by ExportReport. HTML keeps the
 * primitives at their places on the page, while the other text forms start from ExportRows, which
 * groups the texts of a page into rows. CSV and XLSX pass those rows through table, which finds
 * columns common to all pages; plain text and the dot matrix form pass them through textGrid,
 * which sets them on a character grid; RTF turns them into paragraphs with tab stops. The
 * functions that return a string write no file, so ExportReport does that and adds the path to
 * errors.
 */
#include "platform/report/Export.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "platform/report/Expression.h"
#include "platform/report/Picture.h"
#include "platform/report/Prepared.h"
#include "platform/report/Render.h"
#include "platform/report/TextPrinter.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/xml/Xml.h"

namespace report {

namespace {

// At 17 characters an inch one takes about 1.49 mm, so a page 210 mm wide holds 140 columns; at 6
// lines an inch a line takes about 4.23 mm.
constexpr double kCharMm = 25.4 / 17;   // condensed pitch
constexpr double kLineMm = 25.4 / 6;

// The text as a reader sees it: one line, tags taken out.
std::string plainText(const TPrimitive& p) {
    std::string t;
    for (size_t i = 0; i < p.Text.size(); ++i) {
        char c = p.Text[i];
        if (p.Tags && c == '<') {
            // A '<' with no closing '>' gives an empty tag, matches nothing and stays in the text,
            // as does a tag outside the list below.
            size_t e = p.Text.find('>', i);
            std::string tag = e == std::string::npos ? "" : p.Text.substr(i, e - i + 1);
            if (tag == "<b>" || tag == "</b>" || tag == "<i>" || tag == "</i>" || tag == "<u>" || tag == "</u>") {
                // Stops on the '>' itself; the loop's increment then steps past it.
                i = e;
                continue;
            }
        }
        if (c == '\r') continue;
        t += c == '\n' || c == '\t' ? ' ' : c;
    }
    return rtl::Trim(t);
}

// CSS and SVG need a dot as the decimal mark, which this format writes as long as the C locale's
// numeric setting is in force.
std::string mm(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.2f", v);
    return b;
}

// The mask drops anything above the 24 bits of RGB, so the result is seven characters and fits the
// buffer with its terminator; 0x000080 gives #000080.
std::string hexColor(uint32_t rgb) {
    char b[8];
    std::snprintf(b, sizeof b, "#%06x", rgb & 0xFFFFFF);
    return b;
}

// Text for a text node or an attribute value (control characters dropped).
std::string escapeXml(const std::string& s) { return xml::EscapeAttribute(s); }

// The report's texts as one table: the columns are the places where texts
// start (or, right-aligned, end), gathered over every page, so that a figure
// stays in its column from row to row.
struct TTable {
    // Rows and Bold have the same shape: Columns entries in each row, with an empty string where
    // the row has no text in that column.
    std::vector<std::vector<std::string>> Rows;
    std::vector<std::vector<bool>> Bold;
    size_t Columns = 0;
};

// Figures aligned to the right share their right edge, not their start, so that edge decides their
// column.
double anchor(const TExportCell& c) { return c.Align == TAlign::Right ? c.Right : c.X; }

TTable table(const TPreparedReport& r) {
    std::vector<double> anchors;
    std::vector<TExportRow> rows;
    for (const TPage& p : r.Pages)
        for (auto& [y, row] : ExportRows(p)) {
            // The anchors are taken before the row is moved away in the next statement.
            for (const auto& c : row) anchors.push_back(anchor(c));
            rows.push_back(std::move(row));
        }
    std::sort(anchors.begin(), anchors.end());
    std::vector<double> cols;   // the first anchor of each column
    // Compared with the first anchor of the column, not the previous one, so a chain of close
    // anchors can't stretch a column. Anchors 10, 11.5, 13 and 20 give columns at 10, 13 and 20:
    // 11.5 is within 2 mm of 10, while 13 isn't.
    for (double a : anchors)
        if (cols.empty() || a > cols.back() + 2) cols.push_back(a);
    TTable t;
    t.Columns = cols.size();
    for (const auto& row : rows) {
        std::vector<std::string> cells(t.Columns);
        std::vector<bool> bold(t.Columns);
        for (const auto& c : row) {
            // upper_bound finds the first column that starts beyond the anchor, and the one before
            // it is the text's own: with columns 10, 13 and 20 the anchor 11.5 lands in the first.
            // No anchor lies before the first column, so the subtraction can't go below zero.
            size_t k = static_cast<size_t>(std::upper_bound(cols.begin(), cols.end(), anchor(c) + 1e-9) - cols.begin()) - 1;
            // Texts that fall into the same column are joined from left to right, and one bold
            // piece makes the whole cell bold.
            cells[k] += cells[k].empty() ? c.Text : " " + c.Text;
            bold[k] = bold[k] || c.Bold;
        }
        t.Rows.push_back(std::move(cells));
        t.Bold.push_back(std::move(bold));
    }
    return t;
}

// The character grid of the text forms: each row on its line (a line further
// down when rows come closer than a line), each text at its column.
TTextPage textGrid(const TPreparedReport& r) {
    double width = 0;
    std::vector<std::vector<std::pair<int, TExportRow>>> pages;
    // The grid has one size for all pages, so a first pass places the rows and finds the widest
    // page and the last line used; 66 lines is the least.
    int lines = 66;
    for (const TPage& p : r.Pages) {
        width = std::max(width, p.Width);
        std::vector<std::pair<int, TExportRow>> page;
        int last = 0;
        for (auto& [y, row] : ExportRows(p)) {
            int line = std::max(last + 1, 1 + static_cast<int>(std::lround(y / kLineMm)));
            page.emplace_back(line, std::move(row));
            last = line;
        }
        lines = std::max(lines, last);
        pages.push_back(std::move(page));
    }
    TTextPage grid(lines, std::max(1, static_cast<int>(width / kCharMm)));
    grid.Pitch = TPitch::cpi17;
    for (size_t i = 0; i < pages.size(); ++i) {
        if (i) grid.NewPage();
        for (const auto& [line, row] : pages[i]) {
            int used = 0;   // the last column written on this line
            for (const auto& c : row) {
                int len = static_cast<int>(rtl::Length(c.Text));
                int col = 1 + static_cast<int>(std::lround(c.X / kCharMm));
                // Places the last character at the right edge: an edge at 150 mm is column 100, so
                // a text of 8 characters starts at column 93.
                if (c.Align == TAlign::Right) col = static_cast<int>(std::lround(c.Right / kCharMm)) - len + 1;
                else if (c.Align == TAlign::Center)
                    col = static_cast<int>(std::lround((c.X + c.Right) / 2 / kCharMm)) - len / 2;
                // Pushes a text to the right when the one before it reaches too far, leaving one
                // blank between them. A text that would then start beyond the grid is left out.
                col = std::max({col, 1, used + (used ? 2 : 1)});
                if (col > grid.Columns()) continue;
                grid.Write(line, col, c.Text);
                used = col + len - 1;
            }
        }
    }
    return grid;
}

// A Brazilian amount ("1.234,56", "-0,5") as the number a spreadsheet keeps.
bool amount(const std::string& t, std::string& number) {
    // Expects a text that isn't empty; ExportXlsx skips empty cells first. For 1.234,56 the dot is
    // dropped after one digit, group counts 234 up to 3, the comma becomes a dot and the result is
    // 1234.56. 1234.567,8 is refused because four digits come before its first dot.
    size_t i = t[0] == '-' ? 1 : 0, digits = 0, comma = std::string::npos;
    std::string n = i ? "-" : "";
    int group = -1;   // digits since the last thousands dot (-1: none yet)
    for (; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            n += c;
            ++digits;
            if (group >= 0 && comma == std::string::npos) ++group;
        } else if (c == '.' && comma == std::string::npos && digits > 0 && (group < 0 ? digits <= 3 : group == 3)) {
            group = 0;
        } else if (c == ',' && comma == std::string::npos && digits > 0 && (group < 0 || group == 3)) {
            comma = i;
            n += '.';
        } else {
            return false;
        }
    }
    // The comma and a digit after it are required, so codes such as 001 or 12.345 stay text and
    // keep their zeros and dots. number is set on success only.
    if (comma == std::string::npos || comma + 1 == t.size() || (group >= 0 && group != 3)) return false;
    number = n;
    return true;
}

std::string columnName(size_t k) {
    std::string s;
    // Spreadsheet letters have no zero digit, hence the k - 1 in both places: 0 gives A, 25 gives
    // Z, 26 gives AA and 702 gives AAA.
    for (++k; k; k = (k - 1) / 26) s.insert(s.begin(), static_cast<char>('A' + (k - 1) % 26));
    return s;
}

std::string sheetName(const std::string& title) {
    std::string s;   // the characters a sheet name may not hold become blanks, one blank at most
    for (char c : title) {
        if (std::string_view("[]:*?/\\").find(c) != std::string_view::npos) c = ' ';
        if (c != ' ' || (!s.empty() && s.back() != ' ')) s += c;
    }
    // Excel takes at most 31 characters in a sheet name. Trimming comes after the cut because the
    // cut may leave a blank at the end. A title made up of forbidden characters ends up empty and
    // gets the fixed name.
    s = rtl::Trim(rtl::Copy(s, 1, 31));
    return s.empty() ? "Relatório" : s;
}

std::string rtfText(const std::string& s) {
    std::string r;
    for (char32_t c : rtl::ToUtf32(s)) {
        if (c == '\\' || c == '{' || c == '}') r += '\\', r += static_cast<char>(c);
        else if (c < 0x80) r += static_cast<char>(c);
        else r += "\\u" + std::to_string(c > 0x7FFF ? static_cast<int>(c) - 0x10000 : static_cast<int>(c)) + "?";
    }
    return r;
}

// A twip is 1/1440 inch, so 210 mm gives 11906.
int twips(double v) { return static_cast<int>(std::lround(v * 1440 / 25.4)); }

// A primitive drawn alone on a page of its size, as a PNG (bar codes in HTML).
std::string primitivePng(const TPrimitive& p) {
    // Works on a copy, so moving it to the origin leaves the report alone. The page is at least 1
    // mm on each side, even for a flat or empty box.
    TPage page{std::max(p.W, 1.0), std::max(p.H, 1.0), {p}};
    page.Items[0].X = 0;
    page.Items[0].Y = 0;
    return RenderPng(page, 200);
}

// Null stands for a format not listed here; ExportHtml leaves such a picture out.
const char* mimeOf(const std::string& data) {
    switch (PictureInfo(data)) {
        case TPictureFormat::Png: return "image/png";
        case TPictureFormat::Jpeg: return "image/jpeg";
        case TPictureFormat::Bmp: return "image/bmp";
        default: return nullptr;
    }
}

}  // namespace

const std::vector<TExportFilter>& ExportFilters() {
    // The order here is the order of the entries in ExportDialogFilter, so a filter index chosen
    // in a dialog follows it. Built on the first call and kept, so the returned reference stays
    // valid.
    static const std::vector<TExportFilter> f = {
        {TExportFormat::Prepared, "Relatório preparado (*.qrp)", "qrp"},
        {TExportFormat::Pdf, "Arquivos PDF (*.pdf)", "pdf"},
        {TExportFormat::Html, "Página HTML (*.html)", "html"},
        {TExportFormat::Csv, "Texto separado por ponto e vírgula (*.csv)", "csv"},
        {TExportFormat::Text, "Arquivo texto (*.txt)", "txt"},
        {TExportFormat::Xlsx, "Planilha do Excel (*.xlsx)", "xlsx"},
        {TExportFormat::Rtf, "Documento RTF (*.rtf)", "rtf"},
        {TExportFormat::Jpeg, "Imagem JPEG (*.jpg)", "jpg"},
        {TExportFormat::Matricial, "Impressora matricial (*.prn)", "prn"},
    };
    return f;
}

std::string ExportDialogFilter() {
    std::string s;
    // Description and pattern alternate, parted by bars: the string starts with Relatório
    // preparado (*.qrp)|*.qrp|Arquivos PDF (*.pdf)|*.pdf.
    for (const auto& f : ExportFilters()) s += std::string(s.empty() ? "" : "|") + f.Description + "|*." + f.Extension;
    return s;
}

TExportFormat ExportFormatOf(const std::string& path) {
    std::string ext = rtl::LowerCase(rtl::ExtractFileExt(path));
    // The table has one extension for each format, so the second spelling of HTML and JPEG is
    // handled apart.
    if (ext == ".htm") return TExportFormat::Html;
    if (ext == ".jpeg") return TExportFormat::Jpeg;
    for (const auto& f : ExportFilters())
        if (ext == std::string(".") + f.Extension) return f.Format;
    // An unknown or absent extension means the prepared format, not an error.
    return TExportFormat::Prepared;
}

std::vector<std::pair<double, TExportRow>> ExportRows(const TPage& page) {
    std::vector<const TPrimitive*> texts;
    for (const auto& p : page.Items)
        if (p.kind == TPrimitive::Kind::Text && !plainText(p).empty()) texts.push_back(&p);
    // A stable sort, so texts at the same height keep the order in which they were drawn.
    std::stable_sort(texts.begin(), texts.end(), [](const TPrimitive* a, const TPrimitive* b) { return a->Y < b->Y; });
    std::vector<std::pair<double, TExportRow>> rows;
    for (const TPrimitive* p : texts) {
        // A row takes in texts up to 1 mm below its first one. With texts at 10, 10.8 and 11.2 the
        // first two share a row, and 11.2 starts another because the measure is from 10, not from
        // 10.8.
        if (rows.empty() || p->Y > rows.back().first + 1) rows.emplace_back(p->Y, TExportRow{});
        rows.back().second.push_back(TExportCell{p->X, p->X + p->W, plainText(*p), p->Align, p->Font.Bold});
    }
    for (auto& [y, row] : rows)
        std::stable_sort(row.begin(), row.end(), [](const TExportCell& a, const TExportCell& b) { return a.X < b.X; });
    return rows;
}

std::string ExportHtml(const TPreparedReport& r) {
    std::string h = "<!DOCTYPE html>\n<html lang=\"pt-BR\">\n<head>\n<meta charset=\"utf-8\">\n<title>" +
                    escapeXml(r.Title) +
                    "</title>\n<style>\nbody{background:#808080;margin:0;padding:8px}\n"
                    ".pagina{position:relative;background:#fff;margin:0 auto 8px;overflow:hidden;page-break-after:always}\n"
                    ".pagina div{position:absolute;overflow:hidden;white-space:pre-wrap;line-height:1.15}\n"
                    ".pagina svg,.pagina img{position:absolute}\n</style>\n</head>\n<body>\n";
    for (const TPage& p : r.Pages) {
        h += "<div class=\"pagina\" style=\"width:" + mm(p.Width) + "mm;height:" + mm(p.Height) + "mm\">\n";
        // Lines and rectangles are collected here and written as one drawing after the page's
        // other items.
        std::string svg;
        for (const auto& o : p.Items) {
            const std::string box = "left:" + mm(o.X) + "mm;top:" + mm(o.Y) + "mm;width:" + mm(o.W) + "mm;height:" + mm(o.H) + "mm";
            switch (o.kind) {
                case TPrimitive::Kind::Text: {
                    std::string t = o.Tags ? o.Text : escapeXml(o.Text);
                    if (o.Tags) {   // the three tags kept, the rest shown as it is
                        // Escaping has to come before the tags are put back: the other way round
                        // would escape the kept tags as well. Any other tag stays escaped and
                        // shows as text.
                        t = escapeXml(o.Text);
                        for (const char* tag : {"b", "i", "u"}) {
                            t = rtl::StringReplace(t, std::string("&lt;") + tag + "&gt;", std::string("<") + tag + ">", rtl::rfReplaceAll);
                            t = rtl::StringReplace(t, std::string("&lt;/") + tag + "&gt;", std::string("</") + tag + ">", rtl::rfReplaceAll);
                        }
                    }
                    std::string style = box + ";font-family:'" + escapeXml(o.Font.Family) + "',sans-serif;font-size:" +
                                        mm(o.Font.Size) + "pt;color:" + hexColor(o.Font.Color);
                    if (o.Font.Bold) style += ";font-weight:bold";
                    if (o.Font.Italic) style += ";font-style:italic";
                    if (o.Align != TAlign::Left) style += o.Align == TAlign::Right ? ";text-align:right" : ";text-align:center";
                    // Overrides the pre-wrap that the style sheet gives to texts.
                    if (!o.WordWrap) style += ";white-space:pre";
                    // border-box counts the border as part of the width and height, so a framed
                    // text keeps the size of its box.
                    if (o.Frame) style += ";box-sizing:border-box;border:" + mm(o.LineWidth) + "mm solid " + hexColor(o.LineColor);
                    if (o.Filled) style += ";background:" + hexColor(o.FillColor);
                    h += "<div style=\"" + style + "\">" + t + "</div>\n";
                    break;
                }
                case TPrimitive::Kind::Line:
                    svg += "<line x1=\"" + mm(o.X) + "\" y1=\"" + mm(o.Y) + "\" x2=\"" + mm(o.X + o.W) + "\" y2=\"" +
                           mm(o.Y + o.H) + "\" stroke=\"" + hexColor(o.LineColor) + "\" stroke-width=\"" + mm(o.LineWidth) +
                           "\"" + (o.Dotted ? " stroke-dasharray=\"0.5 0.5\"" : "") + "/>\n";
                    break;
                // A rectangle with neither fill nor frame still gets an outline; otherwise nothing
                // of it would show.
                case TPrimitive::Kind::Rect:
                    svg += "<rect x=\"" + mm(o.X) + "\" y=\"" + mm(o.Y) + "\" width=\"" + mm(o.W) + "\" height=\"" + mm(o.H) +
                           "\" fill=\"" + (o.Filled ? hexColor(o.FillColor) : std::string("none")) + "\" stroke=\"" +
                           (o.Frame || !o.Filled ? hexColor(o.LineColor) : std::string("none")) + "\" stroke-width=\"" +
                           mm(o.LineWidth) + "\"/>\n";
                    break;
                case TPrimitive::Kind::Image:
                case TPrimitive::Kind::Barcode: {
                    const char* mime = o.kind == TPrimitive::Kind::Image ? mimeOf(o.Data) : "image/png";
                    // Leaves the switch, not the loop: a picture of unknown type is skipped and
                    // the next item follows.
                    if (!mime) break;
                    std::string data = o.kind == TPrimitive::Kind::Image ? o.Data : primitivePng(o);
                    // The picture is embedded as base64, so the page needs no files beside it. Bar
                    // codes and stretched pictures fill their box; others keep their proportions
                    // inside it.
                    h += "<img alt=\"\" style=\"" + box + (o.Stretch || o.kind == TPrimitive::Kind::Barcode ? "" : ";object-fit:contain") +
                         "\" src=\"data:" + mime + ";base64," + rtl::Base64Encode(data) + "\">\n";
                    break;
                }
            }
        }
        // The viewBox has the page's size in millimetres, so the coordinates collected above need
        // no conversion.
        if (!svg.empty())
            h += "<svg style=\"left:0;top:0\" width=\"" + mm(p.Width) + "mm\" height=\"" + mm(p.Height) + "mm\" viewBox=\"0 0 " +
                 mm(p.Width) + " " + mm(p.Height) + "\">\n" + svg + "</svg>\n";
        h += "</div>\n";
    }
    return h + "</body>\n</html>\n";
}

std::string ExportCsv(const TPreparedReport& r) {
    // The UTF-8 byte order mark, by which Excel recognises the encoding and shows the accents
    // right.
    std::string out = "\xEF\xBB\xBF";
    // Binding to a member of the temporary keeps the whole table alive for the loop; a function
    // returning a reference into it wouldn't.
    for (const auto& row : table(r).Rows) {
        for (size_t k = 0; k < row.size(); ++k) {
            if (k) out += ';';
            const std::string& c = row[k];
            // A cell holding a separator, a quote or a line end is put in quotes, with its own
            // quotes doubled: 5" becomes "5""".
            if (c.find_first_of(";\"\r\n") == std::string::npos) out += c;
            else out += '"' + rtl::StringReplace(c, "\"", "\"\"", rtl::rfReplaceAll) + '"';
        }
        out += "\r\n";
    }
    return out;
}

std::string ExportText(const TPreparedReport& r) { return textGrid(r).PreviewText(); }

std::string ExportMatricial(const TPreparedReport& r) {
    TTextPage grid = textGrid(r);
    // The grid is the one ExportText uses; these two settings have to be made before RawData
    // produces the bytes.
    grid.RemoveAccents = true;
    grid.CharMap = rtl::TEncoding::CP850;
    return grid.RawData();
}

std::string ExportRtf(const TPreparedReport& r, const std::string& creator) {
    // left becomes the smallest X of any text and serves as both side margins; 1e9 means no text
    // was found and is replaced by 10 below. The paper size is that of the last page.
    double left = 1e9, width = 210, height = 297;
    for (const TPage& p : r.Pages) {
        width = p.Width, height = p.Height;
        for (const auto& o : p.Items)
            if (o.kind == TPrimitive::Kind::Text) left = std::min(left, o.X);
    }
    if (left > width) left = 10;
    std::string s = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fswiss Arial;}}{\\info{\\title " + rtfText(r.Title) +
                    "}" + (creator.empty() ? "" : "{\\doccomm " + rtfText(creator) + "}") + "}\n\\paperw" +
                    std::to_string(twips(width)) + "\\paperh" + std::to_string(twips(height)) + "\\margl" +
                    std::to_string(twips(left)) + "\\margr" + std::to_string(twips(left)) + "\\margt567\\margb567\n";
    for (size_t i = 0; i < r.Pages.size(); ++i) {
        if (i) s += "\\page\n";
        for (const auto& [y, row] : ExportRows(r.Pages[i])) {
            std::string tabs, text;
            int last = 0;
            for (const auto& c : row) {
                bool right = c.Align == TAlign::Right;
                int at = twips((right ? c.Right : c.X) - left);
                // Tab stops are measured from the left margin and must move forward. With left at
                // 10 mm, a figure ending at 60 mm gets a right-aligned stop at 2835 twips. A text
                // whose stop wouldn't lie beyond the last one follows after a blank.
                if (at > last || (at == 0 && last == 0 && !right)) {
                    if (at > 0) tabs += std::string(right ? "\\tqr" : "") + "\\tx" + std::to_string(at);
                    if (at > 0 || !text.empty()) text += "\\tab ";
                    last = at;
                } else if (!text.empty()) {
                    text += ' ';
                }
                text += c.Bold ? "{\\b " + rtfText(c.Text) + "}" : rtfText(c.Text);
            }
            // A centred text alone in its row is centred by the paragraph and needs no tab stops.
            const bool centred = row.size() == 1 && row[0].Align == TAlign::Center;   // a title
            // \pard clears the tab stops and alignment of the paragraph before, which would
            // otherwise carry over; \fs16 counts half points, so the text is 8 pt.
            s += std::string("\\pard\\plain\\f0\\fs16") + (centred ? "\\qc" : tabs) + " " +
                 (centred ? (row[0].Bold ? "{\\b " + rtfText(row[0].Text) + "}" : rtfText(row[0].Text)) : text) + "\\par\n";
        }
    }
    return s + "}\n";
}

void ExportXlsx(const TPreparedReport& r, const std::string& path) {
    const TTable t = table(r);
    std::string sheet =
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
        "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    for (size_t i = 0; i < t.Rows.size(); ++i) {
        const std::string n = std::to_string(i + 1);
        sheet += "<row r=\"" + n + "\">";
        for (size_t k = 0; k < t.Columns; ++k) {
            const std::string& c = t.Rows[i][k];
            // Empty cells can be left out because the ones written carry their own reference, such
            // as C5.
            if (c.empty()) continue;
            const std::string ref = columnName(k) + n, style = t.Bold[i][k] ? " s=\"1\"" : "";
            std::string number;
            // Amounts are stored as numbers so that the spreadsheet can add them up. Other texts
            // go inline in the cell, which spares the package a shared strings part.
            if (amount(c, number)) sheet += "<c r=\"" + ref + "\"" + style + "><v>" + number + "</v></c>";
            else
                sheet += "<c r=\"" + ref + "\"" + style + " t=\"inlineStr\"><is><t xml:space=\"preserve\">" + escapeXml(c) +
                         "</t></is></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>\n";
    rtl::TZipWriter z(path);
    z.AddData("[Content_Types].xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
              "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
              "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
              "<Override PartName=\"/xl/workbook.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml\"/>"
              "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml\"/>"
              "<Override PartName=\"/xl/styles.xml\" ContentType=\"application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml\"/>"
              "</Types>\n");
    z.AddData("_rels/.rels",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" Target=\"xl/workbook.xml\"/>"
              "</Relationships>\n");
    // The r:id here has to match the Id of the worksheet in workbook.xml.rels below.
    z.AddData("xl/workbook.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
              "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"><sheets>"
              "<sheet name=\"" + escapeXml(sheetName(r.Title)) + "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>\n");
    z.AddData("xl/_rels/workbook.xml.rels",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
              "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
              "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles\" Target=\"styles.xml\"/>"
              "</Relationships>\n");
    // A cell's s attribute is an index into cellXfs: 0, the default, is plain and 1 is bold, so
    // that order has to stay. Excel reserves the first two fills for none and gray125, which is
    // why both are listed.
    z.AddData("xl/styles.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
              "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
              "<fonts count=\"2\"><font><sz val=\"10\"/><name val=\"Arial\"/></font><font><b/><sz val=\"10\"/><name val=\"Arial\"/></font></fonts>"
              "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill><fill><patternFill patternType=\"gray125\"/></fill></fills>"
              "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
              "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
              "<cellXfs count=\"2\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>"
              "<xf numFmtId=\"0\" fontId=\"1\" fillId=\"0\" borderId=\"0\" xfId=\"0\" applyFont=\"1\"/></cellXfs>"
              "</styleSheet>\n");
    z.AddData("xl/worksheets/sheet1.xml", sheet);
    z.Close();
}

void ExportReport(const TPreparedReport& r, TExportFormat format, const std::string& path) {
    // Checked before any file is written, so a report without pages leaves the target untouched.
    if (r.Pages.empty()) throw EReportError("O relatório não tem páginas para exportar");
    try {
        switch (format) {
            case TExportFormat::Prepared: SavePreparedToFile(r, path); break;
            case TExportFormat::Pdf: SavePdf(r, path); break;
            case TExportFormat::Html: rtl::WriteFileBytes(path, ExportHtml(r), true); break;
            case TExportFormat::Csv: rtl::WriteFileBytes(path, ExportCsv(r), true); break;
            case TExportFormat::Text: rtl::WriteFileBytes(path, ExportText(r), true); break;
            case TExportFormat::Matricial: rtl::WriteFileBytes(path, ExportMatricial(r), true); break;
            case TExportFormat::Rtf: rtl::WriteFileBytes(path, ExportRtf(r), true); break;
            case TExportFormat::Xlsx: ExportXlsx(r, path); break;
            case TExportFormat::Jpeg:
                for (size_t i = 0; i < r.Pages.size(); ++i) {
                    // One file for each page: for rel.jpg the second page goes to rel_2.jpg and
                    // the third to rel_3.jpg.
                    const std::string name =
                        i == 0 ? path : rtl::ChangeFileExt(path, "") + "_" + std::to_string(i + 1) + rtl::ExtractFileExt(path);
                    rtl::WriteFileBytes(name, RenderJpeg(r.Pages[i]), true);
                }
                break;
        }
    } catch (const EReportError&) {
        // Passed on as it is, without the path added below.
        throw;
    } catch (const rtl::Exception& e) {
        // Gives the caller a single error type to handle, with the target path and the original
        // cause in its message.
        throw EReportError(std::string("Não foi possível exportar o relatório para \"") + path + "\": " + e.what());
    }
}

}  // namespace report
