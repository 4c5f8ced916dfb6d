// The providers of the central bank's standard API, each against the fake
// PSP taught its token form, paths and answer deviations: one table of
// cases, every body checked against the API description, a sample of the
// exchange of each case kept for review.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "payments/pix/REZoPIXPSPBancoDoBrasil.h"
#include "payments/pix/REZoPIXPSPBradesco.h"
#include "payments/pix/REZoPIXPSPCielo.h"
#include "payments/pix/REZoPIXPSPGerenciaNet.h"
#include "payments/pix/REZoPIXPSPItau.h"
#include "payments/pix/REZoPIXPSPPagSeguro.h"
#include "payments/pix/REZoPIXPSPSantander.h"
#include "payments/pix/REZoPIXPSPSicoob.h"
#include "payments/pix/REZoPIXPSPSicredi.h"
#include "payments/pix/testing/PSPFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;
using net::teste::TRequisicaoTeste;
using quarv::testepix::TPerfilPSPFalso;
using quarv::testepix::TPSPFalso;

namespace {

using TErro = TPerfilPSPFalso::TErro;
using TAmb = TREZoPixCDAmbiente;

// One row of the table. Perfil teaches the fake how the provider behaves, Criar makes the client
// that must cope with it, and the remaining fields are what the fake should then see. Rows are
// filled by position, so a new field belongs at the end with a default, or every row changes
// meaning.
struct TCaso {
    const char* Nome;
    TAmb Ambiente;
    TPerfilPSPFalso Perfil;
    // Makes the client with every host of the environment at the fake.
    std::function<std::unique_ptr<TREZoPSPCertificate>(const std::string& host)> Criar;
    // The standard lets a charge be created by POST or by PUT; which one is used is the client's
    // choice for its provider, and the first API call is compared with this.
    const char* MetodoCriacao;   // as the provider receives it
    // Headers every API call carries ("*": any value but empty).
    std::vector<std::pair<std::string, std::string>> Cabecalhos;
    std::vector<std::pair<std::string, std::string>> Parametros;   // query of every API call
    bool ComCertificado = true;                                    // the client certificate reaches the provider
    bool TokenHTTP11 = false;   // the token request asks for HTTP/1.1 only
};

// GoogleTest finds this function by the type's namespace and uses it to show the parameter.
// Without it a failure would print the raw bytes of the structure.
void PrintTo(const TCaso& c, std::ostream* os) { *os << c.Nome; }

// Hides the concrete client type from the table. The hosts function works on T, whose host fields
// differ from one provider to another, while the caller receives ownership through the common
// base. T must be given explicitly, as it cannot be deduced from a lambda.
template <class T>
std::function<std::unique_ptr<TREZoPSPCertificate>(const std::string&)> Fabrica(
    std::function<void(T&, const std::string&)> hosts) {
    // The hosts function is captured by copy because the factory is kept in the table and called
    // much later, when a fake is running and its address is known.
    return [hosts](const std::string& h) {
        auto p = std::make_unique<T>();
        hosts(*p, h);
        return std::unique_ptr<TREZoPSPCertificate>(std::move(p));
    };
}

// Fills the three things each row gives. The other fields keep the profile's defaults, so a row
// sets by hand only what its provider does differently.
TPerfilPSPFalso Perfil(std::string base, std::string token, bool scope) {
    TPerfilPSPFalso p;
    p.Base = std::move(base);
    p.Token = std::move(token);
    p.ScopeNoToken = scope;
    return p;
}

// The rows are built before the tests run, when no fake exists yet, so they hold factories and not
// clients. Each Nome must be unique and made of letters, digits or underscores, because it becomes
// part of the test's name as well as of folder and sample names.
std::vector<TCaso> Casos() {
    std::vector<TCaso> c;
    {
        TCaso k{"Sicredi", TAmb::ambTeste, Perfil("/api/v2", "/oauth/token", true),
                Fabrica<TREZoPSPSicredi>([](auto& p, const std::string& h) { p.HostTeste = h; }), "POST", {}, {}};
        k.Perfil.StatusCriacaoPut = 200;
        c.push_back(k);
    }
    {
        TCaso k{"BancoDoBrasilV2", TAmb::ambTeste, Perfil("/pix/v2", "/oauth/token", true),
                Fabrica<TREZoPSPBancoDoBrasil>([](auto& p, const std::string& h) {
                    // The API and the token have separate hosts at this provider. Both must be
                    // turned to the fake, or the token request would leave for the real address.
                    p.HostHomologacao = h;
                    p.HostTokenHomologacao = h;
                    // This key must come back as the query parameter expected in the row, on every
                    // API call. The header expected beside it has the value SetUp gives to
                    // CNPJSoftwareHouse, so the two must change together.
                    p.DeveloperApplicationKey = "app-key-123";
                }),
                "POST", {{"x-bb-portal-devx-cnpj-parceiro", "11222333000181"}}, {{"gw-dev-app-key", "app-key-123"}}};
        // The fake sends the copy-and-paste code under the provider's own field name; the test
        // still looks for it in pixCopiaECola, which proves the renaming in the client.
        k.Perfil.CampoCopiaECola = "textoImagemQRcode";
        k.Perfil.Erro = TErro::BBOcorrencia;
        c.push_back(k);
    }
    {
        TCaso k{"BancoDoBrasilV1", TAmb::ambTeste, Perfil("/pix/v1", "/oauth/token", true),
                Fabrica<TREZoPSPBancoDoBrasil>([](auto& p, const std::string& h) {
                    p.HostHomologacao = h;
                    p.HostTokenHomologacao = h;
                    p.BBAPIVersao = TREZoBBAPIVersao::apiVersao1;
                }),
                "PUT", {}, {}};
        // Version 1 has another form of error document than version 2, yet the test expects the
        // same title and detail from both.
        k.Perfil.Erro = TErro::BBStatusCode;
        k.Perfil.StatusCriacaoPut = 200;
        c.push_back(k);
    }
    {
        TCaso k{"Santander", TAmb::ambTeste, Perfil("/api/v1/sandbox", "/sandbox/oauth/token", false),
                Fabrica<TREZoPSPSantander>([](auto& p, const std::string& h) { p.HostTeste = h; }), "PUT", {}, {}};
        // Creation and revision use different versions of the path at this provider, so the fake
        // has to answer on a second base for the cancellation to be found.
        k.Perfil.OutrasBases = {"/api/v2/sandbox"};
        // The token answer repeats the client id, and the client compares it with its own before
        // it accepts the token.
        k.Perfil.EcoClientId = true;
        k.Perfil.StatusCriacaoPut = 200;
        c.push_back(k);
    }
    // The correlation header has no fixed value, so the row asks only that it be present and not
    // empty. Here too the token host is set apart from the API host.
    c.push_back({"Itau", TAmb::ambProducao, Perfil("/pix_recebimentos/v2", "/as/token.oauth2", false),
                 Fabrica<TREZoPSPItau>([](auto& p, const std::string& h) {
                     p.HostProducao = h;
                     p.HostTokenProducao = h;
                 }),
                 "POST", {{"x-correlationID", "*"}}, {}});
    {
        // This row runs in production because in the test environment the client requests no token
        // and takes a configured one, while the test below expects exactly one token issued.
        TCaso k{"Sicoob", TAmb::ambProducao,
                Perfil("/pix/api/v2", "/auth/realms/cooperado/protocol/openid-connect/token", true),
                Fabrica<TREZoPSPSicoob>([](auto& p, const std::string& h) {
                    p.HostProducao = h;
                    p.HostTokenProducao = h;
                }),
                "POST", {{"client_id", "quarv-cliente"}}, {}};
        k.Perfil.CampoCopiaECola = "brcode";
        c.push_back(k);
    }
    {
        // The fake's address has no "secure": no client certificate is sent.
        TCaso k{"PagSeguro", TAmb::ambTeste, Perfil("/instant-payments", "/pix/oauth2", true),
                Fabrica<TREZoPSPPagSeguro>([](auto& p, const std::string& h) { p.HostTeste = h; }), "PUT", {}, {}};
        // These two settings go together: the fake must not demand a certificate that this client
        // does not send to such an address, and the test then checks that none arrived.
        k.Perfil.ExigirCertificado = false;
        k.ComCertificado = false;
        k.TokenHTTP11 = true;
        c.push_back(k);
    }
    c.push_back({"GerenciaNet", TAmb::ambTeste, Perfil("/v2", "/oauth/token", false),
                 Fabrica<TREZoPSPGerenciaNet>([](auto& p, const std::string& h) { p.HostTeste = h; }), "POST",
                 {{"x-partner-token", ""}}, {}});
    // Applies to the row just added, so it must stay directly after its push_back.
    c.back().TokenHTTP11 = true;
    c.push_back({"Bradesco", TAmb::ambTeste, Perfil("/v2", "/oauth/token", false),
                 Fabrica<TREZoPSPBradesco>([](auto& p, const std::string& h) { p.HostTeste = h; }), "POST", {}, {}});
    c.back().TokenHTTP11 = true;
    {
        TCaso k{"Cielo", TAmb::ambTeste, Perfil("/sandbox/cielo-pix/v1", "/sandbox/v2/oauth/access-token", true),
                Fabrica<TREZoPSPCielo>([](auto& p, const std::string& h) { p.HostTeste = h; }), "POST", {}, {}};
        // This client takes only 201 as a successful token answer. With the profile's usual status
        // it refuses the token, as TokensRecusados shows.
        k.Perfil.StatusToken = 201;
        c.push_back(k);
    }
    return c;
}

// Runs each test once per row, with its own fake and client. Data flows from the row's profile
// into the fake, from the fake's address into the client, and then, through the endpoints, into
// the requests the tests compare with the row.
class PSPPadrao : public ::testing::TestWithParam<TCaso> {
protected:
    void SetUp() override {
        pasta = xml::teste::PastaTeste(std::string("pix_padrao_") + GetParam().Nome);
        fake = std::make_unique<TPSPFalso>(GetParam().Perfil);
        cd.Ambiente = GetParam().Ambiente;
        cd.ArqLOG = pasta + "/PIXCD.log";
        cd.NivelLog = 4;
        cd.DadosAutomacao.CNPJSoftwareHouse = "11222333000181";
        cd.Recebedor.SetNome("Empresa Teste Ltda");
        cd.Recebedor.SetCidade("Curitiba");
        // The client can only be made once the fake has an address, and the credentials are set
        // last because they need both the client and the component's settings.
        psp = GetParam().Criar(fake->Host());
        fake->ConfigurarCredenciais(*psp, cd);
    }

