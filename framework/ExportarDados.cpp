/*
 * Builds the whole export as one string: columns are resolved to fields, then a header, one record
 * per shown row and a footer are appended, each chosen by a switch on the format. A new format
 * therefore needs a case in all three switches, and a cell writer if the plain display text does
 * not suit it. Html, Csv and Xml write the display text as the grid shows it, while the
 * spreadsheet writes typed numbers and dates unless the value is hidden. The file variant only
 * stores the finished string.
 */
#include "framework/ExportarDados.h"

#include <cctype>
#include <cmath>

#include "framework/CondicaoCampo.h"
#include "platform/db/DB.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/xml/Xml.h"

namespace quarv {

using db::TFieldType;

namespace {

// The current row index in the set's shown rows is restored on leaving.
class TLeituraLinhas {
public:
    // Fetching has to come before Count(), which would otherwise cover just the rows read so far.
    explicit TLeituraLinhas(db::TDataSet& d) : d_(d) { d_.FetchAll(); }
    // Being a destructor, this also runs when a conversion or the progress callback throws, so the
    // set is not left reading an export row.
    ~TLeituraLinhas() { d_.SetDisplayRow(-1); }
    TLeituraLinhas(const TLeituraLinhas&) = delete;
    TLeituraLinhas& operator=(const TLeituraLinhas&) = delete;
    int Count() const { return d_.DisplayRowCount(); }
    void Ler(int i) { d_.SetDisplayRow(i); }

private:
    db::TDataSet& d_;
};

bool Numerico(const db::TField& f) {
    const TClasseCampo c = ClasseCampo(f);
    return c == TClasseCampo::Inteiro || c == TClasseCampo::Decimal;
}

// Expects a numeric, non-null field. Integers go through 64 bits and floats through their shortest
// text; the remaining numeric types go through Currency with invariant settings, because the
// workbook needs 1234.5 even where the user sees 1234,5.
std::string NumeroComPonto(const db::TField& f) {
    if (ClasseCampo(f) == TClasseCampo::Inteiro) return rtl::IntToStr(f.AsLargeInt());
    if (f.DataType() == TFieldType::ftFloat) return rtl::DoubleToShortest(f.AsFloat());
    return rtl::CurrToStr(f.AsCurrency(), rtl::InvariantFormatSettings());
}

// Quotes a cell only when it holds a comma, a quote or a line break, and doubles the inner quotes:
// say "a" becomes "say ""a""". Since the comma is the separator, a decimal shown as 1234,5 is
// quoted too.
std::string CelulaCsv(const std::string& s) {
    if (s.find_first_of(",\"\r\n") == std::string::npos) return s;
    std::string r = "\"";
    for (char c : s) {
        if (c == '"') r += '"';
        r += c;
    }
    return r + "\"";
}

// An XML element name made of the field name: letters, digits, "_", "-"
// and "." kept, anything else "_", never starting with a digit.
std::string NomeElemento(const std::string& campo) {
    // Bytes are handled one by one as unsigned char, which isalnum requires, so a two-byte UTF-8
    // letter gives two underscores.
    std::string r;
    for (unsigned char c : campo)
        r += c < 0x80 && (std::isalnum(c) || c == '_' || c == '-' || c == '.') ? static_cast<char>(c) : '_';
    // An empty name becomes "_" and 2VIA becomes "_2VIA"; a leading "-" or "." is prefixed as
    // well, since XML allows neither at the start of a name.
    if (r.empty() || std::isdigit(static_cast<unsigned char>(r[0])) || r[0] == '-' || r[0] == '.') r = "_" + r;
    return r;
}

// Parallel lists: titulos[i] heads campos[i]. The fields belong to the data set and are only
// borrowed here.
struct TCampos {
    std::vector<db::TField*> campos;
    std::vector<std::string> titulos;
};

TCampos Resolver(db::TDataSet& dados, const std::vector<TColunaExportacao>& colunas) {
    TCampos r;
    for (const auto& c : colunas) {
        // Pushed before the title is worked out, because an empty title falls back to the label of
        // the field just added.
        r.campos.push_back(dados.FieldByName(c.Campo));
        r.titulos.push_back(c.Titulo.empty() ? r.campos.back()->DisplayLabel() : c.Titulo);
    }
    return r;
}

void CelulaPlanilha(std::string& out, const db::TField& f) {
    // Tested first, so that a null does not come out as a zero or as a date.
    if (f.IsNull()) {
        out += "<Cell/>";
        return;
    }
    const TClasseCampo classe = ClasseCampo(f);
    // A value the user's rights hide: the file holds what the grid shows.
    if (f.ValueHidden()) {
        // This branch has to stay ahead of the typed ones, which write the stored value instead of
        // the display text.
        out += "<Cell><Data ss:Type=\"String\">" + xml::EscapeText(f.DisplayText()) + "</Data></Cell>";
    } else if (Numerico(f)) {
        out += "<Cell><Data ss:Type=\"Number\">" + NumeroComPonto(f) + "</Data></Cell>";
    } else if (classe == TClasseCampo::Data || classe == TClasseCampo::DataHora) {
        // "d" and "dh" must match the style IDs declared in the workbook header. The separators
        // are quoted in the mask so they come out literally: 31/01/2026 gives
        // 2026-01-31T00:00:00.000.
        const bool soData = classe == TClasseCampo::Data;
        out += std::string("<Cell ss:StyleID=\"") + (soData ? "d" : "dh") + "\"><Data ss:Type=\"DateTime\">" +
               rtl::FormatDateTime("yyyy\"-\"mm\"-\"dd\"T\"hh\":\"nn\":\"ss\".000\"", f.AsDateTime()) +
               "</Data></Cell>";
    } else {
        out += "<Cell><Data ss:Type=\"String\">" + xml::EscapeText(f.DisplayText()) + "</Data></Cell>";
    }
}

}  // namespace

// Index 1 and anything outside 2 to 4 give the spreadsheet.
TFormatoExportacao FormatoPorIndiceFiltro(int indice) {
    switch (indice) {
    case 2:
        return TFormatoExportacao::Html;
    case 3:
        return TFormatoExportacao::Csv;
    case 4:
        return TFormatoExportacao::Xml;
    default:
        return TFormatoExportacao::Planilha;
    }
}

std::string ExportarDadosTexto(db::TDataSet& dados, const std::vector<TColunaExportacao>& colunas,
                               TFormatoExportacao formato, const TProgressoExportacao& progresso,
                               const std::string& tituloDocumento) {
    const TCampos cs = Resolver(dados, colunas);
    TLeituraLinhas linhas(dados);
    // With no rows the loop is skipped: the result is just header and footer, progress is never
    // called and the division by n never happens.
    const int n = linhas.Count();
    std::string out;
    switch (formato) {
    case TFormatoExportacao::Planilha:
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\" "
               "xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">\n"
               "<Styles><Style ss:ID=\"t\"><Font ss:Bold=\"1\"/></Style>"
               "<Style ss:ID=\"d\"><NumberFormat ss:Format=\"dd/mm/yyyy\"/></Style>"
               "<Style ss:ID=\"dh\"><NumberFormat ss:Format=\"dd/mm/yyyy hh:mm:ss\"/></Style></Styles>\n"
               "<Worksheet ss:Name=\"Dados\"><Table>\n<Row>";
        for (const auto& t : cs.titulos)
            out += "<Cell ss:StyleID=\"t\"><Data ss:Type=\"String\">" + xml::EscapeText(t) + "</Data></Cell>";
        out += "</Row>\n";
        break;
    case TFormatoExportacao::Html:
        out += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + xml::EscapeText(tituloDocumento) +
               "</title></head><body>\n"
               "<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">\n<thead><tr>";
        for (const auto& t : cs.titulos) out += "<th>" + xml::EscapeText(t) + "</th>";
        out += "</tr></thead>\n<tbody>\n";
        break;
    case TFormatoExportacao::Csv: {
        out += "\xEF\xBB\xBF";   // byte-order mark: spreadsheet programs then read UTF-8
        for (size_t i = 0; i < cs.titulos.size(); ++i) out += (i ? "," : "") + CelulaCsv(cs.titulos[i]);
        out += "\r\n";
        break;
    }
    case TFormatoExportacao::Xml:
        // No titles are written here; each value's element is named after its field instead.
        out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Dados>\n";
        break;
    }
    int ultimo = -1;
    for (int i = 0; i < n; ++i) {
        // From here the same field pointers give the values of row i.
        linhas.Ler(i);
        switch (formato) {
        case TFormatoExportacao::Planilha:
            out += "<Row>";
            for (const db::TField* f : cs.campos) CelulaPlanilha(out, *f);
            out += "</Row>\n";
            break;
        case TFormatoExportacao::Html:
            out += "<tr>";
            for (const db::TField* f : cs.campos) {
                const bool direita = Numerico(*f);
                out += std::string(direita ? "<td align=\"right\">" : "<td>") + xml::EscapeText(f->DisplayText()) +
                       "</td>";
            }
            out += "</tr>\n";
            break;
        case TFormatoExportacao::Csv:
            for (size_t c = 0; c < cs.campos.size(); ++c)
                out += (c ? "," : "") + CelulaCsv(cs.campos[c]->DisplayText());
            out += "\r\n";
            break;
        case TFormatoExportacao::Xml:
            out += "<Registro>";
            for (const db::TField* f : cs.campos) {
                const std::string nome = NomeElemento(f->FieldName());
                out += "<" + nome + ">" + xml::EscapeText(f->DisplayText()) + "</" + nome + ">";
            }
            out += "</Registro>\n";
            break;
        }
        // With 7 rows this gives 14, 29, 43 and so on up to exactly 100. The callback runs only
        // when the rounded value changes, so 1000 rows cause 101 calls; starting ultimo at -1 lets
        // a first value of 0 through.
        const int p = static_cast<int>(std::lround((i + 1) * 100.0 / n));
        if (progresso && p != ultimo) progresso(p);
        ultimo = p;
    }
    switch (formato) {
    case TFormatoExportacao::Planilha:
        out += "</Table></Worksheet>\n</Workbook>\n";
        break;
    case TFormatoExportacao::Html:
        out += "</tbody></table>\n</body></html>\n";
        break;
    case TFormatoExportacao::Csv:
        break;
    case TFormatoExportacao::Xml:
        out += "</Dados>\n";
        break;
    }
    return out;
}

void ExportarDados(db::TDataSet& dados, const std::vector<TColunaExportacao>& colunas, TFormatoExportacao formato,
                   const std::string& arquivo, const TProgressoExportacao& progresso,
                   const std::string& tituloDocumento) {
    // The text is complete before the file is touched, so an error while reading rows leaves an
    // existing file as it was.
    rtl::WriteFileBytes(arquivo, ExportarDadosTexto(dados, colunas, formato, progresso, tituloDocumento), true);
}

}  // namespace quarv
