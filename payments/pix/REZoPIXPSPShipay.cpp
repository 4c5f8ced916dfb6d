/*
 * Translates between the standard PIX API that callers use and the order API of Shipay. On the way
 * out, verb, path, query and body of "/cob" and "/pix" requests are rewritten into order requests.
 * On the way back, ConverterResposta picks the converter that rebuilds a charge, a received PIX, a
 * refund or a list from the order JSON. The order last sent stays in fOrder, because the answer to
 * a creation is completed from it. Order ids lose their dashes when they become a txid and regain
 * them when a caller asks by that txid.
 */
#include "payments/pix/REZoPIXPSPShipay.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "payments/pix/REZoPIXBRCode.h"
#include "platform/json/Json.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// Used for created, queried and listed orders alike. A refunded order, or one whose refund is
// pending, still counts as CONCLUIDA because the charge itself was paid. Cancelled and expired
// orders share one result, and a status not named here gives stcNENHUM.
TREZoPIXStatusCobranca StatusCobranca(TShipayOrderStatus s) {
    using S = TShipayOrderStatus;
    switch (s) {
        case S::spsPending:
        case S::spsPendingV: return TREZoPIXStatusCobranca::stcATIVA;
        case S::spsApproved:
        case S::spsRefunded:
        case S::spsRefundPending: return TREZoPIXStatusCobranca::stcCONCLUIDA;
        case S::spsCancelled:
        case S::spsExpired: return TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP;
        default: return TREZoPIXStatusCobranca::stcNENHUM;
    }
}

TREZoPIXStatusDevolucao StatusDevolucao(TShipayOrderStatus s) {
    using S = TShipayOrderStatus;
    switch (s) {
        // An order that is still approved has had no refund.
        case S::spsApproved: return TREZoPIXStatusDevolucao::stdNAO_REALIZADO;
        case S::spsRefunded:
        case S::spsRefundPending: return TREZoPIXStatusDevolucao::stdDEVOLVIDO;
        case S::spsPartial_Refunded: return TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO;
        default: return TREZoPIXStatusDevolucao::stdNENHUM;
    }
}

// Turns a 36-character order id into the 32 characters used as txid; AjustarCaminhoEndPoint relies
// on that length to recognise such an id and restore its dashes.
std::string SemTracos(const std::string& s) { return rtl::StringReplace(s, "-", "", rtl::rfReplaceAll); }

void Info(TREZoPIXInfoAdicionalArray& a, const char* nome, const std::string& valor) {
    TREZoPIXInfoAdicional* i = a.New();
    i->Setnome(nome);
    i->Setvalor(valor);
}

// EAN-13 check digit: weights 1 and 3 from the left.
char DigitoEAN13(const std::string& doze) {
    int soma = 0;
    for (size_t i = 0; i < doze.size(); ++i) soma += (doze[i] - '0') * (i % 2 == 0 ? 1 : 3);
    // The outer remainder handles a sum that is a multiple of ten: a sum of 50 gives 10 - 0 = 10,
    // which must become the digit 0. The input has to be digits only, since each character is used
    // as its distance from '0'.
    return static_cast<char>('0' + (10 - soma % 10) % 10);
}

// One "item_<n>" entry: a JSON object, or lines of name=value.
void LerItem(const std::string& valor, TShipayItem& item) {
    std::map<std::string, std::string> campos;
    const std::string t = rtl::Trim(valor);
    bool lido = false;
    if (!t.empty() && t.front() == '{') {
        try {
            const json::TJSONObject o = json::TJSONObject::Parse(t);
            // Numbers keep their JSON text, so a quantity of 2.5 becomes "2.5". Booleans, nulls
            // and nested values become empty and are then treated like missing fields.
            for (const auto& [chave, v] : o)
                campos[chave] = v.IsNumber() || v.IsString() ? (v.IsString() ? v.AsString() : v.ToJSON()) : "";
            lido = true;
        } catch (const rtl::Exception&) {
            lido = false;
        }
    }
    // Also the fallback for text that starts with a brace but does not parse as JSON. Carriage
    // returns are removed first, so both Windows and Unix line ends split alike.
    if (!lido)
        for (const std::string& linha : rtl::SplitString(rtl::StringReplace(t, "\r", "", rtl::rfReplaceAll), "\n")) {
            const size_t igual = linha.find('=');
            // Only the first equals sign separates, so "item_title=A=B" gives the title "A=B". The
            // name is trimmed but the value is kept as written; lines without an equals sign are
            // skipped.
            if (igual != std::string::npos) campos[rtl::Trim(linha.substr(0, igual))] = linha.substr(igual + 1);
        }
    const auto campo = [&](const char* n) {
        const auto it = campos.find(n);
        return it == campos.end() ? std::string() : it->second;
    };
    item.ean = campo("ean");
    item.item_title = campo("item_title");
    const std::string q = rtl::Trim(campo("quantity"));
    // Accepts a decimal comma as well as a point: "1,5" is read as 1.5 whatever the locale of the
    // machine. An empty or unreadable quantity counts as 1.
    item.quantity = q.empty() ? 1 : rtl::StrToFloatDef(rtl::StringReplace(q, ",", ".", rtl::rfReplaceAll), 1,
                                                       rtl::InvariantFormatSettings());
    item.sku = campo("sku");
    item.unit_price = PixTextToAmount(campo("unit_price"));
}

}  // namespace

