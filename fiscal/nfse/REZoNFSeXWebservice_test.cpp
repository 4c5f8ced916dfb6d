// The transports: the wire shape of every envelope, and one call's failures
// against the fake city server, through the test provider.
#include "fiscal/nfse/REZoNFSeXWebservice.h"

#include <gtest/gtest.h>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// The fixture shared by the transport tests. GoogleTest builds a new fixture object for each test,
// so credentials, timeouts or handlers set on the component in one test are gone in the next.
class NFSeTransporte : public ::testing::Test {
protected:
    // The environment takes the name of the running test, which is why it is initialised here,
    // once a test is current, and not in a static.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(NFSeTransporte, Envelopes) {
    TREZoNFSeX* c = &a.Componente;
    TREZoNFSeXWebserviceSoap11 s11(c, "text/xml", "POST", "https://x/", svRecepcionar);
    // An empty header text gives the self-closed Header element, not an absent one, and the
    // message goes into the Body as it stands, accent included.
    EXPECT_EQ(s11.GerarEnvelope("<m>ç</m>", "urn:acao", {}, {}),
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
              "<soapenv:Body><m>ç</m></soapenv:Body></soapenv:Envelope>");
    EXPECT_EQ(s11.HttpClient.Headers.Get("SOAPAction"), "urn:acao");
    // Each entry of the namespace list is a complete attribute text, written after the envelope's
    // own declaration with one blank before it. The caller supplies the "xmlns:ws=" part and the
    // quotes.
    EXPECT_EQ(s11.GerarEnvelope("<m/>", "a", {"xmlns:ws=\"urn:ws\""}, "<cab/>"),
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"urn:ws\">"
              "<soapenv:Header><cab/></soapenv:Header><soapenv:Body><m/></soapenv:Body></soapenv:Envelope>");

    TREZoNFSeXWebserviceSoap12 s12(c, "text/xml", "POST", "https://x/", svRecepcionar);
    EXPECT_EQ(s12.GerarEnvelope("<m/>", "urn:acao", {}, {}),
              "<soapenv:Envelope xmlns:soapenv=\"http://www.w3.org/2003/05/soap-envelope\"><soapenv:Header/>"
              "<soapenv:Body><m/></soapenv:Body></soapenv:Envelope>");
    // GerarEnvelope itself extends MimeType with the action, so the content type of a SOAP 1.2
    // call is complete only after the envelope has been made. The SOAPAction header must stay
    // absent, since the action travels here instead.
    EXPECT_EQ(s12.MimeType, "text/xml;action=\"urn:acao\"");
    EXPECT_TRUE(s12.HttpClient.Headers.GetAll("SOAPAction").empty());

    TREZoNFSeXWebserviceNoSoap xml(c, "text/xml", "POST", "https://x/", svRecepcionar);
    EXPECT_EQ(xml.GerarEnvelope("<m/>", "", {}, {}), "<m/>");
    // GetAll tells a header that is present but empty from one that is absent. Plain XML sends
    // SOAPAction even for an empty action; REST, checked below, leaves it out even when an action
    // is given.
    EXPECT_FALSE(xml.HttpClient.Headers.GetAll("SOAPAction").empty());
    TREZoNFSeXWebserviceRest rest(c, "application/json", "POST", "https://x/", svRecepcionar);
    EXPECT_EQ(rest.GerarEnvelope("{\"a\":1}", "acao", {}, {}), "{\"a\":1}");
    EXPECT_TRUE(rest.HttpClient.Headers.GetAll("SOAPAction").empty());
}

