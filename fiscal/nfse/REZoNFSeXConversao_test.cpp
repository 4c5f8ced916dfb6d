/*
 * Checks the NFS-e conversions against literal expected values and against the generated tables
 * that back them. The municipality pairs are compiled in here as raw rows, so the two TOM/IBGE
 * routines are measured against the data itself. Two tests run the Python table generator as a
 * child process, writing under test folders, and need python3 plus the source and data paths given
 * by the build macros. The remaining tests cover the text routines and the reading of dates with
 * an offset, which depends on a clock object being alive while the text is read.
 */
#include "fiscal/nfse/REZoNFSeXConversao.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "fiscal/dfe/pcnConversaoTeste.h"
#include "fiscal/nfse/REZoNFSeXLerXml.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/xml/testing/TestCertificates.h"

namespace quarv::nfse {
namespace {

// One row of the generated table; TOM is held as a number, so 33 stands for the text "0033".
struct TPar {
    int IBGE;
    int TOM;
};
// The include sits inside the initializer because the preprocessor handles it first; the rows
// themselves come from expanding QUARV_PARES_TOM on the line after it.
constexpr TPar Pares[] = {
#include "fiscal/nfse/REZoNFSeXTabelaTOM.inc"
    QUARV_PARES_TOM};

TEST(NFSeConversao, EveryTableFollowsTheConversionRules) { VerificarDescritores(DescritoresConversaoNFSe()); }

TEST(NFSeConversao, CodesWithoutEntriesAndEmptyCodes) {
    // Every reader overwrites ok, so each check of it belongs to the call just above it and the
    // order of these lines matters.
    bool ok = true;
    EXPECT_EQ(NaturezaOperacaoToStr(noNenhum), "");
    // The list of natures goes from 15 straight to 17, so "16" misses and yields the first entry,
    // no0, with ok false.
    EXPECT_EQ(StrToNaturezaOperacao(ok, "16"), no0);
    EXPECT_FALSE(ok);
    EXPECT_EQ(StrToNaturezaOperacao(ok, "991"), no991);
    EXPECT_TRUE(ok);
    // The empty text is a real code in this table. A hit and a miss return the same regNenhum, and
    // ok alone tells them apart, as the "01" case shows: codes are compared as text, so it is not
    // read as 1.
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
    // Unlike the immunity table, this one has no entry for the empty text, so an empty field is a
    // miss and falls back to tis1.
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
    // The four reach proNenhum differently: the empty name and " Betha" match nothing, "proBetha"
    // is sought as "proproBetha", and "Nenhum" is a true match. A caller cannot tell an unknown
    // name from the last one.
    for (const char* nome : {"", " Betha", "proBetha", "Nenhum"}) EXPECT_EQ(StrToProvedor(nome), proNenhum) << nome;
    EXPECT_EQ(ProvedorToStr(proBetha), "Betha");
}

// ---------------------------------------------------------------------------
// Municipality codes

TEST(NFSeConversao, EveryPairConvertsBothWays) {
    // A shortened table would still pass the loop below, so the row count is pinned first.
    ASSERT_EQ(std::size(Pares), 5571u);
    for (const TPar& p : Pares) {
        char tom[8];
        std::snprintf(tom, sizeof tom, "%04d", p.TOM);
        // Going both ways for every row also proves that no IBGE or TOM code occurs twice: with a
        // duplicate, one of its two rows would come back with the other's partner.
        ASSERT_EQ(ConverterCodigoIBGEParaTOM(p.IBGE), tom) << p.IBGE;
        ASSERT_EQ(ConverterCodigoTOMParaIBGE(tom), std::to_string(p.IBGE)) << tom;
    }
}

TEST(NFSeConversao, TellingTomRows) {
    // TOM 0 belongs to a municipality, which is why a miss is "-1" and not zero. A sign is
    // accepted as part of the number, so "-33" parses but finds nothing, while "33a" is refused as
    // a number.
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

    // A municipality found gives four padded digits, 1100015 to "0033", whereas 33 taken as a code
    // of its own comes back unpadded as "33". 10000 lies just past that pass-through range, and
    // 1101808 is one off a known code.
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
    // ISO numeric codes travel as plain integers, so the code written 076 is 76 here.
    EXPECT_EQ(ConverterCodigoBacenParaCodigoISO(1058), 76);
    EXPECT_EQ(ConverterCodigoISOParaCodigoBacen(76), 1058);
    EXPECT_EQ(TabelaPaises().size(), 248u);
}

// The committed tables are what the generator writes from the data files.
TEST(NFSeConversao, GeneratedTablesMatchTheirSources) {
    const std::string fonte = QUARV_SOURCE_DIR;
    const std::string saida = xml::teste::PastaTeste("nfse-tabelas");
    // The single quotes keep a path with spaces as one argument to the shell.
    const std::string comando = "python3 '" + fonte + "/fiscal/nfse/tools/gerar_tabelas_nfse.py' '" +
                                std::string(QUARV_DATA_DIR) + "' '" + saida + "'";
    ASSERT_EQ(std::system(comando.c_str()), 0) << comando;
    // The comparison is byte for byte, so a table edited by hand, or source data changed without
    // running the generator again, fails here.
    for (const char* arquivo :
         {"REZoNFSeXTabelaTOM.inc", "REZoNFSeXTabelaPaises.inc", "data/REZoNFSeXServicos.ini", "data/TabServicos.ini",
          "data/CidadesISSGoiania.txt"})
        EXPECT_TRUE(rtl::ReadFileBytes(saida + "/" + arquivo) ==
                    rtl::ReadFileBytes(fonte + "/fiscal/nfse/" + arquivo))
            << arquivo << " differs from what the generator writes";
}

// The provider and address files, when a data folder has them, fill the
// city sections; a row naming an unknown municipality or key stops the tool.
TEST(NFSeConversao, GeneratorReadsTheProviderAndAddressFiles) {
    const std::string dados = xml::teste::PastaTeste("nfse-tabelas-dados");
    const std::string saida = xml::teste::PastaTeste("nfse-tabelas-saida");
    rtl::ForceDirectories(dados + "/referencia");
    // The reference files are copied so that the optional files can be added beside them without
    // touching the real data folder.
    for (const char* f : {"municipios-ibge-siafi.csv", "paises-bacen-iso.csv", "lista-servicos-lc116.csv"})
        xml::teste::GravarArquivo(dados + "/referencia/" + f,
                                  rtl::ReadFileBytes(std::string(QUARV_DATA_DIR) + "/referencia/" + f));
    // (the namespaces the table gives are read from the published schemas)
    std::error_code erro;
    // A link left by an earlier run would make the creation below throw. Removing a symbolic link
    // deletes the link and leaves the schemas it points to.
    std::filesystem::remove(dados + "/schemas", erro);
    std::filesystem::create_directory_symlink(std::string(QUARV_DATA_DIR) + "/schemas", dados + "/schemas");
    // Captures by reference and runs on whatever the data folder holds at that moment, so each
    // file must be written before the call. Output is discarded because some runs are expected to
    // fail.
    auto gerar = [&] {
        const std::string comando = "python3 '" + std::string(QUARV_SOURCE_DIR) +
                                    "/fiscal/nfse/tools/gerar_tabelas_nfse.py' '" + dados + "' '" + saida +
                                    "' >/dev/null 2>&1";
        return std::system(comando.c_str());
    };
    // The second row leaves version and params blank, to show below that a blank column writes no
    // key at all.
    xml::teste::GravarArquivo(dados + "/referencia/nfse-municipios-provedores.csv",
                              "codigo_ibge;provedor;versao;params\n3550308;SysISS;2.02;Aliquota2Casas:\n"
                              "1100023;Betha;;\n");
    // The middle row makes the run fail: a name valid as a city's provider in the other file is
    // not thereby valid as a section here.
    xml::teste::GravarArquivo(dados + "/referencia/nfse-enderecos.csv",
                              "secao;chave;valor\n3550308;ProRecepcionar;https://ws.exemplo/sp\n"
                              "SysISS;ProLinkURL;https://ws.exemplo/%CodVerif%\nBetha;HomRecepcionar;https://h.exemplo\n");
    // "SysISS" is not one of the 44 provider sections.
    EXPECT_NE(gerar(), 0);
    xml::teste::GravarArquivo(dados + "/referencia/nfse-enderecos.csv",
                              "secao;chave;valor\n3550308;ProRecepcionar;https://ws.exemplo/sp\n"
                              "Betha;HomRecepcionar;https://h.exemplo\n");
    // Must succeed before going on, since the checks below read the file this run writes.
    ASSERT_EQ(gerar(), 0);
    const TIniCidades ini(rtl::ReadFileBytes(saida + "/data/REZoNFSeXServicos.ini"));
    EXPECT_EQ(ini.ReadString("3550308", "Provedor"), "SysISS");
    EXPECT_EQ(ini.ReadString("3550308", "Versao"), "2.02");
    EXPECT_EQ(ini.ReadString("3550308", "Params"), "Aliquota2Casas:");
    EXPECT_EQ(ini.ReadString("3550308", "ProRecepcionar"), "https://ws.exemplo/sp");
    EXPECT_EQ(ini.ReadString("1100023", "Provedor"), "Betha");   // the file wins over the built-in row
    EXPECT_FALSE(ini.ValueExists("1100023", "Versao"));
    EXPECT_EQ(ini.ReadString("Betha", "HomRecepcionar"), "https://h.exemplo");
    EXPECT_EQ(ini.ReadString("Betha", "ProXMLNameSpace"), "http://www.betha.com.br/e-nota-contribuinte-ws");
    // Neither this city nor 5221858 is named in the two files written above, so these values show
    // that the generator's other rows survive the merge.
    EXPECT_EQ(ini.ReadString("2304400", "HomXMLNameSpace"), "http://www.ginfes.com.br");
    EXPECT_EQ(ini.ReadString("5221858", "Provedor"), "Governa");

    // The address file from the successful run stays in place, so a failure can come only from the
    // provider row: first an unknown municipality, then a known one with version 9.99.
    for (const char* ruim : {"codigo_ibge;provedor;versao;params\n1234567;Betha;;\n",
                             "codigo_ibge;provedor;versao;params\n3550308;Betha;9.99;\n"}) {
        xml::teste::GravarArquivo(dados + "/referencia/nfse-municipios-provedores.csv", ruim);
        EXPECT_NE(gerar(), 0) << ruim;
    }
}

// ---------------------------------------------------------------------------
// Text routines

TEST(NFSeConversao, ElementContentWithAndWithoutPrefix) {
    const std::string t = "<a><x>1</x></a>";
    EXPECT_EQ(ExtrairConteudoTag(t, "x"), "1");
    EXPECT_EQ(ExtrairConteudoTag(t, "x", true), "<x>1</x>");
    const std::string p = "<a><ns2:x>1</ns2:x></a>";
    // Without comPrefixo the name must follow the bracket directly, so "<ns2:x>" is not an x
    // element.
    EXPECT_EQ(ExtrairConteudoTag(p, "x"), "");
    EXPECT_EQ(ExtrairConteudoTag(p, "x", false, true), "1");
    EXPECT_EQ(ExtrairConteudoTag(p, "x", true, true), "<ns2:x>1</ns2:x>");
    // The prefixed search has to cope with attributes in the opening tag and with a closing tag in
    // another case.
    EXPECT_EQ(ExtrairConteudoTag("<ns2:x a=\"b\">1</NS2:X>", "x", false, true), "1");
}

TEST(NFSeConversao, LongNoteName) {
    // The literal is split by field: state 35 with year and month 2403, the 14 CNPJ digits, model
    // 56, and the number 123 padded to 15 digits.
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
    // An empty string occurs in every line, so an empty code has to give "" instead of the first
    // line's text.
    EXPECT_EQ(ObterDescricaoServicoArquivo("", arquivo), "");
    EXPECT_EQ(ObterDescricaoServicoArquivo("0107", arquivo + ".nao"), "");
}

}  // namespace
// A city's instant with its offset is read on the company's state's clock
// while a reading names it: a note the city dates "2024-04-01T02:30:00Z"
// was issued at 23:30 of 31 March in São Paulo, in that month's book; a time
// without an offset is the clock time written, and so is every time read
// with no reading's clock.
TEST(NFSeConversao, AnInstantWithItsOffsetIsOnTheCompanysClock) {
    const rtl::TDateTime noite = rtl::EncodeDate(2024, 3, 31) + rtl::EncodeTime(23, 30, 0, 0);
    // A manual zone fixes the offset at -03:00, so the result does not depend on the machine
    // running the test.
    TTimeZoneConf fuso;
    fuso.ModoDeteccao = tzManual;
    fuso.TimeZoneStr = "-03:00";
    {
        // The clock applies for the lifetime of this object, so the enclosing braces decide which
        // readings it affects.
        const TRelogioDaLeitura relogio("SP", fuso);
        // All six name the same second: 04:30 at +0200 is 02:30 UTC, which is 23:30 of the
        // previous day at -03:00. They also vary the form, with a fraction, an offset without a
        // colon, and no offset.
        for (const char* texto : {"2024-04-01T02:30:00Z", "2024-04-01T02:30:00+00:00", "2024-03-31T23:30:00-03:00",
                                  "2024-03-31T23:30:00.250-03:00", "2024-04-01T04:30:00+0200", "2024-03-31T23:30:00"}) {
            SCOPED_TRACE(texto);
            // Compared as text to the second, so the .250 fraction and floating-point rounding in
            // the date value do not matter.
            EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", TNFSeRClass::TextoParaDataHora(texto)),
                      rtl::FormatDateTime("dd/mm/yyyy hh:nn:ss", noite));
        }
    }
    // Placed after the block on purpose: relogio is gone, so the same text now keeps its written
    // time and stays on 1 April.
    EXPECT_EQ(rtl::FormatDateTime("dd/mm/yyyy hh:nn", TNFSeRClass::TextoParaDataHora("2024-04-01T02:30:00Z")),
              "01/04/2024 02:30");
}

}  // namespace quarv::nfse
