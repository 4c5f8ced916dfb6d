/*
 * Opens a digital certificate, with or without its private key, and answers questions about it:
 * names, documents, validity, chain, signatures. The loaders fill one Impl of OpenSSL objects,
 * which copies of a TCertificado then share through a shared_ptr. They load the providers before
 * they parse. Most accessors reach the certificate through Need, which throws on an empty object.
 * After loading, just the Base64 text and the RSA signing contexts still change, the first under a
 * once_flag and the second under a mutex. OpenSSL failures become an EXmlError, an empty value or
 * false, and the error queue is emptied on many of those paths so that a later call does not read
 * a stale error.
 */
#include "platform/xml/Certificate.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/provider.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/rtl/Codec.h"
#include "platform/rtl/DocumentosBR.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Strings.h"
#include "platform/xml/XmlInternal.h"

namespace xml {

// Owns the certificate, the key and the cached contexts; they are freed when the last TCertificado
// sharing them goes. The caches are mutable because const methods fill them.
struct TCertificado::Impl {
    X509* cert = nullptr;
    EVP_PKEY* key = nullptr;
    // The certificate in Base64 (DER), made once: every signature carries it.
    mutable std::once_flag base64Feito;
    mutable std::string base64;
    // An RSA key's signing context of each digest (SHA-1, SHA-256, SHA-512),
    // made at its first signature and used by one signature at a time.
    mutable std::mutex assinaturaMutex;
    mutable EVP_PKEY_CTX* assinatura[3] = {};
    ~Impl() {
        // A slot no signature has used is still null, which the OpenSSL free functions accept, as
        // they do for a missing key.
        for (EVP_PKEY_CTX* c : assinatura) EVP_PKEY_CTX_free(c);
        X509_free(cert);
        EVP_PKEY_free(key);
    }
};

namespace {

const char* kInvalido = "Certificado digital inválido";

struct BioDeleter {
    void operator()(BIO* b) const { BIO_free(b); }
};
using BioPtr = std::unique_ptr<BIO, BioDeleter>;

// The BIO reads the caller's bytes in place, without a copy, so `data` must outlive it.
BioPtr MemBio(std::string_view data) {
    BIO* b = BIO_new_mem_buf(data.data(), static_cast<int>(data.size()));
    if (!b) throw EXmlError(kInvalido);
    return BioPtr(b);
}

// The pointer belongs to the BIO, so the text is copied out before the caller frees it.
std::string BioText(BIO* b) {
    char* p = nullptr;
    long n = BIO_get_mem_data(b, &p);
    return std::string(p, static_cast<size_t>(n > 0 ? n : 0));
}

std::string NameText(const X509_NAME* name) {
    BioPtr b(BIO_new(BIO_s_mem()));
    // The RFC 2253 flags would escape every byte above 0x7F; with that bit off, accented letters
    // stay as plain UTF-8.
    X509_NAME_print_ex(b.get(), name, 0, XN_FLAG_RFC2253 & ~ASN1_STRFLGS_ESC_MSB);
    return BioText(b.get());
}

// Gives seconds since 1970. A missing or unreadable date gives 0, which a caller cannot tell from
// 1970-01-01. timegm takes the fields as UTC, whatever the machine's time zone.
int64_t AsnTimeToUnix(const ASN1_TIME* t) {
    struct tm tmv {};
    if (!t || ASN1_TIME_to_tm(t, &tmv) != 1) return 0;
    return static_cast<int64_t>(timegm(&tmv));
}

const EVP_MD* Md(TAlgoritmoDigest alg) {
    switch (alg) {
        case TAlgoritmoDigest::SHA256: return EVP_sha256();
        case TAlgoritmoDigest::SHA512: return EVP_sha512();
        default: return EVP_sha1();
    }
}

std::string OnlyDigits(std::string_view s) {
    std::string r;
    for (char c : s)
        if (c >= '0' && c <= '9') r += c;
    return r;
}

// Guards against an object that was default-constructed or moved from. The reference lasts as long
// as the Impl, so callers use it while their own impl_ holds it.
const TCertificado::Impl& Need(const std::shared_ptr<TCertificado::Impl>& p) {
    if (!p || !p->cert) throw EXmlError("Nenhum certificado digital carregado");
    return *p;
}

}  // namespace

void CarregarProvedoresOpenSSL() {
    static std::once_flag once;
    std::call_once(once, [] {
        // The default provider must be loaded explicitly once another one is.
        static OSSL_PROVIDER* padrao = OSSL_PROVIDER_load(nullptr, "default");
        // The pointers are static because atexit takes a plain function, so its lambda can capture
        // nothing. A provider that fails to load leaves a null here and loading goes on without
        // it.
        static OSSL_PROVIDER* legado = OSSL_PROVIDER_load(nullptr, "legacy");
        // A failed load leaves entries in the error queue, which would otherwise surface in some
        // later, unrelated call.
        ERR_clear_error();
        // Both are given back as the program ends, before OpenSSL's own exit
        // cleanup (registered earlier, so run later): held by us, the legacy
        // provider and its library context would outlive it.
        std::atexit([] {
            if (legado) OSSL_PROVIDER_unload(legado);
            if (padrao) OSSL_PROVIDER_unload(padrao);
        });
    });
}

TCertificado::TCertificado() = default;
TCertificado::~TCertificado() = default;
// A copy shares the Impl: the same certificate, key, Base64 text and signing contexts. Code that
// changes an Impl after its loader has returned it would change every copy.
TCertificado::TCertificado(const TCertificado&) = default;
TCertificado& TCertificado::operator=(const TCertificado&) = default;
TCertificado::TCertificado(TCertificado&&) noexcept = default;
TCertificado& TCertificado::operator=(TCertificado&&) noexcept = default;

TCertificado TCertificado::CarregarArquivo(const std::string& path, std::string_view senha) {
    return CarregarDados(rtl::ReadFileBytes(path), senha);
}

// Checks the password against the container's MAC before parsing, so that a wrong password gets
// its own message instead of the general one for unreadable data.
TCertificado TCertificado::CarregarDados(std::string_view pkcs12, std::string_view senha) {
    CarregarProvedoresOpenSSL();
    BioPtr bio = MemBio(pkcs12);
    PKCS12* p12 = d2i_PKCS12_bio(bio.get(), nullptr);
    if (!p12) {
        ERR_clear_error();
        throw EXmlError(kInvalido);
    }
    std::string pass(senha);
    // A container without a MAC skips this test; a password that does not open it then shows up as
    // a failed parse below.
    if (PKCS12_mac_present(p12) && !PKCS12_verify_mac(p12, pass.c_str(), static_cast<int>(pass.size()))) {
        // An empty password may be stored as "no password" by some tools.
        if (!(pass.empty() && PKCS12_verify_mac(p12, nullptr, 0))) {
            PKCS12_free(p12);
            ERR_clear_error();
            throw EXmlError("Senha do certificado digital incorreta");
        }
    }
    TCertificado c;
    // The Impl exists before the parse, so its destructor frees whatever key or certificate was
    // stored if a throw follows.
    c.impl_ = std::make_shared<Impl>();
    STACK_OF(X509)* ca = nullptr;
    int ok = PKCS12_parse(p12, pass.c_str(), &c.impl_->key, &c.impl_->cert, &ca);
    PKCS12_free(p12);
    // The container's other certificates are dropped. VerificarCadeia takes its authorities from
    // its own arguments, not from here.
    sk_X509_pop_free(ca, X509_free);
    // The parse was the last reader of this copy of the password, so it is wiped before the result
    // is tested and on both outcomes of that test.
    OPENSSL_cleanse(pass.data(), pass.size());
    // A parse can succeed and still yield no certificate, so both are tested.
    if (!ok || !c.impl_->cert) {
        ERR_clear_error();
        throw EXmlError(kInvalido);
    }
    return c;
}

TCertificado TCertificado::CarregarPEM(std::string_view certificadoPem, std::string_view chavePem,
                                       std::string_view senha) {
    CarregarProvedoresOpenSSL();
    TCertificado c = CarregarPublico(certificadoPem);
    std::string pass(senha);
    BioPtr kb = MemBio(chavePem);
    // With no callback given, OpenSSL takes the last argument as the NUL-terminated password.
    c.impl_->key = PEM_read_bio_PrivateKey(kb.get(), nullptr, nullptr, pass.empty() ? nullptr : pass.data());
    OPENSSL_cleanse(pass.data(), pass.size());
    if (!c.impl_->key) {
        ERR_clear_error();
        throw EXmlError("Chave privada do certificado inválida ou senha incorreta");
    }
    // Without this test a mismatched pair would load, and its signatures would fail against the
    // certificate sent along with them.
    if (X509_check_private_key(c.impl_->cert, c.impl_->key) != 1) {
        ERR_clear_error();
        throw EXmlError("A chave privada não corresponde ao certificado");
    }
    return c;
}

TCertificado TCertificado::CarregarPublico(std::string_view text) {
    CarregarProvedoresOpenSSL();
    TCertificado c;
    c.impl_ = std::make_shared<Impl>();
    // The marker may stand anywhere in the text, so lines before it do no harm. Without it the
    // text is taken as Base64 of the DER bytes.
    if (text.find("-----BEGIN") != std::string_view::npos) {
        BioPtr b = MemBio(text);
        // Reads the first certificate block and passes over blocks of other kinds, such as a
        // private key.
        c.impl_->cert = PEM_read_bio_X509(b.get(), nullptr, nullptr, nullptr);
    } else {
        std::string der;
        try {
            der = rtl::Base64Decode(text);
        } catch (const rtl::EConvertError&) {
            throw EXmlError(kInvalido);
        }
        // d2i_X509 advances the pointer it is given, so it gets a separate variable.
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
        c.impl_->cert = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
    }
    if (!c.impl_->cert) {
        ERR_clear_error();
        throw EXmlError(kInvalido);
    }
    return c;
}

// Tests impl_ itself instead of calling Need, so an empty object answers false and does not throw.
bool TCertificado::TemChavePrivada() const { return impl_ && impl_->key; }

std::string TCertificado::Subject() const { return NameText(X509_get_subject_name(Need(impl_).cert)); }
std::string TCertificado::Emissor() const { return NameText(X509_get_issuer_name(Need(impl_).cert)); }

std::string TCertificado::CommonName() const {
    const X509_NAME* n = X509_get_subject_name(Need(impl_).cert);
    // Searching from -1 finds the first common name when the subject has several.
    int i = X509_NAME_get_index_by_NID(n, NID_commonName, -1);
    if (i < 0) return {};
    ASN1_STRING* s = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(n, i));
    unsigned char* utf8 = nullptr;
    // Converts whatever string type the certificate uses into a newly allocated UTF-8 buffer,
    // freed below. A negative length means failure, with nothing to free.
    int len = ASN1_STRING_to_UTF8(&utf8, s);
    if (len < 0) return {};
    std::string r(reinterpret_cast<char*>(utf8), static_cast<size_t>(len));
    OPENSSL_free(utf8);
    return r;
}

