// The CT-e component end to end against the fake authoriser on 127.0.0.1:
// signing, validation, sending in every mode, events, situation queries and
// the failures a sending must survive.
#include "fiscal/cte/REZoCTeWebServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>

#include "fiscal/cte/REZoCTe.h"
#include "fiscal/cte/REZoCTeConhecimentos.h"
#include "fiscal/cte/pcteCTeR.h"
#include "fiscal/cte/testing/CTeTeste.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "fiscal/dfe/testing/ChavesDigitadas.h"
#include "fiscal/dfe/testing/AutoridadeFalsaTransporte.h"
#include "fiscal/dfe/testing/RespostaGerada.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Signature.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::cte {
namespace {

using F = quarv::teste::TAutoridadeFalsaTransporte::TFalha;
// The component, the fake authority and the ValidarXml calls of the tests all take their schemas
// from this one folder, so a document is judged by the same files on both ends of the exchange.
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00";

// The certificate sits in a function-local static: it is issued on the first call and the same one
// comes back for the rest of the run. SetUp loads its PKCS#12 and password into the component, and
// the EPEC test takes the public key from its PEM, which only matches because both are one
// certificate. The number after the colon in its name, 11222333000181, is what the issuer check
// holds against the document's CNPJ.
const xml::teste::TCertificadoTeste& Cliente() {
    static const auto c = net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
    return c;
}

// The exit status of a shell command, its error output dropped.
int Executar(const std::string& comando) { return std::system((comando + " 2>/dev/null").c_str()); }

// googletest builds a new fixture object for each test, so the component, the authority with its
// memory of keys and the list of waits start afresh every time. What does outlive a test is the
// folder on disk, and SetUp empties that.
class CTeServicosFalsos : public ::testing::Test {
protected:
    // The order matters: the folder is emptied, the two files are written into it, the
    // configuration is pointed at them, and only then is the services table loaded.
    void SetUp() override {
        pasta = xml::teste::PastaTeste(std::string("cte-ws/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Files left by an earlier run have to go first, or a FileExists check could pass on a
        // file that this run never wrote.
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
        // The table of service addresses is written by the fake authority itself, so the component
        // finds the fake through its ordinary lookup and needs no test-only path.
        xml::teste::GravarArquivo(pasta + "/servicos.ini", autoridade.IniServicosCTe());
        xml::teste::GravarArquivo(pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        auto& c = cte.Configuracoes();
        c.Arquivos().SetIniServicos(pasta + "/servicos.ini");
        c.Arquivos().SetPathSchemas(Schemas);
        c.Arquivos().SetPathSalvar(pasta + "/docs");
        c.Arquivos().PathCTe = pasta + "/cte";
        c.Arquivos().PathEvento = pasta + "/eventos";
        c.Certificados().SetDadosPFX(Cliente().Pkcs12);
        c.Certificados().SetSenha(Cliente().Senha);
        c.Certificados().SetArquivoCA(pasta + "/ca.pem");
        c.WebServices().SetUF("SP");
        c.WebServices().Ambiente = taHomologacao;
        c.WebServices().TimeZoneConf.ModoDeteccao = tzPCN;
        // This limit has to stay below the 6000 that the "tempo esgotado" case makes the authority
        // wait; with a larger value the answer would arrive in time and that case would no longer
        // fail.
        c.WebServices().SetTimeOut(3000);
        c.WebServices().Salvar = true;
        // The load comes after SetIniServicos and SetUF, since it is the file named there that has
        // to be read.
        cte.CarregarIniServicos(false);
        // The receipt polling calls Aguardar instead of sleeping. Here it only notes the
        // milliseconds asked for, so a batch test runs without delay and can count the waits. Only
        // Retorno is given this hook; Recibo, the other object of the same class, keeps its own.
        cte.WebServices().Retorno.Aguardar = [this](unsigned ms) { esperas.push_back(ms); };
    }

    // A document of the fixture, made ready for homologation and signed.
    Conhecimento& Novo(void (*preencher)(TCTe&), int numero = 1) {
        // The reference points into the component's own list. A test that clears the list must not
        // use the old reference again, which is why the loops call Novo anew after each Clear.
        Conhecimento& d = cte.Conhecimentos().Add();
        preencher(d.CTe());
        // Any protocol that came with the sample is dropped, so a later Confirmado or nProt can
        // only come from the answer under test.
        d.CTe().protCTe = {};
        d.CTe().ide.tpAmb = taHomologacao;
        d.CTe().ide.nCT = numero;
        // The access key carries the year and month of emission, so keys are not constants: tests
        // read them with NumID instead of writing them out.
        d.CTe().ide.dhEmi = rtl::Now();
        // Adding to 10000000 keeps the code at eight digits, the width it has in the access key:
        // number 1 gives 10000001. With nCT it also makes documents of different numbers differ in
        // key, which matters because the authority answers a repeated key with 204.
        d.CTe().ide.cCT = 10000000 + numero;
        return d;
    }

    // Problems noted by the fake authority become one test failure apiece. ADD_FAILURE does not
    // stop the test, so the whole list is shown.
    void SemErros() {
        for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    }

    // The signature is judged by the xmlsec1 program, independently of the project's own code. No
    // DTD is loaded, so --id-attr tells it that Id on infCte is the identifier the signature's
    // reference points to. The --insecure option leaves the certificate chain out of the verdict.
    // A missing program also gives a non-zero status, hence false.
    bool XmlsecVerifica(const std::string& xml, const std::string& nome) {
        const std::string arq = pasta + "/" + nome;
        xml::teste::GravarArquivo(arq, xml);
        return Executar("xmlsec1 --verify --insecure --id-attr:Id infCte '" + arq + "' >/dev/null") == 0;
    }

    std::string pasta;
    // Members are destroyed in reverse order, so with this one declared before cte the component
    // goes away while the authority it talks to still exists.
    quarv::teste::TAutoridadeFalsaTransporte autoridade{Schemas};
    TREZoCTe cte;
    // The milliseconds of each wait requested by Retorno, in order; nothing is actually waited.
    std::vector<unsigned> esperas;
};

// 107 is the code for a service in operation. The fixture leaves the layout at its 4.00 default,
// where no header block is written, and the search runs over the whole envelope, so a header under
// any prefix would be found.
TEST_F(CTeServicosFalsos, StatusAnswers107WithoutSoapHeader) {
    auto& s = cte.WebServices().StatusServico;
    EXPECT_TRUE(s.Executar());
    EXPECT_EQ(s.cStat, 107);
    EXPECT_EQ(s.EnvelopeSoap.find("Header"), std::string::npos);
    // The component's status has to be back at idle once the call ends; a service that left its
    // own status behind would show here.
    EXPECT_EQ(cte.Status(), stCTeIdle);
    SemErros();
}

// The key of the query is read by the keys' shared rule: the letters of an
// issuer's alphanumeric CNPJ kept, the separators people type and an Id's
// prefix left out; a key of no sound form is refused.
TEST_F(CTeServicosFalsos, TheQuerysKeyKeepsTheLettersOfAnAlphanumericIssuer) {
    // Model 57 and the prefix "CTe" choose the samples that fit this query; the typed form and the
    // expected stored form come in pairs.
    auto& consulta = cte.WebServices().Consulta;
    for (const quarv::teste::TChaveDigitada& c : quarv::teste::ChavesDigitadas(57, "CTe")) {
        SCOPED_TRACE(c.Digitada);
        // An empty Guardada marks a typed key that has to be refused. The loop then moves on,
        // because after a refusal there is no stored value to compare with this sample.
        if (c.Guardada.empty()) {
            EXPECT_THROW(consulta.SetCTeChave(c.Digitada), EREZoCTeException);
            continue;
        }
        consulta.SetCTeChave(c.Digitada);
        EXPECT_EQ(consulta.CTeChave(), c.Guardada);
    }
}

// One document goes through its whole life, and each stage feeds on the one before: the
// authorisation supplies the protocol, the cancellation uses it, and the query then finds the
// cancellation. The stages cannot be reordered or run apart, because the authority keeps its state
// by key.
TEST_F(CTeServicosFalsos, RoadCTeAuthorisedCorrectedCancelledAndQueried) {
    Conhecimento& d = Novo(teste::Rodo);
    cte.Conhecimentos().Assinar();
    // The QR code sits outside the signed part: the second render still verifies.
    EXPECT_NE(d.XMLAssinado().find("<qrCodCTe><![CDATA["), std::string::npos);
    // With normal emission the QR code has no sign parameter; the EPEC test below covers the form
    // that has one.
    EXPECT_EQ(d.CTe().infCTeSupl.qrCodCTe.find("&sign="), std::string::npos);
    EXPECT_TRUE(XmlsecVerifica(d.XMLAssinado(), "assinado.xml"));
    cte.Conhecimentos().Validar();
    const std::string chave = d.NumID();
    // 15 is the number of the sending, not of the document. It is the prefix of the exchange's
    // file names checked further down, while the document's own file is named by its key.
    ASSERT_TRUE(cte.WebServices().Envia(15));
    EXPECT_TRUE(d.Confirmado());
    EXPECT_EQ(cte.WebServices().Enviar.Protocolo, autoridade.ProtocoloDe(chave));
    // In layout 4.00 the protocol comes in the answer to the sending itself, so no receipt is
    // queried.
    EXPECT_EQ(autoridade.Requisicoes("CteRetRecepcao"), 0);
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(d.XMLOriginal(), Schemas + "/procCTe_v4.00.xsd", erros)) << erros;
    // Wrapping the document in cteProc must leave the signed infCte untouched. The same check as
    // before the sending, now on the processed text, proves it.
    EXPECT_TRUE(XmlsecVerifica(d.XMLOriginal(), "cteProc.xml"));
    rtl::teste::GuardarAmostra("cte", "cteProc-rodoviario.xml", d.XMLOriginal());
    // The exchange's files under the batch number.
    for (const char* f : {"15-env-lot.xml", "15-env-lot-soap.xml", "15-pro-lot.xml", "15-pro-lot-soap.xml"})
        EXPECT_TRUE(rtl::FileExists(pasta + "/docs/" + f)) << f;
    // Stored under its key, and loaded back into an equal document.
    const std::string arquivo = d.CalcularNomeArquivoCompleto();
    EXPECT_EQ(rtl::ExtractFileName(arquivo), chave + "-cte.xml");
    ASSERT_TRUE(rtl::FileExists(arquivo));
    // A second component with nothing configured and an empty list: whatever it shows after
    // loading was read from the file and not left over in memory.
    TREZoCTe outro;
    ASSERT_TRUE(outro.Conhecimentos().LoadFromFile(arquivo));
    ASSERT_EQ(outro.Conhecimentos().Count(), 1);
    EXPECT_EQ(outro.Conhecimentos()[0].NumID(), chave);
    EXPECT_TRUE(outro.Conhecimentos()[0].Confirmado());
    EXPECT_EQ(outro.Conhecimentos()[0].CTe().protCTe.nProt, d.CTe().protCTe.nProt);
    EXPECT_EQ(outro.Conhecimentos()[0].CTe().vPrest.vTPrest, d.CTe().vPrest.vTPrest);

    // A correction letter with three items.
    auto& cce = cte.EventoCTe().Evento.New().InfEvento;
    // The test sets neither the sequence number nor the protocol of the event; the file name
    // checked below shows that the sequence came out as 1.
    cce.chCTe = chave;
    cce.tpEvento = teCCe;
    cce.dhEvento = rtl::Now();
    for (int i = 1; i <= 3; ++i) {
        auto& c = cce.detEvento.infCorrecao.New();
        c.grupoAlterado = "compl";
        c.campoAlterado = "xObs";
        c.valorAlterado = "Correcao numero " + std::to_string(i);
    }
    ASSERT_TRUE(cte.EnviarEvento(1));
    // 135 says that the event was registered and linked to its document.
    EXPECT_EQ(cte.WebServices().EnvEvento.cStat, 135);
    const auto& retCCe = cte.EventoCTe().Evento[0].RetInfEvento;
    EXPECT_TRUE(xml::ValidarXml(retCCe.XML, Schemas + "/procEventoCTe_v4.00.xsd", erros)) << erros << retCCe.XML;
    EXPECT_TRUE(rtl::FileExists(retCCe.NomeArquivo)) << retCCe.NomeArquivo;
    // The name is the event type in six digits, the key in 44 and the sequence in three, 53
    // characters in all before the suffix. "110110" is the correction letter and "001" its first
    // one.
    EXPECT_EQ(rtl::ExtractFileName(retCCe.NomeArquivo), "110110" + chave + "001-procEventoCTe.xml");

    // The cancellation takes the document's protocol.
    cte.EventoCTe().Evento.Clear();
    // The list was emptied just above, so the cancellation is now item 0 and the correction letter
    // is not sent twice. The reference retCCe pointed into the old items and must not be used from
    // here on.
    auto& canc = cte.EventoCTe().Evento.New().InfEvento;
    canc.chCTe = chave;
    canc.tpEvento = teCancelamento;
    canc.dhEvento = rtl::Now();
    canc.detEvento.xJust = "Servico nao prestado ao tomador";
    ASSERT_TRUE(cte.EnviarEvento(2));
    // The test left this field blank. EnviarEvento filled it from the document with the same key
    // in the component's list, so an event for a document that is not loaded would need its
    // protocol set by the caller.
    EXPECT_EQ(cte.EventoCTe().Evento[0].InfEvento.detEvento.nProt, d.CTe().protCTe.nProt);
    const auto& retCanc = cte.EventoCTe().Evento[0].RetInfEvento;
    EXPECT_EQ(retCanc.cStat, 135);
    EXPECT_TRUE(xml::ValidarXml(retCanc.XML, Schemas + "/procEventoCTe_v4.00.xsd", erros)) << erros;
    rtl::teste::GuardarAmostra("cte", "procEventoCTe-cancelamento.xml", retCanc.XML);
    EXPECT_TRUE(autoridade.Cancelada(chave));

    // The query finds it cancelled; the document keeps the authorisation.
    const std::string autorizacao = d.CTe().protCTe.nProt;
    // Called without a key, Consultar works from the documents on the list.
    ASSERT_TRUE(cte.Consultar());
    EXPECT_EQ(cte.WebServices().Consulta.cStat, 101);
    // Two protocols are now in play: the query object reports the cancellation's, while the
    // document goes on holding the one that authorised it. Overwriting the second with the first
    // would spoil the stored cteProc.
    EXPECT_EQ(cte.WebServices().Consulta.Protocolo, retCanc.nProt);
    EXPECT_EQ(d.CTe().protCTe.nProt, autorizacao);
    EXPECT_TRUE(xml::ValidarXml(d.XMLOriginal(), Schemas + "/procCTe_v4.00.xsd", erros)) << erros;
    // The document with its events beside its file.
    const std::string comEventos = rtl::ExtractFilePath(d.CalcularNomeArquivoCompleto()) + chave + "-CTeDFe.xml";
    ASSERT_TRUE(rtl::FileExists(comEventos)) << comEventos;
    const std::string texto = rtl::ReadFileBytes(comEventos);
    // Inside this combined file the document's wrapper is procCTe, unlike the cteProc of its own
    // file, so a search for one name does not find the other.
    EXPECT_NE(texto.find("<procCTe versao=\"4.00\"><CTe"), std::string::npos);
    EXPECT_NE(texto.find("<tpEvento>110111</tpEvento>"), std::string::npos);
    SemErros();
}

// The issuer of another root than the certificate's is refused before
// signing, unless a before-signing hook takes the check upon itself.
TEST_F(CTeServicosFalsos, TheIssuerIsCheckedUnlessAHookSigns) {
    Conhecimento& d = Novo(teste::Rodo);
    // The first eight digits of a CNPJ are the company's root: 12345678 here against 11222333 in
    // the certificate. The remaining digits tell branches apart and would not be enough to trigger
    // the refusal.
    d.CTe().emit.CNPJ = "12345678000195";
    try {
        d.Assinar();
        ADD_FAILURE() << "signed for another company";
    } catch (const EREZoDFeException& e) {
        EXPECT_EQ(e.Message(), "O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
    }
    int chamadas = 0;
    // The hook changes nothing in the text it receives; its mere presence is what lifts the check.
    // It captures a local counter, so it has to be taken off again before the test returns, as the
    // component outlives that variable.
    cte.OnAntesDeAssinar = [&](std::string&) { ++chamadas; };
    EXPECT_NO_THROW(d.Assinar());
    EXPECT_EQ(chamadas, 1);
    cte.OnAntesDeAssinar = nullptr;
}

// Three refusals of different kinds share this test, and the counts at the end show that none of
// them reached the authority.
TEST_F(CTeServicosFalsos, RefusedBeforeAnyByteIsSent) {
    // A homologation document on a production component.
    cte.Configuracoes().WebServices().Ambiente = taProducao;
    Conhecimento& d = Novo(teste::Rodo);
    cte.Conhecimentos().Assinar();
    // The environment is set once more after signing, so that the document says homologation when
    // Envia compares it with the production component, whatever Assinar may have written there.
    d.CTe().ide.tpAmb = taHomologacao;
    EXPECT_THROW(cte.WebServices().Envia(1), EREZoCTeException);
    // 21 events.
    for (int i = 0; i < 21; ++i) cte.EventoCTe().Evento.New().InfEvento.chCTe = d.NumID();
    // 21 is one more than the 20 events that fit in one request, the smallest list that has to be
    // refused.
    try {
        cte.EnviarEvento(1);
        ADD_FAILURE() << "21 events sent";
    } catch (const EREZoDFeException& e) {
        EXPECT_NE(e.Message().find("máximo de 20"), std::string::npos) << e.Message();
    }
    // An invalid key.
    EXPECT_THROW(cte.Consultar("3524051122233300018157001000000001123456780"), EREZoCTeException);
    // The key tried just above has 43 digits, one short of the 44 of an access key. Together with
    // the two earlier refusals it must leave all three counters at zero.
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoSincV4"), 0);
    EXPECT_EQ(autoridade.Requisicoes("CTeRecepcaoEventoV4"), 0);
    EXPECT_EQ(autoridade.Requisicoes("CTeConsultaV4"), 0);
}

// After each failure the signed document on disk is as it was. What the
// authority processed before the answer was lost is answered 204 when sent
// again, and the query then brings its protocol; the rest is authorised.
TEST_F(CTeServicosFalsos, FailedSendingsKeepTheSignedXmlAndTheQueryRecovers) {
    // Processado says whether the authority had already taken the document when the answer failed.
    // It decides the way out: true means a resend gets 204 and a query recovers the protocol,
    // false means a plain resend is authorised.
    struct Caso {
        const char* Nome;
        quarv::teste::TAutoridadeFalsaTransporte::TPasso Passo;
        bool Processado;
    };
    // The first two fail before the document is taken. In the other three it was taken, and the
    // answer came too late, was cut off or carried a digest that does not match.
    const Caso casos[] = {
        {"656", {"CTeRecepcaoSincV4", F::Rejeitar656}, false},
        {"HTTP 500", {"CTeRecepcaoSincV4", F::Http500}, false},
        {"tempo esgotado", {"CTeRecepcaoSincV4", F::Demorar, 0, 6000}, true},
        {"truncada", {"CTeRecepcaoSincV4", F::Truncada}, true},
        {"digVal errado", {"CTeRecepcaoSincV4", F::DigValErrado}, true},
    };
    int numero = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        cte.Conhecimentos().Clear();
        // Each case uses a new number and so a new key. With a repeated one the authority would
        // remember the earlier case and answer 204 where a fresh authorisation is expected.
        Conhecimento& d = Novo(teste::Rodo, ++numero);
        cte.Conhecimentos().Assinar();
        const std::string arquivo = d.CalcularNomeArquivoCompleto();
        const std::string assinado = rtl::ReadFileBytes(arquivo);
        // An unreadable file could come back as empty text, and the comparisons below would then
        // pass by matching nothing with nothing.
        ASSERT_FALSE(assinado.empty());
        // The scripted step is used up by one request. The second Envia in the same case therefore
        // meets the authority's ordinary behaviour.
        autoridade.Roteiro(c.Passo);
        // The kind of exception differs with the failure, from a rejection code to a transport
        // error, so only the throwing itself is required.
        EXPECT_ANY_THROW(cte.WebServices().Envia(numero));
        EXPECT_FALSE(d.Confirmado());
        EXPECT_EQ(rtl::ReadFileBytes(arquivo), assinado);
        if (c.Processado) {
            EXPECT_ANY_THROW(cte.WebServices().Envia(numero));
            EXPECT_EQ(cte.WebServices().Enviar.cStat, 204);
            EXPECT_EQ(rtl::ReadFileBytes(arquivo), assinado);
            ASSERT_TRUE(cte.Consultar());
        } else {
            ASSERT_TRUE(cte.WebServices().Envia(numero));
        }
        EXPECT_TRUE(d.Confirmado());
        EXPECT_EQ(d.CTe().protCTe.nProt, autoridade.ProtocoloDe(d.NumID()));
        // Only now may the file change: the signed text compared byte by byte until here is
        // replaced by the processed document under the same name.
        EXPECT_NE(rtl::ReadFileBytes(arquivo).find("<cteProc"), std::string::npos);
    }
    // With the digest check off a different digest is let through, logged.
    std::vector<std::string> log;
    // The handler collects the lines and leaves its second argument alone, since setting it would
    // mark a failure as handled and change what Envia returns.
    cte.OnGerarLog = [&](const std::string& linha, bool&) { log.push_back(linha); };
    // The answer is the same wrong digest that made Envia throw in the loop. With the check off it
    // has to end in an authorised document and one line in the log.
    cte.Configuracoes().Geral().ValidarDigest = false;
    cte.Conhecimentos().Clear();
    Conhecimento& d = Novo(teste::Rodo, ++numero);
    cte.Conhecimentos().Assinar();
    autoridade.Roteiro({"CTeRecepcaoSincV4", F::DigValErrado});
    ASSERT_TRUE(cte.WebServices().Envia(numero));
    EXPECT_TRUE(d.Confirmado());
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](const std::string& l) { return l.find("não confere (verificação desligada)") !=
                                                             std::string::npos; }),
              log.end());
    SemErros();
}

