#pragma once
// A row of three small buttons (new, edit, remove) that only hands its
// clicks to the owner.
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"

namespace quarv {

class TFrameBotoesEdicaoPeq : public ui::TFrame {
public:
    explicit TFrameBotoesEdicaoPeq(ui::TComponent* AOwner = nullptr);

    ui::TSpeedButton* btnNovo;
    ui::TSpeedButton* btnAlterar;
    ui::TSpeedButton* btnExcluir;

    // Each raised with the clicked button as sender, when assigned.
    ui::TNotifyEvent OnNovoClick;
    ui::TNotifyEvent OnAlterarClick;
    ui::TNotifyEvent OnExcluirClick;
};

}  // namespace quarv
