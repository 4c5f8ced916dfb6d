#pragma once
// Reading the banks' answers: keys matched without regard to case. Each
// caller says whether the value must be there: a required one absent, null
// or empty raises "Campo obrigatório ausente na resposta do banco: <chave>"
// (EREZoBoletoWSException); an optional one absent reads as empty, zero or
// absent (Tem tells it apart). A value that is there is read by its form or
// refused naming its key, a value of another JSON type included (an object
// where a text is read), never read as zero or empty. The text readers serve
// the XML answers and the texts a JSON answer carries.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::boleto::ws {

const json::TJSONValue* Achar(const json::TJSONObject& o, std::string_view chave);
bool Tem(const json::TJSONObject& o, std::string_view chave);
enum class TPresenca : uint8_t { Opcional, Obrigatorio };
inline constexpr TPresenca Opcional = TPresenca::Opcional;
inline constexpr TPresenca Obrigatorio = TPresenca::Obrigatorio;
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

// A text, or a number or boolean written as text; an object or a list
// raises "Texto inválido em <chave>: '<json>'".
std::string Texto(const json::TJSONObject& o, std::string_view chave, TPresenca presenca = Opcional);
// A whole number: a JSON number without decimals or a text of one; absent,
// null or an empty text is 0; anything else raises "Número inválido em
// <chave>: '<texto>'".
int Inteiro(const json::TJSONObject& o, std::string_view chave, TPresenca presenca = Opcional);
// A number (a JSON number or a text of digits with at most one "."); absent,
// null or an empty text is 0; anything else raises as Inteiro.
double Numero(const json::TJSONObject& o, std::string_view chave, TPresenca presenca = Opcional);
// An amount: a JSON number or a text of digits with at most one decimal
// mark ("." or ","), no sign, no exponent, at most four decimals that are
// not zeros; absent or null is zero; anything else raises "Valor inválido
// em <chave>: '<texto>'".
rtl::Currency Valor(const json::TJSONObject& o, std::string_view chave, TPresenca presenca = Opcional);
// A date of its form (DataTexto); absent, null or empty is 0; a text that
// gives no date, or a value that is no text, raises "Data inválida em
// <chave>: '<texto>'".
rtl::TDateTime Data(const json::TJSONObject& o, std::string_view chave, TFormaDataWS forma = TFormaDataWS::ISO,
                    TPresenca presenca = Opcional);
inline rtl::TDateTime Data(const json::TJSONObject& o, std::string_view chave, TPresenca presenca) {
    return Data(o, chave, TFormaDataWS::ISO, presenca);
}
// An amount as a JSON number (reais, not cents) with its exact decimals.
inline json::TJSONValue Quantia(rtl::Currency c) { return json::TJSONValue(c); }

// The group of that key; null when it is absent or no object (list).
// Required: an absent one, or one of another type, raises "Grupo
// obrigatório ausente na resposta do banco: <chave>".
const json::TJSONObject* Objeto(const json::TJSONObject& o, std::string_view chave, TPresenca presenca = Opcional);
const json::TJSONArray* Lista(const json::TJSONObject& o, std::string_view chave, TPresenca presenca = Opcional);

}  // namespace quarv::boleto::ws
