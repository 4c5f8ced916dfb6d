/*
 * Converts the Shipay order messages between C++ objects and JSON, and holds the rules for their
 * dates, statuses and documents. Each schema writes its fields into the object it receives and
 * reads them back under the same names, while nested schemas are handed that same object and do
 * their own part; derived orders run the base class first. Instants are kept in UTC and days as
 * written, with zero for "no date". Reading is tolerant of unknown statuses, which become spsNone,
 * but raises on dates it cannot read and on invalid CPF or CNPJ numbers.
 */
#include "payments/pix/REZoShipaySchemas.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/json/Json.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

using json::TJSONObject;
using namespace pixjson;

namespace {

// Indexed by the number of TShipayOrderStatus, so the order must follow the enumeration; a status
// added there needs its text at the same position here. Entry 0 is the empty text of spsNone.
const char* const kStatus[] = {"",         "pending",  "pendingv",       "approved",        "cancelled",
                               "expired",  "refunded", "refund_pending", "partial_refunded"};

// A date of zero is left out of the object, or written as an empty text when sempre is set, for
// fields that have to be present.
void DataShipay(TJSONObject& o, std::string_view chave, rtl::TDateTime v, bool sempre = false) {
    if (double(v) > 0) DataHora(o, chave, v, 0, true);
    else if (sempre) o.AddPair(chave, "");
}
// A time of the order API, kept as an instant in UTC (as it is written,
// with "Z"): one with its offset ("Z", "-03:00", "+00:00") is that instant;
// one without, or in the platform's form ("31/01/2024 10:20:30"), is on the
// station's clock, as the created order's expiry is read against it. Empty
// is 0; a text that is none of these is refused naming its field.
rtl::TDateTime LerDataShipay(const TJSONObject& o, std::string_view chave) {
    const std::string t = o.GetString(chave);
    if (rtl::Trim(t).empty()) return 0;
    rtl::TDateTime v = 0;
    std::optional<int> bias;
    // The length is tested first because the search goes four characters ahead. "2024-01-31..."
    // starts with a year and goes this way; "31/01/2024" has a slash in third place and goes to
    // the other.
    const bool iso = t.size() >= 4 && std::all_of(t.begin(), t.begin() + 4, [](char c) { return rtl::digitos::EhDigito(c); });
    if (iso) {
        v = PixDataHoraDoCampo(t, chave, bias);
        // The bias is the number of minutes to add to reach UTC: 10:20:30 with "-03:00" has a bias
        // of 180 and becomes 13:20:30. Without an offset the time is taken from the station's
        // clock and converted by its zone.
        return bias ? rtl::IncMinute(v, *bias) : rtl::LocalToUTC(v);
    }
    v = ShipayTextToDateTime(t);
    // Zero is the failure mark of the conversion above. The call is made for the exception it
    // raises, which carries the name of the field; its result is of no use.
    if (double(v) == 0) (void)PixDataHoraDoCampo(t, chave, bias);   // refused, named
    return rtl::LocalToUTC(v);
}
// A day of the order API ("yyyy-mm-dd", or a date and time whose day is
// taken as written); a text that is no day is refused naming its field.
rtl::TDateTime LerDiaShipay(const TJSONObject& o, std::string_view chave) {
    const std::string t = o.GetString(chave);
    if (rtl::Trim(t).empty()) return 0;
    rtl::TDateTime v = 0;
    std::optional<int> bias;
    // The offset is read but not applied: "2024-01-31T23:30:00-03:00" is the 31st, while
    // converting it to UTC would move it to 1 February.
    if (PixLerDataHora(t, v, bias)) return rtl::DateOf(v);
    // Just a text of exactly 10 characters is tried as a plain day; zero leads to the refusal on
    // the next line.
    v = t.size() == 10 ? PixTextToDate(t) : rtl::TDateTime(0);
    if (double(v) == 0) (void)PixDataHoraDoCampo(t, chave, bias);
    return rtl::DateOf(v);
}
// Drops the mark of presence, so callers cannot tell a field that is absent from one holding the
// value returned for it.
double LerNumero(const TJSONObject& o, std::string_view chave) {
    bool presente = false;
    return LerNumeroValor(o, chave, presente);
}

}  // namespace

