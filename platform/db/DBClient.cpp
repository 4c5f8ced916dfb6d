/*
 * Keeps rows in memory, ordered by an index, and carries changes between cursors cloned from one
 * another. Each cursor has its own full copy of the rows in its own order; what they share is a
 * Store with the list of members and the id counter. A post or delete changes the cursor's own
 * rows and is then repeated in the other members, matching rows by id. Index settings become keys_
 * through buildKeys, and compare reads keys_ for sorting, placing posted rows and key searches
 * alike, so rows must stay sorted by the current keys_ for the binary searches to work.
 */
#include "platform/db/DBClient.h"

#include <algorithm>
#include <bit>

#include "platform/rtl/Strings.h"

namespace db {

namespace {

// Blank parts are dropped, so "A; B;" gives A and B, and an empty string gives an empty list.
std::vector<std::string> fieldList(std::string_view names) {
    std::vector<std::string> out;
    for (const std::string& n : rtl::SplitString(names, ";")) {
        std::string t = rtl::Trim(n);
        if (!t.empty()) out.push_back(t);
    }
    return out;
}

bool inList(const std::vector<std::string>& list, const std::string& name) {
    return std::any_of(list.begin(), list.end(), [&](const std::string& s) { return rtl::SameText(s, name); });
}

bool storedAsDouble(TFieldType t) {
    return t == TFieldType::ftFloat || t == TFieldType::ftDate || t == TFieldType::ftTime ||
           t == TFieldType::ftDateTime;
}

TRecord copyRecord(const TRecord& r) {
    TRecord c;
    c.id = r.id;
    c.status = r.status;
    c.values = r.values;
    // The saved buffer is duplicated, not shared, so each cursor's record owns its own.
    if (r.original) c.original = std::make_unique<TRecordBuffer>(*r.original);
    return c;
}

}  // namespace

// The rows' owners: every cursor over the same rows, and the record ids they
// share (a bookmark of one cursor is valid in the others).
struct TClientDataSet::Store {
    // Plain pointers that own nothing: a set must take itself out before it is destroyed.
    std::vector<TClientDataSet*> members;
    // Starts at 1, which leaves 0 free for currentId to mean no current record.
    TBookmark nextId = 1;
};

TFieldDef& TFieldDefs::Add(std::string name, TFieldType type, int size, bool required) {
    if (Find(name)) throw EDatabaseError("Campo '" + name + "' duplicado");
    list_.push_back({std::move(name), type, size, required});
    // The reference points into a vector, so a later Add can invalidate it.
    return list_.back();
}

const TFieldDef* TFieldDefs::Find(std::string_view name) const {
    for (const TFieldDef& d : list_)
        if (rtl::SameText(d.Name, name)) return &d;
    return nullptr;
}

TClientDataSet::TClientDataSet() = default;

TClientDataSet::~TClientDataSet() { leaveStore(); }

// Called on close and from the destructor, so the other members never reach a set that is gone.
// The Store itself is freed with its last member.
void TClientDataSet::leaveStore() {
    if (!store_) return;
    auto& m = store_->members;
    m.erase(std::remove(m.begin(), m.end(), this), m.end());
    store_.reset();
}

void TClientDataSet::CreateDataSet() {
    Close();
    // Calculated fields hold no data, so a set with nothing else still needs definitions.
    bool hasData = std::any_of(Fields().begin(), Fields().end(), [](TField* f) { return !f->Calculated(); });
    if (!hasData && fieldDefs_.Count() == 0)
        throw EDatabaseError("Nenhum campo definido para o conjunto de dados " + Name);
    Open();
}

void TClientDataSet::InternalOpen() {
    // Fields from the definitions (skipped when data fields were added).
    for (const TFieldDef& d : fieldDefs_)
        if (TField* f = AddDefaultField(d.Name, d.DataType, d.Size)) f->Required = d.Required;
    BindFields();
    buildKeys();
    // CloneCursor sets store_ before opening, and that one must be kept; any other open starts a
    // new Store with this set as its first member.
    if (!store_) {
        store_ = std::make_shared<Store>();
        store_->members.push_back(this);
    }
}

void TClientDataSet::InternalClose() {
    leaveStore();
    // The keys point at field objects, so they are not kept past the close and InternalOpen builds
    // them again.
    keys_.clear();
}

void TClientDataSet::CloneCursor(TClientDataSet& source, bool reset) {
    if (!source.Active()) throw EDatabaseError("O conjunto de dados de origem está fechado");
    if (&source == this) return;
    Close();
    ClearFields();
    for (TField* f : source.Fields()) {
        TField* c = AddField(f->FieldName(), f->DataType(), f->Size(), f->FieldKind());
        c->Required = f->Required;
        c->SetDisplayLabel(f->DisplayLabel());
    }
    if (!reset) {
        // Needed before Open, because InternalOpen builds the keys from these, and an index name
        // without its definition would throw.
        indexDefs_ = source.indexDefs_;
        indexFieldNames_ = source.indexFieldNames_;
        indexName_ = source.indexName_;
    }
    store_ = source.store_;
    store_->members.push_back(this);
    Open();
    std::vector<TRecord>& mine = Records();
    // Copied directly instead of posted, so the rows keep their ids and nothing is sent back to
    // the other members.
    for (const TRecord& r : source.Records()) mine.push_back(copyRecord(r));
    applyIndex();
    First();
}

// An index name wins over a field list. With neither, keys_ stays empty, which means entry order.
void TClientDataSet::buildKeys() {
    keys_.clear();
    if (!Active() && !Fields().Count()) return;
    if (!indexName_.empty()) {
        auto it = std::find_if(indexDefs_.begin(), indexDefs_.end(),
                               [&](const TIndexDef& d) { return rtl::SameText(d.Name, indexName_); });
        if (it == indexDefs_.end()) throw EDatabaseError("Índice '" + indexName_ + "' não encontrado");
        auto desc = fieldList(it->DescFields), ci = fieldList(it->CaseInsFields);
        // A key is descending or case-insensitive if the option covers the whole index or its own
        // field is listed: Fields "A;B" with DescFields "B" sorts A up and B down.
        for (const std::string& n : fieldList(it->Fields))
            keys_.push_back({FieldByName(n), (it->Options & ixDescending) != 0 || inList(desc, n),
                             (it->Options & ixCaseInsensitive) != 0 || inList(ci, n)});
        return;
    }
    for (const std::string& n : fieldList(indexFieldNames_)) keys_.push_back({FieldByName(n), false, false});
}

// Compares key by key and stops at the first difference; keyCount limits the test to the leading
// keys, and 0 makes all rows equal.
int TClientDataSet::compare(const TRecordBuffer& a, const TRecordBuffer& b, size_t keyCount) const {
    size_t nb = NullBase();
    for (size_t ki = 0; ki < keys_.size() && ki < keyCount; ++ki) {
        const Key& k = keys_[ki];
        int idx = k.field->Index();
        // Null flags are bits packed 64 to a word from NullBase on: field index 70 is bit 6 of the
        // second word.
        bool na = (static_cast<uint64_t>(a.num[nb + idx / 64]) >> (idx % 64)) & 1;
        bool nbl = (static_cast<uint64_t>(b.num[nb + idx / 64]) >> (idx % 64)) & 1;
        int c = 0;
        if (na || nbl) {
            c = na == nbl ? 0 : (na ? -1 : 1);   // nulls first
        } else {
            int slot = FieldSlot(*k.field);
            if (FieldInStr(*k.field)) {
                if (k.caseIns) {
                    std::string x = rtl::AnsiUpperCase(a.str[slot]), y = rtl::AnsiUpperCase(b.str[slot]);
                    c = x.compare(y);
                } else {
                    c = a.str[slot].compare(b.str[slot]);
                }
            } else if (storedAsDouble(k.field->DataType())) {
                // Doubles are kept as bit patterns in integer slots. Compared as integers, -1.0
                // would come before -2.0, so they are turned back first.
                double x = std::bit_cast<double>(a.num[slot]), y = std::bit_cast<double>(b.num[slot]);
                c = x < y ? -1 : (y < x ? 1 : 0);
            } else {
                int64_t x = a.num[slot], y = b.num[slot];
                c = x < y ? -1 : (y < x ? 1 : 0);
            }
        }
        // Descending flips the null rule as well, so nulls then come last.
        if (c != 0) return k.desc ? (c < 0 ? 1 : -1) : (c < 0 ? -1 : 1);
    }
    return 0;
}

TBookmark TClientDataSet::currentId() const {
    const TRecord* r = CurrentRecord();
    return r ? r->id : 0;
}

// A linear scan, since sorting moves rows and an id says nothing about position. Gives -1 when the
// id is absent.
int TClientDataSet::indexOfId(TBookmark id) const {
    const auto& recs = const_cast<TClientDataSet*>(this)->Records();
    for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i].id == id) return static_cast<int>(i);
    return -1;
}

