// The ABRASF 2.0x provider base against the fake city server, through the
// test provider: emission in every send mode, the queries after it, the
// NFS-e queries, cancellation and substitution.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// Repeated here as a literal and not taken from NameSpaceABRASFv2, so the exact message
// comparisons below fail if the provider's constant changes. It is a std::string so that operator+
// can join it to the literals around it.
const std::string NS = "http://www.abrasf.org.br/nfse.xsd";
const std::string Acao = "http://nfse.teste/";

// Builds one returned note. The number also feeds the Id and the verification code:
// CompNfse("900", "15") gives Id N900, Numero 900 and code CV900, for RPS 15 of series A, the
// series Nota uses. The amounts agree with each other (100.00 at 5% gives 5.00). What `extra`
// holds goes after Nfse but still inside CompNfse, which is where a cancellation group stands.
std::string CompNfse(const std::string& numero, const std::string& rps, const std::string& extra = {}) {
    return "<CompNfse><Nfse><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
           "</Numero><CodigoVerificacao>CV" + numero +
           "</CodigoVerificacao><DataEmissao>2024-03-02T10:30:00</DataEmissao><ValoresNfse><BaseCalculo>100.00"
           "</BaseCalculo><Aliquota>5</Aliquota><ValorIss>5.00</ValorIss><ValorLiquidoNfse>100.00"
           "</ValorLiquidoNfse></ValoresNfse><DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps>"
           "<IdentificacaoRps><Numero>" +
           rps + "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps></Rps><Servico><Valores>"
                 "<ValorServicos>100.00</ValorServicos></Valores><ItemListaServico>01.07</ItemListaServico>"
                 "<Discriminacao>x</Discriminacao></Servico></InfDeclaracaoPrestacaoServico>"
                 "</DeclaracaoPrestacaoServico></InfNfse></Nfse>" +
           extra + "</CompNfse>";
}

// The message the test transport sent (the content of nfseDadosMsg).
std::string Mensagem(const TRequisicaoTeste& q) {
    // The 17 below is the length of "<ws:nfseDadosMsg>", so the result starts right after the
    // opening tag and stops before the closing one. When either tag is missing the result is
    // empty, so a test comparing it fails with a readable difference instead of substr throwing.
    const size_t a = q.Corpo.find("<ws:nfseDadosMsg>"), b = q.Corpo.find("</ws:nfseDadosMsg>");
    return a == std::string::npos || b == std::string::npos ? std::string() : q.Corpo.substr(a + 17, b - a - 17);
}

