#pragma once
// The section filter ("Seção:"): a product section by code or description,
// kept in an integer of the owner (0 = none).
#include "framework/FiltroCodigoFrame.h"

namespace quarv {

class TDMCadastro;

class TframeFiltroSecao : public TFrameFiltroCodigo {
public:
    explicit TframeFiltroSecao(ui::TComponent* AOwner = nullptr);
    ~TframeFiltroSecao() override;

private:
    TDMCadastro* FDMSecoes = nullptr;
};

}  // namespace quarv
