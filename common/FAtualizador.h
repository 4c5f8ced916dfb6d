#pragma once
// The settings window of the update from a network folder: where the updated
// program lies.
#include "platform/ui/Dialogs.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TFAtualizador : public ui::TForm {
public:
    explicit TFAtualizador(ui::TComponent* AOwner);
    ui::TRadioButton* rbRedeLocal;
    ui::TRadioButton* rbWeb;
    ui::TLabel* lblExecutavel;
    ui::TEdit* edExecutavel;   // "Executável atualizado"
    ui::TButton* btnLocalizar;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;
    ui::TOpenDialog* dlgAbrir;

private:
    void btnLocalizarClick();
    void btnOKClick();
};

// Makes the main menu's "Atualizador" item open the window.
void RegistrarJanelaAtualizador();

}  // namespace quarv
