/*
 * Checks the field helpers (text, numbers, dates, check digits, bar codes, masks) on their own,
 * then drives titles, remittances and returns through the core and the bank units behind it. The
 * fixture registers the units before each test, because the core finds them by class name at the
 * moment of the call. Remittance tests fill titles, write a file and compare its records by
 * position; return tests build records by position, write them and read them back through the same
 * TLegCobranca. Positions count from 1, as in the bank layouts.
 */
#include "payments/boleto/legacy/LegCobranca.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/legacy/LegCob104.h"
#include "payments/boleto/legacy/LegUnidade.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::legado;
using rtl::EncodeDate;

namespace {

using quarv::teste::Linha;

// Each pair is a 1-based position and the text expected from there on, so {395, "000004"} covers
// the last six characters of a 400-character record. The name tells the records apart in a failure
// message.
void Conferir(const std::string& r, const std::vector<std::pair<int, std::string>>& campos, const char* nome) {
    quarv::teste::ConferirCampos(r, campos, nome);
}

// Reads back the bytes on disk rather than anything held by the core, so the record counts and
// widths checked later are those of the written file.
std::vector<std::string> LinhasDoArquivo(const std::string& caminho) {
    return quarv::teste::Registros(rtl::ReadFileBytes(caminho));
}

// The arguments are text, width, left alignment and fill. Alignment also decides which end is cut:
// right-aligned "12345" in 3 keeps "345", left-aligned "São Paulo" in 5 keeps "SAO P". Folding
// reaches the fill too, so a '#' fill comes out as blanks, and characters with no plain
// equivalent, such as "º" and "?", become one blank each and keep the width.
TEST(LegFuncoes, CampoFormatadoDobraAcentosECorta) {
    EXPECT_EQ(FormatarCampo("1", 3, false, '0'), "001");
    EXPECT_EQ(FormatarCampo("São Paulo", 5, true, ' '), "SAO P");
    EXPECT_EQ(FormatarCampo("", 4, true, '0'), "0000");
    EXPECT_EQ(FormatarCampo("12345", 3, false, '0'), "345");
    EXPECT_EQ(FormatarCampo("ação", 4, true, ' '), "ACAO");
    EXPECT_EQ(FormatarCampo("x", 3, true, '#'), "X  ");
    EXPECT_EQ(FormatarCampo("nº 5?", 6, true, ' '), "N  5  ");
    // Plain ASCII takes a direct path with the same trimming, folding and cuts.
    EXPECT_EQ(FormatarCampo("  rua\x01x? \t", 8, true, ' '), "RUA X   ");
    // Trimming comes before the cut: " abc " becomes "abc" and its last two letters are "BC".
    // Cutting first would leave "C" and a blank.
    EXPECT_EQ(FormatarCampo(" abc ", 2, false, '0'), "BC");
    EXPECT_EQ(FormatarCampo(" abc ", 2, true, '0'), "AB");
    // The control character turns into a blank inside the field instead of being trimmed, and the
    // 'z' fill is upper-cased with the rest, hence "ZZA" and a blank.
    EXPECT_EQ(FormatarCampo("a\x7f", 4, false, 'z'), "ZZA ");
    EXPECT_EQ(FormatarCampo("abc", 0, true, ' '), "");
    // Blank text trims to nothing, the field is filled with '-', and the folding then turns that
    // fill into blanks.
    EXPECT_EQ(FormatarCampo("   ", 3, false, '-'), "   ");
}

// Plain digit fields are read directly; any other text goes to the platform's
// conversion, with its result or its error.
TEST(LegFuncoes, NumerosEDatasDosCampos) {
    namespace u = legado::unidade;
    // Nineteen digits still fit an int64_t, and "$1F" is the platform's hexadecimal notation, 1 ×
    // 16 + 15 = 31.
    const std::pair<const char*, int64_t> numeros[] = {
        {"000150", 150}, {" 42 ", 42}, {"+7", 7}, {"-12", -12}, {"999999999999999999", 999999999999999999},
        {"1234567890123456789", 1234567890123456789}, {"$1F", 31},
    };
    for (const auto& [campo, valor] : numeros) EXPECT_EQ(u::Numero(campo), valor) << campo;
    // Blanks are dropped around a number but not within it, and an empty field is an error rather
    // than zero.
    for (const char* ruim : {"", "   ", "12a", "1 2"}) EXPECT_THROW(u::Numero(ruim), rtl::Exception) << ruim;
    // Value fields carry two implied decimals and Currency counts ten-thousandths: 12345 is
    // 123,45, held raw as 1234500.
    EXPECT_EQ(u::Valor("0000000012345"), rtl::Currency::FromRaw(1234500));

    // The flag selects the eight-digit form with a four-digit year; without it the year has two
    // digits and its century must be deduced.
    EXPECT_EQ(u::Data("150526", false), EncodeDate(2026, 5, 15));
    EXPECT_EQ(u::Data("15051970", true), EncodeDate(1970, 5, 15));
    EXPECT_EQ(u::Data("010170", false), EncodeDate(1970, 1, 1)) << "above 69: 19yy";
    // An all-zero field means "no date" here and gives 0, while DataExigida refuses the same text
    // a few lines below.
    EXPECT_EQ(u::Data("000000", false), 0);
    EXPECT_EQ(u::DataExigida(" 10526"), EncodeDate(2026, 5, 1)) << "a blank before the day";
    for (const char* ruim : {"1505a6", "320126", "000000"}) EXPECT_THROW(u::DataExigida(ruim), rtl::Exception) << ruim;
}

TEST(LegFuncoes, DigitosVerificadores) {
    // Weights 2, 1, 2 from the right: 7 gives 14, counted as 1 + 4; 8 gives 8; 9 gives 18, counted
    // as 1 + 8. The sum is 22 and the digit 10 - 2 = 8.
    EXPECT_EQ(Modulo10("987"), "8");
    // Weights rise from 2 at the right: 3×2 + 2×3 + 1×4 = 16, which leaves 5 over 11, so the digit
    // is 11 - 5 = 6. With the last argument true the remainder itself, 5, is returned.
    EXPECT_EQ(Modulo11("123", 9, false), "6");
    EXPECT_EQ(Modulo11("123", 9, true), "5");
    EXPECT_EQ(Modulo11("0", 9, false), "0");    // remainder 0
    EXPECT_EQ(Modulo11("5", 9, false), "1");    // remainder 10
    // Here the weights start at 9 and go down, so a lone 1 sums to 9, and the flag asks for that
    // remainder.
    EXPECT_EQ(Modulo11Decrescente("1", 2, true), "9");
    EXPECT_EQ(CalcularDigitoModulo11("5", 9), "1");
    EXPECT_THROW(Modulo10("12a"), rtl::EConvertError);
}

TEST(LegFuncoes, BarrasIntercaladasEImagem) {
    TLegCobCodBar cb;
    cb.Codigo = "12";
    // In interleaved 2 of 5 the first digit of a pair gives the bars and the second the spaces, 1
    // being wide. "1" is 10001 and "2" is 01001, which merge to 1001000011 between the start
    // "0000" and the stop "100".
    EXPECT_EQ(cb.CodificarBarras(), "0000" "1001000011" "100");
    // Digits are encoded in pairs, so an odd count gets a leading zero: "123" is encoded as
    // "0123".
    cb.Codigo = "123";
    EXPECT_EQ(cb.CodificarBarras().substr(4, 10), "0100101001");   // 0 with 1
    // A character that is not a digit raises nothing: the code becomes the text "Erro", and the
    // image carries it too. Callers have to look at the result.
    cb.Codigo = "12 3";
    EXPECT_EQ(cb.CodificarBarras(), "Erro");
    EXPECT_EQ(cb.DesenharImagem().Texto, "Erro");
    cb.Codigo = "12";
    const TLegImagem& img = cb.DesenharImagem();
    EXPECT_EQ(img.Altura, 50);
    // The 17 elements (4 start, 10 for the pair, 3 stop) include 5 wide ones, four in the pair and
    // one in the stop. At 1 and 3 pixels that makes 27.
    EXPECT_EQ(img.Largura, 12 * 1 + 5 * 3);   // 12 narrow, 5 wide
    EXPECT_TRUE(img.Preto[0]);
    EXPECT_FALSE(img.Preto[1]);
}

TEST(LegFuncoes, MascarasDeDocumentos) {
    // The input holds digits alone; the separators come from the mask, where a backslash marks the
    // next character as literal.
    EXPECT_EQ(AplicarMascara("!00\\.000\\.000\\/0000\\-00;0; ", "11222333000181"), "11.222.333/0001-81");
    EXPECT_EQ(AplicarMascara("00000-000;0; ", "88000100"), "88000-100");
}

// GoogleTest builds a new fixture object for each test, so c starts with an empty list, the CNAB
// 400 layout and no file name.
class LegCobrancaTest : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarUnidadesLeg();
    }
    // A complete title for bank 104. Names carry accents and codes are shorter than their fields,
    // so the records built from it show folding and padding as well as placement. Tests change the
    // returned copy before adding it to the list.
    TLegTitulo Titulo(const std::string& nn, const std::string& valor = "150,75") {
        TLegTitulo t;
        t.Cedente.Nome = "Comércio Ávila";
        t.Cedente.TipoInscricao = tiPessoaJuridica;
        t.Cedente.NumeroCPFCGC = "11222333000181";
        t.Cedente.CodigoCedente = "123456";
        t.Cedente.DigitoCodigoCedente = "7";
        t.Cedente.ContaBancaria.Banco.SetCodigo("104");
        t.Cedente.ContaBancaria.CodigoAgencia = "123";
        t.Cedente.ContaBancaria.DigitoAgencia = "4";
        t.Cedente.ContaBancaria.NumeroConta = "98765";
        t.Cedente.ContaBancaria.DigitoConta = "1";
        t.NossoNumero = nn;
        t.SeuNumero = "77";
        t.NumeroDocumento = "NF77";
        t.Carteira = "9";
        t.DataVencimento = EncodeDate(2024, 5, 20);
        t.DataDocumento = EncodeDate(2024, 5, 1);
        t.ValorDocumento = rtl::StrToCurr(valor);
        t.EspecieDocumento = edDuplicataMercantil;
        t.Sacado.TipoInscricao = tiPessoaFisica;
        t.Sacado.NumeroCPFCGC = "12345678909";
        t.Sacado.Nome = "José da Silva";
        t.Sacado.Endereco.Rua = "Rua A";
        t.Sacado.Endereco.Numero = "10";
        t.Sacado.Endereco.Bairro = "Centro";
        t.Sacado.Endereco.SetCEP("88000100");
        t.Sacado.Endereco.Cidade = "Florianópolis";
        t.Sacado.Endereco.SetEstado("SC");
        return t;
    }
    TLegCobranca c;
};

