#pragma once
// The foreign-key panel with its caption on top.
#include "framework/EdicaoCampoEstrangeiro.h"

namespace quarv {

class TframeEdicaoCampoEstrangeiroLabelTop : public TframeEdicaoCampoEstrangeiro {
public:
    explicit TframeEdicaoCampoEstrangeiroLabelTop(ui::TComponent* AOwner = nullptr);
};

// A frame at the place on Pai, Largura wide; its caption takes the width.
TframeEdicaoCampoEstrangeiroLabelTop* QuadroCampoEstrangeiro(ui::TComponent* Dono, ui::TWinControl* Pai,
                                                             const char* Nome, int X, int Y, int Largura);

}  // namespace quarv