// Each test gets a fresh server and component. The usual course is to add RPS with Nota, register
// the city's answers with Responder, call one operation of the component and then read its result
// from WebService(), whose response objects stay in the component and are filled again by the next
// call.
class ABRASFv2Provedor : public ::testing::Test {
protected:
    // The CNPJ and InscMun set here are the ones every expected request below spells out, so
    // changing them breaks those comparisons. Both Recepcionar entries lead to the same fake
    // server, so requests arrive there whichever of the two is chosen; the [3550308] section ties
    // the city to the AEG section through Provedor.
    void SetUp() override {
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        a.UsarCertificado();
        a.UsarCidade(3550308, "[AEG]\nProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") +
                                  "\n[3550308]\nNome=São Paulo\nUF=SP\nProvedor=AEG\nVersao=2.02\n");
    }
    // Adds an RPS to the component's list and returns a reference to the entry held there. Calls
    // accumulate: a second call makes a batch of two, which the single-RPS mode refuses, so tests
    // that need exactly one clear the list first. Only the number varies; the municipality and the
    // provider's CNPJ match those of SetUp.
    TNotaFiscal& Nota(const std::string& numero) {
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        TNFSe& x = n.NFSe();
        x.IdentificacaoRps.Numero = numero;
        x.IdentificacaoRps.Serie = "A";
        x.DataEmissao = rtl::EncodeDate(2024, 3, 2);
        x.Competencia = rtl::EncodeDate(2024, 3, 1);
        x.Servico.Valores.ValorServicos = 100;
        x.Servico.ItemListaServico = "01.07";
        x.Servico.Discriminacao = "Suporte";
        x.Servico.CodigoMunicipio = "3550308";
        x.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        return n;
    }
    // The body function is copied into the route, so it outlives this call, but whatever it
    // captured by reference must still exist when a request arrives. Loops in the tests register
    // the same operation again and count on the latest registration being the one that answers.
    // The function returns only the inner XML; the SOAP envelope is added here.
    void Responder(const std::string& operacao, std::function<std::string(const TRequisicaoTeste&)> corpo) {
        s.RotaAcao(Acao + operacao, [corpo](const TRequisicaoTeste& q) { return TServidorCidade::Soap11(corpo(q)); });
    }
    IREZoNFSeXProvider& Provedor() { return *a.Componente.Provider(); }
    // Note 903 cancelled, the city answering with what CancelarNfseResposta
    // holds.
    const TNFSeCancelaNFSeResponse& Cancelar903(const std::string& resposta) {
        // Captured by value because the route stays registered after this method returns, when the
        // parameter's reference may no longer be valid.
        Responder("CancelarNfse", [resposta](const auto&) {
            return "<CancelarNfseResposta xmlns=\"" + NS + "\">" + resposta + "</CancelarNfseResposta>";
        });
        TInfCancelamento k;
        k.NumeroNFSe = "903";
        k.CodCancelamento = "1";
        a.Componente.SolicitarCancelamento(k);
        // A reference to the component's own response, not a copy: the next cancellation
        // overwrites what it shows, so callers check it before calling again.
        return a.Componente.WebService().CancelaNFSe;
    }

    // The server is declared before the environment on purpose: members are destroyed in reverse
    // order, so the component goes away while the server it was pointed at still exists.
    TServidorCidade s;
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// Follows one RPS through the whole synchronous path: sent, answered with its note in the same
// reply, and stored. EmitirLote gets no mode here, and the ModoEnvio check shows that a batch of
// one then goes out as mdLoteSincrono.
TEST_F(ABRASFv2Provedor, SynchronousBatch) {
    Nota("15");
    Responder("RecepcionarLoteRpsSincrono", [](const auto&) {
        return "<EnviarLoteRpsSincronoResposta xmlns=\"" + NS +
               "\"><NumeroLote>10</NumeroLote><DataRecebimento>2024-03-02T10:31:00</DataRecebimento><Protocolo>P1"
               "</Protocolo><ListaNfse>" +
               CompNfse("900", "15") + "</ListaNfse></EnviarLoteRpsSincronoResposta>";
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.ModoEnvio, mdLoteSincrono);
    EXPECT_EQ(r.Protocolo, "P1");
    EXPECT_EQ(r.NumeroNota, "900");
    ASSERT_EQ(r.Resumos.Count(), 1);
    EXPECT_EQ(r.Resumos[0].NumeroRps, "15");

    const auto q = s.Recebidas();
    // Exactly one request: the synchronous reply already brings the note, so no batch query may
    // follow it.
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].Metodo, "POST");
    EXPECT_EQ(q[0].Caminho, "/ws");
    EXPECT_EQ(q[0].Cabecalho("Content-Type"), "text/xml;charset=UTF-8");
    // The RPS joins the batch with a bare start tag; the issuer stands in
    // LoteRps itself unless a provider asks for the Prestador group.
    const std::string gerado = RemoverDeclaracaoXml(a.Componente.NotasFiscais()[0].XmlRps);
    // rfind with position 0 can match only at the start, so this is a prefix test. It has to be an
    // ASSERT, because the next step cuts at the first '>' and is right only if that character
    // closes the Rps start tag.
    ASSERT_EQ(gerado.rfind("<Rps xmlns=\"" + NS + "\">", 0), 0u) << gerado;
    // Swaps the namespaced start tag for a bare one: everything after the first '>' is kept and
    // "<Rps>" is put in front. The RPS content is taken from the note's own XmlRps, so the
    // envelope comparison checks how the batch is assembled and does not depend on how each RPS
    // field is written.
    const std::string rps = "<Rps>" + gerado.substr(gerado.find('>') + 1);
    EXPECT_EQ(q[0].Corpo,
              "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Header/>"
              "<soapenv:Body><ws:RecepcionarLoteRpsSincrono xmlns:ws=\"http://nfse.teste/\"><ws:nfseCabecMsg>"
              "<cabecalho versao=\"2.00\" xmlns=\"" +
                  NS +
                  "\"><versaoDados>2.00</versaoDados></cabecalho></ws:nfseCabecMsg><ws:nfseDadosMsg>"
                  "<EnviarLoteRpsSincronoEnvio xmlns=\"" +
                  NS +
                  "\"><LoteRps Id=\"Lote_10\" versao=\"2.00\"><NumeroLote>10</NumeroLote><CpfCnpj><Cnpj>"
                  "12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
                  "<QuantidadeRps>1</QuantidadeRps><ListaRps>" +
                  rps +
                  "</ListaRps></LoteRps></EnviarLoteRpsSincronoEnvio></ws:nfseDadosMsg></ws:RecepcionarLoteRpsSincrono>"
                  "</soapenv:Body></soapenv:Envelope>");

    // The note holds the returned NFS-e, saved in its folder.
    TNotaFiscal& n = a.Componente.NotasFiscais()[0];
    EXPECT_NE(n.GetXmlNfse().find("<Numero>900</Numero>"), std::string::npos);
    EXPECT_EQ(n.NFSe().Numero, "900");
    EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 1u);
}


