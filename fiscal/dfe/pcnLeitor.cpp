/*
 * Indexes an XML text once into a flat array of elements in document order, then answers group,
 * field and attribute queries by searching index ranges of that array. A text has to be loaded
 * first; extracting a group makes its range current, and the field reads search that range, so
 * their result depends on the last group chosen. The conversions keep no state: they turn trimmed
 * text into integers, decimals, dates or decoded strings, and raise EREZoException for forms they
 * refuse. Views of field content point into the stored text, so they last only until another text
 * is loaded.
 */
#include "fiscal/dfe/pcnLeitor.h"

#include "fiscal/dfe/pcnSignature.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <limits>
#include <optional>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnConversao.h"
#include "fiscal/dfe/pcnGerador.h"
#include "platform/rtl/Utf8.h"

namespace quarv {

namespace {

// Folds ASCII letters alone, without the locale, so the bytes of an accented UTF-8 letter pass
// unchanged and the length of a name stays the same.
inline char Minuscula(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool IgualSemCaixa(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Minuscula(a[i]) != Minuscula(b[i])) return false;
    return true;
}

// A cheap mark of a name told apart before its letters are compared: its
// length and its first and last letters, case folded, so that one mark serves
// both the exact and the case-blind search.
inline uint32_t MarcaNome(std::string_view n) {
    if (n.empty()) return 0;
    // For "vProd" the length 5, 'v' (0x76) and 'd' (0x64) give 0x00057664. Names with equal marks
    // may still differ in the middle, so a match on the mark has to be followed by a full
    // comparison.
    return (static_cast<uint32_t>(n.size()) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(Minuscula(n.front()))) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(Minuscula(n.back())));
}

std::string_view LocalDe(std::string_view tag) {
    const size_t c = tag.find(':');
    return c == std::string_view::npos ? tag : tag.substr(c + 1);
}

inline bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Moves the ends of the view and copies nothing, so the result lives as long as the text it was
// given.
std::string_view ApararEspacos(std::string_view s) {
    while (!s.empty() && Branco(s.front())) s.remove_prefix(1);
    while (!s.empty() && Branco(s.back())) s.remove_suffix(1);
    return s;
}

// Reads exactly n digits at a fixed position. The flag is cleared on failure and never set, so one
// flag started as true can cover several calls in a row and be tested once at the end.
int Numero(std::string_view s, size_t pos, size_t n, bool& ok) {
    if (pos + n > s.size()) {
        ok = false;
        return 0;
    }
    int v = 0;
    for (size_t i = pos; i < pos + n; ++i) {
        if (s[i] < '0' || s[i] > '9') {
            ok = false;
            return 0;
        }
        v = v * 10 + (s[i] - '0');
    }
    return v;
}

// Being noreturn, it lets ParaData go on after the check with values that are known to be decoded.
[[noreturn]] void DataInvalida(std::string_view tag, std::string_view texto) {
    throw EREZoException("Tag <" + std::string(tag) + "> com conteúdo inválido. " + std::string(texto));
}

}  // namespace

// ---------------------------------------------------------------------------
// Index

void TLeitor::SetArquivo(std::string texto) {
    FArquivo = std::move(texto);
    // The remembered searches hold element indices of the previous text, so they have to go before
    // a lookup runs on the new one. The levels are reset below for the same reason.
    FUltimas.clear();
    Indexar();
    FBase = TFaixa{};
    FNiveis.assign(1, FBase);
    FAtual = FBase;
}