namespace {

// The value of the ICP-Brasil otherName `oid` of the alternative names (a
// string of the holder's data), "" when the certificate has none.
std::string OutroNomeIcpBrasil(X509* cert, const char* oid) {
    // Returns a decoded copy that belongs to this function, hence the GENERAL_NAMES_free at the
    // end.
    auto* names = static_cast<GENERAL_NAMES*>(X509_get_ext_d2i(cert, NID_subject_alt_name, nullptr, nullptr));
    if (!names) return {};
    std::string found;
    // The 1 accepts the dotted number only, not a registered name.
    ASN1_OBJECT* alvo = OBJ_txt2obj(oid, 1);
    for (int i = 0; i < sk_GENERAL_NAME_num(names) && found.empty(); ++i) {
        GENERAL_NAME* gn = sk_GENERAL_NAME_value(names, i);
        // `d` is a union, so the type must be tested before otherName is read.
        if (gn->type != GEN_OTHERNAME || OBJ_cmp(gn->d.otherName->type_id, alvo) != 0) continue;
        ASN1_TYPE* v = gn->d.otherName->value;
        // These types keep their value in an ASN1_STRING, which the next lines rely on; a value of
        // any other type is passed over and the search goes on.
        if (v && (v->type == V_ASN1_OCTET_STRING || v->type == V_ASN1_UTF8STRING ||
                  v->type == V_ASN1_PRINTABLESTRING || v->type == V_ASN1_IA5STRING)) {
            const ASN1_STRING* s = v->value.asn1_string;
            found.assign(reinterpret_cast<const char*>(ASN1_STRING_get0_data(s)),
                         static_cast<size_t>(ASN1_STRING_length(s)));
        }
    }
    ASN1_OBJECT_free(alvo);
    GENERAL_NAMES_free(names);
    return found;
}

}  // namespace

