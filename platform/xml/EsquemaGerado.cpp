// Validation of a text against a schema compiled at build time
// (EsquemaGerado.h): our reader of plain XML (LeitorSimples.h) drives the
// tables directly, with no tree and no copy of the document. A text outside
// the reader's subset, or a value whose check the tables leave to the library
// (a gYearMonth with a time zone), is answered ForaDoSubconjunto and goes to
// the library's validator instead.
#include "platform/xml/EsquemaGerado.h"

#include <libxml/tree.h>
#include <libxml/uri.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/rtl/Files.h"
#include "platform/xml/HashEsquema.h"
#include "platform/xml/LeitorSimples.h"
#include "platform/xml/XmlInternal.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xml::gerado {
extern const TEsquema kNFe400, kCTe400, kCTeOS400, kGTVe400, kCTeSimp400, kMDFe300, kResNFe101;
// The distribution's summary of an event, and the NF-e's events.
extern const TEsquema kResEvento101, kProcEventoNFe100, kProcEventoCancNFe100, kProcCCeNFe100, kProcConfRecebtoNFe100;
// The CT-e's and MDF-e's events, and each kind's detail.
extern const TEsquema kProcEventoCTe400, kCTeEvCCe400, kCTeEvCanc400, kCTeEvEPEC400, kCTeEvRegMultimodal400, kCTeEvPrestDesacordo400, kCTeEvCancPrestDesacordo400, kCTeEvGTV400, kCTeEvCE400, kCTeEvCancCE400, kCTeEvIE400, kCTeEvCancIE400;
extern const TEsquema kProcEventoMDFe300, kMDFeEvCanc300, kMDFeEvEnc300, kMDFeEvIncCondutor300, kMDFeEvIncDFe300, kMDFeEvPagtoOper300, kMDFeEvConfirmaServ300, kMDFeEvAlteracaoPagtoServ300;
// The modals, each the content of a CT-e's or MDF-e's infModal.
extern const TEsquema kCTeRodo400, kCTeRodoOS400, kCTeAereo400, kCTeAquav400, kCTeFerrov400, kCTeDuto400,
    kCTeMultimodal400, kMDFeRodo300, kMDFeAereo300, kMDFeAquav300, kMDFeFerrov300;
}  // namespace xml::gerado

namespace xml::detail {

namespace {

using namespace gerado;
using leitor::Ch;

constexpr size_t kMaximoDeErros = 50;

// Next code point of valid UTF-8 (the reader let only valid text through).
inline uint32_t ProximoCp(const unsigned char*& p) {
    const uint32_t c = *p++;
    if (c < 0x80) return c;
    if (c < 0xE0) return (c & 0x1F) << 6 | (*p++ & 0x3F);
    if (c < 0xF0) {
        const uint32_t r = (c & 0x0F) << 12 | (p[0] & 0x3F) << 6 | (p[1] & 0x3F);
        p += 2;
        return r;
    }
    const uint32_t r = (c & 0x07) << 18 | (p[0] & 0x3F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F);
    p += 3;
    return r;
}

// Names and values are short: compared here with no call.
[[gnu::always_inline]] inline bool Igual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && leitor::BytesIguais(a.data(), b.data(), a.size());
}
// The first eight bytes of a text (fewer when shorter, the rest zero), as one word.
inline uint64_t Prefixo(std::string_view v) {
    uint64_t r = 0;
    std::memcpy(&r, v.data(), std::min<size_t>(v.size(), 8));
    return r;
}
inline bool Menor(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (a[i] != b[i]) return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]);
    return a.size() < b.size();
}

size_t CodePoints(std::string_view v) {
    // ASCII, eight bytes at a time: a character a byte.
    size_t i = 0;
    for (; i + 8 <= v.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, v.data() + i, 8);
        if (w & 0x8080808080808080ull) break;
    }
    size_t n = i;
    for (; i < v.size(); ++i) n += (static_cast<unsigned char>(v[i]) & 0xC0) != 0x80;
    return n;
}

bool PeloAutomato(const TPadrao& p, std::string_view v) {
    auto s = reinterpret_cast<const unsigned char*>(v.data());
    const auto* fim = s + v.size();
    const uint8_t* ascii = p.ascii;
    const uint16_t* transicoes = p.transicoes;
    const uint32_t n = p.nClasses;
    // The row ends as state * n: the state is taken by a multiplication with
    // ceil(2^32 / n), exact for every row of the table, and the inverse is
    // made while the characters are gone over (a division would wait for
    // the last one).
    const uint64_t inverso = 0xFFFFFFFFull / n + 1;
    uint32_t linha = n;  // state 1
    while (s < fim) {
        uint32_t classe;
        if (*s < 0x80) {
            classe = ascii[*s++];
        } else {
            const uint32_t cp = ProximoCp(s);
            const uint32_t* i = std::upper_bound(p.inicios, p.inicios + p.nIntervalos, cp);
            classe = p.classes[i - p.inicios - 1];
        }
        linha = transicoes[linha + classe];
        if (linha == 0) return false;
    }
    return p.finais[(linha * inverso) >> 32] != 0;
}

