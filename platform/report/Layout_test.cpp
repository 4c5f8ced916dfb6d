// Layout features of the fiscal printouts: rotated text, overlay band, roll
// paper, page numbers per document, named objects and bands, tagged text,
// stretched text over pages, multi-column bands, the caller's margins,
// bar codes read back from rendered pages and PDF metadata.
#include <gtest/gtest.h>
#include <jpeglib.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/db/DB.h"
#include "platform/os/Process.h"
#include "platform/report/Barcode.h"
#include "platform/report/Picture.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Files.h"

using namespace report;

namespace {

// Holds its rows in memory: there is no source to fetch from, so opening just binds the fields,
// and rows come afterwards through Append and Post.
class TLinhasMem : public db::TDataSet {
protected:
    void InternalOpen() override { BindFields(); }
};

// Gives n rows numbered from 1, so linhas(3) holds Item 1, Item 2 and Item 3. The caller owns the
// set and must keep it alive while a report is prepared from it, since SetDataSet gets the bare
// pointer.
std::unique_ptr<TLinhasMem> linhas(int n, const std::string& prefixo = "Item ") {
    auto ds = std::make_unique<TLinhasMem>();
    ds->AddField("NOME", db::TFieldType::ftString, 40);
    ds->Open();
    for (int i = 0; i < n; ++i) {
        ds->Append();
        ds->FieldByName("NOME")->SetAsString(prefixo + std::to_string(i + 1));
        ds->Post();
    }
    return ds;
}

// The page's text primitives in item order that start with comeco; the empty default matches them
// all. The pointers lead into p.Items, so the page must outlive the result and its items must not
// be added to meanwhile.
std::vector<const TPrimitive*> textos(const TPage& p, const std::string& comeco = {}) {
    std::vector<const TPrimitive*> r;
    for (auto& i : p.Items)
        if (i.kind == TPrimitive::Kind::Text && i.Text.rfind(comeco, 0) == 0) r.push_back(&i);
    return r;
}

struct TPasta {
    std::string dir = rtl::CreateTempDir({}, "quarvlayout");
    ~TPasta() { rtl::DeleteTree(dir); }
};

// The output of a tool run on a file of the test's folder.
std::string saida(const std::string& comando, const std::string& dir) {
    std::string out = dir + "/saida.txt";
    // The exit code is not looked at: a tool that fails shows up as empty or partial text, which
    // the caller's search then misses.
    os::RunProgram("sh", {"-c", comando + " > '" + out + "' 2>/dev/null"}, 60000);
    std::string s = rtl::FileExists(out) ? rtl::ReadFileBytes(out) : std::string();
    std::remove(out.c_str());
    return s;
}

bool temPrograma(const char* nome) {
    return os::RunProgram("sh", {"-c", std::string("command -v ") + nome + " >/dev/null"}, 10000).ExitCode == 0;
}

// The overlay's 277 mm is the A4 height of 297 less the two margins. Header and margins leave 297
// - 20 - 20 = 257 mm for rows of 10, so 25 fit on a page: 40 rows need two pages and 3 rows one.
const char* kFolhas = R"(<report>
  <page size="A4" left="10" top="10" right="10" bottom="10"/>
  <dataset name="Q"/>
  <overlay height="277" name="Marca">
    <text left="0" top="100" width="190" height="40" size="40" color="#c0c0c0" angle="45" align="center">SEM VALOR FISCAL</text>
  </overlay>
  <pageheader height="20">
    <text name="Canhoto" left="0" top="0" width="8" height="20" angle="90" size="6">RECEBEMOS</text>
    <text left="10" top="0" width="100" height="5">FOLHA [Page]/[TotalPages]</text>
  </pageheader>
  <master dataset="Q" height="10"><text left="10" top="0" width="100" height="5">[Q.NOME]</text></master>
</report>)";

}  // namespace

