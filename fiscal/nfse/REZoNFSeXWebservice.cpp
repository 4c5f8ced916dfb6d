/*
 * Takes an NFS-e request from message text to the part of the answer a provider reads.
 * ExecutarCabecalho drives it: the transport's GerarEnvelope wraps the message, ConferirEnderecos
 * refuses unusable addresses before sending, EnviarRequisicao transmits, and LocalizarResultado
 * digs out the result. The steps share members such as Envio, Retorno, Prefixo and HttpClient, so
 * their order matters: the envelope must exist before it is checked, and the answer before it is
 * archived. The issuer's credentials are masked in archived text other than PDFs, and in what
 * FazerLog and GerarException pass on.
 */
#include "fiscal/nfse/REZoNFSeXWebservice.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Hash.h"
#include "platform/rtl/Segredos.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/Utf8.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {

namespace {

constexpr std::string_view NsSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view NsSoap12 = "http://www.w3.org/2003/05/soap-envelope";
// The text as UTF-8 (a text that is not UTF-8 is taken for Windows-1252).
std::string ParaUTF8(std::string_view texto) {
    return rtl::IsValidUtf8(texto) ? std::string(texto) : rtl::ToUtf8(texto, rtl::TEncoding::Windows1252);
}

// Joins four random bytes into a number and reduces it below 2147483647, so that it also fits a
// signed 32-bit integer. Bytes FF FF FF FF are 4294967295, which leaves 1 and gives "00000001".
// The multipart transports build their boundaries from it.
std::string Hex8Aleatorio() {
    const std::string b = rtl::RandomBytes(4);
    uint32_t v = 0;
    for (unsigned char c : b) v = (v << 8) | c;
    v %= 2147483647u;
    return rtl::IntToHex(v, 8);
}

std::string RemoverTodasDeclaracoes(std::string s) {
    // Searches from the start again after each removal, as the text has shrunk. A declaration
    // without its "?>" ends the loop; otherwise the same position would be found forever.
    for (size_t p; (p = s.find("<?xml")) != std::string::npos;) {
        const size_t fim = s.find("?>", p);
        if (fim == std::string::npos) break;
        s.erase(p, fim + 2 - p);
    }
    return s;
}

}  // namespace

// The table is indexed by the numeric value of the service, so its rows must follow the order of
// the enumeration, and a service added there needs its row at the same place.
void TagsArquivosServico(TServicoNFSe s, std::string& envio, std::string& resposta) {
    static constexpr std::string_view Tags[][2] = {
        {"env-lot", "rec"},
        {"con-sit", "sit"},
        {"con-lot", "lista-nfse-con-lot"},
        {"con-nfse-rps", "comp-nfse"},
        {"con-nfse", "lista-nfse-con"},
        {"con-nfse-fai", "lista-nfse-fai"},
        {"con-nfse-ser-pres", "lista-nfse-ser-pres"},
        {"con-nfse-ser-tom", "lista-nfse-ser-tom"},
        {"ped-can", "can"},
        {"ger-nfse", "lista-nfse-ger"},
        {"request", "response"},
        {"env-lot-sinc", "lista-nfse-sinc"},
        {"ped-sub", "sub"},
        {"abr-ses", "ret-abr"},
        {"fec-ses", "ret-fec"},
        {"env-lot-teste", "rec-teste"},
        {"request", "response"},
        {"ped-token", "ret-token"},
        {"env-eve", "eve"},
        {"con-eve", "eve"},
        {"con-dfe", "dfe"},
        {"con-param", "param"},
        {"con-seqrps", "seqrps"},
        {"con-link", "link"},
        {"con-nfse-chv", "lista-nfse-chv"}};
    envio = Tags[s][0];
    resposta = Tags[s][1];
}

TREZoNFSeXWebservice::TREZoNFSeXWebservice(TREZoNFSeX* componente, TServicoNFSe servico, std::string url,
                                           std::string metodoHttp)
    : MetodoHttp(std::move(metodoHttp)), URL(std::move(url)), FREZoNFSe(componente), FServico(servico) {
    // The tags name the archive files of the request and the answer. The archiving methods do
    // nothing while their tag is empty.
    TagsArquivosServico(servico, ArquivoEnvio, ArquivoResposta);
}

TConfiguracoesNFSe& TREZoNFSeXWebservice::Configuracoes() const { return FREZoNFSe->Configuracoes(); }

// Without a component there are no settings to take the secrets from, and the text comes back as
// it was.
std::string TREZoNFSeXWebservice::MascararCredenciais(std::string texto) const {
    if (!FREZoNFSe) return texto;
    return MascararCredenciaisDoEmitente(std::move(texto), Configuracoes().Geral().Emitente);
}

// Gathers the four secrets of the issuer together with the forms they may take on their way into a
// message, then has them masked in one pass. A password "a&b", for example, is also looked for as
// "a&amp;b" and percent-encoded as "a%26b".
std::string MascararCredenciaisDoEmitente(std::string texto, const TEmitenteConfNFSe& e) {
    // A secret inside a request that travels escaped as the text of an
    // element is escaped twice in the envelope: its escaped form is masked
    // in its escaped forms too.
    // A writer that cleans its texts for the layout (its accents taken
    // off, a dash beyond the layout's characters made ASCII) sends that form:
    // it is masked as well, escaped once and twice.
    const auto semEntidades = [](std::string t) {
        // The ampersand is decoded last, so that a doubly escaped "&amp;lt;" becomes "&lt;" and
        // not "<": one level is taken off, not two.
        for (const auto& [de, para] : {std::pair<const char*, const char*>{"&lt;", "<"}, {"&gt;", ">"},
                                       {"&quot;", "\""}, {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}})
            t = rtl::StringReplace(t, de, para, rtl::rfReplaceAll);
        return t;
    };
    // A city's writer that keeps to ASCII sends the characters beyond it as
    // character references, decimal or hexadecimal.
    const auto referencias = [](std::string_view t, const char* formato) {
        // Decodes UTF-8 by hand and writes the characters beyond ASCII as references. "ç" is C3
        // A7: the lead byte gives 3, the next one 0x27, together 231, written "&#231;", "&#xE7;"
        // or "&#xe7;" according to the format.
        std::string r;
        for (size_t i = 0; i < t.size();) {
            const auto c = static_cast<unsigned char>(t[i]);
            const size_t n = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
            // ASCII, and a sequence cut off by the end of the text, are copied byte by byte, so
            // the reads below stay inside the text.
            if (n == 1 || i + n > t.size()) {
                r += t[i++];
                continue;
            }
            unsigned v = c & (n == 4 ? 0x07u : n == 3 ? 0x0Fu : 0x1Fu);
            for (size_t k = 1; k < n; ++k) v = (v << 6) | (static_cast<unsigned char>(t[i + k]) & 0x3Fu);
            // Three bits of a lead byte and three times six bits give at most 2097151, so the
            // longest reference has ten characters and fits.
            char b[16];
            std::snprintf(b, sizeof b, formato, v);
            r += b;
            i += n;
        }
        return r;
    };
    std::vector<std::string> escapados;
    for (const std::string* s : {&e.WSSenha, &e.WSFraseSecr, &e.WSChaveAcesso, &e.WSChaveAutoriz}) {
        if (s->empty()) continue;
        const std::string escapado = xml::EscapeText(*s);
        escapados.push_back(escapado);
        // Both cases of the hexadecimal digits are listed, since either may be written. A form
        // equal to the secret itself is left out because the plain secrets join the list below.
        for (const char* formato : {"&#%u;", "&#x%X;", "&#x%x;"})
            if (std::string r = referencias(*s, formato); r != *s) escapados.push_back(std::move(r));
        // In an address or a form, percent-encoded.
        for (const auto modo : {rtl::TUrlEncoding::Component, rtl::TUrlEncoding::Form})
            if (std::string u = rtl::UrlEncode(*s, modo); u != *s) escapados.push_back(std::move(u));
        for (const bool semAcentos : {false, true}) {
            const std::string limpo = LimparTextoXml(*s, false, semAcentos, false, "");
            // Cleaning may leave nothing of a secret, and an empty text is no pattern to search
            // for.
            if (limpo.empty() || limpo == escapado) continue;
            escapados.push_back(limpo);
            escapados.push_back(xml::EscapeText(limpo));
            escapados.push_back(semEntidades(limpo));
        }
    }
    // Holds views into the issuer's settings and into escapados. Nothing may be added to escapados
    // from here on, since its growth would leave the views dangling.
    std::vector<std::string_view> segredos = {e.WSSenha, e.WSFraseSecr, e.WSChaveAcesso, e.WSChaveAutoriz};
    segredos.insert(segredos.end(), escapados.begin(), escapados.end());
    return rtl::MascararSegredos(std::move(texto), segredos);
}

