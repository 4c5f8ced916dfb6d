// The NF-e requests end to end against the fake authority on 127.0.0.1.
#include "fiscal/nfe/REZoNFeWebServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <random>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/nfe/REZoNFe.h"
#include "fiscal/nfe/REZoNFeNotasFiscais.h"
#include "fiscal/nfe/testing/AutoridadeFalsa.h"
#include "fiscal/dfe/testing/ChavesDigitadas.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "fiscal/nfe/testing/NFeTeste.h"
#include "fiscal/dfe/testing/RespostaGerada.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Compress.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/LocaleTest.h"
#include "platform/xml/Schema.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

// Used by both sides of each exchange: the component's schema path, the fake authority's
// constructor and the direct ValidarXml calls below all take this one folder. Changing it moves
// the sender, the receiver and the checks together; a test that used another folder could accept a
// document the others refuse.
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30";

// The function-local static is built on the first call and then shared by the tests of the
// process, so a client certificate is issued once and not for every test. SetUp reads its Pkcs12
// and Senha; the reference stays valid until the program ends.
const xml::teste::TCertificadoTeste& Cliente() {
    static const auto c = net::teste::TServidorTeste::EmitirCertificadoCliente("EMPRESA TESTE LTDA:12345678000195");
    return c;
}

// GoogleTest builds a new fixture object for each test, so each one starts with its own fake
// authority, an unused component and an empty list of waits. State that is static in the component
// is not renewed this way, so a test that changes it has to put it back itself.
class NFeServicosFalsos : public ::testing::Test {
protected:
    // The order matters: the folder is emptied, the services table and the CA certificate are
    // written into it, the configuration is pointed at those files, and the table is loaded last.
    // Loading it earlier would leave the component without the fake authority's addresses.
    void SetUp() override {
        // The folder carries the running test's name, for instance nfe-ws/StatusOfTheService, so
        // two tests of this fixture never write into the same place.
        pasta = xml::teste::PastaTeste(std::string("nfe-ws/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run would change results: a second sending of batch 7 is
        // expected to be saved as 7-2-env-lot.xml, and that count only holds when the folder
        // starts empty.
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
        xml::teste::GravarArquivo(pasta + "/servicos.ini", autoridade.IniServicos());
        xml::teste::GravarArquivo(pasta + "/ca.pem", teste::TAutoridadeFalsa::CertificadoAutoridadePem());
        auto& c = nfe.Configuracoes();
        c.Arquivos().SetIniServicos(pasta + "/servicos.ini");
        c.Arquivos().SetPathSchemas(Schemas);
        c.Arquivos().SetPathSalvar(pasta + "/docs");
        c.Arquivos().PathNFe = pasta + "/nfe";
        c.Certificados().SetDadosPFX(Cliente().Pkcs12);
        c.Certificados().SetSenha(Cliente().Senha);
        // The component is given the fake's own certificate authority, written to this file just
        // above, because the fake's server certificate does not come from a public one.
        c.Certificados().SetArquivoCA(pasta + "/ca.pem");
        // State SP and the homologation environment decide which section of the table is used;
        // tests count requests by paths such as /NFe_SP_H/. NovaNota gives its notes the same
        // environment, since a batch note of another environment than the configured one is
        // refused.
        c.WebServices().SetUF("SP");
        c.WebServices().Ambiente = taHomologacao;
        c.WebServices().TimeZoneConf.ModoDeteccao = tzPCN;
        // This is the normal limit. The tests that need a lost answer lower it to 1500 or 300,
        // below the delay scripted in the fake authority, and raise it to 5000 again before the
        // exchange that must succeed.
        c.WebServices().SetTimeOut(5000);
        c.Geral().SetIdCSC("1");
        c.Geral().SetCSC("0123456789ABCDEF");
        nfe.CarregarIniServicos(false);
        // Replaces the wait between receipt queries with a record of the length asked for, so
        // polling tests do not sleep and can count the waits. Without it the asynchronous tests
        // would really pause between their queries.
        nfe.WebServices().Retorno.Aguardar = [this](unsigned ms) { esperas.push_back(ms); };
    }

    // Now on the clock of the company's state.
    rtl::TDateTime AgoraSP() { return AgoraNoFuso("SP", nfe.Configuracoes().WebServices().TimeZoneConf); }

    // A note of the fixture issued now by a company registered in the state
    // (the authority's rules check both).
    void Agora(TNFe& d) {
        d.Emit.IE = "110042490114";
        teste::EmitirEm(d, AgoraSP());
        // A note with no exit date, kept as 0, stays without one. Where the fixture note has one,
        // it is moved along with dEmi, which EmitirEm has just changed, so the two dates stay
        // equal.
        if (d.Ide.dSaiEnt != 0) d.Ide.dSaiEnt = d.Ide.dEmi;
    }
    // Adds a note to the component and returns a reference into its collection, which is good
    // until NotasFiscais().Clear(). Tests that need a field changed before the signature cannot
    // use this method, because it signs at the end; they repeat its steps by hand.
    NotaFiscal& NovaNota(int numero = 1, void (*preencher)(TNFe&) = teste::NotaUmItem) {
        NotaFiscal& n = nfe.NotasFiscais().Add();
        preencher(n.NFe());
        Agora(n.NFe());
        n.NFe().Ide.tpAmb = taHomologacao;
        n.NFe().Ide.nNF = numero;
        // Signing comes last because the access key and the digest are taken from the note's
        // content. A date, environment or number set after this call would not be in the signed
        // XML that is sent.
        n.Assinar();
        return n;
    }

    // Turns each problem the fake authority noted during the test into a failure of its own,
    // without stopping at the first. The fixture does not call it on its own: a test that leaves
    // it out does not look at those messages.
    void SemErros() {
        for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    }

    std::string pasta;
    // Declared before nfe, so it is destroyed after it: the component goes away while the server
    // it may still hold a connection to is alive. Reversing the two members would reverse that
    // order.
    teste::TAutoridadeFalsa autoridade{Schemas};
    TREZoNFe nfe;
    // One entry in milliseconds for each wait the polling asked for, filled by the function SetUp
    // installs in Retorno.Aguardar.
    std::vector<unsigned> esperas;
};

// The smallest complete exchange. Executar answers true for code 107, and the component's status,
// which is changed while a request runs, has to be back at stIdle when the call returns.
TEST_F(NFeServicosFalsos, StatusOfTheService) {
    EXPECT_TRUE(nfe.WebServices().StatusServico.Executar());
    EXPECT_EQ(nfe.WebServices().StatusServico.cStat, 107);
    EXPECT_EQ(nfe.Status(), stIdle);
    SemErros();
}

// In the users' locale (decimal ",") the envelopes, the note and its QR code
// still carry "." decimals: the authority's schemas accept them.
TEST_F(NFeServicosFalsos, EnvelopesCarryPointDecimalsInTheUsersLocale) {
    rtl::test::TLocale br(rtl::test::kLocaleUsuarios);
    // Stops the test when the locale could not be set. Under a locale with a decimal point the
    // checks below would hold without proving anything.
    ASSERT_TRUE(br.Ok());
    ASSERT_TRUE(nfe.WebServices().StatusServico.Executar());
    const std::string& status = nfe.WebServices().StatusServico.EnvelopeSoap;
    EXPECT_NE(status.find("versao=\"4.00\""), std::string::npos) << status;
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    nfe.Configuracoes().Geral().VersaoQRCode = veqr200;
    // The model and the QR code setting are changed before the note is made, because NovaNota
    // signs it at once and the batch is then sent with the configured model.
    NotaFiscal& n = NovaNota(1, teste::NotaNFCe);
    ASSERT_TRUE(nfe.WebServices().Envia(1, true));
    EXPECT_TRUE(n.Confirmada());
    const std::string& envio = nfe.WebServices().Enviar.EnvelopeSoap;
    EXPECT_NE(envio.find("<vNF>48.00</vNF>"), std::string::npos) << envio;
    // This looks for a layout number written with a comma, as in versao="4,00". It would not catch
    // a total such as 48,00, which does not contain that text; the check on vNF above covers the
    // amounts.
    EXPECT_EQ(envio.find("4,00"), std::string::npos);
    // The three fields between the bars follow the key in the QR code: version 2 from veqr200,
    // environment 2 for homologation, and the CSC identifier 1 given in SetUp. A number formatted
    // by the locale would break this sequence.
    EXPECT_NE(n.NFe().infNFeSupl.qrCode.find("|2|2|1|"), std::string::npos) << n.NFe().infNFeSupl.qrCode;
    // The version reaches this call as the number 1 and must come out as v1.00. Formatted by the
    // users' locale it would be v1,00 and name a schema file that does not exist.
    EXPECT_EQ(nfe.GerarNomeArqSchemaEvento(schcancNFe, 1), Schemas + "/e110111_v1.00.xsd");
    SemErros();
}

// The shared authoriser answers an hour ahead: corrected when the address is the
// table's SVRS (here its SVC-RS section), kept from any other authority.
TEST_F(NFeServicosFalsos, SvrsClockIsSetBackAnHour) {
    using F = teste::TAutoridadeFalsa::TFalha;
    auto& s = nfe.WebServices().StatusServico;
    // Against the authority's clock (São Paulo's), whatever the machine's zone.
    auto horasAFrente = [&] { return (s.dhRecbto - AgoraSP()) * 24; };
    // The fault is scripted for the next request to this service, which is why the same step is
    // queued again before the second Executar.
    autoridade.Roteiro({"NFeStatusServico4", F::RelogioAdiantado});
    ASSERT_TRUE(s.Executar());
    // Date values count days, so the difference times 24 is in hours. The authority that is not
    // SVRS keeps its hour ahead, and the tolerance of 0.1 leaves six minutes for the time the
    // exchange takes.
    EXPECT_NEAR(horasAFrente(), 1.0, 0.1);
    nfe.Configuracoes().Geral().FormaEmissao = teSVCRS;
    autoridade.Roteiro({"NFeStatusServico4", F::RelogioAdiantado});
    ASSERT_TRUE(s.Executar());
    EXPECT_NE(s.URL.find("/NFe_SVC-RS_H/"), std::string::npos) << s.URL;
    // The same hour ahead comes back in the answer, but the address is now in the SVC-RS section,
    // so the component takes the hour off and the difference falls to about 0.
    EXPECT_NEAR(horasAFrente(), 0.0, 0.1);
}

// The authority's receipt rules: a note written three hours ahead of its
// clock (a machine in UTC writing its own clock with São Paulo's offset) is
// refused with 703; one whose payment exceeds the total without change with
// 866; a return paid in cash with 871. Each is kept among the rejections.
TEST_F(NFeServicosFalsos, TheAuthorityRefusesWhatItsReceiptRulesRefuse) {
    // Each case names the code expected and a change that breaks one rule. The changes are plain
    // function pointers, so the lambdas in the table cannot capture anything.
    struct Caso {
        const char* nome;
        int cStat;
        void (*estragar)(TNFe&);
    } casos[] = {
        {"three hours ahead", 703, [](TNFe& n) { n.Ide.dEmi += 3.0 / 24; n.Ide.dSaiEnt = n.Ide.dEmi; }},
        {"payment above the total", 866, [](TNFe& n) { n.pag[0].vPag += rtl::Currency(1); }},
        {"a return paid in cash", 871,
         [](TNFe& n) {
             n.Ide.finNFe = fnDevolucao;
             // A return has to point at the note it gives back, so a well-formed key is added
             // here. The payment in cash, left as the fixture note has it, is then what the
             // authority refuses with 871.
             n.Ide.NFref.New().refNFe = MontarChaveAcesso(35, n.Ide.dEmi, "11444777000161", 1, 9, 1, 12345678);
         }},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfe.NotasFiscais().Clear();
        // The note is built by hand instead of by NovaNota because the case's change must come
        // after Agora, which would set dEmi again, and before Assinar, so that the signature
        // covers it. The note arrives correctly signed and is refused for its content.
        NotaFiscal& n = nfe.NotasFiscais().Add();
        teste::NotaUmItem(n.NFe());
        Agora(n.NFe());
        n.NFe().Ide.tpAmb = taHomologacao;
        n.NFe().Ide.nNF = ++numero;
        c.estragar(n.NFe());
        n.Assinar();
        autoridade.EsperarRejeicao(c.cStat);
        // A refused note raises out of Envia; the return value is never reached. The note itself
        // must then remain unconfirmed.
        EXPECT_THROW(nfe.WebServices().Envia(numero, true), std::exception);
        EXPECT_FALSE(n.Confirmada());
        EXPECT_EQ(autoridade.Respostas(c.cStat), 1);
        // The fake keeps its rejections across the cases, so their number equals the number of
        // notes sent so far: 1, 2, then 3. It is an ASSERT because back() on an empty list would
        // be undefined.
        ASSERT_EQ(autoridade.Rejeicoes().size(), static_cast<size_t>(numero));
        EXPECT_NE(autoridade.Rejeicoes().back().find(std::to_string(c.cStat) + "-Rejeição"), std::string::npos)
            << autoridade.Rejeicoes().back();
    }
    EXPECT_TRUE(autoridade.Autorizadas().empty());
    SemErros();
}

// The key of the query is read by the keys' shared rule: the letters of an
// issuer's alphanumeric CNPJ kept, the separators people type and an Id's
// prefix left out; a key of no sound form is refused.
TEST_F(NFeServicosFalsos, TheQuerysKeyKeepsTheLettersOfAnAlphanumericIssuer) {
    auto& consulta = nfe.WebServices().Consulta;
    // Both models are tried, since the model is part of the key and the shared list of typed keys
    // is made for one model at a time.
    for (const int modelo : {55, 65})
        for (const quarv::teste::TChaveDigitada& c : quarv::teste::ChavesDigitadas(modelo, "NFe")) {
            SCOPED_TRACE(c.Digitada);
            // An empty Guardada marks a typed key that must be refused. For the others it is the
            // form NFeChave() must give back, whatever separators or prefix were typed.
            if (c.Guardada.empty()) {
                EXPECT_THROW(consulta.SetNFeChave(c.Digitada), EREZoNFeException);
                continue;
            }
            consulta.SetNFeChave(c.Digitada);
            EXPECT_EQ(consulta.NFeChave(), c.Guardada);
        }
}

// Follows one note through the whole path: sent, authorised in the same exchange, stored, loaded
// into another component, and found by a query. Each stage compares its protocol with the one the
// fake authority registered, not merely with the previous stage.
TEST_F(NFeServicosFalsos, SynchronousAuthorisationStoresTheNfeProcAndQueryFindsIt) {
    NotaFiscal& n = NovaNota();
    const std::string chave = n.NumID();
    ASSERT_TRUE(nfe.WebServices().Envia(1, true));
    // With sincrono true the protocol comes in the answer to the sending itself, so no receipt
    // query may have been made.
    EXPECT_EQ(autoridade.Requisicoes("NFeRetAutorizacao4"), 0);
    // After a synchronous sending, Enviar holds the outcome of the note, code 100 and its
    // protocol, and not just the state of the batch.
    EXPECT_EQ(nfe.WebServices().Enviar.cStat, 100);
    EXPECT_EQ(nfe.WebServices().Enviar.Protocolo, autoridade.ProtocoloDe(chave));
    EXPECT_TRUE(n.Confirmada());
    EXPECT_TRUE(n.XMLOriginal().find("<nfeProc") != std::string::npos);
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(n.XMLOriginal(), Schemas + "/procNFe_v4.00.xsd", erros)) << erros;
    // Stored under its key in its folder, and loaded back into an equal note.
    const std::string arquivo = n.CalcularNomeArquivoCompleto();
    ASSERT_TRUE(rtl::FileExists(arquivo)) << arquivo;
    // A second component that received none of the fixture's configuration: whatever it shows
    // about the note was read from the stored file.
    TREZoNFe outro;
    ASSERT_TRUE(outro.NotasFiscais().LoadFromFile(arquivo));
    EXPECT_EQ(outro.NotasFiscais()[0].NumID(), chave);
    EXPECT_EQ(outro.NotasFiscais()[0].NFe().procNFe.nProt, autoridade.ProtocoloDe(chave));
    EXPECT_EQ(outro.NotasFiscais()[0].NFe().Det.Count(), n.NFe().Det.Count());

    // The protocol query on the loaded note brings the same protocol.
    nfe.NotasFiscais().Clear();
    // The collection was emptied just before, so this query works from the key alone. Its result
    // is therefore read from the Consulta object, as there is no note left to write it into.
    nfe.WebServices().Consulta.SetNFeChave(chave);
    EXPECT_TRUE(nfe.WebServices().Consulta.Executar());
    EXPECT_EQ(nfe.WebServices().Consulta.cStat, 100);
    EXPECT_EQ(nfe.WebServices().Consulta.Protocolo, autoridade.ProtocoloDe(chave));
    SemErros();
}

// Follows the asynchronous path. Enviar ends with 103 and a receipt, then Retorno queries that
// receipt until the batch is processed and writes the protocols into the notes. Five tries are
// configured so that two pending answers stay well inside the limit.
TEST_F(NFeServicosFalsos, AsynchronousBatchPolledUntilProcessed) {
    nfe.Configuracoes().WebServices().SetTentativas(5);
    NotaFiscal& a = NovaNota(1);
    NotaFiscal& b = NovaNota(2);
    autoridade.ProcessamentoPendente(2);
    ASSERT_TRUE(nfe.WebServices().Envia(7, false));
    EXPECT_EQ(nfe.WebServices().Enviar.cStat, 103);
    EXPECT_EQ(autoridade.Requisicoes("NFeRetAutorizacao4"), 3);   // 105, 105, 104
    // A wait falls between two queries and not before the first or after the last, so three
    // queries give two entries.
    EXPECT_EQ(esperas.size(), 2u);
    // Two protocols in another order than the notes: each note gets its own.
    EXPECT_TRUE(a.Confirmada());
    EXPECT_TRUE(b.Confirmada());
    // The fake answers the protocols in another order than the notes were added. Matching by
    // position would give each note the other's number, which these comparisons with the
    // authority's own records would show.
    EXPECT_EQ(a.NFe().procNFe.nProt, autoridade.ProtocoloDe(a.NumID()));
    EXPECT_EQ(b.NFe().procNFe.nProt, autoridade.ProtocoloDe(b.NumID()));
    EXPECT_NE(a.NFe().procNFe.nProt, b.NFe().procNFe.nProt);
    SemErros();
}

// The number of tries counts the repetitions after the first query: 1 gives two queries in all.
// Five pending answers are scripted, more than will be asked for, so the polling gives up while
// the batch is still at 105 and raises.
TEST_F(NFeServicosFalsos, OneTryMakesTwoQueries) {
    nfe.Configuracoes().WebServices().SetTentativas(1);
    NovaNota();
    autoridade.ProcessamentoPendente(5);
    EXPECT_THROW(nfe.WebServices().Envia(8, false), EREZoDFeException);
    EXPECT_EQ(autoridade.Requisicoes("NFeRetAutorizacao4"), 2);
    // The last code read stays in Retorno after the exception, so a caller can tell a batch still
    // in processing from a refused one.
    EXPECT_EQ(nfe.WebServices().Retorno.cStat, 105);
}

// Whatever goes wrong in the sending, the signed text in memory and the file on disk must be what
// they were before it, so the same note can be sent again. A half-written protocol would make it
// look authorised.
TEST_F(NFeServicosFalsos, FailuresLeaveTheSignedNoteAsItWas) {
    using F = teste::TAutoridadeFalsa::TFalha;
    struct Caso {
        const char* nome;
        // A step names the service, the fault and, where given, the code to answer. The rejection
        // case uses no fault at all, only the code 539 in a well-formed answer.
        teste::TAutoridadeFalsa::TPasso passo;
    };
    const Caso casos[] = {
        {"http-500", {"NFeAutorizacao4", F::Http500}},
        {"nao-xml", {"NFeAutorizacao4", F::NaoXml}},
        {"truncada", {"NFeAutorizacao4", F::Truncada}},
        {"rejeicao-539", {"NFeAutorizacao4", F::Nenhuma, 539}},
        {"digval-errado", {"NFeAutorizacao4", F::DigValErrado}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        nfe.NotasFiscais().Clear();
        // The number comes from the case's position in the array, giving 10 to 14. Distinct
        // numbers keep the cases from sharing a key or a file.
        NotaFiscal& n = NovaNota(static_cast<int>(&c - casos) + 10);
        // Both the signed text and the file name are taken before the sending, as they are what
        // the later state is compared with.
        const std::string assinado = n.XMLAssinado();
        const std::string arquivo = n.CalcularNomeArquivoCompleto();
        autoridade.Roteiro(c.passo);
        EXPECT_THROW(nfe.WebServices().Envia(9, true), EREZoDFeException);
        EXPECT_EQ(n.XMLAssinado(), assinado);
        EXPECT_FALSE(n.Confirmada());
        EXPECT_EQ(rtl::ReadFileBytes(arquivo), assinado);
    }
    // This reads the state left by the last case of the table, so the digest case has to stay
    // last.
    EXPECT_EQ(nfe.WebServices().Enviar.cStat, 100);   // the digest case: authorised, refused by us
}

// A digest mismatch in a batch: the other note still gets its protocol and
// nfeProc; the mismatched one stays signed and retryable, and is named.
// A digest mismatch in a batch: the note whose protocol comes after it still gets
// its protocol and nfeProc; the mismatched one stays signed and retryable, and is named.
TEST_F(NFeServicosFalsos, DigestMismatchInABatchLeavesTheOthersAuthorised) {
    NotaFiscal& a = NovaNota(1);
    NotaFiscal& b = NovaNota(2);   // answered first, with a wrong digest
    const std::string assinadoB = b.XMLAssinado();
    // The wrong digest is put in the first protocol of the answer. The mismatch is thus met before
    // the good protocol has been handled, which is the order that would lose the other note if
    // processing stopped at the error.
    autoridade.Roteiro({"NFeRetAutorizacao4", teste::TAutoridadeFalsa::TFalha::DigValErradoNoPrimeiro});
    // A try block is used instead of EXPECT_THROW because the message matters: it has to contain
    // the key of the note that failed and not that of the note that was authorised.
    try {
        nfe.WebServices().Envia(3, false);
        ADD_FAILURE() << "the mismatch must raise";
    } catch (const EREZoNFeException& e) {
        EXPECT_NE(std::string(e.what()).find(b.NumID()), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find(a.NumID()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(b.Confirmada());
    EXPECT_EQ(b.XMLAssinado(), assinadoB);
    EXPECT_EQ(rtl::ReadFileBytes(b.CalcularNomeArquivoCompleto()), assinadoB);
    // The exception does not undo the good note: its protocol is set and its file already holds
    // the nfeProc, even though Envia as a whole raised.
    EXPECT_TRUE(a.Confirmada());
    EXPECT_EQ(a.NFe().procNFe.nProt, autoridade.ProtocoloDe(a.NumID()));
    EXPECT_NE(rtl::ReadFileBytes(a.CalcularNomeArquivoCompleto()).find("<nfeProc"), std::string::npos);
}

// The answer has the usual content under another envelope prefix. Prefixes are free in XML, so the
// reader has to go by element names and namespaces and not by a fixed text such as soap:Body.
TEST_F(NFeServicosFalsos, AnotherEnvelopePrefixIsRead) {
    NovaNota();
    autoridade.Roteiro({"NFeAutorizacao4", teste::TAutoridadeFalsa::TFalha::OutroPrefixo});
    EXPECT_TRUE(nfe.WebServices().Envia(1, true));
    SemErros();
}

TEST_F(NFeServicosFalsos, TimeOutThenResendGets204AndQueryBringsTheProtocol) {
    // The time-out must leave room for the handshake on a loaded machine:
    // the request has to reach the authority before the answer is lost.
    nfe.Configuracoes().WebServices().SetTimeOut(1500);
    NotaFiscal& n = NovaNota();
    const std::string assinado = n.XMLAssinado();
    // The answer is held for 3000, twice the client's limit of 1500, so the client gives up first.
    // The note is registered all the same, as the 204 on the second sending and the protocol found
    // by the query show.
    autoridade.Roteiro({"NFeAutorizacao4", teste::TAutoridadeFalsa::TFalha::Demorar, 0, 3000, true});
    EXPECT_THROW(nfe.WebServices().Envia(1, true), EREZoDFeExceptionTimeOut);
    ASSERT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 1) << "the first sending never reached the authority";
    EXPECT_EQ(n.XMLAssinado(), assinado);
    // The limit is raised before the note is sent again; what follows is about the authority's
    // answer to a repeated note and must not fail by time.
    nfe.Configuracoes().WebServices().SetTimeOut(5000);
    try {
        nfe.WebServices().Envia(2, true);
        ADD_FAILURE() << "sem exceção";
    } catch (const EREZoDFeException& e) {
        // The code of the refusal stays readable in Enviar after the exception. It is how a caller
        // learns that the note is already known to the authority and should be queried.
        EXPECT_EQ(nfe.WebServices().Enviar.cStat, 204) << e.Message();
    }
    // The query on the note brings its protocol and nfeProc.
    nfe.WebServices().Consulta.SetNFeChave(n.NumID());
    // Unlike a query with an empty collection, here the note is still in the component, so the
    // query also writes the protocol into it and turns its XML into an nfeProc.
    EXPECT_TRUE(nfe.WebServices().Consulta.Executar());
    EXPECT_TRUE(n.Confirmada());
    EXPECT_NE(n.XMLOriginal().find("<nfeProc"), std::string::npos);
    EXPECT_EQ(n.NFe().procNFe.nProt, autoridade.ProtocoloDe(n.NumID()));
}

// The authority reads the note and closes the connection: the answer is
// lost as by a time-out (the note may be authorised), and the query settles it.
TEST_F(NFeServicosFalsos, AConnectionClosedAfterTheRequestIsAnAnswerLost) {
    NotaFiscal& n = NovaNota();
    autoridade.Roteiro({"NFeAutorizacao4", teste::TAutoridadeFalsa::TFalha::FecharConexao});
    // A closed connection is raised as the same type as a time-out. In both cases the request may
    // have been carried out, and a caller that treated this as an ordinary failure could issue the
    // sale twice.
    EXPECT_THROW(nfe.WebServices().Envia(1, true), EREZoDFeExceptionTimeOut);
    // Exactly one request arrived: the client did not send the note again by itself after losing
    // the connection.
    ASSERT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 1);
    EXPECT_FALSE(n.Confirmada());
    nfe.WebServices().Consulta.SetNFeChave(n.NumID());
    EXPECT_TRUE(nfe.WebServices().Consulta.Executar());
    EXPECT_TRUE(n.Confirmada());
    EXPECT_EQ(n.NFe().procNFe.nProt, autoridade.ProtocoloDe(n.NumID()));
}

TEST_F(NFeServicosFalsos, After656NothingMoreIsSent) {
    NotaFiscal& n = NovaNota();
    const std::string assinado = n.XMLAssinado();
    autoridade.Roteiro({"NFeAutorizacao4", teste::TAutoridadeFalsa::TFalha::Rejeitar656});
    EXPECT_THROW(nfe.WebServices().Envia(1, true), EREZoDFeException);
    // The code 656 stays in Enviar although Envia raised, and the count of one request shows that
    // the refusal was not followed by a second attempt or by a receipt query.
    EXPECT_EQ(nfe.WebServices().Enviar.cStat, 656);
    EXPECT_EQ(n.XMLAssinado(), assinado);
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), 1);
}

// At namespace scope because SetRelogioConsumoIndevido takes a plain function pointer, which
// cannot capture a local variable. The test moves this value by hand to pass an hour without
// waiting.
rtl::TDateTime relogioConsumo = 0;
rtl::TDateTime RelogioConsumo() { return relogioConsumo; }

// After a 656 the component asks nothing more of that address for an hour:
// the requests get the authority's answer again without leaving the station.
TEST_F(NFeServicosFalsos, TheImproperUseBlockIsKeptForAnHour) {
    relogioConsumo = rtl::Now();
    // The clock is set for the class and not for one component, so it would go on serving the
    // tests that follow if it were left in place.
    TREZoNFe::SetRelogioConsumoIndevido(&RelogioConsumo);
    // The destructor takes the test's clock out however the test ends, also when a failed ASSERT
    // returns early or an exception goes through.
    struct TRestaurar {
        ~TRestaurar() { TREZoNFe::SetRelogioConsumoIndevido(nullptr); }
    } restaurar;
    TNFeStatusServico& s = nfe.WebServices().StatusServico;
    autoridade.Roteiro({"NFeStatusServico4", teste::TAutoridadeFalsa::TFalha::Rejeitar656});
    EXPECT_FALSE(s.Executar());
    EXPECT_EQ(s.cStat, 656);
    // Dates count days, so 59 minutes is 59 divided by 1440. At that point the block still holds:
    // the code is 656 again, yet the authority has seen one request.
    relogioConsumo += 59.0 / (24 * 60);
    EXPECT_FALSE(s.Executar());
    EXPECT_EQ(s.cStat, 656);
    EXPECT_EQ(autoridade.Requisicoes("NFeStatusServico4"), 1);
    // Two minutes more makes 61, past the hour, so the next call goes out and the count rises to
    // 2.
    relogioConsumo += 2.0 / (24 * 60);
    // The result is not looked at, because the point is that a request left the station, which the
    // count below shows.
    s.Executar();
    EXPECT_EQ(autoridade.Requisicoes("NFeStatusServico4"), 2);
}

// A batch number sent again keeps the files of the first sending; the file
// holding the authorised document is never written over by a signing.
TEST_F(NFeServicosFalsos, SavedFilesOfAnEarlierSendingAndTheAuthorisedDocumentStay) {
    // Three separate switches are turned on. The checks below look for the batch files, the
    // answers and the SOAP envelopes in the documents folder, as well as the note's own file.
    auto& c = nfe.Configuracoes();
    c.Geral().Salvar = true;
    c.WebServices().Salvar = true;
    c.Arquivos().Salvar = true;
    NotaFiscal& a = NovaNota(1);
    ASSERT_TRUE(nfe.WebServices().Envia(7, true));
    const std::string arquivo = a.CalcularNomeArquivoCompleto();
    ASSERT_NE(rtl::ReadFileBytes(arquivo).find("<nfeProc"), std::string::npos);
    // One second is 1/86400 of a day. The change makes the new signature produce another text, so
    // a signing that wrote over the stored nfeProc would be seen. The key takes the year and month
    // from the date and not the second.
    a.NFe().Ide.dEmi += 1.0 / (24 * 3600);
    a.Assinar();
    EXPECT_NE(rtl::ReadFileBytes(arquivo).find("<nfeProc"), std::string::npos);
    // The key is copied before the collection is cleared, since the note a refers to is gone
    // afterwards.
    const std::string chaveA = a.NumID();
    nfe.NotasFiscais().Clear();
    NotaFiscal& b = NovaNota(2);
    // The same batch number 7 goes out with another note. Its files get a 2 after the number:
    // 7-env-lot.xml is kept and the new one becomes 7-2-env-lot.xml, and so for the answer and the
    // envelope.
    ASSERT_TRUE(nfe.WebServices().Envia(7, true));
    const std::string docs = pasta + "/docs/";
    for (const char* nome : {"7-env-lot.xml", "7-2-env-lot.xml", "7-pro-lot.xml", "7-2-pro-lot.xml",
                             "7-env-lot-soap.xml", "7-2-env-lot-soap.xml"})
        EXPECT_TRUE(rtl::FileExists(docs + nome)) << nome;
    // The existence of two files is not enough: the first must still hold the first note's key and
    // the second the new one, or they could have been swapped or rewritten.
    EXPECT_NE(rtl::ReadFileBytes(docs + "7-env-lot.xml").find(chaveA), std::string::npos);
    EXPECT_NE(rtl::ReadFileBytes(docs + "7-2-env-lot.xml").find(b.NumID()), std::string::npos);
    SemErros();
}

// A second key for a number already authorised gets 539, naming the key.
TEST_F(NFeServicosFalsos, ASecondKeyForAnAuthorisedNumberIsRefused) {
    NotaFiscal& a = NovaNota(5);
    ASSERT_TRUE(nfe.WebServices().Envia(1, true));
    const std::string chaveA = a.NumID();
    nfe.NotasFiscais().Clear();
    // Built step by step because cNF has to be set before signing. The issuer and number 5 are the
    // same as in the first note, while another cNF gives another access key.
    NotaFiscal& b = nfe.NotasFiscais().Add();
    teste::NotaUmItem(b.NFe());
    Agora(b.NFe());
    b.NFe().Ide.tpAmb = taHomologacao;
    b.NFe().Ide.nNF = 5;
    b.NFe().Ide.cNF = 31415926;
    b.Assinar();
    // If the two keys were equal the test would be sending the same note again, which is a
    // different case, so it stops here.
    ASSERT_NE(chaveA, b.NumID());
    EXPECT_THROW(nfe.WebServices().Envia(2, true), EREZoDFeException);
    EXPECT_EQ(nfe.WebServices().Enviar.cStat, 539);
    // The message names the key already authorised, which lets a caller find the note that holds
    // the number.
    EXPECT_NE(nfe.WebServices().Enviar.xMotivo.find(chaveA), std::string::npos);
    EXPECT_TRUE(autoridade.ProtocoloDe(b.NumID()).empty());
    SemErros();
}

// Envia is asked for an asynchronous sending and overrides it for this model: Sincrono comes out
// true. The second half adds two more notes to the one still in the collection and expects a
// refusal.
TEST_F(NFeServicosFalsos, NFCeIsAlwaysSynchronousAndAlone) {
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    NotaFiscal& n = NovaNota(1, teste::NotaNFCe);
    ASSERT_TRUE(nfe.WebServices().Envia(1, false));
    EXPECT_TRUE(nfe.WebServices().Enviar.Sincrono);
    EXPECT_TRUE(n.Confirmada());
    NovaNota(2, teste::NotaNFCe);
    NovaNota(3, teste::NotaNFCe);
    // Taken before the refused call and compared afterwards: the batch with more than one NFC-e is
    // stopped in the component and never reaches the authority.
    const int antes = autoridade.Requisicoes("NFeAutorizacao4");
    EXPECT_THROW(nfe.WebServices().Envia(2, false), EREZoDFeException);
    EXPECT_EQ(autoridade.Requisicoes("NFeAutorizacao4"), antes);
    SemErros();
}

// Uses the component's own calls Enviar, EnviarEvento and Consultar rather than the request
// objects. The event leaves its protocol and sequence number unset on purpose, and the checks show
// what the component filled in.
TEST_F(NFeServicosFalsos, EndToEndIssueCancelAndQuery) {
    NotaFiscal& n = NovaNota();
    const std::string chave = n.NumID();
    ASSERT_TRUE(nfe.Enviar(1, true));
    ASSERT_TRUE(n.Confirmada());

    // Loaded back from its file into a fresh component, then cancelled: the
    // protocol comes from the note, the CNPJ and key from it too.
    TREZoNFe& c = nfe;
    // The path is computed before the collection is cleared, because the note it comes from ceases
    // to exist. What the component then knows about the note comes from this file.
    const std::string arquivo = n.CalcularNomeArquivoCompleto();
    c.NotasFiscais().Clear();
    ASSERT_TRUE(c.NotasFiscais().LoadFromFile(arquivo));
    auto& ev = c.EventoNFe().Evento.New().InfEvento;
    ev.chNFe = chave;
    ev.tpEvento = teCancelamento;
    ev.dhEvento = AgoraSP();
    ev.detEvento.xJust = "Erro na emissao da nota fiscal";
    ASSERT_TRUE(c.EnviarEvento(1));
    const auto& ret = c.EventoNFe().Evento[0].RetInfEvento;
    EXPECT_EQ(ret.cStat, 135);
    // Neither value was set above: the sequence number becomes 1 and the protocol is taken from
    // the loaded note. Since ev refers to the event inside the collection, the values filled in
    // during the sending are visible through it.
    EXPECT_EQ(ev.nSeqEvento, 1);
    EXPECT_EQ(ev.detEvento.nProt, autoridade.ProtocoloDe(chave));
    std::string erros;
    // The stored document joins the event and the authority's answer, so it is checked against the
    // schema of the processed event and not against that of the request.
    EXPECT_TRUE(xml::ValidarXml(ret.XML, Schemas + "/procEventoCancNFe_v1.00.xsd", erros)) << erros << ret.XML;
    EXPECT_TRUE(rtl::FileExists(ret.NomeArquivo)) << ret.NomeArquivo;

    // Found cancelled by the query.
    ASSERT_TRUE(c.Consultar());
    EXPECT_EQ(c.WebServices().Consulta.cStat, 101);
    EXPECT_EQ(c.NotasFiscais()[0].cStat(), 101);
    // For a cancelled note the query's protocol is that of the cancellation event, no longer that
    // of the authorisation.
    EXPECT_EQ(c.WebServices().Consulta.Protocolo, ret.nProt);
    SemErros();
}

TEST_F(NFeServicosFalsos, CancellationWithoutProtocolAsksTheAuthority) {
    NotaFiscal& n = NovaNota();
    ASSERT_TRUE(nfe.Enviar(1, true));
    // Only the protocol in memory is erased; the authority still has the note. A cancellation must
    // carry this number, so the component has to get it from somewhere before it can build the
    // event.
    n.NFe().procNFe.nProt.clear();   // the answer was lost
    auto& ev = nfe.EventoNFe().Evento.New().InfEvento;
    ev.chNFe = n.NumID();
    ev.tpEvento = teCancelamento;
    ev.dhEvento = AgoraSP();
    ev.detEvento.xJust = "Erro na emissao da nota fiscal";
    const int consultas = autoridade.Requisicoes("NFeConsultaProtocolo4");
    ASSERT_TRUE(nfe.EnviarEvento(2));
    // Exactly one query was added, and it was made by EnviarEvento itself, since the test does not
    // call Consultar.
    EXPECT_EQ(autoridade.Requisicoes("NFeConsultaProtocolo4"), consultas + 1);
    EXPECT_EQ(ev.detEvento.nProt, autoridade.ProtocoloDe(n.NumID()));
    SemErros();
}

// The authority registers the cancellation but its answer is lost: the protocol
// query finds the note cancelled, with the event's protocol.
TEST_F(NFeServicosFalsos, CancellationWhoseAnswerWasLostIsFoundByTheQuery) {
    NotaFiscal& n = NovaNota();
    ASSERT_TRUE(nfe.Enviar(1, true));
    auto& ev = nfe.EventoNFe().Evento.New().InfEvento;
    ev.chNFe = n.NumID();
    ev.tpEvento = teCancelamento;
    ev.dhEvento = AgoraSP();
    ev.detEvento.xJust = "Erro na emissao da nota fiscal";
    // Lowered only after the note was authorised, so the short limit affects the event alone. The
    // scripted delay of 1500 is well above it.
    nfe.Configuracoes().WebServices().SetTimeOut(300);
    autoridade.Roteiro({"NFeRecepcaoEvento4", teste::TAutoridadeFalsa::TFalha::Demorar, 0, 1500, true});
    EXPECT_THROW(nfe.EnviarEvento(1), EREZoDFeExceptionTimeOut);
    nfe.Configuracoes().WebServices().SetTimeOut(5000);
    ASSERT_TRUE(nfe.Consultar());
    EXPECT_EQ(nfe.WebServices().Consulta.cStat, 101);
    EXPECT_EQ(n.cStat(), 101);
    const auto& eventos = *nfe.WebServices().Consulta.Retorno->procEventoNFe;
    // An ASSERT, as the line after it reads the first event and an empty list has none.
    ASSERT_GE(eventos.Count(), 1);
    EXPECT_EQ(eventos[0].RetEventoNFe.InfEvento.tpEvento, teCancelamento);
}

TEST_F(NFeServicosFalsos, DisablementKeepsTheProcInutNFe) {
    // The CNPJ is typed with its punctuation here and as bare digits in the second call; both must
    // be taken. The last two numbers are the first and last of the range, 10 to 12.
    nfe.WebServices().Inutiliza("12.345.678/0001-95", "Numeracao pulada por falha no sistema", 2024, 55, 1, 10, 12);
    auto& i = nfe.WebServices().Inutilizacao;
    EXPECT_EQ(i.cStat, 102);
    EXPECT_FALSE(i.Protocolo.empty());
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(i.XML_ProcInutNFe, Schemas + "/procInutNFe_v4.00.xsd", erros)) << erros;
    EXPECT_TRUE(rtl::FileExists(i.NomeArquivo)) << i.NomeArquivo;
    // The same range again: 563, the document kept, the run refused.
    EXPECT_THROW(nfe.WebServices().Inutiliza("12345678000195", "Numeracao pulada por falha no sistema", 2024, 55, 1,
                                             10, 12),
                 EREZoDFeException);
    // The reference i is to the same request object, so it now shows the second run. The document
    // is still filled although the run raised.
    EXPECT_EQ(i.cStat, 563);
    EXPECT_FALSE(i.XML_ProcInutNFe.empty());
    // A justification of five letters is below the 15 characters the layout asks for, so this call
    // is refused whatever the range.
    EXPECT_THROW(nfe.WebServices().Inutiliza("12345678000195", "curta", 2024, 55, 1, 10, 12), EREZoDFeException);
    SemErros();
}