// The three transports that are expected to handle credentials or multipart bodies. The order of
// the steps matters: the refusal for a missing user is checked while WSUser is still empty, and
// the values set afterwards serve the rest of the test.
TEST_F(NFSeTransporte, CredentialTransports) {
    TREZoNFSeX* c = &a.Componente;
    TREZoNFSeXWebserviceRest2 rest2(c, "application/json", "POST", "https://x/", svRecepcionar);
    try {
        // With no user the envelope must not be made at all. The text is matched with find, so
        // words around it may change, but it must still tell the operator where to enter the user.
        rest2.GerarEnvelope("<m/>", "", {}, {});
        FAIL() << "sem exceção";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("O \"Usuário\" do provedor não foi informado: informe-o em Parâmetros › Fiscal › NFS-e."),
                  std::string::npos);
    }
    // The blanks around the user are there to be trimmed: the JSON and the multipart form below
    // both expect "usuario". The quote in the password shows the difference between the two:
    // escaped in JSON, raw in the form.
    a.Componente.Configuracoes().Geral().Emitente.WSUser = " usuario ";
    a.Componente.Configuracoes().Geral().Emitente.WSSenha = "se\"nha";
    // The JSON layer escapes the quotes of the message and of the password;
    // line breaks are removed first.
    EXPECT_EQ(rest2.GerarEnvelope("<m a=\"1\">\r\nx</m>", "", {}, {}),
              "{\"xml\":\"<m a=\\\"1\\\">x</m>\",\"usuario\":\"usuario\",\"senha\":\"se\\\"nha\"}");

    // The content type is passed empty because this transport builds its own from the boundary,
    // already at construction.
    TREZoNFSeXWebserviceMulti1 m1(c, "", "POST", "https://x/", svRecepcionar);
    m1.Prefixo = "10";
    const std::string b = m1.Boundary;
    // Eight varying characters before the fixed 17-character suffix, 25 in all. Only the length is
    // checked, as the first eight differ between objects.
    EXPECT_EQ(b.size(), 8 + std::string("_Synapse_boundary").size());
    EXPECT_EQ(m1.MimeType, "multipart/form-data; boundary=\"" + b + "\"");
    // The body must use the boundary announced in MimeType, so GerarEnvelope may not draw a new
    // one. Each part opens with "--" and the boundary, and the last line adds a closing "--";
    // without that ending a server cannot tell that the form is complete. The file name joins
    // Prefixo "10" and "-env-lot.xml", so Prefixo has to be set before the envelope is made.
    EXPECT_EQ(m1.GerarEnvelope("<m/>", "", {}, {}),
              "--" + b + "\r\nContent-Disposition: form-data; name=\"login\"\r\n\r\nusuario\r\n--" + b +
                  "\r\nContent-Disposition: form-data; name=\"senha\"\r\n\r\nse\"nha\r\n--" + b +
                  "\r\nContent-Disposition: form-data; name=\"f1\"; filename=\"10-env-lot.xml\"\r\n"
                  "Content-Type: text/xml\r\n\r\n<m/>\r\n--" +
                  b + "--\r\n");

    TREZoNFSeXWebserviceMulti2 m2(c, "", "POST", "https://x/", svRecepcionar);
    TREZoNFSeXWebserviceMulti2 outro(c, "", "POST", "https://x/", svRecepcionar);
    // Two objects built one right after the other must still differ, so the boundary cannot rest
    // on a coarse clock reading alone.
    EXPECT_NE(m2.Boundary, outro.Boundary);
    EXPECT_EQ(m2.Boundary.rfind("----=_Part_3_", 0), 0u);
    m2.Prefixo = "10";
    // This form carries only the message, with no login or password part, and repeats the file
    // name in the content type and the disposition. The delimiter adds its two hyphens to those
    // the boundary already begins with.
    EXPECT_EQ(m2.GerarEnvelope("<m/>", "", {}, {}),
              "--" + m2.Boundary +
                  "\r\nContent-Type: text/xml; charset=Cp1252; name=10-env-lot.xml\r\nContent-Transfer-Encoding: "
                  "binary\r\nContent-Disposition: form-data; name=\"10-env-lot.xml\"; filename=\"10-env-lot.xml\""
                  "\r\n\r\n<m/>\r\n--" +
                  m2.Boundary + "--\r\n");
}