TEST_F(LegCobrancaTest, CodigoDoBancoENomePelaUnidade) {
    TLegBanco b;
    b.SetCodigo("41");
    EXPECT_EQ(b.GetCodigo(), "041");
    b.SetCodigo("000");
    // "000" is stored as an empty code and has no digit, yet the message for the missing unit
    // still shows it as 000.
    EXPECT_EQ(b.GetCodigo(), "");
    EXPECT_EQ(b.Digito(), "");
    try {
        b.Nome();
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "O banco 000 não está disponível");
    }
    b.SetCodigo("1");
    EXPECT_EQ(b.Nome(), "BANCO DO BRASIL");
    // No unit is registered for 748, so setting the code succeeds and the failure comes when the
    // name is asked for.
    b.SetCodigo("748");
    EXPECT_THROW(b.Nome(), ELegCobranca);
    b.SetCodigo("104");
    EXPECT_EQ(b.Nome(), "Caixa Econ. Federal");
}

// A unit that gives its name and nothing else.
class TLegBancoSoNome : public unidade::TLegUnidadeBase {
public:
    // Filling one entry of the base's table is enough for the unit to be found by class name,
    // while the lookups of its other operations fail.
    TLegBancoSoNome() { operacoes_["GetNomeBanco"].Nome = [] { return std::string("Banco Só Nome"); }; }
};

