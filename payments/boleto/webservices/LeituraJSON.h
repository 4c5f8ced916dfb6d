#pragma once
// Reading the banks' JSON answers: keys matched without regard to case, a
// missing key (or one of another type) read as empty, zero or absent. An
// amount or a date that is there is read by its form or refused naming its
// key (EREZoBoletoWSException), never read as zero.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"

namespace quarv::boleto::ws {

const json::TJSONValue* Achar(const json::TJSONObject& o, std::string_view chave);
bool Tem(const json::TJSONObject& o, std::string_view chave);
// A text, or a number or boolean written as text.
std::string Texto(const json::TJSONObject& o, std::string_view chave);
// A whole number (also from a text holding one); 0 otherwise.
int Inteiro(const json::TJSONObject& o, std::string_view chave);
double Numero(const json::TJSONObject& o, std::string_view chave);
// An amount: a JSON number or a text of digits with at most one decimal
// mark ("." or ","), no sign, no exponent, at most four decimals that are
// not zeros; absent or null is zero; anything else raises "Valor inválido
// em <chave>: '<texto>'".
rtl::Currency Valor(const json::TJSONObject& o, std::string_view chave);
// A date "YYYY-MM-DD" (and whatever follows it); absent, null or empty is
// 0; a text that gives no date raises "Data inválida em <chave>: '<texto>'".
rtl::TDateTime Data(const json::TJSONObject& o, std::string_view chave);
// An amount as a JSON number (reais, not cents) with its exact decimals.
inline json::TJSONValue Quantia(rtl::Currency c) { return json::TJSONValue(c); }

const json::TJSONObject* Objeto(const json::TJSONObject& o, std::string_view chave);
const json::TJSONArray* Lista(const json::TJSONObject& o, std::string_view chave);

}  // namespace quarv::boleto::ws
