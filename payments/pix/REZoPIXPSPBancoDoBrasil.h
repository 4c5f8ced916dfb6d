#pragma once
// The Banco do Brasil PSP: the standard API under "/pix/v2" (or the older
// "/pix/v1"), the token by client credentials (Basic, scope), the developer
// application key on every call, and the bank's own error documents.
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

enum class TREZoBBAPIVersao { apiVersao1, apiVersao2 };

class TREZoPSPBancoDoBrasil : public TREZoPSPCertificate {
public:
    TREZoPSPBancoDoBrasil();

    // The provider's hosts (settings; the public addresses by default).
    std::string HostPixProducao = "https://api-pix.bb.com.br";
    std::string HostApiProducao = "https://api.bb.com.br";
    std::string HostHomologacao = "https://api.hm.bb.com.br";
    std::string HostTokenProducao = "https://oauth.bb.com.br";
    std::string HostTokenHomologacao = "https://oauth.hm.bb.com.br";
    TREZoBBAPIVersao BBAPIVersao = TREZoBBAPIVersao::apiVersao2;
    std::string DeveloperApplicationKey;

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken(TREZoPixCDAmbiente ambiente) const;
    void Autenticar() override;
    void ConfigurarHeaders(const std::string& method, const std::string& url) override;
    void AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) override;
    std::string CalcularEndPointPath(const std::string& method, const std::string& endPoint) override;
    void TratarRetornoComErro(int resultCode, const std::string& respostaHttp, TREZoPIXProblema& problema) override;

private:
    TREZoPixCDAmbiente AmbienteAtual() const;
};

}  // namespace quarv
