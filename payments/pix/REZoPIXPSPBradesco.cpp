/*
 * Supplies the bank's URLs and obtains its access token, with test assumed when no REZoPixCD is
 * attached. One host per environment serves both the API and the token service, and only the path
 * differs.
 */
#include "payments/pix/REZoPIXPSPBradesco.h"

#include "platform/rtl/Codec.h"

namespace quarv {

TREZoPSPBradesco::TREZoPSPBradesco() {
    Name = "Bradesco";
    // A due-date charge ("PUT" on "/cobv") answered 200 counts as created.
    fpQuandoReceberRespostaEndPoint = [](const std::string& endPoint, const std::string&, const std::string& metodo,
                                         int& resultCode, std::string&) {
        if (metodo == "PUT" && endPoint == "/cobv" && resultCode == 200) resultCode = 201;
    };
}

// The "/v2" is added here and not kept in the host settings, because the token path does not lie
// under it.
std::string TREZoPSPBradesco::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) {
    return HostPSP(ambiente == TREZoPixCDAmbiente::ambProducao ? HostProducao : HostTeste) + "/v2";
}

std::string TREZoPSPBradesco::URLToken(TREZoPixCDAmbiente ambiente) const {
    return HostPSP(ambiente == TREZoPixCDAmbiente::ambProducao ? HostProducao : HostTeste) + "/oauth/token";
}

void TREZoPSPBradesco::Autenticar() {
    LimparHTTP();
    fHttp.Body = "grant_type=client_credentials";
    fHttp.ContentType = "application/x-www-form-urlencoded";
    fHttp.UserName = ClientID();
    fHttp.Password = ClientSecret();
    // The header is written explicitly in addition to UserName and Password, so the credentials do
    // not depend on the HTTP client deriving it.
    fHttp.Headers.Add("Authorization", "Basic " + rtl::Base64Encode(ClientID() + ":" + ClientSecret()));
    fHttp.ProtocolVersion = "1.1";   // the token service speaks HTTP/1.1 only
    SolicitarToken(URLToken(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste), 200, false);
}

}  // namespace quarv
