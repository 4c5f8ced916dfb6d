#pragma once
// "Histórico de contas a receber": the receipts of a period by debtor,
// revenue and group, complete ("Receber5") or as totals ("Receber7"),
// grouped by debtor or by revenue and group.
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMPessoas2;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroCampo;
class TframeFiltroDataIniFin;

class TFormSEHistoricoReceber : public TFormMSelecRel {
public:
    explicit TFormSEHistoricoReceber(ui::TComponent* AOwner);
    ~TFormSEHistoricoReceber() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameDevedor = nullptr;
    TframeFiltroCampo* FrameReceita = nullptr;
    TframeFiltroCampo* FrameGrupo = nullptr;
    ui::TCheckBox* chkAgruparReceitaGrupo = nullptr;
    ui::TCheckBox* chkAgruparDevedor = nullptr;
    ui::TRadioGroup* rgTipoRelatorio = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The two groupings exclude each other; both may be off.
    void chkAgruparDevedorClick();
    void chkAgruparReceitaGrupoClick();

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    TDMPessoas2* FDMPessoas = nullptr;
};

void RegistrarSelecaoHistoricoReceber();

}  // namespace quarv
