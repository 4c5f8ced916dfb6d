#pragma once
// "Prazos de pagamento": the payment-terms window with the instalment grid.
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
class TDBSpinEdit;
class TLabel;
class TMenuItem;
}  // namespace ui

namespace quarv {

struct TTela;

class TDMPrazos;

class TFormPrazos : public TFormMCadastro1xN {
public:
    explicit TFormPrazos(ui::TComponent* AOwner);
    TFormPrazos(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBEdit* edCodigo = nullptr;
    ui::TDBEdit* edDescricao = nullptr;
    ui::TDBEdit* edTaxa = nullptr;
    ui::TDBRadioGroup* rgTipoVenda = nullptr;
    ui::TDBSpinEdit* edQtdParcelas = nullptr;
    ui::TDBRadioGroup* rgSituacao = nullptr;
    ui::TDBRadioGroup* rgModificador = nullptr;
    ui::TLabel* lbAmortizacao = nullptr;
    ui::TDBEdit* edAmortizacao = nullptr;
    ui::TLabel* lbComissaoRelativa = nullptr;
    ui::TDBEdit* edComissaoRelativa = nullptr;
    ui::TDBRadioGroup* rgAjusteVencimento = nullptr;
    ui::TDBCheckBox* ckIguais = nullptr;
    ui::TDBCheckBox* ckDataEspecifica = nullptr;
    ui::TDBCheckBox* ckEntrada = nullptr;
    ui::TDBCheckBox* ckArredondar = nullptr;
    ui::TMenuItem* TaxasIguais1 = nullptr;          // "&Taxas iguais"
    ui::TMenuItem* TaxasIguaisAPartir1 = nullptr;   // "Taxas iguais a partir daqui"

    TDMPrazos* DMPrazos() const;
    TDMCadastro* CriarDM() override;
    void AoEntrarEdicao() override;
    void DSLocalDataChange(db::TDataSource& Sender, db::TField* Field) override;

    // The sale type decides which controls are offered.
    void AplicarRegraControles();
    // The grid's columns follow the term's options, then the control rule.
    void AplicarColunas();

private:
    void montar();
};

// The window's class when its main-menu item is visible to the user.
const TTela* ClasseFormPrazos();

}  // namespace quarv
