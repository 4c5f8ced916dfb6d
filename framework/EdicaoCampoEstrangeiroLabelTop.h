#pragma once
// The foreign-key panel with its caption on top.
#include "framework/EdicaoCampoEstrangeiro.h"

namespace quarv {

class TframeEdicaoCampoEstrangeiroLabelTop : public TframeEdicaoCampoEstrangeiro {
public:
    explicit TframeEdicaoCampoEstrangeiroLabelTop(ui::TComponent* AOwner = nullptr);
};

// A panel of Dono on Pai at (X, Y), Largura wide; its caption takes the
// width the buttons leave (so a long caption is not cut).
TframeEdicaoCampoEstrangeiroLabelTop* NovoQuadroCampoEstrangeiro(ui::TComponent* Dono, ui::TWinControl* Pai,
                                                                 const char* Nome, int X, int Y, int Largura);

}  // namespace quarv
