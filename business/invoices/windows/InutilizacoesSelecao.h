#pragma once
// "Inutilizações - Seleção": the voided number ranges by period, year,
// model, series and the user who recorded them, as the report
// "Inutilizacoes1".
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TComboBox;
class TEdit;
class TSpinButton;
}  // namespace ui

namespace quarv {

class TFrameFiltroFuncionario;
class TframeFiltroDataIniFin;

class TFormInutilizacoesSelecao : public TFormMSelecRel {
public:
    explicit TFormInutilizacoesSelecao(ui::TComponent* AOwner);

    TframeFiltroDataIniFin* FramePeriodo = nullptr;
    ui::TComboBox* cbAno = nullptr;
    ui::TComboBox* cbModelo = nullptr;
    ui::TEdit* edSerie = nullptr;
    ui::TSpinButton* btnSerie = nullptr;
    TFrameFiltroFuncionario* FrameUsuario = nullptr;

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The report's parameters from the filters.
    TParametroArray Parametros() const;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

}  // namespace quarv
