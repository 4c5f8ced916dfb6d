// CTAConsult against the fake city server: the note's groups in "nfseLote"
// and the cancellation, both escaped as "arg1" of "wsn:executar" beside the
// escaped header; the writer's groups and the service's messages.
#include <gtest/gtest.h>

#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::ctaconsult {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// One level of escaping is gone from the result: the body holds "&lt;nfseLote", the caller gets
// "<nfseLote" and can parse it as a document of its own.
std::string Arg(const std::string& corpo, const std::string& n) { return teste::TextoEscapado(corpo, "<" + n + ">", n); }

// Both tests share this fixture: SetUp selects the city, points it at the local server and
// installs one route, and a test steers the service by assigning Retorno before a call.
class CTAConsult : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration comes first because the city text below names its provider as a string. The
        // assertion after it stops the test if no provider results.
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12345678000195";
        // The three markup characters make the escaping level visible: the raw value, the once
        // escaped "tok&lt;&amp;&gt;9" and the twice escaped form are three different strings.
        e.WSChaveAutoriz = "tok<&>9";
        // The token scan in the first test loops over the files the environment lists. With an
        // empty list it would pass without checking anything.
        a.Componente.Configuracoes().WebServices().Salvar = true;
        // Production and homologation share one address, so the single route below answers
        // whichever environment is selected.
        a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=CTAConsult\nProRecepcionar=" + s.Url("/cta") +
                                  "\nHomRecepcionar=" + s.Url("/cta") + "\n");
        ASSERT_NE(a.Componente.Provider(), nullptr);
        // The lambda captures the fixture and reads Retorno when a request arrives, so a test
        // changes the answer by assignment, without registering the route again.
        s.Rota("POST", "/cta", [this](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<ns2:executarResponse xmlns:ns2=\"http://ws.cta.test/\"><return>" +
                                           xml::EscapeText("<?xml version=\"1.0\"?>" + Retorno) +
                                           "</return></ns2:executarResponse>");
        });
    }
    // Adds a note to the component's own list and returns a reference to it, so a test can go on
    // filling it. Taker, intermediary and federal taxes stay unset, which the first test relies on
    // when it expects the short taker group and no sign of the other two.
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "7";
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Prestador.RazaoSocial = "Prestador & Cia";
        n.Prestador.Endereco.Endereco = "Rua A";
        n.Prestador.Endereco.Numero = "10";
        n.Prestador.Endereco.CodigoMunicipio = "3550308";
        n.Prestador.Endereco.UF = "SP";
        n.Servico.ItemListaServico = "01.07";
        n.Servico.Discriminacao = "Suporte <mensal>";
        n.Servico.Tributacao = ttTributavel;
        n.Servico.Valores.Aliquota = 2.5;
        n.Servico.Valores.ValorServicos = 100;
        // Two items of 2 x 25 = 50 add up to the 100 set as the service value.
        for (int i = 0; i < 2; ++i) {
            TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
            it.Descricao = "Item";
            it.Quantidade = 2;
            it.ValorUnitario = 25;
            it.ValorTotal = 50;
        }
        return n;
    }

    // Body of the next answer, without an XML declaration: the route puts one in front and escapes
    // the whole into the "return" element.
    std::string Retorno;
    // Declared before the environment, so it is built first and destroyed last: the server is
    // there for the component's whole lifetime.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(CTAConsult, IssueAndCancel) {
    Nota();
    Retorno = "<retornoNfseLote><protocolo>P1</protocolo><codigoStatus>100</codigoStatus><numeroNota>900</numeroNota>"
              "<linkPdfNota>https://c/pdf?n=900</linkPdfNota><chaveSeguranca>K9</chaveSeguranca></retornoNfseLote>";
    a.Componente.EmitirLote("1");
    // A reference, not a copy: after the second EmitirLote the same name shows the new result.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1");
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(e.Link, "https://c/pdf?n=900");
    EXPECT_EQ(e.CodigoVerificacao, "K9");
    // Copied by value, so the later checks do not depend on the list that Recebidas() returned.
    const TRequisicaoTeste q = s.Recebidas().back();
    EXPECT_EQ(TServidorCidade::AcaoDe(q), "");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/CTAConsult", "executar.xml", q.Corpo)));
    // The "&lt;" right after arg0 shows that the header travels as text and not as child elements.
    EXPECT_TRUE(Contem(q.Corpo, "<wsn:executar><arg0>&lt;cabecalhoNfseLote xmlns=")) << q.Corpo.substr(0, 600);
    const std::string cab = Arg(q.Corpo, "arg0");
    EXPECT_TRUE(Contem(cab, "<versao>1.00</versao><ambiente>2</ambiente></cabecalhoNfseLote>")) << cab;
    const std::string lote = Arg(q.Corpo, "arg1");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/CTAConsult", "nfseLote.xml", lote)));
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(lote);
    EXPECT_EQ(d.Root().LocalName(), "nfseLote");
    // The city was configured as 3550308, but the batch carries another code for it.
    EXPECT_EQ(d.Root().Child("codigoMunicipio").Text(), "7107");
    EXPECT_EQ(d.Root().Child("notaIntermediada").Text(), "2");
    // Text() undoes the last level of escaping, so the token is compared in its raw form.
    EXPECT_EQ(d.Root().Child("autenticacao").Child("token").Text(), "tok<&>9");
    EXPECT_FALSE(d.Root().Child("prestador").IsNull());   // the groups directly under the batch
    EXPECT_TRUE(d.Root().Child("nfse").IsNull());
    // Street and number are separate fields in the note and are joined with ", " in a single
    // element.
    EXPECT_TRUE(Contem(lote, "<logradouro>Rua A, 10</logradouro>"));
    EXPECT_TRUE(Contem(lote, "<codigoEstado>SP</codigoEstado><descricaoEstado>SP</descricaoEstado>"));
    // With no taker filled in, the group is still written, reduced to the flag 2. The other test
    // shows flag 1 followed by the taker's data.
    EXPECT_TRUE(Contem(lote, "<tomador><tomadorIdentificado>2</tomadorIdentificado></tomador>")) << lote;
    EXPECT_FALSE(Contem(lote, "intermediador"));
    EXPECT_FALSE(Contem(lote, "impostosFederais"));
    EXPECT_TRUE(Contem(lote, "<tipoTributacao>4</tipoTributacao>"));
    EXPECT_TRUE(Contem(lote, "<aliquota>2.5000</aliquota>"));
    // Numbering starts at 1, so the second of the two items has nItem 2.
    EXPECT_TRUE(Contem(lote, "<item nItem=\"2\"><tributavel>1</tributavel><descricao>Item</descricao><quantidade>2"));
    // The token is in no saved file, in any of its escaped forms.
    for (const std::string& f : a.Arquivos())
        for (const char* forma : {"tok<&>9", "tok&lt;&amp;&gt;9", "tok&amp;lt;&amp;amp;&amp;gt;9"})
            EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), forma)) << f << " " << forma;

    // The service's messages.
    Retorno = "<retornoNfseLote><erros><erro><codigo>E1</codigo><descricao>Token inválido</descricao></erro></erros>"
              "</retornoNfseLote>";
    // No note is added here, just a new batch number and a new answer. The count of one below is
    // therefore the message from this answer.
    a.Componente.EmitirLote("2");
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "E1");
    EXPECT_EQ(e.Erros[0].Descricao, "Token inválido");

    // The cancellation.
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    // Filled one field at a time to walk through the checks in their order: empty gives X108, with
    // the number X118, with the key X122, and with the date the request goes out.
    TInfCancelamento k;
    // Taken before the refused attempts. An equal count after them proves that they failed
    // locally, without a request.
    const size_t enviados = s.Recebidas().size();
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X108"));
    k.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X118"));
    k.ChaveNFSe = "K9";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X122"));
    EXPECT_EQ(s.Recebidas().size(), enviados);
    k.DataEmissaoNFSe = rtl::EncodeDateTime(2024, 3, 5, 10, 11, 12, 0);
    // This provider's request has no place for the reason, so the text must not turn up in it.
    k.MotCancelamento = "Nunca enviado";
    Retorno = "<retornoCancelamentoNfseLote><protocolo>P2</protocolo><codigoStatus>200</codigoStatus>"
              "</retornoCancelamentoNfseLote>";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.Protocolo, "P2");
    EXPECT_EQ(r.Situacao, "200");
    const std::string corpo = s.Recebidas().back().Corpo;
    EXPECT_TRUE(Contem(Arg(corpo, "arg0"), "<cabecalhoCancelamentoNfseLote"));
    const std::string canc = Arg(corpo, "arg1");
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/CTAConsult", "cancelamento.xml", canc)));
    // One long string pins the order of the elements as well as their values, and its closing tag
    // shows that nothing follows the key. The token is still escaped once, as element text.
    EXPECT_TRUE(Contem(canc, "<codigoMunicipio>7107</codigoMunicipio><dtEmissao>2024-03-05T10:11:12</dtEmissao>"
                             "<autenticacao><token>tok&lt;&amp;&gt;9</token></autenticacao><numeroNota>900</numeroNota>"
                             "<chaveSeguranca>K9</chaveSeguranca></cancelamentoNfseLote>"))
        << canc;
    EXPECT_FALSE(Contem(canc, "Nunca enviado"));
}

