// The C6 layout: the "P" digit, the 710-character detail and its message
// record, the return with its reasons, CNAB 240 refused.
#include "payments/boleto/banks/REZoBancoC6.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Each test gets a fresh boleto set to this bank, with a complete beneficiary; the titles are
// added by the tests themselves.
class C6 : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The layouts are registered before the bank is chosen, since choosing it has to find the
        // C6 layout.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoC6);
        // Account 1234567 with digit 8 and the code 12345678 set below both become 000012345678 in
        // twelve digits. The same text is thus expected for the code at 27 and the account at 109
        // of the header.
        PreencherBeneficiario(b.Cedente, "0001", "0", "1234567", "8", "Comércio Ávila Ltda");
        b.Cedente.CodigoCedente = "12345678";
        b.Cedente.Logradouro = "Rua B";
        b.Cedente.NumeroRes = "20";
        b.Cedente.Cidade = "São José";
        b.Cedente.UF = "SC";
        b.Cedente.CEP = "88100-000";
    }
    // The cast gives access to the methods declared in the C6 class; with another layout selected
    // it throws std::bad_cast.
    TREZoBancoC6& Layout() { return dynamic_cast<TREZoBancoC6&>(b.Banco.Layout()); }
    TREZoBoleto b;
};

TEST_F(C6, DigitoCodigoDeBarrasECampos) {
    // The numbers cover each outcome of the digit with carteira 20, whose 2 falls on weight 7 and
    // adds 14. For 1: 2 + 14 = 16, remainder 5, digit 11 - 5 = 6. For 4: 8 + 14 = 22, remainder 0,
    // digit 0. For 13: 6 + 3 + 14 = 23, remainder 1, "P". For 27: 14 + 6 + 14 = 34, again
    // remainder 1.
    const std::pair<const char*, const char*> digitos[] = {{"1", "6"}, {"4", "0"}, {"13", "P"}, {"27", "P"}};
    for (const auto& [nn, d] : digitos)
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(TituloComSacado(b, "20", nn, "100,00")), d) << nn;
    // The loop left four titles in the list; the first is number 1.
    TREZoTitulo& t = *b.ListadeBoletos[0];
    // In order: bank 336, currency 9, check digit 5, due factor 9722 (20 May 2024), amount
    // 0000010000, then the 25 positions of the free field, ending in 4 because the client issues.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "33695972200000100000000123456780000000001204");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "0000000001");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0001 / 12345678");
    b.Cedente.ResponEmissao = tbBancoEmite;
    // Index 43 is the last of the 44 digits, the one that tells who issues the boleto.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t).substr(43), "3");
    // Thirteen digits, one more than the free field accepts.
    b.Cedente.CodigoCedente = "1234567890123";
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
}

