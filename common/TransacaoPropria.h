#pragma once
// Statements on a transaction of their own (the main connection's when bd is
// null): committed when the work returns, rolled back when it raises. This
// is the short form of the transaction guard (db::TTransactionGuard) for
// work that needs one statement object; work on a transaction it is given,
// or that decides itself between commit and rollback, holds a guard of its
// own instead of a try/catch that rolls back by hand.
#include <type_traits>

#include "common/UnitDados.h"
#include "platform/db/IBSQL.h"

namespace quarv {

template <class F>
auto NaTransacaoPropria(db::TIBDatabase* bd, F trabalho) {
    db::TIBSQL q;
    db::TTransactionGuard guarda(*CriarTransacaoBD(q, bd));
    if constexpr (std::is_void_v<std::invoke_result_t<F&, db::TIBSQL&>>) {
        trabalho(q);
        q.Close();
        guarda.Commit();
    } else {
        auto r = trabalho(q);
        q.Close();
        guarda.Commit();
        return r;
    }
}

// A fresh read for the data sets that stay open on a transaction (a list
// reopened, a window's grid): the read that runs ends, and a new one starts
// that sees what the other stations committed since. The transaction
// outlives the scope on purpose; its data sets end it when they close.
inline void NovaLeitura(db::TIBTransaction& tr) {
    if (tr.InTransaction()) tr.Commit();
    tr.StartTransaction();   // transaction by hand: the read stays open for the data sets on it
}

}  // namespace quarv
