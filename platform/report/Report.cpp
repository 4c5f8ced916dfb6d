/*
 * Compiles an XML report template into bands of objects with expressions, then lays those bands
 * out over the rows of data sets to give pages of positioned primitives. Loading fills an Impl and
 * preparing reads it: data is opened, then one run goes through title, column header, master rows
 * with their groups and details, and summary. Band output meets in emit, which decides visibility,
 * evaluates the texts and breaks pages, sharing y, bottom and page with the other layout steps.
 * Expressions call back into the same Impl for fields, names and functions, so what they read
 * depends on the current rows.
 */
#include "platform/report/Report.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <unordered_map>

#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/db/IBQuery.h"
#include "platform/report/Barcode.h"
#include "platform/report/Picture.h"
#include "platform/report/Render.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/NumberText.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace report {

using rtl::Variant;

namespace {

// The form in which data set, band, parameter and variable names are stored and looked up, so
// "Clientes" and "CLIENTES" meet in the same map entry.
std::string key(std::string_view s) { return rtl::AnsiUpperCase(s); }

// Reads a numeric attribute; missing or empty gives def. Text that is no number raises, and so
// does an infinity or NaN, which would otherwise spread through every position worked out from it.
double num(const xml::TXmlNode& n, std::string_view attr, double def = 0) {
    std::string v = n.Attribute(attr);
    if (v.empty()) return def;
    double d = 0;
    if (!rtl::TryTextToNumber(v, d) || !std::isfinite(d))
        throw EReportError("Valor numérico inválido em " + n.LocalName() + "." + std::string(attr) + ": \"" + v +
                           "\"");
    return d;
}

// Accepts "true" and "yes" in either case, and "1". Any other non-empty text is false even when
// def is true, so frame="no" takes the frame off a rect.
bool flag(const xml::TXmlNode& n, std::string_view attr, bool def = false) {
    std::string v = n.Attribute(attr);
    if (v.empty()) return def;
    return rtl::SameText(v, "true") || v == "1" || rtl::SameText(v, "yes");
}

// Six hexadecimal digits, with or without a leading '#': "#FF8000" loses its '#', passes the
// length and digit test and gives 0xFF8000. The test comes before stoul because stoul alone would
// accept "12zz" and stop at the first bad character.
uint32_t color(const xml::TXmlNode& n, std::string_view attr, uint32_t def) {
    std::string v = n.Attribute(attr);
    if (v.empty()) return def;
    if (v[0] == '#') v.erase(0, 1);
    if (v.size() != 6 || v.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw EReportError("Cor inválida: \"" + n.Attribute(attr) + "\"");
    return static_cast<uint32_t>(std::stoul(v, nullptr, 16));
}

// One object of a band as compiled from the template. Layout copies proto for each print and fills
// the copy, so nothing evaluated for one row is left over for the next.
struct TObject {
    std::string name;          // found by the before-print hook
    TPrimitive proto;          // position, font, colours; the text filled at layout
    TTextTemplate text;        // text content, bar code text or picture file name
    TExpression source;        // picture from a blob field
    // Handed to the text template when a text object is evaluated; the other kinds do not use it.
    std::string mask;
    TExpression visible;
    bool stretch = false;   // the text grows (and its band with it) to fit
};

// A horizontal strip of the report. Its objects are placed relative to its top, and its child is
// printed right below it, so a chain of children acts as one band made of parts that can be hidden
// separately.
struct TBand {
    std::string name;
    double height = 0;
    TExpression visible;
    std::vector<TObject> objects;
    std::unique_ptr<TBand> child;
    std::vector<std::shared_ptr<TAggregate>> aggregates;   // of the band and its children
    bool usesPage = false;                                 // a text reads Page
    // Alternating background: white, then this colour, print after print.
    bool zebra = false;
    uint32_t zebraColor = 0xFFFFFF;
    // Layout works on const bands and this counter is the part of a band that it changes, hence
    // mutable.
    mutable int prints = 0;
    int columns = 1;
    bool isChild = false;   // a hidden child hands on to its own child   // prints side by side, the width shared
};

// A grouping level of the master rows. The condition is a value and not a truth test: a group ends
// when the value differs from that of the previous row. The place in the vector is the nesting,
// outermost first.
struct TGroup {
    TExpression condition;
    std::unique_ptr<TBand> header, footer;
    TExpression newPage;   // while true, each group after the first starts a new page
};

// A band repeated under each master row, once for each row of its own data set that passes the
// filter. An empty filter lets every row through.
struct TDetail {
    std::string dataSet;
    TExpression filter;
    std::unique_ptr<TBand> band;
};

// A data set the template declares. Its sql may be empty, and then the caller has to hand over a
// data set of that name.
struct TDataDef {
    std::string name;
    std::string sql;
};

// A value of the template worked out from the current rows: evaluated the
// first time it is read while the rows stay where they are, then reused.
struct TVariavelCalculada {
    std::string nome;   // upper case
    TExpression expressao;
    Variant valor;
    std::vector<int> linhas;   // the rows it was worked out on
    // The value of geracaoDados it was worked out under. That counter starts at 1, so 0 means not
    // yet worked out.
    unsigned geracao = 0;
    // Set while the expression is being evaluated, which is how a variable that leads back to
    // itself is noticed.
    bool calculando = false;
};

// Gathers the totals of a band and its whole chain of children. The pointers are shared with the
// expressions, so resetting or accumulating through this list changes what the texts print.
void collectAggregates(TBand& b, std::vector<std::shared_ptr<TAggregate>>& into) {
    for (auto& o : b.objects) {
        auto a = o.text.Aggregates();
        into.insert(into.end(), a.begin(), a.end());
        into.insert(into.end(), o.source.Aggregates().begin(), o.source.Aggregates().end());
    }
    if (b.child) collectAggregates(*b.child, into);
}

// Walks the chain of children as a loop. One text reading the total of pages is enough to make the
// whole report be laid out twice.
bool bandUsesTotal(const TBand* b) {
    for (; b; b = b->child.get())
        for (auto& o : b->objects)
            if (o.text.UsesTotalPages()) return true;
    return false;
}

}  // namespace

// Template, caller's settings and layout state in one object. It is itself the context its
// expressions are evaluated in, so a field read during layout comes from the row the data set
// stands on at that moment.
struct TReport::Impl : TEvalContext {
    // Template
    std::string title;
    double pageW = 210, pageH = 297, mLeft = 10, mTop = 10, mRight = 10, mBottom = 10;
    std::vector<TDataDef> dataDefs;
    std::vector<TVariavelCalculada> calculadas;
    std::unique_ptr<TBand> titleBand, pageHeader, pageFooter, columnHeader, summary;
    // Printed on every page at the top margin, beneath the content or above it.
    std::unique_ptr<TBand> overlay;
    bool overlayAbove = false;
    // A roll of paper: one page as tall as its content.
    bool roll = false;
    // The template's own margins and width, kept apart from mLeft and the others because prepare
    // overwrites those with the caller's choice and must be able to return to these.
    double tplLeft = 10, tplTop = 10, tplRight = 10, tplBottom = 10, tplWidth = 210;
    std::string masterDataSet;
    std::unique_ptr<TBand> masterBand;
    std::vector<TGroup> groups;
    std::vector<TDetail> details;
    bool usesTotal = false;
    bool loaded = false;

