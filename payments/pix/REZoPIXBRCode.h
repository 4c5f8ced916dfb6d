#pragma once
// The BR Code: the payload of a PIX QR code, a chain of ID-length-value
// elements closed by a CRC16. Every text of a code is first reduced to the
// characters the central bank's manual allows (printable ASCII, accents
// removed), so the code is the same bytes in any encoding a reader uses;
// lengths count characters and the CRC covers the single-byte code page.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>

#include "payments/pix/REZoPIXBase.h"

namespace quarv {

// The text reduced to the BR Code's characters: accented letters become
// their base letters, anything else outside blank .. "~" becomes a blank.
std::string TextoBRCode(std::string_view texto);

class TREZoTLV {
public:
    uint8_t T() const { return fT; }
    void SetT(uint8_t t) { fT = t; }
    const std::string& V() const { return fV; }
    void SetV(std::string_view v);
    int L() const;
    std::string AsString() const;
    void SetAsString(std::string_view s);
    void Clear() { fT = 0; fV.clear(); }
    void Assign(const TREZoTLV& s) { fT = s.fT; fV = s.fV; }

private:
    uint8_t fT = 0;
    std::string fV;
};

class TREZoEMVList {
public:
    virtual ~TREZoEMVList() = default;
    std::string GetValueID(int aId) const;
    void SetValueID(int aId, std::string_view aValue);
    bool Has(int aId) const { return itens_.count(aId) != 0; }
    int Count() const { return static_cast<int>(itens_.size()); }
    virtual void Clear() { itens_.clear(); }
    void AssignList(const TREZoEMVList& s) { itens_ = s.itens_; }

    std::string AsString() const { return GetAsString(); }
    void SetAsString(std::string_view s) { SetAsStringImpl(s); }

protected:
    virtual std::string GetAsString() const;
    virtual void SetAsStringImpl(std::string_view s);
    void Serializar(std::string& out) const;

    std::map<int, std::string> itens_;   // ascending ID
};

class TREZoBRCode : public TREZoEMVList {
public:
    TREZoBRCode();
    ~TREZoBRCode() override = default;

    bool IgnoreErrors() const { return fIgnoreErrors; }
    void SetIgnoreErrors(bool v) { fIgnoreErrors = v; }
    TREZoEMVList& AdditionalDataField() { return fAdditionalDataField; }
    TREZoEMVList& MerchantAccountInformation() { return fMerchantAccountInformation; }
    TREZoEMVList& MerchantAccountOtherInformation() { return fMerchantAccountOtherInformation; }
    TREZoEMVList& UnreservedTemplates() { return fUnreservedTemplates; }

    void Clear() override;
    void Assign(const TREZoBRCode& s);

    int PayloadFormatIndicator() const { return Numero(0); }
    void SetPayloadFormatIndicator(int v) { SetNumero(0, v, 2); }
    int PointOfInformationMethod() const { return Numero(1); }
    void SetPointOfInformationMethod(int v) { SetNumero(1, v, 2); }
    std::string MerchantAccountInformationCards() const { return GetValueID(14); }
    void SetMerchantAccountInformationCards(std::string_view v);
    int MerchantCategoryCode() const { return Numero(52); }
    void SetMerchantCategoryCode(int v);
    int TransactionCurrency() const { return Numero(53); }
    void SetTransactionCurrency(int v) { SetNumero(53, v, 3); }
    rtl::Currency TransactionAmount() const { return PixTextToAmount(GetValueID(54)); }
    void SetTransactionAmount(rtl::Currency v);
    std::string CountryCode() const { return GetValueID(58); }
    void SetCountryCode(std::string_view v);
    std::string MerchantName() const { return GetValueID(59); }
    void SetMerchantName(std::string_view v);
    std::string MerchantCity() const { return GetValueID(60); }
    void SetMerchantCity(std::string_view v);
    std::string PostalCode() const { return GetValueID(61); }
    void SetPostalCode(std::string_view v);
    std::string TxId() const { return fAdditionalDataField.GetValueID(5); }
    void SetTxId(std::string_view v);
    std::string CRC16() const { return GetValueID(63); }
    void SetCRC16(std::string_view v);

protected:
    std::string GetAsString() const override;
    void SetAsStringImpl(std::string_view s) override;
    virtual void ValidateTxId(const std::string& txid);
    virtual void AddDefaultValues();
    // The error gate: raises unless errors are ignored.
    void Erro(const std::string& msg) const;
    void VerificarObrigatorios() const;
    // Building sets the templates' fixed sub-elements and the CRC element.
    std::string Montar();

    int Numero(int id) const;
    void SetNumero(int id, int v, int digitos);

    bool fIgnoreErrors = false;
    TREZoEMVList fAdditionalDataField, fMerchantAccountInformation, fMerchantAccountOtherInformation,
        fUnreservedTemplates;
};

class TREZoPIXQRCodeEstatico : public TREZoBRCode {
public:
    TREZoPIXQRCodeEstatico();
    std::string PixKey() const { return fMerchantAccountInformation.GetValueID(1); }
    void SetPixKey(std::string_view v);
    TREZoPIXTipoChave PixKeyType() const { return PixKeyKind(PixKey()); }
    std::string AdditionalInfo() const { return fMerchantAccountInformation.GetValueID(2); }
    void SetAdditionalInfo(std::string_view v);
    int64_t pss() const;
    void Setpss(int64_t v);

protected:
    std::string GetAsString() const override;
    void ValidateTxId(const std::string& txid) override;
};

class TREZoPIXQRCodeDinamico : public TREZoBRCode {
public:
    TREZoPIXQRCodeDinamico();
    std::string URL() const { return fMerchantAccountInformation.GetValueID(25); }
    void SetURL(std::string_view v);

protected:
    std::string GetAsString() const override;
    void ValidateTxId(const std::string& txid) override;
    void AddDefaultValues() override;
};

}  // namespace quarv
