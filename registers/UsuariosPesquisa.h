#pragma once
// The register search window of the login dialog: the users who may log in
// (the login's main select on FUNCIONARIOS and PESSOAS) searched by code,
// login, name or nickname. The people registers may register their
// employees look-up in its place.
#include <string>

#include "framework/DadosMCadastro.h"

namespace quarv {

class TDMUsuariosLogin : public TDMCadastro {
public:
    explicit TDMUsuariosLogin(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr);
    std::string GetSQLPrincipal() override;
};

// Registers the search for the login dialog (RegistrarPesquisaUsuarios).
void RegistrarPesquisaUsuariosLogin();

}  // namespace quarv
