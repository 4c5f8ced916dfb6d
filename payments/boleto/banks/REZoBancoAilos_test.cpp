// The Ailos layout: the 17-digit nosso número, bar code, CNAB 400 detail "7"
// with its fine record, CNAB 240 segments P, Q, R and S, both returns.
#include "payments/boleto/banks/REZoBancoAilos.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Every test gets a new fixture, so a test may spoil its boleto, as by clearing the account,
// without touching the others. The short values set here come back padded in the expected texts:
// agency 1234-5, account 12345-6 and agreement 1234 appear as "00012345" or "0001234", depending
// on the field width.
class Ailos : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoCECRED);
        PreencherBeneficiario(b.Cedente, "1234", "5", "12345", "6");
        b.Cedente.Convenio = "1234";
        b.Cedente.Modalidade = "1";
    }
    TREZoBoleto b;
};

// The 17 digits are the account with its digit in 8 places, "00123456", followed by the title's
// number in 9 places, "000000077". The remittance tests below expect the same value, so a change
// in this composition shows up in all of them.
TEST_F(Ailos, NossoNumeroCodigoDeBarrasECampos) {
    TREZoTitulo& t = TituloComSacado(b, "1", "77", "150,00");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "00123456000000077");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "1");
    // The 44 digits split into bank 085, currency 9, check digit 9, due-date factor 9722 and
    // amount 0000015000. The 25-digit free field follows: agreement 001234, the 17-digit number
    // and 01.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "08599972200000150000012340012345600000007701");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234-5/12345-6");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagar preferencialmente nas cooperativas do Sistema Ailos.");
    // This comes last because it alters the beneficiary that the checks above rely on. The error
    // is raised by SetNossoNumero itself, before any file or bar code is built.
    b.Cedente.SetConta("");
    EXPECT_EQ(MensagemDoErro([&] { t.SetNossoNumero("78"); }), "Banco Cecred requer que a Conta seja informada.");
}

// The two titles are opposites: the first fills the optional fields and has a fine, the second is
// a write-off with an unknown document type and no fine. That is why five records come out of two
// titles.
TEST_F(Ailos, Remessa400) {
    TREZoTitulo& a = TituloComSacado(b, "17", "77", "150,00");
    a.CaracTitulo = tcVendor;
    // Five days after the due date shows up twice in the detail: instruction "06" at column 157
    // and the day count "05" at column 392.
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.EspecieDoc = "DS";
    a.Mensagem().Add("Nao receber apos 30 dias");
    TREZoTitulo& d = TituloComSacado(b, "09", "78", "10,00");
    d.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    // "XX" has no code in this layout and is written as "00" at column 148, where the first
    // title's "DS" gives "12".
    d.EspecieDoc = "XX";
    b.LayoutRemessa = c400;
    // The last argument is the file number, which the header carries as "0000007" from column 101.
    const auto r = Registros(RemessaComAmostra(b, "boleto/ailos", "ailos", 7));
    ASSERT_EQ(r.size(), 5u);   // header, detail, fine, detail, trailer
    // Each entry is start column, width and text, and the entries join without gaps: 1 + 19 = 20,
    // 20 + 7 = 27, and so on up to 400. A field that shifts its neighbours therefore fails here.
    // The date at column 95 is that of the run, so it is computed and not written out.
    ConferirLayout(r[0],
                   {{1, 19, "01REMESSA01COBRANCA"}, {20, 7, B(7)}, {27, 4, "1234"}, {31, 1, "5"}, {32, 8, "00012345"},
                    {40, 1, "6"}, {41, 6, "000000"}, {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)},
                    {77, 18, E("085AILOS", 18)}, {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())},
                    {101, 7, "0000007"}, {108, 22, B(22)}, {130, 7, "0001234"}, {137, 258, B(258)},
                    {395, 6, "000001"}},
                   "cabeçalho");
    // Amounts are in cents without a separator: 150,00 becomes 15000 and the interest of 0,50
    // becomes 50. Text comes out in capitals here, unlike the 240 layout, which keeps the case of
    // the names.
    ConferirLayout(r[1],
                   {{1, 1, "7"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "1234"}, {22, 1, "5"},
                    {23, 8, "00012345"}, {31, 1, "6"}, {32, 7, "0001234"}, {39, 25, E("SEU-1", 25)},
                    {64, 17, "00123456000000077"}, {81, 4, "0000"}, {85, 7, B(7)}, {92, 3, "001"},
                    {95, 7, "0000000"}, {102, 5, "08VDR"}, {107, 2, "17"}, {109, 2, "01"}, {111, 10, E("NF123", 10)},
                    {121, 6, "200524"}, {127, 13, D("15000", 13)}, {140, 3, "085"}, {143, 4, "0000"}, {147, 1, " "},
                    {148, 2, "12"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "06"}, {159, 2, "00"},
                    {161, 13, D("50", 13)}, {174, 6, "000000"}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)},
                    {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 37, E(L1("JOSÉ DA SILVA"), 37)},
                    {272, 3, B(3)}, {275, 40, E("RUA A, 10", 40)}, {315, 12, E("CENTRO", 12)},
                    {327, 8, "88000100"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"},
                    {352, 40, E("NAO RECEBER APOS 30 DIAS", 40)}, {392, 2, "05"}, {394, 1, " "}, {395, 6, "000002"}},
                   "detalhe");
    // The fine is a record of its own, directly after its title, and uses up sequence number
    // 000003. The rate of 2 is written with two decimals, as 200.
    ConferirLayout(r[2], {{1, 1, "5"}, {2, 2, "99"}, {4, 1, "2"}, {5, 6, "210524"}, {11, 12, D("200", 12)},
                          {23, 372, B(372)}, {395, 6, "000003"}},
                   "multa");
    // Only what differs from the first detail is compared. The sequence is 000004 because the fine
    // record was counted, and columns 392 and 393 are blank because this title has no protest
    // days.
    ConferirCampos(r[3], {{102, B(5) + "09" "02"}, {148, "00"}, {157, "44"}, {392, "  "}, {395, "000004"}}, "baixa");
    EXPECT_EQ(r[4], "9" + B(393) + "000005");
}