TEST_F(NFeServicosFalsos, SvcAnContingencyUsesItsSectionAndEventsGoToTheirAuthority) {
    // The contingency is set twice, in the configuration and in the note's tpEmis, and a
    // contingency note also carries the time and the reason of its start. It is built by hand
    // because tpEmis is part of the key and has to be there before signing.
    nfe.Configuracoes().Geral().FormaEmissao = teSVCAN;
    NotaFiscal& n = nfe.NotasFiscais().Add();
    teste::NotaUmItem(n.NFe());
    Agora(n.NFe());
    n.NFe().Ide.tpAmb = taHomologacao;
    n.NFe().Ide.tpEmis = teSVCAN;
    n.NFe().Ide.dhCont = AgoraSP();
    n.NFe().Ide.xJust = "Autorizador normal fora do ar desde cedo";
    n.Assinar();
    ASSERT_TRUE(nfe.WebServices().Envia(1, true));
    // Requests can be counted by a piece of the path, so the section is checked along with the
    // service: the note went to SVC-AN and not to the state's usual address.
    EXPECT_EQ(autoridade.Requisicoes("/NFe_SVC-AN_H/NFeAutorizacao4"), 1);
    EXPECT_TRUE(n.Confirmada());
    // A manifestation goes to the national environment, a cancellation to
    // the contingency section of the key's state.
    auto& m = nfe.EventoNFe().Evento.New().InfEvento;
    m.chNFe = n.NumID();
    m.tpEvento = teManifDestCiencia;
    m.dhEvento = AgoraSP();
    // A manifestation is made by the receiver of the note, so its author is given here and cannot
    // be taken from the issuer in the key.
    m.CNPJ = "11222333000181";
    EXPECT_TRUE(nfe.EnviarEvento(3));
    EXPECT_EQ(autoridade.Requisicoes("/NFe_AN_H/NFeRecepcaoEvento4"), 1);
    // Disablement keeps the configured state.
    nfe.WebServices().Inutiliza("12345678000195", "Numeracao pulada por falha no sistema", 2024, 55, 1, 20, 21);
    // The contingency is still configured at this point, yet the disablement goes to the address
    // of SP.
    EXPECT_EQ(autoridade.Requisicoes("/NFe_SP_H/NFeInutilizacao4"), 1);
    SemErros();
}

