/*
 * Supplies the URLs, requests the token with a JSON body and adds the partner header to the calls.
 * API and token share one host per environment.
 */
#include "payments/pix/REZoPIXPSPGerenciaNet.h"


namespace quarv {

TREZoPSPGerenciaNet::TREZoPSPGerenciaNet() { Name = "GerenciaNet"; }

std::string TREZoPSPGerenciaNet::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) {
    return HostPSP(ambiente == TREZoPixCDAmbiente::ambProducao ? HostProducao : HostTeste) + "/v2";
}

std::string TREZoPSPGerenciaNet::URLToken(TREZoPixCDAmbiente ambiente) const {
    return HostPSP(ambiente == TREZoPixCDAmbiente::ambProducao ? HostProducao : HostTeste) + "/oauth/token";
}

void TREZoPSPGerenciaNet::Autenticar() {
    PrepararTokenJSON(false);
    fHttp.ProtocolVersion = "1.1";   // the token service speaks HTTP/1.1 only
    // Without a REZoPixCD the token is asked of the test host.
    SolicitarToken(URLToken(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste), 200, false);
}

// The inherited headers are set first; the partner header follows unconditionally, with an empty
// value if PartinerToken is unset.
void TREZoPSPGerenciaNet::ConfigurarHeaders(const std::string& method, const std::string& url) {
    TREZoPSPCertificate::ConfigurarHeaders(method, url);
    // The provider expects the header even without a partner.
    fHttp.Headers.Set("x-partner-token", PartinerToken);
}

}  // namespace quarv