TEST_F(CTeServicosFalsos, Batch300PollsTheReceiptAndListsTheRejected) {
    // The layout is chosen before signing because it shapes the XML, the service called and the
    // way the result comes back.
    cte.Configuracoes().Geral().SetVersaoDF(ve300);
    for (int n = 1; n <= 2; ++n) {
        Conhecimento& d = Novo(teste::Rodo, n);
        d.CTe().infCte.versao = 3;
    }
    cte.Conhecimentos().Assinar();
    // Two answers still say that the batch is being processed and the third brings the result,
    // which gives the three queries and three waits expected below.
    autoridade.ProcessamentoPendente(2);
    // No failure here, only a code: the batch is received as usual, but one of its documents, the
    // second, is answered 204.
    autoridade.Roteiro({"CteRecepcao", F::Nenhuma, 204});
    ASSERT_TRUE(cte.WebServices().Envia(7, false));
    // 103 only says that the batch was received. It tells nothing about the documents, whose own
    // codes arrive with the receipt query.
    EXPECT_EQ(cte.WebServices().Enviar.cStat, 103);
    EXPECT_EQ(autoridade.Requisicoes("CteRetRecepcao"), 3);
    EXPECT_EQ(esperas.size(), 3u);   // the first wait and two intervals
    auto& l = cte.Conhecimentos();
    EXPECT_TRUE(l[0].Confirmado());
    EXPECT_EQ(l[1].cStat(), 204);
    // The message lists rejected documents as number, arrow and code, so document 2 refused with
    // 204 reads "2->204-".
    EXPECT_NE(cte.WebServices().Retorno.Msg.find("2->204-"), std::string::npos) << cte.WebServices().Retorno.Msg;
    const auto pedido = autoridade.Pedidos("CteRecepcao").at(0);
    EXPECT_NE(pedido.find("<idLote>7</idLote>"), std::string::npos);
    EXPECT_TRUE(rtl::FileExists(pasta + "/docs/7-env-lot.xml"));
    EXPECT_TRUE(rtl::FileExists(pasta + "/docs/7-rec.xml"));
    SemErros();
}

