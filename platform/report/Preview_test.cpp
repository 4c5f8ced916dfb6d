#include "platform/report/Preview.h"

#include <filesystem>

#include "platform/report/Expression.h"
#include "platform/rtl/Files.h"
#include "platform/ui/UiTest.h"
#ifdef QUARV_HAS_QT
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#endif

using namespace report;

namespace {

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
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {dir + "/saida.pdf"});
    f->sbPDF->Click();
    EXPECT_TRUE(rtl::FileExists(dir + "/saida.pdf"));

    // Saved pages load back the same, in this window or another.
    dialogs->ExpectFile(ui::TDialogKind::SaveFile, {dir + "/salvo.qrp"});
    f->sbSave->Click();
    auto* g = ui::New<TFormVisualizaRelatorio>(nullptr, paginas(3));   // a second window
    g->Show();
    g->IrParaPagina(3);
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {dir + "/salvo.qrp"});
    g->sbLoad->Click();
    EXPECT_EQ(g->PaginaAtual(), 1);
    EXPECT_EQ(g->Relatorio().Pages.size(), 1u);
    EXPECT_EQ(g->Relatorio().Pages[0].Items[0].Text, "Página de teste 1");
    EXPECT_EQ(g->Relatorio().Title, "Clientes: lista/geral");
    EXPECT_FALSE(g->sePageCounter->Enabled());
    dialogs->ExpectFile(ui::TDialogKind::OpenFile, {dir + "/nada.qrp"})
        .ExpectMessage("Arquivo não existe", ui::mrOk, ui::mtError);
    g->sbLoad->Click();
    rtl::DeleteTree(dir);
    ui::Free(g);
    ui::Free(f);
}

#ifdef QUARV_HAS_QT
TEST_F(PreviewTest, ShownAsAWindow) {
    static int argc = 1;
    static char name[] = "quarv_report_test";
    static char* argv[] = {name, nullptr};
    ui::qt::InstallQtBackend(argc, argv);
    ui::Application().SetInteraction(dialogs);
    auto* f = ui::New<TFormVisualizaRelatorio>(&ui::Application(), paginas(2));
    f->SetWindowState(ui::wsNormal);
    f->Show();
    std::string out = QUARV_TEST_OUTPUT_DIR;
    std::filesystem::create_directories(out);
    EXPECT_TRUE(ui::qt::SaveScreenshot(*f, out + "/FormVisualizaRelatorio.png"));
    ui::Free(f);
}
#endif
