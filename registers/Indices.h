/*
 * Declares a register form whose edits are created by montar from either constructor, with CriarDM
 * supplying its data module and AoEntrarEdicao placing the focus when editing begins.
 */
#pragma once
// "Índices": the register window of the economic indices.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBEdit;
}

namespace quarv {

class TFormIndices : public TFormMCadastro {
public:
    explicit TFormIndices(ui::TComponent* AOwner);
    TFormIndices(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edID = nullptr;
    ui::TDBEdit* edSigla = nullptr;
    ui::TDBEdit* edIndice = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

}  // namespace quarv
