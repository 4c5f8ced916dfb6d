// The distribution's answers on sound summaries of every shape their layout allows.
#include "fiscal/dfe/pcnDistDFeInt.h"

#include <gtest/gtest.h>

#include <exception>
#include <string>

#include "fiscal/dfe/testing/ServidorFiscalFalso.h"
#include "platform/xml/Xml.h"
#include "platform/xml/testing/CamposObrigatorios.h"
#include "platform/xml/testing/CorpusGerado.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;

namespace {

// The refusal of a document (its schema's name, its text) in a
// distribution's answer as the service sends it; "" when it is read.
std::string RecusaNaDistribuicao(const std::string& schema, const std::string& texto) {
    TRetDistDFeInt r("NFe");
    r.XML = teste::RespostaDistribuicao("http://www.portalfiscal.inf.br/nfe", {{schema, texto}}, "");
    try {
        r.LerXml();
    } catch (const std::exception& e) {
        return e.what();
    }
    return r.docZip.Count() == 1 ? r.docZip[0].Recusa : std::string("nenhum documento lido");
}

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
        return RecusaNaDistribuicao("resNFe_v1.01.xsd", xml::TextoXmlEmUtf8(bytes));
    });
    EXPECT_EQ(v.Falhas, "");
    EXPECT_GE(v.Sons, 16);
    EXPECT_GE(v.Mutacoes, 32);
}

// The NF-e's events (a cancellation, a correction letter, a recipient's
// manifestation, and another kind by the envelope alone) and their
// summaries, made and judged as above, each event signed by its author on
// its infEvento: a sound one read with no refusal, each forbidden mutation
// refused naming what it changed, before anything of it is read.
TEST(DistDFeInt, EverySoundEventAndEventSummaryIsReadAndEachForbiddenMutationRefusedByName) {
    static const auto certificado = [] {
        xml::teste::TOpcoesCertificadoTeste o;
        o.CommonName = "EMPRESA TESTE LTDA:12345678000195";
        return xml::teste::GerarCertificadoTeste(o);
    }();
    // The generated signature gives way to the author's, where the event has one.
    const auto assinado = [](std::string texto) {
        if (texto.find("Signature") == std::string::npos) return texto;
        for (size_t a; (a = texto.find("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"")) != std::string::npos;)
            texto.erase(a, texto.find("</Signature>", a) + 12 - a);
        try {
            return xml::teste::Reassinar(texto, certificado, "evento", "infEvento");
        } catch (const std::exception&) {
            return texto;   // a mutation that leaves nothing to sign
        }
    };
    const std::string pasta = std::string(QUARV_DATA_DIR) + "/schemas/nfe/PL_010b_V1.30/";
    const struct {
        const char* esquema;
        const char* raiz;
        std::vector<std::string> mais;
    } tipos[] = {
        {"procEventoCancNFe_v1.00.xsd", "procEventoNFe", {}},
        {"procCCeNFe_v1.00.xsd", "procEventoNFe", {}},
        {"procConfRecebtoNFe_v1.00.xsd", "procEventoNFe", {}},
        // Another kind: the envelope holds the event's details as it has them.
        {"procEventoNFe_v1.00.xsd", "procEventoNFe", {"--parte", "detEvento=e110140_v1.00.xsd:detEvento"}},
        {"resEvento_v1.01.xsd", "resEvento", {}},
    };
    for (const auto& t : tipos) {
        SCOPED_TRACE(t.esquema);
        std::vector<std::string> argumentos = {"--raiz", t.raiz, "--semente", "174", "--quantos", "8", "--acerto",
                                               std::string(QUARV_SOURCE_DIR) + "/fiscal/dfe/testing/acerto_evento.py"};
        argumentos.insert(argumentos.end(), t.mais.begin(), t.mais.end());
        const auto corpus = xml::teste::GerarCorpus(
            std::string(QUARV_SOURCE_DIR) + "/platform/xml/testing/gerar_documentos.py", pasta + t.esquema,
            xml::teste::PastaTeste(std::string("dfe/eventos/") + t.esquema), argumentos);
        const auto v = xml::teste::ConferirCorpus(corpus, [&](const std::string& bytes) {
            return RecusaNaDistribuicao(
                std::string(t.raiz) == "resEvento" ? "resEvento_v1.01.xsd" : "procEventoNFe_v1.00.xsd",
                assinado(xml::TextoXmlEmUtf8(bytes)));
        });
        EXPECT_EQ(v.Falhas, "");
        EXPECT_GE(v.Sons, 8);
        EXPECT_GE(v.Mutacoes, 16);
    }
}

}  // namespace
