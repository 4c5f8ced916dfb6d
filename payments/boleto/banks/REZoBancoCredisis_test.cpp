/*
 * Runs one bank layout end to end: titles are composed into printed fields, a bar code and
 * remittance records, and return texts built here are read back into titles. The tests share a
 * fixture whose slip object holds the beneficiary, the list of titles and the chosen format. They
 * set LayoutRemessa or the convênio before composing, because the format and the length of the
 * convênio decide which records come out. Expected records are written as columns counted from 1,
 * while substr calls on them count from 0, so column 157 is substr(156).
 */
#include "payments/boleto/banks/REZoBancoCredisis.h"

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

// Modulo 11 with weights 2 to 9 from the right, worked out apart: a
// remainder of 0 gives "1", of 1 gives "0".
std::string DigitoCredisis(const std::string& d) {
    // For "000789" the sum is 9*2 + 8*3 + 7*4 = 70, the zeros add nothing, 70 % 11 is 4 and the
    // digit is 11 - 4 = "7". Six digits reach weight 7 at most, so the wrap after 9 matters for
    // longer input.
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // Remainders 0 and 1 need their own cases because 11 - r would give 11 and 10, two characters
    // in a one-character field.
    const int r = soma % 11;
    return r == 0 ? "1" : r == 1 ? "0" : std::to_string(11 - r);
}

// GoogleTest builds a new fixture for each test, so titles and beneficiary changes never leak from
// one test to the next. Within a test they do add up: a later remittance also holds the titles
// made earlier unless the list is cleared.
class Credisis : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobCrediSIS);
        PreencherBeneficiario(b.Cedente, "0123", "4", "12345", "6", "Cooperativa Ávila");
        // Three characters select the short CNAB 400 variant. Tests of the long one replace this
        // with seven digits.
        b.Cedente.Convenio = "456";
        b.Cedente.Modalidade = "1";
    }
    // The cast is unchecked. It holds while the billing type set in SetUp is in force, so a test
    // that switches to another bank must not call this.
    TREZoBancoCredisis& L() { return static_cast<TREZoBancoCredisis&>(b.Banco.Layout()); }
    TREZoTitulo& Titulo(const std::string& nn = "789", const std::string& carteira = "10") {
        return TituloComSacado(b, carteira, nn, "100,00");
    }
    // Three digits of bank, one check digit, four of agency, six of convênio and six of number
    // make the 20 characters; "000789" gives "09770123000456000789". Agency and convênio are fixed
    // to the values of SetUp, so the result stops matching once a test changes either.
    std::string Impresso(const std::string& nn6) { return "097" + DigitoCredisis(nn6) + "0123" "000456" + nn6; }
    std::string Remessa(const std::string& nome) { return RemessaComAmostra(b, "boleto/credisis", nome); }
    TREZoBoleto b;
};

TEST_F(Credisis, DigitoCamposImpressosECodigoDeBarras) {
    TREZoTitulo& t = Titulo();
    EXPECT_EQ(t.GetNossoNumero(), "000789");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), Impresso("000789"));
    EXPECT_EQ(L().MontarCampoLivre(t), "00000" + Impresso("000789"));
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    // The free field starts after 19 characters and fills the remaining 25: five zeros and the
    // 20-character printed number. The first four are the bank, 097, and the currency digit 9.
    ASSERT_EQ(cb.size(), 44u);
    EXPECT_EQ(cb.substr(0, 4), "0979");
    EXPECT_EQ(cb.substr(19), "00000" + Impresso("000789"));
    // Remainders 0 and 1: the first numbers from 1 that give them.
    bool zero = false, um = false;
    // Number 6 gives 6*2 = 12, remainder 1; number 14 gives 4*2 + 1*3 = 11, remainder 0. The loop
    // therefore ends after 14, and the limit of 2000 just keeps it finite should the digits stop
    // matching.
    for (int n = 1; n < 2000 && !(zero && um); ++n) {
        TREZoTitulo& x = Titulo(std::to_string(n));
        const std::string d = DigitoCredisis(x.GetNossoNumero());
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(x), d) << n;
        zero = zero || d == "1";
        um = um || d == "0";
    }
    EXPECT_TRUE(zero && um);
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0123-4/12345-6");
    EXPECT_EQ(b.Banco.MontarCampoCarteira(t), "10/1");
    // With no modalidade the slash goes too, not just the part after it.
    b.Cedente.Modalidade.clear();
    EXPECT_EQ(b.Banco.MontarCampoCarteira(t), "10");
}

