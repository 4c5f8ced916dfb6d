/*
 * Loads the tax table from text into memory and answers look-ups by code, ex and table. Carregar
 * splits the lines into records, enters each key in a hash index and keeps a list per table in
 * code order. Procurar tries the index first and, for a partial search, does a binary search on
 * that list. Index and lists hold record numbers, so they are valid only together with the records
 * they were built from.
 */
#include "registers/TabelaIBPT.h"

#include <algorithm>
#include <charconv>

#include "platform/rtl/Encoding.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

constexpr size_t CamposLinha = 13;

// FNV-1a over the table, the code and the ex.
uint64_t Hash(std::string_view codigo, std::string_view ex, TIBPTaxTabela tabela) {
    // The table goes into the seed, so equal codes in two tables get different hashes.
    uint64_t h = 14695981039346656037ull ^ tabela;
    const auto mais = [&h](std::string_view s) {
        for (const char c : s) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
        // A closing byte after each part keeps the pairs "12" + "3" and "1" + "23" apart.
        h = (h ^ 0x1f) * 1099511628211ull;
    };
    mais(codigo);
    mais(ex);
    // Mixes high bits into the low ones, since the slot is taken from the low bits.
    return h ^ (h >> 29);
}

// Leading and trailing characters <= ' ' off, without a copy.
std::string_view Aparar(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// Splits one line at ";" honouring '"' quotes (a doubled quote is one). The
// fields are views on the line, or on `semAspas` for a field whose quotes
// were taken off (its buffer is reserved up front so the views stay valid).
void Campos(std::string_view linha, std::vector<std::string_view>& campos, std::string& semAspas) {
    // A line with n separators outside quotes gives n + 1 fields, so an empty line gives one empty
    // field. The views last until `linha` goes away or the next call reuses `semAspas`.
    campos.clear();
    if (linha.find('"') == std::string_view::npos) {
        size_t a = 0;
        for (size_t b; (b = linha.find(';', a)) != std::string_view::npos; a = b + 1)
            campos.push_back(linha.substr(a, b - a));
        campos.push_back(linha.substr(a));
        return;
    }
    semAspas.clear();
    // Taking quotes off never lengthens the text, so this capacity is enough and the buffer does
    // not move under the views.
    semAspas.reserve(linha.size());
    size_t inicioCampo = 0;
    bool aspas = false;
    for (size_t i = 0; i < linha.size(); ++i) {
        const char c = linha[i];
        if (aspas) {
            if (c != '"') {
                semAspas.push_back(c);
            } else if (i + 1 < linha.size() && linha[i + 1] == '"') {
                // Inside quotes, "a ""b""" becomes a "b", and the second quote of each pair is
                // skipped.
                semAspas.push_back('"');
                ++i;
            } else {
                aspas = false;
            }
        } else if (c == '"') {
            aspas = true;
        } else if (c == ';') {
            campos.emplace_back(semAspas.data() + inicioCampo, semAspas.size() - inicioCampo);
            // The next field starts where the buffer ends now; the separator itself is not stored.
            inicioCampo = semAspas.size();
        } else {
            semAspas.push_back(c);
        }
    }
    // The last field has no separator after it. The line "a;b";c ends with the fields a;b and c.
    campos.emplace_back(semAspas.data() + inicioCampo, semAspas.size() - inicioCampo);
}

// Reads a rate with a decimal comma whatever the locale: "13,45" gives 13.45. Empty text, text of
// 32 characters or more, and text that is no number give 0.
double Taxa(std::string_view s) {
    s = Aparar(s);
    char buf[32];
    if (s.empty() || s.size() >= sizeof buf) return 0;
    std::copy(s.begin(), s.end(), buf);
    std::replace(buf, buf + s.size(), ',', '.');
    double v = 0;
    const auto r = std::from_chars(buf, buf + s.size(), v);
    return r.ec == std::errc() ? v : 0;
}

// Zero stands for an absent or unreadable date, and Carregar tests for it.
rtl::TDateTime Data(std::string_view s) {
    rtl::TDateTime d = 0;
    // not typed: the table's file, in its publisher's layout
    return rtl::TryStrToDate(std::string(Aparar(s)), d) ? d : 0;
}

}  // namespace

void TTabelaIBPT::Limpar() {
    registros_.clear();
    indice_.clear();
    for (auto& o : ordem_) o.clear();
    VigenciaInicio = VigenciaFim = 0;
    ChaveArquivo.clear();
    VersaoArquivo.clear();
    Fonte.clear();
}

