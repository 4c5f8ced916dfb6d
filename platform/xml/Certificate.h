#pragma once
// A1 digital certificates: a PKCS#12 (".pfx"/".p12") file or its bytes opened
// with its password, or a PEM certificate with its key. Older A1 files (RC2 and
// 3DES encryption) open because OpenSSL's legacy provider is loaded first.
#include <memory>
#include <string>
#include <string_view>

#include "platform/rtl/DateTime.h"

namespace xml {

enum class TAlgoritmoDigest { SHA1, SHA256, SHA512 };

class TCertificado {
public:
    TCertificado();
    ~TCertificado();
    TCertificado(const TCertificado&);
    TCertificado& operator=(const TCertificado&);
    TCertificado(TCertificado&&) noexcept;
    TCertificado& operator=(TCertificado&&) noexcept;

    // Raise EXmlError: "Senha do certificado digital incorreta" for a wrong
    // password, "Certificado digital inválido" for anything unreadable.
    static TCertificado CarregarArquivo(const std::string& path, std::string_view senha);
    static TCertificado CarregarDados(std::string_view pkcs12, std::string_view senha);
    // PEM certificate with its PEM private key (the key may be encrypted).
    static TCertificado CarregarPEM(std::string_view certificadoPem, std::string_view chavePem,
                                    std::string_view senha = {});
    // A certificate alone (DER as Base64, as in an X509Certificate element, or
    // PEM text), for verifying.
    static TCertificado CarregarPublico(std::string_view base64OuPem);

    bool Vazio() const { return impl_ == nullptr; }
    bool TemChavePrivada() const;

    // One-line names, RFC 2253 order ("CN=...,OU=...,O=...,C=BR"), UTF-8.
    std::string Subject() const;
    std::string Emissor() const;
    std::string CommonName() const;
    // The holder's CNPJ (an e-CNPJ's): the ICP-Brasil field of the alternative
    // names, else the 14 characters after the last ":" of the common name,
    // an alphanumeric CNPJ's letters kept (in capitals); "" when none.
    std::string CNPJ() const;
    // The holder's CPF (an e-CPF's): characters 9 to 19 of the ICP-Brasil
    // field of the person's data, else the 11 digits after the last ":" of
    // the common name; "" when none or when the certificate is an e-CNPJ.
    std::string CPF() const;
    // The holder's document: the CNPJ, else the CPF; "" when none.
    std::string Documento() const;
    // Serial number in upper-case hexadecimal.
    std::string NumeroSerie() const;
    rtl::TDateTime ValidoDe() const;    // UTC
    rtl::TDateTime ValidoAte() const;   // UTC
    int64_t ValidoDeUnix() const;
    int64_t ValidoAteUnix() const;

    std::string DER() const;
    // DER as Base64 without line breaks (the X509Certificate content).
    std::string Base64() const;
    std::string PEM() const;
    // The private key as unencrypted PEM (PKCS#8); "" without a key.
    std::string ChavePrivadaPEM() const;

    // Signature (RSA PKCS#1 v1.5, or the key's own scheme) of `dados`.
    std::string Assinar(std::string_view dados, TAlgoritmoDigest alg) const;
    bool VerificarAssinatura(std::string_view dados, std::string_view assinatura, TAlgoritmoDigest alg) const;

    // Whether the certificate is valid at `momentoUnix` and its chain leads to
    // one of the authorities in the files of `pastaAutoridades` or in
    // `autoridades` (the bytes of one more such file): PEM, one or more
    // certificates each, or DER; intermediates may be there too; each of
    // them counts as trusted. false with the reason in `erro`.
    bool VerificarCadeia(const std::string& pastaAutoridades, int64_t momentoUnix, std::string& erro,
                         std::string_view autoridades = {}) const;

    struct Impl;
    const Impl* Internal() const { return impl_.get(); }

private:
    std::shared_ptr<Impl> impl_;
};

// Loads OpenSSL's default and legacy providers once for the process, so that
// every user of OpenSSL (curl included) opens older PKCS#12 files.
void CarregarProvedoresOpenSSL();

}  // namespace xml
