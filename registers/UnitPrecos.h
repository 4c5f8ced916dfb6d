/*
 * Declares a single-record window whose controls are public, so that other code can reach them
 * directly.
 */
#pragma once
// "Preços": the price-list register window (inactive lists listed too).
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
}  // namespace ui

namespace quarv {

struct TTela;

class TFormPrecos : public TFormMCadastro {
public:
    explicit TFormPrecos(ui::TComponent* AOwner);
    TFormPrecos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    // Null until montar() fills them, which both constructors do before they return.
    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TDBRadioGroup* rgSituacao = nullptr;
    ui::TDBCheckBox* chkMostrarNaConsulta = nullptr;
    ui::TDBCheckBox* chkPermitirDesconto = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

// The result depends on the user's menu, so test it for null before opening the window.
const TTela* ClasseFormPrecos();

}  // namespace quarv