// The number is checked before it is used as an index, so a value cast from outside the
// enumeration gives an empty text and does not read beyond the table.
std::string ShipayOrderStatusToString(TShipayOrderStatus v) {
    const int i = int(v);
    return i >= 0 && i < int(std::size(kStatus)) ? kStatus[i] : "";
}
// Ignores case and surrounding blanks: " Approved " is found as "approved". The search starts at 1
// because entry 0 is the empty text. A status not in the table gives spsNone, and writing that
// back gives an empty text, so the original word is not kept.
TShipayOrderStatus StringToShipayOrderStatus(std::string_view s) {
    const std::string t = rtl::LowerCase(rtl::Trim(s));
    for (size_t i = 1; i < std::size(kStatus); ++i)
        if (t == kStatus[i]) return static_cast<TShipayOrderStatus>(i);
    return TShipayOrderStatus::spsNone;
}

// Reads a date and time by position when the text starts with four digits, and by the general
// conversion otherwise. It never raises for a bad date: zero is the answer, and a caller that
// needs an error has to test for it.
rtl::TDateTime ShipayTextToDateTime(std::string_view t) {
    // Reads up to n digits from position ini and stops at the end of the text or at the first
    // other character. A part that is absent is therefore 0, and "2024-01-31" alone becomes
    // midnight.
    const auto digitos = [&](size_t ini, size_t n) {
        int v = 0;
        for (size_t i = ini; i < ini + n && i < t.size(); ++i) {
            if (!rtl::digitos::EhDigito(t[i])) break;
            v = v * 10 + rtl::digitos::ValorDigito(t[i]);
        }
        return v;
    };
    if (t.size() >= 4 && rtl::digitos::EhDigito(t[0]) && rtl::digitos::EhDigito(t[1]) && rtl::digitos::EhDigito(t[2]) && rtl::digitos::EhDigito(t[3])) {
        // In "2024-01-31T10:20:30.123" the month is at 5, the day at 8, the hour at 11, the minute
        // at 14, the second at 17 and the milliseconds at 20. The separators are skipped without
        // being looked at.
        const int ano = digitos(0, 4), mes = digitos(5, 2), dia = digitos(8, 2);
        if (mes < 1 || mes > 12 || dia < 1 || dia > 31) return 0;
        rtl::TDateTime d = 0;
        try {
            // Parts of the time above their limit are lowered to it, so an hour of 25 is read as
            // 23. The day is not: 31 February passes the range test above, is refused by the
            // encoding and ends as zero.
            d = rtl::EncodeDateTime(ano, mes, dia, std::min(digitos(11, 2), 23), std::min(digitos(14, 2), 59),
                                    std::min(digitos(17, 2), 59), std::min(digitos(20, 3), 999));
        } catch (const rtl::Exception&) {
            return 0;
        }
        return d;
    }
    rtl::TDateTime d = 0;
    return rtl::TryStrToDateTime(t, d) ? d : rtl::TDateTime(0);
}

// ---- wallet, item, buyer, error -----------------------------------------------------------------

