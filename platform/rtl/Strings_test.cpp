/*
 * Checks the string routines of rtl against literal UTF-8 text, where accented letters, symbols
 * and an emoji take two to four bytes but count as one character. Broken byte sequences are
 * written as hex escapes, and the tests fix what the routines do with them as well as with empty
 * text and positions out of range. The tests share no state and can run in any order. Expected
 * texts are compared byte by byte, so the accented literals must stay in the same composed form.
 */
#include "platform/rtl/Strings.h"

#include <gtest/gtest.h>

using namespace rtl;

TEST(Strings, LengthCountsCharacters) {
    EXPECT_EQ(Length(""), 0);
    EXPECT_EQ(Length("abc"), 3);
    EXPECT_EQ(Length("ação"), 4);
    EXPECT_EQ(Length("€ 5"), 3);
    // One code point in four bytes; a count of UTF-16 units would give 2.
    EXPECT_EQ(Length("😀"), 1);
    // Broken sequences count one character per byte.
    EXPECT_EQ(Length("\xFF\xFE"), 2);
    // A lead byte with nothing after it still counts, so the text has 'a' plus one broken byte.
    EXPECT_EQ(Length("a\xC3"), 2);
    EXPECT_EQ(Length("\xC0\xAF"), 2);   // overlong
}

