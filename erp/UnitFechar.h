#pragma once
// The shutdown countdown a station's "fechar" starts at every running
// program: 30 seconds, then every register form is asked to close and the
// program ends, unless the user cancels; "Encerrar agora!" ends it at the
// next second.
#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TLabel;
class TTimer;
}  // namespace ui

namespace quarv {

class TFormFechar : public ui::TForm {
public:
    explicit TFormFechar(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lblMensagem;
    ui::TLabel* lblContagem;
    ui::TButton* btnEncerrar;
    ui::TButton* btnCancelar;
    ui::TTimer* tmrContagem;

    int Segundos() const { return segundos_; }
    bool Cancelado() const { return cancelado_; }

    void tmrContagemTimer();
    void btnEncerrarClick();
    void btnCancelarClick();
    // Asks every open register form to close and the application to end.
    void Encerrar();

    // Shows the countdown modally; a second "fechar" while one counts is
    // ignored. Returns when the window closed.
    static void Mostrar();

private:
    int segundos_ = 30;
    bool cancelado_ = false;
};

}  // namespace quarv
