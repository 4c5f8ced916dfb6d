#pragma once
// Editable SQL data sets: the rows come from SelectSQL; posted, inserted and
// deleted rows are written through InsertSQL, ModifySQL and DeleteSQL, either
// at once or, with CachedUpdates, kept in the set until ApplyUpdates.
//
// In the update statements ":NAME" (or ":NEW_NAME") is the value of field
// NAME as edited and ":OLD_NAME" its value as read from the server; the
// refresh statement reads one row back by the same parameters.
//
// An apply runs inside a savepoint of the set's transaction: it is written
// whole or not at all, and after a failure every change stays pending in
// the cache. Committing is the caller's business.
#include <memory>
#include <string>
#include <vector>

#include "platform/db/IBQuery.h"
#include "platform/db/IBUpdateSQL.h"

namespace db {

class TIBDataSet;
class TIBSQL;
void ApplyUpdates(const std::vector<TIBDataSet*>& dataSets);
void ApplyUpdatesRetaining(const std::vector<TIBDataSet*>& dataSets, bool commitUpdates = false,
                           bool savepoint = true);

// When the generator fills its field: when a record is made, when it is
// posted, when the cached updates are applied, or by the server (a trigger).
enum class TIBGeneratorApplyEvent { gaeOnNewRecord, gaeOnPostRecord, gaeOnApply, gaeOnServer };

struct TIBGeneratorField {
    std::string Generator;
    std::string Field;
    int IncrementBy = 1;
    TIBGeneratorApplyEvent ApplyEvent = TIBGeneratorApplyEvent::gaeOnNewRecord;
    // Other generators drawn (each by 1) by the same statement whenever the
    // field's value is, for rows the record brings along; their values, in
    // this order, are in DrawnValues until the next draw (empty when the
    // field had a value and nothing was drawn).
    std::vector<std::string> DrawnWith = {};
    std::vector<int64_t> DrawnValues = {};
    bool IsComplete() const { return !Generator.empty() && !Field.empty(); }
};

enum class TUpdateKind { ukModify, ukInsert, ukDelete };

class TIBDataSet : public TIBCustomDataSet {
public:
    TIBDataSet(TIBDatabase* db = nullptr, TIBTransaction* tr = nullptr);
    ~TIBDataSet() override;

    rtl::TStringList& SelectSQL() { return SQL(); }
    rtl::TStringList& InsertSQL() { return insertSQL_; }
    rtl::TStringList& ModifySQL() { return modifySQL_; }
    rtl::TStringList& DeleteSQL() { return deleteSQL_; }
    rtl::TStringList& RefreshSQL() { return refreshSQL_; }

    // When set, its statements are used in place of the set's own.
    TIBUpdateSQL* UpdateObject = nullptr;

    // Kept changes until ApplyUpdates (false: each post and delete is written
    // at once). Set while the set is closed.
    bool CachedUpdates() const { return cached_; }
    void SetCachedUpdates(bool b);
    // Reads an inserted or modified row back through RefreshSQL after it was
    // written (values the server computes: defaults, triggers).
    bool ForcedRefresh = false;

    TIBGeneratorField GeneratorField;

    // When several sets are applied together, this set's deletions are
    // written before anything else (the rows of child tables whose keys the
    // database moves by a cascade when their parents' keys change: at that
    // point the keys read are still the stored ones).
    bool ApplyDeletionsFirst = false;

    // The field whose values order the writing of the deletions and of the
    // changes and inserts (empty: row order). Rows whose writing takes rows
    // of another table that other stations take too (the stock of the items'
    // products) are then taken in one order by every save, so that two saves
    // never wait for each other in a circle.
    std::string ApplyOrderField;

    // A modified row whose columns written by the modify statement (its
    // parameters but the OLD_ ones) all hold the values read is left
    // unwritten: no statement runs for it, and no trigger. With a lock
    // statement (a select of the row "with lock", by the modify statement's
    // parameters) the row is locked instead, so that another station writing
    // it meets the same conflict as if it had been written; a row it no
    // longer finds fails the apply as a modify reaching no row does.
    bool SkipUnchangedModify = false;
    rtl::TStringList& LockSQL() { return lockSQL_; }

    bool UpdatesPending() const;
    // Writes every pending change (deletions, then changes and inserts in row
    // order, or in ApplyOrderField's) and clears the cache; on failure nothing is written and every
    // change stays pending.
    void ApplyUpdates();
    // Drops the cached changes: modified rows get their read values back,
    // inserted rows go, deleted rows come back.
    void CancelUpdates();
    // The changes were written: the cache forgets them.
    void CommitUpdates();
    // Rows the last written update statement affected (-1 before any).
    int RowsAffected() const { return rowsAffected_; }
    // The update status of the current record, deletions included.
    TUpdateStatus UpdateStatus() const { return TDataSet::UpdateStatus(); }

