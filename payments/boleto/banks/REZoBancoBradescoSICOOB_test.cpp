/*
 * Checks the SICOOB layout from both ends: what it prints and writes for known titles, and what it
 * reads back from a return built in memory. The fixture registers the layouts, selects this one
 * and fills a fixed beneficiary, so the expected digits and columns can be worked out by hand.
 * Remittance records are compared by 1-based column, and the return text is built by a helper
 * whose lines each exercise one branch of the reader. The last test pins the code tables, with
 * their fallbacks for unlisted codes.
 */
#include "payments/boleto/banks/REZoBancoBradescoSICOOB.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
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

// Every expected value below derives from this beneficiary: agency 0123-4, account 1234567-8,
// convênio 123 and code 98765. A change here shifts the digits, bar code and columns in all the
// tests.
class BradescoSicoob : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBradescoSICOOB);
        b.LayoutRemessa = c400;
        PreencherBeneficiario(b.Cedente, "0123", "4", "1234567", "8");
        b.Cedente.Convenio = "123";
        b.Cedente.CodigoCedente = "98765";
    }
    // The cast is unchecked, so it holds only while the charge type set in SetUp stays selected.
    TREZoBancoBradescoSICOOB& L() { return static_cast<TREZoBancoBradescoSICOOB&>(b.Banco.Layout()); }
    TREZoTitulo& Titulo(const std::string& nn = "1", const std::string& valor = "100,00") {
        TREZoTitulo& t = TituloComSacado(b, "09", nn, valor);
        // The document year is part of the nosso número. Fixing it in 2024 keeps the "24" prefix
        // and the check digits stable whatever day the tests run.
        t.DataDocumento = EncodeDate(2024, 5, 1);
        return t;
    }
    TREZoBoleto b;
};

TEST_F(BradescoSicoob, DigitoCamposImpressosECodigoDeBarras) {
    // The digit string 9 24 123 nnnnnn: remainders 3, 1 and 0.
    const std::vector<std::pair<const char*, const char*>> casos = {{"1", "8"}, {"14", "P"}, {"5", "0"}};
    // The fixed part 9 24123 contributes 111 to the weighted sum. Number 1 adds 2 (113, remainder
    // 3), 14 adds 11 (122, remainder 1) and 5 adds 10 (121, remainder 0), which covers the
    // ordinary digit and both special cases.
    for (const auto& [nn, digito] : casos) {
        TREZoTitulo& t = Titulo(nn);
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "24123" + t.GetNossoNumero() + digito) << nn;
    }
    // The title numbered 14, whose digit is "P", serves for the rest of the test.
    TREZoTitulo& p = *b.ListadeBoletos[1];
    // The convênio always takes three places: five digits keep the first three, and an empty one
    // becomes 000.
    b.Cedente.Convenio = "12345";
    EXPECT_EQ(L().ComporAnoConvenioNossoNumero(p), "24123000014");
    b.Cedente.Convenio.clear();
    EXPECT_EQ(L().ComporAnoConvenioNossoNumero(p), "24000000014");
    b.Cedente.Convenio = "123";
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(p), "0123-4/1234567-8");
    EXPECT_EQ(b.Banco.CalcularTamanhoMaximoNossoNumero("1", "123456789", "1"), 6);
    // The bar code carries year, convênio and number without the digit ("P" never enters it).
    p.SetVencimento(EncodeDate(2025, 2, 21));
    std::string cb = b.Banco.MontarCodigoBarras(p);
    ASSERT_EQ(cb.size(), 44u);
    EXPECT_EQ(cb.substr(0, 3), "237");
    // 21/02/2025 is the last day of the old factor count, hence the highest four-digit value.
    EXPECT_EQ(cb.substr(5, 4), "9999");
    EXPECT_EQ(cb.substr(9, 10), "0000010000");
    EXPECT_EQ(cb.substr(19), "0123" "09" "24123000014" "1234567" "0");
    // From 22/02/2025 the factor starts again at 1000, as at every bank.
    p.SetVencimento(EncodeDate(2025, 2, 22));
    cb = b.Banco.MontarCodigoBarras(p);
    EXPECT_EQ(cb.substr(5, 4), "1000");
}

