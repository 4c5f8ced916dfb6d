// The ABC Brasil layout: digit and printed fields, the CNAB 240 remittance
// with its own batch counters and five segments, the CNAB 400 remittance
// with records 5, 2 and 4, both returns and the code tables.
#include "payments/boleto/banks/REZoBancoABCBrasil.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Shared starting state for the ABC Brasil tests: each test runs on its own boleto, filled in by
// SetUp and then changed for the case at hand. The CNAB 240 tests select c240 themselves, while
// the CNAB 400 remittance test sets no layout and so depends on the component's default.
class ABCBrasil : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoABCBrasil);
        PreencherBeneficiario(b.Cedente, "0001", "9", "12345678", "0", "Comércio Ávila Ltda");
        // The identifiers differ from one another so that a swapped field shows up. CONV123
        // belongs in the CNAB 240 headers and segment P, 121 at position 44 of segment P, 7654321
        // in the barcode, 998877 in the printed beneficiary code and TRANS01 in the CNAB 400
        // header and detail.
        b.Cedente.Convenio = "CONV123";
        b.Cedente.Modalidade = "121";
        b.Cedente.Operacao = "7654321";
        b.Cedente.CodigoCedente = "998877";
        b.Cedente.CodigoTransmissao = "TRANS01";
        b.Cedente.TipoCarteira = tctSimples;
        b.Cedente.ResponEmissao = tbBancoEmite;
        b.Cedente.TipoDocumento = 1;
    }
    // Adds a title of carteira 110 to b and hands back a reference, which the tests go on using
    // after they have added further titles. Amounts are text with a decimal comma.
    TREZoTitulo& Titulo(const std::string& nn, const std::string& valor = "10,00") {
        return TituloComSacado(b, "110", nn, valor);
    }
    // Produces the remittance for the titles now in b and splits it into records without line
    // ends, so an index counts records from the file header at 0.
    std::vector<std::string> Remessa(const std::string& nome) {
        return Registros(RemessaComAmostra(b, "boleto/abc", nome));
    }
    TREZoBoleto b;
};

// The digit 6 comes from 0001, 110 and 0000000123 with weights 2 and 1 alternating from the right:
// 3x2 + 2x1 + 1x2 from the number and 1 + 2 + 1 from the carteira give 14, and 10 - 4 = 6.
TEST_F(ABCBrasil, DigitoCodigoDeBarrasECamposImpressos) {
    TREZoTitulo& t = Titulo("123");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "6");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "00019/110/0000000123-6");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "00019/998877");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagavel em toda rede bancaria");
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    ASSERT_EQ(cb.size(), 44u);
    // Bank 246 followed by currency digit 9. The fifth digit, the due-date factor and the amount
    // lie between this check and the next one.
    EXPECT_EQ(cb.substr(0, 4), "2469");
    // The free field fills the last 25 digits: agency (4), carteira (3), operation (7), number
    // (10) and its digit (1). Operacao therefore has to fit in seven digits.
    EXPECT_EQ(cb.substr(19), "0001" "110" "7654321" "0000000123" "6");
    b.Cedente.Operacao = "1234567890";   // wider than its field: refused, never cut
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
}

