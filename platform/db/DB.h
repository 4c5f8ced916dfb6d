#pragma once
// The data-set core shared by every data set of the system: TDataSet owns the
// rows (one compact value buffer per record) and a cursor; TField is a view on
// the current record's slot of one column. SQL data sets fill the rows by
// fetching, memory data sets by appending. Bookmarks are stable record ids.
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/db/IBError.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variant.h"

namespace db {

enum class TFieldType {
    ftUnknown,
    ftString,      // VARCHAR
    ftFixedChar,   // CHAR
    ftSmallint,
    ftInteger,
    ftLargeint,
    ftBoolean,
    ftFloat,
    ftBCD,         // NUMERIC/DECIMAL with up to four decimals, held as Currency
    ftCurrency,    // money held as Currency (memory data sets)
    ftDate,
    ftTime,
    ftDateTime,
    ftMemo,        // text blob
    ftBlob,        // binary blob
    ftBytes        // fixed binary (CHAR of OCTETS)
};

enum class TFieldKind { fkData, fkCalculated, fkInternalCalc };

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert, dsSetKey, dsCalcFields };
// The states in which a record is being edited: edit, insert and set key.
inline bool InEditModes(TDataSetState s) {
    return s == TDataSetState::dsEdit || s == TDataSetState::dsInsert || s == TDataSetState::dsSetKey;
}

// Per-record state kept for cached updates.
enum class TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

enum TLocateOption : unsigned { loCaseInsensitive = 1, loPartialKey = 2 };
using TLocateOptions = unsigned;

// A stable record id; 0 is "no bookmark".
using TBookmark = uint64_t;

struct TRecord;

// The values of one record: the numeric slots (integers, Currency raw values,
// doubles and dates as their bits) followed by the null bits, and the text
// slots (strings and blobs). Both lie in one block of memory, so that a
// fetched row costs one allocation however many columns it has.
class TRecordBuffer {
public:
    template <class T>
    class TSlots {
    public:
        T& operator[](size_t i) { return p_[i]; }
        const T& operator[](size_t i) const { return p_[i]; }
        size_t size() const { return n_; }
        T* data() { return p_; }
        const T* data() const { return p_; }

    private:
        friend class TRecordBuffer;
        T* p_ = nullptr;
        size_t n_ = 0;
    };

    TRecordBuffer() = default;
    TRecordBuffer(const TRecordBuffer& o) { copyFrom(o); }
    TRecordBuffer(TRecordBuffer&& o) noexcept : num(o.num), str(o.str) { o.num = {}, o.str = {}; }
    TRecordBuffer& operator=(const TRecordBuffer& o) {
        if (this != &o) {
            TRecordBuffer c(o);
            *this = std::move(c);
        }
        return *this;
    }
    TRecordBuffer& operator=(TRecordBuffer&& o) noexcept {
        if (this != &o) {
            release();
            num = o.num;
            str = o.str;
            o.num = {};
            o.str = {};
        }
        return *this;
    }
    ~TRecordBuffer() { release(); }

    // numCount numeric slots copied from inicial and strCount empty texts;
    // the previous values go.
    void Reset(size_t numCount, size_t strCount, const int64_t* inicial);
    // Empties the list, the records' memory given back in runs (closing a
    // set of many rows).
    static void ReleaseAll(std::vector<TRecord>& Records) noexcept;

    TSlots<int64_t> num;
    TSlots<std::string> str;

private:
    void copyFrom(const TRecordBuffer& o);
    void release() noexcept;
};

struct TRecord {
    TBookmark id = 0;
    TUpdateStatus status = TUpdateStatus::usUnmodified;
    TRecordBuffer values;
    // Values as fetched, kept from the first change on (cached updates, OLD_x).
    std::unique_ptr<TRecordBuffer> original;
};

class TDataSet;
class TField;

