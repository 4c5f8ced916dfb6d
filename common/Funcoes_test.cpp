/*
 * Checks the shared routines for check digits, documents, dates, texts, numbers, folders,
 * processes and windows against worked values. Many tests are tables of local structs run in a
 * loop, with the input streamed into the failure message. Tests that touch settings or windows run
 * on fixtures with temporary folders, and the form fixture also scripts the dialogs: an expected
 * box must be queued before the call that opens it. Several expectations contain the running
 * program's name, so the test binary has to stay quarv_common_test.
 */
#include "common/Funcoes.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>

#include "common/PastasTeste.h"
#include "platform/os/testing/PastasVigiadas.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFile.h"
#include "platform/rtl/StringList.h"
#include "platform/ui/UiTest.h"

using namespace quarv;
using rtl::EncodeDate;

// Weights start at 2 on the rightmost digit, rise to peso and then restart at 2; the check digit
// is 11 less the remainder. For "529982247" with peso 10 the sum is 14+12+8+10+48+63+72+18+50 =
// 295, 295 mod 11 is 9, and 11 - 9 gives "2". Remainder 0 gives "0", not "11".
TEST(Modulo11, TabelaDeCasos) {
    struct Caso {
        const char* digitos;
        int peso;
        int resto;
        const char* dv;
    } casos[] = {
        {"0", 9, 0, "0"},
        {"0", 2, 0, "0"},
        {"", 9, 0, "0"},
        {"529982247", 10, 9, "2"},   // first check digit of a CPF
        {"6", 9, 1, "10"},           // remainder 1 gives the two-character text
        {"1111111111", 9, 5, "6"},   // weights wrap after 9: 2..9 then 2, 3
        {"1111111111", 11, 10, "1"}, // no wrap: 2..11 = 65, 65 mod 11 = 10
    };
    for (const auto& c : casos) {
        // Starting at -1, a value outside the range of remainders, shows up a call that leaves
        // resto unwritten.
        int resto = -1;
        EXPECT_EQ(Modulo11(c.digitos, c.peso, resto), c.dv) << c.digitos << " peso " << c.peso;
        EXPECT_EQ(resto, c.resto) << c.digitos << " peso " << c.peso;
    }
    // A character that is not a digit raises an error instead of being skipped, so callers must
    // strip punctuation first.
    EXPECT_THROW(Modulo11("12a4", 9), rtl::EConvertError);
}

// The name-value routines follow the list's own separator; an item without
// one has no name; the copy keeps order and objects.
TEST(ListasNomeValor, SeparadorDaListaEItemSemNome) {
    rtl::TStringList l;
    // The separator has to be set before the first item goes in, because it becomes part of the
    // stored text: "PIX|17".
    l.NameValueSeparator = '|';
    AdicionarNomeValor(l, "PIX", "17");
    l.Add("sem separador");
    AdicionarNomeValor(l, "", "vazio");
    EXPECT_EQ(l[0], "PIX|17");
    EXPECT_EQ(NomeDoItem(l, 0), "PIX");
    EXPECT_EQ(NomeDoItem(l, 1), "");
    // An item with an empty name and an item without a separator both answer "", so the result
    // alone does not tell them apart.
    EXPECT_EQ(NomeDoItem(l, 2), "");
    int marca = 0;
    // Created with new and not deleted here: AtribuirELiberar takes the list over, so origem must
    // not be used after that call.
    auto* origem = new rtl::TStringList;
    origem->Add("a=1");
    origem->Add("b=2");
    origem->SetObjects(1, &marca);
    AtribuirELiberar(l, origem);
    // Two items, not five: the copy replaces what the list held before.
    ASSERT_EQ(l.Count(), 2);
    EXPECT_EQ(l[1], "b=2");
    // The object is compared by address. It points to a local variable, so the list must not try
    // to free it.
    EXPECT_EQ(l.Objects(1), &marca);
}

