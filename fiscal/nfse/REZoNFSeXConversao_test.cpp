#include "fiscal/nfse/REZoNFSeXConversao.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "fiscal/dfe/pcnConversaoTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::nfse {
namespace {

struct TPar {
    int IBGE;
    int TOM;
};
constexpr TPar Pares[] = {
#include "fiscal/nfse/REZoNFSeXTabelaTOM.inc"
    QUARV_PARES_TOM};

TEST(NFSeConversao, EveryTableFollowsTheConversionRules) { VerificarDescritores(DescritoresConversaoNFSe()); }

TEST(NFSeConversao, CodesWithoutEntriesAndEmptyCodes) {
    bool ok = true;
    EXPECT_EQ(NaturezaOperacaoToStr(noNenhum), "");
    EXPECT_EQ(StrToNaturezaOperacao(ok, "16"), no0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToNaturezaOperacao(ok, "991"), no991);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToRegRec(ok, ""), regNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToRegRec(ok, "01"), regNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToOperacaoNFSe(ok, "j"), opIntermediario);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToVersaoNFSe(ok, "2.05"), ve100);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTipoImunidade(ok, ""), timNenhum);
    EXPECT_TRUE(ok);
    EXPECT_EQ(StrToTipoImunidade(ok, "9"), timNenhum);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToTributacaoISSQN(ok, ""), tis1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(TipoEventoNFSeToStr(tevNenhum), "");
    EXPECT_EQ(StrToTipoEventoNFSe(ok, "e105102"), tevCancelamentoSubstituicao);
    EXPECT_EQ(StrToTipoEventoNFSe(ok, "105102"), tevCancelamento);
    EXPECT_FALSE(ok);
}

TEST(NFSeConversao, ProviderNames) {
    EXPECT_EQ(StrToProvedor("NFSeBrasil"), proNFSeBrasil);
    EXPECT_EQ(StrToProvedor("nfsebrasil"), proNFSeBrasil);
    EXPECT_EQ(StrToProvedor("SigIss"), proSigISS);
    EXPECT_EQ(StrToProvedor("Primax"), proPriMax);
    EXPECT_EQ(StrToProvedor("PadraoNacional"), proPadraoNacional);
    for (const char* nome : {"", " Betha", "proBetha", "Nenhum"}) EXPECT_EQ(StrToProvedor(nome), proNenhum) << nome;
    EXPECT_EQ(ProvedorToStr(proBetha), "Betha");
}

// ---------------------------------------------------------------------------
// Municipality codes

TEST(NFSeConversao, EveryPairConvertsBothWays) {
    ASSERT_EQ(std::size(Pares), 5571u);
    for (const TPar& p : Pares) {
        char tom[8];
        std::snprintf(tom, sizeof tom, "%04d", p.TOM);
        ASSERT_EQ(ConverterCodigoIBGEParaTOM(p.IBGE), tom) << p.IBGE;
        ASSERT_EQ(ConverterCodigoTOMParaIBGE(tom), std::to_string(p.IBGE)) << tom;
    }
}

TEST(NFSeConversao, TellingTomRows) {
    const std::pair<std::string, std::string> casos[] = {
        {"0033", "1100015"}, {"33", "1100015"},   {"+33", "1100015"},  {" 33", "1100015"},
        {"0000", "5101837"}, {"0", "5101837"},    {"9701", "5300108"}, {"9997", "5003157"},
        {"4915", "3145802"}, {"0672", "3145851"}, {"0692", "3152131"}, {"692", "3152131"},
        {"6055", "4305871"}, {"0063", "5203939"}, {"0061", "5203962"}, {"2287", "2201919"},
        {"0590", "3117836"}, {"1192", "4220000"}, {"6251", "3507605"}, {"7231", "3556404"},
        {"0790", "3503356"}, {"0031", "5204557"}, {"6087", "5107297"},
        // No municipality, or not a whole decimal number.
        {"0319", "-1"},      {"6253", "-1"},      {"7229", "-1"},      {"9996", "-1"},
        {"9998", "-1"},      {"10000", "-1"},     {"-33", "-1"},       {"", "-1"},
        {"abc", "-1"},       {"33a", "-1"},
    };
    for (const auto& [tom, ibge] : casos) EXPECT_EQ(ConverterCodigoTOMParaIBGE(tom), ibge) << "\"" << tom << "\"";

    const std::pair<int, std::string> inversos[] = {
        {1100015, "0033"}, {4220000, "1192"}, {5101837, "0000"}, {5300108, "9701"}, {1101807, "0979"},
        {33, "33"},        {9701, "9701"},    {0, ""},           {-5, ""},          {10000, ""},
        {1101808, ""},     {5300109, ""},
    };
    for (const auto& [ibge, tom] : inversos) EXPECT_EQ(ConverterCodigoIBGEParaTOM(ibge), tom) << ibge;
}

