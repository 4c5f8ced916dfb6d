#pragma once
// "Bancos": the banks register window.
#include <optional>

#include "framework/UnitMCadastro.h"

namespace ui {
class TDBEdit;
}

namespace quarv {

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
std::optional<TClasseFormCadastro> ClasseFormBancos();

}  // namespace quarv
