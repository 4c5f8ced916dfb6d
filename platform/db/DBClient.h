#pragma once
// Memory data sets: rows held only in the program, with fields defined at run
// time (FieldDefs and CreateDataSet, or fields added before), kept in the
// order of an index over fields, and cloned cursors that share the rows: a
// change posted through one cursor shows in all.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/DB.h"

namespace db {

struct TFieldDef {
    std::string Name;
    TFieldType DataType = TFieldType::ftString;
    int Size = 0;
    bool Required = false;
};

class TFieldDefs {
public:
    TFieldDef& Add(std::string name, TFieldType type, int size = 0, bool required = false);
    void Clear() { list_.clear(); }
    int Count() const { return static_cast<int>(list_.size()); }
    const TFieldDef& operator[](int i) const { return list_.at(static_cast<size_t>(i)); }
    const TFieldDef* Find(std::string_view name) const;
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    std::vector<TFieldDef> list_;
};

enum TIndexOption : unsigned { ixDescending = 1, ixCaseInsensitive = 2 };
using TIndexOptions = unsigned;

// An index: its fields (names joined by ";"), options for all of them, or
// per field the ones named in DescFields and CaseInsFields.
struct TIndexDef {
    std::string Name;
    std::string Fields;
    TIndexOptions Options = 0;
    std::string DescFields;
    std::string CaseInsFields;
};

class TClientDataSet : public TDataSet {
public:
    TClientDataSet();
    ~TClientDataSet() override;

    TFieldDefs& FieldDefs() { return fieldDefs_; }
    // Makes the fields (from FieldDefs when no data field was added) and
    // opens the set empty.
    void CreateDataSet();
    // Removes every row (from the cursors sharing them too).
    void EmptyDataSet();

    // Orders the rows by these fields (names joined by ";"), ascending;
    // empty keeps the order of entry.
    const std::string& IndexFieldNames() const { return indexFieldNames_; }
    void SetIndexFieldNames(const std::string& names);
    std::vector<TIndexDef>& IndexDefs() { return indexDefs_; }
    void AddIndex(const std::string& name, const std::string& fields, TIndexOptions options = 0,
                  const std::string& descFields = "", const std::string& caseInsFields = "");
    // Orders the rows by the index of IndexDefs with this name.
    const std::string& IndexName() const { return indexName_; }
    void SetIndexName(const std::string& name);

    // Searching by the current index: SetKey puts the set in dsSetKey, where
    // the index fields take the values searched (the leading ones that are
    // set count); GotoKey moves to the first row with those values (false:
    // none, the cursor stays), GotoNearest to the first row not before them.
    // FindKey and FindNearest do the same from values for the leading fields.
    void SetKey();
    bool GotoKey();
    void GotoNearest();
    bool FindKey(const std::vector<rtl::Variant>& values);
    void FindNearest(const std::vector<rtl::Variant>& values);

    // Makes this set a second cursor over the rows of source (open), with
    // the same fields; with reset false it also takes source's order.
    void CloneCursor(TClientDataSet& source, bool reset = false);

    struct Store;

protected:
    void InternalOpen() override;
    void InternalClose() override;
    void InternalPost(TRecord& rec, bool inserting) override;
    void InternalDelete(int index) override;
    int InternalAfterPost(int index) override;

private:
    struct Key {
        TField* field;
        bool desc;
        bool caseIns;
    };
    void buildKeys();
    void applyIndex();
    void setIndex(const std::string& fieldNames, const std::string& indexName);
    int compare(const TRecordBuffer& a, const TRecordBuffer& b, size_t keyCount = SIZE_MAX) const;
    // Leaves dsSetKey; the index of the first row not before the key and
    // the number of key fields searched.
    std::pair<int, size_t> seekKey();
    void setKeyValues(const std::vector<rtl::Variant>& values);
    int placeRecord(int index);
    int indexOfId(TBookmark id) const;
    TBookmark currentId() const;
    void leaveStore();

    TFieldDefs fieldDefs_;
    std::string indexFieldNames_;
    std::string indexName_;
    std::vector<TIndexDef> indexDefs_;
    std::vector<Key> keys_;
    std::shared_ptr<Store> store_;
    TRecordBuffer keyBuf_;
};

}  // namespace db
