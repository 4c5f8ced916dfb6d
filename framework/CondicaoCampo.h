#pragma once
// How the registers turn a field and a typed value into a condition of their
// SELECT: the kind of the field, the operator, the placeholders of the
// field's Origin, case folding and the bound parameter; used by the search
// window, the locate calls, the filter window and the export. Also the
// select without its closing "order by".
#include <string>

namespace db {
class TField;
}

namespace quarv {

// How searches, filters and exports treat a field's type.
enum class TClasseCampo { Texto, Memo, Inteiro, Decimal, Data, DataHora, Outra };
TClasseCampo ClasseCampo(const db::TField& campo);

// The select without its own final "order by" clause (outside parentheses
// and quotes), trailing blanks removed.
std::string SemOrdenacao(const std::string& sql);

}  // namespace quarv