TEST_F(BradescoSicoob, Remessa400CampoACampo) {
    // The first title fills the optional fields, the second takes the fallbacks and the third has
    // a single message line, so that between them they reach each branch of columns 157-160 and
    // both outcomes of the message record.
    TREZoTitulo& a = Titulo();
    a.SetDataProtesto(EncodeDate(2024, 5, 30));
    a.Instrucao1 = "1";
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.25);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorDescontoPorDia = rtl::StrToCurr("0,10");
    a.ValorAbatimento = rtl::StrToCurr("2,00");
    a.Mensagem().Add("Pagar em dia");
    a.Mensagem().Add("segunda linha");
    a.Mensagem().Add("terceira linha");
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    a.Sacado().SacadoAvalista().CNPJCPF = "11.222.333/0001-81";
    a.Sacado().SacadoAvalista().NomeAvalista = "Avalista Ltda";
    TREZoTitulo& c = Titulo("14", "50,25");
    c.OcorrenciaOriginal.Tipo = 16;
    c.EspecieDoc = "XYZ";
    c.SeuNumero.clear();
    c.Sacado().Pessoa = pOutras;
    TREZoTitulo& d = Titulo("5", "1,00");
    d.Instrucao1 = "1";
    d.Mensagem().Add("uma linha");
    d.DataDesconto = EncodeDate(1999, 12, 31);
    const auto r = Registros(RemessaComAmostra(b, "boleto/bradesco-sicoob", "tres-titulos"));
    // Header, detail and message record of the first title, one detail for each of the other two,
    // and the trailer.
    ASSERT_EQ(r.size(), 6u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    // Each triple is column, length and text, and together they tile the 400 columns. The name is
    // padded to 32 bytes before conversion because É and Á take two bytes each in UTF-8 and one in
    // Latin-1, which leaves 30.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 13, D("01234", 13)},
                          {40, 7, "0098765"}, {47, 30, L1(E("COMÉRCIO ÁVILA LTDA", 32))}, {77, 3, "756"},
                          {80, 15, E("BANCOOB", 15)}, {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())},
                          {101, 8, B(8)}, {109, 2, "SX"}, {111, 7, "0000007"}, {118, 277, B(277)},
                          {395, 6, "000001"}},
                   "header");
    // Due 20/05 and protest 30/05 give 0610 at 157, which takes priority over the title's
    // instruction "1". Interest of 0.25 goes as 25, and number 1 appears as 24123000001 with digit
    // 8.
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 19, Z(19)}, {21, 10, D("01234", 10)}, {31, 7, "0098765"},
                          {38, 25, E("SEU-1", 25)}, {63, 8, Z(8)}, {71, 11, "24123000001"}, {82, 1, "8"},
                          {83, 10, D("10", 10)}, {93, 1, "2"}, {94, 1, "N"}, {95, 14, B(14)}, {109, 2, "01"},
                          {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("10000", 13)},
                          {140, 8, Z(8)}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 4, "0610"},
                          {161, 13, D("25", 13)}, {174, 6, "150524"}, {180, 13, D("500", 13)}, {193, 13, Z(13)},
                          {206, 13, D("200", 13)}, {219, 2, "01"}, {221, 14, D("12345678909", 14)},
                          {235, 40, L1(E("JOSÉ DA SILVA", 41))},
                          {275, 40, L1(E("RUA A 10 CENTRO FLORIANÓPOLIS SC", 41))}, {315, 12, E("PAGAR EM DIA", 12)},
                          {327, 8, "88000100"}, {335, 1, " "}, {336, 14, "11222333000181"}, {350, 2, "02"},
                          {352, 43, E("AVALISTA LTDA", 43)}, {395, 6, "000002"}},
                   "detalhe");
    // The first message line is in the detail at 315, so this record opens with the second; the
    // two unused slots are blank.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 80, E("SEGUNDA LINHA", 80)}, {82, 80, E("TERCEIRA LINHA", 80)},
                          {162, 160, B(160)}, {322, 45, B(45)}, {367, 3, "009"}, {370, 25, Z(25)},
                          {395, 6, "000003"}},
                   "mensagens");
    // The second title: other changes without protest, the document for "seu número", a species as stored,
    // a payer of another kind, no guarantor; the "P" digit at 82 only.
    ConferirCampos(r[3], {{38, E("NF123", 25)}, {71, "24123000014P"}, {109, "31"}, {148, "XY"}, {157, "9999"},
                          {174, "000000"}, {219, "00"}, {336, Z(14) + "00" + B(43) + "000004"}},
                   "segundo");
    // The third: one message line only, an instruction "1", a discount date before 2000.
    ConferirCampos(r[4], {{157, "0100"}, {174, "000000"}, {315, E("UMA LINHA", 12)}, {395, "000005"}}, "terceiro");
    EXPECT_EQ(r[5], "9" + B(393) + "000006");
    // The two-character species went to the file only; the title still holds what was stored.
    EXPECT_EQ(c.EspecieDoc, "XYZ");
    // A second file of the same titles numbers its records from 1 again and writes the same records.
    EXPECT_EQ(Registros(RemessaComAmostra(b, "boleto/bradesco-sicoob", "tres-titulos-de-novo")), r);
    // A protest more than 99 days after the due date is refused, not cut.
    b.ListadeBoletos.clear();
    // From the due date of 20/05 to 01/09 there are 104 days, which do not fit the two digits of
    // the field.
    Titulo().SetDataProtesto(EncodeDate(2024, 9, 1));
    rtl::TMemoryStream m;
    EXPECT_THROW(b.GerarRemessaStream(1, m), EREZoBoleto);
}

