// The Sulcredi layout: nosso número after the convênio, bar code, the CNAB 240
// remittance counted while written, the return and the code tables.
#include "payments/boleto/banks/REZoBancoSulcredi.h"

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

// Gives the tests one boleto, b, set to Sulcredi and CNAB 240. The expected strings below are
// built from its data: agency 1234 with digit 7, account 12345 with digit 6 and convênio 1234567.
// Changing any of them changes the bar codes and the record columns.
class Sulcredi : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoSulcredi);
        PreencherBeneficiario(b.Cedente, "1234", "7", "12345", "6");
        b.Cedente.Convenio = "1234567";
        b.LayoutRemessa = c240;
    }
    TREZoBoleto b;
};

TEST_F(Sulcredi, NossoNumeroECodigoDeBarras) {
    TREZoTitulo& t = TituloComSacado(b, "01", "1", "150,75");
    EXPECT_EQ(t.GetNossoNumero(), "00000000001");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "3");
    // The printed number is the convênio 1234567, a 9, and the eleven digits of the nosso número.
    // The digit is modulo 10 over those nineteen, with weights 2, 1 from the right and two-digit
    // products summed: 37 here, so 40 - 37 = 3.
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "1234567900000000001-3");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234/12345");
    // Reads as bank 322, currency 9, check digit 2, due factor 9722, amount 0000015075, then the
    // 25 free positions: 01000, the convênio, 9, the eleven digits and their digit 3.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "32292972200000150750100012345679000000000013");
    // With 123 the modulo-10 sum becomes 45, so the last digit turns to 5. The code's general
    // check digit at position 5 goes from 2 to 1, which shows that both are computed again from
    // the title.
    t.SetNossoNumero("123");
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "32291972200000150750100012345679000000001235");
}

