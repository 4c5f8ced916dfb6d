/*
 * Encrypts and decrypts whole 16-byte blocks through OpenSSL's EVP layer, and signs data with an
 * RSA key. The TAesEcb constructor fixes the key bytes and their bit size; both directions then go
 * through Aplicar, which only reads them, so one call leaves nothing behind for the next. Signing
 * shares no state with the cipher and loads its key again on each call. Failures reported by
 * OpenSSL come out as Exception.
 */
#include "platform/rtl/Cipher.h"

#include <openssl/crypto.h>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <climits>

#include "platform/rtl/Exception.h"

namespace rtl {

namespace {

[[noreturn]] void CipherFailure() { throw Exception("Falha na cifra AES"); }

// Releases the context on the throwing paths too; EVP_CIPHER_CTX_free accepts null.
struct Contexto {
    EVP_CIPHER_CTX* c = EVP_CIPHER_CTX_new();
    ~Contexto() { EVP_CIPHER_CTX_free(c); }
};

const EVP_CIPHER* Cifra(int bits) {
    return bits == 256 ? EVP_aes_256_ecb() : bits == 192 ? EVP_aes_192_ecb() : EVP_aes_128_ecb();
}

std::string Aplicar(const std::string& key, int bits, std::string_view blocos, bool cifrar) {
    if (blocos.empty()) return {};
    // EVP_CipherUpdate takes an int length, hence the upper limit.
    if (blocos.size() % 16 != 0 || blocos.size() > static_cast<size_t>(INT_MAX - 16)) CipherFailure();
    Contexto ctx;
    const auto* k = reinterpret_cast<const unsigned char*>(key.data());
    // Padding is switched off after the init call, as OpenSSL expects. Left on, encryption would
    // append an extra block and decryption would try to strip one.
    if (!ctx.c || EVP_CipherInit_ex(ctx.c, Cifra(bits), nullptr, k, nullptr, cifrar ? 1 : 0) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.c, 0) != 1)
        CipherFailure();
    std::string saida(blocos.size() + 16, '\0');
    int n = 0, fim = 0;
    auto* o = reinterpret_cast<unsigned char*>(saida.data());
    if (EVP_CipherUpdate(ctx.c, o, &n, reinterpret_cast<const unsigned char*>(blocos.data()),
                         static_cast<int>(blocos.size())) != 1 ||
        EVP_CipherFinal_ex(ctx.c, o + n, &fim) != 1)
        CipherFailure();
    saida.resize(static_cast<size_t>(n + fim));
    return saida;
}

}  // namespace

TAesEcb::TAesEcb(std::string_view key) {
    const std::string_view k = key.substr(0, 32);
    bits_ = k.size() <= 16 ? 128 : k.size() <= 24 ? 192 : 256;
    key_.assign(k);
    // EVP_CipherInit_ex reads the key through a bare pointer, so key_ must hold exactly bits_ / 8
    // bytes.
    key_.resize(static_cast<size_t>(bits_ / 8), '\0');
}

TAesEcb::~TAesEcb() {
    // Unlike a plain memset, this wipe is not optimised away.
    OPENSSL_cleanse(key_.data(), key_.size());
}

std::string TAesEcb::EncryptZeroPadded(std::string_view data) const {
    if (data.empty()) return {};
    std::string blocos(data);
    // Rounds up to whole blocks: 16 bytes stay 16, 17 become 32.
    blocos.resize((data.size() + 15) / 16 * 16, '\0');
    return Aplicar(key_, bits_, blocos, true);
}

std::string TAesEcb::Decrypt(std::string_view data) const { return Aplicar(key_, bits_, data, false); }

std::string AssinarRSASHA256(std::string_view chavePem, std::string_view dados) {
    // Drops errors left by earlier calls, so that the reason reported below belongs to this key.
    ERR_clear_error();
    BIO* bio = BIO_new_mem_buf(chavePem.data(), static_cast<int>(chavePem.size()));
    // With no callback, a non-null last argument serves as the password, so OpenSSL does not
    // prompt on the terminal.
    EVP_PKEY* chave = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, const_cast<char*>("")) : nullptr;
    BIO_free(bio);
    if (!chave) {
        char texto[256] = {};
        ERR_error_string_n(ERR_get_error(), texto, sizeof texto);
        ERR_clear_error();
        throw Exception(std::string("Error loading Private Key\r\n") + texto);
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::string assinatura;
    size_t tamanho = 0;
    // The first EVP_DigestSign, without a buffer, only asks for the largest signature size; the
    // second signs and sets the size really used.
    bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, chave) == 1 &&
              EVP_DigestSign(ctx, nullptr, &tamanho, reinterpret_cast<const unsigned char*>(dados.data()),
                             dados.size()) == 1;
    if (ok) {
        assinatura.resize(tamanho);
        ok = EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(assinatura.data()), &tamanho,
                            reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
        assinatura.resize(tamanho);
    }
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(chave);
    if (!ok) {
        ERR_clear_error();
        throw Exception("Falha na assinatura RSA");
    }
    return assinatura;
}

}  // namespace rtl
