#include "payments/pix/REZoMercadoPagoSchemas.h"

#include <iterator>

#include "platform/json/Json.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using json::TJSONObject;
using namespace pixjson;

namespace {

const char* const kPaymentStatus[] = {"",         "pending",      "approved", "authorized", "in_process",
                                      "in_mediation", "rejected", "cancelled", "refunded",  "charged_back"};
const char* const kEntityType[] = {"", "individual", "association"};
const char* const kPayerType[] = {"", "customer", "guest"};
const char* const kIdentification[] = {"", "CPF", "CNPJ", "CUIT", "CUIL", "DNI", "CURP", "RFC", "CC", "RUT", "CI"};
const char* const kSourceType[] = {"", "admin", "collector", "bpp", "marketplace"};
const char* const kRefundStatus[] = {"", "approved", "in_process", "rejected", "cancelled", "authorized"};

template <size_t N>
std::string TextoDe(const char* const (&textos)[N], int v) {
    return v >= 0 && static_cast<size_t>(v) < N ? textos[v] : "";
}
// Trimmed, compared in lower case (upper for identification types); an
// unknown text gives the first value.
template <class E, size_t N>
E Ler(const char* const (&textos)[N], std::string_view s, bool maiusculas = false) {
    const std::string t = maiusculas ? rtl::UpperCase(rtl::Trim(s)) : rtl::LowerCase(rtl::Trim(s));
    for (size_t i = 1; i < N; ++i)
        if (t == textos[i]) return static_cast<E>(i);
    return static_cast<E>(0);
}

// The provider's times are kept in UTC: read with their offset applied
// ("09:00:00.000-04:00" is 13:00; one without an offset is UTC, as these
// documents write them), written with "Z"; a text that is no date and time
// is refused naming its field.
void DataZ(TJSONObject& o, std::string_view chave, rtl::TDateTime v, bool sempre = false) {
    DataHora(o, chave, v, 0, sempre);
}
rtl::TDateTime LerDataZ(const TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* j = o.Find(chave);
    if (!j || j->IsNull()) return 0;
    const std::string t = j->AsString();
    if (t.empty()) return 0;
    std::optional<int> bias;
    const rtl::TDateTime v = PixDataHoraDoCampo(t, chave, bias);
    return rtl::IncMinute(v, bias.value_or(0));
}
// A text or a number as text.
std::string LerId(const TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = o.Find(chave);
    if (!v || v->IsNull()) return {};
    if (v->IsNumber()) return std::to_string(v->AsInt64());
    return v->AsString();
}
void Enum(TJSONObject& o, std::string_view chave, const std::string& texto, bool sempre = false) {
    pixjson::Texto(o, chave, texto, sempre);
}

}  // namespace

std::string MercadoPagoPaymentStatusToString(TMercadoPagoPaymentStatus v) { return TextoDe(kPaymentStatus, int(v)); }
TMercadoPagoPaymentStatus StringToMercadoPagoPaymentStatus(std::string_view s) {
    return Ler<TMercadoPagoPaymentStatus>(kPaymentStatus, s);
}
std::string MercadoPagoRefundStatusToString(TMercadoPagoRefundStatus v) { return TextoDe(kRefundStatus, int(v)); }
TMercadoPagoRefundStatus StringToMercadoPagoRefundStatus(std::string_view s) {
    return Ler<TMercadoPagoRefundStatus>(kRefundStatus, s);
}
std::string MercadoPagoIdentificationTypeToString(TMercadoPagoPayerIdentificationType v) {
    return TextoDe(kIdentification, int(v));
}
TMercadoPagoPayerIdentificationType StringToMercadoPagoIdentificationType(std::string_view s) {
    return Ler<TMercadoPagoPayerIdentificationType>(kIdentification, s, true);
}

// ---- payer -------------------------------------------------------------------------------------

void TMercadoPagoPaymentPayerIdentification::Clear() {
    type_ = TMercadoPagoPayerIdentificationType::mitNone;
    number.clear();
}
bool TMercadoPagoPaymentPayerIdentification::IsEmpty() const {
    return type_ == TMercadoPagoPayerIdentificationType::mitNone && number.empty();
}
void TMercadoPagoPaymentPayerIdentification::DoWriteToJSon(TJSONObject& o) const {
    Enum(o, "type", MercadoPagoIdentificationTypeToString(type_));
    Texto(o, "number", number, true);
}
void TMercadoPagoPaymentPayerIdentification::DoReadFromJSon(const TJSONObject& o) {
    type_ = StringToMercadoPagoIdentificationType(LerTexto(o, "type"));
    number = LerId(o, "number");
}

