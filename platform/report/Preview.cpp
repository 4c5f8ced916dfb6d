/*
 * Builds the preview window, draws the current page as a PNG picture and routes the buttons to
 * printing, saving, loading and export. The constructor creates the controls and binds their
 * handlers, while the zoom list and most enabled states are set up when the window shows. Page and
 * zoom changes both end in atualizarPagina, which redraws from pagina_, zoom_ and relatorio_ and
 * then brings counter, buttons and status bar into line. The report is held as const: loading a
 * file replaces the pointer and leaves the old pages unaltered. The caller's hooks must be set
 * before the window shows, as assigning one does not enable its button.
 */
#include "platform/report/Preview.h"

#include <algorithm>

#include "platform/report/Export.h"
#include "platform/report/Prepared.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StockGlyphs.h"

namespace report {

namespace {

constexpr double kScreenDpi = 96;

// A button of the tool bar: its glyph, and its hint for a caption.
ui::TSpeedButton* button(ui::TWinControl* parent, ui::TComponent* owner, const char* name, const char* glyph,
                         const char* hint, int left, int width = 30) {
    auto* b = ui::Place<ui::TSpeedButton>(parent, owner, name, left, 4, width, 26);
    ui::LoadStockGlyph(b->Glyph(), glyph);
    b->SetHint(hint);
    b->ShowHint = true;
    return b;
}

// Adding 0.5 before the cast rounds to the nearest pixel: 210 mm at 100% is 793.7, so 794.
int pagePixels(double mm, int zoom) { return static_cast<int>(mm / 25.4 * kScreenDpi * zoom / 100.0 + 0.5); }

}  // namespace

TFormVisualizaRelatorio::TFormVisualizaRelatorio(ui::TComponent* owner,
                                                 std::shared_ptr<const TPreparedReport> relatorio)
    : ui::TForm(owner), relatorio_(std::move(relatorio)) {
    SetName("FormVisualizaRelatorio");
    SetCaption("Visualiza Relatório");
    SetClientWidth(900);
    SetClientHeight(700);
    SetWindowState(ui::wsMaximized);
    ShowHint = true;

    pnBotoes = ui::Place<ui::TPanel>(this, "pnBotoes", 0, 0, 900, 34);
    pnBotoes->SetAlign(ui::alTop);
    pnBotoes->SetCaption("");
    sbFirst = button(pnBotoes, this, "sbFirst", "first", "Primeira Página", 4);
    sePageCounter = ui::Place<ui::TSpinEdit>(pnBotoes, this, "sePageCounter", 36, 6, 60, 22);
    sePageCounter->SetHint("Selecionar Página");
    sbLast = button(pnBotoes, this, "sbLast", "last", "Última Página", 98);
    sbZoomToWidth = button(pnBotoes, this, "sbZoomToWidth", "page-width", "Largura da Página", 136);
    sbZoomToFit = button(pnBotoes, this, "sbZoomToFit", "whole-page", "Página Inteira", 168);
    cbZoom = ui::Place<ui::TComboBox>(pnBotoes, this, "cbZoom", 204, 6, 70, 22);
    cbZoom->SetHint("Zoom");
    cbZoom->SetStyle(ui::csDropDownList);   // only the steps; a fitted zoom shows none
    sbSave = button(pnBotoes, this, "sbSave", "save", "Salvar Relatório", 282);
    sbLoad = button(pnBotoes, this, "sbLoad", "open", "Abrir Relatório", 314);
    sbPDF = button(pnBotoes, this, "sbPDF", "pdf", "Exportar PDF", 346);
    sbEmail = button(pnBotoes, this, "sbEmail", "email", "Enviar por e-mail", 378);
    btImprime = ui::Place<ui::TButton>(pnBotoes, this, "btImprime", 416, 4, 80, 26, "&Imprimir");
    BtConfiguraImpressao = ui::Place<ui::TButton>(pnBotoes, this, "BtConfiguraImpressao", 500, 4, 140, 26, "&Configurar Impressão");
    btFecha = ui::Place<ui::TButton>(pnBotoes, this, "btFecha", 644, 4, 80, 26, "&Fechar");
    btFecha->Cancel = true;

    Status = ui::Place<ui::TStatusBar>(this, "Status", 0, 680, 900, 20);
    Status->SetAlign(ui::alBottom);
    // The order of the two panels matters: atualizarPagina writes the page count to panel 1, the
    // second one added.
    Status->AddPanel(500);
    ui::TStatusPanel& p2 = Status->AddPanel(50);
    p2.Alignment = ui::taRightJustify;

    QRPreview = ui::Place<ui::TScrollBox>(this, "QRPreview", 0, 34, 900, 646);
    QRPreview->SetAlign(ui::alClient);
    imPagina = ui::Place<ui::TImage>(QRPreview, this, "imPagina", 0, 0, 100, 100);

    sbFirst->OnClick = [this](ui::TObject*) { IrParaPagina(1); };
    sbLast->OnClick = [this](ui::TObject*) { IrParaPagina(static_cast<int>(relatorio_->Pages.size())); };
    // SetValue in atualizarPagina can come back through this handler. By then pagina_ already
    // holds the new number, so v != pagina_ ends the round trip. Numbers outside the report are
    // ignored, not clamped.
    sePageCounter->OnChange = [this](ui::TObject*) {
        int v = sePageCounter->Value();
        if (v != pagina_ && v >= 1 && v <= static_cast<int>(relatorio_->Pages.size())) IrParaPagina(v);
    };
    sbZoomToWidth->OnClick = [this](ui::TObject*) { ZoomLarguraPagina(); };
    sbZoomToFit->OnClick = [this](ui::TObject*) { ZoomPaginaInteira(); };
    cbZoom->OnSelect = [this](ui::TObject*) {
        if (cbZoom->ItemIndex() < 0) return;
        // "120%" becomes "120" for std::stoi, so the entries formShow adds must stay whole numbers
        // followed by a percent sign.
        std::string t = rtl::StringReplace(cbZoom->Items()[cbZoom->ItemIndex()], "%", "", rtl::rfReplaceAll);
        SetZoom(std::stoi(t));
    };
    sbPDF->OnClick = [this](ui::TObject*) {
        ui::TSaveDialog d(this);
        d.Filter = "Arquivos PDF (*.pdf)|*.pdf|Todos os arquivos (*.*)|*.*";
        d.DefaultExt = "pdf";
        d.Title = "Exportar PDF para";
        d.FileName = relatorio_->Title;
        d.SetOverwritePrompt(true);
        // Written as PDF whatever suffix the name has.
        if (d.Execute()) ExportarPdf(d.FileName);
    };
    sbSave->OnClick = [this](ui::TObject*) {
        ui::TSaveDialog d(this);
        d.Filter = ExportDialogFilter();
        d.DefaultExt = "qrp";
        d.FileName = relatorio_->Title;
        d.SetOverwritePrompt(true);
        if (!d.Execute()) return;
        // A name whose suffix is one of the formats' is saved in it; any other
        // name (a bare one took the chosen filter's suffix) in the format of
        // the filter chosen.
        const auto& filtros = ExportFilters();
        // ExportFormatOf answers Prepared for an unknown suffix too, so Prepared counts as known
        // only when the suffix really is .qrp. "vendas.dat" thus goes by the chosen filter, while
        // "vendas.pdf" becomes a PDF under any filter.
        const bool sufixoConhecido = ExportFormatOf(d.FileName) != TExportFormat::Prepared ||
                                     rtl::SameText(rtl::ExtractFileExt(d.FileName), ".qrp");
        // FilterIndex counts from 1: filter 2 is filtros[1]. An index outside the list falls back
        // to Salvar, which goes by the suffix.
        if (!sufixoConhecido && d.FilterIndex >= 1 && d.FilterIndex <= static_cast<int>(filtros.size()))
            ExportReport(*relatorio_, filtros[d.FilterIndex - 1].Format, d.FileName);
        else
            Salvar(d.FileName);
    };
    sbLoad->OnClick = [this](ui::TObject*) {
        ui::TOpenDialog d(this);
        d.Filter = "Relatório preparado (*.qrp)|*.qrp|Todos os arquivos (*.*)|*.*";
        d.DefaultExt = "qrp";
        if (!d.Execute()) return;
        if (!rtl::FileExists(d.FileName)) {
            ui::MessageDlg("Arquivo não existe", ui::mtError, ui::mbOK);
            return;
        }
        Carregar(d.FileName);
    };
    sbEmail->OnClick = [this](ui::TObject*) {
        if (OnEnviarEmail) OnEnviarEmail(*this);
    };
    btImprime->OnClick = [this](ui::TObject*) { Imprimir(); };
    BtConfiguraImpressao->OnClick = [this](ui::TObject*) {
        if (OnConfigurarImpressao) OnConfigurarImpressao(*this);
    };
    btFecha->OnClick = [this](ui::TObject*) { Close(); };
    OnShow = [this](ui::TObject*) { formShow(); };
    Trabalho.Title = relatorio_->Title;
}

void TFormVisualizaRelatorio::formShow() {
    // Clearing first keeps the steps from doubling if the window is shown again. The list must be
    // filled before the fit below, because SetZoom looks its percentage up in it.
    cbZoom->Items().Clear();
    for (const char* z : {"10%", "20%", "40%", "60%", "80%", "100%", "120%", "140%", "160%", "180%", "200%", "300%",
                          "400%"})
        cbZoom->Items().Add(z);
    paginasDisponiveis();
    if (PaginaInteiraAoMostrar) ZoomPaginaInteira();
    else ZoomLarguraPagina();
}

// Sets what depends on the page count and the hooks; what depends on the current page is left to
// atualizarBotoes. It must run again whenever relatorio_ is replaced.
void TFormVisualizaRelatorio::paginasDisponiveis() {
    int n = static_cast<int>(relatorio_->Pages.size());
    sePageCounter->SetMinValue(1);
    sePageCounter->SetMaxValue(std::max(n, 1));
    sePageCounter->SetEnabled(n >= 2);
    btImprime->SetEnabled(n >= 1);
    sbPDF->SetEnabled(n >= 1);
    sbEmail->SetEnabled(n >= 1 && OnEnviarEmail != nullptr);
    sbSave->SetEnabled(n >= 1);
    BtConfiguraImpressao->SetEnabled(OnConfigurarImpressao != nullptr);
}

void TFormVisualizaRelatorio::IrParaPagina(int n) {
    int count = static_cast<int>(relatorio_->Pages.size());
    // With 3 pages, 0 goes to page 1 and 9 to page 3. An empty report keeps pagina_ at 1, since
    // std::clamp needs an upper bound no smaller than the lower one.
    pagina_ = std::clamp(n, 1, std::max(count, 1));
    atualizarPagina();
}

void TFormVisualizaRelatorio::SetZoom(int percent) {
    zoom_ = std::clamp(percent, 5, 800);
    // A percentage that is no step, such as 110, is not found, and the resulting -1 leaves the
    // list without a selection.
    cbZoom->SetItemIndex(cbZoom->Items().IndexOf(std::to_string(zoom_) + "%"));
    atualizarPagina();
}

void TFormVisualizaRelatorio::ZoomLarguraPagina() {
    if (relatorio_->Pages.empty()) return SetZoom(100);
    // The 24 pixels are the margin of 12 on both sides of the picture, matching SetBounds in
    // atualizarPagina. A view 900 wide leaves 876, and 876 * 100 / 794 gives 110% for a 210 mm
    // page. The first page decides the zoom for the whole report.
    int avail = QRPreview->ClientWidth() - 24;
    SetZoom(std::max(5, avail * 100 / std::max(1, pagePixels(relatorio_->Pages[0].Width, 100))));
}

void TFormVisualizaRelatorio::ZoomPaginaInteira() {
    if (relatorio_->Pages.empty()) return SetZoom(100);
    const TPage& p = relatorio_->Pages[0];
    int zw = (QRPreview->ClientWidth() - 24) * 100 / std::max(1, pagePixels(p.Width, 100));
    int zh = (QRPreview->ClientHeight() - 24) * 100 / std::max(1, pagePixels(p.Height, 100));
    // The smaller percentage lets both sides fit: a 900 x 640 view and a 210 x 297 mm page give
    // 110 and 54, so 54%.
    SetZoom(std::max(5, std::min(zw, zh)));
}

void TFormVisualizaRelatorio::atualizarPagina() {
    int count = static_cast<int>(relatorio_->Pages.size());
    if (count > 0) {
        const TPage& p = relatorio_->Pages[static_cast<size_t>(pagina_ - 1)];
        // The page is rendered anew at the zoomed resolution, 192 dpi for 200%, instead of
        // stretching a picture; the image box then takes the picture's own size.
        imPagina->LoadFromBytes(RenderPng(p, kScreenDpi * zoom_ / 100.0));
        imPagina->SetBounds(12, 12, imPagina->Picture().Width(), imPagina->Picture().Height());
    }
    if (sePageCounter->Text() != std::to_string(pagina_)) sePageCounter->SetValue(pagina_);
    atualizarBotoes();
    // An empty report reads "Página 0 de 0", although pagina_ is 1.
    Status->SetPanelText(1, "Página " + std::to_string(count ? pagina_ : 0) + " de " + std::to_string(count) + "  ");
}

void TFormVisualizaRelatorio::atualizarBotoes() {
    int count = static_cast<int>(relatorio_->Pages.size());
    bool nav = count >= 2;
    sbFirst->SetEnabled(nav && pagina_ > 1);
    sbLast->SetEnabled(nav && pagina_ < count);
}

void TFormVisualizaRelatorio::ExportarPdf(const std::string& caminho) const { SavePdf(*relatorio_, caminho); }

void TFormVisualizaRelatorio::Salvar(const std::string& caminho) const {
    ExportReport(*relatorio_, ExportFormatOf(caminho), caminho);
}

void TFormVisualizaRelatorio::Carregar(const std::string& caminho) {
    // The file is loaded before relatorio_ is assigned, so an error raised by the load leaves the
    // current report in place.
    relatorio_ = std::make_shared<const TPreparedReport>(LoadPreparedFromFile(caminho));
    Trabalho.Title = relatorio_->Title;
    // The counter's limits must fit the new report before IrParaPagina writes a page number to it.
    // The zoom stays as it was.
    paginasDisponiveis();
    IrParaPagina(1);
}

void TFormVisualizaRelatorio::Imprimir() {
    // Prints from the report itself, so the page and zoom on show have no effect on the paper.
    PrintReport(*relatorio_, Trabalho, Spooler ? *Spooler : DefaultSpooler());
}

}  // namespace report
