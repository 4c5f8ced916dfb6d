/*
 * Exercises the Sicoob layout through a boleto object and checks the text it writes, the data it
 * reads back and its code tables. The fixture prepares the bank and the beneficiary; a test then
 * adds titles, generates a remittance and compares its records place by place. The return tests go
 * the other way: they build a bank file as text, feed it to the reader and inspect the titles it
 * leaves in the list. The nosso-número digit is recomputed here by a separate function, so the
 * layout is not measured against itself. Settings made in a test last until its end, so the order
 * of steps inside one matters.
 */
#include "payments/boleto/banks/REZoBancoSicoob.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// The digit worked out apart: each digit times the weight at its place of
// "319731973197319731973", 11 - (sum mod 11), above 9 gives 0.
std::string DigitoSicoob(const std::string& agencia4, const std::string& codigo10, const std::string& nn7) {
    // The three parts must come zero-filled to 4, 10 and 7 digits: together they make 21, the
    // length of the weights, and the loop below reads a weight for each digit without checking the
    // bounds.
    const std::string base = agencia4 + codigo10 + nn7, pesos = "319731973197319731973";
    int soma = 0;
    for (size_t i = 0; i < base.size(); ++i) soma += (base[i] - '0') * (pesos[i] - '0');
    // The remainder runs from 0 to 10, so d runs from 1 to 11; folding 10 and 11 into 0 keeps the
    // result to one character.
    const int d = 11 - soma % 11;
    return std::to_string(d > 9 ? 0 : d);
}

// Remittance headers carry the day they are generated, so the expected date has to be worked out
// at run time, in the picture of the record: two-digit year in CNAB 400, four in CNAB 240.
std::string HojeSicoob(const char* f) { return rtl::FormatDateTime(f, rtl::Date()); }

// GoogleTest builds a new fixture for each test, so titles and settings placed in b never pass
// from one test to another.
class Sicoob : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoob);
        PreencherBeneficiario(b.Cedente, "4321", "0", "12345", "6", "Cooperativa Teste");
        // The same code appears at several widths: 0000123456 under the digit, 0123456 in the free
        // field of carteiras 1 and 3, 000123456 in that of carteira 9 and in the CNAB 400 header.
        b.Cedente.CodigoCedente = "123456";
        b.Cedente.Modalidade = "01";
        // These two values can be followed into CNAB 240: CONV1 goes to position 33 of the file
        // header, and the 77 below, zero-filled to ten places, to position 230 of segment P.
        b.Cedente.Convenio = "CONV1";
        b.Cedente.Operacao = "77";
    }
    // The cast does no check at run time; it holds because SetUp chose cobBancoob, and a test that
    // picks another bank must not call this.
    TREZoBancoSicoob& L() { return static_cast<TREZoBancoSicoob&>(b.Banco.Layout()); }
    // The default 101 is wallet 1 followed by modality 01. The title joins the list in b, so it
    // goes into the next remittance along with earlier ones unless the test clears the list.
    TREZoTitulo& Titulo(const std::string& carteira = "101", const std::string& nn = "1234",
                        const std::string& valor = "100,00") {
        return TituloComSacado(b, carteira, nn, valor);
    }
    // The products over 4321, 0000123456 and 0001234 add up to 173; 173 mod 11 is 8, and 11 - 8
    // gives the digit 3.
    std::string D1234() { return DigitoSicoob("4321", "0000123456", "0001234"); }
    std::string Remessa(const std::string& nome) { return RemessaComAmostra(b, "boleto/sicoob", nome); }
    TREZoBoleto b;
};