// The component receives the text already masked. What it reports back in tratado is not used
// here.
void TREZoNFSeXWebservice::FazerLog(std::string_view texto, bool /*mostrar*/) {
    if (texto.empty() || !FREZoNFSe) return;
    bool tratado = false;
    FREZoNFSe->FazerLog(MascararCredenciais(std::string(texto)), tratado);
}

// Masks first, so that neither path carries a credential in the text. Without a component the
// exception is raised here; otherwise the component gets the text together with its cause.
void TREZoNFSeXWebservice::GerarException(std::string_view texto, const std::exception* e) {
    const std::string t = MascararCredenciais(std::string(texto));
    if (!FREZoNFSe) throw EREZoDFeException(t);
    FREZoNFSe->GerarException(t, e);
}

namespace {

// The body cut out of its envelope loses the prefixed namespaces the envelope
// and the body declare (a fault written "soap:Fault", an answer written
// "ns2:Resposta"): those the body uses are declared again on its first
// element, where that element does not declare the prefix itself.
std::string DeclararNamespacesHerdados(std::string_view antes, std::string corpo) {
    // Collects the prefixed declarations that stand before the body, then inserts the missing ones
    // behind the name of the body's first element. With xmlns:ns2="u" on the envelope, "<ns2:R/>"
    // becomes "<ns2:R xmlns:ns2="u"/>".
    std::vector<std::pair<std::string, std::string>> declaracoes;   // "xmlns:p", the whole attribute
    for (size_t p = antes.find("xmlns:"); p != std::string_view::npos; p = antes.find("xmlns:", p + 6)) {
        const size_t igual = antes.find('=', p);
        if (igual == std::string_view::npos || igual + 1 >= antes.size()) break;
        const char aspa = antes[igual + 1];
        if (aspa != '"' && aspa != '\'') continue;
        const size_t fimValor = antes.find(aspa, igual + 2);
        if (fimValor == std::string_view::npos) break;
        // The attribute is copied whole, from its name to its closing quote, so its value needs no
        // new quoting or escaping.
        declaracoes.emplace_back(std::string(rtl::Trim(antes.substr(p, igual - p))),
                                 std::string(antes.substr(p, fimValor + 1 - p)));
    }
    if (declaracoes.empty()) return corpo;
    size_t ini = 0;
    // Steps over declarations, comments and other markup that begins with "<?" or "<!" to reach
    // the first real element.
    while ((ini = corpo.find('<', ini)) != std::string::npos && ini + 1 < corpo.size() &&
           (corpo[ini + 1] == '?' || corpo[ini + 1] == '!'))
        ++ini;
    if (ini == std::string::npos) return corpo;
    // The insertion point is directly behind the element's name, which puts the new attributes
    // before the existing ones and before the "/" of an empty element.
    size_t fimNome = ini + 1;
    while (fimNome < corpo.size() && !std::isspace(static_cast<unsigned char>(corpo[fimNome])) &&
           corpo[fimNome] != '>' && corpo[fimNome] != '/')
        ++fimNome;
    const size_t fimTag = corpo.find('>', ini);
    const std::string tag = corpo.substr(ini, fimTag == std::string::npos ? std::string::npos : fimTag - ini);
    std::string acrescimo;
    for (const auto& [nome, atributo] : declaracoes) {
        // Only a prefix the body uses ("xmlns:p" declares "p:").
        const std::string prefixo = nome.substr(6) + ":";
        // A prefix counts as used when it opens an element ("<p:") or follows a blank, as an
        // attribute does (" p:"). The same characters in running text count too, at the cost of an
        // unused declaration.
        const bool usado = corpo.find("<" + prefixo) != std::string::npos || corpo.find(" " + prefixo) != std::string::npos;
        // The same attribute twice on one element is not well-formed, so a prefix the tag already
        // declares, or one just added, is passed over.
        if (usado && tag.find(nome + "=") == std::string::npos && acrescimo.find(nome + "=") == std::string::npos)
            acrescimo += " " + atributo;
    }
    corpo.insert(fimNome, acrescimo);
    return corpo;
}

}  // namespace

std::string TREZoNFSeXWebservice::ExtrairCorpoSoap(const std::string& resposta) { return CorpoSoap(resposta); }

namespace {

// Whether x (lower case) stands at s[p], in any case.
bool IgualSemCaixa(std::string_view s, size_t p, std::string_view x) {
    // The position is tested first, so the subtraction cannot wrap. Adding the length to p instead
    // could overflow for a very large p.
    if (p > s.size() || s.size() - p < x.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        char c = s[p + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != x[i]) return false;
    }
    return true;
}

size_t AcharSemCaixa(std::string_view s, std::string_view x, size_t de) {
    for (size_t p = de; p + x.size() <= s.size(); ++p)
        if (IgualSemCaixa(s, p, x)) return p;
    return std::string_view::npos;
}

// The last x (lower case) starting at or before `ate`.
size_t UltimoSemCaixa(std::string_view s, std::string_view x, size_t ate) {
    if (s.size() < x.size()) return std::string_view::npos;
    // Starts one above the last possible position and lowers p inside the test, so index 0 is
    // tried as well and the unsigned counter does not wrap. With ten characters and a word of
    // five, it tries 5 down to 0.
    for (size_t p = std::min(ate, s.size() - x.size()) + 1; p-- > 0;)
        if (IgualSemCaixa(s, p, x)) return p;
    return std::string_view::npos;
}

// Where the content of the SOAP body starts and ends; false without one.
bool LocalizarCorpoSoap(std::string_view m, size_t& conteudo, size_t& fim) {
    // The start tag: "<body" or "<prefix:body" followed by ">" or a blank.
    size_t ini = std::string_view::npos;
    // Tries the places where "body" occurs until one is a start tag. "<bodyText>" fails on the
    // character behind the word and "</soap:Body>" on the slash before the name. A self-closed
    // body does not match either, and the caller then treats the answer as having none.
    for (size_t p = AcharSemCaixa(m, "body", 0); p != std::string_view::npos; p = AcharSemCaixa(m, "body", p + 4)) {
        const size_t depois = p + 4;
        if (depois >= m.size() || !(m[depois] == '>' || m[depois] == ' ' || m[depois] == '\t' || m[depois] == '\r' ||
                                    m[depois] == '\n'))
            continue;
        // Walks back over a prefix to the start of the name. In "<soap:Body>" the word is at 6,
        // the walk stops at 1, the "<" stands at 0 and the content begins at 11.
        size_t q = p;
        if (q > 0 && m[q - 1] == ':') {
            --q;
            while (q > 0 && m[q - 1] != '<' && m[q - 1] != '/' && m[q - 1] != '>' && m[q - 1] != ' ') --q;
        }
        if (q == 0 || m[q - 1] != '<') continue;
        const size_t gt = m.find('>', depois);
        if (gt == std::string_view::npos) break;
        ini = q - 1;
        conteudo = gt + 1;
        break;
    }
    if (ini == std::string_view::npos) return false;
    // The end tag: the last "</body>" or "</prefix:body>".
    fim = std::string_view::npos;
    // Searches from the end, so that a "</body>" inside the content, such as that of an HTML page,
    // does not cut it short.
    for (size_t p = UltimoSemCaixa(m, "body>", m.size()); p != std::string_view::npos && p > conteudo;
         p = p == 0 ? std::string_view::npos : UltimoSemCaixa(m, "body>", p - 1)) {
        size_t q = p;
        if (q > 0 && m[q - 1] == ':') {
            --q;
            while (q > 0 && m[q - 1] != '/') --q;
        }
        if (q >= 2 && m[q - 1] == '/' && m[q - 2] == '<') {
            fim = q - 2;
            break;
        }
    }
    // The callers compute a length as fim minus conteudo, which must not wrap below zero.
    return fim != std::string_view::npos && fim >= conteudo;
}

}  // namespace