// Sets a field or parameter from a Variant through its typed setters.
template <class Target>
void AssignVariant(Target& t, const rtl::Variant& v) {
    switch (v.Type()) {
    case rtl::TVarType::Null:
        return t.Clear();
    case rtl::TVarType::Boolean:
        return t.SetAsBoolean(v.AsBoolean());
    case rtl::TVarType::Integer:
    case rtl::TVarType::Int64:
        return t.SetAsLargeInt(v.AsInt64());
    case rtl::TVarType::Double:
        return t.SetAsFloat(v.AsDouble());
    case rtl::TVarType::Currency:
        return t.SetAsCurrency(v.AsCurrency());
    case rtl::TVarType::DateTime:
        return t.SetAsDateTime(v.AsDateTime());
    case rtl::TVarType::String:
        return t.SetAsString(v.AsString());
    }
}

using TFieldNotifyEvent = std::function<void(TField&)>;
using TFieldGetTextEvent = std::function<void(TField&, std::string& text, bool displayText)>;
using TFieldSetTextEvent = std::function<void(TField&, const std::string& text)>;
using TDataSetNotifyEvent = std::function<void(TDataSet&)>;

class TField {
public:
    TField(TDataSet& owner, std::string fieldName, TFieldType type, int size,
           TFieldKind kind = TFieldKind::fkData);
    TField(const TField&) = delete;
    TField& operator=(const TField&) = delete;

    TDataSet& DataSet() const { return *ds_; }
    const std::string& FieldName() const { return name_; }
    TFieldType DataType() const { return type_; }
    TFieldKind FieldKind() const { return kind_; }
    bool Calculated() const { return kind_ != TFieldKind::fkData; }
    int Index() const { return index_; }   // position in Fields
    int FieldNo() const { return index_ + 1; }
    // Size in characters for texts; the decimals for ftBCD.
    int Size() const { return size_; }
    void SetSize(int s) { size_ = s; }
    bool IsBlob() const { return type_ == TFieldType::ftMemo || type_ == TFieldType::ftBlob; }
    bool IsText() const;

    // Properties of the original's fields.
    std::string DisplayLabel() const { return displayLabel_.empty() ? name_ : displayLabel_; }
    void SetDisplayLabel(std::string s) { displayLabel_ = std::move(s); }
    bool HasDisplayLabel() const { return !displayLabel_.empty(); }   // one was given
    int Tag = 0;
    std::string Origin;
    bool Required = false;
    bool ReadOnly = false;
    bool Visible = true;
    int DisplayWidth = 0;
    std::string DisplayFormat;
    std::string EditFormat;
    std::string EditMask;
    std::string ConstraintErrorMessage;

    // Events; each may be detached (set empty) and re-attached.
    TFieldGetTextEvent OnGetText;
    TFieldSetTextEvent OnSetText;
    TFieldNotifyEvent OnValidate;
    TFieldNotifyEvent OnChange;

    // Values of the current record. A value stored as the type asked for is
    // read inline (a pass over the rows reads every field of every row); the
    // conversions are out of line.
    bool IsNull() const;
    void Clear();   // set null
    std::string AsString() const;
    int AsInteger() const;
    int64_t AsLargeInt() const;
    int64_t AsInt64() const { return AsLargeInt(); }
    double AsFloat() const;
    rtl::Currency AsCurrency() const;
    rtl::TDateTime AsDateTime() const;
    bool AsBoolean() const;
    rtl::Variant AsVariant() const;
    rtl::Variant Value() const { return AsVariant(); }
    void SetAsString(std::string_view v);
    void SetAsInteger(int v) { SetAsLargeInt(v); }
    void SetAsLargeInt(int64_t v);
    void SetAsFloat(double v);
    void SetAsCurrency(rtl::Currency v);
    void SetAsDateTime(rtl::TDateTime v);
    void SetAsBoolean(bool v);
    void SetAsVariant(const rtl::Variant& v);
    void SetValue(const rtl::Variant& v) { SetAsVariant(v); }
    // The value as fetched (before changes in cached updates); Null when none.
    rtl::Variant OldValue() const;

