// The BRB layout: the 25-digit key, the 39-character header and the
// instruction fields of the detail, the return.
#include "payments/boleto/banks/REZoBancoBRB.h"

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

// The agency is set as 58, shorter than its three columns, so the expected values also show the
// zero padding.
class BRB : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The layouts are registered before the bank type is set, and Layout() relies on both
        // having been done.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBRB);
        PreencherBeneficiario(b.Cedente, "58", "1", "123456", "7", "Comércio Ávila Ltda");
        b.Cedente.Modalidade = "1";
    }
    // MontarChave belongs to this layout's class, so the tests need the concrete type; a cast to a
    // reference throws if another layout is selected.
    TREZoBancoBRB& Layout() { return dynamic_cast<TREZoBancoBRB&>(b.Banco.Layout()); }
    TREZoBoleto b;
};

TEST_F(BRB, ChaveCodigoDeBarrasECamposImpressos) {
    struct Caso {
        // The keys read 000, agency 058, account 123456, digit 7, modality 1, six digits of the
        // number, 070 and the two check digits. 1 and 000003 show that leading zeros in the input
        // make no difference.
        const char *nn, *chave;
    } casos[] = {
        {"1", "0000581234567100000107060"},
        {"000003", "0000581234567100000307043"},
        // The second digit's remainder 1 raises the first digit and the two are computed again.
        {"4", "0000581234567100000407048"},
        {"35", "0000581234567100003507078"},
    };
    for (const auto& c : casos) {
        TREZoTitulo& t = TituloComSacado(b, "", c.nn, "100,00");
        EXPECT_EQ(Layout().MontarChave(t), c.chave) << c.nn;
        // The printed number is the key from offset 13 on, which is its last 12 digits.
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), std::string(c.chave).substr(13)) << c.nn;
    }
    // Each turn of the loop added a title, so the first in the list is still the one with number
    // 1.
    TREZoTitulo& t = *b.ListadeBoletos[0];
    // In order: 0709, check digit 9, factor 9722 for 20 May 2024, the value 0000010000 and the
    // key.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "07099972200000100000000581234567100000107060");
    // A bar-code remainder of 0 gives the digit 1.
    t.SetValorDocumento(rtl::StrToCurr("100,03"));
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "07091972200000100030000581234567100000107060");
    // The weights rise from the right, 9 x 2 + 0 x 3 + 7 x 4 = 46, and with devolverResto set the
    // remainder 2 comes back instead of a digit.
    EXPECT_EQ(TREZoBancoBRB::CalcularModulo11("0709", 9, true), std::to_string((9 * 2 + 0 * 3 + 7 * 4) % 11));
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "000-058.123.456-7");
    // A modality other than 1 or 2 still builds the key.
    b.Cedente.Modalidade = "3";
    EXPECT_EQ(Layout().MontarChave(t).substr(13, 1), "3");
}

// The bar code, the printed number and the remittance all pass through MontarChave, so one bad
// value must give the same message in the three.
TEST_F(BRB, Recusas) {
    TREZoTitulo& t = TituloComSacado(b, "", "1", "100,00");
    struct Caso {
        const char* nome;
        // The lambdas change b and t by reference when they are called, so the table itself alters
        // nothing.
        std::function<void()> preparar;
        const char* mensagem;
    } casos[] = {
        {"sem modalidade", [&] { b.Cedente.Modalidade = "  "; }, "Campo Modalidade não informado, impossivel continuar."},
        // Seven significant digits do not fit the key's six: refused, never cut to another title's number.
        {"nosso número grande", [&] { t.SetNossoNumero("1000000"); }, "Tamanho Máximo do Nosso Número é: 6"},
    };
    for (const auto& c : casos) {
        // A valid modality and number are put back on each turn, so a case fails for its own
        // reason and not for one left by the case before.
        b.Cedente.Modalidade = "1";
        t.SetNossoNumero("1");
        c.preparar();
        EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCodigoBarras(t); }), c.mensagem) << c.nome;
        EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCampoNossoNumero(t); }), c.mensagem) << c.nome;
        rtl::TMemoryStream m;
        EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessaStream(1, m); }), c.mensagem) << c.nome;
    }
    b.Cedente.Modalidade = "1";
    // The largest number that fits is accepted whole; in the key it begins at offset 14, right
    // after the modality.
    t.SetNossoNumero("999999");
    EXPECT_EQ(Layout().MontarChave(t).substr(14, 6), "999999");
    // The beneficiary field converts the account to a number, so a letter raises an exception
    // instead of being printed.
    b.Cedente.SetConta("12A");
    EXPECT_THROW(b.Banco.MontarCampoCodigoCedente(t), rtl::Exception);
}

