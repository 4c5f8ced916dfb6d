/*
 * Checks the parsing, storing, validity warnings and printed text of the approximate-tax tables
 * against a test database. TabelaTeste builds a table whose dates are relative to today, so the
 * validity cases hold on whatever day they run. Guardar writes it to a temporary file and imports
 * it, and Atualizar then loads it, as two separate steps. LeituraEProcura skips the database and
 * drives TTabelaIBPT directly.
 */
#include "registers/IBPTDados.h"

#include <gtest/gtest.h>

#include "common/BaseTesteParametros.h"
#include "common/Parametro.h"
#include "common/PastasTeste.h"
#include "framework/CadastroTeste.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

// A table in the published 13-field format, valid from inicio to fim (days
// from today).
std::string TabelaTeste(int inicio, int fim, const std::string& versao = "24.1.A",
                        const std::string& fonte = "IBPT/empresometro.com.br") {
    const std::string de = rtl::DateToStr(rtl::Date() + inicio), ate = rtl::DateToStr(rtl::Date() + fim);
    auto linha = [&](const std::string& codigo, const std::string& ex, const std::string& tipo,
                     const std::string& descricao, const char* taxas) {
        // Quotes in the description are doubled and the whole is quoted, so a semicolon inside it
        // does not split the field: Cavalos; reprodutores "puros" must come back unchanged.
        return codigo + ";" + ex + ";" + tipo + ";\"" + rtl::StringReplace(descricao, "\"", "\"\"", rtl::rfReplaceAll) + "\";" + taxas + ";" + de + ";" + ate +
               ";A1B2C3;" + versao + ";" + fonte + "\r\n";
    };
    // Seven lines follow the header but five are loadable: "linha;curta" has too few fields and
    // the first 22030000 has no type. The valid 22030000 comes after both, which shows that
    // reading goes on past a skipped line.
    return "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;"
           "vigenciafim;chave;versao;fonte\r\n" +
           linha("01011000", "", "0", "Cavalos; reprodutores \"puros\"", "4.20;6.80;18.00;0.00") +
           linha("01011000", "01", "0", "Cavalos, exceção", "5.00;7.00;17.00;0.00") +
           linha("00000000", "", "0", "Genérico", "13.45;15.45;17.00;0.00") +
           linha("1.0101", "", "1", "Serviço NBS", "13.45;15.45;0.00;2.00") +
           "linha;curta\r\n" + linha("22030000", "", "", "sem tipo", "1;1;1;1") +
           linha("22030000", "", "0", "Cervejas", "16.65;20.40;25.00;0.00");
}

class IBPT : public ui::UiTest {
protected:
    void SetUp() override {
        ui::UiTest::SetUp();
        bd = &teste::BaseParametros();
        // Starts from an empty table, whatever was stored before.
        db::test::ExecuteStatements(*bd, {"delete from TABELA_IBPT"});
        ibpt.SetDatabase(bd);
        arquivo = rtl::GetTempDir() + "/ibpt-teste.csv";
    }
    void TearDown() override {
        rtl::DeleteFile(arquivo);
        ui::UiTest::TearDown();
    }
    // Stores the table as a file of the published format (Windows-1252).
    void Guardar(const std::string& texto) {
        // In Windows-1252 the accent of "Genérico" is a lone byte that is not valid UTF-8, so the
        // import has to take its conversion path.
        rtl::WriteFileBytes(arquivo, rtl::FromUtf8(texto, rtl::TEncoding::Windows1252));
        // Queued before the import, because the message is shown while CarregarArquivo runs.
        dialogs->ExpectMessage("Arquivo IPBTax carregado.", ui::mrOk, ui::mtInformation);
        ibpt.CarregarArquivo(arquivo);
    }
    teste::TPastasTemporarias pastas;
    db::TIBDatabase* bd = nullptr;
    TDMIbpt ibpt;
    std::string arquivo;
};

