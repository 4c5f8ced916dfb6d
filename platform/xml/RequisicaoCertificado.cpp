/*
 * Generates RSA private keys and builds PKCS#10 certificate requests with OpenSSL, everything
 * passing through memory BIOs as PEM text. The two public functions are independent: a request
 * starts from any readable private key, whose PEM is parsed, its public half placed in the request
 * and its private half used to sign. OpenSSL failures become EXmlError, and Livre releases the
 * handles on every path.
 */
#include "platform/xml/RequisicaoCertificado.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <memory>

#include "platform/xml/Xml.h"

namespace xml {

namespace {

struct Livre {
    void operator()(BIO* b) const { BIO_free(b); }
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(X509_REQ* r) const { X509_REQ_free(r); }
};

// OpenSSL's password callback: dados is the caller's string_view. No terminator is written, as the
// length is the return value; a password longer than the buffer is cut to tamanho bytes.
int SenhaPEM(char* buf, int tamanho, int, void* dados) {
    const auto* s = static_cast<const std::string_view*>(dados);
    const int n = static_cast<int>(std::min<size_t>(s->size(), static_cast<size_t>(tamanho)));
    std::copy_n(s->data(), n, buf);
    return n;
}

// An empty value leaves the field out of the subject. OpenSSL also applies its own limits for each
// field: a C of "BRA" raises, since a country has exactly two letters.
void Entrada(X509_NAME* nome, const char* campo, const std::string& valor) {
    if (valor.empty()) return;
    if (!X509_NAME_add_entry_by_txt(nome, campo, MBSTRING_UTF8,
                                    reinterpret_cast<const unsigned char*>(valor.data()),
                                    static_cast<int>(valor.size()), -1, 0))
        throw EXmlError(std::string("Valor inválido na requisição de certificado: ") + campo);
}

}  // namespace

std::string GerarChavePrivadaRSA(int bits) {
    std::unique_ptr<EVP_PKEY, Livre> chave(EVP_RSA_gen(static_cast<unsigned>(bits)));
    if (!chave) {
        char erro[256] = {};
        ERR_error_string_n(ERR_get_error(), erro, sizeof erro);
        ERR_clear_error();
        throw EXmlError(std::string("Error generating RSA Key\n") + erro);
    }
    std::unique_ptr<BIO, Livre> saida(BIO_new(BIO_s_mem()));
    if (!saida || !PEM_write_bio_PrivateKey(saida.get(), chave.get(), nullptr, nullptr, 0, nullptr, nullptr))
        throw EXmlError("Falha ao gravar a chave privada");
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(saida.get(), &dados);
    std::string pem(dados, static_cast<size_t>(tamanho));
    // The BIO's buffer still holds the unencrypted key after the copy, so it is wiped before being
    // freed.
    OPENSSL_cleanse(dados, static_cast<size_t>(tamanho));
    return pem;
}

std::string GerarRequisicaoCertificado(std::string_view chavePem, const TNomeRequisicao& n, TAlgoritmoDigest digest,
                                       std::string_view senha) {
    // The BIO reads chavePem in place, without copying it.
    std::unique_ptr<BIO, Livre> entrada(BIO_new_mem_buf(chavePem.data(), static_cast<int>(chavePem.size())));
    std::unique_ptr<EVP_PKEY, Livre> chave(
        entrada ? PEM_read_bio_PrivateKey(entrada.get(), nullptr, SenhaPEM, &senha) : nullptr);
    ERR_clear_error();
    if (!chave) throw EXmlError("Chave privada inválida");

    std::unique_ptr<X509_REQ, Livre> req(X509_REQ_new());
    // PKCS#10 version 1 is encoded as 0.
    if (!req || !X509_REQ_set_version(req.get(), 0)) throw EXmlError("Falha ao criar a requisição de certificado");
    // Owned by req, so it is not freed here.
    X509_NAME* nome = X509_REQ_get_subject_name(req.get());
    Entrada(nome, "C", n.Pais);
    Entrada(nome, "ST", n.Estado);
    Entrada(nome, "L", n.Localidade);
    Entrada(nome, "O", n.Organizacao);
    Entrada(nome, "OU", n.UnidadeOrganizacional);
    Entrada(nome, "CN", n.CommonName);
    Entrada(nome, "emailAddress", n.Email);
    const EVP_MD* md = digest == TAlgoritmoDigest::SHA1     ? EVP_sha1()
                       : digest == TAlgoritmoDigest::SHA256 ? EVP_sha256()
                                                            : EVP_sha512();
    // The signature covers subject and public key, so both must be set before it. X509_REQ_sign
    // returns the signature's length, hence the test for <= 0.
    if (!X509_REQ_set_pubkey(req.get(), chave.get()) || X509_REQ_sign(req.get(), chave.get(), md) <= 0) {
        ERR_clear_error();
        throw EXmlError("Falha ao assinar a requisição de certificado");
    }
    std::unique_ptr<BIO, Livre> saida(BIO_new(BIO_s_mem()));
    if (!saida || !PEM_write_bio_X509_REQ(saida.get(), req.get()))
        throw EXmlError("Falha ao gravar a requisição de certificado");
    char* dados = nullptr;
    const long tamanho = BIO_get_mem_data(saida.get(), &dados);
    return std::string(dados, static_cast<size_t>(tamanho));
}

}  // namespace xml