TEST_F(BRB, RemessaCabecalhoDetalhesEInstrucoes) {
    // The detail has four columns for the agreement, so 1234 is expected at 154.
    b.Cedente.Convenio = "123456";
    // Interest, fine, a payment limit after the due date and a protest: the
    // limit finds no free instruction, the protest moves the interest to the second.
    TREZoTitulo& a = TituloComSacado(b, "", "1", "100,00");
    // 0.125 is 12.5 cents and is written as 13, rounded up.
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.125);
    a.PercentualMulta = rtl::Currency::FromDouble(2.5);
    a.DataLimitePagamento = a.GetVencimento() + 5;
    // Interest and fine fill the two places, so the limit finds none. The protest takes the first
    // with 10 days and moves interest to the second, replacing the fine's 03; the fine's rate
    // still goes out as 00250 at 284.
    a.SetDataProtesto(a.GetVencimento() + 10);
    a.ValorDesconto = rtl::StrToCurr("3,00");
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.ValorAbatimento = rtl::StrToCurr("1,50");
    // Nothing to instruct: four "00" fields; a modality 3 beneficiary writes no nosso número.
    TREZoTitulo& n = TituloComSacado(b, "", "2", "50,00");
    // An unknown species must come out as 39, and the old instruction 77 must be replaced by 00,
    // not sent.
    n.EspecieDoc = "xx";
    n.Instrucao1 = "77";
    const auto r = Registros(RemessaComAmostra(b, "boleto/brb", "dois-titulos"));
    // Header, two details and the trailer, whose sequence number is 000004, while the header's
    // 000003 leaves the trailer out.
    ASSERT_EQ(r.size(), 4u);
    const std::string agora = rtl::FormatDateTime("yyyymmdd", rtl::Now());
    ASSERT_EQ(r[0].size(), 39u);
    // The time at 28 is compared with itself, as its value cannot be known beforehand.
    ConferirLayout(r[0], {{1, 6, "DCB001"}, {7, 3, "075"}, {10, 3, "058"}, {13, 6, "123456"}, {19, 1, "7"},
                          {20, 8, agora}, {28, 6, r[0].substr(27, 6)}, {34, 6, "000003"}},
                   "header");
    ConferirLayout(r[1],
                   {{1, 2, "01"}, {3, 3, "058"}, {6, 6, "123456"}, {12, 1, "7"}, {13, 14, E("12345678909", 14)},
                    {27, 35, E(L1("JOSÉ DA SILVA"), 35)}, {62, 35, E("RUA A, 10 AP 1", 35)},
                    {97, 15, E(L1("FLORIANÓPOLIS"), 15)}, {112, 2, "SC"}, {114, 8, "88000100"}, {122, 1, "1"},
                    {123, 13, E("SEU-1", 13)}, {136, 1, "1"}, {137, 8, "01052024"}, {145, 2, "21"}, {147, 1, "0"},
                    {148, 1, "0"}, {149, 2, "02"}, {151, 3, "070"}, {154, 4, "1234"}, {158, 30, B(30)},
                    {188, 8, "20052024"}, {196, 14, D("10000", 14)}, {210, 12, "100000107060"}, {222, 2, "50"},
                    {224, 14, D("13", 14)}, {238, 14, D("150", 14)}, {252, 2, "53"}, {254, 8, "10052024"},
                    {262, 14, D("300", 14)}, {276, 2, "09"}, {278, 2, "10"}, {280, 2, "01"}, {282, 2, "00"},
                    {284, 5, "00250"}, {289, 40, E(L1("COMÉRCIO ÁVILA LTDA"), 40)}, {329, 72, B(72)}},
                   "detalhe com instruções");
    // Generating writes the chosen instructions back into the title, not just into the record.
    EXPECT_EQ(a.Instrucao1, "09");
    EXPECT_EQ(a.Instrucao2, "01");
    // At 252 the discount code 00 is followed by a zero date, and at 276 both instructions and
    // both day counts are zero.
    ConferirCampos(r[2], {{145, "39"}, {210, "100000207057"}, {222, "00"}, {252, "0000000000"}, {276, "00000000"}},
                   "detalhe sem instruções");
    EXPECT_EQ(r[3], "9" + B(393) + "000004");

    // A payment limit on the due date (13) takes the free first instruction;
    // modality 3 writes twelve zeros; the header counts the titles again.
    b.ListadeBoletos.erase(b.ListadeBoletos.begin());
    b.Cedente.Modalidade = "3";
    // With the limit on the due date the count is 00 days. There is no interest, so 13 takes the
    // first place and the fine keeps the second, which gives 13 00 03 00.
    n.DataLimitePagamento = n.GetVencimento();
    n.PercentualMulta = rtl::Currency::FromDouble(1);
    const auto s = Registros(RemessaComAmostra(b, "boleto/brb", "modalidade-3"));
    ASSERT_EQ(s.size(), 3u);
    // One title and the header make 2.
    EXPECT_EQ(s[0].substr(33), "000002");
    ConferirCampos(s[1], {{136, "3"}, {210, Z(12)}, {276, "13000300"}}, "modalidade 3");
}

