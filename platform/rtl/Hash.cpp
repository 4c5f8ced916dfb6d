/*
 * Computes digests, HMACs, CRCs and random bytes with OpenSSL and zlib. Md() turns the enum into
 * OpenSSL's descriptor for the one-shot calls and for THasher, which keeps a digest context
 * between Update calls and readies it again in Final. The file functions feed blocks from
 * ForEachFileBlock into THasher or Crc32, so a large file is not held in memory whole. A digest,
 * HMAC or random call that fails throws Exception.
 */
#include "platform/rtl/Hash.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <array>
#include <climits>

#include "platform/rtl/Codec.h"
#include "platform/rtl/Streams.h"

namespace rtl {

namespace {

const EVP_MD* Md(THashAlgorithm a) {
    switch (a) {
        case THashAlgorithm::MD5: return EVP_md5();
        case THashAlgorithm::SHA1: return EVP_sha1();
        case THashAlgorithm::SHA256: return EVP_sha256();
        case THashAlgorithm::SHA512: return EVP_sha512();
    }
    return EVP_sha256();
}

[[noreturn]] void HashFailure() { throw Exception("Falha ao calcular o resumo criptográfico"); }

constexpr std::array<uint16_t, 256> MakeCrc16Table() {
    std::array<uint16_t, 256> t{};
    for (unsigned i = 0; i < 256; ++i) {
        unsigned crc = i << 8;
        // One step per bit, highest first; bits pushed above 15 stay in crc until the cast below
        // drops them. For i = 1 the eighth shift gives 0x11021, stored as 0x1021.
        for (int b = 0; b < 8; ++b) crc = (crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1;
        t[i] = static_cast<uint16_t>(crc);
    }
    return t;
}

constexpr auto kCrc16Table = MakeCrc16Table();

template <class Fn>
void ForEachFileBlock(std::string_view path, Fn&& fn) {
    TFileStream f(path, fmOpenRead);
    std::string buf(1 << 16, '\0');
    for (;;) {
        int64_t n = f.Read(buf.data(), static_cast<int64_t>(buf.size()));
        if (n <= 0) break;
        // The view points into buf, which the next Read overwrites, so fn must use it up before it
        // returns.
        fn(std::string_view(buf.data(), static_cast<size_t>(n)));
    }
}

}  // namespace

int HashSize(THashAlgorithm algorithm) { return EVP_MD_get_size(Md(algorithm)); }

struct THasher::Impl {
    EVP_MD_CTX* ctx = nullptr;
    const EVP_MD* md = nullptr;
};

THasher::THasher(THashAlgorithm algorithm) : impl_(std::make_unique<Impl>()) {
    impl_->md = Md(algorithm);
    impl_->ctx = EVP_MD_CTX_new();
    if (!impl_->ctx || EVP_DigestInit_ex(impl_->ctx, impl_->md, nullptr) != 1) {
        // The destructor does not run when the constructor throws, and Impl does not free ctx
        // itself. Freeing null is allowed, which covers a failed EVP_MD_CTX_new.
        EVP_MD_CTX_free(impl_->ctx);
        HashFailure();
    }
}

THasher::~THasher() { EVP_MD_CTX_free(impl_->ctx); }

void THasher::Update(std::string_view data) {
    if (EVP_DigestUpdate(impl_->ctx, data.data(), data.size()) != 1) HashFailure();
}

std::string THasher::Final() {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // A finalised context takes no more data, so it is initialised again with the md kept in Impl;
    // this lets Update follow Final.
    if (EVP_DigestFinal_ex(impl_->ctx, out, &len) != 1 ||
        EVP_DigestInit_ex(impl_->ctx, impl_->md, nullptr) != 1)
        HashFailure();
    return std::string(reinterpret_cast<char*>(out), len);
}

std::string HashBytes(THashAlgorithm algorithm, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(data.data(), data.size(), out, &len, Md(algorithm), nullptr) != 1) HashFailure();
    return std::string(reinterpret_cast<char*>(out), len);
}

std::string HashHex(THashAlgorithm algorithm, std::string_view data, bool upperCase) {
    return HexEncode(HashBytes(algorithm, data), upperCase);
}

std::string HashFileHex(THashAlgorithm algorithm, std::string_view path, bool upperCase) {
    THasher h(algorithm);
    ForEachFileBlock(path, [&](std::string_view block) { h.Update(block); });
    return HexEncode(h.Final(), upperCase);
}

std::string HmacBytes(THashAlgorithm algorithm, std::string_view key, std::string_view data) {
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // HMAC takes the key length as an int, so a larger size would be cut by the cast.
    if (key.size() > INT_MAX) HashFailure();
    if (!HMAC(Md(algorithm), key.data(), static_cast<int>(key.size()),
              reinterpret_cast<const unsigned char*>(data.data()), data.size(), out, &len))
        HashFailure();
    return std::string(reinterpret_cast<char*>(out), len);
}

std::string HmacHex(THashAlgorithm algorithm, std::string_view key, std::string_view data,
                    bool upperCase) {
    return HexEncode(HmacBytes(algorithm, key, data), upperCase);
}

uint32_t Crc32(std::string_view data, uint32_t previous) {
    uLong crc = previous;
    const auto* p = reinterpret_cast<const Bytef*>(data.data());
    size_t n = data.size();
    // zlib takes the length as an unsigned int, so data goes in pieces of at most 1 GiB. Empty
    // data skips the loop and returns previous; crc32 given a null pointer would return 0 instead.
    while (n > 0) {
        uInt chunk = n > (1u << 30) ? (1u << 30) : static_cast<uInt>(n);
        crc = crc32(crc, p, chunk);
        p += chunk;
        n -= chunk;
    }
    return static_cast<uint32_t>(crc);
}

uint32_t Crc32File(std::string_view path) {
    uint32_t crc = 0;
    ForEachFileBlock(path, [&](std::string_view block) { crc = Crc32(block, crc); });
    return crc;
}

uint16_t Crc16Ccitt(std::string_view data, uint16_t init) {
    uint16_t crc = init;
    // The top byte of crc xor the input byte picks the table entry: from 0xFFFF, the character 1
    // (0x31) picks entry 0xCE.
    for (char ch : data)
        crc = static_cast<uint16_t>((crc << 8) ^ kCrc16Table[((crc >> 8) ^ static_cast<unsigned char>(ch)) & 0xFF]);
    return crc;
}

std::string RandomBytes(size_t count) {
    std::string out(count, '\0');
    // RAND_bytes takes an int count, hence the upper bound; a count of 0 skips the call.
    if (count > INT_MAX ||
        (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1))
        throw Exception("Falha ao gerar números aleatórios seguros");
    return out;
}

}  // namespace rtl
