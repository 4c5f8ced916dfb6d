/*
 * Turns a field, an operator and a typed value into an SQL condition with its parameter, and
 * shows, binds or evaluates such comparisons. CondicaoCampo chooses the parameter's type from the
 * field's class and lets the Ler and Conferir helpers refuse a value that does not fit.
 * AdicionarCondicao gathers texts and parameters, VincularParametros then binds them by name to a
 * statement, and TextoExibicao writes the same text with the values filled in. RegraAtende works
 * without SQL, comparing a field's current value with a rule.
 */
#include "framework/CondicaoCampo.h"

#include <cctype>
#include <cstdint>

#include "common/Funcoes.h"
#include "common/FuncoesSQL.h"
#include "common/Global.h"
#include "platform/db/DB.h"
#include "platform/db/IBDatabase.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"

namespace quarv {

using db::TFieldType;

// Memo is kept apart from Texto because the column size limits only the latter, in ConferirTamanho
// and in the cast of CondicaoCampo. Types not listed, such as time and boolean, become Outra, for
// which CondicaoCampo raises an error unless the test is for null.
TClasseCampo ClasseCampo(const db::TField& campo) {
    switch (campo.DataType()) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
        return TClasseCampo::Texto;
    case TFieldType::ftMemo:
        return TClasseCampo::Memo;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return TClasseCampo::Inteiro;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
        return TClasseCampo::Decimal;
    case TFieldType::ftDate:
        return TClasseCampo::Data;
    case TFieldType::ftDateTime:
        return TClasseCampo::DataHora;
    default:
        return TClasseCampo::Outra;
    }
}

bool CampoTextual(const db::TField& campo) {
    const TClasseCampo c = ClasseCampo(campo);
    return c == TClasseCampo::Texto || c == TClasseCampo::Memo;
}

bool CampoNumerico(const db::TField& campo) {
    const TClasseCampo c = ClasseCampo(campo);
    return c == TClasseCampo::Inteiro || c == TClasseCampo::Decimal;
}

bool TemMarcaPesquisa(const std::string& expressao) { return expressao.find(MarcaPesquisa) != std::string::npos; }
bool TemMarcaPesquisaIgual(const std::string& expressao) {
    return expressao.find(MarcaPesquisaIgual) != std::string::npos;
}

// A null connection counts as one without a character set.
bool ConexaoComCharset(const db::TIBDatabase* bd) {
    return bd && !bd->ParamValue("lc_ctype").empty();
}

namespace {

// The expression with the comparison in place of its placeholders, or
// after it.
std::string ComComparacao(const std::string& expressao, const std::string& comparacao) {
    if (TemMarcaPesquisaIgual(expressao) || TemMarcaPesquisa(expressao)) {
        // "%DadosPesquisaIgual%" first: "%DadosPesquisa%" is not a part of it.
        std::string r = rtl::StringReplace(expressao, MarcaPesquisaIgual, comparacao, rtl::rfReplaceAll);
        // Every placeholder is replaced, so one parameter name can stand at several places of the
        // resulting text.
        return rtl::StringReplace(r, MarcaPesquisa, comparacao, rtl::rfReplaceAll);
    }
    return expressao + " " + comparacao;
}

const char* Sinal(TOperador op) {
    switch (op) {
    case TOperador::Diferente: return "<>";
    case TOperador::Maior: return ">";
    case TOperador::Menor: return "<";
    case TOperador::MaiorOuIgual: return ">=";
    case TOperador::MenorOuIgual: return "<=";
    case TOperador::IniciaCom:
    case TOperador::Contem: return "LIKE";
    case TOperador::ComecaPor: return "STARTING WITH";
    default: return "=";
    }
}

// Numbers and dates: the like-operators compare for equality.
const char* SinalValor(TOperador op) {
    return op == TOperador::IniciaCom || op == TOperador::Contem || op == TOperador::ComecaPor ? "=" : Sinal(op);
}

// An integer of the field's kind: one the column cannot hold is refused
// here, not by the server.
int64_t LerInteiro(const db::TField& campo, std::string_view valor) {
    const std::string t = rtl::Trim(valor);
    // An empty value is read as 0, not refused; LerNumero does the same.
    if (t.empty()) return 0;
    int64_t n = 0;
    if (!rtl::TryStrToInt64(t, n))
        throw rtl::EConvertError(rtl::Format("'%s' não é um valor inteiro válido", {t}));
    // The lower bound is -limite - 1, so a smallint takes -32768 to 32767 and 40000 is refused.
    // For a bigint this gives exactly the limits of int64_t, computed without overflow, and the
    // range test lets every value through.
    const int64_t limite = campo.DataType() == TFieldType::ftSmallint ? 32767
                           : campo.DataType() == TFieldType::ftInteger ? 2147483647
                                                                       : INT64_MAX;
    if (n > limite || n < -limite - 1)
        throw rtl::EConvertError(rtl::Format("O valor informado (%s) está fora do que o campo aceita (%d a %d).",
                                             {t, -limite - 1, limite}));
    return n;
}

// A text longer than the field's column can match nothing, and taken as the
// column's type it would be refused by the server: it is refused here.
void ConferirTamanho(const db::TField& campo, std::string_view valor) {
    // Memos, and fields that report no size, have no length to check against.
    if (ClasseCampo(campo) != TClasseCampo::Texto || campo.Size() <= 0) return;
    const int n = rtl::Length(valor);
    if (n > campo.Size())
        throw rtl::EConvertError(
            rtl::Format("O valor informado tem %d caracteres; o campo aceita %d.", {n, campo.Size()}));
}

double LerNumero(std::string_view valor, TLeituraNumero leitura) {
    const std::string t = rtl::Trim(valor);
    if (t.empty()) return 0;
    double d = 0;
    // The current format settings are tried first, then the invariant ones. Where the decimal
    // separator is a comma, "1,5" is read by the first attempt and "1.5" is left to the second.
    if (rtl::TryStrToFloat(t, d) || rtl::TryStrToFloat(t, d, rtl::InvariantFormatSettings())) return d;
    // In this mode a text that is not a plain number is still converted, provided it holds at
    // least one digit; a text without digits is refused in both modes.
    if (leitura == TLeituraNumero::Digitos)
        for (char c : t)
            if (c >= '0' && c <= '9') return ConverterTextoValor(t);
    throw rtl::EConvertError(rtl::Format("'%s' não é um valor numérico válido", {t}));
}

}  // namespace

