#include "framework/FiltroFormaPagtoLabelTopFrame.h"

namespace quarv {

TFrameFiltroFormaPagtoLabelTop::TFrameFiltroFormaPagtoLabelTop(ui::TComponent* AOwner)
    : TFrameFiltroFormaPagto(AOwner) {
    SetBounds(0, 0, 319, 38);
    // The base frame's parts, placed again with the caption above the fields.
    lbCaption->SetBounds(0, 0, 46, 13);
    edSigla->SetBounds(0, 16, 34, 21);
    edDescricao->SetBounds(38, 16, 252, 21);
    btnPesquisar->SetBounds(296, 16, 23, 22);
}

}  // namespace quarv
