#pragma once
// Reading the banks' JSON answers: keys matched without regard to case, a
// missing key (or one of another type) read as empty, zero or absent.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/json/Json.h"
#include "platform/rtl/Currency.h"

namespace quarv::boleto::ws {

const json::TJSONValue* Achar(const json::TJSONObject& o, std::string_view chave);
bool Tem(const json::TJSONObject& o, std::string_view chave);
// A text, or a number or boolean written as text.
std::string Texto(const json::TJSONObject& o, std::string_view chave);
// A whole number (also from a text holding one); 0 otherwise.
int Inteiro(const json::TJSONObject& o, std::string_view chave);
double Numero(const json::TJSONObject& o, std::string_view chave);
// An amount (a number, or a text holding one) read from its decimal text,
// to the nearest ten-thousandth; zero otherwise.
rtl::Currency Valor(const json::TJSONObject& o, std::string_view chave);
// An amount as a JSON number (reais, not cents) with its exact decimals.
inline json::TJSONValue Quantia(rtl::Currency c) { return json::TJSONValue(c); }

const json::TJSONObject* Objeto(const json::TJSONObject& o, std::string_view chave);
const json::TJSONArray* Lista(const json::TJSONObject& o, std::string_view chave);

}  // namespace quarv::boleto::ws
