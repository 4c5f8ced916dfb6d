// The NF-e services against an authority of this test's own: an HTTPS server
// on 127.0.0.1 (its certificates issued by a test authority) whose answers are
// written here by hand from the published return layouts (retEnviNFe,
// retConsSitNFe and retDistDFeInt of the NF-e 4.00 and distribution 1.01
// schemas), in the forms those layouts and SOAP allow: a prefix of the
// party's choice, the default namespace declared again, SOAP 1.1 and 1.2, a
// BOM, indentation and comments, a protocol signed by the authority. Each
// hand-made answer is first held valid by xmllint against its schema; the
// documents the program keeps are judged by xmllint too.
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <utility>
#include <string>
#include <vector>

#include "fiscal/dfe/REZoException.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/testing/AutoridadeAParte.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/REZoNFeWebServices.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace autoridade_a_parte {
namespace {

const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";
// Inside the hand-written models the letters NS are only a marker: Payload replaces the whole
// xmlns:P="NS" attribute with the declaration of this namespace, or with nothing when the envelope
// declares it.
const std::string NS = "http://www.portalfiscal.inf.br/nfe";
const std::string DS = "http://www.w3.org/2000/09/xmldsig#";

// ---- The authority's side: nothing here is the program's --------------------------------

// A document signed by its issuer as the layouts ask (enveloped, C14N,
// RSA-SHA1 over the element of Id `id`), by the system's xmlsec1: the
// template's Signature element is filled in.
std::string AssinadoPeloEmissor(const std::string& pasta, const std::string& doc, const std::string& elemento) {
    // The certificate is issued once, at the first call, and reused; the files are written anew
    // each time because every test has its own folder.
    static const auto emissor = net::teste::TServidorTeste::EmitirCertificadoCliente("FORNECEDOR LTDA:98765432000198");
    xml::teste::GravarArquivo(pasta + "/emissor-chave.pem", emissor.KeyPem);
    xml::teste::GravarArquivo(pasta + "/emissor-cert.pem", emissor.CertPem);
    xml::teste::GravarArquivo(pasta + "/modelo.xml", doc);
    // Without a DTD xmlsec1 does not know which attribute is an identifier, so Id of the given
    // element is named to it; otherwise the reference to #Id would find nothing. Its error output
    // is discarded, so a signing that fails shows only in the text that comes back, which the
    // caller holds to the schema.
    return teste::SaidaDoComando("xmlsec1 --sign --privkey-pem '" + pasta + "/emissor-chave.pem," + pasta + "/emissor-cert.pem' --id-attr:Id " +
                 elemento + " '" + pasta + "/modelo.xml' 2>/dev/null");
}

// The signature template of an element of Id `id` (values empty, filled by
// xmlsec1).
std::string ModeloAssinatura(const std::string& id) {
    // The id must be the very Id of the element to be signed, without the # that is added here.
    // DigestValue, SignatureValue and X509Certificate stay empty because the algorithms named
    // around them decide what xmlsec1 puts there.
    return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><CanonicalizationMethod "
           "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/><SignatureMethod "
           "Algorithm=\"http://www.w3.org/2000/09/xmldsig#rsa-sha1\"/><Reference URI=\"#" + id + "\"><Transforms>"
           "<Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\"/><Transform "
           "Algorithm=\"http://www.w3.org/TR/2001/REC-xml-c14n-20010315\"/></Transforms><DigestMethod "
           "Algorithm=\"http://www.w3.org/2000/09/xmldsig#sha1\"/><DigestValue/></Reference></SignedInfo>"
           "<SignatureValue/><KeyInfo><X509Data><X509Certificate/></X509Data></KeyInfo></Signature>";
}

// The forms a party may give its answer's payload. The payload is written
// with "P:" before each of its elements and "xmlns:P" for the NF-e's
// namespace; each form rewrites those.
struct TForma {
    // The table in Formas fills these fields by position, so a new field belongs at the end or in
    // every row. NoEnvelope needs a prefix that is not empty, since the envelope then declares
    // xmlns: followed by it, and Redeclarar works only without a prefix, since it looks for bare
    // element names.
    const char* Nome;
    std::string Prefixo;     // "" the default namespace
    bool Redeclarar = false;  // the default namespace declared again on each group
    bool NoEnvelope = false;  // the prefix declared on the envelope, not the payload
    bool Indentar = false;    // line breaks, indentation and comments between elements
    bool Bom = false;
    bool Soap11 = false;
    std::string PrefixoResultado;  // the result wrapper's own prefix ("" none)
    bool Cabecalho = false;        // a SOAP header with nfeCabecMsg
};

// Tests also pick forms by index: 0, 1 and 2 for the protocol query, 1 and 4 for the distribution
// pages, 7 for the refused consumption. New forms therefore go at the end.
const std::vector<TForma>& Formas() {
    static const std::vector<TForma> f = {
        //  nome                                   prefixo redecl envelope indent  bom    soap11 resultado cabecalho
        {"padrao",                                  "",     false, false,  false,  false, false, "",     false},
        {"ns2",                                     "ns2",  false, false,  false,  false, false, "",     false},
        {"redeclarado",                             "",     true,  false,  false,  false, false, "",     false},
        {"prefixo-no-envelope",                     "nfe",  false, true,   false,  false, false, "",     false},
        {"indentado-com-comentarios",               "",     false, false,  true,   false, false, "",     false},
        {"bom-soap11",                              "",     false, false,  false,  true,  true,  "",     false},
        {"resultado-prefixado-com-cabecalho",       "ns2",  false, false,  true,   true,  false, "ns3",  true},
        {"soap11-prefixo-no-envelope",              "ns4",  false, true,   false,  false, true,  "ns5",  false},
    };
    return f;
}

// Replaces every occurrence from left to right. The search goes on after the inserted text, so a
// replacement that contains the searched text, as when a tag is rewritten as itself plus an
// attribute, is not replaced again. de must not be empty, or the loop would never end.
std::string Substituir(std::string s, const std::string& de, const std::string& para) {
    for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += para.size()) s.replace(p, de.size(), para);
    return s;
}

