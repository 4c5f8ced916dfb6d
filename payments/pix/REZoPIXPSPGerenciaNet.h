#pragma once
// The GerenciaNet PSP: the standard API under "/v2", a JSON token request
// with basic credentials, and the partner header on every call.
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPGerenciaNet : public TREZoPSPCertificate {
public:
    TREZoPSPGerenciaNet();

    std::string HostProducao = "https://api-pix.gerencianet.com.br";
    std::string HostTeste = "https://api-pix-h.gerencianet.com.br";
    std::string PartinerToken;

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken(TREZoPixCDAmbiente ambiente) const;
    void Autenticar() override;
    void ConfigurarHeaders(const std::string& method, const std::string& url) override;
};

}  // namespace quarv
