#pragma once
// The document types of the person accounts (TIPO_DOCUMENTO): each decides
// the side of an entry and proposes its account. Also the next number of a
// company cheque of an account.
#include <string>

#include "framework/DadosMCadastroQUARV.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TDMContas;

class TDMTipoDocumento : public TDMCadastroQUARV {
public:
    explicit TDMTipoDocumento(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                              bool ModoInterno = false);

    TDMContas* FDMContas = nullptr;   // owned; the cash account included

    std::string GetSQLPrincipal() override;
    void DataModuleCreate() override;
    void AoAlterarBancoDados() override;
    void TabelaPrincipalNewRecord(db::TDataSet& DataSet) override;
    // The accounts' search; the chosen one becomes the type's account.
    void PesquisarConta();

private:
    std::string FNumeroConta;   // the number of the type's account as last accepted
    void validarConta(db::TField& Campo);
    void validarNumeroConta(db::TField& Campo);
};

// 1 + the number made of the first six characters of the highest cheque
// number of the account (1 when it has none).
int ProximoNumeroCheque(int Conta, db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