// The city's answer gives the NFS-e without what the register keeps of it,
// or with a value that does not read: the user is told so, naming the
// field, never a connection failure, and the RPS stays unconfirmed.
TEST_F(ABRASFv2Provedor, AnAnswerThatCannotBeReadConfirmsNothing) {
    // The undamaged answer. Each case below spoils one spot in it, and the end of the test sends
    // it whole, which proves that the refusals come from the damage and not from the rest of the
    // answer.
    const std::string inteira = CompNfse("900", "15");
    // Taking out "<Numero>900</Numero>" leaves the RPS's own "<Numero>15</Numero>" in place, so
    // the reader must not fall back on that one. A number of blanks counts as missing and gives
    // the same message. For the unreadable date only the start of the message is fixed, since Erro
    // is compared as a prefix.
    const struct {
        const char* Caso;
        std::string Comp;
        std::string Erro;
    } casos[] = {
        {"sem Numero", rtl::StringReplace(inteira, "<Numero>900</Numero>", "", {}),
         "X220 - A resposta do provedor não pôde ser lida: a NFS-e do RPS 15 na resposta não traz o seu número "
         "(Numero); nada foi guardado."},
        {"Numero vazio", rtl::StringReplace(inteira, "<Numero>900</Numero>", "<Numero> </Numero>", {}),
         "X220 - A resposta do provedor não pôde ser lida: a NFS-e do RPS 15 na resposta não traz o seu número "
         "(Numero); nada foi guardado."},
        {"valor ilegível", rtl::StringReplace(inteira, "<ValorServicos>100.00", "<ValorServicos>1.234,56", {}),
         "X220 - A resposta do provedor não pôde ser lida: Valor inválido em ValorServicos: '1.234,56'"},
        {"data ilegível", rtl::StringReplace(inteira, "2024-03-02T10:30:00", "02/03/2024 10h30", {}),
         "X220 - A resposta do provedor não pôde ser lida: "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Caso);
        // The list is emptied so that each case starts with a single, unconfirmed RPS 15;
        // otherwise the batch would grow with every case.
        a.Componente.NotasFiscais().Clear();
        Nota("15");
        const std::string comp = c.Comp;
        Responder("RecepcionarLoteRpsSincrono", [comp](const auto&) {
            return "<EnviarLoteRpsSincronoResposta xmlns=\"" + NS + "\"><NumeroLote>10</NumeroLote><Protocolo>P1"
                   "</Protocolo><ListaNfse>" + comp + "</ListaNfse></EnviarLoteRpsSincronoResposta>";
        });
        a.Componente.EmitirLote("10");
        const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
        EXPECT_FALSE(r.Sucesso);
        ASSERT_EQ(r.Erros.Count(), 1) << r.Erros.Texto();
        EXPECT_EQ(r.Erros.Texto().rfind(c.Erro, 0), 0u) << r.Erros.Texto();
        EXPECT_FALSE(a.Componente.NotasFiscais()[0].Confirmada);
        // Files of earlier cases would still be there, so an empty result also says that none of
        // the cases so far has saved a note.
        EXPECT_TRUE(a.Arquivos("-nfse.xml").empty());
    }
    // The whole answer is taken.
    a.Componente.NotasFiscais().Clear();
    Nota("15");
    Responder("RecepcionarLoteRpsSincrono", [inteira](const auto&) {
        return "<EnviarLoteRpsSincronoResposta xmlns=\"" + NS + "\"><Protocolo>P1</Protocolo><ListaNfse>" + inteira +
               "</ListaNfse></EnviarLoteRpsSincronoResposta>";
    });
    a.Componente.EmitirLote("10");
    EXPECT_TRUE(a.Componente.WebService().Emite.Sucesso) << a.Componente.WebService().Emite.Erros.Texto();
    EXPECT_TRUE(a.Componente.NotasFiscais()[0].Confirmada);
    EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 1u);
}

