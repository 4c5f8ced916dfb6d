#pragma once
// The Shipay PSP: an order API paid through wallets (PIX among them) behind
// the central bank's operations. Its hooks turn each standard call into the
// matching order call and each order answer back into the standard
// documents; the application adds the additional information "order_ref",
// "wallet" and "item_<n>" to a charge request.
#include <functional>
#include <string>

#include "payments/pix/REZoPixCD.h"
#include "payments/pix/REZoShipaySchemas.h"

namespace quarv {

using TShipayQuandoEnviarOrder = std::function<void(TShipayOrder& order)>;

class TREZoPSPShipay : public TREZoPSP {
public:
    TREZoPSPShipay();

    // The API's addresses (settings; the public ones by default).
    std::string URLProducao = "https://api.shipay.com.br";
    std::string URLSandBox = "https://api-staging.shipay.com.br";
    std::string AccessKey;
    std::string SecretKey() const { return ClientSecret(); }
    void SetSecretKey(std::string_view v) { SetClientSecret(v); }
    TShipayQuandoEnviarOrder QuandoEnviarOrder;

    const TShipayWalletArray& Wallets() const { return fWallets; }
    const TShipayOrder& Order() const { return fOrder; }
    const TShipayOrderCreated& OrderCreated() const { return fOrderCreated; }
    const TShipayOrderInfo& OrderInfo() const { return fOrderInfo; }
    const TShipayOrdersList& OrdersList() const { return fOrdersList; }
    const TShipayOrderError& OrderError() const { return fOrderError; }
    TShipayOrderDueDate& OrderDueDate() { return fOrderDueDate; }

    // Loads the account's wallets.
    void GetWallets();

    std::string ObterURLAmbiente(TREZoPixCDAmbiente ambiente) override;
    void Autenticar() override;
    void RenovarToken() override;
    void VerificarValidadeToken() override;
    std::string CalcularEndPointPath(const std::string& method, const std::string& endPoint) override;
    void AjustarCaminhoEndPoint(const std::string& method, const std::string& endPoint) override;
    void AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) override;
    void AjustarCorpoEndPoint(const std::string& method, const std::string& endPoint, std::string& body) override;
    void TratarRetornoComErro(int resultCode, const std::string& respostaHttp, TREZoPIXProblema& problema) override;
    void Clear() override;
    // An order carries no key (but the created one its dictionary key),
    // revision, location id or creation, return id, nor the period of a
    // list; the order after a refund does not tell the amount refunded, and
    // an order partly refunded has no status of a charge of the API.
    std::vector<std::string> CamposNaoInformados() const override {
        return {"chave", "revisao", "loc.id", "loc.criacao", "rtrId", "valor", "status", "parametros.inicio",
                "parametros.fim"};
    }

    // The conversions of a charge (public for measuring them).
    std::string PedidoParaOrder(const std::string& cobSolicitada);
    std::string OrderCriadaParaCobGerada(const std::string& resposta);
    std::string OrderInfoParaCobCompleta(const std::string& resposta);

private:
    std::string URLBase() const;
    void ConverterResposta(const std::string& endPoint, const std::string& url, const std::string& metodo,
                           int& resultCode, std::string& body);
    std::string OrderInfoParaPix(const std::string& resposta);
    std::string ListaParaCobs(const std::string& resposta);
    std::string ListaParaPix(const std::string& resposta);
    std::string RespostaParaDevolucao(const std::string& resposta);

    TShipayWalletArray fWallets{"wallets"};
    TShipayOrder fOrder;
    TShipayOrderDueDate fOrderDueDate;
    TShipayOrderCreated fOrderCreated;
    TShipayOrderInfo fOrderInfo;
    TShipayOrdersList fOrdersList;
    TShipayOrderError fOrderError;
};

}  // namespace quarv
