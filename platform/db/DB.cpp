/*
 * Keeps the rows of a data set in memory and gives typed access to them through fields, a cursor
 * and an edit buffer. BindFields gives each field its place in a record; rows are then fetched as
 * the cursor or a search reaches them. Edit and Insert work on editBuf_, which Post stores in
 * records_ and Cancel drops. OnCalcFields refills the calculated fields after a fetch, a change
 * and a post. Changes and movements go through DataEvent to the links, and a data source passes
 * them on to its own links.
 */
#include "platform/db/DB.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/rtl/Format.h"
#include "platform/rtl/PoolBlocos.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TypedDate.h"
#include "platform/rtl/TypedNumber.h"

namespace db {

namespace {

// What DataEvent tells the links. deDataSetChange has no case of its own there and takes the
// default branch.
enum DataEventKind { deFieldChange, deRecordChange, deDataSetChange, deDataSetScroll, deUpdateState, deActiveChange };

// Decides where a value lives: these types take a slot among the record's strings, the others a
// 64-bit word. An unknown type counts as text.
bool storedAsText(TFieldType t) {
    switch (t) {
    case TFieldType::ftString:
    case TFieldType::ftFixedChar:
    case TFieldType::ftMemo:
    case TFieldType::ftBlob:
    case TFieldType::ftBytes:
    case TFieldType::ftUnknown:
        return true;
    default:
        return false;
    }
}

// Booleans are whole words too but are left out here; callers that want them test for them as
// well.
bool isIntType(TFieldType t) {
    return t == TFieldType::ftSmallint || t == TFieldType::ftInteger || t == TFieldType::ftLargeint;
}
bool isDateType(TFieldType t) {
    return t == TFieldType::ftDate || t == TFieldType::ftTime || t == TFieldType::ftDateTime;
}
// Both are held as the raw scaled integer of rtl::Currency, so amounts pass through no floating
// point while stored.
bool isCurrType(TFieldType t) { return t == TFieldType::ftBCD || t == TFieldType::ftCurrency; }

// Word w of the null flags of a record of n fields, every field null.
int64_t nulosIniciais(size_t n, size_t w) {
    // A full word is a case of its own because shifting a 64-bit value by 64 is undefined. For 70
    // fields word 0 has all bits set and word 1 is (1 << 6) - 1 = 63.
    return static_cast<int64_t>(n - w * 64 >= 64 ? ~uint64_t(0) : (uint64_t(1) << (n - w * 64)) - 1);
}

// Floats and dates share the integer words by their bit pattern; a plain cast would round the
// value instead.
double toDouble(int64_t bits) { return std::bit_cast<double>(bits); }
int64_t fromDouble(double d) { return std::bit_cast<int64_t>(d); }

[[noreturn]] void raiseConvert(const TField& f, const char* to) {
    throw rtl::EConvertError("Campo '" + f.FieldName() + "' não pode ser convertido para " + to);
}

}  // namespace

// ---------------------------------------------------------------- TField

TField::TField(TDataSet& owner, std::string fieldName, TFieldType type, int size, TFieldKind kind)
    : ds_(&owner), name_(std::move(fieldName)), type_(type), kind_(kind), size_(size) {}

bool TField::IsText() const {
    return type_ == TFieldType::ftString || type_ == TFieldType::ftFixedChar ||
           type_ == TFieldType::ftMemo;
}


// Sorts the types into the few ways of reading a stored value. BindFields works it out once per
// field, and Close sets it back to Nenhuma.
TField::TLeitura TField::leituraDe(TFieldType t) {
    if (storedAsText(t)) return TLeitura::Texto;
    if (isIntType(t) || t == TFieldType::ftBoolean) return TLeitura::Inteiro;
    if (isCurrType(t)) return TLeitura::Moeda;
    if (isDateType(t)) return TLeitura::Data;
    if (t == TFieldType::ftFloat) return TLeitura::Real;
    return TLeitura::Nenhuma;
}

std::string TField::trimmed(const std::string& s) { return rtl::Trim(s); }

// A field without a slot, as after Close, reads as null rather than touching a record.
bool TField::IsNull() const {
    const TRecordBuffer* b = readBuf();
    return !b || slot_ < 0 || slotIsNull(*b);
}

// Gives the buffer a change goes to, or raises. While fields are being calculated just the
// calculated ones may be written, and there ReadOnly does not hold them back; in other states
// ReadOnly refuses the change.
TRecordBuffer& TField::writeBuf() {
    TRecordBuffer* b = ds_->activeBufferForWrite();
    if (!b)
        throw EDatabaseError("O conjunto de dados " + ds_->Name +
                             " não está em modo de edição ou inclusão");
    // An overriding buffer is not a row being edited, so the modification rules do not apply to
    // it.
    if (ds_->override_) return *b;
    if (ReadOnly && ds_->state_ != TDataSetState::dsCalcFields)
        throw EDatabaseError("O campo '" + DisplayLabel() + "' não pode ser modificado");
    if (ds_->state_ == TDataSetState::dsCalcFields && !Calculated())
        throw EDatabaseError("O campo '" + DisplayLabel() + "' não pode ser modificado");
    return *b;
}

// A field's value before a change, put back when validation refuses it.
struct TField::TSavedValue {
    int64_t num = 0;
    std::string str;
    bool null = false;

