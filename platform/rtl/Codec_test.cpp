/*
 * Pins the codecs to known texts, round trips and lists of inputs that must raise. Each list of
 * bad inputs is chosen so that different checks of the decoder are hit, and the failing entry is
 * printed with the message.
 */
#include "platform/rtl/Codec.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {

TEST(Base64, Rfc4648Vectors) {
    const std::pair<const char*, const char*> cases[] = {
        {"", ""},         {"f", "Zg=="},        {"fo", "Zm8="},        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, coded] : cases) {
        EXPECT_EQ(Base64Encode(plain), coded);
        EXPECT_EQ(Base64Decode(coded), plain);
    }
    // The length is given because the third byte is zero and would end a C string. FB FF 00 splits
    // into the indexes 62, 63, 60 and 0, so both characters that differ between the alphabets
    // appear.
    std::string bin("\xfb\xff\x00\x10", 4);
    EXPECT_EQ(Base64Encode(bin), "+/8AEA==");
    EXPECT_EQ(Base64UrlEncode(bin), "-_8AEA");
    EXPECT_EQ(Base64UrlEncode(bin, true), "-_8AEA==");
    EXPECT_EQ(Base64UrlDecode("-_8AEA"), bin);
    EXPECT_EQ(Base64UrlDecode("-_8AEA=="), bin);
}

TEST(Base64, TolerantOfLineBreaksAndMissingPadding) {
    EXPECT_EQ(Base64Decode("Zm9v\r\nYmFy\n"), "foobar");
    EXPECT_EQ(Base64Decode(" Zm9v YmE= "), "fooba");
    EXPECT_EQ(Base64Decode("Zm8"), "fo");
}

TEST(Base64, BadInputRaises) {
    // In order: outside the alphabet, two lone leftover characters, data after "=", three wrong
    // padding counts, and the URL alphabet given to the standard decoder.
    for (const char* bad : {"Zm9v!", "Z", "Zm9vY", "Zm=9", "Zg===", "=", "Zm8==", "-_8A"})
        EXPECT_THROW(Base64Decode(bad), EConvertError) << bad;
    EXPECT_THROW(Base64UrlDecode("+/8A"), EConvertError);
}

TEST(Url, Flavours) {
    // Holds a space, reserved characters, a two-byte letter and the "~" and "*" on which the
    // flavours disagree.
    std::string s = "a b&c=d/é~*";
    EXPECT_EQ(UrlEncode(s, TUrlEncoding::Form), "a+b%26c%3Dd%2F%C3%A9%7E*");
    EXPECT_EQ(UrlEncode(s, TUrlEncoding::Component), "a%20b%26c%3Dd%2F%C3%A9~%2A");
    EXPECT_EQ(UrlEncode(s, TUrlEncoding::Path), "a%20b%26c%3Dd/%C3%A9~%2A");
    for (auto f : {TUrlEncoding::Form, TUrlEncoding::Component, TUrlEncoding::Path})
        EXPECT_EQ(UrlDecode(UrlEncode(s, f), f), s);
    EXPECT_EQ(UrlDecode("a+b%2b", TUrlEncoding::Form), "a b+");
    EXPECT_EQ(UrlDecode("a+b%2B", TUrlEncoding::Component), "a+b+");
    // The first two end before two digits are read; the others have a character that is not
    // hexadecimal.
    for (const char* bad : {"%", "%4", "%zz", "a%g1"}) EXPECT_THROW(UrlDecode(bad), EConvertError) << bad;
}

TEST(Hex, RoundTripAndErrors) {
    std::string bin("\x00\x7f\x80\xff", 4);
    EXPECT_EQ(HexEncode(bin), "007f80ff");
    EXPECT_EQ(HexEncode(bin, true), "007F80FF");
    EXPECT_EQ(HexDecode("007F80ff"), bin);
    // An odd length fails before the digits are looked at.
    EXPECT_THROW(HexDecode("abc"), EConvertError);
    EXPECT_THROW(HexDecode("zz"), EConvertError);
}

}  // namespace
