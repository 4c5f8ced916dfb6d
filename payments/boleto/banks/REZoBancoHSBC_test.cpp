// The HSBC layout: modes CSB and CNR (digits, printed fields, bar codes), the
// CNAB 400 remittance of CSB titles, the CNAB 400 returns of both modes, the
// CNAB 240 return and the code tables.
#include "payments/boleto/banks/REZoBancoHSBC.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Checks the HSBC layout through a whole boleto object: a test fills titles or a return text, runs
// the bank's methods and compares the outcome with expected values. SetUp picks the HSBC bank and
// gives the beneficiary the agency, account, code and agreement that reappear in the expected
// digits, bar codes and records. Remessa turns the titles held in b into CNAB 400 records, while
// Retorno400 and Detalhe400 build text for the opposite direction. Titles, beneficiary and reading
// options all live in b, so within a test the order of the steps matters.
class HSBC : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobHSBC);
        PreencherBeneficiario(b.Cedente, "1234", "5", "12345", "6");
        // The code fills the seven places it has in the CNR bar code. The agreement is shorter
        // than its five places, so the expected CSB numbers also show its zero padding: 123
        // becomes 00123.
        b.Cedente.CodigoCedente = "1234567";
        b.Cedente.Convenio = "123";
    }
    // The cast to a reference throws std::bad_cast if the bank in b is not HSBC, so a wrong setup
    // fails here. The tests use it to hand lines straight to the return readers.
    TREZoBancoHSBC& Layout() { return dynamic_cast<TREZoBancoHSBC&>(b.Banco.Layout()); }
    // Generates from whatever titles b holds at the time of the call, so calling it twice without
    // touching b must give equal records. The format has to be set before generation.
    std::vector<std::string> Remessa(const std::string& nome) {
        b.LayoutRemessa = c400;
        return Registros(RemessaComAmostra(b, "boleto/hsbc", nome));
    }
    TREZoBoleto b;
};

