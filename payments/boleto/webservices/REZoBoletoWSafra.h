#pragma once
// Safra's billing gateway ("gateway/cobrancas/v1"): boletos registered and
// listed, with a password-grant token.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos (production and homologation).
inline constexpr const char* kSafraProducao = "Safra.Producao";
inline constexpr const char* kSafraHomologacao = "Safra.Homologacao";

class TBoletoW_Safra : public TBoletoWSREST {
public:
    explicit TBoletoW_Safra(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Safra"; }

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

class TRetornoEnvio_Safra : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Safra"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

void RegistrarSafra();

}  // namespace quarv::boleto
