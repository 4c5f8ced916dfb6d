/*
 * Turns the values of an NFS-e into XML elements, checking each against its length limits and
 * collecting alerts instead of stopping at the first bad field. The AdicionarCampo overloads pass
 * a value among themselves by field kind until it is text, and then Campo checks it and builds the
 * element. Number formatting has two parallel paths, one for double and one for the exact Currency
 * type. Configuracao sets the format choices from the provider's parameters, so it has to run
 * before code that relies on them. ConsolidarItensServico rewrites the note's service totals and
 * description from its items.
 */
#include "fiscal/nfse/REZoNFSeXGravarXml.h"

#include <charconv>
#include <cmath>
#include <type_traits>

#include "fiscal/dfe/REZoDFeUtil.h"
#include "fiscal/dfe/REZoException.h"
#include "fiscal/nfse/REZoNFSeXProvider.h"
#include "fiscal/nfse/REZoNFSeXServicos.h"
#include "platform/json/Json.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Strings.h"

namespace quarv::nfse {

namespace {

constexpr std::string_view MsgNenhumValor = "Nenhum valor informado";
constexpr std::string_view MsgMenor = "Tamanho menor que o mínimo permitido";
constexpr std::string_view MsgMaior = "Tamanho maior que o máximo permitido";
constexpr std::string_view MsgInvalido = "Conteúdo inválido";

// The result -1 marks a kind without fixed decimals; callers test for >= 0 to tell decimal kinds
// from the rest.
int CasasDecimais(TTipoCampoNFSe tipo) {
    switch (tipo) {
        case fkDe2: return 2;
        case fkDe3: return 3;
        case fkDe4: return 4;
        case fkDe5: return 5;
        case fkDe6: return 6;
        case fkDe7: return 7;
        case fkDe8: return 8;
        case fkDe10: return 10;
        default: return -1;
    }
}

// fkDatHor counts as a date although it carries a time, so whether it is empty depends on its day
// part.
bool EhData(TTipoCampoNFSe t) {
    return t == fkDat || t == fkDatHor || t == fkDatDigitos || t == fkDatBR;
}
bool EhHora(TTipoCampoNFSe t) { return t == fkHor || t == fkHorDigitos; }

// Pads on the left and never cuts: "7" with a minimum of 3 gives "007", while a longer text, or a
// minimum of zero or less, leaves the text as it is.
std::string Zeros(std::string s, int minimo) {
    if (static_cast<int>(s.size()) < minimo) s.insert(0, static_cast<size_t>(minimo) - s.size(), '0');
    return s;
}

std::string Dois(int v) { return Zeros(std::to_string(v), 2); }

// The kind picks the layout: 5 March 2024, 14:07:09 gives "2024-03-05" for fkDat, "20240305" for
// fkDatDigitos, "05/03/2024" for fkDatBR and "140709" for fkHorDigitos. A kind that is neither
// date nor time gives an empty text.
std::string TextoData(rtl::TDateTime d, TTipoCampoNFSe tipo) {
    int a = 0, m = 0, dia = 0, h = 0, n = 0, s = 0, ms = 0;
    rtl::DecodeDateTime(d, a, m, dia, h, n, s, ms);
    const std::string ano = Zeros(std::to_string(a), 4);
    switch (tipo) {
        case fkDat: return ano + "-" + Dois(m) + "-" + Dois(dia);
        case fkDatHor: return ano + "-" + Dois(m) + "-" + Dois(dia) + "T" + Dois(h) + ":" + Dois(n) + ":" + Dois(s);
        case fkDatDigitos: return ano + Dois(m) + Dois(dia);
        case fkDatBR: return Dois(dia) + "/" + Dois(m) + "/" + ano;
        case fkHor: return Dois(h) + ":" + Dois(n) + ":" + Dois(s);
        case fkHorDigitos: return Dois(h) + Dois(n) + Dois(s);
        default: return {};
    }
}

// Whether v has more than casas places (beyond the noise of binary arithmetic).
bool CasasExcedidas(double v, int casas) {
    // Infinity and NaN raise no complaint about places, since TextoDecimal writes them as zero.
    if (!std::isfinite(v)) return false;
    static constexpr double Potencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
    const double escala = casas >= 0 && casas <= 10 ? Potencias[casas] : std::pow(10.0, casas);
    const double x = v * escala;
    // The tolerance grows with the scaled value, because binary error does too. With two places,
    // 0.07 scales to 7 plus a tiny error and passes, while 1.005 scales to about 100.5, half a
    // unit from a whole number, and counts as exceeding.
    return std::fabs(x - std::round(x)) > 1e-6 * std::max(1.0, std::fabs(x));
}

// Fixed decimals, halves away from zero on the decimal value.
std::string TextoDecimal(double v, int casas, std::string_view separador, bool suprimir) {
    if (!std::isfinite(v)) v = 0;
    // A value a hair from its places needs no decimal rounding: the fixed
    // conversion below gives the same digits.
    double r = v;
    if (casas < 0 || casas > 10) {
        r = rtl::SimpleRoundTo(v, -casas);
    } else {
        static constexpr double Potencias[] = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10};
        const double x = v * Potencias[casas];
        // The test is written as a negated <= so that values which are not clearly on their places
        // go through decimal rounding first.
        if (!(std::fabs(x - std::round(x)) <= 1e-6)) {
            // Shortcut for a value already on its places: below 9e15 the scaled number is exact
            // enough to be handled as an integer, so its digits can be split directly.
            r = rtl::SimpleRoundTo(v, -casas);
        } else if (!suprimir && std::fabs(x) < 9e15) {
            // The digits of the whole number of places, the point put in.
            const long long n = std::llround(x);
            char buf[32];
            // The sign is set aside so that zero padding lands after it and not before it.
            auto res = std::to_chars(buf, buf + sizeof buf, n < 0 ? -n : n);
            std::string d(buf, res.ptr);
            // At least one digit must stand before the separator. For 0.05 with two places n is 5,
            // and "5" is padded to "005", which splits into "0" and "05".
            if (d.size() <= static_cast<size_t>(casas)) d.insert(0, static_cast<size_t>(casas) + 1 - d.size(), '0');
            std::string t;
            t.reserve(d.size() + 3);
            if (n < 0) t += '-';
            t.append(d, 0, d.size() - static_cast<size_t>(casas));
            if (casas > 0) {
                t += separador;
                t.append(d, d.size() - static_cast<size_t>(casas));
            }
            return t;
        }
    }
    // With suppression on, a whole value loses its separator and decimals: 12.00 becomes "12", but
    // 12.50 goes on and keeps both places.
    if (suprimir && r == std::trunc(r)) {
        char buf[32];
        auto res = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(r));
        return std::string(buf, res.ptr);
    }
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, r, std::chars_format::fixed, casas);
    std::string t(buf, res.ptr);
    // A small negative value can round to "-0.00"; a text made only of zeros, point and sign loses
    // the minus.
    if (t.find_first_not_of("-0.") == std::string::npos && !t.empty() && t[0] == '-') t.erase(0, 1);
    if (separador != ".") {
        const size_t p = t.find('.');
        if (p != std::string::npos) t.replace(p, 1, separador);
    }
    return t;
}