TREZoPSPShipay::TREZoPSPShipay() {
    Name = "Shipay";
    DesligarRegrasBacen();
    // Only the verb changes here: creating a charge is a "POST" even when asked as "PUT", changing
    // one becomes "DELETE" because the order can only be cancelled through it, and a refund asked
    // as "PUT" also becomes "DELETE". ConverterResposta tests for these translated verbs, so both
    // places must change together.
    fpQuandoAcessarEndPoint = [](const std::string& endPoint, std::string&, std::string& metodo) {
        if (endPoint == "/cob") {
            if (metodo == "POST" || metodo == "PUT") metodo = "POST";
            else if (metodo == "PATCH") metodo = "DELETE";
        } else if (endPoint == "/pix" && metodo == "PUT") {
            metodo = "DELETE";
        }
    };
    // The lambda captures this, so the hook stays tied to this very object and its stored orders.
    fpQuandoReceberRespostaEndPoint = [this](const std::string& endPoint, const std::string& url,
                                             const std::string& metodo, int& resultCode, std::string& body) {
        ConverterResposta(endPoint, url, metodo, resultCode, body);
    };
}

// Login, token renewal and API calls all start from this address, which keeps a token and its use
// on the same host. Without an fPixCD, or in any environment but production, it is the sandbox.
std::string TREZoPSPShipay::URLBase() const {
    return HostPSP(fPixCD && fPixCD->Ambiente == TREZoPixCDAmbiente::ambProducao ? URLProducao : URLSandBox);
}

std::string TREZoPSPShipay::ObterURLAmbiente(TREZoPixCDAmbiente) { return URLBase(); }

void TREZoPSPShipay::Autenticar() {
    LimparHTTP();
    json::TJSONObject o;
    o.AddPair("access_key", AccessKey);
    o.AddPair("secret_key", SecretKey());
    o.AddPair("client_id", ClientID());
    fHttp.Body = o.ToJSON();
    fHttp.ContentType = "application/json";
    SolicitarToken(URLBase() + "/pdvauth", 200, true);
    // Assigned after SolicitarToken so that the four hours count from the moment the token has
    // arrived and replace any validity set before.
    fpValidadeToken = rtl::IncHour(AgoraPSP(), 4);   // the service gives no validity
}

void TREZoPSPShipay::RenovarToken() {
    LimparHTTP();
    // Here the refresh token is the bearer, not the access token that has run out.
    fHttp.Headers.Add("Authorization", "Bearer " + fpRefreshToken);
    SolicitarToken(URLBase() + "/refresh-token", 200, true);
    fpValidadeToken = rtl::IncHour(AgoraPSP(), 4);
}

// A validity of zero means none has been set, so nothing is renewed. A token obtained at 10:00 is
// valid up to and including 14:00; the first check after that renews it, or logs in again if there
// is no refresh token.
void TREZoPSPShipay::VerificarValidadeToken() {
    if (double(fpValidadeToken) == 0 || double(AgoraPSP()) <= double(fpValidadeToken)) return;
    if (fpRefreshToken.empty()) {
        RegistrarLog("Autenticar", 3);
        Autenticar();
        if (OnDepoisAutenticar) OnDepoisAutenticar(fpToken, fpValidadeToken);
    } else {
        RegistrarLog("RenovarToken", 3);
        RenovarToken();
    }
}

