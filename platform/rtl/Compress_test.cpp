/*
 * Tests round trips in each format, the joining of gzip members, the output limit and the
 * rejection of damaged input. Most checks compress a text and inflate it again, so the two
 * functions are tested against each other; the gzip header bytes are checked directly.
 */
#include "platform/rtl/Compress.h"

#include <gtest/gtest.h>

using namespace rtl;

namespace {

std::string Sample() {
    std::string s;
    // The numbers repeat after 1000 entries, which makes the text easy to compress, and i * 7919
    // stays within int.
    for (int i = 0; i < 20000; ++i) s += "linha " + std::to_string(i * 7919 % 1000) + ";";
    return s;
}

TEST(Compress, RoundTripsEveryFormat) {
    std::string data = Sample();
    for (TZFormat f : {TZFormat::Zlib, TZFormat::Raw, TZFormat::Gzip}) {
        for (int level : {-1, 0, 1, 9}) {
            std::string z = Deflate(data, f, level);
            // Level 0 only stores the data, so no gain can be expected.
            if (level != 0) {
                EXPECT_LT(z.size(), data.size() / 3);
            }
            EXPECT_EQ(Inflate(z, f), data);
        }
        EXPECT_EQ(Inflate(Deflate("", f), f), "");
    }
    std::string gz = GzipCompress(data);
    EXPECT_EQ(static_cast<unsigned char>(gz[0]), 0x1F);
    EXPECT_EQ(static_cast<unsigned char>(gz[1]), 0x8B);
    // Byte 3 holds the flags and bytes 4 to 7 the time.
    EXPECT_EQ(gz.substr(3, 5), std::string(5, '\0'));   // no name or comment, no time
    EXPECT_EQ(Inflate(gz), data);                          // auto: gzip
    EXPECT_EQ(Inflate(Deflate(data, TZFormat::Zlib)), data);   // auto: zlib
    EXPECT_EQ(GzipDecompress(gz), data);
    EXPECT_THROW(Deflate(data, TZFormat::Zlib, 10), ECompressError);
}

TEST(Compress, GzipMembersAreJoined) {
    std::string two = GzipCompress("primeiro ") + GzipCompress("segundo");
    EXPECT_EQ(GzipDecompress(two), "primeiro segundo");
    EXPECT_EQ(Inflate(two, TZFormat::Auto), "primeiro segundo");
}

TEST(Compress, BombLimit) {
    std::string zeros(8 << 20, '\0');
    std::string z = Deflate(zeros, TZFormat::Gzip, 9);
    EXPECT_LT(z.size(), 20000u);
    EXPECT_THROW(Inflate(z, TZFormat::Gzip, 1 << 20), ECompressError);
    // Reaches the one-byte probe in Inflate: the buffer is full, yet the stream ends without
    // another byte. One byte less in the limit makes the same probe fail.
    EXPECT_EQ(Inflate(z, TZFormat::Gzip, zeros.size()).size(), zeros.size());   // exactly at the limit
    EXPECT_THROW(Inflate(z, TZFormat::Gzip, zeros.size() - 1), ECompressError);
    try {
        Inflate(z, TZFormat::Auto, 1000);
        FAIL();
    } catch (const ECompressError& e) {
        // The text of the message shows that the limit stopped it, not a complaint about damaged
        // data.
        EXPECT_NE(std::string(e.what()).find("limite"), std::string::npos);
    }
}

TEST(Compress, DamagedInputRaises) {
    std::string z = Deflate(Sample(), TZFormat::Zlib);
    EXPECT_THROW(Inflate(z.substr(0, z.size() / 2), TZFormat::Zlib), ECompressError);   // truncated
    // The content is complete here, but one of the four Adler-32 bytes is missing, so the stream
    // never reports its end.
    EXPECT_THROW(Inflate(z.substr(0, z.size() - 1), TZFormat::Zlib), ECompressError);   // no checksum
    std::string bad = z;
    // Whether the flipped bits break the deflate codes or merely change the content, the decoder
    // or the checksum notices.
    bad[bad.size() / 2] ^= 0x55;
    EXPECT_THROW(Inflate(bad, TZFormat::Zlib), ECompressError);
    // Neither a gzip signature nor a valid zlib header, so it fails at the first bytes.
    EXPECT_THROW(Inflate("isto não é zlib"), ECompressError);
    EXPECT_THROW(Inflate(z + "lixo", TZFormat::Zlib), ECompressError);     // trailing data
    EXPECT_THROW(Inflate(GzipCompress("x") + "lixo", TZFormat::Gzip), ECompressError);
    EXPECT_THROW(Inflate("", TZFormat::Zlib), ECompressError);
}

}  // namespace
