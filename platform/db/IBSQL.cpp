#include "platform/db/IBSQL.h"

namespace db {

TIBSQL::TIBSQL(TIBDatabase* db, TIBTransaction* tr) : q_(db, tr) { q_.SetUniDirectional(true); }

TIBSQL::~TIBSQL() = default;

void TIBSQL::ExecQuery() {
    q_.Close();
    TIBSQLTypes t = q_.StatementType();
    if (t == TIBSQLTypes::Select || t == TIBSQLTypes::SelectForUpdate)
        q_.Open();
    else if (t == TIBSQLTypes::ExecProcedure && q_.OutputColumnCount() > 0)
        q_.Open();
    else
        q_.ExecSQL();
}

bool TIBSQL::Next() {
    if (!q_.Active() || q_.Eof()) return false;
    q_.Next();
    return !q_.Eof();
}

}  // namespace db
