#pragma once
// "Contrato - Seleção": the kind of contract, how it prints, the client (a
// client's contract) or the order (a sale's or a service order's), and the
// "Contrato" button that opens the kind's standard text for editing.
#include "framework/UnitMSelecRel.h"

namespace ui {
class TButton;
class TComboBox;
}  // namespace ui

namespace quarv {

class TFrameFiltroCliente;
class TframeFiltroPedido;

class TFormSEContrato : public TFormMSelecRel {
public:
    explicit TFormSEContrato(ui::TComponent* AOwner = nullptr);
    ui::TComboBox* cbContrato = nullptr;        // "Contrato:"
    ui::TComboBox* cbTipoImpressao = nullptr;   // "Tipo de impressão:"
    TFrameFiltroCliente* FrameCliente = nullptr;
    TframeFiltroPedido* frameFiltroPedido = nullptr;
    ui::TButton* btnEditarContrato = nullptr;   // "Contrato"

    void NovaSelecao() override;
    void VisualizaImprime(ui::TObject* Sender) override;
    // The frames the chosen kind uses, enabled; the order frame's kinds.
    void TipoContratoAlterado();
    // The kind's standard text in the texts register (a new one when none).
    void EditarContrato();
};

}  // namespace quarv
