#include "common/FuncoesSQL.h"

#include "platform/db/DB.h"
#include "platform/rtl/Strings.h"

namespace quarv {

namespace {

// First place of `palavra` in the select's own text: outside parentheses (sub-selects, function calls)
// and outside quoted literals. A sub-select's "where" or "order by" is not the outer select's.
size_t NoNivelPrincipal(const std::string& sql, std::string_view palavra) {
    int nivel = 0;
    bool aspas = false;
    for (size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (aspas) {
            if (c == '\'') aspas = false;
            continue;
        }
        if (c == '\'') aspas = true;
        else if (c == '(') ++nivel;
        else if (c == ')') nivel = nivel > 0 ? nivel - 1 : 0;
        else if (nivel == 0 && c == palavra[0] && sql.compare(i, palavra.size(), palavra) == 0) return i;
    }
    return std::string::npos;
}

}  // namespace

void AdicionarCondicao(std::string& sql, int conector, std::string_view condicao) {
    const bool temMarcador = sql.find(MarcadorWhere) != std::string::npos;
    // With the marker the caller chose the place; without it the condition belongs to the outer select,
    // so only its own clauses count.
    auto procurar = [&](std::string_view palavra) {
        return temMarcador ? sql.find(palavra) : NoNivelPrincipal(sql, palavra);
    };
    const bool temWhere = procurar("where") != std::string::npos || procurar("WHERE") != std::string::npos;
    const std::string ligacao = temMarcador || !temWhere ? "where" : conector == ccOr ? "or" : "and";

    size_t corte = procurar("group by");
    if (corte == std::string::npos) corte = procurar("order by");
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
