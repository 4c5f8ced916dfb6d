// SigISSWeb against the fake city server: the login, the note posted with
// its token and the cancellation by a path of percent-encoded segments.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/json/Json.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::sigissweb {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// The server s is declared before the environment a, so it exists when a is built and is destroyed
// after it. SetUp takes the city's addresses from s.Url.
class SigISSWeb : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        // The punctuation is deliberate: the login must carry the digits alone, 12345678909.
        e.WSUser = "123.456.789-09";
        // The quote inside the password would break a JSON body built without escaping. The login
        // test parses the body and expects the same text back.
        e.WSSenha = "se\"nha";
        // Saving is switched on so that the emission test has files in which to look for the
        // token.
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.UsarCidade(3541406, "[3541406]\nNome=Presidente Prudente\nUF=SP\nProvedor=SigISSWeb\nProRecepcionar=" +
                                  s.Url("/") + "\nHomRecepcionar=" + s.Url("/") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Each call adds another note to the component's list and returns a reference into that list,
    // so a test may drop the result and still emit the note.
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "15";
        n.IdentificacaoRps.Serie = "1";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        // The ampersand must be escaped by the writer, or xmllint rejects the sample.
        n.Tomador.RazaoSocial = "A & B";
        n.Servico.Valores.ValorServicos = rtl::Currency::FromDouble(1234.5);
        n.Servico.Discriminacao = "Suporte";
        return n;
    }
    // Saves the text as a sample and has xmllint parse it, so xmllint must be on the PATH: a
    // command that can't run also returns non-zero. The check is an EXPECT, so the path is
    // returned even when it fails.
    std::string Amostra(const std::string& nome, const std::string& texto) {
        const std::string f = rtl::teste::GuardarAmostra("nfse/SigISSWeb", nome, texto);
        EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0) << f;
        return f;
    }

    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// The emission logs in first, keeps the token for the cancellation, and