    // Caller's state
    db::TIBDatabase* database = nullptr;
    // Borrowed pointers: the data sets belong to the caller and must live until preparing ends.
    std::map<std::string, db::TDataSet*> handed;   // upper-case names
    std::map<std::string, Variant> params, vars;
    std::vector<TUserFunction> userFns;
    std::map<std::string, bool> bandVisible;
    TBeforePrint beforePrint;
    bool callerMargins = false;
    double cLeft = 0, cTop = 0, cRight = 0, cBottom = 0;
    double paperWidth = 0;

    // Layout state
    std::map<std::string, db::TDataSet*> active;
    // The field and the value a name of a compiled expression stands for,
    // found once per opening of the data (or change of the values): the
    // names are the expression's own strings, so their addresses are keys.
    struct TCampoResolvido {
        const std::string* dataSet = nullptr;
        db::TField* field = nullptr;
        unsigned geracao = 0;
    };
    struct TNomeResolvido {
        const Variant* valor = nullptr;
        TVariavelCalculada* calculada = nullptr;
        unsigned geracao = 0;
    };
    std::unordered_map<const std::string*, TCampoResolvido> camposResolvidos;
    std::unordered_map<const std::string*, TNomeResolvido> nomesResolvidos;
    // Counters that make cached look-ups stale without clearing the maps. The first moves when
    // data is opened or released, the second when parameters or variables change; both start at 1
    // so that a new cache entry, holding 0, never matches.
    unsigned geracaoDados = 1, geracaoValores = 1;
    std::vector<std::unique_ptr<db::TIBQuery>> queries;
    TPreparedReport* out = nullptr;
    size_t firstPage = 0;
    TPage* page = nullptr;
    // The pen: y is where the next band starts and bottom is the lowest point bands may reach on
    // the page, both in mm from the top of the page.
    double y = 0, bottom = 0;
    int pageNo = 0, totalPages = 0, line = 0;
    bool inPageFooter = false;
    // The row of a multi-column band being filled.
    const TBand* colBand = nullptr;
    int colIndex = 0;
    double colRowH = 0;

    // TEvalContext
    Variant FieldValue(const std::string& ds, const std::string& field) override {
        // The map is looked up by the address of the field name, and the address of the data set
        // name is compared too. A hit avoids building an upper-case key and searching the fields
        // for each value printed.
        TCampoResolvido& c = camposResolvidos[&field];
        if (c.geracao != geracaoDados || c.dataSet != &ds) {
            auto it = active.find(key(ds));
            if (it == active.end()) throw EReportError("Conjunto de dados desconhecido: " + ds);
            db::TField* achado = it->second->FindField(field);
            if (!achado) throw EReportError("Campo desconhecido: " + ds + "." + field);
            c = {&ds, achado, geracaoDados};
        }
        db::TField* f = c.field;
        if (f->IsNull()) return Variant();
        // A value the user may not see prints as the screen shows it.
        if (f->ValueHidden()) return Variant(f->DisplayText());
        // Date and time fields are turned into date variants here, so expressions and masks see a
        // date whichever of the three types the field has.
        if (f->DataType() == db::TFieldType::ftDate || f->DataType() == db::TFieldType::ftDateTime ||
            f->DataType() == db::TFieldType::ftTime)
            return Variant::FromDate(f->AsDateTime());
        return f->AsVariant();
    }
    // The rows of the open data sets, in their (fixed) order.
    void linhasAtuais(std::vector<int>& linhas) const {
        linhas.clear();
        for (const auto& [k, ds] : active) linhas.push_back(ds->RecNo());
    }
    // Gives the cached value while the data sets stand on the same rows, and evaluates again
    // otherwise. With sets on rows 3 and 7, a second read at {3, 7} reuses the value, while moving
    // to {4, 7} works it out anew.
    const Variant& valorCalculado(TVariavelCalculada& c) {
        linhasAtuais(linhasTemp);
        if (c.geracao == geracaoDados && c.linhas == linhasTemp) return c.valor;
        // If A reads B and B reads A, the evaluation of A comes back here with A still marked and
        // raises, instead of recursing until the stack runs out.
        if (c.calculando) throw EReportError("Variável '" + c.nome + "' depende de si mesma");
        c.calculando = true;
        try {
            c.valor = c.expressao.Evaluate(*this);
        } catch (...) {
            // The mark is taken off on failure too; otherwise the next read would report a
            // variable that depends on itself when the cause was another error.
            c.calculando = false;
            throw;
        }
        c.calculando = false;
        // Evaluating a nested variable refills linhasTemp, but with the same row numbers as long
        // as the evaluation moves no data set, so it still holds the rows this value belongs to.
        c.linhas = linhasTemp;
        c.geracao = geracaoDados;
        return c.valor;
    }
    std::vector<int> linhasTemp;

