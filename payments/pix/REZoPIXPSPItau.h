#pragma once
// The Itaú PSP: the standard API under "/pix_recebimentos/v2", the token for
// the client credentials of the body, the client certificate only in
// production, a correlation id on every call, and the request of the client
// certificate itself (a signing request sent with a temporary token).
#include <string>

#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPItau : public TREZoPSPCertificate {
public:
    TREZoPSPItau();

    // The provider's hosts (settings; the public addresses by default).
    std::string HostProducao = "https://secure.api.itau";
    std::string HostTokenProducao = "https://sts.itau.com.br";
    std::string HostTeste = "https://devportal.itau.com.br";
    std::string xCorrelationID;
    std::string SandboxStatusCode;
    TREZoQuandoNecessitarCredencial QuandoNecessitarCredenciais;

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    std::string URLToken(TREZoPixCDAmbiente ambiente) const;
    void Autenticar() override;
    void ConfigurarHeaders(const std::string& method, const std::string& url) override;
    void AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) override;
    bool TemCertificado(const std::string& method, const std::string& url) override;
    bool TemChavePrivada(const std::string& method, const std::string& url) override;

    // The signing request (PEM) of the client certificate, for the account's
    // key and the receiver's data.
    std::string GerarCertificadoCSR();
    // Sends the signing request; the answer holds the certificate and the
    // new client secret.
    std::string SolicitarCertificado(const std::string& TokenTemporario = {});

private:
    bool CertificadoNaURL(const std::string& url) const;
};

}  // namespace quarv