void TClientDataSet::applyIndex() {
    // On a closed set the new names are only stored; InternalOpen builds keys from them.
    if (!Active()) return;
    CheckBrowseMode();
    buildKeys();
    // Taken before the sort so the cursor can return to the same row at its new position.
    TBookmark id = currentId();
    std::vector<TRecord>& recs = Records();
    if (keys_.empty()) {
        // Entry order: the ids grow as the rows come.
        std::stable_sort(recs.begin(), recs.end(), [](const TRecord& a, const TRecord& b) { return a.id < b.id; });
    } else {
        std::stable_sort(recs.begin(), recs.end(),
                         [this](const TRecord& a, const TRecord& b) { return compare(a.values, b.values) < 0; });
    }
    int i = indexOfId(id);
    Resync(i < 0 ? 0 : i);
}

void TClientDataSet::SetIndexFieldNames(const std::string& names) { setIndex(names, std::string()); }

void TClientDataSet::setIndex(const std::string& fieldNames, const std::string& indexName) {
    std::string oldFields = indexFieldNames_, oldName = indexName_;
    indexFieldNames_ = fieldNames;
    indexName_ = indexName;
    try {
        applyIndex();
    } catch (...) {
        // An unknown field or index leaves the order as it was.
        indexFieldNames_ = oldFields;
        indexName_ = oldName;
        // buildKeys clears keys_ before it can throw, so the old keys have to be built again. The
        // rows were not yet sorted at that point.
        buildKeys();
        throw;
    }
}

