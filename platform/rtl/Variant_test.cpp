/*
 * Checks the public behaviour of Variant: the type tag each constructor sets, the conversions out
 * of it and equality across types. Each test builds its own values and shares no state, so order
 * does not matter. Expected texts use the Brazilian format, with a decimal comma and
 * day/month/year dates.
 */
#include "platform/rtl/Variant.h"

#include <gtest/gtest.h>

#include "platform/rtl/Format.h"

using namespace rtl;

namespace {

// Integer and Int64 share one int64_t alternative, and Double and DateTime may share one as well,
// so only the tag tells them apart.
TEST(Variant, TypesOfTheConstructors) {
    EXPECT_EQ(Variant().Type(), TVarType::Null);
    EXPECT_EQ(Variant(true).Type(), TVarType::Boolean);
    EXPECT_EQ(Variant(5).Type(), TVarType::Integer);
    EXPECT_EQ(Variant(5LL).Type(), TVarType::Int64);
    EXPECT_EQ(Variant(1.5).Type(), TVarType::Double);
    EXPECT_EQ(Variant(Currency(2)).Type(), TVarType::Currency);
    EXPECT_EQ(Variant::FromDate(45000).Type(), TVarType::DateTime);
    EXPECT_EQ(Variant("x").Type(), TVarType::String);
    EXPECT_TRUE(VarIsNull(Variant::Null()));
}

TEST(Variant, NullConvertsOnlyToText) {
    const Variant n;
    EXPECT_EQ(n.AsString(), "");
    EXPECT_EQ(VarToStr(n), "");
    EXPECT_THROW(n.AsInteger(), EVariantError);
    EXPECT_THROW(n.AsInt64(), EVariantError);
    EXPECT_THROW(n.AsDouble(), EVariantError);
    EXPECT_THROW(n.AsCurrency(), EVariantError);
    EXPECT_THROW(n.AsDateTime(), EVariantError);
    EXPECT_THROW(n.AsBoolean(), EVariantError);
    // Catching the base class shows that handlers for EConvertError also receive variant errors.
    // If nothing were thrown this block would pass silently; the EXPECT_THROW for AsInteger above
    // covers that case.
    try {
        n.AsInteger();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Não foi possível converter variante do tipo (Null) para o tipo (Integer)");
    }
    EXPECT_EQ(VarToDef(n, 7).AsInteger(), 7);
    EXPECT_EQ(VarToDef(3, 7).AsInteger(), 3);
}

TEST(Variant, NumbersToText) {
    EXPECT_EQ(Variant(-42).AsString(), "-42");
    EXPECT_EQ(Variant(9000000000LL).AsString(), "9000000000");
    EXPECT_EQ(Variant(1.5).AsString(), "1,5");
    // The raw value counts ten-thousandths, so 12345 is 1,2345.
    EXPECT_EQ(Variant(Currency::FromRaw(12345)).AsString(), "1,2345");
    EXPECT_EQ(Variant(true).AsString(), "True");
    EXPECT_EQ(Variant(false).AsString(), "False");
    EXPECT_EQ(Variant::FromDate(EncodeDateTime(2024, 3, 5, 14, 7, 9, 0)).AsString(), "05/03/2024 14:07:09");
    // A date whose time is midnight gives the date alone, without 00:00:00.
    EXPECT_EQ(Variant::FromDate(EncodeDate(2024, 3, 5)).AsString(), "05/03/2024");
}

TEST(Variant, TextToNumbersWithBrazilianSettings) {
    EXPECT_EQ(Variant("42").AsInteger(), 42);
    EXPECT_EQ(Variant(" 42 ").AsInt64(), 42);
    EXPECT_EQ(Variant("2,5").AsInteger(), 2);    // halves to even
    EXPECT_EQ(Variant("3,5").AsInteger(), 4);
    EXPECT_DOUBLE_EQ(Variant("1,25").AsDouble(), 1.25);
    EXPECT_EQ(Variant("10,5").AsCurrency(), Currency::FromRaw(105000));
    EXPECT_EQ(Variant("05/03/2024").AsDateTime(), EncodeDate(2024, 3, 5));
    EXPECT_TRUE(Variant("True").AsBoolean());
    EXPECT_FALSE(Variant("false").AsBoolean());
    // Text that is neither True nor False is taken as a number, and nonzero means true.
    EXPECT_TRUE(Variant("2").AsBoolean());
    EXPECT_FALSE(Variant("0").AsBoolean());
    // Each text must fail in all five conversions. Empty text raises too, although Null converts
    // to empty text.
    for (const char* bad : {"abc", "", "1.5x", "12/34"}) {
        const Variant v(bad);
        EXPECT_THROW(v.AsInteger(), EVariantError) << bad;
        EXPECT_THROW(v.AsDouble(), EVariantError) << bad;
        EXPECT_THROW(v.AsCurrency(), EVariantError) << bad;
        EXPECT_THROW(v.AsBoolean(), EVariantError) << bad;
        EXPECT_THROW(v.AsDateTime(), EVariantError) << bad;
    }
}

TEST(Variant, BetweenNumberTypes) {
    // True is -1 as a number, not 1; the Equality test relies on the same value.
    EXPECT_EQ(Variant(true).AsInteger(), -1);
    EXPECT_DOUBLE_EQ(Variant(true).AsDouble(), -1.0);
    EXPECT_EQ(Variant(2.5).AsInteger(), 2);
    EXPECT_EQ(Variant(-2.5).AsInteger(), -2);
    EXPECT_EQ(Variant(2.6).AsInt64(), 3);
    EXPECT_EQ(Variant(Currency::FromRaw(25000)).AsInteger(), 2);
    // 35000 raw is 3.5, which goes to the even 4, while 2.5 above goes to 2.
    EXPECT_EQ(Variant(Currency::FromRaw(35000)).AsInteger(), 4);
    EXPECT_EQ(Variant(0.00005).AsCurrency(), Currency::FromRaw(0));   // halves to even
    EXPECT_EQ(Variant(0.00015).AsCurrency(), Currency::FromRaw(2));
    EXPECT_EQ(Variant(7).AsCurrency(), Currency(7));
    EXPECT_EQ(Variant(45000).AsDateTime(), 45000);
    EXPECT_DOUBLE_EQ(Variant::FromDate(1.25).AsDouble(), 1.25);
    EXPECT_TRUE(Variant(0.1).AsBoolean());
    EXPECT_FALSE(Variant(0).AsBoolean());
    EXPECT_THROW(Variant(3000000000LL).AsInteger(), EVariantError);   // overflow
    EXPECT_THROW(Variant(1e300).AsInt64(), EVariantError);
    EXPECT_THROW(Variant(1e300).AsCurrency(), EVariantError);
    // With four decimal places this value would need multiplying by 10000, which no longer fits in
    // 64 bits.
    EXPECT_THROW(Variant(9223372036854775807LL).AsCurrency(), EVariantError);
}

TEST(Variant, Equality) {
    EXPECT_EQ(Variant(1), Variant(1.0));
    EXPECT_EQ(Variant(1), Variant(1LL));
    EXPECT_EQ(Variant(Currency(3)), Variant(3));
    EXPECT_EQ(Variant(true), Variant(-1));
    EXPECT_EQ(Variant("abc"), Variant(std::string("abc")));
    EXPECT_NE(Variant("abc"), Variant("ABC"));
    // Text against a number compares by numeric value, and text that is not a number is simply
    // unequal instead of raising.
    EXPECT_EQ(Variant("1,5"), Variant(1.5));
    EXPECT_NE(Variant("x"), Variant(1));
    EXPECT_EQ(Variant(), Variant::Null());
    // Null differs from 0 and from empty text, even though its AsString gives "".
    EXPECT_NE(Variant(), Variant(0));
    EXPECT_NE(Variant(), Variant(""));
    EXPECT_NE(Variant(1), Variant(2));
}

}  // namespace
