// The BTG Pactual layout: digit, free field, printed fields, the CNAB 240
// remittance with its R and S segments, the return read at the bank's
// positions and the code tables.
#include "payments/boleto/banks/REZoBancoBTGPactual.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// The fixture gives a fresh TREZoBoleto to each test: layouts registered, BTG Pactual chosen as
// the bank, and one beneficiary whose data come back in the expected records. Agency 1234-5 shows
// up as "01234" and "5", account 1234567-8 as "000001234567" and "8", and the agreement "CONV-77"
// left-aligned in twenty characters.
class BTGPactual : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBTGPactual);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8");
        b.Cedente.CodigoCedente = "445566";
        b.Cedente.Convenio = "CONV-77";
    }
    TREZoBoleto b;
};

TEST_F(BTGPactual, DigitoCampoLivreECampos) {
    // Carteira and number with weights 2 to 7: remainder 1 gives "P", 0 gives "0".
    TREZoTitulo& p = TituloComSacado(b, "01", "12384", "150,75");
    // The thirteen digits 01 00000012384, weighted 2 to 7 from the right, add up to 8 + 24 + 12 +
    // 10 + 6 + 7 = 67, and 67 mod 11 is 1, which has no single-digit complement.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(p), "P");
    TREZoTitulo& z = TituloComSacado(b, "01", "12344", "150,75");
    // Here the sum is 8 + 12 + 12 + 10 + 6 + 7 = 55, a multiple of 11, so the digit is "0" and not
    // 11.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(z), "0");
    // The free field has 25 characters: agency 4, carteira 2, number 11, account 7 and a fixed
    // zero. The check digits of the number, agency and account stay out of it.
    EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(p), "1234" "01" "00000012384" "1234567" "0");
    // The first 19 characters of the bar code hold bank, currency, check digit, due factor and
    // amount; the free field is the rest.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(p).substr(19), "1234" "01" "00000012384" "1234567" "0");
    // The printed field widens the carteira to three digits, while the bar code keeps it at two.
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(p), "001/00000012384-P");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(p), "1234/445566");
}

