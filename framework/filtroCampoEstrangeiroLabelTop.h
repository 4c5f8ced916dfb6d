#pragma once
// The foreign-key filter with its caption on top.
#include "framework/FiltroCampoEstrangeiro.h"

namespace quarv {

class TFrameFiltroCampoEstrangeiroLabelTop : public TFrameFiltroCampoEstrangeiro {
public:
    explicit TFrameFiltroCampoEstrangeiroLabelTop(ui::TComponent* AOwner = nullptr);
};

}  // namespace quarv