// posts nothing when the city gives no token.
TEST_F(SigISSWeb, LoginIssueAndCancel) {
    Nota();
    s.Rota("POST", "/rest/login", [](const TRequisicaoTeste&) {
        return TServidorCidade::Texto("<r><erros><erro><codigo>E1</codigo><descricao>Usuário inválido</descricao></erro>"
                                      "</erros></r>");
    });
    a.Componente.EmitirLote("1");
    EXPECT_EQ(a.Componente.WebService().Emite.Erros.Texto(), "E1 - Usuário inválido");
    // One request only: the refused login stops the emission before /rest/nfes.
    ASSERT_EQ(s.Recebidas().size(), 1u);
    EXPECT_EQ(s.Recebidas()[0].Caminho, "/rest/login");
    EXPECT_TRUE(a.Componente.NotasFiscais()[0].NFSe().Numero.empty());

    // A second route for the same method and path takes the place of the first. The whole plain
    // text, "Bearer " included, is the token.
    s.Rota("POST", "/rest/login", [](const TRequisicaoTeste&) { return TServidorCidade::Texto("Bearer abc.def", "text/plain"); });
    s.Rota("POST", "/rest/nfes", [](const TRequisicaoTeste& q) {
        if (q.Cabecalho("Authorization") != "Bearer abc.def") return TServidorCidade::Texto("Acesso negado", "text/plain");
        // The success answer also carries an erro entry, with code 0. It must not count as an
        // error, since Sucesso is expected below.
        return TServidorCidade::Texto("<retorno><codigo>CV1</codigo><numero_nf>900</numero_nf><serie>E</serie><rps>15</rps>"
                     "<serie_rps>1</serie_rps><data_emissao>05/03/2024</data_emissao><erros><erro><codigo>0</codigo>"
                     "<descricao>Operação concluída com sucesso</descricao></erro></erros></retorno>");
    });
    s.Rota("GET", "*", [](const TRequisicaoTeste& q) {
        return TServidorCidade::Texto("<retorno><protocolo>PC" + std::to_string(q.Caminho.size()) + "</protocolo><codigoStatus>200"
                     "</codigoStatus></retorno>");
    });
    a.Componente.EmitirLote("1");
    EXPECT_EQ(a.Componente.WebService().GerarToken.Token, "Bearer abc.def");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    auto q = s.Recebidas();
    // Drops the refused login of the first emission, so that q[0] is the second login and q[1] the
    // note.
    q.erase(q.begin());
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].Caminho, "/rest/login");
    EXPECT_EQ(q[1].Caminho, "/rest/nfes");
    const json::TJSONObject login = json::TJSONObject::Parse(q[0].Corpo);
    EXPECT_EQ(login.GetString("login"), "12345678909");
    EXPECT_EQ(login.GetString("senha"), "se\"nha");
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "");
    // rfind with position 0 can match only at the start, so a result of 0 means the body begins
    // with this text.
    EXPECT_EQ(q[1].Corpo.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><notafiscal><cnpj_cpf_prestador>", 0), 0u)
        << q[1].Corpo;
    // The kind of person follows from the taker's document: its 11 digits give F.
    EXPECT_TRUE(Contem(q[1].Corpo, "<pessoa_destinatario>F</pessoa_destinatario>"));
    // 1234.5 is written with a decimal comma, two places and no thousands separator.
    EXPECT_TRUE(Contem(q[1].Corpo, "<valor_nf>1234,50</valor_nf>"));
    EXPECT_TRUE(Contem(q[1].Corpo, "<data_emissao>05/03/2024</data_emissao>"));
    // The note has no phone for the taker, so the tag is left out instead of being written empty.
    EXPECT_FALSE(Contem(q[1].Corpo, "fone_destinatario"));
    Amostra("nota.xml", q[1].Corpo.substr(q[1].Corpo.find("?>") + 2));

    TInfCancelamento c;
    c.NumeroNFSe = "900";
    c.SerieNFSe = "E/1";
    // The reason is still empty, so the request is refused before anything is sent. The count of
    // three requests further down would be four otherwise.
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.Erros.Texto(), "Motivo do Cancelamento"));
    // The accents are there to be lost: "digitação" must arrive in the path as "digitacao".
    c.MotCancelamento = "Erro de digitação no valor";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.Situacao, "200");
    // (the token kept: no second login)
    q = s.Recebidas();
    q.erase(q.begin());
    ASSERT_EQ(q.size(), 3u);
    EXPECT_EQ(q[2].Metodo, "GET");
    // The blanks of the reason reach the service inside its one segment (the
    // fake server shows the path decoded).
    EXPECT_EQ(q[2].Caminho, "/rest/nfes/cancela/900/serie/E/1/motivo/Erro de digitacao no valor");
    EXPECT_EQ(q[2].Cabecalho("Authorization"), "Bearer abc.def");
    // The search leaves out the "Bearer " prefix, so a saved file fails whichever way it holds the
    // token.
    for (const std::string& f : a.Arquivos()) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "abc.def")) << f;

    // The note read from the answer; a written RPS reads back as an RPS.
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().tpXML, txmlNFSe);
    TNFSe& rps = a.Componente.NotasFiscais().New().NFSe();
    rps.IdentificacaoRps.Numero = "16";
    rps.Servico.Valores.IssRetido = stRetencao;
    const std::unique_ptr<TNFSe> l = a.Ler(a.Escrever(rps));
    EXPECT_EQ(l->tpXML, txmlRPS);
    EXPECT_EQ(l->IdentificacaoRps.Numero, "16");
    EXPECT_EQ(l->Servico.Valores.IssRetido, stRetencao);
}

TEST_F(SigISSWeb, ServiceMessagesAreErrors) {
    a.Componente.Configuracoes().Geral().Emitente.WSSenha.clear();
    // Calls the login step by itself, with no note in the list and no emission around it.
    a.Componente.Provider()->ExecutarGerarToken();
    EXPECT_TRUE(Contem(a.Componente.WebService().GerarToken.Erros.Texto(), "X120"));
    a.Componente.Configuracoes().Geral().Emitente.WSSenha = "x";
    s.Rota("POST", "/rest/login", [](const TRequisicaoTeste&) {
        return TServidorCidade::Texto("<r><erros><erro><codigo>E1</codigo><descricao>Usuário inválido</descricao></erro></erros></r>");
    });
    a.Componente.Provider()->ExecutarGerarToken();
    const TNFSeGerarTokenResponse& t = a.Componente.WebService().GerarToken;
    // Exactly one error: the X120 of the previous call must be gone from the response, or the
    // count would be 2.
    ASSERT_EQ(t.Erros.Count(), 1) << t.Erros.Texto();
    EXPECT_EQ(t.Erros[0].Codigo, "E1");
    // The route that gives the token as plain text gave an error document here, and that text must
    // not be kept as a token.
    EXPECT_EQ(t.Token, "");
}

}  // namespace
}  // namespace quarv::nfse::sigissweb
