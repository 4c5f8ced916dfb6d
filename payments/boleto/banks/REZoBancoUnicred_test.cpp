// The Unicred RS and SC layouts: digit, free field, printed nosso número,
// CNAB 400 details with the message record, CNAB 240 segments and the tables.
#include "payments/boleto/banks/REZoBancoUnicred.h"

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

// Fixture with two boletos, one for the RS layout and one for SC, that share the same beneficiary
// data. Differences between their records therefore come from the layout and the title, not from
// the input account.
class Unicred : public rtl::test::TempFolderTest {
protected:
    void Preparar(TREZoBoleto& b, TREZoTipoCobranca tipo) {
        // Runs twice in each test, once for each boleto, so registering the layouts must tolerate
        // being repeated.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(tipo);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8");
        b.Cedente.CodigoCedente = "987654";
    }
    void SetUp() override {
        TempFolderTest::SetUp();
        Preparar(rs, cobUnicredRS);
        Preparar(sc, cobUnicredSC);
    }
    // A title with discount, interest, a two-line message and a protest.
    static TREZoTitulo& Titulo(TREZoBoleto& b) {
        // The returned reference is to the title inside the boleto's list, so later changes by a
        // test reach the remittance. The discounts of 5,00 and 0,10 per day land in different
        // columns.
        TREZoTitulo& t = TituloComSacado(b, "9", "123", "150,00");
        t.ValorDesconto = rtl::StrToCurr("5,00");
        t.DataDesconto = EncodeDate(2024, 5, 10);
        t.ValorDescontoPorDia = rtl::StrToCurr("0,10");
        t.ValorMoraJuros = rtl::Currency::FromDouble(0.25);
        t.Mensagem().Add("Primeira linha");
        t.Mensagem().Add("Segunda linha");
        return t;
    }
    TREZoBoleto rs, sc;
};

TEST_F(Unicred, DigitoCampoLivreECampos) {
    TREZoTitulo& t = TituloComSacado(rs, "9", "123", "150,00");
    EXPECT_EQ(t.GetNossoNumero(), "0000000123");
    // The wallet enters this digit. Over 09 and 0000000123 with weights 2 to 7 from the right, 9x6
    // + 1x4 + 2x3 + 3x2 = 70, remainder 4 modulo 11, and 11 - 4 = 7.
    EXPECT_EQ(rs.Banco.CalcularDigitoNossoNumero(t), "7");
    EXPECT_EQ(rs.Banco.MontarCampoNossoNumero(t), "09/0000000123-7");
    // After bank, currency, check digit, factor 9722 and value comes the free field: agency 1234,
    // account with digit 0012345678, number with digit 00000001237.
    EXPECT_EQ(rs.Banco.MontarCodigoBarras(t), "09192972200000150001234001234567800000001237");
    // The carteira's last two characters, also of a three-character one.
    t.SetCarteira("109");
    EXPECT_EQ(rs.Banco.MontarCampoNossoNumero(t), "09/0000000123-7");
    TREZoTitulo& s = TituloComSacado(sc, "9", "123", "150,00");
    // SC keeps eleven digits where RS keeps ten. The extra zero moves the 9 of the wallet to
    // weight 7, so the sum is 63 + 16 = 79, remainder 2, and the digit becomes 9.
    EXPECT_EQ(s.GetNossoNumero(), "00000000123");
    EXPECT_EQ(sc.Banco.MontarCampoNossoNumero(s), "09/00000000123-9");
    // The SC free field is ordered otherwise: agency 1234, wallet 09, number 00000000123 without
    // its digit, account 1234567 and a closing 0, which makes 25 characters.
    EXPECT_EQ(sc.Banco.MontarCodigoBarras(s), "23797972200000150001234090000000012312345670");
    // Bradesco's digit: "P" for a remainder of 1 (09 and 2: weighted sum 67).
    s.SetNossoNumero("2");
    EXPECT_EQ(sc.Banco.CalcularDigitoNossoNumero(s), "P");
}