// Every case has its own model, service and processed-document schema. As no service name is
// shared, the request count of 1 holds for each without resetting the authority.
TEST_F(CTeServicosFalsos, OtherDocumentTypesAreSentOneAtATime) {
    struct Caso {
        const char* Nome;
        // A plain function pointer, which is all that Novo accepts. The simplified sample takes a
        // second argument, so it is wrapped in a lambda without captures, the kind that converts
        // to such a pointer.
        void (*Preencher)(TCTe&);
        TModeloCTe Modelo;
        const char* Servico;
        const char* Proc;
    };
    const Caso casos[] = {
        {"CT-e OS", teste::OS, moCTeOS, "CTeRecepcaoOSV4", "procCTeOS_v4.00.xsd"},
        {"GTV-e", teste::GTVe, moGTVe, "CTeRecepcaoGTVeV4", "procGTVe_v4.00.xsd"},
        {"simplificado", [](TCTe& c) { teste::Simp(c, false); }, moCTeSimp, "CTeRecepcaoSimpV4",
         "procCTeSimp_v4.00.xsd"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.Nome);
        cte.Conhecimentos().Clear();
        // The model goes into the configuration before the document is signed and sent, since the
        // service that answers depends on it.
        cte.Configuracoes().Geral().SetModeloDF(c.Modelo);
        Conhecimento& d = Novo(c.Preencher);
        cte.Conhecimentos().Assinar();
        cte.Conhecimentos().Validar();
        ASSERT_TRUE(cte.WebServices().EnviaSemRetorno(1));
        EXPECT_TRUE(d.Confirmado());
        EXPECT_EQ(autoridade.Requisicoes(c.Servico), 1);
        std::string erros;
        EXPECT_TRUE(xml::ValidarXml(d.XMLOriginal(), Schemas + "/" + c.Proc, erros)) << erros;
        // Two documents are refused, naming the count.
        Novo(c.Preencher, 2);
        // The first document is still on the list, so adding another makes two, the count that the
        // message has to quote.
        try {
            cte.WebServices().EnviaSemRetorno(2);
            ADD_FAILURE() << "two documents sent";
        } catch (const EREZoDFeException& e) {
            EXPECT_NE(e.Message().find("Quantidade atual: 2"), std::string::npos) << e.Message();
        }
    }
    SemErros();
}

