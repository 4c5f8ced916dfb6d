#pragma once
// Company-number (CNPJ) look-up in the public registry services. Two
// providers: cwsCNPJWS (GET <base>/cnpj/<14 digits>, the registry's data in
// an "estabelecimento" object) and cwsReceitaWS (GET <base>/v1/cnpj/<14
// digits>, a flat object with "status"). A look-up tells three outcomes
// apart: data (true), the service has none for that number (false), and a
// failure (ECNPJ or ENetError: no answer, an HTTP error, a text that is not
// the service's answer).
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace net {

class THttpClient;

enum TProvedorConsultaCNPJ { cwsNenhum, cwsReceitaWS, cwsCNPJWS };

class ECNPJ : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct TDadosCNPJ {
    std::string CNPJ;                // 14 digits (the number asked when the answer leaves it out)
    std::string RazaoSocial, Fantasia;
    rtl::TDateTime Abertura = 0;
    std::string Logradouro, Numero, Complemento, Bairro;
    std::string CEP;                 // as the service gives it
    std::string Cidade, UF;
    std::string Telefone;            // as the service gives it (one or two numbers)
    std::string Email;
    std::string InscricaoEstadual;   // of the company's own state, when the service gives it
    std::string CNAE;                // main activity, as the service gives it
    rtl::TDateTime UltimaAtualizacao = 0;   // of the service's data
};

class TConsultaCNPJ {
public:
    TConsultaCNPJ();
    ~TConsultaCNPJ();
    TConsultaCNPJ(const TConsultaCNPJ&) = delete;
    TConsultaCNPJ& operator=(const TConsultaCNPJ&) = delete;

    TProvedorConsultaCNPJ Provedor = cwsCNPJWS;
    // Each provider's address (scheme and host); only http and https.
    void SetUrlBase(TProvedorConsultaCNPJ provedor, const std::string& url);
    const std::string& UrlBase(TProvedorConsultaCNPJ provedor) const;
    void SetTimeout(int ms);
    // The HTTP client (proxy, authorities trusted by tests); TLS is always verified.
    THttpClient& Http();

    // Looks the number up with the current provider; only its digits are
    // sent (a text without 14 digits raises "CNPJ inválido").
    bool Consultar(std::string_view cnpj, TDadosCNPJ& dados);

    static constexpr const char* UrlPadraoCNPJWS = "https://publica.cnpj.ws";
    static constexpr const char* UrlPadraoReceitaWS = "https://receitaws.com.br";

private:
    std::string urlCNPJWS_ = UrlPadraoCNPJWS;
    std::string urlReceitaWS_ = UrlPadraoReceitaWS;
    std::unique_ptr<THttpClient> http_;
};

}  // namespace net