TEST_F(Sicoob, DigitoVariantesECamposLivres) {
    TREZoTitulo& t = Titulo();
    EXPECT_EQ(t.GetNossoNumero(), "000001234");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), D1234());
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "000001234-" + D1234());
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "4321/12345-6");
    // -81 keeps the zeros: the first seven of the nine digits.
    b.Banco.SetLayoutVersaoArquivo(-81);
    EXPECT_EQ(L().NossoNumeroDoDigito(t), "0000012");
    // With 0000012 the sum is 134, the remainder 2 and the digit 9. The usual layout gives 3 for
    // the same title, so the two ways of taking the seven digits cannot be mistaken for each
    // other.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), DigitoSicoob("4321", "0000123456", "0000012"));
    // 810: no digit.
    b.Banco.SetLayoutVersaoArquivo(810);
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "");
    // Without a digit the hyphen goes too, so the printed field is the bare nosso número.
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "000001234");
    // The free fields and the bar code below expect a digit over 0001234, so the usual layout has
    // to be back before they are built.
    b.Banco.SetLayoutVersaoArquivo(81);
    // A remainder of 0 or 1 gives 0: the first nosso número from 1 that gives one.
    for (int n = 1; n < 100; ++n) {
        // Both zero cases fall inside the loop: 4 brings the sum to 133, remainder 1, and 15
        // brings it to 143, remainder 0.
        TREZoTitulo& x = Titulo("101", std::to_string(n));
        const std::string d = DigitoSicoob("4321", "0000123456", D(std::to_string(n), 7));
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(x), d) << n;
    }
    // Carteira 1/3: the seven digits of the digit and the digit; carteira 9: the last eight and the digit.
    EXPECT_EQ(L().MontarCampoLivre(t), "1" "4321" "01" "0123456" "0001234" + D1234() + "001");
    TREZoTitulo& nove = Titulo("901");
    nove.SetParcela(3);
    // Carteira 9 reaches 25 another way, 1 + 4 + 9 + 8 + 1 + 2. The installment 3 set above leaves
    // no trace in it: the field still ends in 01.
    EXPECT_EQ(L().MontarCampoLivre(nove), "9" "4321" "000123456" "00001234" + D1234() + "01");
    t.SetParcela(12);
    // For carteira 1 the last three of the 25 places are the installment, so 12 is written as 012.
    EXPECT_EQ(L().MontarCampoLivre(t).substr(22), "012");
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    ASSERT_EQ(cb.size(), 44u);
    EXPECT_EQ(cb.substr(0, 4), "7569");
    // The ten value digits of a bar code are cents: 100,00 is 10000, zero-filled. They follow
    // bank, currency, check digit and due-date factor, 3 + 1 + 1 + 4 places.
    EXPECT_EQ(cb.substr(9, 10), "0000010000");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCodigoBarras(Titulo("201")); }),
              "Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".");
}

// The wallet as an account holds it: alone ("1", "3", "9"), zero-filled or
// with its modality gives the wallet's free field and the remittance's
// wallet and modality; any other is refused by the message naming the valid.
TEST_F(Sicoob, CarteiraComoAContaAGuarda) {
    struct {
        const char *carteira, *digito;
    } validas[] = {{"1", "1"}, {"001", "1"}, {"101", "1"}, {"3", "3"}, {"003", "3"}, {"9", "9"}, {"009", "9"}};
    for (const auto& c : validas) {
        TREZoTitulo& t = Titulo(c.carteira);
        EXPECT_EQ(L().MontarCampoLivre(t).substr(0, 1), c.digito) << c.carteira;
        // Index 19 is the first place of the free field inside the bar code, after the 19 places
        // of bank, currency, check digit, due date and value, so the wallet must show up there as
        // well.
        EXPECT_EQ(b.Banco.MontarCodigoBarras(t).substr(19, 1), c.digito) << c.carteira;
    }
    // A leading zero does not make a wallet valid by itself: 001 reads as 1, but 012 is refused
    // like 2 and 201.
    for (const char* c : {"2", "201", "012"})
        EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCodigoBarras(Titulo(c)); }),
                  "Carteira Inválida.\r\nUtilize \"1\" ou \"3\" ou \"9\".")
            << c;
    // In segment P: the wallet at 058 and the account's modality at 050-051.
    b.ListadeBoletos.clear();
    b.LayoutRemessa = c240;
    Titulo("1");
    const auto r = Registros(Remessa("carteira-1"));
    // Records 0 and 1 are the file and batch headers, so segment P of the first title is record 2.
    // The assertion stops the test before a shorter file is indexed past its end.
    ASSERT_GE(r.size(), 3u);
    EXPECT_EQ(r[2].substr(49, 2), "01") << r[2];
    EXPECT_EQ(r[2].substr(57, 1), "1") << r[2];
}

