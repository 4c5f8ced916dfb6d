#pragma once
// The Sicredi PSP: the central bank's standard API under "/api/v2", the
// token by client credentials (Basic, scope) and mutual TLS.
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPSicredi : public TREZoPSPCertificate {
public:
    TREZoPSPSicredi();

    // The provider's hosts (settings; the public addresses by default).
    std::string HostProducao = "https://api-pix.sicredi.com.br";
    std::string HostTeste = "https://api-pix-h.sicredi.com.br";
    std::string SandboxStatusCode;
    TREZoQuandoNecessitarCredencial QuandoNecessitarCredenciais;

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken(TREZoPixCDAmbiente ambiente) const;
    void Autenticar() override;
    void AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) override;
    void Clear() override;

private:
    std::string Host(TREZoPixCDAmbiente ambiente) const;
};

}  // namespace quarv
