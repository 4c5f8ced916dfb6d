#pragma once
// The register windows of the small tables a product refers to: "Unidades
// de Medida", "Marcas" and "Seções". Each works on its own register module;
// the product window and the section frames open them through the
// accessors below, so a register hidden from the user's menu is offered
// nowhere.
#include "framework/UnitMCadastro.h"

namespace ui {
class TDBCheckBox;
class TDBEdit;
class TDBMemo;
}  // namespace ui

namespace quarv {

struct TTela;

class TFormUnidades : public TFormMCadastro {
public:
    explicit TFormUnidades(ui::TComponent* AOwner);
    TFormUnidades(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edUnidade = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TDBEdit* edFator = nullptr;
    ui::TDBEdit* edUnidadeReduzida = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

class TFormMarcas : public TFormMCadastro {
public:
    explicit TFormMarcas(ui::TComponent* AOwner);
    TFormMarcas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

// "Comissão relativa" is typed only when commissions are by section
// (commission type 'F').
class TFormSecoes : public TFormMCadastro {
public:
    explicit TFormSecoes(ui::TComponent* AOwner);
    TFormSecoes(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TDBEdit* edComissao = nullptr;
    ui::TDBMemo* mmObservacoes = nullptr;
    ui::TDBCheckBox* ckBalanca = nullptr;
    ui::TDBCheckBox* ckSeriacaoUnica = nullptr;

    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;

private:
    void montar();
};

// Each window's class when its menu item is visible to the user.
const TTela* ClasseFormUnidades();
const TTela* ClasseFormMarcas();
const TTela* ClasseFormSecoes();
// Offers the three windows to the main menu.
void RegistrarTelasCadastrosProduto();

}  // namespace quarv
