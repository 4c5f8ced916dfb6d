/*
 * Checks the Santander layout by writing remittances and reading returns, then comparing fixed
 * positions of the records with texts worked out beforehand. The fixture holds one TREZoBoleto
 * with a sample beneficiary; a test picks CNAB 400 or CNAB 240 through b.LayoutRemessa, adds
 * titles and either writes them with Remessa or feeds hand-built lines to Ler. Expected values
 * depend on the fixture's agency, account and transmission code, so changing those moves many
 * assertions at once. Several tests also check that writing leaves the titles as they were and
 * that a file of another bank is refused. The last test stands apart and covers the number parser
 * shared by the return readers.
 */
#include "payments/boleto/banks/REZoBancoSantander.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Each test gets a fresh TREZoBoleto in CNAB 400 or 240 form, set up for Santander. Settings
// changed inside a test, such as VersaoDF or LerNossoNumeroCompleto, hold until that test ends, so
// the order of statements within a test matters.
class Santander : public rtl::test::TempFolderTest {
protected:
    // The base SetUp runs first, then the layouts are registered, and after that the bank is
    // chosen and the beneficiary filled. The transmission code is built from the same numbers as
    // the other fields, 1234 for the agency and 1234567 for the beneficiary code, so its parts can
    // be recognised in the records.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobSantander);
        TREZoCedente& c = b.Cedente;
        PreencherBeneficiario(c, "1234", "5", "12345678", "9", "Comercio Avila Ltda");
        c.CodigoCedente = "1234567";
        c.CodigoTransmissao = "123400001234567";
        c.Modalidade = "101";
        c.Cidade = "São Paulo";
        c.CEP = "1310100";
    }
    // The cast is unchecked: it holds because SetUp selected cobSantander. A test that switched
    // the bank could not go on using L().
    TREZoBancoSantander& L() { return static_cast<TREZoBancoSantander&>(b.Banco.Layout()); }
    // Adds a title of carteira 101 with the sample payer. The default amount of 100,00 counts in
    // the totals, as in the CNAB 400 trailer, where 300,00 and a defaulted title give 400,00.
    TREZoTitulo& Titulo(const std::string& nn, const std::string& valor = "100,00") {
        return TituloComSacado(b, "101", nn, valor);
    }
    std::string Remessa(const std::string& nome) { return RemessaComAmostra(b, "boleto/santander", nome); }
    void Ler(const std::string& texto) { LerRetornoTexto(b, texto); }
    TREZoBoleto b;
};

// Gives today's date as the headers carry it: eight digits in CNAB 240, six in CNAB 400.
std::string HojeSantander(bool ano4) { return rtl::FormatDateTime(ano4 ? "ddmmyyyy" : "ddmmyy", rtl::Date()); }