TEST_F(Sicoob, Remessa400CampoACampo) {
    TREZoTitulo& t = Titulo();
    t.Instrucao1 = "01";
    t.ValorMoraJuros = rtl::Currency::FromDouble(0.1);
    t.PercentualMulta = rtl::Currency::FromDouble(2.0);
    t.DataDesconto = EncodeDate(2024, 5, 15);
    t.ValorDesconto = rtl::StrToCurr("5,00");
    t.SetDiasDeProtesto(5);
    // The messages are trimmed, joined with nothing between them, put in capitals and cut to 40
    // characters: 9 + 12 leaves 19 for the third, which ends at PARA CA.
    for (const char* m : {"  Pagar até  ", "o vencimento", "muito texto para caber aqui"}) t.Mensagem().Add(m);
    const auto r = Registros(Remessa("titulo"));
    ASSERT_EQ(r.size(), 3u);
    // Each entry is a position counted from 1, a length and the text expected there.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 8, L1("COBRANÇA")}, {20, 7, B(7)}, {27, 4, "4321"},
                          {31, 1, "0"}, {32, 9, "000123456"}, {41, 6, B(6)}, {47, 30, B(13) + "COOPERATIVA TESTE"},
                          {77, 18, E("756BANCOOBCED", 18)}, {95, 6, HojeSicoob("ddmmyy")}, {101, 7, "0000007"},
                          {108, 287, B(287)}, {395, 6, "000001"}},
                   "header");
    const std::string nn = "000001234" + D1234();
    // Accented names are padded one byte too wide before the change to Latin-1: É takes two bytes
    // in UTF-8 and one in Latin-1, so 41 bytes become the 40 of the field. Interest and fine carry
    // four implied decimals: 0.1 is 001000 and 2.0 is 020000.
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "4321"}, {22, 1, "0"},
                          {23, 8, "00012345"}, {31, 1, "6"}, {32, 6, Z(6)}, {38, 25, E("SEU-1", 25)},
                          {63, 12, "00" + nn}, {75, 2, "01"}, {77, 2, "00"}, {79, 7, B(7)}, {86, 3, "000"},
                          {89, 1, "0"}, {90, 5, Z(5)}, {95, 1, "0"}, {96, 6, Z(6)}, {102, 4, B(4)}, {106, 1, "2"},
                          {107, 2, "01"}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
                          {127, 13, D("10000", 13)}, {140, 3, "756"}, {143, 4, "4321"}, {147, 1, "0"},
                          {148, 2, "01"}, {150, 1, "0"}, {151, 6, "010524"}, {157, 2, "01"}, {159, 2, "00"},
                          {161, 6, "001000"}, {167, 6, "020000"}, {173, 1, "2"}, {174, 6, "150524"},
                          {180, 13, D("500", 13)}, {193, 1, "9"}, {194, 12, Z(12)}, {206, 13, Z(13)},
                          {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, L1(E("JOSÉ DA SILVA", 41))},
                          {275, 37, E("RUA A 10", 37)}, {312, 15, E("CENTRO", 15)}, {327, 8, "88000100"},
                          {335, 15, L1(E("FLORIANÓPOLIS", 16))}, {350, 2, "SC"},
                          {352, 40, L1(E("PAGAR ATÉO VENCIMENTOMUITO TEXTO PARA CA", 41))}, {392, 2, "05"},
                          {394, 1, " "}, {395, 6, "000002"}},
                   "detalhe");
    EXPECT_EQ(r[2], "9" + B(393) + "000003");
    // An empty carteira refuses the title.
    t.SetCarteira("");
    // The remittance refuses an empty wallet with the short message; the list of valid wallets
    // belongs to the refusal made when the bar code is built.
    EXPECT_EQ(MensagemDoErro([&] { Remessa("recusa"); }), "Carteira Inválida.\r\n");
}

