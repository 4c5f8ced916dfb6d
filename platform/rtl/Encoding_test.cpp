/*
 * Checks the conversions between UTF-8 and the single-byte encodings against an outside reference
 * and against fixed samples. The first test walks the 256 byte values of three code pages,
 * compares each with what iconv gives, then converts back. The others fix the behaviour at the
 * edges: unmappable characters in each mode, broken UTF-8, undefined bytes and the spellings of
 * encoding names. The tests share no state and can run in any order.
 */
#include "platform/rtl/Encoding.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "platform/rtl/Strings.h"

using namespace rtl;

namespace {

// What glibc's iconv makes of one byte: its UTF-8, or "" when undefined.
std::string IconvByte(const char* from, unsigned char b) {
    // iconv_open takes the target first, then the source. A missing converter gives a text no byte
    // converts to, so the comparison fails instead of passing for an undefined byte.
    iconv_t cd = iconv_open("UTF-8", from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return "<no iconv>";
    char in[1] = {static_cast<char>(b)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    size_t r = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1)) return "";
    // iconv has moved op past the last byte written, so no terminator is needed. Byte 0 gives a
    // string of length one, not the empty one that means undefined.
    return std::string(out, op);
}

}  // namespace

TEST(Encoding, TablesAgreeWithIconvAndRoundTrip) {
    struct Enc {
        TEncoding e;
        const char* iconvName;
    };
    for (Enc enc : {Enc{TEncoding::Windows1252, "CP1252"}, Enc{TEncoding::ISO8859_1, "ISO-8859-1"},
                    Enc{TEncoding::CP850, "CP850"}}) {
        // The counter is an int because an unsigned char would wrap from 255 to 0 and never end
        // the loop.
        for (int b = 0; b < 256; ++b) {
            std::string byte(1, static_cast<char>(b));
            std::string expected = IconvByte(enc.iconvName, static_cast<unsigned char>(b));
            std::string utf8 = ToUtf8(byte, enc.e);
            if (expected.empty()) {
                EXPECT_EQ(utf8, "\uFFFD") << EncodingName(enc.e) << " byte " << b;
                EXPECT_THROW(ToUtf8(byte, enc.e, Unmappable::Raise), EEncodingError);
                continue;
            }
            EXPECT_EQ(utf8, expected) << EncodingName(enc.e) << " byte " << b;
            // Raise is used on the way back so that a replacement character cannot stand in for a
            // real mapping.
            EXPECT_EQ(FromUtf8(utf8, enc.e, Unmappable::Raise), byte)
                << EncodingName(enc.e) << " byte " << b;
        }
    }
}

TEST(Encoding, PortugueseText) {
    const std::string text = "Ação, coração; ÁÉÍÓÚ âêô ãõ à ü ç";
    for (TEncoding e : {TEncoding::Windows1252, TEncoding::ISO8859_1, TEncoding::CP850}) {
        std::string bytes = FromUtf8(text, e, Unmappable::Raise);
        // One byte per character is expected, so Length must count characters here, not UTF-8
        // bytes.
        EXPECT_EQ(static_cast<int>(bytes.size()), Length(text));
        EXPECT_EQ(ToUtf8(bytes, e, Unmappable::Raise), text);
    }
    EXPECT_EQ(FromUtf8("Ação", TEncoding::Windows1252), "A\xE7\xE3o");
    EXPECT_EQ(FromUtf8("ção", TEncoding::CP850), "\x87\xC6o");
    EXPECT_EQ(ToUtf8("A\xE7\xE3o", TEncoding::ISO8859_1), "Ação");
}