    // Takes the one slot the field uses and its null bit, not the whole record, so each assignment
    // stays cheap.
    static TSavedValue take(const TField& f, TRecordBuffer& b) {
        TSavedValue s;
        if (f.inStr_) s.str = b.str[f.slot_];
        else s.num = b.num[f.slot_];
        s.null = f.slotIsNull(b);
        return s;
    }
};

namespace {
// A record's block: a fetch makes one for every row and closing the set frees
// them all, so blocks up to 2 KiB come from pools by size (steps of 16 bytes)
// rather than from the general heap. The pools are never destroyed: a record
// freed while the program ends still finds its pool. Under the address
// sanitizer every block keeps its own heap allocation.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPoolRegistros = false;
#else
constexpr bool kPoolRegistros = true;
#endif
constexpr size_t kPassoPool = 16, kPools = 128;

// Null means the general heap. Allocation and release both decide by the block's size through this
// function, so a block goes back to where it came from as long as both are given the same counts.
rtl::TPoolBlocos* poolDoBloco(size_t bytes) {
    if (!kPoolRegistros || bytes == 0 || bytes > kPassoPool * kPools) return nullptr;
    static rtl::TPoolBlocos* const* pools = [] {
        auto** p = new rtl::TPoolBlocos*[kPools];
        // Slabs of about 16 KiB: a program holds sets of many row sizes, and
        // each size keeps one empty slab.
        for (size_t i = 0; i < kPools; ++i) {
            const size_t tamanho = (i + 1) * kPassoPool;
            // Blocks per slab, counting 16 extra bytes for each: 64-byte blocks give 16384 / 80 =
            // 204, while 2048-byte blocks would give 7 and get the minimum of 8.
            p[i] = new rtl::TPoolBlocos(tamanho, std::max<size_t>(8, 16384 / (tamanho + 16)));
        }
        return p;
    }();
    // Sizes 1 to 16 use pool 0, 17 to 32 pool 1, and 2048 the last one, 127.
    return pools[(bytes - 1) / kPassoPool];
}

size_t bytesDoBloco(size_t numCount, size_t strCount) { return numCount * sizeof(int64_t) + strCount * sizeof(std::string); }

// A fetch takes one block per row: each thread takes them from the pool a
// few at a time, one lock for each few. The blocks still held go back when
// the thread turns to another size or ends. The reserve itself has nothing
// to undo (so that reaching it costs no check of the thread's start); what
// gives it back at the thread's end is made at its first refill.
struct TReservaBlocos {
    static constexpr size_t kBlocos = 32;
    rtl::TPoolBlocos* pool = nullptr;
    size_t bytes = 0;   // the block size last asked for, of that pool
    void* blocos[kBlocos] = {};
    size_t proximo = kBlocos;  // the blocks from here on are still held
    // Before the first refill proximo equals kBlocos, so the null pool is not touched. Calling it
    // twice gives nothing back twice.
    void devolver() noexcept {
        if (proximo < kBlocos) pool->Liberar(blocos + proximo, kBlocos - proximo);
        proximo = kBlocos;
    }
    void* tirar(rtl::TPoolBlocos* p);
};
constinit thread_local TReservaBlocos reserva;

struct TDevolucaoReserva {
    ~TDevolucaoReserva() { reserva.devolver(); }
};

// Hands out one block of p, refilling from it when the reserve is used up. The reserve serves one
// pool at a time, so data sets of different sizes read in turn by one thread give blocks back and
// take new ones at each switch.
void* TReservaBlocos::tirar(rtl::TPoolBlocos* p) {
    if (p != pool) {
        devolver();
        pool = p;
    }
    if (proximo == kBlocos) {
        static thread_local TDevolucaoReserva devolucao;
        (void)devolucao;
        p->Alocar(blocos, kBlocos);
        proximo = 0;
    }
    // In the order the pool gave them: rows fetched one after another lie
    // one after another.
    return blocos[proximo++];
}

void* alocarBloco(size_t numCount, size_t strCount) {
    const size_t n = bytesDoBloco(numCount, strCount);
    // A fetch asks for one size row after row: its pool is looked up again
    // only when the size changes or the reserve runs out.
    if (n == reserva.bytes && reserva.proximo < TReservaBlocos::kBlocos) return reserva.blocos[reserva.proximo++];
    rtl::TPoolBlocos* p = poolDoBloco(n);
    if (!p) return ::operator new(n);
    void* b = reserva.tirar(p);
    // Noted after the block was obtained. If the refill raises, proximo stays at kBlocos and the
    // quick path above is not taken. Sizes 24 and 32 share a pool but differ here, so a change
    // between them takes the longer way and keeps the reserve.
    reserva.bytes = n;
    return b;
}

// The counts must be those the block was made with, since they alone tell its size and pool.
void liberarBloco(void* m, size_t numCount, size_t strCount) noexcept {
    if (rtl::TPoolBlocos* p = poolDoBloco(bytesDoBloco(numCount, strCount))) p->Liberar(m);
    else ::operator delete(m);
}
}  // namespace

// Makes the record an empty one of the given shape: the number words and null flags copied from
// inicial, the strings empty.
void TRecordBuffer::Reset(size_t numCount, size_t strCount, const int64_t* inicial) {
    // A record of the same shape keeps its block, and clear leaves the strings their capacity, so
    // refilling a row rarely allocates.
    if (num.p_ && num.n_ == numCount && str.n_ == strCount) {
        std::memcpy(num.p_, inicial, numCount * sizeof(int64_t));
        for (size_t i = 0; i < strCount; ++i) str.p_[i].clear();
        return;
    }
    // The old block goes before the new one is asked for; should the allocation raise, the record
    // is left empty and can still be destroyed.
    release();
    if (numCount + strCount == 0) return;
    void* m = alocarBloco(numCount, strCount);
    num.p_ = static_cast<int64_t*>(m);
    num.n_ = numCount;
    std::memcpy(num.p_, inicial, numCount * sizeof(int64_t));
    // The strings lie in the same block, right after the words. With 3 words they start at byte
    // 24.
    str.p_ = reinterpret_cast<std::string*>(num.p_ + numCount);
    str.n_ = strCount;
    for (size_t i = 0; i < strCount; ++i) ::new (str.p_ + i) std::string();
}

// Copies words and strings into a block of its own. The record must hold no block when this is
// called: its pointers are overwritten, not released.
void TRecordBuffer::copyFrom(const TRecordBuffer& o) {
    if (!o.num.p_) return;
    void* m = alocarBloco(o.num.n_, o.str.n_);
    auto* n = static_cast<int64_t*>(m);
    std::memcpy(n, o.num.p_, o.num.n_ * sizeof(int64_t));
    auto* t = reinterpret_cast<std::string*>(n + o.num.n_);
    size_t feitos = 0;
    // Copying a string can raise. The strings already built are destroyed and the block is given
    // back, and the members stay unset because they are assigned after the last copy.
    try {
        for (; feitos < o.str.n_; ++feitos) ::new (t + feitos) std::string(o.str.p_[feitos]);
    } catch (...) {
        for (size_t i = 0; i < feitos; ++i) t[i].~basic_string();
        liberarBloco(m, o.num.n_, o.str.n_);
        throw;
    }
    num.p_ = n;
    num.n_ = o.num.n_;
    str.p_ = t;
    str.n_ = o.str.n_;
}

// The strings were built in place, so their destructors are called by hand before the raw block
// goes. Clearing the pointers makes a second call do nothing.
void TRecordBuffer::release() noexcept {
    if (!num.p_) return;
    for (size_t i = 0; i < str.n_; ++i) str.p_[i].~basic_string();
    liberarBloco(num.p_, num.n_, str.n_);
    num = {};
    str = {};
}

// Empties the vector like its own clear, but collects the blocks in a batch by pool and gives each
// batch back at once.
void TRecordBuffer::ReleaseAll(std::vector<TRecord>& Records) noexcept {
    // Rows of one set share a block size: their blocks go back to the pool
    // a run at a time, one lock for each run rather than for each row.
    constexpr size_t kLote = 256;
    void* lote[kLote];
    size_t n = 0;
    rtl::TPoolBlocos* pool = nullptr;
    size_t numAnterior = 0, strAnterior = 0;
    rtl::TPoolBlocos* poolAnterior = nullptr;
    for (TRecord& r : Records) {
        TRecordBuffer& b = r.values;
        if (!b.num.p_) continue;
        // The pool is looked up again when the shape differs from the previous row's, or when that
        // row had none.
        if (b.num.n_ != numAnterior || b.str.n_ != strAnterior || !poolAnterior) {
            numAnterior = b.num.n_;
            strAnterior = b.str.n_;
            poolAnterior = poolDoBloco(bytesDoBloco(numAnterior, strAnterior));
        }
        rtl::TPoolBlocos* p = poolAnterior;
        // A block too large for the pools goes to the heap by itself and leaves the batch as it
        // is.
        if (!p) {
            b.release();
            continue;
        }
        for (size_t i = 0; i < b.str.n_; ++i) b.str.p_[i].~basic_string();
        // The batch belongs to one pool, so it is handed over when the pool changes or 256 blocks
        // are waiting.
        if (p != pool || n == kLote) {
            if (n) pool->Liberar(lote, n);
            pool = p;
            n = 0;
        }
        lote[n++] = b.num.p_;
        // The record must forget its block here, or its destructor would free it again when the
        // vector is cleared below.
        b.num = {};
        b.str = {};
    }
    if (n) pool->Liberar(lote, n);
    Records.clear();
}

// Follows each store with validation, the change handler, the calculated fields and the notices,
// in that order. A refusal from OnValidate restores value and null bit and goes on to the caller,
// so neither OnChange nor the controls hear of the refused value.
void TField::changed(TRecordBuffer& b, TSavedValue&& saved) {
    (void)b;
    // Values written by OnCalcFields or into an overriding buffer are no user's change: without
    // this return the first would start another calculation from inside the running one.
    if (ds_->override_ || ds_->state_ == TDataSetState::dsCalcFields) return;
    if (OnValidate) {
        try {
            OnValidate(*this);
        } catch (...) {
            // Put the previous value back.
            if (inStr_) b.str[slot_] = std::move(saved.str);
            else b.num[slot_] = saved.num;
            uint64_t& w = reinterpret_cast<uint64_t&>(b.num[nullWord_]);
            w = (w & ~nullMask_) | (saved.null ? nullMask_ : 0);
            throw;
        }
    }
    // This flag makes CheckBrowseMode post the row when the cursor moves; without it the edit
    // would be cancelled.
    ds_->modified_ = true;
    if (OnChange) OnChange(*this);
    const bool recalculated = !Calculated() && ds_->AutoCalcFields && ds_->hasCalc_ && ds_->OnCalcFields;
    if (!Calculated() && ds_->AutoCalcFields) ds_->calcFields(b);
    ds_->DataEvent(deFieldChange, this);
    // A typed value can change the record's calculated fields: the controls
    // showing them must follow, not only the control of the field typed in.
    if (recalculated)
        for (int i = 0; i < ds_->fields_.Count(); ++i)
            if (TField* f = ds_->fields_.Fields(i); f->Calculated()) ds_->DataEvent(deFieldChange, f);
}


// Stores the bits of a number, date or boolean. The old value is saved before the write because
// OnValidate reads the new one from the buffer.
void TField::storeNum(int64_t bits) {
    TRecordBuffer& b = writeBuf();
    TSavedValue saved = TSavedValue::take(*this, b);
    b.num[slot_] = bits;
    reinterpret_cast<uint64_t&>(b.num[nullWord_]) &= ~nullMask_;
    changed(b, std::move(saved));
}

void TField::storeStr(std::string s) {
    TRecordBuffer& b = writeBuf();
    TSavedValue saved = TSavedValue::take(*this, b);
    b.str[slot_] = std::move(s);
    reinterpret_cast<uint64_t&>(b.num[nullWord_]) &= ~nullMask_;
    changed(b, std::move(saved));
}

// Sets the null bit and also empties the slot, so no former value lingers behind the flag. It goes
// through the same validation and notices as a store.
void TField::Clear() {
    TRecordBuffer& b = writeBuf();
    TSavedValue saved = TSavedValue::take(*this, b);
    if (inStr_) b.str[slot_].clear();
    else b.num[slot_] = 0;
    reinterpret_cast<uint64_t&>(b.num[nullWord_]) |= nullMask_;
    changed(b, std::move(saved));
}

// Reads a given record instead of the active one, which lets OldValue look at the original values.
rtl::Variant TField::variantOf(const TRecordBuffer& b) const {
    if (slot_ < 0 || slotIsNull(b)) return rtl::Variant();
    int64_t n = inStr_ ? 0 : b.num[slot_];
    switch (type_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
        return rtl::Variant(static_cast<int>(n));
    case TFieldType::ftLargeint:
        return rtl::Variant(static_cast<long long>(n));
    case TFieldType::ftBoolean:
        return rtl::Variant(n != 0);
    case TFieldType::ftFloat:
        return rtl::Variant(toDouble(n));
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
        return rtl::Variant(rtl::Currency::FromRaw(n));
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return rtl::Variant::FromDate(toDouble(n));
    default:
        return rtl::Variant(b.str[slot_]);
    }
}

rtl::Variant TField::AsVariant() const {
    const TRecordBuffer* b = readBuf();
    return b ? variantOf(*b) : rtl::Variant();
}

// The value before the pending changes: from the kept original if there is one, null for an
// inserted record, otherwise the stored value. During an edit this is the stored row, not the edit
// buffer.
rtl::Variant TField::OldValue() const {
    const TRecord* r = ds_->CurrentRecord();
    if (!r) return rtl::Variant();
    if (r->original) return variantOf(*r->original);
    if (r->status == TUpdateStatus::usInserted) return rtl::Variant();
    return variantOf(r->values);
}

std::string TField::asStringGeral(const TRecordBuffer* b) const {
    if (!b || slot_ < 0 || slotIsNull(*b)) return std::string();
    if (inStr_) return b->str[slot_];
    int64_t n = b->num[slot_];
    switch (type_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return rtl::IntToStr(n);
    case TFieldType::ftBoolean:
        return n ? "True" : "False";
    case TFieldType::ftFloat:
        return rtl::FloatToStr(toDouble(n));
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
        return rtl::CurrToStr(rtl::Currency::FromRaw(n));
    case TFieldType::ftDate:
        return rtl::DateToStr(toDouble(n));
    case TFieldType::ftTime:
        return rtl::TimeToStr(toDouble(n));
    case TFieldType::ftDateTime:
        return rtl::DateTimeToStr(toDouble(n));
    default:
        return std::string();
    }
}

int64_t TField::asLargeIntGeral(const TRecordBuffer* b) const {
    if (!b || slot_ < 0 || slotIsNull(*b)) return 0;
    if (inStr_) return parsedText<int64_t>(*b, 0, [](const std::string& t) { return rtl::StrToInt64(t); });
    int64_t n = b->num[slot_];
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3.
    if (type_ == TFieldType::ftFloat) return static_cast<int64_t>(std::llround(toDouble(n)));
    if (isCurrType(type_)) {
        // Rounded to whole units, halves away from zero.
        int64_t q = n / rtl::Currency::Scale, r = n % rtl::Currency::Scale;
        // Integer division cuts towards zero, so the rest decides. 2.5 leaves q = 2 with a rest of
        // half the scale and becomes 3; -2.5 leaves q = -2 and the next line makes it -3.
        if (r >= rtl::Currency::Scale / 2) ++q;
        if (r <= -rtl::Currency::Scale / 2) --q;
        return q;
    }
    // Keeps the whole days of a date and drops the time of day.
    if (isDateType(type_)) return static_cast<int64_t>(std::trunc(toDouble(n)));
    return n;
}

void TField::raiseInteger() const { raiseConvert(*this, "Integer"); }

double TField::asFloatGeral(const TRecordBuffer* b) const {
    if (!b || slot_ < 0 || slotIsNull(*b)) return 0;
    if (inStr_) return parsedText<double>(*b, 0, [](const std::string& t) { return rtl::StrToFloat(t); });
    int64_t n = b->num[slot_];
    if (type_ == TFieldType::ftFloat || isDateType(type_)) return toDouble(n);
    if (isCurrType(type_)) return rtl::Currency::FromRaw(n).ToDouble();
    return static_cast<double>(n);
}

rtl::Currency TField::asCurrencyGeral(const TRecordBuffer* b) const {
    if (!b || slot_ < 0 || slotIsNull(*b)) return rtl::Currency();
    if (inStr_)
        return parsedText<rtl::Currency>(*b, rtl::Currency(), [](const std::string& t) { return rtl::StrToCurr(t); });
    int64_t n = b->num[slot_];
    if (isCurrType(type_)) return rtl::Currency::FromRaw(n);
    if (type_ == TFieldType::ftFloat || isDateType(type_)) return rtl::Currency::FromDouble(toDouble(n));
    return rtl::Currency(static_cast<long long>(n));
}

rtl::TDateTime TField::asDateTimeGeral(const TRecordBuffer* b) const {
    if (!b || slot_ < 0 || slotIsNull(*b)) return 0;
    if (inStr_) return parsedText<double>(*b, 0, [](const std::string& t) { return rtl::StrToDateTime(t); });
    int64_t n = b->num[slot_];
    if (isDateType(type_) || type_ == TFieldType::ftFloat) return toDouble(n);
    // Integers, amounts and booleans have no reading as a date, so they raise where a null value
    // would have answered 0.
    raiseConvert(*this, "TDateTime");
}

bool TField::asBooleanGeral(const TRecordBuffer* b) const {
    if (!b || slot_ < 0 || slotIsNull(*b)) return false;
    if (inStr_) return parsedText<bool>(*b, false, [](const std::string& t) { return rtl::StrToBool(t); });
    int64_t n = b->num[slot_];
    if (type_ == TFieldType::ftFloat) return toDouble(n) != 0;
    return n != 0;
}

void TField::SetAsLargeInt(int64_t v) {
    if (inStr_) return storeStr(rtl::IntToStr(v));
    if (type_ == TFieldType::ftFloat) return storeNum(fromDouble(static_cast<double>(v)));
    if (isCurrType(type_)) return storeNum(rtl::Currency(static_cast<long long>(v)).Raw());
    if (isDateType(type_)) return storeNum(fromDouble(static_cast<double>(v)));
    if (type_ == TFieldType::ftBoolean) return storeNum(v != 0);
    // The word could hold any 64-bit value, so the range of the column is checked here: 40000 is
    // refused for a smallint. Raising before the store leaves the field as it was.
    if (type_ == TFieldType::ftSmallint && (v < INT16_MIN || v > INT16_MAX))
        throw rtl::EConvertError(rtl::IntToStr(v) + " não é um valor válido para o campo '" +
                                 DisplayLabel() + "'");
    if (type_ == TFieldType::ftInteger && (v < INT32_MIN || v > INT32_MAX))
        throw rtl::EConvertError(rtl::IntToStr(v) + " não é um valor válido para o campo '" +
                                 DisplayLabel() + "'");
    storeNum(v);
}

void TField::SetAsFloat(double v) {
    if (inStr_) return storeStr(rtl::FloatToStr(v));
    if (type_ == TFieldType::ftFloat || isDateType(type_)) return storeNum(fromDouble(v));
    if (isCurrType(type_)) return storeNum(rtl::Currency::FromDouble(v).Raw());
    if (type_ == TFieldType::ftBoolean) return storeNum(v != 0);
    // Integer fields take the nearest whole number, 2.5 as 3, and then pass the range checks of
    // SetAsLargeInt.
    SetAsLargeInt(static_cast<int64_t>(std::llround(v)));
}

void TField::SetAsCurrency(rtl::Currency v) {
    if (inStr_) return storeStr(rtl::CurrToStr(v));
    if (isCurrType(type_)) return storeNum(v.Raw());
    if (type_ == TFieldType::ftFloat) return storeNum(fromDouble(v.ToDouble()));
    SetAsFloat(v.ToDouble());
}

void TField::SetAsDateTime(rtl::TDateTime v) {
    if (inStr_) {
        if (type_ == TFieldType::ftDate) return storeStr(rtl::DateToStr(v));
        return storeStr(rtl::DateTimeToStr(v));
    }
    // A date field keeps whole days: 45000.75 is stored as 45000. A time field, on the next line,
    // keeps just the part within the day.
    if (type_ == TFieldType::ftDate) return storeNum(fromDouble(std::trunc(v)));
    if (type_ == TFieldType::ftTime) return storeNum(fromDouble(rtl::TimeOf(v)));
    if (isDateType(type_) || type_ == TFieldType::ftFloat) return storeNum(fromDouble(v));
    raiseConvert(*this, "TDateTime");
}

void TField::SetAsBoolean(bool v) {
    if (inStr_) return storeStr(v ? "True" : "False");
    if (type_ == TFieldType::ftFloat) return storeNum(fromDouble(v ? 1.0 : 0.0));
    // One whole unit is the scale in raw form; a raw 1 would be the smallest fraction of an
    // amount.
    if (isCurrType(type_)) return storeNum(v ? rtl::Currency::Scale : 0);
    if (isDateType(type_)) raiseConvert(*this, "Boolean");
    storeNum(v ? 1 : 0);
}

// Text is converted before anything is stored, so a text that does not fit the type raises with
// the field unchanged. For fields that are not text, blanks around the value are ignored and a
// blank text means null.
void TField::SetAsString(std::string_view v) {
    if (inStr_) {
        // Memos and blobs are not in this test: an empty one is stored as empty text and is not
        // null.
        if (v.empty() && (type_ == TFieldType::ftString || type_ == TFieldType::ftFixedChar))
            return Clear();   // empty text is stored as null
        return storeStr(std::string(v));
    }
    std::string t = rtl::Trim(v);
    if (t.empty()) return Clear();
    switch (type_) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return SetAsLargeInt(rtl::StrToInt64(t));
    case TFieldType::ftFloat:
        return SetAsFloat(rtl::StrToFloat(t));
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
        return SetAsCurrency(rtl::StrToCurr(t));
    case TFieldType::ftDate:
        return SetAsDateTime(rtl::StrToDate(t));
    case TFieldType::ftTime:
        return SetAsDateTime(rtl::StrToTime(t));
    case TFieldType::ftDateTime:
        return SetAsDateTime(rtl::StrToDateTime(t));
    case TFieldType::ftBoolean: {
        // Upper-cased first, so "sim" and "Sim" are taken as well; a text outside both lists
        // raises instead of counting as false.
        std::string u = rtl::AnsiUpperCase(t);
        if (u == "TRUE" || u == "T" || u == "S" || u == "SIM" || u == "1") return SetAsBoolean(true);
        if (u == "FALSE" || u == "F" || u == "N" || u == "NÃO" || u == "NAO" || u == "0")
            return SetAsBoolean(false);
        throw rtl::EConvertError("'" + t + "' não é um valor válido para o campo '" +
                                 DisplayLabel() + "'");
    }
    default:
        return storeStr(std::string(v));
    }
}