TEST_F(BTGPactual, Remessa240SegmentosNumeradosEmOrdem) {
    TREZoTitulo& a = TituloComSacado(b, "01", "12384", "150,00");
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.DataMulta = EncodeDate(2024, 5, 21);
    // Three messages are needed to see the split: two fit in segment R, and the third makes the
    // writer add a segment S.
    a.Mensagem().Add("Linha um");
    a.Mensagem().Add("Linha dois");
    a.Mensagem().Add("Linha três");
    a.SetCodigoMora("1");
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.TipoDesconto = 2;
    // Protest five days and write-off thirty days after the due date come back in segment P as
    // "05" and "030".
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.DataBaixa = a.GetVencimento() + 30;
    a.EspecieDoc = "DPD";
    a.Sacado().SacadoAvalista().CNPJCPF = "11222333000181";
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    a.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
    // The second title is the bare case, with no fine, message, interest or guarantor. It must
    // produce just P and Q, under movement "02".
    TREZoTitulo& d = TituloComSacado(b, "01", "12344", "10,00");
    d.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    // A kind of document outside the bank's table must be written as "99".
    d.EspecieDoc = "XX";
    d.SeuNumero.clear();
    // The discount has an amount but no date, so the record expects its code, date and value as
    // for no discount date at all.
    d.ValorDesconto = rtl::StrToCurr("1,00");
    b.LayoutRemessa = c240;
    for (int vez = 0; vez < 2; ++vez) {   // a second file starts its counts and total again
        const auto r = Registros(RemessaComAmostra(b, "boleto/btgpactual", vez ? "btg-de-novo" : "btg"));
        // Ten records: file header, lot header, P, Q, R and S of the first title, P and Q of the
        // second, and the two trailers.
        ASSERT_EQ(r.size(), 10u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
        // The fields listed in these layouts run from 1 to 240 without a gap. The date and time at
        // 144 come from the clock, so the record is compared there with its own text.
        ConferirLayout(r[0],
                       {{1, 3, "208"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                        {19, 14, "11222333000181"}, {33, 20, E("CONV-77", 20)}, {53, 5, "01234"}, {58, 1, "5"},
                        {59, 12, "000001234567"}, {71, 1, "8"}, {72, 1, " "}, {73, 30, E(L1("Comércio Ávila Ltda"), 30)},
                        {103, 30, E("BANCO BTG PACTUAL S.A.", 30)}, {133, 10, B(10)}, {143, 1, "1"},
                        {144, 14, r[0].substr(143, 14)}, {158, 6, "000007"}, {164, 3, "103"}, {167, 5, "01600"},
                        {172, 69, B(69)}},
                       "cabeçalho do arquivo");
        // The date at 192 must equal the day in the file header, the first eight characters at
        // 144. The remittance number at 184 is zero in the lot, unlike the "000007" of the file
        // header.
        ConferirLayout(r[1],
                       {{1, 3, "208"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)},
                        {14, 3, "060"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"},
                        {34, 20, E("CONV-77", 20)}, {54, 5, "01234"}, {59, 1, "5"}, {60, 12, "000001234567"},
                        {72, 1, "8"}, {73, 1, " "}, {74, 30, E(L1("Comércio Ávila Ltda"), 30)}, {104, 80, B(80)},
                        {184, 8, Z(8)}, {192, 8, r[0].substr(143, 8)}, {200, 8, Z(8)}, {208, 33, B(33)}},
                       "cabeçalho do lote");
        // Amounts go in cents without a separator: 150,00 is 15000, interest of 0,50 is 50 and the
        // discount of 5,00 is 500. "DPD" becomes the bank's code "32", and the discount type 2 is
        // copied to position 142.
        ConferirLayout(r[2],
                       {{1, 3, "208"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                        {16, 2, "01"}, {18, 5, "01234"}, {23, 1, " "}, {24, 12, "000001234567"}, {36, 1, "8"},
                        {37, 1, " "}, {38, 20, E("00000012384", 20)}, {58, 1, "1"}, {59, 1, "2"}, {60, 1, "1"},
                        {61, 1, "2"}, {62, 1, "2"}, {63, 15, E("NF123", 15)}, {78, 8, "20052024"},
                        {86, 15, D("15000", 15)}, {101, 5, "00000"}, {106, 1, " "}, {107, 2, "32"}, {109, 1, "N"},
                        {110, 8, "01052024"}, {118, 1, "1"}, {119, 8, "21052024"}, {127, 15, D("50", 15)},
                        {142, 1, "2"}, {143, 8, "10052024"}, {151, 15, D("500", 15)}, {166, 15, Z(15)},
                        {181, 15, Z(15)}, {196, 25, E("SEU-1", 25)}, {221, 1, "1"}, {222, 2, "05"}, {224, 1, "1"},
                        {225, 3, "030"}, {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}},
                       "segmento P");
        // The guarantor's kind at 154 and document at 155 are filled because the title has one;
        // compare the second title's Q.
        ConferirLayout(r[3],
                       {{1, 13, "2080001300002"}, {14, 1, "Q"}, {15, 1, " "}, {16, 2, "01"}, {18, 1, "1"},
                        {19, 15, "000012345678909"}, {34, 40, E(L1("José da Silva"), 40)},
                        {74, 40, E("Rua A, 10", 40)}, {114, 15, E("Centro", 15)}, {129, 5, "88000"},
                        {134, 3, "100"}, {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "2"},
                        {155, 15, "011222333000181"}, {170, 40, E("Avalista", 40)}, {210, 3, "000"},
                        {213, 20, Z(20)}, {233, 8, B(8)}},
                       "segmento Q");
        // The fine is a percentage, code "2", with two decimals implied, so 2 per cent is written
        // as 200. Its date is the one set on the title.
        ConferirLayout(r[4],
                       {{1, 13, "2080001300003"}, {14, 1, "R"}, {15, 1, " "}, {16, 2, "01"}, {18, 1, "0"},
                        {19, 23, Z(23)}, {42, 1, "0"}, {43, 23, Z(23)}, {66, 1, "2"}, {67, 8, "21052024"},
                        {75, 15, D("200", 15)}, {90, 10, B(10)}, {100, 40, E("Linha um", 40)},
                        {140, 40, E("Linha dois", 40)}, {180, 20, B(20)}, {200, 8, Z(8)}, {208, 3, "000"},
                        {211, 5, "00000"}, {216, 1, " "}, {217, 12, Z(12)}, {229, 2, B(2)}, {231, 1, "0"},
                        {232, 9, B(9)}},
                       "segmento R");
        // Segment S starts at the third message, as the first two are already in R, and its number
        // 00004 continues the lot's count.
        ConferirLayout(r[5],
                       {{1, 13, "2080001300004"}, {14, 1, "S"}, {15, 1, " "}, {16, 2, "01"}, {18, 1, "2"},
                        {19, 40, E(L1("Linha três"), 40)}, {59, 160, B(160)}, {219, 22, B(22)}},
                       "segmento S");
        // Without fine or message only P and Q; no amount date gives code "3"; an empty seu número the document.
        ConferirCampos(r[6], {{1, "2080001300005P 02"}, {107, "99"}, {119, Z(8) + Z(15) + "3" + Z(8)},
                              {196, E("NF123", 25) + "3002   09"}},
                       "baixa");
        // With no guarantor the kind is "0", the document fifteen zeros and the name forty blanks.
        // The number 00006 follows the P of the same title.
        ConferirCampos(r[7], {{1, "2080001300006Q 02"}, {154, "0" + Z(15) + B(40)}}, "baixa Q");
        // The eight records are the six segments plus the lot's header and trailer. The total is
        // 150,00 + 10,00 = 160,00, which a second run would double if the sum were not cleared
        // between files.
        ConferirLayout(r[8], {{1, 8, "20800015"}, {9, 9, B(9)}, {18, 6, "000008"}, {24, 6, "000000"},
                              {30, 17, D("16000", 17)}, {47, 69, Z(69)}, {116, 125, B(125)}},
                       "trailer do lote");
        // One lot and ten records, counting the file's own header and trailer.
        ConferirLayout(r[9], {{1, 8, "20899999"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000010"},
                              {30, 6, "000000"}, {36, 205, B(205)}},
                       "trailer do arquivo");
    }
    // The writer leaves the titles as they were.
    EXPECT_EQ(a.Mensagem().Count(), 3);
    // The P record carried the document number in place of the empty seu número, but that
    // substitute must not be stored in the title.
    EXPECT_EQ(d.SeuNumero, "");
}

TEST_F(BTGPactual, Cnab400Recusado) {
    TituloComSacado(b, "01", "12384", "150,00");
    b.LayoutRemessa = c400;
    b.DirArqRemessa = dir_;
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }), "Não permitido para o layout CNAB400 deste banco.");
    // The refusal has to come before a file is created, otherwise an empty or partial one would be
    // left in the folder.
    EXPECT_TRUE(rtl::FindFiles(dir_, "*").empty()) << "nenhum arquivo";
    // A CNAB 400 return with the bank's number at 77 is enough to be recognised as this bank's,
    // and it must then be refused with the same message.
    const std::string r400 = Linha(400).Em(1, "02RETORNO").Em(77, "208").s + "\r\n" + Linha(400).Em(1, "9").s + "\r\n";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, r400); }), "Não permitido para o layout CNAB400 deste banco.");
}

