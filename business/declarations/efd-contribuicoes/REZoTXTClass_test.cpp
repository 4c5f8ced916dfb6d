/*
 * Exercises the line writer through a small subclass holding the settings the tests share, then
 * the code tables and document validators, and last the number formatting. Field tests call one
 * formatter and compare the whole text, delimiter included. The file test depends on its order of
 * calls, because each step starts from the buffer and file the previous one left. The closing
 * tests take the mask formatting and the Currency conversion as the reference and require the
 * short numeric paths to give the same text, on chosen ties and on pseudo-random values that
 * repeat from run to run.
 */
#include "business/declarations/efd-contribuicoes/REZoTXTClass.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "business/declarations/efd-contribuicoes/REZoEPCBlocos.h"
#include "business/declarations/efd-contribuicoes/REZoTXTUtils.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv::efd;
using rtl::Variant;

namespace {

// A bare TREZoTXTClass has an empty delimiter, no trimming and an empty mask, so the expected
// texts below hold only with these three settings. Setting the mask through SetCurMascara also
// raises the flag that lets CampoMoeda read the fixed-point value directly.
struct TEscritor : TREZoTXTClass {
    TEscritor() {
        SetDelimitador("|");
        SetTrimString(true);
        SetCurMascara("#0.00");
    }
};

TEST(CamposEFD, TextAndIntegerFields) {
    TEscritor e;
    // Nulo is tested before trimming: "" gives the bare delimiter, while three blanks are not
    // empty yet, trim to nothing and get filled to "000". Sizes count characters, not bytes:
    // "ação" is 4 characters in 6 bytes and still takes two zeros to reach 6, and the cut to 3
    // keeps the 5 bytes of "ção" without splitting a letter.
    struct Caso {
        std::string valor;
        int tamanho;
        bool nulo;
        const char* esperado;
    } casos[] = {
        {"ABC", 5, false, "|00ABC"},   {"ABCDEFG", 5, false, "|ABCDE"}, {"", 3, false, "|000"},
        {"", 3, true, "|"},           {"   ", 3, true, "|000"},        {"  X  ", 0, false, "|X"},
        {"ação", 6, false, "|00ação"}, {"çãoçãoç", 3, false, "|ção"},
    };
    for (const Caso& c : casos) EXPECT_EQ(e.CampoTexto(c.valor, c.tamanho, c.nulo), c.esperado) << c.valor;
    EXPECT_EQ(e.CampoInteiro(0), "|0");
    EXPECT_EQ(e.CampoInteiro(0, 0, true), "|");
    EXPECT_EQ(e.CampoInteiro(3550308, 7), "|3550308");
    EXPECT_EQ(e.CampoInteiro(-42), "|-42");
    EXPECT_EQ(e.CampoInteiro(12, 4), "|0012");
}

TEST(CamposEFD, DelimiterInsideText) {
    TEscritor e;
    EXPECT_EQ(e.CampoTexto("A|B"), "|A|B") << "off: the field keeps it";
    e.SetReplaceDelimitador(true);
    EXPECT_EQ(e.CampoTexto("A|B"), "|AB");
}

TEST(CamposEFD, NumberFields) {
    TEscritor e;
    // An empty mask here falls back to the writer's "#0.00", which ignores size and decimals,
    // hence 1.23456 with 4 decimals gives "1,23". Under "#" the comma is dropped: 12.5 becomes
    // "12,50", then "1250", then "001250" at size 6, and a text that is too long loses its
    // right-hand digits. -7.005 is held as -70050 ten-thousandths, and (70050 + 50) / 100 = 701
    // gives "-7,01".
    struct Caso {
        double valor;
        int tamanho, decimais;
        bool nulo;
        const char* mascara;
        const char* esperado;
    } casos[] = {
        {1234.5, 0, 2, false, "", "|1234,50"},        {0, 0, 2, false, "", "|0,00"},
        {0, 0, 2, true, "", "|"},                     {12.5, 6, 2, false, "#", "|001250"},
        {1234567.8, 6, 2, false, "#", "|123456"},     {1.23456, 0, 4, false, "", "|1,23"},
        {-7.005, 0, 2, false, "", "|-7,01"},          {0.004, 0, 2, false, "", "|0,00"},
        {1234567.891, 0, 2, false, "#,##0.00", "|1.234.567,89"},
        {12.5, 0, 2, true, "#", "|1250"},             {7, 0, 0, false, "#", "|7"},
        {-12.5, 0, 2, false, "#", "|-1250"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(e.CampoNumero(c.valor, c.tamanho, c.decimais, c.nulo, '0', c.mascara), c.esperado) << c.valor;
    // The fast path of the default mask agrees with the general formatting.
    for (double v : {0.005, 0.015, 2.675, 1e9 + 0.125, -0.005, 99.995, 123456.78})
        EXPECT_EQ(e.CampoNumero(v), "|" + rtl::FormatCurr("#0.00", rtl::Currency::FromDouble(v))) << v;
}

TEST(CamposEFD, OptionalNumbersDecimalsAndDates) {
    TEscritor e;
    EXPECT_EQ(e.CampoNumeroVariante(Variant(), 6, 2), "|");
    // The size of 6 has no effect, since the default mask decides the whole text.
    EXPECT_EQ(e.CampoNumeroVariante(Variant(18), 6, 2), "|18,00");
    EXPECT_EQ(e.CampoNumeroVariante(Variant(0.0), 6, 2), "|0,00") << "an assigned zero is written";
    try {
        e.CampoNumeroVariante(Variant("x"));
        FAIL();
    } catch (const EREZoTXTClassErro& x) {
        EXPECT_STREQ(x.what(), "Parâmetro \"Value\" não possui um valor numérico.");
    }
    EXPECT_EQ(e.CampoDecimal(0, 4), "|0,0000");
    EXPECT_EQ(e.CampoDecimal(0.0165, 4), "|0,0165");
    EXPECT_EQ(e.CampoDecimal(7, 2), "|7,00");
    EXPECT_EQ(e.CampoDecimal(0, 2, true), "|");
    EXPECT_EQ(e.CampoDecimalVariante(Variant(), 2), "|");
    EXPECT_EQ(e.CampoDecimalVariante(Variant(1.5), 3), "|1,500");
    // Nulo defaults to true for dates, unlike the other formatters, so a zero date leaves the
    // field empty.
    EXPECT_EQ(e.CampoData(0), "|");
    EXPECT_EQ(e.CampoData(rtl::EncodeDate(2024, 3, 1)), "|01032024");
    // Any format other than "ddmmyyyy" leaves the digit-by-digit path and goes through
    // FormatDateTime.
    EXPECT_EQ(e.CampoData(rtl::EncodeDate(2024, 3, 1), "dd/mm/yyyy"), "|01/03/2024");
}

class LinhasEFD : public rtl::test::TempFolderTest {};

std::string Ler(const std::string& arquivo) { return rtl::ReadFileBytes(arquivo); }

TEST_F(LinhasEFD, LinesBufferAndFile) {
    TEscritor e;
    EXPECT_EQ(e.AdicionarLinha("    "), -1);
    EXPECT_TRUE(e.LinhasPendentes().empty());
    // A negative size is stored as 0, which turns off the automatic write, so the next line added
    // stays pending.
    e.SetLinhasBuffer(-5);
    EXPECT_EQ(e.LinhasBuffer(), 0);
    try {
        e.AdicionarLinha("|X");
        // The missing name is detected before the buffer or the disk is touched, so the pending
        // line survives the exception.
        e.GravarLinhas();
        FAIL();
    } catch (const EREZoTXTClassErro& x) {
        EXPECT_STREQ(x.what(), "\"NomeArquivo\" não especificado");
    }
    EXPECT_EQ(e.LinhasPendentes().size(), 1u) << "the buffer stays";
    e.LimparLinhasPendentes();
    const std::string arq = Path("efd.txt");
    e.SetNomeArquivo(arq);
    e.SetLinhasBuffer(3);
    EXPECT_EQ(e.AdicionarLinha("|A"), 0);
    EXPECT_EQ(e.AdicionarLinha("|B"), 1);
    EXPECT_FALSE(rtl::FileExists(arq));
    // The third line reaches the limit of 3, so this call itself writes the file and empties the
    // buffer.
    e.AdicionarLinha("|Ção");
    EXPECT_TRUE(e.LinhasPendentes().empty());
    EXPECT_EQ(Ler(arq), "|A|\r\n|B|\r\n|\xC7\xE3o|\r\n") << "Windows-1252, CR LF";
    e.AdicionarLinha("|D", false);
    // One pending line is below the limit and would stay in memory without this explicit call.
    e.GravarLinhas();
    EXPECT_EQ(Ler(arq), "|A|\r\n|B|\r\n|\xC7\xE3o|\r\n|D\r\n") << "appended";
    e.SetLinhasBuffer(0);
    e.AdicionarLinha("|E");
    e.AdicionarLinha("|F");
    e.AdicionarLinha("|G");
    EXPECT_EQ(e.LinhasPendentes().size(), 3u);
    e.LimparArquivo();
    EXPECT_FALSE(rtl::FileExists(arq));
    EXPECT_TRUE(e.LinhasPendentes().empty());
}

TEST(ChecagensEFD, ReachOnlyTheHandler) {
    TEscritor e;
    e.Validar(false, "sem destino");   // no handler: nothing happens
    std::vector<std::string> msgs;
    e.SetOnError([&](const std::string& m) { msgs.push_back(m); });
    e.Validar(true, "não");
    e.ValidarFmt(false, "(0-0000) O CNPJ \"%s\"", {"123"});
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0], "(0-0000) O CNPJ \"123\"");
}

TEST(CodigosEFD, Conversions) {
    // Two enum values share the text "002", so the text alone can't tell them apart.
    EXPECT_EQ(CodVerParaTexto(TREZoCodVer::cvVersao002), "002");
    EXPECT_EQ(CodVerParaTexto(TREZoCodVer::cvVersao002b), "002");
    EXPECT_EQ(CodVerParaTexto(TREZoCodVer::cvVersao006), "006");
    EXPECT_THROW(CodVerParaTexto(static_cast<TREZoCodVer>(7)), rtl::Exception);
    EXPECT_EQ(TextoParaCodAj("02"), 1);
    try {
        TextoParaCodAj("07");
        FAIL();
    } catch (const rtl::Exception& x) {
        EXPECT_STREQ(x.what(), "Valor informado [07] deve estar entre (01,02,03,04,05 e 06)");
    }
    EXPECT_EQ(TextoParaCstPis("01"), 0);
    EXPECT_EQ(TextoParaCstPis("99"), 32);
    EXPECT_EQ(TextoParaCstPis("00"), 33);
    EXPECT_EQ(CstPisParaTexto(33), "");
    EXPECT_EQ(TextoParaCstIcms("060"), 9);
    EXPECT_EQ(TextoParaCstIcms("900"), 109);
    EXPECT_EQ(TextoParaCstIcms("999"), 0);
    // The values checked here fit eleven codes per leading digit starting at index 1: "300" is 1 +
    // 3 * 11 = 34, and index 99 is 1 + 8 * 11 + 10, "890".
    EXPECT_EQ(TextoParaCstIcms("300"), 34) << "the origin-3 code, not the later entry";
    EXPECT_EQ(CstIcmsParaTexto(11), "090");
    EXPECT_EQ(CstIcmsParaTexto(12), "100");
    EXPECT_EQ(CstIcmsParaTexto(99), "890");
    EXPECT_EQ(CstIcmsParaTexto(113), "061");
    EXPECT_EQ(TextoParaCstIpi("xx"), 14);
    EXPECT_EQ(IndFrtParaTexto(5), "9");
    EXPECT_EQ(IndFrtParaTexto(6), "");
    EXPECT_EQ(IndFrtParaTexto(8), "8");
    EXPECT_EQ(TextoParaNatBcCred(""), 0);
    EXPECT_EQ(TextoParaNatBcCred("13"), 13);
    EXPECT_EQ(TextoParaNatBcCred("A"), 1);
    EXPECT_EQ(NatBcCredParaTexto(0), "");
    EXPECT_EQ(NatBcCredParaTexto(3), "03");
    EXPECT_EQ(TextoParaCodCont("72"), TREZoCodCont::ccRetencaoAcum);
    EXPECT_THROW(TextoParaCodCont(" 01"), rtl::Exception) << "no trimming";
    EXPECT_EQ(CodContParaTexto(TREZoCodCont::ccOutras), "99");
    EXPECT_EQ(TextoParaIndNatFrt("7"), 6);
    EXPECT_EQ(TextoParaIndNatPJ("x"), 0);
    EXPECT_EQ(TextoParaNatCC("09"), 5);
    EXPECT_EQ(CodSitParaTexto(0), "00");
    EXPECT_EQ(IndProcParaTexto(3), "");
    EXPECT_EQ(TabIndProc[2], "9");
    EXPECT_EQ(TabGenero.front(), "00");
    EXPECT_EQ(TabGenero.back(), "99");
}

TEST(CodigosEFD, Validators) {
    EXPECT_TRUE(CNPJValido(""));
    EXPECT_FALSE(CNPJValido("00000000000000"));
    EXPECT_TRUE(CNPJValido("11.222.333/0001-81"));
    EXPECT_TRUE(CNPJValido("11222333000181"));
    EXPECT_FALSE(CNPJValido("11222333000182"));
    EXPECT_TRUE(CPFValido(""));
    // Repeated ones satisfy the check-digit arithmetic, so this number has to be refused by a
    // separate rule.
    EXPECT_FALSE(CPFValido("11111111111"));
    EXPECT_TRUE(CPFValido("529.982.247-25"));
    EXPECT_TRUE(UFValida("sp"));
    EXPECT_TRUE(UFValida("EX"));
    EXPECT_FALSE(UFValida(""));
    EXPECT_FALSE(UFValida("XX"));
    EXPECT_TRUE(GeneroValido("07"));
    EXPECT_FALSE(GeneroValido("7"));
    EXPECT_EQ(TabMunicipios().size(), 5566u);
    EXPECT_TRUE(MunicipioValido(9999999));
    EXPECT_TRUE(MunicipioValido(3550308));
    EXPECT_FALSE(MunicipioValido(4212650)) << "installed in 2013";
    EXPECT_FALSE(MunicipioValido(1504752)) << "installed in 2013";
    EXPECT_FALSE(MunicipioValido(0));
}

// CNPJ and CPF checks agree with python3-stdnum on generated numbers.
TEST(CodigosEFD, DocumentChecksAgreeWithStdnum) {
    // The fixed seed repeats the same numbers. About half get computed check digits and the rest
    // two random ones, which match by chance about once in a hundred, so both answers are well
    // represented.
    const std::string script = R"(
import random
from stdnum.br import cnpj, cpf
random.seed(97)
digitos_cpf = getattr(cpf, 'calc_check_digits', None) or cpf._calc_check_digits
for _ in range(400):
    base = ''.join(random.choice('0123456789') for _ in range(12))
    n = cnpj.calc_check_digits(base) if random.random() < 0.5 else str(random.randint(0, 99)).zfill(2)
    v = base + n
    print('J', v, 1 if cnpj.is_valid(v) else 0)
    base = ''.join(random.choice('0123456789') for _ in range(9))
    n = digitos_cpf(base) if random.random() < 0.5 else str(random.randint(0, 99)).zfill(2)
    v = base + n
    print('F', v, 1 if cpf.is_valid(v) else 0)
)";
    const std::string dir = rtl::CreateTempDir({}, "efd-stdnum-");
    const std::string py = dir + "/gerar.py", saida = dir + "/numeros.txt";
    // The temporary stream is closed at the end of this statement, so the script is complete on
    // disk before the interpreter starts.
    std::ofstream(py) << script;
    const std::string cmd = std::string(QUARV_PYTHON_DEBIAN) + " " + py + " > " + saida;
    ASSERT_EQ(std::system(cmd.c_str()), 0) << "python3-stdnum";
    std::ifstream in(saida);
    std::string tipo, numero;
    int valido = 0, casos = 0, validos = 0;
    while (in >> tipo >> numero >> valido) {
        ++casos;
        validos += valido;
        const bool nosso = tipo == "J" ? CNPJValido(numero) : CPFValido(numero);
        EXPECT_EQ(nosso, valido == 1) << tipo << " " << numero;
    }
    // 400 rounds print two numbers each. Without these counts, empty or truncated output would end
    // the loop early and pass.
    EXPECT_EQ(casos, 800);
    EXPECT_GT(validos, 300);
    rtl::DeleteTree(dir);
}

}  // namespace