// Builds a return of a header, five titles and a closing line. The titles take different paths: a
// full one, code 19 with its letter, code 06 and code 23 without reasons, and code 03 with
// several. The closing line also starts with "1", so it would be counted as a title if the reader
// did not leave out the last line.
std::string RetornoBradescoSicoob(const std::string& correspondente = "756") {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA").Em(77, correspondente).Em(95, "210524")
        .Em(101, "01234").Em(106, "12345678");   // the file number is read over the account's end (109-113)
    Linha d(400);
    d.Em(1, "102").Em(4, "11222333000181").Em(38, "SEU-1").Em(76, "000001").Em(108, "9").Em(109, "02")
        .Em(111, "210524").Em(117, "NF123").Em(147, "200524").Em(153, D("10000", 13)).Em(176, D("150", 13))
        .Em(189, D("25", 13)).Em(215, D("10", 13)).Em(228, D("100", 13)).Em(241, D("200", 13))
        .Em(254, D("9760", 13)).Em(267, D("50", 13)).Em(280, D("5", 13)).Em(296, "220524");
    Linha d2(400);
    d2.Em(1, "1").Em(76, "000014").Em(109, "19").Em(147, "00").Em(295, "A").Em(296, "000000");
    Linha d3(400);
    d3.Em(1, "1").Em(76, "000005").Em(109, "06").Em(153, D("5000", 13)).Em(254, D("5000", 13));
    Linha d4(400);
    d4.Em(1, "1").Em(76, "000006").Em(109, "23");
    Linha d5(400);
    d5.Em(1, "1").Em(76, "000007").Em(109, "03").Em(319, "0008  99");
    Linha fim(400);
    fim.Em(1, "1");
    return h.s + "\r\n" + d.s + "\r\n" + d2.s + "\r\n" + d3.s + "\r\n" + d4.s + "\r\n" + d5.s + "\r\n" + fim.s + "\r\n";
}

