/*
 * Presents the provider's payments API as if it were the standard Pix API. On the way out, verbs,
 * paths, query and body are translated from charges and refunds into payments. On the way back
 * ConverterResposta parses the provider's document, builds the equivalent Pix document and
 * replaces the body with its JSON. The payment id plays the part of both the txid and the
 * end-to-end id. The member documents keep the latest request and answer, and are cleared when a
 * new body is prepared or by Clear.
 */
#include "payments/pix/REZoPIXPSPMercadoPago.h"

#include "payments/pix/REZoPIXBRCode.h"
#include "platform/json/Json.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// Several payment states fold into one charge state, so the original cannot be recovered from the
// result. A refunded payment becomes a removed charge, although Pago still counts it as paid.
TREZoPIXStatusCobranca StatusCobranca(TMercadoPagoPaymentStatus s) {
    using P = TMercadoPagoPaymentStatus;
    switch (s) {
        case P::mpsPending:
        case P::mpsAuthorized:
        case P::mpsInProcess:
        case P::mpsInMediation: return TREZoPIXStatusCobranca::stcATIVA;
        case P::mpsApproved: return TREZoPIXStatusCobranca::stcCONCLUIDA;
        case P::mpsRejected: return TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP;
        case P::mpsCancelled:
        case P::mpsRefunded: return TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR;
        default: return TREZoPIXStatusCobranca::stcNENHUM;
    }
}

// Used when a charge is revised. It is not an exact inverse of StatusCobranca: a rejected payment
// reads as stcREMOVIDA_PELO_PSP, which maps back to mpsCancelled.
TMercadoPagoPaymentStatus StatusPagamento(TREZoPIXStatusCobranca s) {
    switch (s) {
        case TREZoPIXStatusCobranca::stcATIVA: return TMercadoPagoPaymentStatus::mpsPending;
        case TREZoPIXStatusCobranca::stcCONCLUIDA: return TMercadoPagoPaymentStatus::mpsApproved;
        case TREZoPIXStatusCobranca::stcREMOVIDA_PELO_USUARIO_RECEBEDOR:
        case TREZoPIXStatusCobranca::stcREMOVIDA_PELO_PSP: return TMercadoPagoPaymentStatus::mpsCancelled;
        default: return TMercadoPagoPaymentStatus::mpsNone;
    }
}

// Values without a counterpart give stdNENHUM, which ReembolsoParaDevolucao then refines using the
// provider's status text.
TREZoPIXStatusDevolucao StatusDevolucao(TMercadoPagoRefundStatus s) {
    switch (s) {
        case TMercadoPagoRefundStatus::mrsApproved: return TREZoPIXStatusDevolucao::stdDEVOLVIDO;
        case TMercadoPagoRefundStatus::mrsInProcess: return TREZoPIXStatusDevolucao::stdEM_PROCESSAMENTO;
        case TMercadoPagoRefundStatus::mrsRejected:
        case TMercadoPagoRefundStatus::mrsCancelled: return TREZoPIXStatusDevolucao::stdNAO_REALIZADO;
        default: return TREZoPIXStatusDevolucao::stdNENHUM;
    }
}

// A refunded payment was paid first, so it still yields a PIX, with its refunds listed beneath it.
bool Pago(TMercadoPagoPaymentStatus s) {
    return s == TMercadoPagoPaymentStatus::mpsApproved || s == TMercadoPagoPaymentStatus::mpsRefunded;
}

// The provider answers its expiries in this fixed offset.
constexpr int kBiasMercadoPago = 240;   // -04:00

}  // namespace

TREZoPSPMercadoPago::TREZoPSPMercadoPago() {
    Name = "MercadoPago";
    // Payment ids, not the central bank's txids and end-to-end ids: the
    // endpoints' documents skip those checks.
    DesligarRegrasBacen();
    // Creation is a PUT in the Pix API and a POST here, and revision is a PATCH there and a PUT
    // here. ConverterResposta tests for the renamed verbs, so its PUT branch on "/cob" handles a
    // revision.
    fpQuandoAcessarEndPoint = [](const std::string& endPoint, std::string&, std::string& metodo) {
        if (endPoint != "/pix" && endPoint != "/cob") return;
        if (metodo == "PUT") metodo = "POST";
        else if (metodo == "PATCH") metodo = "PUT";
    };
    fpQuandoReceberRespostaEndPoint = [this](const std::string& endPoint, const std::string& url,
                                             const std::string& metodo, int& resultCode, std::string& body) {
        ConverterResposta(endPoint, url, metodo, resultCode, body);
    };
}

