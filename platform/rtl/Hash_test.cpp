/*
 * Checks the hash, HMAC, CRC and random functions against published vectors and against each
 * other. The digest table runs the hexadecimal, raw and size functions on the same input, so the
 * three must agree. Piecewise results must equal those of the whole input, for THasher and for the
 * chained CRCs, and the file functions must match their in-memory counterparts.
 */
#include "platform/rtl/Hash.h"

#include <gtest/gtest.h>

#include "platform/rtl/Codec.h"
#include "platform/rtl/TempFolderTest.h"

using namespace rtl;

namespace {

TEST(Hash, NistAndRfcVectors) {
    struct {
        THashAlgorithm a;
        const char* data;
        const char* hex;
    } cases[] = {
        {THashAlgorithm::MD5, "", "d41d8cd98f00b204e9800998ecf8427e"},
        {THashAlgorithm::MD5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {THashAlgorithm::MD5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {THashAlgorithm::SHA1, "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {THashAlgorithm::SHA1, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {THashAlgorithm::SHA256, "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {THashAlgorithm::SHA256, "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {THashAlgorithm::SHA256, "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {THashAlgorithm::SHA512, "abc",
         "ddaf35a193617abacc417349ae20413112e6fa4e89a97ea20a9eeee64b55d39a"
         "2192992a274fc1a836ba3c23a3feebbd454d4423643ce80e2a9ac94fa54ca49f"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        EXPECT_EQ(HashHex(c.a, c.data), c.hex);
        // Decoding the expected text checks the raw bytes without HexEncode, so an error in the
        // encoder shows in the line above alone.
        EXPECT_EQ(HashBytes(c.a, c.data), HexDecode(c.hex));
        EXPECT_EQ(static_cast<int>(HashBytes(c.a, c.data).size()), HashSize(c.a));
    }
    EXPECT_EQ(MD5Hex("abc", true), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(SHA1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

TEST(Hash, IncrementalMatchesOneShot) {
    THasher h(THashAlgorithm::SHA1);
    std::string block(1000, 'a');
    // Updates of 1000 bytes do not line up with SHA-1's 64-byte blocks (1000 = 15 * 64 + 40), so
    // partial blocks must carry over between calls.
    for (int i = 0; i < 1000; ++i) h.Update(block);
    EXPECT_EQ(HexEncode(h.Final()), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");   // a million 'a'
    h.Update("abc");   // starts over after Final
    EXPECT_EQ(HexEncode(h.Final()), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

class HashFile : public test::TempFolderTest {};

TEST_F(HashFile, ReadsTheWholeFile) {
    // Larger than the 65536-byte read buffer: three full blocks and a last one of 3392 bytes, so a
    // partly filled buffer is covered too.
    std::string data(200000, 'x');
    WriteFileBytes(Path("f"), data);
    EXPECT_EQ(HashFileHex(THashAlgorithm::SHA256, Path("f")), SHA256Hex(data));
    EXPECT_EQ(Crc32File(Path("f")), Crc32(data));
    // Nothing was written under this name, so opening must fail with EInOutError and not yield the
    // digest of empty data.
    EXPECT_THROW(HashFileHex(THashAlgorithm::MD5, Path("nada")), EInOutError);
    EXPECT_THROW(Crc32File(Path("nada")), EInOutError);
}

TEST(Hmac, Rfc4231AndRfc2202) {
    // Keys of 20 bytes and 131 bytes. SHA-256 has a 64-byte block, so HMAC first hashes key6 down
    // to 32 bytes.
    std::string key1(20, '\x0b'), key6(131, '\xaa');
    EXPECT_EQ(HmacHex(THashAlgorithm::SHA256, key1, "Hi There"),
              "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7");
    EXPECT_EQ(HmacHex(THashAlgorithm::SHA512, key1, "Hi There"),
              "87aa7cdea5ef619d4ff0b4241a1d6cb02379f4e2ce4ec2787ad0b30545e17cde"
              "daa833b7d6b8a702038b274eaea3f4e4be9d914eeb61f1702e696c203a126854");
    EXPECT_EQ(HmacHex(THashAlgorithm::SHA256, "Jefe", "what do ya want for nothing?"),
              "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843");
    EXPECT_EQ(HmacHex(THashAlgorithm::SHA512, "Jefe", "what do ya want for nothing?"),
              "164b7a7bfcf819e2e395fbe73b56e0a387bd64222e831fd610270cd7ea250554"
              "9758bf75c05a994a6d034f65f8f0e6fdcaeab1a34d4a6b4b636e070a38bce737");
    // key longer than the block
    EXPECT_EQ(HmacHex(THashAlgorithm::SHA256, key6, "Test Using Larger Than Block-Size Key - Hash Key First"),
              "60e431591ee0b67f0d8a26aacbf5b77f8e0bc6213728c5140546040f0ee37f54");
    EXPECT_EQ(HmacHex(THashAlgorithm::MD5, "Jefe", "what do ya want for nothing?"),
              "750c783e6ab0b503eaa86e310a5db738");
    EXPECT_EQ(HmacHex(THashAlgorithm::SHA1, "Jefe", "what do ya want for nothing?", true),
              "EFFCDF6AE5EB2FA2D27416D5F184DF9C259A7C79");
}

TEST(Crc, CheckValuesAndIncremental) {
    EXPECT_EQ(Crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(Crc32(""), 0u);
    // The finished CRC of the first piece goes back in as the start, which must hide the split
    // between 12345 and 6789.
    EXPECT_EQ(Crc32("6789", Crc32("12345")), 0xCBF43926u);
    EXPECT_EQ(Crc16Ccitt("123456789"), 0x29B1);           // CCITT-FALSE
    EXPECT_EQ(Crc16Ccitt("123456789", 0x0000), 0x31C3);   // XMODEM
    EXPECT_EQ(Crc16Ccitt("56789", Crc16Ccitt("1234")), 0x29B1);
    // With no bytes to process, the initial value comes back as it is.
    EXPECT_EQ(Crc16Ccitt(""), 0xFFFF);
}

TEST(Random, BytesDiffer) {
    std::string a = RandomBytes(32), b = RandomBytes(32);
    EXPECT_EQ(a.size(), 32u);
    // Two independent 32-byte draws are equal with probability 2^-256, so a match means the
    // generator is not working.
    EXPECT_NE(a, b);
    EXPECT_TRUE(RandomBytes(0).empty());
}

}  // namespace
