// SoftPlan against the fake city server: the token asked with Basic, then
// the note issued, queried and cancelled with the token as Bearer.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::softplan {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// An empty part is found at position 0 of any text and would pass unnoticed, so the expected parts
// given here are never empty.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// One XML serves both the issue route and the route that fetches a note by its sequence. The issue
// reads its number from numeroSerie (900), while identificacao holds the RPS number given by
// Nota() (15). Only numeroSerie contains ">900<", so the second test can turn it into note 901
// with one replacement.
const std::string Nfpse = "<xmlNfpse><numeroSerie>900</numeroSerie><codigoVerificacao>CV9</codigoVerificacao>"
                          "<dataEmissao>2024-03-05</dataEmissao><identificacao>15</identificacao><valorTotalServicos>"
                          "100.00</valorTotalServicos><valorISSQN>5.00</valorISSQN><razaoSocialTomador>A &amp; B"
                          "</razaoSocialTomador></xmlNfpse>";

class SoftPlan : public ::testing::Test {
protected:
    // A fatal failure in here keeps the test body from running, so the tests use Provider()
    // without checking it again. The routes repeat the expected credentials as literals: changing
    // the configuration later does not change what the server accepts.
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.InscMun = "12.3";
        e.WSUser = "usuario";
        // The at sign, the space and the ampersand all need encoding in a form body; left raw, the
        // ampersand would cut the field in two. The first test checks that the server decodes the
        // same text.
        e.WSSenha = "p@ss w&rd";
        e.WSChaveAcesso = "cliente";
        e.WSFraseSecr = "segredo/1";
        e.WSChaveAutoriz = "123456";
        // With the exchanges kept on disk, the search for secrets at the end of the first test has
        // files to read.
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.UsarCertificado();
        // Both environments get the same base address, so the routes below are reached whichever
        // one the configuration selects.
        a.UsarCidade(4205407, "[4205407]\nNome=Florianópolis\nUF=SC\nProvedor=SoftPlan\nProRecepcionar=" + s.Url("/api") +
                                  "\nHomRecepcionar=" + s.Url("/api") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
        s.Rota("POST", "/api/autenticacao/oauth/token", [](const TRequisicaoTeste& q) {
            const std::string esperado = "Basic " + rtl::Base64Encode("cliente:segredo/1");
            return TServidorCidade::Json(q.Cabecalho("Authorization") == esperado
                                             ? "{\"access_token\":\"tok-9\",\"token_type\":\"bearer\"}"
                                             : "{\"error\":\"unauthorized\",\"error_description\":\"Basic\"}");
        });
        // Wraps an answer so that it is given only for the exact Bearer header, otherwise a 401
        // with an error body. The inner function is captured by value because the server calls it
        // long after SetUp has returned.
        const auto bearer = [](std::function<TRespostaTeste()> f) {
            return [f](const TRequisicaoTeste& q) {
                if (q.Cabecalho("Authorization") != "Bearer tok-9") {
                    TRespostaTeste r = TServidorCidade::Json("{\"error\":\"invalid_token\",\"error_description\":\"x\"}", 401);
                    return r;
                }
                return f();
            };
        };
        s.Rota("POST", "/api/processamento/notas/processa", bearer([] { return TServidorCidade::Texto(Nfpse); }));
        // The query by number takes two requests: this one turns number 900 into id 55, and the
        // next fetches the XML under that id. The 123 in that path equals the digits of the
        // issuer's InscMun, "12.3".
        s.Rota("GET", "/api/consultas/notas/numero/900",
               bearer([] { return TServidorCidade::Json("{\"notas\":[{\"id\":55,\"numero\":900,\"cdVerificacao\":\"CV9\"}]}"); }));
        s.Rota("GET", "/api/consultas/notas/xml/55/123", bearer([] { return TServidorCidade::Texto(Nfpse); }));
        s.Rota("POST", "/api/cancelamento/notas/cancela", bearer([] {
                   return TServidorCidade::Texto("<xmlNfpse><identificacao>15</identificacao><numeroSerie>900</numeroSerie>"
                              "<dataCancelamento>2024-03-06</dataCancelamento></xmlNfpse>");
               }));
    }
    // Appends the note to the component's list and returns a reference to that entry. The amounts
    // agree with each other and with Nfpse: 1 x 100 at 5 percent gives an ISS of 5.
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "15";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        n.Servico.CFPS = "9201";
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.ValorIss = 5;
        n.Tomador.RazaoSocial = "A & B";
        n.Tomador.Contato.Email = "a@b.com.br";
        TItemServicoCollectionItem& i = n.Servico.ItemServico.New();
        i.Aliquota = 5;
        i.Descricao = "Suporte";
        i.CodigoCnae = "6201";
        i.Quantidade = 1;
        i.ValorUnitario = i.ValorTotal = i.BaseCalculo = 100;
        return n;
    }
    // Stores the text and has xmllint check that it is well formed; no schema is involved. The
    // path comes back so that xmlsec1 can verify the same bytes that were sent. A missing xmllint
    // also fails here, since the shell then returns a non-zero code.
    std::string Amostra(const std::string& nome, const std::string& texto) {
        const std::string f = rtl::teste::GuardarAmostra("nfse/SoftPlan", nome, texto);
        EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0) << f;
        return f;
    }

    // Declared before the environment, so the server is built first and outlives the component
    // that calls it.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The request count is the thread of this test: token 1, issue 2, query by number 4 (two
