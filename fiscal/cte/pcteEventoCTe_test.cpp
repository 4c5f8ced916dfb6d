// The CT-e's event messages as written for the authority.
#include "fiscal/cte/pcteEventoCTe.h"

#include <gtest/gtest.h>

#include <string>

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
    TEventoCTe e;
    e.Gerador.Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
    TInfEvento& ev = e.Evento.New().InfEvento;
    const std::string chave = MontarChaveAcesso(35, rtl::EncodeDate(2026, 12, 5), "12ABC34501DE35", 1, 9, 1, 1234567, 57);
    ASSERT_TRUE(ValidarChaveAcesso(chave));
    ev.chCTe = chave;
    ev.tpEvento = teCancelamento;
    ev.nSeqEvento = 1;
    ev.dhEvento = rtl::EncodeDate(2026, 12, 5) + rtl::EncodeTime(14, 30, 0, 0);
    ev.detEvento.nProt = "135260000000001";
    ev.detEvento.xJust = "Prestacao nao realizada";
    ASSERT_TRUE(e.GerarXml()) << e.Gerador.ListaDeAlertas.front();
    EXPECT_EQ(ev.Id, "ID110111" + chave + "001");
    EXPECT_NE(e.XmlEnvio.find("<CNPJ>12ABC34501DE35</CNPJ>"), std::string::npos) << e.XmlEnvio;
    std::string erros;
    EXPECT_FALSE(xml::ValidarXml(e.XmlEnvio, Schemas + "/eventoCTe_v4.00.xsd", erros));
    EXPECT_EQ(erros, "linha 1: Element '{http://www.portalfiscal.inf.br/cte}eventoCTe': Missing child element(s). "
                     "Expected is ( {http://www.w3.org/2000/09/xmldsig#}Signature ).") << e.XmlEnvio;
}

}  // namespace
