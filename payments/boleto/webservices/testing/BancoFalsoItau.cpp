// Itaú's token services, boleto API v2 (cash management, PIX reconciliation
// and query bases) and registration gateway in the fake bank; PenseBank's and Kobana's APIs.
#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/webservices/REZoBoletoWItau.h"
#include "payments/boleto/webservices/REZoBoletoWPenseBank.h"
#include "payments/boleto/webservices/REZoBoletoWItauAPI.h"
#include "payments/boleto/webservices/REZoBoletoWKobana.h"
#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "payments/boleto/webservices/testing/BancoFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto::testews {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

// Points the component's service addresses at the fake bank and hands it the same client id and
// secret that tokenItau and apiItau compare against, so a configured component passes both checks.
void TBancoFalso::ConfigurarItau(TREZoBoleto& b) const {
    TREZoWebService& w = Apontar(b, {kItauApiProducao, kItauPixProducao, kItauConsultaProducao, kItauSandbox, kItauTokenProducao, kItauTokenSandbox}, true);
    // ConfigurarItauGateway builds on this method and blanks the value afterwards, so this
    // assignment has to stay inside the part it runs first.
    w.VersaoDF = "V2";
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = ClientIDItau;
    c.ClientSecret = ClientSecretItau;
}

// Takes mutex_ itself, unlike apiItau, which expects it to be held already. The mutex is a plain
// std::mutex, so calling this with the lock held would hang or be undefined.
TRespostaTeste TBancoFalso::tokenItau(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    // Tested before the credentials so that a missing certificate is reported as "unauthorized"
    // and not as "invalid_client".
    if (r.CertificadoCliente.empty())
        return json(401, R"({"error":"unauthorized","error_description":"Certificado do cliente obrigatório"})");
    // The client id and secret must arrive twice: Base64-encoded in the Basic header and again as
    // form parameters. A request that carries them in one place alone gets 401.
    if (r.Cabecalho("Authorization") != "Basic " + rtl::Base64Encode(ClientIDItau + ":" + ClientSecretItau) ||
        r.Parametro("grant_type") != "client_credentials" || r.Parametro("client_id") != ClientIDItau ||
        r.Parametro("client_secret") != ClientSecretItau)
        return json(401, R"({"error":"invalid_client","error_description":"Credenciais inválidas"})");
    // Incremented under the lock before the token is built, so no two tokens share a number. The
    // counter is shared with the other token services: if it stood at 4, this call issues
    // "tokitau-5-q9".
    ++emitidos_;
    const std::string token = "tokitau-" + std::to_string(emitidos_) + "-q9";
    // apiItau later accepts a token by finding it in this list. A new token is appended rather
    // than replacing the previous one, so earlier tokens go on working beside it.
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("token_type", "Bearer");
    // The lifetime is only announced to the client here; the check in apiItau looks at list
    // membership and not at age.
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// The caller holds the lock.
TRespostaTeste TBancoFalso::apiItau(const TRequisicaoTeste& r, const std::string& base, const std::string& caminho) {
    // Builds the error answer. The "campos" array appears only when a field name is given, so a
    // client sees errors both with and without field details.
    auto erro = [&](int status, const std::string& mensagem, const std::string& campo = {}) {
        json::TJSONObject o;
        o.AddPair("codigo", std::to_string(status));
        o.AddPair("mensagem", mensagem);
        if (!campo.empty()) {
            json::TJSONObject& c = o.AddArray("campos").AddObject();
            c.AddPair("campo", campo);
            c.AddPair("mensagem", mensagem);
            c.AddPair("valor", "");
        }
        return json(status, o.ToJSON());
    };
    // Checked on each call as well as when the token is issued: a valid token without a
    // certificate is still refused.
    if (r.CertificadoCliente.empty()) return erro(401, "Certificado do cliente obrigatório");
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return erro(401, "Token inválido");
    // The API key has to equal the client id, while the correlation id merely has to be present.
    // Either failure gives the same message.
    if (r.Cabecalho("x-itau-apikey") != ClientIDItau || r.Cabecalho("x-itau-correlationID").empty())
        return erro(400, "x-itau-apikey inválida");
    json::TJSONObject corpo;
    // An empty body leaves corpo as an empty object, which lets GET requests through. Text that
    // does not parse becomes a 400 instead of an exception leaving the method.
    if (!r.Corpo.empty()) {
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return erro(400, "JSON inválido");
        }
    }
    // The base path, not the body, decides the PIX variant. The flag then selects the route, the
    // place of the payload and the name of the trial stage.
    const bool pix = rtl::StartsStr("/pix", base) || rtl::StartsStr("/itau-ep9-gtw-pix", base);
    if (r.Metodo == "POST" && caminho == (pix ? "/boletos_pix" : "/boletos")) {
        // PIX requests carry the boleto at the root of the body, the others inside "data". Only
        // the second form can yield null here, when "data" is missing.
        const json::TJSONObject* d = pix ? &corpo : corpo.GetObject("data");
        if (!d) return erro(400, "data obrigatório");
        const std::string etapa = d->GetString("etapa_processo_boleto");
        // The trial stage is "simulacao" for PIX and "validacao" otherwise. It is accepted
        // regardless of EfetivacaoItau, whereas "efetivacao" needs that flag: with it off,
        // "efetivacao" gets 422. Both accepted stages go on to store a record.
        const bool validacao = etapa == (pix ? "simulacao" : "validacao");
        if (!validacao && !(EfetivacaoItau && etapa == "efetivacao"))
            return erro(422, "etapa_processo_boleto não permitida neste ambiente", "etapa_processo_boleto");
        const json::TJSONObject* ben = d->GetObject("beneficiario");
        const json::TJSONObject* b = d->GetObject("dado_boleto");
        // Stays null when dado_boleto is missing, so the test of ind below also covers b, which
        // later lines dereference without another check.
        const json::TJSONArray* ind = b ? b->GetArray("dados_individuais_boleto") : nullptr;
        // The beneficiary id must have exactly 12 characters, because the record key and the
        // query's prefix filter depend on that width. One individual entry is expected per
        // request; none or two are refused.
        if (!ben || ben->GetString("id_beneficiario").size() != 12 || !ind || ind->Count() != 1)
            return erro(400, "Boleto inválido", "id_beneficiario");
        const std::string nn = (*ind)[0].AsObject().GetString("numero_nosso_numero");
        const std::string carteira = std::to_string(b->GetInt("codigo_carteira"));
        // Key layout: 12 characters of beneficiary, then the carteira, then the nosso número. The
        // GET branch cuts the key at position 15, so the carteira must print as three digits: 12 +
        // "109" + "00000012" gives back "00000012".
        const std::string id = ben->GetString("id_beneficiario") + carteira + nn;
        // With PermitirRepeticao set, a repeated number passes and the lines below overwrite the
        // existing record's body, due date and value. Its Estado is left as it was.
        if (boletos_.count(id) && !PermitirRepeticao) return erro(422, "Nosso número já registrado", "numero_nosso_numero");
        TBoletoFalso& f = boletos_[id];
        f.Id = id;
        f.Corpo = r.Corpo;
        f.Vencimento = (*ind)[0].AsObject().GetString("data_vencimento");
        // The amount arrives as a string of cents: "00000000000015000" becomes 15000 and, divided
        // by 100, 150.00. The "0" default gives stoll a number when the field is absent;
        // non-numeric text would make it throw.
        f.Valor = rtl::Currency(static_cast<long long>(std::stoll(b->GetString("valor_total_titulo", "0")))) / 100;
        json::TJSONObject o;
        json::TJSONObject& dados = o.AddObject("data");
        dados.AddPair("etapa_processo_boleto", etapa);
        json::TJSONObject& db = dados.AddObject("dado_boleto");
        // Echoes the request's fields back but leaves out the individual entries, because an array
        // of that name is added right after with the bank's own data.
        for (const auto& [k, v] : *b)
            if (k != "dados_individuais_boleto") db.AddPair(k, v);
        json::TJSONObject& i = db.AddArray("dados_individuais_boleto").AddObject();
        // Completes the last group of the identifier with the final three digits of the nosso
        // número: "00000012" contributes "012". The size test keeps the subtraction from wrapping
        // around for numbers of three digits or fewer, which are used whole.
        i.AddPair("id_boleto_individual", "b1ff5cc0-8a9c-497e-b983-738904c23" + nn.substr(nn.size() > 3 ? nn.size() - 3 : 0));
        i.AddPair("numero_nosso_numero", nn);
        i.AddPair("data_vencimento", f.Vencimento);
        i.AddPair("valor_titulo", f.Valor);
        i.AddPair("texto_seu_numero", (*ind)[0].AsObject().GetString("texto_seu_numero"));
        // Fixed digits padded to the real lengths: 4 + 40 = 44 for the barcode and 5 + 42 = 47 for
        // the typed line. They do not vary with the boleto, and the GET branch returns the same
        // pair, so a change here belongs there too.
        i.AddPair("codigo_barras", "3419" + std::string(40, '3'));
        i.AddPair("numero_linha_digitavel", "34191" + std::string(42, '4'));
        i.AddPair("data_processamento", "2024-05-10");
        i.AddPair("local_pagamento", "PAGÁVEL EM QUALQUER BANCO ATÉ O VENCIMENTO.");
        if (pix) {
            json::TJSONObject& q = dados.AddObject("dados_qrcode");
            // The PIX key is echoed from the request, or left empty when the request has no
            // dados_qrcode. The other QR fields derive from the record key, which makes them
            // predictable for a given boleto.
            q.AddPair("chave", corpo.GetObject("dados_qrcode") ? corpo.GetObject("dados_qrcode")->GetString("chave") : "");
            q.AddPair("txid", "ITAU" + id);
            q.AddPair("emv", EMVFalso("itau/" + id));
            q.AddPair("location", "pix.itau.com.br/qr/v2/" + id);
        }
        return json(200, o.ToJSON());
    }
    // Two views are told apart here: "full" pages through the beneficiary's boletos, and
    // "specific" filters by nosso número. A different view lists the beneficiary's records without
    // paging.
    if (r.Metodo == "GET" && caminho == "/boletos") {
        if (r.Parametro("id_beneficiario").size() != 12) return erro(400, "id_beneficiario inválido");
        const std::string vista = r.Parametro("view");
        json::TJSONObject o;
        json::TJSONArray& dados = o.AddArray("data");
        int pagina = 0;
        if (vista == "full") {
            // A missing page parameter means the first page. For other views pagina stays 0 and is
            // not consulted.
            pagina = r.Parametro("page").empty() ? 1 : std::stoi(r.Parametro("page"));
            json::TJSONObject& p = o.AddObject("page");
            p.AddPair("page", pagina);
            // Rounds up for pages of two: three records give (3 + 1) / 2 = 2 pages. The page size
            // has to agree with the k++ / 2 test in the loop.
            p.AddPair("total_pages", static_cast<int>((boletos_.size() + 1) / 2));
        }
        int k = 0;
        // Indexed by Estado: 1 is open, 6 paid and 7 written off. The blanks keep those three at
        // their positions.
        static const char* situacoes[] = {"", "Em Aberto", "", "", "", "", "Paga", "Baixada"};
        for (const auto& [id, f] : boletos_) {
            // Must come before the substr below. The map also holds shorter keys from other
            // services, such as "pense5001", and substr(15) would throw on them.
            if (!rtl::StartsStr(r.Parametro("id_beneficiario"), id)) continue;
            const std::string nn = id.substr(15);
            if (vista == "specific" && nn != r.Parametro("nosso_numero")) continue;
            // Counts matching records from zero: 0 and 1 fall on page 1, 2 and 3 on page 2. The
            // short-circuit leaves k untouched for the other views, and records skipped above do
            // not use up a place.
            if (vista == "full" && k++ / 2 + 1 != pagina) continue;
            json::TJSONObject& e = dados.AddObject();
            e.AddPair("id_boleto", "id-" + id);
            json::TJSONObject& b = e.AddObject("dado_boleto");
            b.AddPair("data_emissao", "2024-05-10");
            b.AddPair("valor_abatimento", 0);
            json::TJSONObject& i = b.AddArray("dados_individuais_boleto").AddObject();
            // An Estado outside 0 to 7 is reported as open, which keeps the index within the
            // table.
            i.AddPair("situacao_geral_boleto", situacoes[f.Estado >= 0 && f.Estado <= 7 ? f.Estado : 1]);
            i.AddPair("numero_nosso_numero", nn);
            i.AddPair("data_vencimento", f.Vencimento);
            i.AddPair("texto_seu_numero", nn);
            i.AddPair("codigo_barras", "3419" + std::string(40, '3'));
            i.AddPair("numero_linha_digitavel", "34191" + std::string(42, '4'));
            i.AddPair("valor_titulo", f.Valor);
            // A paid boleto carries both a payment and a write-off, since settlement is reported
            // as a "baixa" with its own reason. One written off by PATCH (Estado 7) shows just the
            // status text.
            if (f.Estado == 6) {
                json::TJSONObject& pg = b.AddArray("pagamentos_cobranca").AddObject();
                pg.AddPair("data_inclusao_pagamento", "2024-05-21T09:30:15.250");
                // The paid total is 5 above the nominal value, so 150.00 is reported as 155.00 and
                // a client that confuses the two is noticeable. It is handed over as text, unlike
                // valor_titulo.
                pg.AddPair("valor_pago_total_cobranca", json::TJSONValue(f.Valor + 5).ToJSON());
                json::TJSONObject& bx = b.AddObject("baixa");
                bx.AddPair("motivo_baixa", "Baixa por ter sido liquidado");
                bx.AddPair("data_inclusao_alteracao_baixa", "2024-05-22T08:00:00");
            }
        }
        return json(200, o.ToJSON());
    }
    const std::vector<std::string> partes = rtl::SplitString(caminho, "/");
    // "", "boletos", id, field
    if (r.Metodo == "PATCH" && partes.size() == 4 && partes[1] == "boletos") {
        auto it = boletos_.find(partes[2]);
        if (it == boletos_.end()) return erro(404, "Boleto não encontrado");
        if (partes[3] == "baixa") {
            // Compares the raw text, so an empty body or "{ }" is refused even though it would
            // pass the parsing above.
            if (r.Corpo != "{}") return erro(400, "Corpo da baixa deve ser {}");
            it->second.Estado = 7;
        } else if (partes[3] == "data_vencimento") {
            // Later queries show the new date, because they read Vencimento from the record and
            // not from the stored body.
            it->second.Vencimento = corpo.GetString("data_vencimento");
        } else if (partes[3].empty()) {
            return erro(404, "Campo de alteração não informado");
        }
        return json(204, "");
    }
    return erro(404, "Caminho desconhecido");
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// Starts from ConfigurarItau for the credentials, then adds what the gateway needs. The order
// matters: run the other way round, VersaoDF would end up as "V2".
void TBancoFalso::ConfigurarItauGateway(TREZoBoleto& b) const {
    ConfigurarItau(b);
    TREZoWebService& w = b.Configuracoes.WebService;
    for (const char* k : {kItauGateway, kItauGatewayToken}) w.Enderecos[k] = Host();
    w.VersaoDF = "";
    // apiItauGateway expects this key in the itau-chave header, and tokenItauGateway expects
    // exactly this scope.
    b.Cedente.CedenteWS.KeyUser = ChaveItau;
    b.Cedente.CedenteWS.Scope = "readonly";
}

// Differs from tokenItau in what it demands: no client certificate and no id or secret in the
// parameters, but a "readonly" scope. The token goes to the same list. Takes the lock itself.
TRespostaTeste TBancoFalso::tokenItauGateway(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    if (r.Cabecalho("Authorization") != "Basic " + rtl::Base64Encode(ClientIDItau + ":" + ClientSecretItau) ||
        r.Parametro("grant_type") != "client_credentials" || r.Parametro("scope") != "readonly")
        return json(401, R"({"error":"invalid_client","error_description":"Credenciais inválidas"})");
    ++emitidos_;
    const std::string token = "tokitaugw-" + std::to_string(emitidos_) + "-v5";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// Registers a boleto in one step, with no stages and no duplicate check. Unlike apiItau, it
// acquires mutex_ on its own, so the caller must not hold it.
TRespostaTeste TBancoFalso::apiItauGateway(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    // The gateway nests its details differently from the v2 API: each entry of "detalhes" wraps a
    // "mensagem" object, and the top-level message is a fixed text.
    auto erro = [&](int status, const std::string& campo, const std::string& mensagem) {
        json::TJSONObject o;
        o.AddPair("codigo", std::to_string(status));
        o.AddPair("mensagem", "Erro na requisição");
        json::TJSONObject& m = o.AddArray("detalhes").AddObject().AddObject("mensagem");
        m.AddPair("campo", campo);
        m.AddPair("mensagem", mensagem);
        m.AddPair("valor", "");
        return json(status, o.ToJSON());
    };
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("access_token") == t) valido = true;
    if (!valido) return erro(401, "access_token", "Token inválido");
    // Three headers are tested together and share one error: the key, an identificador of 14
    // characters, and an Accept value that must match in full.
    if (r.Cabecalho("itau-chave") != ChaveItau || r.Cabecalho("identificador").size() != 14 ||
        r.Cabecalho("Accept") != "application/vnd.itau")
        return erro(400, "itau-chave", "Cabeçalhos inválidos");
    json::TJSONObject c;
    // No exception is made for an empty body here, since this method handles nothing but
    // registrations.
    try {
        c = json::TJSONObject::Parse(r.Corpo);
    } catch (const std::exception&) {
        return erro(400, "body", "JSON inválido");
    }
    const json::TJSONObject* p = c.GetObject("pagador");
    if (!p || p->GetString("cpf_cnpj_pagador").empty()) return erro(400, "cpf_cnpj_pagador", "Pagador obrigatório");
    const std::string nn = c.GetString("nosso_numero");
    // The "gw" prefix separates these records from those of the v2 API in the shared map. Sending
    // the same nosso número again overwrites the record's body.
    TBoletoFalso& b = boletos_["gw" + nn];
    b.Id = nn;
    b.Corpo = r.Corpo;
    json::TJSONObject o;
    json::TJSONObject& pg = o.AddObject("pagador");
    pg.AddPair("cpf_cnpj_pagador", p->GetString("cpf_cnpj_pagador"));
    pg.AddPair("nome_razao_social_pagador", p->GetString("nome_pagador"));
    o.AddPair("codigo_barras", "3419" + std::string(40, '2'));
    o.AddPair("numero_linha_digitavel", "34191" + std::string(42, '1'));
    o.AddPair("nosso_numero", nn);
    // Some names change between request and answer: data_vencimento returns as vencimento_titulo,
    // and nome_pagador as nome_razao_social_pagador.
    o.AddPair("vencimento_titulo", c.GetString("data_vencimento"));
    o.AddPair("tipo_carteira_titulo", std::to_string(c.GetInt("tipo_carteira_titulo")));
    // A fixed amount in text form, whatever value the request asked for; tests that compare
    // amounts need to register 150.00.
    o.AddPair("valor_titulo", "150.00");
    o.AddPair("local_pagamento", "ATE O VENCIMENTO PAGUE EM QUALQUER BANCO");
    o.AddPair("codigo_mensagem_erro", "");
    return json(200, o.ToJSON());
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// Fills the address table directly instead of going through Apontar, because the replacement
// address carries the "/pense" path. For the same reason it sets the authority list and turns the
// client certificate off itself.
void TBancoFalso::ConfigurarPenseBank(TREZoBoleto& b) const {
    TREZoWebService& w = b.Configuracoes.WebService;
    for (const char* k : {kPenseBankProducao, kPenseBankSandbox}) w.Enderecos[k] = Host() + "/pense";
    w.AutoridadesConfiaveis = AutoridadePem();
    w.UseCertificateHTTP = false;
    b.Cedente.CedenteWS.ClientID = ClientIDPense;
    // KeyUser holds a whole header line, name and value, while apiPenseBank compares just the
    // value of that header.
    b.Cedente.CedenteWS.KeyUser = "X-Pense-Chave: " + ChavePense;
}

// PenseBank (the caller holds the lock); the path from "/Boleto".
TRespostaTeste TBancoFalso::apiPenseBank(const TRequisicaoTeste& r, const std::string& caminho) {
    if (r.Cabecalho("Authorization") != "Bearer " + ClientIDPense)
        return json(401, R"({"statusCode":401,"error":"Unauthorized"})");
    // The list query is exempt from the key header, but it still has to pass the bearer check
    // above.
    if (caminho != "/BoletoConsultaLista" && r.Cabecalho("X-Pense-Chave") != ChavePense)
        return json(400, R"({"message":"","erros":[{"codigo":"K1","mensagem":"Chave inválida"}]})");
    json::TJSONObject c;
    if (!r.Corpo.empty()) {
        try {
            c = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return json(400, R"({"message":"JSON inválido"})");
        }
    }
    if (caminho == "/Boleto") {
        const json::TJSONObject* p = c.GetObject("pagador");
        if (!p || p->GetString("numeroInscricao").empty()) {
            TRespostaTeste e = json(400, "");
            // Text in front of the object makes this body invalid as JSON, so a client has to find
            // the object inside it or cope with a parse failure. Replacing Corpo afterwards keeps
            // the status that json() set.
            e.Corpo = R"(ERRO: {"message":"Pagador inválido"})";
            return e;
        }
        // The size is read before operator[] inserts the record, so an empty map gives 5001. It
        // counts the records of the other services too, hence ids may skip numbers.
        const std::string id = std::to_string(5000 + boletos_.size() + 1);
        TBoletoFalso& b = boletos_["pense" + id];
        b.Id = id;
        b.Corpo = r.Corpo;
        json::TJSONObject o;
        json::TJSONObject& m = o.AddObject("message");
        m.AddPair("codigoBarraNumerico", "0019" + std::string(40, '5'));
        m.AddPair("linhaDigitavel", "00190" + std::string(42, '5'));
        m.AddPair("numeroTituloCliente", "00031285570000" + id.substr(0, 4) + "00");
        m.AddPair("idboleto", std::stoll(id));
        m.AddPair("url_boleto", "https://pensebank.com.br/boleto/" + id);
        m.AddPair("url_pdf", "https://pensebank.com.br/boleto/" + id + ".pdf");
        m.AddPair("idexterno", c.GetString("idexterno"));
        // The PIX fields are present only when the request asked for them, so clients must treat
        // them as optional.
        if (c.GetBoolean("pix")) {
            m.AddPair("pixHash", "PENSE" + id);
            m.AddPair("pixQrCode", EMVFalso("pense/" + id));
        }
        return json(200, o.ToJSON());
    }
    if (caminho == "/BoletoConsultaLista") {
        json::TJSONObject o;
        json::TJSONArray& l = o.AddArray("boletos");
        for (const auto& [k, b] : boletos_) {
            // Filtering by prefix has to come first: stoll below would throw on an Id such as
            // "BS-100001".
            if (!rtl::StartsStr("pense", k)) continue;
            json::TJSONObject& e = l.AddObject();
            e.AddPair("idboleto", std::stoll(b.Id));
            e.AddPair("codigoLinhaDigitavel", "00190" + std::string(42, '5'));
            e.AddPair("dataVencimentoTituloCobranca", "20/05/2024");
            e.AddPair("valorOriginalTituloCobranca", 150.0);
            // Paid is the one state told apart; a cancelled record still reads "NORMAL". Due date
            // and amounts are constants, not the registered values.
            e.AddPair("situacaoEstadoTituloCobranca", b.Estado == 6 ? "LIQUIDADO" : "NORMAL");
            e.AddPair("valor", 150.0);
        }
        return json(200, o.ToJSON());
    }
    // Answers from constants without looking for a record; just idexterno is echoed from the
    // request, so an unknown boleto is found as well.
    if (caminho == "/BoletoConsulta") {
        json::TJSONObject o;
        json::TJSONObject& m = o.AddObject("message");
        m.AddPair("codigoBarraNumerico", "0019" + std::string(40, '5'));
        m.AddPair("codigoLinhaDigitavel", "00190" + std::string(42, '5'));
        m.AddPair("idExterno", c.GetString("idexterno"));
        m.AddPair("valorOriginalTituloCobranca", 150.0);
        m.AddPair("situacaoEstadoTituloCobranca", "NORMAL");
        m.AddPair("dataVencimentoTituloCobranca", "20/05/2024");
        return json(200, o.ToJSON());
    }
    // Reached by the remaining paths, which share one rule: name an idboleto and get "ok". No
    // record is looked up or changed.
    if (c.GetString("idboleto").empty()) return json(422, R"({"message":"idboleto obrigatório"})");
    return json(200, R"({"message":{"status":"ok"}})");
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// The access token is kept in ClientSecret, and the other two credentials are cleared so that
// values left by an earlier configuration do not linger.
void TBancoFalso::ConfigurarKobana(TREZoBoleto& b) const {
    Apontar(b, {kKobanaProducao, kKobanaSandbox}, false);
    b.Cedente.IntegradoraBoleto = tibKobana;
    b.Cedente.CedenteWS.ClientSecret = TokenKobana;
    b.Cedente.CedenteWS.ClientID.clear();
    b.Cedente.CedenteWS.KeyUser.clear();
}

// Kobana (the caller holds the lock).
TRespostaTeste TBancoFalso::apiKobana(const TRequisicaoTeste& r, const std::string& caminho) {
    auto erro = [&](int status, const std::string& detalhe) {
        json::TJSONObject o;
        json::TJSONObject& e = o.AddArray("errors").AddObject();
        e.AddPair("code", "E" + std::to_string(status));
        e.AddPair("title", "Erro");
        e.AddPair("detail", detalhe);
        return json(status, o.ToJSON());
    };
    if (r.Cabecalho("Authorization") != "Bearer " + TokenKobana) return erro(401, "Token inválido");
    if (caminho == "/v2/rezo/accounts/find_or_create") {
        const json::TJSONObject c = json::TJSONObject::Parse(r.Corpo);
        const json::TJSONObject* p = c.GetObject("payload");
        if (!p || p->GetString("CNPJCPF").empty()) return erro(422, "Beneficiário sem CNPJ");
        json::TJSONObject o;
        json::TJSONObject& d = o.AddObject("data");
        // The registration branch below accepts this number and no other, so the two have to
        // change together. The account uid depends on the bank: Banco 1 gives "acc-1".
        d.AddPair("bank_billet_account_id", 4321);
        d.AddPair("account_uid", "acc-" + std::to_string(p->GetInt("Banco")));
        return json(200, o.ToJSON());
    }
    // Placed after the account route, which is where a client gets its uid. The collection path is
    // exempt for both POST and GET.
    if (caminho != "/v1/bank_billets" && r.Cabecalho("X_ACCOUNT_UID").empty()) return erro(400, "Conta obrigatória");
    // The map's key is "kobana" + the id (AlterarBoleto rewrites the record's own Id).
    auto boleto = [&](const std::string& chave, const TBoletoFalso& b) {
        json::TJSONObject o = json::TJSONObject::Parse(b.Corpo);
        o.AddPair("id", std::stoll(chave.substr(6)));
        o.AddPair("barcode", "0019" + std::string(40, '8'));
        o.AddPair("line", "00190" + std::string(42, '9'));
        // Two renderings of the same number: our_number "0001" becomes "17/0001-5" here and
        // "1700015" in the raw form, which the list filter searches.
        o.AddPair("processed_our_number", "17/" + o.GetString("our_number") + "-5");
        o.AddPair("processed_our_number_raw", "17" + o.GetString("our_number") + "5");
        o.AddPair("document_type_label", "DM");
        o.AddPair("status", b.Estado == 6 ? "paid" : b.Estado == 7 ? "canceled" : "opened");
        o.AddPair("created_at", "2024-05-10T10:00:00-03:00");
        if (b.Estado == 6) {
            o.AddPair("paid_at", "2024-05-21");
            o.AddPair("paid_amount", 150.0);
        }
        return o;
    };
    if (r.Metodo == "POST" && caminho == "/v1/bank_billets") {
        const json::TJSONObject c = json::TJSONObject::Parse(r.Corpo);
        if (c.GetInt64("bank_billet_account_id") != 4321) return erro(422, "Carteira inválida");
        const std::string id = std::to_string(70000 + boletos_.size() + 1);
        TBoletoFalso& b = boletos_["kobana" + id];
        b.Id = id;
        b.Corpo = r.Corpo;
        return json(201, boleto("kobana" + id, b).ToJSON());
    }
    if (r.Metodo == "GET" && caminho == "/v1/bank_billets") {
        json::TJSONArray a;
        for (const auto& [k, b] : boletos_) {
            if (!rtl::StartsStr("kobana", k)) continue;
            const json::TJSONObject o = boleto(k, b);
            const std::string raw = r.Parametro("processed_our_number_raw");
            const std::string nn = r.Parametro("our_number");
            const std::string nosso = o.GetString("our_number");
            // Drops leading zeros: "000123" becomes "123". For a text of zeros alone
            // find_first_not_of returns npos, and min turns that into the length, so the result is
            // empty.
            const std::string sem = nosso.substr(std::min(nosso.find_first_not_of('0'), nosso.size()));
            // Matches when the raw filter contains the stripped number. An empty one is skipped
            // explicitly, because find would locate it in whatever text was given.
            if (!raw.empty() && (sem.empty() || raw.find(sem) == std::string::npos)) continue;
            // The containment runs the other way here: the stored number has to contain the filter
            // text.
            if (!nn.empty() && o.GetString("our_number").find(nn) == std::string::npos) continue;
            a.Add(o);
        }
        return json(200, a.ToJSON());
    }
    // 16 is the length of "/v1/bank_billets", so "/v1/bank_billets/70001/cancel" leaves "",
    // "70001" and "cancel". A path shorter than that would make substr throw.
    const std::vector<std::string> partes = rtl::SplitString(caminho.substr(16), "/");   // "", id[, action]
    auto it = boletos_.find("kobana" + (partes.size() > 1 ? partes[1] : std::string()));
    if (it == boletos_.end()) return erro(404, "Boleto não encontrado");
    const std::string acao = partes.size() > 2 ? partes[2] : std::string();
    // Both actions must be tested before the general PUT below, which would otherwise take them
    // for a field update.
    if (r.Metodo == "PUT" && acao == "cancel") {
        it->second.Estado = 7;
        return json(204, "");
    }
    if (r.Metodo == "PUT" && acao == "pay") {
        it->second.Estado = 6;
        return json(204, "");
    }
    if (r.Metodo == "PUT") {
        json::TJSONObject atual = json::TJSONObject::Parse(it->second.Corpo);
        for (const auto& [k, v] : json::TJSONObject::Parse(r.Corpo)) {
            // The old pair is removed before the new one is added, so the merged object does not
            // hold the name twice. Fields absent from the request keep their stored values.
            atual.Remove(k);
            atual.AddPair(k, v);
        }
        it->second.Corpo = atual.ToJSON();
        return json(200, boleto(it->first, it->second).ToJSON());
    }
    return json(200, boleto(it->first, it->second).ToJSON());
}

}  // namespace quarv::boleto::testews