void TShipayWallet::Clear() {
    Active = false;
    friendly_name.clear();
    logo.clear();
    minimum_payment = rtl::Currency();
    pix_dict_key.clear();
    pix_psp.clear();
    wallet.clear();
    wallet_setting_id.clear();
    wallet_setting_name.clear();
}
// Decided by four fields; a wallet with just a logo or a minimum payment still counts as empty.
bool TShipayWallet::IsEmpty() const { return !Active && wallet.empty() && friendly_name.empty() && pix_psp.empty(); }
void TShipayWallet::DoWriteToJSon(TJSONObject& o) const {
    // The one name here with a capital letter; reading uses the same spelling, so both have to
    // change together.
    o.AddPair("Active", Active);
    Texto(o, "friendly_name", friendly_name, true);
    Texto(o, "logo", logo, true);
    Numero(o, "minimum_payment", minimum_payment, true);
    Texto(o, "pix_dict_key", pix_dict_key, true);
    Texto(o, "pix_psp", pix_psp, true);
    Texto(o, "wallet", wallet, true);
    Texto(o, "wallet_setting_id", wallet_setting_id, true);
    Texto(o, "wallet_setting_name", wallet_setting_name, true);
}
void TShipayWallet::DoReadFromJSon(const TJSONObject& o) {
    Active = LerFlag(o, "Active");
    friendly_name = LerTexto(o, "friendly_name");
    logo = LerTexto(o, "logo");
    minimum_payment = LerValor(o, "minimum_payment");
    pix_dict_key = LerTexto(o, "pix_dict_key");
    pix_psp = LerTexto(o, "pix_psp");
    wallet = LerTexto(o, "wallet");
    wallet_setting_id = LerTexto(o, "wallet_setting_id");
    wallet_setting_name = LerTexto(o, "wallet_setting_name");
}

void TShipayItem::Clear() {
    ean.clear();
    item_title.clear();
    quantity = 0;
    sku.clear();
    unit_price = rtl::Currency();
    name.clear();
}
bool TShipayItem::IsEmpty() const {
    return ean.empty() && item_title.empty() && quantity == 0 && sku.empty() && unit_price == rtl::Currency() &&
           name.empty();
}
void TShipayItem::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "ean", ean, true);
    Texto(o, "item_title", item_title, true);
    // Written as a plain number and not as a currency amount like the price, so it is not bound to
    // the decimals of a currency.
    o.AddPair("quantity", json::TJSONValue(quantity));
    Texto(o, "sku", sku, true);
    Numero(o, "unit_price", unit_price, true);
    Texto(o, "name", name);
}
void TShipayItem::DoReadFromJSon(const TJSONObject& o) {
    ean = LerTexto(o, "ean");
    item_title = LerTexto(o, "item_title");
    quantity = LerNumero(o, "quantity");
    sku = LerTexto(o, "sku");
    unit_price = LerValor(o, "unit_price");
    name = LerTexto(o, "name");
}

// Keeps the digits alone: "111.444.777-35" is stored as "11144477735". Up to 11 digits are checked
// as CPF and more than 11 as CNPJ. A text without digits clears the document. The check comes
// before the assignment, so after an exception the former value is still there.
void TShipayBuyer::Setcpf_cnpj(std::string_view v) {
    const std::string d = rtl::SomenteNumeros(v);
    if (!d.empty()) {
        if (d.size() <= 11 && !rtl::ValidarCPF(d)) throw EREZoPixException("CPF inválido: " + std::string(v));
        if (d.size() > 11 && !rtl::ValidarCNPJ(d)) throw EREZoPixException("CNPJ inválido: " + std::string(v));
    }
    fcpf_cnpj = d;
}
void TShipayBuyer::Clear() {
    fcpf_cnpj.clear();
    email.clear();
    name.clear();
    phone.clear();
}
bool TShipayBuyer::IsEmpty() const { return fcpf_cnpj.empty() && email.empty() && name.empty() && phone.empty(); }
void TShipayBuyer::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "cpf_cnpj", fcpf_cnpj, true);
    Texto(o, "email", email, true);
    Texto(o, "name", name, true);
    Texto(o, "phone", phone);
}
void TShipayBuyer::DoReadFromJSon(const TJSONObject& o) {
    // Goes through the setter, so an invalid document in the JSON raises here, before the other
    // fields of the buyer are read.
    Setcpf_cnpj(LerTexto(o, "cpf_cnpj"));
    email = LerTexto(o, "email");
    name = LerTexto(o, "name");
    phone = LerTexto(o, "phone");
}

