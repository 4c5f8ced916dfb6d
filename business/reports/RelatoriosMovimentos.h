#pragma once
// The movement of the accounts ("MovContas1", in short "MovContas4") and of
// the expenses ("MovDespesas3", in short with the balance "MovDespesas2" or
// without it "MovDespesas1").
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TCheckBox;
class TComboBox;
class TGroupBox;
class TRadioGroup;
}  // namespace ui

namespace quarv {

class TFrameFiltroCCusto;
class TframeFiltroCampo;
class TframeFiltroConta;
class TframeFiltroDataIniFin;

class TFormSEMovContas : public TFormMSelecRel {
public:
    explicit TFormSEMovContas(ui::TComponent* AOwner);
    TframeFiltroConta* FrameConta = nullptr;
    ui::TRadioGroup *rgTipoData = nullptr, *rgTipoRelatorio = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TGroupBox* gbMostrar = nullptr;
    ui::TCheckBox *chkConciliados = nullptr, *chkNaoConciliados = nullptr, *chkMostrarNome = nullptr,
                  *chkMostrarCaixa = nullptr;
    ui::TComboBox* cbDC = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // "Mostrar" only for the entry date; the two options only for "Completo".
    void AtualizarVisibilidade();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

class TFormSEMovDespesas : public TFormMSelecRel {
public:
    explicit TFormSEMovDespesas(ui::TComponent* AOwner);
    ui::TRadioGroup* RGTipoRel = nullptr;
    TframeFiltroCampo *frameDespesa = nullptr, *frameGrupo = nullptr;
    TFrameFiltroCCusto* FrameCCusto = nullptr;
    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TCheckBox *chkBancaria = nullptr, *chkCaixa = nullptr, *chkOutras = nullptr, *chkIgnorarTransferencias = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    void RGTipoRelClick();
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;

protected:
    void FormShow() override;
};

}  // namespace quarv