TEST_F(Credisis, Remessa240CampoACampo) {
    b.LayoutRemessa = c240;
    // The first title fills the optional groups of all three segments (interest, two discounts,
    // fine, protest, message) and the second leaves them empty, so both forms of each group are
    // compared.
    TREZoTitulo& a = Titulo();
    a.EspecieDoc = "DMI";
    a.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.TipoDesconto2 = 1;
    a.ValorDesconto2 = rtl::StrToCurr("3,00");
    a.DataDesconto2 = EncodeDate(2024, 5, 10);
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.DataMulta = EncodeDate(2024, 5, 21);
    a.SetDataProtesto(EncodeDate(2024, 5, 30));
    a.Instrucao1 = "Não receber após 30 dias";
    a.Sacado().CEP = "12345-678";
    TREZoTitulo& c = Titulo("790");
    // Type 1 must come out as movement 50 in P, Q and R alike, as the loop over records 5 to 7
    // checks.
    c.OcorrenciaOriginal.Tipo = 1;
    const auto r = Registros(Remessa("dois-titulos"));
    // Two headers, three segments for each of the two titles and two trailers: 2 + 6 + 2 = 10.
    ASSERT_EQ(r.size(), 10u);
    const std::string hoje = rtl::FormatDateTime("ddmmyyyy", rtl::Date());
    // Each entry is start column, length and expected text. The time at 152 is copied from the
    // record itself because it changes from run to run; the entry keeps the list of columns
    // unbroken without fixing a value.
    ConferirLayout(r[0], {{1, 8, "09700000"}, {9, 9, B(9)}, {18, 1, "2"}, {19, 14, "11222333000181"},
                          {33, 20, D("456", 20)}, {53, 5, "00123"}, {58, 1, " "}, {59, 12, D("12345", 12)},
                          {71, 1, "6"}, {72, 1, " "}, {73, 30, E("COOPERATIVA AVILA", 30)},
                          {103, 30, E("097CENTRALCREDI", 30)}, {133, 10, B(10)}, {143, 1, "1"}, {144, 8, hoje},
                          {152, 6, r[0].substr(151, 6)}, {158, 6, "000007"}, {164, 3, "101"}, {167, 56, B(56)},
                          {223, 3, "CSP"}, {226, 15, B(15)}},
                   "header de arquivo");
    // The name is padded to 31, not 30, because "Á" takes two bytes in UTF-8 and one in Latin-1,
    // so the converted text is 30 columns wide. For the same reason a text with two accented
    // letters is padded to 42 for a 40-column field.
    ConferirLayout(r[1], {{1, 3, "097"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)},
                          {14, 3, "060"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"},
                          {34, 20, D("456", 20)}, {54, 5, "00123"}, {59, 1, " "}, {60, 12, D("12345", 12)},
                          {72, 1, "6"}, {73, 1, " "}, {74, 30, L1(E("Cooperativa Ávila", 31))}, {104, 80, B(80)},
                          {184, 8, "00000007"}, {192, 8, hoje}, {200, 41, B(41)}},
                   "header de lote");
    const std::string nn = Impresso("000789");
    // Amounts do not share one scale. The title's 100,00 is written in centavos, "10000", while
    // the interest of 1,50 and the discount of 5,00 carry four decimals, "15000" and "50000". The
    // protest date lies ten days after the due date of 20/05, which gives "1" and "10" at 221.
    ConferirLayout(r[2], {{1, 3, "097"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 5, "00123"}, {23, 1, " "}, {24, 12, D("12345", 12)}, {36, 1, "6"},
                          {37, 1, " "}, {38, 20, nn}, {58, 1, "1"}, {59, 1, "1"}, {60, 1, " "}, {61, 2, "22"},
                          {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("10000", 15)}, {101, 5, "00123"},
                          {106, 1, " "}, {107, 2, "03"}, {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "1"},
                          {119, 8, "21052024"}, {127, 15, D("150", 13) + "00"}, {142, 1, "1"}, {143, 8, "15052024"},
                          {151, 15, D("500", 13) + "00"}, {166, 30, B(30)}, {196, 25, E("SEU-1", 25)},
                          {221, 1, "1"}, {222, 2, "10"}, {224, 4, B(4)}, {228, 2, "09"}, {230, 11, B(11)}},
                   "segmento P");
    EXPECT_EQ(a.EspecieDoc, "DMI") << "o título fica como estava";
    // The CEP is split into five and three digits, and the payer's eleven-digit document is padded
    // with zeros to 15. The printed number is repeated at 213, next to the bank code.
    ConferirLayout(r[3], {{1, 15, "0970001300002Q "}, {16, 2, "01"}, {18, 1, "1"}, {19, 15, D("12345678909", 15)},
                          {34, 40, L1(E("José da Silva", 41))}, {74, 40, E("Rua A 10 ap 1", 40)},
                          {114, 15, E("Centro", 15)}, {129, 5, "12345"}, {134, 3, "678"},
                          {137, 15, L1(E("Florianópolis", 16))}, {152, 2, "SC"}, {154, 56, B(56)}, {210, 3, "097"},
                          {213, 20, nn}, {233, 8, B(8)}},
                   "segmento Q");
    // The second discount has two decimals here (3,00 is "300"), unlike the first one in segment
    // P, while the fine of 2% has four ("20000").
    ConferirLayout(r[4], {{1, 15, "0970001300003R "}, {16, 2, "01"}, {18, 1, "1"}, {19, 8, "10052024"},
                          {27, 15, D("300", 15)}, {42, 1, "0"}, {43, 23, B(23)}, {66, 1, "2"}, {67, 8, "21052024"},
                          {75, 15, D("200", 13) + "00"}, {90, 10, B(10)}, {100, 40, L1(E("Não receber após 30 dias", 42))},
                          {140, 40, B(40)}, {180, 61, B(61)}},
                   "segmento R");
    // The second title: a write-off in all three segments, no interest, discount or fine.
    for (int i = 5; i <= 7; ++i) EXPECT_EQ(r[static_cast<size_t>(i)].substr(8, 9), D(std::to_string(i - 1), 5) + "PQR"[i - 5] + " 50");
    // No interest is code "3" and no discount is code "0", both followed by zeros for date and
    // value.
    EXPECT_EQ(r[5].substr(117, 48), "3" + Z(8) + Z(15) + "0" + Z(8) + Z(15));
    EXPECT_EQ(r[5].substr(220, 3), "300");
    // The two empty groups of segment R are filled in opposite ways: the discount has a zero date
    // and a blank value, the fine a blank date and a zero value. One common filler for both would
    // break the layout.
    EXPECT_EQ(r[7].substr(17, 24), "0" + Z(8) + B(15));
    EXPECT_EQ(r[7].substr(65, 24), "1" + B(8) + Z(15));
    // The batch counts its own header and trailer with the six segments, hence 8; the file trailer
    // below counts all ten records.
    ConferirLayout(r[8], {{1, 8, "09700015"}, {9, 9, B(9)}, {18, 6, "000008"}, {24, 6, Z(6)}, {30, 17, Z(17)},
                          {47, 194, B(194)}},
                   "trailer de lote");
    ConferirLayout(r[9], {{1, 8, "09799999"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000010"}, {30, 211, B(211)}},
                   "trailer de arquivo");
}

TEST_F(Credisis, Remessa400ConvenioCurto) {
    // Three titles cover three ways to the first instruction: protest three days after the due
    // date, ten days after it, and no protest date.
    TREZoTitulo& a = Titulo();
    a.SetDataProtesto(EncodeDate(2024, 5, 23));
    a.Instrucao2 = "1";
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.25);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.Mensagem().Add("Pagar em dia");
    a.Sacado().CEP = "12345-678";
    TREZoTitulo& c = Titulo("790");
    c.SetDataProtesto(EncodeDate(2024, 5, 30));
    c.Instrucao2 = "1";
    TREZoTitulo& d = Titulo("791", "11");
    d.Instrucao2 = "1";
    d.ValorDesconto = rtl::StrToCurr("1,00");
    d.DataDesconto = EncodeDate(1999, 12, 1);
    const auto r = Registros(Remessa("convenio-curto"));
    // Header and trailer, plus a detail and a fine record for each of the three titles, including
    // those with no fine.
    ASSERT_EQ(r.size(), 8u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 4, "0123"}, {31, 1, "4"},
                          {32, 8, "00012345"}, {40, 1, "6"}, {41, 6, "000456"}, {47, 30, L1(E("COOPERATIVA ÁVILA", 31))},
                          {77, 3, "097"}, {80, 15, E("097CENTRALCRED", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 7, "0000007"},
                          {108, 287, B(287)}, {395, 6, "000001"}},
                   "header");
    const std::string nn11 = "0456" "0000789";   // a convênio of up to four characters
    // The convênio appears twice with different padding: blanks on the left at 32 ("   456") and
    // zeros inside the number at 63 ("0456"). The check digit at 74 is worked out on the six
    // digits of the number alone, without the convênio.
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "0123"}, {22, 1, "4"},
                          {23, 8, "00012345"}, {31, 1, "6"}, {32, 6, B(3) + "456"}, {38, 25, E("SEU-1", 25)},
                          {63, 11, nn11}, {74, 1, DigitoCredisis("000789")}, {75, 4, "0000"}, {79, 7, B(7)},
                          {86, 3, "001"}, {89, 13, Z(13)}, {102, 5, B(5)}, {107, 2, "10"}, {109, 2, "01"},
                          {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("10000", 13)}, {140, 3, "001"},
                          {143, 4, "0000"}, {147, 1, " "}, {148, 2, "DM"}, {150, 1, "N"}, {151, 6, "010524"},
                          {157, 4, "0301"}, {161, 13, D("25", 13)}, {174, 6, "150524"}, {180, 13, D("500", 13)},
                          {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                          {235, 37, L1(E("JOSÉ DA SILVA", 38))}, {272, 3, B(3)}, {275, 40, E("RUA A, 10, AP 1", 40)},
                          {315, 12, E("CENTRO", 12)}, {327, 8, "12345678"}, {335, 15, L1(E("FLORIANÓPOLIS", 16))},
                          {350, 2, "SC"}, {352, 40, E("PAGAR EM DIA", 40)}, {392, 2, B(2)}, {394, 1, " "},
                          {395, 6, "000002"}},
                   "detalhe");
    // The fine record belongs to the detail just before it and takes the next sequence number. A
    // fine of 2% is kind "2" with "200" in twelve columns.
    ConferirLayout(r[2], {{1, 3, "599"}, {4, 1, "2"}, {5, 6, "210524"}, {11, 12, D("200", 12)}, {23, 372, B(372)},
                          {395, 6, "000003"}},
                   "multa");
    // Ten days of protest give instruction 06 with the count "10" at 392. The three days of the
    // first title give 03 and leave those two columns blank, because that code has no separate
    // count.
    EXPECT_EQ(r[3].substr(156, 4), "0601");
    EXPECT_EQ(r[3].substr(391, 2), "10");
    // A title without a fine still gets its record, with kind "9", a zero date and a zero value.
    EXPECT_EQ(r[4].substr(3, 8), "90000000");
    // Carteira 11: no nosso número; no protest date: instruction 07; an old discount date.
    EXPECT_EQ(r[5].substr(62, 12), Z(11) + " ");
    EXPECT_EQ(r[5].substr(156, 4), "0701");
    EXPECT_EQ(d.Instrucao1, "") << "o título fica como estava";
    // The discount dated 01/12/1999 is sent as the fixed text "777777" and not as "011299".
    EXPECT_EQ(r[5].substr(173, 6), "777777");
    EXPECT_EQ(r[7], "9" + B(393) + "000008");
    // A convênio of five or six characters leaves five digits to the number: a sixth is refused.
    b.Cedente.Convenio = "12345";
    // The earlier titles are dropped so that the six-digit number is the one title composed and
    // the message can come from nothing else. The eleven columns hold six of convênio and five of
    // number.
    b.ListadeBoletos.clear();
    Titulo("123456");
    EXPECT_EQ(MensagemDoErro([&] { Remessa("recusa"); }), "Tamanho Máximo do Nosso Número é: 5");
}

