/*
 * Runs the db layer's statements, queries, transactions and connections against a real Firebird
 * database, and its parameter parser on plain text. The fixture tests share one connection and one
 * TIPOS table, each through a fresh transaction of its own, and whatever that transaction still
 * holds at the end of a test is rolled back. Tests that lose, close or free a connection open
 * another to the same database, so the shared one goes on working. Rows that a test commits are
 * seen by the tests after it, so key values must be chosen with the whole suite in mind.
 */
#include "platform/db/IBQuery.h"

#include <functional>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBScript.h"
#include "platform/db/IBSQL.h"
#include "platform/db/TestDatabase.h"
#include "platform/rtl/Strings.h"

using namespace db;

namespace {

// Gives each test a new transaction on the shared connection. The schema is made once for the
// suite, so a test must leave TIPOS in a state the following ones can live with.
class IBQueryTest : public ::testing::Test {
protected:
    // The procedure bodies hold semicolons of their own, so the script switches its terminator to
    // ^ around them and back again afterwards. Without that a body would be cut at its first inner
    // semicolon.
    static void SetUpTestSuite() {
        test::ExecuteSharedScript(
            "create table TIPOS (ID integer not null primary key, TXT varchar(10), FIXO char(3),\n"
            "  VALOR numeric(15,2), PRECO numeric(18,4), GRANDE bigint, FRACAO numeric(18,6),\n"
            "  REAL_ double precision, DIA date, HORA time, MOMENTO timestamp, ATIVO boolean,\n"
            "  MEMO blob sub_type text, BIN blob sub_type binary, PEQUENO smallint);\n"
            "create generator GEN_TIPOS;\n"
            "set term ^ ;\n"
            "create procedure SP_DOBRO (X integer) returns (Y integer) as\n"
            "begin\n"
            "  Y = :X * 2;\n"
            "end^\n"
            "create procedure SP_LISTA (N integer) returns (I integer) as\n"
            "begin\n"
            "  I = 0;\n"
            "  while (I < N) do begin I = I + 1; suspend; end\n"
            "end^\n"
            "set term ; ^\n");
    }

    void SetUp() override {
        db = &test::SharedTestDatabase();
        tr = test::RegisterTransaction(*db);
    }

    // Ends, from the shared connection, the connection q runs on (its
    // transaction started), as a server that lost the station would.
    void derrubarConexao(TIBSQL& q) {
        q.SQL().SetText("select current_connection from RDB$DATABASE");
        q.ExecQuery();
        // The number is copied out before Close, while the row is still there to read it from.
        const int64_t conexao = q.Fields(0)->AsInt64();
        q.Close();
        TIBSQL derrubar(db, tr.get());
        derrubar.SQL().SetText("delete from MON$ATTACHMENTS where MON$ATTACHMENT_ID = :ID");
        derrubar.ParamByName("ID")->SetAsLargeInt(conexao);
        derrubar.ExecQuery();
        // The delete started tr by itself, and this ends it. A caller that wants tr running
        // afterwards has to start it again.
        tr->Commit();
    }
    void TearDown() override {
        // Many tests end the transaction themselves, hence the check. For the others this is what
        // removes their rows: ID 901, for example, is inserted and not committed.
        if (tr->InTransaction()) tr->Rollback();
    }

    // Borrowed from the test support code; the fixture does not free it.
    TIBDatabase* db = nullptr;
    std::unique_ptr<TIBTransaction> tr;
};

}  // namespace

