#include "framework/EdicaoCampoEstrangeiroLabelTop.h"

namespace quarv {

TframeEdicaoCampoEstrangeiroLabelTop::TframeEdicaoCampoEstrangeiroLabelTop(ui::TComponent* AOwner)
    : TframeEdicaoCampoEstrangeiro(AOwner) {
    SetBounds(0, 0, 377, 38);
    lbCaption->SetBounds(0, 0, 50, 13);
    lbCaption->SetAnchors(ui::akLeft | ui::akTop);
    edCodigo->SetBounds(0, 16, 53, 21);
    edCodigo->SetAnchors(ui::akLeft | ui::akTop);
    edNome->SetBounds(56, 16, 292, 21);
    edNome->SetAnchors(ui::akLeft | ui::akTop | ui::akRight);
    btnPesquisar->SetBounds(354, 16, 23, 22);
    // Outside the panel's width: only the F6 key reaches it (hidden, so that
    // nothing is drawn cut at the frame's edge).
    btnAbrirFormRelacionado->SetBounds(410, 0, 23, 22);
    btnAbrirFormRelacionado->SetVisible(false);
}

TframeEdicaoCampoEstrangeiroLabelTop* NovoQuadroCampoEstrangeiro(ui::TComponent* Dono, ui::TWinControl* Pai,
                                                                 const char* Nome, int X, int Y, int Largura) {
    auto* f = new TframeEdicaoCampoEstrangeiroLabelTop(Dono);
    f->SetName(Nome);
    f->SetParent(Pai);
    f->SetBounds(X, Y, Largura, f->Height());
    f->lbCaption->SetWidth(Largura - 30);
    return f;
}

}  // namespace quarv