void TREZoPSPShipay::GetWallets() {
    // Cleared before the request, so a failed query leaves no wallets from an earlier one.
    fWallets.Clear();
    PrepararHTTP();
    int status = 0;
    std::string resposta;
    const bool ok = AcessarEndPoint("GET", "/v1/wallets", status, resposta);
    if (ok && status == 200) {
        // The answer is placed as the value of a "wallets" member because the list is read from an
        // object: [{"wallet":"pix"}] becomes {"wallets":[{"wallet":"pix"}]}.
        fWallets.SetAsJSON("{\"wallets\":" + resposta + "}");
        if (fWallets.Count() == 0)
            DispararExcecao(EREZoPixHttpException("Nenhuma Carteira associada a essa conta"));
        return;
    }
    DispararExcecao(EREZoPixHttpException(rtl::Format("Erro HTTP: %d, Metodo: %s, URL: %s",
                                                      {status, std::string("GET"), URLBase() + "/v1/wallets"})));
}

// ---- requests ---------------------------------------------------------------------------------

std::string TREZoPSPShipay::CalcularEndPointPath(const std::string& method, const std::string& endPoint) {
    const std::string e = rtl::Trim(endPoint);
    // Two or more query parameters mean a search over a period; with fewer the request addresses a
    // single order. The choice also decides the conversion of the answer, since ConverterResposta
    // looks for "/orders/list" in the URL.
    const std::string lista = fURLQueryParams.Count() < 2 ? "/order" : "/orders/list";
    if (e == "/cob") return lista;
    if (e == "/pix") return method == "PUT" || method == "GET" ? lista : "/reconciliation/v2/pix-any-bank";
    return e;
}

void TREZoPSPShipay::AjustarCaminhoEndPoint(const std::string& method, const std::string& endPoint) {
    if (fURLPathParams.empty()) return;
    if (endPoint == "/pix" && (method == "PUT" || method == "GET")) {
        // A received PIX is its order: the id kept without dashes goes in
        // GUID form as for the charges.
        fURLPathParams.resize(1);
        if (fURLPathParams[0].size() == 32) fURLPathParams[0] = FormatAsGuid(fURLPathParams[0]);
        // Anything after the first path element was dropped above, so a refund asked with a PIX id
        // and a refund id ends as the order id followed by "refund".
        if (method == "PUT") fURLPathParams.push_back("refund");
    } else if (method == "POST" || method == "PUT") {
        // A new order is posted without an id in its path, so a txid given by the caller is not
        // sent there. The id comes back in the answer.
        fURLPathParams.clear();
    } else if (endPoint == "/cob") {
        for (std::string& s : fURLPathParams)
            if (s.size() == 32) {
                // A txid handed out earlier is an order id without dashes. Only elements of
                // exactly 32 characters are changed, so an id that already has its dashes passes
                // as it is.
                const std::string novo = FormatAsGuid(s);
                RegistrarLog("Parametro(Path) alterado: " + s + " => " + novo, 2);
                s = novo;
            }
    }
}

void TREZoPSPShipay::AjustarParametrosEndPoint(const std::string&, const std::string&) {
    if (fURLQueryParams.Count() == 0) return;
    TREZoQueryParams convertidos;
    const auto data = [](const std::string& v) {
        return rtl::FormatDateTime("yyyy'-'mm'-'dd'T'hh':'nn':'ss", PixTextToDateTime(v));
    };
    for (const auto& [nomeOriginal, valor] : fURLQueryParams.Itens()) {
        // Names are compared in lower case, so "paginacao.paginaAtual" and "paginacao.paginaatual"
        // are the same parameter.
        const std::string nome = rtl::LowerCase(nomeOriginal);
        std::string novoNome, novoValor = valor;
        // These filters have no counterpart among the names produced below and are left out of the
        // converted query.
        if (nome == "cpf" || nome == "cnpj" || nome == "locationpresente" || nome == "status") continue;
        if (nome == "inicio") {
            novoNome = "start_date";
            novoValor = data(valor);
        } else if (nome == "fim") {
            novoNome = "end_date";
            novoValor = data(valor);
        } else if (nome == "paginacao.paginaatual") {
            novoNome = "offset";
        } else if (nome == "paginacao.itensporpagina") {
            novoNome = "limit";
        } else {
            continue;
        }
        RegistrarLog("Parametro(Query) alterado: " + nomeOriginal + "=" + valor + " => " + novoNome + "=" + novoValor,
                     1);
        convertidos.Add(novoNome, novoValor);
    }
    if (convertidos.Count() > 0) fURLQueryParams = convertidos;
}

