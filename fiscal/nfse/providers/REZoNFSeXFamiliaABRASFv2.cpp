/*
 * Builds the SOAP bodies of the ABRASF NFS-e services and turns their answers into results on the
 * response objects. On the way out, a service operation goes through Chamar, which has
 * MontarChamada fill a TChamadaSoap from the name tables and body builders here and then executes
 * it. On the way back, small text-to-text steps, chained by TratarRetorno in the order given,
 * strip wrappings and noise until the text can be parsed. The node readers after them take
 * messages, protocol, cancellation and notes from the parsed answer. The text helpers keep no
 * state; what is shared lives in the provider's configuration and in the response being filled.
 */
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "platform/rtl/Segredos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

// ---------------------------------------------------------------------------
// Carrying

namespace {

// Copies the stretches between special characters in one go, with "de" marking the start of what
// is not yet copied. Quotes are left as they are, so the result fits element text, not attribute
// values.
void AnexarEscapado(std::string& r, std::string_view s) {
    size_t de = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        const char* troca = c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : nullptr;
        if (!troca) continue;
        r.append(s.data() + de, i - de);
        r += troca;
        de = i + 1;
    }
    r.append(s.data() + de, s.size() - de);
}

}  // namespace

// The same message can travel as escaped text, inside CDATA or as plain markup. With cgEscapado
// "<a>" becomes "&lt;a&gt;", so the receiver sees a string and not child elements.
std::string Carregar(std::string_view mensagem, TCarga carga) {
    switch (carga) {
        case cgEscapado: {
            std::string r;
            // The extra eighth is a guess at the growth from escaping; a message with more markup
            // still fits, at the cost of a reallocation.
            r.reserve(mensagem.size() + mensagem.size() / 8);
            AnexarEscapado(r, mensagem);
            return r;
        }
        case cgCDATA: return "<![CDATA[" + std::string(mensagem) + "]]>";
        default: return std::string(mensagem);
    }
}

// For plain values. Elemento itself inserts its content unescaped, so a value with "&" or "<" has
// to come through here.
std::string ElementoEscapado(std::string_view nome, std::string_view valor) {
    return Elemento(nome, xml::EscapeText(valor));
}

// Overwrites the content of the elements called nome with asterisks, one per byte. The search is
// exact, so nome must be given as the tag writes it, with its case and prefix.
std::string MascararConteudo(std::string t, std::string_view nome) {
    const std::string abre = "<" + std::string(nome), fecha = "</" + std::string(nome) + ">";
    for (size_t i = t.find(abre); i != std::string::npos; i = t.find(abre, i + 1)) {
        const size_t depois = i + abre.size();
        // The character after the name must end it. Otherwise "Senha" would also match the start
        // of "<SenhaNova>".
        if (depois >= t.size() || (t[depois] != '>' && t[depois] != ' ')) continue;
        const size_t a = t.find('>', i), f = t.find(fecha, i);
        // Without a closing tag after this one there is no content to delimit, so the scan ends
        // there.
        if (a == std::string::npos || f == std::string::npos || f < a) break;
        // The replacement has the same length, so the positions in the text stay valid for the
        // next search: "<Senha>abc</Senha>" becomes "<Senha>***</Senha>".
        t.replace(a + 1, f - a - 1, std::string(f - a - 1, '*'));
    }
    return t;
}

// Content and attributes go in as given. The attributes need their own leading space, as
// DeclaracaoPadrao supplies; without it they would run into the element name.
std::string Elemento(std::string_view nome, std::string_view conteudo, std::string_view atributos) {
    std::string r;
    // The 5 covers the punctuation: "<", ">", "</" and ">".
    r.reserve(nome.size() * 2 + conteudo.size() + atributos.size() + 5);
    r += '<';
    r += nome;
    r += atributos;
    r += '>';
    r += conteudo;
    r += "</";
    r += nome;
    r += '>';
    return r;
}

// Header and message become two sibling elements under the operation, both carried the same way.
// prefixoFilhos includes its colon when there is one, since it is joined directly to the names.
std::string CorpoPadraoA(std::string_view operacao, const std::string& cabecalho, const std::string& mensagem,
                         TCarga carga, std::string_view prefixoFilhos, std::string_view atributos) {
    const std::string p(prefixoFilhos);
    return Elemento(operacao,
                    Elemento(p + "nfseCabecMsg", Carregar(cabecalho, carga)) +
                        Elemento(p + "nfseDadosMsg", Carregar(mensagem, carga)),
                    atributos);
}

// The form with a single argument: no header element, and the caller names the one that holds the
// message.
std::string CorpoPadraoB(std::string_view operacao, std::string_view dados, const std::string& mensagem,
                         TCarga carga, std::string_view atributos) {
    return Elemento(operacao, Elemento(dados, Carregar(mensagem, carga)), atributos);
}