TEST(Strings, CopyClampsLikeTheOriginal) {
    struct Case {
        const char* s;
        int index, count;
        const char* expected;
    };
    // "Ação" has 4 characters in 6 bytes, so index 5 is already past the end. An index below 1
    // moves to 1 without shortening the count: index 0 with count 2 gives "Aç", not "A".
    const Case cases[] = {
        {"Ação feita", 1, 4, "Ação"}, {"Ação", 0, 2, "Aç"},    {"Ação", -5, 1, "A"},
        {"Ação", 2, 100, "ção"},      {"Ação", 4, 1, "o"},     {"Ação", 5, 1, ""},
        {"Ação", 2, 0, ""},           {"Ação", 2, -1, ""},     {"", 1, 1, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Copy(c.s, c.index, c.count), c.expected) << c.s << " " << c.index;
    EXPECT_EQ(Copy("Ação", 3), "ão");
    EXPECT_EQ(Copy("Ação", 9), "");
    EXPECT_EQ(MidStr("coração", 5, 2), "çã");
    EXPECT_EQ(LeftStr("ação", 2), "aç");
    EXPECT_EQ(RightStr("ação", 2), "ão");
    EXPECT_EQ(RightStr("ação", 10), "ação");
    EXPECT_EQ(CharAt("ação", 3), "ã");
    EXPECT_EQ(CharAt("ação", 5), "");
}

TEST(Strings, PosCountsCharacters) {
    EXPECT_EQ(Pos("ç", "Ação"), 2);
    EXPECT_EQ(Pos("ão", "Ação"), 3);
    // Four two-byte letters come first, so a byte position would be 9.
    EXPECT_EQ(Pos("o", "ãããão"), 5);
    EXPECT_EQ(Pos("", "abc"), 0);
    EXPECT_EQ(Pos("x", "abc"), 0);
    // The search starts at the offset, but the result still counts from the start of the text.
    EXPECT_EQ(PosEx("a", "banana", 3), 4);
    EXPECT_EQ(PosEx("a", "banana", 7), 0);
    // An offset below 1 finds nothing; it is not raised to 1 as Copy's index is.
    EXPECT_EQ(PosEx("a", "banana", 0), 0);
    EXPECT_EQ(PosEx("ã", "mãe mãe", 3), 6);
    // A match inside a multibyte sequence is no match.
    EXPECT_EQ(Pos("\xA7", "ç"), 0);
}

TEST(Strings, DeleteAndInsert) {
    std::string s = "Ação";
    Delete(s, 2, 2);
    EXPECT_EQ(s, "Ao");
    s = "Ação";
    // Unlike Copy, Delete does nothing for an index below 1, while a count that is too large
    // removes up to the end.
    Delete(s, 0, 1);
    EXPECT_EQ(s, "Ação");
    Delete(s, 3, 100);
    EXPECT_EQ(s, "Aç");
    Delete(s, 5, 1);
    EXPECT_EQ(s, "Aç");
    s = "Aao";
    Insert("ç", s, 2);
    EXPECT_EQ(s, "Açao");
    // Insert clamps at both ends: a position past the end appends, and one below 1 puts the text
    // in front.
    Insert("!", s, 99);
    EXPECT_EQ(s, "Açao!");
    Insert(">", s, 0);
    EXPECT_EQ(s, ">Açao!");
}

TEST(Strings, PaddingKeepsLeftmostCharacters) {
    EXPECT_EQ(PadRight("ção", 5, '.'), "ção..");
    EXPECT_EQ(PadRight("Ação feita", 4), "Ação");
    EXPECT_EQ(PadLeft("ção", 5, '0'), "00ção");
    // Padding on the left also cuts on the right, so "def" is what gets lost.
    EXPECT_EQ(PadLeft("abcdef", 3), "abc");
    EXPECT_EQ(PadCenter("ab", 6, '*'), "**ab**");
    // Three fill characters cannot be halved; the odd one goes to the right.
    EXPECT_EQ(PadCenter("ab", 5, '*'), "*ab**");
    EXPECT_EQ(PadRight("x", 0), "");
    EXPECT_EQ(StringOfChar("ã", 3), "ããã");
    // Only the first character of the text is repeated.
    EXPECT_EQ(StringOfChar("ãb", 2), "ãã");
    EXPECT_EQ(StringOfChar('-', 0), "");
    EXPECT_EQ(StringOfChar('-', 3), "---");
    EXPECT_EQ(ReverseString("ação"), "oãça");
}

TEST(Strings, TrimRemovesControlsAndBlanks) {
    EXPECT_EQ(Trim("  \tação \r\n"), "ação");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a "), "  a");
    EXPECT_EQ(Trim("   "), "");
}

TEST(Strings, CaseFunctions) {
    EXPECT_EQ(UpperCase("ção"), "çãO");   // ASCII letters only
    EXPECT_EQ(LowerCase("ÇÃO"), "ÇÃo");
    EXPECT_EQ(AnsiUpperCase("ção"), "ÇÃO");
    EXPECT_EQ(AnsiLowerCase("ÁÉÍÓÚ"), "áéíóú");
    EXPECT_EQ(AnsiUpperCase("áéíóúâêôãõàüç"), "ÁÉÍÓÚÂÊÔÃÕÀÜÇ");
    EXPECT_EQ(AnsiLowerCase("ÁÉÍÓÚÂÊÔÃÕÀÜÇ"), "áéíóúâêôãõàüç");
    // ÿ has its capital outside Latin-1 (U+00FF to U+0178) and ß stays as it is. ÷ and × lie 0x20
    // apart, just like a pair of cases, but are not letters and must not turn into each other.
    EXPECT_EQ(AnsiUpperCase("ÿ ß ÷ ×"), "Ÿ ß ÷ ×");
    EXPECT_EQ(AnsiUpperCase("šžœ"), "ŠŽŒ");
    // Here the capitals have odd code points (U+0141, U+0143), while Š and Œ above have even ones,
    // so no single parity rule covers both.
    EXPECT_EQ(AnsiLowerCase("ŁŃ"), "łń");
    EXPECT_EQ(AnsiUpperCase("a\xFFz"), "A\xFFZ");   // broken bytes kept
}

TEST(Strings, ComparisonsIgnoreCaseOfAccentedLetters) {
    EXPECT_TRUE(SameText("AÇÃO", "ação"));
    // Case is folded, accents are not.
    EXPECT_FALSE(SameText("acao", "ação"));
    EXPECT_EQ(CompareText("ÉRICA", "érica"), 0);
    EXPECT_LT(CompareText("a", "B"), 0);
    EXPECT_GT(CompareText("b", "A"), 0);
    EXPECT_LT(CompareText("abc", "ABCD"), 0);
    // By plain value 'B' (0x42) comes before 'a' (0x61); CompareText above orders the same letters
    // the other way round.
    EXPECT_LT(CompareStr("B", "a"), 0);
    EXPECT_TRUE(StartsText("AÇ", "ação"));
    EXPECT_TRUE(EndsText("ÃO", "ação"));
    EXPECT_FALSE(StartsStr("AÇ", "ação"));
    EXPECT_TRUE(EndsStr("ão", "ação"));
    EXPECT_TRUE(ContainsText("Não Informado", "INFORM"));
    EXPECT_TRUE(ContainsText("CAMINHÃO", "minhão"));
}

TEST(Strings, StringReplaceFlags) {
    EXPECT_EQ(StringReplace("aaa", "a", "b", rfNone), "baa");
    EXPECT_EQ(StringReplace("aaa", "a", "b", rfReplaceAll), "bbb");
    EXPECT_EQ(StringReplace("Ação e AÇÃO", "ação", "x", rfReplaceAll | rfIgnoreCase), "x e x");
    EXPECT_EQ(StringReplace("Ação e AÇÃO", "ação", "x", rfReplaceAll), "Ação e AÇÃO");
    // An empty pattern matches nowhere and leaves the text unchanged.
    EXPECT_EQ(StringReplace("abc", "", "x", rfReplaceAll), "abc");
    EXPECT_EQ(StringReplace("a.b.c", ".", "", rfReplaceAll), "abc");
    // The text put in is not searched again; otherwise "aa" would keep matching "a" without end.
    EXPECT_EQ(StringReplace("xAx", "a", "aa", rfReplaceAll | rfIgnoreCase), "xaax");
}

TEST(Strings, QuotingAndDigits) {
    EXPECT_EQ(QuotedStr("O'Brien"), "'O''Brien'");
    EXPECT_EQ(QuotedStr(""), "''");
    EXPECT_EQ(QuotedStr("a\"b", '"'), "\"a\"\"b\"");
    EXPECT_EQ(DequotedStr("'O''Brien'"), "O'Brien");
    EXPECT_EQ(DequotedStr("plain"), "plain");
    EXPECT_EQ(SomenteNumeros("12.345.678/0001-90"), "12345678000190");
    EXPECT_EQ(OnlyDigits("(11) 9 8765-4321"), "11987654321");
    EXPECT_TRUE(IsDigits("0123"));
    EXPECT_FALSE(IsDigits(""));
    EXPECT_FALSE(IsDigits("12a"));
    // A non-digit at every position of a key-long text.
    const std::string chave(44, '7');
    EXPECT_TRUE(IsDigits(chave));
    for (size_t i = 0; i < chave.size(); ++i) {
        // '/' and ':' are the neighbours of '0' and '9'. ':' is 0x3A, whose high nibble is 3 like
        // a digit's, so only the addition of 6 (giving 0x40) tells it apart.
        for (char c : {'/', ':', ' ', '\xC3'}) {
            std::string s = chave;
            s[i] = c;
            EXPECT_FALSE(IsDigits(s)) << i;
        }
    }
    // Every byte value at every position of texts up to two words and a bit
    // long: only 0-9 pass, whatever the neighbours (a carry must not cross).
    for (size_t n = 1; n <= 17; ++n)
        for (size_t i = 0; i < n; ++i)
            for (int b = 0; b < 256; ++b) {
                // '9' is the digit nearest to a carry (0x39 + 6 = 0x3F), while a byte such as 0xFF
                // does carry into the next one when 6 is added. Length 17 is two words of eight
                // and one byte left over.
                std::string s(n, '9');
                s[i] = static_cast<char>(b);
                ASSERT_EQ(IsDigits(s), b >= '0' && b <= '9') << n << " " << i << " " << b;
            }
}

TEST(Strings, DigitsWithoutACopy) {
    std::string memoria = "antes";
    // A named string, because the view returned points into it.
    const std::string so = "35240533000167000101570010000000011012345688";
    const std::string_view v = SomenteNumeros(so, memoria);
    EXPECT_EQ(v.data(), so.data());   // the text itself
    EXPECT_EQ(memoria, "antes");
    EXPECT_TRUE(SomenteNumeros("", memoria).empty());
    // From here the result lies in memoria, so the next call that writes there replaces what an
    // earlier view showed.
    EXPECT_EQ(SomenteNumeros("3524 0533 0001-67", memoria), "35240533000167");
    EXPECT_EQ(memoria, "35240533000167");
    EXPECT_EQ(SomenteNumeros("abc", memoria), "");
    EXPECT_EQ(SomenteNumeros("12.345.678/0001-9", memoria), SomenteNumeros("12.345.678/0001-9"));
}

TEST(Strings, RemoveAccents) {
    EXPECT_EQ(RemoveAccents("Ação Ótima à Pé ñ ü Ç"), "Acao Otima a Pe n u C");
    EXPECT_EQ(RemoveAccents("ÀÁÂÃÄÅàáâãäå ÈÉÊËèéêë ÌÍÎÏìíîï ÒÓÔÕÖòóôõö ÙÚÛÜùúûü Ýýÿ"),
              "AAAAAAaaaaaa EEEEeeee IIIIiiii OOOOOooooo UUUUuuuu Yyy");
    EXPECT_EQ(RemoveAccents("e\xCC\x81"), "e");   // decomposed é
    // Œ becomes two letters, so the result can have more characters than the input.
    EXPECT_EQ(RemoveAccents("Šťastný Œuvre ł"), "Stastny OEuvre l");
    EXPECT_EQ(RemoveAccents("R$ 5 – € º"), "R$ 5 – € º");
}

TEST(Strings, SplitAndJoin) {
    std::vector<std::string> parts = SplitString("a;;b", ";");
    // ASSERT, not EXPECT: the next line indexes the vector.
    ASSERT_EQ(parts.size(), 3u);
    EXPECT_EQ(parts[1], "");
    EXPECT_EQ(JoinStrings(parts, "|"), "a||b");
    // An empty text is one empty field, not an empty list.
    EXPECT_EQ(SplitString("", ";").size(), 1u);
    EXPECT_EQ(SplitString("a::b", "::").size(), 2u);
}

TEST(Strings, Utf8Helpers) {
    EXPECT_TRUE(IsValidUtf8("ação 😀"));
    EXPECT_FALSE(IsValidUtf8("\xC3"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));   // surrogate
    // These bytes would decode to U+110000, the first value past the limit.
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));   // above U+10FFFF
    EXPECT_EQ(Utf8Char(0xE7), "ç");
    EXPECT_EQ(Utf8Char(0x20AC), "€");
    EXPECT_EQ(Utf8Char(0x1F600), "😀");
    EXPECT_EQ(ToUtf32("aç€"), std::u32string(U"aç€"));
    EXPECT_EQ(FromUtf32(U"aç€😀"), "aç€😀");
    // The broken byte becomes U+FFFD, so converting back does not restore it.
    EXPECT_EQ(ToUtf32("a\xFF"), std::u32string(U"a\uFFFD"));
    std::vector<std::string> chars = Chars("aç€");
    ASSERT_EQ(chars.size(), 3u);
    EXPECT_EQ(chars[2], "€");
}
