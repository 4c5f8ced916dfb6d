#pragma once
// Cora's boleto API over mutual TLS: invoices registered (the bank gives the
// nosso número), listed, read and cancelled; the token asks for the client
// id alone, the connection's certificate authenticates.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos; the defaults are the mutual-TLS
// hosts of Cora's developer documentation ("developers.cora.com.br").
inline constexpr const char* kCoraProducao = "Cora.Producao";
inline constexpr const char* kCoraStage = "Cora.Stage";

class TBoletoW_Cora : public TBoletoWSREST {
public:
    explicit TBoletoW_Cora(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Cora"; }

    std::string GerarRemessa() override;
    bool Enviar() override;
    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;
    void DefinirParamOAuth() override;

    std::string MontarConsulta() const;

private:
    std::string registro();
};

class TRetornoEnvio_Cora : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Cora"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

// A random (version 4) GUID, upper-case, 36 characters.
std::string NovoGUIDWS();

void RegistrarCora();

}  // namespace quarv::boleto
