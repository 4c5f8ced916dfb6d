// The Banrisul layout: the double control digit, CNAB 400 with the file's
// total, CNAB 240 segments numbered by the trailer, the version-103 form and
// both returns.
#include "payments/boleto/banks/REZoBanrisul.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Fixture shared by the tests below. Each test gets a new TREZoBoleto set up for cobBanrisul,
// fills it with titles, then either writes a remittance and checks its records by column, or reads
// a return text built by hand. Because GoogleTest builds one fixture per test, the counters and
// totals kept by the layout can only pass between files made inside the same test.
class Banrisul : public rtl::test::TempFolderTest {
protected:
    // The layouts are registered before cobBanrisul picks one. Convenio is the agency 1102
    // followed by the code 900015046; those 13 digits come back in column 18 of the CNAB 400
    // detail and in the CNAB 240 headers.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBanrisul);
        PreencherBeneficiario(b.Cedente, "1102", "", "900015046", "7", "Comércio Ávila Ltda");
        b.Cedente.CodigoCedente = "900015046";
        b.Cedente.Convenio = "1102900015046";
    }
    // Adds a title to b and returns a reference to it, so a test can change it before the file is
    // written. The processing date is fixed at 02/05/2024 so the dated columns don't depend on the
    // day of the run. Every title carries SEU-1; only nosso número and amount tell them apart.
    TREZoTitulo& Titulo(const std::string& nn, const std::string& valor = "100,00") {
        TREZoTitulo& t = TituloComSacado(b, "1", nn, valor);
        t.DataProcessamento = EncodeDate(2024, 5, 2);
        return t;
    }
    // Casting a reference throws std::bad_cast if another bank's layout is selected, so a wrong
    // setup stops the test at once.
    TREZoBanrisul& Layout() { return dynamic_cast<TREZoBanrisul&>(b.Banco.Layout()); }
    // Returns the written file split into records; index 0 is the file header.
    std::vector<std::string> Remessa(const std::string& nome) { return Registros(RemessaComAmostra(b, "boleto/banrisul", nome)); }
    TREZoBoleto b;
};

// The free field starts at character 20 of the bar code: 21, agency 1102, seven digits of the code
// (9000150), the eight of nosso número, 40, and the double digit of all that, here 88. A change in
// any of those parts therefore also moves the last two digits and the general digit in position 5.
TEST_F(Banrisul, DuploDigitoCodigoDeBarrasECampos) {
    // 16: the remainder 1 raises the first digit from 6 to 7.
    const std::pair<const char*, const char*> duplos[] = {{"00000001", "83"}, {"00000016", "78"}};
    // For 00000001, modulus 10 gives 1x2=2 and 10-2=8; modulus 11 over 000000018 gives 8x2+1x3=19,
    // remainder 8, and 11-8=3, hence 83. For 16 the first digit is 6 and the sum 12+18+4=34 leaves
    // 1; with 7 the sum is 36, remainder 3, digit 8, hence 78.
    for (const auto& [n, d] : duplos) EXPECT_EQ(TREZoBanrisul::CalcularDuploDigito(n), d) << n;
    TREZoTitulo& t = Titulo("1");
    // Remainder 0 of the bar code gives the digit 1.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "04191972200000100002111029000150000000014088");
    EXPECT_EQ(b.Banco.MontarCodigoBarras(Titulo("16")), "04192972200000100002111029000150000000164063");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "00000001.83");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1102/9000150-46");
    // The agency digit is printed only when there is one; with it empty the dash goes too, as the
    // line above shows.
    b.Cedente.AgenciaDigito = "3";
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1102-3/9000150-46");
    // Version 103: a 13-character code puts its characters 5 to 11 in the bar code and prints alone.
    b.Banco.SetLayoutVersaoArquivo(103);
    // Counted from 1, characters 5 to 11 of 1102900015046 are 9000150, the same seven digits the
    // nine-character code gave, so substr(25, 7) must not change with the version.
    b.Cedente.CodigoCedente = "1102900015046";
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t).substr(25, 7), "9000150");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1102900015046");
    // A nine-character code gets the agency put in front to reach 13 characters. The agency digit
    // 3 set above is still there and must stay out of this form.
    b.Cedente.CodigoCedente = "900015046";
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1102900015046");
}

