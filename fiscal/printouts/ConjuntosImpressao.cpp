/*
 * Prepares the data sets that a printed report reads, and formats values for them. CriarConjuntos
 * turns a catalogue of names and field lists into data sets, ConjuntoPorNome finds one to be
 * filled, and EntregarConjuntos hands them all to the report. The other functions turn rows,
 * telephone numbers, documents and names into printable text, and keep no state.
 */
#include "fiscal/printouts/ConjuntosImpressao.h"

#include "platform/report/Report.h"

#include <cstdint>
#include <cstdlib>

#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"

namespace quarv::impressao {

using db::TClientDataSet;
using db::TFieldType;

// Reads a list such as NOME:S60;VALOR:F, where a letter after the colon gives the type and the
// digits after it the size. This makes NOME a string of 60 and VALOR a float of size 0. Every
// entry needs the colon and the letter; a letter without a case below gives a string.
void definir(TClientDataSet& ds, const char* campos) {
    ds.FieldDefs().Clear();
    for (const std::string& c : rtl::SplitString(campos, ";")) {
        if (c.empty()) continue;
        size_t p = c.find(':');
        std::string nome = c.substr(0, p);
        char t = c[p + 1];
        int tam = p + 2 < c.size() ? std::atoi(c.c_str() + p + 2) : 0;
        TFieldType ft = TFieldType::ftString;
        switch (t) {
        case 'F': ft = TFieldType::ftFloat; break;
        case 'I': ft = TFieldType::ftInteger; break;
        case 'D': ft = TFieldType::ftDateTime; break;
        case 'B': ft = TFieldType::ftBoolean; break;
        case 'M': ft = TFieldType::ftBlob; break;
        // The size is fixed at 1000 here, whatever number the entry carries.
        case 'G': ft = TFieldType::ftBlob, tam = 1000; break;
        case 'C': ft = TFieldType::ftCurrency; break;
        default: break;
        }
        ds.FieldDefs().Add(nome, ft, tam);
    }
}

// Joins one column over all the rows, with a line break between values. Only ftFloat fields go
// through valor; the others, currency included, use their own text. A closed data set gives an
// empty result, and an unknown field raises only when there is a row to read. The cursor is left
// at the end.
std::string linhas(TClientDataSet* d, const std::string& conjunto, const std::string& nome,
                   const std::function<std::string(double)>& valor) {
    if (!d) throw rtl::Exception("Conjunto de dados desconhecido: " + conjunto);
    std::string r;
    if (!d->Active()) return r;
    for (d->First(); !d->Eof(); d->Next()) {
        db::TField* f = d->FindField(nome);
        if (!f) throw rtl::Exception("Campo desconhecido: " + conjunto + "." + nome);
        if (!r.empty()) r += "\n";
        r += f->DataType() == TFieldType::ftFloat ? valor(f->AsFloat()) : f->AsString();
    }
    return r;
}

std::string fone(std::string_view texto) {
    std::string d = rtl::SomenteNumeros(texto);
    bool comecouZero = !d.empty() && d[0] == '0';
    size_t z = d.find_first_not_of('0');
    d = z == std::string::npos ? std::string() : d.substr(z);
    // With more than 12 digits the first two are taken as the country code, and zeros after them
    // are dropped. So 55011987654321 becomes 5511987654321 and prints as +55(11)98765-4321.
    if (d.size() > 12) {
        std::string resto = d.substr(2);
        size_t k = resto.find_first_not_of('0');
        d = d.substr(0, 2) + (k == std::string::npos ? std::string() : resto.substr(k));
    }
    if (d.empty()) return {};
    const char* mascara;
    switch (d.size()) {
    case 9: mascara = "*****-****"; break;
    // The leading zero was removed above, so 08001234567 arrives as 8001234567. This mask has
    // eleven places, and the fill below puts the zero back: 0800-123-4567.
    case 10: mascara = comecouZero && d.substr(1, 2) == "00" ? "****-***-****" : "(**)****-****"; break;
    case 11: mascara = "(**)*****-****"; break;
    case 12: mascara = "+**(**)****-****"; break;
    default: mascara = d.size() > 12 ? "+**(**)*****-****" : "****-****"; break;
    }
    std::string r = mascara;
    size_t pos = d.size();
    // Filling from the right keeps the last digits in place and pads a short number with zeros:
    // 1234 prints as 0000-1234.
    for (size_t i = r.size(); i-- > 0;)
        if (r[i] == '*') r[i] = pos > 0 ? d[--pos] : '0';
    return r;
}

// Compares plain ASCII ranges, so the result does not depend on the locale and the bytes of
// accented letters are dropped.
std::string alfanum(std::string_view s) {
    std::string r;
    for (char c : s)
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) r += c;
    return r;
}