// Whether the bytes of a word are all ASCII digits: a byte b below 0x80 is
// one when b + 0x50 reaches 0x80 and b + 0x46 does not (no carry leaves a
// byte below 0x80; a byte from 0x80 on is refused by its own high bit).
template <class W>
inline W ForaDosDigitos(W w) {
    constexpr W um = static_cast<W>(0x0101010101010101ull);
    return (~(w + um * 0x50) | (w + um * 0x46) | w) & (um * 0x80);
}
template <class W>
inline W Palavra(const char* p) {
    W w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The digits in [i, n) of s: up to 16 in two words that may overlap.
[[gnu::always_inline]] inline bool SoDigitos(const char* s, size_t i, size_t n) {
    const size_t m = n - i;
    s += i;
    if (m >= 8 && m <= 16) return (ForaDosDigitos(Palavra<uint64_t>(s)) | ForaDosDigitos(Palavra<uint64_t>(s + m - 8))) == 0;
    if (m >= 4 && m < 8) return (ForaDosDigitos(Palavra<uint32_t>(s)) | ForaDosDigitos(Palavra<uint32_t>(s + m - 4))) == 0;
    unsigned ruins = 0;
    for (size_t k = 0; k < m; ++k) ruins |= static_cast<unsigned char>(s[k] - '0') > 9 ? 1u : 0u;
    return ruins == 0;
}

// Whether every byte is from 0x20 to 0x7F (a character a byte, none of them
// a control character but DEL): a word at a time, the last one overlapping.
template <class W>
inline W ForaDoVisivel(W w) {
    constexpr W um = static_cast<W>(0x0101010101010101ull);
    return ((w - um * 0x20) | w) & (um * 0x80);
}
[[gnu::always_inline]] inline bool Visivel(const char* s, size_t n) {
    if (n >= 8) {
        for (size_t i = 0; i + 8 < n; i += 8)
            if (ForaDoVisivel(Palavra<uint64_t>(s + i))) return false;
        return ForaDoVisivel(Palavra<uint64_t>(s + n - 8)) == 0;
    }
    if (n >= 4) return (ForaDoVisivel(Palavra<uint32_t>(s)) | ForaDoVisivel(Palavra<uint32_t>(s + n - 4))) == 0;
    unsigned fora = 0;
    for (size_t i = 0; i < n; ++i) fora |= static_cast<unsigned char>(s[i] - 0x20) >= 0x60 ? 1u : 0u;
    return fora == 0;
}

// visivel: what Visivel says of v, or -1 while not yet asked.
[[gnu::always_inline]] inline bool Casa(const TPadrao& p, std::string_view v, int visivel) {
    const char* s = v.data();
    const size_t n = v.size();
    switch (p.forma) {
        case TForma::Automato: break;
        case TForma::Digitos:
            if (!p.literal.empty() && Igual(v, p.literal)) return true;
            return n < 64 && (p.comprimentos >> n & 1) && SoDigitos(s, 0, n);
        case TForma::Decimal: {
            if (n == 0) return false;
            const bool zero = s[0] == '0';
            size_t i = 1;
            if (!zero) {
                if (static_cast<unsigned char>(s[0] - '1') > 8) return false;
                while (i < n && static_cast<unsigned char>(s[i] - '0') <= 9) ++i;
                if (i > p.inteiroMax) return false;
            }
            size_t k = 0;
            if (i < n) {
                if (s[i] != '.') return false;
                k = n - i - 1;
                if (k == 0 || k > 31 || !SoDigitos(s, i + 1, n)) return false;
            }
            if (!((zero ? p.fracZero : p.fracInteiro) >> k & 1)) return false;
            if (zero && k && p.zeroNaoNulo) {
                bool nulo = true;
                for (size_t j = i + 1; j < n; ++j) nulo = nulo && s[j] == '0';
                if (nulo) return false;
            }
            return true;
        }
        case TForma::Texto: {
            if (n == 0) return false;
            if (visivel < 0 ? Visivel(s, n) : visivel) return s[0] != ' ' && s[n - 1] != ' ';
            unsigned controle = 0, alto = 0;
            for (size_t i = 0; i < n; ++i) {
                const unsigned char c = static_cast<unsigned char>(s[i]);
                controle |= c < 0x20 ? 1u : 0u;
                alto |= c;
            }
            if (alto & 0x80) break;  // beyond ASCII: the automaton
            return !controle && s[0] != ' ' && s[n - 1] != ' ';
        }
    }
    return PeloAutomato(p, v);
}

// base64Binary as the library reads it: characters outside the alphabet are
// passed over, the padding must close a quantum whose unused bits are zero.
// The decoded size, or -1 when not a value.
struct TBase64 {
    int8_t valor[256];
    constexpr TBase64() : valor() {
        for (int c = 0; c < 256; ++c) valor[c] = -1;
        for (int c = 'A'; c <= 'Z'; ++c) valor[c] = static_cast<int8_t>(c - 'A');
        for (int c = 'a'; c <= 'z'; ++c) valor[c] = static_cast<int8_t>(c - 'a' + 26);
        for (int c = '0'; c <= '9'; ++c) valor[c] = static_cast<int8_t>(c - '0' + 52);
        valor[static_cast<int>('+')] = 62;
        valor[static_cast<int>('/')] = 63;
        valor[static_cast<int>('=')] = 64;
    }
};
constexpr TBase64 kBase64;

long Base64(std::string_view v) {
    auto dec = [](unsigned char c) -> int { return kBase64.valor[c]; };
    size_t i = 0, k = 0;
    long n = 0, pad = 0;
    int ultimo = -1;
#if defined(__SSE2__)
    // Sixteen characters of the alphabet at a time (letters, digits, '+'
    // and '/'); a block with anything else in it goes one by one.
    const __m128i antesA = _mm_set1_epi8('A' - 1), depoisZ = _mm_set1_epi8('Z' + 1), caixa = _mm_set1_epi8(0x20),
                  antes0 = _mm_set1_epi8('0' - 1), depois9 = _mm_set1_epi8('9' + 1), mais = _mm_set1_epi8('+'),
                  barra = _mm_set1_epi8('/');
    while (v.size() - k >= 16) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(v.data() + k));
        const __m128i minuscula = _mm_or_si128(c, caixa);
        __m128i alfabeto = _mm_and_si128(_mm_cmpgt_epi8(minuscula, _mm_or_si128(antesA, caixa)),
                                         _mm_cmplt_epi8(minuscula, _mm_or_si128(depoisZ, caixa)));
        alfabeto = _mm_or_si128(alfabeto, _mm_and_si128(_mm_cmpgt_epi8(c, antes0), _mm_cmplt_epi8(c, depois9)));
        alfabeto = _mm_or_si128(alfabeto, _mm_or_si128(_mm_cmpeq_epi8(c, mais), _mm_cmpeq_epi8(c, barra)));
        if (_mm_movemask_epi8(alfabeto) != 0xFFFF) break;
        n += 16;
        k += 16;
        ultimo = dec(static_cast<unsigned char>(v[k - 1]));
    }
#endif
    for (; k < v.size(); ++k) {
        const int d = dec(static_cast<unsigned char>(v[k]));
        if (d < 0) continue;
        if (d == 64) break;
        ++n;
        ultimo = d;
    }
    for (; k < v.size(); ++k) {
        const int d = dec(static_cast<unsigned char>(v[k]));
        if (d < 0) continue;
        if (d < 64) return -1;
        ++pad;
    }
    (void)i;
    long total = 3 * (n / 4);
    if (pad == 0) {
        if (n % 4 != 0) return -1;
    } else if (pad == 1) {
        if (n % 4 != 3 || (ultimo & ~0x3c)) return -1;
        total += 2;
    } else if (pad == 2) {
        if (n % 4 != 2 || (ultimo & ~0x30)) return -1;
        total += 1;
    } else {
        return -1;
    }
    return total;
}

