#pragma once
// The foreign-key panel with its caption on top.
#include "framework/EdicaoCampoEstrangeiro.h"

namespace quarv {

class TframeEdicaoCampoEstrangeiroLabelTop : public TframeEdicaoCampoEstrangeiro {
public:
    explicit TframeEdicaoCampoEstrangeiroLabelTop(ui::TComponent* AOwner = nullptr);
};

// A frame on Pai at the place, its caption as wide as the frame.
TframeEdicaoCampoEstrangeiroLabelTop* QuadroLabelTop(ui::TComponent* Dono, ui::TWinControl* Pai, const char* Nome,
                                                     int X, int Y, int Largura);
// The code box widened to Largura (for a number or a classification that
// stands for the code), the name box narrowed beside it and only shown.
void CodigoLargoNomeSomenteLeitura(TframeEdicaoCampoEstrangeiro& Quadro, int Largura);

}  // namespace quarv
