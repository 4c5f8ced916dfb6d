#pragma once
// XML-DSig enveloped signatures as the tax documents use them: one Reference
// to "#Id" with the enveloped-signature and Canonical XML 1.0 transforms,
// RSA-SHA1/SHA-1 (NF-e) or the SHA-256/SHA-512 pairs, the signer's certificate
// in KeyInfo/X509Data/X509Certificate.
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/xml/Certificate.h"
#include "platform/xml/Xml.h"

namespace xml {

struct TOpcoesAssinatura {
    TAlgoritmoDigest Digest = TAlgoritmoDigest::SHA1;
    bool IncluirX509 = true;
    // Raw attribute text added to the Signature and SignatureValue start tags
    // (e.g. ` Id="Assinatura1"`), may be empty.
    std::string AtributosSignature;
    std::string AtributosSignatureValue;
};

struct TResultadoAssinatura {
    std::string Xml;              // the signed document (AssinarXml only)
    std::string URI;              // "#Id" or ""
    std::string DigestValue;      // Base64
    std::string SignatureValue;   // Base64
    std::string X509Certificate;  // Base64 DER, "" when not included
    std::string Signature;        // the Signature element as text
};

struct TResultadoVerificacao {
    bool Valida = false;
    std::string Erro;             // why not, in Portuguese
    std::string X509Certificate;  // the certificate found in KeyInfo (Base64)
    // The URIs the signatures cover ("#Id", or "" for the whole document):
    // the caller checks that the part it relies on is among them.
    std::vector<std::string> Referencias;
};

// The signature template, one line without white space between elements:
// empty DigestValue, SignatureValue and X509Certificate to be filled.
// `uri` is the Id of the signed element, with or without "#"; empty gives
// URI="" (the whole document).
std::string ModeloAssinatura(std::string_view uri, bool incluirX509, std::string_view atributosSignature,
                             std::string_view atributosSignatureValue, TAlgoritmoDigest digest);

// Signs `xml`: the element `elementoAssinado` (local name, e.g. "infNFe";
// empty = the root) is referenced by its Id (URI="" when it has none: the
// whole document); the Signature goes in as the
// last child of the nearest ancestor-or-self named `elementoDocumento`
// (e.g. "NFe"; empty = the signed element's parent, or the root). A Signature
// template already there is filled (its algorithms kept); otherwise one is
// made from the options. The result keeps an XML declaration when the input
// had one. Raises EXmlError.
TResultadoAssinatura AssinarXml(std::string_view xml, std::string_view elementoDocumento,
                                std::string_view elementoAssinado, const TCertificado& certificado,
                                const TOpcoesAssinatura& opcoes = {});

// The same signature computed from the canonical form of the signed element
// (as Canonical XML 1.0 gives it in its final place, inherited namespaces
// included), without parsing: for writers that produce canonical text. Valid
// when the Signature element is placed where no prefixed namespace and no
// xml:* attribute is in scope, as in every tax document. `Xml` stays empty.
TResultadoAssinatura AssinarCanonico(std::string_view elementoCanonico, std::string_view uri,
                                     const TCertificado& certificado, const TOpcoesAssinatura& opcoes = {});
// The same with the canonical form given in pieces, taken in order (a writer's
// text kept as written where it is canonical already).
TResultadoAssinatura AssinarCanonico(std::span<const std::string_view> pedacosCanonicos, std::string_view uri,
                                     const TCertificado& certificado, const TOpcoesAssinatura& opcoes = {});

// AssinarXml of a text with no signature yet whose root `elementoDocumento`
// closes it, with the canonical form of `elementoAssinado` (of Id `uri`)
// given in pieces, taken from the text by its writer: the Signature goes in before the root's end
// tag and the rest is kept byte for byte, as AssinarXml does for such a text,
// with no parse. `Xml` empty where AssinarXml would write the document again
// instead (the text does not end with the root's end tag, a signature not in
// ASCII): the caller then signs through AssinarXml.
TResultadoAssinatura AssinarTextoCanonico(std::string_view xml, std::string_view elementoDocumento,
                                          std::string_view elementoAssinado,
                                          std::span<const std::string_view> pedacosCanonicos, std::string_view uri,
                                          const TCertificado& certificado, const TOpcoesAssinatura& opcoes = {});
// For the tests: while set, every text signed by AssinarTextoCanonico is
// signed by AssinarXml too, and a different result goes to `divergencia`.
// Empty: off.
void ConferirAssinaturas(std::function<void(const std::string&)> divergencia);

// Verifies every Signature of the document (at least one must exist):
// references, digests and signature values, with the certificate of KeyInfo
// or, when given, only with `confiavel`. Says nothing about whether the
// certificate itself is trusted unless `confiavel` is given.
TResultadoVerificacao VerificarAssinaturaXml(std::string_view xml, const TCertificado* confiavel = nullptr);
// The same on a document already parsed.
TResultadoVerificacao VerificarAssinaturaXml(const TXmlDocument& doc, const TCertificado* confiavel = nullptr);

}  // namespace xml