// Raw() counts ten-thousandths, so with two places the unit is 100. An amount of 1.2345 has raw
// value 12345, leaves 45 over, and exceeds its places. With four or more places the unit stays 1
// and nothing can exceed.
bool CasasExcedidas(rtl::Currency v, int casas) {
    int64_t unidade = 1;
    for (int i = casas; i < 4; ++i) unidade *= 10;
    return v.Raw() % unidade != 0;
}

// The same for an amount, on its exact value.
std::string TextoDecimal(rtl::Currency v, int casas, std::string_view separador, bool suprimir) {
    // Currency holds four decimals, so rounding is needed only for fewer than that; a negative
    // count is treated as zero places.
    if (casas < 4) v = rtl::RoundCurrHalfUp(v, casas < 0 ? 0 : casas);
    const int64_t raw = v.Raw();
    // Negating in unsigned arithmetic gives a correct magnitude even for the lowest int64_t, whose
    // positive counterpart does not fit in the signed type.
    const uint64_t u = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    const unsigned frac = static_cast<unsigned>(u % rtl::Currency::Scale);
    std::string t = raw < 0 ? "-" : "";
    t += std::to_string(u / rtl::Currency::Scale);
    if (casas <= 0 || (suprimir && frac == 0)) return t;
    std::string d = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                     char('0' + frac % 10)};
    // Cuts or extends the four digits to the requested places. The cut drops nothing but zeros,
    // because the amount was rounded above: 1.5 with two places has the digits "5000", cut to
    // "50", giving "1.50". Beyond four places zeros are appended.
    d.resize(static_cast<size_t>(casas), '0');
    t += separador;
    return t + d;
}

}  // namespace

