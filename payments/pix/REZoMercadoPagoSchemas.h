#pragma once
// The JSON documents of MercadoPago's payments API, where a PIX charge is a
// payment with the method "pix": payment request, payment, update, search
// result, refund request, refund and error. Amounts are JSON numbers and
// keys lower case with underscores.
#include <string>

#include "payments/pix/REZoPIXBase.h"

namespace quarv {

enum class TMercadoPagoPaymentStatus {
    mpsNone, mpsPending, mpsApproved, mpsAuthorized, mpsInProcess, mpsInMediation, mpsRejected, mpsCancelled,
    mpsRefunded, mpsChargedBack
};
enum class TMercadoPagoPayerEntityType { metNone, metIndividual, metAssociation };
enum class TMercadoPagoPayerType { mptNone, mptCustomer, mptGuest };
enum class TMercadoPagoPayerIdentificationType {
    mitNone, mitCPF, mitCNPJ, mitCUIT, mitCUIL, mitDNI, mitCURP, mitRFC, mitCC, mitRUT, mitCI
};
enum class TMercadoPagoRefundSourceType { mrtNone, mrtAdmin, mrtCollector, mrtBPP, mrtMarketplace };
enum class TMercadoPagoRefundStatus { mrsNone, mrsApproved, mrsInProcess, mrsRejected, mrsCancelled, mrsAuthorized };

std::string MercadoPagoPaymentStatusToString(TMercadoPagoPaymentStatus v);
TMercadoPagoPaymentStatus StringToMercadoPagoPaymentStatus(std::string_view s);
std::string MercadoPagoRefundStatusToString(TMercadoPagoRefundStatus v);
TMercadoPagoRefundStatus StringToMercadoPagoRefundStatus(std::string_view s);
std::string MercadoPagoIdentificationTypeToString(TMercadoPagoPayerIdentificationType v);
TMercadoPagoPayerIdentificationType StringToMercadoPagoIdentificationType(std::string_view s);

class TMercadoPagoPaymentPayerIdentification : public TREZoPIXSchema {
public:
    explicit TMercadoPagoPaymentPayerIdentification(std::string nome = "identification")
        : TREZoPIXSchema(std::move(nome)) {}
    TMercadoPagoPayerIdentificationType type_ = TMercadoPagoPayerIdentificationType::mitNone;
    std::string number;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoPaymentPayer : public TREZoPIXSchema {
public:
    explicit TMercadoPagoPaymentPayer(std::string nome = "payer") : TREZoPIXSchema(std::move(nome)) {}
    std::string email;
    TMercadoPagoPayerEntityType entity_type = TMercadoPagoPayerEntityType::metNone;
    TMercadoPagoPayerType type_ = TMercadoPagoPayerType::mptNone;
    std::string id, firstName, lastName;
    TMercadoPagoPaymentPayerIdentification identification;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoPaymentRequest : public TREZoPIXSchema {
public:
    explicit TMercadoPagoPaymentRequest(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    rtl::Currency transactionAmount;
    std::string description, paymentMethodID, dateExpiration, authorizationCode;
    TMercadoPagoPaymentPayer payer;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoPaymentTransactionData : public TREZoPIXSchema {
public:
    explicit TMercadoPagoPaymentTransactionData(std::string nome = "transaction_data")
        : TREZoPIXSchema(std::move(nome)) {}
    std::string qrcode, qrcodeBase64, ticketURL;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoPointOfInteraction : public TREZoPIXSchema {
public:
    explicit TMercadoPagoPointOfInteraction(std::string nome = "point_of_interaction")
        : TREZoPIXSchema(std::move(nome)) {}
    std::string type_;
    TMercadoPagoPaymentTransactionData transactionData;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoRefundSource : public TREZoPIXSchema {
public:
    explicit TMercadoPagoRefundSource(std::string nome = "source") : TREZoPIXSchema(std::move(nome)) {}
    std::string id, name;
    TMercadoPagoRefundSourceType type_ = TMercadoPagoRefundSourceType::mrtNone;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoRefund : public TREZoPIXSchema {
public:
    explicit TMercadoPagoRefund(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    int32_t id = 0, paymentId = 0;
    rtl::Currency amount, adjustmentAmount;
    TMercadoPagoRefundSource source;
    rtl::TDateTime dataCreated = 0;
    std::string uniqueSequenceNumber, refundMode, reason;
    TMercadoPagoRefundStatus status = TMercadoPagoRefundStatus::mrsNone;
    std::string statusText;   // the status as the provider wrote it
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TMercadoPagoRefundArray = TREZoPIXArrayDe<TMercadoPagoRefund>;

class TMercadoPagoPayment : public TREZoPIXSchema {
public:
    explicit TMercadoPagoPayment(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    std::string id;
    rtl::TDateTime dateCreated = 0, dateApproved = 0, dateLastUpdate = 0, dateExpiration = 0;
    TMercadoPagoPaymentStatus status = TMercadoPagoPaymentStatus::mpsNone;
    std::string statusDetail, currencyId, paymentMethodID;
    rtl::Currency transactionAmount, transactionAmountRefunded;
    TMercadoPagoPaymentPayer payer;
    TMercadoPagoPointOfInteraction pointOfInteraction;
    TMercadoPagoRefundArray refunds{"refunds"};
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TMercadoPagoPaymentArray = TREZoPIXArrayDe<TMercadoPagoPayment>;

class TMercadoPagoConsultedPaymentsPaging : public TREZoPIXSchema {
public:
    explicit TMercadoPagoConsultedPaymentsPaging(std::string nome = "paging") : TREZoPIXSchema(std::move(nome)) {}
    int total = 0, limit = 0, offset = 0;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoConsultedPayments : public TREZoPIXSchema {
public:
    explicit TMercadoPagoConsultedPayments(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    TMercadoPagoConsultedPaymentsPaging paging;
    TMercadoPagoPaymentArray results{"results"};
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoPaymentUpdate : public TREZoPIXSchema {
public:
    explicit TMercadoPagoPaymentUpdate(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    rtl::TDateTime dateExpiration = 0;
    TMercadoPagoPaymentStatus status = TMercadoPagoPaymentStatus::mpsNone;
    rtl::Currency transactionAmount;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoRefundRequest : public TREZoPIXSchema {
public:
    explicit TMercadoPagoRefundRequest(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    rtl::Currency amount;
    void Clear() override { amount = rtl::Currency(); }
    // Written as {} without an amount.
    bool IsEmpty() const override { return false; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

class TMercadoPagoErrorCause : public TREZoPIXSchema {
public:
    explicit TMercadoPagoErrorCause(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    int code = 0;
    std::string description, data;
    void Clear() override;
    bool IsEmpty() const override;

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};
using TMercadoPagoErrorCauseArray = TREZoPIXArrayDe<TMercadoPagoErrorCause>;

class TMercadoPagoError : public TREZoPIXSchema {
public:
    explicit TMercadoPagoError(std::string nome = {}) : TREZoPIXSchema(std::move(nome)) {}
    std::string message, error;
    int status = 0;
    TMercadoPagoErrorCauseArray cause{"cause"};
    void Clear() override;
    bool IsEmpty() const override { return false; }

protected:
    void DoWriteToJSon(json::TJSONObject& o) const override;
    void DoReadFromJSon(const json::TJSONObject& o) override;
};

}  // namespace quarv
