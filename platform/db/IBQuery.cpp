/*
 * Runs SQL through the Firebird client API for the data set classes. Setting the text turns :name
 * markers into ? and rebuilds the parameters; preparing reads the metadata of the input and output
 * messages; executing encodes the values into the input message; opening maps columns to fields,
 * and each fetch decodes the output message into a record. Impl holds the statement, cursor,
 * metadata and buffers of one text. Its handles can be released while the text and parameter
 * positions stay, so the next use prepares again. Callbacks from the database and the transaction
 * drop what depends on them.
 */
#include "platform/db/IBQuery.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>

#include "platform/db/FbApi.h"
#include "platform/db/SqlText.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

namespace db {

using namespace Firebird;

namespace {

// Firebird dates count days from 1858-11-17; TDateTime from 1899-12-30.
constexpr int kDateOffset = 15018;
constexpr int64_t kTimeUnitsPerDay = 864000000;   // 1/10000 s

// A date before 1899-12-30 has a negative day, and TDateTime counts its time of day away from
// zero, so the fraction is subtracted. Day 15019 at 432000000 units (noon) gives 1 + 0.5 = 1.5;
// day 15017 at 216000000 units (06:00) gives -1 - 0.25 = -1.25.
rtl::TDateTime fromIsc(int days, int64_t timeUnits) {
    double d = static_cast<double>(days - kDateOffset);
    double t = static_cast<double>(timeUnits) / static_cast<double>(kTimeUnitsPerDay);
    return d >= 0 ? d + t : d - t;
}

// TDateTime to Firebird day and time, rounded to the millisecond.
void toIsc(rtl::TDateTime v, int& days, int64_t& timeUnits) {
    // The time of day is the distance from the whole part whatever the sign: -1.25 is day -1 at
    // 06:00, matching what fromIsc produces.
    double whole = std::trunc(v);
    double frac = std::fabs(v - whole);
    int64_t ms = std::llround(frac * 86400000.0);
    if (ms >= 86400000) {
        ms = 0;
        whole += v >= 0 ? 1 : -1;
    }
    days = static_cast<int>(whole) + kDateOffset;
    // Firebird's unit is a tenth of a millisecond: half a day is 43200000 ms, sent as 432000000.
    timeUnits = ms * 10;
}

// Gives 1 for n of zero or less. Above 18 the result no longer fits 64 bits; scaledValue checks
// that range before it calls this.
int64_t pow10(int n) {
    int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Used to turn a byte length into characters: 240 bytes in UTF8 are 240 / 4 = 60. The low byte is
// the character set and the bits above it the collation, hence the mask.
int bytesPerChar(unsigned charset) {
    switch (charset & 0xFF) {
    case 3:
        return 3;   // UNICODE_FSS
    case 4:
        return 4;   // UTF8
    default:
        return 1;
    }
}

// Bytes from 0x80 up count as word characters, so a UTF-8 letter of several bytes does not split a
// name.
bool isWordChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '$' || static_cast<unsigned char>(c) >= 0x80;
}

// The first words of the statement, upper-cased, comments skipped.
std::vector<std::string> leadingWords(std::string_view s, size_t count) {
    // Scanning stops at the first character that is not a blank, a word or a comment, so fewer
    // than count words may come back; a text that starts with a parenthesis gives none. An
    // unclosed block comment runs to the end of the text.
    std::vector<std::string> words;
    size_t i = 0, n = s.size();
    while (i < n && words.size() < count) {
        char c = s[i];
        if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t e = s.find("*/", i + 2);
            i = e == std::string_view::npos ? n : e + 2;
        } else if (isWordChar(c)) {
            size_t b = i;
            while (i < n && isWordChar(s[i])) ++i;
            words.push_back(rtl::UpperCase(s.substr(b, i - b)));
        } else {
            if (c != ' ' && c != '\t' && c != '\r' && c != '\n') break;
            ++i;
        }
    }
    return words;
}

}  // namespace

// ---------------------------------------------------------------- parameters

TParsedSQL ParseParams(std::string_view s) {
    // Names are recorded in order of appearance, repeats included, because each ? is a position of
    // its own: "A = :x or B = :x" becomes "A = ? or B = ?" with the names X, X. sqlChanged then
    // makes one parameter with two positions out of them.
    TParsedSQL out;
    std::vector<std::string> lead = leadingWords(s, 2);
    static const char* const noParams[] = {"CREATE", "ALTER", "RECREATE", "DROP",  "DECLARE",
                                           "COMMENT", "GRANT", "REVOKE",  "SET"};
    if (!lead.empty()) {
        // These statements are passed on untouched: a colon in them may belong to the body of a
        // trigger or procedure, where :name is a PSQL variable and not a parameter.
        for (const char* w : noParams)
            if (lead[0] == w) {
                out.sql.assign(s);
                return out;
            }
    }
    // In "execute block" only the header before the top-level AS has parameters.
    bool block = lead.size() == 2 && lead[0] == "EXECUTE" && lead[1] == "BLOCK";
    out.sql.reserve(s.size());
    size_t i = 0, n = s.size();
    int depth = 0;
    while (i < n) {
        char c = s[i];
        // What SkipLiteral steps over is copied as it stands, so a colon inside it does not become
        // a parameter.
        if (size_t e = sqltext::SkipLiteral(s, i); e != i) {
            out.sql.append(s.substr(i, e - i));
            i = e;
        } else if (c == ':' && i + 1 < n && (isWordChar(s[i + 1]) || s[i + 1] == '"')) {
            ++i;
            std::string name;
            if (s[i] == '"') {
                size_t e = s.find('"', i + 1);
                // Without a closing quote the rest of the text is the name. Quoted names are
                // recorded in their own case, the others upper-cased.
                if (e == std::string_view::npos) e = n;
                name.assign(s.substr(i + 1, e - i - 1));
                i = e < n ? e + 1 : n;
            } else {
                size_t b = i;
                while (i < n && isWordChar(s[i])) ++i;
                name = rtl::UpperCase(s.substr(b, i - b));
            }
            out.sql += '?';
            out.names.push_back(std::move(name));
        } else if (isWordChar(c)) {
            size_t b = i;
            while (i < n && isWordChar(s[i])) ++i;
            std::string_view w = s.substr(b, i - b);
            out.sql.append(w);
            // In "execute block (E varchar(60) = :E) as begin" the parentheses take depth to 2 and
            // back to 0 before the AS, so the header's marker is replaced and the body, with its
            // own :variables, is copied whole. An AS inside parentheses, as in a cast, is met with
            // depth above 0 and passed over.
            if (block && depth == 0 && w.size() == 2 && rtl::UpperCase(w) == "AS") {
                out.sql.append(s.substr(i));
                return out;
            }
        } else {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            out.sql += c;
            ++i;
        }
    }
    return out;
}

TParam* TParams::operator[](int i) const {
    if (i < 0 || i >= Count()) throw rtl::EListError("Índice de parâmetro fora dos limites (" + rtl::IntToStr(i) + ")");
    return list_[i].get();
}

// byName_ is keyed by the upper-cased name. Looking up the name as given first spares the
// conversion for callers that already write upper case. A miss returns null, which ParamByName
// turns into an exception.
TParam* TParams::FindParam(std::string_view name) const {
    if (auto exato = byName_.find(name); exato != byName_.end()) return exato->second;
    auto it = byName_.find(rtl::UpperCase(name));
    return it == byName_.end() ? nullptr : it->second;
}

TParam* TParams::ParamByName(std::string_view name) const {
    TParam* p = FindParam(name);
    if (!p) throw EDatabaseError("Parâmetro '" + std::string(name) + "' não encontrado");
    return p;
}

// A name that exists already, in whatever case, returns the parameter it has, so repeats in a
// statement share one value. list_ owns the parameters through pointers, so the address kept in
// byName_ stays valid when the vector grows.
TParam* TParams::Add(const std::string& name) {
    if (TParam* p = FindParam(name)) return p;
    list_.push_back(std::make_unique<TParam>(name));
    TParam* p = list_.back().get();
    byName_[rtl::UpperCase(name)] = p;
    return p;
}

