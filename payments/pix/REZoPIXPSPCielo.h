#pragma once
// The Cielo PSP: the standard API under "/cielo-pix/v1", a JSON token
// request with HTTP basic credentials, answered 201.
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPCielo : public TREZoPSPCertificate {
public:
    TREZoPSPCielo();

    // The provider's hosts (settings; the public addresses by default).
    std::string HostProducao = "https://api2.cielo.com.br";
    std::string HostTeste = "https://api2.cielo.com.br";

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken(TREZoPixCDAmbiente ambiente) const;
    void Autenticar() override;
};

}  // namespace quarv
