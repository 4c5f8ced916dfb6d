// The MDF-e component end to end against the fake authoriser on 127.0.0.1:
// signing, validation, the synchronous sending, the events of a journey,
// the situation and not-closed queries, and what is refused before sending.
#include "fiscal/mdfe/REZoMDFeWebServices.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/testing/ChavesDigitadas.h"
#include "fiscal/dfe/testing/AutoridadeFalsaMDFe.h"
#include "fiscal/dfe/testing/RespostaGerada.h"
#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "fiscal/mdfe/REZoMDFe.h"
#include "fiscal/mdfe/REZoMDFeManifestos.h"
#include "fiscal/mdfe/pmdfeMDFeR.h"
#include "fiscal/mdfe/testing/MDFeTeste.h"
#include "platform/net/testing/TestServer.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Schema.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::mdfe {
namespace {

// The same folder serves the component's own validation, the fake authority and the checks the
// tests make themselves, so all of them judge by one set of schemas.
const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00";

// The certificate is issued on the first call and kept for the rest of the process, so the tests
// share it. The digits after the colon in its name, 11222333000181, are the ones the issuer check
// compares a manifest with.
const xml::teste::TCertificadoTeste& Cliente() {
    static const auto c = net::teste::TServidorTeste::EmitirCertificadoCliente("TRANSPORTES TESTE LTDA:11222333000181");
    return c;
}

// Gives each test its own folder, fake authority and component, joined in SetUp by a services file
// and a CA certificate. The usual path is Novo, a sending, then NovoEvento and Enviar for what
// happens to the manifest afterwards. A test ends with SemErros when it also wants what the
// authority complained of to count as a failure.
class MDFeServicosFalsos : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name and is emptied first. Without that, a file
        // left by an earlier run could satisfy the FileExists checks.
        pasta = xml::teste::PastaTeste(std::string("mdfe-ws/") +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        rtl::DeleteTree(pasta);
        rtl::ForceDirectories(pasta);
        // The component learns the authority's addresses from this file, so the requests go to the
        // local server.
        xml::teste::GravarArquivo(pasta + "/servicos.ini", autoridade.IniServicos());
        xml::teste::GravarArquivo(pasta + "/ca.pem", net::teste::TServidorTeste::Autoridade().CertPem);
        auto& c = mdfe.Configuracoes();
        c.Arquivos().SetIniServicos(pasta + "/servicos.ini");
        c.Arquivos().SetPathSchemas(Schemas);
        c.Arquivos().SetPathSalvar(pasta + "/docs");
        c.Arquivos().PathMDFe = pasta + "/mdfe";
        c.Arquivos().PathEvento = pasta + "/eventos";
        c.Certificados().SetDadosPFX(Cliente().Pkcs12);
        c.Certificados().SetSenha(Cliente().Senha);
        // The fake server's certificate comes from the tests' own authority, so that authority's
        // certificate has to be given to the component for the connection to be accepted.
        c.Certificados().SetArquivoCA(pasta + "/ca.pem");
        c.WebServices().SetUF("SP");
        c.WebServices().Ambiente = taHomologacao;
        c.WebServices().TimeZoneConf.ModoDeteccao = tzPCN;
        c.WebServices().SetTimeOut(3000);
        c.WebServices().Salvar = true;
        // Stays last: the path of the services file and the other settings have to be in place
        // before the addresses are loaded.
        mdfe.CarregarIniServicos(false);
    }

    // The road manifest of the fixture, made ready for homologation.
    Manifesto& Novo(int numero = 1) {
        // The manifest belongs to the component's list. The returned reference must not be used
        // after Manifestos().Clear().
        Manifesto& m = mdfe.Manifestos().Add();
        teste::Rodo(m.MDFe());
        // A signature that came with the fixture would not match the fields changed below, so the
        // manifest starts unsigned.
        m.MDFe().signature = {};
        m.MDFe().ide.tpAmb = taHomologacao;
        // The number goes into both nMDF and cMDF (2 gives 10000002), and both are part of the
        // access key. Manifests with different numbers therefore get different keys.
        m.MDFe().ide.nMDF = numero;
        m.MDFe().ide.cMDF = 10000000 + numero;
        m.MDFe().ide.dhEmi = rtl::Now();
        m.MDFe().ide.dhIniViagem = rtl::Now();
        return m;
    }

    TInfEvento& NovoEvento(const std::string& chave, TpcnTpEvento tipo) {
        // Clearing first keeps the new event at index 0, where Enviar and the tests read it, and
        // keeps the list at the one event a sending accepts. A reference from an earlier call is
        // dead after this.
        mdfe.EventoMDFe().Evento.Clear();
        TInfEvento& ev = mdfe.EventoMDFe().Evento.New().InfEvento;
        ev.chMDFe = chave;
        ev.tpEvento = tipo;
        ev.dhEvento = rtl::Now();
        return ev;
    }

