// The Banco Alfa layout: digit, free field, printed fields, the CNAB 400
// detail and message records, the common return reader and the tables.
#include "payments/boleto/banks/REZoBancoAlfa.h"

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

// The expected strings in the tests are built from the beneficiary set here: agency 123 is printed
// as 0123, account 1234567 with digit 8 as 12345678, and Operacao OP1 goes to column 95 of the
// detail. The return header must carry the same CodigoCedente, 12345, so a change here has to be
// carried into those literals.
class Alfa : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoAlfa);
        PreencherBeneficiario(b.Cedente, "123", "4", "1234567", "8");
        b.Cedente.CodigoCedente = "12345";
        b.Cedente.Operacao = "OP1";
    }
    TREZoBoleto b;
};

TEST_F(Alfa, DigitoCampoLivreECampos) {
    TREZoTitulo& a = TituloComSacado(b, "21", "2", "150,75");
    // The expected 7 fits weights 2 to 7 cycling from the right over the carteira and an
    // eleven-digit number: 2*2 + 1*7 + 2*2 = 15, remainder 4, and 11 - 4 = 7. With carteira 09 the
    // sum is 2*2 + 9*7 = 67, which leaves the remainder 1 tested next.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(a), "7");
    a.SetCarteira("09");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(a), "0");   // remainder 1 gives 0, not "P"
    TREZoTitulo& t = TituloComSacado(b, "21", "123", "150,75");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "0000000123-6");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0123/12345678");
    // After the amount 0000015075 come the 25 characters of the free field: agency 0123, carteira
    // 21, ten digits of the number, its digit 6, 2345678 (the last seven of 12345678) and a
    // closing 0.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "02596972200000150750123210000000123623456780");
    // Every digit of a large number counts.
    t.SetNossoNumero("99999999999");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t).substr(0, 10), "9999999999");
}

TEST_F(Alfa, Remessa400) {
    TREZoTitulo& t = TituloComSacado(b, "21", "123", "150,75");
    t.EspecieDoc = "DMI";
    t.Mensagem().Add("Primeira");
    t.Mensagem().Add("Segunda linha");
    // Kind 57 must come out as code 08 in columns 109-110, the reverse of the lookup of 8 in the
    // last test.
    t.OcorrenciaOriginal.Tipo = 57;
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/alfa", "alfa"));
    ASSERT_EQ(r.size(), 4u);
    ConferirCampos(r[0], {{77, "025BANCO ALFA S.A."}, {108, " 32"}}, "cabeçalho");
    // The fields run from column 1 to 400 without a gap, so a field that is moved or widened also
    // disturbs its neighbours' checks.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 19, B(19)}, {21, 1, "0"}, {22, 3, "021"}, {25, 5, "00123"}, {30, 7, "1234567"},
                    {37, 1, "8"}, {38, 25, E("SEU-1", 25)}, {63, 3, "025"}, {66, 5, Z(5)}, {71, 11, "00000000123"},
                    {82, 1, "6"}, {83, 10, Z(10)}, {93, 1, "2"}, {94, 1, " "}, {95, 10, E("OP1", 10)}, {105, 4, B(4)},
                    {109, 2, "08"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("15075", 13)},
                    {140, 8, Z(8)}, {148, 2, "99"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 4, "0000"},
                    {161, 13, Z(13)}, {174, 6, "000000"}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)},
                    {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, E(L1("JOSÉ DA SILVA"), 40)},
                    {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, B(12)}, {327, 8, "88000-10"}, {335, 15, Z(15)},
                    {350, 2, B(2)}, {352, 43, B(43)}, {395, 6, "000002"}},
                   "detalhe");
    // The text field holds the second message line in capitals, and the record repeats the
    // detail's carteira, agency, account and number.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 80, E("SEGUNDA LINHA", 80)}, {82, 240, B(240)}, {322, 45, B(45)},
                          {367, 3, "021"}, {370, 5, "00123"}, {375, 7, "1234567"}, {382, 1, "8"},
                          {383, 11, "00000000123"}, {394, 1, "6"}, {395, 6, "000003"}},
                   "mensagem");
}

TEST_F(Alfa, RetornoETabelas) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D("12345", 20)).Em(47, "COMERCIO AVILA").Em(77, "025").Em(95, "210524");
    // The detail starts as 400 zeros, so the amounts and dates not written below are read as zero
    // instead of blank.
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(26, "0123").Em(30, "1234567").Em(37, "8").Em(71, "00000000123");
    d.Em(109, "32").Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("15075", 13));
    // Five two-digit reasons start at column 319; the three blank ones must add nothing, hence the
    // count of 2 below.
    d.Em(319, "22" "99" "  " "  " "  ");
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + Linha(400).Em(1, "9").s + "\r\n");
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 202);
    ASSERT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "22- Espécie não permitida para a carteira");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "99 - Outros Motivos");
    EXPECT_EQ(b.Banco.Layout().TamanhoAgencia, 5);   // back after the reading
    auto& l = b.Banco.Layout();
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(202), "32-Instrução Rejeitada");
    EXPECT_EQ(l.CodOcorrenciaToTipo(50), 218);
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(106, 99), "99 - Outros Motivos");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(207, 15), "15- Pago com cheque");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(8), 57);
    b.NomeArqRetorno = "r.ret";
    // Bank 341 in the header must be refused, and the agency length must be 5 after the failure
    // too.
    EXPECT_THROW(LerRetornoTexto(b, Linha(400).Em(77, "341").s + "\r\n" + d.s + "\r\n"), rtl::Exception);
    EXPECT_EQ(b.Banco.Layout().TamanhoAgencia, 5);
}

}  // namespace
