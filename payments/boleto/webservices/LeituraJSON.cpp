/*
 * Turns the values of a bank's JSON or text answer into typed fields, refusing what does not have
 * the expected form. The readers of single values fetch through presente, which finds the key,
 * treats JSON null as absent and enforces required keys. They then check the written form before
 * converting, and a mismatch throws an exception naming the key and quoting the value. The text
 * readers trim first and share those same checks, so a date or an amount obeys one set of rules
 * from either source. Nothing is kept between calls.
 */
#include "payments/boleto/webservices/LeituraJSON.h"

#include <algorithm>
#include <charconv>
#include <cctype>
#include <cmath>
#include <limits>

#include "payments/boleto/webservices/REZoBoletoWS.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace quarv::boleto::ws {

// An exact key wins over one that differs only in case: with both "ID" and "id" present, asking
// for "id" gives "id". Failing that, the first case-blind match in the object's order is taken.
// The pointer refers into the object, so it must not outlive it.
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

namespace {

// Never returns, which is why callers such as Texto can end on it without a return statement. The
// message reads like "Valor inválido em valor: '1,2,3'".
[[noreturn]] void invalido(const char* oQue, std::string_view chave, std::string_view texto) {
    throw EREZoBoletoWSException(std::string(oQue) + " em " + std::string(chave) + ": '" + std::string(texto) + "'");
}

[[noreturn]] void ausente(const char* oQue, std::string_view chave) {
    throw EREZoBoletoWSException(std::string(oQue) + " obrigatório ausente na resposta do banco: " + std::string(chave));
}

// The value of the key, or null when it is absent or null; a required one
// absent, null or an empty text raises.
const json::TJSONValue* presente(const json::TJSONObject& o, std::string_view chave, TPresenca presenca) {
    const json::TJSONValue* v = Achar(o, chave);
    if (v && v->IsNull()) v = nullptr;
    // A blank text counts as missing only for a required key. For an optional one it is handed
    // back, and the reader decides: Inteiro reads it as 0, Valor refuses it.
    if (presenca == Obrigatorio && (!v || (v->IsString() && rtl::Trim(v->AsString()).empty())))
        ausente("Campo", chave);
    return v;
}

}  // namespace

std::string Texto(const json::TJSONObject& o, std::string_view chave, TPresenca presenca) {
    const json::TJSONValue* v = presente(o, chave, presenca);
    if (!v) return {};
    if (v->IsString()) return v->AsString();
    if (v->IsNumber()) {
        const double d = v->AsDouble();
        // Whole numbers below 1e15 are written plainly, so 17.0 gives "17". A double holds every
        // integer of that size exactly, and the cast cannot overflow.
        if (std::trunc(d) == d && std::fabs(d) < 1e15) return std::to_string(static_cast<int64_t>(d));
        return NumeroTexto(d);
    }
    if (v->IsBoolean()) return v->AsBoolean() ? "true" : "false";
    invalido("Texto inválido", chave, v->ToJSON());
}