    bool Criar(rtl::Currency valor) {
        TREZoPIXCobSolicitada& s = psp->epCob().CobSolicitada;
        s.Clear();
        // The key comes from the client's own configuration, so Criar can only be used after the
        // credentials are set.
        s.Setchave(psp->ChavePIX());
        s.calendario.expiracao = 600;
        s.valor.original = valor;
        s.devedor.Setcpf("11144477735");
        s.devedor.Setnome("Cliente Final");
        return psp->epCob().CriarCobrancaImediata();
    }

    // The API calls received (not the token requests).
    std::vector<TRequisicaoTeste> Chamadas() const {
        std::vector<TRequisicaoTeste> r;
        // The query is cut off before the comparison, so "/oauth/token?a=1" still counts as a
        // token request. Without a "?" find gives npos and substr returns the whole path.
        for (const auto& q : fake->Recebidas())
            if (q.Caminho.substr(0, q.Caminho.find('?')) != GetParam().Perfil.Token) r.push_back(q);
        return r;
    }

    // Saves the exchange as samples and then has a Python script check the fake's bodies against
    // the API description. It covers only what was exchanged before the call, so it belongs at the
    // end of a test. It needs python3 on the machine.
    void GuardarTroca() {
        json::TJSONArray pedidos;
        for (const auto& q : fake->Recebidas()) {
            json::TJSONObject& o = pedidos.AddObject();
            o.AddPair("metodo", q.Metodo);
            o.AddPair("caminho", q.Caminho);
            o.AddPair("corpo", q.Corpo);
        }
        json::TJSONArray respostas;
        for (const auto& b : fake->Corpos()) {
            json::TJSONObject& o = respostas.AddObject();
            // The schema's name travels with each body, since the body alone does not tell which
            // part of the description it should satisfy.
            o.AddPair("esquema", b.Esquema);
            o.AddPair("json", b.Json);
        }
        rtl::teste::GuardarAmostra("pix", std::string(GetParam().Nome) + "-pedidos.json", pedidos.ToJSON());
        rtl::teste::GuardarAmostra("pix", std::string(GetParam().Nome) + "-respostas.json", respostas.ToJSON());
        const std::string arquivo = pasta + "/corpos.json";
        rtl::WriteFileBytes(arquivo, respostas.ToJSON());
        // Both output streams go to a file, so that when the script ends with an error its
        // findings can be shown in the test's message.
        const std::string cmd = std::string("python3 ") + QUARV_SOURCE_DIR +
                                "/payments/pix/testing/validar_openapi.py " + QUARV_DATA_DIR +
                                "/referencia/pix/openapi.yaml " + arquivo + " > " + pasta + "/validacao.txt 2>&1";
        EXPECT_EQ(std::system(cmd.c_str()), 0) << rtl::ReadFileBytes(pasta + "/validacao.txt");
    }

