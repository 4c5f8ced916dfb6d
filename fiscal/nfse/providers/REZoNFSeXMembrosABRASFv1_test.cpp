// The thin members of the ABRASF 1.00 family against the fake city server:
// ISSIntel, CIGA, FISSLex and Horus; SpeedGov, Publica, MetropolisWeb and Lexsom.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv1.h"
#include "fiscal/nfse/REZoNFSeXProviderABRASFv2.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"

namespace quarv::nfse::membros_v1 {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// The shared constants are held as std::string so that the expected envelopes below can be joined
// with "+". Both spellings are needed: the tests run the 1.00 layout for members such as ISSIntel,
// CIGA, Horus and BHISS, whose messages nevertheless carry NsV2, while FISSLex, Tiplan or GovBr
// carry NsV1. The expected bodies pin which of the two each member writes.
const std::string NsV1(NameSpaceABRASFv1);
const std::string NsV2(NameSpaceABRASFv2);
// The form DSF writes it in: one slash after the scheme.
const std::string NsV2Barra = "http:/www.abrasf.org.br/nfse.xsd";
// CIGA, and Tiplan in its 2.03 layout, are expected to send SOAP actions under this service
// namespace although the table that Cidade writes gives them AcaoCidade. A failure that shows
// AcaoCidade for them means the action was taken from the table instead.
const std::string NsServico(NameSpaceServicoABRASF);
// NsCidade and AcaoCidade differ just in their ending, so an expected action tells which table key
// it came from: ISSIntel's starts with AcaoCidade and its "#", while those of Tiplan, ISSRio and
// BHISS are NsCidade, a slash and the operation. NsCidade ends without a slash; where a member
// declares one, as ISSRio does, the expected text adds it.
const std::string NsCidade = "http://ws.cidade.teste/nfse";
const std::string AcaoCidade = "http://ws.cidade.teste/nfse#";
// Horus builds its service address from this host by putting a label in front of it: "teste." in
// the default environment (UriHorusTeste) and the city's alias in production
// (HorusAliasPerEnvironment). That is why Cidade gives Horus this host and not NsCidade.
const std::string HostHorus = "https://horus.teste";
// Stands for the table's XML namespace host. SpeedGov, ISSRio and ISSRecife append their own
// schema file names to it, so it has to stay without a final slash.
const std::string HostXml = "http://xml.cidade.teste";
// Publica's own namespace, which its messages carry when the table names none.
const std::string NsPublica = "http://www.publica.inf.br";
// Curitiba's own host, the one its published schema's namespace names.
const std::string HostCuritiba = "http://isscuritiba.curitiba.pr.gov.br";

// An empty part counts as found, because find returns 0 for it; a check with an empty expected
// text would therefore pass for any input.
bool Contem(const std::string& texto, const std::string& parte) { return texto.find(parte) != std::string::npos; }

// Succeeds just when the shell reports exit status 0. The output is thrown away, so a failing
// check shows no tool message, and a tool that is not installed (xmllint, xmlsec1) gives false as
// well: the test fails instead of being skipped. The text goes through the shell, which is why
// callers put file paths in single quotes.
bool Executa(const std::string& comando) { return std::system((comando + " >/dev/null 2>&1").c_str()) == 0; }

// Whether a message file passes a published schema of the project's copy
// ("Publica/3/schema_nfse_v03.xsd").
bool ValidaNoSchema(const std::string& arquivo, const std::string& schema) {
    return teste::XmlValidoNoSchema(arquivo, std::string(QUARV_DATA_DIR) + "/schemas/nfse/" + schema);
}

// The request's SOAP body.
std::string Corpo(const TRequisicaoTeste& q) {
    // When no SOAP body can be taken out of the request, the raw request text is returned in its
    // place, so a failed expectation still prints what was sent and not an empty string.
    const std::string c = TServidorCidade::CorpoSoap(q.Corpo);
    return c.empty() ? q.Corpo : c;
}

// Builds a note holding the three groups that the 1.00 layout requires (Servico, PrestadorServico,
// OrgaoGerador); the tests on incomplete notes start from it and cut one out. The id is "N" plus
// the number, so note 902 is expected back with idNota "N902". The rps argument, with series A and
// type 1, has to agree with Nota for the answer to belong to the RPS that was sent.
std::string CompNfse(const std::string& numero, const std::string& rps) {
    return "<CompNfse><Nfse><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
           "</Numero><CodigoVerificacao>CV</CodigoVerificacao><DataEmissao>2024-03-02T10:31:00</DataEmissao>"
           "<IdentificacaoRps><Numero>" + rps + "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps>" +
           teste::ServicoV1() + teste::PrestadorV1() + teste::OrgaoGeradorV1() + "</InfNfse></Nfse></CompNfse>";
}

// Common ground of the tests: a fake city server, an NFS-e component in an environment of its own,
// and helpers to choose the provider, add notes, script answers and cancel. gtest builds a new
// object for each test, so requests, notes and settings never pass from one test to the next;
// inside one test they do pile up, which the tests that loop over providers have to allow for.
class Grupo : public ::testing::Test {
protected:
    void SetUp() override {
        // The providers have to be registered before Cidade picks one by its name. This runs
        // before each test in the same process, so registering again must have no ill effect.
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        // These two values come back in many expected bodies as the Prestador's Cnpj and
        // InscricaoMunicipal, and Nota writes the same pair into each note. Changing them here
        // means changing Nota and those expected texts too.
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        // Gives the component the test certificate that signs the messages. The xmlsec1 checks
        // trust the "ca.pem" in the environment's folder, so a signature made with a certificate
        // from elsewhere would fail them.
        a.UsarCertificado();
        // The schemas installed beside the programs, for the members that
        // validate their messages.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
    }
    // Gives the XML namespace that the table holds for the provider. Publica gets an empty one, so
    // that its messages fall back to NsPublica; ISSCuritiba gets the host that its expected batch
    // namespace is built on; the others get HostXml.
    static std::string XmlDe(const std::string& provedor) {
        if (provedor == "Publica") return {};
        return provedor == "ISSCuritiba" ? HostCuritiba : HostXml;
    }
    // Chapecó served by the provider, its addresses on the fake server.
    void Cidade(const std::string& provedor, const std::string& params = {}, bool comUrl = true,
                const std::string& versao = {}) {
        // The table has two sections: the provider's, with namespaces and actions, then the
        // city's, with its name, state and provider. Production ("Pro") and test ("Hom") keys get
        // equal values, so a test that uses Cidade need not care which environment is active
        // unless the member itself behaves differently by environment, as Horus does.
        std::string t = "[" + provedor + "]\nProNameSpace=" + (provedor == "Horus" ? HostHorus : NsCidade) +
                        "\nHomNameSpace=" + (provedor == "Horus" ? HostHorus : NsCidade) +
                        "\nProSoapAction=" + AcaoCidade + "\nHomSoapAction=" + AcaoCidade +
                        "\nProXMLNameSpace=" + XmlDe(provedor) + "\nHomXMLNameSpace=" + XmlDe(provedor) +
                        "\n[4204202]\nNome=Chapecó\nUF=SC\nProvedor=" + provedor + "\n";
        // This line and the next two append to the text, so they fall into the last section, the
        // city's. Moving them above the "[4204202]" line would put the address, parameters and
        // version under the provider. With comUrl false just the addresses are left out, which is
        // the setup of MissingAddressSendsNothing.
        if (comUrl) t += "ProRecepcionar=" + s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n";
        if (!params.empty()) t += "Params=" + params + "\n";
        if (!versao.empty()) t += "Versao=" + versao + "\n";
        a.UsarCidade(4204202, t);
        // ASSERT macros need a function that returns void, and on failure they leave just this
        // function: the calling test runs on, so the first failure printed, with the provider's
        // name, is the one to read.
        ASSERT_NE(a.Componente.Provider(), nullptr) << provedor;
        // With these follow-up queries off, one emission or one cancellation makes exactly one
        // request. The tests count requests and pick them by position (q[0] the batch, q[1] the
        // cancellation), so switching either on would shift those positions.
        a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
        a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    }
    // Adds a complete note to the component's list and returns the note stored there, so a test
    // can alter it in place before sending. Call Cidade first: the BHISS branch below looks at the
    // provider already configured. Each call adds one more note, hence the Clear calls before a
    // new batch in the same test.
    TNFSe& Nota(const std::string& numero = "15") {
        TNFSe& n = a.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = numero;
        n.IdentificacaoRps.Serie = "A";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
        // The three amounts agree with each other: 5 % of 100 is 5. The rate is given as 5, and
        // the expected messages show how each member writes it: "0.0500" where it is divided by
        // 100 (ISSIntel, MetropolisWeb, ISSRio) and "5.0000" where it is not (DSF, Horus, GovBr).
        n.Servico.Valores.ValorServicos = 100;
        n.Servico.Valores.ValorIss = 5;
        n.Servico.Valores.Aliquota = 5;
        n.Servico.Valores.IssRetido = stNormal;
        // One value, several written forms: "01.07" stays as it is for FISSLex, DSF or geNFe,
        // becomes "1.07" for ISSIntel and BHISS, "0107" for Tiplan, ISSRio and Kalana, and "107"
        // for Abaco.
        n.Servico.ItemListaServico = "01.07";
        n.Servico.Discriminacao = "Suporte";
        n.Servico.CodigoMunicipio = "4204202";
        n.Prestador.IdentificacaoPrestador.CpfCnpj = "12345678000195";
        n.Prestador.IdentificacaoPrestador.InscricaoMunicipal = "123";
        // The "&" makes each batch prove its escaping: Envelopes expects "A &amp; B" in the
        // message itself, before any second escaping for the envelope.
        n.Tomador.RazaoSocial = "A & B";
        // The BHISS member validates before sending, so without these fields no BHISS test would
        // get as far as the server. BHISSValidatesBeforeSending takes the tax code and the address
        // away again, one at a time, to provoke the two refusals.
        if (a.Componente.Configuracoes().Geral().Provedor == proBHISS) {
            // What the city's schema requires of an RPS.
            n.Servico.CodigoTributacaoMunicipio = "010700188";
            TEndereco& e = n.Tomador.Endereco;
            e.Endereco = "Rua da Bahia";
            e.Numero = "1000";
            e.Bairro = "Centro";
            e.CodigoMunicipio = "3106200";
            e.UF = "MG";
            e.CEP = "30160011";
        }
        return n;
    }
    // Every request is answered with corpo (the SOAP body).
    void Responder(std::function<std::string(const TRequisicaoTeste&)> corpo, int status = 200) {
        // Sets the route for the one address that Cidade hands out. Calling Responder again in the
        // same test changes the answer from then on. A callback that captures a string by
        // reference can also change its answer without a new route, provided the string is still
        // alive whenever a request arrives.
        s.Rota("POST", "/ws", [corpo, status](const TRequisicaoTeste& q) {
            return TServidorCidade::Soap11(corpo(q), status);
        });
    }
    // Sends a cancellation and returns the component's own response object, not a copy. The next
    // cancellation overwrites it, so a reference kept from an earlier call then shows the newer
    // result.
    const TNFSeCancelaNFSeResponse& Cancelar(const std::string& numero = "900") {
        TInfCancelamento c;
        c.NumeroNFSe = numero;
        c.CodCancelamento = "1";
        // The accents matter: NFEletronica is expected to send this reason as "Erro de digitacao",
        // without them.
        c.MotCancelamento = "Erro de digitação";
        a.Componente.SolicitarCancelamento(c);
        return a.Componente.WebService().CancelaNFSe;
    }
    // Stores the text under the provider's name and returns the path, which the callers pass on to
    // xmlsec1 or to a schema check. Each sample must also be well-formed XML; if it is not, the
    // failure is recorded but the path still comes back, so the later checks run too.
    std::string Amostra(const std::string& provedor, const std::string& nome, const std::string& texto) {
        const std::string arquivo = rtl::teste::GuardarAmostra("nfse/" + provedor, nome, texto);
        EXPECT_TRUE(Executa("xmllint --noout '" + arquivo + "'")) << arquivo;
        return arquivo;
    }
    // The NFS-e files saved (not the messages kept beside them, "-comp-nfse.xml"
    // and "-ger-nfse.xml").
    std::vector<std::string> NotasSalvas() {
        std::vector<std::string> r;
        // The neighbours end in the very suffix that was asked for, so the suffix alone cannot
        // tell them apart from the notes and their longer endings have to be excluded by name.
        for (const std::string& f : a.Arquivos("-nfse.xml"))
            if (!Contem(f, "-comp-nfse.xml") && !Contem(f, "-ger-nfse.xml")) r.push_back(f);
        return r;
    }

    // Declared before the environment, so it is destroyed after it: the component goes away while
    // the server it talks to still exists. Keep this order.
    TServidorCidade s;
    // The environment is named after the running test. gtest has a current test just while one is
    // running, so this fixture can be created by gtest alone and not, for instance, by a global
    // object.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// Emission and cancellation of each provider: the wrapper, the SOAP action
// and where the answer is found.

struct TCaso {
    // The cases are filled by position, so a new field belongs at the end and needs a default, or
    // the existing rows would shift or stop compiling. Provedor also becomes the name of the
    // generated test, so it must be unique in the list and made of letters, digits or underscores.
    const char* Provedor;
    // AcaoEnvio is compared in full, with "" meaning that no action is expected. CorpoEnvio is
    // compared as a prefix, so a row can stop after the part that tells its wrapper apart from the
    // others: the operation, the header and the start of the batch.
    std::string AcaoEnvio, CorpoEnvio;        // the batch: SOAP action and how the body starts
    std::string AcaoCancela, CorpoCancela;    // the cancellation
    std::string Resultado;                    // the element that carries the answer ("" the body itself)
    bool Escapado;                            // the answer escaped inside Resultado
    // These parts are looked up in the message before it was escaped or put into CDATA, so they
    // are written as plain XML even for members whose envelope carries it escaped.
    std::vector<std::string> Mensagem;        // parts of the batch message
    bool Assinado;                            // the batch is signed
    const char* IdAttr = "Id";
    std::string ResultadoCancela = {};       // the cancellation's element, when not Resultado
    bool Esquema = false;                    // the batch is checked against the 1.00 schema
    std::string RaizEnvio = "EnviarLoteRpsResposta";   // the root of the batch answer
    std::string SoapEnvio = "x", SoapCancela = "x";    // the SOAP body's element around the answer
    bool CancelaSemRaiz = false;             // the cancellation's answer is the content of Resultado
    bool RpsAssinado = false;                // each RPS is signed, the batch not
};

// Joins the common fixture with gtest's parameter support; the test below then runs once for each
// TCaso in the list that follows it.
class Envelopes : public Grupo, public ::testing::WithParamInterface<TCaso> {};

// Sends one batch and one cancellation through a provider and checks both sides of the exchange:
// the envelope that left (action, wrapper, message, signature) and that the answer was found where
// this city puts it. The scripted server wraps each answer as the case describes, so a member that
// looks in the wrong element ends up without its protocol.
TEST_P(Envelopes, BatchAndCancellation) {
    const TCaso& c = GetParam();
    Cidade(c.Provedor);
    // (the access key, where the member sends none without it)
    if (a.Componente.Provider()->ConfigGeral().Autenticacao.RequerChaveAcesso)
        a.Componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave-acesso";
    Nota();
    Responder([&](const TRequisicaoTeste& q) {
        // The same route serves both calls, so the request's text decides the answer. The whole
        // envelope is searched, which also works for Lexsom, whose operation is CancelamentoNFSE
        // but whose message inside is CancelarNfseEnvio.
        const bool canc = Contem(q.Corpo, "Cancelar") || Contem(q.Corpo, "CANCELAR");
        // The cancellation answer names note 900, the default number of Cancelar. For
        // SilTecnologia, the row with CancelaSemRaiz, the CancelarNfseResposta root is left out
        // and Cancelamento stands directly in the result element. The batch answer carries the
        // protocol P1 that is checked below.
        const std::string r =
            canc ? std::string(c.CancelaSemRaiz ? "" : "<CancelarNfseResposta xmlns=\"" + NsV1 + "\">") +
                       "<Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento><IdentificacaoNfse><Numero>900"
                       "</Numero></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                       "</Pedido><DataHoraCancelamento>2024-03-03T09:00:00</DataHoraCancelamento><InfConfirmacaoCancelamento>"
                       "<Sucesso>true</Sucesso><DataHora>2024-03-03T09:00:00</DataHora></InfConfirmacaoCancelamento>"
                       "</Confirmacao></Cancelamento>" + (c.CancelaSemRaiz ? "" : "</CancelarNfseResposta>")
                 : "<" + c.RaizEnvio + " xmlns=\"" + NsV1 + "\"><NumeroLote>10</NumeroLote><Protocolo>P1</Protocolo></" +
                       c.RaizEnvio + ">";
        // Cities that return the document as a string need it escaped inside the result element;
        // the others return it as child elements. Both then have to lead to the same result.
        const std::string dentro = c.Escapado ? xml::EscapeText(r) : r;
        // The cancellation may use a result element of its own. Kalana shows why this is decided
        // per call: its Resultado is empty, so the batch answer is the SOAP body itself, while its
        // cancellation comes back escaped in "outputXML".
        const std::string& e = canc && !c.ResultadoCancela.empty() ? c.ResultadoCancela : c.Resultado;
        const std::string& x = canc ? c.SoapCancela : c.SoapEnvio;
        // With no result element the answer goes bare into the body, and Escapado then has no
        // effect. Otherwise the outer element is "x" unless the case names one, which shows that
        // most members here do not depend on the wrapper's name; MetropolisWeb's row gives real
        // names for it.
        return e.empty() ? r : "<" + x + "><" + e + ">" + dentro + "</" + e + "></" + x + ">";
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1") << e.ArquivoRetorno;
    const TNFSeCancelaNFSeResponse& k = Cancelar();
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto() << k.ArquivoRetorno;
    const auto q = s.Recebidas();
    // Two requests exactly, in the order of the calls. The rest of the test indexes q, so it stops
    // here if a query was added or a call was refused before sending.
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), c.AcaoEnvio);
    // rfind with position 0 can match just at the start of the text, so a result of 0 means
    // "starts with". The same form is used for the prefix checks throughout these tests.
    EXPECT_EQ(Corpo(q[0]).rfind(c.CorpoEnvio, 0), 0u) << Corpo(q[0]).substr(0, 400);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[1]), c.AcaoCancela);
    EXPECT_EQ(Corpo(q[1]).rfind(c.CorpoCancela, 0), 0u) << Corpo(q[1]).substr(0, 400);
    for (const std::string& m : c.Mensagem) EXPECT_TRUE(Contem(e.ArquivoEnvio, m)) << m << "\n" << e.ArquivoEnvio;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "A &amp; B")) << e.ArquivoEnvio;
    Amostra(c.Provedor, "envio-soap.xml", q[0].Corpo);
    Amostra(c.Provedor, "cancelamento-soap.xml", q[1].Corpo);
    const std::string msg = Amostra(c.Provedor, "lote.xml", e.ArquivoEnvio);
    // Checks the structure of the batch against the 1.00 schema. The members write other
    // namespaces than the one the schema file declares, so the text is adapted first; what is
    // being tested is the elements and their order, not the namespace.
    if (c.Esquema) {
        // The batch of the 1.00 layout with its version attribute (FISSLex
        // names its ids "id"): valid against the schema.
        const std::string xsd = std::string(QUARV_DATA_DIR) + "/schemas/nfse/ABRASF/1.00/nfse_v100.xsd";
        const std::string texto = rtl::ReadFileBytes(xsd);
        // Finds the schema's own namespace: 17 is the length of the searched text, quote included,
        // so i points at the first character of the value and the next line reads up to the
        // closing quote.
        const size_t i = texto.find("targetNamespace=\"") + 17;
        const std::string alvo = texto.substr(i, texto.find('"', i) - i);
        // The namespace is swapped in a copy. The signature check further down reads the untouched
        // file in msg, because a changed namespace would change the digest and make a good
        // signature fail. The quotes are part of the searched text, so a namespace that is just
        // the beginning of a longer one is left alone.
        std::string lote = e.ArquivoEnvio;
        for (const std::string& ns : {NsV2, NsV2Barra})
            lote = rtl::StringReplace(lote, "\"" + ns + "\"", "\"" + alvo + "\"", rtl::rfReplaceAll);
        EXPECT_EQ(a.Componente.ValidarXml(lote, xsd), "");
    }
    // With no DTD at hand, xmlsec1 has to be told which attribute is the id of LoteRps and InfRps,
    // or it could not resolve a reference to "Lote_10". IdAttr holds the spelling, "Id" or "id",
    // since XML names are case-sensitive. The XPath picks the Signature that is a direct child of
    // the root, the one of the batch.
    if (c.Assinado) {
        const std::string id = std::string(" --id-attr:") + c.IdAttr;
        EXPECT_TRUE(Executa("xmlsec1 --verify" + id + " LoteRps" + id + " InfRps --node-xpath \"/*/*[local-name()="
                            "'Signature']\" --trusted-pem '" + a.Pasta + "/ca.pem' '" + msg + "'"));
    } else if (c.RpsAssinado) {
        // Here the Signature is looked for as a child of Rps, so a batch signed as a whole would
        // not satisfy this check. The batch holds a single note, so there is one such signature to
        // verify.
        const std::string id = std::string(" --id-attr:") + c.IdAttr + " InfRps";
        EXPECT_TRUE(Executa("xmlsec1 --verify" + id + " --node-xpath \"//*[local-name()='Rps']/*[local-name()="
                            "'Signature']\" --trusted-pem '" + a.Pasta + "/ca.pem' '" + msg + "'"));
    } else {
        // A member listed as unsigned must not sign at all; without this line an unexpected
        // signature would go unnoticed.
        EXPECT_FALSE(Contem(e.ArquivoEnvio, "<Signature"));
    }
}

