// The fake bank's APIs over mutual TLS: Banco Inter's token service and
// collection API (version 2 "boletos", version 3 "cobrancas" with PIX),
// Cora's token service and invoices, and C6's token service and bank slips.
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/webservices/REZoBoletoWC6.h"
#include "payments/boleto/webservices/REZoBoletoWCora.h"
#include "payments/boleto/webservices/REZoBoletoWInterAPI.h"
#include "payments/boleto/webservices/testing/BancoFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto::testews {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

// The scope text has to match the one in tokenInter character for character, including the order
// of its two parts.
void TBancoFalso::ConfigurarInter(TREZoBoleto& b) const {
    Apontar(b, {kInterApiProducao, kInterApiSandbox}, true);
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = ClientIDInter;
    c.ClientSecret = ClientSecretInter;
    c.Scope = "boleto-cobranca.read boleto-cobranca.write";
}

// Expects the credentials as parameters and refuses a request that also sends an Authorization
// header, the opposite of tokenItau. Locks mutex_ itself, so it must not be called while the lock
// is held.
TRespostaTeste TBancoFalso::tokenInter(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    if (r.CertificadoCliente.empty())
        return json(401, R"({"error":"unauthorized","error_description":"Certificado do cliente obrigatório"})");
    if (!r.Cabecalho("Authorization").empty() || r.Parametro("grant_type") != "client_credentials" ||
        r.Parametro("client_id") != ClientIDInter || r.Parametro("client_secret") != ClientSecretInter ||
        r.Parametro("scope") != "boleto-cobranca.read boleto-cobranca.write")
        return json(401, R"({"error":"invalid_client","error_description":"Credenciais inválidas"})");
    ++emitidos_;
    const std::string token = "tokinter-" + std::to_string(emitidos_) + "-z3";
    // apiInter looks tokens up in this shared list, so issuing a new one does not invalidate those
    // handed out before.
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("token_type", "Bearer");
    o.AddPair("expires_in", ExpiresIn);
    o.AddPair("scope", r.Parametro("scope"));
    return json(200, o.ToJSON());
}