std::string TREZoPSPShipay::PedidoParaOrder(const std::string& cobSolicitada) {
    fOrder.Clear();
    TREZoPIXCobSolicitada c;
    c.SetIsBacen(false);
    c.SetAsJSON(cobSolicitada);
    fOrder.buyer.name = c.devedor.nome();
    // The CNPJ wins if both documents are filled; the CPF is used only when the CNPJ is blank.
    fOrder.buyer.Setcpf_cnpj(!rtl::Trim(c.devedor.cnpj()).empty() ? c.devedor.cnpj() : c.devedor.cpf());
    fOrder.total = c.valor.original;
    fOrder.pix_dict_key = c.chave();
    // Every "item_<n>" in ascending order of n (a cancelled item leaves a gap).
    std::map<long, std::string> itens;
    for (int i = 0; i < c.infoAdicionais.Count(); ++i) {
        const TREZoPIXInfoAdicional& a = c.infoAdicionais[i];
        if (a.nome() == "order_ref") {
            fOrder.order_ref = a.valor();
        } else if (a.nome() == "wallet") {
            fOrder.Setwallet(a.valor());
        } else if (rtl::StartsStr("item_", a.nome())) {
            int64_t n = 0;
            // The number is the map key, so item_2 comes before item_10, which a text sort would
            // reverse. A repeated number keeps the last value, and names such as "item_0" or
            // "item_x" are ignored.
            if (rtl::TryStrToInt64(a.nome().substr(5), n) && n > 0) itens[static_cast<long>(n)] = a.valor();
        }
    }
    for (const auto& [n, valor] : itens) LerItem(valor, *fOrder.items.New());
    // Called before the checks and defaults below, so the handler can still supply the reference,
    // the wallet or the items; the defaults fill only what it leaves empty.
    if (QuandoEnviarOrder) QuandoEnviarOrder(fOrder);
    if (rtl::Trim(fOrder.order_ref).empty())
        DispararExcecao(EREZoPixException("\"order_ref\" ou \"txid\" não informado"));
    // The marker is added once: "A12" becomes "A12-rezo", while "A12-REZO" stays as it is because
    // the search ignores case.
    if (rtl::LowerCase(fOrder.order_ref).find("-rezo") == std::string::npos) fOrder.order_ref += "-rezo";
    if (rtl::Trim(fOrder.wallet()).empty()) {
        // The wallet list is fetched once and kept until Clear or another GetWallets. That query
        // goes through the same HTTP object as the order being prepared, so its remains are
        // cleared before the order goes on.
        if (fWallets.Count() == 0) {
            GetWallets();
            LimparHTTP();
        }
        if (fWallets.Count() == 1) {
            fOrder.Setwallet(fWallets[0].wallet);
        } else {
            // With several wallets "pix" is preferred, in any case of letters, and otherwise the
            // first one listed is taken.
            std::string escolhida = fWallets[0].wallet;
            for (int i = 0; i < fWallets.Count(); ++i)
                if (rtl::LowerCase(fWallets[i].wallet) == "pix") escolhida = "pix";
            fOrder.Setwallet(escolhida);
        }
    }
    // An order without items gets one generic item whose price is the total, so that quantity
    // times price still matches the order.
    if (fOrder.items.Count() == 0) {
        TShipayItem& i = *fOrder.items.New();
        i.sku = "00001";
        const std::string doze = "2" + i.sku + "000000";
        // The twelve digits are "200001000000". Their weighted sum is 2 * 1 + 1 * 3 = 5, so the
        // check digit is 5 and the code "2000010000005".
        i.ean = doze + DigitoEAN13(doze);
        i.item_title = "Item Vendido";
        i.quantity = 1;
        i.unit_price = fOrder.total;
    }
    return fOrder.AsJSON();
}

