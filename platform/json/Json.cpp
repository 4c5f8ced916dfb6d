/*
 * Holds JSON as a tree of values, reads it from text and writes it back. ParseJSON feeds parser
 * events to a builder that places each value straight into the tree, and WriteTo walks the tree
 * recursively, appending to a single string. Numbers carry a kind that decides how they are
 * written, so amounts, large integers and parsed fractions keep their exact decimal text instead
 * of passing through a double. The typed getters of an object look the key up and let the value
 * convert itself, falling back to the caller's default.
 */
#include "platform/json/Json.h"

#include <nlohmann/json.hpp>

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace json {

namespace {

// Get returns a reference to this for an absent key, so a missing pair converts like a JSON null
// and yields the default.
const TJSONValue kNull;

// The shortest text that reads back as v ("0.1", "1e+300" as fixed digits).
std::string ShortestFixed(double v) {
    // Fixed notation can be long: 1e-300 is "0." followed by 300 digits, so this buffer is far
    // larger than the one in Shortest.
    char buf[400];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return std::string(buf, r.ptr);
}

std::string Shortest(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Rounds a plain decimal text ("-2.675") to `decimals` places, halves away
// from zero, and pads with zeros.
std::string RoundDecimalText(const std::string& text, int decimals) {
    bool negative = !text.empty() && text[0] == '-';
    std::string digits = negative ? text.substr(1) : text;
    size_t dot = digits.find('.');
    std::string intPart = dot == std::string::npos ? digits : digits.substr(0, dot);
    std::string frac = dot == std::string::npos ? std::string() : digits.substr(dot + 1);
    // The first dropped digit alone decides the rounding. For "-2.675" and 2 places it is '5', so
    // 267 becomes 268 and the result is "-2.68".
    bool roundUp = frac.size() > static_cast<size_t>(decimals) && frac[static_cast<size_t>(decimals)] >= '5';
    frac.resize(static_cast<size_t>(decimals), '0');
    std::string all = intPart + frac;
    if (roundUp) {
        int i = static_cast<int>(all.size()) - 1;
        for (; i >= 0; --i) {
            if (all[static_cast<size_t>(i)] == '9') {
                all[static_cast<size_t>(i)] = '0';
            } else {
                ++all[static_cast<size_t>(i)];
                break;
            }
        }
        // The carry ran through every digit: "9.99" to 1 place goes from "99" to "00", then "100",
        // which is cut into "10.0".
        if (i < 0) all.insert(all.begin(), '1');
    }
    std::string r = all.substr(0, all.size() - static_cast<size_t>(decimals));
    if (decimals > 0) r += "." + all.substr(all.size() - static_cast<size_t>(decimals));
    // A negative amount that rounds to nothing loses its sign: "-0.004" to 2 places is "0.00", not
    // "-0.00".
    bool zero = r.find_first_not_of("0.") == std::string::npos;
    return (negative && !zero) ? "-" + r : r;
}

// The exact decimal text of an amount, trailing zeros dropped.
std::string MoneyText(rtl::Currency c) {
    const int64_t raw = c.Raw();
    // Negated as unsigned because the lowest int64 has no positive counterpart and negating it as
    // signed would overflow.
    const uint64_t u = raw < 0 ? 0 - static_cast<uint64_t>(raw) : static_cast<uint64_t>(raw);
    std::string r = raw < 0 ? "-" : "";
    r += std::to_string(u / rtl::Currency::Scale);
    unsigned frac = static_cast<unsigned>(u % rtl::Currency::Scale);
    if (frac) {
        // Four digits with leading zeros kept, so a fraction of 2500 becomes "2500" and then "25",
        // and 50 becomes "0050" and then "005".
        char d[5] = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                     char('0' + frac % 10), 0};
        std::string f(d);
        f.erase(f.find_last_not_of('0') + 1);
        r += "." + f;
    }
    return r;
}

// Copies unescaped stretches in one piece: start marks the first byte not yet written, and only a
// quote, a backslash or a byte below 0x20 ends a stretch. Bytes from 0x80 up pass unchanged, so
// UTF-8 text stays as it is.
void AppendQuoted(std::string& out, std::string_view s) {
    static const char* hex = "0123456789abcdef";
    out += '"';
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x20 && c != '"' && c != '\\') continue;
        out.append(s.data() + start, i - start);
        start = i + 1;
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                out += "\\u00";
                out += hex[c >> 4];
                out += hex[c & 15];
        }
    }
    out.append(s.data() + start, s.size() - start);
    out += '"';
}

