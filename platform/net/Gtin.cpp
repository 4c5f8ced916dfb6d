/*
 * Asks the tax authorities' service about a product code and returns the fields of its answer
 * together with the raw XML. Consultar wraps the query of MontarConsulta in the envelope of
 * MontarEnvelope, posts it through THttpClient, takes the SOAP body apart and reads retConsGTIN.
 * The certificate and the trusted authorities are kept by the HTTP client, so they are set before
 * the first query.
 */
#include "platform/net/Gtin.h"

#include "platform/net/Http.h"
#include "platform/net/Soap.h"
#include "platform/rtl/Format.h"
#include "platform/xml/Xml.h"

namespace net {

namespace {
constexpr const char* kNamespaceNFe = "http://www.portalfiscal.inf.br/nfe";
// Serves twice: as the namespace of the service's wrapper element and, with "/ccgConsGTIN" added,
// as the SOAP action.
constexpr const char* kNamespaceServico = "http://www.portalfiscal.inf.br/nfe/wsdl/ccgConsGtin";
}  // namespace

TClienteGTIN::TClienteGTIN() : http_(std::make_unique<THttpClient>()) {}
// Defined here because unique_ptr needs the complete THttpClient to delete it.
TClienteGTIN::~TClienteGTIN() = default;

void TClienteGTIN::SetCertificado(std::string Pkcs12, std::string Senha) {
    http_->SetClientCertificatePkcs12(std::move(Pkcs12), std::move(Senha));
}

void TClienteGTIN::AdicionarAutoridades(const std::string& Pem) { http_->AddTrustedAuthorities(Pem); }
void TClienteGTIN::DefinirAutoridades(const std::string& Pem) { http_->SetTrustedAuthorities(Pem); }

std::string TClienteGTIN::MontarConsulta(const std::string& Gtin) {
    xml::TXmlDocument doc = xml::TXmlDocument::Create("consGTIN", kNamespaceNFe);
    doc.Root().SetAttribute("versao", "1.00");
    doc.Root().AddChild("GTIN", Gtin);
    // Only the root element is taken, as an XML declaration may not stand inside the envelope.
    return doc.Root().OuterXml();
}

std::string TClienteGTIN::MontarEnvelope(const std::string& Gtin) {
    const std::string corpo = std::string("<ccgConsGTIN xmlns=\"") + kNamespaceServico + "\"><nfeDadosMsg>" +
                              MontarConsulta(Gtin) + "</nfeDadosMsg></ccgConsGTIN>";
    return MontarEnvelopeSoap(corpo, TVersaoSoap::Soap12);
}

TRespostaGTIN TClienteGTIN::Consultar(const std::string& Gtin) {
    TRespostaGTIN r;
    // Built from the same code as the query inside the envelope, so the stored text matches what
    // is sent.
    r.Requisicao = MontarConsulta(Gtin);
    THttpRequest req = RequisicaoSoap(Url, MontarEnvelope(Gtin), TVersaoSoap::Soap12,
                                      std::string(kNamespaceServico) + "/ccgConsGTIN");
    req.TimeoutMs = TimeoutMs;
    THttpResponse resp = http_->Execute(req);
    r.EnvelopeResposta = resp.Body;
    const std::string conteudo = ExtrairCorpoSoap(resp.Body);
    xml::TXmlDocument doc = xml::TXmlDocument::Parse(conteudo);
    // The answer may be the root itself or lie inside a wrapper element; both are accepted.
    xml::TXmlNode ret = doc.Root().LocalName() == "retConsGTIN" ? doc.Root() : doc.Root().Find("retConsGTIN");
    if (!ret) throw ENetError("Resposta da consulta GTIN sem retConsGTIN", TTipoFalhaRede::Outro);
    r.Resposta = ret.OuterXml();
    // A missing or non-numeric cStat becomes 0, so a Status of 0 means that no usable code was
    // read.
    r.Status = rtl::StrToIntDef(ret.ChildText("cStat"), 0);
    r.Motivo = ret.ChildText("xMotivo");
    r.DataHora = ret.ChildText("dhResp");
    r.GTIN = ret.ChildText("GTIN");
    r.TipoGTIN = rtl::StrToIntDef(ret.ChildText("tpGTIN"), 0);
    r.Produto = ret.ChildText("xProd");
    r.NCM = ret.ChildText("NCM");
    r.CEST = ret.ChildText("CEST");
    return r;
}

}  // namespace net
