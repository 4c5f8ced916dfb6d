#pragma once
// "Contas": the accounts register window with the wallets grid.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBRadioGroup;
class TDBValueComboBox;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TDMContas;
class TframeEdicaoCampoEstrangeiroLabelTop;
struct TTela;

class TFormContas : public TFormMCadastro1xN {
public:
    explicit TFormContas(ui::TComponent* AOwner);
    TFormContas(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBRadioGroup* CBTipo = nullptr;
    ui::TDBRadioGroup* cbSituacao = nullptr;
    ui::TDBEdit* edData = nullptr;
    ui::TDBValueComboBox* cbNatureza = nullptr;
    ui::TGroupBox* gbBancaria = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameBanco = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameOwner = nullptr;       // the classification stands for the code
    TframeEdicaoCampoEstrangeiroLabelTop* FrameTitular = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameInstituicao = nullptr;
    ui::TButton* btnPermissoes = nullptr;
    ui::TButton* btnIntegracaoPIX = nullptr;
    ui::TButton* btnIntegracaoBoleto = nullptr;

    TDMContas* DMContas() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // A new bank account saved: offered to the methods that have none.
    void BtGravarClick(ui::TObject* Sender) override;
    // The groups that may use the account, saved with it.
    void btnPermissoesClick();
    void PesquisarOwner();

private:
    void montar();
};

// The accounts window, while the main menu offers it to the user.
const TTela* ClasseFormContas();

}  // namespace quarv