// The address Horus is expected to build from HostHorus in the default, non-production
// environment: the label "teste." before the host and the service path after it. It serves as the
// start of both SOAP actions in the Horus row.
const std::string UriHorusTeste = "https://teste.horus.teste/service?wsdl";

// One row for each member, and one test named after each row. Most differences lie in four places:
// whether an action is sent, which header goes before the message, whether the message travels as
// XML, escaped or in CDATA, and which element holds the answer. Read a row against TCaso field by
// field: the long tails, as in SilTecnologia's and GovBr's, repeat defaults just to reach the last
// flags, CancelaSemRaiz and RpsAssinado.
INSTANTIATE_TEST_SUITE_P(
    Providers, Envelopes,
    ::testing::Values(
        // Signed messages carried as XML: the operations declare their
        // namespace themselves (no prefix of the envelope in scope).
        TCaso{"ISSIntel", AcaoCidade + "RecepcionarLoteRps",
              "<RecepcionarLoteRps xmlns=\"" + NsCidade + "\"><EnviarLoteRpsEnvio xmlns=\"" + NsV2 +
                  "\"><LoteRps Id=\"Lote_10\" versao=\"1.00\">",
              AcaoCidade + "CancelarNfse",
              "<CancelarNfse xmlns=\"" + NsCidade + "\"><CancelarNfseEnvio xmlns=\"" + NsV2 + "\">", "", false,
              {"<Aliquota>0.0500</Aliquota>", "<ItemListaServico>1.07</ItemListaServico>"}, true, "Id", {}, true},
        TCaso{"CIGA", NsServico + "/RecepcionarLoteRps",
              "<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg><![CDATA[<cabecalho versao=\"1.00\" xmlns=\"" + NsV2 +
                  "\"><versaoDados>1.00</versaoDados></cabecalho>]]></nfseCabecMsg><nfseDadosMsg><![CDATA[<EnviarLoteRpsEnvio",
              NsServico + "/CancelarNfse", "<nfse:CancelarNfseRequest><nfseCabecMsg><![CDATA[", "outputXML", true,
              {"<LoteRps Id=\"Lote_10\" versao=\"1.00\">"}, false, "Id", {}, true},
        TCaso{"FISSLex", "FISS-LEXaction/AWS_RECEPCIONARLOTERPS.Execute",
              "<fiss:WS_RecepcionarLoteRps.Execute><fiss:Enviarloterpsenvio>&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV1 +
                  "\"&gt;&lt;LoteRps id=\"Lote_10\"&gt;",
              "FISS-LEXaction/AWS_CANCELARNFSE.Execute", "<fiss:WS_CancelarNfse.Execute><fiss:Cancelarnfseenvio>&lt;",
              "Enviarloterpsresposta", true, {"<ItemListaServico>01.07</ItemListaServico>"}, true, "id",
              "Cancelarnfseresposta"},
        TCaso{"DSF", "",
              "<nfse:RecepcionarLoteRpsV3><arg0><![CDATA[<ns2:cabecalho versao=\"3\" xmlns:ns2=\"" + NsV2Barra +
                  "\"><versaoDados>3</versaoDados></ns2:cabecalho>]]></arg0><arg1><![CDATA[<EnviarLoteRpsEnvio xmlns=\"" +
                  NsV2Barra + "\"><LoteRps Id=\"Lote_10\" versao=\"1.00\">",
              "", "<nfse:CancelarNfseV3><arg0><![CDATA[<ns2:cabecalho", "return", true,
              {"<ValorPis>0.00</ValorPis>", "<ValorCsll>0.00</ValorCsll>", "<Aliquota>5.0000</Aliquota>"}, true, "Id",
              {}, true},
        TCaso{"Horus", UriHorusTeste + "#EnviarLoteRpsEnvio",
              "<ser:EnviarLoteRpsEnvio><xml>&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV2 +
                  "\"&gt;&lt;LoteRps Id=\"Lote_10\" versao=\"1.00\"&gt;",
              UriHorusTeste + "#CancelarNfseEnvio", "<ser:CancelarNfseEnvio><xml>&lt;CancelarNfseEnvio", "return", true,
              {"<Aliquota>5.0000</Aliquota>"}, false, "Id", {}, true},
        TCaso{"SpeedGov", "",
              "<nfse:RecepcionarLoteRps><header>&lt;p:cabecalho versao=\"1\" xmlns:p=\"" + HostXml +
                  "/cabecalho_v1.xsd\"&gt;&lt;versaoDados&gt;1&lt;/versaoDados&gt;&lt;/p:cabecalho&gt;</header>"
                  "<parameters>&lt;p:EnviarLoteRpsEnvio xmlns:p=\"" + HostXml + "/enviar_lote_rps_envio_v1.xsd\"",
              "", "<nfse:CancelarNfse><header>", "return", true,
              {"<p1:ItemListaServico>01.07</p1:ItemListaServico>", "xmlns:p1=\"" + HostXml + "/tipos_v1.xsd\"",
               "<p:LoteRps Id=\"Lote_10\">"},
              false, "Id", {}, false, "RecepcionarLoteRpsResposta"},
        TCaso{"Publica", "",
              "<ns2:RecepcionarLoteRps><XML><![CDATA[<EnviarLoteRpsEnvio xmlns=\"" + NsPublica +
                  "\"><LoteRps id=\"Lote_10\" versao=\"1.00\">",
              "", "<ns2:CancelarNfse><XML><![CDATA[<CancelarNfseEnvio", "return", true,
              {"<InfRps id=\"Rps_15A\">"}, true, "id"},
        TCaso{"MetropolisWeb", "",
              "<end:RecepcionarLoteRps><RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho versao=\"1.00\" xmlns=\"" +
                  NsV1 + "\"&gt;",
              "", "<end:CancelarNfse><CancelarNfseRequest><nfseCabecMsg>", "outputXML", true,
              {"<Aliquota>0.0500</Aliquota>"}, true, "id", {}, false, "EnviarLoteRpsResposta",
              "RecepcionarLoteRpsResponse", "CancelarNfseResponse"},
        TCaso{"Lexsom", "http://tempuri.org/RecebeLoteRPS",
              "<RecebeLoteRPS xmlns=\"http://tempuri.org/\"><xml><EnviarLoteRpsEnvio xmlns=\"" + NsV1 +
                  "\"><LoteRps id=\"Lote_10\">",
              "http://tempuri.org/CancelamentoNFSE",
              "<CancelamentoNFSE xmlns=\"http://tempuri.org/\"><xml><CancelarNfseEnvio", "RecebeLoteRPSResult", false,
              {"<ItemListaServico>1.07</ItemListaServico>"}, true, "id", "CancelamentoNFSEResult"},
        TCaso{"DBSeller", "",
              "<e:RecepcionarLoteRps><xml><![CDATA[<EnviarLoteRpsEnvio xmlns=\"" + NsV1 + "\"><LoteRps><NumeroLote>10",
              "", "<e:CancelarNfse><xml><![CDATA[<CancelarNfseEnvio", "return", true, {"<Rps><InfRps><IdentificacaoRps>"},
              true},
        TCaso{"Contass", "",
              "<e:RecepcionarLoteRps><xml><![CDATA[<EnviarLoteRpsEnvio xmlns=\"" + NsV1 + "\"><LoteRps><NumeroLote>10",
              "", "<e:CancelarNfse><xml><![CDATA[<CancelarNfseEnvio", "return", true, {"<Rps><InfRps><IdentificacaoRps>"},
              true},
        TCaso{"Tiplan", NsCidade + "/RecepcionarLoteRps",
              "<RecepcionarLoteRpsRequest xmlns=\"" + NsCidade + "\"><inputXML>&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV1 +
                  "\"&gt;&lt;LoteRps Id=\"Lote_10\"&gt;",
              NsCidade + "/CancelarNfse", "<CancelarNfseRequest xmlns=\"" + NsCidade + "\"><inputXML>&lt;CancelarNfseEnvio",
              "outputXML", true, {"<ItemListaServico>0107</ItemListaServico>"}, true},
        TCaso{"SilTecnologia", "",
              "<ns2:recepcionarLoteRps><xml><![CDATA[<EnviarLoteRpsEnvio xmlns=\"" + NsV1 + "\"><LoteRps Id=\"Lote_10\">", "",
              "<ns2:cancelarNfse><xml><![CDATA[<CancelarNfseEnvio", "return", true, {"<ItemListaServico>01.07"}, true, "Id",
              {}, false, "EnviarLoteRpsResposta", "x", "x", true},
        TCaso{"ISSRio", NsCidade + "/RecepcionarLoteRps",
              "<RecepcionarLoteRpsRequest xmlns=\"" + NsCidade + "/\"><inputXML>&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV1 +
                  "\"&gt;&lt;LoteRps Id=\"Lote_10\"&gt;",
              NsCidade + "/CancelarNfse", "<CancelarNfseRequest xmlns=\"" + NsCidade + "/\"><inputXML>&lt;CancelarNfseEnvio",
              "outputXML", true, {"<ItemListaServico>0107</ItemListaServico>", "<Aliquota>0.0500</Aliquota>"}, false},
        TCaso{"ISSRecife", NsCidade + "/RecepcionarLoteRps",
              "<RecepcionarLoteRpsRequest xmlns=\"" + NsCidade + "/\"><inputXML>&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV1 +
                  "\"&gt;",
              NsCidade + "/CancelarNfse", "<CancelarNfseRequest xmlns=\"" + NsCidade + "/\"><inputXML>", "outputXML", true,
              {"<ValorServicos>100.00</ValorServicos><ValorTotalRecebido>0.00</ValorTotalRecebido><ValorPis>0.00</ValorPis>",
               "<ValorCsll>0.00</ValorCsll><IssRetido>2</IssRetido><ValorIss>5.00</ValorIss>"},
              false},
        TCaso{"BHISS", NsCidade + "/RecepcionarLoteRps",
              "<ws:RecepcionarLoteRpsRequest><nfseCabecMsg><![CDATA[<cabecalho versao=\"1.00\" xmlns=\"" + NsV2 +
                  "\"><versaoDados>1.00</versaoDados></cabecalho>]]></nfseCabecMsg><nfseDadosMsg><![CDATA[<EnviarLoteRpsEnvio"
                  " xmlns=\"" + NsV2 + "\"><LoteRps Id=\"Lote_10\" versao=\"1.00\">",
              NsCidade + "/CancelarNfse", "<ws:CancelarNfseRequest><nfseCabecMsg><![CDATA[", "outputXML", true,
              {"<ItemListaServico>1.07</ItemListaServico>"}, true},
        TCaso{"ISSNatal", "",
              "<wsn:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho versao=\"1\" xmlns=\"" + NsV1 +
                  "\"&gt;&lt;versaoDados&gt;1&lt;/versaoDados&gt;&lt;/cabecalho&gt;</nfseCabecMsg><nfseDadosMsg>"
                  "&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV1 + "\"&gt;&lt;LoteRps Id=\"Lote_10\"&gt;",
              "", "<wsn:CancelarNfseRequest><nfseCabecMsg>&lt;cabecalho", "outputXML", true,
              {"<BaseCalculo>0.00</BaseCalculo>", "<ItemListaServico>01.07</ItemListaServico>"}, true},
        TCaso{"Kalana", "", "<wsn:EnviarLoteRpsEnvio><Chave>chave-acesso</Chave><LoteRps Id=\"Lote_10\"><NumeroLote>10",
              "", "<wsn:CancelarNfseRequest><nfseCabecMsg>&lt;cabecalho versao=\"1.00\" xmlns=\"" + NsV1 + "\"&gt;",
              "", true, {"<ItemListaServico>0107</ItemListaServico>"}, false, "Id", "outputXML"},
        TCaso{"GovBr", "http://tempuri.org/INFSEGeracao/RecepcionarLoteRps",
              "<tem:RecepcionarLoteRps><tem:xmlEnvio>&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV1 +
                  "\"&gt;&lt;LoteRps id=\"Lote_10\"&gt;",
              "http://tempuri.org/INFSEGeracao/CancelarNfse", "<tem:CancelarNfse><tem:xmlEnvio>&lt;CancelarNfseEnvio",
              "outputXML", true, {"<Aliquota>5.0000</Aliquota>", "<InfRps id=\"Rps_15A\">"}, false,
              "id", {}, false, "EnviarLoteRpsResposta", "x", "x", false, true},
        TCaso{"geNFe", "urn:NFSE#RecepcionarLoteRPS",
              "<ns1:RecepcionarLoteRPSRequest xmlns:ns1=\"urn:NFSE\"><inputXML>&lt;EnviarLoteRpsEnvio xmlns=\"" + NsV1 +
                  "\"&gt;&lt;LoteRps id=\"Lote_10\"&gt;",
              "urn:NFSE#CancelarNfse", "<ns1:CancelarNfseRequest xmlns:ns1=\"urn:NFSE\"><inputXML>&lt;CancelarNfseEnvio",
              "outputXML", true, {"<ItemListaServico>01.07</ItemListaServico>"}, true, "id"},
        TCaso{"Abaco", NsCidade + "/action/ARECEPCIONARLOTERPS.Execute",
              "<e:RecepcionarLoteRPS.Execute><e:Nfsecabecmsg>&lt;cabecalho versao=\"201001\" xmlns=\"" + NsCidade +
                  "\"&gt;&lt;versaoDados&gt;V2010&lt;/versaoDados&gt;&lt;/cabecalho&gt;</e:Nfsecabecmsg><e:Nfsedadosmsg>"
                  "&lt;EnviarLoteRpsEnvio xmlns=\"" + NsCidade + "\"&gt;&lt;LoteRps id=\"L10\"&gt;",
              NsCidade + "/action/ACANCELARNFSE.Execute", "<e:CancelarNfse.Execute><e:Nfsecabecmsg>&lt;cabecalho",
              "Outputxml", true, {"<InfRps id=\"15A\">", "<ItemListaServico>107</ItemListaServico>",
                                  "<Aliquota>0.0500</Aliquota>"}, true, "id"}),
    [](const auto& i) { return std::string(i.param.Provedor); });

// ---------------------------------------------------------------------------
// ISSIntel

