// The Rendimento layout: digit, bar code, printed fields, the CNAB 400
// remittance with its message record, the return and the code tables.
#include "payments/boleto/banks/REZoBancoRendimento.h"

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

// Each test gets a fresh boleto set to this bank with a known beneficiary, so the literals
// expected below can be traced back to the values in SetUp.
class Rendimento : public rtl::test::TempFolderTest {
protected:
    // The layouts are registered before the bank is selected, as SetTipoCobranca needs this layout
    // to be there to choose it.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoRendimento);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8");
        // Shorter than its field on purpose: the files must carry it as "00000000998877".
        b.Cedente.CodigoCedente = "998877";
    }
    TREZoBoleto b;
};

// Checks the three outcomes of the check digit, then the printed fields and the bar code built on
// them.
TEST_F(Rendimento, DigitoCodigoDeBarrasECampos) {
    // Carteira and number weighted 2 to 7: remainder 10 → "1", 1 → "P", 0 → "0".
    const struct {
        // The numbers differ in the last digit alone, which has weight 2: sums 32, 34 and 44 leave
        // remainders 10, 1 and 0.
        const char* nn;
        const char* digito;
    } casos[] = {{"123", "1"}, {"124", "P"}, {"129", "0"}};
    for (const auto& c : casos) {
        // Each title is also added to the boleto, so the checks after the loop find "123" at index
        // 0 and "124" at index 1.
        TREZoTitulo& t = TituloComSacado(b, "12", c.nn, "100,00");
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digito) << c.nn;
    }
    TREZoTitulo& t = *b.ListadeBoletos[1];
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "12/00000000124-P");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234-5/1234567-8");
    // Reads as 633, 9, check digit 3, factor 9722, amount 0000010000, then agency 1234, carteira
    // 12, number 00000000123, account 1234567 and the closing 0.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(*b.ListadeBoletos[0]), "63393972200000100001234120000000012312345670");
}