void TParams::Clear() {
    list_.clear();
    byName_.clear();
}

void TParams::ClearValues() {
    for (auto& p : list_) p->Clear();
}

void TParam::SetValue(const rtl::Variant& v) { AssignVariant(*this, v); }

// Copies the value in a parameter kind close to the field's type, so numbers and dates are sent
// typed and not as display text. A null field clears the parameter, and types not listed go as
// text.
void TParam::AssignField(const TField& f) {
    if (f.IsNull()) return Clear();
    switch (f.DataType()) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
        return SetAsLargeInt(f.AsLargeInt());
    case TFieldType::ftBoolean:
        return SetAsBoolean(f.AsBoolean());
    case TFieldType::ftFloat:
        return SetAsFloat(f.AsFloat());
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
        return SetAsCurrency(f.AsCurrency());
    case TFieldType::ftDate:
        return SetAsDate(f.AsDateTime());
    case TFieldType::ftTime:
        return SetAsTime(f.AsDateTime());
    case TFieldType::ftDateTime:
        return SetAsDateTime(f.AsDateTime());
    case TFieldType::ftBlob:
    case TFieldType::ftBytes:
        return SetAsBlob(f.AsString());
    default:
        return SetAsString(f.AsString());
    }
}

// kind_ tells which member holds the value: i_ for booleans, integers and Currency (as raw units),
// d_ for doubles and the date kinds, s_ for texts and blobs.
std::string TParam::AsString() const {
    switch (kind_) {
    case TParamKind::Null:
        return std::string();
    case TParamKind::Boolean:
        return i_ ? "True" : "False";
    case TParamKind::Int64:
        return rtl::IntToStr(i_);
    case TParamKind::Double:
        return rtl::FloatToStr(d_);
    case TParamKind::Currency:
        return rtl::CurrToStr(rtl::Currency::FromRaw(i_));
    case TParamKind::Date:
        return rtl::DateToStr(d_);
    case TParamKind::Time:
        return rtl::TimeToStr(d_);
    case TParamKind::DateTime:
        return rtl::DateTimeToStr(d_);
    default:
        return s_;
    }
}

// Null reads as 0 and a text is trimmed before it is parsed. A double or a date is cut toward
// zero: 12.99 gives 12 and -12.99 gives -12.
int64_t TParam::AsLargeInt() const {
    switch (kind_) {
    case TParamKind::Null:
        return 0;
    case TParamKind::Boolean:
    case TParamKind::Int64:
        return i_;
    case TParamKind::Currency:
        return rtl::Currency::FromRaw(i_).Trunc();
    case TParamKind::String:
        return rtl::StrToInt64(rtl::Trim(s_));
    default:
        return static_cast<int64_t>(d_);
    }
}

double TParam::AsFloat() const {
    switch (kind_) {
    case TParamKind::Null:
        return 0;
    case TParamKind::Boolean:
    case TParamKind::Int64:
        return static_cast<double>(i_);
    case TParamKind::Currency:
        return rtl::Currency::FromRaw(i_).ToDouble();
    case TParamKind::String:
        return rtl::StrToFloat(rtl::Trim(s_));
    default:
        return d_;
    }
}

// Currency and integer values are taken over without a double in between, since a double cannot
// hold an amount such as 0.1 exactly.
rtl::Currency TParam::AsCurrency() const {
    if (kind_ == TParamKind::Currency) return rtl::Currency::FromRaw(i_);
    if (kind_ == TParamKind::Int64 || kind_ == TParamKind::Boolean) return rtl::Currency(static_cast<long long>(i_));
    if (kind_ == TParamKind::String) return rtl::StrToCurr(rtl::Trim(s_));
    if (kind_ == TParamKind::Null) return rtl::Currency();
    return rtl::Currency::FromDouble(d_);
}

// Except for a text, the date is the number AsFloat gives; null therefore becomes 0, which
// TDateTime reads as 1899-12-30.
rtl::TDateTime TParam::AsDateTime() const {
    if (kind_ == TParamKind::String) return rtl::StrToDateTime(rtl::Trim(s_));
    return AsFloat();
}

rtl::Variant TParam::Value() const {
    switch (kind_) {
    case TParamKind::Null:
        return rtl::Variant();
    case TParamKind::Boolean:
        return rtl::Variant(i_ != 0);
    case TParamKind::Int64:
        return rtl::Variant(static_cast<long long>(i_));
    case TParamKind::Double:
        return rtl::Variant(d_);
    case TParamKind::Currency:
        return rtl::Variant(rtl::Currency::FromRaw(i_));
    case TParamKind::Date:
    case TParamKind::Time:
    case TParamKind::DateTime:
        return rtl::Variant::FromDate(d_);
    default:
        return rtl::Variant(s_);
    }
}

// ---------------------------------------------------------------- statement

namespace {

// How a column's value is laid out in the output message, decided at prepare. Null stands for a
// type with no conversion here; such a column reads as null.
enum class Conv {
    Text, Varying, Octets, OctetsVarying, Short, Long, Int64, Float, Double, Date, Time, Timestamp,
    Bool, BlobText, BlobBinary, Null
};

// Where one output column sits in the message. A scale of -2 means that the stored integer counts
// hundredths.
struct OutCol {
    Conv conv = Conv::Null;
    unsigned offset = 0, nullOffset = 0, length = 0;
    int scale = 0;       // decimal scale (negative)
    bool asCurrency = false;
};

// How a column bound to a field is read from the message into the record,
// worked out once per open: the conversion with its scale, the slot, and the
// field's null flag (its word among the record's slots and its bit).
enum class Ler : uint8_t {
    // lerDe gets the wider members by adding 1 or 2 to the 16-bit one, so each trio of 16, 32 and
    // 64 must stay adjacent and in this order.
    Texto, TextoVariavel, Octetos, OctetosVariavel, Inteiro16, Inteiro32, Inteiro64, Moeda16, Moeda32, Moeda64,
    Escalado16, Escalado32, Escalado64, Float, Double, Data, Hora, Momento, Logico, BlobTexto, BlobBinario, Nulo
};

// One copy step from message to record. The record keeps numbers as 64-bit words, with doubles
// stored by their bit pattern, and texts in a separate array; the null flags are bits in further
// words of the number array.
struct Leitura {
    Ler ler = Ler::Nulo;
    unsigned offset = 0, nullOffset = 0, length = 0;
    unsigned slot = 0;       // into the record's numbers or texts
    unsigned nullWord = 0;   // into the record's numbers
    uint64_t nullBit = 0, naoNulo = ~uint64_t(0);
    int64_t fator = 1;       // Currency: the raw units of one unit of the column
    double divisor = 1;      // scaled columns read as double
    int coluna = 0;          // the field's position, for messages
};

// Kept out of line so that the message building stays out of readValue, which is inlined into the
// column loop.
[[noreturn, gnu::noinline]] void foraDeMoeda(int coluna) {
    throw EDatabaseError("Valor fora dos limites de Currency na coluna " + rtl::IntToStr(coluna));
}

// For a 32-bit column with two decimals, asCurrency is true, so the start is Moeda16; Conv::Long
// adds 1 and the result is Moeda32. With scale 0 the same column gives Inteiro32.
Ler lerDe(const OutCol& c) {
    // The integer conversions come in the order 16, 32, 64 bits.
    auto largura = [&](Ler de16) {
        const int k = c.conv == Conv::Short ? 0 : c.conv == Conv::Long ? 1 : 2;
        return static_cast<Ler>(static_cast<int>(de16) + k);
    };
    switch (c.conv) {
    case Conv::Text:
        return Ler::Texto;
    case Conv::Varying:
        return Ler::TextoVariavel;
    case Conv::Octets:
        return Ler::Octetos;
    case Conv::OctetsVarying:
        return Ler::OctetosVariavel;
    case Conv::Short:
    case Conv::Long:
    case Conv::Int64:
        if (c.scale == 0) return largura(Ler::Inteiro16);
        return largura(c.asCurrency ? Ler::Moeda16 : Ler::Escalado16);
    case Conv::Float:
        return Ler::Float;
    case Conv::Double:
        return Ler::Double;
    case Conv::Date:
        return Ler::Data;
    case Conv::Time:
        return Ler::Hora;
    case Conv::Timestamp:
        return Ler::Momento;
    case Conv::Bool:
        return Ler::Logico;
    case Conv::BlobText:
        return Ler::BlobTexto;
    case Conv::BlobBinary:
        return Ler::BlobBinario;
    default:
        return Ler::Nulo;
    }
}

// The declaration of one input position. bindInput compares the whole list with that of the last
// execution, so each property handed to the metadata builder has to be a member here, or a change
// in it would go unnoticed.
struct InSlot {
    unsigned type = 0, length = 0, charset = 0;
    int scale = 0, subType = 0;
    bool operator==(const InSlot&) const = default;
};

// An integer or Currency value as the integer of a column of the given
// decimal scale (0 to -4 for Currency), rounded half away from zero; false
// when it does not fit.
bool scaledValue(const TParam& p, int scale, int64_t& out) {
    if (scale > 0 || scale < -18) return false;
    // For an integer the column's decimals multiply: 5 into two decimals becomes 500. The builtin
    // reports a product beyond 64 bits, and the result is then false.
    if (p.Kind() == TParamKind::Int64) return !__builtin_mul_overflow(p.RawInt(), pow10(-scale), &out);
    if (p.Kind() != TParamKind::Currency || scale < -4) return false;
    // Currency counts ten-thousandths. For 12.3450 into two decimals: raw 123450, div 100, q 1234,
    // r 50, and 2 * 50 >= 100 rounds up to 1235, that is 12.35. A negative value has its remainder
    // compared by size, so -12.3450 gives -1235.
    int64_t div = pow10(4 + scale), raw = p.RawInt();
    int64_t q = raw / div, r = raw % div;
    if (2 * (r < 0 ? -r : r) >= div) q += raw < 0 ? -1 : 1;
    out = q;
    return true;
}

// Field types that read a column's stored value the same way.
int storageClass(TFieldType t) {
    switch (t) {
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftLargeint:
    case TFieldType::ftBoolean:
        return 1;
    case TFieldType::ftBCD:
    case TFieldType::ftCurrency:
        return 2;
    case TFieldType::ftFloat:
        return 3;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
        return 4;
    default:
        return 5;   // texts and bytes
    }
}

// Covers the narrowing casts in bindInput: 40000 does not fit SQL_SHORT, so slotFor sends it as 64
// bits instead.
bool fitsWidth(unsigned type, int64_t v) {
    if (type == SQL_SHORT) return v >= INT16_MIN && v <= INT16_MAX;
    if (type == SQL_LONG) return v >= INT32_MIN && v <= INT32_MAX;
    return type == SQL_INT64;
}

}  // namespace