TEST_F(Sicoob, Remessa240CampoACampo) {
    b.LayoutRemessa = c240;
    TREZoTitulo& a = Titulo();
    // This kind must not reach the file: the payer's document has 11 digits, so segment Q still
    // writes 1, a person.
    a.Sacado().Pessoa = pOutras;
    a.CodigoMoraJuros = TAXA_MENSAL;
    a.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.TipoDesconto = 1;
    // The first discount goes into segment P and this second one into segment R, so their
    // differing dates and amounts show which field each came from.
    a.ValorDesconto2 = rtl::StrToCurr("3,00");
    a.DataDesconto2 = EncodeDate(2024, 5, 10);
    a.TipoDesconto2 = 1;
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.DataMulta = EncodeDate(2024, 5, 21);
    a.DataLimitePagamento = EncodeDate(2024, 6, 20);
    a.SetDiasDeProtesto(5);
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    a.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
    a.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
    // Segment S has five texts of 40. The 120 a's fill three of them, 80 of the 130 b's fill the
    // other two, and the last 50 are left out.
    a.Mensagem().Add(std::string(120, 'a'));
    a.Mensagem().Add(std::string(130, 'b'));
    TREZoTitulo& c = Titulo("901", "77", "50,25");
    c.Sacado().CNPJCPF = "11.222.333/0001-81";
    const auto r = Registros(Remessa("dois-titulos"));
    // Two headers, four segments for each of the two titles and two trailers make 12.
    ASSERT_EQ(r.size(), 12u);
    const std::string hoje = HojeSicoob("ddmmyyyy");
    // The time at 152 changes from run to run, so its expected text is taken from the record
    // itself.
    ConferirLayout(r[0], {{1, 3, "756"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                          {19, 14, "11222333000181"}, {33, 20, E("CONV1", 20)}, {53, 1, "0"}, {54, 4, "4321"},
                          {58, 1, "0"}, {59, 12, D("12345", 12)}, {71, 1, "6"}, {72, 1, "0"},
                          {73, 30, E("Cooperativa Teste", 30)}, {103, 30, E("SICOOB", 30)}, {133, 10, B(10)},
                          {143, 1, "1"}, {144, 8, hoje}, {152, 6, r[0].substr(151, 6)}, {158, 6, "000007"},
                          {164, 3, "081"}, {167, 5, Z(5)}, {172, 69, B(69)}},
                   "header de arquivo");
    // The document number takes 15 places here against 14 in the file header, and the account data
    // starts one position later, at 54 rather than 53.
    ConferirLayout(r[1], {{1, 3, "756"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)},
                          {14, 3, "040"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"}, {34, 20, B(20)},
                          {54, 1, "0"}, {55, 4, "4321"}, {59, 1, "0"}, {60, 12, D("12345", 12)}, {72, 1, "6"},
                          {73, 1, " "}, {74, 30, E("Cooperativa Teste", 30)}, {104, 80, B(80)},
                          {184, 8, "00000007"}, {192, 8, hoje}, {200, 8, Z(8)}, {208, 33, B(33)}},
                   "header de lote");
    // The discount of 5,00 is written in cents and the monthly rate of 1.5 with two implied
    // decimals, as 150. The 2 at position 118 marks that rate; a daily amount has 1 there.
    ConferirLayout(r[2], {{1, 3, "756"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "0"}, {19, 4, "4321"}, {23, 1, "0"}, {24, 12, D("12345", 12)},
                          {36, 1, "6"}, {37, 1, " "}, {38, 10, "000001234" + D1234()}, {48, 2, "01"}, {50, 2, "01"},
                          {52, 1, "4"}, {53, 5, B(5)}, {58, 1, "1"}, {59, 1, "0"}, {60, 1, " "}, {61, 1, "2"},
                          {62, 1, "2"}, {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("10000", 15)},
                          {101, 5, Z(5)}, {106, 1, " "}, {107, 2, "02"}, {109, 1, "N"}, {110, 8, "01052024"},
                          {118, 1, "2"}, {119, 8, "21052024"}, {127, 15, D("150", 15)}, {142, 1, "1"},
                          {143, 8, "15052024"}, {151, 15, D("500", 15)}, {166, 15, Z(15)}, {181, 15, Z(15)},
                          {196, 25, E("SEU-1", 25)}, {221, 1, "1"}, {222, 2, "05"}, {224, 1, "0"}, {225, 3, B(3)},
                          {228, 2, "09"}, {230, 10, D("77", 10)}, {240, 1, " "}},
                   "segmento P");
    ConferirLayout(r[3], {{1, 15, "7560001300002Q "}, {16, 2, "01"}, {18, 1, "1"}, {19, 15, D("12345678909", 15)},
                          {34, 40, L1(E("José da Silva", 41))}, {74, 40, E("Rua A 10 ap 1", 40)},
                          {114, 15, E("Centro", 15)}, {129, 8, "88000100"}, {137, 15, L1(E("Florianópolis", 16))},
                          {152, 2, "SC"}, {154, 1, "2"}, {155, 15, D("11222333000181", 15)},
                          {170, 30, E("Avalista", 30)}, {200, 10, B(10)}, {210, 3, "000"}, {213, 28, B(28)}},
                   "segmento Q");
    // The fine of 2.0 has two implied decimals here and is written as 200, while CNAB 400 gives
    // the same percentage four.
    ConferirLayout(r[4], {{1, 15, "7560001300003R "}, {16, 2, "01"}, {18, 1, "1"}, {19, 8, "10052024"},
                          {27, 15, D("300", 15)}, {42, 1, "0"}, {43, 8, Z(8)}, {51, 15, Z(15)}, {66, 1, "2"},
                          {67, 8, "21052024"}, {75, 15, D("200", 15)}, {90, 110, B(110)}, {200, 8, "20062024"},
                          {208, 3, "000"}, {211, 5, Z(5)}, {216, 1, " "}, {217, 12, Z(12)}, {229, 2, B(2)},
                          {231, 1, "0"}, {232, 9, B(9)}},
                   "segmento R");
    ConferirLayout(r[5], {{1, 15, "7560001300004S "}, {16, 2, "01"}, {18, 1, "3"}, {19, 40, std::string(40, 'a')},
                          {59, 40, std::string(40, 'a')}, {99, 40, std::string(40, 'a')},
                          {139, 40, std::string(40, 'b')}, {179, 40, std::string(40, 'b')}, {219, 22, B(22)}},
                   "segmento S");
    // The second title: numbers 5 to 8, carteira 9, a company payer, no interest.
    EXPECT_EQ(r[6].substr(8, 6), "00005P");
    EXPECT_EQ(r[6].substr(49, 2) + r[6].substr(57, 1), "019");
    // Without interest the code, the date and the amount are all zeros, 1 + 8 + 15 places.
    EXPECT_EQ(r[6].substr(117, 24), "0" + Z(8) + Z(15));
    EXPECT_EQ(r[7].substr(17, 1), "2");
    // The second title has no message, yet its segment S is written all the same, so a title takes
    // four records in either case.
    EXPECT_EQ(r[9].substr(8, 6), "00008S");
    EXPECT_EQ(c.Sacado().Pessoa, pFisica) << "o título fica como estava";
    // Segment P wrote 2 for the monthly rate, but the title's own CodigoMora stays empty:
    // generating the file does not fill it in.
    EXPECT_EQ(a.GetCodigoMora(), "");
    // The 10 counts the eight segments plus the batch header and this trailer. The total is 100,00
    // + 50,25 in cents, 15025.
    ConferirLayout(r[10], {{1, 8, "75600015"}, {9, 9, B(9)}, {18, 6, "000010"}, {24, 6, "000002"},
                           {30, 17, D("15025", 17)}, {47, 69, Z(69)}, {116, 125, B(125)}},
                   "trailer de lote");
    // One batch and 12 records, both file-level records included.
    ConferirLayout(r[11], {{1, 8, "75699999"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000012"},
                           {30, 6, "000000"}, {36, 205, B(205)}},
                   "trailer de arquivo");
    // The layout keeps a count and a total while it writes, and both must start afresh with each
    // file: without that the second one would go on from record 9 and total 30050.
    const auto r2 = Registros(Remessa("dois-titulos-de-novo"));
    EXPECT_EQ(r2[2].substr(8, 6), "00001P");
    EXPECT_EQ(r2[10].substr(29, 17), D("15025", 17));
}

TEST_F(Sicoob, Remessa240Casos) {
    b.LayoutRemessa = c240;
    // A case changes one title, then names a position in segment P, counted from 1, and the text
    // expected from there on. At 221 the code and the days are compared together: 830 is code 8
    // with 30 days.
    struct Caso {
        const char* nome;
        std::function<void(TREZoTitulo&)> preparar;
        int pos;
        std::string valor;
    } casos[] = {
        {"sem juros", [](TREZoTitulo& t) { t.DataMoraJuros = EncodeDate(2024, 5, 21); }, 118, "0" + Z(8) + Z(15)},
        {"juros por dia", [](TREZoTitulo& t) { t.ValorMoraJuros = rtl::Currency::FromDouble(1); }, 118, "1" + Z(8) + D("100", 15)},
        {"negativação", [](TREZoTitulo& t) { t.CodigoNegativacao = 4; t.SetDiasDeNegativacao(30); }, 221, "830"},
        {"dias úteis", [](TREZoTitulo& t) { t.TipoDiasProtesto = 1; t.SetDiasDeProtesto(3); }, 221, "203"},
        {"outro tipo de dias", [](TREZoTitulo& t) { t.TipoDiasProtesto = 2; t.SetDiasDeProtesto(3); }, 221, "300"},
        {"sem dias", [](TREZoTitulo& t) { t.CodigoNegativacao = 1; }, 221, "300"},
        {"parcela 0", [](TREZoTitulo&) {}, 48, "01"},
        {"baixa", [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 1; }, 16, "02"},
        {"alterar multa", [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 50; }, 16, "14"},
        {"banco emite", [](TREZoTitulo& t) { t.EmissaoPeloBanco = true; }, 62, "1"},
        {"espécie NPR", [](TREZoTitulo& t) { t.EspecieDoc = "NPR"; }, 107, "13"},
    };
    for (const auto& c : casos) {
        // With the previous title gone the file has two headers, four segments and two trailers,
        // the 8 records asserted below, and record 2 is the segment P of the case at hand.
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo();
        c.preparar(t);
        const auto r = Registros(Remessa("caso"));
        ASSERT_EQ(r.size(), 8u) << c.nome;
        for (const auto& reg : r) EXPECT_EQ(reg.size(), 240u) << c.nome;
        EXPECT_EQ(r[2].substr(static_cast<size_t>(c.pos - 1), c.valor.size()), c.valor) << c.nome;
    }
    b.ListadeBoletos.clear();
    b.Cedente.ResponEmissao = tbBancoReemite;
    // The setter accepts 120 days, as this line runs outside the error check; the refusal comes
    // when the remittance is generated. The field in segment P has two places.
    Titulo().SetDiasDeProtesto(120);
    EXPECT_EQ(MensagemDoErro([&] { Remessa("recusa"); }),
              "[000001234] Quantidade de dias para protesto excede o máximo permitido");
    // CNAB 400 movement and species codes differ from CNAB 240's.
    b.LayoutRemessa = c400;
    // The title with 120 days is still in the list and would take the first detail record, where
    // the checks below expect the new one.
    b.ListadeBoletos.clear();
    TREZoTitulo& t = Titulo();
    // Movement 58 is written as 12, the pair that the Tabelas test reads in the opposite
    // direction.
    t.OcorrenciaOriginal.Tipo = 58;
    t.EspecieDoc = "DMI";
    const auto r = Registros(Remessa("caso"));
    EXPECT_EQ(r[1].substr(108, 2), "12");
    // DMI goes out as its own first two letters, where the title of the field-by-field test has a
    // number.
    EXPECT_EQ(r[1].substr(147, 2), "DM");
    // ResponEmissao still has the value set before the refusal, hence 1; the field-by-field test
    // leaves it alone and expects 2.
    EXPECT_EQ(r[1].substr(105, 1), "1");
}

// Builds a return of five records: header, a paid title, a record of type 2, a refused title and
// the trailer. Em writes a text at a position counted from 1 and can be chained; amounts are in
// cents.
std::string Retorno400Sicoob() {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANÇA").Em(32, "00123456").Em(47, "COOPERATIVA TESTE").Em(77, "756BANCOOBCED")
        .Em(95, "210524").Em(101, "0000034");
    Linha t(400);
    t.Em(1, "102").Em(4, "11222333000181").Em(18, "4321").Em(22, "0").Em(23, "00012345").Em(31, "6")
        .Em(38, "SEU-1").Em(63, "00000012345").Em(86, "101").Em(109, "06").Em(111, "220524")
        .Em(117, "NF123").Em(147, "200524").Em(153, D("10000", 13)).Em(176, "230524").Em(182, D("150", 7))
        .Em(189, D("25", 13)).Em(215, D("10", 13)).Em(228, D("100", 13)).Em(241, D("200", 13))
        .Em(254, D("9700", 13)).Em(267, D("50", 13)).Em(280, D("5", 13));
    Linha msg(400);
    msg.Em(1, "2");
    Linha t2(400);
    t2.Em(1, "1").Em(63, "00000000077").Em(109, "99").Em(176, "000000");
    Linha fim(400);
    fim.Em(1, "9");
    return h.s + "\r\n" + t.s + "\r\n" + msg.s + "\r\n" + t2.s + "\r\n" + fim.s + "\r\n";
}

TEST_F(Sicoob, Retorno400) {
    LerRetornoTexto(b, Retorno400Sicoob());
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.NumeroArquivo, 34);
    // Of the five lines two become titles: the header, the type 2 record and the trailer add none.
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    // The CNAB 400 reader keeps the field's 25 places with their trailing blanks; the CNAB 240 one
    // gives SEU-1 alone.
    EXPECT_EQ(t.SeuNumero, E("SEU-1", 25));
    // The file has eleven digits, 00000012345, and the title keeps the last nine.
    EXPECT_EQ(t.GetNossoNumero(), "000012345");
    EXPECT_EQ(t.GetCarteira(), "101");
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 22));
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.GetValorDocumento(), rtl::StrToCurr("100,00"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 23));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
    EXPECT_EQ(t.ValorOutrasDespesas, rtl::StrToCurr("0,25"));
    EXPECT_EQ(t.ValorIOF, rtl::StrToCurr("0,10"));
    EXPECT_EQ(t.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(t.ValorDesconto, rtl::StrToCurr("2,00"));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("97,00"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(0.5));
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("0,05"));
    EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
    TREZoTitulo& r = *b.ListadeBoletos[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, 247);
    // A date field of zeros must give an empty date, not an error: a refused title has no credit
    // date.
    EXPECT_EQ(r.DataCredito, 0);
    // With the beneficiary read from the file.
    b.LeCedenteRetorno = true;
    b.Cedente.Nome.clear();
    LerRetornoTexto(b, Retorno400Sicoob());
    EXPECT_EQ(b.Cedente.Nome, "COOPERATIVA TESTE");
    EXPECT_EQ(b.Cedente.CodigoCedente, "00123456");
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);
    EXPECT_EQ(b.Cedente.ContaDigito, "6");
    std::string outro = Retorno400Sicoob();
    // The replacement is as long as the nine characters it covers, so the rest of the header stays
    // in its positions and the record type is what gets refused.
    outro.replace(0, 9, "02REMESSA");
    b.NomeArqRetorno = "retorno.ret";
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(outro)); }),
              "retorno.retnão é um arquivo de retorno do SICOOB");
}