// Three titles take the three paths of the instruction columns: protest with fine, neither date,
// and write-off. Their amounts differ so that the trailer's total shows whether each was added
// exactly once.
TEST_F(Banrisul, Remessa400ComTotalDoArquivo) {
    b.LayoutRemessa = c400;
    TREZoTitulo& a = Titulo("1", "10,00");
    // Five days after the due date: instruction 09 in column 157 and 05 days in column 370.
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.05);
    a.DataMoraJuros = a.GetVencimento() + 1;
    a.ValorDesconto = rtl::StrToCurr("1,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.Mensagem().Add("Não receber após 30 dias");
    a.CaracTitulo = tcVinculada;
    a.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    // No protest, no write-off: instruction 23 whatever the user set; no fine.
    TREZoTitulo& o = Titulo("2", "20,50");
    o.Instrucao1 = "07";
    o.Sacado().Pessoa = pOutras;
    TREZoTitulo& u = Titulo("3", "0,01");
    // With a write-off date and no protest, instruction 15 is written and column 370 holds the 12
    // days.
    u.DataBaixa = u.GetVencimento() + 12;
    const auto r = Remessa("tres-titulos");
    ASSERT_EQ(r.size(), 5u);
    // ConferirLayout takes start, length and text, and the entries here run on from column 1 to
    // 400 with no gap. ConferirCampos takes only start and text and checks chosen columns. Columns
    // count from 1.
    ConferirLayout(r[0], {{1, 9, "01REMESSA"}, {10, 17, B(17)}, {27, 13, "1102900015046"}, {40, 7, B(7)},
                          {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 11, "041BANRISUL"}, {88, 7, B(7)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)}, {395, 6, "000001"}},
                   "header");
    // The fine goes out with one decimal, so 2.0% is 020 in column 322, while money has two:
    // interest of 0,05 is 5 and the discount of 1,00 is 100. Column 109 is 02 because the title
    // asks for toRemessaBaixar.
    ConferirLayout(
        r[1],
        {{1, 1, "1"}, {2, 16, B(16)}, {18, 13, "1102900015046"}, {31, 7, B(7)}, {38, 25, E("SEU-1", 25)},
         {63, 8, "00000001"}, {71, 2, "83"}, {73, 32, E(L1("NÃO RECEBER APÓS 30 DIAS"), 32)}, {105, 3, B(3)},
         {108, 1, "C"}, {109, 2, "02"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("1000", 13)},
         {140, 3, "041"}, {143, 5, B(5)}, {148, 2, "08"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "09"},
         {159, 2, "18"}, {161, 1, "0"}, {162, 12, D("5", 12)}, {174, 6, "150524"}, {180, 13, D("100", 13)},
         {193, 13, B(13)}, {206, 13, B(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
         {235, 35, E(L1("JOSÉ DA SILVA"), 35)}, {270, 5, B(5)}, {275, 40, E("RUA A 10 AP 1", 40)}, {315, 7, B(7)},
         {322, 3, "020"}, {325, 2, "01"}, {327, 8, "88000100"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)},
         {350, 2, "SC"}, {352, 18, B(18)}, {370, 2, "05"}, {372, 23, B(23)}, {395, 6, "000002"}},
        "detalhe com protesto e multa");
    // Column 108 joins the portfolio 1 and the movement 01. Without interest, the twelve columns
    // after the interest code 0 are blanks, not zeros.
    ConferirCampos(r[2], {{108, "101"}, {157, "23  0" + B(12)}, {219, "99"}, {322, "   00"}, {370, "  "}}, "sem datas");
    ConferirCampos(r[3], {{157, "15"}, {370, "12"}}, "baixa");
    // 10,00 + 20,50 + 0,01 = 30,51, written as 3051 in cents. The last columns number this record
    // as the fifth.
    ConferirLayout(r[4], {{1, 1, "9"}, {2, 26, B(26)}, {28, 13, D("3051", 13)}, {41, 354, B(354)}, {395, 6, "000005"}},
                   "trailer");
    // The titles keep what they had.
    EXPECT_EQ(a.GetCodigoMora(), "");
    EXPECT_EQ(a.Instrucao1, "");
    EXPECT_EQ(a.Instrucao2, "");
    EXPECT_EQ(o.Instrucao1, "07");
    // A second file of the same object counts from zero.
    b.ListadeBoletos.erase(b.ListadeBoletos.begin(), b.ListadeBoletos.begin() + 2);
    // Only the title of 0,01 is left, so the trailer is record 2 and its total is 1 cent. A total
    // carried over from the first file would give 3052. The checks on the removed titles must stay
    // above the erase.
    EXPECT_EQ(Remessa("segundo-arquivo")[2].substr(27, 13), D("1", 13));
}

