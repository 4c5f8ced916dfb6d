#pragma once
// The alert window: item-entry errors and TEF messages in large capitals
// over the sale screen, closed only with Esc, and, when asked to, only after
// the operator or a supervisor shows the right to maintain the terminal.
#include <string>

#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
}

namespace quarv::pdv {

class TFormMsgAlerta : public ui::TForm {
public:
    explicit TFormMsgAlerta(ui::TComponent* owner = nullptr);
    ui::TLabel* lblMsgAlerta;
    ui::TLabel* lblRetornar;

    // Places the window over dono (60 % of its width, 20 % from its left,
    // 40 % from its top; centred on the screen without one), shows the text
    // in capitals and waits for Esc.
    static void Exibir(const std::string& AMsgAlerta, ui::TComponent* AOwner, bool AValidarPermissao);
    // The placement of Exibir over an owner at those bounds.
    static ui::TRect Posicao(const ui::TRect& dono);

    const std::string& MsgAlerta() const { return msg_; }
    void SetMsgAlerta(const std::string& msg);
    bool ValidarPermissao = false;
    // Esc (with the check) and Alt+F4 (swallowed).
    void FormKeyDown(ui::TKey& key, ui::TShiftState shift);

private:
    bool fechando_ = false;
    std::string msg_;
};

}  // namespace quarv::pdv