TEST_F(LegCobrancaTest, DespachoSemClasseOuSemOperacao) {
    // The name must be "TLegBanco" plus the three digits, as the core composes it. The explicit
    // return type is needed too: the registry takes a plain function pointer, and without it the
    // lambda would return a unique_ptr to the derived class and not convert.
    RegistrarClasseLeg("TLegBanco990", []() -> std::unique_ptr<TLegBancoUnidade> {
        return std::make_unique<TLegBancoSoNome>();
    });
    TLegTitulo t = Titulo("1");
    t.Cedente.ContaBancaria.Banco.SetCodigo("990");
    c.Titulos.Adicionar(t);
    c.NomeArquivo = Path("r.rem");
    // The unit exists but has no remittance operation, which gives a different message from the
    // one further down, where 748 has no unit at all. The absent file shows that the refusal comes
    // before anything is written.
    try {
        c.GerarRemessa();
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "A geração de arquivo remessa para o banco 990 não está disponível");
    }
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
    EXPECT_THROW(c.Titulos.Items(0).CalcularDigitoNossoNumero(), ELegCobranca);
    // Formatting falls back to an empty text when the unit lacks the operation, whereas
    // calculating the digit throws.
    EXPECT_EQ(c.Titulos.Items(0).NossoNumeroFormatado(), "");
    // The change is made on the list's own title; t is a separate object since it was added.
    c.Titulos.Items(0).Cedente.ContaBancaria.Banco.SetCodigo("748");
    try {
        c.GerarRemessa();
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "Processamento de arquivos remessa / retorno para o banco 748 não está disponível");
    }
    c.Titulos.Clear();
    // The bank comes from the first title, so an empty list is an error and not an empty file.
    EXPECT_THROW(c.GerarRemessa(), ELegCobranca);
}