// Keeps a stack of the indices of the elements still open. An element enters FElementos when its
// start tag is read, so parents come before their children and a whole subtree is the contiguous
// range from the element to its Ultimo; the searches rely on that.
void TLeitor::Indexar() {
    FElementos.clear();
    const std::string_view s = FArquivo;
    std::vector<int> abertos;
    // Takes where the content ends and where the element ends. At closing time the last element
    // pushed is by construction the last descendant, or the element itself when nothing was pushed
    // since.
    auto fechar = [&](size_t ateAqui, size_t fim) {
        const int i = abertos.back();
        abertos.pop_back();
        FElementos[i].ConteudoFim = static_cast<uint32_t>(ateAqui);
        FElementos[i].Fim = static_cast<uint32_t>(fim);
        FElementos[i].Ultimo = static_cast<int32_t>(FElementos.size()) - 1;
    };
    size_t p = 0;
    while ((p = s.find('<', p)) != std::string_view::npos) {
        // Comments and CDATA sections have to be tested before the general "<!" case below: that
        // one stops at the first '>', and markup written inside them would then be indexed as
        // elements. An unterminated one takes the rest of the text.
        if (s.compare(p, 4, "<!--") == 0) {
            const size_t f = s.find("-->", p + 4);
            p = f == std::string_view::npos ? s.size() : f + 3;
            continue;
        }
        if (s.compare(p, 9, "<![CDATA[") == 0) {
            const size_t f = s.find("]]>", p + 9);
            p = f == std::string_view::npos ? s.size() : f + 3;
            continue;
        }
        if (p + 1 < s.size() && (s[p + 1] == '?' || s[p + 1] == '!')) {
            const size_t f = s.find('>', p);
            p = f == std::string_view::npos ? s.size() : f + 1;
            continue;
        }
        if (p + 1 < s.size() && s[p + 1] == '/') {
            size_t f = s.find('>', p);
            if (f == std::string_view::npos) f = s.size() - 1;
            // The full name, prefix included, is compared here, unlike in the searches. Elements
            // left open inside the one being closed end where this end tag begins: for a, b, then
            // the end of a, b gets the '<' of that end tag as its end.
            const std::string_view nome = ApararEspacos(s.substr(p + 2, f - p - 2));
            // Close up to the matching element (a stray end tag is ignored).
            for (size_t k = abertos.size(); k-- > 0;) {
                if (Nome(FElementos[abertos[k]]) == nome) {
                    while (abertos.size() > k + 1) fechar(p, p);
                    fechar(p, f + 1);
                    break;
                }
            }
            p = f + 1;
            continue;
        }
        // A start tag: its name, then its end (quotes respected).
        size_t q = p + 1;
        while (q < s.size() && !Branco(s[q]) && s[q] != '>' && s[q] != '/') ++q;
        // A '<' with no name after it is taken as plain text, and the scan resumes at the next
        // character.
        if (q == p + 1) {
            ++p;
            continue;
        }
        const std::string_view qualificado = s.substr(p + 1, q - p - 1);
        const size_t doisPontos = qualificado.find(':');
        // For "ns2:cStat" with '<' at offset 10, the colon is at 3 within the name, so the local
        // name starts at 10 + 1 + 4 = 15 and q is 20, leaving the five letters of "cStat".
        const uint32_t local = static_cast<uint32_t>(p + 1 + (doisPontos == std::string_view::npos ? 0 : doisPontos + 1));
        TElemento e{static_cast<uint32_t>(p), static_cast<uint32_t>(q), 0, 0, 0, 0,
                    MarcaNome(s.substr(local, q - local)), local};
        // Holds the quote currently open, so that a '>' or the other kind of quote inside an
        // attribute value does not end the tag.
        char aspa = 0;
        size_t f = q;
        for (; f < s.size(); ++f) {
            const char c = s[f];
            if (aspa) {
                if (c == aspa) aspa = 0;
            } else if (c == '"' || c == '\'') {
                aspa = c;
            } else if (c == '>') {
                break;
            }
        }
        // A start tag without its '>' ends the scan and is not indexed; the elements already open
        // are closed at the end of the text.
        if (f >= s.size()) break;
        const bool vazio = s[f - 1] == '/';
        // The three ends start out as those of an empty element. They stay so for a self-closing
        // tag, which is not put on the stack; for others fechar overwrites the last two.
        e.ConteudoIni = static_cast<uint32_t>(f + 1);
        e.ConteudoFim = e.ConteudoIni;
        e.Fim = e.ConteudoIni;
        FElementos.push_back(e);
        FElementos.back().Ultimo = static_cast<int32_t>(FElementos.size()) - 1;
        if (!vazio) abertos.push_back(static_cast<int>(FElementos.size()) - 1);
        p = f + 1;
    }
    while (!abertos.empty()) fechar(s.size(), s.size());
}

std::string_view TLeitor::Nome(const TElemento& e) const {
    return std::string_view(FArquivo).substr(e.Inicio + 1, e.NomeFim - e.Inicio - 1);
}

std::string_view TLeitor::NomeLocal(const TElemento& e) const {
    return std::string_view(FArquivo).substr(e.LocalIni, e.NomeFim - e.LocalIni);
}

std::string_view TLeitor::Conteudo(const TElemento& e) const {
    return std::string_view(FArquivo).substr(e.ConteudoIni, e.ConteudoFim - e.ConteudoIni);
}

// A level outside those extracted so far falls back to level 0.
TLeitor::TFaixa TLeitor::Faixa(int nivel) const {
    if (nivel <= 0 || nivel >= static_cast<int>(FNiveis.size())) return FBase;
    return FNiveis[static_cast<size_t>(nivel)];
}