TEST_F(Credisis, Remessa400ConvenioLongo) {
    b.Cedente.Convenio = "1234567";
    TREZoTitulo& a = Titulo();
    a.SetDataProtesto(EncodeDate(2024, 5, 25));
    // Instructions filled in by the user win over the protest date: the record carries "0802" and
    // the day columns at 392 stay blank, although the protest date is five days after the due
    // date.
    a.Instrucao1 = "08";
    a.Instrucao2 = "02";
    const auto r = Registros(Remessa("convenio-longo"));
    ASSERT_EQ(r.size(), 4u);
    // The long convênio does not fit the six columns at 41, so these are zeros and the seven
    // digits move to 130-136.
    EXPECT_EQ(r[0].substr(40, 6), "000000");
    EXPECT_EQ(r[0].substr(107, 29), B(22) + "1234567");
    // The number takes 17 columns, "0000" + "1234567" + "000789", and the next field starts right
    // behind it at 81, with no column for a check digit.
    ConferirCampos(r[1], {{1, "702"}, {32, "1234567"}, {39, E("SEU-1", 25)}, {64, D("1234567000789", 17)},
                          {81, "0000" + B(7) + "001" + Z(7)}, {157, "0802"}, {392, "  "}},
                   "detalhe longo");
    // The detail was compared by chosen fields, which says nothing about its length, so the width
    // is checked apart.
    for (const auto& reg : r) EXPECT_EQ(reg.size(), 400u);
}

