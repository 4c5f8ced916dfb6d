// GeisWeb against the fake city server: the synchronous batch of signed RPS
// (each verified by xmlsec1), the batch, NFS-e and link queries and the
// cancellation, each carried escaped inside its RPC-encoded operation; the
// writer's and reader's code tables; the bad answers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::geisweb {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TServidorCidade;

// An empty parte is found in every text, since find returns 0 for it, so an expectation built from
// an empty string would pass whatever the text holds.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }


// The request document carried in the string part of operation n.
std::string Documento(const std::string& corpo, const std::string& n) {
    // The mark carries the xsi:type attribute because the operation's name occurs twice in an
    // envelope: on the wrapper, as "<geis:EnviaLoteRps soapenv:encodingStyle=...", and on the
    // string part inside it, as "<EnviaLoteRps xsi:type=...". Only the second holds the document.
    // A writer that changed this attribute or its spacing would break every test that reads a
    // request through here.
    return teste::TextoEscapado(corpo, "<" + n + " xsi:type=\"xsd:string\">", n);
}

// Runs the component against a local server that plays the city. SetUp configures issuer,
// certificate, city section and one route; a test then fills Respostas, calls the component and
// looks at its response object and at what the server received. The members are destroyed in
// reverse order: first the component's environment, then the server, and last the map that the
// server's route handler reads through this.
class GeisWeb : public ::testing::Test {
protected:
    // The last request of operation n (a cancellation is followed by a query).
    std::string Pedido(const std::string& n) const {
        // The list is held in a local variable so that rbegin and rend belong to the same
        // container. Going backwards finds the newest request first. The "#" in the comparison
        // makes the whole operation name match: "Nfse" alone would also fit "CancelaNfse". Without
        // a match the result is empty.
        const auto q = s.Recebidas();
        for (auto i = q.rbegin(); i != q.rend(); ++i)
            if (TServidorCidade::AcaoDe(*i).ends_with("#" + n)) return i->Corpo;
        return {};
    }
    void SetUp() override {
        // Comes before Cidade, whose section names the provider GeisWeb and which asserts that the
        // component then has a provider.
        RegistrarProvedoresNFSe();
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        // Punctuated on purpose: the batch, the batch and NFS-e queries and the cancellation are
        // expected to carry 12345678000195, while the link query is expected to carry this text
        // unchanged.
        e.CNPJ = "12.345.678/0001-95";
        e.InscMun = "4321";
        a.UsarCertificado();
        // Only the Recepcionar address is given, for both environments, yet the queries and the
        // cancellation of the tests arrive at the same route.
        Cidade("Params=AliasCidade:cambui\nProRecepcionar=" + s.Url("/geis") + "\nHomRecepcionar=" + s.Url("/geis") + "\n");
        // One route serves all the operations and tells them apart by the SOAP action:
        // "...GeisWebServiceImpl.php#CancelaNfse" gives n = "CancelaNfse". An action without "#"
        // would be taken whole, because npos + 1 wraps to 0. Respostas is looked up when the
        // request arrives, so a test can change an answer between two calls.
        s.Rota("POST", "/geis", [this](const TRequisicaoTeste& q) {
            const std::string acao = TServidorCidade::AcaoDe(q);
            const std::string n = acao.substr(acao.find('#') + 1);
            // An operation without an entry is answered with an empty result, such as
            // "<CancelaNfseResposta/>". The tests use this default to provoke the errors for an
            // answer that lacks its content (X208, X203).
            const std::string inner = Respostas.count(n) ? Respostas[n] : "<" + n + "Resposta/>";
            // The result travels as escaped text inside an element of the same name, so the reader
            // has to undo one level of escaping before it can parse the document.
            return TServidorCidade::Soap11("<ns1:" + n + "Response xmlns:ns1=\"urn:geis\"><" + n +
                                           "Resposta xsi:type=\"xsd:string\" xmlns:xsi=\"http://www.w3.org/2001/"
                                           "XMLSchema-instance\">" + xml::EscapeText(inner) + "</" + n +
                                           "Resposta></ns1:" + n + "Response>");
        });
    }
    // The ASSERT leaves only this helper when it fails; the calling test goes on. The section is
    // written from scratch with just the lines of resto, so a call with an empty resto describes a
    // city without addresses.
    void Cidade(const std::string& resto) {
        a.UsarCidade(3509502, "[3509502]\nNome=Campinas\nUF=SP\nProvedor=GeisWeb\n" + resto);
        ASSERT_NE(a.Componente.Provider(), nullptr);
    }
    // Adds a note to the component's list and returns it for further changes. The values are
    // picked for what they become in the XML: the "&" and "<" of the description and the taker's
    // name need escaping, the regime becomes code 2, and 5 March 2024 shows whether day and month
    // are swapped.
    TNFSe& Nota(const std::string& rps) {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = rps;
        n.DataEmissao = rtl::EncodeDate(2024, 3, 5);
        n.RegimeEspecialTributacao = retMicroempresarioIndividual;
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "4321";
        n.Prestador.Endereco.CodigoMunicipio = "3509502";
        n.Prestador.Endereco.UF = "SP";
        n.Servico.ItemListaServico = "01.07";
        n.Servico.Discriminacao = "Suporte & manutenção";
        n.Servico.MunicipioPrestacaoServico = "Campinas";
        n.Servico.Valores.ValorServicos = n.Servico.Valores.BaseCalculo = 100;
        n.Servico.Valores.Aliquota = 2;
        n.Servico.Valores.ValorPis = rtl::Currency::FromDouble(0.65);
        n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
        n.Tomador.RazaoSocial = "A & B <Ltda>";
        n.Tomador.Endereco.Endereco = "Rua X";
        n.Tomador.Endereco.CodigoMunicipio = "3509502";
        n.Tomador.Endereco.UF = "SP";
        return n;
    }
    // One note as the service returns it. It mixes decimal forms (100,00 and 2.00), gives the date
    // with the day first and marks the note as cancelled with a lowercase "c". The RPS number
    // decides which note of the component receives it.
    static std::string Nfse(const std::string& numero, const std::string& rps, const std::string& extra = {}) {
        return "<Nfse><IdentificacaoNfse><NumeroNfse>" + numero + "</NumeroNfse><CodigoVerificacao>CV" + numero +
               "</CodigoVerificacao><NumeroRps>" + rps + "</NumeroRps></IdentificacaoNfse><DataLancamento>06/03/2024"
               "</DataLancamento><Regime>2</Regime><Servico><Valores><ValorServicos>100,00</ValorServicos>"
               "<IssDevido>2.00</IssDevido></Valores><CodigoServico>107</CodigoServico><TipoLancamento>c"
               "</TipoLancamento></Servico><TomadorServico><Endereco><Cidade>Campinas 3509502</Cidade></Endereco>"
               "</TomadorServico><LinkConsulta>https://geis/v?n=" + numero + "&amp;c=CV</LinkConsulta>" + extra +
               "</Nfse>";
    }
    // Keeps the text as a sample file and returns its path, which the signature test hands to
    // xmlsec1. A malformed text is reported without stopping the test.
    std::string Amostra(const std::string& nome, const std::string& texto) {
        const std::string f = rtl::teste::GuardarAmostra("nfse/GeisWeb", nome, texto);
        EXPECT_TRUE(teste::XmlBemFormado(f)) << f;
        return f;
    }