    std::string pasta;
    std::unique_ptr<TPSPFalso> fake;
    TREZoPixCD cd;
    std::unique_ptr<TREZoPSPCertificate> psp;
};

TEST_P(PSPPadrao, CobrancaConsultaDevolucaoECancelamento) {
    const TCaso& caso = GetParam();
    // The HTTP version each request asks for, by path: the token table's
    // "1.1" for the token only.
    std::vector<std::pair<std::string, std::string>> versoes;
    // The hook only records and changes nothing in the request. It holds the local list by
    // reference, so the client must send nothing after the test body ends.
    psp->QuandoTransmitirHttp = [&](std::string& url, std::string&, net::THttpHeaders&, std::string&) {
        versoes.emplace_back(url, psp->Http().ProtocolVersion);
    };
    ASSERT_TRUE(Criar(rtl::Currency(37))) << psp->epCob().Problema().title << psp->epCob().Problema().detail;
    const TREZoPIXCobGerada& g = psp->epCob().CobGerada;
    // Copied and not referenced: g refers to CobGerada, which the second charge and its
    // cancellation overwrite further down.
    const std::string txid = g.txId();
    EXPECT_EQ(txid, fake->UltimoTxId());
    // The provider's own field reaches the standard copy-and-paste code.
    EXPECT_TRUE(rtl::StartsStr("000201", g.pixCopiaECola)) << g.AsJSON();
    // With token requests filtered out, the first call left is the creation.
    const TRequisicaoTeste criacao = Chamadas().front();
    EXPECT_EQ(criacao.Metodo, caso.MetodoCriacao);
    // Both sides are negated: the certificate seen by the fake must be empty exactly when the row
    // says none is sent.
    EXPECT_EQ(criacao.CertificadoCliente.empty(), !caso.ComCertificado);

    // Scripts the status the fake gives on the next queries, so the charge turns paid without a
    // payer.
    fake->RoteiroStatus = {"CONCLUIDA"};
    ASSERT_TRUE(psp->epCob().ConsultarCobrancaImediata(txid));
    EXPECT_EQ(psp->epCob().CobCompleta.status, TREZoPIXStatusCobranca::stcCONCLUIDA);
    ASSERT_EQ(psp->epCob().CobCompleta.pix.Count(), 1);
    const std::string e2e = psp->epCob().CobCompleta.pix[0].endToEndId();

    TREZoPIXDevolucaoSolicitada& d = psp->epPix().DevolucaoSolicitada;
    d.valor = rtl::Currency(37);
    d.natureza = TREZoPIXNaturezaDevolucao::ndORIGINAL;
    // The refund id replaces the first character of the end-to-end id with "D" and keeps the rest:
    // "E123" would give "D123", of the same length.
    ASSERT_TRUE(psp->epPix().SolicitarDevolucaoPix(e2e, "D" + e2e.substr(1))) << psp->epPix().Problema().detail;
    ASSERT_TRUE(psp->epPix().ConsultarPix(e2e));
    EXPECT_EQ(psp->epPix().Pix.devolucoes.Count(), 1);

    // Without this the second charge would also be reported as paid, and the test needs one still
    // open to cancel.
    fake->RoteiroStatus.clear();
    ASSERT_TRUE(Criar(rtl::Currency(5)));
    const std::string outro = psp->epCob().CobGerada.txId();
    psp->epCob().CobRevisada.Clear();
    psp->epCob().CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    ASSERT_TRUE(psp->epCob().RevisarCobrancaImediata(outro)) << psp->epCob().Problema().detail;
    EXPECT_EQ(psp->epCob().CobGerada.status, TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR);

    // An unknown charge: the provider's error document, in its own form.
    EXPECT_FALSE(psp->epCob().ConsultarCobrancaImediata("naoexiste0000000000000000001"));
    EXPECT_EQ(psp->epCob().Problema().title, "Cobranca nao encontrada");
    EXPECT_NE(psp->epCob().Problema().detail.find("naoexiste"), std::string::npos);

    // All the calls above, the failed one included, share one token. A second one would mean that
    // the client authenticates again without need.
    EXPECT_EQ(fake->TokensEmitidos(), 1);
    // Guards the loop below, which would pass without checking anything if the hook had never been
    // called.
    ASSERT_FALSE(versoes.empty());
    for (const auto& [url, versao] : versoes) {
        const bool token = url.find(caso.Perfil.Token) != std::string::npos;
        // The condition is read as token and TokenHTTP11 together: only then is "1.1" expected.
        // The empty text means the request asks for no particular version, and so does every API
        // call.
        EXPECT_EQ(versao, token && caso.TokenHTTP11 ? "1.1" : "") << url;
    }
    for (const TRequisicaoTeste& q : Chamadas()) {
        for (const auto& [nome, valor] : caso.Cabecalhos) {
            // The loopback server drops a header without value; the trace shows it was sent.
            if (valor.empty()) {
                EXPECT_NE(rtl::ReadFileBytes(cd.ArqLOG).find("\r\n" + nome + ": \r\n"), std::string::npos) << nome;
                continue;
            }
            // Presence is checked apart from the value, so that a missing header is reported as
            // missing. Names are compared without regard to case, as HTTP defines them.
            const bool tem = [&] {
                for (const auto& [n, v] : q.Cabecalhos)
                    if (rtl::SameText(n, nome)) return true;
                return false;
            }();
            EXPECT_TRUE(tem) << nome << " em " << q.Metodo << " " << q.Caminho;
            if (valor != "*") EXPECT_EQ(q.Cabecalho(nome), valor) << nome;
            else EXPECT_FALSE(q.Cabecalho(nome).empty()) << nome;
        }
        for (const auto& [nome, valor] : caso.Parametros) EXPECT_EQ(q.Parametro(nome), valor) << q.Caminho;
    }
    GuardarTroca();
}

// Each provider's client refuses a charge answer without a field or a group
// the API requires (its amount's group, or with it null), naming it, and
// keeps nothing of it: never a charge of 0,00, of no txid or no status.
TEST_P(PSPPadrao, UmaCobrancaSemUmCampoOuGrupoExigidoEhRecusada) {
    ASSERT_TRUE(Criar(rtl::Currency(37))) << psp->epCob().Problema().detail;
    const std::string txid = psp->epCob().CobGerada.txId();
    // A complete answer for the txid just created, from which each case takes away one thing.
    // Whatever error follows is therefore due to that one change.
    const std::string inteira = R"({"calendario":{"criacao":"2026-12-17T09:30:00.000-03:00","expiracao":600},)"
                                R"("txid":")" + txid + R"(","revisao":0,"status":"CONCLUIDA","chave":")" +
                                psp->ChavePIX() + R"(","valor":{"original":"37.00"}})";
    const struct {
        const char* tirar;   // a member of the whole answer, as it is written there
        // The replacement has to leave valid JSON: a member removed takes one neighbouring comma
        // with it, and a renamed one keeps its value under another name. Otherwise the parser
        // would complain before the missing field is noticed.
        const char* por;
        const char* erro;
    } casos[] = {{R"(,"valor":{"original":"37.00"})", "", "Grupo ausente em valor"},
                 {R"("valor":{"original":"37.00"})", R"("valor":null)", "Grupo ausente em valor"},
                 {R"("txid":")", R"("outro":")", "Campo ausente em txid"},
                 {R"("status":"CONCLUIDA",)", "", "Campo ausente em status"},
                 {R"("revisao":0,)", "", "Campo ausente em revisao"},
                 {R"("chave":")", R"("outra":")", "Campo ausente em chave"},
                 {R"("criacao":"2026-12-17T09:30:00.000-03:00",)", "", "Campo ausente em criacao"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.erro);
        std::string corpo = inteira;
        // Stops the test if the fragment is no longer in the answer, for instance after an edit to
        // one of the two texts; replace would throw on npos.
        ASSERT_NE(corpo.find(c.tirar), std::string::npos);
        corpo.replace(corpo.find(c.tirar), std::string(c.tirar).size(), c.por);
        net::teste::TRespostaTeste r;
        r.Status = 200;
        r.ContentType = "application/json";
        r.Corpo = corpo;
        // The prepared answer is given to the next request in place of the fake's own, so it must
        // be queued right before the query.
        fake->Proxima(r);
        std::string erro;
        try {
            psp->epCob().ConsultarCobrancaImediata(txid);
        } catch (const EREZoPixException& e) {
            erro = e.what();
        }
        // If the query raises nothing, erro is still empty and the comparison fails, so a silent
        // acceptance is caught as well.
        EXPECT_EQ(erro, c.erro);
        EXPECT_EQ(psp->epCob().CobCompleta.AsJSON(), "{}");
    }
}

