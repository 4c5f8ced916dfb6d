/*
 * Tests the authorised-note builder TProcNFe through its protocol sources: ready texts, single
 * fields, a query answer and a receipt answer. The last test runs the generic TProcDFe on the same
 * note. Input files go to a test folder and results are compared as exact text, so element order
 * and spacing count. Failures show up as alerts in TProcNFe and as exceptions in TProcDFe.
 */
#include "fiscal/nfe/pcnProcNFe.h"

#include <gtest/gtest.h>

#include "fiscal/dfe/pcnGerador.h"
#include "fiscal/dfe/pcnProcDFe.h"
#include "fiscal/dfe/REZoException.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;

namespace {

// The leading 35 is the state; a case below takes its time zone from it.
constexpr std::string_view ChaveProc = "35241212345678000195550010000000101000000108";
// Starts with an XML declaration on purpose, so the tests can show that it is dropped inside
// nfeProc.
const std::string NFe = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
                        "<infNFe Id=\"NFe" + std::string(ChaveProc) + "\" versao=\"4.00\"><ide/></infNFe></NFe>";

// Leaves Versao and PathNFe to the caller. cMsg and xMsg keep their defaults, and the expected
// protocol has no elements for them.
void PreencherCampos(TProcNFe& p) {
    p.tpAmb = taHomologacao;
    p.verAplic = "SP_NFE_PL009_V4";
    p.chNFe = std::string(ChaveProc);
    p.dhRecbto = rtl::EncodeDateTime(2024, 12, 10, 14, 30, 5, 0);
    p.nProt = "135240000012345";
    p.digVal = "Ab+/=";
    p.cStat = 100;
    p.xMotivo = "Autorizado o uso da NF-e";
}

}  // namespace

TEST(ProcNFe, WrapperFromTextsDropsTheNoteDeclaration) {
    TProcNFe p;
    p.XML_NFe = NFe;
    p.XML_prot = "<protNFe versao=\"4.00\"><infProt><nProt>1</nProt></infProt></protNFe>";
    p.Versao = "4.00";
    // No path is set: with both texts given, no file is read. The expected text has no line breaks
    // because indentation is not switched on.
    ASSERT_TRUE(p.GerarXML());
    EXPECT_EQ(p.Gerador().ArquivoFormatoXML(),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc versao=\"4.00\" "
              "xmlns=\"http://www.portalfiscal.inf.br/nfe\"><NFe xmlns=\"http://www.portalfiscal.inf.br/nfe\">"
              "<infNFe Id=\"NFe" + std::string(ChaveProc) + "\" versao=\"4.00\"><ide/></infNFe></NFe>"
              "<protNFe versao=\"4.00\"><infProt><nProt>1</nProt></infProt></protNFe></nfeProc>");
    // Only one of the two texts: nothing written, no alert.
    TProcNFe so;
    so.XML_NFe = NFe;
    EXPECT_TRUE(so.GerarXML());
    EXPECT_EQ(so.Gerador().ArquivoFormatoXML(), "");
}

TEST(ProcNFe, ProtocolFromTheFields) {
    const std::string pasta = xml::teste::PastaTeste("procnfe");
    // Tests that need this file write it themselves, so they pass in whatever order they run.
    xml::teste::GravarArquivo(pasta + "/nfe.xml", NFe);
    struct Caso {
        const char* versao;
        const char* verAplic;
        const char* nProt;
        const char* dhRecbto;
        const char* id;
    };
    // The rows vary version, application and number. Version 2.00 expects a date without offset,
    // AM_NFE expects -04:00, and a number that already starts with ID must not get a second
    // prefix.
    const Caso casos[] = {
        {"4.00", "SP_NFE_PL009_V4", "135240000012345", "2024-12-10T14:30:05-03:00", "ID135240000012345"},
        {"2.00", "SP_NFE_PL009_V4", "135240000012345", "2024-12-10T14:30:05", "ID135240000012345"},
        {"4.00", "AM_NFE", "ID135240000012345", "2024-12-10T14:30:05-04:00", "ID135240000012345"},
        // An authority's application: the state of the key (35, SP).
        {"4.00", "SVRS202412", "135240000012345", "2024-12-10T14:30:05-03:00", "ID135240000012345"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.versao) + " " + c.verAplic);
        TProcNFe p;
        PreencherCampos(p);
        // Has to be set before GerarXML. In this mode the expected offset follows from verAplic or
        // the key, so the same local time ends in -03:00 or -04:00.
        p.Gerador().Opcoes.TimeZoneConf.ModoDeteccao = tzPCN;
        p.Versao = c.versao;
        p.verAplic = c.verAplic;
        p.nProt = c.nProt;
        p.PathNFe = pasta + "/nfe.xml";
        // front() is evaluated only when the assertion fails, and a false result means the list
        // holds at least one alert.
        ASSERT_TRUE(p.GerarXML()) << p.Gerador().ListaDeAlertas.front();
        EXPECT_EQ(p.XML_prot, "<protNFe versao=\"" + std::string(c.versao) + "\"><infProt Id=\"" + c.id +
                                  "\"><tpAmb>2</tpAmb><verAplic>" + c.verAplic + "</verAplic><chNFe>" +
                                  std::string(ChaveProc) + "</chNFe><dhRecbto>" + c.dhRecbto + "</dhRecbto><nProt>" +
                                  c.nProt + "</nProt><digVal>Ab+/=</digVal><cStat>100</cStat><xMotivo>Autorizado "
                                  "o uso da NF-e</xMotivo></infProt></protNFe>");
        // The protocol must follow the note directly, with nothing between the two elements.
        EXPECT_NE(p.Gerador().ArquivoFormatoXML().find("</NFe><protNFe"), std::string::npos);
    }
}

