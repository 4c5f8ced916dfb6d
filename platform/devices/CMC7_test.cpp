/*
 * Exercises the cheque line decoder and the parser of serial mode strings. Valid lines are built
 * from known fields with a separately written check digit, decoded, and compared field by field.
 * Damaged lines must raise, and refused mode strings must leave the settings alone.
 */
#include "platform/devices/CMC7.h"

#include <gtest/gtest.h>

#include "platform/devices/Portas.h"

using namespace dev;

namespace {

// The check digit written out digit by digit, apart from the decoder's.
int mod10(const std::string& d) {
    int soma = 0;
    for (size_t i = 0; i < d.size(); ++i) {
        const int peso = (d.size() - i) % 2 == 1 ? 2 : 1;   // 2 on the rightmost
        const int p = (d[i] - '0') * peso;
        // Taking 9 from a product of 10 to 18 equals adding its two digits: 14 gives 5, as 1+4
        // does.
        soma += p > 9 ? p - 9 : p;
    }
    return soma % 10 == 0 ? 0 : 10 - soma % 10;
}

// A line as a reader sends it, from bank, agency, clearing, number, kind and account.
std::string linha(const std::string& banco, const std::string& agencia, const std::string& comp,
                  const std::string& numero, const std::string& tipo, const std::string& conta) {
    const std::string g2 = comp + numero + tipo;
    const std::string g1 = banco + agencia + std::to_string(mod10(g2));
    // The check digits of groups 1 and 2 are crossed: each is printed in the other group, while
    // the account's stays beside it.
    const std::string g3 = std::to_string(mod10(banco + agencia)) + conta + std::to_string(mod10(conta));
    return "<" + g1 + "<" + g2 + ">" + g3 + ":";
}

TEST(CMC7, ALineGivesBankAgencyAccountAndNumber) {
    for (const auto& [b, a, c, n, t, k] :
         {std::tuple{"001", "2345", "018", "000101", "5", "0000123456"},
          std::tuple{"237", "0001", "999", "654321", "6", "9876543210"},
          std::tuple{"341", "9999", "000", "000000", "0", "0000000001"}}) {
        const std::string l = linha(b, a, c, n, t, k);
        const TDadosCMC7 d = DecodificarCMC7(l);
        EXPECT_EQ(d.Banco, b) << l;
        EXPECT_EQ(d.Agencia, a) << l;
        EXPECT_EQ(d.Compensacao, c) << l;
        EXPECT_EQ(d.NumeroCheque, n) << l;
        EXPECT_EQ(d.Tipificacao, t) << l;
        EXPECT_EQ(d.Conta, k) << l;
        // Typed without separators, with blanks, it reads the same.
        std::string digitos;
        for (char ch : l)
            if (ch >= '0' && ch <= '9') digitos += ch;
        // One blank after the first 8 digits is enough, since grouping goes by digit count and not
        // by separators.
        EXPECT_EQ(DecodificarCMC7(digitos.substr(0, 8) + " " + digitos.substr(8)).Conta, k);
    }
}

TEST(CMC7, LinesThatAreRefused) {
    std::string boa = linha("001", "2345", "018", "000101", "5", "0000123456");
    std::string trocada = boa;
    // Index 12 is the third digit of group 2, after "<", eight digits and "<". Here 8 becomes 9,
    // so the check digit kept in group 1 no longer agrees.
    trocada[12] = trocada[12] == '9' ? '8' : static_cast<char>(trocada[12] + 1);   // a digit of group 2
    // In order: a wrong check digit, 28 digits, none, 31 digits, and a letter among the digits.
    for (const std::string& l : {trocada, boa.substr(0, boa.size() - 3), std::string(""), boa + "7",
                                 std::string("<00123456<01800010X5>000001234561:")}) {
        EXPECT_THROW(DecodificarCMC7(l), ECMC7Invalido) << l;
    }
}

TEST(ModoSerial, TheModeStringOfTheReader) {
    TConfigSerial c;
    ASSERT_TRUE(LerModoSerial("2400,o,7,1", c));
    EXPECT_EQ(c.Baud, 2400);
    EXPECT_EQ(c.Paridade, parImpar);
    EXPECT_EQ(c.BitsDados, 7);
    EXPECT_EQ(c.BitsParada, bp1);
    // Blanks around the fields and capital letters are accepted.
    ASSERT_TRUE(LerModoSerial(" 9600 , N , 8 , 2 ", c));
    EXPECT_EQ(c.Paridade, parNenhuma);
    EXPECT_EQ(c.BitsParada, bp2);
    // Each text breaks one rule: empty, missing fields, unknown parity letter, 9 data bits, 3 stop
    // bits, or a baud rate that is not a number.
    for (const char* ruim : {"", "2400", "2400,x,7,1", "2400,o,9,1", "2400,o,7,3", "abc,o,7,1"}) {
        TConfigSerial antes = c;
        EXPECT_FALSE(LerModoSerial(ruim, c)) << ruim;
        EXPECT_EQ(c.Baud, antes.Baud);
    }
}

}  // namespace
