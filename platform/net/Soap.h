#pragma once
// SOAP envelopes: building a 1.1 or 1.2 envelope around a body, the content
// type and action of each version, and taking the body (or the fault) out of
// an answer.
#include <string>
#include <string_view>

#include "platform/net/Http.h"

namespace net {

enum class TVersaoSoap { Soap11, Soap12 };

// A SOAP fault answered by the service.
class ESoapFault : public rtl::Exception {
public:
    ESoapFault(std::string message, std::string codigo)
        : rtl::Exception(std::move(message)), Codigo(std::move(codigo)) {}
    std::string Codigo;
};

// The envelope namespace of the version.
std::string_view NamespaceSoap(TVersaoSoap versao);

// <soap:Envelope ...><soap:Header>header</soap:Header><soap:Body>body</soap:Body></soap:Envelope>
// (prefix "soap" for 1.1, "soap12" for 1.2; the Header element only when
// `header` is not empty). With `declaracao` the text starts with the XML
// declaration. `body` and `header` are inserted as they are.
std::string MontarEnvelopeSoap(std::string_view body, TVersaoSoap versao, std::string_view header = {},
                               bool declaracao = true);

// SOAP 1.1: "text/xml; charset=utf-8" (the action goes in the SOAPAction
// header); SOAP 1.2: "application/soap+xml; charset=utf-8; action=\"...\"".
std::string ContentTypeSoap(TVersaoSoap versao, std::string_view action = {});

// A POST of the envelope with the content type and action of the version.
THttpRequest RequisicaoSoap(std::string_view url, std::string envelope, TVersaoSoap versao,
                            std::string_view action = {});

// The children of the Body of an answer (either version), each carrying the
// namespace declarations it uses. Raises ESoapFault for a Fault (its code and
// text), xml::EXmlError for a text that is not XML and ENetError
// "Resposta SOAP sem Body" when there is no envelope body.
std::string ExtrairCorpoSoap(std::string_view resposta);

}  // namespace net