void TREZoPSPShipay::AjustarCorpoEndPoint(const std::string& method, const std::string& endPoint,
                                          std::string& body) {
    if (endPoint == "/cob" && (method == "PUT" || method == "POST")) {
        body = PedidoParaOrder(body);
    } else if (endPoint == "/cob" && (method == "DELETE" || method == "PATCH")) {
        // Removing a charge is expressed by the "DELETE" verb alone, so the status body of the
        // standard API is dropped.
        if (body.find("REMOVIDA_PELO_USUARIO_RECEBEDOR") != std::string::npos) body.clear();
    } else if (endPoint == "/pix" && (method == "PUT" || method == "DELETE")) {
        // Only the amount is passed on, as a JSON number: a refund with valor "10.50" is sent as
        // amount 10.5. Both verbs are accepted because a refund starts as "PUT" and is transmitted
        // as "DELETE".
        TREZoPIXDevolucaoSolicitada d;
        d.SetIsBacen(false);
        d.SetAsJSON(body);
        json::TJSONObject o;
        o.AddPair("amount", json::TJSONValue(d.valor.ToDouble()));
        body = o.ToJSON();
    }
}

// ---- answers ----------------------------------------------------------------------------------

std::string TREZoPSPShipay::OrderCriadaParaCobGerada(const std::string& resposta) {
    fOrderCreated.Clear();
    fOrderCreated.SetAsJSON(resposta);
    TREZoPIXCobGerada g;
    g.SetIsBacen(false);
    // Its times in UTC, as the order API's are read ("Z" in the charge).
    const rtl::TDateTime criacao = rtl::LocalToUTC(AgoraPSP());
    g.calendario.criacao = criacao;
    // An order that comes without an expiry is given 60 minutes from its creation; the queries and
    // lists below apply the same rule.
    const rtl::TDateTime expira =
        double(fOrderCreated.expiration_date) == 0 ? rtl::IncMinute(criacao, 60) : fOrderCreated.expiration_date;
    g.calendario.expiracao = SegundosAteExpiracao(criacao, expira);
    // This txid is what callers use later. The id with its dashes is also kept in the "order_id"
    // entry below.
    g.SettxId(SemTracos(fOrderCreated.order_id));
    g.status = StatusCobranca(fOrderCreated.status);
    g.pixCopiaECola = fOrderCreated.qr_code_text;
    if (!fOrderCreated.pix_dict_key.empty()) g.Setchave(fOrderCreated.pix_dict_key);
    Info(g.infoAdicionais, "order_id", fOrderCreated.order_id);
    Info(g.infoAdicionais, "wallet", fOrderCreated.wallet);
    if (rtl::LowerCase(fOrderCreated.wallet) == "pix") {
        Info(g.infoAdicionais, "pix_psp", fOrderCreated.pix_psp);
        if (!g.pixCopiaECola.empty()) {
            TREZoPIXQRCodeDinamico qr;
            // The charge location is read out of the copy-and-paste code itself, which is possible
            // only for the "pix" wallet and a code that is not empty.
            qr.SetAsString(g.pixCopiaECola);
            g.location = qr.URL();
            g.loc.location = qr.URL();
            g.loc.tipoCob = TREZoPIXTipoCobranca::tcoCob;
        }
    }
    // Buyer, amount and order_ref are taken from fOrder, as PedidoParaOrder left it, and not from
    // the answer. It must therefore not be cleared between sending the order and converting its
    // answer.
    g.devedor.Setnome(fOrder.buyer.name);
    // A CPF has 11 digits and a CNPJ 14, so a length below 12 selects the CPF; an empty document
    // takes that branch too.
    if (fOrder.buyer.cpf_cnpj().size() < 12) g.devedor.Setcpf(fOrder.buyer.cpf_cnpj());
    else g.devedor.Setcnpj(fOrder.buyer.cpf_cnpj());
    g.valor.original = fOrder.total;
    Info(g.infoAdicionais, "order_ref", fOrder.order_ref);
    return g.AsJSON();
}

std::string TREZoPSPShipay::OrderInfoParaCobCompleta(const std::string& resposta) {
    fOrderInfo.Clear();
    fOrderInfo.SetAsJSON(resposta);
    const TShipayOrderInfo& i = fOrderInfo;
    TREZoPIXCobCompleta c;
    c.SetIsBacen(false);
    c.calendario.criacao = i.created_at;
    const rtl::TDateTime expira = double(i.expiration_date) == 0 ? rtl::IncMinute(i.created_at, 60) : i.expiration_date;
    c.calendario.expiracao = SegundosAteExpiracao(i.created_at, expira);
    c.valor.original = i.total_order;
    c.SettxId(SemTracos(i.order_id));
    c.status = StatusCobranca(i.status);
    Info(c.infoAdicionais, "order_id", i.order_id);
    Info(c.infoAdicionais, "wallet", i.wallet);
    if (!i.wallet_payment_id.empty()) Info(c.infoAdicionais, "wallet_payment_id", i.wallet_payment_id);
    if (rtl::LowerCase(i.wallet) == "pix") Info(c.infoAdicionais, "pix_psp", i.pix_psp);
    // A wallet payment id is taken as the sign that a payment exists; without it the charge is
    // returned with no PIX entry.
    if (!i.wallet_payment_id.empty()) {
        TREZoPIX& p = *c.pix.New();
        p.SetIsBacen(false);
        // Every call on a received PIX of this provider addresses its order:
        // the order id (without dashes, as the txid) is what a later query or
        // refund is asked under.
        p.SetendToEndId(SemTracos(i.order_id));
        p.Settxid(i.order_id);
        p.componentesValor.original.valor = i.total_order;
        p.valor = i.paid_amount;
        p.horario = i.payment_date;
        p.SetinfoPagador(i.wallet_payment_id);
    }
    return c.AsJSON();
}

