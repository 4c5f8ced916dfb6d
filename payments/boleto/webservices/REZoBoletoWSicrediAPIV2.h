#pragma once
// Sicredi's partner collection API ("cobranca/boleto/v1", the settings'
// version "V2"): a password-grant token and the application key, boletos
// registered, changed, written off and consulted, and the titles settled on a day.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host key of TREZoWebService::Enderecos; the default is the partner API's
// host of Sicredi's developer portal ("developer.sicredi.com.br").
inline constexpr const char* kSicrediApi = "Sicredi.API";

class TBoletoW_Sicredi_APIV2 : public TBoletoWSREST {
public:
    explicit TBoletoW_Sicredi_APIV2(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Sicredi_APIV2"; }

    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;
    void DefinirParamOAuth() override;

private:
    std::string nossoNumero() const;
    std::string registro();
    std::string alteracao(std::string& caminho) const;
};

class TRetornoEnvio_Sicredi_APIV2 : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Sicredi_APIV2"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

void RegistrarSicrediAPIV2();

}  // namespace quarv::boleto
