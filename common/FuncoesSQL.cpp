#include "common/FuncoesSQL.h"

#include "platform/db/DB.h"
#include "platform/rtl/Strings.h"

namespace quarv {

void AdicionarCondicao(std::string& sql, int conector, std::string_view condicao) {
    const bool temMarcador = sql.find(MarcadorWhere) != std::string::npos;
    const bool temWhere = sql.find("where") != std::string::npos || sql.find("WHERE") != std::string::npos;
    const std::string ligacao = temMarcador || !temWhere ? "where" : conector == ccOr ? "or" : "and";

    size_t corte = sql.find("group by");
    if (corte == std::string::npos) corte = sql.find("order by");
    std::string cauda = corte == std::string::npos ? std::string() : sql.substr(corte);
    std::string cabeca = corte == std::string::npos ? sql : sql.substr(0, corte);
    std::string insercao = " " + ligacao + " " + std::string(condicao) + " " + cauda;

    if (!temMarcador) {
        sql = cabeca + insercao;
        return;
    }
    size_t marca = cabeca.find(MarcadorWhere);
    if (marca != std::string::npos) cabeca.replace(marca, std::char_traits<char>::length(MarcadorWhere), insercao);
    sql = cabeca;
}

std::string NomeCampoOrigem(const db::TField& campo) {
    size_t p = campo.Origin.find(';');
    return p == std::string::npos ? campo.Origin : campo.Origin.substr(0, p);
}

std::string ExpressaoDoCampo(const db::TField& campo) {
    std::string e = rtl::Trim(NomeCampoOrigem(campo));
    return e.empty() ? campo.FieldName() : e;
}

std::string NomeCampoDestino(const db::TField& campo) {
    size_t p = campo.Origin.find(';');
    return p == std::string::npos ? campo.Origin : campo.Origin.substr(p + 1);
}

}  // namespace quarv
