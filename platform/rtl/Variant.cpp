/*
 * Converts the value a variant holds to the type a caller asks for, and compares two variants.
 * Each conversion switches on type_ to know which alternative of v_ to read: Integer and Int64
 * share int64_t, Double and DateTime share double. AsInteger builds on AsInt64, AsDateTime on
 * AsDouble, and the comparison on both. Null and text that cannot be read end in castError, except
 * in AsString, which gives an empty text for Null; a number out of range ends in overflowError.
 * Both throw EVariantError.
 */
#include "platform/rtl/Variant.h"

#include <cmath>
#include <limits>

#include "platform/rtl/Format.h"
#include "platform/rtl/Math.h"
#include "platform/rtl/Strings.h"

namespace rtl {

namespace {

const char* typeName(TVarType t) {
    switch (t) {
    case TVarType::Null:
        return "Null";
    case TVarType::Boolean:
        return "Boolean";
    case TVarType::Integer:
        return "Integer";
    case TVarType::Int64:
        return "Int64";
    case TVarType::Double:
        return "Double";
    case TVarType::Currency:
        return "Currency";
    case TVarType::DateTime:
        return "Date";
    case TVarType::String:
        return "String";
    }
    return "?";
}

// Being noreturn, it can close a conversion function: a case that finds no value breaks out of the
// switch and lands here.
[[noreturn]] void castError(TVarType from, TVarType to) {
    throw EVariantError(std::string("Não foi possível converter variante do tipo (") +
                        typeName(from) + ") para o tipo (" + typeName(to) + ")");
}

[[noreturn]] void overflowError(TVarType from, TVarType to) {
    throw EVariantError(std::string("Estouro ao converter variante do tipo (") + typeName(from) +
                        ") para o tipo (" + typeName(to) + ")");
}

// Text to boolean as the platform reads it: "True"/"False" in any case, or a
// number (not zero is true).
bool textToBool(const std::string& s, bool& out) {
    // Only EConvertError becomes false; another exception passes through. On false, out is left
    // unset.
    try {
        out = StrToBool(s);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

}  // namespace

bool Variant::AsBoolean() const {
    switch (type_) {
    case TVarType::Boolean:
        return std::get<bool>(v_);
    case TVarType::Integer:
    case TVarType::Int64:
        return std::get<int64_t>(v_) != 0;
    case TVarType::Double:
    case TVarType::DateTime:
        return std::get<double>(v_) != 0;
    case TVarType::Currency:
        return !std::get<Currency>(v_).IsZero();
    case TVarType::String: {
        bool b;
        if (textToBool(std::get<std::string>(v_), b)) return b;
        break;
    }
    case TVarType::Null:
        break;
    }
    castError(type_, TVarType::Boolean);
}

int Variant::AsInteger() const {
    int64_t v = 0;
    try {
        v = AsInt64();
    } catch (const EVariantError&) {
        // AsInt64 names Int64 as the target, so for Null and text the error is raised again naming
        // Integer. This also turns an overflow met while reading text into a cast error.
        if (type_ == TVarType::Null || type_ == TVarType::String) castError(type_, TVarType::Integer);
        throw;
    }
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        overflowError(type_, TVarType::Integer);
    return static_cast<int>(v);
}

// Fractions round halves to even, as the platform's variant conversion does.
int64_t Variant::AsInt64() const {
    // The upper literal is rounded to 2^63 as a double, one more than int64_t holds, hence ">=";
    // -2^63 itself fits. Doubles that large have no fraction, so rounding afterwards cannot leave
    // the range.
    auto fromDouble = [this](double d) {
        if (!std::isfinite(d) || d >= 9223372036854775807.0 || d < -9223372036854775808.0)
            overflowError(type_, TVarType::Int64);
        return RoundHalfEven(d);
    };
    switch (type_) {
    case TVarType::Boolean:
        // True is -1, not 1, here and in AsDouble and AsCurrency.
        return std::get<bool>(v_) ? -1 : 0;
    case TVarType::Integer:
    case TVarType::Int64:
        return std::get<int64_t>(v_);
    case TVarType::Double:
    case TVarType::DateTime:
        return fromDouble(std::get<double>(v_));
    case TVarType::Currency:
        // Already rounded to no decimals, so Trunc only changes the type: 2,5 gives 2 and 3,5
        // gives 4.
        return RoundCurrHalfEven(std::get<Currency>(v_), 0).Trunc();
    case TVarType::String: {
        // The order matters. Reading as an integer first keeps all digits of a value such as
        // 9007199254740993, which a double cannot hold. Boolean comes last, so "1" gives 1 while
        // "True" gives -1.
        const std::string t = Trim(std::get<std::string>(v_));
        int64_t i;
        if (TryStrToInt64(t, i)) return i;
        double d;
        if (TryStrToFloat(t, d)) return fromDouble(d);
        bool b;
        if (textToBool(t, b)) return b ? -1 : 0;
        break;
    }
    case TVarType::Null:
        break;
    }
    castError(type_, TVarType::Int64);
}

double Variant::AsDouble() const {
    switch (type_) {
    case TVarType::Boolean:
        return std::get<bool>(v_) ? -1.0 : 0.0;
    case TVarType::Integer:
    case TVarType::Int64:
        return static_cast<double>(std::get<int64_t>(v_));
    case TVarType::Double:
    case TVarType::DateTime:
        return std::get<double>(v_);
    case TVarType::Currency:
        return std::get<Currency>(v_).ToDouble();
    // Text is read as a number only; there is no boolean step as in AsInt64.
    case TVarType::String: {
        double d;
        if (TryStrToFloat(Trim(std::get<std::string>(v_)), d)) return d;
        break;
    }
    case TVarType::Null:
        break;
    }
    castError(type_, TVarType::Double);
}

Currency Variant::AsCurrency() const {
    switch (type_) {
    case TVarType::Boolean:
        return Currency(std::get<bool>(v_) ? -1 : 0);
    case TVarType::Integer:
    case TVarType::Int64: {
        const int64_t i = std::get<int64_t>(v_);
        // Checked before multiplying, since signed overflow is undefined. With four decimals the
        // largest whole amount is 922337203685477.
        if (i > INT64_MAX / Currency::Scale || i < INT64_MIN / Currency::Scale)
            overflowError(type_, TVarType::Currency);
        return Currency::FromRaw(i * Currency::Scale);
    }
    case TVarType::Double:
    case TVarType::DateTime: {
        const double d = std::get<double>(v_);
        // NaN compares false with everything, so the limit alone would let it through. The limit
        // value itself is refused here, though the integer case above accepts it.
        if (!std::isfinite(d) || std::fabs(d) >= 922337203685477.0)
            overflowError(type_, TVarType::Currency);
        return Currency::FromDouble(d);
    }
    case TVarType::Currency:
        return std::get<Currency>(v_);
    case TVarType::String: {
        Currency c;
        if (TryStrToCurr(Trim(std::get<std::string>(v_)), c)) return c;
        break;
    }
    case TVarType::Null:
        break;
    }
    castError(type_, TVarType::Currency);
}

TDateTime Variant::AsDateTime() const {
    switch (type_) {
    case TVarType::String: {
        TDateTime d;
        if (TryStrToDateTime(Trim(std::get<std::string>(v_)), d)) return d;
        break;
    }
    // Kept apart from the default, where AsDouble would name Double as the target instead of
    // DateTime.
    case TVarType::Null:
        break;
    default:
        return AsDouble();
    }
    castError(type_, TVarType::DateTime);
}

std::string Variant::AsString() const {
    switch (type_) {
    case TVarType::Null:
        return std::string();
    case TVarType::Boolean:
        return std::get<bool>(v_) ? "True" : "False";
    case TVarType::Integer:
    case TVarType::Int64:
        return IntToStr(std::get<int64_t>(v_));
    case TVarType::Double:
        return FloatToStr(std::get<double>(v_));
    case TVarType::Currency:
        return CurrToStr(std::get<Currency>(v_));
    case TVarType::DateTime:
        return DateTimeToStr(std::get<double>(v_));
    case TVarType::String:
        return std::get<std::string>(v_);
    }
    return std::string();
}

bool Variant::operator==(const Variant& o) const {
    // Null equals only Null, not an empty text or zero. Past this line neither side is Null, which
    // the tests below rely on.
    if (type_ == TVarType::Null || o.type_ == TVarType::Null) return type_ == o.type_;
    // Two texts are compared character by character, even when both read as the same number.
    if (type_ == TVarType::String && o.type_ == TVarType::String)
        return std::get<std::string>(v_) == std::get<std::string>(o.v_);
    const bool integral = type_ != TVarType::Double && type_ != TVarType::DateTime &&
                          type_ != TVarType::Currency && type_ != TVarType::String;
    const bool oIntegral = o.type_ != TVarType::Double && o.type_ != TVarType::DateTime &&
                           o.type_ != TVarType::Currency && o.type_ != TVarType::String;
    // Compared as int64_t, because large values can become equal once rounded to double. A Boolean
    // counts as -1, so true equals -1 and differs from 1.
    if (integral && oIntegral) return AsInt64() == o.AsInt64();
    if (type_ == TVarType::Currency && o.type_ == TVarType::Currency)
        return std::get<Currency>(v_) == std::get<Currency>(o.v_);
    // Text against a number: equal when the text reads as that number.
    if (type_ == TVarType::String || o.type_ == TVarType::String) {
        const Variant& text = type_ == TVarType::String ? *this : o;
        double d;
        if (!TryStrToFloat(Trim(std::get<std::string>(text.v_)), d)) return false;
        // Takes the operand that is not text. It is neither Null nor String, so AsDouble cannot
        // throw; text that is no number has already answered false.
        return d == (type_ == TVarType::String ? o : *this).AsDouble();
    }
    // What remains is a mixed pair or two floating values, such as a Currency against an Integer,
    // and it is compared with the precision of a double.
    return AsDouble() == o.AsDouble();
}

// Only Null gives way to def; an empty text or a zero is returned as it is.
Variant VarToDef(const Variant& v, const Variant& def) { return v.IsNull() ? def : v; }

std::string VarToStr(const Variant& v) { return v.AsString(); }

}  // namespace rtl