std::string Retorno240Credisis() {
    Linha h(240);
    h.Em(1, "09700000").Em(18, "2").Em(19, "11222333000181").Em(33, "000000456").Em(53, "00123").Em(58, "4")
        .Em(59, "000000012345").Em(71, "6").Em(73, "COOPERATIVA AVILA").Em(143, "2").Em(144, "21052024")
        .Em(158, "000034");
    Linha lote(240);
    lote.Em(1, "09700011T01");
    // A segment U ahead of the first T has no title to belong to. Its 999,99 must neither create a
    // title nor reach one.
    Linha u0(240);
    u0.Em(1, "0970001300001U").Em(78, D("99999", 15));
    // The reasons start at 214 in slots of two columns. The second slot is blank on purpose: the
    // reader has to go on past it to find "30".
    Linha t(240);
    t.Em(1, "0970001300002T 06").Em(52, "000789").Em(58, "1").Em(59, "NF123").Em(74, "20052024")
        .Em(82, D("10000", 15)).Em(106, "SEU-1").Em(199, D("150", 15)).Em(214, "04  30");
    Linha u(240);
    u.Em(1, "0970001300003U 06").Em(18, D("50", 15)).Em(33, D("200", 15)).Em(48, D("100", 15)).Em(63, D("10", 15))
        .Em(78, D("9760", 15)).Em(108, D("25", 15)).Em(123, D("5", 15)).Em(138, "21052024").Em(146, "00000000");
    // This T has no U behind it and no document number, yet it must still come back as a title.
    Linha t2(240);
    t2.Em(1, "0970001300004T 03").Em(52, "000790").Em(214, "08");
    Linha fim(240);
    fim.Em(1, "09700015");
    Linha arq(240);
    arq.Em(1, "09799999");
    return h.s + "\r\n" + lote.s + "\r\n" + u0.s + "\r\n" + t.s + "\r\n" + u.s + "\r\n" + t2.s + "\r\n" + fim.s +
           "\r\n" + arq.s + "\r\n";
}

