#pragma once
// Test helpers of the main window's tests: statements on a transaction of
// their own. Include only from *_test.cpp files.
#include <string>

#include "common/TransacaoPropria.h"
#include "platform/db/IBSQL.h"

namespace quarv::teste {

inline void Sql(db::TIBDatabase& bd, const std::string& sql) {
    NaTransacaoPropria(&bd, [&](db::TIBSQL& q) {
        q.SQL().SetText(sql);
        q.ExecQuery();
        return true;
    });
}

// The first column of the first row ("<none>", "<null>").
inline std::string Valor(db::TIBDatabase& bd, const std::string& sql) {
    return NaTransacaoPropria(&bd, [&](db::TIBSQL& q) {
        q.SQL().SetText(sql);
        q.ExecQuery();
        return std::string(q.Eof() ? "<none>" : q.Fields(0)->IsNull() ? "<null>" : q.Fields(0)->AsString());
    });
}

}  // namespace quarv::teste
