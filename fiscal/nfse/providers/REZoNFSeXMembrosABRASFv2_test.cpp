// The members of the ABRASF 2.0x family against the fake city server: each
// member's emission (operation, envelope, SOAP action, answer tags), the
// member rules that are easy to get wrong, the failures every member shares,
// and the answer-cleaning steps of the family.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>

#include "fiscal/nfse/REZoNFSeX.h"
#include "fiscal/nfse/REZoNFSeXConfiguracoes.h"
#include "fiscal/nfse/REZoNFSeXNotasFiscais.h"
#include "fiscal/nfse/REZoNFSeXProviderManager.h"
#include "fiscal/nfse/providers/REZoNFSeXFamiliaABRASFv2.h"
#include "fiscal/nfse/providers/REZoNFSeXProviders.h"
#include "fiscal/nfse/testing/AmbienteNFSe.h"
#include "fiscal/nfse/testing/ServidorCidade.h"
#include "platform/os/Folders.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CorpusGerado.h"

namespace quarv::nfse {
namespace {

using teste::TAmbienteNFSe;
using teste::TRequisicaoTeste;
using teste::TRespostaTeste;
using teste::TServidorCidade;

// The default namespace the checks look for on the messages sent, and the one put on the fake
// answers that need one. Some tests use it the other way round and assert that it is absent,
// because the member in question sends its batch without it. Both uses compare plain text, so a
// change here shifts the expected side and the faked side together.
const std::string NsAbrasf = "http://www.abrasf.org.br/nfse.xsd";
// The web-service namespace the test city table gives its providers.
const std::string WsTeste = "http://ws.teste";
// The host of the namespaces of GISS's published schemas.
const std::string NsGiss = "http://www.giss.com.br";
// Held as a std::string so that it can be joined to literals with + in the tables and checks
// below. It is the namespace expected on the operation element and in the SOAP action of the
// members that use the layout's own service namespace in place of the one the city table gives.
const std::string NsServicoAbrasf(NameSpaceServicoABRASF);

// The groups the city adds to the RPS to make it its NFS-e, which the ABRASF
// 2 layouts require of it: the values it computed, the provider, itself.
std::string GruposDaNfseTeste() {
    return "<ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>5</Aliquota><ValorIss>5.00</ValorIss>"
           "<ValorLiquidoNfse>100.00</ValorLiquidoNfse></ValoresNfse><PrestadorServico><IdentificacaoPrestador>"
           "<CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
           "</IdentificacaoPrestador><RazaoSocial>EMPRESA TESTE LTDA</RazaoSocial><Endereco><Endereco>RUA</Endereco>"
           "<Numero>1</Numero><Bairro>CENTRO</Bairro><CodigoMunicipio>3550308</CodigoMunicipio><Uf>SP</Uf>"
           "<Cep>01001000</Cep></Endereco></PrestadorServico><OrgaoGerador><CodigoMunicipio>3550308"
           "</CodigoMunicipio><Uf>SP</Uf></OrgaoGerador>";
}

// Builds one whole note as text. The first argument goes to three places: CompNfseTeste("900",
// "15") gives the Id "N900", the number 900 and the verification code "CV900". The second goes to
// the RPS identification, series A, type 1, by which the answers are matched to a note of the
// list. The callers cut and replace pieces of this text by their exact tags, so "<CompNfse>",
// "<DeclaracaoPrestacaoServico>" and the group tags must stay without attributes, and the dated
// DataEmissao of the note must stay ahead of the RPS's own.
std::string CompNfseTeste(const std::string& numero, const std::string& rps) {
    return "<CompNfse><Nfse versao=\"2.01\"><InfNfse Id=\"N" + numero + "\"><Numero>" + numero +
           "</Numero><CodigoVerificacao>CV" + numero +
           "</CodigoVerificacao><DataEmissao>2024-03-02T10:30:00</DataEmissao>" + GruposDaNfseTeste() +
           "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>" +
           rps +
           "</Numero><Serie>A</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-02</DataEmissao>"
           "<Status>1</Status></Rps><Competencia>2024-03-02</Competencia><Servico><Valores><ValorServicos>100.00"
           "</ValorServicos></Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico>"
           "<Discriminacao>x</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio><ExigibilidadeISS>1"
           "</ExigibilidadeISS></Servico><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
           "<InscricaoMunicipal>123</InscricaoMunicipal></Prestador><OptanteSimplesNacional>2</OptanteSimplesNacional>"
           "<IncentivoFiscal>2</IncentivoFiscal></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>"
           "</InfNfse></Nfse></CompNfse>";
}

// The text of the SOAP body of a request (its first element and all it holds).
std::string CorpoDe(const TRequisicaoTeste& q) { return TServidorCidade::CorpoSoap(q.Corpo); }
// Cuts the text between the SOAP header's tags; 16 is the length of "<soapenv:Header>". A request
// whose header is written as the empty element "<soapenv:Header/>" has neither mark, so it gives
// an empty text just like a request with no header at all. Callers that compare the result with a
// block of text therefore fail when the member sends no header.
std::string CabecalhoSoapDe(const TRequisicaoTeste& q) {
    const size_t a = q.Corpo.find("<soapenv:Header>"), b = q.Corpo.find("</soapenv:Header>");
    return a == std::string::npos || b == std::string::npos ? std::string() : q.Corpo.substr(a + 16, b - a - 16);
}

// The verdict is the exit status of xmllint run through the shell: zero only when the document
// parses. The path stands between single quotes, so blanks in a folder name do no harm. The error
// output is discarded, hence the callers print the path or the text themselves. On a machine
// without the tool the shell returns another status and the check fails, it does not pass
// silently.
bool BemFormado(const std::string& arquivo) {
    return std::system(("xmllint --noout '" + arquivo + "' 2>/dev/null").c_str()) == 0;
}

// Whether the last signature of the document (the batch's, after those of
// its RPS) verifies against the test authority of the folder (the Id
// attribute of `elemento`).
// Whether a message file passes GISS's published schema of the message.
bool ValidoGiss(const std::string& arquivo, const std::string& schema) {
    // The schema is looked up in the data folder whose path the build gives in QUARV_DATA_DIR, so
    // the argument is just the schema's file name. The tests use this after the sending has gone
    // through, as a second verdict on the same text, independent of the validation the component
    // itself makes before it sends.
    return teste::XmlValidoNoSchema(arquivo, std::string(QUARV_DATA_DIR) + "/schemas/nfse/GISS/2.04/" + schema);
}

bool UltimaAssinaturaConfere(const std::string& pasta, const std::string& arquivo, const std::string& elemento,
                             const std::string& qual = "last()") {
    // The parentheses around the path matter. With them the predicate counts over the signatures
    // of the whole document in document order; without them "last()" would be taken per parent and
    // could select several. The elements are matched by local name because a signature stands in a
    // namespace of its own. The --id-attr option tells the tool that Id on the given element is an
    // identifier; with no DTD to say so, the signature's "#..." reference would not resolve and a
    // good signature would be refused.
    const std::string comando = "xmlsec1 --verify --node-xpath \"(//*[local-name()='Signature'])[" + qual +
                                "]\" --id-attr:Id " + elemento + " --trusted-pem '" + pasta + "/ca.pem' '" + arquivo +
                                "' >/dev/null 2>&1";
    // Success is the exit status zero alone, with both outputs thrown away. An unreadable file, an
    // absent authority certificate or a tool that is not installed give false as well, so a
    // failure here does not by itself prove that the signature is bad: run the command by hand on
    // the sample to see which it is.
    return std::system(comando.c_str()) == 0;
}
// Whether the first signature of the document verifies (an RPS's, or the
// cancellation request's inside a replacement).
bool PrimeiraAssinaturaConfere(const std::string& pasta, const std::string& arquivo, const std::string& elemento) {
    // XPath positions start at 1, so this picks the signature that opens first in the document. In
    // a replacement that is the one of the cancellation request, which travels before the RPS and
    // before the signature of the whole; the element given must be the one that signature refers
    // to, or its Id is not found.
    return UltimaAssinaturaConfere(pasta, arquivo, elemento, "1");
}

// A component in São Paulo whose city section names the provider, its
// version and parameters, the test server's address for both environments
// and the web-service namespace WsTeste.
class Membro : public ::testing::Test {
protected:
    // Runs before each test on a freshly built fixture. The user and the password hold characters
    // that XML must escape, so a member that pastes them raw into a header or a message shows up
    // at once: the expected texts further down carry them in their escaped form. The providers are
    // registered first, because choosing a city needs the class of its provider to be there.
    void SetUp() override {
        RegistrarProvedoresNFSe();
        TGeralConfNFSe& g = a.Componente.Configuracoes().Geral();
        g.Emitente.CNPJ = "12345678000195";
        g.Emitente.InscMun = "123";
        g.Emitente.WSUser = "usuario&1";
        g.Emitente.WSSenha = "s3nh<a>";
        // Gives the component the test certificate, without which nothing could be signed. The
        // authority's own certificate lies as "ca.pem" in the folder of the environment, and the
        // signature checks name it as the trusted root, so a signature made with any other
        // certificate is refused by them.
        a.UsarCertificado();
        // The schemas installed beside the programs, for the members that
        // validate their messages.
        a.Componente.Configuracoes().Arquivos().SetPathSchemas(std::string(QUARV_PASTA_PROGRAMAS) + "/Schemas/");
    }
    // Writes the section of municipality 3550308 and makes the component use it, which also
    // selects the provider. The last parameter leaves the homologation address out while the
    // production one stays, for the test of an address that is not configured. The text of
    // `extras` is appended as it is, so each key in it needs its own line break. Call it again to
    // change provider inside a test: the earlier choice is replaced.
    void Cidade(const std::string& provedor, const std::string& versao, const std::string& params = {},
                const std::string& extras = {}, bool comHomologacao = true) {
        // The provider and the version together decide the class. A pair the factory's table does
        // not list leaves the component without a provider, and several tests count on exactly
        // that, so this helper makes no assertion of its own about the outcome.
        std::string t = "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=" + provedor + "\nVersao=" + versao + "\n";
        if (!params.empty()) t += "Params=" + params + "\n";
        t += "ProRecepcionar=" + s.Url("/ws") + "\n";
        // Both environments point at the same address of the fake server. A test can therefore
        // switch to production and still be answered; what tells the environments apart is then
        // the content of the request, such as a flag, an action or a namespace, and not where it
        // went.
        if (comHomologacao) t += "HomRecepcionar=" + s.Url("/ws") + "\n";
        // GISS's messages carry the namespaces of its published schemas, which they are validated against.
        const std::string xmlns = provedor == "Giss" ? NsGiss : WsTeste;
        // The web-service namespace and the namespace of the messages are separate keys. For one
        // provider the second is the root of its published schemas, since its messages are
        // validated before they leave and an invented namespace would be refused there; for the
        // others the test namespace serves both.
        t += "ProNameSpace=" + WsTeste + "\nHomNameSpace=" + WsTeste + "\nProXMLNameSpace=" + xmlns + "\nHomXMLNameSpace=" + xmlns +
             "\n" + extras;
        a.UsarCidade(3550308, t);
    }
    // Adds a note to the component's list and fills it as the RPS with the given number for the
    // test city. The reference points into that list: Clear() empties it, so a test that clears
    // the notes takes a new reference from a new call and does not go on with the old one.
    TNotaFiscal& Nota(const std::string& numero) {
        TNotaFiscal& n = a.Componente.NotasFiscais().New();
        teste::PreencherRpsServico(n.NFSe(), numero, "3550308");
        return n;
    }
    // Every request answered by the text.
    void Responder(std::function<TRespostaTeste(const TRequisicaoTeste&)> r) { s.Rota("POST", "/ws", std::move(r)); }
    // Dereferences without a check, so it may be called only once a city with a known provider and
    // version has been chosen. The tests of a version that is not listed compare Provider() with
    // null themselves and stay away from this helper.
    IREZoNFSeXProvider& Provedor() { return *a.Componente.Provider(); }
    // The member's refusal of an answer's NFS-e ("" when it takes it), no
    // note kept when it refuses.
    std::string RecusaDoLeitor(const std::string& texto) {
        // The reader of a note's text belongs to the provider class and not to the interface,
        // hence the cast. The same branch catches a component with no provider. It returns a text
        // and not "", because the callers take the empty text for an accepted note; a city that
        // failed to load thus reads as a refusal they did not expect.
        auto* m = dynamic_cast<TREZoNFSeXProvider*>(a.Componente.Provider());
        if (!m) return "sem provedor";
        // Emptied first so that the count in the handler below means something: a count of zero
        // after a refusal then shows that the reader added nothing before it threw, and not merely
        // that the list had been short.
        a.Componente.NotasFiscais().Clear();
        try {
            // No note is handed over to be filled, so an accepted text becomes a new note of the
            // list; the test over the whole family counts one after the same call. Only the
            // component's own exception is turned into a refusal text. Any other exception leaves
            // this helper and fails the test that called it.
            m->CarregarXmlNfse(nullptr, texto);
        } catch (const EREZoDFeException& e) {
            EXPECT_EQ(a.Componente.NotasFiscais().Count(), 0);
            return e.what();
        }
        return {};
    }

    // Declared before the component, so it is built first and destroyed last. The component may
    // then still hold the server's address while it is torn down, and the address is known by the
    // time a test writes its city section.
    TServidorCidade s;
    // The environment takes the name of the running test. Tests that need a second component build
    // another environment under a name of their own, so that the saved files of one are not
    // counted among those of the other; the checks on how many files a sending leaves rely on
    // that.
    TAmbienteNFSe a{::testing::UnitTest::GetInstance()->current_test_info()->name()};
};

// ---------------------------------------------------------------------------
// The emission of every member

struct TCasoEmissao {
    // The provider's name as the city section spells it. It is matched as text, so upper and lower
    // case must be those of the provider table.
    const char* Provedor;
    // The version in the city section, which picks the class. It need not be the version the
    // member writes in its messages: one row asks for 2.00 and expects a header of version 2.02,
    // and others ask for 1.00 or 1.01 and still belong to this family.
    const char* Versao;
    // The value of the section's parameter line, name and value joined by a colon or an equals
    // sign and entries parted by a bar. Empty text leaves the line out, so the member runs on its
    // defaults.
    const char* Params;
    // This name has three uses that tie it down. It is the folder of the saved samples, the key in
    // the table of schemas inside the test, and the suffix of the test's name. GoogleTest wants
    // that suffix made of letters and digits and unique within one instantiation, so no dot or
    // dash can go in.
    const char* Membro;        // the sample folder
    // Compared whole, not as a prefix. An empty text states that the member sends no action.
    // "%HOST%" in it is replaced by the host of the fake server at run time, since the server's
    // address is not known when the table is written.
    std::string Acao;          // the SOAP action sent
    // Matched from the first character of the SOAP body onwards. The rows stop where the content
    // begins to vary, which is enough to fix the prefix, the operation name, the parameter element
    // and whether the message travels escaped, in CDATA or as plain XML.
    std::string Corpo;         // how the SOAP body starts
    // Outermost element first. The last entry is the root of the answer itself and has to be
    // present, because the builder below takes it with back(); the entries ahead of it are the
    // wrappers the member has to walk through to reach it.
    std::vector<std::string> Tags;   // the answer path, the answer element last
    bool Escapado = false;     // the answer element travels escaped in the last tag but one
    bool TcCompNfse = false;   // the NFS-e inside "tcCompNfse"
    bool Direto = false;       // the answer element is the whole SOAP body
};

// Builds the answer from the inside out: first the root named by the last tag, with batch number,
// receipt time and protocol P1, then the note when the sending is synchronous, then the wrappers.
// With the tags {"return", "outputXML", "EnviarLoteRpsSincronoResposta"} the answer root is put
// inside "outputXML", that inside "return", and the whole inside "Resposta" as the operation's
// answer element.
std::string Resposta(const TCasoEmissao& c, bool sincrono) {
    const std::string& raiz = c.Tags.back();
    std::string r = "<" + raiz + " xmlns=\"" + NsAbrasf +
                    "\"><NumeroLote>10</NumeroLote><DataRecebimento>2024-03-02T10:31:00</DataRecebimento>"
                    "<Protocolo>P1</Protocolo>";
    // An asynchronous batch is acknowledged by its protocol alone, so the answer carries no note
    // in that case. In the others it holds number 900 for RPS 15, the RPS the test emits.
    if (sincrono) {
        std::string comp = CompNfseTeste("900", "15");
        // Puts an extra level inside the note's element. The 10 characters of "<CompNfse>" are
        // skipped and the 11 of "</CompNfse>" left off, 21 in all, which is why the length is
        // reduced by that number. What remains is the note's content, wrapped again with the inner
        // element added.
        if (c.TcCompNfse) comp = "<CompNfse><tcCompNfse>" + comp.substr(10, comp.size() - 21) + "</tcCompNfse></CompNfse>";
        r += "<ListaNfse>" + comp + "</ListaNfse>";
    }
    r += "</" + raiz + ">";
    // Counts down over the wrappers, leaving out the last tag, which is already built. The test
    // reads the old value and then lowers it, so the body runs from size - 2 down to 0 without the
    // unsigned index going below zero on use. With three tags it runs for 1 and then 0; with a
    // single tag it does not run at all.
    for (size_t i = c.Tags.size() - 1; i-- > 0;) {
        // True for the innermost wrapper alone. With two tags the only index is 0, and 0 + 2
        // equals 2, so the answer is escaped inside it; with three tags that happens at index 1
        // and the outer wrapper at index 0 stays plain markup. Escaping at a second level would
        // make the member decode twice.
        const bool escapar = c.Escapado && i + 2 == c.Tags.size();
        r = "<" + c.Tags[i] + ">" + (escapar ? xml::EscapeText(r) : r) + "</" + c.Tags[i] + ">";
    }
    // Some services answer with the message element directly under the SOAP body. For these the
    // extra operation element is left off, because a member that reads the body's own root would
    // otherwise find "Resposta" where its answer should be.
    return c.Direto ? r : "<Resposta>" + r + "</Resposta>";
}

// Joins the fixture with a row of the tables, so that each row is a test of its own with its own
// server, component and folder, and one failing member does not stop the others.
class MembroEmissao : public Membro, public ::testing::WithParamInterface<TCasoEmissao> {};

// One emission per row, checked in both directions. The request must have the right action, the
// right start of body and an XML content type; the answer, built from the same row, must come back
// as success with its protocol and, when synchronous, the note's number. The mode is the member's
// own default, so the row describes what a user gets without choosing anything.
TEST_P(MembroEmissao, SendsItsEnvelopeAndReadsItsAnswer) {
    const TCasoEmissao& c = GetParam();
    // The action base is given for both environments and ends in a slash. Members that read it put
    // the operation name right behind it; members that build their action from something else
    // ignore it, and their rows show that by expecting another text.
    Cidade(c.Provedor, c.Versao, c.Params, "ProSoapAction=" + WsTeste + "/acao/\nHomSoapAction=" + WsTeste + "/acao/\n");
    // A hard stop: the lines that follow ask the provider for its configuration, and with no
    // provider that would be a null dereference and not a readable failure. The provider's name is
    // printed because a mistyped name or version in the row is the usual way to get here.
    ASSERT_NE(a.Componente.Provider(), nullptr) << c.Provedor;
    // (the municipal taxation code, given where the member's city takes no RPS without it)
    Nota("15").NFSe().Servico.CodigoTributacaoMunicipio =
        Provedor().ConfigGeral().ExigeCodigoTributacaoMunicipio ? "0107" : "";
    // (and the keys the member sends none without, as its users type them)
    const TREZoNFSeXAutenticacao& au = Provedor().ConfigGeral().Autenticacao;
    // The keys are set only for the members whose configuration asks for them. A member that
    // demands a key refuses to send without it, and the check on the received requests below would
    // then fail for a reason that has nothing to do with the envelope.
    TEmitenteConfNFSe& em = a.Componente.Configuracoes().Geral().Emitente;
    if (au.RequerChaveAutorizacao || Provedor().ConfigGeral().EnviarHeaderAuthorization) em.WSChaveAutoriz = "chave-autoriz";
    if (au.RequerChaveAcesso) em.WSChaveAcesso = "chave-acesso";
    if (au.RequerFraseSecreta) em.WSFraseSecr = "frase";
    const TModoEnvio modo = Provedor().ConfigGeral().ModoEnvio;
    // In any mode but the asynchronous batch the city answers with the note at once. The same flag
    // decides what the fake puts in its answer and whether the note's number is checked, so the
    // two cannot disagree.
    const bool sincrono = modo != mdLoteAssincrono;
    Responder([&](const auto&) { return TServidorCidade::Soap11(Resposta(c, sincrono)); });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    const auto q = s.Recebidas();
    // At least one, not exactly one, because the component can be set to query the batch after an
    // asynchronous sending. The emission is the first request in any case, so the checks look at
    // index 0. The component's error texts are printed since a refusal before sending leaves the
    // list empty.
    ASSERT_GE(q.size(), 1u) << r.Erros.Texto();
    const std::string corpo = CorpoDe(q[0]);
    auto noHost = [&](const std::string& t) { return Substituir(t, "%HOST%", HostDaUrl(s.Url("/ws"))); };
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), noHost(c.Acao));
    // Searching backwards from position 0 can match only at position 0, so this is a "starts with"
    // test that does not scan the rest of a long message. The same form is used throughout these
    // tests.
    EXPECT_EQ(corpo.rfind(noHost(c.Corpo), 0), 0u) << corpo.substr(0, 300);
    EXPECT_EQ(q[0].Cabecalho("Content-Type").rfind("text/xml", 0), 0u);
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.Protocolo, "P1") << r.Erros.Texto();
    if (sincrono) {
        EXPECT_EQ(r.NumeroNota, "900") << r.Erros.Texto();
    }
    // The sample is written before it is judged, so the exact envelope stays on disk for
    // inspection when the check fails. The body checked above is only part of it; here the whole
    // envelope with its namespace declarations has to parse.
    const std::string amostra = rtl::teste::GuardarAmostra(std::string("nfse/") + c.Membro, "envio-soap.xml", q[0].Corpo);
    EXPECT_TRUE(BemFormado(amostra)) << amostra;
    // The message itself, for the members whose message is the ABRASF
    // layout of the schema; the others depart from it by design (dates with
    // time, the Prestador group of 2.04, their own namespace or root).
    static const std::map<std::string, std::string> esquemas = {
        {"SH3200", "2.01/nfse_v201.xsd"},           {"Saatri201", "2.01/nfse_v201.xsd"},
        {"SiapNet200", "2.01/nfse_v201.xsd"},       {"SystemPro201", "2.01/nfse_v201.xsd"},
        {"SSInformatica203", "2.02/nfse_v202.xsd"}, {"Saatri203", "2.02/nfse_v202.xsd"},
        {"SigCorp203", "2.02/nfse_v202.xsd"},       {"SisPMJP202", "2.02/nfse_v202.xsd"},
        {"Sudoeste202", "2.02/nfse_v202.xsd"},      {"SysISS202", "2.02/nfse_v202.xsd"},
        {"TcheInfo204", "2.04/nfse_v2-04.xsd"},     {"Virtual202", "2.02/nfse_v202.xsd"},
        {"ModernizacaoPublica202", "2.02/nfse_v202.xsd"}, {"NEAInformatica200", "2.01/nfse_v201.xsd"},
        {"PublicSoft203", "2.01/nfse_v201.xsd"},    {"Prodata201", "2.01/nfse_v201.xsd"},
        {"ISSVitoria200", "2.01/nfse_v201.xsd"},    {"ISSe201", "2.01/nfse_v201.xsd"},
        {"ISSCamacari201", "2.01/nfse_v201.xsd"},  {"Futurize202", "2.02/nfse_v202.xsd"},
        {"Fiorilli200", "2.01/nfse_v201.xsd"},      {"fintelISS200", "2.02/nfse_v202.xsd"},
        {"Etherium203", "2.02/nfse_v202.xsd"}};
    // The message as the component kept it, without the envelope, saved for every row even when
    // the member has no entry in the table above.
    rtl::teste::GuardarAmostra(std::string("nfse/") + c.Membro, "mensagem.xml", r.ArquivoEnvio);
    // The lookup is by the sample name, so a member left out of the table is simply not validated
    // here. ValidarXml returns the validator's complaint, and an empty text means the message
    // passes; a change to a listed member's message has to keep it valid against the schema named
    // beside it.
    if (const auto e = esquemas.find(c.Membro); e != esquemas.end()) {
        EXPECT_EQ(a.Componente.ValidarXml(r.ArquivoEnvio,
                                          std::string(QUARV_DATA_DIR) + "/schemas/nfse/ABRASF/" + e->second),
                  "")
            << r.ArquivoEnvio;
    }
}

// The action base of the city section with its slash. Members that add "#" themselves therefore
// give "/acao/#" followed by the operation. Initialisers of a source file run from top to bottom,
// so this has to stand below the constant it is built from.
const std::string WsTesteAcao = WsTeste + "/acao/";

