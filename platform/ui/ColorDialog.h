#pragma once
// The colour dialog: the basic colours as swatches, the colour as text (a
// name such as "clBtnFace", "$00BBGGRR" or a decimal number) and as its red,
// green and blue parts, with a sample. TColorDialog shows it modally.
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/Graphics.h"

namespace ui {

class TButton;
class TEdit;
class TShape;
class TSpinEdit;

// The dialog's form (named "dlgCor" so tests can answer it).
class TColorDialogForm : public TForm {
public:
    explicit TColorDialogForm(TComponent* AOwner = nullptr);

    // The swatches, in the order of BasicColors().
    std::vector<TShape*> Paleta;
    TEdit* edCor = nullptr;
    TSpinEdit* edVermelho = nullptr;
    TSpinEdit* edVerde = nullptr;
    TSpinEdit* edAzul = nullptr;
    TShape* shpAmostra = nullptr;
    TButton* btnOk = nullptr;
    TButton* btnCancelar = nullptr;

    // The colour chosen. A system colour stays that reference until its
    // text or one of its parts is changed.
    TColor Cor() const { return cor_; }
    void SetCor(TColor c);

private:
    void mostrar(bool texto, bool partes);
    void textoAlterado();
    void parteAlterada();
    TColor cor_ = clBlack;
    bool atualizando_ = false;
};

// The colours offered as swatches.
const std::vector<TColor>& BasicColors();

// The component: Execute opens the dialog on Color; on OK (with a readable
// colour) Color holds the choice and it answers true. An unreadable text
// says "Cor inválida: ..." and keeps the dialog open.
class TColorDialog : public TComponent {
public:
    explicit TColorDialog(TComponent* AOwner = nullptr) : TComponent(AOwner) {}
    TColor Color = clBlack;
    bool Execute();
};

}  // namespace ui