// Without a precision, to_chars writes the fewest digits that read back as the same double, and
// the fixed format keeps exponents out: 0.1 gives "0.1" and 5.0 gives "5".
std::string NumeroCurto(double v, std::string_view separador) {
    if (!std::isfinite(v)) v = 0;
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    std::string t(buf, r.ptr);
    if (separador != ".") {
        const size_t p = t.find('.');
        if (p != std::string::npos) t.replace(p, 1, separador);
    }
    return t;
}

std::string NumeroCurto(rtl::Currency v, std::string_view separador) {
    std::string t = TextoDecimal(v, 4, separador, true);
    // Trailing zeros are stripped only behind a separator. 1.5 arrives as "1.5000" and becomes
    // "1.5", whereas 100 arrives without decimals and must keep its zeros. An empty separator is
    // skipped because find would match it at position 0.
    if (const size_t p = t.find(separador); p != std::string::npos && !separador.empty()) {
        const size_t fim = t.find_last_not_of('0');
        t.erase(fim == p + separador.size() - 1 ? p : fim + 1);
    }
    return t;
}

// Stores addresses, not copies: the provider and the note must outlive the writer, and changes
// made through FNFSe reach the caller's note.
TNFSeWClass::TNFSeWClass(IREZoNFSeXProvider& provedor, TNFSe& nfse) : FNFSe(&nfse), FProvedor(&provedor) {}

// Joins the alerts in the order they were raised, with a line break between them and none after
// the last.
std::string TNFSeWClass::Alertas() const {
    std::string r;
    for (const auto& a : FAlertas) {
        if (!r.empty()) r += "\r\n";
        r += a;
    }
    return r;
}

// There is no layout at this level, so calling it raises an exception that carries the name from
// NomeClasse.
bool TNFSeWClass::GerarXml() { throw EREZoDFeException(NomeClasse() + ".GerarXml, não implementado"); }

void TNFSeWClass::Configuracao() {
    FormatoEmissao = fkDatHor;
    FormatoCompetencia = fkDatHor;
    FormatoDiscriminacao = fdNenhum;
    FormatoItemListaServico = 0;
    const TREZoNFSeXConfigParams& p = FProvedor->ConfigGeral().Params;
    // These tests are not exclusive and the last match wins. If several parameters are present,
    // mode 4 beats 2, 2 beats 3, and 3 beats 1, so reordering the lines changes the result.
    // FormatarItemServico interprets the modes.
    if (p.TemParametro("NaoFormatarItemServico")) FormatoItemListaServico = 1;
    if (p.TemParametro("NaoFormatarItemServicoSemZeroEsquerda")) FormatoItemListaServico = 3;
    if (p.TemParametro("FormatarItemServicoSemZeroEsquerda")) FormatoItemListaServico = 2;
    if (p.TemParametro("FormatarItemServicoNaoSeAplica")) FormatoItemListaServico = 4;
    FormatoAliquota = p.TemParametro("Aliquota2Casas") ? fkDe2 : fkDe4;
    DivAliq100 = p.TemParametro("Dividir100");
    TamMinExigibilidadeISS = 1;
    TamMaxExigibilidadeISS = 1;
    OcorrenciaItemListaServico = 1;
    GerarIDRps = false;
    GerarNSRps = true;
}

// Before a document exists the result is an empty text, not an error.
std::string TNFSeWClass::ObterXml() const { return FDocumento ? FDocumento->ToXml(FOpcoes.IdentarXML ? 2 : 0) : std::string(); }

std::string TNFSeWClass::ObterConteudoTxt() const { return ConteudoTxt.Count() ? ConteudoTxt.Text() : std::string(); }

// A prefix is joined with a colon, so prefix "a" and name "Cnpj" give "a:Cnpj"; the caller owns
// the new element.
xml::TXmlElementoPtr TNFSeWClass::CriarElemento(std::string_view nome) const {
    if (!PrefixoElementos.empty()) return std::make_unique<xml::TXmlElemento>(PrefixoElementos + ":" + std::string(nome));
    return std::make_unique<xml::TXmlElemento>(std::string(nome));
}

