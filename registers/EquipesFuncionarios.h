/*
 * Declares a form that adds two boxes to TFormMCadastro and overrides its choice of data module
 * and its entry into editing.
 */
#pragma once
// "Equipes de Funcionários": the teams register window.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBEdit;
}

namespace quarv {

struct TTela;

class TFormEquipesFuncionarios : public TFormMCadastro {
public:
    explicit TFormEquipesFuncionarios(ui::TComponent* AOwner);
    TFormEquipesFuncionarios(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    // Both stay null until montar() runs in the constructor's body.
    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edNome = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

const TTela* ClasseFormEquipesFuncionarios();

}  // namespace quarv
