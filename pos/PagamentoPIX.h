#pragma once
// What the sale's other steps ask of its PIX payments.
#include <string>

namespace db {
class TIBDatabase;
}

namespace quarv::pdv {

// Whether the recorded sale has a PIX payment confirmed (paid): such a sale
// is not deleted when its NFC-e is denied; the PIX is refunded first.
bool VendaComPIXConfirmado(db::TIBDatabase& bd, int numeroVenda);
// The alert shown instead of deleting it.
std::string MensagemVendaComPIXConfirmado(int numeroVenda);

}  // namespace quarv::pdv