// The first title carries every optional charge, a guarantor, a message and an invoice, and the
// second carries none of them. Together they show which segments are conditional and how the
// numbering runs on from one title to the next.
TEST_F(ABCBrasil, Remessa240CincoSegmentosEContadores) {
    b.LayoutRemessa = c240;
    TREZoTitulo& a = Titulo("123");
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.05);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("1,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorIOF = rtl::StrToCurr("0,02");
    a.ValorAbatimento = rtl::StrToCurr("0,50");
    // Five days after the due date becomes code 2 with "05" at position 221 of segment P. The
    // write-off date 30 days after it becomes "030" at 225.
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.DataBaixa = a.GetVencimento() + 30;
    // The spaces are deliberate: the record must carry a bare "2", while the title keeps the text
    // as it was entered, which is checked at the end.
    a.Instrucao1 = " 2 ";
    a.Aceite = 0;
    // A percentage goes out with four decimals, so 2 becomes 20000 in segment R, unlike the money
    // fields with their two decimals.
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.DataMulta = EncodeDate(2024, 5, 21);
    a.Mensagem().Add("Não receber após 30 dias");
    TREZoSacadoAvalista& av = a.Sacado().SacadoAvalista();
    av.Pessoa = pJuridica;
    av.CNPJCPF = "11.444.777/0001-61";
    av.NomeAvalista = "Garantidora Sul";
    TREZoDadosNFe& n = a.AdicionarDadosNFe();
    n.NumeroNFe = "4455";
    n.ValorNFe = rtl::StrToCurr("10,00");
    n.DataEmissaoNFe = EncodeDate(2024, 4, 30);
    n.ChaveNFe = std::string(44, '3');
    Titulo("124", "5,50");
    const auto r = Remessa("dois-titulos");
    // Four records frame the file: the file and batch headers and their two trailers. The first
    // title gives P, Q, R, S and Y-52; the second has no invoice, so it gives only the first four.
    ASSERT_EQ(r.size(), 4u + 5 + 4);
    for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
    const std::string hoje = rtl::FormatDateTime("ddmmyyyy", rtl::Date());
    // Only selected parts of this record are compared. The remittance number 7 appears six digits
    // wide here and eight digits wide in the batch header.
    ConferirCampos(r[0], {{1, "24600000" + B(9) + "2" "11222333000181"}, {33, E("CONV123", 20) + E("CONV123", 20)},
                          {73, E("COMERCIO AVILA LTDA", 30) + E("BANCO ABC BRASIL", 30) + B(10) + "1" + hoje},
                          {158, "000007" "040" "00000" + B(69)}},
                   "header de arquivo");
    // The rows give start, width and expected text, and run without a gap from position 1 to 240,
    // so a field that shifts by one column is caught.
    ConferirLayout(r[1], {{1, 3, "246"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)},
                          {14, 3, "030"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"},
                          {34, 20, E("CONV123", 20)}, {54, 20, E("CONV123", 20)},
                          {74, 30, E("COMERCIO AVILA LTDA", 30)}, {104, 80, B(80)}, {184, 8, "00000007"},
                          {192, 8, hoje}, {200, 8, Z(8)}, {208, 33, B(33)}},
                   "header de lote");
    // Segment P gathers the title's charges: interest 0,05 as 5, discount 1,00 as 100, IOF 0,02 as
    // 2 and rebate 0,50 as 50, all in cents. The number stands at 47 with its digit at 57, and
    // both come again, joined, at 196.
    ConferirLayout(r[2], {{1, 8, "24600013"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "01"},
                          {18, 20, E("CONV123", 20)}, {38, 1, "5"}, {39, 5, "00000"}, {44, 3, "121"},
                          {47, 10, "0000000123"}, {57, 1, "6"}, {58, 1, "1"}, {59, 3, "122"}, {62, 1, "2"},
                          {63, 15, E("SEU-1", 15)}, {78, 8, "20052024"}, {86, 15, D("1000", 15)}, {101, 5, "00000"},
                          {106, 1, "0"}, {107, 2, "02"}, {109, 1, "S"}, {110, 8, "01052024"}, {118, 1, "1"},
                          {119, 8, "21052024"}, {127, 15, D("5", 15)}, {142, 1, "1"}, {143, 8, "15052024"},
                          {151, 15, D("100", 15)}, {166, 15, D("2", 15)}, {181, 15, D("50", 15)},
                          {196, 25, E("00000001236", 25)}, {221, 1, "2"}, {222, 2, "05"}, {224, 1, "2"},
                          {225, 3, "030"}, {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}},
                   "segmento P");
    // Payer names keep their accents and letter case in this segment, whereas the file header has
    // the beneficiary in plain capitals. The guarantor's inscription type and number begin at 154.
    ConferirLayout(r[3], {{1, 3, "246"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "1"}, {19, 15, "000012345678909"},
                          {34, 40, E(L1("José da Silva"), 40)}, {74, 40, E("Rua A 10ap 1", 40)},
                          {114, 15, E("Centro", 15)}, {129, 5, "88000"}, {134, 3, "100"},
                          {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "2"},
                          {155, 15, "011444777000161"}, {170, 40, E("Garantidora Sul", 40)}, {210, 3, "000"},
                          {213, 28, B(28)}},
                   "segmento Q");
    ConferirLayout(r[4], {{1, 3, "246"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "0"}, {19, 8, Z(8)}, {27, 15, Z(15)}, {42, 1, "0"}, {43, 8, Z(8)},
                          {51, 15, Z(15)}, {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("20000", 15)},
                          {90, 151, B(151)}},
                   "segmento R");
    // The 140 message characters are two lines of 70, at 21 and 91. The title has a single
    // message, so the second line is blank.
    ConferirLayout(r[5], {{1, 3, "246"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00004"}, {14, 1, "S"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "1"}, {19, 2, "01"}, {21, 70, E(L1("Não receber após 30 dias"), 70)},
                          {91, 70, B(70)}, {161, 2, "01"}, {163, 78, B(78)}},
                   "segmento S");
    ConferirLayout(r[6], {{1, 3, "246"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00005"}, {14, 1, "Y"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 2, "52"}, {20, 15, E("4455", 15)}, {35, 15, D("1000", 15)},
                          {50, 8, "30042024"}, {58, 44, std::string(44, '3')}, {102, 15, B(15)}, {117, 67, Z(67)},
                          {184, 57, B(57)}},
                   "segmento Y-52");
    // The second title: no protest ("3", "00"), write-off "2" without days, no
    // interest ("3"), no discount, a blank message area.
    ConferirCampos(r[7], {{9, "00006P"}, {118, "300000000"}, {142, "000000000"}, {221, "300" "2000"}}, "segundo P");
    // Segment numbers do not restart per title: the first title uses 1 to 5 and the second 6 to 9,
    // which makes this S number 9.
    ConferirCampos(r[10], {{9, "00009S"}, {21, B(140)}}, "segundo S");
    // The batch count is the nine segments plus the batch header and this trailer, 11 in all. The
    // two titles add up to 10,00 + 5,50 = 15,50 under the simple kind, and the totals of the other
    // kinds stay at zero.
    ConferirLayout(r[11], {{1, 8, "24600015"}, {9, 9, B(9)}, {18, 6, "000011"}, {24, 6, "000002"},
                           {30, 17, D("1550", 17)}, {47, 6, Z(6)}, {53, 17, Z(17)}, {70, 6, Z(6)}, {76, 17, Z(17)},
                           {93, 6, Z(6)}, {99, 17, Z(17)}, {116, 125, B(125)}},
                    "trailer de lote");
    // One batch and 13 records, this time counting the file header and this trailer as well.
    ConferirLayout(r[12], {{1, 3, "246"}, {4, 4, "9999"}, {8, 1, "9"}, {9, 9, B(9)}, {18, 6, "000001"},
                           {24, 6, "000013"}, {30, 6, "000000"}, {36, 205, B(205)}},
                    "trailer de arquivo");
    // The writer changes neither the beneficiary nor the title; a second file
    // starts its counts again and gives the same records.
    EXPECT_EQ(b.Cedente.TipoCarteira, tctSimples);
    EXPECT_EQ(b.Cedente.ResponEmissao, tbBancoEmite);
    EXPECT_EQ(b.Cedente.TipoDocumento, 1);
    EXPECT_EQ(a.Instrucao1, " 2 ");
    const auto s = Remessa("de-novo");
    ASSERT_EQ(s.size(), r.size());
    // The comparison starts at record 1 because the CNAB 240 file header also holds the time of
    // generation, at 152 to 157, which can differ between two runs.
    for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(s[i], r[i]) << i;
}

// Each case breaks one rule and must end in its own message. The protest case uses 123 days
// because the field at 222 has two digits: the number has to be refused, not shortened.
TEST_F(ABCBrasil, Remessa240Recusas) {
    b.LayoutRemessa = c240;
    b.DirArqRemessa = Path("rem");
    b.NomeArqRemessa = "abc.rem";
    TREZoTitulo& t = Titulo("1");
    struct Caso {
        std::function<void()> preparar;
        const char* mensagem;
    } casos[] = {
        {[&] { b.Cedente.IdentDistribuicao = static_cast<TREZoIdentDistribuicao>(7); },
         "Campo IdentDistribuicao do cedente não informado"},
        {[&] {
             // The wrong code is paired with a protest date after the due date, so that there is a
             // protest for the code to apply to.
             t.SetDataProtesto(t.GetVencimento() + 5);
             t.Instrucao1 = "7";
         },
         "Código de protesto informado incorretamente!"},
        {[&] { t.Instrucao2 = "9"; }, "Código de Baixa/Devolução informado incorretamente!"},
        {[&] { t.SetDataProtesto(t.GetVencimento() + 123); }, "[0000000001] Quantidade de dias para protesto excede o máximo permitido"},
    };
    // All cases share the same title and beneficiary, so the state is put back first. Otherwise
    // the bad distribution value of the first case would still be there for the later ones.
    for (const auto& c : casos) {
        b.Cedente.IdentDistribuicao = tbClienteDistribui;
        t.SetDataProtesto(0);
        t.Instrucao1.clear();
        t.Instrucao2.clear();
        c.preparar();
        EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }), c.mensagem);
        // A refused title must not leave a remittance file behind, not even a partial one.
        EXPECT_FALSE(rtl::FileExists(Path("rem/abc.rem")));
    }
    // Protest on the due date is no protest.
    b.Cedente.IdentDistribuicao = tbBancoDistribui;
    t.Instrucao1.clear();
    t.Instrucao2.clear();
    t.SetDataProtesto(t.GetVencimento());
    // The bank's distribution gives "1" at 62, and the zero-day protest gives code 3 with "00" at
    // 221, the same as for a title without a protest date.
    ConferirCampos(Remessa("protesto-no-vencimento")[2], {{62, "1"}, {221, "300"}}, "P");
}

