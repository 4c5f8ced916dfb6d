#pragma once
// TCofreSIEGWS: the HTTP client of the XML vault, the outside service that
// keeps a copy of every authorised fiscal document. It builds the upload
// address from its template, posts the document, retries and reads the
// answer's status and message.
#include <memory>
#include <string>

namespace net {
class THttpClient;
}

namespace quarv {

// The upload address of the vault (setting "sieg.url"): the markers
// "%TokenAPI%" and "%Email%" take the company's token and e-mail.
inline constexpr const char* URLPadraoCofreSIEG =
    "https://api.sieg.com/aws/api-xml.ashx?apikey=%TokenAPI%&email=%Email%";

class TCofreSIEGWS {
public:
    explicit TCofreSIEGWS(std::string AURLBase);
    ~TCofreSIEGWS();
    TCofreSIEGWS(const TCofreSIEGWS&) = delete;
    TCofreSIEGWS& operator=(const TCofreSIEGWS&) = delete;

    // Posts the document, up to Tentativas attempts (at least one),
    // ATempoEspera milliseconds apart. True when the last answer is 200, 201
    // or 202; false without a request when the token, the e-mail or the
    // document is empty. When every attempt failed the last error is raised
    // (the status, body, status text and message of the last answer are
    // kept either way).
    bool Enviar(const std::string& AXML, int ATempoEspera);

    // The address of a request: the template with the token and the e-mail
    // percent-encoded in place of their markers.
    std::string URL() const;

    const std::string& Email() const { return FEmail; }
    void SetEmail(std::string v) { FEmail = std::move(v); }
    const std::string& TokenAPI() const { return FTokenAPI; }
    void SetTokenAPI(std::string v) { FTokenAPI = std::move(v); }
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int ms);
    int Tentativas() const { return FTentativas; }
    void SetTentativas(int v) { FTentativas = v; }

    const std::string& ConteudoRetorno() const { return FConteudoRetorno; }
    int StatusCode() const { return FStatusCode; }
    const std::string& Message() const { return FMessage; }
    const std::string& Status() const { return FStatus; }

    // The HTTP client (a test trusts its fake's authority here).
    net::THttpClient& HTTP() { return *FHTTP; }

private:
    void LerResposta();
    std::unique_ptr<net::THttpClient> FHTTP;
    std::string FURLBase;
    std::string FEmail;
    std::string FTokenAPI;
    std::string FConteudoRetorno;
    int FStatusCode = 0;
    std::string FMessage;
    std::string FStatus;
    int FTimeOut = 10000;
    int FTentativas = 5;
};

}  // namespace quarv
