#pragma once
// "Suprimento" / "Sangria": money put into or taken out of the cash drawer,
// recorded as an entry of the cash account and printed as a voucher. With
// "pdv.habilitar_campos_contabeis" on it also asks the expense, group and
// cost centre; otherwise the kind's defaults are used.
#include <string>

#include "platform/rtl/Currency.h"
#include "platform/ui/Forms.h"

namespace dev {
class TREZoPosPrinter;
}
namespace ui {
class TButton;
class TComboBox;
class TEdit;
class TEditNumero;
class TEditMoeda;
class TPanel;
}  // namespace ui

namespace quarv::pdv {

class TDMDados;

enum TTipoLancamento { tlSuprimento, tlSangria };

class TFormSuprimentoSangria : public ui::TForm {
public:
    // Impressora: the receipt printer, or null for the report printer
    // (the graphic model).
    TFormSuprimentoSangria(ui::TComponent* AOwner, TDMDados& Dados, dev::TREZoPosPrinter* Impressora);

    ui::TEditNumero* edFormaPagto = nullptr;
    ui::TEdit* edDescricaoFormaPagto = nullptr;
    ui::TEditMoeda* edValorPago = nullptr;
    ui::TEdit* edDiscriminacao = nullptr;
    ui::TPanel* pnContabil = nullptr;
    ui::TComboBox* cbDespesa = nullptr;
    ui::TComboBox* cbGrupo = nullptr;
    ui::TEdit* edCCusto = nullptr;
    ui::TEdit* edDescricaoCCusto = nullptr;
    ui::TButton* btnOK = nullptr;
    ui::TButton* btnCancelar = nullptr;

    TTipoLancamento TipoLancamento() const { return FTipo; }
    // The caption and the kind's defaults.
    void SetTipoLancamento(TTipoLancamento Tipo);
    // The sale screen's receipt mode (1 NFC-e: the amount in red; else navy).
    void SetModoImpressao(int Modo);
    int ModoImpressao() const { return FModo; }
    void btnOKClick();
    // The searches of F5 on the payment method and the cost centre.
    void PesquisarFormaPagamento();
    void PesquisarCentroCusto();

private:
    void mostrarFormaPagamento();
    void mostrarCentroCusto();
    TDMDados& FDados;
    dev::TREZoPosPrinter* FImpressora;
    TTipoLancamento FTipo = tlSuprimento;
    int FModo = 1;
    bool FGravado = false;   // recorded, not yet printed
};

}  // namespace quarv::pdv
