#pragma once
// Santander's older SOAP collection service: the ticket service
// ("GERA_TICKET") and the registration that carries the ticket.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWSSOAP.h"

namespace quarv::boleto {

// Keys of TREZoWebService::Enderecos: the collection and ticket hosts and the
// two implementation namespaces (the bank's published service values).
inline constexpr const char* kSantanderCobrancaWS = "Santander.WS.Cobranca";
inline constexpr const char* kSantanderTicketWS = "Santander.WS.Ticket";
inline constexpr const char* kSantanderNamespaceCobranca = "Santander.WS.Namespace.Cobranca";
inline constexpr const char* kSantanderNamespaceTicket = "Santander.WS.Namespace.Ticket";

class TBoletoW_Santander : public TBoletoWSSOAP {
public:
    explicit TBoletoW_Santander(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Santander"; }

    void DefinirEnvelopeSoap() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirRootElement() override;
    void GerarHeader() override {}
    void GerarDados() override;
    std::string DefinirNamespace() override;
};

class TRetornoEnvio_Santander : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    std::string NomeClasse() const override { return "TRetornoEnvio_Santander"; }
    bool RetornoEnvio(int indice) override;
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

}  // namespace quarv::boleto
