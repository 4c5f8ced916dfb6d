#pragma once
// A reader of the plain XML that documents are written in (UTF-8, no DTD, no
// comments or processing instructions, no prefixes), for the schema
// validators of the XML layer; not for use outside platform/xml. The reader is
// strict: whatever it does not know for certain to be well-formed plain XML
// makes Ler() false, and the caller leaves the text to the library's parser.
//
// The handler H gets, in document order:
//   Inicio(local name, default namespace (interned, null for none), whether
//          the tag declares it, number of attributes, their names, their
//          values, start of the tag)
//   Fim()                      the element opened last ends
//   Texto(data, size)          character data (references replaced)
//   CData(data, size)          a CDATA section
// A handler that also has
//   Folha(local name, default namespace, start of the tag, data, size)
// gets an element with no attributes whose whole content is plain text (no
// reference, markup or byte beyond ASCII) in that one call, in place of
// Inicio, Texto (when the text is not empty) and Fim.
// H::kAmpersandComoReferencia: an ampersand in an attribute value goes on as
// "&#38;" (what the library's parser hands its validator).
#include <cstdint>
#include <cstring>
#include <deque>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/Strings.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace xml::detail::leitor {

using Ch = unsigned char;

inline const Ch* U(const char* s) { return reinterpret_cast<const Ch*>(s); }

inline constexpr std::string_view kXmlNs = "http://www.w3.org/XML/1998/namespace";
inline constexpr std::string_view kXmlnsNs = "http://www.w3.org/2000/xmlns/";
// The parser's own limits without XML_PARSE_HUGE, with a margin.
inline constexpr size_t kProfundidadeMaxima = 200;
inline constexpr size_t kTextoMaximo = 8u << 20;

// A stack of at most N entries, kept in place (the reader's depth is bounded).
// It holds where its entries end, so the top is at hand with no multiplication.
template <class T, size_t N>
class TPilha {
    static_assert(std::is_trivially_destructible_v<T>);

public:
    TPilha() : fim_(Itens()) {}
    TPilha(const TPilha&) = delete;
    TPilha& operator=(const TPilha&) = delete;
    bool empty() const { return fim_ == Itens(); }
    size_t size() const { return static_cast<size_t>(fim_ - Itens()); }
    T& back() { return fim_[-1]; }
    const T& back() const { return fim_[-1]; }
    const T& operator[](size_t i) const { return Itens()[i]; }
    const T* begin() const { return Itens(); }
    const T* end() const { return fim_; }
    template <class... A>
    T& emplace_back(A&&... a) {
        T* novo = ::new (static_cast<void*>(fim_)) T(std::forward<A>(a)...);
        fim_ = novo + 1;
        return *novo;
    }
    void pop_back() { --fim_; }

private:
    T* Itens() { return std::launder(reinterpret_cast<T*>(bytes_)); }
    const T* Itens() const { return std::launder(reinterpret_cast<const T*>(bytes_)); }
    alignas(T) unsigned char bytes_[N * sizeof(T)];
    T* fim_;
};

// Names and namespace URIs as NUL-terminated strings that stay put while the
// validator holds them (the whole run). Kept per thread across runs; an
// open-addressing table, as a document has few distinct names.
class TNomes {
public:
    TNomes() : tabela_(1024) {}

