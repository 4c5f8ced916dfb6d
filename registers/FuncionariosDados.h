#pragma once
// The employees look-up (FUNCIONARIOS with the person): sellers, collectors,
// users and their teams and commissions, for the screens that choose or show
// an employee. Nothing is written here: employees are kept in the people
// register. The stored password is not read.
#include "registers/PessoasDados.h"

namespace quarv {

class TDMFuncionarios : public TDMPessoas {
public:
    explicit TDMFuncionarios(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                             bool ModoInterno = false);

    bool FMostrarInativos = true;
    bool FSomenteVendedores = false;

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }
    // Lists only the employees marked as sellers.
    void SetSomenteVendedores(bool Valor) { FSomenteVendedores = Valor; }
};

}  // namespace quarv
