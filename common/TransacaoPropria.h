#pragma once
// A statement on a transaction of its own: committed when the work returns,
// rolled back when it raises.
#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"

namespace quarv {

template <class F>
auto NaTransacaoPropria(db::TIBDatabase* bd, F trabalho) {
    db::TIBSQL q;
    db::TIBTransaction* tr = CriarTransacaoBD(q, bd);
    tr->StartTransaction();
    try {
        auto r = trabalho(q);
        q.Close();
        tr->Commit();
        return r;
    } catch (...) {
        if (tr->InTransaction()) tr->Rollback();
        throw;
    }
}

}  // namespace quarv