    // Sends the event and checks its processed file.
    void Enviar(int64_t lote, const char* amostra) {
        // A failed ASSERT leaves only this helper, and the calling test goes on with its next
        // line.
        ASSERT_TRUE(mdfe.EnviarEvento(lote));
        EXPECT_EQ(mdfe.WebServices().EnvEvento.cStat, 135);
        const TRetInfEvento& r = mdfe.EventoMDFe().Evento[0].RetInfEvento;
        std::string erros;
        EXPECT_TRUE(xml::ValidarXml(r.XML, Schemas + "/procEventoMDFe_v3.00.xsd", erros)) << erros << r.XML;
        EXPECT_TRUE(rtl::FileExists(r.NomeArquivo)) << r.NomeArquivo;
        // The file is named by the digits of the event's Id: type, key and two-digit sequence. A
        // closing with sequence 1 gives 110112, the 44 digits of the key, then 01.
        EXPECT_EQ(rtl::ExtractFileName(r.NomeArquivo),
                  rtl::SomenteNumeros(mdfe.EventoMDFe().Evento[0].InfEvento.Id) + "-procEventoMDFe.xml");
        rtl::teste::GuardarAmostra("mdfe", amostra, r.XML);
    }

    void SemErros() {
        // Each complaint becomes a failure of its own and none stops the test, so one run shows
        // them all.
        for (const auto& e : autoridade.Erros()) ADD_FAILURE() << e;
    }

    std::string pasta;
    // Declared before the component, so it is built first and destroyed last: the server is still
    // there while the component is being torn down.
    quarv::teste::TAutoridadeFalsaMDFe autoridade{Schemas};
    TREZoMDFe mdfe;
};

TEST_F(MDFeServicosFalsos, StatusAnswers107) {
    auto& s = mdfe.WebServices().StatusServico;
    EXPECT_TRUE(s.Executar());
    EXPECT_EQ(s.cStat, 107);
    // The envelope stays readable after the call. The header name looked for is the one
    // TServicosMDFe gives in Cabecalho.
    EXPECT_NE(s.EnvelopeSoap.find("mdfeCabecMsg"), std::string::npos);
    EXPECT_EQ(mdfe.Status(), stMDFeIdle);
    SemErros();
}

// The key of the query is read by the keys' shared rule: the letters of an
// issuer's alphanumeric CNPJ kept, the separators people type and an Id's
// prefix left out; a key of no sound form is refused.
TEST_F(MDFeServicosFalsos, TheQuerysKeyKeepsTheLettersOfAnAlphanumericIssuer) {
    auto& consulta = mdfe.WebServices().Consulta;
    // The table is asked for model 58, that of the MDF-e. An entry with an empty Guardada is one
    // that must be refused; the others name the exact text that must be stored.
    for (const quarv::teste::TChaveDigitada& c : quarv::teste::ChavesDigitadas(58, "MDFe")) {
        SCOPED_TRACE(c.Digitada);
        if (c.Guardada.empty()) {
            EXPECT_THROW(consulta.SetMDFeChave(c.Digitada), EREZoMDFeException);
            continue;
        }
        consulta.SetMDFeChave(c.Digitada);
        EXPECT_EQ(consulta.MDFeChave(), c.Guardada);
    }
}

// The QR code read back as the text it is, from its CDATA section or from an
// authority's copy that escapes it ("&amp;" for each "&").
TEST_F(MDFeServicosFalsos, TheQrCodeIsReadAsText) {
    Manifesto& m = Novo();
    mdfe.Manifestos().Assinar();
    const std::string qr = m.MDFe().infMDFeSupl.qrCodMDFe;
    // Without an "&" in the text the escaped copy would equal the plain one, and the second
    // reading below would prove nothing.
    ASSERT_NE(qr.find("&tpAmb="), std::string::npos) << qr;
    std::string escapado = qr;
    // The search resumes five characters on, just past the "&amp;" written in this turn. Resuming
    // at p would find the same "&" again and never end. For "a&b" the match is at 1, the text
    // becomes "a&amp;b" and the next search starts at 6, on the "b".
    for (size_t p = escapado.find('&'); p != std::string::npos; p = escapado.find('&', p + 5))
        escapado.replace(p, 1, "&amp;");
    const std::string cdata = "<qrCodMDFe><![CDATA[" + qr + "]]></qrCodMDFe>";
    const std::string assinado = m.XMLAssinado();
    const size_t k = assinado.find(cdata);
    ASSERT_NE(k, std::string::npos);
    // The replacement works on a temporary copy, so the first text is the document as signed and
    // the second differs only in how the QR code is written. Both must read back as the same
    // string.
    for (const std::string& xml :
         {assinado, std::string(assinado).replace(k, cdata.size(), "<qrCodMDFe>" + escapado + "</qrCodMDFe>")}) {
        TMDFe lido;
        TMDFeR(lido).LerXml(xml);
        EXPECT_EQ(lido.infMDFeSupl.qrCodMDFe, qr);
    }
}