// The asynchronous path: the send returns only a protocol, the situation is polled until it is
// final, and then the batch query brings the note. The base class refuses the situation query, so
// the polling works only because the configured provider supplies its own.
TEST_F(ABRASFv2Provedor, AsynchronousBatchPollsTheSituation) {
    Nota("15");
    TWebServicesConf& ws = a.Componente.Configuracoes().WebServices();
    ws.AguardarConsultaRet = 2500;
    ws.SetIntervaloTentativas(10);   // below 1000: 1000
    std::vector<unsigned> esperas;
    // Replaces the real wait with a recorder: the test runs without sleeping and can check the
    // requested delays afterwards.
    a.Componente.Aguardar = [&](unsigned ms) { esperas.push_back(ms); };
    Provedor().ConfigGeral().ConsultaSituacaoAposEnvio = true;
    Responder("RecepcionarLoteRps", [](const auto&) {
        return "<EnviarLoteRpsResposta xmlns=\"" + NS + "\"><NumeroLote>10</NumeroLote><Protocolo>P7</Protocolo>"
               "</EnviarLoteRpsResposta>";
    });
    // The handler takes one entry per request and does not check the index, so the list must hold
    // at least as many entries as there can be polls. The fourth entry is a reserve: one poll too
    // many then shows up in the count below instead of reading past the end.
    std::vector<std::string> situacoes = {"1", "2", "4", "4"};
    int consultas = 0;
    Responder("ConsultarSituacaoLoteRps", [&](const auto& q) {
        // The protocol P7 from the send's answer has to reach the later queries; it is the only
        // link between them and the batch.
        EXPECT_NE(Mensagem(q).find("<Protocolo>P7</Protocolo>"), std::string::npos);
        return "<ConsultarSituacaoLoteRpsResposta><Situacao>" + situacoes[size_t(consultas++)] +
               "</Situacao></ConsultarSituacaoLoteRpsResposta>";
    });
    Responder("ConsultarLoteRps", [](const auto& q) {
        EXPECT_EQ(Mensagem(q), "<ConsultarLoteRpsEnvio xmlns=\"" + NS + "\"><Prestador><CpfCnpj><Cnpj>12345678000195"
                               "</Cnpj></CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal></Prestador><Protocolo>P7"
                               "</Protocolo></ConsultarLoteRpsEnvio>");
        return "<ConsultarLoteRpsResposta xmlns=\"" + NS + "\"><Situacao>4</Situacao><ListaNfse>" +
               CompNfse("901", "15") + "</ListaNfse></ConsultarLoteRpsResposta>";
    });
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    const TWebServices& w = a.Componente.WebService();
    ASSERT_TRUE(w.Emite.Sucesso) << w.Emite.Erros.Texto();
    EXPECT_EQ(w.Emite.Protocolo, "P7");
    // Situations 1 and 2 are asked again; 4 ends the loop.
    EXPECT_EQ(consultas, 3);
    // The first wait is AguardarConsultaRet (2500). The others are the polling interval, set to 10
    // and raised to 1000, once for each of the three situation queries.
    EXPECT_EQ(esperas, (std::vector<unsigned>{2500, 1000, 1000, 1000}));
    ASSERT_TRUE(w.ConsultaLoteRps.Sucesso) << w.ConsultaLoteRps.Erros.Texto();
    EXPECT_EQ(w.ConsultaLoteRps.Situacao, "4");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "901");

    // Tentativas bounds the loop; the synchronous modes ask nothing after.
    consultas = 0;
    // The route holds the list and the counter by reference, so resetting them is enough to change
    // the city's answers without registering again. The batch now stays at situation 1: with two
    // attempts allowed, the third and fourth entries are not used.
    situacoes = {"1", "1", "1", "1"};
    ws.SetTentativas(2);
    a.Componente.EmitirLote("11", mdLoteAssincrono);
    EXPECT_EQ(consultas, 2);
}

// An asynchronous batch is received only once its answer gives what the
// batch's query asks for: an answer without its protocol (a refusal in a
// form the reader does not know, an unrelated element) is a failure naming
// it, and no query goes out; with the protocol the batch is queried.
TEST_F(ABRASFv2Provedor, AnAsynchronousBatchWithoutItsProtocolIsNoReceipt) {
    Nota("15");
    a.Componente.Aguardar = [](unsigned) {};
    // Read by reference in the route, so assigning it changes the city's next answer.
    std::string resposta;
    Responder("RecepcionarLoteRps", [&](const auto&) { return resposta; });
    int consultas = 0;
    Responder("ConsultarLoteRps", [&](const auto&) {
        ++consultas;
        return "<ConsultarLoteRpsResposta xmlns=\"" + NS + "\"><Situacao>4</Situacao><ListaNfse>" +
               CompNfse("901", "15") + "</ListaNfse></ConsultarLoteRpsResposta>";
    });
    // Bound once and read after every send below: it refers to the component's own response, which
    // shows the outcome of the latest call.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    // The first answer has the expected root but only a batch number; the second is a root the
    // reader does not know. Both must end in the same X220. The explicit std::string on the second
    // is needed because the elements of a braced list in a range-for must share one type.
    for (const std::string& semProtocolo :
         {"<EnviarLoteRpsResposta xmlns=\"" + NS + "\"><NumeroLote>10</NumeroLote></EnviarLoteRpsResposta>",
          std::string("<RecepcionarLoteRpsResult>Lote recusado</RecepcionarLoteRpsResult>")}) {
        SCOPED_TRACE(semProtocolo);
        resposta = semProtocolo;
        a.Componente.EmitirLote("10", mdLoteAssincrono);
        EXPECT_FALSE(e.Sucesso);
        ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
        EXPECT_EQ(e.Erros[0].Codigo, "X220");
        EXPECT_NE(e.Erros[0].Descricao.find("não traz o protocolo do lote (Protocolo)"), std::string::npos)
            << e.Erros[0].Descricao;
        EXPECT_EQ(consultas, 0);
    }
    resposta = "<EnviarLoteRpsResposta xmlns=\"" + NS + "\"><NumeroLote>10</NumeroLote><Protocolo>P8</Protocolo>"
               "</EnviarLoteRpsResposta>";
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    // One batch query and no situation query: this test leaves ConsultaSituacaoAposEnvio alone, so
    // after the protocol the component asks for the batch directly. The counter was still 0 after
    // both refusals, so this query belongs to the accepted send.
    EXPECT_EQ(consultas, 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "901");
}