TEST_F(IBPT, LeituraEProcura) {
    TTabelaIBPT t;
    t.Carregar(TabelaTeste(-1, 30));
    EXPECT_EQ(t.Quantidade(), 5u) << "short lines and lines without a type are skipped";
    EXPECT_EQ(t.VersaoArquivo, "24.1.A");
    EXPECT_EQ(t.ChaveArquivo, "A1B2C3");
    EXPECT_EQ(t.VigenciaFim, rtl::Date() + 30);
    const TIBPTaxRegistro* r = t.Procurar("01011000", "", tabNCM);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Descricao, "Cavalos; reprodutores \"puros\"");
    EXPECT_DOUBLE_EQ(r->FederalNacional, 4.20);
    EXPECT_DOUBLE_EQ(r->Estadual, 18.0);
    EXPECT_DOUBLE_EQ(t.Procurar("01011000", "01", tabNCM)->FederalNacional, 5.0);
    // Without the partial flag the whole code must match, so a prefix finds nothing.
    EXPECT_FALSE(t.Procurar("0101", "", tabNCM));
    EXPECT_EQ(t.Procurar("0101", "", tabNCM, true), r) << "partial: the first code that begins so";
    EXPECT_FALSE(t.Procurar("01011000", "", tabNBS));
    // A header with no data lines is an error, not an empty table.
    EXPECT_THROW(t.Carregar("cabecalho\r\n"), EIBPTax);
    // Out of code order, and a code given twice: the first line is the one
    // looked up, and partial look-ups still find the lowest code.
    t.Carregar("cabecalho\n"
               "02011000;;0;Carne B;1.00;0;0;0;01/01/2024;31/12/2099;K;V;F\n"
               "01021000;;0;Bovino;2.00;0;0;0;01/01/2024;31/12/2099;K;V;F\n"
               "02011000;;0;Carne B repetida;3.00;0;0;0;01/01/2024;31/12/2099;K;V;F\n"
               "01011000;;0;Cavalo;4,50;0;0;0;01/01/2024;31/12/2099;K;V;F\n");
    EXPECT_EQ(t.Procurar("02011000", "", tabNCM)->Descricao, "Carne B");
    EXPECT_DOUBLE_EQ(t.Procurar("01011000", "", tabNCM)->FederalNacional, 4.5) << "a comma is the decimal point too";
    // "01" begins both 01021000 and 01011000; the lower one, Cavalo, is returned although it is
    // the last line of the file.
    EXPECT_EQ(t.Procurar("01", "", tabNCM, true)->Descricao, "Cavalo");
    EXPECT_EQ(t.Procurar("0102", "", tabNCM, true)->Descricao, "Bovino");
}

TEST_F(IBPT, GuardarCarregarEProcurar) {
    EXPECT_EQ(ibpt.MaiorVersaoCarregada(), "");
    Guardar(TabelaTeste(-1, 30));
    EXPECT_TRUE(ibpt.Tabela().Vazia()) << "storing does not load";
    // No message is expected here: 30 days are left, more than the 5 days of notice.
    ibpt.Atualizar();
    ASSERT_FALSE(ibpt.Tabela().Vazia());
    EXPECT_EQ(ibpt.Procurar(" 22030000 ")->Descricao, "Cervejas");
    EXPECT_EQ(ibpt.Procurar("99999999", "", tabNCM, false, true)->Descricao, "Genérico");
    EXPECT_FALSE(ibpt.Procurar("99999999", "", tabNBS, false, true)) << "the generic code is an NCM's";
    EXPECT_FALSE(ibpt.LocalizarNCM("99999999"));
    EXPECT_FALSE(ibpt.Procurar(""));
    EXPECT_EQ(ibpt.MaiorVersaoCarregada(), "24.1.A");
    EXPECT_EQ(teste::Valor(*bd, "select VALOR from CONFIGURACAO where NOME = 'tabelas.ibptax.dias_tolerancia_validade'"), "10");

    // The same version again replaces the row.
    Guardar(TabelaTeste(-2, 40));
    // Both files carry version 24.1.A, so the second overwrites the first and its end date, 40
    // days ahead, is the one found.
    EXPECT_EQ(teste::Valor(*bd, "select count(*) from TABELA_IBPT"), "1");
    EXPECT_EQ(teste::Valor(*bd, "select VIGENCIA_FINAL - current_date from TABELA_IBPT"), "40");

    // The missing file is reported by an exception, not by a dialog.
    EXPECT_THROW(ibpt.CarregarArquivo(arquivo + ".nada"), rtl::Exception);
}