// Returns an index into FElementos, or -1. Occurrences count from 1 in document order at any
// depth, and a number below 1 acts as 1.
int TLeitor::Procurar(const TFaixa& f, std::string_view tag, bool comCaixa, int ocorrencia) const {
    if (f.Primeiro == -2) return -1;
    // The range starts at the group's own element, so asking a group for its own name finds the
    // group itself. That is also how the content of a group without children can be read as a
    // field.
    const int ini = f.Primeiro < 0 ? 0 : f.Primeiro;
    const int fim = f.Primeiro < 0 ? static_cast<int>(FElementos.size()) - 1 : f.Ultimo;
    // A prefix is the party's choice: the element is its local name.
    if (const size_t c = tag.find(':'); c != std::string_view::npos) tag = tag.substr(c + 1);
    const uint32_t marca = MarcaNome(tag);
    for (int i = ini; i <= fim; ++i) {
        const TElemento& e = FElementos[static_cast<size_t>(i)];
        if (e.Marca != marca) continue;
        const std::string_view n = NomeLocal(e);
        if (comCaixa ? n == tag : IgualSemCaixa(n, tag))
            if (--ocorrencia <= 0) return i;
    }
    return -1;
}

// Searches the range of the level above and stores the result as both this level's group and the
// current one. Deeper levels keep their old ranges, so after moving to the next item of a list its
// inner groups have to be extracted again.
bool TLeitor::rExtrai(int nivel, std::string_view tag, int ocorrencia) {
    if (nivel < 1) nivel = 1;
    if (FNiveis.size() <= static_cast<size_t>(nivel)) FNiveis.resize(static_cast<size_t>(nivel) + 1);
    if (FUltimas.size() <= static_cast<size_t>(nivel)) FUltimas.resize(static_cast<size_t>(nivel) + 1);
    const TFaixa pai = nivel == 1 ? FBase : FNiveis[static_cast<size_t>(nivel) - 1];
    // This reference stays valid because FUltimas was already resized above and does not change
    // again in this method.
    TUltimaBusca& ultima = FUltimas[static_cast<size_t>(nivel)];
    int i;
    // A search goes on from the previous hit only for the same parent element, the same tag and
    // the next number. After a miss Indice is -1, so the next request scans the parent from its
    // start.
    if (ultima.Pai == pai.Primeiro && ultima.Indice >= 0 && ocorrencia == ultima.Ocorrencia + 1 && ultima.Tag == tag) {
        // The next one of a list: from the previous one on.
        TFaixa resto = pai;
        // Starts just after the previous hit's start tag, not after its subtree, so nested
        // elements of the same name are counted as a full scan counts them. With a hit at index 5,
        // occurrence 2 is searched from 6.
        resto.Primeiro = ultima.Indice + 1;
        // The whole-text range carries no usable end. Once Primeiro is a real index, Procurar
        // takes Ultimo literally, so the last element has to be filled in.
        if (pai.Primeiro < 0) resto.Ultimo = static_cast<int>(FElementos.size()) - 1;
        i = resto.Primeiro > resto.Ultimo ? -1 : Procurar(resto, tag, true, 1);
    } else {
        i = Procurar(pai, tag, true, ocorrencia);
    }
    ultima.Pai = pai.Primeiro;
    ultima.Tag.assign(tag);
    ultima.Ocorrencia = ocorrencia;
    ultima.Indice = i;
    TFaixa g;
    if (i < 0) {
        // A miss is marked -2 and not -1, because -1 means the whole text and the field reads that
        // follow would pick up values from elsewhere in the document.
        g.Primeiro = -2;
    } else {
        g.Primeiro = i;
        g.Ultimo = FElementos[static_cast<size_t>(i)].Ultimo;
    }
    FNiveis[static_cast<size_t>(nivel)] = g;
    FAtual = g;
    return i >= 0;
}

void TLeitor::UsarNivel(int nivel) { FAtual = Faixa(nivel); }

bool TLeitor::Restringir(std::string_view tag) {
    // The base is reset before the search, so a second call looks through the whole text again and
    // not inside the element chosen by the first. Levels extracted earlier are dropped.
    FBase = TFaixa{};
    const int i = tag.empty() ? -1 : Procurar(FBase, tag, true);
    if (i >= 0) FBase = TFaixa{i, FElementos[static_cast<size_t>(i)].Ultimo};
    FUltimas.clear();
    FNiveis.assign(1, FBase);
    FAtual = FBase;
    return tag.empty() || i >= 0;
}

std::string TLeitor::NomeRaiz() const {
    // Takes the first element of the whole index, whatever Restringir chose.
    return FElementos.empty() ? std::string() : std::string(NomeLocal(FElementos.front()));
}

std::string_view TLeitor::Grupo() const {
    if (FAtual.Primeiro == -2) return {};
    if (FAtual.Primeiro < 0) return FArquivo;
    const TElemento& e = FElementos[static_cast<size_t>(FAtual.Primeiro)];
    return std::string_view(FArquivo).substr(e.Inicio, e.Fim - e.Inicio);
}

