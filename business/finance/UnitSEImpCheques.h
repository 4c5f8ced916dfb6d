#pragma once
// "Impressão de cheques - Seleção": the company's cheques of an account by
// number, entry and issue date, printed on the account's print type.
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TComboBox;
class TEdit;
class TSpeedButton;
class TSpinEdit;
}  // namespace ui

namespace quarv {

class TframeFiltroConta;
class TframeFiltroDataIniFin;
struct TSelecaoCheques;

class TFormSEImpCheques : public TFormMSelecRel {
public:
    explicit TFormSEImpCheques(ui::TComponent* AOwner);

    TframeFiltroConta* FrameConta = nullptr;
    ui::TEditNumero* edChequeIni = nullptr;
    ui::TEditNumero* edChequeFin = nullptr;
    ui::TEditNumero* edLancIni = nullptr;
    ui::TEditNumero* edLancFin = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TComboBox* cbTipo = nullptr;
    ui::TEdit* edLayout = nullptr;
    ui::TSpeedButton* btnLayout = nullptr;
    ui::TSpinEdit* edFolha = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The account's print type and layout into the boxes.
    void CarregarConfiguracao();
    TSelecaoCheques Selecao() const;

private:
    rtl::TDateTime FInicial = 0, FFinal = 0;
    void tipoAlterado();
};

void RegistrarImpressaoCheques();

}  // namespace quarv