void TNFSeWClass::AdicionarAlerta(std::string_view id, std::string_view nome, std::string_view descricao,
                                  std::string_view alerta) {
    // A blank message adds nothing to the list.
    if (rtl::Trim(alerta).empty()) return;
    std::string s = FOpcoes.FormatoAlerta;
    auto trocar = [&s](std::string_view de, std::string_view para) {
        // The search resumes after the inserted text, so a value that contains its own marker
        // cannot loop forever. With a format of "%ID%: %MSG%" and id "#34", the alert starts with
        // "#34: ".
        for (size_t p = 0; (p = s.find(de, p)) != std::string::npos; p += para.size()) s.replace(p, de.size(), para);
    };
    trocar("%TAG%", nome);
    trocar("%ID%", id);
    trocar("%MSG%", alerta);
    trocar("%DESCRICAO%", rtl::Trim(descricao));
    FAlertas.push_back(std::move(s));
}

// Common last step of the AdicionarCampo overloads. The caller decides through vazio whether the
// value counts as missing, since a zero or a midnight may or may not. An ocorrencia of 1 means
// required. The result can be null, which means there is no element to add.
xml::TXmlElementoPtr TNFSeWClass::Campo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome, int min,
                                        int max, int ocorrencia, std::string texto, bool vazio,
                                        std::string_view original, std::string_view descricao, bool tratar,
                                        std::string_view atributo) {
    const std::string_view n = rtl::TrimView(nome);
    const std::string_view i = rtl::TrimView(id);
    // The limits count digits, and the separator takes one more character. A decimal field limited
    // to 1..15 is therefore checked as 2..16 unless decimals are suppressed.
    if (CasasDecimais(tipo) >= 0 && !FOpcoes.SuprimirDecimais) {
        ++min;
        ++max;
    }
    const int tamanho = rtl::Length(texto);
    std::string_view msg;
    bool comValor = false;
    // A missing value is reported only for a required field with a positive minimum. The
    // short-text check below passes over one-character texts: with a minimum of 5, "ab" is
    // reported and "a" is not.
    if (ocorrencia == 1 && vazio && min > 0) {
        msg = MsgNenhumValor;
    } else if (!vazio && tamanho < min && tamanho > 1) {
        msg = MsgMenor;
        comValor = true;
    }
    if (!vazio && tamanho > max) {
        msg = MsgMaior;
        comValor = true;
    }
    if (!msg.empty()) {
        // The value shown in brackets is the original text if there is one, else the number lent
        // by CampoNumerico. That way a number is formatted for display only when an alert needs
        // it.
        if (comValor)
            AdicionarAlerta(i, n, descricao,
                            std::string(msg) + " [" +
                                (!original.empty() ? std::string(original)
                                 : FValorAlerta    ? NumeroCurto(*FValorAlerta)
                                 : FMoedaAlerta    ? NumeroCurto(*FMoedaAlerta)
                                                   : std::string()) +
                                "]");
        else
            AdicionarAlerta(i, n, descricao, msg);
    }
    // Validation stops here, after the alerts are recorded and before an element is built, so in
    // this mode even a valid field gives null.
    if (FOpcoes.SomenteValidar) return nullptr;
    // An empty optional field is left out, while an empty required one still yields an element
    // without text.
    if (ocorrencia != 1 && vazio) return nullptr;
    auto e = CriarElemento(n);
    if (!vazio) {
        // Text that went through LimparTextoXml is marked ConteudoBruto and untreated text is not;
        // the flag has to stay paired with the cleaning.
        if (tratar && tipo != fkStrOrig) {
            e->Texto = LimparTextoXml(texto, FOpcoes.RetirarEspacos, FOpcoes.RetirarAcentos, true,
                                      FOpcoes.QuebradeLinha);
            e->ConteudoBruto = true;
        } else {
            e->Texto = std::move(texto);
        }
    }
    const std::string a = rtl::Trim(atributo);
    if (!a.empty()) {
        // The attribute comes as one name=value pair, split at the first equals sign, and a
        // matching pair of quotes around the value is removed. For example, Id="a=b" sets Id to
        // a=b. A text without an equals sign sets nothing.
        const size_t igual = a.find('=');
        if (igual != std::string::npos) {
            std::string valor = rtl::Trim(std::string_view(a).substr(igual + 1));
            if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
                valor = valor.substr(1, valor.size() - 2);
            e->SetAtributo(rtl::Trim(std::string_view(a).substr(0, igual)), valor);
        }
    }
    return e;
}

