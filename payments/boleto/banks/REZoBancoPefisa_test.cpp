// The Pefisa layout: digit, free field, printed fields, the 710-character
// CNAB 400 detail with its message record, the return and the code tables.
#include "payments/boleto/banks/REZoBancoPefisa.h"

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

// Fixture for every test below. It selects the Pefisa layout and fills the beneficiary's address
// as well, since this detail repeats the beneficiary's own data after position 400.
class Pefisa : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoPefisa);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8");
        b.Cedente.CodigoCedente = "1234567890";
        // Account 1234567 and digit 8 joined. The return is accepted only if its account matches
        // this code as well as the account itself.
        b.Cedente.CodigoTransmissao = "12345678";
        b.Cedente.Logradouro = "Av. Beira-Mar";
        b.Cedente.NumeroRes = "200";
        // Accents on purpose: the record is expected to show SAO JOSE.
        b.Cedente.Cidade = "São José";
        b.Cedente.UF = "SC";
        b.Cedente.CEP = "88100-000";
    }
    TREZoBoleto b;
};

TEST_F(Pefisa, DigitoCampoLivreECampos) {
    TREZoTitulo& t = TituloComSacado(b, "09", "1", "100,00");
    // The sum is 9×6 for the carteira plus 1×2 for the number.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "P");  // sum 56, remainder 1
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "0090000000001 P");
    TREZoTitulo& u = TituloComSacado(b, "9", "123", "100,00");
    // The sum is 3×2 + 2×3 + 1×4 + 9×6, and the digit is 11 - 4.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(u), "7");  // sum 70, remainder 4
    b.Cedente.ResponEmissao = tbBancoEmite;
    // The expected text is split as the field is: beneficiary code, number, carteira and the
    // issuer mark, 25 characters in all.
    EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(u), "001234567890" "0000000123" "09" "3");
    b.Cedente.ResponEmissao = tbCliEmite;
    // Index 24 is the last of the 25 characters, the only one that changes when the client issues
    // the boleto.
    EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(u).substr(24), "4");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(u), "1234/1234567890");
    EXPECT_EQ(b.Banco.Layout().GetLocalPagamento(), "Pagavel em toda rede bancaria");
    b.LayoutRemessa = c240;
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().GerarRegistroHeader240(1); }), "Não implementado CNAB240");
}

