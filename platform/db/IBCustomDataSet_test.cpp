/*
 * Exercises the cached data set, its update statements and the savepoint class against a real
 * shared test database. A fixture rebuilds three rows before each test and hands out data sets
 * bound to the test's own transaction. Tests then edit through the data set and check the table
 * with plain SQL, either inside that transaction (written but perhaps not committed) or through a
 * second one (committed only). A trigger that logs updated rows lets tests see which updates ran,
 * and in what order. Transactions built inside a test play the part of another station.
 */
#include "platform/db/IBCustomDataSet.h"

#include <gtest/gtest.h>

#include "platform/db/IBSQL.h"
#include "platform/db/IBScript.h"
#include "platform/db/TestDatabase.h"

using namespace db;

namespace {

// Fixture shared by the tests below: tables and triggers are made once for the suite, rows are
// made again for each test, and the helpers run on the test's transaction unless told otherwise.
class IBDataSetTest : public ::testing::Test {
protected:
    // Runs once, so nothing here may depend on a single test. The insert trigger fills SIGLA only
    // when it arrives null, and the update trigger adds the old code to BANCOS_ALTERADOS for each
    // row updated, even when no value differs. The terminator is switched to ^ because the trigger
    // bodies contain semicolons of their own.
    static void SetUpTestSuite() {
        test::ExecuteSharedScript(
            "create table BANCOS (CODIGO integer not null primary key, NOME varchar(40) not null,\n"
            "  SIGLA varchar(10), CRIADO_EM varchar(20) default 'servidor');\n"
            "create generator GEN_BANCOS;\n"
            "create table ITENS (ID integer not null primary key, BANCO integer not null);\n"
            "create table BANCOS_ALTERADOS (CODIGO integer);\n"
            "set term ^ ;\n"
            "create trigger BANCOS_BI for BANCOS before insert as\n"
            "begin\n"
            "  new.SIGLA = coalesce(new.SIGLA, upper(substring(new.NOME from 1 for 3)));\n"
            "end^\n"
            "create trigger BANCOS_BU for BANCOS before update as\n"
            "begin\n"
            "  insert into BANCOS_ALTERADOS (CODIGO) values (old.CODIGO);\n"
            "end^\n"
            "set term ; ^\n");
    }

    // Clears what earlier tests committed and stores codes 1, 2 and 3 again. BANCOS_ALTERADOS is
    // emptied too, since tests compare its whole content. The generator is not reset here, so a
    // test that cares about its value must set it.
    void SetUp() override {
        db = &test::SharedTestDatabase();
        tr = test::RegisterTransaction(*db);
        exec("delete from ITENS");
        exec("delete from BANCOS");
        exec("delete from BANCOS_ALTERADOS");
        exec("insert into BANCOS (CODIGO, NOME, SIGLA) values (1, 'Banco do Brasil', 'BB')");
        exec("insert into BANCOS (CODIGO, NOME, SIGLA) values (2, 'Caixa', 'CEF')");
        exec("insert into BANCOS (CODIGO, NOME, SIGLA) values (3, 'Itau', 'ITAU')");
        // Committed so that second transactions find the rows, and so that a test's rollback goes
        // back to these three rows and not to an empty table.
        tr->Commit();
    }
    // Undoes what the test left uncommitted. Work that a test committed stays in the tables until
    // the next SetUp deletes it.
    void TearDown() override {
        if (tr->InTransaction()) tr->Rollback();
    }

    // Runs one statement without committing it. With t null it joins the test's transaction; with
    // another transaction the caller must commit or roll back itself.
    void exec(const std::string& sql, TIBTransaction* t = nullptr) {
        TIBSQL q(db, t ? t : tr.get());
        q.SQL().SetText(sql);
        q.ExecQuery();
    }
    // Reads one integer through a fresh transaction (what others see once
    // committed) or through the test's one.
    int64_t scalar(const std::string& sql, bool own = true) {
        // Takes part only when own is false; otherwise no statement runs on it and the check
        // before the commit finds nothing to end.
        TIBTransaction other(db);
        TIBSQL q(db, own ? tr.get() : &other);
        q.SQL().SetText(sql);
        q.ExecQuery();
        // Read without testing for a row, so the statement must return one. The count(*) queries
        // passed here do so even when nothing matches.
        int64_t v = q.Fields(0)->AsLargeInt();
        q.Close();
        if (other.InTransaction()) other.Commit();
        return v;
    }
    std::string text(const std::string& sql) {
        TIBSQL q(db, tr.get());
        q.SQL().SetText(sql);
        q.ExecQuery();
        std::string v = q.Eof() ? "<none>" : q.Fields(0)->AsString();
        q.Close();
        return v;
    }

    // The current record's name changed and posted.
    static void postarNome(TIBDataSet& ds, const std::string& nome) {
        ds.Edit();
        ds.FieldByName("NOME")->SetAsString(nome);
        ds.Post();
    }

