#pragma once
// The terminal's PIX charges in its recovery file ("PDVQUARV.FDB"): each one
// kept before its QR code is shown and followed to its end, so that a charge
// paid by a customer is never forgotten when the program dies before the
// sale is recorded. The next start settles every charge left unended.
#include <string>
#include <vector>

#include "platform/db/IBDatabase.h"
#include "platform/rtl/Currency.h"

namespace quarv::pdv {

struct TCobrancaPIXLocal {
    std::string TxId;
    int Numero = 0;        // the sale's number
    int Conta = 0;         // the account whose PSP made it
    rtl::Currency Valor;
    int Situacao = 1;      // as the payment row's: 1 open, 2 paid, 3 cancelled, 4 refunded
    std::string E2E;
    bool Gravada = false;  // recorded with its sale on the shared database
    bool Estorno = false;  // its refund was asked of the PSP and is not settled yet
};

class TCobrancasPIXLocais {
public:
    TCobrancasPIXLocais();
    ~TCobrancasPIXLocais();
    TCobrancasPIXLocais(const TCobrancasPIXLocais&) = delete;
    TCobrancasPIXLocais& operator=(const TCobrancasPIXLocais&) = delete;

    // Keeps the new charge; raises when it cannot (the charge must then not
    // be shown).
    void Registrar(const TCobrancaPIXLocal& c);
    // Its state (and end-to-end id when given); raises on failure.
    void AtualizarSituacao(const std::string& txid, int situacao, const std::string& e2e = {});
    // The refund is about to be asked of the PSP: the charge is followed
    // until the PSP settles it (ConcluirEstorno, DesfazerEstorno), recorded
    // with its sale or not.
    void MarcarEstorno(const std::string& txid);
    // The PSP gave the money back (state 4).
    void ConcluirEstorno(const std::string& txid);
    // The PSP did not make the refund: the payment stays received (state 2).
    void DesfazerEstorno(const std::string& txid);
    // Recorded with the sale.
    void MarcarGravada(const std::string& txid);
    // The charges not yet ended: neither cancelled nor refunded, and either
    // not recorded with a sale or recorded unpaid; and every one whose
    // refund the PSP has not settled yet.
    std::vector<TCobrancaPIXLocal> Pendentes();

private:
    // Connected to the file, with the tables of this version.
    void Abrir();
    void Executar(const std::string& sql, const std::vector<std::pair<std::string, std::string>>& textos,
                  const std::vector<std::pair<std::string, int>>& inteiros);
    db::TIBDatabase FBanco;
};

}  // namespace quarv::pdv