void TField::SetAsVariant(const rtl::Variant& v) { AssignVariant(*this, v); }

void TField::Assign(const TField& src) {
    // Tested first because a null source must set the null bit, whatever the two types are.
    if (src.IsNull()) return Clear();
    if (src.inStr_ && inStr_) return storeStr(src.AsString());
    SetAsVariant(src.AsVariant());
}

// The text of the value without OnGetText: display for showing it, otherwise for editing it.
std::string TField::defaultText(bool display) const {
    const TRecordBuffer* b = readBuf();
    if (!b || slot_ < 0 || slotIsNull(*b)) return std::string();
    // A hidden value shows the first section of its mask: with "****;*" the user sees "****",
    // whatever the value is.
    if (ValueHidden()) return DisplayFormat.substr(0, DisplayFormat.find(';'));
    // Editing falls back on the display format when there is no edit format.
    const std::string& fmt = display || EditFormat.empty() ? DisplayFormat : EditFormat;
    if (!inStr_ && !fmt.empty()) {
        int64_t n = b->num[slot_];
        if (isCurrType(type_)) return rtl::FormatCurr(fmt, rtl::Currency::FromRaw(n));
        if (type_ == TFieldType::ftFloat) return rtl::FormatFloat(fmt, toDouble(n));
        if (isIntType(type_)) return rtl::FormatFloat(fmt, static_cast<double>(n));
        if (isDateType(type_)) return rtl::FormatDateTime(fmt, toDouble(n));
    }
    // A placeholder stands in when the value is shown; for editing, the contents themselves are
    // returned below.
    if (type_ == TFieldType::ftMemo && display) return "(MEMO)";
    if ((type_ == TFieldType::ftBlob) && display) return "(BLOB)";
    return AsString();
}

