/*
 * Exercises the shared routines with googletest, mostly by running tables of inputs and expected
 * results through one call, with non-fatal checks so that a failed row does not stop the rest.
 * Where a result depends on a date or moment, a fixed one is usually passed in, which keeps it
 * independent of the machine's clock. The log and remote-session tests work on real files,
 * settings and environment variables, so they run on fixtures built over PastasTemporarias. What
 * GravarLog writes is read back from disk and compared line by line.
 */
#include "common/Global.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

#include "common/Funcoes.h"
#include "common/PastasTeste.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using rtl::Currency;
using rtl::EncodeDate;
using rtl::EncodeTime;

// Weights alternate 1 and 3 from the left: 799901 gives 7 + 27 + 9 + 27 + 0 + 3 = 73, so the digit
// is 10 - 3 = 7. The sum of 70 covers the outer modulo, without which the result would be "10".
TEST(EAN13, DigitoVerificador) {
    struct Caso {
        const char* digitos;
        const char* dv;
    } casos[] = {
        {"799901000000", "7"},   // weighted sum 73
        {"799900000000", "0"},   // weighted sum 70
        {"590123412345", "7"},
        {"400638133393", "1"},
        {"000000000000", "0"},
    };
    for (const auto& c : casos) EXPECT_EQ(DigitoEAN13(c.digitos), c.dv) << c.digitos;
    EXPECT_THROW(DigitoEAN13("12345678901A"), rtl::EConvertError);
}

// The rows cover the borrowing between units. From 20/12/2024 to 10/01/2025 the month difference
// becomes 1 after adding 12, then 0 because day 10 is before day 20, and December lends its days:
// 31 + 10 - 20 = 21. From 15/06/1990 to 14/06/2025 there is no month to take from, so a year turns
// into 11 months and May gives 31 + 14 - 15 = 30.
TEST(Idade, TabelaDeCasos) {
    struct Caso {
        int an, mn, dn, ah, mh, dh;
        int anos, meses, dias;
    } casos[] = {
        {2024, 12, 20, 2025, 1, 10, 0, 0, 21},
        {2000, 1, 10, 2025, 1, 10, 25, 0, 0},
        {1990, 6, 15, 2025, 6, 14, 34, 11, 30},
        {2000, 1, 31, 2025, 3, 1, 25, 1, 1},   // the 31st in a year whose February has 28 days
        {2025, 1, 11, 2025, 1, 10, 0, 0, 0},   // born after today
    };
    for (const auto& c : casos) {
        // Starting at -1 shows that the routine writes its outputs even when the answer is 0.
        int anos = -1, meses = -1, dias = -1;
        CalcularIdade(EncodeDate(c.an, c.mn, c.dn), EncodeDate(c.ah, c.mh, c.dh), anos, meses, dias);
        EXPECT_EQ(anos, c.anos) << c.dn << "/" << c.mn << "/" << c.an;
        EXPECT_EQ(meses, c.meses) << c.dn << "/" << c.mn << "/" << c.an;
        EXPECT_EQ(dias, c.dias) << c.dn << "/" << c.mn << "/" << c.an;
    }
    int anos = -1, meses = -1, dias = -1;
    // The overload without a day takes the store's current date, but an empty birth date returns
    // before any comparison with it, so this holds on whatever day the test runs.
    CalcularIdade(0, anos, meses, dias);
    EXPECT_EQ(anos + meses + dias, 0);
}

TEST(Percentual, Arredondamento) {
    EXPECT_EQ(CalcularPercentualValor(false, Currency(100), 10), Currency(10));
    // Over the net value the divisor is 100 - 10, so 90 x 10 / 90 = 10.
    EXPECT_EQ(CalcularPercentualValor(true, Currency(90), 10), Currency(10));
    // 10.05 x 50% = 5.025: the half goes up
    EXPECT_EQ(CalcularPercentualValor(false, Currency::FromRaw(100500), 50), Currency::FromRaw(50300));
    // 33.33 x 33.33% = 11.108889 -> 11.1089 -> 11.11
    EXPECT_EQ(CalcularPercentualValor(false, Currency::FromRaw(333300), 33.33),
              Currency::FromRaw(111100));
    // A rate of 100% over the net value makes the divisor zero, which must raise instead of
    // dividing.
    EXPECT_THROW(CalcularPercentualValor(true, Currency(10), 100), rtl::Exception);
    // Exact decimals: 1% of 100.50 is 1.005, which goes up; a base past the
    // precision of a double keeps its last cent.
    EXPECT_EQ(CalcularPercentualValor(false, Currency::FromRaw(1005000), 1), Currency::FromRaw(10100));
    // The raw amount is already close to the 64-bit limit, so multiplying it by the rate needs a
    // wider intermediate than 64 bits.
    EXPECT_EQ(CalcularPercentualValor(false, Currency::FromRaw(9000000000000010000LL), 10),
              Currency::FromRaw(900000000000001000LL));
}