TEST_F(NFeServicosFalsos, TwoEventsOfOneKeyEachGetTheirOwnAnswer) {
    NotaFiscal& n = NovaNota();
    ASSERT_TRUE(nfe.Enviar(1, true));
    // The two events share key and type, which leaves the sequence number as what tells their
    // answers apart.
    for (int seq : {1, 2}) {
        auto& e = nfe.EventoNFe().Evento.New().InfEvento;
        e.chNFe = n.NumID();
        e.tpEvento = teCCe;
        e.nSeqEvento = seq;
        e.dhEvento = AgoraSP();
        e.detEvento.xCorrecao = "Correcao numero " + std::to_string(seq) + " do endereco";
        e.detEvento.SetxCondUso("");
    }
    ASSERT_TRUE(nfe.EnviarEvento(4));   // answered in reverse order
    const auto& a = nfe.EventoNFe().Evento[0].RetInfEvento;
    const auto& b = nfe.EventoNFe().Evento[1].RetInfEvento;
    EXPECT_EQ(a.cStat, 135);
    EXPECT_EQ(b.cStat, 135);
    EXPECT_NE(a.nProt, b.nProt);
    // In the answer, nSeqEvento is followed directly by dhRegEvento, an element the request does
    // not have. The search therefore looks at the authority's half of the document, where crossed
    // answers would show the other number.
    EXPECT_NE(a.XML.find("<nSeqEvento>1</nSeqEvento><dhRegEvento>"), std::string::npos);
    EXPECT_NE(b.XML.find("<nSeqEvento>2</nSeqEvento><dhRegEvento>"), std::string::npos);
    EXPECT_NE(a.NomeArquivo, b.NomeArquivo);
    SemErros();
}

