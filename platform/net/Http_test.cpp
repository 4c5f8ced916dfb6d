/*
 * Runs THttpClient against live test servers and checks both what the server received and what the
 * client handed back. Most tests share the fixture's HTTPS server, whose catch-all route echoes
 * the request, so an expected body spells out the method, path, content type and data that
 * arrived. The client is new for each test, while the server and its list of received requests
 * last for the whole run, which is why tests read the end of that list or count from where it
 * stood. Certificate, proxy and old-TLS tests start servers of their own with other options.
 */
#include "platform/net/Http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "platform/net/testing/ServidorTransporte.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace net;
using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;
using net::teste::TServidorTeste;

namespace {

// Answers with what it received: method, path, content type, body.
TRespostaTeste Echo(const TRequisicaoTeste& r) {
    // A POST of "dados" to /m as text/plain comes back as "POST /m [text/plain] dados"; with no
    // type and no body the answer ends in "[] ", trailing space included. The X-Pedido header
    // returns as X-Eco, which shows request headers arriving and response headers being read in
    // one exchange.
    TRespostaTeste a;
    a.Corpo = r.Metodo + " " + r.Caminho + " [" + r.Cabecalho("Content-Type") + "] " + r.Corpo;
    a.Cabecalhos = {{"X-Eco", r.Cabecalho("X-Pedido")}};
    return a;
}

// The test framework builds a new fixture object for every test, so settings made on the client
// (time-out, redirects, log) do not leak into the next test. The server is static and shared, so a
// route added to it would stay for the tests that follow.
class Http : public ::testing::Test {
protected:
    static TServidorTeste& Server() {
        static TServidorTeste s;
        // The initialiser of this static runs once, on the first call, so the routes are
        // registered a single time however many tests ask for the server.
        static bool routed = [] {
            s.Rota("*", "*", Echo);
            for (const char* m : {"GET", "POST", "PUT", "PATCH", "DELETE", "OPTIONS"}) s.Rota(m, "*", Echo);
            s.Rota("GET", "/status/418", [](const TRequisicaoTeste&) {
                TRespostaTeste a;
                // An error status that still carries a body: used to show that it is returned as a
                // response, and that a download does not store it as the file.
                a.Status = 418;
                a.Corpo = "bule";
                return a;
            });
            s.Rota("GET", "/lento", [](const TRequisicaoTeste&) {
                TRespostaTeste a;
                // Must stay well above the time-outs the tests set (200 and 150 ms) and above the
                // 2000 ms bound they measure against.
                a.AtrasoMs = 3000;
                return a;
            });
            s.Rota("GET", "/redireciona", [](const TRequisicaoTeste&) {
                TRespostaTeste a;
                a.Status = 302;
                a.Cabecalhos = {{"Location", "/destino"}};
                return a;
            });
            s.Rota("POST", "/form", [](const TRequisicaoTeste& r) {
                TRespostaTeste a;
                // Answers with the fields as the server decoded them, so the test compares the
                // values after a full round of encoding and decoding.
                a.Corpo = r.Parametro("nome") + "|" + r.Parametro("obs");
                return a;
            });
            s.Rota("POST", "/multipart", [](const TRequisicaoTeste& r) {
                TRespostaTeste a;
                // Each part is written as name=content(filename,type); and in the order received,
                // so one string comparison covers the content, the labels and the order.
                for (const auto& p : r.Partes)
                    a.Corpo += p.Nome + "=" + p.Conteudo + "(" + p.NomeArquivo + "," + p.ContentType + ");";
                return a;
            });
            s.Rota("GET", "/arquivo", [](const TRequisicaoTeste&) {
                TRespostaTeste a;
                // 3 MiB, that is 3145728 bytes: the download test expects this very number both as
                // the file size and as the last progress value.
                a.Corpo.assign(3 * 1024 * 1024, 'x');
                a.ContentType = "application/octet-stream";
                return a;
            });
            return true;
        }();
        (void)routed;
        return s;
    }

