/*
 * Picks the Sicredi host for the environment and builds the API and token URLs on it. Autenticar
 * sends the client credentials to the token URL, and a callback set in the constructor adjusts the
 * refund's result code.
 */
#include "payments/pix/REZoPIXPSPSicredi.h"

#include "platform/rtl/Codec.h"

namespace quarv {

TREZoPSPSicredi::TREZoPSPSicredi() {
    Name = "Sicredi";
    // A refund ("PUT" on "/pix") answered 200 counts as created.
    fpQuandoReceberRespostaEndPoint = [](const std::string& endPoint, const std::string&, const std::string& metodo,
                                         int& resultCode, std::string&) {
        // The code is changed in place through the reference, from 200 to 201; other codes pass as
        // they came.
        if (metodo == "PUT" && endPoint == "/pix" && resultCode == 200) resultCode = 201;
    };
}

std::string TREZoPSPSicredi::Host(TREZoPixCDAmbiente ambiente) const {
    return HostPSP(ambiente == TREZoPixCDAmbiente::ambProducao ? HostProducao : HostTeste);
}

std::string TREZoPSPSicredi::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) { return Host(ambiente) + "/api/v2"; }

std::string TREZoPSPSicredi::URLToken(TREZoPixCDAmbiente ambiente) const { return Host(ambiente) + "/oauth/token"; }

void TREZoPSPSicredi::Autenticar() {
    LimparHTTP();
    fHttp.Body = "grant_type=client_credentials&scope=" + PixURLEncode(ScopesToString(Scopes));
    fHttp.ContentType = "application/x-www-form-urlencoded";
    fHttp.Headers.Add("Authorization", "Basic " + rtl::Base64Encode(ClientID() + ":" + ClientSecret()));
    // Without a fPixCD the token is asked of the test host.
    SolicitarToken(URLToken(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste), 200, false);
}

void TREZoPSPSicredi::AjustarParametrosEndPoint(const std::string&, const std::string&) {
    // Goes out in whatever environment, as long as a code is set.
    if (!SandboxStatusCode.empty()) fURLQueryParams.SetValue("status_code", SandboxStatusCode);
}

void TREZoPSPSicredi::Clear() {
    TREZoPSP::Clear();
    SandboxStatusCode.clear();
    QuandoNecessitarCredenciais = nullptr;
}

}  // namespace quarv
