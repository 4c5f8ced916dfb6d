/*
 * Checks the SOAP text functions against literal envelopes and then sends one request through a
 * local server. The literal answers use prefixes other than the ones the builder writes, so
 * reading is tested by namespace and not by prefix. The last test joins both directions: the
 * builder makes the request and the answer, and the extractor reads what came back.
 */
#include "platform/net/Soap.h"

#include <gtest/gtest.h>

#include "platform/net/testing/TestServer.h"
#include "platform/xml/Xml.h"

using namespace net;

namespace {

TEST(Soap, EnvelopesOfBothVersions) {
    EXPECT_EQ(MontarEnvelopeSoap("<a/>", TVersaoSoap::Soap12, "<h/>"),
              "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap12:Envelope "
              "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header><h/></soap12:Header>"
              "<soap12:Body><a/></soap12:Body></soap12:Envelope>");
    // Built without header and declaration, and used again below as the body of the 1.1 request.
    std::string e11 = MontarEnvelopeSoap("<a/>", TVersaoSoap::Soap11, {}, false);
    EXPECT_EQ(e11.find("<?xml"), std::string::npos);
    EXPECT_EQ(e11.find("Header"), std::string::npos);
    EXPECT_NE(e11.find("xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\""), std::string::npos);
    EXPECT_EQ(ContentTypeSoap(TVersaoSoap::Soap11, "urn:x"), "text/xml; charset=utf-8");
    EXPECT_EQ(ContentTypeSoap(TVersaoSoap::Soap12, "urn:x"), "application/soap+xml; charset=utf-8; action=\"urn:x\"");
    THttpRequest r = RequisicaoSoap("https://h/ws", e11, TVersaoSoap::Soap11, "urn:x");
    // The quotes belong to the header value, so urn:x is expected as "urn:x" with its quotes.
    EXPECT_EQ(r.Headers.Get("SOAPAction"), "\"urn:x\"");
    EXPECT_EQ(r.Method, "POST");
}

TEST(Soap, BodyIsExtractedWithItsNamespaces) {
    // Prefix n is declared on the Envelope, outside the part that is extracted. The result parses
    // with the right namespace only if the declaration is carried down to nfeResultMsg.
    const char* answer =
        R"(<?xml version="1.0" encoding="utf-8"?><env:Envelope xmlns:env="http://www.w3.org/2003/05/soap-envelope" xmlns:n="http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4"><env:Header/><env:Body><n:nfeResultMsg><retConsStatServ xmlns="http://www.portalfiscal.inf.br/nfe" versao="4.00"><cStat>107</cStat></retConsStatServ></n:nfeResultMsg></env:Body></env:Envelope>)";
    std::string body = ExtrairCorpoSoap(answer);
    xml::TXmlDocument doc = xml::TXmlDocument::Parse(body);
    EXPECT_EQ(doc.Root().LocalName(), "nfeResultMsg");
    EXPECT_EQ(doc.Root().NamespaceURI(), "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4");
    EXPECT_EQ(doc.Root().Find("cStat").Text(), "107");

    // Well-formed XML without an envelope is a network error, while text cut off in the middle of
    // a tag stays the parser's own error.
    EXPECT_THROW(ExtrairCorpoSoap("<a/>"), ENetError);
    EXPECT_THROW(ExtrairCorpoSoap("<a"), xml::EXmlError);
}

// The expected code keeps the prefix the service wrote, such as s:Client, because it is taken as
// text and not resolved to a namespace.
TEST(Soap, FaultsOfBothVersions) {
    struct Case {
        const char* xml;
        const char* code;
        const char* text;
    } cases[] = {
        {R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault><faultcode>s:Client</faultcode><faultstring>Requisição inválida</faultstring></s:Fault></s:Body></s:Envelope>)",
         "s:Client", "Falha SOAP: Requisição inválida"},
        {R"(<e:Envelope xmlns:e="http://www.w3.org/2003/05/soap-envelope"><e:Body><e:Fault><e:Code><e:Value>e:Receiver</e:Value></e:Code><e:Reason><e:Text xml:lang="pt">Serviço paralisado</e:Text></e:Reason></e:Fault></e:Body></e:Envelope>)",
         "e:Receiver", "Falha SOAP: Serviço paralisado"},
    };
    for (const auto& c : cases) {
        try {
            ExtrairCorpoSoap(c.xml);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test through the framework.
            ADD_FAILURE();
        } catch (const ESoapFault& f) {
            EXPECT_EQ(f.Codigo, c.code);
            EXPECT_EQ(f.Message(), c.text);
        }
    }
}

TEST(Soap, RoundTripAgainstALocalService) {
    teste::TServidorTeste server;
    // The service echoes the Content-Type it received inside its answer, so the comparison at the
    // end also proves that the action travelled with the request.
    server.Rota("POST", "/ws", [](const teste::TRequisicaoTeste& r) {
        teste::TRespostaTeste a;
        a.ContentType = "application/soap+xml; charset=utf-8";
        a.Corpo = MontarEnvelopeSoap("<ret xmlns=\"urn:r\"><ct>" + r.Cabecalho("Content-Type") + "</ct></ret>",
                                     TVersaoSoap::Soap12);
        return a;
    });
    THttpClient client;
    client.AddTrustedAuthorities(teste::TServidorTeste::Autoridade().CertPem);
    THttpResponse resp = client.Execute(
        RequisicaoSoap(server.Url("/ws"), MontarEnvelopeSoap("<pedido/>", TVersaoSoap::Soap12), TVersaoSoap::Soap12,
                       "urn:servico"));
    // Compared as a whole string: ret keeps its own xmlns, and none of the envelope's declarations
    // are added, since ret uses none of them.
    EXPECT_EQ(ExtrairCorpoSoap(resp.Body),
              "<ret xmlns=\"urn:r\"><ct>application/soap+xml; charset=utf-8; action=\"urn:servico\"</ct></ret>");
}

}  // namespace
