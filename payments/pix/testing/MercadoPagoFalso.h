#pragma once
// A fake of MercadoPago's payments API on loopback HTTPS (no client
// certificate, as the provider works): payments created, queried, updated
// and searched, refunds requested and queried, each checked for its bearer
// token and, on creation, its idempotency key.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/net/testing/TestServer.h"

namespace quarv::testepix {

class TMercadoPagoFalso {
public:
    TMercadoPagoFalso();
    ~TMercadoPagoFalso();

    std::string Host() const;
    static const std::string& AutoridadePem();

    std::string AccessToken = "APP_USR-quarv-teste";
    // The status the next queries of a payment report (empty: unchanged).
    std::string ProximoStatus;
    // Refunds already made answered with this status.
    std::string StatusReembolso = "approved";
    // The "qr_code" of new payments (empty: a valid code of their own).
    std::string QRCode;
    // The "date_created" of every payment, in the provider's offset: a test
    // gives it the station's clock (the provider creates a payment when the
    // station asks).
    std::string Criacao = "2026-12-17T09:00:00.000-04:00";
    // The "date_approved" of a payment made (empty: none given).
    std::string Aprovacao = "2026-12-17T09:05:00.000-04:00";
    // Other payments of the account the search lists after the PIX ones
    // (each a JSON object as the provider sends it: a card's, say).
    std::vector<std::string> OutrosNaBusca;
    // The next call (any route) is answered 401 once.
    void Recusar401();

    // The next call (any route) is answered 500 once.
    void FalharProxima();

    std::vector<net::teste::TRequisicaoTeste> Recebidas() const { return servidor_->Recebidas(); }
    std::string UltimoId() const;

private:
    net::teste::TRespostaTeste Atender(const net::teste::TRequisicaoTeste& r);
    struct Pagamento;
    std::unique_ptr<net::teste::TServidorTeste> servidor_;
    mutable std::mutex mutex_;
    bool falhar_ = false;
    std::map<std::string, std::unique_ptr<Pagamento>> pagamentos_;
    int proximoId_ = 1325410000, proximoReembolso_ = 9000;
    bool recusar_ = false;
    std::string ultimoId_;
};

}  // namespace quarv::testepix
