// The BR Code reader: a PIX code read from a QR code or pasted by a customer.
#include "fuzz/Fuzz.h"
#include "payments/pix/REZoPIXBRCode.h"

namespace {

template <class T>
void Ler(const std::string& texto) {
    quarv::fuzz::Recusa([&] {
        T c;
        c.SetAsString(texto);
        (void)c.TransactionAmount();
        (void)c.MerchantName();
        (void)c.TxId();
        (void)c.AsString();
    });
    quarv::fuzz::Recusa([&] {
        T c;
        c.SetIgnoreErrors(true);
        c.SetAsString(texto);
        (void)c.AsString();
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const std::string texto = quarv::fuzz::Texto(dados, tamanho);
    Ler<quarv::TREZoBRCode>(texto);
    Ler<quarv::TREZoPIXQRCodeEstatico>(texto);
    Ler<quarv::TREZoPIXQRCodeDinamico>(texto);
    return 0;
}
