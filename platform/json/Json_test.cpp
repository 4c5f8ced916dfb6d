/*
 * Builds or parses JSON values through the public interface and compares the exact text they
 * write, so a change in key order, number form or escaping shows up as a failed string comparison.
 * Values travel both ways: text written by ToJSON is parsed again, and parsed text is written back
 * and must match. The typed getters are checked on converting, null and missing keys, and the
 * parser on malformed, too deeply nested and wrongly rooted input. The tests share no state, so
 * their order is free.
 */
#include "platform/json/Json.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/rtl/LocaleTest.h"

using namespace json;

namespace {

// AddPair returns the object itself, which is what lets the calls chain. Setting "a" again changes
// its value but leaves it between "z" and "m"; appending it instead would break callers that rely
// on a stable layout.
TEST(Json, KeysKeepInsertionOrderAndAreReplacedInPlace) {
    TJSONObject o;
    o.AddPair("z", 1).AddPair("a", "x").AddPair("m", true);
    o.AddPair("a", 2.5);
    EXPECT_EQ(o.ToJSON(), R"({"z":1,"a":2.5,"m":true})");
    EXPECT_TRUE(o.Remove("z"));
    EXPECT_FALSE(o.Remove("z"));
    o.AddObject("obj").AddPair("k", nullptr);
    TJSONArray& arr = o.AddArray("arr");
    // AddObject returns the new element, not the array, so from there the chain fills {"tres":3}.
    // The next element therefore has to start again from arr.
    arr.Add(1).Add("dois").AddObject().AddPair("tres", 3);
    arr.AddArray().Add(false);
    EXPECT_EQ(o.ToJSON(), R"({"a":2.5,"m":true,"obj":{"k":null},"arr":[1,"dois",{"tres":3},[false]]})");
    // Four keys remain: "a" and "m" from the start, then "obj" and "arr". With "z" removed, "a"
    // moves up to index 0.
    EXPECT_EQ(o.Count(), 4);
    EXPECT_EQ(o[0].first, "a");
}

// A getter falls back to its default in three cases: key missing, value null, or value not
// convertible. The string "42" does convert to a number and the number 7 to text, while "abc" as
// an int yields the default -1.
TEST(Json, TypedGettersGiveDefaultsForMissingOrUnconvertible) {
    TJSONObject o = TJSONObject::Parse(R"({"s":"abc","n":"42","i":7,"d":1.25,"b":true,"nul":null,"o":{"x":1},"a":[1]})");
    EXPECT_EQ(o.GetString("s"), "abc");
    EXPECT_EQ(o.GetString("missing", "def"), "def");
    EXPECT_EQ(o.GetString("nul", "def"), "def");
    EXPECT_EQ(o.GetString("i"), "7");
    EXPECT_EQ(o.GetInt("n"), 42);
    EXPECT_EQ(o.GetInt("s", -1), -1);
    EXPECT_EQ(o.GetInt64("i"), 7);
    EXPECT_EQ(o.GetInt("missing", 9), 9);
    EXPECT_DOUBLE_EQ(o.GetDouble("d"), 1.25);
    EXPECT_DOUBLE_EQ(o.GetDouble("i"), 7.0);
    EXPECT_DOUBLE_EQ(o.GetDouble("missing", 3.5), 3.5);
    EXPECT_TRUE(o.GetBoolean("b"));
    EXPECT_TRUE(o.GetBoolean("missing", true));
    ASSERT_NE(o.GetObject("o"), nullptr);
    EXPECT_EQ(o.GetObject("o")->GetInt("x"), 1);
    // GetObject and GetArray answer a wrong type with a null pointer, whereas AsObject on a value
    // of another type raises. Callers choose between testing and catching.
    EXPECT_EQ(o.GetObject("a"), nullptr);
    ASSERT_NE(o.GetArray("a"), nullptr);
    EXPECT_EQ((*o.GetArray("a"))[0].AsInt(), 1);
    EXPECT_THROW((*o.GetArray("a"))[1], EJSONError);
    EXPECT_THROW(o.Get("s").AsObject(), EJSONError);
    EXPECT_TRUE(o.Get("missing").IsNull());
}

// Each value sits beside the exact text it must produce. The two long integers guard against a
// detour through double: 9007199254740993 is 2^53 + 1, which a double cannot hold, and
// 18446744073709551615 is past the int64_t range. The Fixed cases cover rounding on the decimal
// value: 2.675 is stored slightly below itself, so rounding the binary value would give 2.67.
// 9.995 carries into a new digit, -0.001 loses its sign once it rounds to zero, and NaN, which
// JSON cannot express, becomes null.
TEST(Json, NumberFormats) {
    struct Case {
        TJSONValue v;
        const char* text;
    } cases[] = {
        {TJSONValue(10), "10"},
        {TJSONValue(std::string("abc").size()), "3"},
        {TJSONValue(18446744073709551615UL), "18446744073709551615"},
        {TJSONValue(-9007199254740993L), "-9007199254740993"},
        {TJSONValue(0.1), "0.1"},
        {TJSONValue(3.0), "3"},
        {TJSONValue(1e20), "1e+20"},
        {TJSONValue(1.0 / 3), "0.3333333333333333"},
        {TJSONValue::Fixed(10.5, 2), "10.50"},
        {TJSONValue::Fixed(2.675, 2), "2.68"},
        {TJSONValue::Fixed(-2.675, 2), "-2.68"},
        {TJSONValue::Fixed(0.125, 2), "0.13"},
        {TJSONValue::Fixed(9.995, 2), "10.00"},
        {TJSONValue::Fixed(-0.001, 2), "0.00"},
        {TJSONValue::Fixed(1234.5, 0), "1235"},
        {TJSONValue::Integer(-2.5), "-3"},
        {TJSONValue(std::nan("")), "null"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.ToJSON(), c.text);
}

// FromRaw counts ten-thousandths, so 125000 is 12.5 and 1 is 0.0001.
TEST(Json, MoneyIsWrittenAndReadByItsDecimalsNeverThroughABinaryFraction) {
    using rtl::Currency;
    // 12.345.678.901.234,5678 has more digits than a double holds.
    const Currency grande = Currency::FromRaw(123456789012345678);
    // Writing with two decimals rounds at 50 raw units: -50 is -0.005 and becomes -0.01, while -49
    // falls short and becomes 0.00 without a minus sign.
    struct Case {
        TJSONValue v;
        const char* text;
    } escritos[] = {
        {TJSONValue(Currency::FromRaw(125000)), "12.5"},
        {TJSONValue(Currency(100)), "100"},
        {TJSONValue(Currency::FromRaw(1)), "0.0001"},
        {TJSONValue(Currency::FromRaw(-150)), "-0.015"},
        {TJSONValue(Currency()), "0"},
        {TJSONValue(grande), "12345678901234.5678"},
        {TJSONValue::Fixed(Currency::FromRaw(150), 2), "0.02"},      // 0,015: halves away from zero
        {TJSONValue::Fixed(Currency::FromRaw(-50), 2), "-0.01"},
        {TJSONValue::Fixed(Currency::FromRaw(26750), 2), "2.68"},
        {TJSONValue::Fixed(Currency::FromRaw(-49), 2), "0.00"},
        {TJSONValue::Fixed(Currency(7), 2), "7.00"},
        {TJSONValue::Fixed(grande, 2), "12345678901234.57"},
    };
    for (const auto& c : escritos) EXPECT_EQ(c.v.ToJSON(), c.text);

    const TJSONObject o = TJSONObject::Parse(
        R"({"a":12345678901234.5678,"b":"0.1","c":1e2,"d":7,"e":-0.015,"f":"x","g":true,"h":null,"i":0.00005})");
    // Numbers, exponents and numeric strings are read; plain text, booleans, null and a missing
    // key give the default, here zero.
    const std::pair<const char*, Currency> lidos[] = {
        {"a", grande},           {"b", Currency::FromRaw(1000)}, {"c", Currency(100)},
        {"d", Currency(7)},      {"e", Currency::FromRaw(-150)}, {"f", Currency()},
        {"g", Currency()},       {"h", Currency()},              {"missing", Currency()},
        {"i", Currency()},   // half a ten-thousandth, to even
    };
    for (const auto& [chave, valor] : lidos) EXPECT_EQ(o.GetCurrency(chave), valor) << chave;
    // A default other than zero shows that "x" really takes the fallback and is not read as 0.
    EXPECT_EQ(o.GetCurrency("f", Currency(3)), Currency(3));
    // Read back from what was written, a value survives whole.
    EXPECT_EQ(TJSONObject::Parse("{\"v\":" + TJSONValue(grande).ToJSON() + "}").GetCurrency("v"), grande);
}

// A parsed number keeps its source text, so 1.50 keeps its last zero, 1E3 its capital letter and
// -0.0 its sign, though the getters still see 1.5 and 1000. Rebuilding the text from a double
// would lose all of that.
TEST(Json, ParsedNumbersAreWrittenAsTheyCame) {
    const char* text = R"({"a":1.50,"b":-0.0,"c":1E3,"d":18446744073709551615,"e":12,"f":2.5e-3})";
    const auto [c, br] = rtl::test::NosDoisLocales([&] {
        TJSONObject o = TJSONObject::Parse(text);
        EXPECT_DOUBLE_EQ(o.GetDouble("a"), 1.5);
        EXPECT_DOUBLE_EQ(o.GetDouble("f"), 0.0025);
        EXPECT_EQ(o.GetInt("c"), 1000);
        // Parsed, fixed and shortest-form output are joined into one string, so a decimal comma
        // slipping into any of them breaks the comparisons below.
        return ParseJSON(text).ToJSON() + " " + TJSONValue::Fixed(12.5, 2).ToJSON() + " " + TJSONValue(0.1).ToJSON();
    });
    EXPECT_EQ(c, std::string(text) + " 12.50 0.1");
    EXPECT_EQ(br, c);
}

TEST(Json, StringsAreEscapedAndRoundTrip) {
    TJSONObject o;
    // The space after \x01 matters: a hex escape takes every hex digit that follows, so a letter
    // such as "a" right behind it would become part of the character.
    o.AddPair("t", "aspas \" barra \\ nova\nlinha\ttab \x01 ação / fim");
    std::string s = o.ToJSON();
    // Quotes, backslashes and control characters are escaped; accented letters and the slash go
    // out as they are.
    EXPECT_EQ(s, R"({"t":"aspas \" barra \\ nova\nlinha\ttab \u0001 ação / fim"})");
    EXPECT_EQ(TJSONObject::Parse(s).GetString("t"), o.GetString("t"));
    EXPECT_EQ(TJSONObject::Parse(R"({"u":"\u00e7\ud83d\ude00"})").GetString("u"), "ç\xF0\x9F\x98\x80");
    EXPECT_EQ(QuoteJSON("a\"b"), "\"a\\\"b\"");
}

// Each malformed text must raise EJSONError with a message holding the given fragment; returning
// normally is reported as a failure with the text that got through.
TEST(Json, ParseErrorsAreClearAndRepeatedKeysReplace) {
    struct Case {
        const char* text;
        const char* fragment;
    } cases[] = {{R"({"a":1,})", "posição"}, {"", "JSON inválido"}, {"[1,2", "JSON inválido"}, {"{\"a\":tru}", "posição"}};
    for (const auto& c : cases) {
        try {
            ParseJSON(c.text);
            ADD_FAILURE() << c.text;
        } catch (const EJSONError& e) {
            EXPECT_NE(e.Message().find(c.fragment), std::string::npos) << e.Message();
        }
    }
    EXPECT_THROW(TJSONObject::Parse("[1]"), EJSONError);
    // Nesting has a limit somewhere between 500 levels, which must parse, and 100000, which must
    // end in an exception instead of exhausting the stack.
    EXPECT_THROW(ParseJSON(std::string(100000, '[') + std::string(100000, ']')), EJSONError);
    EXPECT_NO_THROW(ParseJSON(std::string(500, '[') + std::string(500, ']')));
    EXPECT_THROW(TJSONArray::Parse("{}"), EJSONError);
    // For a repeated key the last value wins but the first position stays, the same rule AddPair
    // follows.
    EXPECT_EQ(TJSONObject::Parse(R"({"a":1,"b":2,"a":3})").ToJSON(), R"({"a":3,"b":2})");
    TJSONArray big = TJSONArray::Parse(R"([{"a":[{"b":[1,2,{"c":{}}]}]},[],[[]],"x"])");
    EXPECT_EQ(big.ToJSON(), R"([{"a":[{"b":[1,2,{"c":{}}]}]},[],[[]],"x"])");
}

// A value holds its object through a unique_ptr, so copying has to clone the whole tree. The
// change is made one level down, in "in", because a copy that shared nested objects would pass a
// check on the top level alone.
TEST(Json, ValuesCopyDeeply) {
    TJSONObject a;
    a.AddObject("in").AddPair("x", 1);
    TJSONValue v(a);
    TJSONValue w = v;
    w.AsObject().GetObject("in")->AddPair("x", 2);
    EXPECT_EQ(v.ToJSON(), R"({"in":{"x":1}})");
    EXPECT_EQ(w.ToJSON(), R"({"in":{"x":2}})");
}

}  // namespace