TEST(NFSeConversao, Countries) {
    EXPECT_EQ(ConverterCodigoBacenParaSiglaISO(1058), "BR");
    EXPECT_EQ(ConverterCodigoBacenParaSiglaISO(132), "AF");
    EXPECT_EQ(ConverterCodigoBacenParaSiglaISO(0), "ZZ");
    EXPECT_EQ(ConverterCodigoBacenParaSiglaISO(99999), "ZZ");
    EXPECT_EQ(ConverterSiglaISOParaCodigoBacen("US"), 2496);
    EXPECT_EQ(ConverterSiglaISOParaCodigoBacen("XX"), 0);
    EXPECT_EQ(ConverterSiglaISOParaCodigoBacen("br"), 0);
    EXPECT_EQ(ConverterCodigoBacenParaCodigoISO(1058), 76);
    EXPECT_EQ(ConverterCodigoISOParaCodigoBacen(76), 1058);
    EXPECT_EQ(TabelaPaises().size(), 248u);
}

// The committed tables are what the generator writes from the data files.
TEST(NFSeConversao, GeneratedTablesMatchTheirSources) {
    const std::string fonte = QUARV_SOURCE_DIR;
    const std::string saida = xml::teste::PastaTeste("nfse-tabelas");
    const std::string comando = "python3 '" + fonte + "/fiscal/nfse/tools/gerar_tabelas_nfse.py' '" +
                                std::string(QUARV_DATA_DIR) + "' '" + saida + "'";
    ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
    for (const char* arquivo : {"REZoNFSeXTabelaTOM.inc", "REZoNFSeXTabelaPaises.inc", "data/REZoNFSeXServicos.ini"})
        EXPECT_TRUE(rtl::ReadFileBytes(saida + "/" + arquivo) ==
                    rtl::ReadFileBytes(fonte + "/fiscal/nfse/" + arquivo))
            << arquivo << " differs from what the generator writes";
}

// ---------------------------------------------------------------------------
// Text routines

TEST(NFSeConversao, ElementContentWithAndWithoutPrefix) {
    const std::string t = "<a><x>1</x></a>";
    EXPECT_EQ(ExtrairConteudoTag(t, "x"), "1");
    EXPECT_EQ(ExtrairConteudoTag(t, "x", true), "<x>1</x>");
    const std::string p = "<a><ns2:x>1</ns2:x></a>";
    EXPECT_EQ(ExtrairConteudoTag(p, "x"), "");
    EXPECT_EQ(ExtrairConteudoTag(p, "x", false, true), "1");
    EXPECT_EQ(ExtrairConteudoTag(p, "x", true, true), "<ns2:x>1</ns2:x>");
    EXPECT_EQ(ExtrairConteudoTag("<ns2:x a=\"b\">1</NS2:X>", "x", false, true), "1");
}

TEST(NFSeConversao, LongNoteName) {
    EXPECT_EQ(MontarNomeLongoNFSe(35, "12345678000195", 56, 123, rtl::EncodeDate(2024, 3, 5)),
              "352403" "12345678000195" "56" "000000000000123");
}

TEST(NFSeConversao, ServiceDescriptionFile) {
    const std::string pasta = xml::teste::PastaTeste("nfse-tabservicos");
    const std::string arquivo = pasta + "/TabServicos.txt";
    // A line holding only the code is passed over.
    xml::teste::GravarArquivo(arquivo, "0107\r\n0107 Suporte tecnico\r\n");
    EXPECT_EQ(ObterDescricaoServicoArquivo("0107", arquivo), "Suporte tecnico");
    // The code is sought as a substring.
    xml::teste::GravarArquivo(pasta + "/b.txt", "0107 Suporte tecnico\r\n");
    EXPECT_EQ(ObterDescricaoServicoArquivo("107", pasta + "/b.txt"), "0 Suporte tecnico");
    EXPECT_EQ(ObterDescricaoServicoArquivo("", arquivo), "");
    EXPECT_EQ(ObterDescricaoServicoArquivo("0107", arquivo + ".nao"), "");
}

}  // namespace
}  // namespace quarv::nfse
