/*
 * Loads a whole .xlsx archive into memory as sheets of text. The workbook constructor does all the
 * reading: it lists the zip entries, follows the root relationships to the workbook part and the
 * workbook's own relationships to the shared strings and sheets, and turns each cell into a
 * string. Shared strings are collected before the sheets, because cells refer to them by index.
 * The later lookups by sheet and header work on the loaded vectors and do not open the file again.
 */
#include "platform/xml/Xlsx.h"

#include <map>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Zip.h"
#include "platform/xml/Xml.h"

namespace xml {

namespace {

// A workbook part; parts are small, but a damaged archive must not make us
// allocate without bound.
constexpr uint64_t kMaxPart = uint64_t(512) << 20;

// Exact, case-sensitive comparison, so names must first be normalised by ResolveTarget.
bool HasEntry(const std::vector<rtl::TZipEntry>& entries, const std::string& name) {
    for (const auto& e : entries)
        if (e.Name == name) return true;
    return false;
}

// Opens the archive again for each part. The returned document owns the tree, so it must outlive
// the nodes taken from it.
TXmlDocument ReadPart(const std::string& path, const std::string& name) {
    return TXmlDocument::Parse(rtl::ZipReadEntry(path, name, kMaxPart));
}

// The folder of a part ("xl/" for "xl/workbook.xml").
std::string FolderOf(const std::string& part) {
    const size_t p = part.rfind('/');
    return p == std::string::npos ? std::string() : part.substr(0, p + 1);
}

// A relationship target resolved against the folder of its source part:
// "/xl/x.xml" is absolute, "worksheets/s.xml" and "../x.xml" relative.
std::string ResolveTarget(const std::string& folder, const std::string& target) {
    // Example: folder "xl/" and target "../x.xml" join to "xl/../x.xml"; "xl" is pushed, ".." pops
    // it, and the result is "x.xml".
    std::string full = !target.empty() && target[0] == '/' ? target.substr(1) : folder + target;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        const std::string p = full.substr(i, j - i);
        if (p == "..") {
            // A ".." above the archive root is ignored.
            if (!parts.empty()) parts.pop_back();
        } else if (!p.empty() && p != ".") {
            // Empty and "." segments are dropped, so doubled slashes do not matter.
            parts.push_back(p);
        }
        i = j + 1;
    }
    std::string r;
    for (const auto& p : parts) r += (r.empty() ? "" : "/") + p;
    return r;
}

// Id -> target of a relationships part ("" when it does not exist).
std::map<std::string, std::string> ReadRelationships(const std::string& path,
                                                     const std::vector<rtl::TZipEntry>& entries,
                                                     const std::string& part) {
    std::map<std::string, std::string> rels;
    const std::string folder = FolderOf(part);
    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; the empty part name stands for the
    // package itself and gives "_rels/.rels".
    const std::string name = folder + "_rels/" + part.substr(folder.size()) + ".rels";
    // A part without relationships is normal, so this is an empty map and not an error.
    if (!HasEntry(entries, name)) return rels;
    TXmlDocument d = ReadPart(path, name);
    for (const TXmlNode& r : d.Root().Children("Relationship"))
        rels[r.Attribute("Id")] = ResolveTarget(folder, r.Attribute("Target"));
    return rels;
}

// The text of a string item (<si> or <is>): its <t>, or its runs' <t> joined;
// phonetic runs (<rPh>) are not part of the value.
std::string StringItemText(const TXmlNode& item) {
    std::string s;
    for (TXmlNode n = item.FirstChild(); n; n = n.NextSibling()) {
        const std::string name = n.LocalName();
        if (name == "t") s += n.Text();
        else if (name == "r") s += n.ChildText("t");
    }
    return s;
}

// Picks the reading by the cell's type attribute. An inline string has no <v>, so it is handled
// before the check for one; a cell without a value gives "".
std::string CellText(const TXmlNode& c, const std::vector<std::string>& shared) {
    const std::string type = c.Attribute("t");
    if (type == "inlineStr") return StringItemText(c.Child("is"));
    const TXmlNode v = c.Child("v");
    if (!v) return {};
    const std::string value = v.Text();
    if (type == "s") {
        size_t index = 0;
        try {
            index = std::stoul(rtl::Trim(value));
        } catch (const std::exception&) {
            throw EXlsxError("Planilha com referência de texto inválida: " + value);
        }
        // An index is valid from 0 to size - 1; with five strings, 5 already raises.
        if (index >= shared.size()) throw EXlsxError("Planilha com referência de texto inválida: " + value);
        return shared[index];
    }
    return value;
}

}  // namespace

