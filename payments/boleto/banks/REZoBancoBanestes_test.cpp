// The Banestes layout: the two-digit nosso-número check, the 23-digit key
// with its two digits, CNAB 240 and 400 remittances, both returns and the
// code tables.
#include "payments/boleto/banks/REZoBancoBanestes.h"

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

// GoogleTest builds a new fixture object for each test, so titles, counters and beneficiary
// changes made by one test do not reach the next.
class Banestes : public rtl::test::TempFolderTest {
protected:
    // The override has to call the base SetUp itself. The layouts are registered before
    // SetTipoCobranca selects one, and the beneficiary gets an 11-digit account, the full width
    // that the key reserves for it.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBanestes);
        PreencherBeneficiario(b.Cedente, "123", "", "12345678901", "");
    }
    // Gives the tests typed access to CampoLivreCalculado and MontarChaveCampoLivre. The cast is
    // to a reference, so an active layout of another bank throws std::bad_cast rather than giving
    // a null pointer.
    TREZoBancoBanestes& Layout() { return dynamic_cast<TREZoBancoBanestes&>(b.Banco.Layout()); }
    TREZoBoleto b;
};

// The expected pairs can be reworked by modulo 11 with weights 2, 3, 4 and so on from the right.
// For 12345 the sum is 5*2+4*3+3*4+2*5+1*6 = 50, remainder 6, so the first digit is 11-6 = 5. With
// that 5 appended the sum is 75, remainder 9, and the second digit is 2. The second digit
// therefore depends on the first.
TEST_F(Banestes, DigitosChaveECodigoDeBarras) {
    struct Caso {
        const char *nn, *modalidade, *digitos, *codigo;
    } casos[] = {
        {"12345", "", "52", "02196972200000100000001234512345678901402167"},
        // A remainder of 0 or 1 gives the first nosso-número digit 0; modality 2 in place of the default 4.
        {"6", "2", "04", "02198972200000100000000000612345678901202138"},
        // A first remainder of 10 keeps the second key digit 1; a remainder of 1 raises the first key digit
        // (here 9 to 0) and recomputes.
        {"9", "", "49", "02196972200000100000000000912345678901402181"},
        {"16", "", "78", "02193972200000100000000001612345678901402106"},
    };
    // The last 25 characters of the first code split into 00012345, 12345678901, 4, 021 and 67:
    // nosso número, account, modality, bank and key digits. For 16 the first key digit starts as 9
    // and the modulo 11 sum is 298, remainder 1; the 9 becomes 0, the sum drops to 280, remainder
    // 5, and the second digit is 6.
    for (const auto& c : casos) {
        b.Cedente.Modalidade = c.modalidade;
        TREZoTitulo& t = TituloComSacado(b, "11", c.nn, "100,00");
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digitos) << c.nn;
        EXPECT_EQ(b.Banco.MontarCodigoBarras(t), c.codigo) << c.nn;
        // CampoLivreCalculado is filled while the bar code is built, so it is read after
        // MontarCodigoBarras. The 19 characters skipped are bank, currency, check digit, due date
        // factor and amount.
        EXPECT_EQ(Layout().CampoLivreCalculado, std::string(c.codigo).substr(19)) << c.nn;
    }
    b.Cedente.Modalidade = "";
    // A number that fills all eight positions and needs no padding. The sums are 156, remainder 2,
    // giving 9, and 210, remainder 1, giving 0.
    TREZoTitulo& t = TituloComSacado(b, "11", "12345678", "100,00");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "12345678-90");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "123/12345678901");
    t.SetNossoNumero("1");
    b.Cedente.SetConta("12345678");
    // Both short values are zero-filled on the left, the nosso número to 8 digits and the account
    // to 11, so the key keeps its 23 digits and the result its 25.
    EXPECT_EQ(Layout().MontarChaveCampoLivre(t), "0000000100012345678402130");
}

