#pragma once
// JSON values, objects and arrays. Object keys keep their insertion order and
// a key set again is replaced in place; typed getters give a default for a
// missing (or null, or unconvertible) key; each number keeps how it is to be
// written (integer, fixed decimals, shortest form); output is compact.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/Currency.h"
#include "platform/rtl/Exception.h"

namespace json {

class EJSONError : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

enum class TJSONType { Null, Boolean, Number, String, Array, Object };

class TJSONObject;
class TJSONArray;

class TJSONValue {
public:
    TJSONValue();  // null
    TJSONValue(std::nullptr_t) : TJSONValue() {}
    TJSONValue(bool v);
    TJSONValue(int v) { SetInteger(v); }
    TJSONValue(long v) { SetInteger(v); }
    TJSONValue(long long v) { SetInteger(static_cast<int64_t>(v)); }
    TJSONValue(unsigned v) { SetInteger(v); }
    TJSONValue(unsigned long v) { SetUnsigned(v); }
    TJSONValue(unsigned long long v) { SetUnsigned(static_cast<unsigned long>(v)); }
    TJSONValue(double v);  // written in its shortest exact form
    // Money, written with its exact decimals ("12.5", "100", "0.0001"),
    // never through a binary fraction.
    TJSONValue(rtl::Currency v);
    TJSONValue(const char* v);
    TJSONValue(std::string v);
    TJSONValue(std::string_view v);
    TJSONValue(TJSONObject v);
    TJSONValue(TJSONArray v);
    ~TJSONValue();
    TJSONValue(const TJSONValue&);
    TJSONValue& operator=(const TJSONValue&);
    TJSONValue(TJSONValue&&) noexcept;
    TJSONValue& operator=(TJSONValue&&) noexcept;

    // A number written with exactly `decimals` decimals, rounded half away
    // from zero on its decimal value (2.675 with 2 decimals is "2.68").
    static TJSONValue Fixed(double v, int decimals);
    // Money with exactly `decimals` decimals, rounded half away from zero on
    // its exact value.
    static TJSONValue Fixed(rtl::Currency v, int decimals);
    // A number written as an integer (rounded half away from zero).
    static TJSONValue Integer(double v);

    TJSONType Type() const { return type_; }
    bool IsNull() const { return type_ == TJSONType::Null; }
    bool IsNumber() const { return type_ == TJSONType::Number; }
    bool IsString() const { return type_ == TJSONType::String; }
    bool IsObject() const { return type_ == TJSONType::Object; }
    bool IsArray() const { return type_ == TJSONType::Array; }
    bool IsBoolean() const { return type_ == TJSONType::Boolean; }

    // Conversions with a default for null and for values that do not convert
    // (a numeric string converts to a number, a number to its JSON text).
    std::string AsString(std::string_view def = {}) const;
    int64_t AsInt64(int64_t def = 0) const;
    int AsInt(int def = 0) const { return static_cast<int>(AsInt64(def)); }
    double AsDouble(double def = 0) const;
    // A number (or a numeric string) read from its decimal text, to the
    // ten-thousandth; the default for anything else or out of range.
    rtl::Currency AsCurrency(rtl::Currency def = {}) const;
    bool AsBoolean(bool def = false) const;

    // The contained object or array; raises EJSONError for another type.
    TJSONObject& AsObject();
    const TJSONObject& AsObject() const;
    TJSONArray& AsArray();
    const TJSONArray& AsArray() const;

    std::string ToJSON() const;
    void WriteTo(std::string& out) const;

private:
    friend class TJsonBuilder;
    enum class NumberKind : uint8_t { Integer, Shortest, Fixed, Raw };
    void SetInteger(int64_t v);
    void SetUnsigned(unsigned long v);

    TJSONType type_ = TJSONType::Null;
    NumberKind kind_ = NumberKind::Integer;
    bool bool_ = false;
    int decimals_ = 0;
    int64_t int_ = 0;
    double double_ = 0;
    std::string text_;  // string value, or the number as parsed
    std::unique_ptr<TJSONObject> object_;
    std::unique_ptr<TJSONArray> array_;
};

class TJSONObject {
public:
    using Pair = std::pair<std::string, TJSONValue>;

    // Sets the key: a new key goes at the end, an existing one keeps its place.
    TJSONObject& AddPair(std::string_view key, TJSONValue value);
    // A new empty object or array under the key, returned for filling.
    TJSONObject& AddObject(std::string_view key);
    TJSONArray& AddArray(std::string_view key);
    bool Remove(std::string_view key);
    void Clear() { pairs_.clear(); }

    bool Contains(std::string_view key) const { return Find(key) != nullptr; }
    const TJSONValue* Find(std::string_view key) const;
    TJSONValue* Find(std::string_view key);
    // The value under the key; a null value when missing.
    const TJSONValue& Get(std::string_view key) const;

    std::string GetString(std::string_view key, std::string_view def = {}) const;
    int64_t GetInt64(std::string_view key, int64_t def = 0) const;
    int GetInt(std::string_view key, int def = 0) const;
    double GetDouble(std::string_view key, double def = 0) const;
    rtl::Currency GetCurrency(std::string_view key, rtl::Currency def = {}) const;
    bool GetBoolean(std::string_view key, bool def = false) const;
    // Null when the key is missing or is not an object (array).
    const TJSONObject* GetObject(std::string_view key) const;
    TJSONObject* GetObject(std::string_view key);
    const TJSONArray* GetArray(std::string_view key) const;
    TJSONArray* GetArray(std::string_view key);

    int Count() const { return static_cast<int>(pairs_.size()); }
    const Pair& operator[](int i) const { return pairs_.at(static_cast<size_t>(i)); }
    std::vector<Pair>::const_iterator begin() const { return pairs_.begin(); }
    std::vector<Pair>::const_iterator end() const { return pairs_.end(); }

    std::string ToJSON() const;
    void WriteTo(std::string& out) const;
    // Raises EJSONError when the text is not valid JSON or not an object.
    static TJSONObject Parse(std::string_view text);

private:
    std::vector<Pair> pairs_;
};

class TJSONArray {
public:
    TJSONArray& Add(TJSONValue value);
    TJSONObject& AddObject();
    TJSONArray& AddArray();
    void Clear() { items_.clear(); }
    void Delete(int i);

    int Count() const { return static_cast<int>(items_.size()); }
    // Raises EJSONError out of range.
    const TJSONValue& operator[](int i) const;
    TJSONValue& operator[](int i);
    std::vector<TJSONValue>::const_iterator begin() const { return items_.begin(); }
    std::vector<TJSONValue>::const_iterator end() const { return items_.end(); }

    std::string ToJSON() const;
    void WriteTo(std::string& out) const;
    static TJSONArray Parse(std::string_view text);

private:
    std::vector<TJSONValue> items_;
};

// Parses any JSON text; raises EJSONError "JSON inválido: ... (posição N)".
TJSONValue ParseJSON(std::string_view text);

// The text as a JSON string literal, quotes included.
std::string QuoteJSON(std::string_view s);

}  // namespace json
