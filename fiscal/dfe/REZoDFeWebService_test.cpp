/*
 * Exercises the SOAP exchange of TDFeWebService with a small status request, TPedidoTeste, that
 * overrides the steps the base leaves open. An exchange is answered in one of three ways: by an
 * OnTransmit handler inside the process, by a fake fiscal integrator, or by a local HTTPS server
 * reached through the signing and HTTP layer. The fixture gives each test a new component, its own
 * folder and the server authority's certificate file; a test then sets the certificate, switches
 * and handlers on that component before it calls Executar. Results are read back from the
 * request's fields, from the server's record of what arrived, or from the text of the error
 * raised. Some tests call the signing layer directly, without a request.
 */
#include "fiscal/dfe/REZoDFeWebService.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>
#include <vector>
#include <memory>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/dfe/REZoIntegrador.h"
#include "fiscal/dfe/DFeSSL.h"
#include "fiscal/dfe/pcnLeitor.h"
#include "platform/net/Soap.h"
#include "platform/net/testing/ServidorTransporte.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/VariavelAmbiente.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Certificate.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;
using net::teste::TServidorTeste;

// TPedidoTeste has members named Servico and Acao that hide these two constants, so inside that
// class they are reached as quarv::Servico and quarv::Acao. The action is the service name plus
// "/nfeStatusServicoNF".
constexpr std::string_view Servico = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
constexpr std::string_view Acao = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4/nfeStatusServicoNF";
// The envelope test expects this text unchanged inside the body element, so an edit here changes
// what the authority's side would receive and what that test compares.
constexpr std::string_view Mensagem =
    "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35</cUF>"
    "<xServ>STATUS</xServ></consStatServ>";

// The text of corpo goes in unescaped, so it must already be well-formed XML. An empty corpo gives
// an empty nfeResultMsg element, which TPedidoTeste reads as an empty RetWS.
std::string RespostaSoap(std::string_view corpo) {
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><soap:Envelope "
           "xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><nfeResultMsg "
           "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
           std::string(corpo) + "</nfeResultMsg></soap:Body></soap:Envelope>";
}

// The message of the fiscal-document error f raises ("sem exceção" when none).
template <class F>
std::string ErroDe(F&& f) {
    try {
        // Just the fiscal-document exception is turned into text. An exception outside that type
        // leaves this function and fails the calling test.
        f();
    } catch (const EREZoDFeException& e) {
        return e.Message();
    }
    return "sem exceção";
}

class TComponente : public TREZoDFe {
public:
    // Servico is this namespace followed by "/wsdl/NFeStatusServico4"; the two have to agree.
    std::string GetNameSpaceURI() const override { return "http://www.portalfiscal.inf.br/nfe"; }
};

// A status request: the base's steps with an address, a service and a message.
class TPedidoTeste : public TDFeWebService {
public:
    using TDFeWebService::TDFeWebService;
    // Tests answered by a handler or by the integrator need an address that is not empty but make
    // no connection to it. Tests that use a server replace it with the server's own.
    std::string Endereco = "https://127.0.0.1:1/";
    // A copy held by each request, so that a test can clear it or set it to "*" without touching
    // the constant.
    std::string Acao{quarv::Acao};
    // Counts the runs of the finishing step over the life of the object; a second Executar adds to
    // it and does not restart it.
    int Encerrados = 0;

    std::string NomeClasse() const override { return "TPedidoTeste"; }

protected:
    void DefinirURL() override { URL = Endereco; }
    void DefinirServicoEAction() override {
        // Without the qualification this would assign the inherited member Servico to itself and
        // leave it as it was.
        Servico = quarv::Servico;
        SoapAction = Acao;
    }
    void DefinirDadosMsg() override { DadosMsg = Mensagem; }
    // This gives the version for the SOAP header without touching VersaoServico, which is why the
    // integrator test fills that field itself.
    std::string GerarVersaoDadosSoap() override { return "<versaoDados>4.00</versaoDados>"; }
    // Root() is the nfeResultMsg element, so its inner XML drops that wrapper: an answer built
    // from "<retConsStatServ/>" leaves just that element in RetWS.
    bool TratarResposta() override {
        // The content of the result element of the Body.
        RetWS = xml::TXmlDocument::Parse(net::ExtrairCorpoSoap(RetornoWS)).Root().InnerXml();
        // RetWS has to be set before this call. An empty one is rejected here by an exception, so
        // the true below is reached just for an answer with content; the handled-error and retry
        // tests rely on that.
        VerificarResposta();
        return true;
    }
    void EncerrarServico() override { ++Encerrados; }
};

