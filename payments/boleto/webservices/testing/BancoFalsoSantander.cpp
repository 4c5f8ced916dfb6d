// Santander's token service and collection bill management API in the fake
// bank (registration, instructions and write-off in the workspace, the
// boleto's views), Cresol's password-grant token and titles, Safra's gateway
// and Banrisul's billing API.
#include <charconv>

#include "payments/boleto/REZoBoleto.h"
#include "payments/boleto/webservices/REZoBoletoWBanrisul.h"
#include "payments/boleto/webservices/REZoBoletoWCresol.h"
#include "payments/boleto/webservices/REZoBoletoWSafra.h"
#include "payments/boleto/webservices/REZoBoletoWSantanderAPI.h"
#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "payments/boleto/webservices/testing/BancoFalso.h"
#include "platform/json/Json.h"
#include "platform/rtl/Codec.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto::testews {

using net::teste::TRequisicaoTeste;
using net::teste::TRespostaTeste;

// ClientID serves twice: as client_id for the token and as the X-Application-Key that apiSantander
// compares. KeyUser holds the workspace, which forms part of the registration path.
void TBancoFalso::ConfigurarSantander(TREZoBoleto& b) const {
    TREZoWebService& w = Apontar(b, {kSantanderApiProducao, kSantanderApiSandbox}, true);
    w.VersaoDF = "V1";
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = ClientIDSantander;
    c.ClientSecret = ClientSecretSantander;
    c.KeyUser = WorkspaceSantander;
}