    // The test server's certificate is issued by the test authority, which the system does not
    // know; without this the fixture's client would refuse the handshake.
    void SetUp() override { client.AddTrustedAuthorities(TServidorTeste::Autoridade().CertPem); }

    THttpClient client;
};

TEST_F(Http, GetWithHeadersAndResponseHeaders) {
    THttpHeaders h;
    h.Add("X-Pedido", "abc");
    THttpResponse r = client.Get(Server().Url("/recurso?x=1"), h);
    EXPECT_EQ(r.StatusCode, 200);
    EXPECT_EQ(r.StatusText, "OK");
    // The query is not part of the echoed path, and the empty brackets show that a GET without a
    // body sends no Content-Type.
    EXPECT_EQ(r.Body, "GET /recurso [] ");
    // Looked up in lower case on purpose: the server sent "X-Eco", and header names compare
    // without regard to case.
    EXPECT_EQ(r.Header("x-eco"), "abc");
    EXPECT_EQ(r.Header("Content-Type"), "text/plain");
    EXPECT_TRUE(r.Ok());

    THttpResponse teapot = client.Get(Server().Url("/status/418"));
    EXPECT_EQ(teapot.StatusCode, 418);
    EXPECT_FALSE(teapot.Ok());
    EXPECT_EQ(teapot.Body, "bule");
}

// The version asked for is the one the request line carries.
TEST_F(Http, TheProtocolVersionAskedForIsSpoken) {
    for (const auto& [pedida, linha] : {std::pair{"1.0", "HTTP/1.0"}, std::pair{"1.1", "HTTP/1.1"}}) {
        THttpRequest req;
        req.Url = Server().Url("/versao");
        req.ProtocolVersion = pedida;
        EXPECT_EQ(client.Execute(req).StatusCode, 200) << pedida;
        // The shared server records requests in order, so the last one is the request just made,
        // provided nothing else talks to the server meanwhile.
        EXPECT_EQ(Server().Recebidas().back().Versao, linha);
    }
}

TEST_F(Http, EveryMethodAndBodyKind) {
    for (const char* m : {"POST", "PUT", "PATCH", "DELETE"}) {
        THttpRequest req;
        req.Method = m;
        req.Url = Server().Url("/m");
        req.Body = "dados";
        req.ContentType = "text/plain";
        // The echo proves that the body goes out with each of these methods, PATCH and DELETE
        // included, and not with POST alone.
        EXPECT_EQ(client.Execute(req).Body, std::string(m) + " /m [text/plain] dados");
    }
    THttpRequest options;
    options.Method = "OPTIONS";
    options.Url = Server().Url("/o");
    EXPECT_EQ(client.Execute(options).Body, "OPTIONS /o [] ");
    THttpRequest head;
    head.Method = "HEAD";
    head.Url = Server().Url("/h");
    THttpResponse hr = client.Execute(head);
    EXPECT_EQ(hr.StatusCode, 200);
    // The echo route fills in a body, but an answer to HEAD carries none, so the client must
    // finish without waiting for it.
    EXPECT_TRUE(hr.Body.empty());

    EXPECT_EQ(client.PostJson(Server().Url("/j"), R"({"a":1})").Body,
              "POST /j [application/json; charset=utf-8] {\"a\":1}");
    EXPECT_EQ(client.Delete(Server().Url("/d")).Body, "DELETE /d [] ");

    THttpRequest form;
    form.Method = "POST";
    form.Url = Server().Url("/form");
    // The values hold the characters that form encoding gives a meaning to ("&", "=", "+", space)
    // and a non-ASCII letter. A "+" sent as it stands would come back as a space, and a bare "&"
    // would cut the name short.
    form.SetForm({{"nome", "José & Cia"}, {"obs", "a=b c+d"}});
    EXPECT_EQ(client.Execute(form).Body, "José & Cia|a=b c+d");

    std::string dir = xml::teste::PastaTeste("net-multipart");
    xml::teste::GravarArquivo(dir + "/nota.xml", "<a/>");
    THttpRequest mp;
    mp.Method = "POST";
    mp.Url = Server().Url("/multipart");
    mp.AddPart("campo", "valor");
    // With the file name left empty, the server is expected to see the last component of the path,
    // "nota.xml". The plain field added before it shows neither a file name nor a type, hence
    // "(,)".
    mp.AddFile("xml", dir + "/nota.xml", "", "application/xml");
    EXPECT_EQ(client.Execute(mp).Body, "campo=valor(,);xml=<a/>(nota.xml,application/xml);");
    THttpRequest missing = mp;
    missing.Multipart.clear();
    missing.AddFile("xml", dir + "/missing.xml");
    // A file that cannot be read must surface as ENetError, the same type as a transfer failure,
    // so callers need only one handler.
    EXPECT_THROW(client.Execute(missing), ENetError);
}

TEST_F(Http, OneClientReusesItsConnection) {
    // The server already holds the requests of earlier tests, so the two made here are found at
    // before and before + 1.
    size_t before = Server().Recebidas().size();
    client.Get(Server().Url("/a"));
    client.Get(Server().Url("/b"));
    auto got = Server().Recebidas();
    ASSERT_EQ(got.size(), before + 2);
    // The client's port identifies the TCP connection: equal ports mean that the second request
    // went over the first one's connection.
    EXPECT_EQ(got[before].PortaCliente, got[before + 1].PortaCliente);
}

TEST_F(Http, ServerCertificateIsAlwaysVerified) {
    THttpClient plain;  // the system's authorities only
    try {
        plain.Get(Server().Url("/x"));
        FAIL() << "an untrusted server was accepted";
    } catch (const ENetError& e) {
        EXPECT_EQ(e.Tipo, TTipoFalhaRede::Certificado) << e.Message();
    }
    // The same client goes on after the refusal: an authority added later must count for the next
    // connection, without building a new client.
    plain.AddTrustedAuthorities(TServidorTeste::Autoridade().CertPem);
    EXPECT_EQ(plain.Get(Server().Url("/x")).StatusCode, 200);

    teste::TOpcoesServidorTeste o;
    // The client now trusts the test authority, so what is left to refuse here is the name: the
    // certificate is for outro.example while the address is another.
    o.NomesServidor = {"DNS:outro.example"};
    TServidorTeste wrongName(o);
    wrongName.Rota("GET", "*", Echo);
    try {
        plain.Get(wrongName.Url("/x"));
        FAIL() << "a certificate for another host was accepted";
    } catch (const ENetError& e) {
        EXPECT_EQ(e.Tipo, TTipoFalhaRede::Certificado) << e.Message();
    }
    EXPECT_THROW(plain.AddTrustedAuthorities("not a certificate"), ENetError);

    // A server of TLS 1.1 at most is told as one of an old TLS.
    teste::TOpcoesServidorTeste antigo;
    antigo.VersaoMaximaTls = 0x0302;   // TLS 1.1
    TServidorTeste velho(antigo);
    velho.Rota("GET", "*", Echo);
    try {
        plain.Get(velho.Url("/x"));
        FAIL() << "a server of TLS 1.1 was accepted";
    } catch (const ENetError& e) {
        EXPECT_EQ(e.Tipo, TTipoFalhaRede::Certificado) << e.Message();
        // Searching backwards from position 0 can match only at the start, so this asserts that
        // the message begins with the given text and leaves its ending free.
        EXPECT_EQ(e.Message().rfind("O servidor " + velho.Url("/x") + " só aceita uma versão antiga do TLS (anterior à "
                                    "1.2)", 0),
                  0u)
            << e.Message();
    }
}

// Gives the same certificate as PEM text, as PKCS#12 and as files. The server replies with the
// name it read from the certificate, so a matching body proves that the right certificate was
// presented, not merely that the handshake passed.
TEST_F(Http, ClientCertificateInEveryForm) {
    teste::TOpcoesServidorTeste o;
    o.ExigirCertificadoCliente = true;
    TServidorTeste mtls(o);
    mtls.Rota("GET", "*", [](const TRequisicaoTeste& r) {
        TRespostaTeste a;
        a.Corpo = r.CertificadoCliente;
        return a;
    });
    // The fixture's client trusts the server but has no certificate to show, and a server that
    // demands one must end in ENetError.
    EXPECT_THROW(client.Get(mtls.Url("/")), ENetError);

    auto cert = TServidorTeste::EmitirCertificadoCliente("EMPRESA CLIENTE:12345678000195");
    THttpClient pem;  // clients go before the server they talk to
    pem.AddTrustedAuthorities(TServidorTeste::Autoridade().CertPem);
    pem.SetClientCertificatePem(cert.CertPem, cert.KeyPem);
    EXPECT_EQ(pem.Get(mtls.Url("/")).Body, "EMPRESA CLIENTE:12345678000195");

    THttpClient p12;
    p12.AddTrustedAuthorities(TServidorTeste::Autoridade().CertPem);
    p12.SetClientCertificatePkcs12(cert.Pkcs12, cert.Senha);
    EXPECT_EQ(p12.Get(mtls.Url("/")).Body, "EMPRESA CLIENTE:12345678000195");
    // Replacing the certificate on a client that has just succeeded: the wrong password shows at
    // the next request, not in the setter, and a connection kept from the earlier success must not
    // hide it.
    p12.SetClientCertificatePkcs12(cert.Pkcs12, "senha errada");
    EXPECT_THROW(p12.Get(mtls.Url("/")), ENetError);
    // The helper may return an empty container; the older format is then left out and the rest of
    // the test still runs.
    if (std::string legacy = xml::teste::Pkcs12Legado(cert, "antiga"); !legacy.empty()) {
        p12.SetClientCertificatePkcs12(legacy, "antiga");
        EXPECT_EQ(p12.Get(mtls.Url("/")).Body, "EMPRESA CLIENTE:12345678000195");
    }

    std::string dir = xml::teste::PastaTeste("net-client-cert");
    xml::teste::GravarArquivo(dir + "/c.pem", cert.CertPem);
    xml::teste::GravarArquivo(dir + "/k.pem", cert.KeyPem);
    THttpClient files;
    files.AddTrustedAuthorities(TServidorTeste::Autoridade().CertPem);
    files.SetClientCertificateFiles(dir + "/c.pem", dir + "/k.pem");
    EXPECT_EQ(files.Get(mtls.Url("/")).Body, "EMPRESA CLIENTE:12345678000195");
}

TEST_F(Http, TimeOutStopsAWaitingRequest) {
    THttpRequest req;
    req.Url = Server().Url("/lento");
    req.TimeoutMs = 200;
    auto start = std::chrono::steady_clock::now();
    try {
        client.Execute(req);
        FAIL();
    } catch (const ENetError& e) {
        EXPECT_EQ(e.Tipo, TTipoFalhaRede::TempoEsgotado);
        EXPECT_NE(e.Message().find("Tempo esgotado"), std::string::npos);
    }
    // The bound lies between the 200 ms asked for and the 3000 ms the route takes, so a client
    // that waited for the answer fails here while a slow machine has room.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2000));
    // Get leaves the request's own TimeoutMs at -1, so this second part exercises the client-wide
    // value.
    client.SetTimeout(150);
    EXPECT_THROW(client.Get(Server().Url("/lento")), ENetError);
}

TEST_F(Http, RedirectsAreFollowedOnlyWhenAsked) {
    THttpResponse r = client.Get(Server().Url("/redireciona"));
    // Redirects are off by default: the 302 itself is handed back with its Location for the caller
    // to judge.
    EXPECT_EQ(r.StatusCode, 302);
    EXPECT_EQ(r.Header("Location"), "/destino");
    client.SetFollowRedirects(true);
    r = client.Get(Server().Url("/redireciona"));
    EXPECT_EQ(r.StatusCode, 200);
    EXPECT_EQ(r.Body, "GET /destino [] ");
    EXPECT_EQ(r.Url, Server().Url("/destino"));
}

TEST_F(Http, DownloadWithProgressAndCancel) {
    std::string dir = xml::teste::PastaTeste("net-download");
    std::string path = dir + "/arquivo.bin";
    // A file left by an earlier run would make the size check pass without any download.
    std::filesystem::remove(path);
    int64_t last = 0;
    THttpResponse r = client.Download(Server().Url("/arquivo"), path, [&](int64_t now, int64_t) {
        last = now;
        return true;
    });
    EXPECT_EQ(r.StatusCode, 200);
    EXPECT_EQ(std::filesystem::file_size(path), 3u * 1024 * 1024);
    EXPECT_EQ(last, 3 * 1024 * 1024);
    EXPECT_TRUE(rtl::FindFiles(dir, "*.partial").empty());

    std::string cancelled = dir + "/cancelado.bin";
    try {
        // Goes on while nothing has arrived and asks to stop at the first bytes, so the cancel
        // falls in the middle of the transfer, when a partial file may exist.
        client.Download(Server().Url("/arquivo"), cancelled, [](int64_t now, int64_t) { return now == 0; });
        FAIL();
    } catch (const ENetError& e) {
        EXPECT_EQ(e.Tipo, TTipoFalhaRede::Cancelado);
    }
    EXPECT_FALSE(std::filesystem::exists(cancelled));
    EXPECT_TRUE(rtl::FindFiles(dir, "*.partial").empty());

    THttpResponse missing = client.Download(Server().Url("/status/418"), dir + "/nada.bin");
    EXPECT_EQ(missing.StatusCode, 418);
    // A status outside 2xx puts the server's answer in Body and creates no file, the reverse of a
    // successful download.
    EXPECT_EQ(missing.Body, "bule");
    EXPECT_FALSE(std::filesystem::exists(dir + "/nada.bin"));
}

TEST_F(Http, ProxyGetsTheCredentialsAndLogsShowNoSecrets) {
    teste::TOpcoesServidorTeste o;
    o.Https = false;
    TServidorTeste proxy(o);
    proxy.Rota("GET", "*", [](const TRequisicaoTeste& r) {
        TRespostaTeste a;
        a.Corpo = r.Caminho + " " + r.Cabecalho("Proxy-Authorization");
        return a;
    });
    THttpClient viaProxy;
    viaProxy.SetProxy("127.0.0.1", proxy.Porta(), "usuario", "s3nha");
    // Names under .invalid never resolve, so an answer can only have come through the proxy. The
    // path it saw is the whole address, as a plain HTTP proxy receives it, followed by the
    // credentials given to SetProxy.
    EXPECT_EQ(viaProxy.Get("http://servico.invalid/consulta").Body,
              "http://servico.invalid/consulta Basic dXN1YXJpbzpzM25oYQ==");

    std::vector<std::string> lines;
    client.SetLog([&](const std::string& l) { lines.push_back(l); });
    std::string url = Server().Url("/log?token=SEGREDO1");
    url.insert(url.find("://") + 3, "fulano:SEGREDO2@");
    client.PostJson(url, R"({"senha":"SEGREDO3"})");
    THttpRequest bad;
    bad.Url = "http://127.0.0.1:1/?chave=SEGREDO4";
    EXPECT_THROW(client.Execute(bad), ENetError);
    // The refused connection is logged as well as the one that succeeded, one line each.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("POST https://127.0.0.1:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("-> 200"), std::string::npos) << lines[0];
    // Every planted secret starts with the same word, so one search covers the query, the
    // credentials, the body and the failed request.
    for (const auto& l : lines) EXPECT_EQ(l.find("SEGREDO"), std::string::npos) << l;
    EXPECT_EQ(UrlParaLog("https://u:p@host:8080/a/b?x=1#f"), "https://host:8080/a/b");
}

// The HTTP client's side of the transport table: the client certificate
// (an e-CNPJ, a producer's e-CPF) reaches only the server the address
// names, a body sent over https is never sent again over http, and a
// server that speaks no TLS is told as such.
TEST(TransporteHttp, TheCertificateReachesOnlyTheServerNamed) {
    const auto cliente = net::teste::TServidorTeste::EmitirCertificadoCliente("PRODUTOR TESTE:12345678909");
    net::teste::ConferirTabelaTransporte("the HTTP client", [&](const std::string& url, const std::string& corpo) {
        // A new client for each call, so that no connection or certificate state is carried from
        // one case of the table to the next.
        THttpClient c;
        c.AddTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
        c.SetClientCertificatePkcs12(cliente.Pkcs12, cliente.Senha);
        c.SetFollowRedirects(true);
        c.SetTimeout(10000);
        THttpRequest r;
        r.Method = "POST";
        r.Url = url;
        r.Body = corpo;
        r.ContentType = "text/xml";
        const THttpResponse resposta = c.Execute(r);
        // Execute returns 4xx and 5xx as responses; the exception turns them into a failure the
        // table can see.
        if (!resposta.Ok()) throw rtl::Exception("status " + std::to_string(resposta.StatusCode));
    });
}

// The authorities trusted beside the system's are replaced, not added to:
// one taken off the list is not trusted on a connection kept from before.
TEST(TransporteHttp, AnAuthorityTakenOffIsNoLongerTrusted) {
    net::teste::TServidorTeste servidor;
    servidor.Rota("GET", "*", [](const net::teste::TRequisicaoTeste&) { return net::teste::TRespostaTeste{}; });
    xml::teste::TOpcoesCertificadoTeste o;
    o.CommonName = "OUTRA AUTORIDADE";
    o.Autoridade = true;
    const auto outra = xml::teste::GerarCertificadoTeste(o);
    THttpClient c;
    c.SetTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
    EXPECT_EQ(c.Get(servidor.Url("/")).StatusCode, 200);
    c.SetTrustedAuthorities(outra.CertPem);
    // The Get before this left a connection open under the former list; using it again would
    // succeed, so the refusal shows that it was dropped.
    EXPECT_THROW(c.Get(servidor.Url("/")), ENetError);
    c.SetTrustedAuthorities("");
    EXPECT_THROW(c.Get(servidor.Url("/")), ENetError);
    // The two authorities are joined in one PEM text, and the one that matters comes second, so
    // the whole text has to be read.
    c.SetTrustedAuthorities(outra.CertPem + net::teste::TServidorTeste::Autoridade().CertPem);
    EXPECT_EQ(c.Get(servidor.Url("/")).StatusCode, 200);
    EXPECT_THROW(c.SetTrustedAuthorities("não é um certificado"), ENetError);

    // What was added (a test's fake, a caller's own) is no part of the list
    // set, and stays whatever list replaces it.
    THttpClient d;
    // The added authority has to outlive both a list without it and an empty list, unlike the
    // client above, whose only trust came from the list.
    d.AddTrustedAuthorities(net::teste::TServidorTeste::Autoridade().CertPem);
    d.SetTrustedAuthorities(outra.CertPem);
    EXPECT_EQ(d.Get(servidor.Url("/")).StatusCode, 200);
    d.SetTrustedAuthorities("");
    EXPECT_EQ(d.Get(servidor.Url("/")).StatusCode, 200);
}

}  // namespace