TEST_F(BTGPactual, Retorno240NasPosicoesDoBanco) {
    Linha a(240);
    a.Em(1, "20800000").Em(18, "2").Em(19, "11222333000181").Em(53, "01234").Em(59, "000001234567").Em(71, "8");
    a.Em(73, E("EMPRESA X", 30)).Em(143, "2").Em(144, "21052024").Em(158, "000042");
    Linha lote(240);
    lote.Em(1, "20800011T01");
    // Segments T and U are prefilled with zeros, so the fields not set here read as empty numbers
    // and dates.
    Linha tt(240, '0');
    tt.Em(1, "2080001300001T 03").Em(38, E("00000012384", 20)).Em(58, "1").Em(59, E("NF123", 20));
    // Writing the due date at 74 overwrites the end of the twenty characters put at 59, which
    // leaves fifteen for the document. The reasons at 214 are five pairs: "08", "63", two blank
    // ones and "99".
    tt.Em(74, "20052024").Em(82, D("15075", 15)).Em(106, E("SEU-1", 25)).Em(214, "0863    99");
    Linha uu(240, '0');
    uu.Em(1, "2080001300002U 03").Em(78, D("15075", 15)).Em(138, "21052024").Em(146, "22052024");
    uu.Em(158, "  ");
    const std::string fim = Linha(240).Em(1, "20800015").s + "\r\n" + Linha(240).Em(1, "20899999").s + "\r\n";
    // U has to follow its T, since it completes the title that T describes.
    LerRetornoTexto(b, a.s + "\r\n" + lote.s + "\r\n" + tt.s + "\r\n" + uu.s + "\r\n" + fim);
    EXPECT_EQ(b.NumeroArquivo, 42);
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(t.GetNossoNumero(), "00000012384");
    // The document is the fifteen characters from 59, where the due date follows.
    EXPECT_EQ(t.NumeroDocumento, E("NF123", 15));
    EXPECT_EQ(t.GetCarteira(), "") << "058 is the kind of wallet, no wallet";
    EXPECT_EQ(t.CaracTitulo, tcSimples);
    // Position 158 blank: the occurrence date comes from 138.
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    // The blank pairs between 63 and 99 are skipped, so five pairs give three reasons, in file
    // order.
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "08-Nosso Número Inválido");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "63-Entrada para Título já Cadastrado");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[2],
              "99-Rejeição da alteração do número do título dado pelo Beneficiário");
    // A filled date at 158 wins over the one at 138.
    uu.Em(158, "23052024");
    LerRetornoTexto(b, a.s + "\r\n" + lote.s + "\r\n" + tt.s + "\r\n" + uu.s + "\r\n" + fim);
    EXPECT_EQ(b.ListadeBoletos[0]->DataOcorrencia, EncodeDate(2024, 5, 23));
    // A day of "00" makes the date at 158 count as missing, just like blanks, and the date falls
    // back to the 21st at 138.
    uu.Em(158, "00052024");
    LerRetornoTexto(b, a.s + "\r\n" + lote.s + "\r\n" + tt.s + "\r\n" + uu.s + "\r\n" + fim);
    EXPECT_EQ(b.ListadeBoletos[0]->DataOcorrencia, EncodeDate(2024, 5, 21));
}

