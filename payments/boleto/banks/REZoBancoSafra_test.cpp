// The Safra layout: digit, bar code, printed fields, the CNAB 400 and
// CNAB 240 remittances with their counts, code tables.
#include "payments/boleto/banks/REZoBancoSafra.h"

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

// The fixture selects cobBancoSafra, and its five-digit agency and seven-digit account show where
// each layout pads, joins or splits them.
class Safra : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoSafra);
        PreencherBeneficiario(b.Cedente, "12345", "0", "1234567", "8");
        b.Cedente.CodigoCedente = "998877";
    }
    TREZoBoleto b;
};

// Each call of TituloComSacado appends to b.ListadeBoletos, so after the loop index 2 is the title
// numbered 123, which the remaining checks reuse.
TEST_F(Safra, DigitoCodigoDeBarrasECampos) {
    // Weights 2 to 9: remainder 0 → "1", 1 → "0", else 11 − r.
    const struct {
        const char* nn;
        // Worked from the right: 305 gives 5×2 + 0×3 + 3×4 = 22, remainder 0; 40 gives 4×3 = 12,
        // remainder 1; 123 gives 6 + 6 + 4 = 16, remainder 5, so 11 − 5 = 6.
        const char* digito;
    } casos[] = {{"305", "1"}, {"40", "0"}, {"123", "6"}};
    for (const auto& c : casos) EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(TituloComSacado(b, "1", c.nn, "150,75")), c.digito) << c.nn;
    TREZoTitulo& t = *b.ListadeBoletos[2];
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "000000123");
    // The account is joined to its digit and padded to nine places: 1234567 and 8 become
    // 012345678.
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "12345 / 012345678");
    // After 422, 9, check digit 2, factor 9722 and value 0000015075 comes the 25-digit free field:
    // 7, 12345, 012345678, 000000123 and a closing 2.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "42292972200000150757123450123456780000001232");
}

// The two titles take different paths through the same columns, one with a penalty and one with an
// abatement, and a second file then proves that count and total start afresh.
TEST_F(Safra, Remessa400ContagemPorArquivo) {
    TREZoTitulo& t = TituloComSacado(b, "1", "123", "150,75");
    t.PercentualMulta = rtl::Currency::FromDouble(2.5);
    t.DataMulta = EncodeDate(2024, 5, 21);
    t.Instrucao2 = "16";
    t.Instrucao3() = "15";
    t.EspecieDoc = "DS";
    t.DataMoraJuros = EncodeDate(2024, 5, 21);
    t.ValorMoraJuros = rtl::Currency::FromDouble(0.75);
    t.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
    TREZoTitulo& u = TituloComSacado(b, "1", "124", "10,00");
    u.Instrucao1 = "05";
    u.Instrucao2 = "00";
    u.ValorAbatimento = rtl::StrToCurr("1,25");
    u.EspecieDoc = "X";
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/safra", "safra", 3));
    ASSERT_EQ(r.size(), 4u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 5, "12345"}, {32, 8, "01234567"},
                          {40, 1, "8"}, {41, 6, B(6)}, {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "422"},
                          {80, 15, E("BANCO SAFRA", 15)}, {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())},
                          {101, 291, B(291)}, {392, 3, "003"}, {395, 6, "000001"}},
                   "cabeçalho");
    // Columns 206 to 218 depend on the title. With a penalty they hold its date, the rate times a
    // hundred and three zeros: 210524, 0250, 000. The postal code keeps its hyphen here and is cut
    // to eight characters, 88000-10.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 5, "12345"}, {23, 8, "01234567"},
                    {31, 1, "8"}, {32, 6, B(6)}, {38, 25, E("SEU-1", 25)}, {63, 9, "000000123"}, {72, 14, B(14)},
                    {86, 6, "210524"}, {92, 10, B(10)}, {102, 1, "0"}, {103, 2, "00"}, {105, 1, " "},
                    {106, 2, "15"}, {108, 1, "1"}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
                    {127, 13, D("15075", 13)}, {140, 3, "422"}, {143, 5, "00000"}, {148, 2, "09"},
                    {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "10"}, {161, 13, D("75", 13)},
                    {174, 6, "000000"}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, "2105240250000"},
                    {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, E(L1("José da Silva"), 40)},
                    {275, 40, E("Rua A 10", 40)}, {315, 10, E("Centro", 10)}, {325, 2, B(2)},
                    {327, 8, "88000-10"}, {335, 15, E(L1("Florianópolis"), 15)}, {350, 2, "SC"},
                    {352, 30, E("Avalista", 30)}, {382, 7, B(7)}, {389, 3, "422"}, {392, 3, "003"},
                    {395, 6, "000002"}},
                   "detalhe");
    EXPECT_EQ(r[2].substr(85, 6), B(6));
    EXPECT_EQ(r[2].substr(105, 2), "00");
    // A species the layout does not know is written as it stands, right-aligned in two columns.
    // The CNAB 240 remittance refuses such a title instead.
    EXPECT_EQ(r[2].substr(147, 2), " X");
    EXPECT_EQ(r[2].substr(156, 4), "0500");
    // Without a penalty the same thirteen columns carry the abatement, 1,25 as 125 cents.
    EXPECT_EQ(r[2].substr(205, 13), D("125", 13));
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 367, B(367)}, {369, 8, "00000002"}, {377, 15, D("16075", 15)},
                          {392, 3, "003"}, {395, 6, "000004"}},
                   "trailer");
    // The next file counts again from zero.
    b.ListadeBoletos.pop_back();
    // One title is left, so the trailer must show 1 and 150,75. A total carried over from the
    // first file would give 311,50.
    const auto s = Registros(RemessaComAmostra(b, "boleto/safra", "safra-segundo", 4));
    EXPECT_EQ(s.back().substr(368, 23), "00000001" + D("15075", 15));
}