std::string TCertificado::CNPJ() const {
    X509* cert = Need(impl_).cert;
    // ICP-Brasil e-CNPJ: otherName 2.16.76.1.3.3 holds the CNPJ (14
    // characters, letters of an alphanumeric CNPJ included).
    const std::string campo = rtl::CaracteresCPFCNPJ(OutroNomeIcpBrasil(cert, "2.16.76.1.3.3"));
    // A field that is absent or of another length is not an error; the common name is tried next.
    if (campo.size() == 14) return campo;
    // The common name "NAME:CNPJ".
    const std::string cn = CommonName();
    // The last colon is used because the name may hold one too: "A:B:11222333000181" gives what
    // follows the second.
    const auto p = cn.rfind(':');
    if (p == std::string::npos) return {};
    const std::string d = rtl::CaracteresCPFCNPJ(cn.substr(p + 1));
    // The check digits of a CNPJ are digits whatever its root.
    return d.size() == 14 && d[12] >= '0' && d[12] <= '9' && d[13] >= '0' && d[13] <= '9' ? d : std::string();
}

std::string TCertificado::CPF() const {
    X509* cert = Need(impl_).cert;
    // ICP-Brasil e-CPF: otherName 2.16.76.1.3.1 holds the holder's birth
    // date (8 digits) and then the CPF (11 digits, characters 9 to 19); an
    // e-CNPJ holds its responsible's there, so none is read from one.
    if (!CNPJ().empty()) return {};
    const std::string campo = OutroNomeIcpBrasil(cert, "2.16.76.1.3.1");
    if (campo.size() >= 19) {
        // Offset 8 skips the birth date: in "0101198012345678909..." the first eight characters
        // are the date and the next eleven, "12345678909", the CPF. Anything but digits there
        // sends the search to the common name.
        const std::string cpf = campo.substr(8, 11);
        if (OnlyDigits(cpf) == cpf) return cpf;
    }
    // The common name "NAME:CPF".
    const std::string cn = CommonName();
    const auto p = cn.rfind(':');
    if (p == std::string::npos) return {};
    const std::string d = OnlyDigits(cn.substr(p + 1));
    // The text after the colon must be the eleven digits alone, apart from trimming.
    // "NAME:12345678909" is taken; "NAME:123.456.789-09" also has eleven digits but differs from
    // them, so it gives "".
    return d.size() == 11 && d == rtl::Trim(cn.substr(p + 1)) ? d : std::string();
}