void TShipayOrderError::Clear() {
    code = 0;
    message.clear();
}
void TShipayOrderError::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "code", code, true);
    Texto(o, "message", message, true);
}
void TShipayOrderError::DoReadFromJSon(const TJSONObject& o) {
    code = static_cast<int>(LerInteiro(o, "code"));
    message = LerTexto(o, "message");
}

// ---- orders ---------------------------------------------------------------------------------

void TShipayOrder::Setwallet(std::string_view v) { fwallet = rtl::LowerCase(rtl::Trim(v)); }
void TShipayOrder::Clear() {
    buyer.Clear();
    items.Clear();
    callback_url.clear();
    expiration = 0;
    order_ref.clear();
    pix_dict_key.clear();
    total = rtl::Currency();
    fwallet.clear();
}
bool TShipayOrder::IsEmpty() const {
    return buyer.IsEmpty() && items.IsEmpty() && callback_url.empty() && expiration == 0 && order_ref.empty() &&
           pix_dict_key.empty() && total == rtl::Currency() && fwallet.empty();
}
// The buyer and the items receive the order's own object and add themselves to it; the names they
// use are not given here.
void TShipayOrder::DoWriteToJSon(TJSONObject& o) const {
    buyer.WriteToJSon(o);
    items.WriteToJSon(o);
    Texto(o, "callback_url", callback_url);
    Inteiro(o, "expiration", expiration);
    Texto(o, "order_ref", order_ref, true);
    Texto(o, "pix_dict_key", pix_dict_key);
    Numero(o, "total", total, true);
    Texto(o, "wallet", fwallet, true);
}
void TShipayOrder::DoReadFromJSon(const TJSONObject& o) {
    buyer.ReadFromJSon(o);
    items.ReadFromJSon(o);
    callback_url = LerTexto(o, "callback_url");
    expiration = static_cast<int>(LerInteiro(o, "expiration"));
    order_ref = LerTexto(o, "order_ref");
    pix_dict_key = LerTexto(o, "pix_dict_key");
    total = LerValor(o, "total");
    // The setter trims and lowers the case, so a wallet read from JSON compares equal to one set
    // by the program: " PIX " becomes "pix" in both.
    Setwallet(LerTexto(o, "wallet"));
}

void TShipayOrderBase::Clear() {
    order_id.clear();
    status = TShipayOrderStatus::spsNone;
}
bool TShipayOrderBase::IsEmpty() const { return order_id.empty() && status == TShipayOrderStatus::spsNone; }
void TShipayOrderBase::DoWriteToJSon(TJSONObject& o) const {
    Texto(o, "order_id", order_id, true);
    Texto(o, "status", ShipayOrderStatusToString(status), true);
}
void TShipayOrderBase::DoReadFromJSon(const TJSONObject& o) {
    order_id = LerTexto(o, "order_id");
    status = StringToShipayOrderStatus(LerTexto(o, "status"));
}