TEST_F(HSBC, ModosCSBeCNR) {
    EXPECT_EQ(TREZoBancoHSBC::FormatarDataJuliana(EncodeDate(2023, 12, 31)), "3653");
    EXPECT_EQ(TREZoBancoHSBC::FormatarDataJuliana(EncodeDate(2024, 1, 1)), "0014");
    // The day is counted within its own year, leap day included: 31 + 29 + 15 = 75, written 075,
    // followed by the 4 of 2024.
    EXPECT_EQ(TREZoBancoHSBC::FormatarDataJuliana(EncodeDate(2024, 3, 15)), "0754");
    EXPECT_EQ(TREZoBancoHSBC::FormatarDataJuliana(0), "0000");

    // CNR: digit 9, the fixed 4, and the digit of 194 + 1234567 + 150324.
    TREZoTitulo& n = TituloComSacado(b, "CNR", "0000000000001", "100,00");
    n.SetVencimento(EncodeDate(2024, 3, 15));
    // The first digit comes from the number alone: 1 x 2 = 2, and 11 - 2 = 9. The last comes from
    // the sum 1385085, weighted 2 upwards from the right: 10 + 24 + 0 + 25 + 48 + 21 + 8 = 136,
    // remainder 4, and 11 - 4 = 7. The due date is part of that sum, so it must be set before the
    // digits are asked for.
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(n), "947");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(n), "0000000000001-947");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(n), "1234567");
    // Reads as 399 and 9, check digit 4, due date factor 9656, value 0000010000, beneficiary code
    // 1234567, the 13-digit number, then the Julian date 0754 and a closing 2.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(n), "39994965600000100001234567000000000000107542");

    // CSB: the 5-digit number after the convênio, its weights 2-7 digit; the
    // length follows each title's carteira, whatever title came before.
    TREZoTitulo& s = TituloComSacado(b, "CSB", "45", "100,00");
    EXPECT_EQ(s.GetNossoNumero(), "00045");
    // The digit covers agreement and number together. For 0012300045, from the right with weights
    // 2 to 7 and then 2 again: 5x2 + 4x3 + 3x7 + 2x2 + 1x3 = 50, remainder 6, and 11 - 6 = 5.
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(s), "00123000455");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(s), "1234-1234567");
    // After the factor 9722 (20 May 2024) and the value come the 11 digits of the printed number,
    // agency 1234, then 1234506, which is account 12345 with its digit 6 widened to 06, and the
    // closing 001.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(s), "39991972200000100000012300045512341234506001");
    EXPECT_EQ(b.Banco.CalcularTamanhoMaximoNossoNumero("CNR", {}, {}), 13);
    TREZoTitulo& n2 = TituloComSacado(b, "CNR", "1234567890123", "100,00");
    EXPECT_EQ(n2.GetNossoNumero(), "1234567890123");

    // "1" and "2", typed or stored padded ("001", "002"), are CSB and CNR.
    struct Carteira {
        const char *carteira, *como;
    } carteiras[] = {{"1", "CSB"}, {"001", "CSB"}, {"2", "CNR"}, {"002", "CNR"}};
    for (const auto& c : carteiras) {
        // One side of the comparison is a std::string, so the text is compared and not the
        // pointers. The number has to suit the mode: 45 fits the five digits of CSB, while CNR
        // gets its full 13.
        TREZoTitulo& a = TituloComSacado(b, c.carteira, c.como == std::string("CSB") ? "45" : "0000000000001", "100,00");
        TREZoTitulo& e = TituloComSacado(b, c.como, c.como == std::string("CSB") ? "45" : "0000000000001", "100,00");
        // The due date enters the factor in both modes, and for CNR also the Julian date and the
        // last digit. The two titles must share it, or the results could differ for reasons other
        // than the carteira.
        a.SetVencimento(e.GetVencimento());
        EXPECT_EQ(b.Banco.MontarCodigoBarras(a), b.Banco.MontarCodigoBarras(e)) << c.carteira;
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(a), b.Banco.MontarCampoNossoNumero(e)) << c.carteira;
    }
    // The title itself can be built with an unknown carteira; the refusal comes only when the bar
    // code has to choose between the two modes.
    TREZoTitulo& x = TituloComSacado(b, "ABC", "1", "100,00");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCodigoBarras(x); }),
              "Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
    // The number's length depends on the carteira, 5 for CSB and 13 for CNR, so a title without
    // one cannot take a number.
    TREZoTitulo& v = b.AdicionarTitulo();
    EXPECT_EQ(MensagemDoErro([&] { v.SetNossoNumero("1"); }),
              "Banco HSBC requer que a carteira seja informada antes do Nosso Número.");
    // The code is a term of the sum behind the last CNR digit. Empty, it cannot be converted to a
    // number, and the error reaches the caller instead of a wrong digit being returned.
    b.Cedente.CodigoCedente.clear();
    EXPECT_THROW(b.Banco.CalcularDigitoNossoNumero(n), rtl::EConvertError);
}

