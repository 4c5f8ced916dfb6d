#pragma once
// The countries register (PAISES): code typed by the user, name and demonym.
#include <string>

#include "framework/DadosMCadastroQUARV.h"

namespace quarv {

class TDMPaises : public TDMCadastroQUARV {
public:
    explicit TDMPaises(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);
    std::string GetSQLPrincipal() override;
};

}  // namespace quarv
