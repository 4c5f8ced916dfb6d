// A person's balance kept as rows of its changes (PESSOAS_SALDO) and read
// as their sum: a database made before keeps the balances it had stored,
// the movements move them as before, the rows are joined now and then, and
// they go with their person.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/db/IBError.h"
#include "platform/db/IBSQL.h"
#include "platform/db/IBScript.h"
#include "platform/db/TestDatabase.h"
#include "schema/Esquema.h"

using namespace db;
using namespace quarv;

namespace {

std::string Valor(TIBDatabase& bd, const std::string& sql) { return test::FirstValue(bd, sql); }

// A database as a program before the balance rows made it: every other
// step run and recorded, the definitions not yet run.
void BaseAntiga(TIBDatabase& bd) {
    test::CreateTestDatabase(bd, "saldo_antigo.fdb");
    test::ExecuteStatements(bd, {"create table GERAL_ESQUEMA (PASSO integer not null, NOME varchar(63), "
                                 "DATAHORA timestamp default localtimestamp, constraint PK_GERAL_ESQUEMA primary key "
                                 "(PASSO))"});
    for (const TPassoEsquema& passo : PassosEsquema()) {
        if (passo.Numero == 977 || passo.Numero == 994 || passo.Numero == 995) continue;
        TIBTransaction tr(&bd);
        TIBScript script(&bd, &tr);
        script.Script().SetText(std::string(passo.Script));
        script.ExecuteScript();
        TIBSQL reg(&bd, &tr);
        reg.SQL().SetText("insert into GERAL_ESQUEMA (PASSO, NOME) values (:PASSO, :NOME)");
        reg.ParamByName("PASSO")->SetAsInteger(passo.Numero);
        reg.ParamByName("NOME")->SetAsString(passo.Nome);
        reg.ExecQuery();
        tr.Commit();
    }
}

TEST(SaldoPessoas, StoredBalancesAreCarriedOverAndMoveAsBefore) {
    TIBDatabase bd;
    BaseAntiga(bd);
    test::ExecuteStatements(bd, {
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (1, 'COM MOVIMENTOS')",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (2, 'COM SALDO TRAZIDO')",
        "insert into PESSOAS (CODIGO, NOME_RAZAOSOCIAL) values (3, 'SEM NADA')",
        "insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values (1, current_date, 1, 'C', 100)",
        "insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values (2, current_date, 1, 'D', 30.25)",
        // A balance stored by an older program that no movement here explains.
        "update PESSOAS set SALDO = 12.34 where CODIGO = 2",
    });
    // The balances as the server writes them.
    const std::string saldos = "select list(SALDO, ' ') from (select SALDO from PESSOAS order by CODIGO)";
    ASSERT_EQ(Valor(bd, saldos), "69.75 12.34 0.00");
    EXPECT_EQ(AtualizarBaseDados(bd), 3);
    EXPECT_EQ(Valor(bd, saldos), "69.75 12.34 0.00") << "as they were stored";
    EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO"), "2");

    // A movement edited and removed moves the balance as before.
    test::ExecuteStatements(bd, {"insert into FICHA_PESSOA (NUMLANCTO, DATA, PESSOA, DC, VALOR) values "
                                 "(3, current_date, 3, 'D', 20)",
                                 "update FICHA_PESSOA set VALOR = 40 where NUMLANCTO = 1",
                                 "delete from FICHA_PESSOA where NUMLANCTO = 2"});
    EXPECT_EQ(Valor(bd, saldos), "40.00 12.34 -20.00");
    // Each statement of its own, as stations save: the rows already
    // committed are joined now and then, and the sum stays.
    for (int i = 0; i < 200; ++i) test::ExecuteStatements(bd, {"execute procedure SP_SALDO_PESSOA_SOMAR 1, 0.5"});
    EXPECT_EQ(Valor(bd, "select list(SALDO) from PESSOAS where CODIGO = 1"), "140.00");
    const int linhas = std::stoi(Valor(bd, "select count(*) from PESSOAS_SALDO where PESSOA = 1"));
    EXPECT_LT(linhas, 100) << "the rows were never joined";
    // Two stations joining the rows of one person at once: the second
    // meets the first one's deletions and gives way, at once or when the
    // first commits; no row is counted twice.
    for (const char* espera : {"nowait", "lock_timeout=5"}) {
        TIBDatabase outra;
        outra.DatabaseName = bd.DatabaseName;
        outra.Params() = bd.Params();
        outra.Open();
        TIBTransaction primeira(&bd), segunda(&outra);
        for (TIBTransaction* tr : {&primeira, &segunda})
            for (const char* p : {"read_committed", "rec_version"}) tr->Params().Add(p);
        primeira.Params().Add("nowait");
        if (std::string(espera) != "nowait") segunda.Params().Add("wait");
        segunda.Params().Add(espera);
        TIBSQL a(&bd, &primeira), b(&outra, &segunda);
        a.SQL().SetText("execute procedure SP_SALDO_PESSOA_JUNTAR 1");
        b.SQL().SetText("execute procedure SP_SALDO_PESSOA_JUNTAR 1");
        test::ExecuteStatements(bd, {"execute procedure SP_SALDO_PESSOA_SOMAR 1, 1",
                                     "execute procedure SP_SALDO_PESSOA_SOMAR 1, -1"});
        primeira.StartTransaction();
        a.ExecQuery();
        segunda.StartTransaction();
        std::thread confirmar([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            primeira.Commit();
        });
        // The second fails (a conflict without waiting, "cannot update
        // erased record" after the wait); whatever it did is committed.
        bool cedeu = false;
        try {
            b.ExecQuery();
        } catch (const EIBError&) {
            cedeu = true;
        }
        confirmar.join();
        segunda.Commit();
        EXPECT_TRUE(cedeu) << espera;
        EXPECT_EQ(Valor(bd, "select list(SALDO) from PESSOAS where CODIGO = 1"), "140.00") << espera;
        EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO where PESSOA = 1"), "1") << espera;
    }
    // Zero, and a change under a cent, add no row.
    const std::string antes = Valor(bd, "select count(*) from PESSOAS_SALDO");
    test::ExecuteStatements(bd, {"execute procedure SP_SALDO_PESSOA_SOMAR 3, 0",
                                 "execute procedure SP_SALDO_PESSOA_SOMAR 3, 0.004",
                                 "execute procedure SP_SALDO_PESSOA_SOMAR null, 10"});
    EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO"), antes);

    // The rows follow a change of the person's code and go with the person.
    test::ExecuteStatements(bd, {"update PESSOAS set CODIGO = 7 where CODIGO = 2"});
    EXPECT_EQ(Valor(bd, "select list(SALDO) from PESSOAS where CODIGO = 7"), "12.34");
    test::ExecuteStatements(bd, {"delete from PESSOAS where CODIGO = 7"});
    EXPECT_EQ(Valor(bd, "select count(*) from PESSOAS_SALDO where PESSOA in (2, 7)"), "0");
    EXPECT_EQ(AtualizarBaseDados(bd), 0);
    bd.DropDatabase();
}

}  // namespace
