#include "payments/pix/REZoPIXBRCode.h"

#include <cstdio>

#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Encoding.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

std::string DoisDigitos(int v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", v);
    return buf;
}

bool Numerico2(std::u32string_view s, size_t pos, int& v) {
    if (pos + 2 > s.size()) return false;
    const char32_t a = s[pos], b = s[pos + 1];
    if (a < U'0' || a > U'9' || b < U'0' || b > U'9') return false;
    v = int(a - U'0') * 10 + int(b - U'0');
    return true;
}

bool SoImprimiveis(std::string_view s) {
    for (unsigned char c : s)
        if (c < 0x20 || c > 0x7E) return false;
    return true;
}

// The single-byte form the CRC covers (printable ASCII is already it).
std::string BytesCRC(const std::string& s) {
    return SoImprimiveis(s) ? s : rtl::FromUtf8(s, rtl::TEncoding::Windows1252);
}

}  // namespace

std::string TextoBRCode(std::string_view texto) {
    if (SoImprimiveis(texto)) return std::string(texto);
    const std::u32string cps = rtl::ToUtf32(rtl::RemoveAccents(texto));
    std::string r;
    r.reserve(cps.size());
    for (char32_t c : cps) r += (c >= 0x20 && c <= 0x7E) ? static_cast<char>(c) : ' ';
    return r;
}

// ---- TLV ------------------------------------------------------------------------------------

void TREZoTLV::SetV(std::string_view v) { fV = rtl::Copy(v, 1, 99); }
int TREZoTLV::L() const { return rtl::Length(fV); }
std::string TREZoTLV::AsString() const { return DoisDigitos(fT) + DoisDigitos(L()) + fV; }

void TREZoTLV::SetAsString(std::string_view s) {
    const std::u32string u = rtl::ToUtf32(s);
    int id = 0, tam = 0;
    if (!Numerico2(u, 0, id) || !Numerico2(u, 2, tam) || static_cast<int>(u.size()) - 4 != tam) {
        Clear();
        throw EREZoPixException("String TLV inválida");
    }
    fT = static_cast<uint8_t>(id);
    fV = rtl::FromUtf32(std::u32string_view(u).substr(4));
}

// ---- EMV list -------------------------------------------------------------------------------

std::string TREZoEMVList::GetValueID(int aId) const {
    if (aId >= 100 || aId < 0) throw EREZoPixException("O ID máximo para EMV é 99");
    const auto it = itens_.find(aId);
    return it == itens_.end() ? std::string() : it->second;
}

void TREZoEMVList::SetValueID(int aId, std::string_view aValue) {
    if (aId >= 100 || aId < 0) throw EREZoPixException("O ID máximo para EMV é 99");
    std::string v = TextoBRCode(aValue);
    if (v.size() >= 100) throw EREZoPixException("O tamanho máximo para conteúdo EMV é 99");
    if (v.empty()) itens_.erase(aId);
    else itens_[aId] = std::move(v);
}

void TREZoEMVList::Serializar(std::string& out) const {
    for (const auto& [id, valor] : itens_) {
        const std::string v = rtl::Trim(valor);
        if (v.empty()) continue;
        TREZoTLV t;
        t.SetT(static_cast<uint8_t>(id));
        t.SetV(v);
        out += t.AsString();
    }
}

std::string TREZoEMVList::GetAsString() const {
    std::string r;
    Serializar(r);
    return r;
}

void TREZoEMVList::SetAsStringImpl(std::string_view s) {
    itens_.clear();
    const std::string t = rtl::Trim(s);
    if (SoImprimiveis(t)) {   // one byte per character
        size_t p = 0;
        while (p + 1 < t.size()) {
            int id = 0, tam = 0;
            if (p + 4 > t.size() || !rtl::digitos::EhDigito(t[p]) || !rtl::digitos::EhDigito(t[p + 1]) ||
                !rtl::digitos::EhDigito(t[p + 2]) || !rtl::digitos::EhDigito(t[p + 3]))
                throw EREZoPixException("String EMV inválida");
            id = (t[p] - '0') * 10 + (t[p + 1] - '0');
            tam = (t[p + 2] - '0') * 10 + (t[p + 3] - '0');
            if (tam == 0) throw EREZoPixException("String EMV inválida");
            itens_[id] = t.substr(std::min(p + 4, t.size()), size_t(tam));
            p += size_t(tam) + 4;
        }
        return;
    }
    const std::u32string u = rtl::ToUtf32(t);
    size_t p = 0;
    while (p + 1 < u.size()) {
        int id = 0, tam = 0;
        if (!Numerico2(u, p, id) || !Numerico2(u, p + 2, tam) || tam == 0)
            throw EREZoPixException("String EMV inválida");
        const std::u32string_view valor = std::u32string_view(u).substr(std::min(p + 4, u.size()), size_t(tam));
        SetValueID(id, rtl::FromUtf32(valor));
        p += size_t(tam) + 4;
    }
}

