#pragma once
// Certificates made at test time: RSA keys, self-signed or issued by a test
// authority, as PEM texts and as a PKCS#12 with a password.
#include <string>
#include <vector>

namespace xml::teste {

struct TCertificadoTeste {
    std::string CertPem;
    std::string KeyPem;     // unencrypted
    std::string Pkcs12;     // certificate and key, protected by Senha
    std::string Senha;
};

struct TOpcoesCertificadoTeste {
    std::string CommonName = "EMPRESA TESTE LTDA:12345678000195";
    std::string Organization = "EMPRESA TESTE LTDA";
    // Subject alternative names, in OpenSSL's form ("IP:127.0.0.1", "DNS:localhost").
    std::vector<std::string> AltNames;
    const TCertificadoTeste* Emissor = nullptr;   // null: self-signed
    bool Autoridade = false;                        // a CA certificate
    int DiasValidade = 365;
    int DiasInicio = -1;                            // notBefore relative to now
    long Serial = 1;
    int Bits = 2048;
    std::string Senha = "1234";
};

TCertificadoTeste GerarCertificadoTeste(const TOpcoesCertificadoTeste& opcoes = {});
// A self-signed authority (CA) of this common name.
TCertificadoTeste GerarAutoridadeTeste(const std::string& commonName);

// The same certificate and key as a PKCS#12 with the older ciphers (RC2 and
// 3DES, as older A1 files are), made by the openssl command; "" when the
// command is not present.
std::string Pkcs12Legado(const TCertificadoTeste& certificado, const std::string& senha);

// A fresh folder under the test output folder (or /tmp), removed by nobody:
// files left there are test artefacts.
std::string PastaTeste(const std::string& nome);
void GravarArquivo(const std::string& path, const std::string& content);

// A folder of one's own in the temporary folder, removed with the object, for
// the files a command is given: test programs running side by side share the
// artefacts folder, and one's files must never meet another's.
class TPastaPropria {
public:
    explicit TPastaPropria(const std::string& prefixo);
    ~TPastaPropria();
    TPastaPropria(const TPastaPropria&) = delete;
    TPastaPropria& operator=(const TPastaPropria&) = delete;
    const std::string& Caminho() const { return caminho_; }

private:
    std::string caminho_;
};

}  // namespace xml::teste
