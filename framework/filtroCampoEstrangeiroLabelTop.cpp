#include "framework/filtroCampoEstrangeiroLabelTop.h"

namespace quarv {

TFrameFiltroCampoEstrangeiroLabelTop::TFrameFiltroCampoEstrangeiroLabelTop(ui::TComponent* AOwner)
    : TFrameFiltroCampoEstrangeiro(AOwner) {
    SetBounds(0, 0, 398, 38);
    // The base frame's parts, placed again with the caption above the fields.
    lbCaption->SetBounds(0, 0, 46, 13);
    edCodigo->SetBounds(0, 16, 50, 21);
    edDescricao->SetBounds(56, 16, 313, 21);
    btnPesquisar->SetBounds(375, 16, 23, 22);
}

}  // namespace quarv