TEST_F(MDFeServicosFalsos, RoadManifestAuthorisedThroughItsJourneyAndClosed) {
    Manifesto& m = Novo();
    mdfe.Manifestos().Assinar();
    EXPECT_NE(m.XMLAssinado().find("<qrCodMDFe><![CDATA["), std::string::npos);
    const std::string assinado = pasta + "/assinado.xml";
    xml::teste::GravarArquivo(assinado, m.XMLAssinado());
    // An independent tool judges the signature, so a mistake shared by the component's signing and
    // checking would still show. The option --id-attr tells it which attribute the signature's
    // reference points to, and --insecure leaves out the certificate chain, which has no public
    // root here. The test needs xmlsec1 on the path.
    EXPECT_EQ(std::system(("xmlsec1 --verify --insecure --id-attr:Id infMDFe '" + assinado + "' >/dev/null 2>&1").c_str()), 0);
    mdfe.Manifestos().Validar();
    const std::string chave = m.NumID();
    // The batch number 7 becomes the prefix of the saved request and answer files looked for
    // below.
    ASSERT_TRUE(mdfe.WebServices().Envia(7));
    EXPECT_TRUE(m.Confirmado());
    EXPECT_EQ(mdfe.WebServices().Enviar.Protocolo, autoridade.ProtocoloDe(chave));
    // A synchronous answer needs no receipt query, yet Retorno must hold the protocol as well, so
    // a caller who reads it there finds the same value as in Enviar.
    EXPECT_EQ(mdfe.WebServices().Retorno.Protocolo, autoridade.ProtocoloDe(chave));
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(m.XMLOriginal(), Schemas + "/procMDFe_v3.00.xsd", erros)) << erros;
    rtl::teste::GuardarAmostra("mdfe", "mdfeProc-rodoviario.xml", m.XMLOriginal());
    for (const char* f : {"7-env-lot.xml", "7-env-lot-soap.xml", "7-pro-lot.xml", "7-pro-lot-soap.xml"})
        EXPECT_TRUE(rtl::FileExists(pasta + "/docs/" + f)) << f;
    // The saved request is the compressed text.
    EXPECT_EQ(rtl::ReadFileBytes(pasta + "/docs/7-env-lot.xml").find("<infMDFe"), std::string::npos);
    const std::string arquivo = m.CalcularNomeArquivoCompleto();
    EXPECT_EQ(rtl::ExtractFileName(arquivo), chave + "-mdfe.xml");
    // A second component that never sent anything has only the file to go by, so the authorisation
    // it reports must come from the stored protocol.
    TREZoMDFe outro;
    ASSERT_TRUE(outro.Manifestos().LoadFromFile(arquivo));
    EXPECT_TRUE(outro.Manifestos()[0].Confirmado());
    EXPECT_EQ(outro.Manifestos()[0].NumID(), chave);

    // Open for the issuer until it is closed.
    auto& naoEnc = mdfe.WebServices().ConsMDFeNaoEnc;
    naoEnc.CNPJCPF = teste::CNPJTransp;
    ASSERT_TRUE(naoEnc.Executar());
    // 111 comes with the open manifest listed. After the closing the same request object is run
    // again and must answer 112 with an empty list, so results of the first run may not linger in
    // it.
    EXPECT_EQ(naoEnc.cStat, 111);
    ASSERT_EQ(naoEnc.InfMDFe->Count(), 1);
    EXPECT_EQ((*naoEnc.InfMDFe)[0].chMDFe, chave);

    auto& condutor = NovoEvento(chave, teInclusaoCondutor);
    condutor.detEvento.xNome = "Segundo Motorista";
    condutor.detEvento.CPF = "52998224725";
    Enviar(2, "procEventoMDFe-inclusao-condutor.xml");

    auto& dfe = NovoEvento(chave, teInclusaoDFe);
    dfe.nSeqEvento = 2;
    dfe.detEvento.nProt = m.MDFe().procMDFe.nProt;
    dfe.detEvento.cMunCarrega = 3550308;
    dfe.detEvento.xMunCarrega = "Sao Paulo";
    auto& doc = dfe.detEvento.infDoc.New();
    doc.cMunDescarga = 3304557;
    doc.xMunDescarga = "Rio de Janeiro";
    doc.chNFe = teste::ChaveDoc(55, 9);
    Enviar(3, "procEventoMDFe-inclusao-dfe.xml");

    auto& pag = NovoEvento(chave, tePagamentoOperacao);
    pag.detEvento.nProt = m.MDFe().procMDFe.nProt;
    pag.detEvento.infViagens.qtdViagens = 1;
    pag.detEvento.infViagens.nroViagem = 1;
    // The event's payments are copied from the manifest's own, item by item into new entries, so
    // the two sets agree.
    for (int i = 0; i < m.MDFe().rodo.infANTT.infPag.Count(); ++i)
        CopiarInfPag(m.MDFe().rodo.infANTT.infPag[i], pag.detEvento.infPag.New());
    Enviar(4, "procEventoMDFe-pagamento.xml");

    auto& enc = NovoEvento(chave, teEncerramento);
    enc.detEvento.dtEnc = rtl::Date();
    // State and municipality have to agree: the municipality code 3304557 begins with the state
    // code 33.
    enc.detEvento.cUF = 33;
    enc.detEvento.cMun = 3304557;
    enc.detEvento.nProt = m.MDFe().procMDFe.nProt;
    Enviar(5, "procEventoMDFe-encerramento.xml");
    // Copied out now, because the later query is compared with the closing's protocol and the
    // event list is reused by whoever calls NovoEvento next.
    const std::string protEnc = mdfe.EventoMDFe().Evento[0].RetInfEvento.nProt;

    ASSERT_TRUE(naoEnc.Executar());
    EXPECT_EQ(naoEnc.cStat, 112);
    EXPECT_EQ(naoEnc.InfMDFe->Count(), 0);

    // The query answers 132: Protocolo is the closing's, the document keeps
    // its authorisation and its processed file stays valid.
    const std::string autorizacao = m.MDFe().procMDFe.nProt;
    // An empty key means the loaded manifests are queried, so the answer is also applied to m, and
    // the checks below watch what it changes there.
    ASSERT_TRUE(mdfe.Consultar({}, true));
    auto& q = mdfe.WebServices().Consulta;
    EXPECT_EQ(q.cStat, 132);
    EXPECT_EQ(q.Protocolo, protEnc);
    EXPECT_EQ(m.MDFe().procMDFe.nProt, autorizacao);
    EXPECT_TRUE(xml::ValidarXml(m.XMLOriginal(), Schemas + "/procMDFe_v3.00.xsd", erros)) << erros;
    // The events extracted from the answer, each a valid file.
    const std::string extraido = mdfe.Configuracoes().Arquivos().GetPathEvento(teEncerramento) + "110112" + chave +
                                 "01-procEventoMDFe.xml";
    ASSERT_TRUE(rtl::FileExists(extraido)) << extraido;
    EXPECT_TRUE(xml::ValidarXml(rtl::ReadFileBytes(extraido), Schemas + "/procEventoMDFe_v3.00.xsd", erros)) << erros;
    SemErros();
}