// All the state of one SQL text and its statement, in one object so that sqlChanged can exchange
// it whole with the spare one. posParam needs one entry for each ? in parsed.sql, and inBuf,
// inOffset and inNullOffset belong to the inMeta they were computed from. att and tra are borrowed
// handles that are not released here.
struct TIBCustomDataSet::Impl {
    IStatement* stmt = nullptr;
    unsigned type = 0;
    std::string text;   // the SQL as set, before parsing
    bool paramCheck = true;
    TParsedSQL parsed;
    std::vector<int> posParam;   // position -> index in Params
    IMessageMetadata* inDescribed = nullptr;
    IMessageMetadata* inMeta = nullptr;
    std::vector<InSlot> inSig;
    std::vector<unsigned> inOffset, inNullOffset;
    std::vector<unsigned char> inBuf;
    IMessageMetadata* outMeta = nullptr;
    std::vector<unsigned char> outBuf;
    std::vector<OutCol> cols;
    std::vector<Leitura> leituras;   // the bound columns, while open
    bool umaPalavra = true;          // their null flags all in one word
    // The field each column makes, described once per prepare.
    struct ColField {
        std::string name, origin;
        bool required = false;
        TFieldType type = TFieldType::ftUnknown;
        int size = 0;
    };
    std::vector<ColField> colFields;
    IResultSet* rs = nullptr;
    bool singleRow = false;   // execute procedure: the one output row
    bool executed = false;
    const fb::TextCodec* codec = nullptr;
    std::vector<InSlot> described, sig;
    // Kept between executions to reuse its memory. An entry is current only for a position whose
    // parameter is a String.
    std::vector<std::string> encoded;
    fb::Status hot;   // reused by the calls made per row
    IAttachment* att = nullptr;
    ITransaction* tra = nullptr;

    ~Impl() { release(); }

    // A successful close also gives up the interface; only after a failed one must release be
    // called. The same rule explains the free in release() and the close in readBlob.
    void closeCursor() {
        if (rs) {
            fb::Status st;
            rs->close(&st);
            if (st.Failed()) rs->release();
            rs = nullptr;
        }
        singleRow = false;
    }

    // The cursor goes before the statement it runs on. text, parsed and posParam stay, which lets
    // Prepare build the statement again, for instance after a lost connection.
    void release() {
        closeCursor();
        if (inMeta) inMeta->release();
        if (inDescribed) inDescribed->release();
        if (outMeta) outMeta->release();
        inMeta = inDescribed = outMeta = nullptr;
        inSig.clear();
        if (stmt) {
            fb::Status st;
            stmt->free(&st);
            if (st.Failed()) stmt->release();
            stmt = nullptr;
        }
        executed = false;
    }

    bool isSelect() const {
        return type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd;
    }

    // Runs once per prepare, in two passes: the first fills cols and the second derives the field
    // descriptions from it, as fieldType reads conv, scale and length there. leituras is cleared
    // because its offsets belong to the earlier message layout.
    void describeOutput() {
        fb::Status st;
        unsigned count = outMeta->getCount(&st);
        st.Check(codec);
        cols.assign(count, OutCol());
        leituras.clear();
        outBuf.assign(outMeta->getMessageLength(&st), 0);
        st.Check(codec);
        for (unsigned i = 0; i < count; ++i) {
            OutCol& c = cols[i];
            // The low bit of a Firebird type code only says that the value may be null, so it is
            // masked off before the comparison.
            unsigned t = outMeta->getType(&st, i) & ~1u;
            c.offset = outMeta->getOffset(&st, i);
            c.nullOffset = outMeta->getNullOffset(&st, i);
            c.length = outMeta->getLength(&st, i);
            c.scale = outMeta->getScale(&st, i);
            unsigned cs = outMeta->getCharSet(&st, i) & 0xFF;
            int sub = outMeta->getSubType(&st, i);
            st.Check(codec);
            switch (t) {
            case SQL_TEXT:
                // Character set 1 is OCTETS: raw bytes, which must not go through the conversion
                // to UTF-8.
                c.conv = cs == 1 ? Conv::Octets : Conv::Text;
                break;
            case SQL_VARYING:
                c.conv = cs == 1 ? Conv::OctetsVarying : Conv::Varying;
                break;
            case SQL_SHORT:
                c.conv = Conv::Short;
                break;
            case SQL_LONG:
                c.conv = Conv::Long;
                break;
            case SQL_INT64:
                c.conv = Conv::Int64;
                break;
            case SQL_FLOAT:
                c.conv = Conv::Float;
                break;
            case SQL_DOUBLE:
            case SQL_D_FLOAT:
                c.conv = Conv::Double;
                break;
            case SQL_TYPE_DATE:
                c.conv = Conv::Date;
                break;
            case SQL_TYPE_TIME:
                c.conv = Conv::Time;
                break;
            case SQL_TIMESTAMP:
                c.conv = Conv::Timestamp;
                break;
            case SQL_BOOLEAN:
                c.conv = Conv::Bool;
                break;
            case SQL_BLOB:
                c.conv = sub == 1 ? Conv::BlobText : Conv::BlobBinary;
                break;
            default:
                c.conv = Conv::Null;
            }
            // Currency has four decimals, so integers with one to four fit its scale and are read
            // as Currency. With more, such as six, the column becomes a double.
            c.asCurrency = (c.conv == Conv::Short || c.conv == Conv::Long || c.conv == Conv::Int64) &&
                           c.scale < 0 && c.scale >= -4;
        }
        colFields.assign(count, ColField());
        for (unsigned i = 0; i < count; ++i) {
            const char* alias = outMeta->getAlias(&st, i);
            const char* rel = outMeta->getRelation(&st, i);
            const char* fld = outMeta->getField(&st, i);
            const bool nullable = outMeta->isNullable(&st, i);
            st.Check(codec);
            ColField& d = colFields[i];
            d.type = fieldType(i, d.size);
            // The alias comes first, so "select A as B" makes a field B. Only a column that names
            // both its table and its field gets an origin and can be required; an expression gets
            // neither.
            d.name = alias && *alias ? alias : (fld ? fld : "");
            if (rel && *rel && fld && *fld) {
                d.origin = std::string(rel) + "." + fld;
                d.required = !nullable;
            }
        }
    }

