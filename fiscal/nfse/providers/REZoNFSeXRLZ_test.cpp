// RLZ's own layout (1.00) against the fake city server: the "nota" document
// posted to gravaNotaXML and its answer, the monthly listing of
// listarNotasXML, their errors, the writer's limits and the reader.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::rlz {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// Looks for the exact characters, so tag order, decimals and spacing in the expected fragments all
// count.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Joins the component under test to a fake server in the same process. A test sets resposta (or
// vazio), makes a call, then reads what was posted from corpo and acao. These fields keep their
// values between calls of one test, while each test starts with a fresh fixture and so with empty
// ones.
class RLZ : public ::testing::Test {
protected:
    // The classes are registered before UsarCidade names the provider in the city text, and the
    // certificate is set before any call is made. The route comes last, as nothing is posted until
    // the test body runs.
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.CNPJ = "12.345.678/0001-95";
        // Written with a point on purpose of the listing test, which expects the plain digits 123
        // in the message; the CNPJ above goes out as 12345678000195 in the same way.
        e.InscMun = "12.3";
        // The angle brackets make escaping visible: inside the message the key has to read
        // ch&lt;a&gt;ve, or it would break the XML.
        e.WSChaveAcesso = "ch<a>ve";
        a.Componente.Configuracoes().WebServices().Salvar = true;
        a.UsarCertificado();
        std::string t = "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=RLZ\nVersao=1.00\n";
        // Both prefixes, Pro and Hom, get the same address, so the tests do not depend on which
        // environment the component is set to.
        for (const char* amb : {"Pro", "Hom"}) t += std::string(amb) + "Recepcionar=" + s.Url("/rlz") + "\n";
        a.UsarCidade(3550308, t);
        // A fatal failure in SetUp keeps googletest from running the test body, so no test goes on
        // with a null provider.
        ASSERT_NE(a.Componente.Provider(), nullptr);
        // The handler captures the fixture, not a copy of the answer: it reads resposta and vazio
        // when the request arrives, so a test changes the answer between calls without setting the
        // route again.
        s.Rota("POST", "/rlz", [this](const TRequisicaoTeste& q) {
            corpo = q.Corpo;
            acao = TServidorCidade::AcaoDe(q);
            // Tested after corpo and acao are stored, so a call that gets an empty SOAP body still
            // leaves its request to be examined.
            if (vazio) return TServidorCidade::Soap11("");
            // The text of resposta goes in as it is. A test that wants the document to travel as
            // text inside "return" escapes it first; one that leaves it bare sends real child
            // elements.
            return TServidorCidade::Soap11("<ns1:Resposta xmlns:ns1=\"urn:server.issqn\"><return>" + resposta +
                                           "</return></ns1:Resposta>");
        });
    }
    // Adds one more note to the component's list at each call and returns a reference to it, so
    // calling it twice makes a batch of two. The values are chosen so that the written form
    // differs from the stored one wherever the writer converts something.
    TNFSe& Nota() {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "7";
        n.IdentificacaoRps.Serie = "E";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 2);
        n.Vencimento = rtl::EncodeDate(2024, 4, 2);
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12.345.678/0001-95";
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123";
        n.Prestador.Endereco.CEP = "01001-000";
        n.OptanteSimplesNacional = snSim;
        // Of the three contributions written, just this one has a value: the message shows 1.50
        // for it and 0.00 for csll and cofins.
        n.Servico.Valores.ValorPis = rtl::Currency::FromDouble(1.5);
        // A percentage, not a fraction: 5 is written as 5.0000, with four decimals.
        n.Servico.Valores.Aliquota = 5;
        TItemServicoCollectionItem& it = n.Servico.ItemServico.New();
        it.Quantidade = 2;
        // Covers two conversions at once: the ampersand is escaped and the accents are dropped,
        // giving "Suporte &amp; manutencao" in the message.
        it.Descricao = "Suporte & manutenção";
        it.ValorUnitario = 50;
        it.ItemListaServico = "0107";
        it.ValorTotal = 100;
        n.Tomador.RazaoSocial = "Cliente";
        n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
        n.Tomador.Endereco.Endereco = "Rua A";
        n.Tomador.Endereco.Bairro = "Centro";
        n.Tomador.Endereco.CEP = "01001000";
        n.Tomador.Endereco.xMunicipio = "São Paulo";
        n.Tomador.Endereco.UF = "SP";
        return n;
    }
    // The message as the service reads it: the text of "params".
    std::string Mensagem() const {
        // The 8 is the length of "<params>", which puts i on the first character of the text. One
        // level of escaping is undone: &lt;nota&gt; becomes <nota>, while an ampersand escaped
        // within the message itself remains &amp;.
        const size_t i = corpo.find("<params>") + 8;
        return teste::DesescaparXml(corpo.substr(i, corpo.find("</params>") - i));
    }

    // Declared before the environment, so it is built first and destroyed after it: the server
    // outlives the component that posts to it.
    TServidorCidade s;
    // Named after the running test. The lookup works here because googletest builds a new fixture
    // for each test, when the current test is already known.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
    std::string resposta, corpo, acao;
    bool vazio = false;
};

