// The MDF-e reader on sound documents of every shape its layout allows.
#include "fiscal/mdfe/pmdfeMDFeR.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "fiscal/dfe/testing/CorpusRecebido.h"
#include "platform/xml/testing/TestCertificates.h"

using namespace quarv;

namespace {

// Sound MDF-e of each modal, made by a walk of the official schemas and
// judged by xmllint against the manifest's and the modal's (as the CT-e
// reader's corpus): each one taken by the received documents' check and
// read, each single mutation xmllint refuses refused naming what it changed.
TEST(MDFeR, EverySoundManifestOfEachModalIsReadAndEachForbiddenMutationRefusedByName) {
    const quarv::teste::TCorpusRecebido c{.Fonte = QUARV_SOURCE_DIR,
                                          .Pasta = std::string(QUARV_DATA_DIR) + "/schemas/mdfe/v3.00",
                                          .Esquema = "mdfe_v3.00.xsd",
                                          .Raiz = "MDFe",
                                          .Tipo = &DocumentoMDFe,
                                          .Modais = {{"rodo", "mdfeModalRodoviario_v3.00.xsd"},
                                                     {"aereo", "mdfeModalAereo_v3.00.xsd"},
                                                     {"aquav", "mdfeModalAquaviario_v3.00.xsd"},
                                                     {"ferrov", "mdfeModalFerroviario_v3.00.xsd"}},
                                          .VersaoModal = "3.00",
                                          .Quantos = 24,
                                          .Saida = xml::teste::PastaTeste("mdfe/corpus"),
                                          .Mais = {}};
    std::vector<std::string> vistos;
    const auto v = quarv::teste::ConferirCorpusRecebido(
        c, [](const std::string& texto) {
            mdfe::TMDFe lido;
            mdfe::TMDFeR(lido).LerXml(texto);
        },
        &vistos);
    EXPECT_EQ(v.Falhas, "");
    EXPECT_GE(v.Sons, c.Quantos);
    EXPECT_GE(v.Mutacoes, c.Quantos * 2);
    for (const auto& [elemento, arquivo] : c.Modais)
        EXPECT_NE(std::find(vistos.begin(), vistos.end(), elemento), vistos.end()) << elemento << " never read";
}

}  // namespace
