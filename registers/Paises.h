#pragma once
// "Países": the countries register window.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBEdit;
}

namespace quarv {

struct TTela;

class TFormPaises : public TFormMCadastro {
public:
    explicit TFormPaises(ui::TComponent* AOwner);
    TFormPaises(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edNome = nullptr;

    TDMCadastro* CriarDM() override;
    // Leaves the focus where it is.
    void AoEntrarEdicao() override;

private:
    void montar();
};

// The window's class when its main-menu item is visible to the user.
const TTela* ClasseFormPaises();

}  // namespace quarv