// Follows one note all the way: the envelope as posted, the message inside it, the fields of the
// response, and finally the component's own note, which has to hold what the answer brought.
TEST_F(RLZ, IssueOneNotaAndReadItsAnswer) {
    Nota();
    // The document is escaped as a whole, and the ampersand in its link was already escaped once,
    // so it crosses the wire as &amp;amp;. Reading has to undo both levels for the link to come
    // out with a plain &.
    resposta = xml::EscapeText(
        "<nota><codigo>1</codigo><numero>900</numero><guia>G5</guia><codigoverificacao>CV9</codigoverificacao>"
        "<url>https://n.teste/v?n=900&amp;c=CV9</url><situacao>Emitida</situacao><data>2024-03-02</data>"
        "<optantesimples>1</optantesimples><servicos><servico><quantidade>2</quantidade><atividade>a|b</atividade>"
        "<valor>50.00</valor><codigoservico>0107</codigoservico></servico></servicos>"
        "<tomador><nome>Cliente</nome><cidade>3550308</cidade><cpfcnpj>12345678909</cpfcnpj></tomador></nota>");
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(acao, "urn:server.issqn#gravaNotaXML");
    EXPECT_TRUE(Contem(corpo, "xmlns:urn=\"urn:server.issqn\"")) << corpo;
    // Checked on the raw body, where the message has to appear as escaped text inside "params" and
    // not as child elements.
    EXPECT_TRUE(Contem(corpo, "<soapenv:Body><urn:gravaNotaXML><params>&lt;nota&gt;&lt;cpfcnpj&gt;12345678000195"))
        << corpo;
    const std::string m = Mensagem();
    // Searching backwards from position 0 can match at the very start and nowhere else, so this
    // demands that the message begin with the fragment, in this order and without gaps.
    EXPECT_EQ(m.rfind("<nota><cpfcnpj>12345678000195</cpfcnpj><inscricao>123</inscricao><chave>ch&lt;a&gt;ve</chave>"
                      "<cep>01001-000</cep><data>2024-03-02</data><modelo>Eletronica</modelo><serie>E</serie>"
                      "<vencimento>2024-04-02</vencimento><pis>1.50</pis><csll>0.00</csll><cofins>0.00</cofins>"
                      "<irff>0.00</irff><situacao>Emitida</situacao><optante>Sim</optante><aliquota>5.0000</aliquota>"
                      "<servicos><servico><quantidade>2.00</quantidade><atividade>Suporte &amp; manutencao</atividade>",
                      0),
              0u)
        << m;
    // Ends with the closing tag of the note, so nothing may follow the customer. The city goes out
    // by name and without its accent, whereas the answer above brings it back as the code 3550308.
    EXPECT_TRUE(Contem(m,
                       "<tomador><endereco>Rua A</endereco><bairro>Centro</bairro><cep>01001000</cep>"
                       "<cidade>Sao Paulo</cidade><uf>SP</uf><nome>Cliente</nome><cpfcnpj>12345678909</cpfcnpj>"
                       "</tomador></nota>"))
        << m;
    EXPECT_FALSE(Contem(corpo, "<?xml version")) << corpo;
    EXPECT_FALSE(Contem(m, "<fatura>"));
    EXPECT_EQ(r.NumeroNota, "900");
    // The protocol is taken from the answer's "guia".
    EXPECT_EQ(r.Protocolo, "G5");
    EXPECT_EQ(r.CodigoVerificacao, "CV9");
    EXPECT_EQ(r.Link, "https://n.teste/v?n=900&c=CV9");
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.Link, "https://n.teste/v?n=900&c=CV9");
    EXPECT_EQ(n.OptanteSimplesNacional, snSim);
    // The answer gives the code 3550308 alone for the city, with no name and no state, yet both
    // are expected on the note afterwards, the name with its accent.
    EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "São Paulo");
    EXPECT_EQ(n.Tomador.Endereco.UF, "SP");
    EXPECT_FALSE(a.Arquivos("-nfse.xml").empty());
    // Returns the path of the stored sample, which the next check opens. That check is for
    // well-formed XML, not for agreement with a schema.
    const std::string amostra = rtl::teste::GuardarAmostra("nfse/RLZ100", "gravaNotaXML-soap.xml", corpo);
    EXPECT_TRUE(teste::XmlBemFormado(amostra));
    EXPECT_TRUE(teste::XmlBemFormado(rtl::teste::GuardarAmostra("nfse/RLZ100", "nota.xml", m)));

    // Versions other than 1.00 and 2.03 select no provider.
    a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=RLZ\nVersao=2.00\n");
    // The city text is replaced as a whole, so the component drops the provider it had used a
    // moment before.
    EXPECT_EQ(a.Componente.Provider(), nullptr);
}

