#pragma once
// TDFeSSL: the signing, validation and HTTP layer of a fiscal-document
// component. The configuration pushes its settings into the public fields the
// moment they change; the operations use them:
//  - the A1 certificate comes from DadosPFX (the PKCS#12 bytes) or ArquivoPFX
//    with Senha, loaded on first use and again when one of them changes; a
//    certificate of the Windows store (NumeroSerie alone) or one to download
//    (URLPFX alone) is refused with a clear message;
//  - Assinar signs one element with an enveloped XML-DSig signature
//    (RSA-SHA1, Canonical XML 1.0), VerificarAssinatura checks one, Validar
//    checks a text against an XSD file (each schema compiled once per
//    process), CalcHash signs a text with the certificate's key;
//  - Enviar posts a SOAP envelope over HTTPS with the client certificate, on
//    one connection kept between calls. Server certificates are always
//    verified, against the system's authorities plus those of ArquivoCA.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "fiscal/dfe/pcnTimeZone.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/Schema.h"

namespace net {
struct THttpRequest;
struct THttpResponse;
}  // namespace net

namespace quarv {

struct TGrupoEscrito;

enum TSSLLib : uint8_t { libNone, libOpenSSL, libCapicom, libCapicomDelphiSoap, libWinCrypt, libCustom };
enum TSSLCryptLib : uint8_t { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum TSSLHttpLib : uint8_t { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum TSSLXmlSignLib : uint8_t { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum TSSLType : uint8_t {
    LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2
};
// Digest of CalcHash (and of the signatures).
enum TSSLDgst : uint8_t { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };

// Internal error code of a send that ran out of time.
inline constexpr int CodigoErroTimeOut = 10060;

// Where the issuer and the certificate are both companies (14 places each,
// an alphanumeric CNPJ's letters among them), the issuer's CNPJ must be a
// valid one ("Erro CNPJ Documento: " and why not) of the certificate's root,
// its first eight places ("O CNPJ do Documento é
// diferente do CNPJ do Certificado Digital"); an issuer by its CPF and an
// e-CPF must be the same person ("O CPF do Documento é diferente do CPF do
// Certificado Digital"); any other pair passes. Raises
// EREZoDFeException.
void ConferirCNPJCertificado(std::string_view CNPJDocumento, std::string_view CNPJCertificado);

// A certificate has expired from the instant its validity ends, whatever day
// the station or the server keep: from then on nothing is signed with it (an
// authority refuses a document signed with an expired certificate, one
// issued in contingency too). Both instants in UTC; an end not known (0)
// counts as in force. Every signer of the system goes by this rule.
bool CertificadoExpirado(rtl::TDateTime fimUTC, rtl::TDateTime agoraUTC);
// "O certificado digital expirou em dd/mm/yyyy hh:nn", the end on the clock
// of the issuer's state uf (its zone setting fuso).
std::string CertificadoExpirouEm(rtl::TDateTime fimUTC, std::string_view uf, const TTimeZoneConf& fuso);

class TDFeSSL;
// The end (UTC) of the certificate ssl signs with: the loaded certificate's;
// when it cannot be loaded, the stored validity `validade` (a day of the
// issuer's calendar: ended when that day begins on the state's clock), the
// reason in erroLeitura; 0 when neither is known.
rtl::TDateTime FimDoCertificado(TDFeSSL& ssl, rtl::TDateTime validade, std::string_view uf, const TTimeZoneConf& fuso,
                                std::string* erroLeitura = nullptr);

class TDFeSSL {
public:
    TDFeSSL();
    ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    std::string URLPFX;
    std::string ArquivoPFX;
    std::string DadosPFX;
    std::string NumeroSerie;
    std::string Senha;
    // A PEM file of authorities trusted besides the system's (the ICP-Brasil
    // chain of the tax authorities' servers); empty for none.
    std::string ArquivoCA;
    std::string NameSpaceURI;
    std::string ProxyHost;
    std::string ProxyPort;
    std::string ProxyUser;
    std::string ProxyPass;
    int TimeOut = 5000;
    bool TimeOutPorThread = false;
    TSSLType SSLType = LT_TLSv1_2;
    TSSLCryptLib SSLCryptLib = cryNone;
    TSSLHttpLib SSLHttpLib = httpNone;
    TSSLXmlSignLib SSLXmlSignLib = xsNone;
    // CNPJ of the loaded certificate ("" before one is loaded, or with an e-CPF).
    std::string CertCNPJ;
    // The holder's CPF of an e-CPF (empty with an e-CNPJ).
    std::string CertCPF;
    // The clock a signing is judged by (UTC; AgoraUTC when empty), and
    // the issuer's state and zone setting the end of an expired certificate
    // is told on (the component keeps them as its configuration has them).
    std::function<rtl::TDateTime()> Agora;
    std::string UF = "SP";
    TTimeZoneConf Fuso;