TEST_F(Unicred, Remessa400RS) {
    Titulo(rs);
    rs.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(rs, "boleto/unicred", "unicred-rs"));
    // The title's second message line is what adds the third record. It opens with that line, and
    // the detail before it still counts as record 2.
    ASSERT_EQ(r.size(), 4u);   // header, detail, message, trailer
    ConferirCampos(r[0], {{1, "01REMESSA01COBRANCA"}, {27, D("987654", 20)}, {77, "091UNICRED"}, {108, "113"},
                          {395, "000001"}},
                   "cabeçalho");
    // Columns 25 to 37 pack a zero, agency 1234, account 1234567 and digit 8. The number appears
    // twice: with its digit right-aligned in columns 68 to 82, and again in columns 193 to 203.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 5, "01234"}, {7, 1, "5"}, {8, 12, "000001234567"}, {20, 1, "8"}, {21, 1, "0"},
                    {22, 3, "009"}, {25, 13, "0123412345678"}, {38, 25, E("SEU-1", 25)}, {63, 3, "091"},
                    {66, 2, "00"}, {68, 15, D("00000001237", 15)}, {83, 10, D("10", 10)}, {93, 1, "0"},
                    {94, 12, B(12)}, {106, 1, "0"}, {107, 2, B(2)}, {109, 2, "01"}, {111, 10, E("NF123", 10)},
                    {121, 6, "200524"}, {127, 13, D("15000", 13)}, {140, 11, Z(11)}, {151, 6, "010524"},
                    {157, 4, "0000"}, {161, 13, D("25", 13)}, {174, 6, "100524"}, {180, 13, D("500", 13)},
                    {193, 10, "0000000123"}, {203, 1, "7"}, {204, 2, "00"}, {206, 13, Z(13)}, {219, 2, "01"},
                    {221, 14, "00012345678909"}, {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A 10", 40)},
                    {315, 12, E("CENTRO", 12)}, {327, 8, "88000-10"}, {335, 20, E(L1("FLORIANÓPOLIS"), 20)},
                    {355, 2, "SC"}, {357, 38, B(38)}, {395, 6, "000002"}},
                   "detalhe");
    // The engine's message record reaches 400 with the number zero-filled to 11.
    EXPECT_EQ(r[2].size(), 400u);
    ConferirCampos(r[2], {{1, "2SEGUNDA LINHA"}, {367, "009" "01234" "1234567" "8" "00000000123" "7" "000003"}},
                   "mensagem");
    EXPECT_EQ(r[3].substr(394), "000004");
    // The bank issues the boleto: the number goes as zeros.
    rs.Cedente.ResponEmissao = tbBancoEmite;
    const auto z = Registros(RemessaComAmostra(rs, "boleto/unicred", "unicred-rs-banco-emite"));
    // Both places that carry the number must turn to zeros, the digit in column 203 included.
    ConferirCampos(z[1], {{68, Z(15)}, {193, Z(11)}}, "banco emite");
}

TEST_F(Unicred, Remessa400SC) {
    TREZoTitulo& t = Titulo(sc);
    // SC sends the fine as a rate, not as an amount: 2% gives flag 2 in column 66 and 0200, two
    // decimals implied, in columns 67 to 70.
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    // The document kind is translated for the file: DS is written as 12 in columns 148 and 149.
    t.EspecieDoc = "DS";
    sc.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(sc, "boleto/unicred", "unicred-sc"));
    ASSERT_EQ(r.size(), 4u);
    ConferirCampos(r[0], {{77, "237BRADESCO"}, {108, " MX"}}, "cabeçalho");
    // Compared with RS, the bank field at column 63 is zeros, and the address block is shifted:
    // the first message line, cut to twelve characters, sits at 315, the neighbourhood at 335 and
    // the city at 355.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 19, B(19)}, {21, 1, "0"}, {22, 3, "009"}, {25, 1, "0"}, {26, 4, "1234"},
                    {30, 7, "1234567"}, {37, 1, "8"}, {38, 25, E("SEU-1", 25)}, {63, 3, "000"}, {66, 1, "2"},
                    {67, 4, "0200"}, {71, 11, "00000000123"}, {82, 1, "9"}, {83, 10, D("10", 10)}, {93, 1, "2"},
                    {94, 1, " "}, {95, 10, B(10)}, {105, 1, " "}, {106, 1, "2"}, {107, 2, B(2)}, {109, 2, "01"},
                    {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("15000", 13)}, {140, 3, "000"},
                    {143, 5, "00000"}, {148, 2, "12"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 4, "0000"},
                    {161, 13, D("25", 13)}, {174, 6, "100524"}, {180, 13, D("500", 13)}, {193, 13, Z(13)},
                    {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A 10", 40)},
                    {315, 12, E("PRIMEIRA LIN", 12)}, {327, 8, "88000-10"}, {335, 20, E("CENTRO", 20)},
                    {355, 38, E(L1("FLORIANÓPOLIS"), 38)}, {393, 2, "SC"}, {395, 6, "000002"}},
                   "detalhe");
}