TEST_F(C6, Remessa400ComDetalheDe710) {
    // Carteira 20, "P" digit, a monthly rate, 45 characters of message, a payment range.
    TREZoTitulo& a = TituloComSacado(b, "20", "13", "1000,00");
    // With code 1 this is 3% a month: 1000 × 3 / 3000 = 1,00 a day, expected as 100 cents at 161.
    a.ValorMoraJuros = 3;
    a.CodigoMoraJuros = 1;
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.DataMulta = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("10,00");
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.ValorDesconto2 = rtl::StrToCurr("5,00");
    a.DataDesconto2 = EncodeDate(2024, 5, 15);
    // Kind 1 is written as "2" at 680 and lets the partial payments through, so 3 appears as "03"
    // at 709.
    a.TipoPagamento = 1;
    a.QtdePagamentoParcial = 3;
    a.ValorMinPagamento = rtl::StrToCurr("100,00");
    a.ValorMaxPagamento = rtl::StrToCurr("900,00");
    a.Sacado().Email = "jose@exemplo.com";
    // Trimmed, this line has 29 characters; with the joining blank it fills the detail's 30, and
    // the second line starts the message record.
    a.Mensagem().Add("  Não receber após o vencimento ");
    a.Mensagem().Add("multa de 2%");
    // Carteira 21, 30 characters of message, a minimum given as a percentage.
    TREZoTitulo& o = TituloComSacado(b, "21", "1", "50,00");
    // Without its own number, the field at 38 must show the document number instead.
    o.SeuNumero.clear();
    // Exactly 30 characters, the limit at which no message record may appear.
    o.Mensagem().Add("Trinta caracteres de mensagem!");
    o.ValorMinPagamento = rtl::Currency();
    o.PercentualMinPagamento = rtl::StrToCurr("10");
    // Kind 2 suppresses the number of partial payments, so the 3 below must not reach the file.
    o.TipoPagamento = 2;
    o.QtdePagamentoParcial = 3;
    o.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;

    const auto r = Registros(RemessaComAmostra(b, "boleto/c6", "dois-titulos", 12));
    // Header, detail and message of the first title, detail of the second, and trailer.
    ASSERT_EQ(r.size(), 5u);
    // Each entry is position, width and expected content, and the entries cover the line from 1 to
    // 400 without gaps. The date at 95 is the day the test runs.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 8, "COBRANCA"}, {20, 7, B(7)}, {27, 12, "000012345678"},
                          {39, 8, B(8)}, {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "336"}, {80, 15, B(15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 8, B(8)}, {109, 12, "000012345678"},
                          {121, 266, B(266)}, {387, 8, "00000012"}, {395, 6, "000001"}},
                   "header");
    // The entries run on to 709 + 2, the full 710 positions, so a shift in any field of the
    // extension shows up here.
    ConferirLayout(
        r[1],
        {{1, 2, "10"}, {3, 1, "2"}, {4, 14, "11222333000181"}, {18, 12, "000012345678"}, {30, 8, B(8)},
         {38, 25, E("SEU-1", 25)}, {63, 1, "0"}, {64, 10, "0000000013"}, {74, 1, "P"}, {75, 8, B(8)}, {83, 3, "336"},
         {86, 21, B(21)}, {107, 2, "20"}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
         {127, 13, D("100000", 13)}, {140, 8, B(8)}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 4, "0000"},
         {161, 13, D("100", 13)}, {174, 6, "100524"}, {180, 13, D("1000", 13)}, {193, 6, "210524"}, {199, 7, B(7)},
         {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, E(L1("JOSÉ DA SILVA"), 40)},
         {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000-10"},
         {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"}, {352, 30, E(L1("NÃO RECEBER APÓS O VENCIMENTO"), 30)},
         {382, 1, "2"}, {383, 2, "02"}, {385, 1, " "}, {386, 6, "210524"}, {392, 2, "00"}, {394, 1, " "},
         {395, 6, "000002"}, {401, 2, "02"}, {403, 14, "11222333000181"}, {417, 40, E(L1("COMÉRCIO ÁVILA LTDA"), 40)},
         {457, 40, E("RUA B 20 ", 40)}, {497, 15, E(L1("SÃO JOSÉ"), 15)}, {512, 2, "SC"}, {514, 8, "88100000"},
         {522, 120, E("JOSE@EXEMPLO.COM", 120)}, {642, 6, "150524"}, {648, 13, D("500", 13)}, {661, 6, B(6)},
         {667, 13, B(13)}, {680, 1, "2"}, {681, 1, "V"}, {682, 13, D("10000", 13)}, {695, 13, D("90000", 13)},
         {708, 1, " "}, {709, 2, "03"}},
        "detalhe de 710");
    // The due date, amount and document number repeat the detail's, and the sequence follows
    // directly on its 000002.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 80, E("MULTA DE 2%", 80)}, {82, 240, B(240)}, {322, 44, B(44)},
                          {366, 10, E("NF123", 10)}, {376, 6, "200524"}, {382, 13, D("100000", 13)}, {395, 6, "000003"}},
                   "mensagem");
    // The titles keep their messages.
    EXPECT_EQ(a.Mensagem().Count(), 2);
    EXPECT_EQ(o.Mensagem().Count(), 1);
    EXPECT_EQ(r[3].size(), 710u);
    // Carteira 21 writes zeros where 20 writes the bank number. The sequence 000004 shows that the
    // message record before it was counted.
    ConferirCampos(r[3], {{38, E("NF123", 25)}, {83, "000"}, {109, "02"}, {352, "TRINTA CARACTERES DE MENSAGEM!"},
                          {395, "000004"}, {680, "3"}, {681, " " + B(13)}, {709, "  "}},
                   "carteira 21");
    // One character, 393 blanks and six digits make 400; the number counts the trailer itself.
    EXPECT_EQ(r[4], "9" + B(393) + "000005");
}

TEST_F(C6, Recusas) {
    TREZoTitulo& t = TituloComSacado(b, "20", "1", "10,00");
    t.PercentualMulta = rtl::Currency::FromDouble(1);
    t.MultaValorFixo = true;   // 100,00 of fine does not fit the two digits
    rtl::TMemoryStream m;
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessaStream(1, m); }), "[0000000001] Valor de multa excede o tamanho do campo");
    // The same stream call now stops at the format, whatever the fine of the title.
    b.LayoutRemessa = c240;
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessaStream(1, m); }), "Não permitido para o layout deste banco.");
    // Called directly with no lines, it must still refuse.
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno240({}); }), "Não permitido para o layout deste banco.");
    EXPECT_EQ(TREZoBancoC6::TipoPagamentoToCodigo(0), "1");
    EXPECT_EQ(TREZoBancoC6::TipoPagamentoToCodigo(3), "4");
    // 7 is no known kind and takes the default branch.
    EXPECT_EQ(TREZoBancoC6::TipoPagamentoToCodigo(7), "3");
}