// Writes two titles, one with messages and one without, and compares the records position by
// position.
TEST_F(Rendimento, Remessa400ComMensagem) {
    TREZoTitulo& t = TituloComSacado(b, "12", "123", "100,00");
    // With a fixed fine PercentualMulta is an amount: 5,00 on 100,00 has to reach the file as the
    // rate 5%, 50000 at position 91.
    t.MultaValorFixo = true;
    t.PercentualMulta = rtl::Currency::FromDouble(5.0);
    t.CaracTitulo = tcVinculada;
    t.EspecieDoc = "DS";
    // An engine type, not a bank code; the record must show "06" for it.
    t.OcorrenciaOriginal.Tipo = 7;
    t.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    // One day before the earliest date that is written, so 174-179 must be zeros while the amount
    // of 2,00 stays at 180.
    t.DataDesconto = EncodeDate(1999, 12, 31);
    t.ValorDesconto = rtl::StrToCurr("2,00");
    // Five days after the due date of 20 May, expected as "05" at 392.
    t.SetDataProtesto(EncodeDate(2024, 5, 25));
    t.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
    t.Mensagem().Add("linha 1");
    t.Mensagem().Add("linha 2");
    t.Mensagem().Add("linha 3");
    // One message line writes no message record; a species without a code is written padded.
    TREZoTitulo& u = TituloComSacado(b, "12", "124", "10,00");
    u.Mensagem().Add("só uma");
    u.EspecieDoc = "X";
    u.CaracTitulo = tcCaucionada;
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/rendimento", "rendimento", 3));
    // Header, detail, message record, second detail and trailer; the second title adds just one
    // line.
    ASSERT_EQ(r.size(), 5u);
    // Each entry gives the starting position counted from 1, the length and the text expected
    // there. The date is compared with the current day.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 14, "00000000998877"},
                          {41, 6, B(6)}, {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "633"},
                          {80, 15, E("RENDIMENTO", 15)}, {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())},
                          {101, 294, B(294)}, {395, 6, "000001"}},
                   "cabeçalho");
    // The sequence number starts at 394 with seven digits here, against 395 with six in the
    // header, message and trailer records.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "01"}, {4, 14, "11222333000181"}, {18, 14, "00000000998877"},
                    {32, 6, B(6)}, {38, 25, E("SEU-1", 25)}, {63, 11, "00000000123"}, {74, 1, "1"},
                    {75, 15, B(15)}, {90, 1, "2"}, {91, 13, D("50000", 13)}, {104, 2, "01"}, {106, 2, B(2)},
                    {108, 1, "2"}, {109, 2, "06"}, {111, 9, E("NF123", 9)}, {120, 1, " "}, {121, 6, "200524"},
                    {127, 13, D("10000", 13)}, {140, 3, "633"}, {143, 5, "00000"}, {148, 2, "12"}, {150, 1, "N"},
                    {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "00"}, {161, 13, D("50", 13)},
                    {174, 6, "000000"}, {180, 13, D("200", 13)}, {193, 13, Z(13)}, {206, 13, Z(13)},
                    {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, E(L1("JOSÉ DA SILVA"), 40)},
                    {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000-10"},
                    {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"}, {352, 30, E("AVALISTA", 30)},
                    {382, 10, B(10)}, {392, 2, "05"}, {394, 7, "0000002"}},
                   "detalhe");
    // "linha 1" is absent because the record starts with the second message. The two unused blocks
    // are blank, and the text is in upper case.
    ConferirLayout(r[2], {{1, 2, "20"}, {3, 80, E("LINHA 2", 80)}, {83, 80, E("LINHA 3", 80)}, {163, 80, B(80)},
                          {243, 80, B(80)}, {323, 72, B(72)}, {395, 6, "000003"}},
                   "mensagem");
    // The second title shows the defaults: no fine, "0" for a caucionada title, movement "01", the
    // unknown species padded to "X ", and no protest days. Its number 4 proves that the message
    // record was counted.
    const struct {
        int de, n;
        std::string valor;
    } semMensagem[] = {{63, 11, "00000000124"}, {74, 1, "P"}, {90, 1, "0"}, {91, 13, Z(13)}, {108, 1, "0"},
                       {109, 2, "01"}, {148, 2, "X "}, {392, 2, "00"}, {394, 7, "0000004"}};
    for (const auto& c : semMensagem) EXPECT_EQ(r[3].substr(c.de - 1, c.n), c.valor) << "detalhe sem mensagem " << c.de;
    EXPECT_EQ(r[4], "9" + B(393) + "000005");
    // The bank issuing a title without a number writes zeros and digit "0".
    b.Cedente.ResponEmissao = tbBancoEmite;
    // Index 3 is the second title's detail, and offset 62 is position 63. A title that has its own
    // number keeps it and its digit even when the bank issues.
    EXPECT_EQ(Registros(RemessaComAmostra(b, "boleto/rendimento", "rendimento-banco-emite"))[3].substr(62, 12),
              "00000000124P");
    b.ListadeBoletos[1]->SetNossoNumero("0");
    // Twelve zeros cover number and digit together; the calculated digit for a zero number would
    // be 6.
    EXPECT_EQ(Registros(RemessaComAmostra(b, "boleto/rendimento", "rendimento-banco-emite"))[3].substr(62, 12),
              std::string(12, '0'));
}

