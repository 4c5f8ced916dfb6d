#pragma once
// The people look-up that many registers own to find a person by code or
// name (a payee, a creditor, an account holder, a recipient): every person
// with the main address and its city. A user who may not see the other
// sellers' clients finds the people who are not clients and the clients
// whose default seller is that user. Its own statements write PESSOAS only.
#include "registers/PessoasDados.h"

namespace quarv {

class TDMPessoas2 : public TDMPessoas {
public:
    explicit TDMPessoas2(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                         bool ModoInterno = false);

    bool FMostrarInativos = true;

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void SetMostrarInativos(bool Valor) { FMostrarInativos = Valor; }
    // SITUACAO_PROMOCIONAL of the current person's agreement row; -1 when
    // there is none or it is null.
    int GetSituacaoPromocional();
};

}  // namespace quarv
