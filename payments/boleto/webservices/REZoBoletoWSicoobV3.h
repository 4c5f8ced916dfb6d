#pragma once
// Sicoob's collection API, version 3 ("cobranca-bancaria/v3"): boletos
// registered, changed, written off and consulted over mutual TLS, and the
// movement files of a period asked for in three calls.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos; the defaults are the hosts of
// Sicoob's developer portal ("developers.sicoob.com.br").
inline constexpr const char* kSicoobApiProducao = "Sicoob.API.Producao";
inline constexpr const char* kSicoobApiSandbox = "Sicoob.API.Sandbox";
inline constexpr const char* kSicoobToken = "Sicoob.Token";
// The sandbox's fixed bearer token (a setting: key "Sicoob.TokenSandbox").
inline constexpr const char* kSicoobTokenSandbox = "Sicoob.TokenSandbox";
inline constexpr const char* kSicoobTokenSandboxPadrao = "7d2a90e4-b15c-4f07-8e3b-2c94a6d051f8";

class TBoletoW_Sicoob_V3 : public TBoletoWSREST {
public:
    explicit TBoletoW_Sicoob_V3(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Sicoob_V3"; }

    std::string GerarRemessa() override;
    bool Enviar() override;
    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string GerarTokenAutenticacao() override;
    void DefinirParamOAuth() override;

    // The digits of the nosso número and its check digit, leading zeros removed.
    std::string ChaveTitulo() const;

private:
    std::string base() const;
    std::string registro();
    std::string seuNumero() const;
    std::string identificacaoEmpresa() const;
    std::string nossoNumeroImpresso() const;
    TMetodoHTTP metodoAlteracao(std::string& caminho) const;
    std::string alteracao();
    std::string movimentacao() const;
};

class TRetornoEnvio_Sicoob_V3 : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_Sicoob_V3"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;
};

// "YYYY-MM-DD..." to a date (0 when it gives none).
rtl::TDateTime DataSicoob(const std::string& texto);

void RegistrarSicoobV3();

}  // namespace quarv::boleto
