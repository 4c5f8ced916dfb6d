#pragma once
// Itaú's boleto registration gateway (registration only), chosen for every
// API version but 2.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos: the gateway and its OAuth service
// (the same in every environment; "tipo_ambiente" tells test from production).
inline constexpr const char* kItauGateway = "Itau.Gateway";
inline constexpr const char* kItauGatewayToken = "Itau.Gateway.Token";

class TBoletoW_Itau : public TBoletoWSREST {
public:
    explicit TBoletoW_Itau(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Itau"; }

    void DefinirAuthorization() override;
    void DefinirContentType() override { ContentType.clear(); }
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;

private:
    std::string registro();
};

class TRetornoEnvio_Itau : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Itau"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

}  // namespace quarv::boleto
