// Banco Inter's token service and collection API (version 2 "boletos",
// version 3 "cobrancas" with PIX) in the fake bank, over mutual TLS.
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/webservices/REZoBoletoWInterAPI.h"
#include "payments/boleto/webservices/testing/BancoFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto::testews {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

// Each value set here has its counterpart in the checks of tokenInter and apiInter, so the two
// sides must change together. Both of Inter's addresses lead to this fake, so the component's
// calls arrive here whichever environment it has selected.
void TBancoFalso::ConfigurarInter(TREZoBoleto& b) const {
    TREZoWebService& w = b.Configuracoes.WebService;
    for (const char* k : {kInterApiProducao, kInterApiSandbox}) w.Enderecos[k] = Host();
    w.AutoridadesConfiaveis = AutoridadePem();
    // Without the client certificate and its key, tokenInter and apiInter both answer 401 before
    // looking at anything else.
    w.UseCertificateHTTP = true;
    w.SetCertificado(CertificadoCliente().CertPem);
    w.SetChavePrivada(CertificadoCliente().KeyPem);
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = ClientIDInter;
    c.ClientSecret = ClientSecretInter;
    // tokenInter compares the scope as one whole string, so the same two names in another order
    // would be refused.
    c.Scope = "boleto-cobranca.read boleto-cobranca.write";
}

