#pragma once
// Look-ups that run many times (a city's code by its name, a person's name):
// the select is prepared once per connection and runs on a read-only,
// read-committed transaction of its own that the connection keeps, so each
// call costs one execution. A read-only read-committed transaction holds back
// no garbage collection and sees every committed change.
#include <string>

namespace db {

class TIBDatabase;
class TIBSQL;

// The prepared statement of this text on this connection (made on first
// use, made again after the connection closed). Bind its parameters, run
// ExecQuery, read, Close. One thread at a time per connection, as always.
TIBSQL& ConsultaCacheada(TIBDatabase& bd, const std::string& sql);

}  // namespace db