// Digits worked out by hand (modulo 11, weights 2 to 9 from the right).
TEST_F(Santander, DigitoCampoLivreECamposImpressos) {
    // For 1234 the sum is 4*2 + 3*3 + 2*4 + 1*5 = 30, remainder 8, digit 3. 123456789012 tells the
    // layouts apart: CNAB 400 sums 6789012 to 197, remainder 10, digit 1, while CNAB 240 sums
    // twelve digits to 272, remainder 8, digit 3. The weights start again at 2 after 9.
    struct Caso {
        TREZoLayoutRemessa layout;
        const char *nn, *digito;
    } casos[] = {{c400, "1234", "3"}, {c240, "1234", "3"}, {c400, "123456789012", "1"},
                 {c240, "123456789012", "3"}, {c400, "7", "8"}};
    for (const auto& c : casos) {
        b.LayoutRemessa = c.layout;
        TREZoTitulo& t = Titulo(c.nn);
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digito) << c.nn;
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), D(c.nn, 12) + " " + c.digito);
        // The parts are 1 + 7 + 13 + 1 + 3 = 25 digits. The thirteen are the number filled to
        // twelve plus its digit, so a digit of the wrong layout would show here as well as in the
        // printed field.
        EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(t), "9" "1234567" + D(c.nn, 12) + c.digito + "0" "101");
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        ASSERT_EQ(cb.size(), 44u);
        EXPECT_EQ(cb.substr(0, 3), "033");
    }
    b.LayoutRemessa = c400;
    // With VersaoDF at V1 the digit disappears from the printed number, and the thirteen positions
    // of the free field are filled by the number alone. Moving to 1.2 afterwards keeps that
    // setting from reaching the checks below.
    b.Configuracoes.WebService.VersaoDF = "V1";
    TREZoTitulo& v1 = Titulo("1234");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(v1), "000000001234");
    EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(v1).substr(8, 13), "0000000001234");
    b.Configuracoes.WebService.VersaoDF = "1.2";
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(v1), "1234-5/1234567");
    // Carteira 5 is read as 101; the title keeps its own.
    TREZoTitulo& t5 = TituloComSacado(b, "5", "1", "1,00");
    // The field is built before the carteira is read, so that a translation to 101 written back
    // into the title would be caught by the next line.
    b.Banco.MontarCampoNossoNumero(t5);
    EXPECT_EQ(t5.GetCarteira(), "005");
    EXPECT_EQ(L().CarteiraEfetiva(t5), "101");
    EXPECT_EQ(L().CodigoTipoCobranca(t5), "5");
    // The collection kind depends on who issues the slip as well as on the carteira: the same
    // title goes from 5 to 1 once the bank issues it.
    b.Cedente.ResponEmissao = tbBancoEmite;
    EXPECT_EQ(L().CodigoTipoCobranca(t5), "1");
    // A beneficiary code too long for the free field refuses the title.
    b.Cedente.CodigoCedente = "123456789";
    // Nine digits in place of seven would make the free field 27 digits long, so building the bar
    // code must throw instead of cutting the code.
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t5), EREZoBoleto);
}