void TREZoPSPMercadoPago::SetAccessToken(std::string_view v) {
    // Setting the same token again keeps the session; only a different one clears the
    // authenticated mark.
    if (v == fpToken) return;
    fpToken = std::string(v);
    fpAutenticado = false;
}

// The environment is ignored: test and production share URLBase.
std::string TREZoPSPMercadoPago::ObterURLAmbiente(TREZoPixCDAmbiente) { return HostPSP(URLBase); }

void TREZoPSPMercadoPago::ConfigurarHeaders(const std::string& method, const std::string& url) {
    TREZoPSP::ConfigurarHeaders(method, url);
    // A fresh key for every attempt, redirects included.
    if (method == "POST" && url.find("/v1/payments") != std::string::npos)
        fHttp.Headers.Set("X-Idempotency-Key", FormatAsGuid(NewPixId()));
}

// Charges and received PIX are both payments to this provider, so both endpoints share one path.
// Any other endpoint gets an empty path.
std::string TREZoPSPMercadoPago::CalcularEndPointPath(const std::string&, const std::string& endPoint) {
    const std::string e = rtl::Trim(endPoint);
    return e == "/cob" || e == "/pix" ? "/v1/payments" : std::string();
}

// Rewrites the path parts that follow "/v1/payments". This method still sees the Pix verbs, so PUT
// here means creation.
void TREZoPSPMercadoPago::AjustarCaminhoEndPoint(const std::string& method, const std::string& endPoint) {
    if (method == "PUT" && endPoint == "/cob") {
        // The caller's txid is dropped because the provider assigns the payment id, which
        // PagamentoParaCobranca later returns as the txid.
        fURLPathParams.clear();
    } else if (method == "PUT" && endPoint == "/pix") {
        // Only the payment id is kept from the refund path: "123", "devolucao", "1" becomes "123",
        // "refunds".
        if (fURLPathParams.size() > 1) fURLPathParams.resize(1);
        fURLPathParams.push_back("refunds");
    } else if (method == "GET") {
        for (std::string& s : fURLPathParams)
            if (s == "devolucao") s = "refunds";
        // More than one query parameter marks a list query, which has its own "search" path.
        // AjustarParametrosEndPoint uses the same test, and the two must agree.
        if (fURLQueryParams.Count() > 1) fURLPathParams.push_back("search");
    }
}

void TREZoPSPMercadoPago::AjustarParametrosEndPoint(const std::string& method, const std::string& endPoint) {
    // The received-PIX list is searched like the charge list.
    if (method != "GET" || (endPoint != "/cob" && endPoint != "/pix") || fURLQueryParams.Count() <= 1) return;
    TREZoQueryParams q;
    q.Add("sort", "date_created");
    q.Add("criteria", "asc");
    // The guard above ensures that two entries exist for this loop. A query of inicio=A and fim=B
    // becomes sort=date_created, criteria=asc, begin_date=A, end_date=B.
    for (int i = 0; i < 2; ++i) {
        const auto& [nome, valor] = fURLQueryParams.Itens()[static_cast<size_t>(i)];
        q.Add(nome == "inicio" ? "begin_date" : nome == "fim" ? "end_date" : nome, valor);
    }
    fURLQueryParams = q;
}

