#pragma once
// The base of the banks' SOAP services: the body written by the XML writer,
// wrapped in the service's envelope and posted with its SOAP action; the
// answer read as XML (an element holding escaped XML read as a document of
// its own).
#include <string>
#include <string_view>
#include <vector>

#include "payments/boleto/webservices/LeituraJSON.h"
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

protected:
    // Whether the answer is held to the values its operation requires: an
    // answer of success (HTTP 2xx) with a body that parsed. An empty one is
    // judged by LerResposta (refused for a registration or a query, taken
    // for a write-off); an answer of another status is the bank's refusal
    // and is read as it came.
    bool ExigeValores() const;
    // A SOAP fault in an answer of success: its code and text go into the
    // result's CodRetorno and MsgRetorno, and the answer is refused as the
    // bank's ("Falha SOAP do banco: <code> - <text>").
    void RecusarFalhaSOAP(TREZoBoletoRetornoWS& r) const;
};

// Reading the values of a SOAP answer: elements found as AcharElementoWS
// finds them (inside escaped XML too), groups by their exact name, values
// without regard to case, texts trimmed. A required value absent or empty
// raises "Campo obrigatório ausente na resposta do banco: <grupo>/<nome>"
// (a group: "Grupo obrigatório ausente na resposta do banco: <nome>"); a
// value that is there is read by its form or refused naming it, never
// taken as zero or empty.
class TLeituraSOAP {
public:
    explicit TLeituraSOAP(const xml::TXmlDocument& d) : raiz_(d.Root()) {}
    // The answer's root, or its SOAP Body where there is one.
    xml::TXmlNode Corpo();
    xml::TXmlNode Grupo(const xml::TXmlNode& g, std::string_view nome, ws::TPresenca p = ws::Opcional);
    // The element, its name without regard to case.
    xml::TXmlNode No(const xml::TXmlNode& g, std::string_view nome);
    std::string Texto(const xml::TXmlNode& g, std::string_view nome, ws::TPresenca p = ws::Opcional);
    rtl::Currency Valor(const xml::TXmlNode& g, std::string_view nome, ws::TPresenca p = ws::Opcional);
    rtl::TDateTime Data(const xml::TXmlNode& g, std::string_view nome, ws::TFormaDataWS forma = ws::TFormaDataWS::ISO,
                        ws::TPresenca p = ws::Opcional);
    int64_t Inteiro(const xml::TXmlNode& g, std::string_view nome, ws::TPresenca p = ws::Opcional);
    // How a value is named in a refusal: its group and its name.
    static std::string Chave(const xml::TXmlNode& g, std::string_view nome);

private:
    xml::TXmlNode raiz_;
    std::vector<xml::TXmlDocument> documentos_;
};

// Whether a bank's code says success: digits that are all zeros ("0", "00",
// "00000"); an empty code or any other text is not.
bool CodigoDeSucessoWS(std::string_view codigo);
// The bank's refusal that its own code tells (an answer of success in HTTP
// whose code CodigoDeSucessoWS does not take): kept among the result's
// rejections with the bank's code and text, so that no caller takes the
// answer for the operation done.
void RejeicaoDoBancoWS(TREZoBoletoRetornoWS& r, const std::string& codigo, const std::string& mensagem);

// The first element of this local name (without regard to case when asked)
// under the node, looking also inside elements whose text is escaped XML.
xml::TXmlNode AcharElementoWS(const xml::TXmlNode& no, std::string_view nome, bool semCaixa,
                              std::vector<xml::TXmlDocument>& documentos);

}  // namespace quarv::boleto
