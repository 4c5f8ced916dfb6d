/*
 * Makes RSA keys and X.509 certificates with OpenSSL, and the folders and files that tests keep
 * them in. GerarCertificadoTeste does the main work: it fills in the certificate, signs it with
 * its own key or an issuer's, and exports it as PEM and PKCS#12 strings. An authority made first
 * can be passed as Emissor for later certificates. Pkcs12Legado instead hands the PEM texts to the
 * openssl command through files in a TPastaPropria.
 */
#include "platform/xml/testing/TestCertificates.h"

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/rtl/testing/PastaAmostras.h"

namespace xml::teste {

namespace {

// Prints OpenSSL's queued errors before raising, since the exception carries just the name of the
// step.
void Check(bool ok, const char* what) {
    if (!ok) {
        ERR_print_errors_fp(stderr);
        throw std::runtime_error(std::string("test certificate: ") + what);
    }
}

// Takes over the BIO and frees it. The memory `p` points to belongs to the BIO, so the copy has to
// come first.
std::string Bio(BIO* b) {
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    std::string r(p, static_cast<size_t>(n));
    BIO_free(b);
    return r;
}

// The context gives OpenSSL the issuer and the subject; "hash" for the key identifier is computed
// from the subject's public key, which must therefore be set already. X509_add_ext stores a copy,
// so the extension is freed here.
void AddExt(X509* cert, X509* issuer, int nid, const std::string& value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value.c_str());
    Check(ext != nullptr, "extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

}  // namespace

// The steps depend on their order: public key and subject first, then the issuer's name and the
// extensions, and the signature last, because it covers all of them.
TCertificadoTeste GerarCertificadoTeste(const TOpcoesCertificadoTeste& o) {
    EVP_PKEY* key = EVP_RSA_gen(static_cast<unsigned>(o.Bits));
    Check(key != nullptr, "key");

    X509* cert = X509_new();
    // Versions count from zero, so 2 means v3, the version that allows extensions.
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), o.Serial);
    X509_gmtime_adj(X509_getm_notBefore(cert), static_cast<long>(o.DiasInicio) * 86400L);
    // Counted from now, not from notBefore: the defaults of -1 and 365 span 366 days, and a
    // negative DiasValidade gives a certificate already expired.
    X509_gmtime_adj(X509_getm_notAfter(cert), static_cast<long>(o.DiasValidade) * 86400L);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(o.Organization.c_str()), -1, -1, 0);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>(o.CommonName.c_str()), -1, -1, 0);

    // Self-signed unless an issuer is given: both pointers then stay on the certificate's own
    // objects.
    X509* issuerCert = cert;
    EVP_PKEY* issuerKey = key;
    if (o.Emissor) {
        BIO* cb = BIO_new_mem_buf(o.Emissor->CertPem.data(), static_cast<int>(o.Emissor->CertPem.size()));
        issuerCert = PEM_read_bio_X509(cb, nullptr, nullptr, nullptr);
        BIO_free(cb);
        BIO* kb = BIO_new_mem_buf(o.Emissor->KeyPem.data(), static_cast<int>(o.Emissor->KeyPem.size()));
        issuerKey = PEM_read_bio_PrivateKey(kb, nullptr, nullptr, nullptr);
        BIO_free(kb);
        Check(issuerCert && issuerKey, "issuer");
    }
    X509_set_issuer_name(cert, X509_get_subject_name(issuerCert));
    AddExt(cert, issuerCert, NID_basic_constraints, o.Autoridade ? "critical,CA:TRUE" : "CA:FALSE");
    AddExt(cert, issuerCert, NID_subject_key_identifier, "hash");
    if (o.Autoridade) AddExt(cert, issuerCert, NID_key_usage, "critical,keyCertSign,cRLSign,digitalSignature");
    else AddExt(cert, issuerCert, NID_key_usage, "digitalSignature,keyEncipherment,nonRepudiation");
    if (!o.AltNames.empty()) {
        std::string san;
        // OpenSSL takes the names as one comma-separated value, such as DNS:a,DNS:b.
        for (const auto& s : o.AltNames) san += (san.empty() ? "" : ",") + s;
        AddExt(cert, issuerCert, NID_subject_alt_name, san);
    }
    // X509_sign returns the signature's size, and zero on failure.
    Check(X509_sign(cert, issuerKey, EVP_sha256()) > 0, "sign");

    TCertificadoTeste r;
    r.Senha = o.Senha;
    BIO* b = BIO_new(BIO_s_mem());
    PEM_write_bio_X509(b, cert);
    r.CertPem = Bio(b);
    b = BIO_new(BIO_s_mem());
    PEM_write_bio_PrivateKey(b, key, nullptr, nullptr, 0, nullptr, nullptr);
    r.KeyPem = Bio(b);

    // No further certificates are passed in, so the file lacks the issuer's: a test that needs the
    // chain must supply the authority itself. The zeros leave ciphers and iterations to the
    // library's defaults.
    PKCS12* p12 = PKCS12_create(o.Senha.c_str(), "teste", key, cert, nullptr, 0, 0, 0, 0, 0);
    Check(p12 != nullptr, "pkcs12");
    b = BIO_new(BIO_s_mem());
    i2d_PKCS12_bio(b, p12);
    r.Pkcs12 = Bio(b);
    PKCS12_free(p12);

    // Only an issuer read from PEM has objects of its own; when self-signed these pointers equal
    // `cert` and `key`, and freeing them here would free those twice.
    if (o.Emissor) {
        X509_free(issuerCert);
        EVP_PKEY_free(issuerKey);
    }
    X509_free(cert);
    EVP_PKEY_free(key);
    return r;
}

