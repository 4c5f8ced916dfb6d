#pragma once
// Santander's collection bill management API (version 2): boletos registered,
// instructed and written off in the beneficiary's workspace, and one boleto
// queried by its views (bank slip, plain, settlement) into one bracketed
// answer.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "platform/json/Json.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos; the defaults are the hosts of
// Santander's developer portal ("developer.santander.com.br").
inline constexpr const char* kSantanderApiProducao = "Santander.API.Producao";
inline constexpr const char* kSantanderApiSandbox = "Santander.API.Sandbox";

class TBoletoW_Santander_API : public TBoletoWSREST {
public:
    explicit TBoletoW_Santander_API(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Santander_API"; }

    bool Enviar() override;
    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;
    void DefinirParamOAuth() override;

private:
    std::string registro();
    std::string instrucao() const;
    void desconto(json::TJSONObject& o, bool zerado) const;
};

class TRetornoEnvio_Santander_API : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Santander_API"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

void RegistrarSantanderAPI();

}  // namespace quarv::boleto
