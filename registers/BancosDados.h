#pragma once
// The banks register (BANCOS): the bank number typed by the user is the key;
// every change is written to the change log, so it keeps a change history
// and may ask for a justification of each deletion.
#include <string>

#include "framework/DadosMCadastroQUARV.h"

namespace quarv {

class TDMBancos : public TDMCadastroQUARV {
public:
    explicit TDMBancos(ui::TComponent* AOwner = nullptr, db::TIBDatabase* BancoDados = nullptr,
                       bool ModoInterno = false);

    std::string GetSQLPrincipal() override;
    std::string GetTabelaLog() override;

    // A new bank with the number already typed (a number typed elsewhere
    // that is not registered yet).
    void NovoComNumero(const std::string& Numero);

    // "%s '%s' já está cadastrado" when another bank has the number.
    void NUMBANCOValidate(db::TField& Campo);
};

}  // namespace quarv