// An answer without a SOAP body comes back unchanged, so plain XML and other formats can take the
// same path as SOAP answers.
std::string TREZoNFSeXWebservice::CorpoSoap(const std::string& resposta) {
    size_t conteudo = 0, fim = 0;
    if (!LocalizarCorpoSoap(resposta, conteudo, fim)) return resposta;
    return DeclararNamespacesHerdados(std::string_view(resposta).substr(0, conteudo),
                                      resposta.substr(conteudo, fim - conteudo));
}

std::string TREZoNFSeXWebservice::CorpoSoap(std::string&& resposta) {
    size_t conteudo = 0, fim = 0;
    if (!LocalizarCorpoSoap(resposta, conteudo, fim)) return std::move(resposta);
    // The body's text is kept in the answer's own buffer.
    const std::string antes = resposta.substr(0, conteudo);
    // The tail is removed before the head: taking the head off first would shift the text and make
    // fim point to the wrong place.
    resposta.erase(fim);
    resposta.erase(0, conteudo);
    return DeclararNamespacesHerdados(antes, std::move(resposta));
}

std::string TREZoNFSeXWebservice::TratarXmlRetornado(const std::string& resposta) {
    return ExtrairCorpoSoap(resposta);
}

// Reduces the prefix to ASCII letters, digits and "_", so no path separator reaches a file name:
// "12/34-a" gives "1234a". An empty prefix is replaced by the current time. The archiving methods
// store the result back into Prefixo, which gives the later files of the same request the same
// time stamp.
std::string TREZoNFSeXWebservice::PrefixoDosArquivos() {
    if (!Prefixo.empty()) {
        std::string r;
        for (char c : Prefixo)
            if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_') r += c;
        return r;
    }
    return rtl::FormatDateTime("yyyymmddhhnnss", rtl::Now());
}

// The folder is the one in the file name, else pasta, else the configured one, and it is created
// when missing. Failures, the missing name included, go to GerarException as "Erro ao salvar."
// with their cause; false is the result where that call returns.
bool TREZoNFSeXWebservice::GravarTexto(const std::string& nomeArquivo, const std::string& conteudo,
                                       const std::string& pasta) {
    try {
        if (rtl::ExtractFileName(nomeArquivo).empty()) throw EREZoDFeException("Nome de arquivo não informado");
        std::string dir = rtl::ExtractFilePath(nomeArquivo);
        if (dir.empty()) dir = pasta;
        if (dir.empty()) dir = Configuracoes().Arquivos().PathSalvar();
        dir = rtl::IncludeTrailingPathDelimiter(dir);
        const std::string texto = rtl::StringReplace(conteudo, "<-><->", "", rtl::rfReplaceAll);
        if (!rtl::DirectoryExists(dir)) rtl::ForceDirectories(dir);
        rtl::WriteFileBytes(dir + rtl::ExtractFileName(nomeArquivo), texto, true);
        return true;
    } catch (const std::exception& e) {
        GerarException("Erro ao salvar.", &e);
    }
    return false;
}

void TREZoNFSeXWebservice::Arquivar(const std::string& texto, const std::string& tag, bool soap, uint8_t formato,
                                    bool salvar) {
    if (!salvar || tag.empty()) return;
    const std::string pasta = Path.empty() ? Configuracoes().Arquivos().PathSalvar() : Path;
    const uint8_t formatoXml = formato;
    // With Prefixo "123" and the tag "rec", a SOAP answer is stored as "123-rec-soap" followed by
    // the extension of its format.
    const std::string nome = Prefixo + "-" + tag + (soap ? "-soap" : "") + ExtensaoFormato(formato);
    // A PDF is left unmasked, since replacing characters inside it would damage the document.
    const bool pdf = texto.find("%PDF-") != std::string::npos;
    const std::string conteudo = pdf ? texto : MascararCredenciais(texto);
    // Format 0 is handled as XML and saved through the component, its declaration kept just where
    // DeclaraUTF8 accepts it. Other formats are written as plain text.
    if (formatoXml == 0) {
        std::string x = DeclaraUTF8(conteudo) ? conteudo : RemoverDeclaracaoXml(conteudo);
        FREZoNFSe->Gravar(nome, x, pasta, true);
    } else {
        GravarTexto(nome, conteudo, pasta);
    }
}

// Stores the message and its envelope under two separate settings: the general one for the
// message, the web service one for the envelope. Either may be on without the other.
void TREZoNFSeXWebservice::ArquivarEnvio(const std::string& envio, const std::string& dadosMsg) {
    if (ArquivoEnvio.empty()) return;
    Prefixo = PrefixoDosArquivos();
    // Without a provider the formats fall back to 0, which is XML.
    const TConfigGeral* g = FREZoNFSe->Provider() ? &FREZoNFSe->Provider()->ConfigGeral() : nullptr;
    const uint8_t fEnvio = g ? g->FormatoArqEnvio : 0;
    const uint8_t fSoap = g ? g->FormatoArqEnvioSoap : 0;
    if (Configuracoes().Geral().Salvar)
        Arquivar(fEnvio == 0 ? dadosMsg : RemoverTodasDeclaracoes(dadosMsg), ArquivoEnvio, false, fEnvio, true);
    if (Configuracoes().WebServices().Salvar) {
        // The extension follows the envelope's format; the XML handling the
        // message's.
        const std::string nome = Prefixo + "-" + ArquivoEnvio + "-soap" + ExtensaoFormato(fSoap);
        const std::string pasta = Path.empty() ? Configuracoes().Arquivos().PathSalvar() : Path;
        const std::string conteudo = MascararCredenciais(envio);
        if (fEnvio == 0)
            FREZoNFSe->Gravar(nome, DeclaraUTF8(conteudo) ? conteudo : RemoverDeclaracaoXml(conteudo), pasta, true);
        else
            GravarTexto(nome, RemoverTodasDeclaracoes(conteudo), pasta);
    }
}

void TREZoNFSeXWebservice::ArquivarRespostaSoap(const std::string& retorno) {
    if (ArquivoResposta.empty()) return;
    Prefixo = PrefixoDosArquivos();
    const TConfigGeral* g = FREZoNFSe->Provider() ? &FREZoNFSe->Provider()->ConfigGeral() : nullptr;
    const uint8_t f = g ? g->FormatoArqRetornoSoap : 0;
    // Here the kind of return asked of the query tells whether to expect a PDF, while
    // ArquivarResposta looks for the "%PDF-" mark in the result. In both cases a PDF skips the
    // removal of XML declarations.
    const bool pdf = FREZoNFSe->WebService().ConsultaNFSe.InfConsultaNFSe->tpRetorno == trPDF;
    Arquivar(f == 0 || pdf ? retorno : RemoverTodasDeclaracoes(retorno), ArquivoResposta, true, f,
             Configuracoes().WebServices().Salvar);
}

void TREZoNFSeXWebservice::ArquivarResposta(const std::string& resultado) {
    if (ArquivoResposta.empty()) return;
    Prefixo = PrefixoDosArquivos();
    const TConfigGeral* g = FREZoNFSe->Provider() ? &FREZoNFSe->Provider()->ConfigGeral() : nullptr;
    const uint8_t f = g ? g->FormatoArqRetorno : 0;
    const bool pdf = resultado.find("%PDF-") != std::string::npos;
    Arquivar(f == 0 || pdf ? resultado : RemoverTodasDeclaracoes(resultado), ArquivoResposta, false, f,
             Configuracoes().Geral().Salvar);
}