// Exercises the writer and the reader directly through the environment, with no request to the
// server.
TEST_F(CTAConsult, WriterGroups) {
    TNFSe& n = Nota();
    // Eleven digits lead to tipoPessoa 1 and a cpf element; the fourteen digits of the
    // intermediary lead to 2 and cnpj.
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    n.Tomador.RazaoSocial = "Cliente";
    n.Intermediario.Identificacao.CpfCnpj = "11222333000181";
    n.Servico.Imposto.New().Codigo = "1";
    // 2 items from Nota() plus 118 make 120. The limit of 99 raises an alert but cuts nothing:
    // item 120 is still written.
    for (int i = 0; i < 118; ++i) n.Servico.ItemServico.New().Descricao = "x";
    std::string alertas;
    const std::string x = a.Escrever(n, &alertas);
    EXPECT_TRUE(Contem(x, "<tomador><tomadorIdentificado>1</tomadorIdentificado><tipoPessoa>1</tipoPessoa><cpf>"
                          "12345678909</cpf>"))
        << x;
    EXPECT_TRUE(Contem(x, "<intermediador><tipoPessoa>2</tipoPessoa><cnpj>11222333000181</cnpj>"));
    EXPECT_TRUE(Contem(x, "<impostosFederais><imposto nItem=\"1\"><codigoImposto>1</codigoImposto>"));
    EXPECT_TRUE(Contem(x, "<item nItem=\"120\">"));
    EXPECT_TRUE(Contem(alertas, "Máximo 99")) << alertas;
    // The root element decides the kind: NOTA is read as an issued note, nfse as an RPS.
    const auto lido = a.Ler("<NOTA><numero>1</numero></NOTA>");
    EXPECT_EQ(lido->tpXML, txmlNFSe);
    EXPECT_EQ(a.Ler("<nfse/>")->tpXML, txmlRPS);
}

}  // namespace
}  // namespace quarv::nfse::ctaconsult
