#pragma once
// The Sicoob PSP: the standard API under "/pix/api/v2", the token by the
// client id over mutual TLS, a fixed token in the sandbox, and "brcode"
// answers read as the copy-and-paste code.
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPSicoob : public TREZoPSPCertificate {
public:
    TREZoPSPSicoob();

    std::string HostProducao = "https://api.sicoob.com.br";
    std::string HostTokenProducao = "https://auth.sicoob.com.br";
    std::string HostTeste = "https://sandbox.sicoob.com.br";
    std::string TokenSandbox;
    std::string SandboxStatusCode;
    TREZoQuandoNecessitarCredencial QuandoNecessitarCredenciais;

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken() const;
    void Autenticar() override;
    void ConfigurarHeaders(const std::string& method, const std::string& url) override;
    void AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) override;
    void Clear() override;
};

}  // namespace quarv