// Reads the Pix document from the body, copies what the provider needs into its own request
// document and writes that back. The matching request and answer members are cleared first so that
// nothing from an earlier call remains. Other combinations of verb and endpoint leave the body
// alone.
void TREZoPSPMercadoPago::AjustarCorpoEndPoint(const std::string& method, const std::string& endPoint,
                                               std::string& body) {
    if (endPoint == "/pix" && method == "PUT") {
        fReembolsoSolicitado.Clear();
        fReembolsoGerado.Clear();
        TREZoPIXDevolucaoSolicitada d;
        // Switched off before the JSON is read, as the ids in these documents do not follow the
        // central bank's rules; the same order holds in the branches below.
        d.SetIsBacen(false);
        d.SetAsJSON(body);
        fReembolsoSolicitado.amount = d.valor;
        body = fReembolsoSolicitado.AsJSON();
        // Keeps the body a valid JSON object even when the refund document has nothing to write.
        if (rtl::Trim(body).empty()) body = "{}";
    } else if (endPoint == "/cob" && (method == "PUT" || method == "POST")) {
        fPagamentoSolicitado.Clear();
        fPagamentoGerado.Clear();
        TREZoPIXCobSolicitada c;
        c.SetIsBacen(false);
        c.SetAsJSON(body);
        fPagamentoSolicitado.transactionAmount = c.valor.original;
        // The true instant of the expiry, written in the provider's offset.
        const rtl::TDateTime expira =
            rtl::IncSecond(rtl::LocalToUTC(AgoraPSP()), c.calendario.expiracao - kBiasMercadoPago * 60);
        // The offset is taken off the instant and then stated in the text. At 12:00 UTC with an
        // expiry of 3600 s, expira is 12:00 + 3600 s - 14400 s = 09:00, written as 09:00-04:00,
        // which is 13:00 UTC.
        fPagamentoSolicitado.dateExpiration = PixDateTimeToText(expira, kBiasMercadoPago);
        TMercadoPagoPaymentPayer& p = fPagamentoSolicitado.payer;
        // The payer's e-mail comes from the EmailPagador setting, while the name and document
        // number come from the charge.
        p.email = EmailPagador;
        p.firstName = c.devedor.nome();
        const std::string cpf = rtl::Trim(c.devedor.cpf()), cnpj = rtl::Trim(c.devedor.cnpj());
        p.identification.number = !cnpj.empty() ? cnpj : cpf;
        p.identification.type_ = !cpf.empty()    ? TMercadoPagoPayerIdentificationType::mitCPF
                                 : !cnpj.empty() ? TMercadoPagoPayerIdentificationType::mitCNPJ
                                                 : TMercadoPagoPayerIdentificationType::mitNone;
        body = fPagamentoSolicitado.AsJSON();
    } else if (endPoint == "/cob" && method == "PATCH") {
        fPagamentoAtualizado.Clear();
        fPagamentoGerado.Clear();
        TREZoPIXCobRevisada r;
        r.SetIsBacen(false);
        r.SetAsJSON(body);
        // Either kind of removal asks for a cancellation; a status without a counterpart is passed
        // as mpsNone.
        fPagamentoAtualizado.status = StatusPagamento(r.status);
        fPagamentoAtualizado.transactionAmount = r.valor.original;
        body = fPagamentoAtualizado.AsJSON();
    }
}

// Fills a charge from a payment. It throws EREZoPixException when a needed date is missing; the
// list query catches this per entry, while for a single charge it leaves ConverterResposta.
void TREZoPSPMercadoPago::PagamentoParaCobranca(const TMercadoPagoPayment& p, TREZoPIXCobGerada& c) {
    c.SetIsBacen(false);
    // Both instants in UTC (the payment's own offsets applied when read).
    if (double(p.dateCreated) == 0) throw EREZoPixException("Data de criação ausente em date_created");
    if (double(p.dateExpiration) == 0) throw EREZoPixException("Data de expiração ausente em date_of_expiration");
    c.calendario.criacao = p.dateCreated;
    c.calendario.criacao_Bias = 0;
    c.calendario.expiracao = SegundosAteExpiracao(p.dateCreated, p.dateExpiration);
    // Later calls made with this txid therefore address the payment directly.
    c.SettxId(p.id);
    c.status = StatusCobranca(p.status);
    c.pixCopiaECola = p.pointOfInteraction.transactionData.qrcode;
    c.valor.original = p.transactionAmount;
    // The payment's location is taken from the dynamic QR code text, so a payment without that
    // text leaves the location fields unset.
    if (!c.pixCopiaECola.empty()) {
        TREZoPIXQRCodeDinamico qr;
        qr.SetAsString(c.pixCopiaECola);
        c.location = qr.URL();
        c.loc.location = qr.URL();
        c.loc.tipoCob = TREZoPIXTipoCobranca::tcoCob;
    }
}