// Each title gives a P and a Q; the second adds an R for its fine and the third an S for its
// messages. The records therefore lie as header, batch header, P Q, P Q R, P Q S and two trailers,
// which fixes the indexes used below.
TEST_F(Ailos, Remessa240) {
    TREZoTitulo& a = TituloComSacado(b, "01", "77", "150,00");
    a.CodigoNegativacao = 4;
    a.SetDataNegativacao(a.GetVencimento() + 7);
    a.SetDiasDeNegativacao(7);
    a.ValorMoraJuros = rtl::Currency::FromDouble(1.5);   // no interest date: code 3, the amount still written
    TREZoTitulo& f = TituloComSacado(b, "01", "78", "100,00");
    f.PercentualMulta = rtl::Currency::FromDouble(2);
    f.CodigoMulta = 1;
    f.DataMoraJuros = EncodeDate(2024, 5, 21);
    TREZoTitulo& m = TituloComSacado(b, "01", "79", "50,00");
    m.Mensagem().Add("Primeira mensagem");
    m.Mensagem().Add("Segunda");
    b.LayoutRemessa = c240;
    for (int vez = 0; vez < 2; ++vez) {   // the same bytes twice: the titles are left as they were
        // The second pass writes under another name, so each pass reads back its own file.
        const auto r = Registros(RemessaComAmostra(b, "boleto/ailos", vez ? "ailos-de-novo" : "ailos"));
        ASSERT_EQ(r.size(), 12u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
        // One entry may span several adjacent fields: 8 + 9 + 1 + 14 + 20 + 6 + 12 + 2 = 72
        // columns, so the next entry starts at 73.
        ConferirCampos(r[0], {{1, "08500000" + B(9) + "2" "11222333000181" + E("1234", 20) + "012345" "000000012345" "6 "},
                              {73, E("COMERCIO AVILA LTDA", 30) + E("AILOS", 30)}, {164, "08700000"}},
                       "cabeçalho do arquivo");
        ConferirCampos(r[1], {{1, "08500011R01  045 2011222333000181"}, {74, E(L1("Comércio Ávila Ltda"), 30)}},
                       "cabeçalho do lote");
        ConferirLayout(r[2],
                       {{1, 8, "08500013"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 5, "01234"}, {23, 1, "5"}, {24, 12, "000000012345"}, {36, 1, "6"}, {37, 1, " "},
                        {38, 20, E("00123456000000077", 20)}, {58, 1, "1"}, {59, 1, "1"}, {60, 1, "1"},
                        {61, 2, "22"}, {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("15000", 15)},
                        {101, 6, "00000 "}, {107, 2, "02"}, {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "3"},
                        {119, 8, Z(8)}, {127, 15, D("150", 15)}, {142, 1, "0"}, {143, 8, Z(8)}, {151, 15, Z(15)},
                        {166, 15, Z(15)}, {181, 15, Z(15)}, {196, 25, E("SEU-1", 25)}, {221, 1, "2"},
                        {222, 2, "07"}, {224, 1, "2"}, {225, 3, B(3)}, {228, 2, "09"}, {230, 10, Z(10)},
                        {240, 1, " "}},
                       "segmento P");
        // The address loses its comma here, "Rua A 10 ap 1", while the 400 layout keeps "RUA A,
        // 10".
        ConferirLayout(r[3],
                       {{1, 8, "08500013"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 1, "1"}, {19, 15, "000012345678909"}, {34, 40, E(L1("José da Silva"), 40)},
                        {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)}, {129, 8, "88000100"},
                        {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "0"}, {155, 15, Z(15)},
                        {170, 40, B(40)}, {210, 3, "000"}, {213, 28, B(28)}},
                       "segmento Q");
        // The batch sequence starts at the first P, so it is the index less one: r[6] carries
        // 00005 and r[9] carries 00008.
        ConferirLayout(r[6],
                       {{1, 8, "08500013"}, {9, 5, "00005"}, {14, 1, "R"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 1, "0"}, {19, 8, Z(8)}, {27, 15, Z(15)}, {42, 1, "0"}, {43, 8, Z(8)}, {51, 15, Z(15)},
                        {66, 1, "1"}, {67, 8, "21052024"}, {75, 15, D("200", 15)}, {90, 110, B(110)},
                        {200, 8, Z(8)}, {208, 3, "000"}, {211, 5, "00000"}, {216, 1, " "}, {217, 12, Z(12)},
                        {229, 2, B(2)}, {231, 1, "0"}, {232, 9, B(9)}},
                       "segmento R");
        // Both messages share one 40-column field, joined by a space.
        ConferirLayout(r[9], {{1, 8, "08500013"}, {9, 5, "00008"}, {14, 1, "S"}, {15, 1, " "}, {16, 2, "01"},
                              {18, 1, "1"}, {19, 40, E("Primeira mensagem Segunda", 40)}, {59, 160, B(160)},
                              {219, 22, B(22)}},
                       "segmento S");
        // Three titles, one R and one S: 2 x 3 + 1 + 1 + 2 records in the batch, 12 in the file.
        ConferirCampos(r[10], {{1, "08500015" + B(9) + "000010" "000003" + D("30000", 17)}}, "trailer do lote");
        // The counts are one batch and twelve records, with both headers and both trailers
        // included.
        ConferirCampos(r[11], {{1, "08599999" + B(9) + "000001" "000012" "000000"}}, "trailer do arquivo");
    }
    // The P segment carries "02" for this title, but the title itself must keep "DM". Were the
    // code written back into it, the second pass would start from other data.
    EXPECT_EQ(a.EspecieDoc, "DM");
}