TEST_F(NFeServicosFalsos, ZippedBatchAndLimitsBeforeSigning) {
    NotaFiscal& n = NovaNota();
    ASSERT_TRUE(nfe.WebServices().Envia(1, true, true));
    EXPECT_TRUE(n.Confirmada());
    // The zipped form changes more than the content: the message element has another name and the
    // SOAP action ends in ZIP. Sending zipped content under the plain names would call another
    // operation.
    EXPECT_EQ(nfe.WebServices().Enviar.BodyElement, "nfeDadosMsgZip");
    EXPECT_TRUE(nfe.WebServices().Enviar.SoapAction.ends_with("ZIP"));
    // 51 notes: refused before any is signed.
    nfe.NotasFiscais().Clear();
    // The notes are filled but not signed. The limit is 50, so one more makes the batch too large.
    for (int i = 0; i < 51; ++i) teste::NotaUmItem(nfe.NotasFiscais().Add().NFe());
    EXPECT_THROW(nfe.Enviar(2, true), EREZoDFeException);
    // A note gets its XML when it is signed, so an empty text in each of them shows that the count
    // was checked before any work on the notes began.
    for (int i = 0; i < 51; ++i) EXPECT_TRUE(nfe.NotasFiscais()[i].XMLOriginal().empty());
    SemErros();
}

TEST_F(NFeServicosFalsos, TaxpayerQueryAndMatoGrossoBody) {
    auto& c = nfe.WebServices().ConsultaCadastro;
    // The first query leaves UF unset and goes out with the configured state; the second sets it.
    c.CNPJ = "12345678000195";
    ASSERT_TRUE(c.Executar());
    EXPECT_EQ(c.cStat, 111);
    ASSERT_EQ(c.RetConsCad->InfCad.Count(), 1);
    EXPECT_EQ(c.RetConsCad->InfCad[0].xNome, "EMPRESA TESTE LTDA");
    // The state is given in lower case and must still lead to the section NFe_MT_H.
    c.UF = "mt";
    ASSERT_TRUE(c.Executar());
    EXPECT_NE(c.EnvelopeSoap.find("<consultaCadastro xmlns="), std::string::npos);
    // For this state the message sits inside an extra consultaCadastro element that carries the
    // namespace, and nfeDadosMsg has none of its own. After the run BodyElement is nfeDadosMsg
    // again, so a later query for another state is not affected.
    EXPECT_NE(c.EnvelopeSoap.find("<nfeDadosMsg><ConsCad"), std::string::npos);
    EXPECT_EQ(c.BodyElement, "nfeDadosMsg");
    EXPECT_EQ(autoridade.Requisicoes("/NFe_MT_H/CadConsultaCadastro4"), 1);
    SemErros();
}

TEST_F(NFeServicosFalsos, CscAdministrationKeepsItsHeaderAndGenericSenderTakesTheBody) {
    nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    auto& csc = nfe.WebServices().AdministrarCSCNFCe;
    csc.RaizCNPJ = "12345678";
    csc.indOP = ioConsultaCSC;
    ASSERT_TRUE(csc.Executar());
    // Requests of layout 4.00 go out without a SOAP header; this service is the exception and must
    // still have one.
    EXPECT_NE(csc.EnvelopeSoap.find("<soap12:Header><nfeCabecMsg"), std::string::npos);
    ASSERT_EQ(csc.retAdmCSCNFCe->dadosCsc.Count(), 1);
    EXPECT_EQ(csc.retAdmCSCNFCe->dadosCsc[0].codigoCsc, "ABCDEF0123456789");

    // The generic sender: the Body of an answer with another prefix.
    nfe.Configuracoes().Geral().SetModeloDF(moNFe);
    auto& g = nfe.WebServices().EnvioWebService;
    // The generic sender does not use the services table: address, action and message are all
    // given by the caller.
    g.URLEnvio = autoridade.Url("NFe_SP_H/NFeStatusServico4");
    g.SoapActionEnvio = "http://www.portalfiscal.inf.br/nfe/wsdl/NFeStatusServico4";
    g.XMLEnvio = "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb><cUF>35"
                 "</cUF><xServ>STATUS</xServ></consStatServ>";
    autoridade.Roteiro({"NFeStatusServico4", teste::TAutoridadeFalsa::TFalha::OutroPrefixo});
    ASSERT_TRUE(g.Executar());
    // The version comes out as 4.00, the value of the versao attribute in the message given above;
    // the test does not set it anywhere else.
    EXPECT_EQ(g.Versao(), "4.00");
    EXPECT_NE(g.RetWS.find("<cStat>107</cStat>"), std::string::npos) << g.RetWS;
}

std::string DocZip(const std::string& nsu, const std::string& schema, const std::string& xml) {
    // The document is compressed with gzip and then written in Base64, the form in which the
    // distribution service packs each document. Base64 has no markup characters, so the result can
    // stand in the element without escaping.
    return "<docZip NSU=\"" + nsu + "\" schema=\"" + schema + "\">" + rtl::Base64Encode(rtl::GzipCompress(xml)) +
           "</docZip>";
}