TEST_F(RLZ, RefusalsOfTheIssue) {
    // Bound once and read after each call below, as the component refills the same response
    // object. The error counts also show that each call starts with an empty list: 1 after the
    // first, 2 after the second, not 3.
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    // Two notes: one a call, nothing sent.
    Nota();
    Nota();
    a.Componente.EmitirLote("1");
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, "X003");
    EXPECT_EQ(r.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
    // Means that nothing was posted, since corpo starts empty and the handler is the one place
    // that fills it.
    EXPECT_TRUE(corpo.empty());
    // The service's own refusal, then no note: two errors.
    a.Componente.NotasFiscais().Clear();
    // The list was emptied just above; with the two earlier notes still in it the limit of one
    // would stop this call before the server saw it.
    Nota();
    resposta = xml::EscapeText("<nota><codigo>2</codigo><mensagem>Chave inválida</mensagem></nota>");
    a.Componente.EmitirLote("2");
    // The code 2 and its message become the first error. As the refusal yields no note either,
    // X203 follows it.
    ASSERT_EQ(r.Erros.Count(), 2) << r.Erros.Texto();
    EXPECT_EQ(r.Erros[0].Codigo, "2");
    EXPECT_EQ(r.Erros[0].Descricao, "Chave inválida");
    EXPECT_EQ(r.Erros[1].Codigo, "X203");
    EXPECT_FALSE(r.Sucesso);
    // An answer without a "nota" element is read as the note itself: its
    // code is not examined.
    resposta = "<codigo>2</codigo><numero>901</numero>";
    // The code 2 that meant refusal a moment ago arrives here without its "nota" wrapper, and the
    // call succeeds with the number 901.
    a.Componente.EmitirLote("3");
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.NumeroNota, "901");
    // An empty answer.
    vazio = true;
    a.Componente.EmitirLote("4");
    // At least one error is needed before the first is read; whether more follow is left open.
    ASSERT_FALSE(r.Erros.Empty());
    EXPECT_EQ(r.Erros[0].Codigo, "X201");
    // Other operations are not offered.
    try {
        // An operation that is not offered is reported by an exception and not in the error list,
        // hence the try block. If the call returns, the line after it marks the test as failed.
        a.Componente.ConsultarLoteRps("P1", "1");
        ADD_FAILURE() << "the batch query was accepted";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
    }
}