class DFeWebService : public ::testing::Test {
protected:
    // Runs before each test body on a newly built fixture, so handlers and settings put on dfe by
    // one test do not reach the next.
    void SetUp() override {
        // The folder is named after the running test, which keeps the saved files and the ca.pem
        // of one test apart from those of another.
        pasta = xml::teste::PastaTeste(std::string("dfe-ws/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // The folder outlives a run. Files left in Docs by an earlier one would break the test
        // that counts exactly two saved files.
        rtl::DeleteTree(pasta + "/Docs");
        dfe.Configuracoes().Arquivos().SetPathSalvar(pasta + "/Docs");
        dfe.Configuracoes().Geral().Salvar = false;
        dfe.Configuracoes().WebServices().SetTimeOut(5000);
        // Written again for each test, since one test replaces the content of its file. The local
        // server's certificate is accepted through this authority.
        xml::teste::GravarArquivo(pasta + "/ca.pem", TServidorTeste::Autoridade().CertPem);
        dfe.Configuracoes().Certificados().SetArquivoCA(pasta + "/ca.pem");
    }

    // An empty pkcs12 or senha means "take it from c". The wrong-password case therefore passes
    // the same PKCS#12 with "errada"; an empty password cannot be asked for through this helper.
    void UsarCertificado(const xml::teste::TCertificadoTeste& c, const std::string& pkcs12 = {},
                         const std::string& senha = {}) {
        dfe.Configuracoes().Certificados().SetDadosPFX(pkcs12.empty() ? c.Pkcs12 : pkcs12);
        dfe.Configuracoes().Certificados().SetSenha(senha.empty() ? c.Senha : senha);
    }

    // Issued on the first call and shared by the tests of the process. The digits after the colon
    // in the name are the CNPJ that the issuer checks compare against.
    static const xml::teste::TCertificadoTeste& Cliente() {
        static const auto c = TServidorTeste::EmitirCertificadoCliente("EMPRESA TESTE LTDA:12345678000195");
        return c;
    }

    // Every POST answered with the SOAP envelope around corpo.
    static void ResponderSoap(TServidorTeste& s, const std::string& corpo) {
        // The handler keeps its own copy of corpo because it runs when a request arrives, after
        // this function has returned.
        s.Rota("POST", "*", [corpo](const TRequisicaoTeste&) {
            TRespostaTeste a;
            a.Corpo = RespostaSoap(corpo);
            return a;
        });
    }

    std::string pasta;
    // The fixture outlives the locals of a test body. Handlers set on dfe capture such locals by
    // reference, so no exchange may run once the body has ended.
    TComponente dfe;
};

TEST_F(DFeWebService, EnvelopeIsOneTextWithHeaderAndBody) {
    std::string enviado, acao, tipo;
    // The handler stands in for the whole transport: it receives the text, address, action and
    // content type, and fills in the answer, the HTTP code and the internal error code. Zero in
    // the last one means the send did not fail.
    dfe.OnTransmit = [&](const std::string& dados, const std::string&, const std::string& a, const std::string& m,
                         std::string& resposta, int& http, int& interno) {
        enviado = dados;
        acao = a;
        tipo = m;
        resposta = RespostaSoap("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
        http = 200;
        interno = 0;
    };
    TPedidoTeste r(dfe);
    ASSERT_TRUE(r.Executar());
    // The header and the body element both carry the service name as their namespace, and the
    // message is embedded as it was given, with its own namespace.
    EXPECT_EQ(r.EnvelopeSoap,
              "<soap12:Envelope xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" "
              "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\" "
              "xmlns:soap12=\"http://www.w3.org/2003/05/soap-envelope\"><soap12:Header><nfeCabecMsg "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\"><cUF>35</cUF><versaoDados>4.00"
              "</versaoDados></nfeCabecMsg></soap12:Header><soap12:Body><nfeDadosMsg "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4\">" +
                  std::string(Mensagem) + "</nfeDadosMsg></soap12:Body></soap12:Envelope>");
    // An unsigned envelope goes with a UTF-8 declaration.
    EXPECT_EQ(enviado, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r.EnvelopeSoap);
    EXPECT_EQ(acao, Acao);
    EXPECT_EQ(r.RetWS, "<retConsStatServ><cStat>107</cStat></retConsStatServ>");
    EXPECT_EQ(r.Encerrados, 1);

    // An empty HeaderElement removes the whole soap12:Header block, not just its content. The
    // second run builds the envelope anew on the same request object.
    r.HeaderElement.clear();
    ASSERT_TRUE(r.Executar());
    EXPECT_EQ(r.EnvelopeSoap.find("Header"), std::string::npos);
    EXPECT_NE(r.EnvelopeSoap.find("<soap12:Body><nfeDadosMsg"), std::string::npos);
}

TEST_F(DFeWebService, MissingAddressServiceOrActionStopsBeforeSending) {
    int envios = 0;
    // A generic variadic lambda fits the event whatever its parameters are; it just counts, so any
    // send at all would show in envios.
    dfe.OnTransmit = [&](auto&&...) { ++envios; };
    TPedidoTeste r(dfe);
    r.Endereco.clear();
    EXPECT_EQ(ErroDe([&] { r.Executar(); }), "URL não definida para: TPedidoTeste");
    // The address is put back so that the next failure can come from the empty action alone.
    r.Endereco = "https://127.0.0.1:1/";
    r.Acao.clear();
    EXPECT_THROW(r.Executar(), EREZoDFeException);
    EXPECT_EQ(envios, 0);

    // The base's steps name themselves and the class.
    TDFeWebService base(dfe);
    // The first open step that the bare base reaches is DefinirURL, so that is the one its error
    // names, although the service, action and message steps are open too.
    EXPECT_EQ(ErroDe([&] { base.Executar(); }), "DefinirURL não implementado para: TDFeWebService");
}

TEST_F(DFeWebService, ErrorsMarkedHandledGiveFalseAndStillFinish) {
    std::vector<std::string> log;
    dfe.OnGerarLog = [&](const std::string& linha, bool& tratado) {
        log.push_back(linha);
        // Lines that start with "ERRO: " are marked as handled and the others are not. That flag
        // makes Executar return false where it would otherwise raise.
        tratado = linha.rfind("ERRO: ", 0) == 0;
    };
    dfe.OnTransmit = [&](auto&&, auto&&, auto&&, auto&&, std::string& resposta, int&, int&) {
        resposta = RespostaSoap("");   // an empty answer element
    };
    TPedidoTeste r(dfe);
    r.Endereco = "https://127.0.0.1:1/";
    EXPECT_FALSE(r.Executar());
    // The finishing step ran although the exchange failed; in a document component that step is
    // what returns the status to idle.
    EXPECT_EQ(r.Encerrados, 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "Inicio TPedidoTeste");
}

TEST_F(DFeWebService, StarActionSendsNoneAndSavingFollowsTheSwitches) {
    TServidorTeste servidor;
    // The server sends the Content-Type it received back inside xMotivo, so the test can inspect
    // the client's header through the parsed answer.
    servidor.Rota("POST", "*", [](const TRequisicaoTeste& q) {
        TRespostaTeste a;
        a.ContentType = "application/soap+xml";
        a.Corpo = RespostaSoap("<retConsStatServ><xMotivo>" + q.Cabecalho("Content-Type") +
                               "</xMotivo></retConsStatServ>");
        return a;
    });
    UsarCertificado(Cliente());
    // The two Salvar switches are separate. With the web-service one on and the general one off,
    // the files saved are the SOAP texts, whose names end in "-soap.xml".
    dfe.Configuracoes().WebServices().Salvar = true;
    dfe.Configuracoes().Geral().Salvar = false;
    TPedidoTeste r(dfe);
    r.Endereco = servidor.Url("/ws/NFeStatusServico4");
    r.Acao = "*";
    r.ArqEnv = "ped-sta";
    r.ArqResp = "sta";
    ASSERT_TRUE(r.Executar());
    // The closing tag right after "charset=utf-8" is the point of the comparison: an action
    // parameter would stand between them.
    EXPECT_NE(r.RetWS.find("<xMotivo>application/soap+xml; charset=utf-8</xMotivo>"), std::string::npos)
        << r.RetWS;
    const auto nomes = rtl::FindFiles(pasta + "/Docs", "*.xml");
    // One file for the envelope sent and one for the answer received.
    ASSERT_EQ(nomes.size(), 2u);
    for (const auto& n : nomes) EXPECT_TRUE(n.ends_with("-soap.xml")) << n;
}

// The signing and HTTP layer against an HTTPS server that requires a
// client certificate of its authority.
TEST_F(DFeWebService, ThroughTheSigningLayerWithTheClientCertificate) {
    net::teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = true;
    TServidorTeste servidor(o);
    // Atomic because the route handlers count while the test body is blocked in Executar or
    // reading the value.
    std::atomic<int> recebidas{0};
    // The answer carries the name from the client certificate and the Content-Type received, which
    // shows both that the certificate was presented and how the action travelled.
    servidor.Rota("POST", "/ok", [&](const TRequisicaoTeste& q) {
        ++recebidas;
        TRespostaTeste a;
        a.ContentType = "application/soap+xml";
        a.Corpo = RespostaSoap("<retConsStatServ><cStat>107</cStat><xMotivo>" + q.CertificadoCliente +
                               "</xMotivo><tpAmb>" + q.Cabecalho("Content-Type") + "</tpAmb></retConsStatServ>");
        return a;
    });
    // An HTTP 500 whose body is a well-formed SOAP fault: the fault's reason text has to reach the
    // error message, not just the HTTP code.
    servidor.Rota("POST", "/falha", [&](const TRequisicaoTeste&) {
        ++recebidas;
        TRespostaTeste a;
        a.Status = 500;
        a.ContentType = "application/soap+xml";
        a.Corpo = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body><soap:Fault>"
                  "<soap:Code><soap:Value>soap:Receiver</soap:Value></soap:Code><soap:Reason><soap:Text "
                  "xml:lang=\"pt\">Servico indisponivel</soap:Text></soap:Reason></soap:Fault></soap:Body>"
                  "</soap:Envelope>";
        return a;
    });
    servidor.Rota("POST", "/texto", [&](const TRequisicaoTeste&) {
        TRespostaTeste a;
        a.Corpo = "Servico em manutencao";
        return a;
    });
    servidor.Rota("POST", "/lento", [&](const TRequisicaoTeste&) {
        TRespostaTeste a;
        // Three seconds lies within the fixture's 5000 ms limit but far beyond the 300 ms set
        // later, so it is the shorter limit that makes this route time out.
        a.AtrasoMs = 3000;
        a.Corpo = RespostaSoap("<retConsStatServ/>");
        return a;
    });

    TPedidoTeste r(dfe);
    // Points the shared request at another route and returns the error's text. The same object r
    // serves the whole test, so its HTTP and internal codes are those of the latest send.
    auto erro = [&](const std::string& caminho) -> std::string {
        r.Endereco = servidor.Url(caminho);
        try {
            r.Executar();
        } catch (const EREZoDFeException& e) {
            return e.Message();
        }
        return "sem erro";
    };

    // Without a certificate nothing is sent.
    EXPECT_EQ(erro("/ok"), "Certificado digital não informado");

    UsarCertificado(Cliente());
    r.Endereco = servidor.Url("/ok");
    ASSERT_TRUE(r.Executar());
    EXPECT_NE(r.RetWS.find("<xMotivo>EMPRESA TESTE LTDA:12345678000195</xMotivo>"), std::string::npos);
    // The action goes as a parameter of the Content-Type header, in the manner of SOAP 1.2, and is
    // quoted.
    EXPECT_NE(r.RetWS.find("action=\"" + std::string(Acao) + "\""), std::string::npos) << r.RetWS;
    EXPECT_EQ(r.HTTPResultCode(), 200);
    // One connection serves the next request too.
    ASSERT_TRUE(r.Executar());
    const auto rec = servidor.Recebidas();
    ASSERT_EQ(rec.size(), 2u);
    // The same client port in both records means that the second request travelled on the
    // connection of the first. The count of two also shows that the attempt without a certificate
    // never arrived.
    EXPECT_EQ(rec[0].PortaCliente, rec[1].PortaCliente);

    // An older PKCS#12 (RC2 and 3DES) opens too.
    if (const std::string legado = xml::teste::Pkcs12Legado(Cliente(), "antiga"); !legado.empty()) {
        // Skipped when the helper returns an empty text, that is, when no PKCS#12 of the older
        // kind could be produced here.
        UsarCertificado(Cliente(), legado, "antiga");
        EXPECT_TRUE(r.Executar());
    }

    // Failures, each an error.
    UsarCertificado(Cliente());
    EXPECT_NE(erro("/falha").find("Servico indisponivel"), std::string::npos);
    EXPECT_EQ(r.HTTPResultCode(), 500);
    EXPECT_NE(erro("/texto"), "sem erro");
    dfe.Configuracoes().WebServices().SetTimeOut(300);
    r.Endereco = servidor.Url("/lento");
    EXPECT_THROW(r.Executar(), EREZoDFeExceptionTimeOut);
    EXPECT_EQ(r.InternalErrorCode(), CodigoErroTimeOut);
    // The limit goes back to five seconds so that the cases below fail for their certificate and
    // not for time.
    dfe.Configuracoes().WebServices().SetTimeOut(5000);

    // A certificate the server's authority did not issue is refused.
    xml::teste::TOpcoesCertificadoTeste estranho;
    // No Emissor is set, so this certificate does not come from the authority that the server
    // demands of its clients.
    estranho.CommonName = "OUTRA EMPRESA:11222333000181";
    UsarCertificado(xml::teste::GerarCertificadoTeste(estranho));
    const int antes = recebidas;
    EXPECT_NE(erro("/ok"), "sem erro");
    // The route handler did not run: the refusal came before the request was accepted, so the
    // message did not reach it.
    EXPECT_EQ(recebidas, antes);

    // A wrong password stops before sending.
    UsarCertificado(Cliente(), Cliente().Pkcs12, "errada");
    EXPECT_EQ(erro("/ok"), "Senha do certificado digital incorreta");
}

TEST_F(DFeWebService, RefusedConnectionAndServerNotTrusted) {
    UsarCertificado(Cliente());
    TPedidoTeste r(dfe);
    {
        // The address is taken while the server lives. Leaving the block destroys it, so the port
        // no longer has a listener and the connection is refused.
        TServidorTeste fechado;
        r.Endereco = fechado.Url("/x");
    }
    EXPECT_THROW(r.Executar(), EREZoDFeException);
    EXPECT_NE(r.InternalErrorCode(), 0);

    // Without the authority's file the server's certificate is not trusted.
    TServidorTeste servidor;
    // The route would answer any POST, so the empty record at the end comes from the client giving
    // up before it sent anything.
    servidor.Rota("POST", "*", [](const TRequisicaoTeste&) { return TRespostaTeste{}; });
    dfe.Configuracoes().Certificados().SetArquivoCA("");
    // A second component that was never given ca.pem and shares no connection or setting with dfe.
    TComponente outro;
    outro.Configuracoes().Certificados().SetDadosPFX(Cliente().Pkcs12);
    outro.Configuracoes().Certificados().SetSenha(Cliente().Senha);
    TPedidoTeste r2(outro);
    r2.Endereco = servidor.Url("/x");
    EXPECT_THROW(r2.Executar(), EREZoDFeException);
    EXPECT_TRUE(servidor.Recebidas().empty());
}

// The fiscal transport's side of the transport table: the company's A1
// reaches only the authority's server the address names, a document goes
// nowhere in the clear (a redirect is no answer), and a server that speaks
// no TLS is told as such.
TEST_F(DFeWebService, TheCompanysCertificateReachesOnlyTheServerNamed) {
    net::teste::ConferirTabelaTransporte("the fiscal transport", [&](const std::string& url, const std::string& corpo) {
        // A new TDFeSSL for each case of the table, so that no connection or certificate state
        // passes from one case to the next.
        TDFeSSL ssl;
        ssl.DadosPFX = Cliente().Pkcs12;
        ssl.Senha = Cliente().Senha;
        ssl.ArquivoCA = pasta + "/ca.pem";
        ssl.TimeOut = 10000;
        ssl.Enviar(corpo, url, std::string(Acao));
    });
}

// The station's authorities are what its file holds now: one taken off the
// file (the file replaced) is not trusted on the connection kept from before.
TEST_F(DFeWebService, AnAuthorityTakenOffTheStationsFileIsNoLongerTrusted) {
    TServidorTeste servidor;
    ResponderSoap(servidor, "<retConsStatServ><cStat>107</cStat></retConsStatServ>");
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = "OUTRA AUTORIDADE";
    // An authority in its own right, but not the one that issued the server's certificate; a file
    // holding it alone must make the server unacceptable.
    o.Autoridade = true;
    const auto outra = xml::teste::GerarCertificadoTeste(o);
    // One object serves all three sends. It may hold a connection from the first, which is the
    // situation under test.
    TDFeSSL ssl;
    ssl.DadosPFX = Cliente().Pkcs12;
    ssl.Senha = Cliente().Senha;
    ssl.ArquivoCA = pasta + "/ca.pem";
    EXPECT_NO_THROW(ssl.Enviar(std::string(Mensagem), servidor.Url("/ws"), std::string(Acao)));
    // The path stays the same and just the content changes, so the change cannot be noticed by
    // comparing ArquivoCA.
    xml::teste::GravarArquivo(pasta + "/ca.pem", outra.CertPem);
    EXPECT_THROW(ssl.Enviar(std::string(Mensagem), servidor.Url("/ws"), std::string(Acao)), EREZoDFeException);
    // The refused send did not reach the server, not even over the connection opened earlier.
    EXPECT_EQ(servidor.Recebidas().size(), 1u);
    xml::teste::GravarArquivo(pasta + "/ca.pem", TServidorTeste::Autoridade().CertPem);
    EXPECT_NO_THROW(ssl.Enviar(std::string(Mensagem), servidor.Url("/ws"), std::string(Acao)));
}

// A request whose message is signed, as an event or a void is.
class TPedidoAssinado : public TPedidoTeste {
public:
    using TPedidoTeste::TPedidoTeste;

protected:
    void DefinirDadosMsg() override {
        // The signing step fills DadosMsg itself, so there is no assignment here. The last
        // argument is the text put before the error's own when signing fails.
        AssinarDadosMsg("<evento xmlns=\"http://www.portalfiscal.inf.br/nfe\"><infEvento Id=\"ID1\"><a>1</a>"
                        "</infEvento></evento>",
                        "evento", "infEvento", "Falha ao assinar o evento ");
    }
};

// Every document of the system is signed through the signing layer (the
// notes, their events and voids, the transport documents, the service
// invoices, the QR codes' hashes): each of its signers, and a request that
// signs its message, refuses the certificate from the instant it ends,
// whatever zone the station keeps, telling when it ended on the issuer
// state's clock and to load a new one; a minute before, each signs.
TEST_F(DFeWebService, EverySignerRefusesTheCertificateFromTheInstantItEnds) {
    // Sets the station's time zone for this scope, so that the expected text does not depend on
    // the machine that runs the test.
    const rtl::test::TZonaDefinida estacao("America/Sao_Paulo");
    UsarCertificado(Cliente());
    dfe.Configuracoes().WebServices().SetUF("SP");
    // The end is taken from the loaded certificate, on the same time scale as the Agora clock
    // below; the certificate has to be set before this.
    const rtl::TDateTime fim = dfe.SSL().CertDataVenc();
    // A TDateTime counts days, so one minute is 1/1440 of a day.
    const rtl::TDateTime minuto = 1.0 / (24 * 60);
    rtl::TDateTime agora = 0;
    // The clock reads agora by reference: assigning to the variable moves the signing layer's time
    // without setting the clock again.
    dfe.SSL().Agora = [&agora] { return agora; };
    int enviados = 0;
    dfe.OnTransmit = [&](auto&&, auto&&, auto&&, auto&&, std::string& resposta, int&, int&) {
        ++enviados;
        resposta = RespostaSoap("<retConsStatServ/>");
    };
    const std::string ns = "http://www.portalfiscal.inf.br/nfe";
    const std::string doc = "<NFe xmlns=\"" + ns + "\"><infNFe Id=\"NFe1\"><a>1</a></infNFe></NFe>";
    struct Caso {
        const char* nome;
        std::function<std::string()> assinar;
    };
    // The first three entries call the signing layer directly; the last two run a whole exchange
    // with a new request each time, one with a signed message and one without. Each returns a text
    // that must not be empty on success.
    const std::vector<Caso> casos = {
        {"Assinar", [&] { return dfe.SSL().Assinar(doc, "NFe", "infNFe"); }},
        {"AssinarTextoGerado", [&] { return dfe.SSL().AssinarTextoGerado(doc, "NFe", "infNFe", ns, "NFe1"); }},
        {"CalcHash", [&] { return dfe.SSL().CalcHash("chave|2|1", dgstSHA1, true); }},
        {"pedido assinado",
         [&] {
             TPedidoAssinado r(dfe);
             r.Executar();
             return r.RetWS;
         }},
        {"envio", [&] {
             TPedidoTeste r(dfe);
             r.Executar();
             return r.RetWS;
         }},
    };
    // The expected text is in São Paulo's clock, three hours behind fim: an end at 15:00 is
    // reported as 12:00.
    const std::string expirou =
        "O certificado digital expirou em " + rtl::FormatDateTime("dd/mm/yyyy hh:nn", fim - 3.0 / 24);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        agora = fim + minuto;
        const int antes = enviados;
        const std::string erro = ErroDe(c.assinar);
        EXPECT_NE(erro.find(expirou + ": "), std::string::npos) << erro;
        EXPECT_NE(erro.find("carregue um novo certificado digital"), std::string::npos) << erro;
        // The refusal has to come before the transport event, so the count of sends is unchanged
        // for the exchanges as well as for the direct signers.
        EXPECT_EQ(enviados, antes);
        agora = fim - minuto;
        std::string feito;
        EXPECT_NO_THROW(feito = c.assinar());
        EXPECT_FALSE(feito.empty());
    }
    // Two sends in total: the two cases that run an exchange, once each, in the pass where the
    // certificate is still valid.
    EXPECT_EQ(enviados, 2);
}

TEST_F(DFeWebService, ExpiredCertificateStopsBeforeSending) {
    TServidorTeste servidor;
    ResponderSoap(servidor, "<retConsStatServ/>");
    xml::teste::TOpcoesCertificadoTeste op;
    // Issued by the authority the server accepts, so the expired period is the one thing that can
    // stop this request.
    op.Emissor = &TServidorTeste::Autoridade();
    op.DiasInicio = -30;
    op.DiasValidade = -1;   // notAfter: yesterday
    UsarCertificado(xml::teste::GerarCertificadoTeste(op));
    TPedidoTeste r(dfe);
    r.Endereco = servidor.Url("/x");
    try {
        r.Executar();
        FAIL() << "sem exceção";
    } catch (const EREZoDFeException& e) {
        EXPECT_EQ(e.Message().rfind("O certificado digital expirou em ", 0), 0u) << e.Message();
    }
    EXPECT_TRUE(servidor.Recebidas().empty());

    // With the check off the request goes out (here through the event).
    dfe.Configuracoes().Certificados().VerificarValidade = false;
    bool enviado = false;
    // The event takes the place of the HTTPS connection, so the outcome depends on the local check
    // alone and not on the server's view of an expired certificate.
    dfe.OnTransmit = [&](auto&&, auto&&, auto&&, auto&&, std::string& resposta, int&, int&) {
        enviado = true;
        resposta = RespostaSoap("<retConsStatServ/>");
    };
    EXPECT_TRUE(r.Executar());
    EXPECT_TRUE(enviado);
}

// The handler of the retry case: retry after the first two failures, handle
// the third.
TREZoDFeOnTransmitError RetentarDuasVezes(int& falhas) {
    // The counter is held by reference and must outlive the handler. Failures 1 and 2 ask for
    // another send; failure 3 makes ++falhas < 3 false and is marked as handled.
    return [&falhas](int, int interno, auto&&, auto&&, auto&&, bool& retentar, bool& tratado) {
        EXPECT_NE(interno, 0);
        if (++falhas < 3)
            retentar = true;
        else
            tratado = true;
    };
}

TEST_F(DFeWebService, TransmitErrorHandlerRetriesBoundedByTentativas) {
    int envios = 0;
    dfe.OnTransmit = [&](auto&&, auto&&, auto&&, auto&&, std::string&, int& http, int& interno) {
        ++envios;
        http = 503;
        // A non-zero internal code is what marks the send as failed and brings in OnTransmitError.
        interno = 1;
    };
    int falhas = 0;
    dfe.OnTransmitError = RetentarDuasVezes(falhas);
    TPedidoTeste r(dfe);
    r.Endereco = "https://127.0.0.1:1/";
    // Three sends, then handled: an empty answer, which the request rejects.
    EXPECT_THROW(r.Executar(), EREZoDFeException);
    EXPECT_EQ(envios, 3);
    EXPECT_TRUE(r.RetornoWS.empty());

    // A handler that always asks again gets Tentativas sends, then the error.
    envios = 0;
    // The limit counts the first send too: with 4 there is one send and three repetitions. The
    // handler never marks the error as handled, so it is raised in the end.
    dfe.Configuracoes().WebServices().SetTentativas(4);
    dfe.OnTransmitError = [&](int, int, auto&&, auto&&, auto&&, bool& retentar, bool&) { retentar = true; };
    EXPECT_EQ(ErroDe([&] { r.Executar(); }), "Erro ao Transmitir");
    EXPECT_EQ(envios, 4);

    // A time-out is never retried.
    envios = 0;
    // The handler that always asks for a retry is still in place, so the single send shows that a
    // time-out ends the exchange whatever the handler answers.
    dfe.OnTransmit = [&](auto&&, auto&&, auto&&, auto&&, std::string&, int&, int& interno) {
        ++envios;
        interno = CodigoErroTimeOut;
    };
    EXPECT_THROW(r.Executar(), EREZoDFeExceptionTimeOut);
    EXPECT_EQ(envios, 1);
}

TEST_F(DFeWebService, RetryThroughTheSigningLayer) {
    UsarCertificado(Cliente());
    int falhas = 0;
    dfe.OnTransmitError = RetentarDuasVezes(falhas);
    TPedidoTeste r(dfe);
    {
        // As the server is gone before the request runs, the failures come from real refused
        // connections and not from codes written by an OnTransmit handler.
        TServidorTeste fechado;
        r.Endereco = fechado.Url("/x");
    }
    EXPECT_THROW(r.Executar(), EREZoDFeException);   // handled: empty answer
    EXPECT_EQ(falhas, 3);
}

// Records the parameters and the method, and returns a prepared answer. LimparParametros empties
// the record, so after an exchange that calls it first the list holds that exchange's parameters
// alone.
class TIntegradorFalso : public IREZoIntegrador {
public:
    std::vector<std::pair<std::string, std::string>> Parametros;
    std::vector<std::string> Resposta;
    std::string Metodo;
    void LimparParametros() override { Parametros.clear(); }
    void SetParametro(std::string_view n, std::string_view v) override { Parametros.emplace_back(n, v); }
    std::vector<std::string> Enviar(std::string_view metodo) override {
        Metodo = metodo;
        return Resposta;
    }
};

TEST_F(DFeWebService, FiscalIntegratorCarriesTheEnvelope) {
    TIntegradorFalso integrador;
    // The component keeps working with this local object, so no exchange may run after the test
    // body ends.
    dfe.SetIntegrador(&integrador);
    const std::string resposta = RespostaSoap("<retConsStatServ><cStat>107</cStat></retConsStatServ>");
    // In the prepared answers the second item is the result: "0" comes with the SOAP answer in
    // Base64 as the seventh item, while "2" comes with the error text as the third.
    integrador.Resposta = {"1", "0", "", "", "", "", rtl::Base64Encode(resposta)};
    TPedidoTeste r(dfe);
    r.MetodoIntegrador = "NfeStatusServico";
    r.VersaoServico = "4.00";
    ASSERT_TRUE(r.Executar());
    EXPECT_EQ(integrador.Metodo, "NfeStatusServico");
    ASSERT_EQ(integrador.Parametros.size(), 3u);
    EXPECT_EQ(integrador.Parametros[0], (std::pair<std::string, std::string>{"versaoDados", "4.00"}));
    EXPECT_EQ(integrador.Parametros[1], (std::pair<std::string, std::string>{"cUF", "35"}));
    // The third parameter is the envelope in Base64 with the same UTF-8 declaration in front that
    // the transport event receives.
    EXPECT_EQ(rtl::Base64Decode(integrador.Parametros[2].second),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + r.EnvelopeSoap);
    EXPECT_NE(r.RetWS.find("<cStat>107</cStat>"), std::string::npos);

    integrador.Resposta = {"1", "2", "Falha no integrador"};
    EXPECT_EQ(ErroDe([&] { r.Executar(); }), "Falha no integrador");
    // An error result with no third item has no text to show, so the request reports the
    // integrator's answer itself as invalid.
    integrador.Resposta = {"1", "2"};
    EXPECT_EQ(ErroDe([&] { r.Executar(); }), "Resposta do Integrador inválida");
}

TEST_F(DFeWebService, SigningLayerSignsValidatesAndChecksTheIssuer) {
    UsarCertificado(Cliente());
    TDFeSSL& ssl = dfe.SSL();
    const std::string texto =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><inutNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
        "versao=\"4.00\"><infInut Id=\"ID35241234567800019555001000000010000000020\"><tpAmb>2</tpAmb>"
        "</infInut></inutNFe>";
    const std::string assinado = ssl.Assinar(texto, "inutNFe", "infInut");
    // Kept byte for byte, the signature the last child of the document element.
    EXPECT_EQ(assinado.substr(0, texto.size() - 10), texto.substr(0, texto.size() - 10));
    EXPECT_TRUE(assinado.ends_with("</Signature></inutNFe>"));
    std::string erro;
    EXPECT_TRUE(ssl.VerificarAssinatura(assinado, erro, "infInut")) << erro;
    std::string adulterado = assinado;
    // Replaces the eight characters "<tpAmb>2" inside the signed element, so the digest no longer
    // matches although the XML stays well-formed.
    adulterado.replace(adulterado.find("<tpAmb>2"), 8, "<tpAmb>1");
    EXPECT_FALSE(ssl.VerificarAssinatura(adulterado, erro, "infInut"));
    EXPECT_FALSE(erro.empty());

    // The issuer's CNPJ root must be the certificate's where both are CNPJs.
    const struct {
        // An empty erro means the pair is accepted. In the first row the roots are both 12345678
        // and just the branch differs, 0002 against 0001, so a branch may use the head office's
        // certificate. Rows ending in "CNPJ inválido" fail on the document number itself, before
        // the comparison counts.
        const char *documento, *certificado, *erro;
    } pares[] = {
        {"12.345.678/0002-76", "12345678000195", ""},
        {"12345678000195", "12345678000195", ""},
        {"11222333000181", "12345678000195", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
        {"12345678000196", "12345678000195", "Erro CNPJ Documento: CNPJ inválido"},
        {"11111111111111", "11111111000191", "Erro CNPJ Documento: CNPJ inválido"},
        {"12345678909", "12345678000195", ""},       // a person issuing
        // A producer by its CPF signs with its own e-CPF, of no other person.
        {"123.456.789-09", "12345678909", ""},
        {"12345678909", "98765432100", "O CPF do Documento é diferente do CPF do Certificado Digital"},
        {"12345678000195", "12345678909", ""},       // a person's certificate
        {"12345678000195", "", ""},                  // a certificate with no CNPJ
        {"", "12345678000195", ""},
        // An alphanumeric CNPJ is held to the certificate's root by its
        // letters too, never skipped for having fewer than 14 digits.
        {"12.ABC.345/01DE-35", "12abc34501de35", ""},
        {"12.ABC.345/01DE-35", "12345678000195", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
        {"12.ABC.345/01DE-35", "12ABD34501DE35", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
        {"12.ABC.345/01DE-36", "12ABC34501DE35", "Erro CNPJ Documento: CNPJ inválido"},
    };
    for (const auto& p : pares) {
        std::string erro;
        try {
            ConferirCNPJCertificado(p.documento, p.certificado);
        } catch (const EREZoDFeException& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, p.erro) << p.documento << " / " << p.certificado;
    }
    // The same rule through the loaded certificate, whose CNPJ is 12345678000195: another branch
    // of that root passes and another company's number does not.
    EXPECT_NO_THROW(ssl.ValidarCNPJCertificado("12.345.678/0002-76"));
    EXPECT_THROW(ssl.ValidarCNPJCertificado("11222333000181"), EREZoDFeException);

    // CalcHash: RSA-SHA1 of the text with the certificate's key, in Base64.
    const std::string hash = ssl.CalcHash("texto");
    // Verified with the public certificate alone, which ties the hash to the private key that
    // belongs to it.
    const auto publico = xml::TCertificado::CarregarPublico(Cliente().CertPem);
    EXPECT_TRUE(publico.VerificarAssinatura("texto", rtl::Base64Decode(hash), xml::TAlgoritmoDigest::SHA1));

    // NumeroSerie alone names a certificate of the user's store that was not
    // found there: refused, saying where to choose it.
    TComponente loja;
    // Just the serial number is set, with no PKCS#12 data, so loading has to look in the user's
    // certificate store.
    loja.Configuracoes().Certificados().SetNumeroSerie("0A1B");
    try {
        loja.SSL().CarregarCertificado();
        FAIL() << "sem exceção";
    } catch (const EREZoDFeException& e) {
        EXPECT_NE(e.Message().find("0A1B não encontrado no repositório de certificados desta estação"),
                  std::string::npos)
            << e.Message();
        EXPECT_NE(e.Message().find("Parâmetros › Fiscal"), std::string::npos) << e.Message();
    }
}

// An answer is text of the charset it declares, in its XML declaration or
// else in its Content-Type: a Latin-1 answer is read, and kept, as UTF-8;
// one whose bytes are not of the charset it declares is refused as
// unreadable, never kept as bytes under another declaration. A CDATA
// section reads as its text.
TEST_F(DFeWebService, AnswersAreReadInTheirDeclaredCharset) {
    TServidorTeste servidor;
    // The literal is split after \xED because a hexadecimal escape takes as many hex digits as
    // follow, and "da" would be read as part of it.
    const std::string latin1 = "Autoriza\xE7\xE3o conclu\xED" "da";   // ISO-8859-1 bytes
    struct TCaso {
        std::string caminho, contentType, corpo, esperado;
    };
    const std::string envelope = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                                 "<nfeResultMsg><retConsStatServ><cStat>107</cStat><xMotivo>";
    const std::string fim = "</xMotivo></retConsStatServ></nfeResultMsg></soap:Body></soap:Envelope>";
    // An empty esperado means that the answer must be refused. In "/mentira" the Latin-1 byte E7
    // would open a three-byte UTF-8 sequence, but the E3 after it is no continuation byte, so the
    // text contradicts its declaration.
    const std::vector<TCaso> casos{
        {"/declarado", "application/soap+xml", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>" + envelope + latin1 + fim,
         "Autorização concluída"},
        {"/cabecalho", "application/soap+xml; charset=iso-8859-1", "<?xml version=\"1.0\"?>" + envelope + latin1 + fim,
         "Autorização concluída"},
        {"/utf8", "application/soap+xml; charset=utf-8", envelope + "Autorização concluída" + fim,
         "Autorização concluída"},
        {"/cdata", "application/soap+xml", envelope + "<![CDATA[Rejeição: <cNF> & cUF]]>" + fim, "Rejeição: <cNF> & cUF"},
        {"/mentira", "application/soap+xml", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>" + envelope + latin1 + fim, ""},
    };
    for (const TCaso& c : casos)
        servidor.Rota("POST", c.caminho, [c](const TRequisicaoTeste&) {
            // The handler works on its own copy of the case, taken when the route was registered.
            TRespostaTeste a;
            a.ContentType = c.contentType;
            a.Corpo = c.corpo;
            return a;
        });
    UsarCertificado(Cliente());
    TPedidoTeste r(dfe);
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.caminho);
        r.Endereco = servidor.Url(c.caminho);
        if (c.esperado.empty()) {
            // The refusal is recognised by the start of the message that RespostaIlegivel gives,
            // whatever it says is missing.
            EXPECT_NE(ErroDe([&] { r.Executar(); }).find("Resposta ilegível"), std::string::npos);
            continue;
        }
        ASSERT_TRUE(r.Executar());
        EXPECT_TRUE(rtl::IsValidUtf8(r.RetWS)) << r.RetWS;
        // Compared through the reader and not as raw text, because RetWS is XML: the CDATA case is
        // expected as plain text with its "<", ">" and "&".
        TLeitor l;
        l.SetArquivo(r.RetWS);
        EXPECT_EQ(l.rCampo(tcStr, "xMotivo"), c.esperado);
    }
}

}  // namespace
}  // namespace quarv
