#pragma once
// "Impressoras Fiscais": the fiscal printers with the index of each taxed
// rule and of each payment form in them.
#include "framework/Interfaces.h"
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBGrid;
class TTabSheet;
}  // namespace ui

namespace quarv {

class TDMImpFiscais;

class TFormImpFiscais : public TFormMCadastro1xN {
public:
    explicit TFormImpFiscais(ui::TComponent* AOwner);
    TFormImpFiscais(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edDescricao = nullptr;
    ui::TTabSheet* tsFormasPagto = nullptr;
    ui::TDBGrid* grdFormasPagto = nullptr;
    db::TDataSource dsFormasPagto;
    ui::TButton* btnCapturar = nullptr;               // disabled
    ui::TButton* btnProgramarFormasPagto = nullptr;   // disabled

    TDMImpFiscais& DMImpFiscais() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

private:
    void montar();
};

// The window the coupon and Z-reduction windows open for a printer (null when
// the menu does not offer it).
const TTela* ClasseFormImpFiscais();

}  // namespace quarv
