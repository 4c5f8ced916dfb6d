/*
 * Counts down in a modal window and ends the program unless the user cancels. The one-second timer
 * drives it: tmrContagemTimer lowers segundos_ and at zero stops the timer and calls Encerrar. The
 * buttons only change state, one by shortening the count, the other by stopping the timer and
 * closing the window. Mostrar creates and frees the window and lets one countdown run at a time.
 */
#include "erp/UnitFechar.h"

#include <vector>

#include "framework/UnitMCadastro.h"
#include "platform/rtl/Format.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormFechar::TFormFechar(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormFechar");
    SetCaption("Encerrar aplicação");
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    SetClientWidth(420);
    SetClientHeight(130);

    lblMensagem = ui::Place<ui::TLabel>(this, this, "lblMensagem", 16, 16, 388, 20,
                                        "Uma estação solicitou o fechamento do sistema");

    lblContagem = ui::Place<ui::TLabel>(this, this, "lblContagem", 16, 44, 388, 20,
                                        "O sistema será encerrado automaticamente em 30 segundos!");

    btnEncerrar = ui::Place<ui::TButton>(this, this, "btnEncerrar", 120, 84, 130, 30, "Encerrar agora!");
    btnEncerrar->OnClick = [this](ui::TObject*) { btnEncerrarClick(); };

    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 260, 84, 130, 30, "Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->OnClick = [this](ui::TObject*) { btnCancelarClick(); };

    tmrContagem = new ui::TTimer(this);
    tmrContagem->SetName("tmrContagem");
    tmrContagem->SetInterval(1000);
    tmrContagem->SetOnTimer([this](ui::TObject*) { tmrContagemTimer(); });
}

void TFormFechar::tmrContagemTimer() {
    --segundos_;
    lblContagem->SetCaption(
        rtl::Format("O sistema será encerrado automaticamente em %d segundos!", {segundos_}));
    if (segundos_ <= 0) {
        // Stopped first: a register form closed by Encerrar may hold a dialog open, and further
        // ticks would call Encerrar again.
        tmrContagem->SetEnabled(false);
        if (!cancelado_) Encerrar();
    }
}

// The next tick takes 1 to 0 and ends through the same path as the countdown.
void TFormFechar::btnEncerrarClick() { segundos_ = 1; }

void TFormFechar::btnCancelarClick() {
    cancelado_ = true;
    tmrContagem->SetEnabled(false);
    SetModalResult(ui::mrCancel);
}

void TFormFechar::Encerrar() {
    // The register forms are asked to close; each may first settle its
    // pending changes with the user.
    std::vector<ui::TCustomForm*> abertos;
    // Collected before closing starts, since a closing form can change the Screen list being
    // walked.
    for (int i = 0; i < ui::Screen().FormCount(); ++i)
        if (auto* f = dynamic_cast<TFormMCadastro*>(ui::Screen().Forms(i))) abertos.push_back(f);
    for (ui::TCustomForm* f : abertos) {
        bool aindaAberto = false;
        // Closing one form may have freed another, so the pointer is only compared until it is
        // found on the Screen again.
        for (int i = 0; i < ui::Screen().FormCount(); ++i) aindaAberto |= ui::Screen().Forms(i) == f;
        if (aindaAberto) f->Close();
    }
    ui::Application().Terminate();
    SetModalResult(ui::mrAbort);
}

namespace {
// Up while ShowModal runs. It is lowered on the exception path too, or later requests would be
// ignored.
bool contando = false;
}

void TFormFechar::Mostrar() {
    if (contando) return;
    contando = true;
    auto* form = new TFormFechar(nullptr);
    try {
        form->ShowModal();
    } catch (...) {
        contando = false;
        ui::Free(form);
        throw;
    }
    contando = false;
    ui::Free(form);
}

}  // namespace quarv
