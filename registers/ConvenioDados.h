#pragma once
// The agreement partners (card administrators and others): a read-only list
// of the people who hold the agreement role, with their address.
#include <string>

#include "framework/DadosMCadastroQUARV.h"

namespace quarv {

class TDMConvenio : public TDMCadastroQUARV {
public:
    explicit TDMConvenio(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

}  // namespace quarv