// Two titles: one with a fine, a protest three days after the due date,
// four message lines and a PIX key; one without any of them.
TEST_F(Santander, Remessa400CampoACampo) {
    b.Cedente.PIX.TipoChavePIX = tchCelular;
    b.Cedente.PIX.Chave = "+5548999990000";
    TREZoTitulo& a = Titulo("1234", "300,00");
    // The fine of 2.0 is expected as 0200 at position 79, two decimals without a separator, with 4
    // before it at position 78 and its date at 102.
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.DataMulta = EncodeDate(2024, 5, 21);
    // The due date is 20 May, so the protest date of 23 May becomes 03 at position 392. It also
    // puts 06 in the second instruction, after the title's own 02, although Instrucao2 is never
    // set on the title.
    a.SetDataProtesto(EncodeDate(2024, 5, 23));
    a.Instrucao1 = "02";
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.1);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.DataAbatimento = EncodeDate(1999, 1, 1);
    a.QtdeParcelas = 1;
    a.RetornoWeb().DadosRet.TituloRet.TxId = "TX123";
    for (const char* m : {"Linha um", "Não receber após", "três", "quatro"}) a.Mensagem().Add(m);
    TREZoTitulo& c = Titulo("7");
    // Carteira 201 gives collection kind 6 at position 108, and the agency field at 143 is
    // expected as zeros, where the first title has 12345. The species XX has no code and is
    // written as it stands in CNAB 400; the CNAB 240 test expects the same species to be refused.
    c.SetCarteira("201");
    c.EspecieDoc = "XX";
    const auto r = Registros(Remessa("dois-titulos"));
    // Four messages need two type 2 records, since one holds three lines, and a title without
    // messages still gets one. The type 8 record follows both titles because the PIX key belongs
    // to the beneficiary. That makes 1 + 4 + 3 + 1 = 9.
    ASSERT_EQ(r.size(), 9u);   // header; 1 2 2 8; 1 2 8; trailer
    // Each entry is a position counted from 1, a length and the expected text. The entries run
    // without a gap up to position 400, so a field of the wrong width shows up as a mismatch in
    // those after it.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, D("123400001234567", 20)},
                          {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "033"}, {80, 15, E("SANTANDER", 15)},
                          {95, 6, HojeSantander(false)}, {101, 16, Z(16)}, {117, 275, B(275)}, {392, 3, "000"},
                          {395, 6, "000001"}},
                   "header");
    // The transmission code stands here at position 18 followed by zeros, whereas the header has
    // it at 27 with the zeros in front. Positions 384 and 385 hold the last digit of the account,
    // 8, and its check digit, 9.
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, "12340000123456700000"},
                          {38, 25, E("SEU-1", 25)}, {63, 7, "0001234"}, {70, 1, "3"}, {71, 6, "000000"},
                          {77, 1, " "}, {78, 1, "4"}, {79, 4, "0200"}, {83, 2, "00"}, {85, 13, Z(13)}, {98, 4, B(4)},
                          {102, 6, "210524"}, {108, 1, "5"}, {109, 2, "01"}, {111, 10, E("NF123", 10)},
                          {121, 6, "200524"}, {127, 13, D("30000", 13)}, {140, 3, "033"}, {143, 5, "12345"},
                          {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "02"}, {159, 2, "06"},
                          {161, 13, D("10", 13)}, {174, 6, "150524"}, {180, 13, D("500", 13)}, {193, 13, Z(13)},
                          {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, D("12345678909", 14)},
                          {235, 40, MaiusculasLatin1(E(L1("José da Silva"), 40))}, {275, 40, E("RUA A 10", 40)},
                          {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                          {335, 15, MaiusculasLatin1(E(L1("Florianópolis"), 15))}, {350, 2, "SC"}, {352, 30, B(30)},
                          {382, 2, " I"}, {384, 1, "8"}, {385, 1, "9"}, {386, 6, B(6)}, {392, 2, "03"},
                          {394, 1, " "}, {395, 6, "000002"}},
                   "detalhe");
    // The message records differ in their three texts and the sequence number; the rest is fixed.
    // Unused lines are blank, but the line codes 01, 02 and 02 before them stay.
    auto mensagem = [](const std::string& l1, const std::string& l2, const std::string& l3, const char* seq) {
        return std::vector<teste::Campo>{{1, 1, "2"},         {2, 16, B(16)},   {18, 20, D("123400001234567", 20)},
                                         {38, 10, B(10)},     {48, 2, "01"},    {50, 50, E(l1, 50)},
                                         {100, 2, "02"},      {102, 50, E(l2, 50)}, {152, 2, "02"},
                                         {154, 50, E(l3, 50)}, {204, 179, B(179)}, {383, 1, "I"},
                                         {384, 1, "8"},       {385, 1, "9"},    {386, 9, B(9)},
                                         {395, 6, seq}};
    };
    ConferirLayout(r[2], mensagem("LINHA UM", "NAO RECEBER APOS", "TRES", "000003"), "mensagens 1-3");
    ConferirLayout(r[3], mensagem("QUATRO", "", "", "000004"), "mensagens 4-6");
    // The amount of 300,00 appears twice, at positions 7 and 25. The kind at position 43 is 3 for
    // a mobile phone key, and the title's TxId follows the key at 121.
    ConferirLayout(r[4], {{1, 1, "8"}, {2, 2, "01"}, {4, 2, "01"}, {6, 1, "2"}, {7, 13, D("30000", 13)},
                          {20, 5, Z(5)}, {25, 13, D("30000", 13)}, {38, 5, Z(5)}, {43, 1, "3"},
                          {44, 77, E("+5548999990000", 77)}, {121, 35, E("TX123", 35)}, {156, 239, B(239)},
                          {395, 6, "000005"}},
                   "PIX");
    // With no fine, protest or instructions these positions hold zeros rather than blanks. The
    // number 7 gives 7*2 = 14, remainder 3, digit 8, hence 00000078 at position 63.
    ConferirCampos(r[5], {{63, "00000078"}, {78, "0000000"}, {102, "000000"}, {108, "6"}, {143, "00000"},
                          {148, "XX"}, {157, "0000"}, {392, "00"}, {395, "000006"}},
                   "detalhe simples");
    ConferirLayout(r[6], mensagem("", "", "", "000007"), "mensagens vazias");
    // The trailer carries the record count, 9, the total of 300,00 + 100,00 in cents, and its own
    // sequence number, which equals the count because it is the last record.
    EXPECT_EQ(r[8], "9" "000009" + D("40000", 13) + Z(374) + "000009");
    for (const auto& reg : r) EXPECT_EQ(reg.size(), 400u);
    EXPECT_EQ(a.Instrucao1, "02");
    EXPECT_EQ(a.Instrucao2, "") << "o título fica como estava";
    EXPECT_EQ(a.GetCarteira(), "101");
    // Writing the same titles a second time must give the same records, which fails if a counter,
    // a total or an instruction survives the first run. The comparison starts at 1 and leaves out
    // the header.
    const auto r2 = Registros(Remessa("dois-titulos-de-novo"));
    for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r2[i], r[i]) << i;
}

