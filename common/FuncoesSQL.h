#pragma once
// Routines on SQL texts of the search, filter and list screens, and on the
// two halves of a field's origin ("select expression;order expression").
#include <string>
#include <string_view>

namespace db {
class TField;
}

namespace quarv {

enum TConectorCondicao { ccAnd = 0, ccOr = 1 };

// The marker a select text may hold where its conditions go.
inline constexpr const char* MarcadorWhere = "--WHERE--";

// Adds a condition to a select text: "where" when the text holds the marker
// or no "where"/"WHERE" yet, else "and"/"or". The text from the first
// "group by" (or, without one, the first "order by"; lower case only) moves
// after the condition; with the marker, the condition and that tail take the
// marker's first place.
void AdicionarCondicao(std::string& sql, int conector, std::string_view condicao);

// The part of the field's Origin before the first ";" (all of it without one).
std::string NomeCampoOrigem(const db::TField& campo);
// The part after the first ";" (all of it without one).
std::string NomeCampoDestino(const db::TField& campo);
// The field's expression in conditions: the Origin part before ";", trimmed,
// or the field's name when the field has no origin.
std::string ExpressaoDoCampo(const db::TField& campo);

}  // namespace quarv
