#pragma once
// The open PIX charge of a sale's cash row asked about at its account's
// provider or cancelled there. The closing window runs these on its current
// row and the list of open charges on any stored row; each writes the row's
// new state through the caller, which records it at once.
#include <functional>
#include <memory>
#include <string>

#include "platform/rtl/Currency.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

class TConfiguracaoPIX;

struct TCobrancaPIXAVista {
    int FormaPagamento = 0;
    int Conta = 0;
    int Situacao = 0;
    std::string TxId;
    rtl::Currency Valor;   // the amount charged
};

// Writes the row's new state (and the payment's end-to-end id when given).
using TGravarSituacaoPIX = std::function<void(int situacao, const std::string& e2e)>;

// The account's PIX set-up when the payment method is a PIX one (its NFC-e
// code "17") and the account has a provider; null otherwise.
std::unique_ptr<TConfiguracaoPIX> ConfiguracaoPIXDaForma(db::TIBDatabase* bd, int FormaPagamento, int Conta);

// An open charge (state 1) asked about: paid, 2 with the payment's
// end-to-end id ("Pagamento PIX confirmado."); removed, 3; otherwise the
// user is told it is not paid yet. Nothing at a row of no provider.
void ConsultarCobrancaPIXAVista(db::TIBDatabase* bd, const TCobrancaPIXAVista& Cobranca,
                                const TGravarSituacaoPIX& Gravar);

// An open charge removed at the provider once the user confirms, then 3;
// refused when not open or already paid. Aguardar waits before the charge
// is asked again.
void CancelarCobrancaPIXAVista(db::TIBDatabase* bd, const TCobrancaPIXAVista& Cobranca,
                               const TGravarSituacaoPIX& Gravar, const std::function<void(int ms)>& Aguardar);

// A refund or a settlement's charge the list of open charges follows: its
// charge (the amount, the account and the method), the payment refunded and
// the sale's cash row it was of (0 when none).
struct TPendenciaPIX {
    TCobrancaPIXAVista Cobranca;
    std::string EndToEnd;
    int Numero = 0;
    int Item = 0;
};

// A refund left in processing asked about again: returned, it is ended
// ("Estorno do PIX confirmado pelo PSP."); still in processing, the user is
// told; not made (or not listed), the sale's row refunded (state 4) is paid
// again with its amount, booked today, and the user told with the PSP's
// reason; with no such row the user is told that the money stayed with the
// shop.
void SeguirEstornoPIXPendente(db::TIBDatabase* bd, const TPendenciaPIX& Pendencia);

// A receivables' settlement's charge never posted asked about: open, the
// user is told; removed, it is ended; paid, the user is asked whether it
// goes back to the payer (no settlement holds it), and the refund is asked
// and followed as any refund. Aguardar waits before the refund is asked
// about.
void ConsultarCobrancaPIXQuitacao(db::TIBDatabase* bd, const TCobrancaPIXAVista& Cobranca,
                                  const std::function<void(int ms)>& Aguardar);

}  // namespace quarv
