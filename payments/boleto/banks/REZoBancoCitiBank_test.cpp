// The Citibank layout: digit, bar code, printed fields, the CNAB 240
// remittance with its batch total and the return's occurrence kind.
#include "payments/boleto/banks/REZoBancoCitiBank.h"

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

// GoogleTest builds a new fixture for each test, so titles and batch counters in b do not carry
// over from one test to the next. The agency digit is left blank, which the printed-field test
// relies on.
class CitiBank : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobCitiBank);
        PreencherBeneficiario(b.Cedente, "12345", "", "1234567890", "1");
        b.Cedente.CodigoCedente = "9876543210";
        // Expected again at column 58 of segment P.
        b.Cedente.Modalidade = "7";
    }
    TREZoBoleto b;
};

TEST_F(CitiBank, DigitoCodigoDeBarrasECampos) {
    TREZoTitulo& t = TituloComSacado(b, "112", "12345", "150,00");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "00000012345-5");
    // The account is held in its 12 digits: characters 2-10 of it and its digit.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "74596972200000150003112012345678000000123455");
    // A blank agency digit is left out.
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "12345/001234567890-1");
}

TEST_F(CitiBank, Remessa240) {
    TREZoTitulo& a = TituloComSacado(b, "112", "12345", "150,00");
    // Ten days after the due date gives code 1 and 10 at columns 221-223 of this title's segment
    // P; the second title, left without this call, shows 300 there.
    a.SetDataProtesto(a.GetVencimento() + 10);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.Sacado().SacadoAvalista().CNPJCPF = "11222333000181";
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    a.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
    TREZoTitulo& d = TituloComSacado(b, "112", "12346", "10,00");
    // The second title takes other branches: movement 02 instead of 01, kind 99 because NP is
    // neither DM nor DMI, and a discount of 100 cents dated on the due date.
    d.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    d.EspecieDoc = "NP";
    d.ValorDesconto = rtl::StrToCurr("1,00");
    b.LayoutRemessa = c240;
    for (int vez = 0; vez < 2; ++vez) {   // a second file starts its counts and total again
        // If the trailer did not clear the counters, the second pass would number its segments
        // from 00005 and total 32000.
        const auto r = Registros(RemessaComAmostra(b, "boleto/citibank", vez ? "citibank-de-novo" : "citibank"));
        // Two headers, two segments for each of two titles and two trailers make 8. ASSERT stops
        // the test on another count, as the code below indexes up to r[7].
        ASSERT_EQ(r.size(), 8u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
        // Columns count from 1 and substr from 0, hence 143 for column 144. The creation date and
        // time depend on the clock, so that entry takes the record's own text.
        ConferirLayout(r[0],
                       {{1, 3, "745"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                        {19, 14, "11222333000181"}, {33, 20, E("9876543210", 20)}, {53, 5, "00000"}, {58, 1, " "},
                        {59, 12, "001234567890"}, {71, 2, B(2)}, {73, 30, E(L1("Comércio Ávila Ltda"), 30)},
                        {103, 30, E("CITIBANK", 30)}, {133, 10, B(10)}, {143, 1, "1"}, {144, 14, r[0].substr(143, 14)},
                        {158, 6, "000007"}, {164, 3, "040"}, {167, 5, "01600"}, {172, 69, B(69)}},
                       "cabeçalho do arquivo");
        // Only parts of the batch header are compared; the creation date at 192-199, which changes
        // from day to day, is among the columns left out. Inside the first string, 2 is the
        // company type and 011222333000181 its document in 15 digits.
        ConferirCampos(r[1], {{1, "74500011R01  030 2011222333000181" + E("9876543210", 20) + "00000 001234567890  "},
                              {184, "00000000"}, {200, "00000000" + B(33)}},
                       "cabeçalho do lote");
        ConferirLayout(r[2],
                       {{1, 8, "74500013"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 5, "00000"}, {23, 1, " "}, {24, 12, "001234567890"}, {36, 2, B(2)},
                        {38, 12, "000000123455"}, {50, 8, B(8)}, {58, 1, "7"}, {59, 1, "1"}, {60, 1, " "},
                        {61, 1, "2"}, {62, 1, "2"}, {63, 10, E("NF123", 10)}, {73, 5, B(5)}, {78, 8, "20052024"},
                        {86, 15, D("15000", 15)}, {101, 5, "00000"}, {106, 1, " "}, {107, 2, "03"}, {109, 1, "N"},
                        {110, 8, "01052024"}, {118, 1, "1"}, {119, 8, Z(8)}, {127, 15, D("50", 15)}, {142, 1, "1"},
                        {143, 8, Z(8)}, {151, 15, Z(15)}, {166, 15, Z(15)}, {181, 15, Z(15)},
                        {196, 25, E("NF123", 25)}, {221, 1, "1"}, {222, 2, "10"}, {224, 1, "2"}, {225, 3, B(3)},
                        {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}},
                       "segmento P");
        // The payer's document is right-aligned behind zeros, the guarantor's left-aligned with a
        // zero after it: 11222333000181 becomes 112223330001810.
        ConferirLayout(r[3],
                       {{1, 8, "74500013"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 1, "1"}, {19, 15, "000012345678909"}, {34, 40, E(L1("José da Silva"), 40)},
                        {74, 40, E("Rua A, 10", 40)}, {114, 15, E("Centro", 15)}, {129, 5, "88000"},
                        {134, 3, "100"}, {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "2"},
                        {155, 15, "112223330001810"}, {170, 40, E("Avalista", 40)}, {210, 9, Z(9)},
                        {219, 22, B(22)}},
                       "segmento Q");
        // Numbering runs on across titles, so this segment P is 00003.
        ConferirCampos(r[4], {{9, "00003P 02"}, {107, "99"}, {143, "20052024" + D("100", 15)}, {221, "300"}},
                       "baixa");
        // Six records are the batch header, four segments and this trailer; 150,00 plus 10,00
        // gives 16000 cents.
        ConferirLayout(r[6], {{1, 8, "74500015"}, {9, 9, B(9)}, {18, 6, "000006"}, {24, 6, "000002"},
                              {30, 17, D("16000", 17)}, {47, 69, Z(69)}, {116, 125, B(125)}},
                       "trailer do lote");
        // One batch, and 8 records once the file's own header and trailer join the batch's six.
        ConferirLayout(r[7], {{1, 8, "74599999"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000008"},
                              {30, 6, "000000"}, {36, 205, B(205)}},
                       "trailer do arquivo");
    }
}

// The return codes of the CNAB 240 frame: a code outside it is "other
// occurrences", never a registration.
TEST_F(CitiBank, RetornoPelosCodigosDoLeiaute240) {
    auto& l = b.Banco.Layout();
    // 0 and 99 have no row in the table, so they exercise the fallback kind.
    const std::pair<int, TREZoTipoOcorrencia> codigos[] = {
        {2, oc::toRetornoRegistroConfirmado}, {3, oc::toRetornoRegistroRecusado}, {6, oc::toRetornoLiquidado},
        {0, oc::toRetornoOutrasOcorrencias},  {99, oc::toRetornoOutrasOcorrencias}};
    for (const auto& [codigo, tipo] : codigos) EXPECT_EQ(l.CodOcorrenciaToTipo(codigo), tipo) << codigo;
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(oc::toRetornoLiquidado), "06-Liquidação");
    EXPECT_EQ(l.TipoOcorrenciaToCod(oc::toRetornoLiquidado), "06");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(oc::toRetornoOutrasOcorrencias), "Outras Ocorrencias");
}

}  // namespace
