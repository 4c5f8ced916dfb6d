// Giap and Intertec against the fake city server: the "nfe" batch with the
// registration-key header, its answer's notes, the query by verification
// code and the cancellation.
#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"

namespace quarv::nfse::giap {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// One test body serves both providers: the parameter is the provider name written into the city
// entry, so each expectation has to hold for Giap and for Intertec alike.
class Giap : public ::testing::TestWithParam<const char*> {
protected:
    // The production and the homologation address both lead to the fake server, so the chosen
    // environment doesn't matter. ConsultaLoteAposEnvio is off because the test counts exactly one
    // request after the first send.
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        e.InscMun = "123";
        e.WSChaveAutoriz = "K9";
        a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
        a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=" + std::string(GetParam()) +
                                  "\nProRecepcionar=" + s.Url("/nfe") + "\nHomRecepcionar=" + s.Url("/nfe") + "\n");
        // A fatal failure in SetUp keeps the test body from running, so the body can count on a
        // loaded provider.
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Adds a note to the component's list and returns it by reference. The values are picked for
    // the checks below: a punctuated 11-digit document gives tipoDoc F, the "&" in the name has to
    // be escaped, and the rate 2 comes out as 2.00.
    TNFSe& Nota(const std::string& numero) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.DataEmissaoRps = rtl::EncodeDate(2024, 3, 5);
        n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
        n.Tomador.RazaoSocial = "A & B";
        n.Servico.ItemListaServico = "01.07";
        n.Servico.Discriminacao = "Suporte";
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.Aliquota = 2;
        n.Servico.Valores.IssRetido = stNormal;
        return n;
    }
    // The body is captured by value because the handler runs later, when the request arrives.
    // Calling this again replaces the answer for the next request.
    void Responder(const std::string& corpo) {
        s.Rota("POST", "/nfe", [corpo](const TRequisicaoTeste&) { return TServidorCidade::Texto(corpo); });
    }

    TServidorCidade s;
    // In a parameterised test the name ends in the parameter's index, so the two runs get
    // different environment names.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_P(Giap, BatchQueryCancel) {
    // The leading zeros are dropped in the request (numeroRps 123), and the answer's 123 must
    // still find this first note and give it number 900.
    Nota("00123");
    Nota("124");
    Responder("<nfeResposta><notaFiscal><numeroNota>900</numeroNota><codigoVerificacao>CV1</codigoVerificacao>"
              "<statusEmissao>200</statusEmissao><link>https://g.teste/n?a=1&amp;b=2</link><numeroRps>123</numeroRps>"
              "<messages code=\"A\" message=\"ok\"/></notaFiscal><notaFiscal><numeroNota>901</numeroNota>"
              "<codigoVerificacao>CV2</codigoVerificacao><statusEmissao>200</statusEmissao><numeroRps>124</numeroRps>"
              "</notaFiscal></nfeResposta>");
    a.Componente.EmitirLote("10");
    // A reference to the component's own response, so it shows the result of the latest EmitirLote
    // without being fetched again.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Resumos.Count(), 2);
    // With two notes in the answer the response itself keeps the last number, 901, while the note
    // at index 0 holds its own, 900.
    EXPECT_EQ(e.NumeroNota, "901");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // The header joins the municipal registration and the key: "123", a dash and "K9".
    EXPECT_EQ(q[0].Cabecalho("Authorization"), "123-K9");
    EXPECT_EQ(q[0].Cabecalho("postman-token"), "K9");
    EXPECT_TRUE(Contem(q[0].Cabecalho("Content-Type"), "application/xml"));
    // rfind with position 0 can match only at the start, so this checks the prefix of the body.
    EXPECT_EQ(q[0].Corpo.rfind("<nfe><notaFiscal><dadosPrestador><dataEmissao>05/03/2024</dataEmissao>", 0), 0u)
        << q[0].Corpo;
    EXPECT_TRUE(Contem(q[0].Corpo, "<numeroRps>123</numeroRps>"));
    EXPECT_TRUE(Contem(q[0].Corpo, "<tipoDoc>F</tipoDoc>"));
    EXPECT_TRUE(Contem(q[0].Corpo, "<issRetido>0</issRetido>"));
    EXPECT_TRUE(Contem(q[0].Corpo, "<aliquota>2.00</aliquota>"));
    EXPECT_TRUE(Contem(q[0].Corpo, "<nomeTomador>A &amp; B</nomeTomador>"));
    const std::string f = rtl::teste::GuardarAmostra("nfse/" + std::string(GetParam()), "lote.xml", q[0].Corpo);
    // xmllint has to be installed: if the shell can't find it, the result isn't 0 and the test
    // fails.
    EXPECT_EQ(std::system(("xmllint --noout '" + f + "' >/dev/null 2>&1").c_str()), 0);

    // A refused note's messages, from attributes; a plain-text answer.
    Responder("<nfeResposta><notaFiscal><statusEmissao>400</statusEmissao><messages code=\"E1\" message=\"Falha\"/>"
              "<messages><code>E2</code><message>Outra</message></messages></notaFiscal></nfeResposta>");
    a.Componente.EmitirLote("11");
    // Messages are read both from attributes and from child elements, and each gives its own
    // error.
    ASSERT_EQ(e.Erros.Count(), 2) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Codigo, "E1");
    EXPECT_EQ(e.Erros[1].Descricao, "Outra");
    Responder("Chave de acesso invalida");
    a.Componente.EmitirLote("12");
    // A count of exactly one also shows that the two errors of the previous send are gone.
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Descricao, "Chave de acesso invalida");

    Responder("<consultaResposta><codigoVerificacao>CV1</codigoVerificacao><notaExiste>Cancelada</notaExiste>"
              "<dataCancelamento>06/03/2024</dataCancelamento><numeroNota>900</numeroNota></consultaResposta>");
    // No verification code is passed, and the call has to report X117 although an answer is
    // waiting.
    a.Componente.ConsultarPorRps("123", "", "1");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X117")) << c.Erros.Texto();

    TInfCancelamento k;
    k.NumeroNFSe = "900";
    // The note number alone is not enough: without CodCancelamento the call reports X109.
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(a.Componente.WebService().CancelaNFSe.Erros.Texto(), "X109"));
    k.CodCancelamento = "2";
    Responder("<nfeResposta><NumeroLote>7</NumeroLote><notaFiscal><statusEmissao>200</statusEmissao></notaFiscal>"
              "</nfeResposta>");
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(a.Componente.WebService().CancelaNFSe.Sucesso) << a.Componente.WebService().CancelaNFSe.Erros.Texto();
    // q is a copy made after the first send, so the list has to be fetched again to see the
    // cancellation.
    q = s.Recebidas();
    EXPECT_EQ(q.back().Corpo, "<nfe><cancelaNota><codigoMotivo>2</codigoMotivo><numeroNota>900</numeroNota></cancelaNota></nfe>");
}

INSTANTIATE_TEST_SUITE_P(Providers, Giap, ::testing::Values("Giap", "Intertec"));

}  // namespace
}  // namespace quarv::nfse::giap
