/*
 * Builds a modal form with a tick box and three labelled edits, and moves an account's values into
 * the edits and back. EditarContaSIEG creates the form, fills it, shows it, reads it back on OK
 * and frees it. The tick box is not stored with the account: it is worked out from the key and
 * e-mail on opening, and on OK it decides what goes back.
 */
#include "registers/parameters/IntegracaoSIEGCfgDialog.h"

#include <string>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

// The first three letters of the name are cut off to name the label: "edtChaveAPI" gives
// "lbChaveAPI". The edit sits 16 below its label, so y = 32 puts it at 48 to 69, clear of the next
// pair at 74.
ui::TEdit* campo(TdlgIntegracaoSIEGCfg* d, const char* nome, const char* rotulo, int y, ui::TLabel*& l) {
    l = ui::Place<ui::TLabel>(d->pnlDialog, d, std::string("lb") + (nome + 3), 12, y, 200, 15, rotulo);
    auto* e = ui::Place<ui::TEdit>(d->pnlDialog, d, nome, 12, y + 16, 380, 21);
    l->FocusControl = e;
    return e;
}

}  // namespace

TdlgIntegracaoSIEGCfg::TdlgIntegracaoSIEGCfg(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgIntegracaoSIEGCfg");
    SetCaption("Integração SIEG");
    SetClientWidth(420);
    SetClientHeight(220);
    // The base dialog's panel and buttons, placed for this dialog's size: the buttons sit apart from the panel.
    pnlDialog->SetBounds(8, 8, 404, 164);
    btnOk->SetBounds(256, 184, 75, 25);
    btnCancelar->SetBounds(337, 184, 75, 25);
    chkHabilitado = ui::Place<ui::TCheckBox>(pnlDialog, this, "chkHabilitado", 12, 8, 200, 17, "&Habilitar integração");
    chkHabilitado->OnClick = [this](ui::TObject*) { SetHabilitado(chkHabilitado->Checked()); };
    edtChaveAPI = campo(this, "edtChaveAPI", "&Chave da API:", 32, lblChaveAPI);
    edtChaveAPI->SetPasswordChar(U'*');
    edtEmailVinculado = campo(this, "edtEmailVinculado", "&E-mail vinculado:", 74, lblEmailVinculado);
    edtPathLog = campo(this, "edtPathLog", "Caminho do arquivo de log:", 116, lblPathLog);
    // Must come last: it walks the labels and edits created above.
    SetHabilitado(false);
}

bool TdlgIntegracaoSIEGCfg::GetHabilitado() const { return chkHabilitado->Checked(); }

void TdlgIntegracaoSIEGCfg::SetHabilitado(bool Valor) {
    // A click arrives here with the box already at Valor, so the box is set just when code asks
    // for another state.
    if (chkHabilitado->Checked() != Valor) chkHabilitado->SetChecked(Valor);
    for (ui::TControl* c : std::initializer_list<ui::TControl*>{lblChaveAPI, edtChaveAPI, lblEmailVinculado,
                                                                edtEmailVinculado, lblPathLog, edtPathLog})
        c->SetEnabled(Valor);
}

std::string TdlgIntegracaoSIEGCfg::GetChaveAPI() const { return edtChaveAPI->Text(); }
void TdlgIntegracaoSIEGCfg::SetChaveAPI(const std::string& Valor) { edtChaveAPI->SetText(Valor); }
std::string TdlgIntegracaoSIEGCfg::GetEmailVinculado() const { return edtEmailVinculado->Text(); }
void TdlgIntegracaoSIEGCfg::SetEmailVinculado(const std::string& Valor) { edtEmailVinculado->SetText(Valor); }
std::string TdlgIntegracaoSIEGCfg::GetPathLog() const { return edtPathLog->Text(); }
void TdlgIntegracaoSIEGCfg::SetPathLog(const std::string& Valor) { edtPathLog->SetText(Valor); }

bool EditarContaSIEG(TContaSIEG& Conta, ui::TComponent* Dono) {
    auto* d = ui::New<TdlgIntegracaoSIEGCfg>(Dono);
    d->SetHabilitado(!Conta.ChaveAPI.empty() && !Conta.Email.empty());
    d->SetChaveAPI(Conta.ChaveAPI);
    d->SetEmailVinculado(Conta.Email);
    d->SetPathLog(Conta.PathLog);
    const bool ok = d->ShowModal() == ui::mrOk;
    if (ok) {
        if (d->GetHabilitado()) {
            Conta = {d->GetChaveAPI(), d->GetEmailVinculado(), d->GetPathLog()};
        } else {
            // With the key empty, the next opening shows the box clear.
            Conta.ChaveAPI.clear();
            Conta.Email.clear();
        }
    }
    ui::Free(d);
    return ok;
}

}  // namespace quarv