// Two registrations (the first with a fine and the PIX key) and a write-off.
TEST_F(Santander, Remessa240CampoACampo) {
    b.LayoutRemessa = c240;
    b.Cedente.PIX.TipoChavePIX = tchEmail;
    b.Cedente.PIX.Chave = "pix@avila.com.br";
    b.Cedente.TipoCarteira = tctRegistrada;
    TREZoTitulo& a = Titulo("1234", "300,00");
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    // The same 2.0 now stands for a fixed amount: segment R is expected to carry kind 1 and 200,
    // that is 2,00, in fifteen digits.
    a.MultaValorFixo = true;
    a.DataMulta = EncodeDate(2024, 5, 21);
    a.SetDataProtesto(EncodeDate(2024, 5, 25));
    a.Instrucao1 = "1";
    // The write-off date lies 30 days after the due date of 20 May, which is the 30 expected at
    // position 226 of segment P.
    a.DataBaixa = EncodeDate(2024, 6, 19);
    a.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.TipoDesconto2 = 1;
    a.ValorDesconto2 = rtl::StrToCurr("3,00");
    a.DataDesconto2 = EncodeDate(2024, 5, 18);
    a.Sacado().CEP = "01310-100";
    // Segment R takes the first two messages and segment S the third, so three lines are needed to
    // reach both.
    for (const char* m : {"um", "dois", "tres"}) a.Mensagem().Add(m);
    a.RetornoWeb().DadosRet.TituloRet.TxId = "TX1";
    TREZoTitulo& c = Titulo("7");
    c.EspecieDoc = "NP";
    TREZoTitulo& d = Titulo("8");
    d.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    const auto r = Registros(Remessa("tres-titulos"));
    // The first title needs segment R for its fine, second discount and messages; the second has
    // none of these and goes without it but keeps Y and S. The write-off takes P alone. Ten
    // segments, two headers and two trailers make 14.
    ASSERT_EQ(r.size(), 14u);   // 2 headers, P Q R Y S, P Q Y S, P, 2 trailers
    ConferirLayout(r[0], {{1, 3, "033"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 8, B(8)}, {17, 1, "2"},
                          {18, 15, D("11222333000181", 15)}, {33, 15, "123400001234567"}, {48, 25, B(25)},
                          {73, 30, E("Comercio Avila Ltda", 30)}, {103, 30, E("BANCO SANTANDER", 30)},
                          {133, 10, B(10)}, {143, 1, "1"}, {144, 8, HojeSantander(true)}, {152, 6, B(6)},
                          {158, 6, "000007"}, {164, 3, "040"}, {167, 74, B(74)}},
                   "header de arquivo");
    ConferirLayout(r[1], {{1, 3, "033"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)},
                          {14, 3, "030"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, D("11222333000181", 15)},
                          {34, 20, B(20)}, {54, 15, "123400001234567"}, {69, 5, B(5)},
                          {74, 30, E("Comercio Avila Ltda", 30)}, {104, 80, B(80)}, {184, 8, "00000007"},
                          {192, 8, HojeSantander(true)}, {200, 41, B(41)}},
                   "header de lote");
    // Builds the first seventeen positions shared by the segments: bank, batch, record type,
    // sequence within the batch, segment letter and movement. The sequence runs on across titles,
    // so the write-off's segment P is number 10.
    auto inicio = [](int seq, const char* seg, const char* mov) {
        return std::vector<teste::Campo>{{1, 3, "033"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, D(std::to_string(seq), 5)},
                                         {14, 1, seg},  {15, 1, " "},   {16, 2, mov}};
    };
    // Position 221 reads 1052: protest code 1 from Instrucao1, 05 days from 20 to 25 May, then
    // write-off code 2, which is also what the second title gets with both instructions empty. The
    // nosso número takes thirteen positions, twelve and the digit.
    auto p = inicio(1, "P", "01");
    p.insert(p.end(), {{18, 4, "1234"}, {22, 1, "5"}, {23, 9, "012345678"}, {32, 1, "9"}, {33, 9, "012345678"},
                       {42, 1, "9"}, {43, 2, B(2)}, {45, 13, "0000000012343"}, {58, 1, "1"}, {59, 1, "1"},
                       {60, 1, "1"}, {61, 2, B(2)}, {63, 15, E("NF123", 15)}, {78, 8, "20052024"},
                       {86, 15, D("30000", 15)}, {101, 4, "0000"}, {105, 1, "0"}, {106, 1, " "}, {107, 2, "02"},
                       {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "1"}, {119, 8, "21052024"},
                       {127, 15, D("150", 15)}, {142, 1, "0"}, {143, 8, Z(8)}, {151, 15, Z(15)}, {166, 15, Z(15)},
                       {181, 15, Z(15)}, {196, 25, E("SEU-1", 25)}, {221, 4, "1052"}, {225, 1, "0"},
                       {226, 2, "30"}, {228, 2, "00"}, {230, 11, B(11)}});
    ConferirLayout(r[2], p, "P");
    auto q = inicio(2, "Q", "01");
    q.insert(q.end(), {{18, 1, "1"}, {19, 15, D("12345678909", 15)}, {34, 40, E(L1("José da Silva"), 40)},
                       {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)}, {129, 5, "01310"},
                       {134, 3, "100"}, {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "0"},
                       {155, 15, Z(15)}, {170, 40, B(40)}, {210, 12, Z(12)}, {222, 19, B(19)}});
    ConferirLayout(r[3], q, "Q");
    auto rr = inicio(3, "R", "01");
    rr.insert(rr.end(), {{18, 1, "1"}, {19, 8, "18052024"}, {27, 15, D("300", 15)}, {42, 1, "0"}, {43, 8, Z(8)},
                         {51, 15, Z(15)}, {66, 1, "1"}, {67, 8, "21052024"}, {75, 15, D("200", 15)},
                         {90, 10, B(10)}, {100, 40, E("um", 40)}, {140, 40, E("dois", 40)}, {180, 61, B(61)}});
    ConferirLayout(r[4], rr, "R");
    auto y = inicio(4, "Y", "01");
    y.insert(y.end(), {{18, 2, "03"}, {20, 61, B(61)}, {81, 1, "4"}, {82, 77, E("pix@avila.com.br", 77)},
                       {159, 35, E("TX1", 35)}, {194, 47, B(47)}});
    ConferirLayout(r[5], y, "Y-03");
    auto s = inicio(5, "S", "01");
    s.insert(s.end(), {{18, 1, "2"}, {19, 200, E("tres", 200)}, {219, 22, B(22)}});
    ConferirLayout(r[6], s, "S");
    ConferirCampos(r[7], {{9, "00006P"}, {107, "12"}, {118, "3" + Z(8) + Z(15)}, {221, "0002"}, {226, "00"}}, "P 2");
    EXPECT_EQ(r[8].substr(8, 6), "00007Q");
    EXPECT_EQ(r[9].substr(8, 6), "00008Y");
    EXPECT_EQ(r[10].substr(8, 6), "00009S");
    EXPECT_EQ(r[11].substr(8, 9), "00010P 02") << "a baixa leva só o segmento P";
    // The batch trailer counts the ten segments plus the batch header and trailer, 12. The file
    // trailer adds its own two records, 14.
    ConferirLayout(r[12], {{1, 3, "033"}, {4, 4, "0001"}, {8, 1, "5"}, {9, 9, B(9)}, {18, 6, "000012"},
                           {24, 217, B(217)}},
                   "trailer de lote");
    ConferirLayout(r[13], {{1, 3, "033"}, {4, 4, "9999"}, {8, 1, "9"}, {9, 9, B(9)}, {18, 6, "000001"},
                           {24, 6, "000014"}, {30, 211, B(211)}},
                   "trailer de arquivo");
    EXPECT_EQ(a.Instrucao2, "") << "o título fica como estava";
    const auto r2 = Registros(Remessa("tres-titulos-de-novo"));
    ASSERT_EQ(r2.size(), r.size());
    for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r2[i], r[i]) << i;

    // A species or a write-off code the bank does not take refuses the file.
    struct Recusa {
        // Both cases are legal titles but for one field, so the message shows which check refused
        // them. The list is emptied before each case, otherwise the titles of the earlier one
        // would be written first.
        const char *especie, *instrucao2, *mensagem;
    } recusas[] = {{"XX", "", "Espécie de documento informada incorretamente!"},
                   {"DM", "7", "Código de Baixa/Devolução informado incorretamente!"}};
    for (const auto& x : recusas) {
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo("1");
        t.EspecieDoc = x.especie;
        t.Instrucao2 = x.instrucao2;
        rtl::TMemoryStream m;
        try {
            b.GerarRemessaStream(1, m);
            // FAIL returns from the test and throws nothing, so reaching it cannot be mistaken for
            // the expected exception.
            FAIL() << x.mensagem;
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), x.mensagem);
        }
    }
}

