#pragma once
// The interstate ICMS look-ups that the fiscal notes and the fiscal
// documents use. Each runs one query on a transaction of its own and gives 0
// when no row applies.
#include <string>

#include "business/tax/ValorExato.h"
#include "platform/rtl/DateTime.h"

namespace db {
class TIBDatabase;
}

namespace quarv {

// The interstate rate between two states on a date, for the origin of the
// goods (the first digit of the ICMS CST): the imported rate for imported
// goods and national goods of more than 40 % imported content (origins 1, 2,
// 3 and 8), the national rate for origins 0, 4, 5, 6 and 7 (the last two are
// imports without a national equivalent, which keep the interstate rate); 0
// for any other origin.
TValorExato AliquotaInterestadual(const std::string& UFOrigem, const std::string& UFDestino, int Origem,
                                  rtl::TDateTime DataEmissao, db::TIBDatabase* BancoDados = nullptr);

// The internal rate of the product's outgoing tax rule for the state, with
// its internal base reduction and the rule's FCP rate (both 0 when none).
TValorExato AliquotaInternaDestino(const std::string& Produto, const std::string& UF, TValorExato& ReducaoBC,
                                   TValorExato& FCP, db::TIBDatabase* BancoDados = nullptr);

// The destination state's share (%) of the rate difference on the date.
TValorExato PercentualPartilhaDestino(rtl::TDateTime DataEmissao, db::TIBDatabase* BancoDados = nullptr);

// The FCP rate of the product's outgoing tax rule for the state.
TValorExato AliquotaFCPDestino(const std::string& Produto, const std::string& UF,
                               db::TIBDatabase* BancoDados = nullptr);

}  // namespace quarv