// The first match at any depth wins, so a field of a nested group may answer for one of the same
// name further on; rCampoFilhoTexto keeps to direct children.
std::string_view TLeitor::rCampoTexto(std::string_view tag) const {
    const int i = Procurar(FAtual, tag, false);
    return i < 0 ? std::string_view{} : ApararEspacos(Conteudo(FElementos[static_cast<size_t>(i)]));
}

bool TLeitor::Existe(std::string_view tag) const { return Procurar(FAtual, tag, true) >= 0; }

std::string TLeitor::rCampo(TpcnTipoCampo tipo, std::string_view tag) const {
    const std::string_view t = rCampoTexto(tag);
    if (tipo == tcEsp) return std::string(t);
    // A CDATA section is text as written, markers left out; the text around
    // it has its entities.
    if (t.find("<![CDATA[") == std::string_view::npos) return DecodificarEntidades(t);
    // Text around the sections is decoded and text inside them copied, piece by piece: A&amp;
    // followed by a section holding B&amp; gives A&B&amp;. The result is trimmed again, since
    // blanks inside a section were not at the edge the first time.
    std::string r;
    for (size_t p = 0; p < t.size();) {
        const size_t a = t.find("<![CDATA[", p);
        r += DecodificarEntidades(t.substr(p, a == std::string_view::npos ? std::string_view::npos : a - p));
        if (a == std::string_view::npos) break;
        const size_t b = t.find("]]>", a + 9);
        r.append(t.substr(a + 9, b == std::string_view::npos ? std::string_view::npos : b - a - 9));
        p = b == std::string_view::npos ? t.size() : b + 3;
    }
    return std::string(ApararEspacos(r));
}

int64_t TLeitor::rCampoInt(std::string_view tag) const { return ParaInteiro(rCampoTexto(tag)); }

double TLeitor::rCampoDec(std::string_view tag) const {
    // Absent, the field is 0; present, it has the layout's form, if empty too.
    const int i = Procurar(FAtual, tag, false);
    if (i < 0) return 0;
    return ParaDecimalDoLeiaute(ApararEspacos(Conteudo(FElementos[static_cast<size_t>(i)])), tag, !SemSinal,
                                CasasDoCampo ? CasasDoCampo(tag) : TCasas{});
}

double TCamposLeitor::dObrig(std::string_view tag, std::string_view grupo) const {
    // Existe compares the name with its case while rCampoDec does not, so a field written in
    // another case counts as absent here.
    if (!l.Existe(tag))
        throw EREZoException("Campo obrigatório ausente: " + std::string(tag) + " (em " + std::string(grupo) + ")");
    const double v = l.rCampoDec(tag);
    // With SemSinal set, rCampoDec has already refused a negative value; this test covers readers
    // that leave signs allowed.
    if (v < 0)
        throw EREZoException("Valor inválido em " + std::string(tag) + ": '" + std::string(l.rCampoTexto(tag)) +
                             "' (em " + std::string(grupo) + ": o leiaute não admite valor negativo)");
    return v;
}

void TCamposLeitor::grupoObrig(int nivel, std::string_view tag, std::string_view pai) const {
    if (!l.rExtrai(nivel, tag))
        throw EREZoException("Grupo obrigatório ausente: " + std::string(tag) + " (em " + std::string(pai) + ")");
}

rtl::TDateTime TLeitor::rCampoData(TpcnTipoCampo tipo, std::string_view tag) const {
    return ParaData(tipo, rCampoTexto(tag), tag);
}

rtl::TDateTime TLeitor::rCampoInstante(std::string_view tag, int cUF) const {
    return ParaInstanteNoEstado(rCampoTexto(tag), cUF, tag);
}

rtl::TDateTime TLeitor::ParaInstanteNoEstado(std::string_view texto, int cUF, std::string_view tag) {
    const std::string_view t = ApararEspacos(texto);
    const rtl::TDateTime relogio = ParaData(tcDatHor, t, tag);
    // ParaData gives 0 for an empty text, which is passed on before an offset could move it away
    // from 0.
    if (relogio == 0) return 0;
    int minutos = 0;
    // The date and time take 19 characters, so a zone mark needs a longer text and a "-03:00" form
    // at least 25. With neither, the clock time is returned without conversion.
    if (t.size() > 19 && (t.back() == 'Z' || t.back() == 'z')) minutos = 0;
    else if (t.size() < 25 || !MinutosDoOffset(t.substr(t.size() - 6), minutos)) return relogio;
    const std::string uf = cUF > 0 ? CodigoUFParaUF(cUF) : std::string();
    // Subtracting the offset gives UTC: -180 minutes is -0.125 of a day, so 01:50 becomes 04:50. A
    // state code that is not positive, or that yields no abbreviation, uses the zone of DF.
    return DataHoraUTCNoFuso(relogio - double(minutos) / (24.0 * 60.0), uf.empty() ? "DF" : uf, TTimeZoneConf());
}