// ---- BR Code --------------------------------------------------------------------------------

TREZoBRCode::TREZoBRCode() { TREZoBRCode::Clear(); }

void TREZoBRCode::Clear() {
    itens_.clear();
    fAdditionalDataField.Clear();
    fMerchantAccountInformation.Clear();
    fMerchantAccountOtherInformation.Clear();
    fUnreservedTemplates.Clear();
    AddDefaultValues();
}

void TREZoBRCode::Assign(const TREZoBRCode& s) {
    AssignList(s);
    fIgnoreErrors = s.fIgnoreErrors;
    fAdditionalDataField.AssignList(s.fAdditionalDataField);
    fMerchantAccountInformation.AssignList(s.fMerchantAccountInformation);
    fMerchantAccountOtherInformation.AssignList(s.fMerchantAccountOtherInformation);
    fUnreservedTemplates.AssignList(s.fUnreservedTemplates);
}

void TREZoBRCode::AddDefaultValues() {
    SetPayloadFormatIndicator(1);
    SetMerchantCategoryCode(0);
    SetTransactionCurrency(986);
    SetCountryCode("BR");
    SetTxId("***");
}

void TREZoBRCode::Erro(const std::string& msg) const {
    if (!fIgnoreErrors) throw EREZoPixException(msg);
}

int TREZoBRCode::Numero(int id) const { return rtl::StrToIntDef(GetValueID(id), 0); }

void TREZoBRCode::SetNumero(int id, int v, int digitos) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%0*d", digitos, v);
    SetValueID(id, buf);
}

void TREZoBRCode::SetMerchantAccountInformationCards(std::string_view v) {
    SetValueID(14, rtl::Copy(v, 1, 14));
}

void TREZoBRCode::SetMerchantCategoryCode(int v) {
    if (v != 0 && (v < 100 || v > 9999)) throw EREZoPixException("MCC fora da Faixa, 0100-9999");
    SetNumero(52, v, 4);
}

void TREZoBRCode::SetTransactionAmount(rtl::Currency v) {
    if (v <= rtl::Currency()) SetValueID(54, "");
    else SetValueID(54, AmountToPixText(v));
}

void TREZoBRCode::SetCountryCode(std::string_view v) {
    SetValueID(58, rtl::UpperCase(rtl::PadRight(rtl::Copy(v, 1, 2), 2)));
}

void TREZoBRCode::SetMerchantName(std::string_view v) {
    SetValueID(59, TextoBRCode(rtl::Copy(rtl::Trim(v), 1, 25)));
}

void TREZoBRCode::SetMerchantCity(std::string_view v) {
    SetValueID(60, TextoBRCode(rtl::Copy(rtl::Trim(v), 1, 15)));
}

void TREZoBRCode::SetPostalCode(std::string_view v) { SetValueID(61, rtl::SomenteNumeros(v)); }

void TREZoBRCode::SetTxId(std::string_view v) {
    const std::string t = rtl::Trim(v);
    if (t.empty() || t == "***") {
        fAdditionalDataField.SetValueID(5, "***");
        return;
    }
    ValidateTxId(t);
    fAdditionalDataField.SetValueID(5, t);
}

void TREZoBRCode::SetCRC16(std::string_view v) {
    std::string t = rtl::Copy(v, 1, 4);
    SetValueID(63, rtl::PadLeft(t, 4, '0'));
}

void TREZoBRCode::ValidateTxId(const std::string&) {}

void TREZoBRCode::VerificarObrigatorios() const {
    const auto obrigatorio = [this](bool falta, const char* nome) {
        if (falta) Erro(rtl::Format("Campo obrigatório, não informado: %s", {nome}));
    };
    obrigatorio(PayloadFormatIndicator() == 0, "PayloadFormatIndicator");
    obrigatorio(!Has(52), "MerchantCategoryCode");
    obrigatorio(TransactionCurrency() == 0, "TransactionCurrency");
    obrigatorio(rtl::Trim(CountryCode()).empty(), "CountryCode");
    obrigatorio(MerchantName().empty(), "MerchantName");
    obrigatorio(MerchantCity().empty(), "MerchantCity");
}