TEST_F(BTGPactual, Tabelas) {
    auto& l = b.Banco.Layout();
    // Each row goes from code to type and then from that type to its code and text. The trip need
    // not end where it began: 62 gives type 289, which is written back as "63", and codes 0 and 99
    // give types with neither code nor text.
    struct {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char *cod, *texto;
    } casos[] = {{2, 246, "02", "02 – Entrada confirmada"},
                 {28, 173, "28", "28 – Débito de Tarifas/Custas"},
                 {50, 134, "50", "50 – Título pago com cheque pendente de compensação"},
                 {62, 289, "63", ""},
                 {65, 324, "65", ""},
                 {0, 302, "", ""},
                 {99, 218, "", ""}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), c.cod) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(100, 1), "01-Código do Banco Inválido");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(202, 86), "86-Seu Número Inválido");
    // A refusal reason outside the table still gets a text, with its number in two digits: 90
    // gives "90-Outros motivos" and 0 gives "00-Outros motivos".
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 90), "90-Outros motivos");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 0), "00-Outros motivos");
    // The same number means different things under different occurrences: reason 1 is a bank code
    // error under 100, a balance payment under 205 and a statement fee under 173.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(205, 1), "01-Por Saldo");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(113, 14), "14-Protestado");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(211, 33), "33-Liquidação na Internet (Home banking)");
    // Unlike refusals, an unlisted settlement reason yields an empty text, and so does an
    // occurrence that has no reasons, as 124 below.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(205, 20), "");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(173, 1), "01-Tarifa de Extrato de Posição");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(124, 1), "");
}

}  // namespace