// The first title needs all the extra records and the second needs none, which gives eight:
// header, detail, one record 5, one record 2, two records 4, the second detail and the trailer.
TEST_F(ABCBrasil, Remessa400ComRegistros524) {
    TREZoTitulo& a = Titulo("123", "200,00");
    // With this flag the fine is written as an amount worked out from the percentage: 2% of 200,00
    // is 4,00, so the detail has kind 1 and 400 at position 90.
    a.MultaValorFixo = true;
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.SetDiasDeProtesto(5);
    a.Aceite = 0;
    a.EspecieDoc = "DMI";
    TREZoSacadoAvalista& av = a.Sacado().SacadoAvalista();
    av.Pessoa = pFisica;
    av.CNPJCPF = "111.444.777-35";
    av.NomeAvalista = "Avalista";
    av.Logradouro = "Rua B";
    av.Numero = "2";
    av.Bairro = "Sul";
    av.CEP = "88000-200";
    av.Cidade = "Palhoça";
    av.UF = "SC";
    // One more message than record 2 has room for. It holds five lines of 69 characters, and the
    // sixth is not written.
    for (int i = 1; i <= 6; ++i) a.Mensagem().Add("mensagem " + std::to_string(i));
    // One more invoice than a record 4 has room for: three fit, so the fourth opens a second
    // record.
    for (int i = 1; i <= 4; ++i) {
        TREZoDadosNFe& n = a.AdicionarDadosNFe();
        n.NumeroNFe = std::to_string(i);
        n.ValorNFe = rtl::StrToCurr("50,00");
        n.DataEmissaoNFe = EncodeDate(2024, 4, 30);
        n.ChaveNFe = std::to_string(i);
    }
    TREZoTitulo& o = Titulo("124");
    o.PercentualMulta = rtl::Currency::FromDouble(2.5);
    o.SetCarteira("121");
    o.OcorrenciaOriginal.Tipo = 38;
    const auto r = Remessa("registros-5-2-4");
    ASSERT_EQ(r.size(), 8u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("TRANS01", 20)},
                          {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "246"}, {80, 15, E("ABC BRASIL", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)}, {395, 6, "000001"}},
                   "header");
    // With a guarantor, the inscription at position 2 is the guarantor's own, and the name sits at
    // the right end of the 30 characters at 352. The five protest days stand at 392.
    ConferirLayout(
        r[1],
        {{1, 1, "1"}, {2, 2, "03"}, {4, 14, "00011144477735"}, {18, 20, E("TRANS01", 20)}, {38, 25, E("SEU-1", 25)},
         {63, 10, "0000000123"}, {73, 1, "6"}, {74, 16, B(16)}, {90, 1, "1"}, {91, 13, D("400", 13)},
         {104, 2, "01"}, {106, 2, B(2)}, {108, 1, "4"}, {109, 2, "01"}, {111, 10, E("NF123", 10)},
         {121, 6, "200524"}, {127, 13, D("20000", 13)}, {140, 3, "246"}, {143, 4, "0000"}, {147, 1, "0"},
         {148, 2, "DM"}, {150, 1, "A"}, {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "00"}, {161, 13, Z(13)},
         {174, 6, Z(6)}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
         {221, 14, "00012345678909"}, {235, 30, E("JOSE DA SILVA", 30)}, {265, 10, B(10)},
         {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
         {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 30, B(22) + "AVALISTA"}, {382, 10, B(10)},
         {392, 2, "05"}, {394, 1, "0"}, {395, 6, "000002"}},
        "detalhe");
    ConferirLayout(r[2], {{1, 1, "5"}, {2, 120, B(120)}, {122, 2, "03"}, {124, 14, "00011144477735"},
                          {138, 40, E("RUA B 2 ", 40)}, {178, 12, E("SUL", 12)}, {190, 8, "88000200"},
                          {198, 15, E("PALHOCA", 15)}, {213, 2, "SC"}, {215, 180, B(180)}, {395, 6, "000003"}},
                   "avalista");
    ConferirLayout(r[3], {{1, 2, "20"}, {3, 69, E("MENSAGEM 1", 69)}, {72, 69, E("MENSAGEM 2", 69)},
                          {141, 69, E("MENSAGEM 3", 69)}, {210, 69, E("MENSAGEM 4", 69)},
                          {279, 69, E("MENSAGEM 5", 69)}, {348, 47, B(47)}, {395, 6, "000004"}},
                   "mensagens");
    // One invoice slot of 80 characters: number (15), amount (13), date (8) and key (44).
    auto nota = [](int i) { return E(std::to_string(i), 15) + D("5000", 13) + "30042024" + D(std::to_string(i), 44); };
    ConferirLayout(r[4], {{1, 1, "4"}, {2, 80, nota(1)}, {82, 80, nota(2)}, {162, 80, nota(3)}, {242, 153, B(153)},
                          {395, 6, "000005"}},
                   "notas 1 a 3");
    // An unused slot is not wholly blank: its number is 15 spaces, and the amount, date and key
    // together are 65 zeros.
    ConferirLayout(r[5], {{1, 1, "4"}, {2, 80, nota(4)}, {82, 80, B(15) + Z(65)}, {162, 80, B(15) + Z(65)},
                          {242, 153, B(153)}, {395, 6, "000006"}},
                   "nota 4");
    // A percentage fine, carteira 121, the exclusion of negativation, no
    // guarantor (the beneficiary's inscription), no protest ("10").
    ConferirCampos(r[6], {{2, "0211222333000181"}, {90, "2000000002500001"}, {108, "647"}, {157, "10"},
                          {352, B(30)}, {392, "00"}, {395, "000007"}},
                   "segundo detalhe");
    EXPECT_EQ(r[7], "9" + B(393) + "000008");
    // The record shows the species as "DM", yet the title must still hold the value it was given.
    EXPECT_EQ(a.EspecieDoc, "DMI");
}