// The first title has a fine and yields segments P, Q and R; the second has none and yields only P
// and Q. With two headers and two trailers that makes nine records. The segments are numbered in
// one sequence across titles, 00001 to 00005.
TEST_F(Banrisul, Remessa240NumeradaPeloTrailer) {
    b.LayoutRemessa = c240;
    TREZoTitulo& a = Titulo("1", "10,00");
    a.PercentualMulta = rtl::Currency::FromDouble(2.54);   // rounded to 2.5 first: 250
    a.DataMulta = a.GetVencimento() + 1;
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.10);
    a.DataMoraJuros = a.GetVencimento() + 1;
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.DataBaixa = a.GetVencimento() + 30;
    // No discount date is given: segment P then carries code 3 and a zero date in columns 142 and
    // 143, but still the amount.
    a.ValorDesconto = rtl::StrToCurr("1,00");
    TREZoTitulo& o = Titulo("2", "20,50");
    o.SetDataProtesto(o.GetVencimento());   // on the due date: "000"
    o.Sacado().CEP = "88000-1000";            // too long: cut, never shifting the segment
    const auto r = Remessa("dois-titulos");
    ASSERT_EQ(r.size(), 9u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
    const std::string hoje = rtl::FormatDateTime("ddmmyyyy", rtl::Date());
    ConferirCampos(r[0], {{1, "04100000" + B(9) + "2" + "11222333000181" + "1102900015046" + B(7) + "0" + "1102" + " " +
                               "000900015046" + "7" + " "},
                          {73, E(L1("Comércio Ávila Ltda"), 30) + E("BANRISUL", 30)}, {143, "1" + hoje},
                          {158, "000007040" "00000"}},
                   "header de arquivo");
    // Before version 103 the name is aligned to the right: it has 19 characters in Latin-1, so 11
    // blanks come first in the field of 30. The replace turns the zeros that D pads with into
    // those blanks.
    ConferirCampos(r[1], {{1, "04100011R0100020 2011222333000181"}, {74, D(L1("Comércio Ávila Ltda"), 30).replace(0, 11, B(11))},
                          {184, "00000007" + hoje + "00000000"}},
                   "header de lote");
    // Protest and write-off are both sent here: 105 means code 1 with 05 days, followed by code 1
    // and 030 days. Nosso número and its two control digits share the ten columns from 38.
    ConferirLayout(r[2],
                   {{1, 8, "04100013"}, {9, 5, "00001"}, {14, 2, "P "}, {16, 2, "01"}, {18, 5, "01102"}, {23, 1, " "},
                    {24, 12, "000900015046"}, {36, 1, "7"}, {37, 1, " "}, {38, 10, "0000000183"}, {48, 10, B(10)},
                    {58, 1, "1"}, {59, 1, "1"}, {60, 1, "0"}, {61, 1, "2"}, {62, 1, "0"}, {63, 15, E("NF123", 15)},
                    {78, 8, "20052024"}, {86, 15, D("1000", 15)}, {101, 5, "00000"}, {106, 1, "0"}, {107, 2, "02"},
                    {109, 1, "N"}, {110, 8, "02052024"}, {118, 24, "121052024" + D("10", 15)}, {142, 1, "3"},
                    {143, 8, "00000000"}, {151, 15, D("100", 15)}, {166, 15, Z(15)}, {181, 15, Z(15)},
                    {196, 25, E("SEU-1", 25)}, {221, 3, "105"}, {224, 1, "1"}, {225, 3, "030"}, {228, 2, "09"},
                    {230, 10, Z(10)}, {240, 1, " "}},
                   "segmento P");
    ConferirLayout(r[3], {{1, 8, "04100013"}, {9, 5, "00002"}, {14, 2, "Q "}, {16, 2, "01"}, {18, 1, "1"},
                          {19, 15, "000012345678909"}, {34, 40, E(L1("José da Silva"), 40)},
                          {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)}, {129, 8, "88000100"},
                          {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 16, Z(16)}, {170, 40, B(40)},
                          {210, 3, "000"}, {213, 28, B(28)}},
                   "segmento Q");
    // Code 2 marks the fine as a percentage, and its date is the day after the due date.
    ConferirLayout(r[4], {{1, 8, "04100013"}, {9, 5, "00003"}, {14, 2, "R "}, {16, 2, "01"}, {18, 48, Z(48)},
                          {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("250", 15)}, {90, 90, B(90)},
                          {180, 20, Z(20)}, {200, 8, Z(8)}, {208, 33, B(33)}},
                   "segmento R");
    // The title whose protest falls on the due date gets code 0 and 00 days; having no write-off
    // date, it leaves the next four columns blank.
    ConferirCampos(r[5], {{9, "00004P"}, {221, "000    "}}, "segundo título");
    // The nine digits of 88000-1000 are cut to 88000100. If the ninth were kept, city and state
    // would move one column to the right.
    ConferirCampos(r[6], {{9, "00005Q"}, {129, "88000100" + E(L1("Florianópolis"), 15) + "SC"}}, "CEP cortado");
    // The batch count is the five segments plus the batch's own header and trailer, 7; the file
    // trailer below counts all nine records.
    ConferirLayout(r[7], {{1, 8, "04100015"}, {9, 9, B(9)}, {18, 6, "000007"}, {24, 6, "000002"},
                          {30, 17, D("3050", 17)}, {47, 77, Z(77)}, {124, 117, B(117)}},
                   "trailer de lote");
    ConferirLayout(r[8], {{1, 8, "04199999"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000009"}, {30, 6, "000000"},
                          {36, 205, B(205)}},
                   "trailer de arquivo");
    EXPECT_EQ(a.Instrucao2, "");
    // A failed file leaves no count behind: the next one starts again.
    o.Instrucao2 = "3";
    rtl::TMemoryStream m;
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessaStream(1, m); }), "Código de Baixa/Devolução informado incorretamente!");
    o.Instrucao2 = "2";
    const auto s = Remessa("de-novo");
    EXPECT_EQ(s[2].substr(8, 5), "00001");
    EXPECT_EQ(s[7].substr(17, 6), "000007");
    EXPECT_EQ(s[5].substr(223, 1), "2");
}