// Reads the letters as a base-26 number with digits 1 to 26, then makes it zero-based. "AA" goes
// 1, then 1 * 26 + 1 = 27, and returns 26.
int XlsxColumnOfReference(std::string_view reference) {
    int column = 0;
    size_t i = 0;
    for (; i < reference.size(); ++i) {
        char ch = reference[i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        if (ch < 'A' || ch > 'Z') break;
        column = column * 26 + (ch - 'A' + 1);
        // Tested inside the loop, so a long run of letters cannot overflow the int.
        if (column > 16384) return -1;   // beyond the format's last column XFD
    }
    return i == 0 ? -1 : column - 1;
}

// When two columns share a header text, the leftmost one wins.
int TXlsxSheet::ColumnIndex(std::string_view header) const {
    for (size_t i = 0; i < header_.size(); ++i)
        if (rtl::SameText(header_[i], header)) return static_cast<int>(i);
    return -1;
}

// The reference points into the sheet, or to a shared empty string when the row is short, so it
// must not outlive the sheet. A row index out of range raises std::out_of_range, not EXlsxError.
const std::string& TXlsxSheet::Cell(size_t row, std::string_view header) const {
    const int c = ColumnIndex(header);
    if (c < 0) throw EXlsxError(rtl::Format("Coluna '%s' não encontrada na planilha '%s'", {std::string(header), name_}));
    static const std::string empty;
    const auto& r = rows_.at(row);
    return static_cast<size_t>(c) < r.size() ? r[c] : empty;
}

TXlsxWorkbook::TXlsxWorkbook(const std::string& path) {
    try {
        const std::vector<rtl::TZipEntry> entries = rtl::ZipList(path);
        std::string workbook = "xl/workbook.xml";
        // The conventional name above is kept unless a package relationship names another workbook
        // part.
        for (const auto& [id, target] : ReadRelationships(path, entries, "")) {
            (void)id;
            if (target.size() >= 12 && target.compare(target.size() - 12, 12, "workbook.xml") == 0) workbook = target;
        }
        if (!HasEntry(entries, workbook)) throw EXlsxError("Arquivo não é uma pasta de trabalho do Excel: " + path);
        const auto rels = ReadRelationships(path, entries, workbook);

        std::vector<std::string> shared;
        for (const auto& [id, target] : rels) {
            (void)id;
            if (target.size() >= 17 && target.compare(target.size() - 17, 17, "sharedStrings.xml") == 0 &&
                HasEntry(entries, target)) {
                TXmlDocument s = ReadPart(path, target);
                for (const TXmlNode& si : s.Root().Children("si")) shared.push_back(StringItemText(si));
            }
        }

        TXmlDocument wb = ReadPart(path, workbook);
        for (const TXmlNode& sh : wb.Root().Child("sheets").Children("sheet")) {
            TXlsxSheet sheet;
            sheet.name_ = sh.Attribute("name");
            // Attributes are matched by local name, so "id" finds r:id; sheetId is a different
            // name and is not hit.
            const auto rel = rels.find(sh.Attribute("id"));
            if (rel == rels.end() || !HasEntry(entries, rel->second))
                throw EXlsxError("Planilha '" + sheet.name_ + "' sem conteúdo no arquivo");
            TXmlDocument ws = ReadPart(path, rel->second);
            bool first = true;
            for (const TXmlNode& row : ws.Root().Child("sheetData").Children("row")) {
                std::vector<std::string> cells;
                // The column for a cell that carries no usable reference: the one after the
                // previous cell.
                int next = 0;
                bool any = false;
                for (const TXmlNode& c : row.Children("c")) {
                    int column = c.HasAttribute("r") ? XlsxColumnOfReference(c.Attribute("r")) : next;
                    if (column < 0) column = next;
                    std::string text = CellText(c, shared);
                    // Cells may come in any order, so the row grows only when needed; skipped
                    // columns stay empty.
                    if (static_cast<size_t>(column) >= cells.size()) cells.resize(column + 1);
                    if (!text.empty()) any = true;
                    cells[column] = std::move(text);
                    next = column + 1;
                }
                // Also applies above the header, so the header is the first row that holds some
                // text, not necessarily row 1.
                if (!any) continue;
                if (first) {
                    for (auto& h : cells) h = rtl::Trim(h);
                    sheet.header_ = std::move(cells);
                    first = false;
                } else {
                    sheet.rows_.push_back(std::move(cells));
                }
            }
            sheets_.push_back(std::move(sheet));
        }
    } catch (const EXlsxError&) {
        // EXlsxError derives from rtl::Exception, so this handler must come first, or the specific
        // messages would be wrapped a second time.
        throw;
    } catch (const rtl::Exception& e) {
        throw EXlsxError("Não foi possível ler a pasta de trabalho " + path + ": " + e.Message());
    }
}

std::vector<std::string> TXlsxWorkbook::SheetNames() const {
    std::vector<std::string> names;
    for (const auto& s : sheets_) names.push_back(s.name_);
    return names;
}

bool TXlsxWorkbook::HasSheet(std::string_view name) const {
    for (const auto& s : sheets_)
        if (rtl::SameText(s.name_, name)) return true;
    return false;
}

const TXlsxSheet& TXlsxWorkbook::Sheet(std::string_view name) const {
    for (const auto& s : sheets_)
        if (rtl::SameText(s.name_, name)) return s;
    throw EXlsxError(rtl::Format("Planilha '%s' não encontrada", {std::string(name)}));
}

}  // namespace xml
