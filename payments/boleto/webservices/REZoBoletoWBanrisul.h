#pragma once
// Banrisul's billing API ("cobranca/v1", snake-case keys, amounts as "0.00"
// texts): boletos registered (hybrid with PIX when asked), written off and read.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos: production (also homologation,
// with the test letter "T") and development.
inline constexpr const char* kBanrisulProducao = "Banrisul.Producao";
inline constexpr const char* kBanrisulDesenvolvimento = "Banrisul.Desenvolvimento";

class TBoletoW_Banrisul : public TBoletoWSREST {
public:
    explicit TBoletoW_Banrisul(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Banrisul"; }

    void DefinirAuthorization() override;
    void DefinirContentType() override { ContentType = "application/json"; }
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;
    void DefinirParamOAuth() override;

    // The digits of the nosso-número field the layout prints.
    std::string NumeroTitulo() const;

private:
    std::string registro();
};

class TRetornoEnvio_Banrisul : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Banrisul"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

void RegistrarBanrisul();

}  // namespace quarv::boleto