TEST_F(HSBC, Remessa400) {
    TREZoTitulo& a = TituloComSacado(b, "CSB", "45", "150,75");
    a.EspecieDoc = "DP";
    a.Instrucao1 = "15";
    a.Instrucao2 = "07";
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    // Ten days after the due date of 20 May, which is the 10 expected at position 392. The record
    // holds the count of days, not the date.
    a.SetDataProtesto(EncodeDate(2024, 5, 30));
    a.Sacado().SacadoAvalista().NomeAvalista = "Maria Avalista";
    // An abatement wins over the fine; a discount date before 2000 is zeros.
    TREZoTitulo& c = TituloComSacado(b, "1", "46", "150,75");
    c.OcorrenciaOriginal.Tipo = oc::toRemessaConcederAbatimento;
    c.ValorAbatimento = rtl::StrToCurr("10,00");
    c.Instrucao1 = "15";
    c.PercentualMulta = rtl::Currency::FromDouble(2);
    c.DataDesconto = EncodeDate(1999, 12, 31);
    // Instruction 22: the fine's amount and its days.
    TREZoTitulo& d = TituloComSacado(b, "CSB", "47", "150,75");
    // With this instruction the field at 206 holds an amount and a day count in place of a date
    // and a rate. 2% of 150,75 is 3,015, rounded to 3,02 and written 0000000302; 25 May is five
    // days after the due date, hence 005.
    d.Instrucao1 = "22";
    d.PercentualMulta = rtl::Currency::FromDouble(2);
    d.DataMoraJuros = EncodeDate(2024, 5, 25);
    d.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    b.Cedente.ResponEmissao = tbBancoEmite;

    const auto r = Remessa("hsbc");
    // Header, three titles and trailer. The assertion ends the test on another count, before the
    // records are indexed below.
    ASSERT_EQ(r.size(), 5u);
    // The header carries the day of generation, so this value is worked out at run time.
    const std::string hoje = rtl::FormatDateTime("ddmmyy", rtl::Date());
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 1, "0"}, {28, 4, "1234"}, {32, 2, "55"},
                    {34, 4, "1234"}, {38, 7, "0123456"}, {45, 2, B(2)}, {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)},
                    {77, 3, "399"}, {80, 15, E("HSBC", 15)}, {95, 6, hoje}, {101, 5, "01600"}, {106, 3, "BPI"},
                    {109, 2, B(2)}, {111, 7, "LANCV08"}, {118, 277, B(277)}, {395, 6, "000001"}},
                   "cabeçalho");
    // The entries follow one another without a gap up to column 400, so a field that shifts or
    // changes width shows up. The one discount appears three times, at 74, 91 and 174, each time
    // with its amount. At 206 stand the fine's date and its 2% as 0200.
    ConferirLayout(r[1],
                   {{1, 3, "102"}, {4, 14, "11222333000181"}, {18, 1, "0"}, {19, 4, "1234"}, {23, 2, "55"},
                    {25, 4, "1234"}, {29, 7, "0123456"}, {36, 2, B(2)}, {38, 25, E("SEU-1", 25)},
                    {63, 11, "00123000455"}, {74, 6, "100524"}, {80, 11, D("500", 11)}, {91, 6, "100524"},
                    {97, 11, D("500", 11)}, {108, 1, "1"}, {109, 2, "01"}, {111, 10, E("NF123", 10)},
                    {121, 6, "200524"}, {127, 13, D("15075", 13)}, {140, 3, "399"}, {143, 5, "00000"},
                    {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "15"}, {159, 2, "07"},
                    {161, 13, D("50", 13)}, {174, 6, "100524"}, {180, 13, D("500", 13)}, {193, 13, Z(13)},
                    {206, 13, "210524" "0200" "   "}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 38, E("RUA A10AP 1", 38)}, {313, 2, B(2)},
                    {315, 12, E("CENTRO", 12)}, {327, 5, "88000"}, {332, 3, "100"},
                    {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"}, {352, 39, E("MARIA AVALISTA", 39)},
                    {391, 1, "S"}, {392, 2, "10"}, {394, 1, "9"}, {395, 6, "000002"}},
                   "detalhe");
    // Only the fields that differ for this title are checked. Its digit is 3 because 46 raises the
    // weighted sum to 52, remainder 8. With no protest date, the two places for the days stay
    // blank.
    ConferirCampos(r[2], {{63, "00123000463"}, {74, "000000"}, {109, "04"}, {148, "DM"}, {206, D("1000", 13)},
                          {392, "  9000003"}},
                   "abatimento");
    ConferirCampos(r[3], {{109, "02"}, {206, "0000000302" "005"}, {395, "000004"}}, "multa 22");
    ConferirLayout(r[4], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000005"}}, "trailer");
    // The title is left as it was, and a second file is the same.
    EXPECT_EQ(a.GetNossoNumero(), "00045");
    EXPECT_EQ(Remessa("hsbc-de-novo"), r);

    // A CNR title is not registered: it is refused and no file is left.
    TituloComSacado(b, "CNR", "0000000000001", "10,00");
    // Folder and name are fixed here so that the last check knows where a file would be. Three
    // valid titles precede the refused one, so a partly written file would be noticed too.
    b.DirArqRemessa = Path("rem");
    b.NomeArqRemessa = "hsbc.rem";
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }),
              "Banco HSBC: título da carteira CNR (cobrança não registrada) não é enviado em arquivo remessa. "
              "Nosso Número: 0000000000001");
    EXPECT_FALSE(rtl::FileExists(Path("rem/hsbc.rem")));
}