void TMercadoPagoPaymentPayer::Clear() {
    email.clear();
    entity_type = TMercadoPagoPayerEntityType::metNone;
    type_ = TMercadoPagoPayerType::mptNone;
    id.clear();
    firstName.clear();
    lastName.clear();
    identification.Clear();
}
bool TMercadoPagoPaymentPayer::IsEmpty() const {
    return email.empty() && entity_type == TMercadoPagoPayerEntityType::metNone &&
           type_ == TMercadoPagoPayerType::mptNone && id.empty() && firstName.empty() && lastName.empty() &&
           identification.IsEmpty();
}
void TMercadoPagoPaymentPayer::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "email", email, true);
    Enum(o, "entity_type", TextoDe(kEntityType, int(entity_type)));
    Enum(o, "type", TextoDe(kPayerType, int(type_)));
    Texto(o, "id", id);
    Texto(o, "first_name", firstName);
    Texto(o, "last_name", lastName);
    identification.WriteToJSon(o);
}
void TMercadoPagoPaymentPayer::DoReadFromJSon(const TJSONObject& o) {
    email = LerTexto(o, "email");
    entity_type = Ler<TMercadoPagoPayerEntityType>(kEntityType, LerTexto(o, "entity_type"));
    type_ = Ler<TMercadoPagoPayerType>(kPayerType, LerTexto(o, "type"));
    id = LerId(o, "id");
    firstName = LerTexto(o, "first_name");
    lastName = LerTexto(o, "last_name");
    identification.ReadFromJSon(o);
}

// ---- payment request ---------------------------------------------------------------------------

void TMercadoPagoPaymentRequest::Clear() {
    transactionAmount = rtl::Currency();
    description.clear();
    paymentMethodID.clear();
    dateExpiration.clear();
    authorizationCode.clear();
    payer.Clear();
}
bool TMercadoPagoPaymentRequest::IsEmpty() const {
    return transactionAmount == rtl::Currency() && description.empty() && paymentMethodID.empty() &&
           dateExpiration.empty() && authorizationCode.empty() && payer.IsEmpty();
}
void TMercadoPagoPaymentRequest::DoWriteToJSon(TJSONObject& o) const {
    Numero(o, "transaction_amount", transactionAmount);
    Texto(o, "description", description);
    Texto(o, "payment_method_id", paymentMethodID.empty() ? std::string("pix") : paymentMethodID, true);
    Texto(o, "date_of_expiration", dateExpiration);
    Texto(o, "authorization_code", authorizationCode);
    payer.WriteToJSon(o);
}
void TMercadoPagoPaymentRequest::DoReadFromJSon(const TJSONObject& o) {
    transactionAmount = LerValor(o, "transaction_amount");
    description = LerTexto(o, "description");
    paymentMethodID = LerTexto(o, "payment_method_id");
    dateExpiration = LerTexto(o, "date_of_expiration");
    authorizationCode = LerTexto(o, "authorization_code");
    payer.ReadFromJSon(o);
}

// ---- payment -----------------------------------------------------------------------------------

void TMercadoPagoPaymentTransactionData::Clear() {
    qrcode.clear();
    qrcodeBase64.clear();
    ticketURL.clear();
}
bool TMercadoPagoPaymentTransactionData::IsEmpty() const {
    return qrcode.empty() && qrcodeBase64.empty() && ticketURL.empty();
}
void TMercadoPagoPaymentTransactionData::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "qr_code", qrcode);
    Texto(o, "qr_code_base64", qrcodeBase64);
    Texto(o, "ticket_url", ticketURL);
}
void TMercadoPagoPaymentTransactionData::DoReadFromJSon(const TJSONObject& o) {
    qrcode = LerTexto(o, "qr_code");
    qrcodeBase64 = LerTexto(o, "qr_code_base64");
    ticketURL = LerTexto(o, "ticket_url");
}

void TMercadoPagoPointOfInteraction::Clear() {
    type_.clear();
    transactionData.Clear();
}
bool TMercadoPagoPointOfInteraction::IsEmpty() const { return type_.empty() && transactionData.IsEmpty(); }
void TMercadoPagoPointOfInteraction::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "type", type_, true);
    transactionData.WriteToJSon(o);
}
void TMercadoPagoPointOfInteraction::DoReadFromJSon(const TJSONObject& o) {
    type_ = LerTexto(o, "type");
    transactionData.ReadFromJSon(o);
}

