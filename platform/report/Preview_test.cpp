/*
 * Drives the preview window through its own controls, with file dialogs and messages answered from
 * a queue, and checks the files and states that result. Two builders supply the reports: numbered
 * pages for navigation, and a small customer list whose columns can be followed into each export
 * format. Exports are written to temporary directories and read back, partly by external programs
 * run through the shell, which therefore have to be installed. The last test, built only with Qt,
 * shows the window for real and saves a screenshot.
 */
#include "platform/report/Preview.h"

#include <filesystem>

#include "platform/report/Export.h"
#include "platform/report/Expression.h"
#include "platform/report/Prepared.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/testing/Amostras.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_HAS_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace report;

namespace {

// Each page carries its number in its text, so a test can tell which page it got back. The page
// size is left at its default, which the zoom test relies on being 210 mm wide.
std::shared_ptr<TPreparedReport> paginas(int n) {
    auto r = std::make_shared<TPreparedReport>();
    r->Title = "Clientes: lista/geral";
    for (int i = 1; i <= n; ++i) {
        TPage p;
        TPrimitive t;
        t.X = 10, t.Y = 10, t.W = 190, t.H = 8;
        t.Font.Size = 14;
        t.Text = "Página de teste " + std::to_string(i);
        p.Items.push_back(t);
        TPrimitive l;
        l.kind = TPrimitive::Kind::Line;
        l.X = 10, l.Y = 20, l.W = 190;
        p.Items.push_back(l);
        r->Pages.push_back(p);
    }
    return r;
}

// Takes the place of the system's spooler: it counts the jobs, keeps the last title and checks
// that the file starts as a PDF. The file is read during the call, so nothing depends on it
// lasting longer.
struct TFakeSpooler : TSpooler {
    int jobs = 0;
    std::string title;
    void PrintFile(const TPrintJob& j, const std::string& f) override {
        ++jobs;
        title = j.Title;
        EXPECT_EQ(rtl::ReadFileBytes(f).substr(0, 5), "%PDF-");
    }
};

class PreviewTest : public ui::UiTest {};

}  // namespace

// The fitted width is compared with a tolerance because the zoom is a whole percentage: one
// percent of a 210 mm page is nearly 8 pixels, and the division in ZoomLarguraPagina drops the
// remainder.
TEST_F(PreviewTest, NavigationZoomAndStatus) {
    auto* f = ui::New<TFormVisualizaRelatorio>(&ui::Application(), paginas(3));
    f->Show();
    EXPECT_EQ(f->cbZoom->Items().Count(), 13);
    EXPECT_EQ(f->PaginaAtual(), 1);
    EXPECT_EQ(f->Status->Panels(1).Text, "Página 1 de 3  ");
    EXPECT_EQ(f->Status->Panels(0).Text, "");
    EXPECT_FALSE(f->sbFirst->Enabled());
    EXPECT_TRUE(f->sbLast->Enabled());
    EXPECT_TRUE(f->btImprime->Enabled());
    EXPECT_FALSE(f->sbEmail->Enabled());   // no e-mail hook
    // Page width: the page image fills the view's width.
    EXPECT_NEAR(f->imPagina->Width(), f->QRPreview->ClientWidth() - 24, 12);

    f->sbLast->Click();
    EXPECT_EQ(f->PaginaAtual(), 3);
    EXPECT_EQ(f->sePageCounter->Value(), 3);
    EXPECT_TRUE(f->sbFirst->Enabled());
    EXPECT_FALSE(f->sbLast->Enabled());
    // Moves the page through the counter's OnChange handler, not by a direct call to IrParaPagina.
    f->sePageCounter->SetValue(2);
    EXPECT_EQ(f->Status->Panels(1).Text, "Página 2 de 3  ");

    f->cbZoom->UserSelect(f->cbZoom->Items().IndexOf("200%"));
    EXPECT_EQ(f->Zoom(), 200);
    EXPECT_EQ(f->imPagina->Picture().Width(), 1587);   // 210 mm at 192 dpi
    EXPECT_EQ(f->cbZoom->Text(), "200%");
    f->sbZoomToFit->Click();
    EXPECT_LE(f->imPagina->Height(), f->QRPreview->ClientHeight());
    // A fitted zoom is none of the steps: the list shows no step then.
    if (f->cbZoom->Items().IndexOf(std::to_string(f->Zoom()) + "%") < 0) {
        EXPECT_EQ(f->cbZoom->ItemIndex(), -1);
    }

    // The window keeps only a pointer to the spooler, so this local must still exist when the
    // print button is clicked.
    TFakeSpooler spool;
    f->Spooler = &spool;
    f->btImprime->Click();
    EXPECT_EQ(spool.jobs, 1);
    EXPECT_EQ(spool.title, "Clientes: lista/geral");
    ui::Free(f);
}

