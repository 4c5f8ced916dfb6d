#include "payments/boleto/webservices/LeituraJSON.h"

#include <charconv>
#include <cmath>

#include "payments/boleto/webservices/REZoBoletoWS.h"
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

rtl::Currency Valor(const json::TJSONObject& o, std::string_view chave) {
    const json::TJSONValue* v = Achar(o, chave);
    return v ? v->AsCurrency() : rtl::Currency();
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
