#pragma once
// The one way a Firebird error reaches the user: a Portuguese explanation by
// the error's codes, then the codes and the server's own message, in a box
// titled "Firebird".
#include <cstdint>
#include <string>
#include <string_view>

namespace db {
class EIBError;
}

namespace quarv {

// The explanation of the codes alone (empty when neither table knows them).
std::string ExplicacaoErroFirebird(int32_t codigoFirebird, int codigoSQL, std::string_view mensagem);
// The whole text of the box.
std::string TextoErroFirebird(int32_t codigoFirebird, int codigoSQL, std::string_view mensagem,
                              std::string_view complemento = {});
std::string TextoErroFirebird(const db::EIBError& erro, std::string_view complemento = {});
// Shows the text in an error box titled "Firebird"; raises nothing.
void MostrarErroFirebird(const db::EIBError& erro, std::string_view complemento = {});

}  // namespace quarv
