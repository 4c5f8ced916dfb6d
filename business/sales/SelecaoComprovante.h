#pragma once
// The order-receipt selections of "&Relatórios" > "&Formulários":
// "Comprovante de entrega - Seleção" (an order and the form it prints in)
// and "Demonstrativo para coleta" (the collection statement of a sale).
#include "framework/UnitMSelecRel.h"

namespace ui {
class TComboBox;
}

namespace quarv {

class TframeFiltroPedido;

class TFormSECompEntrega : public TFormMSelecRel {
public:
    explicit TFormSECompEntrega(ui::TComponent* AOwner = nullptr);
    TframeFiltroPedido* frameFiltroPedido = nullptr;
    ui::TComboBox* cbFormulario = nullptr;   // "F&ormulário:"
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

class TFormSelecaoDemonstrativoColeta : public TFormMSelecRel {
public:
    explicit TFormSelecaoDemonstrativoColeta(ui::TComponent* AOwner = nullptr);
    TframeFiltroPedido* frameFiltroPedido = nullptr;
    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
};

}  // namespace quarv