    // Makes a closed set with all four update statements. CRIADO_EM is selected and refreshed but
    // never written, so its value can only come from the server. The caller can still adjust
    // statements and options before Open.
    std::unique_ptr<TIBDataSet> bancos(bool cached = true) {
        auto ds = std::make_unique<TIBDataSet>(db, tr.get());
        ds->Name = "Bancos";
        ds->SelectSQL().SetText("select CODIGO, NOME, SIGLA, CRIADO_EM from BANCOS order by CODIGO");
        ds->InsertSQL().SetText("insert into BANCOS (CODIGO, NOME, SIGLA) values (:CODIGO, :NOME, :SIGLA)");
        // The key is both written and searched for: :CODIGO is the edited value and :OLD_CODIGO
        // the one read, so changing 1 to 10 runs "set CODIGO = 10 ... where CODIGO = 1".
        ds->ModifySQL().SetText(
            "update BANCOS set CODIGO = :CODIGO, NOME = :NOME, SIGLA = :SIGLA where CODIGO = :OLD_CODIGO");
        ds->DeleteSQL().SetText("delete from BANCOS where CODIGO = :OLD_CODIGO");
        ds->RefreshSQL().SetText("select CODIGO, NOME, SIGLA, CRIADO_EM from BANCOS where CODIGO = :CODIGO");
        // Has to come before Open, as the mode is set while the set is closed.
        ds->SetCachedUpdates(cached);
        return ds;
    }

    TIBDatabase* db = nullptr;
    std::unique_ptr<TIBTransaction> tr;
};

}  // namespace

// Puts a key change, a deletion and an insert in one cache and checks that the server sees them at
// ApplyUpdates and not at Post or Delete.
TEST_F(IBDataSetTest, CachedChangesAreWrittenOnlyAtApplyWithOldValues) {
    auto ds = bancos();
    ds->Open();
    // Change the key itself: the update finds the row by its old key.
    ds->Edit();
    ds->FieldByName("CODIGO")->SetAsInteger(10);
    ds->FieldByName("NOME")->SetAsString("Banco do Brasil S.A.");
    ds->Post();
    EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usModified);
    // The read value must survive the post, because the update's where clause is bound from it
    // later.
    EXPECT_EQ(ds->FieldByName("CODIGO")->OldValue().AsInt64(), 1);
    ds->Next();
    ds->Delete();   // Caixa
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(4);
    ds->FieldByName("NOME")->SetAsString("Bradesco");
    ds->Post();
    EXPECT_TRUE(ds->UpdatesPending());
    // The set shows its pending state: three rows read, less the deleted one, plus the appended
    // one.
    EXPECT_EQ(ds->RecordCount(), 3);
    // Nothing reached the server yet.
    EXPECT_EQ(scalar("select count(*) from BANCOS where CODIGO in (10, 4)"), 0);
    // These counts run inside the data set's own transaction, so they would show even an
    // uncommitted write. Row 2 still being there proves that the delete has not run.
    EXPECT_EQ(scalar("select count(*) from BANCOS where CODIGO = 2"), 1);

    ds->ApplyUpdates();
    EXPECT_FALSE(ds->UpdatesPending());
    // Reports the last statement only, not a total of the three. Deletions go first and the rest
    // follows in row order, so the last one is the insert of code 4.
    EXPECT_EQ(ds->RowsAffected(), 1);
    EXPECT_EQ(text("select NOME from BANCOS where CODIGO = 10"), "Banco do Brasil S.A.");
    EXPECT_EQ(scalar("select count(*) from BANCOS where CODIGO in (1, 2)"), 0);
    // SIGLA was left null, so the insert trigger takes the first three letters of the name in
    // capitals.
    EXPECT_EQ(text("select SIGLA from BANCOS where CODIGO = 4"), "BRA");   // the trigger
    tr->CommitRetaining();
    // Counted through a second transaction, so it sees the commit: codes 3, 4 and 10. The
    // retaining commit leaves the set open, as the next check shows.
    EXPECT_EQ(scalar("select count(*) from BANCOS", false), 3);
    EXPECT_TRUE(ds->Active());
}

// Cancels one modified, one deleted and one inserted record together. The names are compared in
// order, so the deleted row must return to its old place at the end, not merely be present.
TEST_F(IBDataSetTest, CancelUpdatesRestoresEveryKindOfChange) {
    auto ds = bancos();
    ds->Open();
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Outro");
    ds->Post();
    ds->Last();
    ds->Delete();
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(9);
    ds->FieldByName("NOME")->SetAsString("Novo");
    ds->Post();
    ds->CancelUpdates();
    EXPECT_FALSE(ds->UpdatesPending());
    ASSERT_EQ(ds->RecordCount(), 3);
    std::vector<std::string> names;
    for (ds->First(); !ds->Eof(); ds->Next()) {
        names.push_back(ds->FieldByName("NOME")->AsString());
        EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usUnmodified);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Banco do Brasil", "Caixa", "Itau"}));
    // The cancelled changes must also be gone from the list of pending work: an apply now would
    // otherwise still write them.
    ds->ApplyUpdates();   // nothing to write
    EXPECT_EQ(scalar("select count(*) from BANCOS where NOME = 'Outro' or CODIGO = 9"), 0);
}