TEST_F(IBPT, Vigencia) {
    using ui::mtError, ui::mtWarning;
    // One validity period, in days from today, and what Atualizar should do with it. The rows sit
    // on both sides of each limit: with 10 days of tolerance, an end 10 days ago still loads with
    // 0 remaining and 11 days ago does not; with 5 days of notice, 4 days left warns and 6 does
    // not. An end today is still in force.
    struct Caso {
        int inicio, fim;
        bool seguinte;
        const char* mensagem;   // "" for none
        std::optional<ui::TMsgDlgType> tipo;
        bool carregada;
    } const casos[] = {
        {-30, -3, false, "Período de tolerância (7 dias restantes)", mtWarning, true},
        {-30, -11, false, "Informações de tributos aproximados não serão exibidas.", mtError, false},
        {-30, -10, false, "Período de tolerância (0 dias restantes)", mtWarning, true},
        {-30, 4, false, "está prestes a expirar (4 dias restantes)", mtWarning, true},
        {-30, 4, true, "", std::nullopt, true},
        {-30, 6, false, "", std::nullopt, true},
        {-30, 0, false, "prestes a expirar (0 dias restantes)", mtWarning, true},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(testing::Message() << c.inicio << ".." << c.fim << (c.seguinte ? " with successor" : ""));
        // Each case must see its own tables and none from the case before.
        db::test::ExecuteStatements(*bd, {"delete from TABELA_IBPT"});
        Guardar(TabelaTeste(c.inicio, c.fim, "A"));
        // The successor starts the day after the first table ends, the exact date
        // ExisteTabelaSeguinte looks for. Its version differs, since the same one would replace
        // the first row.
        if (c.seguinte) Guardar(TabelaTeste(c.fim + 1, c.fim + 60, "B"));
        if (*c.mensagem) dialogs->ExpectMessage(c.mensagem, ui::mrOk, c.tipo);
        ibpt.Atualizar();
        EXPECT_EQ(!ibpt.Tabela().Vazia(), c.carregada);
        // Nothing left pending proves that the expected warning really appeared.
        EXPECT_EQ(dialogs->Pending(), 0u);
    }
    // Not started yet: the table of today is the older one; alone, nothing loads.
    db::test::ExecuteStatements(*bd, {"delete from TABELA_IBPT"});
    Guardar(TabelaTeste(2, 60, "C"));
    ibpt.Atualizar();
    // The table starts in two days, so the query finds no row. The last case above left a table
    // loaded, so this also shows that Atualizar empties the old one.
    EXPECT_TRUE(ibpt.Tabela().Vazia());
}

TEST_F(IBPT, TextoInformativo) {
    Guardar(TabelaTeste(-1, 30, "X", "Fonte muito longa que passa dos quarenta caracteres do campo"));
    ibpt.Atualizar();
    using rtl::Currency;
    const Currency p = Currency::FromDouble(100), z, f = Currency::FromDouble(10.5), e = Currency::FromDouble(17),
                   m = Currency::FromDouble(2);
    // The cut text fills all 40 places, so the key follows with no padding between them.
    const std::string fonte = "Fonte: Fonte muito longa que passa dos quarentaA1B2C3";   // cut at 40
    auto texto = [&](Currency vp, Currency vs, Currency tf, Currency te, Currency tm, TIBPTaxTipoTextoInformativo t,
                     TIBPTaxRamoComercial r, bool zerados = false) {
        return ibpt.TextoInformativo(vp, vs, tf, te, tm, t, r, zerados)->Text();
    };
    EXPECT_EQ(texto(p, z, f, e, m, ttiSimplificado, rcComercio), "Trib aprox R$: 10,50 Fed 17,00 Est\r\n" + fonte + "\r\n")
        << "no municipal part for commerce";
    // The state tax of 17,00 is passed in but left out for services.
    EXPECT_EQ(texto(p, z, f, e, m, ttiSimplificado, rcServicos), "Trib aprox R$: 10,50 Fed 2,00 Mun\r\n" + fonte + "\r\n");
    EXPECT_EQ(texto(p, z, z, z, z, ttiSimplificado, rcConjugado), "");
    // 100,00 less 10,50 and 17,00 leaves 72,50.
    EXPECT_EQ(texto(p, z, f, e, z, ttiDetalhado, rcIndustria),
              "Você pagou aproximadamente:\r\nR$ 10,50 de tributos federais\r\nR$ 17,00 de tributos estaduais\r\n"
              "R$ 72,50 pelos produtos\r\n\r\n" + fonte + "\r\n");
    EXPECT_EQ(texto(z, p, f, z, m, ttiDetalhado, rcConjugado),
              "Você pagou aproximadamente:\r\nR$ 10,50 de tributos federais\r\nR$ 2,00 de tributos municipais\r\n"
              "R$ 87,50 pelos serviços\r\n\r\n" + fonte + "\r\n");
    // With products and services both given, the remainder is joint: 200,00 less 10,50 is 189,50.
    EXPECT_EQ(texto(p, p, f, z, z, ttiDetalhado, rcConjugado),
              "Você pagou aproximadamente:\r\nR$ 10,50 de tributos federais\r\nR$ 189,50 pelos produtos/serviços\r\n\r\n" +
                  fonte + "\r\n");
    // With no tax to show, the detailed text keeps its heading and source but has no remainder
    // line.
    EXPECT_EQ(texto(p, z, z, z, z, ttiDetalhado, rcComercio), "Você pagou aproximadamente:\r\n\r\n" + fonte + "\r\n");
    // Showing zeros brings in the municipal line even for commerce, and with no sale value the
    // remainder is simply the tax negated.
    EXPECT_EQ(texto(z, z, f, z, z, ttiDetalhado, rcComercio, true),
              "Você pagou aproximadamente:\r\nR$ 10,50 de tributos federais\r\nR$ 0,00 de tributos estaduais\r\n"
              "R$ 0,00 de tributos municipais\r\nR$ -10,50 pelos produtos/serviços\r\n\r\n" + fonte + "\r\n");
}

}  // namespace