    const Ch* Nome(std::string_view s) {
        if (ocupadas_ * 2 >= tabela_.size()) Crescer();
        const size_t mascara = tabela_.size() - 1;
        for (size_t i = Hash(s) & mascara;; i = (i + 1) & mascara) {
            TEntrada& e = tabela_[i];
            if (!e.nome) {
                const std::string& g = guardados_.emplace_back(s);
                e = {U(g.c_str()), s.size()};
                ++ocupadas_;
                return e.nome;
            }
            if (e.tamanho == s.size() && std::memcmp(e.nome, s.data(), s.size()) == 0) return e.nome;
        }
    }
    // Only between runs: the validator holds none of the names then.
    void Limitar() {
        if (ocupadas_ > 4096) {
            tabela_.assign(1024, TEntrada{});
            guardados_.clear();
            ocupadas_ = 0;
        }
    }

private:
    struct TEntrada {
        const Ch* nome = nullptr;
        size_t tamanho = 0;
    };
    // The stored names stay where they are; only the table is rebuilt.
    void Crescer() {
        std::vector<TEntrada> antiga(tabela_.size() * 2);
        antiga.swap(tabela_);
        const size_t mascara = tabela_.size() - 1;
        for (const TEntrada& e : antiga) {
            if (!e.nome) continue;
            size_t i = Hash(std::string_view(reinterpret_cast<const char*>(e.nome), e.tamanho)) & mascara;
            while (tabela_[i].nome) i = (i + 1) & mascara;
            tabela_[i] = e;
        }
    }
    // The first and the last eight bytes and the length: names differ there.
    static size_t Hash(std::string_view s) {
        const size_t n = s.size();
        uint64_t a = 0, b = n;
        if (n >= 8) {
            std::memcpy(&a, s.data(), 8);
            std::memcpy(&b, s.data() + n - 8, 8);
            b += n;
        } else if (n > 0) {
            auto c = [&](size_t i) { return static_cast<uint64_t>(static_cast<unsigned char>(s[i])); };
            a = c(0) | c(n / 2) << 8 | c(n - 1) << 16 | c(n > 1 ? 1 : 0) << 24 | c(n > 2 ? n - 2 : 0) << 32;
        }
        const uint64_t h = a * 0x9E3779B97F4A7C15ull ^ b * 0xC2B2AE3D27D4EB4Full;
        return static_cast<size_t>(h ^ (h >> 31));
    }

    std::deque<std::string> guardados_;
    std::vector<TEntrada> tabela_;
    size_t ocupadas_ = 0;
};