std::string TField::getText(bool display) const {
    // A hidden value is not passed to the handler, which could otherwise show it.
    if (OnGetText && !ValueHidden()) {
        std::string t;
        OnGetText(const_cast<TField&>(*this), t, display);
        return t;
    }
    return defaultText(display);
}

// True for a format made just of asterisks, semicolons and blanks with at least one asterisk:
// "***" hides the value, while "*0" and " ; " do not.
bool TField::ValueHidden() const {
    return !DisplayFormat.empty() && DisplayFormat.find('*') != std::string::npos &&
           DisplayFormat.find_first_not_of("*; ") == std::string::npos;
}

bool TField::ShowsPercent() const {
    return rtl::FormatShowsPercent(DisplayFormat) || rtl::FormatShowsPercent(EditFormat);
}

void TField::SetText(std::string_view text) {
    // The handler takes over entirely; nothing below converts or stores the text then.
    if (OnSetText) return OnSetText(*this, std::string(text));
    // A number typed as the screens show it ("1.500,00"); what it is not is
    // refused naming the field.
    if (!inStr_ && (type_ == TFieldType::ftFloat || isCurrType(type_)) && !rtl::Trim(text).empty()) {
        // A percentage as shown ("2,5%"), without the currency symbol of an
        // amount.
        const bool percentual = ShowsPercent();
        const std::string_view t = percentual ? rtl::TypedPercentNumber(text) : text;
        if (type_ == TFieldType::ftFloat || percentual) {
            const double v = rtl::TypedToFloat(t, DisplayLabel());
            if (type_ == TFieldType::ftFloat) return SetAsFloat(v);
        }
        return SetAsCurrency(rtl::TypedToCurr(t, DisplayLabel()));
    }
    // A date typed as a user means it ("1/10/27"); a date and time, its date
    // so and the time after a blank.
    if (!inStr_ && (type_ == TFieldType::ftDate || type_ == TFieldType::ftDateTime) && !rtl::Trim(text).empty()) {
        const std::string t = rtl::Trim(text);
        if (type_ == TFieldType::ftDate) return SetAsDateTime(rtl::TypedToDate(t, DisplayLabel()));
        rtl::TDateTime d = 0;
        // The form that reports failure is used so that the message can name the field.
        if (!rtl::TryTypedToDateTime(t, d)) throw rtl::EConvertError(rtl::TypedDateRefusal(t, DisplayLabel()));
        return SetAsDateTime(d);
    }
    SetAsString(text);
}

// ---------------------------------------------------------------- TFields

TField* TFields::operator[](int i) const {
    if (i < 0 || i >= Count()) throw rtl::EListError("Índice de campo fora dos limites (" + rtl::IntToStr(i) + ")");
    return list_[i];
}

// Finds a field by name without regard to case. lembrados_ remembers, by address and length of the
// caller's characters, the field they led to, so a name written as a literal skips the map after
// its first use. Another text may later lie at the same address, so a hit is still compared with
// the field's name. The look-up writes to this table although it is const.
TField* TFields::FindField(std::string_view name) const {
    if (lembrados_.empty()) {
        size_t n = 16;
        while (n < 4 * list_.size()) n *= 2;
        // A power of two, so that a mask picks the entry, and at least four times the number of
        // fields to keep collisions rare: 20 fields give 128 entries.
        lembrados_.resize(n);
    }
    const auto endereco = reinterpret_cast<uintptr_t>(name.data());
    TLembrado& l = lembrados_[(endereco ^ (endereco >> 7) ^ (name.size() * 31)) & (lembrados_.size() - 1)];
    if (l.nome == name.data() && l.tamanho == name.size() &&
        (l.campo->FieldName() == name || rtl::SameTextAscii(l.campo->FieldName(), name)))
        return l.campo;
    TField* f = nullptr;
    // The keys are upper case, so a name written that way is found at once; another is converted
    // and looked up again.
    if (auto exato = byName_.find(name); exato != byName_.end()) {
        f = exato->second;
    } else {
        auto it = byName_.find(rtl::UpperCase(name));
        if (it != byName_.end()) f = it->second;
    }
    // Two names that share an entry replace each other, which costs a look-up and no more. A name
    // not found is not remembered.
    if (f) l = {name.data(), name.size(), f};
    return f;
}

void TFields::add(TField* f) {
    list_.push_back(f);
    byName_[rtl::UpperCase(f->FieldName())] = f;
    // The table holds pointers to fields and is sized by their number, so a changed list starts it
    // afresh.
    lembrados_.clear();
}

void TFields::clear() {
    list_.clear();
    byName_.clear();
    lembrados_.clear();
}

TField* TFields::FieldByName(std::string_view name) const {
    TField* f = FindField(name);
    if (!f) throw EDatabaseError("Campo '" + std::string(name) + "' não encontrado");
    return f;
}

// ---------------------------------------------------------------- TDataSet

TDataSet::TDataSet() = default;

TDataSet::~TDataSet() {
    for (TDataLink* l : links_) {
        if (auto* ds = dynamic_cast<TDataSource*>(l)) ds->SetDataSet(nullptr);
    }
}

void TDataSet::checkActive() const {
    if (!Active()) throw EDatabaseError("Operação não permitida em um conjunto de dados fechado" +
                                        (Name.empty() ? std::string() : " (" + Name + ")"));
}

// Adds a persistent field, one that survives Close. Being refused on an open set keeps the slots
// of the loaded records valid.
TField* TDataSet::AddField(std::string fieldName, TFieldType type, int size, TFieldKind kind) {
    if (Active()) throw EDatabaseError("Não é possível incluir campos em um conjunto de dados aberto");
    if (fields_.FindField(fieldName))
        throw EDatabaseError("Campo '" + fieldName + "' duplicado");
    auto f = std::make_unique<TField>(*this, std::move(fieldName), type, size, kind);
    TField* p = f.get();
    p->index_ = static_cast<int>(fields_.list_.size());
    fields_.add(p);
    owned_.push_back(std::move(f));
    // On a closed set owned_ holds no fields made from columns, so its whole size is the number of
    // persistent ones.
    persistentCount_ = owned_.size();
    // One persistent data field is enough to stop columns from making fields of their own.
    if (kind == TFieldKind::fkData) persistentData_ = true;
    return p;
}

void TDataSet::ClearFields() {
    if (Active()) throw EDatabaseError("Não é possível remover campos de um conjunto de dados aberto");
    fields_.clear();
    owned_.clear();
    persistentCount_ = 0;
    persistentData_ = false;
}

// Gives the field for a column of the result. With persistent data fields, a column that matches
// none of them gets null; otherwise a field is made that lasts until Close.
TField* TDataSet::AddDefaultField(const std::string& name, TFieldType type, int size) {
    if (persistentData_) {
        TField* f = fields_.FindField(name);
        if (f && f->kind_ == TFieldKind::fkData) return f;
        return nullptr;
    }
    if (TField* f = fields_.FindField(name)) {
        // A repeated column name (two "CODIGO" in a join): name it as the
        // original did, with a numeric suffix.
        (void)f;
        int n = 1;
        std::string alt;
        // The second CODIGO becomes CODIGO_1 and the third CODIGO_2.
        do alt = name + "_" + std::to_string(n++);
        while (fields_.FindField(alt));
        return AddDefaultField(alt, type, size);
    }
    auto f = std::make_unique<TField>(*this, name, type, size, TFieldKind::fkData);
    TField* p = f.get();
    fields_.add(p);
    owned_.push_back(std::move(f));
    return p;
}

// Fixes the layout of the records: each field gets a slot among the words or the strings, and a
// null bit. The record buffers depend on these numbers, so it runs before the first row is made.
void TDataSet::BindFields() {
    // Persistent calculated fields go after the data fields made from columns.
    if (!persistentData_ && persistentCount_ > 0) {
        std::vector<TField*> data, calc;
        for (TField* f : fields_.list_) (f->Calculated() ? calc : data).push_back(f);
        fields_.list_ = data;
        fields_.list_.insert(fields_.list_.end(), calc.begin(), calc.end());
    }
    numSlots_ = strSlots_ = 0;
    hasCalc_ = false;
    for (size_t i = 0; i < fields_.list_.size(); ++i) {
        TField* f = fields_.list_[i];
        f->index_ = static_cast<int>(i);
        f->inStr_ = storedAsText(f->type_);
        // Words and strings are counted apart: an integer, a string and a float get slots 0, 0 and
        // 1.
        f->slot_ = static_cast<int>(f->inStr_ ? strSlots_++ : numSlots_++);
        f->leitura_ = TField::leituraDe(f->type_);
        if (f->Calculated()) hasCalc_ = true;
    }
    nullBase_ = numSlots_;
    for (TField* f : fields_.list_) {
        // The null words follow the number words, one bit per field by its index: field 70 is bit
        // 6 of the second one.
        f->nullWord_ = nullBase_ + static_cast<size_t>(f->index_) / 64;
        f->nullMask_ = uint64_t(1) << (f->index_ % 64);
    }
    const size_t n = fields_.list_.size();
    // The image of an empty record, zeros with each null bit set, which InitBuffer copies instead
    // of setting up field by field.
    inicial_.assign(numSlots_ + (n + 63) / 64, 0);
    for (size_t w = 0; w < (n + 63) / 64; ++w) inicial_[numSlots_ + w] = nulosIniciais(n, w);
    bound_ = true;
}