void TShipayOrderCreated::Clear() {
    TShipayOrderBase::Clear();
    deep_link.clear();
    expiration_date = 0;
    pix_dict_key.clear();
    pix_psp.clear();
    qr_code.clear();
    qr_code_text.clear();
    wallet.clear();
}
// The key and the PSP are not considered; what makes a created order is its id, status, links,
// codes, wallet or expiry.
bool TShipayOrderCreated::IsEmpty() const {
    return TShipayOrderBase::IsEmpty() && deep_link.empty() && double(expiration_date) == 0 && qr_code.empty() &&
           qr_code_text.empty() && wallet.empty();
}
void TShipayOrderCreated::DoWriteToJSon(TJSONObject& o) const {
    TShipayOrderBase::DoWriteToJSon(o);
    Texto(o, "deep_link", deep_link);
    // Present even without a date, as an empty text, unlike the dates of the order query, which
    // are left out when zero. The reader turns the empty text back into zero.
    DataShipay(o, "expiration_date", expiration_date, true);
    Texto(o, "pix_dict_key", pix_dict_key);
    Texto(o, "pix_psp", pix_psp);
    Texto(o, "qr_code", qr_code, true);
    Texto(o, "qr_code_text", qr_code_text, true);
    Texto(o, "wallet", wallet, true);
}
void TShipayOrderCreated::DoReadFromJSon(const TJSONObject& o) {
    TShipayOrderBase::DoReadFromJSon(o);
    deep_link = LerTexto(o, "deep_link");
    expiration_date = LerDataShipay(o, "expiration_date");
    pix_dict_key = LerTexto(o, "pix_dict_key");
    pix_psp = LerTexto(o, "pix_psp");
    qr_code = LerTexto(o, "qr_code");
    qr_code_text = LerTexto(o, "qr_code_text");
    wallet = LerTexto(o, "wallet");
}

void TShipayOrderInfo::Clear() {
    TShipayOrderBase::Clear();
    items.Clear();
    balance = paid_amount = total_order = rtl::Currency();
    external_id.clear();
    pix_psp.clear();
    wallet.clear();
    wallet_payment_id.clear();
    message.clear();
    created_at = expiration_date = payment_date = updated_at = 0;
}
// The balance, the paid amount, the message and the later dates do not count: an object with just
// these is still empty.
bool TShipayOrderInfo::IsEmpty() const {
    return TShipayOrderBase::IsEmpty() && items.IsEmpty() && total_order == rtl::Currency() && wallet.empty() &&
           wallet_payment_id.empty() && double(created_at) == 0;
}
// The balance is the one amount here that travels in cents, and it is left out when zero. Rounding
// is needed because the product is a double: 19.99 * 100 gives 1998.9999999999998, which must go
// out as 1999.
void TShipayOrderInfo::DoWriteToJSon(TJSONObject& o) const {
    TShipayOrderBase::DoWriteToJSon(o);
    items.WriteToJSon(o);
    // In cents.
    if (balance != rtl::Currency()) o.AddPair("balance", json::TJSONValue(std::round(balance.ToDouble() * 100)));
    Texto(o, "external_id", external_id);
    Numero(o, "paid_amount", paid_amount);
    Texto(o, "pix_psp", pix_psp);
    Numero(o, "total_order", total_order);
    Texto(o, "wallet", wallet, true);
    Texto(o, "wallet_payment_id", wallet_payment_id);
    Texto(o, "message", message);
    DataShipay(o, "created_at", created_at);
    DataShipay(o, "expiration_date", expiration_date);
    DataShipay(o, "payment_date", payment_date);
    DataShipay(o, "updated_at", updated_at);
}
void TShipayOrderInfo::DoReadFromJSon(const TJSONObject& o) {
    TShipayOrderBase::DoReadFromJSon(o);
    items.ReadFromJSon(o);
    // The reverse of the writing: 1250 cents become 12.50. The other amounts of this object are
    // read without dividing.
    balance = rtl::Currency::FromDoubleHalfUp(LerNumero(o, "balance") / 100);
    external_id = LerTexto(o, "external_id");
    paid_amount = LerValor(o, "paid_amount");
    pix_psp = LerTexto(o, "pix_psp");
    total_order = LerValor(o, "total_order");
    wallet = LerTexto(o, "wallet");
    wallet_payment_id = LerTexto(o, "wallet_payment_id");
    message = LerTexto(o, "message");
    // All four instants are brought to UTC, so they can be compared with each other; converting to
    // the station's clock is left to whoever shows them.
    created_at = LerDataShipay(o, "created_at");
    expiration_date = LerDataShipay(o, "expiration_date");
    payment_date = LerDataShipay(o, "payment_date");
    updated_at = LerDataShipay(o, "updated_at");
}

