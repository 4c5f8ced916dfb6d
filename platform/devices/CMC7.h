#pragma once
// The CMC-7 line printed at the foot of a Brazilian cheque, as a reader or a
// typist gives it: three groups of 8, 10 and 12 digits (separators such as
// "<", ">", ":" or blanks around them are dropped).
//   group 1: bank (3), agency (4), check digit of group 2 (1)
//   group 2: clearing house (3), cheque number (6), kind (1)
//   group 3: check digit of group 1 (1), account (10), check digit of the account (1)
// Each check digit is modulo 10 with weights 2, 1, 2, ... from the right
// (products above 9 add their digits).
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

namespace dev {

class ECMC7Invalido : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

struct TDadosCMC7 {
    std::string Banco;          // 3 digits
    std::string Agencia;        // 4
    std::string Compensacao;    // 3
    std::string NumeroCheque;   // 6
    std::string Tipificacao;    // 1
    std::string Conta;          // 10
};

// The digit modulo 10 of a string of digits.
int DigitoModulo10(std::string_view digitos);
// Raises ECMC7Invalido ("CMC7 inválido: ...") for a line of another size or
// with a wrong check digit.
TDadosCMC7 DecodificarCMC7(std::string_view linha);

}  // namespace dev