TEST_F(Grupo, ISSIntelRateItemAndErrorLists) {
    // The same note is written twice with a rate of zero, and the nature of the operation alone
    // decides: with no4 the rate appears as "0.0000", with no1 the element is left out. The note
    // belongs to the component, so the change made between the two calls to Escrever is seen by
    // the second one.
    Cidade("ISSIntel", "NaoDividir100:");
    TNFSe& n = Nota();
    n.NaturezaOperacao = no4;
    n.Servico.Valores.Aliquota = 0;
    const std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<Aliquota>0.0000</Aliquota>")) << x;
    EXPECT_TRUE(Contem(x, "<ItemListaServico>1.07</ItemListaServico>")) << x;
    n.NaturezaOperacao = no1;
    EXPECT_FALSE(Contem(a.Escrever(n), "<Aliquota>"));

    // Items with lower-case elements give one error each, the standard ones
    // theirs, and an "&" of a text reaches the reader as an entity.
    Responder([](const TRequisicaoTeste&) {
        // Two items of one list: the first with lower-case element names, the second with the
        // standard ones. The "&amp;" is part of the XML here, so the description must be read back
        // with a plain "&".
        return "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><codigo>E1</codigo><mensagem>Falta &amp;"
               " sobra</mensagem><correcao>C1</correcao></MensagemRetorno><MensagemRetorno><Codigo>E2</Codigo>"
               "<Mensagem>Outra</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    // Exactly two, so an item must not be reported by both ways of reading the list, nor come out
    // empty from the wrong one.
    ASSERT_EQ(e.Erros.Count(), 2) << e.Erros.Texto();
    // The order is not that of the answer: E1 comes first in the document, yet E2 is the first
    // error, so the standard items are listed before the lower-case ones.
    EXPECT_EQ(e.Erros[0].Codigo, "E2");
    EXPECT_EQ(e.Erros[1].Codigo, "E1");
    EXPECT_EQ(e.Erros[1].Descricao, "Falta & sobra");
    EXPECT_EQ(e.Erros[1].Correcao, "C1");
}

// ---------------------------------------------------------------------------
// CIGA

TEST_F(Grupo, CIGAErrorPageBecomesOneError) {
    Cidade("CIGA");
    Nota();
    // The route is set directly because Responder would wrap the text in a SOAP envelope, and this
    // test needs a server that fails with a plain HTML page and status 500.
    s.Rota("POST", "/ws", [](const TRequisicaoTeste&) {
        TRespostaTeste r;
        r.Status = 500;
        r.ContentType = "text/html; charset=utf-8";
        // Holds one of each thing that has to be dealt with: the text wanted is in the element of
        // class "error", with a tag in the middle of it, a script that must vanish with its
        // content and an entity to decode. The title and the footer stand outside and must not
        // reach the message.
        r.Corpo = "<!DOCTYPE html>\n<html><head><title>Erro</title></head><body><div class=\"error\">Serviço "
                  "<b>indisponível</b><script>alert('x')</script> &amp; fora do ar</div><p>rodapé</p></body></html>";
        return r;
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    // One error and no more: neither the HTTP status nor the unreadable answer may add a second
    // entry beside the page's own text.
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Codigo, "");
    EXPECT_EQ(e.Erros[0].Descricao, "Serviço indisponível & fora do ar");
    EXPECT_EQ(e.Erros[0].Correcao, "");
    // The request stays saved beside the answer.
    EXPECT_FALSE(a.Arquivos("-env-lot.xml").empty());
    EXPECT_FALSE(a.Arquivos("-rec.xml").empty());
}

// The first answer has the cancellation in RetCancelamento and NfseCancelamento, a different path
// from the one Envelopes uses for the same provider, and every value is expected from there. No
// situation is filled in and no "-procCancNFSe.xml" file is saved. The second answer is empty and
// must become an error.
TEST_F(Grupo, CIGACancellationReadsItsOwnAnswer) {
    Cidade("CIGA");
    Responder([](const TRequisicaoTeste&) {
        return "<CancelarNfseResponse><outputXML>" +
               xml::EscapeText("<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Pedido><InfPedidoCancelamento"
                               " Id=\"C9\"><IdentificacaoNfse><Numero>900</Numero><Cnpj>12345678000195</Cnpj>"
                               "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento></InfPedidoCancelamento>"
                               "</Pedido><DataHora>2024-03-03T09:00:00</DataHora></NfseCancelamento></RetCancelamento>"
                               "</CancelarNfseResposta>") +
               "</outputXML></CancelarNfseResponse>";
    });
    const TNFSeCancelaNFSeResponse& k = Cancelar();
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.RetCancelamento->DataHora, rtl::EncodeDate(2024, 3, 3) + rtl::EncodeTime(9, 0, 0, 0));
    EXPECT_EQ(k.RetCancelamento->Pedido.InfID.ID, "C9");
    EXPECT_EQ(k.RetCancelamento->Pedido.IdentificacaoNfse.Numero, "900");
    EXPECT_EQ(k.RetCancelamento->Situacao, "");
    EXPECT_TRUE(a.Arquivos("-procCancNFSe.xml").empty());

    // Replaces the route. This answer stands directly in the SOAP body, without outputXML, and
    // holds nothing, so the cancellation is not confirmed: X209 and not a silent success.
    Responder([](const TRequisicaoTeste&) { return std::string("<CancelarNfseResposta/>"); });
    // k2 refers to the same object as k above, so the values checked earlier are gone after this
    // call. That there is one error also shows that nothing of the first, successful call is
    // carried over.
    const TNFSeCancelaNFSeResponse& k2 = Cancelar();
    ASSERT_EQ(k2.Erros.Count(), 1);
    EXPECT_EQ(k2.Erros[0].Codigo, "X209");
}

// ---------------------------------------------------------------------------
// FISSLex

TEST_F(Grupo, FISSLexQueriesTravelAsTheirContent) {
    // The query is sent in another form than FISSLex's batch: the batch is escaped text with its
    // root element, while here the children of the message stand as plain XML in the parameter
    // element, with no root of their own.
    Cidade("FISSLex");
    Responder([](const TRequisicaoTeste&) {
        // The answer mirrors the request: NumeroLote and Situacao stand directly in the result
        // element. Situation "4" has to be read from there without a document root around it.
        return "<WS_ConsultarSituacaoLoteRps.ExecuteResponse><Consultarsituacaoloterpsresposta><NumeroLote>10"
               "</NumeroLote><Situacao>4</Situacao></Consultarsituacaoloterpsresposta>"
               "</WS_ConsultarSituacaoLoteRps.ExecuteResponse>";
    });
    a.Componente.ConsultarSituacao("P1", "10");
    const TNFSeConsultaSituacaoResponse& r = a.Componente.WebService().ConsultaSituacao;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.Situacao, "4");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "FISS-LEXaction/AWS_CONSULTARSITUACAOLOTERPS.Execute");
    // Compared in full and not as a prefix, so that a stray root element, namespace or signature
    // in the query would be caught.
    EXPECT_EQ(Corpo(q[0]), "<fiss:WS_ConsultarSituacaoLoteRps.Execute><fiss:Consultarsituacaoloterpsenvio><Prestador>"
                           "<Cnpj>12345678000195</Cnpj><InscricaoMunicipal>123</InscricaoMunicipal></Prestador>"
                           "<Protocolo>P1</Protocolo></fiss:Consultarsituacaoloterpsenvio>"
                           "</fiss:WS_ConsultarSituacaoLoteRps.Execute>");
    Amostra("FISSLex", "consulta-situacao-soap.xml", q[0].Corpo);
}

// Three queries in a row on one component, each with its own result element straight in the SOAP
// body. The notes loaded by one query are replaced by the next, which the counts 2, 1 and 0 show.
TEST_F(Grupo, FISSLexAnswersReadFromTheBody) {
    Cidade("FISSLex");
    // A batch answer with errors still loads the notes it holds.
    Responder([](const TRequisicaoTeste&) {
        return "<R><ListaMensagemRetorno><MensagemRetorno><Codigo>E9</Codigo><Mensagem>Aviso</Mensagem>"
               "</MensagemRetorno></ListaMensagemRetorno><SituacaoLoteRps>4</SituacaoLoteRps><Consultarloterpsresposta>"
               "<ListaNfse><CompNfse><tcCompNfse>" + CompNfse("900", "15").substr(9, CompNfse("900", "15").size() - 20) +
               "</tcCompNfse></CompNfse>" + CompNfse("901", "16") + "</ListaNfse></Consultarloterpsresposta></R>";
    });
    a.Componente.ConsultarLoteRps("P1", "10");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    // The error E9 makes the query unsuccessful, yet the situation and both notes are still taken:
    // for this member, an error list in a batch answer does not stop the reading.
    EXPECT_FALSE(l.Sucesso);
    EXPECT_EQ(l.Situacao, "4");
    // Both shapes of a list entry count: the first note is nested one level deeper, in tcCompNfse,
    // the second stands directly in the list.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2) << l.Erros.Texto();
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "901");

    Responder([](const TRequisicaoTeste&) {
        return "<R><Consultarnfserpsresposta>" + CompNfse("902", "17") + "</Consultarnfserpsresposta></R>";
    });
    a.Componente.ConsultarPorRps("17", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& p = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(p.Sucesso) << p.Erros.Texto();
    EXPECT_EQ(p.NumeroNota, "902");
    EXPECT_EQ(p.idNota, "N902");
    // One note, not three: the two that the batch query loaded are no longer in the list.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);

    Responder([](const TRequisicaoTeste&) { return std::string("<R><Consultarnfseresposta/></R>"); });
    a.Componente.ConsultarPorNumero("903");
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    ASSERT_EQ(c.Erros.Count(), 1);
    // An empty result element means no list of notes at all, which is reported as X202. The list
    // is left empty afterwards, so the note of the earlier query cannot be taken for an answer to
    // this one.
    EXPECT_EQ(c.Erros[0].Codigo, "X202");
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
}

// ---------------------------------------------------------------------------
// SpeedGov, Publica and MetropolisWeb

TEST_F(Grupo, SpeedGovRefusesTheSingleEmission) {
    Cidade("SpeedGov");
    Nota();
    // The note is there and the address is set, so the refusal can come just from the mode: this
    // member has no single emission. X001 is given before anything is sent, as the empty request
    // list shows.
    a.Componente.EmitirLote("10", mdGerarNFSe);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_TRUE(Contem(e.Erros.Texto(), "X001")) << e.Erros.Texto();
    EXPECT_TRUE(s.Recebidas().empty());
}

// The single emission of Publica from all sides: too many notes, one good note, then two answers
// without a note. The reference e stays bound to the component's response for the whole test and
// shows the result of the latest emission.
TEST_F(Grupo, PublicaSingleEmission) {
    Cidade("Publica");
    Nota("15");
    Nota("16");
    a.Componente.EmitirLote("10", mdGerarNFSe);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    EXPECT_EQ(e.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de 1 RPS) excedido. Quantidade atual: 2");
    // The limit is checked before sending: two notes against a maximum of one leave the server
    // without any request.
    EXPECT_TRUE(s.Recebidas().empty());

    // One RPS: "GerarNfseEnvio" with one signed "Rps" in the CDATA section,
    // the answer's NFS-e loaded into the note of its RPS.
    a.Componente.NotasFiscais().Clear();
    Nota("15");
    std::string resposta = "<GerarNfseResposta><Protocolo>P9</Protocolo><ListaNfse>" + CompNfse("900", "15") +
                           "</ListaNfse></GerarNfseResposta>";
    // Captures resposta by reference, so the loop at the end of the test changes the answer just
    // by assigning to the string, without setting the route again.
    Responder([&](const TRequisicaoTeste&) { return "<x><return>" + xml::EscapeText(resposta) + "</return></x>"; });
    a.Componente.EmitirLote("10", mdGerarNFSe);
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P9");
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    // The answer's RPS number 15 is that of the note sent, so its data goes into that note: the
    // list still holds one entry, now with the number 900.
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(Corpo(q[0]).rfind("<ns2:GerarNfse><XML><![CDATA[<GerarNfseEnvio xmlns=\"" + NsPublica + "\"><Rps>", 0), 0u)
        << Corpo(q[0]);
    Amostra("Publica", "gerar-soap.xml", q[0].Corpo);
    const std::string msg = Amostra("Publica", "gerar.xml", e.ArquivoEnvio);
    EXPECT_TRUE(Executa("xmlsec1 --verify --id-attr:id InfRps --trusted-pem '" + a.Pasta + "/ca.pem' '" + msg + "'"));
    EXPECT_TRUE(ValidaNoSchema(msg, "Publica/3/schema_nfse_v03.xsd")) << e.ArquivoEnvio;

    // The broken answers.
    struct {
        std::string Lista;
        // Two different failures: with no ListaNfse in the answer the error is X202, with a list
        // that is there but empty it is X203.
        const char* Codigo;
    } casos[] = {{"", "X202"}, {"<ListaNfse></ListaNfse>", "X203"}};
    for (const auto& c : casos) {
        resposta = "<GerarNfseResposta>" + c.Lista + "</GerarNfseResposta>";
        // The previous round leaves its note in the component. Without this Clear the new one
        // would be the second, and the limit of one RPS would stop the emission before the
        // scripted answer was ever read.
        a.Componente.NotasFiscais().Clear();
        Nota("15");
        a.Componente.EmitirLote("10", mdGerarNFSe);
        ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
        EXPECT_EQ(e.Erros[0].Codigo, c.Codigo) << e.Erros.Texto();
        EXPECT_FALSE(e.Sucesso);
    }
}

// Publica answers a query by number through its range operation, with the number as both ends of
// the range. Range query and cancellation share one route, which tells them apart by the
// operation's name in the request.
TEST_F(Grupo, PublicaRangeQueryAndCancellation) {
    Cidade("Publica");
    Responder([](const TRequisicaoTeste& q) {
        if (Contem(q.Corpo, "ConsultarNfseFaixa"))
            return "<x><return>" + xml::EscapeText("<ConsultarNfseFaixaResposta><ListaNfse>" + CompNfse("123", "15") +
                                                   "</ListaNfse></ConsultarNfseFaixaResposta>") + "</return></x>";
        return std::string("<x><return>&lt;CancelarNfseResposta/&gt;</return></x>");
    });
    a.Componente.ConsultarPorNumero("123");
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    // The signature between "Prestador" and "Faixa", where the schema has it.
    EXPECT_TRUE(Contem(c.ArquivoEnvio, "<ConsultarNfseFaixaEnvio xmlns=\"" + NsPublica + "\"><Prestador><Cnpj>12345678000195"
                                       "</Cnpj><InscricaoMunicipal>123</InscricaoMunicipal></Prestador><Signature"))
        << c.ArquivoEnvio;
    // Numbers are filled with zeros on the left to 15 digits: "123" becomes twelve zeros and 123,
    // in both limits. The cancellation further down does the same, giving thirteen zeros and 45.
    EXPECT_TRUE(Contem(c.ArquivoEnvio, "</Signature><Faixa><NumeroNfseInicial>000000000000123</NumeroNfseInicial>"
                                       "<NumeroNfseFinal>000000000000123</NumeroNfseFinal></Faixa>"))
        << c.ArquivoEnvio;
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    const std::string faixa = Amostra("Publica", "consulta-faixa.xml", c.ArquivoEnvio);
    EXPECT_TRUE(ValidaNoSchema(faixa, "Publica/3/schema_nfse_v03.xsd")) << c.ArquivoEnvio;
    EXPECT_TRUE(Executa("xmlsec1 --verify --trusted-pem '" + a.Pasta + "/ca.pem' '" + faixa + "'"));

    // The query's parameters live inside the response object, so Clear resets them together with
    // the last result. It must come before the new filter is set, or it would wipe the filter out.
    a.Componente.WebService().ConsultaNFSe.Clear();
    a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe->tpConsulta = tcServicoPrestado;
    a.Componente.ConsultarComFiltro();
    // A query for services rendered is not offered by this member and ends in X001 without a
    // request, which the count of one further below confirms.
    EXPECT_TRUE(Contem(a.Componente.WebService().ConsultaNFSe.Erros.Texto(), "X001"));

    // No reason is given at first. Publica demands one, so X110 comes back and the request count
    // stays at 1, the range query. Cancelar is not used here because it always fills in a reason.
    TInfCancelamento k;
    k.NumeroNFSe = "45";
    k.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(k);
    EXPECT_EQ(a.Componente.WebService().CancelaNFSe.Erros[0].Codigo, "X110");
    EXPECT_EQ(s.Recebidas().size(), 1u);
    k.MotCancelamento = "Duplicada";
    a.Componente.SolicitarCancelamento(k);
    // Just the message is checked from here on: the server answers with an empty
    // CancelarNfseResposta, so the outcome of the cancellation is left out of the expectations.
    const std::string& env = a.Componente.WebService().CancelaNFSe.ArquivoEnvio;
    EXPECT_TRUE(Contem(env, "<Numero>000000000000045</Numero>")) << env;
    EXPECT_TRUE(Contem(env, "<MotivoCancelamento>Duplicada</MotivoCancelamento>")) << env;
    EXPECT_TRUE(ValidaNoSchema(Amostra("Publica", "cancelamento.xml", env), "Publica/3/schema_nfse_v03.xsd")) << env;
}

// Publica checks each message against its published schema before sending: a
// batch whose service has no description stops there, and nothing is sent.
TEST_F(Grupo, PublicaValidatesBeforeSending) {
    Cidade("Publica");
    // The answer is scripted before the spoiled batch, so if the message did go out it would be
    // answered with success and the expectations below would fail plainly.
    Responder([](const TRequisicaoTeste&) {
        return "<x><return>" + xml::EscapeText("<EnviarLoteRpsResposta><Protocolo>P1</Protocolo></EnviarLoteRpsResposta>") +
               "</return></x>";
    });
    // Removing the description is enough to make the batch break the schema; everything else about
    // the note stays valid, so X800 can be put down to this one field.
    Nota().Servico.Discriminacao.clear();
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_TRUE(Contem(e.Erros.Texto(), "X800")) << e.Erros.Texto();
    EXPECT_TRUE(s.Recebidas().empty());
    // The spoiled note has to leave the list first, or the second batch would carry both notes and
    // be refused again. The complete note then goes through, which shows that the refusal above
    // came from the content and not from the setup.
    a.Componente.NotasFiscais().Clear();
    Nota();
    a.Componente.EmitirLote("10");
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    ASSERT_EQ(s.Recebidas().size(), 1u);
    EXPECT_TRUE(ValidaNoSchema(Amostra("Publica", "lote-validado.xml", e.ArquivoEnvio), "Publica/3/schema_nfse_v03.xsd"))
        << e.ArquivoEnvio;
}