// A row reads as: provider, version, parameters, sample name, action, start of the body, answer
// path, then up to three flags. The flags are positional: a single true marks the escaped answer,
// "false, true" the extra level in the note, and "false, false, true" the answer that is the whole
// body. The first row thus expects its answer root escaped inside "Enviarloterpssincronoout",
// after the root and that wrapper have been built by the answer function above.
INSTANTIATE_TEST_SUITE_P(
    ABRASFv2, MembroEmissao,
    ::testing::Values(
        TCasoEmissao{"SysISS", "2.02", "", "SysISS202", "wsaction/AWS.ENVIARLOTERPSSINCRONO",
                     "<ws:ws.ENVIARLOTERPSSINCRONO><ws:Enviarloterpssincronoin>&lt;EnviarLoteRpsSincronoEnvio",
                     {"Enviarloterpssincronoout", "EnviarLoteRpsSincronoResposta"}, true},
        TCasoEmissao{"Virtual", "2.02", "", "Virtual202", WsTeste + "/action/awsnfsebarradogarcas.RECEPCIONARLOTERPSSINCRONO",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho",
                     {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"VersaTecnologia", "2.02", "URLProducao=nfse.teste|URLHomologacao=hom.nfse.teste",
                     "VersaTecnologia202", "http://hom.nfse.teste/webservices/2.02/servicos#RecepcionarLoteRpsSincrono",
                     "<ns1:RecepcionarLoteRpsSincronoRequest>", {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Tributus", "2.04", "", "Tributus204", WsTeste + "/nfse/api/RecepcionarLoteRpsSincrono",
                     "<api:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg><![CDATA[<cabecalho",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"TcheInfo", "2.04", "", "TcheInfo204", NsAbrasf + "action/ANFSEWEBSERVICE.GERARNFSE",
                     "<nfse:NfseWebService.GERARNFSE><nfse:Nfsecabecmsg>", {"Outputxml", "GerarNfseResposta"}},
        TCasoEmissao{"Tecnos", "2.01", "", "Tecnos201", WsTeste + "/mEnvioLoteRPSSincronoComRetornoLista",
                     "<mEnvioLoteRPSSincronoComRetornoLista xmlns=\"" + WsTeste + "\"><remessa>&lt;",
                     {"mEnvioLoteRPSSincronoComRetornoListaResult", "EnviarLoteRpsSincronoComDadosResposta"}, false, true},
        TCasoEmissao{"SystemPro", "2.01", "", "SystemPro201", "",
                     "<ns2:EnviarLoteRpsSincrono><nfseCabecMsg><![CDATA[", {"return", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Sudoeste", "2.02", "", "Sudoeste202", "", "<def:RecepcionarLoteRpsSincrono><Nfsecabecmsg>",
                     {"RecepcionarLoteRpsSincronoReturn", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"SSInformatica", "2.03", "", "SSInformatica203", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Rudaziza4R", "2.00", "", "4R200", "Abrasf2action/AHRECEPCIONARLOTERPSSINCRONO.Execute",
                     "<hRecepcionarLoteRpsSincrono.Execute xmlns=\"Abrasf2\"><Entrada>&lt;",
                     {"Resposta", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"SisPMJP", "2.02", "", "SisPMJP202", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest>", {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Sintese", "2.04", "", "Sintese204", WsTesteAcao + "RecepcionarLoteRpsSincrono",
                     "<nfse:EnviarLoteRpsSincronoEnvio><nfseCabecMsg>", {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Sigep", "1.01", "", "Sigep200", "",
                     "<ws:enviarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio>&lt;",
                     {"EnviarLoteRpsSincronoResposta", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"SigCorp", "2.03", "", "SigCorp203", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<tem:RecepcionarLoteRpsSincrono><tem:nfseCabecMsg>",
                     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"SigCorp", "2.04", "", "SigCorp204", WsTesteAcao + "#RecepcionarLoteRpsSincrono",
                     "<ws:RecepcionarLoteRpsSincrono><xml><![CDATA[",
                     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"SiapRudaziza", "2.03", "AliasCidade:SiapAlias", "SiapRudaziza203",
                     "SiapAliasRPSaction/ARECEPCIONARLOTERPSSINCRONO.Execute",
                     "<nfse:RecepcionarLoteRpsSincrono.Execute><nfse:Cabecalho xmlns=\"" + NsAbrasf + "\">",
                     {"Enviarloterpssincronoresposta"}},
        TCasoEmissao{"SiapNet", "2.00", "", "SiapNet200", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest>", {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Siam", "2.00", "", "Siam200", WsTeste + "/INfse/EnviarLoteRpsSincronoEnvio",
                     "<tem:EnviarLoteRpsSincronoEnvio><tem:param>&lt;EnviarLoteRpsSincronoEnvio xmlns=\"" + WsTeste +
                         "/siam/nfse.xsd\"",
                     {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"SH3", "2.00", "ResponseTag:outputXML", "SH3200", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest>", {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"SafeWeb", "2.00", "", "SafeWeb200", WsTeste + "/RecepcionarLoteRps",
                     "<RecepcionarLoteRps xmlns=\"" + WsTeste + "/\"><cabecalho>&lt;CabecalhoEnvio versao=\"2\"",
                     {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"Saatri", "2.01", "", "Saatri201", WsTeste + "/Infse/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest>", {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Saatri", "2.03", "", "Saatri203", WsTeste + "/Infse/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Actcon", "2.01", "", "Actcon201", WsTesteAcao + "RecepcionarLoteRps",
                     "<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + WsTeste +
                         "\"><nfseCabecMsg>&lt;cabecalho versao=\"1.00\"",
                     {"outputXML", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"Actcon", "2.02", "", "Actcon202", WsTesteAcao + "RecepcionarLoteRps",
                     "<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + WsTeste + "\"><nfseCabecMsg>",
                     {"outputXML", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"ABase", "2.01", "", "ABase201", WsTeste + "/NFSeWS/RecepcionarLoteRps",
                     "<nfs:RecepcionarLoteRps xmlns:nfs=\"" + WsTeste + "/NFSeWS\"><nfs:nfseCabecMsg>&lt;cabecalho",
                     {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"Coplan", "2.01", "", "Coplan201", "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO",
                     "<trib:nfse_web_service.RECEPCIONARLOTERPSSINCRONO><trib:Recepcionarloterpssincronorequest>"
                     "<trib1:nfseCabecMsg><![CDATA[<cabecalho versao=\"2.01\"",
                     {"Recepcionarloterpssincronoresponse", "outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"ADPM", "2.03", "", "ADPM203", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}}),
    [](const ::testing::TestParamInfo<TCasoEmissao>& i) { return std::string(i.param.Membro); });

// The encoding style one row expects as an attribute on its operation element; a member that
// leaves the attribute out fails on the start of the body.
const std::string SoapEncoding = "http://schemas.xmlsoap.org/soap/encoding/";

// A second table for the same test body. The instantiation prefix keeps its tests apart, so a
// sample name that appears in both tables does not clash: uniqueness is asked only within one
// instantiation. A sample folder shared by both holds the files of whichever row ran last.
INSTANTIATE_TEST_SUITE_P(
    ABRASFv2RaNotas, MembroEmissao,
    ::testing::Values(
        TCasoEmissao{"RLZ", "2.03", "", "RLZ203", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"PublicSoft", "2.03", "", "PublicSoft203",
                     "urn:index.EnviarLoteRpsSincronoEnvio#EnviarLoteRpsSincronoEnvio",
                     "<urn:EnviarLoteRpsSincronoEnvio soapenv:encodingStyle=\"" + SoapEncoding +
                         "\"><xml>&lt;EnviarLoteRpsSincronoEnvio",
                     {"return", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"PRODAUB", "2.04", "", "PRODAUB204", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.04\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Prodata", "2.01", "", "Prodata201", WsTeste + "/RecepcionarLoteRps",
                     "<ser:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho", {"outputXML", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"NotaInteligente", "2.00", "", "NotaInteligente200", "RecepcionarLoteRps",
                     "<RecepcionarLoteRps><Body>&lt;EnviarLoteRpsEnvio", {"EnviarLoteRpsResposta"}, false, false, true},
        TCasoEmissao{"NEAInformatica", "2.00", "", "NEAInformatica200", "",
                     "<nfse:RecepcionarLoteRpsSincrono><EnviarLoteRpsSincronoEnvio><![CDATA[<EnviarLoteRpsSincronoEnvio",
                     {"outputXML", "RecepcionarLoteRpsSincronoResponse"}},
        TCasoEmissao{"ModernizacaoPublica", "2.02", "", "ModernizacaoPublica202", "",
                     "<def:RecepcionarLoteRpsSincrono><Nfsecabecmsg>&lt;cabecalho versao=\"2.02\"",
                     {"RecepcionarLoteRpsSincronoReturn", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Mitra", "2.00", "", "Mitra200", "",
                     "<ns2:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.00\" xmlns=\"" +
                         WsTeste + "/cruzeiro/nfse/xsd/rps_importacao_manual.xsd\"",
                     {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"MegaSoft", "1.00", "", "MegaSoft200", WsTeste + "/GerarNfse",
                     "<ws:GerarNfseRequest><nfseCabecMsg>&lt;cabecalho versao=\"1.00\" xmlns=\"" + WsTeste +
                         "/xsd/nfse_v01.xsd\"",
                     {"outputXML", "GerarNfseResposta"}},
        TCasoEmissao{"Link3", "2.00", "", "Link3200", "recepcionarLoteRpsSincrono",
                     "<tns:recepcionarLoteRpsSincrono>&lt;EnviarLoteRpsSincronoEnvio",
                     {"return", "outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Libre", "2.00", "", "Libre204", "",
                     "<nfse:RecepcionarLoteRps><xml>&lt;EnviarLoteRpsEnvio xmlns=\"http://www.abrasf.org.br/ABRASF/"
                     "arquivos/nfse.xsd\"&gt;&lt;LoteRps&gt;&lt;NumeroLote&gt;10&lt;/NumeroLote&gt;&lt;Prestador&gt;",
                     {"return", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"ISSVitoria", "2.01", "", "ISSVitoria200", NsAbrasf + "/RecepcionarLoteRpsSincrono",
                     "<RecepcionarLoteRpsSincrono xmlns=\"" + NsAbrasf +
                         "\"><mensagemXML>&lt;EnviarLoteRpsSincronoEnvio",
                     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"ISSPortoVelho", "2.00", "", "ISSPortoVelho200", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.00\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"ISSLegal", "2.03", "", "ISSLegal203", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        // (%HOST%: the host of the fake's address)
        TCasoEmissao{"ISSJoinville", "2.04", "", "ISSJoinville204", "https://%HOST%/EnviarLoteRpsEnvio",
                     "<EnviarLoteRpsEnvio xmlns=\"http://%HOST%\"><LoteRps Id=\"Lote_10\" versao=\"2.04\">",
                     {"EnviarLoteRpsResposta"}},
        TCasoEmissao{"ISSGoiania", "2.00", "", "ISSGoiania200", WsTeste + "/ws/GerarNfse",
                     "<ws:GerarNfse><ws:ArquivoXML>&lt;GerarNfseEnvio xmlns=\"" + WsTeste + "/xsd/nfse_gyn_v02.xsd\"",
                     {"GerarNfseResult", "GerarNfseResposta"}},
        TCasoEmissao{"ISSe", "2.01", "", "ISSe201", WsTesteAcao + "#EnviarLoteRpsSincrono",
                     "<ws:EnviarLoteRpsSincrono><xml>&lt;EnviarLoteRpsSincronoEnvio",
                     {"return", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"ISSDigital", "2.00", "", "ISSDigital200", "",
                     "<ws:RecepcionarLoteRpsSincrono><xml>&lt;EnviarLoteRpsSincronoEnvio",
                     {"return", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"ISSCamacari", "2.01", "", "ISSCamacari201", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.01\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Isaneto", "2.03", "", "Isaneto203", "",
                     "<RecepcionarLoteRpsSincronoRequest xmlns=\"" + WsTeste + "\"><LoteRps xmlns=\"" + NsAbrasf +
                         "\" Id=\"Lote_10\" versao=\"2.03\">",
                     {"EnviarLoteRpsSincronoResposta"}, false, false, true},
        TCasoEmissao{"GovDigital", "2.00", "", "GovDigital200", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.00\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"GovDigital", "2.01", "", "GovDigital201", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.00\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Giss", "2.04", "", "Giss204", WsTeste + "/RecepcionarLoteRps",
                     "<nfse:RecepcionarLoteRpsRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.04\" xmlns=\"" + NsGiss +
                         "/cabecalho-v2_04.xsd\"",
                     {"outputXML", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"GestaoISS", "2.02", "", "GestaoISS202", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.02\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Futurize", "2.02", "", "Futurize202", WsTeste + "/GerarNfse",
                     "<nfse:GerarNfseRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.02\"",
                     {"outputXML", "GerarNfseResposta"}},
        TCasoEmissao{"Fiorilli", "2.00", "", "Fiorilli200", "recepcionarLoteRpsSincrono",
                     "<recepcionarLoteRpsSincrono xmlns=\"" + WsTeste + "/\"><EnviarLoteRpsSincronoEnvio xmlns=\"" + NsAbrasf + "\">",
                     {"EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"DSF", "2.00", "", "DSF200", "",
                     "<RecepcionarLoteRpsSincrono xmlns=\"" + NsServicoAbrasf +
                         "\"><EnviarLoteRpsSincronoEnvio xmlns=\"\"><LoteRps Id=\"Lote_10\" versao=\"2.00\">",
                     {"EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"DSF", "2.03", "", "DSF203", "",
                     "<RecepcionarLoteRpsSincrono xmlns=\"" + NsServicoAbrasf +
                         "\"><EnviarLoteRpsSincronoEnvio xmlns=\"\"><LoteRps Id=\"Lote_10\" versao=\"2.03\">",
                     {"EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"fintelISS", "2.00", "", "fintelISS200", WsTeste + "/WebService/RecepcionarLoteRpsSincrono",
                     "<web:RecepcionarLoteRpsSincrono><web:cabecalho>&lt;cabecalho versao=\"2.02\"",
                     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"fintelISS", "2.02", "", "fintelISS202", WsTeste + "/WebService/RecepcionarLoteRpsSincrono",
                     "<web:RecepcionarLoteRpsSincrono><web:cabecalho>&lt;cabecalho versao=\"2.02\" xmlns=\"" + WsTeste +
                         "\"",
                     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Etherium", "2.03", "", "Etherium203", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<RecepcionarLoteRpsSincrono><nfseCabecMsg>&lt;cabecalho versao=\"2.03\" xmlns=\"" + WsTeste +
                         "/\"",
                     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"Etherium", "2.04", "", "Etherium204", WsTeste + "#RecepcionarLoteRpsSincrono",
                     "<ws:RecepcionarLoteRpsSincrono><xml>&lt;EnviarLoteRpsSincronoEnvio xmlns=\"" + NsAbrasf + "\"",
                     {"RecepcionarLoteRpsSincronoResult", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Digifred", "2.00", "", "Digifred200", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<ns2:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Desenvolve", "2.03", "", "Desenvolve203", "",
                     "<tns:enviarLoteRpsSincronoEnvio><xml>&lt;EnviarLoteRpsSincronoEnvio",
                     {"return", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"DeISS", "2.03", "", "DeISS203", WsTesteAcao + "RecepcionarLoteRpsSincrono",
                     "<tns:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Actcon", "2.01", "", "Actcon201", WsTesteAcao + "RecepcionarLoteRps",
                     "<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + WsTeste +
                         "\"><nfseCabecMsg>&lt;cabecalho versao=\"1.00\"",
                     {"outputXML", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"Actcon", "2.02", "", "Actcon202", WsTesteAcao + "RecepcionarLoteRps",
                     "<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + WsTeste + "\"><nfseCabecMsg>",
                     {"outputXML", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"ABase", "2.01", "", "ABase201", WsTeste + "/NFSeWS/RecepcionarLoteRps",
                     "<nfs:RecepcionarLoteRps xmlns:nfs=\"" + WsTeste + "/NFSeWS\"><nfs:nfseCabecMsg>&lt;cabecalho",
                     {"RecepcionarLoteRpsResult", "EnviarLoteRpsResposta"}},
        TCasoEmissao{"Coplan", "2.01", "", "Coplan201", "Tributarioaction/ANFSE_WEB_SERVICE.RECEPCIONARLOTERPSSINCRONO",
                     "<trib:nfse_web_service.RECEPCIONARLOTERPSSINCRONO><trib:Recepcionarloterpssincronorequest>"
                     "<trib1:nfseCabecMsg><![CDATA[<cabecalho versao=\"2.01\"",
                     {"Recepcionarloterpssincronoresponse", "outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"Citta", "2.03", "", "Citta203", NsServicoAbrasf + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoEnvio><LoteRps Id=\"Lote_10\" versao=\"2.03\">",
                     {"EnviarLoteRpsSincronoResposta"}, false, false, true},
        TCasoEmissao{"ADPM", "2.03", "", "ADPM203", WsTeste + "/RecepcionarLoteRpsSincrono",
                     "<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.03\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"AEG", "2.02", "", "AEG202", "urn:uWSPortalInteg-IWSPortalInteg#RecepcionarLoteRpsSincrono",
                     "<urn:RecepcionarLoteRpsSincrono xmlns:urn=\"urn:uWSPortalInteg-IWSPortalInteg\"><nfseDadosMsg>"
                     "&lt;EnviarLoteRpsSincronoEnvio xmlns=\"" + NsAbrasf + "\"&gt;&lt;LoteRps",
                     {"return", "DocumentElement"}},
        TCasoEmissao{"eReceita", "2.02", "", "eReceita202", WsTesteAcao + "RecepcionarLoteRpsSincrono",
                     "<nfs:RecepcionarLoteRpsSincronoRequest><nfs:nfseCabecMsg>&lt;cabecalho versao=\"2.02\"",
                     {"outputXML", "EnviarLoteRpsSincronoResposta"}},
        TCasoEmissao{"EloTech", "2.03", "", "EloTech203", "",
                     "<EnviarLoteRpsSincronoEnvio xmlns=\"" + WsTeste +
                         "/schemas/iss/nfse_v2_03.xsd\"><IdentificacaoRequerente><CpfCnpj><Cnpj>12345678000195</Cnpj>",
                     {"EnviarLoteRpsSincronoResposta"}, false, false, true}),
    [](const ::testing::TestParamInfo<TCasoEmissao>& i) { return std::string(i.param.Membro); });

// ---------------------------------------------------------------------------
// The typical member, byte for byte

TEST_F(Membro, SysISSSynchronousBatchOfOneRps) {
    // The other emissions are compared by their start; this one is compared to the last byte, with
    // the envelope, the escaping and the batch all spelt out. It covers the path from the note to
    // the wire for a plain member, so a change in how attributes, blanks or empty elements are
    // written shows here first.
    Cidade("SysISS", "2.02");
    Nota("15");
    std::string corpo;
    // The body is copied out while the server answers, because the comparison needs the exact
    // bytes sent. The answer is escaped inside the output element, as the member's service gives
    // it, and holds the note for the RPS just emitted.
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11("<ws.ENVIARLOTERPSSINCRONOResponse><Enviarloterpssincronoout>" +
                                       xml::EscapeText("<EnviarLoteRpsSincronoResposta xmlns=\"" + NsAbrasf +
                                                       "\"><Protocolo>P1</Protocolo><ListaNfse>" + CompNfseTeste("900", "15") +
                                                       "</ListaNfse></EnviarLoteRpsSincronoResposta>") +
                                       "</Enviarloterpssincronoout></ws.ENVIARLOTERPSSINCRONOResponse>");
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.NumeroNota, "900");
    // The batch as built and signed on LoteRps, escaped once.
    const size_t ini = corpo.find("<ws:Enviarloterpssincronoin>") + 28;
    // One level of escaping is undone to get the message back; the 28 added above is the length of
    // the opening tag. If the member escaped twice, the text would still hold entities here and
    // the comparison below would fail.
    const std::string mensagem = Entidades(corpo.substr(ini, corpo.find("</ws:Enviarloterpssincronoin>") - ini));
    // The batch takes each RPS without its XML declaration, since a declaration is legal only at
    // the very start of a document. The same cut is made here before the RPS is used in the
    // expected text.
    const std::string rps = RemoverDeclaracaoXml(a.Componente.NotasFiscais()[0].XmlRps);
    // The signature's value cannot be written down in advance, so it is taken from the message
    // itself and placed where it is expected; 12 is the length of "</Signature>". The comparison
    // therefore proves its position and the text around it, and the verification at the end of the
    // test proves the value.
    const std::string assinatura = mensagem.substr(mensagem.find("<Signature"),
                                                   mensagem.find("</Signature>") + 12 - mensagem.find("<Signature"));
    // The RPS is taken from behind its first ">" and given a bare "<Rps>", so whatever attributes
    // its own root has are not expected in the batch. Everything else, from the batch Id "Lote_10"
    // to the count of one RPS, is written out by hand.
    EXPECT_EQ(mensagem, "<EnviarLoteRpsSincronoEnvio xmlns=\"" + NsAbrasf +
                            "\"><LoteRps Id=\"Lote_10\" versao=\"2.02\"><NumeroLote>10</NumeroLote><CpfCnpj><Cnpj>"
                            "12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
                            "<QuantidadeRps>1</QuantidadeRps><ListaRps><Rps>" +
                            rps.substr(rps.find('>') + 1) + "</ListaRps></LoteRps>" + assinatura +
                            "</EnviarLoteRpsSincronoEnvio>");
    // The service code is written without its dot and without the leading zero, so 01.07 becomes
    // 107. Other members write the same code as 01.07, 1.07 or 0107, which is why the format
    // belongs to the member's settings and is checked per member.
    EXPECT_NE(rps.find("<ItemListaServico>107</ItemListaServico>"), std::string::npos) << rps;
    // The message is escaped here by the library function and joined to the literal envelope, so a
    // difference can only come from the envelope or from a second escaping. The header is the
    // empty element, with nothing in it for a member that sends no login.
    EXPECT_EQ(corpo, "<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\" xmlns:ws=\"ws\">"
                     "<soapenv:Header/><soapenv:Body><ws:ws.ENVIARLOTERPSSINCRONO><ws:Enviarloterpssincronoin>" +
                         xml::EscapeText(mensagem) +
                         "</ws:Enviarloterpssincronoin></ws:ws.ENVIARLOTERPSSINCRONO></soapenv:Body>"
                         "</soapenv:Envelope>");
    // The signature of the batch verifies.
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/SysISS202", "lote-assinado.xml", mensagem);
    // The signature refers to the batch element's Id, hence that element in the option. The file
    // verified is the unescaped message: escaping is undone by the receiver before it checks, and
    // any change of a single character in the signed part would break the digest.
    const std::string comando = "xmlsec1 --verify --id-attr:Id LoteRps --trusted-pem '" +
                                a.Pasta + "/ca.pem' '" + arquivo + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
}

// ---------------------------------------------------------------------------
// What every member shares

TEST_F(Membro, MissingHomologationAddressSendsNothing) {
    // The section still has its production address. The component works in homologation, so the
    // test also shows that the address of the other environment is not taken in its place, which
    // would issue real notes from a trial.
    Cidade("SysISS", "2.02", {}, {}, false);
    Nota("15");
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1) << r.Erros.Texto();
    EXPECT_EQ(r.Erros[0].Codigo, "X010");
    EXPECT_EQ(r.Erros[0].Descricao, "O endereço de envio de lote síncrono do provedor SysISS para São Paulo/SP não está "
                                    "configurado: informe o \"Endereço de homologação\" em Parâmetros › Fiscal › NFS-e › \"Endereços...\".");
    // The refusal comes before any connection. An error alone would not prove that, so the
    // server's own list of received requests is looked at.
    EXPECT_TRUE(s.Recebidas().empty());
}

// The provider exists, and its 2.01 and 2.03 are used elsewhere in these tests, but 2.02 is not
// one of its versions. No neighbouring version is chosen in its place: the component is left
// without a provider, and an emission then throws, since there is no member whose response could
// carry an error.
TEST_F(Membro, AVersionTheProviderDoesNotListSelectsNone) {
    Cidade("Saatri", "2.02");
    EXPECT_EQ(a.Componente.Provider(), nullptr);
    Nota("15");
    try {
        a.Componente.EmitirLote("10");
        ADD_FAILURE() << "no provider, no emission";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "Nenhum provedor selecionado");
    }
    EXPECT_TRUE(s.Recebidas().empty());
}

// "&" and "<" of a description reach the server as the text they are, in
// every way a member carries its message.
TEST_F(Membro, AmpersandAndLessThanArriveIntact) {
    // Set for the one member of the three that does not send without an authorisation key; the
    // others are not affected by it. It is set once, ahead of the loop, because the settings of
    // the issuer outlast a change of city.
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAutoriz = "chave-autoriz";   // (Tributus's)
    // The three carry their message in different ways: escaped text in the parameter, CDATA, and
    // escaped text under a default namespace. The same assertions have to hold for each of them.
    for (const char* provedor : {"SysISS", "Tributus", "SafeWeb"}) {
        SCOPED_TRACE(provedor);
        // A server of its own for each member, so the captured body cannot be one left from the
        // member before. The city section is written by hand here because the usual helper gives
        // the address of the fixture's server.
        TServidorCidade servidor;
        std::string corpo;
        servidor.Rota("POST", "/ws", [&](const TRequisicaoTeste& q) {
            corpo = q.Corpo;
            return TServidorCidade::Soap11("<r/>");
        });
        a.Componente.NotasFiscais().Clear();
        a.UsarCidade(3550308, std::string("[3550308]\nNome=S\nUF=SP\nProvedor=") + provedor +
                                  "\nVersao=2.04\nHomRecepcionar=" + servidor.Url("/ws") + "\nHomNameSpace=" + WsTeste + "\n");
        // The text of the description has both characters that would break XML if they were pasted
        // in raw. It is given as a user types it, so the escaping that appears on the wire is
        // entirely the component's.
        Nota("15").NFSe().Servico.Discriminacao = "Pecas & servicos <urgente>";
        a.Componente.EmitirLote("10");
        // The envelope parses; the message inside it parses in turn and
        // holds the description unchanged.
        EXPECT_NO_THROW(xml::TXmlDocument::Parse(corpo));
        // Holds for the CDATA member too: the message in CDATA is plain markup, but the
        // description inside it is escaped once, so its own "&lt;" is found. The assertion guards
        // the cut that follows, which would otherwise start from npos.
        ASSERT_NE(corpo.find("&lt;"), std::string::npos) << corpo.substr(0, 300);
        // From the first "&lt;" to the end of the last "&gt;", whose length is the 4 added. For an
        // escaped message that span is the message itself, and one decoding turns it back into
        // markup.
        const std::string interno = Entidades(corpo.substr(corpo.find("&lt;"), corpo.rfind("&gt;") + 4 - corpo.find("&lt;")));
        // In CDATA nothing is escaped for the carrying, so the text is used as it stands from
        // behind the 9 characters of the first CDATA mark. That first mark may belong to the
        // header parameter; it does no harm, because the description is searched for from there
        // onwards.
        const std::string texto = corpo.find("<![CDATA[") != std::string::npos
                                      ? corpo.substr(corpo.find("<![CDATA[") + 9)
                                      : interno;
        const size_t d = texto.find("<Discriminacao>");
        ASSERT_NE(d, std::string::npos) << texto.substr(0, 200);
        const size_t f = texto.find("</Discriminacao>", d);
        // One more decoding gives the typed text back. In the escaped case the "&" went through
        // two levels: "&amp;" in the message and "&amp;amp;" in the envelope, and the cut above
        // has undone the outer one. A member that escaped once too often or too seldom gives
        // another text here.
        EXPECT_EQ(Entidades(texto.substr(d + 15, f - d - 15)), "Pecas & servicos <urgente>");
    }
}

// Three answers that are not the expected message: no body at all, a SOAP fault, and a web page
// with status 200. Each has to end as a failed emission with at least one error, while the
// envelope that was sent stays available, because the user needs it to find out whether the batch
// got through.
TEST_F(Membro, BrokenAnswersGiveTheirErrorAndKeepTheRequest) {
    Cidade("SisPMJP", "2.02");
    // Without this the component writes no envelope to disk and the file count at the end of the
    // loop would be zero.
    a.Componente.Configuracoes().WebServices().Salvar = true;
    struct TCaso {
        const char* Nome;
        TRespostaTeste Resposta;
        // The text that must occur among the errors. It is empty for the web page, and an empty
        // text is found in any string, so that case only asks for a failure with some error and
        // does not fix its wording.
        const char* Texto;
    };
    TRespostaTeste html;
    html.Status = 200;
    html.ContentType = "text/html";
    html.Corpo = "<html><body><h1>Manutencao</h1></body></html>";
    const TCaso casos[] = {
        {"vazio", TServidorCidade::Json(""), "WebService retornou um XML vazio."},
        {"falha", TServidorCidade::FalhaSoap11("soap:Server", "Lote invalido"), "soap:Server - Lote invalido"},
        {"html", html, ""},
    };
    // Raised before each sending, so the cases use batches 21, 22 and 23. The number is part of
    // the saved file's name, which lets each case count its own file and not those of the cases
    // before it.
    int lote = 20;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Nome);
        // The answer is held by reference to the row. That is sound because the emission runs to
        // its end within the same turn of the loop, and the route is replaced at the start of the
        // next.
        Responder([&](const auto&) { return c.Resposta; });
        a.Componente.NotasFiscais().Clear();
        Nota("15");
        a.Componente.EmitirLote(std::to_string(++lote));
        const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
        EXPECT_FALSE(r.Sucesso);
        ASSERT_GE(r.Erros.Count(), 1);
        EXPECT_NE(r.Erros.Texto().find(c.Texto), std::string::npos) << r.Erros.Texto();
        EXPECT_FALSE(r.EnvelopeEnvio.empty());
        // Exactly one saved envelope per batch, although the answer was useless: the request is
        // written down whether or not something readable comes back.
        EXPECT_EQ(a.Arquivos(std::to_string(lote) + "-env-lot-sinc-soap.xml").size(), 1u);
    }
}

// ---------------------------------------------------------------------------
// Member rules

TEST_F(Membro, SaatriTokenAndIdentifiers) {
    Cidade("Saatri", "2.03");
    // The data version follows the version of the city section. The same class serves the versions
    // of this provider, so the value comes from the configuration and not from the class.
    EXPECT_EQ(Provedor().ConfigWebServices().VersaoDados, "2.03");
    // The leading zeros and the punctuation of the tax number are there to be told apart: the
    // identifiers checked below keep the zeros of the RPS number but take the tax number as digits
    // alone.
    TNotaFiscal& n = Nota("00012");
    n.NFSe().IdentificacaoRps.Tipo = trRPS;
    n.NFSe().Prestador.IdentificacaoPrestador.CpfCnpj = "12.345.678/0001-95";
    std::vector<std::string> cabecalhos;
    Responder([&](const TRequisicaoTeste& q) {
        cabecalhos.push_back(CabecalhoSoapDe(q));
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.EmitirLote("10");
    const std::string& rps = a.Componente.NotasFiscais()[0].XmlRps;
    // The declaration's Id names the RPS too, so that two of one batch differ.
    EXPECT_NE(rps.find("<InfDeclaracaoPrestacaoServico Id=\"Declaracao_12345678000195_00012A\""), std::string::npos) << rps;
    // Number, series and type in a row: 00012, A and 1 give "rps00012A1". The type is written as
    // its code, so it has to be set before the RPS is written, as it is above.
    EXPECT_NE(rps.find("<Rps Id=\"rps00012A1\""), std::string::npos) << rps;
    ASSERT_EQ(cabecalhos.size(), 1u);
    // User and password escaped, the fixed token Id.
    EXPECT_EQ(cabecalhos[0],
              "<wsse:Security soapenv:mustUnderstand=\"1\" xmlns:wsse=\"http://docs.oasis-open.org/wss/2004/01/"
              "oasis-200401-wss-wssecurity-secext-1.0.xsd\" xmlns:wsu=\"http://docs.oasis-open.org/wss/2004/01/"
              "oasis-200401-wss-wssecurity-utility-1.0.xsd\"><wsse:UsernameToken wsu:Id=\"UsernameToken-18\">"
              "<wsse:Username>usuario&amp;1</wsse:Username><wsse:Password Type=\"http://docs.oasis-open.org/wss/"
              "2004/01/oasis-200401-wss-username-token-profile-1.0#PasswordText\">s3nh&lt;a&gt;</wsse:Password>"
              "</wsse:UsernameToken></wsse:Security>");
    // The password is masked in the saved envelope.
    for (const std::string& f : a.Arquivos("-soap.xml"))
        EXPECT_EQ(rtl::ReadFileBytes(f).find("s3nh&lt;a&gt;"), std::string::npos) << f;
}

// Two calls on one component must not send the same random value, since a service can refuse a
// repeated one as a replay. The test also fixes the form of the creation time, which carries the
// offset of the configured state and not that of the machine.
TEST_F(Membro, SSInformaticaTokenIsFreshOnEveryCall) {
    Cidade("SSInformatica", "2.03");
    // The state has to be set for the mode below to mean anything: the offset is derived from it.
    // This keeps the expected "-03:00" the same wherever the test runs.
    a.Componente.Configuracoes().WebServices().SetUF("SP");
    a.Componente.Configuracoes().WebServices().TimeZoneConf.ModoDeteccao = tzPCN;   // the state's offset
    std::vector<std::string> cabecalhos;
    Responder([&](const TRequisicaoTeste& q) {
        cabecalhos.push_back(CabecalhoSoapDe(q));
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.ConsultarLoteRps("P1");
    a.Componente.ConsultarLoteRps("P1");
    ASSERT_EQ(cabecalhos.size(), 2u);
    // Returns the text between two marks, or an empty text when the first mark is absent. The
    // empty result is what the assertion on the first random value relies on to notice a header
    // that lacks it.
    auto entre = [](const std::string& t, const std::string& a, const std::string& b) {
        const size_t i = t.find(a);
        return i == std::string::npos ? std::string() : t.substr(i + a.size(), t.find(b, i) - i - a.size());
    };
    const std::string nonce1 = entre(cabecalhos[0], "Base64Binary\">", "</wsse:Nonce>");
    const std::string nonce2 = entre(cabecalhos[1], "Base64Binary\">", "</wsse:Nonce>");
    EXPECT_FALSE(nonce1.empty());
    EXPECT_NE(nonce1, nonce2);
    // São Paulo's offset after the local time.
    const std::string criado = entre(cabecalhos[0], "<wsu:Created>", "</wsu:Created>");
    // Nineteen characters of date and time and six of offset make 25. The length is asserted
    // first, so that the cut at position 19 takes the offset and a form with fractions of a second
    // is noticed here and not as a puzzling difference.
    ASSERT_EQ(criado.size(), 25u) << criado;
    EXPECT_EQ(criado.substr(19), "-03:00");
    EXPECT_NE(cabecalhos[0].find("<wsse:Username>usuario&amp;1</wsse:Username>"), std::string::npos);
}

// This member departs from the family in the batch itself: the tax number stands in an element
// named like itself, and the Id and the version are child elements at the end of the batch where
// others write attributes. Two RPS are sent so that the count and the single list are seen with
// more than one.
TEST_F(Membro, SiapRudazizaBatchOfTwo) {
    // The alias of the city is the first part of the SOAP action, so "X" gives an action beginning
    // with "XRPSaction/". The row of the emission table uses a longer alias and expects it in the
    // same place.
    Cidade("SiapRudaziza", "2.03", "AliasCidade:X");
    // Given with punctuation on purpose of the check: the batch must hold the fourteen digits
    // alone.
    a.Componente.Configuracoes().Geral().Emitente.CNPJ = "12.345.678/0001-95";
    Nota("15");
    Nota("16");
    std::string corpo, acao;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        acao = TServidorCidade::AcaoDe(q);
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.EmitirLote("15");
    EXPECT_EQ(acao, "XRPSaction/ARECEPCIONARLOTERPSSINCRONO.Execute");
    const std::string lote = corpo.substr(corpo.find("<nfse:Enviarloterpssincronoenvio"));
    EXPECT_EQ(lote.rfind("<nfse:Enviarloterpssincronoenvio xmlns=\"" + NsAbrasf + "\"><LoteRps><NumeroLote>15"
                         "</NumeroLote><Cnpj><Cnpj>12345678000195</Cnpj></Cnpj><InscricaoMunicipal>123"
                         "</InscricaoMunicipal><QuantidadeRps>2</QuantidadeRps><ListaRps>",
                         0),
              0u)
        << lote.substr(0, 400);
    // The version inside the batch is 2.00, while the header of the same call names 2.03 as the
    // version of the data. The two are separate settings of the member and change independently.
    EXPECT_NE(lote.find("</ListaRps><Id>Lote_15</Id><Versao>2.00</Versao></LoteRps>"), std::string::npos);

    // Mode 3: the RPS alone in "nfse:Gerarnfseenvio"; the cancellation under
    // the alias.
    a.Componente.NotasFiscais().Clear();
    Nota("17");
    // The mode given here takes the place of the member's default for this one call. The batch
    // number is still passed although a single emission sends no batch.
    a.Componente.EmitirLote("16", mdGerarNFSe);
    EXPECT_EQ(acao, "XRPSaction/AGERARNFSE.Execute");
    EXPECT_NE(corpo.find("<nfse:Gerarnfseenvio xmlns=\"" + NsAbrasf + "\"><Rps>"), std::string::npos) << corpo.substr(0, 300);
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    EXPECT_EQ(acao, "XRPSaction/ACANCELARNFSE.Execute");
    // The cancellation has the same shape as the batch: operation, header in its own namespace,
    // message element. It is compared up to the opening of the message, which shows that the
    // header is repeated on each operation and not just on the emission.
    EXPECT_EQ(corpo.rfind("<nfse:CancelarNfse.Execute><nfse:Cabecalho xmlns=\"" + NsAbrasf +
                              "\"><Versao>1.0</Versao><versaoDados>2.03</versaoDados></nfse:Cabecalho>"
                              "<nfse:Cancelarnfseenvio",
                          0),
              0u)
        << corpo.substr(0, 300);
}

// A reading test: the note comes as text and nothing is sent. It shows how the member repairs the
// municipality codes its city writes, and that a code it cannot repair is marked and not passed on
// as if it were good.
TEST_F(Membro, SiapNetCompletesMunicipalityCodes) {
    Cidade("SiapNet", "2.00");
    const std::string xml =
        "<CompNfse xmlns=\"" + NsAbrasf + "\"><Nfse><InfNfse><Numero>1</Numero><DeclaracaoPrestacaoServico>"
        "<InfDeclaracaoPrestacaoServico><Servico><Valores><ValorServicos>100.00</ValorServicos><ValorIss>5.00"
        "</ValorIss></Valores><IssRetido>1</IssRetido><ItemListaServico>01.07</ItemListaServico>"
        "<CodigoMunicipio>355030</CodigoMunicipio><MunicipioIncidencia>9999999</MunicipioIncidencia>"
        "</Servico><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj></Prestador>"
        "<TomadorServico><Endereco><Endereco>Rua B</Endereco><CodigoMunicipio>9912345</CodigoMunicipio>"
        "</Endereco></TomadorServico></InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse>"
        "</Nfse></CompNfse>";
    // Loading by text goes through the same reader as a service's answer, so the provider chosen
    // above decides how the codes are treated. The assertion stops the test if no note was taken,
    // because the next line takes the first one.
    ASSERT_TRUE(a.Componente.NotasFiscais().LoadFromString(xml));
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    // Six digits came in, 355030, and the code leaves with its seventh, the 8 that completes it.
    // The name of the municipality is then found from the full code, which the six digits alone
    // would not give.
    EXPECT_EQ(n.Servico.CodigoMunicipio, "3550308");
    EXPECT_EQ(n.Servico.MunicipioPrestacaoServico, "São Paulo/SP");
    // This code is kept as it came, although it is no municipality of the table; the treatment of
    // the taker's code below differs.
    EXPECT_EQ(n.Servico.MunicipioIncidencia, 9999999);
    // The seven digits 9912345 do not belong to a known municipality, and the field then holds a
    // fixed text in place of the code. Code that reads the field as a number has to be ready for
    // that.
    EXPECT_EQ(n.Tomador.Endereco.CodigoMunicipio, "Codigo Invalido");
    // A retained ISS keeps its value and fills the retained value.
    EXPECT_EQ(n.Servico.Valores.ValorIss, 5);
    // The note states the ISS as withheld and gives an amount of 5.00 but no separate withheld
    // amount. The reader copies the 5 to the second field and leaves the first as it was, so the
    // two must not be added together.
    EXPECT_EQ(n.Servico.Valores.ValorIssRetido, 5);
}

// The header of this member is put together at the time the city is chosen, with the issuer's user
// in it. A later change of the user does not reach it; to make it count, the city has to be chosen
// again.
TEST_F(Membro, SafeWebHeaderIsFixedWhenConfigured) {
    Cidade("SafeWeb", "2.00");
    a.Componente.Configuracoes().Geral().Emitente.WSUser = "outro";   // too late for this provider
    // The reference is used after the sending, when the component has written the RPS text into
    // the same note.
    TNotaFiscal& n = Nota("15");
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.EmitirLote("10");
    // The whole header is escaped once more for the comparison, since it travels as text inside
    // the parameter. The user, already escaped inside the header, thus appears with two levels on
    // the wire.
    EXPECT_NE(corpo.find(xml::EscapeText("<CabecalhoEnvio versao=\"2\" xmlns=\"" + NsAbrasf +
                                         "\"><versaoDados>2</versaoDados><TpAmb>2</TpAmb><Cnpj>usuario&amp;1</Cnpj>"
                                         "<CodigoIbge>3550308</CodigoIbge></CabecalhoEnvio>")),
              std::string::npos)
        << corpo.substr(0, 500);
    const std::string& rps = n.XmlRps;
    // The RPS has its Id while the declaration has none, the reverse of what some other members
    // do. The signature refers to an Id, so moving it from one element to the other would have to
    // go together with what is signed.
    EXPECT_NE(rps.find("<Rps Id=\"rps15A\""), std::string::npos) << rps;
    EXPECT_EQ(rps.find("<InfDeclaracaoPrestacaoServico Id"), std::string::npos) << rps;
    EXPECT_NE(rps.find("<DataEmissao>2024-03-02T10:30:00</DataEmissao>"), std::string::npos) << rps;
    // Two decimals for the rate here; other members of the family write 5, 5.0000 or 0.0500 for
    // the same five per cent, each checked in its own test.
    EXPECT_NE(rps.find("<Aliquota>5.00</Aliquota>"), std::string::npos) << rps;
}

// The emission table runs this member with a parameter naming the element that wraps the answer.
// Without the parameter there is no wrapper to look for, and the element directly under the SOAP
// body has to be taken as the answer.
TEST_F(Membro, SH3WithoutResponseTagTakesTheTopElement) {
    Cidade("SH3", "2.00");
    Nota("15");
    Responder([&](const auto&) {
        return TServidorCidade::Soap11("<EnviarLoteRpsSincronoResposta xmlns=\"" + NsAbrasf +
                                       "\"><Protocolo>P9</Protocolo><ListaNfse>" + CompNfseTeste("901", "15") +
                                       "</ListaNfse></EnviarLoteRpsSincronoResposta>");
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.Protocolo, "P9");
}

// The single emission is asked for explicitly, because the member's default mode is the
// synchronous batch, which it does offer. An operation it does not offer ends as an error in the
// response, not as an exception, and no connection is made.
TEST_F(Membro, SiamOffersThreeOperations) {
    Cidade("Siam", "2.00");
    Nota("15");
    a.Componente.EmitirLote("10", mdGerarNFSe);
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_GE(r.Erros.Count(), 1);
    EXPECT_NE(r.Erros.Texto().find("Serviço não implementado para este provedor."), std::string::npos)
        << r.Erros.Texto();
    EXPECT_TRUE(s.Recebidas().empty());
}

// PublicSoft: GerarToken sends the access key; the token it returns goes in
// every later call of that component, and of no other.
TEST_F(Membro, PublicSoftTokenThenBatchPerComponent) {
    Cidade("PublicSoft", "2.03");
    // The key holds an ampersand, so the header check below sees whether it is escaped, and it
    // ends in a letter that differs between the two companies, so the fake can tell which of them
    // is asking.
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave&A";
    a.Componente.Configuracoes().WebServices().Salvar = true;
    // Both components talk to the same fake server, so their requests land in one list in the
    // order they were made: index 0 is the first company's token call, 1 the second company's, and
    // 2 the batch of the first.
    std::vector<TRequisicaoTeste> pedidos;
    Responder([&](const TRequisicaoTeste& q) {
        pedidos.push_back(q);
        // One route answers two kinds of call. The action decides: a token request gets a token
        // that depends on the key it carries, and anything else gets a line of plain text with
        // status 200, which is no XML at all.
        if (TServidorCidade::AcaoDe(q).find("GerarToken") != std::string::npos) {
            // The key is looked for in its escaped form, as it stands in the request. Were it sent
            // raw, the second company would be taken for the first and receive the wrong token.
            const std::string token = q.Corpo.find("chave&amp;B") != std::string::npos ? "Bearer xyz" : "Bearer abc";
            return TServidorCidade::Soap11("<GerarTokenResponse><return>" +
                                           xml::EscapeText("<EnviarLoteRpsResposta><Mensagem>" + token +
                                                           "</Mensagem></EnviarLoteRpsResposta>") +
                                           "</return></GerarTokenResponse>");
        }
        TRespostaTeste texto;
        texto.Status = 200;
        texto.ContentType = "text/plain";
        texto.Corpo = "Erro interno";
        return texto;
    });
    // The token has to be fetched before the batch: the component keeps what this call returns and
    // puts it in the header of the later calls. It takes no arguments, everything it sends comes
    // from the issuer's settings.
    Provedor().ExecutarGerarToken();
    // A reference to the response object of the component, not a copy. The failed call at the end
    // of the test is read through the same name, so it shows what that call left there.
    const TNFSeGerarTokenResponse& t = a.Componente.WebService().GerarToken;
    ASSERT_TRUE(t.Sucesso) << t.Erros.Texto();
    EXPECT_EQ(t.Token, "Bearer abc");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(pedidos[0]), "urn:index.GerarToken#GerarToken");
    EXPECT_EQ(CabecalhoSoapDe(pedidos[0]),
              "<producao xsi:type=\"xsd:boolean\">false</producao><token xsi:type=\"xsd:string\">chave&amp;A</token>"
              "<codigoCidade xsi:type=\"xsd:string\">s3nh&lt;a&gt;</codigoCidade>");
    EXPECT_EQ(CorpoDe(pedidos[0]), "<urn:GerarToken soapenv:encodingStyle=\"http://schemas.xmlsoap.org/soap/encoding/\"/>");
    rtl::teste::GuardarAmostra("nfse/PublicSoft203", "gerar-token-soap.xml", pedidos[0].Corpo);

    // A second company, its own token.
    TAmbienteNFSe b("PublicSoftSegundoComponente");
    // The whole issuer is copied and then one key is changed, so the two companies differ in
    // nothing else. Whatever sets their tokens apart must then come from the key.
    b.Componente.Configuracoes().Geral().Emitente = a.Componente.Configuracoes().Geral().Emitente;
    b.Componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave&B";
    b.UsarCertificado();
    b.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=PublicSoft\nVersao=2.03\nHomRecepcionar=" +
                              s.Url("/ws") + "\n");
    // Done between the first company's token and its batch, on purpose of the order: if the token
    // were shared between components, the batch below would go out with this second one.
    b.Componente.Provider()->ExecutarGerarToken();
    EXPECT_EQ(b.Componente.WebService().GerarToken.Token, "Bearer xyz");

    // The batch of the first company: its token; the asynchronous batch in
    // CDATA, the synchronous one escaped; a plain-text answer is one error.
    Nota("15");
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    // Two token calls and one batch. The count also shows that the batch did not ask for a token
    // again.
    ASSERT_EQ(pedidos.size(), 3u);
    // The first company's token, though the other company fetched its own later. The token
    // therefore lives with the component.
    EXPECT_NE(CabecalhoSoapDe(pedidos[2]).find("<token xsi:type=\"xsd:string\">Bearer abc</token>"), std::string::npos)
        << CabecalhoSoapDe(pedidos[2]);
    EXPECT_NE(CorpoDe(pedidos[2]).find("<xml><![CDATA[<EnviarLoteRpsEnvio"), std::string::npos);
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    // The plain text was turned into one message with no code. Its description is the text itself,
    // so the user sees what the service said and not a complaint about XML.
    ASSERT_EQ(r.Erros.Count(), 1) << r.Erros.Texto();
    EXPECT_EQ(r.Erros[0].Codigo, "");
    EXPECT_EQ(r.Erros[0].Descricao, "Erro interno");
    rtl::teste::GuardarAmostra("nfse/PublicSoft203", "envio-lote-soap.xml", pedidos[2].Corpo);
    // The tokens never reach the saved files.
    for (const std::string& f : a.Arquivos(".xml")) {
        // Saving is on in this test, so the envelopes are on disk. The search covers every XML
        // file the component has written, since a token can be in an envelope, in a message or in
        // an answer.
        const std::string texto = rtl::ReadFileBytes(f);
        EXPECT_EQ(texto.find("Bearer abc"), std::string::npos) << f;
    }

    // An error answer to GerarToken: its messages, and no token.
    Responder([&](const auto&) {
        return TServidorCidade::Soap11(
            "<GerarTokenResponse><return>" +
            xml::EscapeText("<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                            "<Mensagem>Chave invalida</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                            "</EnviarLoteRpsResposta>") +
            "</return></GerarTokenResponse>");
    });
    // The second token call of the same component, now answered with an error. The old token must
    // not survive it, or the next batch would be sent with a token the service may no longer
    // accept.
    Provedor().ExecutarGerarToken();
    EXPECT_FALSE(t.Sucesso);
    EXPECT_EQ(t.Token, "");
    ASSERT_EQ(t.Erros.Count(), 1);
    EXPECT_EQ(t.Erros[0].Codigo, "E1");
}

// The identifiers of this member are built from number, series and type without a separator:
// 00010, 1 and 1 give "0001011". The signature has an Id of its own with the same digits. Such
// joined forms can coincide for different RPS, so number and series are worth keeping to a fixed
// width.
TEST_F(Membro, PRODAUBIdentifiers) {
    Cidade("PRODAUB", "2.04");
    TNotaFiscal& n = Nota("00010");
    // The series is set to a digit here, so the three parts cannot be told from one another by
    // eye; the expected text is what fixes their order.
    n.NFSe().IdentificacaoRps.Serie = "1";
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.EmitirLote("10");
    const std::string& rps = n.XmlRps;
    EXPECT_NE(rps.find("<InfDeclaracaoPrestacaoServico Id=\"ID_0001011\""), std::string::npos) << rps;
    EXPECT_NE(rps.find("Id=\"ID_ASSINATURA_0001011\""), std::string::npos) << rps;
    // Cuts the message out of the data parameter, whose opening tag is 14 characters long, and
    // undoes the one level of escaping it travels under.
    const std::string mensagem = teste::DesescaparXml(corpo.substr(corpo.find("<nfseDadosMsg>") + 14,
                                                            corpo.find("</nfseDadosMsg>") - corpo.find("<nfseDadosMsg>") - 14));
    EXPECT_NE(mensagem.find("<Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find("<LoteRps Id=\"Lote_10\" versao=\"2.04\">"), std::string::npos) << mensagem.substr(0, 300);
    // The RPS signature verifies.
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/PRODAUB204", "rps-assinado.xml", RemoverDeclaracaoXml(rps));
    const std::string comando = "xmlsec1 --verify --id-attr:Id InfDeclaracaoPrestacaoServico --trusted-pem '" +
                                a.Pasta + "/ca.pem' '" + arquivo + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0) << comando;

    // With the query switched on, a second request would follow the cancellation and overwrite the
    // captured body, and the checks below would look at the wrong message.
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    TInfCancelamento c;
    c.NumeroNFSe = "77";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    const std::string canc = teste::DesescaparXml(corpo.substr(corpo.find("<nfseDadosMsg>") + 14,
                                                        corpo.find("</nfseDadosMsg>") - corpo.find("<nfseDadosMsg>") - 14));
    // The request and its signature have two identifiers that differ in one word. Both are made
    // from the number of the note, 77, since a cancellation has no RPS number to build on.
    EXPECT_NE(canc.find("Id=\"ID_PEDIDO_CANCELAMENTO_77\""), std::string::npos) << canc;
    EXPECT_NE(canc.find("Id=\"ID_ASSINATURA_PEDIDO_CANCELAMENTO_77\""), std::string::npos) << canc;
    rtl::teste::GuardarAmostra("nfse/PRODAUB204", "cancelar-soap.xml", corpo);
}

// The amounts each member writes always or never, and the rate formats.
TEST_F(Membro, AmountsWrittenAlwaysOrNever) {
    // The check is on the RPS as written, with nothing sent. An amount of zero is the interesting
    // case: some members must state it, others must leave the element out, and a schema or a city
    // refuses the wrong choice.
    struct TCaso {
        const char* Provedor;
        const char* Versao;
        // The absent texts are given with their closing bracket, so "<Tomador>" does not match the
        // start of "<TomadorServico>", which two of the members have to write.
        std::vector<std::string> Presentes, Ausentes;
    } casos[] = {
        {"Prodata", "2.01", {"<ValorPis>0.00</ValorPis>", "<ValorCsll>0.00</ValorCsll>", "<ValorInss>0.00</ValorInss>",
                             "<ItemListaServico>1.07</ItemListaServico>"}, {"<ValorIss>"}},
        {"NEAInformatica", "2.00", {"<ValorIss>0.00</ValorIss>", "<ValorIr>0.00</ValorIr>", "<ValorCofins>0.00</ValorCofins>"}, {}},
        {"ModernizacaoPublica", "2.02", {"<Aliquota>5</Aliquota>", "<Rps Id=\"rps15A1\">"}, {"<ValorIss>"}},
        {"RLZ", "2.03", {"<Aliquota>5.00</Aliquota>"}, {}},
        {"NotaInteligente", "2.00", {"<TomadorServico>"}, {"<Tomador>"}},
        {"PRODAUB", "2.04", {"<TomadorServico>"}, {"<Tomador>"}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Provedor);
        Cidade(c.Provedor, c.Versao);
        TNotaFiscal& n = Nota("15");
        // Naming the taker makes its group appear at all; without a taker the two rows on the name
        // of that group would have nothing to find.
        n.NFSe().Tomador.RazaoSocial = "Cliente";
        // The writer of the chosen member turns the note into text without numbering, signing or
        // sending. That makes it the shortest way to see what a setting does.
        const std::string x = a.Escrever(n.NFSe());
        for (const std::string& p : c.Presentes) EXPECT_NE(x.find(p), std::string::npos) << p << "\n" << x;
        for (const std::string& p : c.Ausentes) EXPECT_EQ(x.find(p), std::string::npos) << p << "\n" << x;
        // The city changes on the next turn, and a note left in the list would be one more than
        // that member's case expects.
        a.Componente.NotasFiscais().Clear();
    }
}

// Two subjects in one test: a cancellation without a reason is refused before it is sent, and the
// error lists of this service are read in both the forms it uses, its own and that of the layout.
TEST_F(Membro, ModernizacaoPublicaCancellationAndItsErrorList) {
    Cidade("ModernizacaoPublica", "2.02");
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    // No route has been set at this point, so the refusal cannot come from an answer. The code is
    // that of the component's own check of the reason.
    ASSERT_EQ(r.Erros.Count(), 1) << r.Erros.Texto();
    EXPECT_EQ(r.Erros[0].Codigo, "X110");
    // No request is expected. Should one arrive, its action and the start of its body are printed,
    // which says more than a count that is not zero.
    for (const auto& q : s.Recebidas()) ADD_FAILURE() << TServidorCidade::AcaoDe(q) << " " << CorpoDe(q).substr(0, 200);

    const std::string respostas[] = {
        // Two "Erro" under the root.
        "<CancelarNfseResposta><Erro><ErroID>E9</ErroID><ErroMensagem>Nota inexistente</ErroMensagem>"
        "<ErroSolucao>Verifique o numero</ErroSolucao></Erro><Erro><ErroID>E10</ErroID><ErroMensagem>Prazo</ErroMensagem>"
        "</Erro></CancelarNfseResposta>",
        // An error told the ABRASF way is still an error.
        "<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E160</Codigo><Mensagem>Ja cancelada"
        "</Mensagem></MensagemRetorno></ListaMensagemRetorno></CancelarNfseResposta>"};
    // The number of errors each answer must give, in the same order as the answers above: two
    // entries of the service's own kind, one of the layout's.
    const size_t esperados[] = {2, 1};
    for (size_t i = 0; i < 2; ++i) {
        Responder([&](const auto&) {
            return TServidorCidade::Soap11("<CancelarNfseResponse><CancelarNfseReturn>" + xml::EscapeText(respostas[i]) +
                                           "</CancelarNfseReturn></CancelarNfseResponse>");
        });
        // The same request as before, now with its reason, so the check that stopped it above lets
        // it through. The accent in it is part of the test on the text sent.
        c.MotCancelamento = "Erro de digitação";
        a.Componente.SolicitarCancelamento(c);
        EXPECT_FALSE(r.Sucesso);
        // The city's errors alone (its refusal needs no word of a missing
        // cancellation group).
        ASSERT_EQ(static_cast<size_t>(r.Erros.Count()), esperados[i]) << r.Erros.Texto();
        // Only the first answer has the service's own form, with its code, message and solution.
        // The order of the entries is kept, and the solution of the first lands in the correction
        // field.
        if (i == 0) {
            EXPECT_EQ(r.Erros[1].Codigo, "E10");
            EXPECT_EQ(r.Erros[0].Codigo, "E9");
            EXPECT_EQ(r.Erros[0].Descricao, "Nota inexistente");
            EXPECT_EQ(r.Erros[0].Correcao, "Verifique o numero");
        }
    }
    const auto q = s.Recebidas();
    ASSERT_FALSE(q.empty());
    // The comparison stops in front of the accented letters, so it does not depend on how they are
    // written on the wire. The closing bracket of the element is looked for in its escaped form
    // because the message travels as text.
    EXPECT_NE(CorpoDe(q[0]).find("MotivoCancelamento&gt;Erro de digita"), std::string::npos) << CorpoDe(q[0]);
    rtl::teste::GuardarAmostra("nfse/ModernizacaoPublica202", "cancelar-soap.xml", q[0].Corpo);
}

// The query after a cancellation is switched on here and must still not happen: this member does
// not make it. The single request the server has seen is the proof.
TEST_F(Membro, NotaInteligenteHomologationNamespaceAndNoQueryAfterCancelling) {
    Cidade("NotaInteligente", "2.00");
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = true;
    Responder([&](const auto&) {
        return TServidorCidade::Soap11("<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao>"
                                       "<DataHoraCancelamento>2024-03-02T10:00:00</DataHoraCancelamento></Confirmacao>"
                                       "</NfseCancelamento></RetCancelamento></CancelarNfseResposta>");
    });
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "CancelarNfse");
    // The element's namespace is the one the city table gives for the homologation environment,
    // the environment the component is in.
    EXPECT_NE(q[0].Corpo.find("xmlns=\"" + WsTeste + "\""), std::string::npos) << q[0].Corpo.substr(0, 300);
    EXPECT_NE(CorpoDe(q[0]).find("<CancelarNfse><Body>&lt;CancelarNfseEnvio"), std::string::npos);
}

// This member issues one RPS at a time and knows its notes by the RPS number alone. The test
// follows that through: the batch is refused, the single RPS is written without series, type and
// the other elements the city does not take, and the query drops the arguments it cannot use.
TEST_F(Membro, MegaSoftOffersTheSingleEmissionAndTheQueryByRpsOnly) {
    Cidade("MegaSoft", "1.00");
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        return TServidorCidade::Soap11("<r/>");
    });
    // A batch asked for: "X001", nothing sent.
    Nota("15");
    // An explicit asynchronous batch. The refusal has a code of its own, for an operation the
    // member does not offer, and the server's empty list shows that it came before the connection.
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_EQ(r.Erros.Count(), 1) << r.Erros.Texto();
    EXPECT_EQ(r.Erros[0].Codigo, "X001");
    EXPECT_TRUE(s.Recebidas().empty());
    // The single emission: a lean RPS with date and time.
    a.Componente.EmitirLote("11", mdGerarNFSe);
    // A copy, not a reference, because the query further down goes through the same component and
    // may touch the note.
    const std::string rps = a.Componente.NotasFiscais()[0].XmlRps;
    for (const char* ausente : {"<Serie>", "<Tipo>", "<Competencia>", "<ItemListaServico>", "<ExigibilidadeISS>",
                                "<Status>", "<OptanteSimplesNacional>"})
        EXPECT_EQ(rps.find(ausente), std::string::npos) << ausente << "\n" << rps;
    EXPECT_NE(rps.find("<DataEmissao>2024-03-02T10:30:00</DataEmissao>"), std::string::npos) << rps;
    // The municipality stands directly in front of the description. The order of elements matters
    // to a schema, so the two are compared as one text and not searched for apart.
    EXPECT_NE(rps.find("<CodigoMunicipio>3550308</CodigoMunicipio><Discriminacao>Suporte</Discriminacao>"),
              std::string::npos) << rps;
    // The query by RPS: the number alone.
    a.Componente.ConsultarPorRps("15", "A", "1");
    const std::string pedido = teste::DesescaparXml(corpo);
    EXPECT_NE(pedido.find("<IdentificacaoRps><Numero>15</Numero></IdentificacaoRps><Prestador>"), std::string::npos)
        << pedido;
    rtl::teste::GuardarAmostra("nfse/MegaSoft200", "consultar-rps-soap.xml", s.Recebidas().back().Corpo);
}

// The message is the text of the operation element itself, with no parameter element around it.
// Both ends are checked, since an extra element could be opened at one end only if it were closed
// at the other.
TEST_F(Membro, Link3CancellationIsOneElement) {
    Cidade("Link3", "2.00");
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    Responder([&](const auto&) { return TServidorCidade::Soap11("<r/>"); });
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    const auto q = s.Recebidas();
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), "cancelarNfse");
    const std::string corpo = CorpoDe(q[0]);
    // The operation has its prefix and the message follows at once in escaped form.
    EXPECT_EQ(corpo.rfind("<tns:cancelarNfse>&lt;CancelarNfseEnvio", 0), 0u) << corpo.substr(0, 200);
    EXPECT_NE(corpo.find("&lt;/CancelarNfseEnvio&gt;</tns:cancelarNfse>"), std::string::npos) << corpo;
    rtl::teste::GuardarAmostra("nfse/Link3200", "cancelar-soap.xml", q[0].Corpo);
}

// This service reports a refusal in a root of its own, with a code and a message beside an
// optional list. One refusal has to give one error: with an empty list it is the code of the root,
// E55, and with an entry in the list it is that entry, E7, and not both.
TEST_F(Membro, LibreOwnErrorAnswerIsOneError) {
    Cidade("Libre", "2.00");
    const std::string respostas[] = {
        "<ErroWebServiceResposta><CodigoErro>E55</CodigoErro><MensagemErro>Lote duplicado</MensagemErro>"
        "<ListaMensagemRetorno></ListaMensagemRetorno></ErroWebServiceResposta>",
        "<ErroWebServiceResposta><CodigoErro>E55</CodigoErro><ListaMensagemRetorno><MensagemRetorno><Codigo>E7"
        "</Codigo><Mensagem>Outro</Mensagem></MensagemRetorno></ListaMensagemRetorno></ErroWebServiceResposta>"};
    const char* codigos[] = {"E55", "E7"};
    for (int i = 0; i < 2; ++i) {
        Responder([&](const auto&) {
            return TServidorCidade::Soap11("<RecepcionarLoteRpsResponse><return>" + xml::EscapeText(respostas[i]) +
                                           "</return></RecepcionarLoteRpsResponse>");
        });
        a.Componente.NotasFiscais().Clear();
        Nota("15");
        // The batches are 10 and 11, so each answer is given to a batch of its own.
        a.Componente.EmitirLote(std::to_string(10 + i));
        const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
        EXPECT_FALSE(r.Sucesso);
        ASSERT_EQ(r.Erros.Count(), 1) << r.Erros.Texto();
        EXPECT_EQ(r.Erros[0].Codigo, codigos[i]);
        if (i == 0) {
            EXPECT_EQ(r.Erros[0].Descricao, "Lote duplicado");
        }
    }
}

// One message code of this city is a notice and not an error. The answers pair it with a real
// error and without one, and the success of the query has to follow the errors alone.
TEST_F(Membro, ISSVitoriaA31IsAnAlert) {
    Cidade("ISSVitoria", "2.01");
    // Gives one message whose text repeats its code, so that a failure listing the texts shows
    // which message went to the wrong list.
    auto mensagem = [](const char* codigo) {
        return std::string("<MensagemRetorno><Codigo>") + codigo + "</Codigo><Mensagem>Aviso " + codigo +
               "</Mensagem></MensagemRetorno>";
    };
    struct TCaso {
        std::string Lista;
        // The counts expected for the list beside them: the notice alone gives one alert and no
        // error, the notice with a second code gives one of each.
        int Alertas, Erros;
    } casos[] = {{mensagem("A31"), 1, 0}, {mensagem("A31") + mensagem("E4"), 1, 1}};
    for (const TCaso& c : casos) {
        Responder([&](const auto&) {
            return TServidorCidade::Soap11(
                "<ConsultarLoteRpsResponse><ConsultarLoteRpsResult>" +
                xml::EscapeText("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaMensagemRetorno>" + c.Lista +
                                "</ListaMensagemRetorno><ListaNfse>" + CompNfseTeste("900", "15") +
                                "</ListaNfse></ConsultarLoteRpsResposta>") +
                "</ConsultarLoteRpsResult></ConsultarLoteRpsResponse>");
        });
        a.Componente.ConsultarLoteRps("P1", "10");
        const TNFSeConsultaLoteRpsResponse& r = a.Componente.WebService().ConsultaLoteRps;
        EXPECT_EQ(r.Alertas.Count(), c.Alertas) << r.Alertas.Texto();
        EXPECT_EQ(r.Erros.Count(), c.Erros) << r.Erros.Texto();
        // With the notice alone the query succeeds and the note in the answer counts. An error in
        // the same list turns it into a failure, though the same note is there.
        EXPECT_EQ(r.Sucesso, c.Erros == 0);
    }
    const auto q = s.Recebidas();
    ASSERT_FALSE(q.empty());
    EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), NsAbrasf + "/ConsultarLoteRps");
    // The envelope's opening tag closes right after its one namespace. The member declares the
    // operation's namespace on the operation itself, so nothing more may appear here.
    EXPECT_EQ(q[0].Corpo.rfind("<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\">", 0), 0u);
}

// The city numbers the tax regimes in its own way, so the conversions belong to the provider and
// not to a common table. Use the provider's functions for display and reading as well, or a regime
// would be shown under a code the city gives to another.
TEST_F(Membro, ISSPortoVelhoRegimeCodes) {
    Cidade("ISSPortoVelho", "2.00");
    IREZoNFSeXProvider& p = Provedor();
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retMicroempresarioIndividual), "7");
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retMicroempresarioEmpresaPP), "6");
    EXPECT_EQ(p.RegimeEspecialTributacaoToDescricao(retISSQNSociedade), "9 - ISSQN de Sociedade de Profissionais PJ");
    bool ok = false;
    // Reading sets the flag besides returning a value. A known code leaves it true; for an unknown
    // one, such as 5 below, the result is "no regime" and the flag is false, and only the flag
    // tells that apart from a note that states none.
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "1"), retMovimentoMensal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "5"), retNenhum);
    EXPECT_FALSE(ok);
    // Written in the city's code; left out when the RPS sets none (never
    // empty); a regime the city has no code for refused, the field named.
    TNotaFiscal& n = Nota("15");
    n.NFSe().RegimeEspecialTributacao = retMicroempresarioIndividual;
    std::string x = a.Escrever(n.NFSe());
    EXPECT_NE(x.find("<RegimeEspecialTributacao>7</RegimeEspecialTributacao>"), std::string::npos) << x;
    n.NFSe().RegimeEspecialTributacao = retNenhum;
    x = a.Escrever(n.NFSe());
    EXPECT_EQ(x.find("RegimeEspecialTributacao"), std::string::npos) << x;
    // A regime the component knows but this city has no code for. Writing it must stop with an
    // exception: leaving the element out or writing a code of the common table would send a wrong
    // declaration without anyone noticing.
    n.NFSe().RegimeEspecialTributacao = retMicroempresaMunicipal;
    try {
        a.Escrever(n.NFSe());
        ADD_FAILURE() << "a regime without the city's code written";
    } catch (const std::exception& e) {
        // The text has to begin with the element's name, which is how the user finds the field to
        // change. What follows the colon is left open.
        EXPECT_EQ(std::string(e.what()).rfind("RegimeEspecialTributacao: ", 0), 0u) << e.what();
    }
}

// Both members put the authorisation key in an HTTP header, where the XML envelope does not show
// it. The test makes two different queries so that the header is seen on more than one operation.
TEST_F(Membro, ISSLegalAndADPMAuthorizationOnEveryRequest) {
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAutoriz = "chave-legal";
    a.Componente.Configuracoes().WebServices().Salvar = true;
    for (const auto& [provedor, versao] : {std::pair{"ISSLegal", "2.03"}, std::pair{"ADPM", "2.03"}}) {
        SCOPED_TRACE(provedor);
        // A fresh server for each member, so the count of two below is that member's alone.
        TServidorCidade servidor;
        servidor.Rota("POST", "/ws", [](const auto&) { return TServidorCidade::Soap11("<r/>"); });
        a.UsarCidade(3550308, std::string("[3550308]\nNome=S\nUF=SP\nProvedor=") + provedor + "\nVersao=" + versao +
                                  "\nHomRecepcionar=" + servidor.Url("/ws") + "\nHomNameSpace=" + WsTeste + "\n");
        a.Componente.ConsultarLoteRps("P1", "10");
        a.Componente.ConsultarPorRps("15", "A", "1");
        const auto q = servidor.Recebidas();
        ASSERT_EQ(q.size(), 2u);
        // The key travels as typed, with no scheme word in front of it.
        for (const auto& r : q) EXPECT_EQ(r.Cabecalho("Authorization"), "chave-legal");
        EXPECT_EQ(TServidorCidade::AcaoDe(q[0]), WsTeste + "/ConsultarLoteRps");
    }
    // The files of both members are searched together after the loop, as they lie in the folder of
    // the one component.
    for (const std::string& f : a.Arquivos(".xml"))
        EXPECT_EQ(rtl::ReadFileBytes(f).find("chave-legal"), std::string::npos) << f;
}

// The namespace and the action of this member are derived from the host of the address in use, so
// the fake's own host turns up in both. The table below also gives namespace keys, with hosts that
// must not appear anywhere.
TEST_F(Membro, ISSJoinvilleHostsAndBatchQuery) {
    // The host of each environment's address, in the message and in the
    // action (a namespace key of the table is not read).
    auto cidade = [&] {
        a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=ISSJoinville\nVersao=2.04\nProRecepcionar=" +
                                  s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") +
                                  "\nProNameSpace=https://nfse.prod.teste/\nHomNameSpace=http://nfse.hom.teste\n");
    };
    // Taken from the address at run time, because the fake server's address is not fixed.
    const std::string host = HostDaUrl(s.Url("/ws"));
    cidade();
    std::string corpo, acao;
    // The city adds the RPS number beside the declaration. It goes in front of the declaration by
    // replacing that element's opening tag, which stands once in the note's text.
    auto comp = [](const std::string& numero, const std::string& rps) {
        return Substituir(CompNfseTeste(numero, rps), "<DeclaracaoPrestacaoServico>",
                          "<NumeroRps>" + rps + "</NumeroRps><DeclaracaoPrestacaoServico>");
    };
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        acao = TServidorCidade::AcaoDe(q);
        // Two notes in one answer, for RPS 15 and 16. Each must find its own RPS in the list, so
        // the numbers are checked by position further down.
        return TServidorCidade::Soap11("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + comp("901", "15") +
                                       comp("902", "16") + "</ListaNfse></ConsultarLoteRpsResposta>");
    });
    Nota("15");
    Nota("16");
    a.Componente.ConsultarLoteRps("P1", "10");
    const TNFSeConsultaLoteRpsResponse& r = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.Situacao, "4");
    // Still two: the answer filled the notes that were waiting and added none. The assertion comes
    // before the access by index.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "901");
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "902");
    // The action uses https although the message's namespace below uses http, both on the same
    // host. The two forms are the member's, not the address's.
    EXPECT_EQ(acao, "https://" + host + "/ConsultarLoteRpsEnvio");
    EXPECT_NE(corpo.find("<soapenv:Body><ConsultarLoteRpsEnvio xmlns=\"http://" + host + "\">"), std::string::npos)
        << corpo;
    rtl::teste::GuardarAmostra("nfse/ISSJoinville204", "consultar-lote-soap.xml", corpo);

    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    // The section is applied again after the change of environment, so that what the member takes
    // from the address is worked out for production.
    cidade();
    a.Componente.ConsultarLoteRps("P1", "10");
    EXPECT_EQ(acao, "https://" + host + "/ConsultarLoteRpsEnvio");
    EXPECT_NE(corpo.find("<ConsultarLoteRpsEnvio xmlns=\"http://" + host + "\">"), std::string::npos) << corpo;
    // In production the message also carries the https form of the host with a final slash, beside
    // the http form on its root.
    EXPECT_NE(corpo.find("xmlns=\"https://" + host + "/\""), std::string::npos) << corpo;
    // The host written under the namespace key has to be nowhere in the envelope. Finding it would
    // mean that the key is read after all.
    EXPECT_EQ(corpo.find("nfse.prod.teste"), std::string::npos) << corpo;
}

// Joinville's batch query answers an NFS-e held to the groups its layout
// (ABRASF 2.04) requires of it: one that lacks ValoresNfse, PrestadorServico
// or OrgaoGerador is refused naming the group, its note left unconfirmed
// and nothing saved; the whole note is taken.
TEST_F(Membro, ISSJoinvilleNfseWithoutAGroupOfItsLayoutIsRefused) {
    a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=ISSJoinville\nVersao=2.04\nProRecepcionar=" +
                              s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") + "\n");
    // The whole note in the form this city gives it, with the RPS number beside the declaration.
    // The cases below are cut out of it, so it must be accepted as it is; the empty entry of the
    // loop checks that.
    const std::string inteira = Substituir(CompNfseTeste("901", "15"), "<DeclaracaoPrestacaoServico>",
                                           "<NumeroRps>15</NumeroRps><DeclaracaoPrestacaoServico>");
    // Takes one group out of the text with its tags. The 3 added to the name's length are the "</"
    // and the ">" of the closing tag. The group must occur without attributes and the first one
    // found is the one removed.
    const auto sem = [&](const std::string& grupo) {
        const size_t i = inteira.find("<" + grupo + ">"), f = inteira.find("</" + grupo + ">", i);
        return inteira.substr(0, i) + inteira.substr(f + grupo.size() + 3);
    };
    // The last entry is empty and stands for the untouched note. It comes last so that the
    // refusals run first on a list with nothing confirmed.
    for (const std::string grupo : {"ValoresNfse", "PrestadorServico", "OrgaoGerador", ""}) {
        SCOPED_TRACE(grupo);
        a.Componente.NotasFiscais().Clear();
        // The saved notes of an earlier turn would spoil the counts below, which expect exactly
        // one after success and none after a refusal.
        for (const std::string& f : a.Arquivos("-nfse.xml")) rtl::DeleteFile(f);
        const std::string comp = grupo.empty() ? inteira : sem(grupo);
        Responder([&](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + comp +
                                           "</ListaNfse></ConsultarLoteRpsResposta>");
        });
        Nota("15");
        a.Componente.ConsultarLoteRps("P1", "10");
        const TNFSeConsultaLoteRpsResponse& r = a.Componente.WebService().ConsultaLoteRps;
        if (grupo.empty()) {
            EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
            EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "901");
            EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 1u);
            continue;
        }
        EXPECT_FALSE(r.Sucesso);
        EXPECT_NE(r.Erros.Texto().find("X220 - A resposta do provedor não pôde ser lida: a NFS-e 901 na resposta não "
                                       "traz o grupo " + grupo + ", que o seu leiaute (2.04) exige; nada foi guardado."),
                  std::string::npos)
            << r.Erros.Texto();
        // The note in the list keeps the state it had before the query. That is what lets the user
        // repeat the query once the city answers properly, without a note that looks confirmed.
        EXPECT_NE(a.Componente.NotasFiscais()[0].NFSe().Numero, "901");
        EXPECT_TRUE(a.Arquivos("-nfse.xml").empty());
    }
}

// Every ABRASF 2 class of the manager's table holds an NFS-e of an answer
// to the groups of its layout: a member whose version no carried schema
// states (the 2.00 and 2.03 members without a schema of their own) to those
// every carried ABRASF 2 schema requires of InfNfse, naming the versions they
// come from; a note without one of them is refused naming it and not taken,
// the whole note is.
// An ABRASF 2.01 note (Coplan's) without each element the published schema
// requires of the RPS declaration it echoes (its description among them), of
// the declaration's service and of the provider (its address a group), in turn:
// each one xmllint refuses is not taken, the element named; each the schema
// lets be left out is taken. So too below the groups the declaration may
// leave out, present (its RPS, intermediary and construction): without a
// value each requires when it is there, refused naming it; without the whole
// group, taken. The values a later 2.04 edition adds to the declaration (the
// tax reform's trib and IBSCBS) are asked of no note.
TEST_F(Membro, AbrasfTwoNfseWithoutAValueBelowItsGroupsIsRefused) {
    Cidade("Coplan", "2.01");
    // Fetched here for the check against null alone; the refusals go through the helper of the
    // fixture, which looks the provider up again on each call.
    auto* m = dynamic_cast<TREZoNFSeXProvider*>(a.Componente.Provider());
    ASSERT_NE(m, nullptr);
    // (with the groups the declaration may leave out, each requiring values
    // of its own when it is there: its RPS, intermediary and construction)
    const std::string inteira = Substituir(
        Substituir(CompNfseTeste("901", "15"), "<CompNfse>", "<CompNfse xmlns=\"" + NsAbrasf + "\">"),
        "<OptanteSimplesNacional>",
        "<Intermediario><IdentificacaoIntermediario><CpfCnpj><Cnpj>99888777000161</Cnpj></CpfCnpj>"
        "</IdentificacaoIntermediario><RazaoSocial>INTERMEDIARIO LTDA</RazaoSocial></Intermediario>"
        "<ConstrucaoCivil><CodigoObra>OB1</CodigoObra><Art>ART1</Art></ConstrucaoCivil><OptanteSimplesNacional>");
    const std::string esquema = std::string(QUARV_DATA_DIR) + "/schemas/nfse/ABRASF/2.01/nfse_v201.xsd";
    // The untouched text must be valid first. The loop removes one child at a time and compares
    // verdicts, and if the start were already invalid the validator would refuse every variant for
    // a reason of its own.
    ASSERT_TRUE(teste::XmlValidoNoSchema(rtl::teste::GuardarAmostra("nfse/ABRASFv2", "compnfse-inteira.xml", inteira),
                                         esquema));
    const auto recusa = [&](const std::string& texto) { return RecusaDoLeitor(texto); };
    // The parents whose children are removed one after the other. The last ones are groups that
    // may be left out as a whole but that require values of their own once present, which is why
    // the note above was given an intermediary and a construction.
    for (const char* elemento : {"InfDeclaracaoPrestacaoServico", "Servico", "PrestadorServico", "Rps",
                                 "IdentificacaoRps", "Intermediario", "ConstrucaoCivil"}) {
        SCOPED_TRACE(elemento);
        // Two judges see each variant: the published schema and the member's reader. The helper
        // reports the variants on which they disagree or on which the refusal does not name the
        // element, so an empty report is the pass.
        const xml::teste::TVereditosCorpus v = xml::teste::ConferirSemCadaFilho(
            inteira, elemento, esquema, rtl::teste::PastaAmostras("nfse/ABRASFv2") + "/sem-" + elemento, recusa);
        EXPECT_EQ(v.Falhas, "");
        // Without this a misspelt parent would find no children, produce no variants and pass with
        // an empty report.
        EXPECT_GT(v.Mutacoes, 0);
    }
    EXPECT_EQ(recusa(inteira), "");
    const std::string semDescricao = recusa(Substituir(inteira, "<Discriminacao>x</Discriminacao>", ""));
    // The full path is asked for, from the declaration down to the element, together with the
    // version of the layout and the assurance that nothing was stored. The path matters because
    // several groups have elements of the same name.
    EXPECT_NE(semDescricao.find("a NFS-e 901 na resposta não traz o campo DeclaracaoPrestacaoServico/"
                                "InfDeclaracaoPrestacaoServico/Servico/Discriminacao, que o seu leiaute (2.01) exige; "
                                "nada foi guardado."),
              std::string::npos)
        << semDescricao;
    const std::string semArt = recusa(Substituir(inteira, "<Art>ART1</Art>", ""));
    EXPECT_NE(semArt.find("a NFS-e 901 na resposta não traz o campo DeclaracaoPrestacaoServico/"
                          "InfDeclaracaoPrestacaoServico/ConstrucaoCivil/Art, que o seu leiaute (2.01) exige; "
                          "nada foi guardado."),
              std::string::npos)
        << semArt;
    // (Joinville's 2.04: the same note, its RPS number beside it, without
    // the reform's groups, taken)
    Cidade("ISSJoinville", "2.04");
    // The provider is another object once the city has changed, so the pointer is taken anew; the
    // earlier one must not be used after that.
    m = dynamic_cast<TREZoNFSeXProvider*>(a.Componente.Provider());
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(recusa(Substituir(inteira, "<DeclaracaoPrestacaoServico>",
                                "<NumeroRps>15</NumeroRps><DeclaracaoPrestacaoServico>")),
              "");
}

// Walks the factory's whole table and holds each class of the family with version 2 data to the
// same four groups. A new row of the table is covered without touching this test, provided its
// reader accepts the plain note built here.
TEST_F(Membro, AbrasfTwoNfseWithoutAGroupEverySchemaRequiresIsRefused) {
    const std::string inteira = CompNfseTeste("901", "15");
    // Removes the first occurrence of the group with its tags; the 3 stands for "</" and ">". The
    // four groups used below stand once each in the note.
    const auto sem = [&](const std::string& grupo) {
        const size_t i = inteira.find("<" + grupo + ">"), f = inteira.find("</" + grupo + ">", i);
        return inteira.substr(0, i) + inteira.substr(f + grupo.size() + 3);
    };
    // The part of the refusal given for a layout without a schema of its own: it lists the
    // versions whose common requirements were applied. The version of the member follows it in the
    // text, which is how the loop below recognises such members.
    const std::string deTodos = "que os schemas ABRASF 2.00, 2.01, 2.02, 2.03 e 2.04 exigem todos (o seu leiaute, ";
    // The first set remembers the classes already tried, the second those refused on the common
    // requirements. The second is filled from the texts of the refusals, not from a list kept by
    // hand.
    std::set<std::string> classes, semSchema;
    for (int p = 1; p < QuantidadeProvedores; ++p)
        for (int v = ve100; v <= ve204; ++v) {
            const auto provedor = static_cast<TnfseProvedor>(p);
            const std::string classe = TREZoNFSeXProviderManager::NomeClasse(provedor, static_cast<TVersaoNFSe>(v));
            // Several versions of a provider can share a class. insert() tells by its second value
            // whether the class is new, so each class is tested once, under the first version that
            // leads to it. An empty name marks a pair the table does not have.
            if (classe.empty() || !classes.insert(classe).second) continue;
            Cidade(ProvedorToStr(provedor), VersaoNFSeToStr(static_cast<TVersaoNFSe>(v)));
            auto* m = dynamic_cast<TREZoNFSeXProvider*>(a.Componente.Provider());
            // Leaves out what this rule does not concern: a city that selected no provider, a
            // class outside the family, and a member whose data version does not begin with 2. The
            // order matters, since the version can be asked only once the pointer is known to be
            // good.
            if (!m || !dynamic_cast<TREZoNFSeProviderABRASFv2*>(m) ||
                m->ConfigWebServices().VersaoDados.rfind("2", 0) != 0)
                continue;
            SCOPED_TRACE(classe);
            TNotasFiscais& notas = a.Componente.NotasFiscais();
            for (const std::string grupo : {"ValoresNfse", "PrestadorServico", "OrgaoGerador", "DeclaracaoPrestacaoServico"}) {
                SCOPED_TRACE(grupo);
                notas.Clear();
                try {
                    // Reaching the next line means that the incomplete note was taken, which is
                    // the failure. The refusal is an exception because the reader has no response
                    // object to write an error to.
                    m->CarregarXmlNfse(nullptr, sem(grupo));
                    ADD_FAILURE() << "taken";
                } catch (const EREZoDFeException& e) {
                    const std::string t = e.what();
                    EXPECT_NE(t.find("a NFS-e 901 na resposta não traz o grupo " + grupo + ", que "), std::string::npos)
                        << t;
                    EXPECT_NE(t.find("; nada foi guardado."), std::string::npos) << t;
                    if (t.find(deTodos + m->ConfigWebServices().VersaoDados + ", não tem schema próprio aqui)") !=
                        std::string::npos)
                        semSchema.insert(classe);
                }
                // Checked after each refusal: the reader must judge the text before it adds a
                // note, or a half-read note would stay in the list.
                EXPECT_EQ(notas.Count(), 0);
            }
            notas.Clear();
            // The counterpart of the refusals. Without it a reader that turned down everything
            // would pass the loop above.
            EXPECT_NO_THROW(m->CarregarXmlNfse(nullptr, inteira));
            ASSERT_EQ(notas.Count(), 1);
            EXPECT_EQ(notas[0].NFSe().Numero, "901");
        }
    // Through a batch query of Mitra (2.00): a whole note beside one without
    // its values takes neither and saves nothing.
    Cidade("Mitra", "2.00");
    // The second list puts a whole note, 902, in front of the one that lacks its values. A member
    // that stored notes as it read them would have taken the first before it met the second, so
    // the order is what makes the case tell.
    for (const std::string& lista : {inteira, CompNfseTeste("902", "16") + sem("ValoresNfse")}) {
        SCOPED_TRACE(lista.size());
        a.Componente.NotasFiscais().Clear();
        Responder([&](const TRequisicaoTeste&) {
            return TServidorCidade::Soap11("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + lista +
                                           "</ListaNfse></ConsultarLoteRpsResposta>");
        });
        Nota("15");
        Nota("16");
        a.Componente.ConsultarLoteRps("P1", "10");
        const TNFSeConsultaLoteRpsResponse& r = a.Componente.WebService().ConsultaLoteRps;
        if (lista == inteira) {
            EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
            EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "901");
            EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 1u);
            // Cleared here so that the next turn, which expects no saved note at all, does not
            // find the one written by this turn.
            for (const std::string& f : a.Arquivos("-nfse.xml")) rtl::DeleteFile(f);
            continue;
        }
        EXPECT_FALSE(r.Sucesso);
        EXPECT_NE(r.Erros.Texto().find("a NFS-e 901 na resposta não traz o grupo ValoresNfse, " + deTodos + "2.00, "),
                  std::string::npos)
            << r.Erros.Texto();
        // Neither RPS has received a number: not the one whose note was cut, and not the one whose
        // note was whole.
        EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "");
        EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "");
        EXPECT_TRUE(a.Arquivos("-nfse.xml").empty());
    }

    // (the members the README names as held to every schema's groups)
    for (const char* c : {"TREZoNFSeProviderDSF200", "TREZoNFSeProviderCitta203", "TREZoNFSeProviderISSDigital200"})
        EXPECT_TRUE(semSchema.count(c)) << c;
    // A plain listing for whoever reads the output, so the members held to the common requirements
    // can be compared with the documentation. It asserts nothing.
    std::string lista;
    for (const std::string& c : semSchema) lista += " " + c;
    std::cout << "held to every ABRASF 2 schema's groups:" << lista << "\n";
}

// A batch answer is held to every value its schema requires of a note (the
// plain ones as well as the groups, below them too) and to the RPS asked
// about: its provider the company, each number once in the answer and no
// other RPS's of the list. Otherwise no note of it is taken, the value named.
TEST_F(Membro, ABatchAnswerIsHeldToItsValuesAndToTheRequest) {
    // Removes the first occurrence only. For DataEmissao that is the note's own date and time, as
    // the RPS's date comes later in the text and has to stay, or the refusal would name another
    // field.
    const auto sem = [](const std::string& comp, const std::string& elemento) {
        const size_t i = comp.find("<" + elemento + ">"), f = comp.find("</" + elemento + ">", i);
        return comp.substr(0, i) + comp.substr(f + elemento.size() + 3);
    };
    const std::string c15 = CompNfseTeste("901", "15"), c16 = CompNfseTeste("902", "16");
    // The error text expected, empty for the one case that must be accepted. The number in the
    // last field is given to RPS 16 before the query, to stage a city that returns a number
    // already in use.
    struct TCaso {
        std::string Nome, Lista, Recusa;
        std::string JaNumerado = {};   // the NFS-e number RPS 16 holds before
    };
    const std::vector<TCaso> casos = {
        {"whole", c15 + c16, ""},
        {"no DataEmissao", sem(c15, "DataEmissao") + c16, "a NFS-e 901 na resposta não traz o campo DataEmissao, que "},
        {"no CodigoVerificacao", c15 + sem(c16, "CodigoVerificacao"),
         "a NFS-e 902 na resposta não traz o campo CodigoVerificacao, que "},
        {"empty ValorLiquidoNfse", Substituir(c15, "<ValorLiquidoNfse>100.00</ValorLiquidoNfse>",
                                              "<ValorLiquidoNfse> </ValorLiquidoNfse>") + c16,
         "a NFS-e 901 na resposta não traz o campo ValoresNfse/ValorLiquidoNfse, que "},
        {"another provider", Substituir(c15, "<Cnpj>12345678000195</Cnpj>", "<Cnpj>99888777000161</Cnpj>") + c16,
         "a NFS-e 901 na resposta é do prestador 99.888.777/0001-61, não da empresa (12.345.678/0001-95); "
         "nada foi guardado."},
        {"one number for two RPS", c15 + CompNfseTeste("901", "16"),
         "o número de NFS-e 901 aparece em mais de uma nota da resposta; nada foi guardado."},
        {"a number RPS 16 holds", c15, "o número de NFS-e 901 da resposta ao RPS 15 já é o da NFS-e do RPS 16", "901"},
    };
    // Two members stand for the two ways a requirement is known: for the first version no schema
    // is carried and the common requirements apply, for the second the version's own schema does.
    // The refusals start alike in both, so the expected texts stop before the part that differs.
    for (const char* versao : {"2.00", "2.01"}) {
        Cidade(versao == std::string("2.00") ? "Mitra" : "Coplan", versao);
        for (const TCaso& c : casos) {
            SCOPED_TRACE(std::string(versao) + " " + c.Nome);
            a.Componente.NotasFiscais().Clear();
            for (const std::string& f : a.Arquivos("-nfse.xml")) rtl::DeleteFile(f);
            Responder([&](const TRequisicaoTeste&) {
                return TServidorCidade::Soap11("<ConsultarLoteRpsResposta><Situacao>4</Situacao><ListaNfse>" + c.Lista +
                                               "</ListaNfse></ConsultarLoteRpsResposta>");
            });
            Nota("15");
            // An empty number for most rows, which leaves the note as unconfirmed as the other
            // one.
            Nota("16").NFSe().Numero = c.JaNumerado;
            a.Componente.ConsultarLoteRps("P1", "10");
            const TNFSeConsultaLoteRpsResponse& r = a.Componente.WebService().ConsultaLoteRps;
            TNotasFiscais& notas = a.Componente.NotasFiscais();
            if (c.Recusa.empty()) {
                // (the whole answer as the published 2.01 schema holds it)
                const std::string inteira = "<ConsultarLoteRpsResposta xmlns=\"" + NsAbrasf +
                                            "\"><Situacao>4</Situacao><ListaNfse>" + c.Lista +
                                            "</ListaNfse></ConsultarLoteRpsResposta>";
                // The accepted answer is checked by the published schema as well, so the case
                // called whole is known to be whole and the other rows differ from it by the one
                // change each makes.
                EXPECT_TRUE(teste::XmlValidoNoSchema(
                    rtl::teste::GuardarAmostra("nfse/ABRASFv2", std::string("lote-inteiro-") + versao + ".xml", inteira),
                    std::string(QUARV_DATA_DIR) + "/schemas/nfse/ABRASF/2.01/nfse_v201.xsd"));
                EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
                EXPECT_EQ(notas[0].NFSe().Numero, "901");
                EXPECT_EQ(notas[1].NFSe().Numero, "902");
                // Two notes confirmed, two files. The counts of the refusals below expect none.
                EXPECT_EQ(a.Arquivos("-nfse.xml").size(), 2u);
                continue;
            }
            EXPECT_FALSE(r.Sucesso);
            EXPECT_NE(r.Erros.Texto().find(c.Recusa), std::string::npos) << r.Erros.Texto();
            EXPECT_EQ(notas[0].NFSe().Numero, "");
            // Compared with the number staged above and not with the empty text: a refusal must
            // leave a number the note already had just as it was.
            EXPECT_EQ(notas[1].NFSe().Numero, c.JaNumerado);
            EXPECT_TRUE(a.Arquivos("-nfse.xml").empty());
        }
    }
}

// The password and the phrase are part of the message itself in this service, inside the
// identification of the provider. The test shows where they go, where they do not go, and that
// what is written to disk is free of them.
TEST_F(Membro, ISSDigitalSecretsInTheProviderIdentification) {
    Cidade("ISSDigital", "2.00");
    TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
    e.WSFraseSecr = "frase<secreta>";
    a.Componente.Configuracoes().WebServices().Salvar = true;
    std::vector<std::string> corpos;
    Responder([&](const TRequisicaoTeste& q) {
        corpos.push_back(CorpoDe(q));
        // Checked inside the handler, so it holds for both calls. A failed expectation here is
        // still reported, although it is raised while the server is answering.
        EXPECT_EQ(TServidorCidade::AcaoDe(q), "");
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.ConsultarLoteRps("P1", "10");
    // Switched off before the cancellation so that the list of bodies has exactly two entries: the
    // batch query and the cancellation.
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    ASSERT_EQ(corpos.size(), 2u);
    const std::string lote = teste::DesescaparXml(corpos[0]);
    // One level of escaping has been undone, and the secrets are still escaped within the message,
    // as XML requires. They follow the municipal registration directly and close the provider's
    // group.
    EXPECT_NE(lote.find("<InscricaoMunicipal>123</InscricaoMunicipal><Senha>s3nh&lt;a&gt;</Senha><FraseSecreta>"
                        "frase&lt;secreta&gt;</FraseSecreta></Prestador>"),
              std::string::npos)
        << lote;
    // The cancellation identifies the note and not the provider in this form, so the secrets are
    // not sent with it.
    EXPECT_EQ(teste::DesescaparXml(corpos[1]).find("<Senha>"), std::string::npos);
    // The RPS carries them too; the saved files do not.
    TNotaFiscal& n = Nota("15");
    // The writer's text is what would be signed and sent, so it has to hold the secrets. It is
    // returned to the test and not saved, which is why the files searched below can still be free
    // of them.
    const std::string x = a.Escrever(n.NFSe());
    EXPECT_NE(x.find("<Senha>s3nh&lt;a&gt;</Senha>"), std::string::npos) << x;
    EXPECT_NE(x.find("<Producao>"), std::string::npos) << x;
    for (const std::string& f : a.Arquivos(".xml")) {
        const std::string t = rtl::ReadFileBytes(f);
        EXPECT_EQ(t.find("frase"), std::string::npos) << f;
        EXPECT_EQ(t.find("s3nh"), std::string::npos) << f;
    }
}

// A secret phrase of accents and a dash: the city receives it as typed
// (whatever the texts' accent setting), and no file the component saves
// holds it in any form, as typed or with its accents taken off.
TEST_F(Membro, ISSDigitalAccentedPhraseSentAsTypedAndSavedInNoForm) {
    Cidade("ISSDigital", "2.00");
    TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
    e.WSFraseSecr = "ação–sigilosa";
    // This setting strips accents from the texts of a message. Applied to the phrase it would
    // change the secret, and the city would refuse the login without saying why.
    a.Componente.Configuracoes().Geral().RetirarAcentos = true;
    // The query that may follow an asynchronous batch is switched off; the test makes its own, and
    // the count of two stays exact.
    a.Componente.Configuracoes().Geral().ConsultaLoteAposEnvio = false;
    a.Componente.Configuracoes().WebServices().Salvar = true;
    // Both switches are on, the one for the web-service envelopes and the one for the documents,
    // so that as many files as possible are written and searched.
    a.Componente.Configuracoes().Arquivos().Salvar = true;
    std::vector<std::string> corpos;
    Responder([&](const TRequisicaoTeste& q) {
        corpos.push_back(teste::DesescaparXml(CorpoDe(q)));
        return TServidorCidade::Soap11("<r/>");
    });
    Nota("15");
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    a.Componente.ConsultarLoteRps("P1", "10");
    ASSERT_EQ(corpos.size(), 2u);
    for (const std::string& c : corpos)
        EXPECT_NE(c.find("<FraseSecreta>ação–sigilosa</FraseSecreta>"), std::string::npos) << c.substr(0, 600);
    const std::vector<std::string> salvos = a.Arquivos(".xml");
    // The loop below passes trivially over an empty list. This makes sure there is something to
    // search.
    EXPECT_FALSE(salvos.empty());
    for (const std::string& f : salvos) {
        const std::string t = rtl::ReadFileBytes(f);
        // The forms a half-done masking would leave behind: the plain tail of the phrase, the
        // accented start, the start without accents with either dash, and the first accented
        // letter as a numeric entity. Masking only the typed form would let the others through.
        for (const char* forma : {"sigilosa", "ação–", "acao-", "acao–", "a&#231;"})
            EXPECT_EQ(t.find(forma), std::string::npos) << forma << " in " << f;
    }
}

// Two habits of this service: the content of the message's root stands directly in the operation
// element, with no text parameter, and the answers lose their accents when they are read.
TEST_F(Membro, IsanetoRootContentAndPlainLetters) {
    Cidade("Isaneto", "2.03");
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        // The text of the answer is accented on purpose of the check that follows, where the
        // description must come back in plain letters.
        return TServidorCidade::Soap11("<CancelarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
                                       "<Mensagem>Não há nota é ação</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                       "</CancelarNfseResposta>");
    });
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& r = a.Componente.WebService().CancelaNFSe;
    ASSERT_GE(r.Erros.Count(), 1);
    EXPECT_EQ(r.Erros[0].Descricao, "Nao ha nota e acao");
    // The operation is in the service's namespace and its child returns to the layout's by a
    // declaration of its own. Leaving that second declaration out would put the request in the
    // wrong namespace while the text still looked right.
    EXPECT_NE(corpo.find("<Body><CancelarNfseRequest xmlns=\"" + WsTeste + "\"><Pedido xmlns=\"" + NsAbrasf + "\">"),
              std::string::npos)
        << corpo;
    EXPECT_NE(corpo.find("xmlns=\"" + NsAbrasf + "\""), std::string::npos) << corpo.substr(0, 300);
    rtl::teste::GuardarAmostra("nfse/Isaneto203", "cancelar-soap.xml", corpo);
}

// This service wants a check value over the message, takes the rooms of a lodging as a group of
// the RPS, and answers an emission in a form of its own that does not contain the note. The test
// covers the three in one sending and then the ways the answer can fall short.
TEST_F(Membro, iiBrasilIntegrityRoomsAndItsOwnAnswer) {
    Cidade("iiBrasil", "2.04");
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave-ii";
    // The link is given as Base64 text, as the service does. The handler below holds the variable
    // by reference, so changing it later in the test changes the next answer without a new route.
    std::string corpo, link = rtl::Base64Encode("https://nfse.teste/nota?n=77&c=AB");
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11("<GerarNfseResponse><outputXML>" +
                                       xml::EscapeText("<GerarNfseResposta><InformacoesNfse><NumeroNfse>77</NumeroNfse>"
                                                       "<SerieNfse>1</SerieNfse><CodigoVerificacao>AB</CodigoVerificacao>"
                                                       "<LinkNfse>" + link + "</LinkNfse></InformacoesNfse>"
                                                       "</GerarNfseResposta>") +
                                       "</outputXML></GerarNfseResponse>");
    });
    TNotaFiscal& n = Nota("00123");
    n.NFSe().Tomador.RazaoSocial = "Hóspede";
    // One room with the amounts that are easy to format wrongly: whole numbers for guests and
    // nights, two decimals for the price and a date without time. The expected group is compared
    // as a whole further down.
    TQuartoCollectionItem& q = n.NFSe().Quartos.New();
    q.CodigoInternoQuarto = 12;
    q.QtdHospedes = 2;
    q.CheckIn = rtl::EncodeDate(2024, 3, 1);
    q.QtdDiaria = 3;
    q.ValorDiaria = 150;
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    ASSERT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.NumeroNota, "77");
    EXPECT_EQ(r.SerieNota, "1");
    EXPECT_EQ(r.CodigoVerificacao, "AB");
    // The address comes out decoded. The alerts are printed because a link that cannot be decoded
    // is reported there and not as an error.
    EXPECT_EQ(r.Link, "https://nfse.teste/nota?n=77&c=AB") << r.Alertas.Texto() << link;
    const std::string mensagem = teste::DesescaparXml(
        corpo.substr(corpo.find("<nfseDadosMsg>") + 14, corpo.find("</nfseDadosMsg>") - corpo.find("<nfseDadosMsg>") - 14));
    const size_t i = mensagem.find("<Integridade>");
    ASSERT_NE(i, std::string::npos) << mensagem;
    // The value starts behind the 13 characters of its opening tag and is 128 characters long, the
    // hexadecimal form of 64 bytes. What follows it must be the two closing tags and nothing more,
    // so the element is the last in the message.
    const std::string valor = mensagem.substr(i + 13, 128);
    EXPECT_EQ(mensagem.substr(i + 13 + 128), "</Integridade></GerarNfseEnvio>");
    // The value is computed over the root's content as it was before the value was added. The text
    // ahead of the element is closed again with the root's end tag and its content taken, which
    // rebuilds exactly that. Any later change to the message, a blank included, makes the value
    // wrong, so it has to be the last thing put in.
    EXPECT_EQ(valor, a.Componente.CalcularIntegridade(ConteudoDoElemento(mensagem.substr(0, i) + "</GerarNfseEnvio>",
                                                                         "GerarNfseEnvio")));
    // Digits and lower-case letters only. An upper-case form would be the same number but not the
    // same text.
    EXPECT_EQ(valor.find_first_not_of("0123456789abcdef"), std::string::npos) << valor;
    EXPECT_NE(mensagem.find("<Rps Id=\"Rps00123A\">"), std::string::npos) << mensagem;
    EXPECT_NE(mensagem.find("<Quartos><Quarto><CodigoInternoQuarto>12</CodigoInternoQuarto><QtdHospedes>2</QtdHospedes>"
                            "<CheckIn>2024-03-01</CheckIn><QtdDiaria>3</QtdDiaria><ValorDiaria>150.00</ValorDiaria>"
                            "</Quarto></Quartos>"),
              std::string::npos)
        << mensagem;
    EXPECT_NE(mensagem.find("<TomadorServico>"), std::string::npos);
    rtl::teste::GuardarAmostra("nfse/iiBrasil204", "gerar-nfse-soap.xml", corpo);
    EXPECT_TRUE(BemFormado(rtl::teste::GuardarAmostra("nfse/iiBrasil204", "gerar-nfse.xml", mensagem)));

    // A link that is not Base64 is an alert; no "InformacoesNfse" is "X202".
    link = "%%%";
    // The second sending of the same component. The response is the same object as before, so an
    // empty link here also shows that the good one of the first call was cleared.
    a.Componente.EmitirLote("11");
    EXPECT_EQ(r.Link, "");
    ASSERT_EQ(r.Alertas.Count(), 1) << r.Alertas.Texto();
    Responder([&](const auto&) {
        return TServidorCidade::Soap11("<GerarNfseResponse><outputXML>" +
                                       xml::EscapeText("<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>"
                                                       "E1</Codigo><Mensagem>Falhou</Mensagem></MensagemRetorno>"
                                                       "</ListaMensagemRetorno></GerarNfseResposta>") +
                                       "</outputXML></GerarNfseResponse>");
    });
    a.Componente.EmitirLote("12");
    // The city's own error comes first and the component's complaint about the absent group after
    // it, so a user reading from the top sees the cause before the consequence.
    ASSERT_EQ(r.Erros.Count(), 2) << r.Erros.Texto();
    EXPECT_EQ(r.Erros[0].Codigo, "E1");
    EXPECT_EQ(r.Erros[1].Codigo, "X202");
    // The batch query carries no integrity value.
    corpo.clear();
    Responder([&](const TRequisicaoTeste& x) {
        corpo = x.Corpo;
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.ConsultarLoteRps("P1", "10");
    EXPECT_NE(corpo.find("ConsultarLoteRpsEnvio"), std::string::npos);
    // The check value belongs to the single emission. The query of a batch goes without it.
    EXPECT_EQ(corpo.find("Integridade"), std::string::npos);
}

// The rate of five per cent is written as a fraction by default: 5 divided by 100, in four
// decimals, is 0.0500. A parameter of the city switches the division off, and the same rate is
// then 5.0000. Nothing but the parameter tells the two apart, so a change to the default would
// multiply or divide the tax of a city by a hundred.
TEST_F(Membro, GovDigitalRateAsAFraction) {
    Cidade("GovDigital", "2.01");
    EXPECT_NE(a.Escrever(Nota("15").NFSe()).find("<Aliquota>0.0500</Aliquota>"), std::string::npos);
    TAmbienteNFSe b("GovDigitalNaoDividir");
    b.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=GovDigital\nVersao=2.00\nParams=NaoDividir100:\n"
                          "HomRecepcionar=" + s.Url("/ws") + "\n");
    // A note made by hand, with nothing but an amount and a rate. The writer needs no more than
    // that here, as the text is not validated.
    TNFSe& n = b.Componente.NotasFiscais().New().NFSe();
    n.Servico.Valores.ValorServicos = 100;
    n.Servico.Valores.Aliquota = 5;
    const std::string x = b.Escrever(n);
    EXPECT_NE(x.find("<Aliquota>5.0000</Aliquota>"), std::string::npos) << x;
}

// Fisco on SOAP 1.2: the action in the content type, the message in CDATA
// without the ABRASF default namespace, day-first dates; issue, query and
// cancellation reach the notes and their files; a SOAP 1.2 fault is the
// service's text.
TEST_F(Membro, FiscoSoap12EndToEnd) {
    // SOAP 1.2 differs from the other members in the envelope's namespace, in the content type and
    // in where the action goes. The test follows one note through issue, query and cancellation on
    // that transport.
    Cidade("Fisco", "2.03");
    a.Componente.Configuracoes().WebServices().Salvar = true;
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    // The action is built from the web-service namespace, a fixed path and the operation's name;
    // this is the part the three operations have in common.
    const std::string base = WsTeste + "/wsnfseabrasf/ServicosNFSEAbrasf.asmx";
    std::vector<TRequisicaoTeste> pedidos;
    // The text put inside the answer's body. The handler reads it at each call, so the test sets
    // it before each operation.
    std::string resposta;
    Responder([&](const TRequisicaoTeste& q) {
        pedidos.push_back(q);
        TRespostaTeste r;
        r.Status = 200;
        // The answer has the media type of SOAP 1.2 and its envelope the namespace of that
        // version. A reader that looked for the 1.1 envelope would not find the body.
        r.ContentType = "application/soap+xml";
        r.Corpo = "<soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\"><soap:Body>" + resposta +
                  "</soap:Body></soap:Envelope>";
        return r;
    });
    auto comp = [](const std::string& numero, const std::string& rps) {
        // Replaces the note's date and time by a day-first date. The RPS's own date has no time in
        // the sample, so it does not match the text and keeps the year-first form.
        return Substituir(CompNfseTeste(numero, rps), "2024-03-02T10:30:00", "02/03/2024");
    };
    resposta = "<recepcionarLoteRpsSincronoResponse><recepcionarLoteRpsSincronoResult>" +
               xml::EscapeText("<EnviarLoteRpsResposta><NumeroLote>10</NumeroLote><DataRecebimento>05/03/2024"
                               "</DataRecebimento><Protocolo>P7</Protocolo><ListaNfse>" + comp("900", "15") +
                               "</ListaNfse></EnviarLoteRpsResposta>") +
               "</recepcionarLoteRpsSincronoResult></recepcionarLoteRpsSincronoResponse>";
    Nota("15");
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.Protocolo, "P7");
    // The answer holds two dates: the batch was received on day 5 and the note issued on day 2.
    // The note's is the one kept. Read month first it would have been the third of February, and
    // the comparison would fail.
    EXPECT_EQ(e.Data, rtl::EncodeDate(2024, 3, 2));   // the note's, read day first
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().DataEmissao, rtl::EncodeDate(2024, 3, 2));
    ASSERT_EQ(pedidos.size(), 1u);
    const std::string tipo = pedidos[0].Cabecalho("Content-Type");
    EXPECT_EQ(tipo.rfind("application/soap+xml", 0), 0u) << tipo;
    // In SOAP 1.2 the action is a parameter of the content type and not a header of its own. It is
    // quoted, and the closing quote in the expected text makes sure nothing follows the
    // operation's name.
    EXPECT_NE(tipo.find("action=\"" + base + "/recepcionarLoteRpsSincrono\""), std::string::npos) << tipo;
    const std::string corpo = pedidos[0].Corpo;
    // The message is carried in CDATA and its root has no namespace, so the batch element follows
    // directly. The absence of the layout's namespace is asserted separately for the whole
    // envelope.
    EXPECT_NE(corpo.find("<nfse:recepcionarLoteRpsSincrono><nfse:xml><![CDATA[<EnviarLoteRpsSincronoEnvio>"
                         "<LoteRps Id=\"Lote_10\" versao=\"2.03\">"),
              std::string::npos)
        << corpo.substr(0, 600);
    EXPECT_EQ(corpo.find("xmlns=\"" + NsAbrasf + "\""), std::string::npos);
    EXPECT_TRUE(BemFormado(rtl::teste::GuardarAmostra("nfse/Fisco203", "envio-soap12.xml", corpo)));
    // The saved request is the one sent.
    bool salvo = false;
    // More than one file can match the name, so it is enough that one of them holds the message as
    // it was sent, CDATA mark included.
    for (const std::string& f : a.Arquivos("-env-lot-sinc-soap.xml"))
        salvo = salvo || rtl::ReadFileBytes(f).find("<![CDATA[<EnviarLoteRpsSincronoEnvio><LoteRps") != std::string::npos;
    EXPECT_TRUE(salvo);

    // The query by RPS.
    resposta = "<consultarNfsePorRpsResponse><consultarNfsePorRpsResult>" +
               xml::EscapeText("<ConsultarNfseRpsResposta>" + comp("900", "15") + "</ConsultarNfseRpsResposta>") +
               "</consultarNfsePorRpsResult></consultarNfsePorRpsResponse>";
    a.Componente.ConsultarPorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.NumeroNota, "900");
    ASSERT_EQ(pedidos.size(), 2u);
    // The operation's name is checked with its leading slash and closing quote, so the name of
    // another operation that merely contains it does not match.
    EXPECT_NE(pedidos[1].Cabecalho("Content-Type").find("/consultarNfsePorRps\""), std::string::npos);

    // The cancellation, with its day-first date.
    resposta = "<cancelarNfseResponse><cancelarNfseResult>" +
               xml::EscapeText("<CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><DataHora>"
                               "06/03/2024</DataHora></Confirmacao></NfseCancelamento></RetCancelamento>"
                               "</CancelarNfseResposta>") +
               "</cancelarNfseResult></cancelarNfseResponse>";
    TInfCancelamento i;
    i.NumeroNFSe = "900";
    i.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(i);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    // Day 6 of month 3. The date of a cancellation goes through the same day-first reading as that
    // of a note.
    EXPECT_EQ(k.RetCancelamento->DataHora, rtl::EncodeDate(2024, 3, 6));
    rtl::teste::GuardarAmostra("nfse/Fisco203", "cancelar-soap12.xml", pedidos.back().Corpo);

    // A SOAP 1.2 fault.
    Responder([&](const auto&) { return TServidorCidade::FalhaSoap12("soap:Receiver", "Servico indisponivel"); });
    // The fault comes in the form of SOAP 1.2, where the reason is nested deeper than in 1.1. Its
    // text has to reach the errors, and the response must drop the success of the earlier query.
    a.Componente.ConsultarPorRps("15", "A", "1");
    EXPECT_FALSE(c.Sucesso);
    EXPECT_NE(c.Erros.Texto().find("Servico indisponivel"), std::string::npos) << c.Erros.Texto();
}

// The batch number of this member must be a number, so the text given is trimmed and read as one:
// " 007 " is sent as 7. A text with letters and an empty one are refused before sending. The same
// loop checks how line breaks travel in both directions.
TEST_F(Membro, FiorilliBatchNumberLineBreaksAndSigning) {
    struct TCaso {
        const char* Lote;
        const char* Enviado;   // "" when refused
    } casos[] = {{" 007 ", "7"}, {"A1", ""}, {"", ""}};
    Cidade("Fiorilli", "2.00");
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        return TServidorCidade::Soap11("<EnviarLoteRpsSincronoResposta><Protocolo>P1</Protocolo>"
                                       "<ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo><Mensagem>linha 1\n"
                                       "linha 2</Mensagem></MensagemRetorno></ListaMensagemRetorno>"
                                       "</EnviarLoteRpsSincronoResposta>");
    });
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.Lote);
        // Cleared on each turn, so that an empty body after a refusal proves that nothing was sent
        // on this turn.
        corpo.clear();
        a.Componente.NotasFiscais().Clear();
        // The bar is the component's own mark for a line break in a description. On the wire it
        // becomes the four characters backslash, s, backslash, n, as the expected text below
        // shows, and not an actual break.
        Nota("15").NFSe().Servico.Discriminacao = "Primeira|Segunda";
        a.Componente.EmitirLote(c.Lote);
        const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
        // An empty expectation marks the refusals. These turns end here, since there is no body to
        // look at.
        if (!*c.Enviado) {
            ASSERT_EQ(r.Erros.Count(), 1) << r.Erros.Texto();
            EXPECT_EQ(r.Erros[0].Codigo, "X111");
            EXPECT_TRUE(corpo.empty());
            continue;
        }
        EXPECT_NE(corpo.find(std::string("<NumeroLote>") + c.Enviado + "</NumeroLote>"), std::string::npos) << corpo;
        EXPECT_NE(corpo.find("<Discriminacao>Primeira\\s\\nSegunda</Discriminacao>"), std::string::npos) << corpo;
        // In no namespace, inside the operation that declares its own.
        EXPECT_NE(corpo.find("<username xmlns=\"\">usuario&amp;1</username><password xmlns=\"\">s3nh&lt;a&gt;</password>"
                             "</recepcionarLoteRpsSincrono>"),
                  std::string::npos)
            << corpo;
        EXPECT_NE(corpo.find("<Signature"), std::string::npos);
        // A line break inside an answer's text arrives as the mark.
        ASSERT_GE(r.Erros.Count(), 1);
        // The break in the answer's text is turned into the same four-character mark as in the
        // request, so whoever displays the message has to turn it back into a line break.
        EXPECT_EQ(r.Erros[0].Descricao, "linha 1\\s\\nlinha 2");
    }
    // The city says not to sign.
    Cidade("Fiorilli", "2.00", "Assinar:NaoAssinar");
    a.Componente.NotasFiscais().Clear();
    Nota("15");
    a.Componente.EmitirLote("8");
    EXPECT_EQ(corpo.find("<Signature"), std::string::npos);
}

