/*
 * Adapts the generic Pix calls to the bank's API and turns its answers back into the form the rest
 * of the program reads. For each call the methods supply the host, the path, the query parameters
 * and the headers. The two handlers set in the constructor act around the call, one on the verb
 * before it and one on the status and body after it. BBAPIVersao steers the verb, the host and the
 * path together, so it must be set before a call begins. The environment is read through
 * AmbienteAtual, except where a method receives it as an argument.
 */
#include "payments/pix/REZoPIXPSPBancoDoBrasil.h"

#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

TREZoPSPBancoDoBrasil::TREZoPSPBancoDoBrasil() {
    Name = "BB";
    fpQuandoAcessarEndPoint = [this](const std::string&, std::string&, std::string& metodo) {
        // The version test comes first, so the check for certificate and key applies to version 2
        // only. There, in production, a PFX held in memory or named by file is enough; without
        // one, both a certificate and a private key are needed, each from memory or file.
        if (BBAPIVersao == TREZoBBAPIVersao::apiVersao1) {
            if (metodo == "POST") metodo = "PUT";
        } else if (AmbienteAtual() == TREZoPixCDAmbiente::ambProducao && fPFX.empty() && fArquivoPFX.empty() &&
                   ((fCertificado.empty() && fArquivoCertificado.empty()) ||
                    (fChavePrivada.empty() && fArquivoChavePrivada.empty()))) {
            DispararExcecao(EREZoPixHttpException("Certificado e/ou Chave Privada não informados"));
        }
    };
    fpQuandoReceberRespostaEndPoint = [this](const std::string& endPoint, const std::string& url,
                                             const std::string& metodo, int& resultCode, std::string& body) {
        // The word "inicio" in the URL marks a charge query by period, as opposed to the query of
        // a single charge. For such a query every status other than 200 raises this exception.
        if (metodo == "GET" && endPoint == "/cob" && resultCode != 200 && rtl::ContainsText(url, "inicio"))
            DispararExcecao(EREZoPixException("Endpoint não implementado pelo PSP"));
        // Failed answers leave here with code and body untouched, so TratarRetornoComErro can
        // still recognise the bank's error document.
        if (resultCode != 200 && resultCode != 201) return;
        // A successful PUT on these endpoints is reported as created, whether the bank said 200 or
        // 201.
        if (metodo == "PUT" && (endPoint == "/cob" || endPoint == "/pix" || endPoint == "/cobv")) resultCode = 201;
        if (endPoint == "/cob" && AmbienteAtual() == TREZoPixCDAmbiente::ambTeste)
            body = rtl::StringReplace(body, "textoImagemQRcode", "pixCopiaECola", rtl::rfReplaceAll);
        // The reverse case: a revised charge answered 201 is reported as 200.
        if (metodo == "PATCH" && endPoint == "/cob") resultCode = 200;
    };
}

// Without a REZoPixCD attached the test environment is assumed, so production is reached only when
// it is set explicitly.
TREZoPixCDAmbiente TREZoPSPBancoDoBrasil::AmbienteAtual() const {
    return fPixCD ? fPixCD->Ambiente : TREZoPixCDAmbiente::ambTeste;
}

// In production each API version has its own host, while outside it both share HostHomologacao and
// differ only in the path. Version 2 in production gives HostPixProducao followed by "/pix/v2".
std::string TREZoPSPBancoDoBrasil::ObterURLAmbiente(TREZoPixCDAmbiente ambiente) {
    const bool v1 = BBAPIVersao == TREZoBBAPIVersao::apiVersao1;
    const std::string caminho = v1 ? "/pix/v1" : "/pix/v2";
    if (ambiente != TREZoPixCDAmbiente::ambProducao) return HostPSP(HostHomologacao) + caminho;
    return HostPSP(v1 ? HostApiProducao : HostPixProducao) + caminho;
}

std::string TREZoPSPBancoDoBrasil::URLToken(TREZoPixCDAmbiente ambiente) const {
    return HostPSP(ambiente == TREZoPixCDAmbiente::ambProducao ? HostTokenProducao : HostTokenHomologacao) +
           "/oauth/token";
}

void TREZoPSPBancoDoBrasil::Autenticar() {
    LimparHTTP();
    // The scope is a form value, so it is encoded to keep blanks and separators inside it from
    // breaking the form.
    fHttp.Body = "grant_type=client_credentials&scope=" + PixURLEncode(ScopesToString(Scopes));
    fHttp.ContentType = "application/x-www-form-urlencoded";
    // Basic credentials are the id and secret joined by a colon, then encoded: "id:secret" becomes
    // "aWQ6c2VjcmV0".
    fHttp.Headers.Add("Authorization", "Basic " + rtl::Base64Encode(ClientID() + ":" + ClientSecret()));
    SolicitarToken(URLToken(AmbienteAtual()), 200, false);
}