// The QR code read back as the text it is, from its CDATA section or from an
// authority's copy that escapes it ("&amp;" for each "&").
TEST_F(CTeServicosFalsos, TheQrCodeIsReadAsText) {
    Conhecimento& d = Novo(teste::Rodo);
    cte.Conhecimentos().Assinar();
    const std::string qr = d.CTe().infCTeSupl.qrCodCTe;
    // Without an ampersand in the text both forms below would be identical and the test would
    // prove nothing.
    ASSERT_NE(qr.find("&tpAmb="), std::string::npos) << qr;
    std::string escapado = qr;
    // "&amp;" is five characters long, so the search goes on five past the match. Starting any
    // earlier at the same ampersand would escape it again without end: "a&b" becomes "a&amp;b" and
    // the next search starts at the "b".
    for (size_t p = escapado.find('&'); p != std::string::npos; p = escapado.find('&', p + 5))
        escapado.replace(p, 1, "&amp;");
    const std::string cdata = "<qrCodCTe><![CDATA[" + qr + "]]></qrCodCTe>";
    const std::string assinado = d.XMLAssinado();
    const size_t k = assinado.find(cdata);
    ASSERT_NE(k, std::string::npos);
    // Both texts differ in this one element only. The replacement works on a copy, so the signed
    // original stays in the list as the first sample.
    for (const std::string& xml :
         {assinado, std::string(assinado).replace(k, cdata.size(), "<qrCodCTe>" + escapado + "</qrCodCTe>")}) {
        TCTe lido;
        TCTeR(lido).LerXml(xml);
        EXPECT_EQ(lido.infCTeSupl.qrCodCTe, qr);
    }
}