// Records changed out of order, one of them twice and moved by an insert
// before it: every change is written once, in the set's order, and nothing
// stays pending after.
TEST_F(IBDataSetTest, ChangesPostedOutOfOrderAreAllWrittenInTheSetsOrder) {
    auto ds = bancos();
    ds->Open();
    auto nome = [&](const char* n) { postarNome(*ds, n); };
    ds->Last();
    nome("Itau S.A.");
    ds->First();
    nome("Banco do Brasil S.A.");
    ds->Next();
    // The last row was posted at position 2 and now stands at position 3. A pending change
    // remembered by position alone would point at the wrong record, so the apply has to find it
    // again.
    ds->Insert();   // before Caixa: Itau moves down
    ds->FieldByName("CODIGO")->SetAsInteger(5);
    ds->FieldByName("NOME")->SetAsString("Santander");
    ds->Post();
    ds->Last();
    nome("Itau Unibanco");
    EXPECT_TRUE(ds->UpdatesPending());
    EXPECT_EQ(ds->RecordCount(), 4);

    ds->ApplyUpdates();
    EXPECT_FALSE(ds->UpdatesPending());
    for (ds->First(); !ds->Eof(); ds->Next()) EXPECT_EQ(ds->UpdateStatus(), TUpdateStatus::usUnmodified);
    // The log has one entry per update. The last row was posted twice but appears once, with its
    // final name; row 2 was never changed, and the new row was an insert, so neither is listed.
    EXPECT_EQ(text("select list(CODIGO, ',') from BANCOS_ALTERADOS"), "1,3");
    EXPECT_EQ(text("select list(NOME, '|') from (select NOME from BANCOS order by CODIGO)"),
              "Banco do Brasil S.A.|Caixa|Itau Unibanco|Santander");
    ds->ApplyUpdates();   // nothing more to write
    // Still two log entries, so the second apply ran no update.
    EXPECT_EQ(scalar("select count(*) from BANCOS_ALTERADOS"), 2);

    ds->First();
    nome("Outro");
    EXPECT_TRUE(ds->UpdatesPending());
    // Goes back to the name written by the apply, not to the one first read: once written, a value
    // becomes the new base for cancelling.
    ds->CancelUpdates();
    EXPECT_FALSE(ds->UpdatesPending());
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Banco do Brasil S.A.");
}

// Sets whose rows take rows that other stations take too write their
// changes in the order of a field's values (the set's own order breaks ties).
TEST_F(IBDataSetTest, ChangesAreWrittenInTheOrderOfTheFieldAsked) {
    auto ds = bancos();
    ds->ApplyOrderField = "NOME";
    ds->Open();
    postarNome(*ds, "Z do Brasil");
    ds->Next();
    postarNome(*ds, "M Caixa");
    ds->Next();
    postarNome(*ds, "A Itau");
    ds->ApplyUpdates();
    // Ordering by the edited names puts the one starting with A (code 3) before M (code 2) and Z
    // (code 1). Row order, or the names as read, would have given 1,2,3.
    EXPECT_EQ(text("select list(CODIGO, ',') from BANCOS_ALTERADOS"), "3,2,1");
    EXPECT_EQ(text("select list(NOME, '|') from (select NOME from BANCOS order by CODIGO)"), "Z do Brasil|M Caixa|A Itau");
}

// The changed row 1 comes before the appended row, so its update succeeds first and the savepoint
// has something to undo when the insert hits the taken key 2.
TEST_F(IBDataSetTest, FailedApplyWritesNothingAndKeepsChangesPending) {
    auto ds = bancos();
    ds->Open();
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Alterado");
    ds->Post();
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(2);   // duplicate key
    ds->FieldByName("NOME")->SetAsString("Duplicado");
    ds->Post();
    EXPECT_THROW(ds->ApplyUpdates(), EIBError);
    EXPECT_TRUE(ds->UpdatesPending());
    // The modify that ran before the failing insert was undone.
    EXPECT_EQ(text("select NOME from BANCOS where CODIGO = 1"), "Banco do Brasil");
    // Mend the insert and apply again: both are written once.
    ds->FieldByName("CODIGO");
    // The appended record is still in the cache as the last row, with its values, so it can be
    // corrected in place instead of being entered again.
    ds->Last();
    ds->Edit();
    ds->FieldByName("CODIGO")->SetAsInteger(7);
    ds->Post();
    ds->ApplyUpdates();
    EXPECT_EQ(text("select NOME from BANCOS where CODIGO = 1"), "Alterado");
    // Three original rows and one insert; the failed attempt left no extra row behind.
    EXPECT_EQ(scalar("select count(*) from BANCOS"), 4);
}

// The first set's insert is valid and runs before the second set's fails, so an empty ITENS
// afterwards shows that the undo reaches across sets, not just within the one that failed.
TEST_F(IBDataSetTest, SeveralSetsApplyAsOneOrNotAtAll) {
    auto ds = bancos();
    TIBDataSet itens(db, tr.get());
    itens.SelectSQL().SetText("select ID, BANCO from ITENS");
    itens.InsertSQL().SetText("insert into ITENS (ID, BANCO) values (:ID, :BANCO)");
    itens.SetCachedUpdates(true);
    ds->Open();
    itens.Open();
    itens.Append();
    itens.FieldByName("ID")->SetAsInteger(1);
    itens.FieldByName("BANCO")->SetAsInteger(1);
    itens.Post();
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(3);   // duplicate: the second set fails
    ds->FieldByName("NOME")->SetAsString("X");
    ds->Post();
    EXPECT_THROW(ApplyUpdates({&itens, ds.get()}), EIBError);
    EXPECT_TRUE(itens.UpdatesPending());
    EXPECT_TRUE(ds->UpdatesPending());
    EXPECT_EQ(scalar("select count(*) from ITENS"), 0);

    // The cursor is still on the appended record, so this edits the rejected key. The second apply
    // then writes both sets, including the insert of the first one that had been undone.
    ds->Edit();
    ds->FieldByName("CODIGO")->SetAsInteger(5);
    ds->Post();
    ApplyUpdates({&itens, ds.get()});
    EXPECT_FALSE(itens.UpdatesPending());
    EXPECT_FALSE(ds->UpdatesPending());
    EXPECT_EQ(scalar("select count(*) from ITENS"), 1);
    EXPECT_EQ(scalar("select count(*) from BANCOS where CODIGO = 5"), 1);
}