// Reads a return with three refusals, checks the tables in both directions, then the two ways of
// treating the beneficiary in the header.
TEST_F(Rendimento, RetornoETabelas) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "00000000998877").Em(47, E("EMPRESA X", 30)).Em(77, "633");
    h.Em(95, "210524").Em(109, "00042");
    // Filled with zeros, so numeric fields that aren't set read as zero. The "102" is record type
    // 1 followed by "02" for a company.
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(38, E("SEU-1", 25)).Em(63, "00000000123").Em(108, "2").Em(109, "03");
    d.Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("15075", 13)).Em(176, D("250", 13));
    d.Em(254, D("15075", 13)).Em(296, "220524").Em(378, "00000003");
    // Overwrites just the day of the due date, giving 000524, enough for the date to count as
    // missing. The credit date is all zeros.
    Linha e = d;
    e.Em(109, "15").Em(147, "00").Em(378, "00000006").Em(296, "000000");
    // Reason 99 exists for a refused instruction and not for a refused entry, so its text shows
    // that the type picked the table.
    Linha f = d;
    f.Em(109, "16").Em(378, "00000099");
    // The reader leaves out the last line, so without a trailer the third title would be lost.
    const std::string trailer = Linha(400).Em(1, "9").s + "\r\n";
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + e.s + "\r\n" + f.s + "\r\n" + trailer);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    ASSERT_EQ(b.ListadeBoletos.size(), 3u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(t.GetNossoNumero(), "00000000123");
    EXPECT_EQ(t.GetCarteira(), "02");
    // The padding is part of the expected value, since this field isn't trimmed on reading.
    EXPECT_EQ(t.SeuNumero, E("SEU-1", 25));
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
    // The reason is kept as it stands in the file, all eight characters, while its description is
    // found by the number 3.
    EXPECT_EQ(t.MotivoRejeicaoComando()[0], "00000003");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "03-CEP inválido – Não temos cobrador – Cobrador não Localizado");
    TREZoTitulo& u = *b.ListadeBoletos[1];
    EXPECT_EQ(u.OcorrenciaOriginal.Tipo, 207);
    // No date was set for this title, so both dates stay at 0.
    EXPECT_EQ(u.GetVencimento(), 0);
    EXPECT_EQ(u.DataCredito, 0);
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando()[0], "06-Solicitação de baixa para título não registrado no sistema");
    EXPECT_EQ(b.ListadeBoletos[2]->OcorrenciaOriginal.Tipo, 117);
    EXPECT_EQ(b.ListadeBoletos[2]->DescricaoMotivoRejeicaoComando()[0], "99-Ocorrência desconhecida na remessa");

    auto& l = b.Banco.Layout();
    // Covers a listed reason, an unlisted one with the three-digit generic text, types without
    // reasons, a code without a description (208) and a type without a row (218), which gets the
    // code and text of "02".
    const struct {
        TREZoTipoOcorrencia tipo;
        const char* motivoTexto;
        int motivo;
        const char* codigo;
        const char* texto;
    } tabela[] = {
        {207, "15-Baixa Rejeitada", 5, "15", "05-Solicitação de baixa para título já baixado ou liquidado"},
        {117, "16-Instrução Rejeitada", 26, "16", "26-Espécie de documento inválida "},
        {117, "16-Instrução Rejeitada", 3, "16", "003 - Outros Motivos"},
        {247, "03-Entrada Rejeitada", 10, "03", "10-Logradouro não informado "},
        {247, "03-Entrada Rejeitada", 99, "03", "099 - Outros Motivos"},
        {124, "40-Tarifa de Entrada (debitada na Liquidação) ", 3, "40", ""},
        {208, "", 3, "07", ""},
        {218, "02-Entrada Confirmada", 3, "02", ""},
    };
    for (const auto& c : tabela) {
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.motivoTexto) << c.tipo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), c.codigo) << c.tipo;
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), c.texto) << c.tipo << "/" << c.motivo;
    }
    // An unlisted occurrence becomes 218, and the rows above show that 218 leads back to "02" and
    // not to 99.
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), 218);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(47), 38);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(3), 0);

    // From the file: the document, code and name; the header's code is no
    // agency and account.
    b.LeCedenteRetorno = true;
    // Differs from the file's code: reading succeeds because the comparison is skipped, and the
    // file's value must replace this one.
    b.Cedente.CodigoCedente = "111";
    // Copied before reading, so that the checks below would notice an agency or account taken from
    // the header.
    const std::string agencia = b.Cedente.GetAgencia(), conta = b.Cedente.GetConta();
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + trailer);
    EXPECT_EQ(b.Cedente.CodigoCedente, "00000000998877");
    EXPECT_EQ(b.Cedente.Nome, "EMPRESA X");
    EXPECT_EQ(b.Cedente.GetAgencia(), agencia);
    EXPECT_EQ(b.Cedente.GetConta(), conta);
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    b.LeCedenteRetorno = false;
    b.Cedente.CodigoCedente = "111";
    // Another company or bank leaves the beneficiary as it was.
    b.Cedente.Nome = "Outra";
    // Now the codes are compared, "00000000000111" against "00000000998877", and the file is
    // refused.
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + trailer); }),
              "Código da Empresa do arquivo inválido.");
    Linha outro = h;
    outro.Em(77, "237");
    // This text isn't the one LerRetorno400 throws for a wrong bank, so the refusal comes from a
    // check made before that method's own.
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, outro.s + "\r\n" + trailer); }),
              "Arquivo de retorno de banco diferente do Cedente");
    // Name and code were set just before the two refused files, so finding them unchanged shows
    // that neither file got as far as updating the beneficiary.
    EXPECT_EQ(b.Cedente.Nome, "Outra");
    EXPECT_EQ(b.Cedente.CodigoCedente, "111");
}

}  // namespace
