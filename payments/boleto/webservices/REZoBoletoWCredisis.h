#pragma once
// Credisis's SOAP service: boletos registered online (registration only),
// the beneficiary's key in the envelope's header.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWSSOAP.h"

namespace quarv::boleto {

// Host key of TREZoWebService::Enderecos (the service's address is
// host + "/v2/ws?wsdl" in every environment).
inline constexpr const char* kCredisisWS = "Credisis.WS";

class TBoletoW_Credisis : public TBoletoWSSOAP {
public:
    explicit TBoletoW_Credisis(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Credisis"; }

    void DefinirEnvelopeSoap() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirRootElement() override;
    void GerarHeader() override {}
    void GerarDados() override;
    std::string DefinirNamespace() override;

    // "097" + document check digit + agency (4) + agreement (6) + nosso número (6).
    std::string NossoNumeroComposto() const;
};

class TRetornoEnvio_Credisis : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    std::string NomeClasse() const override { return "TRetornoEnvio_Credisis"; }
    bool RetornoEnvio(int indice) override;
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

// The check digit of a CPF or CNPJ's digits as Credisis composes the nosso número.
std::string DigitoDocumentoCredisis(const std::string& documento);

void RegistrarCredisis();

}  // namespace quarv::boleto
