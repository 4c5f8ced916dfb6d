#pragma once
// The base of the banks' SOAP services: the body written by the XML writer,
// wrapped in the service's envelope and posted with its SOAP action; the
// answer read as XML (an element holding escaped XML read as a document of
// its own).
#include <string>
#include <string_view>

#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "platform/xml/Xml.h"
#include "platform/xml/XmlWriter.h"

namespace quarv::boleto {

class TBoletoWSSOAP : public TBoletoWSClass {
public:
    explicit TBoletoWSSOAP(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoWSSOAP"; }

    std::string GerarRemessa() override;
    bool Enviar() override;

    virtual void DefinirEnvelopeSoap();
    virtual void DefinirURL();
    virtual void DefinirServicoEAction();
    virtual void DefinirContentType();
    virtual void DefinirMimeType();
    virtual void DefinirRootElement();
    virtual void DefinirAuthorization();
    virtual void GerarHeader();
    virtual void GerarDados();
    virtual std::string DefinirNamespace();
    // The digest of the text: SaidaHash 0 upper-case hexadecimal, 1 Base64, other raw bytes.
    virtual std::string CalcularHash(std::string_view texto);

    void Executar();

    xml::TXmlWriter Gerador;
    std::string PrefixoEnvelope = "soapenv", NamespaceEnvelope, Envelope, URL, Versao, Servico;
    std::string SoapAction = "INCLUI_BOLETO";
    std::string ContentType = "text/xml; charset=utf-8", MimeType = "text/xml";
    std::string RootElement, FechaRootElement, Authorization;
    uint8_t SaidaHash = 1;

protected:
    // Called by the concrete class's constructor (the namespace is its own).
    void Iniciar() { NamespaceEnvelope = DefinirNamespace(); }

private:
    int status_ = 0;
};

class TRetornoEnvioSOAP : public TRetornoEnvioClass {
public:
    using TRetornoEnvioClass::TRetornoEnvioClass;
    std::string NomeClasse() const override { return "TRetornoEnvioSOAP"; }
    bool RetornoEnvio(int indice) override;

    // The answer as read (parsed from RetWS on each answer).
    xml::TXmlDocument Leitor;
};

// The first element of this local name (without regard to case when asked)
// under the node, looking also inside elements whose text is escaped XML.
xml::TXmlNode AcharElementoWS(const xml::TXmlNode& no, std::string_view nome, bool semCaixa,
                              std::vector<xml::TXmlDocument>& documentos);

}  // namespace quarv::boleto
