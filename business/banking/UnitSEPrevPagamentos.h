#pragma once
// "Previsão de Pagamentos - Seleção": the payment forecast (open payables
// by due date with their daily totals), no filters of its own.
#include "framework/UnitMSelecRel.h"

namespace quarv {

class TFormSEPrevPagamentos : public TFormMSelecRel {
public:
    explicit TFormSEPrevPagamentos(ui::TComponent* AOwner);
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

// The template "PrevisaoPagamentos1" in the report catalogue.
void RegistrarRelatorioPrevisaoPagamentos();
void RegistrarPrevisaoPagamentos();

}  // namespace quarv
