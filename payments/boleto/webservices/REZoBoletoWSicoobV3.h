#pragma once
// Sicoob's collection API, version 3 ("cobranca-bancaria/v3"): boletos
// registered, changed, written off and consulted over mutual TLS, and the
// movement files of a period asked for in three calls.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace json {
class TJSONObject;
}

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos; the defaults are the hosts of
// Sicoob's developer portal ("developers.sicoob.com.br").
inline constexpr const char* kSicoobApiProducao = "Sicoob.API.Producao";
inline constexpr const char* kSicoobApiSandbox = "Sicoob.API.Sandbox";
inline constexpr const char* kSicoobToken = "Sicoob.Token";
// The sandbox's fixed bearer token (a setting: key "Sicoob.TokenSandbox").
inline constexpr const char* kSicoobTokenSandbox = "Sicoob.TokenSandbox";
inline constexpr const char* kSicoobTokenSandboxPadrao = "7d2a90e4-b15c-4f07-8e3b-2c94a6d051f8";
// Version 2's sandbox token (key "Sicoob.V2.TokenSandbox").
inline constexpr const char* kSicoobV2TokenSandbox = "Sicoob.V2.TokenSandbox";
inline constexpr const char* kSicoobV2TokenSandboxPadrao = "7e2a90d4-5b1f-4c8e-a3d6-0f9b27c41e58";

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

protected:
    // The registration body (version 2's names, date-times and array when versao2_).
    std::string registro();
    std::string seuNumero() const;
    std::string identificacaoEmpresa() const;
    std::string nossoNumeroImpresso() const;
    bool versao2_ = false;

private:
    std::string base() const;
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

protected:
    // The registered title and the detail query's title ("resultado").
    void lerInclusao(const json::TJSONObject& resultado, TREZoBoletoRetornoWS& r);
    void lerDetalhe(const json::TJSONObject& resultado, TREZoBoletoRetornoWS& r);
};

// Sicoob's collection API version 2 ("cobranca-bancaria/v2"): the same
// titles in bodies of one-object arrays, date-times with the offset, and a
// path of its own for each change.
class TBoletoW_Sicoob : public TBoletoW_Sicoob_V3 {
public:
    explicit TBoletoW_Sicoob(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Sicoob"; }
    bool Enviar() override;
    void DefinirAuthorization() override;
    void DefinirURL() override;
    void GerarDados() override;

private:
    std::string baseV2() const;
    TMetodoHTTP alteracaoV2(std::string& caminho) const;
};

class TRetornoEnvio_Sicoob : public TRetornoEnvio_Sicoob_V3 {
public:
    using TRetornoEnvio_Sicoob_V3::TRetornoEnvio_Sicoob_V3;
    std::string NomeClasse() const override { return "TRetornoEnvio_Sicoob"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

void RegistrarSicoobV3();

}  // namespace quarv::boleto