TEST_F(LegCobrancaTest, RetornoCurtoOuDeTamanhoErrado) {
    c.NomeArquivo = Path("r.ret");
    // The file does not exist yet, and that is reported by an exception; false is kept for a file
    // that was read but is too short.
    EXPECT_THROW(c.LerRetorno(), ELegCobranca);
    rtl::WriteFileBytes(c.NomeArquivo, std::string(400, '0') + "\r\n" + std::string(400, '0') + "\r\n");
    c.LayoutArquivo = laCNAB240;
    EXPECT_FALSE(c.LerRetorno());
    // A file that is too short leaves the caller's layout as it was. An unrecognised record width,
    // tried next, sets it to laOutro before throwing.
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    rtl::WriteFileBytes(c.NomeArquivo, std::string(401, '0') + "\r\n" + std::string(400, '0') + "\r\n\r\n9\r\n");
    try {
        c.LerRetorno();
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_EQ(std::string(e.what()), c.NomeArquivo +
                                             " não é um arquivo de retorno de cobrança com layout CNAB240 ou CNAB400");
    }
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    // Lines of 150 characters are recognised as a layout, so they get past the first check and are
    // refused later by record size, with another message.
    Linha l150(150);
    l150.Em(2, "2").Em(43, "104");
    rtl::WriteFileBytes(c.NomeArquivo, l150.s + "\r\n" + l150.s + "\r\n" + l150.s + "\r\n");
    try {
        c.LerRetorno();
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "Tamanho de registro inválido: 150");
    }
}

TEST_F(LegCobrancaTest, CopiaDoTituloNaLista) {
    TLegTitulo t = Titulo("1");
    t.TipoDocumento = tdCarne;
    c.Titulos.Adicionar(t);
    t.NossoNumero = "999";
    EXPECT_EQ(c.Titulos.Items(0).NossoNumero, "1");
    // The copy does not take TipoDocumento over: a carnê title arrives in the list with the
    // default tdBoleto.
    EXPECT_EQ(c.Titulos.Items(0).TipoDocumento, tdBoleto);
    // GerarRemessa turns a return movement type into tmRemessa even when the layout makes it write
    // nothing and answer false. A type that is already a test remittance is kept, as the CNAB 240
    // header shows.
    c.TipoMovimento = tmRetornoTeste;
    c.LayoutArquivo = laOutro;
    c.NomeArquivo = Path("r.rem");
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_EQ(c.TipoMovimento, tmRemessa);
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
}