// The account is a parameter so that a test can ask for a file that belongs to another one. The
// order of the records matters: a U adds to the title opened by the T before it.
std::string Retorno240Sicoob(const std::string& conta = "000000012345") {
    Linha h(240);
    h.Em(1, "75600000").Em(18, "2").Em(19, "11222333000181").Em(53, "04321").Em(59, conta).Em(71, "6")
        .Em(73, "COOPERATIVA TESTE").Em(143, "2").Em(144, "21052024").Em(158, "000034");
    Linha lote(240);
    lote.Em(1, "75600011T01").Em(18, "2").Em(19, "011222333000181").Em(200, "22052024");
    Linha uAntes(240);
    uAntes.Em(1, "75600013").Em(14, "U").Em(78, D("99999", 15));
    Linha t(240);
    // The nine digits start at position 39, so positions 40 to 46 hold 0001234. The reasons at 214
    // are pairs: 03, three empty pairs 00, and 33.
    t.Em(1, "75600013").Em(14, "T").Em(16, "06").Em(39, "000012345").Em(50, "01").Em(58, "1").Em(59, "NF123")
        .Em(74, "20052024").Em(82, D("10000", 15)).Em(106, "SEU-1").Em(133, "1").Em(134, "000012345678909")
        .Em(149, "JOSE DA SILVA").Em(199, D("150", 15)).Em(214, "0300000033");
    Linha u(240);
    u.Em(1, "75600013").Em(14, "U").Em(78, D("10000", 15)).Em(93, D("9850", 15)).Em(138, "21052024")
        .Em(146, "23052024");
    Linha t2(240);
    t2.Em(1, "75600013").Em(14, "T").Em(16, "03").Em(39, "000000077").Em(214, "0810");
    Linha w(240);
    w.Em(1, "75600013").Em(14, "W").Em(16, "03").Em(29, "63");
    Linha fim(240);
    fim.Em(1, "75600015");
    Linha arq(240);
    arq.Em(1, "75699999");
    return h.s + "\r\n" + lote.s + "\r\n" + uAntes.s + "\r\n" + t.s + "\r\n" + u.s + "\r\n" + t2.s + "\r\n" + w.s +
           "\r\n" + fim.s + "\r\n" + arq.s + "\r\n";
}