void TDataSet::InitBuffer(TRecordBuffer& b) const { b.Reset(inicial_.size(), strSlots_, inicial_.data()); }

// The reference holds until records_ grows or shrinks. Ids start at 1, because a bookmark of 0
// means no record.
TRecord& TDataSet::NewRecordSlot() {
    records_.emplace_back();
    TRecord& r = records_.back();
    r.id = nextId_++;
    InitBuffer(r.values);
    return r;
}

void TDataSet::Open() {
    if (Active()) return;
    if (BeforeOpen) BeforeOpen(*this);
    records_.clear();
    cur_ = -1;
    allFetched_ = false;
    nextId_ = 1;
    modified_ = false;
    try {
        bound_ = false;
        InternalOpen();
        // InternalOpen may bind the fields itself; otherwise it is done here, before the first
        // fetch needs the layout.
        if (!bound_) BindFields();
    } catch (...) {
        InternalClose();
        // Drop the fields made from columns.
        fields_.clear();
        // Fields made from columns were appended after the persistent ones, so cutting the vector
        // to the old count removes just them.
        owned_.resize(persistentCount_);
        for (auto& f : owned_) fields_.add(f.get());
        throw;
    }
    state_ = TDataSetState::dsBrowse;
    atualizarNavegacao();
    bof_ = true;
    // One row is read at opening to learn whether the set is empty; an empty one is at its
    // beginning and its end at once.
    eof_ = !fetchNext();
    if (!eof_) cur_ = 0;
    if (!eof_ && filtering()) {
        // The first row may be filtered out; the search may fetch further rows until one is shown.
        cur_ = nextShown(0);
        eof_ = cur_ < 0;
    }
    DataEvent(deActiveChange);
    if (AfterOpen) AfterOpen(*this);
    afterScroll();
}

void TDataSet::Close() {
    if (!Active()) return;
    if (BeforeClose) BeforeClose(*this);
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        // Closing drops an edit in progress without posting it.
        editBuf_ = TRecordBuffer();
    }
    InternalClose();
    state_ = TDataSetState::dsInactive;
    atualizarNavegacao();
    // Done after InternalClose and before the layout is reset; the rows of a large set go back to
    // their pools in batches.
    TRecordBuffer::ReleaseAll(records_);
    records_.shrink_to_fit();
    cur_ = -1;
    bof_ = eof_ = true;
    // Fields made from columns go; persistent ones stay, in their own order.
    bool comoEstao = owned_.size() == persistentCount_ && fields_.list_.size() == owned_.size();
    // BindFields may have moved the calculated fields to the end, so the order is compared one by
    // one; the list is rebuilt just when it differs.
    for (size_t i = 0; comoEstao && i < owned_.size(); ++i) comoEstao = fields_.list_[i] == owned_[i].get();
    if (!comoEstao) {
        fields_.clear();
        owned_.resize(persistentCount_);
        for (auto& f : owned_) fields_.add(f.get());
    }
    for (auto& f : owned_) {
        // Without a slot the field reads as null, so a pointer a caller kept to a persistent field
        // can still be asked for its value.
        f->slot_ = -1;
        f->leitura_ = TField::TLeitura::Nenhuma;
    }
    numSlots_ = strSlots_ = 0;
    inicial_.clear();
    DataEvent(deActiveChange);
    if (AfterClose) AfterClose(*this);
}

// Reads one more row and fills its calculated fields; false at the end of the data, which is
// remembered so that the source is not asked again.
bool TDataSet::fetchNext() {
    if (allFetched_) return false;
    if (Unidirectional && !records_.empty()) {
        // The one record is reused: every field null again, the texts keep
        // their room for the next row.
        TRecord& r = records_.front();
        const auto nulos = inicial_.begin() + static_cast<std::ptrdiff_t>(numSlots_);
        // Resets the null words alone. Old numbers stay in their slots but count as null until
        // FetchRecord stores new ones.
        std::copy(nulos, inicial_.end(), r.values.num.data() + numSlots_);
        if (!FetchRecord(r.values)) {
            allFetched_ = true;
            return false;
        }
        // The row number goes on rising though there is one record; RecNo and RecordCount rely on
        // it.
        r.id = nextId_++;
        calcFields(r.values);
        return true;
    }
    TRecord& r = NewRecordSlot();
    if (!FetchRecord(r.values)) {
        // The slot was made before it was known whether a row would come. It is removed and its id
        // taken back, so that ids and row counts leave no gap.
        records_.pop_back();
        --nextId_;
        allFetched_ = true;
        return false;
    }
    calcFields(r.values);
    return true;
}

void TDataSet::FetchAll() {
    checkActive();
    // Reading on would replace the one record a unidirectional set holds.
    if (Unidirectional) return;
    while (fetchNext()) {
    }
}

int TDataSet::FetchMore(int count) {
    checkActive();
    int n = 0;
    if (Unidirectional) return n;
    while (n < count && fetchNext()) ++n;
    return n;
}

// Runs OnCalcFields with b as the record that fields read and write. The state is set directly,
// without deUpdateState, so the controls do not see the passing change. State and target are
// restored also when the handler raises, and the previous target is kept for a calculation started
// inside another.
void TDataSet::calcFields(TRecordBuffer& b) {
    if (!hasCalc_ || !OnCalcFields) return;
    TDataSetState saved = state_;
    TRecordBuffer* savedTarget = calcTarget_;
    state_ = TDataSetState::dsCalcFields;
    atualizarNavegacao();
    calcTarget_ = &b;
    try {
        OnCalcFields(*this);
    } catch (...) {
        state_ = saved;
        atualizarNavegacao();
        calcTarget_ = savedTarget;
        throw;
    }
    state_ = saved;
    atualizarNavegacao();
    calcTarget_ = savedTarget;
}

// Chooses the record that reads come from: an override first, then the row being drawn, then the
// current row or the buffer in use for the state.
const TRecordBuffer* TDataSet::activeBufferOther() const {
    if (override_) return override_;
    // A control drawing a grid reads other rows without moving the cursor. A calculation ignores
    // this, because it must read the record it is filling.
    if (displayRow_ >= 0 && state_ != TDataSetState::dsCalcFields) {
        int i = recordOfRow(displayRow_);
        if (i == -2) return &editBuf_;
        if (i < 0) return nullptr;
        // The row under edit shows what was typed so far, not the stored values.
        if (state_ == TDataSetState::dsEdit && i == cur_) return &editBuf_;
        return &records_[static_cast<size_t>(i)].values;
    }
    if (state_ == TDataSetState::dsBrowse)
        return cur_ >= 0 && cur_ < static_cast<int>(records_.size()) ? &records_[cur_].values : nullptr;
    // Editing, inserting and calculating read the buffer they write (the
    // call changes nothing).
    return const_cast<TDataSet*>(this)->activeBufferForWrite();
}

// Null in browse state, which writeBuf turns into an error.
TRecordBuffer* TDataSet::activeBufferForWrite() {
    if (override_) return override_;
    switch (state_) {
    case TDataSetState::dsEdit:
    case TDataSetState::dsInsert:
        return &editBuf_;
    case TDataSetState::dsCalcFields:
        return calcTarget_;
    default:
        return nullptr;
    }
}

const TRecord* TDataSet::CurrentRecord() const {
    if (!Active() || cur_ < 0 || cur_ >= static_cast<int>(records_.size())) return nullptr;
    // A record being inserted is not in records_ until Post, so there is none to give, although
    // cur_ still points at the row from before.
    if (state_ == TDataSetState::dsInsert) return nullptr;
    return &records_[cur_];
}

TUpdateStatus TDataSet::UpdateStatus() const {
    if (state_ == TDataSetState::dsInsert) return TUpdateStatus::usInserted;
    const TRecord* r = CurrentRecord();
    return r ? r->status : TUpdateStatus::usUnmodified;
}

bool TDataSet::IsEmpty() const {
    return noneShown() && state_ != TDataSetState::dsInsert;
}

// Counts the rows read so far; the total is known after FetchAll. Under a filter each call tests
// all loaded records.
int TDataSet::RecordCount() const {
    if (!Active()) return 0;
    if (Unidirectional) return static_cast<int>(nextId_ - 1);
    if (filtering()) return static_cast<int>(shownRecords().size());
    return static_cast<int>(records_.size());
}

int TDataSet::RecNo() const {
    if (!Active() || cur_ < 0 || state_ == TDataSetState::dsInsert) return 0;
    if (Unidirectional) return static_cast<int>(records_.front().id);
    if (filtering()) return shownBefore(cur_ + 1);
    return cur_ + 1;
}

// ---------------------------------------------------------------- filter