TEST_F(IBQueryTest, ParametersRoundTripEveryType) {
    TIBSQL ins(db, tr.get());
    ins.SQL().Add("insert into TIPOS (ID, TXT, FIXO, VALOR, PRECO, GRANDE, FRACAO, REAL_, DIA, HORA,");
    ins.SQL().Add("  MOMENTO, ATIVO, MEMO, BIN, PEQUENO)");
    ins.SQL().Add("values (:ID, :TXT, :FIXO, :VALOR, :PRECO, :GRANDE, :FRACAO, :REAL, :DIA, :HORA,");
    ins.SQL().Add("  :MOMENTO, :ATIVO, :MEMO, :BIN, :PEQUENO)");
    // One parameter for each column of the table. Parameter names need not match the column names:
    // :REAL feeds REAL_.
    ASSERT_EQ(ins.Params().Count(), 15);
    // A TDateTime counts days, with the time as a fraction of a day, so the date and time below
    // can simply be added to make MOMENTO.
    rtl::TDateTime dia = 45306;                                 // 2024-01-15
    rtl::TDateTime hora = (13 * 3600 + 45 * 60 + 30.25) / 86400.0;   // 13:45:30.250
    // The length is given because the first byte is zero: built from the literal alone, the string
    // would end there and be empty.
    std::string binary("\x00\x01\xFF\x80zz", 6);
    // Longer than the 65535 bytes one blob segment can hold, so the text cannot travel in a single
    // piece. Accented letters at both ends show that the conversion covers the whole of it.
    std::string memo = "Observação longa: " + std::string(70000, 'x') + " ção";
    ins.ParamByName("ID")->SetAsInteger(1);
    ins.ParamByName("TXT")->SetAsString("Ação ÇÃÉ");   // 9 characters, one byte each in ISO8859_1
    ins.ParamByName("FIXO")->SetAsString("ab");
    // Currency keeps four decimals in an integer, so 1234.56 is 12345600 raw. The column has two
    // decimals, and the value must be rescaled on the way in and again on the way out.
    ins.ParamByName("VALOR")->SetAsCurrency(rtl::Currency::FromRaw(12345600));   // 1234.56
    ins.ParamByName("PRECO")->SetAsCurrency(rtl::Currency::FromRaw(-98765432));  // -9876.5432
    // This is 2^53 + 1, which a double cannot represent: a detour through floating point on either
    // side would change the last digit.
    ins.ParamByName("GRANDE")->SetAsLargeInt(9007199254740993LL);
    ins.ParamByName("FRACAO")->SetAsFloat(1.234567);
    ins.ParamByName("REAL")->SetAsFloat(0.1);
    ins.ParamByName("DIA")->SetAsDate(dia);
    ins.ParamByName("HORA")->SetAsTime(hora);
    ins.ParamByName("MOMENTO")->SetAsDateTime(dia + hora);
    ins.ParamByName("ATIVO")->SetAsBoolean(true);
    ins.ParamByName("MEMO")->SetAsString(memo);
    ins.ParamByName("BIN")->SetAsBlob(binary);
    // The lowest value a smallint can hold.
    ins.ParamByName("PEQUENO")->SetAsInteger(-32768);
    ins.ExecQuery();
    EXPECT_EQ(ins.RowsAffected(), 1);
    // Prepared once, run again with nulls.
    for (int i = 0; i < ins.Params().Count(); ++i) ins.Params()[i]->Clear();
    // The loop cleared this one too, and the primary key takes no null.
    ins.ParamByName("ID")->SetAsInteger(2);
    ins.ExecQuery();

    TIBQuery q(db, tr.get());
    // Reads the whole table, and the record count below expects two rows, so no earlier test may
    // have left a committed row in TIPOS.
    q.SQL().SetText("select * from TIPOS order by ID");
    q.Open();
    ASSERT_EQ(q.FieldCount(), 15);
    EXPECT_EQ(q.FieldByName("TXT")->DataType(), TFieldType::ftString);
    EXPECT_EQ(q.FieldByName("TXT")->Size(), 10);
    EXPECT_EQ(q.FieldByName("FIXO")->DataType(), TFieldType::ftFixedChar);
    // An exact numeric is a BCD field while its scale fits the four decimals of Currency: 2 for
    // VALOR, 4 for PRECO. FRACAO, with 6, goes over to floating point.
    EXPECT_EQ(q.FieldByName("VALOR")->DataType(), TFieldType::ftBCD);
    EXPECT_EQ(q.FieldByName("VALOR")->Size(), 2);
    EXPECT_EQ(q.FieldByName("PRECO")->DataType(), TFieldType::ftBCD);
    EXPECT_EQ(q.FieldByName("FRACAO")->DataType(), TFieldType::ftFloat);   // more than four decimals
    EXPECT_EQ(q.FieldByName("GRANDE")->DataType(), TFieldType::ftLargeint);
    EXPECT_EQ(q.FieldByName("PEQUENO")->DataType(), TFieldType::ftSmallint);
    EXPECT_EQ(q.FieldByName("DIA")->DataType(), TFieldType::ftDate);
    EXPECT_EQ(q.FieldByName("HORA")->DataType(), TFieldType::ftTime);
    EXPECT_EQ(q.FieldByName("MOMENTO")->DataType(), TFieldType::ftDateTime);
    EXPECT_EQ(q.FieldByName("ATIVO")->DataType(), TFieldType::ftBoolean);
    EXPECT_EQ(q.FieldByName("MEMO")->DataType(), TFieldType::ftMemo);
    EXPECT_EQ(q.FieldByName("BIN")->DataType(), TFieldType::ftBlob);
    // Follows the column's "not null": ID has it, TXT does not.
    EXPECT_TRUE(q.FieldByName("ID")->Required);
    EXPECT_FALSE(q.FieldByName("TXT")->Required);
    EXPECT_EQ(q.FieldByName("TXT")->Origin, "TIPOS.TXT");

    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 1);
    EXPECT_EQ(q.FieldByName("TXT")->AsString(), "Ação ÇÃÉ");
    // A char(3) column is padded with blanks to its length, and the field hands the padding over
    // untrimmed.
    EXPECT_EQ(q.FieldByName("FIXO")->AsString(), "ab ");
    EXPECT_EQ(q.FieldByName("VALOR")->AsCurrency().Raw(), 12345600);
    EXPECT_EQ(q.FieldByName("PRECO")->AsCurrency().Raw(), -98765432);
    EXPECT_EQ(q.FieldByName("GRANDE")->AsLargeInt(), 9007199254740993LL);
    EXPECT_DOUBLE_EQ(q.FieldByName("FRACAO")->AsFloat(), 1.234567);
    EXPECT_DOUBLE_EQ(q.FieldByName("REAL_")->AsFloat(), 0.1);
    EXPECT_DOUBLE_EQ(q.FieldByName("DIA")->AsDateTime(), dia);
    // The tolerance of 1e-9 day is about 0.09 milliseconds, less than the server's time unit of
    // 0.1 milliseconds, so being off by a single unit would still fail the test.
    EXPECT_NEAR(q.FieldByName("HORA")->AsDateTime(), hora, 1e-9);
    EXPECT_NEAR(q.FieldByName("MOMENTO")->AsDateTime(), dia + hora, 1e-9);
    EXPECT_TRUE(q.FieldByName("ATIVO")->AsBoolean());
    EXPECT_EQ(q.FieldByName("MEMO")->AsString(), memo);
    EXPECT_EQ(q.FieldByName("BIN")->AsString(), binary);
    EXPECT_EQ(q.FieldByName("PEQUENO")->AsInteger(), -32768);
    q.Next();
    EXPECT_EQ(q.FieldByName("ID")->AsInteger(), 2);
    // Starts at 1 because column 0 is ID, the one column the second row has a value for.
    for (int i = 1; i < q.FieldCount(); ++i) EXPECT_TRUE(q.Fields()[i]->IsNull()) << q.Fields()[i]->FieldName();
    q.Next();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecordCount(), 2);
}

