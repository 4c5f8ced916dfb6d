#pragma once
// Message digests, HMAC, CRCs and secure random bytes. Digests come as raw
// bytes in a std::string; the ...Hex forms give lower-case hexadecimal unless
// upperCase is set.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace rtl {

enum class THashAlgorithm { MD5, SHA1, SHA256, SHA512 };

// Digest size in bytes (16, 20, 32, 64).
int HashSize(THashAlgorithm algorithm);

std::string HashBytes(THashAlgorithm algorithm, std::string_view data);
std::string HashHex(THashAlgorithm algorithm, std::string_view data, bool upperCase = false);
// Digest of a whole file, read in blocks; EInOutError when it cannot be read.
std::string HashFileHex(THashAlgorithm algorithm, std::string_view path, bool upperCase = false);

inline std::string MD5Hex(std::string_view data, bool upperCase = false) {
    return HashHex(THashAlgorithm::MD5, data, upperCase);
}
inline std::string SHA1Hex(std::string_view data, bool upperCase = false) {
    return HashHex(THashAlgorithm::SHA1, data, upperCase);
}
inline std::string SHA256Hex(std::string_view data, bool upperCase = false) {
    return HashHex(THashAlgorithm::SHA256, data, upperCase);
}
inline std::string SHA512Hex(std::string_view data, bool upperCase = false) {
    return HashHex(THashAlgorithm::SHA512, data, upperCase);
}

// A digest computed piece by piece.
class THasher {
public:
    explicit THasher(THashAlgorithm algorithm);
    ~THasher();
    THasher(const THasher&) = delete;
    THasher& operator=(const THasher&) = delete;

    void Update(std::string_view data);
    // The digest; the hasher starts over afterwards.
    std::string Final();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// HMAC (RFC 2104) with the same digests.
std::string HmacBytes(THashAlgorithm algorithm, std::string_view key, std::string_view data);
std::string HmacHex(THashAlgorithm algorithm, std::string_view key, std::string_view data,
                    bool upperCase = false);

// CRC-32 (the zip/gzip/PNG one). Pass the previous result to continue over a
// further piece: Crc32(b, Crc32(a)) == Crc32(a + b).
uint32_t Crc32(std::string_view data, uint32_t previous = 0);
// CRC-32 of a whole file, read in blocks; EInOutError when it cannot be read.
uint32_t Crc32File(std::string_view path);

// CRC-16/CCITT-FALSE: polynomial 0x1021, not reflected, no final xor, initial
// value 0xFFFF ("123456789" -> 0x29B1). Initial value 0 gives CRC-16/XMODEM
// (0x31C3). Pass the previous result as init to continue over a further piece.
uint16_t Crc16Ccitt(std::string_view data, uint16_t init = 0xFFFF);

// Cryptographically secure random bytes (OpenSSL); raises Exception if the
// generator fails.
std::string RandomBytes(size_t count);

}  // namespace rtl
