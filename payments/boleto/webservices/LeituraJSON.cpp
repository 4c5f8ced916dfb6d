#include "payments/boleto/webservices/LeituraJSON.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto::ws {

const json::TJSONValue* Achar(const json::TJSONObject& o, std::string_view chave) {
    if (const json::TJSONValue* v = o.Find(chave)) return v;
    for (const auto& [k, v] : o)
        if (rtl::SameTextAscii(k, chave)) return &v;
    return nullptr;
}

bool Tem(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = Achar(o, chave);
    return v && !v->IsNull();
}

std::string Texto(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = Achar(o, chave);
    if (!v) return {};
    if (v->IsString()) return v->AsString();
    if (v->IsNumber()) {
        const double d = v->AsDouble();
        if (std::trunc(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
        return NumeroTexto(d);
    }
    if (v->IsBoolean()) return v->AsBoolean() ? "true" : "false";
    return {};
}

double Numero(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = Achar(o, chave);
    if (!v) return 0;
    if (v->IsNumber()) return v->AsDouble();
    if (v->IsString()) {
        const std::string t = rtl::Trim(v->AsString());
        double d = 0;
        auto r = std::from_chars(t.data(), t.data() + t.size(), d);
        return r.ec == std::errc() ? d : 0;
    }
    return 0;
}

int Inteiro(const json::TJSONObject& o, std::string_view chave) { return static_cast<int>(std::trunc(Numero(o, chave))); }

namespace {

[[noreturn]] void invalido(const char* oQue, std::string_view chave, const std::string& texto) {
    throw EREZoBoletoWSException(std::string(oQue) + " em " + std::string(chave) + ": '" + texto + "'");
}

// Digits, at most one decimal mark with digits after it, the decimals past
// the ten-thousandth zeros.
bool formaDeValor(std::string_view t) {
    const size_t marca = t.find_first_of(".,");
    const std::string_view inteiro = t.substr(0, marca);
    const std::string_view fracao = marca == std::string_view::npos ? std::string_view() : t.substr(marca + 1);
    auto digitos = [](std::string_view s) {
        return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos;
    };
    // Some banks pad the digits with zeros ("00000000000015000").
    if (!digitos(inteiro) || inteiro.size() - std::min(inteiro.find_first_not_of('0'), inteiro.size()) > 14)
        return false;
    if (marca == std::string_view::npos) return true;
    return digitos(fracao) && (fracao.size() <= 4 || fracao.find_first_not_of('0', 4) == std::string_view::npos);
}

}  // namespace

rtl::Currency Valor(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = Achar(o, chave);
    if (!v || v->IsNull()) return rtl::Currency();
    std::string texto = v->IsString() ? rtl::Trim(v->AsString()) : v->ToJSON();
    if (!(v->IsString() || v->IsNumber()) || !formaDeValor(texto)) invalido("Valor inválido", chave, texto);
    for (char& c : texto)
        if (c == ',') c = '.';
    rtl::Currency c;
    if (!rtl::TryStrToCurr(texto, c, rtl::InvariantFormatSettings())) invalido("Valor inválido", chave, texto);
    return c;
}

rtl::TDateTime Data(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = Achar(o, chave);
    if (!v || v->IsNull()) return 0;
    const std::string texto = v->IsString() ? rtl::Trim(v->AsString()) : v->ToJSON();
    if (texto.empty() && v->IsString()) return 0;
    const rtl::TDateTime d = v->IsString() ? DataISOWS(texto) : rtl::TDateTime(0);
    const bool forma = texto.size() >= 10 && texto[4] == '-' && texto[7] == '-';
    if (double(d) == 0 || !forma) invalido("Data inválida", chave, texto);
    return d;
}

const json::TJSONObject* Objeto(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = Achar(o, chave);
    return v && v->IsObject() ? &v->AsObject() : nullptr;
}

const json::TJSONArray* Lista(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = Achar(o, chave);
    return v && v->IsArray() ? &v->AsArray() : nullptr;
}

}  // namespace quarv::boleto::ws
