#pragma once
// Who holds the rows of a lock conflict, as every program tells its user.
// A station that edits a register publishes, once per connection, its user,
// terminal and address under "detalhes_conexao_<connection>"; stations of
// earlier versions published them per transaction under
// "detalhes_transacao_<transaction>". Both are read, never created.
#include <cstdint>
#include <string>

namespace db {
class EIBError;
class TIBDatabase;
class TIBTransaction;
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

// The transaction a conflict met, as the server names it ("concurrent
// transaction number is 1234"); 0 when it does not.
int64_t TransacaoConcorrente(const db::EIBError& Erro);

// A settlement marks its transaction (a context variable of its own, whose
// value is the settling user and terminal), so that a station meeting the
// rows it holds tells a settlement from an edit and who settles.
void MarcarQuitacao(db::TIBTransaction& Transacao, db::TIBDatabase* BancoDados);
// "Quitando: usuário 00012:JOSE no terminal CAIXA1 (10.0.0.5)" of the
// settlement holding the rows of the conflict; "" when none can be named.
std::string QuemQuita(const db::EIBError& Erro, db::TIBDatabase* BancoDados);

// What holds the row of a conflict that went on until the tries ran out: a
// settlement of another station (its transaction marked), another write (an
// edit of the register, its receipts typed there), or, when the holder has
// ended or cannot be looked up, nobody known.
enum class TDonoBloqueio { Nenhum, Quitacao, Edicao };
TDonoBloqueio DonoDoBloqueio(const db::EIBError& Erro, db::TIBDatabase* BancoDados);

}  // namespace quarv