void TShipayOrderData::Clear() {
    TShipayOrderBase::Clear();
    customer_id.clear();
    customer_name.clear();
    order_created_at = order_expiration_date = order_payment_date = order_updated_at = 0;
    store_id.clear();
    store_name.clear();
    store_pos_id.clear();
    store_pos_name.clear();
    total_order = rtl::Currency();
    wallet_payment_id.clear();
}
bool TShipayOrderData::IsEmpty() const {
    return TShipayOrderBase::IsEmpty() && customer_name.empty() && total_order == rtl::Currency() &&
           wallet_payment_id.empty() && double(order_created_at) == 0;
}
// The entry of an order list carries its dates with the prefix "order_" ("order_created_at"),
// where the single order query has "created_at"; the two classes cannot read each other's dates.
void TShipayOrderData::DoWriteToJSon(TJSONObject& o) const {
    TShipayOrderBase::DoWriteToJSon(o);
    Texto(o, "customer_id", customer_id);
    Texto(o, "customer_name", customer_name, true);
    DataShipay(o, "order_created_at", order_created_at);
    DataShipay(o, "order_expiration_date", order_expiration_date);
    DataShipay(o, "order_payment_date", order_payment_date);
    DataShipay(o, "order_updated_at", order_updated_at);
    Texto(o, "store_id", store_id);
    Texto(o, "store_name", store_name);
    Texto(o, "store_pos_id", store_pos_id);
    Texto(o, "store_pos_name", store_pos_name, true);
    Numero(o, "total_order", total_order, true);
    Texto(o, "wallet_payment_id", wallet_payment_id, true);
}
void TShipayOrderData::DoReadFromJSon(const TJSONObject& o) {
    TShipayOrderBase::DoReadFromJSon(o);
    customer_id = LerTexto(o, "customer_id");
    customer_name = LerTexto(o, "customer_name");
    order_created_at = LerDataShipay(o, "order_created_at");
    order_expiration_date = LerDataShipay(o, "order_expiration_date");
    order_payment_date = LerDataShipay(o, "order_payment_date");
    order_updated_at = LerDataShipay(o, "order_updated_at");
    store_id = LerTexto(o, "store_id");
    store_name = LerTexto(o, "store_name");
    store_pos_id = LerTexto(o, "store_pos_id");
    store_pos_name = LerTexto(o, "store_pos_name");
    total_order = LerValor(o, "total_order");
    wallet_payment_id = LerTexto(o, "wallet_payment_id");
}

void TShipayOrdersList::Clear() {
    count = offset = total = 0;
    data.Clear();
}
// The counters count as content: an answer with a total but no entries is not empty.
bool TShipayOrdersList::IsEmpty() const { return count == 0 && offset == 0 && total == 0 && data.IsEmpty(); }
void TShipayOrdersList::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "count", count, true);
    Inteiro(o, "offset", offset, true);
    Inteiro(o, "total", total, true);
    data.WriteToJSon(o);
}
void TShipayOrdersList::DoReadFromJSon(const TJSONObject& o) {
    count = static_cast<int>(LerInteiro(o, "count"));
    offset = static_cast<int>(LerInteiro(o, "offset"));
    total = static_cast<int>(LerInteiro(o, "total"));
    data.ReadFromJSon(o);
}

// ---- due-date orders ------------------------------------------------------------------------

void TShipayAmountDetailsValue::Clear() {
    modality = 0;
    value = rtl::Currency();
}
void TShipayAmountDetailsValue::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "modality", modality, true);
    Numero(o, "value", value, true);
}
void TShipayAmountDetailsValue::DoReadFromJSon(const TJSONObject& o) {
    modality = static_cast<int>(LerInteiro(o, "modality"));
    value = LerValor(o, "value");
}