// First a note with more instalments than the member allows is written and read back; then a query
// by RPS reads a cancelled note with untidy values. The two halves share just the provider.
TEST_F(Grupo, PublicaInstalmentsAndQueryByRps) {
    Cidade("Publica");
    TNFSe& n = Nota();
    // Eleven instalments, one above the limit of ten, due on 1 to 11 April 2024, so each can be
    // told apart when read back.
    for (int i = 1; i <= 11; ++i) {
        TParcelasCollectionItem& p = n.CondicaoPagamento.Parcelas.New();
        p.Condicao = cpAPrazo;
        p.Parcela = std::to_string(i);
        p.Valor = 10;
        p.DataVencimento = rtl::EncodeDate(2024, 4, i);
    }
    std::string alertas;
    const std::string x = a.Escrever(n, &alertas);
    // Splitting at the opening tag gives one piece more than there are tags: 12 pieces mean that
    // all 11 instalments were written.
    EXPECT_EQ(rtl::SplitString(x, "<Parcelas>").size(), 12u) << x;
    EXPECT_TRUE(Contem(x, "<Parcelas><Condicao>3</Condicao><Parcela>1</Parcela><Valor>10.00</Valor>"
                          "<DataVencimento>2024-04-01</DataVencimento></Parcelas>"))
        << x;
    // Going over the limit is an alert and not a cut: the text still holds the eleventh
    // instalment, and reading it back returns it with its due date.
    EXPECT_TRUE(Contem(alertas, "Máximo 10")) << alertas;
    // Nota sets the municipal tax code for BHISS alone, so here it is empty and the element must
    // be left out, not written empty.
    EXPECT_FALSE(Contem(x, "<CodigoTributacaoMunicipio>"));
    const auto lido = a.Ler(x);
    ASSERT_EQ(lido->CondicaoPagamento.Parcelas.Count(), 11);
    EXPECT_EQ(lido->CondicaoPagamento.Parcelas[10].DataVencimento, rtl::EncodeDate(2024, 4, 11));
    EXPECT_EQ(lido->CondicaoPagamento.Parcelas[0].Valor, rtl::Currency(10));
    EXPECT_EQ(lido->CondicaoPagamento.Parcelas[0].Condicao, cpAPrazo);

    // The values need cleaning: the id has blanks around it (" N7 " must become "N7"), and the
    // link's "&" is escaped once more than XML asks for, so after the normal parsing one "&amp;"
    // is still left to decode. The NfseCancelamento group is what turns the note's description
    // into "Nota Cancelada".
    Responder([](const TRequisicaoTeste&) {
        return "<x><return>" +
               xml::EscapeText("<ConsultarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse id=\" N7 \"><Numero>7</Numero>"
                               "<LinkVisualizacaoNfse>http://v.teste/?a=1&amp;amp;b=2</LinkVisualizacaoNfse>"
                               "<CodigoVerificacao>CV7</CodigoVerificacao><DataEmissao>2024-03-02T10:31:00</DataEmissao>" +
                               teste::ServicoV1() + teste::PrestadorV1() + teste::OrgaoGeradorV1() +
                               "</InfNfse></Nfse><NfseCancelamento><Confirmacao><DataHora>2024-03-05T08:00:00</DataHora>"
                               "</Confirmacao></NfseCancelamento></CompNfse></ListaNfse></ConsultarNfseResposta>") +
               "</return></x>";
    });
    a.Componente.ConsultarPorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.idNota, "N7");
    EXPECT_EQ(r.NumeroNota, "7");
    EXPECT_EQ(r.CodigoVerificacao, "CV7");
    EXPECT_EQ(r.DescSituacao, "Nota Cancelada");
    EXPECT_EQ(r.Link, "http://v.teste/?a=1&b=2");
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);
}

TEST_F(Grupo, MetropolisWebLineBreaks) {
    Cidade("MetropolisWeb");
    // Chooses "|" as the mark that stands for a line break in the texts of a note.
    a.Componente.Configuracoes().WebServices().QuebradeLinha = "|";
    TNFSe& n = Nota();
    n.Servico.Discriminacao = "linha 1|linha 2";
    n.Servico.Valores.Aliquota = 0;
    const std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<Aliquota>0.0000</Aliquota>")) << x;
    // The mark is written as a character reference and not as a raw line break. An XML parser
    // turns raw carriage returns into line feeds, while a reference survives, and on reading this
    // member restores the full "\r\n".
    EXPECT_TRUE(Contem(x, "<Discriminacao>linha 1&#xd;linha 2</Discriminacao>")) << x;
    EXPECT_EQ(a.Ler(x)->Servico.Discriminacao, "linha 1\r\nlinha 2");
}

// ---------------------------------------------------------------------------
// DBSeller

TEST_F(Grupo, DBSellerNamespaceFromTheAddressAndItsOwnError) {
    // This table is written by hand because it must give no namespace: Cidade would fill in
    // NsCidade, and then nothing would have to be derived from the address.
    std::string t = "[DBSeller]\n[4204202]\nNome=Chapecó\nUF=SC\nProvedor=DBSeller\nProRecepcionar=" +
                    s.Url("/webservice/index/producao") + "\n";
    a.UsarCidade(4204202, t);
    ASSERT_NE(a.Componente.Provider(), nullptr);
    // The table holds a production address alone, so the environment has to be switched; in the
    // default one there would be no address to send to.
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    s.Rota("POST", "/webservice/index/producao", [](const TRequisicaoTeste&) {
        // An error format of DBSeller's own: ErroWebServiceResposta with CodigoErro and
        // MensagemErro in place of the usual list of messages. It must come out as one ordinary
        // error with code and description.
        return TServidorCidade::Soap11("<r><return>&lt;ConsultarLoteRpsResposta&gt;&lt;ErroWebServiceResposta&gt;"
                                       "&lt;CodigoErro&gt;E1&lt;/CodigoErro&gt;&lt;MensagemErro&gt;Falha&lt;/MensagemErro&gt;"
                                       "&lt;/ErroWebServiceResposta&gt;&lt;/ConsultarLoteRpsResposta&gt;</return></r>");
    });
    a.Componente.ConsultarLoteRps("P1", "10");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_EQ(l.Erros.Count(), 1) << l.Erros.Texto();
    EXPECT_EQ(l.Erros[0].Codigo, "E1");
    EXPECT_EQ(l.Erros[0].Descricao, "Falha");
    const auto q = s.Recebidas();
    // The namespace declared for the "e" prefix must be the address itself, here including the
    // path of the production environment, with no slash lost or doubled where host and path meet.
    ASSERT_EQ(q.size(), 1u);
    // (one "/" between the address's host and the environment's path)
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:e=\"" + s.Url("/webservice/index/producao") + "\"")) << q[0].Corpo.substr(0, 400);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "");
}

// The "Versao=2.04" line switches DBSeller to another layout. Compared with its row in Envelopes,
// the message is escaped and no longer in CDATA and the Prestador's Cnpj is nested in CpfCnpj,
// while the default namespace stays NsV1.
TEST_F(Grupo, DBSeller204BatchAndRange) {
    std::string t = "[DBSeller]\n[4204202]\nNome=Chapecó\nUF=SC\nProvedor=DBSeller\nVersao=2.04\nProRecepcionar=" +
                    s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\nProNameSpace=" + NsCidade +
                    "\nHomNameSpace=" + NsCidade + "\n";
    a.UsarCidade(4204202, t);
    ASSERT_NE(a.Componente.Provider(), nullptr);
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    Nota();
    Responder([](const TRequisicaoTeste& q) {
        // The prefix is part of the searched text: it matches the operation element in the
        // envelope and not the message root EnviarLoteRpsEnvio. Any other request is taken to be
        // the range query.
        if (Contem(q.Corpo, "e:RecepcionarLoteRps"))
            return std::string("<r><return>&lt;EnviarLoteRpsResposta&gt;&lt;Protocolo&gt;P4&lt;/Protocolo&gt;"
                               "&lt;/EnviarLoteRpsResposta&gt;</return></r>");
        return "<r><return>" + xml::EscapeText("<ConsultarNfseFaixaResposta><ListaNfse>" + CompNfse("15", "15") +
                                               "</ListaNfse></ConsultarNfseFaixaResposta>") + "</return></r>";
    });
    // The mode is named here, so the test does not rest on which operation this version uses by
    // default.
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P4");
    EXPECT_EQ(e.ArquivoEnvio.rfind("<EnviarLoteRpsEnvio xmlns=\"" + NsV1 + "\"><LoteRps><NumeroLote>10</NumeroLote>"
                                   "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>", 0),
              0u)
        << e.ArquivoEnvio;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<TomadorServico>")) << e.ArquivoEnvio;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<ValorPis>0.00</ValorPis>")) << e.ArquivoEnvio;
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(Corpo(q[0]).rfind("<e:RecepcionarLoteRps><xml>&lt;EnviarLoteRpsEnvio", 0), 0u) << Corpo(q[0]);
    Amostra("DBSeller204", "envio-soap.xml", q[0].Corpo);
    Amostra("DBSeller204", "lote.xml", e.ArquivoEnvio);

    TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    // Clear first, then the filter: InfConsultaNFSe belongs to the response and is reset with it.
    // Both ends of the range are set to 15, and both are expected in the message.
    c.Clear();
    c.InfConsultaNFSe->tpConsulta = tcPorFaixa;
    c.InfConsultaNFSe->NumeroIniNFSe = c.InfConsultaNFSe->NumeroFinNFSe = "15";
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.ArquivoEnvio, "<NumeroNfseInicial>15</NumeroNfseInicial><NumeroNfseFinal>15</NumeroNfseFinal>"))
        << c.ArquivoEnvio << c.Erros.Texto();
}

// ---------------------------------------------------------------------------
// The 2.03 layouts of Tiplan and SilTecnologia: the batch's envelope

TEST_F(Grupo, Layouts203SendTheirBatch) {
    // Expected values of one provider: the action in full, the start of the body, the element that
    // carries the answer, and parts of the message. The loop below runs all of them against one
    // server and one component.
    struct {
        const char* Provedor;
        std::string Acao, Corpo;
        std::string Resultado;
        std::vector<std::string> Mensagem;
    } casos[] = {
        {"Tiplan", NsServico + "/RecepcionarLoteRps",
         "<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\"", "outputXML",
         {"<InfDeclaracaoPrestacaoServico xmlns=\"" + NsV2 + "\""}},
        {"SilTecnologia", "", "<nfse:recepcionarLoteRps><xml><![CDATA[<EnviarLoteRpsEnvio", "return",
         {"<Aliquota>5.00</Aliquota>"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Provedor);
        Cidade(c.Provedor, {}, true, "2.03");
        // The component keeps its notes from one provider to the next, so the list is emptied or
        // the second batch would hold two.
        a.Componente.NotasFiscais().Clear();
        // (the month the layout requires: Tiplan's batch is validated against ABRASF 2.02)
        Nota().Competencia = rtl::EncodeDate(2024, 3, 1);
        // Copied into the callback, so the route does not depend on the loop's variables.
        const std::string resultado = c.Resultado;
        Responder([resultado](const TRequisicaoTeste&) {
            return "<x><" + resultado + ">&lt;EnviarLoteRpsResposta&gt;&lt;Protocolo&gt;P7&lt;/Protocolo&gt;"
                   "&lt;/EnviarLoteRpsResposta&gt;</" + resultado + "></x>";
        });
        // The server also remembers the requests of the earlier provider. The count is therefore
        // compared with the one before the call, and the new request is the last in the list.
        const size_t antes = s.Recebidas().size();
        a.Componente.EmitirLote("10", mdLoteAssincrono);
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_EQ(e.Protocolo, "P7") << e.Erros.Texto() << e.ArquivoRetorno;
        const auto q = s.Recebidas();
        ASSERT_EQ(q.size(), antes + 1);
        EXPECT_EQ(TServidorCidade::AcaoDe(q.back()), c.Acao);
        EXPECT_EQ(Corpo(q.back()).rfind(c.Corpo, 0), 0u) << Corpo(q.back()).substr(0, 300);
        for (const std::string& m : c.Mensagem) EXPECT_TRUE(Contem(e.ArquivoEnvio, m)) << m << "\n" << e.ArquivoEnvio;
        Amostra(std::string(c.Provedor) + "203", "envio-soap.xml", q.back().Corpo);
        Amostra(std::string(c.Provedor) + "203", "lote.xml", e.ArquivoEnvio);
    }
}

// ---------------------------------------------------------------------------
// Horus and the missing address

// DSF: issue, batch query, query by RPS and cancellation through its "V3"
// calls; the ABRASF 2.0x namespace written with one slash wherever the
// message holds it; the notes get their NFS-e and its file.
TEST_F(Grupo, DSFIssueQueryAndCancel) {
    Cidade("DSF");
    // Saves the envelopes to disk, so that the test can compare the saved request with the one
    // sent.
    a.Componente.Configuracoes().WebServices().Salvar = true;
    std::string resposta;
    // One route serves the four calls: resposta is captured by reference and assigned anew before
    // each of them. Nothing checks which operation asks, so the assignments must stay in the order
    // of the calls.
    Responder([&](const TRequisicaoTeste&) { return "<ns1:Resposta><return>" + xml::EscapeText(resposta) + "</return></ns1:Resposta>"; });
    // Puts the namespace into the description too. The change to one slash works on the text of
    // the whole message, so even the description is expected to come out changed.
    Nota("15").Servico.Discriminacao = "Leiaute em " + NsV2;
    resposta = "<EnviarLoteRpsResposta xmlns=\"" + NsV1 + "\"><NumeroLote>10</NumeroLote><DataRecebimento>"
               "2024-03-02T10:31:00</DataRecebimento><Protocolo>P9</Protocolo></EnviarLoteRpsResposta>";
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P9");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    const std::string arg1 = teste::TextoEscapado(Corpo(q[0]), "<arg1>", "arg1");
    EXPECT_EQ(arg1.find(NsV2), std::string::npos) << arg1.substr(0, 300);
    EXPECT_EQ(arg1.rfind("<![CDATA[<EnviarLoteRpsEnvio xmlns=\"" + NsV2Barra + "\">", 0), 0u) << arg1.substr(0, 300);
    EXPECT_TRUE(Contem(arg1, "<Discriminacao>Leiaute em " + NsV2Barra + "</Discriminacao>")) << arg1;
    // The batch as sent is the one signed.
    const auto verificaEnviado = [&](const std::string& corpo, const char* nome, const std::string& ids) {
        // Cuts the message out of the CDATA section of arg1 and verifies that very text. The
        // change of namespace has to happen before signing: were it done afterwards, the digest
        // would no longer match and xmlsec1 would reject the message. Checking ArquivoEnvio alone
        // would not show what actually went out.
        const std::string cdata = "<arg1><![CDATA[";
        const size_t i = corpo.find(cdata), f = corpo.find("]]></arg1>", i == std::string::npos ? 0 : i);
        ASSERT_TRUE(i != std::string::npos && f != std::string::npos) << corpo.substr(0, 200);
        const std::string arquivo = Amostra("DSF", nome, corpo.substr(i + cdata.size(), f - i - cdata.size()));
        EXPECT_TRUE(Executa("xmlsec1 --verify" + ids + " --node-xpath \"//*[local-name()='Signature']\" "
                            "--trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "'"))
            << arquivo;
    };
    // Both id attributes are declared, so a reference to the batch or to an RPS can be resolved.
    // The cancellation below names InfPedidoCancelamento instead.
    verificaEnviado(Corpo(q[0]), "lote-enviado.xml", " --id-attr:Id LoteRps --id-attr:Id InfRps");
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "");
    // The saved request is the one sent.
    bool salvo = false;
    // Several envelopes may be saved, so it is enough that one of them holds the batch in the form
    // that was sent.
    for (const std::string& f : a.Arquivos("-soap.xml"))
        salvo = salvo || Contem(rtl::ReadFileBytes(f), "<arg1><![CDATA[<EnviarLoteRpsEnvio xmlns=\"" + NsV2Barra);
    EXPECT_TRUE(salvo);

    // The batch query brings the note.
    resposta = "<ConsultarLoteRpsResposta xmlns=\"" + NsV1 + "\"><ListaNfse>" + CompNfse("900", "15") +
               "</ListaNfse></ConsultarLoteRpsResposta>";
    a.Componente.ConsultarLoteRps("P9", "10");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_TRUE(l.Sucesso) << l.Erros.Texto() << l.ArquivoRetorno;
    // The answer carries RPS 15 of series A, the one that was issued, and the list still has a
    // single note afterwards, now with the number 900.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    // Recebidas is called again after each step because q is a copy taken earlier. The requests
    // keep their order: 0 the batch, 1 the batch query, 2 the query by RPS, 3 the cancellation.
    q = s.Recebidas();
    EXPECT_EQ(Corpo(q[1]).rfind("<nfse:ConsultarLoteRpsV3><arg0><![CDATA[<ns2:cabecalho", 0), 0u) << Corpo(q[1]);
    EXPECT_TRUE(Contem(Corpo(q[1]), "<Protocolo>P9</Protocolo>")) << Corpo(q[1]);
    Amostra("DSF", "consulta-lote-soap.xml", q[1].Corpo);

    // The query by RPS.
    resposta = "<ConsultarNfseRpsResposta xmlns=\"" + NsV1 + "\">" + CompNfse("900", "15") + "</ConsultarNfseRpsResposta>";
    a.Componente.ConsultarPorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto() << c.ArquivoRetorno;
    EXPECT_EQ(c.NumeroNota, "900");
    q = s.Recebidas();
    EXPECT_EQ(Corpo(q[2]).rfind("<nfse:ConsultarNfsePorRpsV3><arg0>", 0), 0u) << Corpo(q[2]);
    Amostra("DSF", "consulta-rps-soap.xml", q[2].Corpo);
    EXPECT_FALSE(a.Arquivos("-nfse.xml").empty());

    // The cancellation, signed.
    resposta = "<CancelarNfseResposta xmlns=\"" + NsV1 + "\"><Cancelamento><Confirmacao><Pedido><InfPedidoCancelamento>"
               "<IdentificacaoNfse><Numero>900</Numero></IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
               "</InfPedidoCancelamento></Pedido><DataHoraCancelamento>2024-03-03T09:00:00</DataHoraCancelamento>"
               "</Confirmacao></Cancelamento></CancelarNfseResposta>";
    const TNFSeCancelaNFSeResponse& k = Cancelar("900");
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto() << k.ArquivoRetorno;
    // The cancellation is signed as well, and the call to verificaEnviado that ends the test
    // checks that signature on the text sent.
    EXPECT_TRUE(Contem(k.ArquivoEnvio, "<Signature")) << k.ArquivoEnvio;
    q = s.Recebidas();
    EXPECT_TRUE(Contem(Corpo(q[3]), "<arg1><![CDATA[<CancelarNfseEnvio xmlns=\"" + NsV2Barra + "\">")) << Corpo(q[3]);
    verificaEnviado(Corpo(q[3]), "cancelamento-enviado.xml",
                    " --id-attr:Id InfPedidoCancelamento");
}

TEST_F(Grupo, HorusAliasPerEnvironment) {
    // The alias comes from the city's parameters and takes effect in production, where "chapeco."
    // is put before HostHorus. In the default environment the label is "teste.", as the Horus row
    // of Envelopes expects. Action and namespace must both use the resulting address.
    Cidade("Horus", "AliasCidade:chapeco");
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    Responder([](const TRequisicaoTeste&) {
        return "<x><return>&lt;ConsultarSituacaoLoteRpsResposta&gt;&lt;Situacao&gt;2&lt;/Situacao&gt;"
               "&lt;/ConsultarSituacaoLoteRpsResposta&gt;</return></x>";
    });
    a.Componente.ConsultarSituacao("P1", "10");
    EXPECT_EQ(a.Componente.WebService().ConsultaSituacao.Situacao, "2");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "https://chapeco.horus.teste/service?wsdl#ConsultarSituacaoLoteRpsEnvio");
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:ser=\"https://chapeco.horus.teste/service?wsdl\""));
}

