/*
 * Builds SOAP requests as plain text and takes answers apart through the XML parser. One version
 * value decides the namespace, the prefix, the content type and the place of the action, so the
 * envelope and the request made from it need the same value. On the way back the version is not
 * asked for: the namespace of the answer's root tells it.
 */
#include "platform/net/Soap.h"

#include "platform/xml/Xml.h"

namespace net {

namespace {
constexpr std::string_view kSoap11 = "http://schemas.xmlsoap.org/soap/envelope/";
constexpr std::string_view kSoap12 = "http://www.w3.org/2003/05/soap-envelope";
}  // namespace

std::string_view NamespaceSoap(TVersaoSoap versao) { return versao == TVersaoSoap::Soap12 ? kSoap12 : kSoap11; }

std::string MontarEnvelopeSoap(std::string_view body, TVersaoSoap versao, std::string_view header, bool declaracao) {
    const std::string_view p = versao == TVersaoSoap::Soap12 ? "soap12" : "soap";
    std::string s;
    s.reserve(body.size() + header.size() + 300);
    if (declaracao) s += "<?xml version=\"1.0\" encoding=\"utf-8\"?>";
    s += "<";
    s += p;
    s += ":Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
         "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" xmlns:";
    s += p;
    s += "=\"";
    s += NamespaceSoap(versao);
    s += "\">";
    // Appends straight to `s`, so the order of the calls is the order in the document: Header has
    // to be written before Body.
    auto element = [&](std::string_view name, std::string_view content) {
        s += '<';
        s += p;
        s += ':';
        s += name;
        s += '>';
        s += content;
        s += "</";
        s += p;
        s += ':';
        s += name;
        s += '>';
    };
    if (!header.empty()) element("Header", header);
    element("Body", body);
    s += "</";
    s += p;
    s += ":Envelope>";
    return s;
}

std::string ContentTypeSoap(TVersaoSoap versao, std::string_view action) {
    if (versao == TVersaoSoap::Soap11) return "text/xml; charset=utf-8";
    std::string ct = "application/soap+xml; charset=utf-8";
    if (!action.empty()) ct += "; action=\"" + std::string(action) + "\"";
    return ct;
}

THttpRequest RequisicaoSoap(std::string_view url, std::string envelope, TVersaoSoap versao, std::string_view action) {
    THttpRequest r;
    r.Method = "POST";
    r.Url = url;
    r.Body = std::move(envelope);
    r.ContentType = ContentTypeSoap(versao, action);
    // Set even for an empty action, when the value is just the two quotes. For 1.2 the action is
    // already inside the content type.
    if (versao == TVersaoSoap::Soap11) r.Headers.Set("SOAPAction", "\"" + std::string(action) + "\"");
    return r;
}

std::string ExtrairCorpoSoap(std::string_view resposta) {
    xml::TXmlDocument doc = xml::TXmlDocument::Parse(resposta);
    xml::TXmlNode env = doc.Root();
    std::string ns = env.NamespaceURI();
    if (env.LocalName() != "Envelope" || (ns != kSoap11 && ns != kSoap12))
        throw ENetError("Resposta SOAP sem Body", TTipoFalhaRede::Outro);
    // Looked up in the envelope's own namespace; the prefix plays no part, so "env:Body" and
    // "soap:Body" both match.
    xml::TXmlNode body = env.Child("Body", ns);
    if (!body) throw ENetError("Resposta SOAP sem Body", TTipoFalhaRede::Outro);
    // Tested before the children are collected, so a fault is raised and not handed back as
    // content. In 1.1 the code and text are direct children of Fault; in 1.2 they sit one level
    // deeper, in Code/Value and Reason/Text.
    if (xml::TXmlNode fault = body.Child("Fault", ns)) {
        std::string codigo, texto;
        if (ns == kSoap11) {
            codigo = fault.ChildText("faultcode");
            texto = fault.ChildText("faultstring");
        } else {
            codigo = fault.Child("Code").ChildText("Value");
            texto = fault.Child("Reason").ChildText("Text");
        }
        throw ESoapFault("Falha SOAP: " + (texto.empty() ? codigo : texto), codigo);
    }
    // An empty Body gives "" and no error.
    std::string r;
    for (xml::TXmlNode c = body.FirstChild(); c; c = c.NextSibling()) r += c.StandaloneXml();
    return r;
}

}  // namespace net