TEST_F(Credisis, Retorno240) {
    LerRetornoTexto(b, Retorno240Credisis());
    EXPECT_EQ(b.NumeroArquivo, 34);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.GetNossoNumero(), "000789");
    EXPECT_EQ(t.GetCarteira(), "01");
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
    // Two reasons out of the slots "04", blank and "30".
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "Compensacao eletronica");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "Liquidação no Guichê de Caixa em cheque");
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(0.5));
    EXPECT_EQ(t.ValorDesconto, rtl::StrToCurr("2,00"));
    EXPECT_EQ(t.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(t.ValorIOF, rtl::StrToCurr("0,10"));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("97,60"));
    EXPECT_EQ(t.ValorOutrasDespesas, rtl::StrToCurr("0,25"));
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("0,05"));
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    // The zeros at 146 mean no credit date, so the field keeps its initial 0.
    EXPECT_EQ(t.DataCredito, 0);
    TREZoTitulo& r = *b.ListadeBoletos[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(r.NumeroDocumento, "000790");   // a blank document number takes the nosso número
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "Nosso numero invalido");
    // Refusals.
    b.Cedente.SetCNPJCPF("12.345.678/0001-95");
    // The file still carries 11222333000181, so changing the beneficiary's document is enough to
    // have it refused.
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno240Credisis()); }), "CNPJ\\CPF do arquivo inválido");
    std::string outro = Retorno240Credisis();
    outro.replace(0, 3, "756");
    // The beneficiary's document still differs here, so getting the bank's message shows that the
    // bank code is checked first.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240(DividirLinhas(outro)); }),
              "retorno.retnãoé um arquivo de retorno do CrediSIS");
    // With this flag the header supplies the beneficiary, and the file refused above for its
    // document is accepted.
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, Retorno240Credisis());
    EXPECT_EQ(b.Cedente.Convenio, "456");
    EXPECT_EQ(b.Cedente.Nome, "COOPERATIVA AVILA");
}

