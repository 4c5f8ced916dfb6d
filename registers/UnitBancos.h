#pragma once
// "Bancos": the banks register window.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBEdit;
}

namespace quarv {

struct TTela;

class TFormBancos : public TFormMCadastro {
public:
    explicit TFormBancos(ui::TComponent* AOwner);
    TFormBancos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edNumBanco = nullptr;
    ui::TDBEdit* edNome = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

// The window's class when its main-menu item is visible to the user.
const TTela* ClasseFormBancos();

}  // namespace quarv
