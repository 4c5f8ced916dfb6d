#pragma once
// "Modelos de Documentos Fiscais": the register screen of the fiscal
// document models.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBEdit;
}

namespace quarv {

class TFormModeloDF : public TFormMCadastro {
public:
    explicit TFormModeloDF(ui::TComponent* AOwner);
    TFormModeloDF(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edModelo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TDBEdit* edCodigoDominio = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

// The tax registers' screens of the main menu.
void RegistrarTelasTributos();

}  // namespace quarv