TEST_F(BradescoSicoob, Retorno400) {
    b.Cedente.SetConta("1234567");
    LerRetornoTexto(b, RetornoBradescoSicoob());
    // Account and digit are written together as 12345678 from column 106, so columns 109-113 hold
    // 45678.
    EXPECT_EQ(b.NumeroArquivo, 45678);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(b.Cedente.GetAgencia(), "0123");
    EXPECT_EQ(b.Cedente.AgenciaDigito, "4");
    EXPECT_EQ(b.Cedente.ContaDigito, "8");
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);
    ASSERT_EQ(b.ListadeBoletos.size(), 5u) << "a última linha nunca é título";
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.GetNossoNumero(), "000001");
    // The file has the single character "9" at column 108, and the title returns it in two digits.
    EXPECT_EQ(t.GetCarteira(), "09");
    EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU-1");
    EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "NF123");
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 246);
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.GetValorDocumento(), rtl::StrToCurr("100,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
    EXPECT_EQ(t.ValorOutrasDespesas, rtl::StrToCurr("0,25"));
    EXPECT_EQ(t.ValorIOF, rtl::StrToCurr("0,10"));
    EXPECT_EQ(t.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(t.ValorDesconto, rtl::StrToCurr("2,00"));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("97,60"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(0.5));
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("0,05"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    struct Motivos {
        size_t titulo;
        TREZoTipoOcorrencia tipo;
        std::vector<std::string> codigos, textos;
    };
    // Both 06 and 23 come with blank reasons, but only 06 is among the codes that look up a first
    // 00. Type 205 has no list of reasons, so it gets the generic text, while 23 gets "Sem
    // Motivo". In the last row the blank third slot is skipped and 99 falls back to the generic
    // text.
    for (const Motivos& m : std::vector<Motivos>{
             {0, 246, {"00"}, {"00-Ocorrencia aceita"}},
             {1, 241, {"A"}, {"A - Aceito"}},
             {2, 205, {"00"}, {"00 - Outros Motivos"}},
             {3, 186, {"00"}, {"Sem Motivo"}},
             {4, 247, {"00", "08", "99"}, {"Sem Motivo", "Nosso numero invalido", "99 - Outros Motivos"}}}) {
        TREZoTitulo& x = *b.ListadeBoletos[m.titulo];
        EXPECT_EQ(x.OcorrenciaOriginal.Tipo, m.tipo) << m.titulo;
        ASSERT_EQ(x.MotivoRejeicaoComando().Count(), static_cast<int>(m.codigos.size())) << m.titulo;
        for (size_t i = 0; i < m.codigos.size(); ++i) {
            EXPECT_EQ(x.MotivoRejeicaoComando()[static_cast<int>(i)], m.codigos[i]) << m.titulo;
            EXPECT_EQ(x.DescricaoMotivoRejeicaoComando()[static_cast<int>(i)], m.textos[i]) << m.titulo;
        }
    }
    // The second title has "00" for the due day and zeros for the credit date, and both fields
    // stay unset.
    EXPECT_EQ(b.ListadeBoletos[1]->GetVencimento(), 0);
    EXPECT_EQ(b.ListadeBoletos[1]->DataCredito, 0);
    // Another bank at 77-79 is refused and changes nothing.
    b.Cedente.Nome = "Outro";
    // Calls the layout directly, with a header whose correspondent is 237: the bank's own number
    // is not accepted in place of 756.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(RetornoBradescoSicoob("237"))); }),
              "retorno.retnão é um arquivo de retorno do Bradesco");
    EXPECT_EQ(b.Cedente.Nome, "Outro");
    EXPECT_EQ(b.ListadeBoletos.size(), 5u);
    // A reason that is neither blank nor a number stops the reading.
    std::string ruim = RetornoBradescoSicoob();
    // A line is 400 characters plus CR and LF, so 402 is the start of the first title and 402 +
    // 318 its column 319, the first reason.
    ruim.replace(402 + 318, 2, "ZZ");
    EXPECT_THROW(b.Banco.Layout().LerRetorno400(DividirLinhas(ruim)), rtl::Exception);
}

TEST_F(BradescoSicoob, TabelasDeCodigos) {
    // Code 99 shares type 247 with code 3 and so gets the text of 03, while the unlisted 98 falls
    // back to type 218 and the text of 02.
    ConferirOcorrencias(b, {{c400, 2, 246, "02-Entrada Confirmada"},
                            {c400, 9, 120, "09-Baixado Automaticamente via Arquivo"},
                            {c400, 17, 206, "17-Liquidação após baixa ou Título não registrado"},
                            {c400, 35, 174, "35-Desagendamento do débito automático"},
                            {c400, 99, 247, "03-Entrada Rejeitada"},
                            {c400, 98, 218, "02-Entrada Confirmada"}});
    TREZoBancoClass& l = b.Banco.Layout();
    EXPECT_EQ(l.TipoOcorrenciaToCod(247), "03");
    // The last pair is an unlisted code, which gives 0.
    const std::vector<std::pair<int, TREZoTipoOcorrencia>> remessa = {{2, 1}, {4, 3}, {5, 4}, {6, 7}, {8, 15},
                                                                      {9, 9}, {18, 11}, {19, 12}, {31, 16}, {7, 0}};
    for (const auto& [codigo, tipo] : remessa) EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(codigo), tipo) << codigo;
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    };
    // The first rows take listed codes of different kinds, and the text is not bound to repeat the
    // code: 77 reads "70-". The last two show the fallback, once for a code absent from the kind's
    // list and once for a kind that has no list.
    for (const Motivo& m : std::vector<Motivo>{{126, 77, "70-Transferencia para desconto nao permitido para a carteira"},
                                               {120, 10, "10=Baixa comandada pelo cliente"},
                                               {118, 0, "00-Baixa Comandada"},
                                               {106, 85, "85-Título com Pagamento Vinculado."},
                                               {137, 86, "86-Seu número inválido"},
                                               {173, 8, "08-Custas de protesto"},
                                               {192, 48, "48-CEP invalido"},
                                               {247, 7, "Agencia\\Conta\\Digito invalido"},
                                               {246, 1, "01 - Outros Motivos"},
                                               {205, 5, "05 - Outros Motivos"}})
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.tipo << "/" << m.codigo;
}

}  // namespace