TEST_F(Sulcredi, Remessa240) {
    TREZoTitulo& a = TituloComSacado(b, "01", "1", "150,75");
    // Ten days after the due date must come out in segment P as code 1 and "010" at 224 to 227.
    // The second title sets no such date and leaves those four columns blank.
    a.DataBaixa = a.GetVencimento() + 10;
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.SetDiasDeProtesto(0);   // a protest date without its days: no protest
    // Two percent goes to segment R as the rate times 100, so 200 in fifteen digits, under code 2
    // and dated one day after the due date.
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    // A CEP of seven digits is split after the fifth, and the rest is filled with a zero on the
    // left: 1234567 gives 12345 and 067 in segment Q.
    a.Sacado().CEP = "1234567";
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    a.Sacado().SacadoAvalista().CNPJCPF = "11222333000181";
    a.Sacado().SacadoAvalista().NomeAvalista = "Avalista Ltda";
    // The contrast to the first title: it has interest, a protest date together with its days, a
    // write-off movement and no document number. It has no fine, yet it still gets its segment R,
    // so both titles take three records.
    TREZoTitulo& d = TituloComSacado(b, "01", "123", "10,00");
    d.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    d.DataMoraJuros = EncodeDate(2024, 5, 21);
    d.SetDiasDeProtesto(5);
    d.SetDataProtesto(d.GetVencimento() + 5);
    d.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    d.NumeroDocumento.clear();
    const std::string hoje = rtl::FormatDateTime("ddmmyyyy", rtl::Date());
    for (int vez = 0; vez < 2; ++vez) {   // a second file starts its counts again
        const auto r = Registros(RemessaComAmostra(b, "boleto/sulcredi", vez ? "sulcredi-de-novo" : "sulcredi"));
        // Two headers, three segments for each of the two titles, and two trailers make ten. The
        // checks below rely on this order of records.
        ASSERT_EQ(r.size(), 10u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
        // An entry gives the first column counted from 1, the width and the expected text. The
        // entries cover columns 1 to 240 without a gap, so a field that shifts is noticed even
        // where it holds blanks or zeros.
        ConferirLayout(r[0],
                       {{1, 3, "322"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                        {19, 14, "11222333000181"}, {33, 20, B(13) + "1234567"}, {53, 5, "01234"}, {58, 1, " "},
                        {59, 12, "000000012345"}, {71, 1, "6"}, {72, 1, " "}, {73, 30, E(L1("Comércio Ávila Ltda"), 30)},
                        {103, 30, E("SULCREDI", 30)}, {133, 10, B(10)}, {143, 1, "1"}, {144, 8, hoje},
                        {152, 6, r[0].substr(151, 6)}, {158, 6, "000007"}, {164, 3, "103"}, {167, 5, "00000"},
                        {172, 69, B(69)}},
                       "cabeçalho do arquivo");
        // The same remittance number is eight digits wide here and six in the file header. The
        // CNPJ likewise takes fifteen digits here and fourteen there.
        ConferirLayout(r[1],
                       {{1, 3, "322"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)},
                        {14, 3, "060"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"},
                        {34, 20, B(13) + "1234567"}, {54, 5, "01234"}, {59, 1, " "}, {60, 12, "000000012345"},
                        {72, 1, "6"}, {73, 1, " "}, {74, 30, E(L1("Comércio Ávila Ltda"), 30)}, {104, 80, B(80)},
                        {184, 8, "00000007"}, {192, 8, hoje}, {200, 8, Z(8)}, {208, 33, B(33)}},
                       "cabeçalho do lote");
        ConferirLayout(r[2],
                       {{1, 8, "32200013"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 5, "01234"}, {23, 1, " "}, {24, 12, "000000012345"}, {36, 1, "6"}, {37, 1, " "},
                        {38, 20, "12345679000000000013"}, {58, 1, "1"}, {59, 1, "2"}, {60, 1, "1"}, {61, 1, "2"},
                        {62, 1, "2"}, {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("15075", 15)},
                        {101, 5, "00000"}, {106, 1, "0"}, {107, 2, "02"}, {109, 1, "N"}, {110, 8, "01052024"},
                        {118, 1, "3"}, {119, 8, Z(8)}, {127, 15, Z(15)}, {142, 1, "0"}, {143, 8, Z(8)},
                        {151, 15, Z(15)}, {166, 15, Z(15)}, {181, 15, Z(15)}, {196, 25, E("SEU-1", 25)},
                        {221, 1, "3"}, {222, 2, "00"}, {224, 1, "1"}, {225, 3, "010"}, {228, 2, "09"},
                        {230, 10, Z(10)}, {240, 1, "1"}},
                       "segmento P");
        ConferirLayout(r[3],
                       {{1, 8, "32200013"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 1, "1"}, {19, 15, "000012345678909"}, {34, 40, E(L1("José da Silva"), 40)},
                        {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)}, {129, 5, "12345"},
                        {134, 3, "067"}, {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "2"},
                        {155, 15, D("11222333000181", 15)}, {170, 40, E("Avalista Ltda", 40)}, {210, 3, "000"},
                        {213, 28, B(28)}},
                       "segmento Q");
        ConferirLayout(r[4],
                       {{1, 8, "32200013"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 1, "0"}, {19, 8, Z(8)}, {27, 15, Z(15)}, {42, 1, "0"}, {43, 8, Z(8)}, {51, 15, Z(15)},
                        {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("200", 15)}, {90, 110, B(110)},
                        {200, 8, Z(8)}, {208, 3, "000"}, {211, 5, "00000"}, {216, 1, " "}, {217, 12, Z(12)},
                        {229, 2, B(2)}, {231, 1, "0"}, {232, 9, B(9)}},
                       "segmento R");
        // Numbering goes on from the first title, so this P is record 4. The interest of 0.50
        // appears as code 1, its date and 50 cents, where the first title had code 3 and zeros.
        // Protest code 1 with 05 days stands at 221.
        ConferirCampos(r[5], {{9, "00004P 02"}, {38, "12345679000000001235"}, {63, E("", 15)},
                              {118, "1" "21052024" + D("50", 15)}, {221, "105    09"}},
                       "segundo P");
        EXPECT_EQ(r[7].substr(8, 6), "00006R");
        // Eight records are the six segments plus the batch's own header and trailer. The total of
        // 16075 cents is 150.75 plus 10.00 from the two titles.
        ConferirLayout(r[8],
                       {{1, 8, "32200015"}, {9, 9, B(9)}, {18, 6, "000008"}, {24, 6, "000002"},
                        {30, 17, D("16075", 17)}, {47, 69, Z(69)}, {116, 125, B(125)}},
                       "trailer do lote");
        ConferirLayout(r[9], {{1, 8, "32299999"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000010"},
                              {30, 6, "000000"}, {36, 205, B(205)}},
                       "trailer do arquivo");
    }
}

TEST_F(Sulcredi, Retorno240) {
    // A line starts as 240 zeros and Em overwrites it from a column counted from 1, so what the
    // test does not set reads as zero and not as blank.
    Linha h(240, '0');
    h.Em(1, "32200000").Em(18, "2").Em(19, "11222333000181").Em(33, E("1234567", 20)).Em(73, E("COMERCIO AVILA", 30));
    h.Em(143, "2").Em(144, "21052024").Em(158, "000042");
    auto segmento = [](const char* s) { return Linha(240, '0').Em(1, "32200013").Em(14, s).Em(15, " "); };
    Linha antes = segmento("U"), t1 = segmento("T"), u1 = segmento("U"), y = segmento("Y"), t2 = segmento("T");
    // A segment U that comes before any T has no title to belong to. Its 9.99 must neither create
    // a title nor reach the one that follows.
    antes.Em(78, D("999", 15));
    // The last digit is 5, although the calculated one for this number is 3. The title is still
    // read, and its nosso número is the eleven digits without the convênio, the 9 and the digit.
    t1.Em(16, "06").Em(38, "1234567" "9" "00000000001" "5").Em(58, "1").Em(59, E("NF123", 15)).Em(74, "20052024");
    t1.Em(82, D("15075", 15)).Em(106, E("SEU-1", 25)).Em(199, D("250", 15)).Em(214, "00" "15" "0A" "  " "  ");
    u1.Em(18, D("300", 15)).Em(78, D("15375", 15)).Em(93, D("1", 15)).Em(138, "21052024").Em(146, "22052024");
    y.Em(78, D("777", 15)).Em(138, "01012030");
    // The second title has a code that is not in the table, a blank document field and a zero due
    // date, one case for each fallback checked further down.
    t2.Em(16, "40").Em(38, "1234567" "9" "00000000123" "0").Em(59, B(15)).Em(74, "00000000");
    std::string texto;
    for (const auto& l : {h, Linha(240, '0').Em(1, "32200011"), antes, t1, u1, y, t2, Linha(240, '0')})
        texto += l.s + "\r\n";
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.NumeroArquivo, 42);
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(t.GetNossoNumero(), "00000000001");
    EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU-1");
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(3.0));
    // The Y after the U changes nothing.
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("153,75"));
    EXPECT_EQ(t.ValorPago, t.ValorRecebido);
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    ASSERT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "00-Titulo pago com dinheiro");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "15-Titulo pago com cheque");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[2], "00-Titulo pago com dinheiro");   // "0A" reads as 0
    TREZoTitulo& u = *b.ListadeBoletos[1];
    // Code 40 becomes the type for other occurrences. That type has no code of its own, so it is
    // written back as 02 and takes the text of 02.
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, oc::toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.Banco.Layout().TipoOcorrenciaToDescricao(u.OcorrenciaOriginal.Tipo), "02-Entrada Confirmada");
    // With its document field blank, the title takes the nosso número as its document number.
    EXPECT_EQ(u.NumeroDocumento, "00000000123");
    EXPECT_EQ(u.GetVencimento(), 0);

    b.Cedente.SetCNPJCPF("99.999.999/0001-91");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, texto); }), "CNPJ\\CPF do arquivo inválido");
    // The header of the same file now fills the beneficiary instead of being compared with it, so
    // the CNPJ that was refused just above no longer stops the reading.
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(b.Cedente.Convenio, "1234567");
    b.NomeArqRetorno = "r.ret";
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240(DividirLinhas(Linha(240, '0').Em(1, "341").s)); }),
              "r.retnão é um arquivo de retorno do SULCREDI");
}

