/*
 * Posts one XML document to the vault's HTTP address and keeps the outcome for the caller to read.
 * Enviar builds the address from the template, repeats failed posts up to FTentativas, then stores
 * status and body and has LerResposta extract the message. A final failure is thrown only after
 * those fields are filled, so they can be read even when the call throws.
 */
#include "business/invoices/issuing/CofreSIEGWS.h"

#include <chrono>
#include <exception>
#include <thread>

#include "platform/json/Json.h"
#include "platform/net/Http.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

TCofreSIEGWS::TCofreSIEGWS(std::string AURLBase)
    : FHTTP(std::make_unique<net::THttpClient>()), FURLBase(std::move(AURLBase)) {
    FHTTP->SetFollowRedirects(true);
    FHTTP->SetTimeout(FTimeOut);
}

TCofreSIEGWS::~TCofreSIEGWS() = default;

void TCofreSIEGWS::SetTimeOut(int ms) {
    FTimeOut = ms;
    FHTTP->SetTimeout(ms);
}

std::string TCofreSIEGWS::URL() const {
    // The token and the e-mail are data: encoded, they cannot add parameters
    // or change the path of the address.
    std::string url = rtl::StringReplace(FURLBase, "%TokenAPI%", rtl::UrlEncode(FTokenAPI), rtl::rfReplaceAll);
    // An encoded token has its percent signs written as %25, so this second pass cannot match a
    // placeholder inside it.
    return rtl::StringReplace(url, "%Email%", rtl::UrlEncode(FEmail), rtl::rfReplaceAll);
}

bool TCofreSIEGWS::Enviar(const std::string& AXML, int ATempoEspera) {
    const std::string url = URL();
    // Missing credentials or an empty document end here, with no request made and the previous
    // call's status and message left in place.
    if (FTokenAPI.empty() || FEmail.empty() || AXML.empty()) return false;
    std::exception_ptr erro;
    net::THttpResponse resposta;
    // With FTentativas at 3 there are at most three posts and two waits; a value of 1 or less
    // still posts once.
    for (int tentativa = 0;;) {
        // Cleared on each round, so a success after a failure leaves no error to throw, and a
        // failed connection does not keep the previous round's answer.
        erro = nullptr;
        resposta = {};
        try {
            net::THttpRequest req;
            req.Method = "POST";
            req.Url = url;
            req.Body = AXML;
            req.ContentType = "text/xml";
            resposta = FHTTP->Execute(req);
            if (resposta.Ok()) break;
            // Caught just below, so an HTTP error status is retried in the same way as a failed
            // connection.
            throw rtl::Exception(rtl::Format("Erro HTTP %d: %s", {resposta.StatusCode, resposta.StatusText}));
        } catch (const std::exception&) {
            erro = std::current_exception();
            if (++tentativa >= FTentativas) break;
            // Blocks the calling thread for the whole wait.
            std::this_thread::sleep_for(std::chrono::milliseconds(ATempoEspera));
        }
    }
    FStatusCode = resposta.StatusCode;
    FConteudoRetorno = resposta.Body;
    LerResposta();
    if (erro) std::rethrow_exception(erro);
    return FStatusCode >= 200 && FStatusCode <= 202;
}

void TCofreSIEGWS::LerResposta() {
    FStatus.clear();
    FMessage.clear();
    try {
        const json::TJSONObject o = json::TJSONObject::Parse(FConteudoRetorno);
        FMessage = o.GetString("Message");
        // FStatus is filled only on this path: an empty Message with an Error holding "Falha" and
        // "Erro interno" gives FStatus "Falha" and FMessage "Erro interno".
        if (FMessage.empty()) {
            if (const json::TJSONObject* e = o.GetObject("Error")) {
                FMessage = e->GetString("Message");
                FStatus = e->GetString("Status");
            }
        }
    } catch (const std::exception&) {
        // An answer that is not a JSON object says nothing more.
    }
}

}  // namespace quarv