// ---------------------------------------------------------------------------
// The capitals

// The single emission of ISSRio, ISSRecife and BHISS: the most RPS each takes,
// the request it sends and the notes it loads from the answer.
TEST_F(Grupo, CapitalsSingleEmission) {
    // Protocol and date shared by the good answers; the later answers without notes keep them too,
    // so those failures cannot be blamed on a missing protocol.
    const std::string sucesso = "<Protocolo>P9</Protocolo><DataRecebimento>2024-03-02T10:31:00</DataRecebimento>";
    struct {
        const char* Provedor;
        // Maximo drives two rounds for each provider: Maximo + 1 notes must be refused, Maximo
        // notes must be sent. For BHISS that is 4 refused, with "máximo de 3" in the text, and
        // then 3 sent.
        int Maximo;
        std::string Envio;      // how the message starts
        std::string Soap;       // how the SOAP body starts
        std::string Notas;      // the notes of the answer
        // How the counts come about: ISSRio gets its one note back, so 1. ISSRecife sends RPS 1
        // and receives it, an empty entry that is skipped and a note for RPS 77 that is added, so
        // 2. BHISS sends three and gets notes for RPS 1 and 3, so the list stays at 3 with the
        // second still without a note.
        int Carregadas;         // notes in the component afterwards
    } casos[] = {
        {"ISSRio", 1,
         "<GerarNfseEnvio xmlns=\"" + HostXml + "/WSNacional/XSD/1/nfse_pcrj_v01.xsd\"><Rps><InfRps xmlns=\"" + NsV1 +
             "\" Id=\"Rps_1A\">",
         "<GerarNfseRequest xmlns=\"" + NsCidade + "/\"><inputXML>&lt;GerarNfseEnvio xmlns=\"" + HostXml +
             "/WSNacional/XSD/1/nfse_pcrj_v01.xsd\"&gt;&lt;Rps&gt;",
         CompNfse("900", "1"), 1},
        {"ISSRecife", 1, "<GerarNfseEnvio xmlns=\"" + NsV1 + "\"><Rps><InfRps Id=\"Rps_1A\">",
         "<GerarNfseRequest xmlns=\"" + NsCidade + "/\"><inputXML>&lt;GerarNfseEnvio xmlns:ns2=\"" + NsV1 +
             "\" xmlns=\"" + HostXml + "/WSNacional/XSD/1/nfse_recife_v01.xsd\"&gt;&lt;Rps&gt;",
         "<ListaNfse>" + CompNfse("900", "1") + "<CompNfse><Nfse/></CompNfse>" + CompNfse("901", "77") + "</ListaNfse>", 2},
        {"BHISS", 3,
         "<GerarNfseEnvio xmlns=\"" + NsV2 + "\"><LoteRps Id=\"Lote_10\" versao=\"1.00\"><NumeroLote>10</NumeroLote>"
             "<Cnpj>12345678000195</Cnpj><InscricaoMunicipal>123</InscricaoMunicipal><QuantidadeRps>3</QuantidadeRps>"
             "<ListaRps><Rps><InfRps Id=\"Rps_1A\">",
         "<ws:GerarNfseRequest><nfseCabecMsg><![CDATA[<cabecalho",
         "<CodigoVerificacao>CV9</CodigoVerificacao><ListaNfse>" + CompNfse("900", "1") + CompNfse("902", "3") +
             "</ListaNfse>",
         3},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Provedor);
        Cidade(c.Provedor);
        a.Componente.NotasFiscais().Clear();
        // One more than allowed. Nothing reaches the server in this round, so it needs no scripted
        // answer yet.
        for (int i = 1; i <= c.Maximo + 1; ++i) Nota(std::to_string(i));
        a.Componente.EmitirLote("10", mdGerarNFSe);
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
        EXPECT_EQ(e.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de " + std::to_string(c.Maximo) +
                                            " RPS) excedido. Quantidade atual: " + std::to_string(c.Maximo + 1));

        a.Componente.NotasFiscais().Clear();
        for (int i = 1; i <= c.Maximo; ++i) Nota(std::to_string(i));
        // The route keeps a reference to this string, which ends with the round of the loop. Until
        // Responder is called again no request may arrive, and none does: the over-limit batch
        // that opens the next round is refused before sending, and so are the emissions after the
        // loop.
        std::string resposta = "<GerarNfseResposta>" + sucesso + c.Notas + "</GerarNfseResposta>";
        Responder([&](const TRequisicaoTeste&) { return "<x><outputXML>" + xml::EscapeText(resposta) + "</outputXML></x>"; });
        const size_t antes = s.Recebidas().size();
        a.Componente.EmitirLote("10", mdGerarNFSe);
        EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
        EXPECT_EQ(e.Protocolo, "P9");
        // The date comes from DataRecebimento in the answer, 10:31, and not from the note, whose
        // time is 10:30.
        EXPECT_EQ(e.Data, rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 31, 0, 0));
        EXPECT_EQ(e.ArquivoEnvio.rfind(c.Envio, 0), 0u) << e.ArquivoEnvio;
        const auto q = s.Recebidas();
        ASSERT_EQ(q.size(), antes + 1);
        EXPECT_EQ(Corpo(q.back()).rfind(c.Soap, 0), 0u) << Corpo(q.back()).substr(0, 400);
        EXPECT_EQ(TServidorCidade::AcaoDe(q.back()), NsCidade + "/GerarNfse");
        ASSERT_EQ(a.Componente.NotasFiscais().Count(), c.Carregadas);
        // Looks the note up by its RPS and not by its place in the list, which shows that the
        // answer was matched to the right note: number 900 for RPS 1.
        EXPECT_EQ(a.Componente.NotasFiscais().FindByRps("1")->NFSe().Numero, "900");
        Amostra(c.Provedor, "gerar.xml", e.ArquivoEnvio);
        Amostra(c.Provedor, "gerar-soap.xml", q.back().Corpo);

        // The answers without notes.
        const bool rio = std::string(c.Provedor) == "ISSRio";
        struct {
            std::string Notas;
            const char* Codigo;
        } falhas[] = {{"", rio ? "X203" : "X202"}, {"<ListaNfse></ListaNfse>", rio ? "X203" : "X203"}};
        for (const auto& f : falhas) {
            a.Componente.NotasFiscais().Clear();
            Nota("1");
            resposta = "<GerarNfseResposta>" + sucesso + f.Notas + "</GerarNfseResposta>";
            a.Componente.EmitirLote("10", mdGerarNFSe);
            ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
            EXPECT_EQ(e.Erros[0].Codigo, f.Codigo);
        }
        // Errors may come in two lists, one for the batch and one general. Both must be read, so
        // E1 and E2 are each expected. The note left from the last failed answer is still in the
        // component and is what gets sent here.
        resposta = "<GerarNfseResposta><ListaMensagemRetornoLote><MensagemRetorno><Codigo>E1</Codigo><Mensagem>Lote"
                   "</Mensagem></MensagemRetorno></ListaMensagemRetornoLote><ListaMensagemRetorno><MensagemRetorno>"
                   "<Codigo>E2</Codigo><Mensagem>Geral</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                   "</GerarNfseResposta>";
        a.Componente.EmitirLote("10", mdGerarNFSe);
        EXPECT_TRUE(Contem(e.Erros.Texto(), "E1")) << e.Erros.Texto();
        EXPECT_TRUE(Contem(e.Erros.Texto(), "E2")) << e.Erros.Texto();
        // BHISS alone returns a verification code for the whole batch. "CV9" differs from the "CV"
        // inside each note of CompNfse, so it proves that the code came from the root of the
        // answer.
        if (std::string(c.Provedor) == "BHISS") {
            resposta = "<GerarNfseResposta>" + sucesso + c.Notas + "</GerarNfseResposta>";
            a.Componente.EmitirLote("10", mdGerarNFSe);
            EXPECT_EQ(e.CodigoVerificacao, "CV9");
            EXPECT_TRUE(Contem(e.ArquivoEnvio, "<Signature")) << e.ArquivoEnvio;
        }
    }
    // The others have no single emission.
    for (const char* p : {"ISSSalvador", "ISSNatal", "ISSCuritiba"}) {
        Cidade(p);
        a.Componente.NotasFiscais().Clear();
        // A valid note is present, so the X001 is about the mode and not about an empty batch.
        Nota();
        a.Componente.EmitirLote("10", mdGerarNFSe);
        EXPECT_TRUE(Contem(a.Componente.WebService().Emite.Erros.Texto(), "X001")) << p;
    }
}

// BHISS checks each message against the city's schema before sending: an
// RPS without its required municipal tax code or taker address stops there,
// with the schema's complaint, and nothing reaches the city.
TEST_F(Grupo, BHISSValidatesBeforeSending) {
    Cidade("BHISS");
    Responder([](const TRequisicaoTeste&) {
        return "<x><outputXML>" + xml::EscapeText("<EnviarLoteRpsResposta><Protocolo>P1</Protocolo>"
                                                  "</EnviarLoteRpsResposta>") + "</outputXML></x>";
    });
    // A complete note goes first. It shows that the schemas are found and that Nota satisfies
    // them, so the refusals below are due to what is taken away; it is also the one request the
    // later counts refer to.
    Nota();
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), 1u);
    // (the municipal code, which the city's schema requires, is refused by
    // name before anything is built)
    for (auto [estragar, erro] : std::initializer_list<std::pair<std::function<void(TNFSe&)>, const char*>>{
             {[](TNFSe& n) { n.Servico.CodigoTributacaoMunicipio.clear(); },
              "X012 - O RPS 15 não informa o código de tributação do município, que o provedor BHISS exige em toda "
              "NFS-e: informe o \"Cód. Tributação Município\" em Parâmetros › Fiscal › NFS-e; nada foi enviado."},
             {[](TNFSe& n) { n.Tomador.Endereco = TEndereco{}; }, "X800 - Erro de Validação"}}) {
        a.Componente.NotasFiscais().Clear();
        // Nota returns the stored note, and the callback spoils it in one respect. The two cases
        // stop at different points: the missing tax code is named in a message of its own (X012),
        // the missing address is found by the schema (X800).
        estragar(Nota());
        a.Componente.EmitirLote("11");
        EXPECT_FALSE(e.Sucesso);
        EXPECT_TRUE(Contem(e.Erros.Texto(), erro)) << e.Erros.Texto();
    }
    EXPECT_EQ(s.Recebidas().size(), 1u) << "nothing spoiled was sent";
    // Without the schemas installed the message is not sent either.
    a.Componente.Configuracoes().Arquivos().SetPathSchemas(a.Pasta + "/sem-schemas/");
    // The path set above has no schemas. The message then fails with X800 too: not being able to
    // validate counts as a refusal and not as leave to send unchecked.
    a.Componente.NotasFiscais().Clear();
    Nota();
    a.Componente.EmitirLote("12");
    EXPECT_TRUE(Contem(e.Erros.Texto(), "X800")) << e.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), 1u);
}

// The range query of BHISS: one that works, with its whole message compared, then two that must
// stop before sending. The single request counted at the end covers all three.
TEST_F(Grupo, BHISSRangeQuery) {
    Cidade("BHISS");
    Responder([](const TRequisicaoTeste&) {
        return "<x><outputXML>" +
               xml::EscapeText("<ConsultarNfseFaixaResposta><ListaNfse>" + CompNfse("10", "15") +
                               "</ListaNfse></ConsultarNfseFaixaResposta>") +
               "</outputXML></x>";
    });
    TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    c.Clear();
    c.InfConsultaNFSe->tpConsulta = tcPorFaixa;
    c.InfConsultaNFSe->NumeroIniNFSe = "10";
    c.InfConsultaNFSe->NumeroFinNFSe = "20";
    // A page number set by the caller has to show up in the message, after the range.
    c.InfConsultaNFSe->Pagina = 2;
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.ArquivoEnvio, "<ConsultarNfseFaixaEnvio xmlns=\"" + NsV2 + "\"><Prestador><Cnpj>12345678000195</Cnpj>"
                              "<InscricaoMunicipal>123</InscricaoMunicipal></Prestador><Faixa><NumeroNfseInicial>10"
                              "</NumeroNfseInicial><NumeroNfseFinal>20</NumeroNfseFinal></Faixa><Pagina>2</Pagina>"
                              "</ConsultarNfseFaixaEnvio>");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // Action and body differ here: the action says ConsultarNfse while the operation's element is
    // ConsultarNfsePorFaixaRequest. Do not derive one from the other.
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), NsCidade + "/ConsultarNfse");
    EXPECT_TRUE(Contem(Corpo(q[0]), "<ws:ConsultarNfsePorFaixaRequest>")) << Corpo(q[0]);
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);

    // A query by period is not offered and gives X001, although a first number is set. After
    // another Clear the range query has no numbers at all and gives X105.
    c.Clear();
    c.InfConsultaNFSe->tpConsulta = tcPorPeriodo;
    c.InfConsultaNFSe->NumeroIniNFSe = "10";
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(c.Erros.Texto().rfind("X001", 0), 0u) << c.Erros.Texto();
    c.Clear();
    c.InfConsultaNFSe->tpConsulta = tcPorFaixa;
    a.Componente.ConsultarComFiltro();
    EXPECT_TRUE(Contem(c.Erros.Texto(), "X105")) << c.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), 1u);
}

// The answer of BHISS cleaned: declarations, line breaks and "<br>" of the
// texts, escaped markup.
// An ABRASF 1.00 NFS-e answered without a group its layout requires of it
// (Servico, PrestadorServico, OrgaoGerador) is refused naming the group, its
// note left without it and nothing saved, whether the member carries its own
// schema (BHISS, Publica) or is held to the published one (DSF); the whole
// note is taken.
TEST_F(Grupo, NfseWithoutAGroupOfItsLayoutIsRefused) {
    // One whole note is the starting point. The groups are cut out of its text, so each broken
    // answer differs from the good one in exactly one group.
    const std::string inteira = CompNfse("900", "15");
    const auto sem = [&](const std::string& grupo) {
        // The angle brackets are part of the searched text, so "Servico" does not match inside
        // "PrestadorServico". The cut ends after the closing tag: its length is that of the name
        // plus 3, for "</" and ">"; with "Servico" that is 10 characters.
        const size_t i = inteira.find("<" + grupo + ">"), f = inteira.find("</" + grupo + ">", i);
        return inteira.substr(0, i) + inteira.substr(f + grupo.size() + 3);
    };
    // (each member's answer to the query by RPS: the SOAP element that
    // carries it escaped, and its root, Publica's with a list)
    struct {
        const char *Provedor, *Envelope, *Inicio, *Fim;
    } casos[] = {{"BHISS", "outputXML", "<ConsultarNfseRpsResposta>", "</ConsultarNfseRpsResposta>"},
                 {"Publica", "return", "<ConsultarNfseResposta><ListaNfse>", "</ListaNfse></ConsultarNfseResposta>"},
                 {"DSF", "return", "<ConsultarNfseRpsResposta>", "</ConsultarNfseRpsResposta>"}};
    for (const auto& [provedor, envelope, inicio, fim] : casos) {
        Cidade(provedor);
        // The empty name at the end stands for the whole note. It runs last, so the good case
        // comes after the three refusals for the same provider.
        for (const std::string grupo : {"Servico", "PrestadorServico", "OrgaoGerador", ""}) {
            SCOPED_TRACE(std::string(provedor) + " " + grupo);
            a.Componente.NotasFiscais().Clear();
            // Saved notes stay in the environment's folder from round to round. Without deleting
            // them, the file of one provider's good case would make the next provider's "nothing
            // saved" check fail.
            for (const std::string& f : NotasSalvas()) rtl::DeleteFile(f);
            const std::string comp = grupo.empty() ? inteira : sem(grupo);
            if (!grupo.empty()) {
                // Makes sure the group really is gone; if CompNfse changed its form, the test
                // would otherwise send a whole note and blame the reader.
                ASSERT_EQ(comp.find("<" + grupo + ">"), std::string::npos);
            }
            Responder([&](const TRequisicaoTeste&) {
                return std::string("<x><") + envelope + ">" +
                       xml::EscapeText(inicio + comp + fim) +
                       "</" + envelope + "></x>";
            });
            // The RPS is in the list before the query, as it would be after an emission. A refused
            // answer must not give it the number 900.
            Nota("15");
            a.Componente.ConsultarPorRps("15", "A", "1");
            const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
            if (grupo.empty()) {
                EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
                EXPECT_NE(a.Componente.NotasFiscais().FindByNFSe("900"), nullptr);
                EXPECT_EQ(NotasSalvas().size(), 1u);
                continue;
            }
            EXPECT_FALSE(r.Sucesso);
            // The message has to name the note and the group that is missing, so a user can tell
            // which answer was at fault and that nothing was stored.
            EXPECT_NE(r.Erros.Texto().find("a NFS-e 900 na resposta não traz o grupo " + grupo +
                                           ", que o seu leiaute (1.00) exige; nada foi guardado."),
                      std::string::npos)
                << r.Erros.Texto();
            EXPECT_EQ(a.Componente.NotasFiscais().FindByNFSe("900"), nullptr);
            EXPECT_TRUE(NotasSalvas().empty());
        }
    }
}

