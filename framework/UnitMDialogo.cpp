/*
 * Lays out the dialog at its default size and anchors it so that the panel grows with the window
 * while the buttons keep to the lower right corner. The buttons close it through their
 * ModalResult, and Escape acts as btnCancelar.
 */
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

    pnlDialog = ui::Place<ui::TPanel>(this, this, "pnlDialog", 8, 8, 436, 264);
    pnlDialog->SetBevelOuter(ui::bvRaised);
    pnlDialog->SetBevelInner(ui::bvLowered);
    pnlDialog->SetAnchors(ui::akLeft | ui::akTop | ui::akRight | ui::akBottom);

    btnOk = ui::Place<ui::TButton>(this, this, "btnOk", 288, 282, 75, 25, "&Ok");
    btnOk->ModalResult = ui::mrOk;
    btnOk->SetAnchors(ui::akRight | ui::akBottom);

    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 369, 282, 75, 25, "&Cancelar");
    btnCancelar->ModalResult = ui::mrCancel;
    btnCancelar->Cancel = true;
    btnCancelar->SetAnchors(ui::akRight | ui::akBottom);
}

void TdlgModelo::DisporPainel(int Largura, int Altura) {
    // The panel and buttons of the dialog, for a size of its own.
    pnlDialog->SetBounds(8, 8, Largura, Altura);
    // For the default 436 by 264 this gives 288 and 282, as in the constructor. btnCancelar ends
    // at Largura + 8, the panel's right edge.
    btnOk->SetBounds(Largura - 148, Altura + 18, 75, 25);
    btnCancelar->SetBounds(Largura - 67, Altura + 18, 75, 25);
}

}  // namespace quarv