TEST_F(Ailos, Retorno400) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "1234").Em(31, "5").Em(32, "00012345").Em(40, "6").Em(41, "000042");
    h.Em(47, "COMERCIO AVILA").Em(77, "085").Em(95, "210524");
    // The line is filled with zeros, so numeric fields not set here read as zero. Amounts are in
    // cents: 250 at column 182 is read as 2,50 and 15100 at column 306 as 151,00.
    auto detalhe = [](const std::string& ocorrencia, const std::string& motivo) {
        Linha d(400, '0');
        d.Em(1, "7").Em(39, E("SEU-1", 25)).Em(64, "00123456000000077").Em(87, motivo).Em(107, "01");
        d.Em(109, ocorrencia).Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("15000", 13));
        d.Em(176, "220524").Em(182, D("250", 7)).Em(306, D("15100", 13));
        return d.s;
    };
    const std::string texto = h.s + "\r\n" + detalhe("06", "01") + "\r\n" + Linha(400).Em(1, "5").s + "\r\n" +
                              detalhe("03", "  ") + "\r\n" + detalhe("09", "90") + "\r\n" + Linha(400).Em(1, "9").s +
                              "\r\n";
    b.LayoutRemessa = c400;
    LerRetornoTexto(b, texto);
    // The six digits at column 41 serve both checks: as a number they lose their zeros, as the
    // beneficiary code they keep them.
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.Cedente.CodigoCedente, "000042");
    ASSERT_EQ(b.ListadeBoletos.size(), 3u);   // the fine record is passed over
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(t.GetNossoNumero(), "00123456000000077");
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("151,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(t.CodigoLiquidacao, "06");
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, "06-Liquidação Normal");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "01-Liquidação normal");
    // A blank reason is passed over.
    EXPECT_EQ(b.ListadeBoletos[1]->OcorrenciaOriginal.Tipo, 137);
    EXPECT_EQ(b.ListadeBoletos[1]->MotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(b.ListadeBoletos[2]->DescricaoMotivoRejeicaoComando()[0], "90-Baixa automática");
    b.NomeArqRetorno = "r.ret";
    // The bank code stands at column 77 in this layout. NomeArqRetorno is set first because the
    // message begins with it.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(Linha(400).Em(77, "341").s)); }),
              "r.retnão é um arquivo de retorno do AILOS");
}