// The largest unit with at least one whole count wins. With months of 30.4375 days, 31 and 61 are
// the smallest whole-day spans that read as one and two months. Spans of exactly one hour or one
// minute sit on the edge: losing a millisecond in the day fraction would drop them to the smaller
// unit.
TEST(TempoDecorrido, UnidadeMaiorInteira) {
    const auto base = EncodeDate(2025, 3, 2) + EncodeTime(8, 0, 0, 0);
    struct Caso {
        double span;
        const char* texto;
    } casos[] = {
        {3, "3 dias atrás"},
        {1, "1 dia atrás"},
        {EncodeTime(1, 0, 0, 0), "1 hora atrás"},
        {EncodeTime(23, 59, 0, 0), "23 horas atrás"},
        {EncodeTime(0, 2, 0, 0), "2 minutos atrás"},
        {EncodeTime(0, 1, 0, 0), "1 minuto atrás"},
        {EncodeTime(0, 0, 30, 0), "agora"},
        {61, "2 meses atrás"},
        {31, "1 mês atrás"},
        {400, "1 ano atrás"},
        {800, "2 anos atrás"},
    };
    // The distance is absolute, so swapping the two moments must give the same text.
    for (const auto& c : casos) {
        EXPECT_EQ(TempoDecorrido(base - c.span, base), c.texto);
        EXPECT_EQ(TempoDecorrido(base, base - c.span), c.texto);
    }
}

TEST(Textos, PequenasRotinas) {
    EXPECT_TRUE(Par(0));
    EXPECT_TRUE(Par(4));
    EXPECT_FALSE(Par(3));
    EXPECT_TRUE(Par(-2));
    // In C++ -3 % 2 is -1, so parity has to be tested against 0 and not against 1.
    EXPECT_FALSE(Par(-3));
    EXPECT_EQ(RemoverAcentos("Ação É ÜBER çà"), "Acao E UBER ca");
    EXPECT_EQ(TextoSe("não", "sim", true), "sim");
    EXPECT_EQ(TextoSe("não", "sim", false), "não");
    EXPECT_EQ(NomeEnumeracao("tsNotaFiscalEletronica"), "Nota FiscalEletronica");
    // The lower-case prefix is dropped up to the first capital, and a space goes before the next
    // capital only: "NFe" becomes "N Fe".
    EXPECT_EQ(NomeEnumeracao("moNFe"), "N Fe");
    // Without a capital there is no prefix to cut, so the name comes back whole.
    EXPECT_EQ(NomeEnumeracao("ve400"), "ve400");
    EXPECT_EQ(BooleanoIndefinido(), 2);
    EXPECT_TRUE(BooleanoDefinido(0));
    EXPECT_TRUE(BooleanoDefinido(1));
    EXPECT_FALSE(BooleanoDefinido(BooleanoIndefinido()));
    // Only the first character decides, and case matters: "Sim" is true while "s" is false.
    for (const char* s : {"1", "S", "Sim", "T", "True"}) EXPECT_TRUE(TextoVerdadeiro(s)) << s;
    for (const char* s : {"", "0", "N", "s", "F"}) EXPECT_FALSE(TextoVerdadeiro(s)) << s;
}

TEST(Codec, IdaEVolta) {
    std::string binario;
    for (int i = 0; i < 256; ++i) binario += static_cast<char>(i);
    // Lengths 1, 2 and 3 cover the three Base64 padding cases; the string of 256 byte values
    // includes NUL, which would cut the text short if it were handled as a C string.
    const std::string casos[] = {"", "a", "ab", "abc", "senha123", "Ação çõ €", binario,
                                 std::string(1000, 'x')};
    for (const auto& t : casos) {
        const std::string c = CodificarTexto(t);
        ASSERT_FALSE(c.empty());
        EXPECT_EQ(c.front(), 'B');
        EXPECT_EQ(c.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos)
            << "stored form is printable Base64";
        EXPECT_EQ(DecodificarTexto(c), t);
    }
    EXPECT_EQ(CodificarTexto(""), "B");
    EXPECT_EQ(DecodificarTexto(""), "");
}

