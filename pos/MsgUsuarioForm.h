#pragma once
// The status window of a card payment ("Status Pagamento"): one for the
// whole program, over the sale screen while the TEF works. A key pressed on
// it goes to the sale screen, so that Esc there cancels the wait.
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
class TPanel;
class TShape;
}  // namespace ui

namespace quarv::pdv {

class TFormMsgUsuario : public ui::TForm {
public:
    explicit TFormMsgUsuario(ui::TComponent* owner = nullptr);
    ui::TShape* shpMoldura;
    ui::TPanel* pnlTitulo;
    ui::TLabel* lblStatus;
    const std::string& Status() const;
    void SetStatus(const std::string& texto);
};

// The window, made on first use and owned by the application.
TFormMsgUsuario& FormMsgUsuario();
// The window when made, without making it.
TFormMsgUsuario* FormMsgUsuarioExistente();

}  // namespace quarv::pdv