TCondicao CondicaoCampo(const db::TField& campo, TOperador operador, std::string_view valor,
                        const std::string& parametro, bool maiusculas, TLeituraNumero leitura) {
    const std::string expressao = ExpressaoDoCampo(campo);
    TCondicao r;
    // The value is not even read here, so an empty or invalid one does no harm, and the result
    // carries no parameter.
    if (operador == TOperador::Nulo || operador == TOperador::NaoNulo) {
        r.Texto = ComComparacao(expressao, operador == TOperador::Nulo ? "IS NULL" : "IS NOT NULL");
        return r;
    }
    const std::string p = ":" + parametro;
    db::TParam par(parametro);
    switch (ClasseCampo(campo)) {
    case TClasseCampo::Texto:
    case TClasseCampo::Memo: {
        // Measured before the wildcards are added, so only what the user typed counts against the
        // column's size.
        ConferirTamanho(campo, valor);
        std::string v(valor);
        // "ana" becomes "ana%" for IniciaCom and "%ana%" for Contem. ComecaPor binds the text as
        // it is, since STARTING WITH takes no wildcard.
        if (operador == TOperador::IniciaCom) v += "%";
        if (operador == TOperador::Contem) v = "%" + v + "%";
        par.SetAsString(v);
        const std::string sinal = Sinal(operador);
        // A pattern longer than a short column (its wildcards count) goes as a
        // text of its own length: taken as the column's type it would be cut.
        std::string valorSQL = p;
        const bool padrao = operador == TOperador::IniciaCom || operador == TOperador::Contem;
        // With a column of 5, Contem and "abcde" give "%abcde%", 7 characters, and the parameter
        // is written as cast(:p as varchar(7)).
        if (padrao && ClasseCampo(campo) == TClasseCampo::Texto && campo.Size() > 0 && rtl::Length(v) > campo.Size())
            valorSQL = "cast(" + p + " as varchar(" + std::to_string(rtl::Length(v)) + "))";
        // An expression with placeholders takes the comparison inside itself, so UPPER around it
        // would enclose a whole condition instead of a value. Otherwise both sides are raised to
        // upper case, which makes the comparison ignore letter case.
        if (TemMarcaPesquisa(expressao) || TemMarcaPesquisaIgual(expressao) || !maiusculas)
            r.Texto = ComComparacao(expressao, sinal + " " + valorSQL);
        else
            r.Texto = "UPPER(" + expressao + ") " + sinal + " UPPER(" + valorSQL + ")";
        break;
    }
    case TClasseCampo::Inteiro:
        par.SetAsLargeInt(LerInteiro(campo, valor));
        r.Texto = ComComparacao(expressao, std::string(SinalValor(operador)) + " " + p);
        break;
    case TClasseCampo::Decimal: {
        const double d = LerNumero(valor, leitura);
        // Fixed-point columns get a fixed-point parameter: a fraction such as 0.1 has no exact
        // binary form, and an equality test could miss its row.
        if (campo.DataType() == TFieldType::ftFloat)
            par.SetAsFloat(d);
        else
            par.SetAsCurrency(rtl::Currency::FromDouble(d));
        r.Texto = ComComparacao(expressao, std::string(SinalValor(operador)) + " " + p);
        break;
    }
    case TClasseCampo::Data:
        par.SetAsDate(rtl::TypedToDate(rtl::Trim(valor), campo.DisplayLabel()));
        r.Texto = ComComparacao(expressao, std::string(SinalValor(operador)) + " " + p);
        break;
    case TClasseCampo::DataHora: {
        const std::string digitado = rtl::Trim(valor);
        rtl::TDateTime d = 0;
        if (!rtl::TryTypedToDateTime(digitado, d)) throw rtl::EConvertError(rtl::TypedDateRefusal(digitado, campo.DisplayLabel()));
        // A typed time counts, midnight ("00:00:00") included.
        if (digitado.find(':') != std::string::npos) {
            par.SetAsDateTime(d);
            r.Texto = ComComparacao(expressao, std::string(SinalValor(operador)) + " " + p);
        } else {
            // A date typed alone means the whole day: the column is cast to DATE, so a row stamped
            // 14:30 on that day still equals it.
            par.SetAsDate(rtl::DateOf(d));
            r.Texto = "cast(" + expressao + " as DATE) " + SinalValor(operador) + " " + p;
        }
        break;
    }
    case TClasseCampo::Outra:
        throw rtl::Exception("Tipo de campo desconhecido");
    }
    r.Parametros.push_back(std::move(par));
    return r;
}

