#include "payments/pix/testing/MercadoPagoFalso.h"

#include "payments/pix/testing/PSPFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Strings.h"

namespace quarv::testepix {

using json::TJSONObject;
using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

namespace {

TRespostaTeste Erro(int status, const std::string& erro, const std::string& mensagem) {
    TJSONObject o;
    o.AddPair("message", mensagem);
    o.AddPair("error", erro);
    o.AddPair("status", status);
    o.AddArray("cause");
    return RespostaJSON(status, o.ToJSON());
}
}  // namespace

struct TMercadoPagoFalso::Pagamento {
    std::string id, status = "pending", expira, location, qr;
    double valor = 0;
    std::vector<std::pair<int, double>> reembolsos;
};

TMercadoPagoFalso::TMercadoPagoFalso() {
    servidor_ = std::make_unique<net::teste::TServidorTeste>();
    for (const char* m : {"GET", "POST", "PUT"})
        servidor_->Rota(m, "*", [this](const TRequisicaoTeste& r) { return Atender(r); });
}

TMercadoPagoFalso::~TMercadoPagoFalso() = default;

std::string TMercadoPagoFalso::Host() const {
    std::string u = servidor_->Url("/");
    if (!u.empty() && u.back() == '/') u.pop_back();
    return u;
}

const std::string& TMercadoPagoFalso::AutoridadePem() { return net::teste::TServidorTeste::Autoridade().CertPem; }

void TMercadoPagoFalso::Recusar401() {
    std::lock_guard<std::mutex> l(mutex_);
    recusar_ = true;
}

std::string TMercadoPagoFalso::UltimoId() const {
    std::lock_guard<std::mutex> l(mutex_);
    return ultimoId_;
}

void TMercadoPagoFalso::FalharProxima() {
    std::lock_guard<std::mutex> l(mutex_);
    falhar_ = true;
}

TRespostaTeste TMercadoPagoFalso::Atender(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    if (falhar_) {
        falhar_ = false;
        return Erro(500, "internal_error", "internal server error");
    }
    if (recusar_ || r.Cabecalho("Authorization") != "Bearer " + AccessToken) {
        recusar_ = false;
        return Erro(401, "unauthorized", "invalid access token");
    }
    const std::string caminho = r.Caminho.substr(0, r.Caminho.find('?'));
    std::vector<std::string> p;
    for (const std::string& s : rtl::SplitString(caminho, "/"))
        if (!s.empty()) p.push_back(s);
    if (p.size() < 2 || p[0] != "v1" || p[1] != "payments") return Erro(404, "not_found", "resource not found");

    const auto reembolso = [&](const Pagamento& pg, size_t i) {
        TJSONObject o;
        o.AddPair("id", pg.reembolsos[i].first);
        o.AddPair("payment_id", std::stoll(pg.id));
        o.AddPair("amount", pg.reembolsos[i].second);
        o.AddPair("date_created", "2026-12-17T09:30:00.000-04:00");
        o.AddPair("status", StatusReembolso);
        o.AddPair("unique_sequence_number", json::TJSONValue());
        return o;
    };
    const auto pagamento = [&](const Pagamento& pg) {
        TJSONObject o;
        o.AddPair("id", std::stoll(pg.id));
        o.AddPair("date_created", Criacao);
        o.AddPair("date_of_expiration", pg.expira);
        o.AddPair("status", pg.status);
        // A payment made carries when it was approved.
        if ((pg.status == "approved" || pg.status == "refunded") && !Aprovacao.empty())
            o.AddPair("date_approved", Aprovacao);
        o.AddPair("currency_id", "BRL");
        o.AddPair("payment_method_id", "pix");
        o.AddPair("transaction_amount", pg.valor);
        TJSONObject& poi = o.AddObject("point_of_interaction");
        poi.AddPair("type", "PIX");
        poi.AddObject("transaction_data").AddPair("qr_code", pg.qr.empty() ? CopiaEColaFalso(pg.location) : pg.qr);
        if (!pg.reembolsos.empty()) {
            json::TJSONArray& a = o.AddArray("refunds");
            for (size_t i = 0; i < pg.reembolsos.size(); ++i) a.Add(reembolso(pg, i));
        }
        return o;
    };

    if (r.Metodo == "POST" && p.size() == 2) {
        if (r.Cabecalho("X-Idempotency-Key").empty()) return Erro(400, "bad_request", "X-Idempotency-Key required");
        TJSONObject pedido;
        try {
            pedido = TJSONObject::Parse(r.Corpo);
        } catch (const rtl::Exception& e) {
            return Erro(400, "bad_request", e.what());
        }
        if (pedido.GetString("payment_method_id") != "pix" || pedido.GetDouble("transaction_amount") <= 0)
            return Erro(400, "bad_request", "invalid payment");
        auto pg = std::make_unique<Pagamento>();
        pg->id = std::to_string(++proximoId_);
        pg->valor = pedido.GetDouble("transaction_amount");
        pg->expira = pedido.GetString("date_of_expiration", "2026-12-18T09:00:00.000-04:00");
        pg->location = "127.0.0.1/mp/qr/" + pg->id;
        pg->qr = QRCode;
        ultimoId_ = pg->id;
        const std::string corpo = pagamento(*pg).ToJSON();
        pagamentos_[pg->id] = std::move(pg);
        return RespostaJSON(201, corpo);
    }
    if (r.Metodo == "GET" && p.size() == 3 && p[2] == "search") {
        TJSONObject o;
        TJSONObject& paging = o.AddObject("paging");
        paging.AddPair("total", static_cast<int>(pagamentos_.size()));
        paging.AddPair("limit", 30);
        json::TJSONArray& a = o.AddArray("results");
        for (const auto& [id, pg] : pagamentos_) a.Add(pagamento(*pg));
        for (const std::string& outro : OutrosNaBusca) a.Add(TJSONObject::Parse(outro));
        return RespostaJSON(200, o.ToJSON());
    }
    if (p.size() < 3) return Erro(404, "not_found", "resource not found");
    const auto it = pagamentos_.find(p[2]);
    if (it == pagamentos_.end()) return Erro(404, "not_found", "Payment not found");
    Pagamento& pg = *it->second;
    if (p.size() == 3 && r.Metodo == "GET") {
        if (!ProximoStatus.empty() && pg.status == "pending") pg.status = ProximoStatus;
        return RespostaJSON(200, pagamento(pg).ToJSON());
    }
    if (p.size() == 3 && r.Metodo == "PUT") {
        const TJSONObject pedido = TJSONObject::Parse(r.Corpo);
        const std::string st = pedido.GetString("status");
        if (!st.empty()) {
            if (pg.status == "approved" && st == "cancelled")
                return Erro(400, "bad_request", "Payment already approved");
            pg.status = st;
        }
        return RespostaJSON(200, pagamento(pg).ToJSON());
    }
    if (p.size() >= 4 && p[3] == "refunds") {
        if (r.Metodo == "POST" && p.size() == 4) {
            if (pg.status != "approved" && pg.status != "refunded")
                return Erro(400, "bad_request", "Payment not approved");
            const TJSONObject pedido = TJSONObject::Parse(r.Corpo);
            pg.reembolsos.emplace_back(++proximoReembolso_, pedido.Contains("amount") ? pedido.GetDouble("amount")
                                                                                        : pg.valor);
            pg.status = "refunded";
            return RespostaJSON(201, reembolso(pg, pg.reembolsos.size() - 1).ToJSON());
        }
        if (r.Metodo == "GET" && p.size() == 5) {
            for (size_t i = 0; i < pg.reembolsos.size(); ++i)
                if (std::to_string(pg.reembolsos[i].first) == p[4]) return RespostaJSON(200, reembolso(pg, i).ToJSON());
            return Erro(404, "not_found", "Refund not found");
        }
    }
    return Erro(404, "not_found", "resource not found");
}

}  // namespace quarv::testepix