    // Names are searched in a fixed order: variables of the template, variables of the caller,
    // parameters, then the built-in names. A caller's variable called PAGE therefore hides the
    // page number.
    bool NameValue(const std::string& name, Variant& v) override {
        TNomeResolvido& r = nomesResolvidos[&name];
        // The cache keeps where the value lives and not the value. A calculated variable still
        // goes through valorCalculado, because its rows may have moved since.
        if (r.geracao == geracaoValores && r.calculada) return v = valorCalculado(*r.calculada), true;
        if (r.geracao == geracaoValores && r.valor) return v = *r.valor, true;
        std::string k = key(name);
        for (auto& c : calculadas)
            if (c.nome == k) return r = {nullptr, &c, geracaoValores}, v = valorCalculado(c), true;
        // A pointer to a map entry stays valid when other entries are added. Changing the values
        // still moves geracaoValores, since a new variable may now hide a parameter that was found
        // before.
        if (auto it = vars.find(k); it != vars.end()) return r = {&it->second, nullptr, geracaoValores}, v = it->second, true;
        if (auto it = params.find(k); it != params.end())
            return r = {&it->second, nullptr, geracaoValores}, v = it->second, true;
        // The built-in names are left out of the cache because their values change during layout
        // or with the clock.
        if (k == "PAGE") return v = Variant(pageNo), true;
        if (k == "TOTALPAGES") return v = Variant(totalPages), true;
        if (k == "LINE") return v = Variant(line), true;
        if (k == "DATE") return v = Variant::FromDate(rtl::Date()), true;
        if (k == "TIME") return v = Variant::FromDate(rtl::Now() - rtl::Date()), true;
        if (k == "NOW") return v = Variant::FromDate(rtl::Now()), true;
        return false;
    }
    // The functions are asked in the order they were added, and the first that returns a value
    // wins. False tells the evaluator that none of them knows the name.
    bool CallUser(const std::string& name, const std::vector<Variant>& args, Variant& v) override {
        for (auto& fn : userFns)
            if (auto r = fn(name, args)) return v = *r, true;
        return false;
    }

    // Parsing
    std::unique_ptr<TBand> parseBand(const xml::TXmlNode& n) {
        // Reads what the kinds of band have in common and calls itself for a child band. Columns
        // are brought up to at least 1, as the column width is later divided by them.
        auto b = std::make_unique<TBand>();
        b->name = n.Attribute("name");
        b->height = num(n, "height");
        b->columns = std::max(1, static_cast<int>(num(n, "columns", 1)));
        if (n.HasAttribute("visible")) b->visible = TExpression::Compile(n.Attribute("visible"));
        if (n.HasAttribute("zebra")) {
            b->zebra = true;
            b->zebraColor = color(n, "zebra", 0xFFFFFF);
        }
        for (xml::TXmlNode c = n.FirstChild(); c; c = c.NextSibling()) {
            std::string t = c.LocalName();
            if (t == "child") {
                if (b->child) throw EReportError("Uma banda tem no máximo uma banda filha");
                b->child = parseBand(c);
                b->child->isChild = true;
            } else if (t == "text" || t == "line" || t == "rect" || t == "picture" || t == "barcode") {
                b->objects.push_back(parseObject(c));
            } else if (t != "group" && t != "detail" && t != "header" && t != "footer") {
                // Groups, details, headers and footers were let through without being read: they
                // are children of the master or of a group, and parseMaster picks them up itself.
                throw EReportError("Elemento desconhecido no modelo: <" + t + ">");
            }
        }
        // Done after the loop so that the child is already in place and its totals are included.
        collectAggregates(*b, b->aggregates);
        // A plain search for the word in the source of the text. A text that merely mentions it
        // counts as well, which costs one more build after a page break and nothing else in the
        // layout.
        for (auto& o : b->objects) b->usesPage = b->usesPage || rtl::ContainsText(o.text.Source(), "page");
        return b;
    }

    // Fills the fixed part of the primitive once and compiles the parts that vary with the data.
    // Positions and sizes are in mm, with X counted from the left margin and Y from the top of the
    // band.
    TObject parseObject(const xml::TXmlNode& n) {
        TObject o;
        TPrimitive& p = o.proto;
        std::string t = n.LocalName();
        o.name = n.Attribute("name");
        p.X = num(n, "left");
        p.Y = num(n, "top");
        p.W = num(n, "width");
        p.H = num(n, "height");
        p.LineWidth = num(n, "linewidth", 0.2);
        p.LineColor = color(n, "linecolor", 0);
        p.Frame = flag(n, "frame");
        if (n.HasAttribute("fill")) {
            p.Filled = true;
            p.FillColor = color(n, "fill", 0xFFFFFF);
        }
        if (n.HasAttribute("visible")) o.visible = TExpression::Compile(n.Attribute("visible"));
        if (t == "text") {
            p.kind = TPrimitive::Kind::Text;
            if (n.HasAttribute("font")) p.Font.Family = n.Attribute("font");
            p.Font.Size = num(n, "size", 10);
            p.Font.Bold = flag(n, "bold");
            p.Font.Italic = flag(n, "italic");
            p.Font.Color = color(n, "color", 0);
            std::string a = n.Attribute("align"), v = n.Attribute("valign");
            // Any value other than those tested, a missing one included, falls back to left and
            // top.
            p.Align = a == "center" ? TAlign::Center : a == "right" ? TAlign::Right : TAlign::Left;
            p.VAlign = v == "center" ? TVAlign::Center : v == "bottom" ? TVAlign::Bottom : TVAlign::Top;
            p.WordWrap = flag(n, "wordwrap");
            p.Angle = num(n, "angle");
            p.Tags = flag(n, "tags");
            o.stretch = flag(n, "stretch");
            // A text can only grow in height if it may wrap, so stretching switches word wrap on
            // even where the template does not ask for it.
            if (o.stretch) p.WordWrap = true;
            o.mask = n.Attribute("mask");
            o.text = TTextTemplate::Compile(n.Text());
        } else if (t == "line") {
            p.kind = TPrimitive::Kind::Line;
            p.Dotted = n.Attribute("style") == "dot";
        } else if (t == "rect") {
            p.kind = TPrimitive::Kind::Rect;
            // The frame was already read above with false as default; a rect reads it again
            // because it has a frame unless the template takes it away.
            p.Frame = flag(n, "frame", true);
        } else if (t == "picture") {
            p.kind = TPrimitive::Kind::Image;
            // For a picture the attribute goes to the primitive and leaves the height of the band
            // alone, unlike for a text.
            p.Stretch = flag(n, "stretch");
            // An expression giving the picture bytes has priority; the file name is compiled just
            // when there is no source.
            if (n.HasAttribute("source")) o.source = TExpression::Compile(n.Attribute("source"));
            else o.text = TTextTemplate::Compile(n.Attribute("file"));
        } else {
            p.kind = TPrimitive::Kind::Barcode;
            std::string ty = rtl::LowerCase(n.Attribute("type"));
            if (ty.empty() || ty == "code128") p.Barcode = TBarcodeType::Code128;
            else if (ty == "ean13") p.Barcode = TBarcodeType::EAN13;
            else if (ty == "itf" || ty == "2of5") p.Barcode = TBarcodeType::ITF;
            else if (ty == "qrcode") p.Barcode = TBarcodeType::QRCode;
            else throw EReportError("Tipo de código de barras desconhecido: " + ty);
            p.ShowText = flag(n, "showtext");
            p.Quiet = static_cast<int>(num(n, "quiet"));
            p.Font.Size = num(n, "size", 8);
            o.text = TTextTemplate::Compile(n.Attribute("text"));
        }
        return o;
    }

