#pragma once
// The company-number look-up as the registers run it: the first public
// service, the second when the first fails, and the user's agreement to the
// warning that the data come from third parties.
#include <string>

namespace db {
class TField;
}
namespace net {
class TConsultaCNPJ;
struct TDadosCNPJ;
}  // namespace net

namespace quarv {

// Digitos: the 14 digits of the number. False when a service has no data
// for it (nothing shown) or the user does not agree; an error of the second
// service reaches the caller.
bool ConsultarDadosCNPJ(net::TConsultaCNPJ& Info, const std::string& Digitos, net::TDadosCNPJ& Dados);
// The phone of an answer into its field: with the shared phone mask of its
// length, or none when it is longer than 11 characters.
void AtribuirTelefoneConsulta(db::TField& Telefone, const std::string& Fone);

}  // namespace quarv