// Wraps the given details in a header and a trailer, with CRLF after each line. Em places text at
// a position counted from 1. The 042000001 at position 392 is the file number, 042, followed by
// the record's sequence number.
std::string RetornoSantander400(const std::vector<std::string>& detalhes) {
    std::string f = Linha(400)
                        .Em(1, "02RETORNO01COBRANCA")
                        .Em(47, E("COMERCIO AVILA LTDA", 30))
                        .Em(77, "033SANTANDER")
                        .Em(95, "170524")
                        .Em(109, "123456789")
                        .Em(392, "042000001")
                        .s +
                    "\r\n";
    for (const auto& d : detalhes) f += d + "\r\n";
    return f + Linha(400).Em(1, "9").s + "\r\n";
}

TEST_F(Santander, Retorno400) {
    // Some texts overlap on purpose: 51720052 at position 108, with 24 written over its end at
    // 115, reads as carteira 5, occurrence 17 and date 200524. The reasons at 137 and 140 are 001
    // and 002, and the blank third slot must add no reason.
    const std::string d1 = Linha(400, '0')
                               .Em(1, "102")
                               .Em(4, "11222333000181")
                               .Em(18, "1234")
                               .Em(22, "01234567")
                               .Em(38, E("SEU-1", 25))
                               .Em(63, "00012343")
                               .Em(108, "51720052")
                               .Em(115, "24")
                               .Em(117, E("NF123", 10))
                               .Em(135, "03001002   ")
                               .Em(147, "200524")
                               .Em(153, D("15075", 13))
                               .Em(174, "01")
                               .Em(202, D("100", 13))
                               .Em(267, D("50", 13))
                               .Em(294, "N")
                               .Em(296, "220524")
                               .Em(302, E("JOSE DA SILVA", 36))
                               .Em(384, "89")
                               .s;
    const std::string d2 = Linha(400, '0').Em(1, "102").Em(63, "00000078").Em(109, "35").s;
    Ler(RetornoSantander400({d1, d2}));
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 17));
    // The file's credit date is expected as the header date, 17 May; the title keeps its own
    // credit date, 22 May, from position 296.
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 17));
    EXPECT_EQ(b.Cedente.CodigoCedente, "123456789");
    EXPECT_EQ(b.Cedente.GetConta(), "00012345678");
    ASSERT_EQ(b.QuantidadeTitulos(), 2);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    // Positions 63 to 70 hold 00012343. Normally the last digit is dropped as the check digit;
    // with LerNossoNumeroCompleto, used further down, the eight digits are kept and filled to
    // twelve.
    EXPECT_EQ(a.GetNossoNumero(), "000000001234");
    // The return codes are read per layout: 17 is type 207 here and 206 in CNAB 240, as the table
    // test shows.
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, 207) << "17 em CNAB 400";
    EXPECT_EQ(b.Banco.TipoOcorrenciaToDescricao(207), "17-Liquidado em Cartório");
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 20));
    ASSERT_EQ(a.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(a.MotivoRejeicaoComando()[0], "001");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "001-NOSSO NUMERO NAO NUMERICO");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[1], "002 - Outros Motivos");
    EXPECT_EQ(a.EspecieDoc, "DM");
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    // The amounts at positions 202 and 267, 1,00 and 0,50, reach the title as one interest of
    // 1,50.
    EXPECT_EQ(a.ValorMoraJuros, rtl::Currency::FromDouble(1.5));
    EXPECT_EQ(a.Aceite, 1);
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(rtl::Trim(a.Sacado().NomeSacado), "JOSE DA SILVA");
    EXPECT_EQ(b.ListadeBoletos[1]->OcorrenciaOriginal.Tipo, 282) << "DDA reconhecido";
    b.LerNossoNumeroCompleto = true;
    Ler(RetornoSantander400({d1}));
    EXPECT_EQ(b.ListadeBoletos[0]->GetNossoNumero(), "000000012343");
    // Another bank: refused before anything changes.
    std::string outro = RetornoSantander400({d1});
    // Offset 76 is position 77 of the header, where the bank number stands.
    outro.replace(76, 3, "341");
    try {
        // The reader is called directly, without the Ler helper. The title from the reading before
        // must still be in the list afterwards, which shows that the bank is checked before the
        // list is cleared.
        L().LerRetorno400(DividirLinhas(outro));
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "retorno.retnão é um arquivo de retorno do BANCO SANTANDER");
    }
    EXPECT_EQ(b.QuantidadeTitulos(), 1);
}

