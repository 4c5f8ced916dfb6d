/*
 * Checks how a condition is worked into a select text and how a field's origin is split at its
 * semicolon. The table rows are copied into a string, changed in place by AdicionarCondicao and
 * compared with the whole expected text, so a single misplaced blank fails. The split is checked
 * on a field added to a bare data set.
 */
#include "common/FuncoesSQL.h"

#include <gtest/gtest.h>

#include "platform/db/DB.h"

using namespace quarv;

namespace {

TEST(AdicionarCondicao, Casos) {
    struct Caso {
        const char* sql;
        int conector;
        const char* condicao;
        const char* esperado;
    };
    // The inserted piece brings a blank before "where"/"and"/"or" and one after the condition. A
    // text with no tail therefore ends in a blank, and a head cut just before "order by" keeps its
    // own blank, which gives two in a row.
    const Caso casos[] = {
        {"select * from PESSOAS", ccAnd, "CODIGO = 1", "select * from PESSOAS where CODIGO = 1 "},
        {"select * from PESSOAS where SITUACAO = 0", ccAnd, "CODIGO = 1",
         "select * from PESSOAS where SITUACAO = 0 and CODIGO = 1 "},
        {"select * from PESSOAS WHERE SITUACAO = 0", ccOr, "CODIGO = 1",
         "select * from PESSOAS WHERE SITUACAO = 0 or CODIGO = 1 "},
        // The order by clause stays at the end.
        {"select * from PESSOAS order by NOME", ccAnd, "CODIGO = 1",
         "select * from PESSOAS  where CODIGO = 1 order by NOME"},
        {"select X, count(*) from T where A = 1 group by X order by X", ccAnd, "B = 2",
         "select X, count(*) from T where A = 1  and B = 2 group by X order by X"},
        // The marker always gets "where" at its place.
        {"select * from T --WHERE-- union select * from U where 1 = 1", ccAnd, "A = 1",
         "select * from T  where A = 1  union select * from U where 1 = 1"},
        {"select * from T --WHERE-- order by A", ccOr, "A = 1", "select * from T  where A = 1 order by A "},
        // "Where" in mixed case is not seen.
        {"select * from T Where A = 1", ccAnd, "B = 2", "select * from T Where A = 1 where B = 2 "},
        // A sub-select's clauses are not the outer select's: the condition goes to the outer one.
        {"select V.NUMERO, (select first 1 I.TIPO from ITENS I where I.NUMERO = V.NUMERO order by I.ITEM) "
         "from VENDAS V order by V.NUMERO",
         ccAnd, "V.NUMERO = 7",
         "select V.NUMERO, (select first 1 I.TIPO from ITENS I where I.NUMERO = V.NUMERO order by I.ITEM) "
         "from VENDAS V  where V.NUMERO = 7 order by V.NUMERO"},
        {"select * from T where A in (select B from U group by B) and C = ')' order by A", ccOr, "D = 1",
         "select * from T where A in (select B from U group by B) and C = ')'  or D = 1 order by A"},
    };
    for (const auto& c : casos) {
        std::string sql = c.sql;
        AdicionarCondicao(sql, c.conector, c.condicao);
        // The message shows c.sql because sql has already been overwritten.
        EXPECT_EQ(sql, c.esperado) << c.sql;
    }
}

TEST(NomeCampo, OrigemEDestino) {
    db::TDataSet ds;
    db::TField* f = ds.AddField("NOME", db::TFieldType::ftString, 40);
    // The cut is at the first ";" and neither half is trimmed.
    f->Origin = "P.NOME_RAZAOSOCIAL;P.NOME_RAZAOSOCIAL collate PT_BR";
    EXPECT_EQ(NomeCampoOrigem(*f), "P.NOME_RAZAOSOCIAL");
    EXPECT_EQ(NomeCampoDestino(*f), "P.NOME_RAZAOSOCIAL collate PT_BR");
    // Without a ";" both halves are the whole origin, so a plain column serves as select and as
    // order expression.
    f->Origin = "P.CODIGO";
    EXPECT_EQ(NomeCampoOrigem(*f), "P.CODIGO");
    EXPECT_EQ(NomeCampoDestino(*f), "P.CODIGO");
}

}  // namespace