TEST_F(Sulcredi, TabelasDeCodigos) {
    auto& l = b.Banco.Layout();
    // A row holds the code read, the type it gives, the code that type is written back as, and the
    // text. The last two rows do not come back to their start: 99 is read as a rejected entry,
    // which writes 03, and 40 ends as 02.
    struct Caso {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char *volta, *texto;
    } casos[] = {{2, 246, "02", "02-Entrada Confirmada"},   {16, 288, "16", "16-Titulo Pago em Cheque - Vinculado"},
                 {22, 287, "22", "22-Titulo com Pagamento Cancelado"},
                 {33, 227, "33", "33-Confirmação Pedido Alteração Outros Dados"},
                 {99, 247, "03", "03-Entrada Rejeitada"},   {40, 218, "02", "02-Entrada Confirmada"}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), c.volta) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    struct Movimento {
        TREZoTipoOcorrencia tipo;
        const char* codigo;
    } movimentos[] = {{1, "02"}, {15, "22"}, {27, "03"}, {45, "40"}, {74, "10"}, {75, "11"}, {90, "61"}, {0, "01"}};
    // Each pair is checked in both directions, so the two tables must stay inverse for these
    // codes. An unlisted code such as 77 gives type 0, the same as 01.
    for (const auto& m : movimentos) {
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(m.tipo), m.codigo) << m.tipo;
        EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(std::atoi(m.codigo)), m.tipo) << m.codigo;
    }
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(77), 0);
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {{106, 1, "01-Código do Banco inválido"},
                   {106, 91, "91-E-mail sacado não recebido"},
                   {126, 77, "70-Transferencia para desconto nao permitido para a carteira"},
                   {137, 94, "94-Título Penhorado – Instrução Não Liberada pela Agência"},
                   {173, 100, "100-Arquivo Retorno Antecipado"},
                   {246, 67, "67-Débito automático agendado"},
                   {247, 65, "Limite excedido"},
                   {207, 15, "15-Pago com cheque"},
                   {246, 76, "76 - Outros Motivos"},
                   {205, 3, "03 - Outros Motivos"}};
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
}

}  // namespace
