// The labels' bar patterns, their drawing in printer pixels and a page of
// every symbology read back by a bar-code reader.
#include "business/products/abarra.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "platform/report/Printer.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;

namespace {

TEST(BarrasEtiqueta, Padroes) {
    const std::string e13 = GerarEAN13("012345678901");
    // 3 + 42 + 5 + 42 + 3 modules. Asserted because the substr calls below throw on a text shorter
    // than their start.
    ASSERT_EQ(e13.size(), 95u);
    EXPECT_EQ(e13.substr(0, 3), "101");
    // check digit 2: R of 2 then the end guard
    EXPECT_EQ(e13.substr(85), "1101100101");
    // The centre guard begins after the start guard and six digits of seven modules: 3 + 42 = 45.
    EXPECT_EQ(e13.substr(45, 5), "01010");
    const std::string e8 = GerarEAN8("1234567");
    ASSERT_EQ(e8.size(), 67u);
    // The check digit is the last seven modules before the end guard, 67 - 3 - 7 = 57.
    EXPECT_EQ(e8.substr(57, 7), "1110010") << "check digit 0 (weighted sum 60)";
    EXPECT_EQ(GerarUPCA("03600029145").size(), 95u);
    EXPECT_EQ(Gerar2de5(""), "110011001" "00" "110010011");
    // One digit takes 17 modules: two wide and three narrow bars make 7, and five spaces of two
    // make 10.
    EXPECT_EQ(Gerar2de5("0"), "110011001" "00" "100100110011001" "00" "110010011");
    EXPECT_EQ(Gerar2de5("1234567890123").size(), 9u + 2 + 17 * 13 + 9);
    EXPECT_EQ(Gerar3de9("1"), "100101101101" "0" "110100101011" "0" "100101101101");
    // Start and gap take 13 modules and so do 'A' and its gap, so the inner star begins at 26.
    EXPECT_EQ(Gerar3de9("A*").substr(26, 12), "100101101101") << "a star inside is the start pattern";
    // The longest code accepted: 17 characters plus start and stop are 19 patterns with 18 gaps
    // between them.
    EXPECT_EQ(Gerar3de9("ABCDEFGHIJ-. $/+%").size(), 19u * 12 + 18);
    // Every Code 39 character is 12 modules.
    for (char c : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%*"))
        EXPECT_EQ(Gerar3de9(std::string(1, c)).size(), 12u * 3 + 2) << c;

    // Lengths just over or under what each symbology takes, and characters it has no pattern for;
    // Code 39 refuses lower case instead of converting it.
    const struct {
        int tipo;
        const char* codigo;
    } recusados[] = {{tbEAN13, "0123456789012"}, {tbEAN13, "01234567890"}, {tbEAN13, "01234567890A"},
                     {tbEAN8, "123456"},         {tbEAN8, "12345678"},     {tbUPCA, "036000291452"},
                     {tbUPCA, "0360002914"},     {tb2de5, "12345678901234"}, {tb2de5, "12A"},
                     {tb3de9, "abc"},            {tb3de9, "ABCDEFGHIJKLMNOPQR"}, {tb3de9, "A#B"}};
    for (const auto& r : recusados) EXPECT_EQ(GerarBarra(r.tipo, r.codigo), "Erro") << r.tipo << " " << r.codigo;
    // An unknown type gives an empty text, distinct from the "Erro" of a refused code.
    EXPECT_EQ(GerarBarra(7, "123"), "");
}

// Draws on the shared printer with a spooler that keeps the PDF in memory, so a test can inspect
// the page's primitives or the finished file.
class ImpressaoBarras : public ::testing::Test {
protected:
    void SetUp() override {
        report::TPrinter& p = report::Printer();
        p.SetSpooler(&spooler);
        p.PaperWidth = 100;
        p.PaperHeight = 120;
        p.Title = "Etiquetas";
        p.BeginDoc();
    }
    void TearDown() override {
        report::Printer().Abort();
        // The spooler is a member of this fixture and the printer outlives it, so the pointer must
        // be cleared before the fixture is destroyed.
        report::Printer().SetSpooler(nullptr);
    }
    const std::vector<report::TPrimitive>& Itens() { return report::Printer().Document().Pages.back().Items; }
    struct TSpoolerCopia : report::TSpooler {
        void PrintFile(const report::TPrintJob& job, const std::string& arquivo) override {
            titulo = job.Title;
            pdf = rtl::ReadFileBytes(arquivo);
        }
        std::string titulo, pdf;
    } spooler;
};

TEST_F(ImpressaoBarras, PixelsDasBarras) {
    TABarraPrinter b;
    b.Left = 30;
    b.Top = 60;
    b.Tipo = tb2de5;
    // An empty code is still a symbol in 2 of 5: 9 modules of start, 2 of space and 9 of stop make
    // the 20 measured below.
    b.Codigo = "";
    b.LarguraModulo = 0;   // drawn as 1
    b.AlturaBarra = 5;
    b.CorEspaco = 0xFFFFFF;
    b.Imprimir();
    // The space colour under the whole symbol, the bars over it: 20
    // modules, one pixel each, 40 pixels high.
    const auto& itens = Itens();
    // Imprimir draws one line per pixel column, yet the page holds two items: the canvas joins the
    // lines into a background and one barcode.
    ASSERT_EQ(itens.size(), 2u);
    // Size of one printer pixel in millimetres at 300 dots per inch, the unit the items are
    // measured in.
    const double px = 25.4 / 300;
    EXPECT_EQ(itens[0].kind, report::TPrimitive::Kind::Rect);
    EXPECT_EQ(itens[0].FillColor, 0xFFFFFFu);
    EXPECT_NEAR(itens[0].X, 30 * px, 1e-9);
    EXPECT_NEAR(itens[0].W, 20 * px, 1e-9);
    EXPECT_NEAR(itens[0].H, 40 * px, 1e-9) << "bar height 5 is 40 pixels";
    EXPECT_EQ(itens[1].kind, report::TPrimitive::Kind::Barcode);
    EXPECT_EQ(itens[1].Modules, "110011001" "00" "110010011");
    EXPECT_NEAR(itens[1].Y, 60 * px, 1e-9);
    EXPECT_NEAR(itens[1].W, 20 * px, 1e-9);

    // A code the symbology refuses is written as text; a type outside 0-4 draws nothing.
    b.Tipo = tbEAN8;
    b.Codigo = "12";
    b.Imprimir();
    ASSERT_EQ(Itens().size(), 3u);
    EXPECT_EQ(Itens().back().kind, report::TPrimitive::Kind::Text);
    EXPECT_EQ(Itens().back().Text, "Erro");
    b.Tipo = 5;
    b.Imprimir();
    EXPECT_EQ(Itens().size(), 3u);
    // Bars of a colour other than black: one rectangle per run.
    b.Tipo = tb2de5;
    // Moved to the right of the first symbol, so the new lines do not fall on bars already drawn.
    b.Left = 300;
    b.CorBarra = 0x0000FF;
    b.Codigo = "";
    b.Imprimir();
    // Six bars and five spaces alternate in the 20 modules, and the space runs count as rectangles
    // too.
    EXPECT_EQ(Itens().size(), 3u + 11);
}

TEST_F(ImpressaoBarras, PaginaLidaPorLeitor) {
    report::TPrinter& p = report::Printer();
    p.Canvas().Font.Size = 8;
    const struct {
        uint8_t tipo;
        const char* codigo;
    } codigos[] = {{tbEAN13, "789100001234"}, {tbEAN8, "1234567"}, {tbUPCA, "03600029145"},
                   {tb2de5, "1234567"},       {tb3de9, "QUARV-39"}};
    int y = 40;
    for (const auto& c : codigos) {
        TABarraPrinter b;
        b.Left = 80;
        b.Top = y;
        b.Tipo = c.tipo;
        b.Codigo = c.codigo;
        b.LarguraModulo = 3;
        // 15 units are 120 pixels, so the caption at y + 125 clears the bars and the next symbol
        // at y + 260 clears the caption.
        b.AlturaBarra = 15;
        b.CorEspaco = 0xFFFFFF;
        b.Imprimir();
        p.Canvas().TextOut(80, y + 125, c.codigo);
        y += 260;
    }
    EXPECT_GT(p.Canvas().TextWidth("QUARV-39"), 0);
    // Hands the document to the spooler within the call, which is why the copy can be checked
    // right after it.
    p.EndDoc();
    ASSERT_FALSE(spooler.pdf.empty());
    EXPECT_EQ(spooler.titulo, "Etiquetas");
    const std::string amostra = rtl::teste::GuardarAmostra("etiquetas", "simbologias.pdf", spooler.pdf);

    const std::string pasta = rtl::CreateTempDir({}, "barras-test");
    // Rendered at 300 dpi, the printer's own resolution, so a 3-pixel module stays about 3 pixels
    // wide in the image. The readers for UPC-A, EAN-8 and Code 39 are switched on explicitly.
    const std::string cmd = "pdftoppm -r 300 -gray -png '" + amostra + "' '" + pasta + "/p' && zbarimg -q --raw " +
                            "-Supca.enable -Sean8.enable -Scode39.enable '" + pasta + "/p-1.png' > '" + pasta +
                            "/lidos.txt'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const std::string lidos = rtl::ReadFileBytes(pasta + "/lidos.txt");
    // The EAN and UPC texts come back one digit longer than they were given, with the computed
    // check digit: 789100001234 reads as 7891000012345. The 2 of 5 symbol is printed but not
    // looked for here.
    for (const char* esperado : {"7891000012345", "12345670", "036000291452", "QUARV-39"})
        EXPECT_NE(lidos.find(esperado), std::string::npos) << esperado << " in\n" << lidos;
    std::filesystem::remove_all(pasta);
}

}  // namespace
