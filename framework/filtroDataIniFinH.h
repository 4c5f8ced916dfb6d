#pragma once
// The date range on one line: "Data:", the initial date, "a", the final date.
#include "framework/filtroDataIniFin.h"

namespace quarv {

class TframeFiltroDataIniFinH : public TframeFiltroDataIniFin {
public:
    explicit TframeFiltroDataIniFinH(ui::TComponent* AOwner = nullptr);
    ui::TLabel* lblA;
};

}  // namespace quarv
