/*
 * Adds to the base selection window a record of how it was last used, for callers to read.
 */
#include "framework/SelecaoRelatorio.h"

namespace quarv {

TFormSelecaoRelatorio::TFormSelecaoRelatorio(ui::TComponent* AOwner) : TFormMSelecRel(AOwner) {
    SetName("FormSelecaoRelatorio");
}

void TFormSelecaoRelatorio::NovaSelecao() {}

void TFormSelecaoRelatorio::VisualizaImprime(ui::TObject* Sender) {
    TFormMSelecRel::VisualizaImprime(Sender);
    FVisualizar = Visualizando(Sender);
}

void TFormSelecaoRelatorio::BtFecharClick(ui::TObject* Sender) {
    // Set before the base handler, so it already holds while that runs.
    FCancelado = true;
    TFormMSelecRel::BtFecharClick(Sender);
}

}  // namespace quarv