xml::TXmlElementoPtr TNFSeWClass::AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome,
                                                 int min, int max, int ocorrencia, std::string_view valor,
                                                 std::string_view descricao, bool tratar, std::string_view atributo) {
    // A negative ocorrencia switches the field off completely: no element and no alert.
    if (ocorrencia < 0) return nullptr;
    switch (tipo) {
        case fkInt:
        case fkInt64: {
            int64_t v = 0;
            const std::string_view t = Aparar(valor);
            auto r = std::from_chars(t.data(), t.data() + t.size(), v);
            // The whole text has to be a number that fits in int64_t; "12a", an empty text or an
            // overflow counts as 0. Zeros on the left are lost here and restored up to min by the
            // integer overload.
            if (r.ec != std::errc() || r.ptr != t.data() + t.size()) v = 0;
            return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, v, descricao, tratar, atributo);
        }
        default:
            if (CasasDecimais(tipo) >= 0) {
                double v = 0;
                // The text is read with invariant settings, independent of the output separator;
                // what cannot be read becomes 0.
                if (!rtl::TryStrToFloat(Aparar(valor), v, rtl::InvariantFormatSettings())) v = 0;
                return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, v, descricao, tratar, atributo);
            }
            break;
    }
    std::string texto;
    // fkStrOrig keeps outer spaces and skips the cleaning in Campo, while the other text kinds are
    // trimmed first.
    if (tipo == fkStrOrig) {
        texto = std::string(valor);
    } else {
        texto = std::string(Aparar(valor));
        // A non-digit in an fkEsp field raises an alert, but the field is still written.
        if (tipo == fkEsp && !texto.empty() && !rtl::IsDigits(texto)) AdicionarAlerta(id, nome, descricao, MsgInvalido);
        // "42" with min 5 becomes "00042". An empty text is not padded, otherwise a missing value
        // would turn into zeros and no longer count as empty.
        if (tipo == fkNumStr && !texto.empty()) texto = Zeros(texto, min);
    }
    const bool vazio = texto.empty();
    return Campo(tipo, id, nome, min, max, ocorrencia, texto, vazio, valor, descricao, tratar, atributo);
}

xml::TXmlElementoPtr TNFSeWClass::AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome,
                                                 int min, int max, int ocorrencia, int64_t valor,
                                                 std::string_view descricao, bool tratar, std::string_view atributo) {
    if (ocorrencia < 0) return nullptr;
    if (CasasDecimais(tipo) >= 0)
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, static_cast<double>(valor), descricao, tratar,
                              atributo);
    // Text kinds go to the string overload, which sends only fkInt, fkInt64 and the decimal kinds
    // onward, so the two cannot call each other endlessly.
    if (tipo != fkInt && tipo != fkInt64)
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, std::string_view(std::to_string(valor)),
                              descricao, tratar, atributo);
    // The minus sign uses one position of the minimum: with min 3, 5 gives "005" and -5 gives
    // "-05".
    std::string texto = valor < 0 ? "-" + Zeros(std::to_string(-valor), min - 1) : Zeros(std::to_string(valor), min);
    // Zero counts as empty only when ocorrencia is 0; a required field writes it.
    return Campo(tipo, id, nome, min, max, ocorrencia, texto, valor == 0 && ocorrencia == 0, std::to_string(valor),
                 descricao, false, atributo);
}

xml::TXmlElementoPtr TNFSeWClass::AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome,
                                                 int min, int max, int ocorrencia, double valor,
                                                 std::string_view descricao, bool tratar, std::string_view atributo) {
    if (ocorrencia < 0) return nullptr;
    if (EhData(tipo)) {
        // A date is empty when its day number is 0, so a value holding just a time, such as 0.5,
        // gives no date even for fkDatHor.
        const bool vazio = std::trunc(valor) == 0;
        return Campo(tipo, id, nome, min, max, ocorrencia, vazio ? std::string() : TextoData(valor, tipo), vazio,
                     vazio ? std::string() : TextoData(valor, tipo), descricao, false, atributo);
    }
    if (EhHora(tipo)) {
        const std::string t = TextoData(valor, fkHor);
        // Midnight stands for "no time". The test uses the formatted text, so whatever formats as
        // 00:00:00 counts as empty, whichever time kind was asked for.
        const bool vazio = t == "00:00:00";
        return Campo(tipo, id, nome, min, max, ocorrencia, vazio ? std::string() : TextoData(valor, tipo), vazio, t,
                     descricao, false, atributo);
    }
    if (tipo == fkInt || tipo == fkInt64) {
        // The fraction is dropped, not rounded: 7.9 gives 7. A magnitude of 9e18 or more, or NaN,
        // becomes 0, because the cast to int64_t could not represent it.
        const double i = std::trunc(valor);
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia,
                              (std::fabs(i) < 9e18) ? static_cast<int64_t>(i) : int64_t{0}, descricao, tratar,
                              atributo);
    }
    return CampoNumerico(tipo, id, nome, min, max, ocorrencia, valor, descricao, tratar, atributo);
}