TEST_F(Unicred, Remessa240) {
    TREZoTitulo& a = Titulo(rs);
    // Due date plus 5 becomes 105 at column 221 of segment P: code 1 and 05 days. This title has
    // no fine and so gets no segment R.
    a.SetDiasDeProtesto(5);
    a.SetDataProtesto(a.GetVencimento() + 5);
    TREZoTitulo& b = TituloComSacado(rs, "9", "124", "150,00");
    b.PercentualMulta = rtl::Currency::FromDouble(2);
    // Fine code 0 sends the amount, 2% of 150,00 or 300 cents, under type 1. Fine code 1 on the
    // next title sends the rate, 200, under type 2.
    b.CodigoMulta = 0;
    TREZoTitulo& c = TituloComSacado(rs, "9", "125", "150,00");
    c.PercentualMulta = rtl::Currency::FromDouble(2);
    c.CodigoMulta = 1;
    // Kind 11 is instruction 25 in CNAB 240, and each segment of this title repeats it in columns
    // 16 and 17.
    c.OcorrenciaOriginal.Tipo = 11;
    rs.LayoutRemessa = c240;
    // The same boleto is generated twice and must give the same numbering, which fails if a
    // counter or a title field keeps its value from the first run.
    for (int vez = 0; vez < 2; ++vez) {
        const auto r = Registros(RemessaComAmostra(rs, "boleto/unicred", vez ? "unicred-rs-de-novo" : "unicred-rs"));
        // Headers, P Q for the first title, P Q R for the other two, trailers.
        ASSERT_EQ(r.size(), 12u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
        EXPECT_EQ(r[0].substr(58, 14), "00000000987654");
        ConferirLayout(r[2],
                       {{1, 8, "09100013"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 5, "01234"}, {23, 1, "5"}, {24, 12, "000001234567"}, {36, 1, "8"}, {37, 1, "0"},
                        {38, 11, "00000001237"}, {49, 8, B(8)}, {57, 2, "09"}, {59, 4, B(4)},
                        {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("15000", 15)}, {101, 6, B(6)},
                        {107, 1, "N"}, {108, 1, " "}, {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "1"},
                        {119, 8, B(8)}, {127, 15, D("25", 15)}, {142, 1, "0"}, {143, 8, "10052024"},
                        {151, 15, D("500", 15)}, {166, 15, B(15)}, {181, 15, Z(15)}, {196, 25, E("SEU-1", 25)},
                        {221, 1, "1"}, {222, 2, "05"}, {224, 4, B(4)}, {228, 2, "09"}, {230, 10, Z(10)},
                        {240, 1, " "}},
                       "segmento P");
        // The names keep their mixed case here, while the CNAB 400 records are written in
        // capitals.
        ConferirLayout(r[3],
                       {{1, 8, "09100013"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 1, "1"}, {19, 15, "000012345678909"}, {34, 40, E(L1("José da Silva"), 40)},
                        {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)}, {129, 8, "88000100"},
                        {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "0"}, {155, 15, Z(15)},
                        {170, 40, B(40)}, {210, 31, B(31)}},
                       "segmento Q");
        // Numbered one after another: no gap where a title has no segment R.
        EXPECT_EQ(r[4].substr(8, 6), "00003P");
        // A title without protest carries code 3 and 00 days.
        EXPECT_EQ(r[4].substr(220, 3), "300");
        ConferirLayout(r[6],
                       {{1, 8, "09100013"}, {9, 5, "00005"}, {14, 1, "R"}, {15, 1, " "}, {16, 2, "01"},
                        {18, 48, B(48)}, {66, 1, "1"}, {67, 8, B(8)}, {75, 15, D("300", 15)}, {90, 151, B(151)}},
                       "segmento R");
        ConferirCampos(r[7], {{9, "00006P 25"}}, "sustar e baixar");
        // Segments per title are 2, 3 and 3, so the last R is number 8, in record 9 counting from
        // 0.
        ConferirCampos(r[9], {{9, "00008R 25"}, {66, "2"}, {75, D("200", 15)}}, "multa percentual");
        // The trailers count the eight segments written.
        EXPECT_EQ(r[10].substr(17, 6), "000010");
        EXPECT_EQ(r[11].substr(23, 6), "000012");
    }
}