// Both variants share the columns from 107 on. Before them the long one moves the title's own
// number from 38 to 39, the nosso número from 63 (eleven digits) to 71 (ten) and the reason from
// 81 to 87; the convênio goes from 41 to 150.
std::string Retorno400Credisis(bool longo) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "0123").Em(31, "4").Em(32, "00012345").Em(40, "6").Em(47, "COOPERATIVA")
        .Em(77, "097").Em(95, "210524").Em(101, "0000034");
    if (longo) h.Em(150, "1234567"); else h.Em(41, "000456");
    Linha d(400);
    d.Em(1, longo ? "7" : "1").Em(longo ? 39 : 38, "SEU-1").Em(107, "1006").Em(111, "220524").Em(117, "NF123")
        .Em(147, "200524").Em(153, D("10000", 13)).Em(176, "230524").Em(182, D("150", 7)).Em(254, D("9850", 13));
    if (longo) d.Em(71, "0000000789"); else d.Em(63, "00000000789");
    Linha rej(400);
    rej.Em(1, longo ? "7" : "1").Em(107, "1003").Em(longo ? 87 : 81, "67");
    if (longo) rej.Em(71, "0000000790"); else rej.Em(63, "00000000790");
    Linha fim(400);
    fim.Em(1, "9");
    return h.s + "\r\n" + d.s + "\r\n" + rej.s + "\r\n" + fim.s + "\r\n";
}

