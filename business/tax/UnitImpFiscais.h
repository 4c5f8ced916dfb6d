#pragma once
// "Impressoras Fiscais": the fiscal printers with the index of each taxed
// rule and of each payment form in them.
#include "framework/Interfaces.h"
#include "framework/UnitMCadastro1xN.h"

namespace ui {
class TButton;
class TDBGrid;
class TDBSpinEdit;
class TDBValueComboBox;
class TGroupBox;
}  // namespace ui

namespace quarv {

class TDMImpFiscais;

class TFormImpFiscais : public TFormMCadastro1xN {
public:
    explicit TFormImpFiscais(ui::TComponent* AOwner);
    TFormImpFiscais(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar);

    ui::TDBValueComboBox* cbModelo = nullptr;   // the seven models, 1 to 7
    ui::TGroupBox* gbInformacoes = nullptr;     // "Informações da impressora"
    ui::TDBSpinEdit* edNrCaixa = nullptr;
    ui::TGroupBox* gbSoftwareBasico = nullptr;
    ui::TGroupBox* gbContribuinte = nullptr;     // "Contribuinte atual"
    ui::TGroupBox* gbTributacoes = nullptr;
    ui::TGroupBox* gbFormasPagto = nullptr;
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