std::string TCertificado::Documento() const {
    std::string d = CNPJ();
    return d.empty() ? CPF() : d;
}

std::string TCertificado::NumeroSerie() const {
    // Goes through a BIGNUM because a serial number may be longer than 64 bits. BN_bn2hex writes
    // whole bytes, so serial 10 comes out as "0A".
    BIGNUM* bn = ASN1_INTEGER_to_BN(X509_get0_serialNumber(Need(impl_).cert), nullptr);
    if (!bn) return {};
    char* hex = BN_bn2hex(bn);
    std::string r = hex ? hex : "";
    OPENSSL_free(hex);
    BN_free(bn);
    return r;
}

// Collects the trusted certificates in a store, then lets OpenSSL build and check the chain at the
// given moment. Failures to set up also return false with a reason in `erro`; an empty object
// throws instead.
bool TCertificado::VerificarCadeia(const std::string& pastaAutoridades, int64_t momentoUnix, std::string& erro,
                                   std::string_view arquivoAutoridades) const {
    erro.clear();
    X509* alvo = Need(impl_).cert;
    std::unique_ptr<X509_STORE, decltype(&X509_STORE_free)> loja(X509_STORE_new(), X509_STORE_free);
    if (!loja) return erro = "Sem memória para a cadeia do certificado", false;
    int autoridades = 0;
    // Adds the certificates of one file to the store, first as PEM blocks and, if that added none,
    // as a single DER certificate. A file that is neither adds nothing and raises no error.
    auto carregar = [&](std::string_view bytes) {
        const int antes = autoridades;
        {
            std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(bytes.data(), static_cast<int>(bytes.size())),
                                                          BIO_free);
            // The loop ends when no further block can be read, which leaves an error in the queue
            // even for a good file; it is cleared after the loop.
            while (X509* c = PEM_read_bio_X509(bio.get(), nullptr, nullptr, nullptr)) {
                if (X509_STORE_add_cert(loja.get(), c) == 1) ++autoridades;
                // The store holds its own reference, so this one is released whether or not the
                // add succeeded.
                X509_free(c);
            }
            ERR_clear_error();
        }
        if (autoridades == antes) {
            const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.data());
            if (X509* c = d2i_X509(nullptr, &p, static_cast<long>(bytes.size()))) {
                if (X509_STORE_add_cert(loja.get(), c) == 1) ++autoridades;
                X509_free(c);
            }
            ERR_clear_error();
        }
    };
    if (!pastaAutoridades.empty() && rtl::DirectoryExists(pastaAutoridades))
        for (const std::string& arquivo : rtl::FindFiles(pastaAutoridades, "*", {.FullPaths = true})) {
            std::string bytes;
            try {
                bytes = rtl::ReadFileBytes(arquivo);
            } catch (const rtl::Exception&) {
                // One unreadable file does not stop the check; the remaining authorities still
                // count.
                continue;
            }
            carregar(bytes);
        }
    if (!arquivoAutoridades.empty()) carregar(arquivoAutoridades);
    // Without this, a missing configuration would be reported as a fault in the certificate's
    // chain.
    if (autoridades == 0) return erro = "Nenhuma autoridade certificadora confiável configurada", false;
    std::unique_ptr<X509_STORE_CTX, decltype(&X509_STORE_CTX_free)> ctx(X509_STORE_CTX_new(), X509_STORE_CTX_free);
    // The last argument, the list of extra untrusted certificates, is null. An intermediate the
    // chain needs must therefore be in the folder or in `arquivoAutoridades`.
    if (!ctx || X509_STORE_CTX_init(ctx.get(), loja.get(), alvo, nullptr) != 1)
        return erro = "Sem memória para a cadeia do certificado", false;
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(ctx.get());
    // Validity dates are judged at this moment instead of the current time, so a certificate that
    // has since expired still passes for a moment within its period.
    X509_VERIFY_PARAM_set_time(param, static_cast<time_t>(momentoUnix));
    // An intermediate authority the administrator put in the folder is trusted as such.
    X509_VERIFY_PARAM_set_flags(param, X509_V_FLAG_PARTIAL_CHAIN);
    const bool ok = X509_verify_cert(ctx.get()) == 1;
    // Must be read while the context is alive. This text is OpenSSL's own, unlike the Portuguese
    // messages above.
    if (!ok) erro = X509_verify_cert_error_string(X509_STORE_CTX_get_error(ctx.get()));
    ERR_clear_error();
    return ok;
}