// The payload in the form: "P:" prefixes and the root's "xmlns:P".
std::string Payload(const TForma& f, std::string modelo) {
    // The form decides where the namespace is declared: as the default one on the payload's root,
    // under the form's prefix on that root, or nowhere here when the envelope carries it. With
    // ns2, for example, P:cStat becomes ns2:cStat and the root gets xmlns:ns2.
    const std::string decl = f.NoEnvelope ? std::string() : (f.Prefixo.empty() ? " xmlns=\"" : " xmlns:" + f.Prefixo + "=\"") + NS + "\"";
    modelo = Substituir(modelo, " xmlns:P=\"NS\"", decl);
    modelo = Substituir(modelo, "<P:", "<" + (f.Prefixo.empty() ? std::string() : f.Prefixo + ":"));
    modelo = Substituir(modelo, "</P:", "</" + (f.Prefixo.empty() ? std::string() : f.Prefixo + ":"));
    // Names ending in a space are elements with attributes, and the declaration goes between the
    // name and the first of them. infProt may have none, so it is searched without the space and a
    // space is added. The inner declarations repeat what is already in force, so the meaning of
    // the payload does not change.
    if (f.Redeclarar)
        for (const char* g : {"<protNFe ", "<infProt", "<retCancNFe ", "<procEventoNFe "})
            modelo = Substituir(modelo, g, std::string(g) + (std::string(g).back() == ' ' ? "" : " ") + "xmlns=\"" + NS + "\" ");
    // Only the places where one tag directly follows another get a line break, so the text inside
    // elements stays as it was.
    if (f.Indentar) {
        modelo = Substituir(modelo, "><", ">\n  <");
        // Finds the status only under the default namespace. In the indented form with the ns2
        // prefix the tag is ns2:cStat, so that form gets the line breaks without the XML comment.
        const size_t p = modelo.find("<cStat>");
        if (p != std::string::npos) modelo.insert(p, "<!-- processado pelo servidor 07 -->\n  ");
    }
    return modelo;
}

// Wraps a payload that Payload has already put in the same form; passing another form would leave
// a prefix undeclared. The byte order mark has to come before the XML declaration, which must
// itself open the document.
std::string Envelope(const TForma& f, const std::string& servicoWsdl, const std::string& payload) {
    const std::string soapNs = f.Soap11 ? "http://schemas.xmlsoap.org/soap/envelope/" : "http://www.w3.org/2003/05/soap-envelope";
    const std::string env = f.Soap11 ? "soapenv" : "env";
    const std::string wsdl = "http://www.portalfiscal.inf.br/nfe/wsdl/" + servicoWsdl;
    std::string r = f.Bom ? "\xEF\xBB\xBF" : "";
    r += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    r += "<" + env + ":Envelope xmlns:" + env + "=\"" + soapNs + "\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\"";
    // The declaration Payload left out is made here, two levels above the payload, so the reader
    // has to resolve the prefix from an ancestor.
    if (f.NoEnvelope) r += " xmlns:" + f.Prefixo + "=\"" + NS + "\"";
    if (!f.PrefixoResultado.empty()) r += " xmlns:" + f.PrefixoResultado + "=\"" + wsdl + "\"";
    r += ">";
    if (f.Cabecalho)
        r += "<" + env + ":Header><nfeCabecMsg xmlns=\"" + wsdl + "\"><cUF>35</cUF><versaoDados>4.00</versaoDados></nfeCabecMsg></" + env + ":Header>";
    r += "<" + env + ":Body>";
    // Without a prefix the wrapper sets the service's namespace as the default one, and a payload
    // with no prefix of its own returns to the NF-e's by its own declaration. With a prefix, the
    // wrapper uses the one declared on the envelope.
    if (f.PrefixoResultado.empty()) r += "<nfeResultMsg xmlns=\"" + wsdl + "\">" + payload + "</nfeResultMsg>";
    else r += "<" + f.PrefixoResultado + ":nfeResultMsg>" + payload + "</" + f.PrefixoResultado + ":nfeResultMsg>";
    r += "</" + env + ":Body></" + env + ":Envelope>";
    return r;
}

// protNFe of the 4.00 layout, "P:" form.
std::string ProtNFe(const std::string& chave, const std::string& digVal, int cStat, const std::string& nProt,
                    bool assinado = false, bool dsNaRaiz = false) {
    // The Id is written only for a signed protocol, where the signature's reference needs it.
    // Empty digVal or nProt leaves its element out, which is how the refusal 204 is made: no
    // protocol number and no digest.
    const std::string id = "ID" + nProt;
    std::string r = "<P:protNFe versao=\"4.00\"><P:infProt" + std::string(assinado ? " Id=\"" + id + "\"" : "") +
                    "><P:tpAmb>2</P:tpAmb><P:verAplic>SP_NFE_PL009_V4</P:verAplic><P:chNFe>" + chave +
                    "</P:chNFe><P:dhRecbto>" + teste::AgoraBrasilia() + "</P:dhRecbto>";
    if (!nProt.empty()) r += "<P:nProt>" + nProt + "</P:nProt>";
    if (!digVal.empty()) r += "<P:digVal>" + digVal + "</P:digVal>";
    r += "<P:cStat>" + std::to_string(cStat) + "</P:cStat><P:xMotivo>" +
         std::string(cStat == 100 ? "Autorizado o uso da NF-e" : "Rejeicao: Duplicidade de NF-e") +
         "</P:xMotivo></P:infProt>";
    // The signature is the sibling of infProt inside protNFe, not its child, as the layout has it.
    // With dsNaRaiz the caller must declare the ds prefix on the answer's root.
    if (assinado) r += teste::AssinaturaDaAutoridade(id, dsNaRaiz);
    return r + "</P:protNFe>";
}

// resto follows dhRecbto and is either the receipt (103) or the protocol (104). extraRaiz is set
// between attributes of the root, so it has to begin with a space. cStat here is the batch's; the
// note's own status is inside the protocol.
std::string RetEnviNFe(int cStat, const std::string& resto, const std::string& extraRaiz = "") {
    return "<P:retEnviNFe xmlns:P=\"NS\"" + extraRaiz +
           " versao=\"4.00\"><P:tpAmb>2</P:tpAmb><P:verAplic>SP_NFE_PL009_V4</P:verAplic><P:cStat>" +
           std::to_string(cStat) + "</P:cStat><P:xMotivo>" +
           (cStat == 104 ? "Lote processado" : cStat == 103 ? "Lote recebido com sucesso" : "Rejeicao") +
           "</P:xMotivo><P:cUF>35</P:cUF><P:dhRecbto>" + teste::AgoraBrasilia() + "</P:dhRecbto>" + resto + "</P:retEnviNFe>";
}

// chave is the key the answer as a whole speaks of, while prot carries a key of its own. Keeping
// them apart lets a test answer about one note with the protocol of another.
std::string RetConsSitNFe(int cStat, const std::string& chave, const std::string& prot) {
    return "<P:retConsSitNFe xmlns:P=\"NS\" versao=\"4.00\"><P:tpAmb>2</P:tpAmb><P:verAplic>SP_NFE_PL009_V4</P:verAplic>"
           "<P:cStat>" + std::to_string(cStat) + "</P:cStat><P:xMotivo>" +
           (cStat == 100 ? "Autorizado o uso da NF-e" : "Rejeicao: NF-e nao consta na base de dados da SEFAZ") +
           "</P:xMotivo><P:cUF>35</P:cUF><P:dhRecbto>" + teste::AgoraBrasilia() + "</P:dhRecbto><P:chNFe>" + chave +
           "</P:chNFe>" + prot + "</P:retConsSitNFe>";
}

using TResposta = teste::TRespostaAParte;