// ISSGoiania: the whole message signed, the signature moved into the RPS
// (still verifying); its own answer paths; "L000" always an alert; the
// municipality names of its own file.
TEST_F(Membro, ISSGoianiaSignatureInsideTheRpsAndItsOwnReadings) {
    // This member signs the message as a whole, moves the signature into the RPS and reads its
    // answers by paths of its own. Because it departs from the family at so many points, the test
    // runs its operations one after the other on a single component, and each step relies on the
    // notes the last one left.
    Cidade("ISSGoiania", "2.00");
    a.Componente.Configuracoes().WebServices().Salvar = true;
    // The answer is a variable read by the handler at each call; the test sets it ahead of every
    // operation and the route stays the same.
    std::string corpo, resposta;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11(resposta);
    });
    // Wraps a message as the service does: an element with the operation's name and "Response",
    // inside it one with "Result", and in that the message as escaped text. Given "GerarNfse" it
    // builds the path that the emission reads.
    auto embrulhar = [](const std::string& op, const std::string& x) {
        return "<" + op + "Response><" + op + "Result>" + xml::EscapeText(x) + "</" + op + "Result></" + op + "Response>";
    };
    TNotaFiscal& n = Nota("12");
    n.NFSe().IdentificacaoRps.Serie = "A1";
    n.NFSe().Servico.CodigoTributacaoMunicipio = "0107";
    // The family's answer layout (the RPS under InfDeclaracaoPrestacaoServico/Rps): no note stored.
    resposta = embrulhar("GerarNfse", "<GerarNfseResposta><ListaNfse>" + CompNfseTeste("900", "12") +
                                          "</ListaNfse></GerarNfseResposta>");
    a.Componente.EmitirLote("1");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.NumeroNota, "900");
    // The response knows the number 900, but the note in the list keeps its empty one. The RPS
    // number stands where the family puts it, and this member looks for it directly under the
    // declaration, so it cannot tell which RPS the note answers.
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "");
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), WsTeste + "/ws/GerarNfse");

    const std::string m = teste::TextoEscapado(corpo, "<ws:ArquivoXML>", "ws:ArquivoXML");
    // The message is compared with the one the component kept. They must be equal to the byte,
    // because what is kept is what the user can show as sent, and it is verified below.
    EXPECT_EQ(m, r.ArquivoEnvio);
    EXPECT_NE(m.find("<InfDeclaracaoPrestacaoServico><Rps Id=\"rps12A1\">"), std::string::npos) << m;
    // The signature follows the declaration inside the RPS, although it covers the whole message.
    EXPECT_NE(m.find("</InfDeclaracaoPrestacaoServico><Signature"), std::string::npos) << m;
    // The distance from the last occurrence to the end equals the text's own length: 12 for the
    // signature's end tag, 6 for the RPS's and 17 for the root's make 35. So the message ends
    // there, with nothing behind the root.
    EXPECT_EQ(m.size() - m.rfind("</Signature></Rps></GerarNfseEnvio>"), 35u) << m;
    EXPECT_EQ(m.find("<ItemListaServico>"), std::string::npos);
    EXPECT_EQ(m.find("<Competencia>"), std::string::npos);
    const std::string arquivo = rtl::teste::GuardarAmostra("nfse/ISSGoiania200", "gerar-assinado.xml", m);
    // No identifier option here, unlike the other verifications: the signature refers to the whole
    // document and not to an element's Id. It holds after the move because a signature inside the
    // document it covers is left out of the digest, wherever it stands.
    const std::string comando =
        "xmlsec1 --verify --trusted-pem '" + a.Pasta + "/ca.pem' '" + arquivo + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(comando.c_str()), 0) << comando;

    // Its own layout: the RPS directly under the declaration (the note's
    // groups as every ABRASF 2 schema requires them).
    const std::string comp =
        "<CompNfse><Nfse><InfNfse><Numero>901</Numero><CodigoVerificacao>CV</CodigoVerificacao><DataEmissao>"
        "2024-03-04T08:00:00</DataEmissao>" + GruposDaNfseTeste() + "<DeclaracaoPrestacaoServico><IdentificacaoRps>"
        "<Numero>12</Numero></IdentificacaoRps></DeclaracaoPrestacaoServico></InfNfse></Nfse>";
    // The answer carries a message with a code and no text beside a good note. For this member
    // that code is a notice: the emission succeeds and the notice is found among the alerts.
    resposta = embrulhar("GerarNfse", "<GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>L000"
                                      "</Codigo></MensagemRetorno></ListaMensagemRetorno><ListaNfse>" +
                                          comp + "</CompNfse></ListaNfse></GerarNfseResposta>");
    a.Componente.EmitirLote("2");
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.Alertas.Count(), 1);
    // The list still has one note. The number of the RPS was found this time, so the answer filled
    // the waiting note and did not add another.
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "901");

    // The query by RPS: CompNfse at the top, the cancellation read inline.
    resposta = embrulhar("ConsultarNfseRps",
                         "<ConsultarNfseRpsResposta>" + comp +
                             "<NfseCancelamento><Confirmacao><DataHora>2024-03-05T09:00:00</DataHora></Confirmacao>"
                             "</NfseCancelamento></CompNfse></ConsultarNfseRpsResposta>");
    a.Componente.ConsultarPorRps("12", "A1", "1");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    // The cancellation is recognised from the group beside the note in the same answer; no second
    // call is made for it.
    EXPECT_EQ(c.DescSituacao, "Nota Cancelada");
    // The date is the note's, with its time of day, and not that of the cancellation, which is a
    // day later.
    EXPECT_EQ(c.Data, rtl::EncodeDate(2024, 3, 4) + rtl::EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), WsTeste + "/ws/ConsultarNfseRps");
    rtl::teste::GuardarAmostra("nfse/ISSGoiania200", "consultar-rps-soap.xml", corpo);
    resposta = embrulhar("ConsultarNfseRps", "<ConsultarNfseRpsResposta/>");
    // An answer with an empty root: the query went through and found nothing, which is reported
    // under its own code.
    a.Componente.ConsultarPorRps("12", "A1", "1");
    ASSERT_FALSE(c.Erros.Empty());
    EXPECT_EQ(c.Erros[0].Codigo, "X203");
    // The other operations reach the transport, which offers none of them.
    const size_t antes = s.Recebidas().size();
    // An operation this member has no call for. The refusal comes from the transport step and so
    // has the code of a transmission error, though no request leaves, as the unchanged count
    // shows.
    a.Componente.ConsultarLoteRps("P1", "1");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_FALSE(l.Erros.Empty());
    EXPECT_EQ(l.Erros[0].Codigo, "X999");
    EXPECT_NE(l.Erros[0].Descricao.find("Serviço não implementado para este provedor."), std::string::npos);
    EXPECT_EQ(s.Recebidas().size(), antes);

    // The municipality of an address from the file beside the program.
    const std::string nota = "<CompNfse><Nfse><InfNfse><Numero>1</Numero><PrestadorServico><Endereco><Endereco>Rua"
                             "</Endereco><CodigoMunicipio>5208707</CodigoMunicipio><Uf>";
    const std::string fim = "</Uf></Endereco></PrestadorServico></InfNfse></Nfse></CompNfse>";
    auto lido = a.Ler(nota + fim);
    // Without the table beside the program the name stays empty. That is no error: the code was
    // read, and only its name is unknown.
    EXPECT_EQ(lido->Prestador.Endereco.xMunicipio, "");
    const std::string pasta = rtl::IncludeTrailingPathDelimiter(os::GetSpecialFolder(os::TSpecialFolder::Program));
    // The table is keyed by the code without the two digits of the state, so 5208707 is looked up
    // as 208707. The blanks around the fields are there to see them trimmed, and the first row
    // makes sure the search goes on past a row that does not match.
    rtl::WriteFileBytes(pasta + "CidadesISSGoiania.txt", "100000;Outra;XX\r\n208707; Goiania ; GO\r\n");
    lido = a.Ler(nota + fim);
    EXPECT_EQ(lido->Prestador.Endereco.xMunicipio, "Goiania");
    EXPECT_EQ(lido->Prestador.Endereco.UF, "GO");
    // The note names a state of its own here. That one is kept, and the table gives the
    // municipality's name alone, so the two can disagree when the note does.
    lido = a.Ler(nota + "MT" + fim);
    EXPECT_EQ(lido->Prestador.Endereco.xMunicipio, "Goiania");
    EXPECT_EQ(lido->Prestador.Endereco.UF, "MT");