    // Text for display (DisplayFormat) and for editing (EditFormat), through
    // OnGetText when set; SetText goes through OnSetText when set.
    std::string DisplayText() const { return getText(true); }
    std::string Text() const { return getText(false); }
    void SetText(std::string_view text);
    // A number shown as a percentage (its display or edit format shows "%"):
    // typed, it may end with "%", as shown.
    bool ShowsPercent() const;
    // A value not to be shown: its display format is asterisks alone (the
    // masks a user's rights put on a balance or a cost). Every text of it,
    // for display and for editing, is the format's first section, whatever
    // the value, its sign or its type; a report or a file takes that text.
    bool ValueHidden() const;

    // Copy the value of another field (types converted).
    void Assign(const TField& src);

private:
    friend class TDataSet;
    // How a bound field's slot holds its value, set when the fields are
    // bound: the accessors read the slot at once when it holds the type they
    // give, and take the general path otherwise.
    enum class TLeitura : uint8_t { Nenhuma, Inteiro, Moeda, Real, Data, Texto };
    static TLeitura leituraDe(TFieldType t);
    std::string asStringGeral(const TRecordBuffer* b) const;
    int64_t asLargeIntGeral(const TRecordBuffer* b) const;
    double asFloatGeral(const TRecordBuffer* b) const;
    rtl::Currency asCurrencyGeral(const TRecordBuffer* b) const;
    rtl::TDateTime asDateTimeGeral(const TRecordBuffer* b) const;
    bool asBooleanGeral(const TRecordBuffer* b) const;
    [[noreturn]] void raiseInteger() const;
    std::string getText(bool display) const;
    std::string defaultText(bool display) const;
    bool slotIsNull(const TRecordBuffer& b) const;   // the field bound
    const TRecordBuffer* readBuf() const;
    // A text-stored value read as another type; blank text gives def.
    template <class T, class Parse>
    T parsedText(const TRecordBuffer& b, T def, Parse parse) const {
        std::string s = trimmed(b.str[slot_]);
        return s.empty() ? def : parse(s);
    }
    static std::string trimmed(const std::string& s);
    TRecordBuffer& writeBuf();   // checks state and read-only
    struct TSavedValue;
    void changed(TRecordBuffer& b, TSavedValue&& saved);
    void storeNum(int64_t bits);
    void storeStr(std::string s);
    int64_t rawNum(const TRecordBuffer& b) const { return b.num[slot_]; }
    rtl::Variant variantOf(const TRecordBuffer& b) const;

    TDataSet* ds_;
    std::string name_;
    std::string displayLabel_;
    TFieldType type_;
    TFieldKind kind_;
    int size_;
    int index_ = -1;
    int slot_ = -1;   // index into num or str
    bool inStr_ = false;
    TLeitura leitura_ = TLeitura::Nenhuma;
    // While bound: the field's null flag, its word in the record and its bit.
    size_t nullWord_ = 0;
    uint64_t nullMask_ = 0;
};

