#include "payments/pix/REZoPIXPSPSicredi.h"

#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

TREZoPSPSicredi::TREZoPSPSicredi() {
    Name = "Sicredi";
    // A refund ("PUT" on "/pix") answered 200 counts as created.
    fpQuandoReceberRespostaEndPoint = [](const std::string& endPoint, const std::string&, const std::string& metodo,
                                         int& resultCode, std::string&) {
        if (metodo == "PUT" && endPoint == "/pix" && resultCode == 200) resultCode = 201;
    };
}

std::string TREZoPSPSicredi::Host(TREZoPixCDAmbiente ambiente) const {
    std::string h = rtl::Trim(ambiente == TREZoPixCDAmbiente::ambProducao ? HostProducao : HostTeste);
    while (!h.empty() && h.back() == '/') h.pop_back();
    return h;
}

std::string TREZoPSPSicredi::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) { return Host(ambiente) + "/api/v2"; }

std::string TREZoPSPSicredi::URLToken(TREZoPixCDAmbiente ambiente) const { return Host(ambiente) + "/oauth/token"; }

void TREZoPSPSicredi::Autenticar() {
    LimparHTTP();
    const std::string url = URLToken(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste);
    fHttp.Body = "grant_type=client_credentials&scope=" + PixURLEncode(ScopesToString(Scopes));
    fHttp.ContentType = "application/x-www-form-urlencoded";
    fHttp.Headers.Add("Authorization", "Basic " + rtl::Base64Encode(ClientID() + ":" + ClientSecret()));
    int status = 0;
    std::string resposta;
    TransmitirHttp("POST", url, status, resposta);
    if (status != 200)
        DispararExcecao(EREZoPixHttpException(
            rtl::Format("Erro HTTP: %d, Metodo: %s, URL: %s", {status, std::string("POST"), url})));
    std::string token;
    int64_t expira = 0;
    try {
        const json::TJSONObject o = json::TJSONObject::Parse(resposta);
        token = rtl::Trim(o.GetString("access_token"));
        expira = o.GetInt64("expires_in");
    } catch (const rtl::Exception&) {
        token.clear();
    }
    if (token.empty()) DispararExcecao(EREZoPixHttpException("Erro de Autenticação"));
    fpToken = token;
    fpRefreshToken.clear();
    fpValidadeToken = rtl::IncSecond(AgoraPSP(), expira);
    fpAutenticado = true;
}

void TREZoPSPSicredi::AjustarParametrosEndPoint(const std::string&, const std::string&) {
    if (!SandboxStatusCode.empty()) fURLQueryParams.SetValue("status_code", SandboxStatusCode);
}

void TREZoPSPSicredi::Clear() {
    TREZoPSP::Clear();
    SandboxStatusCode.clear();
}

}  // namespace quarv
