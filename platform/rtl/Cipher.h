#pragma once
// Block ciphers beside the digests of Hash.h.
#include <memory>
#include <string>
#include <string_view>

namespace rtl {

// AES (FIPS-197) in ECB mode: no initialisation vector, no chaining, no
// padding of its own. The key bytes choose the size: up to 16 bytes give
// AES-128, 17 to 24 AES-192 and 25 to 32 AES-256, each completed with zero
// bytes; a longer key is cut to its first 32 bytes. One object serves many
// values.
class TAesEcb {
public:
    explicit TAesEcb(std::string_view key);
    ~TAesEcb();
    TAesEcb(const TAesEcb&) = delete;
    TAesEcb& operator=(const TAesEcb&) = delete;

    // The key's size in bits after completing it (128, 192 or 256).
    int KeyBits() const { return bits_; }
    // Every 16-byte block of the data, the last one completed with zero bytes;
    // an empty text gives an empty result. Raises Exception when the cipher
    // fails.
    std::string EncryptZeroPadded(std::string_view data) const;
    // The blocks deciphered as they are (the zero bytes stay). The length must
    // be a multiple of 16.
    std::string Decrypt(std::string_view data) const;

private:
    std::string key_;
    int bits_ = 128;
};

// The RSASSA-PKCS1-v1_5 signature of the SHA-256 digest of the data, with an
// RSA private key given as PEM text without a password (no certificate
// needed). A key that does not load raises Exception "Error loading Private
// Key" with the library's reason on a second line.
std::string AssinarRSASHA256(std::string_view chavePem, std::string_view dados);

}  // namespace rtl
