#pragma once
// Look-ups that run many times (a city's code by its name, a person's name):
// the select is prepared once per connection and runs on a read-only,
// read-committed transaction of its own that the connection keeps, so each
// call costs one execution. A read-only read-committed transaction holds back
// no garbage collection and sees every committed change.
#include <functional>
#include <string>

namespace db {

class TIBDatabase;
class TIBSQL;
class TIBTransaction;

// The prepared statement of this text on this connection (made on first
// use, made again after the connection closed). Bind its parameters, run
// ExecQuery, read, Close. One thread at a time per connection, as always.
TIBSQL& ConsultaCacheada(TIBDatabase& bd, const std::string& sql);

// A statement of this text kept prepared on this connection like the above,
// but run on the caller's transaction (set again at each call): for what a
// transaction runs again and again (its savepoints). Bind, ExecQuery, Close.
TIBSQL& InstrucaoCacheada(TIBDatabase& bd, TIBTransaction& tr, const std::string& sql);

// Runs that kept select: Parametros binds (may be empty), Linha reads each
// row; the cursor is closed after the last row, or when Linha raises.
void ConsultarCacheada(TIBDatabase& bd, const std::string& sql, const std::function<void(TIBSQL&)>& Parametros,
                       const std::function<void(TIBSQL&)>& Linha);

}  // namespace db