TEST(Encoding, UnmappableModes) {
    // The euro exists in Windows-1252 only.
    EXPECT_EQ(FromUtf8("€ 5", TEncoding::Windows1252), "\x80 5");
    // The euro is three bytes in UTF-8 but gives one replacement, not three.
    EXPECT_EQ(FromUtf8("€ 5", TEncoding::ISO8859_1), "? 5");
    EXPECT_EQ(FromUtf8("€ 5", TEncoding::ISO8859_1, Unmappable::Replace, '_'), "_ 5");
    // Translit may lengthen the text: one character becomes three letters.
    EXPECT_EQ(FromUtf8("€ 5", TEncoding::ISO8859_1, Unmappable::Translit), "EUR 5");
    try {
        FromUtf8("a€", TEncoding::ISO8859_1, Unmappable::Raise);
        FAIL();
    } catch (const EEncodingError& e) {
        // The message must name both the code point and the target encoding.
        EXPECT_NE(std::string(e.what()).find("U+20AC"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("ISO8859_1"), std::string::npos) << e.what();
    }
    EXPECT_EQ(FromUtf8("Ação", TEncoding::ASCII), "A??o");
    EXPECT_EQ(FromUtf8("Ação “já” – ok…", TEncoding::ASCII, Unmappable::Translit),
              "Acao \"ja\" - ok...");
    EXPECT_EQ(FromUtf8("“x”", TEncoding::ISO8859_1, Unmappable::Translit), "\"x\"");
    EXPECT_EQ(FromUtf8("Œ ł", TEncoding::ISO8859_1, Unmappable::Translit), "OE l");
    EXPECT_EQ(FromUtf8("😀", TEncoding::Windows1252, Unmappable::Translit), "?");
    // Box drawing survives in CP850, not in Windows-1252.
    EXPECT_EQ(FromUtf8("─", TEncoding::CP850), "\xC4");
    EXPECT_EQ(FromUtf8("─", TEncoding::Windows1252), "?");
}

TEST(Encoding, BrokenInput) {
    // The literal is split because "\xFFb" would be read as one hex escape.
    EXPECT_EQ(FromUtf8("a\xFF" "b", TEncoding::Windows1252), "a?b");
    EXPECT_THROW(FromUtf8("a\xFF", TEncoding::Windows1252, Unmappable::Raise), EEncodingError);
    // With UTF-8 as the target, a cut sequence becomes U+FFFD, not '?'.
    EXPECT_EQ(FromUtf8("a\xC3", TEncoding::UTF8), "a\uFFFD");
    EXPECT_EQ(ToUtf8("a\xC3", TEncoding::UTF8), "a\uFFFD");
    EXPECT_EQ(ToUtf8("ação", TEncoding::UTF8), "ação");
    EXPECT_THROW(ToUtf8("a\xC3", TEncoding::UTF8, Unmappable::Raise), EEncodingError);
    EXPECT_EQ(ToUtf8("\x81", TEncoding::Windows1252), "\uFFFD");
    EXPECT_EQ(ToUtf8("a\x80", TEncoding::ASCII), "a\uFFFD");
    try {
        ToUtf8("\x8D", TEncoding::Windows1252, Unmappable::Raise);
        FAIL();
    } catch (const EEncodingError& e) {
        EXPECT_NE(std::string(e.what()).find("0x8D"), std::string::npos) << e.what();
    }
}

TEST(Encoding, Names) {
    EXPECT_EQ(EncodingFromName("WIN1252"), TEncoding::Windows1252);
    EXPECT_EQ(EncodingFromName("windows-1252"), TEncoding::Windows1252);
    EXPECT_EQ(EncodingFromName("ISO8859_1"), TEncoding::ISO8859_1);
    EXPECT_EQ(EncodingFromName("iso-8859-1"), TEncoding::ISO8859_1);
    EXPECT_EQ(EncodingFromName("UTF-8"), TEncoding::UTF8);
    EXPECT_EQ(EncodingFromName("DOS850"), TEncoding::CP850);
    EXPECT_EQ(EncodingFromName("CP850"), TEncoding::CP850);
    EXPECT_EQ(EncodingFromName("ASCII"), TEncoding::ASCII);
    EXPECT_THROW(EncodingFromName("EBCDIC"), EEncodingError);
    // Each name given out must be accepted back. A new TEncoding value has to be added to this
    // list by hand.
    for (TEncoding e : {TEncoding::UTF8, TEncoding::Windows1252, TEncoding::ISO8859_1,
                        TEncoding::CP850, TEncoding::ASCII})
        EXPECT_EQ(EncodingFromName(EncodingName(e)), e);
}