TEST_F(Banestes, Recusas) {
    TREZoTitulo& t = TituloComSacado(b, "11", "12345", "100,00");
    // The limit of eight digits is enforced when the number is set, before any key or record is
    // built from it.
    EXPECT_EQ(MensagemDoErro([&] { t.SetNossoNumero("123456789"); }), "Tamanho Máximo do Nosso Número é: 8");
    // An account that is not all digits, or a two-character modality, would give a key of the wrong length.
    b.Cedente.SetConta("1234567-8");
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
    // The valid account is put back so that the next exception can come only from the modality.
    b.Cedente.SetConta("12345678901");
    b.Cedente.Modalidade = "12";
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
}

// Four titles give 20 records: file header, batch header, segments P, Q, R and S for each title,
// batch trailer and file trailer. Title n, counted from 0, therefore has its P at r[2 + 4n].
TEST_F(Banestes, Remessa240ContaOsTitulosPorCarteira) {
    b.LayoutRemessa = c240;
    TREZoTitulo& a = TituloComSacado(b, "01", "12345678", "100,00");
    a.SetCodigoMora("3");
    a.DataDesconto = EncodeDate(2024, 5, 10);   // kind 0: no date written
    a.CodigoNegativacao = 6;
    a.SetDiasDeProtesto(5);
    a.DataBaixa = a.GetVencimento() + 10;
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    // Six messages are one more than segment S can hold: it has five slots of 40 characters in
    // columns 19 to 218. Segment R repeats the first two.
    for (int i = 1; i <= 6; ++i) a.Mensagem().Add("Linha " + std::to_string(i));
    TREZoTitulo& o = TituloComSacado(b, "01", "16", "50,00");
    o.EspecieDoc = "XX";
    o.SetCodigoMora("1");   // no interest date: zeros
    o.TipoDesconto = 1;
    o.DataDesconto = EncodeDate(2024, 5, 15);
    o.ValorDesconto = rtl::StrToCurr("5,00");
    o.TipoDesconto2 = 2;
    o.DataDesconto2 = EncodeDate(2024, 5, 10);
    o.ValorDesconto2 = rtl::StrToCurr("3,00");
    o.CodigoMulta = 1;
    o.OcorrenciaOriginal.Tipo = oc::toRemessaConcederDesconto;
    TituloComSacado(b, "11", "17", "25,00");
    TituloComSacado(b, "3", "18", "10,00");
    for (int arquivo = 0; arquivo < 2; ++arquivo) {   // the second file counts from zero again
        const auto r = Registros(RemessaComAmostra(b, "boleto/banestes", "quatro-titulos-" + std::to_string(arquivo)));
        // An assertion that ends the test, because the checks below index up to r[19].
        ASSERT_EQ(r.size(), 20u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
        // ConferirCampos counts columns from 1, while substr further down counts from 0. Columns
        // 144 to 157 are not compared; in this layout the file date starts at 144, as the return
        // header in Retorno240 shows.
        ConferirCampos(r[0], {{1, "02100000" + B(9) + "2" "11222333000181" + B(20) + "00000 012345678901" "00"},
                              {73, E(L1("Comércio Ávila Ltda"), 30) + E("BANESTES", 30) + B(10) + "1"},
                              {158, "000007" "040" "00000" "REMESSA"}},
                       "header");
        ConferirCampos(r[1], {{1, "02100011R01  040 2" "011222333000181" + B(20) + "00000 012345678901" "0 "},
                              {184, "00000007"}, {200, "00000000"}},
                       "header de lote");
        // The record number runs on through the batch and does not restart with each title. For i
        // = 7 the number is 00006 and (7 - 2) % 4 = 1 selects Q.
        for (int i = 2; i < 18; ++i) EXPECT_EQ(r[i].substr(8, 6), D(std::to_string(i - 1), 5) + "PQRS"[(i - 2) % 4]) << i;
        // The nosso número goes out with its two check digits, 12345678 and 90. From column 221
        // come 5 days of protest as 05 and the write-off date, 10 days after the due date, as 010.
        ConferirCampos(r[2], {{1, "0210001300001P 0100000 012345678901" "0 " "1234567890" + B(10) + "11 22"},
                              {63, E("NF123", 15) + "20052024" + D("10000", 15) + "00000" "0" "02" "N" "01052024"},
                              {118, "3" + Z(8) + Z(15) + "0" + Z(8)}, {196, E("SEU-1", 25) + "9" "05" "1" "010" "09" + Z(10) + " "}},
                       "segmento P");
        ConferirCampos(r[3], {{16, "01" "1" "000012345678909" + E(L1("José da Silva"), 40)},
                              {129, "88000100" + E(L1("Florianópolis"), 15) + "SC" "0" + Z(15)}},
                       "segmento Q");
        ConferirCampos(r[4], {{18, "0" + Z(8) + Z(15) + "0" + Z(8) + Z(15) + "1" + Z(8) + D("200", 15) + B(10)},
                              {100, E("Linha 1", 40) + E("Linha 2", 40) + B(20) + Z(16) + " " + Z(15)}},
                       "segmento R");
        ConferirCampos(r[5], {{18, "3" + E("Linha 1", 40)}, {179, E("Linha 5", 40) + B(22)}}, "segmento S");
        // The unknown species XX falls back to 99, and the discount movement is sent as 07. With
        // no protest days or write-off date set, those day counts are zeros.
        ConferirCampos(r[6], {{16, "07"}, {58, "1"}, {107, "99"}, {118, "1" + Z(8)}, {142, "1" "15052024" + D("500", 15)},
                              {221, "0" "00" "2" "000"}},
                       "segundo P");
        // The second discount travels in segment R, not in P. The replace call turns the 200 into
        // zeros, since this title has no penalty percentage.
        ConferirCampos(r[8], {{16, "07" "2" "10052024" + D("300", 15)}, {66, "2" + Z(8) + D("200", 15).replace(12, 3, "000")},
                              {100, B(80)}},
                       "segundo R");
        // A title without messages still gets its S record with blank slots, which keeps four
        // records per title.
        ConferirCampos(r[9], {{18, "3" + B(200)}}, "segundo S sem mensagem");
        EXPECT_EQ(r[10].substr(57, 1), "1") << "carteira 11";
        EXPECT_EQ(r[14].substr(57, 1), "0") << "carteira 03: its first character";
        // The batch count of 18 is the 16 segments plus the batch's own header and trailer. The
        // totals follow in the order other carteiras (one title, 25,00), an unused group, carteira
        // 3 (one, 10,00) and carteira 01 (two, 150,00).
        ConferirCampos(r[18], {{1, "02100015" + B(9) + "000018" "000001" + D("2500", 17) + "000" "000000" + Z(17) + "000"},
                               {76, "000001" + D("1000", 17) + "000" "000002" + D("15000", 17) + "000" + B(113)}},
                       "trailer de lote");
        EXPECT_EQ(r[19], "02199999" + B(9) + "000001" "000020" "000000" + B(205)) << "the records written";
    }
}

TEST_F(Banestes, Remessa400) {
    // With this digit appended the account has 12 characters, and the 400 records keep the last
    // 11: 123456789015 becomes 23456789015.
    b.Cedente.ContaDigito = "5";
    TREZoTitulo& a = TituloComSacado(b, "11", "12345678", "100,00");
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.CodigoMoraJuros = 1;
    // A discount date in 1999 is expected as six zeros at column 174, whereas the second title's
    // 2024 date is written there as 100524.
    a.DataDesconto = EncodeDate(1999, 12, 31);
    a.Mensagem().Add("Mensagem um");
    a.Mensagem().Add("Mensagem dois");
    a.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    TREZoTitulo& o = TituloComSacado(b, "1", "16", "50,00");
    o.Instrucao1 = "1";
    o.Instrucao2 = "2";
    o.DataDesconto = EncodeDate(2024, 5, 10);
    o.Sacado().Pessoa = pOutras;
    o.OcorrenciaOriginal.Tipo = oc::toRemessaConcederDesconto;
    b.Cedente.ResponEmissao = tbBancoReemite;
    const auto r = Registros(RemessaComAmostra(b, "boleto/banestes", "dois-titulos"));
    ASSERT_EQ(r.size(), 4u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    ConferirCampos(r[0], {{1, "01REMESSA01" + E("COBRANCA", 15) + "23456789015" + B(9) + E(L1("COMÉRCIO ÁVILA LTDA"), 30)},
                          {77, "021" "BANESTES" + B(7) + rtl::FormatDateTime("ddmmyy", rtl::Date()) + B(294) + "000001"}},
                   "header");
    // Text is in capitals here, unlike in the 240 layout. Only the first message has a place in
    // the record.
    ConferirCampos(r[1],
                   {{1, "102" "11222333000181" "23456789015" + B(9) + E("SEU-1", 25) + "1234567890" "1" + D("200", 9) + B(6)},
                    {89, "0000" "2" "11444777000161" "1" "01" + E("NF123", 10) + "200524" "000" + D("10000", 10) + "021"},
                    {143, "00000" "21" "N" "010524" "P605" "1" + D("50", 12) + Z(6) + Z(39) + "01" "00012345678909"},
                    {235, E(L1("JOSÉ DA SILVA"), 40) + E("RUA A10", 40) + E("CENTRO", 12) + "88000-10"},
                    {335, E(L1("FLORIANÓPOLIS"), 15) + "SC" + E("MENSAGEM UM", 40) + "000" "000002"}},
                   "detalhe");
    // The number 16 appears with its check digits 78, and the discount movement that is 07 in CNAB
    // 240 is 12 here.
    ConferirCampos(r[2], {{63, "0000001678"}, {109, "12"}, {157, "0102" "0"}, {174, "100524"}, {219, "99"}}, "segundo");
    EXPECT_EQ(r[3], "9" + B(393) + "000004");
}

TEST_F(Banestes, Retorno240) {
    b.LayoutRemessa = c240;
    const std::string h = Linha(240).Em(1, "02100000").Em(18, "211222333000181").Em(59, "012345678901")
                              .Em(73, "COMERCIO AVILA").Em(143, "221052024").s;
    const std::string lote = Linha(240).Em(1, "02100011T01").s;
    // Reasons occupy four two-character slots from column 214, and blank slots are skipped, so 01
    // and 03 are the only ones read.
    const std::string t1 = Linha(240).Em(1, "0210001300001T 06").Em(38, "00012345").Em(58, "1").Em(59, "NF123")
                               .Em(74, "20052024").Em(82, D("10000", 15)).Em(106, E("SEU-1", 25)).Em(133, "2")
                               .Em(135, "11444777000161").Em(149, E("PAGADOR", 40)).Em(199, D("250", 15))
                               .Em(214, "01  03  02").s;
    const std::string u1 = Linha(240).Em(1, "0210001300001U 06").Em(78, D("10050", 15)).Em(93, D("9800", 15))
                               .Em(138, "22052024").s;
    const std::string t2 = Linha(240).Em(1, "0210001300002T 03").Em(38, "00000016").Em(74, "99999999").Em(214, "45").s;
    const std::string u0 = Linha(240).Em(1, "0210001300000U 06").Em(78, D("1", 15)).s;
    const std::string fim = Linha(240).Em(1, "02100015").s + "\r\n" + Linha(240).Em(1, "02199999").s;
    // A segment U before any T is ignored; lines of 239 and 241 characters are skipped.
    LerRetornoTexto(b, h + "\r\n" + lote + "\r\n" + u0 + "\r\n" + t1 + "\r\n" + u1 + "\r\n" + t1.substr(0, 239) + "\r\n" +
                           t1 + " \r\n" + t2 + "\r\n" + fim + "\r\n");
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    // The title text t1 occurs three times in the file, but only the copy of exactly 240
    // characters creates a title.
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& l = *b.ListadeBoletos[0];
    EXPECT_EQ(l.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(l.GetNossoNumero(), "00012345");
    EXPECT_EQ(l.GetValorDocumento(), rtl::StrToCurr("100,00"));
    EXPECT_EQ(l.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(l.Sacado().Pessoa, pJuridica);
    EXPECT_EQ(l.Sacado().CNPJCPF, "11444777000161");
    EXPECT_EQ(l.MotivoRejeicaoComando().Text(), "01\r\n03\r\n");
    EXPECT_EQ(l.DescricaoMotivoRejeicaoComando()[1], "NO PROPRIO BANCO");
    EXPECT_EQ(l.EspecieDoc, "DM");   // 222-223, not a fifth reason
    EXPECT_EQ(l.ValorPago, rtl::StrToCurr("100,50"));
    EXPECT_EQ(l.ValorRecebido, rtl::StrToCurr("98,00"));
    EXPECT_EQ(l.DataOcorrencia, EncodeDate(2024, 5, 22));
    TREZoTitulo& r = *b.ListadeBoletos[1];
    EXPECT_EQ(r.GetVencimento(), b.DataArquivo);   // not a date
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "NOME DO SACADO NAO INFORMADO");
    EXPECT_EQ(r.EspecieDoc, "");

    struct Erro {
        std::string texto, mensagem;
    } erros[] = {
        {Linha(240).Em(1, "03300000").s, " não é um arquivo do Banestes"},
        {std::string(h).replace(18, 14, "11444777000161"), "CNPJ\\CPF do arquivo inválido."},
        {std::string(h).replace(58, 12, "000000000001"), "Conta do arquivo inválida."},
    };
    // Each text alters one field of a valid header or its bank code, and a single line is enough
    // because these checks fail before a batch is needed.
    for (const auto& e : erros) {
        b.NomeArqRetorno = "";
        EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno240({e.texto}); }), e.mensagem) << e.mensagem;
    }
    const std::string duas = h + "\r\n" + Linha(240).Em(1, "02100011R01").s;
    const auto linhas = DividirLinhas(duas);
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno240(linhas); }), " não é um arquivo de retorno.");
    b.NomeArqRetorno = "ret.txt";
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno240({}); }), "ret.txt está vazio.");

    // With this flag the beneficiary is taken from the file, so a CNPJ or account that differs,
    // refused above, is now accepted and stored.
    b.LeCedenteRetorno = true;
    Layout().LerRetorno240({std::string(h).replace(17, 15, "100012345678909").replace(58, 12, "000000000042")});
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pFisica);
    EXPECT_EQ(rtl::SomenteNumeros(b.Cedente.GetCNPJCPF()), "12345678909");
    EXPECT_EQ(b.Cedente.GetConta(), "00000000042");
    EXPECT_EQ(b.Cedente.Nome, E("COMERCIO AVILA", 30));
}