TEST_F(Credisis, Retorno400NasDuasFormas) {
    // Both passes use the same slip object, so the count of two titles on the second pass also
    // shows that reading replaces the list.
    for (const bool longo : {false, true}) {
        b.Cedente.Convenio = longo ? "1234567" : "456";
        LerRetornoTexto(b, Retorno400Credisis(longo));
        // The file holds numbers of ten or eleven digits, so the limit of six has to be back in
        // place once reading ends.
        EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 6) << longo;
        EXPECT_EQ(b.NumeroArquivo, 34);
        ASSERT_EQ(b.ListadeBoletos.size(), 2u) << longo;
        TREZoTitulo& t = *b.ListadeBoletos[0];
        EXPECT_EQ(t.SeuNumero, E("SEU-1", 25));
        EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
        EXPECT_EQ(t.CodigoLiquidacao, longo ? "06" : "6");
        EXPECT_EQ(t.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
        // Compared as an integer because the variants carry the number with different zero
        // padding.
        EXPECT_EQ(rtl::StrToInt64(t.GetNossoNumero()), 789);
        EXPECT_EQ(t.GetCarteira(), "10");
        EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 23));
        EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
        EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("98,50"));
        TREZoTitulo& r = *b.ListadeBoletos[1];
        EXPECT_EQ(r.OcorrenciaOriginal.Tipo, 137);
        EXPECT_EQ(r.MotivoRejeicaoComando()[0], "67");
        EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "66-Título/carne rejeitado");
    }
    // A wrong bank and an account of another beneficiary; the size comes back either way.
    std::string outro = Retorno400Credisis(true);
    // Offset 76 is column 77, the bank code of the header. The convênio is still the seven-digit
    // one of the last pass, which fits the long text used here.
    outro.replace(76, 3, "748");
    b.NomeArqRetorno = "retorno.ret";
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(outro)); }),
              "retorno.retnão é um arquivo de retorno do CrediSIS");
    b.Cedente.SetConta("999");
    EXPECT_THROW(LerRetornoTexto(b, Retorno400Credisis(true)), EREZoBoleto);
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 6);
}

TEST_F(Credisis, Tabelas) {
    // Each row is format, code in the file, occurrence type and the description of that type. Code
    // 99 is in neither table and falls to type 218.
    ConferirOcorrencias(b, {{c240, 2, 246, "02 – Entrada confirmada"},
                            {c240, 17, 211, "17 – Liquidação Após Baixa ou Liquidação Título Não Registrado"},
                            {c240, 99, 218, "02 – Entrada confirmada"},
                            {c400, 3, 137, "03-Comando recusado"},
                            {c400, 97, 226, "24-Sustar Protesto"},
                            {c400, 44, 133, "44-Título pago com cheque devolvido"},
                            {c400, 99, 218, "02-Confirmação de Entrada de Título"}});
    TREZoBancoClass& l = b.Banco.Layout();
    // The same type and reason can mean different things in each format, so LayoutRemessa must be
    // set before a lookup: type 113 with reason 15 is "Protestado" here and "Título Excluído"
    // under c240.
    b.LayoutRemessa = c400;
    // Codes do not map one to one: type 180 is written as 97, but reading 97 gives type 226, which
    // is described under 24.
    EXPECT_EQ(l.TipoOcorrenciaToCod(180), "97");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(180), "97-Despesas de Sustação de Protesto");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(113, 15), "15-Protestado");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(288, 52), "52-Reembolso de título vendor ou descontado");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 16), "16-Por alteração do código do cedente");
    b.LayoutRemessa = c240;
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(113, 15), "15-Título Excluído");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(113, 1), "Por saldo");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 99), "Contrato inexistente");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(173, 20), "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco");
    // A reason that is not listed, or a type that has no reasons, gives an empty text and no
    // error.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 70), "");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(218, 1), "");
}

}  // namespace
