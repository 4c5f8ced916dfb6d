#pragma once
// Sicredi's e-commerce collection API: a fresh transaction key asked for
// before every request, boletos registered, instructed through one
// instruction endpoint, written off and consulted.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host key of TREZoWebService::Enderecos (the same host in every environment).
inline constexpr const char* kSicrediECommerce = "Sicredi.ECommerce";

class TBoletoW_Sicredi_APIECOMM : public TBoletoWSREST {
public:
    explicit TBoletoW_Sicredi_APIECOMM(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Sicredi_APIECOMM"; }

    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;

private:
    std::string base() const;
    std::string nossoNumero() const;
    std::string registro() const;
    std::string instrucao() const;
};

class TRetornoEnvio_Sicredi_APIECOMM : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Sicredi_APIECOMM"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

}  // namespace quarv::boleto