TCondicao CondicaoValor(const std::string& coluna, const db::TField& campo, bool diferente,
                        const std::string& parametro) {
    TCondicao r;
    // In SQL a comparison with null is never true, so a null field needs the is null form and gets
    // no parameter.
    if (campo.IsNull()) {
        r.Texto = coluna + (diferente ? " is not null" : " is null");
        return r;
    }
    r.Texto = coluna + (diferente ? " <> :" : " = :") + parametro;
    db::TParam par(parametro);
    par.AssignField(campo);
    r.Parametros.push_back(std::move(par));
    return r;
}

// The text and its parameters have to be added together. Names should differ between the
// conditions of one statement, because binding goes by name and the last parameter of a repeated
// name wins.
void AdicionarCondicao(std::string& sql, TParametrosCondicao& parametros, int conector, const TCondicao& condicao) {
    AdicionarCondicao(sql, conector, condicao.Texto);
    parametros.insert(parametros.end(), condicao.Parametros.begin(), condicao.Parametros.end());
}

void VincularParametros(db::TParams& destino, const TParametrosCondicao& parametros) {
    // A parameter the statement does not mention is skipped without an error.
    for (const db::TParam& p : parametros)
        if (db::TParam* d = destino.FindParam(p.Name())) d->AssignParam(p);
}

