#pragma once
// The MercadoPago PSP: its payments API ("/v1/payments") behind the central
// bank's operations. Each request is rewritten into a payment call and each
// answer converted back into the standard documents (generated and complete
// charge, PIX, refund, lists), so the endpoints read it as for any provider.
#include <string>

#include "payments/pix/REZoMercadoPagoSchemas.h"
#include "payments/pix/REZoPixCD.h"

namespace quarv {

class TREZoPSPMercadoPago : public TREZoPSP {
public:
    TREZoPSPMercadoPago();

    // The API's address, the same for every environment (a setting), and
    // the payer's e-mail the provider requires (a placeholder setting).
    std::string URLBase = "https://api.mercadopago.com";
    std::string EmailPagador = "pagador@quarv.com.br";

    const std::string& AccessToken() const { return fpToken; }
    void SetAccessToken(std::string_view v);
    // The account's access token is the only one: a refusal is not renewed.
    bool TokenDoServico() const override { return false; }

    const TMercadoPagoPaymentUpdate& PagamentoAtualizado() const { return fPagamentoAtualizado; }
    const TMercadoPagoPayment& PagamentoGerado() const { return fPagamentoGerado; }
    const TMercadoPagoConsultedPayments& PagamentosConsultados() const { return fPagamentosConsultados; }
    const TMercadoPagoPaymentRequest& PagamentoSolicitado() const { return fPagamentoSolicitado; }
    const TMercadoPagoRefund& ReembolsoGerado() const { return fReembolsoGerado; }
    const TMercadoPagoRefundRequest& ReembolsoSolicitado() const { return fReembolsoSolicitado; }
    const TMercadoPagoError& ResponseError() const { return fResponseError; }

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    void ConfigurarHeaders(const std::string& method, const std::string& url) override;
    void AjustarCaminhoEndPoint(const std::string& method, const std::string& endPoint) override;
    void AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) override;
    void AjustarCorpoEndPoint(const std::string& method, const std::string& endPoint, std::string& body) override;
    std::string CalcularEndPointPath(const std::string& method, const std::string& endPoint) override;
    void TratarRetornoComErro(int resultCode, const std::string& respostaHttp, TREZoPIXProblema& problema) override;
    void Clear() override;
    // A payment and a refund carry no key, revision, location id or
    // creation, return id, nor the period of a list.
    std::vector<std::string> CamposNaoInformados() const override {
        return {"chave", "revisao", "loc.id", "loc.criacao", "rtrId", "parametros.inicio", "parametros.fim"};
    }

private:
    void ConverterResposta(const std::string& endPoint, const std::string& url, const std::string& metodo,
                           int& resultCode, std::string& body);
    // The standard documents of a payment and of a refund.
    void PagamentoParaCobranca(const TMercadoPagoPayment& p, TREZoPIXCobGerada& c);
    void PagamentoParaPix(const TMercadoPagoPayment& p, TREZoPIX& pix);
    void ReembolsoParaDevolucao(const TMercadoPagoRefund& r, TREZoPIXDevolucao& d) const;

    TMercadoPagoPaymentUpdate fPagamentoAtualizado;
    TMercadoPagoPayment fPagamentoGerado;
    TMercadoPagoConsultedPayments fPagamentosConsultados;
    TMercadoPagoPaymentRequest fPagamentoSolicitado;
    TMercadoPagoRefund fReembolsoGerado;
    TMercadoPagoRefundRequest fReembolsoSolicitado;
    TMercadoPagoError fResponseError;
};

}  // namespace quarv
