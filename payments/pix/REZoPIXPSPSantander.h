#pragma once
// The Santander PSP: the standard API under "/api/v1" (revisions under
// "/api/v2"), the token for the client credentials of the body, charges
// always created with a txid of ours.
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPSantander : public TREZoPSPCertificate {
public:
    TREZoPSPSantander();

    std::string HostProducao = "https://trust-pix.santander.com.br";
    std::string HostPreProducao = "https://trust-pix-h.santander.com.br";
    std::string HostTeste = "https://pix.santander.com.br";

    std::string ConsumerKey() const { return ClientID(); }
    void SetConsumerKey(std::string_view v);
    std::string ConsumerSecret() const { return ClientSecret(); }
    void SetConsumerSecret(std::string_view v);

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken(TREZoPixCDAmbiente ambiente) const;
    void Autenticar() override;
    void AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) override;
};

}  // namespace quarv
