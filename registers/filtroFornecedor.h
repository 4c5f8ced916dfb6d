#pragma once
// The supplier filter ("Fornecedor:"): a supplier by code or name, kept in
// an integer of the owner (0 = none); a code that is no supplier is kept as
// typed, its name empty.
#include "framework/FiltroCodigoFrame.h"

namespace quarv {

class TDMFornecedores;

class TframeFiltroFornecedor : public TFrameFiltroCodigo {
public:
    explicit TframeFiltroFornecedor(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroFornecedor() override;

private:
    TDMFornecedores* FDMFornecedores = nullptr;
};

}  // namespace quarv