#ifdef QUARV_PASTA_PROGRAMAS
    // The file the programs ship.
    rtl::WriteFileBytes(pasta + "CidadesISSGoiania.txt",
                        rtl::ReadFileBytes(std::string(QUARV_PASTA_PROGRAMAS) + "/CidadesISSGoiania.txt"));
    // The shipped table has the name with its accent, which also proves that the file's encoding
    // is read properly.
    lido = a.Ler(nota + fim);
    EXPECT_EQ(lido->Prestador.Endereco.xMunicipio, "Goiânia");
    EXPECT_EQ(lido->Prestador.Endereco.UF, "GO");
#endif
    // The table lies in the program's folder, which every test of this executable shares. Left
    // behind, it would change what the next run of this test finds at the point where the name has
    // to be empty.
    rtl::DeleteFile(pasta + "CidadesISSGoiania.txt");
}

// The replacement of NFS-e 900 (cancellation code 1) by RPS 15, series "A".
TInfCancelamento Substituicao900() {
    TInfCancelamento k;
    k.NumeroNFSe = "900";
    k.CodCancelamento = "1";
    k.NumeroRps = 15;
    k.SerieRps = "A";
    return k;
}

// Giss: each operation with its own prefixes; the batch's type elements in
// the types' namespace; the cancellation's municipality; ISO countries.
TEST_F(Membro, GissPrefixesPerOperationCountriesAndCancellation) {
    // The messages of this member use two prefixes, one for the message's schema and one for the
    // common types, and the operations do not agree on them. The test changes from one operation
    // to another and back to see that none leaves its prefixes behind for the next.
    Cidade("Giss", "2.04");
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11("<r/>");
    });
    // Cuts the current message out of the last body each time it is called, so it has to be called
    // after the operation it is meant for.
    auto mensagem = [&] { return teste::TextoEscapado(corpo, "<nfseDadosMsg>", "nfseDadosMsg"); };
    const std::string ns = NsGiss + "/";
    // The filters live in the component and are reused by each query, so a field set here stays
    // set until the test changes it.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcServicoPrestado;
    i.NumeroIniNFSe = i.NumeroFinNFSe = "5";
    // The services query is written with the prefixes of the other queries
    // from the first operation on (GISS's schemas refuse its unprefixed form).
    const std::string prestado = "<ns3:ConsultarNfseServicoPrestadoEnvio xmlns:ns3=\"" + ns +
                                 "consultar-nfse-servico-prestado-envio-v2_04.xsd\" xmlns:ns4=\"" + ns +
                                 "tipos-v2_04.xsd\"><ns3:Prestador><ns4:CpfCnpj>";
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(mensagem().rfind(prestado, 0), 0u) << a.Componente.WebService().ConsultaNFSe.Erros.Texto() << mensagem();

    // The batch query carries the prefixes in the order message first, types second, each bound to
    // the schema of its own. It is signed, unlike some of the other queries of this member.
    a.Componente.ConsultarLoteRps("P1", "10");
    EXPECT_EQ(mensagem().rfind("<ns3:ConsultarLoteRpsEnvio xmlns:ns3=\"" + ns + "consultar-lote-rps-envio-v2_04.xsd\" "
                               "xmlns:ns4=\"" + ns + "tipos-v2_04.xsd\"><ns3:Prestador><ns4:CpfCnpj><ns4:Cnpj>",
                               0),
              0u)
        << mensagem();
    EXPECT_NE(mensagem().find("<Signature"), std::string::npos);
    rtl::teste::GuardarAmostra("nfse/Giss204", "consultar-lote-soap.xml", corpo);
    // The services query keeps its own prefixes after the batch query.
    a.Componente.ConsultarComFiltro();
    EXPECT_EQ(mensagem().rfind(prestado, 0), 0u) << mensagem();

    i.tpConsulta = tcPorFaixa;
    // The range stands under the message's prefix and not under that of the types, although it is
    // a type shared by queries; the check after this one makes sure the other form is not there
    // too. The page is added by the member.
    a.Componente.ConsultarComFiltro();
    EXPECT_NE(mensagem().find("<ns3:Faixa><ns3:NumeroNfseInicial>5</ns3:NumeroNfseInicial><ns3:NumeroNfseFinal>5"
                              "</ns3:NumeroNfseFinal></ns3:Faixa><ns3:Pagina>1</ns3:Pagina>"),
              std::string::npos)
        << mensagem();
    EXPECT_EQ(mensagem().find("ns4:Faixa"), std::string::npos);

    // The emission after the queries: no prefixes.
    TNotaFiscal& n = Nota("15");
    a.Componente.EmitirLote("10");
    const std::string lote = mensagem();
    // The batch goes out with default namespaces after four queries with prefixes. A prefix left
    // over would be declared nowhere and the service could not parse the message.
    EXPECT_EQ(lote.find("ns3:"), std::string::npos) << lote;
    EXPECT_EQ(lote.find("ns4:"), std::string::npos) << lote;
    EXPECT_NE(lote.find("<QuantidadeRps xmlns=\"" + ns + "tipos-v2_04.xsd\">1</QuantidadeRps>"), std::string::npos)
        << lote;
    EXPECT_NE(lote.find("</LoteRps><Signature"), std::string::npos) << lote;
    const std::string amostraLote = rtl::teste::GuardarAmostra("nfse/Giss204", "lote-assinado.xml", lote);
    // Two judgements on the same file: the signature of the batch is verified with the external
    // tool, and the message is held against the published schema. Changing one to please the
    // other, for example moving a namespace declaration, can break either.
    EXPECT_TRUE(UltimaAssinaturaConfere(a.Pasta, amostraLote, "LoteRps"));
    EXPECT_TRUE(ValidoGiss(amostraLote, "enviar-lote-rps-envio-v2_04.xsd")) << lote;

    // A note of another municipality is cancelled in the configured one.
    TInfCancelamento c;
    c.NumeroNFSe = "77";
    c.CodCancelamento = "1";
    // The municipality of another city is given on purpose. The request must name the configured
    // one, since that is the city whose service is called.
    c.CodMunicipio = 4106902;
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    // The answer is an empty element, so the cancellation does end with errors. What must not be
    // among them is the refusal over the municipality.
    EXPECT_EQ(k.Erros.Texto().find("X801"), std::string::npos) << k.Erros.Texto();
    const std::string canc = mensagem();
    EXPECT_EQ(canc.rfind("<ns3:CancelarNfseEnvio xmlns:ns3=\"" + ns + "cancelar-nfse-envio-v2_04.xsd\" xmlns:ns4=\"" +
                             ns + "tipos-v2_04.xsd\"><ns3:Pedido><ns4:InfPedidoCancelamento Id=",
                         0),
              0u)
        << canc;
    EXPECT_NE(canc.find("<ns4:CodigoMunicipio>3550308</ns4:CodigoMunicipio>"), std::string::npos) << canc;
    rtl::teste::GuardarAmostra("nfse/Giss204", "cancelar-soap.xml", corpo);
    const std::string amostraCanc = rtl::teste::GuardarAmostra("nfse/Giss204", "cancelar-assinado.xml", canc);
    EXPECT_TRUE(UltimaAssinaturaConfere(a.Pasta, amostraCanc, "InfPedidoCancelamento"));
    EXPECT_TRUE(ValidoGiss(amostraCanc, "cancelar-nfse-envio-v2_04.xsd")) << canc;

    // BACEN 1058 travels as ISO 76 and is read back as 1058.
    n.NFSe().Servico.CodigoPais = 1058;
    // The component keeps countries by one numbering and this service wants another: 1058 inside
    // is 76 outside, written with four digits as 0076. Reading accepts the number without its
    // zeros and turns it back, so the note holds the same value whichever way it came.
    EXPECT_NE(a.Escrever(n.NFSe()).find("<CodigoPais>0076</CodigoPais>"), std::string::npos);
    auto lido = a.Ler("<CompNfse><Nfse><InfNfse><Numero>1</Numero><DeclaracaoPrestacaoServico>"
                      "<InfDeclaracaoPrestacaoServico><Servico><Valores><ValorServicos>1</ValorServicos></Valores>"
                      "<CodigoPais>76</CodigoPais></Servico></InfDeclaracaoPrestacaoServico>"
                      "</DeclaracaoPrestacaoServico></InfNfse></Nfse></CompNfse>");
    EXPECT_EQ(lido->Servico.CodigoPais, 1058);
}