    // Reads a template into this Impl, after its parent if it names one. Since both write to the
    // same members, what the child declares replaces the parent's part and what it leaves out is
    // inherited.
    void parse(std::string_view text, const TReport::TParentLookup& lookup = {}, int depth = 0) {
        xml::TXmlDocument doc;
        try {
            doc = xml::TXmlDocument::Parse(text);
        } catch (const xml::EXmlError& e) {
            // Turns the parser's error into the report's own type, so that callers deal with one
            // kind of exception for a bad template.
            throw EReportError(std::string("Modelo de relatório inválido: ") + e.what());
        }
        xml::TXmlNode r = doc.Root();
        if (r.LocalName() != "report") throw EReportError("Modelo de relatório inválido: <report> esperado");
        if (const std::string pai = r.Attribute("parent"); !pai.empty()) {
            // Stops parents that name each other in a circle. The template itself is depth 0, so a
            // chain of eight parents is read and a ninth raises.
            if (depth >= 8) throw EReportError("Modelo de relatório inválido: herança circular em '" + pai + "'");
            if (!lookup) throw EReportError("Modelo de relatório inválido: modelo pai '" + pai + "' indisponível");
            parse(lookup(pai), lookup, depth + 1);
            // A master in the child replaces the parent's together with its groups and details.
            // Without this clearing, parseMaster would find a master band already there and refuse
            // the second.
            if (r.Child("master")) {
                masterBand.reset();
                masterDataSet.clear();
                groups.clear();
                details.clear();
            }
        }
        if (r.HasAttribute("title") || depth == 0) title = r.Attribute("title");
        for (xml::TXmlNode c = r.FirstChild(); c; c = c.NextSibling()) {
            std::string t = c.LocalName();
            if (t == "page") parsePage(c);
            else if (t == "dataset") {
                const std::string nome = c.Attribute("name");
                // A later definition takes the place of an earlier one of the same name, which
                // lets a child template change the query of its parent.
                std::erase_if(dataDefs, [&nome](const TDataDef& d) { return d.name == nome; });
                dataDefs.push_back({nome, rtl::Trim(c.ChildText("sql"))});
            }
            else if (t == "variable") {
                TVariavelCalculada v;
                v.nome = key(c.Attribute("name"));
                if (v.nome.empty()) throw EReportError("Variável sem nome no modelo");
                v.expressao = TExpression::Compile(c.Attribute("expression"));
                // Totals are accumulated through the lists gathered from the bands, and a variable
                // is on none of them, so a SUM inside it would never receive a row.
                if (!v.expressao.Aggregates().empty())
                    throw EReportError("A variável '" + v.nome + "' não pode totalizar (SUM, COUNT...)");
                std::erase_if(calculadas, [&v](const TVariavelCalculada& x) { return x.nome == v.nome; });
                calculadas.push_back(std::move(v));
            }
            else if (t == "title") titleBand = parseBand(c);
            else if (t == "pageheader") pageHeader = parseBand(c);
            else if (t == "pagefooter") pageFooter = parseBand(c);
            else if (t == "columnheader") columnHeader = parseBand(c);
            else if (t == "summary") summary = parseBand(c);
            else if (t == "overlay") {
                overlay = parseBand(c);
                overlayAbove = c.Attribute("position") == "above";
            }
            else if (t == "master") parseMaster(c);
            else throw EReportError("Elemento desconhecido no modelo: <" + t + ">");
        }
        for (auto& d : dataDefs)
            if (d.name.empty()) throw EReportError("Conjunto de dados sem nome no modelo");
        // Worked out again after each template of the chain, so the last word belongs to the bands
        // that remain once the child has replaced some.
        usesTotal = bandUsesTotal(titleBand.get()) || bandUsesTotal(pageHeader.get()) ||
                    bandUsesTotal(pageFooter.get()) || bandUsesTotal(columnHeader.get()) ||
                    bandUsesTotal(summary.get()) || bandUsesTotal(masterBand.get()) ||
                    bandUsesTotal(overlay.get());
        for (auto& g : groups) usesTotal = usesTotal || bandUsesTotal(g.header.get()) || bandUsesTotal(g.footer.get());
        for (auto& d : details) usesTotal = usesTotal || bandUsesTotal(d.band.get());
        loaded = true;
    }

    // The named size comes first, then width and height override it one by one. CUSTOM keeps the
    // size already set, to be changed by those two attributes.
    void parsePage(const xml::TXmlNode& c) {
        std::string size = rtl::UpperCase(c.Attribute("size"));
        if (size.empty() || size == "A4") pageW = 210, pageH = 297;
        else if (size == "A5") pageW = 148, pageH = 210;
        else if (size == "A3") pageW = 297, pageH = 420;
        else if (size == "LETTER") pageW = 215.9, pageH = 279.4;
        else if (size == "LEGAL") pageW = 215.9, pageH = 355.6;
        else if (size == "ROLL") roll = true, pageW = 80, pageH = 297;
        else if (size != "CUSTOM") throw EReportError("Tamanho de papel desconhecido: " + size);
        pageW = num(c, "width", pageW);
        pageH = num(c, "height", pageH);
        // Swaps just when the page is taller than wide: A4 becomes 297 by 210, while a custom 300
        // by 200 is already landscape and stays.
        if (c.Attribute("orientation") == "landscape" && pageW < pageH) std::swap(pageW, pageH);
        mLeft = num(c, "left", 10);
        mTop = num(c, "top", 10);
        mRight = num(c, "right", 10);
        mBottom = num(c, "bottom", 10);
        tplLeft = mLeft, tplTop = mTop, tplRight = mRight, tplBottom = mBottom, tplWidth = pageW;
    }

