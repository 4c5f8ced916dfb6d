#pragma once
// How the registers turn a field and a typed value into a condition of their
// SELECT: the kind of the field, the operator, the placeholders of the
// field's Origin, case folding and the bound parameter. The search window,
// the locate calls, the filter window and the export use it; a typed value
// reaches the server only as a bound parameter, never inside the text.
// Also the highlighted-row rules of the searches and the select without its
// closing "order by".
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/IBQuery.h"
#include "platform/rtl/Variant.h"
#include "platform/ui/Graphics.h"

namespace db {
class TField;
class TIBDatabase;
}  // namespace db

namespace quarv {

// How searches, filters and exports treat a field's type.
enum class TClasseCampo { Texto, Memo, Inteiro, Decimal, Data, DataHora, Outra };
TClasseCampo ClasseCampo(const db::TField& campo);
// Texts and memos: compared as text.
bool CampoTextual(const db::TField& campo);
// Integers and decimals.
bool CampoNumerico(const db::TField& campo);

// The placeholders a text field's Origin may hold: the comparison takes their
// place.
inline constexpr const char* MarcaPesquisa = "%DadosPesquisa%";
inline constexpr const char* MarcaPesquisaIgual = "%DadosPesquisaIgual%";
bool TemMarcaPesquisa(const std::string& expressao);
bool TemMarcaPesquisaIgual(const std::string& expressao);

// The comparisons of a condition. Texts: IniciaCom is "like" with the value
// followed by "%" (a "%" typed inside matches anything), Contem "like" with
// the value between two "%", ComecaPor "starting with". Numbers and dates
// take the like-operators as "=".
enum class TOperador { Igual, Diferente, Maior, Menor, MaiorOuIgual, MenorOuIgual, IniciaCom, Contem, ComecaPor,
                       Nulo, NaoNulo };

// A condition with the values it binds, in the order of their names.
struct TCondicao {
    std::string Texto;
    std::vector<db::TParam> Parametros;
};
using TParametrosCondicao = std::vector<db::TParam>;

// How a typed decimal is read: as a number (with the decimal comma or a
// point), or from its digits, sign and decimal comma whatever else the text
// holds ("R$ 1.234,56"), as the windows read what the user types.
enum class TLeituraNumero { Exata, Digitos };

// Whether text comparisons fold case (UPPER on both sides): when the
// connection's parameters name a character set ("lc_ctype").
bool ConexaoComCharset(const db::TIBDatabase* bd);

// The field compared with the typed value, the value bound to the parameter
// named Parametro (without ":"). The field's expression is its Origin part
// before ";"; a placeholder in it takes the comparison, otherwise the
// comparison follows the expression ("UPPER(expression) op UPPER(:P)" for a
// text when Maiusculas). A text must fit the field ("O valor informado tem %d
// caracteres; o campo aceita %d."), integers be integers ("'%s' não é um
// valor inteiro válido") the field's kind holds, decimals numbers read as
// Leitura says ("'%s' não é um valor numérico válido"), dates dates
// (rtl::EConvertError), all before any query; an empty number is 0. A
// date-time typed without a time compares the date of the column. Nulo and NaoNulo
// bind nothing. A field of another kind: "Tipo de campo desconhecido".
TCondicao CondicaoCampo(const db::TField& campo, TOperador operador, std::string_view valor,
                        const std::string& parametro, bool maiusculas = false,
                        TLeituraNumero leitura = TLeituraNumero::Exata);

// "column is null" / "column = :P" of the field's current value ("is not
// null" / "<>" with Diferente), the value bound with the field's type.
TCondicao CondicaoValor(const std::string& coluna, const db::TField& campo, bool diferente,
                        const std::string& parametro);

// Adds the condition to a select and its values to the parameters (see
// AdicionarCondicao).
void AdicionarCondicao(std::string& sql, TParametrosCondicao& parametros, int conector, const TCondicao& condicao);

// Gives each parameter of the list that the statement has its value.
void VincularParametros(db::TParams& destino, const TParametrosCondicao& parametros);

// The condition's text with each bound value written in its place as a
// literal, for showing it to the user (texts quoted, numbers with a point,
// dates "dd/mm/yyyy").
std::string TextoExibicao(const std::string& texto, const TParametrosCondicao& parametros);

// The literal of a field's value in a condition: texts quoted with quotes
// doubled, integers as written, decimals with a point, dates quoted as
// "mm/dd/yyyy" and date-times as "mm/dd/yyyy hh:nn:ss".
std::string LiteralCondicao(const db::TField& campo);

// A rule that paints the rows whose field compares with a value (Operador:
// 0 equal, 1 less than, 2 less or equal, 3 greater than, 4 greater or
// equal, 5 different); with Esconder the matching rows are hidden.
struct TRegistroDestacado {
    std::string Campo;
    rtl::Variant Valor;
    uint8_t Operador = 0;
    ui::TColor Cor = 0;
    std::string Legenda;
    bool Esconder = false;
};
using TRegistrosDestacados = std::vector<TRegistroDestacado>;
// Fields shown in bold under the search grid.
using TCampoDestacadoArray = std::vector<std::string>;
// (field position, maximum length) of the search text for that field.
using TTamanhosPesquisa = std::vector<std::pair<int, int>>;

// Whether the field's value in the row being read satisfies the rule (a
// null value never does).
bool RegraAtende(const TRegistroDestacado& regra, const db::TField& campo);

// A database error of a search, filter or locate, logged ("[E] <onde>: <the
// server's text>") before it is shown.
void RegistrarErroPesquisa(const std::string& onde, const std::exception& erro);

// The select without its own final "order by" clause (outside parentheses
// and quotes), trailing blanks removed.
std::string SemOrdenacao(const std::string& sql);

}  // namespace quarv