// The URIs parsed on this thread.
thread_local size_t urisLidos = 0;

// anyURI as the library reads it: the characters a URI may not hold become
// '_' and the rest must parse as a URI reference.
bool UriLido(std::string_view v) {
    ++urisLidos;
    std::string t(v);
    for (char& ch : t) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c < 32 || c >= 127 || std::strchr(" <>\"{}|\\^`'", c)) ch = '_';
    }
    xmlURIPtr u = xmlParseURI(t.c_str());
    if (!u) return false;
    xmlFreeURI(u);
    return true;
}

// The same, the last URIs accepted on this thread kept: a document names
// the same few algorithms over and over.
bool Uri(std::string_view v) {
    constexpr size_t kGuardados = 8;
    thread_local std::string aceitos[kGuardados];
    thread_local size_t proximo = 0;
    for (const std::string& a : aceitos)
        if (Igual(a, v)) return !a.empty() || UriLido(v);
    if (!UriLido(v)) return false;
    aceitos[proximo].assign(v);
    proximo = (proximo + 1) % kGuardados;
    return true;
}

enum class TResultado { Valido, Invalido, Incerto };

struct TValor {
    std::string_view normalizado;
    std::string motivo;
};

// gYearMonth: [-]YYYY-MM; a time zone after it is left to the library.
TResultado AnoMes(std::string_view v, long& valor) {
    size_t i = 0;
    bool negativo = false;
    if (i < v.size() && v[i] == '-') {
        negativo = true;
        ++i;
    }
    const size_t ini = i;
    long ano = 0;
    while (i < v.size() && v[i] >= '0' && v[i] <= '9') {
        if (i - ini > 9) return TResultado::Incerto;
        ano = ano * 10 + (v[i++] - '0');
    }
    const size_t digitos = i - ini;
    if (digitos < 4 || (digitos > 4 && v[ini] == '0') || ano == 0) return TResultado::Invalido;
    if (i + 3 > v.size() || v[i] != '-' || v[i + 1] < '0' || v[i + 1] > '9' || v[i + 2] < '0' || v[i + 2] > '9')
        return TResultado::Invalido;
    const long mes = (v[i + 1] - '0') * 10 + (v[i + 2] - '0');
    if (mes < 1 || mes > 12) return TResultado::Invalido;
    i += 3;
    if (i != v.size()) return TResultado::Incerto;
    valor = (negativo ? -ano : ano) * 12 + mes - 1;
    return TResultado::Valido;
}

class TValidacao {
public:
    static constexpr bool kAmpersandComoReferencia = false;

    TValidacao(const TEsquema& e, std::string_view xml, std::vector<std::string>* erros)
        : e_(e), inicioTexto_(xml.data()), fimTexto_(xml.data() + xml.size()), erros_(erros) {}

    TResultado Resultado() const {
        if (incerto_) return TResultado::Incerto;
        return nErros_ ? TResultado::Invalido : TResultado::Valido;
    }

    // The reader's calls, made inline in its loop.
    [[gnu::always_inline]] void Inicio(std::string_view nome, const Ch* uri, bool, size_t n,
                                       const std::string_view* nomes, const std::string* valores, const char* onde) {
        uint32_t indice = 0;
        const uint16_t elemento = Declarado(nome, uri, onde, indice);
        Abrir(nome, uri, onde, elemento, indice, n, nomes, valores);
    }

    // An element with no attributes and only plain text in it: a child of
    // a simple type has its value checked with no frame of its own (a
    // refusal names it after the open ones); any other goes the usual way.
    [[gnu::always_inline]] void Folha(std::string_view nome, const Ch* uri, const char* onde, const char* p,
                                      size_t n) {
        uint32_t indice = 0;
        const uint16_t elemento = Declarado(nome, uri, onde, indice);
        if (elemento != kNenhum && !e_.elementos[elemento].complexo) {
            folha_ = nome;
            indiceFolha_ = indice;
            std::string_view normalizado;
            ValorEmLinha(e_.simples[e_.elementos[elemento].tipo], std::string_view(p, n), onde, nullptr, normalizado);
            // texto_ stays as it is: it holds the value of an open element of
            // simple content, and the open one holds elements.
            folha_ = {};
            return;
        }
        Abrir(nome, uri, onde, elemento, indice, 0, nullptr, nullptr);
        if (n) Texto(p, n);
        Fim();
    }

    // The declaration of the element that starts (kNenhum when there is
    // none to check it by), and its number among repeated siblings.
    [[gnu::always_inline]] uint16_t Declarado(std::string_view nome, const Ch* uri, const char* onde,
                                              uint32_t& indice) {
        const int ns = Namespace(uri);
        uint16_t elemento = kNenhum;
        if (pilha_.empty()) {
            for (uint16_t i = 0; i < e_.nRaizes; ++i) {
                const TElemento& r = e_.elementos[e_.raizes[i]];
                if (r.nome == nome && r.ns == ns) elemento = e_.raizes[i];
            }
            if (elemento == kNenhum) Erro(onde, "o elemento raiz " + Nome(nome, uri) + " não é declarado no schema");
        } else {
            indice = Filho(pilha_.back(), nome, ns, uri, onde, elemento);
        }
        return elemento;
    }

    [[gnu::always_inline]] void Abrir(std::string_view nome, const Ch* uri, const char* onde, uint16_t elemento,
                                      uint32_t indice, size_t n, const std::string_view* nomes,
                                      const std::string* valores) {
        TQuadro& atual = pilha_.emplace_back(nome, uri, onde, elemento, indice);
        if (atual.elemento == kNenhum) return;
        const TElemento& el = e_.elementos[atual.elemento];
        if (el.complexo) {
            atual.complexo = &e_.complexos[el.tipo];
            atual.estados = e_.estados + atual.complexo->primeiroEstado;
            if (atual.complexo->conteudo == TConteudo::Elementos) atual.filhos = TFilhos::Conferidos;
            if (n || atual.complexo->nAtributos) Atributos(*atual.complexo, n, nomes, valores, onde);
            if (atual.complexo->conteudo == TConteudo::Simples) atual.simples = &e_.simples[atual.complexo->tipoSimples];
        } else {
            atual.simples = &e_.simples[el.tipo];
            for (size_t i = 0; i < n; ++i)
                Erro(onde, Caminho() + ": o atributo '" + std::string(nomes[i]) + "' não é permitido");
        }
        if (el.nUnicos) atual.inicioUnicos = static_cast<uint32_t>(unicos_.size());
        texto_ = {};
        copiado_ = false;
    }

