#pragma once
// "Recibo - Seleção": receipts of payments made or of receivables received,
// by document, dates, person and (payments) creditor.
#include "platform/rtl/DateTime.h"
#include "framework/UnitMSelecRel.h"

namespace ui {
class TRadioGroup;
}

namespace quarv {

class TDMPessoas;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroCampo;
class TframeFiltroDataIniFin;
class TframeFiltroItemDocumento;

class TFormSERecibo : public TFormMSelecRel {
public:
    explicit TFormSERecibo(ui::TComponent* AOwner);
    ~TFormSERecibo() override;

    ui::TRadioGroup* rgTipo = nullptr;   // "Recibo de": Pagamento, Recebimento
    TframeFiltroDataIniFin* FrameData = nullptr;
    TframeFiltroItemDocumento* FrameDocumento = nullptr;
    TFrameFiltroCampoEstrangeiro* FramePessoa = nullptr;
    TframeFiltroCampo* FrameCredor = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    void tipoAlterado();
    TDMPessoas* FDMPessoas = nullptr;
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

void RegistrarSelecaoRecibo();

}  // namespace quarv
