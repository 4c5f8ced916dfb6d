/*
 * Keeps one borderless status window for the whole program and hands its keys to the main form.
 * FormMsgUsuario creates it on the first call and later calls get the same one, while
 * FormMsgUsuarioExistente may return null.
 */
#include "pos/MsgUsuarioForm.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"

namespace quarv::pdv {

namespace {
TFormMsgUsuario*& Instancia() {
    static TFormMsgUsuario* f = nullptr;
    return f;
}
}  // namespace

TFormMsgUsuario::TFormMsgUsuario(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FormMsgUsuario");
    SetCaption("Status");
    SetBorderStyle(ui::bsNone);
    SetPosition(ui::poMainFormCenter);
    SetClientWidth(481);
    SetClientHeight(86);
    SetColor(ui::clWhite);
    KeyPreview = true;
    MeantOverlaps = {"shpMoldura/pnlTitulo", "shpMoldura/lblStatus"};
    shpMoldura = CriarControle<ui::TShape>(this, this, "shpMoldura", 0, 0, 481, 86);
    shpMoldura->SetAlign(ui::alClient);
    pnlTitulo = CriarControle<ui::TPanel>(this, this, "pnlTitulo", 1, 1, 479, 24, "Status Pagamento");
    pnlTitulo->SetColor(ui::clSilver);
    lblStatus = CriarControle<ui::TLabel>(this, this, "lblStatus", 10, 32, 461, 46);
    lblStatus->AutoSize = false;
    lblStatus->WordWrap = true;
    lblStatus->Alignment = ui::taCenter;
    // The sale screen handles the keys typed here (Esc cancels the wait).
    OnKeyDown = [](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
        // The main form's key list goes first; its OnKeyDown runs just when RunKey returns false.
        // The key travels by reference, so a handler that zeroes it also swallows it here.
        ui::TCustomForm* principal = ui::Application().MainForm();
        if (principal && !principal->RunKey(k, s) && principal->OnKeyDown) principal->OnKeyDown(principal, k, s);
    };
}

const std::string& TFormMsgUsuario::Status() const { return lblStatus->Caption(); }

void TFormMsgUsuario::SetStatus(const std::string& texto) { lblStatus->SetCaption(texto); }

TFormMsgUsuario& FormMsgUsuario() {
    if (!Instancia()) {
        Instancia() = new TFormMsgUsuario(&ui::Application());
        // Destroying the window clears the shared pointer, so the next call makes a new window
        // instead of returning a dangling one.
        Instancia()->OnDestroy = [](ui::TObject*) { Instancia() = nullptr; };
    }
    return *Instancia();
}

TFormMsgUsuario* FormMsgUsuarioExistente() { return Instancia(); }

}  // namespace quarv::pdv