    // Operation name, as it follows the "#" of the action, to the result document before it is
    // escaped.
    std::map<std::string, std::string> Respostas;
    TServidorCidade s;
    // The environment takes the name of the running test. GoogleTest builds a new fixture object
    // for each test, so current_test_info is already set when this initialiser runs.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

TEST_F(GeisWeb, SignedBatchVerifiedByXmlsec1) {
    Nota("7");
    Nota("8");
    Respostas["EnviaLoteRps"] = "<EnviaLoteRpsResposta>" + Nfse("900", "7") + Nfse("901", "8") + "</EnviaLoteRpsResposta>";
    a.Componente.EmitirLote("5");
    // A reference to the component's own response object: after each later EmitirLote, e shows the
    // outcome of that newest emission.
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    const TRequisicaoTeste q = s.Recebidas().back();
    Amostra("lote-soap.xml", q.Corpo);
    // The test environment's path says "modelo" even though the section sets AliasCidade to
    // cambui; the alias is expected only in the production path.
    EXPECT_TRUE(Contem(TServidorCidade::AcaoDe(q), "/homologacao/modelo/webservice/GeisWebServiceImpl.php#EnviaLoteRps"))
        << TServidorCidade::AcaoDe(q);
    EXPECT_TRUE(Contem(q.Corpo, "<geis:EnviaLoteRps soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\">"
                                "<EnviaLoteRps xsi:type=\"xsd:string\">&lt;EnviaLoteRps xmlns="))
        << q.Corpo.substr(0, 800);
    EXPECT_TRUE(Contem(q.Corpo, "xmlns:geis=\"urn:https://"));

    const std::string lote = Documento(q.Corpo, "EnviaLoteRps");
    Amostra("lote.xml", lote);
    const xml::TXmlDocument d = xml::TXmlDocument::Parse(lote);
    EXPECT_EQ(d.Root().Name(), "EnviaLoteRps");
    EXPECT_EQ(d.Root().Child("CnpjCpf").Text(), "12345678000195");
    EXPECT_EQ(d.Root().Child("NumeroLote").Text(), "5");
    const auto rps = d.Root().Children("Rps");
    ASSERT_EQ(rps.size(), 2u);
    EXPECT_TRUE(Contem(lote, "<DataEmissao>05/03/2024</DataEmissao>"));
    EXPECT_TRUE(Contem(lote, "<Regime>2</Regime>"));
    EXPECT_TRUE(Contem(lote, "<RazaoSocial>A &amp; B &lt;Ltda&gt;</RazaoSocial>")) << lote;
    // Each RPS of the batch, on its own, verifies.
    for (size_t i = 0; i < rps.size(); ++i) {
        // Each RPS is cut out into its own document because the XPath below wants the Signature as
        // a direct child of the root. Inside the batch it sits one level deeper, under
        // EnviaLoteRps and Rps.
        const std::string f = Amostra("rps-" + std::to_string(i + 1) + ".xml", rps[i].StandaloneXml());
        // The exit status is 0 only when the signature verifies and its certificate chains to the
        // environment's ca.pem. The tool's output is discarded, so a failure shows just the
        // sample's path; a machine without xmlsec1 fails here as well.
        EXPECT_EQ(std::system(("xmlsec1 --verify --node-xpath \"/*/*[local-name()='Signature']\" --trusted-pem '" +
                               a.Pasta + "/ca.pem' '" + f + "' >/dev/null 2>&1")
                                  .c_str()),
                  0)
            << f;
    }
    // The answer's notes, the response the last one's.
    EXPECT_EQ(e.NumeroNota, "901");
    EXPECT_EQ(e.CodigoVerificacao, "CV901");
    // The ampersand was escaped twice on its way, once in the note's XML and once when the whole
    // result became element text, so a single "&" here shows that both levels were undone exactly
    // once.
    EXPECT_EQ(e.Link, "https://geis/v?n=901&c=CV");
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy", e.Data), "06/03/2024");
    // Still two: the returned notes were matched to the existing ones by RPS numbers 7 and 8
    // instead of being added.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.CodigoVerificacao, "CV900");
    // Comes from the "c" in TipoLancamento, so the letter is read without regard to case.
    EXPECT_EQ(n.SituacaoNfse, snCancelado);
    EXPECT_EQ(n.Tomador.Endereco.xMunicipio, "3509502");
    EXPECT_FALSE(a.Arquivos("-nfse.xml").empty());

    // Messages and notes together: the errors, and the notes still loaded.
    Respostas["EnviaLoteRps"] = "<EnviaLoteRpsResposta><Msg><Erro>E1</Erro><Status>Falhou</Status></Msg>" +
                                Nfse("902", "9") + "</EnviaLoteRpsResposta>";
    a.Componente.EmitirLote("6");
    EXPECT_FALSE(e.Sucesso);
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "E1");
    EXPECT_EQ(e.Erros[0].Descricao, "Falhou");
    // No note had RPS number 9, so the answer's note was added as the third, although the emission
    // itself reports an error.
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 3);
    // A note without its identification sets the date and link only.
    Respostas["EnviaLoteRps"] = "<EnviaLoteRpsResposta><Nfse><DataLancamento>07/03/2024</DataLancamento>"
                                "<LinkConsulta>L</LinkConsulta></Nfse></EnviaLoteRpsResposta>";
    a.Componente.EmitirLote("7");
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Link, "L");
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 3);
}