TEST_F(ABRASFv2Provedor, UnitAndTestBatchesAndTheirChecks) {
    Nota("15");
    std::string unitario, teste;
    Responder("GerarNfse", [&](const auto& q) {
        unitario = Mensagem(q);
        return "<GerarNfseResposta xmlns=\"" + NS + "\"><ListaNfse>" + CompNfse("902", "15") +
               "</ListaNfse></GerarNfseResposta>";
    });
    Responder("TesteEnvioLoteRps", [&](const auto& q) {
        teste = Mensagem(q);
        return "<EnviarLoteRpsResposta xmlns=\"" + NS + "\"><Protocolo>T1</Protocolo></EnviarLoteRpsResposta>";
    });
    a.Componente.EmitirLote("12", mdGerarNFSe);
    EXPECT_TRUE(a.Componente.WebService().Emite.Sucesso) << a.Componente.WebService().Emite.Erros.Texto();
    // The Rps stands directly under GerarNfseEnvio, with no LoteRps around it, unlike the batch
    // modes. Only the start is compared because the RPS content follows.
    EXPECT_EQ(unitario.rfind("<GerarNfseEnvio xmlns=\"" + NS + "\"><Rps><InfDeclaracaoPrestacaoServico", 0), 0u)
        << unitario;
    // The test mode has its own operation, TesteEnvioLoteRps, but sends the same
    // EnviarLoteRpsEnvio root as an ordinary asynchronous batch.
    a.Componente.EmitirLote("13", mdTesteEnvio);
    EXPECT_EQ(a.Componente.WebService().Emite.Protocolo, "T1");
    EXPECT_EQ(teste.rfind("<EnviarLoteRpsEnvio xmlns=\"" + NS + "\"><LoteRps Id=\"Lote_13\"", 0), 0u) << teste;

    // Two notes where one is allowed, and no batch number: nothing is sent.
    Nota("16");
    // Counted before the two refused sends and compared after them: an unchanged count proves that
    // both checks act before anything goes out.
    const size_t enviados = s.Recebidas().size();
    a.Componente.EmitirLote("14", mdGerarNFSe);
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, "X003");
    EXPECT_EQ(r.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
    a.Componente.EmitirLote("", mdLoteSincrono);
    EXPECT_EQ(a.Componente.WebService().Emite.Erros[0].Codigo, "X111");
    EXPECT_EQ(s.Recebidas().size(), enviados);
    // A refusal before sending must also bring the component back to idle, just as a finished
    // operation does.
    EXPECT_EQ(a.Componente.Status(), sxOcioso);
}