    void parseMaster(const xml::TXmlNode& c) {
        if (masterBand) throw EReportError("O modelo tem mais de uma banda de dados mestre");
        masterDataSet = c.Attribute("dataset");
        if (masterDataSet.empty()) throw EReportError("Banda de dados sem conjunto de dados");
        masterBand = parseBand(c);
        // Document order becomes nesting order: the first group is the outermost, and runMaster
        // relies on this when it closes and opens groups.
        for (xml::TXmlNode g : c.Children("group")) {
            TGroup gr;
            gr.condition = TExpression::Compile(g.Attribute("expression"));
            if (g.HasAttribute("newpage")) gr.newPage = TExpression::Compile(g.Attribute("newpage"));
            if (auto h = g.Child("header")) gr.header = parseBand(h);
            if (auto f = g.Child("footer")) gr.footer = parseBand(f);
            groups.push_back(std::move(gr));
        }
        for (xml::TXmlNode d : c.Children("detail")) {
            TDetail det;
            det.dataSet = d.Attribute("dataset");
            if (det.dataSet.empty()) throw EReportError("Banda de detalhe sem conjunto de dados");
            if (d.HasAttribute("filter")) det.filter = TExpression::Compile(d.Attribute("filter"));
            det.band = parseBand(d);
            details.push_back(std::move(det));
        }
    }

    // Data
    void openData() {
        // The new generation comes before the old queries are destroyed, so that no cached field
        // pointer into them is used again.
        ++geracaoDados;
        active.clear();
        queries.clear();
        for (auto& [k, ds] : handed) active[k] = ds;
        for (auto& d : dataDefs) {
            std::string k = key(d.name);
            if (active.count(k)) continue;   // the caller's set wins
            // Without SQL the set had to come from the caller, and the test above has just shown
            // that it did not.
            if (d.sql.empty()) throw EReportError("Conjunto de dados '" + d.name + "' não informado");
            if (!database) throw EReportError("Relatório sem conexão para o conjunto de dados '" + d.name + "'");
            auto q = std::make_unique<db::TIBQuery>(database);
            auto tr = std::make_unique<db::TIBTransaction>(database);
            // A read-only transaction that sees committed rows and does not wait for locks, so a
            // long report does not hold up those who are writing.
            for (const char* p : {"read", "read_committed", "rec_version", "nowait"}) tr->Params().Add(p);
            q->OwnTransaction(std::move(tr));
            q->SQL().SetText(d.sql);
            if (q->StatementType() != db::TIBSQLTypes::Select)
                throw EReportError("O conjunto de dados '" + d.name + "' só pode consultar (select)");
            for (int i = 0; i < q->ParamCount(); ++i) {
                db::TParam& p = *q->Params()[i];
                // SQL parameters are filled from the report's parameters alone; the caller's
                // variables are not searched. A missing one raises before the query is opened.
                auto it = params.find(key(p.Name()));
                if (it == params.end()) throw EReportError("Parâmetro '" + p.Name() + "' não informado");
                db::AssignVariant(p, it->second);
            }
            q->Open();
            active[k] = q.get();
            queries.push_back(std::move(q));
        }
        // The queries above are already open, so this concerns data sets handed over closed. They
        // are opened here and not closed again at the end.
        for (auto& [k, ds] : active)
            if (!ds->Active()) ds->Open();
    }

    db::TDataSet* dataSet(const std::string& name) {
        auto it = active.find(key(name));
        if (it == active.end()) throw EReportError("Conjunto de dados '" + name + "' não informado");
        return it->second;
    }

    // Layout
    bool shown(const TBand& b) {
        // Three steps decide: a band switched off by the caller is hidden at once, then the
        // template's expression is evaluated, and for a named band still visible the hook has the
        // last word. Switching a band on does not override an expression that hides it.
        if (!b.name.empty()) {
            auto it = bandVisible.find(key(b.name));
            if (it != bandVisible.end() && !it->second) return false;
        }
        bool v = b.visible.Empty() || ValueIsTrue(b.visible.Evaluate(*this));
        if (v && beforePrint && !b.name.empty()) {
            TBeforePrintItem item{b.name, true, true, nullptr};
            beforePrint(item);
            v = item.Visible;
        }
        return v;
    }

    // The band's objects as primitives relative to the band's top, and the
    // band's height (grown by stretching texts).
    double build(const TBand& b, std::vector<TPrimitive>& items, int* stretched = nullptr) {
        // Starts from the template's height and can only grow: in a band of 5 mm, a stretching
        // text at 1 mm that needs 12 mm makes it 13 mm.
        double h = b.height;
        if (stretched) *stretched = -1;
        for (auto& o : b.objects) {
            if (!o.visible.Empty() && !ValueIsTrue(o.visible.Evaluate(*this))) continue;
            TPrimitive p = o.proto;
            p.X += mLeft;
            switch (p.kind) {
            case TPrimitive::Kind::Text: p.Text = o.text.Evaluate(*this, o.mask); break;
            case TPrimitive::Kind::Image:
                if (!o.source.Empty()) p.Data = rtl::VarToStr(o.source.Evaluate(*this));
                else {
                    std::string file = o.text.Evaluate(*this);
                    if (!file.empty() && rtl::FileExists(file)) p.Data = rtl::ReadFileBytes(file);
                }
                break;
            case TPrimitive::Kind::Barcode: p.Text = o.text.Evaluate(*this); break;
            default: break;
            }
            // The hook comes after the content is evaluated and before it is measured or encoded,
            // so a text it changes gets the right height, and a bar code it changes is encoded as
            // changed.
            if (beforePrint && !o.name.empty()) {
                TBeforePrintItem item{o.name, false, true, &p};
                beforePrint(item);
                if (!item.Visible) continue;
            }
            switch (p.kind) {
            case TPrimitive::Kind::Text:
                if (o.stretch) {
                    p.H = std::max(p.H, MeasureTextHeight(p));
                    h = std::max(h, p.Y + p.H);
                    // The index the text will have once it is pushed below. With several
                    // stretching texts the last one is reported, and that is the one emitSplit
                    // cuts.
                    if (stretched) *stretched = static_cast<int>(items.size());
                }
                break;
            case TPrimitive::Kind::Image:
                if (!IsPicture(p.Data)) continue;   // no picture, or bytes that are none
                break;
            case TPrimitive::Kind::Barcode:
                // Modules already present, put there by the hook, are kept. An empty text is left
                // out, as there is nothing to encode.
                if (p.Modules.empty()) {
                    if (p.Text.empty()) continue;
                    EncodeBarcode(p.Barcode, p.Text, p.Modules, p.Columns);
                }
                break;
            default:
                break;
            }
            items.push_back(std::move(p));
        }
        return h;
    }