// A return header and its second line (a CNPJ beneficiary) for mode CSB or CNR.
std::string Retorno400(const std::string& modo, const std::vector<std::string>& detalhes,
                       const std::string& agencia = "1234") {
    // Em takes positions counted from 1, as the bank's layouts do. The beneficiary code is padded
    // to 11 digits, yet it has to match the configured 1234567, so leading zeros must not count as
    // a difference.
    std::string t = Linha(400).Em(1, "02RETORNO01").Em(12, E(modo, 15)).Em(28, agencia).Em(38, "12345").Em(43, "06")
                        .Em(47, "COMERCIO AVILA LTDA").Em(77, "399").Em(95, "210524").Em(109, "00001234567")
                        .Em(120, "220524").Em(389, "00042").s + "\r\n";
    for (const auto& d : detalhes) t += d + "\r\n";
    return t + Linha(400).Em(1, "9").s + "\r\n";
}

// One line serves both modes, because each reads its own places. CSB takes SeuNumero from 38 and
// the number from 127; CNR takes them from 117 and 63, and the credit date from 83. Columns left
// unset are zeros. motivos holds up to five codes of two characters, and aceito matters for
// occurrence 19.
std::string Detalhe400(const std::string& ocorrencia, const std::string& motivos, char aceito = ' ') {
    Linha l(400, '0');
    l.Em(1, "102").Em(4, "11222333000181").Em(38, E("SEU-77", 25)).Em(63, "0000000000001").Em(83, "230524");
    l.Em(108, "1").Em(109, ocorrencia).Em(111, "210524").Em(117, E("NF123", 10)).Em(127, "00123000455");
    l.Em(147, "200524").Em(153, D("15075", 13)).Em(176, D("250", 13)).Em(228, D("100", 13));
    l.Em(241, D("200", 13)).Em(254, D("15000", 13)).Em(267, D("300", 13)).Em(295, std::string(1, aceito));
    l.Em(319, motivos);
    return l.s;
}