// EPEC: the QR code carries the key signed by the certificate, and the
// 36-digit contingency code closes with its check digit.
TEST_F(CTeServicosFalsos, EpecQrCodeIsSignedAndContingencyCodeHas36Digits) {
    // The form of emission is set in the configuration and again in the document below; the two
    // have to agree for the contingency QR code to be built.
    cte.Configuracoes().Geral().FormaEmissao = teDPEC;
    Conhecimento& d = Novo(teste::Rodo);
    d.CTe().ide.tpEmis = teDPEC;
    cte.Conhecimentos().Assinar();
    const std::string qr = d.CTe().infCTeSupl.qrCodCTe;
    const size_t p = qr.find("&sign=");
    ASSERT_NE(p, std::string::npos) << qr;
    // "&sign=" has six characters, and everything after it is taken as base64. The signature must
    // therefore be the last parameter of the QR code.
    xml::teste::GravarArquivo(pasta + "/assinatura.bin", rtl::Base64Decode(qr.substr(p + 6)));
    // What is signed is the bare key, so the file must hold exactly those characters: a line break
    // at its end would make the verification fail.
    xml::teste::GravarArquivo(pasta + "/chave.txt", d.NumID());
    xml::teste::GravarArquivo(pasta + "/cert.pem", Cliente().CertPem);
    // openssl dgst verifies with a public key and not with a certificate, so the key is first
    // extracted into a file of its own.
    ASSERT_EQ(Executar("openssl x509 -in '" + pasta + "/cert.pem' -pubkey -noout > '" + pasta + "/pub.pem'"), 0);
    EXPECT_EQ(Executar("openssl dgst -sha1 -verify '" + pasta + "/pub.pem' -signature '" + pasta +
                       "/assinatura.bin' '" + pasta + "/chave.txt' >/dev/null"),
              0);
    const std::string codigo = TREZoCTe::GerarChaveContingencia(d.CTe());
    ASSERT_EQ(codigo.size(), 36u) << codigo;
    EXPECT_EQ(codigo.substr(0, 3), "352");   // the sender's state, then EPEC
    int digito = 0;
    // The check digit is computed over the first 35 characters and has to equal the 36th, so a
    // code altered in transit can be noticed.
    EXPECT_TRUE(TREZoCTe::GerarDigitoContingencia(digito, codigo.substr(0, 35)));
    EXPECT_EQ(codigo.back() - '0', digito);
    // A taker abroad: "99" and fourteen zeros.
    d.CTe().rem.enderReme.UF = "EX";
    // The 17 characters compared are the state "99", the "2" for EPEC and the fourteen zeros.
    EXPECT_EQ(TREZoCTe::GerarChaveContingencia(d.CTe()).substr(0, 17), "99200000000000000");
}

// Number voiding: refused in layout 4.00 and for an unknown model before a
// byte is sent; in 3.00 the signed request goes out and the processed file is
// written also when the answer is 682 (which is not a success).
TEST_F(CTeServicosFalsos, InutilizacaoSoAbaixoDa400) {
    // One request object serves all four calls. Only the layout, the model and the scripted answer
    // change between them, so the other fields must survive an Executar.
    TCTeInutilizacao& inu = cte.WebServices().Inutilizacao;
    inu.CNPJ = teste::CNPJEmit;
    inu.Serie = 1;
    inu.Ano = 2024;
    inu.NumeroInicial = 10;
    inu.NumeroFinal = 20;
    inu.Justificativa = "Numeracao pulada por falha do sistema";
    cte.Configuracoes().Arquivos().PathInu = pasta + "/inu";
    try {
        inu.Executar();
        ADD_FAILURE() << "4.00 voiding sent";
    } catch (const EREZoCTeException& e) {
        EXPECT_EQ(e.Message(), "A partir da versão 4.00 o serviço de Inutilizadação foi descontinuado.");
    }
    cte.Configuracoes().Geral().SetVersaoDF(ve300);
    // The layout is already 3.00 at this point, so the refusal can only come from the model.
    inu.Modelo = 58;
    try {
        inu.Executar();
        ADD_FAILURE() << "model 58 sent";
    } catch (const EREZoCTeException& e) {
        EXPECT_EQ(e.Message(), "Modelo Inválido: 58");
    }
    EXPECT_EQ(autoridade.Requisicoes("CteInutilizacao"), 0);

    inu.Modelo = 57;
    ASSERT_TRUE(inu.Executar()) << inu.xMotivo;
    EXPECT_EQ(inu.cStat, 102);
    EXPECT_FALSE(inu.Protocolo.empty());
    // After "ID" come the state in 2 digits, the CNPJ in 14, the model in 2, the series in 3 and
    // both ends of the range in 9 each, 39 in all. Series 1 and numbers 10 to 20 are padded to
    // "001", "000000010" and "000000020"; the year is not part of it.
    EXPECT_EQ(inu.ID, "ID35" + std::string(teste::CNPJEmit) + "57001000000010000000020");
    EXPECT_EQ(inu.NomeArquivo, pasta + "/inu/" + inu.ID.substr(2) + "-procInutCTe.xml");
    const std::string proc = rtl::ReadFileBytes(inu.NomeArquivo);
    EXPECT_NE(proc.find("<ProcInutCTe versao=\"3.00\""), std::string::npos) << proc;
    EXPECT_NE(proc.find("<retInutCTe"), std::string::npos);
    // The inutCTe element is cut out of the processed file and verified alone, which shows that
    // wrapping it together with the answer left the signed request unchanged.
    EXPECT_TRUE(xml::VerificarAssinaturaXml(std::string(procdfe::Elemento(proc, "inutCTe"))).Valida);
    EXPECT_EQ(autoridade.Requisicoes("CteInutilizacao"), 1);

    autoridade.Roteiro({"CteInutilizacao", F::Nenhuma, 682});
    // The request is unchanged, so the second run writes to the same name. Without this deletion
    // the file of the first run would satisfy the check below.
    rtl::DeleteFile(inu.NomeArquivo);
    EXPECT_FALSE(inu.Executar());
    EXPECT_EQ(inu.cStat, 682);
    EXPECT_TRUE(rtl::FileExists(inu.NomeArquivo));
    SemErros();
}