// Classes of bytes. simples: plain text (no markup, no reference, no control
// character, ASCII); nomeInicial, nome: the ASCII name characters (no colon).
struct TTabela {
    bool simples[256] = {};
    bool nomeInicial[256] = {};
    bool nome[256] = {};
    TTabela() {
        for (int c = 0x20; c < 0x80; ++c) simples[c] = true;
        simples[static_cast<int>('\t')] = simples[static_cast<int>('\n')] = true;
        for (char c : {'<', '&', ']'}) simples[static_cast<unsigned char>(c)] = false;
        for (int c = 0; c < 256; ++c) {
            nomeInicial[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
            nome[c] = nomeInicial[c] || (c >= '0' && c <= '9') || c == '-' || c == '.';
        }
    }
};
inline const TTabela kTabela;

inline bool NomeInicial(unsigned char c) { return kTabela.nomeInicial[c]; }

// The first byte from p on (before fim) that is not plain text, or that is
// not a name character: sixteen bytes at a time while sixteen remain, the
// same classes as kTabela.
[[gnu::always_inline]] inline const char* FimDoSimples(const char* p, const char* fim) {
#if defined(__SSE2__)
    const __m128i espaco = _mm_set1_epi8(0x20), tab = _mm_set1_epi8('\t'), linha = _mm_set1_epi8('\n');
    const __m128i menor = _mm_set1_epi8('<'), ecomercial = _mm_set1_epi8('&'), colchete = _mm_set1_epi8(']');
    for (; fim - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Below the space (as signed bytes: 0x80 and above too), but for tab and line feed.
        __m128i fora = _mm_andnot_si128(_mm_or_si128(_mm_cmpeq_epi8(v, tab), _mm_cmpeq_epi8(v, linha)),
                                        _mm_cmplt_epi8(v, espaco));
        fora = _mm_or_si128(fora, _mm_or_si128(_mm_cmpeq_epi8(v, menor),
                                               _mm_or_si128(_mm_cmpeq_epi8(v, ecomercial), _mm_cmpeq_epi8(v, colchete))));
        if (const unsigned m = static_cast<unsigned>(_mm_movemask_epi8(fora))) return p + __builtin_ctz(m);
    }
#endif
    while (p < fim && kTabela.simples[static_cast<unsigned char>(*p)]) ++p;
    return p;
}
[[gnu::always_inline]] inline const char* FimDoNome(const char* p, const char* fim) {
#if defined(__SSE2__)
    const __m128i a = _mm_set1_epi8('a' - 1), z = _mm_set1_epi8('z' + 1), zero = _mm_set1_epi8('0' - 1),
                  nove = _mm_set1_epi8('9' + 1), caixa = _mm_set1_epi8(0x20), sublinhado = _mm_set1_epi8('_'),
                  hifen = _mm_set1_epi8('-'), ponto = _mm_set1_epi8('.');
    for (; fim - p >= 16; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        // Letters of either case (signed: bytes from 0x80 on are none), digits, '_', '-', '.'.
        const __m128i minuscula = _mm_or_si128(v, caixa);
        __m128i nome = _mm_and_si128(_mm_cmpgt_epi8(minuscula, a), _mm_cmplt_epi8(minuscula, z));
        nome = _mm_or_si128(nome, _mm_and_si128(_mm_cmpgt_epi8(v, zero), _mm_cmplt_epi8(v, nove)));
        nome = _mm_or_si128(nome, _mm_or_si128(_mm_cmpeq_epi8(v, sublinhado),
                                               _mm_or_si128(_mm_cmpeq_epi8(v, hifen), _mm_cmpeq_epi8(v, ponto))));
        if (const unsigned m = ~static_cast<unsigned>(_mm_movemask_epi8(nome)) & 0xFFFF) return p + __builtin_ctz(m);
    }
#endif
    while (p < fim && kTabela.nome[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

// The first and the last word of n bytes (one to two words long) at a and b
// are the same.
template <class W>
inline bool PontasIguais(const char* a, const char* b, size_t n) {
    W a0, a1, b0, b1;
    std::memcpy(&a0, a, sizeof(W));
    std::memcpy(&b0, b, sizeof(W));
    std::memcpy(&a1, a + n - sizeof(W), sizeof(W));
    std::memcpy(&b1, b + n - sizeof(W), sizeof(W));
    return ((a0 ^ b0) | (a1 ^ b1)) == 0;
}

// Whether the n bytes at a and b are the same. Names are short: up to 16
// bytes they are compared in two overlapping words, with no call.
[[gnu::always_inline]] inline bool BytesIguais(const char* a, const char* b, size_t n) {
    if (n >= 8 && n <= 16) return PontasIguais<uint64_t>(a, b, n);
    if (n >= 4 && n < 8) return PontasIguais<uint32_t>(a, b, n);
    if (n < 4) {
        for (size_t i = 0; i < n; ++i)
            if (a[i] != b[i]) return false;
        return true;
    }
    return std::memcmp(a, b, n) == 0;
}
inline bool Espaco(char c) { return c == ' ' || c == '\t' || c == '\n'; }

template <class H>
class TLeitor {
public:
    TLeitor(std::string_view xml, H& h, TNomes& nomes) : p_(xml.data()), fim_(xml.data() + xml.size()), h_(h), nomes_(nomes) {}

    // False: outside the subset (or not well-formed); the library decides.
    bool Ler() {
        if (!Declaracao()) return false;
        PularEspacos();
        if (p_ >= fim_ || *p_ != '<' || p_ + 1 >= fim_ || !NomeInicial(static_cast<unsigned char>(p_[1])))
            return false;
        if (!Elementos()) return false;
        PularEspacos();
        return p_ == fim_;
    }

private:
    struct TAberto {
        std::string_view nome;
        const Ch* uri;  // default namespace in scope for the children
    };

    [[gnu::always_inline]] void PularEspacos() {
        while (p_ < fim_ && Espaco(*p_)) ++p_;
    }
    bool Literal(std::string_view s) {
        if (static_cast<size_t>(fim_ - p_) < s.size() || std::memcmp(p_, s.data(), s.size()) != 0) return false;
        p_ += s.size();
        return true;
    }
    [[gnu::always_inline]] bool Nome(std::string_view& out) {
        const char* i = p_;
        if (i >= fim_ || !NomeInicial(static_cast<unsigned char>(*i))) return false;
        i = FimDoNome(i + 1, fim_);
        if (i < fim_ && *i == ':') return false;  // prefixes: left to the library
        if (i - p_ > 1000) return false;
        out = std::string_view(p_, static_cast<size_t>(i - p_));
        p_ = i;
        return true;
    }

    // <?xml version="1.0" encoding="UTF-8" standalone="yes"?>, the last two
    // optional, or nothing at all.
    bool Declaracao() {
        if (!Literal("<?xml")) return !(fim_ - p_ >= 2 && p_[0] == '<' && p_[1] == '?');
        const char* nomes[] = {"version", "encoding", "standalone"};
        size_t proximo = 0;
        bool versao = false;
        for (;;) {
            const char* antes = p_;
            PularEspacos();
            if (Literal("?>")) return versao;
            if (p_ == antes) return false;
            std::string_view nome;
            if (!Nome(nome)) return false;
            while (proximo < 3 && nome != nomes[proximo]) ++proximo;
            if (proximo == 3 || (proximo > 0 && !versao)) return false;
            PularEspacos();
            if (!Literal("=")) return false;
            PularEspacos();
            if (p_ >= fim_ || (*p_ != '"' && *p_ != '\'')) return false;
            const char aspas = *p_++;
            const char* ini = p_;
            while (p_ < fim_ && *p_ != aspas) ++p_;
            if (p_ >= fim_) return false;
            std::string_view valor(ini, static_cast<size_t>(p_ - ini));
            ++p_;
            if (proximo == 0) {
                if (valor != "1.0") return false;
                versao = true;
            } else if (proximo == 1) {
                if (valor.size() != 5) return false;
                for (size_t i = 0; i < 5; ++i)
                    if ((valor[i] | (i == 3 || i == 4 ? 0 : 0x20)) != "utf-8"[i]) return false;
            } else if (valor != "yes" && valor != "no") {
                return false;
            }
            ++proximo;
        }
    }

    // One UTF-8 character at p_ (not plain ASCII): appended when valid XML.
    bool Multibyte(std::string* out) {
        const auto* s = reinterpret_cast<const unsigned char*>(p_);
        const size_t resta = static_cast<size_t>(fim_ - p_);
        const unsigned c = s[0];
        size_t n;
        unsigned lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF) n = 2;
        else if (c >= 0xE0 && c <= 0xEF) {
            n = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;  // no surrogates
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        if (resta < n || s[1] < lo || s[1] > hi) return false;
        for (size_t i = 2; i < n; ++i)
            if (s[i] < 0x80 || s[i] > 0xBF) return false;
        if (c == 0xEF && s[1] == 0xBF && (s[2] == 0xBE || s[2] == 0xBF)) return false;  // U+FFFE, U+FFFF
        if (out) out->append(p_, n);
        p_ += n;
        return true;
    }

    // A reference at p_ ('&'): the predefined entities and character
    // references. In attribute values an ampersand goes on as "&#38;", the
    // way the library's parser hands it to the validator.
    bool Referencia(std::string& out, bool atributo) {
        ++p_;
        if (p_ < fim_ && *p_ == '#') {
            ++p_;
            const bool hexa = p_ < fim_ && *p_ == 'x';
            if (hexa) ++p_;
            unsigned long cp = 0;
            const char* ini = p_;
            while (p_ < fim_ && *p_ != ';') {
                const char c = *p_;
                int d;
                if (c >= '0' && c <= '9') d = c - '0';
                else if (hexa && c >= 'a' && c <= 'f') d = c - 'a' + 10;
                else if (hexa && c >= 'A' && c <= 'F') d = c - 'A' + 10;
                else return false;
                cp = cp * (hexa ? 16 : 10) + static_cast<unsigned long>(d);
                if (cp > 0x10FFFF) return false;
                ++p_;
            }
            if (p_ >= fim_ || p_ == ini) return false;
            ++p_;
            const bool valido = cp == 0x9 || cp == 0xA || cp == 0xD || (cp >= 0x20 && cp <= 0xD7FF) ||
                                (cp >= 0xE000 && cp <= 0xFFFD) || (cp >= 0x10000 && cp <= 0x10FFFF);
            if (!valido) return false;
            if (cp == '&' && atributo && H::kAmpersandComoReferencia) out += "&#38;";
            else out += rtl::Utf8Char(static_cast<char32_t>(cp));
            return true;
        }
        static constexpr struct {
            std::string_view nome;
            std::string_view texto, noAtributo;
        } kEntidades[] = {{"amp;", "&", "&#38;"}, {"lt;", "<", "<"}, {"gt;", ">", ">"},
                          {"quot;", "\"", "\""},   {"apos;", "'", "'"}};
        for (const auto& e : kEntidades)
            if (Literal(e.nome)) {
                out += atributo && H::kAmpersandComoReferencia ? e.noAtributo : e.texto;
                return true;
            }
        return false;
    }

    // Attribute value between quotes; white space characters become spaces
    // (no DTD: every attribute is CDATA).
    bool ValorAtributo(std::string& out) {
        if (p_ >= fim_ || (*p_ != '"' && *p_ != '\'')) return false;
        const char aspas = *p_++;
        out.clear();
        for (;;) {
            if (p_ >= fim_ || out.size() > kTextoMaximo) return false;
            // A run of bytes kept as they are: plain text, ']' too, but the
            // quote, tab and line feed.
            const char* ini = p_;
            for (; p_ < fim_; ++p_) {
                const unsigned char c = static_cast<unsigned char>(*p_);
                if (!(kTabela.simples[c] || c == ']') || c == static_cast<unsigned char>(aspas) || c == '\t' ||
                    c == '\n')
                    break;
            }
            if (p_ != ini) {
                out.append(ini, static_cast<size_t>(p_ - ini));
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == static_cast<unsigned char>(aspas)) {
                ++p_;
                return true;
            }
            if (c == '\t' || c == '\n') {
                out += ' ';
                ++p_;
            } else if (c == '&') {
                if (!Referencia(out, true)) return false;
            } else if (c >= 0x80) {
                if (!Multibyte(&out)) return false;
            } else {
                return false;  // '<', CR, control characters
            }
        }
    }

    bool Texto() {
        const char* ini = p_;
        bool copiado = false;
        texto_.clear();
        for (;;) {
            p_ = FimDoSimples(p_, fim_);
            if (p_ >= fim_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == '<') break;
            if (c == ']') {
                if (fim_ - p_ >= 3 && p_[1] == ']' && p_[2] == '>') return false;
                ++p_;
            } else if (c >= 0x80) {
                if (!Multibyte(nullptr)) return false;
            } else if (c == '&') {
                if (!copiado) texto_.assign(ini, static_cast<size_t>(p_ - ini));
                else texto_.append(marca_, static_cast<size_t>(p_ - marca_));
                copiado = true;
                if (!Referencia(texto_, false)) return false;
                marca_ = p_;
            } else {
                return false;  // CR, control characters
            }
        }
        if (p_ == ini) return true;
        if (copiado) {
            texto_.append(marca_, static_cast<size_t>(p_ - marca_));
            if (!texto_.empty()) h_.Texto(texto_.data(), texto_.size());
        } else {
            h_.Texto(ini, static_cast<size_t>(p_ - ini));
        }
        return true;
    }

    bool CData() {
        const char* ini = p_;
        for (;;) {
            while (p_ < fim_ && (kTabela.simples[static_cast<unsigned char>(*p_)] || *p_ == '<' || *p_ == '&'))
                ++p_;
            if (p_ >= fim_) return false;
            const unsigned char c = static_cast<unsigned char>(*p_);
            if (c == ']') {
                if (fim_ - p_ >= 3 && p_[1] == ']' && p_[2] == '>') break;
                ++p_;
            } else if (c >= 0x80) {
                if (!Multibyte(nullptr)) return false;
            } else {
                return false;
            }
        }
        // An empty section too: the parser reports it (and in element-only
        // content the validator refuses it).
        h_.CData(ini, static_cast<size_t>(p_ - ini));
        p_ += 3;
        return true;
    }

    bool Inicio() {
        const char* inicio = p_;
        ++p_;  // '<'
        std::string_view nome;
        if (!Nome(nome)) return false;
        const Ch* uri = pilha_.empty() ? nullptr : pilha_.back().uri;
        const Ch* declarado = nullptr;
        bool temDeclaracao = false;
        size_t n = 0;
        // The usual start tag closes right after its name.
        const bool semAtributos = p_ < fim_ && *p_ == '>';
        while (!semAtributos) {
            const char* antes = p_;
            PularEspacos();
            if (p_ >= fim_) return false;
            if (*p_ == '>' || *p_ == '/') break;
            if (p_ == antes) return false;  // attributes apart by white space
            std::string_view nomeAtributo;
            if (!Nome(nomeAtributo)) return false;
            PularEspacos();
            if (!Literal("=")) return false;
            PularEspacos();
            if (n == valores_.size()) valores_.emplace_back();
            if (!ValorAtributo(valores_[n])) return false;
            for (size_t i = 0; i < n; ++i)
                if (nomesAtributos_[i] == nomeAtributo) return false;
            if (temDeclaracao && nomeAtributo == "xmlns") return false;
            if (nomeAtributo == "xmlns") {
                const std::string& v = valores_[n];
                if (v.empty() || v.find('&') != std::string::npos || v == kXmlNs || v == kXmlnsNs) return false;
                declarado = nomes_.Nome(v);
                temDeclaracao = true;
                continue;
            }
            if (n == nomesAtributos_.size()) nomesAtributos_.emplace_back();
            nomesAtributos_[n] = nomeAtributo;
            ++n;
        }
        const bool vazio = *p_ == '/';
        if (vazio && !Literal("/>")) return false;
        if (!vazio) ++p_;
        if (temDeclaracao) uri = declarado;

        if (pilha_.size() >= kProfundidadeMaxima) return false;
        if constexpr (requires { h_.Folha(nome, uri, inicio, p_, n); }) {
            // <x>text</x>: the text and the end tag read here, at once.
            if ((semAtributos || (!vazio && n == 0 && !temDeclaracao)) && !pilha_.empty()) {
                const char* fimTexto = FimDoSimples(p_, fim_);
                if (fim_ - fimTexto > 2 && fimTexto[0] == '<' && fimTexto[1] == '/')
                    if (const char* depois = FimExato(fimTexto + 2, nome)) {
                        h_.Folha(nome, uri, inicio, p_, static_cast<size_t>(fimTexto - p_));
                        p_ = depois;
                        return true;
                    }
            }
        }
        h_.Inicio(nome, uri, temDeclaracao, n, nomesAtributos_.data(), valores_.data(), inicio);
        if (vazio) h_.Fim();
        else pilha_.emplace_back(TAberto{nome, uri});
        return true;
    }

    // The usual end tag at p (after "</"): the name and '>' right after it.
    // Where it ends, or null when the tag is written otherwise (or is not
    // that element's). The name lies before p in the same text.
    [[gnu::always_inline]] const char* FimExato(const char* p, std::string_view esperado) const {
#if defined(__SSE2__)
        // Sixteen bytes at a time.
        if (esperado.size() < 16 && fim_ - p > 16) {
            const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(esperado.data()));
            const unsigned iguais = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b)));
            if ((~iguais & ((1u << esperado.size()) - 1)) == 0 && p[esperado.size()] == '>')
                return p + esperado.size() + 1;
            return nullptr;
        }
#endif
        if (static_cast<size_t>(fim_ - p) <= esperado.size() || !BytesIguais(p, esperado.data(), esperado.size()) ||
            p[esperado.size()] != '>')
            return nullptr;
        return p + esperado.size() + 1;
    }