// Fills one refund, both for a direct refund answer and for each refund listed inside a payment.
void TREZoPSPMercadoPago::ReembolsoParaDevolucao(const TMercadoPagoRefund& r, TREZoPIXDevolucao& d) const {
    d.SetIsBacen(false);
    d.Setid(std::to_string(r.id));
    d.valor = r.amount;
    // The refund's request time is part of every refund of the API: the
    // provider's, else now (this answer is to the request).
    d.horario.solicitacao = double(r.dataCreated) > 0 ? r.dataCreated : rtl::LocalToUTC(AgoraPSP());
    d.status = StatusDevolucao(r.status);
    d.statusPSP = rtl::Trim(r.statusText);
    // "authorized", and any status of the provider's not mapped above, is
    // no word of the central bank's: the refund stands asked, its outcome
    // unknown.
    if (d.status == TREZoPIXStatusDevolucao::stdNENHUM && !d.statusPSP.empty())
        d.status = TREZoPIXStatusDevolucao::stdDESCONHECIDO;
}

void TREZoPSPMercadoPago::PagamentoParaPix(const TMercadoPagoPayment& p, TREZoPIX& pix) {
    pix.SetIsBacen(false);
    // An unpaid payment leaves the document without id, value or time. The list branches test Pago
    // before adding an entry, so they never add such a blank one.
    if (!Pago(p.status)) return;
    pix.Settxid(p.id);
    // The payment id is what a refund of this PIX is asked under.
    pix.SetendToEndId(p.id);
    pix.valor = p.transactionAmount;
    // The payment's approval is the PIX's time (UTC, its offset applied when read).
    pix.horario = p.dateApproved;
    pix.horario_Bias = 0;
    // New adds the entry to the list and returns it, so each refund is filled in place.
    for (int i = 0; i < p.refunds.Count(); ++i) ReembolsoParaDevolucao(p.refunds[i], *pix.devolucoes.New());
}