// The register query in the NF-e register layout, without a SOAP header.
TEST_F(CTeServicosFalsos, RegistryQueryAnswers111) {
    auto& c = cte.WebServices().ConsultaCadastro;
    c.CNPJ = teste::CNPJEmit;
    ASSERT_TRUE(c.Executar()) << c.Msg;
    // 111 means that the query found one registration, which is why the list is then expected to
    // hold exactly one item.
    EXPECT_EQ(c.cStat, 111);
    ASSERT_EQ(c.RetConsCad->InfCad.Count(), 1);
    EXPECT_EQ(c.RetConsCad->InfCad[0].xNome, "TRANSPORTES TESTE LTDA");
    EXPECT_EQ(c.EnvelopeSoap.find("Header"), std::string::npos);
    // The body element and its namespace are the NF-e ones, unlike the cteDadosMsg of the other
    // services, because the register is shared between the two kinds of document.
    EXPECT_NE(c.EnvelopeSoap.find("<nfeDadosMsg xmlns=\"http://www.portalfiscal.inf.br/nfe/wsdl/CadConsultaCadastro4\">"),
              std::string::npos);
    SemErros();
}

// Names of downloaded files come only from well-formed keys and event
// identifiers: a hostile one is not saved anywhere.
TEST_F(CTeServicosFalsos, DistributionSavesOnlyWellNamedDocuments) {
    Conhecimento& d = Novo(teste::Rodo);
    // The test itself does not sign: the sending takes the document as it stands in the list. Its
    // processed XML is then the honest item of the distribution.
    ASSERT_TRUE(cte.WebServices().Envia(1));
    const std::string chave = d.NumID();
    const std::string hostil = quarv::teste::DocumentoHostil(d.XMLOriginal(), "CTe", chave);
    // The order fixes the indexes: item 0 is the genuine document and item 1 the hostile one,
    // whose file name must come out empty.
    autoridade.Distribuicao({{"procCTe_v4.00.xsd", d.XMLOriginal()}, {"procCTe_v4.00.xsd", hostil}});
    cte.Configuracoes().Arquivos().Salvar = true;
    // Downloads go to a folder of their own, apart from the exchange files that the sending above
    // has already saved.
    cte.Configuracoes().Arquivos().SetPathSalvar(pasta + "/down");
    ASSERT_TRUE(cte.DistribuicaoDFePorUltNSU(35, teste::CNPJRem, "0"));
    auto& dist = cte.WebServices().DistribuicaoDFe;
    EXPECT_EQ(dist.retDistDFeInt->cStat, 138);
    // The helper returns a description of what is wrong with the saved files; empty text means
    // that the list and the folder are as expected.
    EXPECT_EQ(quarv::teste::ProblemaDaDistribuicao(dist.ListaArqs, chave + "-cte.xml", pasta, chave), "");
    EXPECT_TRUE(dist.retDistDFeInt->docZip[1].NomeArq.empty());
    // The request asked for what follows NSU 0, with the author's state.
    const auto pedidos = autoridade.Pedidos("CTeDistribuicaoDFe");
    ASSERT_EQ(pedidos.size(), 1u);
    EXPECT_NE(pedidos[0].find("<cUFAutor>35</cUFAutor>"), std::string::npos);
    // The "0" given by the caller goes out padded to fifteen digits.
    EXPECT_NE(pedidos[0].find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), std::string::npos);
    rtl::teste::GuardarAmostra("cte", "distDFeInt.xml", pedidos[0]);
    // Nothing found: 137, still a success.
    autoridade.Distribuicao({});
    EXPECT_TRUE(cte.DistribuicaoDFePorUltNSU(35, teste::CNPJRem, "1"));
    EXPECT_EQ(dist.retDistDFeInt->cStat, 137);
    SemErros();
}

// A caller-made request reaches only the hosts of the services table.
TEST_F(CTeServicosFalsos, GenericSenderReachesOnlyTheAuthority) {
    auto& g = cte.WebServices().EnvioWebService;
    // The message carries its own namespace and version, the version being what this request works
    // with.
    g.XMLEnvio = "<consStatServCTe xmlns=\"http://www.portalfiscal.inf.br/cte\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                 "<xServ>STATUS</xServ></consStatServCTe>";
    g.SoapActionEnvio = "http://www.portalfiscal.inf.br/cte/wsdl/CTeStatusServicoV4";
    // The service name and the action are those of the real status service and only the host is
    // foreign, so the refusal can rest on nothing but the host.
    g.URLEnvio = "https://outro.exemplo.com/CTeStatusServicoV4";
    EXPECT_THROW(g.Executar(), EREZoCTeException);
    EXPECT_EQ(autoridade.Requisicoes("CTeStatusServicoV4"), 0);
}

// Answers generated over the forms the CT-e 4.00 return layouts (retCTe,
// retConsSitCTe) and SOAP allow (RespostaGerada.h), the optional group the
// protocol's infFisco, run through the component's calls.
namespace gerada {

// Builds the protocol as an authority would for the given code. Only 100 and 150 bring a number, a
// digest and, if the drawn form has one, an Id; any other code yields none of the three, so a
// reader that insists on them would fail on refusals.
std::string Protocolo(const quarv::teste::TConstrutorResposta& b, const std::string& chave, const std::string& digVal,
                      const std::string& nProt, int cStat) {
    const bool comNumero = cStat == 100 || cStat == 150;
    std::string inf = b.E("tpAmb", "2") + b.E("verAplic", "SP-CTe-2024") + b.E("chCTe", chave) +
                      b.E("dhRecbto", quarv::teste::Agora());
    if (comNumero) inf += b.E("nProt", nProt) + b.E("digVal", digVal);
    inf += b.E("cStat", std::to_string(cStat)) +
           b.E("xMotivo", comNumero ? "Autorizado o uso do CT-e" : "Rejeicao: codigo " + std::to_string(cStat));
    const std::string id = b.Forma().semId || !comNumero ? "" : " Id=\"CTe" + nProt + "\"";
    const std::string fisco =
        b.Forma().opcional ? b.Grupo("infFisco", "", b.E("cMsg", "201") + b.E("xMsg", "Mensagem do Fisco")) : "";
    // The infFisco group stands beside infProt inside protCTe and carries a cMsg of its own, which
    // must not be mixed up with the cStat of the protocol.
    return b.Grupo("protCTe", " versao=\"4.00\"", b.Grupo("infProt", id, inf) + fisco);
}

}  // namespace gerada