    [[gnu::always_inline]] bool Fim() {
        p_ += 2;  // "</"
        // The name of the open element, and nothing more of a name.
        const std::string_view esperado = pilha_.back().nome;
        if (const char* depois = FimExato(p_, esperado)) {
            p_ = depois;
            pilha_.pop_back();
            h_.Fim();
            return true;
        }
        if (static_cast<size_t>(fim_ - p_) < esperado.size() || !BytesIguais(p_, esperado.data(), esperado.size()))
            return false;
        p_ += esperado.size();
        if (p_ < fim_ && (kTabela.nome[static_cast<unsigned char>(*p_)] || *p_ == ':')) return false;
        PularEspacos();
        if (!Literal(">")) return false;
        pilha_.pop_back();
        h_.Fim();
        return true;
    }

    // The root element and everything inside it.
    bool Elementos() {
        do {
            if (p_ >= fim_) return false;
            if (*p_ != '<') {
                if (pilha_.empty() || !Texto()) return false;
                continue;
            }
            if (p_ + 1 >= fim_) return false;
            const char c = p_[1];
            if (c == '/') {
                if (pilha_.empty() || !Fim()) return false;
            } else if (c == '!') {
                if (pilha_.empty() || !Literal("<![CDATA[") || !CData()) return false;
            } else if (!Inicio()) {
                return false;
            }
        } while (!pilha_.empty());
        return true;
    }

    const char* p_;
    const char* fim_;
    H& h_;
    TNomes& nomes_;
    TPilha<TAberto, kProfundidadeMaxima> pilha_;
    std::vector<std::string> valores_;
    std::vector<std::string_view> nomesAtributos_;
    std::string texto_;
    const char* marca_ = nullptr;
};


}  // namespace xml::detail::leitor