TRespostaTeste TBancoFalso::tokenSantander(const TRequisicaoTeste& r) {
    // The lock covers the counter and the token list together, so two simultaneous requests cannot
    // receive the same token.
    std::lock_guard<std::mutex> l(mutex_);
    // Banrisul's token service has the same path: its client comes as Basic.
    if (r.Cabecalho("Authorization") == "Basic " + rtl::Base64Encode(ClientIDBanrisul + ":" + ClientSecretBanrisul)) {
        if (r.Parametro("grant_type") != "client_credentials" || r.Parametro("scope") != "boletos")
            return json(400, R"({"error":"invalid_request","error_description":"scope inválido"})");
        // The counter makes each token unique: the third one issued, if for Banrisul, is
        // "tokbanrisul-3-b4". Adding it to tokens_ is what lets the API methods recognise it
        // later.
        ++emitidos_;
        const std::string token = "tokbanrisul-" + std::to_string(emitidos_) + "-b4";
        tokens_.push_back(token);
        json::TJSONObject o;
        o.AddPair("access_token", token);
        o.AddPair("expires_in", ExpiresIn);
        return json(200, o.ToJSON());
    }
    // Santander's client identifies itself by request parameters, not by a Basic header. One
    // differing value is enough for the 401.
    if (r.Parametro("grant_type") != "client_credentials" || r.Parametro("client_id") != ClientIDSantander ||
        r.Parametro("client_secret") != ClientSecretSantander)
        return json(401, R"({"error":"invalid_client","error_description":"Credenciais inválidas"})");
    ++emitidos_;
    const std::string token = "toksantander-" + std::to_string(emitidos_) + "-p2";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    // ExpiresIn is only announced to the client. The token itself stays in tokens_, and the API
    // methods do not measure its age.
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// The caller holds the lock.
TRespostaTeste TBancoFalso::apiSantander(const TRequisicaoTeste& r, const std::string& caminho) {
    // One error per answer, but inside a list. The status appears twice, as text in _code and as a
    // number in _errorCode.
    auto erro = [&](int status, const std::string& campo, const std::string& mensagem) {
        json::TJSONObject o;
        json::TJSONObject& e = o.AddArray("_errors").AddObject();
        e.AddPair("_code", std::to_string(status));
        e.AddPair("_field", campo);
        e.AddPair("_message", mensagem);
        e.AddPair("_errorCode", status);
        return json(status, o.ToJSON());
    };
    // Authorization is judged before anything in the body: no valid bearer gives 401, and a valid
    // one with the wrong application key gives 403, both with an empty body.
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return json(401, "");
    if (r.Cabecalho("X-Application-Key") != ClientIDSantander) return json(403, "");
    json::TJSONObject corpo;
    // A request without a body, such as a GET, leaves corpo as an empty object, so the lookups
    // further down find nothing instead of failing to parse.
    if (!r.Corpo.empty()) {
        try {
            corpo = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return erro(400, "body", "JSON inválido");
        }
    }
    // The path must match in full. Another workspace does not get its own error but falls to the
    // "Caminho desconhecido" at the end.
    if (caminho == "/workspaces/" + WorkspaceSantander + "/bank_slips") {
        const std::string nn = corpo.GetString("bankNumber");
        if (r.Metodo == "POST") {
            // GetObject gives a null pointer when there is no payer, hence the test on p before
            // its document number is read.
            const json::TJSONObject* p = corpo.GetObject("payer");
            if (nn.empty() || !p || p->GetString("documentNumber").empty()) return erro(400, "payer", "Pagador inválido");
            // A known number is a conflict unless PermitirRepeticao is set; then the entry is
            // reused and its Estado survives the new registration.
            if (boletos_.count(nn) && !PermitirRepeticao) return erro(409, "bankNumber", "Título já existente");
            TBoletoFalso& b = boletos_[nn];
            b.Id = nn;
            b.Corpo = r.Corpo;
            b.Vencimento = corpo.GetString("dueDate");
            const std::string valor = corpo.GetString("nominalValue");
            // The amount is read from text, with a dot as decimal separator. Unreadable text gives
            // the default Currency and does not refuse the title.
            b.Valor = rtl::StrToCurrDef(valor, rtl::Currency(), rtl::InvariantFormatSettings());
            json::TJSONObject o;
            // The answer echoes the received fields first and then adds the bank's own, so the
            // client finds its data and the generated digits in one object.
            for (const auto& [k, x] : corpo) o.AddPair(k, x);
            o.AddPair("barcode", "0339" + std::string(40, '3'));
            o.AddPair("digitableLine", "03399" + std::string(42, '9'));
            o.AddPair("entryDate", "2024-05-10");
            // The Pix fields depend on the request carrying a "key" object; without it the answer
            // is that of a plain boleto.
            if (corpo.GetObject("key")) {
                o.AddPair("qrCodePix", EMVFalso("santander/" + nn));
                o.AddPair("qrCodeUrl", "pix.santander.com.br/qr/v2/" + nn);
            }
            return json(201, o.ToJSON());
        }
        // Instructions find the title by the bankNumber in the body, not by the path. A write-off
        // and a new due date are independent tests, so one request can do both, and fields that
        // are absent leave the title as it was.
        if (r.Metodo == "PATCH") {
            auto it = boletos_.find(nn);
            if (it == boletos_.end()) return erro(404, "bankNumber", "Título não encontrado");
            if (corpo.GetString("operation") == "BAIXAR") it->second.Estado = 7;
            if (corpo.Contains("dueDate")) it->second.Vencimento = corpo.GetString("dueDate");
            json::TJSONObject o;
            o.AddPair("covenantCode", corpo.GetString("covenantCode"));
            o.AddPair("bankNumber", nn);
            o.AddPair("status", it->second.Estado == 7 ? "BAIXADO" : "ATIVO");
            return json(200, o.ToJSON());
        }
    }
    // Queries name the title either by the bankNumber parameter or in the path.
    if (r.Metodo == "GET" && rtl::StartsStr("/bills", caminho)) {
        std::string nn = r.Parametro("bankNumber");
        const std::string tipo = r.Parametro("tipoConsulta");
        // "/bills/" alone has 7 characters, so a longer path carries an identifier, and the title
        // number is what follows its first dot: "/bills/123.45678901" gives "45678901". With no
        // dot, npos + 1 is 0 and the whole path is taken.
        if (nn.empty() && caminho.size() > 7) nn = caminho.substr(caminho.find('.') + 1);
        // The sandbox's numbers: no leading zeros, right-padded to 8.
        const TBoletoFalso* b = nullptr;
        // Both the stored number and its sandbox form are accepted: "0000000001234" is also found
        // as "12340000", and "0000123456789" as "12345678". An id of zeros alone becomes empty and
        // is padded to eight zeros. The loop runs to the end, so the last match wins.
        for (const auto& [id, x] : boletos_) {
            std::string s = id.substr(std::min(id.find_first_not_of('0'), id.size()));
            s = s.size() >= 8 ? s.substr(0, 8) : s + std::string(8 - s.size(), '0');
            if (s == nn || id == nn) b = &x;
        }
        if (!b) return json(404, "");
        // States other than 6 and 7 are reported as ATIVO, the fresh state included.
        const char* status = b->Estado == 6 ? "LIQUIDADO" : b->Estado == 7 ? "BAIXADO" : "ATIVO";
        json::TJSONObject o;
        o.AddPair("bankNumber", b->Id);
        o.AddPair("clientNumber", "NF123");
        o.AddPair("dueDate", b->Vencimento);
        o.AddPair("issueDate", "2024-05-01");
        o.AddPair("nominalValue", b->Valor);
        o.AddPair("status", status);
        // These common fields go into every view; tipoConsulta decides what is added: slip and
        // payer data, settlement data, or the short default with the paid value.
        if (tipo == "bankslip") {
            json::TJSONObject& s = o.AddObject("bankSlipData");
            s.AddPair("entryDate", "2024-05-10");
            s.AddPair("digitableLine", "03399" + std::string(42, '9'));
            s.AddPair("barCode", "0339" + std::string(40, '3'));
            s.AddPair("protestQuantityDays", 0);
            json::TJSONObject& p = o.AddObject("payerData");
            p.AddPair("payerName", "JOSE DA SILVA");
            p.AddPair("payerDocumentNumber", "12345678909");
            o.AddObject("qrCodeData").AddPair("qrCode", EMVFalso("santander/" + b->Id));
        } else if (tipo == "settlement") {
            // An open title gets neither list in this view, so the client must cope with both
            // being absent. State 6 brings settlementData and state 7 writeOffData, not both.
            if (b->Estado == 6) {
                json::TJSONObject& l = o.AddArray("settlementData").AddObject();
                l.AddPair("settlementDate", "2024-05-21");
                l.AddPair("settlementCreditDate", "2024-05-22");
                l.AddPair("settlementCreditedValue", b->Valor);
                l.AddPair("settlementDescription", "LIQUIDADO PIX");
                l.AddPair("settlementDutyValue", 1.5);
            }
            if (b->Estado == 7) {
                json::TJSONObject& w = o.AddArray("writeOffData").AddObject();
                w.AddPair("writeOffDate", "2024-05-23");
                w.AddPair("writeOffDescription", "BAIXADO POR SOLICITACAO");
            }
        } else {
            // This branch takes an absent or unknown tipoConsulta. The paid value equals the
            // nominal one when settled and is otherwise the default Currency.
            o.AddPair("statusComplement", b->Estado == 6 ? "LIQUIDADO" : "");
            o.AddPair("paidValue", b->Estado == 6 ? b->Valor : rtl::Currency());
        }
        return json(200, o.ToJSON());
    }
    return erro(404, "path", "Caminho desconhecido");
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// ClientID and ClientSecret hold the user name and password of the password grant, not the OAuth
// client pair, which tokenCresol compares with fixed values. KeyUser carries a whole header line,
// name and value, that apiCresol requires on its requests.
void TBancoFalso::ConfigurarCresol(TREZoBoleto& b) const {
    Apontar(b, {kCresolApiProducao, kCresolApiDesenvolvimento, kCresolAuthProducao, kCresolAuthDesenvolvimento}, false);
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = UsuarioCresol;
    c.ClientSecret = SenhaCresol;
    c.Scope = "cobranca";
    c.KeyUser = "x-cooperativa: 2206";
}

TRespostaTeste TBancoFalso::tokenCresol(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    // All six parameters must match, and the answer does not tell which one failed. The scope is
    // the one ConfigurarCresol sets.
    if (r.Parametro("client_id") != "tilvexGro" || r.Parametro("client_secret") != "v7nq2kx8d" ||
        r.Parametro("username") != UsuarioCresol || r.Parametro("password") != SenhaCresol ||
        r.Parametro("grant_type") != "password" || r.Parametro("scope") != "cobranca")
        return json(401, R"({"error":"invalid_grant","error_description":"Credenciais inválidas"})");
    ++emitidos_;
    const std::string token = "tokcresol-" + std::to_string(emitidos_) + "-r8";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// Cresol's titles (the caller holds the lock); the path after "/titulos/".
TRespostaTeste TBancoFalso::apiCresol(const TRequisicaoTeste& r, const std::string& caminho) {
    // The bearer is checked first and the cooperative header second, so a request lacking both
    // gets the 401.
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return json(401, R"({"code":"401","message":"Token inválido"})");
    if (r.Cabecalho("x-cooperativa") != "2206") return json(400, R"({"code":"400","message":"Cooperativa obrigatória"})");
    // Rebuilds the title from the stored request, so b must have been registered by this API: its
    // Corpo is a JSON list and the title is the first element. The echo keeps the dtVencimento
    // originally sent, while the added dtvencimento shows the current date after a change.
    auto titulo = [&](const TBoletoFalso& b) {
        json::TJSONObject o = json::TJSONArray::Parse(b.Corpo)[0].AsObject();
        o.AddPair("id", b.Id);
        o.AddPair("codigoBarras", "1339" + std::string(40, '9'));
        o.AddPair("linhaDigitavel", "13390" + std::string(42, '8'));
        o.AddPair("dtvencimento", b.Vencimento);
        o.AddPair("status", b.Estado == 6 ? "LIQUIDADO" : b.Estado == 7 ? "BAIXADO_MANUALMENTE" : "EM_ABERTO");
        // Occurrences exist only for a settled title. Dates and amount are fixed, with the credit
        // a day after the payment, so the client can tell the two dates apart.
        if (b.Estado == 6) {
            json::TJSONObject& oc = o.AddArray("ocorrencias").AddObject();
            oc.AddPair("tipo", "C");
            oc.AddPair("dtOcorrencia", "2024-05-21");
            oc.AddPair("dtCredito", "2024-05-22");
            oc.AddPair("valor", 150.0);
        }
        return o;
    };
    if (r.Metodo == "POST" && caminho.empty()) {
        json::TJSONArray a;
        try {
            a = json::TJSONArray::Parse(r.Corpo);
        } catch (const std::exception&) {
            return json(400, R"({"code":"400","message":"Corpo deve ser uma lista"})");
        }
        // The count is tested first, which guarantees that a[0] exists in the tests after it. A
        // postal code that is missing or zero refuses the payer.
        if (a.Count() != 1 || a[0].AsObject().GetString("docPagador").empty() || a[0].AsObject().GetInt("pagadorCep") == 0)
            return json(400, R"({"code":"400","message":"Pagador inválido"})");
        // The id comes from the map's size before insertion: 880001 with an empty map, 880003 with
        // two titles stored. It counts titles of the other banks too, and relies on entries not
        // being erased.
        const std::string id = std::to_string(880000 + boletos_.size() + 1);
        TBoletoFalso& b = boletos_[id];
        b.Id = id;
        b.Corpo = r.Corpo;
        b.Vencimento = a[0].AsObject().GetString("dtVencimento");
        json::TJSONArray resposta;
        // The title is answered inside a list, mirroring the list the registration requires.
        resposta.Add(titulo(b));
        return json(200, resposta.ToJSON());
    }
    // The path has no leading slash, so the first part is the id. An empty path on a method other
    // than POST looks up an empty id.
    const std::vector<std::string> partes = rtl::SplitString(caminho, "/");
    auto it = boletos_.find(partes.empty() ? std::string() : partes[0]);
    if (it == boletos_.end()) return json(404, R"({"code":"404","message":"Título não encontrado"})");
    // Write-off needs three parts, the last being "baixar"; the middle one is not examined. The
    // entry is kept, so later queries show BAIXADO_MANUALMENTE.
    if (r.Metodo == "PUT" && partes.size() == 3 && partes[2] == "baixar") {
        it->second.Estado = 7;
        return json(200, titulo(it->second).ToJSON());
    }
    if (r.Metodo == "PUT" && partes.size() == 1) {
        // A change takes a single object, unlike the registration's list, and stores only the due
        // date. The stored request body stays as first sent.
        it->second.Vencimento = json::TJSONObject::Parse(r.Corpo).GetString("dtVencimento");
        return json(200, titulo(it->second).ToJSON());
    }
    if (r.Metodo == "GET") return json(200, titulo(it->second).ToJSON());
    return json(404, R"({"code":"404","message":"Caminho desconhecido"})");
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// SenhaSafra plays two roles in tokenSafra: it is the second half of the Basic header and also the
// password parameter. That is why one ClientSecret is enough here.
void TBancoFalso::ConfigurarSafra(TREZoBoleto& b) const {
    Apontar(b, {kSafraProducao, kSafraHomologacao}, false);
    TREZoCedenteWS& c = b.Cedente.CedenteWS;
    c.ClientID = ClientIDSafra;
    c.KeyUser = UsuarioSafra;
    c.ClientSecret = SenhaSafra;
}

TRespostaTeste TBancoFalso::tokenSafra(const TRequisicaoTeste& r) {
    std::lock_guard<std::mutex> l(mutex_);
    // The client id is expected twice, in the Basic header and as a parameter, and both must agree
    // with the configured one.
    if (r.Cabecalho("Authorization") != "Basic " + rtl::Base64Encode(ClientIDSafra + ":" + SenhaSafra) ||
        r.Parametro("client_id") != ClientIDSafra || r.Parametro("username") != UsuarioSafra ||
        r.Parametro("password") != SenhaSafra || r.Parametro("grant_type") != "password")
        return json(401, R"({"error":"invalid_grant","error_description":"Credenciais inválidas"})");
    ++emitidos_;
    const std::string token = "toksafra-" + std::to_string(emitidos_) + "-s1";
    tokens_.push_back(token);
    json::TJSONObject o;
    o.AddPair("access_token", token);
    o.AddPair("expires_in", ExpiresIn);
    return json(200, o.ToJSON());
}

// Safra's boletos (the caller holds the lock).
TRespostaTeste TBancoFalso::apiSafra(const TRequisicaoTeste& r) {
    // Needs a bearer from tokens_ and then a correlation header. Its content does not matter as
    // long as it is not empty.
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return json(401, R"({"codigo":"401","mensagem":"Token inválido"})");
    if (r.Cabecalho("Safra-Correlation-ID").empty()) return json(400, R"({"violacoes":[{"codigo":"H1","razao":"obrigatório","propriedade":"Safra-Correlation-ID","valor":""}]})");
    // No path is taken into account: a POST registers, and other methods list.
    if (r.Metodo == "POST") {
        json::TJSONObject c;
        try {
            c = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return json(400, R"({"violacoes":[{"codigo":"J1","razao":"inválido","propriedade":"corpo","valor":""}]})");
        }
        const json::TJSONObject* d = c.GetObject("Documento");
        // The pointers are tested from the outside in, so a missing Documento or pagador is
        // refused before it is dereferenced. The refusal carries two violations, the second
        // without "parametro", so the client's reading of a list and of an optional field is
        // exercised.
        if (!d || !d->GetObject("pagador") || d->GetObject("pagador")->GetString("numeroDocumento").empty())
            return json(400, R"({"violacoes":[{"codigo":"P1","parametro":"pagador","razao":"obrigatório",)"
                             R"("propriedade":"Documento.pagador.numeroDocumento","valor":""},{"codigo":"P2",)"
                             R"("razao":"inválido","propriedade":"Documento.pagador.tipoPessoa","valor":"J"}]})");
        const std::string nn = d->GetString("numero");
        // The "safra" prefix keeps this title apart from another bank's title with the same number
        // and lets the listing pick out Safra's own. Id keeps the bare number. A repeated number
        // overwrites the entry, with no duplicate check.
        TBoletoFalso& b = boletos_["safra" + nn];
        b.Id = nn;
        b.Corpo = r.Corpo;
        b.Vencimento = d->GetString("dataVencimento");
        b.Valor = d->GetCurrency("valor");
        json::TJSONObject o;
        json::TJSONObject& x = o.AddObject("data");
        x.AddPair("codigoBarras", "4229" + std::string(40, '2'));
        x.AddPair("numero", nn);
        x.AddPair("numeroCliente", d->GetString("numeroCliente"));
        return json(200, o.ToJSON());
    }
    json::TJSONObject o;
    json::TJSONArray& lista = o.AddArray("content");
    // The map holds the titles of all the fake banks, so foreign keys are skipped first. Without a
    // numero parameter all Safra titles are listed; a number that is not found gives an empty
    // content with status 200, not a 404.
    for (const auto& [id, b] : boletos_) {
        if (!rtl::StartsStr("safra", id)) continue;
        if (!r.Parametro("numero").empty() && r.Parametro("numero") != b.Id) continue;
        json::TJSONObject& e = lista.AddObject();
        e.AddPair("nossoNumero", b.Id);
        e.AddPair("codigoBarras", "4229" + std::string(40, '2'));
        e.AddPair("linhaDigitavel", "42290" + std::string(42, '3'));
        e.AddPair("dataVencimento", b.Vencimento);
        e.AddPair("valorNominal", b.Valor);
        // Only a written-off title changes the text; state 6 is still reported as ABERTO.
        e.AddPair("situacao", b.Estado == 7 ? "EXPIRADO" : "ABERTO");
        e.AddPair("dataHoraSituacao", "2024-05-25T10:00:00");
    }
    return json(200, o.ToJSON());
}

}  // namespace quarv::boleto::testews

namespace quarv::boleto::testews {

// The agreement matters as much as the credentials: apiBanrisul compares it with the
// bergs-beneficiario header. The token itself comes from tokenSantander, which recognises this
// client by its Basic header.
void TBancoFalso::ConfigurarBanrisul(TREZoBoleto& b) const {
    Apontar(b, {kBanrisulProducao, kBanrisulDesenvolvimento}, false);
    b.Cedente.CedenteWS.ClientID = ClientIDBanrisul;
    b.Cedente.CedenteWS.ClientSecret = ClientSecretBanrisul;
    b.Cedente.Convenio = ConvenioBanrisul;
}

// Banrisul's boletos (the caller holds the lock); the path after "/cobranca/v1/boletos".
TRespostaTeste TBancoFalso::apiBanrisul(const TRequisicaoTeste& r, const std::string& caminho) {
    // First the bearer, then the beneficiary: a wrong agreement is a 400 with occurrences, while a
    // bad token has the 401's own shape, where "ocorrencias" is text and not a list.
    bool valido = false;
    for (const std::string& t : tokens_)
        if (r.Cabecalho("Authorization") == "Bearer " + t) valido = true;
    if (!valido) return json(401, R"({"statusCode":401,"error":"Unauthorized","message":"Token inválido","ocorrencias":"token"})");
    if (r.Cabecalho("bergs-beneficiario") != ConvenioBanrisul)
        return json(400, R"({"ocorrencias":[{"codigo":"B01","mensagem":"Beneficiário inválido","complemento":"bergs-beneficiario"}]})");
    // Requires a title registered by this API, since its Corpo is parsed as a JSON object. The
    // sent fields are echoed except nosso_numero, which is added from Id without leading zeros
    // ("0000000901" gives "901"), so the field does not appear twice.
    auto titulo = [&](const TBoletoFalso& b) {
        json::TJSONObject o;
        json::TJSONObject& x = o.AddObject("titulo");
        const json::TJSONObject corpo = json::TJSONObject::Parse(b.Corpo);
        if (const json::TJSONObject* t0 = corpo.GetObject("titulo"))
            for (const auto& [k, v] : *t0)
                if (k != "nosso_numero") x.AddPair(k, v);
        x.AddPair("nosso_numero", b.Id.substr(b.Id.find_first_not_of('0')));
        x.AddPair("codigo_barras", "0419" + std::string(40, '4'));
        x.AddPair("linha_digitavel", "04190" + std::string(42, '1'));
        x.AddObject("beneficiario").AddPair("codigo", ConvenioBanrisul);
        x.AddPair("carteira", "1");
        x.AddPair("situacao_banrisul", b.Estado == 6 ? "L" : b.Estado == 7 ? "D" : "A");
        // The amounts are fixed and not taken from the title, so a test should expect 145.0
        // whatever was registered.
        if (b.Estado == 6) {
            json::TJSONObject& op = x.AddObject("operacoes");
            op.AddPair("data_credito", "2024-05-22");
            op.AddPair("data_pagamento", "2024-05-21");
            op.AddPair("valor_cobrado", 145.0);
            op.AddPair("valor_creditado_debitado", 145.0);
        }
        return o;
    };
    if (r.Metodo == "POST" && caminho.empty()) {
        json::TJSONObject c;
        try {
            c = json::TJSONObject::Parse(r.Corpo);
        } catch (const std::exception&) {
            return json(400, R"({"ocorrencias":[{"codigo":"J01","mensagem":"JSON inválido"}]})");
        }
        const json::TJSONObject* x = c.GetObject("titulo");
        // An unreadable body is a 400, but a readable one without a payer document is a 422. Two
        // occurrences come back, the second without "complemento".
        if (!x || !x->GetObject("pagador") || x->GetObject("pagador")->GetString("cpf_cnpj").empty())
            return json(422, R"({"ocorrencias":[{"codigo":"P01","mensagem":"Pagador inválido","complemento":"cpf_cnpj"},)"
                             R"({"codigo":"P02","mensagem":"Tipo de pessoa inválido"}]})");
        // A title sent without a number gets one from the map's size: with an empty map it is 901,
        // stored as "0000000901".
        const std::string id = x->GetString("nosso_numero").empty() ? std::to_string(900 + boletos_.size() + 1)
                                                                    : x->GetString("nosso_numero");
        // Key and Id are the number padded to ten characters, the length the lookup below demands.
        // The min keeps the unsigned subtraction from wrapping when the number is longer; such a
        // number is kept whole.
        TBoletoFalso& b = boletos_[std::string(10 - std::min<size_t>(10, id.size()), '0') + id];
        b.Id = std::string(10 - std::min<size_t>(10, id.size()), '0') + id;
        b.Corpo = r.Corpo;
        json::TJSONObject o = titulo(b);
        // The generated Pix fields are added to the registration's answer alone. They are not
        // stored, so a later query does not produce them.
        if (x->GetObject("hibrido")) {
            json::TJSONObject& h = o.GetObject("titulo")->AddObject("hibrido");
            h.AddPair("location", "pix.banrisul.com.br/qr/" + b.Id);
            h.AddPair("txid", "BANRISUL" + b.Id);
            h.AddPair("copia_cola", EMVFalso("banrisul/" + b.Id));
        }
        return json(201, o.ToJSON());
    }
    // The path keeps its leading slash here, so the first part is empty, the number is the second
    // and an action the third.
    const std::vector<std::string> partes = rtl::SplitString(caminho, "/");
    // The number as the layout prints it: the number, then its two check digits.
    const std::string pedido = partes.size() > 1 ? partes[1] : std::string();
    // Drops the last two characters: "90112" asks for title 901. A text of two characters or fewer
    // leaves nothing to search and ends in the 404.
    const std::string sem = pedido.size() > 2 ? pedido.substr(0, pedido.size() - 2) : std::string();
    auto it = boletos_.end();
    // Numbers are compared as integers so that padding does not matter: "901" finds "0000000901".
    // The digit tests come first because stoll throws on text it cannot read, and the map also
    // holds other banks' keys. Keys of ten digits with equal value are identical, so at most one
    // entry matches.
    for (auto i = boletos_.begin(); i != boletos_.end(); ++i)
        if (i->first.size() == 10 && rtl::IsDigits(i->first) && !sem.empty() && rtl::IsDigits(sem) &&
            std::stoll(sem) == std::stoll(i->first))
            it = i;
    if (it == boletos_.end()) return json(404, "");
    if (r.Metodo == "POST" && partes.size() == 3 && partes[2] == "baixar") {
        // Only the write-off asks for the environment header, and it is checked before the state
        // changes, so a refused request leaves the title as it was.
        if (r.Cabecalho("bergs-ambiente").empty()) return json(400, R"({"ocorrencias":[{"codigo":"A01","mensagem":"Ambiente"}]})");
        it->second.Estado = 7;
        return json(200, titulo(it->second).ToJSON());
    }
    if (r.Metodo == "GET") return json(200, titulo(it->second).ToJSON());
    return json(404, "");
}

}  // namespace quarv::boleto::testews