TEST_F(NFeServicosFalsos, DistributionNamesCleansAndSavesByTheSwitches) {
    auto& a = nfe.Configuracoes().Arquivos();
    a.DownloadDFe.PathDownload = pasta + "/down";
    a.SalvarEvento = false;
    // Nothing found.
    EXPECT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"));
    // Finding nothing is a good result: the call before this line answers true and 137 is kept as
    // the code.
    EXPECT_EQ(nfe.WebServices().DistribuicaoDFe.retDistDFeInt->cStat, 137);

    const std::string ns = "xmlns=\"http://www.portalfiscal.inf.br/nfe\"";
    const std::string chave = "35241212345678000195550010000000101123456784";
    const std::string resumo = "<resNFe versao=\"1.01\" " + ns + "><chNFe>" + chave +
                               "</chNFe><CNPJ>12345678000195</CNPJ><xNome>Loja</xNome><IE>111</IE><dhEmi>"
                               "2024-12-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF><vNF>150.25</vNF><digVal>AAAA</digVal>"
                               "<dhRecbto>2024-12-01T10:00:05-03:00</dhRecbto><nProt>135240000000001</nProt><cSitNFe>1"
                               "</cSitNFe></resNFe>";
    const std::string evento = "<resEvento versao=\"1.01\" " + ns + "><cOrgao>35</cOrgao><CNPJ>12345678000195</CNPJ>"
                               "<chNFe>" + chave + "</chNFe><dhEvento>2024-12-02T10:00:00-03:00</dhEvento><tpEvento>"
                               "110111</tpEvento><nSeqEvento>1</nSeqEvento><xEvento>Cancelamento</xEvento><dhRecbto>"
                               "2024-12-02T10:00:05-03:00</dhRecbto><nProt>135240000000002</nProt></resEvento>";
    const std::string nota = "<nfeProc versao=\"4.00\" " + ns + "><NFe " + ns + "><infNFe versao=\"4.00\" Id=\"NFe" +
                             chave + "\"><emit><CNPJ>12345678000195</CNPJ><xNome>Loja</xNome></emit><total>"
                             "<ICMSTot><vNF>150.25</vNF></ICMSTot></total></infNFe></NFe></nfeProc>";
    const std::string cte = "<cteProc versao=\"4.00\" xmlns=\"http://www.portalfiscal.inf.br/cte\"><CTe/></cteProc>";
    // A summary whose key would climb out of the folder: no key of the
    // layout's form, it is refused and saved nowhere.
    const std::string hostil = "<resNFe versao=\"1.01\" " + ns + "><chNFe>../../x</chNFe><CNPJ>12345678000195</CNPJ>"
                               "</resNFe>";
    // Five packages in a fixed order, each with its own NSU: a summary, an event, a full note, a
    // document of another namespace and a summary with a malformed key. The positions matter, as
    // the checks below go by index.
    autoridade.Distribuicao(DocZip("000000000000001", "resNFe_v1.01.xsd", resumo) +
                            DocZip("000000000000002", "resEvento_v1.01.xsd", evento) +
                            DocZip("000000000000003", "procNFe_v4.00.xsd", nota) +
                            DocZip("000000000000004", "procCTe_v4.00.xsd", cte) +
                            DocZip("000000000000005", "resNFe_v1.01.xsd", hostil));
    ASSERT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"));
    auto& d = nfe.WebServices().DistribuicaoDFe;
    EXPECT_EQ(d.retDistDFeInt->cStat, 138);
    ASSERT_EQ(d.retDistDFeInt->docZip.Count(), 5);
    // Of the five packages three get a file name. The cteProc belongs to another namespace and the
    // malformed summary is refused, yet both still count among the five in docZip.
    ASSERT_EQ(d.ListaArqs.size(), 3u);
    EXPECT_TRUE(d.ListaArqs[0].ends_with("/" + chave + "-resNFe.xml"));
    // The name is built from the event type 110111, the note's key and the sequence number in two
    // digits, 01, so that several events of one note do not share a file.
    EXPECT_TRUE(d.ListaArqs[1].ends_with("/110111" + chave + "01-resEventoNFe.xml"));
    EXPECT_TRUE(d.ListaArqs[2].ends_with("/" + chave + "-nfe.xml"));
    EXPECT_TRUE(rtl::FileExists(d.ListaArqs[0]));
    EXPECT_FALSE(rtl::FileExists(d.ListaArqs[1]));   // events only with SalvarEvento
    EXPECT_TRUE(rtl::FileExists(d.ListaArqs[2]));
    // The refusal is written on the package itself and does not raise, so one bad document does
    // not cost the caller the four others in the same answer.
    EXPECT_NE(d.retDistDFeInt->docZip[4].Recusa.find("Valor inválido em chNFe: '../../x'"), std::string::npos)
        << d.retDistDFeInt->docZip[4].Recusa;
    SemErros();
}


// Answers written here by hand from the published return layouts (retEnviNFe,
// retConsReciNFe, retConsSitNFe 4.00), with the prefixes real authorisers
// choose for their namespaces: on the payload, on the result wrapper, or
// declared once on the envelope.
namespace feita_a_mao {

const std::string NsNFe = "http://www.portalfiscal.inf.br/nfe";

// What ties a hand-written protocol to a signed note. digVal has to be the note's own digest,
// because the component compares the two and refuses the protocol when they differ.
struct TNota {
    std::string chave, digVal, nProt;
};

// "<p:tag>valor</p:tag>" (no prefix when p is empty).
std::string T(const std::string& p, const std::string& tag, const std::string& valor) {
    const std::string n = p.empty() ? tag : p + ":" + tag;
    return "<" + n + ">" + valor + "</" + n + ">";
}

// Brasília's clock, as the authority writes it.
std::string Agora() { return teste::Agora(); }

std::string ProtNFe(const std::string& p, const TNota& n, int cStat = 100) {
    // The group declares no namespace of its own: p must already be declared by Abre on the root
    // or by the envelope. The component later takes this group out of its surroundings and has to
    // carry the declaration along. The reason text always speaks of an authorisation, whatever
    // cStat is passed.
    const std::string q = p.empty() ? "" : p + ":";
    return "<" + q + "protNFe versao=\"4.00\"><" + q + "infProt Id=\"ID" + n.nProt + "\">" + T(p, "tpAmb", "2") +
           T(p, "verAplic", "SP_NFE_PL009_V4") + T(p, "chNFe", n.chave) + T(p, "dhRecbto", Agora()) +
           T(p, "nProt", n.nProt) + T(p, "digVal", n.digVal) + T(p, "cStat", std::to_string(cStat)) +
           T(p, "xMotivo", "Autorizado o uso da NF-e") + "</" + q + "infProt></" + q + "protNFe>";
}

// The root's start: "<p:raiz xmlns:p=... versao=...>" (the declaration left
// out when the envelope makes it).
std::string Abre(const std::string& p, const std::string& raiz, bool declarar = true) {
    const std::string q = p.empty() ? "" : p + ":";
    std::string r = "<" + q + raiz;
    // For p = ns2 and root retEnviNFe this gives <ns2:retEnviNFe xmlns:ns2="..." versao="4.00">;
    // for an empty p the namespace is declared as the default one. With declarar false the caller
    // must pass the same declaration to Envelope, or the answer is not well-formed with respect to
    // namespaces.
    if (declarar) r += p.empty() ? " xmlns=\"" + NsNFe + "\"" : " xmlns:" + p + "=\"" + NsNFe + "\"";
    return r + " versao=\"4.00\">";
}
std::string Fecha(const std::string& p, const std::string& raiz) {
    return "</" + (p.empty() ? raiz : p + ":" + raiz) + ">";
}

std::string Cabeca(const std::string& p, const std::string& cStat, const std::string& xMotivo) {
    // Fits the answers to a sending and to a protocol query. The receipt's answer has nRec between
    // verAplic and cStat, so the test that needs one writes its elements out.
    return T(p, "tpAmb", "2") + T(p, "verAplic", "SP_NFE_PL009_V4") + T(p, "cStat", cStat) + T(p, "xMotivo", xMotivo) +
           T(p, "cUF", "35") + T(p, "dhRecbto", Agora());
}

// SOAP 1.2 around the payload: the wrapper of the service's operation with
// prefix w (none: default namespace), and the envelope declaring
// `declaracoes` besides its own.
std::string Envelope(const std::string& servico, const std::string& w, const std::string& payload,
                     const std::string& declaracoes = "") {
    // The wrapper's namespace is that of the operation and ends in the service's name, while the
    // payload inside is in the NF-e namespace. With an empty w the wrapper becomes the default
    // namespace, so a payload without a prefix must declare its own.
    const std::string ns = NsNFe + "/wsdl/" + servico;
    const std::string abre = w.empty() ? "<nfeResultMsg xmlns=\"" + ns + "\">"
                                       : "<" + w + ":nfeResultMsg xmlns:" + w + "=\"" + ns + "\">";
    const std::string fecha = w.empty() ? "</nfeResultMsg>" : "</" + w + ":nfeResultMsg>";
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?><env:Envelope xmlns:env=\"http://www.w3.org/2003/05/"
           "soap-envelope\"" + declaracoes + "><env:Body>" + abre + payload + fecha + "</env:Body></env:Envelope>";
}

}  // namespace feita_a_mao

// Each form a prefixed answer takes: the note authorised with its protocol,
// its nfeProc valid by its schema (the namespace its protocol takes from the
// answer declared on it) and stored.
TEST_F(NFeServicosFalsos, PrefixedAnswersAuthoriseTheNote) {
    namespace m = feita_a_mao;
    // The script is a function because a protocol can only be written once the note is signed and
    // its key and digest are known. It is a std::function, since these lambdas capture passo.
    struct Caso {
        const char* nome;
        bool sincrono;
        std::function<std::vector<teste::TAutoridadeFalsa::TPasso>(const m::TNota&)> roteiro;
    };
    using P = teste::TAutoridadeFalsa::TPasso;
    const auto passo = [](const char* servico, std::string corpo) {
        P p;
        p.Servico = servico;
        // The text is captured by value: the fake calls this function later, when the request
        // arrives, and the local string it came from is gone by then.
        p.Resposta = [corpo](const std::string&) { return corpo; };
        return p;
    };
    const Caso casos[] = {
        {"synchronous, payload prefixed", true,
         [&](const m::TNota& n) {
             return std::vector<P>{passo("NFeAutorizacao4",
                                         m::Envelope("NFeAutorizacao4", "", m::Abre("ns2", "retEnviNFe") +
                                                                                m::Cabeca("ns2", "104", "Lote processado") +
                                                                                m::ProtNFe("ns2", n) +
                                                                                m::Fecha("ns2", "retEnviNFe")))};
         }},
        {"synchronous, prefix declared on the envelope", true,
         [&](const m::TNota& n) {
             // The hardest form for the reader: the payload's prefix is declared outside the
             // payload, on the envelope. The protocol copied into the nfeProc must be given that
             // declaration, or the stored document does not parse.
             return std::vector<P>{passo("NFeAutorizacao4",
                                         m::Envelope("NFeAutorizacao4", "ns3",
                                                     m::Abre("nfe", "retEnviNFe", false) +
                                                         m::Cabeca("nfe", "104", "Lote processado") +
                                                         m::ProtNFe("nfe", n) + m::Fecha("nfe", "retEnviNFe"),
                                                     " xmlns:nfe=\"" + m::NsNFe + "\""))};
         }},
        {"synchronous, wrapper prefixed", true,
         [&](const m::TNota& n) {
             return std::vector<P>{passo("NFeAutorizacao4",
                                         m::Envelope("NFeAutorizacao4", "ns3", m::Abre("", "retEnviNFe") +
                                                                                   m::Cabeca("", "104", "Lote processado") +
                                                                                   m::ProtNFe("", n) +
                                                                                   m::Fecha("", "retEnviNFe")))};
         }},
        {"asynchronous 103, then the receipt's 104, prefixed", false,
         [&](const m::TNota& n) {
             // The same receipt number goes into the 103 answer and into the later 104, as the
             // query is made with the number the sending returned.
             const std::string recibo = "351000000012345";
             return std::vector<P>{
                 passo("NFeAutorizacao4",
                       m::Envelope("NFeAutorizacao4", "ns3",
                                   m::Abre("ns2", "retEnviNFe") + m::Cabeca("ns2", "103", "Lote recebido com sucesso") +
                                       "<ns2:infRec>" + m::T("ns2", "nRec", recibo) + m::T("ns2", "tMed", "1") +
                                       "</ns2:infRec>" + m::Fecha("ns2", "retEnviNFe"))),
                 passo("NFeRetAutorizacao4",
                       m::Envelope("NFeRetAutorizacao4", "ns3",
                                   m::Abre("ns2", "retConsReciNFe") + m::T("ns2", "tpAmb", "2") +
                                       m::T("ns2", "verAplic", "SP_NFE_PL009_V4") + m::T("ns2", "nRec", recibo) +
                                       m::T("ns2", "cStat", "104") + m::T("ns2", "xMotivo", "Lote processado") +
                                       m::T("ns2", "cUF", "35") + m::T("ns2", "dhRecbto", m::Agora()) +
                                       m::ProtNFe("ns2", n) + m::Fecha("ns2", "retConsReciNFe")))};
         }},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        nfe.NotasFiscais().Clear();
        NotaFiscal& n = NovaNota(++numero);
        // The protocol is made of 11 fixed digits and 4 that follow the case, 1001 for the first,
        // which gives the 15 digits the schema asks for and a different number for each note.
        const m::TNota dados{n.NumID(), n.NFe().signature.DigestValue, "13527000000" + std::to_string(1000 + numero)};
        // The steps are queued before the sending. The asynchronous case has two, each for its own
        // service, and both must be in place because Envia goes from the sending to the receipt
        // query by itself.
        for (auto& p : c.roteiro(dados)) autoridade.Roteiro(p);
        // An exception becomes a failure with its text, and the loop goes on to the remaining
        // forms instead of ending the test at the first one that cannot be read.
        try {
            EXPECT_TRUE(nfe.WebServices().Envia(numero, c.sincrono));
        } catch (const std::exception& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(n.Confirmada());
        EXPECT_EQ(n.NFe().procNFe.nProt, dados.nProt);
        std::string erros;
        EXPECT_TRUE(xml::ValidarXml(n.XMLOriginal(), Schemas + "/procNFe_v4.00.xsd", erros)) << erros << n.XMLOriginal();
        // The file and the text in memory must be the same bytes, so that what is delivered later
        // is the document that was just validated.
        EXPECT_EQ(rtl::ReadFileBytes(n.CalcularNomeArquivoCompleto()), n.XMLOriginal());
    }
}

// A prefixed protocol query settles a note whose answer was lost; one that
// cannot be read is refused by name, its text kept in the log, never a
// success.
TEST_F(NFeServicosFalsos, PrefixedQuerySettlesTheNoteAndAnUnreadableOneIsRefused) {
    namespace m = feita_a_mao;
    std::vector<std::string> log;
    // The handler's second parameter lets it declare the error dealt with. It is left untouched
    // here, so the exceptions reach the test while the lines are recorded.
    nfe.OnGerarLog = [&](const std::string& linha, bool&) { log.push_back(linha); };
    NotaFiscal& n = NovaNota();
    const m::TNota dados{n.NumID(), n.NFe().signature.DigestValue, "135270000009876"};
    const auto consulta = [&](std::string corpo) {
        teste::TAutoridadeFalsa::TPasso p;
        p.Servico = "NFeConsultaProtocolo4";
        p.Resposta = [corpo](const std::string&) { return corpo; };
        autoridade.Roteiro(p);
    };
    // No cStat at all: unreadable.
    const std::string semCStat =
        m::Envelope("NFeConsultaProtocolo4", "ns3",
                    m::Abre("ns2", "retConsSitNFe") + m::T("ns2", "tpAmb", "2") + m::T("ns2", "verAplic", "SP") +
                        m::T("ns2", "xMotivo", "Autorizado o uso da NF-e") + m::T("ns2", "chNFe", dados.chave) +
                        m::Fecha("ns2", "retConsSitNFe"));
    consulta(semCStat);
    nfe.WebServices().Consulta.SetNFeChave(dados.chave);
    try {
        nfe.WebServices().Consulta.Executar();
        ADD_FAILURE() << "an unreadable answer is no answer";
    } catch (const EREZoDFeException& e) {
        EXPECT_NE(e.Message().find("Resposta ilegível do webservice: falta cStat"), std::string::npos) << e.Message();
    }
    bool guardada = false;
    // Both pieces have to be in one log line: the reason of the refusal and the text received. Two
    // separate lines would not tell which answer could not be read.
    for (const auto& l : log) guardada = guardada || (l.find("Resposta ilegível") != std::string::npos &&
                                                     l.find("<ns2:xMotivo>Autorizado") != std::string::npos);
    EXPECT_TRUE(guardada) << "the text received goes to the log";
    // A 100 without its protocol group: unreadable too.
    consulta(m::Envelope("NFeConsultaProtocolo4", "ns3",
                         m::Abre("ns2", "retConsSitNFe") + m::Cabeca("ns2", "100", "Autorizado o uso da NF-e") +
                             m::T("ns2", "chNFe", dados.chave) + m::Fecha("ns2", "retConsSitNFe")));
    // The code alone says authorised, but without the protocol group there is nothing to write
    // into the note. Taking this as a success would leave a note marked as authorised with no
    // protocol to prove it.
    EXPECT_THROW(nfe.WebServices().Consulta.Executar(), EREZoDFeException);
    EXPECT_FALSE(n.Confirmada());
    // The sound answer, prefixed, settles the note.
    consulta(m::Envelope("NFeConsultaProtocolo4", "ns3",
                         m::Abre("ns2", "retConsSitNFe") + m::Cabeca("ns2", "100", "Autorizado o uso da NF-e") +
                             m::T("ns2", "chNFe", dados.chave) + m::ProtNFe("ns2", dados) +
                             m::Fecha("ns2", "retConsSitNFe")));
    EXPECT_TRUE(nfe.WebServices().Consulta.Executar());
    EXPECT_EQ(nfe.WebServices().Consulta.cStat, 100);
    EXPECT_TRUE(n.Confirmada());
    EXPECT_EQ(n.NFe().procNFe.nProt, dados.nProt);
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(n.XMLOriginal(), Schemas + "/procNFe_v4.00.xsd", erros)) << erros;
    // The log handler taking the error: the query by key answers false.
    nfe.OnGerarLog = [&](const std::string&, bool& tratado) { tratado = true; };
    // The same unreadable answer as at the start, but now the handler sets its flag to true. The
    // error is not raised any more, and the call must still not report success: it answers false.
    consulta(semCStat);
    EXPECT_FALSE(nfe.Consultar(dados.chave));
}