TEST_F(IBQueryTest, RepeatedNamesStringsAndComments) {
    // Colons within the string, the quoted identifier and both kinds of comment are plain text. Of
    // the real ones, :A and :a fold to the same upper-case name, while :"Cc" keeps its case. The
    // list has one entry per occurrence, in order, so A is there twice.
    TParsedSQL p = ParseParams(
        "select ':NAO' as A, \":X\" from T -- :NEM\n where A = :A and /* :B */ B = :a or C = :\"Cc\"");
    EXPECT_EQ(p.names, (std::vector<std::string>{"A", "A", "Cc"}));
    EXPECT_NE(p.sql.find("':NAO'"), std::string::npos);
    EXPECT_NE(p.sql.find("-- :NEM"), std::string::npos);
    // PSQL keeps its variables; an execute block's header takes parameters.
    EXPECT_TRUE(ParseParams("create procedure P as begin X = :Y; end").names.empty());
    // The :P after the equals sign in the header is a parameter; the :P in the body is the block's
    // own variable and has to reach the server as written.
    TParsedSQL b = ParseParams("execute block (P integer = :P) returns (R integer) as begin R = :P + 1; suspend; end");
    EXPECT_EQ(b.names, (std::vector<std::string>{"P"}));
    EXPECT_NE(b.sql.find("R = :P + 1"), std::string::npos);

    TIBQuery q(db, tr.get());
    q.SQL().Add("select cast(:V as integer) + cast(:v as integer) as S from RDB$DATABASE");
    // The parser lists each occurrence, but the query offers one parameter per name. Setting V
    // once must fill both places: 21 + 21 = 42.
    ASSERT_EQ(q.ParamCount(), 1);
    q.ParamByName("V")->SetAsInteger(21);
    q.Open();
    EXPECT_EQ(q.FieldByName("S")->AsInteger(), 42);
    q.Close();
    // A text for an integer column is converted by the server.
    q.ParamByName("V")->SetAsString("5");
    q.Open();
    EXPECT_EQ(q.FieldByName("S")->AsInteger(), 10);
    // Asking for a name the statement lacks raises an error rather than returning null.
    EXPECT_THROW(q.ParamByName("NADA"), EDatabaseError);
}

TEST_F(IBQueryTest, ExecuteBlockAndProcedures) {
    TIBQuery blk(db, tr.get());
    blk.SQL().Add("execute block (N integer = :N) returns (I integer) as");
    blk.SQL().Add("begin I = 0; while (I < :N) do begin I = I + 1; suspend; end end");
    blk.ParamByName("N")->SetAsInteger(3);
    blk.Open();
    // Brings in the remaining rows first, so that RecordCount speaks for the whole set.
    blk.FetchAll();
    EXPECT_EQ(blk.RecordCount(), 3);
    blk.Last();
    EXPECT_EQ(blk.FieldByName("I")->AsInteger(), 3);

    TIBSQL proc(db, tr.get());
    proc.SQL().Add("execute procedure SP_DOBRO(:X)");
    proc.ParamByName("X")->SetAsInteger(7);
    // An executable procedure returns its output as a single row, which can be read straight after
    // ExecQuery, without Next.
    proc.ExecQuery();
    EXPECT_EQ(proc.FieldByName("Y")->AsInteger(), 14);

    TIBSQL sel(db, tr.get());
    sel.SQL().Add("select I from SP_LISTA(:N)");
    sel.ParamByName("N")->SetAsInteger(4);
    sel.ExecQuery();
    int sum = 0, rows = 0;
    // ExecQuery already stands on the first row, so the body reads before it advances. Calling
    // Next first would lose row 1 and give 3 rows and a sum of 9 instead of 4 and 1+2+3+4 = 10.
    while (!sel.Eof()) {
        sum += sel.FieldByName("I")->AsInteger();
        ++rows;
        sel.Next();
    }
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(sum, 10);

    TIBSQL gen(db, tr.get());
    gen.SQL().Add("select gen_id(GEN_TIPOS, 1) from RDB$DATABASE");
    gen.ExecQuery();
    // Copied out because the next run replaces the field's value. That run comes without a Close
    // in between, so it also shows that a statement may be executed again while its last result is
    // open.
    int64_t first = gen.Fields(0)->AsLargeInt();
    gen.ExecQuery();
    EXPECT_EQ(gen.Fields(0)->AsLargeInt(), first + 1);
}

TEST_F(IBQueryTest, ErrorsCarryCodesAndServerLines) {
    TIBSQL ins(db, tr.get());
    ins.SQL().Add("insert into TIPOS (ID) values (:ID)");
    ins.ParamByName("ID")->SetAsInteger(100);
    ins.ExecQuery();
    try {
        // Same statement, same ID 100: the second insert breaks the primary key. If it does not
        // throw, FAIL ends the test, since the checks in the catch block would otherwise be
        // skipped without notice.
        ins.ExecQuery();
        FAIL() << "duplicate key accepted";
    } catch (const EIBError& e) {
        EXPECT_EQ(e.IBErrorCode(), isc::unique_key_violation);
        EXPECT_EQ(e.SQLCode(), -803);
        ASSERT_FALSE(e.MessageLines().empty());
        EXPECT_NE(e.Message().find("PRIMARY or UNIQUE KEY"), std::string::npos) << e.Message();
    }
    // The statement is still usable after a failure.
    ins.ParamByName("ID")->SetAsInteger(101);
    ins.ExecQuery();
    EXPECT_EQ(ins.RowsAffected(), 1);

    TIBQuery bad(db, tr.get());
    bad.SQL().Add("select NADA from TIPOS");
    try {
        // The unknown column is found when the server prepares the text, so Open fails and the
        // query must be left inactive.
        bad.Open();
        FAIL();
    } catch (const EIBError& e) {
        EXPECT_EQ(e.SQLCode(), -206);
        EXPECT_FALSE(bad.Active());
    }

    TIBSQL big(db, tr.get());
    big.SQL().Add("insert into TIPOS (ID, TXT) values (1000, :T)");
    // 18 characters for a varchar(10): the insert has to fail, not store a shortened text.
    big.ParamByName("T")->SetAsString("texto longo demais");
    EXPECT_THROW(big.ExecQuery(), EIBError);

    // User exception: the third line is the exception's text.
    TIBScript s(db, tr.get());
    s.Script().SetText("create exception E_TESTE 'Texto da exceção';");
    s.ExecuteScript();
    TIBSQL raise(db, tr.get());
    raise.SQL().Add("execute block as begin exception E_TESTE; end");
    try {
        raise.ExecQuery();
        FAIL();
    } catch (const EIBError& e) {
        EXPECT_EQ(e.IBErrorCode(), isc::except);
        // An ASSERT, as the next line indexes the third entry and must not run on a shorter list.
        ASSERT_GE(e.MessageLines().size(), 3u);
        EXPECT_EQ(e.MessageLines()[2], "Texto da exceção");
    }
}