TEST_F(MDFeServicosFalsos, CancellationTakesTheDocumentsProtocol) {
    Manifesto& m = Novo();
    // Unlike the journey test, nothing signs the manifest beforehand, so Envia itself has to make
    // it ready for sending.
    ASSERT_TRUE(mdfe.WebServices().Envia(1));
    auto& canc = NovoEvento(m.NumID(), teCancelamento);
    // The event's nProt is left empty on purpose. The component must fill it from the loaded
    // manifest, which the comparison after the sending confirms.
    canc.detEvento.xJust = "Viagem nao realizada pelo transportador";
    Enviar(2, "procEventoMDFe-cancelamento.xml");
    EXPECT_EQ(mdfe.EventoMDFe().Evento[0].InfEvento.detEvento.nProt, m.MDFe().procMDFe.nProt);
    ASSERT_TRUE(mdfe.Consultar(m.NumID()));
    EXPECT_EQ(mdfe.WebServices().Consulta.cStat, 101);
    SemErros();
}

// The issuer against the certificate (11222333000181) before signing: a
// company of another root or with wrong digits is refused, a person passes,
// and a before-signing hook takes the check upon itself.
TEST_F(MDFeServicosFalsos, TheIssuerIsCheckedAgainstTheCertificateUnlessAHookSigns) {
    // The comparison is by the first eight digits. 11.222.333/0002-62 is another establishment of
    // root 11222333 and passes even with its separators, while 12345678 is a different root.
    // 11222333000182 has the right root but a wrong last check digit, and must be reported as
    // invalid. The eleven-digit entry is a person's number, which has no root to compare.
    const struct {
        const char *emitente, *erro;
    } casos[] = {{"11222333000181", ""},
                 {"11.222.333/0002-62", ""},
                 {"12345678000195", "O CNPJ do Documento é diferente do CNPJ do Certificado Digital"},
                 {"11222333000182", "Erro CNPJ Documento: CNPJ inválido"},
                 {"12345678909", ""}};
    for (const auto& c : casos) {
        // The list is emptied on each turn, so the manifest of a refused case does not stay loaded
        // for the next one. An empty erro means that signing raised nothing.
        mdfe.Manifestos().Clear();
        Manifesto& m = Novo();
        m.MDFe().emit.CNPJCPF = c.emitente;
        std::string erro;
        try {
            m.Assinar();
        } catch (const EREZoDFeException& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, c.erro) << c.emitente;
    }
    int chamadas = 0;
    mdfe.OnAntesDeAssinar = [&](std::string&) { ++chamadas; };
    mdfe.Manifestos().Clear();
    Manifesto& m = Novo();
    // This is the issuer refused in the table above. With the hook set it must pass, and the hook
    // must run exactly once for one signing.
    m.MDFe().emit.CNPJCPF = "12345678000195";
    EXPECT_NO_THROW(m.Assinar());
    EXPECT_EQ(chamadas, 1);
    // The hook refers to the local counter, while the component outlives this function, so it is
    // removed before the counter goes away.
    mdfe.OnAntesDeAssinar = nullptr;
}

