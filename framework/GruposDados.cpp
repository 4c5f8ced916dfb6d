/*
 * Reads user groups from GRUPOS, each function running its query through NaTransacaoPropria and
 * returning a plain string.
 */
#include "framework/GruposDados.h"

#include "common/TransacaoPropria.h"

namespace quarv {

std::string ListaGrupos(db::TIBDatabase* bd) {
    return NaTransacaoPropria(bd, [](db::TIBSQL& q) {
        q.SQL().SetText("select CODIGO from GRUPOS");
        q.ExecQuery();
        std::string letras;
        for (; !q.Eof(); q.Next()) {
            const std::string c = q.Fields(0)->AsString();
            // A group is one character, so the first is enough: codes "A" and "B" give "AB". Empty
            // or null codes are skipped.
            if (!c.empty()) letras += c[0];
        }
        return letras;
    });
}

std::string DescricaoGrupo(char letra, db::TIBDatabase* bd) {
    // The parameter takes a string, so the letter gets a terminator.
    const char codigo[2] = {letra, '\0'};
    return NaTransacaoPropria(bd, [&codigo](db::TIBSQL& q) {
        q.SQL().SetText("select DESCRICAO from GRUPOS where CODIGO = :CODIGO");
        q.ParamByName("CODIGO")->SetAsString(codigo);
        q.ExecQuery();
        return q.Eof() ? std::string() : q.Fields(0)->AsString();
    });
}

}  // namespace quarv