// Three messages in two lists. E10 is an error; L000 arrives in the same ListaMensagemRetorno and
// still ends among the alerts, so the list alone does not decide; A1 comes from the alert list.
// The alerts keep the order in which the answer gives them, L000 before A1.
TEST_F(ABRASFv2Provedor, RejectionMessagesAndAlerts) {
    Nota("15");
    Responder("RecepcionarLoteRpsSincrono", [](const auto&) {
        return "<EnviarLoteRpsSincronoResposta xmlns=\"" + NS +
               "\"><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS ja informado"
               "</Mensagem><Correcao>Use outro numero</Correcao></MensagemRetorno><MensagemRetorno><Codigo>L000"
               "</Codigo><Mensagem>Aviso</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
               "<ListaMensagemAlertaRetorno><MensagemRetorno><Codigo>A1</Codigo><Mensagem>Alerta</Mensagem>"
               "</MensagemRetorno></ListaMensagemAlertaRetorno></EnviarLoteRpsSincronoResposta>";
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    EXPECT_FALSE(r.Sucesso);
    ASSERT_GE(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Codigo, "E10");
    EXPECT_EQ(r.Erros[0].Correcao, "Use outro numero");
    ASSERT_EQ(r.Alertas.Count(), 2);
    EXPECT_EQ(r.Alertas[0].Codigo, "L000");
    EXPECT_EQ(r.Alertas[1].Codigo, "A1");
}

TEST_F(ABRASFv2Provedor, NfseQueries) {
    std::vector<std::string> pedidos;
    // Makes a handler that records the request and answers with note 903 under the given root. The
    // root name is captured by value, since the parameter is gone by the time a request arrives;
    // the record is captured by reference so that the test sees it fill.
    auto lista = [&](const std::string& raiz) {
        return [&pedidos, raiz](const TRequisicaoTeste& q) {
            pedidos.push_back(Mensagem(q));
            return "<" + raiz + " xmlns=\"" + NS + "\"><ListaNfse>" + CompNfse("903", "15") + "</ListaNfse></" +
                   raiz + ">";
        };
    };
    // This answer carries its CompNfse directly under the root, without the ListaNfse that the
    // other queries have, so it cannot use the helper above.
    Responder("ConsultarNfsePorRps", [&](const TRequisicaoTeste& q) {
        pedidos.push_back(Mensagem(q));
        return "<ConsultarNfseRpsResposta xmlns=\"" + NS + "\">" + CompNfse("903", "15") + "</ConsultarNfseRpsResposta>";
    });
    Responder("ConsultarNfsePorFaixa", lista("ConsultarNfseFaixaResposta"));
    Responder("ConsultarNfseServicoTomado", lista("ConsultarNfseServicoTomadoResposta"));

    a.Componente.ConsultarPorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.NumeroNota, "903");
    EXPECT_EQ(pedidos.back(), "<ConsultarNfseRpsEnvio xmlns=\"" + NS +
                                  "\"><IdentificacaoRps><Numero>15</Numero><Serie>A</Serie><Tipo>1</Tipo>"
                                  "</IdentificacaoRps><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
                                  "<InscricaoMunicipal>123</InscricaoMunicipal></Prestador></ConsultarNfseRpsEnvio>");

    // By number: a range of one (no final number unless the provider asks).
    a.Componente.ConsultarPorNumero("903");
    ASSERT_TRUE(a.Componente.WebService().ConsultaNFSe.Sucesso) << a.Componente.WebService().ConsultaNFSe.Erros.Texto();
    EXPECT_EQ(pedidos.back(), "<ConsultarNfseFaixaEnvio xmlns=\"" + NS +
                                  "\"><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>"
                                  "123</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>903"
                                  "</NumeroNfseInicial></Faixa><Pagina>1</Pagina></ConsultarNfseFaixaEnvio>");

    // The criteria object belongs to the component's response and still holds the number of the
    // query before. It is reset to defaults first, so that no earlier criterion slips into the
    // next request.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i = TInfConsultaNFSe{};
    i.tpConsulta = tcServicoTomado;
    i.DataInicial = rtl::EncodeDate(2024, 3, 1);
    i.DataFinal = rtl::EncodeDate(2024, 3, 31);
    // In the query of services taken the issuer is the one asking, so it goes under Consulente,
    // and this CNPJ filters by the other party, under Prestador. That group has no
    // InscricaoMunicipal because the criteria give none.
    i.CNPJCPFPrestador = "11222333000181";
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(pedidos.back(), "<ConsultarNfseServicoTomadoEnvio xmlns=\"" + NS +
                                  "\"><Consulente><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>"
                                  "123</InscricaoMunicipal></Consulente><PeriodoEmissao><DataInicial>2024-03-01"
                                  "</DataInicial><DataFinal>2024-03-31</DataFinal></PeriodoEmissao><Prestador>"
                                  "<CpfCnpj><Cnpj>11222333000181</Cnpj></CpfCnpj></Prestador><Pagina>1</Pagina>"
                                  "</ConsultarNfseServicoTomadoEnvio>");

    // By key: not offered by ABRASF 2.0x.
    i = TInfConsultaNFSe{};
    i.tpConsulta = tcPorChave;
    i.ChaveNFSe = "K";
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(a.Componente.WebService().ConsultaNFSe.Erros[0].Codigo, "X001");

    // The batch-situation query of the base itself is refused.
    auto& base = dynamic_cast<TREZoNFSeProviderABRASFv2&>(Provedor());
    TNFSeConsultaSituacaoResponse sit;
    try {
        // The qualified name switches off virtual dispatch, so the base's own refusal runs even
        // though the configured provider overrides the step to poll situations.
        base.TREZoNFSeProviderABRASFv2::MontarPedidoConsultaSituacao(sit);
        FAIL() << "sem exceção";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Serviço não implementado para este provedor.");
    }
}

// A city that reads the range of one number as open lists the later notes
// too, in any order: the query by number takes the note of that number
// alone (written with leading zeros or not), and an answer without it is
// refused naming the number.
TEST_F(ABRASFv2Provedor, TheQueryByNumberTakesOnlyTheNoteAsked) {
    const struct {
        std::vector<std::string> Listadas;
        std::string Tomada;   // "" where the answer is refused
    } Casos[] = {
        {{"905", "904", "903"}, "903"},
        {{"904", "0903"}, "0903"},
        {{"903"}, "903"},
        {{"905", "904"}, ""},
    };
    for (const auto& c : Casos) {
        SCOPED_TRACE(c.Listadas.front() + " … " + c.Listadas.back());
        Responder("ConsultarNfsePorFaixa", [&](const TRequisicaoTeste&) {
            std::string lista;
            // Each listed note gets its own RPS number, counted from 20: in the first case 905
            // belongs to RPS 20, 904 to 21 and 903 to 22, so position cannot stand in for the
            // number asked.
            for (size_t k = 0; k < c.Listadas.size(); ++k) lista += CompNfse(c.Listadas[k], std::to_string(20 + k));
            return "<ConsultarNfseFaixaResposta xmlns=\"" + NS + "\"><ListaNfse>" + lista +
                   "</ListaNfse></ConsultarNfseFaixaResposta>";
        });
        a.Componente.ConsultarPorNumero("903");
        const TNFSeConsultaNFSeResponse& r = a.Componente.WebService().ConsultaNFSe;
        if (c.Tomada.empty()) {
            ASSERT_FALSE(r.Erros.Empty());
            EXPECT_EQ(r.Erros[0].Codigo, "X222");
            EXPECT_EQ(r.Erros[0].Descricao, "A NFS-e 903 não está entre as notas que a prefeitura listou.");
            // The list is not cleared between cases and the case before left one note in it, so a
            // count of 0 shows that a refused query leaves no older note behind.
            EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
            continue;
        }
        ASSERT_TRUE(r.Erros.Empty()) << r.Erros.Texto();
        ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
        // The note keeps its number as the city wrote it: asked for 903, the second case takes and
        // stores "0903".
        EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, c.Tomada);
    }
}