TEST_F(MDFeServicosFalsos, RefusedBeforeAnyByteIsSent) {
    // A homologation manifest on a production component.
    mdfe.Configuracoes().WebServices().Ambiente = taProducao;
    Manifesto& m = Novo();
    mdfe.Manifestos().Assinar();
    // Set again after signing, so that the manifest and the component surely differ in environment
    // at the moment of sending.
    m.MDFe().ide.tpAmb = taHomologacao;
    EXPECT_THROW(mdfe.WebServices().Envia(1), EREZoMDFeException);
    // Put back before the next attempt, so that its refusal is due to the number of manifests and
    // not to the environment.
    mdfe.Configuracoes().WebServices().Ambiente = taHomologacao;
    // Two manifests in one sending.
    Novo(2);
    try {
        mdfe.WebServices().Envia(1);
        ADD_FAILURE() << "two manifests sent";
    } catch (const EREZoDFeException& e) {
        EXPECT_NE(e.Message().find("máximo de 1 MDF-e) excedido. Quantidade atual: 2"), std::string::npos)
            << e.Message();
    }
    // Two events; an event for a key not loaded; an invalid key.
    for (int i = 0; i < 2; ++i) mdfe.EventoMDFe().Evento.New().InfEvento.chMDFe = m.NumID();
    EXPECT_THROW(mdfe.EnviarEvento(1), EREZoDFeException);
    // NovoEvento drops the two events above, leaving one. Its key is well formed but belongs to
    // number 77, which is not loaded, so only that can be the reason for the refusal.
    NovoEvento(teste::ChaveDoc(58, 77), teEncerramento);
    try {
        mdfe.EnviarEvento(1);
        ADD_FAILURE() << "event of a manifest not loaded sent";
    } catch (const EREZoDFeException& e) {
        EXPECT_NE(e.Message().find("Não existe MDFe com a chave"), std::string::npos) << e.Message();
    }
    // This key has 43 digits, one short of an access key's 44.
    EXPECT_THROW(mdfe.Consultar("3524051122233300018158001000000001123456780"), EREZoMDFeException);
    // The exceptions alone would not show that nothing went out, so the server's own counts are
    // checked after all the attempts.
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoSinc"), 0);
    EXPECT_EQ(autoridade.Requisicoes("MDFeRecepcaoEvento"), 0);
    EXPECT_EQ(autoridade.Requisicoes("MDFeConsulta"), 0);
}

TEST_F(MDFeServicosFalsos, RejectionsAndForeignAddressesAreNotSuccess) {
    Manifesto& m = Novo();
    // The scripted 225 answers the next sending. The rejection must reach the caller as an
    // exception while Enviar still holds the code, so that the reason can be read afterwards.
    autoridade.Roteiro({"MDFeRecepcaoSinc", 225});
    EXPECT_THROW(mdfe.WebServices().Envia(1), EREZoDFeException);
    EXPECT_FALSE(m.Confirmado());
    EXPECT_EQ(mdfe.WebServices().Enviar.cStat, 225);
    // A key the authority does not know: false, the document unchanged.
    const std::string antes = m.XMLOriginal();
    EXPECT_THROW(mdfe.Consultar(), EREZoDFeException);
    EXPECT_EQ(m.XMLOriginal(), antes);
    // The generic sender reaches only the authority's hosts.
    auto& g = mdfe.WebServices().EnvioWebService;
    g.URLEnvio = "https://outro.exemplo.com/ws";
    // Body and action are filled in so that the address is the one thing wrong with the request.
    g.XMLEnvio = "<consStatServMDFe/>";
    g.SoapActionEnvio = "x";
    EXPECT_THROW(g.Executar(), EREZoDFeException);
    SemErros();
}