TEST_F(Sicoob, Retorno240) {
    LerRetornoTexto(b, Retorno240Sicoob());
    EXPECT_EQ(b.NumeroArquivo, 34);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 22));
    // The account takes the file's twelve places even though LeCedenteRetorno is off; it was 12345
    // before the reading.
    EXPECT_EQ(b.Cedente.GetConta(), "000000012345");
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);   // the U before any T is skipped
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(t.GetNossoNumero(), "000001234");   // positions 40-46 without the whole number
    EXPECT_EQ(t.GetCarteira(), "101");
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.Sacado().Pessoa, pFisica);
    EXPECT_EQ(t.Sacado().CNPJCPF, "000012345678909");
    EXPECT_EQ(t.SeuNumero, "SEU-1");
    // The settlement code is the first reason of a paid title. The refused title further down has
    // reasons too, but its code stays empty.
    EXPECT_EQ(t.CodigoLiquidacao, "03");
    // Of the five pairs the three 00 are skipped, which leaves 03 and 33.
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.MotivoRejeicaoComando()[0], "03");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "Liquidação no Guichê de Caixa em Dinheiro");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "Liquidação na Internet (Home banking)");
    // The amount received comes from position 93 of the U record, 9850 cents, not from the 10000
    // at position 78.
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("98,50"));
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 23));
    TREZoTitulo& r = *b.ListadeBoletos[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(r.CodigoLiquidacao, "");
    // Two reasons, 08 and 10, come from the T record and the third from the W record after it,
    // which adds to the same title.
    ASSERT_EQ(r.MotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "Nosso Número Inválido");
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[1], "Carteira Inválida");
    EXPECT_EQ(r.MotivoRejeicaoComando()[2], "63");
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[2], "Entrada para Título já Cadastrado");
    b.LerNossoNumeroCompleto = true;
    LerRetornoTexto(b, Retorno240Sicoob());
    // Read whole, the field gives 000012345; cut to positions 40 to 46 it loses the last digit and
    // is zero-filled to 000001234.
    EXPECT_EQ(b.ListadeBoletos[0]->GetNossoNumero(), "000012345");
}