TEST(Layout, OverlayRotatedTextAndPagesCountedPerDocument) {
    report::TReport r;
    r.LoadFromString(kFolhas);
    auto a = linhas(40), b = linhas(3);
    TPreparedReport p;
    r.SetDataSet("Q", a.get());
    r.PrepareInto(p, true);
    r.SetDataSet("Q", b.get());
    // With false the second document is added behind the first in p: two pages of 40 rows, then
    // one of 3 rows. Its TotalPages must count its own page only, hence FOLHA 1/1 on the third
    // page.
    r.PrepareInto(p, false);
    ASSERT_EQ(p.Pages.size(), 3u);
    const char* folhas[] = {"FOLHA 1/2", "FOLHA 2/2", "FOLHA 1/1"};
    for (size_t i = 0; i < 3; ++i) {
        const TPage& pg = p.Pages[i];
        ASSERT_FALSE(pg.Items.empty());
        // beneath everything, turned, grey
        EXPECT_EQ(pg.Items.front().Text, "SEM VALOR FISCAL");
        EXPECT_EQ(pg.Items.front().Angle, 45);
        EXPECT_EQ(pg.Items.front().Font.Color, 0xc0c0c0u);
        EXPECT_EQ(textos(pg, "FOLHA").at(0)->Text, folhas[i]) << i;
        EXPECT_EQ(textos(pg, "RECEBEMOS").at(0)->Angle, 90);
    }
    TPasta t;
    SavePdf(p, t.dir + "/f.pdf");
    // Kept as text (turned text comes out letter by letter).
    std::string txt = saida("pdftotext -raw '" + t.dir + "/f.pdf' - | tr -d ' \n'", t.dir);
    EXPECT_NE(txt.find("SEMVALORFISCAL"), std::string::npos) << txt;
    EXPECT_NE(txt.find("RECEBEMOS"), std::string::npos) << txt;

    // The hook hides the named overlay and the stub.
    r.SetOnBeforePrint([](TBeforePrintItem& i) {
        // The overlay text has no name of its own: hiding the band Marca must take its content
        // along.
        if (i.Name == "Marca" || i.Name == "Canhoto") i.Visible = false;
    });
    TPreparedReport q = r.Prepare();
    EXPECT_TRUE(textos(q.Pages[0], "SEM VALOR").empty());
    EXPECT_TRUE(textos(q.Pages[0], "RECEBEMOS").empty());
}

TEST(Layout, RollPageIsAsTallAsItsContent) {
    const char* rolo = R"(<report>
      <page size="roll" width="80" left="2" top="2" right="2" bottom="3"/>
      <dataset name="Q"/>
      <title height="10"><text left="0" top="0" width="70" height="5">EMITENTE</text></title>
      <master dataset="Q" height="4"><text left="0" top="0" width="70" height="4">[Q.NOME]</text></master>
      <summary height="6"><text left="0" top="0" width="70" height="5">Via Consumidor</text></summary>
    </report>)";
    report::TReport r;
    r.LoadFromString(rolo);
    EXPECT_TRUE(r.IsRoll());
    // 302 dots at 96 to the inch are 302 * 25.4 / 96 = 79.904 mm, which replaces the 80 of the
    // template.
    r.SetPaperWidth(302 * 25.4 / 96);
    for (int n : {2, 30, 200}) {
        auto ds = linhas(n);
        r.SetDataSet("Q", ds.get());
        TPreparedReport p = r.Prepare();
        ASSERT_EQ(p.Pages.size(), 1u) << n;
        EXPECT_NEAR(p.Pages[0].Width, 79.904, 0.01);
        // Top margin, title, rows, summary and bottom margin, with nothing rounded up to a sheet:
        // 2 rows give 29 mm and 200 rows give 821 mm, still on one page.
        EXPECT_NEAR(p.Pages[0].Height, 2 + 10 + 4.0 * n + 6 + 3, 1e-6) << n;
    }
}