    // ----- Certificate
    // Loads the configured certificate when it is not loaded yet (or its
    // settings changed). Raises EREZoDFeException when none is configured,
    // the password is wrong or the source is not supported here.
    void CarregarCertificado();
    bool CertificadoConfigurado() const;
    // Expiry date and time (UTC) of the loaded certificate.
    rtl::TDateTime CertDataVenc();
    std::string CertNumeroSerie();
    std::string CertRazaoSocial();
    // ConferirCNPJCertificado of the issuer against the loaded certificate.
    void ValidarCNPJCertificado(std::string_view CNPJDocumento);
    // Raises EREZoDFeCertificadoExpirado (when it ended and to load a new
    // one) once the loaded certificate has expired at Agora(). Every
    // signing below checks it first: nothing is signed with an expired one.
    void ExigirCertificadoVigente();

    // ----- XML
    // The text with an enveloped signature of the element infElement (by its
    // Id), placed as the last child of the nearest element docElement around
    // it; the rest of the text is kept byte for byte. SignatureNode and
    // SelectionNamespaces are accepted for the callers' sake (the signature
    // is always the XML-DSig one); IdSignature gives the Signature an Id.
    std::string Assinar(std::string_view conteudoXML, std::string_view docElement,
                        std::string_view infElement, std::string_view signatureNode = {},
                        std::string_view selectionNamespaces = {}, std::string_view idSignature = {});
    // The same for a text this system's writer made, whose root docElement
    // is in the default namespace nameSpace and holds no signature yet:
    // infElement's canonical form is taken from the text itself and the
    // signature computed with no parse (the same bytes as Assinar, which
    // signs whatever this does not take). id: infElement's Id. escrito:
    // what the writer recorded of infElement (TGerador::GrupoEscrito), so
    // that a group written as canonical XML is not gone over again.
    std::string AssinarTextoGerado(std::string_view conteudoXML, std::string_view docElement,
                                   std::string_view infElement, std::string_view nameSpace, std::string_view id,
                                   const TGrupoEscrito* escrito = nullptr);
    // Checks the signature of infElement (empty: any) in the text; false with
    // the reason in msgErro.
    bool VerificarAssinatura(std::string_view conteudoXML, std::string& msgErro,
                             std::string_view infElement = {});
    // Validates against the XSD file; false with the validator's messages.
    // validador: the generated validator where one serves the schema (the
    // default), or the library's (a setting, for diagnosis).
    bool Validar(std::string_view conteudoXML, const std::string& arqSchema, std::string& msgErro,
                 xml::TValidadorXml validador = xml::TValidadorXml::Gerado);
    // The text signed with the certificate's key (RSA PKCS#1 v1.5 with the
    // digest), as Base64 or as the raw bytes.
    std::string CalcHash(std::string_view texto, TSSLDgst dgst = dgstSHA1, bool saidaBase64 = true);

    // ----- HTTP
    // Posts the envelope to url and returns the answer's body. An empty
    // mimeType gives SOAP 1.2 with the action in the content type
    // (application/soap+xml; charset=utf-8; action="..."), an empty action
    // none. With validateReturnCode an HTTP status of 400 or more raises.
    // Every failure raises EREZoDFeException; HTTPResultCode and
    // InternalErrorCode tell what happened, also after a failure
    // (CodigoErroTimeOut when the time ran out).
    std::string Enviar(const std::string& conteudoXML, const std::string& url,
                       const std::string& soapAction, const std::string& mimeType = {},
                       const std::string& authorizationHeader = {}, bool validateReturnCode = true);
    int HTTPResultCode = 0;
    int InternalErrorCode = 0;
    // One HTTP exchange of any method, headers and body on the same
    // connection, with the client certificate when comCertificado; the
    // answer whatever its status. Raises EREZoDFeException for the settings
    // and net::ENetError when no answer came.
    net::THttpResponse Executar(const net::THttpRequest& requisicao, bool comCertificado = true);

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace quarv
