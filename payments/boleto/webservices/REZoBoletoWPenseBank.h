#pragma once
// PenseBank's collection API: boletos registered, extended, protested,
// negativated, written off, cancelled and queried; the beneficiary's client
// id is the bearer (no token request) and its key line travels as a header.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos (production and sandbox).
inline constexpr const char* kPenseBankProducao = "PenseBank.Producao";
inline constexpr const char* kPenseBankSandbox = "PenseBank.Sandbox";

class TBoletoW_PenseBank_API : public TBoletoWSREST {
public:
    explicit TBoletoW_PenseBank_API(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_PenseBank_API"; }

    void DefinirAuthorization() override;
    void DefinirContentType() override { ContentType = "application/json"; }
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;

private:
    std::string registro();
    std::string alteracao() const;
    std::string consulta();
};

class TRetornoEnvio_PenseBank_API : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_PenseBank_API"; }
    bool RetornoEnvio(int indice) override;
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

void RegistrarPenseBank();

}  // namespace quarv::boleto
