/*
 * Supplies the credit limit's balance query and fills its parameters; both functions must get the
 * same Modo.
 */
#include "business/finance/LimiteCredito.h"

#include "platform/db/IBSQL.h"

namespace quarv {

const char* SQLSaldoLimiteCredito(int Modo) {
    return Modo == 1 ? "select coalesce(SALDO, 0) from PESSOAS where CODIGO = :CLIENTE"
                     : "select coalesce(P.SALDO, 0) - coalesce((select sum(H.VALOR_DC) from "
                       "SP_HISTORICO_PESSOA(:DEPOIS, '9999-12-31 23:59:59', :CLIENTE) H), 0)\n"
                       "from PESSOAS P where P.CODIGO = :CLIENTE";
}

void ParametrosSaldoLimiteCredito(db::TIBSQL& q, int Modo, int Cliente, rtl::TDateTime Dia) {
    q.ParamByName("CLIENTE")->SetAsInteger(Cliente);
    // Only the day's statement has DEPOIS: a sale on the 10th at 15:40 subtracts movements from
    // the 11th at 00:00.
    if (Modo != 1) q.ParamByName("DEPOIS")->SetAsDateTime(rtl::DateOf(Dia) + 1);
}

}  // namespace quarv
