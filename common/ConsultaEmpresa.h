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

// Digitos: the 14 digits of the number. False when the user does not agree;
// a number the service does not know raises "CNPJ ... não encontrado", and an
// error of the second service (its limit of look-ups among them) reaches the
// caller.
bool ConsultarDadosCNPJ(net::TConsultaCNPJ& Info, const std::string& Digitos, net::TDadosCNPJ& Dados);
// The phone of an answer into its field: with the shared phone mask of its
// length, or none when it is longer than 11 characters.
void AtribuirTelefoneConsulta(db::TField& Telefone, const std::string& Fone);
// A value of an answer into its field only when the answer has it: a field
// the register holds is never emptied by one the service left out.
void AtribuirSeInformado(db::TField& Campo, const std::string& Valor);

}  // namespace quarv