// The listing asks for a whole month, so the start date is the one filter that matters. The test
// goes through the missing date, a list of two notes, an answer that is no list, and an empty
// list.
TEST_F(RLZ, MonthlyListing) {
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    // The filter object belongs to the component and keeps its values between calls: the date set
    // for the second query also serves the third and fourth.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcPorNumero;
    a.Componente.ConsultarComFiltro();
    ASSERT_EQ(c.Erros.Count(), 1);
    // Asked by number and without a start date, the query is refused before anything is posted, as
    // the empty corpo shows.
    EXPECT_EQ(c.Erros[0].Codigo, "X108");
    EXPECT_TRUE(corpo.empty());

    // The day is dropped and the month has no leading zero: 15 March 2024 becomes ano 2024 and mes
    // 3.
    i.DataInicial = rtl::EncodeDate(2024, 3, 15);
    // Set to show that it has no effect on the request: the message compared in full below has no
    // place for a first number.
    i.NumeroIniNFSe = "5";
    resposta = xml::EscapeText(
        "<notas><nota><codigo>1</codigo><numero>900</numero></nota>"
        "<nota><codigo>1</codigo><numero>901</numero><situacao>Emitida</situacao></nota>"
        "</notas>");
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(acao, "urn:server.issqn#listarNotasXML");
    EXPECT_EQ(Mensagem(),
              "<notas><ano>2024</ano><mes>3</mes><cpfcnpj>12345678000195</cpfcnpj><inscricao>123"
              "</inscricao><chave>ch&lt;a&gt;ve</chave></notas>");
    // No note was added in this test, so both entries come from the answer.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "901");
    rtl::teste::GuardarAmostra("nfse/RLZ100", "listarNotasXML-soap.xml", corpo);

    // No list element, and an empty list.
    resposta = xml::EscapeText("<erro>x</erro>");
    a.Componente.ConsultarComFiltro();
    ASSERT_EQ(c.Erros.Count(), 1);
    EXPECT_EQ(c.Erros[0].Codigo, "X202");
    resposta = xml::EscapeText("<notas/>");
    a.Componente.ConsultarComFiltro();
    // An empty list and a missing one are told apart: the first gives X203, the second X202, and
    // each call leaves just its own error.
    ASSERT_EQ(c.Erros.Count(), 1);
    EXPECT_EQ(c.Erros[0].Codigo, "X203");
}

// Uses the writer and the reader directly, without the fake server, so limits and codes are seen
// apart from any exchange.
TEST_F(RLZ, WriterLimitsAndReaderCodes) {
    TNFSe& n = Nota();
    n.OptanteSimplesNacional = snNao;
    // Nota() brings one item and the loop adds ten copies, making 11, one more than the limit of
    // 10.
    for (int k = 0; k < 10; ++k) n.Servico.ItemServico.New() = n.Servico.ItemServico[0];
    std::string alertas;
    const std::string x = a.Escrever(n, &alertas);
    size_t itens = 0;
    // The closing bracket in the searched text keeps the enclosing "<servicos>" from being
    // counted. Moving on by one character from each match is enough, as the tag cannot overlap
    // itself.
    for (size_t p = x.find("<servico>"); p != std::string::npos; p = x.find("<servico>", p + 1)) ++itens;
    EXPECT_EQ(itens, 11u);
    // Exceeding the limit gives a warning and cuts nothing: all 11 items are in the text counted
    // above.
    EXPECT_TRUE(Contem(alertas, "Número de ocorrências maior que o máximo permitido - Máximo 10")) << alertas;
    EXPECT_TRUE(Contem(x, "<optante>Nao</optante>")) << x;

    // "optantesimples" in its codes; "cidade" read as a code: a name is no code.
    auto lido = a.Ler(
        "<nota><numero>5</numero><optantesimples>2</optantesimples><servicos><servico>"
        "<atividade>a|b</atividade><quantidade>1.5</quantidade></servico></servicos>"
        "<tomador><cidade>Goiania</cidade><uf>GO</uf></tomador></nota>");
    // Ends the test here if reading gave nothing, because the result is dereferenced from the next
    // line on.
    ASSERT_TRUE(lido);
    // The reader takes numbers, 2 for no here and 1 for yes in the issuing test, while the writer
    // puts out the words Nao and Sim.
    EXPECT_EQ(lido->OptanteSimplesNacional, snNao);
    ASSERT_EQ(lido->Servico.ItemServico.Count(), 1);
    // The bar stands for a line break in the service's text and becomes a carriage return and line
    // feed.
    EXPECT_EQ(lido->Servico.ItemServico[0].Descricao, "a\r\nb");
    // What the element holds is kept as the code even when it is a name, and the city name stays
    // empty; the state is read from its own element.
    EXPECT_EQ(lido->Tomador.Endereco.CodigoMunicipio, "Goiania");
    EXPECT_EQ(lido->Tomador.Endereco.xMunicipio, "");
    EXPECT_EQ(lido->Tomador.Endereco.UF, "GO");
}

}  // namespace
}  // namespace quarv::nfse::rlz
