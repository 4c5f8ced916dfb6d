#pragma once
// "CFOP": the CFOP register window, with the CFOP's observation text, tax
// rule, accounting account and the grid of alternative natures.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TDBEdit;
class TDBGrid;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMCFOP;
class TFrameEdicaoConta;
class TframeEdicaoCampoEstrangeiro;

class TFormCFOP : public TFormMCadastro1xN {
public:
    explicit TFormCFOP(ui::TComponent* AOwner);
    TFormCFOP(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCFOP = nullptr;
    ui::TDBEdit* edNaturezaOperacao = nullptr;
    TframeEdicaoCampoEstrangeiro* FrameObsFiscal = nullptr;
    TFrameEdicaoConta* FrameContaContabilEFDContrib = nullptr;
    TframeEdicaoCampoEstrangeiro* FrameTributacao = nullptr;
    ui::TLabel* lbNaturezas = nullptr;
    ui::TDBGrid* grdNatOperacao = nullptr;   // the natures (the detail grid)
    db::TDataSource dsContabilidade;

    TDMCFOP& DMCFOP() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

private:
    void montar();
};

// Makes the CFOP register the screen of its main-menu item.
void RegistrarCFOP();

}  // namespace quarv