void TClientDataSet::AddIndex(const std::string& name, const std::string& fields, TIndexOptions options,
                              const std::string& descFields, const std::string& caseInsFields) {
    indexDefs_.push_back({name, fields, options, descFields, caseInsFields});
}

void TClientDataSet::SetIndexName(const std::string& name) { setIndex(std::string(), name); }

// Moves the record at index to its place in the order; returns where it went.
int TClientDataSet::placeRecord(int index) {
    // With no keys the row stays where it is. Otherwise the remaining rows must already be in
    // order: with 10, 20, 30 and the first changed to 25, removing it leaves 20, 30, the search
    // gives 1, and the result is 20, 25, 30. Among equal keys the row goes last.
    if (keys_.empty()) return index;
    std::vector<TRecord>& recs = Records();
    TRecord r = std::move(recs[index]);
    recs.erase(recs.begin() + index);
    auto at = std::upper_bound(recs.begin(), recs.end(), r,
                               [this](const TRecord& a, const TRecord& b) { return compare(a.values, b.values) < 0; });
    int pos = static_cast<int>(at - recs.begin());
    recs.insert(at, std::move(r));
    return pos;
}

void TClientDataSet::InternalPost(TRecord& rec, bool inserting) {
    TDataSet::InternalPost(rec, inserting);
    // Drawn from the shared counter, so rows inserted through different cursors never get the same
    // id. An edited row keeps its id.
    if (inserting && store_) rec.id = store_->nextId++;
}

int TClientDataSet::InternalAfterPost(int index) {
    const TRecord& posted = Records()[index];
    // The other cursors take the row as posted.
    if (store_) {
        for (TClientDataSet* m : store_->members) {
            if (m == this) continue;
            // Kept as an id because placing the row can shift the positions in that cursor.
            TBookmark keep = m->currentId();
            int i = m->indexOfId(posted.id);
            if (i < 0) {
                m->Records().push_back(copyRecord(posted));
                i = static_cast<int>(m->Records().size()) - 1;
            } else {
                m->Records()[i].values = posted.values;
            }
            m->placeRecord(i);
            int k = keep ? m->indexOfId(keep) : -1;
            m->Resync(k < 0 ? 0 : k);
        }
    }
    // This cursor's own row moves last, since posted refers to its slot and must stay valid during
    // the loop.
    return placeRecord(index);
}