TEST_F(Ailos, Retorno240) {
    Linha h(240, '0');
    h.Em(1, "08500000").Em(18, "2").Em(19, "11222333000181").Em(73, E("COMERCIO AVILA", 30)).Em(143, "2");
    h.Em(144, "21052024").Em(158, "000042");
    auto segmento = [](const char* s) { return Linha(240, '0').Em(1, "08500013").Em(14, s).Em(15, " "); };
    Linha t1 = segmento("T"), u1 = segmento("U"), y = segmento("Y");
    // The reasons are two-character slots from column 214; only the first is filled, the other
    // four are blank.
    t1.Em(16, "06").Em(38, "00123456000000077   ").Em(58, "1").Em(59, E("NF123", 15)).Em(74, "20052024");
    t1.Em(82, D("15000", 15)).Em(106, E("SEU-1", 25)).Em(214, "03" "  " "  " "  " "  ");
    u1.Em(18, D("300", 15)).Em(78, D("15300", 15)).Em(138, "21052024").Em(146, "22052024");
    // The amount sits at column 78, where the U segment holds the received value. If Y were read
    // as a U, the 153,00 would turn into 0,01.
    y.Em(78, D("1", 15));
    const std::string texto = h.s + "\r\n" + Linha(240, '0').Em(1, "08500011").s + "\r\n" + t1.s + "\r\n" + u1.s +
                              "\r\n" + y.s + "\r\n" + Linha(240, '0').s + "\r\n";
    b.LayoutRemessa = c240;
    LerRetornoTexto(b, texto);
    // T and U describe the same title, so the two lines must end up as one entry.
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("153,00"));   // the Y changes nothing
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(3.0));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "03-Liquidação no Guichê de Caixa em Dinheiro");
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 17);
    b.NomeArqRetorno = "r.ret";
    // Here the bank code is at column 1, not at column 77 as in the 400 return.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240(DividirLinhas(Linha(240, '0').Em(1, "341").s)); }),
              "r.retnãoé um arquivo de retorno do AILOS");
}

// The same number can mean different things in the two layouts, so LayoutRemessa has to be set
// before each lookup.
TEST_F(Ailos, TabelasDeCodigos) {
    auto& l = b.Banco.Layout();
    struct Caso {
        TREZoLayoutRemessa layout;
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char* texto;
    } casos[] = {{c240, 25, 124, "25-Protestado e Baixado (Baixa por Ter Sido Protestado)"},
                 {c240, 94, 312, "94-Exclusão Negativação Serasa"},
                 {c400, 3, 137, "03-Comando recusado (Motivo indicado na posição 087/088)"},
                 {c400, 28, 173, "28–Débito de tarifas/custas"},
                 {c400, 50, 218, ""}};
    for (const auto& c : casos) {
        b.LayoutRemessa = c.layout;
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    // One type can have two codes: type 5 is "01" in the 400 layout and "07" in the 240 one.
    struct Movimento {
        TREZoTipoOcorrencia tipo;
        const char *c400, *c240;
    } movimentos[] = {{5, "01", "07"}, {6, "32", "08"}, {12, "10", "11"}, {14, "12", "31"}, {47, "01", "93"},
                      {0, "01", "01"}};
    for (const auto& m : movimentos) {
        b.LayoutRemessa = c400;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(m.tipo), m.c400) << m.tipo;
        b.LayoutRemessa = c240;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(m.tipo), m.c240) << m.tipo;
    }
    // The loop above leaves the 240 layout selected, yet 32, the 400 code of type 6, is still
    // resolved.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(32), 6);
    b.LayoutRemessa = c240;
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 95), "95-Contrato não permite o envio de e-mail");
    // A reason missing from a known type's table gives that group's general text, while type 92
    // gives an empty string.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 96), "Ocorrencia(02,03,26)- retorno não mapeado");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(173, 20), "20-Tarifa Sobre Emissão de Bloqueto Pré-Emitido pelo Banco");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(92, 1), "");
    b.LayoutRemessa = c400;
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(137, 99), "99-Outros motivos");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 50), "50-Sacado DDA");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 7), "Confirmado, retorno não mapeado");
}

}  // namespace
