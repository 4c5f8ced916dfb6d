/*
 * Answers an order API from memory: one handler, Atender, serves the GET, POST and DELETE routes
 * and keeps the orders, the issued tokens and the recorded bodies as shared state under one mutex.
 * A client first gets a token from "/pdvauth" or "/refresh-token"; the other routes answer 401
 * without one. Orders created by "POST /order" are then found by id for the query, cancel and
 * refund routes. The public fields are read while a request is handled, so a test changes the next
 * answers by setting them between calls.
 */
#include "payments/pix/testing/ShipayFalso.h"

#include <cstdio>

#include "common/ContasIntegracao.h"
#include "payments/pix/testing/PSPFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Strings.h"

namespace quarv::testepix {

using json::TJSONObject;
using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

namespace {
TRespostaTeste Erro(int status, int codigo, const std::string& mensagem) {
    TJSONObject o;
    o.AddPair("code", codigo);
    o.AddPair("message", mensagem);
    return RespostaJSON(status, o.ToJSON());
}
}  // namespace

// status holds what cancel and refund stored. A payment is not stored here: queries report it from
// StatusConsulta. vencimento is fixed when the order is created.
struct TShipayFalso::Pedido {
    std::string id, status = "pending", wallet, ref;
    double total = 0;
    bool vencimento = false;
};

TShipayFalso::TShipayFalso() {
    servidor_ = std::make_unique<net::teste::TServidorTeste>();
    for (const char* m : {"GET", "POST", "DELETE"})
        servidor_->Rota(m, "*", [this](const TRequisicaoTeste& r) { return Atender(r); });
}

// Defined here because destroying the map of unique_ptr needs Pedido complete, and the header only
// declares it.
TShipayFalso::~TShipayFalso() = default;

// Drops the final slash so that a path such as "/order" can be appended without doubling it.
std::string TShipayFalso::Host() const {
    std::string u = servidor_->Url("/");
    if (!u.empty() && u.back() == '/') u.pop_back();
    return u;
}

const std::string& TShipayFalso::AutoridadePem() { return net::teste::TServidorTeste::Autoridade().CertPem; }

// Returns a copy taken under the lock, so later requests don't change the list a test is reading.
// Refund bodies are in it too, in order of arrival.
std::vector<std::string> TShipayFalso::Orders() const {
    std::lock_guard<std::mutex> l(mutex_);
    return orders_;
}
int TShipayFalso::Autenticacoes() const {
    std::lock_guard<std::mutex> l(mutex_);
    return autenticacoes_;
}
int TShipayFalso::Renovacoes() const {
    std::lock_guard<std::mutex> l(mutex_);
    return renovacoes_;
}
std::string TShipayFalso::UltimoOrderId() const {
    std::lock_guard<std::mutex> l(mutex_);
    return ultimo_;
}

// Uses the same three fields that "/pdvauth" compares, so an account filled here logs in as long
// as they are not changed afterwards.
void TShipayFalso::PreencherConfiguracao(TConfiguracaoPIX& c) const {
    c.SetPSP(pspShipay);
    c.SetChavePIX("11222333000181");
    c.SetClientID(ClientID);
    c.SetClientSecret(SecretKey);
    c.SetAccessKey(AccessKey);
}

void TShipayFalso::FalharProxima() {
    std::lock_guard<std::mutex> l(mutex_);
    falhar_ = true;
}

TRespostaTeste TShipayFalso::Atender(const TRequisicaoTeste& r) {
    // Held for the whole request. The mutex is not recursive, so nothing below may call the public
    // methods that lock it, such as Orders() or UltimoOrderId().
    std::lock_guard<std::mutex> l(mutex_);
    // Tested before the route and the token, so a login or refresh can also use up the failure,
    // and the failed request changes no order.
    if (falhar_) {
        falhar_ = false;
        return Erro(500, 500, "Internal server error");
    }
    const std::string caminho = r.Caminho.substr(0, r.Caminho.find('?'));
    // The callers raise their counter first, so the sum grows with each token and no name repeats:
    // a login gives "shp-1", a refresh after it "shp-2". Earlier tokens stay in the list and
    // remain accepted.
    const auto novoToken = [&] {
        const std::string t = "shp-" + std::to_string(autenticacoes_ + renovacoes_);
        tokens_.push_back(t);
        TJSONObject o;
        o.AddPair("access_token", t);
        o.AddPair("refresh_token", "ref-" + t);
        return RespostaJSON(200, o.ToJSON());
    };
    if (r.Metodo == "POST" && caminho == "/pdvauth") {
        const TJSONObject o = TJSONObject::Parse(r.Corpo);
        if (o.GetString("access_key") != AccessKey || o.GetString("secret_key") != SecretKey ||
            o.GetString("client_id") != ClientID)
            return Erro(401, 401, "Invalid credentials");
        ++autenticacoes_;
        return novoToken();
    }
    if (r.Metodo == "POST" && caminho == "/refresh-token") {
        bool ok = false;
        // The refresh token is the access token with "ref-" in front, so it needs no list of its
        // own: "ref-shp-1" renews "shp-1".
        for (const std::string& t : tokens_) ok = ok || r.Cabecalho("Authorization") == "Bearer ref-" + t;
        if (!ok) return Erro(401, 401, "Invalid refresh token");
        ++renovacoes_;
        return novoToken();
    }
    bool autorizado = false;
    for (const std::string& t : tokens_) autorizado = autorizado || r.Cabecalho("Authorization") == "Bearer " + t;
    if (!autorizado) return Erro(401, 401, "Unauthorized");

    // The status is passed apart from the order because a query may report StatusConsulta without
    // storing it. The payment fields appear only for paid or refunded statuses, and paid_amount is
    // the full total even for "partial_refunded".
    const auto info = [&](const Pedido& p, const std::string& status) {
        TJSONObject o;
        o.AddPair("order_id", p.id);
        o.AddPair("status", status);
        o.AddPair("total_order", p.total);
        o.AddPair("wallet", p.wallet);
        o.AddPair("pix_psp", "Banco Falso");
        o.AddPair("created_at", "2026-12-17T10:00:00.000Z");
        if (status == "approved" || status == "refunded" || status == "partial_refunded") {
            // The 21 fixed characters and the first 11 of the order id make the 32 of a PIX
            // end-to-end id.
            o.AddPair("wallet_payment_id", "E12345678202612171000" + p.id.substr(0, 11));
            o.AddPair("paid_amount", p.total);
            o.AddPair("payment_date", "2026-12-17T10:05:00.000Z");
        }
        if (status == "refunded") o.AddPair("message", "Estorno efetuado");
        return o.ToJSON();
    };

    if (r.Metodo == "GET" && caminho == "/v1/wallets") {
        json::TJSONArray a;
        for (const std::string& w : Carteiras) {
            TJSONObject& o = a.AddObject();
            o.AddPair("Active", true);
            o.AddPair("friendly_name", w);
            o.AddPair("wallet", w);
            o.AddPair("pix_dict_key", "11222333000181");
            o.AddPair("pix_psp", "Banco Falso");
        }
        return RespostaJSON(200, a.ToJSON());
    }
    if (r.Metodo == "POST" && caminho == "/order") {
        // Recorded before validation, so a body answered 400 can still be read back.
        orders_.push_back(r.Corpo);
        const TJSONObject o = TJSONObject::Parse(r.Corpo);
        if (o.GetString("order_ref").empty() || o.GetString("wallet").empty())
            return Erro(400, 4000, "order_ref e wallet sao obrigatorios");
        auto p = std::make_unique<Pedido>();
        ++contador_;
        char id[40];
        // The counter makes each id unique and repeatable: the first is
        // "005a0001-1234-4abc-8def-000000001eef", 36 characters, which fits the buffer with its
        // terminator.
        std::snprintf(id, sizeof id, "%08x-1234-4abc-8def-%012x", 0x5a0000 + contador_, contador_ * 7919);
        p->id = id;
        p->wallet = o.GetString("wallet");
        p->ref = o.GetString("order_ref");
        p->total = o.GetDouble("total");
        p->vencimento = PedidosComVencimento;
        ultimo_ = p->id;
        TJSONObject c;
        c.AddPair("order_id", p->id);
        c.AddPair("status", "pending");
        if (ComExpiracao) c.AddPair("expiration_date", Expiracao);
        c.AddPair("pix_dict_key", "11222333000181");
        c.AddPair("pix_psp", "Banco Falso");
        c.AddPair("qr_code", "data:image/png;base64,AAAA");
        c.AddPair("qr_code_text", CopiaEColaFalso("127.0.0.1/shipay/" + p->id));
        c.AddPair("wallet", p->wallet);
        // The order moves into the map last, since p is null afterwards and the answer above still
        // reads it.
        pedidos_[p->id] = std::move(p);
        return RespostaJSON(200, c.ToJSON());
    }
    if (r.Metodo == "GET" && caminho == "/orders/list") {
        TJSONObject o;
        o.AddPair("count", static_cast<int>(pedidos_.size()));
        o.AddPair("offset", 0);
        o.AddPair("total", static_cast<int>(pedidos_.size()));
        json::TJSONArray& a = o.AddArray("data");
        // The map sorts by id, and ids grow with the counter at a fixed width, so orders are
        // listed as they were created.
        for (const auto& [id, p] : pedidos_) {
            TJSONObject& d = a.AddObject();
            d.AddPair("order_id", id);
            d.AddPair("status", StatusConsulta);
            d.AddPair("customer_name", "Cliente Final");
            d.AddPair("order_created_at", "2026-12-17T10:00:00");
            d.AddPair("store_pos_name", "Caixa 1");
            d.AddPair("total_order", p->total);
            d.AddPair("wallet_payment_id", "");
        }
        return RespostaJSON(200, o.ToJSON());
    }
    std::vector<std::string> partes;
    // Empty pieces are dropped, so the slash at the start doesn't count: "/order/X/refund" gives
    // "order", "X" and "refund".
    for (const std::string& s : rtl::SplitString(caminho, "/"))
        if (!s.empty()) partes.push_back(s);
    if (partes.size() < 2 || (partes[0] != "order" && partes[0] != "orderv"))
        return Erro(404, 404, "Not found: " + caminho);
    const auto it = pedidos_.find(partes[1]);
    if (it == pedidos_.end()) return Erro(404, 404, "Order not found");
    Pedido& p = *it->second;
    if (r.Metodo == "GET" && partes.size() == 2) {
        // Only the query ties the prefix to the kind of order; cancel and refund below accept
        // either one.
        if (p.vencimento != (partes[0] == "orderv")) return Erro(400, 4001, "Wrong order type");
        // A refunded or cancelled order keeps that status.
        const bool final = p.status == "refunded" || p.status == "partial_refunded" || p.status == "cancelled";
        return RespostaJSON(200, info(p, final ? p.status : StatusConsulta));
    }
    if (r.Metodo == "DELETE" && partes.size() == 2) {
        p.status = "cancelled";
        TJSONObject c;
        c.AddPair("order_id", p.id);
        c.AddPair("status", "cancelled");
        c.AddPair("wallet", p.wallet);
        return RespostaJSON(200, c.ToJSON());
    }
    if (r.Metodo == "DELETE" && partes.size() == 3 && partes[2] == "refund") {
        orders_.push_back(r.Corpo);
        p.status = StatusEstorno;
        // The answer is built from a copy, so OrderIdDoEstorno changes the id reported while the
        // stored order keeps its own id and the new status.
        Pedido outro = p;
        if (!OrderIdDoEstorno.empty()) outro.id = OrderIdDoEstorno;
        return RespostaJSON(200, info(outro, StatusEstorno));
    }
    return Erro(404, 404, "Not found: " + r.Metodo + " " + caminho);
}

}  // namespace quarv::testepix