namespace {

// The decimal text takes a short way for ordinary values: it must give what
// the mask "0.00…" gives, halves rounded up on the shortest digits.
TEST(TextoDecimalTeste, AgreesWithTheMask) {
    // The list mixes ties, carries and signs. 1.005 times 100 falls just under 100.5, too near a
    // half for the scaled path, so the shortest digits "1.005" decide and give "1,01". 99.9995 at
    // 3 places carries through all the nines to "100,000", one digit longer, and -0.004 at 2
    // places loses its minus sign.
    const double valores[] = {0.0,     -0.0,      0.005,     1.005,     2.675,      0.125,    9.995,
                              99.9995, -0.004,    -1.5,      -2.675,    1e-7,       0.5,      123456789.125,
                              1.65,    101.0165,  7.6,       0.0165,    999999.995, 1e14 + 0.5, -999.9999};
    rtl::TFormatSettings fs;
    fs.DecimalSeparator = ',';
    for (double v : valores)
        for (int d = 0; d <= 6; ++d) {
            std::string mascara = "0";
            if (d > 0) mascara += "." + std::string(static_cast<size_t>(d), '0');
            EXPECT_EQ(TextoDecimal(v, d), rtl::FormatFloat(mascara, v, fs)) << v << " " << d;
        }
    // Values of a few decimals, such as amounts, rates and quantities, many
    // of them on a tie or one step beside it, and products of two of them.
    uint64_t semente = 12345;
    // The unsigned product wraps modulo 2^64 by definition. The shift keeps the upper 31 bits, as
    // the low bits of such a generator repeat in short cycles.
    auto proximo = [&semente] {
        semente = semente * 6364136223846793005ULL + 1442695040888963407ULL;
        return semente >> 33;
    };
    static constexpr double Escalas[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    for (int i = 0; i < 20000; ++i) {
        const int casas = static_cast<int>(proximo() % 7);
        double v = static_cast<double>(proximo() % 100000000) / Escalas[casas];
        // The products have more decimals and reach nearly 1e10, so with several places the scaled
        // value passes 2^42 and the digit-by-digit path is tested too.
        if (i % 3 == 0) v *= static_cast<double>(proximo() % 10000) / 100;
        if (i % 5 == 0) v = -v;
        const int d = static_cast<int>(proximo() % 7);
        std::string mascara = "0";
        if (d > 0) mascara += "." + std::string(static_cast<size_t>(d), '0');
        ASSERT_EQ(TextoDecimal(v, d), rtl::FormatFloat(mascara, v, fs)) << v << " " << d;
    }
    // Money from a double: the digits of Currency::FromDouble, halves to even.
    TEscritor t;
    t.SetCurMascara("#0.00");
    for (double v : valores) {
        // From 1e11 up CampoNumero calls Currency::FromDouble itself, so the comparison would
        // prove nothing.
        if (std::fabs(v) >= 1e11) continue;
        const int64_t raw = rtl::Currency::FromDouble(v).Raw();
        EXPECT_EQ(t.CampoNumero(v), t.CampoMoeda(rtl::Currency::FromRaw(raw))) << v;
    }
    // Ties at the fifth decimal go to the even neighbour: 0.00005 is held as 0, 0.00015 and
    // 0.00025 both as 2. A second rounding to two places follows, so 0.00495 becomes 50
    // ten-thousandths and is written "0,01".
    for (double v : {0.00005, 0.00015, 0.00025, 1.23445, -1.23455, 2.00005, 0.00495, 1.00495, -0.01495})
        EXPECT_EQ(t.CampoNumero(v), t.CampoMoeda(rtl::Currency::FromDouble(v))) << v;
    for (int i = 0; i < 20000; ++i) {
        double v = static_cast<double>(proximo() % 1000000000) / Escalas[proximo() % 7];
        if (i % 2 == 0) v *= 0.0165;
        if (i % 7 == 0) v = -v;
        ASSERT_EQ(t.CampoNumero(v), t.CampoMoeda(rtl::Currency::FromDouble(v))) << v;
    }
}

}  // namespace
