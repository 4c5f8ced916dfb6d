/*
 * Tests the event batch writer and the reader of answers and stored events, mostly by comparing
 * text. Casos() supplies one filled event per tested kind, built on Basico() and Chave(); the main
 * test writes each, signs it, checks it against its schema and has xmlsec1 verify the signature.
 * Two other tests take cases out of that table by position, so its order is shared state. The
 * round-trip test joins both halves: it writes and signs a cancellation, wraps it as a stored
 * event and reads it back.
 */
#include "fiscal/nfe/pcnEventoNFe.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

#include "fiscal/dfe/REZoDFe.h"
#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/xml/Schema.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv {
namespace {

// Generated once, on the first call, and kept for the whole run. The PFX that signs and the PEM
// that xmlsec1 trusts must come from the same pair, so a fresh certificate per call would break
// the verification.
const xml::teste::TCertificadoTeste& MaterialEvento() {
    static const auto m = xml::teste::GerarCertificadoTeste();
    return m;
}

// The arguments are constant, so repeated calls give the same key and a test can rebuild an
// expected Id from it. modelo comes first here but goes last into MontarChaveAcesso. The leading
// 35 is what cOrgao() falls back to.
std::string Chave(int modelo = 55, int serie = 1) {
    return MontarChaveAcesso(35, rtl::EncodeDate(2024, 12, 1), "12345678000195", serie, 10, 1, 12345678, modelo);
}

std::string Schema(const std::string& nome) {
    return std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/" + nome;
}

// Leaves cOrgao at 0, so the key decides it, and leaves the detail untouched. It overwrites the
// key, author and sequence, so a test that wants other values must set them after this call.
void Basico(TInfEvento& e, TpcnTpEvento tipo) {
    e.tpEvento = tipo;
    e.chNFe = Chave();
    e.tpAmb = taHomologacao;
    e.CNPJ = "12345678000195";
    e.dhEvento = rtl::EncodeDateTime(2024, 12, 10, 9, 0, 0, 0);
    e.nSeqEvento = 1;
}

// nome is also used as a file name and goes unquoted into a shell command, so it has to be unique
// and free of spaces and shell characters. schema does more than name a file: a name containing
// "Prorrog" selects the two-step validation.
struct TCasoEvento {
    const char* nome;
    const char* schema;
    std::function<void(TInfEvento&)> preencher;
};

// Positions matter: other tests use [1] (cancelamento), [4] (epec) and [8] (ator-interessado). Add
// new cases at the end, or update those indexes.
const std::vector<TCasoEvento>& Casos() {
    static const std::vector<TCasoEvento> casos = {
        {"cce", "envCCe_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teCCe);
             e.detEvento.xCorrecao = "Corrige o endereço do destinatário";
             e.detEvento.SetxCondUso("");
         }},
        {"cancelamento", "envEventoCancNFe_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teCancelamento);
             e.detEvento.nProt = "135240000012345";
             e.detEvento.xJust = "Erro na emissão da nota fiscal";
         }},
        {"ciencia", "envConfRecebto_v1.00.xsd", [](TInfEvento& e) { Basico(e, teManifDestCiencia); }},
        {"nao-realizada", "envConfRecebto_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teManifDestOperNaoRealizada);
             // A value other than 0 replaces the one taken from the key: cOrgao() gives 91 here,
             // not 35.
             e.SetcOrgao(91);
             e.detEvento.xJust = "Mercadoria não foi entregue";
         }},
        {"epec", "envEPEC_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teEPECNFe);
             e.SetcOrgao(91);
             auto& d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.verAplic = "QUARV 1.0";
             d.dhEmi = rtl::EncodeDateTime(2024, 12, 10, 8, 0, 0, 0);
             d.tpNF = tnSaida;
             d.IE = "111111111111";
             d.dest.UF = "RJ";
             d.dest.CNPJCPF = "11222333000181";
             // Whole units, not hundredths: 100 stands for 100.00, just as the limits test sees
             // Currency(10) written as 10.00.
             d.vNF = rtl::Currency(100);
             d.vICMS = rtl::Currency(18);
         }},
        {"cancelamento-substituicao", "envEventoCancSubst_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teCancSubst);
             auto& d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.verAplic = "QUARV 1.0";
             d.nProt = "135240000012345";
             d.xJust = "Substituída por outra nota";
             // Differs from Chave() in three arguments (11 for 10, 12345679 for 12345678, 65 for
             // 55), so the referenced key cannot be confused with the event's own.
             d.chNFeRef = MontarChaveAcesso(35, rtl::EncodeDate(2024, 12, 1), "12345678000195", 1, 11, 1,
                                            12345679, 65);
         }},
        {"comprovante-entrega", "envEventoEntregaNFe_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teComprEntregaNFe);
             auto& d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.verAplic = "QUARV 1.0";
             d.dhEntrega = rtl::EncodeDateTime(2024, 12, 10, 8, 0, 0, 0);
             d.nDoc = "12345678";
             d.xNome = "Recebedor";
             d.hashComprovante = "MTIzNDU2Nzg5MDEyMzQ1Njc4OTA=";
             d.dhHashComprovante = d.dhEntrega;
         }},
        {"cancela-comprovante", "envEventoCancEntregaNFe_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teCancComprEntregaNFe);
             e.detEvento.cOrgaoAutor = 35;
             e.detEvento.verAplic = "QUARV 1.0";
             e.detEvento.nProtEvento = "135240000012346";
         }},
        {"ator-interessado", "envEventoAtorInteressado_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teAtorInteressadoNFe);
             auto& d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.tpAutor = taEmpresaEmitente;
             d.verAplic = "QUARV 1.0";
             // Exactly one item is added; the test of the parties' documents replaces its document
             // through autXML[0].
             d.autXML.New().CNPJCPF = "11222333000181";
             d.tpAutorizacao = taPermite;
         }},
        {"insucesso", "envEventoInsucessoNFe_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teInsucessoEntregaNFe);
             auto& d = e.detEvento;
             d.cOrgaoAutor = 35;
             d.verAplic = "QUARV 1.0";
             d.UF = "SP";
             d.dhTentativaEntrega = rtl::EncodeDateTime(2024, 12, 10, 8, 0, 0, 0);
             d.tpMotivo = tmRecusa;
             d.hashTentativaEntrega = "MTIzNDU2Nzg5MDEyMzQ1Njc4OTA=";
             d.dhHashTentativaEntrega = d.dhTentativaEntrega;
         }},
        {"cancela-insucesso", "envEventoCancInsucessoNFe_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teCancInsucessoEntregaNFe);
             e.detEvento.cOrgaoAutor = 35;
             e.detEvento.verAplic = "QUARV 1.0";
             e.detEvento.nProtEvento = "135240000012346";
         }},
        {"conciliacao", "envEventoEConf_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teConcFinanceira);
             e.detEvento.verAplic = "QUARV 1.0";
             // The payment fields left at their defaults, such as indPag, tBand and cAut, must not
             // cause alerts, since the main test demands an empty alert list.
             auto& p = e.detEvento.detPag.New();
             p.tPag = fpCartaoCredito;
             p.vPag = rtl::Currency(100);
             p.dPag = rtl::EncodeDate(2024, 12, 10);
         }},
        {"cancela-conciliacao", "envEventoCancEConf_v1.00.xsd",
         [](TInfEvento& e) {
             Basico(e, teCancConcFinanceira);
             e.detEvento.verAplic = "QUARV 1.0";
             e.detEvento.nProtEvento = "135240000012346";
         }},
        {"prorrogacao", "envPProrrogNFe_v1.0.xsd",
         [](TInfEvento& e) {
             Basico(e, tePedProrrog1);
             e.detEvento.nProt = "135240000012345";
             auto& i = e.detEvento.itemPedido.New();
             i.numItem = 1;
             i.qtdeItem = rtl::Currency(2);
         }},
        {"cancela-prorrogacao", "envCancelPProrrogNFe_v1.0.xsd",
         [](TInfEvento& e) {
             Basico(e, teCanPedProrrog1);
             // Has the shape of an event Id: "ID", a six-digit code, the 44 digits of the key and
             // a two-digit sequence, 2 + 6 + 44 + 2 = 54 characters.
             e.detEvento.idPedidoCancelado = "ID111500" + Chave() + "01";
             e.detEvento.nProt = "135240000012345";
         }},
    };
    return casos;
}