// Makes one instance of every PSPPadrao test per row and names it after the provider, so a single
// provider can be chosen with the test filter.
INSTANTIATE_TEST_SUITE_P(Provedores, PSPPadrao, ::testing::ValuesIn(Casos()),
                         [](const auto& info) { return std::string(info.param.Nome); });

}  // namespace

namespace {

net::teste::TRespostaTeste Resposta(int status, std::string corpo) {
    net::teste::TRespostaTeste r;
    r.Status = status;
    r.Corpo = std::move(corpo);
    // Looks at r.Corpo because corpo has already been moved from. Text starting with "{" is
    // labelled as JSON and everything else, a certificate for example, as plain text; an array
    // would count as plain text too.
    r.ContentType = rtl::StartsStr("{", r.Corpo) ? "application/json" : "text/plain";
    return r;
}

// A client of class T on a fake of the given profile, its hosts at the fake.
template <class T>
struct TNoFalso {
    // Does the work of the fixture's SetUp for a single concrete client, so a test can reach
    // members that only that provider has. The fake starts first, then the hosts are set, then the
    // credentials.
    TNoFalso(TPerfilPSPFalso perfil, TAmb ambiente, const std::function<void(T&, const std::string&)>& hosts)
        : fake(std::move(perfil)) {
        pasta = xml::teste::PastaTeste("pix_padrao_casos");
        cd.Ambiente = ambiente;
        cd.ArqLOG = pasta + "/" + rtl::teste::CasoDeTeste() + ".log";
        cd.NivelLog = 4;
        cd.Recebedor.SetNome("Empresa Teste Ltda");
        cd.Recebedor.SetCidade("Curitiba");
        // The state and the application's name are needed by the certificate request, which
        // refuses to go on when one of them is blank.
        cd.Recebedor.SetUF("PR");
        cd.DadosAutomacao.NomeAplicacao = "PDVQUARV";
        hosts(psp, fake.Host());
        fake.ConfigurarCredenciais(psp, cd);
    }
    // Turns an exception into its text so that it can be compared in one line. The fixed text at
    // the end tells "nothing was thrown" from an empty message; a call that merely returns false
    // also ends there.
    std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "(nenhum erro)";
    }
    bool Criar() {
        TREZoPIXCobSolicitada& s = psp.epCob().CobSolicitada;
        s.Clear();
        s.Setchave(psp.ChavePIX());
        s.calendario.expiracao = 600;
        s.valor.original = rtl::Currency(10);
        return psp.epCob().CriarCobrancaImediata();
    }
    std::string pasta;
    TPSPFalso fake;
    TREZoPixCD cd;
    T psp;
};

