// The Banco Mercantil layout: the full nosso número shared by bar code, print
// and remittance, the CNAB 400 remittance, the return through the engine's
// reader with the bank's tables.
#include "payments/boleto/banks/REZoBancoMercantil.h"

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

class Mercantil : public rtl::test::TempFolderTest {
protected:
    // The temporary folder comes from the base class, so its SetUp runs first, and the layouts are
    // registered before the bank is selected.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoMercantil);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8");
        b.Cedente.CodigoCedente = "1234567";
        // One character, so the layout replaces it with "22" until a test sets another modality.
        b.Cedente.Modalidade = "7";
    }
    TREZoBoleto b;
};

TEST_F(Mercantil, NossoNumeroCompletoCodigoDeBarrasECampos) {
    TREZoTitulo& t = TituloComSacado(b, "09", "345", "150,75");
    // ComporNossoNumeroCompleto is declared in the bank's own class, not overridden from the base,
    // hence the cast; on a reference it throws if another layout is active.
    auto& l = dynamic_cast<TREZoBancoMercantil&>(b.Banco.Layout());
    // A modality not of two characters composes "22".
    EXPECT_EQ(l.ComporNossoNumeroCompleto(t), "123422090003450");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "22090003450");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234-5/1234567");
    // Reads as 3899, check digit 1, factor 9722, 0000015075 cents, the full number, the
    // beneficiary code filled to "123456700" and a final "2" for no discount.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "38991972200000150751234220900034501234567002");
    t.ValorDesconto = rtl::StrToCurr("1,00");   // a discount ends the free field with "0"
    // The last digit falls from 2 to 0. With weight 2 in the modulo 11 sum that takes 4 away, so
    // the check digit rises from 1 to 5.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "38995972200000150751234220900034501234567000");
    b.Cedente.Modalidade = "21";
    // The modality is part of the digit's document, so changing 22 to 21 also turns the final 0
    // into 1.
    EXPECT_EQ(l.ComporNossoNumeroCompleto(t), "123421090003451");
}

TEST_F(Mercantil, Remessa400) {
    TREZoTitulo& a = TituloComSacado(b, "09", "345", "150,75");
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    // A single digit, to show the fill on the right: the detail expects "60" at 157.
    a.Instrucao1 = "6";
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
    TREZoTitulo& d = TituloComSacado(b, "09", "346", "10,00");
    d.OcorrenciaOriginal.Tipo = 15;   // change of control number: "08"
    d.DataDesconto = EncodeDate(2024, 5, 10);
    d.ValorDesconto = rtl::StrToCurr("1,00");
    b.LayoutRemessa = c400;
    // The last argument is the file number, expected as "00012" at 390 of the header.
    const auto r = Registros(RemessaComAmostra(b, "boleto/mercantil", "mercantil", 12));
    // One header, two details and one trailer.
    ASSERT_EQ(r.size(), 4u);
    // Each entry gives start, length and expected text; together they cover all 400 positions, so
    // a field that changes width shows up at once.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 4, "1234"}, {31, 15, "011222333000181"},
                    {46, 1, " "}, {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "389"},
                    {80, 15, "BANCO MERCANTIL"}, {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())},
                    {101, 281, B(281)}, {382, 8, "01600   "}, {390, 5, "00012"}, {395, 6, "000001"}},
                   "cabeçalho");
    // The fine fields at 2-23 belong together: "092", 2% as 200, and 21/05/24, one day after the
    // due date at 121.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 3, "092"}, {5, 13, D("200", 13)}, {18, 6, "210524"}, {24, 5, B(5)},
                    {29, 9, "001234567"}, {38, 25, D("SEU-1", 25)}, {63, 15, "123422090003450"}, {78, 5, B(5)},
                    {83, 15, "011222333000181"}, {98, 10, D("15075", 10)}, {108, 1, "1"}, {109, 2, "01"},
                    {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("15075", 13)}, {140, 3, "389"},
                    {143, 5, "00000"}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "60"},
                    {159, 2, "00"}, {161, 13, D("50", 13)}, {174, 6, "000000"}, {180, 13, Z(13)}, {193, 13, Z(13)},
                    {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A10", 40)}, {315, 12, E("CENTRO", 12)},
                    {327, 8, "88000-10"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"},
                    {352, 30, E("AVALISTA", 30)}, {382, 12, B(12)}, {394, 1, "1"}, {395, 6, "000002"}},
                   "detalhe");
    // Without a fine: "000", zeros and still the day after the due date.
    ConferirCampos(r[2], {{2, "000" + Z(13) + "210524"}, {109, "08"}, {174, "100524"}, {180, D("100", 13)}},
                   "segundo título");
    EXPECT_EQ(r[3], "9" + B(393) + "000004");
}

TEST_F(Mercantil, RetornoETabelas) {
    auto& l = b.Banco.Layout();
    b.LayoutRemessa = c400;
    Linha h(400);
    // The beneficiary code sits at 27-46, filled with zeros to twenty digits; the end of the test
    // changes the registered code to make this same header fail.
    h.Em(1, "02RETORNO01COBRANCA").Em(27, D("1234567", 20)).Em(47, "COMERCIO AVILA").Em(77, "389").Em(95, "210524");
    Linha d(400, '0');
    // Account at 30-36, its digit at 37 and the shop's number from 38: reading ten account
    // characters would swallow the start of "SEU-1".
    d.Em(1, "102").Em(4, "11222333000181").Em(26, "1234").Em(30, "1234567").Em(37, "8").Em(38, E("SEU-1", 25))
        .Em(71, "000345");
    // Occurrence 16 and 15075 cents, checked below as type 134 and 150,75.
    d.Em(109, "16").Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("15075", 13));
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + Linha(400).Em(1, "9").s + "\r\n");
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    EXPECT_EQ(b.ListadeBoletos[0]->OcorrenciaOriginal.Tipo, 134);
    EXPECT_EQ(b.ListadeBoletos[0]->GetNossoNumero(), "000345");
    EXPECT_EQ(b.ListadeBoletos[0]->GetValorDocumento(), rtl::StrToCurr("150,75"));
    // The file still says 1234567, so the second reading must stop with the company code message.
    b.Cedente.CodigoCedente = "7654321";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + Linha(400).Em(1, "9").s); }),
              "Código da Empresa do arquivo inválido");
    EXPECT_EQ(l.CodOcorrenciaToTipo(16), 134);
    // Code 7 is not in the bank's table; 302 is the type that stands for no occurrence.
    EXPECT_EQ(l.CodOcorrenciaToTipo(7), 302);
    EXPECT_EQ(l.TipoOcorrenciaToCod(134), "16");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(134), "16-Liquidado com cheque a compensar");
    // No row has type 0, so the description is the bare "00-".
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(0), "00-");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(90), 33);
    // Remittance code 8 is unlisted and falls back to registration, type 0.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(8), 0);
}

}  // namespace
