#pragma once
// C6's boleto API ("bank_slips", English keys): boletos registered (the
// bank gives the number), changed, cancelled and read, over mutual TLS.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Keys of TREZoWebService::Enderecos: the production and sandbox hosts, and
// the partner software name every request carries (the bank's published value).
inline constexpr const char* kC6Producao = "C6.Producao";
inline constexpr const char* kC6Sandbox = "C6.Sandbox";
inline constexpr const char* kC6Parceiro = "C6.NomeSoftwareParceiro";

class TBoletoW_C6 : public TBoletoWSREST {
public:
    explicit TBoletoW_C6(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_C6"; }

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
    std::string alteracao() const;
};

class TRetornoEnvio_C6 : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_C6"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

void RegistrarC6();

}  // namespace quarv::boleto