std::string TREZoBRCode::Montar() {
    VerificarObrigatorios();
    if (fMerchantAccountInformation.Count() > 0) {
        fMerchantAccountInformation.SetValueID(0, "br.gov.bcb.pix");
        std::string t = fMerchantAccountInformation.AsString();
        if (t.size() > 99) {
            const std::string info = fMerchantAccountInformation.GetValueID(2);
            const size_t excesso = t.size() - 99;
            fMerchantAccountInformation.SetValueID(2, info.size() > excesso ? info.substr(0, info.size() - excesso)
                                                                            : std::string());
            t = fMerchantAccountInformation.AsString();
        }
        SetValueID(26, t);
    } else {
        SetValueID(26, "");
    }
    const auto modelo = [this](TREZoEMVList& l, int id, bool comGui) {
        if (l.Count() > 0) {
            if (comGui) l.SetValueID(0, "br.com.other");
            SetValueID(id, l.AsString());
        } else {
            SetValueID(id, "");
        }
    };
    modelo(fMerchantAccountOtherInformation, 27, true);
    modelo(fAdditionalDataField, 62, false);
    modelo(fUnreservedTemplates, 80, true);

    itens_.erase(63);
    std::string r;
    r.reserve(256);
    Serializar(r);
    r += "6304";
    const std::string crc = PixCRC16(BytesCRC(r));
    itens_[63] = crc;
    return r + crc;
}

std::string TREZoBRCode::GetAsString() const { return const_cast<TREZoBRCode*>(this)->Montar(); }

void TREZoBRCode::SetAsStringImpl(std::string_view s) {
    const std::string texto = rtl::Trim(s);
    TREZoEMVList::SetAsStringImpl(texto);
    fMerchantAccountInformation.SetAsString(GetValueID(26));
    fMerchantAccountOtherInformation.SetAsString(GetValueID(27));
    fAdditionalDataField.SetAsString(GetValueID(62));
    fUnreservedTemplates.SetAsString(GetValueID(80));

    // The CRC element closes the payload and covers everything before its value.
    if (!Has(63)) {
        Erro("Campo obrigatório, não informado: CRC16");
        return;
    }
    // The last eight bytes are ASCII in a well-formed code ("6304" and four hex digits).
    if (texto.size() < 8 || texto.compare(texto.size() - 8, 4, "6304") != 0) {
        Erro("CRC16 do BR Code fora do final do código");
        return;
    }
    const std::string esperado = PixCRC16(BytesCRC(texto.substr(0, texto.size() - 4)));
    const std::string lido = rtl::UpperCase(texto.substr(texto.size() - 4));
    if (lido != esperado) Erro(rtl::Format("CRC16 do BR Code inválido: %s, esperado %s", {lido, esperado}));
}

// ---- Static code ----------------------------------------------------------------------------

TREZoPIXQRCodeEstatico::TREZoPIXQRCodeEstatico() { Clear(); }

void TREZoPIXQRCodeEstatico::SetPixKey(std::string_view v) {
    const std::string k = rtl::Trim(v);
    if (PixKeyKind(k) == TREZoPIXTipoChave::tchNenhuma) Erro(rtl::Format("Chave Inválida: %s", {k}));
    fMerchantAccountInformation.SetValueID(1, k);
}

void TREZoPIXQRCodeEstatico::SetAdditionalInfo(std::string_view v) {
    fMerchantAccountInformation.SetValueID(2, rtl::Trim(v));
}

int64_t TREZoPIXQRCodeEstatico::pss() const { return rtl::StrToInt64Def(fMerchantAccountInformation.GetValueID(3), 0); }

void TREZoPIXQRCodeEstatico::Setpss(int64_t v) {
    if (v <= 0) {
        fMerchantAccountInformation.SetValueID(3, "");
        return;
    }
    const std::string e = CheckIspb(v);
    if (!e.empty()) Erro(e);
    char buf[24];
    std::snprintf(buf, sizeof buf, "%08lld", static_cast<long long>(v));
    fMerchantAccountInformation.SetValueID(3, buf);
}

std::string TREZoPIXQRCodeEstatico::GetAsString() const {
    if (PixKey().empty()) Erro("Campo obrigatório, não informado: PixKey");
    return TREZoBRCode::GetAsString();
}

void TREZoPIXQRCodeEstatico::ValidateTxId(const std::string& txid) {
    const std::string e = CheckTxId(txid, 25, 0);
    if (!e.empty()) Erro(e);
}

// ---- Dynamic code ---------------------------------------------------------------------------

TREZoPIXQRCodeDinamico::TREZoPIXQRCodeDinamico() { Clear(); }

void TREZoPIXQRCodeDinamico::AddDefaultValues() {
    TREZoBRCode::AddDefaultValues();
    SetPointOfInformationMethod(12);
}

void TREZoPIXQRCodeDinamico::SetURL(std::string_view v) {
    std::string u = rtl::Trim(v);
    if (rtl::StartsText("https://", u)) u.erase(0, 8);
    fMerchantAccountInformation.SetValueID(25, u);
}

std::string TREZoPIXQRCodeDinamico::GetAsString() const {
    if (URL().empty()) Erro("Campo obrigatório, não informado: URL");
    return TREZoBRCode::GetAsString();
}

void TREZoPIXQRCodeDinamico::ValidateTxId(const std::string& txid) {
    const std::string e = CheckTxId(txid, 35, 26);
    if (!e.empty()) Erro(e);
}

}  // namespace quarv
