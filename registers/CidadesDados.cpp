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

std::string IBGEPaisDaCidade(int CodigoCidade, db::TIBDatabase* BancoDados) {
    std::string ibge;
    ConsultarLinhas(
        "select IBGE, PAIS from CIDADES where CODIGO = :CODIGO",
        [&](db::TIBSQL& q) { q.ParamByName("CODIGO")->SetAsInteger(CodigoCidade); },
        [&](db::TIBSQL& q) {
            if (q.Fields(1)->IsNull() || q.Fields(1)->AsInteger() == 1058)
                ibge = q.Fields(0)->IsNull() ? std::string() : std::to_string(q.Fields(0)->AsInteger());
            else
                ibge = "9999999";
        },
        BancoDados);
    return ibge;
}

std::string IBGEPaisPorNome(const std::string& Cidade, const std::string& UF, db::TIBDatabase* BancoDados) {
    return IBGEPaisDaCidade(CodigoCidade(Cidade, UF, BancoDados), BancoDados);
}

}  // namespace quarv