// Chooses the conversion by endpoint, verb and URL. The refund and search branches must precede
// the plain GET ones, whose conditions would also match them. A successful answer that fits no
// branch keeps its body.
void TREZoPSPMercadoPago::ConverterResposta(const std::string& endPoint, const std::string& url,
                                            const std::string& metodo, int& resultCode, std::string& body) {
    // The error document is kept in fResponseError, or that member is cleared if the text cannot
    // be parsed. Code and body stay as they came, for TratarRetornoComErro to read.
    if (resultCode != 200 && resultCode != 201 && resultCode != 202) {
        try {
            fResponseError.SetAsJSON(body);
        } catch (const rtl::Exception&) {
            fResponseError.Clear();
        }
        return;
    }
    // Refunds and searches share their endpoint name with single payments, so only the URL tells
    // them apart.
    const bool refunds = url.find("/refunds") != std::string::npos;
    const bool busca = url.find("/search") != std::string::npos;
    if (endPoint == "/pix" && refunds) {
        // A refund requested or queried.
        fReembolsoGerado.SetAsJSON(body);
        TREZoPIXDevolucao d;
        ReembolsoParaDevolucao(fReembolsoGerado, d);
        body = d.AsJSON();
        // A requested refund is reported as created; a queried one keeps the provider's code.
        if (metodo == "POST") resultCode = 201;
    } else if (endPoint == "/pix" && metodo == "GET" && busca) {
        fPagamentosConsultados.SetAsJSON(body);
        TREZoPIXConsultados lista;
        for (int i = 0; i < fPagamentosConsultados.results.Count(); ++i) {
            const TMercadoPagoPayment& p = fPagamentosConsultados.results[i];
            if (Pago(p.status)) PagamentoParaPix(p, *lista.pix.New());
        }
        const auto& pg = fPagamentosConsultados.paging;
        lista.parametros.paginacao.Preencher(pg.total, pg.limit, pg.offset);
        body = lista.AsJSON();
    } else if (endPoint == "/pix" && metodo == "GET") {
        fPagamentoGerado.SetAsJSON(body);
        TREZoPIX pix;
        PagamentoParaPix(fPagamentoGerado, pix);
        body = pix.AsJSON();
    } else if (endPoint == "/cob" && metodo == "PUT") {
        // The answer to a revision, whose status code is left as received, unlike the creation
        // below.
        fPagamentoGerado.SetAsJSON(body);
        TREZoPIXCobGerada c;
        PagamentoParaCobranca(fPagamentoGerado, c);
        body = c.AsJSON();
    } else if (endPoint == "/cob" && metodo == "POST") {
        fPagamentoGerado.SetAsJSON(body);
        TREZoPIXCobGerada c;
        PagamentoParaCobranca(fPagamentoGerado, c);
        body = c.AsJSON();
        resultCode = 201;
    } else if (endPoint == "/cob" && metodo == "GET" && busca) {
        fPagamentosConsultados.SetAsJSON(body);
        TREZoPIXCobsConsultadas lista;
        // The account's search lists every payment: a card's is none of the
        // PIX list's, and one entry that cannot be read is named in the log
        // and passed over, the others listed.
        for (int i = 0; i < fPagamentosConsultados.results.Count(); ++i) {
            const TMercadoPagoPayment& p = fPagamentosConsultados.results[i];
            // Trimmed and lowered before comparing, so that "PIX" and "pix " also match.
            if (rtl::LowerCase(rtl::Trim(p.paymentMethodID)) != "pix") continue;
            // The entry is added before it is filled, so a failure has to take it out again.
            TREZoPIXCobCompleta& c = *lista.cobs.New();
            try {
                PagamentoParaCobranca(p, c);
                if (Pago(p.status)) PagamentoParaPix(p, *c.pix.New());
            } catch (const EREZoPixException& e) {
                RegistrarLog("Pagamento " + p.id + " ignorado na consulta: " + e.what(), 1);
                // The failed entry is the last one, because it was the latest added. Only
                // EREZoPixException is handled this way; any other exception ends the whole
                // conversion.
                lista.cobs.Delete(lista.cobs.Count() - 1);
            }
        }
        const auto& pg = fPagamentosConsultados.paging;
        lista.parametros.paginacao.Preencher(pg.total, pg.limit, pg.offset);
        body = lista.AsJSON();
    } else if (endPoint == "/cob" && metodo == "GET") {
        fPagamentoGerado.SetAsJSON(body);
        TREZoPIXCobCompleta c;
        PagamentoParaCobranca(fPagamentoGerado, c);
        // A paid or refunded charge also carries its PIX, built from the same payment.
        if (Pago(fPagamentoGerado.status)) PagamentoParaPix(fPagamentoGerado, *c.pix.New());
        body = c.AsJSON();
    }
}

void TREZoPSPMercadoPago::TratarRetornoComErro(int resultCode, const std::string& respostaHttp,
                                               TREZoPIXProblema& problema) {
    RegistrarLog("TratarRetornoComErro( " + std::to_string(resultCode) + " )", 3);
    // A refused token ends the session's authenticated state, as a changed token does in
    // SetAccessToken.
    if (resultCode == 401) fpAutenticado = false;
    problema.Clear();
    // With no text to parse, the problem is completed from the status code.
    if (rtl::Trim(respostaHttp).empty()) {
        CompletarProblema(problema, resultCode, respostaHttp);
        return;
    }
    TMercadoPagoError e;
    try {
        e.SetAsJSON(respostaHttp);
    } catch (const rtl::Exception&) {
        return;   // not the provider's document: the problem stays empty
    }
    problema.title = e.error;
    problema.status = e.status;
    problema.detail = e.message;
}

// Empties the request, answer and error documents after the inherited part, so no payment or
// refund data is carried into the next use.
void TREZoPSPMercadoPago::Clear() {
    TREZoPSP::Clear();
    fPagamentoAtualizado.Clear();
    fPagamentoGerado.Clear();
    fPagamentosConsultados.Clear();
    fPagamentoSolicitado.Clear();
    fReembolsoGerado.Clear();
    fReembolsoSolicitado.Clear();
    fResponseError.Clear();
}

}  // namespace quarv