TCertificadoTeste GerarAutoridadeTeste(const std::string& commonName) {
    TOpcoesCertificadoTeste o;
    o.CommonName = commonName;
    o.Autoridade = true;
    return GerarCertificadoTeste(o);
}

// A missing command gives an empty string, which lets a caller skip its test; a command that is
// present but fails raises.
std::string Pkcs12Legado(const TCertificadoTeste& c, const std::string& senha) {
    if (std::system("command -v openssl >/dev/null 2>&1") != 0) return {};
    // One's key must never meet another's certificate.
    const TPastaPropria pasta("pkcs12-legado");
    const std::string& dir = pasta.Caminho();
    GravarArquivo(dir + "/c.pem", c.CertPem);
    GravarArquivo(dir + "/k.pem", c.KeyPem);
    std::string out = dir + "/legado.pfx";
    std::string cmd = "openssl pkcs12 -export -legacy -in '" + dir + "/c.pem' -inkey '" + dir + "/k.pem' -out '" +
                      out + "' -passout 'pass:" + senha + "' 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) throw std::runtime_error("openssl pkcs12 -legacy failed");
    std::ifstream in(out, std::ios::binary);
    // The contents are read into the result before `pasta` goes out of scope and deletes the
    // folder.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string PastaTeste(const std::string& nome) {
    return rtl::amostras::PastaAmostras(nome);
}

TPastaPropria::TPastaPropria(const std::string& prefixo) {
    std::string modelo = (std::filesystem::temp_directory_path() / (prefixo + ".XXXXXX")).string();
    // mkdtemp writes the chosen letters over the X's in place, so `modelo` must be writable and
    // holds the real path afterwards.
    if (!mkdtemp(modelo.data())) throw std::runtime_error("cannot create " + modelo);
    caminho_ = modelo;
}

TPastaPropria::~TPastaPropria() {
    std::error_code ec;
    // The overload with an error code does not raise on a failed removal, which would end the
    // program from within a destructor; the folder is then simply left behind.
    std::filesystem::remove_all(caminho_, ec);
}

void GravarArquivo(const std::string& path, const std::string& content) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace xml::teste
