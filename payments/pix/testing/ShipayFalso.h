#pragma once
// A fake of the Shipay order API on loopback HTTPS (no client certificate,
// as the provider works): its token and refresh, wallets, orders created,
// queried (due-date ones only under "/orderv"), cancelled, refunded and
// listed. Tests read back every order body received.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/TestServer.h"

namespace quarv {
class TConfiguracaoPIX;
}

namespace quarv::testepix {

class TShipayFalso {
public:
    TShipayFalso();
    ~TShipayFalso();

    std::string Host() const;
    static const std::string& AutoridadePem();

    std::string AccessKey = "ak-quarv", SecretKey = "sk-segredo-shipay", ClientID = "cli-quarv";
    // The wallets of the account (wallet names; the first is "pix" by default).
    std::vector<std::string> Carteiras = {"pix", "picpay"};
    bool ComExpiracao = false;          // created orders carry an expiration date
    std::string Expiracao = "2026-12-17T10:30:00";   // the one they carry
    bool PedidosComVencimento = false;  // orders are due-date ones ("/order" answers 400)
    std::string StatusConsulta = "pending";
    std::string StatusEstorno = "refunded";
    std::string OrderIdDoEstorno;       // a refund answered for another order

    std::vector<std::string> Orders() const;   // bodies of "POST /order"
    // An account's PIX settings for this fake (code 6, its credentials).
    void PreencherConfiguracao(TConfiguracaoPIX& c) const;
    // The next call (any route) is answered 500 once.
    void FalharProxima();

    std::vector<net::teste::TRequisicaoTeste> Recebidas() const { return servidor_->Recebidas(); }
    int Autenticacoes() const;
    int Renovacoes() const;
    std::string UltimoOrderId() const;

private:
    net::teste::TRespostaTeste Atender(const net::teste::TRequisicaoTeste& r);
    struct Pedido;
    std::unique_ptr<net::teste::TServidorTeste> servidor_;
    mutable std::mutex mutex_;
    bool falhar_ = false;
    std::map<std::string, std::unique_ptr<Pedido>> pedidos_;
    std::vector<std::string> orders_;
    std::vector<std::string> tokens_;
    int autenticacoes_ = 0, renovacoes_ = 0, contador_ = 0;
    std::string ultimo_;
};

}  // namespace quarv::testepix