// A list of notes whose second lacks a group of its layout takes neither
// note and saves nothing, through each reader of such lists (the batch
// query, ISSIntel's family's batch query and the single emission that
// returns its notes); the list of whole notes is taken.
TEST_F(Grupo, ListWithANoteWithoutAGroupTakesNone) {
    // The first note is whole and the second lacks OrgaoGerador. A reader that stored notes as it
    // went along would already have taken 900 before it met the fault in 901; the test requires
    // that neither is kept.
    const std::string inteira = CompNfse("900", "15");
    std::string parcial = CompNfse("901", "16");
    const size_t i = parcial.find("<OrgaoGerador>"), f = parcial.find("</OrgaoGerador>");
    ASSERT_NE(f, std::string::npos);
    parcial.erase(i, f + std::string("</OrgaoGerador>").size() - i);
    struct {
        const char *Provedor, *Inicio, *Fim;
        // Escapada tells whether the answer travels escaped inside "return" or as plain XML in the
        // SOAP body; Emissao whether the notes come back from a single emission instead of a batch
        // query.
        bool Escapada, Emissao;
    } casos[] = {
        {"DSF", "<ConsultarLoteRpsResposta><ListaNfse>", "</ListaNfse></ConsultarLoteRpsResposta>", true, false},
        {"FISSLex", "<R><SituacaoLoteRps>4</SituacaoLoteRps><Consultarloterpsresposta><ListaNfse>",
         "</ListaNfse></Consultarloterpsresposta></R>", false, false},
        {"Publica", "<GerarNfseResposta><Protocolo>P9</Protocolo><ListaNfse>", "</ListaNfse></GerarNfseResposta>", true,
         true},
    };
    for (const auto& [provedor, inicio, fim, escapada, emissao] : casos)
        for (const bool whole : {false, true}) {
            SCOPED_TRACE(std::string(provedor) + (whole ? " whole" : " partial"));
            Cidade(provedor);
            a.Componente.NotasFiscais().Clear();
            // Same component and folder for each round, so the files of an earlier whole list have
            // to go before a partial one is judged.
            for (const std::string& n : NotasSalvas()) rtl::DeleteFile(n);
            const std::string resposta = inicio + inteira + (whole ? CompNfse("901", "16") : parcial) + fim;
            Responder([&](const TRequisicaoTeste&) {
                return escapada ? "<x><return>" + xml::EscapeText(resposta) + "</return></x>" : resposta;
            });
            Nota("15");
            // The emission gets one note alone, because Publica takes at most one RPS in this mode
            // and would refuse two before sending. For the batch queries both RPS are in the list.
            if (!emissao) Nota("16");
            if (emissao)
                a.Componente.EmitirLote("10", mdGerarNFSe);
            else
                a.Componente.ConsultarLoteRps("P1", "10");
            // The two responses have different types, and the conditional operator needs a common
            // one. The cast to their base class gives it, and just the success flag and the errors
            // are needed here.
            const TNFSeWebserviceResponse& r =
                emissao ? static_cast<const TNFSeWebserviceResponse&>(a.Componente.WebService().Emite)
                        : a.Componente.WebService().ConsultaLoteRps;
            if (whole) {
                EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
                EXPECT_NE(a.Componente.NotasFiscais().FindByNFSe("900"), nullptr);
                EXPECT_FALSE(NotasSalvas().empty());
                continue;
            }
            EXPECT_FALSE(r.Sucesso);
            EXPECT_TRUE(Contem(r.Erros.Texto(), "a NFS-e 901 na resposta não traz o grupo OrgaoGerador, que o seu "
                                                "leiaute (1.00) exige; nada foi guardado."))
                << r.Erros.Texto();
            // Note 900 was complete, yet it must not be in the list either: the list is taken as a
            // whole or not at all.
            EXPECT_EQ(a.Componente.NotasFiscais().FindByNFSe("900"), nullptr);
            EXPECT_EQ(a.Componente.NotasFiscais().FindByNFSe("901"), nullptr);
            EXPECT_TRUE(NotasSalvas().empty());
        }
}

TEST_F(Grupo, BHISSAnswerCleaning) {
    Cidade("BHISS");
    Nota();
    Responder([](const TRequisicaoTeste&) {
        // The text is not well-formed as it stands: an XML declaration in the middle of the
        // document and a "<br>" that is never closed. The cleaning must therefore work on the text
        // before any parser sees it. The carriage return and tab between the tags have to go too.
        return std::string("<x><outputXML><?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<EnviarLoteRpsResposta>\r\n\t"
                           "<Protocolo>P1</Protocolo><ListaMensagemRetorno><MensagemRetorno><Codigo>A1</Codigo>"
                           "<Mensagem>um<br>dois&#xD;</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                           "</EnviarLoteRpsResposta></outputXML></x>");
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_EQ(e.Protocolo, "P1") << e.ArquivoRetorno;
    ASSERT_EQ(e.Erros.Count(), 1) << e.Erros.Texto();
    // The "<br>" becomes ";" and the reference to a carriage return at the end disappears, so
    // "um<br>dois" is read as "um;dois".
    EXPECT_EQ(e.Erros[0].Descricao, "um;dois");
}

TEST_F(Grupo, ISSSalvador) {
    Cidade("ISSSalvador");
    // The number has a letter in it on purpose of the id check below: "R15" gives "rps15", the
    // digits alone, and the series A is left out.
    TNFSe& n = Nota("R15");
    n.Servico.Valores.ValorServicos = 150;
    const std::string x = a.Escrever(n);
    EXPECT_TRUE(Contem(x, "<InfRps id=\"rps15\">")) << x;
    // This member writes amounts without decimals when they are whole, 150 and not 150.00, and
    // writes zero amounts as "0" instead of leaving them out.
    EXPECT_TRUE(Contem(x, "<ValorServicos>150</ValorServicos><ValorDeducoes>0</ValorDeducoes><ValorPis>0</ValorPis>"))
        << x;

    Responder([](const TRequisicaoTeste&) {
        return "<EnviarLoteRPSResponse><EnviarLoteRPSResult>" +
               xml::EscapeText("<EnviarLoteRpsResposta><Protocolo>P1</Protocolo><DataRecebimento>05/03/2024"
                               "</DataRecebimento></EnviarLoteRpsResposta>") +
               "</EnviarLoteRPSResult></EnviarLoteRPSResponse>";
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1");
    EXPECT_EQ(e.Data, rtl::EncodeDate(2024, 3, 5));
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "http://tempuri.org/IEnvioLoteRPS/EnviarLoteRPS");
    EXPECT_EQ(Corpo(q[0]).rfind("<tem:EnviarLoteRPS><tem:loteXML><![CDATA[<EnviarLoteRpsEnvio", 0), 0u) << Corpo(q[0]);
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:tem=\"http://tempuri.org/\""));
    const std::string msg = Amostra("ISSSalvador", "lote.xml", e.ArquivoEnvio);
    EXPECT_TRUE(Executa("xmlsec1 --verify --id-attr:id LoteRps --id-attr:id InfRps --node-xpath \"/*/*[local-name()="
                        "'Signature']\" --trusted-pem '" + a.Pasta + "/ca.pem' '" + msg + "'"));

    // ISSSalvador has no cancellation in this member: X001, no further request, and the component
    // goes back to idle, so the refused call does not leave it busy.
    const TNFSeCancelaNFSeResponse& k = Cancelar();
    ASSERT_EQ(k.Erros.Count(), 1) << k.Erros.Texto();
    EXPECT_EQ(k.Erros[0].Codigo, "X001");
    EXPECT_EQ(s.Recebidas().size(), 1u);
    EXPECT_EQ(a.Componente.Status(), sxOcioso);
}

// The service answers with its result element as the answer document.
TEST_F(Grupo, ISSCuritibaSoap12) {
    Cidade("ISSCuritiba");
    Nota();
    // The route is written out here because Responder answers with a SOAP 1.1 envelope, while this
    // city speaks SOAP 1.2, with its own envelope namespace and content type. The result element
    // holds NumeroLote and Protocolo directly, without an EnviarLoteRpsResposta around them.
    s.Rota("POST", "/ws", [](const TRequisicaoTeste&) {
        TRespostaTeste r;
        r.Status = 200;
        r.ContentType = "application/soap+xml; charset=utf-8";
        r.Corpo = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>"
                  "<RecepcionarLoteRpsResponse xmlns=\"" + NsCidade + "/\"><RecepcionarLoteRpsResult>"
                  "<NumeroLote>10</NumeroLote><Protocolo>P1</Protocolo></RecepcionarLoteRpsResult>"
                  "</RecepcionarLoteRpsResponse></soap:Body></soap:Envelope>";
        return r;
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1") << e.ArquivoRetorno;
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // In SOAP 1.2 the action is a parameter of the Content-Type header and no longer a header of
    // its own, so it is looked for there.
    const std::string tipo = q[0].Cabecalho("Content-Type");
    EXPECT_EQ(tipo.rfind("application/soap+xml", 0), 0u) << tipo;
    EXPECT_TRUE(Contem(tipo, "action=\"" + NsCidade + "/RecepcionarLoteRps\"")) << tipo;
    EXPECT_TRUE(Contem(q[0].Corpo, "http://www.w3.org/2003/05/soap-envelope")) << q[0].Corpo;
    EXPECT_TRUE(Contem(q[0].Corpo, "<RecepcionarLoteRps xmlns=\"" + NsCidade + "/\"><EnviarLoteRpsEnvio xmlns=\"" +
                                       HostCuritiba + "/iss/nfse.xsd\"><LoteRps id=\"Lote_10\">"))
        << q[0].Corpo;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<ItemListaServico>0107</ItemListaServico>")) << e.ArquivoEnvio;
    Amostra("ISSCuritiba", "envio-soap.xml", q[0].Corpo);
    const std::string msg = Amostra("ISSCuritiba", "lote.xml", e.ArquivoEnvio);
    // Just LoteRps is declared as carrying an id: the reference to resolve is that of the batch
    // signature under the root.
    EXPECT_TRUE(Executa("xmlsec1 --verify --id-attr:id LoteRps --node-xpath \"/*/*[local-name()='Signature']\" "
                        "--trusted-pem '" + a.Pasta + "/ca.pem' '" + msg + "'"));
}

// Line breaks of the texts in Recife: the pair of character references.
TEST_F(Grupo, CapitalsLineBreaks) {
    // Set before a provider is chosen, so it must outlast the call to Cidade in the loop.
    a.Componente.Configuracoes().WebServices().QuebradeLinha = "|";
    struct {
        const char* Provedor;
        std::string Escrito;
    } casos[] = {{"ISSRecife", "linha 1&#xD;&#xA;linha 2"}};
    for (const auto& c : casos) {
        Cidade(c.Provedor);
        TNFSe& n = Nota();
        n.Servico.Discriminacao = "linha 1|linha 2";
        const std::string x = a.Escrever(n);
        EXPECT_TRUE(Contem(x, "<Discriminacao>" + c.Escrito + "</Discriminacao>")) << c.Provedor << x;
        // Reading must undo writing: the two references come back as "\r\n". Written as raw
        // characters, the pair would reach the reader as a single line feed, because XML parsers
        // normalise line ends.
        EXPECT_EQ(a.Ler(x)->Servico.Discriminacao, "linha 1\r\nlinha 2") << c.Provedor;
    }
}

// For each member listed, a city without an address must give a message the user can act on,
// naming the provider, the city and the field to fill in, and nothing may be sent. The default
// environment is the test one, hence the "Endereço de homologação" in the text.
TEST_F(Grupo, MissingAddressSendsNothing) {
    for (const char* p : {"ISSIntel", "CIGA", "FISSLex", "Horus", "SpeedGov", "Publica", "MetropolisWeb", "Lexsom", "DBSeller",
                          "Contass", "Tiplan", "SilTecnologia", "ISSRio", "ISSRecife", "BHISS", "ISSSalvador", "ISSNatal",
                          "ISSCuritiba", "Kalana", "GovBr", "geNFe", "Abaco"}) {
        // The false leaves out the addresses alone; namespaces, actions and provider are as in the
        // other tests, so no other setting can be the cause of the error.
        Cidade(p, {}, false);
        a.Componente.NotasFiscais().Clear();
        Nota();
        a.Componente.EmitirLote("10");
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_FALSE(e.Sucesso);
        EXPECT_TRUE(Contem(e.Erros.Texto(), std::string("X010 - O endereço de envio de lote do provedor ") + p +
                                                " para Chapecó/SC não está configurado: informe o \"Endereço de homologação\" em Parâmetros › Fiscal › NFS-e › \"Endereços...\"."))
            << p << ": " << e.Erros.Texto();
    }
    // Checked once after the loop: the server is shared by all the rounds, so a single request
    // from any provider would show here.
    EXPECT_TRUE(s.Recebidas().empty());
}

// ---------------------------------------------------------------------------
// Kalana and GovBr

// Kalana's key beside the content of the message's root: after it in the
// batch situation, before it elsewhere; masked in the saved request.
TEST_F(Grupo, KalanaAccessKey) {
    Cidade("Kalana");
    // The "&" in the key lets one value prove two things: that the key is escaped in the envelope,
    // as "K&amp;9", and, further down, that this same text is absent from the saved files.
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "K&9";
    // The requests must be saved for the check on the masked key to have files to look at.
    a.Componente.Configuracoes().WebServices().Salvar = true;
    Responder([](const TRequisicaoTeste& q) {
        // The three queries are answered in different shapes: the situation and the query by RPS
        // bare in the SOAP body, the query by number escaped in outputXML. Each has to be read in
        // its own way.
        if (Contem(q.Corpo, "ConsultarSituacao"))
            return std::string("<ConsultarSituacaoLoteRpsResposta><NumeroLote>10</NumeroLote><Situacao>4</Situacao>"
                               "</ConsultarSituacaoLoteRpsResposta>");
        if (Contem(q.Corpo, "ConsultarNfseRequest"))
            return "<x><outputXML>" + xml::EscapeText("<ConsultarNfseResposta><ListaNfse>" + CompNfse("903", "17") +
                                                      "</ListaNfse></ConsultarNfseResposta>") + "</outputXML></x>";
        return "<ConsultarNfsePorRpsResposta>" + CompNfse("902", "17") + "</ConsultarNfsePorRpsResposta>";
    });
    a.Componente.ConsultarSituacao("P1", "10");
    EXPECT_EQ(a.Componente.WebService().ConsultaSituacao.Situacao, "4");
    a.Componente.ConsultarPorRps("17", "A", "1");
    EXPECT_TRUE(a.Componente.WebService().ConsultaNFSeporRps.Sucesso)
        << a.Componente.WebService().ConsultaNFSeporRps.Erros.Texto();
    a.Componente.ConsultarPorNumero("903");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 3u);
    // Compared in full, since the position of the key is the point: here Chave comes after
    // Protocolo, at the end, while in the query by RPS just below it is the first child.
    EXPECT_EQ(Corpo(q[0]), "<wsn:ConsultarSituacaoLoteRpsEnvio><Prestador><Cnpj>12345678000195</Cnpj>"
                           "<InscricaoMunicipal>123</InscricaoMunicipal></Prestador><Protocolo>P1</Protocolo>"
                           "<Chave>K&amp;9</Chave></wsn:ConsultarSituacaoLoteRpsEnvio>");
    EXPECT_EQ(Corpo(q[1]).rfind("<wsn:ConsultarNfsePorRpsEnvio><Chave>K&amp;9</Chave><IdentificacaoRps>", 0), 0u)
        << Corpo(q[1]);
    // The query by number has yet another form, with a header and the message escaped in separate
    // elements, unlike the two queries before it.
    EXPECT_EQ(Corpo(q[2]).rfind("<wsn:ConsultarNfseRequest><nfseCabecMsg>&lt;cabecalho", 0), 0u) << Corpo(q[2]);
    EXPECT_TRUE(Contem(Corpo(q[2]), "</nfseCabecMsg><nfseDadosMsg>&lt;ConsultarNfseEnvio")) << Corpo(q[2]);
    for (const auto& r : q) {
        EXPECT_EQ(TServidorCidade::AcaoDe(r), "");
        EXPECT_TRUE(Contem(r.Corpo, "xmlns:wsn=\"" + NsCidade + "\"")) << r.Corpo.substr(0, 300);
    }
    Amostra("Kalana", "consulta-situacao-soap.xml", q[0].Corpo);
    Amostra("Kalana", "consulta-nfse-soap.xml", q[2].Corpo);
    // The saved requests hold no key.
    const auto salvos = a.Arquivos("-soap.xml");
    // Without this check the loop below would pass on an empty list and prove nothing about the
    // key.
    EXPECT_FALSE(salvos.empty());
    for (const std::string& f : salvos) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "K&amp;9")) << f;

    // Without the two query addresses, the missing one named; nothing sent.
    a.UsarCidade(2707701, "[Kalana]\nProRecepcionar=" + s.Url("/ws") + "\nProConsultarNFSe=\nProCancelarNFSe=\n"
                          "[2707701]\nNome=Rio Largo\nUF=AL\nProvedor=Kalana\n");
    // The new city has production addresses alone, of which the one for sending is filled in and
    // those for querying and cancelling are empty. The environment is switched so that these are
    // the ones consulted.
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    a.Componente.ConsultarPorNumero("903");
    EXPECT_TRUE(Contem(a.Componente.WebService().ConsultaNFSe.Erros.Texto(), "O endereço de consulta de NFS-e do provedor "
                                                                             "Kalana para Rio Largo/AL não está"))
        << a.Componente.WebService().ConsultaNFSe.Erros.Texto();
    // Still the three requests from before: the missing query address is not replaced by the
    // address for sending.
    EXPECT_EQ(s.Recebidas().size(), 3u);
}

// ---------------------------------------------------------------------------
// Abaco

// 1.01: the messages in no namespace, the header still in the service's;
// the rate kept whole with "NaoDividir100"; the answer's blanks and line
// breaks around tags dropped.
TEST_F(Grupo, Abaco101) {
    Cidade("Abaco", "NaoDividir100:", true, "1.01");
    // The ids are built from digits: RPS "A-12" of series "1" gives "121", the number's digits
    // followed by the series, and batch "15" gives "L15".
    TNFSe& n = Nota("A-12");
    n.IdentificacaoRps.Serie = "1";
    n.Servico.ItemListaServico = "01.05";
    // A rate given as the fraction 0.05 is expected as "5.0000" with this parameter, while the
    // Abaco row of Envelopes, without it, writes the rate 5 as "0.0500".
    n.Servico.Valores.Aliquota = 0.05;
    // Set so that its absence can be checked: the country code must not appear in the message even
    // when the note has one.
    n.Tomador.Endereco.CodigoPais = 1058;
    Responder([](const TRequisicaoTeste&) {
        return "<e:RecepcionarLoteRPS.ExecuteResponse xmlns:e=\"" + NsCidade + "\"><Outputxml>" +
               xml::EscapeText("<EnviarLoteRpsResposta>\r\n  <NumeroLote>10</NumeroLote>\n  <Protocolo>P1</Protocolo>"
                               "\n</EnviarLoteRpsResposta>") +
               "</Outputxml></e:RecepcionarLoteRPS.ExecuteResponse>";
    });
    a.Componente.EmitirLote("15");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P1");
    // The root carries no namespace in this version, in contrast with the default Abaco layout,
    // whose messages declare NsCidade. The header checked further down keeps its declaration in
    // both.
    EXPECT_EQ(e.ArquivoEnvio.rfind("<EnviarLoteRpsEnvio><LoteRps id=\"L15\">", 0), 0u) << e.ArquivoEnvio;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<InfRps id=\"121\">")) << e.ArquivoEnvio;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<ItemListaServico>105</ItemListaServico>")) << e.ArquivoEnvio;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<Aliquota>5.0000</Aliquota>")) << e.ArquivoEnvio;
    EXPECT_FALSE(Contem(e.ArquivoEnvio, "CodigoPais")) << e.ArquivoEnvio;
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_TRUE(Contem(Corpo(q[0]), "<e:Nfsecabecmsg>&lt;cabecalho versao=\"201001\" xmlns=\"" + NsCidade + "\"&gt;"))
        << Corpo(q[0]);
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:e=\"" + NsCidade + "\""));
    Amostra("Abaco", "lote-101.xml", e.ArquivoEnvio);
}