TEST_F(Sicoob, Retorno240Recusas) {
    b.NomeArqRetorno = "retorno.ret";
    std::string outro = Retorno240Sicoob();
    outro.replace(0, 3, "748");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240(DividirLinhas(outro)); }),
              "retorno.retnão é um arquivo de retorno do SICOOB");
    // From here on one value at a time disagrees with the file, and it is put right before the
    // next, so each message can be tied to its own comparison.
    b.Cedente.SetAgencia("1111");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno240Sicoob()); }),
              "Agencia do arquivo 04321 inválida, config 1111");
    b.Cedente.SetAgencia("4321");
    // The two accounts print at different widths: the file's has twelve places and no digit, the
    // configured one is 12345 zero-filled to twelve with the digit 6 after it.
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno240Sicoob("000000054321")); }),
              "Conta do arquivo 000000054321 inválida, config 0000000123456");
    b.Cedente.SetCNPJCPF("12.345.678/0001-95");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno240Sicoob()); }), "CNPJ\\CPF do arquivo inválido");
    // With the beneficiary read from the file nothing is compared.
    b.LeCedenteRetorno = true;
    // The document set above still disagrees with the file, yet the reading goes through and the
    // file's number takes its place.
    LerRetornoTexto(b, Retorno240Sicoob());
    EXPECT_EQ(b.Cedente.Nome, "COOPERATIVA TESTE");
    EXPECT_EQ(rtl::SomenteNumeros(b.Cedente.GetCNPJCPF()), "11222333000181");
    // SetUp gave 123456, but the file built here carries no client code, so reading the
    // beneficiary from it leaves the field empty.
    EXPECT_EQ(b.Cedente.CodigoCedente, "");
    EXPECT_EQ(b.Cedente.AgenciaDigito, "0");
}