TEST(PSPPadraoCasos, TokensRecusados) {
    {
        // The profile leaves the token status at its default, so the fake answers 200 where this
        // client wants 201. The error must name the status, the method and the token's URL.
        TPerfilPSPFalso p = Perfil("/sandbox/cielo-pix/v1", "/sandbox/v2/oauth/access-token", true);
        TNoFalso<TREZoPSPCielo> c(p, TAmb::ambTeste, [](auto& s, const std::string& h) { s.HostTeste = h; });
        EXPECT_EQ(c.Erro([&] { c.Criar(); }),
                  "Erro HTTP: 200, Metodo: POST, URL: " + c.fake.Host() + "/sandbox/v2/oauth/access-token");
    }
    {
        TPerfilPSPFalso p = Perfil("/api/v1/sandbox", "/sandbox/oauth/token", false);
        p.EcoClientId = true;
        // The fake echoes a client id other than the one configured. The client must refuse the
        // token and also keep none of it, or the next call would use it.
        p.ClientIdDoToken = "outro-cliente";
        TNoFalso<TREZoPSPSantander> c(p, TAmb::ambTeste, [](auto& s, const std::string& h) { s.HostTeste = h; });
        EXPECT_EQ(c.Erro([&] { c.Criar(); }), "Cliente_Id diferente do Informado");
        EXPECT_TRUE(c.psp.Token().empty());
    }
    {
        // The token path is one the client never calls: in this environment it takes the token
        // from its settings and, when there is none, stops with an error of its own.
        TPerfilPSPFalso p = Perfil("/sicoob/sandbox/pix/api/v2", "/nenhum", true);
        TNoFalso<TREZoPSPSicoob> c(p, TAmb::ambTeste, [](auto& s, const std::string& h) { s.HostTeste = h; });
        EXPECT_EQ(c.Erro([&] { c.Criar(); }), "Access Token para o ambiente Sandbox não foi informado!");
        c.psp.TokenSandbox = "token-do-sandbox";
        // The fake must be told of the token as well, since it did not issue it. The count of
        // issued tokens then stays at 0.
        c.fake.AceitarToken("token-do-sandbox");
        ASSERT_TRUE(c.Criar()) << c.psp.epCob().Problema().detail;
        EXPECT_EQ(c.fake.TokensEmitidos(), 0);
        EXPECT_EQ(c.fake.Recebidas().back().Cabecalho("Authorization"), "Bearer token-do-sandbox");
    }
}