int64_t TCertificado::ValidoDeUnix() const { return AsnTimeToUnix(X509_get0_notBefore(Need(impl_).cert)); }
int64_t TCertificado::ValidoAteUnix() const { return AsnTimeToUnix(X509_get0_notAfter(Need(impl_).cert)); }
rtl::TDateTime TCertificado::ValidoDe() const { return rtl::UnixToDateTime(ValidoDeUnix()); }
rtl::TDateTime TCertificado::ValidoAte() const { return rtl::UnixToDateTime(ValidoAteUnix()); }

std::string TCertificado::DER() const {
    unsigned char* buf = nullptr;
    // Given a null buffer, i2d_X509 allocates one of the right size, which is freed after the
    // copy.
    int len = i2d_X509(Need(impl_).cert, &buf);
    if (len <= 0) throw EXmlError(kInvalido);
    std::string r(reinterpret_cast<char*>(buf), static_cast<size_t>(len));
    OPENSSL_free(buf);
    return r;
}

std::string TCertificado::Base64() const {
    const Impl& i = Need(impl_);
    // Threads that arrive together wait for one encoding. If DER throws, the flag stays unset and
    // the next call tries again.
    std::call_once(i.base64Feito, [&] { i.base64 = rtl::Base64Encode(DER()); });
    return i.base64;
}

