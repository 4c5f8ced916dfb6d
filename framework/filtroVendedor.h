#pragma once
// The salesperson filter: the employee filter captioned "Vendedor".
#include "framework/filtroFuncionario.h"

namespace quarv {

class TFrameFiltroVendedor : public TFrameFiltroFuncionario {
public:
    explicit TFrameFiltroVendedor(ui::TComponent* AOwner = nullptr) : TFrameFiltroFuncionario(AOwner) {
        SetCaption("Vendedor");
    }
};

}  // namespace quarv
