#pragma once
// The Cresol cooperative's billing API: titles registered (as arrays of
// one), their due date changed, written off and read, with a password-grant
// token that carries the application's own credentials too.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Keys of TREZoWebService::Enderecos: the API and authentication hosts of
// production and development, and the application's credentials (the
// service's published placeholders by default).
inline constexpr const char* kCresolApiProducao = "Cresol.API.Producao";
inline constexpr const char* kCresolApiDesenvolvimento = "Cresol.API.Desenvolvimento";
inline constexpr const char* kCresolAuthProducao = "Cresol.Auth.Producao";
inline constexpr const char* kCresolAuthDesenvolvimento = "Cresol.Auth.Desenvolvimento";
inline constexpr const char* kCresolClientIDAplicacao = "Cresol.ClientIDAplicacao";
inline constexpr const char* kCresolClientSecretAplicacao = "Cresol.ClientSecretAplicacao";

class TBoletoW_Cresol : public TBoletoWSREST {
public:
    explicit TBoletoW_Cresol(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Cresol"; }

    std::string GerarRemessa() override;
    bool Enviar() override;
    void DefinirAuthorization() override;
    void DefinirContentType() override { ContentType = "application/json"; }
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;
    void DefinirParamOAuth() override;

private:
    std::string registro();
};

class TRetornoEnvio_Cresol : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Cresol"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

void RegistrarCresol();

}  // namespace quarv::boleto
