/*
 * Keeps edited records in memory and writes them to the database with one SQL statement per kind
 * of change, either at once on post and delete or later, when cached changes are applied. Posting
 * and deleting leave marks (a record's status, its original values, the lists posted_ and
 * deleted_); applying follows those marks, binds parameters from the row's buffers, runs the
 * statement and may read the row back. Sets applied together share one savepoint per transaction,
 * undone when a write throws, and their marks stay until CommitUpdates, a cancel, a close or a
 * reopening clears them.
 */
#include "platform/db/IBCustomDataSet.h"

#include <algorithm>
#include <unordered_map>

#include "platform/db/ConsultaCacheada.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Strings.h"

namespace db {

namespace {

// Fields read and write one buffer while it lives.
class BufferScope {
public:
    // Scopes do not nest: the destructor sets null, not the buffer that was there before, so an
    // inner scope would end the outer one's override too. It also runs when a field access throws.
    BufferScope(std::function<void(TRecordBuffer*)> set, TRecordBuffer* b) : set_(std::move(set)) { set_(b); }
    ~BufferScope() { set_(nullptr); }
    BufferScope(const BufferScope&) = delete;
    BufferScope& operator=(const BufferScope&) = delete;

private:
    std::function<void(TRecordBuffer*)> set_;
};

// Whether a statement's text holds anything but blanks (without joining it).
bool hasText(const rtl::TStringList& sql) {
    // An empty list, or one of blank lines, counts as no statement at all.
    for (int i = 0; i < sql.Count(); ++i)
        for (char c : sql[i])
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return true;
    return false;
}

// The refresh statement: after its first read its columns become fields of
// its own, so re-reading a row makes no fields, and it remembers which of
// them each field of the set takes its value from.
class RefreshQuery : public TIBQuery {
public:
    using TIBQuery::TIBQuery;
    // field and name tell which field of the set the entry was found for; when either differs it
    // is looked up again. A null from means the statement has no such column, and the field keeps
    // its value.
    struct Source {
        const TField* field = nullptr;
        std::string name;
        TField* from = nullptr;
    };
    // Empty while no columns are kept: before the first read, after the text changes, and when
    // column names repeat.
    std::string keptFor;            // the text whose columns are kept as fields
    std::vector<Source> sources;    // by the set's field index
};

// The length test is strict, so a name that is just the prefix does not match: nothing would be
// left to look up as a field.
bool startsWith(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    return s.size() > n && rtl::SameText(s.substr(0, n), prefix);
}

// A generator name goes into the statement's text: only a plain name is taken.
void checkGeneratorName(const std::string& name) {
    // The name cannot be bound as a parameter, so it is held to ASCII letters, digits, '_' and
    // '$', with no digit first: "GEN_ITEM" passes, "1GEN", "A B" and an empty name throw.
    bool ok = !name.empty() && !(name[0] >= '0' && name[0] <= '9');
    for (char c : name)
        ok = ok && ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$');
    if (!ok) throw EDatabaseError("Nome de gerador inválido: '" + name + "'");
}

const char* kindName(TUpdateKind k) {
    switch (k) {
    case TUpdateKind::ukInsert:
        return "inclusão";
    case TUpdateKind::ukDelete:
        return "exclusão";
    default:
        return "alteração";
    }
}

}  // namespace

TIBDataSet::TIBDataSet(TIBDatabase* db, TIBTransaction* tr) : TIBCustomDataSet(db, tr) { TrackUpdates = true; }

TIBDataSet::~TIBDataSet() = default;

// The mode cannot change in either direction while changes wait, as the two modes write records by
// different paths. Setting the present value returns before that check.
void TIBDataSet::SetCachedUpdates(bool b) {
    if (b == cached_) return;
    if (UpdatesPending())
        throw EDatabaseError("Há alterações pendentes no conjunto de dados " + Name);
    cached_ = b;
}

// Deleted records are asked for apart: they have left Records() and live in deleted_ until applied
// or cancelled.
bool TIBDataSet::UpdatesPending() const { return !deleted_.empty() || !pendingPositions().empty(); }

// A save changes a record or a few among many: the posted ones are looked at,
// each where it was posted. Where one has moved since (a record inserted or
// deleted before it), or more were posted than there are records, every
// record is looked at instead.
std::vector<size_t> TIBDataSet::pendingPositions() const {
    const std::vector<TRecord>& recs = const_cast<TIBDataSet*>(this)->Records();
    std::vector<size_t> at;
    // This shortcut relies on InternalPost noting each cached post: a record changed without an
    // entry in posted_ would not be found here.
    if (posted_.empty()) return at;
    bool inPlace = posted_.size() <= recs.size();
    // The id, not just the position, must match, since after an insertion or deletion the same
    // position holds another record.
    for (size_t k = 0; inPlace && k < posted_.size(); ++k)
        inPlace = posted_[k].at < recs.size() && recs[posted_[k].at].id == posted_[k].id;
    if (inPlace) {
        for (const Posted& p : posted_)
            if (recs[p.at].status != TUpdateStatus::usUnmodified) at.push_back(p.at);
        // Posting records A, B and A again leaves three entries, because InternalPost merges a
        // post only with the last one; the repeat is dropped here. Both branches give rising
        // positions, which is the rows' own writing order.
        std::sort(at.begin(), at.end());
        at.erase(std::unique(at.begin(), at.end()), at.end());
    } else {
        for (size_t i = 0; i < recs.size(); ++i)
            if (recs[i].status != TUpdateStatus::usUnmodified) at.push_back(i);
    }
    return at;
}

void TIBDataSet::InternalOpen() {
    // Positions and field pointers kept from an earlier opening mean nothing for the new records.
    deleted_.clear();
    posted_.clear();
    paramFields_.clear();
    TIBCustomDataSet::InternalOpen();
    // A key the generator fills after the post (or the server fills) may be
    // null while the record is posted.
    if (GeneratorField.IsComplete() && GeneratorField.ApplyEvent != TIBGeneratorApplyEvent::gaeOnNewRecord)
        if (TField* f = FindField(GeneratorField.Field)) f->Required = false;
}

void TIBDataSet::InternalClose() {
    deleted_.clear();
    posted_.clear();
    paramFields_.clear();
    TIBCustomDataSet::InternalClose();
}

// Makes the query on first use and later moves it to the set's present database and transaction,
// so callers need not watch for either changing.
TIBQuery& TIBDataSet::statement(std::unique_ptr<TIBQuery>& q, const rtl::TStringList& sql) {
    if (!q) {
        q = std::make_unique<TIBQuery>(Database(), Transaction());
    } else {
        if (q->Database() != Database()) q->SetDatabase(Database());
        if (q->Transaction() != Transaction()) q->SetTransaction(Transaction());
    }
    // The same lines need no new text (joining them costs more than comparing).
    const rtl::TStringList& atual = q->SQL();
    bool igual = atual.Count() == sql.Count();
    for (int i = 0; igual && i < sql.Count(); ++i) igual = atual[i] == sql[i];
    if (!igual) {
        std::string text = sql.Text();
        // Lists may differ line by line and still join to the same text; the statement is then
        // left alone.
        if (atual.Text() != text) q->SQL().SetText(text);
    }
    return *q;
}

// Fills each parameter from the row, by name. With NAME read as 'A' and edited to 'B', ":NAME"
// gets 'B' and ":OLD_NAME" gets 'A'.
void TIBDataSet::bindParams(TIBQuery& q, const TRecord& rec) {
    TRecordBuffer* cur = const_cast<TRecordBuffer*>(&rec.values);
    // An unedited row has no original, so its current values serve as the old ones. An inserted
    // row has no old values: its OLD_ parameters are bound as null below.
    TRecordBuffer* old = rec.original ? rec.original.get()
                         : rec.status == TUpdateStatus::usInserted ? nullptr
                                                                   : cur;
    TParams& ps = q.Params();
    const std::vector<ParamField>& fields = paramFields(q);
    // The fields read the row's buffer the parameter asks for (as edited or
    // as read), switched only when it changes.
    BufferScope scope([this](TRecordBuffer* b) { SetBufferOverride(b); }, cur);
    TRecordBuffer* lido = cur;
    for (int i = 0; i < ps.Count(); ++i) {
        TParam* p = ps[i];
        const ParamField& pf = fields[static_cast<size_t>(i)];
        TRecordBuffer* from = pf.old ? old : cur;
        if (!pf.field)
            throw EDatabaseError("O parâmetro '" + p->Name() + "' não corresponde a nenhum campo de " +
                                 (Name.empty() ? std::string("conjunto de dados") : Name));
        if (!from) {
            p->Clear();
            continue;
        }
        if (from != lido) {
            SetBufferOverride(from);
            lido = from;
        }
        p->AssignField(*pf.field);
    }
}

// Remembers, for each query, the field behind each parameter, so applying many rows resolves the
// names once. A call for another query may add an entry, so the returned reference must not be
// held across one.
const std::vector<TIBDataSet::ParamField>& TIBDataSet::paramFields(TIBQuery& q) {
    auto it = std::find_if(paramFields_.begin(), paramFields_.end(),
                           [&](const StatementFields& e) { return e.q == &q; });
    if (it == paramFields_.end()) it = paramFields_.insert(paramFields_.end(), {&q, 0, {}});
    TParams& ps = q.Params();
    // A new parameter version means the names may have changed. The count is compared too, so a
    // fresh entry with no fields is filled whatever the query's version is.
    if (it->version != q.ParamsVersion() || it->fields.size() != static_cast<size_t>(ps.Count())) {
        it->version = q.ParamsVersion();
        it->fields.clear();
        for (int i = 0; i < ps.Count(); ++i) {
            bool antigo = false;
            TField* f = paramField(ps[i]->Name(), antigo);
            it->fields.push_back({f, antigo});
        }
    }
    return it->fields;
}

// A prefix counts only when the rest names a field: "OLD_ID" gives field ID with Old true,
// "NEW_ID" gives ID with Old false. If there is no field ID, a field really named "OLD_ID" is
// still found by its whole name.
TField* TIBDataSet::paramField(const std::string& name, bool& Old) {
    Old = false;
    if (startsWith(name, "OLD_"))
        if (TField* f = FindField(std::string_view(name).substr(4))) {
            Old = true;
            return f;
        }
    if (startsWith(name, "NEW_"))
        if (TField* f = FindField(std::string_view(name).substr(4))) return f;
    return FindField(name);
}

// Tells whether the modify statement would send any current value that differs from the one read.
// Fields the statement does not mention are ignored, and so are OLD_ parameters. Without an
// original or a statement the answer is true, so the usual path runs and reports what is missing.
bool TIBDataSet::modifyWrites(const TRecord& rec) {
    const rtl::TStringList& sql = sqlFor(TUpdateKind::ukModify);
    if (!rec.original || !hasText(sql)) return true;
    const TRecordBuffer& a = rec.values;
    const TRecordBuffer& b = *rec.original;
    for (const ParamField& pf : paramFields(statement(modifyQ_, sql))) {
        if (pf.old) continue;
        const TField* f = pf.field;
        const int slot = f ? FieldSlot(*f) : -1;
        // A parameter without a field is for the statement to report.
        if (slot < 0) return true;
        // Null flags are one bit per field in num, from NullBase() on, 64 to a word: field index
        // 70 is bit 6 of word NullBase() + 1.
        const size_t palavra = NullBase() + static_cast<size_t>(f->Index() / 64);
        const uint64_t bit = uint64_t(1) << (f->Index() % 64);
        const bool nuloA = (static_cast<uint64_t>(a.num[palavra]) & bit) != 0;
        if (nuloA != ((static_cast<uint64_t>(b.num[palavra]) & bit) != 0)) return true;
        // Two nulls are equal whatever their value slots hold, so the slots are not compared.
        if (nuloA) continue;
        if (FieldInStr(*f) ? a.str[static_cast<size_t>(slot)] != b.str[static_cast<size_t>(slot)]
                           : a.num[static_cast<size_t>(slot)] != b.num[static_cast<size_t>(slot)])
            return true;
    }
    return false;
}

// A set UpdateObject supplies all three statements; the set's own lists are not a fallback, even
// when the object's text is blank.
rtl::TStringList& TIBDataSet::sqlFor(TUpdateKind kind) {
    if (UpdateObject) {
        if (kind == TUpdateKind::ukInsert) return UpdateObject->InsertSQL();
        return kind == TUpdateKind::ukDelete ? UpdateObject->DeleteSQL() : UpdateObject->ModifySQL();
    }
    if (kind == TUpdateKind::ukInsert) return insertSQL_;
    return kind == TUpdateKind::ukDelete ? deleteSQL_ : modifySQL_;
}

void TIBDataSet::runUpdate(TUpdateKind kind, TRecord& rec) {
    const rtl::TStringList& sql = sqlFor(kind);
    // Each kind keeps its own query, so alternating inserts, changes and deletions does not
    // replace a statement's text each time.
    std::unique_ptr<TIBQuery>& slot = kind == TUpdateKind::ukInsert   ? insertQ_
                                      : kind == TUpdateKind::ukDelete ? deleteQ_
                                                                      : modifyQ_;
    if (!hasText(sql))
        throw EDatabaseError(std::string("Instrução de ") + kindName(kind) + " não definida" +
                             (Name.empty() ? std::string() : " em " + Name));
    TIBQuery& q = statement(slot, sql);
    bindParams(q, rec);
    q.ExecSQL();
    // Holds the count of the last statement run, not a total: after a batch it is that of the last
    // row written. It is stored before the check below, so it reads 0 after that error.
    rowsAffected_ = q.RowsAffected();
    // A change that reached no row would be lost without a word.
    if (kind == TUpdateKind::ukModify && rowsAffected_ == 0)
        throw EDatabaseError("O registro não foi alterado: ele foi excluído ou modificado por outro usuário");
}

// Stands in for an update that was skipped because it would change nothing. An empty result raises
// the same error as an update that reached no row.
void TIBDataSet::lockRecord(TRecord& rec) {
    TIBQuery& q = statement(lockQ_, lockSQL_);
    q.Close();
    bindParams(q, rec);
    q.Open();
    const bool achou = !q.IsEmpty();
    q.Close();
    if (!achou) throw EDatabaseError("O registro não foi alterado: ele foi excluído ou modificado por outro usuário");
}

void TIBDataSet::applyRecord(TRecord& rec, TUpdateKind kind) {
    // The key must be in the row before runUpdate binds it as a parameter.
    if (kind == TUpdateKind::ukInsert && GeneratorField.IsComplete() &&
        GeneratorField.ApplyEvent == TIBGeneratorApplyEvent::gaeOnApply)
        fillGenerator(rec.values);
    runUpdate(kind, rec);
    // Reads back what the server may have changed in the row. The result is ignored: a row the
    // refresh does not find keeps the values just written.
    if (kind != TUpdateKind::ukDelete && ForcedRefresh && hasText(refreshText()))
        refreshRow(rec);
}

void TIBDataSet::applyPending(bool deletions, bool changes) {
    // The order of writing: the rows' own, or by the values of ApplyOrderField
    // (rows of equal values in their own order).
    auto ordenar = [this](std::vector<TRecord*>& linhas) {
        // Only the order of the pointers changes here; the records stay where they are.
        if (ApplyOrderField.empty() || linhas.size() < 2) return;
        TField* campo = FieldByName(ApplyOrderField);
        std::vector<std::pair<std::string, TRecord*>> chaves;
        for (TRecord* r : linhas) {
            // The keys are all read before sorting, each through its row's buffer, since the field
            // can show one buffer at a time. They compare as text, so "10" goes before "9".
            BufferScope scope([this](TRecordBuffer* x) { SetBufferOverride(x); }, &r->values);
            chaves.emplace_back(campo->AsString(), r);
        }
        std::stable_sort(chaves.begin(), chaves.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < linhas.size(); ++i) linhas[i] = chaves[i].second;
    };
    if (deletions) {
        std::vector<TRecord*> linhas;
        for (Deleted& d : deleted_) linhas.push_back(&d.rec);
        ordenar(linhas);
        for (TRecord* r : linhas) applyRecord(*r, TUpdateKind::ukDelete);
    }
    if (!changes) return;
    std::vector<TRecord*> linhas;
    // These pointers go into the records' own storage, so nothing may add or remove a record of
    // this set until the loop below ends.
    for (size_t i : pendingPositions()) linhas.push_back(&Records()[i]);
    ordenar(linhas);
    // Applying a row leaves its status as it was, so after a failure and rollback the same rows
    // are still pending and can be applied again.
    for (TRecord* linha : linhas) {
        TRecord& r = *linha;
        if (r.status == TUpdateStatus::usModified) {
            // With SkipUnchangedModify, a row edited back to its first values runs no update; if
            // there is a lock statement, it runs instead and still notices a row that is gone.
            if (!SkipUnchangedModify || modifyWrites(r)) applyRecord(r, TUpdateKind::ukModify);
            else if (hasText(lockSQL_)) lockRecord(r);
        }
        else if (r.status == TUpdateStatus::usInserted) applyRecord(r, TUpdateKind::ukInsert);
    }
}

void TIBDataSet::checkApplySet() const {
    if (!Active()) throw EDatabaseError("Operação não permitida em um conjunto de dados fechado" +
                                        (Name.empty() ? std::string() : " (" + Name + ")"));
    if (!cached_) throw EDatabaseError("O conjunto de dados " + Name + " não está em modo de atualizações em cache");
}

void TIBDataSet::ApplyUpdates() { db::ApplyUpdates({this}); }

// The plain form: one savepoint per transaction, and the marks cleared at the end.
void ApplyUpdates(const std::vector<TIBDataSet*>& dataSets) { ApplyUpdatesRetaining(dataSets, true, true); }

// Writes the pending changes of several sets as one unit, without committing the transaction. With
// commitUpdates false the marks stay, and the caller must call CommitUpdates later. With savepoint
// false nothing is undone here on failure, and that is left to the caller.
void ApplyUpdatesRetaining(const std::vector<TIBDataSet*>& dataSets, bool commitUpdates, bool savepoint) {
    std::vector<TIBDataSet*> sets;
    for (TIBDataSet* ds : dataSets) {
        // The whole list is checked before the first savepoint, so a closed or uncached set stops
        // the call before any pending change is applied.
        ds->checkApplySet();
        ds->CheckBrowseMode();
        // Asked after CheckBrowseMode, so that an edit posted by that call is counted.
        if (ds->UpdatesPending()) sets.push_back(ds);
    }
    if (sets.empty()) return;
    // One savepoint per transaction the sets write on.
    std::vector<std::pair<TIBTransaction*, std::unique_ptr<TIBSavepoint>>> points;
    try {
        for (TIBDataSet* ds : sets) {
            TIBTransaction* tr = ds->Transaction();
            if (!tr) throw EDatabaseError("O conjunto de dados " + ds->Name + " não tem transação");
            // Sets A and B on one transaction and C on another give two savepoints, not three.
            auto it = std::find_if(points.begin(), points.end(), [&](auto& p) { return p.first == tr; });
            if (savepoint && it == points.end())
                points.emplace_back(tr, std::make_unique<TIBSavepoint>(ds->Database(), tr, "QUARV_APPLY"));
        }
        // Sets with ApplyDeletionsFirst delete before any set inserts or changes. The others
        // delete in the second loop, right before their own changes. If only the first of sets M
        // and D asks for it, the order is: M deletes, M changes, D deletes, D changes.
        for (TIBDataSet* ds : sets)
            if (ds->ApplyDeletionsFirst) ds->applyPending(true, false);
        for (TIBDataSet* ds : sets) ds->applyPending(!ds->ApplyDeletionsFirst, true);
        for (auto& p : points) p.second->Release();
    } catch (...) {
        // Undoes the database side only; the sets keep their marks.
        for (auto& p : points) p.second->Undo();
        throw;
    }
    // Waits until all sets are written and released, so no set forgets its changes while another
    // may still fail.
    if (commitUpdates)
        for (TIBDataSet* ds : sets) ds->CommitUpdates();
}

// Makes the present values the new starting point. It writes nothing to the database and does not
// commit the transaction.
void TIBDataSet::CommitUpdates() {
    for (size_t i : pendingPositions()) {
        TRecord& r = Records()[i];
        r.status = TUpdateStatus::usUnmodified;
        r.original.reset();
    }
    // Cleared after the loop: with posted_ empty, pendingPositions finds nothing and the rows
    // would keep their old status.
    posted_.clear();
    deleted_.clear();
    if (Active()) Resync(RecordIndex());
}

// Brings the records back to the values read, in memory alone. The order matters: deleted rows
// return first, then inserted ones go, then originals are restored.
void TIBDataSet::CancelUpdates() {
    if (!Active()) return;
    Cancel();
    std::vector<TRecord>& recs = Records();
    int cur = RecordIndex();
    // Remembered by id, as the positions shift below.
    TBookmark curId = cur >= 0 && cur < static_cast<int>(recs.size()) ? recs[cur].id : 0;
    // Each index was taken when its row was deleted, so the last deletion is undone first. From A
    // B C D, deleting index 1 twice removes B, then C; going back, C returns at 1 (A C D), then B
    // at 1 (A B C D).
    for (auto it = deleted_.rbegin(); it != deleted_.rend(); ++it) {
        int at = std::min(it->index, static_cast<int>(recs.size()));
        recs.insert(recs.begin() + at, std::move(it->rec));
    }
    deleted_.clear();
    posted_.clear();
    // Done after the deleted rows return, because their indexes counted the inserted rows too.
    std::erase_if(recs, [](const TRecord& r) { return r.status == TUpdateStatus::usInserted; });
    // If the current record was an inserted one, its id is gone and the set goes to the first row.
    int keep = 0;
    for (size_t i = 0; i < recs.size(); ++i) {
        TRecord& r = recs[i];
        if (r.original) r.values = std::move(*r.original);
        r.original.reset();
        r.status = TUpdateStatus::usUnmodified;
        if (r.id == curId) keep = static_cast<int>(i);
    }
    Resync(keep);
}

void TIBDataSet::InternalPost(TRecord& rec, bool inserting) {
    // Filled in the edit buffer before the base post, so the key goes into the record with the
    // other edits.
    if (inserting && GeneratorField.IsComplete() &&
        GeneratorField.ApplyEvent == TIBGeneratorApplyEvent::gaeOnPostRecord)
        fillGenerator(EditBuffer());
    if (cached_) {
        // rec must be an element of Records(): its position comes from its address.
        const size_t at = static_cast<size_t>(&rec - Records().data());
        // Several posts in a row of the same record keep a single entry, with its latest position.
        if (!posted_.empty() && posted_.back().id == rec.id)
            posted_.back().at = at;
        else
            posted_.push_back({rec.id, at});
        return TDataSet::InternalPost(rec, inserting);
    }
    // The base post overwrites the record's values before the statement runs, so a copy is needed
    // to put them back if the server refuses the change.
    TRecordBuffer before = inserting ? TRecordBuffer() : rec.values;
    TDataSet::InternalPost(rec, inserting);
    try {
        applyRecord(rec, inserting ? TUpdateKind::ukInsert : TUpdateKind::ukModify);
    } catch (...) {
        // The row stays as it was read; the edits stay in the edit buffer.
        if (!inserting) rec.values = std::move(before);
        rec.original.reset();
        rec.status = TUpdateStatus::usUnmodified;
        throw;
    }
    // The row is already written, so nothing may stay marked for a later apply.
    rec.original.reset();
    rec.status = TUpdateStatus::usUnmodified;
}

void TIBDataSet::InternalDelete(int index) {
    std::vector<TRecord>& recs = Records();
    TRecord& rec = recs[index];
    if (!cached_) {
        // The statement runs before the row leaves the list, so a refused delete keeps it there.
        runUpdate(TUpdateKind::ukDelete, rec);
    } else if (rec.status != TUpdateStatus::usInserted) {
        // The row moves to deleted_ with its index, for CancelUpdates to put it back. A row
        // inserted and never written is simply dropped below, as the server knows nothing of it.
        rec.status = TUpdateStatus::usDeleted;
        deleted_.push_back({std::move(rec), index});
    }
    recs.erase(recs.begin() + index);
}

void TIBDataSet::InternalInitRecord() {
    if (GeneratorField.IsComplete() && GeneratorField.ApplyEvent == TIBGeneratorApplyEvent::gaeOnNewRecord)
        fillGenerator(EditBuffer());
}

// Draws the key, and the values of the DrawnWith generators, in one round trip. With generator
// GEN_A, increment 1 and DrawnWith GEN_B the text is "select gen_id(GEN_A, 1), gen_id(GEN_B, 1)
// from RDB$DATABASE", a table of one row.
int64_t TIBDataSet::NextGeneratorValue() {
    checkGeneratorName(GeneratorField.Generator);
    std::string texto = "select gen_id(" + GeneratorField.Generator + ", " + std::to_string(GeneratorField.IncrementBy) + ")";
    for (const std::string& g : GeneratorField.DrawnWith) {
        checkGeneratorName(g);
        texto += ", gen_id(" + g + ", 1)";
    }
    rtl::TStringList sql;
    sql.SetText(texto + " from RDB$DATABASE");
    TIBQuery& q = statement(genQ_, sql);
    // The draw has a short transaction of its own, so committing it below does not commit the
    // set's pending writes. Firebird does not take back a generator's step on rollback, so an
    // unused value leaves a gap.
    if (!genTr_) {
        genTr_ = std::make_unique<TIBTransaction>(Database());
        for (const char* p : {"read_committed", "rec_version", "nowait"}) genTr_->Params().Add(p);
    }
    if (genTr_->DefaultDatabase() != Database()) genTr_->SetDefaultDatabase(Database());
    q.Close();
    // Needed on each draw, since statement() has just put the query back on the set's transaction.
    q.SetTransaction(genTr_.get());
    TTransactionGuard guarda(*genTr_);
    q.Open();
    int64_t v = q.Fields()[0]->AsLargeInt();
    GeneratorField.DrawnValues.clear();
    // Column 0 is the key, so the value of DrawnWith[i] is in column i + 1.
    for (size_t i = 0; i < GeneratorField.DrawnWith.size(); ++i)
        GeneratorField.DrawnValues.push_back(q.Fields()[static_cast<int>(i + 1)]->AsLargeInt());
    q.Close();
    guarda.Commit();
    return v;
}

void TIBDataSet::fillGenerator(TRecordBuffer& b) {
    // Cleared even when no value is drawn, so values of an earlier row are not taken for this
    // one's.
    GeneratorField.DrawnValues.clear();
    TField* f = FieldByName(GeneratorField.Field);
    {
        BufferScope scope([this](TRecordBuffer* x) { SetBufferOverride(x); }, &b);
        // A key already given is kept, and the generator does not advance.
        if (!f->IsNull()) return;
    }
    int64_t v = NextGeneratorValue();
    BufferScope scope([this](TRecordBuffer* x) { SetBufferOverride(x); }, &b);
    f->SetAsLargeInt(v);
}

// Reads one row again into its record. False means the server returned no row; the record then
// keeps its values and stays in the list.
bool TIBDataSet::refreshRow(TRecord& rec) {
    // Must be made here: statement() would create a plain TIBQuery, and the cast below would then
    // be wrong.
    if (!refreshQ_) refreshQ_ = std::make_unique<RefreshQuery>(Database(), Transaction());
    auto& q = static_cast<RefreshQuery&>(statement(refreshQ_, refreshText()));
    q.Close();
    const std::string text = q.SQL().Text();
    if (q.keptFor != text && !q.keptFor.empty()) {
        // Another statement: its columns are read afresh.
        q.ClearFields();
        q.keptFor.clear();
    }
    const bool kept = !q.keptFor.empty();
    if (!kept) q.sources.clear();
    bindParams(q, rec);
    q.Open();
    bool found = !q.IsEmpty();
    if (found) {
        BufferScope scope([this](TRecordBuffer* x) { SetBufferOverride(x); }, &rec.values);
        const int n = Fields().Count();
        if (kept) q.sources.resize(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            TField* f = Fields()[i];
            // Calculated fields are worked out again at the end by CalcRecord, from the new
            // values.
            if (f->Calculated()) continue;
            TField* from = nullptr;
            if (!kept) {
                from = q.FindField(f->FieldName());
            } else {
                RefreshQuery::Source& s = q.sources[static_cast<size_t>(i)];
                // Checks the pointer and the name, so a field replaced or renamed at this index is
                // looked up again.
                if (s.field != f || s.name != f->FieldName()) s = {f, f->FieldName(), q.FindField(f->FieldName())};
                from = s.from;
            }
            if (from) f->Assign(*from);
        }
    }
    if (!kept) {
        // The columns become the statement's own fields, unless two share a
        // name (a kept field could then not tell them apart).
        struct Coluna {
            std::string name;
            TFieldType type;
            int size;
        };
        // Copied as plain values while the query is open; the kept fields are made from them after
        // Close.
        std::vector<Coluna> colunas;
        bool repetido = false;
        for (TField* f : q.Fields()) {
            colunas.push_back({f->FieldName(), f->DataType(), f->Size()});
            // A repeated column is named "NAME_1", "NAME_2" ... after the first.
            const std::string& nome = f->FieldName();
            // "TEL_2" counts as a repeat only if there is also a column TEL. Where both are real
            // names the columns are just not kept, and each refresh looks them up by name.
            const size_t sep = nome.rfind('_');
            if (sep != std::string::npos && sep > 0 && sep + 1 < nome.size() &&
                nome.find_first_not_of("0123456789", sep + 1) == std::string::npos && q.FindField(nome.substr(0, sep)))
                repetido = true;
        }
        q.Close();
        if (!repetido) {
            for (const Coluna& c : colunas) q.AddField(c.name, c.type, c.size);
            q.keptFor = text;
        }
    } else {
        q.Close();
    }
    if (!found) return false;
    CalcRecord(rec.values);
    return true;
}

bool TIBDataSet::RefreshRecord() {
    if (State() != TDataSetState::dsBrowse)
        throw EDatabaseError("O conjunto de dados " + Name + " não está em modo de navegação");
    if (!hasText(refreshText()))
        throw EDatabaseError("Instrução de atualização do registro não definida" +
                             (Name.empty() ? std::string() : " em " + Name));
    int i = RecordIndex();
    if (IsEmpty() || i < 0) return false;
    bool found = refreshRow(Records()[i]);
    Resync(i);
    return found;
}

// Updates many loaded rows from one query: its first column is the key, the others are copied to
// the fields of the same name. With keys 10, 20 and 30 loaded and a result of 20 and 40, rows gets
// 2 and the return value is 1.
int TIBDataSet::RefreshRecords(TIBSQL& q, int* rows) {
    if (State() != TDataSetState::dsBrowse)
        throw EDatabaseError("O conjunto de dados " + Name + " não está em modo de navegação");
    if (!q.Open() || q.FieldCount() < 1) return 0;
    TField* chave = FieldByName(q.Fields(0)->FieldName());
    std::vector<std::pair<TField*, TField*>> colunas;
    for (int i = 1; i < q.FieldCount(); ++i) {
        TField* f = FieldByName(q.Fields(i)->FieldName());
        if (!f->Calculated()) colunas.push_back({f, q.Fields(i)});
    }
    std::vector<TRecord>& recs = Records();
    std::unordered_map<std::string, size_t> porChave;
    {
        // One scope serves the whole loop: the buffer is switched inside it and cleared at the
        // end.
        BufferScope scope([this](TRecordBuffer* x) { SetBufferOverride(x); }, nullptr);
        for (size_t i = 0; i < recs.size(); ++i) {
            if (recs[i].status == TUpdateStatus::usDeleted) continue;
            SetBufferOverride(&recs[i].values);
            // Where two records share a key, emplace keeps the first, and only that one is
            // updated.
            porChave.emplace(chave->AsString(), i);
        }
    }
    int n = 0;
    if (rows) *rows = 0;
    for (; !q.Eof(); q.Next()) {
        if (rows) ++*rows;
        auto it = porChave.find(q.Fields(0)->AsString());
        if (it == porChave.end()) continue;
        // Only the values are written; the record's status is untouched, so this marks nothing as
        // pending.
        TRecordBuffer& b = recs[it->second].values;
        {
            BufferScope scope([this](TRecordBuffer* x) { SetBufferOverride(x); }, &b);
            for (auto& [para, de] : colunas) para->Assign(*de);
        }
        CalcRecord(b);
        ++n;
    }
    q.Close();
    Resync(RecordIndex());
    return n;
}

void TIBDataSet::Refresh() {
    if (hasText(refreshText())) {
        RefreshRecord();
        return;
    }
    CheckBrowseMode();
    // Without a refresh statement the set is reopened and the row found by number, not by key, so
    // it may be another record if rows came or went.
    int n = RecNo();
    Close();
    Open();
    if (n > 1) SetRecNo(n);
}

// The statements of a savepoint are kept prepared on its connection and run
// on the savepoint's transaction (a save runs several, and preparing one
// costs more than running it); the savepoint holds no statement of its own.
TIBSavepoint::TIBSavepoint(TIBDatabase* db, TIBTransaction* tr, std::string name)
    : db_(db), tr_(tr), name_(std::move(name)) {
    if (!db_ || !tr_) throw EDatabaseError("Ponto de salvamento sem banco de dados ou transação");
    // If this throws, the object was never built and its destructor does not run, so no rollback
    // is tried for a savepoint that was not set.
    run("SAVEPOINT ");
}

// Leaving the scope without Release rolls the work back.
TIBSavepoint::~TIBSavepoint() { Undo(); }

void TIBSavepoint::Release() {
    run("RELEASE SAVEPOINT ");
    // Set only after the command succeeds: if the release fails, Undo can still roll back.
    done_ = true;
}

void TIBSavepoint::Undo() noexcept {
    if (done_) return;
    // Set before the command, so after an explicit Undo the destructor does not roll back again,
    // even if the command failed.
    done_ = true;
    try {
        // Errors end here because Undo is noexcept and may run while another exception is on its
        // way, which must reach the caller.
        run("ROLLBACK TO SAVEPOINT ");
    } catch (...) {
    }
}

void TIBSavepoint::run(const char* command) {
    tr_->EnsureStarted();
    std::string sql;
    sql.reserve(std::char_traits<char>::length(command) + name_.size());
    // The name goes into the text unquoted, so it must be a plain identifier. A fixed name gives
    // the same three texts each time, which is what lets the cached statements be found again.
    sql.append(command).append(name_);
    TIBSQL& q = InstrucaoCacheada(*db_, *tr_, sql);
    q.ExecQuery();
    q.Close();
}

}  // namespace db