// Hashes a name given as any text, so that a map keyed by std::string finds
// it without a copy.
struct THashNome {
    using is_transparent = void;
    size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

// Ordered fields with case-insensitive lookup.
class TFields {
public:
    int Count() const { return static_cast<int>(list_.size()); }
    TField* operator[](int i) const;
    TField* Fields(int i) const { return (*this)[i]; }
    TField* FindField(std::string_view name) const;
    TField* FieldByName(std::string_view name) const;   // raises when absent
    auto begin() const { return list_.begin(); }
    auto end() const { return list_.end(); }

private:
    friend class TDataSet;
    void add(TField* f);   // at the end, under its name
    void clear();
    std::vector<TField*> list_;
    // Keyed by the upper-case name; a name is looked up as given first, the
    // way callers almost always write it.
    std::unordered_map<std::string, TField*, THashNome, std::equal_to<>> byName_;
    // The last look-ups by the address and length of the name given: callers
    // pass the same literals again and again (a pass over the rows reads the
    // same fields by name on every row). A hit is checked against the
    // field's own name, so other text at the same address never finds the
    // wrong field; any change to the fields forgets them all.
    struct TLembrado {
        const char* nome = nullptr;
        size_t tamanho = 0;
        TField* campo = nullptr;
    };
    // Made at the first look-up, four places for each field.
    mutable std::vector<TLembrado> lembrados_;
};

// A view of a data set for data-aware controls (the ui layer's links).
class TDataLink {
public:
    virtual ~TDataLink() = default;
    virtual void ActiveChanged() {}
    virtual void DataSetChanged() {}     // rows changed or cursor moved far
    virtual void DataSetScrolled() {}    // cursor moved
    virtual void RecordChanged(TField* /*field or nullptr*/) {}
    virtual void StateChanged() {}
    // Before a post: controls write the value being typed into their field.
    virtual void UpdateRecord() {}
    // The data source this link was added to is being destroyed.
    virtual void DataSourceFreed() {}
};

class TDataSet {
public:
    TDataSet();
    virtual ~TDataSet();
    TDataSet(const TDataSet&) = delete;
    TDataSet& operator=(const TDataSet&) = delete;

    std::string Name;
    int Tag = 0;

    // Opening and closing.
    void Open();
    void Close();
    bool Active() const { return state_ != TDataSetState::dsInactive; }
    void SetActive(bool a) { a ? Open() : Close(); }
    TDataSetState State() const { return state_; }

    // Fields. Fields added before Open are persistent: when any data field was
    // added, only those columns are shown; calculated fields are added so.
    TFields& Fields() { return fields_; }
    const TFields& Fields() const { return fields_; }
    int FieldCount() const { return fields_.Count(); }
    TField* FieldByName(std::string_view name) const { return fields_.FieldByName(name); }
    TField* FindField(std::string_view name) const { return fields_.FindField(name); }
    TField* AddField(std::string fieldName, TFieldType type, int size = 0,
                     TFieldKind kind = TFieldKind::fkData);
    // Fields created by Open from the columns are removed again by Close;
    // this removes every field (persistent ones too) of a closed set.
    void ClearFields();
    rtl::Variant FieldValues(std::string_view name) const { return FieldByName(name)->AsVariant(); }

    // Navigation.
    void First();
    void Last();
    void Next();
    void Prior();
    int MoveBy(int distance);   // returns the distance moved
    bool Eof() const { return eof_; }
    bool Bof() const { return bof_; }
    bool IsEmpty() const;
    // Records present (for SQL data sets: fetched so far; FetchAll reads all).
    virtual int RecordCount() const;
    int RecNo() const;   // 1-based, 0 when there is no current record
    void SetRecNo(int n);
    void FetchAll();
    // Reads up to count more records without moving the cursor or telling
    // the controls (a grid scrolled to its end); returns how many came.
    int FetchMore(int count);
    // Nothing is left to read (unidirectional sets read only by moving).
    bool FetchedAll() const { return allFetched_ || Unidirectional; }

    // Locate: the first record (from the first) whose fields (names joined by
    // ";") equal the values; moves there and returns true, or stays.
    bool Locate(std::string_view keyFields, const std::vector<rtl::Variant>& values,
                TLocateOptions options = 0);
    bool Locate(std::string_view keyField, const rtl::Variant& value, TLocateOptions options = 0);
    rtl::Variant Lookup(std::string_view keyFields, const std::vector<rtl::Variant>& values,
                        std::string_view resultField);

    // Filter: while Filtered, navigation, counts, look-ups and the rows a
    // grid shows see only the records whose field equals the value of the
    // filter text "FIELD = value" (the value may be in single quotes; an
    // empty value matches no record). The records left out stay in the set:
    // cached updates apply to them all. Changing either puts the cursor on
    // the first record shown. A record posted with a value the filter leaves
    // out is no longer shown.
    void SetFilter(std::string text);
    const std::string& Filter() const { return filter_; }
    void SetFiltered(bool on);
    bool Filtered() const { return filtered_; }