TEST(PSPPadraoCasos, BancoDoBrasil) {
    TPerfilPSPFalso p = Perfil("/pix/v1", "/oauth/token", true);
    p.Erro = TErro::BBStatusCode;
    TNoFalso<TREZoPSPBancoDoBrasil> c(p, TAmb::ambTeste, [](auto& s, const std::string& h) {
        s.HostHomologacao = h;
        s.HostTokenHomologacao = h;
        s.BBAPIVersao = TREZoBBAPIVersao::apiVersao1;
    });
    ASSERT_TRUE(c.Criar());
    const std::string txid = c.psp.epCob().CobGerada.txId();
    c.psp.epCob().CobRevisada.Clear();
    c.psp.epCob().CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    ASSERT_TRUE(c.psp.epCob().RevisarCobrancaImediata(txid));
    const auto r = c.fake.Recebidas();
    // The order received is fixed: the token request, the creation, the revision. The size is
    // checked first because the lines below index all three.
    ASSERT_GE(r.size(), 3u);
    // Version 1 creates on a path of its own that ends in a slash and carries no txid, whereas the
    // revision goes to the usual path with the txid.
    EXPECT_EQ(r[1].Metodo + " " + r[1].Caminho, "PUT /pix/v1/cobqrcode/");
    EXPECT_EQ(r[2].Metodo + " " + r[2].Caminho, "PATCH /pix/v1/cob/" + txid);
    // The scopes travel in the query of the token request, in one parameter with spaces between
    // them.
    EXPECT_EQ(r[0].Parametro("scope"), "cob.write cob.read pix.write pix.read");

    // The bank's own error document.
    EXPECT_FALSE(c.psp.epCob().ConsultarCobrancaImediata("desconhecida00000000000000001"));
    EXPECT_EQ(c.psp.epCob().Problema().title, "Cobranca nao encontrada");
    EXPECT_EQ(c.psp.epCob().Problema().status, 404);

    // A charge list refused.
    c.fake.Proxima(Resposta(400, R"({"statusCode":400,"error":"Bad Request","message":"nao suportado"})"));
    EXPECT_EQ(c.Erro([&] {
                  c.psp.epCob().ConsultarCobrancas(rtl::EncodeDate(2026, 12, 1), rtl::EncodeDate(2026, 12, 2));
              }),
              "Endpoint não implementado pelo PSP");

    // Version 2 in production wants the certificate and its key.
    TREZoPSPBancoDoBrasil v2;
    // Declared after the client it will point to, so it is destroyed before it.
    TREZoPixCD cd;
    cd.Ambiente = TAmb::ambProducao;
    v2.HostPixProducao = v2.HostTokenProducao = c.fake.Host();
    v2.HttpSend().AddTrustedAuthorities(TPSPFalso::AutoridadePem());
    v2.SetClientID(c.fake.ClientID);
    v2.SetClientSecret(c.fake.ClientSecret);
    // Only the certificate is given, not its private key, which is enough for the check to fail.
    v2.SetCertificado(TPSPFalso::CertificadoCliente().CertPem);
    cd.SetPSP(&v2);
    // Marks the client as authenticated so that no token request comes first and the error is the
    // one raised by the API call itself.
    v2.SetAutenticado(true);
    EXPECT_EQ(c.Erro([&] { v2.epCob().ConsultarCobrancaImediata("x"); }),
              "Certificado e/ou Chave Privada não informados");
}