// Each generated answer ends as its codes say: a CT-e answered 100 or 150
// authorised with its protocol and its cteProc stored valid by the schema, a
// refused one left unauthorised with no cteProc, whatever form carried it.
TEST_F(CTeServicosFalsos, GeneratedAnswersEndAsTheirCodesSay) {
    // With a fixed seed the same 32 cases come up in every run, so a failing one can be repeated.
    const unsigned semente = 18801;
    std::mt19937 sorteio(semente);
    // Gives 0 to n-1. The plain remainder is used because the output of mt19937 is laid down by
    // the standard, while the library's distributions may turn it into different numbers on
    // different platforms.
    const auto um = [&](int n) { return static_cast<int>(sorteio() % static_cast<unsigned>(n)); };
    const int recusas[] = {539, 225, 233, 204};
    std::map<std::string, int> cobertura;
    int numero = 0;
    for (int caso = 0; caso < 32; ++caso) {
        const quarv::teste::TConstrutorResposta b(quarv::teste::TFormaResposta::Sortear(sorteio, "cte"),
                                                  "http://www.portalfiscal.inf.br/cte");
        const bool consulta = um(2);
        // One draw in three is a refusal, picked from the four codes; the others split evenly
        // between 100 and 150. The code is drawn before it is known to be used: a refused query
        // answers 217 instead.
        const int cStat = um(3) == 0 ? recusas[um(4)] : (um(2) ? 100 : 150);
        const bool autorizado = cStat == 100 || cStat == 150;
        SCOPED_TRACE(std::string(consulta ? "consulta " : "envio ") + std::to_string(cStat) + " " + b.Forma().Nome());
        cte.Conhecimentos().Clear();
        Conhecimento& d = Novo(teste::Rodo, ++numero);
        cte.Conhecimentos().Assinar();
        // Five fixed digits and ten that grow with the document: case 1 gives 135271000000001,
        // fifteen digits, the length of a protocol number.
        const std::string chave = d.NumID(), nProt = "13527" + std::to_string(1000000000 + numero);
        // This has to follow the signing, because the key and the digest that the answer repeats
        // exist only from then on.
        const std::string protocolo = gerada::Protocolo(b, chave, d.CTe().Signature.DigestValue, nProt, cStat);
        quarv::teste::TAutoridadeFalsaTransporte::TPasso p;
        try {
            if (!consulta) {
                p.Servico = "CTeRecepcaoSincV4";
                // The outer code is 104, batch processed, even when the document is refused. The
                // verdict sits in the protocol inside, so a component that judged by the outer
                // code would fail the refused cases.
                const std::string corpo = b.Envelope(
                    "CTeRecepcaoSincV4", "cteRecepcaoResult",
                    b.Raiz("retCTe", b.E("tpAmb", "2") + b.E("cUF", "35") + b.E("verAplic", "SP-CTe-2024") +
                                         b.E("cStat", "104") + b.E("xMotivo", "Lote processado") + protocolo));
                // The text is captured by copy because corpo ends with this block, while the step
                // may be kept by the authority beyond it.
                p.Resposta = [corpo](const std::string&) { return corpo; };
                autoridade.Roteiro(p);
                cte.WebServices().Envia(numero);
            } else {
                p.Servico = "CTeConsultaV4";
                // A CT-e the authority has not got answers 217, without protocol.
                const std::string corpo = b.Envelope(
                    "CTeConsultaV4", "cteConsultaCTResult",
                    b.Raiz("retConsSitCTe",
                           b.E("tpAmb", "2") + b.E("verAplic", "SP-CTe-2024") +
                               b.E("cStat", std::to_string(autorizado ? cStat : 217)) +
                               b.E("xMotivo", autorizado ? "Autorizado o uso do CT-e"
                                                         : "Rejeicao: CT-e nao consta na base de dados da SEFAZ") +
                               b.E("cUF", "35") + (autorizado ? protocolo : "")));
                p.Resposta = [corpo](const std::string&) { return corpo; };
                autoridade.Roteiro(p);
                cte.Consultar();
            }
        } catch (const std::exception& e) {
            // A refusal may or may not throw, and both are accepted; only an authorised answer
            // must not. Either way the state of the document is checked below.
            if (autorizado) ADD_FAILURE() << e.what();
        }
        cobertura[std::string(consulta ? "consulta " : "envio ") + (autorizado ? std::to_string(cStat) : "recusa")]++;
        b.Forma().Contar(cobertura);
        EXPECT_EQ(d.Confirmado(), autorizado);
        const std::string arquivo = d.CalcularNomeArquivoCompleto();
        if (autorizado) {
            EXPECT_EQ(d.CTe().protCTe.nProt, nProt);
            std::string erros;
            EXPECT_TRUE(xml::ValidarXml(d.XMLOriginal(), Schemas + "/procCTe_v4.00.xsd", erros))
                << erros << d.XMLOriginal();
            // The file must be byte for byte the text held in memory, so that nothing differs
            // between what was validated and what is stored.
            EXPECT_EQ(rtl::ReadFileBytes(arquivo), d.XMLOriginal());
        } else {
            EXPECT_TRUE(d.CTe().protCTe.nProt.empty()) << d.CTe().protCTe.nProt;
            // The file exists since signing, so what is checked is its content: still the signed
            // document, without the authorised wrapper.
            EXPECT_EQ(rtl::ReadFileBytes(arquivo).find("cteProc"), std::string::npos) << "stored as authorised";
        }
    }
    std::string resumo = "semente " + std::to_string(semente) + ":";
    for (const auto& [forma, vezes] : cobertura) resumo += "\n  " + forma + ": " + std::to_string(vezes);
    // The table of drawn forms is only printed and decides nothing; it lets a maintainer see
    // whether a changed seed or case count still reaches every form.
    std::printf("%s\n", resumo.c_str());
}