TEST_F(BRB, RetornoECodigos) {
    // Builds a detail filled with zeros, so amounts the case does not set are read as 0. The code
    // and the printed number vary from line to line.
    auto linha = [](const std::string& codigo, const std::string& nn) {
        return Linha(400, '0').Em(1, "1").Em(2, B(69)).Em(71, nn).Em(93, E("SEU-1", 13)).Em(109, codigo).Em(111, "21052024")
                   .Em(129, E("NF123", 12)).Em(149, "20052024").Em(157, D("10000", 13)).Em(180, D("250", 13))
                   .Em(206, D("12", 13)).Em(258, D("10012", 13)).Em(300, "22052024").s;
    };
    // The second detail has its due date and its write-off date zeroed. The offsets 148 and 299
    // count from 0 and match columns 149 and 300.
    const std::string texto = Linha(400).Em(1, "02retorno").Em(95, "21052024").s + "\r\n" + linha("06", "100000107060") +
                              "\r\n" + linha("02", "100000207057").replace(148, 8, "00000000").replace(299, 8, "00000000") +
                              "\r\n" + Linha(400).Em(1, "9").s + "\r\n";
    // The layout's reader takes the header in any case (the component asks "02RETORNO" first).
    b.NomeArqRetorno = "retorno.ret";
    Layout().LerRetorno400(DividirLinhas(texto));
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    // The first and last of the four lines are header and trailer, which leaves two titles.
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    // Of the printed number (modality 1, the six digits, 070, the key's digits) the title's six.
    EXPECT_EQ(t.GetNossoNumero(), "000000000001");
    // The text fields keep their trailing blanks, so the comparison uses the full column width.
    EXPECT_EQ(t.SeuNumero, E("SEU-1", 13));
    EXPECT_EQ(t.NumeroDocumento, E("NF123", 12));
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.GetValorDocumento(), rtl::StrToCurr("100,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(0.12));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("100,12"));
    EXPECT_EQ(t.DataBaixa, EncodeDate(2024, 5, 22));
    // Zeroed dates leave the title without a date instead of failing as invalid ones.
    EXPECT_EQ(b.ListadeBoletos[1]->GetVencimento(), 0);
    EXPECT_EQ(b.ListadeBoletos[1]->DataBaixa, 0);

    // A remittance header has another word in columns 3 to 9, so the reader refuses the file
    // before it looks at any detail.
    const std::string remessa = Linha(400).Em(1, "01REMESSA").s;
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400(DividirLinhas(remessa)); }),
              "retorno.retnão é um arquivo de retorno do BRB");
    // Two lines: the header only.
    LerRetornoTexto(b, Linha(400).Em(1, "02RETORNO").Em(77, "070").s + "\r\n" + linha("02", "1") + "\r\n");
    // The second line is a detail, but as the last line it is taken for the trailer. The two
    // titles of the earlier reading must be gone as well.
    EXPECT_TRUE(b.ListadeBoletos.empty());

    auto& l = b.Banco.Layout();
    // 3 stands for the codes outside the table, which fall to the generic occurrence.
    const std::pair<int, TREZoTipoOcorrencia> codigos[] = {
        {0, 119}, {2, oc::toRetornoRegistroConfirmado}, {5, 211}, {6, oc::toRetornoLiquidado},
        {9, oc::toRetornoLiquidado}, {3, oc::toRetornoOutrasOcorrencias}};
    for (const auto& [codigo, tipo] : codigos) EXPECT_EQ(l.CodOcorrenciaToTipo(codigo), tipo) << codigo;
}

}  // namespace