TEST_F(Unicred, TabelasDeCodigos) {
    auto& l = rs.Banco.Layout();
    struct Caso {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char* texto;
    } casos[] = {{2, 246, "02-Entrada Confirmada"},
                 {21, 93, "21-Confirma Recebimento de Instrução de Não Protestar"},
                 {32, 202, "32-Instrução Rejeitada"},
                 {33, 227, "33-Confirmação Pedido Alteração Outros Dados"},
                 {40, 218, "02-Entrada Confirmada"}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    // One kind can have different instruction codes in the two layouts: 12 is 19 in CNAB 400 but
    // 11 in CNAB 240. Kind 0 gives 01 in both.
    struct Movimento {
        TREZoTipoOcorrencia tipo;
        const char *c400, *c240;
    } movimentos[] = {{11, "18", "25"}, {12, "19", "11"}, {17, "01", "22"}, {58, "01", "23"}, {72, "46", "01"},
                      {0, "01", "01"}};
    for (const auto& m : movimentos) {
        rs.LayoutRemessa = c400;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(m.tipo), m.c400) << m.tipo;
        rs.LayoutRemessa = c240;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(m.tipo), m.c240) << m.tipo;
    }
    // The loop above leaves LayoutRemessa at c240, so these two lookups run under it. Code 10
    // gives kind 0.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(22), 19);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), 0);
    // A row needs the layout as well as the kind, since the same pair can be worded differently.
    // Some rows pin the generic text with a two-digit code, such as "02 - Outros Motivos", and
    // others pin text returned exactly as stored.
    struct Motivo {
        TREZoLayoutRemessa layout;
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {{c240, 246, 0, "00-Ocorrencia aceita"},
                   {c240, 247, 41, "41-Pedido de Cancelamento/Sustação para Títulos sem Instrução de Protesto"},
                   {c240, 247, 2, "02 - Outros Motivos"},
                   {c240, 205, 0, ""},
                   {c400, 126, 77, "70-Transferencia para desconto nao permitido para a carteira"},
                   {c400, 118, 0, "00-Baixado comandada"},
                   {c400, 120, 10, "10=Baixa comandada pelo cliente"},
                   {c400, 174, 81, "81 - Outros Motivos"},
                   {c400, 247, 7, "07-Agencia\\Conta\\Digito invalido"},
                   {c400, 202, 36, "36-Concessão abatimento - Já existe abatimento anterior"},
                   {c400, 207, 15, "15-Pago com cheque"}};
    for (const auto& m : motivos) {
        rs.LayoutRemessa = m.layout;
        // The streamed kind and code show which row failed.
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.tipo << " " << m.codigo;
    }
    sc.LayoutRemessa = c400;
    TREZoTitulo& t = TituloComSacado(sc, "9", "1", "1,00");
    // A document kind with no entry in the table, such as XY, is returned unchanged.
    for (const auto& [especie, codigo] : std::vector<std::pair<std::string, std::string>>{
             {"DM", "01"}, {"REC", "05"}, {"OU", "99"}, {"XY", "XY"}}) {
        t.EspecieDoc = especie;
        EXPECT_EQ(sc.Banco.Layout().GetCodigoEspecieDocumento(t), codigo);
    }
}

}  // namespace