TEST_F(GeisWeb, ProductionPathCarriesTheCityAlias) {
    // Set before Cidade, whose new section gives only the production address.
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    Cidade("Params=AliasCidade:cambui\nProRecepcionar=" + s.Url("/geis") + "\n");
    TInfCancelamento k;
    k.NumeroNFSe = "900";
    a.Componente.SolicitarCancelamento(k);
    // The cancellation is the first request, which is why front is used below. Its outcome is not
    // checked, only the action it was sent with.
    ASSERT_FALSE(s.Recebidas().empty());
    EXPECT_TRUE(Contem(TServidorCidade::AcaoDe(s.Recebidas().front()),
                       "/producao/cambui/webservice/GeisWebServiceImpl.php#CancelaNfse"))
        << TServidorCidade::AcaoDe(s.Recebidas().front());
}

// The steps build on one another: the batch query runs while note 7 is still unconfirmed, the
// NFS-e query then loads number 900 into it, and answers put in Respostas stay in force for the
// later calls.
TEST_F(GeisWeb, QueriesAndCancellation) {
    Nota("7");
    // The batch query.
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    // Neither protocol nor batch number: refused with X111.
    a.Componente.ConsultarLoteRps("", "");
    EXPECT_TRUE(Contem(l.Erros.Texto(), "X111"));
    // Respostas has no entry for this operation yet, so the default empty result arrives and gives
    // X208.
    a.Componente.ConsultarLoteRps("", "5");
    EXPECT_TRUE(Contem(l.Erros.Texto(), "X208")) << l.Erros.Texto();
    Respostas["ConsultaLoteRps"] = "<ConsultaLoteRpsResposta><Rps><IdentificacaoRps><NumeroRps>7</NumeroRps>"
                                   "</IdentificacaoRps><DataEmissao>05/03/2024</DataEmissao></Rps>"
                                   "</ConsultaLoteRpsResposta>";
    // An RPS with no NFS-e number confirms nothing: the register would keep a note numbered 0.
    a.Componente.ConsultarLoteRps("", "5");
    EXPECT_FALSE(l.Sucesso);
    EXPECT_EQ(l.Erros.Texto(), "X220 - A resposta do provedor não pôde ser lida: a NFS-e do RPS 7 na resposta não "
                               "traz o seu número (Numero); nada foi guardado.");
    EXPECT_FALSE(a.Componente.NotasFiscais()[0].Confirmada);
    EXPECT_EQ(Documento(s.Recebidas().back().Corpo, "ConsultaLoteRps"),
              "<ConsultaLoteRps><CnpjCpf>12345678000195</CnpjCpf><Consulta><CnpjCpfPrestador>12345678000195"
              "</CnpjCpfPrestador><NumeroLote>5</NumeroLote></Consulta></ConsultaLoteRps>");
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);

    // The NFS-e query: its three selection forms.
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    // The numbers are compared as text: "900" with "900" asks for one note, while "900" with
    // "0900" becomes a range. A start number without an end adds no selection element, even with
    // dates. The "-" lets a period be asked for, since an empty start number is refused with X108,
    // as the call after the loop shows.
    struct {
        std::string Ini, Fim;
        bool Datas;
        std::string Selecao;
    } formas[] = {
        {"900", "900", false, "<NumeroNfse>900</NumeroNfse><DtInicial/><DtFinal/><NumeroInicial/><NumeroFinal/>"},
        {"900", "0900", false, "<NumeroNfse/><DtInicial/><DtFinal/><NumeroInicial>900</NumeroInicial>"
                               "<NumeroFinal>0900</NumeroFinal>"},
        {"900", "", true, ""},
        {"-", "", true, "<NumeroNfse/><DtInicial>2024-03-01</DtInicial><DtFinal>2024-03-31</DtFinal>"
                        "<NumeroInicial/><NumeroFinal/>"},
    };
    Respostas["ConsultaNfse"] = "<ConsultaNfseResposta>" + Nfse("900", "7") + "</ConsultaNfseResposta>";
    for (const auto& f : formas) {
        i.tpConsulta = tcPorNumero;
        i.NumeroIniNFSe = f.Ini;
        i.NumeroFinNFSe = f.Fim;
        // 0 stands for a date not given and is expected as an empty element, such as
        // "<DtInicial/>".
        i.DataInicial = f.Datas ? rtl::EncodeDate(2024, 3, 1) : 0;
        i.DataFinal = f.Datas ? rtl::EncodeDate(2024, 3, 31) : 0;
        i.Pagina = 2;
        a.Componente.ConsultarComFiltro();
        EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
        EXPECT_EQ(Documento(s.Recebidas().back().Corpo, "ConsultaNfse"),
                  "<ConsultaNfse><CnpjCpf>12345678000195</CnpjCpf><Consulta><CnpjCpfPrestador>12345678000195"
                  "</CnpjCpfPrestador>" + f.Selecao + "<Pagina>2</Pagina></Consulta></ConsultaNfse>")
            << f.Ini << "/" << f.Fim;
    }
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    i.NumeroIniNFSe.clear();
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X108"));

    // The link query: the CNPJ as configured.
    const TNFSeConsultaLinkNFSeResponse& k = a.Componente.WebService().ConsultaLinkNFSe;
    TInfConsultaLinkNFSe& il = *a.Componente.WebService().ConsultaLinkNFSe.InfConsultaLinkNFSe;
    // The three refusals are met in turn, each call supplying what the one before lacked: the
    // note's number (X108), then the taker's document (X127). The issuer's CNPJ (X130) is taken
    // away after the successful query.
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X108")) << k.Erros.Texto();
    il.NumeroNFSe = "900";
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X127")) << k.Erros.Texto();
    il.CNPJCPFTomador = "12345678909";
    Respostas["GeraPDFNFSe"] = "<GeraPDFNFSeResposta><NumeroNfse>900</NumeroNfse><Link>https://geis/pdf?n=900</Link>"
                               "</GeraPDFNFSeResposta>";
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.NumeroNota, "900");
    EXPECT_EQ(k.Link, "https://geis/pdf?n=900");
    const std::string link = Documento(s.Recebidas().back().Corpo, "GeraPDFNFSe");
    Amostra("link.xml", link);
    EXPECT_EQ(link, "<GeraPDFNFSe><CnpjCpf>12.345.678/0001-95</CnpjCpf><Baixa><NumeroNfse>900</NumeroNfse>"
                    "<Tomador>12345678909</Tomador></Baixa></GeraPDFNFSe>");
    a.Componente.Configuracoes().Geral().Emitente.CNPJ.clear();
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(Contem(k.Erros.Texto(), "X130")) << k.Erros.Texto();
    // Put back because the cancellation below is expected to carry the issuer's number.
    a.Componente.Configuracoes().Geral().Emitente.CNPJ = "12.345.678/0001-95";

    // The cancellation.
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    TInfCancelamento ic;
    // Shows that a cancellation without a number is refused before anything is sent: the count
    // must not change.
    const size_t enviados = s.Recebidas().size();
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X108"));
    EXPECT_EQ(s.Recebidas().size(), enviados);
    ic.NumeroNFSe = "900";
    // The answer is the default empty result, which holds no note, hence X203.
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(Contem(r.Erros.Texto(), "X203")) << r.Erros.Texto();
    Respostas["CancelaNfse"] = "<CancelaNfseResposta><NumeroLote>5</NumeroLote>" + Nfse("900", "7") +
                               "</CancelaNfseResposta>";
    a.Componente.SolicitarCancelamento(ic);
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.NumeroLote, "5");
    const std::string canc = Documento(Pedido("CancelaNfse"), "CancelaNfse");
    Amostra("cancelamento.xml", canc);
    EXPECT_EQ(canc, "<CancelaNfse><CnpjCpf>12345678000195</CnpjCpf><Cancela><CnpjCpfPrestador>12345678000195"
                    "</CnpjCpfPrestador><NumeroNfse>900</NumeroNfse></Cancela></CancelaNfse>");
}

