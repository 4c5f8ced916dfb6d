#pragma once
// "Cupons Fiscais": the fiscal coupons of the printers with their items;
// Ctrl+F4 spreads the coupons' discounts again and Ctrl+F5 takes the item
// totals again from quantity and price, over a period of all printers.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBEdit;
class TDBValueComboBox;
}  // namespace ui

namespace quarv {

class TDMCupomFiscal;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormCupomFiscal : public TFormMCadastro1xN {
public:
    explicit TFormCupomFiscal(ui::TComponent* AOwner);
    TFormCupomFiscal(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edData = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameECF = nullptr;   // "ECF", its search and register
    ui::TDBValueComboBox* cbSituacao = nullptr;                  // "Normal" 0, "Cancelado" 1
    ui::TButton* btnSegundaVia = nullptr;   // "Emitir 2ª via do cupom", disabled

    TDMCupomFiscal& DMCupom() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void FormCreate(ui::TObject* Sender) override;
    void DSLocalStateChange(db::TDataSource& Sender) override;
    // Ctrl+F4 / Ctrl+F5 over a period asked for ("Data '…' inválida" for a
    // text that is no date).
    void ExecutarPeriodo(bool Ratear);

private:
    void montar();
    void abrirProduto();
};

// The fiscal-book windows of the main menu: coupons, Z reductions, the ICMS
// and IPI assessments.
void RegistrarTelasLivrosFiscais();

}  // namespace quarv