// GISS checks each message against its published schema before sending: a
// batch whose service has no description stops there, and nothing is sent.
TEST_F(Membro, GissValidatesBeforeSending) {
    // The schema is applied before the connection is opened. The test has one message that must
    // stop there and then a series of messages that must pass, so it notices both a validation
    // that is skipped and one that is too strict.
    Cidade("Giss", "2.04");
    Responder([](const TRequisicaoTeste&) { return TServidorCidade::Soap11("<r/>"); });
    // The description is the element taken away. The writer still produces a batch, and it is the
    // schema that refuses it.
    Nota("15").NFSe().Servico.Discriminacao.clear();
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_FALSE(e.Sucesso);
    EXPECT_NE(e.Erros.Texto().find("X800"), std::string::npos) << e.Erros.Texto();
    EXPECT_TRUE(s.Recebidas().empty());

    // The operations whose messages are validated pass their schemas.
    a.Componente.NotasFiscais().Clear();
    Nota("15");
    // Looks for the code of a failed validation and for nothing else. The server answers with an
    // empty element, so these calls end with other errors, which do not matter here.
    auto validou = [](const TNFSeWebserviceResponse& r) { return r.Erros.Texto().find("X800") == std::string::npos; };
    a.Componente.EmitirLote("10", mdLoteSincrono);
    EXPECT_TRUE(validou(e)) << "sincrono " << e.Erros.Texto();
    a.Componente.ConsultarPorRps("15", "A", "1");
    EXPECT_TRUE(validou(a.Componente.WebService().ConsultaNFSeporRps)) << a.Componente.WebService().ConsultaNFSeporRps.Erros.Texto();
    a.Componente.EmitirLote("10", mdGerarNFSe);
    EXPECT_TRUE(validou(e)) << "gerar " << e.Erros.Texto();
    a.Componente.SubstituirNFSe(Substituicao900());
    EXPECT_TRUE(validou(a.Componente.WebService().SubstituiNFSe)) << a.Componente.WebService().SubstituiNFSe.Erros.Texto();

    // A services query that names neither a note nor a period is refused by
    // its schema, and not sent.
    const size_t enviadas = s.Recebidas().size();
    // Only the kind of query is set; neither number nor period is. The component builds the
    // message all the same and leaves it to the schema to say that a filter is required.
    a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe->tpConsulta = tcServicoTomado;
    a.Componente.ConsultarComFiltro();
    const TNFSeConsultaNFSeResponse& c = a.Componente.WebService().ConsultaNFSe;
    EXPECT_FALSE(c.Sucesso);
    EXPECT_NE(c.Erros.Texto().find("X800"), std::string::npos) << c.Erros.Texto();
    // The count is compared with the one taken before the call, since the valid operations above
    // have been received.
    EXPECT_EQ(s.Recebidas().size(), enviadas);
}

// GISS's single emission, replacement and services queries in the form its
// published schemas accept: the RPS an element of the message with its
// declaration in the types' namespace, the replacement in the namespace its
// schema declares, the period's dates under the message prefix, the
// services-taken query unsigned; every signature still verifies.
TEST_F(Membro, GissSingleEmissionReplacementAndServicesQueriesPassTheirSchemas) {
    // The forms checked here were settled by the published schemas and not by the family's layout:
    // each message is compared as text, held against its schema and has its signatures verified.
    // The text shows a person what changed when one of the other two fails.
    Cidade("Giss", "2.04");
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11("<r/>");
    });
    auto mensagem = [&] { return teste::TextoEscapado(corpo, "<nfseDadosMsg>", "nfseDadosMsg"); };
    // Saves the last message and returns the path for the tools. As the message is read at the
    // time of the call, it must be called before the next operation.
    auto amostra = [&](const char* nome) { return rtl::teste::GuardarAmostra("nfse/Giss204", nome, mensagem()); };
    const std::string ns = NsGiss + "/";
    // With its leading blank, so that it can be put straight behind an element's name in the
    // expected texts.
    const std::string tipos = " xmlns=\"" + ns + "tipos-v2_04.xsd\"";

    Nota("15");
    a.Componente.EmitirLote("10", mdGerarNFSe);
    const std::string gerar = mensagem();
    // The RPS element stays in the message's namespace, and its declaration changes to that of the
    // types by a default namespace of its own. The signature of the declaration is made with that
    // namespace in place, which is why it cannot be added afterwards.
    EXPECT_EQ(gerar.rfind("<GerarNfseEnvio xmlns=\"" + ns + "gerar-nfse-envio-v2_04.xsd\"><Rps><InfDeclaracaoPrestacaoServico" +
                              tipos + " Id=",
                          0),
              0u)
        << gerar;
    const std::string amostraGerar = amostra("gerar-assinado.xml");
    EXPECT_TRUE(ValidoGiss(amostraGerar, "gerar-nfse-envio-v2_04.xsd")) << gerar;
    EXPECT_TRUE(PrimeiraAssinaturaConfere(a.Pasta, amostraGerar, "InfDeclaracaoPrestacaoServico"));

    // The replacement after a query with prefixes: none, and the
    // cancellation request signed as it travels inside it.
    a.Componente.ConsultarLoteRps("P1", "10");
    a.Componente.SubstituirNFSe(Substituicao900());
    const TNFSeSubstituiNFSeResponse& sub = a.Componente.WebService().SubstituiNFSe;
    // The shortened code covers both the failed validation, X800, and the refusal over the
    // municipality, X801.
    EXPECT_EQ(sub.Erros.Texto().find("X80"), std::string::npos) << sub.Erros.Texto();
    const std::string subst = mensagem();
    // The root's namespace carries the name of another message's schema, yet the file is validated
    // against the schema of the replacement. That is the namespace the replacement's schema
    // declares; "correcting" it to match the operation's name would make the message invalid.
    EXPECT_EQ(subst.rfind("<SubstituirNfseEnvio xmlns=\"" + ns +
                              "gerar-nfse-resposta-v2_04.xsd\"><SubstituicaoNfse Id=\"Sub_15\"><Pedido>"
                              "<InfPedidoCancelamento" + tipos + " Id=",
                          0),
              0u)
        << subst;
    EXPECT_NE(subst.find("</Pedido><Rps><InfDeclaracaoPrestacaoServico" + tipos), std::string::npos) << subst;
    EXPECT_EQ(subst.find("ns3:"), std::string::npos) << subst;
    const std::string amostraSubst = amostra("substituir-assinado.xml");
    EXPECT_TRUE(ValidoGiss(amostraSubst, "substituir-nfse-envio-v2_04.xsd")) << subst;
    // A replacement carries several signatures, one inside the other. The first in the text
    // belongs to the cancellation request, the last to the replacement as a whole. The outer one
    // covers the inner ones, so it has to be made after them.
    EXPECT_TRUE(PrimeiraAssinaturaConfere(a.Pasta, amostraSubst, "InfPedidoCancelamento"));
    EXPECT_TRUE(UltimaAssinaturaConfere(a.Pasta, amostraSubst, "SubstituicaoNfse"));

    // The services queries by period and taker.
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    // A period and a taker, the filters the query by number in the test above leaves out. Both are
    // kept for the second query, which changes the kind alone.
    i.DataInicial = rtl::EncodeDate(2024, 3, 1);
    i.DataFinal = rtl::EncodeDate(2024, 3, 31);
    i.CNPJCPFTomador = "11222333000181";
    i.tpConsulta = tcServicoPrestado;
    a.Componente.ConsultarComFiltro();
    const std::string prestado = mensagem();
    // The dates are under the message's prefix, while the taker's number is under that of the
    // types. The period comes first and the taker directly behind it.
    EXPECT_NE(prestado.find("<ns3:PeriodoEmissao><ns3:DataInicial>2024-03-01</ns3:DataInicial><ns3:DataFinal>2024-03-31"
                            "</ns3:DataFinal></ns3:PeriodoEmissao><ns3:Tomador><ns4:CpfCnpj><ns4:Cnpj>11222333000181"),
              std::string::npos)
        << prestado;
    const std::string amostraPrestado = amostra("consultar-servico-prestado-assinado.xml");
    EXPECT_TRUE(ValidoGiss(amostraPrestado, "consultar-nfse-servico-prestado-envio-v2_04.xsd")) << prestado;
    EXPECT_TRUE(UltimaAssinaturaConfere(a.Pasta, amostraPrestado, "ConsultarNfseServicoPrestadoEnvio"));

    i.tpConsulta = tcServicoTomado;
    a.Componente.ConsultarComFiltro();
    const std::string tomado = mensagem();
    EXPECT_EQ(tomado.rfind("<ns3:ConsultarNfseServicoTomadoEnvio xmlns:ns3=\"" + ns +
                               "consultar-nfse-servico-tomado-envio-v2_04.xsd\" xmlns:ns4=\"" + ns +
                               "tipos-v2_04.xsd\"><ns3:Consulente><ns4:CpfCnpj>",
                           0),
              0u)
        << tomado;
    // The query of services taken is sent without a signature, whereas its counterpart for
    // services provided, checked above, has one on its root.
    EXPECT_EQ(tomado.find("Signature"), std::string::npos) << tomado;
    EXPECT_TRUE(ValidoGiss(amostra("consultar-servico-tomado.xml"), "consultar-nfse-servico-tomado-envio-v2_04.xsd"))
        << tomado;
}

