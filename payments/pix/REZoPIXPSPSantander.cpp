/*
 * Fits the common PSP flow to Santander: it picks host and path per environment, fetches the token
 * and adjusts requests and answers through two hooks. The request hook turns a charge creation
 * into a "PUT" and the answer hook brings its result code back to what a creation reports.
 * Changing either credential drops the authenticated state.
 */
#include "payments/pix/REZoPIXPSPSantander.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

TREZoPSPSantander::TREZoPSPSantander() {
    Name = "Santander";
    fpQuandoAcessarEndPoint = [](const std::string& endPoint, std::string& url, std::string& metodo) {
        if (metodo == "POST" && endPoint == "/cob") {
            // Charges are created with a txid of ours.
            metodo = "PUT";
            url = URLComNovoTxId(url);
        } else if (metodo == "PATCH" && (endPoint == "/cob" || endPoint == "/cobv")) {
            // Covers the sandbox too: "/api/v1/sandbox/cob" becomes "/api/v2/sandbox/cob".
            url = rtl::StringReplace(url, "/api/v1", "/api/v2", rtl::rfReplaceAll);
        }
    };
    // A created charge answered 200 counts as created (it goes out as "PUT").
    fpQuandoReceberRespostaEndPoint = [](const std::string& endPoint, const std::string&, const std::string& metodo,
                                         int& resultCode, std::string&) {
        if ((metodo == "POST" || metodo == "PUT") && endPoint == "/cob" && resultCode == 200) resultCode = 201;
    };
}

void TREZoPSPSantander::SetConsumerKey(std::string_view v) {
    SetClientID(v);
    // A token obtained with the earlier key must not serve the new one, so the authenticated state
    // ends here.
    fpAutenticado = false;
}

void TREZoPSPSantander::SetConsumerSecret(std::string_view v) {
    SetClientSecret(v);
    fpAutenticado = false;
}

std::string TREZoPSPSantander::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) {
    switch (ambiente) {
        case TREZoPixCDAmbiente::ambProducao: return HostPSP(HostProducao) + "/api/v1";
        case TREZoPixCDAmbiente::ambPreProducao: return HostPSP(HostPreProducao) + "/api/v1";
        // Any environment other than production and pre-production lands in the sandbox.
        default: return HostPSP(HostTeste) + "/api/v1/sandbox";
    }
}

std::string TREZoPSPSantander::URLToken(TREZoPixCDAmbiente ambiente) const {
    switch (ambiente) {
        case TREZoPixCDAmbiente::ambProducao: return HostPSP(HostProducao) + "/oauth/token";
        case TREZoPixCDAmbiente::ambPreProducao: return HostPSP(HostPreProducao) + "/oauth/token";
        default: return HostPSP(HostTeste) + "/sandbox/oauth/token";
    }
}

void TREZoPSPSantander::Autenticar() {
    LimparHTTP();
    const std::string id = ClientID();
    fHttp.Body = "client_id=" + PixURLEncode(id) + "&client_secret=" + PixURLEncode(ClientSecret());
    fHttp.ContentType = "application/x-www-form-urlencoded";
    // The grant type travels in the query string while the credentials stay in the form body.
    SolicitarToken(URLToken(fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste) +
                       "?grant_type=client_credentials",
                   200, true, &id);
}

void TREZoPSPSantander::AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) {
    if (method != "GET" || endPoint != "/pix" || fURLQueryParams.Count() == 0) return;
    for (const char* nome : {"inicio", "fim"}) {
        const std::string v = fURLQueryParams.Value(nome);
        // An absent bound is left out, so no made-up date reaches the service.
        if (v.empty()) continue;
        // In this format "mm" is the month and "nn" the minutes; the quoted T and Z are copied
        // literally.
        fURLQueryParams.SetValue(
            nome, rtl::FormatDateTime("yyyy'-'mm'-'dd'T'hh':'nn':'ss'Z'", PixTextToDateTime(v)));
    }
}

}  // namespace quarv