namespace {

// Dates are written day first, as a reader expects them; LiteralCondicao writes them month first.
// The quotes inside the masks keep "/" and ":" literal, where a bare one would be replaced by the
// separator of the format settings.
std::string Literal(const db::TParam& p) {
    switch (p.Kind()) {
    case db::TParamKind::Null: return "null";
    case db::TParamKind::Boolean:
    case db::TParamKind::Int64: return rtl::IntToStr(p.AsLargeInt());
    case db::TParamKind::Double:
    case db::TParamKind::Currency: return FormatarNumeroPonto(p.AsFloat(), 0);
    case db::TParamKind::Date: return rtl::QuotedStr(rtl::FormatDateTime("dd\"/\"mm\"/\"yyyy", p.AsDateTime()));
    case db::TParamKind::Time:
    case db::TParamKind::DateTime:
        return rtl::QuotedStr(rtl::FormatDateTime("dd\"/\"mm\"/\"yyyy hh\":\"nn\":\"ss", p.AsDateTime()));
    default: return rtl::QuotedStr(p.AsString());
    }
}

// The cast matters for bytes above 127, as in UTF-8 text: a negative char passed to isalnum is
// undefined behaviour.
bool CaractereNome(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$'; }

}  // namespace

std::string TextoExibicao(const std::string& texto, const TParametrosCondicao& parametros) {
    std::string r;
    bool aspas = false;
    for (size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        // A doubled quote inside a literal flips the flag twice and leaves it as it was. A colon
        // between quotes, as in '10:30', is therefore never taken for a parameter.
        if (c == '\'') aspas = !aspas;
        if (c == ':' && !aspas) {
            // The whole name is read before it is looked up, so :P1 is not found inside :P10. With
            // P1 = 25, "CODIGO = :P1" is shown as "CODIGO = 25"; an unknown name stays as written.
            size_t f = i + 1;
            while (f < texto.size() && CaractereNome(texto[f])) ++f;
            const std::string nome = texto.substr(i + 1, f - i - 1);
            const db::TParam* achado = nullptr;
            for (const db::TParam& p : parametros)
                if (!nome.empty() && rtl::SameText(p.Name(), nome)) achado = &p;
            if (achado) {
                r += Literal(*achado);
                // The loop's own increment then moves to the character after the name; the
                // inserted literal is not scanned.
                i = f - 1;
                continue;
            }
        }
        r += c;
    }
    return r;
}

// Types outside the four cases, such as memo, time and boolean, are written as quoted text.
std::string LiteralCondicao(const db::TField& campo) {
    switch (ClasseCampo(campo)) {
    case TClasseCampo::Inteiro:
        return rtl::IntToStr(campo.AsLargeInt());
    case TClasseCampo::Decimal:
        return FormatarNumeroPonto(campo.AsFloat(), 0);
    case TClasseCampo::Data:
        return rtl::QuotedStr(rtl::FormatDateTime("mm\"/\"dd\"/\"yyyy", campo.AsDateTime()));
    case TClasseCampo::DataHora:
        return rtl::QuotedStr(rtl::FormatDateTime("mm\"/\"dd\"/\"yyyy hh\":\"nn\":\"ss", campo.AsDateTime()));
    default:
        return rtl::QuotedStr(campo.AsString());
    }
}

namespace {

template <class T>
int Comparar(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Returns -1, 0 or 1 for a field below, equal to or above the rule's value, compared in the
// field's own type. Fixed-point fields are compared as Currency, so equality does not suffer from
// binary rounding. Dates are compared with their time part: a timestamp at 14:30 is greater than a
// rule value holding the same day at midnight. Remaining types are compared as text, letter case
// included.
int CompararCampo(const db::TField& campo, const rtl::Variant& valor) {
    const TFieldType t = campo.DataType();
    if (ClasseCampo(campo) == TClasseCampo::Inteiro) return Comparar(campo.AsLargeInt(), valor.AsInt64());
    if (t == TFieldType::ftBCD || t == TFieldType::ftCurrency) return Comparar(campo.AsCurrency(), valor.AsCurrency());
    if (t == TFieldType::ftFloat) return Comparar(campo.AsFloat(), valor.AsDouble());
    if (t == TFieldType::ftDate || t == TFieldType::ftDateTime || t == TFieldType::ftTime)
        return Comparar(static_cast<double>(campo.AsDateTime()), static_cast<double>(valor.AsDateTime()));
    if (t == TFieldType::ftBoolean) return Comparar(campo.AsBoolean(), valor.AsBoolean());
    return Comparar(campo.AsString(), valor.AsString());
}

}  // namespace

bool RegraAtende(const TRegistroDestacado& regra, const db::TField& campo) {
    // Null on either side matches no operator, not even 5 (different).
    if (campo.IsNull() || regra.Valor.IsNull()) return false;
    int c = 0;
    try {
        c = CompararCampo(campo, regra.Valor);
    } catch (const rtl::EConvertError&) {
        return false;   // a rule value of another kind never matches
    }
    // A field of 10 against a rule of 20 gives c = -1, which satisfies operators 1, 2 and 5. An
    // operator outside 0 to 5 matches nothing.
    switch (regra.Operador) {
    case 0: return c == 0;
    case 1: return c < 0;
    case 2: return c <= 0;
    case 3: return c > 0;
    case 4: return c >= 0;
    case 5: return c != 0;
    default: return false;
    }
}

void RegistrarErroPesquisa(const std::string& onde, const std::exception& erro) {
    try {
        GravarLog("[E] " + onde + ": " + erro.what());
    } catch (const std::exception&) {
        // A log that cannot be written does not hide the error itself.
    }
}

// Removes the final "order by" and whatever follows it: "select A from T order by A" gives "select
// A from T". The search runs on a lower-cased copy, but the cut is made in the original, so the
// rest keeps its letter case.
std::string SemOrdenacao(const std::string& sql) {
    const std::string baixo = rtl::LowerCase(sql);
    int nivel = 0;
    bool aspas = false;
    size_t corte = std::string::npos;
    for (size_t i = 0; i < baixo.size(); ++i) {
        const char c = baixo[i];
        if (c == '\'') aspas = !aspas;
        if (aspas) continue;
        // Only level 0 counts, so the ordering of a subselect or of a function in parentheses
        // stays.
        if (c == '(') ++nivel;
        else if (c == ')') --nivel;
        else if (nivel == 0 && baixo.compare(i, 8, "order by") == 0 &&
                 (i == 0 || std::isspace(static_cast<unsigned char>(baixo[i - 1]))))
            corte = i;
    }
    return corte == std::string::npos ? sql : rtl::TrimRight(sql.substr(0, corte));
}

}  // namespace quarv