// Returns the element with its markup unescaped, or an empty text when it does not occur. A
// missing end tag takes the rest of the answer, and the closing tag is written in either case:
// "<codigo_html>&lt;b&gt;x" gives "<codigo_html><b>x</codigo_html>".
std::string TREZoNFSeXWebservice::ExtrairCodigoHtml(const std::string& resposta) {
    const size_t ini = resposta.find("<codigo_html>");
    if (ini == std::string::npos) return {};
    const size_t fim = resposta.find("</codigo_html>", ini);
    std::string bloco = resposta.substr(ini, fim == std::string::npos ? std::string::npos : fim - ini) + "</codigo_html>";
    bloco = rtl::StringReplace(bloco, "&lt;", "<", rtl::rfReplaceAll);
    bloco = rtl::StringReplace(bloco, "&gt;", ">", rtl::rfReplaceAll);
    return rtl::StringReplace(bloco, "&quot;", "\"", rtl::rfReplaceAll);
}

std::string TREZoNFSeXWebservice::NormatizarXmlUTF8(const std::string& texto) {
    // The old declaration goes before the conversion, as the charset it names may no longer be
    // true afterwards. The UTF-8 one is added just to text that looks like markup.
    std::string r = ParaUTF8(RemoverDeclaracaoXml(texto));
    if (r.find('<') != std::string::npos && r.find('>') != std::string::npos) r = std::string(DeclaracaoUTF8) + r;
    return r;
}

std::string TREZoNFSeXWebservice::ObterUrlBase() const {
    if (URL.empty()) return {};
    const size_t barras = URL.find("//");
    const size_t de = barras == std::string::npos ? 1 : barras + 2;
    const size_t barra = URL.find('/', de);
    return barra == std::string::npos ? URL : URL.substr(0, barra + 1);
}

// Drops the headers of an earlier request. The transports call it before they set headers of their
// own; called afterwards, it would erase them.
void TREZoNFSeXWebservice::NovaRequisicao() {
    HttpClient = net::THttpRequest{};
}

void TREZoNFSeXWebservice::DefinirCabecalhos(net::THttpHeaders& cabecalhos) {
    IREZoNFSeXProvider* p = FREZoNFSe->Provider();
    if (p && p->ConfigGeral().EnviarHeaderAuthorization)
        cabecalhos.Set("Authorization", Configuracoes().Geral().Emitente.WSChaveAutoriz);
}

void TREZoNFSeXWebservice::VerificarCertificado() {
    IREZoNFSeXProvider* p = FREZoNFSe->Provider();
    const bool usar = p ? p->ConfigGeral().UseCertificateHTTP : true;
    TDFeSSL& ssl = FREZoNFSe->SSL();   // the settings current
    // TransmitirHttp reads this flag, so the method has to run before the request is sent. Without
    // a provider the certificate is used.
    FUsarCertificado = usar;
    // The validity is demanded just when the certificate takes part in the connection, one is
    // configured and the check is switched on.
    if (!usar || !ssl.CertificadoConfigurado() || !Configuracoes().Certificados().VerificarValidade) return;
    ssl.ExigirCertificadoVigente();
}

void TREZoNFSeXWebservice::ConfigurarHttp(net::THttpRequest& r) {
    r.Url = URL;
    r.Method = MetodoHttp;
    r.ContentType = MimeType;
    DefinirCabecalhos(r.Headers);
    // A method other than POST goes without a body, even though Envio is filled and archived.
    r.Body = MetodoHttp == "POST" ? Envio : std::string();
}

void TREZoNFSeXWebservice::VerificarErroHttp(int codigoHttp) {
    // Statuses 200 to 202 pass, and so does an answer without a UTF-8 declaration. Anything else
    // is parsed and searched for a fault, so that the service's own text reaches the user instead
    // of the bare status.
    if (!DeclaraUTF8(Retorno) || (codigoHttp >= 200 && codigoHttp <= 202)) return;
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(Retorno);
    TratarFalhaSoap(d);
}

void TREZoNFSeXWebservice::TransmitirHttp(int& codigoHttp, int& codigoInterno) {
    std::string descricao;
    try {
        // Works on a copy, so a retry starts again from the headers that GerarEnvelope prepared.
        net::THttpRequest r = HttpClient;
        ConfigurarHttp(r);
        net::THttpResponse resp;
        try {
            resp = FREZoNFSe->SSL().Executar(r, FUsarCertificado);
        } catch (const net::ENetError& e) {
            // The codes are references into EnviarRequisicao, which reports them to the error
            // event after the exception. A network error that carries no code of its own becomes
            // -1, so that it still differs from success.
            codigoInterno = e.Codigo != 0 ? e.Codigo : -1;
            descricao = e.Message();
            throw;
        }
        codigoHttp = resp.StatusCode;
        // Text of its declared charset (a PDF as it came); a city whose text
        // is not of the charset it declares (or declares none) is read as
        // Windows-1252, as its older systems write.
        try {
            Retorno = resp.TextoDeclaradoUtf8();
        } catch (const rtl::EEncodingError&) {
            Retorno = ParaUTF8(resp.Body);
        }
        if (Retorno.empty()) throw EREZoDFeException("WebService retornou um XML vazio.");
        if (Retorno.find('<') != std::string::npos && Retorno.find('>') != std::string::npos)
            VerificarErroHttp(codigoHttp);
    } catch (const std::exception& e) {
        // Failures of different kinds leave in one form: internal code, HTTP status, address, then
        // the descriptions. A fault found in an answer of status 500 shows internal code 0, status
        // 500 and the fault's text at the end.
        throw EREZoDFeException(rtl::Format("Erro Interno: %d\r\nErro HTTP: %d\r\nURL: %s",
                                            {codigoInterno, codigoHttp, URL}) +
                                "\r\n" + descricao + "\r\n" + e.what());
    }
}

// Sends Envio until it succeeds, the error event declares the failure handled, or the exception
// goes on to the caller. Answer and status are cleared at the start of each attempt, so nothing of
// a failed one remains.
void TREZoNFSeXWebservice::EnviarRequisicao(const std::string& soapAction) {
    int retentativas = 0;
    for (;;) {
        bool retentar = false, tratado = false;
        Retorno.clear();
        CodigoHttp = 0;
        int codigoHttp = 0, codigoInterno = 0;
        try {
            // A program that sets this event does the transmission itself and replaces the HTTP
            // client altogether. It reports failure through a nonzero internal code, which then
            // takes the same path as a network error.
            if (FREZoNFSe->OnTransmit) {
                std::string resposta;
                FREZoNFSe->OnTransmit(Envio, URL, soapAction, MimeType, resposta, codigoHttp, codigoInterno);
                Retorno = resposta;
                if (codigoInterno != 0) throw EREZoDFeException("Erro ao Transmitir");
            } else {
                TransmitirHttp(codigoHttp, codigoInterno);
            }
            CodigoHttp = codigoHttp;
            return;
        } catch (const std::exception&) {
            // The event may ask for another attempt or mark the failure as handled. Without an
            // event both flags stay false and the first failure is raised.
            if (FREZoNFSe->OnTransmitError)
                FREZoNFSe->OnTransmitError(codigoHttp, codigoInterno, URL, Envio, soapAction, retentar, tratado);
            // The limit counts repetitions, not attempts: a limit of 3 allows four transmissions.
            // Once it is reached, a request to retry is ignored and tratado decides.
            if (retentar && retentativas < MaximoRetentativas) {
                ++retentativas;
                continue;
            }
            if (tratado) {
                // A handled failure returns normally with an empty answer, for which
                // LocalizarResultado gives an empty result; CodigoHttp stays 0.
                Retorno.clear();
                return;
            }
            throw;
        }
    }
}

void TREZoNFSeXWebservice::TratarFalhaSoap(const xml::TXmlDocument& documento) {
    const xml::TXmlNode raiz = documento.Root();
    if (raiz.IsNull()) return;
    // The fault is either the root itself, as when it was cut out of its envelope, or a child of
    // the root. Without one the method returns and the caller goes on.
    xml::TXmlNode falha = raiz.LocalName() == TagFault ? raiz : raiz.Child(TagFault);
    if (falha.IsNull()) return;
    auto texto = [&](std::string_view nome) {
        const xml::TXmlNode n = falha.Child(nome);
        return n.IsNull() ? std::string() : rtl::Trim(n.Text());
    };
    const std::string codigo = texto(TagFaultCode), mensagem = texto(TagFaultString);
    std::string m;
    // Uses the fault's code and text when at least one is present and fills in the other: no code
    // and the text "Lote inválido" give "999 - Lote inválido". With both missing, it reads the
    // element names of SOAP 1.2.
    if (!codigo.empty() || !mensagem.empty())
        m = (codigo.empty() ? "999" : codigo) + " - " + (mensagem.empty() ? "Erro Desconhecido." : mensagem);
    else
        m = texto("Code") + " - " + texto("Reason") + " - " + texto("Detail");
    throw EREZoDFeException(m);
}

