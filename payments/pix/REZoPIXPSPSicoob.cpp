/*
 * Adapts the standard Pix calls to this PSP's addresses, headers and answer formats. The
 * environment decides both the base address and how a token is obtained: requested in production,
 * given by the application otherwise. The base class drives the calls through these overrides and
 * shares the token fields and the HTTP object with them.
 */
#include "payments/pix/REZoPIXPSPSicoob.h"

#include "platform/rtl/Strings.h"

namespace quarv {

TREZoPSPSicoob::TREZoPSPSicoob() {
    Name = "Sicoob";
    fpQuandoReceberRespostaEndPoint = [](const std::string& endPoint, const std::string&, const std::string& metodo,
                                         int& resultCode, std::string& body) {
        // Only the code changes here; a 200 to other calls stays as it is.
        if (metodo == "PUT" && endPoint == "/pix" && resultCode == 200) resultCode = 201;
        // Created charges carry their code as "brcode".
        if (resultCode == 201 && ((metodo == "PUT" && endPoint == "/cobv") ||
                                  ((metodo == "PUT" || metodo == "POST") && endPoint == "/cob")))
            body = rtl::StringReplace(body, "brcode", "pixCopiaECola", rtl::rfReplaceAll);
    };
}

std::string TREZoPSPSicoob::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) {
    return ambiente == TREZoPixCDAmbiente::ambProducao ? HostPSP(HostProducao) + "/pix/api/v2"
                                                       : HostPSP(HostTeste) + "/sicoob/sandbox/pix/api/v2";
}

std::string TREZoPSPSicoob::URLToken() const {
    return HostPSP(HostTokenProducao) + "/auth/realms/cooperado/protocol/openid-connect/token";
}

void TREZoPSPSicoob::Autenticar() {
    // With no component attached, the sandbox branch is taken too.
    if (!fPixCD || fPixCD->Ambiente != TREZoPixCDAmbiente::ambProducao) {
        // The sandbox has no token service: its token is given.
        if (rtl::Trim(TokenSandbox).empty())
            DispararExcecao(EREZoPixHttpException("Access Token para o ambiente Sandbox não foi informado!"));
        fpToken = rtl::Trim(TokenSandbox);
        fpRefreshToken.clear();
        // The given token is taken as valid for 24 hours (86400 seconds) from the PSP's clock.
        fpValidadeToken = rtl::IncSecond(AgoraPSP(), 86400);
        fpAutenticado = true;
        return;
    }
    LimparHTTP();
    // Both values are encoded because a space or "&" in them would break the form.
    fHttp.Body = "grant_type=client_credentials&client_id=" + PixURLEncode(ClientID()) +
                 "&scope=" + PixURLEncode(ScopesToString(Scopes));
    fHttp.ContentType = "application/x-www-form-urlencoded";
    SolicitarToken(URLToken(), 200, false);
}

void TREZoPSPSicoob::ConfigurarHeaders(const std::string& method, const std::string& url) {
    // The base's headers come first; an empty id adds no header.
    TREZoPSPCertificate::ConfigurarHeaders(method, url);
    const std::string id = ClientID();
    if (!id.empty()) fHttp.Headers.Set("client_id", id);
}

void TREZoPSPSicoob::AjustarParametrosEndPoint(const std::string&, const std::string&) {
    if (!SandboxStatusCode.empty()) fURLQueryParams.SetValue("status_code", SandboxStatusCode);
}

// The sandbox token goes too, so it must be given again before the next sandbox authentication.
void TREZoPSPSicoob::Clear() {
    TREZoPSP::Clear();
    SandboxStatusCode.clear();
    TokenSandbox.clear();
    QuandoNecessitarCredenciais = nullptr;
}

}  // namespace quarv