// Takes the lock itself because it changes emitidos_ and tokens_, unlike apiInter, which relies on
// its caller's. The certificate is checked before the credentials, so a test can tell the two
// refusals apart by their error code.
TRespostaTeste TBancoFalso::tokenInter(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    if (r.CertificadoCliente.empty())
        return json(401, R"({"error":"unauthorized","error_description":"Certificado do cliente obrigatório"})");
    // The credentials must come as request parameters; a request that also carries an
    // Authorization header is refused even when they are right.
    if (!r.Cabecalho("Authorization").empty() || r.Parametro("grant_type") != "client_credentials" ||
        r.Parametro("client_id") != ClientIDInter || r.Parametro("client_secret") != ClientSecretInter ||
        r.Parametro("scope") != "boleto-cobranca.read boleto-cobranca.write")
        return json(401, R"({"error":"invalid_client","error_description":"Credenciais inválidas"})");
    // The counter goes into the token's text, so successive tokens differ: a first one with the
    // counter at 0 is "tokinter-1-z3", the next "tokinter-2-z3".
    ++emitidos_;
    const std::string token = "tokinter-" + std::to_string(emitidos_) + "-z3";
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
    // An empty body leaves corpo an empty object, so a GET passes, while a registration or a
    // cancellation fails later on its missing fields.
    if (!r.Corpo.empty()) {
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return erro(400, "Requisição inválida", "JSON inválido");
        }
    }
    // "/10000000001/cancelar" splits into "", "10000000001" and "cancelar"; the size checks leave
    // the key or action empty when the path is shorter.
    const std::vector<std::string> partes = rtl::SplitString(caminho, "/");   // "", key[, action]
    const std::string chave = partes.size() > 1 ? partes[1] : std::string();
    // seuNumero isn't stored apart but read again from the registration body, so Corpo must hold
    // valid JSON.
    auto seu = [](const TBoletoFalso& b) { return json::TJSONObject::Parse(b.Corpo).GetString("seuNumero"); };
    auto situacao = [](int estado) { return estado == 6 ? "RECEBIDO" : estado == 7 ? "CANCELADO" : "A_RECEBER"; };
    // Both callers pass seu(b) as nn, so seuNumero, nossoNumero and the end of the txid carry the
    // same text.
    auto cobranca = [&](const TBoletoFalso& b, const std::string& nn) {
        json::TJSONObject o;
        json::TJSONObject& c = o.AddObject("cobranca");
        c.AddPair("codigoSolicitacao", b.Id);
        c.AddPair("seuNumero", nn);
        c.AddPair("dataEmissao", "2024-05-10");
        c.AddPair("dataVencimento", b.Vencimento);
        c.AddPair("valorNominal", b.Valor);
        c.AddPair("valorTotalRecebido", b.Estado == 6 ? b.Valor : 0.0);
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
        // The text is built from the id, so a test can get the expected one from EMVFalso with
        // "inter/" before the codigoSolicitacao.
        x.AddPair("pixCopiaECola", EMVFalso("inter/" + b.Id));
        return o;
    };
    if (r.Metodo == "POST" && chave.empty()) {
        // The due date is checked by length alone: "2024-05-31" has the 10 characters wanted.
        const json::TJSONObject* p = corpo.GetObject("pagador");
        if (!p || p->GetString("cpfCnpj").empty() || corpo.GetString("dataVencimento").size() != 10)
            return json(400, R"({"title":"Requisição inválida","violacoes":[{"razao":"obrigatório","propriedade":)"
                             R"("pagador.cpfCnpj","valor":""}]})");
        // The number comes from the map's size before the insertion below. With no boletos held,
        // nn is "010000000001": version 2 drops the zero and keys the title by "10000000001",
        // while version 3 appends all 12 digits to a fixed prefix.
        const std::string nn = "0" + std::to_string(10000000000LL + static_cast<long long>(boletos_.size()) + 1);
        const std::string id = pix ? "939b717b-72a4-1ca4-6454-" + nn.substr(nn.size() - 12) : nn.substr(1);
        TBoletoFalso& b = boletos_[id];
        b.Id = id;
        b.Corpo = r.Corpo;
        b.Vencimento = corpo.GetString("dataVencimento");
        b.Valor = corpo.GetDouble("valorNominal");
        json::TJSONObject o;
        if (pix) {
            // Version 3 answers with the key alone; the client must query by it to get the bar
            // code and the PIX text.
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
            // Both versions share boletos_, and the hyphen tells them apart: version 3's ids have
            // it, version 2's are digits only.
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
            e.AddPair("valorTotalRecebimento", b.Estado == 6 ? b.Valor : 0.0);
        }
        // Each call returns the full list whatever the page. Without a page parameter the answer
        // says more pages follow; with one, even "0", it says this is the last, which ends a
        // client's paging loop.
        o.AddPair(pix ? "ultimaPagina" : "last", !r.Parametro(pix ? "paginacao.paginaAtual" : "paginaAtual").empty());
        return json(200, o.ToJSON());
    }
    // find, unlike operator[], doesn't add an entry for an unknown key, which would also shift the
    // numbers derived from the map's size.
    auto it = boletos_.find(chave);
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
        if (corpo.GetString("motivoCancelamento").empty()) return erro(400, "Requisição inválida", "motivo obrigatório");
        // The title stays in the map, so later queries and lists show it as CANCELADO.
        b.Estado = 7;
        return json(pix ? 202 : 204, "");
    }
    if (r.Metodo == "GET" && acao.empty()) {
        if (pix) return json(200, cobranca(b, seu(b)).ToJSON());
        json::TJSONObject o;
        o.AddPair("nossoNumero", chave);
        o.AddPair("seuNumero", seu(b));
        o.AddPair("codigoBarras", "0779" + std::string(40, '7'));
        o.AddPair("linhaDigitavel", "07790" + std::string(42, '8'));
        o.AddPair("dataVencimento", b.Vencimento);
        o.AddPair("valorNominal", b.Valor);
        o.AddPair("valorTotalRecebimento", b.Estado == 6 ? b.Valor : 0.0);
        // Version 2 has its own words for the states: 6 is PAGO here but RECEBIDO in version 3,
        // and an open title is EMABERTO instead of A_RECEBER.
        o.AddPair("situacao", b.Estado == 6 ? "PAGO" : b.Estado == 7 ? "CANCELADO" : "EMABERTO");
        o.AddPair("dataHoraSituacao", "2024-05-21T10:00:00");
        o.AddPair("dataEmissao", "2024-05-10");
        json::TJSONObject& m = o.AddObject("mora");
        m.AddPair("codigo", "TAXAMENSAL");
        m.AddPair("taxa", 2);
        m.AddPair("data", "2024-05-21");
        json::TJSONObject& p = o.AddObject("pagador");
        p.AddPair("nome", "José da Silva");
        p.AddPair("cpfCnpj", "12345678909");
        return json(200, o.ToJSON());
    }
    // Reached when the key exists but the method and action match no route, such as a GET with an
    // action.
    return erro(404, "Não encontrado", "Caminho desconhecido");
}

}  // namespace quarv::boleto::testews
