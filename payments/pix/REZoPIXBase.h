#pragma once
// The base of the PIX library: the enumerations of the central bank's API
// with their text forms, the PIX exception, the rules of keys, txids,
// end-to-end ids and ISPB codes, the text forms of amounts and date-times,
// the CRC of the BR Code, and the contract of every JSON schema.
#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace json {
class TJSONObject;
}
namespace rtl {
class TMemIniFile;
}

namespace quarv {

enum class TREZoPIXAPIVersion {
    verNenhuma, verPropria, ver200, ver210, ver211, ver212, ver220, ver221, ver222, ver230, ver250, ver260, ver261,
    ver262
};
enum class TREZoPIXTipoChave { tchNenhuma, tchEmail, tchCPF, tchCNPJ, tchCelular, tchAleatoria };
enum class TREZoPIXStatusCobranca {
    stcNENHUM, stcATIVA, stcCONCLUIDA, stcREMOVIDA_PELO_USUARIO_RECEBEDOR, stcREMOVIDA_PELO_PSP
};
// stdDESCONHECIDO: a status the PSP gave that none of these is (a provider's
// own word): the refund was asked and is neither made nor refused for us.
enum class TREZoPIXStatusDevolucao { stdNENHUM, stdEM_PROCESSAMENTO, stdDEVOLVIDO, stdNAO_REALIZADO, stdDESCONHECIDO };
enum class TREZoPIXNaturezaDevolucao { ndNENHUMA, ndORIGINAL, ndRETIRADA };
enum class TREZoPIXModalidadeAgente { maNENHUM, maAGTEC, maAGTOT, maAGPSS };
enum class TREZoPIXTipoCobranca { tcoNenhuma, tcoCob, tcoCobV };

std::string PIXStatusCobrancaToString(TREZoPIXStatusCobranca v);
TREZoPIXStatusCobranca StringToPIXStatusCobranca(std::string_view s);
std::string PIXStatusDevolucaoToString(TREZoPIXStatusDevolucao v);
TREZoPIXStatusDevolucao StringToPIXStatusDevolucao(std::string_view s);
std::string PIXNaturezaDevolucaoToString(TREZoPIXNaturezaDevolucao v);
TREZoPIXNaturezaDevolucao StringToPIXNaturezaDevolucao(std::string_view s);
std::string PIXModalidadeAgenteToString(TREZoPIXModalidadeAgente v);
TREZoPIXModalidadeAgente StringToPIXModalidadeAgente(std::string_view s);
std::string PIXTipoCobrancaToString(TREZoPIXTipoCobranca v);
TREZoPIXTipoCobranca StringToPIXTipoCobranca(std::string_view s);

class EREZoPixException : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// The INI a request is loaded from: INI content when the text holds "[",
// "]" and "=", otherwise the name of an INI file, which must be a plausible
// name ("String INI informada não é válida.") of a file that exists
// ("Arquivo: %s não encontrado."). Raises EREZoPixException.
std::unique_ptr<rtl::TMemIniFile> PixIniDe(std::string_view aIniStr);

TREZoPIXTipoChave PixKeyKind(std::string_view chave);
std::string CheckPixKey(std::string_view chave);
std::string CheckTxId(std::string_view txid, int maximo, int minimo);
std::string CheckEndToEndId(std::string_view id);
std::string CheckIspb(int64_t ispb);
// A plain syntax check of an e-mail address (one "@", a dotted domain, no blanks).
bool PixEmailValido(std::string_view email);
std::string NewPixId();
std::string FormatAsGuid(std::string_view id);
// Two decimals, "." as separator, no thousands separator.
std::string AmountToPixText(rtl::Currency valor);
// "." or "," as decimal separator; all separators but the last are dropped;
// empty or unreadable gives 0.
rtl::Currency PixTextToAmount(std::string_view texto);
// CRC-16/CCITT-FALSE of the bytes (four upper-case hex digits).
std::string PixCRC16(std::string_view bytes);

// "yyyy-mm-ddThh:nn:ss.zzz" and the offset ("Z", "-03:00"); bias in minutes
// to add to the clock time to reach UTC.
std::string PixDateTimeToText(rtl::TDateTime dt, int bias);
rtl::TDateTime PixTextToDateTime(std::string_view texto);
// The bias of the text's suffix; -1 when it has none.
int PixTextToBias(std::string_view texto);
// Whether the text of a date and time ends with an offset ("Z", "-04:00"),
// and its bias when it does.
bool PixTextOffset(std::string_view texto, int& bias);
// A provider's date and time read strictly: "yyyy-mm-dd", "T" (or a blank),
// "hh:nn:ss", a fraction of any digits (to the millisecond), then nothing or
// an offset ("Z", "+hh:mm", "-hh:mm"); the clock time written and the
// offset's bias in minutes to add to reach UTC (none when the text has no
// offset). False for any other text.
bool PixLerDataHora(std::string_view texto, rtl::TDateTime& v, std::optional<int>& bias);
// The same for the field of an answer: a text that is no date and time is
// refused (EREZoPixException "Data e hora inválida em <campo>: '<texto>'").
rtl::TDateTime PixDataHoraDoCampo(std::string_view texto, std::string_view campo, std::optional<int>& bias);
// The instant of the text in UTC: its offset applied (a provider that
// answers in -04:00 and a station in another zone read one instant); a text
// without one is taken as it is.
rtl::TDateTime PixTextToUTC(std::string_view texto);
// The seconds a charge lasts, from its creation to its expiry, both of one
// clock: an expiry earlier than the creation is refused
// (EREZoPixException), naming both.
int SegundosAteExpiracao(rtl::TDateTime criacao, rtl::TDateTime expiracao);
std::string PixDateToText(rtl::TDateTime d);
rtl::TDateTime PixTextToDate(std::string_view texto);

// ---- Schema contract ------------------------------------------------------------------

// While one lives on this thread a PSP's answer is being read: a plain field
// a group declares required (TREZoPIXSchema::ExigirCampos) is refused
// absent, null or an empty text ("Campo ausente em <nome>"), except the
// fields the provider's own answers do not carry (its conversion into the
// API's answers has nothing to put there), each named "<group>.<field>",
// or the field alone for one of the answer's root or of a list's item.
class TLeituraRespostaPIX {
public:
    explicit TLeituraRespostaPIX(std::vector<std::string> naoInformados = {});
    ~TLeituraRespostaPIX();
    TLeituraRespostaPIX(const TLeituraRespostaPIX&) = delete;
    TLeituraRespostaPIX& operator=(const TLeituraRespostaPIX&) = delete;
    // Whether the field of this group must be there now.
    static bool Exige(std::string_view grupo, std::string_view campo);

private:
    std::vector<std::string> naoInformados_;
    TLeituraRespostaPIX* anterior_;
};

class TREZoPIXSchema {
public:
    explicit TREZoPIXSchema(std::string objectName = {}) : fpObjectName(std::move(objectName)) {}
    virtual ~TREZoPIXSchema() = default;
    TREZoPIXSchema(const TREZoPIXSchema&) = delete;
    TREZoPIXSchema& operator=(const TREZoPIXSchema&) = delete;

