/*
 * Checks the SPED Fiscal dictionary, the formatting of fields, the one current line that registers
 * share, and the block operations. Most tests set a value through a typed register and read it
 * back, or compare the raw text of the line, which shows what reaches the file. The fixture makes
 * a new declaration for each test, so line positions start at 0 and its classifier is the newest
 * one. Expected positions and totals follow from the order of the Gravar calls, so an added line
 * shifts the figures after it.
 */
#include "business/declarations/DeclaracaoSPED.h"

#include <gtest/gtest.h>

#include <map>

#include "business/declarations/TiposSPEDFiscal.h"
#include "platform/rtl/DateTime.h"

using namespace quarv;
using namespace quarv::spedfiscal;
using rtl::Currency;
using rtl::Variant;

namespace {

// The figures cross-check one another: the registers per block add up to 264, and both the fields
// per block and the fields per kind add up to 2174. A change to one layout has to be carried into
// every table it touches.
TEST(DicionarioSPEDFiscal, HoldsTheLayoutFigures) {
    auto d = DicionarioSPEDFiscal();
    EXPECT_EQ(d.get(), DicionarioSPEDFiscal().get()) << "one instance per process";
    ASSERT_EQ(d->Quantidade(), 264);
    std::map<char, std::pair<int, int>> blocos;
    std::map<std::string, int> tipos;
    int campos = 0;
    std::vector<std::pair<int, std::string>> tamanhos;
    std::string anterior;
    for (int i = 0; i < d->Quantidade(); ++i) {
        const std::string& c = d->Codigo(i);
        EXPECT_LT(anterior, c) << "ascending code";
        anterior = c;
        const TListaDeEntradas& l = d->Layout(i);
        // first counts the registers of the block, second their fields.
        blocos[c[0]].first++;
        blocos[c[0]].second += l.Count();
        campos += l.Count();
        tamanhos.push_back({l.Count(), c});
        EXPECT_EQ(l.Get(0).GetNome(), "Tipo") << c;
        EXPECT_EQ(l.Get(0).GetTipo(), "X") << c;
        EXPECT_EQ(l.Get(0).GetTamanho(), 4) << c;
        for (int k = 0; k < l.Count(); ++k) tipos[l.Get(k).GetTipo()]++;
    }
    EXPECT_EQ(campos, 2174);
    const std::map<char, std::pair<int, int>> esperado = {
        {'0', {23, 130}}, {'1', {35, 304}}, {'9', {4, 9}},    {'B', {13, 108}}, {'C', {80, 781}},
        {'D', {48, 474}}, {'E', {26, 195}}, {'G', {7, 51}},   {'H', {5, 23}},   {'K', {23, 99}}};
    EXPECT_EQ(blocos, esperado);
    // The published counts, with D510 Unidade (N to X) and K260
    // IdentificacaoOP_OS (D to X) taken as the register layouts give them.
    const std::map<std::string, int> porTipo = {{"X", 822}, {"$", 692}, {"N", 379}, {"6", 106}, {"D", 103},
                                                {"3", 62},  {"2", 4},   {"5", 3},   {"4", 2},   {"1", 1}};
    EXPECT_EQ(tipos, porTipo);
    // Sorting through reverse iterators puts the largest layout first.
    std::sort(tamanhos.rbegin(), tamanhos.rend());
    EXPECT_EQ(tamanhos[0], (std::pair<int, std::string>{40, "C500"}));
    EXPECT_EQ(tamanhos[1], (std::pair<int, std::string>{38, "C170"}));
    EXPECT_EQ(tamanhos[2], (std::pair<int, std::string>{31, "D700"}));

    struct TEntrada {
        const char* registro;
        int campo;
        const char* nome;
        const char* tipo;
        int tamanho;
    };
    // Single fields whose name, kind or size is easily "corrected" by mistake. Spellings such as
    // "Descnto" and "NumeroFInal" are what the dictionary holds, so the test expects them as they
    // are.
    const TEntrada notaveis[] = {
        {"C181", 6, "Série", "X", 3},         {"E531", 4, "Série", "X", 4},
        {"D510", 6, "Unidade", "X", 0},       {"K260", 2, "IdentificacaoOP_OS", "X", 30},
        {"K275", 5, "CodInsumoSubstituido", "X", 60}, {"C179", 6, "ValorICMSRetencao", "$", 1},
        {"0221", 3, "QtdContida", "6", 6},    {"C300", 6, "NumeroFInal", "N", 0},
        {"C321", 6, "Descnto", "$", 0},       {"1010", 14, "RestRessarcComplICMS_1250", "X", 1},
    };
    for (const auto& e : notaveis) {
        const auto& l = d->Layout(d->IndiceDe(e.registro));
        // The table numbers fields from 1, as the layout does, while Get counts from 0.
        const auto& f = l.Get(e.campo - 1);
        EXPECT_EQ(f.GetNome(), e.nome) << e.registro;
        EXPECT_EQ(f.GetTipo(), e.tipo) << e.registro;
        EXPECT_EQ(f.GetTamanho(), e.tamanho) << e.registro;
    }
}

class SPED : public ::testing::Test {
protected:
    std::shared_ptr<TDeclaracaoSPED> d = TDeclaracaoSPED::Create();
};

TEST_F(SPED, FieldFormatsOfTheLayout) {
    // 0000 (IE, CNPJ, CPF, N and D fields), 0150 (IE of a participant), B510 (CPF of kind X),
    // D160 (IE_Remetente), 0200 (money), 0220 (a decimal kind).
    {
        auto r = d->Registro0000();
        r.SetIE("isento");
        EXPECT_EQ(r.GetIE(), "") << "ISENTO only in capitals";
        r.SetIE(" ISENTO ");
        EXPECT_EQ(r.GetIE(), "ISENTO");
        // Punctuation is dropped but the letter stays, so an IE is not reduced to digits.
        r.SetIE("12.345.67-P");
        EXPECT_EQ(r.GetIE(), "1234567P");
        r.SetCNPJ("12.345.678/0001-95");
        EXPECT_EQ(r.GetCNPJ(), "12345678000195");
        r.SetVersaoLayout("19");
        EXPECT_EQ(r.GetVersaoLayout(), "19") << "written 019, read without its zeros";
        // Day zero of TDateTime is 30/12/1899, so zero is written as a real date and not as an
        // empty field.
        r.SetDataInicial(0);
        EXPECT_EQ(d->GetLinhaAtual().substr(0, 20), "|0000|019||30121899|");
        // The "|" would split the field in two, so it becomes a space; the accent is replaced as
        // well.
        r.SetNome("José|da Silva");
        EXPECT_EQ(r.GetNome(), "Jose da Silva");
    }
    {
        auto r = d->RegistroB510();
        // Ten digits are given, and one zero in front brings them to the eleven of a CPF.
        r.SetCPF("123.456.789-0");
        EXPECT_EQ(r.GetCPF(), "01234567890");
    }
    {
        auto r = d->RegistroD160();
        r.SetIE_Remetente("isento");
        EXPECT_EQ(r.GetIE_Remetente(), "");
    }
    // A field for a CPF or a CNPJ keeps the length of the one it holds.
    for (const char* documento : {"12345678909", "12345678000195"}) {
        auto r = d->RegistroC350();
        r.SetCpfCnpj(documento);
        EXPECT_EQ(r.GetCpfCnpj(), documento);
    }
    struct TValor {
        Currency valor;
        const char* texto;
    };
    // The raw value of a Currency counts ten-thousandths: 12345 is 1.2345 and gives 1,23, while
    // 12355 is 1.2355 and gives 1,24. Trailing zeros are not written, so 7 stays "7".
    const TValor moedas[] = {{Currency::FromRaw(12345000), "1234,5"}, {Currency::FromRaw(12345), "1,23"},
                             {Currency::FromRaw(12355), "1,24"},      {Currency::FromRaw(-12355), "-1,24"},
                             {Currency(7), "7"},                      {Currency(), "0"}};
    for (const auto& m : moedas) {
        auto r = d->Registro0200();
        r.SetAliquota(m.valor);
        // LerTexto returns the text of the field, where the typed getter would hide how the value
        // was written.
        EXPECT_EQ(d->LerTexto(12), m.texto);
    }
    // A decimal of kind "6": rounded to six decimals, halves away from zero, no exponent.
    struct TNumero {
        double valor;
        const char* texto;
    };
    // 9.9999995 carries through all the decimals to 10, and -0.0000001 rounds to zero without
    // keeping its sign.
    const TNumero numeros[] = {{1.0 / 3, "0,333333"}, {0.0000004, "0"},   {2.0000005, "2,000001"},
                               {9.9999995, "10"},     {-0.0000001, "0"},  {-2.5, "-2,5"},
                               {1e20, "100000000000000000000"},           {0.1 + 0.2, "0,3"}};
    auto r = d->Registro0220();
    for (const auto& n : numeros) {
        r.SetFator(n.valor);
        EXPECT_EQ(d->LerTexto(3), n.texto) << n.valor;
    }
}

TEST_F(SPED, RoundTripOfEachValueKind) {
    auto r = d->RegistroC100();
    r.SetTipo("C100");
    r.SetCodParticipante("0042");
    r.SetValorTotal(Currency::FromRaw(12345000));
    r.SetDataEmissao(rtl::EncodeDate(2025, 2, 28));
    EXPECT_EQ(r.GetTipo(), "C100");
    // The code comes back without its leading zeros, so a caller cannot compare it with the text
    // it set.
    EXPECT_EQ(r.GetCodParticipante(), "42");
    EXPECT_EQ(r.GetValorTotal(), Currency::FromRaw(12345000));
    EXPECT_EQ(r.GetDataEmissao(), rtl::EncodeDate(2025, 2, 28));
    auto i = d->RegistroC170();
    i.SetQuantidade(2.5);
    EXPECT_DOUBLE_EQ(i.GetQuantidade(), 2.5);
    EXPECT_THROW(i.GetValorTotal(), rtl::EConvertError) << "a money field never set is no number";
}

// Asking the declaration for a register starts a new current line, and registers obtained earlier
// then act on that line. A register must be filled and written before the next one is requested.
TEST_F(SPED, RegistersShareTheOneCurrentLine) {
    auto zero = d->Registro0150();
    EXPECT_EQ(zero.GetTipo(), "0150");
    auto c100 = d->RegistroC100();
    EXPECT_EQ(c100.GetTipo(), "");
    auto c170 = d->RegistroC170();
    c100.SetTipo("C170");   // through the C100 view, into the C170 line
    c100.Gravar();
    EXPECT_EQ(d->Linha(0).substr(0, 6), "|C170|");
    // Totals go by the code in the written line, not by the register object that wrote it.
    EXPECT_EQ(d->TotalRegistros("C100"), 0);
    d->Registro0300().Gravar();
    d->RegistroC100();   // obtained and dropped: nothing written
    EXPECT_EQ(d->QuantidadeLinhas(), 2);
    EXPECT_EQ(d->Linha(1), "|0300|||||||");
    auto e531 = d->RegistroE531();
    e531.SetCampo(4, Variant("AB"));
    e531.SetSubSerie("1");
    EXPECT_EQ(e531.GetCampo(4).AsString(), "AB");
    EXPECT_EQ(e531.GetSubSerie(), "1") << "the field after Série keeps its own position";
    try {
        d->RegistroC181().SetCampo(6, Variant("ABCD"));
        FAIL();
    } catch (const EDeclaracao& e) {
        EXPECT_NE(e.Message().find("Campo[6] 'Série':"), std::string::npos) << e.Message();
    }
    try {
        // Field 6 of C179 has size 1, so the two characters of 12 do not fit. The value is refused
        // rather than cut.
        d->RegistroC179().SetValorICMSRetencao(Currency(12));
        FAIL();
    } catch (const EDeclaracao& e) {
        EXPECT_NE(e.Message().find("comprimento(2) maior que o esperado(1)"), std::string::npos) << e.Message();
    }
    try {
        // 9990 has two fields; a position past the end is a list error, not an EDeclaracao.
        d->Registro9990().GetCampo(3);
        FAIL();
    } catch (const rtl::EListError& e) {
        EXPECT_NE(std::string(e.what()).find("(2)"), std::string::npos);
    }
    try {
        d->RegistroC100().SetTipo("C1000");
        FAIL();
    } catch (const EDeclaracao& e) {
        EXPECT_EQ(e.Message(),
                  "Registro tipo 'C100'\rCampo[1] 'Tipo':\rO valor 'C1000' possui comprimento(5) maior que o esperado(4).");
    }
}

TEST_F(SPED, BlocksAndBlockNine) {
    d->Registro0000().Gravar();
    d->AbrirBloco('0');
    d->Registro0005().Gravar();
    d->FecharBloco();
    d->AbrirBloco('B');
    d->FecharBloco();
    d->AbrirBloco('C');
    // 23 notes plus C001 and C990 make the 25 of the closing line. They take positions 7 to 29,
    // which puts C990 at 30.
    for (int i = 0; i < 23; ++i) {
        auto r = d->RegistroC100();
        r.SetTipo("C100");
        r.Gravar();
    }
    d->FecharBloco();
    EXPECT_EQ(d->BlocoAberto(), '\0');
    const std::vector<std::string> esperadas = {"|0001|0|", "|0990|4|", "|B001|1|", "|B990|2|", "|C001|0|",
                                                "|C990|25|"};
    EXPECT_EQ(d->Linha(1), esperadas[0]);
    EXPECT_EQ(d->Linha(3), esperadas[1]);
    EXPECT_EQ(d->Linha(4), esperadas[2]);
    EXPECT_EQ(d->Linha(5), esperadas[3]);
    EXPECT_EQ(d->Linha(6), esperadas[4]);
    EXPECT_EQ(d->Linha(30), esperadas[5]);

    // Lower case, the block with its own method and an unknown letter are all refused.
    for (char invalido : {'c', '9', 'X'}) {
        try {
            d->AbrirBloco(invalido);
            FAIL();
        } catch (const EDeclaracao&) {
            FAIL() << "not the framework's error";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), std::string("Bloco '") + invalido +
                                       "' inválido.\r\rValores válidos para AbrirBloco(): '0', 'B', 'C', 'D', 'E', "
                                       "'G', 'H', 'K' e '1'");
        }
    }
    // The last FecharBloco already cleared the open block, so another call must fail before it
    // appends anything.
    const int antes = d->QuantidadeLinhas();
    EXPECT_THROW(d->FecharBloco(), rtl::EListError) << "no block open";
    EXPECT_EQ(d->QuantidadeLinhas(), antes);

    d->GerarBloco9();
    // Types before block 9: 0000 0001 0005 0990 B001 B990 C001 C100 C990 (9), and 9001.
    const int n = d->QuantidadeLinhas();
    EXPECT_EQ(d->Linha(antes), "|9001|0|");
    EXPECT_EQ(d->Linha(antes + 1), "|9900|0000|1|");
    // C100 is the eighth type to appear, so its total is the eighth line after 9001.
    EXPECT_EQ(d->Linha(antes + 8), "|9900|C100|23|");
    EXPECT_EQ(d->Linha(antes + 10), "|9900|9001|1|");
    EXPECT_EQ(d->Linha(antes + 11), "|9900|9900|13|");
    EXPECT_EQ(d->Linha(antes + 12), "|9900|9990|1|");
    EXPECT_EQ(d->Linha(antes + 13), "|9900|9999|1|");
    // 9001, the 13 lines of 9900, 9990 and 9999 make 16, which is also what block 9 adds to the
    // file.
    EXPECT_EQ(d->Linha(antes + 14), "|9990|16|");
    EXPECT_EQ(d->Linha(n - 1), "|9999|" + std::to_string(n) + "|");
    EXPECT_EQ(n, antes + 16);
}