// A cancellation answer is the city's confirmation only with its
// Confirmacao and its DataHora: an NfseCancelamento without them confirms
// nothing, says so and records no cancellation.
TEST_F(ABRASFv2Provedor, ACancellationWithoutItsConfirmationIsRefused) {
    // A complete request echo, used to show that even a Confirmacao with all of its Pedido does
    // not count without DataHora.
    const std::string pedido = "<Pedido><InfPedidoCancelamento Id=\"Can1\"><IdentificacaoNfse><Numero>903</Numero>"
                               "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                               "</Pedido>";
    // In the first case DataHora is present but stands directly under NfseCancelamento, so the
    // missing group is what gets named. In the other two the group exists, once filled and once
    // empty, and the missing field is named.
    const struct {
        std::string Cancelamento, Recusa;
    } casos[] = {
        {"<DataHora>2024-03-05T08:00:00</DataHora>", "a resposta não traz o grupo NfseCancelamento/Confirmacao"},
        {"<Confirmacao>" + pedido + "</Confirmacao>", "a confirmação não traz o campo DataHora"},
        {"<Confirmacao/>", "a confirmação não traz o campo DataHora"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Cancelamento);
        const TNFSeCancelaNFSeResponse& r =
            Cancelar903("<RetCancelamento><NfseCancelamento>" + c.Cancelamento + "</NfseCancelamento></RetCancelamento>");
        EXPECT_FALSE(r.Sucesso);
        EXPECT_NE(r.Erros.Texto().find("O provedor não confirmou o cancelamento: " + c.Recusa +
                                       "; a NFS-e continua autorizada."),
                  std::string::npos)
            << r.Erros.Texto();
        // Besides the error, nothing may look like a cancellation: the situation stays empty and
        // no cancellation file is written.
        EXPECT_EQ(r.RetCancelamento->Situacao, "");
        EXPECT_TRUE(a.Arquivos("-procCancNFSe.xml").empty());
    }
}

