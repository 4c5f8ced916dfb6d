#pragma once
// The production runs' reports: the statements of the runs of a period in
// one document ("Transformacao1" once per run) and the list of the runs of
// a period ("Transformacao2").
#include "framework/UnitMSelecRel.h"
#include "platform/rtl/DateTime.h"

namespace ui {
class TProgressBar;
}

namespace quarv {

class TframeFiltroDataIniFin;

class TFormSelecaoDemonstrativoTransformacao : public TFormMSelecRel {
public:
    explicit TFormSelecaoDemonstrativoTransformacao(ui::TComponent* AOwner = nullptr);
    TframeFiltroDataIniFin* framePeriodo = nullptr;
    ui::TProgressBar* pbCarregando = nullptr;   // "Carregando"
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

class TFormTransformacaoPeriodoSelecao : public TFormMSelecRel {
public:
    explicit TFormTransformacaoPeriodoSelecao(ui::TComponent* AOwner = nullptr);
    TframeFiltroDataIniFin* framePeriodo = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;

private:
    rtl::TDateTime FDataInicial = 0, FDataFinal = 0;
};

// The runs' windows on their menu items, and their templates in the catalogue.
void RegistrarTransformacao();

}  // namespace quarv