void TREZoPSPBancoDoBrasil::ConfigurarHeaders(const std::string& method, const std::string& url) {
    TREZoPSPCertificate::ConfigurarHeaders(method, url);
    // The header is added after the inherited ones, and left out when there is no component or no
    // CNPJ.
    if (fPixCD && !fPixCD->DadosAutomacao.CNPJSoftwareHouse.empty())
        fHttp.Headers.Set("x-bb-portal-devx-cnpj-parceiro", fPixCD->DadosAutomacao.CNPJSoftwareHouse);
}

void TREZoPSPBancoDoBrasil::AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) {
    if (method == "GET" && endPoint == "/pix" && !fURLQueryParams.Value("inicio").empty()) {
        // The bank reads the period in UTC.
        for (const char* nome : {"inicio", "fim"}) {
            // An absent "fim" is skipped, so an empty text is never parsed as a date.
            const std::string v = fURLQueryParams.Value(nome);
            if (v.empty()) continue;
            // A local midnight at UTC-3 is sent as 03:00:00.000Z of the same day. In this format
            // "nn" stands for minutes, because "mm" is the month.
            fURLQueryParams.SetValue(nome, rtl::FormatDateTime("yyyy'-'mm'-'dd'T'hh':'nn':'ss'.'zzz'Z'",
                                                               rtl::LocalToUTC(PixTextToDateTime(v))));
        }
    }
    if (!DeveloperApplicationKey.empty()) fURLQueryParams.SetValue("gw-dev-app-key", DeveloperApplicationKey);
}

// Only "/cob" under version 1 is rewritten. In test a POST or PUT goes to "/cobqrcode/", and other
// cases go to "/cob/"; the trailing slash belongs to both.
std::string TREZoPSPBancoDoBrasil::CalcularEndPointPath(const std::string& method, const std::string& endPoint) {
    std::string caminho = rtl::Trim(endPoint);
    if (BBAPIVersao != TREZoBBAPIVersao::apiVersao1 || caminho != "/cob") return caminho;
    if ((method == "POST" || method == "PUT") && AmbienteAtual() == TREZoPixCDAmbiente::ambTeste)
        caminho = "/cobqrcode";
    return caminho + "/";
}

void TREZoPSPBancoDoBrasil::TratarRetornoComErro(int resultCode, const std::string& respostaHttp,
                                                 TREZoPIXProblema& problema) {
    json::TJSONObject o;
    // The quoted key is searched in the raw text to choose the document's form before parsing.
    // "ocorrencia" wins when both keys occur, and a text that then fails to parse goes to the
    // inherited handling.
    const bool ocorrencia = respostaHttp.find("\"ocorrencia\"") != std::string::npos;
    const bool statusCode = !ocorrencia && respostaHttp.find("\"statusCode\"") != std::string::npos;
    if (ocorrencia || statusCode) {
        try {
            o = json::TJSONObject::Parse(respostaHttp);
        } catch (const rtl::Exception&) {
            TREZoPSP::TratarRetornoComErro(resultCode, respostaHttp, problema);
            return;
        }
    }
    // Reads a code sent either as a number or as text: 42 and " 42 " both give 42, while a missing
    // or unreadable value gives -1.
    const auto status = [](const json::TJSONValue* v) {
        if (!v) return -1;
        if (v->IsNumber()) return v->AsInt();
        int n = -1;
        return rtl::TryStrToInt(rtl::Trim(v->AsString()), n) ? n : -1;
    };
    if (ocorrencia) {
        const json::TJSONArray* erros = o.GetArray("erros");
        // Only the first entry of "erros" is reported, as the problem document has room for one
        // title and detail.
        if (erros && erros->Count() > 0 && (*erros)[0].IsObject()) {
            const json::TJSONObject& e = (*erros)[0].AsObject();
            problema.title = e.GetString("ocorrencia");
            problema.status = status(e.Find("codigo"));
            problema.detail = e.GetString("mensagem");
        }
        // An empty title means the list was missing, empty or without a usable entry, so the
        // problem is completed from the status and the raw answer.
        if (problema.title.empty()) CompletarProblema(problema, resultCode, respostaHttp);
    } else if (statusCode) {
        problema.title = o.GetString("error");
        problema.status = status(o.Find("statusCode"));
        problema.detail = o.GetString("message");
        if (problema.title.empty()) CompletarProblema(problema, resultCode, respostaHttp);
    } else {
        TREZoPSP::TratarRetornoComErro(resultCode, respostaHttp, problema);
    }
}

}  // namespace quarv
