#pragma once
// Postal-code (CEP) look-up. The providers are numbered as the settings
// store them; this version speaks to provider 10 (a public JSON service:
// GET <base>/ws/<8 digits>/json/); every other provider answers that it is
// not available here.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Exception.h"

namespace net {

class THttpClient;

enum class TWebServiceCEP {
    Nenhum = 0,
    BuscarCep,
    CepLivre,
    RepublicaVirtual,
    Bases4you,
    RNSolucoes,
    KingHost,
    ByJG,
    Correios,
    DevMedia,
    ViaCep,
    CorreiosSIGEP,
    CepAberto,
    WSCep,
    OpenCep,
    BrasilAPI
};

// The provider's name ("ViaCep"), "" outside 0..15.
std::string NomeWebServiceCEP(int webService);

class ECEP : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct TEnderecoCEP {
    std::string CEP;             // as the service gives it ("01001-000")
    std::string TipoLogradouro;  // "Rua", "Avenida"... (empty when the service puts it in Logradouro)
    std::string Logradouro;
    std::string Complemento;
    std::string Bairro;
    std::string Municipio;
    std::string UF;
    std::string IBGE_Municipio;
};

class TCEPCliente {
public:
    // webService: the provider number (0..15); chaveAcesso: the key of the
    // providers that ask for one.
    explicit TCEPCliente(int webService = static_cast<int>(TWebServiceCEP::ViaCep), std::string chaveAcesso = {});
    ~TCEPCliente();
    TCEPCliente(const TCEPCliente&) = delete;
    TCEPCliente& operator=(const TCEPCliente&) = delete;

    // The provider's address (scheme and host, optionally a path); only
    // http and https are accepted (ECEP otherwise).
    void SetUrlBase(const std::string& url);
    const std::string& UrlBase() const { return urlBase_; }
    void SetTimeout(int ms);
    // The HTTP client (authorities trusted by tests, proxy).
    THttpClient& Http();

    // The addresses of the CEP; only its digits are sent. Empty when the
    // service knows no such CEP (or the text has not 8 digits). Raises ECEP
    // for a provider not available here, ENetError when the service cannot
    // be reached, ECEP when it answers with an error or an unreadable text.
    std::vector<TEnderecoCEP> BuscarPorCEP(std::string_view cep);

    static constexpr const char* UrlPadraoViaCep = "https://viacep.com.br";

private:
    int webService_;
    std::string chave_;
    std::string urlBase_;
    std::unique_ptr<THttpClient> http_;
};

}  // namespace net