TEST(SPEDClassificador, TheNewestDeclarationDecides) {
    auto primeira = TDeclaracaoSPED::Create();
    auto segunda = TDeclaracaoSPED::Create();
    EXPECT_EQ(primeira->Dicionario().get(), segunda->Dicionario().get());
    // A weak pointer watches the first declaration without owning it. It expires on reset only if
    // nothing else, the installed classifier included, still holds the object.
    std::weak_ptr<TDeclaracaoSPED> fraca = primeira;
    primeira.reset();
    EXPECT_TRUE(fraca.expired()) << "the process-wide classifier does not keep a file alive";
    TClassificadorSPED c;
    // "IEColeta" lacks the underscore of the IE rule, so its kind "X" decides and it is plain
    // text.
    TEntradaDoDicionario ieColeta(0, 0, "X", "IEColeta");
    TFormatoCampo f;
    ASSERT_TRUE(c.ClassificarCampo(ieColeta, f));
    EXPECT_EQ(f, fcAlfanumerico);
    TEntradaDoDicionario n(0, 3, "N", "Numero");
    // Kind "N" is not decided by the classifier, and the entry still reports the numeric format.
    EXPECT_FALSE(c.ClassificarCampo(n, f));
    EXPECT_EQ(n.GetFormato(), fcNumerico);
}

}  // namespace