    // Bookmarks: stable ids of records.
    TBookmark GetBookmark() const;
    TBookmark Bookmark() const { return GetBookmark(); }
    bool BookmarkValid(TBookmark b) const;
    void GotoBookmark(TBookmark b);
    void FreeBookmark(TBookmark) {}

    // Controls.
    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return disableCount_ > 0; }
    void AddLink(TDataLink* link);
    void RemoveLink(TDataLink* link);
    // Asks the links to write pending control values (Post does it first).
    void UpdateRecord();

    // Rows as a grid shows them: the records plus the one being inserted.
    // SetDisplayRow(i) makes the fields read that row (without scrolling or
    // events) until SetDisplayRow(-1); the row being edited reads the edit
    // buffer. DisplayRow() is the current record's row (-1 when none).
    int DisplayRowCount() const;
    int DisplayRow() const;
    void SetDisplayRow(int row);
    // The bookmark of a shown row (0 for the row being inserted).
    TBookmark DisplayRowBookmark(int row) const;

    // Editing: the current record's values are copied to an edit buffer; Post
    // stores them (InternalPost), Cancel drops them.
    void Edit();
    void Insert();
    void Append();
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();   // posts pending edits
    virtual bool CanModify() const { return !ReadOnly; }
    bool Modified() const { return modified_; }
    bool ReadOnly = false;
    TUpdateStatus UpdateStatus() const;

    // Events.
    TDataSetNotifyEvent BeforeOpen, AfterOpen, BeforeClose, AfterClose;
    TDataSetNotifyEvent BeforeScroll, AfterScroll;
    TDataSetNotifyEvent BeforeInsert, AfterInsert, BeforeEdit, AfterEdit;
    TDataSetNotifyEvent BeforePost, AfterPost, BeforeCancel, AfterCancel;
    TDataSetNotifyEvent BeforeDelete, AfterDelete;
    TDataSetNotifyEvent OnNewRecord, OnCalcFields;
    // Off: the calculated fields follow a record when it is read and posted,
    // not at each field set while it is edited (for work that fills many
    // records without showing them).
    bool AutoCalcFields = true;

    // Record storage for descendants and the next layers.
    int RecordIndex() const { return cur_; }
    const TRecord* CurrentRecord() const;

protected:
    // Descendants: define the fields (AddDefaultField) and prepare the source.
    virtual void InternalOpen() {}
    virtual void InternalClose() {}
    // Read the next record into buf; false when the source has no more.
    virtual bool FetchRecord(TRecordBuffer& /*buf*/) { return false; }
    // Store an edited or inserted record; the default keeps it in memory and
    // tracks its update state when TrackUpdates is set.
    virtual void InternalPost(TRecord& rec, bool inserting);
    virtual void InternalDelete(int index);
    virtual void InternalCancel() {}
    // A new record's buffer is ready (state dsInsert), before OnNewRecord.
    virtual void InternalInitRecord() {}
    // After Post stored the record at index (before AfterPost): descendants
    // that keep an order may move it and return its new index.
    virtual int InternalAfterPost(int index) { return index; }