// Adds nothing of its own; the tests need it only to hold the certificate settings and to sign.
class TComponente : public TREZoDFe {};

// The first evento of a batch, as written (it declares its own namespace).
std::string Evento(const std::string& lote) {
    // The text is cut out unchanged, because reformatting it would invalidate the signature. A
    // batch without an evento leaves i at npos, and substr then throws std::out_of_range.
    const size_t i = lote.find("<evento ");
    const size_t f = lote.find("</evento>", i);
    // 9 is the length of "</evento>", so the closing tag is included.
    return lote.substr(i, f + 9 - i);
}

TEST(EventoNFe, OneSignedBatchPerKindIsValidAndVerifies) {
    TComponente dfe;
    dfe.Configuracoes().Certificados().SetDadosPFX(MaterialEvento().Pkcs12);
    dfe.Configuracoes().Certificados().SetSenha(MaterialEvento().Senha);
    const std::string dir = xml::teste::PastaTeste("eventos");
    xml::teste::GravarArquivo(dir + "/cert.pem", MaterialEvento().CertPem);
    // A missing xmlsec1 fails the test once, here, but does not stop it: the schema checks still
    // run for all cases and only the signature check is skipped.
    const bool temXmlsec = std::system("command -v xmlsec1 >/dev/null 2>&1") == 0;
    EXPECT_TRUE(temXmlsec) << "xmlsec1 ausente (pacote xmlsec1)";
    for (const auto& c : Casos()) {
        SCOPED_TRACE(c.nome);
        TEventoNFe lote;
        lote.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        lote.idLote = 1;
        c.preencher(lote.Evento.New().InfEvento);
        ASSERT_TRUE(lote.GerarXml());
        // front() is evaluated only when the expectation fails, that is, when the list has an
        // entry, so an empty list is never dereferenced.
        EXPECT_TRUE(lote.Gerador.ListaDeAlertas.empty()) << lote.Gerador.ListaDeAlertas.front();
        EXPECT_EQ(lote.Evento[0].InfEvento.id.size(), 54u);
        EXPECT_EQ(lote.XmlEnvio.find('\n'), std::string::npos);
        const std::string assinado = dfe.SSL().Assinar(lote.XmlEnvio, "evento", "infEvento");
        rtl::teste::GuardarAmostra("nfe", std::string("evento-") + c.nome + ".xml", Evento(assinado));
        std::string erros;
        // True for all but the two extension cases, whose schema names contain "PProrrog". The
        // test looks at the schema and not at nome, which is in lower case.
        if (std::string_view(c.schema).find("Prorrog") == std::string_view::npos) {
            EXPECT_TRUE(xml::ValidarXml(assinado, Schema(c.schema), erros)) << erros;
        } else {
            // These schemas publish the detail alone: the batch goes by the
            // generic one, the detail by its own.
            EXPECT_TRUE(xml::ValidarXml(assinado, Schema("envEvento_v1.00.xsd"), erros)) << erros;
            const auto doc = xml::TXmlDocument::Parse(assinado);
            EXPECT_TRUE(xml::ValidarXml(doc.Root().Find("detEvento").StandaloneXml(), Schema(c.schema), erros))
                << erros;
        }
        if (temXmlsec) {
            const std::string arquivo = dir + "/" + c.nome + ".xml";
            xml::teste::GravarArquivo(arquivo, Evento(assinado));
            // Without a DTD xmlsec1 does not know that Id is an identifier; --id-attr tells it, so
            // that the signature's reference to infEvento can be resolved.
            const std::string cmd = "xmlsec1 --verify --trusted-pem " + dir + "/cert.pem --id-attr:Id infEvento " +
                                    arquivo + " >/dev/null 2>&1";
            EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
        }
    }
}

