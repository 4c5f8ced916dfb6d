#pragma once
// "Emissão de cobrança - Seleção": the collection notes by number, collector
// and issue period, as a listing, a collection letter or a receipt in two
// copies; the choices are kept per user.
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TFrameFiltroCobranca;
class TFrameFiltroFuncionario;
class TframeFiltroDataIniFin;

class TFormSECobranca : public TFormMSelecRel {
public:
    explicit TFormSECobranca(ui::TComponent* AOwner);

    TFrameFiltroCobranca* FrameCobranca = nullptr;
    TFrameFiltroFuncionario* FrameCobrador = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TCheckBox* chkMostrarQuitadas = nullptr;
    ui::TRadioGroup* rgOrdenacao = nullptr;
    ui::TRadioGroup* rgCnpjCpf = nullptr;
    ui::TRadioGroup* rgRelatorio = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

void RegistrarSelecaoCobranca();

}  // namespace quarv