TEST_F(HSBC, Retorno400) {
    LerRetornoTexto(b, Retorno400("COBRANCA", {Detalhe400("02", B(10)), Detalhe400("03", B(10)),
                                               Detalhe400("19", B(10), 'A'), Detalhe400("19", B(10), 'X'),
                                               Detalhe400("27", "77" "00" "  " "15" "99"),
                                               Detalhe400("  ", B(10))}));
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 22));
    EXPECT_EQ(b.Cedente.ContaDigito, "06");
    ASSERT_EQ(b.ListadeBoletos.size(), 6u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroConfirmado);
    EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU-77");
    EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "NF123");
    // Of the printed number (agreement 00123, number 00045, digit 5) the title's five.
    EXPECT_EQ(std::stoll(t.GetNossoNumero()), 45);
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(t.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(t.ValorDesconto, rtl::StrToCurr("2,00"));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("150,00"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(3.0));
    EXPECT_EQ(t.DataCredito, 0);   // mode CSB carries no credit date in the detail
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "00-Ocorrencia aceita");
    TREZoTitulo& recusado = *b.ListadeBoletos[1];
    // Blank reasons still yield one entry, and its text depends on the occurrence: "Ocorrencia
    // aceita" for 02, "Sem Motivo" for 03.
    EXPECT_EQ(recusado.MotivoRejeicaoComando()[0], "00");
    EXPECT_EQ(recusado.DescricaoMotivoRejeicaoComando()[0], "Sem Motivo");
    EXPECT_EQ(b.ListadeBoletos[2]->DescricaoMotivoRejeicaoComando()[0], "A - Aceito");
    // Under occurrence 19 the character at 295 decides: A is accepted, and the X given here is
    // described as discarded.
    EXPECT_EQ(b.ListadeBoletos[3]->DescricaoMotivoRejeicaoComando()[0], "D - Desprezado");
    TREZoTitulo& baixa = *b.ListadeBoletos[4];
    // Five pairs were sent, but 00 and the blank pair add nothing, which leaves 77, 15 and 99.
    ASSERT_EQ(baixa.DescricaoMotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(baixa.DescricaoMotivoRejeicaoComando()[0], "70-Transferencia para desconto nao permitido para a carteira");
    EXPECT_EQ(baixa.DescricaoMotivoRejeicaoComando()[1], "15-Carteira\\Agencia\\Conta\\NossoNumero invalidos");
    EXPECT_EQ(baixa.DescricaoMotivoRejeicaoComando()[2], "99 - Outros Motivos");
    EXPECT_EQ(b.ListadeBoletos[5]->OcorrenciaOriginal.Tipo, oc::toRetornoOutrasOcorrencias);
    // The reader leaves the length for the next title's carteira.
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 13);

    // Mode CNR: its own places for SeuNumero and the nosso número, the credit date.
    PreencherBeneficiario(b.Cedente, "1234", "5", "12345", "6");
    LerRetornoTexto(b, Retorno400("COBRANCA CNR", {Detalhe400("06", B(10))}));
    TREZoTitulo& cnr = *b.ListadeBoletos[0];
    EXPECT_EQ(rtl::Trim(cnr.SeuNumero), "NF123");
    EXPECT_EQ(cnr.GetNossoNumero(), "0000000000001");
    EXPECT_EQ(cnr.DataCredito, EncodeDate(2024, 5, 23));
    EXPECT_EQ(cnr.DescricaoMotivoRejeicaoComando()[0], "00-Titulo pago com dinheiro");

    // Another beneficiary's file, unless the beneficiary is taken from it.
    b.NomeArqRetorno = "r.ret";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno400("COBRANCA", {}, "9999")); }),
              "Agencia do arquivo inválido\r\rInformado = 1234\rEsperado = 9999");
    // The file's agency is the configured 1234 again, so only the beneficiary code can cause the
    // refusal.
    b.Cedente.CodigoCedente = "7654321";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno400("COBRANCA", {})); }),
              "Cedente do arquivo inválido\r\rInformado = 7654321\rEsperado = 00001234567");
    // With this option on, the mismatches refused above are accepted and the file's agency
    // replaces the configured one. It stays on for the rest of the test.
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, Retorno400("COBRANCA", {}, "9999"));
    EXPECT_EQ(b.Cedente.GetAgencia(), "9999");
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400(DividirLinhas(Linha(400).Em(77, "341").s)); }),
              b.NomeArqRetorno + "não é um arquivo de retorno do HSBC");
    // A reason code that is not a number stops the reading.
    EXPECT_THROW(LerRetornoTexto(b, Retorno400("COBRANCA", {Detalhe400("02", "X1" + B(8))})), rtl::EConvertError);
    // The length used while reading must be given up even when the reading ends in an exception;
    // otherwise later titles would keep the length of the failed file.
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 13);
}