TEST_F(LegCobrancaTest, CaixaDigitoCampoLivreEBoleto) {
    TLegTitulo t = Titulo("1");
    // The nosso número is all zeros but for a final 1, weighted 2; the digit is 11 - 2 = 9.
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "9");
    // The 25 digits are a 1, the six-digit beneficiary code 123456, a 9, and the nosso número
    // padded to 17 digits.
    EXPECT_EQ(TLegBanco104::GetCampoLivreCodigoBarra(t), "1123456900000000000000001");
    std::string a, n, ct, e;
    t.PrepararBoleto(a, n, ct, e);
    EXPECT_EQ(a, "0123.00000123456.7");
    EXPECT_EQ(n, "0000000001.9");
    EXPECT_EQ(ct, "9 ");
    EXPECT_EQ(e, "DM");
    const std::string cb = t.GerarCodigoBarra().Codigo;
    EXPECT_EQ(cb.size(), 44u);
    // The free field is the last 25 of the 44 digits, hence the offset of 19.
    EXPECT_EQ(cb.substr(19), "1123456900000000000000001");
    // The bar code has ten digits for the value in cents. This amount is 10000000000 cents, eleven
    // digits, and is refused rather than cut.
    t.ValorDocumento = rtl::StrToCurr("100000000,00");
    EXPECT_THROW(t.GerarCodigoBarra(), quarv::EValorBoleto);
}

TEST_F(LegCobrancaTest, CaixaRemessa400) {
    TLegTitulo t = Titulo("1");
    t.Instrucoes.Add("ABC");
    t.Instrucoes.Add("DEF");
    t.TipoOcorrencia = toRemessaBaixar;
    c.Titulos.Adicionar(t);
    c.Titulos.Adicionar(Titulo("2"));
    c.NomeArquivo = Path("caixa.rem");
    c.DataArquivo = EncodeDate(2024, 5, 10);
    c.NumeroArquivo = 31;
    c.LayoutArquivo = laCNAB400;
    ASSERT_TRUE(c.GerarRemessa());
    rtl::teste::GuardarAmostraArquivo("cnab", "remessa-caixa-cnab400.rem", c.NomeArquivo);
    const auto l = LinhasDoArquivo(c.NomeArquivo);
    // One header, one record per title and one trailer. The last six characters number the records
    // from 1, so the first title is 000002 and the trailer 000004.
    ASSERT_EQ(l.size(), 4u);
    for (const auto& r : l) EXPECT_EQ(r.size(), 400u);
    Conferir(l[0], {{1, "01REMESSA01COBRANCA       01230098765000000000COMERCIO AVILA"}, {77, "104C ECON FEDERAL"},
                    {95, "100524   "}, {390, "00031000001"}},
             "cabeçalho");
    Conferir(l[1], {{1, "102112223330001810123000000987651  0077"}, {63, "00000000019   ABC  DEF"},
                    {107, "09" "01" "77        200524" "0000000015075" "104" "00000" "09N010524    "},
                    {161, std::string(58, '0')}, {219, "0100012345678909JOSE DA SILVA"},
                    {275, "RUA A 10"}, {315, "CENTRO      88000100FLORIANOPOLIS  SC"},
                    {352, std::string(16, '0') + std::string(22, ' ') + "00001000002"}},
             "detalhe");
    Conferir(l[3], {{1, "9"}, {395, "000004"}}, "trailer");
    // The unit comes from the first title, and a later title of another bank stops the whole
    // remittance. The earlier file is deleted first, so that its absence afterwards proves nothing
    // was written.
    c.Titulos.Items(1).Cedente.ContaBancaria.Banco.SetCodigo("237");
    rtl::DeleteFile(c.NomeArquivo);
    try {
        c.GerarRemessa();
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "Titulo não pertence ao banco 104 - Caixa Econ. Federal");
    }
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
}