// A summary box too long for the page is cut into pieces. The test gathers the pieces page by page
// and asks that they end above the bottom margin, that each page has one, and that joined they
// give the whole text.
TEST(Layout, StretchedTextGoesOnOverPages) {
    const char* obs = R"(<report>
      <page size="A5" left="10" top="10" right="10" bottom="10"/>
      <title height="20"><text left="0" top="0" width="128" height="5">CABEÇALHO</text></title>
      <columnheader height="5"><text left="0" top="0" width="128" height="5">DADOS ADICIONAIS</text></columnheader>
      <summary height="10">
        <text name="OBS" left="0" top="0" width="128" height="10" stretch="true" size="7" frame="true" tags="true">[Texto]</text>
      </summary>
    </report>)";
    std::string texto = "<b>INICIO</b> ";
    // The loop stops at the first sentence that brings the text to 6900 bytes or more; accented
    // letters count as two bytes in UTF-8.
    for (int i = 0; texto.size() < 6900; ++i) texto += "Observação número " + std::to_string(i) + " da nota. ";
    report::TReport r;
    r.LoadFromString(obs);
    r.SetVariable("Texto", rtl::Variant(texto));
    TPreparedReport p = r.Prepare();
    ASSERT_GE(p.Pages.size(), 2u);
    std::string junto;
    for (auto& pg : p.Pages) {
        auto t = textos(pg);
        bool achou = false;
        for (auto* i : t) {
            if (i->Text == "CABEÇALHO" || i->Text == "DADOS ADICIONAIS") continue;
            EXPECT_LE(i->Y + i->H, pg.Height - 10 + 1e-6);   // inside the page
            junto += i->Text;
            achou = true;
        }
        EXPECT_TRUE(achou);
        EXPECT_EQ(textos(pg, "DADOS ADICIONAIS").size(), 1u);   // the box title again
    }
    // Equality also covers the tags and the blanks at the cuts: a piece that trimmed a space or
    // dropped a tag would break it.
    EXPECT_EQ(junto, texto);
    EXPECT_EQ(TagsToMarkup("<b>A & B</b> <x> <I>i</I>"), "<b>A &amp; B</b> &lt;x&gt; <i>i</i>");
}

TEST(Layout, ColumnsAndCallerMargins) {
    const char* dup = R"(<report>
      <page size="A4" left="10" top="10" right="10" bottom="10"/>
      <dataset name="Q"/>
      <master dataset="Q" height="6" columns="3"><text left="0" top="0" width="60" height="5">[Q.NOME]</text></master>
      <summary height="5"><text left="0" top="0" width="60" height="5">FIM</text></summary>
    </report>)";
    report::TReport r;
    r.LoadFromString(dup);
    auto ds = linhas(5);
    r.SetDataSet("Q", ds.get());
    r.SetMargins(6, 8, 5, 8);
    TPreparedReport p = r.Prepare();
    auto t = textos(p.Pages[0]);
    ASSERT_EQ(t.size(), 6u);
    // A column is (210 - 6 - 5) / 3 = 66.33 mm wide, so the columns start at 6, 72.33 and 138.67.
    double cw = (210 - 6 - 5) / 3.0;
    // Rows fill across before going down. Five items in three columns take two bands of 6 mm, and
    // the partly filled second one counts in full, so FIM stands at 8 + 2 * 6 = 20.
    struct {
        double x, y;
    } esperado[] = {{6, 8}, {6 + cw, 8}, {6 + 2 * cw, 8}, {6, 14}, {6 + cw, 14}, {6, 20}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_NEAR(t[i]->X, esperado[i].x, 1e-9) << i;
        EXPECT_NEAR(t[i]->Y, esperado[i].y, 1e-9) << i;
    }
    r.ClearMargins();
    EXPECT_NEAR(textos(r.Prepare().Pages[0])[0]->X, 10, 1e-9);
}