TEST_F(PreviewTest, OnePageDisablesNavigationAndExportsPdfAndEmail) {
    auto* f = ui::New<TFormVisualizaRelatorio>(&ui::Application(), paginas(1));
    std::string sent;
    // Set before Show, because the e-mail button's state is worked out when the window shows. The
    // hook receives the window itself and exports from it.
    f->OnEnviarEmail = [&](TFormVisualizaRelatorio& v) {
        std::string dir = rtl::CreateTempDir();
        v.ExportarPdf(dir + "/r.pdf");
        sent = rtl::ReadFileBytes(dir + "/r.pdf").substr(0, 5);
        rtl::DeleteTree(dir);
    };
    f->Show();
    EXPECT_FALSE(f->sePageCounter->Enabled());
    EXPECT_FALSE(f->sbFirst->Enabled());
    EXPECT_FALSE(f->sbLast->Enabled());
    f->sbEmail->Click();
    EXPECT_EQ(sent, "%PDF-");

    std::string dir = rtl::CreateTempDir();
    // The answer is queued before the click, since the dialog runs inside the click's handler.
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {dir + "/saida.pdf"});
    f->sbPDF->Click();
    EXPECT_TRUE(rtl::FileExists(dir + "/saida.pdf"));

    // Saved pages load back the same, in this window or another.
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {dir + "/salvo.qrp"});
    f->sbSave->Click();
    auto* g = ui::New<TFormVisualizaRelatorio>(nullptr, paginas(3));   // a second window
    g->Show();
    // Starting from page 3 makes the later check meaningful: the load has to bring the window back
    // to page 1, the only page in the saved file.
    g->IrParaPagina(3);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {dir + "/salvo.qrp"});
    g->sbLoad->Click();
    EXPECT_EQ(g->PaginaAtual(), 1);
    EXPECT_EQ(g->Relatorio().Pages.size(), 1u);
    EXPECT_EQ(g->Relatorio().Pages[0].Items[0].Text, "Página de teste 1");
    EXPECT_EQ(g->Relatorio().Title, "Clientes: lista/geral");
    EXPECT_FALSE(g->sePageCounter->Enabled());
    // No file of this name was written, so the handler stops at its existence test and shows the
    // message without trying to load.
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {dir + "/nada.qrp"})
        .ExpectMessage("Arquivo não existe", ui::mrOk, ui::mtError);
    g->sbLoad->Click();
    rtl::DeleteTree(dir);
    ui::Free(g);
    ui::Free(f);
}

namespace {

// Texts share a height of 5 mm and a 9 point font, so those given the same y form one row.
TPrimitive texto(double x, double y, double w, std::string t, TAlign a = TAlign::Left, bool negrito = false) {
    TPrimitive p;
    p.X = x, p.Y = y, p.W = w, p.H = 5;
    p.Font.Size = 9;
    p.Font.Bold = negrito;
    p.Text = std::move(t);
    p.Align = a;
    return p;
}

// A customer list of two pages: the header row on each, an amount right-
// aligned under its column, a name with the CSV's separator and quotes.
std::shared_ptr<TPreparedReport> listaClientes() {
    auto r = std::make_shared<TPreparedReport>();
    r->Title = "Clientes: lista/geral";
    const std::vector<std::vector<std::string>> linhas = {{"001", "ALFA COMÉRCIO", "1.234,56"},
                                                          {"002", "BETA; \"INDÚSTRIA\"", "80,50"}};
    // One customer per page: title at 10 mm, headings at 20, rule at 26 and the customer's row at
    // 28. An amount and its heading share x 160 and width 40, so both end at 200 mm, which the
    // text export is checked for.
    for (const auto& l : linhas) {
        TPage p;
        p.Items.push_back(texto(10, 10, 190, r->Title, TAlign::Center, true));
        p.Items.push_back(texto(10, 20, 20, "Código", TAlign::Left, true));
        p.Items.push_back(texto(35, 20, 100, "Cliente", TAlign::Left, true));
        p.Items.push_back(texto(160, 20, 40, "Valor R$", TAlign::Right, true));
        TPrimitive linha;
        linha.kind = TPrimitive::Kind::Line;
        linha.X = 10, linha.Y = 26, linha.W = 190;
        p.Items.push_back(linha);
        p.Items.push_back(texto(10, 28, 20, l[0]));
        p.Items.push_back(texto(35, 28, 100, l[1]));
        p.Items.push_back(texto(160, 28, 40, l[2], TAlign::Right));
        r->Pages.push_back(p);
    }
    return r;
}

// Runs a shell command and returns what it printed, error output included; a non-zero exit fails
// the test and shows that output. In a pipeline the redirection and the exit status belong to the
// last command only.
std::string saidaDe(const std::string& comando) {
    std::string arq = rtl::CreateTempDir() + "/saida";
    EXPECT_EQ(std::system((comando + " > '" + arq + "' 2>&1").c_str()), 0) << rtl::ReadFileBytes(arq);
    std::string s = rtl::ReadFileBytes(arq);
    rtl::DeleteTree(rtl::ExtractFileDir(arq));
    return s;
}

}  // namespace