TEST_F(Sicoob, Tabelas) {
    TREZoBancoClass& l = b.Banco.Layout();
    // A row follows a code to its type and that type to its text. The number in the text need not
    // be the code: 99 becomes 247, whose text starts with 03, and several types share the text of
    // 02.
    struct Caso {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char* texto;
    } casos[] = {{2, 246, "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
                 {99, 247, "03-COMANDO RECUSADO"},
                 {21, 241, "19-CONFIRMAÇÃO INSTRUÇÃO PROTESTO"},
                 {22, 218, "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
                 {7, 238, "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
                 {17, 206, ""},
                 {98, 223, "02-CONFIRMAÇÃO ENTRADA TÍTULO"},
                 {48, 141, "48-CONFIRMAÇÃO INSTR. TRANSFERENCIA DE CARTEIRA"},
                 {55, 218, "02-CONFIRMAÇÃO ENTRADA TÍTULO"}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    // The tables are not inverses of each other: type 162 is written as 98, while a 98 read from a
    // return gives 223.
    EXPECT_EQ(l.TipoOcorrenciaToCod(162), "98");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(12), 58);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(34), 28);
    // A remittance code outside the table gives 0 rather than an error.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(7), 0);
    // The occurrence type selects the table of reasons. A reason that is not found gives its
    // number with a general text, as for 90 and 16, while type 218 gives an empty text.
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {{246, 0, "Outros Motivos"},
                   {202, 90, "90 - Outros Motivos"},
                   {100, 105, "Registro Rejeitado – Título já Liquidado"},
                   {290, 37, "Liquidado por meio de Central de Atendimento (Telefone)"},
                   {124, 16, "16 - Outros Motivos"},
                   {173, 20, "Tarifa Sobre Emissão de Boleto de Pagamento Pré-Emitido pelo Banco"},
                   {218, 1, ""}};
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
}

}  // namespace