TEST_F(Banestes, Retorno400) {
    // Reasons start at column 319 in five two-character slots. Blank slots are stored as 00 but
    // get no description.
    auto detalhe = [](const std::string& motivos) {
        return Linha(400).Em(1, "102").Em(4, "11222333000181").Em(38, E("SEU-1", 25)).Em(63, "00012345").Em(83, "03")
            .Em(108, "1").Em(109, "03").Em(111, "210524").Em(147, "200524").Em(156, D("10000", 10)).Em(174, "22")
            .Em(176, D("250", 13)).Em(254, D("10000", 13)).Em(319, motivos).s;
    };
    const std::string h = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, "45678901").Em(77, "021").Em(95, "210524").s;
    const std::string fim = Linha(400).Em(1, "9").s;
    LerRetornoTexto(b, h + "\r\n" + detalhe("") + "\r\n" + detalhe("0899  45") + "\r\n" + fim + "\r\n");
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& v = *b.ListadeBoletos[0];
    EXPECT_EQ(v.MotivoRejeicaoComando().Text(), "00\r\n00\r\n00\r\n00\r\n00\r\n");
    EXPECT_EQ(v.DescricaoMotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(v.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    EXPECT_EQ(v.EspecieDoc, "NP");
    EXPECT_EQ(v.DataBaixa, EncodeDate(2024, 5, 21));
    // The received amount is derived: 100,00 paid less the 2,50 charge.
    EXPECT_EQ(v.ValorRecebido, rtl::StrToCurr("97,50"));
    EXPECT_EQ(v.CodigoLiquidacao, "03");
    TREZoTitulo& m = *b.ListadeBoletos[1];
    ASSERT_EQ(m.DescricaoMotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(m.DescricaoMotivoRejeicaoComando()[0], "NOSSO NUMERO INVALIDO");
    EXPECT_EQ(m.DescricaoMotivoRejeicaoComando()[1], "99 - Outros Motivos");
    EXPECT_EQ(m.DescricaoMotivoRejeicaoComando()[2], "NOME DO SACADO NAO INFORMADO");
    // The header's eight account digits are zero-filled to 11 and replace the account from SetUp;
    // the checks below compare against this value.
    EXPECT_EQ(b.Cedente.GetConta(), "00045678901");

    b.NomeArqRetorno = "r.ret";
    const std::vector<std::string> outroBanco = {std::string(h).replace(76, 3, "033"), detalhe(""), fim};
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400({outroBanco[0], outroBanco[1], outroBanco[2]}); }),
              "r.retnão é um arquivo de retorno do Banestes");
    b.Cedente.SetCNPJCPF("11.444.777/0001-61");
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400({h, detalhe(""), fim}); }), "CNPJ\\CPF do arquivo inválido");
    // The matching CNPJ is restored first, because its check would otherwise fail before the
    // account is compared.
    b.Cedente.SetCNPJCPF("11.222.333/0001-81");
    b.Cedente.SetConta("99999999999");
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400({h, detalhe(""), fim}); }), "Agencia\\Conta do arquivo inválido");
}