TEST_F(LegCobrancaTest, CaixaRemessa240) {
    TLegTitulo a = Titulo("1");
    // The layout carries days, not a date: the ten days after the due date appear as "10" right
    // after the protest code at 221.
    a.DataProtesto = a.DataVencimento + 10;
    a.ValorMulta = rtl::StrToCurr("3,00");
    c.Titulos.Adicionar(a);
    TLegTitulo b = Titulo("2");
    b.ValorMoraJuros = rtl::StrToCurr("0,50");
    b.TipoOcorrencia = toRemessaDispensarJuros;
    c.Titulos.Adicionar(b);
    c.NomeArquivo = Path("caixa240.rem");
    c.DataArquivo = EncodeDate(2024, 5, 10) + rtl::EncodeTime(8, 30, 15, 0);
    c.NumeroArquivo = 5;
    c.LayoutArquivo = laCNAB240;
    c.TipoMovimento = tmRemessaTeste;
    ASSERT_TRUE(c.GerarRemessa());
    rtl::teste::GuardarAmostraArquivo("cnab", "remessa-caixa-cnab240.rem", c.NomeArquivo);
    const auto l = LinhasDoArquivo(c.NomeArquivo);
    // Two headers, segments P, Q and R for each of the two titles, and two trailers. The batch
    // trailer counts 8 records, its own header and itself included; the file trailer counts 1
    // batch and all 10 records.
    ASSERT_EQ(l.size(), 10u);
    for (const auto& r : l) EXPECT_EQ(r.size(), 240u);
    // The run at 143 is a 1, the date, the time 083015, the file number on six digits and the
    // layout version 107, which therefore starts at 164, where a return is read for it.
    Conferir(l[0], {{1, "10400000         211222333000181"}, {33, std::string(20, '0') + "0012340123456"},
                    {66, "0000000COMERCIO AVILA"}, {103, "CAIXA ECONOMICA FEDERAL"}, {143, "110052024083015000005107"},
                    {192, "REMESSA-TESTE       "}},
             "cabeçalho do arquivo");
    Conferir(l[1], {{1, "10400011R0100067 2011222333000181" "0123456"}, {41, std::string(13, '0') + "001234"},
                    {184, "0000000510052024"}},
             "cabeçalho do lote");
    Conferir(l[2], {{1, "1040001300001P 01" "00123" "4" "0123456" "000000000" "0" "14" "000000000000001" "112" "20" "00000000077" "    20052024"},
                    {86, "000000000015075" "00000" "0" "02" "N" "01052024" "4" "21052024" "000000000000000"},
                    {142, "0" + std::string(8, '0') + std::string(15, '0')}, {196, "77"}, {221, "1102000090000000000 "}},
             "segmento P");
    Conferir(l[3], {{1, "1040001300002Q 011000012345678909JOSE DA SILVA"}, {129, "88000100FLORIANOPOLIS  SC0"}},
             "segmento Q");
    Conferir(l[4], {{1, "1040001300003R 01000000000"}, {66, "120052024000000000000300"}}, "segmento R");
    // Interest of 0,50 gives code 1 and 50 cents at 118, where the first title, without interest,
    // has code 4 and a zero amount.
    Conferir(l[5], {{16, "31"}, {118, "1" "00000000" "000000000000050"}}, "segmento P do segundo título");
    Conferir(l[8], {{1, "10400015         000008"}}, "trailer do lote");
    Conferir(l[9], {{1, "10499999         000001000010"}}, "trailer do arquivo");
    // This occurrence is not accepted in the CNAB 240 remittance, so the call throws instead of
    // sending some other code.
    c.Titulos.Items(1).TipoOcorrencia = toRemessaDebitarEmConta;
    EXPECT_THROW(c.GerarRemessa(), ELegCobranca);
}

TEST_F(LegCobrancaTest, CaixaRetorno400) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA").Em(77, "104").Em(95, "000000").Em(390, "00031");
    // Detail records start out full of zeros, so the fields not set below read as zero amounts and
    // absent dates rather than as blanks.
    Linha r(400, '0');
    r.Em(1, "1").Em(2, "02").Em(38, "NF77" + std::string(21, ' ')).Em(63, "0000000005").Em(80, "010")
        .Em(107, "09").Em(109, "99").Em(111, "010170").Em(153, "0000000015075").Em(294, "020169");
    Linha ok(400, '0');
    ok.Em(1, "1").Em(63, "0000000006").Em(109, "21").Em(111, "150524");
    Linha t(400);
    t.Em(1, "9");
    c.NomeArquivo = Path("caixa.ret");
    rtl::WriteFileBytes(c.NomeArquivo, h.s + "\r\n" + r.s + "\r\n" + ok.s + "\r\n" + t.s + "\r\n");
    ASSERT_TRUE(c.LerRetorno());
    // The header date of zeros is taken as no date, while the other bank's unit below refuses it.
    EXPECT_EQ(c.DataArquivo, 0);
    EXPECT_EQ(c.NumeroArquivo, 31);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.TipoOcorrencia, toRetornoRegistroRecusado);
    // The reason "010" at 80 is turned into its number and text; the settled title has zeros there
    // and gets an empty reason.
    EXPECT_EQ(a.MotivoRejeicaoComando, "10 - Inclusao de Titulo ja Existente");
    // Both sides of the century rule: year 70 is 1970, and the credit date's 69 is 2069.
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(1970, 1, 1));
    EXPECT_EQ(a.DataCredito, EncodeDate(2069, 1, 2));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    const TLegTitulo& b = c.Titulos.Items(1);
    EXPECT_EQ(b.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(b.MotivoRejeicaoComando, "");
    h.Em(77, "237");
    rtl::WriteFileBytes(c.NomeArquivo, h.s + "\r\n" + r.s + "\r\n" + t.s + "\r\n");
    // A Bradesco file goes to its own unit, which refuses a header without a date.
    EXPECT_THROW(c.LerRetorno(), rtl::EConvertError);
}

