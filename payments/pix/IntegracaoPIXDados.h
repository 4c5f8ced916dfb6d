#pragma once
// The program's one PIX module: the PIX component set up from the company's
// parameters, the PSP of a bank account chosen and configured from the
// account's PIX settings, and the charge and refund queries of the sales,
// settlement and point-of-sale code.
//
// This version carries the Sicredi client (code 5); an account set up for
// another provider gets "not available in this version".
#include <memory>
#include <string>

#include "payments/pix/REZoPIXPSPSicredi.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TConfiguracaoPIX;

class TDMIntegracaoPIX {
public:
    // Reads its settings through the connection (null: the main one).
    explicit TDMIntegracaoPIX(db::TIBDatabase* bd = nullptr);
    ~TDMIntegracaoPIX();

    TREZoPixCD PIXCD;
    TREZoPSPSicredi Sicredi;

    TREZoPixCD& GetPIX() { return PIXCD; }
    void AtualizarConfiguracaoPIX();
    void AtualizarConfiguracaoPIX_PSP(TConfiguracaoPIX& configuracao);
    void ConsultarCobrancaPIX(TConfiguracaoPIX& configuracao, const std::string& txid);
    void ConsultarDevolucaoPIX(TConfiguracaoPIX& configuracao, const std::string& e2e);
    bool CobrancaAtiva(TConfiguracaoPIX& configuracao, const std::string& txid);

private:
    db::TIBDatabase* bd_;
};

// The guard of a cash payment with a PIX charge (state 0 none, 1 created,
// 2 paid, 3 removed, 4 refunded, 5 creation failed, 6 confirmed by hand):
// raises "Não é possível alterar ou remover o pagamento com cobrança PIX
// ativa" while the charge is open and "... confirmada" once it is paid. A
// created charge is asked of the account's provider (Configuracao, null
// when none is set up: then the row's own state holds); a paid one is never
// changed before its refund.
void VerificarCobrancaPIX(int Situacao, const std::string& TxID, TConfiguracaoPIX* Configuracao,
                          db::TIBDatabase* bd = nullptr);

// The module of the process, made on first use (reading its settings
// through bd, or the main connection when null).
TDMIntegracaoPIX& DMIntegracaoPIX(db::TIBDatabase* bd = nullptr);
void LiberarDMIntegracaoPIX();

}  // namespace quarv