// The event and status answers made by a walk of their return schemas
// (retEventoCTe, retConsStatServCTe 4.00; RespostaGerada.h), each judged by
// xmllint and put in the forms the layouts and SOAP allow, run through the
// component's calls: every value read is the one the answer holds, and a
// cancellation is registered only where the authority registered that very
// event (its key, kind and sequence), with its procEventoCTe valid.
TEST_F(CTeServicosFalsos, GeneratedEventAndStatusAnswersAreReadByValue) {
    using quarv::teste::ValorGerado;
    namespace t = quarv::teste;
    Conhecimento& d = Novo(teste::Rodo);
    cte.Conhecimentos().Assinar();
    // The document is really authorised first, because a cancellation needs its protocol and the
    // generated answers have to name its key.
    ASSERT_TRUE(cte.WebServices().Envia(15));
    const std::string chave = d.NumID();
    const unsigned semente = 18805;
    std::mt19937 sorteio(semente);
    std::map<std::string, int> cobertura;
    // All draws share one generator, so adding or removing a call shifts every form drawn after
    // it.
    const auto forma = [&] {
        return t::TConstrutorResposta(t::TFormaResposta::Sortear(sorteio, "cte"), "http://www.portalfiscal.inf.br/cte");
    };
    int lote = 20;
    // Twelve answers are generated from the schema. The options force the optional key, type and
    // sequence to be present and pin them to this document's first cancellation, so what varies is
    // the code and the remaining values.
    for (const auto& gerado :
         t::RespostasGeradas(QUARV_SOURCE_DIR, Schemas + "/retEventoCTe_v4.00.xsd", "retEventoCTe", semente, 12,
                             {"--sem", "Signature", "--exigir", "chCTe", "--exigir", "tpEvento", "--exigir",
                              "nSeqEvento", "--fixo", "infEvento/chCTe=" + chave, "--fixo", "infEvento/tpEvento=110111",
                              "--fixo", "infEvento/nSeqEvento=1"},
                             xml::teste::PastaTeste("cte-ws/geradas/retEventoCTe"))) {
        const std::string doc = rtl::ReadFileBytes(gerado.Arquivo);
        const auto b = forma();
        const int cStat = t::CodigoGerado(ValorGerado(doc, "cStat"));
        // 134, 135 and 136 are the codes of a registered event. The key is compared as well, since
        // a good code for another document must not register this one.
        const bool registrado = (cStat == 134 || cStat == 135 || cStat == 136) && ValorGerado(doc, "chCTe") == chave;
        SCOPED_TRACE(std::to_string(cStat) + " " + ValorGerado(doc, "chCTe") + " " + gerado.Arquivo + " " +
                     b.Forma().Nome());
        cte.EventoCTe().Evento.Clear();
        auto& canc = cte.EventoCTe().Evento.New().InfEvento;
        canc.chCTe = chave;
        canc.tpEvento = teCancelamento;
        canc.nSeqEvento = 1;
        canc.dhEvento = rtl::Now();
        canc.detEvento.xJust = "Servico nao prestado ao tomador";
        t::ResponderCom(autoridade, "CTeRecepcaoEventoV4",
                        b.Envelope("CTeRecepcaoEventoV4", "cteRecepcaoEventoResult",
                                   t::NaFormaJulgada(b, doc, Schemas + "/retEventoCTe_v4.00.xsd")));
        try {
            cte.EnviarEvento(++lote);
        } catch (const std::exception& e) {
            if (registrado) ADD_FAILURE() << e.what();
        }
        // This is the answer as parsed, filled in for refusals too; the event in the component's
        // own list is looked at separately below.
        const auto& r = *cte.WebServices().EnvEvento.EventoRetorno;
        EXPECT_EQ(r.cStat, cStat);
        EXPECT_EQ(r.xMotivo, ValorGerado(doc, "xMotivo"));
        EXPECT_EQ(r.verAplic, ValorGerado(doc, "verAplic"));
        EXPECT_EQ(r.cOrgao, t::CodigoGerado(ValorGerado(doc, "cOrgao")));
        ASSERT_EQ(r.retEvento.Count(), 1);
        const auto& x = r.retEvento[0].RetInfEvento;
        EXPECT_EQ(x.Id, t::AtributosGerados(doc, "infEvento", "Id")[0]);
        EXPECT_EQ(x.chCTe, ValorGerado(doc, "chCTe"));
        EXPECT_EQ(x.tpEvento, teCancelamento);
        EXPECT_EQ(x.nSeqEvento, 1);
        EXPECT_EQ(x.xEvento, ValorGerado(doc, "xEvento"));
        // A TDateTime counts days, so 1e-8 is about 0.9 milliseconds: enough for rounding and far
        // less than the one-second step of the text.
        EXPECT_NEAR(x.dhRegEvento, t::InstanteGeradoNoEstado(ValorGerado(doc, "dhRegEvento"), x.chCTe), 1e-8);
        EXPECT_EQ(x.nProt, ValorGerado(doc, "nProt"));
        // Here it is the event that was sent, not the parsed answer: it may take over the protocol
        // and the processed XML only when the event was registered.
        const auto& ri = cte.EventoCTe().Evento[0].RetInfEvento;
        if (registrado) {
            EXPECT_EQ(ri.nProt, x.nProt);
            std::string erros;
            EXPECT_TRUE(xml::ValidarXml(ri.XML, Schemas + "/procEventoCTe_v4.00.xsd", erros)) << erros << ri.XML;
            EXPECT_TRUE(rtl::FileExists(ri.NomeArquivo)) << ri.NomeArquivo;
        } else {
            EXPECT_EQ(ri.XML.find("procEventoCTe"), std::string::npos) << "stored as registered";
            for (const auto& f : std::filesystem::recursive_directory_iterator(pasta + "/eventos")) {
                // Searching for empty text succeeds in any file, so an answer without a protocol
                // number would otherwise be reported as stored.
                if (!f.is_regular_file() || x.nProt.empty()) continue;
                EXPECT_EQ(rtl::ReadFileBytes(f.path().string()).find(x.nProt), std::string::npos)
                    << "stored as registered: " << f.path();
            }
        }
        cobertura[std::string("evento ") + (registrado ? "registrado" : "recusado")]++;
        b.Forma().Contar(cobertura);
    }
    // The status answers use the same form generator and the same coverage table, so the summary
    // printed at the end covers both halves of the test.
    t::ConferirStatusGerados(autoridade, cte.WebServices().StatusServico, forma, Schemas + "/retConsStatServCTe_v4.00.xsd", "retConsStatServCTe", "CTeStatusServicoV4",
                             "cteStatusServicoCTResult", semente, 6, xml::teste::PastaTeste("cte-ws/geradas/retConsStatServCTe"), cobertura);
    t::ImprimirCobertura(semente, cobertura);
}

}  // namespace
}  // namespace quarv::cte