    // Turns positions within the band into positions on the page: an item at 3 mm in a band placed
    // at y = 40 lands at 43. The primitives are moved out and y is not advanced, so callers clear
    // the list before using it again and move y themselves.
    void put(std::vector<TPrimitive>& items) {
        for (auto& p : items) {
            p.Y += y;
            page->Items.push_back(std::move(p));
        }
    }

    void place(const TBand& b) {
        std::vector<TPrimitive> items;
        build(b, items);
        put(items);
    }

    // Closes the page in hand, footer included, and starts the next one. The order counts: y and
    // bottom have to be set before the page header is emitted, and an overlay beneath goes in
    // first so that the content follows it.
    void newPage() {
        if (page) finishPage();
        out->Pages.push_back(TPage{pageW, pageH, {}});
        // Taken again for each page, because adding one may move the others in memory. No pointer
        // to a page may be kept across this call.
        page = &out->Pages.back();
        ++pageNo;
        y = mTop;
        colBand = nullptr;
        colIndex = 0;
        colRowH = 0;
        // An A4 page with a 10 mm margin and a 15 mm footer gives 297 - 10 - 15 = 272. A roll gets
        // a limit that is never reached, so its bands do not break.
        bottom = roll ? 1e12 : pageH - mBottom - (pageFooter ? pageFooter->height : 0);
        if (overlay && !overlayAbove) placeOverlay();
        if (pageHeader) emit(*pageHeader, false);
    }

    // Placed from the top margin whatever y is, and y is left alone, so the overlay takes no room
    // from the bands.
    void placeOverlay() {
        if (!shown(*overlay)) return;
        std::vector<TPrimitive> items;
        build(*overlay, items);
        for (auto& p : items) {
            p.Y += mTop;
            page->Items.push_back(std::move(p));
        }
    }

    // Ends a row of side-by-side prints, full or not, by moving y past the tallest of them. With
    // no row pending it does nothing, so it can be called freely.
    void flushColumns() {
        if (!colBand) return;
        y += colRowH;
        colBand = nullptr;
        colIndex = 0;
        colRowH = 0;
    }

    // Pending columns come first, since y must be final before it gives the height of a roll. With
    // y at 150, a footer of 10 and a bottom margin of 5, the roll is cut at 165.
    void finishPage() {
        flushColumns();
        if (roll) page->Height = y + (pageFooter && shown(*pageFooter) ? pageFooter->height : 0) + mBottom;
        if (overlay && overlayAbove) placeOverlay();
        if (pageFooter && shown(*pageFooter)) {
            // On a sheet the footer is pinned to the foot of the page, so y is borrowed for it and
            // then put back.
            double keep = y;
            y = roll ? y : pageH - mBottom - pageFooter->height;
            inPageFooter = true;
            place(*pageFooter);
            inPageFooter = false;
            y = keep;
            // Reset after printing, which makes the totals in a page footer count the rows of one
            // page.
            for (auto& a : pageFooter->aggregates) a->Reset();
        }
    }

    // The new page gets the column header again, unless that band is the very one asking for the
    // break: it is about to be printed by its caller and would appear twice.
    void breakPage(const TBand& b) {
        newPage();
        if (columnHeader && &b != columnHeader.get()) emit(*columnHeader, false);
    }

    // Prints a band at y, then its child below it. With mayBreak false it stays on the page
    // whatever its height; headers repeated on a new page need this, as a break there would start
    // another page and call itself again.
    void emit(const TBand& b, bool mayBreak = true) {
        if (!shown(b)) {
            // A hidden band that is not a child takes its children with it. In a chain A, B, C,
            // hiding B still prints A and C, while hiding A prints none of them.
            if (b.isChild && b.child) emit(*b.child, mayBreak);
            return;
        }
        // Another band ends the row of columns being filled, and y has to move below that row
        // before this band is measured against the page.
        if (&b != colBand) flushColumns();
        std::vector<TPrimitive> items;
        int stretched = -1;
        double h = build(b, items, &stretched);
        if (b.columns > 1) return emitColumn(b, items, h, mayBreak);
        if (mayBreak && y + h > bottom + 1e-9 && stretched >= 0) return emitSplit(b, items, stretched);
        // The small tolerance keeps rounding from pushing out a band that fits exactly. A band at
        // the very top is not moved, since the next page would have no more room; one taller than
        // a page is broken before once and then printed as it is.
        if (mayBreak && y + h > bottom + 1e-9 && y > mTop + 1e-9) {
            breakPage(b);
            // The texts were evaluated while pageNo was still that of the page before. The list is
            // emptied first, as build adds to it.
            if (b.usesPage) {   // texts showing the page number are made again
                items.clear();
                h = build(b, items);
            }
        }
        if (b.zebra) {
            TPrimitive fundo;
            fundo.kind = TPrimitive::Kind::Rect;
            fundo.X = mLeft;
            fundo.W = pageW - mLeft - mRight;
            fundo.H = h;
            fundo.Filled = true;
            // Prints 0, 2, 4 are white and 1, 3, 5 take the colour. The rectangle spans the width
            // between the margins and goes to the front of the list so that the band's own items
            // come after it.
            fundo.FillColor = b.prints++ % 2 == 0 ? 0xFFFFFF : b.zebraColor;
            items.insert(items.begin(), fundo);
        }
        put(items);
        y += h;
        if (b.child) emit(*b.child, mayBreak);
    }

