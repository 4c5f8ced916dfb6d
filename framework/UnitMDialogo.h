#pragma once
// The base of the program's modal dialogs: a raised panel for the dialog's
// own controls and the "&Ok" / "&Cancelar" buttons; Enter moves to the next
// control.
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TPanel;
}  // namespace ui

namespace quarv {

class TdlgModelo : public ui::TForm {
public:
    explicit TdlgModelo(ui::TComponent* AOwner = nullptr);

    // For a dialog of another size: the panel at the size given, the buttons
    // under its right edge as this dialog has them.
    void DisporPainel(int Largura, int Altura);

    ui::TPanel* pnlDialog;
    ui::TButton* btnOk;
    ui::TButton* btnCancelar;
};

}  // namespace quarv
