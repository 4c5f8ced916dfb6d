#pragma once
// Caixa Econômica Federal's collection service on its service bus
// ("/sibar/"): boletos registered (hybrid, with PIX, when the beneficiary
// works with PIX), changed, written off and queried in detail. No token:
// each request's header carries a SHA-256 digest of the beneficiary code,
// the nosso número, the due date, the value and the beneficiary's CNPJ.
#include <string>

#include "payments/boleto/webservices/REZoBoletoWSSOAP.h"

namespace quarv::boleto {

// Host keys of TREZoWebService::Enderecos: the service bus (the same in
// every environment; Caixa's public integration manual names
// "barramento.caixa.gov.br") and the host of the services' namespaces.
inline constexpr const char* kCaixaBarramento = "Caixa.Barramento";
inline constexpr const char* kCaixaNamespace = "Caixa.Namespace";
// The service user sent when the beneficiary has no client id (the bus's
// published placeholder), a setting like the hosts.
inline constexpr const char* kCaixaUsuarioServico = "Caixa.UsuarioServico";

class TBoletoW_Caixa : public TBoletoWSSOAP {
public:
    explicit TBoletoW_Caixa(TBoletoWS* front);
    std::string NomeClasse() const override { return "TBoletoW_Caixa"; }

    void DefinirEnvelopeSoap() override;
    void DefinirURL() override;
    void DefinirServicoEAction() override;
    void DefinirRootElement() override;
    void GerarHeader() override;
    void GerarDados() override;
    std::string DefinirNamespace() override;

    // The text the header's digest is taken of (61 characters for the
    // usual widths); refused with a clear message when the beneficiary
    // code is not a whole number, the CNPJ has no digits or the value's
    // cents pass the service's 32-bit range.
    std::string TextoAutenticacao() const;
    // "14" + the nosso número zero-filled to 15 (a longer one keeps its first 15).
    std::string NossoNumeroCaixa() const;

private:
    void titulo();
};

class TRetornoEnvio_Caixa : public TRetornoEnvioSOAP {
public:
    using TRetornoEnvioSOAP::TRetornoEnvioSOAP;
    std::string NomeClasse() const override { return "TRetornoEnvio_Caixa"; }
    bool RetornoEnvio(int indice) override;
    bool LerRetorno(TREZoBoletoRetornoWS& retorno) override;
};

// The collection code of a query's situation text ("01", "06"... or "").
std::string SituacaoCaixa(const std::string& texto);

void RegistrarCaixa();

}  // namespace quarv::boleto