// The same segments under file version 103 and batch version 60, which move or refill several
// columns. Both versions are set before writing, and only the columns that tell the two forms
// apart are checked.
TEST_F(Banrisul, Remessa240Versao103) {
    b.LayoutRemessa = c240;
    b.Banco.SetLayoutVersaoArquivo(103);
    b.Banco.SetLayoutVersaoLote(60);
    TREZoTitulo& a = Titulo("1", "10,00");
    a.SetCodigoMora("2");
    a.ValorMoraJuros = rtl::Currency::FromDouble(5.5);
    a.DataMoraJuros = a.GetVencimento() + 1;
    a.CodigoNegativacao = 3;
    a.PercentualMulta = rtl::Currency::FromDouble(12.34);
    a.MultaValorFixo = true;
    const auto r = Remessa("versao-103");
    ASSERT_EQ(r.size(), 7u);
    // Here the name is aligned to the left, unlike the form without version 103, and the last
    // eight columns are blanks instead of zeros.
    ConferirCampos(r[1], {{12, "  060"}, {74, E(L1("Comércio Ávila Ltda"), 30)}, {200, B(8)}}, "header de lote 103");
    // Interest code 2 is a percentage, 5.5 written as 550. CodigoNegativacao goes to column 221,
    // with 00 days since no date was set.
    ConferirCampos(r[2], {{60, "122"}, {118, "221052024" + D("550", 15)}, {221, "300"}, {230, "00008050761"}},
                   "segmento P 103");
    // MultaValorFixo changes the fine code from 2 to 1, and the amount keeps both decimals: 12.34
    // is 1234, where a percentage would first be rounded to one.
    ConferirCampos(r[4], {{66, "1"}, {75, D("1234", 15)}, {180, B(20) + Z(8) + "00000000 000000000000  0" + B(9)}},
                   "segmento R 103");
    ConferirCampos(r[5], {{47, Z(69) + B(125)}}, "trailer de lote 60");
    // The limit is tested on the unrounded value: 99.991 would round to 99.99 and still be
    // refused.
    a.ValorMoraJuros = rtl::Currency::FromDouble(99.991);
    rtl::TMemoryStream m;
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessaStream(1, m); }),
              "Percentual ValorMoraJuros não pode ser maior que 99,99% !");
    // A discounted title sends interest code 3 with zero date and value. The 99.991 is still in
    // the title, yet the file is written, so the percentage limit does not apply to this kind.
    a.CaracTitulo = tcDescontada;
    const auto d = Remessa("descontada");
    ConferirCampos(d[2], {{58, "4"}, {118, "3" + Z(23)}, {230, "0000603015"}}, "descontada");
}