// The CPF ending in 24 has a wrong second check digit and the one ending in 15 a wrong first one,
// so each digit is tested alone. 111.111.111-11 needs a rule of its own: its sums are 54 and 65,
// both leave 10, and 11 - 10 gives the digits 1 and 1, so the arithmetic alone would accept it.
TEST(CPFCNPJ, Validacao) {
    struct Caso {
        const char* texto;
        bool valido;
    } casos[] = {
        {"529.982.247-25", true},     {"52998224725", true},
        {"529.982.247-24", false},    {"529.982.247-15", false},
        {"111.111.111-11", false},    {"000.000.000-00", false},
        {"123", false},               {"", false},
        {"5299822472", false},        // ten digits
        {"11.222.333/0001-81", true}, {"00.000.000/0001-91", true},
        {"11.222.333/0001-82", false}, {"11.222.333/0001-71", false},
        {"00.000.000/0000-00", false}, {"112223330001", false},   // twelve digits
        {"112223330001810", false},   // fifteen digits
        // The alphanumeric CNPJ: letters in the first twelve, read as
        // capitals; never its digits alone ("1234501 35" is no CPF of it).
        {"12.ABC.345/01DE-35", true}, {"12abc34501de35", true}, {"12ABC34501DE36", false},
        {"12ABC34501D335", false},    {"12ABC34501DE3A", false},  {"1234501.35", false},
    };
    // A letter counts as its character code less 48, so A is 17. The weighted sum of 12ABC34501DE
    // is 459, 459 mod 11 is 8 and 11 - 8 gives the 3; with that 3 appended the sum is 424, the
    // remainder 6 and the second digit 5. The check digits themselves must be numeric, hence the
    // refusal of the text ending in 3A.
    for (const auto& c : casos) EXPECT_EQ(CPFCNPJValido(c.texto), c.valido) << c.texto;
}

// Punctuation and blanks are dropped and letters raised before the length picks the mask: 11
// characters for a CPF, 14 for a CNPJ. Ten digits are filled with a zero on the left here, while
// CPFCNPJValido refuses them, so a formatted text is no proof of a valid document.
TEST(CPFCNPJ, Formatacao) {
    struct Caso {
        const char* texto;
        const char* formatado;
    } casos[] = {
        {"52998224725", "529.982.247-25"},
        {"529.982.247-25", "529.982.247-25"},
        {"11222333000181", "11.222.333/0001-81"},
        {"", ""},
        {"abc", "ABC"},   // letters kept: no document, and not another one
        {"12abc34501de35", "12.ABC.345/01DE-35"},
        {"-./ ", ""},
        {"1234567890", "012.345.678-90"},   // lost leading zero
        {"1234567890123", "1234567890123"}, // neither form
    };
    for (const auto& c : casos) {
        EXPECT_EQ(FormatarCPFCNPJ(c.texto), c.formatado) << c.texto;
        EXPECT_EQ(FormatarDocumento(c.texto), c.formatado) << c.texto;
    }
}

// The years include the edges of the rule: 22 March (2285) is the earliest possible Easter and 25
// April (2038) the latest. 1954 and 1981 are the exceptions of the Gauss formula, whose plain
// result would fall a week later, on 25 and 26 April.
TEST(Datas, DomingoPascoa) {
    struct Caso {
        int ano, mes, dia;
    } casos[] = {
        {2024, 3, 31}, {2025, 4, 20}, {2026, 4, 5}, {2019, 4, 21}, {2000, 4, 23},
        {1981, 4, 19}, {1954, 4, 18}, {2038, 4, 25}, {2285, 3, 22}, {1900, 4, 15},
    };
    for (const auto& c : casos)
        EXPECT_EQ(DomingoPascoa(c.ano), EncodeDate(c.ano, c.mes, c.dia)) << c.ano;
}