    // size is in characters for texts, in bytes for octets, in decimals for scaled numbers, and 0
    // for the rest. A scale of -2 gives ftBCD with size 2, a scale of -6 gives ftFloat with size
    // 6.
    TFieldType fieldType(unsigned i, int& size) const {
        fb::Status st;
        const OutCol& c = cols[i];
        unsigned cs = outMeta->getCharSet(&st, i);
        size = 0;
        switch (c.conv) {
        case Conv::Text:
            size = static_cast<int>(c.length) / bytesPerChar(cs);
            return TFieldType::ftFixedChar;
        case Conv::Varying:
            size = static_cast<int>(c.length) / bytesPerChar(cs);
            return TFieldType::ftString;
        case Conv::Octets:
        case Conv::OctetsVarying:
            size = static_cast<int>(c.length);
            return TFieldType::ftBytes;
        case Conv::Short:
        case Conv::Long:
        case Conv::Int64:
            if (c.scale < 0) {
                size = -c.scale;
                return c.asCurrency ? TFieldType::ftBCD : TFieldType::ftFloat;
            }
            return c.conv == Conv::Short ? TFieldType::ftSmallint
                   : c.conv == Conv::Long ? TFieldType::ftInteger
                                          : TFieldType::ftLargeint;
        case Conv::Float:
        case Conv::Double:
            return TFieldType::ftFloat;
        case Conv::Date:
            return TFieldType::ftDate;
        case Conv::Time:
            return TFieldType::ftTime;
        case Conv::Timestamp:
            return TFieldType::ftDateTime;
        case Conv::Bool:
            return TFieldType::ftBoolean;
        case Conv::BlobText:
            return TFieldType::ftMemo;
        case Conv::BlobBinary:
            return TFieldType::ftBlob;
        default:
            return TFieldType::ftString;
        }
    }