// A number or an amount in a text field or at the places of its kind.
template <class T>
xml::TXmlElementoPtr TNFSeWClass::CampoNumerico(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome,
                                                int min, int max, int ocorrencia, const T& valor,
                                                std::string_view descricao, bool tratar, std::string_view atributo) {
    const int casas = CasasDecimais(tipo);
    // A number in a kind without fixed places is written in its shortest form and then follows the
    // rules for text.
    if (casas < 0)
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, std::string_view(NumeroCurto(valor)), descricao,
                              tratar, atributo);
    // Too many decimals only raise an alert; the value is still rounded and written.
    if (CasasExcedidas(valor, casas))
        AdicionarAlerta(id, nome, descricao, "Numero máximo de casas decimais permitidas " + std::to_string(casas));
    std::string texto = TextoDecimal(valor, casas, FOpcoes.SeparadorDecimal, FOpcoes.SuprimirDecimais);
    // Padding allows for the separator just as Campo does: 1.5 as fkDe2 with min 5 gives "1.50",
    // padded to the six characters "001.50".
    texto = Zeros(texto, min + (FOpcoes.SuprimirDecimais ? 0 : 1));
    // Lends the value to Campo for its alert text. The pointer refers to the caller's argument, so
    // it is cleared before returning; left set, it would dangle and later alerts could show the
    // wrong number.
    if constexpr (std::is_same_v<T, double>) FValorAlerta = &valor;
    else FMoedaAlerta = &valor;
    // The empty original makes Campo fall back on the lent pointer. As with integers, zero is
    // missing only at ocorrencia 0.
    xml::TXmlElementoPtr r =
        Campo(tipo, id, nome, min, max, ocorrencia, texto, valor == T() && ocorrencia == 0, {}, descricao, false, atributo);
    FValorAlerta = nullptr;
    FMoedaAlerta = nullptr;
    return r;
}

xml::TXmlElementoPtr TNFSeWClass::AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome,
                                                 int min, int max, int ocorrencia, rtl::Currency valor,
                                                 std::string_view descricao, bool tratar, std::string_view atributo) {
    if (ocorrencia < 0) return nullptr;
    if (EhData(tipo) || EhHora(tipo))   // not money: a day count read as one
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, valor.ToDouble(), descricao, tratar, atributo);
    // An integer kind drops the decimals of the amount: 7.90 gives 7.
    if (tipo == fkInt || tipo == fkInt64)
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, static_cast<int64_t>(valor.Trunc()), descricao,
                              tratar, atributo);
    // The amount stays a Currency all the way to its text, so no binary rounding enters.
    return CampoNumerico(tipo, id, nome, min, max, ocorrencia, valor, descricao, tratar, atributo);
}

xml::TXmlElementoPtr TNFSeWClass::AdicionarCampo(TTipoCampoNFSe tipo, std::string_view id, std::string_view nome,
                                                 int min, int max, int ocorrencia, bool valor,
                                                 std::string_view descricao, bool tratar, std::string_view atributo) {
    if (ocorrencia < 0) return nullptr;
    // Other kinds receive "1" or "0". As fkInt, false becomes the number 0 and is therefore
    // omitted at ocorrencia 0.
    if (tipo != fkBool)
        return AdicionarCampo(tipo, id, nome, min, max, ocorrencia, std::string_view(valor ? "1" : "0"), descricao,
                              tratar, atributo);
    // For fkBool the value is never treated as empty, so false is written even in an optional
    // field.
    const std::string t = valor ? "true" : "false";
    return Campo(tipo, id, nome, min, max, ocorrencia, t, false, t, descricao, false, atributo);
}

