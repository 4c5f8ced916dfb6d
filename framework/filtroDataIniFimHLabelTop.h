#pragma once
// The one-line date range with its caption on top.
#include "framework/filtroDataIniFinH.h"

namespace quarv {

class TFrameFiltroDataIniFimHLabelTop : public TframeFiltroDataIniFinH {
public:
    explicit TFrameFiltroDataIniFimHLabelTop(ui::TComponent* AOwner = nullptr);
};

}  // namespace quarv
