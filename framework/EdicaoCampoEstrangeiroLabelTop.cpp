#include "framework/EdicaoCampoEstrangeiroLabelTop.h"
#include "framework/ControlesCadastro.h"

namespace quarv {

TframeEdicaoCampoEstrangeiroLabelTop::TframeEdicaoCampoEstrangeiroLabelTop(ui::TComponent* AOwner)
    : TframeEdicaoCampoEstrangeiro(AOwner) {
    SetBounds(0, 0, 377, 38);
    // The base frame's parts, placed again with the caption above the fields.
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

TframeEdicaoCampoEstrangeiroLabelTop* QuadroLabelTop(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome,
                                                     int X, int Y, int Largura) {
    auto* f = ColocarFrame<TframeEdicaoCampoEstrangeiroLabelTop>(Pai, Dono, Nome, X, Y, Largura);
    f->lbCaption->SetWidth(Largura - 30);
    return f;
}

void CodigoLargoNomeSomenteLeitura(TframeEdicaoCampoEstrangeiro& Quadro, int Largura) {
    ui::TDBEdit* codigo = Quadro.edCodigo;
    ui::TDBEdit* nome = Quadro.edNome;
    // The name gives up the width the code gains.
    const int ganho = Largura - codigo->Width();
    codigo->SetWidth(Largura);
    nome->SetBounds(nome->Left() + ganho, nome->Top(), nome->Width() - ganho, nome->Height());
    nome->SetReadOnly(true);
    nome->TabStop = false;
}

}  // namespace quarv
