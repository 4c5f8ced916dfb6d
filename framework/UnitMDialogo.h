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

    ui::TPanel* pnlDialog;
    ui::TButton* btnOk;
    ui::TButton* btnCancelar;
};

}  // namespace quarv
