#pragma once
// A statement on a transaction of its own: committed when the work returns,
// rolled back when it raises.
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"

namespace quarv {

template <class F>
auto NaTransacaoPropria(db::TIBDatabase* bd, F trabalho) {
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, bd));
    auto r = trabalho(q);
    q.Close();
    guarda.Commit();
    return r;
}

}  // namespace quarv
