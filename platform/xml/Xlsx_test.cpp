/*
 * Tests the workbook reader against small .xlsx files built on the spot. The constants hold the
 * XML of each part, the fixture zips them into a temporary folder, and each test opens the result
 * through the public classes. The constants depend on each other: cell values are indexes into the
 * shared strings, and relationship ids tie the sheets to their parts. Changing one usually means
 * changing the others and the expected values.
 */
#include "platform/xml/Xlsx.h"

#include <gtest/gtest.h>

#include "platform/rtl/Files.h"
#include "platform/rtl/Zip.h"

namespace {

const char* const kTipos =
    R"(<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";
// Leads the reader from the package to xl/workbook.xml.
const char* const kRaiz =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)";
// The r:id values are looked up in kRelLivro; the order here is the order SheetNames must return.
const char* const kLivro =
    R"(<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" )"
    R"(xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets>)"
    R"(<sheet name="PESSOAS" sheetId="1" r:id="rId1"/><sheet name="Inadimplentes" sheetId="2" r:id="rId2"/></sheets></workbook>)";
// The second sheet's target is absolute, as some writers store it.
const char* const kRelLivro =
    R"(<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
    R"(<Relationship Id="rId1" Type="x/worksheet" Target="worksheets/sheet1.xml"/>)"
    R"(<Relationship Id="rId2" Type="x/worksheet" Target="/xl/worksheets/folha2.xml"/>)"
    R"(<Relationship Id="rId3" Type="x/sharedStrings" Target="sharedStrings.xml"/></Relationships>)";
// Items are used by position: 0 to 2 are the headers, 3 the rich-text name, 4 the telephone. Item
// 1 has spaces around it to show that headers are trimmed, and item 3 has a phonetic run that must
// not appear.
const char* const kTextos =
    R"(<?xml version="1.0" encoding="UTF-8"?><sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="5" uniqueCount="5">)"
    R"(<si><t>CPF_CNPJ</t></si><si><t xml:space="preserve"> NOME_RAZAOSOCIAL </t></si><si><t>TELEFONE</t></si>)"
    R"(<si><r><t>JOÃO </t></r><r><rPr><b/></rPr><t>DA SILVA</t></r><rPh><t>X</t></rPh></si><si><t>(69) 3535-1000/3535-2000</t></si></sst>)";
// A header, a row with a number, a shared string and a rich-text name; an
// empty row; a row that skips column B and stops early; a row of inline text.
const char* const kFolha1 =
    R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" t="s"><v>2</v></c></row>)"
    R"(<row r="2"><c r="A2"><v>12345678909</v></c><c r="B2" t="s"><v>3</v></c><c r="C2" t="s"><v>4</v></c></row>)"
    R"(<row r="3"><c r="A3"/></row>)"
    R"(<row r="5"><c r="A5" t="str"><f>A2</f><v>12345678909</v></c></row>)"
    R"(<row r="6"><c r="C6" t="inlineStr"><is><t>3535</t></is></c><c r="B6" t="b"><v>1</v></c></row>)"
    R"(</sheetData></worksheet>)";
// Neither rows nor cells carry an "r" attribute here, so columns come from counting the cells.
const char* const kFolha2 =
    R"(<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)"
    R"(<row><c t="inlineStr"><is><t>CPF_CNPJ</t></is></c></row><row><c><v>2.5</v></c></row></sheetData></worksheet>)";

// Gives each test its own temporary folder and removes it afterwards, so files of the same name do
// not meet.
class Xlsx : public ::testing::Test {
protected:
    void SetUp() override { pasta = rtl::CreateTempDir({}, "quarv-xlsx-"); }
    void TearDown() override { rtl::DeleteTree(pasta); }
    // Writes the given parts as a zip and returns its path. The writer is closed first, so the
    // reader opens a finished archive.
    std::string Livro(const std::string& nome, const std::vector<std::pair<std::string, std::string>>& partes) {
        const std::string caminho = pasta + "/" + nome;
        rtl::TZipWriter z(caminho);
        for (const auto& [n, t] : partes) z.AddData(n, t);
        z.Close();
        return caminho;
    }
    // The complete, valid workbook; the failure cases below leave out or alter some of its parts.
    std::string Completo() {
        return Livro("pessoas.xlsx", {{"[Content_Types].xml", kTipos},
                                      {"_rels/.rels", kRaiz},
                                      {"xl/workbook.xml", kLivro},
                                      {"xl/_rels/workbook.xml.rels", kRelLivro},
                                      {"xl/sharedStrings.xml", kTextos},
                                      {"xl/worksheets/sheet1.xml", kFolha1},
                                      {"xl/worksheets/folha2.xml", kFolha2}});
    }
    std::string pasta;
};

