#pragma once
// Banco do Brasil's collection API (version 2): boletos registered, changed,
// written off and consulted, and their PIX charges made, cancelled and
// consulted, with a bearer token of the bank's OAuth service and the
// application key ("gw-dev-app-key") in every address.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWS.h"

namespace json {
class TJSONObject;
}

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos and their defaults (Banco do
// Brasil's developer portal, "developers.bb.com.br": API and OAuth hosts of
// production, homologation and sandbox).
inline constexpr const char* kBBApiProducao = "BancoBrasil.API.Producao";
inline constexpr const char* kBBApiHomologacao = "BancoBrasil.API.Homologacao";
inline constexpr const char* kBBTokenProducao = "BancoBrasil.Token.Producao";
inline constexpr const char* kBBTokenSandbox = "BancoBrasil.Token.Sandbox";

class TBoletoW_BancoBrasil_API : public TBoletoWSREST {
public:
    explicit TBoletoW_BancoBrasil_API(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_BancoBrasil_API"; }

    void DefinirAuthorization() override;
    void DefinirContentType() override;
    void DefinirURL() override;
    void GerarHeader() override;
    void GerarDados() override;

    // The list query's keys ("indicadorSituacao=A&..."), checks first.
    std::string MontarFiltroConsulta() const;
    // "000" + convênio (7) + nosso número (10).
    std::string IdTitulo() const;

private:
    std::string requisicaoIncluir();
    std::string requisicaoAlterar();
    std::string somenteConvenio() const;
};

class TRetornoEnvio_BancoBrasil_API : public TRetornoEnvioREST {
public:
    using TRetornoEnvioREST::TRetornoEnvioREST;
    std::string NomeClasse() const override { return "TRetornoEnvio_BancoBrasil_API"; }
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
    bool LerListaRetorno() override;

private:
    void inicio(TREZoBoletoRetornoWS& r);
};

// A date as the bank writes it, "DD.MM.YYYY" (none when 0); its answers'
// dates are read by the same form (ws::TFormaDataWS::BR).
std::string DataParaBB(rtl::TDateTime d);
// The status text of a title state code and of a write-off kind ("" when unknown).
std::string EstadoTituloBB(int codigo);
std::string TipoBaixaBB(int codigo);
int CodigoTipoTituloBB(const std::string& especie);

void RegistrarBancoBrasilAPI();

}  // namespace quarv::boleto