    bool IsBacen() const { return fIsBacen; }
    virtual void SetIsBacen(bool v) { fIsBacen = v; }
    const std::string& ObjectName() const { return fpObjectName; }
    // A group the answer holding it must carry (the API description's
    // "required"): reading refuses it absent or null ("Grupo ausente em
    // <nome>"). Set by the owner that holds it as such.
    bool Obrigatorio() const { return fObrigatorio; }
    void SetObrigatorio(bool v) { fObrigatorio = v; }
    // The plain fields the answer carries in this group (the description's
    // "required"), refused absent while a PSP's answer is read
    // (TLeituraRespostaPIX). Declared by the class, or by the owner that
    // holds the group as such (a group shared with the requests).
    void ExigirCampos(std::initializer_list<const char*> campos) {
        fCamposExigidos.insert(fCamposExigidos.end(), campos.begin(), campos.end());
    }

    std::string AsJSON() const;
    void SetAsJSON(std::string_view texto);

    virtual void Clear();
    virtual bool IsEmpty() const { return false; }
    virtual void AssignSchema(const TREZoPIXSchema& source);

    void WriteToJSon(json::TJSONObject& aJSon) const;
    void ReadFromJSon(const json::TJSONObject& aJSon);

protected:
    virtual void DoWriteToJSon(json::TJSONObject& aJSon) const;
    virtual void DoReadFromJSon(const json::TJSONObject& aJSon);
    [[noreturn]] void NaoImplementado(const char* metodo) const;

    bool fIsBacen = false;
    bool fObrigatorio = false;
    std::string fpObjectName;

private:
    void ConferirCampos(const json::TJSONObject& o) const;
    std::vector<std::string> fCamposExigidos;
};

class TREZoPIXSchemaArray {
public:
    explicit TREZoPIXSchemaArray(std::string arrayName) : fpArrayName(std::move(arrayName)) {}
    virtual ~TREZoPIXSchemaArray() = default;
    TREZoPIXSchemaArray(const TREZoPIXSchemaArray&) = delete;
    TREZoPIXSchemaArray& operator=(const TREZoPIXSchemaArray&) = delete;