TEST_F(NFSeTransporte, CredentialsAreMaskedInSavedFiles) {
    // The characters are chosen so that the forms differ: "&" and "<" change when escaped for XML,
    // and "@" changes too when percent-encoded.
    a.Componente.Configuracoes().Geral().Emitente.WSSenha = "s3nh@&<";
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "abc";   // short, masked as a value of its own
    TREZoNFSeXWebserviceSoap11 ws(&a.Componente, "text/xml", "POST", "https://x/", svRecepcionar);
    // The password is found escaped in the element, and raw in the JSON and in the loose text. The
    // short key "abc" is masked where it stands as a whole word or element value, but "abcd" is
    // left alone; replacing every occurrence of so short a key would spoil unrelated text. The
    // mask is four asterisks whatever the length of the secret.
    EXPECT_EQ(ws.MascararCredenciais("<senha>s3nh@&amp;&lt;</senha>{\"s\":\"s3nh@&<\"} s3nh@&< abc <chave>abc</chave> abcd"),
              "<senha>****</senha>{\"s\":\"****\"} **** **** <chave>****</chave> abcd");
    // In an address or a form it travels percent-encoded.
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAutoriz = "chave de autorização";
    // A blank may travel as "%20" in an address or as "+" in a form, so both spellings of the same
    // key must be caught. Only the values are replaced; the parameter names stay readable in the
    // log.
    EXPECT_EQ(ws.MascararCredenciais("URL: https://x/ws?tokenAuth=chave%20de%20autoriza%C3%A7%C3%A3o "
                                     "senha=s3nh%40%26%3C&chave=chave+de+autoriza%C3%A7%C3%A3o"),
              "URL: https://x/ws?tokenAuth=**** senha=****&chave=****");
}

// ---------------------------------------------------------------------------
// One call's failures, through the test provider

std::string TabelaCidade(const std::string& url) {
    // Both environments get the same address, so the tests do not depend on which one is
    // configured. Only the Recepcionar keys are given, and the batch queries of these tests reach
    // the server through them.
    return "[AEG]\nProRecepcionar=" + url + "\nHomRecepcionar=" + url +
           "\n[3550308]\nNome=São Paulo\nUF=SP\nProvedor=AEG\nVersao=2.02\n";
}

// Adds what a full call through the component needs: an identified issuer, a certificate, and
// saving switched on, without which the checks on the saved files would find nothing.
class NFSeFalhas : public NFSeTransporte {
protected:
    void SetUp() override {
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.Componente.Configuracoes().Geral().Emitente.CNPJ = "12345678000195";
        a.Componente.Configuracoes().Geral().Emitente.InscMun = "123";
        a.UsarCertificado();
    }
    // Installs the city table again on each call, so one test can move from address to address. It
    // returns a reference to the component's own response, not a copy: a later query may change
    // what an earlier reference shows, so check each result before making the next call.
    TNFSeConsultaLoteRpsResponse& Consultar(const std::string& url) {
        a.UsarCidade(3550308, TabelaCidade(url));
        a.Componente.ConsultarLoteRps("PROT1");
        return a.Componente.WebService().ConsultaLoteRps;
    }
    static std::string Erros(const TNFSeWebserviceResponse& r) { return r.Erros.Texto(); }
};