    [[gnu::always_inline]] void Fim() {
        TQuadro& q = pilha_.back();
        if (q.elemento != kNenhum) {
            if (q.simples) {
                ValidarTexto(q);
            } else if (q.filhos == TFilhos::Conferidos) {
                const TEstado& s = q.estados[q.estado];
                if (!s.final || q.contagem < s.minimo) Erro(q.onde, Caminho() + ": conteúdo incompleto; " + Esperados(q));
            }
            if (e_.elementos[q.elemento].nUnicos && q.inicioUnicos < unicos_.size()) {
                textoUnicos_.resize(unicos_[q.inicioUnicos].inicio);
                unicos_.resize(q.inicioUnicos);
            }
        }
        pilha_.pop_back();
        texto_ = {};
        copiado_ = false;
    }

    [[gnu::always_inline]] void Texto(const char* p, size_t n) {
        if (NoValor(p, n)) return;
        TQuadro& q = pilha_.back();
        for (size_t i = 0; i < n; ++i)
            if (!leitor::Espaco(p[i])) {
                if (!q.textoRecusado)
                    Erro(q.onde, Caminho() + ": texto não permitido neste elemento (" +
                                     (q.complexo && q.complexo->conteudo == TConteudo::Vazio ? "vazio"
                                                                                           : "só de elementos") +
                                     ")");
                q.textoRecusado = true;
                return;
            }
    }

    // One value outside a reading (CamposDoLeiaute's walk of a tree): false,
    // with the reason in motivo, when the type refuses it; a value whose
    // check the tables leave to the library counts as taken.
    bool ValorAvulso(const TTipoSimples& t, std::string_view v, const TAtributo* atributo, std::string& motivo) {
        motivo.clear();
        motivo_ = &motivo;
        std::string_view normalizado;
        const bool ok = ValorEmLinha(t, v, nullptr, atributo, normalizado);
        motivo_ = nullptr;
        if (!ok && incerto_) {
            incerto_ = false;
            return true;
        }
        return ok;
    }

    void CData(const char* p, size_t n) {
        if (NoValor(p, n)) return;
        TQuadro& q = pilha_.back();
        if (!q.textoRecusado) Erro(q.onde, Caminho() + ": seção CDATA não permitida neste elemento");
        q.textoRecusado = true;
    }

private:
    // What is done with an element's children: checked by its content model,
    // not looked at (an element of no declaration, or one whose content
    // broke its model), or refused (its content is a value or nothing).
    enum class TFilhos : uint8_t { Conferidos, Ignorados, Recusados };

    struct TQuadro {
        TQuadro(std::string_view n, const Ch* u, const char* o, uint16_t e, uint32_t i)
            : nome(n), uri(u), onde(o), complexo(nullptr), simples(nullptr), contagem(0), indice(i),
              inicioUnicos(0), estados(nullptr), elemento(e), estado(0),
              filhos(e == kNenhum ? TFilhos::Ignorados : TFilhos::Recusados), textoRecusado(false) {}
        std::string_view nome;
        const Ch* uri;
        const char* onde;
        const TTipoComplexo* complexo;
        const TTipoSimples* simples;
        uint32_t contagem;
        uint32_t indice;  // 1-based among repeated siblings, 0 when the particle does not repeat
        uint32_t inicioUnicos;
        const TEstado* estados;  // the content model's states, once complexo is known
        uint16_t elemento;
        uint16_t estado;
        TFilhos filhos;
        bool textoRecusado;
    };

    // The schema's index of a namespace (-1: none of its own); the last one
    // asked for is at hand, as siblings share theirs.
    [[gnu::always_inline]] int Namespace(const Ch* uri) {
        if (uri == ultimoUri_) return ultimoNs_;
        ultimoUri_ = uri;
        ultimoNs_ = NamespaceDoCache(uri);
        return ultimoNs_;
    }
    [[gnu::noinline]] int NamespaceDoCache(const Ch* uri) {
        if (!uri) return NamespaceDe("");
        for (auto& [p, i] : cacheNs_)
            if (p == uri) return i;
        const int i = NamespaceDe(reinterpret_cast<const char*>(uri));
        cacheNs_.push_back({uri, i});
        return i;
    }
    int NamespaceDe(std::string_view uri) const {
        for (uint16_t i = 0; i < e_.nNamespaces; ++i)
            if (e_.namespaces[i] == uri) return i;
        return -1;
    }
    // 'nome', with its namespace where the parent's is another.
    std::string Nome(std::string_view nome, const Ch* uri) const {
        std::string r = "'" + std::string(nome) + "'";
        if (uri && (pilha_.empty() || pilha_.back().uri != uri))
            r += " (namespace " + std::string(reinterpret_cast<const char*>(uri)) + ")";
        return r;
    }

