/*
 * Checks the marker engine through its public functions, mostly as whole templates expanded by the
 * fixture's S against a small in-memory data set. The cases share that data set's position within
 * a test, so a loop over the records affects what the next expansion sees. The INI group is tested
 * apart, with a file written beside the program in a temporary folder.
 */
#include "common/mailmerge/MalaDireta.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "common/PastasTeste.h"
#include "platform/db/DBClient.h"
#include "platform/os/Folders.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

using namespace quarv;

namespace {

struct MalaDireta : ::testing::Test {
    db::TClientDataSet d;
    void SetUp() override {
        d.AddField("NOME", db::TFieldType::ftString, 40);
        d.AddField("TEXTO", db::TFieldType::ftString, 40);
        d.AddField("VALOR", db::TFieldType::ftFloat);
        d.CreateDataSet();
        // TEXTO holds a number as text with a decimal comma and VALOR a real float, so both the
        // conversion in the functions and the float format of plain fields are covered.
        for (const char* nome : {"A", "B", "C"}) {
            d.Append();
            d.FieldByName("NOME")->SetAsString(nome);
            d.FieldByName("TEXTO")->SetAsString("1234,5");
            d.FieldByName("VALOR")->SetAsFloat(1234.5);
            d.Post();
        }
        d.First();
    }
    std::string S(const std::string& t) { return SubstituirMarcadores(t, &d); }
};

TEST_F(MalaDireta, LocatesTheFirstCompleteMarkerWithItsNestedOnes) {
    int i = 0, f = 0;
    std::string m;
    // "Total: " has 7 characters, so the marker starts at 8; it is 30 long and ends at 8 + 29 =
    // 37.
    LocalizarMarcador("Total: <<Funcoes:MONEY(<<Q:VALOR>>)>> fim", i, f, m);
    EXPECT_EQ(m, "<<Funcoes:MONEY(<<Q:VALOR>>)>>");
    EXPECT_EQ(i, 8);
    EXPECT_EQ(f, 37);
    LocalizarMarcador("ação <<Q:NOME>>", i, f, m);   // positions count characters
    EXPECT_EQ(i, 6);
    EXPECT_EQ(f, 15);
    LocalizarMarcador("sem marcador", i, f, m);
    EXPECT_EQ(m, "");
    EXPECT_EQ(i, 0);
    EXPECT_EQ(f, -1);
    LocalizarMarcador("<<Q:" + std::string(251, 'X') + ">>", i, f, m);   // 257 characters
    EXPECT_EQ(f, 257);
    // One character more pushes the last ">" out of the 255 read after "<<", so the marker never
    // closes.
    LocalizarMarcador("<<Q:" + std::string(252, 'X') + ">>", i, f, m);
    EXPECT_EQ(m, "");
}

TEST_F(MalaDireta, FieldsFunctionsAndSystemValues) {
    EXPECT_EQ(S("<<Funcoes:MONEY(<<Q:TEXTO>>)>>"), "1.234,50");
    EXPECT_EQ(S("<<X:VALOR>>|<<Y:VALOR>>"), "1.234,50|1.234,50");   // any group word names the data set
    EXPECT_EQ(S("<<Funcoes:SEMAIORZERO(5;sim)>>|<<Funcoes:SEMAIORZERO(0;sim)>>|<<Funcoes:SEMAIORZERO(-1;sim)>>"),
              "sim||");
    EXPECT_EQ(S("<<Funcoes:SEIGUALZERO(0;zero)>>|<<Funcoes:SEIGUALZERO(2;zero)>>"), "zero|");
    EXPECT_EQ(S("<<Funcoes:SE(<<Q:NOME>>;tem)>>"), "tem");
    EXPECT_EQ(S("[<<Funcoes:STRTAMFIXO(abc;10)>>][<<Funcoes:strtamfixo(<<Q:TEXTO>>;3)>>]"), "[abc       ][123]");
    EXPECT_EQ(S("<<Funcoes:FORMATMASKTEXT('99.999-999;0';12345678)>>"), "12.345-678");
    EXPECT_EQ(S("<<Funcoes:FORMATFLOAT('0.000';<<Q:TEXTO>>)>>"), "1234,500");
    EXPECT_EQ(S("<<Funcoes:SOMA(1,5;2)>> <<Funcoes:SUBTRACAO(10;2,25)>>"), "3,50 7,75");
    EXPECT_EQ(S("<<Funcoes:DESCONHECIDA(1)>><<Sistema:OUTRA>>"), "");
    EXPECT_EQ(SubstituirMarcadores("<<Q:NOME>>", nullptr), "");   // no data set, no value
    EXPECT_EQ(S("<<Sistema:DATA>>"), rtl::FormatDateTime("dd/mm/yyyy", rtl::Date()));
    EXPECT_EQ(S("<<Funcoes:DATA_EXTENSO(05/03/2024)>>"), "05 de março de 2024");
    EXPECT_EQ(SubstituirMarcadores("<<funcoes:MONEY(1)>>", nullptr), "");   // lower case: a data-set group
    // MONEY converts the value as it stands, so the thousands point raises; SOMA and FORMATFLOAT
    // would drop it first.
    EXPECT_THROW(S("<<Funcoes:MONEY(1.234,50)>>"), rtl::Exception);
    EXPECT_THROW(S("<<Funcoes:DATA_EXTENSO()>>"), rtl::Exception);
    EXPECT_THROW(S("<<Q:NAO_EXISTE>>"), rtl::Exception);
}

TEST_F(MalaDireta, EveryRecordAndUnclosedMarkers) {
    EXPECT_EQ(S("<<Funcoes:PARACADAREGISTRO(<<Q:NOME>>, )>>"), "A, B, C, ");
    EXPECT_TRUE(d.Eof());
    // The first expansion left the data set at its end, so there is no record to repeat the body
    // for until First().
    EXPECT_EQ(S("<<Funcoes:PARACADAREGISTRO(<<Q:NOME>>, )>>"), "");
    d.First();
    // A "<<" without its ">>" stays and the substitution ends.
    EXPECT_EQ(S("<<Q:NOME>> e <<Q:NOME fim"), "A e <<Q:NOME fim");
    // Two "<<" and one ">>": the outer marker stays open, so even the inner part is left alone.
    EXPECT_EQ(S("<<Funcoes:STRTAMFIXO(<<Q:NOME;5)>>"), "<<Funcoes:STRTAMFIXO(<<Q:NOME;5)>>");
}

TEST(MalaDiretaIni, CustomisationReadsTheProgramsIniFile) {
    teste::TPastasTemporarias pastas;
    const std::string pasta = os::GetSpecialFolder(os::TSpecialFolder::Program, true);
    std::string nome = rtl::ExtractFileName(os::ProgramFileName());
    nome = nome.substr(0, nome.find('.')) + ".INI";
    vigia::ComoAdministrador(
        [&] { std::ofstream(rtl::IncludeTrailingPathDelimiter(pasta) + nome) << "[Empresa]\r\nSlogan=Qualidade sempre\r\n"; });
    EXPECT_EQ(SubstituirMarcadores("<<Personalizacao:Empresa->Slogan>>", nullptr), "Qualidade sempre");
    // A missing key reads as the empty default and raises nothing.
    EXPECT_EQ(SubstituirMarcadores("<<Personalizacao:Empresa->Outra>>", nullptr), "");
}

}  // namespace