// Five answers that must all end as an error of the response and not as an exception out of
// ConsultarLoteRps. They run one after the other on one component, which also shows that a failed
// call does not block the next.
TEST_F(NFSeFalhas, FaultsEmptyAndNonXmlAnswers) {
    TServidorCidade s;
    s.Rota("POST", "/falha", [](const auto&) { return TServidorCidade::FalhaSoap11("soap:Server", "Lote invalido"); });
    s.Rota("POST", "/falha12", [](const auto&) { return TServidorCidade::FalhaSoap12("soap:Receiver", "Fora do ar"); });
    // The same kind of fault sent with HTTP status 200: a good status alone must not make the call
    // a success.
    s.Rota("POST", "/falha200", [](const auto&) { return TServidorCidade::FalhaSoap11("soap:Client", "Dados", 200); });
    s.Rota("POST", "/vazio", [](const auto&) { return TServidorCidade::Json(""); });
    s.Rota("POST", "/texto", [](const auto&) { return TServidorCidade::Json("Servico em manutencao"); });

    const TNFSeConsultaLoteRpsResponse& f = Consultar(s.Url("/falha"));
    EXPECT_FALSE(f.Sucesso);
    EXPECT_EQ(f.Erros.Count(), 1);
    EXPECT_EQ(f.Erros[0].Codigo, "X999");
    // A fault inside the body is raised when the result is looked for.
    EXPECT_EQ(f.Erros[0].Descricao, "Erro de Conexão: soap:Server - Lote invalido");

    const TNFSeConsultaLoteRpsResponse& f12 = Consultar(s.Url("/falha12"));
    ASSERT_EQ(f12.Erros.Count(), 1);
    // The SOAP 1.2 text ends with one more " - " than the SOAP 1.1 text. The comparison is exact,
    // so a change to how the fault parts are joined shows up here.
    EXPECT_EQ(f12.Erros[0].Descricao, "Erro de Conexão: soap:Receiver - Fora do ar - ");
    const TNFSeConsultaLoteRpsResponse& f200 = Consultar(s.Url("/falha200"));
    ASSERT_EQ(f200.Erros.Count(), 1);
    EXPECT_EQ(f200.Erros[0].Descricao, "Erro de Conexão: soap:Client - Dados");

    const TNFSeConsultaLoteRpsResponse& v = Consultar(s.Url("/vazio"));
    EXPECT_NE(Erros(v).find("WebService retornou um XML vazio."), std::string::npos) << Erros(v);

    const TNFSeConsultaLoteRpsResponse& t = Consultar(s.Url("/texto"));
    // It came: no connection failed, the answer is no XML.
    ASSERT_EQ(t.Erros.Count(), 1) << Erros(t);
    EXPECT_EQ(t.Erros[0].Codigo, "X220");
    EXPECT_EQ(t.Erros[0].Descricao.rfind("A resposta do provedor não pôde ser lida: XML mal formado", 0), 0u) << Erros(t);
    // The raw answer is kept in the response even though it could not be parsed, so that the
    // operator can see what the server said.
    EXPECT_EQ(t.ArquivoRetorno, "Servico em manutencao");

    // The failed exchanges left their request and answer envelopes.
    EXPECT_EQ(a.Arquivos("PROT1-con-lot-soap.xml").size(), 1u);
    // All five queries use the protocol PROT1 and so the same file names. One file is expected,
    // not five: a later exchange does not add a second file under another name.
    EXPECT_EQ(a.Arquivos("PROT1-lista-nfse-con-lot-soap.xml").size(), 1u);
}

TEST_F(NFSeFalhas, TimeoutAndClosedPort) {
    TServidorCidade s;
    s.Rota("POST", "/lento", [](const auto&) {
        auto r = TServidorCidade::Soap11("<ConsultarLoteRpsResposta/>");
        // The answer is delayed 3000 ms against a limit of 500 ms, a margin of six times, so a
        // slow machine does not turn the timeout into a success.
        r.AtrasoMs = 3000;
        return r;
    });
    a.Componente.Configuracoes().WebServices().SetTimeOut(500);
    const TNFSeConsultaLoteRpsResponse& l = Consultar(s.Url("/lento"));
    ASSERT_EQ(l.Erros.Count(), 1);
    EXPECT_EQ(l.Erros[0].Codigo, "X999");

    std::string fechada;
    {
        // The temporary server lends a port that was really free; once the block ends and the
        // server is destroyed, its address has no listener. The address is copied to a string
        // outside the block for that reason.
        TServidorCidade temporario;
        fechada = temporario.Url("/ws");
    }
    const TNFSeConsultaLoteRpsResponse& c = Consultar(fechada);
    ASSERT_EQ(c.Erros.Count(), 1);
    EXPECT_EQ(c.Erros[0].Codigo, "X999");
    // No HTTP answer came, so the text must carry the internal error of the connection.
    EXPECT_NE(c.Erros[0].Descricao.find("Erro Interno:"), std::string::npos) << Erros(c);
    // The component must be idle again after a failure; a status left in the middle of a call
    // would mislead the application.
    EXPECT_EQ(a.Componente.Status(), sxOcioso);
}