// The names are listed in full because they do not follow from one another: ConsultarNfsePorFaixa
// is answered by ConsultarNfseFaixaResposta, and RecepcionarLoteRps by EnviarLoteRpsResposta. The
// entries are static, so the returned reference stays valid.
const TNomesABRASF& NomesABRASF(TServicoNFSe s) {
    static const TNomesABRASF Nenhum{};
    static const TNomesABRASF Recepcionar{"RecepcionarLoteRpsRequest", "RecepcionarLoteRps", "EnviarLoteRpsResposta"};
    static const TNomesABRASF Sincrono{"RecepcionarLoteRpsSincronoRequest", "RecepcionarLoteRpsSincrono",
                                       "EnviarLoteRpsSincronoResposta"};
    static const TNomesABRASF Gerar{"GerarNfseRequest", "GerarNfse", "GerarNfseResposta"};
    static const TNomesABRASF Lote{"ConsultarLoteRpsRequest", "ConsultarLoteRps", "ConsultarLoteRpsResposta"};
    static const TNomesABRASF Faixa{"ConsultarNfsePorFaixaRequest", "ConsultarNfsePorFaixa",
                                    "ConsultarNfseFaixaResposta"};
    static const TNomesABRASF Rps{"ConsultarNfsePorRpsRequest", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"};
    static const TNomesABRASF Prestado{"ConsultarNfseServicoPrestadoRequest", "ConsultarNfseServicoPrestado",
                                       "ConsultarNfseServicoPrestadoResposta"};
    static const TNomesABRASF Tomado{"ConsultarNfseServicoTomadoRequest", "ConsultarNfseServicoTomado",
                                     "ConsultarNfseServicoTomadoResposta"};
    static const TNomesABRASF Cancelar{"CancelarNfseRequest", "CancelarNfse", "CancelarNfseResposta"};
    static const TNomesABRASF Substituir{"SubstituirNfseRequest", "SubstituirNfse", "SubstituirNfseResposta"};
    switch (s) {
        case svRecepcionar: return Recepcionar;
        case svRecepcionarSincrono: return Sincrono;
        case svGerarNFSe: return Gerar;
        case svConsultarLote: return Lote;
        case svConsultarNFSePorFaixa: return Faixa;
        case svConsultarNFSeRps: return Rps;
        case svConsultarNFSeServicoPrestado: return Prestado;
        case svConsultarNFSeServicoTomado: return Tomado;
        case svCancelarNFSe: return Cancelar;
        case svSubstituirNFSe: return Substituir;
        // A service outside the table gets empty names, which ChamadaPadraoNfse takes as not
        // supported.
        default: return Nenhum;
    }
}

// Here the request element has the plain operation name, without the "Request" ending of the other
// table. ConsultarSituacao and ConsultarNFSe exist in this one, while the synchronous, GerarNfse
// and substitution services get the empty entry.
const TNomesABRASF& NomesABRASFv1(TServicoNFSe s) {
    static const TNomesABRASF Nenhum{};
    static const TNomesABRASF Recepcionar{"RecepcionarLoteRps", "RecepcionarLoteRps", "EnviarLoteRpsResposta"};
    static const TNomesABRASF Situacao{"ConsultarSituacaoLoteRps", "ConsultarSituacaoLoteRps",
                                       "ConsultarSituacaoLoteRpsResposta"};
    static const TNomesABRASF Lote{"ConsultarLoteRps", "ConsultarLoteRps", "ConsultarLoteRpsResposta"};
    static const TNomesABRASF Rps{"ConsultarNfsePorRps", "ConsultarNfsePorRps", "ConsultarNfseRpsResposta"};
    static const TNomesABRASF Nfse{"ConsultarNfse", "ConsultarNfse", "ConsultarNfseResposta"};
    static const TNomesABRASF Cancelar{"CancelarNfse", "CancelarNfse", "CancelarNfseResposta"};
    switch (s) {
        case svRecepcionar: return Recepcionar;
        case svConsultarSituacao: return Situacao;
        case svConsultarLote: return Lote;
        case svConsultarNFSeRps: return Rps;
        case svConsultarNFSe: return Nfse;
        case svCancelarNFSe: return Cancelar;
        default: return Nenhum;
    }
}

// The leading space lets the result be passed straight to Elemento as attributes or inserted right
// after a tag name.
std::string DeclaracaoPadrao(std::string_view valor) { return " xmlns=\"" + xml::EscapeAttribute(valor) + "\""; }

// Unlike DeclaracaoPadrao, this one has no leading space: it is an item for the NameSpaces list of
// a call.
std::string DeclaracaoNS(std::string_view prefixo, std::string_view valor) {
    return "xmlns:" + std::string(prefixo) + "=\"" + std::string(valor) + "\"";
}

// ---------------------------------------------------------------------------
// Answer steps

namespace {

// The position i may equal the size of s, which compares against an empty piece, but must not
// exceed it, because substr would throw.
bool Comeca(std::string_view s, size_t i, std::string_view x) { return s.substr(i, x.size()) == x; }

// Nome is written without "&" and ";". Texto must not be longer than the whole written entity,
// because Entidades decodes in place and would otherwise overwrite text it has not read yet.
struct TEntidade {
    std::string_view Nome;
    std::string_view Texto;
};

// The entities the answers carry: markup, two numeric ones and the accented
// letters of Portuguese.
constexpr TEntidade TabelaEntidades[] = {
    {"amp", "&"},       {"lt", "<"},        {"gt", ">"},        {"quot", "\""},     {"#39", "'"},
    {"#45", "-"},       {"apos", "'"},      {"aacute", "á"},    {"Aacute", "Á"},    {"acirc", "â"},
    {"Acirc", "Â"},     {"atilde", "ã"},    {"Atilde", "Ã"},    {"agrave", "à"},    {"Agrave", "À"},
    {"eacute", "é"},    {"Eacute", "É"},    {"ecirc", "ê"},     {"Ecirc", "Ê"},     {"iacute", "í"},
    {"Iacute", "Í"},    {"oacute", "ó"},    {"Oacute", "Ó"},    {"otilde", "õ"},    {"Otilde", "Õ"},
    {"ocirc", "ô"},     {"Ocirc", "Ô"},     {"uacute", "ú"},    {"Uacute", "Ú"},    {"uuml", "ü"},
    {"Uuml", "Ü"},      {"ccedil", "ç"},    {"Ccedil", "Ç"},
};

// On a match, fim receives the position just after the ";". Without one the result is null and fim
// keeps its value.
const TEntidade* EntidadeEm(std::string_view s, size_t i, size_t& fim) {
    // s[i] is '&'. The markup ones first, by their letters: an escaped answer
    // holds little else.
    const size_t resta = s.size() - i;
    if (resta >= 4) {
        const char a = s[i + 1], b = s[i + 2], c = s[i + 3];
        if (b == 't' && c == ';' && (a == 'l' || a == 'g')) {
            fim = i + 4;
            // The fixed indexes here and below, 0 to 3, rely on amp, lt, gt and quot heading the
            // table in that order.
            return &TabelaEntidades[a == 'l' ? 1 : 2];
        }
        if (resta >= 5 && a == 'a' && b == 'm' && c == 'p' && s[i + 4] == ';') {
            fim = i + 5;
            return &TabelaEntidades[0];
        }
        if (resta >= 6 && a == 'q' && b == 'u' && c == 'o' && s[i + 4] == 't' && s[i + 5] == ';') {
            fim = i + 6;
            return &TabelaEntidades[3];
        }
    }
    // The name runs to the ';' within eight characters.
    const size_t limite = std::min(s.size(), i + 9);
    // The bound leaves room for names of up to seven characters; the longest in the table, such as
    // "aacute", have six. A longer entry would need a wider bound.
    for (size_t j = i + 1; j < limite; ++j) {
        if (s[j] != ';') continue;
        const std::string_view nome = s.substr(i + 1, j - i - 1);
        for (const TEntidade& e : TabelaEntidades)
            if (e.Nome == nome) {
                fim = j + 1;
                return &e;
            }
        // The first ";" ends the name, so an unknown name is given up here instead of searching on
        // to a later ";".
        return nullptr;
    }
    return nullptr;
}

// The first place at or after i holding one of the characters C, or n.
template <char... C>
size_t ProximoDe(const char* d, size_t i, size_t n) {
#if defined(__SSE2__)
    // Compares sixteen bytes at a time while a full block remains, so nothing past n is read. The
    // shorter tail is left to the plain loop below.
    for (; i + 16 <= n; i += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        __m128i m = _mm_setzero_si128();
        ((m = _mm_or_si128(m, _mm_cmpeq_epi8(v, _mm_set1_epi8(C)))), ...);
        // The mask has one bit per byte with the first byte lowest, so the count of trailing zeros
        // is the offset of the first match in the block.
        if (const int bits = _mm_movemask_epi8(m)) return i + static_cast<size_t>(__builtin_ctz(bits));
    }
#endif
    for (; i < n; ++i)
        if (((d[i] == C) || ...)) return i;
    return n;
}

// Moves d[de, ate) to d[w] (w <= de) and returns the new end of what is written.
size_t Mover(char* d, size_t w, size_t de, size_t ate) {
    // Source and target can overlap, which memmove allows and memcpy does not.
    if (w != de) std::memmove(d + w, d + de, ate - de);
    return w + (ate - de);
}

// Whether an entity (named, decimal or hexadecimal) starts at s[i].
bool IniciaEntidade(std::string_view s, size_t i) {
    // Looks at the form alone: a name such as "&xyz;" counts even if it is unknown. "&;" and "&#;"
    // do not, as at least one character is needed before the ";".
    size_t j = i + 1;
    if (j < s.size() && s[j] == '#') {
        ++j;
        // Letters a to f are accepted as digits only after the "x": "&#xD;" is an entity and
        // "&#D;" is not.
        const bool hex = j < s.size() && (s[j] == 'x' || s[j] == 'X');
        if (hex) ++j;
        const size_t ini = j;
        while (j < s.size() && (std::isdigit(static_cast<unsigned char>(s[j])) ||
                                (hex && std::isxdigit(static_cast<unsigned char>(s[j])))))
            ++j;
        return j > ini && j < s.size() && s[j] == ';';
    }
    const size_t ini = j;
    while (j < s.size() && j - ini < 32 && std::isalnum(static_cast<unsigned char>(s[j]))) ++j;
    return j > ini && j < s.size() && s[j] == ';';
}

}  // namespace

std::string Corpo(std::string texto) { return TREZoNFSeXWebservice::CorpoSoap(std::move(texto)); }

// The steps below work in the answer's own buffer: each writes at or before
// the place it reads, so an answer of megabytes is not copied again.

std::string Entidades(std::string texto) {
    // Every entity is longer than its text.
    size_t i = texto.find('&');
    if (i == std::string::npos) return texto;
    const size_t n = texto.size();
    char* d = texto.data();
    // w is where the next byte is written and i where the next is read. As decoding shortens the
    // text, w never passes i.
    size_t w = i;
    while (i < n) {
        // d[i] is '&'.
        size_t fim = 0;
        // Decoding removes one level only. From "&amp;lt;" the "&" is written and reading goes on
        // after the "amp;", so the result is "&lt;" and not "<".
        if (const TEntidade* e = EntidadeEm(texto, i, fim)) {
            std::memcpy(d + w, e->Texto.data(), e->Texto.size());
            w += e->Texto.size();
            i = fim;
        } else {
            // An "&" that starts no entity of the table is kept, and the text after it follows
            // unchanged.
            d[w++] = d[i++];
        }
        const void* prox = i < n ? std::memchr(d + i, '&', n - i) : nullptr;
        const size_t j = prox ? static_cast<size_t>(static_cast<const char*>(prox) - d) : n;
        w = Mover(d, w, i, j);
        i = j;
    }
    texto.resize(w);
    return texto;
}

// Removes the first "<?...?>" wherever it stands; with no closing "?>" the text stays whole.
std::string Declaracao(std::string texto) {
    const size_t ini = texto.find("<?");
    if (ini == std::string::npos) return texto;
    const size_t fim = texto.find("?>", ini);
    if (fim != std::string::npos) texto.erase(ini, fim + 2 - ini);
    return texto;
}

std::string DeclaracaoTodas(std::string texto) {
    // The search resumes at p itself, because the erasure has just moved the following text there
    // and another declaration may start at that point.
    for (size_t p = texto.find("<?"); p != std::string::npos; p = texto.find("<?", p)) {
        const size_t fim = texto.find("?>", p);
        if (fim == std::string::npos) break;
        texto.erase(p, fim + 2 - p);
    }
    return texto;
}

std::string Espacos(std::string texto) {
    // One pass: line breaks dropped; a run of blanks is dropped when a ">"
    // stands before it or a "<" after it.
    const size_t n = texto.size();
    char* d = texto.data();
    size_t i = 0, w = 0;
    while (i < n) {
        // Tabs count as ordinary text here; Quebras is the step that removes them.
        const char c = d[i];
        if (c == '\r' || c == '\n') {
            ++i;
            continue;
        }
        if (c != ' ') {
            const size_t j = ProximoDe<' ', '\r', '\n'>(d, i, n);
            w = Mover(d, w, i, j);
            i = j;
            continue;
        }
        size_t j = i, brancos = 0;
        // Breaks inside the run are swallowed but not counted, so "x \n y" comes out with the two
        // blanks it had.
        while (j < n && (d[j] == ' ' || d[j] == '\r' || d[j] == '\n')) {
            if (d[j] == ' ') ++brancos;
            ++j;
        }
        // The character before is looked up in the written output, which no longer holds dropped
        // breaks or blanks. So "<a> \n <b>" becomes "<a><b>", while the blank in "x y" stays.
        const bool depoisDeTag = w > 0 && d[w - 1] == '>';
        const bool antesDeTag = j < n && d[j] == '<';
        if (!depoisDeTag && !antesDeTag) {
            std::memset(d + w, ' ', brancos);
            w += brancos;
        }
        i = j;
    }
    texto.resize(w);
    return texto;
}

// Takes out line breaks in their various spellings, and turns "<br>" and "<br >" into ";" so that
// joined message lines stay apart: "a<br>b&#13;c" becomes "a;bc".
std::string Quebras(std::string texto) {
    char* d = texto.data();
    size_t n = texto.size();
    // Line breaks and tabs out first: what they split is then one mark.
    size_t i = ProximoDe<'\n', '\r', '\t'>(d, 0, n);
    if (i < n) {
        size_t w = i;
        while (i < n) {
            ++i;   // d[i] is a break or a tab
            const size_t j = ProximoDe<'\n', '\r', '\t'>(d, i, n);
            w = Mover(d, w, i, j);
            i = j;
        }
        texto.resize(w);
        n = w;
    }
    // The view looks into the same buffer that is being rewritten. That works because the writing
    // stays behind the reading place.
    const std::string_view s = texto;
    size_t w = 0, de = 0;
    for (i = ProximoDe<'<', '&'>(d, 0, n); i < n; i = ProximoDe<'<', '&'>(d, i + 1, n)) {
        std::string_view troca;
        size_t tamanho = 0;
        if (d[i] == '<') {
            // The match is exact and lower case, so "<br/>" and "<BR>" are left in the text.
            if (i + 3 < n && d[i + 1] == 'b' && d[i + 2] == 'r') {
                if (d[i + 3] == '>') tamanho = 4, troca = ";";
                else if (d[i + 3] == ' ' && i + 4 < n && d[i + 4] == '>') tamanho = 5, troca = ";";
            }
        } else if (i + 1 < n && (d[i + 1] == '#' || d[i + 1] == 'a')) {
            // These marks are dropped with nothing in their place, including the twice-escaped
            // "&amp;lt;" and "&amp;gt;".
            for (std::string_view x : {"&#xD;", "&#xd;", "&amp;lt;", "&amp;gt;", "&#13;"})
                if (Comeca(s, i, x)) {
                    tamanho = x.size();
                    break;
                }
        }
        if (!tamanho) continue;
        // First the untouched stretch since the last mark, then its replacement. A replacement is
        // one character at most and a mark at least four, so the output cannot overtake the input.
        w = Mover(d, w, de, i);
        if (!troca.empty()) std::memcpy(d + w, troca.data(), troca.size());
        w += troca.size();
        de = i + tamanho;
        // Steps back by one because the loop searches from i + 1; the next search then begins
        // right after the mark.
        i = de - 1;
    }
    w = Mover(d, w, de, n);
    texto.resize(w);
    return texto;
}

// Strips the listed prefixes from start and end tags: "</tc:Numero>" becomes "</Numero>".
// Attributes and xmlns declarations are not touched, and a prefix outside the list stays.
std::string Prefixos(std::string texto) {
    static constexpr std::string_view Lista[] = {"ns1:", "ns2:", "ns3:", "ns4:", "ns5:",
                                                 "tc:",  "ii:",  "p1:",  "nfse:", "m:"};
    const std::string_view s = texto;
    std::string r;
    r.reserve(s.size());
    size_t de = 0;
    for (size_t i = s.find('<'); i != std::string_view::npos; i = s.find('<', i + 1)) {
        const size_t nome = i + 1 < s.size() && s[i + 1] == '/' ? i + 2 : i + 1;
        for (std::string_view p : Lista)
            if (Comeca(s, nome, p)) {
                r.append(s.data() + de, nome - de);
                de = nome + p.size();
                break;
            }
    }
    // A removed prefix moves de past the first character, so zero means that nothing matched and
    // the text can go back as it came.
    if (de == 0) return texto;
    r.append(s.data() + de, s.size() - de);
    return r;
}

// Removes only the markers. What stood between them joins the surrounding text as it is, so markup
// inside becomes part of the document.
std::string SemCDATA(std::string texto) {
    return Substituir(Substituir(std::move(texto), "<![CDATA[", ""), "]]>", "");
}

// A narrower step than Entidades: "&amp;" stays escaped, so an ampersand in the text does not end
// up bare.
std::string Colchetes(std::string texto) {
    return Substituir(Substituir(Substituir(std::move(texto), "&lt;", "<"), "&gt;", ">"), "&quot;", "\"");
}

std::string EComercial(std::string texto) {
    // An "&" that already starts an entity is kept: the answers that escape
    // their text properly would otherwise show "&amp;" for "&".
    std::vector<size_t> soltos;
    for (size_t i = texto.find('&'); i != std::string::npos; i = texto.find('&', i + 1))
        if (!IniciaEntidade(texto, i)) soltos.push_back(i);
    if (soltos.empty()) return texto;
    // Each "&" gains "amp;": the text moves right from the end backwards.
    size_t n = texto.size();
    // Four more characters for each loose "&". Their positions were gathered first so that the
    // text grows once and not at each insertion.
    texto.resize(n + 4 * soltos.size());
    char* d = texto.data();
    size_t w = texto.size();
    // Going from the last one back keeps text not yet moved from being overwritten. For "a&b&c"
    // the size goes from 5 to 13: "c" moves to 12, "amp;" goes to 8, "b&" to 6 and "amp;" to 2,
    // giving "a&amp;b&amp;c".
    for (size_t k = soltos.size(); k-- > 0;) {
        const size_t depois = soltos[k] + 1;
        w -= n - depois;
        std::memmove(d + w, d + depois, n - depois);
        w -= 4;
        std::memcpy(d + w, "amp;", 4);
        // What remains to be moved now ends with this "&", which itself goes along with the next
        // stretch.
        n = depois;
    }
    return texto;
}

std::string Aparar(std::string texto) {
    // The control characters and blanks at both ends, as rtl::Trim.
    auto branco = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    size_t fim = texto.size();
    while (fim > 0 && branco(texto[fim - 1])) --fim;
    // The end goes first, so the erasure at the front has less to move. A text of blanks alone
    // ends up empty.
    texto.erase(fim);
    size_t ini = 0;
    while (ini < texto.size() && branco(texto[ini])) ++ini;
    texto.erase(0, ini);
    return texto;
}

// Some answers are plain text and not XML. Those, the empty text included, become the message of a
// ListaMensagemRetorno with an empty code, so the usual message reading can find them. A text with
// both "<" and ">" passes unchanged.
std::string Envolver(std::string texto) {
    if (texto.find('<') != std::string::npos && texto.find('>') != std::string::npos) return texto;
    std::string r = "<a><ListaMensagemRetorno><MensagemRetorno><Codigo></Codigo><Mensagem>";
    AnexarEscapado(r, texto);
    r += "</Mensagem><Correcao></Correcao></MensagemRetorno></ListaMensagemRetorno></a>";
    return r;
}

std::string UTF8(std::string texto) { return TREZoNFSeXWebservice::NormatizarXmlUTF8(texto); }

// Replaces from left to right and does not look again at what it has put in, so para may contain
// de without the loop repeating.
std::string Substituir(std::string texto, std::string_view de, std::string_view para) {
    // An empty de would match at every position without moving ini forward, and the loop would not
    // end.
    if (de.empty()) return texto;
    size_t i = texto.find(de);
    if (i == std::string::npos) return texto;
    std::string r;
    r.reserve(texto.size());
    size_t ini = 0;
    for (; i != std::string::npos; i = texto.find(de, ini)) {
        r.append(texto, ini, i - ini);
        r += para;
        ini = i + de.size();
    }
    r.append(texto, ini, std::string::npos);
    return r;
}

// The order of the list matters, as a step sees what the one before left. Prefixos, for instance,
// looks for "<", so on an escaped answer it finds nothing until Colchetes or Entidades has run.
std::string TratarRetorno(std::string texto, std::initializer_list<TPassoRetorno> passos) {
    for (TPassoRetorno p : passos) texto = p(std::move(texto));
    return texto;
}

// ---------------------------------------------------------------------------
// Transport

#define QUARV_OPERACAO_FAMILIA(nome, servico)                                                             \
    std::string TREZoNFSeXWebserviceABRASFv2::nome(const std::string& cabecalho, const std::string& mensagem) { \
        return Chamar(servico, cabecalho, mensagem);                                                      \
    }
// The public operations differ only in the service they pass to Chamar. Whether a provider
// supports one is decided by its MontarChamada, not here.
QUARV_OPERACAO_FAMILIA(Recepcionar, svRecepcionar)
QUARV_OPERACAO_FAMILIA(ConsultarSituacao, svConsultarSituacao)
QUARV_OPERACAO_FAMILIA(ConsultarNFSe, svConsultarNFSe)
QUARV_OPERACAO_FAMILIA(RecepcionarSincrono, svRecepcionarSincrono)
QUARV_OPERACAO_FAMILIA(GerarNFSe, svGerarNFSe)
QUARV_OPERACAO_FAMILIA(ConsultarLote, svConsultarLote)
QUARV_OPERACAO_FAMILIA(ConsultarNFSeRps, svConsultarNFSeRps)
QUARV_OPERACAO_FAMILIA(ConsultarNFSePorFaixa, svConsultarNFSePorFaixa)
QUARV_OPERACAO_FAMILIA(ConsultarNFSePorChave, svConsultarNFSePorChave)
QUARV_OPERACAO_FAMILIA(ConsultarNFSeServicoPrestado, svConsultarNFSeServicoPrestado)
QUARV_OPERACAO_FAMILIA(ConsultarNFSeServicoTomado, svConsultarNFSeServicoTomado)
QUARV_OPERACAO_FAMILIA(ConsultarLinkNFSe, svConsultarLinkNFSe)
QUARV_OPERACAO_FAMILIA(CancelarNFSe, svCancelarNFSe)
QUARV_OPERACAO_FAMILIA(SubstituirNFSe, svSubstituirNFSe)
#undef QUARV_OPERACAO_FAMILIA

bool TREZoNFSeXWebserviceABRASFv2::Homologacao() const {
    // This choice picks between the Homologacao and Producao blocks in NameSpaceCidade and
    // SoapActionCidade.
    return Configuracoes().WebServices().AmbienteCodigo() == 2;
}

// Fills the call in the common layout, with header and message under an "nfse:" operation. It
// returns false, leaving chamada untouched, when the table has no names for the service.
bool TREZoNFSeXWebserviceABRASFv2::ChamadaPadraoNfse(TServicoNFSe servico, const std::string& cabecalho,
                                                    const std::string& mensagem, TChamadaSoap& chamada,
                                                    TListaNomes antes, std::string_view separador) {
    const TNomesABRASF& n = NomesABRASF(servico);
    if (n.Acao.empty()) return false;
    const std::string ns = NameSpaceCidade();
    chamada.Acao = JuntarUrl(ns, std::string(separador) + std::string(n.Acao));
    chamada.Corpo = CorpoPadraoA("nfse:" + std::string(n.Operacao), cabecalho, mensagem);
    // The caller's response names come first in the list and the standard one is added at the end.
    chamada.Respostas = std::move(antes);
    chamada.Respostas.emplace_back(n.Resposta);
    // Declares the prefix used in the operation name above; the two must change together or the
    // body would use an undeclared prefix.
    chamada.NameSpaces = {DeclaracaoNS("nfse", ns)};
    return true;
}

std::string TREZoNFSeXWebserviceABRASFv2::NameSpaceCidade() const {
    IREZoNFSeXProvider* p = FREZoNFSe->Provider();
    // With no provider set there is no configuration to read, so the result is empty.
    if (!p) return {};
    const TConfigWebServices& w = p->ConfigWebServices();
    return rtl::Trim(Homologacao() ? w.Homologacao.NameSpace : w.Producao.NameSpace);
}

std::string TREZoNFSeXWebserviceABRASFv2::SoapActionCidade() const {
    IREZoNFSeXProvider* p = FREZoNFSe->Provider();
    if (!p) return {};
    const TConfigWebServices& w = p->ConfigWebServices();
    return rtl::Trim(Homologacao() ? w.Homologacao.SoapAction : w.Producao.SoapAction);
}

const TREZoNFSeXConfigParams& TREZoNFSeXWebserviceABRASFv2::Parametros() const {
    // Static because a reference is returned: without a provider, callers still get valid, empty
    // parameters.
    static const TREZoNFSeXConfigParams Vazio;
    IREZoNFSeXProvider* p = FREZoNFSe->Provider();
    return p ? p->ConfigGeral().Params : Vazio;
}

std::string TREZoNFSeXWebserviceABRASFv2::Chamar(TServicoNFSe servico, const std::string& cabecalho,
                                                 const std::string& mensagem) {
    TChamadaSoap c;
    // A service the provider does not build stops here, before DadosMsg changes and before
    // anything is sent.
    if (!MontarChamada(servico, cabecalho, mensagem, c))
        throw EREZoDFeException("Serviço não implementado para este provedor.");
    // Keeps the bare message, without the operation and carrying elements. It is set before the
    // call, so it is there even if the call throws.
    DadosMsg = mensagem;
    return ExecutarCabecalho(c.Acao, c.Corpo, c.Respostas, c.NameSpaces, c.CabecalhoSoap);
}

// ---------------------------------------------------------------------------
// WS-Security

namespace {
// These are identifiers that the receiver compares character by character, not addresses to open,
// so they must stay exactly as written.
constexpr std::string_view NsSecext = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-secext-1.0.xsd";
constexpr std::string_view NsUtility = "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-wssecurity-utility-1.0.xsd";
constexpr std::string_view TipoSenhaTexto =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText";
constexpr std::string_view CodificacaoBase64 =
    "http://docs.oasis-open.org/wss/2004/01/oasis-200401-wss-soap-message-security-1.0#Base64Binary";
}  // namespace

// Builds a UsernameToken header with the password sent as text. The soapenv prefix is used but not
// declared here, so the envelope that receives the header must declare it under that name.
std::string CabecalhoUsernameToken(std::string_view id, std::string_view usuario, std::string_view senha,
                                   std::string_view nonce, std::string_view criado) {
    std::string r = "<wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"";
    r += NsSecext;
    r += "\" xmlns:wsu=\"";
    r += NsUtility;
    r += "\"><wsse:UsernameToken wsu:Id=\"" + xml::EscapeAttribute(id) + "\"><wsse:Username>" +
         xml::EscapeText(usuario) + "</wsse:Username><wsse:Password Type=\"" + std::string(TipoSenhaTexto) + "\">" +
         xml::EscapeText(senha) + "</wsse:Password>";
    // The nonce is labelled as Base64 but not encoded here, so it has to arrive encoded. Both it
    // and the creation time are left out when empty.
    if (!nonce.empty())
        r += "<wsse:Nonce EncodingType=\"" + std::string(CodificacaoBase64) + "\">" + xml::EscapeText(nonce) +
             "</wsse:Nonce>";
    if (!criado.empty()) r += "<wsu:Created>" + xml::EscapeText(criado) + "</wsu:Created>";
    r += "</wsse:UsernameToken></wsse:Security>";
    return r;
}

// ---------------------------------------------------------------------------
// Code tables

std::string CodigoDoValor(std::span<const TCodigoMembro> tabela, int valor) {
    // The first entry with the value wins, so the order of the table decides which code is written
    // when several share a value.
    for (const TCodigoMembro& c : tabela)
        if (c.Valor == valor) return std::string(c.Codigo);
    return {};
}

std::string DescricaoDoValor(std::span<const TCodigoMembro> tabela, int valor) {
    for (const TCodigoMembro& c : tabela)
        if (c.Valor == valor) return std::string(c.Descricao);
    return {};
}

// ok tells a code that was found from the fallback, which the return value cannot do when padrao
// is itself a value of the table.
int ValorDoCodigo(std::span<const TCodigoMembro> tabela, std::string_view codigo, int padrao, bool& ok) {
    for (const TCodigoMembro& c : tabela)
        if (rtl::SameTextAscii(c.Codigo, codigo)) {
            ok = true;
            return c.Valor;
        }
    ok = false;
    return padrao;
}

// ---------------------------------------------------------------------------
// Creators and versions

void LevantarSemURL(const TREZoNFSeXProvider& provedor) { throw EREZoDFeException(provedor.MensagemSemURL()); }

// DadosCabecalho holds a finished text that does not follow the versions by itself. With
// recalcularCabecalho it is rebuilt, after both versions are stored.
void DefinirVersoes(TREZoNFSeXProvider& provedor, std::string_view dados, std::string_view atrib,
                    bool recalcularCabecalho) {
    TConfigWebServices& w = provedor.ConfigWebServices();
    w.VersaoDados = dados;
    w.VersaoAtrib = atrib;
    if (recalcularCabecalho) provedor.ConfigMsgDados().DadosCabecalho = provedor.GetCabecalho();
}

std::string XmlNameSpaceCidade(const TConfigWebServices& w, bool homologacao) {
    const std::string ns = rtl::Trim(homologacao ? w.Homologacao.XMLNameSpace : w.Producao.XMLNameSpace);
    // A blank value for homologação falls back to the one of Producao. NameSpaceCidade has no such
    // fallback and returns blank.
    return ns.empty() ? rtl::Trim(w.Producao.XMLNameSpace) : ns;
}

// Reads the fields the two address groups share. The country code is left to the callers, and the
// municipality is named last, once the address fields are in place.
void TNFSeR_EnderecoMunicipioProprio::LerEndereco(const TNo& g, TEndereco& a) {
    a.Endereco = Texto(g, "Endereco");
    a.Numero = Texto(g, "Numero");
    a.Complemento = Texto(g, "Complemento");
    a.Bairro = Texto(g, "Bairro");
    a.CodigoMunicipio = Texto(g, "CodigoMunicipio");
    a.UF = Texto(g, "Uf");
    a.CEP = Texto(g, "Cep");
    NomearMunicipio(a);
}

void TNFSeR_EnderecoMunicipioProprio::ExtrairEnderecoPrestador(const TNo& e, std::string_view nome) {
    const TNo g = e.Child(nome);
    // Without the group the address already on the note is kept.
    if (g.IsNull()) return;
    TEndereco& a = FNFSe->Prestador.Endereco;
    LerEndereco(g, a);
    a.CodigoPais = Inteiro(g, "CodigoPais");
}

void TNFSeR_EnderecoMunicipioProprio::ExtrairEnderecoTomador(const TNo& e) {
    TEndereco& a = FNFSe->Tomador.Endereco;
    const TNo g = e.Child("Endereco");
    if (!g.IsNull()) LerEndereco(g, a);
    // Read after the national group, so where both are present the foreign address and country
    // code prevail.
    const TNo x = e.Child("EnderecoExterior");
    if (x.IsNull()) return;
    const std::string completo = Texto(x, "EnderecoCompletoExterior");
    // The complete address replaces the street only when it has text, so an empty element does not
    // wipe out what Endereco gave.
    if (!completo.empty()) a.Endereco = completo;
    a.CodigoPais = Inteiro(x, "CodigoPais");
    // The state becomes "EX" for a positive country code other than 1058. With zero or 1058 the
    // one already read remains.
    if (a.CodigoPais > 0 && a.CodigoPais != 1058) a.UF = "EX";
}

void LerCancelamentoConfirmado(const xml::TXmlNode& e, TNFSeWebserviceResponse& r, uint8_t tipo) {
    const xml::TXmlNode canc = e.Child("NfseCancelamento");
    // Without the cancellation group nothing in the response is touched, not even DescSituacao.
    if (canc.IsNull()) return;
    const xml::TXmlNode conf = canc.Child("Confirmacao");
    if (!conf.IsNull()) {
        r.DataCanc = TNFSeRClass::DataPorTipo(conf, "DataHoraCancelamento", tipo);
        // The presence of the confirmation is not enough: a date above zero is what marks the note
        // as cancelled.
        r.NfseCancelada = r.DataCanc > 0;
    }
    r.DescSituacao.clear();
    if (r.DataCanc > 0 && r.NfseCancelada) r.DescSituacao = "Nota Cancelada";
}

// Ties a returned note to the one in the component by its RPS number, then loads and saves it. It
// returns false, with nothing loaded, when the number is missing.
bool CarregarNotaGerada(TREZoNFSeXProvider& provedor, const xml::TXmlNode& comp) {
    const xml::TXmlNode numero = comp.Child("Nfse").Child("InfNfse").Child("IdentificacaoRps").Child("Numero");
    if (numero.IsNull()) return false;
    // The note to save is the one CarregarXmlNfse returns, which need not be the one FindByRps
    // looked up.
    TNotaFiscal* nota = provedor.CarregarXmlNfse(provedor.Componente().NotasFiscais().FindByRps(numero.Text()), comp);
    provedor.SalvarXmlNfse(*nota);
    return true;
}

// Takes the notes of an emission answer into the component. A missing list and an empty list are
// reported as different errors.
void LerNotasGeradas(TREZoNFSeXProvider& provedor, const xml::TXmlNode& raiz, TNFSeWebserviceResponse& r,
                     bool pularSemRps) {
    const xml::TXmlNode lista = raiz.Child("ListaNfse");
    if (lista.IsNull()) {
        r.Erros.Adicionar(erros::ListaNfse);
        return;
    }
    const std::vector<xml::TXmlNode> comps = lista.Children("CompNfse");
    if (comps.empty()) {
        r.Erros.Adicionar(erros::NenhumaNFSe);
        return;
    }
    // (every note held to its layout's groups before any is taken; the notes
    // of an emission are the company's own RPS)
    provedor.ConferirNotasDaResposta(comps, true);
    for (const xml::TXmlNode& c : comps) {
        // The load stands first in the condition, so it runs for the note whatever the flag says;
        // pularSemRps only forgives its failure. With three notes and no RPS number in the second,
        // the flag lets the third be taken. Without it the first stays saved, an error is added
        // and the third is not read.
        if (CarregarNotaGerada(provedor, c) || pularSemRps) continue;
        r.Erros.AdicionarRespostaIlegivel("NFS-e sem a identificação do RPS na resposta.");
        return;
    }
}

// Adds the emission of notes by GerarNfse to the base provider; the other sending modes are handed
// to it unchanged, here and in MontarMensagemEmite.
void TREZoNFSeProviderABRASFv1Unitario::MontarPedidoEmite(TNFSeEmiteResponse& r) {
    if (r.ModoEnvio != mdGerarNFSe) {
        TREZoNFSeProviderABRASFv1::MontarPedidoEmite(r);
        return;
    }
    const int n = Componente().NotasFiscais().Count();
    if (n == 0) r.Erros.Adicionar(erros::NenhumRps);
    // Reaching the limit is accepted: with MaxRps 1 one note passes, and two give X003 with both
    // numbers in the text.
    if (n > r.MaxRps)
        r.Erros.Adicionar("X003", "Conjunto de RPS transmitidos (máximo de " + std::to_string(r.MaxRps) +
                                      " RPS) excedido. Quantidade atual: " + std::to_string(n));
    // Errors already in the response count too, so nothing is assembled after an earlier failure.
    if (!r.Erros.Empty()) return;
    MontarLoteRps(r, FConfigMsgDados.GerarNFSe);
}

void TREZoNFSeProviderABRASFv1Unitario::MontarMensagemEmite(TNFSeEmiteResponse& r, TNFSeParamsResponse& p) {
    if (r.ModoEnvio != mdGerarNFSe) {
        TREZoNFSeProviderABRASFv1::MontarMensagemEmite(r, p);
        return;
    }
    const std::string& ns = FConfigMsgDados.GerarNFSe.xmlns;
    // p.Xml is finished markup and goes in unescaped. The xmlns attribute is written only when one
    // is configured, since an empty one would put the element in no namespace.
    r.ArquivoEnvio = Elemento("GerarNfseEnvio", p.Xml, ns.empty() ? "" : DeclaracaoPadrao(ns));
}

void LerEmissaoComNotas(TREZoNFSeProviderABRASFv1& provedor, const xml::TXmlNode& raiz, TNFSeEmiteResponse& r) {
    provedor.LerListaMensagens(raiz, r, "MensagemRetorno", "ListaMensagemRetorno");
    // Runs only when the answer carries both lists, to add the messages of the lote list to those
    // of the first call.
    if (!raiz.Child("ListaMensagemRetorno").IsNull() && !raiz.Child("ListaMensagemRetornoLote").IsNull())
        provedor.LerListaMensagens(raiz, r, "MensagemRetorno", "ListaMensagemRetornoLote");
    r.Data = TNFSeRClass::DataPorTipo(raiz, "DataRecebimento", provedor.TipoDataRecebimento);
    r.Protocolo = TNFSeRClass::Texto(raiz, "Protocolo");
    // Comes last, after messages, date and protocol are stored, so these remain in the response
    // even when the notes bring errors.
    LerNotasGeradas(provedor, raiz, r);
}

bool AmbienteHomologacao(const TREZoNFSeXProvider& provedor) {
    return provedor.Componente().Configuracoes().WebServices().AmbienteCodigo() == 2;
}

namespace {

// The start of the first start (or end) tag named nome at or after de,
// case ignored, with or without a prefix; npos when there is none.
size_t AcharTag(std::string_view texto, std::string_view nome, bool fecho, size_t de) {
    const std::string alvo = rtl::LowerCase(std::string(nome));
    for (size_t i = texto.find('<', de); i != std::string_view::npos; i = texto.find('<', i + 1)) {
        size_t j = i + 1;
        // Skips end tags when a start tag is wanted and start tags when an end tag is wanted.
        if (fecho != (j < texto.size() && texto[j] == '/')) continue;
        if (fecho) ++j;
        size_t k = j;
        while (k < texto.size() && texto[k] != '>' && texto[k] != '/' && texto[k] != ' ' && texto[k] != '\t' &&
               texto[k] != '\r' && texto[k] != '\n')
            ++k;
        std::string_view nomeTag = texto.substr(j, k - j);
        // Drops the prefix before comparing, so "<ns2:Numero>" is found as "numero". The whole
        // name must match: "<NumeroLote>" is not.
        if (const size_t dp = nomeTag.find(':'); dp != std::string_view::npos) nomeTag.remove_prefix(dp + 1);
        if (rtl::LowerCase(std::string(nomeTag)) == alvo) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::string CodificarParaUrl(std::string_view t) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string r;
    r.reserve(t.size());
    // Taken as unsigned so that bytes above 127 give table indexes from 0 to 15 and are valid for
    // isalnum. "a b" becomes "a%20b", and "ç" in UTF-8 becomes "%C3%A7".
    for (unsigned char c : t) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            r += static_cast<char>(c);
        } else {
            r += '%';
            r += Hex[c >> 4];
            r += Hex[c & 15];
        }
    }
    return r;
}

// Repeats Espacos until nothing changes. A pass that changes the text also shortens it, so the
// loop ends.
std::string EspacosTodos(std::string texto) {
    for (;;) {
        std::string t = Espacos(texto);
        if (t == texto) return t;
        texto = std::move(t);
    }
}

std::string EntidadesDeDocumento(std::string texto) {
    // Decodes only a document that came escaped. In "<a>R&amp;D</a>" the entity belongs to the
    // text, and decoding it would leave a bare "&" that no longer parses.
    return texto.find("&lt;") == std::string::npos ? texto : Entidades(std::move(texto));
}

// Gives the raw text between the tags, entities still escaped: "<n:A x="1">12</n:A>" with "a"
// gives "12". Missing, self-closed and unclosed elements give an empty text, the same as an
// element with no content.
std::string ConteudoDoElemento(std::string_view texto, std::string_view nome) {
    const size_t ini = AcharTag(texto, nome, false, 0);
    if (ini == std::string_view::npos) return {};
    const size_t fimIni = texto.find('>', ini);
    // A "/" right before the ">" means the element closes itself. Without this check the search
    // would go on to the end tag of a later element.
    if (fimIni == std::string_view::npos || texto[fimIni - 1] == '/') return {};
    const size_t fim = AcharTag(texto, nome, true, fimIni);
    if (fim == std::string_view::npos) return {};
    return std::string(texto.substr(fimIni + 1, fim - fimIni - 1));
}

std::string ComNameSpacePadrao(std::string_view mensagem, std::string_view ns) {
    size_t p = 0;
    // Skips the XML declaration, whose "<" would otherwise be taken for the root element.
    if (mensagem.starts_with("<?")) {
        p = mensagem.find("?>");
        p = p == std::string_view::npos ? 0 : p + 2;
    }
    p = mensagem.find('<', p);
    if (p == std::string_view::npos) return std::string(mensagem);
    size_t fim = p + 1;
    // The name also ends at "/", so "<Envio/>" becomes "<Envio xmlns="..."/>". No check is made
    // for an xmlns already there; the root must come without one, because XML does not allow the
    // same attribute twice.
    while (fim < mensagem.size() && mensagem[fim] != '>' && mensagem[fim] != '/' &&
           !std::isspace(static_cast<unsigned char>(mensagem[fim])))
        ++fim;
    std::string r(mensagem);
    r.insert(fim, DeclaracaoPadrao(ns));
    return r;
}

template <class T>
std::string TComSegredoDerivado<T>::Mascarar(std::string texto) const {
    // Without a component set the secrets are not asked for, and the text returns as it came.
    if (!T::REZoNFSe()) return texto;
    const std::vector<std::string> segredos = SegredosDerivados();
    // The views point into segredos, which must therefore live until the masking is done.
    return rtl::MascararSegredos(std::move(texto), std::vector<std::string_view>(segredos.begin(), segredos.end()));
}
// The template's body is in a .cpp, so the bases in use are instantiated here. A new base needs
// its own line, or the linker will not find Mascarar for it.
template class TComSegredoDerivado<TREZoNFSeXWebserviceABRASFv2>;
template class TComSegredoDerivado<TREZoNFSeXWebserviceRest>;

}  // namespace quarv::nfse