// The author, the EPEC recipient and the party allowed the XML, each a
// CNPJ of digits or a CPF written as it is; an alphanumeric CNPJ, which the
// events' layout (TCnpj, fourteen digits) cannot hold, refused naming the
// party and the field, never written as its digits.
TEST(EventoNFe, EachPartysDocumentAsItIsOrRefused) {
    // A null Escrito marks a document that must be refused. The others give the element expected
    // in the batch, with the punctuation gone: 14 digits become a CNPJ, 11 a CPF.
    const struct {
        const char *Documento, *Escrito;
    } documentos[] = {{"11.222.333/0001-81", "<CNPJ>11222333000181</CNPJ>"},
                      {"123.456.789-09", "<CPF>12345678909</CPF>"},
                      {"12.ABC.345/01DE-35", nullptr}};
    // Parte labels the trace and is also the wording expected in the error message. Each function
    // fills a complete event first and replaces the document afterwards; the other order would put
    // the valid document back.
    const struct {
        const char* Parte;
        std::function<void(TInfEvento&, const std::string&)> preencher;
    } partes[] = {
        {"do autor do evento", [](TInfEvento& e, const std::string& d) { Basico(e, teManifDestCiencia), e.CNPJ = d; }},
        {"do destinatário", [](TInfEvento& e, const std::string& d) { Casos()[4].preencher(e), e.detEvento.dest.CNPJCPF = d; }},
        {"do autorizado a obter o XML",
         [](TInfEvento& e, const std::string& d) { Casos()[8].preencher(e), e.detEvento.autXML[0].CNPJCPF = d; }},
    };
    for (const auto& p : partes)
        for (const auto& d : documentos) {
            SCOPED_TRACE(std::string(p.Parte) + " " + d.Documento);
            TEventoNFe lote;
            p.preencher(lote.Evento.New().InfEvento, d.Documento);
            // Stays empty when nothing is thrown, so accepted and refused documents go through the
            // same checks below.
            std::string erro;
            try {
                lote.GerarXml();
            } catch (const std::exception& x) {
                erro = x.what();
            }
            if (d.Escrito) {
                EXPECT_EQ(erro, "");
                // Searching the whole batch is enough: the author set by Basico() is
                // 12345678000195, so it cannot pass for the recipient or the authorised party.
                EXPECT_NE(lote.XmlEnvio.find(d.Escrito), std::string::npos) << lote.XmlEnvio;
                continue;
            }
            // rfind with position 0 matches only at the start, so the message may go on after the
            // quoted part.
            EXPECT_EQ(erro.rfind(std::string("O CNPJ 12.ABC.345/01DE-35 ") + p.Parte + " é alfanumérico, e o campo HP", 0), 0u)
                << erro;
            // These are the digits left when the letters and punctuation of 12.ABC.345/01DE-35 are
            // dropped: 12, 345, 01, 35.
            EXPECT_EQ(lote.XmlEnvio.find("123450135"), std::string::npos) << lote.XmlEnvio;
        }
}