    // A text blob is converted only after it has been read whole, because a segment may end in the
    // middle of a multi-byte character.
    std::string readBlob(const ISC_QUAD& id, bool text) {
        fb::Status st;
        IBlob* blob = att->openBlob(&st, tra, const_cast<ISC_QUAD*>(&id), 0, nullptr);
        st.Check(codec);
        std::string data;
        char chunk[32768];
        for (;;) {
            unsigned got = 0;
            int r = blob->getSegment(&st, sizeof chunk, chunk, &got);
            // RESULT_SEGMENT means that the segment is larger than the buffer and the next call
            // continues it, so both results add the bytes received.
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) {
                data.append(chunk, got);
                continue;
            }
            if (r == IStatus::RESULT_NO_DATA) break;
            blob->release();
            st.Raise(codec);
        }
        blob->close(&st);
        // The data is complete at this point, so a failed close is not reported; only the
        // interface is given up.
        if (st.Failed()) blob->release();
        if (text) return codec->ToUtf8(data.data(), data.size());
        return data;
    }

    // Creates a blob in the transaction of the current execution and returns its id; the message
    // carries that id and not the data. Pieces are at most 32768 bytes because a segment's length
    // has 16 bits. Empty data makes an empty blob, which is not the same as null.
    void writeBlob(ISC_QUAD& id, const std::string& data) {
        fb::Status st;
        IBlob* blob = att->createBlob(&st, tra, &id, 0, nullptr);
        st.Check(codec);
        for (size_t pos = 0; pos < data.size();) {
            unsigned n = static_cast<unsigned>(std::min<size_t>(data.size() - pos, 32768));
            blob->putSegment(&st, n, data.data() + pos);
            if (st.Failed()) {
                blob->cancel(&st);
                blob->release();
                st.Raise(codec);
            }
            pos += n;
        }
        // The blob is complete only once close succeeds, so a failure here is raised, unlike in
        // readBlob.
        blob->close(&st);
        if (st.Failed()) {
            blob->release();
            st.Raise(codec);
        }
    }

    // Reads the current output message into buf. The null flags are
    // gathered a word at a time and stored when the word changes (and when a
    // value cannot be read, as they stood, the column being read not null);
    // with every field's flag in one word (up to 64 fields) the word is
    // never looked at again.
    void readRow(TRecordBuffer& buf) {
        // lerColunas looks at the first entry before its loop starts, so an empty list must not
        // reach it.
        if (leituras.empty()) return;
        if (umaPalavra) lerColunas<true>(buf);
        else lerColunas<false>(buf);
    }

    template <bool kUmaPalavra>
    void lerColunas(TRecordBuffer& buf) {
        const unsigned char* m = outBuf.data();
        int64_t* num = buf.num.data();
        std::string* str = buf.str.data();
        const Leitura* l = leituras.data();
        const Leitura* const fim = l + leituras.size();
        unsigned palavra = l->nullWord;
        // Starting from the word already in the record leaves the bits of fields that no column
        // feeds as they were.
        uint64_t nulos = static_cast<uint64_t>(num[palavra]);
        try {
            for (; l != fim; ++l) {
                // Fields 63 and 64 have their flags in different words, so between them the
                // finished word is stored and the next one loaded. Columns need not come in field
                // order: a word met again is reloaded with the bits stored before. With a single
                // word this test is compiled away.
                if (!kUmaPalavra && l->nullWord != palavra) {
                    num[palavra] = static_cast<int64_t>(nulos);
                    palavra = l->nullWord;
                    nulos = static_cast<uint64_t>(num[palavra]);
                }
                // For a null only the flag is set; the slot keeps its former content, so the flag
                // has to be looked at before the value.
                if (*reinterpret_cast<const short*>(m + l->nullOffset)) {
                    nulos |= l->nullBit;
                    continue;
                }
                if (readValue(*l, m + l->offset, num, str)) nulos &= l->naoNulo;
                else nulos |= l->nullBit;
            }
        } catch (...) {
            num[palavra] = static_cast<int64_t>(nulos & l->naoNulo);
            throw;
        }
        num[palavra] = static_cast<int64_t>(nulos);
    }

    // False when the column's type has no value here (read as null).
    [[gnu::always_inline]] bool readValue(const Leitura& l, const unsigned char* p, int64_t* num, std::string* str) {
        // A double goes into the integer slot by its bit pattern, not by conversion, so 1.5 does
        // not become 1.
        auto real = [&](double d) { num[l.slot] = std::bit_cast<int64_t>(d); };
        // With two decimals fator is 100: a stored 1235 becomes raw 123500, that is 12.35. The
        // product is checked because a 64-bit column with few decimals can hold amounts beyond
        // Currency's range.
        auto moeda = [&](int64_t v) {
            if (__builtin_mul_overflow(v, l.fator, &num[l.slot])) foraDeMoeda(l.coluna);
        };
        switch (l.ler) {
        case Ler::Texto:
            codec->ToUtf8(reinterpret_cast<const char*>(p), l.length, str[l.slot]);
            break;
        case Ler::TextoVariavel:
            // A varying value starts with a 16-bit length, and only that many bytes after it
            // belong to the value.
            codec->ToUtf8(reinterpret_cast<const char*>(p + 2), *reinterpret_cast<const unsigned short*>(p),
                          str[l.slot]);
            break;
        case Ler::Octetos:
            str[l.slot].assign(reinterpret_cast<const char*>(p), l.length);
            break;
        case Ler::OctetosVariavel:
            str[l.slot].assign(reinterpret_cast<const char*>(p + 2), *reinterpret_cast<const unsigned short*>(p));
            break;
        case Ler::Inteiro16:
            num[l.slot] = *reinterpret_cast<const int16_t*>(p);
            break;
        case Ler::Inteiro32:
            num[l.slot] = *reinterpret_cast<const int32_t*>(p);
            break;
        case Ler::Inteiro64:
            num[l.slot] = *reinterpret_cast<const int64_t*>(p);
            break;
        case Ler::Moeda16:
            moeda(*reinterpret_cast<const int16_t*>(p));
            break;
        case Ler::Moeda32:
            moeda(*reinterpret_cast<const int32_t*>(p));
            break;
        case Ler::Moeda64:
            moeda(*reinterpret_cast<const int64_t*>(p));
            break;
        case Ler::Escalado16:
            real(static_cast<double>(*reinterpret_cast<const int16_t*>(p)) / l.divisor);
            break;
        case Ler::Escalado32:
            real(static_cast<double>(*reinterpret_cast<const int32_t*>(p)) / l.divisor);
            break;
        case Ler::Escalado64:
            real(static_cast<double>(*reinterpret_cast<const int64_t*>(p)) / l.divisor);
            break;
        case Ler::Float:
            real(*reinterpret_cast<const float*>(p));
            break;
        case Ler::Double:
            std::memcpy(&num[l.slot], p, 8);
            break;
        case Ler::Data:
            real(fromIsc(*reinterpret_cast<const int32_t*>(p), 0));
            break;
        case Ler::Hora:
            real(static_cast<double>(*reinterpret_cast<const uint32_t*>(p)) / static_cast<double>(kTimeUnitsPerDay));
            break;
        case Ler::Momento:
            // A timestamp is two 32-bit parts, first the day and then the time in 1/10000 s.
            real(fromIsc(*reinterpret_cast<const int32_t*>(p), *reinterpret_cast<const uint32_t*>(p + 4)));
            break;
        case Ler::Logico:
            num[l.slot] = *p ? 1 : 0;
            break;
        case Ler::BlobTexto:
        case Ler::BlobBinario:
            str[l.slot] = readBlob(*reinterpret_cast<const ISC_QUAD*>(p), l.ler == Ler::BlobTexto);
            break;
        case Ler::Nulo:
            return false;
        }
        return true;
    }

    // Chooses the message type of each input position for the values given.
    InSlot slotFor(unsigned i, const TParam& p, size_t encodedLen) {
        InSlot s;
        const InSlot& desc = described[i];
        unsigned dt = desc.type, dlen = desc.length, dcs = desc.charset;
        int dsub = desc.subType, dscale = desc.scale;
        bool textTarget = dt == SQL_TEXT || dt == SQL_VARYING;
        switch (p.Kind()) {
        case TParamKind::Null:
            // A null goes under the column's declared type. SQL_NULL, which the server gives for a
            // marker in "? is null", is replaced by a one-byte varying.
            s = {dt, dlen, dcs, dscale, dsub};
            if (dt == SQL_NULL) s = {SQL_VARYING, 1, 0, 0, 0};
            break;
        case TParamKind::Boolean:
            s = {SQL_BOOLEAN, 1, 0, 0, 0};
            break;
        case TParamKind::Int64:
        case TParamKind::Currency: {
            // Sent in the column's own integer type when the value fits it,
            // else as a 64-bit value the server converts (and range-checks).
            int64_t v;
            bool intTarget = dt == SQL_SHORT || dt == SQL_LONG || dt == SQL_INT64;
            // An integer 5 for a 32-bit column with two decimals is sent as 500 in the column's
            // own type. A Currency of 12.35 for a text column goes as 64 bits with scale -4 and
            // raw value 123500.
            if (intTarget && scaledValue(p, dscale, v) && fitsWidth(dt, v))
                s = {dt, dlen, 0, dscale, dsub};
            else
                s = {SQL_INT64, 8, 0, p.Kind() == TParamKind::Currency ? -4 : 0, 0};
            break;
        }
        case TParamKind::Double:
            s = {SQL_DOUBLE, 8, 0, 0, 0};
            break;
        case TParamKind::Date:
            s = {SQL_TYPE_DATE, 4, 0, 0, 0};
            break;
        case TParamKind::Time:
            s = {SQL_TYPE_TIME, 4, 0, 0, 0};
            break;
        case TParamKind::DateTime:
            s = {SQL_TIMESTAMP, 8, 0, 0, 0};
            break;
        case TParamKind::String:
        case TParamKind::Blob: {
            if (dt == SQL_BLOB) {
                // The 8 bytes are the blob's id; writeBlob sends the data separately.
                s = {SQL_BLOB, 8, dcs, 0, dsub};
                break;
            }
            unsigned len = textTarget ? dlen : 0;
            if (encodedLen > len) {
                // Room for longer values; the server reports a value too long
                // for its column.
                unsigned r = 32;
                while (r < encodedLen) r *= 2;
                // Doubling keeps the message layout steady: for a column of 10 bytes, values of 33
                // to 64 bytes all ask for 64, so a new length seldom makes bindInput build new
                // metadata.
                len = std::min<unsigned>(r, 32765);
                if (encodedLen > len) len = static_cast<unsigned>(encodedLen);
            }
            // A Blob parameter is marked as OCTETS, so that its bytes are not taken for
            // characters. A text takes the column's character set, or 0 where the target is no
            // text.
            unsigned cs = p.Kind() == TParamKind::Blob ? 1 : (textTarget ? dcs : 0);
            s = {SQL_VARYING, len, cs, 0, 0};
            break;
        }
        }
        return s;
    }

    // The declared type of each input position, read once at prepare.
    void describeInput() {
        fb::Status st;
        unsigned n = inDescribed->getCount(&st);
        described.resize(n);
        for (unsigned i = 0; i < n; ++i) {
            InSlot& d = described[i];
            d.type = inDescribed->getType(&st, i) & ~1u;
            d.length = inDescribed->getLength(&st, i);
            d.charset = inDescribed->getCharSet(&st, i);
            d.subType = inDescribed->getSubType(&st, i);
            d.scale = inDescribed->getScale(&st, i);
        }
        st.Check(codec);
    }

    // Works in two passes around the metadata: the first chooses a slot for each position, the
    // second writes the values at the offsets the metadata gives. It needs tra and att set
    // beforehand, because a blob value is written to the server from here.
    void bindInput(TParams& params) {
        size_t n = posParam.size();
        if (n == 0) return;
        // Encoded texts first (their lengths size the message).
        encoded.resize(n);
        sig.resize(n);
        for (size_t i = 0; i < n; ++i) {
            // Positions that repeat a name lead to the same TParam, so its value is written once
            // for each of them.
            TParam& p = *params[posParam[i]];
            if (p.Kind() == TParamKind::String) codec->FromUtf8(p.RawText(), encoded[i]);
            size_t len = p.Kind() == TParamKind::String ? encoded[i].size()
                         : p.Kind() == TParamKind::Blob ? p.RawText().size()
                                                        : 0;
            sig[i] = slotFor(static_cast<unsigned>(i), p, len);
        }
        fb::Status& st = hot;
        st.Clear();
        // When types and lengths are those of the last execution, the metadata, offsets and buffer
        // are reused and only the data is written again. This is what makes repeated executions of
        // one statement cheap.
        if (sig != inSig || !inMeta) {
            IMetadataBuilder* b = inDescribed->getBuilder(&st);
            st.Check(codec);
            for (size_t i = 0; i < n; ++i) {
                unsigned idx = static_cast<unsigned>(i);
                // Setting the low bit declares each position nullable, so the indicator written
                // below may say null whatever the column allows.
                b->setType(&st, idx, sig[i].type | 1);
                b->setLength(&st, idx, sig[i].length);
                b->setScale(&st, idx, sig[i].scale);
                b->setCharSet(&st, idx, sig[i].charset);
                b->setSubType(&st, idx, sig[i].subType);
                if (st.Failed()) {
                    b->release();
                    st.Raise(codec);
                }
            }
            IMessageMetadata* m = b->getMetadata(&st);
            // The builder is released before the check, which may throw. The old inMeta is given
            // up only once the new one exists, so a failure leaves the earlier set intact.
            b->release();
            st.Check(codec);
            if (inMeta) inMeta->release();
            inMeta = m;
            inSig = sig;
            inOffset.resize(n);
            inNullOffset.resize(n);
            for (size_t i = 0; i < n; ++i) {
                inOffset[i] = inMeta->getOffset(&st, static_cast<unsigned>(i));
                inNullOffset[i] = inMeta->getNullOffset(&st, static_cast<unsigned>(i));
            }
            inBuf.assign(inMeta->getMessageLength(&st), 0);
            st.Check(codec);
        }
        unsigned char* m = inBuf.data();
        for (size_t i = 0; i < n; ++i) {
            TParam& p = *params[posParam[i]];
            short* nul = reinterpret_cast<short*>(m + inNullOffset[i]);
            unsigned char* d = m + inOffset[i];
            // The indicator is -1 for null and 0 for a value. For a null the data bytes stay as
            // the last execution left them, since the server does not read them.
            if (p.IsNull()) {
                *nul = -1;
                continue;
            }
            *nul = 0;
            switch (sig[i].type) {
            case SQL_BOOLEAN:
                *d = p.RawInt() ? 1 : 0;
                break;
            case SQL_SHORT:
            case SQL_LONG:
            case SQL_INT64: {
                int64_t v = p.RawInt();
                // The raw number already has the right scale for an integer sent with scale 0 and
                // for a Currency sent with scale -4. Otherwise it is rescaled by the function
                // slotFor tested it with, so the casts below cannot lose digits.
                if (sig[i].scale != (p.Kind() == TParamKind::Currency ? -4 : 0))
                    scaledValue(p, sig[i].scale, v);   // checked when the type was chosen
                if (sig[i].type == SQL_SHORT) {
                    int16_t x = static_cast<int16_t>(v);
                    std::memcpy(d, &x, 2);
                } else if (sig[i].type == SQL_LONG) {
                    int32_t x = static_cast<int32_t>(v);
                    std::memcpy(d, &x, 4);
                } else {
                    std::memcpy(d, &v, 8);
                }
                break;
            }
            case SQL_DOUBLE: {
                double v = p.RawDouble();
                std::memcpy(d, &v, 8);
                break;
            }
            case SQL_TYPE_DATE:
            case SQL_TYPE_TIME:
            case SQL_TIMESTAMP: {
                int days;
                int64_t units;
                // Both parts are computed and each type takes its own: a date drops the time of
                // day and a time drops the day.
                toIsc(p.RawDouble(), days, units);
                if (sig[i].type == SQL_TYPE_DATE) {
                    int32_t v = days;
                    std::memcpy(d, &v, 4);
                } else if (sig[i].type == SQL_TYPE_TIME) {
                    uint32_t v = static_cast<uint32_t>(units);
                    std::memcpy(d, &v, 4);
                } else {
                    int32_t v = days;
                    uint32_t t = static_cast<uint32_t>(units);
                    std::memcpy(d, &v, 4);
                    std::memcpy(d + 4, &t, 4);
                }
                break;
            }
            case SQL_VARYING: {
                const std::string& s = p.Kind() == TParamKind::String ? encoded[i] : p.RawText();
                unsigned short len = static_cast<unsigned short>(s.size());
                std::memcpy(d, &len, 2);
                std::memcpy(d + 2, s.data(), s.size());
                break;
            }
            case SQL_BLOB: {
                ISC_QUAD id;
                // Text for a text blob goes in the connection's character set. For a binary blob
                // the text's UTF-8 bytes are stored unchanged.
                const std::string& s = p.Kind() == TParamKind::String
                                           ? (sig[i].subType == 1 ? encoded[i] : p.RawText())
                                           : p.RawText();
                writeBlob(id, s);
                std::memcpy(d, &id, sizeof id);
                break;
            }
            default:
                *nul = -1;
            }
        }
    }
};