TEST_F(LegCobrancaTest, CaixaRetorno240) {
    Linha h(240);
    h.Em(1, "10400000").Em(18, "2").Em(19, "11222333000181").Em(53, "012344").Em(59, "1234567")
        .Em(73, "COMERCIO AVILA").Em(143, "2").Em(164, "047");
    Linha lote(240);
    lote.Em(1, "10400011").Em(9, "T01").Em(184, "00000042").Em(192, "21052024");
    // A title is spread over two records: T identifies it and gives the occurrence at 16, the
    // following U brings amounts and dates. The four records below make two titles.
    Linha t1(240, '0');
    t1.Em(1, "1040001300001T 03").Em(39, "0").Em(40, "24").Em(42, "000000000000123").Em(59, "NF77       ")
        .Em(74, "20052024").Em(133, "1").Em(149, "JOSE DA SILVA" + std::string(27, ' ')).Em(214, "48");
    Linha u1(240, '0');
    u1.Em(1, "1040001300002U 03").Em(138, "21052024");
    Linha t2(240, '0');
    t2.Em(1, "1040001300003T 06").Em(39, "9").Em(40, "11").Em(42, "000000000000124");
    Linha u2(240, '0');
    // The nine zeros run one place into the next date, so the write at 146 has to come after them.
    u2.Em(1, "1040001300004U 06").Em(18, "000000000000150").Em(138, "000000000").Em(146, "22052024");
    Linha tl(240);
    tl.Em(1, "10400015");
    Linha ta(240);
    ta.Em(1, "10499999");
    c.NomeArquivo = Path("caixa240.ret");
    rtl::WriteFileBytes(c.NomeArquivo, h.s + "\r\n" + lote.s + "\r\n" + t1.s + "\r\n" + u1.s + "\r\n" + t2.s +
                                           "\r\n" + u2.s + "\r\n" + tl.s + "\r\n" + ta.s + "\r\n");
    ASSERT_TRUE(c.LerRetorno());
    // The fixture's default was CNAB 400; the layout is set from the width of the records. The
    // file number 42 comes from the batch header, at 184.
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.NumeroArquivo, 42);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    // With a 0 at 39, the carteira is the digit at 40 and the nosso número the 15 digits from 42.
    EXPECT_EQ(a.Carteira, "2");
    EXPECT_EQ(a.NossoNumero, "000000000000123");
    EXPECT_EQ(a.MotivoRejeicaoComando, "48 - CEP invalido");
    EXPECT_EQ(a.Cedente.CodigoCedente, "1234567");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "000000000000");
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    const TLegTitulo& b = c.Titulos.Items(1);
    // With a digit other than 0 at 39, that digit is the carteira and the nosso número is all 17
    // digits from 40, the leading 11 included.
    EXPECT_EQ(b.Carteira, "9");
    EXPECT_EQ(b.NossoNumero, "11000000000000124");
    EXPECT_EQ(b.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(b.ValorMoraJuros, rtl::StrToCurr("1,50"));
    // An occurrence date of zeros stays empty; the date at 146 does not stand in for it.
    EXPECT_EQ(b.DataOcorrencia, 0);
    EXPECT_EQ(TLegBanco104::MotivoRejeicaoCNAB240(99), "99 - Outros motivos");
    // The same file marked as another bank's goes to that bank's unit, which
    // cannot read a Caixa header (its convênio is not a number there).
    h.Em(1, "001");
    rtl::WriteFileBytes(c.NomeArquivo, h.s + "\r\n" + lote.s + "\r\n" + t1.s + "\r\n" + u1.s + "\r\n" + ta.s + "\r\n");
    EXPECT_THROW(c.LerRetorno(), rtl::Exception);
    // The two titles of the earlier successful read are gone as well, so a failed read does not
    // leave old titles to be taken for new ones.
    EXPECT_EQ(c.Titulos.Count(), 0);
}

