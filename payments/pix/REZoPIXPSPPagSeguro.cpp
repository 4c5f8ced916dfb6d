/*
 * Fits the common PSP request flow to PagSeguro. The hook set in the constructor rewrites a charge
 * creation before it is sent, and the two Configurar overrides let the base act first and then
 * correct the certificate and the bearer token for the request. Token and API addresses share one
 * host per environment and differ only in path.
 */
#include "payments/pix/REZoPIXPSPPagSeguro.h"

#include "platform/rtl/Strings.h"

namespace quarv {

TREZoPSPPagSeguro::TREZoPSPPagSeguro() {
    Name = "PagSeguro";
    // Charges are created with a txid of ours.
    fpQuandoAcessarEndPoint = [](const std::string& endPoint, std::string& url, std::string& metodo) {
        // A "PUT" that the caller chose itself passes through with its URL unchanged.
        if (metodo == "POST" && endPoint == "/cob") {
            metodo = "PUT";
            url = URLComNovoTxId(url);
        }
    };
}

std::string TREZoPSPPagSeguro::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) {
    return HostPSP(ambiente == TREZoPixCDAmbiente::ambProducao ? HostProducao : HostTeste) + "/instant-payments";
}

std::string TREZoPSPPagSeguro::URLToken(TREZoPixCDAmbiente ambiente) const {
    return HostPSP(ambiente == TREZoPixCDAmbiente::ambProducao ? HostProducao : HostTeste) + "/pix/oauth2";
}

void TREZoPSPPagSeguro::Autenticar() {
    PrepararTokenJSON(true);
    fHttp.ProtocolVersion = "1.1";   // the token service speaks HTTP/1.1 only
    SolicitarToken(URLToken(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste), 200, true);
}

void TREZoPSPPagSeguro::ConfigurarHeaders(const std::string& method, const std::string& url) {
    TREZoPSPCertificate::ConfigurarHeaders(method, url);
    // Only the "secure" hosts take the client certificate.
    if (!rtl::ContainsText(url, "secure")) fHttpSend.ClearClientCertificate();
}

void TREZoPSPPagSeguro::ConfigurarAutenticacao(const std::string& method, const std::string& endPoint) {
    TREZoPSP::ConfigurarAutenticacao(method, endPoint);
    // Set after the base call, so that TokenPay takes the place of the ordinary token.
    if (endPoint == "/pay" && !TokenPay.empty()) fHttp.Headers.Set("Authorization", "Bearer " + TokenPay);
}

}  // namespace quarv
