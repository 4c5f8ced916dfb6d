// The Banco Original layout: digit, bar code, printed fields, the CNAB 400
// remittance with its information record, the return and the tables.
#include "payments/boleto/banks/REZoBancoOriginal.h"

#include <gtest/gtest.h>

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

// Fixture for every test below. SetUp registers the layouts, selects Banco Original and fills a
// beneficiary whose numbers are all different, so a field built from the wrong one shows up in the
// expected text.
class Original : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoOriginal);
        PreencherBeneficiario(b.Cedente, "0001", "9", "1234567", "8");
        // Seven digits, as the bar code demands. The remittance puts them in the beneficiary code
        // too: "090" + "0001" + "9" + "7654321" gives the 090000197654321 expected in the header
        // and the detail.
        b.Cedente.Operacao = "7654321";
        // Unlike the account, so that the printed 00019/5555 proves which of the two is used.
        b.Cedente.CodigoCedente = "5555";
    }
    TREZoBoleto b;
};

TEST_F(Original, DigitoCodigoDeBarrasECampos) {
    TREZoTitulo& t = TituloComSacado(b, "001", "1", "150,75");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "5");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "00019/001/0000000001-5");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "00019/5555");
    // Read in pieces: bank 212, currency 9, general digit 4, due date factor 9722 (20/05/2024),
    // value 0000015075, then the free field of agency 0001, carteira 001, operation 7654321,
    // number 0000000001 and its digit 5.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "21294972200000150750001001765432100000000015");
    // An operation of another length would shift the bar code: the title is refused.
    b.Cedente.Operacao = "765432";
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCodigoBarras(t); }),
              "Banco ORIGINAL:: a Operação do beneficiário deve ter 7 caracteres (765432)");
    // The operation is still the six-character one here, yet the error speaks of the number. A
    // zero number therefore counts as missing and is checked before the operation's length.
    TREZoTitulo& z = TituloComSacado(b, "001", "0", "150,75");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCodigoBarras(z); }), "Banco ORIGINAL:: Nosso Número não Informado");
}

TEST_F(Original, Remessa400) {
    TREZoTitulo& a = TituloComSacado(b, "001", "1", "150,75");
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    // The count of days is set to 0 and only the date stands five days after the due date, so the
    // "05" expected at 392 has to come from the distance between the two dates.
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.SetDiasDeProtesto(0);
    // Two lines are enough for one information record after the detail. It has five places of 69
    // characters and the unused three stay blank.
    a.Informativo().Add("Linha um");
    a.Informativo().Add("Linha dois");
    TREZoTitulo& f = TituloComSacado(b, "001", "2", "100,00");
    f.MultaValorFixo = true;   // a fixed fine of 3,50: code 1 and its cents
    f.PercentualMulta = rtl::Currency::FromDouble(3.5);
    f.EspecieDoc = "DMI";
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/original", "original"));
    // Header, first detail, its information record, second detail and trailer. The second title
    // has no information lines and so adds a single record.
    ASSERT_EQ(r.size(), 5u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("090000197654321", 20)},
                          {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "212"}, {80, 15, E("BANCO ORIGINAL", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)},
                          {395, 6, "000001"}},
                   "cabeçalho");
    // The fine is a percentage here: code 2 at 90, then 2 with two decimals as 200 in 13 digits.
    // The value 150,75 is written the same way, as 15075.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, E("090000197654321", 20)},
                    {38, 25, E("SEU-1", 25)}, {63, 10, "0000000001"}, {73, 1, "5"}, {74, 13, B(13)}, {87, 3, B(3)},
                    {90, 1, "2"}, {91, 13, D("200", 13)}, {104, 2, "01"}, {106, 2, B(2)}, {108, 1, "D"},
                    {109, 2, "01"}, {111, 10, E("SEU-1", 10)}, {121, 6, "200524"}, {127, 13, D("15075", 13)},
                    {140, 3, "212"}, {143, 4, "0000"}, {147, 1, "0"}, {148, 2, "01"}, {150, 1, "N"},
                    {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "00"}, {161, 13, Z(13)}, {174, 6, "000000"},
                    {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
                    {221, 14, "00012345678909"}, {235, 30, E("JOSE DA SILVA", 30)}, {265, 10, B(10)},
                    {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                    {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 40, B(40)}, {392, 2, "05"},
                    {394, 1, "0"}, {395, 6, "000002"}},
                   "detalhe");
    ConferirLayout(r[2], {{1, 2, "20"}, {3, 69, E("LINHA UM", 69)}, {72, 69, E("LINHA DOIS", 69)}, {141, 69, B(69)},
                          {210, 69, B(69)}, {279, 69, B(69)}, {348, 47, B(47)}, {395, 6, "000003"}},
                   "informativo");
    // Only what differs from the first title is compared. The first text spans 90 to 105: fine
    // code, 13 digits of 3,50 as 350, and "01". "DMI" is written as kind 99, and without a protest
    // date the title gets "10" at 157 and zero days.
    ConferirCampos(r[3], {{90, "1" + D("350", 13) + "01"}, {148, "99"}, {157, "10"}, {392, "00"}}, "multa fixa");
}

TEST_F(Original, RetornoETabelas) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA").Em(77, "212").Em(95, "210524");
    // Filled with zeros, so that numeric fields the test does not set read as zero and not as
    // blanks.
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(26, "000007654321").Em(38, E("NF123", 25)).Em(63, "0000000001");
    d.Em(83, "001").Em(108, "3").Em(109, "03").Em(111, "210524").Em(117, E("SEU-1", 10)).Em(147, "200524");
    // Three reason pairs from 378 on: a known one, one outside the table and "00". The last adds
    // nothing, hence the count of 2 further down.
    d.Em(153, D("15075", 13)).Em(174, "99").Em(378, "25" "ZZ" "00");
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + Linha(400).Em(1, "9").s + "\r\n");
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(t.CaracTitulo, tcCaucionada);
    EXPECT_EQ(t.EspecieDoc, "Outros");
    // The operation comes from positions 26 to 37 of the detail and keeps its leading zeros,
    // replacing the seven-digit value from SetUp.
    EXPECT_EQ(b.Cedente.Operacao, "000007654321");
    ASSERT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "25 - CNPJ ou CPF do sacado inválido (aceito com restrições)");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "ZZ - Outros motivos");
    auto& l = b.Banco.Layout();
    EXPECT_EQ(l.CodOcorrenciaToTipo(20), 201);
    EXPECT_EQ(l.CodOcorrenciaToTipo(7), 302);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(169), "96, 97 e 98-Tarifas - Mês Anterior");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(0), "Outras ocorrências");
    EXPECT_EQ(l.CodMotivoToDescricao(202, "CT"), "CT - Título já baixado");
    // What an unlisted reason gives depends on the kind: "ZZ" under 247 became "Outros motivos"
    // above, while "01" under 205 gives an empty text.
    EXPECT_EQ(l.CodMotivoToDescricao(205, "01"), "");
    b.NomeArqRetorno = "r.ret";
    // Bank 237 in the header's 77 to 79 is refused, and the message opens with the name of the
    // return file.
    EXPECT_EQ(MensagemDoErro([&] { l.LerRetorno400(DividirLinhas(Linha(400).Em(77, "237").s)); }),
              "r.retnão é um arquivo de retorno do ORIGINAL");
}

}  // namespace