// requests), cancellation 5. The two refused calls, an issue without a token and a cancellation
// without its code, must add nothing.
TEST_F(SoftPlan, TokenIssueQueryCancel) {
    Nota();
    // Without a token nothing is sent.
    a.Componente.EmitirLote("1");
    EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "Token de acesso")) << a.Componente.WebService().Emite.Erros.Texto();
    EXPECT_TRUE(s.Recebidas().empty());

    a.Componente.Provider()->ExecutarGerarToken();
    // A reference to the component's own response, not a copy: after the second token request at
    // the end, t shows the refused answer.
    const TNFSeGerarTokenResponse& t = a.Componente.WebService().GerarToken;
    EXPECT_TRUE(t.Sucesso) << t.Erros.Texto();
    EXPECT_EQ(t.Token, "tok-9");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Parametro("password"), "p@ss w&rd");
    EXPECT_EQ(q[0].Parametro("client_secret"), "segredo/1");
    EXPECT_EQ(q[0].Parametro("grant_type"), "password");

    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[1].Cabecalho("Authorization"), "Bearer tok-9");
    EXPECT_TRUE(Contem(q[1].Cabecalho("Content-Type"), "application/xml"));
    const std::string rps = Amostra("rps.xml", q[1].Corpo);
    // The rate is typed as a percentage and sent as a fraction with four decimals: 5 / 100 =
    // 0.0500.
    EXPECT_TRUE(Contem(q[1].Corpo, "<aliquota>0.0500</aliquota>")) << q[1].Corpo;
    EXPECT_TRUE(Contem(q[1].Corpo, "<idCNAE>6201</idCNAE>"));
    EXPECT_TRUE(Contem(q[1].Corpo, "<numeroAEDF>123456</numeroAEDF>"));
    // The path picks a Signature that is a direct child of the root, and the exit code is 0 only
    // when it verifies against the environment's ca.pem.
    EXPECT_EQ(std::system(("xmlsec1 --verify --node-xpath \"/*/*[local-name()='Signature']\" --trusted-pem '" + a.Pasta +
                           "/ca.pem' '" + rps + "' >/dev/null 2>&1")
                              .c_str()),
              0);

    a.Componente.ConsultarPorNumero("900");
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.CodigoVerificacao, "CV9");
    // What is kept as the return is the note's XML from the second request, not the JSON list from
    // the first.
    EXPECT_TRUE(Contem(c.ArquivoRetorno, "<numeroSerie>900</numeroSerie>"));

    TInfCancelamento k;
    k.NumeroNFSe = "900";
    k.MotCancelamento = "Valor <errado> & outro";
    a.Componente.SolicitarCancelamento(k);
    // The verification code is still empty, so the request is refused locally; the same k is sent
    // again once the code is filled in.
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.Erros.Texto(), "X117"));
    k.CodVerificacao = "CV9";
    a.Componente.SolicitarCancelamento(k);
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    // The cancellation's number is read from identificacao (15), although the answer also carries
    // numeroSerie 900.
    EXPECT_EQ(r.NumeroNota, "15");
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 5u);
    EXPECT_TRUE(Contem(q[4].Corpo, "<motivoCancelamento>Valor &lt;errado&gt; &amp; outro</motivoCancelamento>"))
        << q[4].Corpo;
    Amostra("cancelamento.xml", q[4].Corpo);
    // Starts at 1 because request 0 is the token request, which carries Basic.
    for (size_t i = 1; i < q.size(); ++i) EXPECT_EQ(q[i].Cabecalho("Authorization"), "Bearer tok-9") << i;

    // Neither the encoded password nor the token in the saved files.
    for (const std::string& f : a.Arquivos()) {
        const std::string x = rtl::ReadFileBytes(f);
        EXPECT_FALSE(Contem(x, "tok-9")) << f;
        // The start of the password as a form body writes it, with the at sign as %40.
        EXPECT_FALSE(Contem(x, "p%40ss")) << f;
    }

    // A refused token and a rejected bearer give their errors.
    a.Componente.Configuracoes().Geral().Emitente.WSFraseSecr = "outro";
    a.Componente.Provider()->ExecutarGerarToken();
    EXPECT_TRUE(Contem(t.Erros.Texto(), "unauthorized")) << t.Erros.Texto();
    // A refusal also clears the token obtained earlier, so later calls cannot go on using it.
    EXPECT_EQ(t.Token, "");
}