// The movable holidays are offsets from Easter, so the 2024 rows repeat them for a leap year: 31
// March less 47 days crosses 29 February and lands on 13 February.
TEST(Datas, Feriados) {
    struct Caso {
        int ano, mes, dia;
        bool feriado;
    } casos[] = {
        {2025, 1, 1, true},   {2025, 4, 21, true},  {2025, 5, 1, true},
        {2025, 9, 7, true},   {2025, 10, 12, true}, {2025, 11, 2, true},
        {2025, 11, 15, true}, {2025, 11, 20, true}, {2025, 12, 25, true},
        {2025, 3, 4, true},   // Carnival Tuesday (Easter 20/04 - 47)
        {2025, 4, 18, true},  // Good Friday
        {2025, 4, 20, true},  // Easter
        {2025, 6, 19, true},  // Corpus Christi (Easter + 60)
        {2025, 3, 3, false},  // Carnival Monday is not a national holiday
        {2025, 4, 17, false}, {2025, 6, 20, false}, {2025, 12, 24, false},
        {2024, 2, 13, true},  {2024, 3, 29, true},  {2024, 5, 30, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Feriado(EncodeDate(c.ano, c.mes, c.dia)), c.feriado)
            << c.dia << "/" << c.mes << "/" << c.ano;
    // A time of day does not hide a holiday, fixed or movable.
    EXPECT_TRUE(Feriado(EncodeDate(2025, 4, 18) + 0.5));
    // A date value counts days and keeps the time as the fraction, 0.75 being 18:00. The fraction
    // has to be dropped before the comparison with a holiday.
    EXPECT_TRUE(Feriado(EncodeDate(2025, 12, 25) + 0.75));
}

// When the later day is the smaller one, a month is borrowed, and in these rows it is worth 31
// days. From 31/01 to 01/03 the days are 1 - 31 + 31 = 1 and the months fall from 2 to 1. From
// 15/03/2024 to 10/03/2025 the days are 26, and the months drop below zero, so a year is borrowed
// too and leaves 11.
TEST(Datas, DiferencaDatas) {
    struct Caso {
        int a1, m1, d1, a2, m2, d2;
        bool ok;
        int anos, meses, dias;
        const char* texto;
    } casos[] = {
        {2024, 1, 15, 2025, 3, 31, true, 1, 2, 16, "1a 2m 16d"},
        {2025, 1, 31, 2025, 3, 1, true, 0, 1, 1, "1m 1d"},
        {2024, 12, 20, 2025, 1, 10, true, 0, 0, 21, "21d"},
        {2024, 3, 15, 2025, 3, 10, true, 0, 11, 26, "11m 26d"},   // borrow from 0 months
        {2020, 5, 10, 2025, 5, 10, true, 5, 0, 0, "5a"},
        {2025, 5, 10, 2025, 5, 10, true, 0, 0, 0, ""},
        {2025, 5, 11, 2025, 5, 10, false, 0, 0, 0, ""},   // earlier after later
    };
    for (const auto& c : casos) {
        const auto e = EncodeDate(c.a1, c.m1, c.d1);
        const auto l = EncodeDate(c.a2, c.m2, c.d2);
        // The -1 values prove that the outputs are set to 0 even when the function returns false,
        // as in the last row.
        int anos = -1, meses = -1, dias = -1;
        EXPECT_EQ(DiferencaDatas(e, l, anos, meses, dias), c.ok) << c.texto;
        EXPECT_EQ(anos, c.anos) << c.texto;
        EXPECT_EQ(meses, c.meses) << c.texto;
        EXPECT_EQ(dias, c.dias) << c.texto;
        EXPECT_EQ(DiferencaDatasTexto(e, l), c.texto);
    }
    int a, m, d;
    // A zero date on either side counts as no date and gives false. The variables have no start
    // value, so the sum below depends on the failing calls writing all three.
    EXPECT_FALSE(DiferencaDatas(0, EncodeDate(2025, 1, 1), a, m, d));
    EXPECT_FALSE(DiferencaDatas(EncodeDate(2025, 1, 1), 0, a, m, d));
    EXPECT_EQ(a + m + d, 0);
}

TEST(Textos, PreenchimentoEAlinhamento) {
    // An odd filler goes to the right: three are missing, one is placed before the text and two
    // after.
    EXPECT_EQ(Centralizar("AB", 5, '*'), "*AB**");
    // The text is trimmed before it is centred; "AB" then needs four fillers, two on each side.
    EXPECT_EQ(Centralizar("  AB ", 6, '-'), "--AB--");
    EXPECT_EQ(Centralizar("ABCDEF", 4, '*'), "ABCDEF");
    EXPECT_EQ(Centralizar("", 3, '.'), "...");
    EXPECT_EQ(Centralizar("ção", 6, '*'), "*ção**");   // widths count characters
    EXPECT_EQ(CompletarDireita("abc", 5, '0'), "abc00");
    // CompletarDireita gives a fixed width and cuts a longer text, whereas AlinharDireita and
    // Centralizar return a longer text whole. Columns built with those two can overflow.
    EXPECT_EQ(CompletarDireita("abcdef", 3), "abc");
    EXPECT_EQ(CompletarDireita("ação", 6, '.'), "ação..");
    EXPECT_EQ(AlinharDireita("abc", 5), "  abc");
    EXPECT_EQ(AlinharDireita("abcdef", 3), "abcdef");
    EXPECT_EQ(RepetirTexto("ab", 3), "ababab");
    EXPECT_EQ(RepetirTexto("ab", 0), "");
}

// The line is cut back to the last blank within the width and that blank is dropped: the first
// five characters of "abc def ghi" are "abc d", so "abc" comes out and "def ghi" remains.
TEST(Textos, QuebrarTexto) {
    struct Caso {
        const char* texto;
        int largura;
        const char* linha;
        const char* resto;
    } casos[] = {
        {"abc def ghi", 5, "abc", "def ghi"},
        {"abc", 5, "abc", ""},
        {"abcde", 5, "abcde", ""},
        {"abcdefghij", 4, "abcd", "efghij"},   // one word longer than the width
        {"abcd efgh", 5, "abcd", "efgh"},
        {"ação rápida", 6, "ação", "rápida"},
    };
    for (const auto& c : casos) {
        // QuebrarTexto takes the line off its argument, so a caller can repeat the call until the
        // text is empty.
        std::string t = c.texto;
        EXPECT_EQ(QuebrarTexto(t, c.largura), c.linha) << c.texto;
        EXPECT_EQ(t, c.resto) << c.texto;
    }
    // Measured in printer units: two units per character.
    const TMedidorTexto dobro = [](std::string_view s) { return 2 * static_cast<int>(s.size()); };
    std::string t = "ab cd ef";
    EXPECT_EQ(QuebrarTexto(t, 11, dobro), "ab");   // "ab cd" fits, cut back to its last blank
    EXPECT_EQ(t, "cd ef");
    t = "abcdefgh";
    // With no blank to fall back on, the cut comes after the last character that fits: "abc"
    // measures 6 units, "abcd" would measure 8.
    EXPECT_EQ(QuebrarTexto(t, 7, dobro), "abc");
    EXPECT_EQ(t, "defgh");
}

TEST(Textos, PalavrasLegendasECampos) {
    // Words can be lost even when the text is far below the limit: 13 characters with a limit of
    // 30 still come back as "JOSE". A text without blanks stays whole, and a first word longer
    // than the limit is cut inside.
    EXPECT_EQ(TruncarNaPalavra("JOSE DA SILVA", 30), "JOSE");
    EXPECT_EQ(TruncarNaPalavra("MA JOSE SILVA", 30), "MA JOSE");
    EXPECT_EQ(TruncarNaPalavra("AB CD", 10), "AB");
    EXPECT_EQ(TruncarNaPalavra("ANA", 30), "ANA");
    EXPECT_EQ(TruncarNaPalavra("MARIANA SOUZA", 3), "MAR");
    EXPECT_EQ(LimparCaptionMenu("&Produtos e serviços..."), "Produtos e serviços");
    EXPECT_EQ(LimparCaptionMenu("Sai&r"), "Sair");
    // Dots are removed at the end of the caption but kept in the middle.
    EXPECT_EQ(LimparCaptionMenu("a...b"), "a...b");
    EXPECT_EQ(NomeArquivoValido("a b\"*/:<>?\\|c.txt"), "a_b_________c.txt");
    EXPECT_EQ(ObterCampo("a;b;;d", ';', 0), "a");
    EXPECT_EQ(ObterCampo("a;b;;d", ';', 1), "b");
    // Fields count from 0. An empty field and an index out of range both give "", so the result
    // cannot tell whether the field exists.
    EXPECT_EQ(ObterCampo("a;b;;d", ';', 2), "");
    EXPECT_EQ(ObterCampo("a;b;;d", ';', 3), "d");
    EXPECT_EQ(ObterCampo("a;b;;d", ';', 4), "");
    EXPECT_EQ(ObterCampo("a;b", ';', -1), "");
    // Empty pieces are left out together with their separator, so no ", , " appears.
    EXPECT_EQ(Concatenar({"a", "", "b", ""}, ", "), "a, b");
    EXPECT_EQ(Concatenar({}, ", "), "");
    EXPECT_EQ(ValorOuPadrao(0, 7), 7);
    EXPECT_EQ(ValorOuPadrao(3, 7), 3);
}

TEST(Textos, ManterCaracteresEmTextoLongo) {
    std::string longo;
    for (int i = 0; i < 150; ++i) longo += "x9";
    // 300 characters go past 255, the most a one-byte length or index could hold.
    ASSERT_EQ(longo.size(), 300u);
    EXPECT_EQ(ManterCaracteres(longo, "0123456789"), std::string(150, '9'));
    EXPECT_EQ(ManterCaracteres("ação-1", "çã1"), "çã1");
}

TEST(Numeros, Conversoes) {
    // Brackets mean a negative amount, as in accounting. Text with no number in it gives 0 here.
    EXPECT_DOUBLE_EQ(ConverterTextoValor("(1.234,56)"), -1234.56);
    EXPECT_DOUBLE_EQ(ConverterTextoValor("R$ 12,50"), 12.5);
    EXPECT_DOUBLE_EQ(ConverterTextoValor("-7"), -7);
    EXPECT_DOUBLE_EQ(ConverterTextoValor("+3"), 3);
    EXPECT_DOUBLE_EQ(ConverterTextoValor("-"), 0);
    EXPECT_DOUBLE_EQ(ConverterTextoValor(""), 0);
    EXPECT_DOUBLE_EQ(ConverterTextoValor("abc"), 0);
    EXPECT_DOUBLE_EQ(ExtrairNumero("R$ 1.234,56"), 1234.56);
    // Unlike ConverterTextoValor, ExtrairNumero loses the sign, and it raises an error when the
    // text holds no digits.
    EXPECT_DOUBLE_EQ(ExtrairNumero("-5"), 5);
    EXPECT_THROW(ExtrairNumero("abc"), rtl::EConvertError);
    EXPECT_EQ(SeparadorDecimal(), ',');
    // The 0.0001 added before the cut is too small to round up: 123.9 becomes 123.9001 and is cut
    // to 123.
    EXPECT_DOUBLE_EQ(TruncarCentavos(1.239), 1.23);
    EXPECT_DOUBLE_EQ(TruncarCentavos(1.1), 1.1);
    EXPECT_DOUBLE_EQ(TruncarCentavos(0.29), 0.29);   // 28.999999... + 0.0001 keeps 29
    // The second argument is the least number of decimals, not the exact one: 1234.5 is filled to
    // two, 0.123456 keeps its six, and anything longer is rounded to six. The point is used
    // although SeparadorDecimal is a comma.
    EXPECT_EQ(FormatarNumeroPonto(1234.5, 2), "1234.50");
    EXPECT_EQ(FormatarNumeroPonto(0.123456, 2), "0.123456");
    EXPECT_EQ(FormatarNumeroPonto(1.12345678, 2), "1.123457");
    EXPECT_EQ(FormatarNumeroPonto(-0.5, 3), "-0.500");
}

TEST(Numeros, ValorPorExtenso) {
    EXPECT_EQ(ValorPorExtenso(1), "UM REAL");
    EXPECT_EQ(ValorPorExtenso(1234.56), "UM MIL E DUZENTOS E TRINTA E QUATRO REAIS, CINQUENTA E SEIS CENTAVOS");
    EXPECT_THROW(ValorPorExtenso(-1), rtl::Exception);
}

TEST(Embaralhamento, XorComChave) {
    const uint8_t chave[4] = {1, 2, 3, 4};
    // The key restarts when it runs out. "A" is 65, and XOR with 1, 2, 3 and 4 gives 64, 67, 66
    // and 69, or "@CBE"; the fifth letter meets key byte 1 again and gives "@".
    EXPECT_EQ(EmbaralharXOR("AAAAA", chave), "@CBE@");
    EXPECT_EQ(EmbaralharXOR("", chave), "");
    // The bytes 1 and 255 show that the routine works on raw bytes, so its result need not be
    // readable text.
    const std::string texto = "senha çõ \x01\xff";
    EXPECT_EQ(EmbaralharXOR(EmbaralharXOR(texto, chave), chave), texto);
    // The configured key: the same routine scrambles and unscrambles.
    EXPECT_NE(EmbaralharXOR(texto), texto);
    EXPECT_EQ(EmbaralharXOR(EmbaralharXOR(texto)), texto);
    EXPECT_EQ(EmbaralharXOR(""), "");
}

// Both kinds of slash end the folder part, and the extension is looked for after it: the dot in
// "quarv.d" cuts nothing. One extension is removed, so "backup.v2.exe" keeps ".v2".
TEST(Pastas, NomeAplicacao) {
    struct Caso {
        const char* arquivo;
        const char* nome;
    } casos[] = {
        {"QUARVERP", "QUARVERP"},
        {"QUARVERP.exe", "QUARVERP"},
        {"/opt/quarv/bin/QUARVERP", "QUARVERP"},
        {"C:\\Sistema\\QUARVERP.exe", "QUARVERP"},
        {"/opt/quarv.d/PDVQUARV", "PDVQUARV"},
        {"backup.v2.exe", "backup.v2"},
        {"AB", "AB"},
    };
    for (const auto& c : casos) EXPECT_EQ(NomeAplicacao(c.arquivo), c.nome) << c.arquivo;
    EXPECT_EQ(NomeAplicacao(), "quarv_common_test");
}

namespace {
using PastasPrograma = quarv::teste::PastasTemporarias;
}

TEST_F(PastasPrograma, PastasEArquivosIni) {
    // The folder texts end in a slash, and file names are appended to them directly.
    EXPECT_EQ(PastaAplicacao(), programa + "/");
    const std::string pu = usuario + "/Teralim Rudaziza/quarv_common_test/";
    const std::string pc = maquina + "/Teralim Rudaziza/quarv_common_test/";
    EXPECT_EQ(PastaUsuario(), pu);
    EXPECT_EQ(PastaComum(), pc);
    // The user's folder exists by now, whereas PastaComum has given a path without creating it.
    EXPECT_TRUE(rtl::DirectoryExists(pu));
    EXPECT_FALSE(rtl::DirectoryExists(pc)) << "the machine-wide folder is the administrator's";
    EXPECT_EQ(ArquivoIniUsuario(), pu + "quarv_common_test.ini");
    EXPECT_EQ(ArquivoIniComum(), pc + "quarv_common_test.ini");
}

TEST_F(PastasPrograma, PastaComumSemPermissaoDaOCaminho) {
    // An ordinary file stands where the parent folder should be, so nothing can be created below
    // it. PastaComum must still return the path and not raise an error.
    rtl::WriteFileBytes(raiz + "/bloqueio", "x");
    ::setenv("XDG_CONFIG_DIRS", (raiz + "/bloqueio").c_str(), 1);
    EXPECT_EQ(PastaComum(), raiz + "/bloqueio/Teralim Rudaziza/quarv_common_test/");
}

TEST(Versao, BlocoDoProgramaEmExecucao) {
    // An empty file name means the running program.
    const auto v = LerVersaoArquivo("");
    EXPECT_EQ(v.CompanyName, "Teralim Rudaziza");
    EXPECT_EQ(v.ProductName, "quarv_common_test");
    // Three dots mean four numbers in the file version; the product version has one dot and two
    // numbers. Counting the dots keeps the test valid when the numbers change.
    EXPECT_EQ(std::count(v.FileVersion.begin(), v.FileVersion.end(), '.'), 3);
    EXPECT_EQ(std::count(v.ProductVersion.begin(), v.ProductVersion.end(), '.'), 1);
    EXPECT_EQ(LerInfoVersao("", "FileVersion"), v.FileVersion);
    // An unknown entry, or a file without a version block, gives an empty text and no error.
    EXPECT_EQ(LerInfoVersao("", "Inexistente"), "");
    EXPECT_EQ(LerInfoVersao("/bin/sh", "FileVersion"), "");
}

TEST(Sistema, ComandosEProcessos) {
    EXPECT_FALSE(NomeComputador().empty());
    EXPECT_EQ(EnderecoIP("127.0.0.1"), "127.0.0.1");
    EXPECT_TRUE(ProcessoEmExecucao("quarv_common_test"));
    // Neither the case of the name nor an ".EXE" ending matters, so names in the Windows style
    // find the process too.
    EXPECT_TRUE(ProcessoEmExecucao("QUARV_COMMON_TEST.EXE"));
    EXPECT_FALSE(ProcessoEmExecucao("programa_que_nao_existe_123"));
    // A program that cannot start is no error.
    EXPECT_NO_THROW(ExecutarEAguardar("/nao/existe/programa --x"));
    EXPECT_NO_THROW(ExecutarPrograma("", false));
    const std::string marca = rtl::GetTempDir() + "/quarv-common-executar";
    // A file left by an earlier run would let the check below pass without the command having run.
    rtl::DeleteFile(marca);
    ExecutarEAguardar("touch \"" + marca + "\"");
    // The file is looked for at once, which works because ExecutarEAguardar returns after the
    // command has ended.
    EXPECT_TRUE(rtl::FileExists(marca));
    rtl::DeleteFile(marca);
}

// The window is first pulled back from the right and bottom edges, then kept from going below
// zero: 1920 - 400 = 1520 and 1080 - 300 = 780. A window 2500 wide would land on 1920 - 2500 =
// -580, so 0 wins and its left side stays in reach. At -100 a 400 wide window still shows 300 and
// is not moved, but a negative top is always corrected.
TEST(Janelas, TrazerParaTela) {
    struct Caso {
        int esquerda, topo, largura, altura;
        int esperadaEsquerda, esperadoTopo;
    } casos[] = {
        {100, 50, 400, 300, 100, 50},     // on screen: unchanged
        {2500, 50, 400, 300, 1520, 50},   // beyond the right edge (screen 1920 x 1080)
        {100, 1500, 400, 300, 100, 780},  // below the bottom
        {-500, 50, 400, 300, 0, 50},      // wholly left of the screen
        {-100, 50, 400, 300, -100, 50},   // partly on screen: left alone
        {100, -20, 400, 300, 100, 0},     // title bar above the screen
        {3000, 2000, 2500, 300, 0, 780},  // wider than the screen
    };
    for (const auto& c : casos) {
        int l = c.esquerda, t = c.topo;
        TrazerParaTela(l, t, c.largura, c.altura, 1920, 1080);
        EXPECT_EQ(l, c.esperadaEsquerda) << c.esquerda << "," << c.topo;
        EXPECT_EQ(t, c.esperadoTopo) << c.esquerda << "," << c.topo;
    }
}

namespace {
// Gives the window tests temporary folders, so the positions they save go to an ini file there,
// and builds forms of a known size.
class FormsEDialogos : public ui::UiTest {
protected:
    teste::TPastasTemporarias pastas;
    ui::TForm* NovoForm(const char* nome) {
        auto* f = ui::New<ui::TForm>(&ui::Application());
        // The name is the section under which the position is saved, so two forms with the same
        // name share one saved position.
        f->SetName(nome);
        f->SetBounds(40, 30, 300, 200);
        f->SetClientWidth(280);
        f->SetClientHeight(170);
        return f;
    }
};

// Counts its destructions. The counter is static and runs on from test to test, so compare it with
// a value taken just before.
class TFormTeste : public ui::TForm {
public:
    explicit TFormTeste(ui::TComponent* dono) : ui::TForm(dono) {}
    ~TFormTeste() override { ++liberados; }
    static inline int liberados = 0;
};
}  // namespace

TEST_F(FormsEDialogos, PosicaoNuncaSalvaFicaComoProjetada) {
    auto* f = NovoForm("FormNovo");
    // Maximised beforehand, so that the return to normal without any saved state can be seen.
    f->SetWindowState(ui::wsMaximized);
    RestaurarPosicaoForm(*f);
    EXPECT_EQ(f->Left(), 40);
    EXPECT_EQ(f->Top(), 30);
    EXPECT_EQ(f->ClientWidth(), 280);
    EXPECT_EQ(f->ClientHeight(), 170);
    EXPECT_EQ(f->WindowState(), ui::wsNormal);
}

TEST_F(FormsEDialogos, PosicaoSalvaERestaurada) {
    auto* f = NovoForm("FormClientes");
    f->SetBounds(120, 80, f->Width(), f->Height());
    f->SetClientWidth(500);
    f->SetClientHeight(400);
    SalvarPosicaoForm(*f);
    const rtl::TIniFile ini(ArquivoIniUsuario());
    EXPECT_EQ(ini.ReadInteger("FormClientes", "Esquerda", -1), 120);
    EXPECT_EQ(ini.ReadInteger("FormClientes", "Topo", -1), 80);
    // Largura and Altura hold the client area, not the outer size. The default of -1 tells a
    // missing key from a saved 0, which in EstadoForm means normal.
    EXPECT_EQ(ini.ReadInteger("FormClientes", "Largura", -1), 500);
    EXPECT_EQ(ini.ReadInteger("FormClientes", "Altura", -1), 400);
    EXPECT_EQ(ini.ReadInteger("FormClientes", "EstadoForm", -1), 0);

    ui::Free(f);
    auto* g = NovoForm("FormClientes");   // the window opened again
    RestaurarPosicaoForm(*g);
    EXPECT_EQ(g->Left(), 120);
    EXPECT_EQ(g->Top(), 80);
    EXPECT_EQ(g->ClientWidth(), 500);
    EXPECT_EQ(g->ClientHeight(), 400);
}

TEST_F(FormsEDialogos, PosicaoForaDaTelaVoltaParaATela) {
    const int w = ui::Screen().Width(), h = ui::Screen().Height();
    rtl::TIniFile ini(ArquivoIniUsuario());
    ini.WriteInteger("FormLonge", "Esquerda", w + 800);   // a monitor that is gone
    ini.WriteInteger("FormLonge", "Topo", h + 600);
    // State 2 is maximised. The position is still corrected, so the window lies on the screen when
    // the user restores it.
    ini.WriteInteger("FormLonge", "EstadoForm", 2);
    auto* f = NovoForm("FormLonge");
    RestaurarPosicaoForm(*f);
    EXPECT_EQ(f->Left(), w - f->Width());
    EXPECT_EQ(f->Top(), h - f->Height());
    EXPECT_EQ(f->WindowState(), ui::wsMaximized);

    // The 5, 5 must be ignored: with the minimised state the saved corner is dropped and the form
    // is centred. The ini object is still open, so the test relies on its writes being visible at
    // once to RestaurarPosicaoForm.
    ini.WriteInteger("FormMinimo", "Esquerda", 5);
    ini.WriteInteger("FormMinimo", "Topo", 5);
    ini.WriteInteger("FormMinimo", "EstadoForm", 1);   // minimised: centred and normal
    auto* g = NovoForm("FormMinimo");
    RestaurarPosicaoForm(*g);
    EXPECT_EQ(g->Left(), (w - g->Width()) / 2);
    EXPECT_EQ(g->Top(), (h - g->Height()) / 2);
    EXPECT_EQ(g->WindowState(), ui::wsNormal);
}

TEST_F(FormsEDialogos, Confirmar) {
    dialogs->ExpectMessage("Excluir o registro?", ui::mrYes, ui::mtConfirmation)
        .ExpectMessage("Excluir o registro?", ui::mrNo, ui::mtConfirmation);
    EXPECT_TRUE(Confirmar("Excluir o registro?"));
    // The second argument moves the default button to No, so pressing Enter does not confirm.
    EXPECT_FALSE(Confirmar("Excluir o registro?", true));
    const auto caixas = dialogs->Shown();
    ASSERT_EQ(caixas.size(), 2u);
    EXPECT_EQ(caixas[0].Caption, "Confirmação");
    EXPECT_EQ(caixas[0].Buttons, ui::mbYesNo);
    EXPECT_EQ(caixas[0].Default, ui::mbYes);
    EXPECT_EQ(caixas[1].Default, ui::mbNo);
}

TEST_F(FormsEDialogos, MostrarFormReutilizaOuCria) {
    auto* a = MostrarForm<TFormTeste>(true);
    auto* b = MostrarForm<TFormTeste>(true);
    // False creates a new form even though one of the class is already open.
    auto* c = MostrarForm<TFormTeste>(false);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    EXPECT_EQ(a->Owner(), &ui::Application());
    EXPECT_TRUE(a->Visible());
    EXPECT_TRUE(c->Visible());
    EXPECT_FALSE(a->Modal());
}

TEST_F(FormsEDialogos, MostrarFormModalLiberaAoFechar) {
    // Taken before the call, since other tests may already have raised the counter.
    const int antes = TFormTeste::liberados;
    bool modal = false;
    // The handler runs while the form is open, inside MostrarFormModal, and setting the modal
    // result closes it. The form has no owner that would free it, so MostrarFormModal has to. Its
    // state is copied to a local because the form is gone by the time it is checked.
    dialogs->ExpectModal("", [&](ui::TCustomForm& f) {
        modal = f.Modal();
        EXPECT_EQ(f.Owner(), nullptr);
        f.SetModalResult(ui::mrOk);
    });
    MostrarFormModal<TFormTeste>();
    EXPECT_TRUE(modal);
    EXPECT_EQ(TFormTeste::liberados, antes + 1);
}

TEST_F(FormsEDialogos, ProgramasConfigurados) {
    // With nothing configured the user gets an information box and the call returns false.
    dialogs->ExpectMessage("não está disponível", ui::mrOk, ui::mtInformation);
    EXPECT_FALSE(ExecutarProgramaConfigurado(ProgramaCalculadora));
    // The machine-wide ini file belongs to the administrator, so the test writes it through a
    // helper acting as that account.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("Programas", ProgramaCalculadora, "true --x");
    EXPECT_EQ(ProgramaConfigurado(ProgramaCalculadora), "true --x");
    // The extra argument is passed along with the configured "--x"; the command "true" ignores
    // both and succeeds.
    EXPECT_TRUE(ExecutarProgramaConfigurado(ProgramaCalculadora, {"y"}));
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("Programas", ProgramaCalculadora, "/nao/existe");
    // A configured program that cannot start does show an error box, unlike ExecutarEAguardar,
    // which stays silent.
    dialogs->ExpectMessage("", ui::mrOk, ui::mtError);
    EXPECT_FALSE(ExecutarProgramaConfigurado(ProgramaCalculadora));
    // Another account's program is not run: the user is told which file.
    quarv::vigia::TIniAdministrador(ArquivoIniComum()).WriteString("Programas", ProgramaCalculadora, "true --y");
    // Mode 0664 lets the group write to the file, and that is enough for the entry to be ignored
    // although its command could run: a warning appears, the call returns false and
    // ProgramaConfigurado answers with an empty text.
    quarv::vigia::ComoAdministrador([&] { ASSERT_EQ(::chmod(ArquivoIniComum().c_str(), 0664), 0); });
    dialogs->ExpectMessage("\"Calculadora\" da seção [Programas] de " + ArquivoIniComum() + " não é usada", ui::mrOk,
                           ui::mtWarning);
    EXPECT_FALSE(ExecutarProgramaConfigurado(ProgramaCalculadora));
    EXPECT_EQ(ProgramaConfigurado(ProgramaCalculadora), "");
}
