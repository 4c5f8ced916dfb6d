#pragma once
// The one way a Firebird error reaches the user: a Portuguese explanation by
// the error's codes, then the codes and the server's own message, in a box
// titled "Firebird".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class EIBError;
}

namespace quarv {

// The rules the database itself refuses (a closed day, a renegotiation with
// receipts, a percentage its cost rule cannot take): every exception the
// schema declares, each with the text the user is told when the raising
// procedure or trigger gives none of its own. A refusal is no fault of the
// program: it reaches the user as that plain text, without the engine's
// codes, and is logged as a refusal ("[A]"), not as an error.
struct TRecusaBanco {
    const char* Excecao;
    const char* Mensagem;
};
const std::vector<TRecusaBanco>& RecusasDoBanco();
// The plain text of a refusal of the database (the raising statement's own
// text, else the exception's), nothing for any other error.
std::optional<std::string> RecusaDoBanco(const db::EIBError& erro);
// The log line's text of an error: the refusal's plain text, else the whole
// message (its lines joined by " / ").
std::string TextoLogErro(const std::exception& erro);

// The explanation of the codes alone (empty when neither table knows them).
std::string ExplicacaoErroFirebird(int32_t codigoFirebird, int codigoSQL, std::string_view mensagem);
// The whole text of the box (a refusal's plain text alone).
std::string TextoErroFirebird(int32_t codigoFirebird, int codigoSQL, std::string_view mensagem,
                              std::string_view complemento = {});
std::string TextoErroFirebird(const db::EIBError& erro, std::string_view complemento = {});
// Shows the text in an error box titled "Firebird" (a refusal in a plain
// error box); raises nothing.
void MostrarErroFirebird(const db::EIBError& erro, std::string_view complemento = {});

}  // namespace quarv
