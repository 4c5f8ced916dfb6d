#pragma once
// "Redução Z": the Z reductions of the fiscal printers with their partial
// totalisers.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TDBEdit;
}

namespace quarv {

class TDMReducaoZ;

class TFormReducaoZ : public TFormMCadastro1xN {
public:
    explicit TFormReducaoZ(ui::TComponent* AOwner);
    TFormReducaoZ(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edECF = nullptr;

    TDMReducaoZ& DMReducaoZ() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;

private:
    void montar();
};

}  // namespace quarv