TEST(PSPPadraoCasos, SantanderDatasERevisao) {
    TPerfilPSPFalso p = Perfil("/api/v1/sandbox", "/sandbox/oauth/token", false);
    p.OutrasBases = {"/api/v2/sandbox"};
    p.EcoClientId = true;
    TNoFalso<TREZoPSPSantander> c(p, TAmb::ambTeste, [](auto& s, const std::string& h) { s.HostTeste = h; });
    ASSERT_TRUE(c.Criar());
    const std::string txid = c.psp.epCob().CobGerada.txId();
    // This charge is created by PUT, where the txid is part of the request, so its length comes
    // from the client's side.
    EXPECT_EQ(txid.size(), 32u);
    c.psp.epCob().CobRevisada.Clear();
    c.psp.epCob().CobRevisada.status = TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
    ASSERT_TRUE(c.psp.epCob().RevisarCobrancaImediata(txid));
    // The creation went to version 1 of the path and the revision goes to version 2, which the
    // second base of the profile answers.
    EXPECT_EQ(c.fake.Recebidas().back().Caminho, "/api/v2/sandbox/cob/" + txid);
    (void)c.psp.epPix().ConsultarPixRecebidos(rtl::EncodeDateTime(2026, 12, 1, 8, 30, 0, 0),
                                              rtl::EncodeDateTime(2026, 12, 2, 18, 0, 0, 0));
    const auto q = c.fake.Recebidas().back();
    // The clock times are sent as given, with "Z" and without decimals: 08:30 local goes out as
    // 08:30Z with no shift of zone.
    EXPECT_EQ(q.Parametro("inicio"), "2026-12-01T08:30:00Z");
    EXPECT_EQ(q.Parametro("fim"), "2026-12-02T18:00:00Z");
}

