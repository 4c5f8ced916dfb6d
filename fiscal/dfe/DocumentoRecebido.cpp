/*
 * Checks the XML of a received fiscal document, or of an event with its registration, and returns
 * the values read from it. Both paths scan the raw text, parse it once, refuse namespace prefixes,
 * and then require the elements they read to be unique, so that the element read, the one signed
 * and the one authorised are the same. The caller's type record supplies the element names, the
 * layout and the accepted codes. Refusals are raised as exceptions, except that a document's
 * signature that is missing or fails to verify is reported in the result, while an event's raises.
 */
#include "fiscal/dfe/DocumentoRecebido.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "fiscal/dfe/REZoException.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Signature.h"
#include "platform/xml/Xml.h"

namespace quarv {

namespace {

constexpr std::string_view kDsig = "http://www.w3.org/2000/09/xmldsig#";

// For content that is there but not acceptable. The message prefix is the same as in Ausente, so
// only the exception type tells a caller which of the two happened.
[[noreturn]] void Recusar(const std::string& motivo) { throw EREZoDFeException("Documento fiscal recusado: " + motivo); }
// For text that does not parse or does not hold the wanted document or root at all. Being
// noreturn, it lets LerRecebido end in its catch block without returning a value.
[[noreturn]] void Ausente(const std::string& motivo) { throw EDocumentoAusente("Documento fiscal recusado: " + motivo); }

// The elements of that local name, the node itself included.
std::vector<xml::TXmlNode> Todos(const xml::TXmlNode& raiz, std::string_view nome) {
    std::vector<xml::TXmlNode> r;
    // The wanted element may be the root itself, as in a document that comes without the wrapper
    // holding its protocol, so the root is tested apart from the search below it.
    if (raiz.LocalName() == nome) r.push_back(raiz);
    for (const xml::TXmlNode& n : raiz.FindAll(nome)) r.push_back(n);
    return r;
}

// With documento set, an element that is missing raises EDocumentoAusente instead of a plain
// refusal. A duplicate is a plain refusal either way, because taking the first of two would leave
// open which one was signed.
xml::TXmlNode Unico(const xml::TXmlNode& raiz, std::string_view nome, bool documento = false) {
    const std::vector<xml::TXmlNode> r = Todos(raiz, nome);
    if (r.empty()) {
        if (documento) Ausente("o XML não contém o elemento " + std::string(nome));
        Recusar("o XML não contém o elemento " + std::string(nome));
    }
    if (r.size() > 1) Recusar("o XML contém mais de um elemento " + std::string(nome));
    return r.front();
}

// A Base64 value as its bytes' one spelling: the whitespace that Base64
// allows inside (a line broken every 76 characters, an indented value) is
// no difference. A text that is not Base64 stays as written, trimmed: it
// matches no digest.
std::string Base64Canonico(const std::string& texto) {
    try {
        // Decoding and encoding again drops the layout differences: "TWFu", a line break and
        // "TWFu" come back as "TWFuTWFu". Digests can then be compared as plain strings, provided
        // both sides went through here.
        return rtl::Base64Encode(rtl::Base64Decode(texto));
    } catch (const rtl::EConvertError&) {
        return rtl::Trim(texto);
    }
}

// The authorities take no namespace prefix in a document (their readers,
// and ours, read the names as written).
void SemPrefixo(const xml::TXmlNode& documento) {
    // A walk in document order without recursion, so deep nesting does not use up the stack. It
    // goes to the first child, or else climbs until an ancestor has a next sibling. The climb
    // stops at documento, so siblings of the starting element are never visited.
    for (xml::TXmlNode n = documento; n;) {
        if (!n.Prefix().empty())
            Recusar("o elemento " + n.Name() + " está escrito com o prefixo de namespace '" + n.Prefix() +
                    "', que o leiaute não admite: escreva <" + n.LocalName() + "> sem prefixo");
        xml::TXmlNode proximo = n.FirstChild();
        for (xml::TXmlNode p = n; !proximo && p && !(p == documento); p = p.Parent()) proximo = p.NextSibling();
        n = proximo;
    }
}

// The one child of that name of `pai`, among the elements of that name the
// whole document holds (`todos` of them).
xml::TXmlNode FilhoUnico(const xml::TXmlNode& pai, std::string_view nome, size_t todos, size_t esperados) {
    const std::vector<xml::TXmlNode> filhos = pai.Children(std::string(nome));
    if (filhos.empty()) Recusar("Grupo obrigatório ausente: " + std::string(nome) + " (em /" + pai.LocalName() + ")");
    if (filhos.size() > 1 || todos > esperados) Recusar("o XML contém mais de um elemento " + std::string(nome));
    return filhos.front();
}

// The text checked, then parsed once.
xml::TXmlDocument LerRecebido(std::string_view texto) {
    // Runs before the parser sees the text, and outside the try, so its refusals keep their own
    // type and are not turned into "XML inválido".
    VerificarTextoRecebido(texto);
    try {
        return xml::TXmlDocument::Parse(texto);
    } catch (const rtl::Exception& e) {
        Ausente("XML inválido: " + e.Message());
    }
}

}  // namespace

// An access key's form: the state and the month in digits, the issuer's CNPJ
// without its check digits in digits or capital letters (the alphanumeric
// CNPJ the CT-e layout takes; the layout's own pattern holds each document
// to what it admits), the rest in digits.
bool FormaDeChave(std::string_view k) {
    // Only the form is judged: the check digit of the key is not calculated here. Lowercase
    // letters are refused everywhere.
    if (k.size() != 44) return false;
    for (size_t i = 0; i < k.size(); ++i) {
        const bool digito = k[i] >= '0' && k[i] <= '9', letra = k[i] >= 'A' && k[i] <= 'Z';
        // Letters pass only at indexes 6 to 17, the twelve places after the two of the state and
        // the four of the year and month. A letter at index 18 is refused.
        if (!digito && !(letra && i >= 6 && i < 18)) return false;
    }
    return true;
}

// Four of the types share one layout. A type not listed, or an empty one because the event has no
// infEvento, falls to the general event layout, so there is a layout to check against in every
// case.
xml::TLeiaute LeiauteDoEventoNFe(std::string_view tipo) {
    if (tipo == "110111") return xml::TLeiaute::ProcEventoCancNFe100;
    if (tipo == "110110") return xml::TLeiaute::ProcCCeNFe100;
    if (tipo == "210200" || tipo == "210210" || tipo == "210220" || tipo == "210240")
        return xml::TLeiaute::ProcConfRecebtoNFe100;
    return xml::TLeiaute::ProcEventoNFe100;
}

// One layout serves every type here; the unused parameter keeps the same call form as
// LeiauteDoEventoNFe.
xml::TLeiaute LeiauteDoEventoCTe(std::string_view) { return xml::TLeiaute::ProcEventoCTe400; }
xml::TLeiaute LeiauteDoEventoMDFe(std::string_view) { return xml::TLeiaute::ProcEventoMDFe300; }
// An empty name means that no particular detail element is expected, and VerificarEventoRecebido
// then skips its comparison.
std::string_view DetalheDoEventoNFe(std::string_view) { return {}; }

// Gives the element that must stand first in detEvento for the type: "110111" gives "evCancCTe".
// The views point to string literals, so the result stays valid after the call. An unlisted type
// gives an empty view, which switches the comparison off.
std::string_view DetalheDoEventoCTe(std::string_view tipo) {
    static constexpr std::pair<std::string_view, std::string_view> detalhes[] = {
        {"110110", "evCCeCTe"},         {"110111", "evCancCTe"},       {"110113", "evEPECCTe"},
        {"110160", "evRegMultimodal"},  {"610110", "evPrestDesacordo"}, {"610111", "evCancPrestDesacordo"},
        {"110170", "evGTV"},            {"110180", "evCECTe"},         {"110181", "evCancCECTe"},
        {"110190", "evIECTe"},          {"110191", "evCancIECTe"}};
    for (const auto& [t, d] : detalhes)
        if (t == tipo) return d;
    return {};
}

// Works as the CT-e table does, but the same code may name another element: "110111" is
// "evCancMDFe" here.
std::string_view DetalheDoEventoMDFe(std::string_view tipo) {
    static constexpr std::pair<std::string_view, std::string_view> detalhes[] = {
        {"110111", "evCancMDFe"},      {"110112", "evEncMDFe"},          {"110114", "evIncCondutorMDFe"},
        {"110115", "evIncDFeMDFe"},    {"110116", "evPagtoOperMDFe"},    {"110117", "evConfirmaServMDFe"},
        {"110118", "evAlteracaoPagtoServMDFe"}};
    for (const auto& [t, d] : detalhes)
        if (t == tipo) return d;
    return {};
}

// A result is returned only for an event whose signature verified and whose registration carries
// one of the accepted codes; everything else raises.
TEventoRecebido VerificarEventoRecebido(std::string_view texto, const TTipoEventoRecebido& tipoEvento) {
    const xml::TXmlDocument doc = LerRecebido(texto);
    const xml::TXmlNode raiz = doc.Root();
    const std::string nomeRaiz(tipoEvento.Raiz), nomeEvento(tipoEvento.Evento), nomeRegistro(tipoEvento.Registro);
    if (raiz.LocalName() != nomeRaiz) Ausente("o XML não contém o elemento " + nomeRaiz);
    SemPrefixo(raiz);
    // The fields first, by the layout of the kind the event says it is.
    const xml::TXmlNode primeiro = raiz.Child(nomeEvento).Child("infEvento");
    // This early reading only selects the layout. The value kept in the result is read again
    // further down, from the infEvento proven to be unique.
    const std::string tipo = primeiro ? rtl::Trim(primeiro.ChildText("tpEvento")) : std::string();
    const std::vector<xml::TCampoRecusado> campos = xml::CamposRecusados(tipoEvento.Leiaute(tipo), raiz);
    if (!campos.empty()) Recusar(xml::TextoDasRecusas(campos));

    // Counted over the whole tree, because the event and its registration each hold an element of
    // this name.
    const size_t infos = Todos(raiz, "infEvento").size();
    const xml::TXmlNode evento = FilhoUnico(raiz, nomeEvento, Todos(raiz, nomeEvento).size(), 1);
    const xml::TXmlNode registro = FilhoUnico(raiz, nomeRegistro, Todos(raiz, nomeRegistro).size(), 1);
    // Two are expected in all, one in the event and one in the registration. A third anywhere
    // makes 3 > 2 and is refused, even though each parent has a single one.
    const xml::TXmlNode info = FilhoUnico(evento, "infEvento", infos, 2);
    const xml::TXmlNode infoRegistro = FilhoUnico(registro, "infEvento", infos, 2);
    // The readers take the event's values from the first infEvento: the
    // event before its registration, as the layout orders them.
    if (const std::vector<xml::TXmlNode> filhos = raiz.Children(); filhos.empty() || !(filhos.front() == evento))
        Recusar("o elemento " + nomeEvento + " não é o primeiro do " + nomeRaiz);
    TEventoRecebido r;
    r.Id = info.Attribute("Id");
    r.Chave = rtl::Trim(info.ChildText(tipoEvento.Chave));
    r.Tipo = rtl::Trim(info.ChildText("tpEvento"));
    r.StatusRegistro = rtl::Trim(infoRegistro.ChildText("cStat"));
    // The detail is the one of the kind the event says it is.
    if (const std::string_view detalhe = tipoEvento.Detalhe(r.Tipo); !detalhe.empty()) {
        // With the CT-e table, a tpEvento of 110111 whose detEvento starts with evCCeCTe is
        // refused. Otherwise the event would be registered as one kind and carry the content of
        // another.
        const xml::TXmlNode d = info.Child("detEvento").FirstChild();
        const std::string lido = d ? d.LocalName() : std::string();
        if (lido != detalhe)
            Recusar("o detEvento traz " + (lido.empty() ? std::string("nada") : lido) + ", mas o tpEvento " + r.Tipo +
                    " é o de " + std::string(detalhe));
    }

    // The event's signature names the element that is read, and verifies.
    std::vector<xml::TXmlNode> assinaturas;
    // Only direct children of the event in the XML-DSig namespace count; a signature inside the
    // registration is not taken for the event's.
    for (const xml::TXmlNode& n : evento.Children("Signature"))
        if (n.NamespaceURI() == kDsig) assinaturas.push_back(n);
    if (assinaturas.size() != 1) Recusar(assinaturas.empty() ? "Assinatura não encontrada no evento"
                                                             : "o evento tem mais de uma assinatura");
    const xml::TXmlNode si = assinaturas.front().Child("SignedInfo", kDsig);
    const std::vector<xml::TXmlNode> refs = si ? si.Children("Reference") : std::vector<xml::TXmlNode>{};
    // A signature can be valid over some other element, so its single Reference must be "#"
    // followed by the Id just read. A second Reference is refused too.
    if (refs.size() != 1 || refs.front().Attribute("URI") != "#" + r.Id)
        Recusar("a assinatura não se refere ao elemento infEvento lido (" + r.Id + ")");
    const xml::TResultadoVerificacao v = xml::VerificarAssinaturaXml(doc);
    if (!v.Valida) Recusar(v.Erro);

    // The registration is of this event, and registers it.
    const auto mesmo = [&](std::string_view campo) {
        // A field the registration leaves out is accepted. One that is present must equal the
        // event's after trimming; the comparison is textual, so "1" and "01" differ.
        const std::string registrado = rtl::Trim(infoRegistro.ChildText(campo));
        const std::string doEvento = rtl::Trim(info.ChildText(campo));
        if (!registrado.empty() && registrado != doEvento)
            Recusar("o registro do evento traz " + std::string(campo) + " " + registrado + ", o evento " + doEvento);
    };
    for (const std::string_view campo : {tipoEvento.Chave, std::string_view("tpEvento"), std::string_view("nSeqEvento")})
        mesmo(campo);
    // Empty entries of the Registrado list are skipped. Without that, a registration with no cStat
    // would match an unused entry and pass as registered.
    const bool registrado = std::any_of(std::begin(tipoEvento.Registrado), std::end(tipoEvento.Registrado),
                                        [&](std::string_view s) { return !s.empty() && s == r.StatusRegistro; });
    if (!registrado)
        Recusar("o evento não foi registrado (cStat " + r.StatusRegistro + " - " +
                rtl::Trim(infoRegistro.ChildText("xMotivo")) + ")");
    return r;
}

// Refuses a DTD or a processing instruction by scanning the text itself, before any parsing.
// Malformed markup is not judged here: the scan just ends and the parser reports it.
void VerificarTextoRecebido(std::string_view s) {
    size_t p = 0;
    // A UTF-8 byte order mark takes three bytes and may come before the declaration, so it is
    // stepped over first.
    if (s.substr(0, 3) == "\xEF\xBB\xBF") p = 3;
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\r' || s[p] == '\n')) ++p;
    // The declaration, only where a declaration stands.
    if (s.compare(p, 5, "<?xml") == 0 && p + 5 < s.size() &&
        (s[p + 5] == ' ' || s[p + 5] == '\t' || s[p + 5] == '\r' || s[p + 5] == '\n' || s[p + 5] == '?')) {
        // The character after "<?xml" was tested, so "<?xml-stylesheet" is not taken for the
        // declaration and is refused in the loop. An unclosed declaration moves p to the end,
        // which leaves the loop nothing to scan.
        const size_t f = s.find("?>", p);
        p = f == std::string_view::npos ? s.size() : f + 2;
    }
    // Comments and CDATA sections are jumped over whole, because "<!DOCTYPE" or "<?" inside them
    // is plain text. Their tests must come before the general "<!" one, which would otherwise
    // refuse them as a DTD.
    while ((p = s.find('<', p)) != std::string_view::npos) {
        if (s.compare(p, 4, "<!--") == 0) {
            // The search starts after the four opening characters. In "<!-->" the text "-->"
            // begins at offset 2 and must not be read as the end of the comment.
            const size_t f = s.find("-->", p + 4);
            if (f == std::string_view::npos) return;   // the parser refuses it
            p = f + 3;
        } else if (s.compare(p, 9, "<![CDATA[") == 0) {
            const size_t f = s.find("]]>", p + 9);
            if (f == std::string_view::npos) return;
            p = f + 3;
        } else if (p + 1 < s.size() && s[p + 1] == '?') {
            Recusar("o XML contém uma instrução de processamento");
        } else if (p + 1 < s.size() && s[p + 1] == '!') {
            Recusar("o XML contém uma DTD");
        } else {
            // An ordinary tag: stepping past its "<" is enough for the search to find the next
            // one, and it keeps the loop moving when "<" is the last character.
            ++p;
        }
    }
}

// Returning normally does not mean the signature is valid: the caller has to look at Assinado,
// AssinaturaValida and ErroAssinatura. With verificarAssinatura false, the last two keep their
// initial values.
TDocumentoRecebido VerificarDocumentoRecebido(std::string_view xml, const TTipoDocumentoRecebido& tipo,
                                              bool verificarAssinatura) {
    const xml::TXmlDocument doc = LerRecebido(xml);
    const xml::TXmlNode raiz = doc.Root();
    const xml::TXmlNode documento = Unico(raiz, tipo.Documento, true);
    SemPrefixo(documento);
    // Searched from the root and not from documento, so a second copy outside the document is
    // refused too. The parent test that follows then ties the single one to the document.
    const xml::TXmlNode info = Unico(raiz, tipo.Informacoes);
    if (info.Parent() != documento)
        Recusar("o elemento " + std::string(tipo.Informacoes) + " não está no elemento " + std::string(tipo.Documento));
    TDocumentoRecebido r;
    r.Id = info.Attribute("Id");
    const std::string_view id = r.Id;
    // The length is compared first, so the substr calls stay within the text. With a
    // three-character prefix the Id must have 47 characters: the prefix and the 44 of the key.
    if (id.size() != tipo.Prefixo.size() + 44 || id.substr(0, tipo.Prefixo.size()) != tipo.Prefixo ||
        !FormaDeChave(id.substr(tipo.Prefixo.size())))
        Recusar("o Id do elemento " + std::string(tipo.Informacoes) + " não é uma chave de acesso: '" + r.Id + "'");
    r.Chave = r.Id.substr(tipo.Prefixo.size());

    // The document's signature names the element that is read.
    std::vector<xml::TXmlNode> assinaturas;
    for (const xml::TXmlNode& n : documento.Children("Signature"))
        if (n.NamespaceURI() == kDsig) assinaturas.push_back(n);
    // Having none is accepted here, unlike in an event; it only leaves Assinado false.
    if (assinaturas.size() > 1) Recusar("o documento tem mais de uma assinatura");
    r.Assinado = !assinaturas.empty();
    if (r.Assinado) {
        const xml::TXmlNode assinatura = assinaturas.front();
        const xml::TXmlNode si = assinatura.Child("SignedInfo", kDsig);
        const std::vector<xml::TXmlNode> refs = si ? si.Children("Reference") : std::vector<xml::TXmlNode>{};
        if (refs.size() != 1 || refs.front().Attribute("URI") != "#" + r.Id)
            Recusar("a assinatura não se refere ao elemento " + std::string(tipo.Informacoes) + " lido (" + r.Id + ")");
        // Kept in canonical Base64 because it is compared below with the protocol's digVal, which
        // may be broken into lines differently.
        r.DigestValue = Base64Canonico(refs.front().Child("DigestValue", kDsig).Text());
        r.X509Certificate = Base64Canonico(
            assinatura.Child("KeyInfo", kDsig).Child("X509Data", kDsig).Child("X509Certificate", kDsig).Text());
    }
    if (verificarAssinatura) {
        if (!r.Assinado) {
            r.ErroAssinatura = "Assinatura não encontrada no documento";
        } else {
            // A failure is recorded and not raised, so the remaining checks still run and the
            // caller receives the values together with the reason.
            const xml::TResultadoVerificacao v = xml::VerificarAssinaturaXml(doc);
            r.AssinaturaValida = v.Valida;
            r.ErroAssinatura = v.Erro;
        }
    }

    // The authorisation, of this document and of this very signature.
    const std::vector<xml::TXmlNode> protocolos = Todos(raiz, tipo.Protocolo);
    // The protocol is optional: without one, TemProtocolo is not set and the comparisons below are
    // skipped.
    if (protocolos.size() > 1) Recusar("o XML contém mais de um elemento " + std::string(tipo.Protocolo));
    if (!protocolos.empty()) {
        r.TemProtocolo = true;
        const xml::TXmlNode infProt = protocolos.front().Child("infProt");
        const std::string protocolo = "/" + std::string(tipo.Protocolo);
        if (!infProt) Recusar("Grupo obrigatório ausente: infProt (em " + protocolo + ")");
        r.ChaveProtocolo = rtl::Trim(infProt.ChildText(tipo.Chave));
        r.DigestProtocolo = Base64Canonico(infProt.ChildText("digVal"));
        // The status is handed on as read. No code is tested here, so whether the protocol really
        // authorises the document is for the caller to decide.
        r.StatusProtocolo = rtl::Trim(infProt.ChildText("cStat"));
        r.MotivoProtocolo = rtl::Trim(infProt.ChildText("xMotivo"));
        r.NumeroProtocolo = rtl::Trim(infProt.ChildText("nProt"));
        r.AmbienteProtocolo = rtl::Trim(infProt.ChildText("tpAmb"));
        if (r.ChaveProtocolo.empty())
            Recusar("Campo obrigatório ausente: " + std::string(tipo.Chave) + " (em " + protocolo + "/infProt)");
        // Without this comparison, the protocol of one document could be attached to another and
        // pass for its authorisation.
        if (r.ChaveProtocolo != r.Chave)
            Recusar("a chave do protocolo de autorização (" + r.ChaveProtocolo + ") não é a do documento (" + r.Chave +
                    ")");
        // The key alone does not fix the content; the digest does. An unsigned document has no
        // digest to compare, so only its key ties it to the protocol.
        if (r.Assinado && r.DigestProtocolo != r.DigestValue)
            Recusar("o digVal do protocolo de autorização (" + r.DigestProtocolo +
                    ") não é o DigestValue da assinatura do documento (" + r.DigestValue + ")");
    }

    // Every field its layout requires, and every value of its form: what is
    // missing or unreadable is no value of the document, whoever signed it.
    // A document whose signature is not verified may come without one.
    std::vector<xml::TCampoRecusado> campos = xml::CamposRecusados(tipo.Leiaute, documento);
    if (!verificarAssinatura)
        std::erase_if(campos, [&](const xml::TCampoRecusado& c) {
            // Drops only the entry that says Signature, alone, is missing directly under the
            // document. A Signature that is present but malformed, or one listed together with
            // other missing fields, is still refused.
            return c.Motivo == xml::TCampoRecusado::TMotivo::Ausente && c.Caminho == "/" + std::string(tipo.Documento) &&
                   c.Campos == std::vector<std::string>{"Signature"};
        });
    if (!campos.empty()) Recusar(xml::TextoDasRecusas(campos));
    return r;
}

}  // namespace quarv
