#pragma once
// The PagSeguro PSP: the standard API under "/instant-payments", the client
// certificate only on its "secure" hosts, charges always created with a
// txid of ours, and the payment token on "/pay".
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPPagSeguro : public TREZoPSPCertificate {
public:
    TREZoPSPPagSeguro();

    std::string HostProducao = "https://secure.api.pagseguro.com";
    std::string HostTeste = "https://secure.sandbox.api.pagseguro.com";
    std::string TokenPay;

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken(TREZoPixCDAmbiente ambiente) const;
    void Autenticar() override;
    void ConfigurarHeaders(const std::string& method, const std::string& url) override;
    void ConfigurarAutenticacao(const std::string& method, const std::string& endPoint) override;
};

}  // namespace quarv