// fintelISS: the schema folder of the municipality, the answer's xsi:nil
// taken off; 2.02's list of services and totals.
TEST_F(Membro, fintelISSSchemaFolderAndListOfServices) {
    // The version between two known ones selects no provider, like any version that is not listed.
    Cidade("fintelISS", "2.01");
    EXPECT_EQ(a.Componente.Provider(), nullptr);
    // 2.00 validates against the published ABRASF 2.02 schema; 2.02 keeps the
    // folder of the municipality.
    Cidade("fintelISS", "2.00");
    std::string pasta = Provedor().ObterPastaSchemas();
    // The last 13 characters of the folder, which is the length of the expected end. The part
    // before it depends on where the schemas are installed and is left open.
    EXPECT_EQ(pasta.substr(pasta.size() - 13), "/ABRASF/2.02/") << pasta;
    Cidade("fintelISS", "2.02");
    pasta = Provedor().ObterPastaSchemas();
    // Here the folder ends with the municipality's code, 24 characters in all. A city that uses
    // this version needs its schemas under its own code.
    EXPECT_EQ(pasta.substr(pasta.size() - 24), "/fintelISS/2.02/3550308/") << pasta;
    Cidade("fintelISS", "2.00");
    // An empty element marked nil, its prefix declared nowhere, reads.
    Responder([](const auto&) {
        // The empty batch number is marked with an attribute whose prefix is declared nowhere in
        // the answer. Strict XML refuses that, so the member has to take the attribute off before
        // the text is parsed; otherwise the whole answer, note included, would be lost.
        return TServidorCidade::Soap11(
            "<RecepcionarLoteRpsSincronoResponse><RecepcionarLoteRpsSincronoResult>" +
            xml::EscapeText("<EnviarLoteRpsSincronoResposta><Protocolo>P1</Protocolo><NumeroLote xsi:nil=\"true\"/>"
                            "<ListaNfse>" + CompNfseTeste("900", "15") + "</ListaNfse></EnviarLoteRpsSincronoResposta>") +
            "</RecepcionarLoteRpsSincronoResult></RecepcionarLoteRpsSincronoResponse>");
    });
    Nota("15");
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    EXPECT_EQ(r.Protocolo, "P1");

    Cidade("fintelISS", "2.02");
    a.Componente.NotasFiscais().Clear();
    TNotaFiscal& n = Nota("0012");
    n.NFSe().IdentificacaoRps.Serie = "B";
    // With no items the list is written as an empty element in the place where the service would
    // stand, and the writing does not fail.
    EXPECT_NE(a.Escrever(n.NFSe()).find("</Rps><ListaServicos/><Competencia>"), std::string::npos);
    // Three services with totals of 10, 20 and 30. They have no code or municipality of their own,
    // so whatever the written items show for these comes from the note.
    for (int k = 1; k <= 3; ++k) {
        TItemServicoCollectionItem& it = n.NFSe().Servico.ItemServico.New();
        it.Descricao = "Item " + std::to_string(k);
        it.ValorTotal = 10 * k;
        it.Aliquota = 5;
    }
    const std::string x = a.Escrever(n.NFSe());
    EXPECT_NE(x.find("<Rps Id=\"rps0012B\">"), std::string::npos) << x;
    // The declaration keeps its Id: the RPS signature refers to it.
    EXPECT_NE(x.find("<InfDeclaracaoPrestacaoServico Id=\"Dec_0012B\""), std::string::npos) << x;
    // The rate has four decimals and the total of the item is its services amount. The code, the
    // municipality and the withholding are repeated in each item from the note's service.
    EXPECT_NE(x.find("<ListaServicos><Servico><Valores><ValorServicos>10.00</ValorServicos><ValorDeducoes>0.00"
                     "</ValorDeducoes><ValorIss>0.00</ValorIss><Aliquota>5.0000</Aliquota><BaseCalculo>0.00"
                     "</BaseCalculo></Valores><IssRetido>2</IssRetido><ItemListaServico>01.07</ItemListaServico>"
                     "<Discriminacao>Item 1</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"),
              std::string::npos)
        << x;
    size_t servicos = 0;
    // The step is one character past the last match, so the count includes each occurrence once.
    // Three items must give three codes, which shows that no service is written besides them.
    for (size_t p = x.find("<ItemListaServico>01.07"); p != std::string::npos; p = x.find("<ItemListaServico>01.07", p + 1))
        ++servicos;
    EXPECT_EQ(servicos, 3u);
    EXPECT_NE(x.find("<Discriminacao>Item 3</Discriminacao>"), std::string::npos);
    // The total in the closing group is 100.00, the note's own services amount. The items add up
    // to 60, so the writer does not sum them, and it is up to the caller to keep the two in
    // agreement.
    EXPECT_NE(x.find("<ValorLiquidoNfse>0.00</ValorLiquidoNfse><ValorServicos>100.00</ValorServicos></ValoresServico>"
                     "</InfDeclaracaoPrestacaoServico>"),
              std::string::npos)
        << x;
    // The batch without a version attribute, signed; the RPS unsigned.
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.EmitirLote("11");
    const std::string lote = teste::TextoEscapado(corpo, "<web:xml>", "web:xml");
    // The batch element has its Id but no version attribute, which other members write. The
    // signature refers to the Id, so that one has to stay.
    EXPECT_NE(lote.find("<LoteRps Id=\"Lote_11\"><NumeroLote>"), std::string::npos) << lote;
    // The RPS has no signature of its own in this version; the one of the batch, checked below
    // with three services inside, covers it.
    EXPECT_EQ(n.XmlRps.find("<Signature"), std::string::npos);
    EXPECT_NE(lote.find("</LoteRps><Signature"), std::string::npos) << lote;
    EXPECT_TRUE(UltimaAssinaturaConfere(
        a.Pasta, rtl::teste::GuardarAmostra("nfse/fintelISS202", "lote-tres-servicos.xml", lote), "LoteRps"));
}

// Etherium: 2.03 reads its dates month first and writes items as NN.NN
// whatever the city says; 2.04 takes its namespace per environment.
TEST_F(Membro, EtheriumDatesItemCodesAndNamespaces) {
    // The two versions of this provider are different members: the first has its own habits with
    // dates and codes, the second follows the layout but takes its namespace per environment. 2.02
    // lies between them and selects none.
    Cidade("Etherium", "2.02");
    EXPECT_EQ(a.Componente.Provider(), nullptr);
    // The parameter asks for service codes without formatting, and this version formats them all
    // the same, as the dot in the expected text shows.
    Cidade("Etherium", "2.03", "NaoFormatarItemServico");
    TNotaFiscal& n = Nota("15");
    const std::string x = a.Escrever(n.NFSe());
    EXPECT_NE(x.find("<ItemListaServico>01.07</ItemListaServico>"), std::string::npos) << x;
    EXPECT_NE(x.find("<Aliquota>5.00</Aliquota>"), std::string::npos) << x;
    Responder([](const auto&) {
        return TServidorCidade::Soap11(
            "<RecepcionarLoteRpsSincronoResponse><RecepcionarLoteRpsSincronoResult>" +
            xml::EscapeText("<EnviarLoteRpsResposta><DataRecebimento>03/05/2024</DataRecebimento><Protocolo>P1"
                            "</Protocolo></EnviarLoteRpsResposta>") +
            "</RecepcionarLoteRpsSincronoResult></RecepcionarLoteRpsSincronoResponse>");
    });
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    EXPECT_EQ(r.Protocolo, "P1") << r.Erros.Texto();
    // The answer gives 03/05, which this member reads month first: the fifth of March. A day-first
    // reading would be valid too and give the third of May, so such a mistake would pass without
    // an error; only a date like this one tells.
    EXPECT_EQ(r.Data, rtl::EncodeDate(2024, 3, 5));
    EXPECT_TRUE(UltimaAssinaturaConfere(
        a.Pasta, rtl::teste::GuardarAmostra("nfse/Etherium203", "lote-assinado.xml", r.ArquivoEnvio), "LoteRps"));
    TInfConsultaNFSe& i = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    i.tpConsulta = tcServicoTomado;
    // Counted before the query that is not offered, and compared after it: the error has to arise
    // without a request.
    const size_t antes = s.Recebidas().size();
    a.Componente.ConsultarComFiltro();
    EXPECT_NE(a.Componente.WebService().ConsultaNFSe.Erros.Texto().find("Serviço não implementado para este provedor."),
              std::string::npos)
        << a.Componente.WebService().ConsultaNFSe.Erros.Texto();
    EXPECT_EQ(s.Recebidas().size(), antes);

    // 2.04: the namespace of the environment; a taker abroad without its country.
    a.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=Etherium\nVersao=2.04\nProRecepcionar=" +
                              s.Url("/ws") + "\nHomRecepcionar=" + s.Url("/ws") +
                              "\nProNameSpace=http://pro.teste\nHomNameSpace=http://hom.teste\n");
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11("<r/>");
    });
    a.Componente.ConsultarLoteRps("P1", "10");
    // The action is the namespace of the homologation environment, a "#" and the operation. The
    // two environments have different namespaces in this section, so a mix-up is visible.
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), "http://hom.teste#ConsultarLoteRps");
    EXPECT_NE(corpo.find("xmlns:ws=\"http://hom.teste\""), std::string::npos) << corpo;
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    // The city is not chosen again after the change of environment, and the namespace follows
    // nevertheless: this member looks it up at the time of the call.
    a.Componente.ConsultarLoteRps("P1", "10");
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), "http://pro.teste#ConsultarLoteRps");
    EXPECT_EQ(corpo.find("<soapenv:Header/><soapenv:Body><ws:ConsultarLoteRps><xml>&lt;ConsultarLoteRpsEnvio"),
              corpo.find("<soapenv:Header/>"))
        << corpo;
    // A taker outside the country: the municipality's code is not one of the country's, and a
    // country is given. The note is the one made at the start of the test and still in the list.
    TEndereco& t = n.NFSe().Tomador.Endereco;
    n.NFSe().Tomador.RazaoSocial = "Cliente";
    t.Endereco = "Rua";
    // (the 2.04 layout's address requires its number, district and postcode)
    t.Numero = "10";
    t.Bairro = "Centro";
    t.CEP = "78000000";
    t.CodigoMunicipio = "9999999";
    t.UF = "MT";
    t.CodigoPais = 105;
    const std::string y = a.Escrever(n.NFSe());
    EXPECT_NE(y.find("<TomadorServico>"), std::string::npos) << y;
    a.Componente.EmitirLote("12");
    const std::string lote = teste::TextoEscapado(corpo, "<xml>", "xml");
    EXPECT_NE(lote.find("<Prestador><CpfCnpj>"), std::string::npos) << lote;
    EXPECT_TRUE(UltimaAssinaturaConfere(
        a.Pasta, rtl::teste::GuardarAmostra("nfse/Etherium204", "lote-assinado.xml", lote), "LoteRps"));
    // The postcode follows the state directly, so nothing is written between them. The check below
    // states the same for the country's element itself.
    EXPECT_NE(y.find("<Uf>MT</Uf><Cep"), std::string::npos) << y;
    EXPECT_EQ(y.find("<CodigoPais>105"), std::string::npos) << y;
}

// EloTech: the requester in every message, its environment flag and
// password; its codes, items and deductions; its cancellation answer.
TEST_F(Membro, EloTechRequesterCodesItemsAndCancellation) {
    // Each request of this service names who is asking, in a group with the password and a flag
    // for the test environment. The group has another place in each message, which is what the
    // expected texts fix.
    Cidade("EloTech", "2.03");
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    a.Componente.Configuracoes().WebServices().Salvar = true;
    std::string corpo, resposta = "<r/>";
    Responder([&](const TRequisicaoTeste& q) {
        corpo = q.Corpo;
        return TServidorCidade::Soap11(resposta);
    });
    // Ends just before the flag's value, so the same text serves for homologation, where "true"
    // follows, and for production, where "false" does.
    const std::string requerente = "<IdentificacaoRequerente><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
                                   "<InscricaoMunicipal>123</InscricaoMunicipal><Senha>s3nh&lt;a&gt;</Senha><Homologa>";
    a.Componente.ConsultarLoteRps("P1", "10");
    // The message is the SOAP body itself, without an operation element. The protocol is not in
    // it, as the service finds the batch by its number.
    EXPECT_NE(corpo.find("<soapenv:Body><ConsultarLoteRpsEnvio xmlns=\"" + WsTeste + "/schemas/iss/nfse_v2_03.xsd\">" +
                         requerente + "true</Homologa></IdentificacaoRequerente><NumeroLote>10</NumeroLote>"
                         "</ConsultarLoteRpsEnvio></soapenv:Body>"),
              std::string::npos)
        << corpo;
    EXPECT_EQ(TServidorCidade::AcaoDe(s.Recebidas().back()), "");
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    a.Componente.ConsultarPorRps("15", "A", "1");
    EXPECT_NE(corpo.find("</IdentificacaoRps>" + requerente + "false</Homologa>"), std::string::npos) << corpo;
    rtl::teste::GuardarAmostra("nfse/EloTech203", "consultar-rps-soap.xml", corpo);
    // The password travels in the request, never into a saved file.
    const std::vector<std::string> salvos = a.Arquivos(".xml");
    // Makes sure that files were written before their contents are searched; over an empty list
    // the loop would prove nothing.
    EXPECT_FALSE(salvos.empty());
    for (const std::string& f : salvos) EXPECT_EQ(rtl::ReadFileBytes(f).find("s3nh"), std::string::npos) << f;

    // The single emission is not offered: its bare message, not sent.
    TNotaFiscal& n = Nota("15");
    const size_t antes = s.Recebidas().size();
    a.Componente.EmitirLote("1", mdGerarNFSe);
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    EXPECT_NE(r.Erros.Texto().find("Serviço não implementado para este provedor."), std::string::npos)
        << r.Erros.Texto();
    // The requester is added on the way to the service. As the operation is refused before that,
    // the message that is kept does not have it, and so holds no password either.
    EXPECT_EQ(r.ArquivoEnvio.find("IdentificacaoRequerente"), std::string::npos);
    EXPECT_EQ(s.Recebidas().size(), antes);

    // Codes of its own.
    IREZoNFSeXProvider& p = Provedor();
    bool ok = false;
    EXPECT_EQ(p.RegimeEspecialTributacaoToStr(retSimplesNacional), "7");
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "7"), retSimplesNacional);
    // An unknown code reads as no regime and does not throw. For the deductions below it is
    // different: an unknown letter reads as materials, the first kind, so the flag has to be
    // looked at where the difference matters.
    EXPECT_EQ(p.StrToRegimeEspecialTributacao(ok, "8"), retNenhum);
    EXPECT_EQ(p.RegimeEspecialTributacaoToDescricao(retSimplesNacional), "7 - Optante pelo Simples Nacional");
    EXPECT_EQ(p.TipoDeducaoToStr(tdAlimentacao), "E");
    EXPECT_EQ(p.StrToTipoDeducao(ok, "Z"), tdMateriais);

    // Eleven items: all written, one alert; deductions by document length.
    TDadosServico& sv = n.NFSe().Servico;
    // Eleven items, one more than the ten the service takes. Each has a quantity of 2 at 5, which
    // makes the total of 10.
    for (int k = 0; k < 11; ++k) {
        TItemServicoCollectionItem& it = sv.ItemServico.New();
        it.ItemListaServico = "01.07";
        it.Quantidade = 2;
        it.ValorUnitario = 5;
        it.ValorTotal = 10;
    }
    // Two of the items have a deduction, one with the number of a person and one with that of a
    // company. The length after the punctuation is taken off, 11 or 14 digits, decides which
    // element is written.
    sv.ItemServico[1].DadosDeducao.TipoDeducao = tdMateriais;
    sv.ItemServico[1].DadosDeducao.CpfCnpj = "123.456.789-09";
    sv.ItemServico[2].DadosDeducao.TipoDeducao = tdSubEmpreitada;
    sv.ItemServico[2].DadosDeducao.CpfCnpj = "12.345.678/0001-95";
    std::string alertas;
    const std::string x = a.Escrever(n.NFSe(), &alertas);
    size_t itens = 0;
    for (size_t q = x.find("<ItemServico>"); q != std::string::npos; q = x.find("<ItemServico>", q + 1)) ++itens;
    EXPECT_EQ(itens, 11u);
    // Too many items give an alert and not an error, and the text still holds all eleven. Whether
    // the city takes it is left to the city.
    EXPECT_NE(alertas.find("Máximo 10"), std::string::npos) << alertas;
    EXPECT_NE(x.find("<ListaItensServico><ItemServico><ItemListaServico>0107</ItemListaServico><Tributavel>1"
                     "</Tributavel><Quantidade>2.00000</Quantidade><ValorUnitario>5.00000</ValorUnitario>"
                     "<ValorDesconto>0.00</ValorDesconto><ValorLiquido>10.00</ValorLiquido></ItemServico>"),
              std::string::npos)
        << x;
    EXPECT_NE(x.find("<DadosDeducao><TipoDeducao>M</TipoDeducao><Cpf>12345678909</Cpf>"), std::string::npos) << x;
    EXPECT_NE(x.find("<DadosDeducao><TipoDeducao>S</TipoDeducao><Cnpj>12345678000195</Cnpj>"), std::string::npos);
    size_t deducoes = 0;
    for (size_t q = x.find("<DadosDeducao>"); q != std::string::npos; q = x.find("<DadosDeducao>", q + 1)) ++deducoes;
    // Two deductions for eleven items: an item without one gets no empty group.
    EXPECT_EQ(deducoes, 2u);
    // The text just written is read back by the same member. The items have to return in number
    // and order, and the company's number as digits, since its punctuation was lost in the
    // writing.
    auto lido = a.Ler(x);
    ASSERT_EQ(lido->Servico.ItemServico.Count(), 11);
    EXPECT_EQ(lido->Servico.ItemServico[2].DadosDeducao.TipoDeducao, tdSubEmpreitada);
    EXPECT_EQ(lido->Servico.ItemServico[2].DadosDeducao.CpfCnpj, "12345678000195");
    EXPECT_DOUBLE_EQ(lido->Servico.ItemServico[0].Quantidade, 2);

    // The cancellation: the verification code required though not sent.
    TInfCancelamento c;
    c.NumeroNFSe = "77";
    c.CodCancelamento = "1";
    // The code of another city and a key with blanks around it. The request below names the
    // configured city and has the key trimmed.
    c.CodMunicipio = 4106902;
    c.ChaveNFSe = " K1 ";
    a.Componente.SolicitarCancelamento(c);
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    ASSERT_FALSE(k.Erros.Empty());
    // The verification code is demanded by the component although the request sent further down
    // does not contain it. The refusal comes from the component's own check.
    EXPECT_EQ(k.Erros[0].Codigo, "X117");
    c.CodVerificacao = "CV";
    a.Componente.SolicitarCancelamento(c);
    ASSERT_EQ(k.Erros.Count(), 1) << k.Erros.Texto();
    // The request has now gone out and the answer is an empty element, so the error is the one for
    // an answer without the cancellation.
    EXPECT_EQ(k.Erros[0].Codigo, "X209");
    EXPECT_NE(corpo.find("<CancelarNfseEnvio xmlns=\"" + WsTeste + "/schemas/iss/nfse_v2_03.xsd\">" + requerente +
                         "false</Homologa></IdentificacaoRequerente><Pedido><InfPedidoCancelamento xmlns=\"" + WsTeste +
                         "/schemas/iss/nfse_v2_03.xsd\"><IdentificacaoNfse>"
                         "<Numero>77</Numero><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>123"
                         "</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
                         "<ChaveAcesso>K1</ChaveAcesso><CodigoCancelamento>1</CodigoCancelamento>"),
              std::string::npos)
        << corpo;
    rtl::teste::GuardarAmostra("nfse/EloTech203", "cancelar-soap.xml", corpo);
    resposta = "<CancelarNfseResposta><tcRetCancelamento><NfseCancelamento><ConfirmacaoCancelamento><Pedido>"
               "<InfPedidoCancelamento><IdentificacaoNfse><Numero>77</Numero><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
               "<CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse><CodigoCancelamento>1"
               "</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2024-03-06T10:00:00</DataHora>"
               "</ConfirmacaoCancelamento></NfseCancelamento></tcRetCancelamento></CancelarNfseResposta>";
    a.Componente.SolicitarCancelamento(c);
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(k.RetCancelamento->DataHora, rtl::EncodeDate(2024, 3, 6) + rtl::EncodeTime(10, 0, 0, 0));
    // The answer names a person's number, and the field has the name of the company's. It takes
    // either, so its length and not its name tells which it is.
    EXPECT_EQ(k.RetCancelamento->Pedido.IdentificacaoNfse.Cnpj, "12345678909");
    EXPECT_EQ(k.RetCancelamento->Pedido.CodigoCancelamento, "1");
}

// Elements each member writes always or never, by its settings.
TEST_F(Membro, WriterSettingsOfTheSmallerMembers) {
    // Small differences between members, one row each, on an RPS that is written and not sent.
    // Where the same member appears twice, the second row shows what a city parameter changes.
    struct TCaso {
        const char* Provedor;
        const char* Versao;
        const char* Params;
        std::vector<std::string> Presentes, Ausentes;
    } casos[] = {
        {"Digifred", "2.00", "", {"<DataEmissao>2024-03-02T10:30:00</DataEmissao>", "<Aliquota>5.00</Aliquota>"}, {}},
        {"Desenvolve", "2.03", "", {"<CodigoCnae", "<Aliquota>5.00</Aliquota>"}, {}},
        {"DeISS", "2.03", "", {"<ValorIss>0.00</ValorIss>", "<OutrasRetencoes>0.00</OutrasRetencoes>"}, {}},
        {"DeISS", "2.03", "NaoGerarTag:ValorIss", {"<ValorPis>0.00</ValorPis>"}, {"<ValorIss>"}},
        {"GestaoISS", "2.02", "", {"<ItemListaServico>0107</ItemListaServico>"}, {"<Aliquota>"}},
        {"ISSCamacari", "2.01", "", {"<ItemListaServico>01.07</ItemListaServico>"}, {}},
        {"ISSe", "2.01", "", {"<ItemListaServico>0107</ItemListaServico>", "<ValorIss>0.00</ValorIss>"}, {}},
        {"Coplan", "2.01", "", {"<ValorIss>0.00</ValorIss>", "<DescontoCondicionado>0.00</DescontoCondicionado>"},
         {"<ResponsavelRetencao>"}},
    };
    int i = 0;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(std::string(c.Provedor) + " " + c.Params);
        // An environment of its own for each row, under a numbered name. Settings and notes of one
        // member thus cannot influence the next, which matters as the rows differ in their
        // parameters.
        TAmbienteNFSe b("Escritor" + std::to_string(++i));
        b.UsarCidade(3550308, std::string("[3550308]\nNome=São Paulo\nUF=SP\nProvedor=") + c.Provedor + "\nVersao=" +
                                  c.Versao + "\nParams=" + c.Params + "\nHomRecepcionar=" + s.Url("/ws") + "\n");
        TNFSe& n = b.Componente.NotasFiscais().New().NFSe();
        n.IdentificacaoRps.Numero = "15";
        n.DataEmissao = rtl::EncodeDate(2024, 3, 2) + rtl::EncodeTime(10, 30, 0, 0);
        n.Servico.Valores.ValorServicos = 100;
        // A rate of zero for the one member whose row expects no rate at all; the others need a
        // rate to show its format.
        n.Servico.Valores.Aliquota = std::string(c.Provedor) == "GestaoISS" ? 0 : 5;
        n.Servico.ItemListaServico = "01.07";
        const std::string x = b.Escrever(n);
        for (const std::string& p : c.Presentes) EXPECT_NE(x.find(p), std::string::npos) << p << "\n" << x;
        for (const std::string& p : c.Ausentes) EXPECT_EQ(x.find(p), std::string::npos) << p << "\n" << x;
    }
    // A Simples Nacional optant of GestaoISS writes its rate, even zero.
    TAmbienteNFSe b("EscritorGestaoISSSimples");
    b.UsarCidade(3550308, "[3550308]\nNome=São Paulo\nUF=SP\nProvedor=GestaoISS\nVersao=2.02\nHomRecepcionar=" +
                              s.Url("/ws") + "\n");
    TNFSe& n = b.Componente.NotasFiscais().New().NFSe();
    n.Servico.Valores.ValorServicos = 100;
    // The same zero rate as in that member's row above, with the one difference that the issuer
    // has opted for the simplified regime. The element then has to be there, as 0.0000.
    n.OptanteSimplesNacional = snSim;
    EXPECT_NE(b.Escrever(n).find("<Aliquota>0.0000</Aliquota>"), std::string::npos);
}

// Tecnos requires who retains the ISS: an ISS the provider pays names no one
// ("1 - Nenhum"), whoever the note names; a retained one names the note's.
TEST_F(Membro, TecnosNamesTheRetentionResponsibleOnlyForARetainedISS) {
    // The element is required by this layout, so it is written even when no one withholds. In that
    // case it must say so, and what the note has in the field is not trusted: a name left over
    // from an earlier choice would contradict the withholding flag.
    Cidade("Tecnos", "2.01");
    const struct {
        // The first two rows differ in who the note names and expect the same text. The last two
        // show the codes: the taker is 2 and the intermediary 3, each one above the place a count
        // from zero would suggest.
        TIssRetido Iss;
        TResponsavelRetencao Responsavel;
        const char* Esperado;
    } casos[] = {
        {stNormal, rtTomador, "<IssRetido>2</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"},
        {stNormal, rtIntermediario, "<IssRetido>2</IssRetido><ResponsavelRetencao>1</ResponsavelRetencao>"},
        {stRetencao, rtTomador, "<IssRetido>1</IssRetido><ResponsavelRetencao>2</ResponsavelRetencao>"},
        {stRetencao, rtIntermediario, "<IssRetido>1</IssRetido><ResponsavelRetencao>3</ResponsavelRetencao>"},
    };
    int i = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.Esperado);
        // The counter is raised only where the sample is saved, at the end of the turn. The first
        // row therefore has RPS 15 and the sample number 1.
        TNFSe& n = Nota(std::to_string(15 + i)).NFSe();
        n.Servico.Valores.IssRetido = c.Iss;
        n.Servico.ResponsavelRetencao = c.Responsavel;
        const std::string x = a.Escrever(n);
        EXPECT_NE(x.find(c.Esperado), std::string::npos) << x;
        EXPECT_TRUE(BemFormado(rtl::teste::GuardarAmostra("nfse/Tecnos201", "rps-" + std::to_string(++i) + ".xml", x)));
    }
}

// The keys of this service stand inside the batch, which is signed. They have to be put in before
// the signature is made, since adding them later would break it, and the name of the test says as
// much.
TEST_F(Membro, AdmKeysInsertedBeforeSigning) {
    Cidade("Adm", "2.01");
    TEmitenteConfNFSe& e = a.Componente.Configuracoes().Geral().Emitente;
    a.Componente.Configuracoes().WebServices().Salvar = true;
    std::string corpo;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        return TServidorCidade::Soap11("<r/>");
    });
    // Without the access key: "X124", nothing sent.
    Nota("15");
    a.Componente.EmitirLote("10");
    // Refused for want of the access key. The empty body shows that nothing was sent, and the
    // error has a code that names this key and not a general one.
    ASSERT_EQ(a.Componente.WebService().Emite.Erros.Count(), 1);
    EXPECT_EQ(a.Componente.WebService().Emite.Erros[0].Codigo, "X124");
    EXPECT_TRUE(corpo.empty());
    // Both keys hold characters that must be escaped. The issuer is held by reference, so they
    // count for the next sending without choosing the city again.
    e.WSChaveAcesso = "K&1";
    e.WSChaveAutoriz = "AUT<2>";
    a.Componente.EmitirLote("11");
    EXPECT_EQ(corpo.rfind("<nfse:RecepcionarLoteRpsRequest xmlns:nfse=\"" + WsTeste + "\"><nfseCabecMsg>", 0), 0u)
        << corpo.substr(0, 200);
    const std::string lote = teste::DesescaparXml(corpo);
    // The keys come ahead of the count of RPS, and the user is sent along as the identification of
    // the request. The element that follows the count is the member's own.
    EXPECT_NE(lote.find("<Key>K&amp;1</Key><Auth>AUT&lt;2&gt;</Auth><RequestId>usuario&amp;1</RequestId>"
                        "<QuantidadeRps>1</QuantidadeRps><Resposta>1</Resposta><ListaRps>"),
              std::string::npos)
        << lote;
    for (const std::string& f : a.Arquivos("-soap.xml")) {
        const std::string t = rtl::ReadFileBytes(f);
        // The key whole, as sent and escaped (three letters alone turn up in
        // the base64 of a certificate now and then).
        EXPECT_EQ(t.find("AUT<2>"), std::string::npos) << f;
        EXPECT_EQ(t.find("AUT&lt;2&gt;"), std::string::npos) << f;
    }
    rtl::teste::GuardarAmostra("nfse/Adm201", "envio-lote-soap.xml", corpo);
    // The cancellation: before the municipality.
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    // In the cancellation the group goes directly in front of the municipality's code, so the same
    // keys have another place than in the batch.
    EXPECT_NE(teste::DesescaparXml(corpo).find("</RequestId><CodigoMunicipio>"), std::string::npos) << corpo;
}

// Every (provider, version) row of the factory's table has its class
// registered: a new row without a class, or a class name mistyped in the
// table, shows here (the set names any still to be built).
TEST(NFSeTabelaProvedores, RowsWithoutAClassAreTheKnownOnes) {
    RegistrarProvedoresNFSe();
    // Classes that the table may name without having them registered. It is empty, so any such
    // class fails the test; an entry belongs here only for as long as its class is not built.
    static const std::set<std::string> faltam = {};
    std::set<std::string> semClasse;
    // Starts at 0, so each value of the provider enumeration is tried with each version. Pairs
    // that the table does not have give an empty name and are passed over.
    for (int p = 0; p < QuantidadeProvedores; ++p)
        for (int v = ve100; v <= ve204; ++v) {
            const std::string c =
                TREZoNFSeXProviderManager::NomeClasse(static_cast<TnfseProvedor>(p), static_cast<TVersaoNFSe>(v));
            // A set, because a class can serve several rows and should be reported once.
            if (!c.empty() && !TREZoNFSeXProviderManager::ClasseRegistrada(c)) semClasse.insert(c);
        }
    std::string inesperadas;
    for (const std::string& c : semClasse)
        if (!faltam.count(c)) inesperadas += "\"" + c + "\", ";
    // Compared as text and not as a count, so the failure prints the names of the classes at
    // fault.
    EXPECT_EQ(inesperadas, "");
}