TEST(ProcNFe, ProtocolFromAnswerFilesAndAlerts) {
    const std::string pasta = xml::teste::PastaTeste("procnfe");
    xml::teste::GravarArquivo(pasta + "/nfe.xml", NFe);
    // A cancelled note: the answer has protocol 111 for the authorisation and 222 for the
    // cancellation, each with its own date.
    xml::teste::GravarArquivo(
        pasta + "/sit.xml",
        "<retConsSitNFe versao=\"4.00\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><cStat>101</cStat>"
        "<xMotivo>Cancelamento de NF-e homologado</xMotivo><chNFe>" + std::string(ChaveProc) +
        "</chNFe><protNFe versao=\"4.00\"><infProt><nProt>111</nProt><dhRecbto>2024-01-01T10:00:00-03:00"
        "</dhRecbto><digVal>DV</digVal></infProt></protNFe><retCancNFe><infCanc><nProt>222</nProt><dhRecbto>"
        "2024-01-02T10:00:00-03:00</dhRecbto></infCanc></retCancNFe></retConsSitNFe>");
    TProcNFe p;
    p.Versao = "4.00";
    p.PathNFe = pasta + "/nfe.xml";
    p.PathRetConsSitNFe = pasta + "/sit.xml";
    ASSERT_TRUE(p.GerarXML());
    // Number, date and Id come from the cancellation (222), the digest from the original protNFe,
    // and status and reason from the top of the answer.
    EXPECT_EQ(p.XML_prot,
              "<protNFe versao=\"4.00\"><infProt Id=\"ID222\"><tpAmb>2</tpAmb><verAplic>SP</verAplic><chNFe>" +
                  std::string(ChaveProc) + "</chNFe><dhRecbto>2024-01-02T10:00:00-03:00</dhRecbto><nProt>222</nProt>"
                  "<digVal>DV</digVal><cStat>101</cStat><xMotivo>Cancelamento de NF-e homologado</xMotivo>"
                  "</infProt></protNFe>");

    // A receipt answer: the protocol of this key, after one of another key.
    xml::teste::GravarArquivo(pasta + "/reci.xml",
                              "<retConsReciNFe><protNFe><infProt><chNFe>1</chNFe></infProt></protNFe>"
                              "<protNFe versao=\"4.00\"><infProt><chNFe>" + std::string(ChaveProc) +
                                  "</chNFe><nProt>333</nProt></infProt></protNFe></retConsReciNFe>");
    TProcNFe r;
    r.Versao = "4.00";
    r.PathNFe = pasta + "/nfe.xml";
    r.PathRetConsReciNFe = pasta + "/reci.xml";
    // The first protocol has another key and no number, so it records an alert on the way; finding
    // the right one must clear it for this to be true.
    ASSERT_TRUE(r.GerarXML());
    // The number found in the answer is also stored in the field.
    EXPECT_EQ(r.nProt, "333");
    EXPECT_NE(r.Gerador().ArquivoFormatoXML().find("<nProt>333</nProt></infProt></protNFe></nfeProc>"),
              std::string::npos);

    // Missing files are alerts, never exceptions, and nothing is written.
    TProcNFe f;
    f.PathNFe = pasta + "/nao-existe.xml";
    EXPECT_FALSE(f.GerarXML());
    // One alert for the missing note, one for the key that could not be read from it, one for the
    // absent protocol source. ASSERT stops here on another size, before the list is indexed.
    ASSERT_EQ(f.Gerador().ListaDeAlertas.size(), 3u);
    EXPECT_NE(f.Gerador().ListaDeAlertas[0].find("XR04"), std::string::npos);
    EXPECT_NE(f.Gerador().ListaDeAlertas[2].find("XR06"), std::string::npos);
    EXPECT_EQ(f.Gerador().ArquivoFormatoXML(), "");
}

TEST(ProcDFe, GenericWrapperRaisesForMissingFiles) {
    const std::string pasta = xml::teste::PastaTeste("procnfe");
    xml::teste::GravarArquivo(pasta + "/nfe.xml", NFe);
    TProcDFe p("4.00", "xmlns=\"http://www.portalfiscal.inf.br/nfe\"", "nfeProc", "NFe");
    p.TimeZoneConf.ModoDeteccao = tzPCN;
    p.PathDFe = pasta + "/nfe.xml";
    // The blank must vanish from the Id attribute, which is expected as "ID135" below.
    p.nProt = "ID 135";
    p.verAplic = "SP";
    p.cStat = 100;
    p.dhRecbto = rtl::EncodeDateTime(2024, 12, 10, 14, 30, 5, 0);
    const std::string r = p.GerarXML();
    // chDFe was never set here; GerarXML reads it from the note.
    EXPECT_EQ(p.chDFe, ChaveProc);
    // rfind with position 0 tests for a prefix. This wrapper begins without an XML declaration and
    // puts xmlns before versao, the reverse of TProcNFe.
    EXPECT_EQ(r.rfind("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><NFe xmlns", 0), 0u);
    EXPECT_NE(r.find("<infProt Id=\"ID135\">"), std::string::npos);
    EXPECT_NE(r.find("2024-12-10T14:30:05-03:00</dhRecbto>"), std::string::npos);

    TProcDFe f("4.00", "", "nfeProc", "NFe");
    f.PathDFe = pasta + "/nao-existe.xml";
    // The same situation that TProcNFe reports as an alert raises here.
    EXPECT_THROW(f.GerarXML(), EREZoDFeException);
}