void TMercadoPagoRefundSource::Clear() {
    id.clear();
    name.clear();
    type_ = TMercadoPagoRefundSourceType::mrtNone;
}
bool TMercadoPagoRefundSource::IsEmpty() const {
    return id.empty() && name.empty() && type_ == TMercadoPagoRefundSourceType::mrtNone;
}
void TMercadoPagoRefundSource::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "id", id);
    Texto(o, "name", name);
    Texto(o, "type", TextoDe(kSourceType, int(type_)), true);
}
void TMercadoPagoRefundSource::DoReadFromJSon(const TJSONObject& o) {
    id = LerId(o, "id");
    name = LerTexto(o, "name");
    type_ = Ler<TMercadoPagoRefundSourceType>(kSourceType, LerTexto(o, "type"));
}

void TMercadoPagoRefund::Clear() {
    id = paymentId = 0;
    amount = adjustmentAmount = rtl::Currency();
    source.Clear();
    dataCreated = 0;
    uniqueSequenceNumber.clear();
    refundMode.clear();
    reason.clear();
    status = TMercadoPagoRefundStatus::mrsNone;
    statusText.clear();
}
bool TMercadoPagoRefund::IsEmpty() const {
    return id == 0 && paymentId == 0 && amount == rtl::Currency() && adjustmentAmount == rtl::Currency() &&
           source.IsEmpty() && double(dataCreated) == 0 && uniqueSequenceNumber.empty() && refundMode.empty() &&
           reason.empty() && status == TMercadoPagoRefundStatus::mrsNone;
}
void TMercadoPagoRefund::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "id", id, true);
    Inteiro(o, "payment_id", paymentId, true);
    Numero(o, "amount", amount, true);
    DataZ(o, "date_created", dataCreated, true);
    Texto(o, "unique_sequence_number", uniqueSequenceNumber, true);
    Texto(o, "refund_mode", refundMode, true);
    Numero(o, "adjustment_amount", adjustmentAmount, true);
    Texto(o, "status", status == TMercadoPagoRefundStatus::mrsNone ? statusText : MercadoPagoRefundStatusToString(status),
          true);
    Texto(o, "reason", reason, true);
    source.WriteToJSon(o);
}
void TMercadoPagoRefund::DoReadFromJSon(const TJSONObject& o) {
    id = static_cast<int32_t>(LerInteiro(o, "id"));
    paymentId = static_cast<int32_t>(LerInteiro(o, "payment_id"));
    amount = LerValorObrigatorio(o, "amount");
    dataCreated = LerDataZ(o, "date_created");
    uniqueSequenceNumber = LerTexto(o, "unique_sequence_number");
    refundMode = LerTexto(o, "refund_mode");
    adjustmentAmount = LerValor(o, "adjustment_amount");
    statusText = rtl::Trim(LerTexto(o, "status"));
    status = StringToMercadoPagoRefundStatus(statusText);
    reason = LerTexto(o, "reason");
    source.ReadFromJSon(o);
}

void TMercadoPagoPayment::Clear() {
    id.clear();
    dateCreated = dateApproved = dateLastUpdate = dateExpiration = 0;
    status = TMercadoPagoPaymentStatus::mpsNone;
    statusDetail.clear();
    currencyId.clear();
    paymentMethodID.clear();
    transactionAmount = transactionAmountRefunded = rtl::Currency();
    payer.Clear();
    pointOfInteraction.Clear();
    refunds.Clear();
}
bool TMercadoPagoPayment::IsEmpty() const {
    return id.empty() && double(dateCreated) == 0 && double(dateApproved) == 0 && double(dateLastUpdate) == 0 &&
           double(dateExpiration) == 0 && status == TMercadoPagoPaymentStatus::mpsNone && statusDetail.empty() &&
           currencyId.empty() && paymentMethodID.empty() && transactionAmount == rtl::Currency() &&
           transactionAmountRefunded == rtl::Currency() && payer.IsEmpty() && pointOfInteraction.IsEmpty() &&
           refunds.IsEmpty();
}
void TMercadoPagoPayment::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "id", id);
    DataZ(o, "date_created", dateCreated);
    DataZ(o, "date_approved", dateApproved);
    DataZ(o, "date_last_update", dateLastUpdate);
    DataZ(o, "date_of_expiration", dateExpiration);
    Texto(o, "status", MercadoPagoPaymentStatusToString(status));
    Texto(o, "status_detail", statusDetail);
    Texto(o, "currency_id", currencyId);
    Texto(o, "payment_method_id", paymentMethodID);
    Numero(o, "transaction_amount", transactionAmount);
    Numero(o, "transaction_amount_refunded", transactionAmountRefunded, true);
    payer.WriteToJSon(o);
    pointOfInteraction.WriteToJSon(o);
    refunds.WriteToJSon(o);
}
void TMercadoPagoPayment::DoReadFromJSon(const TJSONObject& o) {
    id = LerId(o, "id");
    dateCreated = LerDataZ(o, "date_created");
    dateApproved = LerDataZ(o, "date_approved");
    dateLastUpdate = LerDataZ(o, "date_last_update");
    dateExpiration = LerDataZ(o, "date_of_expiration");
    status = StringToMercadoPagoPaymentStatus(LerTexto(o, "status"));
    statusDetail = LerTexto(o, "status_detail");
    currencyId = LerTexto(o, "currency_id");
    paymentMethodID = LerTexto(o, "payment_method_id");
    transactionAmount = LerValorObrigatorio(o, "transaction_amount");
    transactionAmountRefunded = LerValor(o, "transaction_amount_refunded");
    payer.ReadFromJSon(o);
    pointOfInteraction.ReadFromJSon(o);
    refunds.ReadFromJSon(o);
}