// Reads four titles, each started by a segment T. Only the first has a segment U after it, which
// supplies the amounts and the credit date.
TEST_F(ABCBrasil, Retorno240) {
    b.NomeArqRetorno = "retorno.ret";
    std::string h = Linha(240).Em(1, "246").Em(18, "2").Em(19, "11222333000181").Em(73, "COMERCIO AVILA LTDA")
                        .Em(144, "20052024").Em(158, "000042").s;
    // The index counts from zero, so this is position 143, where 1 marks a remittance and 2 a
    // return.
    h[142] = '2';
    auto t = [](const std::string& ocorrencia, const std::string& motivos) {
        return Linha(240, '0').Em(1, "24600013").Em(14, "T").Em(16, ocorrencia).Em(47, "0000000123").Em(58, "1")
            .Em(59, E("SEU-1", 15)).Em(74, "20052024").Em(82, D("1000", 15)).Em(133, "1")
            .Em(134, E("12345678909", 15)).Em(149, E("JOSE DA SILVA", 40)).Em(199, D("150", 15))
            .Em(214, motivos).s;
    };
    // The amount 990 is read as 9,90. Of the two dates from 138 on, the second, 22/05/2024, is the
    // credit date.
    const std::string u = Linha(240, '0').Em(1, "24600013").Em(14, "U").Em(78, D("990", 15))
                              .Em(138, "2105202422052024").s;
    std::string texto = h + "\r\n" + t("03", "0207AB00  ") + "\r\n" + u + "\r\n" + t("37", "ABCDEFGH  ") + "\r\n" +
                        t("77", "05        ") + "\r\n" + t("06", "03        ") + "\r\n" + Linha(240).s + "\r\n";
    LerRetornoTexto(b, texto);
    ASSERT_EQ(b.QuantidadeTitulos(), 4);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    // The ten reason characters are read in pairs: 02, 07 and AB count, while 00 and the blank
    // pair are skipped.
    ASSERT_EQ(a.MotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "CÓDIGO DO REGISTRO DETALHE INVÁLIDO");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[2], "SERVIÇO DE \"0\" OU \"5\" E BANCO COBRADOR <> ZEROS");
    EXPECT_EQ(a.GetNossoNumero(), "0000000123");
    EXPECT_EQ(a.GetCarteira(), "") << "058 is the kind of wallet";
    EXPECT_EQ(a.SeuNumero, E("SEU-1", 15));
    EXPECT_EQ(a.NumeroDocumento, a.SeuNumero);
    EXPECT_EQ(a.Sacado().Pessoa, pFisica);
    EXPECT_EQ(a.Sacado().NomeSacado, "JOSE DA SILVA");
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("9,90"));
    EXPECT_EQ(a.ValorPago, rtl::StrToCurr("9,90"));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    const TREZoTitulo& d = *b.ListadeBoletos[1];
    EXPECT_EQ(d.OcorrenciaOriginal.Tipo, 283);
    // For occurrence 37 the reason field is not cut into pairs: the text stays whole and serves as
    // both code and description.
    EXPECT_EQ(d.MotivoRejeicaoComando()[0], "ABCDEFGH");
    EXPECT_EQ(d.DescricaoMotivoRejeicaoComando()[0], "ABCDEFGH");
    // An occurrence the tables lack does not stop the reading.
    const TREZoTitulo& o = *b.ListadeBoletos[2];
    EXPECT_EQ(o.OcorrenciaOriginal.Tipo, oc::toRetornoOutrasOcorrencias);
    EXPECT_EQ(o.DescricaoMotivoRejeicaoComando()[0], "05 - Outros Motivos");
    EXPECT_EQ(o.OcorrenciaOriginal.Descricao(), "");
    EXPECT_EQ(b.ListadeBoletos[3]->DescricaoMotivoRejeicaoComando()[0], "No Próprio Banco");
    // The name in the file replaces the beneficiary's and keeps its padding to 30 characters.
    EXPECT_EQ(b.Cedente.Nome, E("COMERCIO AVILA LTDA", 30));
    EXPECT_EQ(b.NumeroArquivo, 42);
    b.Cedente.SetCNPJCPF("11.444.777/0001-61");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, texto); }), "CNPJ\\CPF do arquivo inválido");
    // This alters texto itself, so it has to follow the inscription check. The inscription still
    // differs too, and the message names the bank, which shows that the bank code is compared
    // first.
    const auto outro = DividirLinhas(texto.replace(0, 3, "237"));
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240(outro); }),
              "retorno.ret não é um arquivo de retorno do banco\r\nBanco ABC Brasil");
}