// A guarded scope keeps its work only when committed: left by an exception
// or a return it rolls back; a committed one stays.
TEST_F(IBQueryTest, TransactionGuardKeepsOnlyCommittedWork) {
    // Counts in a transaction of its own, started anew at each call, so it sees what has been
    // committed and nothing that tr still has pending.
    auto contar = [&] {
        TIBTransaction t(db);
        TIBSQL c(db, &t);
        c.SQL().Add("select count(*) from TIPOS where ID in (300, 301)");
        t.StartTransaction();
        c.ExecQuery();
        const int n = c.Fields(0)->AsInteger();
        c.Close();
        t.Commit();
        return n;
    };
    auto inserir = [&](int id) {
        TIBSQL ins(db, tr.get());
        ins.SQL().Add("insert into TIPOS (ID) values (:ID)");
        ins.ParamByName("ID")->SetAsInteger(id);
        ins.ExecQuery();
    };
    EXPECT_THROW(
        {
            TTransactionGuard guarda(*tr);
            inserir(300);
            throw std::runtime_error("falhou");
        },
        std::runtime_error);
    // The guard's destructor ran while the exception was leaving the block, so the transaction has
    // already ended here.
    EXPECT_FALSE(tr->InTransaction());
    {
        // ID 300 is used again on purpose: had the first rollback not undone it, this insert would
        // fail on the primary key. Here the scope is left normally, still without Commit.
        TTransactionGuard guarda(*tr);
        inserir(300);
    }
    EXPECT_EQ(contar(), 0);
    {
        TTransactionGuard guarda(*tr);
        // The guard itself started the transaction; no statement has run yet.
        EXPECT_TRUE(tr->InTransaction());
        inserir(301);
        guarda.Commit();
    }
    EXPECT_EQ(contar(), 1);
    // The committed row has to be taken out again, because a later test inserts ID 301 itself.
    TIBSQL limpar(db, tr.get());
    limpar.SQL().Add("delete from TIPOS where ID = 301");
    limpar.ExecQuery();
    tr->Commit();
}

// A connection lost in the middle of guarded work fails the work and then
// the rollback on the way out: the work's error reaches the caller, the
// rollback's goes to the failure log. A guard that found the transaction
// running, owning it only when it starts it, leaves it to its owner; one
// that rolls back retaining keeps it running.
TEST_F(IBQueryTest, AReadTransactionEndedQuietlyOnALostConnectionRaisesNothing) {
    std::vector<std::string> falhas;
    SetRollbackFailureLog([&](const std::string& texto) { falhas.push_back(texto); });
    // Takes the log handler away however the test is left, an ASSERT's early return included,
    // since the handler refers to the local list. Declared after the list and before the
    // connection, it is destroyed after the connection and transaction, whose end may still log,
    // and before the list.
    struct TSemLog {
        ~TSemLog() { SetRollbackFailureLog(nullptr); }
    } semLog;
    // A second connection to the same database, as it is about to be cut and the shared one has to
    // do the cutting.
    TIBDatabase outro;
    outro.DatabaseName = db->DatabaseName;
    test::SetTestParams(outro);
    outro.Open();
    TIBTransaction t(&outro);
    TIBSQL q(&outro, &t);
    t.StartTransaction();
    derrubarConexao(q);
    // The server side is gone, so the rollback fails. The failure becomes one log entry instead of
    // an exception, and the transaction still counts as ended.
    EXPECT_NO_THROW(RollbackQuietly(t));
    EXPECT_EQ(falhas.size(), 1u);
    EXPECT_FALSE(t.InTransaction());
    EXPECT_NO_THROW(RollbackQuietly(t));   // nothing running: nothing to do
    EXPECT_EQ(falhas.size(), 1u);
}

TEST_F(IBQueryTest, TransactionGuardRollbackFailureHidesNotTheFirstError) {
    std::vector<std::string> falhas;
    SetRollbackFailureLog([&](const std::string& texto) { falhas.push_back(texto); });
    struct TSemLog {
        ~TSemLog() { SetRollbackFailureLog(nullptr); }
    } semLog;
    TIBDatabase outro;
    outro.DatabaseName = db->DatabaseName;
    test::SetTestParams(outro);
    outro.Open();
    TIBTransaction t(&outro);
    TIBSQL q(&outro, &t);
    // The order is what matters: the guard is destroyed while the runtime_error is on its way to
    // the catch block. An exception escaping that destructor would end the program, so the failed
    // rollback may only be logged.
    try {
        TTransactionGuard guarda(t);
        q.SQL().SetText("insert into TIPOS (ID) values (310)");
        q.ExecQuery();
        derrubarConexao(q);
        throw std::runtime_error("primeiro erro");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "primeiro erro");
    }
    ASSERT_EQ(falhas.size(), 1u);
    EXPECT_FALSE(falhas[0].empty());
    EXPECT_FALSE(t.InTransaction());

    TIBSQL ins(db, tr.get());
    ins.SQL().SetText("insert into TIPOS (ID) values (311)");
    // Started by hand, since the helper's Commit ended tr and the next guard is meant to find it
    // running.
    tr->StartTransaction();
    {
        TTransactionGuard guarda(*tr, TTransactionGuard::IfStarted);
        EXPECT_FALSE(guarda.Owns());
        ins.ExecQuery();
        // Without ownership neither this call nor the end of the scope touches the transaction, so
        // row 311 is still pending afterwards.
        guarda.Commit();   // the owner's to commit
    }
    ASSERT_TRUE(tr->InTransaction());
    {
        // Asked to own, it takes over the running transaction. Left without a Commit, it undoes
        // row 311 but keeps the transaction alive.
        TTransactionGuard guarda(*tr, TTransactionGuard::Own, TTransactionGuard::Retaining);
    }
    EXPECT_TRUE(tr->InTransaction());
    TIBSQL contar(db, tr.get());
    // Row 310 went with the lost connection and row 311 with the retaining rollback, so the count
    // is 0.
    contar.SQL().SetText("select count(*) from TIPOS where ID in (310, 311)");
    contar.ExecQuery();
    EXPECT_EQ(contar.Fields(0)->AsInteger(), 0);
    contar.Close();
    tr->Commit();
    EXPECT_TRUE(falhas.size() == 1u);
}