    // The child `nome` of the element q: its declaration into filho (left
    // alone when it has none), the
    // position's occurrence number back (0 when the particle does not repeat).
    [[gnu::always_inline]] uint32_t Filho(TQuadro& q, std::string_view nome, int ns, const Ch* uri, const char* onde,
                                          uint16_t& filho) {
        if (q.filhos != TFilhos::Conferidos) [[unlikely]] {
            if (q.filhos == TFilhos::Recusados) FilhoRecusado(q, nome, uri, onde, TRecusaFilho::Conteudo);
            return 0;
        }
        const TEstado& s = q.estados[q.estado];
        // The name's first eight bytes, as the transitions hold them.
        const size_t n = nome.size();
        uint64_t prefixo = 0;
        if (std::endian::native == std::endian::little && fimTexto_ - nome.data() >= 8) {
            std::memcpy(&prefixo, nome.data(), 8);
            if (n < 8) prefixo &= (uint64_t{1} << (8 * n)) - 1;
        } else {
            for (size_t i = 0; i < n && i < 8; ++i) prefixo |= uint64_t{static_cast<unsigned char>(nome[i])} << (8 * i);
        }
        const TTransicao* transicoes = e_.transicoes + s.primeiraTransicao;
        for (uint32_t k = 0; k < s.nTransicoes; ++k) {
            const TTransicao& t = transicoes[k];
            // Any element (no name is empty), or the one of this name and namespace.
            if (t.prefixo != prefixo || t.tamanho != n || t.ns != ns) {
                if (t.elemento != kQualquer) continue;
            } else if (n > 8 &&
                       !leitor::BytesIguais(nome.data() + 8, e_.elementos[t.elemento].nome.data() + 8, n - 8)) {
                continue;
            }
            if (t.repete) {
                if (s.maximo && q.contagem >= s.maximo) {
                    FilhoRecusado(q, nome, uri, onde, TRecusaFilho::Maximo);
                    return 0;
                }
                ++q.contagem;
            } else {
                if (q.estado != 0 && q.contagem < s.minimo) {
                    FilhoRecusado(q, nome, uri, onde, TRecusaFilho::Inesperado);
                    return 0;
                }
                q.estado = t.destino;
                q.contagem = 1;
            }
            if (t.elemento != kQualquer) filho = t.elemento;  // else its content is not looked at
            return t.numerado ? q.contagem : 0;
        }
        FilhoRecusado(q, nome, uri, onde, TRecusaFilho::Inesperado);
        return 0;
    }

    enum class TRecusaFilho { Conteudo, Maximo, Inesperado };
    // The error of a child q does not take; but for one of an element that
    // has no child elements at all, q takes no other child either.
    [[gnu::noinline, gnu::cold]] void FilhoRecusado(TQuadro& q, std::string_view nome, const Ch* uri,
                                                    const char* onde, TRecusaFilho motivo) {
        switch (motivo) {
            case TRecusaFilho::Conteudo:
                Erro(onde, Caminho() + ": o elemento " + Nome(nome, uri) + " não é permitido (o conteúdo é " +
                               (q.simples ? "um valor simples" : "vazio") + ")");
                return;
            case TRecusaFilho::Maximo:
                Erro(onde, Caminho() + ": o elemento " + Nome(nome, uri) + " excede o máximo de " +
                               std::to_string(q.estados[q.estado].maximo) + " ocorrências");
                break;
            case TRecusaFilho::Inesperado:
                Erro(onde, Caminho() + ": o elemento " + Nome(nome, uri) + " não é esperado; " + Esperados(q));
                break;
        }
        q.filhos = TFilhos::Ignorados;
    }

    // What may come next in q (the repeated position's element first).
    std::string Esperados(const TQuadro& q) const {
        const TEstado& s = q.estados[q.estado];
        std::string r;
        auto nomeDe = [&](uint16_t el) {
            return el == kQualquer ? std::string("qualquer elemento") : "'" + std::string(e_.elementos[el].nome) + "'";
        };
        for (uint32_t k = 0; k < s.nTransicoes; ++k) {
            const TTransicao& t = e_.transicoes[s.primeiraTransicao + k];
            if (q.estado != 0 && q.contagem < s.minimo && !t.repete) continue;
            if (t.repete && s.maximo && q.contagem >= s.maximo) continue;
            r += (r.empty() ? "" : ", ") + nomeDe(t.elemento);
        }
        if (r.empty()) return "nenhum elemento é esperado aqui";
        return "esperado: " + r;
    }

    void Atributos(const TTipoComplexo& c, size_t n, const std::string_view* nomes, const std::string* valores,
                   const char* onde) {
        uint64_t vistos = 0;
        for (size_t i = 0; i < n; ++i) {
            uint32_t k = 0;
            while (k < c.nAtributos && e_.atributos[c.primeiroAtributo + k].nome != nomes[i]) ++k;
            if (k == c.nAtributos) {
                if (!c.outrosAtributos)
                    Erro(onde, Caminho() + ": o atributo '" + std::string(nomes[i]) + "' não é permitido");
                continue;
            }
            if (k < 64) vistos |= uint64_t{1} << k;
            const TAtributo& a = e_.atributos[c.primeiroAtributo + k];
            std::string_view normalizado;
            if (Valor(e_.simples[a.tipo], valores[i], onde, &a, normalizado) && a.temFixo && normalizado != a.fixo)
                Erro(onde, Caminho() + "/@" + std::string(a.nome) + ": o valor '" + std::string(normalizado) +
                               "' difere do valor fixo '" + std::string(a.fixo) + "'");
        }
        for (uint32_t k = 0; k < c.nAtributos; ++k) {
            const TAtributo& a = e_.atributos[c.primeiroAtributo + k];
            if (!a.obrigatorio) continue;
            bool presente = k < 64 ? (vistos >> k & 1) != 0 : false;
            if (k >= 64)
                for (size_t i = 0; i < n && !presente; ++i) presente = nomes[i] == a.nome;
            if (!presente) Erro(onde, Caminho() + ": falta o atributo obrigatório '" + std::string(a.nome) + "'");
        }
        // Unique among the parent's children.
        if (pilha_.size() < 2) return;
        const TQuadro& pai = pilha_[pilha_.size() - 2];
        if (pai.elemento == kNenhum) return;
        const TElemento& ep = e_.elementos[pai.elemento];
        for (uint16_t u = 0; u < ep.nUnicos; ++u) {
            const std::string_view campo = e_.unicos[ep.primeiroUnico + u];
            for (size_t i = 0; i < n; ++i) {
                if (nomes[i] != campo) continue;
                const TUnico novo = {Prefixo(valores[i]), static_cast<uint32_t>(textoUnicos_.size()),
                                     static_cast<uint32_t>(valores[i].size()), u, HashUnico(valores[i], u)};
                if (UnicoVisto(novo, valores[i], pai.inicioUnicos))
                    Erro(onde, Caminho() + ": o valor '" + valores[i] + "' do atributo '" + std::string(campo) +
                                   "' se repete entre os elementos de '" + std::string(pai.nome) + "'");
                GuardarUnico(novo);
                textoUnicos_ += valores[i];
            }
        }
    }