// Answers generated over the forms the return layouts (retEnviNFe,
// retConsReciNFe, retConsSitNFe 4.00) and SOAP allow (RespostaGerada.h), the
// optional group the receipt's cMsg/xMsg, the receipt's protocols in any
// order, run through the component's calls.
namespace gerada {

struct TProtocolo {
    std::string chave, digVal, nProt;
    int cStat = 100;
    // The two codes the tests take as an authorisation; the rest count as a refusal and bring
    // neither protocol number nor digest.
    bool Autorizado() const { return cStat == 100 || cStat == 150; }
};

// Builds the protocol group in the form drawn for b. A refusal such as 539 has no nProt, digVal or
// Id and says "Rejeicao: codigo 539"; an authorisation has both elements, and its Id is left out
// when the form says so, since the attribute is optional.
std::string Protocolo(const teste::TConstrutorResposta& b, const TProtocolo& p) {
    std::string inf = b.E("tpAmb", "2") + b.E("verAplic", "SVRS202401") + b.E("chNFe", p.chave) +
                      b.E("dhRecbto", teste::Agora());
    if (p.Autorizado()) inf += b.E("nProt", p.nProt) + b.E("digVal", p.digVal);
    inf += b.E("cStat", std::to_string(p.cStat)) +
           b.E("xMotivo", p.Autorizado() ? "Autorizado o uso da NF-e" : "Rejeicao: codigo " + std::to_string(p.cStat));
    const std::string id = b.Forma().semId || !p.Autorizado() ? "" : " Id=\"ID" + p.nProt + "\"";
    return b.Grupo("protNFe", " versao=\"4.00\"", b.Grupo("infProt", id, inf));
}

std::string Cabeca(const teste::TConstrutorResposta& b, int cStat, const std::string& xMotivo) {
    return b.E("tpAmb", "2") + b.E("verAplic", "SVRS202401") + b.E("cStat", std::to_string(cStat)) +
           b.E("xMotivo", xMotivo) + b.E("cUF", "35") + b.E("dhRecbto", teste::Agora());
}

}  // namespace gerada

// Each generated answer ends as its codes say: a note answered 100 or 150
// authorised with its protocol and its nfeProc stored valid by the schema, a
// note refused left unauthorised with no nfeProc, whatever form carried it.
TEST_F(NFeServicosFalsos, GeneratedAnswersEndAsTheirCodesSay) {
    namespace g = gerada;
    const unsigned semente = 18800;
    // The engine's sequence for a given seed is fixed by the C++ standard, so the draws repeat
    // from run to run and a failing case can be met again. The order of the draws is part of this:
    // adding one in the middle changes the cases after it.
    std::mt19937 sorteio(semente);
    // Gives a number from 0 to n - 1. Taking the remainder avoids the standard distributions,
    // whose results differ between libraries for the same seed.
    const auto um = [&](int n) { return static_cast<int>(sorteio() % static_cast<unsigned>(n)); };
    const int recusas[] = {539, 225, 233, 204};
    std::map<std::string, int> cobertura;
    int numero = 0;
    for (int caso = 0; caso < 48; ++caso) {
        const teste::TConstrutorResposta b(teste::TFormaResposta::Sortear(sorteio, "nfe"),
                                           "http://www.portalfiscal.inf.br/nfe");
        const int servico = um(3);   // 0 synchronous, 1 asynchronous batch of two, 2 query
        SCOPED_TRACE(std::string(servico == 0 ? "sincrono " : servico == 1 ? "lote " : "consulta ") + b.Forma().Nome());
        nfe.NotasFiscais().Clear();
        std::vector<NotaFiscal*> notas;
        std::vector<g::TProtocolo> protocolos;
        // Only the asynchronous service gets two notes, which is what allows the protocols to come
        // in another order than the notes.
        for (int k = 0; k < (servico == 1 ? 2 : 1); ++k) {
            NotaFiscal& n = NovaNota(++numero);
            // Pointers into the component's collection, used until the Clear at the start of the
            // next case. The list of protocols is filled in the same order, so index k means the
            // same note in both.
            notas.push_back(&n);
            // One draw in three gives a refusal, taken from the four codes above; the others are
            // split between 100 and 150. In a batch each note draws for itself, so an authorised
            // and a refused note can share one answer.
            const int cStat = um(3) == 0 ? recusas[um(4)] : (um(2) ? 100 : 150);
            protocolos.push_back({n.NumID(), n.NFe().signature.DigestValue, "13527" + std::to_string(1000000000 + numero), cStat});
        }
        const auto passo = [&](const char* servicoNome, std::string corpo) {
            teste::TAutoridadeFalsa::TPasso p;
            p.Servico = servicoNome;
            p.Resposta = [corpo](const std::string&) { return corpo; };
            autoridade.Roteiro(p);
        };
        try {
            if (servico == 0) {
                passo("NFeAutorizacao4",
                      b.Envelope("NFeAutorizacao4", "nfeResultMsg",
                                 b.Raiz("retEnviNFe", g::Cabeca(b, 104, "Lote processado") + g::Protocolo(b, protocolos[0]))));
                // The batch code is 104 even where the note was refused: the outcome is in the
                // protocol's own cStat, and reading the batch code alone would take a refusal for
                // an authorisation.
                nfe.WebServices().Envia(numero, true);
            } else if (servico == 1) {
                // Eight fixed digits and seven that follow the note's number make the 15 of a
                // receipt.
                const std::string recibo = "35100000" + std::to_string(1000000 + numero);
                passo("NFeAutorizacao4",
                      b.Envelope("NFeAutorizacao4", "nfeResultMsg",
                                 b.Raiz("retEnviNFe", g::Cabeca(b, 103, "Lote recebido com sucesso") +
                                                          b.Grupo("infRec", "", b.E("nRec", recibo) + b.E("tMed", "1")))));
                const auto retorno = [&](int cStat, const std::string& xMotivo, const std::string& prots) {
                    const std::string msg =
                        b.Forma().opcional ? b.E("cMsg", "1") + b.E("xMsg", "Mensagem da SEFAZ") : "";
                    return b.Envelope("NFeRetAutorizacao4", "nfeResultMsg",
                                      b.Raiz("retConsReciNFe", b.E("tpAmb", "2") + b.E("verAplic", "SVRS202401") +
                                                                   b.E("nRec", recibo) + b.E("cStat", std::to_string(cStat)) +
                                                                   b.E("xMotivo", xMotivo) + b.E("cUF", "35") +
                                                                   b.E("dhRecbto", teste::Agora()) + msg + prots));
                };
                // In about half of the batches a 105 comes first, so the receipt is queried twice.
                // The wait between the two queries is only recorded, thanks to the function set in
                // SetUp.
                if (um(2)) {
                    passo("NFeRetAutorizacao4", retorno(105, "Lote em processamento", ""));
                    ++cobertura["105 antes do 104"];
                }
                // The protocols come in the order of the notes or reversed. The checks at the end
                // go by note, so a reader that matched them by position would fail on the reversed
                // batches.
                const bool invertidos = um(2);
                cobertura[invertidos ? "protocolos invertidos" : "protocolos em ordem"]++;
                passo("NFeRetAutorizacao4",
                      retorno(104, "Lote processado",
                              invertidos ? g::Protocolo(b, protocolos[1]) + g::Protocolo(b, protocolos[0])
                                         : g::Protocolo(b, protocolos[0]) + g::Protocolo(b, protocolos[1])));
                nfe.WebServices().Envia(numero, false);
            } else {
                const g::TProtocolo& p = protocolos[0];
                // A note the authority has not got answers 217, without protocol.
                passo("NFeConsultaProtocolo4",
                      b.Envelope("NFeConsultaProtocolo4", "nfeResultMsg",
                                 b.Raiz("retConsSitNFe",
                                        g::Cabeca(b, p.Autorizado() ? p.cStat : 217,
                                                  p.Autorizado() ? "Autorizado o uso da NF-e"
                                                                 : "Rejeicao: NF-e nao consta na base de dados da SEFAZ") +
                                            b.E("chNFe", p.chave) + (p.Autorizado() ? g::Protocolo(b, p) : ""))));
                nfe.WebServices().Consulta.SetNFeChave(p.chave);
                // The return value is not checked, because a refusal may come back as false or as
                // an exception. The state of the note below decides.
                nfe.WebServices().Consulta.Executar();
            }
        } catch (const std::exception& e) {
            // A refusal may be raised; an authorisation never is.
            bool recusada = false;
            // An exception is accepted as soon as one note of the case was refused. In a mixed
            // batch this does not excuse the authorised note, which is still checked after the
            // catch.
            for (const auto& p : protocolos) recusada = recusada || !p.Autorizado();
            if (!recusada) ADD_FAILURE() << e.what();
        }
        for (size_t k = 0; k < notas.size(); ++k) {
            const NotaFiscal& n = *notas[k];
            const g::TProtocolo& p = protocolos[k];
            cobertura[std::string(servico == 0 ? "sincrono " : servico == 1 ? "lote " : "consulta ") +
                      (p.Autorizado() ? std::to_string(p.cStat) : "recusa")]++;
            EXPECT_EQ(n.Confirmada(), p.Autorizado()) << p.cStat;
            const std::string arquivo = n.CalcularNomeArquivoCompleto();
            if (p.Autorizado()) {
                EXPECT_EQ(n.NFe().procNFe.nProt, p.nProt);
                std::string erros;
                EXPECT_TRUE(xml::ValidarXml(n.XMLOriginal(), Schemas + "/procNFe_v4.00.xsd", erros))
                    << erros << n.XMLOriginal();
                EXPECT_EQ(rtl::ReadFileBytes(arquivo), n.XMLOriginal());
            } else {
                // A refused note must show no trace of authorisation: no protocol in the object,
                // no nfeProc in its text and, where a file was stored, none in the file either.
                EXPECT_TRUE(n.NFe().procNFe.nProt.empty()) << n.NFe().procNFe.nProt;
                EXPECT_EQ(n.XMLOriginal().find("nfeProc"), std::string::npos);
                if (rtl::FileExists(arquivo)) {
                    EXPECT_EQ(rtl::ReadFileBytes(arquivo).find("nfeProc"), std::string::npos) << "stored as authorised";
                }
            }
        }
        b.Forma().Contar(cobertura);
    }
    std::string resumo = "semente " + std::to_string(semente) + ":";
    for (const auto& [forma, vezes] : cobertura) resumo += "\n  " + forma + ": " + std::to_string(vezes);
    // The counts are printed and not asserted. They show which forms, services and codes this seed
    // really reached, which is worth a look after the number of cases or the order of the draws
    // changes.
    std::printf("%s\n", resumo.c_str());
}

