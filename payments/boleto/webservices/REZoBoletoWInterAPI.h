#pragma once
// Banco Inter's collection API over mutual TLS: without PIX the version-2
// "boletos", with PIX the version-3 "cobrancas" (a boleto and a PIX code in
// each charge, registered by request code and then read back whole);
// registration, cancellation and queries.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos; the defaults are the hosts of
// Inter's developer portal ("developers.inter.co"): production and sandbox.
inline constexpr const char* kInterApiProducao = "Inter.API.Producao";
inline constexpr const char* kInterApiSandbox = "Inter.API.Sandbox";

class TBoletoW_Inter_API : public TBoletoWSREST {
public:
    explicit TBoletoW_Inter_API(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Inter_API"; }

    bool Enviar() override;
    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;
    void DefinirParamOAuth() override;

    // The list query's text ("itensPorPagina=1000&...").
    std::string MontarConsulta() const;

private:
    bool pix() const;
    std::string registro();
};

class TRetornoEnvio_Inter_API : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Inter_API"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

void RegistrarInterAPI();

}  // namespace quarv::boleto