    // Where the values of unique attributes are: a table of their places in
    // unicos_ (one more than the place; 0 free), by a hash of the value and
    // its field. A place at or past the end of unicos_ is left over from a
    // scope that ended, and one may have been taken since by another value:
    // the value itself is always compared. The table is made again from
    // unicos_ when it is half full.
    struct TUnico {
        uint64_t prefixo;  // the first eight bytes, the rest zero
        uint32_t inicio, tamanho;
        uint16_t campo;  // which of the parent's unique attributes
        uint32_t hash;
    };
    static uint32_t HashUnico(std::string_view v, uint16_t campo) {
        uint64_t a = Prefixo(v), b = v.size() << 16 | campo;
        if (v.size() > 8) {
            uint64_t fim;
            std::memcpy(&fim, v.data() + v.size() - 8, 8);
            b ^= fim * 0xFF51AFD7ED558CCDull;
        }
        const uint64_t h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full;
        return static_cast<uint32_t>(h ^ (h >> 32));
    }
    // Whether the value is among those of the scope from inicio on.
    bool UnicoVisto(const TUnico& novo, std::string_view v, uint32_t inicio) const {
        if (tabelaUnicos_.empty()) return false;
        const size_t mascara = tabelaUnicos_.size() - 1;
        for (size_t i = novo.hash & mascara;; i = (i + 1) & mascara) {
            const uint32_t lugar = tabelaUnicos_[i];
            if (!lugar) return false;
            if (lugar - 1 < inicio || lugar - 1 >= unicos_.size()) continue;
            const TUnico& a = unicos_[lugar - 1];
            if (a.hash == novo.hash && a.prefixo == novo.prefixo && a.tamanho == novo.tamanho &&
                a.campo == novo.campo &&
                (a.tamanho <= 8 || std::memcmp(textoUnicos_.data() + a.inicio + 8, v.data() + 8, a.tamanho - 8) == 0))
                return true;
        }
    }
    void GuardarUnico(const TUnico& novo) {
        unicos_.push_back(novo);
        if ((ocupadasUnicos_ + 1) * 2 > tabelaUnicos_.size()) {
            size_t tamanho = 16;
            while (tamanho < unicos_.size() * 4) tamanho *= 2;
            tabelaUnicos_.assign(tamanho, 0);
            ocupadasUnicos_ = 0;
            for (uint32_t j = 0; j + 1 < unicos_.size(); ++j) PorNaTabela(j);
        }
        PorNaTabela(static_cast<uint32_t>(unicos_.size() - 1));
    }
    void PorNaTabela(uint32_t j) {
        const size_t mascara = tabelaUnicos_.size() - 1;
        size_t i = unicos_[j].hash & mascara;
        while (tabelaUnicos_[i]) i = (i + 1) & mascara;
        tabelaUnicos_[i] = j + 1;
        ++ocupadasUnicos_;
    }

    // Text of an element of simple content goes to its value (true), as does
    // any text of an element the schema does not declare (ignored).
    bool NoValor(const char* p, size_t n) {
        const TQuadro& q = pilha_.back();
        if (q.elemento == kNenhum) return true;
        if (!q.simples) return false;
        Acumular(p, n);
        return true;
    }

    void Acumular(const char* p, size_t n) {
        if (!copiado_ && texto_.empty()) {
            texto_ = std::string_view(p, n);
            return;
        }
        if (!copiado_) {
            buffer_.assign(texto_);
            copiado_ = true;
        }
        buffer_.append(p, n);
        texto_ = buffer_;
    }

    void ValidarTexto(const TQuadro& q) {
        std::string_view normalizado;
        Valor(*q.simples, copiado_ ? std::string_view(buffer_) : texto_, q.onde, nullptr, normalizado);
    }

    // Whether v is one of t's values gone over one by one (a short list).
    [[gnu::always_inline]] bool NaLista(const TTipoSimples& t, std::string_view v) const {
        for (const std::string_view *i = e_.valores + t.primeiroValor, *fim = i + t.nValores; i < fim; ++i)
            if (Igual(*i, v)) return true;
        return false;
    }
    // The same of any list: a long one searched in its order.
    [[gnu::always_inline]] bool NosValores(const TTipoSimples& t, std::string_view v) const {
        if (t.nValores <= 16) return NaLista(t, v);
        const std::string_view* ini = e_.valores + t.primeiroValor;
        const std::string_view* fim = ini + t.nValores;
        const std::string_view* i = std::lower_bound(ini, fim, v, Menor);
        return i != fim && Igual(*i, v);
    }

    // Checks a value against a simple type; false when refused (or uncertain).
    bool Valor(const TTipoSimples& t, std::string_view bruto, const char* onde, const TAtributo* atributo,
               std::string_view& v) {
        return ValorEmLinha(t, bruto, onde, atributo, v);
    }
    [[gnu::always_inline]] bool ValorEmLinha(const TTipoSimples& t, std::string_view bruto, const char* onde,
                                             const TAtributo* atributo, std::string_view& v) {
        switch (t.checagem) {
            case TChecagem::UmPadrao: {
                v = bruto;
                const uint16_t padrao = e_.padroesDosTipos[t.primeiroPadrao];
                return Casa(e_.padroes[padrao], v, -1) || Recusar(t, v, onde, atributo, TMotivo::Padrao, 0, padrao);
            }
            case TChecagem::PoucosValores:
                v = bruto;
                return NaLista(t, v) || Recusar(t, v, onde, atributo, TMotivo::Valores);
            case TChecagem::Geral: break;
        }
        v = t.espaco == TEspaco::Preservar ? bruto : Normalizado(t.espaco, bruto);
        // Counted only for a type with a length facet (base64 counts bytes).
        const bool comprimentos = t.comprimento >= 0 || t.minimo >= 0 || t.maximo >= 0;
        int visivel = -1;
        long tamanho = 0;
        if (comprimentos && t.base != TBase::Base64) {
            visivel = Visivel(v.data(), v.size());
            tamanho = static_cast<long>(visivel ? v.size() : CodePoints(v));
        }
        if (t.base != TBase::String && !ValorDaBase(t, v, onde, atributo, tamanho)) return false;
        if (t.comprimento >= 0 && tamanho != t.comprimento)
            return Recusar(t, v, onde, atributo, TMotivo::Comprimento, tamanho, t.comprimento);
        if (t.minimo >= 0 && tamanho < t.minimo) return Recusar(t, v, onde, atributo, TMotivo::Minimo, tamanho, t.minimo);
        if (t.maximo >= 0 && tamanho > t.maximo) return Recusar(t, v, onde, atributo, TMotivo::Maximo, tamanho, t.maximo);
        if (t.nValores && !NosValores(t, v)) return Recusar(t, v, onde, atributo, TMotivo::Valores);
        for (uint16_t k = 0; k < t.nPadroes; ++k) {
            const uint16_t padrao = e_.padroesDosTipos[t.primeiroPadrao + k];
            if (!Casa(e_.padroes[padrao], v, visivel)) return Recusar(t, v, onde, atributo, TMotivo::Padrao, 0, padrao);
        }
        return true;
    }

