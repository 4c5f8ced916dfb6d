#pragma once
// The program's preview window for prepared reports: page navigation, zoom
// steps, print, PDF export and a hook for sending the report by e-mail. A
// model form of the ui layer (runs headless in tests, as a window under the
// Qt backend); each page is drawn by the PNG renderer at the zoom.
#include <functional>
#include <memory>

#include "platform/report/Pages.h"
#include "platform/report/Render.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace report {

class TFormVisualizaRelatorio : public ui::TForm {
public:
    TFormVisualizaRelatorio(ui::TComponent* owner, std::shared_ptr<const TPreparedReport> relatorio);

    ui::TPanel* pnBotoes;
    ui::TSpeedButton* sbFirst;
    ui::TSpinEdit* sePageCounter;
    ui::TSpeedButton* sbLast;
    ui::TSpeedButton* sbZoomToWidth;
    ui::TSpeedButton* sbZoomToFit;
    ui::TComboBox* cbZoom;
    ui::TSpeedButton* sbSave;
    ui::TSpeedButton* sbLoad;
    ui::TSpeedButton* sbPDF;
    ui::TSpeedButton* sbEmail;
    ui::TButton* btImprime;
    ui::TButton* BtConfiguraImpressao;
    ui::TButton* btFecha;
    ui::TScrollBox* QRPreview;
    ui::TImage* imPagina;
    ui::TStatusBar* Status;

    // Sends the report by e-mail (the caller asks the recipients and may use
    // ExportarPdf); the button is enabled only when set.
    std::function<void(TFormVisualizaRelatorio&)> OnEnviarEmail;
    // Printer set-up (the caller's dialog); the button is enabled only when set.
    std::function<void(TFormVisualizaRelatorio&)> OnConfigurarImpressao;
    // The pages print as soon as the set-up is confirmed.
    bool ImprimirAposConfigurar = false;
    // The job the print button sends, and the spooler it goes through.
    TPrintJob Trabalho;
    TSpooler* Spooler = nullptr;   // null: the system's
    // How the pages are fitted when the window shows: its width, or the whole
    // page at once.
    bool PaginaInteiraAoMostrar = false;

    const TPreparedReport& Relatorio() const { return *relatorio_; }
    int PaginaAtual() const { return pagina_; }
    int Zoom() const { return zoom_; }   // percent
    void IrParaPagina(int n);
    void SetZoom(int percent);
    void ZoomLarguraPagina();
    void ZoomPaginaInteira();
    void ExportarPdf(const std::string& caminho) const;
    // Saves the pages (".qrp") or exports them as the extension asks; loads
    // saved pages and shows them from page 1 ("Arquivo não existe").
    void Salvar(const std::string& caminho) const;
    void Carregar(const std::string& caminho);
    void Imprimir();

private:
    void formShow();
    void paginasDisponiveis();
    void atualizarPagina();
    void atualizarBotoes();
    std::shared_ptr<const TPreparedReport> relatorio_;
    int pagina_ = 1;
    int zoom_ = 100;
};

}  // namespace report