// The distribution saves a document under its key and nothing whose key is
// not one; nothing found is still a success.
TEST_F(MDFeServicosFalsos, DistributionSavesOnlyWellNamedDocuments) {
    Manifesto& m = Novo();
    // The authorised sending comes first because the distribution needs a complete processed
    // document, and XMLOriginal holds one only after it.
    ASSERT_TRUE(mdfe.WebServices().Envia(1));
    const std::string chave = m.NumID();
    const std::string hostil = quarv::teste::DocumentoHostil(m.XMLOriginal(), "MDFe", chave);
    autoridade.Distribuicao({{"procMDFe_v3.00.xsd", m.XMLOriginal()}, {"procMDFe_v3.00.xsd", hostil}});
    // A folder of its own keeps the files of the sending above apart from those the distribution
    // writes.
    mdfe.Configuracoes().Arquivos().SetPathSalvar(pasta + "/down");
    ASSERT_TRUE(mdfe.DistribuicaoDFePorUltNSU(teste::CNPJTransp, "0"));
    auto& dist = mdfe.WebServices().DistribuicaoDFe;
    EXPECT_EQ(dist.retDistDFeInt->cStat, 138);
    // The helper returns a description of what it found wrong, so an empty text is the pass and
    // any other text is shown in the failure.
    EXPECT_EQ(quarv::teste::ProblemaDaDistribuicao(dist.ListaArqs, chave + "-mdfe.xml", pasta, chave), "");
    const auto pedidos = autoridade.Pedidos("MDFeDistribuicaoDFe");
    ASSERT_EQ(pedidos.size(), 1u);
    // The caller's "0" must go out filled with zeros to fifteen digits.
    EXPECT_NE(pedidos[0].find("<distNSU><ultNSU>000000000000000</ultNSU></distNSU>"), std::string::npos);
    rtl::teste::GuardarAmostra("mdfe", "distDFeInt.xml", pedidos[0]);
    autoridade.Distribuicao({});
    EXPECT_TRUE(mdfe.DistribuicaoDFePorUltNSU(teste::CNPJTransp, "1"));
    EXPECT_EQ(dist.retDistDFeInt->cStat, 137);
    SemErros();
}