std::string TREZoNFSeXWebservice::LocalizarResultado(const std::string& resposta, const TListaNomes& nomes) {
    const std::string limpo = TratarXmlRetornado(resposta);
    if (limpo.empty()) return {};
    // A text without markup, such as a bare code or JSON, cannot be parsed as XML and is the
    // result itself. So is the whole body when no element names were given.
    if (limpo.find('<') == std::string::npos || limpo.find('>') == std::string::npos || nomes.empty()) return limpo;
    xml::TXmlDocument d;
    try {
        d = xml::TXmlDocument::Parse(limpo);
    } catch (const std::exception& e) {
        // An unparsable answer gets a type of its own, so that callers can tell it from a fault
        // reported by the service.
        throw ENFSeRespostaIlegivel(e.what());
    }
    TratarFalhaSoap(d);
    const xml::TXmlNode raiz = d.Root();
    xml::TXmlNode no;
    if (raiz.Name() == "a") {
        no = raiz;
    } else {
        // The names form a path from the root: "A" and "B" mean the child A of the root, then its
        // child B. The walk stops at the first one missing.
        no = raiz;
        // An empty name (a tag the city table leaves out) names no element.
        for (const std::string& n : nomes) {
            if (no.IsNull()) break;
            no = n.empty() ? xml::TXmlNode() : no.Child(n);
        }
        // When the path breaks, the first name alone is tried, then the root itself is taken, so
        // an answer shaped differently still reaches the provider's reader.
        if (no.IsNull() && !nomes.front().empty()) no = raiz.Child(nomes.front());
        if (no.IsNull()) no = raiz;
    }
    // With UsarOuterXml the element is returned with its own markup. Otherwise its text is taken,
    // which for a message carried escaped or in CDATA is the inner XML, already unescaped.
    return UsarOuterXml ? no.StandaloneXml() : no.Text();
}

// The same request without content for the SOAP header.
std::string TREZoNFSeXWebservice::Executar(const std::string& soapAction, const std::string& mensagem,
                                           const TListaNomes& nomes, const TListaNomes& nameSpaces) {
    return ExecutarCabecalho(soapAction, mensagem, nomes, nameSpaces, {});
}

std::string TREZoNFSeXWebservice::ExecutarCabecalho(const std::string& soapAction, const std::string& mensagem,
                                                    const TListaNomes& nomes, const TListaNomes& nameSpaces,
                                                    const std::string& cabecalho) {
    // The envelope is built first because the check below reads Envio.
    Envio = GerarEnvelope(mensagem, soapAction, nameSpaces, cabecalho);
    try {
        ConferirEnderecos(soapAction);
    } catch (const ENFSeEnderecoInvalido&) {
        Envio.clear();   // nothing went
        throw;
    }
    // Archived before the certificate check and the transmission, so that the files exist even
    // when either of them fails.
    ArquivarEnvio(Envio, DadosMsg);
    VerificarCertificado();
    EnviarRequisicao(soapAction);
    // The raw answer is stored before it is parsed, so one that cannot be read is still there to
    // look at.
    ArquivarRespostaSoap(Retorno);
    HtmlRetorno = ExtrairCodigoHtml(Retorno);
    const std::string resultado = LocalizarResultado(Retorno, nomes);
    ArquivarResposta(resultado);
    return resultado;
}

// ---------------------------------------------------------------------------
// Namespaces, schema locations and SOAP actions that cannot stand