// A set marked to delete first has its deletions written before the other
// sets' changes: here another set takes the key its deletion frees.
TEST_F(IBDataSetTest, DeletionsMarkedFirstGoBeforeTheOtherSets) {
    // Two independent sets over the same table and transaction; neither knows what the other holds
    // in its cache.
    auto novos = bancos(), antigos = bancos();
    novos->Open();
    antigos->Open();
    antigos->Delete();   // Banco do Brasil, code 1
    novos->Append();
    novos->FieldByName("CODIGO")->SetAsInteger(1);
    novos->FieldByName("NOME")->SetAsString("Banco Novo");
    novos->Post();
    // The list order writes the insert of code 1 while the old row with that key is still stored,
    // so the key is refused and the savepoint undoes the attempt.
    EXPECT_THROW(ApplyUpdates({novos.get(), antigos.get()}), EIBError) << "in set order the key is still taken";
    EXPECT_EQ(text("select NOME from BANCOS where CODIGO = 1"), "Banco do Brasil");
    antigos->ApplyDeletionsFirst = true;
    // Same sets, same list order: only the flag moves the deletion ahead of the insert. The count
    // stays at three, one row gone and one added.
    ApplyUpdates({novos.get(), antigos.get()});
    EXPECT_EQ(text("select NOME from BANCOS where CODIGO = 1"), "Banco Novo");
    EXPECT_EQ(scalar("select count(*) from BANCOS"), 3);
}

// Contrasts two ways of finding no row. An update that reaches nothing raises, since the user's
// edit would be lost silently; a delete that reaches nothing passes, and the caller learns of it
// from RowsAffected.
TEST_F(IBDataSetTest, ModifyOfAVanishedRowFailsAndDeleteReportsNoRows) {
    auto ds = bancos();
    ds->Open();
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Perdido?");
    ds->Post();
    ds->Next();
    ds->Delete();
    // Another station removes both rows first.
    {
        TIBTransaction other(db);
        exec("delete from BANCOS where CODIGO in (1, 2)", &other);
        other.Commit();
    }
    // The deletion of row 2 is written first and is accepted with no row affected; the update of
    // row 1 is what raises.
    EXPECT_THROW(ds->ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(ds->UpdatesPending());
    // Without the change, the delete alone affects no row: the caller reads it.
    ds->CancelUpdates();
    // Cancelling brought both records back into the set from the cache, although their rows are
    // gone from the table. That is why row 2 can be deleted here a second time.
    ds->First();
    ds->Next();
    ds->Delete();
    ds->ApplyUpdates();
    EXPECT_EQ(ds->RowsAffected(), 0);
}

// Post and Delete write on the spot but still inside the caller's transaction, so the checks read
// through that same transaction.
TEST_F(IBDataSetTest, WithoutCacheEachPostAndDeleteIsWrittenAtOnce) {
    auto ds = bancos(false);
    ds->Open();
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Imediato");
    ds->Post();
    EXPECT_EQ(text("select NOME from BANCOS where CODIGO = 1"), "Imediato");
    EXPECT_FALSE(ds->UpdatesPending());
    // A failing post keeps the record in edit with the user's values and the
    // row as read.
    ds->Next();
    ds->Edit();
    ds->FieldByName("CODIGO")->SetAsInteger(3);   // duplicate
    EXPECT_THROW(ds->Post(), EIBError);
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 3);
    // The record stayed in edit after the error, so the caller decides between correcting it and
    // cancelling. Cancel returns the key to 2, which the Delete below needs to find the row.
    ds->Cancel();
    EXPECT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 2);
    ds->Delete();
    EXPECT_EQ(scalar("select count(*) from BANCOS where CODIGO = 2"), 0);
}