TEST_F(Banrisul, Retorno400) {
    // Builds a detail record that varies only in its occurrence code, so any difference between
    // the two titles read comes from that code. The reasons in column 383 are pairs: 08, 09, a
    // blank pair and 99.
    auto detalhe = [](const std::string& codigo) {
        return Linha(400).Em(1, "1").Em(38, E("SEU-1", 25)).Em(63, "0000000183").Em(109, codigo).Em(111, "210524")
            .Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("1000", 13)).Em(176, D("150", 13))
            .Em(254, D("1000", 13)).Em(296, "000000").Em(383, "0809  99").s;
    };
    const std::string texto = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, "1102900015046").Em(47, "COMERCIO AVILA")
                                  .Em(77, "041").Em(95, "210524").Em(386, "000000012").s + "\r\n" + detalhe("16") +
                              "\r\n" + detalhe("02") + "\r\n" + Linha(400).Em(1, "9").s + "\r\n";
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.NumeroArquivo, 12);
    // The records built above hold no tax number, and the one set up by the fixture does not
    // survive the reading.
    EXPECT_EQ(b.Cedente.GetCNPJCPF(), "");
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.GetNossoNumero(), "0000000183");
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, b.Banco.Layout().CodOcorrenciaToTipo(16));
    // The blank pair is skipped, not stored, so 99 is at index 2.
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(t.MotivoRejeicaoComando()[2], "99");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "08 - Outros Motivos");
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
    EXPECT_EQ(t.DataCredito, 0);
    // Occurrence 02 has the same text in the reason columns, but they are not read as reasons for
    // it.
    EXPECT_EQ(b.ListadeBoletos[1]->MotivoRejeicaoComando().Count(), 0);
    // The reader gives back the remittance's size of nosso número.
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 8);
    // The beneficiary's code no longer agrees with the one in the file's header, and reading must
    // stop instead of loading another account's titles.
    b.Cedente.CodigoCedente = "111";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, texto); }), "Agência\\Conta do arquivo inválido");
    b.NomeArqRetorno = "b.ret";
    // The reader is called directly, so the message shows the name set in NomeArqRetorno. Bank
    // code 341 in column 77 is enough to refuse the file, even with no other content.
    const std::string outro = Linha(400).Em(77, "341").s;
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400(DividirLinhas(outro)); }),
              "\"b.ret\" não é um arquivo de retorno do(a) BANRISUL");
}