    // A band whose stretched text does not fit: as many lines as fit stay on
    // this page, the rest goes on the next pages in the same box.
    void emitSplit(const TBand& b, std::vector<TPrimitive>& items, int si) {
        // Handles one text, the one at si. The other items of the band stay with the first piece,
        // and the pages after it receive the rest of the text alone.
        bool tailOnly = false;
        for (;;) {
            TPrimitive& t = items[static_cast<size_t>(si)];
            // The height left for the text: with bottom at 272, y at 250 and the text 2 mm down
            // the band, 20 mm. A text of 50 mm would end at 302, so the lines that fit in 20 mm
            // are kept and the rest moves on.
            double room = bottom - y - t.Y;
            if (y + t.Y + t.H <= bottom + 1e-9) break;
            size_t cut = room > 0 ? FitTextLines(t, room) : 0;
            if (cut == 0 || cut >= t.Text.size()) {
                if (y <= mTop + 1e-9) break;   // not even a line fits on a page: printed as it is
                breakPage(b);
                continue;
            }
            // Copied before the head is shortened, and before items is cleared, which would leave
            // t referring to nothing.
            TPrimitive tail = t;
            tail.Text = t.Text.substr(cut);
            t.Text.resize(cut);
            t.H = room;
            put(items);
            y = bottom;
            breakPage(b);
            items.clear();
            tail.Y = 0;
            tail.H = MeasureTextHeight(tail);
            items.push_back(std::move(tail));
            si = 0;
            tailOnly = true;
        }
        // The last piece takes just the height of its text. Using the template's height there
        // would leave a gap under a short remainder.
        double h = tailOnly ? 0 : b.height;
        for (auto& p : items) h = std::max(h, p.Y + p.H);
        put(items);
        y += h;
        if (b.child) emit(*b.child);
    }

    // Places one print in the next column of the current row. The first print of a row decides
    // about the break, because the following ones have to stay beside it.
    void emitColumn(const TBand& b, std::vector<TPrimitive>& items, double h, bool mayBreak) {
        // The width between the margins is shared equally: 210 - 10 - 10 over 2 columns gives 95
        // mm, so the second print is moved 95 mm to the right.
        double cw = (pageW - mLeft - mRight) / b.columns;
        if (colBand != &b) {
            flushColumns();
            if (mayBreak && y + h > bottom + 1e-9 && y > mTop + 1e-9) breakPage(b);
            colBand = &b;
        }
        for (auto& p : items) p.X += colIndex * cw;
        put(items);
        // y stays where it is until the row is flushed, so the prints of a row share their top and
        // the tallest sets where the next row begins.
        colRowH = std::max(colRowH, h);
        if (++colIndex >= b.columns) flushColumns();
    }

    // Adds the current row to each total, so it has to be called while the data sets stand on the
    // row that counts.
    void accumulate(const std::vector<std::shared_ptr<TAggregate>>& aggs) {
        for (auto& a : aggs) a->Accumulate(*this);
    }

    // One full pass over the data. It may be called twice for a report, so counters and totals go
    // back to their starting values and the second pass counts from page 1 again.
    void run() {
        page = nullptr;
        pageNo = 0;
        line = 0;
        for (auto* b : {titleBand.get(), pageHeader.get(), pageFooter.get(), columnHeader.get(), summary.get(),
                        masterBand.get()})
            if (b) {
                for (auto& a : b->aggregates) a->Reset();
                b->prints = 0;
            }
        for (auto& d : details) d.band->prints = 0;
        newPage();
        if (titleBand) emit(*titleBand);
        if (columnHeader) emit(*columnHeader);
        if (masterBand) runMaster();
        flushColumns();
        if (summary) emit(*summary);
        // newPage closes the pages before it, but nothing follows the last one, so its footer is
        // printed here.
        finishPage();
    }

    // For each master row: close the groups that ended, open the new ones, add the row to the
    // totals, then print it with its details. Each of these steps depends on the ones before it.
    void runMaster() {
        db::TDataSet* ds = dataSet(masterDataSet);
        std::vector<Variant> last(groups.size());
        ds->First();
        bool first = true;
        while (!ds->Eof()) {
            ++line;
            // The outermost level that changed, or the number of groups when none did. With groups
            // by state and city, a new city gives 1 and a new state gives 0, which closes and
            // opens the city too even if its name is the same.
            size_t changed = groups.size();
            // Goes through every level without stopping at the first change, because last has to
            // hold the values of this row for the next comparison.
            for (size_t g = 0; g < groups.size(); ++g) {
                Variant v = groups[g].condition.Evaluate(*this);
                if (first || !(v == last[g])) {
                    changed = std::min(changed, g);
                }
                last[g] = v;
            }
            if (!first && changed < groups.size()) {
                // The change is seen one row too late for the footers, so the set steps back, with
                // line following it, and returns to the new row afterwards.
                ds->Prior();   // footers show the last row of their group
                --line;
                closeGroups(changed);
                ds->Next();
                ++line;
                // Evaluated on the first row of the new group. One break is enough even when
                // several levels ask for it.
                for (size_t g = changed; g < groups.size(); ++g)
                    if (!groups[g].newPage.Empty() && ValueIsTrue(groups[g].newPage.Evaluate(*this))) {
                        breakPage(*masterBand);
                        break;
                    }
            }
            keepHeadersWithRow(changed);
            // Footer totals restart when their group opens, after closeGroups has printed the old
            // ones and before this row is added, whether or not the group has a header.
            for (size_t g = changed; g < groups.size(); ++g) {
                if (groups[g].footer)
                    for (auto& a : groups[g].footer->aggregates) a->Reset();
                if (groups[g].header) emit(*groups[g].header);
            }
            for (auto& g : groups)
                if (g.footer) accumulate(g.footer->aggregates);
            if (summary) accumulate(summary->aggregates);
            // Added before the band is printed, so a running total in the band includes its own
            // row.
            accumulate(masterBand->aggregates);
            emit(*masterBand);
            // Added after the band is printed: if this row caused a page break, the footer of the
            // page before was printed without it, and the row counts on the page where it stands.
            if (pageFooter) accumulate(pageFooter->aggregates);
            runDetails();
            first = false;
            ds->Next();
        }
        // Closes the groups still open after the last row. With no rows no group was opened, and
        // no footer is printed.
        if (!first) closeGroups(0);
    }

    // Group headers never stay alone at the foot of a page: when they and the
    // first row do not fit, they go to the next page.
    void keepHeadersWithRow(size_t from) {
        // Adds the template heights of the headers about to open and of the master band; growth by
        // stretching is not foreseen. With bottom at 272, y at 262, a header of 8 and a row of 5,
        // 275 is too much and a new page starts.
        double need = masterBand->height;
        bool any = false;
        for (size_t g = from; g < groups.size(); ++g)
            if (groups[g].header && shown(*groups[g].header)) {
                need += groups[g].header->height;
                any = true;
            }
        if (any && y + need > bottom + 1e-9 && y > mTop + 1e-9) {
            newPage();
            if (columnHeader) emit(*columnHeader, false);
        }
    }

    void closeGroups(size_t from) {
        // From the innermost group outwards: with three groups and from = 1, footers 2 and 1 are
        // printed. Testing before decrementing lets the unsigned index stop properly when from is
        // 0.
        for (size_t g = groups.size(); g-- > from;)
            if (groups[g].footer) emit(*groups[g].footer);
    }