// Answers of the event, status and distribution services made by a walk of
// their return schemas (gerar_documentos.py, the codes made to answer the
// request by acerto_retorno.py), each judged by xmllint, put in the forms
// of RespostaGerada.h (the prefixed payload judged again) and run through
// the component's calls: every value the component reads is the one the
// answer holds, an event registered only where the authority registered it,
// with its procEventoNFe valid by the schema.
namespace gerada {

// Generates answers from a schema. A name that starts with a slash is used as a full path, which
// serves the converted manifestation schema; any other is looked up under Schemas. The list mais
// goes to the generator as further arguments, such as elements to require or values to fix.
std::vector<xml::teste::TDocumentoGerado> Respostas(const std::string& esquema, const std::string& raiz,
                                                    unsigned semente, int quantos, std::vector<std::string> mais) {
    return teste::RespostasGeradas(QUARV_SOURCE_DIR, esquema.starts_with("/") ? esquema : Schemas + "/" + esquema,
                                   raiz, semente, quantos, std::move(mais),
                                   xml::teste::PastaTeste("nfe-ws/geradas/" + rtl::ExtractFileName(esquema)));
}
std::string NaForma(const teste::TConstrutorResposta& b, const std::string& doc, const std::string& esquema) {
    return teste::NaFormaJulgada(b, doc, esquema.starts_with("/") ? esquema : Schemas + "/" + esquema);
}
using teste::CodigoGerado;
using teste::DataGerada;
using teste::InstanteGeradoNoEstado;

// The manifestation's return schema as published holds Latin-1 bytes in a
// comment under its UTF-8 declaration, which no parser takes: a copy in the
// encoding it declares, beside the schemas it includes.
std::string EsquemaRetornoManifestacao(const std::string& pasta) {
    rtl::ForceDirectories(pasta);
    // The included schemas are copied byte for byte beside the converted one, because the includes
    // are resolved relative to the file that names them.
    for (const char* f : {"leiauteConfRecebto_v1.00.xsd", "tiposBasico_v1.03.xsd", "xmldsig-core-schema_v1.01.xsd"})
        xml::teste::GravarArquivo(pasta + "/" + f, rtl::ReadFileBytes(Schemas + "/" + f));
    const std::string destino = pasta + "/retEnvConfRecebto_v1.00.xsd";
    // Just this file is converted, from Latin-1 to UTF-8. The path returned has to start with a
    // slash: Respostas and NaForma would otherwise look for it under Schemas.
    xml::teste::GravarArquivo(
        destino, rtl::ToUtf8(rtl::ReadFileBytes(Schemas + "/retEnvConfRecebto_v1.00.xsd"), rtl::TEncoding::ISO8859_1));
    return destino;
}

}  // namespace gerada

TEST_F(NFeServicosFalsos, GeneratedEventAnswersAreReadByValue) {
    namespace g = gerada;
    using teste::ValorGerado;
    NotaFiscal& n = NovaNota();
    // The events need a note the authority knows. The cancellation in particular takes its
    // protocol from this note, so it has to be authorised before the loop starts.
    ASSERT_TRUE(nfe.Enviar(1, true));
    const std::string chave = n.NumID();
    const struct {
        const char* esquema;
        const char* proc;
        TpcnTpEvento tipo;
        const char* codigo;
    } tipos[] = {
        {"retEnvEventoCancNFe_v1.00.xsd", "procEventoCancNFe_v1.00.xsd", teCancelamento, "110111"},
        {"retEnvCCe_v1.00.xsd", "procCCeNFe_v1.00.xsd", teCCe, "110110"},
        {"manifestacao", "procConfRecebtoNFe_v1.00.xsd", teManifDestCiencia, "210210"},
    };
    const unsigned semente = 18802;
    std::mt19937 sorteio(semente);
    std::map<std::string, int> cobertura;
    int64_t lote = 100;
    int pedidos = 0;
    for (const auto& t : tipos) {
        const std::string esquema =
            std::string(t.esquema) == "manifestacao" ? g::EsquemaRetornoManifestacao(pasta + "/esquemas") : t.esquema;
        // The generator is held to what the request will contain: one event for this key, type and
        // sequence number 1, with no Signature. An answer for another event could not be matched
        // to the one sent, and the test would not reach the reading of its values.
        const auto corpus = g::Respostas(esquema, "retEnvEvento", semente, 8,
                                         {"--sem", "Signature", "--limite", "1", "--exigir", "retEvento", "--exigir",
                                          "chNFe", "--exigir", "tpEvento", "--exigir", "nSeqEvento", "--fixo",
                                          "infEvento/chNFe=" + chave, "--fixo",
                                          std::string("infEvento/tpEvento=") + t.codigo, "--fixo",
                                          "infEvento/nSeqEvento=1"});
        ASSERT_GE(corpus.size(), 8u);
        for (const auto& gerado : corpus) {
            const std::string doc = rtl::ReadFileBytes(gerado.Arquivo);
            const teste::TConstrutorResposta b(teste::TFormaResposta::Sortear(sorteio, "nfe"),
                                               "http://www.portalfiscal.inf.br/nfe");
            // The document has two cStat elements, counted from 0 in document order: the first is
            // the batch's, the second the event's.
            const int cLote = g::CodigoGerado(ValorGerado(doc, "cStat", 0)), cReg = g::CodigoGerado(ValorGerado(doc, "cStat", 1));
            // Both levels have to agree: the batch at 128 and the event at 135, 136 or 155. A good
            // event code inside a batch with another code does not count as registered.
            const bool registrado = cLote == 128 && (cReg == 135 || cReg == 136 || cReg == 155);
            SCOPED_TRACE(std::string(t.codigo) + " " + std::to_string(cLote) + "/" + std::to_string(cReg) + " " +
                         gerado.Arquivo + " " + b.Forma().Nome());
            nfe.EventoNFe().Evento.Clear();
            auto& ev = nfe.EventoNFe().Evento.New().InfEvento;
            ev.chNFe = chave;
            ev.tpEvento = t.tipo;
            ev.nSeqEvento = 1;
            ev.dhEvento = AgoraSP();
            if (t.tipo == teCancelamento) ev.detEvento.xJust = "Erro na emissao da nota fiscal";
            if (t.tipo == teCCe) {
                ev.detEvento.xCorrecao = "Corrige o endereco do destinatario";
                ev.detEvento.SetxCondUso("");
            }
            if (t.tipo == teManifDestCiencia) ev.CNPJ = "11222333000181";
            const std::string corpo = b.Envelope("NFeRecepcaoEvento4", "nfeResultMsg", g::NaForma(b, doc, esquema));
            teste::ResponderCom(autoridade, "NFeRecepcaoEvento4", corpo);
            try {
                nfe.EnviarEvento(++lote);
            } catch (const std::exception& e) {
                // An exception is a failure only where the event was registered. For a refusal it
                // is one of the allowed endings, and the values are read below in either case.
                if (registrado) ADD_FAILURE() << e.what();
            }
            // Checked before any value is read: had the event been stopped in the component,
            // EventoRetorno could not be the answer generated for this case and the comparisons
            // would mean nothing.
            ASSERT_EQ(autoridade.Requisicoes("NFeRecepcaoEvento4"), ++pedidos) << "the event was not sent";
            const auto& r = *nfe.WebServices().EnvEvento.EventoRetorno;
            EXPECT_EQ(r.idLote, std::stoll(ValorGerado(doc, "idLote")));
            EXPECT_EQ(r.verAplic, ValorGerado(doc, "verAplic", 0));
            EXPECT_EQ(r.cOrgao, g::CodigoGerado(ValorGerado(doc, "cOrgao", 0)));
            EXPECT_EQ(r.cStat, cLote);
            EXPECT_EQ(r.xMotivo, ValorGerado(doc, "xMotivo", 0));
            ASSERT_EQ(r.retEvento.Count(), 1);
            const TRetInfEvento& x = r.retEvento[0].RetInfEvento;
            EXPECT_EQ(x.Id, teste::AtributosGerados(doc, "infEvento", "Id")[0]);
            EXPECT_EQ(TipoAmbienteParaStr(x.tpAmb), ValorGerado(doc, "tpAmb", 1));
            EXPECT_EQ(x.verAplic, ValorGerado(doc, "verAplic", 1));
            EXPECT_EQ(x.cOrgao, g::CodigoGerado(ValorGerado(doc, "cOrgao", 1)));
            EXPECT_EQ(x.cStat, cReg);
            EXPECT_EQ(x.xMotivo, ValorGerado(doc, "xMotivo", 1));
            EXPECT_EQ(x.chNFe, chave);
            EXPECT_EQ(x.tpEvento, t.tipo);
            EXPECT_EQ(x.xEvento, ValorGerado(doc, "xEvento"));
            EXPECT_EQ(x.nSeqEvento, 1);
            // The receiver is given by CNPJ or by CPF, a choice in the schema, and the component
            // keeps both kinds in one field. Joining the two generated values gives whichever is
            // there.
            EXPECT_EQ(x.CNPJDest, ValorGerado(doc, "CNPJDest") + ValorGerado(doc, "CPFDest"));
            EXPECT_EQ(x.emailDest, ValorGerado(doc, "emailDest"));
            // The tolerance is in days: 1e-8 is a little under a millisecond, enough for rounding
            // in the time zone arithmetic and too small to hide a wrong second.
            EXPECT_NEAR(x.dhRegEvento, g::InstanteGeradoNoEstado(ValorGerado(doc, "dhRegEvento"), x.chNFe), 1e-8);
            EXPECT_EQ(x.nProt, ValorGerado(doc, "nProt"));
            // This is the answer copied into the event that was sent, as opposed to x, which is
            // the answer as read. It must become a stored procEventoNFe only for a registered
            // event.
            const TRetInfEvento& ri = nfe.EventoNFe().Evento[0].RetInfEvento;
            if (registrado) {
                EXPECT_EQ(ri.cStat, cReg);
                EXPECT_EQ(ri.nProt, x.nProt);
                std::string erros;
                EXPECT_TRUE(xml::ValidarXml(ri.XML, Schemas + "/" + t.proc, erros)) << erros << ri.XML;
                EXPECT_TRUE(rtl::FileExists(ri.NomeArquivo)) << ri.NomeArquivo;
            } else {
                EXPECT_EQ(ri.XML.find("procEventoNFe"), std::string::npos) << "stored as registered";
                EXPECT_TRUE(ri.NomeArquivo.empty()) << ri.NomeArquivo;
            }
            cobertura[std::string(t.codigo) + (registrado ? " registrado" : " recusado")]++;
            b.Forma().Contar(cobertura);
        }
    }
    teste::ImprimirCobertura(semente, cobertura);
}