// ---------------------------------------------------------------- TIBCustomDataSet

TIBCustomDataSet::TIBCustomDataSet(TIBDatabase* db, TIBTransaction* tr) : impl_(std::make_unique<Impl>()) {
    // impl_ already exists here, which sqlChanged relies on: from now on each change of the SQL
    // text runs it.
    sql_.OnChange = [this] { sqlChanged(); };
    SetDatabase(db);
    SetTransaction(tr);
}

TIBCustomDataSet::~TIBCustomDataSet() {
    // An exception must not leave a destructor, so errors from Close are swallowed. The statements
    // are released next, while the database is still registered. The set stops listening before
    // ownedTr_ is destroyed, so that transaction has no client left to call back.
    try {
        Close();
    } catch (...) {
    }
    impl_.reset();
    spare_.reset();
    listenTo(nullptr);
    if (db_) db_->RemoveClient(this);
    if (ownedTr_) ownedTr_.reset();
}

// The fallback uses tr_ and not Transaction(), because Transaction() calls this method and the two
// would recurse.
TIBDatabase* TIBCustomDataSet::Database() const {
    if (db_) return db_;
    return tr_ ? tr_->DefaultDatabase() : nullptr;
}

// A statement belongs to the attachment it was prepared on, so the set is closed and unprepared
// before db_ changes.
void TIBCustomDataSet::SetDatabase(TIBDatabase* db) {
    if (db == db_) return;
    Close();
    Unprepare();
    if (db_) db_->RemoveClient(this);
    db_ = db;
    if (db_) db_->AddClient(this);
}

TIBTransaction* TIBCustomDataSet::Transaction() const {
    if (tr_) return tr_;
    TIBDatabase* db = Database();
    return db ? db->DefaultTransaction : nullptr;
}

// listening_ is kept apart from tr_ because the set may run in the database's default transaction
// while tr_ is null. execute passes whichever transaction it uses, so the end of that one closes
// the set.
void TIBCustomDataSet::listenTo(TIBTransaction* tr) {
    if (tr == listening_) return;
    if (listening_) listening_->RemoveClient(this);
    listening_ = tr;
    if (listening_) listening_->AddClient(this);
}

void TIBCustomDataSet::SetTransaction(TIBTransaction* tr) {
    if (tr == tr_) return;
    Close();
    tr_ = tr;
    listenTo(tr_);
}

TIBTransaction* TIBCustomDataSet::OwnTransaction(std::unique_ptr<TIBTransaction> tr) {
    // The order matters when an owned transaction is replaced: SetTransaction first closes the set
    // and stops listening to the old one, and only then does the assignment destroy it.
    SetTransaction(tr.get());
    ownedTr_ = std::move(tr);
    return tr_;
}

void TIBCustomDataSet::SetKeepPreviousStatement(bool b) {
    keepPrevious_ = b;
    if (!b) spare_.reset();
}

void TIBCustomDataSet::SetParamCheck(bool b) {
    paramCheck_ = b;
    sqlChanged();
}