std::string TREZoPSPShipay::OrderInfoParaPix(const std::string& resposta) {
    fOrderInfo.Clear();
    fOrderInfo.SetAsJSON(resposta);
    const TShipayOrderInfo& i = fOrderInfo;
    TREZoPIX p;
    p.SetIsBacen(false);
    p.SetendToEndId(SemTracos(i.order_id));
    p.Settxid(SemTracos(i.order_id));
    p.valor = i.paid_amount;
    p.horario = i.payment_date;
    p.SetinfoPagador(i.wallet_payment_id);
    // A refund entry appears only for these two statuses; for any other the PIX is returned
    // without one.
    if (i.status == TShipayOrderStatus::spsRefunded || i.status == TShipayOrderStatus::spsPartial_Refunded) {
        TREZoPIXDevolucao& d = *p.devolucoes.New();
        d.SetIsBacen(false);
        d.Setid(SemTracos(i.order_id));
        d.status = StatusDevolucao(i.status);
        // Copy counts from 1, so this keeps at most the first 140 characters of the message.
        d.Setmotivo(rtl::Copy(i.message, 1, 140));
        d.valor = i.paid_amount;
        d.horario.solicitacao = double(i.updated_at) > 0 ? i.updated_at : rtl::LocalToUTC(AgoraPSP());
    }
    return p.AsJSON();
}

std::string TREZoPSPShipay::ListaParaCobs(const std::string& resposta) {
    fOrdersList.Clear();
    fOrdersList.SetAsJSON(resposta);
    TREZoPIXCobsConsultadas l;
    for (int k = 0; k < fOrdersList.data.Count(); ++k) {
        const TShipayOrderData& d = fOrdersList.data[k];
        // New returns the entry inside the list, so filling the reference fills the result
        // directly.
        TREZoPIXCobCompleta& c = *l.cobs.New();
        c.SetIsBacen(false);
        c.calendario.criacao = d.order_created_at;
        const rtl::TDateTime expira = double(d.order_expiration_date) == 0 ? rtl::IncMinute(d.order_created_at, 60)
                                                                           : d.order_expiration_date;
        c.calendario.expiracao = SegundosAteExpiracao(d.order_created_at, expira);
        c.valor.original = d.total_order;
        c.SettxId(SemTracos(d.order_id));
        c.status = StatusCobranca(d.status);
        Info(c.infoAdicionais, "order_id", d.order_id);
        if (!d.wallet_payment_id.empty()) Info(c.infoAdicionais, "wallet_payment_id", d.wallet_payment_id);
    }
    l.parametros.paginacao.Preencher(fOrdersList.total, fOrdersList.count, fOrdersList.offset);
    return l.AsJSON();
}

std::string TREZoPSPShipay::ListaParaPix(const std::string& resposta) {
    fOrdersList.Clear();
    fOrdersList.SetAsJSON(resposta);
    TREZoPIXConsultados l;
    for (int k = 0; k < fOrdersList.data.Count(); ++k) {
        const TShipayOrderData& d = fOrdersList.data[k];
        TREZoPIX& p = *l.pix.New();
        p.SetIsBacen(false);
        p.SetendToEndId(d.wallet_payment_id);
        p.Settxid(SemTracos(d.order_id));
        p.valor = d.total_order;
        p.horario = d.order_payment_date;
        p.SetinfoPagador(d.customer_name);
    }
    l.parametros.paginacao.Preencher(fOrdersList.total, fOrdersList.count, fOrdersList.offset);
    return l.AsJSON();
}