// Runs the three client-side moments in turn and watches when CODIGO stops being null: at Append,
// at Post, or not before ApplyUpdates.
TEST_F(IBDataSetTest, GeneratorFillsTheKeyWhenThePartAsks) {
    // (Set and committed: the values are drawn on a transaction of their own.)
    exec("set generator GEN_BANCOS to 100");
    tr->Commit();
    struct Case {
        TIBGeneratorApplyEvent event;
        bool filledAtNew, filledAtPost;
    };
    for (Case c : {Case{TIBGeneratorApplyEvent::gaeOnNewRecord, true, true},
                   Case{TIBGeneratorApplyEvent::gaeOnPostRecord, false, true},
                   Case{TIBGeneratorApplyEvent::gaeOnApply, false, false}}) {
        auto ds = bancos();
        ds->GeneratorField = {"GEN_BANCOS", "CODIGO", 1, c.event};
        ds->Open();
        ds->Append();
        EXPECT_EQ(!ds->FieldByName("CODIGO")->IsNull(), c.filledAtNew);
        ds->FieldByName("NOME")->SetAsString("Gerado");
        ds->Post();
        EXPECT_EQ(!ds->FieldByName("CODIGO")->IsNull(), c.filledAtPost);
        ds->ApplyUpdates();
        int64_t code = ds->FieldByName("CODIGO")->AsLargeInt();
        // Greater than 100 rather than an exact number, because the generator keeps advancing from
        // one case to the next.
        EXPECT_GT(code, 100);
        EXPECT_EQ(text("select NOME from BANCOS where CODIGO = " + std::to_string(code)), "Gerado");
    }
    auto ds = bancos();
    // Text that is more than a generator name makes Append raise, and the set must be back in
    // browse state instead of holding a half-made record.
    ds->GeneratorField = {"GEN_BANCOS; drop table BANCOS", "CODIGO", 1, TIBGeneratorApplyEvent::gaeOnNewRecord};
    ds->Open();
    EXPECT_THROW(ds->Append(), EDatabaseError);
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
}

TEST_F(IBDataSetTest, RefreshReadsServerComputedColumns) {
    auto ds = bancos();
    ds->ForcedRefresh = true;
    ds->Open();
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(8);
    ds->FieldByName("NOME")->SetAsString("Santander");
    ds->Post();
    // Posting only reached the cache, so neither the trigger nor the column default has run yet.
    EXPECT_TRUE(ds->FieldByName("SIGLA")->IsNull());
    // After the insert, the row is read back by its CODIGO. Without ForcedRefresh the set would go
    // on showing a null SIGLA, though the table holds one.
    ds->ApplyUpdates();
    EXPECT_EQ(ds->FieldByName("SIGLA")->AsString(), "SAN");
    EXPECT_EQ(ds->FieldByName("CRIADO_EM")->AsString(), "servidor");

    // A change by another station shows after RefreshRecord of the row.
    ds->First();
    {
        TIBTransaction other(db);
        exec("update BANCOS set NOME = 'Mudado fora' where CODIGO = 1", &other);
        other.Commit();
    }
    // The set shows its own copy of the row, so the other station's commit is not visible until
    // the row is refreshed.
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Banco do Brasil");
    EXPECT_TRUE(ds->RefreshRecord());
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Mudado fora");
    // Values taken from the server count as read, not as edited, so a refresh must not leave
    // anything to write.
    EXPECT_FALSE(ds->UpdatesPending());
    {
        TIBTransaction other(db);
        exec("delete from BANCOS where CODIGO = 1", &other);
        other.Commit();
    }
    // No row was found, so the call answers false and keeps the old values: the record is not
    // removed from the set.
    EXPECT_FALSE(ds->RefreshRecord());
    EXPECT_EQ(ds->FieldByName("NOME")->AsString(), "Mudado fora");
}

// Checks the sequence of events over an insert, a cancelled edit and a delete, then raises the
// silent abort from one event after another and checks state and contents each time.
TEST_F(IBDataSetTest, EventsFireInOrderAndAnAbortLeavesTheSetAsItWas) {
    auto ds = bancos();
    std::vector<std::string> log;
    auto note = [&](const char* s) { return [&log, s](TDataSet&) { log.push_back(s); }; };
    ds->BeforeInsert = note("BeforeInsert");
    ds->OnNewRecord = note("OnNewRecord");
    ds->AfterInsert = note("AfterInsert");
    ds->BeforeEdit = note("BeforeEdit");
    ds->AfterEdit = note("AfterEdit");
    ds->BeforePost = note("BeforePost");
    ds->AfterPost = note("AfterPost");
    ds->BeforeCancel = note("BeforeCancel");
    ds->AfterCancel = note("AfterCancel");
    ds->BeforeDelete = note("BeforeDelete");
    ds->AfterDelete = note("AfterDelete");
    ds->Open();
    TField* nome = ds->FieldByName("NOME");
    // Only NOME has field handlers, so setting CODIGO adds nothing to the log, and the single pair
    // of field entries comes from the name.
    nome->OnValidate = [&](TField&) { log.push_back("OnValidate"); };
    nome->OnChange = [&](TField&) { log.push_back("OnChange"); };
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(6);
    nome->SetAsString("Novo");
    ds->Post();
    ds->Edit();
    ds->Cancel();
    ds->Delete();
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeInsert", "OnNewRecord", "AfterInsert", "OnValidate", "OnChange",
                                             "BeforePost", "AfterPost", "BeforeEdit", "AfterEdit", "BeforeCancel",
                                             "AfterCancel", "BeforeDelete", "AfterDelete"}));

    // A silent abort in any Before event: nothing changes.
    ds->CancelUpdates();
    ds->First();
    auto abort = [](TDataSet&) { throw rtl::EAbort(); };
    ds->BeforeInsert = abort;
    EXPECT_THROW(ds->Append(), rtl::EAbort);
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    ds->BeforeEdit = abort;
    EXPECT_THROW(ds->Edit(), rtl::EAbort);
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    ds->BeforeDelete = abort;
    EXPECT_THROW(ds->Delete(), rtl::EAbort);
    EXPECT_EQ(ds->RecordCount(), 3);
    // Cleared so that Edit can succeed; otherwise the abort would come before BeforePost is ever
    // reached.
    ds->BeforeEdit = nullptr;
    ds->BeforePost = abort;
    ds->Edit();
    nome->SetAsString("Nao gravado");
    EXPECT_THROW(ds->Post(), rtl::EAbort);
    // An abort in BeforePost leaves the record in edit with its values, unlike the aborts above,
    // which leave the set browsing. It therefore needs an explicit Cancel.
    EXPECT_EQ(ds->State(), TDataSetState::dsEdit);
    ds->Cancel();
    EXPECT_FALSE(ds->UpdatesPending());
    EXPECT_EQ(nome->AsString(), "Banco do Brasil");
    ds->OnNewRecord = abort;
    // With BeforeInsert cleared, Append gets as far as OnNewRecord. The new record already exists
    // by then and has to be dropped again on the abort.
    ds->BeforeInsert = nullptr;
    EXPECT_THROW(ds->Append(), rtl::EAbort);
    EXPECT_EQ(ds->State(), TDataSetState::dsBrowse);
    EXPECT_FALSE(ds->UpdatesPending());
}

