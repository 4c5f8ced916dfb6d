#pragma once
// A certificate signing request (PKCS#10) signed with a private key given as
// PEM text in memory.
#include <string>
#include <string_view>

#include "platform/xml/Certificate.h"

namespace xml {

struct TNomeRequisicao {
    std::string CommonName, Organizacao, UnidadeOrganizacional, Localidade, Estado, Pais, Email;
};

// A new RSA key pair (public exponent 65537) as its unencrypted private key
// in PEM (PKCS#8). Raises EXmlError "Error generating RSA Key" with a line
// break and the library's error text when the pair cannot be made.
std::string GerarChavePrivadaRSA(int bits = 2048);

// The request's PEM text. Raises EXmlError "Chave privada inválida" for a
// key that cannot be read.
std::string GerarRequisicaoCertificado(std::string_view chavePem, const TNomeRequisicao& nome,
                                       TAlgoritmoDigest digest = TAlgoritmoDigest::SHA512,
                                       std::string_view senha = {});

}  // namespace xml