// Broken answers to a batch query: an empty body, plain text (one message for
// the members that wrap it), a time-out; never a success, the request kept.
TEST_F(Membro, BrokenAnswersOfTheWrappingMembers) {
    struct TCaso {
        const char* Provedor;
        const char* Versao;
        bool Envolve;   // a plain-text answer becomes one message of its own
    } membros[] = {{"PublicSoft", "2.03", true}, {"iiBrasil", "2.04", true}, {"ISSJoinville", "2.04", false},
                   {"Libre", "2.00", false},      {"DSF", "2.00", false},       {"Citta", "2.03", false},
                   {"AEG", "2.02", false},        {"EloTech", "2.03", false},   {"Giss", "2.04", false}};
    a.Componente.Configuracoes().WebServices().Salvar = true;
    // Half a second, against the three seconds the last answer of the loop waits. The margin keeps
    // a slow machine from answering in time by accident, and the test from taking long for each
    // member.
    a.Componente.Configuracoes().WebServices().SetTimeOut(500);
    // (the keys PublicSoft and AEG send none without)
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave-acesso";
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAutoriz = "chave-autoriz";
    // One response object for the whole test. Each query has to reset it, or the errors of the
    // call before would be taken for those of the present one.
    const TNFSeConsultaLoteRpsResponse& r = a.Componente.WebService().ConsultaLoteRps;
    for (const TCaso& m : membros) {
        SCOPED_TRACE(m.Provedor);
        Cidade(m.Provedor, m.Versao);
        // A valid envelope with an empty body: the transport succeeded and the content is absent.
        // All the members listed have to report that with the same code.
        Responder([](const auto&) { return TServidorCidade::Soap11(""); });
        a.Componente.ConsultarLoteRps("P1", "10");
        EXPECT_FALSE(r.Sucesso);
        ASSERT_FALSE(r.Erros.Empty());
        EXPECT_EQ(r.Erros[0].Codigo, "X201") << r.Erros.Texto();

        // Plain text with a status of success. The members that wrap such texts must return the
        // sentence itself as one message without a code; for the others it is enough that the
        // query fails with some error.
        Responder([](const auto&) { return TServidorCidade::Texto("Servico fora do ar", "text/plain"); });
        a.Componente.ConsultarLoteRps("P1", "10");
        EXPECT_FALSE(r.Sucesso);
        ASSERT_FALSE(r.Erros.Empty());
        if (m.Envolve) {
            EXPECT_EQ(r.Erros[0].Codigo, "");
            EXPECT_EQ(r.Erros[0].Descricao, "Servico fora do ar");
        }

        Responder([](const auto&) {
            auto x = TServidorCidade::Soap11("<r/>");
            // Longer than the time-out set above, so the client gives up first. The code is that
            // of a failed transmission, which tells it apart from an answer that could not be
            // read.
            x.AtrasoMs = 3000;
            return x;
        });
        a.Componente.ConsultarLoteRps("P1", "10");
        EXPECT_FALSE(r.Sucesso);
        ASSERT_FALSE(r.Erros.Empty());
        EXPECT_EQ(r.Erros[0].Codigo, "X999") << r.Erros.Texto();
    }
    // Requests were saved although not one query succeeded: the saving does not wait for a usable
    // answer.
    EXPECT_FALSE(a.Arquivos("-soap.xml").empty());
}

// The token goes into the body of each message, beside the identification of the issuer, and not
// into a header. The test looks at the three operations because each has its own place for it.
TEST_F(Membro, AstenTokenInEveryMessage) {
    Cidade("Asten", "2.02");
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAutoriz = "tok<1>";
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    std::string corpo, acao;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        acao = TServidorCidade::AcaoDe(q);
        return TServidorCidade::Soap11("<r/>");
    });
    Nota("15");
    a.Componente.EmitirLote("10");
    EXPECT_EQ(acao, WsTeste + "/RecepcionarLoteRpsSincrono");
    EXPECT_EQ(corpo.rfind("<nfse:RecepcionarLoteRpsSincrono xmlns:nfse=\"" + WsTeste + "/\"><parameters><nfseCabecMsg>", 0), 0u)
        << corpo.substr(0, 200);
    const std::string lote = teste::DesescaparXml(corpo);
    // In the batch the token comes twice: here after the registration of the batch, in front of
    // the count, and below inside the provider of the RPS itself. Leaving either out would be
    // noticed by one of the two checks.
    EXPECT_NE(lote.find("</InscricaoMunicipal><Token>tok&lt;1&gt;</Token><QuantidadeRps>"), std::string::npos) << lote;
    EXPECT_NE(lote.find("</InscricaoMunicipal><Token>tok&lt;1&gt;</Token></Prestador>"), std::string::npos) << lote;
    rtl::teste::GuardarAmostra("nfse/Asten202", "envio-lote-soap.xml", corpo);
    a.Componente.ConsultarLoteRps("P1", "10");
    EXPECT_NE(teste::DesescaparXml(corpo).find("<Token>tok&lt;1&gt;</Token></Prestador>"), std::string::npos);
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    // Another city's code, which must give way to the configured one. In the cancellation the
    // token stands directly in front of that code.
    c.CodMunicipio = 1234567;
    a.Componente.SolicitarCancelamento(c);
    EXPECT_NE(teste::DesescaparXml(corpo).find("<Token>tok&lt;1&gt;</Token><CodigoMunicipio>3550308</CodigoMunicipio>"),
              std::string::npos)
        << teste::DesescaparXml(corpo);
}

// DSF200 and DSF203: the description's line breaks in their marks; the
// first ABRASF namespace taken off the request also when nothing is
// validated.
TEST_F(Membro, DSFLineBreaksAndNamespace) {
    // The two versions share their envelope and differ in the mark for a line break. The first
    // writes the two characters as numeric entities, and the "&" of these is itself escaped; the
    // second writes backslash, s, backslash, n.
    for (const auto& [versao, quebra] : {std::pair<std::string, std::string>{"2.00", "&amp;#xD;&amp;#xA;"},
                                         {"2.03", "\\s\\n"}}) {
        SCOPED_TRACE(versao);
        Cidade("DSF", versao);
        // Validation is where a message would otherwise be prepared a last time. With it off, the
        // removal of the layout's namespace must still happen, as the message is sent from the
        // same text.
        Provedor().ConfigSchemas().Validar = false;
        std::string corpo;
        Responder([&](const TRequisicaoTeste& q) {
            corpo = CorpoDe(q);
            return TServidorCidade::Soap11("<r/>");
        });
        a.Componente.NotasFiscais().Clear();
        Nota("15").NFSe().Servico.Discriminacao = "Primeira|Segunda";
        a.Componente.EmitirLote("10", mdLoteAssincrono);
        // The signed batch travels as XML: the operation declares its
        // namespace itself and the batch, in none, an empty default.
        const std::string operacao = "<RecepcionarLoteRps xmlns=\"" + NsServicoAbrasf + "\">";
        // The operation sets a default namespace, and the batch inside must not inherit it. The
        // empty default undoes it, which keeps the signed elements in the same namespace, none, in
        // which they were signed.
        EXPECT_EQ(corpo.rfind(operacao + "<EnviarLoteRpsEnvio xmlns=\"\"><LoteRps", 0), 0u) << corpo.substr(0, 200);
        EXPECT_EQ(corpo.find("xmlns=\"" + NsAbrasf), std::string::npos) << corpo.substr(0, 300);
        EXPECT_NE(corpo.find("<Discriminacao>Primeira" + quebra + "Segunda</Discriminacao>"), std::string::npos) << corpo;
        // The message as sent, but for the empty default of its root and
        // the empty tags the envelope writes without a blank.
        EXPECT_EQ(rtl::StringReplace(a.Componente.WebService().Emite.ArquivoEnvio, " />", "/>", rtl::rfReplaceAll),
                  rtl::StringReplace(corpo.substr(operacao.size(), corpo.size() - operacao.size() - 21), " xmlns=\"\"",
                                     "", {}));
        // The RPS signature verifies on the text sent.
        const std::string arquivo = rtl::teste::GuardarAmostra("nfse/DSF" + rtl::SomenteNumeros(versao), "lote-enviado.xml",
                                                               a.Componente.WebService().Emite.ArquivoEnvio);
        // The path picks the signature that is a child of the RPS, so the one of the batch is not
        // verified by mistake. The file is the kept message, which the comparison above has shown
        // to be the one sent.
        const std::string comando = "xmlsec1 --verify --id-attr:Id InfDeclaracaoPrestacaoServico --node-xpath "
                                    "\"//*[local-name()='Rps']/*[local-name()='Signature']\" --trusted-pem '" +
                                    a.Pasta + "/ca.pem' '" + arquivo + "' >/dev/null 2>&1";
        EXPECT_EQ(std::system(comando.c_str()), 0) << comando;
    }
    // A layout DSF has no class for selects no provider.
    Cidade("DSF", "2.02");
    EXPECT_EQ(a.Componente.Provider(), nullptr);
}

// ---------------------------------------------------------------------------
// Elmar, DataSmart, Citta, Centi and AEG

// Elmar: the emission to its REST path with the bearer key; the batch as the
// whole body, or inside the ABRASF pair for the synchronous batch; the
// operations it names no path for are refused before anything is sent.
TEST_F(Membro, ElmarRestPathBearerAndRefusals) {
    // A member without SOAP on the outside: the request goes to a path made from the user, a fixed
    // part and the issuer's tax number, with the key as a bearer token. The batch is the body of
    // the request, apart from the synchronous mode, which still uses the envelope's inner pair.
    Cidade("Elmar", "2.02");
    a.Componente.Configuracoes().Geral().Emitente.WSChaveAcesso = "chave-1";
    std::vector<TRequisicaoTeste> pedidos;
    std::string resposta = "<ok/>";
    // The member extends the address with a path of its own, so the route takes any path and the
    // test checks afterwards which one was used.
    s.Rota("POST", "*", [&](const TRequisicaoTeste& q) {
        pedidos.push_back(q);
        return TServidorCidade::Texto(resposta);
    });
    Nota("15");
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& r = a.Componente.WebService().Emite;
    // The answer is an element with no content. With no error told in it, the emission counts as a
    // success, and there is no number or protocol to check.
    EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
    ASSERT_EQ(pedidos.size(), 1u);
    const TRequisicaoTeste& q = pedidos[0];
    // (The address carries the user encoded; the server gives the path decoded.)
    EXPECT_EQ(q.Caminho, "/ws/usuario&1/api/Rps/Xml/12345678000195");
    EXPECT_EQ(q.Cabecalho("Authorization"), "Bearer chave-1");
    EXPECT_EQ(q.Cabecalho("Content-Type").rfind("application/xml", 0), 0u) << q.Cabecalho("Content-Type");
    // No SOAP action header, since the transport is plain HTTP.
    EXPECT_EQ(q.Cabecalho("SOAPAction"), "");
    // The header keeps the family's version.
    EXPECT_EQ(q.Corpo.rfind("<nfse:RecepcionarLoteRpsSincronoRequest><nfseCabecMsg>&lt;cabecalho versao=\"2.00\"", 0), 0u)
        << q.Corpo.substr(0, 200);
    EXPECT_EQ(teste::TextoEscapado(q.Corpo, "<nfseDadosMsg>", "nfseDadosMsg").rfind("<LoteRps><Rps>", 0), 0u);
    rtl::teste::GuardarAmostra("nfse/Elmar202", "envio-sincrono.xml", q.Corpo);

    // The two modes send the same kind of body: a batch that begins with the RPS and has neither
    // number nor issuer.
    for (const TModoEnvio modo : {mdLoteAssincrono, mdGerarNFSe}) {
        a.Componente.EmitirLote("11", modo);
        EXPECT_TRUE(r.Sucesso) << r.Erros.Texto();
        ASSERT_FALSE(pedidos.empty());
        EXPECT_EQ(pedidos.back().Corpo.rfind("<LoteRps><Rps><InfDeclaracaoPrestacaoServico", 0), 0u)
            << pedidos.back().Corpo.substr(0, 200);
        // The last 16 characters are the two closing tags, 6 and 10. Nothing follows the batch, so
        // no envelope has been put around it.
        EXPECT_EQ(pedidos.back().Corpo.substr(pedidos.back().Corpo.size() - 16), "</Rps></LoteRps>");
    }
    EXPECT_TRUE(BemFormado(rtl::teste::GuardarAmostra("nfse/Elmar202", "envio-lote.xml", pedidos.back().Corpo)));
    // An answer that tells an error is not a success.
    resposta = "<EnviarLoteRpsResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E10</Codigo><Mensagem>RPS "
               "invalido</Mensagem></MensagemRetorno></ListaMensagemRetorno></EnviarLoteRpsResposta>";
    a.Componente.EmitirLote("12", mdLoteAssincrono);
    EXPECT_FALSE(r.Sucesso);
    ASSERT_EQ(r.Erros.Count(), 1) << r.Erros.Texto();
    EXPECT_EQ(r.Erros[0].Codigo, "E10");
    // The test mode has no call of its own.
    a.Componente.EmitirLote("13", mdTesteEnvio);
    ASSERT_FALSE(r.Erros.Empty());
    EXPECT_EQ(r.Erros[0].Codigo, "X999");

    // Remembered so that the refusals below can be shown to send nothing. The requests made so far
    // include one more for each emission above that reached the server.
    const size_t enviados = pedidos.size();
    a.Componente.ConsultarLoteRps("P1", "10");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_EQ(l.Erros.Count(), 1) << l.Erros.Texto();
    // This code is for an operation the member has no address for. It is given before the message
    // is built, unlike X999 above, which comes from the attempt to transmit.
    EXPECT_EQ(l.Erros[0].Codigo, "X001");
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    TInfCancelamento c;
    c.NumeroNFSe = "9";
    c.CodCancelamento = "1";
    a.Componente.SolicitarCancelamento(c);
    ASSERT_FALSE(a.Componente.WebService().CancelaNFSe.Erros.Empty());
    EXPECT_EQ(a.Componente.WebService().CancelaNFSe.Erros[0].Codigo, "X001");
    EXPECT_EQ(pedidos.size(), enviados);
}

// DataSmart: one NFS-e per call, the operation element beside the message
// element with the login block; its own answer paths.
TEST_F(Membro, DataSmartLoginBlockAndAnswers) {
    // The alias has an ampersand, so the check in production sees whether it is escaped. In
    // homologation it is not used at all: the login block names a fixed demonstration database.
    Cidade("DataSmart", "2.02", "AliasCidade:cidade&1");
    a.Componente.Configuracoes().Geral().ConsultaAposCancelar = false;
    a.Componente.Configuracoes().WebServices().Salvar = true;
    std::string corpo, acao, resposta;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        acao = TServidorCidade::AcaoDe(q);
        // The handler wraps whatever the test has set in the two elements the member walks
        // through. The prefix on the outer one is not declared, and the member must read the
        // answer nevertheless.
        return TServidorCidade::Soap11("<ns:Resposta><return><outputXML>" + resposta + "</outputXML></return></ns:Resposta>");
    });
    // The same note with an empty cancellation group behind it. The presence of the group is what
    // makes the query below report the note as cancelled; it needs no content for that.
    const std::string comp = Substituir(CompNfseTeste("900", "15"), "</Nfse></CompNfse>",
                                        "</Nfse><NfseCancelamento/></CompNfse>");
    resposta = CompNfseTeste("900", "15");
    Nota("15");
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(e.CodigoVerificacao, "CV900");
    // The day alone, although the note in the answer also has a time.
    EXPECT_EQ(e.Data, rtl::EncodeDate(2024, 3, 2));
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);
    EXPECT_EQ(a.Componente.NotasFiscais()[0].NFSe().Numero, "900");
    EXPECT_EQ(acao, WsTeste + "/GerarNfse");
    // Two elements in the SOAP body: the operation, which only points to "#1", and the message
    // element with that id. Both have to agree, since the service finds the message through the
    // reference.
    EXPECT_EQ(corpo.rfind("<dat:GerarNfse><parameters href=\"#1\"/></dat:GerarNfse><nfse:GerarNfseEnvio id=\"1\">"
                          "<nfseCabecMsg>&lt;cabecalho versao=\"2.02\"",
                          0),
              0u)
        << corpo.substr(0, 300);
    EXPECT_NE(corpo.find("</nfseDadosMsg><Username>usuario&amp;1</Username><Password>s3nh&lt;a&gt;</Password>"
                         "<Prefeitura>BANCO_DEMONSTRACAO</Prefeitura></nfse:GerarNfseEnvio>"),
              std::string::npos)
        << corpo;
    const std::string rps = teste::TextoEscapado(corpo, "<nfseDadosMsg>", "nfseDadosMsg");
    EXPECT_NE(rps.find("<Rps Id=\"Rps_15A\">"), std::string::npos) << rps;
    EXPECT_NE(rps.find("<InfDeclaracaoPrestacaoServico>"), std::string::npos) << rps;
    EXPECT_TRUE(BemFormado(rtl::teste::GuardarAmostra("nfse/DataSmart202", "envio-soap.xml", s.Recebidas()[0].Corpo)));
    ASSERT_FALSE(a.Arquivos("-soap.xml").empty());
    // Every file of the folder is searched here and not just the XML ones. The part of the
    // password looked for has no character that escaping would change, so it is found in whatever
    // form it was written.
    for (const std::string& f : a.Arquivos()) EXPECT_EQ(rtl::ReadFileBytes(f).find("s3nh"), std::string::npos) << f;

    // In production the city's alias.
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    resposta = comp;
    a.Componente.ConsultarPorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.DescSituacao, "Nota Cancelada");
    EXPECT_EQ(c.NumeroNota, "900");
    EXPECT_NE(corpo.find("<Prefeitura>cidade&amp;1</Prefeitura>"), std::string::npos) << corpo;
    EXPECT_EQ(acao, WsTeste + "/ConsultarNfsePorRps");

    // The range query follows two levels further; only the notes are read.
    resposta = "<gerarNfseResponse><GerarNfseResposta>" + CompNfseTeste("901", "16") + "</GerarNfseResposta></gerarNfseResponse>";
    // The filters of a query by range. The start and the end are the same number, as one note is
    // enough to see it read.
    TInfConsultaNFSe& f = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    f.tpConsulta = tcPorFaixa;
    f.NumeroIniNFSe = "901";
    f.NumeroFinNFSe = "901";
    a.Componente.ConsultarComFiltro();
    const TNFSeConsultaNFSeResponse& fx = a.Componente.WebService().ConsultaNFSe;
    EXPECT_TRUE(fx.Sucesso) << fx.Erros.Texto();
    EXPECT_EQ(acao, WsTeste + "/ConsultarNfseFaixa");
    // RPS 16 was not in the list, so its note is added behind the first. A query by range can thus
    // lengthen the list, whereas the emission filled a note that was there.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 2);
    EXPECT_EQ(a.Componente.NotasFiscais()[1].NFSe().Numero, "901");
    // The response of this query keeps its own number empty, as it may bring several notes; the
    // notes in the list are where the result is.
    EXPECT_EQ(fx.NumeroNota, "");

    // The service's messages.
    resposta = "<gerarNfseResponse><GerarNfseResposta><ListaMensagemRetorno><MensagemRetorno><Codigo>E1</Codigo>"
               "<Mensagem>RPS nao encontrado</Mensagem></MensagemRetorno></ListaMensagemRetorno></GerarNfseResposta>"
               "</gerarNfseResponse>";
    a.Componente.ConsultarPorRps("15", "A", "1");
    EXPECT_FALSE(c.Sucesso);
    ASSERT_EQ(c.Erros.Count(), 1);
    EXPECT_EQ(c.Erros[0].Codigo, "E1");

    // The cancellation and its three errors.
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    TInfCancelamento i;
    i.NumeroNFSe = "900";
    i.CodCancelamento = "2";
    // Each answer stops one level deeper than the one before: no answer element at all, an answer
    // without its return group, a return group without a confirmation, and the full confirmation.
    // The code tells how far the reading got.
    const struct {
        std::string Resposta;
        const char* Codigo;
    } cancelamentos[] = {
        {"<x/>", "X209"},
        {"<cancelarNfseResponse><CancelarNfseResposta/></cancelarNfseResponse>", "X210"},
        {"<cancelarNfseResponse><CancelarNfseResposta><RetCancelamento><NfseCancelamento/></RetCancelamento>"
         "</CancelarNfseResposta></cancelarNfseResponse>",
         "X204"},
        {"<cancelarNfseResponse><CancelarNfseResposta><RetCancelamento><NfseCancelamento><Confirmacao><Pedido>"
         "<InfPedidoCancelamento><IdentificacaoNfse><Numero>900</Numero><CpfCnpj><Cpf>12345678909</Cpf></CpfCnpj>"
         "<InscricaoMunicipal>123</InscricaoMunicipal><CodigoMunicipio>3550308</CodigoMunicipio></IdentificacaoNfse>"
         "<CodigoCancelamento>2</CodigoCancelamento></InfPedidoCancelamento></Pedido><DataHora>2024-03-03T09:00:00"
         "</DataHora></Confirmacao></NfseCancelamento></RetCancelamento></CancelarNfseResposta></cancelarNfseResponse>",
         ""},
    };
    for (const auto& x : cancelamentos) {
        SCOPED_TRACE(x.Resposta);
        resposta = x.Resposta;
        a.Componente.SolicitarCancelamento(i);
        // An empty code marks the answer that must succeed. The others must give exactly one
        // error, not one for each level that is absent.
        if (*x.Codigo) {
            EXPECT_FALSE(k.Sucesso);
            ASSERT_EQ(k.Erros.Count(), 1) << k.Erros.Texto();
            EXPECT_EQ(k.Erros[0].Codigo, x.Codigo);
        } else {
            ASSERT_TRUE(k.Sucesso) << k.Erros.Texto();
            EXPECT_EQ(k.RetCancelamento->DataHora, rtl::EncodeDate(2024, 3, 3) + rtl::EncodeTime(9, 0, 0, 0));
            EXPECT_EQ(k.RetCancelamento->Pedido.CodigoCancelamento, "2");
            // A person's number in the field named for a company's, as in the answers of other
            // members: the field takes both.
            EXPECT_EQ(k.RetCancelamento->Pedido.IdentificacaoNfse.Cnpj, "12345678909");
            EXPECT_EQ(k.RetCancelamento->Pedido.IdentificacaoNfse.CodigoMunicipio, "3550308");
        }
    }
    EXPECT_EQ(acao, WsTeste + "/CancelarNfse");
    EXPECT_NE(corpo.find("<nfse:CancelarNfseEnvio id=\"1\">"), std::string::npos);
}

// Citta: each root renamed to its operation, the range query with "Por";
// its withheld-ISS codes.
TEST_F(Membro, CittaRenamedRootsAndCodes) {
    // This member drops the usual parameter and sends the message's root as the operation element,
    // under another name. What has to be right is the pair: the new name at the opening and at the
    // closing, with the content between them untouched.
    Cidade("Citta", "2.03");
    std::string corpo, acao;
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        acao = TServidorCidade::AcaoDe(q);
        return TServidorCidade::Soap11("<r/>");
    });
    Nota("15");
    Nota("16");
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    EXPECT_EQ(acao, NsServicoAbrasf + "/RecepcionarLoteRps");
    EXPECT_EQ(corpo.rfind("<nfse:RecepcionarLoteRpsEnvio><LoteRps", 0), 0u) << corpo.substr(0, 200);
    // The closing tag is 31 characters long, and the body must end with it.
    EXPECT_EQ(corpo.substr(corpo.size() - 31), "</nfse:RecepcionarLoteRpsEnvio>") << corpo;
    EXPECT_EQ(corpo.find("xmlns=\"" + NsAbrasf + "\""), std::string::npos);
    // The RPS elements are written in lower case here. Both RPS have to be changed, and the search
    // for the usual closing tag below makes sure that opening and closing were changed together.
    size_t rps = 0;
    for (size_t p = corpo.find("<rps><InfDeclaracaoPrestacaoServico"); p != std::string::npos;
         p = corpo.find("<rps><InfDeclaracaoPrestacaoServico", p + 1))
        ++rps;
    EXPECT_EQ(rps, 2u);
    EXPECT_EQ(corpo.find("</Rps></ListaRps>"), std::string::npos);
    // The text sent is the text saved in the response.
    EXPECT_EQ(a.Componente.WebService().Emite.ArquivoEnvio, corpo);

    TInfConsultaNFSe& f = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    f.tpConsulta = tcPorFaixa;
    f.NumeroIniNFSe = "1";
    f.NumeroFinNFSe = "5";
    a.Componente.ConsultarComFiltro();
    // The operation for a range has a word more than the message of the family, and action and
    // element must both have it.
    EXPECT_EQ(acao, NsServicoAbrasf + "/ConsultarNfsePorFaixa");
    EXPECT_EQ(corpo.rfind("<nfse:ConsultarNfsePorFaixaEnvio>", 0), 0u) << corpo.substr(0, 200);

    bool ok = true;
    // The codes of this city start at 0 for an ISS that is not withheld. An unknown code reads as
    // withheld and sets the flag to false, so a caller that ignores the flag would treat a misread
    // note as one with retention.
    EXPECT_EQ(Provedor().StrToIssRetido(ok, "0"), stNormal);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Provedor().StrToIssRetido(ok, "1"), stRetencao);
    EXPECT_EQ(Provedor().StrToIssRetido(ok, ""), stNenhum);
    EXPECT_EQ(Provedor().StrToIssRetido(ok, "3"), stRetencao);
    EXPECT_FALSE(ok);
}

// Centi: the JSON service end to end: the single emission, the query by RPS
// and the cancellation reach the notes and their files; the answers read by
// its own readers.
TEST_F(Membro, CentiJsonEndToEnd) {
    // A service that takes JSON with the user, the password and the message as one text. The
    // action base is set because the member builds its action from it, even though the transport
    // is not SOAP.
    Cidade("Centi", "2.02", "", "ProSoapAction=http://acao.teste\nHomSoapAction=http://acao.teste\n");
    a.Componente.Configuracoes().WebServices().Salvar = true;
    std::vector<TRequisicaoTeste> pedidos;
    std::string resposta;
    Responder([&](const TRequisicaoTeste& q) {
        pedidos.push_back(q);
        return TServidorCidade::Texto(resposta);
    });
    // The note as this service writes it, with the RPS number as the text of an element directly
    // under the note, and the withholding and the remark beside it. The groups of the layout are
    // there as well; the values group of the shared sample is cut off because this note has
    // amounts of its own.
    const std::string inf =
        "<InfNfse Id=\"N900\"><Numero>900</Numero><CodigoVerificacao>CV9</CodigoVerificacao><DataEmissao>"
        "2024-03-02T10:30:00</DataEmissao><IdentificacaoRps>15</IdentificacaoRps><IssRetido>1</IssRetido>"
        "<Observacao>Obs</Observacao><Status>1</Status><ValoresNfse><BaseCalculo>100.00</BaseCalculo><Aliquota>5.0000"
        "</Aliquota><ValorIss>5.00</ValorIss><ValorLiquidoNfse>95.00</ValorLiquidoNfse></ValoresNfse>" +
        GruposDaNfseTeste().substr(GruposDaNfseTeste().find("<PrestadorServico>")) +
        "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>15</Numero><Serie>A"
        "</Serie><Tipo>1</Tipo></IdentificacaoRps><DataEmissao>2024-03-02</DataEmissao><Status>1</Status></Rps>"
        "<Competencia>2024-03-02</Competencia><Servico><Valores>"
        "<ValorServicos>100.00</ValorServicos></Valores><IssRetido>1</IssRetido><ItemListaServico>0107"
        "</ItemListaServico><Discriminacao>x</Discriminacao><CodigoMunicipio>3550308</CodigoMunicipio>"
        "<ExigibilidadeISS>1</ExigibilidadeISS></Servico><Prestador><CpfCnpj><Cnpj>12345678000195</Cnpj></CpfCnpj>"
        "</Prestador><OptanteSimplesNacional>2</OptanteSimplesNacional><IncentivoFiscal>2</IncentivoFiscal>"
        "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico></InfNfse>";
    resposta = "<GerarNfseResposta><DataRecebimento>2024-03-02T10:31:00</DataRecebimento><Protocolo>P5</Protocolo>"
               "<ListaNfse><CompNfse><Nfse>" + inf + "</Nfse></CompNfse></ListaNfse></GerarNfseResposta>";
    Nota("15").NFSe().Servico.CodigoTributacaoMunicipio = "0107";   // which Centi requires
    a.Componente.EmitirLote("10");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_TRUE(e.Sucesso) << e.Erros.Texto();
    EXPECT_EQ(e.NumeroNota, "900");
    EXPECT_EQ(e.CodigoVerificacao, "CV9");
    EXPECT_EQ(e.Protocolo, "P5");
    // One note, the one that was sent, now filled from the answer. The assertion protects the
    // reference taken on the next line.
    ASSERT_EQ(a.Componente.NotasFiscais().Count(), 1);
    const TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    EXPECT_EQ(n.Numero, "900");
    EXPECT_EQ(n.InformacoesComplementares, "Obs");
    EXPECT_EQ(n.Servico.Valores.IssRetido, stRetencao);
    // The note marks its ISS of 5.00 as withheld, so the reader enters the 5 as the withheld
    // amount too. That agrees with the net amount of 95 for a base of 100.
    EXPECT_EQ(n.Servico.Valores.ValorIssRetido, rtl::Currency(5));
    EXPECT_EQ(n.Servico.Valores.ValorLiquidoNfse, rtl::Currency(95));
    EXPECT_FALSE(a.Arquivos("-nfse.xml").empty());
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_EQ(pedidos[0].Cabecalho("Content-Type").rfind("application/json", 0), 0u);
    // The body read back by a JSON reader of its own: the three names, the
    // RPS signed and declared in the service's namespace.
    const std::string json = rtl::teste::GuardarAmostra("nfse/Centi202", "envio.json", pedidos[0].Corpo);
    const std::string rps = a.Pasta + "/rps.xml";
    // The body is read by the JSON parser of another language, so an escaping that only the
    // component's own reader understands would be found out. The script checks that there are
    // exactly the three names, compares the login, and writes the message to a file for the
    // signature check below.
    const std::string comando =
        "python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert sorted(d)==[\"senha\",\"usuario\",\"xml\"]; "
        "assert d[\"usuario\"]==\"usuario&1\" and d[\"senha\"]==\"s3nh<a>\"; "
        "assert d[\"xml\"].startswith(\"<GerarNfseEnvio xmlns=\\\"http://ws.teste/files/nfse.xsd\\\"><Rps>\"); "
        "open(sys.argv[2],\"w\").write(d[\"xml\"])' '" + json + "' '" + rps + "'";
    // A hard stop, because the file verified next is written by this script; after a failure it
    // would not exist.
    ASSERT_EQ(std::system(comando.c_str()), 0) << pedidos[0].Corpo;
    // The message went through JSON escaping and back before it is verified. A quote or a line
    // break changed on the way would break the digest.
    const std::string verificar = "xmlsec1 --verify --id-attr:Id InfDeclaracaoPrestacaoServico --trusted-pem '" +
                                  a.Pasta + "/ca.pem' '" + rps + "' >/dev/null 2>&1";
    EXPECT_EQ(std::system(verificar.c_str()), 0) << verificar;
    // The password is masked in the saved files.
    for (const std::string& f : a.Arquivos())
        EXPECT_EQ(rtl::ReadFileBytes(f).find("s3nh"), std::string::npos) << f;

    // The query by RPS: a cancelled note.
    resposta = "<ConsultarNfseRpsResposta><ListaNfse><CompNfse><Nfse>" + inf + "</Nfse><NfseCancelamento><Confirmacao>"
               "<DataHora>2024-03-04T08:00:00</DataHora></Confirmacao></NfseCancelamento></CompNfse></ListaNfse>"
               "</ConsultarNfseRpsResposta>";
    a.Componente.ConsultarPorRps("15", "A", "1");
    const TNFSeConsultaNFSeporRpsResponse& c = a.Componente.WebService().ConsultaNFSeporRps;
    EXPECT_TRUE(c.Sucesso) << c.Erros.Texto();
    EXPECT_EQ(c.NumeroNota, "900");
    EXPECT_EQ(c.DescSituacao, "Nota Cancelada");
    // The moment of the cancellation comes from the answer's confirmation and is kept apart from
    // the date of the note.
    EXPECT_EQ(c.DataCanc, rtl::EncodeDate(2024, 3, 4) + rtl::EncodeTime(8, 0, 0, 0));
    // The query found the note in the list and did not add it a second time.
    EXPECT_EQ(a.Componente.NotasFiscais().Count(), 1);
    ASSERT_EQ(pedidos.size(), 2u);
    EXPECT_NE(pedidos[1].Corpo.find("ConsultarNfseRpsEnvio"), std::string::npos);

    // The cancellation: the verification code first, nothing sent without it.
    const TNFSeCancelaNFSeResponse& k = a.Componente.WebService().CancelaNFSe;
    TInfCancelamento i;
    i.NumeroNFSe = "900";
    i.CodCancelamento = "1";
    i.ChaveNFSe = "K1";
    a.Componente.SolicitarCancelamento(i);
    // The verification code is checked before the message is built, and the number of requests
    // stays at two.
    ASSERT_EQ(k.Erros.Count(), 1);
    EXPECT_EQ(k.Erros[0].Codigo, "X117");
    EXPECT_EQ(pedidos.size(), 2u);
    // Blanks at both ends of the code and the reason, and the municipality of another city. The
    // message checked below has the two texts trimmed and the configured city in it.
    i.CodVerificacao = " CV9 ";
    i.MotCancelamento = "  Erro de valor  ";
    i.CodMunicipio = 1234567;
    // The service confirms a cancellation by returning the note with its new status. The helper
    // gives that answer for a status of the test's choice: 3 is taken as cancelled, 2 is not.
    auto cancelamento = [&](const std::string& status) {
        return "<CancelarNfseResposta><ListaNfse><CompNfse><Nfse><InfNfse><Numero>900</Numero><Status>" + status +
               "</Status></InfNfse></Nfse></CompNfse></ListaNfse></CancelarNfseResposta>";
    };
    resposta = cancelamento("3");
    a.Componente.SolicitarCancelamento(i);
    EXPECT_TRUE(k.Sucesso) << k.Erros.Texto();
    EXPECT_EQ(pedidos.size(), 3u);
    // The message is compared from its start to the end of the request. The code, the reason and
    // the key stand within the identification of the note, ahead of the cancellation code, an
    // order of this service's own.
    EXPECT_EQ(k.ArquivoEnvio.rfind("<CancelarNfseEnvio xmlns=\"http://ws.teste/files/nfse.xsd\"><Pedido>"
                                   "<InfPedidoCancelamento><IdentificacaoNfse><Numero>900</Numero><CpfCnpj><Cnpj>"
                                   "12345678000195</Cnpj></CpfCnpj><InscricaoMunicipal>123</InscricaoMunicipal>"
                                   "<CodigoMunicipio>3550308</CodigoMunicipio><CodigoVerificacao>CV9</CodigoVerificacao>"
                                   "<DescricaoCancelamento>Erro de valor</DescricaoCancelamento><Id>K1</Id>"
                                   "</IdentificacaoNfse><CodigoCancelamento>1</CodigoCancelamento>"
                                   "</InfPedidoCancelamento>",
                                   0),
              0u)
        << k.ArquivoEnvio;
    rtl::teste::GuardarAmostra("nfse/Centi202", "cancelamento.json", pedidos.back().Corpo);
    i.MotCancelamento.clear();
    resposta = cancelamento("2");
    a.Componente.SolicitarCancelamento(i);
    EXPECT_FALSE(k.Sucesso);
    ASSERT_EQ(k.Erros.Count(), 1) << k.Erros.Texto();
    EXPECT_EQ(k.Erros[0].Codigo, "X204");
    // With the reason cleared the element is left out altogether and not sent empty.
    EXPECT_EQ(k.ArquivoEnvio.find("DescricaoCancelamento"), std::string::npos);
    // A CompNfse without the note the city holds confirms nothing either.
    for (const char* comp : {"<CompNfse/>", "<CompNfse><Nfse/></CompNfse>",
                             "<CompNfse><NfseCancelamento><Confirmacao><DataHora>2024-03-04T08:00:00</DataHora>"
                             "</Confirmacao></NfseCancelamento></CompNfse>"}) {
        // The three answers have a note element and yet no note in it: nothing, an empty inner
        // element, and a confirmation on its own. Even the last must not count, because this
        // service confirms by the note's status alone.
        SCOPED_TRACE(comp);
        resposta = "<CancelarNfseResposta><ListaNfse>" + std::string(comp) + "</ListaNfse></CancelarNfseResposta>";
        a.Componente.SolicitarCancelamento(i);
        EXPECT_FALSE(k.Sucesso);
        ASSERT_EQ(k.Erros.Count(), 1) << k.Erros.Texto();
        EXPECT_EQ(k.Erros[0].Descricao, "O provedor não confirmou o cancelamento: a resposta não traz a NFS-e "
                                        "cancelada (CompNfse/Nfse/InfNfse); a NFS-e continua autorizada.");
    }

    // Emission answers without notes (the note as the query read it back,
    // its municipal code given again).
    a.Componente.NotasFiscais()[0].NFSe().Servico.CodigoTributacaoMunicipio = "0107";
    // The second text is a code for the first two answers and a phrase for the last, since an
    // empty answer is reported by its wording. The check below accepts either form.
    for (const auto& [texto, codigo] : {std::pair<std::string, std::string>{"<GerarNfseResposta/>", "X202"},
                                        {"<GerarNfseResposta><ListaNfse/></GerarNfseResposta>", "X203"},
                                        {"", "WebService retornou um XML vazio."}}) {
        resposta = texto;
        a.Componente.EmitirLote("11");
        EXPECT_FALSE(e.Sucesso);
        ASSERT_FALSE(e.Erros.Empty());
        EXPECT_TRUE(e.Erros[0].Codigo == codigo || e.Erros.Texto().find(codigo) != std::string::npos) << e.Erros.Texto();
    }
    // Two RPS exceed the single emission; the batch query is not offered.
    Nota("16").NFSe().Servico.CodigoTributacaoMunicipio = "0107";
    a.Componente.EmitirLote("12");
    ASSERT_FALSE(e.Erros.Empty());
    // The list has two notes now, and the single emission takes one. The code says that there are
    // too many, and no part of the list is sent.
    EXPECT_EQ(e.Erros[0].Codigo, "X003");
    const size_t enviados = pedidos.size();
    a.Componente.ConsultarLoteRps("P5", "10");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    ASSERT_EQ(l.Erros.Count(), 1);
    // The exact text, since the refusal comes out of the transport step and is therefore
    // introduced as a connection error, though no connection was tried.
    EXPECT_EQ(l.Erros[0].Descricao, "Erro de Conexão: Serviço não implementado para este provedor.");
    EXPECT_EQ(pedidos.size(), enviados);
}