// Reads the two leading digits alone, so a key starting with "35" gives 35; neither the rest of
// the key nor the existence of such a state is checked.
int TLeitor::UFDaChave(std::string_view chave) {
    const std::string_view c = ApararEspacos(chave);
    if (c.size() < 2 || c[0] < '0' || c[0] > '9' || c[1] < '0' || c[1] > '9') return 0;
    return (c[0] - '0') * 10 + (c[1] - '0');
}

std::string TLeitor::rCampoCNPJCPF() const {
    std::string r = rCampo(tcStr, "CNPJ");
    if (r.empty()) r = rCampo(tcStr, "CPF");
    return r;
}

void TLeitor::ParaCadaAtributo(const TElemento& e,
                               const std::function<bool(std::string_view, std::string_view, char)>& f) const {
    // The slice runs from the end of the name to just after the '>', so the loop below also skips
    // '/' and '>'. Values are passed undecoded with their quote, which lets DocumentoDe write them
    // back exactly.
    std::string_view s = std::string_view(FArquivo).substr(e.NomeFim, e.ConteudoIni - e.NomeFim);
    size_t p = 0;
    while (p < s.size()) {
        while (p < s.size() && (Branco(s[p]) || s[p] == '/' || s[p] == '>')) ++p;
        const size_t n0 = p;
        while (p < s.size() && s[p] != '=' && !Branco(s[p]) && s[p] != '>') ++p;
        const std::string_view n = s.substr(n0, p - n0);
        while (p < s.size() && Branco(s[p])) ++p;
        if (p >= s.size() || s[p] != '=') {
            if (n.empty()) break;
            continue;
        }
        ++p;
        while (p < s.size() && Branco(s[p])) ++p;
        if (p >= s.size()) break;
        const char aspa = s[p];
        // An unquoted or unterminated value ends the walk, and attributes after it are not
        // reported.
        if (aspa != '"' && aspa != '\'') break;
        const size_t v0 = ++p;
        const size_t v1 = s.find(aspa, v0);
        if (v1 == std::string_view::npos) break;
        if (!f(n, s.substr(v0, v1 - v0), aspa)) return;
        p = v1 + 1;
    }
}

// An attribute that is absent and one with an empty value both give an empty string.
std::string TLeitor::AtributoDe(const TElemento& e, std::string_view nome) const {
    std::string r;
    ParaCadaAtributo(e, [&](std::string_view n, std::string_view valor, char) {
        // A prefixed name matches by its local part.
        if (n == nome || LocalDe(n) == nome) {
            r = DecodificarEntidades(valor);
            return false;
        }
        return true;
    });
    return r;
}

std::string TLeitor::GrupoXml() const {
    if (FAtual.Primeiro == -2) return {};
    if (FAtual.Primeiro < 0) return FArquivo;
    return DocumentoDe(FAtual.Primeiro);
}

std::string TLeitor::rConteudoXml(std::string_view tag) const {
    const int i = Procurar(FAtual, tag, false);
    if (i < 0) return {};
    const TElemento& e = FElementos[static_cast<size_t>(i)];
    // Elements are in document order, so a last descendant beyond i means that i + 1 is the first
    // child, and that child alone is returned. Otherwise the text comes back with its entities and
    // CDATA markers as written.
    if (e.Ultimo > i) return DocumentoDe(i + 1);
    return std::string(ApararEspacos(Conteudo(e)));
}