// A cancellation the city refuses with its own list shows that list alone;
// an answer of neither its list nor its return says the return is missing.
TEST_F(ABRASFv2Provedor, ACancellationRefusedByTheCityShowsItsOwnMessages) {
    const struct {
        std::string Corpo;
        std::vector<std::string> Codigos;
    } casos[] = {
        {"<ListaMensagemRetorno><MensagemRetorno><Codigo>E79</Codigo><Mensagem>Nota fiscal com guia de recolhimento "
         "paga</Mensagem><Correcao>Solicite o cancelamento na prefeitura</Correcao></MensagemRetorno>"
         "<MensagemRetorno><Codigo>E81</Codigo><Mensagem>Prazo de cancelamento expirado</Mensagem></MensagemRetorno>"
         "</ListaMensagemRetorno>",
         {"E79", "E81"}},
        {"", {"X209"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Corpo);
        const TNFSeCancelaNFSeResponse& r = Cancelar903(c.Corpo);
        EXPECT_FALSE(r.Sucesso);
        std::vector<std::string> codigos;
        for (int i = 0; i < r.Erros.Count(); ++i) codigos.push_back(r.Erros[i].Codigo);
        // The whole list is compared, so X209 must not be added to the city's own E79 and E81, and
        // it must stand alone when the answer is empty.
        EXPECT_EQ(codigos, c.Codigos) << r.Erros.Texto();
    }
}

TEST_F(ABRASFv2Provedor, CancellationAndSubstitution) {
    std::string cancelamento, substituicao;
    Responder("CancelarNfse", [&](const auto& q) {
        cancelamento = Mensagem(q);
        return "<CancelarNfseResposta xmlns=\"" + NS +
               "\"><RetCancelamento><NfseCancelamento><Confirmacao><Pedido><InfPedidoCancelamento Id=\"Can1\">"
               "<IdentificacaoNfse><Numero>903</Numero></IdentificacaoNfse><CodigoCancelamento>1"
               "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2024-03-05T08:00:00</DataHora>"
               "</Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta>";
    });
    // The component queries the note by itself after a confirmed cancellation, so this route must
    // exist before the request is made. The cancellation group goes beside Nfse in the CompNfse,
    // and that is what sets NfseCancelada below.
    Responder("ConsultarNfsePorFaixa", [](const auto&) {
        return "<ConsultarNfseFaixaResposta xmlns=\"" + NS + "\"><ListaNfse>" +
               CompNfse("903", "15",
                        "<NfseCancelamento><Confirmacao><DataHora>2024-03-05T08:00:00</DataHora></Confirmacao>"
                        "</NfseCancelamento>") +
               "</ListaNfse></ConsultarNfseFaixaResposta>";
    });
    TInfCancelamento c;
    c.NumeroNFSe = "903";
    c.CodCancelamento = "1";
    // Holds a line break and accented letters on purpose: the CR LF pair must become a single ";"
    // and the letters lose their accents, giving "Erro de;digitacao".
    c.MotCancelamento = "Erro de\r\ndigitação";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.RetCancelamento->Sucesso, "Sim");
    // The reason travels as one plain line.
    EXPECT_EQ(r.InfCancelamento->MotCancelamento, "Erro de;digitacao");
    // Can1 is the Id from the city's answer, not the one sent, and it also names the saved file
    // checked below.
    EXPECT_EQ(r.RetCancelamento->Pedido.InfID.ID, "Can1");
    // The Id joins "Canc_" with the CNPJ 12345678000195, the registration 123 and the note number
    // 903. The comparison is exact, so it also fixes that this request carries the cancellation
    // code but not the reason.
    EXPECT_EQ(cancelamento, "<CancelarNfseEnvio xmlns=\"" + NS +
                                "\"><Pedido><InfPedidoCancelamento Id=\"Canc_12345678000195123903\" xmlns=\"" + NS +
                                "\"><IdentificacaoNfse>"
                                "<Numero>903</Numero><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
                                "<InscricaoMunicipal>123</InscricaoMunicipal><CodigoMunicipio>3550308"
                                "</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                                "</InfPedidoCancelamento></Pedido></CancelarNfseEnvio>");
    EXPECT_EQ(a.Arquivos("Can1-procCancNFSe.xml").size(), 1u);
    // The query after the cancellation found the note cancelled.
    const TNFSeConsultaNFSeResponse& q = a.Componente.WebService().ConsultaNFSe;
    EXPECT_TRUE(q.Sucesso) << q.Erros.Texto();
    EXPECT_TRUE(q.NfseCancelada);

    // With the access key alone, the number is its characters 22 to 30.
    TInfCancelamento porChave;
    // The literals join into one 44-digit key: 7 digits of municipality, 14 of CNPJ, 9 of number
    // and 14 more. The first two parts take 21 characters, so the number starts at the 22nd. Its
    // leading zeros are kept in the request.
    porChave.ChaveNFSe = "3550308" "12345678000195" "000000903" "00000000000000";
    porChave.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(porChave);
    EXPECT_NE(cancelamento.find("<Numero>000000903</Numero>"), std::string::npos) << cancelamento;

    // The list holds the note the query loaded; the substitution sends one RPS.
    a.Componente.NotasFiscais().Clear();
    Nota("20");
    Responder("SubstituirNfse", [&](const auto& q) {
        substituicao = Mensagem(q);
        return "<SubstituirNfseResposta xmlns=\"" + NS + "\"><RetSubstituicao><NfseSubstituida>" +
               CompNfse("903", "15") + "</NfseSubstituida><NfseSubstituidora>" + CompNfse("904", "20") +
               "</NfseSubstituidora></RetSubstituicao></SubstituirNfseResposta>";
    });
    // The same cancellation data as before names the note to be replaced, 903, while the only RPS
    // in the list, 20, becomes its replacement. The answer gives both notes, and each number is
    // read from its own group.
    a.Componente.SubstituirNFSe(c);
    const TNFSeSubstituiNFSeResponse& sub = a.Componente.WebService().SubstituiNFSe;
    ASSERT_TRUE(sub.Sucesso) << sub.Erros.Texto();
    EXPECT_EQ(sub.NumNotaSubstituida, "903");
    EXPECT_EQ(sub.NumNotaSubstituidora, "904");
    // The Ids come from the RPS: Sub_20 from its number and Dec_20A from number and series. The
    // cancellation request comes first inside SubstituicaoNfse and the new Rps right after it, as
    // the next check confirms.
    EXPECT_EQ(substituicao.rfind("<SubstituirNfseEnvio xmlns=\"" + NS +
                                     "\"><SubstituicaoNfse Id=\"Sub_20\"><Pedido><InfPedidoCancelamento",
                                 0),
              0u)
        << substituicao;
    EXPECT_NE(substituicao.find("</Pedido><Rps><InfDeclaracaoPrestacaoServico Id=\"Dec_20A\">"), std::string::npos)
        << substituicao;
}

}  // namespace
}  // namespace quarv::nfse