TEST_F(Santander, Retorno240ComPIX) {
    b.LayoutRemessa = c240;
    const std::string h = Linha(240)
                              .Em(1, "03300000")
                              .Em(17, "2")
                              .Em(18, D("11222333000181", 15))
                              .Em(33, "12345012345678")
                              .Em(47, "9")
                              .Em(53, "123456789")
                              .Em(73, E("COMERCIO AVILA LTDA", 30))
                              .Em(143, "2")
                              .Em(144, "17052024")
                              .Em(158, "000042")
                              .s;
    // The reasons at position 209 are slots of two characters: 08, 00, blank, 48, 00. Zeros and
    // blanks are no reasons, so two remain. Position 41 holds the thirteen digits of the number
    // with its check digit last.
    const std::string t = Linha(240)
                              .Em(1, "0330001300001T 03")
                              .Em(41, "0000000012343")
                              .Em(54, "5")
                              .Em(55, E("NF123", 15))
                              .Em(70, "20052024")
                              .Em(78, D("15075", 15))
                              .Em(101, E("SEU-1", 25))
                              .Em(128, "1")
                              .Em(129, D("12345678909", 15))
                              .Em(144, E("JOSE DA SILVA", 40))
                              .Em(194, D("250", 15))
                              .Em(209, "0800  4800")
                              .s;
    const std::string u = Linha(240, '0').Em(1, "0330001300002U 03").Em(93, D("14825", 15)).Em(154, B(87)).s;
    // The Y-03 line names no title; it belongs to the T segment read before it. That is why it
    // stands between the first title's U and the second title's T.
    const std::string y = Linha(240)
                              .Em(1, "0330001300003Y 0303")
                              .Em(82, "qrpix.santander.com.br/qr/v2/abc-123")
                              .Em(159, "SANTANDERPIX0001")
                              .s;
    const std::string t2 = Linha(240).Em(1, "0330001300004T 51").Em(41, "0000000000078").s;
    const std::string arquivo = h + "\r\n" + t + "\r\n" + u + "\r\n" + y + "\r\n" + t2 + "\r\n" +
                                Linha(240).Em(1, "03399999").s + "\r\n";
    Ler(arquivo);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 17));
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.Cedente.CodigoCedente, "123456789");
    ASSERT_EQ(b.QuantidadeTitulos(), 2);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    EXPECT_EQ(a.GetNossoNumero(), "000000001234");
    EXPECT_EQ(a.GetCarteira(), "005");
    ASSERT_EQ(a.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(a.MotivoRejeicaoComando()[0], "08");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "Nosso numero invalido");
    EXPECT_EQ(a.MotivoRejeicaoComando()[1], "48");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[1], "CEP invalido");
    EXPECT_EQ(a.Sacado().Pessoa, pFisica);
    EXPECT_EQ(a.Sacado().CNPJCPF, "12345678909");
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("148,25"));
    EXPECT_EQ(b.ListadeBoletos[1]->OcorrenciaOriginal.Tipo, 282);
    const TREZoBoletoPIXQRCode& q = a.GetQrCode();
    EXPECT_EQ(q.TxId(), "SANTANDERPIX0001");
    const std::string emv = q.EMV();
    EXPECT_NE(emv.find("qrpix.santander.com.br/qr/v2/abc-123"), std::string::npos) << emv;
    // The EMV text is put together from the address and TxId of the return line, so its closing
    // CRC is checked as well as its content.
    EXPECT_TRUE(CRCPixConfere(emv)) << emv;
    // Thirteen digits with the full nosso número, twelve again after the reading.
    b.LerNossoNumeroCompleto = true;
    // The maximum length is set to 12 and read again after Ler, because keeping thirteen digits
    // means widening it during the reading.
    b.Banco.SetTamanhoMaximoNossoNum(12);
    Ler(arquivo);
    EXPECT_EQ(b.ListadeBoletos[0]->GetNossoNumero(), "0000000012343");
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 12);
    std::string outro = arquivo;
    outro.replace(0, 3, "341");
    try {
        L().LerRetorno240(DividirLinhas(outro));
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "retorno.retnão é um arquivo de retorno do banco\r\nBANCO SANTANDER");
    }
}