void TIBCustomDataSet::sqlChanged() {
    if (Active()) Close();
    std::string text = sql_.Text();
    if (keepPrevious_) {
        // The statement of the text before stays prepared; the one kept for
        // this text, if any, comes back.
        impl_->closeCursor();
        std::unique_ptr<Impl> before = std::move(impl_);
        // With A prepared, setting B makes A's Impl the spare. Setting A again brings it back with
        // its statement, and B's takes its place if it was prepared, so alternating between two
        // texts prepares each once. A third text pushes the older spare out, which releases its
        // statement.
        if (spare_ && spare_->text == text && spare_->paramCheck == paramCheck_) impl_ = std::move(spare_);
        if (before->stmt) spare_ = std::move(before);
        if (!impl_) impl_ = std::make_unique<Impl>();
    } else {
        Unprepare();
    }
    // An Impl that came back with its statement keeps its own text and parse. With paramCheck_
    // false the text is sent as it is and names no parameters, so a ? in it makes Prepare throw on
    // the count.
    if (!impl_->stmt) {
        impl_->text = std::move(text);
        impl_->paramCheck = paramCheck_;
        impl_->parsed = paramCheck_ ? ParseParams(impl_->text) : TParsedSQL{impl_->text, {}};
    }
    // Values of parameters that keep their name are kept.
    static std::atomic<uint64_t> versoes{0};
    // The counter is shared by the data sets of the process and atomic, so a version number is not
    // given twice, even to two different sets.
    paramsVersion_ = ++versoes;
    TParams old;
    std::swap(old, params_);
    impl_->posParam.clear();
    // posParam is rebuilt even for a statement that came back, because it indexes the new params_.
    // For the names X, Y, X the list holds X and Y, and posParam becomes 0, 1, 0.
    for (const std::string& n : impl_->parsed.names) {
        TParam* p = params_.Add(n);
        if (TParam* o = old.FindParam(n)) *p = *o;
        for (int i = 0; i < params_.Count(); ++i)
            if (params_[i] == p) impl_->posParam.push_back(i);
    }
}

bool TIBCustomDataSet::Prepared() const { return impl_->stmt != nullptr; }

void TIBCustomDataSet::Prepare() {
    if (impl_->stmt) return;
    TIBDatabase* db = Database();
    if (!db) throw EDatabaseError("Banco de dados não atribuído" + (Name.empty() ? std::string() : " (" + Name + ")"));
    db->GarantirConectado();
    TIBTransaction* tr = Transaction();
    if (!tr) throw EDatabaseError("Transação não atribuída" + (Name.empty() ? std::string() : " (" + Name + ")"));
    if (tr->DefaultDatabase() == nullptr) tr->SetDefaultDatabase(db);
    tr->EnsureStarted();
    if (rtl::Trim(impl_->parsed.sql).empty()) throw EDatabaseError("Instrução SQL vazia");
    Impl& m = *impl_;
    m.codec = &db->Codec();
    m.att = db->Handle();
    fb::Status st;
    // The text is encoded as the data is, so literals and names in it reach the server in the
    // connection's character set. The length 0 passed below means that the text ends at its null
    // byte.
    std::string text = m.codec->FromUtf8(m.parsed.sql);
    m.stmt = m.att->prepare(&st, tr->Handle(), 0, text.c_str(), static_cast<unsigned>(db->SQLDialect),
                            IStatement::PREPARE_PREFETCH_METADATA);
    st.Check(m.codec);
    m.type = m.stmt->getType(&st);
    m.inDescribed = m.stmt->getInputMetadata(&st);
    m.outMeta = m.stmt->getOutputMetadata(&st);
    if (st.Failed()) {
        // The handles are released before the error is raised: Prepare returns at once when stmt
        // is set, so a half-described statement left behind would pass as a prepared one.
        m.release();
        st.Raise(m.codec);
    }
    unsigned inCount = m.inDescribed->getCount(&st);
    // bindInput fills the message by walking posParam, so the server's count of markers has to
    // match it exactly.
    if (inCount != m.posParam.size()) {
        m.release();
        throw EDatabaseError("A instrução SQL tem " + rtl::IntToStr(inCount) + " parâmetros e " +
                             rtl::IntToStr(static_cast<int64_t>(impl_->posParam.size())) + " foram nomeados");
    }
    m.describeInput();
    m.describeOutput();
}

void TIBCustomDataSet::prepareIfNeeded() {
    if (!impl_->stmt) Prepare();
}

// Drops the spare statement as well, so afterwards nothing is left prepared on the attachment. The
// text and its parse stay in impl_ for the next Prepare.
void TIBCustomDataSet::Unprepare() {
    if (Active()) Close();
    if (impl_) impl_->release();
    spare_.reset();
}

TIBSQLTypes TIBCustomDataSet::StatementType() {
    prepareIfNeeded();
    switch (impl_->type) {
    case isc_info_sql_stmt_select:
        return TIBSQLTypes::Select;
    case isc_info_sql_stmt_insert:
        return TIBSQLTypes::Insert;
    case isc_info_sql_stmt_update:
        return TIBSQLTypes::Update;
    case isc_info_sql_stmt_delete:
        return TIBSQLTypes::Delete;
    case isc_info_sql_stmt_ddl:
        return TIBSQLTypes::DDL;
    case isc_info_sql_stmt_exec_procedure:
        return TIBSQLTypes::ExecProcedure;
    case isc_info_sql_stmt_select_for_upd:
        return TIBSQLTypes::SelectForUpdate;
    case isc_info_sql_stmt_set_generator:
        return TIBSQLTypes::SetGenerator;
    case isc_info_sql_stmt_savepoint:
        return TIBSQLTypes::SavePoint;
    case isc_info_sql_stmt_start_trans:
        return TIBSQLTypes::StartTransaction;
    case isc_info_sql_stmt_commit:
        return TIBSQLTypes::Commit;
    case isc_info_sql_stmt_rollback:
        return TIBSQLTypes::Rollback;
    default:
        return TIBSQLTypes::Unknown;
    }
}

// The path to the server for both ExecSQL and InternalOpen. tra must hold the started transaction
// before bindInput, which may create blobs in it, and the previous cursor is closed before the
// statement runs again.
void TIBCustomDataSet::execute(bool forOpen) {
    // A statement prepared on an attachment since found dead is prepared
    // again on the next (the connection reconnecting on demand).
    if (TIBDatabase* db = Database()) db->DescartarSePerdida();
    prepareIfNeeded();
    Impl& m = *impl_;
    TIBTransaction* tr = Transaction();
    // Needed even though Prepare does the same: a prepared statement outlives its transaction, so
    // Prepare may have been skipped and the transaction ended since.
    tr->EnsureStarted();
    listenTo(tr);
    m.tra = tr->Handle();
    m.closeCursor();
    m.bindInput(params_);
    fb::Status& st = m.hot;
    st.Clear();
    IMessageMetadata* in = m.posParam.empty() ? nullptr : m.inMeta;
    void* inData = m.posParam.empty() ? nullptr : m.inBuf.data();
    if (m.isSelect()) {
        m.rs = m.stmt->openCursor(&st, m.tra, in, inData, m.outMeta, 0);
        st.Check(m.codec);
        // A select run through ExecSQL is executed, but its cursor is closed at once and no row is
        // kept.
        if (!forOpen) m.closeCursor();
    } else {
        bool hasOut = !m.cols.empty();
        m.stmt->execute(&st, m.tra, in, inData, hasOut ? m.outMeta : nullptr, hasOut ? m.outBuf.data() : nullptr);
        st.Check(m.codec);
        // The output row arrives in outBuf with the call itself and there is no cursor. The flag
        // lets FetchRecord hand that row out exactly once.
        m.singleRow = hasOut && forOpen;
    }
    m.executed = true;
}

void TIBCustomDataSet::ExecSQL() {
    if (Active()) Close();
    execute(false);
}

