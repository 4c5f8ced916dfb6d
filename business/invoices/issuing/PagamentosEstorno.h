#pragma once
// The payments of a sale that came through a PSP or a card acquirer: when
// the sale's NFC-e is cancelled or denied, the money stays received, so the
// sale keeps them until each is refunded where it was paid.
#include <string>
#include <vector>

#include "platform/rtl/Currency.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

struct TPagamentoAEstornar {
    enum TTipo { PIX, PIXTEF, Cartao } Tipo = PIX;
    rtl::Currency Valor;
    std::string Identificacao;   // the PIX's E2E, the card's authorisation
};

// A PIX of the PSP paid (state 2) or confirmed by hand (6); a payment row of
// a TEF method with the terminal's authorisation, whether or not the answer
// named the acquirer's CNPJ; and a card of the note (IDNotaFiscal, 0 for
// none) with the acquirer's CNPJ and authorisation that is neither of those.
std::vector<TPagamentoAEstornar> PagamentosAEstornarVenda(db::TIBDatabase* bd, int Venda, int IDNotaFiscal);

// The line that names the payment and where it is refunded: OndePIX for a
// PIX of the PSP, OndeTEF for a card or a PIX through the TEF.
std::string DescreverPagamentoAEstornar(const TPagamentoAEstornar& p, const std::string& OndePIX,
                                        const std::string& OndeTEF);

}  // namespace quarv
