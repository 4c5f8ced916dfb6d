#pragma once
// The Bradesco PSP: the standard API under "/v2", the token by client
// credentials in both the basic credentials and the header.
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPBradesco : public TREZoPSPCertificate {
public:
    TREZoPSPBradesco();

    std::string HostProducao = "https://qrpix.bradesco.com.br";
    std::string HostTeste = "https://qrpix-h.bradesco.com.br";

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken(TREZoPixCDAmbiente ambiente) const;
    void Autenticar() override;
};

}  // namespace quarv