TEST_F(Banrisul, Retorno240) {
    b.LayoutRemessa = c240;
    const std::string h = Linha(240).Em(1, "04100000").Em(18, "2").Em(73, "COMERCIO AVILA").Em(143, "221052024")
                              .Em(158, "000007").s;
    const std::string lote = Linha(240).Em(1, "04100011").Em(20, "11222333000181").Em(34, "1102900015046")
                                 .Em(54, "01102").Em(60, "000900015046").Em(72, "7").Em(200, "22052024").s;
    // Builds a segment T. Amount and due date are in it, but the amount received and the credit
    // date come from the segment U that must follow, so each title is a T and U pair.
    auto t = [](const std::string& codigo, const std::string& nn) {
        return Linha(240).Em(1, "0410001300001T ").Em(16, codigo).Em(38, nn).Em(58, "1").Em(59, E("NF123", 15))
            .Em(74, "20052024").Em(82, D("1000", 15)).Em(106, B(25)).Em(133, "100012345678909")
            .Em(149, E("JOSE DA SILVA", 40)).Em(214, "A4    ").s;
    };
    // 1010 is 10,10 received; the two dates in a row from column 138 are the occurrence, 21/05,
    // and the credit, 22/05.
    const std::string u = Linha(240).Em(1, "0410001300002U ").Em(78, D("1010", 15)).Em(93, D("1010", 15))
                              .Em(138, "2105202422052024").s;
    const std::string fim = Linha(240).Em(1, "04100015").s + "\r\n" + Linha(240).Em(1, "04199999").s;
    const std::string texto = h + "\r\n" + lote + "\r\n" + t("02", "0000000183") + "\r\n" + u + "\r\n" +
                              t("AB", "0000000275") + "\r\n" + u + "\r\n" + fim + "\r\n";
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.NumeroArquivo, 7);
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 22));
    EXPECT_EQ(b.Cedente.Convenio, "1102900015046");
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& r = *b.ListadeBoletos[0];
    EXPECT_EQ(r.SeuNumero, "NF123");
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroConfirmado);
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "Sacado DDA");
    EXPECT_EQ(r.ValorRecebido, rtl::StrToCurr("10,10"));
    EXPECT_EQ(r.DataCredito, EncodeDate(2024, 5, 22));
    // The occurrence code may be letters, while the table takes an int: AB is looked up as 999.
    EXPECT_EQ(b.ListadeBoletos[1]->OcorrenciaOriginal.Tipo, b.Banco.Layout().CodOcorrenciaToTipo(999));
    // A T line at the count minus 3 is not read.
    const std::string curto = h + "\r\n" + lote + "\r\n" + t("02", "1") + "\r\n" + fim + "\r\n";
    // This text has five lines, so the T at index 2, counting from zero, is the first one outside
    // the loop. In the full text of eight lines the last T is at index 4, below the limit of 5.
    LerRetornoTexto(b, curto);
    EXPECT_TRUE(b.ListadeBoletos.empty());
    // A beneficiary that is not the file's ends with the general reading error.
    b.Cedente.SetAgencia("9999");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, texto); }),
              "Não foi possível realizar a leitura do arquivo de retorno \"retorno.ret\" do(a) BANRISUL");
}

// The numbering of occurrences depends on LayoutRemessa, so each case names the layout it belongs
// to, and the test sets it again before each direct lookup.
TEST_F(Banrisul, TabelasDeCodigos) {
    const std::vector<OcorrenciaEsperada> casos = {
        {c240, 9, 116, "09–Baixa"},
        {c240, 26, 202, "26–Instrução Rejeitada"},
        {c240, 999, b.Banco.Layout().CodOcorrenciaToTipo(999), "AB – Cobrança a Creditar (em trânsito)*"},
        {c400, 2, 246, "02–Confirmação de entrada"},
        {c400, 44, 168, "44-Manutenção Mensal"},
        {c400, 77, oc::toRetornoOutrasOcorrencias, "02–Confirmação de entrada"},
    };
    ConferirOcorrencias(b, casos);
    auto& l = b.Banco.Layout();
    b.LayoutRemessa = c240;
    EXPECT_EQ(l.TipoOcorrenciaToCod(l.CodOcorrenciaToTipo(7)), "02");   // no code back under CNAB 240
    b.LayoutRemessa = c400;
    EXPECT_EQ(l.TipoOcorrenciaToCod(l.CodOcorrenciaToTipo(7)), "07");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(l.CodOcorrenciaToTipo(999)), "Outras ocorrências");
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        const char *codigo, *texto;
    } motivos[] = {
        {247, "08", "08-Nosso Número inválido"}, {116, "AA", "Baixa por pagamento"},
        {116, "XY", "00 - Outros Motivos"},      {173, "11", "Reservado"},
        {206, "3", "No próprio banco"},          {284, "97", "Título em cartório"},
        {205, "7", "Reservado"},                 {246, "7", "07 - Outros Motivos"},
    };
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(16), b.Banco.Layout().CodOcorrenciaRemessaToTipo(16));
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), 10);
    // A remittance code that is not in the table falls back to a plain registration.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(99), oc::toRemessaRegistrar);
}

}  // namespace
