#pragma once
// The cheque issuers (EMITENTES), people or companies known by their CPF or
// CNPJ, with their bank accounts (CONTASEMIT): the register's module.
#include <string>

#include "framework/DadosMCadastro1xNQUARV.h"

namespace quarv {

class TDMEmitentes : public TDMCadastro1xNQUARV {
public:
    explicit TDMEmitentes(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                          bool ModoInterno = false);

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;
    // Another issuer: its accounts are read again (not while saving).
    void TabelaPrincipalAfterScroll(db::TDataSet& DataSet) override;
    // A new account row belongs to the current issuer.
    void TabelaDetalheNewRecord(db::TDataSet& DataSet) override;

private:
    void abrirContas();
};

}  // namespace quarv
