#include "framework/UnitMDialogo.h"

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TdlgModelo::TdlgModelo(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("dlgModelo");
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(452);
    SetClientHeight(317);
    KeyPreview = true;
    EnterAsTab = true;

    pnlDialog = new ui::TPanel(this);
    pnlDialog->SetName("pnlDialog");
    pnlDialog->SetCaption("");
    pnlDialog->SetParent(this);
    pnlDialog->SetBounds(8, 8, 436, 264);
    pnlDialog->SetBevelOuter(ui::bvRaised);
    pnlDialog->SetBevelInner(ui::bvLowered);
    pnlDialog->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);

    btnOk = new ui::TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetCaption("&Ok");
    btnOk->SetParent(this);
    btnOk->SetBounds(288, 282, 75, 25);
    btnOk->ModalResult = ui::mrOk;
    btnOk->SetAnchors(ui::akRight | ui::akBottom);

    btnCancelar = new ui::TButton(this);
    btnCancelar->SetName("btnCancelar");
    btnCancelar->SetCaption("&Cancelar");
    btnCancelar->SetParent(this);
    btnCancelar->SetBounds(369, 282, 75, 25);
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    btnCancelar->SetAnchors(ui::akRight | ui::akBottom);
}

}  // namespace quarv