    // Adds a field made from a column during InternalOpen (skipped when
    // persistent data fields exist and none has this name). Returns the field
    // bound to the column or nullptr.
    TField* AddDefaultField(const std::string& name, TFieldType type, int size);
    // Whether persistent data fields exist (the columns make no fields then).
    bool PersistentDataFields() const { return persistentData_; }
    // Called by InternalOpen when fields are final; assigns value slots.
    void BindFields();
    // For unidirectional sets: one reused record, the previous dropped.
    bool Unidirectional = false;
    bool TrackUpdates = false;
    // Appends a fetched record (used by descendants that read all at once).
    TRecord& NewRecordSlot();
    void InitBuffer(TRecordBuffer& b) const;
    size_t NumSlots() const { return numSlots_; }
    size_t StrSlots() const { return strSlots_; }
    std::vector<TRecord>& Records() { return records_; }
    void DataEvent(int kind, TField* field = nullptr);
    void SetStateInternal(TDataSetState s);
    static int FieldSlot(const TField& f) { return f.slot_; }
    static bool FieldInStr(const TField& f) { return f.inStr_; }
    size_t NullBase() const { return nullBase_; }
    TRecordBuffer& EditBuffer() { return editBuf_; }
    // While set, fields read and write this buffer (any record's values or
    // its original values) without state checks or events; nullptr resets.
    void SetBufferOverride(TRecordBuffer* b) {
        override_ = b;
        atualizarNavegacao();
    }
    // Puts the cursor on the record at index (clamped) after descendants
    // changed the records, and tells the controls.
    void Resync(int index);
    // Runs OnCalcFields for a record's values changed by a descendant.
    void CalcRecord(TRecordBuffer& b) { calcFields(b); }

private:
    friend class TField;
    bool fetchNext();   // appends one record; false at end
    void startInsert(bool atEnd);
    void calcFields(TRecordBuffer& b);
    void moveTo(int index);
    void afterScroll();
    void checkActive() const;
    // textos: the values' texts, made once for a search over many records
    // (upper case under loCaseInsensitive); null to make them per record.
    bool matches(const std::vector<TField*>& fs, const std::vector<rtl::Variant>& vals,
                 TLocateOptions opts, const std::vector<std::string>* textos = nullptr) const;
    void checkRequired();
    const TRecordBuffer* activeBuffer() const;
    const TRecordBuffer* activeBufferOther() const;
    TRecordBuffer* activeBufferForWrite();
    // The filter: whether the record at index is shown; the first shown at or
    // after index (reading more as needed) and the last at or before it (-1
    // when none); the record indices a grid shows.
    bool shown(int index) const;
    int nextShown(int index);
    int priorShown(int index) const;
    // The first shown at or after index, else the last before it (-1 when
    // none); how many shown records lie before index.
    int shownNear(int index);
    int shownBefore(int index) const;
    std::vector<int> shownRecords() const;
    // No record is shown (the filter may leave records out).
    bool noneShown() const;
    // The record index of a grid row (-2 for the row being inserted, -1 when
    // out of range).
    int recordOfRow(int row) const;
    void applyFilter();
    bool filtering() const { return filtered_ && !filterField_.empty(); }

    TFields fields_;
    std::vector<std::unique_ptr<TField>> owned_;
    std::vector<TRecord> records_;
    TRecordBuffer editBuf_;
    TDataSetState state_ = TDataSetState::dsInactive;
    TDataSetState prevState_ = TDataSetState::dsInactive;
    TRecordBuffer* calcTarget_ = nullptr;
    TRecordBuffer* override_ = nullptr;
    // Browsing with no buffer put in the record's place nor a grid row
    // being drawn: the fields read the current record (kept with every
    // change of the three).
    bool navegacaoSimples_ = false;
    void atualizarNavegacao() {
        navegacaoSimples_ = !override_ && displayRow_ < 0 && state_ == TDataSetState::dsBrowse;
    }
    int cur_ = -1;
    int insertAt_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    bool allFetched_ = false;
    bool modified_ = false;
    bool hasCalc_ = false;
    bool bound_ = false;
    int disableCount_ = 0;
    int displayRow_ = -1;
    bool pendingChange_ = false;
    size_t numSlots_ = 0;
    size_t strSlots_ = 0;
    size_t nullBase_ = 0;
    // A new record's numbers while the fields are bound: 0, every field null.
    std::vector<int64_t> inicial_;
    TBookmark nextId_ = 1;
    std::vector<TDataLink*> links_;
    size_t persistentCount_ = 0;
    bool persistentData_ = false;
    std::string filter_;
    bool filtered_ = false;
    // The filter text taken apart: the field's name and the value (null when
    // the text gives none).
    std::string filterField_;
    rtl::Variant filterValue_;
};