// Collects the prefixes used in the subtree, then walks the ancestors for declarations of those
// the group's start tag lacks, and adds them right after the element name.
std::string TLeitor::DocumentoDe(int g) const {
    const TElemento& eg = FElementos[static_cast<size_t>(g)];
    // The prefixes the group's names use ("" for an element without one).
    std::vector<std::string> usados;
    const auto usar = [&](std::string_view nome, bool elemento) {
        const size_t c = nome.find(':');
        if (c == std::string_view::npos && !elemento) return;   // an attribute without prefix has no namespace
        const std::string prefixo(c == std::string_view::npos ? std::string_view{} : nome.substr(0, c));
        if (prefixo == "xmlns" || prefixo == "xml") return;
        if (std::find(usados.begin(), usados.end(), prefixo) == usados.end()) usados.push_back(prefixo);
    };
    for (int k = g; k <= eg.Ultimo; ++k) {
        const TElemento& e = FElementos[static_cast<size_t>(k)];
        usar(Nome(e), true);
        ParaCadaAtributo(e, [&](std::string_view n, std::string_view, char) {
            if (n != "xmlns") usar(n, false);
            return true;
        });
    }
    // Declared by the group itself: nothing to bring.
    const auto declarado = [](std::string_view atributo) -> std::optional<std::string> {
        if (atributo == "xmlns") return std::string();
        if (atributo.starts_with("xmlns:")) return std::string(atributo.substr(6));
        return std::nullopt;
    };
    // Prefixes already settled, by the group itself or by a nearer ancestor; the default namespace
    // is the empty prefix.
    std::vector<std::string> feitos;
    ParaCadaAtributo(eg, [&](std::string_view n, std::string_view, char) {
        if (auto p = declarado(n)) feitos.push_back(*p);
        return true;
    });
    // The nearest ancestor's declaration of each prefix used and not declared.
    std::string declaracoes;
    // Going backwards in document order meets the ancestors from the nearest outwards. An earlier
    // element is an ancestor only if its range reaches g; the others are siblings, or lie inside
    // closed branches.
    for (int j = g - 1; j >= 0; --j) {
        const TElemento& a = FElementos[static_cast<size_t>(j)];
        if (a.Ultimo < g) continue;
        ParaCadaAtributo(a, [&](std::string_view n, std::string_view valor, char aspa) {
            const auto p = declarado(n);
            if (!p || std::find(feitos.begin(), feitos.end(), *p) != feitos.end()) return true;
            // Settled even when the prefix is not used, and before the test for use, so the
            // nearest declaration is the one that counts.
            feitos.push_back(*p);
            if (std::find(usados.begin(), usados.end(), *p) == usados.end()) return true;
            declaracoes += ' ';
            declaracoes.append(n);
            declaracoes += '=';
            declaracoes += aspa;
            declaracoes.append(valor);
            declaracoes += aspa;
            return true;
        });
    }
    std::string r(std::string_view(FArquivo).substr(eg.Inicio, eg.Fim - eg.Inicio));
    r.insert(eg.NomeFim - eg.Inicio, declaracoes);
    return r;
}

std::string TLeitor::rAtributo(std::string_view atributo, std::string_view grupo) const {
    // "Reference URI=" loses its '=' and splits at the blank into the element Reference and the
    // attribute URI, which replaces the grupo argument.
    std::string_view a = ApararEspacos(atributo);
    if (!a.empty() && a.back() == '=') a.remove_suffix(1);
    // "Reference URI": an element and its attribute.
    if (const size_t b = a.find(' '); b != std::string_view::npos) {
        grupo = a.substr(0, b);
        a = ApararEspacos(a.substr(b + 1));
    }
    int ini;
    if (!grupo.empty()) {
        ini = Procurar(FAtual, grupo, true);
        // When the named element is missing, the search covers the whole current group. When it is
        // found, the scan still runs on to the group's end, so a later element can supply an
        // attribute that the named one lacks.
        if (ini < 0) ini = FAtual.Primeiro < 0 ? 0 : FAtual.Primeiro;
    } else {
        ini = FAtual.Primeiro < 0 ? 0 : FAtual.Primeiro;
    }
    // Needed before the range is used: -2 is also below 0 and would otherwise be taken as the
    // whole text.
    if (FAtual.Primeiro == -2) return {};
    const int fim = FAtual.Primeiro < 0 ? static_cast<int>(FElementos.size()) - 1 : FAtual.Ultimo;
    for (int i = ini; i <= fim; ++i) {
        std::string v = AtributoDe(FElementos[static_cast<size_t>(i)], a);
        if (!v.empty()) return v;
    }
    return {};
}

int TLeitor::ContarElementos(std::string_view tag) const {
    // Asks for occurrence 1, 2 and so on until one is missing, so with two elements the third
    // request ends the count. Nested ones count too.
    int n = 0;
    while (Procurar(FAtual, tag, true, n + 1) >= 0) ++n;
    return n;
}

std::string_view TLeitor::ConteudoOcorrencia(std::string_view tag, int k) const {
    const int i = Procurar(FAtual, tag, false, k);
    return i < 0 ? std::string_view{} : ApararEspacos(Conteudo(FElementos[static_cast<size_t>(i)]));
}

std::string_view TLeitor::rCampoFilhoTexto(std::string_view tag) const {
    if (FAtual.Primeiro < 0) return {};
    // Jumping past Ultimo skips a child's whole subtree: in a group at 4 whose first child 5 ends
    // at 8, the next child examined is 9. Level 0 without Restringir has no element of its own and
    // so gives no children.
    for (int i = FAtual.Primeiro + 1; i <= FAtual.Ultimo; i = FElementos[static_cast<size_t>(i)].Ultimo + 1)
        if (IgualSemCaixa(NomeLocal(FElementos[static_cast<size_t>(i)]), LocalDe(tag)))
            return ApararEspacos(Conteudo(FElementos[static_cast<size_t>(i)]));
    return {};
}