std::string TCertificado::PEM() const {
    BioPtr b(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(b.get(), Need(impl_).cert);
    return BioText(b.get());
}

std::string TCertificado::ChavePrivadaPEM() const {
    const Impl& i = Need(impl_);
    if (!i.key) return {};
    BioPtr b(BIO_new(BIO_s_mem()));
    PEM_write_bio_PrivateKey(b.get(), i.key, nullptr, nullptr, 0, nullptr, nullptr);
    return BioText(b.get());
}

namespace {

// PKCS#1 v1.5 of the digest of `dados` with an RSA key's context kept for
// that digest (the same bytes EVP_DigestSign gives: the padding is
// deterministic). False where the key takes no such context.
bool AssinarRSA(EVP_PKEY* key, std::mutex& m, EVP_PKEY_CTX*& ctx, const EVP_MD* md, std::string_view dados,
                std::string& sig) {
    // An RSA-PSS key has another base id, so it takes the general path in Assinar, as an elliptic
    // curve key does.
    if (EVP_PKEY_get_base_id(key) != EVP_PKEY_RSA) return false;
    unsigned char resumo[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    // The data is hashed before the lock is taken, so threads sharing a certificate wait for each
    // other during the key operation alone.
    if (EVP_Digest(dados.data(), dados.size(), resumo, &n, md, nullptr) != 1) return false;
    std::lock_guard lock(m);
    // `ctx` refers to the slot in the Impl. It is set after every setup step has succeeded, so a
    // failure leaves it null and a later call starts again.
    if (!ctx) {
        EVP_PKEY_CTX* c = EVP_PKEY_CTX_new(key, nullptr);
        if (!c || EVP_PKEY_sign_init(c) != 1 || EVP_PKEY_CTX_set_rsa_padding(c, RSA_PKCS1_PADDING) != 1 ||
            EVP_PKEY_CTX_set_signature_md(c, md) != 1) {
            EVP_PKEY_CTX_free(c);
            return false;
        }
        ctx = c;
    }
    // An RSA signature is as long as the modulus: 256 bytes for a 2048-bit key.
    size_t len = static_cast<size_t>(EVP_PKEY_get_size(key));
    sig.resize(len);
    if (EVP_PKEY_sign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len, resumo, n) != 1) return false;
    sig.resize(len);
    return true;
}

}  // namespace

// Tries the cached RSA context first; when that returns false, whatever the reason, it signs with
// a fresh EVP_DigestSign context. It throws if that fails too.
std::string TCertificado::Assinar(std::string_view dados, TAlgoritmoDigest alg) const {
    const Impl& i = Need(impl_);
    if (!i.key) throw EXmlError("O certificado digital não tem chave privada");
    {
        // The slot must agree with Md(alg): a context keeps the digest it was set up with, and the
        // signature names that digest.
        const size_t k = alg == TAlgoritmoDigest::SHA256 ? 1 : alg == TAlgoritmoDigest::SHA512 ? 2 : 0;
        std::string sig;
        if (AssinarRSA(i.key, i.assinaturaMutex, i.assinatura[k], Md(alg), dados, sig)) return sig;
        // The failed attempt may have left errors behind, and the second path may yet succeed.
        ERR_clear_error();
    }
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // One signature per context: the final step need not keep a copy of it.
    if (ctx) EVP_MD_CTX_set_flags(ctx, EVP_MD_CTX_FLAG_FINALISE);
    std::string sig;
    size_t len = 0;
    // The call with a null output just asks for the largest size the signature can have.
    bool ok = ctx && EVP_DigestSignInit(ctx, nullptr, Md(alg), nullptr, i.key) == 1 &&
              EVP_DigestSign(ctx, nullptr, &len, reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
    if (ok) {
        sig.resize(len);
        ok = EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(sig.data()), &len,
                            reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
        // The real signature may be shorter: an ECDSA one on P-256 takes up to 72 bytes but often
        // 70 or 71. Without this, zero bytes would trail it.
        sig.resize(len);
    }
    EVP_MD_CTX_free(ctx);
    if (!ok) {
        ERR_clear_error();
        throw EXmlError("Falha ao assinar com o certificado digital");
    }
    return sig;
}

// Needs just the certificate's public key, so it works on one loaded by CarregarPublico. It looks
// at neither the dates nor the chain, which are for VerificarCadeia.
bool TCertificado::VerificarAssinatura(std::string_view dados, std::string_view assinatura,
                                       TAlgoritmoDigest alg) const {
    // Borrowed from the certificate, so it is not freed here.
    EVP_PKEY* pub = X509_get0_pubkey(Need(impl_).cert);
    if (!pub) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // Compared with 1 because OpenSSL returns 0 for a mismatch and may return a negative number
    // for an error; both must give false.
    bool ok = ctx && EVP_DigestVerifyInit(ctx, nullptr, Md(alg), nullptr, pub) == 1 &&
              EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                               reinterpret_cast<const unsigned char*>(dados.data()), dados.size()) == 1;
    EVP_MD_CTX_free(ctx);
    // A plain mismatch can leave errors in the queue too, so it is cleared on every outcome.
    ERR_clear_error();
    return ok;
}


}  // namespace xml