namespace {

std::string jpegVermelho(int w, int h) {
    jpeg_compress_struct c;
    jpeg_error_mgr e;
    // The error manager must be in place before jpeg_create_compress, which may already report
    // through it, and must live as long as c.
    c.err = jpeg_std_error(&e);
    jpeg_create_compress(&c);
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0 the library allocates the memory itself. It keeps the
    // addresses of buf and size and writes to them later, so both must stay in scope until the
    // compression is finished.
    jpeg_mem_dest(&c, &buf, &size);
    c.image_width = static_cast<JDIMENSION>(w);
    c.image_height = static_cast<JDIMENSION>(h);
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
    for (int x = 0; x < w; ++x) row[x * 3] = 255;
    while (c.next_scanline < c.image_height) {
        unsigned char* rp = row.data();
        jpeg_write_scanlines(&c, &rp, 1);
    }
    jpeg_finish_compress(&c);
    // buf and size are final only after jpeg_finish_compress. The bytes are copied out first, then
    // the buffer is released with free, as jpeg_destroy_compress does not release it.
    std::string r(reinterpret_cast<char*>(buf), size);
    jpeg_destroy_compress(&c);
    free(buf);
    return r;
}

// A 24-bit BMP, bottom-up, of one colour (BGR).
std::string bmpAzul(int w, int h) {
    // BMP rows are padded to a multiple of four bytes: 7 pixels take 21 bytes and so 24, and 3
    // rows make a file of 54 + 72 = 126 bytes.
    int stride = (w * 3 + 3) / 4 * 4;
    std::string d(54 + static_cast<size_t>(stride) * h, '\0');
    auto put = [&](size_t at, uint32_t v, int n) {
        for (int k = 0; k < n; ++k) d[at + k] = static_cast<char>((v >> (8 * k)) & 0xFF);
    };
    d[0] = 'B', d[1] = 'M';
    put(2, static_cast<uint32_t>(d.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, static_cast<uint32_t>(w), 4);
    put(22, static_cast<uint32_t>(h), 4);
    put(26, 1, 2);
    put(28, 24, 2);
    // Blue comes first in each pixel, so setting that byte alone is enough; bytes not written stay
    // zero, among them the compression field, where zero means uncompressed.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) d[54 + static_cast<size_t>(y) * stride + x * 3] = static_cast<char>(0xFF);
    return d;
}

std::string pngVerde() {
    TPage pg{10, 5, {}};
    TPrimitive r;
    r.kind = TPrimitive::Kind::Rect;
    r.W = 10, r.H = 5, r.Filled = true, r.FillColor = 0x00FF00;
    pg.Items.push_back(r);
    return RenderPng(pg, 25.4);   // 10 x 5 pixels
}

}  // namespace

TEST(Layout, PicturesFromBytes) {
    // The good pictures also feed the damaged cases: 20 bytes of PNG are short of its header, the
    // BMP loses 5 of its 126 bytes, and the four JPEG bytes have no frame.
    std::string png = pngVerde(), jpg = jpegVermelho(20, 10), bmp = bmpAzul(7, 3);
    struct {
        std::string bytes;
        TPictureFormat f;
        int w, h;
    } casos[] = {{png, TPictureFormat::Png, 10, 5},
                 {jpg, TPictureFormat::Jpeg, 20, 10},
                 {bmp, TPictureFormat::Bmp, 7, 3},
                 {"não é figura nenhuma, só texto", TPictureFormat::None, 0, 0},
                 {png.substr(0, 20), TPictureFormat::None, 0, 0},
                 {bmp.substr(0, bmp.size() - 5), TPictureFormat::None, 0, 0},
                 {std::string("\xFF\xD8\xFF\xD9", 4), TPictureFormat::None, 0, 0}};
    for (auto& c : casos) {
        // Both start at 0 so that the None cases also show that a refused picture leaves them
        // untouched.
        int w = 0, h = 0;
        EXPECT_EQ(PictureInfo(c.bytes, &w, &h), c.f);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
    }

    const char* fig = R"(<report>
      <page size="custom" width="60" height="20" left="0" top="0" right="0" bottom="0"/>
      <title height="20">
        <picture name="A" left="0" top="0" width="20" height="20" source="A" stretch="true"/>
        <picture name="B" left="20" top="0" width="20" height="20" source="B" stretch="true"/>
        <picture name="C" left="40" top="0" width="20" height="20" source="C"/>
      </title>
    </report>)";
    report::TReport r;
    r.LoadFromString(fig);
    r.SetVariable("A", rtl::Variant(png));
    r.SetVariable("B", rtl::Variant(jpg));
    r.SetVariable("C", rtl::Variant(bmp));
    TPreparedReport p = r.Prepare();
    ASSERT_EQ(p.Pages[0].Items.size(), 3u);
    TPasta t;
    SavePng(p.Pages[0], t.dir + "/fig.png", 25.4);   // one pixel per mm
    // Read back as PPM for the pixel colours.
    SavePdf(p, t.dir + "/fig.pdf");
    ASSERT_EQ(os::RunProgram("pdftoppm", {"-r", "25.4", "-singlefile", t.dir + "/fig.pdf", t.dir + "/fig"}, 30000).ExitCode, 0);
    std::string ppm = rtl::ReadFileBytes(t.dir + "/fig.ppm");
    std::istringstream in(ppm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Exactly one blank parts the PPM header from the pixels; left in place it would shift the
    // colours by one byte.
    in.get();
    std::string px((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(magic, "P6");
    auto cor = [&](int x, int y) {
        size_t i = (static_cast<size_t>(y) * w + x) * 3;
        return (uint32_t(uint8_t(px[i])) << 16) | (uint32_t(uint8_t(px[i + 1])) << 8) | uint8_t(px[i + 2]);
    };
    auto perto = [](uint32_t a, uint32_t b) {
        for (int s : {16, 8, 0})
            if (std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)) > 40) return false;
        return true;
    };
    // Kept in proportion, the 10 x 5 picture would end at row 10 of its 20 mm box; green at row 18
    // shows it was stretched.
    EXPECT_TRUE(perto(cor(10, 18), 0x00FF00)) << std::hex << cor(10, 18);   // stretched to the box
    EXPECT_TRUE(perto(cor(30, 18), 0xFF0000)) << std::hex << cor(30, 18);
    // The 7 x 3 bitmap becomes 20 mm wide and 20 * 3 / 7 = 8.6 mm high, so row 4 is blue and row
    // 18 is bare paper.
    EXPECT_TRUE(perto(cor(50, 4), 0x0000FF)) << std::hex << cor(50, 4);     // proportion kept: top only
    EXPECT_TRUE(perto(cor(50, 18), 0xFFFFFF)) << std::hex << cor(50, 18);

    // Random bytes where a picture goes give no picture.
    r.SetVariable("A", rtl::Variant(std::string("\x89PNG garbage bytes of no picture at all", 40)));
    EXPECT_EQ(r.Prepare().Pages[0].Items.size(), 2u);
}

TEST(Layout, BarcodesReadBackFromRenderedPages) {
    if (!temPrograma("zbarimg")) GTEST_FAIL() << "zbarimg (zbar-tools) ausente";
    const std::string chave = "35240612345678000195550010000012341123456789";
    const std::string qr = "https://www.homologacao.nfce.fazenda.sp.gov.br/qrcode?p=" + chave + "|2|2|1|ABCDEF0123";
    const char* codigos = R"(<report>
      <page size="custom" width="110" height="70" left="10" top="10" right="10" bottom="10"/>
      <title height="50">
        <barcode left="0" top="0" width="90" height="12" text="[Chave]" quiet="10"/>
        <picture name="ImgQrCode" left="0" top="30" width="30" height="30" source="Nada"/>
      </title>
    </report>)";
    report::TReport r;
    r.LoadFromString(codigos);
    r.SetVariable("Chave", rtl::Variant(chave));
    r.SetVariable("Nada", rtl::Variant(std::string()));
    r.SetOnBeforePrint([&](TBeforePrintItem& i) {
        // The hook gets the primitive itself, so SetQRCode turns the template's picture into a bar
        // code before the page is done.
        if (i.Name.rfind("ImgQrCode", 0) == 0) SetQRCode(*i.Primitive, qr, 1);
    });
    TPreparedReport p = r.Prepare();
    auto& bc = p.Pages[0].Items.at(0);
    EXPECT_EQ(bc.Modules.substr(0, 11), "11010011100");   // start C
    EXPECT_EQ(bc.Modules.size(), 11u * (1 + 22 + 1) + 13);   // start, 22 pairs, check, stop
    EXPECT_EQ(p.Pages[0].Items.at(1).Barcode, TBarcodeType::QRCode);
    TPasta t;
    // With 10 quiet modules on each side the 90 mm box holds 297 modules of 0.30 mm, about 3.6
    // pixels each at 300 dots per inch.
    SavePng(p.Pages[0], t.dir + "/p.png", 300);
    std::string lido = saida("zbarimg -q '" + t.dir + "/p.png'", t.dir);
    EXPECT_NE(lido.find("CODE-128:" + chave + "\n"), std::string::npos) << lido;
    EXPECT_NE(lido.find("QR-Code:" + qr + "\n"), std::string::npos) << lido;
    SavePdf(p, t.dir + "/p.pdf");
    os::RunProgram("pdftoppm", {"-r", "300", "-png", "-singlefile", t.dir + "/p.pdf", t.dir + "/pdf"}, 60000);
    lido = saida("zbarimg -q '" + t.dir + "/pdf.png'", t.dir);
    EXPECT_NE(lido.find("CODE-128:" + chave + "\n"), std::string::npos) << lido;
}