// The header's layout version says where Caixa put the beneficiary: the
// SIGCB versions (the 050 and 107 of the remittances among them) its code
// at 059, the SICOB layout its code at 033 and the account at 059; a
// version of neither, with no code where SICOB's would be, is refused
// naming the version.
TEST_F(LegCobrancaTest, CaixaRetorno240PelaVersaoDoCabecalho) {
    // An empty cedente marks a case that must be refused. In the SIGCB cases a seventh digit of 0
    // is dropped ("1234560" reads as "123456") but a leading 0 is kept. In the "030" case the code
    // is the first 15 digits at 33 and the account the first 12 at 59.
    struct {
        const char* versao;
        std::string codigo33, codigo59, cedente, conta;   // as the bank writes; as read ("" refused)
    } casos[] = {
        {"107", std::string(20, '0'), "1234567000000", "1234567", "000000000000"},
        {"050", std::string(20, '0'), "1234567000000", "1234567", "000000000000"},
        {"050", std::string(20, '0'), "1234560000000", "123456", "000000000000"},   // six digits, zeros from 065
        {"050", std::string(20, '0'), "0123456000000", "0123456", "000000000000"},
        {"040", std::string(20, '0'), "1234560000000", "123456", "000000000000"},
        {"030", "0123870000012345" "6000", "000000004321" "7", "012387000001234", "000000004321"},
        {"099", std::string(20, '0'), "1234567000000", "", ""},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(k.versao);
        Linha h(240);
        h.Em(1, "10400000").Em(18, "2").Em(19, "11222333000181").Em(33, k.codigo33).Em(53, "012344")
            .Em(59, k.codigo59).Em(73, "COMERCIO AVILA").Em(143, "2").Em(164, k.versao);
        Linha lote(240);
        lote.Em(1, "10400011").Em(9, "T01").Em(184, "00000042").Em(192, "21052024");
        Linha t(240, '0');
        t.Em(1, "1040001300001T 06").Em(39, "0").Em(40, "14").Em(42, "000000000000123").Em(74, "20052024");
        Linha u(240, '0');
        u.Em(1, "1040001300002U 06").Em(78, "000000000015075").Em(138, "21052024");
        Linha tl(240);
        tl.Em(1, "10400015");
        Linha ta(240);
        ta.Em(1, "10499999");
        c.NomeArquivo = Path(std::string("caixa240-") + k.versao + ".ret");
        rtl::WriteFileBytes(c.NomeArquivo, h.s + "\r\n" + lote.s + "\r\n" + t.s + "\r\n" + u.s + "\r\n" + tl.s +
                                               "\r\n" + ta.s + "\r\n");
        // If nothing is thrown, erro stays empty and the search for the version fails the test, so
        // no separate FAIL is needed.
        if (k.cedente.empty()) {
            std::string erro;
            try {
                c.LerRetorno();
            } catch (const std::exception& e) {
                erro = e.what();
            }
            EXPECT_NE(erro.find("\"099\" (header, posições 164-166)"), std::string::npos) << erro;
            EXPECT_EQ(c.Titulos.Count(), 0);
            continue;
        }
        ASSERT_TRUE(c.LerRetorno());
        // One title, not a running total: the same c serves all the cases, and each read replaces
        // the list.
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos.Items(0).Cedente.CodigoCedente, k.cedente);
        EXPECT_EQ(c.Titulos.Items(0).Cedente.ContaBancaria.NumeroConta, k.conta);
    }
}

}  // namespace