// Centi's actions reach the transmission hook, "Homologacao" added in the
// test environment; its user is required; its codes.
TEST_F(Membro, CentiActionsUserAndCodes) {
    Cidade("Centi", "2.02", "", "ProSoapAction=http://acao.teste\nHomSoapAction=http://acao.teste\n");
    std::vector<std::string> acoes;
    // With this hook set, the component hands the request over in place of sending it. The hook
    // has to give the answer and the HTTP status back through its parameters; here it also notes
    // down the action, which this transport does not show on the wire.
    a.Componente.OnTransmit = [&](const std::string&, const std::string&, const std::string& acao, const std::string&,
                                  std::string& resposta, int& http, int&) {
        acoes.push_back(acao);
        resposta = "<GerarNfseResposta/>";
        http = 200;
    };
    Nota("15").NFSe().Servico.CodigoTributacaoMunicipio = "0107";   // which Centi requires
    a.Componente.EmitirLote("10");
    a.Componente.Configuracoes().WebServices().Ambiente = taProducao;
    a.Componente.EmitirLote("11");
    // The same operation in both environments, with a suffix on the name in homologation. The
    // order in the list is that of the two calls.
    EXPECT_EQ(acoes, (std::vector<std::string>{"http://acao.teste/IServiceNfse/GerarNfseHomologacao",
                                               "http://acao.teste/IServiceNfse/GerarNfse"}));
    // Emptied to see the refusal. This service has no login without a user, so the component stops
    // and names the field as the settings screen calls it.
    a.Componente.Configuracoes().Geral().Emitente.WSUser.clear();
    a.Componente.EmitirLote("12");
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    ASSERT_EQ(e.Erros.Count(), 1);
    EXPECT_EQ(e.Erros[0].Codigo, "X119");
    EXPECT_NE(e.Erros[0].Descricao.find("\"Usuário\""), std::string::npos) << e.Erros[0].Descricao;

    // The writer: withheld ISS "1", not withheld "2", substitution not written.
    TNFSe& n = a.Componente.NotasFiscais()[0].NFSe();
    n.Servico.Valores.IssRetido = stRetencao;
    EXPECT_NE(a.Escrever(n).find("<IssRetido>1</IssRetido>"), std::string::npos);
    // Withholding by substitution has no code in this service. The element is left out, where
    // writing one of the other two codes would state something else.
    n.Servico.Valores.IssRetido = stSubstituicao;
    const std::string x = a.Escrever(n);
    EXPECT_EQ(x.find("<IssRetido>"), std::string::npos) << x;
    EXPECT_EQ(x.find("<Competencia>"), std::string::npos) << x;
    EXPECT_NE(x.find("<ItemListaServico>107</ItemListaServico>"), std::string::npos) << x;
    EXPECT_NE(x.find("<DataEmissao>2024-03-02T10:30:00</DataEmissao>"), std::string::npos) << x;

    IREZoNFSeXProvider& p = Provedor();
    bool ok = true;
    // The flag stays true for an empty text, which counts as a plain "no". A digit is not a known
    // answer here: it gives "yes" but sets the flag to false, so the value alone is not enough to
    // rely on.
    EXPECT_EQ(p.StrToSimNao(ok, "s"), snSim);
    EXPECT_EQ(p.StrToSimNao(ok, ""), snNao);
    EXPECT_TRUE(ok);
    EXPECT_EQ(p.StrToSimNao(ok, "1"), snSim);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.StrToIssRetido(ok, "0"), stNormal);
    EXPECT_EQ(p.StrToIssRetido(ok, ""), stNenhum);
    // An unknown code reads as not withheld for this member, while another member of the family
    // reads it as withheld. Neither is a judgement on the note; the flag is what reports the
    // trouble.
    EXPECT_EQ(p.StrToIssRetido(ok, "9"), stNormal);
    EXPECT_FALSE(ok);
    EXPECT_EQ(p.IssRetidoToDescricao(stNormal), "0 - Não");
    EXPECT_EQ(p.IssRetidoToDescricao(stNenhum), "");
}

// Centi's NFS-e reader.
TEST_F(Membro, CentiReaderCompletesTheNoteAmounts) {
    // Amounts can stand in two places of a note from this service, at the note itself and in the
    // declaration. The three blocks below show which one wins, what is worked out when neither
    // gives it, and how a bare RPS is read.
    Cidade("Centi", "2.02");
    auto nfse = [](const std::string& dentro) { return "<CompNfse><Nfse><InfNfse>" + dentro + "</InfNfse></Nfse></CompNfse>"; };
    auto declaracao = [](const std::string& dentro) {
        return "<DeclaracaoPrestacaoServico><InfDeclaracaoPrestacaoServico>" + dentro +
               "</InfDeclaracaoPrestacaoServico></DeclaracaoPrestacaoServico>";
    };
    {
        // The NFS-e's own RPS number and amounts, the declaration's completing them.
        const auto n = a.Ler(nfse("<Numero>7</Numero><IdentificacaoRps>12</IdentificacaoRps><IssRetido>1</IssRetido>"
                                  "<OutrasInformacoes>linha 1;linha 2</OutrasInformacoes><ValoresNfse><ValorPis>3.00"
                                  "</ValorPis><ValorIss>10.00</ValorIss></ValoresNfse>" +
                                  declaracao("<Servico><Valores><ValorServicos>100.00</ValorServicos><ValorPis>5.00"
                                             "</ValorPis><DescontoCondicionado>2.00</DescontoCondicionado></Valores>"
                                             "</Servico><Prestador><RazaoSocial>A &amp;amp; B</RazaoSocial></Prestador>")));
        EXPECT_EQ(n->tpXML, txmlNFSe);
        EXPECT_EQ(n->Numero, "7");
        // The declaration has no RPS in this note, so the number written directly under the note
        // is used.
        EXPECT_EQ(n->IdentificacaoRps.Numero, "12");
        // The semicolon is the service's mark for a new line and becomes a carriage return with a
        // line feed.
        EXPECT_EQ(n->OutrasInformacoes, "linha 1\r\nlinha 2");
        const TValores& v = n->Servico.Valores;
        // The PIS stands in both places, 3 at the note and 5 in the declaration, and the note's is
        // taken. The discount stands only in the declaration and is completed from there.
        EXPECT_EQ(v.ValorPis, rtl::Currency(3));
        EXPECT_EQ(v.DescontoCondicionado, rtl::Currency(2));
        EXPECT_EQ(v.ValorIssRetido, rtl::Currency(10));
        // No net amount was given, so it is worked out: services of 100, less 3 of PIS, 10 of
        // withheld ISS and 2 of discount, leaves 85. The withheld ISS counts here because the note
        // marks it as withheld.
        EXPECT_EQ(v.ValorLiquidoNfse, rtl::Currency(100 - 3 - 10 - 2));
        EXPECT_EQ(n->Servico.ResponsavelRetencao, rtNenhum);
        // The name was escaped twice in the answer. The parser undoes one level and the reader the
        // other.
        EXPECT_EQ(n->Prestador.RazaoSocial, "A & B");
    }
    {
        // The root "Nfse" itself; a services amount of 0 stays 0 (the net
        // amount is no stand-in for it); ISS not withheld; the declaration's
        // RPS number wins.
        const auto n = a.Ler("<Nfse><InfNfse><Numero>8</Numero><IdentificacaoRps>12</IdentificacaoRps><IssRetido>0"
                             "</IssRetido><ValoresNfse><ValorServicos>0</ValorServicos><ValorLiquidoNfse>100.00"
                             "</ValorLiquidoNfse><ValorIss>5.00</ValorIss></ValoresNfse>" +
                             declaracao("<Rps><IdentificacaoRps><Numero>15</Numero></IdentificacaoRps></Rps><Servico>"
                                        "<Valores/><ResponsavelRetencao>1</ResponsavelRetencao></Servico>") +
                             "</InfNfse></Nfse>");
        EXPECT_EQ(n->Numero, "8");
        // Both places name an RPS here, 12 at the note and 15 in the declaration, and the
        // declaration's is taken: the reverse of the rule for the amounts.
        EXPECT_EQ(n->IdentificacaoRps.Numero, "15");
        EXPECT_EQ(n->Servico.Valores.ValorServicos, rtl::Currency(0));
        // An ISS of 5.00 is there but marked as not withheld, so the withheld amount is zero and
        // not a copy of it.
        EXPECT_EQ(n->Servico.Valores.ValorIssRetido, rtl::Currency(0));
        // Given by the note, so nothing is worked out; a calculation from services of 0 would have
        // gone below zero.
        EXPECT_EQ(n->Servico.Valores.ValorLiquidoNfse, rtl::Currency(100));
        EXPECT_EQ(n->Servico.ResponsavelRetencao, rtTomador);
    }
    {
        // A cancelled RPS.
        const auto n = a.Ler("<Rps><InfDeclaracaoPrestacaoServico><Rps><IdentificacaoRps><Numero>15</Numero>"
                             "</IdentificacaoRps><Status>2</Status></Rps></InfDeclaracaoPrestacaoServico></Rps>");
        EXPECT_EQ(n->tpXML, txmlRPS);
        EXPECT_EQ(n->StatusRps, srCancelado);
        // The status of the RPS also sets the state of the note, so whoever looks at either sees
        // the cancellation.
        EXPECT_EQ(n->SituacaoNfse, snCancelado);
    }
}

// AEG: the message wrapped again with its security block once validated;
// every "Resultado" an error.
TEST_F(Membro, AEGSecurityBlockAndResults) {
    // The service wants a second block inside the message, with the keys, the version and the name
    // of the method. It is added when the message has already been validated, because the
    // published layout has no place for it.
    Cidade("AEG", "2.02");
    TEmitenteConfNFSe& em = a.Componente.Configuracoes().Geral().Emitente;
    em.WSChaveAcesso = "ac<1>";
    em.WSChaveAutoriz = "au&2";
    a.Componente.Configuracoes().WebServices().Salvar = true;
    std::string corpo, acao, resposta = "<r/>";
    Responder([&](const TRequisicaoTeste& q) {
        corpo = CorpoDe(q);
        acao = TServidorCidade::AcaoDe(q);
        // The answer's outer prefix is declared nowhere. The handler reads the inner text at each
        // call, so the test changes it between operations.
        return TServidorCidade::Soap11("<ns:R><return>" + resposta + "</return></ns:R>");
    });
    Nota("15");
    a.Componente.EmitirLote("10", mdLoteAssincrono);
    const TNFSeEmiteResponse& e = a.Componente.WebService().Emite;
    EXPECT_EQ(acao, "urn:uWSPortalInteg-IWSPortalInteg#RecepcionarLoteRps");
    const std::string m = e.ArquivoEnvio;
    // The root has been written anew around the batch, and the batch declares the namespace for
    // itself. That is how its signature goes on being valid in the new surroundings.
    EXPECT_EQ(m.rfind("<EnviarLoteRpsEnvio xmlns=\"" + NsAbrasf + "\"><LoteRps xmlns=\"" + NsAbrasf + "\"", 0), 0u) << m;
    // From the end of the batch to the end of the message. The keys are escaped once at this
    // level, and the method is named after the message's root.
    EXPECT_EQ(m.substr(m.find("</LoteRps>")),
              "</LoteRps><MetodoInfo><Seguranca><ChaveAcesso>ac&lt;1&gt;</ChaveAcesso><ChaveAutorizacao>au&amp;2"
              "</ChaveAutorizacao></Seguranca><Versao><VersaoNumero>2.02</VersaoNumero><VersaoMetodo>EnviarLoteRpsEnvio"
              "</VersaoMetodo></Versao></MetodoInfo></EnviarLoteRpsEnvio>");
    // The text on the wire, with its escaping undone, equals the message that is kept, so what the
    // user sees includes the block.
    EXPECT_EQ(teste::TextoEscapado(corpo, "<nfseDadosMsg>", "nfseDadosMsg"), m);
    // The keys are masked in the saved files, in whatever form they travel.
    ASSERT_FALSE(a.Arquivos("-soap.xml").empty());
    for (const std::string& f : a.Arquivos()) {
        const std::string t = rtl::ReadFileBytes(f);
        // The start of each key is looked for in its typed form and with an escaped bracket, so
        // that one search catches the message as well as the envelope, where the escaping is one
        // level deeper.
        for (const char* chave : {"au&", "ac&", "ac<"}) EXPECT_EQ(t.find(chave), std::string::npos) << chave << " " << f;
    }
    // The saved message is the rewritten one, sent.
    const auto lotes = a.Arquivos("/10-env-lot.xml");
    // The slash in front of the name keeps other files that merely end alike out of the list.
    ASSERT_EQ(lotes.size(), 1u);
    EXPECT_NE(rtl::ReadFileBytes(lotes[0]).find("<MetodoInfo><Seguranca><ChaveAcesso>****</ChaveAcesso>"), std::string::npos);

    // The range query's filters inside its own root.
    TInfConsultaNFSe& f = *a.Componente.WebService().ConsultaNFSe.InfConsultaNFSe;
    f.tpConsulta = tcPorFaixa;
    f.NumeroIniNFSe = "1";
    f.NumeroFinNFSe = "5";
    a.Componente.ConsultarComFiltro();
    const std::string faixa = a.Componente.WebService().ConsultaNFSe.ArquivoEnvio;
    // The filters follow the root directly, and they stand inside it together with the security
    // block. The root has the longer name of this service's operation.
    EXPECT_EQ(faixa.rfind("<ConsultarNfsePorFaixaEnvio xmlns=\"" + NsAbrasf + "\"><Prestador>", 0), 0u) << faixa;
    EXPECT_NE(faixa.find("<NumeroNfseInicial>1</NumeroNfseInicial>"), std::string::npos) << faixa;
    EXPECT_NE(faixa.find("<VersaoMetodo>ConsultarNfsePorFaixaEnvio</VersaoMetodo>"), std::string::npos) << faixa;
    EXPECT_EQ(acao, "urn:uWSPortalInteg-IWSPortalInteg#ConsultarNfsePorFaixa");
    rtl::teste::GuardarAmostra("nfse/AEG202", "consulta-faixa-soap.xml", s.Recebidas().back().Corpo);

    // Two results, two errors in their order.
    resposta = "<DocumentElement><Resultado><ResultadoCodigo>10</ResultadoCodigo><ResultadoErro>Chave invalida"
               "</ResultadoErro></Resultado><Resultado><ResultadoCodigo>20</ResultadoCodigo><ResultadoErro>Lote vazio"
               "</ResultadoErro></Resultado></DocumentElement>";
    a.Componente.ConsultarLoteRps("P1", "10");
    const TNFSeConsultaLoteRpsResponse& l = a.Componente.WebService().ConsultaLoteRps;
    EXPECT_FALSE(l.Sucesso);
    // (The family's reading then misses the note list.)
    ASSERT_GE(l.Erros.Count(), 2) << l.Erros.Texto();
    EXPECT_EQ(l.Erros[0].Codigo, "10");
    EXPECT_EQ(l.Erros[0].Descricao, "Chave invalida");
    EXPECT_EQ(l.Erros[1].Codigo, "20");
    // This service has no notices: each result is an error, whatever its code.
    EXPECT_TRUE(l.Alertas.Empty());
}

// ---------------------------------------------------------------------------
// The family's building blocks

TEST(FamiliaABRASFv2, CarryingAndCleaning) {
    // Escaped carrying escapes "&" too; a text without the three is kept.
    EXPECT_EQ(Carregar("<a>P&D</a>", cgEscapado), "&lt;a&gt;P&amp;D&lt;/a&gt;");
    // None of the three characters that need escaping is in the text, so it comes back unchanged.
    EXPECT_EQ(Carregar("abc", cgEscapado), "abc");
    EXPECT_EQ(Carregar("<a/>", cgCDATA), "<![CDATA[<a/>]]>");
    EXPECT_EQ(Carregar("<a/>", cgBruto), "<a/>");
    // Entities decoded to UTF-8, unknown ones kept.
    EXPECT_EQ(Entidades("&lt;x&gt;Servi&ccedil;o &amp; pe&ccedil;a&#39;s &euro;&lt;/x&gt;"),
              "<x>Serviço & peça's &euro;</x>");
    // Letters that are already UTF-8 pass through untouched. Decoding them again would spoil each
    // accent, as the bytes are not entities.
    EXPECT_EQ(Entidades("São"), "São");
    // Blanks next to tags and line breaks go in one pass; others stay.
    EXPECT_EQ(Espacos("<a>  \r\n <b> x  y </b>   </a>"), "<a><b>x  y</b></a>");
    // Ampersands escaped again, entities kept.
    EXPECT_EQ(EComercial("a & b &amp; c &#233;"), "a &amp; b &amp; c &#233;");
    // A text that is not XML becomes one message, escaped; markup is left.
    const std::string e = Envolver("Erro & fatal");
    // The wrapped text has to parse, as the ordinary reading of messages goes over it afterwards.
    // The ampersand of the plain text would prevent that if it were not escaped.
    EXPECT_NO_THROW(xml::TXmlDocument::Parse(e)) << e;
    EXPECT_NE(e.find("<Mensagem>Erro &amp; fatal</Mensagem>"), std::string::npos) << e;
    EXPECT_EQ(Envolver("<a>x</a>"), "<a>x</a>");
    // The prefixes go from opening, closing and empty elements alike, and the names stay. The
    // readers can then look for an element without knowing which prefix a service chose.
    EXPECT_EQ(Prefixos("<ns2:a><tc:b/></ns2:a>"), "<a><b/></a>");
    EXPECT_EQ(SemCDATA("<a><![CDATA[<b/>]]></a>"), "<a><b/></a>");
    EXPECT_EQ(DeclaracaoTodas("<?xml version=\"1.0\"?><a><?xml version=\"1.0\"?><b/></a>"), "<a><b/></a>");
    // Line breaks, tabs and the numeric entity vanish, and the two spellings of the HTML break
    // become semicolons: the letters a, b and c run together while d and e are parted.
    EXPECT_EQ(Quebras("a\r\nb\tc<br>d<br >e&#13;"), "abc;d;e");
    // The steps work in the answer's buffer: the edges of the text.
    const std::pair<TPassoRetorno, std::pair<std::string, std::string>> bordas[] = {
        {Entidades, {"&amp", "&amp"}},
        {Entidades, {"x&lt;&", "x<&"}},
        {Entidades, {"&quot;&gt;&amp;amp;", "\">&amp;"}},
        {EComercial, {"&", "&amp;"}},
        {EComercial, {"&a & &", "&amp;a &amp; &amp;"}},
        {EComercial, {"&lt;&&gt;", "&lt;&amp;&gt;"}},
        {Espacos, {"  x  ", "  x  "}},
        {Espacos, {" <a> ", "<a>"}},
        {Quebras, {"<br><br>", ";;"}},
        {Quebras, {"&amp;lt;b&amp;gt;", "b"}},
        {Aparar, {" \r\n<a/>\t ", "<a/>"}},
        {Aparar, {"  ", ""}},
        {Declaracao, {"<?xml?><a/><?b?>", "<a/><?b?>"}},
    };
    // Steps and texts come from the table above. Its rows are the places where a scan over a
    // buffer goes wrong most easily: a mark cut off by the end of the text, a mark right at the
    // start, two marks in a row, and a result that looks like a new mark. "&amp;amp;" has to
    // become "&amp;" and stay so; decoding it once more would change the text's meaning.
    for (const auto& [passo, caso] : bordas) EXPECT_EQ(passo(caso.first), caso.second) << caso.first;
    // The body of an envelope, taken from a copy or from the answer itself.
    const std::string envelope = "<S:Envelope xmlns:S=\"s\" xmlns:p=\"u\"><S:BODY><p:r>x</p:r></S:BODY></S:Envelope>";
    // The body is found whatever its prefix and letter case. The prefix "p" is declared on the
    // envelope, which is cut away, so the declaration moves to the body's element; without it the
    // cut-out text would not parse. The envelope's own prefix is not used inside and is not
    // carried over.
    EXPECT_EQ(Corpo(envelope), "<p:r xmlns:p=\"u\">x</p:r>");
    EXPECT_EQ(TREZoNFSeXWebservice::CorpoSoap(envelope), "<p:r xmlns:p=\"u\">x</p:r>");
    // A text without an envelope is returned as it came, for the services that answer with the
    // bare message.
    EXPECT_EQ(Corpo("<a>sem corpo</a>"), "<a>sem corpo</a>");
}

// The cleaning steps against plain, character-at-a-time forms of the same
// rules, on random texts of the characters they look at (the fast forms
// scan in blocks: runs end on every side of a block).
namespace simples {

// Left to right, the first mark of the table at each place replaced.
template <size_t N>
std::string Trocar(std::string_view s, const std::pair<std::string_view, std::string_view> (&tabela)[N]) {
    // The output is a new string and the scan goes on behind the mark just read, so a replacement
    // is never looked at again. With the table of entities "&amp;lt;" gives "&lt;" and stops
    // there. The fast form has to keep to that rule although it writes into the text it reads.
    std::string r;
    for (size_t i = 0; i < s.size();) {
        bool trocou = false;
        // The rows are tried in their order and the first match ends the search. It would matter
        // only if one mark were the beginning of another, and none in the tables below is.
        for (const auto& [de, para] : tabela)
            if (s.substr(i, de.size()) == de) {
                r += para;
                i += de.size();
                trocou = true;
                break;
            }
        if (!trocou) r += s[i++];
    }
    return r;
}

// Knows three entities and no others. The numeric ones among the random pieces have to come out as
// they went in, so the comparison also shows that the fast form leaves these alone.
std::string Entidades(std::string_view s) {
    static constexpr std::pair<std::string_view, std::string_view> tabela[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}};
    return Trocar(s, tabela);
}

// Line breaks go in any case. A run that starts with a blank is read as a whole, breaks included,
// and its blanks are dropped if the output so far ends in ">" or the next character is "<";
// otherwise they are kept without the breaks. So "x", blank, break, blank, "y" gives x and y with
// two blanks between. As the output and not the input is looked at, a break between ">" and the
// blank makes no difference.
std::string Espacos(std::string_view s) {
    std::string r;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '\r' || s[i] == '\n') {
            ++i;
        } else if (s[i] != ' ') {
            r += s[i++];
        } else {
            size_t j = i, brancos = 0;
            for (; j < s.size() && (s[j] == ' ' || s[j] == '\r' || s[j] == '\n'); ++j) brancos += s[j] == ' ';
            if (!(!r.empty() && r.back() == '>') && !(j < s.size() && s[j] == '<')) r.append(brancos, ' ');
            i = j;
        }
    }
    return r;
}

// Works in two passes: the control characters first, the marks after that. The order counts,
// because a mark that a line break had cut in two is whole again by the time the second pass looks
// for it.
std::string Quebras(std::string_view entrada) {
    std::string s;
    for (char c : entrada)
        if (c != '\r' && c != '\n' && c != '\t') s += c;
    static constexpr std::pair<std::string_view, std::string_view> tabela[] = {
        {"<br>", ";"}, {"<br >", ";"}, {"&#xD;", ""}, {"&#xd;", ""}, {"&amp;lt;", ""}, {"&amp;gt;", ""}, {"&#13;", ""}};
    return Trocar(s, tabela);
}

}  // namespace simples

TEST(FamiliaABRASFv2, CleaningStepsAgreeWithTheirPlainFormsOnRandomTexts) {
    // Pieces that make the marks whole or cut short, and filler.
    static constexpr std::string_view pecas[] = {"&amp;", "&lt;", "&gt;", "&", "<br>", "<br >", "<b", "&#13;",
                                                 "&#xD;", "&amp;lt;", "&amp;gt;", "&a", " ", "  ", "\r\n",
                                                 "\t", "<", ">", "x", "abcdefghijklmnop", "\xC3\xA7", ";"};
    // The seed is fixed, so a run repeats the same texts with the same C library and a failure can
    // be found again.
    std::srand(20261217);
    for (int caso = 0; caso < 3000; ++caso) {
        std::string t;
        // From 0 to 39 pieces, so the empty text occurs too, and long texts that reach over
        // several blocks of the fast scan. The long filler piece moves the marks to different
        // places within a block.
        const int n = std::rand() % 40;
        for (int k = 0; k < n; ++k) t += pecas[std::rand() % std::size(pecas)];
        // An assertion and not an expectation: the test ends at the first text on which the two
        // forms differ and prints it, where thousands of follow-up messages would hide it.
        ASSERT_EQ(Entidades(t), simples::Entidades(t)) << t;
        ASSERT_EQ(Espacos(t), simples::Espacos(t)) << t;
        ASSERT_EQ(Quebras(t), simples::Quebras(t)) << t;
    }
}

// ---------------------------------------------------------------------------
// The configuration read back

TEST(NFSeConfiguracaoLida, NationalConfigurationReadsBackWithOneSelection) {
    // A configuration is written to disk by one component and read by another. The provider is not
    // stored as such but follows from the layout and the city, so the order in which the keys are
    // taken up decides whether the second component ends with the same provider as the first.
    RegistrarProvedoresNFSe();
    // The city has a section and no provider. It can therefore be served only by the national
    // section, which makes visible which of the two the reading has chosen.
    const std::string tabela = "[PadraoNacional]\nProRecepcionar=https://nacional.teste\n"
                               "[1100015]\nNome=Alta Floresta D Oeste\nUF=RO\nProvedor=\n";
    TAmbienteNFSe a("configuracao-nacional");
    TConfiguracoesNFSe& c = a.Componente.Configuracoes();
    // Set before the city is chosen. With the city first, the component would look for a provider
    // of the city's own, and there is none.
    c.Geral().LayoutNFSe = lnfsPadraoNacionalv1;
    a.UsarCidade(1100015, tabela);
    c.Geral().Emitente.CNPJ = "12345678000195";
    c.WebServices().Ambiente = taProducao;
    rtl::TMemIniFile ini(a.Pasta + "/conf.ini", rtl::TEncoding::UTF8);
    c.GravarIni(ini);
    // The ini object collects its keys in memory, and this call writes them out. Without it the
    // second component would read an empty file.
    ini.UpdateFile();

    TAmbienteNFSe b("configuracao-nacional-lida");
    // The second component gets the same table directly as text, before it reads the
    // configuration, because the city named there has to be found in the table.
    b.Componente.Configuracoes().WebServices().Params.SetText(tabela);
    b.Componente.CarregarIniServicos(false);
    rtl::TMemIniFile lido(a.Pasta + "/conf.ini", rtl::TEncoding::UTF8);
    b.Componente.Configuracoes().LerIni(lido);
    const TGeralConfNFSe& g = b.Componente.Configuracoes().Geral();
    // The national provider, though the city's own line is empty: the layout was known when the
    // provider was selected.
    EXPECT_EQ(g.Provedor, proPadraoNacional);
    EXPECT_EQ(g.LayoutNFSe, lnfsPadraoNacionalv1);
    EXPECT_EQ(b.Componente.Configuracoes().WebServices().Ambiente, taProducao);
    EXPECT_EQ(g.Emitente.CNPJ, "12345678000195");
    // Besides the name in the settings the provider object must be there, or the first operation
    // would end with no provider selected.
    ASSERT_NE(b.Componente.Provider(), nullptr);

    // A city the table does not serve: its text, with every other key read.
    rtl::TMemIniFile ruim(a.Pasta + "/ruim.ini", rtl::TEncoding::UTF8);
    c.GravarIni(ruim);
    // The same configuration with one key changed: the layout now asks for the provider of the
    // city, which has none. Written after the others, so it replaces the value just stored.
    ruim.WriteInteger(c.SessaoIni, "LayoutNFSe", lnfsProvedor);
    ruim.UpdateFile();
    TAmbienteNFSe d("configuracao-cidade-ruim");
    d.Componente.Configuracoes().WebServices().Params.SetText(tabela);
    d.Componente.CarregarIniServicos(false);
    try {
        // The reading ends with an exception that names the city by code and name. The checks
        // after the handler show that it is thrown at the end: the environment and the issuer have
        // been read in spite of it, so a user can correct the city without entering the rest
        // again.
        d.Componente.Configuracoes().LerIni(ruim);
        ADD_FAILURE() << "a city without provider is refused";
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "CodIBGE/Município: [1100015/Alta Floresta D Oeste] não está associado a nenhum "
                               "Provedor.");
    }
    EXPECT_EQ(d.Componente.Configuracoes().WebServices().Ambiente, taProducao);
    EXPECT_EQ(d.Componente.Configuracoes().Geral().Emitente.CNPJ, "12345678000195");
}

}  // namespace
}  // namespace quarv::nfse