double TLeitor::rCampoFilhoDec(std::string_view tag) const {
    if (FAtual.Primeiro < 0) return 0;
    for (int i = FAtual.Primeiro + 1; i <= FAtual.Ultimo; i = FElementos[static_cast<size_t>(i)].Ultimo + 1)
        if (IgualSemCaixa(NomeLocal(FElementos[static_cast<size_t>(i)]), LocalDe(tag)))
            return ParaDecimalDoLeiaute(ApararEspacos(Conteudo(FElementos[static_cast<size_t>(i)])), tag, !SemSinal,
                                        CasasDoCampo ? CasasDoCampo(tag) : TCasas{});
    return 0;
}

// ---------------------------------------------------------------------------
// Conversions

int TLeitor::ParaInteiroEstrito(std::string_view texto) {
    int v = 0;
    const auto r = std::from_chars(texto.data(), texto.data() + texto.size(), v);
    // The whole text has to be consumed: "-7" is accepted, while " 7", "+7", "7a" and a value too
    // large for int are refused.
    if (texto.empty() || r.ec != std::errc() || r.ptr != texto.data() + texto.size())
        throw EREZoException("'" + std::string(texto) + "' não é um valor inteiro válido");
    return v;
}

std::string TLeitor::DecodificarEntidades(std::string_view t) {
    if (t.find('&') == std::string_view::npos) return std::string(t);
    std::string r;
    r.reserve(t.size());
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] != '&') {
            r += t[i];
            continue;
        }
        // A ';' more than 12 characters away is not taken as the end of this entity, and the '&'
        // stays as plain text.
        const size_t f = t.find(';', i);
        if (f == std::string_view::npos || f - i > 12) {
            r += t[i];
            continue;
        }
        const std::string_view ent = t.substr(i + 1, f - i - 1);
        bool ok = true;
        if (ent == "amp") r += '&';
        else if (ent == "lt") r += '<';
        else if (ent == "gt") r += '>';
        else if (ent == "quot") r += '"';
        else if (ent == "apos") r += '\'';
        else if (ent.size() > 1 && ent[0] == '#') {
            uint32_t cp = 0;
            const bool hex = ent[1] == 'x' || ent[1] == 'X';
            const std::string_view dig = ent.substr(hex ? 2 : 1);
            const auto res = std::from_chars(dig.data(), dig.data() + dig.size(), cp, hex ? 16 : 10);
            // The digits have to be consumed entirely and name a code from 1 to 0x10FFFF; &#233;
            // and &#xE9; both give 0xE9.
            ok = !dig.empty() && res.ec == std::errc() && res.ptr == dig.data() + dig.size() && cp > 0 &&
                 cp <= 0x10FFFF;
            if (ok) rtl::utf8::Append(r, static_cast<char32_t>(cp));
        } else {
            ok = false;
        }
        if (!ok) {
            r += t[i];   // left as written
            continue;
        }
        // Continues after the ';', so decoded output is not decoded again: &amp;lt; becomes &lt;
        // and not '<'.
        i = f;
    }
    return r;
}

// Characters other than digits are skipped, sign and point included, so "-5" gives 5 and "3.0"
// gives 30. The limit is tested before multiplying: 9223372036854775807 still fits, while a final
// 8 in its place is refused.
int64_t TLeitor::ParaInteiro(std::string_view t) {
    int64_t v = 0;
    bool algum = false;
    for (char c : t)
        if (c >= '0' && c <= '9') {
            // A number larger than any field holds is not read as another one.
            if (v > (std::numeric_limits<int64_t>::max() - (c - '0')) / 10)
                throw EREZoException("'" + std::string(t) + "' não é um valor inteiro válido");
            v = v * 10 + (c - '0');
            algum = true;
        }
    return algum ? v : 0;
}