    // Goes through each detail's data set from its first row for every master row. A filter can
    // tie the two together, as it is evaluated with both sets on their current rows.
    void runDetails() {
        for (auto& d : details) {
            db::TDataSet* ds = dataSet(d.dataSet);
            // Within a detail, line counts the detail's printed rows from 1; rows the filter drops
            // are not counted. The master's number is put back afterwards.
            int keepLine = line;
            line = 0;
            for (ds->First(); !ds->Eof(); ds->Next()) {
                if (!d.filter.Empty() && !ValueIsTrue(d.filter.Evaluate(*this))) continue;
                ++line;
                emit(*d.band);
            }
            line = keepLine;
        }
    }

    // Opens the data, lays the report out and releases the queries, whether it succeeds or fails.
    // With clear false the pages are added after those already there, and a title already set is
    // kept.
    void prepare(TPreparedReport& into, bool clear) {
        if (!loaded) throw EReportError("Nenhum modelo de relatório carregado");
        if (clear) into.Pages.clear();
        if (into.Title.empty() || clear) into.Title = title;
        // Marks where this report's pages begin, so that a second pass or an error removes its own
        // pages and leaves the earlier ones.
        size_t start = into.Pages.size();
        // Set on each preparation and not when the caller chooses, so clearing the caller's
        // margins brings the template's back without loading it again.
        if (callerMargins) mLeft = cLeft, mTop = cTop, mRight = cRight, mBottom = cBottom;
        else mLeft = tplLeft, mTop = tplTop, mRight = tplRight, mBottom = tplBottom;
        pageW = paperWidth > 0 ? paperWidth : tplWidth;
        openData();
        out = &into;
        try {
            totalPages = 0;
            run();
            // The total is known only after a full pass, so the first prints it as 0 and is thrown
            // away. If 4 pages were there before and 10 are there now, the total is 6. Hooks and
            // user functions are called again in the second pass.
            if (usesTotal) {
                totalPages = static_cast<int>(into.Pages.size() - start);
                into.Pages.resize(start);
                run();
            }
        } catch (...) {
            into.Pages.resize(start);
            out = nullptr;
            page = nullptr;
            queries.clear();
            throw;
        }
        out = nullptr;
        page = nullptr;
        queries.clear();
        active.clear();
        // The queries have just been destroyed, and the fields found in them must not be taken
        // from the cache any more.
        ++geracaoDados;
    }
};

TReport::TReport() : impl_(std::make_unique<Impl>()) {}
TReport::~TReport() = default;

// Parses into a new Impl and swaps it in at the end, so a template that fails to load leaves the
// previous one in use. The caller's settings are carried over and may be made before or after
// loading; the title is not, as it comes from the template.
void TReport::LoadFromString(std::string_view xmlText, const TParentLookup& parent) {
    auto fresh = std::make_unique<Impl>();
    fresh->database = impl_->database;
    fresh->handed = impl_->handed;
    fresh->params = impl_->params;
    fresh->vars = impl_->vars;
    fresh->userFns = impl_->userFns;
    fresh->bandVisible = impl_->bandVisible;
    fresh->beforePrint = impl_->beforePrint;
    fresh->callerMargins = impl_->callerMargins;
    fresh->cLeft = impl_->cLeft, fresh->cTop = impl_->cTop, fresh->cRight = impl_->cRight;
    fresh->cBottom = impl_->cBottom, fresh->paperWidth = impl_->paperWidth;
    fresh->parse(xmlText, parent);
    impl_ = std::move(fresh);
}

void TReport::LoadFromFile(const std::string& path) {
    if (!rtl::FileExists(path)) throw EReportError("Arquivo " + path + " inexistente");
    LoadFromString(rtl::ReadFileBytes(path));
}

const std::string& TReport::Title() const { return impl_->title; }
void TReport::SetTitle(std::string t) { impl_->title = std::move(t); }
// The connection is borrowed and needed just for data sets declared with SQL that the caller does
// not hand over.
void TReport::SetDatabase(db::TIBDatabase* d) { impl_->database = d; }
// A set handed over under a declared name replaces that declaration's query, and one under a new
// name can be used by the template as well.
void TReport::SetDataSet(const std::string& name, db::TDataSet* ds) { impl_->handed[key(name)] = ds; }
void TReport::ClearDataSets() { impl_->handed.clear(); }
// Parameters serve both the expressions and the SQL of the template's queries.
void TReport::SetParameter(const std::string& name, const Variant& v) {
    impl_->params[key(name)] = v;
    ++impl_->geracaoValores;
}
// Variables serve the expressions alone, and hide a parameter of the same name.
void TReport::SetVariable(const std::string& name, const Variant& v) {
    impl_->vars[key(name)] = v;
    ++impl_->geracaoValores;
}
void TReport::ClearParameters() {
    impl_->params.clear();
    impl_->vars.clear();
    // Needed here above all: the cached names point into the entries just erased.
    ++impl_->geracaoValores;
}
void TReport::AddUserFunction(TUserFunction fn) { impl_->userFns.push_back(std::move(fn)); }
void TReport::SetBandVisible(const std::string& name, bool v) { impl_->bandVisible[key(name)] = v; }
void TReport::SetOnBeforePrint(TBeforePrint fn) { impl_->beforePrint = std::move(fn); }
// Kept across loads and in force until ClearMargins; applied at the next preparation.
void TReport::SetMargins(double left, double top, double right, double bottom) {
    impl_->callerMargins = true;
    impl_->cLeft = left, impl_->cTop = top, impl_->cRight = right, impl_->cBottom = bottom;
}
void TReport::ClearMargins() { impl_->callerMargins = false; }
void TReport::TemplateMargins(double& l, double& t, double& r, double& b) const {
    l = impl_->tplLeft, t = impl_->tplTop, r = impl_->tplRight, b = impl_->tplBottom;
}
// Zero or less returns to the template's width. The height is not touched.
void TReport::SetPaperWidth(double mm) { impl_->paperWidth = mm; }
bool TReport::IsRoll() const { return impl_->roll; }
void TReport::PrepareInto(TPreparedReport& into, bool clear) { impl_->prepare(into, clear); }

TPreparedReport TReport::Prepare() {
    TPreparedReport r;
    impl_->prepare(r, true);
    return r;
}

}  // namespace report