TEST_F(IBQueryTest, TransactionsCommitRetainingAndRollback) {
    TIBSQL ins(db, tr.get());
    ins.SQL().Add("insert into TIPOS (ID) values (:ID)");
    ins.ParamByName("ID")->SetAsInteger(200);
    ins.ExecQuery();
    // Nobody called StartTransaction: executing a statement starts the transaction if it is not
    // running.
    EXPECT_TRUE(tr->InTransaction());
    EXPECT_GT(tr->TransactionID(), 0);
    tr->RollbackRetaining();   // undone, the transaction goes on
    EXPECT_TRUE(tr->InTransaction());
    {
        TIBSQL c(db, tr.get());
        c.SQL().Add("select count(*) from TIPOS where ID = 200");
        c.ExecQuery();
        EXPECT_EQ(c.Fields(0)->AsInteger(), 0);
    }
    // The parameter still holds 200. The insert succeeds because the retained rollback removed the
    // earlier row; otherwise it would be a duplicate key.
    ins.ExecQuery();
    tr->Rollback();

    TIBQuery q(db, tr.get());
    q.SQL().Add("select count(*) from TIPOS where ID = 200");
    q.Open();
    EXPECT_EQ(q.Fields()[0]->AsInteger(), 0);
    q.Close();

    ins.ExecQuery();   // starts the transaction again
    int64_t id = tr->TransactionID();
    q.Open();
    // This also makes row 200 permanent. The updates below need a committed row that both
    // transactions can see, and it stays in the table for the tests that follow.
    tr->CommitRetaining();   // keeps the set open and the same transaction
    EXPECT_TRUE(q.Active());
    EXPECT_TRUE(tr->InTransaction());
    EXPECT_GE(tr->TransactionID(), id);
    tr->Commit();   // closes it
    EXPECT_FALSE(q.Active());

    // Another transaction sees the committed row; a nowait conflict is reported.
    TIBTransaction t2(db);
    t2.Params().Add("read_committed");
    t2.Params().Add("rec_version");
    // Both updates run on this one thread, and upd1's transaction is not ended until after the
    // attempt. A transaction that waited for the lock would wait forever.
    t2.Params().Add("nowait");
    TIBSQL upd1(db, tr.get()), upd2(db, &t2);
    upd1.SQL().Add("update TIPOS set TXT = 'a' where ID = 200");
    upd2.SQL().Add("update TIPOS set TXT = 'b' where ID = 200");
    upd1.ExecQuery();
    try {
        upd2.ExecQuery();
        FAIL();
    } catch (const EIBError& e) {
        // The server may put either code first for the same conflict; the SQL code is -913 in both
        // cases.
        EXPECT_TRUE(e.IBErrorCode() == isc::lock_conflict || e.IBErrorCode() == isc::deadlock) << e.IBErrorCode();
        EXPECT_EQ(e.SQLCode(), -913);
    }
    t2.Rollback();
    tr->Rollback();
}

TEST_F(IBQueryTest, DatabaseInformationAndFieldNames) {
    TDatabaseInfo info = db->GetInfo();
    EXPECT_NE(info.ServerVersion.find("Firebird"), std::string::npos) << info.ServerVersion;
    // This and the page size are properties of the database file, so they depend on the server and
    // the settings that created it.
    EXPECT_EQ(info.ODSMajor, 12);
    EXPECT_EQ(info.PageSize, 8192);
    EXPECT_GT(info.Allocation, 0);
    // An unquoted name is looked up regardless of case, and the columns come in the order of the
    // create table. An unknown table gives an empty list, not an error.
    std::vector<std::string> names = db->GetFieldNames("tipos");
    ASSERT_EQ(names.size(), 15u);
    EXPECT_EQ(names[0], "ID");
    EXPECT_EQ(names[14], "PEQUENO");
    EXPECT_TRUE(db->GetFieldNames("NAO_EXISTE").empty());
    std::vector<std::string> tables = db->GetTableNames();
    EXPECT_NE(std::find(tables.begin(), tables.end(), "TIPOS"), tables.end());
}