// Each test runs on an object of its own, so request counts, notes and the authority's answers
// start from nothing. The usual order is NovaNota, then Responder with a text from Resposta, then
// the call under test, because the answers quote the key and digest that NovaNota has just read.
class AutoridadeEscritaAParte : public ::testing::Test {
protected:
    void SetUp() override {
        pasta = xml::teste::PastaTeste(std::string("nfe-autoridade-a-parte/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier run of the same test left, so that no document or state kept on
        // disk can influence this one.
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
        // The services settings an administrator writes for the state's
        // homologation addresses and the national environment's.
        std::string ini = "[NFe_SP_H]\n";
        // These addresses must agree with the path constants given to Responder and Pedidos below.
        // The events service appears twice, under the state and under the national environment;
        // the cancellation test answers on the state's address.
        ini += "NfeStatusServico_4.00=" + servidor.Url("/ws/nfestatusservico4.asmx") + "\n";
        ini += "NfeAutorizacao_4.00=" + servidor.Url("/ws/nfeautorizacao4.asmx") + "\n";
        ini += "NfeRetAutorizacao_4.00=" + servidor.Url("/ws/nferetautorizacao4.asmx") + "\n";
        ini += "NfeConsultaProtocolo_4.00=" + servidor.Url("/ws/nfeconsultaprotocolo4.asmx") + "\n";
        ini += "RecepcaoEvento_4.00=" + servidor.Url("/ws/nferecepcaoevento4.asmx") + "\n\n";
        ini += "[NFe_AN_H]\n";
        ini += "NfeDistribuicaoDFe_1.01=" + servidor.Url("/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx") + "\n";
        ini += "RecepcaoEvento_4.00=" + servidor.Url("/NFeRecepcaoEvento4/NFeRecepcaoEvento4.asmx") + "\n";
        static const auto cliente =
            net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA TESTE LTDA:12345678000195");
        nfe.Configuracoes().Arquivos().PathNFe = pasta + "/nfe";
        nfe.Configuracoes().Arquivos().DownloadDFe.PathDownload = pasta + "/down";
        teste::ApontarParaAAutoridade(nfe, pasta, ini, Schemas, cliente);
        // Replaces the wait of the receipt query with one that returns at once, so the
        // asynchronous test does not spend real time on it.
        nfe.WebServices().Retorno.Aguardar = [](unsigned) {};
    }

    void Responder(const std::string& caminho, TResposta r) { servidor.Responder(caminho, std::move(r)); }
    size_t Pedidos(const std::string& caminho) { return servidor.Pedidos(caminho); }
    std::string UltimoPedido(const std::string& caminho) { return servidor.UltimoPedido(caminho); }

    // A note signed now by a company registered in the state; its key and
    // digest are read from the signed text as the authority reads them.
    NotaFiscal& NovaNota(int numero) {
        // The reference points into the list and is dead after NotasFiscais().Clear(), so tests
        // that clear the list take a new one.
        NotaFiscal& n = nfe.NotasFiscais().Add();
        teste::NotaUmItem(n.NFe());
        n.NFe().Emit.IE = "110042490114";
        // The issue time is the present in the zone of São Paulo, under the same zone settings the
        // program uses, so that the note is neither old nor from the future when it is sent.
        teste::EmitirEm(n.NFe(), AgoraNoFuso("SP", nfe.Configuracoes().WebServices().TimeZoneConf));
        // Zero means that no date of departure was given; a given one is moved together with the
        // issue so that it does not fall before it.
        if (n.NFe().Ide.dSaiEnt != 0) n.NFe().Ide.dSaiEnt = n.NFe().Ide.dEmi;
        n.NFe().Ide.tpAmb = taHomologacao;
        n.NFe().Ide.nNF = numero;
        // Signing comes last, since any later change to the note would no longer agree with the
        // digest.
        n.Assinar();
        std::smatch m;
        const std::string x = n.XMLAssinado();
        // chave and digest are shared by the whole test and belong to the latest note made. A test
        // that needs the values of an earlier note copies them before calling NovaNota again.
        if (std::regex_search(x, m, std::regex("Id=\"NFe([0-9]{44})\""))) chave = m[1];
        if (std::regex_search(x, m, std::regex("<DigestValue>([^<]+)</DigestValue>"))) digest = m[1];
        return n;
    }

    // An answer of the authority, its payload first held to its schema.
    std::string Resposta(const TForma& f, const std::string& servico, const std::string& modelo,
                         const std::string& schema) {
        // Checks the hand-written model before it is used, so that a later failure points at the
        // program and not at a bad answer. The schema check sees the payload alone, while the
        // envelope receives it unchanged.
        const std::string payload = Payload(f, modelo);
        // The payload alone (a prefix declared on the envelope taken in).
        std::string sozinho = payload;
        // With the prefix declared on the envelope, the payload by itself would not even be well
        // formed under namespaces. The copy to be checked gets the declaration right after the
        // root's name, at whichever comes first, the space before an attribute or the end of the
        // tag.
        if (f.NoEnvelope) {
            const size_t fim = sozinho.find('>');
            const size_t espaco = sozinho.find(' ');
            sozinho.insert(std::min(fim, espaco), " xmlns:" + f.Prefixo + "=\"" + NS + "\"");
        }
        const std::string v = teste::Xmllint(pasta, sozinho, Schemas + "/" + schema);
        EXPECT_EQ(v, "") << f.Nome << ": the authority's own answer is not of its layout\n" << sozinho;
        return Envelope(f, servico, payload);
    }

    // The stored nfeProc valid by its schema, with the authority's protocol.
    void NfeProcValido(const NotaFiscal& n, const std::string& nProt, const std::string& contexto) {
        // The key looked for is the one in chave, so that field must still belong to this note.
        // Besides the schema, the text must contain the protocol number and the key, which a valid
        // document of another note would not.
        const std::string& x = n.XMLOriginal();
        EXPECT_EQ(teste::Xmllint(pasta, x, Schemas + "/procNFe_v4.00.xsd"), "") << contexto << "\n" << x;
        EXPECT_NE(x.find(nProt), std::string::npos) << contexto;
        EXPECT_NE(x.find(chave), std::string::npos) << contexto;
    }

    std::string pasta;
    // Declared before nfe and therefore destroyed after it, so the server is still there for as
    // long as the component that calls it.
    teste::TAutoridadeAParte servidor;
    TREZoNFe nfe;
    std::string chave, digest;
};

const std::string Autorizacao = "/ws/nfeautorizacao4.asmx";
const std::string RetAutorizacao = "/ws/nferetautorizacao4.asmx";
const std::string ConsultaProt = "/ws/nfeconsultaprotocolo4.asmx";
const std::string Distribuicao = "/NFeDistribuicaoDFe/NFeDistribuicaoDFe.asmx";

// A synchronous 104 with its protocol 100, in every form: the note
// authorised with the protocol, its nfeProc valid; the protocol signed by
// the authority keeps its signature whole in the nfeProc.
TEST_F(AutoridadeEscritaAParte, SynchronousAuthorisationInEveryForm) {
    // Two runs for each form, with numbers from 101 on, so every note has a key and a protocol
    // number of its own and a leftover from the previous round cannot satisfy the checks.
    int numero = 100;
    for (const TForma& f : Formas())
        for (bool assinado : {false, true}) {
            SCOPED_TRACE(std::string(f.Nome) + (assinado ? " assinado" : ""));
            nfe.NotasFiscais().Clear();
            NotaFiscal& n = NovaNota(++numero);
            // The number is made to have 15 digits: note 101 gives 10101 after the ten fixed
            // digits, thus 135270000010101.
            const std::string nProt = "1352700000" + std::to_string(10000 + numero);
            // The signature's prefix declared on the root, far from the protocol.
            const bool dsNaRaiz = assinado && !f.Prefixo.empty();
            const std::string modelo =
                RetEnviNFe(104, ProtNFe(chave, digest, 100, nProt, assinado, dsNaRaiz),
                           dsNaRaiz ? " xmlns:ds=\"" + DS + "\"" : "");
            Responder(Autorizacao, {Resposta(f, "NFeAutorizacao4", modelo, "retEnviNFe_v4.00.xsd"), false, -1, f.Soap11});
            bool ok = false;
            try {
                ok = nfe.WebServices().Envia(numero, true);
            } catch (const std::exception& e) {
                ADD_FAILURE() << e.what();
            }
            EXPECT_TRUE(ok);
            EXPECT_TRUE(n.Confirmada());
            EXPECT_EQ(n.NFe().procNFe.nProt, nProt);
            NfeProcValido(n, nProt, f.Nome);
            if (assinado) {
                const std::string& x = n.XMLOriginal();
                // Both texts are expected from the authority's signature, and neither is the
                // note's own digest, so finding them shows that the signature went into the stored
                // document.
                EXPECT_NE(x.find("q83vEjRWeJq83vEjRWeJq83vEjQ="), std::string::npos) << x;
                EXPECT_NE(x.find("c2VmYXotc3AgYXNzaW5hdHVyYQ=="), std::string::npos) << x;
            }
        }
}

// An asynchronous 103 in each form, its receipt asked and answered 104.
TEST_F(AutoridadeEscritaAParte, AsynchronousReceiptInEveryForm) {
    // Both answers are prepared before the single call to Envia, which sends the batch, takes the
    // receipt number from the 103 and asks for the result itself.
    int numero = 200;
    for (const TForma& f : Formas()) {
        SCOPED_TRACE(f.Nome);
        nfe.NotasFiscais().Clear();
        NotaFiscal& n = NovaNota(++numero);
        // The receipt number has 15 digits; note 201 gives 351000001000201.
        const std::string nRec = "35100000" + std::to_string(1000000 + numero);
        const std::string nProt = "1352700000" + std::to_string(20000 + numero);
        Responder(Autorizacao, {Resposta(f, "NFeAutorizacao4",
                                         RetEnviNFe(103, "<P:infRec><P:nRec>" + nRec + "</P:nRec><P:tMed>1</P:tMed></P:infRec>"),
                                         "retEnviNFe_v4.00.xsd"), false, -1, f.Soap11});
        const std::string retConsReci =
            "<P:retConsReciNFe xmlns:P=\"NS\" versao=\"4.00\"><P:tpAmb>2</P:tpAmb><P:verAplic>SP_NFE_PL009_V4</P:verAplic>"
            "<P:nRec>" + nRec + "</P:nRec><P:cStat>104</P:cStat><P:xMotivo>Lote processado</P:xMotivo><P:cUF>35</P:cUF>"
            "<P:dhRecbto>" + teste::AgoraBrasilia() + "</P:dhRecbto>" + ProtNFe(chave, digest, 100, nProt) + "</P:retConsReciNFe>";
        Responder(RetAutorizacao, {Resposta(f, "NFeRetAutorizacao4", retConsReci, "retConsReciNFe_v4.00.xsd"), false, -1,
                                   f.Soap11});
        bool ok = false;
        try {
            ok = nfe.WebServices().Envia(numero, false);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(ok);
        // The second request must carry the receipt number of this round, which proves that it was
        // read from the 103 in whatever form that came.
        EXPECT_NE(UltimoPedido(RetAutorizacao).find(nRec), std::string::npos);
        EXPECT_TRUE(n.Confirmada());
        NfeProcValido(n, nProt, f.Nome);
    }
}

// A 204 to the sending, then the protocol query: the note is settled as
// authorised only by a protocol of its own key and digest.
TEST_F(AutoridadeEscritaAParte, DuplicateSettledOnlyByItsOwnKeyAndDigest) {
    // It has the length of a SHA-1 digest in Base64, 28 characters, so the answer still passes its
    // schema and only the comparison with the note can refuse it.
    const std::string outroDigest = "AAAAAAAAAAAAAAAAAAAAAAAAAAA=";
    // outraChave and outroDigest are never both true, so each refused case has a single cause.
    struct TCaso {
        const char* nome;
        bool outraChave;
        bool outroDigest;
        bool autorizada;
    } casos[] = {
        {"a sua chave e o seu digest", false, false, true},
        {"outro digest (outra versao do documento)", false, true, false},
        // (the digest this note's, as a mixed-up answer may carry it)
        {"protocolo de outra chave", true, false, false},
    };
    int numero = 300;
    for (const TCaso& c : casos)
        for (const TForma& f : {Formas()[0], Formas()[1], Formas()[2]}) {
            SCOPED_TRACE(std::string(c.nome) + " / " + f.Nome);
            nfe.NotasFiscais().Clear();
            NotaFiscal& n = NovaNota(++numero);
            // Kept because NovaNota may be called again below and would overwrite both fields.
            const std::string minha = chave, meuDigest = digest;
            // The batch is processed (104) but the note in it is refused with 204, without digest
            // or protocol number. Envia must throw and leave the note unconfirmed, so that the
            // query afterwards is what settles it.
            Responder(Autorizacao,
                      {Resposta(f, "NFeAutorizacao4", RetEnviNFe(104, ProtNFe(chave, "", 204, "")), "retEnviNFe_v4.00.xsd")});
            EXPECT_THROW(nfe.WebServices().Envia(numero, true), std::exception);
            EXPECT_FALSE(n.Confirmada());
            // Another note of the same issuer, a day's number away.
            std::string chaveProt = minha;
            // The only way to a real second key is to make a second note. The first is kept as
            // signed text, the list is cleared around the other one and the first is loaded again,
            // so the query runs with exactly one note, the original.
            if (c.outraChave) {
                const std::string assinado = n.XMLAssinado();
                nfe.NotasFiscais().Clear();
                NovaNota(numero + 5000);
                chaveProt = chave;
                nfe.NotasFiscais().Clear();
                ASSERT_TRUE(nfe.NotasFiscais().LoadFromString(assinado));
            }
            // Taken anew because the reference n is no longer valid once the list was cleared.
            NotaFiscal& nota = nfe.NotasFiscais()[0];
            const std::string nProt = "1352700000" + std::to_string(30000 + numero);
            // The answer speaks of this note's key in each case; only the protocol inside it may
            // name another key or another digest. A program that trusted the outer key alone would
            // accept all three.
            Responder(ConsultaProt,
                      {Resposta(f, "NFeConsultaProtocolo4",
                                RetConsSitNFe(100, minha, ProtNFe(chaveProt, c.outroDigest ? outroDigest : meuDigest, 100, nProt)),
                                "retConsSitNFe_v4.00.xsd")});
            bool autorizada = false;
            try {
                nfe.Consultar();
                // Being confirmed is not enough: the protocol number must be the one of this
                // round.
                autorizada = nota.Confirmada() && nota.NFe().procNFe.nProt == nProt;
            } catch (const std::exception& e) {
                // The refused cases may end in an exception or in a plain unconfirmed note; both
                // count as not authorised. An exception is an error only where the protocol should
                // be accepted.
                if (c.autorizada) ADD_FAILURE() << e.what();
            }
            EXPECT_EQ(autorizada, c.autorizada)
                << "cStat " << nfe.WebServices().Consulta.cStat << " nota " << nota.cStat() << " prot "
                << nota.NFe().procNFe.nProt << " msg " << nfe.WebServices().Consulta.XMotivo;
            if (c.autorizada) {
                chave = minha;
                NfeProcValido(nota, nProt, f.Nome);
            } else {
                // The refused protocol must not reach the stored text either, where it could later
                // be taken for an authorisation.
                EXPECT_EQ(nota.XMLOriginal().find(nProt), std::string::npos) << nota.XMLOriginal();
            }
        }
}

// A synchronous 104 whose protocol names another key: never this note's
// authorisation, never reported a success.
TEST_F(AutoridadeEscritaAParte, SynchronousProtocolOfAnotherKeyIsNotThisNotes) {
    nfe.NotasFiscais().Clear();
    NovaNota(621);
    // The other note is made first and its key copied, because the next NovaNota replaces chave
    // and digest with those of note 620, the one that is sent.
    const std::string outra = chave;
    nfe.NotasFiscais().Clear();
    NotaFiscal& n = NovaNota(620);
    // (the digest this note's, as a mixed-up answer may carry it)
    Responder(Autorizacao, {Resposta(Formas()[1], "NFeAutorizacao4",
                                     RetEnviNFe(104, ProtNFe(outra, digest, 100, "135270000062001")),
                                     "retEnviNFe_v4.00.xsd")});
    bool ok = false;
    std::string erro;
    try {
        ok = nfe.WebServices().Envia(620, true);
    } catch (const std::exception& e) {
        erro = e.what();
    }
    // A false answer would satisfy this line, but erro is filled only by an exception, so the next
    // one also requires that Envia throws and names the foreign key.
    EXPECT_FALSE(ok) << "a batch whose only protocol is another note's reported authorised";
    EXPECT_NE(erro.find(outra), std::string::npos) << erro;
    EXPECT_FALSE(n.Confirmada());
    EXPECT_EQ(n.XMLOriginal().find("135270000062001"), std::string::npos);
}

// What arrives but is not an answer, and what never fully arrives: never a
// success; a drop after the request and a cut answer told as the answer
// lost (a time-out to the caller: the note marked sent without answer).
TEST_F(AutoridadeEscritaAParte, UnreadableCutOrDroppedAnswerIsNeverASuccess) {
    const TForma& f = Formas()[1];
    // perdida tells the two kinds of failure apart: with a complete but useless body the answer
    // did arrive, while a closed or cut connection leaves open whether the note was processed, and
    // the caller must learn that.
    struct TCaso {
        const char* nome;
        int modo;  // 0 the body as it is, 1 closed after the request, 2 cut at the half
        bool perdida;
    } casos[] = {
        {"pagina de erro em HTML com 200", 0, false},
        {"envelope sem resultado", 0, false},
        {"resposta truncada mas completa no tamanho", 0, false},
        {"cStat vazio", 0, false},
        {"conexao fechada depois do pedido", 1, true},
        {"resposta cortada no meio", 2, true},
    };
    int numero = 400;
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfe.NotasFiscais().Clear();
        NotaFiscal& n = NovaNota(++numero);
        // Each case starts from an answer that would authorise the note, so the damage alone
        // explains why it does not.
        const std::string sadio =
            Resposta(f, "NFeAutorizacao4", RetEnviNFe(104, ProtNFe(chave, digest, 100, "135270000099999")), "retEnviNFe_v4.00.xsd");
        TResposta r{sadio};
        // The body is chosen by words in the case's name, so renaming a case can change what it
        // tests. The HTML page contains the words cStat 100, which must not be taken for a status.
        const std::string nome = c.nome;
        if (nome.find("HTML") != std::string::npos)
            r.Corpo = "<html><body><h1>Servico indisponivel</h1><p>cStat 100</p></body></html>";
        else if (nome.find("sem resultado") != std::string::npos)
            r.Corpo = "<?xml version=\"1.0\"?><soap:Envelope xmlns:soap=\"http://www.w3.org/2003/05/soap-envelope\">"
                      "<soap:Body/></soap:Envelope>";
        else if (nome.find("truncada") != std::string::npos)
            r.Corpo = sadio.substr(0, sadio.find("<ns2:protNFe"));
        else if (nome.find("vazio") != std::string::npos)
            r.Corpo = Substituir(Substituir(sadio, "<ns2:cStat>104</ns2:cStat>", "<ns2:cStat></ns2:cStat>"),
                                 "<ns2:cStat>100</ns2:cStat>", "<ns2:cStat></ns2:cStat>");
        r.Fechar = c.modo == 1;
        // The body is the complete one and the server stops halfway through it. The truncated case
        // above differs: there the shortened text is itself the body and is delivered to its end.
        if (c.modo == 2) r.CortarEm = static_cast<int>(sadio.size() / 2);
        Responder(Autorizacao, r);
        bool ok = false, perdida = false;
        std::string msg;
        try {
            ok = nfe.WebServices().Envia(numero, true);
        } catch (const EREZoDFeExceptionTimeOut& e) {
            // The time-out handler stands before the general one, which would otherwise take this
            // exception too and leave perdida false.
            perdida = true;
            msg = e.what();
        } catch (const std::exception& e) {
            msg = e.what();
        }
        EXPECT_FALSE(ok);
        EXPECT_FALSE(n.Confirmada());
        EXPECT_EQ(perdida, c.perdida) << msg;
        EXPECT_FALSE(rtl::Trim(msg).empty());
        // The count grows over all cases, since the server is the same: after the third case,
        // number 403, it must be 3. A silent resend of a lost request would show here as one too
        // many.
        EXPECT_EQ(Pedidos(Autorizacao), static_cast<size_t>(numero - 400)) << "sent once, never again on a new connection";
    }
}

// A cancellation answered in each form, the authority's registration signed
// by it (its "ds" prefix declared on the answer's root where the answer is
// prefixed): recorded with the registration, the procEventoNFe kept valid by
// its schema (its retEvento holds the registration's infEvento).
TEST_F(AutoridadeEscritaAParte, CancellationAnsweredInEveryForm) {
    int numero = 500;
    const std::string eventos = "/ws/nferecepcaoevento4.asmx";
    for (const TForma& f : Formas()) {
        SCOPED_TRACE(f.Nome);
        nfe.NotasFiscais().Clear();
        NovaNota(++numero);
        // The note's protocol and the event's registration come from different ranges, 50000 and
        // 60000 plus the number, so the checks below cannot confuse one with the other.
        const std::string nProtNota = "1352700000" + std::to_string(50000 + numero);
        Responder(Autorizacao, {Resposta(f, "NFeAutorizacao4", RetEnviNFe(104, ProtNFe(chave, digest, 100, nProtNota)),
                                         "retEnviNFe_v4.00.xsd"), false, -1, f.Soap11});
        // The cancellation needs an authorised note, so the note is first authorised in the same
        // form; a failure here ends the test, since nothing after it would have a meaning.
        ASSERT_NO_THROW(nfe.WebServices().Envia(numero, true));
        // Events are kept apart from the notes and are not removed by clearing those; without this
        // the second form would send the first one's event as well.
        nfe.EventoNFe().Evento.Clear();
        auto& ev = nfe.EventoNFe().Evento.New().InfEvento;
        ev.chNFe = chave;
        ev.tpEvento = teCancelamento;
        ev.dhEvento = AgoraNoFuso("SP", nfe.Configuracoes().WebServices().TimeZoneConf);
        ev.detEvento.xJust = "Erro na digitacao do destinatario";
        ev.detEvento.nProt = nProtNota;
        const std::string nProt = "1352700000" + std::to_string(60000 + numero);
        const bool dsNaRaiz = !f.Prefixo.empty();
        const std::string id = "ID" + nProt;
        // Two statuses are nested: 128 says that the batch was processed and 135 that this event
        // was registered. Only the second decides, and it is the one expected in RetInfEvento.
        const std::string ret =
            "<P:retEnvEvento xmlns:P=\"NS\"" + std::string(dsNaRaiz ? " xmlns:ds=\"" + DS + "\"" : "") +
            " versao=\"1.00\"><P:idLote>" + std::to_string(numero) + "</P:idLote><P:tpAmb>2</P:tpAmb><P:verAplic>"
            "SP_EVENTOS_PL_100</P:verAplic><P:cOrgao>35</P:cOrgao><P:cStat>128</P:cStat><P:xMotivo>Lote de Evento "
            "Processado</P:xMotivo><P:retEvento versao=\"1.00\"><P:infEvento Id=\"" + id + "\"><P:tpAmb>2</P:tpAmb>"
            "<P:verAplic>SP_EVENTOS_PL_100</P:verAplic><P:cOrgao>35</P:cOrgao><P:cStat>135</P:cStat><P:xMotivo>Evento "
            "registrado e vinculado a NF-e</P:xMotivo><P:chNFe>" + chave + "</P:chNFe><P:tpEvento>110111</P:tpEvento>"
            "<P:xEvento>Cancelamento registrado</P:xEvento><P:nSeqEvento>1</P:nSeqEvento><P:CNPJDest>11222333000181"
            "</P:CNPJDest><P:dhRegEvento>" + teste::AgoraBrasilia(2) + "</P:dhRegEvento><P:nProt>" + nProt +
            "</P:nProt></P:infEvento>" + teste::AssinaturaDaAutoridade(id, dsNaRaiz) + "</P:retEvento></P:retEnvEvento>";
        Responder(eventos, {Resposta(f, "NFeRecepcaoEvento4", ret, "retEnvEventoCancNFe_v1.00.xsd"), false, -1, f.Soap11});
        bool ok = false;
        try {
            ok = nfe.EnviarEvento(numero);
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(ok);
        ASSERT_EQ(nfe.EventoNFe().Evento.Count(), 1);
        const auto& r = nfe.EventoNFe().Evento[0].RetInfEvento;
        EXPECT_EQ(r.cStat, 135);
        EXPECT_EQ(r.nProt, nProt);
        // The program joins the event it sent and the registration it received into one document.
        // When the answer is prefixed, the declarations on its root have to come along, or xmllint
        // could not read the result.
        EXPECT_EQ(teste::Xmllint(pasta, r.XML, Schemas + "/procEventoCancNFe_v1.00.xsd"), "") << r.XML;
        // (the registration as it came, under the authority's prefix)
        EXPECT_TRUE(std::regex_search(r.XML, std::regex("<([A-Za-z0-9]+:)?nProt>" + nProt + "</"))) << r.XML;
    }
}

// ---- Distribution ------------------------------------------------------------------------

std::string RetDist(int cStat, const std::string& ult, const std::string& max, const std::string& lote) {
    // Any status other than 138 and 137 gets the text of the refused consumption. An empty lote
    // leaves the whole group out, as in an answer without documents.
    const char* motivo = cStat == 138 ? "Documento localizado" : cStat == 137 ? "Nenhum documento localizado"
                                                                               : "Rejeicao: Consumo Indevido";
    return "<P:retDistDFeInt xmlns:P=\"NS\" versao=\"1.01\"><P:tpAmb>2</P:tpAmb><P:verAplic>1.5.11</P:verAplic>"
           "<P:cStat>" + std::to_string(cStat) + "</P:cStat><P:xMotivo>" + motivo + "</P:xMotivo><P:dhResp>" +
           teste::AgoraBrasilia() + "</P:dhResp><P:ultNSU>" + ult + "</P:ultNSU><P:maxNSU>" + max + "</P:maxNSU>" +
           (lote.empty() ? "" : "<P:loteDistDFeInt>" + lote + "</P:loteDistDFeInt>") + "</P:retDistDFeInt>";
}

// Reuses Envelope, so the distribution is answered in the same forms as the other services, and
// then renames the result element.
std::string EnvelopeDist(const TForma& f, const std::string& payload) {
    std::string r = Envelope(f, "NFeDistribuicaoDFe", payload);
    // The distribution's result is nfeDistDFeInteresseResult.
    r = Substituir(r, ":nfeResultMsg", ":nfeDistDFeInteresseResult");
    // Without a prefix the result is also put inside a response element. The namespace attribute
    // Envelope wrote stays on the result, which merely repeats the one just declared. A prefixed
    // result gets its new name but no response element.
    r = Substituir(r, "<nfeResultMsg", "<nfeDistDFeInteresseResponse xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/NFeDistribuicaoDFe\"><nfeDistDFeInteresseResult");
    r = Substituir(r, "</nfeResultMsg>", "</nfeDistDFeInteresseResult></nfeDistDFeInteresseResponse>");
    return r;
}

// The distribution package by package: a page of each schema kind, each
// docZip gzipped by the system's gzip (one with its own declaration and
// BOM, one Base64 wrapped in lines), the next page asked from the ultNSU
// given, 137 at the end; the NSUs and every document read.
TEST_F(AutoridadeEscritaAParte, DistributionPageByPageOfEverySchemaKind) {
    const std::string ch1 = "35261212345678000195550010000000101123456784";
    const std::string ch2 = "35261298765432000198550010000012341000012346";
    const std::string dh = teste::AgoraBrasilia(-86400);
    const std::string ns = " xmlns=\"" + NS + "\"";
    // The name holds an escaped ampersand, and the final check expects it back as a plain one, so
    // a summary read without unescaping would fail.
    const std::string resNFe = "<resNFe" + ns + " versao=\"1.01\"><chNFe>" + ch1 +
                               "</chNFe><CNPJ>98765432000198</CNPJ><xNome>FORNECEDOR &amp; FILHOS LTDA</xNome><IE>"
                               "110042490114</IE><dhEmi>" + dh + "</dhEmi><tpNF>1</tpNF><vNF>1520.35</vNF><digVal>"
                               "q83vEjRWeJq83vEjRWeJq83vEjQ=</digVal><dhRecbto>" + dh + "</dhRecbto><nProt>135260000000011"
                               "</nProt><cSitNFe>1</cSitNFe></resNFe>";
    // The byte order mark and the XML declaration are part of the packed document itself, not of
    // the answer around it, so the reader meets them only after inflating.
    const std::string resEvento = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?><resEvento" + ns +
                                  " versao=\"1.01\"><cOrgao>35</cOrgao><CNPJ>98765432000198</CNPJ><chNFe>" + ch2 +
                                  "</chNFe><dhEvento>" + dh + "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1"
                                  "</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>" + dh + "</dhRecbto><nProt>"
                                  "135260000000012</nProt></resEvento>";
    // The event's Id is ID, the type 110111, the 44 characters of the key and the sequence 01. The
    // signature model gets the same text, since its reference has to point at this element.
    const std::string procEventoModelo =
        "<procEventoNFe" + ns + " versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"ID110111" + ch2 +
        "01\"><cOrgao>35</cOrgao><tpAmb>2</tpAmb><CNPJ>98765432000198</CNPJ><chNFe>" + ch2 + "</chNFe><dhEvento>" + dh +
        "</dhEvento><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><verEvento>1.00</verEvento><detEvento "
        "versao=\"1.00\"><descEvento>Cancelamento</descEvento><nProt>135260000000013</nProt><xJust>Erro na emissao do "
        "documento</xJust></detEvento></infEvento>" + ModeloAssinatura("ID110111" + ch2 + "01") +
        "</evento><retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb>"
        "<verAplic>SP_EVENTOS</verAplic><cOrgao>35</cOrgao><cStat>135</cStat><xMotivo>Evento registrado e vinculado a "
        "NF-e</xMotivo><chNFe>" + ch2 + "</chNFe><tpEvento>110111</tpEvento><xEvento>Cancelamento registrado</xEvento>"
        "<nSeqEvento>1</nSeqEvento><CNPJDest>12345678000195</CNPJDest><dhRegEvento>" + dh + "</dhRegEvento><nProt>"
        "135260000000014</nProt></infEvento></retEvento></procEventoNFe>";
    // A note in full: a signed NF-e (this issuer's, as a supplier's would be
    // signed alike) with the authority's protocol.
    NotaFiscal& recebida = NovaNota(900);
    std::string nfeAssinada = recebida.XMLAssinado();
    // An XML declaration may stand only at the start of a document, so it is removed before the
    // note is placed inside nfeProc.
    if (nfeAssinada.rfind("<?xml", 0) == 0) nfeAssinada.erase(0, nfeAssinada.find("?>") + 2);
    const std::string procNFe = "<nfeProc" + ns + " versao=\"4.00\">" + nfeAssinada +
                                Payload(Formas()[0], ProtNFe(chave, digest, 100, "135260000000015")) + "</nfeProc>";
    // Copied so that the check of the document received does not depend on chave, which a further
    // NovaNota would change.
    const std::string chProc = chave;
    // The event is signed before it is packed, and the registration beside it stays outside the
    // signature, which covers only the infEvento with the Id.
    std::string procEvento = AssinadoPeloEmissor(pasta, procEventoModelo, "infEvento");
    if (procEvento.rfind("<?xml", 0) == 0) procEvento.erase(0, procEvento.find("?>") + 2);
    // Each document of its own schema, as the authority keeps it.
    EXPECT_EQ(teste::Xmllint(pasta, resNFe, Schemas + "/resNFe_v1.01.xsd"), "");
    EXPECT_EQ(teste::Xmllint(pasta, resEvento, Schemas + "/resEvento_v1.01.xsd"), "");
    EXPECT_EQ(teste::Xmllint(pasta, procEvento, Schemas + "/procEventoNFe_v1.00.xsd"), "");
    EXPECT_EQ(teste::Xmllint(pasta, procNFe, Schemas + "/procNFe_v4.00.xsd"), "");
    // Neither of the two forms declares its prefix on the envelope, so each page can be checked
    // against the schema as it stands, without the insertion that Resposta makes.
    const TForma& prefixada = Formas()[1];
    const TForma& padrao = Formas()[4];
    // largura 0 leaves the Base64 in one line; a value such as 76 breaks it into lines of that
    // width, which the reader must tolerate.
    auto zip = [&](const std::string& nsu, const std::string& schema, const std::string& doc, int largura = 0) {
        return "<P:docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" + teste::DocZipDoSistema(pasta, doc, largura) + "</P:docZip>";
    };
    // ultNSU 2 below maxNSU 4 tells the caller that more is waiting; on the second page both are
    // 4.
    const std::string pagina1 = RetDist(138, "000000000000002", "000000000000004",
                                        zip("000000000000001", "resNFe_v1.01.xsd", resNFe) +
                                            zip("000000000000002", "resEvento_v1.01.xsd", resEvento, 76));
    const std::string pagina2 = RetDist(138, "000000000000004", "000000000000004",
                                        zip("000000000000003", "procNFe_v4.00.xsd", procNFe) +
                                            zip("000000000000004", "procEventoNFe_v1.00.xsd", procEvento));
    const std::string fim = RetDist(137, "000000000000004", "000000000000004", "");
    // All three answers are queued on the same address before the first query and are used one per
    // request, in this order.
    for (const auto& [pag, f] : {std::pair{pagina1, prefixada}, std::pair{pagina2, padrao}, std::pair{fim, prefixada}}) {
        std::string sozinho = Payload(f, pag);
        EXPECT_EQ(teste::Xmllint(pasta, sozinho, Schemas + "/retDistDFeInt_v1.01.xsd"), "") << sozinho;
        Responder(Distribuicao, {EnvelopeDist(f, sozinho)});
    }
    auto& d = nfe.WebServices().DistribuicaoDFe;
    std::string ult = "000000000000000";
    std::vector<std::string> nsus;
    std::map<std::string, std::string> lidos;
    for (int pedido = 0; pedido < 3; ++pedido) {
        ASSERT_NO_THROW(nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", ult)) << "page " << pedido;
        // Proves that each query starts from the number the previous answer gave: zero, then 2,
        // then 4.
        EXPECT_NE(UltimoPedido(Distribuicao).find("<ultNSU>" + ult + "</ultNSU>"), std::string::npos)
            << UltimoPedido(Distribuicao);
        const auto& r = *d.retDistDFeInt;
        if (pedido < 2) EXPECT_EQ(r.cStat, 138);
        else EXPECT_EQ(r.cStat, 137);
        for (int i = 0; i < r.docZip.Count(); ++i) {
            const auto& z = r.docZip[i];
            EXPECT_EQ(z.Recusa, "") << z.NSU;
            nsus.push_back(z.NSU);
            // Records two findings as digits, the note's key and its protocol number, so 11 below
            // means that both were in the unpacked text.
            if (z.schema == schprocNFe)
                lidos["procNFe"] = std::to_string(z.XML.find("Id=\"NFe" + chProc + "\"") != std::string::npos) +
                                   std::to_string(z.XML.find("<nProt>135260000000015</nProt>") != std::string::npos);
            else if (z.resDFe.chDFe.size()) lidos["resNFe"] = z.resDFe.chDFe + "|" + z.resDFe.xNome + "|" + z.resDFe.nProt;
            if (z.resEvento.chDFe.size()) lidos["resEvento"] = z.resEvento.chDFe + "|" + z.resEvento.nProt;
            if (z.procEvento.chDFe.size())
                lidos["procEvento"] = z.procEvento.chDFe + "|" + z.procEvento.RetInfEvento.nProt + "|" +
                                      std::to_string(z.procEvento.RetInfEvento.cStat);
        }
        EXPECT_EQ(r.maxNSU, "000000000000004");
        // This is the step that moves the loop to the next page; the last answer, without
        // documents, repeats 4 and so leaves the position unchanged.
        ult = r.ultNSU;
    }
    EXPECT_EQ(ult, "000000000000004");
    // The full list in order shows that no package was skipped or delivered twice between the
    // pages.
    EXPECT_EQ(nsus, (std::vector<std::string>{"000000000000001", "000000000000002", "000000000000003",
                                              "000000000000004"}));
    EXPECT_EQ(lidos["procNFe"], "11");
    EXPECT_EQ(lidos["resNFe"], ch1 + "|FORNECEDOR & FILHOS LTDA|135260000000011");
    EXPECT_EQ(lidos["resEvento"], ch2 + "|135260000000012");
    EXPECT_EQ(lidos["procEvento"], ch2 + "|135260000000014|135");
}

// A package of a schema the reader does not know and one whose docZip does
// not inflate, between sound ones: each told by its NSU, the sound ones
// read, the answer's ultNSU past all of them.
TEST_F(AutoridadeEscritaAParte, UnknownAndBrokenPackagesArePassedOver) {
    const std::string ch = "35261212345678000195550010000000101123456784";
    const std::string dh = teste::AgoraBrasilia(-3600);
    // Only the protocol number varies, so it identifies which package a summary was read from.
    auto resumo = [&](const std::string& nProt) {
        return "<resNFe xmlns=\"" + NS + "\" versao=\"1.01\"><chNFe>" + ch + "</chNFe><CNPJ>98765432000198</CNPJ>"
               "<xNome>FORNECEDOR LTDA</xNome><IE>110042490114</IE><dhEmi>" + dh + "</dhEmi><tpNF>1</tpNF><vNF>10.00"
               "</vNF><digVal>q83vEjRWeJq83vEjRWeJq83vEjQ=</digVal><dhRecbto>" + dh + "</dhRecbto><nProt>" + nProt +
               "</nProt><cSitNFe>1</cSitNFe></resNFe>";
    };
    auto zip = [&](const std::string& nsu, const std::string& schema, const std::string& conteudo) {
        return "<P:docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" + conteudo + "</P:docZip>";
    };
    // Forty Base64 characters are 30 bytes. The length is a multiple of four, so the text still
    // decodes and the failure comes only when the shortened gzip stream is inflated.
    const std::string gzipCortado = teste::DocZipDoSistema(pasta, resumo("135260000000022")).substr(0, 40);
    // Package 23 holds a sound summary under a schema name the reader does not know, so the name
    // alone must lead to its refusal. The last package is sound and shows that the reading goes on
    // after two refused ones.
    const std::string lote = zip("000000000000021", "resNFe_v1.01.xsd", teste::DocZipDoSistema(pasta, resumo("135260000000021"))) +
                             zip("000000000000022", "resNFe_v1.01.xsd", gzipCortado) +
                             zip("000000000000023", "resBPe_v9.99.xsd", teste::DocZipDoSistema(pasta, resumo("135260000000023"))) +
                             zip("000000000000024", "resNFe_v1.01.xsd", teste::DocZipDoSistema(pasta, resumo("135260000000024")));
    const TForma& f = Formas()[1];
    const std::string payload = Payload(f, RetDist(138, "000000000000024", "000000000000030", lote));
    Responder(Distribuicao, {EnvelopeDist(f, payload)});
    ASSERT_NO_THROW(nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "000000000000020"));
    const auto& r = *nfe.WebServices().DistribuicaoDFe.retDistDFeInt;
    // The position moves past the refused packages as well. If it stopped before 22, the following
    // query would fetch the same broken package again and never get further.
    EXPECT_EQ(r.ultNSU, "000000000000024");
    EXPECT_EQ(r.maxNSU, "000000000000030");
    // Each number is mapped to the protocol read from it or to the word recusado. Comparing the
    // whole map also shows that the refused packages remain in the list and can be reported.
    std::map<std::string, std::string> porNsu;
    for (int i = 0; i < r.docZip.Count(); ++i)
        porNsu[r.docZip[i].NSU] = r.docZip[i].Recusa.empty() ? r.docZip[i].resDFe.nProt : "recusado";
    EXPECT_EQ(porNsu, (std::map<std::string, std::string>{{"000000000000021", "135260000000021"},
                                                          {"000000000000022", "recusado"},
                                                          {"000000000000023", "recusado"},
                                                          {"000000000000024", "135260000000024"}}));
}

// 656: consumption refused; the next query by the last NSU within the hour
// never goes out, the caller told to wait.
TEST_F(AutoridadeEscritaAParte, ImproperConsumptionHoldsTheQueries) {
    const TForma& f = Formas()[7];
    const std::string p = Payload(f, RetDist(656, "000000000000010", "000000000000010", ""));
    Responder(Distribuicao, {EnvelopeDist(f, p), false, -1, true});
    // Starts as true so that the check below passes only if the call answers false or throws; both
    // are accepted as a refusal.
    bool ok = true;
    try {
        ok = nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "000000000000010");
    } catch (const std::exception&) {
        ok = false;
    }
    EXPECT_FALSE(ok);
    // The first query did go out. This count is the base for the second check, in which the number
    // must not rise.
    EXPECT_EQ(Pedidos(Distribuicao), 1u);
    // The same query, asked again at once. An answer of true would undo the false from before, and
    // a request that reached the server would raise the count.
    try {
        ok = nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "000000000000010");
    } catch (const std::exception&) {
        ok = false;
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(Pedidos(Distribuicao), 1u) << "asked again within the hour of a 656";
}

}  // namespace
}  // namespace autoridade_a_parte
}  // namespace quarv