namespace {

// An empty piece is false, so a missing part of a date, time or amount fails the same test as a
// wrong character.
bool digitos(std::string_view s) { return !s.empty() && s.find_first_not_of("0123456789") == std::string_view::npos; }

// Gives 0 for text without leading digits and reports no error, so callers check with digitos
// first. They pass at most four digits, far from overflowing an int.
int numero(std::string_view s) {
    int n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

// Digits, at most one decimal mark with digits after it, the decimals past
// the ten-thousandth zeros.
bool formaDeValor(std::string_view t) {
    // The split is at the first mark of either kind. A second mark falls into the decimals and
    // fails the digit test there, so "1.234,56" is refused.
    const size_t marca = t.find_first_of(".,");
    // Leading zeros do not count towards the limit of 14 digits: "00000000000015000" has 17 digits
    // but only 5 that count. For a part of zeros alone the std::min below makes the count 0.
    const std::string_view inteiro = t.substr(0, marca);
    const std::string_view fracao = marca == std::string_view::npos ? std::string_view() : t.substr(marca + 1);
    // Some banks pad the digits with zeros ("00000000000015000").
    if (!digitos(inteiro) || inteiro.size() - std::min(inteiro.find_first_not_of('0'), inteiro.size()) > 14)
        return false;
    if (marca == std::string_view::npos) return true;
    // Decimals past the fourth must be zeros, so nothing is rounded away: "12.34000" passes and
    // "12.34001" does not.
    return digitos(fracao) && (fracao.size() <= 4 || fracao.find_first_not_of('0', 4) == std::string_view::npos);
}

rtl::Currency valorDaForma(std::string texto, std::string_view chave) {
    if (!formaDeValor(texto)) invalido("Valor inválido", chave, texto);
    // The comma is changed only after the form is accepted, when at most one mark is left, because
    // the invariant settings read a point: "1500,50" becomes "1500.50".
    for (char& c : texto)
        if (c == ',') c = '.';
    rtl::Currency c;
    if (!rtl::TryStrToCurr(texto, c, rtl::InvariantFormatSettings())) invalido("Valor inválido", chave, texto);
    return c;
}

// "Z" or an offset "+hh", "+hhmm", "+hh:mm" (or "-"), or nothing.
bool fuso(std::string_view f) {
    if (f.empty() || f == "Z") return true;
    if (f[0] != '+' && f[0] != '-') return false;
    f.remove_prefix(1);
    // Only the form is checked. The offset is not applied to the time, so "10:00-03:00" stays
    // 10:00.
    return ((f.size() == 2 || f.size() == 4) && digitos(f)) ||
           (f.size() == 5 && f[2] == ':' && digitos(f.substr(0, 2)) && digitos(f.substr(3)));
}

// "hh:nn[:ss[.fff…]]" and a zone: the clock time written.
bool hora(std::string_view t, rtl::TDateTime& h) {
    if (t.size() < 5 || !digitos(t.substr(0, 2)) || t[2] != ':' || !digitos(t.substr(3, 2))) return false;
    int seg = 0, ms = 0;
    size_t i = 5;
    if (i < t.size() && t[i] == ':') {
        if (t.size() < i + 3 || !digitos(t.substr(i + 1, 2))) return false;
        seg = numero(t.substr(i + 1, 2));
        i += 3;
        if (i < t.size() && t[i] == '.') {
            size_t j = i + 1;
            while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) ++j;
            if (j == i + 1) return false;
            // The fraction is brought to milliseconds by padding or cutting to three digits: ".5"
            // gives 500 and ".123456" gives 123.
            ms = numero((std::string(t.substr(i + 1, std::min<size_t>(3, j - i - 1))) + "00").substr(0, 3));
            i = j;
        }
    }
    // Whatever is left must be a zone, which also refuses a fraction without seconds such as
    // "10:30.5". Ranges are left to TryEncodeTime, which refuses an hour of 25.
    return fuso(t.substr(i)) && rtl::TryEncodeTime(numero(t.substr(0, 2)), numero(t.substr(3, 2)), seg, ms, h);
}

bool data(std::string_view t, TFormaDataWS forma, rtl::TDateTime& d) {
    int a = 0, m = 0, dia = 0;
    std::string_view resto;
    switch (forma) {
    case TFormaDataWS::ISO:
    case TFormaDataWS::ISOHora:
        if (t.size() < 10 || !digitos(t.substr(0, 4)) || t[4] != '-' || !digitos(t.substr(5, 2)) || t[7] != '-' ||
            !digitos(t.substr(8, 2)))
            return false;
        a = numero(t.substr(0, 4)), m = numero(t.substr(5, 2)), dia = numero(t.substr(8, 2));
        resto = t.substr(10);
        break;
    case TFormaDataWS::BR:
        // Both separators must be the same, so "05/03.2024" is refused. The exact length leaves no
        // room for a time.
        if (t.size() != 10 || !digitos(t.substr(0, 2)) || (t[2] != '.' && t[2] != '/') || t[5] != t[2] ||
            !digitos(t.substr(3, 2)) || !digitos(t.substr(6, 4)))
            return false;
        dia = numero(t.substr(0, 2)), m = numero(t.substr(3, 2)), a = numero(t.substr(6, 4));
        break;
    case TFormaDataWS::Compacta:
        if ((t.size() != 8 && t.size() != 14) || !digitos(t)) return false;
        a = numero(t.substr(0, 4)), m = numero(t.substr(4, 2)), dia = numero(t.substr(6, 2));
        break;
    }
    // Digits alone do not make a date: TryEncodeDate refuses 31 February, and year 0 is refused
    // before it.
    if (a < 1 || !rtl::TryEncodeDate(a, m, dia, d)) return false;
    rtl::TDateTime h = 0;
    if (forma == TFormaDataWS::Compacta && t.size() == 14) {
        if (!rtl::TryEncodeTime(numero(t.substr(8, 2)), numero(t.substr(10, 2)), numero(t.substr(12, 2)), 0, h))
            return false;
    } else if (!resto.empty()) {
        // After an ISO date comes either a time or a bare zone, as in "2024-03-05Z". The time is
        // checked even where it is then left out, so a malformed one refuses the whole date.
        if (resto[0] == 'T' || resto[0] == ' ') {
            if (!hora(resto.substr(1), h)) return false;
        } else if (!fuso(resto)) {
            return false;
        }
    }
    // A TDateTime counts days, with the time as a fraction, so noon adds 0.5.
    if (forma != TFormaDataWS::ISO) d += h;
    return true;
}

}  // namespace

