#pragma once
// The fiscal document models (TIPO_DF): the official model codes with their
// abbreviation, description and the code the accounting export gives them.
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TDMModeloDF : public TDMCadastro {
public:
    explicit TDMModeloDF(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

}  // namespace quarv