// Ties a data set to data-aware controls.
// Reading the current record while browsing is what a scroll does for every
// field of every row: that path is inline.
inline const TRecordBuffer* TDataSet::activeBuffer() const {
    if (navegacaoSimples_) {
        const size_t i = static_cast<size_t>(cur_);   // no record (-1) lies past any count
        return i < records_.size() ? &records_[i].values : nullptr;
    }
    return activeBufferOther();
}

inline bool TField::slotIsNull(const TRecordBuffer& b) const {
    return (static_cast<uint64_t>(b.num[nullWord_]) & nullMask_) != 0;
}

inline const TRecordBuffer* TField::readBuf() const { return ds_->activeBuffer(); }

inline int64_t TField::AsLargeInt() const {
    const TRecordBuffer* b = readBuf();
    if (leitura_ == TLeitura::Inteiro && b) return slotIsNull(*b) ? 0 : b->num[static_cast<size_t>(slot_)];
    return asLargeIntGeral(b);
}

inline int TField::AsInteger() const {
    const int64_t v = AsLargeInt();
    if (v < INT32_MIN || v > INT32_MAX) raiseInteger();
    return static_cast<int>(v);
}

inline bool TField::AsBoolean() const {
    const TRecordBuffer* b = readBuf();
    if (leitura_ == TLeitura::Inteiro && b) return !slotIsNull(*b) && b->num[static_cast<size_t>(slot_)] != 0;
    return asBooleanGeral(b);
}

inline rtl::Currency TField::AsCurrency() const {
    const TRecordBuffer* b = readBuf();
    if (leitura_ == TLeitura::Moeda && b)
        return slotIsNull(*b) ? rtl::Currency() : rtl::Currency::FromRaw(b->num[static_cast<size_t>(slot_)]);
    return asCurrencyGeral(b);
}

inline double TField::AsFloat() const {
    const TRecordBuffer* b = readBuf();
    if ((leitura_ == TLeitura::Real || leitura_ == TLeitura::Data) && b)
        return slotIsNull(*b) ? 0 : std::bit_cast<double>(b->num[static_cast<size_t>(slot_)]);
    return asFloatGeral(b);
}

inline rtl::TDateTime TField::AsDateTime() const {
    const TRecordBuffer* b = readBuf();
    if ((leitura_ == TLeitura::Data || leitura_ == TLeitura::Real) && b)
        return slotIsNull(*b) ? 0 : std::bit_cast<double>(b->num[static_cast<size_t>(slot_)]);
    return asDateTimeGeral(b);
}

inline std::string TField::AsString() const {
    const TRecordBuffer* b = readBuf();
    if (leitura_ == TLeitura::Texto && b)
        return slotIsNull(*b) ? std::string() : b->str[static_cast<size_t>(slot_)];
    return asStringGeral(b);
}

class TDataSource : public TDataLink {
public:
    TDataSource() = default;
    explicit TDataSource(TDataSet* ds) { SetDataSet(ds); }
    ~TDataSource() override;
    TDataSet* DataSet() const { return ds_; }
    void SetDataSet(TDataSet* ds);
    TDataSetState State() const { return ds_ ? ds_->State() : TDataSetState::dsInactive; }
    // Controls put the set into edit when the user types (off: only an
    // explicit Edit or Insert lets them change the record).
    bool AutoEdit = true;
    std::function<void(TDataSource&, TField*)> OnDataChange;
    std::function<void(TDataSource&)> OnStateChange;
    void AddLink(TDataLink* l) { links_.push_back(l); }
    void RemoveLink(TDataLink* l);

    void ActiveChanged() override;
    void DataSetChanged() override;
    void DataSetScrolled() override;
    void RecordChanged(TField* f) override;
    void StateChanged() override;
    void UpdateRecord() override;

private:
    TDataSet* ds_ = nullptr;
    std::vector<TDataLink*> links_;
};

}  // namespace db
