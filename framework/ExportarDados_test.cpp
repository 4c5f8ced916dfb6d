/*
 * Checks the export text of each format against a small in-memory set, without writing files. The
 * fixture's two rows cover the special characters, a negative amount, a null date and a column
 * without a title of its own. Further tests cover masked columns, the progress values and the
 * untouched cursor.
 */
#include "framework/ExportarDados.h"

#include <gtest/gtest.h>

#include "platform/db/DBClient.h"
#include "platform/rtl/DateTime.h"

using namespace quarv;

namespace {

struct Dados : ::testing::Test {
    db::TClientDataSet d;
    // VALOR has an empty title on purpose, so its header must come from the display label set
    // below.
    std::vector<TColunaExportacao> colunas{{"NOME", "Nome"}, {"VALOR", ""}, {"DATA", "Data"}};
    void SetUp() override {
        d.AddField("NOME", db::TFieldType::ftString, 40);
        d.AddField("VALOR", db::TFieldType::ftBCD, 2)->SetDisplayLabel("Valor R$");
        d.AddField("DATA", db::TFieldType::ftDate);
        d.CreateDataSet();
        // One name holds a comma, quotes, angle brackets and an ampersand, so it exercises both
        // the CSV quoting and the markup escaping.
        Linha("Ana, \"a\" <b> & c", 1234.5, rtl::EncodeDate(2026, 1, 31));
        Linha("Bruno", -0.25, 0);
        d.First();
    }
    void Linha(const char* nome, double valor, rtl::TDateTime data) {
        d.Append();
        d.FieldByName("NOME")->SetAsString(nome);
        d.FieldByName("VALOR")->SetAsCurrency(rtl::Currency::FromDouble(valor));
        // A date of 0 is not assigned, which leaves the field null.
        if (data != 0) d.FieldByName("DATA")->SetAsDateTime(data);
        d.Post();
    }
};

TEST_F(Dados, CsvComAspasQuandoPrecisaECabecalhoDosTitulos) {
    const std::string s = ExportarDadosTexto(d, colunas, TFormatoExportacao::Csv);
    // Amounts are quoted because of their decimal comma, and the null date leaves an empty last
    // cell. The literal works because N is no hex digit; a title starting with A to F would be
    // absorbed into the \xBF escape.
    EXPECT_EQ(s, "\xEF\xBB\xBFNome,Valor R$,Data\r\n"
                 "\"Ana, \"\"a\"\" <b> & c\",\"1234,5\",31/01/2026\r\n"
                 "Bruno,\"-0,25\",\r\n");
}

TEST_F(Dados, PlanilhaTemTiposENumerosComPonto) {
    const std::string s = ExportarDadosTexto(d, colunas, TFormatoExportacao::Planilha);
    EXPECT_NE(s.find("<Data ss:Type=\"String\">Ana, \"a\" &lt;b&gt; &amp; c</Data>"), std::string::npos) << s;
    EXPECT_NE(s.find("<Data ss:Type=\"Number\">1234.5</Data>"), std::string::npos) << s;
    EXPECT_NE(s.find("<Data ss:Type=\"DateTime\">2026-01-31T00:00:00.000</Data>"), std::string::npos) << s;
    EXPECT_NE(s.find("<Data ss:Type=\"Number\">-0.25</Data></Cell><Cell/>"), std::string::npos) << s;
    // 12 is the length of the closing tag plus its newline, so the text must end right there.
    EXPECT_EQ(s.rfind("</Workbook>\n"), s.size() - 12);
}

TEST_F(Dados, HtmlEXmlEscapamOTexto) {
    const std::string h = ExportarDadosTexto(d, colunas, TFormatoExportacao::Html);
    EXPECT_NE(h.find("<th>Valor R$</th>"), std::string::npos);
    EXPECT_NE(h.find("<td>Ana, \"a\" &lt;b&gt; &amp; c</td><td align=\"right\">1234,5</td>"), std::string::npos) << h;
    const std::string x = ExportarDadosTexto(d, colunas, TFormatoExportacao::Xml);
    EXPECT_NE(x.find("<Registro><NOME>Bruno</NOME><VALOR>-0,25</VALOR><DATA></DATA></Registro>"), std::string::npos)
        << x;
}

// A column the user's rights mask (a balance, a cost, a margin) is written
// as the grid shows it, in every format: the value under it never reaches the
// file.
TEST_F(Dados, ColunaMascaradaSaiComoAGradeAMostra) {
    for (const char* mascara : {"********;********;********", "*****;*****", "*****;*****;*****"}) {
        d.FieldByName("VALOR")->DisplayFormat = mascara;
        // The mask as the cursor's row shows it, used below as the expected text.
        const std::string mostrado = d.FieldByName("VALOR")->DisplayText();
        for (auto formato : {TFormatoExportacao::Planilha, TFormatoExportacao::Html, TFormatoExportacao::Csv,
                             TFormatoExportacao::Xml}) {
            SCOPED_TRACE(std::string(mascara) + " " + std::to_string(static_cast<int>(formato)));
            const std::string s = ExportarDadosTexto(d, colunas, formato);
            // Fragments of both amounts, with point and with comma, so a leak is caught in either
            // notation.
            for (const char* valor : {"1234", "0.25", "0,25"}) EXPECT_EQ(s.find(valor), std::string::npos) << s;
            // Five characters are enough, as the shortest mask has five asterisks.
            EXPECT_NE(s.find(mostrado.substr(0, 5)), std::string::npos) << s;
        }
    }
    // A format that shows the value still writes it as a number.
    d.FieldByName("VALOR")->DisplayFormat = ",0.00";
    EXPECT_NE(ExportarDadosTexto(d, colunas, TFormatoExportacao::Planilha).find("<Data ss:Type=\"Number\">1234.5</Data>"),
              std::string::npos);
}

TEST_F(Dados, ProgressoEmPercentuaisSemMoverOCursor) {
    // Five more rows make seven, so the percentages need rounding.
    for (int i = 0; i < 5; ++i) Linha("x", i, 0);
    // A middle row, so that a move to either end would be noticed.
    d.SetRecNo(3);
    std::vector<int> p;
    ExportarDadosTexto(d, colunas, TFormatoExportacao::Xml, [&](int v) { p.push_back(v); });
    EXPECT_EQ(p, (std::vector<int>{14, 29, 43, 57, 71, 86, 100}));
    EXPECT_EQ(d.RecNo(), 3);
    EXPECT_EQ(FormatoPorIndiceFiltro(1), TFormatoExportacao::Planilha);
    EXPECT_EQ(FormatoPorIndiceFiltro(4), TFormatoExportacao::Xml);
}

}  // namespace
