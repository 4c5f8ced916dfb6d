#include "common/Senhas.h"

#include <gtest/gtest.h>

#include "platform/rtl/Codec.h"

using namespace quarv;

TEST(Senhas, DigestoAntigoDosBytesWindows1252) {
    // MD5("abc") and MD5 of the single byte 0xE7 ("ç" in Windows-1252).
    EXPECT_EQ(DigestoMD5Senha("abc"), "900150983CD24FB0D6963F7D28E17F72");
    EXPECT_EQ(DigestoMD5Senha("\xC3\xA7"), "9D5A273E0FB6AEBCA825009EE2363E2C");
    // Stored in either case, with blanks of a char column.
    EXPECT_TRUE(VerificarSenha("abc", "900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_TRUE(VerificarSenha("abc", "900150983CD24FB0D6963F7D28E17F72  "));
    EXPECT_FALSE(VerificarSenha("abd", "900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_TRUE(SenhaPrecisaAtualizar("900150983cd24fb0d6963f7d28e17f72"));
}

TEST(Senhas, VetorPBKDF2) {
    // RFC 7914 section 11: PBKDF2-HMAC-SHA256("passwd", "salt", 1) first 32 bytes.
    const std::string vetor = std::string(PrefixoSenhaPBKDF2) + "1$" + rtl::Base64Encode("salt") + "$" +
                              rtl::Base64Encode(rtl::HexDecode(
                                  "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"));
    EXPECT_TRUE(VerificarSenha("passwd", vetor));
    EXPECT_FALSE(VerificarSenha("passwe", vetor));
    EXPECT_TRUE(SenhaPrecisaAtualizar(vetor)) << "fewer iterations than the setting";
}

TEST(Senhas, NovoHashSalgadoComPrefixo) {
    DefinirIteracoesSenha(1000);
    const std::string a = GerarHashSenha("segredo"), b = GerarHashSenha("segredo");
    EXPECT_EQ(a.rfind("$pbkdf2-sha256$1000$", 0), 0u) << a;
    EXPECT_NE(a, b) << "each hash has its own salt";
    EXPECT_LE(a.size(), 160u) << "fits the column";
    EXPECT_TRUE(VerificarSenha("segredo", a));
    EXPECT_TRUE(VerificarSenha("segredo", b));
    EXPECT_FALSE(VerificarSenha("Segredo", a));
    EXPECT_FALSE(VerificarSenha("", a));
    EXPECT_FALSE(SenhaPrecisaAtualizar(a));
    const std::string acentuada = GerarHashSenha("ação€");
    EXPECT_TRUE(VerificarSenha("ação€", acentuada));
    EXPECT_FALSE(VerificarSenha("acao€", acentuada));
    DefinirIteracoesSenha(5);
    EXPECT_EQ(IteracoesSenha(), IteracoesSenhaMinimo) << "brought inside the bounds";
    DefinirIteracoesSenha(1000);
}

TEST(Senhas, ValoresInvalidosNuncaConferem) {
    for (const char* armazenada : {"", " ", "abc", "$pbkdf2-sha256$", "$pbkdf2-sha256$x$c2FsdA==$AAAA",
                                   "$pbkdf2-sha256$0$c2FsdA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                                   "$pbkdf2-sha256$99999999999$c2FsdA==$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                                   "$pbkdf2-sha256$1$***$AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=",
                                   "$pbkdf2-sha256$1$c2FsdA==$AAAA$x", "900150983cd24fb0d6963f7d28e17f7g"}) {
        EXPECT_FALSE(VerificarSenha("", armazenada)) << armazenada;
        EXPECT_FALSE(VerificarSenha("abc", armazenada)) << armazenada;
    }
    EXPECT_FALSE(SenhaPrecisaAtualizar(""));
}
