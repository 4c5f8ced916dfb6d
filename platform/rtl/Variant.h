#pragma once
// Variant: null, boolean, integer, 64-bit integer, double, Currency, TDateTime
// or text, with the original's conversions between them (text through the
// Brazilian settings; null to a number raises, null to text is "").
#include <cstdint>
#include <string>
#include <variant>

#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"

namespace rtl {

enum class TVarType { Null, Boolean, Integer, Int64, Double, Currency, DateTime, String };

class EVariantError : public EConvertError {
public:
    using EConvertError::EConvertError;
};

struct VarDate {   // tag to build a date Variant from a double
    TDateTime value;
};

class Variant {
public:
    Variant() = default;   // Null
    Variant(bool b) : type_(TVarType::Boolean), v_(b) {}
    Variant(int i) : type_(TVarType::Integer), v_(static_cast<int64_t>(i)) {}
    Variant(long i) : type_(TVarType::Int64), v_(static_cast<int64_t>(i)) {}
    Variant(long long i) : type_(TVarType::Int64), v_(static_cast<int64_t>(i)) {}
    Variant(double d) : type_(TVarType::Double), v_(d) {}
    Variant(Currency c) : type_(TVarType::Currency), v_(c) {}
    Variant(VarDate d) : type_(TVarType::DateTime), v_(d.value) {}
    Variant(const char* s) : type_(TVarType::String), v_(std::string(s ? s : "")) {}
    Variant(std::string s) : type_(TVarType::String), v_(std::move(s)) {}
    Variant(std::string_view s) : type_(TVarType::String), v_(std::string(s)) {}

    static Variant Null() { return Variant(); }
    static Variant FromDate(TDateTime d) { return Variant(VarDate{d}); }

    TVarType Type() const { return type_; }
    bool IsNull() const { return type_ == TVarType::Null; }

    bool AsBoolean() const;
    int AsInteger() const;
    int64_t AsInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    std::string AsString() const;

    // Equality as the original: numbers compare by value across types, text by
    // exact bytes, Null equals only Null.
    bool operator==(const Variant& o) const;
    bool operator!=(const Variant& o) const { return !(*this == o); }

private:
    TVarType type_ = TVarType::Null;
    std::variant<std::monostate, bool, int64_t, double, Currency, std::string> v_;
};

inline bool VarIsNull(const Variant& v) { return v.IsNull(); }
// Null -> def, otherwise v.
Variant VarToDef(const Variant& v, const Variant& def);
std::string VarToStr(const Variant& v);   // Null -> ""

}  // namespace rtl
