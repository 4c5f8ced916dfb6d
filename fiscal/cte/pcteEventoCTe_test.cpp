// The CT-e's event messages as written for the authority.
#include "fiscal/cte/pcteEventoCTe.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "platform/rtl/DateTime.h"
#include "platform/xml/Xml.h"

using namespace quarv;
using namespace quarv::cte;

namespace {

const std::string Schemas = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00";

// A CT-e of an issuer by an alphanumeric CNPJ: its cancellation's Id carries
// the key whole and its author is that CNPJ, no alert, the event taken by
// the layout's schema but for its signature still to come (every element
// before it, the Id, the CNPJ and the key, taken).
TEST(EventoCTe, AnAlphanumericIssuersEventKeepsItsLetters) {
    // The test sets neither ev.CNPJ nor cOrgao. The access key is the only place where the letters
    // are given, so the CNPJ expected in the message has to be taken from there.
    TEventoCTe e;
    e.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    TInfEvento& ev = e.Evento.New().InfEvento;
    const std::string chave = MontarChaveAcesso(35, rtl::EncodeDate(2026, 12, 5), "12ABC34501DE35", 1, 9, 1, 1234567, 57);
    // Everything below is built on this key, so a key that does not validate ends the test here
    // instead of showing up later as a puzzling schema error.
    ASSERT_TRUE(ValidarChaveAcesso(chave));
    ev.chCTe = chave;
    ev.tpEvento = teCancelamento;
    ev.nSeqEvento = 1;
    ev.dhEvento = rtl::EncodeDate(2026, 12, 5) + rtl::EncodeTime(14, 30, 0, 0);
    ev.detEvento.nProt = "135260000000001";
    ev.detEvento.xJust = "Prestacao nao realizada";
    // The alert is streamed only when the assertion fails, so front() is not reached on the empty
    // list of a passing run.
    ASSERT_TRUE(e.GerarXml()) << e.Gerador.ListaDeAlertas.front();
    // ev refers to the item inside the collection, so the Id that GerarXml stores is visible
    // through it. It is "ID", the type 110111, the 44 characters of the key and the sequence 1
    // padded to 001, which makes 55 characters.
    EXPECT_EQ(ev.Id, "ID110111" + chave + "001");
    EXPECT_NE(e.XmlEnvio.find("<CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos) << e.XmlEnvio;
    std::string erros;
    EXPECT_FALSE(xml::ValidarXml(e.XmlEnvio, Schemas + "/eventoCTe_v4.00.xsd", erros));
    EXPECT_EQ(erros, "linha 1: Element '{http://www.portalfiscal.inf.br/cte}eventoCTe': Missing child element(s). "
                     "Expected is ( {http://www.w3.org/2000/09/xmldsig#}Signature ).") << e.XmlEnvio;
}

// The authority's event documents, written by hand from the event layouts,
// read into the event: every result of an answer, the signed event under
// either name, the detail group the event's type names, and what the
// authority's own events carry.
namespace ev {
const std::string Ns = "xmlns=\"http://www.portalfiscal.inf.br/cte\"";
// The 44 digits read as state 35, year and month 2403, CNPJ 11222333000181, model 57, series 001,
// number 000000001, emission type 1, code 00000001 and check digit 5. Evento() repeats that state
// and CNPJ in cOrgao and CNPJ; change them together.
const std::string Chave = "35240311222333000181570010000000011000000015";
// The value goes in without escaping. That is what lets calls nest to build groups, and it means
// that a plain value must already be valid XML text.
std::string E(const std::string& t, const std::string& v) { return "<" + t + ">" + v + "</" + t + ">"; }
// The spaces around the digest are deliberate: the processed event's case expects "ZGlnZXN0"
// without them. The reference is fixed to type 110111, so it matches the event's Id only in the
// cancellation; no case compares the two.
std::string Assinatura() {
    return "<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><SignedInfo><Reference URI=\"#ID110111" + Chave +
           "001\"><DigestValue> ZGlnZXN0 </DigestValue></Reference></SignedInfo><SignatureValue>YXNzaW5hZG8="
           "</SignatureValue><KeyInfo><X509Data><X509Certificate>Y2VydA==</X509Certificate></X509Data></KeyInfo>"
           "</Signature>";
}
// The root's name is a parameter because the same signed event comes as eventoCTe or as evento.
// The type goes into both the Id and tpEvento, while the detail is passed separately, so a case
// can pair a type with another type's group.
std::string Evento(const std::string& raiz, const std::string& tipo, const std::string& detalhe) {
    return "<" + raiz + " " + Ns + " versao=\"4.00\"><infEvento Id=\"ID" + tipo + Chave + "001\">" + E("cOrgao", "35") +
           E("tpAmb", "2") + E("CNPJ", "11222333000181") + E("chCTe", Chave) +
           E("dhEvento", "2024-03-05T14:20:00-03:00") + E("tpEvento", tipo) + E("nSeqEvento", "1") +
           "<detEvento versaoEvento=\"4.00\">" + detalhe + "</detEvento></infEvento>" + Assinatura() + "</" + raiz + ">";
}
// nSeqEvento is left empty on purpose, to show that an empty number reads as 0 and does not make
// the reading fail.
std::string Resultado(const std::string& cStat, const std::string& nProt, const std::string& tipo = "110111") {
    return "<infEvento Id=\"ID" + nProt + "\">" + E("tpAmb", "2") + E("verAplic", "SP-CTe") + E("cOrgao", "35") +
           E("cStat", cStat) + E("xMotivo", "Evento registrado e vinculado a CT-e") + E("chCTe", Chave) +
           E("tpEvento", tipo) + E("xEvento", "Cancelamento") + E("nSeqEvento", "") +
           E("dhRegEvento", "2024-03-05T14:22:10-03:00") + E("nProt", nProt) + "</infEvento>";
}
// The results sit directly under the root, with no cStat or xMotivo of the answer's own, so
// whatever the reader shows at its top level comes from a result.
std::string Resposta(const std::string& resultados) {
    return "<retEventoCTe " + Ns + " versao=\"4.00\">" + resultados + "</retEventoCTe>";
}
}  // namespace ev

TEST(RetEventoCTe, EveryFormTheAuthoritySendsIsReadWhole) {
    const std::string canc = ev::E("evCancCTe", ev::E("descEvento", "Cancelamento") + ev::E("nProt", "135240000000001") +
                                                    ev::E("xJust", "Erro na digitacao do valor"));
    // One row of the table: the text to read, what LerXml must return for it, and the checks on
    // the object afterwards. The checks run for the rows expected to return false too.
    struct TCaso {
        std::string nome, xml;
        bool lido;
        std::function<void(const TRetEventoCTe&)> conferir;
    };
    const std::vector<TCaso> casos{
        {"two results", ev::Resposta(ev::Resultado(" 135 ", "135240000000011") + ev::Resultado("136", "135240000000012")),
         true,
         [](const TRetEventoCTe& r) {
             // The count is asserted before the items are indexed. A fatal failure leaves only
             // this lambda, so the loop still goes on to the remaining cases.
             ASSERT_EQ(r.retEvento.Count(), 2);
             // The text is " 135 " with spaces around it, which must not spoil the number.
             EXPECT_EQ(r.retEvento[0].RetInfEvento.cStat, 135);
             EXPECT_EQ(r.retEvento[1].RetInfEvento.nProt, "135240000000012");
             EXPECT_EQ(r.retEvento[0].RetInfEvento.nSeqEvento, 0);
             // The text says 14:22:10-03:00 and the expected value is 14:22:10, not the 17:22:10
             // it would be in UTC.
             EXPECT_EQ(r.retEvento[0].RetInfEvento.dhRegEvento,
                       rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(14, 22, 10, 0));
             EXPECT_EQ(r.cStat, 136) << "the last result's";
         }},
        {"processed, its event named evento",
         "<procEventoCTe " + ev::Ns + " versao=\"4.00\">" + ev::Evento("evento", "110111", canc) +
             ev::Resposta(ev::Resultado("135", "135240000000013")) + "</procEventoCTe>",
         true,
         [](const TRetEventoCTe& r) {
             EXPECT_EQ(r.versao, "4.00");
             EXPECT_EQ(r.cStat, 135);
             EXPECT_EQ(r.xMotivo, "Evento registrado e vinculado a CT-e");
             // From here the values come from the signed event, while cStat and xMotivo above come
             // from the answer next to it: one reading fills both halves.
             EXPECT_EQ(r.InfEvento.chCTe, ev::Chave);
             EXPECT_EQ(r.InfEvento.tpEvento, teCancelamento);
             // This is the protocol quoted inside the cancellation's detail. The answer's own
             // protocol ends in 13, so mixing up the two would show here.
             EXPECT_EQ(r.InfEvento.detEvento.nProt, "135240000000001");
             EXPECT_EQ(r.InfEvento.detEvento.xJust, "Erro na digitacao do valor");
             EXPECT_EQ(r.signature.DigestValue, "ZGlnZXN0");
             EXPECT_EQ(r.signature.X509Certificate, "Y2VydA==");
             ASSERT_EQ(r.retEvento.Count(), 1);
         }},
        {"the group the type names",
         ev::Evento("eventoCTe", "110110",
                    ev::E("evCCeCTe", ev::E("descEvento", "Carta de Correcao") +
                                          ev::E("infCorrecao", ev::E("grupoAlterado", "ide") +
                                                                   ev::E("campoAlterado", "natOp") +
                                                                   ev::E("valorAlterado", "PRESTACAO")) +
                                          ev::E("infCorrecao", ev::E("grupoAlterado", "compl") +
                                                                   ev::E("campoAlterado", "xObs") +
                                                                   ev::E("valorAlterado", "A")) +
                                          ev::E("infCorrecao", ev::E("grupoAlterado", "rem") +
                                                                   ev::E("campoAlterado", "xNome") +
                                                                   ev::E("valorAlterado", "B") +
                                                                   ev::E("nroItemAlterado", "2")))),
         true,
         [](const TRetEventoCTe& r) {
             const TDetEvento& d = r.InfEvento.detEvento;
             EXPECT_EQ(d.descEvento, "Carta de Correcao");
             // infCorrecao repeats without a wrapping list element, and each occurrence must
             // become an item in document order. Only the third carries nroItemAlterado, hence the
             // check on index 2.
             ASSERT_EQ(d.infCorrecao.Count(), 3);
             EXPECT_EQ(d.infCorrecao[0].campoAlterado, "natOp");
             EXPECT_EQ(d.infCorrecao[2].nroItemAlterado, 2);
         }},
        {"another type's group is not this event's",
         ev::Evento("eventoCTe", "110110", ev::E("evCancCTe", ev::E("nProt", "135240000000001"))), true,
         [](const TRetEventoCTe& r) { EXPECT_EQ(r.InfEvento.detEvento.nProt, ""); }},
        {"the disagreement's observation in either spelling",
         ev::Evento("eventoCTe", "610110",
                    ev::E("evPrestDesacordo", ev::E("descEvento", "Prestacao do Servico em Desacordo") +
                                                  ev::E("indDesacordoOper", "1") +
                                                  ev::E("xOBS", "Carga entregue avariada"))),
         true, [](const TRetEventoCTe& r) { EXPECT_EQ(r.InfEvento.detEvento.xOBS, "Carga entregue avariada"); }},
        {"", ev::Evento("eventoCTe", "610110", ev::E("evPrestDesacordo", ev::E("xObs", "Sem o servico"))), true,
         [](const TRetEventoCTe& r) { EXPECT_EQ(r.InfEvento.detEvento.xOBS, "Sem o servico"); }},
        {"the authority's event of an MDF-e",
         ev::Evento("eventoCTe", "310610",
                    ev::E("evCTeAutorizadoMDFe",
                          ev::E("descEvento", "MDF-e Autorizado") +
                              ev::E("MDFe", ev::E("chMDFe", "35240311222333000181580010000000011000000019") +
                                                ev::E("modal", "01") + ev::E("dhEmi", "2024-03-05T15:00:00-03:00") +
                                                ev::E("nProt", "935240000000001") +
                                                ev::E("dhRecbto", "2024-03-05T15:00:05-03:00")) +
                              ev::E("emit", ev::E("CNPJ", "99888777000166") + ev::E("IE", "123456789") +
                                                ev::E("xNome", "TRANSPORTADORA PARCEIRA")))),
         true,
         [](const TRetEventoCTe& r) {
             const TDetEvento& d = r.InfEvento.detEvento;
             // TDetEvento also has a chMDFe of its own; the key inside the MDFe group belongs to
             // the nested object.
             EXPECT_EQ(d.MDFe.chMDFe, "35240311222333000181580010000000011000000019");
             EXPECT_EQ(d.MDFe.nProt, "935240000000001");
             EXPECT_EQ(d.MDFe.dhEmi, rtl::EncodeDate(2024, 3, 5) + rtl::EncodeTime(15, 0, 0, 0));
             // The partner's CNPJ differs from the 11222333000181 in the event's header, so a
             // reader that took the wrong CNPJ element would be caught.
             EXPECT_EQ(d.emit.CNPJCPF, "99888777000166");
             EXPECT_EQ(d.emit.xNome, "TRANSPORTADORA PARCEIRA");
         }},
        {"a CT-e, no event", "<cteProc " + ev::Ns + " versao=\"4.00\"/>", true,
         [](const TRetEventoCTe& r) {
             // A true result only says that the text was read, not that it held an event. Callers
             // have to look at retEvento or cStat to know that.
             EXPECT_EQ(r.retEvento.Count(), 0);
             EXPECT_EQ(r.cStat, 0);
         }},
        {"a processed event without its event",
         "<procEventoCTe " + ev::Ns + " versao=\"4.00\">" + ev::Resposta(ev::Resultado("135", "1")) + "</procEventoCTe>",
         false, [](const TRetEventoCTe& r) { EXPECT_EQ(r.cStat, 0); }},
        {"a signature without its reference",
         "<eventoCTe " + ev::Ns + "><infEvento/><Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"><KeyInfo>"
                                  "<X509Data/></KeyInfo></Signature></eventoCTe>",
         false, [](const TRetEventoCTe&) {}},
    };
    for (const TCaso& c : casos) {
        SCOPED_TRACE(c.nome.empty() ? c.xml.substr(0, 80) : c.nome);
        // Each case gets a new reader, so the zeros and empty strings some cases expect cannot be
        // hidden by values left from an earlier one.
        TRetEventoCTe r;
        r.XmlRetorno = c.xml;
        EXPECT_EQ(r.LerXml(), c.lido);
        // For the processed document without its event, the answer inside does carry 135, yet
        // cStat must still be 0: the failed reading may not present that result as the event's.
        c.conferir(r);
    }
    // XmlRetorno stays empty here: the reader must answer false and not throw.
    TRetEventoCTe vazio;
    EXPECT_FALSE(vazio.LerXml());
}

}  // namespace