TEST(IBDatabase, ConnectHooksLaterParamWinsAndWrongPath) {
    TIBDatabase& shared = test::SharedTestDatabase();
    std::vector<std::string> calls;
    // Declared after the list that its hooks write to, so it is destroyed first and the hooks
    // cannot outlive the list.
    TIBDatabase db;
    db.DatabaseName = shared.DatabaseName;
    test::SetTestParams(db);
    db.Params().Add("lc_ctype=WIN1252");   // the later line wins
    db.BeforeConnect = [&](TIBDatabase&) { calls.push_back("before"); };
    db.AfterConnect = [&](TIBDatabase&) { calls.push_back("after"); };
    db.BeforeDisconnect = [&](TIBDatabase&) { calls.push_back("beforeDisc"); };
    db.AfterDisconnect = [&](TIBDatabase&) { calls.push_back("afterDisc"); };
    EXPECT_FALSE(db.TestConnected());
    db.Open();
    EXPECT_TRUE(db.TestConnected());
    EXPECT_EQ(db.CharacterSet(), "WIN1252");
    EXPECT_EQ(db.Encoding(), rtl::TEncoding::Windows1252);
    {
        // The scope ends the transaction and the statement before the connection is closed below.
        TIBTransaction tr(&db);
        TIBSQL q(&db, &tr);
        q.SQL().Add("select cast(:T as varchar(5)) from RDB$DATABASE");
        // The euro sign exists in WIN1252 but not in ISO8859_1, so it comes back intact only if
        // the later character set is really in use. The text is 8 bytes in UTF-8 but 4 characters,
        // which fit the varchar(5); Size counts characters too.
        q.ParamByName("T")->SetAsString("€ção");
        q.ExecQuery();
        EXPECT_EQ(q.Fields(0)->AsString(), "€ção");
        EXPECT_EQ(q.Fields(0)->Size(), 5);
    }
    db.Close();
    EXPECT_EQ(calls, (std::vector<std::string>{"before", "after", "beforeDisc", "afterDisc"}));

    TIBDatabase missing;
    missing.DatabaseName = test::TempFolder() + "/nao_existe.fdb";
    test::SetTestParams(missing);
    try {
        missing.Open();
        FAIL();
    } catch (const EIBError& e) {
        EXPECT_EQ(e.IBErrorCode(), isc::io_error);
        EXPECT_FALSE(missing.Connected());
        // The system's reason as the system words it (its locale's UTF-8),
        // not decoded again as the connection's character set.
        EXPECT_NE(std::string(e.what()).find(std::strerror(ENOENT)), std::string::npos) << e.what();
        EXPECT_TRUE(rtl::IsValidUtf8(e.what())) << e.what();
    }
    // With no database name set, Open refuses with the general error class.
    TIBDatabase empty;
    EXPECT_THROW(empty.Open(), EDatabaseError);
}

TEST(IBLifetime, TransactionOrDatabaseFreedBeforeTheQuery) {
    TIBDatabase& shared = test::SharedTestDatabase();
    // Held by pointer so that it can be freed while the query bound to it is open, the reverse of
    // the usual order of destruction.
    auto tr = std::make_unique<TIBTransaction>(&shared);
    TIBQuery q(&shared, tr.get());
    q.SQL().Add("select 1 from RDB$DATABASE");
    q.Open();
    tr.reset();   // closes the set and forgets the transaction
    EXPECT_FALSE(q.Active());
    // The query does not keep the freed pointer: it falls back to the database's default
    // transaction.
    EXPECT_EQ(q.Transaction(), shared.DefaultTransaction);

    auto db = std::make_unique<TIBDatabase>();
    db->DatabaseName = shared.DatabaseName;
    test::SetTestParams(*db);
    db->Open();
    TIBTransaction t2(db.get());
    TIBSQL s(db.get(), &t2);
    s.SQL().Add("select 1 from RDB$DATABASE");
    s.ExecQuery();
    // The transaction and the statement outlive their database here, and are destroyed at the end
    // of the test without one.
    db.reset();   // closes and forgets everything bound to it
    EXPECT_FALSE(s.Open());
    EXPECT_FALSE(t2.InTransaction());
    EXPECT_EQ(s.Database(), nullptr);
}

TEST_F(IBQueryTest, NumbersTakeTheColumnsScale) {
    TIBSQL ins(db, tr.get());
    ins.SQL().Add("insert into TIPOS (ID, VALOR, PRECO, PEQUENO, GRANDE) values (:ID, :VALOR, :PRECO, :PEQUENO, :GRANDE)");
    // VALOR goes in with four decimals and has to be rounded to two. In the last case 1234.5649
    // lies just below the half and becomes 1234.56. PRECO goes the other way: 5 whole units must
    // be scaled up to 5.0000, not taken as 0.0005.
    struct Case {
        int id;
        int64_t valorRaw;   // Currency raw into numeric(15,2)
        int64_t preco;      // whole units into numeric(18,4)
        int64_t valorExpected;
    } cases[] = {
        {300, 12345650, 5, 12345700},    // 1234.565 -> 1234.57
        {301, -12345650, -5, -12345700}, // halves away from zero
        {302, 12345649, 0, 12345600},
    };
    for (const Case& c : cases) {
        ins.ParamByName("ID")->SetAsInteger(c.id);
        ins.ParamByName("VALOR")->SetAsCurrency(rtl::Currency::FromRaw(c.valorRaw));
        ins.ParamByName("PRECO")->SetAsLargeInt(c.preco);
        ins.ParamByName("PEQUENO")->SetAsInteger(7);
        // A Currency of 3 is 30000 raw; the bigint column has no decimals and must receive 3.
        ins.ParamByName("GRANDE")->SetAsCurrency(rtl::Currency(3));
        ins.ExecQuery();
    }
    TIBQuery q(db, tr.get());
    q.SQL().Add("select ID, VALOR, PRECO, PEQUENO, GRANDE from TIPOS where ID between 300 and 302 order by ID");
    q.Open();
    // The cases are listed by ascending ID, as the select orders its rows, so the two advance
    // together.
    for (const Case& c : cases) {
        ASSERT_FALSE(q.Eof());
        EXPECT_EQ(q.FieldByName("VALOR")->AsCurrency().Raw(), c.valorExpected) << c.id;
        EXPECT_EQ(q.FieldByName("PRECO")->AsCurrency(), rtl::Currency(static_cast<long long>(c.preco))) << c.id;
        EXPECT_EQ(q.FieldByName("PEQUENO")->AsInteger(), 7);
        EXPECT_EQ(q.FieldByName("GRANDE")->AsLargeInt(), 3);
        q.Next();
    }
    q.Close();
    // Out of the column's range: the server's overflow error.
    ins.ParamByName("ID")->SetAsInteger(303);
    // A smallint ends at 32767. The new ID keeps a duplicate key from being the error instead, and
    // the other parameters keep the values of the last case.
    ins.ParamByName("PEQUENO")->SetAsInteger(40000);
    try {
        ins.ExecQuery();
        FAIL();
    } catch (const EIBError& e) {
        EXPECT_TRUE(e.HasCode(isc::arith_except)) << e.Message();
    }
}