TEST(Layout, PdfMetadataAndFixedDate) {
    report::TReport r;
    r.LoadFromString(kFolhas);
    auto a = linhas(2);
    r.SetDataSet("Q", a.get());
    TPreparedReport p = r.Prepare();
    TPdfInfo info;
    info.Title = info.Subject = info.Keywords = "Nota Fiscal Eletrônica";
    info.Author = info.Creator = info.Producer = "QUARVERP Sistemas (teste)";
    info.CreationDate = "2026-03-05T10:11:12";
    // The same report and info must give the same bytes, so nothing in the file may depend on the
    // clock or on chance; the date comes from info.
    std::string um = RenderPdf(p, info), dois = RenderPdf(p, info);
    EXPECT_EQ(um, dois);
    TPasta t;
    rtl::WriteFileBytes(t.dir + "/m.pdf", um);
    std::string pi = saida("pdfinfo '" + t.dir + "/m.pdf'", t.dir);
    // pdfinfo pads its labels to a fixed column, so the blanks are part of each expected line.
    for (const char* linha : {"Title:           Nota Fiscal Eletrônica", "Subject:         Nota Fiscal Eletrônica",
                              "Keywords:        Nota Fiscal Eletrônica", "Author:          QUARVERP Sistemas (teste)",
                              "Creator:         QUARVERP Sistemas (teste)", "Producer:        QUARVERP Sistemas (teste)",
                              "Pages:           1"})
        EXPECT_NE(pi.find(linha), std::string::npos) << linha << "\n" << pi;
    EXPECT_EQ(pi.find("Syntax Error"), std::string::npos);
    EXPECT_NE(pi.find("2026"), std::string::npos) << pi;
    // The cross-reference table still points at every object.
    EXPECT_EQ(os::RunProgram("sh", {"-c", "pdftotext '" + t.dir + "/m.pdf' - 2>&1 | grep -q 'Error' && exit 1 || exit 0"}, 30000).ExitCode, 0);
}