void TDataSet::SetFilter(std::string text) {
    std::string campo;
    rtl::Variant valor;
    if (!rtl::Trim(text).empty()) {
        // The one form understood is a field, "=" and a value. Everything is parsed into locals
        // first, so an invalid text leaves the former filter in force.
        size_t igual = text.find('=');
        if (igual == std::string::npos || rtl::Trim(text.substr(0, igual)).empty())
            throw EDatabaseError("Filtro inválido: " + text);
        campo = rtl::Trim(text.substr(0, igual));
        std::string v = rtl::Trim(text.substr(igual + 1));
        if (v.size() >= 2 && v.front() == '\'' && v.back() == '\'') {
            std::string t;
            for (size_t i = 1; i + 1 < v.size(); ++i) {
                t += v[i];
                // A doubled quote stands for one: 'D''A' gives D'A. The bound keeps the closing
                // quote from being taken as half of a pair.
                if (v[i] == '\'' && v[i + 1] == '\'' && i + 2 < v.size()) ++i;
            }
            valor = rtl::Variant(t);
        } else if (!v.empty()) {
            // Without quotes the value is still kept as text, and matches compares it as text.
            // With nothing after "=" it stays null, and then no record is shown.
            valor = rtl::Variant(v);
        }
    }
    bool antes = filtering();
    filter_ = std::move(text);
    filterField_ = std::move(campo);
    filterValue_ = std::move(valor);
    if (antes || filtering()) applyFilter();
}

void TDataSet::SetFiltered(bool on) {
    if (on == filtered_) return;
    if (on && Unidirectional)
        throw EDatabaseError("Operação não permitida em um conjunto de dados unidirecional");
    // Filtering also depends on the filter's text, so the cursor is moved just when the result
    // changes.
    bool antes = filtering();
    filtered_ = on;
    if (antes != filtering()) applyFilter();
}

void TDataSet::applyFilter() {
    if (!Active()) return;
    // The cursor may stand on a row that is now hidden. First also posts or cancels an edit in
    // progress.
    First();
    DataEvent(deDataSetChange);
}

bool TDataSet::shown(int index) const {
    if (!filtering()) return true;
    if (index < 0 || index >= static_cast<int>(records_.size())) return false;
    // matches takes two nulls as equal, so without this line an empty filter value would show the
    // records whose field is null.
    if (filterValue_.IsNull()) return false;
    TField* f = FieldByName(filterField_);
    // The field reads the record's own values for the comparison.
    auto* self = const_cast<TDataSet*>(this);
    // Restores the former override in its destructor, so a comparison that raises, or runs while
    // another override is set, leaves it as it was.
    struct TRestaurar {
        TDataSet* d;
        TRecordBuffer* antes;
        ~TRestaurar() { d->SetBufferOverride(antes); }
    } restaurar{self, self->override_};
    self->SetBufferOverride(&self->records_[static_cast<size_t>(index)].values);
    return matches({f}, {filterValue_}, 0);
}

// The first shown record at or after index, fetching as needed; when none matches, the rest of the
// data is read before it answers -1.
int TDataSet::nextShown(int index) {
    for (int i = std::max(index, 0);; ++i) {
        if (i >= static_cast<int>(records_.size()) && !fetchNext()) return -1;
        if (shown(i)) return i;
    }
}

// Prefers a record at or after index and falls back on the nearest one before it; -1 when none is
// shown.
int TDataSet::shownNear(int index) {
    const int n = nextShown(index);
    return n >= 0 ? n : priorShown(index - 1);
}

int TDataSet::shownBefore(int index) const {
    int n = 0;
    for (int i = 0; i < index && i < static_cast<int>(records_.size()); ++i) n += shown(i) ? 1 : 0;
    return n;
}

int TDataSet::priorShown(int index) const {
    // Looks back among loaded records; an index past the last one starts from the last.
    for (int i = std::min(index, static_cast<int>(records_.size()) - 1); i >= 0; --i)
        if (shown(i)) return i;
    return -1;
}

std::vector<int> TDataSet::shownRecords() const {
    std::vector<int> r;
    for (int i = 0; i < static_cast<int>(records_.size()); ++i)
        if (shown(i)) r.push_back(i);
    return r;
}

// With a filter it looks at the cursor alone, relying on the movements to leave the cursor on a
// shown record whenever there is one.
bool TDataSet::noneShown() const {
    if (!filtering()) return records_.empty();
    return cur_ < 0 || cur_ >= static_cast<int>(records_.size()) || !shown(cur_);
}

// Turns a row of the display into an index in records_: -2 is the record being inserted, -1 no
// such row. With an insertion at 2, row 2 gives -2 and row 3 gives record 2.
int TDataSet::recordOfRow(int row) const {
    const bool inserting = state_ == TDataSetState::dsInsert;
    if (!filtering()) {
        if (inserting && row == insertAt_) return -2;
        if (inserting && row > insertAt_) --row;
        return row >= 0 && row < static_cast<int>(records_.size()) ? row : -1;
    }
    std::vector<int> v = shownRecords();
    if (inserting) {
        // The new record's row is the number of shown records before the insertion point.
        int at = static_cast<int>(std::count_if(v.begin(), v.end(), [&](int i) { return i < insertAt_; }));
        if (row == at) return -2;
        if (row > at) --row;
    }
    return row >= 0 && row < static_cast<int>(v.size()) ? v[static_cast<size_t>(row)] : -1;
}

void TDataSet::afterScroll() {
    if (!links_.empty()) DataEvent(deDataSetScroll);
    if (AfterScroll) AfterScroll(*this);
}

void TDataSet::moveTo(int index) {
    cur_ = index;
}

void TDataSet::First() {
    checkActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    // nextId_ passes 2 when a second row has been read; from then on the first one has been
    // overwritten.
    if (Unidirectional && nextId_ > 2)
        throw EDatabaseError("Operação não permitida em um conjunto de dados unidirecional");
    if (filtering()) {
        cur_ = nextShown(0);
        eof_ = cur_ < 0;
    } else {
        // Open already fetched the first row, so an empty records_ means there is no data.
        if (!records_.empty()) moveTo(0);
        eof_ = records_.empty();
    }
    bof_ = true;
    afterScroll();
}

void TDataSet::Last() {
    checkActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    if (Unidirectional) {
        // Each fetch replaces the one record, so reaching the end means reading through all rows.
        while (fetchNext()) {
        }
    } else {
        FetchAll();
        if (filtering()) cur_ = priorShown(static_cast<int>(records_.size()) - 1);
        else if (!records_.empty()) moveTo(static_cast<int>(records_.size()) - 1);
    }
    eof_ = true;
    bof_ = noneShown();
    afterScroll();
}

// Moves by whole shown rows and returns how many it managed, negative when going back. Running
// into an end leaves the cursor on the last row reached and sets the flag: from index 3 of 5 rows,
// MoveBy(3) stops at index 4, returns 1 and sets eof_.
int TDataSet::MoveBy(int distance) {
    checkActive();
    CheckBrowseMode();
    if (BeforeScroll) BeforeScroll(*this);
    int moved = 0;
    if (distance > 0 && !eof_) {
        bof_ = false;
        while (moved < distance) {
            if (Unidirectional) {
                if (!fetchNext()) {
                    eof_ = true;
                    break;
                }
                // The record was replaced in place, so cur_ does not move.
                ++moved;
                continue;
            }
            if (filtering()) {
                int n = cur_ < 0 ? -1 : nextShown(cur_ + 1);
                if (n < 0) {
                    eof_ = true;
                    break;
                }
                cur_ = n;
                ++moved;
                continue;
            }
            if (cur_ + 1 >= static_cast<int>(records_.size()) && !fetchNext()) {
                eof_ = true;
                break;
            }
            ++cur_;
            ++moved;
        }
    } else if (distance < 0 && !bof_) {
        if (Unidirectional)
            throw EDatabaseError("Operação não permitida em um conjunto de dados unidirecional");
        eof_ = false;
        while (moved > distance) {
            if (filtering()) {
                int p = cur_ < 0 ? -1 : priorShown(cur_ - 1);
                if (p < 0) {
                    bof_ = true;
                    break;
                }
                cur_ = p;
                --moved;
                continue;
            }
            if (cur_ <= 0) {
                bof_ = true;
                break;
            }
            --cur_;
            --moved;
        }
    }
    afterScroll();
    return moved;
}

void TDataSet::Next() {
    // Browsing the rows already read, one forward: what MoveBy(1) does there.
    if (state_ == TDataSetState::dsBrowse && !eof_ && !Unidirectional && !filtering() && !BeforeScroll &&
        cur_ >= 0 && cur_ + 1 < static_cast<int>(records_.size())) {
        bof_ = false;
        ++cur_;
        afterScroll();
        return;
    }
    MoveBy(1);
}
void TDataSet::Prior() { MoveBy(-1); }

// Goes to the nth shown row, counted from 1. A number outside the rows is ignored and the cursor
// stays, although a pending edit has already been posted or cancelled.
void TDataSet::SetRecNo(int n) {
    checkActive();
    CheckBrowseMode();
    if (n < 1) return;
    if (Unidirectional) throw EDatabaseError("Operação não permitida em um conjunto de dados unidirecional");
    int alvo = n - 1;
    if (filtering()) {
        alvo = -1;
        // Each turn finds the next shown row, starting from index 0; n = 3 ends on the third.
        for (int k = 0; k < n; ++k)
            if ((alvo = nextShown(alvo + 1)) < 0) return;
    } else {
        while (static_cast<int>(records_.size()) < n && fetchNext()) {
        }
        if (n > static_cast<int>(records_.size())) return;
    }
    if (BeforeScroll) BeforeScroll(*this);
    moveTo(alvo);
    bof_ = eof_ = false;
    afterScroll();
}

TBookmark TDataSet::GetBookmark() const {
    const TRecord* r = CurrentRecord();
    return r ? r->id : 0;
}

namespace {
int findById(const std::vector<TRecord>& recs, TBookmark id) {
    if (id == 0) return -1;
    // Ids match positions until a row is inserted or deleted, so this spot is tried first. After
    // deleting the second of 5 rows, id 3 is at index 1 while index 2 holds id 4, and the loop
    // below finds it.
    if (id <= recs.size() && recs[id - 1].id == id) return static_cast<int>(id - 1);
    for (size_t i = 0; i < recs.size(); ++i)
        if (recs[i].id == id) return static_cast<int>(i);
    return -1;
}
}  // namespace

