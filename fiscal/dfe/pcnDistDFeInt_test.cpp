// The distribution's answers on sound summaries of every shape their layout allows.
#include "fiscal/dfe/pcnDistDFeInt.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;

namespace {

// Summaries of a note (resNFe) made by a walk of the official schema and
// judged by xmllint against it, each in a distribution's answer as the
// service sends it: a sound one is read with no refusal, each single
// mutation xmllint refuses is refused naming what it changed. Seeded: the
// same summaries every run.
TEST(DistDFeInt, EverySoundSummaryIsReadAndEachForbiddenMutationRefusedByName) {
    const auto corpus = xml::teste::GerarCorpus(
        std::string(QUARV_SOURCE_DIR) + "/platform/xml/testing/gerar_documentos.py",
        std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/resNFe_v1.01.xsd",
        xml::teste::PastaTeste("dfe/resumos"), {"--raiz", "resNFe", "--semente", "174", "--quantos", "16"});
    const auto v = xml::teste::ConferirCorpus(corpus, [](const std::string& bytes) {
        TRetDistDFeInt r("NFe");
        r.XML = teste::RespostaDistribuicao("http://www.portalfiscal.inf.br/nfe",
                                            {{"resNFe_v1.01.xsd", xml::TextoXmlEmUtf8(bytes)}}, "");
        try {
            r.LerXml();
        } catch (const std::exception& e) {
            return std::string(e.what());
        }
        return r.docZip.Count() == 1 ? r.docZip[0].Recusa : std::string("nenhum documento lido");
    });
    EXPECT_EQ(v.Falhas, "");
    EXPECT_GE(v.Sons, 16);
    EXPECT_GE(v.Mutacoes, 32);
}

}  // namespace