// The save button's formats, each file read back by a reader of its own
// format: pdftotext, Python's html.parser, csv and openpyxl, djpeg, and the
// text forms as they are.
TEST_F(PreviewTest, SavesInEveryExportFormat) {
    auto* f = ui::New<TFormVisualizaRelatorio>(&ui::Application(), listaClientes());
    f->Show();
    const std::string dir = rtl::CreateTempDir();
    // Each suffix belongs to a format, so the name alone decides and the dialog's answer needs no
    // filter.
    for (const char* ext : {"pdf", "html", "csv", "txt", "xlsx", "rtf", "jpg", "prn"}) {
        dialogs->ExpectFile(ui::TDialogKind::SaveFile, {dir + "/clientes." + ext});
        f->sbSave->Click();
        ASSERT_TRUE(rtl::FileExists(dir + "/clientes." + ext)) << ext;
        rtl::teste::GuardarAmostraArquivo("relatorio", std::string("clientes.") + ext, dir + "/clientes." + ext);
    }
    EXPECT_NE(saidaDe("pdftotext '" + dir + "/clientes.pdf' -").find("ALFA COMÉRCIO"), std::string::npos);

    const std::string lido =
        saidaDe(std::string(QUARV_PYTHON) + " '" QUARV_SOURCE_DIR "/platform/report/testdata/ler_exportacoes.py' '" + dir +
                "' clientes");
    // Each entry is searched for separately, so the order of the script's output does not matter.
    // In the spreadsheet the amounts are numbers, 1.234,56 read back as 1234.56, while the code
    // 001 stays text and keeps its zeros. The sheet name has the title's colon and slash replaced
    // by nothing or a blank.
    for (const char* esperado : {
             "html: Clientes: lista/geral Código Cliente Valor R$ 001 ALFA COMÉRCIO 1.234,56 | Clientes: lista/geral "
             "Código Cliente Valor R$ 002 BETA; \"INDÚSTRIA\" 80,50\n",
             "html-titulo: Clientes: lista/geral\n",
             "csv: Clientes: lista/geral ## Código/Cliente/Valor R$ ## 001/ALFA COMÉRCIO/1.234,56 ## Clientes: lista/geral ## "
             "Código/Cliente/Valor R$ ## 002/BETA; \"INDÚSTRIA\"/80,50\n",
             "xlsx-nome: Clientes lista geral\n",
             "xlsx: 'Clientes: lista/geral' ## 'Código'/'Cliente'/'Valor R$' ## '001'/'ALFA COMÉRCIO'/1234.56 ## "
             "'Clientes: lista/geral' ## 'Código'/'Cliente'/'Valor R$' ## '002'/'BETA; \"INDÚSTRIA\"'/80.5\n",
             "rtf: Clientes: lista/geral ## Código/Cliente/Valor R$ ## 001/ALFA COMÉRCIO/1.234,56 | Clientes: lista/geral ## "
             "Código/Cliente/Valor R$ ## 002/BETA; \"INDÚSTRIA\"/80,50\n"})
        EXPECT_NE(lido.find(esperado), std::string::npos) << esperado << "\n" << lido;

    // The text form: a page per form feed, the amounts right-aligned under
    // their header; the dot-matrix form the same grid without accents.
    const std::string txt = rtl::ReadFileBytes(dir + "/clientes.txt");
    // The form feed stands between the two pages here, hence one; the .prn file further down has
    // two for the same pages.
    ASSERT_EQ(std::count(txt.begin(), txt.end(), '\f'), 1) << txt;
    // Gives the column in which a text ends: the length from the start of its line to the text,
    // plus its own. A line starts after a line break or a form feed. On the very first line
    // find_last_of gives npos, and adding 1 wraps it to 0. A text that is not found gives -1.
    auto fimDe = [&](const std::string& parte) {
        size_t i = txt.find(parte);
        if (i == std::string::npos) return -1;
        const size_t inicio = txt.find_last_of("\n\f", i) + 1;
        return rtl::Length(txt.substr(inicio, i - inicio)) + rtl::Length(parte);
    };
    // The name has 13 characters, so an end at 36 means that 23 columns come before it.
    EXPECT_EQ(fimDe("ALFA COMÉRCIO"), 36) << txt;
    EXPECT_EQ(fimDe("Valor R$"), fimDe("1.234,56")) << txt;
    const std::string prn = rtl::ReadFileBytes(dir + "/clientes.prn");
    EXPECT_EQ(prn.substr(0, 2), "\x1b@");
    EXPECT_NE(prn.find("ALFA COMERCIO"), std::string::npos);
    EXPECT_EQ(std::count(prn.begin(), prn.end(), '\f'), 2);

    // A picture per page, 210 x 297 mm at 150 dpi, as djpeg decodes it.
    ASSERT_TRUE(rtl::FileExists(dir + "/clientes_2.jpg"));
    // 210 mm at 150 dpi is 1240.2 pixels and 297 mm is 1753.9, hence 1240 by 1754. The expected
    // start of the PPM header is exactly 12 bytes, which is why head cuts there. The second page
    // has a file of its own, with _2 after the name.
    for (const char* jpg : {"clientes.jpg", "clientes_2.jpg"})
        EXPECT_EQ(saidaDe("djpeg -pnm '" + dir + "/" + jpg + "' | head -c 12"), "P6\n1240 1754") << jpg;
    rtl::DeleteTree(dir);
    ui::Free(f);
}

