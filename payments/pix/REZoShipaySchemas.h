#pragma once
// The JSON documents of the Shipay order API: wallets, orders and their
// items and buyer, the created order, the order information and list, the
// due-date order and the error. Money goes as JSON numbers.
#include <string>

#include "payments/pix/REZoPIXBase.h"

namespace quarv {

enum class TShipayOrderStatus {
    spsNone, spsPending, spsPendingV, spsApproved, spsCancelled, spsExpired, spsRefunded, spsRefundPending,
    spsPartial_Refunded
};
std::string ShipayOrderStatusToString(TShipayOrderStatus v);
TShipayOrderStatus StringToShipayOrderStatus(std::string_view s);

// A date-time of the order API: by position when it starts with four digits
// (year, month, day, hour, minute, second, milliseconds), else the platform's
// reader; 0 when empty or unreadable.
rtl::TDateTime ShipayTextToDateTime(std::string_view texto);

class TShipayWallet : public TREZoPIXSchema {
public:
    explicit TShipayWallet(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    bool Active = false;
    std::string friendly_name, logo;
    rtl::Currency minimum_payment;
    std::string pix_dict_key, pix_psp, wallet, wallet_setting_id, wallet_setting_name;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TShipayWalletArray = TREZoPIXArrayDe<TShipayWallet>;

class TShipayItem : public TREZoPIXSchema {
public:
    explicit TShipayItem(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    std::string ean, item_title;
    double quantity = 0;
    std::string sku;
    rtl::Currency unit_price;
    std::string name;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TShipayItemArray = TREZoPIXArrayDe<TShipayItem>;

class TShipayBuyer : public TREZoPIXSchema {
public:
    explicit TShipayBuyer(std::string nome = "buyer") : TREZoPIXSchema(std::move(nome)) {}
    const std::string& cpf_cnpj() const { return fcpf_cnpj; }
    // Digits only; a number that is not a valid CPF or CNPJ is refused.
    void Setcpf_cnpj(std::string_view v);
    std::string email, name, phone;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    std::string fcpf_cnpj;
};

class TShipayOrderError : public TREZoPIXSchema {
public:
    explicit TShipayOrderError(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    int code = 0;
    std::string message;
    void Clear() override;
    bool IsEmpty() const override { return code == 0 && message.empty(); }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TShipayOrder : public TREZoPIXSchema {
public:
    explicit TShipayOrder(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    TShipayBuyer buyer;
    TShipayItemArray items{"items"};
    std::string callback_url;
    int expiration = 0;
    std::string order_ref, pix_dict_key;
    rtl::Currency total;
    const std::string& wallet() const { return fwallet; }
    void Setwallet(std::string_view v);
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
    std::string fwallet;
};

class TShipayOrderBase : public TREZoPIXSchema {
public:
    explicit TShipayOrderBase(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    std::string order_id;
    TShipayOrderStatus status = TShipayOrderStatus::spsNone;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TShipayOrderCreated : public TShipayOrderBase {
public:
    using TShipayOrderBase::TShipayOrderBase;
    std::string deep_link;
    rtl::TDateTime expiration_date = 0;
    std::string pix_dict_key, pix_psp, qr_code, qr_code_text, wallet;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TShipayOrderInfo : public TShipayOrderBase {
public:
    using TShipayOrderBase::TShipayOrderBase;
    TShipayItemArray items{"items"};
    rtl::Currency balance;
    std::string external_id;
    rtl::Currency paid_amount;
    std::string pix_psp;
    rtl::Currency total_order;
    std::string wallet, wallet_payment_id, message;
    rtl::TDateTime created_at = 0, expiration_date = 0, payment_date = 0, updated_at = 0;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TShipayOrderData : public TShipayOrderBase {
public:
    using TShipayOrderBase::TShipayOrderBase;
    std::string customer_id, customer_name;
    rtl::TDateTime order_created_at = 0, order_expiration_date = 0, order_payment_date = 0, order_updated_at = 0;
    std::string store_id, store_name, store_pos_id, store_pos_name;
    rtl::Currency total_order;
    std::string wallet_payment_id;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TShipayOrderDataArray = TREZoPIXArrayDe<TShipayOrderData>;

class TShipayOrdersList : public TREZoPIXSchema {
public:
    explicit TShipayOrdersList(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    int count = 0, offset = 0, total = 0;
    TShipayOrderDataArray data{"data"};
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

// ---- due-date orders ---------------------------------------------------------------------

// "modality" and "value", only when the modality is not 0.
class TShipayAmountDetailsValue : public TREZoPIXSchema {
public:
    explicit TShipayAmountDetailsValue(std::string nome) : TREZoPIXSchema(std::move(nome)) {}
    int modality = 0;
    rtl::Currency value;
    void Clear() override;
    bool IsEmpty() const override { return modality == 0; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TShipayAmountDetailsInterest = TShipayAmountDetailsValue;

class TShipayAmountDiscount : public TREZoPIXSchema {
public:
    explicit TShipayAmountDiscount(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    rtl::TDateTime date = 0;
    rtl::Currency value;
    void Clear() override;
    bool IsEmpty() const override { return double(date) == 0 || value == rtl::Currency(); }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TShipayAmountDiscountList = TREZoPIXArrayDe<TShipayAmountDiscount>;

class TShipayAmountDetailsDiscount : public TREZoPIXSchema {
public:
    explicit TShipayAmountDetailsDiscount(std::string nome = "discount") : TREZoPIXSchema(std::move(nome)) {}
    int modality = 0;
    rtl::Currency value;
    TShipayAmountDiscountList fixed_date{"fixed_date"};
    void Clear() override;
    bool IsEmpty() const override { return modality == 0; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TShipayAmountDetails : public TREZoPIXSchema {
public:
    explicit TShipayAmountDetails(std::string nome = "amount_details") : TREZoPIXSchema(std::move(nome)) {}
    TShipayAmountDetailsDiscount discount;
    TShipayAmountDetailsValue fine{"fine"};
    TShipayAmountDetailsInterest interest{"interest"};
    TShipayAmountDetailsValue rebate{"rebate"};
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TShipayCalendar : public TREZoPIXSchema {
public:
    explicit TShipayCalendar(std::string nome = "calendar") : TREZoPIXSchema(std::move(nome)) {}
    rtl::TDateTime due_date = 0;
    int days_valid_after_due = 0;
    void Clear() override;
    bool IsEmpty() const override { return double(due_date) == 0 && days_valid_after_due == 0; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TShipayOrderDueDate : public TShipayOrder {
public:
    using TShipayOrder::TShipayOrder;
    TShipayAmountDetails amount_details;
    TShipayCalendar calendar;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

}  // namespace quarv