std::string TREZoPSPShipay::RespostaParaDevolucao(const std::string& resposta) {
    fOrderInfo.Clear();
    fOrderInfo.SetAsJSON(resposta);
    // The path element already has its dashes back from AjustarCaminhoEndPoint, so it is compared
    // with the order id in the same form. A different id means that the answer belongs to another
    // order.
    if (!fURLPathParams.empty() && rtl::Trim(fURLPathParams.front()) != fOrderInfo.order_id)
        DispararExcecao(EREZoPixException("order_id diferente do informado"));
    TREZoPIXDevolucao d;
    d.SetIsBacen(false);
    d.Setid(SemTracos(fOrderInfo.order_id));
    d.status = StatusDevolucao(fOrderInfo.status);
    d.Setmotivo(rtl::Copy(fOrderInfo.message, 1, 140));
    // The refund's request time is part of every refund of the API: the
    // order's last change, else now (this answer is to the request).
    d.horario.solicitacao = double(fOrderInfo.updated_at) > 0 ? fOrderInfo.updated_at : rtl::LocalToUTC(AgoraPSP());
    return d.AsJSON();
}

// Runs on each answer after the verbs have been translated. A combination of verb and result code
// that is not handled here leaves the body untouched, so error answers keep their text for
// TratarRetornoComErro.
void TREZoPSPShipay::ConverterResposta(const std::string& endPoint, const std::string& url,
                                       const std::string& metodo, int& resultCode, std::string& body) {
    const bool lista = url.find("/orders/list") != std::string::npos;
    if (endPoint == "/cob") {
        if (metodo == "POST" && (resultCode == 200 || resultCode == 201)) {
            body = OrderCriadaParaCobGerada(body);
            // The service may answer 200 or 201; callers see 201 for a created charge in both
            // cases.
            resultCode = 201;
        } else if (metodo == "DELETE" && resultCode == 200) {
            body = OrderCriadaParaCobGerada(body);
        } else if (metodo == "GET" && !lista) {
            if (resultCode == 400) {
                // A due-date order lives under "/orderv".
                const std::string bearer = fHttp.Headers.Get("Authorization");
                fepCob->Clear();
                PrepararHTTP();
                if (!bearer.empty()) fHttp.Headers.Set("Authorization", bearer);
                // Overwrites resultCode and body, so the test below judges the second answer:
                // ".../order/ID" is asked again as ".../orderv/ID", and only a 200 is converted.
                TransmitirHttp(metodo, rtl::StringReplace(url, "/order", "/orderv", rtl::rfReplaceAll), resultCode,
                               body);
            }
            if (resultCode == 200) body = OrderInfoParaCobCompleta(body);
        } else if (metodo == "GET" && lista && resultCode == 200) {
            body = ListaParaCobs(body);
        }
    } else if (endPoint == "/pix") {
        if (metodo == "DELETE" && resultCode == 200) {
            body = RespostaParaDevolucao(body);
            resultCode = 201;
        } else if (metodo == "GET" && resultCode == 200) {
            body = lista ? ListaParaPix(body) : OrderInfoParaPix(body);
        }
    }
}

void TREZoPSPShipay::TratarRetornoComErro(int resultCode, const std::string& respostaHttp,
                                          TREZoPIXProblema& problema) {
    // An answer without a "message" member is not in the order API's error form and is left to the
    // base class.
    if (respostaHttp.find("\"message\"") == std::string::npos) {
        TREZoPSP::TratarRetornoComErro(resultCode, respostaHttp, problema);
        return;
    }
    // A 401 means that the token was refused, so the authenticated state is dropped.
    if (resultCode == 401) fpAutenticado = false;
    try {
        fOrderError.SetAsJSON(respostaHttp);
    } catch (const rtl::Exception&) {
        // Unreadable JSON leaves an empty error, so its code is 0 and the HTTP result code becomes
        // the status below.
        fOrderError.Clear();
    }
    problema.status = fOrderError.code != 0 ? fOrderError.code : resultCode;
    problema.detail = fOrderError.message;
}

void TREZoPSPShipay::Clear() {
    TREZoPSP::Clear();
    // The wallets go as well, so the next order without a wallet has to query them again.
    fWallets.Clear();
    fOrder.Clear();
    fOrderDueDate.Clear();
    fOrderCreated.Clear();
    fOrderInfo.Clear();
    fOrdersList.Clear();
    fOrderError.Clear();
}

}  // namespace quarv