TEST(EventoNFe, IdAuthorAndLimits) {
    TEventoNFe lote;
    // In this mode the event's 09:00:00 gets the offset -03:00 expected below.
    lote.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    auto& e = lote.Evento.New().InfEvento;
    Basico(e, teCancelamento);
    e.nSeqEvento = 12;
    lote.GerarXml();
    EXPECT_EQ(e.id, "ID110111" + Chave() + "12");
    EXPECT_NE(lote.XmlEnvio.find("<cOrgao>35</cOrgao>"), std::string::npos);
    EXPECT_NE(lote.XmlEnvio.find("<dhEvento>2024-12-10T09:00:00-03:00</dhEvento>"), std::string::npos);
    // Three digits are kept, not cut to two, so the Id grows from 54 to 55 characters. The second
    // GerarXml also shows that the Id is rebuilt on each writing.
    e.nSeqEvento = 100;
    lote.GerarXml();
    EXPECT_EQ(e.id.size(), 55u);

    // A CPF issuer (series 920): a cancellation writes the CPF, a
    // manifestation the 14 digits; without CNPJ the author comes from the key.
    TEventoNFe cpf;
    auto& c1 = cpf.Evento.New().InfEvento;
    Basico(c1, teCancelamento);
    // The CPF fills the fourteen places of a CNPJ with three leading zeros: 000 + 12345678909.
    c1.chNFe = MontarChaveAcesso(35, rtl::EncodeDate(2024, 12, 1), "00012345678909", 920, 10, 1, 12345678, 55);
    c1.CNPJ = "00012345678909";
    auto& c2 = cpf.Evento.New().InfEvento;
    Basico(c2, teManifDestCiencia);
    // c1 is read after another New(), so the list must not move its items when it grows.
    c2.chNFe = c1.chNFe;
    c2.CNPJ = c1.CNPJ;
    auto& c3 = cpf.Evento.New().InfEvento;
    Basico(c3, teManifDestCiencia);
    // This event keeps the key from Basico(), so 12345678000195 as author can come only from it:
    // the other two keys carry the CPF.
    c3.CNPJ.clear();
    cpf.GerarXml();
    EXPECT_NE(cpf.XmlEnvio.find("<CPF>12345678909</CPF>"), std::string::npos);
    EXPECT_NE(cpf.XmlEnvio.find("<CNPJ>00012345678909</CNPJ>"), std::string::npos);
    EXPECT_NE(cpf.XmlEnvio.find("<CNPJ>12345678000195</CNPJ>"), std::string::npos);

    // 21 events: all written, one alert.
    TEventoNFe grande;
    // All 21 share key, type and sequence and so the same Id. The single alert expected below is
    // therefore about the count; repeated events are not reported.
    for (int i = 0; i < 21; ++i) Basico(grande.Evento.New().InfEvento, teManifDestCiencia);
    grande.GerarXml();
    size_t n = 0;
    for (size_t p = grande.XmlEnvio.find("<evento "); p != std::string::npos; p = grande.XmlEnvio.find("<evento ", p + 1))
        ++n;
    EXPECT_EQ(n, 21u);
    ASSERT_EQ(grande.Gerador.ListaDeAlertas.size(), 1u);
    EXPECT_NE(grande.Gerador.ListaDeAlertas[0].find("Máximo 20"), std::string::npos);

    // An NFC-e EPEC without a recipient's state: vNF and vICMS straight in
    // detEvento, no dest.
    TEventoNFe epec;
    auto& p = epec.Evento.New().InfEvento;
    Basico(p, teEPECNFe);
    p.chNFe = Chave(65);
    p.detEvento.vNF = rtl::Currency(10);
    epec.GerarXml();
    EXPECT_EQ(epec.XmlEnvio.find("<dest>"), std::string::npos);
    // The closing tag in the searched text proves that nothing follows vICMS, and that a value
    // never set is written as 0.00 and not left out.
    EXPECT_NE(epec.XmlEnvio.find("<vNF>10.00</vNF><vICMS>0.00</vICMS></detEvento>"), std::string::npos);

    // The accents switched off by a reconciliation cancellation come back.
    TEventoNFe acentos;
    Basico(acentos.Evento.New().InfEvento, teCancConcFinanceira);
    acentos.GerarXml();
    EXPECT_NE(acentos.XmlEnvio.find("Conciliação"), std::string::npos);
    EXPECT_TRUE(acentos.Gerador.Opcoes.RetirarAcentos);
    // Only the events are cleared. The same Gerador must be used again, because a new TEventoNFe
    // would have a new one and hide an option left switched off.
    acentos.Evento.Clear();
    auto& j = acentos.Evento.New().InfEvento;
    Basico(j, teCancelamento);
    j.detEvento.xJust = "Justificativa com acentuação";
    acentos.GerarXml();
    EXPECT_NE(acentos.XmlEnvio.find("Justificativa com acentuacao"), std::string::npos);
}

