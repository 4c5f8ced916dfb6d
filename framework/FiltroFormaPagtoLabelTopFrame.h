#pragma once
// The payment-method filter with its caption on top.
#include "framework/FiltroFormaPagtoFrame.h"

namespace quarv {

class TFrameFiltroFormaPagtoLabelTop : public TFrameFiltroFormaPagto {
public:
    explicit TFrameFiltroFormaPagtoLabelTop(ui::TComponent* AOwner = nullptr);
};

}  // namespace quarv