// 2.04: the batch by default, each RPS signed and the batch not; no single
// emission nor synchronous batch; the range always closed.
TEST_F(Grupo, Abaco204) {
    // Version 2.04 uses other operation names, with the prefix A24_, and the ABRASF 2 layout. The
    // test follows one batch from request to alert, then the two refused modes, then a range
    // query.
    Cidade("Abaco", {}, true, "2.04");
    // (the competence the note module gives every RPS, which the layout requires)
    Nota().Competencia = rtl::EncodeDate(2024, 3, 1);
    Responder([](const TRequisicaoTeste& q) {
        if (Contem(q.Corpo, "Faixa"))
            return "<r><Outputxml>" + xml::EscapeText("<ConsultarNfsePorFaixaResposta><ListaNfse>" +
                                                      std::string("</ListaNfse></ConsultarNfsePorFaixaResposta>")) +
                   "</Outputxml></r>";
        // A success that also carries an alert, with an unclosed "<br>" and a carriage return in
        // its text. The protocol must be read in spite of it and the message must arrive cleaned,
        // as "um;dois".
        return std::string("<r><Outputxml>&lt;EnviarLoteRpsResposta&gt;&lt;Protocolo&gt;P1&lt;/Protocolo&gt;"
                           "&lt;ListaMensagemAlertaRetorno&gt;&lt;MensagemRetorno&gt;&lt;Codigo&gt;A1&lt;/Codigo&gt;"
                           "&lt;Mensagem&gt;um<br>dois&#13;&lt;/Mensagem&gt;&lt;/MensagemRetorno&gt;"
                           "&lt;/ListaMensagemAlertaRetorno&gt;&lt;/EnviarLoteRpsResposta&gt;</Outputxml></r>");
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_EQ(e.Protocolo, "P1") << e.Erros.Texto() << e.ArquivoRetorno;
    // Alerts are kept apart from errors, so a batch with a warning can still have its protocol.
    ASSERT_GE(e.Alertas.Count(), 1) << e.ArquivoRetorno;
    EXPECT_EQ(e.Alertas[0].Descricao, "um;dois");
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), NsCidade + "/action/AA24_RECEPCIONARLOTERPS.Execute");
    EXPECT_EQ(Corpo(q[0]).rfind("<e:A24_RecepcionarLoteRPS.Execute><e:Nfsecabecmsg>&lt;cabecalho versao=\"201001\" "
                                "xmlns=\"" + NsV2 + "\"&gt;&lt;versaoDados&gt;2.04&lt;/versaoDados&gt;",
                                0),
              0u)
        << Corpo(q[0]);
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>")) << e.ArquivoEnvio;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<TomadorServico>")) << e.ArquivoEnvio;
    const std::string msg = Amostra("Abaco", "lote-204.xml", e.ArquivoEnvio);
    // The Signature is looked for inside Rps, with the id on InfDeclaracaoPrestacaoServico, the
    // element that this layout signs. The check after it covers the other half: from the end of
    // the list on there must be no signature, so the batch itself is unsigned.
    EXPECT_TRUE(Executa("xmlsec1 --verify --id-attr:Id InfDeclaracaoPrestacaoServico --node-xpath \"//*[local-name()="
                        "'Rps']/*[local-name()='Signature']\" --trusted-pem '" + a.Pasta + "/ca.pem' '" + msg + "'"));
    EXPECT_FALSE(Contem(e.ArquivoEnvio.substr(e.ArquivoEnvio.rfind("</ListaRps>")), "<Signature"));
    // Both modes end in the same message and send nothing, which the unchanged count after the
    // loop shows. The note is still in the list, so it is the mode that is refused.
    for (TModoEnvio m : {mdGerarNFSe, mdLoteSincrono}) {
        a.Componente.EmitirLote("11", m);
        EXPECT_TRUE(Contem(e.Erros.Texto(), "Serviço não implementado para este provedor.")) << e.Erros.Texto();
    }
    EXPECT_EQ(s.Recebidas().size(), 1u);

    TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    c.Clear();
    c.InfConsultaNFSe->tpConsulta = tcPorFaixa;
    c.InfConsultaNFSe->NumeroIniNFSe = "10";
    c.InfConsultaNFSe->NumeroFinNFSe = "10";
    a.Componente.ConsultarComFiltro();
    // First and last number are equal, and still the final one is written; a layout that left it
    // out in this case would ask for an open range.
    EXPECT_TRUE(Contem(c.ArquivoEnvio, "<NumeroNfseFinal>10</NumeroNfseFinal>")) << c.ArquivoEnvio;
    q = s.Recebidas();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[1]), NsCidade + "/action/AA24_CONSULTARNFSEPORFAIXA.Execute");
}

// GovBr writes the retained ISS after the net value, never after the ISS,
// and the rate always.
TEST_F(Grupo, GovBrRetainedIss) {
    Cidade("GovBr");
    TNFSe& n = Nota();
    // With the rate and the retained amount both zero, the two behave differently: the rate is
    // still written, the retained ISS is left out.
    n.Servico.Valores.Aliquota = 0;
    std::string x = a.Escrever(n);
    EXPECT_FALSE(Contem(x, "ValorIssRetido")) << x;
    EXPECT_TRUE(Contem(x, "<Aliquota>")) << x;
    n.Servico.Valores.ValorIssRetido = 5;
    n.Servico.Valores.ValorLiquidoNfse = 95;
    x = a.Escrever(n);
    // Both elements are searched as one text, which pins their order: the retained 5.00 directly
    // after the net 95.00. The next check excludes the other place, after ValorIss.
    EXPECT_TRUE(Contem(x, "<ValorLiquidoNfse>95.00</ValorLiquidoNfse><ValorIssRetido>5.00</ValorIssRetido>")) << x;
    EXPECT_FALSE(Contem(x, "</ValorIss><ValorIssRetido>")) << x;
}

}  // namespace
}  // namespace quarv::nfse::membros_v1

// ---------------------------------------------------------------------------
// NFSeBrasil: RPC-encoded calls with string parameters

namespace quarv::nfse::membros_v1 {
namespace {

// Used as the table's XML namespace and then expected under the "xs" prefix in the messages of
// this provider.
const std::string NsBrasil = "http://nfsebrasil.teste/xsd";

// The fixture for a service of RPC calls: each operation has its own SOAP action, its parameters
// are typed strings, and its answer is a document escaped in "return". It reuses the helpers of
// Grupo but replaces the city and the way routes are set.
class NFSeBrasil : public Grupo {
protected:
    void SetUp() override {
        Grupo::SetUp();
        // The table's namespace carries a second declaration after a quote.
        a.UsarCidade(3106200, "[NFSeBrasil]\nProRecepcionar=" + s.Url("/rpc") + "\nHomRecepcionar=" + s.Url("/rpc") +
                                  "\nProXMLNameSpace=" + NsBrasil + "\" xmlns:xsi=\"" + std::string(NsXsiTeste) +
                                  "\nHomXMLNameSpace=" + NsBrasil + "\n[3106200]\nNome=Belo Horizonte\nUF=MG\n"
                                  "Provedor=NFSeBrasil\n");
        // This runs in SetUp, and gtest does not run the test body after a fatal failure there, so
        // the tests need not check the provider again.
        ASSERT_NE(a.Componente.Provider(), nullptr);
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        // Mixed case matters: the messages are expected to carry the key in lower case, as
        // "abc123" in hashValidador.
        g.Emitente.WSChaveAcesso = "AbC123";
        // Just the query after a cancellation is turned off. The one after sending is left as it
        // is, so here EmitirLote goes on to query the batch and makes two requests, unlike in the
        // tests that go through Cidade.
        g.ConsultaAposCancelar = false;
    }
    // The service's document escaped in "return" of the operation's answer.
    void Rota(const std::string& operacao, std::function<std::string()> resposta) {
        // The route is chosen by SOAP action, since all operations share one address. The answer
        // comes from a function called at the time of the request, and its text is escaped here,
        // so callers return plain XML.
        s.RotaAcao("urn:loterpswsdl#tm_lote_rps_service." + operacao, [resposta, operacao](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<ns1:" + operacao + "Response xmlns:ns1=\"urn:loterpswsdl\"><return "
                                           "xsi:type=\"xsd:string\">" + xml::EscapeText(resposta()) + "</return></ns1:" +
                                           operacao + "Response>");
        });
    }
    // Builds a note as this service returns it, with its own formats: "1.234,56" for amounts,
    // day/month/year for the date, "202305" for the month, blanks around the id. It is static so
    // that the answer callbacks can use it without capturing the test. It hides Grupo::Nota, which
    // is why these tests write the base name out to add an RPS.
    static std::string Nota(const std::string& numero, const std::string& valor = "1.234,56") {
        return "<nota><xml><CompNfse><Nfse><InfNfse Id=\" N" + numero + " \"><Numero>" + numero +
               "</Numero><CodigoVerificacao>CV" + numero + "</CodigoVerificacao><DataEmissao>25/05/2023</DataEmissao>"
               "<NumeroRps>00123</NumeroRps><NaturezaOperacao>1</NaturezaOperacao><OptanteSimplesNacional>2"
               "</OptanteSimplesNacional><IncentivadorCultural>2</IncentivadorCultural><Competencia>202305</Competencia>"
               "<Servico><Valores><ValorServicos>" + valor + "</ValorServicos><IssRetido>2</IssRetido><ValorLiquidoNFSe>0,00</ValorLiquidoNFSe><AliquotaServicos>2,5</AliquotaServicos>"
               "</Valores><ItemListaServico>0107</ItemListaServico><Discriminacao>A &amp; B</Discriminacao>"
               "<CodigoMunicipio>4204202</CodigoMunicipio></Servico>" + teste::PrestadorV1() +
               "<TomadorServico><RazaoSocial>Cliente</RazaoSocial></TomadorServico>" + teste::OrgaoGeradorV1() +
               "</InfNfse></Nfse></CompNfse></xml></nota>";
    }
    // A string_view does not join a std::string with "+", so it is converted wherever it is used
    // in an expected text.
    static constexpr std::string_view NsXsiTeste = "http://www.w3.org/2001/XMLSchema-instance";
};

TEST_F(NFSeBrasil, SendsPollsAndCancels) {
    // The leading zeros must be kept: this provider uses the number unchanged as the id of the
    // RPS, "00123". The state "EX" marks a taker abroad, whose document number, though filled in
    // here, must not be written.
    TNFSe& n = Grupo::Nota("00123");
    n.Tomador.Endereco.UF = "EX";
    n.Tomador.IdentificacaoTomador.CpfCnpj = "12345678909";
    Rota("importarLoteRPS", [] {
        // The warning in "avisos" must become an alert and not an error, so that the sending still
        // counts as a success and the batch query follows.
        return std::string("<RespostaLoteRps><status>1</status><protocolo>777</protocolo><avisos><aviso>Lote em fila"
                           "</aviso></avisos></RespostaLoteRps>");
    });
    Rota("consultarLoteRPS", [] {
        // The two notes differ in the format of their amount. In this service a dot separates
        // thousands and a comma the decimals, so "1.234,56" is 1234.56, while "1234.56" loses its
        // dot and is read as 123456.
        return "<RespostaLoteRps><status>4</status><notas>" + Nota("900") + Nota("901", "1234.56") +
               "</notas></RespostaLoteRps>";
    });
    Rota("cancelarNFSE", [] {
        return std::string("<ConsultarNfseResposta><Cancelamento><Confirmacao><DataHoraCancelamento>2023-05-26T10:00:00"
                           "</DataHoraCancelamento></Confirmacao></Cancelamento></ConsultarNfseResposta>");
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto() << e.ArquivoRetorno;
    EXPECT_EQ(e.Protocolo, "777");
    ASSERT_EQ(e.Alertas.Count(), 1);
    EXPECT_EQ(e.Alertas[0].Descricao, "Lote em fila");
    // No situation query: straight to the batch query, whose two notes are added.
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_TRUE(l.Sucesso) << l.Erros.Texto();
    EXPECT_EQ(l.Situacao, "4");
    // Three notes: the RPS that was sent stays as the first, and the two from the answer are added
    // behind it. The first loaded note is therefore at index 1.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 3);
    const TNFSe& lida = a.Componente.NotasFiscais()[1].NFSe();
    EXPECT_EQ(lida.Numero, "900");
    EXPECT_EQ(lida.DataEmissao, rtl::EncodeDate(2023, 5, 25));
    // The month "202305" has no day, so it is taken as the first of May 2023.
    EXPECT_EQ(lida.Competencia, rtl::EncodeDate(2023, 5, 1));
    EXPECT_EQ(lida.Servico.Valores.ValorServicos, rtl::Currency::FromDouble(1234.56));
    EXPECT_EQ(lida.Servico.Valores.ValorLiquidoNfse, rtl::Currency(0));
    EXPECT_DOUBLE_EQ(lida.Servico.Valores.Aliquota, 2.5);
    EXPECT_EQ(lida.Servico.Discriminacao, "A & B");
    EXPECT_EQ(lida.IdentificacaoRps.Numero, "00123");
    EXPECT_EQ(a.Componente.NotasFiscais()[2].NFSe().Servico.Valores.ValorServicos, rtl::Currency(123456));

    const auto q = s.Recebidas();
    // Two requests, the batch and the query that EmitirLote itself makes; a query of the situation
    // in between would be a third.
    ASSERT_EQ(q.size(), 2u);
    const std::string lote = Corpo(q[0]);
    const std::string enc = " soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"";
    // The beginning of the message shows what became of the table's namespace: the part before the
    // quote is declared under "xs", and the second declaration follows as an attribute of its own.
    // The batch carries the city's code and the bare number "10" as its id.
    EXPECT_EQ(lote.rfind("<urn:tm_lote_rps_service.importarLoteRPS" + enc + "><xml xsi:type=\"xsd:string\">&lt;"
                         "EnviarLoteRpsEnvio xmlns:xs=\"" + NsBrasil + "\" xmlns:xsi=\"" + std::string(NsXsiTeste) +
                         "\"&gt;&lt;LoteRps codMunicipio=\"3106200\" versao=\"1\" Id=\"10\"&gt;&lt;NumeroLote&gt;10",
                         0),
              0u)
        << lote;
    // The three parameters that identify the sender close each of the calls checked here, in this
    // order. Keeping them in one variable makes the three expected bodies agree.
    const std::string ident = "<codMunicipio xsi:type=\"xsd:string\">3106200</codMunicipio><cnpjPrestador xsi:type=\""
                              "xsd:string\">12345678000195</cnpjPrestador><hashValidador xsi:type=\"xsd:string\">abc123"
                              "</hashValidador>";
    EXPECT_TRUE(Contem(lote, "</xml>" + ident + "</urn:tm_lote_rps_service.importarLoteRPS>")) << lote;
    EXPECT_TRUE(Contem(q[0].Corpo, "xmlns:urn=\"urn:loterpswsdl\"")) << q[0].Corpo.substr(0, 400);
    EXPECT_EQ(Corpo(q[1]), "<urn:tm_lote_rps_service.consultarLoteRPS" + enc + "><protocolo>777</protocolo>" + ident +
                               "</urn:tm_lote_rps_service.consultarLoteRPS>");
    // The RPS: its number as the id, the taker abroad unidentified, its e-mail and phone always there.
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<Rps><InfRps Id=\"00123\">")) << e.ArquivoEnvio;
    EXPECT_TRUE(Contem(e.ArquivoEnvio, "<Tomador><RazaoSocial>A &amp; B</RazaoSocial><Endereco><Complemento/><Uf>EX</Uf>"
                                       "</Endereco><Email/><Telefone/></Tomador>"))
        << e.ArquivoEnvio;
    EXPECT_FALSE(Contem(e.ArquivoEnvio, "<OptanteSimplesNacional>"));
    // Left out although Nota filled it in with "01.07", so this is the member's layout and not a
    // missing value.
    EXPECT_FALSE(Contem(e.ArquivoEnvio, "<ItemListaServico>"));
    Amostra("NFSeBrasil", "envio-soap.xml", q[0].Corpo);
    Amostra("NFSeBrasil", "lote.xml", e.ArquivoEnvio);
    Amostra("NFSeBrasil", "consulta-lote-soap.xml", q[1].Corpo);

    const TNFSeCancelaNFSeResponse& k = Cancelar("900");
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto() << k.ArquivoRetorno;
    // The answer has no field for the situation: "Cancelado" is set because a confirmation with a
    // date was found. Its root is ConsultarNfseResposta, so the root's name must not matter.
    EXPECT_EQ(k.RetCancelamento->Situacao, "Cancelado");
    const auto q2 = s.Recebidas();
    ASSERT_EQ(q2.size(), 3u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q2[2]), "urn:loterpswsdl#tm_lote_rps_service.cancelarNFSE");
    EXPECT_EQ(Corpo(q2[2]), "<urn:tm_lote_rps_service.cancelarNFSE" + enc + "><numeroNFSE>900</numeroNFSE>" + ident +
                                "</urn:tm_lote_rps_service.cancelarNFSE>");
    Amostra("NFSeBrasil", "cancelamento-soap.xml", q2[2].Corpo);
}

