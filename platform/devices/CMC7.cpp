/*
 * Checks and splits the digits of a cheque's CMC-7 line. Separators are removed first, then the
 * length and the three check digits are tested, and the fields are cut out only when all of that
 * holds.
 */
#include "platform/devices/CMC7.h"

namespace dev {

// For "0012345" the products from the right add 1+4+6+2+2+0+0 = 15, so the digit is 5. The last
// modulo turns 10 into 0 when the sum is a multiple of ten.
int DigitoModulo10(std::string_view digitos) {
    int soma = 0, peso = 2;
    for (auto it = digitos.rbegin(); it != digitos.rend(); ++it) {
        int p = (*it - '0') * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    return (10 - soma % 10) % 10;
}

TDadosCMC7 DecodificarCMC7(std::string_view linha) {
    std::string d;
    for (char c : linha) {
        if (c >= '0' && c <= '9') d += c;
        else if (c != '<' && c != '>' && c != ':' && c != ' ' && c != '\r' && c != '\n' && c != '\t')
            throw ECMC7Invalido("CMC7 inválido: caractere '" + std::string(1, c) + "' não permitido");
    }
    if (d.size() != 30) throw ECMC7Invalido("CMC7 inválido: são esperados 30 dígitos, lidos " + std::to_string(d.size()));
    // These are views into d, which the size test has proved long enough; the result copies its
    // fields, so it outlives d.
    const std::string_view g1(d.data(), 8), g2(d.data() + 8, 10), g3(d.data() + 18, 12);
    if (DigitoModulo10(g2) != g1[7] - '0' || DigitoModulo10(g1.substr(0, 7)) != g3[0] - '0' ||
        DigitoModulo10(g3.substr(1, 10)) != g3[11] - '0')
        throw ECMC7Invalido("CMC7 inválido: dígito verificador não confere");
    TDadosCMC7 r;
    r.Banco = std::string(g1.substr(0, 3));
    r.Agencia = std::string(g1.substr(3, 4));
    r.Compensacao = std::string(g2.substr(0, 3));
    r.NumeroCheque = std::string(g2.substr(3, 6));
    r.Tipificacao = std::string(g2.substr(9, 1));
    r.Conta = std::string(g3.substr(1, 10));
    return r;
}

}  // namespace dev
