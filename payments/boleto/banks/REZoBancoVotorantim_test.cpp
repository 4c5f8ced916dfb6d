// The Votorantim layout: digit, bar code with the convênio, printed fields,
// the CNAB 400 remittance and return, CNAB 240 refused, code tables.
#include "payments/boleto/banks/REZoBancoVotorantim.h"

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

// One boleto set to Votorantim, with a beneficiary the tests share. gtest builds the fixture anew
// for each test, so a code changed in one does not reach the next.
class Votorantim : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoVotorantim);
        PreencherBeneficiario(b.Cedente, "12345", "0", "1234567", "8");
        // Set after the helper, so these two stand whatever it fills in. The convênio goes into
        // the bar code; CodigoCedente is what a return file's header is checked against.
        b.Cedente.Convenio = "1234567";
        b.Cedente.CodigoCedente = "998877";
    }
    TREZoBoleto b;
};

TEST_F(Votorantim, DigitoCodigoDeBarrasECampos) {
    TREZoTitulo& t = TituloComSacado(b, "500", "123", "150,75");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "6");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "000000123");
    // Reads as 655, currency 9, check digit 1, due factor 9722 for 20/05/2024 and 150,75 as
    // 0000015075. The free field of 25 digits follows: convênio 0001234567, carteira 500, nosso
    // número 0000000123 and 00. The bar code takes the nosso número in ten digits, the printed
    // field above in nine.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "65591972200000150750001234567500000000012300");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "12345 / 012345678");
    b.LayoutRemessa = c240;
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().GerarRegistroHeader240(1); }), "CNAB 240 não implementado.");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240({}); }), "CNAB 240 não implementado.");
}

TEST_F(Votorantim, Remessa400) {
    TREZoTitulo& t = TituloComSacado(b, "500", "123", "150,75");
    t.NumeroDocumento = "ABC";
    t.EspecieDoc = "NP";
    // Comes out as 03 in columns 196 and 197, ahead of the payer's document.
    t.Sacado().Pessoa = pOutras;
    t.SetDiasDeProtesto(5);
    t.OcorrenciaOriginal.Tipo = 89;
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/votorantim", "votorantim", 3));
    ASSERT_EQ(r.size(), 3u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, B(20)},
                          {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "655"}, {80, 20, "BANCO VOTORANTIM S/A"},
                          {100, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {106, 284, B(284)}, {390, 2, "CL"},
                          {392, 3, "003"}, {395, 6, "000001"}},
                   "cabeçalho");
    // The document number ABC is wanted twice: at the end of the 25 columns from 38 on, and in ten
    // columns from 78 with zeros in front. Names and address keep their small letters in this
    // layout.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 2, "00"}, {20, 10, "0001234567"},
                    {30, 8, B(8)}, {38, 25, B(22) + "ABC"}, {63, 10, "0000000123"}, {73, 3, "500"}, {76, 2, "06"},
                    {78, 10, "0000000ABC"}, {88, 6, "200524"}, {94, 13, D("15075", 13)}, {107, 3, "655"},
                    {110, 5, "12345"}, {115, 2, "01"}, {117, 1, "N"}, {118, 6, "010524"}, {124, 2, "00"},
                    {126, 2, "00"}, {128, 10, B(10)}, {138, 13, Z(13)}, {151, 6, "000000"}, {157, 13, Z(13)},
                    {170, 13, Z(13)}, {183, 13, Z(13)}, {196, 2, "03"}, {198, 14, "00012345678909"},
                    {212, 40, E(L1("José da Silva"), 40)}, {252, 37, E("Rua A 10", 37)}, {289, 3, B(3)},
                    {292, 12, E("Centro", 12)}, {304, 8, "88000-10"}, {312, 15, E(L1("Florianópolis"), 15)},
                    {327, 2, "SC"}, {329, 40, B(40)}, {369, 6, "200524"}, {375, 2, "05"}, {377, 1, "0"},
                    {378, 17, B(17)}, {395, 6, "000002"}},
                   "detalhe");
    // 1 + 393 + 6 makes the 400 columns; the number 3 follows header and detail.
    EXPECT_EQ(r[2], "9" + B(393) + "000003");
}

TEST_F(Votorantim, RetornoETabelas) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "0000998877").Em(77, "655").Em(100, "210524").Em(395, "000042");
    // Filled with zeros, so a numeric field the test does not set reads as zero.
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(38, E("SEU-1", 25)).Em(63, "0000000123").Em(99, "50").Em(101, "03");
    d.Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("15075", 13)).Em(174, "08");
    // Four reasons of two digits each. 00 means no reason, so 01 and 99 remain and the count
    // expected below is 2.
    d.Em(367, "01" "00" "99" "00");
    Linha e = d;
    e.Em(101, "18");
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + e.s + "\r\n" + Linha(400).Em(1, "9").s + "\r\n");
    EXPECT_EQ(b.NumeroArquivo, 42);
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(t.EspecieDoc, "DS");
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "001-VALOR DO ABATIMENTO INVÁLIDO");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "099 - Outros Motivos");
    auto& l = b.Banco.Layout();
    // Code 18 reads as kind 330, described through code 24.
    EXPECT_EQ(b.ListadeBoletos[1]->OcorrenciaOriginal.Tipo, 330);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(330), "24-CONFIRMAÇÃO DE ALTERAÇÃO DE DIAS PARA BAIXA AUTOMATICA");
    // The tables are not inverses: code 18 is read as kind 330, yet kind 343 is the one written as
    // 18.
    EXPECT_EQ(l.TipoOcorrenciaToCod(343), "18");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(0), "02-ENTRADA CONFIRMADA");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(48), 80);
    // With the beneficiary taken from the file, what it does not carry keeps
    // its value; its code is the header's, which names the shop's account.
    b.LeCedenteRetorno = true;
    // Differs from the file's code, which now replaces it, leading zeros included. The first read
    // had accepted 998877 against 0000998877, so the check does not count leading zeros.
    b.Cedente.CodigoCedente = "111";
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + Linha(400).Em(1, "9").s + "\r\n");
    EXPECT_EQ(b.Cedente.GetAgencia(), "12345");
    EXPECT_EQ(b.Cedente.CodigoCedente, "0000998877");
    b.LeCedenteRetorno = false;
    // The read above stored the file's code, so a different one is set again. The text holds no
    // detail record: the header is enough for the refusal.
    b.Cedente.CodigoCedente = "111";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + Linha(400).Em(1, "9").s); }),
              "Código do Cedente do arquivo inválido 0000998877");
}

}  // namespace