// Checks the form by hand before converting. With signs allowed, "-12.50" has its integer digits
// from 1 to 3 and two decimals, so i reaches 6, the length. ".5" and "1." are refused, while "12"
// passes whatever the minimum of decimals, as that applies only after a point.
double TLeitor::ParaDecimalDoLeiaute(std::string_view texto, std::string_view campo, bool comSinal, TCasas casas) {
    const std::string_view t = ApararEspacos(texto);
    const auto invalido = [&]() {
        return EREZoException("Valor inválido em " + std::string(campo) + ": '" + std::string(t) + "'");
    };
    const auto algarismos = [&](size_t de) {
        size_t ate = de;
        while (ate < t.size() && t[ate] >= '0' && t[ate] <= '9') ++ate;
        return ate - de;
    };
    size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
    if (i == 1 && !comSinal) throw invalido();
    const size_t inteiros = algarismos(i);
    i += inteiros;
    size_t decimais = 0;
    if (i < t.size() && t[i] == '.') {
        decimais = algarismos(i + 1);
        i += 1 + decimais;
        if (decimais == 0 || static_cast<int>(decimais) < casas.Minimo || static_cast<int>(decimais) > casas.Maximo)
            throw invalido();
    }
    // No amount or quantity of a fiscal layout comes near 10^14.
    if (inteiros == 0 || i != t.size() || inteiros > 14) throw invalido();
    double v = 0;
    // from_chars ignores the locale, so '.' is the decimal point on every machine, and the fixed
    // format takes no exponent.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) throw invalido();
    return v;
}

double TLeitor::VersaoOuPadrao(std::string_view texto, double padrao) {
    try {
        // Signs are not allowed here, so a negative version also gives the default.
        return ParaDecimalDoLeiaute(texto, "versao");
    } catch (const EREZoException&) {
        return padrao;
    }
}

// Fields are taken by position and the separators between them are not checked. An empty text
// gives 0, the same value as midnight for tcHor.
rtl::TDateTime TLeitor::ParaData(TpcnTipoCampo tipo, std::string_view texto, std::string_view tag) {
    const std::string_view t = ApararEspacos(texto);
    if (t.empty()) return 0;
    bool ok = true;
    rtl::TDateTime d = 0, h = 0;
    switch (tipo) {
        case tcDat: {
            // Text after the tenth character is ignored, so a full date and time also gives its
            // date.
            const int a = Numero(t, 0, 4, ok), m = Numero(t, 5, 2, ok), dia = Numero(t, 8, 2, ok);
            if (!ok || !rtl::TryEncodeDate(a, m, dia, d)) DataInvalida(tag, t);
            return d;
        }
        case tcHor: {
            const int hh = Numero(t, 0, 2, ok), nn = Numero(t, 3, 2, ok), ss = Numero(t, 6, 2, ok);
            if (!ok || !rtl::TryEncodeTime(hh, nn, ss, 0, h)) DataInvalida(tag, t);
            return h;
        }
        default: {
            int a, m, dia, hh, nn, ss;
            size_t ph, pn, ps;
            // A '/' anywhere selects the day-first form. In "01/02/2027 08:30:15" the blank at 10
            // puts the hour at 11, the minutes at 14 and the seconds at 17; without a separator
            // each moves back by one.
            if (t.find('/') != std::string_view::npos) {
                dia = Numero(t, 0, 2, ok);
                m = Numero(t, 3, 2, ok);
                a = Numero(t, 6, 4, ok);
                const bool separado = t.size() > 10 && (t[10] == 'T' || t[10] == ' ');
                ph = separado ? 11 : 10;
            } else {
                a = Numero(t, 0, 4, ok);
                m = Numero(t, 5, 2, ok);
                dia = Numero(t, 8, 2, ok);
                ph = 11;
            }
            pn = ph + 3;
            ps = ph + 6;
            // A time that is missing altogether is midnight, but one cut within its two digits
            // clears ok and the text is refused.
            hh = t.size() > ph ? Numero(t, ph, 2, ok) : 0;
            nn = t.size() > pn ? Numero(t, pn, 2, ok) : 0;
            bool okSeg = true;
            ss = Numero(t, ps, 2, okSeg);
            if (!okSeg) ss = 0;   // unreadable seconds count as 0
            if (!ok || !rtl::TryEncodeDate(a, m, dia, d) || !rtl::TryEncodeTime(hh, nn, ss, 0, h))
                DataInvalida(tag, t);
            return d + h;
        }
    }
}

// The reader lives only during the call, so Ler has to copy what it wants to keep. Since
// exceptions also become false, a caller cannot tell an unreadable text from a refusal by Ler, and
// what Ler had stored before the exception stays stored.
bool LerRetorno(const std::string& Xml, const std::function<bool(TLeitor&)>& Ler) {
    if (Xml.empty()) return false;
    try {
        TLeitor l;
        l.SetArquivo(Xml);
        return Ler(l);
    } catch (const std::exception&) {
        return false;
    }
}

// Reads from the reader's current group, so the caller selects the one holding the signature
// first. A value not found overwrites the old one with an empty string.
void LerAssinatura(const TLeitor& L, TSignature& s) {
    s.URI = L.rAtributo("Reference URI=");
    s.DigestValue = L.rCampo(tcStr, "DigestValue");
    s.SignatureValue = L.rCampo(tcStr, "SignatureValue");
    s.X509Certificate = L.rCampo(tcStr, "X509Certificate");
}

}  // namespace quarv