// ---- search, update, refund request, error -------------------------------------------------

void TMercadoPagoConsultedPaymentsPaging::Clear() { total = limit = offset = 0; }
bool TMercadoPagoConsultedPaymentsPaging::IsEmpty() const { return total == 0 && limit == 0 && offset == 0; }
void TMercadoPagoConsultedPaymentsPaging::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "total", total);
    Inteiro(o, "limit", limit);
    Inteiro(o, "offset", offset);
}
void TMercadoPagoConsultedPaymentsPaging::DoReadFromJSon(const TJSONObject& o) {
    total = static_cast<int>(LerInteiro(o, "total"));
    limit = static_cast<int>(LerInteiro(o, "limit"));
    offset = static_cast<int>(LerInteiro(o, "offset"));
}

void TMercadoPagoConsultedPayments::Clear() {
    paging.Clear();
    results.Clear();
}
bool TMercadoPagoConsultedPayments::IsEmpty() const { return paging.IsEmpty() && results.IsEmpty(); }
void TMercadoPagoConsultedPayments::DoWriteToJSon(TJSONObject& o) const {
    paging.WriteToJSon(o);
    results.WriteToJSon(o);
}
void TMercadoPagoConsultedPayments::DoReadFromJSon(const TJSONObject& o) {
    paging.ReadFromJSon(o);
    results.ReadFromJSon(o);
}

void TMercadoPagoPaymentUpdate::Clear() {
    dateExpiration = 0;
    status = TMercadoPagoPaymentStatus::mpsNone;
    transactionAmount = rtl::Currency();
}
bool TMercadoPagoPaymentUpdate::IsEmpty() const {
    return double(dateExpiration) == 0 && status == TMercadoPagoPaymentStatus::mpsNone &&
           transactionAmount == rtl::Currency();
}
void TMercadoPagoPaymentUpdate::DoWriteToJSon(TJSONObject& o) const {
    DataZ(o, "date_of_expiration", dateExpiration);
    Texto(o, "status", MercadoPagoPaymentStatusToString(status));
    Numero(o, "transaction_amount", transactionAmount);
}
void TMercadoPagoPaymentUpdate::DoReadFromJSon(const TJSONObject& o) {
    dateExpiration = LerDataZ(o, "date_of_expiration");
    status = StringToMercadoPagoPaymentStatus(LerTexto(o, "status"));
    transactionAmount = LerValor(o, "transaction_amount");
}

void TMercadoPagoRefundRequest::DoWriteToJSon(TJSONObject& o) const { Numero(o, "amount", amount); }
void TMercadoPagoRefundRequest::DoReadFromJSon(const TJSONObject& o) { amount = LerValor(o, "amount"); }

void TMercadoPagoErrorCause::Clear() {
    code = 0;
    description.clear();
    data.clear();
}
bool TMercadoPagoErrorCause::IsEmpty() const { return code == 0 && description.empty() && data.empty(); }
void TMercadoPagoErrorCause::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "code", code, true);
    Texto(o, "description", description, true);
    Texto(o, "data", data, true);
}
void TMercadoPagoErrorCause::DoReadFromJSon(const TJSONObject& o) {
    code = static_cast<int>(LerInteiro(o, "code"));
    description = LerTexto(o, "description");
    data = LerTexto(o, "data");
}

void TMercadoPagoError::Clear() {
    message.clear();
    error.clear();
    status = 0;
    cause.Clear();
}
void TMercadoPagoError::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "message", message, true);
    Texto(o, "error", error, true);
    Inteiro(o, "status", status, true);
    cause.WriteToJSon(o);
}
void TMercadoPagoError::DoReadFromJSon(const TJSONObject& o) {
    message = LerTexto(o, "message");
    error = LerTexto(o, "error");
    status = static_cast<int>(LerInteiro(o, "status"));
    cause.ReadFromJSon(o);
}

}  // namespace quarv
