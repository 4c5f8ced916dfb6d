#pragma once
// "Índices": the register window of the index values by date; F5 in the
// abbreviation or the name searches the indices, F6 opens their register.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBEdit;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TDMVariacaoIndices;

class TFormVariacaoIndices : public TFormMCadastro {
public:
    explicit TFormVariacaoIndices(ui::TComponent* AOwner);
    TFormVariacaoIndices(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edID = nullptr;
    ui::TDBEdit* edData = nullptr;
    ui::TDBEdit* edSigla = nullptr;
    ui::TDBEdit* edIndice = nullptr;
    ui::TSpeedButton* btnPesquisarIndice = nullptr;
    ui::TDBEdit* edValor = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    TDMVariacaoIndices& Dados();

private:
    void montar();
    void tecla(ui::TKey& Key);
};

// Registers both index windows in the main menu.
void RegistrarTelasIndices();

}  // namespace quarv