// Answers generated over the forms the MDF-e 3.00 return layouts (retMDFe,
// retConsSitMDFe) and SOAP allow (RespostaGerada.h), the optional group the
// protocol's infFisco: a manifest answered 100 ends authorised with its
// protocol and its mdfeProc stored valid by the schema, a refused one is
// never stored as authorised, whatever form carried it.
TEST_F(MDFeServicosFalsos, GeneratedAnswersEndAsTheirCodesSay) {
    // A fixed seed makes each run draw the same cases, so a failure can be repeated. The draws
    // depend on their order: one more call to sorteio anywhere in the loop changes the cases that
    // follow it.
    const unsigned semente = 18802;
    std::mt19937 sorteio(semente);
    const auto um = [&](int n) { return static_cast<int>(sorteio() % static_cast<unsigned>(n)); };
    const int recusas[] = {539, 225, 233};
    std::map<std::string, int> cobertura;
    int numero = 0;
    for (int caso = 0; caso < 24; ++caso) {
        const quarv::teste::TConstrutorResposta b(quarv::teste::TFormaResposta::Sortear(sorteio, "mdfe"),
                                                  "http://www.portalfiscal.inf.br/mdfe");
        const bool consulta = um(2);
        // One draw in three is a refusal, and only then does a second draw choose its code. For a
        // query only the difference from 100 counts, since a refused query is answered with 217
        // below.
        const int cStat = um(3) == 0 ? recusas[um(3)] : 100;
        const bool autorizado = cStat == 100;
        SCOPED_TRACE(std::string(consulta ? "consulta " : "envio ") + std::to_string(cStat) + " " + b.Forma().Nome());
        mdfe.Manifestos().Clear();
        Manifesto& m = Novo(++numero);
        // Signing comes before the answer is built, because the key and the digest the protocol
        // must repeat exist only afterwards. A protocol with another digest would not be accepted
        // for this document.
        mdfe.Manifestos().Assinar();
        // The protocol has fifteen digits and follows the manifest's number: the first case gives
        // 94127 and 1000000001. No two cases share one, so a value left from an earlier case
        // cannot pass.
        const std::string chave = m.NumID(), nProt = "94127" + std::to_string(1000000000 + numero);
        const std::string inf = b.E("tpAmb", "2") + b.E("verAplic", "RS-MDFe-2024") + b.E("chMDFe", chave) +
                                b.E("dhRecbto", quarv::teste::Agora()) + b.E("nProt", nProt) +
                                b.E("digVal", m.MDFe().signature.DigestValue) + b.E("cStat", "100") +
                                b.E("xMotivo", "Autorizado o uso do MDF-e");
        // Two variations of the form act here: the Id attribute of infProt may be absent, and
        // infFisco may follow infProt inside the same protMDFe.
        const std::string protocolo = b.Grupo(
            "protMDFe", " versao=\"3.00\"",
            b.Grupo("infProt", b.Forma().semId ? "" : " Id=\"MDFe" + nProt + "\"", inf) +
                (b.Forma().opcional ? b.Grupo("infFisco", "", b.E("cMsg", "201") + b.E("xMsg", "Mensagem do Fisco"))
                                    : ""));
        const std::string motivo = autorizado ? "Autorizado o uso do MDF-e" : "Rejeicao: codigo " + std::to_string(cStat);
        quarv::teste::TAutoridadeFalsaMDFe::TPasso p;
        std::string corpo;
        if (!consulta) {
            p.Servico = "MDFeRecepcaoSinc";
            corpo = b.Envelope("MDFeRecepcaoSinc", "mdfeRecepcaoResult",
                               b.Raiz("retMDFe", b.E("tpAmb", "2") + b.E("cUF", "35") + b.E("verAplic", "RS-MDFe-2024") +
                                                     b.E("cStat", std::to_string(cStat)) + b.E("xMotivo", motivo) +
                                                     (autorizado ? protocolo : ""),
                                      "3.00"));
        } else {
            p.Servico = "MDFeConsulta";
            // A manifest the authority has not got answers 217, without protocol.
            corpo = b.Envelope("MDFeConsulta", "mdfeConsultaMDFResult",
                               b.Raiz("retConsSitMDFe",
                                      b.E("tpAmb", "2") + b.E("verAplic", "RS-MDFe-2024") +
                                          b.E("cStat", autorizado ? "100" : "217") +
                                          b.E("xMotivo", autorizado ? motivo
                                                                    : "Rejeicao: MDF-e nao consta na base de dados da SEFAZ") +
                                          b.E("cUF", "35") + (autorizado ? protocolo : ""),
                                      "3.00"));
        }
        // The answer text is captured by value, so the scripted step does not depend on this local
        // variable.
        p.Resposta = [corpo](const std::string&) { return corpo; };
        autoridade.Roteiro(p);
        try {
            if (consulta)
                mdfe.Consultar();
            else
                mdfe.WebServices().Envia(numero);
        } catch (const std::exception& e) {
            // An exception is a failure only for an authorised case. For a refused one either
            // outcome is accepted here, and the checks on the manifest and its file decide.
            if (autorizado) ADD_FAILURE() << e.what();
        }
        cobertura[std::string(consulta ? "consulta " : "envio ") + (autorizado ? "100" : "recusa")]++;
        b.Forma().Contar(cobertura);
        EXPECT_EQ(m.Confirmado(), autorizado);
        const std::string arquivo = m.CalcularNomeArquivoCompleto();
        if (autorizado) {
            EXPECT_EQ(m.MDFe().procMDFe.nProt, nProt);
            std::string erros;
            EXPECT_TRUE(xml::ValidarXml(m.XMLOriginal(), Schemas + "/procMDFe_v3.00.xsd", erros))
                << erros << m.XMLOriginal();
            // The stored file must equal the document in memory byte for byte, so what was
            // validated is also what was saved.
            EXPECT_EQ(rtl::ReadFileBytes(arquivo), m.XMLOriginal());
        } else {
            EXPECT_EQ(rtl::ReadFileBytes(arquivo).find("mdfeProc"), std::string::npos) << "stored as authorised";
        }
    }
    std::string resumo = "semente " + std::to_string(semente) + ":";
    for (const auto& [forma, vezes] : cobertura) resumo += "\n  " + forma + ": " + std::to_string(vezes);
    std::printf("%s\n", resumo.c_str());
}

