#pragma once
// "Despesas / receitas": the expenses and revenues register window.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBCheckBox;
class TDBComboBox;
class TDBEdit;
class TGroupBox;
class TMenuItem;
}  // namespace ui

namespace quarv {

struct TTela;

class TFormDespesa : public TFormMCadastro {
public:
    explicit TFormDespesa(ui::TComponent* AOwner);
    TFormDespesa(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edDespesa = nullptr;
    ui::TDBComboBox* cbGrupo = nullptr;
    ui::TDBCheckBox* ckOperacional = nullptr;
    ui::TGroupBox* gbDRE = nullptr;
    ui::TDBComboBox* cbGrupoDRE = nullptr;
    ui::TDBComboBox* cbSubgrupoDRE = nullptr;
    ui::TMenuItem* HierarquiaDespesas1 = nullptr;      // "Hierarquia de despesas e receitas..."
    ui::TMenuItem* HierarquiaDespesasDRE1 = nullptr;   // "Hierarquia de despesas no DRE..."

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    // The income-statement groups and sub-groups of the settings.
    void FormCreate(ui::TObject* Sender) override;
    // The expense groups, read again at each activation.
    void FormActivate(ui::TObject* Sender) override;

private:
    void montar();
    void relatorioDRE();
};

// The window's class when its main-menu item is visible to the user.
const TTela* ClasseFormDespesa();

}  // namespace quarv