// The caller holds the lock.
TRespostaTeste TBancoFalso::apiInter(const TRequisicaoTeste& r, bool pix, const std::string& caminho) {
    auto erro = [&](int status, const std::string& titulo, const std::string& detalhe) {
        json::TJSONObject o;
        o.AddPair("title", titulo);
        o.AddPair("detail", detalhe);
        o.AddPair("timestamp", "2024-05-10T10:11:12.000Z");
        return json(status, o.ToJSON());
    };
    if (r.CertificadoCliente.empty()) return erro(401, "Não autorizado", "Certificado do cliente obrigatório");
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return erro(401, "Não autorizado", "Token inválido");
    json::TJSONObject corpo;
    // GET requests come without a body and continue with an empty object. Bad JSON is answered
    // with 400 before any route is considered.
    if (!r.Corpo.empty()) {
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return erro(400, "Requisição inválida", "JSON inválido");
        }
    }
    const std::vector<std::string> partes = rtl::SplitString(caminho, "/");   // "", key[, action]
    const std::string chave = partes.size() > 1 ? partes[1] : std::string();
    // The client's own number is not a field of the record, so it is read back by parsing the
    // stored request each time.
    auto seu = [](const TBoletoFalso& b) { return json::TJSONObject::Parse(b.Corpo).GetString("seuNumero"); };
    // These are version 3's status words. Version 2 uses "PAGO" and "EMABERTO" for the same
    // states, spelled out in its own branches.
    auto situacao = [](int estado) { return estado == 6 ? "RECEBIDO" : estado == 7 ? "CANCELADO" : "A_RECEBER"; };
    // Version 3's view of a record, shared by the list and the single query. Both callers pass the
    // client's number as nn, so it appears as seuNumero, as nossoNumero and inside the txid.
    auto cobranca = [&](const TBoletoFalso& b, const std::string& nn) {
        json::TJSONObject o;
        json::TJSONObject& c = o.AddObject("cobranca");
        c.AddPair("codigoSolicitacao", b.Id);
        c.AddPair("seuNumero", nn);
        c.AddPair("dataEmissao", "2024-05-10");
        c.AddPair("dataVencimento", b.Vencimento);
        c.AddPair("valorNominal", b.Valor);
        // The received total equals the nominal value once the record is paid; before that it is a
        // default Currency.
        c.AddPair("valorTotalRecebido", b.Estado == 6 ? b.Valor : rtl::Currency());
        c.AddPair("situacao", situacao(b.Estado));
        c.AddPair("dataSituacao", "2024-05-21");
        if (b.Estado == 6) c.AddPair("origemRecebimento", "PIX");
        json::TJSONObject& p = c.AddObject("pagador");
        p.AddPair("nome", "José da Silva");
        p.AddPair("cpfCnpj", "12345678909");
        json::TJSONObject& bo = o.AddObject("boleto");
        bo.AddPair("nossoNumero", nn);
        bo.AddPair("codigoBarras", "0779" + std::string(40, '7'));
        bo.AddPair("linhaDigitavel", "07790" + std::string(42, '8'));
        json::TJSONObject& x = o.AddObject("pix");
        x.AddPair("txid", "INTER" + nn);
        x.AddPair("pixCopiaECola", EMVFalso("inter/" + b.Id));
        return o;
    };
    if (r.Metodo == "POST" && chave.empty()) {
        const json::TJSONObject* p = corpo.GetObject("pagador");
        // The due date is checked by length alone: "2024-05-20" has the required 10 characters.
        // This error lists "violacoes" and so does not use erro, whose answers have a plain
        // "detail".
        if (!p || p->GetString("cpfCnpj").empty() || corpo.GetString("dataVencimento").size() != 10)
            return json(400, R"({"title":"Requisição inválida","violacoes":[{"razao":"obrigatório","propriedade":)"
                             R"("pagador.cpfCnpj","valor":""}]})");
        // With an empty map this gives "0" + 10000000001, that is "010000000001", 12 digits. The
        // size has to be read before the insertion below.
        const std::string nn = "0" + std::to_string(10000000000LL + static_cast<long long>(boletos_.size()) + 1);
        // Version 3 ids take the shape of a UUID ending in those 12 digits; version 2 ids drop the
        // leading zero, giving "10000000001". The list branch tells the versions apart by the
        // dash, so version 2 ids must not contain one.
        const std::string id = pix ? "939b717b-72a4-1ca4-6454-" + nn.substr(nn.size() - 12) : nn.substr(1);
        TBoletoFalso& b = boletos_[id];
        b.Id = id;
        b.Corpo = r.Corpo;
        b.Vencimento = corpo.GetString("dataVencimento");
        b.Valor = corpo.GetCurrency("valorNominal");
        json::TJSONObject o;
        // Version 3 returns nothing but the request code, so the client has to query the record to
        // learn its barcode and PIX data. Version 2 delivers the barcode and typed line at once.
        if (pix) {
            o.AddPair("codigoSolicitacao", id);
        } else {
            o.AddPair("seuNumero", corpo.GetString("seuNumero"));
            o.AddPair("nossoNumero", id);
            o.AddPair("codigoBarras", "0779" + std::string(40, '7'));
            o.AddPair("linhaDigitavel", "07790" + std::string(42, '8'));
        }
        return json(200, o.ToJSON());
    }
    if (r.Metodo == "GET" && chave.empty()) {
        json::TJSONObject o;
        json::TJSONArray& lista = o.AddArray(pix ? "cobrancas" : "content");
        for (const auto& [id, b] : boletos_) {
            // Keeps a record when the presence of a dash in its id agrees with the version asked
            // for.
            if (pix != (id.find('-') != std::string::npos)) continue;
            if (pix) {
                lista.Add(cobranca(b, seu(b)));
                continue;
            }
            json::TJSONObject& e = lista.AddObject();
            e.AddPair("nossoNumero", id);
            e.AddPair("seuNumero", seu(b));
            e.AddPair("dataVencimento", b.Vencimento);
            e.AddPair("valorNominal", b.Valor);
            e.AddPair("situacao", b.Estado == 6 ? "PAGO" : b.Estado == 7 ? "CANCELADO" : "EMABERTO");
            e.AddPair("dataHoraSituacao", "2024-05-21T10:00:00");
            e.AddPair("valorTotalRecebimento", b.Estado == 6 ? b.Valor : rtl::Currency());
        }
        // A request without a page parameter is told that more pages follow, and one with a page,
        // whatever its number, that it is the last. A client that follows the flag thus makes a
        // second request. The flag and the parameter have different names in the two versions.
        o.AddPair(pix ? "ultimaPagina" : "last", !r.Parametro(pix ? "paginacao.paginaAtual" : "paginaAtual").empty());
        return json(200, o.ToJSON());
    }
    auto it = boletos_.find(chave);
    // The not-found answer has its own shape, with codigo, parametro and mensagem, so clients meet
    // a third error format beside erro and "violacoes".
    if (it == boletos_.end()) {
        json::TJSONObject o;
        o.AddPair("codigo", "404");
        o.AddPair("parametro", "codigoSolicitacao");
        o.AddPair("mensagem", "Cobrança não encontrada");
        return json(404, o.ToJSON());
    }
    TBoletoFalso& b = it->second;
    const std::string acao = partes.size() > 2 ? partes[2] : std::string();
    if (r.Metodo == "POST" && acao == "cancelar") {
        // The reason is mandatory, and the check comes before the state change, so a refused
        // cancellation leaves the record as it was.
        if (corpo.GetString("motivoCancelamento").empty()) return erro(400, "Requisição inválida", "motivo obrigatório");
        b.Estado = 7;
        // Version 3 answers 202 and version 2 answers 204, yet in both the record is already
        // cancelled when the answer leaves.
        return json(pix ? 202 : 204, "");
    }
    if (r.Metodo == "GET" && acao.empty()) {
        // Version 3 nests the data under "cobranca", "boleto" and "pix"; version 2, below, puts
        // most fields at the top level.
        if (pix) return json(200, cobranca(b, seu(b)).ToJSON());
        json::TJSONObject o;
        o.AddPair("nossoNumero", chave);
        o.AddPair("seuNumero", seu(b));
        o.AddPair("codigoBarras", "0779" + std::string(40, '7'));
        o.AddPair("linhaDigitavel", "07790" + std::string(42, '8'));
        o.AddPair("dataVencimento", b.Vencimento);
        o.AddPair("valorNominal", b.Valor);
        o.AddPair("valorTotalRecebimento", b.Estado == 6 ? b.Valor : rtl::Currency());
        o.AddPair("situacao", b.Estado == 6 ? "PAGO" : b.Estado == 7 ? "CANCELADO" : "EMABERTO");
        o.AddPair("dataHoraSituacao", "2024-05-21T10:00:00");
        o.AddPair("dataEmissao", "2024-05-10");
        // The late-payment interest and the payer are constants and do not reflect what was
        // registered.
        json::TJSONObject& m = o.AddObject("mora");
        m.AddPair("codigo", "TAXAMENSAL");
        m.AddPair("taxa", 2);
        m.AddPair("data", "2024-05-21");
        json::TJSONObject& p = o.AddObject("pagador");
        p.AddPair("nome", "José da Silva");
        p.AddPair("cpfCnpj", "12345678909");
        return json(200, o.ToJSON());
    }
    // Reached when the record exists but the method and action fit none of the routes above.
    return erro(404, "Não encontrado", "Caminho desconhecido");
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// Identification rests on the certificate and the client id. The secret is cleared because
// tokenCora does not ask for one, and a value from another configuration would otherwise remain.
void TBancoFalso::ConfigurarCora(TREZoBoleto& b) const {
    Apontar(b, {kCoraProducao, kCoraStage}, true);
    b.Cedente.CedenteWS.ClientID = ClientIDCora;
    b.Cedente.CedenteWS.ClientSecret.clear();
}