// The event and status answers made by a walk of their return schemas
// (retEventoMDFe, retConsStatServMDFe 3.00; RespostaGerada.h), each judged
// by xmllint and put in the forms the layouts and SOAP allow, run through the
// component's calls: every value read is the one the answer holds, and a
// cancellation is registered only where the authority registered that very
// event (its manifest, kind and sequence), with its procEventoMDFe valid.
TEST_F(MDFeServicosFalsos, GeneratedEventAndStatusAnswersAreReadByValue) {
    using quarv::teste::ValorGerado;
    namespace t = quarv::teste;
    Manifesto& m = Novo();
    ASSERT_TRUE(mdfe.WebServices().Envia(1));
    const std::string chave = m.NumID();
    const unsigned semente = 18806;
    std::mt19937 sorteio(semente);
    std::map<std::string, int> cobertura;
    // Each call draws a fresh form from the same generator. The status check at the end receives
    // this function too and goes on with the same sequence.
    const auto forma = [&] {
        return t::TConstrutorResposta(t::TFormaResposta::Sortear(sorteio, "mdfe"),
                                      "http://www.portalfiscal.inf.br/mdfe");
    };
    int lote = 20;
    for (const auto& gerado :
         t::RespostasGeradas(QUARV_SOURCE_DIR, Schemas + "/retEventoMDFe_v3.00.xsd", "retEventoMDFe", semente, 12,
                             {"--sem", "Signature", "--exigir", "chMDFe", "--exigir", "tpEvento", "--exigir",
                              "nSeqEvento", "--fixo", "infEvento/chMDFe=" + chave, "--fixo",
                              "infEvento/tpEvento=110111", "--fixo", "infEvento/nSeqEvento=1"},
                             xml::teste::PastaTeste("mdfe-ws/geradas/retEventoMDFe"))) {
        const std::string doc = rtl::ReadFileBytes(gerado.Arquivo);
        const auto b = forma();
        const int cStat = t::CodigoGerado(ValorGerado(doc, "cStat"));
        // The expectation is worked out from the values the answer holds. A code of 135 or 136 is
        // not enough: 135 for this key but with nSeqEvento 2 speaks of another event, and the
        // cancellation must then not be registered.
        const bool registrado = (cStat == 135 || cStat == 136) && ValorGerado(doc, "chMDFe") == chave &&
                                ValorGerado(doc, "nSeqEvento") == "1";
        SCOPED_TRACE(std::to_string(cStat) + " " + ValorGerado(doc, "chMDFe") + " " + ValorGerado(doc, "nSeqEvento") +
                     " " + gerado.Arquivo + " " + b.Forma().Nome());
        // A new event on each turn starts without a protocol, which the check for refused cases
        // relies on. The manifest itself is shared by all of them.
        auto& canc = NovoEvento(chave, teCancelamento);
        canc.nSeqEvento = 1;
        canc.detEvento.xJust = "Viagem nao realizada pelo transportador";
        t::ResponderCom(autoridade, "MDFeRecepcaoEvento",
                        b.Envelope("MDFeRecepcaoEvento", "mdfeRecepcaoEventoResult",
                                   t::NaFormaJulgada(b, doc, Schemas + "/retEventoMDFe_v3.00.xsd")));
        // Stays false when the call raises, so a refusal by exception and one by return value are
        // judged alike.
        bool ok = false;
        try {
            ok = mdfe.EnviarEvento(++lote);
        } catch (const std::exception& e) {
            if (registrado) ADD_FAILURE() << e.what();
        }
        EXPECT_EQ(ok, registrado);
        // The answer as read must remain available after a refusal too, so these values are
        // compared in every case.
        const auto& r = *mdfe.WebServices().EnvEvento.EventoRetorno;
        EXPECT_EQ(r.cStat, cStat);
        EXPECT_EQ(r.xMotivo, ValorGerado(doc, "xMotivo"));
        EXPECT_EQ(r.verAplic, ValorGerado(doc, "verAplic"));
        // Fatal, because the lines below read index 0.
        ASSERT_EQ(r.retEvento.Count(), 1);
        const auto& x = r.retEvento[0].RetInfEvento;
        EXPECT_EQ(x.chMDFe, ValorGerado(doc, "chMDFe"));
        EXPECT_EQ(x.nSeqEvento, t::CodigoGerado(ValorGerado(doc, "nSeqEvento")));
        EXPECT_EQ(x.xEvento, ValorGerado(doc, "xEvento"));
        // The two instants are floating-point values obtained in different ways, so they are
        // compared with a small tolerance instead of for equality.
        EXPECT_NEAR(x.dhRegEvento, t::InstanteGeradoNoEstado(ValorGerado(doc, "dhRegEvento"), x.chMDFe), 1e-8);
        EXPECT_EQ(x.nProt, ValorGerado(doc, "nProt"));
        // This is the caller's event, apart from the answer read above. Only a registration may
        // carry the protocol over to it and build its procEventoMDFe.
        const auto& ri = mdfe.EventoMDFe().Evento[0].RetInfEvento;
        if (registrado) {
            EXPECT_EQ(ri.nProt, x.nProt);
            std::string erros;
            EXPECT_TRUE(xml::ValidarXml(ri.XML, Schemas + "/procEventoMDFe_v3.00.xsd", erros)) << erros << ri.XML;
            EXPECT_TRUE(rtl::FileExists(ri.NomeArquivo)) << ri.NomeArquivo;
        } else {
            EXPECT_TRUE(ri.nProt.empty()) << ri.nProt;
            EXPECT_EQ(ri.XML.find("procEventoMDFe"), std::string::npos) << "stored as registered";
        }
        cobertura[std::string("evento ") + (registrado ? "registrado" : "recusado")]++;
        b.Forma().Contar(cobertura);
    }
    // The status answers use a folder of their own but add to the same coverage map, so the
    // summary is printed after them.
    t::ConferirStatusGerados(autoridade, mdfe.WebServices().StatusServico, forma, Schemas + "/retConsStatServMDFe_v3.00.xsd", "retConsStatServMDFe", "MDFeStatusServico",
                             "mdfeStatusServicoMDFResult", semente, 6, xml::teste::PastaTeste("mdfe-ws/geradas/retConsStatServMDFe"), cobertura);
    t::ImprimirCobertura(semente, cobertura);
}

}  // namespace
}  // namespace quarv::mdfe