    const std::string& ArrayName() const { return fpArrayName; }
    // A list the answer holding it must carry (the description's
    // "required"): reading refuses it absent or null ("Lista ausente em
    // <nome>"), and it is written even with no item.
    void SetObrigatoria(bool v) { fObrigatoria = v; }
    int Count() const { return static_cast<int>(itens_.size()); }
    void Clear() { itens_.clear(); }
    bool IsEmpty() const { return itens_.empty(); }
    void Delete(int i) { itens_.erase(itens_.begin() + i); }

    virtual TREZoPIXSchema* NewSchema();
    void Assign(const TREZoPIXSchemaArray& source);
    void WriteToJSon(json::TJSONObject& aJSon) const;
    void ReadFromJSon(const json::TJSONObject& aJSon);
    std::string AsJSON() const;
    void SetAsJSON(std::string_view texto);

protected:
    TREZoPIXSchema* Adicionar(std::unique_ptr<TREZoPIXSchema> s);
    TREZoPIXSchema* Item(int i) const { return itens_.at(static_cast<size_t>(i)).get(); }

    std::string fpArrayName;
    bool fObrigatoria = false;
    std::vector<std::unique_ptr<TREZoPIXSchema>> itens_;
};

// A typed array of schemas of class T (T(objectName) with an empty name).
template <class T>
class TREZoPIXArrayDe : public TREZoPIXSchemaArray {
public:
    using TREZoPIXSchemaArray::TREZoPIXSchemaArray;
    TREZoPIXSchema* NewSchema() override { return New(); }
    virtual T* New() { return static_cast<T*>(Adicionar(std::make_unique<T>(""))); }
    T& operator[](int i) const { return *static_cast<T*>(Item(i)); }
    T* Items(int i) const { return static_cast<T*>(Item(i)); }
    // The items in the order `antes` (a, b: a comes first) gives, equal
    // ones in the order they were read.
    template <class F>
    void Ordenar(F antes) {
        std::stable_sort(itens_.begin(), itens_.end(), [&](const auto& a, const auto& b) {
            return antes(*static_cast<const T*>(a.get()), *static_cast<const T*>(b.get()));
        });
    }
};

// ---- JSON helpers of the schemas ----------------------------------------------------------

namespace pixjson {
void Texto(json::TJSONObject& o, std::string_view chave, const std::string& v, bool sempre = false);
void Inteiro(json::TJSONObject& o, std::string_view chave, int64_t v, bool sempre = false);
void Flag(json::TJSONObject& o, std::string_view chave, bool v);
void Valor(json::TJSONObject& o, std::string_view chave, rtl::Currency v, bool sempre = false);
// Money as a JSON number (the order and payment APIs).
void Numero(json::TJSONObject& o, std::string_view chave, rtl::Currency v, bool sempre = false);
void DataHora(json::TJSONObject& o, std::string_view chave, rtl::TDateTime v, int bias, bool sempre = false);
void Data(json::TJSONObject& o, std::string_view chave, rtl::TDateTime v, bool sempre = false);

std::string LerTexto(const json::TJSONObject& o, std::string_view chave);
int64_t LerInteiro(const json::TJSONObject& o, std::string_view chave);
bool LerFlag(const json::TJSONObject& o, std::string_view chave);
// Money of a PSP's answer: absent is 0; a number or a string of digits
// with at most two decimals after a point; anything else (null, an object,
// "NaN", "0x1F", 1e3, 10.005, "-10.00") raises EREZoPixException "Valor
// inválido em <chave>: '<texto>'".
rtl::Currency LerValor(const json::TJSONObject& o, std::string_view chave);
// The same for an amount the answer must carry: absent or null raises
// "Valor ausente em <chave>".
rtl::Currency LerValorObrigatorio(const json::TJSONObject& o, std::string_view chave);
// A number that is not money (a quantity, a balance in cents): a finite
// number not negative, or a string of money's form; `presente` tells
// whether the key was there.
double LerNumeroValor(const json::TJSONObject& o, std::string_view chave, bool& presente);
// A date-time of the API (its offset kept apart in `bias`): absent, null or
// empty leaves them; a text that is no date and time is refused naming the
// field (PixDataHoraDoCampo).
void LerDataHora(const json::TJSONObject& o, std::string_view chave, rtl::TDateTime& v, int& bias);
rtl::TDateTime LerData(const json::TJSONObject& o, std::string_view chave);
}  // namespace pixjson

}  // namespace quarv
