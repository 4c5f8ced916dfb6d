#pragma once
// Test helper: an Ed25519 key made at test time, its public PEM and
// signatures with it (the maker's signature of updates and downloads).
// Include only from *_test.cpp files.
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>
#include <string>

namespace quarv::teste {

struct TChaveAssinatura {
    TChaveAssinatura() : k(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"), EVP_PKEY_free) {}
    std::string PublicaPem() const {
        std::unique_ptr<BIO, decltype(&BIO_free)> b(BIO_new(BIO_s_mem()), BIO_free);
        PEM_write_bio_PUBKEY(b.get(), k.get());
        char* p = nullptr;
        const long n = BIO_get_mem_data(b.get(), &p);
        return std::string(p, static_cast<size_t>(n));
    }
    std::string Assinar(const std::string& dados) const {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> c(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        EVP_DigestSignInit(c.get(), nullptr, nullptr, nullptr, k.get());
        std::string sig(64, '\0');
        size_t n = sig.size();
        EVP_DigestSign(c.get(), reinterpret_cast<unsigned char*>(sig.data()), &n,
                       reinterpret_cast<const unsigned char*>(dados.data()), dados.size());
        return sig;
    }
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> k;
};

}  // namespace quarv::teste