// The first title is a registration with penalty and messages and takes segments P, Q and R. The
// second has occurrence kind 1, sent as movement 02, and takes P alone.
TEST_F(Safra, Remessa240SegmentosEContagem) {
    TREZoTitulo& t = TituloComSacado(b, "1", "123", "150,75");
    t.EspecieDoc = "DM";
    t.SetDataProtesto(EncodeDate(2024, 5, 25));
    t.SetDiasDeProtesto(5);
    t.Instrucao1 = "06";
    t.TipoDiasProtesto = 1;
    t.PercentualMulta = rtl::Currency::FromDouble(2.0);
    t.DataMulta = EncodeDate(2024, 5, 21);
    t.Mensagem().Add("primeira");
    t.Mensagem().Add("segunda");
    TREZoTitulo& u = TituloComSacado(b, "1", "124", "10,00");
    u.EspecieDoc = "12";
    u.OcorrenciaOriginal.Tipo = 1;
    b.LayoutRemessa = c240;
    const auto r = Registros(RemessaComAmostra(b, "boleto/safra", "safra", 5));
    ASSERT_EQ(r.size(), 8u);  // headers, P Q R, P, trailers
    // Columns 152 to 157 are compared with the record's own text, so the list covers the line
    // without a gap and asks nothing of their value.
    ConferirLayout(r[0], {{1, 3, "422"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                          {19, 14, "11222333000181"}, {33, 20, B(14) + "998877"}, {53, 5, "12345"}, {58, 1, "0"},
                          {59, 12, "000001234567"}, {71, 1, "8"}, {72, 1, " "},
                          {73, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {103, 30, E("BANCO SAFRA S/A", 30)},
                          {133, 10, B(10)}, {143, 1, "1"}, {144, 8, rtl::FormatDateTime("ddmmyyyy", rtl::Date())},
                          {152, 6, r[0].substr(151, 6)}, {158, 6, "000005"}, {164, 3, "087"}, {167, 5, "01600"},
                          {172, 69, B(69)}},
                   "cabeçalho do arquivo");
    EXPECT_EQ(r[1].substr(0, 17), "42200011R01  045 ");
    EXPECT_EQ(r[1].substr(183, 24), "00000005" + rtl::FormatDateTime("ddmmyyyy", rtl::Date()) + "00000000");
    // Columns 221 to 223 read 2 and 05: TipoDiasProtesto 1 gives code 2 and the count is
    // DiasDeProtesto, while Instrucao1 holds 06. With no interest set, column 118 is 3 and its
    // date and amount are zeros.
    ConferirLayout(r[2],
                   {{1, 3, "422"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 5, "12345"}, {23, 1, "0"}, {24, 12, "000001234567"}, {36, 1, "8"},
                    {37, 1, " "}, {38, 20, E("000000123", 20)}, {58, 1, "1"}, {59, 1, "2"}, {60, 1, "1"},
                    {61, 1, "1"}, {62, 1, "2"}, {63, 15, E("NF123", 15)}, {78, 8, "20052024"},
                    {86, 15, D("15075", 15)}, {101, 5, "12345"}, {106, 1, " "}, {107, 2, "02"}, {109, 1, "N"},
                    {110, 8, "01052024"}, {118, 1, "3"}, {119, 8, "00000000"}, {127, 15, Z(15)}, {142, 1, "0"},
                    {143, 8, "00000000"}, {151, 15, Z(15)}, {166, 15, Z(15)}, {181, 15, Z(15)},
                    {196, 25, E("SEU-1", 25)}, {221, 1, "2"}, {222, 2, "05"}, {224, 1, " "}, {225, 3, "000"},
                    {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}},
                   "segmento P");
    // Offset 8 covers the five-digit sequence, the segment letter, a blank and the movement. The
    // sequence runs on from segment P and does not restart per title, so the second title's P is
    // 00004.
    EXPECT_EQ(r[3].substr(8, 9), "00002Q 01");
    EXPECT_EQ(r[3].substr(17, 16), "1000012345678909");
    EXPECT_EQ(r[3].substr(128, 8), "88000100");
    // Both further discounts are zeros because none is set. The penalty follows as type 2, its
    // date and 200, which is 2% times a hundred; the two messages fill 40 columns each.
    ConferirLayout(r[4], {{1, 17, "4220001300003R 01"}, {18, 48, "0" + Z(8) + Z(15) + "0" + Z(8) + Z(15)},
                          {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("200", 15)}, {90, 10, B(10)},
                          {100, 40, E("primeira", 40)}, {140, 40, E("segunda", 40)}, {180, 61, B(61)}},
                   "segmento R");
    EXPECT_EQ(r[5].substr(8, 9), "00004P 02");
    // The batch has six records: its header, four segments and this trailer. The total is 150,75 +
    // 10,00 = 160,75.
    ConferirLayout(r[6], {{1, 3, "422"}, {4, 4, "0001"}, {8, 1, "5"}, {9, 9, B(9)}, {18, 6, "000006"},
                          {24, 6, "000002"}, {30, 17, D("16075", 17)}, {47, 6, "000000"}, {53, 17, Z(17)},
                          {70, 6, "000000"}, {76, 17, Z(17)}, {93, 6, "000000"}, {99, 17, Z(17)},
                          {116, 125, B(125)}},
                   "trailer do lote");
    // The file trailer counts one batch and all eight records, itself included.
    EXPECT_EQ(r[7], "42299999" + B(9) + "000001" + "000008" + "000000" + B(205));
    EXPECT_EQ(t.Instrucao1, "06");  // the title keeps its own instruction

    // A species outside the bank's list refuses the title and leaves no file.
    u.EspecieDoc = "DMI";
    EXPECT_EQ(MensagemDoErro([&] { RemessaComAmostra(b, "boleto/safra", "safra-recusada", 6); }),
              "Espécie de documento informada incorretamente!");
}

// Three good or refused CNAB 400 and 240 readings run on one object. The list holds one title
// after each good one, so a reading replaces the former titles rather than adding to them.
TEST_F(Safra, Retornos) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "00000000998877").Em(47, E("EMPRESA X", 30)).Em(77, "422");
    h.Em(95, "210524").Em(392, "042");
    // The record starts filled with zeros, so a numeric field left unset reads as zero. The due
    // date at 147 is one of these and gives GetVencimento() 0.
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(18, "12345").Em(23, "01234567").Em(31, "8").Em(38, E("SEU-1", 25));
    d.Em(63, "000000123").Em(105, "050").Em(108, "1").Em(109, "03").Em(111, "210524").Em(117, E("NF123", 10));
    d.Em(147, "00").Em(153, D("15075", 13)).Em(174, "01").Em(254, D("15075", 13)).Em(296, "220524");
    const std::string trailer400 = Linha(400).Em(1, "9").s + "\r\n";
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + trailer400);
    EXPECT_EQ(b.NumeroArquivo, 42);
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(t.GetVencimento(), 0);
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(t.MotivoRejeicaoComando()[0], "050");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "050 - ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\" (Entrada de Título)");
    // The header carries 00000000998877, so a beneficiary code of 111 must stop the reading. The
    // code is put back before the CNAB 240 part.
    b.Cedente.CodigoCedente = "111";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + trailer400); }),
              "Código da Empresa do arquivo inválido");
    b.Cedente.CodigoCedente = "998877";

    Linha a(240);
    a.Em(1, "42200000").Em(18, "2").Em(19, "11222333000181").Em(53, "12345").Em(59, "000001234567").Em(71, "8");
    a.Em(73, E("EMPRESA X", 30)).Em(143, "2").Em(144, "21052024").Em(158, "000042");
    Linha lote(240);
    lote.Em(1, "42200011T01");
    Linha tt(240, '0');
    // Columns 1 to 17 pack bank 422, batch 0001, type 3, sequence 00001, segment T, a blank and
    // occurrence 06.
    tt.Em(1, "4220001300001T 06").Em(38, "000000123").Em(58, "1").Em(59, E("NF123", 15)).Em(74, "00000000");
    // The adjacent literals join into ten characters, five reason slots of two: a blank one, 00,
    // and three more blanks.
    tt.Em(82, D("15075", 15)).Em(106, E("SEU-1", 25)).Em(214, "  00" "      ");
    Linha uu(240, '0');
    // Segment U completes the title opened by the T before it, with the amount paid at 78, the
    // occurrence date at 138 and the credit date at 146.
    uu.Em(1, "4220001300002U 06").Em(78, D("15075", 15)).Em(138, "21052024").Em(146, "22052024");
    const std::string fim = Linha(240).Em(1, "42200015").s + "\r\n" + Linha(240).Em(1, "42299999").s + "\r\n";
    LerRetornoTexto(b, a.s + "\r\n" + lote.s + "\r\n" + tt.s + "\r\n" + uu.s + "\r\n" + fim);
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& u = *b.ListadeBoletos[0];
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(u.GetNossoNumero(), "000000123");
    EXPECT_EQ(u.GetVencimento(), 0);
    EXPECT_EQ(u.ValorPago, rtl::StrToCurr("150,75"));
    EXPECT_EQ(u.DataCredito, EncodeDate(2024, 5, 22));
    // A blank reason adds nothing; "00" is added, with no text outside kind 247.
    ASSERT_EQ(u.MotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(u.MotivoRejeicaoComando()[0], "00");
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando()[0], "");
    Linha outro = a;
    // Just the registration number in the file header changes, so the refusal has to come from the
    // beneficiary check.
    outro.Em(19, "99999999000199");
    EXPECT_NE(MensagemDoErro([&] { LerRetornoTexto(b, outro.s + "\r\n" + lote.s + "\r\n" + fim); }), "sem erro");
}

TEST_F(Safra, Tabelas) {
    auto& l = b.Banco.Layout();
    EXPECT_EQ(l.CodOcorrenciaToTipo(77), 229);
    EXPECT_EQ(l.CodOcorrenciaToTipo(8), 218);
    // Kind 124 goes out as code 40; kind 0 in the next check gets the description of code 02.
    EXPECT_EQ(l.TipoOcorrenciaToCod(124), "40");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(0), "02-ENTRADA CONFIRMADA");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 50), "050 - ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\" (Entrada de Título)");
    // Within kind 247 a reason without its own text still gets a generic one with the code in
    // three digits. Other kinds, such as 205, give an empty text.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 0), "000 - Outros Motivos");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(205, 1), "");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(31), 38);
}

}  // namespace