// Returns -1 when nothing was executed or the reply carries no counts; a select gives its own
// count, other statements the sum of inserts, updates and deletes. The reply is a code and a
// two-byte length, then entries of code, two-byte length and value, low byte first: an insert
// entry of length 4 with the bytes 3 0 0 0 means 3 rows.
int TIBCustomDataSet::RowsAffected() {
    Impl& m = *impl_;
    if (!m.stmt || !m.executed) return -1;
    const unsigned char items[] = {isc_info_sql_records, isc_info_end};
    unsigned char buf[128];
    fb::Status st;
    m.stmt->getInfo(&st, sizeof items, items, sizeof buf, buf);
    st.Check(m.codec);
    if (buf[0] != isc_info_sql_records) return -1;
    int64_t ins = 0, upd = 0, del = 0, sel = 0;
    const unsigned char* p = buf + 3;
    while (p < buf + sizeof buf && *p != isc_info_end) {
        unsigned char item = *p++;
        int len = p[0] | (p[1] << 8);
        p += 2;
        int64_t v = 0;
        for (int k = 0; k < len; ++k) v |= static_cast<int64_t>(p[k]) << (8 * k);
        p += len;
        if (item == isc_info_req_insert_count) ins = v;
        else if (item == isc_info_req_update_count) upd = v;
        else if (item == isc_info_req_delete_count) del = v;
        else if (item == isc_info_req_select_count) sel = v;
    }
    if (m.isSelect()) return static_cast<int>(sel);
    return static_cast<int>(ins + upd + del);
}

int TIBCustomDataSet::OutputColumnCount() {
    prepareIfNeeded();
    return static_cast<int>(impl_->cols.size());
}

std::string TIBCustomDataSet::Plan() {
    prepareIfNeeded();
    fb::Status st;
    const char* p = impl_->stmt->getPlan(&st, false);
    st.Check(impl_->codec);
    return p ? rtl::Trim(p) : std::string();
}

// Opens the set with its fields but without rows, through a flag that InternalOpen reads. The flag
// is cleared on failure too, or the next ordinary Open would come up empty.
void TIBCustomDataSet::OpenEmpty() {
    if (Active()) Close();
    openEmpty_ = true;
    try {
        Open();
    } catch (...) {
        openEmpty_ = false;
        throw;
    }
    openEmpty_ = false;
}

void TIBCustomDataSet::InternalOpen() {
    prepareIfNeeded();
    Impl& m = *impl_;
    if (m.cols.empty())
        throw EDatabaseError("A instrução SQL não retorna registros" + (Name.empty() ? std::string() : " (" + Name + ")"));
    if (openEmpty_) {
        // Bound to the transaction as an executed select is, so that ending
        // it closes the set the same way; no cursor, so no row is fetched.
        TIBTransaction* tr = Transaction();
        tr->EnsureStarted();
        listenTo(tr);
        m.closeCursor();
        m.singleRow = false;
    } else {
        execute(true);
    }
    // Fields from the columns.
    std::vector<TField*> colField(m.cols.size(), nullptr);
    // The columns are walked twice because BindFields comes in between: slots and null bits are
    // read only after it. A column without a field keeps a null entry in colField and gets no
    // Leitura, so its value is ignored at each fetch.
    for (unsigned i = 0; i < m.cols.size(); ++i) {
        const Impl::ColField& d = m.colFields[i];
        TField* existente = FindField(d.name);
        const bool existed = existente != nullptr;
        // Persistent fields take their columns by name (the look-up above);
        // without them the columns make the fields.
        TField* f = PersistentDataFields() ? (existente && !existente->Calculated() ? existente : nullptr)
                                           : AddDefaultField(d.name, d.type, d.size);
        if (f && !existed) {
            if (!d.origin.empty()) {
                f->Origin = d.origin;
                f->Required = d.required;
            }
        } else if (f && storageClass(f->DataType()) != storageClass(d.type)) {
            // A persistent field keeps its declared type when it reads the
            // column's values the same way (Integer for a smallint, Currency
            // for a numeric, DateTime for a date ...).
            throw EDatabaseError("Tipo do campo '" + d.name + "' incompatível com a coluna");
        }
        colField[i] = f;
    }
    BindFields();
    m.leituras.clear();
    for (unsigned i = 0; i < m.cols.size(); ++i) {
        const OutCol& c = m.cols[i];
        const TField* f = colField[i];
        if (!f) continue;
        Leitura l;
        l.ler = lerDe(c);
        l.offset = c.offset;
        l.nullOffset = c.nullOffset;
        l.length = c.length;
        l.slot = static_cast<unsigned>(FieldSlot(*f));
        // Null flags are packed 64 to a word, counted from NullBase(): the field with index 70
        // uses word NullBase() + 1 and bit 6.
        l.nullWord = static_cast<unsigned>(NullBase()) + static_cast<unsigned>(f->Index()) / 64;
        l.nullBit = uint64_t(1) << (f->Index() % 64);
        l.naoNulo = ~l.nullBit;
        // With scale -2, fator is 10^(4 - 2) = 100. With scale -6 the column is read as a double
        // and divisor is 1000000, so a stored 1500000 reads as 1.5.
        if (c.asCurrency) l.fator = pow10(4 + c.scale);
        if (c.scale != 0 && !c.asCurrency) l.divisor = static_cast<double>(pow10(-c.scale));
        l.coluna = f->Index() + 1;
        m.leituras.push_back(l);
    }
    m.umaPalavra = true;
    // With no bound column the loop does not run, so front() is not called on an empty list.
    for (const Leitura& l : m.leituras) m.umaPalavra &= l.nullWord == m.leituras.front().nullWord;
}

// The statement stays prepared, so opening again only executes it. leituras is built anew at each
// open, because it refers to the slots of the fields bound then.
void TIBCustomDataSet::InternalClose() {
    impl_->closeCursor();
    impl_->leituras.clear();
}

// Gives one row per call. At the end the cursor is closed and rs becomes null, so further calls
// also return false. After OpenEmpty there is neither a row waiting nor a cursor, so the first
// call already returns false.
bool TIBCustomDataSet::FetchRecord(TRecordBuffer& buf) {
    Impl& m = *impl_;
    if (m.singleRow) {
        m.singleRow = false;
        m.readRow(buf);
        return true;
    }
    if (!m.rs) return false;
    fb::Status& st = m.hot;
    st.Clear();
    int r = m.rs->fetchNext(&st, m.outBuf.data());
    if (r == IStatus::RESULT_NO_DATA) {
        m.closeCursor();
        return false;
    }
    if (r != IStatus::RESULT_OK) st.Raise(m.codec);
    m.readRow(buf);
    return true;
}

// A statement can be prepared while the set is not open, so closing is not enough: both Impls give
// up their statements before the attachment goes.
void TIBCustomDataSet::DatabaseDisconnecting() {
    Close();
    impl_->release();
    spare_.reset();
}

// A lost connection leaves the rows fetched (and a cached edit) where they
// are: the statement and its cursor go, prepared again on the next use.
void TIBCustomDataSet::DatabaseLost() {
    // Where the server can no longer be reached, close and free fail, and release() then gives up
    // the client's objects itself.
    impl_->release();
    spare_.reset();
}

// Its transaction went with the connection: so did the statements prepared
// on it (a set that names no connection of its own hears only this).
void TIBCustomDataSet::TransactionLost() {
    impl_->release();
    spare_.reset();
}

void TIBCustomDataSet::DatabaseFreed() {
    // rs and stmt are forgotten without a call, so that Impl's destructor does not use them once
    // the database object is gone.
    for (Impl* m : {impl_.get(), spare_.get()})
        if (m) {
            m->rs = nullptr;
            m->stmt = nullptr;
        }
    db_ = nullptr;
}

void TIBCustomDataSet::TransactionFreed(TIBTransaction* tr) {
    if (Active()) Close();
    // From here on Transaction() falls back on the database's default. Clearing listening_ keeps a
    // later listenTo from calling RemoveClient on a destroyed object.
    if (tr == tr_) tr_ = nullptr;
    if (tr == listening_) listening_ = nullptr;
}

void TIBCustomDataSet::TransactionEnding() {
    // Ending the transaction closes the cursor: the rows already fetched stay
    // readable only while the set is open, so the set closes as the original's.
    if (Active()) Close();
    // Covers a cursor held while the set is not active. The statement belongs to the attachment
    // and stays prepared; tra is cleared because that handle ends with the transaction, and
    // execute sets the next one.
    impl_->closeCursor();
    if (impl_->stmt) impl_->tra = nullptr;
}

}  // namespace db