TEST_F(C6, Retorno400) {
    // Em places a text at a position counted from 1, so the numbers match those in the reader.
    const std::string header = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(22, "00042").Em(27, "000012345678")
                                   .Em(47, "COMERCIO AVILA LTDA").Em(77, "336").Em(125, "210524").s;
    // Only the occurrence code and the reasons vary; 21 at 107 also supplies the characteristic,
    // through its second digit.
    auto detalhe = [](const std::string& codigo, const std::string& motivos) {
        return Linha(400).Em(1, "102").Em(4, "11222333000181").Em(18, "00001234567").Em(29, "8")
            .Em(38, E("SEU-1", 25)).Em(63, "0000000013").Em(107, "21").Em(109, codigo).Em(111, "210524")
            .Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("100000", 13)).Em(174, "02").Em(176, D("350", 13))
            .Em(254, D("100000", 13)).Em(296, "220524").Em(378, motivos).s;
    };
    // The first detail has an empty slot between two reasons. In the second, index 146 counts from
    // zero and is position 147, so the due date becomes zeros. The closing line gives the file the
    // trailer the reader skips.
    LerRetornoTexto(b, header + "\r\n" + detalhe("03", "9021000099990000") + "\r\n" +
                           detalhe("06", "9105000000000000").replace(146, 6, "000000") + "\r\n" +
                           Linha(400).Em(1, "9").s + "\r\n");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);
    // The two details count; header and trailer do not.
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& r = *b.ListadeBoletos[0];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    // The 0000 between the two codes is skipped and 9999 still read.
    ASSERT_EQ(r.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(r.MotivoRejeicaoComando()[1], "9999");
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "9021-Digito do nosso numero inválido");
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[1], "9999-Cep do sacado inválido");
    EXPECT_EQ(r.GetNossoNumero(), "0000000013");
    EXPECT_EQ(r.GetCarteira(), "21");
    EXPECT_EQ(r.EspecieDoc, "NP");
    EXPECT_EQ(r.CaracTitulo, tcSimples);
    EXPECT_EQ(r.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(r.ValorDespesaCobranca, rtl::StrToCurr("3,50"));
    EXPECT_EQ(r.DataCredito, EncodeDate(2024, 5, 22));
    TREZoTitulo& l = *b.ListadeBoletos[1];
    EXPECT_EQ(l.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    // The line carries reason 9105, but a settlement keeps no reasons.
    EXPECT_EQ(l.MotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(l.GetVencimento(), 0);

    // Padded to 000000000999, it differs from the file. The message shows the component's code as
    // it was set, without the zeros.
    b.Cedente.CodigoCedente = "999";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, header + "\r\n" + detalhe("02", "") + "\r\n"); }),
              "O Código de cedente do arquivo 000012345678 não é o mesmo do componente 999.");
    // Read with the file's beneficiary; two lines add no title.
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, header + "\r\n" + detalhe("02", "") + "\r\n");
    EXPECT_EQ(b.Cedente.CodigoCedente, "000012345678");
    // The account is stored as it stands in the file, zeros included.
    EXPECT_EQ(b.Cedente.GetConta(), "00001234567");
    EXPECT_TRUE(b.ListadeBoletos.empty());
    b.NomeArqRetorno = "c6.ret";
    // The bank number is enough for this case, because it is checked before any other field.
    const std::string outro = Linha(400).Em(77, "341").s;
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400(DividirLinhas(outro)); }),
              "c6.retnão é um arquivo de retorno do C6BANK");
}

TEST_F(C6, TabelasDeCodigos) {
    auto& l = b.Banco.Layout();
    // Each row gives the layout, the code, the expected kind and the text. The last one uses a
    // code absent from the table: its kind is "other occurrences", and the text is that of 02.
    const std::vector<OcorrenciaEsperada> casos = {
        {c400, 2, 246, "02-Entrada Confirmada"},       {c400, 16, 202, "16-Instrução rejeitada"},
        {c400, 75, 208, "75-Pagamento Parcial"},         {c400, 99, 158, "99-Custas de protesto"},
        {c400, 1, oc::toRetornoOutrasOcorrencias, "02-Entrada Confirmada"},
    };
    ConferirOcorrencias(b, casos);
    EXPECT_EQ(l.TipoOcorrenciaToCod(oc::toRetornoOutrasOcorrencias), "02");
    // The cases cover each step of the search: the kind's own list, the general list for a kind
    // without one (126), and the generic text. 9210 is known for a full settlement but not for
    // 208, so it must not be borrowed from the other kind.
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        const char *codigo, *texto;
    } motivos[] = {
        {247, "9300", "9300 - Outros Motivos"},
        {247, "9250", "9250-Tipo de autorização para recebimento de valor divergente inválido"},
        {126, "9024", "9024-Identificação do título inválida"},
        {208, "9219", "9219-Liquidação por conta"},
        {208, "9210", "9210 - Outros Motivos"},
        {289, "0000", "0000-Título sustado judicialmente"},
        {247, "9099", "9099-Preencha o campo de \"conta de cobrança\" no cadastro de carteira por cedente"},
    };
    for (const auto& m : motivos) EXPECT_EQ(Layout().MotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(90), 33);
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(26), "10");
    // Registration has no row in the remittance table, so this checks the default.
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(oc::toRemessaRegistrar), "01");
}

}  // namespace