// A CNPJ or CPF as printed: 14 characters (letters and digits) as a CNPJ,
// anything else as a CPF of its digits; empty stays empty.
std::string documento(std::string_view s) {
    std::string d = alfanum(s);
    if (d.empty()) return {};
    if (d.size() == 14)
        return d.substr(0, 2) + "." + d.substr(2, 3) + "." + d.substr(5, 3) + "/" + d.substr(8, 4) + "-" + d.substr(12);
    // Short numbers regain their leading zeros, so 1234567890 prints as 012.345.678-90; longer
    // ones keep their last 11 digits.
    std::string n = rtl::PadLeft(rtl::SomenteNumeros(d), 11, '0');
    if (n.size() > 11) n = n.substr(n.size() - 11);
    return n.substr(0, 3) + "." + n.substr(3, 3) + "." + n.substr(6, 3) + "-" + n.substr(9);
}

// Reads UTF-8 and gives capitals without accents, so São João becomes SAO JOAO. ASCII punctuation
// other than the hyphen, and the apostrophe when asked for, disappears without leaving a space.
std::string semAcentosMaiusculas(std::string_view texto, bool apostrofo) {
    std::string r;
    for (size_t i = 0; i < texto.size();) {
        unsigned char c = static_cast<unsigned char>(texto[i]);
        uint32_t cp = c;
        int n = 1;
        if (c >= 0xC0 && c < 0xE0 && i + 1 < texto.size()) cp = ((c & 0x1F) << 6) | (texto[i + 1] & 0x3F), n = 2;
        else if (c >= 0xE0 && c < 0xF0 && i + 2 < texto.size()) n = 3, cp = 0x100000;
        else if (c >= 0xF0) n = 4, cp = 0x100000;
        i += n;
        if (cp < 128) {
            char ch = static_cast<char>(cp);
            if (ch >= 'a' && ch <= 'z') r += static_cast<char>(ch - 32);
            else if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == ' ' || (apostrofo && ch == '\'') || ch == '-')
                r += ch;
            continue;
        }
        char s = ' ';
        if ((cp >= 0xC0 && cp <= 0xC5) || (cp >= 0xE0 && cp <= 0xE5)) s = 'A';
        else if (cp == 0xC7 || cp == 0xE7) s = 'C';
        else if ((cp >= 0xC8 && cp <= 0xCB) || (cp >= 0xE8 && cp <= 0xEB)) s = 'E';
        else if ((cp >= 0xCC && cp <= 0xCF) || (cp >= 0xEC && cp <= 0xEF)) s = 'I';
        else if (cp == 0xD1 || cp == 0xF1) s = 'N';
        else if ((cp >= 0xD2 && cp <= 0xD6) || (cp >= 0xF2 && cp <= 0xF6)) s = 'O';
        else if ((cp >= 0xD9 && cp <= 0xDC) || (cp >= 0xF9 && cp <= 0xFC)) s = 'U';
        else if (cp == 0xDD || cp == 0xFD || cp == 0xFF) s = 'Y';
        r += s;
    }
    return r;
}

std::vector<std::unique_ptr<TConjuntoImpressao>> CriarConjuntos(std::span<const TDefinicaoConjunto> Catalogo) {
    std::vector<std::unique_ptr<TConjuntoImpressao>> r;
    r.reserve(Catalogo.size());
    for (const TDefinicaoConjunto& d : Catalogo) {
        // Each set has its own allocation, so pointers to its cds stay valid when the vector grows
        // or is moved.
        auto c = std::make_unique<TConjuntoImpressao>();
        c->nome = d.nome;
        c->cds.Name = std::string("cds") + d.nome;
        definir(c->cds, d.campos);
        // A set without fields is left uncreated, since there are no columns to build it from.
        if (*d.campos) c->cds.CreateDataSet();
        r.push_back(std::move(c));
    }
    return r;
}

// Ignores case and returns the first match. An unknown name gives null, which linhas turns into an
// exception.
db::TClientDataSet* ConjuntoPorNome(const std::vector<std::unique_ptr<TConjuntoImpressao>>& Conjuntos,
                                    std::string_view Nome) {
    for (const auto& c : Conjuntos)
        if (rtl::SameText(c->nome, Nome)) return &c->cds;
    return nullptr;
}

void EntregarConjuntos(report::TReport& Relatorio, const std::vector<std::unique_ptr<TConjuntoImpressao>>& Conjuntos) {
    // Clearing first keeps sets from an earlier delivery out of the report. It receives pointers,
    // so Conjuntos must outlive their use.
    Relatorio.ClearDataSets();
    for (const auto& c : Conjuntos) Relatorio.SetDataSet(c->nome, &c->cds);
}

}  // namespace quarv::impressao
