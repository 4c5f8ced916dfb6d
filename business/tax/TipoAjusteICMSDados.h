#pragma once
// The ICMS adjustment, benefit and incentive codes of each state
// (TIPO_AJUSTE_ICMS), for the documents that name a tax-benefit code.
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TDMTipoAjusteICMS : public TDMCadastro {
public:
    explicit TDMTipoAjusteICMS(ui::TComponent* AOwner = nullptr, bool ModoInterno = false, bool Reservado = false);
    std::string GetSQLPrincipal() override;
};

}  // namespace quarv