rtl::TDateTime DataTexto(std::string_view texto, std::string_view chave, TFormaDataWS forma) {
    const std::string t = rtl::Trim(texto);
    if (t.empty()) return 0;
    rtl::TDateTime d = 0;
    if (!data(t, forma, d)) invalido("Data inválida", chave, t);
    return d;
}

rtl::Currency ValorTexto(std::string_view texto, std::string_view chave) {
    std::string t = rtl::Trim(texto);
    return t.empty() ? rtl::Currency() : valorDaForma(std::move(t), chave);
}

int64_t InteiroTexto(std::string_view texto, std::string_view chave) {
    const std::string t = rtl::Trim(texto);
    if (t.empty()) return 0;
    const size_t sinal = t[0] == '-' || t[0] == '+' ? 1 : 0;
    int64_t n = 0;
    // A sign alone fails, since no digits follow it. Eighteen digits always fit in 64 bits;
    // leading zeros count towards that limit.
    if (!digitos(std::string_view(t).substr(sinal)) || t.size() - sinal > 18 || !rtl::TryStrToInt64(t, n))
        invalido("Número inválido", chave, t);
    return n;
}

int Inteiro(const json::TJSONObject& o, std::string_view chave, TPresenca presenca) {
    const json::TJSONValue* v = presente(o, chave, presenca);
    if (!v) return 0;
    int64_t n = 0;
    if (v->IsString()) {
        n = InteiroTexto(v->AsString(), chave);
    } else if (v->IsNumber() && std::trunc(v->AsDouble()) == v->AsDouble() && std::fabs(v->AsDouble()) < 1e15) {
        n = static_cast<int64_t>(v->AsDouble());
    } else {
        invalido("Número inválido", chave, v->ToJSON());
    }
    // The range is tested in 64 bits before narrowing, so "3000000000" is refused rather than
    // wrapped.
    if (n > std::numeric_limits<int>::max() || n < std::numeric_limits<int>::min())
        invalido("Número inválido", chave, std::to_string(n));
    return static_cast<int>(n);
}

double Numero(const json::TJSONObject& o, std::string_view chave, TPresenca presenca) {
    const json::TJSONValue* v = presente(o, chave, presenca);
    if (!v) return 0;
    if (v->IsNumber()) return v->AsDouble();
    const std::string t = v->IsString() ? rtl::Trim(v->AsString()) : v->ToJSON();
    if (v->IsString() && t.empty()) return 0;
    // Without a point, substr takes the whole text. Digits are needed on both sides of a point, so
    // "1.", ".5" and "1,5" are refused. So is a signed text, though a JSON number may be negative.
    const size_t ponto = t.find('.');
    double d = 0;
    if (!v->IsString() || !digitos(std::string_view(t).substr(0, ponto)) ||
        (ponto != std::string::npos && !digitos(std::string_view(t).substr(ponto + 1))) ||
        std::from_chars(t.data(), t.data() + t.size(), d).ec != std::errc())
        invalido("Número inválido", chave, t);
    return d;
}

rtl::Currency Valor(const json::TJSONObject& o, std::string_view chave, TPresenca presenca) {
    const json::TJSONValue* v = presente(o, chave, presenca);
    if (!v) return rtl::Currency();
    // A JSON number is checked by its written text, so it passes the same limits on digits and
    // decimals as an amount sent as text.
    std::string texto = v->IsString() ? rtl::Trim(v->AsString()) : v->ToJSON();
    if (!(v->IsString() || v->IsNumber())) invalido("Valor inválido", chave, texto);
    return valorDaForma(std::move(texto), chave);
}

rtl::TDateTime Data(const json::TJSONObject& o, std::string_view chave, TFormaDataWS forma, TPresenca presenca) {
    const json::TJSONValue* v = presente(o, chave, presenca);
    if (!v) return 0;
    if (!v->IsString()) invalido("Data inválida", chave, v->ToJSON());
    return DataTexto(v->AsString(), chave, forma);
}

const json::TJSONObject* Objeto(const json::TJSONObject& o, std::string_view chave, TPresenca presenca) {
    const json::TJSONValue* v = Achar(o, chave);
    if (v && v->IsObject()) return &v->AsObject();
    if (presenca == Obrigatorio) ausente("Grupo", chave);
    return nullptr;
}

const json::TJSONArray* Lista(const json::TJSONObject& o, std::string_view chave, TPresenca presenca) {
    const json::TJSONValue* v = Achar(o, chave);
    if (v && v->IsArray()) return &v->AsArray();
    if (presenca == Obrigatorio) ausente("Grupo", chave);
    return nullptr;
}

}  // namespace quarv::boleto::ws