TEST_F(NFSeFalhas, RetriesAskedByTheApplicationAreBounded) {
    TServidorCidade s;
    s.Rota("POST", "/falha", [](const auto&) { return TServidorCidade::Json(""); });
    int chamadas = 0;
    // An application that asks for a retry every time. Without the limit in the transport this
    // handler would keep the call going for ever.
    a.Componente.OnTransmitError = [&](int, int, auto&&, auto&&, auto&&, bool& retentar, bool&) {
        ++chamadas;
        retentar = true;
    };
    const TNFSeConsultaLoteRpsResponse& r = Consultar(s.Url("/falha"));
    // With MaximoRetentativas at 3 there are four transmissions: the first and three retries. The
    // handler runs after each one, the fourth included, but its fourth request is refused, so
    // calls and received requests are both 4.
    EXPECT_EQ(chamadas, TREZoNFSeXWebservice::MaximoRetentativas + 1);
    EXPECT_EQ(s.Recebidas().size(), size_t(TREZoNFSeXWebservice::MaximoRetentativas + 1));
    EXPECT_FALSE(r.Sucesso);

    // Marked handled: no error, an empty answer.
    a.Componente.OnTransmitError = [&](int, int, auto&&, auto&&, auto&&, bool&, bool& tratado) { tratado = true; };
    const TNFSeConsultaLoteRpsResponse& t = Consultar(s.Url("/falha"));
    // Marking the error as handled silences only the transmission failure. The empty answer still
    // goes on to the provider, which reports it as X201, so the query does not pass for a success.
    EXPECT_NE(Erros(t).find("X201"), std::string::npos) << Erros(t);
}

// SOAP 1.2 carries its action in the content type; the fake server routes by it.
TEST_F(NFSeFalhas, Soap12CallRoutedByItsAction) {
    TServidorCidade s;
    s.RotaAcao("urn:acao12", [](const TRequisicaoTeste& q) {
        // The answer gives back the size of the body received, so the check below also proves that
        // the envelope arrived whole.
        return TServidorCidade::Soap11("<Resposta>" + std::to_string(q.Corpo.size()) + "</Resposta>");
    });
    // The path has no route of its own, so the call can succeed only if the action is read from
    // the content type.
    TREZoNFSeXWebserviceSoap12 ws(&a.Componente, "application/soap+xml", "POST", s.Url("/qualquer"), svRecepcionar);
    // The 143 bytes are the SOAP 1.2 envelope around a 4-byte message: 74 for the opening Envelope
    // tag, 17 for the empty Header, 14 and 15 for the Body tags, and 19 for the closing Envelope
    // tag. The result comes back as the named element alone, without its SOAP wrapping.
    EXPECT_EQ(ws.Executar("urn:acao12", "<m/>", {"Resposta"}, {}), "<Resposta>143</Resposta>");
    ASSERT_EQ(s.Recebidas().size(), 1u);
    EXPECT_EQ(s.Recebidas()[0].Cabecalho("Content-Type"), "application/soap+xml;action=\"urn:acao12\"");
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas()[0]), "urn:acao12");
}

// File names from answer or request data keep only safe characters.
TEST_F(NFSeFalhas, FileNamesFromRequestData) {
    TServidorCidade s;
    s.Rota("POST", "/ws", [](const auto&) { return TServidorCidade::Soap11("<ConsultarLoteRpsResposta/>"); });
    a.UsarCidade(3550308, TabelaCidade(s.Url("/ws")));
    // The protocol typed by the user becomes part of a file name. Of "../../P 1" only "P1" may
    // remain: dots, slashes and the blank are dropped, so the file stays in the Docs folder.
    a.Componente.ConsultarLoteRps("../../P 1");
    EXPECT_EQ(a.Arquivos("/Docs/P1-con-lot-soap.xml").size(), 1u);
    EXPECT_TRUE(a.Arquivos("..").empty());
    // The two adjacent literals join into "../". Here every saved path is looked at, not only the
    // one of the query.
    for (const std::string& f : a.Arquivos()) EXPECT_EQ(f.find(".." "/"), std::string::npos) << f;
}