// "Salvar Relatório" saves in the format of the filter chosen in its dialog:
// a name typed bare takes that filter's suffix, one with a suffix no format
// has keeps it and is still written in the chosen format.
TEST_F(PreviewTest, SavesInTheFormatOfTheChosenFilter) {
    auto* f = ui::New<TFormVisualizaRelatorio>(&ui::Application(), listaClientes());
    f->Show();
    EXPECT_EQ(f->cbZoom->Items()[0], "10%");
    EXPECT_EQ(f->cbZoom->Items()[12], "400%");
    // Gives the position of a format's filter counted from 1, as the dialog's FilterIndex is; 0
    // means that the list has no such format. Looking it up keeps the test independent of the
    // order of the filters.
    auto filtro = [](TExportFormat formato) {
        const auto& l = ExportFilters();
        for (size_t i = 0; i < l.size(); ++i)
            if (l[i].Format == formato) return static_cast<int>(i) + 1;
        return 0;
    };
    const std::string dir = rtl::CreateTempDir();
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {dir + "/vendas"}, filtro(TExportFormat::Xlsx));
    f->sbSave->Click();
    EXPECT_FALSE(rtl::FileExists(dir + "/vendas.qrp"));
    ASSERT_TRUE(rtl::FileExists(dir + "/vendas.xlsx"));
    // An .xlsx file is a ZIP archive, and those begin with PK.
    EXPECT_EQ(rtl::ReadFileBytes(dir + "/vendas.xlsx").substr(0, 2), "PK");
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {dir + "/vendas.dat"}, filtro(TExportFormat::Pdf));
    f->sbSave->Click();
    EXPECT_EQ(rtl::ReadFileBytes(dir + "/vendas.dat").substr(0, 5), "%PDF-");
    // The first filter, the prepared pages, loads back.
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {dir + "/vendas"}, 1);
    f->sbSave->Click();
    ASSERT_TRUE(rtl::FileExists(dir + "/vendas.qrp"));
    // Two pages, one for each customer, show that the file holds the whole report and not just the
    // page on show.
    EXPECT_EQ(LoadPreparedFromFile(dir + "/vendas.qrp").Pages.size(), 2u);
    rtl::DeleteTree(dir);
    ui::Free(f);
}

#ifdef QUARV_HAS_QT
TEST_F(PreviewTest, ShownAsAWindow) {
    // Qt refers to argc and argv for as long as its application object lives, so they are static
    // and outlast this test.
    static int argc = 1;
    static char name[] = "quarv_report_test";
    static char* argv[] = {name, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    ui::Application().SetInteraction(dialogs);
    auto* f = ui::New<TFormVisualizaRelatorio>(&ui::Application(), paginas(2));
    // Undoes the maximized state set by the constructor, before the window is shown.
    f->SetWindowState(ui::wsNormal);
    f->Show();
    const std::string out = rtl::teste::PastaAmostras("relatorios");
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, out + "/FormVisualizaRelatorio.png"));
    ui::Free(f);
}
#endif