TEST_F(Santander, TabelasDeOcorrencias) {
    // A row gives the layout, the return code, the type it must become and the description of that
    // type. The description is looked up from the type, not from the code, which is how code 99
    // comes to show the text of 02.
    ConferirOcorrencias(b, {
                               {c240, 6, oc::toRetornoLiquidado, "06-Liquidação"},
                               {c240, 17, 206, "17-Liq. Após Baixa/Liq.Tít. não Registrado"},
                               {c240, 24, 251, "24-Retirada de Cartório/Manutenção em Carteira"},
                               {c240, 51, 282, "51-Título DDA Reconhecido Pelo Sacado"},
                               {c240, 53, 283, "53-Título DDA Recusado Pela CIP"},
                               {c240, 99, oc::toRetornoOutrasOcorrencias, "02-Entrada Tít.Confirmada"},
                               {c400, 25, 241, "25-Protestar Título"},
                               {c400, 36, 281, "36-Título DDA Não Reconhecido Pelo Sacado"},
                               {c400, 62, 323, ""},
                               {c400, 24, 154, "24-Custas de Cartório"},
                           });
    b.LayoutRemessa = c240;
    // The text depends on the occurrence type as well as on the reason, and so does the answer for
    // an unknown reason: type 247 gives an empty text for 99, while type 246 gives a generic one
    // for 7.
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(247, 29), "Valor do desconto maior ou igual ao valor do titulo ");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(247, 99), "");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(211, 9), "09-Pagamento Parcial");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(246, 7), "07 - Outros Motivos");
    EXPECT_EQ(L().TipoOcorrenciaToCodRemessa(5), "10");
    b.LayoutRemessa = c400;
    EXPECT_EQ(L().TipoOcorrenciaToCodRemessa(5), "01");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(0, 300), "300 - Outros Motivos");
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(47), 84);
}

}  // namespace

// The short numeric fields of a return line: plain digits, blanks around
// them, and anything else giving the fallback.
TEST(CamposDeRetorno, NumeroOuLeDigitosOuDevolveOPadrao) {
    // Nine digits are read and ten give the fallback, even though 1234567890 would fit a 32-bit
    // int; the limit is on length, and nine digits cannot overflow. Signs, letters and bytes above
    // ASCII are refused too. The literal with B9 is split so that the 1 does not become part of
    // the hex escape.
    const struct {
        const char* campo;
        int esperado;
    } casos[] = {{"06", 6},  {"00", 0},          {"7", 7},     {" 5", 5},         {"5 ", 5},
                 {"  ", -1}, {"", -1},           {"0A", -1},   {"1-", -1},        {"+1", -1},
                 {"\xB9" "1", -1}, {"123456789", 123456789}, {"1234567890", -1}, {" 12 ", 12}};
    for (const auto& c : casos) EXPECT_EQ(NumeroOu(c.campo, -1), c.esperado) << '"' << c.campo << '"';
}
