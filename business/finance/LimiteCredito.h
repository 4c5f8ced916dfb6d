#pragma once
// The balance a client's credit limit is weighed against, one reading for
// the desk and the counter: by the setting "parametros.valor_base_limite_credito",
// 1 (its default) the person's account as the database keeps it ("Saldo
// final"), 0 the account on the sale's day ("Saldo do dia": less what the
// statement moved after it). A sale exceeds the limit when what it puts on
// term less that balance is above the limit.
#include "platform/rtl/DateTime.h"

namespace db {
class TIBSQL;
}

namespace quarv {

// The statement of the balance by mode (0 or 1), one row of one column, and
// its parameters: the client and the sale's day.
const char* SQLSaldoLimiteCredito(int Modo);
void ParametrosSaldoLimiteCredito(db::TIBSQL& q, int Modo, int Cliente, rtl::TDateTime Dia);

}  // namespace quarv
