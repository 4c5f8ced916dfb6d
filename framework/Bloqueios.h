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

// Told of a conflict whose holder is no longer there to be named (its short
// save ended before the look-up), or cannot be looked up.
inline constexpr const char* MsgOutraEstacaoGravando =
    "Outra estação estava gravando os mesmos dados ao mesmo tempo. Tente gravar novamente.";

// "Bloqueado pelo usuário: 00012:JOSE no terminal CAIXA1 (10.0.0.5)" from
// what the holder published, else "Bloqueado pelo processo <process> no
// terminal <address>" from the server's monitoring tables, else
// MsgOutraEstacaoGravando; "" when the error is no lock or update conflict
// (a failed look-up is not reported: the conflict itself is). BancoDados
// null: the main connection.
std::string DescreverBloqueio(const db::EIBError& Erro, db::TIBDatabase* BancoDados);

}  // namespace quarv
