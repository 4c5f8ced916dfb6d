// The PIX data of a title built from a bank's return file.
#include "payments/boleto/REZoBoleto.h"
#include "payments/pix/REZoPIXBRCode.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto {

void TREZoBoletoPIXQRCode::GerarQrCodeDinamico(const std::string& url, const std::string& txid, TREZoTitulo& titulo) {
    if (url.empty() || txid.empty()) throw EREZoBoleto("URL e TXID é obrigatório!");
    const TREZoCedente& c = titulo.REZoBoleto()->Cedente;
    TREZoPIXQRCodeDinamico qr;
    qr.SetIgnoreErrors(true);
    qr.SetMerchantName(c.Nome);
    qr.SetMerchantCity(c.Cidade);
    // The postal code left-padded with "0" to eight characters (or cut to
    // its first eight), then reduced to its digits.
    std::string cep = rtl::Trim(c.CEP);
    cep = cep.size() < 8 ? std::string(8 - cep.size(), '0') + cep : cep.substr(0, 8);
    qr.SetPostalCode(cep);
    qr.SetURL(url);
    std::string emv = qr.AsString();
    url_ = url;
    txid_ = txid;
    emv_ = std::move(emv);
}

}  // namespace quarv::boleto
