#pragma once
// "Cor": picks a colour from the standard palette or as typed (a colour
// name such as "clBtnFace", "$00BBGGRR" or a decimal number), with a sample
// of the colour chosen. The parameters window uses it for the background
// colour of the main window.
#include <vector>

#include "framework/UnitMDialogo.h"
#include "platform/ui/Graphics.h"

namespace ui {
class TEdit;
class TShape;
}  // namespace ui

namespace quarv {

class TdlgCor : public TdlgModelo {
public:
    explicit TdlgCor(ui::TComponent* AOwner = nullptr);

    ui::TEdit* edCor = nullptr;
    ui::TShape* shpAmostra = nullptr;
    // The palette's swatches, in the order of PaletaCores().
    std::vector<ui::TShape*> Paleta;

    ui::TColor Cor() const { return FCor; }
    void SetCor(ui::TColor Valor);

private:
    void textoAlterado();
    ui::TColor FCor = ui::clBtnFace;
    bool FAtualizando = false;
};

// The colours offered as swatches.
const std::vector<ui::TColor>& PaletaCores();
// Shows the dialog on the colour; OK with a readable colour stores it in
// Cor and answers true; an unreadable text says so and keeps the dialog open.
bool EscolherCor(ui::TColor& Cor, ui::TComponent* Dono = nullptr);

}  // namespace quarv