    // Re-reads the current row through RefreshSQL; false when the statement
    // found no row (the values stay as they were). Browse state only.
    bool RefreshRecord();
    // RefreshRecord with a refresh statement; otherwise the set is reopened
    // and the cursor put back on the same position.
    void Refresh();
    // Reads the rows of a statement into the records they name: the first
    // column is a key field of the set, each other column sets the field of
    // its name (as RefreshRecord does, the records' update state unchanged).
    // Browse state only; the number of records given new values (rows, when
    // given, takes the number of rows read).
    int RefreshRecords(TIBSQL& q, int* rows = nullptr);

    // The next value of the generator (by IncrementBy).
    int64_t NextGeneratorValue();

protected:
    void InternalOpen() override;
    void InternalClose() override;
    bool CanModify() const override { return !ReadOnly; }
    void InternalPost(TRecord& rec, bool inserting) override;
    void InternalDelete(int index) override;
    void InternalInitRecord() override;

private:
    friend void ApplyUpdatesRetaining(const std::vector<TIBDataSet*>& dataSets, bool commitUpdates, bool savepoint);
    struct Deleted {
        TRecord rec;
        int index;
    };
    // Writes the pending changes without clearing the cache: the deletions,
    // the changes and inserts, or both.
    void applyPending(bool deletions, bool changes);
    void applyRecord(TRecord& rec, TUpdateKind kind);
    void runUpdate(TUpdateKind kind, TRecord& rec);
    bool refreshRow(TRecord& rec);
    void fillGenerator(TRecordBuffer& b);
    TIBQuery& statement(std::unique_ptr<TIBQuery>& q, const rtl::TStringList& sql);
    void bindParams(TIBQuery& q, const TRecord& rec);
    // The field a parameter of an update statement names (":NAME",
    // ":NEW_NAME", ":OLD_NAME"); Old tells the last.
    TField* paramField(const std::string& name, bool& Old);
    // The fields of a statement's parameters, by parameter index (null for a
    // parameter naming no field), found once for the statement's text while
    // the set stays open: the fields cannot change then.
    struct ParamField {
        TField* field;
        bool old;
    };
    const std::vector<ParamField>& paramFields(TIBQuery& q);
    bool modifyWrites(const TRecord& rec);
    void lockRecord(TRecord& rec);
    void checkApplySet() const;
    rtl::TStringList& sqlFor(TUpdateKind kind);
    rtl::TStringList& refreshText() { return UpdateObject ? UpdateObject->RefreshSQL() : refreshSQL_; }

    rtl::TStringList insertSQL_, modifySQL_, deleteSQL_, refreshSQL_, lockSQL_;
    std::unique_ptr<TIBQuery> insertQ_, modifyQ_, deleteQ_, refreshQ_, genQ_, lockQ_;
    // The generator's draws, each committed at once: a number handed out is
    // on disk before it is used, so that a server that dies meanwhile never
    // hands it out again when it is back (an increment inside the data
    // set's own open transaction would be lost with it).
    std::unique_ptr<TIBTransaction> genTr_;
    bool cached_ = false;
    int rowsAffected_ = -1;
    std::vector<Deleted> deleted_;
    // The records posted since the changes were last committed or cancelled,
    // by id and position then: no other record can be pending (some of these
    // may be pending no more, or gone).
    struct Posted {
        TBookmark id;
        size_t at;
    };
    std::vector<Posted> posted_;
    // The positions of the pending records, in the set's order.
    std::vector<size_t> pendingPositions() const;
    struct StatementFields {
        const TIBQuery* q;
        uint64_t version;
        std::vector<ParamField> fields;
    };
    std::vector<StatementFields> paramFields_;   // cleared at each open and close
};

// A savepoint on a transaction that outlives it (name: a program constant):
// what was written after it stays with Release, and is undone by Undo or when
// it goes without Release. An error while undoing does not hide the one that
// caused it. It holds no statement: its commands are kept on the connection.
class TIBSavepoint {
public:
    TIBSavepoint(TIBDatabase* db, TIBTransaction* tr, std::string name);
    ~TIBSavepoint();
    TIBSavepoint(const TIBSavepoint&) = delete;
    TIBSavepoint& operator=(const TIBSavepoint&) = delete;
    void Release();
    void Undo() noexcept;
    // The transaction committed (retaining) with the savepoint open: the
    // commit ended it and kept its part, so no statement is left to run.
    void Committed() noexcept { done_ = true; }

private:
    void run(const char* command);
    TIBDatabase* db_;
    TIBTransaction* tr_;
    std::string name_;
    bool done_ = false;
};

// Applies the cached updates of several sets as one: all written or, after a
// failure, none (every set keeps its changes pending). The sets' caches are
// cleared only when every set was written.
void ApplyUpdates(const std::vector<TIBDataSet*>& dataSets);
// The same, but without commitUpdates the changes stay pending in the caches
// after they were written: for a caller that commits later and, when its own
// transaction work fails, rolls back and must keep the edits to write again
// (it calls CommitUpdates on each set once the transaction committed).
// Without savepoint the caller holds a savepoint of its own on the sets'
// transactions and undoes it when this raises.
void ApplyUpdatesRetaining(const std::vector<TIBDataSet*>& dataSets, bool commitUpdates, bool savepoint);

}  // namespace db
