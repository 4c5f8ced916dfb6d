/*
 * Supplies the API and token URLs and requests the token, which must be answered with 201 rather
 * than 200.
 */
#include "payments/pix/REZoPIXPSPCielo.h"

namespace quarv {

TREZoPSPCielo::TREZoPSPCielo() { Name = "Cielo"; }

// Both host settings start with the same address, so the "/sandbox" prefix is what separates test
// from production, here and in URLToken.
std::string TREZoPSPCielo::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) {
    return ambiente == TREZoPixCDAmbiente::ambProducao ? HostPSP(HostProducao) + "/cielo-pix/v1"
                                                       : HostPSP(HostTeste) + "/sandbox/cielo-pix/v1";
}

std::string TREZoPSPCielo::URLToken(TREZoPixCDAmbiente ambiente) const {
    return ambiente == TREZoPixCDAmbiente::ambProducao ? HostPSP(HostProducao) + "/v2/oauth/access-token"
                                                       : HostPSP(HostTeste) + "/sandbox/v2/oauth/access-token";
}

void TREZoPSPCielo::Autenticar() {
    PrepararTokenJSON(true);
    SolicitarToken(URLToken(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste), 201, false);
}

}  // namespace quarv
