#pragma once
// Who holds the rows of a lock conflict, as every program tells its user.
// A station that edits a register publishes, once per connection, its user,
// terminal and address under "detalhes_conexao_<connection>"; stations of
// earlier versions published them per transaction under
// "detalhes_transacao_<transaction>". Both are read, never created.
#include <string>

namespace db {
class EIBError;
class TIBDatabase;
}  // namespace db

namespace quarv {

// "Bloqueado pelo usuário: 00012:JOSE no terminal CAIXA1 (10.0.0.5)" from
// what the holder published, else "Bloqueado pelo processo <process> no
// terminal <address>" from the server's monitoring tables; "" when the
// error is no lock conflict naming the concurrent transaction, or when
// nothing can be learned (a failed look-up is not reported: the conflict
// itself is). BancoDados null: the main connection.
std::string DescreverBloqueio(const db::EIBError& Erro, db::TIBDatabase* BancoDados);

}  // namespace quarv