TEST_F(GeisWeb, CodeTablesOfWriterAndReader) {
    TNFSe& n = Nota("7");
    std::string alertas;
    // Each regime is written and then read back from its code. retLucroReal has no code: the
    // writer leaves Regime empty with an alert, and reading the empty element gives
    // retSimplesNacional, so this one does not survive the round trip.
    struct {
        TnfseRegimeEspecialTributacao Regime;
        const char* Codigo;
    } regimes[] = {{retSimplesNacional, "1"}, {retMicroempresarioIndividual, "2"}, {retImune, "4"}, {retOutros, "6"},
                   {retLucroReal, ""}};
    for (const auto& c : regimes) {
        n.RegimeEspecialTributacao = c.Regime;
        const std::string x = a.Escrever(n, &alertas);
        // Contem would accept an element written either as "<Regime></Regime>" or as "<Regime/>"
        // for the empty code; the second half covers the short form.
        EXPECT_TRUE(Contem(x, std::string("<Regime>") + c.Codigo + "</Regime>") ||
                    (*c.Codigo == 0 && Contem(x, "<Regime/>")))
            << x;
        if (*c.Codigo == 0) {
            EXPECT_TRUE(Contem(alertas, "Regime")) << alertas;
        }
        const auto lido = a.Ler("<Nfse><Regime>" + std::string(c.Codigo) + "</Regime></Nfse>");
        EXPECT_EQ(lido->RegimeEspecialTributacao, *c.Codigo ? c.Regime : retSimplesNacional);
    }
    const std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<CodigoServico>0107</CodigoServico>") || Contem(x, "<CodigoServico>107</CodigoServico>"))
        << x;
    EXPECT_TRUE(Contem(x, "<TipoLancamento>N</TipoLancamento>"));
    EXPECT_TRUE(Contem(x, "<OutrosImpostos><Pis>0.65</Pis><Cofins>0.00</Cofins>")) << x;
    EXPECT_TRUE(Contem(x, "<OrgaoGerador><CodigoMunicipio>3509502</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>"));
    // An RPS whose description names "Nfse" still reads as an NFS-e; any
    // other entry letter is a normal one.
    const auto rps = a.Ler("<Rps><IdentificacaoRps><NumeroRps>7</NumeroRps></IdentificacaoRps><Servico>"
                           "<TipoLancamento>Z</TipoLancamento><Discriminacao>Nfse</Discriminacao></Servico></Rps>");
    EXPECT_EQ(rps->tpXML, txmlNFSe);
    EXPECT_EQ(rps->SituacaoNfse, snNormal);
    EXPECT_EQ(rps->IdentificacaoRps.Numero, "7");
    // The counterpart of the case above: with "Nfse" nowhere in the text, the document is read as
    // an RPS. The two taxes come with and without a decimal comma, and 1 + 2,50 must give 3.5.
    const auto so = a.Ler("<Rps><DataEmissao>05/03/2024</DataEmissao><OutrosImpostos><Pis>1</Pis><Inss>2,50</Inss>"
                          "</OutrosImpostos></Rps>");
    EXPECT_EQ(so->tpXML, txmlRPS);
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd", so->DataEmissao), "2024-03-05");
    EXPECT_DOUBLE_EQ(so->Servico.Valores.SomaRetencoesFederais.ToDouble(), 3.5);
}