bool TDataSet::BookmarkValid(TBookmark b) const {
    if (!Active() || Unidirectional) return false;
    // A bookmark whose record was deleted finds nothing, because ids are not handed out again
    // while the set is open.
    int i = findById(records_, b);
    return i >= 0 && shown(i);
}

void TDataSet::GotoBookmark(TBookmark b) {
    checkActive();
    CheckBrowseMode();
    int i = Unidirectional ? -1 : findById(records_, b);
    if (i < 0 || !shown(i)) throw EDatabaseError("Registro não encontrado");
    if (BeforeScroll) BeforeScroll(*this);
    moveTo(i);
    bof_ = eof_ = false;
    afterScroll();
}

// Compares the record the fields read now with one value per field; all must agree. The caller
// chooses that record beforehand: Locate moves cur_ and shown sets an override. fs and vals must
// have the same length.
bool TDataSet::matches(const std::vector<TField*>& fs, const std::vector<rtl::Variant>& vals,
                       TLocateOptions opts, const std::vector<std::string>* textos) const {
    for (size_t i = 0; i < fs.size(); ++i) {
        const TField& f = *fs[i];
        const rtl::Variant& v = vals[i];
        // The record's buffer read once for the field's null bit and value.
        const TRecordBuffer* rb = f.readBuf();
        const bool campoNulo = !rb || f.slot_ < 0 || f.slotIsNull(*rb);
        if (v.IsNull() || campoNulo) {
            // Null agrees with null alone; neither an empty text nor zero counts as null here.
            if (v.IsNull() != campoNulo) return false;
            continue;
        }
        try {
            if (f.inStr_ && textos && !(opts & loCaseInsensitive)) {
                // The stored text itself against the value's, made once.
                const std::string& a = rb->str[static_cast<size_t>(f.slot_)];
                const std::string& b = (*textos)[i];
                if (opts & loPartialKey ? a.compare(0, b.size(), b) != 0 : a != b) return false;
                continue;
            }
            // A text value is compared with a number or date by the field's text, so it must be
            // written as AsString writes it.
            if (f.inStr_ || v.Type() == rtl::TVarType::String) {
                std::string a = f.AsString(), b = v.AsString();
                if (opts & loCaseInsensitive) {
                    a = rtl::AnsiUpperCase(a);
                    b = rtl::AnsiUpperCase(b);
                }
                if (opts & loPartialKey) {
                    if (a.compare(0, b.size(), b) != 0) return false;
                } else if (a != b) {
                    return false;
                }
                continue;
            }
            if (isIntType(f.type_) || f.type_ == TFieldType::ftBoolean) {
                if (f.AsLargeInt() != v.AsInt64()) return false;
            } else if (isCurrType(f.type_)) {
                if (f.AsCurrency() != v.AsCurrency()) return false;
            } else if (!(f.AsVariant() == v)) {
                // The variants may differ in type and still hold the same number, so the values
                // are compared once more as doubles.
                if (f.AsFloat() != v.AsDouble()) return false;
            }
        } catch (const rtl::Exception&) {
            // A value that cannot be converted to the field's type is a mismatch, not an error for
            // the search.
            return false;
        }
    }
    return true;
}

// Searches from the first row, fetching further ones as needed, and moves to the first match. A
// failed search leaves the cursor where it was.
bool TDataSet::Locate(std::string_view keyFields, const std::vector<rtl::Variant>& values,
                      TLocateOptions options) {
    checkActive();
    CheckBrowseMode();
    std::vector<TField*> fs;
    for (const std::string& n : rtl::SplitString(keyFields, ";")) {
        std::string t = rtl::Trim(n);
        if (!t.empty()) fs.push_back(FieldByName(t));
    }
    // The values are paired with the fields by position, so the counts must agree before matches
    // indexes them.
    if (fs.size() != values.size())
        throw EDatabaseError("Número de valores diferente do número de campos em Locate");
    if (Unidirectional) throw EDatabaseError("Operação não permitida em um conjunto de dados unidirecional");
    // The values' texts once, for the text fields compared below.
    std::vector<std::string> textos;
    bool comTextos = !(options & loCaseInsensitive);
    try {
        for (size_t k = 0; comTextos && k < values.size(); ++k)
            textos.push_back(fs[k]->inStr_ && !values[k].IsNull() ? values[k].AsString() : std::string());
    } catch (const rtl::Exception&) {
        comTextos = false;   // each record then converts, and fails, as before
    }
    // Read each record through a browse view without firing scroll events.
    int saved = cur_;
    for (int i = 0;; ++i) {
        if (i >= static_cast<int>(records_.size()) && !fetchNext()) break;
        // Records hidden by the filter cannot be found.
        if (!shown(i)) continue;
        cur_ = i;
        if (matches(fs, values, options, comTextos ? &textos : nullptr)) {
            // The cursor returns to the old row first, so BeforeScroll sees the record being left.
            cur_ = saved;
            if (BeforeScroll) BeforeScroll(*this);
            moveTo(i);
            bof_ = eof_ = false;
            afterScroll();
            return true;
        }
    }
    cur_ = saved;
    return false;
}

bool TDataSet::Locate(std::string_view keyField, const rtl::Variant& value, TLocateOptions options) {
    return Locate(keyField, std::vector<rtl::Variant>{value}, options);
}

rtl::Variant TDataSet::Lookup(std::string_view keyFields, const std::vector<rtl::Variant>& values,
                              std::string_view resultField) {
    TBookmark b = GetBookmark();
    // Locate moves the cursor and then it goes back; holding the notices keeps the controls from
    // following, and EnableControls sends them one refresh.
    DisableControls();
    rtl::Variant r;
    try {
        if (Locate(keyFields, values, 0)) r = FieldByName(resultField)->AsVariant();
        // Without a current record at the start the bookmark is 0 and there is no row to return
        // to.
        if (b) GotoBookmark(b);
    } catch (...) {
        EnableControls();
        throw;
    }
    EnableControls();
    return r;
}

// Calls nest: the notices resume when EnableControls has been called as many times.
void TDataSet::DisableControls() { ++disableCount_; }

int TDataSet::DisplayRowCount() const {
    if (!Active()) return 0;
    int n = filtering() ? static_cast<int>(shownRecords().size()) : static_cast<int>(records_.size());
    return n + (state_ == TDataSetState::dsInsert ? 1 : 0);
}

int TDataSet::DisplayRow() const {
    if (!Active()) return -1;
    if (!filtering()) {
        if (state_ == TDataSetState::dsInsert) return insertAt_;
        return cur_ >= 0 && cur_ < static_cast<int>(records_.size()) ? cur_ : -1;
    }
    // The cursor's own record is not shown while inserting, so the insertion point gives the row.
    if (state_ == TDataSetState::dsInsert) return shownBefore(insertAt_);
    return shown(cur_) ? shownBefore(cur_) : -1;
}

void TDataSet::SetDisplayRow(int row) {
    // A row past the last one sets -1, which returns the reads to the cursor's record.
    displayRow_ = row < DisplayRowCount() ? row : -1;
    atualizarNavegacao();
}

TBookmark TDataSet::DisplayRowBookmark(int row) const {
    int i = recordOfRow(row);
    return i < 0 ? 0 : records_[static_cast<size_t>(i)].id;
}

void TDataSet::UpdateRecord() {
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    // Works on a copy, because a control writing its value may add or remove links on the way.
    std::vector<TDataLink*> ls = links_;
    for (TDataLink* l : ls) l->UpdateRecord();
}

void TDataSet::EnableControls() {
    // However many notices were held back, the links get a single DataSetChanged, and none if
    // nothing happened.
    if (disableCount_ > 0 && --disableCount_ == 0 && pendingChange_) {
        pendingChange_ = false;
        for (TDataLink* l : links_) l->DataSetChanged();
    }
}

void TDataSet::AddLink(TDataLink* link) {
    if (std::find(links_.begin(), links_.end(), link) == links_.end()) links_.push_back(link);
}

void TDataSet::RemoveLink(TDataLink* link) {
    links_.erase(std::remove(links_.begin(), links_.end(), link), links_.end());
}

void TDataSet::DataEvent(int kind, TField* field) {
    if (links_.empty()) return;
    if (disableCount_ > 0) {
        // A change of state alone asks for no refresh later.
        if (kind != deUpdateState) pendingChange_ = true;
        return;
    }
    // A copy, so that links added or removed by a notified control do not disturb the loop.
    std::vector<TDataLink*> ls = links_;
    for (TDataLink* l : ls) {
        switch (kind) {
        case deFieldChange:
            l->RecordChanged(field);
            break;
        case deRecordChange:
            l->RecordChanged(nullptr);
            break;
        case deDataSetScroll:
            l->DataSetScrolled();
            break;
        case deUpdateState:
            l->StateChanged();
            break;
        case deActiveChange:
            l->ActiveChanged();
            break;
        default:
            l->DataSetChanged();
        }
    }
}

void TDataSet::SetStateInternal(TDataSetState s) {
    // Staying in the same state sends no notice.
    if (state_ == s) return;
    state_ = s;
    atualizarNavegacao();
    DataEvent(deUpdateState);
}

void TDataSet::Edit() {
    checkActive();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) return;
    if (state_ == TDataSetState::dsSetKey) Cancel();
    // With no row to edit, Edit starts a new one.
    if (noneShown()) return Insert();
    if (!CanModify()) throw EDatabaseError("Não é possível modificar um conjunto de dados somente leitura");
    if (BeforeEdit) BeforeEdit(*this);
    // Editing works on a copy of the row, so Cancel has nothing to put back in records_.
    editBuf_ = records_[cur_].values;
    modified_ = false;
    SetStateInternal(TDataSetState::dsEdit);
    if (AfterEdit) AfterEdit(*this);
}

