#pragma once
// The foreign-key panel with its caption on top.
#include "framework/EdicaoCampoEstrangeiro.h"

namespace quarv {

class TframeEdicaoCampoEstrangeiroLabelTop : public TframeEdicaoCampoEstrangeiro {
public:
    explicit TframeEdicaoCampoEstrangeiroLabelTop(ui::TComponent* AOwner = nullptr);
};

}  // namespace quarv
