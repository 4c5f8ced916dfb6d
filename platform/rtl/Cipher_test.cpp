/*
 * Checks the AES class against published vectors, then its handling of keys and data that do not
 * fill their sizes. Key rules are tested by comparison: a short or long key must encrypt like the
 * same key completed or cut by hand. Data rules are tested by length and by decrypting again.
 */
#include "platform/rtl/Cipher.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/rtl/Codec.h"
#include "platform/rtl/Exception.h"

using namespace rtl;

namespace {

// The bytes 00, 01, 02 and so on, which is the key pattern of the FIPS-197 examples.
std::string Bytes(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s.push_back(static_cast<char>(i));
    return s;
}

TEST(AesEcb, Fips197VectorsAndKeySizes) {
    const std::string texto = HexDecode("00112233445566778899aabbccddeeff");
    struct {
        int bytes, bits;
        const char* hex;
    } casos[] = {
        {16, 128, "69c4e0d86a7b0430d8cdb78070b4c55a"},
        {24, 192, "dda97ca4864cdfe06eaf70a0ec0d7191"},
        {32, 256, "8ea2b7ca516745bfeafc49904b496089"},
    };
    for (const auto& c : casos) {
        const TAesEcb aes(Bytes(c.bytes));
        EXPECT_EQ(aes.KeyBits(), c.bits);
        EXPECT_EQ(HexEncode(aes.EncryptZeroPadded(texto)), c.hex);
        // The text is exactly one block, so no zero bytes are added and it comes back unchanged.
        EXPECT_EQ(aes.Decrypt(aes.EncryptZeroPadded(texto)), texto);
    }
}

TEST(AesEcb, ShortKeysAreZeroFilledAndLongOnesCut) {
    const std::string k10 = "chave10byt";
    EXPECT_EQ(TAesEcb(k10).KeyBits(), 128);
    // 10 key bytes plus 6 zeros make the 16 of AES-128.
    EXPECT_EQ(TAesEcb(k10).EncryptZeroPadded("abc"), TAesEcb(k10 + std::string(6, '\0')).EncryptZeroPadded("abc"));
    const std::string k20 = "vinte-bytes-de-chave";
    EXPECT_EQ(TAesEcb(k20).KeyBits(), 192);
    // 20 key bytes plus 4 zeros make the 24 of AES-192.
    EXPECT_EQ(TAesEcb(k20).EncryptZeroPadded("abc"), TAesEcb(k20 + std::string(4, '\0')).EncryptZeroPadded("abc"));
    const std::string k40 = "0123456789abcdef0123456789abcdefXXXXXXXX";
    EXPECT_EQ(TAesEcb(k40).KeyBits(), 256);
    EXPECT_EQ(TAesEcb(k40).EncryptZeroPadded("abc"), TAesEcb(k40.substr(0, 32)).EncryptZeroPadded("abc"));
    EXPECT_EQ(TAesEcb("").EncryptZeroPadded("abc"), TAesEcb(std::string(16, '\0')).EncryptZeroPadded("abc"));
}

TEST(AesEcb, ValuesFillWholeBlocks) {
    const TAesEcb aes("k");
    EXPECT_EQ(aes.EncryptZeroPadded(""), "");
    // Decrypt keeps the filling: 3 bytes of text return with 13 zeros.
    EXPECT_EQ(aes.Decrypt(aes.EncryptZeroPadded("abc")), std::string("abc") + std::string(13, '\0'));
    EXPECT_EQ(aes.EncryptZeroPadded("0123456789abcdef").size(), 16u);
    const std::string longo = "0123456789abcdef0";
    EXPECT_EQ(aes.EncryptZeroPadded(longo).size(), 32u);
    // Without chaining, a block's result does not depend on its neighbours, so the first 16 bytes
    // match the one-block result.
    EXPECT_EQ(aes.EncryptZeroPadded(longo).substr(0, 16), aes.EncryptZeroPadded("0123456789abcdef"));
    EXPECT_THROW(aes.Decrypt("abc"), Exception);
}

}  // namespace
