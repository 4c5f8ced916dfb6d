// The CT-e reader on sound documents of every shape its layout allows.
#include "fiscal/cte/pcteCTeR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fiscal/dfe/testing/CorpusRecebido.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;

namespace {

// Sound CT-e of each modal and CT-e OS, made by a walk of the official
// schemas (every optional group taken and left, every choice's branches in
// turn, repeated elements at their least, a few and their most, in UTF-8,
// ISO-8859-1 and UTF-16) and judged by xmllint against the document's schema
// and the modal's, not by the build's tables: each one is taken by the
// received documents' check and read; each single mutation xmllint refuses
// (a required element or attribute taken out, one beyond its maximum, a
// value not of its form) is refused naming what it changed. Seeded: the
// same documents every run.
TEST(CTeR, EverySoundDocumentOfEachModalIsReadAndEachForbiddenMutationRefusedByName) {
    const std::vector<std::pair<std::string, std::string>> modais = {
        {"rodo", "cteModalRodoviario_v4.00.xsd"},  {"aereo", "cteModalAereo_v4.00.xsd"},
        {"aquav", "cteModalAquaviario_v4.00.xsd"}, {"ferrov", "cteModalFerroviario_v4.00.xsd"},
        {"duto", "cteModalDutoviario_v4.00.xsd"},  {"multimodal", "cteMultiModal_v4.00.xsd"}};
    const std::string saida = xml::teste::PastaTeste("cte/corpus");
    std::vector<std::string> vistos;
    for (const auto& [raiz, esquema, tipo, quantos] :
         {std::tuple{"CTe", "cte_v4.00.xsd", &DocumentoCTe, 36}, std::tuple{"CTeOS", "cteOS_v4.00.xsd", &DocumentoCTeOS, 12}}) {
        SCOPED_TRACE(raiz);
        const quarv::teste::TCorpusRecebido c{
            .Fonte = QUARV_SOURCE_DIR,
            .Pasta = std::string(QUARV_DATA_DIR) + "/schemas/cte/v4.00",
            .Esquema = esquema,
            .Raiz = raiz,
            .Tipo = tipo,
            .Modais = std::string(raiz) == "CTe" ? modais : decltype(modais){{"rodoOS", "cteModalRodoviarioOS_v4.00.xsd"}},
            .VersaoModal = "4.00",
            .Quantos = quantos,
            .Saida = saida + "/" + raiz,
            .Mais = {}};
        const auto v = quarv::teste::ConferirCorpusRecebido(
            c, [](const std::string& texto) {
                cte::TCTe lido;
                cte::TCTeR(lido).LerXml(texto);
            },
            &vistos);
        EXPECT_EQ(v.Falhas, "");
        EXPECT_GE(v.Sons, quantos);
        EXPECT_GE(v.Mutacoes, quantos * 2);
    }
    for (const auto& [elemento, arquivo] : modais)
        EXPECT_NE(std::find(vistos.begin(), vistos.end(), elemento), vistos.end()) << elemento << " never read";
}

}  // namespace