// The number is reduced to its digits and the series appended unchanged: number "12" and series
// "A" give "Rps_12A". DefinirIDDeclaracao writes the same field, so the later call wins.
void TNFSeWClass::DefinirIDRps() {
    FNFSe->InfID.ID = "Rps_" + rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
}

void TNFSeWClass::DefinirIDDeclaracao() {
    FNFSe->InfID.ID = "Dec_" + rtl::SomenteNumeros(FNFSe->IdentificacaoRps.Numero) + FNFSe->IdentificacaoRps.Serie;
}

xml::TXmlElementoPtr TNFSeWClass::GerarCNPJ(std::string_view cnpj) {
    return AdicionarCampo(fkStr, "#34", "Cnpj", 14, 14, 1, std::string_view(rtl::CaracteresCPFCNPJ(cnpj)), "CNPJ(MF)");
}

xml::TXmlElementoPtr TNFSeWClass::GerarCPFCNPJ(std::string_view cpfCnpj) {
    auto grupo = CriarElemento("CpfCnpj");
    const std::string digitos = rtl::CaracteresCPFCNPJ(cpfCnpj);
    // More than 11 characters after cleaning means a CNPJ. Everything else goes to Cpf, including
    // an empty document, which then raises the missing-value alert because the field is required.
    if (digitos.size() > 11)
        grupo->Adicionar(GerarCNPJ(digitos));
    else
        grupo->Adicionar(AdicionarCampo(fkStr, "#34", "Cpf", 11, 11, 1, std::string_view(digitos), "CPF"));
    return grupo;
}

// Brings a short code to the form "NN.NN": "1.07" has the digits "107", is padded to "0107" and
// becomes "01.07". Codes longer than five characters pass through unchanged, and a code without
// digits gives "00.00".
std::string TNFSeWClass::NormatizarItemListaServico(std::string_view codigo) {
    if (codigo.size() > 5) return std::string(codigo);
    const std::string digitos = rtl::SomenteNumeros(codigo);
    int64_t v = 0;
    if (!digitos.empty()) std::from_chars(digitos.data(), digitos.data() + std::min<size_t>(digitos.size(), 12), v);
    std::string t = Zeros(std::to_string(v), 4).substr(0, 4);
    return t.substr(0, 2) + "." + t.substr(2, 2);
}

// For the code "1.07" the modes give: 0 "01.07", 1 "0107", 2 "1.07", 3 "107". Mode 4 returns the
// code as received, without normalizing it. At most one leading zero is removed.
std::string TNFSeWClass::FormatarItemServico(std::string_view codigo, int modo) const {
    if (modo == 4) return std::string(codigo);
    const std::string n = NormatizarItemListaServico(codigo);
    auto semZero = [](std::string s) { return (!s.empty() && s[0] == '0') ? s.substr(1) : s; };
    switch (modo) {
        case 1: return rtl::SomenteNumeros(n);
        case 2: return semZero(n);
        case 3: return semZero(rtl::SomenteNumeros(n));
        default: return n;
    }
}

// A rate below 1 is read as a fraction and scaled to a percentage, so 0.05 and 5 both give 5; a
// rate of exactly 1 stays 1. With dividir the percentage goes back to a fraction, 0.05 in this
// example.
double TNFSeWClass::NormatizarAliquota(double aliquota, bool dividir) {
    double r = aliquota < 1 ? aliquota * 100 : aliquota;
    if (dividir) r /= 100;
    return r;
}

void TNFSeWClass::ObterNomeMunicipio(int codigo, std::string& uf, std::string& nome) const {
    uf.clear();
    nome.clear();
    // Both outputs were cleared first, so without a table they come back empty and not with the
    // caller's old values. The decimal municipality code is the section name.
    if (!IniParams) return;
    const std::string secao = std::to_string(codigo);
    uf = IniParams->ReadString(secao, "UF", "");
    nome = IniParams->ReadString(secao, "Nome", "");
}

// Gives one item's "[[...]]" block; the braces around the whole list are added by
// ConsolidarItensServico.
std::string TNFSeWClass::MontarItemTabulado(const TItemServicoCollectionItem& item) const {
    const std::string& sep = FOpcoes.SeparadorDecimal;
    return "[[Descricao=" + item.Descricao + "][ItemServico=" + item.ItemListaServico +
           "][Quantidade=" + NumeroCurto(item.Quantidade, sep) + "][ValorUnitario=" +
           NumeroCurto(item.ValorUnitario, sep) + "][ValorServico=" + NumeroCurto(item.ValorTotal, sep) +
           "][ValorBaseCalculo=" + NumeroCurto(item.BaseCalculo, sep) + "][Aliquota=" +
           NumeroCurto(item.Aliquota, sep) + "]]";
}

