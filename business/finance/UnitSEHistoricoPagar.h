#pragma once
// "Histórico de contas a pagar - Seleção": the payables entered in a period
// by creditor, expense and group, of the kinds of creditor asked for, with
// what was paid on them ("Pagar3"); the row kind and the date base chosen
// are remembered for the next run.
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TGroupBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TDMPessoas2;
class TFrameFiltroCampoEstrangeiro;
class TframeFiltroCampo;
class TframeFiltroDataIniFin;

class TFormSEHistoricoPagar : public TFormMSelecRel {
public:
    explicit TFormSEHistoricoPagar(ui::TComponent* AOwner);
    ~TFormSEHistoricoPagar() override;

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    TFrameFiltroCampoEstrangeiro* FrameCredor1 = nullptr;
    TframeFiltroCampo* FrameCredor2 = nullptr;
    TframeFiltroCampo* FrameDespesa = nullptr;
    TframeFiltroCampo* FrameGrupo = nullptr;
    ui::TCheckBox* chkAgruparCredor = nullptr;
    ui::TCheckBox* chkAgruparDespesaGrupo = nullptr;
    ui::TGroupBox* gbFornecedor = nullptr;
    ui::TCheckBox* chkCooperado = nullptr;
    ui::TCheckBox* chkFornecedor = nullptr;
    ui::TCheckBox* chkAvulso = nullptr;
    ui::TComboBox* cbTipo = nullptr;
    ui::TRadioGroup* rgTipoData = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
    TDMPessoas2* FDMPessoas = nullptr;
    bool FTrocando = false;
};

void RegistrarSelecaoHistoricoPagar();

}  // namespace quarv
