#pragma once
// "Contas": the accounts register window with the wallets grid.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBRadioGroup;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TDMContas;

class TFormContas : public TFormMCadastro1xN {
public:
    explicit TFormContas(ui::TComponent* AOwner);
    TFormContas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBRadioGroup* CBTipo = nullptr;
    ui::TDBRadioGroup* cbSituacao = nullptr;
    ui::TGroupBox* gbBancaria = nullptr;
    ui::TButton* btnPermissoes = nullptr;
    ui::TButton* btnIntegracaoPIX = nullptr;
    ui::TButton* btnIntegracaoBoleto = nullptr;

    TDMContas* DMContas() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The groups that may use the account, saved with it.
    void btnPermissoesClick();

private:
    void montar();
};

}  // namespace quarv
