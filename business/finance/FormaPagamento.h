#pragma once
// "Formas de pagamento": the payment-methods window; only the settings of
// the chosen kind of method are offered; the nine built-in methods keep
// their code, description and abbreviation and cannot be deleted.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TDBComboBox;
class TDBEdit;
class TDBRadioGroup;
class TPanel;
class TDBCheckBox;
class TLabel;
}  // namespace ui

namespace quarv {

class TDMFormaPagamento;
class TframeEdicaoCampoEstrangeiroLabelTop;

class TFormFormaPagamento : public TFormMCadastro1xN {
public:
    explicit TFormFormaPagamento(ui::TComponent* AOwner);
    TFormFormaPagamento(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TDBEdit* edSigla = nullptr;
    ui::TDBRadioGroup* cbTipo = nullptr;
    ui::TDBComboBox* cbTipoNFCe = nullptr;
    ui::TPanel* pnAVista = nullptr;
    ui::TPanel* pnAPrazo = nullptr;
    ui::TDBRadioGroup* cbTipoConta = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameConta = nullptr;   // the account by its number
    ui::TDBEdit* edTaxaAdm = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameConvenioAVista = nullptr;
    ui::TDBRadioGroup* cbTipoConvenio = nullptr;
    TframeEdicaoCampoEstrangeiroLabelTop* FrameConvenioAPrazo = nullptr;
    ui::TDBCheckBox* chkHerdarTaxa = nullptr;
    // Shown for a method paid into a bank account chosen at each payment
    // (as the cards, PIX and deposit ship): the account it still needs.
    ui::TLabel* lbContaBancaria = nullptr;

    TDMFormaPagamento* DMForma() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void AtualizaBotoes() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;
    // The panels and controls of the kind on screen.
    void AplicarRegras();

private:
    void montar();
};

}  // namespace quarv