TEST(RetEventoNFe, AnswersAndStoredEventsReadBack) {
    // The first result is nearly complete and identifies the recipient by CPF; the second lacks
    // most fields and has an unknown type code, and neither may make the reading fail.
    const std::string resposta =
        "<retEnvEvento xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\"><idLote>7</idLote><tpAmb>2"
        "</tpAmb><verAplic>SP</verAplic><cOrgao>35</cOrgao><cStat>128</cStat><xMotivo>Lote processado</xMotivo>"
        "<retEvento versao=\"1.00\"><infEvento Id=\"ID1\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35"
        "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>1</chNFe><tpEvento>110111"
        "</tpEvento><nSeqEvento>1</nSeqEvento><CPFDest>12345678909</CPFDest><dhRegEvento>2024-03-05T14:20:11"
        "-03:00</dhRegEvento><nProt>135240000000001</nProt></infEvento></retEvento><retEvento versao=\"1.00\">"
        "<infEvento><cStat>573</cStat><chNFe>2</chNFe><tpEvento>999999</tpEvento><chNFePend>A</chNFePend>"
        "<chNFePend>B</chNFePend></infEvento></retEvento></retEnvEvento>";
    TRetEventoNFe r;
    r.XmlRetorno = resposta;
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.idLote, 7);
    EXPECT_EQ(r.cStat, 128);
    ASSERT_EQ(r.retEvento.Count(), 2);
    const auto& a = r.retEvento[0].RetInfEvento;
    EXPECT_EQ(a.cStat, 135);
    EXPECT_EQ(a.tpEvento, teCancelamento);
    // CNPJDest also receives a CPFDest, so callers must tell the two apart by length.
    EXPECT_EQ(a.CNPJDest, "12345678909");
    // The time is kept as written, 14:20:11, without applying the -03:00.
    EXPECT_EQ(a.dhRegEvento, rtl::EncodeDateTime(2024, 3, 5, 14, 20, 11, 0));
    EXPECT_NE(a.XML.find("<nProt>135240000000001</nProt>"), std::string::npos);
    const auto& b = r.retEvento[1].RetInfEvento;
    EXPECT_EQ(b.tpEvento, teNaoMapeado);
    ASSERT_EQ(b.chNFePend.Count(), 2);
    EXPECT_EQ(b.chNFePend[1].ChavePend, "B");
    // A second reading appends.
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.retEvento.Count(), 4);

    TRetEventoNFe vazio;
    EXPECT_FALSE(vazio.LerXml());
    vazio.XmlRetorno = "não é XML";
    EXPECT_FALSE(vazio.LerXml());
}

