#pragma once
// Reading the banks' answers: keys matched without regard to case, a
// missing key read as empty, zero or absent. An amount, a date or a number
// that is there is read by its form or refused naming its key
// (EREZoBoletoWSException), never read as zero. The text readers serve the
// XML answers and the texts a JSON answer carries.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::boleto::ws {

const json::TJSONValue* Achar(const json::TJSONObject& o, std::string_view chave);
bool Tem(const json::TJSONObject& o, std::string_view chave);
// The forms of the banks' dates.
enum class TFormaDataWS : uint8_t {
    ISO,        // "YYYY-MM-DD", a time after it ("T" or a blank, "hh:nn[:ss[.fff]]", "Z" or an offset) left out
    ISOHora,    // the same, its time kept (the clock time written, the offset left out)
    BR,         // "DD.MM.YYYY" or "DD/MM/YYYY"
    Compacta,   // "YYYYMMDD" or "YYYYMMDDhhnnss", its time kept
};
// A date of its form; empty is none (0); any other text raises "Data
// inválida em <chave>: '<texto>'".
rtl::TDateTime DataTexto(std::string_view texto, std::string_view chave, TFormaDataWS forma = TFormaDataWS::ISO);
// An amount of the form Valor reads; empty is none (zero); any other text
// raises "Valor inválido em <chave>: '<texto>'".
rtl::Currency ValorTexto(std::string_view texto, std::string_view chave);
// A whole number, a sign allowed; empty is 0; any other text raises
// "Número inválido em <chave>: '<texto>'".
int64_t InteiroTexto(std::string_view texto, std::string_view chave);

// A text, or a number or boolean written as text.
std::string Texto(const json::TJSONObject& o, std::string_view chave);
// A whole number: a JSON number without decimals or a text of one; absent,
// null or an empty text is 0; anything else raises "Número inválido em
// <chave>: '<texto>'".
int Inteiro(const json::TJSONObject& o, std::string_view chave);
// A number (a JSON number or a text of digits with at most one "."); absent,
// null or an empty text is 0; anything else raises as Inteiro.
double Numero(const json::TJSONObject& o, std::string_view chave);
// An amount: a JSON number or a text of digits with at most one decimal
// mark ("." or ","), no sign, no exponent, at most four decimals that are
// not zeros; absent or null is zero; anything else raises "Valor inválido
// em <chave>: '<texto>'".
rtl::Currency Valor(const json::TJSONObject& o, std::string_view chave);
// A date of its form (DataTexto); absent, null or empty is 0; a text that
// gives no date, or a value that is no text, raises "Data inválida em
// <chave>: '<texto>'".
rtl::TDateTime Data(const json::TJSONObject& o, std::string_view chave, TFormaDataWS forma = TFormaDataWS::ISO);
// An amount as a JSON number (reais, not cents) with its exact decimals.
inline json::TJSONValue Quantia(rtl::Currency c) { return json::TJSONValue(c); }

const json::TJSONObject* Objeto(const json::TJSONObject& o, std::string_view chave);
const json::TJSONArray* Lista(const json::TJSONObject& o, std::string_view chave);

}  // namespace quarv::boleto::ws