TEST_F(Banestes, TabelasDeCodigos) {
    ConferirOcorrencias(b, {
                               {c240, 2, oc::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
                               {c400, 35, 174, "35-Confirmação do Cancelamento do Débito Automático Agendado"},
                               {c400, 99, 249, "99-Remessa Rejeitada"},
                               // No code of its own: the kind gives "02", and "02" its text.
                               {c400, 77, oc::toRetornoOutrasOcorrencias, "02-Entrada Confirmada"},
                           });
    auto& l = b.Banco.Layout();
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(oc::toRetornoComandoRecusado, 98), "ERRO NA FORMAÇÃO DO CARNÊ");
    // An unknown reason is handled per occurrence: here the number is kept in a generic text,
    // while the last two reason checks below expect an empty string.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(oc::toRetornoComandoRecusado, 87), "87 - Outros Motivos");
    // The shared list's last reason, then the bank's own first one.
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(oc::toRetornoRegistroRecusado, 68), "DEBITO AUTOMATICO AGENDADO");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(oc::toRetornoRegistroRecusado, 69),
              "DÉBITO NÃO AGENDADO - ERRO NOS DADOS DA REMESSA");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(173, 1), "TARIFAS DE EXTRATO DE POSIÇÃO");   // tariff debit
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(116, 15), "TITULO EXCLUIDO");   // write-off
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(oc::toRetornoOutrasOcorrencias, 99), "OUTROS MOTIVOS");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(oc::toRetornoOutrasOcorrencias, 20), "");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(oc::toRetornoAbatimentoConcedido, 1), "");
    struct Movimento {
        TREZoTipoOcorrencia tipo;
        const char *de240, *de400;
    } movimentos[] = {{oc::toRemessaRegistrar, "01", "01"},
                      {oc::toRemessaConcederDesconto, "07", "12"},
                      {oc::toRemessaDispensarJuros, "01", "01"},
                      {oc::toRemessaAlterarControleParticipante, "01", "01"}};
    // The same call answers from a different table depending on LayoutRemessa, so the layout is
    // set before each one. Movements without a code of their own go out as 01, a registration.
    for (const auto& m : movimentos) {
        b.LayoutRemessa = c240;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(m.tipo), m.de240) << m.tipo;
        b.LayoutRemessa = c400;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(m.tipo), m.de400) << m.tipo;
    }
}

}  // namespace