TEST_F(Pefisa, Remessa400De710) {
    // This title fills most of the optional fields; the second one takes the other branches.
    TREZoTitulo& t = TituloComSacado(b, "09", "123", "100,00");
    // With SeuNumero empty, both number fields must show the document number NF123.
    t.SeuNumero = "";
    // Lower case on purpose, as the kind is matched without regard to case and gives 17.
    t.EspecieDoc = "cps";
    t.ValorMoraJuros = rtl::Currency::FromDouble(3.0);
    t.CodigoMoraJuros = 1;  // monthly rate: 100.00 × 3/30 / 100 = 0.10 a day
    t.DataMoraJuros = EncodeDate(2024, 5, 21);
    // A fixed fine of 2,00 on 100,00 is a rate of 2 per cent, so "2" and "02" are expected from
    // 382 on.
    t.MultaValorFixo = true;
    t.PercentualMulta = rtl::Currency::FromDouble(2.0);
    t.SetDiasDeProtesto(5);
    // A minimum without a maximum: the amount appears at 682, while the indicator at 681 and the
    // maximum at 695 stay blank.
    t.ValorMinPagamento = rtl::StrToCurr("50,00");
    t.TipoPagamento = 1;
    // The second discount is set and the third is not, which tests a filled and a blank pair side
    // by side, at 642 and 661.
    t.DataDesconto2 = EncodeDate(2024, 5, 10);
    t.ValorDesconto2 = rtl::StrToCurr("1,50");
    t.Sacado().Email = "jose@exemplo.com.br";
    // Type 25 is written as movement 07, not as 25.
    t.OcorrenciaOriginal.Tipo = 25;
    // The message at index 0 is not written, so the record is expected to begin with "linha 1".
    t.Mensagem().Add("linha 0");
    t.Mensagem().Add("linha 1");
    t.Mensagem().Add("linha 2");
    TREZoTitulo& u = TituloComSacado(b, "09", "124", "10,00");
    // One message alone must not produce a message record.
    u.Mensagem().Add("só uma");
    u.ValorMinPagamento = rtl::StrToCurr("5,00");
    u.ValorMaxPagamento = rtl::StrToCurr("9,00");
    // With both limits present, a percentage above zero turns the indicator into "P".
    u.PercentualMinPagamento = rtl::StrToCurr("1,00");
    u.QtdePagamentoParcial = 3;
    u.TipoPagamento = 2;
    b.LayoutRemessa = c400;
    // The 3 is the remittance number, found again as 00000003 at 387 of the header.
    const auto r = Registros(RemessaComAmostra(b, "boleto/pefisa", "pefisa", 3));
    // Header, detail, message, detail and trailer.
    ASSERT_EQ(r.size(), 5u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 8, "COBRANCA"}, {20, 7, B(7)}, {27, 12, "001234567890"},
                          {39, 8, B(8)}, {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "174"}, {80, 15, B(15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 286, B(286)},
                          {387, 8, "00000003"}, {395, 6, "000001"}},
                   "cabeçalho");
    // Taken from the layout itself, so this test checks where the instructions stand and not how
    // they are made up.
    const std::string instrucoes = b.Banco.Layout().MontarInstrucoesProtesto(t);
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 12, E("12345678", 12)},
                    {30, 8, B(8)}, {38, 25, E("NF123", 25)}, {63, 12, "000000001237"}, {75, 32, B(32)},
                    {107, 2, "09"}, {109, 2, "07"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
                    {127, 13, D("10000", 13)}, {140, 8, B(8)}, {148, 2, "17"}, {150, 1, "N"}, {151, 6, "010524"},
                    {157, 4, instrucoes}, {161, 13, D("10", 13)}, {174, 6, "000000"}, {180, 13, Z(13)},
                    {193, 6, "000000"}, {199, 7, B(7)}, {206, 13, Z(13)}, {219, 2, "01"},
                    {221, 14, "00012345678909"}, {235, 40, E("JOSE DA SILVA", 40)},
                    {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                    {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 30, B(30)}, {382, 1, "2"},
                    {383, 2, "02"}, {385, 1, " "}, {386, 6, "210524"}, {392, 2, "05"}, {394, 1, " "},
                    {395, 6, "000002"}, {401, 2, "02"}, {403, 14, "11222333000181"},
                    {417, 40, E("COMERCIO AVILA LTDA", 40)}, {457, 40, E("AV. BEIRA-MAR 200", 40)},
                    {497, 15, E("SAO JOSE", 15)}, {512, 2, "SC"}, {514, 8, "88100000"},
                    {522, 120, E("JOSE@EXEMPLO.COM.BR", 120)}, {642, 6, "100524"}, {648, 13, D("150", 13)},
                    {661, 6, B(6)}, {667, 13, B(13)}, {680, 1, "2"}, {681, 1, " "}, {682, 13, "0000000005000"},
                    {695, 13, B(13)}, {708, 1, " "}, {709, 2, B(2)}},
                   "detalhe");
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 80, E("LINHA 1", 80)}, {82, 80, E("LINHA 2", 80)}, {162, 160, B(160)},
                          {322, 44, B(44)}, {366, 10, E("NF123", 10)}, {376, 6, "200524"},
                          {382, 13, D("10000", 13)}, {395, 6, "000003"}},
                   "mensagem");
    // Just the fields in which the second title differs. Its number is 4 because the first title's
    // message record took 3.
    const struct {
        int de, n;
        std::string valor;
    } semMensagem[] = {{395, 6, "000004"}, {680, 1, "3"}, {681, 1, "P"}, {682, 13, D("500", 13)},
                       {695, 13, D("900", 13)}, {709, 2, "03"}};
    ASSERT_EQ(r[3].size(), 710u);
    for (const auto& c : semMensagem) EXPECT_EQ(r[3].substr(c.de - 1, c.n), c.valor) << "detalhe sem mensagem " << c.de;
    EXPECT_EQ(r[4], "9" + B(393) + "000005");
}