TEST_F(NFSeBrasil, LimitsTestModeAndPlainErrors) {
    // One note above the limit of 50. The batch is refused with both numbers in the message and no
    // request is made.
    for (int i = 0; i < 51; ++i) Grupo::Nota(std::to_string(i + 1));
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Descricao, "Conjunto de RPS transmitidos (máximo de 50 RPS) excedido. Quantidade atual: 51");
    EXPECT_TRUE(s.Recebidas().empty());

    // The test mode: the RPS directly in the prefixed root, sent to the test operation.
    a.Componente.NotasFiscais().Clear();
    Grupo::Nota("5");
    // The service answers a test with the word "sem" where the protocol would be. It must not be
    // stored: a test has no protocol that could be queried later.
    Rota("testarLoteRPS", [] { return std::string("<RespostaLoteRps><status>1</status><protocolo>sem</protocolo></RespostaLoteRps>"); });
    // The test mode needs no batch number. The request count of one below also shows that no batch
    // query follows it, unlike after a real sending.
    a.Componente.EmitirLote("", mdTesteEnvio);
    EXPECT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "");
    EXPECT_EQ(e.ArquivoEnvio.rfind("<xs:EnviarLoteRpsEnvio xmlns:xs=\"" + NsBrasil + "\"", 0), 0u) << e.ArquivoEnvio;
    // The blank after the name makes the search hit the opening tag of a batch with attributes,
    // and not the root EnviarLoteRpsEnvio. The RPS stands directly in the root here, with no
    // LoteRps around it.
    EXPECT_FALSE(Contem(e.ArquivoEnvio, "LoteRps "));
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    // The element sent is testarLoteRPSRequest while the SOAP action, by which the route was
    // found, is testarLoteRPS.
    EXPECT_EQ(Corpo(q[0]).rfind("<urn:tm_lote_rps_service.testarLoteRPSRequest", 0), 0u);

    // A plain error text of the service is one error, then the missing list.
    s.RotaAcao("urn:loterpswsdl#tm_lote_rps_service.consultarLoteRPS", [](const TRequisicaoTeste&) {
        // The text is no XML document at all. It has to be shown to the user as it is, with its
        // entity decoded and without a code, before the reader goes on to miss the list of notes,
        // which adds X202 as the second error.
        return TServidorCidade::Soap11("<ns1:r xmlns:ns1=\"urn:loterpswsdl\"><return>Protocolo inexistente &amp; "
                                       "inválido</return></ns1:r>");
    });
    a.Componente.ConsultarLoteRps("778");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_EQ(l.Erros.Count(), 2) << l.Erros.Texto();
    EXPECT_EQ(l.Erros[0].Codigo, "");
    EXPECT_EQ(l.Erros[0].Descricao, "Protocolo inexistente & inválido");
    EXPECT_EQ(l.Erros[1].Codigo, "X202");
}

}  // namespace
}  // namespace quarv::nfse::membros_v1

// ---------------------------------------------------------------------------
// NFEletronica: five operations of "ws" parameters and one result element

namespace quarv::nfse::membros_v1 {
namespace {

// Built from NsCidade, which is defined earlier in this same file and is therefore ready when this
// is initialised. It must stay below it.
const std::string NsNFEletronica = NsCidade + "/ws_nf/WS_NF_Serv.asmx";

// The fixture for a service that takes a user name and a password in each call and returns plain
// text, mostly not XML, in a result element. Whether a call worked has to be judged from that
// text.
class NFEletronica : public Grupo {
protected:
    void SetUp() override {
        Grupo::SetUp();
        Cidade("NFEletronica");
        TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
        e.WSChaveAcesso = "nick";
        // The "&" shows that the password is escaped in the envelope, as "p&amp;ss", and gives a
        // text to look for in the saved files, where it must not appear.
        e.WSChaveAutoriz = "p&ss";
        a.Componente.Configuracoes().WebServices().Salvar = true;
    }
    // The operation answers its result element holding resultado (escaped as a SOAP text).
    void Rota(const std::string& operacao, std::string resultado) {
        // The result goes into the envelope as it is, without escaping, so the callers must pass
        // text already fit for XML, such as "inv&#225;lido" or "&amp;". It is copied into the
        // route; to change an answer, call Rota again for the same operation.
        s.RotaAcao(NsNFEletronica + "/" + operacao, [operacao, resultado](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<" + operacao + "Response xmlns=\"" + NsNFEletronica + "\"><" + operacao +
                                           "Result>" + resultado + "</" + operacao + "Result></" + operacao +
                                           "Response>");
        });
    }
};

TEST_F(NFEletronica, BatchAndItsResults) {
    // The id is expected as "15A": the digits of the number, then the series A. The document
    // number below, given with its punctuation, is written as digits alone.
    TNFSe& n = Nota("A-15");
    n.Tomador.IdentificacaoTomador.CpfCnpj = "123.456.789-09";
    n.Tomador.Endereco.Endereco = "Rua Um";
    n.Tomador.Endereco.UF = "SP";
    n.Servico.Valores.ValorIr = rtl::Currency::FromDouble(1.5);
    n.Servico.Discriminacao = "linha 1;linha 2";
    Nota("16");
    struct {
        std::string Resultado;
        bool Sucesso;
        // A positive number is the number of the note and means success. Any other text is an
        // error shown as it came, and a negative number is treated the same way; in both cases
        // NumeroNota is "0".
        std::string Numero;
    } casos[] = {{"12345", true, "12345"}, {"Arquivo inv&#225;lido &amp; recusado", false, "0"}, {"-5", false, "0"}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Resultado);
        Rota("UploadArquivo", c.Resultado);
        // The same two notes are sent again in each round, so the three requests carry the same
        // batch and the first can stand for them all in the checks below.
        a.Componente.EmitirLote("10");
        const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
        EXPECT_EQ(e.Sucesso, c.Sucesso) << e.Erros.Texto();
        EXPECT_EQ(e.NumeroNota, c.Numero);
        if (!c.Sucesso) {
            ASSERT_EQ(e.Erros.Count(), 1);
            EXPECT_EQ(e.Erros[0].Codigo, "");
        }
    }
    // Read after the loop, so it shows the last case: "-5" is reported as the text of the error.
    EXPECT_EQ(a.Componente.WebService().Emite.Erros[0].Descricao, "-5");
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 3u);
    const std::string corpo = Corpo(q[0]);
    EXPECT_EQ(corpo.rfind("<ws:UploadArquivo><ws:doc><EnviarLoteRpsEnvio xmlns=\"" + NsCidade + "/nfse\"><LoteRps "
                          "Id=\"10\"><NumeroLote>10</NumeroLote>", 0),
              0u)
        << corpo;
    // The two tokens come after the document. The message travels as XML inside "doc", neither
    // escaped nor in CDATA.
    EXPECT_TRUE(Contem(corpo, "</EnviarLoteRpsEnvio></ws:doc><ws:token_nick>nick</ws:token_nick><ws:token_pass>p&amp;ss"
                              "</ws:token_pass></ws:UploadArquivo>"))
        << corpo;
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), NsNFEletronica + "/UploadArquivo");
    const std::string& lote = a.Componente.WebService().Emite.ArquivoEnvio;
    // Each part pins a stretch of the layout in its order. This service wants empty elements where
    // others leave them out, such as Numero and Cep, dates without a time, and an amount in
    // IssRetido: "0.00", not the flag 1 or 2 of the ABRASF layout.
    for (const std::string& parte :
         {std::string("<InfRps Id=\"15A\">"), std::string("<DataEmissao>2024-03-02</DataEmissao>"),
          std::string("<Servico><Valores><ValorServicos>100.00</ValorServicos><IssRetido>0.00</IssRetido><ValorIR>1.50"
                      "</ValorIR><ValorPis>0.00</ValorPis><ValorCofins>0.00</ValorCofins><ValorCsll>0.00</ValorCsll>"
                      "<ValorINSS>0.00</ValorINSS><ValorIss>5.00</ValorIss><BaseCalculo>0.00</BaseCalculo><Aliquota>"
                      "0.0500</Aliquota><ValorLiquidoNfse>0.00</ValorLiquidoNfse></Valores><ItemListaServico>1.07"
                      "</ItemListaServico><CodigoCnae/><Discriminacao>linha 1;linha 2</Discriminacao><CodigoMunicipio>"
                      "4204202</CodigoMunicipio></Servico>"),
          std::string("<IdentificacaoTomador><CpfCnpj><Cnpj>12345678909</Cnpj></CpfCnpj><InscricaoMunicipal/>"
                      "<InscricaoEstadual/></IdentificacaoTomador>"),
          std::string("<Endereco><Logradouro>Rua Um</Logradouro><Numero/><Bairro/><CodigoMunicipio/><Uf>SP</Uf><Cep/>"
                      "</Endereco><CondicaoPagamento><DataVencimento/><InstrucaoPagamento/><CodigoVencimento>"),
          std::string("<OutrasInformacoes/>")})
        EXPECT_TRUE(Contem(lote, parte)) << parte << "\n" << lote;
    Amostra("NFEletronica", "lote.xml", lote);
    Amostra("NFEletronica", "envio-soap.xml", q[0].Corpo);
    // The tokens are masked in the saved envelopes.
    for (const std::string& f : a.Arquivos("-soap.xml")) EXPECT_FALSE(Contem(rtl::ReadFileBytes(f), "p&amp;ss")) << f;
}

// Three operations whose plain-text answers each follow a different rule: the query by RPS looks
// for a word, the link query for a host or digits, and the cancellation for no text at all.
TEST_F(NFEletronica, QueriesLinkAndCancellation) {
    // By RPS: a status text with "EMITIDA" is the note's number.
    Rota("Consulta_Ref_Detalhe", "NFS-e 321 EMITIDA");
    a.Componente.ConsultarPorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& r = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    // The number is picked out of the status text, while Situacao keeps the whole of it. A text
    // without the word, as in the next call, is an error, and r then shows that newer result.
    EXPECT_EQ(r.NumeroNota, "321");
    EXPECT_EQ(r.Situacao, "NFS-e 321 EMITIDA");
    Rota("Consulta_Ref_Detalhe", "RPS n&#227;o encontrado");
    a.Componente.ConsultarPorRps("15", "A", "1");
    ASSERT_EQ(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Descricao, "RPS não encontrado");

    // The link: the service's host, digits, or an error still copied.
    TNFSeConsultaLinkNFSeResponse& l = a.Componente.WebService().ConsultaLinkNFSe;
    // A link from the service's own host and a text with digits both count as success; a text with
    // neither is an error. In all three cases the text is copied into Link, so Link alone does not
    // tell whether the query worked.
    struct {
        std::string Resultado, Link;
        bool Sucesso;
    } links[] = {{"https://www.nfeletronica.com.br/nota?a=1&amp;b=2", "https://www.nfeletronica.com.br/nota?a=1&b=2", true},
                 {"Protocolo 77", "Protocolo 77", true},
                 {"Nota inexistente", "Nota inexistente", false}};
    for (const auto& c : links) {
        Rota("Consulta_Link", c.Resultado);
        // Clear also empties the parameters, so both numbers are set again in each round.
        l.Clear();
        l.InfConsultaLinkNFSe->NumeroNFSe = "900";
        l.InfConsultaLinkNFSe->NumeroRps = 15;
        a.Componente.Provider()->ExecutarConsultaLinkNFSe();
        EXPECT_EQ(l.Sucesso, c.Sucesso) << c.Resultado << l.Erros.Texto();
        EXPECT_EQ(l.Link, c.Link);
    }
    auto q = s.Recebidas();
    // The RPS number goes into "referencia" and the note's number into "num_NF". Both are needed:
    // with the first left out, as in the next step, the query ends in X102 without a request.
    EXPECT_EQ(Corpo(q.back()), "<ws:Consulta_Link><ws:referencia>15</ws:referencia><ws:num_NF>900</ws:num_NF><ws:token_nick>"
                               "nick</ws:token_nick><ws:token_pass>p&amp;ss</ws:token_pass></ws:Consulta_Link>");
    l.Clear();
    l.InfConsultaLinkNFSe->NumeroNFSe = "900";
    a.Componente.Provider()->ExecutarConsultaLinkNFSe();
    EXPECT_TRUE(Contem(l.Erros.Texto(), "X102"));

    // The cancellation: any plain text is an error, an empty one none.
    Rota("Cancela_NFe", "Nota ja cancelada");
    EXPECT_FALSE(Cancelar("900").Sucesso);
    // An empty result is the good outcome here, the reverse of the upload, where success is a
    // number.
    Rota("Cancela_NFe", "");
    const TNFSeCancelaNFSeResponse& k = Cancelar("900");
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    q = s.Recebidas();
    // The reason loses its accents on the way: "Erro de digitação" is sent as "Erro de digitacao".
    EXPECT_EQ(Corpo(q.back()), "<ws:Cancela_NFe><ws:nNF>900</ws:nNF><ws:motivo>Erro de digitacao</ws:motivo><ws:token_nick>"
                               "nick</ws:token_nick><ws:token_pass>p&amp;ss</ws:token_pass></ws:Cancela_NFe>");
    Amostra("NFEletronica", "cancelamento-soap.xml", q.back().Corpo);
    // Two queries by RPS, three for the link and two cancellations make seven. The link query
    // without an RPS number is not among them.
    EXPECT_EQ(q.size(), 7u);
}

TEST_F(NFEletronica, NoteQueryReadsTheOwnLayout) {
    // Builds a note in the service's own layout. The name "Numero" occurs for the note, for the
    // provider's address and, in lower case, for the taker's; the values 900, 10 and 20 differ so
    // that a mix-up would show. The second argument adds optional groups, here the withholdings,
    // so that one of the two notes lacks them.
    const auto nfse = [](const std::string& numero, const std::string& extra) {
        return "<NFSE><NF><Numero>" + numero + "</Numero><Data_Emissao>2024-03-05</Data_Emissao><Referencia>15"
               "</Referencia><codigo_servico>0107</codigo_servico></NF><Totais><Valor_Total>200,00</Valor_Total>"
               "<Deducao_Base>10,00</Deducao_Base><ISS_incluso>9,50</ISS_incluso></Totais><aliq_iss>5,00</aliq_iss>" +
               extra + "<Prestador><Nome>Prestadora</Nome><CNPJ>12345678000195</CNPJ><Numero>10</Numero></Prestador>"
               "<Tomador><Nome>Cliente &amp; Filho</Nome><numero>20</numero><email_tomador>c@x.br</email_tomador>"
               "</Tomador><servico><item><qtde>2</qtde><unid>H</unid><descricao>um;dois</descricao><valor_unit>100,00"
               "</valor_unit><valor>200,00</valor></item></servico></NFSE>";
    };
    std::string resultado = "<XML>" + nfse("900", "<Retencao><IRRF>1,5</IRRF><INSS>11</INSS></Retencao>") + nfse("901", "") +
                            "</XML>";
    // Set directly and not through Rota, because Rota copies a fixed text: this route reads
    // resultado at each request, and the test changes it twice.
    s.RotaAcao(NsNFEletronica + "/ConsultaXmlNota", [&](const TRequisicaoTeste&) {
        return TServidorCidade::Soap11("<ConsultaXmlNotaResponse xmlns=\"" + NsNFEletronica + "\"><ConsultaXmlNotaResult>" +
                                       xml::EscapeText(resultado) + "</ConsultaXmlNotaResult></ConsultaXmlNotaResponse>");
    });
    // Just the digits are sent: "N-900" becomes 900 in "numNota". In this operation the tokens
    // come before the number and not last.
    a.Componente.ConsultarPorNumero("N-900");
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto() << c.ArquivoRetorno;
    auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(Corpo(q[0]), "<ws:ConsultaXmlNota><ws:token_nick>nick</ws:token_nick><ws:token_pass>p&amp;ss</ws:token_pass>"
                           "<ws:numNota>900</ws:numNota></ws:ConsultaXmlNota>");
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.DataEmissao, rtl::EncodeDate(2024, 3, 5));
    EXPECT_EQ(n.IdentificacaoRps.Numero, "15");
    // The service writes the code without a dot, "0107", and it is stored in the usual form,
    // "01.07".
    EXPECT_EQ(n.Servico.ItemListaServico, "01.07");
    EXPECT_EQ(n.Servico.Valores.ValorServicos, rtl::Currency(200));
    // The net value is worked out from the totals: 200,00 less the deduction of 10,00 gives 190.
    // The ISS of 9,50 is not subtracted.
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(190));
    EXPECT_DOUBLE_EQ(n.Servico.Valores.Aliquota, 5);
    // The figures in Retencao are taken as rates and not as amounts: INSS 11 and IRRF 1,5 become
    // percentages of the note.
    EXPECT_DOUBLE_EQ(n.Servico.Valores.AliquotaInss, 11);
    EXPECT_DOUBLE_EQ(n.Servico.Valores.AliquotaIr, 1.5);
    EXPECT_EQ(n.Tomador.RazaoSocial, "Cliente & Filho");
    EXPECT_EQ(n.Tomador.Endereco.Numero, "20");
    EXPECT_EQ(n.Prestador.Endereco.Numero, "10");
    ASSERT_EQ(n.Servico.ItemServico.Count(), 1);
    // In an item's description ";" stands for a line break, so "um;dois" is read as two lines.
    EXPECT_EQ(n.Servico.ItemServico[0].Descricao, "um\r\ndois");
    EXPECT_EQ(n.Servico.ItemServico[0].ValorTotal, rtl::Currency(200));
    Amostra("NFEletronica", "nfse.xml", a.Componente.NotasFiscais()[0].GetXmlNfse());

    // Read again into the same note: what the second text lacks is kept, its item list replaces the first.
    a.Componente.NotasFiscais()[0].NFSe().Servico.Discriminacao = "mantida";
    resultado = "<XML><NFSE><NF><Numero>900</Numero></NF><servico><item><descricao>novo</descricao></item><item>"
                "<descricao>outro</descricao></item></servico></NFSE></XML>";
    a.Componente.ConsultarPorNumero("900");
    // Still two: the answer's number 900 is found in the list and that note is updated, while 901,
    // which this answer does not mention, stays as it was.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    const TNFSe& m = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(m.Tomador.RazaoSocial, "Cliente & Filho");
    EXPECT_EQ(m.Servico.Discriminacao, "mantida");
    // Lists are not merged. The two items of the new answer replace the single one from before,
    // where merging would have left three.
    ASSERT_EQ(m.Servico.ItemServico.Count(), 2);
    EXPECT_EQ(m.Servico.ItemServico[0].Descricao, "novo");

    // No note in the answer.
    resultado = "<XML></XML>";
    a.Componente.ConsultarPorNumero("900");
    // An answer without any note is one error, X203; the notes already loaded do not count as a
    // result of this query.
    ASSERT_EQ(c.Erros.Count(), 1);
    EXPECT_EQ(c.Erros[0].Codigo, "X203");
}

}  // namespace
}  // namespace quarv::nfse::membros_v1