TEST_F(Xlsx, SheetsByNameRowsByHeaderCellsAsText) {
    xml::TXlsxWorkbook livro(Completo());
    EXPECT_EQ(livro.SheetNames(), (std::vector<std::string>{"PESSOAS", "Inadimplentes"}));
    // Lower case on purpose: sheet lookup ignores letter case, as the header lookup below does.
    const xml::TXlsxSheet& p = livro.Sheet("pessoas");
    EXPECT_EQ(p.Header(), (std::vector<std::string>{"CPF_CNPJ", "NOME_RAZAOSOCIAL", "TELEFONE"}));
    // Sheet rows 2, 5 and 6 become data rows 0, 1 and 2. Row 3 has a cell without a value, so it
    // is dropped, and row 4 is absent from the XML.
    ASSERT_EQ(p.RowCount(), 3u) << "the empty row is left out";
    EXPECT_EQ(p.Cell(0, "CPF_CNPJ"), "12345678909");
    EXPECT_EQ(p.Cell(0, "nome_razaosocial"), "JOÃO DA SILVA") << "runs joined, phonetic text left out";
    EXPECT_EQ(p.Cell(0, "TELEFONE"), "(69) 3535-1000/3535-2000");
    EXPECT_EQ(p.Cell(1, "CPF_CNPJ"), "12345678909") << "a formula gives its cached value";
    EXPECT_EQ(p.Cell(1, "TELEFONE"), "") << "a short row reads empty past its end";
    // Row 6 lists C6 before B6 and has no A6: C6 makes the row three cells wide, B6 fills the
    // second, and the first stays empty.
    EXPECT_EQ(p.Cell(2, "CPF_CNPJ"), "");
    EXPECT_EQ(p.Cell(2, "NOME_RAZAOSOCIAL"), "1");
    EXPECT_EQ(p.Cell(2, "TELEFONE"), "3535") << "cells placed by their reference, in any order";
    EXPECT_EQ(livro.Sheet("INADIMPLENTES").Cell(0, "CPF_CNPJ"), "2.5") << "an absolute part name";
    EXPECT_TRUE(livro.HasSheet("Inadimplentes"));
    EXPECT_FALSE(livro.HasSheet("OUTRA"));
}

// Covers lookups that fail on a good workbook, checked by exact message, and files that must fail
// while being opened.
TEST_F(Xlsx, MissingPiecesAreReportedByName) {
    xml::TXlsxWorkbook livro(Completo());
    try {
        livro.Sheet("OUTRA");
        // Reached only if the call above did not throw.
        FAIL();
    } catch (const xml::EXlsxError& e) {
        EXPECT_EQ(e.Message(), "Planilha 'OUTRA' não encontrada");
    }
    try {
        livro.Sheet("PESSOAS").Cell(0, "EMAIL");
        FAIL();
    } catch (const xml::EXlsxError& e) {
        EXPECT_EQ(e.Message(), "Coluna 'EMAIL' não encontrada na planilha 'PESSOAS'");
    }
    // Not a zip, a zip without a workbook, a string index out of range.
    rtl::WriteFileBytes(pasta + "/texto.xlsx", "CPF_CNPJ;NOME\r\n");
    // The zip layer's error must arrive as EXlsxError, converted by the constructor.
    EXPECT_THROW(xml::TXlsxWorkbook(pasta + "/texto.xlsx"), xml::EXlsxError);
    // A valid zip, but with no workbook part in it.
    EXPECT_THROW(xml::TXlsxWorkbook(Livro("vazio.xlsx", {{"a.txt", "x"}})), xml::EXlsxError);
    std::string ruim = kFolha1;
    // Both texts are 8 characters long. Index 9 lies past the five shared strings, so reading cell
    // C2 must raise.
    ruim.replace(ruim.find("<v>4</v>"), 8, "<v>9</v>");
    EXPECT_THROW(xml::TXlsxWorkbook(Livro("ruim.xlsx", {{"_rels/.rels", kRaiz},
                                                        {"xl/workbook.xml", kLivro},
                                                        {"xl/_rels/workbook.xml.rels", kRelLivro},
                                                        {"xl/sharedStrings.xml", kTextos},
                                                        {"xl/worksheets/sheet1.xml", ruim},
                                                        {"xl/worksheets/folha2.xml", kFolha2}})),
                 xml::EXlsxError);
}

// Covers both ends of the range. "az3" gives 1 * 26 + 26 - 1 = 51; "XFD" adds up to 16384 and
// returns 16383; "XFE" is one further and is refused. References without leading letters give -1.
TEST(XlsxReferencia, ColumnLetters) {
    const std::pair<const char*, int> casos[] = {{"A1", 0}, {"Z9", 25}, {"AA1", 26}, {"az3", 51}, {"XFD1", 16383},
                                                 {"12", -1}, {"", -1}, {"XFE1", -1}};
    for (auto [ref, col] : casos) EXPECT_EQ(xml::XlsxColumnOfReference(ref), col) << ref;
}

}  // namespace