TEST_F(NFeServicosFalsos, GeneratedStatusAnswersAreReadByValue) {
    namespace g = gerada;
    using teste::ValorGerado;
    const unsigned semente = 18803;
    std::mt19937 sorteio(semente);
    std::map<std::string, int> cobertura;
    for (const auto& gerado : g::Respostas("retConsStatServ_v4.00.xsd", "retConsStatServ", semente, 9, {})) {
        const std::string doc = rtl::ReadFileBytes(gerado.Arquivo);
        const teste::TConstrutorResposta b(teste::TFormaResposta::Sortear(sorteio, "nfe"),
                                           "http://www.portalfiscal.inf.br/nfe");
        const int cStat = g::CodigoGerado(ValorGerado(doc, "cStat"));
        SCOPED_TRACE(std::to_string(cStat) + " " + gerado.Arquivo + " " + b.Forma().Nome());
        const std::string corpo =
            b.Envelope("NFeStatusServico4", "nfeResultMsg", g::NaForma(b, doc, "retConsStatServ_v4.00.xsd"));
        teste::ResponderCom(autoridade, "NFeStatusServico4", corpo);
        // Starts false and stays so when Executar raises, so the comparison below covers both ways
        // a service that is not in operation can be reported.
        bool emOperacao = false;
        try {
            emOperacao = nfe.WebServices().StatusServico.Executar();
        } catch (const std::exception& e) {
            if (cStat == 107) ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(emOperacao, cStat == 107);
        const auto& s = nfe.WebServices().StatusServico;
        // The fields are compared also after an exception: a refusal must still leave the code,
        // the reason and the rest of the answer readable.
        EXPECT_EQ(s.cStat, cStat);
        EXPECT_EQ(TipoAmbienteParaStr(s.tpAmb), ValorGerado(doc, "tpAmb"));
        EXPECT_EQ(s.verAplic, ValorGerado(doc, "verAplic"));
        EXPECT_EQ(s.xMotivo, ValorGerado(doc, "xMotivo"));
        EXPECT_EQ(s.cUF, g::CodigoGerado(ValorGerado(doc, "cUF")));
        EXPECT_EQ(s.dhRecbto, g::DataGerada(ValorGerado(doc, "dhRecbto")));
        EXPECT_EQ(s.TMed, g::CodigoGerado(ValorGerado(doc, "tMed")));
        EXPECT_EQ(s.dhRetorno, g::DataGerada(ValorGerado(doc, "dhRetorno")));
        EXPECT_EQ(s.xObs, ValorGerado(doc, "xObs"));
        cobertura[std::to_string(cStat)]++;
        b.Forma().Contar(cobertura);
    }
    teste::ImprimirCobertura(semente, cobertura);
}

TEST_F(NFeServicosFalsos, GeneratedDistributionAnswersAreReadByValue) {
    namespace g = gerada;
    using teste::ValorGerado;
    auto& a = nfe.Configuracoes().Arquivos();
    a.DownloadDFe.PathDownload = pasta + "/down";
    const unsigned semente = 18804;
    std::mt19937 sorteio(semente);
    std::map<std::string, int> cobertura;
    // A 656 holds every query by the last NSU for the hour: those answers
    // come last, the first of them read, the others never asked for.
    auto corpus = g::Respostas("retDistDFeInt_v1.01.xsd", "retDistDFeInt", semente, 12, {});
    // The order of the other answers is kept and the 656 ones are moved to the end. With one of
    // them in the middle, every answer after it would go untested, since the component would stop
    // asking.
    std::stable_partition(corpus.begin(), corpus.end(), [](const xml::teste::TDocumentoGerado& d) {
        return ValorGerado(rtl::ReadFileBytes(d.Arquivo), "cStat") != "656";
    });
    bool bloqueado = false;
    for (const auto& gerado : corpus) {
        const std::string doc = rtl::ReadFileBytes(gerado.Arquivo);
        const teste::TConstrutorResposta b(teste::TFormaResposta::Sortear(sorteio, "nfe"),
                                           "http://www.portalfiscal.inf.br/nfe");
        const int cStat = g::CodigoGerado(ValorGerado(doc, "cStat"));
        // Once a 656 was read, the call must raise without a request leaving. No answer is queued
        // for the fake in this branch, which is why the generated one is dropped with continue.
        if (bloqueado) {
            const int pedidos = autoridade.Requisicoes("NFeDistribuicaoDFe");
            EXPECT_THROW(nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"), std::exception);
            EXPECT_EQ(autoridade.Requisicoes("NFeDistribuicaoDFe"), pedidos) << "asked within the hour of a 656";
            cobertura["656 segurando a consulta"]++;
            continue;
        }
        bloqueado = cStat == 656;
        // Two lists in document order, one entry for each package, so index k gives the NSU and
        // the schema of the same docZip.
        const auto nsus = teste::AtributosGerados(doc, "docZip", "NSU");
        const auto schemas = teste::AtributosGerados(doc, "docZip", "schema");
        SCOPED_TRACE(std::to_string(cStat) + " " + gerado.Arquivo + " " + b.Forma().Nome());
        const std::string corpo =
            b.Envelope("NFeDistribuicaoDFe", "nfeDistDFeInteresseResult", g::NaForma(b, doc, "retDistDFeInt_v1.01.xsd"));
        teste::ResponderCom(autoridade, "NFeDistribuicaoDFe", corpo);
        bool ok = false;
        try {
            ok = nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0");
        } catch (const std::exception& e) {
            if (cStat == 137 || cStat == 138) ADD_FAILURE() << e.what();
        }
        // Both 137, nothing found, and 138, documents found, are a success for the caller. Any
        // other code must end in false or in an exception.
        EXPECT_EQ(ok, cStat == 137 || cStat == 138);
        const auto& d = nfe.WebServices().DistribuicaoDFe;
        const TRetDistDFeInt& r = *d.retDistDFeInt;
        EXPECT_EQ(r.cStat, cStat);
        EXPECT_EQ(TipoAmbienteParaStr(r.tpAmb), ValorGerado(doc, "tpAmb"));
        EXPECT_EQ(r.verAplic, ValorGerado(doc, "verAplic"));
        EXPECT_EQ(r.xMotivo, ValorGerado(doc, "xMotivo"));
        EXPECT_EQ(r.dhResp, g::DataGerada(ValorGerado(doc, "dhResp")));
        EXPECT_EQ(r.ultNSU, ValorGerado(doc, "ultNSU"));
        EXPECT_EQ(r.maxNSU, ValorGerado(doc, "maxNSU"));
        // Every package on its own: each summary stored under its key, each
        // other package told by its NSU and passed over.
        ASSERT_EQ(r.docZip.Count(), static_cast<int>(nsus.size()));
        // Counts the summaries seen so far and is at the same time the position of the next one in
        // ListaArqs, which has entries for stored packages only and so runs behind k.
        size_t guardados = 0;
        for (size_t k = 0; k < nsus.size(); ++k) {
            const auto& z = r.docZip[static_cast<int>(k)];
            EXPECT_EQ(z.NSU, nsus[k]);
            if (schemas[k] == "resNFe_v1.01.xsd") {
                EXPECT_EQ(z.Recusa, "");
                ASSERT_LT(guardados, d.ListaArqs.size());
                EXPECT_TRUE(d.ListaArqs[guardados].ends_with("/" + z.resDFe.chDFe + "-resNFe.xml"));
                EXPECT_TRUE(rtl::FileExists(d.ListaArqs[guardados++]));
                cobertura["resumo guardado"]++;
            } else {
                // A package that is not a summary is passed over with a message that contains its
                // NSU, so the caller can tell which document of the answer was left out.
                EXPECT_NE(z.Recusa.find(nsus[k]), std::string::npos) << z.Recusa;
                cobertura["pacote passado"]++;
            }
        }
        // No file beyond the expected summaries may be listed, which the loop alone would not
        // notice.
        EXPECT_EQ(d.ListaArqs.size(), guardados);
        cobertura[std::to_string(cStat)]++;
        b.Forma().Contar(cobertura);
    }
    teste::ImprimirCobertura(semente, cobertura);
}

// A connection the authority drops in any of its exchanges, before the
// request could be sent, after it was sent or halfway through the answer:
// never a success nor a code read as 0; after the request went out it is
// the answer lost (the authority may have acted on it), and what was asked
// is still to be settled: the event found by the note's query, the status
// and the distribution asked again from where they were.
TEST_F(NFeServicosFalsos, ADroppedConnectionInAnyExchangeIsNeverASuccess) {
    using F = teste::TAutoridadeFalsa::TFalha;
    const std::string resumo = "<resNFe versao=\"1.01\" xmlns=\"http://www.portalfiscal.inf.br/nfe\"><chNFe>"
                               "35241212345678000195550010000000101123456784</chNFe><CNPJ>12345678000195</CNPJ>"
                               "<xNome>Loja</xNome><IE>111</IE><dhEmi>2024-12-01T10:00:00-03:00</dhEmi><tpNF>1</tpNF>"
                               "<vNF>150.25</vNF><digVal>AAAA</digVal><dhRecbto>2024-12-01T10:00:05-03:00</dhRecbto>"
                               "<nProt>135240000000001</nProt><cSitNFe>1</cSitNFe></resNFe>";
    nfe.Configuracoes().Arquivos().DownloadDFe.PathDownload = pasta + "/down";
    // The document waits in the fake authority's queue for this CNPJ. It must still be there after
    // an exchange was dropped, since the repeated query below expects to receive it.
    autoridade.Enfileirar("12345678000195", {{"resNFe_v1.01.xsd", resumo}});
    const struct {
        const char* nome;
        // True when the connection is closed before the request can be read. In that mode falha is
        // not used and the request does not count as received.
        bool antes;
        F falha;
    } modos[] = {{"antes do pedido", true, F::Nenhuma}, {"depois do pedido", false, F::FecharConexao},
                 {"no meio da resposta", false, F::CortarResposta}};
    int numero = 0;
    for (const auto& m : modos) {
        SCOPED_TRACE(m.nome);
        // Drops the next exchange of the service as the mode says, runs it
        // and tells what it raised.
        const auto derrubar = [&](const char* servico, const std::function<bool()>& chamar) {
            // The count is taken first so that each mode can be judged by its effect: a drop
            // before the request leaves it unchanged, the two others raise it by one. A larger
            // number would mean that the client had sent again by itself.
            const int pedidos = autoridade.Requisicoes(servico);
            if (m.antes)
                autoridade.FecharAntesDoPedido(1);
            else
                autoridade.Roteiro({servico, m.falha});
            bool perdida = false;
            try {
                // Coming back at all is a failure here, whatever the value: true adds a second
                // one. A dropped exchange must raise.
                EXPECT_FALSE(chamar()) << servico << " succeeded";
                ADD_FAILURE() << servico << ": nothing raised";
            } catch (const EREZoDFeExceptionTimeOut&) {
                perdida = true;
            } catch (const std::exception& e) {
                // The time-out type is caught first because this handler would take it too. Any
                // other exception is accepted only when the request never went out, as nothing can
                // then have been carried out at the authority.
                EXPECT_TRUE(m.antes) << servico << ": " << e.what();
            }
            EXPECT_EQ(autoridade.Requisicoes(servico), pedidos + (m.antes ? 0 : 1)) << servico;
            EXPECT_TRUE(m.antes || perdida) << servico << ": not an answer lost";
        };

        derrubar("NFeStatusServico4", [&] { return nfe.WebServices().StatusServico.Executar(); });
        // From the second mode on, the same object holds the 107 of the successful run before it.
        // This shows that a dropped exchange does not leave the old code standing as if it had
        // just been answered.
        EXPECT_NE(nfe.WebServices().StatusServico.cStat, 107);
        EXPECT_TRUE(nfe.WebServices().StatusServico.Executar());
        // A handshake is dropped only on a new connection: the test's first
        // exchange; the client goes on over the connection it keeps.
        if (m.antes) continue;

        derrubar("NFeDistribuicaoDFe", [&] { return nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"); });
        // The list is empty after the loss, and the next query, again from NSU 0, brings the one
        // queued document. Nothing was skipped by the exchange that failed.
        EXPECT_TRUE(nfe.WebServices().DistribuicaoDFe.ListaArqs.empty());
        ASSERT_TRUE(nfe.DistribuicaoDFePorUltNSU(35, "12345678000195", "0"));
        EXPECT_EQ(nfe.WebServices().DistribuicaoDFe.ListaArqs.size(), 1u);

        nfe.NotasFiscais().Clear();
        NotaFiscal& n = NovaNota(++numero);
        ASSERT_TRUE(nfe.Enviar(numero, true));
        nfe.EventoNFe().Evento.Clear();
        auto& ev = nfe.EventoNFe().Evento.New().InfEvento;
        ev.chNFe = n.NumID();
        ev.tpEvento = teCancelamento;
        ev.dhEvento = AgoraSP();
        ev.detEvento.xJust = "Erro na emissao da nota fiscal";
        derrubar("NFeRecepcaoEvento4", [&] { return nfe.EnviarEvento(numero); });
        const TRetInfEvento& ri = nfe.EventoNFe().Evento[0].RetInfEvento;
        // No answer was read, so the event keeps code 0 and has no document. It looks neither
        // registered nor refused, and only the query below can tell which it is.
        EXPECT_EQ(ri.cStat, 0);
        EXPECT_TRUE(ri.XML.empty()) << ri.XML;
        // The authority registered it: the note's query finds it cancelled.
        ASSERT_TRUE(nfe.Consultar());
        EXPECT_EQ(nfe.WebServices().Consulta.cStat, 101);
    }
}

}  // namespace
}  // namespace quarv