TEST_F(NFSeFalhas, ExpiredCertificateStopsBeforeSending) {
    TServidorCidade s;
    s.Rota("POST", "/ws", [](const auto&) { return TServidorCidade::Soap11("<ConsultarLoteRpsResposta/>"); });
    xml::teste::TOpcoesCertificadoTeste op;
    // Issued by the test authority, like a certificate the test server accepts, so that the expiry
    // is the reason for the refusal. The negative offsets put both ends of the validity in the
    // past.
    op.Emissor = &net::teste::TServidorTeste::Autoridade();
    op.DiasInicio = -30;
    op.DiasValidade = -1;
    const auto vencido = xml::teste::GerarCertificadoTeste(op);
    // Replaces the certificate installed by SetUp, so it has to come before the query. The file
    // and its password change together.
    a.Componente.Configuracoes().Certificados().SetDadosPFX(vencido.Pkcs12);
    a.Componente.Configuracoes().Certificados().SetSenha(vencido.Senha);
    const TNFSeConsultaLoteRpsResponse& r = Consultar(s.Url("/ws"));
    ASSERT_EQ(r.Erros.Count(), 1);
    // Only the beginning is compared, because the text goes on with the expiry date, which depends
    // on the day of the run.
    EXPECT_EQ(r.Erros[0].Descricao.rfind("Erro de Conexão: O certificado digital expirou em ", 0), 0u)
        << r.Erros[0].Descricao;
    // The route exists and would have answered; an empty list therefore proves that the
    // certificate is checked before anything is sent.
    EXPECT_TRUE(s.Recebidas().empty());
}

TEST_F(NFSeFalhas, MissingAddress) {
    a.UsarCidade(3550308, TabelaCidade(""));
    a.Componente.ConsultarLoteRps("PROT1");
    const TNFSeConsultaLoteRpsResponse& r = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_EQ(r.Erros.Count(), 1);
    // An empty address is a matter of configuration and gets its own code, not the X999 of a
    // failed connection. The text names the city, the provider and the field to fill in, for the
    // environment in use.
    EXPECT_EQ(r.Erros[0].Codigo, "X010");
    EXPECT_EQ(r.Erros[0].Descricao, "O endereço de consulta do lote do provedor AEG para São Paulo/SP não está "
                                    "configurado: informe o \"Endereço de homologação\" em Parâmetros › Fiscal › "
                                    "NFS-e › \"Endereços...\".");
}