void TClientDataSet::InternalDelete(int index) {
    // Read before the base call removes the row.
    TBookmark id = Records()[index].id;
    TDataSet::InternalDelete(index);
    if (!store_) return;
    for (TClientDataSet* m : store_->members) {
        if (m == this) continue;
        int i = m->indexOfId(id);
        if (i < 0) continue;
        int cur = m->RecordIndex();
        m->Records().erase(m->Records().begin() + i);
        // Rows after the deleted one move up: with the cursor on 4 and row 2 deleted, it goes to
        // 3. If its own row was deleted, the index stays and now means the row that followed.
        m->Resync(cur > i ? cur - 1 : cur);
    }
}

void TClientDataSet::SetKey() {
    if (!Active()) throw EDatabaseError("Operação não permitida em um conjunto de dados fechado");
    if (keys_.empty()) throw EDatabaseError("Nenhum índice ativo em " + Name);
    CheckBrowseMode();
    InitBuffer(keyBuf_);
    // From here, values assigned to fields go to keyBuf_ and not to the current row.
    SetBufferOverride(&keyBuf_);
    SetStateInternal(TDataSetState::dsSetKey);
}

std::pair<int, size_t> TClientDataSet::seekKey() {
    if (State() != TDataSetState::dsSetKey)
        throw EDatabaseError("O conjunto de dados " + Name + " não está em modo de busca por chave");
    size_t n = 0;
    size_t nb = NullBase();
    // Counts the leading keys that have a value and stops at the first null, so with A null and B
    // set the count is 0 and B is ignored.
    while (n < keys_.size()) {
        int idx = keys_[n].field->Index();
        if ((static_cast<uint64_t>(keyBuf_.num[nb + idx / 64]) >> (idx % 64)) & 1) break;
        ++n;
    }
    Cancel();   // back to browse
    std::vector<TRecord>& recs = Records();
    // The 0 is a dummy argument, as the comparison reads keyBuf_ directly. With rows 10, 20, 20,
    // 30, key 20 gives 1, key 25 gives 3 and key 40 gives 4, one past the end.
    auto at = std::lower_bound(recs.begin(), recs.end(), 0,
                               [&](const TRecord& r, int) { return compare(r.values, keyBuf_, n) < 0; });
    return {static_cast<int>(at - recs.begin()), n};
}

bool TClientDataSet::GotoKey() {
    auto [i, n] = seekKey();
    std::vector<TRecord>& recs = Records();
    // The position found may be past the end or hold a larger key, so equality is tested
    // separately.
    if (i >= static_cast<int>(recs.size()) || compare(recs[i].values, keyBuf_, n) != 0) return false;
    GotoBookmark(recs[i].id);
    return true;
}

void TClientDataSet::GotoNearest() {
    auto [i, n] = seekKey();
    (void)n;
    std::vector<TRecord>& recs = Records();
    if (recs.empty()) return;
    // A key beyond all rows lands on the last one.
    GotoBookmark(recs[std::min(i, static_cast<int>(recs.size()) - 1)].id);
}

void TClientDataSet::setKeyValues(const std::vector<rtl::Variant>& values) {
    SetKey();
    try {
        // Values beyond the number of keys are ignored.
        for (size_t i = 0; i < values.size() && i < keys_.size(); ++i) keys_[i].field->SetAsVariant(values[i]);
    } catch (...) {
        // A value the field refuses must not leave the set in dsSetKey.
        Cancel();
        throw;
    }
}

bool TClientDataSet::FindKey(const std::vector<rtl::Variant>& values) {
    setKeyValues(values);
    return GotoKey();
}

void TClientDataSet::FindNearest(const std::vector<rtl::Variant>& values) {
    setKeyValues(values);
    GotoNearest();
}

void TClientDataSet::EmptyDataSet() {
    if (!Active()) throw EDatabaseError("Operação não permitida em um conjunto de dados fechado");
    // Loops over a copy of the list, so a change of membership meanwhile cannot break the
    // iteration. The id counter is not reset, so old ids are not given to new rows.
    std::vector<TClientDataSet*> all = store_ ? store_->members : std::vector<TClientDataSet*>{this};
    for (TClientDataSet* m : all) {
        m->Cancel();
        m->Records().clear();
        m->Resync(0);
    }
}

}  // namespace db