// Gives one object without a comma or brackets, which ConsolidarItensServico adds. Amounts are
// passed as numbers, so the separator option plays no part.
std::string TNFSeWClass::MontarItemJson(const TItemServicoCollectionItem& item) const {
    json::TJSONObject o;
    o.AddPair("Descricao", item.Descricao);
    o.AddPair("ItemServico", item.ItemListaServico);
    o.AddPair("ValorUnitario", item.ValorUnitario);
    o.AddPair("Quantidade", item.Quantidade);
    o.AddPair("ValorServico", item.ValorTotal);
    o.AddPair("ValorBaseCalculo", item.BaseCalculo);
    o.AddPair("Aliquota", item.Aliquota);
    return o.ToJSON();
}

void TNFSeWClass::ConsolidarItensServico() {
    TDadosServico& s = FNFSe->Servico;
    // A note without items keeps the service values it already has; below this point they are
    // overwritten.
    if (s.ItemServico.Empty()) return;
    std::string texto;
    rtl::Currency deducoes, total, descCond, descIncond, base, pis, cofins, inss, irrf, csll, iss, issRetido;
    bool primeiro = true;
    for (const auto& item : s.ItemServico) {
        switch (FormatoDiscriminacao) {
            case fdTabulado: texto += MontarItemTabulado(item); break;
            case fdJson:
                // The comma goes before every item but the first, so the array has no trailing
                // comma.
                if (!primeiro) texto += ",";
                texto += MontarItemJson(item);
                break;
            // In the plain form the separator precedes each description, so the text also begins
            // with one.
            default: texto += FProvedor->ConfigGeral().SeparadorLinhas + item.Descricao; break;
        }
        primeiro = false;
        deducoes += item.ValorDeducoes;
        total += item.ValorTotal;
        descCond += item.DescontoCondicionado;
        descIncond += item.DescontoIncondicionado;
        base += item.BaseCalculo;
        pis += item.ValorPIS;
        cofins += item.ValorCOFINS;
        inss += item.ValorINSS;
        irrf += item.ValorIRRF;
        csll += item.ValorCSLL;
        iss += item.ValorISS;
        issRetido += item.ValorISSRetido;
    }
    // Amounts are summed, but rates and the service code cannot be, so they come from the last
    // item. With items at 2 and 5, in that order, the note's rate is 5.
    const TItemServicoCollectionItem& ultimo = s.ItemServico.Last();
    s.ItemListaServico = ultimo.ItemListaServico;
    TValores& v = s.Valores;
    v.Aliquota = ultimo.Aliquota;
    v.AliquotaPis = ultimo.AliquotaPIS;
    v.AliquotaCofins = ultimo.AliquotaCOFINS;
    v.AliquotaInss = ultimo.AliquotaINSS;
    v.AliquotaIr = ultimo.AliquotaRetIRRF;
    v.AliquotaCsll = ultimo.AliquotaCSLL;
    v.ValorDeducoes = deducoes;
    v.ValorServicos = total;
    v.DescontoCondicionado = descCond;
    v.DescontoIncondicionado = descIncond;
    v.BaseCalculo = base;
    v.ValorPis = pis;
    v.ValorCofins = cofins;
    v.ValorInss = inss;
    v.ValorIr = irrf;
    v.ValorCsll = csll;
    v.ValorIss = iss;
    v.ValorIssRetido = issRetido;
    if (FormatoDiscriminacao == fdTabulado)
        texto = "{" + texto + "}";
    else if (FormatoDiscriminacao == fdJson)
        texto = "[" + texto + "]";
    // Replaces any earlier description. The text and totals are built from the items alone, so
    // running this again does not add them twice.
    s.Discriminacao = texto;
}

std::string TNFSeWClass::ConverterQuebras(const std::string& texto) const {
    const std::string& de = FOpcoes.QuebradeLinha;
    // Without a configured break mark there is nothing to search for and the text is returned
    // unchanged; otherwise every mark becomes the provider's line separator.
    if (de.empty()) return texto;
    return rtl::StringReplace(texto, de, FProvedor->ConfigGeral().SeparadorLinhas, rtl::rfReplaceAll);
}

}  // namespace quarv::nfse