// A missing certificate and a wrong client give different error codes. An Authorization header is
// refused even if the parameters are right. Acquires mutex_ itself.
TRespostaTeste TBancoFalso::tokenCora(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    if (r.CertificadoCliente.empty())
        return json(401, R"({"error":"unauthorized","error_description":"Certificado do cliente obrigatório"})");
    if (!r.Cabecalho("Authorization").empty() || r.Parametro("client_id") != ClientIDCora ||
        r.Parametro("grant_type") != "client_credentials")
        return json(401, R"({"error":"invalid_client","error_description":"Cliente inválido"})");
    ++emitidos_;
    const std::string token = "tokcora-" + std::to_string(emitidos_) + "-m7";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// Cora's invoices (the caller holds the lock).
TRespostaTeste TBancoFalso::apiCora(const TRequisicaoTeste& r, const std::string& caminho) {
    if (r.CertificadoCliente.empty()) return json(401, R"({"code":"401","message":"Certificado obrigatório"})");
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return json(401, R"({"code":"401","message":"Token inválido"})");
    // Starts from the stored request and adds the bank's fields, so the customer and services come
    // back as they were sent.
    auto fatura = [&](const TBoletoFalso& b) {
        json::TJSONObject o = json::TJSONObject::Parse(b.Corpo);
        o.AddPair("id", b.Id);
        o.AddPair("status", b.Estado == 6 ? "PAID" : b.Estado == 7 ? "CANCELLED" : "OPEN");
        o.AddPair("created_at", "2024-05-10T10:11:12Z");
        o.AddPair("occurrence_date", "2024-05-10T15:00:00Z");
        // Valor holds cents here, not reais: an amount of 15000 is stored and returned as 15000.
        // Other fake banks in this class divide by 100 or store currency units, so the field has
        // no common scale.
        o.AddPair("total_amount", static_cast<long long>(b.Valor.Trunc()));
        o.AddPair("total_paid", b.Estado == 6 ? static_cast<long long>(b.Valor.Trunc()) : 0LL);
        json::TJSONObject& s = o.AddObject("payment_options").AddObject("bank_slip");
        s.AddPair("barcode", "4039" + std::string(40, '4'));
        s.AddPair("digitable", "40390" + std::string(42, '5'));
        // Skips the four characters of "inv_": "inv_1000000001" gives "00001000000001".
        s.AddPair("our_number", "0000" + b.Id.substr(4));
        s.AddPair("url", "https://boletos.cora.com.br/" + b.Id + ".pdf");
        // The PIX code is added only if the request listed at least two payment forms; a single
        // form yields a bank slip alone.
        if (const json::TJSONArray* f = o.GetArray("payment_forms"); f && f->Count() > 1)
            o.AddObject("pix").AddPair("emv", EMVFalso("cora/" + b.Id));
        return o;
    };
    if (r.Metodo == "POST" && caminho.empty()) {
        // The key is judged by its length, 36 characters as in a written UUID. It is not stored,
        // so repeating it creates another invoice.
        if (r.Cabecalho("Idempotency-Key").size() != 36)
            return json(400, R"({"errors":[{"code":"idempotency","message":"Idempotency-Key obrigatória"}]})");
        json::TJSONObject corpo;
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return json(400, R"({"errors":[{"code":"json","message":"JSON inválido"}]})");
        }
        const json::TJSONArray* sv = corpo.GetArray("services");
        // Exactly one service is required, because the invoice value is taken from the first entry
        // without adding up the others.
        if (!sv || sv->Count() != 1 || !corpo.GetObject("customer"))
            return json(400, R"({"errors":[{"code":"services","message":"Serviços obrigatórios"}]})");
        // The size counts the records of the other fake banks as well, and it is read before the
        // insertion. An empty map gives "inv_1000000001".
        const std::string id = "inv_" + std::to_string(1000000000 + boletos_.size() + 1);
        TBoletoFalso& b = boletos_[id];
        b.Id = id;
        b.Corpo = r.Corpo;
        b.Valor = rtl::Currency(static_cast<long long>((*sv)[0].AsObject().GetInt64("amount")));
        return json(200, fatura(b).ToJSON());
    }
    if (r.Metodo == "GET" && caminho.empty()) {
        json::TJSONObject o;
        json::TJSONArray& itens = o.AddArray("items");
        // The map is shared, so the prefix picks out the invoices; fatura would misread the Ids
        // and bodies of other records.
        for (const auto& [id, b] : boletos_)
            if (rtl::StartsStr("inv_", id)) itens.Add(fatura(b));
        // Page "1" announces a further page, while other values and a missing parameter end the
        // listing. The items do not depend on the page.
        o.AddPair("last", r.Parametro("page") != "1");
        return json(200, o.ToJSON());
    }
    // Removes the leading slash. A path of just "/" gives an empty id, for which no invoice
    // exists, and ends in the 404 below.
    const std::string id = caminho.size() > 1 ? caminho.substr(1) : std::string();
    auto it = boletos_.find(id);
    if (it == boletos_.end()) return json(404, R"({"code":"not_found","message":"Fatura não encontrada","errors":["id"]})");
    if (r.Metodo == "DELETE") {
        // A paid invoice cannot be cancelled: the state stays 6 and the client gets 422.
        // Cancelling one that is already cancelled succeeds again with 204.
        if (it->second.Estado == 6)
            return json(422, R"({"code":"invoice_paid","message":"Fatura paga não pode ser cancelada","errors":["status"]})");
        it->second.Estado = 7;
        return json(204, "");
    }
    return json(200, fatura(it->second).ToJSON());
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// The same client id and secret are compared in tokenC6, so both sides must use these members.
void TBancoFalso::ConfigurarC6(TREZoBoleto& b) const {
    Apontar(b, {kC6Producao, kC6Sandbox}, true);
    b.Cedente.CedenteWS.ClientID = ClientIDC6;
    b.Cedente.CedenteWS.ClientSecret = ClientSecretC6;
}

// A missing certificate and wrong credentials are reported alike here, unlike in tokenInter and
// tokenCora, which separate them. Locks mutex_ for the counter and the token list.
TRespostaTeste TBancoFalso::tokenC6(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    if (r.CertificadoCliente.empty() || r.Parametro("client_id") != ClientIDC6 ||
        r.Parametro("client_secret") != ClientSecretC6 || r.Parametro("grant_type") != "client_credentials")
        return json(401, R"({"error":"invalid_client","error_description":"Cliente inválido"})");
    ++emitidos_;
    const std::string token = "tokc6-" + std::to_string(emitidos_) + "-c6";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// C6's bank slips (the caller holds the lock); the path after "/v1/bank_slips/".
TRespostaTeste TBancoFalso::apiC6(const TRequisicaoTeste& r, const std::string& caminho) {
    // Repeats the HTTP status inside the body, in the manner of a problem document, and derives
    // the type and the correlation id from it.
    auto problema = [&](int status, const std::string& titulo, const std::string& detalhe) {
        json::TJSONObject o;
        o.AddPair("type", "https://c6bank.com.br/problems/" + std::to_string(status));
        o.AddPair("title", titulo);
        o.AddPair("status", status);
        o.AddPair("detail", detalhe);
        o.AddPair("correlation_id", "c0rr-" + std::to_string(status));
        return json(status, o.ToJSON());
    };
    if (r.CertificadoCliente.empty()) return problema(401, "Unauthorized", "Certificado obrigatório");
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return problema(401, "Unauthorized", "Token inválido");
    // The software name is mandatory even with a valid token. It is checked after the token, so an
    // unauthenticated caller gets 401 first.
    if (r.Cabecalho("partner-software-name").empty()) return problema(400, "Bad Request", "partner-software-name");
    // Merges the stored request with the bank's fields; creation, update and query answer with
    // this same object.
    auto boleto = [&](const TBoletoFalso& b) {
        json::TJSONObject o = json::TJSONObject::Parse(b.Corpo);
        o.AddPair("id", b.Id);
        // Drops the three characters of "BS-": "BS-100001" becomes "00000100001".
        o.AddPair("internal_id", "00000" + b.Id.substr(3));
        // The space here, and the dot and space in the typed line, are extra characters: without
        // them the lengths are 44 and 47 digits. Clients have to strip them before using the
        // numbers.
        o.AddPair("bar_code", "3369 " + std::string(40, '6'));
        o.AddPair("digitable_line", "33690.00000 " + std::string(37, '7'));
        o.AddPair("billing_scheme", "3");
        o.AddPair("emission_date", "2024-05-10");
        o.AddPair("status", b.Estado == 6 ? "PAID" : b.Estado == 7 ? "CANCELLED" : "REGISTERED");
        // The "payments" array exists only for a paid slip, with a single entry for the full
        // value.
        if (b.Estado == 6) {
            json::TJSONObject& p = o.AddArray("payments").AddObject();
            p.AddPair("date", "2024-05-21");
            p.AddPair("amount", b.Valor);
        }
        return o;
    };
    // Creation is the sole route that works with an empty path. The body is parsed here and not up
    // front, because cancelling must arrive without one.
    if (r.Metodo == "POST" && caminho.empty()) {
        json::TJSONObject c;
        try {
            c = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return problema(400, "Bad Request", "JSON inválido");
        }
        const json::TJSONObject* p = c.GetObject("payer");
        // A missing payer and an empty tax_id are treated alike, as 422; 400 is kept for malformed
        // requests.
        if (!p || p->GetString("tax_id").empty()) return problema(422, "Unprocessable Entity", "payer.tax_id obrigatório");
        // An empty map gives "BS-100001". The size must be read before operator[] adds the record.
        const std::string id = "BS-" + std::to_string(100000 + boletos_.size() + 1);
        TBoletoFalso& b = boletos_[id];
        b.Id = id;
        b.Corpo = r.Corpo;
        b.Valor = c.GetCurrency("amount");
        return json(201, boleto(b).ToJSON());
    }
    const std::vector<std::string> partes = rtl::SplitString(caminho, "/");
    // An empty split result falls back to an empty id, which matches no slip and leads to 404.
    auto it = boletos_.find(partes.empty() ? std::string() : partes[0]);
    if (it == boletos_.end()) return problema(404, "Not Found", "Boleto não encontrado");
    if (r.Metodo == "PUT" && partes.size() == 2 && partes[1] == "cancel") {
        // The body must be truly empty: even "{}" is refused, whereas apiItau's write-off demands
        // exactly "{}".
        if (!r.Corpo.empty()) return problema(400, "Bad Request", "Corpo não esperado");
        it->second.Estado = 7;
        return json(204, "");
    }
    // The part count keeps unknown actions out: a PUT on "BS-100001/other" has two parts and falls
    // through to the final 404.
    if (r.Metodo == "PUT" && partes.size() == 1) {
        json::TJSONObject atual = json::TJSONObject::Parse(it->second.Corpo);
        for (const auto& [k, v] : json::TJSONObject::Parse(r.Corpo)) {
            // Removing first keeps a name from appearing twice in the merged body. Fields the
            // request does not mention stay as registered.
            atual.Remove(k);
            atual.AddPair(k, v);
        }
        it->second.Corpo = atual.ToJSON();
        return json(200, boleto(it->second).ToJSON());
    }
    // Parts after the id are ignored for GET, so a longer path still returns the slip.
    if (r.Metodo == "GET") return json(200, boleto(it->second).ToJSON());
    return problema(404, "Not Found", "Caminho desconhecido");
}

}  // namespace quarv::boleto::testews