namespace {

bool LetraAscii(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// The text with every reference decoded once: the five named entities and
// the character references, decimal and hexadecimal (an unknown or broken
// one stays as it is).
std::string SemEntidades(std::string_view t) {
    // Decoding goes one level deep because the scan moves on behind the decoded character:
    // "&amp;lt;" gives "&lt;". ConferirConteudo calls again where it needs a second level.
    static constexpr std::pair<std::string_view, char> Entidades[] = {
        {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}};
    std::string r;
    r.reserve(t.size());
    for (size_t i = 0; i < t.size();) {
        if (t[i] != '&') {
            r += t[i++];
            continue;
        }
        bool trocou = false;
        for (const auto& [nome, c] : Entidades)
            if (t.substr(i, nome.size()) == nome) {
                r += c;
                i += nome.size();
                trocou = true;
                break;
            }
        if (trocou) continue;
        const size_t fim = t.find(';', i);
        // The length limit covers the highest code point in both notations, "&#1114111;" and
        // "&#x10FFFF;", with room for one leading zero. It also leaves at most eight decimal or
        // seven hexadecimal digits, which cannot overflow the 32-bit value.
        if (t.substr(i, 2) == "&#" && fim != std::string_view::npos && fim - i <= 10) {
            const bool hexa = i + 2 < t.size() && (t[i + 2] == 'x' || t[i + 2] == 'X');
            const std::string_view digitos = t.substr(i + (hexa ? 3 : 2), fim - i - (hexa ? 3 : 2));
            uint32_t codigo = 0;
            bool ok = !digitos.empty();
            for (char d : digitos) {
                const int v = d >= '0' && d <= '9'                 ? d - '0'
                              : hexa && d >= 'a' && d <= 'f'      ? d - 'a' + 10
                              : hexa && d >= 'A' && d <= 'F'      ? d - 'A' + 10
                                                                  : -1;
                if (v < 0) ok = false;
                else codigo = codigo * (hexa ? 16 : 10) + static_cast<uint32_t>(v);
            }
            // Zero, surrogates and values beyond Unicode are no characters; such a reference stays
            // in the text as written.
            if (ok && codigo > 0 && codigo <= 0x10FFFF && (codigo < 0xD800 || codigo > 0xDFFF)) {
                rtl::utf8::Append(r, static_cast<char32_t>(codigo));
                i = fim + 1;
                continue;
            }
        }
        r += t[i++];
    }
    return r;
}

// The same finding is kept once, however often the message repeats the attribute, so that the
// error text names it once.
void Anotar(std::vector<TEnderecoInvalido>& r, std::string tipo, std::string valor) {
    TEnderecoInvalido e{std::move(tipo), std::move(valor)};
    if (std::find(r.begin(), r.end(), e) == r.end()) r.push_back(std::move(e));
}

bool Branco(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The attribute's value against what a namespace declaration or a schema
// location must be.
void ConferirAtributo(std::string_view nome, const std::string& v, std::vector<TEnderecoInvalido>& r) {
    const size_t dois = nome.find(':');
    const std::string_view local = dois == std::string_view::npos ? nome : nome.substr(dois + 1);
    if (nome == "xmlns" || nome.starts_with("xmlns:")) {
        // (a default namespace left empty undeclares it, as XML allows; a
        // prefix cannot be bound to nothing)
        // (blanks are not empty: "   " is a namespace of nothing)
        if (v.empty() && nome == "xmlns") return;
        if (!NameSpaceAceitavel(v)) Anotar(r, "namespace", v);
        return;
    }
    // Compared by local name, so the prefix chosen for the schema instance namespace does not
    // matter. This attribute holds a file alone, while schemaLocation holds pairs of namespace and
    // file.
    const bool semNameSpace = local == "noNamespaceSchemaLocation";
    if (local != "schemaLocation" && !semNameSpace) return;
    std::string t = v;
    // Line breaks and tabs become blanks, since long lists are often written over several lines
    // and the split below knows just the blank.
    for (char& c : t)
        if (Branco(c)) c = ' ';
    std::vector<std::string> partes;
    for (const std::string& p : rtl::SplitString(rtl::Trim(t), " "))
        if (!rtl::Trim(p).empty()) partes.push_back(rtl::Trim(p));
    // An odd number of parts means that a namespace or a file is missing from its pair, and the
    // value is reported whole.
    if (partes.empty() || (!semNameSpace && partes.size() % 2 != 0)) {
        Anotar(r, "localização de schema", v);
        return;
    }
    for (size_t k = 0; k < partes.size(); ++k) {
        const std::string& p = partes[k];
        const bool arquivo = semNameSpace || k % 2 == 1;
        const bool ruim = arquivo ? (p[0] == '/' || (p.find("://") != std::string::npos && !EnderecoAbsoluto(p)))
                                  : !NameSpaceAceitavel(p);
        if (ruim) Anotar(r, arquivo ? "localização de schema" : "namespace", p);
    }
}

// The attributes of the start tag t[i..] (after its name), up to its ">";
// the position after it.
size_t ConferirAtributos(std::string_view t, size_t i, std::vector<TEnderecoInvalido>& r) {
    // Values are stepped over whole, from quote to quote, so a ">" inside one does not end the
    // tag. The loop leaves at the "/" or ">" that closes it, and the search below finds the
    // position behind.
    while (i < t.size()) {
        while (i < t.size() && Branco(t[i])) ++i;
        if (i >= t.size() || t[i] == '>' || t[i] == '/') break;
        const size_t inicio = i;
        while (i < t.size() && !Branco(t[i]) && t[i] != '=' && t[i] != '>' && t[i] != '/') ++i;
        const std::string_view nome = t.substr(inicio, i - inicio);
        while (i < t.size() && Branco(t[i])) ++i;
        if (i >= t.size() || t[i] != '=') continue;   // a name without its value
        ++i;
        while (i < t.size() && Branco(t[i])) ++i;
        if (i >= t.size() || (t[i] != '"' && t[i] != '\'')) break;   // not markup after all
        const size_t f = t.find(t[i], i + 1);
        // A quote that is not closed leaves nothing reliable to read, so the scan ends with the
        // text.
        if (f == std::string_view::npos) return t.size();
        ConferirAtributo(nome, SemEntidades(t.substr(i + 1, f - i - 1)), r);
        i = f + 1;
    }
    const size_t fim = t.find('>', i);
    return fim == std::string_view::npos ? t.size() : fim + 1;
}

// Declared ahead because this function and ConferirConteudo call each other. The depth they pass
// on bounds that recursion at 4.
void ConferirTexto(std::string_view t, std::vector<TEnderecoInvalido>& r, int profundidade);

// An element's text is read only when it is a message carried escaped
// (escaped twice too): when, once decoded, it begins with markup.
void ConferirConteudo(std::string_view conteudo, std::vector<TEnderecoInvalido>& r, int profundidade) {
    if (profundidade >= 4) return;
    const std::string_view aparado = rtl::TrimView(conteudo);
    if (aparado.empty() || (aparado[0] != '<' && aparado[0] != '&')) return;
    // The text "&lt;a xmlns=&quot;x&quot;&gt;" decodes to a tag and is read as markup one level
    // deeper. One that still begins with "&" was escaped twice and goes through here again.
    std::string d = aparado[0] == '<' ? std::string(aparado) : SemEntidades(aparado);
    const std::string_view inicio = rtl::TrimView(d);
    if (inicio.starts_with("<")) ConferirTexto(d, r, profundidade + 1);
    else if (inicio.starts_with("&")) ConferirConteudo(d, r, profundidade + 1);
}

// The markup of the text: element and attribute names, namespace
// declarations and schema locations; an element's text only where it is a
// message carried escaped or in CDATA. A service description that quotes
// markup as its text is its content, never read as markup.
void ConferirTexto(std::string_view t, std::vector<TEnderecoInvalido>& r, int profundidade) {
    size_t i = 0;
    while (i < t.size()) {
        // Moves from "<" to "<", handing the text in between to ConferirConteudo. Comments and
        // CDATA are tested before the general "<!", as both begin with it and end differently.
        const size_t lt = t.find('<', i);
        if (lt == std::string_view::npos) {
            ConferirConteudo(t.substr(i), r, profundidade);
            return;
        }
        if (lt > i) ConferirConteudo(t.substr(i, lt - i), r, profundidade);
        const std::string_view resto = t.substr(lt);
        if (resto.starts_with("<!--")) {
            const size_t f = t.find("-->", lt + 4);
            i = f == std::string_view::npos ? t.size() : f + 3;
        } else if (resto.starts_with("<![CDATA[")) {
            const size_t f = t.find("]]>", lt + 9);
            // A CDATA section without its end is read to the end of the text. Content that does
            // not begin with markup is plain text and is passed over.
            const std::string_view dentro = t.substr(lt + 9, (f == std::string_view::npos ? t.size() : f) - lt - 9);
            if (profundidade < 4 && rtl::TrimView(dentro).starts_with("<")) ConferirTexto(dentro, r, profundidade + 1);
            i = f == std::string_view::npos ? t.size() : f + 3;
        } else if (resto.starts_with("<?")) {
            const size_t f = t.find("?>", lt + 2);
            i = f == std::string_view::npos ? t.size() : f + 2;
        } else if (resto.starts_with("<!") || resto.starts_with("</")) {
            const size_t f = t.find('>', lt + 2);
            i = f == std::string_view::npos ? t.size() : f + 1;
        } else {
            size_t n = lt + 1;
            while (n < t.size() && !Branco(t[n]) && t[n] != '>' && t[n] != '/') ++n;
            // A "<" with no name behind it, as in "a < b", is no tag; the scan goes on from the
            // next character.
            i = n == lt + 1 ? lt + 1 : ConferirAtributos(t, n, r);
        }
    }
}

}  // namespace

bool EnderecoAbsoluto(std::string_view valor) {
    const std::string v = rtl::Trim(valor);
    if (v.empty() || !LetraAscii(v[0])) return false;
    size_t i = 1;
    auto doEsquema = [](char c) { return LetraAscii(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.'; };
    while (i < v.size() && doEsquema(v[i])) ++i;
    if (i >= v.size() || v[i] != ':') return false;
    const std::string_view resto = std::string_view(v).substr(i + 1);
    // The schemes of a host, which take it after "//" ("http:/x" is none).
    const std::string esquema = rtl::LowerCase(v.substr(0, i));
    const bool comHost = esquema == "http" || esquema == "https" || esquema == "ftp" || esquema == "ws" ||
                         esquema == "wss";
    if (resto.substr(0, 2) == "//") {
        const size_t fim = resto.find_first_of("/?#", 2);
        // The host is what remains of the authority once the user part before "@" and the port are
        // taken off: "user@host:8080" leaves "host".
        std::string_view autoridade = resto.substr(2, fim == std::string_view::npos ? fim : fim - 2);
        if (const size_t arroba = autoridade.rfind('@'); arroba != std::string_view::npos)
            autoridade.remove_prefix(arroba + 1);
        const size_t porta = autoridade.rfind(':');
        // The brackets of an IPv6 address contain colons that are no port separator, so an
        // authority with "]" keeps them, and the test below accepts it by its opening bracket.
        if (porta != std::string_view::npos && autoridade.find(']') == std::string_view::npos)
            autoridade = autoridade.substr(0, porta);
        if (autoridade.empty()) return false;
        if (autoridade.front() == '[') return true;
        // Every label of the host named ("https://./x", "teste." and "a..b"
        // have an empty one).
        size_t a = 0;
        // Walks from dot to dot and refuses a label of length zero. In "a..b" the second search
        // starts at 2 and finds a dot at 2; in "teste." the last label would start at 6, the end
        // of the text.
        for (;;) {
            const size_t ponto = autoridade.find('.', a);
            if ((ponto == std::string_view::npos ? autoridade.size() : ponto) == a) return false;
            if (ponto == std::string_view::npos) return true;
            a = ponto + 1;
        }
    }
    // Reached without "//": a scheme that needs a host fails, while one like "urn:" passes if
    // something other than slashes follows the colon.
    return !comHost && resto.find_first_not_of('/') != std::string_view::npos;
}

bool NameSpaceAceitavel(std::string_view valor) {
    const std::string v = rtl::Trim(valor);
    if (v.empty()) return false;
    // The namespaces a member's own layout names as they are, which its
    // city takes: Lençóis Paulista's relative ones, DSF's ABRASF namespace
    // written with one "/" after its scheme.
    for (const char* proprio :
         {"NotaFiscal-Geracao.xsd", "NotaFiscal-Cancelamento.xsd", "http:/www.abrasf.org.br/nfse.xsd"})
        if (v == proprio) return true;
    // A colon counts as the end of a scheme just when it comes before any "/", "?" or "#".
    // "urn:abc" is therefore judged as an address, while "a/b:c" is judged as a bare name and
    // refused for its slash.
    const size_t fimNome = v.find_first_of(":/?#");
    if (fimNome != std::string::npos && v[fimNome] == ':') return EnderecoAbsoluto(v);
    // No scheme: a bare name, not a path, file, host or fragment left
    // without its base ("nfse.xsd", "www.abrasf.org.br/nfse.xsd").
    const unsigned char c = static_cast<unsigned char>(v[0]);
    return (std::isalnum(c) || c == '_' || c >= 0x80) && v.find_first_of("/.?#") == std::string::npos;
}

std::string JuntarUrl(std::string_view base, std::string_view resto) {
    std::string b = rtl::Trim(base);
    if (!resto.empty() && resto.front() == '/') {
        // (a base that ends in its fragment's "#" takes the rest there)
        if (!b.empty() && b.back() == '#') return b + std::string(resto.substr(1));
        while (!b.empty() && b.back() == '/') b.pop_back();
    }
    return b + std::string(resto);
}

std::vector<TEnderecoInvalido> EnderecosInvalidos(std::string_view texto, std::string_view soapAction) {
    std::vector<TEnderecoInvalido> r;
    const std::string acao = rtl::Trim(soapAction);
    // (an action of a scheme is held to it as an address: "http:/x" and
    // "https://./x" do not stand)
    const size_t dois = acao.find(':');
    // Tells an action with a scheme from a plain name: the first colon must come before any path
    // sign and have nothing but scheme characters in front. "http:/x" qualifies and then fails as
    // an address, while a name without a colon passes.
    const bool comEsquema =
        dois != std::string::npos && dois > 0 && acao.find_first_of("/?#") > dois &&
        acao.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+.-") == dois;
    if (!acao.empty() && (acao[0] == '/' || acao[0] == '#' || acao[0] == '?' || acao[0] == ':' ||
                          (comEsquema && !EnderecoAbsoluto(acao))))
        Anotar(r, "ação SOAP", acao);
    ConferirTexto(texto, r, 0);
    return r;
}

// Returns quietly when the addresses stand; otherwise it raises one error that lists the bad
// values and, where possible, the keys of the city table behind them. It reads Envio and DadosMsg,
// so both have to be filled before.
void TREZoNFSeXWebservice::ConferirEnderecos(const std::string& soapAction) const {
    std::vector<TEnderecoInvalido> ruins = EnderecosInvalidos(Envio, soapAction);
    // The message alone where the transport carries it in a form of its own
    // (Base64, gzip, a JSON string).
    if (Envio.find(DadosMsg) == std::string::npos)
        for (TEnderecoInvalido& e : EnderecosInvalidos(DadosMsg))
            if (std::find(ruins.begin(), ruins.end(), e) == ruins.end()) ruins.push_back(std::move(e));
    if (ruins.empty()) return;
    IREZoNFSeXProvider* p = FREZoNFSe->Provider();
    const TGeralConfNFSe& g = Configuracoes().Geral();
    const bool homologacao = Configuracoes().WebServices().AmbienteCodigo() == 2;
    // The key behind the value: of the keys the member reads to build it
    // (the SOAP action from its action base or its service's namespace, a
    // namespace or schema location from the messages' or the service's
    // namespace or a key of the member's own), those the table leaves empty
    // or gives without a host; all of them when each has its value.
    auto chave = [&](const TEnderecoInvalido& e) {
        std::vector<std::pair<std::string, std::string>> candidatas;
        if (p) {
            const TConfigWebServices& w = p->ConfigWebServices();
            // In the test environment a blank value falls back to the production one, so a key
            // counts as missing when neither is given.
            auto valor = [&](std::string TWebserviceInfo::*campo) {
                const std::string hom = rtl::Trim(w.Homologacao.*campo);
                return homologacao && !hom.empty() ? hom : rtl::Trim(w.Producao.*campo);
            };
            // A key is suggested just when the provider's configuration says it demands or reads
            // it, so the user is not sent to a field without effect.
            const bool ns = w.ExigeNameSpace || w.LeNameSpace, xmlns = w.ExigeXMLNameSpace || w.LeXMLNameSpace,
                       acao = w.ExigeSoapAction || w.LeSoapAction;
            // (each named as the parameters' dialog labels its field)
            if (e.Tipo == "ação SOAP") {
                if (acao)
                    candidatas.emplace_back(CampoDaJanela(w.RotuloSoapAction, "SoapAction"),
                                            valor(&TWebserviceInfo::SoapAction));
            } else if (xmlns) {
                candidatas.emplace_back(CampoDaJanela(w.RotuloXMLNameSpace, "XMLNameSpace"),
                                        valor(&TWebserviceInfo::XMLNameSpace));
            }
            if (ns)
                candidatas.emplace_back(CampoDaJanela(w.RotuloNameSpace, "NameSpace"),
                                        valor(&TWebserviceInfo::NameSpace));
            for (const TChavePropria& k : w.ChavesProprias) {
                if (k.Texto) continue;   // a code, not an address
                const std::string v = rtl::Trim(homologacao && !rtl::Trim(k.ValorHom).empty() ? k.ValorHom : k.ValorPro);
                candidatas.emplace_back(CampoDaJanela(k.Rotulo, homologacao ? k.Hom : k.Pro),
                                        k.SemEsquema && !v.empty() ? "http://" + v : v);
            }
        }
        std::string faltam, todas;
        for (const auto& [nome, valor] : candidatas) {
            if (!EnderecoAbsoluto(valor)) faltam += (faltam.empty() ? "" : ", ") + nome;
            todas += (todas.empty() ? "" : " ou ") + nome;
        }
        return faltam.empty() ? todas : faltam;
    };
    std::string chaves, valores;
    for (const TEnderecoInvalido& e : ruins) {
        // Several bad values often lead to the same key; its name is left out when the list
        // already contains it.
        const std::string k = chave(e);
        if (!k.empty() && chaves.find(k) == std::string::npos) chaves += (chaves.empty() ? "" : ", ") + k;
        valores += (valores.empty() ? "" : ", ") + e.Tipo + " \"" + e.Valor + "\"";
    }
    // (a value the member builds from no key of the table: nothing the
    // user could give mends it)
    if (chaves.empty())
        throw ENFSeEnderecoInvalido("O provedor " + g.xProvedor() + " monta, para " + g.xMunicipio() + "/" + g.xUF() +
                                    ", uma mensagem com " + valores +
                                    " (vazio, sem a sua base ou sem o seu host), de nenhuma chave da tabela de "
                                    "municípios; nada foi enviado.");
    throw ENFSeEnderecoInvalido("A tabela de municípios não informa, para " + g.xMunicipio() + "/" + g.xUF() +
                                " (provedor " + g.xProvedor() + "), " + chaves +
                                ": informe-o em " + std::string(OndeSeInforma) + ". A mensagem sairia com " + valores +
                                " (vazio, sem a sua base ou sem o seu host); nada foi enviado.");
}

// Gives the operations in the list a body that raises the error. An operation that a transport or
// provider class does not redefine ends here and not in a request to the city.
#define QUARV_OPERACAO_WS(nome)                                                                    \
    std::string TREZoNFSeXWebservice::nome(const std::string&, const std::string&) {                \
        throw EREZoDFeException("Serviço não implementado para este provedor.");                    \
    }
QUARV_OPERACOES_WEBSERVICE(QUARV_OPERACAO_WS)
#undef QUARV_OPERACAO_WS

// ---------------------------------------------------------------------------
// Transports

TREZoNFSeXWebserviceSoap11::TREZoNFSeXWebserviceSoap11(TREZoNFSeX* c, std::string mimeType, std::string metodo,
                                                       std::string url, TServicoNFSe s)
    : TREZoNFSeXWebservice(c, s, std::move(url), std::move(metodo)) {
    // Assigned in the body because a member of the base class cannot stand in this initialiser
    // list.
    MimeType = std::move(mimeType);
}

namespace {
std::string Envelope(std::string_view ns, const std::string& mensagem, const TListaNomes& nameSpaces,
                     const std::string& cabecalho) {
    // The declarations in nameSpaces must be complete attributes, and message and header are
    // inserted as they come. Text that should travel as a string has to be escaped, or put in
    // CDATA, before it gets here.
    std::string e = "<soapenv:Envelope xmlns:soapenv=\"" + std::string(ns) + "\"";
    for (const std::string& d : nameSpaces) e += " " + d;
    e += ">";
    e += cabecalho.empty() ? "<soapenv:Header/>" : "<soapenv:Header>" + cabecalho + "</soapenv:Header>";
    e += "<soapenv:Body>" + mensagem + "</soapenv:Body></soapenv:Envelope>";
    // A signed message carried as XML keeps, inside the envelope, the
    // namespaces it was signed with: the envelope's prefixes stay out of its
    // scope, so that its signatures verify where they stand.
    return xml::IsolarPartesAssinadas(ParaUTF8(e));
}
}  // namespace

std::string TREZoNFSeXWebserviceSoap11::GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                                                      const TListaNomes& nameSpaces, const std::string& cabecalho) {
    const std::string e = Envelope(NsSoap11, mensagem, nameSpaces, cabecalho);
    // The request is renewed first, since that would erase the header set next. SOAP 1.1 names the
    // action in this header.
    NovaRequisicao();
    HttpClient.Headers.Set("SOAPAction", soapAction);
    return e;
}

TREZoNFSeXWebserviceSoap12::TREZoNFSeXWebserviceSoap12(TREZoNFSeX* c, std::string mimeType, std::string metodo,
                                                       std::string url, TServicoNFSe s)
    : TREZoNFSeXWebservice(c, s, std::move(url), std::move(metodo)) {
    MimeType = std::move(mimeType);
}

// SOAP 1.2 has no SOAPAction header: the action travels as a parameter of the content type, which
// ConfigurarHttp later copies from MimeType.
std::string TREZoNFSeXWebserviceSoap12::GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                                                      const TListaNomes& nameSpaces, const std::string& cabecalho) {
    const std::string e = Envelope(NsSoap12, mensagem, nameSpaces, cabecalho);
    MimeType = MimeType + ";action=\"" + soapAction + "\"";
    NovaRequisicao();
    return e;
}

TREZoNFSeXWebserviceNoSoap::TREZoNFSeXWebserviceNoSoap(TREZoNFSeX* c, std::string mimeType, std::string metodo,
                                                       std::string url, TServicoNFSe s)
    : TREZoNFSeXWebservice(c, s, std::move(url), std::move(metodo)) {
    MimeType = std::move(mimeType);
}

// Sends the message bare, so the namespaces and the SOAP header content are not used. The action
// still goes out as a header.
std::string TREZoNFSeXWebserviceNoSoap::GerarEnvelope(const std::string& mensagem, const std::string& soapAction,
                                                      const TListaNomes&, const std::string&) {
    const std::string e = ParaUTF8(mensagem);
    NovaRequisicao();
    HttpClient.Headers.Set("SOAPAction", soapAction);
    return e;
}

// The message goes out exactly as given, without the conversion to UTF-8 or the action header of
// the transport without SOAP.
std::string TREZoNFSeXWebserviceRest::GerarEnvelope(const std::string& mensagem, const std::string&,
                                                    const TListaNomes&, const std::string&) {
    NovaRequisicao();
    return mensagem;
}

namespace {

// The issuer's user and password, both required by the transports that send
// them.
void Credenciais(TREZoNFSeXWebservice& ws, std::string& usuario, std::string& senha) {
    // Both values are trimmed before the test, so one made of blanks counts as missing and is
    // reported through GerarException, the user first.
    const TGeralConfNFSe& g = ws.Configuracoes().Geral();
    usuario = rtl::Trim(g.Emitente.WSUser);
    if (usuario.empty()) ws.GerarException(std::string(erros::Usuario.Descricao));
    senha = rtl::Trim(g.Emitente.WSSenha);
    if (senha.empty()) ws.GerarException(std::string(erros::Senha.Descricao));
}

}  // namespace

std::string TREZoNFSeXWebserviceRest2::GerarEnvelope(const std::string& mensagem, const std::string&,
                                                     const TListaNomes&, const std::string&) {
    std::string usuario, senha;
    Credenciais(*this, usuario, senha);
    json::TJSONObject o;
    // Inside a JSON string the XML's quotes are escaped, so the envelope may no longer contain the
    // message as it was. ConferirEnderecos then examines DadosMsg as well.
    o.AddPair("xml", RemoverQuebrasLinha(mensagem));
    o.AddPair("usuario", usuario);
    o.AddPair("senha", senha);
    NovaRequisicao();
    return o.ToJSON();
}

TREZoNFSeXWebserviceMulti1::TREZoNFSeXWebserviceMulti1(TREZoNFSeX* c, std::string, std::string metodo,
                                                       std::string url, TServicoNFSe s)
    : TREZoNFSeXWebserviceNoSoap(c, {}, std::move(metodo), std::move(url), s) {
    // Chosen once per object, because the content type announces the boundary and GerarEnvelope
    // writes it between the parts; the two must agree. The MIME type passed by the caller is not
    // used.
    Boundary = Hex8Aleatorio() + "_Synapse_boundary";
    MimeType = "multipart/form-data; boundary=\"" + Boundary + "\"";
}

std::string TREZoNFSeXWebserviceMulti1::GerarEnvelope(const std::string& mensagem, const std::string&,
                                                      const TListaNomes&, const std::string&) {
    std::string usuario, senha;
    Credenciais(*this, usuario, senha);
    const std::string crlf = "\r\n";
    const std::string nome = PrefixoDosArquivos() + "-" + ArquivoEnvio + ".xml";
    std::string b;
    // Three parts: the user, the password and the XML as a file. In each, an empty line separates
    // the headers from the content, and the line break behind the content belongs to the next
    // delimiter.
    b += "--" + Boundary + crlf + "Content-Disposition: form-data; name=\"login\"" + crlf + crlf + usuario + crlf;
    b += "--" + Boundary + crlf + "Content-Disposition: form-data; name=\"senha\"" + crlf + crlf + senha + crlf;
    b += "--" + Boundary + crlf + "Content-Disposition: form-data; name=\"f1\"; filename=\"" + nome + "\"" + crlf +
         "Content-Type: text/xml" + crlf + crlf + mensagem + crlf;
    // The two hyphens behind the boundary mark the end of the whole body; without them the
    // receiver would wait for another part.
    b += "--" + Boundary + "--" + crlf;
    NovaRequisicao();
    return b;
}

TREZoNFSeXWebserviceMulti2::TREZoNFSeXWebserviceMulti2(TREZoNFSeX* c, std::string, std::string metodo,
                                                       std::string url, TServicoNFSe s)
    : TREZoNFSeXWebserviceNoSoap(c, {}, std::move(metodo), std::move(url), s) {
    // As in the other multipart transport, header and body share this one value, which is why it
    // is fixed at construction.
    Boundary = "----=_Part_3_" + Hex8Aleatorio();
    MimeType = "multipart/form-data; boundary=\"" + Boundary + "\"";
}

std::string TREZoNFSeXWebserviceMulti2::GerarEnvelope(const std::string& mensagem, const std::string&,
                                                      const TListaNomes&, const std::string&) {
    const std::string crlf = "\r\n";
    const std::string nome = PrefixoDosArquivos() + "-" + ArquivoEnvio + ".xml";
    // A single file part without login fields. The file name, built from the prefix and the
    // request's tag, serves as the field's name as well.
    std::string b = "--" + Boundary + crlf + "Content-Type: text/xml; charset=Cp1252; name=" + nome + crlf +
                    "Content-Transfer-Encoding: binary" + crlf + "Content-Disposition: form-data; name=\"" + nome +
                    "\"; filename=\"" + nome + "\"" + crlf + crlf + mensagem + crlf + "--" + Boundary + "--" + crlf;
    NovaRequisicao();
    return b;
}

}  // namespace quarv::nfse
