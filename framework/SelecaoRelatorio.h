#pragma once
// A generic report-selection window that remembers how it was left: with
// "&Fechar" (Cancelado) or after a run, and whether that run was a preview
// (Visualizar). Screens that show a selection modally read them afterwards.
#include "framework/UnitMSelecRel.h"

namespace quarv {

class TFormSelecaoRelatorio : public TFormMSelecRel {
public:
    explicit TFormSelecaoRelatorio(ui::TComponent* AOwner);

    // Nothing to reset here: the descendant's filters are its own.
    void NovaSelecao() override;
    // The base run, then the preview flag is kept (Sender is BtVisualizar).
    void VisualizaImprime(ui::TObject* Sender) override;
    // Closes and marks the window as cancelled.
    void BtFecharClick(ui::TObject* Sender) override;

    bool Cancelado() const { return FCancelado; }
    bool Visualizar() const { return FVisualizar; }

protected:
    bool FCancelado = false;
    bool FVisualizar = false;
};

}  // namespace quarv