TEST_F(ABCBrasil, Retorno400ETabelas) {
    b.NomeArqRetorno = "retorno.ret";
    // Builds one CNAB 400 detail. The values read back below come from the 2 at 108 (linked kind),
    // the 12 at 174 (species DS) and the date at 386 (credit).
    auto detalhe = [](const std::string& ocorrencia, const std::string& motivos) {
        return Linha(400, '0').Em(1, "102").Em(4, "11222333000181").Em(18, E("998877", 20)).Em(38, E("SEU-1", 25))
            .Em(63, "0000000123").Em(83, "110").Em(108, "2").Em(109, ocorrencia).Em(111, "210524")
            .Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("1000", 13)).Em(174, "12").Em(254, D("990", 13))
            .Em(378, motivos).Em(386, "220524").s;
    };
    auto retorno = [&](const std::vector<std::string>& d) {
        std::string t = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA LTDA").Em(77, "246")
                            .Em(95, "200524").s + "\r\n";
        for (const auto& l : d) t += l + "\r\n";
        return t + Linha(400).Em(1, "9").s + "\r\n";
    };
    // In "0021AD" the pair 00 is skipped and two reasons remain. Occurrence 25 also comes with
    // reason digits, but they must yield no reasons.
    LerRetornoTexto(b, retorno({detalhe("03", "0021AD"), detalhe("25", "010203")}));
    ASSERT_EQ(b.QuantidadeTitulos(), 2);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    ASSERT_EQ(a.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "ESPÉCIE DO TÍTULO INVÁLIDA");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[1], "TÍTULO PAGO OU BAIXADO OU PROTESTADO");
    EXPECT_EQ(a.EspecieDoc, "DS");
    EXPECT_EQ(a.CaracTitulo, tcVinculada);
    EXPECT_EQ(a.GetCarteira(), "110");
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    const TREZoTitulo& p = *b.ListadeBoletos[1];
    EXPECT_EQ(p.OcorrenciaOriginal.Tipo, 241);
    EXPECT_EQ(p.OcorrenciaOriginal.Descricao(), "25-Protestado e Baixado (Baixa por Ter Sido Protestado)");
    EXPECT_EQ(p.MotivoRejeicaoComando().Count(), 0);
    b.Cedente.CodigoCedente = "1";
    // The code in the file is compared with the component's, and the message quotes it with its
    // padding to 20 characters.
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, retorno({detalhe("02", "000000")})); }),
              "O Código de cedente do arquivo " + E("998877", 20) + " não é o mesmo do componente 1.");
    b.LayoutRemessa = c240;
    // The same kind can have a different code in each layout: 241 is code 25 when read from the
    // CNAB 400 return above, but code 19 in CNAB 240, where 25 belongs to kind 124.
    ConferirOcorrencias(b, {{c240, 25, 124, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
                            {c240, 19, 241, "19-Confirmação Recebimento Instrução de Protesto"},
                            {c400, 17, 207, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
                            {c400, 96, 18, "96-Confirma Recebimento de Instrução de Alteração do ‘Seu Número’"},
                            {c400, 10, 118, ""}});
    // Kind 118 has an empty description, but asking for its code raises an error instead of
    // returning an empty text.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.TipoOcorrenciaToCod(118); }), "Tipo de Ocorrência de Retorno não suportada!");
    auto& l = b.Banco.Layout();
    EXPECT_EQ(l.CodMotivoToDescricao(173, "99"), "Tarifa Sobre Instruções de Protesto/Sustação – Mês anterior");
    // What an unlisted reason gives depends on the kind: empty text for 247, but the reason
    // followed by "Outros Motivos" for 92.
    EXPECT_EQ(l.CodMotivoToDescricao(247, "ZZ"), "");
    EXPECT_EQ(l.CodMotivoToDescricao(92, "01"), "01 - Outros Motivos");
}

}  // namespace