// The query by number fetches the note's XML by its sequence number: what
// comes back is the note only when it is the city's xmlNfpse of the number
// asked; another note, a page in an envelope or an XML without the number
// keeps no note and no file, and says why.
TEST_F(SoftPlan, TheNoteFetchedByItsSequenceIsTheOneAsked) {
    a.Componente.Provider()->ExecutarGerarToken();
    // Without a token the queries would fail for that reason, and the cases below would not reach
    // the XML they are about.
    ASSERT_EQ(a.Componente.WebService().GerarToken.Token, "tok-9");
    const struct {
        const char* Caso;
        std::string Xml, Erro;
    } casos[] = {
        {"another note", rtl::StringReplace(Nfpse, ">900<", ">901<", rtl::rfReplaceAll), "a NFS-e 901, não a 900 pedida"},
        {"a page in an envelope",
         "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://schemas.xmlsoap.org/soap/envelope/\"><soap:Body>"
         "&lt;html&gt;manutencao</soap:Body></soap:Envelope>",
         "não traz a NFS-e"},
        {"no number", "<xmlNfpse><codigoVerificacao>CV9</codigoVerificacao></xmlNfpse>", "não traz a NFS-e"},
        {"the city's message", "<erro><message>Nota inexistente</message></erro>", "Nota inexistente"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        const std::string xml = c.Xml;
        // Registered again for the same path, so this case's XML has to take the place of SetUp's
        // answer. The number route stays as it was and still leads to id 55.
        s.Rota("GET", "/api/consultas/notas/xml/55/123", [xml](const TRequisicaoTeste&) { return TServidorCidade::Texto(xml); });
        // Emptied before each query, so a count of 0 afterwards speaks for this case alone.
        a.Componente.NotasFiscais().Clear();
        a.Componente.ConsultarPorNumero("900");
        const TNFSeConsultaNFSeResponse& r = a.Componente.WebService().ConsultaNFSe;
        // Success together with an empty error list is what must not happen; the next check then
        // requires the reason itself.
        EXPECT_FALSE(r.Sucesso && r.Erros.Empty());
        EXPECT_TRUE(Contem(r.Erros.Texto(), c.Erro)) << r.Erros.Texto();
        EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
        for (const std::string& f : a.Arquivos("-nfse.xml"))   // (the notes' folder, not the exchanges kept)
            EXPECT_EQ(f.find("/Notas/"), std::string::npos) << f;
    }
}

}  // namespace
}  // namespace quarv::nfse::softplan