// The whole text must be the number: "12a", " 12" and "" are refused. A refused "12a" may still
// have set out to 12, so use it only when the result is true.
bool ParseInt64(std::string_view s, int64_t& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

// from_chars also accepts "inf" and "nan", which is why AsInt64 checks the result with isfinite
// before casting.
bool ParseDouble(std::string_view s, double& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

}  // namespace

// ---------------------------------------------------------------- TJSONValue

TJSONValue::TJSONValue() = default;
TJSONValue::~TJSONValue() = default;
TJSONValue::TJSONValue(bool v) : type_(TJSONType::Boolean), bool_(v) {}
TJSONValue::TJSONValue(double v) : type_(TJSONType::Number), kind_(NumberKind::Shortest), double_(v) {}
// A null pointer becomes an empty string, not a JSON null.
TJSONValue::TJSONValue(const char* v) : type_(TJSONType::String), text_(v ? v : "") {}
TJSONValue::TJSONValue(std::string v) : type_(TJSONType::String), text_(std::move(v)) {}
TJSONValue::TJSONValue(std::string_view v) : type_(TJSONType::String), text_(v) {}
TJSONValue::TJSONValue(TJSONObject v)
    : type_(TJSONType::Object), object_(std::make_unique<TJSONObject>(std::move(v))) {}
TJSONValue::TJSONValue(TJSONArray v) : type_(TJSONType::Array), array_(std::make_unique<TJSONArray>(std::move(v))) {}

// A deep copy: the whole subtree is duplicated, so the two values share no object or list
// afterwards.
TJSONValue::TJSONValue(const TJSONValue& o)
    : type_(o.type_), kind_(o.kind_), bool_(o.bool_), decimals_(o.decimals_), int_(o.int_), double_(o.double_),
      text_(o.text_),
      object_(o.object_ ? std::make_unique<TJSONObject>(*o.object_) : nullptr),
      array_(o.array_ ? std::make_unique<TJSONArray>(*o.array_) : nullptr) {}

TJSONValue& TJSONValue::operator=(const TJSONValue& o) {
    if (this != &o) {
        // The copy is complete before anything here is released, so assigning a value from inside
        // this one's own tree works, and a failed allocation leaves this value unchanged.
        TJSONValue copy(o);
        *this = std::move(copy);
    }
    return *this;
}

// A moved-from object or list keeps its type_ while its pointer is null. Give it a new value
// before using it again, since WriteTo follows that pointer unchecked.
TJSONValue::TJSONValue(TJSONValue&&) noexcept = default;
TJSONValue& TJSONValue::operator=(TJSONValue&&) noexcept = default;

void TJSONValue::SetInteger(int64_t v) {
    type_ = TJSONType::Number;
    kind_ = NumberKind::Integer;
    int_ = v;
    double_ = static_cast<double>(v);
}

void TJSONValue::SetUnsigned(unsigned long v) {
    // Up to 9223372036854775807 the value fits an int64 and stays an Integer. Above that double_
    // is only an approximation, and the text is what gets written.
    if (v <= static_cast<unsigned long>(std::numeric_limits<int64_t>::max())) {
        SetInteger(static_cast<int64_t>(v));
        return;
    }
    type_ = TJSONType::Number;
    kind_ = NumberKind::Raw;  // beyond int64: kept exact as text
    double_ = static_cast<double>(v);
    text_ = std::to_string(v);
}

// Rounding waits until the value is written: AsDouble still gives v in full, while AsString and
// AsCurrency see the rounded text. Negative decimals count as 0.
TJSONValue TJSONValue::Fixed(double v, int decimals) {
    TJSONValue r(v);
    r.kind_ = NumberKind::Fixed;
    r.decimals_ = decimals < 0 ? 0 : decimals;
    return r;
}

// The text carries the exact amount for writing and for AsCurrency; double_ serves the conversions
// to double and integer.
TJSONValue::TJSONValue(rtl::Currency v)
    : type_(TJSONType::Number), kind_(NumberKind::Raw), double_(v.ToDouble()), text_(MoneyText(v)) {}

TJSONValue TJSONValue::Fixed(rtl::Currency v, int decimals) {
    TJSONValue r(v);
    // Rounds the decimal text, not the double: 1.255 to 2 places is written "1.26". double_ keeps
    // the unrounded amount.
    r.text_ = RoundDecimalText(r.text_, decimals < 0 ? 0 : decimals);
    return r;
}

TJSONValue TJSONValue::Integer(double v) {
    // Written without a decimal point, halves away from zero: 2.5 comes out as "3" and -0.4 as
    // "0".
    TJSONValue r = Fixed(v, 0);
    return r;
}

// A string comes back without quotes; numbers, booleans, objects and lists come back as their JSON
// text. The default is used for null alone.
std::string TJSONValue::AsString(std::string_view def) const {
    switch (type_) {
        case TJSONType::String: return text_;
        case TJSONType::Null: return std::string(def);
        default: return ToJSON();
    }
}

int64_t TJSONValue::AsInt64(int64_t def) const {
    switch (type_) {
        case TJSONType::Number:
            if (kind_ == NumberKind::Integer) return int_;
            // 9.2e18 lies just under the int64 limit of about 9.223e18; casting a double outside
            // the range is undefined, so such values give the default. Others are cut toward zero,
            // 3.9 to 3.
            if (!std::isfinite(double_) || std::fabs(double_) >= 9.2e18) return def;
            return static_cast<int64_t>(double_);
        case TJSONType::String: {
            int64_t v;
            // Tried before the double so that integers above 2^53 keep every digit; texts such as
            // "12.7" or "1e3" fall through and give 12 and 1000.
            if (ParseInt64(text_, v)) return v;
            double d;
            if (ParseDouble(text_, d) && std::isfinite(d) && std::fabs(d) < 9.2e18) return static_cast<int64_t>(d);
            return def;
        }
        case TJSONType::Boolean: return bool_ ? 1 : 0;
        default: return def;
    }
}

double TJSONValue::AsDouble(double def) const {
    switch (type_) {
        case TJSONType::Number: return kind_ == NumberKind::Integer ? static_cast<double>(int_) : double_;
        case TJSONType::String: {
            double d;
            return ParseDouble(text_, d) ? d : def;
        }
        case TJSONType::Boolean: return bool_ ? 1 : 0;
        default: return def;
    }
}

rtl::Currency TJSONValue::AsCurrency(rtl::Currency def) const {
    std::string text;
    if (type_ == TJSONType::Number) {
        // A number that is not finite would be written as "null", which is no amount. Raw numbers
        // are read from their text, so double_ is not consulted for them.
        if (kind_ != NumberKind::Raw && !std::isfinite(double_)) return def;
        // Going through the decimal text keeps the digits as written, where a conversion from the
        // double could bring in its binary error.
        text = ToJSON();
    } else if (type_ == TJSONType::String) {
        text = rtl::Trim(text_);
    } else {
        return def;
    }
    rtl::Currency c;
    return rtl::TryStrToCurr(text, c, rtl::InvariantFormatSettings()) ? c : def;
}

bool TJSONValue::AsBoolean(bool def) const {
    switch (type_) {
        case TJSONType::Boolean: return bool_;
        case TJSONType::String:
            // The match is exact and in lower case: "True" or "1" as text gives the default,
            // whereas the number 1 is true.
            if (text_ == "true") return true;
            if (text_ == "false") return false;
            return def;
        case TJSONType::Number: return AsDouble() != 0;
        default: return def;
    }
}

TJSONObject& TJSONValue::AsObject() {
    // Tests the pointer instead of type_, so a moved-from object also throws here.
    if (!object_) throw EJSONError("Valor JSON não é um objeto");
    return *object_;
}
const TJSONObject& TJSONValue::AsObject() const {
    if (!object_) throw EJSONError("Valor JSON não é um objeto");
    return *object_;
}
TJSONArray& TJSONValue::AsArray() {
    if (!array_) throw EJSONError("Valor JSON não é uma lista");
    return *array_;
}
const TJSONArray& TJSONValue::AsArray() const {
    if (!array_) throw EJSONError("Valor JSON não é uma lista");
    return *array_;
}

std::string TJSONValue::ToJSON() const {
    std::string out;
    WriteTo(out);
    return out;
}

void TJSONValue::WriteTo(std::string& out) const {
    switch (type_) {
        case TJSONType::Null: out += "null"; break;
        case TJSONType::Boolean: out += bool_ ? "true" : "false"; break;
        case TJSONType::String: AppendQuoted(out, text_); break;
        case TJSONType::Object: object_->WriteTo(out); break;
        case TJSONType::Array: array_->WriteTo(out); break;
        case TJSONType::Number:
            if (kind_ == NumberKind::Integer) {
                out += std::to_string(int_);
            } else if (kind_ == NumberKind::Raw) {
                out += text_;
            } else if (!std::isfinite(double_)) {
                out += "null";  // JSON has no NaN or infinity
            } else if (kind_ == NumberKind::Fixed) {
                // Starts from the shortest text, not the binary value: 2.675 is stored slightly
                // below that, yet its text ends in 5 and it is written "2.68" with 2 decimals.
                out += RoundDecimalText(ShortestFixed(double_), decimals_);
            } else {
                double intPart;
                // Whole numbers below 1e15 are forced into plain digits, because the shortest form
                // of 100000 would be "1e+05".
                if (std::modf(double_, &intPart) == 0 && std::fabs(double_) < 1e15) out += ShortestFixed(double_);
                else out += Shortest(double_);
            }
            break;
    }
}

// ---------------------------------------------------------------- TJSONObject

TJSONObject& TJSONObject::AddPair(std::string_view key, TJSONValue value) {
    // An existing key keeps its position and gets the new value, so keys stay unique and are
    // written in the order they were first added.
    if (TJSONValue* v = Find(key)) *v = std::move(value);
    else pairs_.emplace_back(std::string(key), std::move(value));
    return *this;
}

TJSONObject& TJSONObject::AddObject(std::string_view key) {
    // An earlier value under this key is discarded, even if it was an object. The reference
    // returned points to the heap object the value owns, so it outlives later additions but not
    // the removal or replacement of this key.
    AddPair(key, TJSONValue(TJSONObject()));
    return Find(key)->AsObject();
}

TJSONArray& TJSONObject::AddArray(std::string_view key) {
    AddPair(key, TJSONValue(TJSONArray()));
    return Find(key)->AsArray();
}

bool TJSONObject::Remove(std::string_view key) {
    for (auto it = pairs_.begin(); it != pairs_.end(); ++it)
        if (it->first == key) {
            pairs_.erase(it);
            return true;
        }
    return false;
}

// A linear search by exact bytes. A key holding JSON null is found, while an absent key gives
// nullptr; through Get the two look the same.
const TJSONValue* TJSONObject::Find(std::string_view key) const {
    for (const auto& p : pairs_)
        if (p.first == key) return &p.second;
    return nullptr;
}

TJSONValue* TJSONObject::Find(std::string_view key) {
    for (auto& p : pairs_)
        if (p.first == key) return &p.second;
    return nullptr;
}

const TJSONValue& TJSONObject::Get(std::string_view key) const {
    const TJSONValue* v = Find(key);
    return v ? *v : kNull;
}

std::string TJSONObject::GetString(std::string_view key, std::string_view def) const { return Get(key).AsString(def); }
int64_t TJSONObject::GetInt64(std::string_view key, int64_t def) const { return Get(key).AsInt64(def); }
int TJSONObject::GetInt(std::string_view key, int def) const { return Get(key).AsInt(def); }
double TJSONObject::GetDouble(std::string_view key, double def) const { return Get(key).AsDouble(def); }
rtl::Currency TJSONObject::GetCurrency(std::string_view key, rtl::Currency def) const {
    return Get(key).AsCurrency(def);
}
bool TJSONObject::GetBoolean(std::string_view key, bool def) const { return Get(key).AsBoolean(def); }

// A missing key and a value of another type both give nullptr, so callers can test the result
// where AsObject would throw.
const TJSONObject* TJSONObject::GetObject(std::string_view key) const {
    const TJSONValue* v = Find(key);
    return v && v->IsObject() ? &v->AsObject() : nullptr;
}
TJSONObject* TJSONObject::GetObject(std::string_view key) {
    TJSONValue* v = Find(key);
    return v && v->IsObject() ? &v->AsObject() : nullptr;
}
const TJSONArray* TJSONObject::GetArray(std::string_view key) const {
    const TJSONValue* v = Find(key);
    return v && v->IsArray() ? &v->AsArray() : nullptr;
}
TJSONArray* TJSONObject::GetArray(std::string_view key) {
    TJSONValue* v = Find(key);
    return v && v->IsArray() ? &v->AsArray() : nullptr;
}

std::string TJSONObject::ToJSON() const {
    std::string out;
    WriteTo(out);
    return out;
}

void TJSONObject::WriteTo(std::string& out) const {
    out += '{';
    bool first = true;
    for (const auto& p : pairs_) {
        if (!first) out += ',';
        first = false;
        AppendQuoted(out, p.first);
        out += ':';
        p.second.WriteTo(out);
    }
    out += '}';
}

TJSONObject TJSONObject::Parse(std::string_view text) {
    TJSONValue v = ParseJSON(text);
    if (!v.IsObject()) throw EJSONError("JSON inválido: era esperado um objeto");
    // Moved out of the local value, so the parsed tree is handed over without a deep copy.
    return std::move(v.AsObject());
}

// ---------------------------------------------------------------- TJSONArray

TJSONArray& TJSONArray::Add(TJSONValue value) {
    items_.push_back(std::move(value));
    return *this;
}

TJSONObject& TJSONArray::AddObject() {
    // The new object lives on the heap behind its item, so the reference stays good while the list
    // grows.
    items_.emplace_back(TJSONObject());
    return items_.back().AsObject();
}

TJSONArray& TJSONArray::AddArray() {
    items_.emplace_back(TJSONArray());
    return items_.back().AsArray();
}

void TJSONArray::Delete(int i) {
    if (i < 0 || i >= Count()) throw EJSONError("Índice fora da lista JSON: " + std::to_string(i));
    // Later items move down by one, so a loop that deletes as it goes should run from the end.
    items_.erase(items_.begin() + i);
}

const TJSONValue& TJSONArray::operator[](int i) const {
    if (i < 0 || i >= Count()) throw EJSONError("Índice fora da lista JSON: " + std::to_string(i));
    return items_[static_cast<size_t>(i)];
}

TJSONValue& TJSONArray::operator[](int i) {
    if (i < 0 || i >= Count()) throw EJSONError("Índice fora da lista JSON: " + std::to_string(i));
    return items_[static_cast<size_t>(i)];
}

std::string TJSONArray::ToJSON() const {
    std::string out;
    WriteTo(out);
    return out;
}

void TJSONArray::WriteTo(std::string& out) const {
    out += '[';
    for (size_t i = 0; i < items_.size(); ++i) {
        if (i) out += ',';
        items_[i].WriteTo(out);
    }
    out += ']';
}

TJSONArray TJSONArray::Parse(std::string_view text) {
    TJSONValue v = ParseJSON(text);
    if (!v.IsArray()) throw EJSONError("JSON inválido: era esperada uma lista");
    return std::move(v.AsArray());
}

// ---------------------------------------------------------------- parsing

// Builds values straight from the parser's events (no intermediate tree).
class TJsonBuilder : public nlohmann::json_sax<nlohmann::json> {
public:
    // stack_ holds pointers into this tree, so the builder must stay where it is until parsing
    // ends.
    TJSONValue root;
    // Stays empty unless parse_error or TooDeep sets it; ParseJSON then falls back to a general
    // message.
    std::string error;

    bool null() override { return Put(TJSONValue()); }
    bool boolean(bool v) override { return Put(TJSONValue(v)); }
    // The parser reports negative integers here and the others through number_unsigned, which
    // reaches beyond the int64 range.
    bool number_integer(number_integer_t v) override { return Put(TJSONValue(static_cast<long>(v))); }
    bool number_unsigned(number_unsigned_t v) override { return Put(TJSONValue(static_cast<unsigned long>(v))); }
    bool number_float(number_float_t v, const string_t& s) override {
        // The double serves the arithmetic conversions; the text keeps what the double cannot,
        // such as the last zero of "1.10".
        TJSONValue n(v);
        n.kind_ = TJSONValue::NumberKind::Raw;  // written again as it came
        // The parser hands the text with the C library's decimal point in
        // place of the "." it read (a "," in the users' locale): put it back.
        n.text_ = s;
        for (char& c : n.text_)
            if ((c < '0' || c > '9') && c != '-' && c != '+' && c != 'e' && c != 'E') c = '.';
        return Put(std::move(n));
    }
    bool string(string_t& s) override { return Put(TJSONValue(std::move(s))); }
    bool binary(binary_t&) override { return false; }
    // Nesting beyond this is refused: the tree is freed and written recursively.
    static constexpr size_t kMaxDepth = 512;

    bool start_object(std::size_t) override {
        // The root container counts as the first level, so 512 levels are accepted and the 513th
        // is refused.
        if (stack_.size() >= kMaxDepth) return TooDeep();
        // The empty object is attached to its parent before its members arrive. The parent takes
        // no other value until this one closes, so the pointer pushed here stays valid meanwhile.
        TJSONValue* v = Place(TJSONValue(TJSONObject()));
        stack_.push_back(v);
        return v != nullptr;
    }
    bool key(string_t& k) override {
        // Kept until the value arrives. Keys of a nested object may overwrite it, because that
        // object was already placed under its own key when it started.
        key_ = std::move(k);
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        if (stack_.size() >= kMaxDepth) return TooDeep();
        TJSONValue* v = Place(TJSONValue(TJSONArray()));
        stack_.push_back(v);
        return v != nullptr;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& ex) override {
        // Drops everything up to the first ": ", so for the sample below only "syntax error ..."
        // remains, followed by the byte position.
        std::string what = ex.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        auto colon = what.find(": ");
        std::string detail = colon == std::string::npos ? what : what.substr(colon + 2);
        error = "JSON inválido: " + detail + " (posição " + std::to_string(position) + ")";
        (void)token;
        return false;
    }

private:
    // Returning false from an event stops the parser without a call to parse_error, so the message
    // set here is the one ParseJSON throws.
    bool TooDeep() {
        error = "JSON inválido: mais de " + std::to_string(kMaxDepth) + " níveis de objetos e listas";
        return false;
    }
    bool Put(TJSONValue v) { return Place(std::move(v)) != nullptr; }

    // Stores v at the root, at the end of the open list, or under key_ in the open object, and
    // returns its address in the tree so that a container can be pushed on stack_.
    TJSONValue* Place(TJSONValue v) {
        if (stack_.empty()) {
            root = std::move(v);
            return &root;
        }
        TJSONValue* top = stack_.back();
        if (top->IsArray()) {
            TJSONArray& a = top->AsArray();
            a.Add(std::move(v));
            return &a[a.Count() - 1];
        }
        TJSONObject& o = top->AsObject();
        o.AddPair(key_, std::move(v));  // a repeated key is replaced in place
        return o.Find(key_);
    }

    // The open containers from the root inward; empty before the first container opens, which is
    // how Place recognises the root value.
    std::vector<TJSONValue*> stack_;
    std::string key_;
};

TJSONValue ParseJSON(std::string_view text) {
    TJsonBuilder b;
    // The last argument asks for strict parsing: anything but whitespace after the first value is
    // an error, so "{} x" is refused.
    bool ok = nlohmann::json::sax_parse(text.begin(), text.end(), &b, nlohmann::json::input_format_t::json, true);
    if (!ok) throw EJSONError(b.error.empty() ? "JSON inválido" : b.error);
    return std::move(b.root);
}

std::string QuoteJSON(std::string_view s) {
    std::string out;
    // Room for the two quotes; the string grows further only when characters need escaping.
    out.reserve(s.size() + 2);
    AppendQuoted(out, s);
    return out;
}

}  // namespace json