TEST_F(HSBC, Retorno240) {
    Linha h(240, '0');
    h.Em(1, "399").Em(53, "01234").Em(59, "000000012345").Em(71, "6").Em(73, E("COMERCIO AVILA LTDA", 30));
    h.Em(143, "2").Em(144, "21052024").Em(158, "000042");
    Linha lote(240, '0');
    lote.Em(1, "39900011").Em(18, "2").Em(19, "011222333000181").Em(200, "22052024");
    // Every detail starts with bank 399, lot 0001 and record type 3. The letter at 14 then tells
    // the segments apart.
    auto segmento = [] { return Linha(240, '0').Em(1, "39900013").Em(15, " "); };
    Linha u0 = segmento(), t1 = segmento(), u1 = segmento(), y = segmento();
    u0.Em(14, "U").Em(18, D("999", 15));
    // A T segment opens a title and the U after it supplies the amounts and dates. The U placed
    // first has no title to complete, so its 9,99 must not appear anywhere.
    t1.Em(14, "T").Em(16, "06").Em(38, "0012300045512").Em(58, "1").Em(59, E("SEU-9", 15)).Em(74, "20052024");
    t1.Em(82, D("15075", 15)).Em(97, "000").Em(100, "01234").Em(199, D("250", 15)).Em(214, "00" "15" "  " "  " "  ");
    u1.Em(14, "U").Em(18, D("300", 15)).Em(93, D("15375", 15)).Em(138, "21052024").Em(146, "22052024");
    y.Em(14, "Y");
    // This is the header's account 12345 followed by its digit 6.
    b.Cedente.CodigoCedente = "123456";
    const std::string texto = h.s + "\r\n" + lote.s + "\r\n" + u0.s + "\r\n" + t1.s + "\r\n" + u1.s + "\r\n" + y.s +
                              "\r\n" + Linha(240, '0').Em(1, "39999999").s + "\r\n";
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 22));
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);   // the U before any T is passed over
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(t.SeuNumero, "SEU-9");
    // All 13 characters from the file are kept, because the length follows the file during a
    // reading. Outside one, a CSB title holds five digits.
    EXPECT_EQ(t.GetNossoNumero(), "0012300045512");
    // The T line has 000 as the bank, which is read as HSBC's own number. Blanks, tried further
    // down, give -1 instead.
    EXPECT_EQ(t.Liquidacao.Banco, 399);
    EXPECT_EQ(t.Liquidacao.Agencia, "01234");
    EXPECT_EQ(t.CodigoLiquidacao, "0015      ");
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "15-Titulo pago com cheque");
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(3.0));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("153,75"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 13);
    std::string semBanco = t1.s;
    // Offset 96 counts from 0 and is position 97 of the record.
    semBanco.replace(96, 3, "   ");
    LerRetornoTexto(b, h.s + "\r\n" + lote.s + "\r\n" + semBanco + "\r\n" + Linha(240, '0').s + "\r\n");
    // The new title is again at index 0, so a reading starts a fresh list. References taken from
    // the earlier reading are not used past this point.
    EXPECT_EQ(b.ListadeBoletos[0]->Liquidacao.Banco, -1);
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno240(DividirLinhas(Linha(240, '0').Em(1, "341").s)); }),
              b.NomeArqRetorno + "não é um arquivo de retorno do HSBC");
}

TEST_F(HSBC, TabelasDeCodigos) {
    auto& l = b.Banco.Layout();
    // volta is the code obtained from the type, which need not be the code that was read. Several
    // codes can share a type: 22 and 33 both give 227, which goes back to 22, and 16 gives 205,
    // which goes back to 06.
    struct Caso {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char *volta, *texto;
    } casos[] = {{2, 246, "02", "02-Entrada Confirmada"},
                 {16, 205, "06", "06-Liquidação normal"},
                 {22, 227, "22", "22-Titulo com Pagamento Cancelado"},
                 {33, 227, "22", "22-Titulo com Pagamento Cancelado"},
                 {31, 209, "31", "31-Liquidação normal em Cheque/Compensação/Banco Correspondente"},
                 {38, 211, "38", "38-Liquidação de título não registrado - em dinheiro"},
                 {99, 247, "03", "03-Entrada Rejeitada"},
                 {55, 218, "02", "02-Entrada Confirmada"}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(c.tipo), c.volta) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    // Code 16 is read as 205, yet 288 is also written as 16, so this direction needs its own
    // check.
    EXPECT_EQ(l.TipoOcorrenciaToCod(288), "16");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(288), "16-Titulo Pago em Cheque - Vinculado");
    // A reason has meaning only together with its occurrence type. Codes missing from a type's
    // table get the "Outros Motivos" text, with the number padded to two digits, as 01 for 1.
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {{120, 10, "10=Baixa comandada pelo cliente"},
                   {126, 77, "70-Transferencia para desconto nao permitido para a carteira"},
                   {173, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
                   {246, 76, "76 - Outros Motivos"},
                   {247, 7, "Agencia\\Conta\\Digito invalido"},
                   {217, 116, "116-Sacado aceita/reconhece o faturamento"},
                   {217, 123, "12 - Outros Motivos"},
                   {205, 1, "01 - Outros Motivos"}};
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    // Codes without an entry, such as 77, fall back to type 0, the same result as for code 1.
    struct Remessa {
        int codigo;
        TREZoTipoOcorrencia tipo;
    } remessas[] = {{2, 1}, {8, 15}, {18, 11}, {19, 12}, {31, 16}, {1, 0}, {77, 0}};
    for (const auto& r : remessas) EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(r.codigo), r.tipo) << r.codigo;
}

}  // namespace
