#include "registers/CidadesDados.h"

#include "framework/CadastrosBasicos.h"
#include "platform/db/IBSQL.h"

namespace quarv {

int CodigoCidade(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados) {
    int codigo = 0;
    ConsultarLinhas(
        "select CODIGO from CIDADES where CIDADE = :CIDADE and UF = :UF",
        [&](db::TIBSQL& q) {
            q.ParamByName("CIDADE")->SetAsString(Cidade);
            q.ParamByName("UF")->SetAsString(UF);
        },
        [&](db::TIBSQL& q) { codigo = q.Fields(0)->AsInteger(); }, BancoDados);
    return codigo;
}

}  // namespace quarv
