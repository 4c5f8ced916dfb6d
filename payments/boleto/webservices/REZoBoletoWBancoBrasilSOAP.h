#pragma once
// Banco do Brasil's SOAP registration service ("registrarBoleto" of the
// collection registration schema "bws_registro_cbr"): boletos registered
// (registration only) with a client-credentials bearer token.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWSSOAP.h"

namespace quarv::boleto {

// Keys of TREZoWebService::Enderecos: the collection service's hosts (port
// 7101), the OAuth hosts and the schema namespace's host, with the defaults
// of the bank's web-service manual; and the default user key sent when the
// beneficiary has none (the bank's published placeholder).
inline constexpr const char* kBBWSProducao = "BancoBrasil.WS.Producao";
inline constexpr const char* kBBWSHomologacao = "BancoBrasil.WS.Homologacao";
inline constexpr const char* kBBWSTokenProducao = "BancoBrasil.WS.Token.Producao";
inline constexpr const char* kBBWSTokenHomologacao = "BancoBrasil.WS.Token.Homologacao";
inline constexpr const char* kBBWSNamespace = "BancoBrasil.WS.Namespace";
inline constexpr const char* kBBWSChaveUsuario = "BancoBrasil.WS.ChaveUsuario";

class TBoletoW_BancoBrasil : public TBoletoWSSOAP {
public:
    explicit TBoletoW_BancoBrasil(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_BancoBrasil"; }

    void DefinirEnvelopeSoap() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirRootElement() override;
    void DefinirAuthorization() override;
    void GerarHeader() override {}
    void GerarDados() override;
    std::string DefinirNamespace() override;

    // "000" + agreement (7) + nosso número (10).
    std::string NumeroTituloCliente() const;
};

class TRetornoEnvio_BancoBrasil : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    std::string NomeClasse() const override { return "TRetornoEnvio_BancoBrasil"; }
    bool RetornoEnvio(int indice) override;
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

// The schema namespace of the service (the request's "sch", the answer's "ns0").
std::string NamespaceBBWS(const TREZoBoleto& b);

void RegistrarBancoBrasilSOAP();

}  // namespace quarv::boleto