TEST_F(IBDataSetTest, AParameterWithoutAFieldIsAnError) {
    auto ds = bancos();
    // OLD_CHAVE refers to a field CHAVE that the select does not return. The mistake surfaces at
    // the apply, not at Open or Post, and the edit stays pending.
    ds->ModifySQL().SetText("update BANCOS set NOME = :NOME where CODIGO = :OLD_CHAVE");
    ds->Open();
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("X");
    ds->Post();
    EXPECT_THROW(ds->ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(ds->UpdatesPending());
}

// Each parameter takes the field it names after the statement's text
// changed (the same names in other places) and after the set was opened
// again with its fields in another order.
TEST_F(IBDataSetTest, ParametersFollowTheTextAndTheFieldsOfEachOpening) {
    auto ds = bancos();
    ds->Open();
    // Renames row 1, applies, and returns both columns as stored, so a value bound to the wrong
    // parameter shows up in the text.
    auto renomear = [&](const char* nome) {
        postarNome(*ds, nome);
        ds->ApplyUpdates();
        return text("select NOME || '/' || SIGLA from BANCOS where CODIGO = 1");
    };
    EXPECT_EQ(renomear("Primeiro"), "Primeiro/BB");
    // Same parameter names with NOME and SIGLA swapped: the edited name goes to SIGLA, and the old
    // SIGLA "BB" goes to NOME. Fields remembered from the previous text would still give
    // "Segundo/BB".
    ds->ModifySQL().SetText(
        "update BANCOS set CODIGO = :CODIGO, NOME = :SIGLA, SIGLA = :NOME where CODIGO = :OLD_CODIGO");
    EXPECT_EQ(renomear("Segundo"), "BB/Segundo");
    ds->Close();
    ds->SelectSQL().SetText("select SIGLA, CRIADO_EM, NOME, CODIGO from BANCOS order by CODIGO");
    ds->Open();
    // The reopened set read NOME "BB" and SIGLA "Segundo". The swapped statement then stores SIGLA
    // in NOME and the new name in SIGLA. Field bindings kept from the earlier opening would not
    // match the new column order.
    EXPECT_EQ(renomear("Terceiro"), "Segundo/Terceiro");
}

// The set has no update statements of its own and is not cached, so each Post or Delete goes
// straight to the statement held by the update object.
TEST_F(IBDataSetTest, AnUpdateObjectSuppliesTheStatements) {
    TIBUpdateSQL upd;
    upd.ModifySQL().SetText("update BANCOS set SIGLA = :SIGLA where CODIGO = :OLD_CODIGO");
    upd.DeleteSQL().SetText("delete from BANCOS where CODIGO = :OLD_CODIGO");
    TIBDataSet ds(db, tr.get());
    ds.SelectSQL().SetText("select CODIGO, SIGLA from BANCOS order by CODIGO");
    ds.UpdateObject = &upd;
    ds.Open();
    ds.Edit();
    ds.FieldByName("SIGLA")->SetAsString("BBR");
    ds.Post();
    EXPECT_EQ(text("select SIGLA from BANCOS where CODIGO = 1"), "BBR");
    ds.Append();
    ds.FieldByName("CODIGO")->SetAsInteger(9);
    EXPECT_THROW(ds.Post(), EDatabaseError);   // no insert statement
    EXPECT_EQ(ds.State(), TDataSetState::dsInsert);
    // The refused insert kept the set in insert state. Cancelling drops that record and returns to
    // code 1, which the next line deletes.
    ds.Cancel();
    ds.Delete();
    EXPECT_EQ(scalar("select count(*) from BANCOS where CODIGO = 1"), 0);
}

TEST_F(IBDataSetTest, CalculatedFieldsFollowARefreshedRow) {
    auto ds = bancos();
    // Added before Open, next to the fields that come from the select. It has no column behind it,
    // so its value comes from OnCalcFields alone.
    ds->AddField("ROTULO", TFieldType::ftString, 60, TFieldKind::fkCalculated);
    ds->OnCalcFields = [](TDataSet& d) {
        d.FieldByName("ROTULO")->SetAsString(d.FieldByName("SIGLA")->AsString() + " - " +
                                             d.FieldByName("NOME")->AsString());
    };
    ds->Open();
    EXPECT_EQ(ds->FieldByName("ROTULO")->AsString(), "BB - Banco do Brasil");
    {
        TIBTransaction other(db);
        exec("update BANCOS set SIGLA = 'BBR' where CODIGO = 1", &other);
        other.Commit();
    }
    ASSERT_TRUE(ds->RefreshRecord());
    // The refresh statement does not return ROTULO; the new text shows that the calculation ran
    // again over the refreshed SIGLA.
    EXPECT_EQ(ds->FieldByName("ROTULO")->AsString(), "BBR - Banco do Brasil");
}

// The savepoints' statements are kept with the transaction: run again and
// again, through commits and a reconnection, each still keeps or undoes
// exactly what was written after it.
TEST_F(IBDataSetTest, KeptSavepointsUndoExactlyTheirPart) {
    auto codigos = [&] { return text("select list(CODIGO, ',') from (select CODIGO from BANCOS order by CODIGO)"); };
    tr->StartTransaction();
    for (int volta = 0; volta < 3; ++volta) {
        const int base = 10 + volta * 10;
        exec("insert into BANCOS (CODIGO, NOME) values (" + std::to_string(base) + ", 'antes')");
        {
            TIBSavepoint fora(db, tr.get(), "TESTE_FORA");
            exec("insert into BANCOS (CODIGO, NOME) values (" + std::to_string(base + 1) + ", 'mantido')");
            {
                TIBSavepoint dentro(db, tr.get(), "TESTE_DENTRO");
                exec("insert into BANCOS (CODIGO, NOME) values (" + std::to_string(base + 2) + ", 'desfeito')");
                // Undoes row 12 only. Row 11 belongs to the outer savepoint and must survive, so
                // the two names have to differ while both are open.
                dentro.Undo();
            }
            {
                TIBSavepoint dentro(db, tr.get(), "TESTE_DENTRO");   // gone without Release: undone
                exec("insert into BANCOS (CODIGO, NOME) values (" + std::to_string(base + 3) + ", 'desfeito')");
            }
            fora.Release();
        }
        {
            // Takes the name of the savepoint just released; going away without Release must undo
            // row 14 and not reach back to row 11.
            TIBSavepoint outro(db, tr.get(), "TESTE_FORA");
            exec("insert into BANCOS (CODIGO, NOME) values (" + std::to_string(base + 4) + ", 'desfeito')");
        }
        // The rounds end differently on purpose: the first keeps its transaction context, the
        // second ends the transaction and reconnects, and the third runs on the new connection.
        if (volta == 0) tr->CommitRetaining();
        if (volta == 1) tr->Commit();
        if (volta == 1) {
            db->Close();   // the kept statements are prepared again on the new connection
            db->Open();
            tr->StartTransaction();
        }
    }
    // The three rows from SetUp plus two kept in each of the three rounds, nine in all.
    EXPECT_EQ(codigos(), "1,2,3,10,11,20,21,30,31");
    tr->Commit();
    EXPECT_EQ(scalar("select count(*) from BANCOS", false), 9);
}

// A save commits retaining with its savepoint still open (no release just
// before the commit): what was written under it is committed, the commit
// ends the savepoint, and the next save's savepoint of the same name starts
// clean, undoing only its own part.
TEST_F(IBDataSetTest, ACommitRetainingEndsAnOpenSavepointKeepingItsPart) {
    tr->StartTransaction();
    {
        TIBSavepoint ponto(db, tr.get(), "TESTE_GRAVAR");
        exec("insert into BANCOS (CODIGO, NOME) values (10, 'primeira')");
        tr->CommitRetaining();
        // Must follow the commit. It marks the object as finished, so the destructor does not try
        // to roll back to a savepoint that the commit has ended.
        ponto.Committed();
    }   // gone after the commit: nothing undone
    EXPECT_EQ(scalar("select count(*) from BANCOS where CODIGO = 10", false), 1);
    // The committed savepoint is no longer there to go back to.
    EXPECT_THROW(exec("rollback to savepoint TESTE_GRAVAR"), EIBError);
    {
        TIBSavepoint ponto(db, tr.get(), "TESTE_GRAVAR");
        exec("insert into BANCOS (CODIGO, NOME) values (11, 'segunda')");
        // Takes back row 11 only. Row 10 was committed under an earlier savepoint of the same name
        // and stays.
        ponto.Undo();
    }
    EXPECT_EQ(text("select list(CODIGO, ',') from (select CODIGO from BANCOS order by CODIGO)"), "1,2,3,10");
    // Even a full rollback cannot remove row 10, which a second transaction then confirms was
    // truly committed.
    tr->Rollback();
    EXPECT_EQ(scalar("select count(*) from BANCOS where CODIGO = 10", false), 1);
}

// Follows a set opened without rows through its life: events, parameters and field origins are in
// place, rows can be added and applied, and a later ordinary Open brings the stored rows.
TEST_F(IBDataSetTest, AnEmptyOpenRunsNoSelectButBehavesAsAnOpenSetWithoutRows) {
    auto ds = bancos();
    ds->SelectSQL().SetText("select CODIGO, NOME, SIGLA, CRIADO_EM from BANCOS where CODIGO >= :DESDE order by CODIGO");
    std::vector<std::string> log;
    ds->BeforeOpen = [&](TDataSet&) { log.push_back("BeforeOpen"); };
    ds->AfterOpen = [&](TDataSet&) { log.push_back("AfterOpen"); };
    ds->ParamByName("DESDE")->SetAsInteger(1);
    ds->OpenEmpty();
    // Both events fire, once each, so code hooked to opening runs as it does for an ordinary open.
    EXPECT_EQ(log, (std::vector<std::string>{"BeforeOpen", "AfterOpen"}));
    // Open, bound to its columns, without the three stored rows.
    EXPECT_TRUE(ds->Active());
    EXPECT_TRUE(ds->IsEmpty());
    EXPECT_TRUE(ds->Eof());
    EXPECT_EQ(ds->ParamByName("DESDE")->AsInteger(), 1);
    EXPECT_EQ(ds->FieldByName("NOME")->Origin, "BANCOS.NOME");
    EXPECT_FALSE(ds->Locate("CODIGO", rtl::Variant(1)));
    // Rows added to it are written as to any open set.
    ds->Append();
    ds->FieldByName("CODIGO")->SetAsInteger(7);
    ds->FieldByName("NOME")->SetAsString("Sicredi");
    ds->Post();
    ds->ApplyUpdates();
    EXPECT_EQ(text("select NOME from BANCOS where CODIGO = 7"), "Sicredi");
    // An ordinary open afterwards runs the select again.
    ds->Close();
    ds->Open();
    ds->FetchAll();
    // The three original rows and code 7, which was written while the set was open without rows.
    EXPECT_EQ(ds->RecordCount(), 4);
    // Reopened empty while open: the rows go; ending the transaction closes it.
    ds->OpenEmpty();
    EXPECT_TRUE(ds->IsEmpty());
    // A plain commit ends the transaction and closes the set with it, unlike the retaining commit,
    // which leaves sets open.
    tr->Commit();
    EXPECT_FALSE(ds->Active());
    ds->Open();
    ds->FetchAll();
    // Still four: emptying the set on reopening dropped rows from the set only, never from the
    // table.
    EXPECT_EQ(ds->RecordCount(), 4);
}

// A row edited back to what was read is left unwritten when the set says so
// (no statement, no trigger); with a lock statement it is held against
// other stations instead, as a written row would be, until the commit.
TEST_F(IBDataSetTest, AnUnchangedRowIsLeftUnwrittenOrOnlyLocked) {
    auto ds = bancos();
    ds->SkipUnchangedModify = true;
    ds->Open();
    ds->Last();   // every row read
    ds->First();
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Outro");
    ds->Post();
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Banco do Brasil");
    ds->Post();
    // The record does count as modified, since it was posted twice. The missing update below is
    // therefore due to the comparison of values, not to a cleared status.
    ASSERT_EQ(ds->UpdateStatus(), TUpdateStatus::usModified);
    ds->ApplyUpdates();
    EXPECT_EQ(scalar("select count(*) from BANCOS_ALTERADOS"), 0);

    ds->Edit();
    ds->FieldByName("SIGLA")->Clear();   // null is a change too
    ds->Post();
    ds->ApplyUpdates();
    EXPECT_EQ(text("select coalesce(SIGLA, 'nula') from BANCOS where CODIGO = 1"), "nula");
    EXPECT_EQ(scalar("select count(*) from BANCOS_ALTERADOS"), 1);
    // Commits the written row, so that the lock seen further down can only come from the lock
    // statement.
    tr->CommitRetaining();

    ds->LockSQL().SetText("select CODIGO from BANCOS where CODIGO = :OLD_CODIGO with lock");
    ds->Edit();
    // Sets the name the row already has, so the record is posted without a real difference and the
    // apply locks instead of updating.
    ds->FieldByName("NOME")->SetAsString("Banco do Brasil");
    ds->Post();
    ds->ApplyUpdates();
    EXPECT_EQ(scalar("select count(*) from BANCOS_ALTERADOS"), 1) << "locked, not written";
    TIBTransaction other(db);
    // Without nowait the update below would wait for the lock held by the test's own transaction,
    // which this same thread can only release later, and the test would hang.
    other.Params().Add("nowait");
    EXPECT_THROW(exec("update BANCOS set NOME = 'Outra estacao' where CODIGO = 1", &other), EIBError);
    other.Rollback();
    // The commit ends the lock, and the same update now goes through.
    tr->CommitRetaining();
    exec("update BANCOS set NOME = 'Outra estacao' where CODIGO = 1", &other);
    other.Commit();

    // A row another station removed is not there to lock.
    exec("delete from BANCOS where CODIGO = 2", &other);
    other.Commit();
    ds->First();
    ds->Next();
    // The set still holds row 2 from its first reading, although the other station has deleted it.
    ASSERT_EQ(ds->FieldByName("CODIGO")->AsInteger(), 2);
    ds->Edit();
    ds->FieldByName("NOME")->SetAsString("Caixa");
    ds->Post();
    // The values are unchanged, so only the lock statement runs. It finds no row, and the apply
    // fails as an update of a vanished row would, with the change kept pending.
    EXPECT_THROW(ds->ApplyUpdates(), EDatabaseError);
    EXPECT_TRUE(ds->UpdatesPending());
}