TEST_F(Pefisa, RetornoETabelas) {
    Linha h(400);
    // The header splits the account: eleven digits at 27, the check digit at 38, then the
    // beneficiary code at 39.
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "00001234567").Em(38, "8").Em(39, "001234567890").Em(77, "174");
    h.Em(95, "210524").Em(109, "00042").Em(380, "220524");
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(22, "009").Em(38, E("SEU-1", 25)).Em(71, "0000000123").Em(109, "10");
    d.Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("15075", 13)).Em(166, "2371234");
    // Five pairs of reasons. Under occurrence 10 the leading "00" counts, "05" counts, and blanks
    // and later zeros do not, so two reasons are expected.
    d.Em(254, D("15075", 13)).Em(296, "000000").Em(319, "00" "05" "  " "00" "00");
    Linha e = d;
    // Under occurrence 03 a "00" has no meaning of its own, which leads to the single "Sem
    // Motivo".
    e.Em(109, "03").Em(319, "00000000  ");
    Linha f = d;
    // Occurrence 19 is answered by the letter at 295, and the pairs copied from the first detail
    // must be ignored.
    f.Em(109, "19").Em(295, "D");
    Linha g = d;
    g.Em(109, "17").Em(319, "0000000000");
    // Needed even though its content is never read: the reader leaves out the last line, so
    // without a trailer the last detail would be lost.
    const std::string trailer = Linha(400).Em(1, "9").s + "\r\n";
    b.Cedente.CodigoTransmissao = "12345678";
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + e.s + "\r\n" + f.s + "\r\n" + g.s + "\r\n" + trailer);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 22));
    ASSERT_EQ(b.ListadeBoletos.size(), 4u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 120);
    EXPECT_EQ(t.GetNossoNumero(), "0000000123");
    EXPECT_EQ(t.ValorPago, rtl::StrToCurr("150,75"));
    // From "2371234" at 166: three digits of bank, then four of agency.
    EXPECT_EQ(t.Liquidacao.Banco, 237);
    EXPECT_EQ(t.Liquidacao.Agencia, "1234");
    // A credit date of zeros leaves the title's date unset.
    EXPECT_EQ(t.DataCredito, 0);
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.MotivoRejeicaoComando()[0], "00");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "0000-Baixa comandada cliente arquivo");
    EXPECT_EQ(t.MotivoRejeicaoComando()[1], "05");
    // Reason 5 is in no table, so it is kept with an empty description.
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "");
    const TREZoTitulo& u = *b.ListadeBoletos[1];
    ASSERT_EQ(u.MotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando()[0], "Sem Motivo");
    EXPECT_EQ(b.ListadeBoletos[2]->MotivoRejeicaoComando()[0], "D");
    EXPECT_EQ(b.ListadeBoletos[2]->DescricaoMotivoRejeicaoComando()[0], "D - Desprezado");
    // Code 17 always adds its first reason, even "00".
    EXPECT_EQ(b.ListadeBoletos[3]->MotivoRejeicaoComando()[0], "00");

    auto& l = b.Banco.Layout();
    // The same reason under two types: 100 has its own wording and 247 falls back on the general
    // list.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(100, 9052), "9052-Data de desconto 2 inválida");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(247, 9052), "9052-Data de desconto inválida");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(97, 9238), "9238-Pagador Rejeita Boleto");
    // Code 72 has an empty text but still translates, as the next line shows.
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(113), "");
    EXPECT_EQ(l.TipoOcorrenciaToCod(113), "72");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(1), "02-Entrada Confirmada");
    EXPECT_EQ(l.CodOcorrenciaToTipo(11), 218);
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(33), "31");
    // The code 7 is type 25, the reverse of the movement written for the first title above.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(7), 25);

    // The account matches but the transmission code does not: refused; read
    // with the beneficiary from the file, the code becomes account and digit.
    b.Cedente.CodigoTransmissao = "999";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + trailer); }),
              "Código da Empresa do arquivo inválido");
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + trailer);
    // The eleven digits of the account and the check digit, with the zeros of the file kept.
    EXPECT_EQ(b.Cedente.CodigoTransmissao, "000012345678");
    EXPECT_EQ(b.Cedente.CodigoCedente, "001234567890");
    // A reason that is neither digits nor blanks stops the reading.
    Linha ruim = d;
    // Position 321 is the second pair of reasons. Any error message will do here, as long as the
    // reading does not succeed.
    ruim.Em(321, "1A");
    EXPECT_NE(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + ruim.s + "\r\n" + trailer); }), "sem erro");
}

}  // namespace
