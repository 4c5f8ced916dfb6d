#include "platform/db/IBScript.h"

#include <gtest/gtest.h>

#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"

using namespace db;

TEST(IBScript, SplitsOnTheTerminatorSetTermChanges) {
    auto s = TIBScript::SplitStatements(
        "create table A (X integer); -- a ; comment\n"
        "insert into A values (1);\n"
        "insert into A values (';');  /* ; */\n"
        "set term ^ ;\n"
        "\n"
        "execute block\n"
        "as\n"
        "begin\n"
        "  if (1 = 1) then exit;\n"
        "end^\n"
        "\n"
        "set term ; ^\n"
        "select 1 from RDB$DATABASE");
    ASSERT_EQ(s.size(), 5u);
    EXPECT_EQ(s[0], "create table A (X integer)");
    EXPECT_EQ(s[1], "insert into A values (1)");   // the comment before it is dropped
    EXPECT_EQ(s[2], "insert into A values (';')");
    EXPECT_EQ(s[3], "execute block\nas\nbegin\n  if (1 = 1) then exit;\nend");
    EXPECT_EQ(s[4], "select 1 from RDB$DATABASE");
}

TEST(IBScript, RunsInOrderAndStopsAtTheFirstError) {
    TIBDatabase& db = test::SharedTestDatabase();
    TIBTransaction tr(&db);
    TIBScript script(&db, &tr);
    script.Script().Add("create table SCRIPT_T (ID integer, NOME varchar(20));");
    script.Script().Add("insert into SCRIPT_T values (1, 'um');");
    script.Script().Add("set term ^ ;");
    script.Script().Add("execute block as");
    script.Script().Add("declare variable I integer = 2;");
    script.Script().Add("begin");
    script.Script().Add("  insert into SCRIPT_T values (:I, 'dois');");
    script.Script().Add("end^");
    script.Script().Add("set term ; ^");
    script.Script().Add("commit work;");
    script.Script().Add("insert into SCRIPT_T values (3, 'três');");
    script.Script().Add("insert into NAO_EXISTE values (4);");
    script.Script().Add("insert into SCRIPT_T values (5, 'cinco');");
    std::vector<std::string> ran;
    script.OnExecuteStatement = [&](const std::string& s) { ran.push_back(s); };
    EXPECT_THROW(script.ExecuteScript(), EIBError);
    EXPECT_EQ(ran.size(), 6u);
    tr.Rollback();   // the caller rolls back what followed the last commit

    TIBSQL q(&db, &tr);
    q.SQL().Add("select list(ID, ',') from (select ID from SCRIPT_T order by ID)");
    q.ExecQuery();
    EXPECT_EQ(q.Fields(0)->AsString(), "1,2");
    q.Close();
    tr.Commit();
}

// The column-repair script the main data module runs at connect.
TEST(IBScript, AddsOrRetypesAColumnThroughExecuteStatement) {
    TIBDatabase& db = test::SharedTestDatabase();
    TIBTransaction tr(&db);
    TIBScript ddl(&db, &tr);
    ddl.Script().SetText(
        "create domain DM_TESTE_DOC as varchar(18);\n"
        "create domain DM_TESTE_DOC2 as varchar(20);\n"
        "create table REPARO (ID integer);\n");
    ddl.ExecuteScript();
    tr.Commit();
    auto script = [](const std::string& type) {
        std::vector<std::string> lines = {
            "set term ^ ;", "", "execute block", "as",
            "declare variable FIELD_NAME RDB$FIELD_NAME;", "declare variable FIELD_SOURCE RDB$FIELD_NAME;",
            "begin", "", "  FIELD_NAME = null;", "", "  select RDB$FIELD_NAME, RDB$FIELD_SOURCE",
            "  from RDB$RELATION_FIELDS", "  where RDB$RELATION_NAME = 'REPARO'", "  and RDB$FIELD_NAME = 'DOC'",
            "  into FIELD_NAME, FIELD_SOURCE;", "", "  if (FIELD_NAME is null) then",
            "    execute statement 'alter table REPARO add DOC " + type + "';",
            "  else if (FIELD_SOURCE is distinct from '" + type + "') then",
            "    execute statement 'alter table REPARO alter DOC type " + type + "';", "", "end^", "",
            "set term ; ^"};
        return lines;
    };
    for (const char* type : {"DM_TESTE_DOC", "DM_TESTE_DOC", "DM_TESTE_DOC2"}) {
        TIBScript s(&db, &tr);
        for (const std::string& l : script(type)) s.Script().Add(l);
        tr.StartTransaction();
        s.ExecuteScript();
        tr.Commit();
    }
    std::vector<std::string> names = db.GetFieldNames("REPARO");
    EXPECT_EQ(names, (std::vector<std::string>{"ID", "DOC"}));
    TIBSQL q(&db, &tr);
    q.SQL().Add("select trim(RDB$FIELD_SOURCE) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'REPARO' and RDB$FIELD_NAME = 'DOC'");
    q.ExecQuery();
    EXPECT_EQ(q.Fields(0)->AsString(), "DM_TESTE_DOC2");
    q.Close();
    tr.Commit();
}