void TShipayAmountDiscount::Clear() {
    date = 0;
    value = rtl::Currency();
}
void TShipayAmountDiscount::DoWriteToJSon(TJSONObject& o) const {
    Data(o, "date", date, true);
    Numero(o, "value", value, true);
}
void TShipayAmountDiscount::DoReadFromJSon(const TJSONObject& o) {
    // A discount day is a calendar day and is not converted to UTC, or a time near midnight could
    // move it to the next one.
    date = LerDiaShipay(o, "date");
    value = LerValor(o, "value");
}

void TShipayAmountDetailsDiscount::Clear() {
    modality = 0;
    value = rtl::Currency();
    fixed_date.Clear();
}
// The modality decides which part goes out: above 2 just the value, otherwise the date with its
// own value. Modality 3 writes "value" and modality 1 the fixed date; zero, the state after
// Clear(), also takes the second way.
void TShipayAmountDetailsDiscount::DoWriteToJSon(TJSONObject& o) const {
    Inteiro(o, "modality", modality, true);
    if (modality > 2) Numero(o, "value", value, true);
    else fixed_date.WriteToJSon(o);
}
// Both parts are read whatever the modality, so an object read with the two and written again
// keeps just the one its modality selects.
void TShipayAmountDetailsDiscount::DoReadFromJSon(const TJSONObject& o) {
    modality = static_cast<int>(LerInteiro(o, "modality"));
    value = LerValor(o, "value");
    fixed_date.ReadFromJSon(o);
}

void TShipayAmountDetails::Clear() {
    discount.Clear();
    fine.Clear();
    interest.Clear();
    rebate.Clear();
}
// Empty when all four parts are; a single fine or discount is enough to make it count.
bool TShipayAmountDetails::IsEmpty() const {
    return discount.IsEmpty() && fine.IsEmpty() && interest.IsEmpty() && rebate.IsEmpty();
}
void TShipayAmountDetails::DoWriteToJSon(TJSONObject& o) const {
    discount.WriteToJSon(o);
    fine.WriteToJSon(o);
    interest.WriteToJSon(o);
    rebate.WriteToJSon(o);
}
void TShipayAmountDetails::DoReadFromJSon(const TJSONObject& o) {
    discount.ReadFromJSon(o);
    fine.ReadFromJSon(o);
    interest.ReadFromJSon(o);
    rebate.ReadFromJSon(o);
}

void TShipayCalendar::Clear() {
    due_date = 0;
    days_valid_after_due = 0;
}
void TShipayCalendar::DoWriteToJSon(TJSONObject& o) const {
    // Always added, with an empty text when no date is set, and as "2024-01-31" otherwise; the
    // time of day, if there is one, is not written.
    o.AddPair("due_date", double(due_date) > 0 ? rtl::FormatDateTime("yyyy-mm-dd", due_date) : std::string());
    Inteiro(o, "days_valid_after_due", days_valid_after_due, true);
}
void TShipayCalendar::DoReadFromJSon(const TJSONObject& o) {
    due_date = LerDiaShipay(o, "due_date");
    days_valid_after_due = static_cast<int>(LerInteiro(o, "days_valid_after_due"));
}

void TShipayOrderDueDate::Clear() {
    TShipayOrder::Clear();
    amount_details.Clear();
    calendar.Clear();
}
bool TShipayOrderDueDate::IsEmpty() const {
    return TShipayOrder::IsEmpty() && amount_details.IsEmpty() && calendar.IsEmpty();
}
// An immediate order with two more parts: the base class writes its fields first and the amounts
// and the calendar join them in the same object, not in a nested order.
void TShipayOrderDueDate::DoWriteToJSon(TJSONObject& o) const {
    TShipayOrder::DoWriteToJSon(o);
    amount_details.WriteToJSon(o);
    calendar.WriteToJSon(o);
}
void TShipayOrderDueDate::DoReadFromJSon(const TJSONObject& o) {
    TShipayOrder::DoReadFromJSon(o);
    amount_details.ReadFromJSon(o);
    calendar.ReadFromJSon(o);
}

}  // namespace quarv