// Begins a new record in editBuf_; records_ stays unchanged until Post. insertAt_ keeps the place
// meanwhile: before the current row, or after the last one for Append.
void TDataSet::startInsert(bool atEnd) {
    checkActive();
    if (!CanModify()) throw EDatabaseError("Não é possível modificar um conjunto de dados somente leitura");
    CheckBrowseMode();
    // The end is known when all rows are loaded; otherwise the record would land in the middle of
    // the data.
    if (atEnd) FetchAll();
    if (BeforeInsert) BeforeInsert(*this);
    if (BeforeScroll) BeforeScroll(*this);
    insertAt_ = atEnd ? static_cast<int>(records_.size()) : (cur_ < 0 ? 0 : cur_);
    InitBuffer(editBuf_);
    SetStateInternal(TDataSetState::dsInsert);
    try {
        InternalInitRecord();
        if (OnNewRecord) OnNewRecord(*this);
    } catch (...) {
        // An abort while the new record is made leaves the set as it was.
        editBuf_ = TRecordBuffer();
        modified_ = false;
        SetStateInternal(TDataSetState::dsBrowse);
        throw;
    }
    // Defaults set by InternalInitRecord and OnNewRecord do not count as changes, so leaving an
    // untouched new record cancels it instead of posting it.
    modified_ = false;
    if (AfterInsert) AfterInsert(*this);
    afterScroll();
}

void TDataSet::Insert() { startInsert(false); }
void TDataSet::Append() { startInsert(true); }

// Looks at the edit buffer's null bits directly. Calculated fields are exempt, since the user
// cannot fill them.
void TDataSet::checkRequired() {
    for (TField* f : fields_.list_) {
        if (f->Required && !f->Calculated() && f->slotIsNull(editBuf_))
            throw EDatabaseError("O campo '" + f->DisplayLabel() + "' deve ter um valor");
    }
}

void TDataSet::InternalPost(TRecord& rec, bool inserting) {
    if (inserting) {
        rec.values = editBuf_;
        if (TrackUpdates) rec.status = TUpdateStatus::usInserted;
        return;
    }
    // The values from before the first change are kept; later edits of a modified record leave
    // that original alone. An inserted record stays inserted when edited again, with no original.
    if (TrackUpdates && rec.status == TUpdateStatus::usUnmodified) {
        rec.original = std::make_unique<TRecordBuffer>(std::move(rec.values));
        rec.status = TUpdateStatus::usModified;
    }
    rec.values = editBuf_;
}

void TDataSet::InternalDelete(int index) {
    records_.erase(records_.begin() + index);
}

// Checks the edit buffer and stores it as a record. An exception before the record is stored
// leaves the set in its edit or insert state with the buffer intact, so the user can correct it
// and post again.
void TDataSet::Post() {
    checkActive();
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    // A control may still hold typed text; it must reach the buffer before the required fields are
    // checked.
    UpdateRecord();
    checkRequired();
    if (BeforePost) BeforePost(*this);
    // Checked again because BeforePost may have cleared a required field. The check before it
    // means the handler cannot supply a missing one.
    checkRequired();
    if (state_ == TDataSetState::dsInsert) {
        TRecord r;
        r.id = nextId_++;
        // The slot is inserted first because InternalPost fills a record already in place; if that
        // raises, the slot is taken out again.
        records_.insert(records_.begin() + insertAt_, std::move(r));
        try {
            InternalPost(records_[insertAt_], true);
        } catch (...) {
            records_.erase(records_.begin() + insertAt_);
            throw;
        }
        cur_ = insertAt_;
    } else {
        InternalPost(records_[cur_], false);
    }
    editBuf_ = TRecordBuffer();
    modified_ = false;
    calcFields(records_[cur_].values);
    // The index returned becomes the cursor, so an override that puts the record elsewhere keeps
    // the cursor on it.
    cur_ = InternalAfterPost(cur_);
    bof_ = eof_ = false;
    if (filtering() && !shown(cur_)) {
        // The posted values leave the record out: the cursor goes to a shown one.
        cur_ = shownNear(cur_ + 1);
        bof_ = eof_ = cur_ < 0;
    }
    SetStateInternal(TDataSetState::dsBrowse);
    DataEvent(deDataSetChange);
    if (AfterPost) AfterPost(*this);
}

// Drops the edit buffer. After an insertion the cursor is still on the row it had before, and the
// end flags are set again just from whether a row is shown.
void TDataSet::Cancel() {
    if (state_ == TDataSetState::dsSetKey) {
        // Leaving the key state: the searched values are dropped.
        SetBufferOverride(nullptr);
        SetStateInternal(TDataSetState::dsBrowse);
        return;
    }
    if (state_ != TDataSetState::dsEdit && state_ != TDataSetState::dsInsert) return;
    if (BeforeCancel) BeforeCancel(*this);
    bool wasInsert = state_ == TDataSetState::dsInsert;
    InternalCancel();
    editBuf_ = TRecordBuffer();
    modified_ = false;
    SetStateInternal(TDataSetState::dsBrowse);
    if (wasInsert) {
        eof_ = noneShown();
        bof_ = eof_;
    }
    DataEvent(deDataSetChange);
    if (AfterCancel) AfterCancel(*this);
}

void TDataSet::Delete() {
    checkActive();
    // The record being inserted is not stored yet, so deleting it means cancelling.
    if (state_ == TDataSetState::dsInsert) return Cancel();
    if (noneShown()) throw EDatabaseError("Não é possível excluir: o conjunto de dados está vazio");
    if (!CanModify()) throw EDatabaseError("Não é possível modificar um conjunto de dados somente leitura");
    // Pending changes to a row about to go are dropped, not posted.
    if (state_ == TDataSetState::dsEdit) Cancel();
    if (BeforeDelete) BeforeDelete(*this);
    if (BeforeScroll) BeforeScroll(*this);
    InternalDelete(cur_);
    if (filtering()) {
        // After the removal cur_ is the index of the row that followed, and the search starts
        // there.
        cur_ = shownNear(cur_);
        bof_ = eof_ = cur_ < 0;
    } else {
        // Deleting the last loaded row may leave more rows unread: one is fetched to take its
        // place, and at the true end the cursor steps back to the new last row, or to -1 when none
        // is left.
        if (cur_ >= static_cast<int>(records_.size()) && !fetchNext()) cur_ = static_cast<int>(records_.size()) - 1;
        bof_ = cur_ <= 0 && records_.empty();
        eof_ = records_.empty();
    }
    DataEvent(deDataSetChange);
    if (AfterDelete) AfterDelete(*this);
    afterScroll();
}

// Ends an edit before the cursor moves: a changed record is posted, an untouched one cancelled.
// Post can raise, and then the movement does not take place.
void TDataSet::CheckBrowseMode() {
    if (state_ == TDataSetState::dsSetKey) return Cancel();
    if (state_ == TDataSetState::dsEdit || state_ == TDataSetState::dsInsert) {
        // Must come before the test, since text written by a control is what may set modified_.
        UpdateRecord();
        if (modified_) Post();
        else Cancel();
    }
}

// Puts the cursor on a valid, shown row after records_ changed underneath: index 7 of 5 rows
// becomes 4, and an empty set gives -1.
void TDataSet::Resync(int index) {
    int n = static_cast<int>(records_.size());
    cur_ = n == 0 ? -1 : std::clamp(index, 0, n - 1);
    if (filtering() && cur_ >= 0 && !shown(cur_)) cur_ = shownNear(cur_);
    bof_ = eof_ = filtering() ? cur_ < 0 : n == 0;
    DataEvent(deDataSetChange);
}

// ---------------------------------------------------------------- TDataSource

TDataSource::~TDataSource() {
    // Whoever set the handlers may be gone already (a member declared after
    // the source): leaving the data set tells nobody.
    OnStateChange = nullptr;
    OnDataChange = nullptr;
    std::vector<TDataLink*> ls;
    // The list is emptied before the links are told, so a link that removes itself in response
    // does not disturb the loop, and the SetDataSet below finds nobody to notify.
    ls.swap(links_);
    for (TDataLink* l : ls) l->DataSourceFreed();
    SetDataSet(nullptr);
}

void TDataSource::UpdateRecord() {
    for (TDataLink* l : links_) l->UpdateRecord();
}

// Moves the source to another data set, or to none with null. The links are told in both cases;
// setting the same one again does nothing.
void TDataSource::SetDataSet(TDataSet* ds) {
    if (ds_ == ds) return;
    if (ds_) ds_->RemoveLink(this);
    ds_ = ds;
    if (ds_) ds_->AddLink(this);
    ActiveChanged();
}

void TDataSource::RemoveLink(TDataLink* l) {
    links_.erase(std::remove(links_.begin(), links_.end(), l), links_.end());
}

void TDataSource::ActiveChanged() {
    for (TDataLink* l : links_) l->ActiveChanged();
    if (OnStateChange) OnStateChange(*this);
}

void TDataSource::DataSetChanged() {
    for (TDataLink* l : links_) l->DataSetChanged();
    // The handler runs after the links, so the controls have already been told of the change. Null
    // means the change is not limited to one field.
    if (OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::DataSetScrolled() {
    for (TDataLink* l : links_) l->DataSetScrolled();
    if (OnDataChange) OnDataChange(*this, nullptr);
}

void TDataSource::RecordChanged(TField* f) {
    // f is the changed field, or null when the whole record changed.
    for (TDataLink* l : links_) l->RecordChanged(f);
    if (OnDataChange) OnDataChange(*this, f);
}

void TDataSource::StateChanged() {
    for (TDataLink* l : links_) l->StateChanged();
    if (OnStateChange) OnStateChange(*this);
}

}  // namespace db
