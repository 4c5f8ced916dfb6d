/*
 * Lets the user pick a source, remembers the choice and its path in INI files, and hands the
 * import to the data module. The constructor builds the controls and restores the last source;
 * cbImportarDeChange then shows the folder or the file box with the path saved for that source.
 * btnImportarClick saves these values before it calls FDM, which was given the progress bar to
 * report on.
 */
#include "business/products/UnitImportar.h"

#include "business/products/DMImportar.h"
#include "common/Funcoes.h"
#include "common/MenuPrincipal.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/EditButtons.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
// These values are the positions of the texts in cbImportarDe and also the suffix of the INI keys,
// so the order of the list must not change on its own.
enum { fonteGuia = 0, fonteSped = 1, fonteQuarv = 2, fontePDV = 3 };
constexpr const char* SecaoPreferencias = "Preferencias";
}  // namespace

TFormImportar::TFormImportar(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("FormImportar");
    SetCaption("Importar Dados");
    SetClientWidth(452);
    SetClientHeight(190);
    DisporPainel(436, 137);
    btnOk->SetCaption("&Importar");
    // With no modal result the button starts the import without closing the dialog.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { btnImportarClick(); };
    btnCancelar->SetCaption("&Fechar");

    ui::Place<ui::TLabel>(pnlDialog, this, "lbImportarDe", 12, 16, 70, 13, "Importar de:");
    cbImportarDe = ui::Place<ui::TComboBox>(pnlDialog, this, "cbImportarDe", 90, 12, 200, 21);
    cbImportarDe->SetStyle(ui::csDropDownList);
    for (const char* f : {"Guia da Farmácia", "SPED Fiscal", "Teralim QUARV", "Teralim PDV"})
        cbImportarDe->Items().Add(f);
    cbImportarDe->OnChange = [this](ui::TObject*) { cbImportarDeChange(); };
    lbOrigem = ui::Place<ui::TLabel>(pnlDialog, this, "lbOrigem", 12, 48, 70, 13, "&Origem:");
    edOrigem = ui::Place<ui::TDirectoryEdit>(pnlDialog, this, "edOrigem", 90, 44, 330, 21);
    lbArquivo = ui::Place<ui::TLabel>(pnlDialog, this, "lbArquivo", 12, 48, 70, 13, "&Arquivo:");
    edArquivo = ui::Place<ui::TFilenameEdit>(pnlDialog, this, "edArquivo", 90, 44, 330, 21);
    pbProgresso = ui::Place<ui::TProgressBar>(pnlDialog, this, "pbProgresso", 12, 100, 408, 17);
    pbProgresso->SetVisible(false);

    FDM = ui::New<TDMImportar>(this);
    FDM->SetBarraProgresso(pbProgresso);

    // The source last used: the machine-wide choice, then the user's own.
    rtl::TIniFile comum(ArquivoIniComum());
    const int padrao = comum.ReadInteger(SecaoPreferencias, "ImportarDe", 0);
    rtl::TIniFile usuario(ArquivoIniUsuario());
    const int fonte = usuario.ReadInteger(SecaoPreferencias, "ImportarDe", padrao);
    // A stored index outside the list falls back to 0: with four items, 4 or -1 selects the first.
    cbImportarDe->SetItemIndex(fonte >= 0 && fonte < cbImportarDe->Items().Count() ? fonte : 0);
    // Called directly so that the visible box, its path and the filter match the restored source
    // from the start.
    cbImportarDeChange();
}

void TFormImportar::cbImportarDeChange() {
    const int fonte = cbImportarDe->ItemIndex();
    const bool pasta = fonte == fonteGuia;
    lbOrigem->SetVisible(pasta);
    edOrigem->SetVisible(pasta);
    lbArquivo->SetVisible(!pasta);
    edArquivo->SetVisible(!pasta);
    rtl::TIniFile ini(ArquivoIniUsuario());
    // The paths are kept per source: source 1 uses "DirOrigem1" and "ArquivoOrigem1".
    const std::string n = rtl::IntToStr(fonte);
    edOrigem->SetText(ini.ReadString(SecaoPreferencias, "DirOrigem" + n, "A:\\"));
    edArquivo->SetText(ini.ReadString(SecaoPreferencias, "ArquivoOrigem" + n, ""));
    if (fonte == fontePDV) edArquivo->Filter = "Bancos de dados (*.fdb;*.gdb)|*.fdb;*.gdb|Todos (*.*)|*.*";
    else edArquivo->Filter = "Arquivos texto (*.txt)|*.txt|Todos (*.*)|*.*";
}

void TFormImportar::btnImportarClick() {
    const int fonte = cbImportarDe->ItemIndex();
    {
        // Saved before the import runs, so the choice is kept even when the import fails.
        rtl::TIniFile ini(ArquivoIniUsuario());
        const std::string n = rtl::IntToStr(fonte);
        ini.WriteString(SecaoPreferencias, "DirOrigem" + n, edOrigem->Text());
        ini.WriteString(SecaoPreferencias, "ArquivoOrigem" + n, edArquivo->Text());
        ini.WriteInteger(SecaoPreferencias, "ImportarDe", fonte);
        ini.UpdateFile();
    }
    // Both buttons stay disabled while the import runs, so it can be neither started twice nor
    // closed halfway.
    btnOk->SetEnabled(false);
    btnCancelar->SetEnabled(false);
    pbProgresso->SetPosition(0);
    pbProgresso->SetVisible(true);
    // Used on both ways out, after success and before an exception is passed on; without it a
    // failed import would leave the buttons disabled.
    auto terminar = [this] {
        btnOk->SetEnabled(true);
        btnCancelar->SetEnabled(true);
        pbProgresso->SetVisible(false);
    };
    try {
        switch (fonte) {
        case fonteGuia: FDM->ImportarGuiaFarmacia(rtl::Trim(edOrigem->Text())); break;
        case fonteSped: FDM->ImportarSpedFiscal(rtl::Trim(edArquivo->Text())); break;
        case fonteQuarv: FDM->ImportarQuarv();
        case fontePDV: FDM->ImportarPDV(rtl::Trim(edArquivo->Text())); break;
        default: break;
        }
    } catch (...) {
        terminar();
        throw;
    }
    terminar();
}

void RegistrarImportar() { RegistrarTela<TFormImportar>("ImportarDados1"); }

}  // namespace quarv