TEST(Codec, FormaAntigaSemPrefixo) {
    // Values stored before the "B" form are the bare scrambled bytes.
    const std::string chave = EmbaralharXOR(std::string(4, '\0'));   // the key bytes
    for (const std::string t : {"abc", "senha antiga", "x"}) {
        const std::string antigo = EmbaralharXOR(t);
        // A scrambled value that starts with "B" is tried as Base64 first and might decode to
        // something else, so such a sample cannot test the bare form.
        if (antigo.front() == 'B') continue;
        EXPECT_EQ(DecodificarTexto(antigo), t) << t;
    }
    // An old value whose scrambled bytes happen to begin with "B" and are no
    // Base64 still reads back.
    std::string t;
    // XOR undoes itself: a wanted stored byte combined with the key byte at its position gives the
    // plain character that scrambles to it.
    t += static_cast<char>('B' ^ chave[0]);
    t += static_cast<char>('*' ^ chave[1]);
    ASSERT_EQ(EmbaralharXOR(t), "B*");
    // "*" is outside the Base64 alphabet, so decoding fails and the whole text, "B" included, is
    // unscrambled instead.
    EXPECT_EQ(DecodificarTexto("B*"), t);
}

TEST(MD5, VetoresRFC1321) {
    struct Caso {
        const char* texto;
        const char* md5;
    } casos[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    // The comparison is case-sensitive, so it also pins the upper-case digits.
    for (const auto& c : casos) EXPECT_EQ(CalcularMD5(c.texto), c.md5) << c.texto;
}

namespace {
class Log : public quarv::teste::PastasTemporarias {
protected:
    std::vector<std::string> Linhas(const std::string& arquivo) {
        auto linhas = rtl::SplitString(rtl::ReadFileBytes(arquivo), "\n");
        // GravarLog ends its line with a newline, so the split leaves an empty last piece, which
        // is not a line.
        if (!linhas.empty() && linhas.back().empty()) linhas.pop_back();
        return linhas;
    }
    const rtl::TDateTime dia = EncodeDate(2025, 3, 2);
};
}  // namespace

TEST_F(Log, ArquivoDatadoNaPastaLogDoUsuario) {
    const std::string pessoal = raiz + "/dados/Teralim Rudaziza/" + NomeAplicacao() + "/Log/";
    const std::string esperado = pessoal + NomeAplicacao() + "-2025-03-02.log";
    EXPECT_EQ(rtl::ToNativePath(ArquivoLog({}, dia + 0.5)), esperado);
    GravarLog("[E] Conectar: primeira", {}, dia + EncodeTime(9, 15, 0, 0));
    GravarLog("segunda", {}, dia + EncodeTime(23, 59, 59, 0));
    ASSERT_TRUE(rtl::FileExists(esperado));
    EXPECT_EQ(Linhas(esperado), (std::vector<std::string>{"02/03/2025 09:15:00: [E] Conectar: primeira",
                                                          "02/03/2025 23:59:59: segunda"}));
    // The first message after midnight opens the next day's file; the time
    // is left out at exact midnight.
    GravarLog("terceira", {}, dia + 1);
    const std::string seguinte = pessoal + NomeAplicacao() + "-2025-03-03.log";
    EXPECT_EQ(Linhas(seguinte), std::vector<std::string>{"03/03/2025: terceira"});
    EXPECT_EQ(Linhas(esperado).size(), 2u);
    EXPECT_FALSE(rtl::DirectoryExists(programa + "/Log"));   // nothing beside the program
}

TEST_F(Log, QuebrasDeLinhaDobradas) {
    rtl::TStringList memo;
    TOpcoesLog opcoes;
    opcoes.Memo = &memo;
    // The carriage return becomes " / " and the line feed a space, so "\r\n" leaves two spaces
    // after the slash.
    GravarLog("linha um\r\nlinha dois\nfim", opcoes, dia + 0.5);
    TOpcoesLog semDobrar;
    semDobrar.Dobrar = false;
    GravarLog("a\nb", semDobrar, dia + 0.5);
    // The file name uses only the date, so midnight finds the file written at noon. Two calls give
    // three lines because the unfolded message keeps its break, and its second part has no stamp.
    const auto linhas = Linhas(rtl::ToNativePath(ArquivoLog({}, dia)));
    ASSERT_EQ(linhas.size(), 3u);
    EXPECT_EQ(linhas[0], "02/03/2025 12:00:00: linha um /  linha dois fim");
    EXPECT_EQ(linhas[1], "02/03/2025 12:00:00: a");
    EXPECT_EQ(linhas[2], "b");
    // The memo gets the message as it came.
    ASSERT_EQ(memo.Count(), 1);
    EXPECT_EQ(memo[0], "02/03/2025 12:00:00: linha um\r\nlinha dois\nfim");
}

TEST_F(Log, PastaArquivoENomeSemData) {
    TOpcoesLog pasta;
    pasta.Pasta = raiz + "/outra/pasta";
    // The test creates neither folder level, so the append has to make both.
    pasta.Datado = false;
    GravarLog("ção ☺", pasta, dia);
    const std::string arquivo = raiz + "/outra/pasta/" + NomeAplicacao() + ".log";
    EXPECT_EQ(Linhas(arquivo), std::vector<std::string>{"02/03/2025: ção ☺"});   // UTF-8 as given

    TOpcoesLog inteiro;
    // A whole path overrides folder and name, and gets no date even though Datado is still true.
    inteiro.Arquivo = raiz + "/proprio.txt";
    GravarLog("x", inteiro, dia);
    EXPECT_EQ(Linhas(raiz + "/proprio.txt"), std::vector<std::string>{"02/03/2025: x"});
}

TEST_F(Log, FalhaDeGravacaoChegaAoChamador) {
    rtl::WriteFileBytes(raiz + "/arquivo", "x");
    TOpcoesLog opcoes;
    opcoes.Pasta = raiz + "/arquivo/Log";   // a file stands where the folder should be
    EXPECT_THROW(GravarLog("perdida", opcoes, dia), rtl::EInOutError);
    TOpcoesLog somenteLeitura;
    somenteLeitura.Arquivo = raiz;          // a folder cannot be opened for appending
    // Here the parent folder exists, so the error comes from the append itself, while the case
    // above fails earlier, when creating the folder.
    EXPECT_THROW(GravarLog("perdida", somenteLeitura, dia), rtl::EInOutError);
}


TEST(Telefone, Mascaras) {
    EXPECT_EQ(FormatarTelefone("11987654321"), "(11) 98765-4321");
    EXPECT_EQ(FormatarTelefone("1187654321"), "(11) 8765-4321");
    EXPECT_EQ(FormatarTelefone("987654321"), "987654321");
    EXPECT_EQ(FormatarTelefone("123"), "123");
    // An empty text still returns the mask's shape; only its punctuation is checked, not the
    // character that fills the blanks.
    const std::string vazio = FormatarTelefone("");
    EXPECT_EQ(vazio.front(), '(');
    EXPECT_NE(vazio.find(") "), std::string::npos);
}

namespace {
class Sessao : public quarv::teste::PastasTemporarias {
protected:
    void SetUp() override {
        // These must be the same variables SessaoRemota reads; otherwise running the tests over
        // SSH would make the first expectation fail. The old value is copied before unsetenv,
        // which may invalidate the pointer from getenv.
        for (const char* v : {"XRDP_SESSION", "SSH_CONNECTION", "SSH_CLIENT"}) {
            if (const char* valor = std::getenv(v)) salvas.emplace_back(v, valor);
            ::unsetenv(v);
        }
    }
    void TearDown() override {
        // Only variables that were set beforehand are restored, so a test that sets another one
        // must unset it itself.
        for (const auto& [nome, valor] : salvas) ::setenv(nome.c_str(), valor.c_str(), 1);
    }
    std::vector<std::pair<std::string, std::string>> salvas;
};
}  // namespace

TEST_F(Sessao, RemotaPeloAmbienteOuPelaFerramentaDeSuporte) {
    EXPECT_FALSE(SessaoRemota());
    // The test program's own name serves as the support tool, since that process is certain to be
    // running.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("Programas", ProgramaSuporteRemoto, NomeAplicacao());
    EXPECT_TRUE(SessaoRemota()) << "the configured support tool is running";
    // Clearing the tool leaves the environment as the only possible reason for the next true
    // result.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("Programas", ProgramaSuporteRemoto, "");
    ::setenv("SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22", 1);
    EXPECT_TRUE(SessaoRemota());
    ::unsetenv("SSH_CONNECTION");
}