TEST(RetEventoNFe, StoredCancellationReadsBackIntoAnEqualEvent) {
    TComponente dfe;
    dfe.Configuracoes().Certificados().SetDadosPFX(MaterialEvento().Pkcs12);
    dfe.Configuracoes().Certificados().SetSenha(MaterialEvento().Senha);
    TEventoNFe lote;
    lote.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    auto& e = lote.Evento.New().InfEvento;
    Casos()[1].preencher(e);
    lote.GerarXml();
    const std::string assinado = dfe.SSL().Assinar(lote.XmlEnvio, "evento", "infEvento");
    // The signed evento goes in exactly as cut, while the authority's part is written by hand with
    // its own protocol number.
    const std::string proc = "<procEventoNFe xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"1.00\">" +
                             Evento(assinado) +
                             "<retEvento versao=\"1.00\"><infEvento><tpAmb>2</tpAmb><verAplic>SP</verAplic><cOrgao>35"
                             "</cOrgao><cStat>135</cStat><xMotivo>Evento registrado</xMotivo><chNFe>" +
                             e.chNFe +
                             "</chNFe><tpEvento>110111</tpEvento><nSeqEvento>1</nSeqEvento><dhRegEvento>"
                             "2024-12-10T09:00:05-03:00</dhRegEvento><nProt>135240000000009</nProt></infEvento>"
                             "</retEvento></procEventoNFe>";
    // The sample is validated before it is read, so a failure further down points to the reader
    // and not to a malformed sample.
    std::string erros;
    EXPECT_TRUE(xml::ValidarXml(proc, Schema("procEventoCancNFe_v1.00.xsd"), erros)) << erros;

    TEventoNFe lidos;
    ASSERT_TRUE(lidos.LerXMLFromString(proc));
    ASSERT_EQ(lidos.Evento.Count(), 1);
    const auto& x = lidos.Evento[0];
    EXPECT_EQ(x.InfEvento.tpEvento, teCancelamento);
    EXPECT_EQ(x.InfEvento.chNFe, e.chNFe);
    EXPECT_EQ(x.InfEvento.dhEvento, e.dhEvento);
    EXPECT_EQ(x.InfEvento.detEvento.nProt, e.detEvento.nProt);
    // Compared with a literal and not with the source event: the writer removed the accent of
    // "emissão", so the text read back differs from the one set.
    EXPECT_EQ(x.InfEvento.detEvento.xJust, "Erro na emissao da nota fiscal");
    // The conditions of use are present after reading even though this event is a cancellation.
    EXPECT_EQ(x.InfEvento.detEvento.xCondUso().rfind("A Carta de Correcao", 0), 0u);
    // Two protocols are in play: this one comes from retEvento, while the detail holds
    // 135240000012345, that of the note being cancelled. Distinct values reveal a mix-up.
    EXPECT_EQ(x.RetInfEvento.nProt, "135240000000009");
    EXPECT_FALSE(x.signature.DigestValue.empty());
}

}  // namespace
}  // namespace quarv