TEST_F(GeisWeb, BadAnswersKeepTheRequest) {
    // Needed for the last check on the saved files: the cancellation's envelope has to be on disk
    // even though no answer could be used.
    a.Componente.Configuracoes().WebServices().Salvar = true;
    // Well below the 3000 ms delay of the "demorada" case, so that call runs into the time limit
    // and ends in X999.
    a.Componente.Configuracoes().WebServices().SetTimeOut(500);
    struct {
        const char* Caso;
        teste::TRespostaTeste Resposta;
        std::string Codigo;
    } casos[] = {
        {"vazia", TServidorCidade::Soap11(""), "X201"},
        // They came, and are no answer of the service (an HTTP failure's says its status).
        {"html", TServidorCidade::Texto("<html><body>Erro 500</body></html>", "text/html", 500), "X220"},
        {"texto", TServidorCidade::Texto("Servico indisponivel", "text/plain"), "X220"},
        {"401", TServidorCidade::Texto("Unauthorized", "text/plain", 401), "X220"},
        {"demorada", [] {
             auto r = TServidorCidade::Soap11("<x/>");
             r.AtrasoMs = 3000;
             return r;
         }(), "X999"},
    };
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    for (const auto& c : casos) {
        // Takes the place of the route from SetUp. The capture refers to an element of casos, not
        // to a loop copy, so it stays valid after the pass ends.
        s.Rota("POST", "/geis", [&c](const TRequisicaoTeste&) { return c.Resposta; });
        TInfCancelamento k;
        k.NumeroNFSe = "900";
        a.Componente.SolicitarCancelamento(k);
        EXPECT_FALSE(r.Sucesso) << c.Caso;
        ASSERT_FALSE(r.Erros.Empty()) << c.Caso;
        // r is the same object on every pass, so the first error must belong to this call and not
        // be left over from the previous case.
        EXPECT_EQ(r.Erros[0].Codigo, c.Codigo) << c.Caso << ": " << r.Erros.Texto();
        // Caso is a char pointer; the std::string makes this a comparison of texts instead of
        // addresses.
        if (c.Caso == std::string("401")) {
            EXPECT_EQ(r.Erros[0].Descricao.rfind("A resposta do provedor não pôde ser lida (HTTP 401): ", 0), 0u)
                << r.Erros[0].Descricao;
        }
    }
    EXPECT_FALSE(a.Arquivos("ped-can-soap.xml").empty());

    // A city without an address for the operation.
    Cidade("");
    // The missing address has to come back as an error of the response. An exception that reaches
    // this point fails the test and shows its text.
    try {
        TInfCancelamento k;
        k.NumeroNFSe = "900";
        a.Componente.SolicitarCancelamento(k);
        EXPECT_TRUE(Contem(r.Erros.Texto(), "X010 - O endereço de cancelamento do provedor GeisWeb")) << r.Erros.Texto();
    } catch (const std::exception& x) {
        ADD_FAILURE() << x.what();
    }
}

}  // namespace
}  // namespace quarv::nfse::geisweb