TEST_F(IBQueryTest, NullFlagsOfMoreThanSixtyFourColumnsFollowEachRow) {
    // 70 columns, their null flags in two words of the record: the first row
    // has every third column null from the second, the next row every third
    // from the first, so each row sets and clears flags in both words.
    constexpr int kColunas = 70;
    // Builds one row in which column i is null when i % 3 equals nulaDe; otherwise odd columns
    // hold the number i and even ones the text "t" plus i. linha(1) begins 't0', null, 't2', 3,
    // null and linha(0) begins null, 1, 't2', null, 't4'. Where a text column has its null, the
    // cast says integer, and the union settles on text.
    auto linha = [&](int nulaDe) {
        std::string sel = "select ";
        for (int i = 0; i < kColunas; ++i) {
            if (i) sel += ", ";
            if (i % 3 == nulaDe) sel += "cast(null as integer)";
            else if (i % 2) sel += "cast(" + std::to_string(i) + " as integer)";
            else sel += "cast('t" + std::to_string(i) + "' as varchar(5))";
            sel += " as C" + std::to_string(i);
        }
        return sel + " from RDB$DATABASE";
    };
    TIBQuery q(db, tr.get());
    q.SQL().SetText(linha(1) + " union all " + linha(0));
    q.Open();
    // Same order as the two halves of the union. Past the first 64 columns, 64 and 67 are null in
    // the first row, 66 and 69 in the second, so a flag left over from the row before shows up in
    // the second word as well.
    for (int nulaDe : {1, 0}) {
        ASSERT_FALSE(q.Eof());
        for (int i = 0; i < kColunas; ++i) {
            TField* f = q.Fields()[i];
            if (i % 3 == nulaDe) {
                EXPECT_TRUE(f->IsNull()) << i;
                continue;
            }
            ASSERT_FALSE(f->IsNull()) << i;
            if (i % 2) EXPECT_EQ(f->AsInteger(), i);
            else EXPECT_EQ(f->AsString(), "t" + std::to_string(i));
        }
        q.Next();
    }
    EXPECT_TRUE(q.Eof());
}

TEST_F(IBQueryTest, PersistentFieldsPickTheirColumns) {
    TIBQuery q(db, tr.get());
    // No row has this ID: the test is about which fields exist, and a field of an empty set reads
    // as null.
    q.SQL().Add("select ID, TXT, VALOR, DIA from TIPOS where ID = -1");
    // Fields added before Open replace the automatic ones and may ask for another type than the
    // column's own: ftCurrency where VALOR would be ftBCD, ftDateTime where DIA would be ftDate.
    TField* valor = q.AddField("VALOR", TFieldType::ftCurrency);
    TField* dia = q.AddField("DIA", TFieldType::ftDateTime);
    valor->Tag = 1;
    q.Open();
    EXPECT_EQ(q.FieldCount(), 2);   // only the persistent fields
    EXPECT_EQ(q.FieldByName("VALOR"), valor);
    EXPECT_EQ(q.FindField("TXT"), nullptr);
    EXPECT_TRUE(dia->IsNull());
    q.Close();
    // Unlike fields made from the columns, these survive Close, so pointers to them stay usable
    // until ClearFields.
    EXPECT_EQ(q.FieldCount(), 2);
    q.ClearFields();
    q.AddField("TXT", TFieldType::ftInteger);   // a text column read as a number
    // The mismatch is found on opening, even though no row would be read.
    EXPECT_THROW(q.Open(), EDatabaseError);
    EXPECT_FALSE(q.Active());
}

TEST_F(IBQueryTest, FieldLookUpsFollowTheFieldsOfEachOpen) {
    {
        TIBSQL ins(db, tr.get());
        ins.SQL().SetText("insert into TIPOS (ID, TXT, VALOR) values (901, 'um', 1.5)");
        ins.ExecQuery();
    }
    TIBQuery q(db, tr.get());
    q.SQL().SetText("select ID, TXT, DIA from TIPOS where ID = 901");
    q.Open();
    // The same literal over and over, and other text of the same length at
    // one address.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(q.FieldByName("TXT")->AsString(), "um");
    // An array, so that the same address can hold another name later. A look-up that remembered
    // its last answer by address alone would return DIA for the second call.
    char nome[] = "DIA";
    EXPECT_TRUE(q.FieldByName(nome)->IsNull());
    // Copies the three letters and leaves the terminating zero in place.
    std::memcpy(nome, "TXT", 3);
    EXPECT_EQ(q.FieldByName(nome)->AsString(), "um");
    EXPECT_EQ(q.FieldByName("txt")->AsString(), "um");
    EXPECT_EQ(q.FindField("VALOR"), nullptr);
    // Fields made from columns go with Close: the next open's are found.
    q.Close();
    // ID disappears and VALOR, not found a moment ago, now exists: neither a remembered field nor
    // a remembered miss may carry over to the new set.
    q.SQL().SetText("select VALOR, TXT from TIPOS where ID = 901");
    q.Open();
    EXPECT_EQ(q.FindField("ID"), nullptr);
    EXPECT_EQ(q.FieldByName("TXT")->AsString(), "um");
    EXPECT_EQ(q.FieldByName("TXT")->Index(), 1);
    EXPECT_EQ(q.FieldByName("VALOR")->AsCurrency(), rtl::Currency::FromDouble(1.5));
}