    // The value with white space replaced or collapsed, as the type says.
    [[gnu::noinline]] std::string_view Normalizado(TEspaco espaco, std::string_view bruto) {
        bool muda = false;
        // Up to the first byte that may be white space (or not ASCII), in
        // blocks of eight: nothing before it changes.
        size_t i = 0;
        if (!bruto.empty() && bruto[0] != ' ')
            for (; i + 8 <= bruto.size(); i += 8) {
                uint64_t w;
                std::memcpy(&w, bruto.data() + i, 8);
                // A byte of 0x20 or below, or of 0x80 or above.
                if (((w - 0x2121212121212121ull) | w) & 0x8080808080808080ull) break;
            }
        for (; i < bruto.size() && !muda; ++i) {
            const char c = bruto[i];
            if (c == '\t' || c == '\n' || c == '\r') muda = true;
            else if (c == ' ' && espaco == TEspaco::Colapsar && (i == 0 || i + 1 == bruto.size() || bruto[i + 1] == ' '))
                muda = true;
        }
        if (!muda) return bruto;
        std::string& s = normalizado_;
        s.clear();
        for (char c : bruto) {
            if (c == '\t' || c == '\n' || c == '\r') c = ' ';
            if (espaco == TEspaco::Colapsar && c == ' ' && (s.empty() || s.back() == ' ')) continue;
            s += c;
        }
        if (espaco == TEspaco::Colapsar && !s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    // The checks of a built-in type other than string; false when refused
    // (or uncertain). A base64 value's size goes to tamanho.
    [[gnu::noinline]] bool ValorDaBase(const TTipoSimples& t, std::string_view v, const char* onde,
                                       const TAtributo* atributo, long& tamanho) {
        switch (t.base) {
            case TBase::String: break;
            case TBase::Id: {
                std::string valor(v);
                if (xmlValidateNCName(reinterpret_cast<const xmlChar*>(valor.c_str()), 0) != 0)
                    return Recusar(t, v, onde, atributo, TMotivo::Id);
                for (const std::string& id : ids_)
                    if (id == valor) return Recusar(t, v, onde, atributo, TMotivo::IdRepetido);
                ids_.push_back(std::move(valor));
                break;
            }
            case TBase::AnyUri:
                if (!Uri(v)) return Recusar(t, v, onde, atributo, TMotivo::Uri);
                break;
            case TBase::Base64:
                tamanho = Base64(v);
                if (tamanho < 0) return Recusar(t, v, onde, atributo, TMotivo::Base64);
                break;
            case TBase::GYearMonth: {
                long am = 0;
                const TResultado r = AnoMes(v, am);
                if (r == TResultado::Incerto) {
                    incerto_ = true;
                    return false;
                }
                if (r == TResultado::Invalido) return Recusar(t, v, onde, atributo, TMotivo::AnoMes);
                if (t.minimoInclusivo != INT32_MIN && am < t.minimoInclusivo)
                    return Recusar(t, v, onde, atributo, TMotivo::AnoMesMinimo);
                break;
            }
        }
        return true;
    }

    enum class TMotivo { Id, IdRepetido, Uri, Base64, AnoMes, AnoMesMinimo, Comprimento, Minimo, Maximo, Valores, Padrao };

    // The error of a refused value; false. tamanho and limite: the lengths
    // compared, or limite the pattern's index.
    [[gnu::noinline, gnu::cold]] bool Recusar(const TTipoSimples& t, std::string_view v, const char* onde,
                                              const TAtributo* atributo, TMotivo motivo, long tamanho = 0,
                                              long limite = 0) {
        const char* unidade = t.base == TBase::Base64 ? " bytes" : " caracteres";
        std::string m;
        switch (motivo) {
            case TMotivo::Id: m = "não é um identificador (ID) válido"; break;
            case TMotivo::IdRepetido: m = "repete um identificador (ID) já usado no documento"; break;
            case TMotivo::Uri: m = "não é um URI válido"; break;
            case TMotivo::Base64: m = "não está em base64"; break;
            case TMotivo::AnoMes: m = "não é um ano e mês (AAAA-MM) válido"; break;
            case TMotivo::AnoMesMinimo: {
                const long mn = t.minimoInclusivo;
                char b[32];
                std::snprintf(b, sizeof b, "%04ld-%02ld", mn / 12, mn % 12 + 1);
                m = "é anterior ao mínimo de " + std::string(b);
                break;
            }
            case TMotivo::Comprimento:
                m = "tem " + std::to_string(tamanho) + unidade + "; o tamanho exigido é " + std::to_string(limite);
                break;
            case TMotivo::Minimo:
                m = "tem " + std::to_string(tamanho) + unidade + ", menos que o mínimo de " + std::to_string(limite);
                break;
            case TMotivo::Maximo:
                m = "tem " + std::to_string(tamanho) + unidade + ", mais que o máximo de " + std::to_string(limite);
                break;
            case TMotivo::Valores: {
                const std::string_view* ini = e_.valores + t.primeiroValor;
                const std::string_view* fim = ini + t.nValores;
                std::string lista;
                for (const std::string_view* i = ini; i < fim && i - ini < 12; ++i)
                    lista += (lista.empty() ? "'" : ", '") + std::string(*i) + "'";
                if (t.nValores > 12) lista += ", ...";
                m = "não está entre os valores permitidos (" + lista + ")";
                break;
            }
            case TMotivo::Padrao: m = "não segue o padrão '" + std::string(e_.padroes[limite].texto) + "'"; break;
        }
        if (motivo_) {
            *motivo_ = m + (t.nome.empty() ? std::string() : " do tipo " + std::string(t.nome));
            return false;
        }
        std::string caminho = Caminho();
        if (atributo) caminho += "/@" + std::string(atributo->nome);
        Erro(onde, caminho + ": o valor '" + std::string(v) + "' " + m +
                       (t.nome.empty() ? std::string() : " do tipo " + std::string(t.nome)));
        return false;
    }

    // /NFe/infNFe/det[2]/prod: the open elements, a repeated one with its number.
    std::string Caminho() const {
        std::string r;
        auto mais = [&r](std::string_view nome, uint32_t indice) {
            r += '/';
            r += nome;
            if (indice) r += "[" + std::to_string(indice) + "]";
        };
        for (const TQuadro& q : pilha_) mais(q.nome, q.indice);
        if (!folha_.empty()) mais(folha_, indiceFolha_);
        return r;
    }

    void Erro(const char* onde, const std::string& m) {
        ++nErros_;
        if (!erros_ || erros_->size() >= kMaximoDeErros) return;
        const size_t linha = 1 + static_cast<size_t>(std::count(inicioTexto_, onde ? onde : inicioTexto_, '\n'));
        erros_->push_back("linha " + std::to_string(linha) + ": " + m);
    }

    const TEsquema& e_;
    const char* inicioTexto_;
    const char* fimTexto_;
    std::vector<std::string>* erros_;
    size_t nErros_ = 0;
    bool incerto_ = false;
    // One more than the reader's depth: an empty element starts and ends there.
    leitor::TPilha<TQuadro, leitor::kProfundidadeMaxima + 1> pilha_;
    std::vector<std::pair<const Ch*, int>> cacheNs_;
    const Ch* ultimoUri_ = nullptr;
    int ultimoNs_ = NamespaceDe("");
    std::vector<std::string> ids_;
    // The values met of the attributes unique among siblings, in the scopes
    // still open (each scope's from its parent's inicioUnicos on); their
    // text one after the other in textoUnicos_.
    std::vector<TUnico> unicos_;
    std::vector<uint32_t> tabelaUnicos_;
    size_t ocupadasUnicos_ = 0;
    std::string textoUnicos_;
    // The element Folha checks, while it is checked.
    std::string_view folha_;
    uint32_t indiceFolha_ = 0;
    std::string_view texto_;
    bool copiado_ = false;
    std::string buffer_;
    std::string normalizado_;
    // Set while ValorAvulso checks a value: a refusal's reason goes there.
    std::string* motivo_ = nullptr;
};

const TEsquema* const kEsquemas[] = {&kNFe400,       &kCTe400,           &kCTeOS400,     &kGTVe400,      &kCTeSimp400,
                                     &kMDFe300,      &kResNFe101,        &kCTeRodo400,   &kCTeRodoOS400, &kCTeAereo400,
                                     &kCTeAquav400,  &kCTeFerrov400,     &kCTeDuto400,   &kCTeMultimodal400,
                                     &kMDFeRodo300,  &kMDFeAereo300,     &kMDFeAquav300, &kMDFeFerrov300,
                                     &kResEvento101, &kProcEventoNFe100, &kProcEventoCancNFe100,
                                     &kProcCCeNFe100, &kProcConfRecebtoNFe100,
                                     &kProcEventoCTe400, &kCTeEvCCe400, &kCTeEvCanc400, &kCTeEvEPEC400, &kCTeEvRegMultimodal400, &kCTeEvPrestDesacordo400, &kCTeEvCancPrestDesacordo400, &kCTeEvGTV400, &kCTeEvCE400, &kCTeEvCancCE400, &kCTeEvIE400, &kCTeEvCancIE400,
                                     &kProcEventoMDFe300, &kMDFeEvCanc300, &kMDFeEvEnc300, &kMDFeEvIncCondutor300, &kMDFeEvIncDFe300, &kMDFeEvPagtoOper300, &kMDFeEvConfirmaServ300, &kMDFeEvAlteracaoPagtoServ300};

}  // namespace

std::span<const TEsquema* const> EsquemasGerados() { return kEsquemas; }

struct TConferenciaDeValores::Impl {
    explicit Impl(const TEsquema& e) : validacao(e, {}, nullptr) {}
    TValidacao validacao;
};

TConferenciaDeValores::TConferenciaDeValores(const TEsquema& esquema)
    : esquema_(esquema), impl_(std::make_unique<Impl>(esquema)) {}
TConferenciaDeValores::~TConferenciaDeValores() = default;

bool TConferenciaDeValores::Conferir(uint16_t tipoSimples, std::string_view valor, const TAtributo* atributo,
                                     std::string& motivo) {
    return impl_->validacao.ValorAvulso(esquema_.simples[tipoSimples], valor, atributo, motivo);
}

bool CasaPadrao(const TPadrao& p, std::string_view v) { return Casa(p, v, -1); }
size_t UrisLidos() { return urisLidos; }
bool CasaPeloAutomato(const TPadrao& p, std::string_view v) { return PeloAutomato(p, v); }

const TEsquema* EsquemaGeradoPara(const std::string& caminho) {
    const std::filesystem::path arquivo(caminho);
    const std::string nome = arquivo.filename().string();
    for (const TEsquema* e : kEsquemas) {
        if (e->raiz != nome) continue;
        // The same files, byte for byte, as the tables were made from.
        bool iguais = true;
        for (uint16_t i = 0; i < e->nArquivos && iguais; ++i) {
            const std::filesystem::path p = arquivo.parent_path() / std::string(e->arquivos[i].nome);
            std::string bytes;
            try {
                bytes = rtl::ReadFileBytes(p.string());
            } catch (const std::exception&) {
                iguais = false;
                break;
            }
            iguais = HashEsquema(bytes) == e->arquivos[i].hash;
        }
        if (iguais) return e;
    }
    return nullptr;
}

TLeituraDireta ValidarGerado(const TEsquema& esquema, std::string_view xml, std::vector<std::string>* erros) {
    if (erros) erros->clear();
    if (xml.size() > leitor::kTextoMaximo) return TLeituraDireta::ForaDoSubconjunto;
    thread_local leitor::TNomes nomes;
    nomes.Limitar();
    TValidacao v(esquema, xml, erros);
    leitor::TLeitor<TValidacao> l(xml, v, nomes);
    if (!l.Ler()) {
        if (erros) erros->clear();
        return TLeituraDireta::ForaDoSubconjunto;
    }
    switch (v.Resultado()) {
        case TResultado::Valido: return TLeituraDireta::Valido;
        case TResultado::Invalido: return TLeituraDireta::Invalido;
        case TResultado::Incerto: break;
    }
    if (erros) erros->clear();
    return TLeituraDireta::ForaDoSubconjunto;
}

}  // namespace xml::detail