TEST(PSPPadraoCasos, ItauRequisicaoDeCertificado) {
    // The certificate request goes without the client certificate.
    TPerfilPSPFalso p = Perfil("/pix_recebimentos/v2", "/as/token.oauth2", false);
    p.ExigirCertificado = false;
    TNoFalso<TREZoPSPItau> c(p, TAmb::ambProducao, [](auto& s, const std::string& h) {
        s.HostProducao = h;
        s.HostTokenProducao = h;
    });
    // The request is built from the receiver's data, the application's name and the ClientID. In
    // the subject checked below they become ST, L, O, OU and CN.
    const std::string csr = c.psp.GerarCertificadoCSR();
    const std::string arquivo = c.pasta + "/itau.csr";
    rtl::WriteFileBytes(arquivo, csr);
    rtl::teste::GuardarAmostra("pix", "itau.csr", csr);
    const std::string saida = c.pasta + "/itau.txt";
    // With -verify openssl checks the request's signature against the public key inside it, so
    // this covers the key pair as well as the form.
    ASSERT_EQ(std::system(("openssl req -in " + arquivo + " -verify -noout -text > " + saida + " 2>&1").c_str()), 0)
        << rtl::ReadFileBytes(saida);
    const std::string texto = rtl::ReadFileBytes(saida);
    EXPECT_NE(texto.find("C = BR, ST = PR, L = Curitiba, O = Empresa Teste Ltda, OU = PDVQUARV, CN = quarv-cliente"),
              std::string::npos)
        << texto;
    EXPECT_NE(texto.find("sha512WithRSAEncryption"), std::string::npos);

    c.fake.Proxima(Resposta(200, "-----BEGIN CERTIFICATE-----\nMIIB\n-----END CERTIFICATE-----\nSecret: novo-segredo-42\n"));
    const std::string resposta = c.psp.SolicitarCertificado("token-temporario");
    EXPECT_NE(resposta.find("Secret: novo-segredo-42"), std::string::npos);
    const auto r = c.fake.Recebidas().back();
    EXPECT_EQ(r.Caminho, "/seguranca/v1/certificado/solicitacao");
    // The token passed to the call is used for this request alone, in place of the one the client
    // would normally obtain.
    EXPECT_EQ(r.Cabecalho("Authorization"), "Bearer token-temporario");
    EXPECT_EQ(r.Cabecalho("Content-Type"), "text/plain");
    EXPECT_TRUE(r.CertificadoCliente.empty());
    // The answer carries a secret that the caller must receive whole, so it is returned intact but
    // must not reach the log.
    EXPECT_EQ(rtl::ReadFileBytes(c.cd.ArqLOG).find("novo-segredo-42"), std::string::npos);

    // Each value the request needs.
    const std::pair<std::function<void()>, const char*> faltas[] = {
        {[&] { c.cd.DadosAutomacao.NomeAplicacao = " "; }, "REZoPixCD.DadosAutomacao.NomeAplicacao"},
        {[&] { c.cd.Recebedor.SetUF(""); }, "REZoPixCD.Recebedor.UF"},
        {[&] { c.cd.Recebedor.SetCidade(""); }, "REZoPixCD.Recebedor.Cidade"},
        {[&] { c.cd.Recebedor.SetNome(""); }, "REZoPixCD.Recebedor.Nome"},
        {[&] { c.psp.SetClientID(""); }, "ClientID"},
    };
    // The values are not put back, so each pass adds one more blank to those before it and still
    // expects the newest to be named. This fixes the order of the checks: ClientID first, then
    // name, city, state and application name. A lone space counts as missing.
    for (const auto& [tirar, nome] : faltas) {
        tirar();
        EXPECT_EQ(c.Erro([&] { c.psp.GerarCertificadoCSR(); }), std::string("Propriedade ") + nome + " não atribuida");
    }
}

}  // namespace