TEST_F(IBQueryTest, APreviousStatementKeptPreparedComesBack) {
    TIBQuery q(db, tr.get());
    const std::string um = "select cast(1 as integer) N from RDB$DATABASE where 1 = :P";
    const std::string dois = "select cast(2 as integer) N from RDB$DATABASE where 1 = :P";
    // Runs the given text and returns its N, leaving the query open. The parameter is set again
    // after each change of text, since it belongs to the statement then current.
    auto valor = [&](const std::string& sql) {
        q.Close();
        q.SQL().SetText(sql);
        q.ParamByName("P")->SetAsInteger(1);
        q.Open();
        return q.FieldByName("N")->AsInteger();
    };
    EXPECT_EQ(valor(um), 1);
    q.SQL().SetText(dois);
    EXPECT_FALSE(q.Prepared()) << "without the setting the text before goes";
    q.SetKeepPreviousStatement(true);
    // Prepares um with the setting on; the next call switches to dois and um becomes the kept
    // statement.
    EXPECT_EQ(valor(um), 1);
    EXPECT_EQ(valor(dois), 2);
    q.Close();
    q.SQL().SetText(um);
    // Prepared as soon as the text is back, before any Open, and its parameter comes with it.
    EXPECT_TRUE(q.Prepared()) << "the statement of the text before comes back";
    EXPECT_EQ(q.Params().Count(), 1);
    EXPECT_EQ(valor(um), 1);
    EXPECT_EQ(valor(dois), 2);
    EXPECT_EQ(valor(um), 1);
    // At this point um is current and dois is kept; both are dropped, so going back to dois finds
    // nothing prepared.
    q.Unprepare();
    q.SQL().SetText(dois);
    EXPECT_FALSE(q.Prepared()) << "unpreparing drops the kept one too";
    EXPECT_EQ(valor(dois), 2);
    // With the setting off, going to another text and back leaves dois unprepared, although it had
    // just run.
    q.SetKeepPreviousStatement(false);
    q.SQL().SetText(um);
    q.SQL().SetText(dois);
    EXPECT_FALSE(q.Prepared());
}

// A module that writes as it closes prepares a kept statement while the
// connection is going: that statement must be dropped with the connection,
// not run again on the next one.
TEST(ConexaoFechada, AKeptStatementPreparedWhileTheConnectionClosesIsMadeAgainAfterReopening) {
    TIBDatabase banco;
    banco.DatabaseName = test::SharedTestDatabase().DatabaseName;
    test::SetTestParams(banco);
    banco.Open();
    // Stands for a module that still uses the database when told that it is closing; the
    // connection has to work for the length of that call.
    struct Modulo : TIBDatabaseClient {
        TIBDatabase* bd = nullptr;
        void DatabaseDisconnecting() override {
            TIBTransaction tr(bd);
            tr.StartTransaction();
            // A reference to a statement kept for the connection, not owned here. It outlives the
            // local transaction, so it is closed before the commit and left for the next caller
            // with the same text.
            TIBSQL& q = InstrucaoCacheada(*bd, tr, "select count(*) from RDB$DATABASE");
            q.ExecQuery();
            q.Close();
            tr.Commit();
        }
    } modulo;
    modulo.bd = &banco;
    banco.AddClient(&modulo);
    banco.Close();
    // The module is destroyed before banco, and the second Close must not call it, so it has to be
    // taken off the list.
    banco.RemoveClient(&modulo);
    banco.Open();
    TIBTransaction tr(&banco);
    tr.StartTransaction();
    // The same text as in the module, so a statement left over from the closed connection would be
    // found here. RDB$DATABASE has exactly one row, hence the 1.
    TIBSQL& q = InstrucaoCacheada(banco, tr, "select count(*) from RDB$DATABASE");
    q.ExecQuery();
    EXPECT_EQ(q.Fields(0)->AsInteger(), 1);
    q.Close();
    tr.Commit();
    banco.Close();
}

// The kept statement already told that the connection goes is made again by
// a module told after it: the new one (most likely in the very memory of the
// old) must be told too, or it runs on the next connection with the old
// connection's handle.
TEST(ConexaoFechada, AKeptStatementMadeAgainWhileTheConnectionClosesIsToldToo) {
    TIBDatabase banco;
    banco.DatabaseName = test::SharedTestDatabase().DatabaseName;
    test::SetTestParams(banco);
    banco.Open();
    const std::string sql = "select count(*) from RDB$RELATIONS where RDB$RELATION_ID >= 0";
    // Asks for the kept statement by the same text each time, in a new transaction, so it can
    // serve before, during and after the closing.
    auto contar = [&] {
        TIBTransaction tr(&banco);
        tr.StartTransaction();
        TIBSQL& q = InstrucaoCacheada(banco, tr, sql);
        q.ExecQuery();
        const int n = q.Fields(0)->AsInteger();
        q.Close();
        tr.Commit();
        return n;
    };
    const int antes = contar();   // the kept statement, a client before the module
    struct Modulo : TIBDatabaseClient {
        // A callable, because a local struct cannot use the test's variables, such as the lambda
        // above, by itself.
        std::function<void()> aoFechar;
        void DatabaseDisconnecting() override { aoFechar(); }
    } modulo;
    modulo.aoFechar = [&] { contar(); };
    // Must come after the first count: clients are told in the order they were added, so the kept
    // statement is dropped first and the module then makes it anew.
    banco.AddClient(&modulo);
    banco.Close();
    banco.RemoveClient(&modulo);
    banco.Open();
    // Nothing creates or drops a table in between, so an equal count shows that the statement ran
    // properly on the new connection.
    EXPECT_EQ(contar(), antes);
    banco.Close();
}
