/*
 * Writes a prepared report as XML and reads it back. The root carries the title, each page its
 * size, and each item the fields of one primitive; the loader looks for the same names the writer
 * uses, so a new field needs both sides. Numbers, ranges and bar code modules are checked on
 * loading, and a bad one ends the load with EReportError and no partial report. The file functions
 * wrap the string ones.
 */
#include "platform/report/Prepared.h"

#include <charconv>

#include "platform/report/Expression.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/xml/Xml.h"
#include "platform/xml/XmlWriter.h"

namespace report {

namespace {

// to_chars gives the shortest digits that read back as the same double, with a point whatever the
// locale; 32 characters are enough for that.
std::string num(double v) {
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

double toNum(const xml::TXmlNode& n, std::string_view attr) {
    std::string s = n.Attribute(attr);
    double v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole text has to be a number: an empty one, "12mm" or "1,5" is refused, the last two
    // because parsing stops before the end.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size())
        throw EReportError("Relatório salvo inválido: " + std::string(attr) + " = \"" + s + "\"");
    return v;
}

}  // namespace

std::string SavePreparedToString(const TPreparedReport& r) {
    xml::TXmlWriter w;
    w.Declaration();
    w.StartElement("prepared").Attribute("title", r.Title);
    for (const TPage& p : r.Pages) {
        w.StartElement("page").Attribute("width", num(p.Width)).Attribute("height", num(p.Height));
        for (const TPrimitive& i : p.Items) {
            w.StartElement("item");
            // Enumerations are stored by position, so reordering Kind, TAlign, TVAlign or
            // TBarcodeType would change what saved reports mean.
            w.Attribute("kind", std::to_string(static_cast<int>(i.kind)));
            w.Attribute("x", num(i.X)).Attribute("y", num(i.Y)).Attribute("w", num(i.W)).Attribute("h", num(i.H));
            w.Attribute("font", i.Font.Family).Attribute("size", num(i.Font.Size));
            w.Attribute("bold", i.Font.Bold ? "1" : "0").Attribute("italic", i.Font.Italic ? "1" : "0");
            w.Attribute("color", std::to_string(i.Font.Color));
            w.Attribute("align", std::to_string(static_cast<int>(i.Align)));
            w.Attribute("valign", std::to_string(static_cast<int>(i.VAlign)));
            w.Attribute("wrap", i.WordWrap ? "1" : "0").Attribute("lw", num(i.LineWidth));
            w.Attribute("lc", std::to_string(i.LineColor)).Attribute("frame", i.Frame ? "1" : "0");
            w.Attribute("filled", i.Filled ? "1" : "0").Attribute("fill", std::to_string(i.FillColor));
            w.Attribute("barcode", std::to_string(static_cast<int>(i.Barcode)));
            w.Attribute("columns", std::to_string(i.Columns)).Attribute("showtext", i.ShowText ? "1" : "0");
            // These four are written only when they differ from the default. On loading, angle and
            // quiet are guarded by HasAttribute, since toNum refuses an empty text; a missing tags
            // or stretch simply reads as false.
            if (i.Angle != 0) w.Attribute("angle", num(i.Angle));
            if (i.Tags) w.Attribute("tags", "1");
            if (i.Stretch) w.Attribute("stretch", "1");
            if (i.Quiet) w.Attribute("quiet", std::to_string(i.Quiet));
            w.Element("text", i.Text);
            if (!i.Modules.empty()) w.Element("modules", i.Modules);
            // Picture bytes may hold characters XML does not allow, so they travel as Base64.
            if (!i.Data.empty()) w.Element("data", rtl::Base64Encode(i.Data));
            w.EndElement();
        }
        w.EndElement();
    }
    w.EndElement();
    return w.Take();
}

TPreparedReport LoadPreparedFromString(std::string_view text) {
    xml::TXmlDocument doc;
    try {
        // Parser errors are turned into EReportError, so the caller meets one type for a damaged
        // report.
        doc = xml::TXmlDocument::Parse(text);
    } catch (const xml::EXmlError& e) {
        throw EReportError(std::string("Relatório salvo inválido: ") + e.what());
    }
    xml::TXmlNode root = doc.Root();
    if (root.LocalName() != "prepared") throw EReportError("O arquivo não é um relatório salvo");
    TPreparedReport r;
    r.Title = root.Attribute("title");
    // Reads a number between 0 and max as int. For enumerations max is the last position, 4 for
    // Kind::Barcode, so the cast cannot yield an unnamed value; adding an enumerator means raising
    // it.
    auto small = [](const xml::TXmlNode& n, std::string_view a, int max) {
        int v = static_cast<int>(toNum(n, a));
        if (v < 0 || v > max) throw EReportError("Relatório salvo inválido: " + std::string(a));
        return v;
    };
    for (xml::TXmlNode pn : root.Children("page")) {
        TPage p{toNum(pn, "width"), toNum(pn, "height"), {}};
        for (xml::TXmlNode n : pn.Children("item")) {
            TPrimitive i;
            i.kind = static_cast<TPrimitive::Kind>(small(n, "kind", 4));
            i.X = toNum(n, "x"), i.Y = toNum(n, "y"), i.W = toNum(n, "w"), i.H = toNum(n, "h");
            i.Font.Family = n.Attribute("font");
            i.Font.Size = toNum(n, "size");
            i.Font.Bold = n.Attribute("bold") == "1";
            i.Font.Italic = n.Attribute("italic") == "1";
            // Colours are 24 bits in decimal: 0xC0C0C0 is saved as 12632256.
            i.Font.Color = static_cast<uint32_t>(small(n, "color", 0xFFFFFF));
            i.Align = static_cast<TAlign>(small(n, "align", 2));
            i.VAlign = static_cast<TVAlign>(small(n, "valign", 2));
            i.WordWrap = n.Attribute("wrap") == "1";
            i.LineWidth = toNum(n, "lw");
            i.LineColor = static_cast<uint32_t>(small(n, "lc", 0xFFFFFF));
            i.Frame = n.Attribute("frame") == "1";
            i.Filled = n.Attribute("filled") == "1";
            i.FillColor = static_cast<uint32_t>(small(n, "fill", 0xFFFFFF));
            i.Barcode = static_cast<TBarcodeType>(small(n, "barcode", 3));
            i.Columns = small(n, "columns", 1 << 20);
            i.ShowText = n.Attribute("showtext") == "1";
            if (n.HasAttribute("angle")) i.Angle = toNum(n, "angle");
            i.Tags = n.Attribute("tags") == "1";
            i.Stretch = n.Attribute("stretch") == "1";
            if (n.HasAttribute("quiet")) i.Quiet = small(n, "quiet", 100);
            i.Text = n.ChildText("text");
            i.Modules = n.ChildText("modules");
            // Only 0 and 1 may stand for modules, and a QR code must be square: 21 columns need
            // 441 modules.
            if (i.Modules.find_first_not_of("01") != std::string::npos ||
                (i.kind == TPrimitive::Kind::Barcode && i.Barcode == TBarcodeType::QRCode &&
                 i.Modules.size() != static_cast<size_t>(i.Columns) * i.Columns))
                throw EReportError("Relatório salvo inválido: código de barras");
            std::string data = n.ChildText("data");
            if (!data.empty()) i.Data = rtl::Base64Decode(data);
            p.Items.push_back(std::move(i));
        }
        r.Pages.push_back(std::move(p));
    }
    return r;
}

void SavePreparedToFile(const TPreparedReport& r, const std::string& path) {
    rtl::WriteFileBytes(path, SavePreparedToString(r), true);
}

TPreparedReport LoadPreparedFromFile(const std::string& path) {
    // A missing file is told apart from a damaged one by its message.
    if (!rtl::FileExists(path)) throw EReportError("Arquivo não existe");
    return LoadPreparedFromString(rtl::ReadFileBytes(path));
}

}  // namespace report