// The namespaces, schema locations and SOAP action of a request before it
// leaves: what a key left empty or given without its host leaves of them is
// found, in the envelope and in the message it carries escaped (twice too) or
// in CDATA; absolute ones and the bare names a service's own description
// gives stand.
TEST(EnderecosDoEnvio, OsQueNaoSeSustentam) {
    struct TCaso {
        std::string Texto, Acao;
        // The findings in the order expected: the SOAP action first, then the values in the order
        // the text holds them. An empty list means that everything stands.
        std::vector<std::string> Ruins;   // "tipo valor"
    };
    // An empty default namespace, xmlns="", is valid XML that cancels the inherited one, so it
    // stands, while an empty prefixed one is reported. Escaped messages are opened layer by layer:
    // "&amp;lt;" becomes "&lt;" and then "<", and only then is its xmlns seen as a declaration.
    // Text inside an element stays text at every layer.
    const TCaso casos[] = {
        {"<a xmlns=\"http://www.abrasf.org.br/nfse.xsd\" xmlns:x=\"urn:x\"><b xmlns=\"\"/></a>", "http://t.org/Acao", {}},
        {"<a xmlns=\"issqnwebev3v2\" xmlns:ws=\"http:/www.one-slash.br\"/>", "Abrasf2action/AENVIAR",
         {"namespace http:/www.one-slash.br"}},
        // A host with an empty label (what a member makes of a key left
        // empty: "https://" + "" + "." + "" + "/service?wsdl"), a scheme of a
        // host without its "//", a namespace relative or blank; Lençóis
        // Paulista's own relative namespaces stand.
        {"<a xmlns:ser=\"https://./service?wsdl\"/>", "https://teste./service?wsdl#EnviarLoteRpsEnvio",
         {"ação SOAP https://teste./service?wsdl#EnviarLoteRpsEnvio", "namespace https://./service?wsdl"}},
        {"<a xmlns=\"http://a..b/x\"/>", "http:/x", {"ação SOAP http:/x", "namespace http://a..b/x"}},
        {"<a xmlns=\"www.abrasf.org.br/nfse.xsd\"><b xmlns=\"nfse.xsd\"/><c xmlns=\"   \"/></a>", "",
         {"namespace www.abrasf.org.br/nfse.xsd", "namespace nfse.xsd", "namespace    "}},
        {"<Nota xmlns=\"NotaFiscal-Geracao.xsd\"><b xmlns=\"NotaFiscal-Cancelamento.xsd\"/></Nota>", "urn:x#y", {}},
        {"<a xmlns=\"https://[::1]:8443/ns\" xmlns:b=\"http://localhost:8080\"/>", "", {}},
        {"<a xmlns=\"/xsd/nfse_gyn_v02.xsd\"/>", "", {"namespace /xsd/nfse_gyn_v02.xsd"}},
        {"<a xmlns=\"http://\"/>", "https:///EnviarLoteRpsEnvio",
         {"ação SOAP https:///EnviarLoteRpsEnvio", "namespace http://"}},
        {"<a xmlns:p=\"\"/>", "/RecepcionarLoteRps", {"ação SOAP /RecepcionarLoteRps", "namespace "}},
        {"<e><m>&lt;Lote xmlns=&quot;/nfse.xsd&quot;/&gt;</m></e>", "", {"namespace /nfse.xsd"}},
        {"<e><m>&amp;lt;Lote xmlns:t=&amp;quot;https://:8080/t&amp;quot;/&amp;gt;</m></e>", "", {"namespace https://:8080/t"}},
        {"<e><m><![CDATA[<Lote xmlns='#x'/>]]></m></e>", "", {"namespace #x"}},
        {"<a xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"http://a.br/ns el-nfse.xsd\"/>", "", {}},
        {"<a xsi:schemaLocation=\"/nfse.xsd /WsNFe2/xsd/Lote.xsd\"/>", "",
         {"namespace /nfse.xsd", "localização de schema /WsNFe2/xsd/Lote.xsd"}},
        // A service's description is text, whatever it quotes: in the
        // message, in the message carried escaped and in CDATA.
        {"<Lote xmlns=\"http://a.br/n\"><Discriminacao>conserto xmlns=\"/nfse.xsd\" e &lt; 5</Discriminacao></Lote>", "", {}},
        {"<e><m>&lt;Lote xmlns=&quot;http://a.br/n&quot;&gt;&lt;D&gt;xmlns=&amp;quot;/nfse.xsd&amp;quot; "
         "schemaLocation=&quot;/x.xsd&quot;&lt;/D&gt;&lt;/Lote&gt;</m></e>", "", {}},
        {"<e><m><![CDATA[<Lote xmlns='http://a.br/n'><D>xmlns=\"/nfse.xsd\"</D></Lote>]]></m></e>", "", {}},
        {"<!-- xmlns=\"/nfse.xsd\" --><a xmlns=\"http://a.br/n\"/>", "", {}},
        // Markup escaped with character references, decimal and hexadecimal.
        {"<e><m>&#60;Lote xmlns=&#34;/nfse.xsd&#34;/&#62;</m></e>", "", {"namespace /nfse.xsd"}},
        {"<e><m>&#x3C;Lote xmlns=&#x22;http://&#x22;/&#x3E;</m></e>", "", {"namespace http://"}},
        {"<e><m>&amp;#60;Lote xmlns:t=&amp;#34;/t.xsd&amp;#34;/&amp;#62;</m></e>", "", {"namespace /t.xsd"}},
        {"<a xmlns=\"&#47;nfse.xsd\"/>", "", {"namespace /nfse.xsd"}},
    };
    for (const TCaso& c : casos) {
        std::vector<std::string> achados;
        // The value is reported exactly as written, so three blanks give "namespace" followed by
        // four: one separator and the three of the value.
        for (const TEnderecoInvalido& e : EnderecosInvalidos(c.Texto, c.Acao)) achados.push_back(e.Tipo + " " + e.Valor);
        EXPECT_EQ(achados, c.Ruins) << c.Texto;
    }
}

// A request whose namespace cannot stand is refused before it leaves,
// nothing sent or saved: the keys the member reads that the table leaves
// empty named (the messages' namespace before the service's, the SOAP
// action's base for an action), and a value built from no key said to be
// so.
TEST_F(NFSeFalhas, NameSpaceSemBaseRecusadoAntesDeSair) {
    TServidorCidade s;
    s.Rota("POST", "/ws", [](const auto&) { return TServidorCidade::Soap11("<r/>"); });
    a.UsarCidade(3550308, TabelaCidade(s.Url("/ws")));
    ASSERT_NE(a.Componente.Provider(), nullptr);
    // A reference to the live configuration of the provider, so the flags set in the loop take
    // effect at once. It exists only after UsarCidade has chosen the city.
    TConfigWebServices& cw = a.Componente.Provider()->ConfigWebServices();
    struct TCaso {
        // Which keys the provider reads from the city table. They do not change whether the
        // request is refused, only which keys the message tells the user to fill in.
        bool LeNameSpace, LeXMLNameSpace, LeSoapAction;
        std::string Acao, Esperado;
    };
    // The bad namespace sits in the escaped inner message, so the refusal depends on that layer
    // being opened too.
    const std::string lote = "<m><x>&lt;Lote xmlns=&quot;/nfse.xsd&quot;/&gt;</x></m>";
    for (const TCaso& c : std::vector<TCaso>{
             {true, true, false, "http://t.org/Acao",
              "A tabela de municípios não informa, para São Paulo/SP (provedor AEG), \"Namespace das mensagens\", "
              "\"Namespace do serviço\": informe-o em Parâmetros › Fiscal › NFS-e › \"Endereços...\". A mensagem "
              "sairia com namespace \"/nfse.xsd\" (vazio, sem a sua base ou sem o seu host); nada foi enviado."},
             {false, false, true, "https:///Acao",
              "A tabela de municípios não informa, para São Paulo/SP (provedor AEG), \"Base da ação SOAP\": "
              "informe-o em Parâmetros › Fiscal › NFS-e › \"Endereços...\". A mensagem sairia com ação SOAP "
              "\"https:///Acao\", namespace \"/nfse.xsd\" (vazio, sem a sua base ou sem o seu host); nada foi "
              "enviado."},
             {false, false, false, "http://t.org/Acao",
              "O provedor AEG monta, para São Paulo/SP, uma mensagem com namespace \"/nfse.xsd\" (vazio, sem a sua "
              "base ou sem o seu host), de nenhuma chave da tabela de municípios; nada foi enviado."}}) {
        cw.LeNameSpace = c.LeNameSpace;
        cw.LeXMLNameSpace = c.LeXMLNameSpace;
        cw.LeSoapAction = c.LeSoapAction;
        // A new object for each case, as one object serves one call; the check on Envio then
        // cannot see the state of an earlier case.
        TREZoNFSeXWebserviceSoap11 w(&a.Componente, "text/xml", "POST", s.Url("/ws"), svRecepcionar);
        try {
            w.Executar(c.Acao, lote, {}, {});
            ADD_FAILURE() << "sent";
        } catch (const ENFSeEnderecoInvalido& e) {
            EXPECT_EQ(std::string(e.what()), c.Esperado);
        }
        EXPECT_TRUE(w.Envio.empty());
    }
    EXPECT_TRUE(s.Recebidas().empty());
    // Saving is on in this fixture, so the absence of files shows that the addresses are checked
    // before the request is archived.
    EXPECT_TRUE(a.Arquivos("-soap.xml").empty());
}

// A base typed with blanks around it or a closing "/" is joined to what a
// member puts after it with one "/".
TEST(EnderecosDoEnvio, BaseDigitadaComBarraFinal) {
    EXPECT_EQ(JuntarUrl(" http://a.br/ ", "/xsd/n.xsd"), "http://a.br/xsd/n.xsd");
    // Both closing slashes of the base go, while the closing one of the second part stays, since
    // it belongs to the path.
    EXPECT_EQ(JuntarUrl("http://a.br//", "/ws/"), "http://a.br/ws/");
    EXPECT_EQ(JuntarUrl("http://a.br/", "Acao"), "http://a.br/Acao");
    // An empty base leaves a bare path, which is the form EnderecosInvalidos later reports;
    // joining does not hide that the key was empty.
    EXPECT_EQ(JuntarUrl("", "/nfse.xsd"), "/nfse.xsd");
    EXPECT_EQ(JuntarUrl("http://a.br/nfse#", "/Acao"), "http://a.br/nfse#Acao");
    EXPECT_EQ(JuntarUrl(" http://a.br/nfse", "/Acao"), "http://a.br/nfse/Acao");
}

}  // namespace
}  // namespace quarv::nfse
