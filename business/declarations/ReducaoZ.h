#pragma once
// "Redução Z": the Z reductions of the fiscal printers with their partial
// totalisers.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TGroupBox;
}

namespace quarv {

class TDMReducaoZ;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormReducaoZ : public TFormMCadastro1xN {
public:
    explicit TFormReducaoZ(ui::TComponent* AOwner);
    TFormReducaoZ(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    // The printer ("ECF"): its code, or its description typed to search.
    TframeEdicaoCampoEstrangeiroLabelTop* FrameECF = nullptr;
    ui::TGroupBox* gbTotalizadores = nullptr;
    // Enabled while a stored reduction is shown; the second names its day.
    ui::TButton* btnSegundaVia = nullptr;
    ui::TButton* btnFitaDetalhe = nullptr;

    TDMReducaoZ& DMReducaoZ() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

private:
    void montar();
    void atualizarBotoes();
};

}  // namespace quarv
