// Safra on Bradesco's numbering: digit with the document's year, bar code,
// printed fields, the CNAB 400 remittance with its count and the return.
#include "payments/boleto/banks/REZoBancoSafraBradesco.h"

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

// The fixture selects cobSafraBradesco, so the tests reach this layout through b.Banco and the
// common interface rather than by building the class directly.
class SafraBradesco : public rtl::test::TempFolderTest {
protected:
    // RegistrarLayoutsBoleto comes before SetTipoCobranca, which picks one of the registered
    // layouts. The six digits of CodigoCedente appear in the 14-column company fields padded as
    // 00000000998877.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobSafraBradesco);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8");
        b.Cedente.CodigoCedente = "998877";
    }
    TREZoBoleto b;
};

TEST_F(SafraBradesco, DigitoCodigoDeBarrasECampos) {
    TREZoTitulo& t = TituloComSacado(b, "09", "123", "150,75");
    // With weights 2 to 7 from the right, 0924000000123 gives 6 + 6 + 4 for the 3, 2 and 1, then
    // 20, 12 and 63 for the 4, 2 and 9. That is 111, and 111 mod 11 is 1, the remainder printed as
    // the letter P.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "P");  // 09 24 000000123: sum 111, remainder 1
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "09/24 000000123-P");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234-5/1234567-8");
    // The 44 digits split into 237, 9, check digit 1, due factor 9722, value 0000015075, and the
    // 25-digit free field: agency 1234, wallet 09, year 24, number 000000123, account 1234567 and
    // a closing 0.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "23791972200000150751234092400000012312345670");
}

// The steps share b, and reading the return replaces the two remittance titles with the two of the
// file, so t and u are not used past that point.
TEST_F(SafraBradesco, Remessa400ERetorno) {
    TREZoTitulo& t = TituloComSacado(b, "09", "123", "150,75");
    t.Instrucao2 = "10";
    t.SetDataProtesto(EncodeDate(2024, 5, 25));
    t.CaracTitulo = tcVinculada;
    t.PercentualMulta = rtl::Currency::FromDouble(2.0);
    t.DataMulta = EncodeDate(2024, 5, 21);
    t.EspecieDoc = "ds";
    TREZoTitulo& u = TituloComSacado(b, "09", "124", "10,00");
    u.ValorAbatimento = rtl::StrToCurr("1,25");
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/safra-bradesco", "safra-bradesco", 3));
    ASSERT_EQ(r.size(), 4u);
    ConferirLayout(r[0], {{1, 19, "01REMESSA01COBRANCA"}, {20, 7, B(7)}, {27, 14, "00000000998877"}, {41, 6, B(6)},
                          {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "422"}, {80, 11, "BANCO SAFRA"},
                          {91, 4, B(4)}, {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 291, B(291)},
                          {392, 3, "003"}, {395, 6, "000001"}},
                   "cabeçalho");
    // Columns 106 and 107 hold the days from the due date, 20 May, to the protest date, 25 May,
    // hence 05. Column 108 is 2 for tcVinculada, the lower-case species "ds" still gives 09, and
    // the 2% penalty is written as 0200.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 14, "00000000998877"},
                    {32, 31, B(31)}, {63, 9, "000000123"}, {72, 30, B(30)}, {102, 1, "0"}, {103, 2, "00"},
                    {105, 1, " "}, {106, 2, "05"}, {108, 1, "2"}, {109, 2, "01"}, {111, 10, E("SEU-1", 10)},
                    {121, 6, "200524"}, {127, 13, D("15075", 13)}, {140, 3, "237"}, {143, 5, "12345"},
                    {148, 2, "09"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "10"},
                    {161, 13, Z(13)}, {174, 6, "000000"}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 6, "210524"},
                    {212, 4, "0200"}, {216, 3, "000"}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A 10", 40)}, {315, 10, E("CENTRO", 10)},
                    {325, 2, B(2)}, {327, 8, "88000100"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"},
                    {352, 30, B(30)}, {382, 7, B(7)}, {389, 3, "422"}, {392, 3, "003"}, {395, 6, "000002"}},
                   "detalhe");
    // substr counts from zero, so offset 105 is column 106 of the layout.
    EXPECT_EQ(r[2].substr(105, 3), "001");  // no protest instruction, simple title
    EXPECT_EQ(r[2].substr(215, 3), "125");
    EXPECT_EQ(r[3].substr(368, 32), "00000002" + D("16075", 15) + "003" + "000004");
    // An abatement too wide for the bank's three digits refuses the title.
    u.ValorAbatimento = rtl::StrToCurr("12,50");
    // 12,50 is 1250 cents, four digits. The check asks for a refusal without fixing its text.
    EXPECT_NE(MensagemDoErro([&] { RemessaComAmostra(b, "boleto/safra-bradesco", "safra-bradesco-recusada", 4); }),
              "sem erro");

    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "00000000998877").Em(77, "422").Em(95, "210524").Em(392, "042");
    Linha d(400, '0');
    // The 102 in column 1 is record type 1 followed by inscription type 02. Reason 017 starts at
    // column 105, directly before the characteristic at 108 and the occurrence at 109.
    d.Em(1, "102").Em(4, "11222333000181").Em(38, E("SEU-1", 25)).Em(63, "000000123").Em(105, "017").Em(108, "2");
    d.Em(109, "06").Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("15075", 13));
    d.Em(254, D("15075", 13)).Em(296, "220524");
    Linha e = d;
    // The second title differs from the first in its reason alone: 000 must add no entry to the
    // reason list.
    e.Em(105, "000");
    const std::string trailer = Linha(400).Em(1, "9").s + "\r\n";
    b.LeCedenteRetorno = true;  // the header's agency and account are the company code's digits here
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + e.s + "\r\n" + trailer);
    EXPECT_EQ(b.NumeroArquivo, 42);
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    const TREZoTitulo& x = *b.ListadeBoletos[0];
    EXPECT_EQ(x.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(x.MotivoRejeicaoComando()[0], "017");
    EXPECT_EQ(x.DescricaoMotivoRejeicaoComando()[0], "017 - Outros Motivos");
    EXPECT_EQ(x.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(x.CaracTitulo, tcVinculada);
    EXPECT_EQ(x.GetCarteira(), "") << "108 is the characteristic, not the wallet";
    EXPECT_EQ(b.ListadeBoletos[1]->MotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(b.Cedente.CodigoCedente, "00000000998877");
    b.LeCedenteRetorno = false;
    // Just the bank in the header changes, from 422 to 237. Although the numbering is Bradesco's,
    // the return must carry Safra's code.
    Linha outro = h;
    outro.Em(77, "237");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, outro.s + "\r\n" + d.s + "\r\n" + trailer); }),
              "retorno.ret não é um arquivo de retorno do Banco Safra");
    auto& l = b.Banco.Layout();
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(0), "02-Entrada Confirmada");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(205, 50), "050-Abatimento Com Valor Para Operacao \"01\" (Entrada de Título)");
    // Codes and kinds are separate numberings: remittance code 8 maps to kind 18.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(8), 18);
}

}  // namespace