// The previous table is dropped first, so a failed load leaves the object empty and not with the
// old content.
void TTabelaIBPT::Carregar(std::string_view texto) {
    Limpar();
    std::string convertido;
    if (!rtl::IsValidUtf8(texto)) {
        convertido = rtl::ToUtf8(texto, rtl::TEncoding::Windows1252);
        // From here the text is a view on `convertido`, which has to live until the end of the
        // loop. The records copy their strings and do not depend on it.
        texto = convertido;
    }
    std::vector<std::string_view> c;
    c.reserve(CamposLinha + 1);
    std::string semAspas;
    // One more than the line breaks is an upper limit for the records, header and skipped lines
    // included.
    const size_t linhas = static_cast<size_t>(std::count(texto.begin(), texto.end(), '\n')) + 1;
    registros_.reserve(linhas);
    size_t tamanho = 16;
    while (tamanho < 2 * linhas) tamanho *= 2;
    // For 100 lines the size goes from 16 up to 256, the first power of two not below 200. At most
    // half the slots fill up, so a probe is sure to meet an empty one.
    indice_.assign(tamanho, 0);
    bool cabecalho = true;
    size_t inicio = 0;
    while (inicio < texto.size()) {
        size_t fim = texto.find('\n', inicio);
        if (fim == std::string_view::npos) fim = texto.size();
        std::string_view linha = texto.substr(inicio, fim - inicio);
        inicio = fim + 1;
        if (!linha.empty() && linha.back() == '\r') linha.remove_suffix(1);
        if (cabecalho) {
            cabecalho = false;
            continue;
        }
        Campos(linha, c, semAspas);
        if (c.size() != CamposLinha) continue;
        const std::string_view tipo = Aparar(c[2]);
        if (tipo.empty()) continue;
        TIBPTaxRegistro& r = registros_.emplace_back();
        r.NCM = Aparar(c[0]);
        r.Excecao = Aparar(c[1]);
        // A type other than "1" or "2" counts as NCM.
        r.Tabela = tipo == "1" ? tabNBS : tipo == "2" ? tabServicos : tabNCM;
        r.Descricao = c[3];
        r.FederalNacional = Taxa(c[4]);
        r.FederalImportado = Taxa(c[5]);
        r.Estadual = Taxa(c[6]);
        r.Municipal = Taxa(c[7]);
        // Counts accepted records, so skipped lines ahead of the first good one do not matter.
        if (registros_.size() == 1) {
            VigenciaInicio = Data(c[8]);
            VigenciaFim = Data(c[9]);
            ChaveArquivo = Aparar(c[10]);
            VersaoArquivo = Aparar(c[11]);
            Fonte = Aparar(c[12]);
        }
        // The first line of a code and ex is the one looked up.
        uint64_t hash = 0;
        const size_t i = posicao(r.NCM, r.Excecao, r.Tabela, hash);
        // A repeated key finds its slot taken and leaves it alone; the later record still stays in
        // the list. The size is already the record number + 1, which keeps 0 free to mean an empty
        // slot.
        if (indice_[i] == 0) indice_[i] = (hash << 32) | registros_.size();
    }
    if (registros_.empty()) throw EIBPTax("Arquivo IBPTax sem registros");
    if (VigenciaInicio == 0 || VigenciaFim == 0) {
        // Records were read by now, so they are removed before the error is raised.
        Limpar();
        throw EIBPTax("Arquivo IBPTax sem vigência válida");
    }
    // Numbers are added in file order, and the stable sort below keeps that order among equal
    // codes.
    for (size_t i = 0; i < registros_.size(); ++i) ordem_[registros_[i].Tabela].push_back(i);
    // Published tables come in code order: sorted only when they are not.
    const auto porCodigo = [&](size_t a, size_t b) { return registros_[a].NCM < registros_[b].NCM; };
    for (auto& o : ordem_)
        if (!std::is_sorted(o.begin(), o.end(), porCodigo)) std::stable_sort(o.begin(), o.end(), porCodigo);
}

// The slot of the key: the one holding it, or the empty one where it goes.
size_t TTabelaIBPT::posicao(std::string_view codigo, std::string_view ex, TIBPTaxTabela tabela,
                            uint64_t& hash) const {
    // Linear probing that wraps round at the end. The index must not be empty, which Carregar and
    // the first test in Procurar ensure.
    const uint64_t h = Hash(codigo, ex, tabela);
    hash = h >> 32;
    const size_t mascara = indice_.size() - 1;
    for (size_t i = static_cast<size_t>(h) & mascara;; i = (i + 1) & mascara) {
        const uint64_t s = indice_[i];
        if (s == 0) return i;
        // A different upper half rules the record out without comparing strings.
        if ((s >> 32) != hash) continue;
        const TIBPTaxRegistro& r = registros_[(s & 0xffffffffu) - 1];
        if (r.Tabela == tabela && r.NCM == codigo && r.Excecao == ex) return i;
    }
}

const TIBPTaxRegistro* TTabelaIBPT::Procurar(std::string_view codigo, std::string_view ex, TIBPTaxTabela tabela,
                                             bool parcial) const {
    // After Limpar the index has no slots, so it must not be probed. A pointer returned from here
    // is valid until the next Carregar or Limpar.
    if (registros_.empty()) return nullptr;
    uint64_t hash = 0;
    if (const uint64_t s = indice_[posicao(codigo, ex, tabela, hash)]; s != 0)
        return &registros_[(s & 0xffffffffu) - 1];
    // An empty code would be a prefix of every record.
    if (!parcial || codigo.empty()) return nullptr;
    const auto& o = ordem_[tabela];
    const auto p = std::lower_bound(o.begin(), o.end(), codigo,
                                    [&](size_t a, std::string_view c) { return registros_[a].NCM < c; });
    // The first code not below "0101" is, say, "01012100", which begins with it; were it
    // "01022100", nothing would match. The ex plays no part in a partial search.
    if (p == o.end() || registros_[*p].NCM.compare(0, codigo.size(), codigo) != 0) return nullptr;
    return &registros_[*p];
}

}  // namespace quarv
