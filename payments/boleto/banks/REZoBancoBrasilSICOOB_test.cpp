/*
 * Checks the layout against records spelt out column by column, with both check digits recomputed
 * by separate code so that an error in the layout is not copied into the expectation. The fixture
 * sets up one beneficiary whose agency, account, convênio and transmission code reappear in the
 * expected lines. Remittances are generated through the engine and cut back into lines, while the
 * return is a hand-built file. Several tests keep changing the same boleto as they go, so the
 * order of their steps matters.
 */
#include "payments/boleto/banks/REZoBancoBrasilSICOOB.h"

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

// Modulo 11 with weights 9 down to 2 from the right, worked out apart: the
// remainder itself is the digit, 10 written "0".
std::string DigitoBBSicoob(const std::string& d) {
    // For convênio 0001234567 and number 0000001 the sum is 177, and 177 mod 11 gives the digit 1.
    int soma = 0, peso = 9;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        // After 2 the weight returns to 9, so the ninth digit from the right weighs the same as
        // the last one.
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int r = soma % 11;
    return r == 10 ? "0" : std::to_string(r);
}

// The bar code digit at position 5, worked out apart (weights 2 to 9 from the
// right over the other 43 digits; 0, 10 and 11 give 1).
char DigitoGeralBBSicoob(const std::string& cb) {
    // Leaves out index 4, the digit under test, which does not count in its own sum.
    const std::string d = cb.substr(0, 4) + cb.substr(5);
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = 11 - soma % 11;
    // A remainder of 0 leads to 11 and one of 1 to 10, and both are written 1; a remainder of 4
    // gives 7.
    return r == 0 || r > 9 ? '1' : static_cast<char>('0' + r);
}

// GoogleTest builds a new fixture object for each test, so the boleto below starts fresh and
// changes made by one test do not reach the next.
class BrasilSicoob : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // Registration comes before the bank is chosen on the next line, since that choice draws
        // on the registered layouts.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoDoBrasilSICOOB);
        b.LayoutRemessa = c240;
        PreencherBeneficiario(b.Cedente, "0123", "4", "12345", "6");
        // Ten digits, the one length that fills the convênio's share of the bar code exactly.
        b.Cedente.Convenio = "1234567890";
        b.Cedente.CodigoTransmissao = "7654321";
    }
    // The unchecked cast holds only while the SICOOB kind chosen in SetUp is the selected bank; a
    // test that switches banks must not call this.
    TREZoBancoBrasilSICOOB& L() { return static_cast<TREZoBancoBrasilSICOOB&>(b.Banco.Layout()); }
    // Adds the title to the boleto's list and hands it back for changes. The list holds pointers,
    // so a reference taken earlier stays good while more titles are added, which the digit test
    // relies on.
    TREZoTitulo& Titulo(const std::string& nn = "789", const std::string& valor = "100,00") {
        TREZoTitulo& t = TituloComSacado(b, "17", nn, valor);
        // A fixed date, because segment P prints it and the expected record spells it out.
        t.DataProcessamento = EncodeDate(2024, 5, 2);
        return t;
    }
    TREZoBoleto b;
};

TEST_F(BrasilSicoob, DigitoCamposImpressosECodigoDeBarras) {
    TREZoTitulo& t = Titulo();
    EXPECT_EQ(L().ComporConvenioNossoNumero(t), "1234567890" "0000789");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "1234567890" "0000789");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0123-4/00012345-6");
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    ASSERT_EQ(cb.size(), 44u);
    EXPECT_EQ(cb.substr(0, 4), "0019");
    // Recomputed from the finished code, so this fails both on a wrong digit and on one put in the
    // wrong place.
    EXPECT_EQ(cb[4], DigitoGeralBBSicoob(cb));
    EXPECT_EQ(cb.substr(5, 4), b.Banco.Layout().CalcularFatorVencimento(t.GetVencimento()));
    // 100,00 in cents, filled to ten digits.
    EXPECT_EQ(cb.substr(9, 10), "0000010000");
    EXPECT_EQ(cb.substr(19), "000000" "1234567890" "0000789" "17");
    // A seven-digit convênio goes to ten for the digit; a remainder of 10 gives "0".
    b.Cedente.Convenio = "1234567";
    // Records whether the special remainder came up at all. Number 2 already brings it: the
    // convênio contributes 168 and the number 2 * 9 = 18, and 186 mod 11 is 10.
    bool dez = false;
    for (int n = 1; n < 200; ++n) {
        TREZoTitulo& x = Titulo(std::to_string(n));
        const std::string entrada = "0001234567" + x.GetNossoNumero();
        EXPECT_EQ(L().ComporConvenioNossoNumero(x), entrada);
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(x), DigitoBBSicoob(entrada)) << n;
        int soma = 0;
        // The same weights by index: i % 8 goes from 0 to 7 and the weight from 9 to 2. The raw
        // sum is needed because a digit 0 may come from a remainder of 0 as well as of 10.
        for (size_t i = 0; i < entrada.size(); ++i) soma += (entrada[entrada.size() - 1 - i] - '0') * (9 - int(i % 8));
        dez = dez || soma % 11 == 10;
    }
    // Guards the loop itself: if no number left 10, the comparisons above would pass without
    // touching that case.
    EXPECT_TRUE(dez);
    // A bar code of a convênio other than ten digits would be shifted: refused, as a convênio above ten.
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
    // Eleven digits fail earlier than seven did: the composed number itself refuses them, while
    // the shorter convênio is filled with zeros there and stopped only at the bar code.
    b.Cedente.Convenio = "12345678901";
    EXPECT_THROW(L().ComporConvenioNossoNumero(t), EREZoBoleto);
}

TEST_F(BrasilSicoob, Remessa240CampoACampo) {
    // The three titles split the choices between them: the first has a fine, discount, rebate,
    // protest and guarantor, the second interest alone, the third no charge.
    TREZoTitulo& a = Titulo();
    a.EspecieDoc = "DM";
    a.Aceite = 0;
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    // Set next to the fine on purpose. The expected record shows code 3 and 200, so this 1.5 must
    // not appear in it.
    a.ValorMoraJuros = rtl::Currency::FromDouble(1.5);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorAbatimento = rtl::StrToCurr("3,00");
    a.SetDataProtesto(EncodeDate(2024, 5, 25));
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    a.Sacado().SacadoAvalista().CNPJCPF = "9988";
    a.Sacado().SacadoAvalista().NomeAvalista = "Avalista Ltda";
    TREZoTitulo& c = Titulo("790", "50,25");
    c.OcorrenciaOriginal.Tipo = 1;
    // Not in the species table, so it has to reach the record unchanged.
    c.EspecieDoc = "XX";
    c.ValorMoraJuros = rtl::Currency::FromDouble(0.75);
    c.Sacado().Complemento.clear();
    c.Sacado().Pessoa = pJuridica;
    // Written with punctuation to show that segment Q carries the 14 digits alone.
    c.Sacado().CNPJCPF = "11.222.333/0001-81";
    TREZoTitulo& d = Titulo("791", "1,00");
    d.OcorrenciaOriginal.Tipo = 11;
    const auto r = Registros(RemessaComAmostra(b, "boleto/bb-sicoob", "tres-titulos"));
    // One header, three pairs of P and Q, and one trailer.
    ASSERT_EQ(r.size(), 8u);
    // The length is in bytes. Accented letters take one each because the file is Latin-1; left in
    // UTF-8 they would make the record too long.
    for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
    // Each entry is a position counted from 1, a width and the expected text. The entries follow
    // one another without a gap up to column 240, so a shifted field cannot go unnoticed.
    ConferirLayout(r[0], {{1, 3, "756"}, {4, 4, "0000"}, {8, 1, "1"}, {9, 1, "R"}, {10, 7, Z(7)}, {17, 2, B(2)},
                          {19, 4, "0123"}, {23, 7, "7654321"}, {30, 11, D("123456", 11)}, {41, 30, B(30)},
                          {71, 30, E("COMERCIO AVILA LTDA", 30)}, {101, 80, B(80)}, {181, 8, "00000007"},
                          {189, 8, rtl::FormatDateTime("ddmmyyyy", rtl::Date())}, {197, 11, Z(11)}, {208, 33, B(33)}},
                   "header");
    const std::string dm = "1234567890" "0000789";
    // Due on 20 May and protest on 25 May explain the flag 1 and the 05 at positions 221 and 222.
    // Position 196 holds the document number pushed to the right, 20 blanks before five
    // characters.
    ConferirLayout(r[1], {{1, 8, "00000003"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "01"},
                          {18, 23, B(23)}, {41, 17, dm}, {58, 1, "9"}, {59, 2, "02"}, {61, 1, "2"}, {62, 1, " "},
                          {63, 15, B(10) + "SEU-1"}, {78, 8, "20052024"}, {86, 15, D("10000", 15)}, {101, 6, Z(6)},
                          {107, 1, "A"}, {108, 2, B(2)}, {110, 8, "02052024"}, {118, 1, "3"}, {119, 15, D("200", 15)},
                          {134, 9, Z(9)}, {143, 8, "15052024"}, {151, 15, D("500", 15)}, {166, 15, B(15)},
                          {181, 15, D("300", 15)}, {196, 25, B(20) + "NF123"}, {221, 1, "1"}, {222, 2, "05"},
                          {224, 4, "0000"}, {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, "0"}},
                   "segmento P");
    EXPECT_EQ(a.EspecieDoc, "DM") << "o título fica com a sua espécie";
    ConferirLayout(r[2], {{1, 8, "00000003"}, {9, 5, "00002"}, {14, 2, "Q "}, {16, 2, "01"}, {18, 2, "01"},
                          {20, 14, D("12345678909", 14)}, {34, 40, L1(B(27) + "José da Silva")},
                          {74, 40, B(25) + "Rua A, 10, ap 1"}, {114, 15, B(9) + "Centro"}, {129, 8, "88000100"},
                          {137, 15, L1(B(2) + "Florianópolis")}, {152, 2, "SC"}, {154, 2, "02"},
                          {156, 14, "9988" + Z(10)}, {170, 40, E("Avalista Ltda", 40)}, {210, 31, B(31)}},
                   "segmento Q");
    // The second title: a write-off, interest only, no protest, no complement, a company payer.
    ConferirCampos(r[3], {{9, "00003P 02"}, {59, "XX"}, {107, "N"}, {118, "2" + D("75", 15)},
                          {143, Z(8) + Z(15)}, {181, Z(15)}, {221, "000"}},
                   "segmento P do segundo");
    ConferirCampos(r[4], {{9, "00004Q 0202"}, {20, "11222333000181"}, {74, B(31) + "Rua A, 10"}, {154, "09" + Z(14)}},
                   "segmento Q do segundo");
    // The third: the sustain-and-write-off code, no charges.
    ConferirCampos(r[5], {{9, "00005P 10"}, {118, "1" + Z(15)}}, "segmento P do terceiro");
    // Here substr counts from 0, so index 8 is position 9 of the layout.
    EXPECT_EQ(r[6].substr(8, 9), "00006Q 10");
    // The total is 10000 + 5025 + 100 = 15125 cents, and the 8 records include the header and this
    // trailer.
    ConferirLayout(r[7], {{1, 8, "00000005"}, {9, 9, B(9)}, {18, 6, "000008"}, {24, 17, D("15125", 17)},
                          {41, 6, Z(6)}, {47, 194, B(194)}},
                   "trailer");
    // A second file of the same titles starts its counts again and writes the same records.
    EXPECT_EQ(Registros(RemessaComAmostra(b, "boleto/bb-sicoob", "tres-titulos-de-novo")), r);
}

TEST_F(BrasilSicoob, RemessaRecusaOQueNaoCabe) {
    struct Caso {
        const char* nome;
        std::function<void(TREZoTitulo&)> mudar;
    };
    // Each case spoils one value of a title that is otherwise accepted. The protest falls 104 days
    // after the due date of 20 May, and interest of 1e14 becomes 1e16 hundredths, too long for 15
    // digits.
    const std::vector<Caso> casos = {
        {"protesto a mais de 99 dias", [](TREZoTitulo& t) { t.SetDataProtesto(EncodeDate(2024, 9, 1)); }},
        {"juros de 16 dígitos", [](TREZoTitulo& t) { t.ValorMoraJuros = rtl::Currency::FromDouble(1e14); }},
        {"CEP de 9 dígitos", [](TREZoTitulo& t) { t.Sacado().CEP = "880001001"; }},
        {"convênio de 11 dígitos", [this](TREZoTitulo&) { b.Cedente.Convenio = "12345678901"; }},
    };
    for (const auto& c : casos) {
        // A title left over from the previous case would raise the error by itself and hide
        // whether the current change is refused.
        b.ListadeBoletos.clear();
        // Put back each time because one of the cases changes it on the shared boleto, not on its
        // title.
        b.Cedente.Convenio = "1234567890";
        c.mudar(Titulo());
        rtl::TMemoryStream m;
        EXPECT_THROW(b.GerarRemessaStream(1, m), EREZoBoleto) << c.nome;
    }
    // A short CEP is zero-filled: the record keeps its length.
    b.ListadeBoletos.clear();
    // The last case left eleven digits here, which would make this remittance fail as well.
    b.Cedente.Convenio = "1234567890";
    Titulo().Sacado().CEP = "8800";
    const auto r = Registros(RemessaComAmostra(b, "boleto/bb-sicoob", "cep-curto"));
    // Index 128 is position 129, the start of the CEP in segment Q.
    EXPECT_EQ(r[2].substr(128, 8), "00008800");
    EXPECT_EQ(r[2].size(), 240u);
}

// Builds a whole return: file header, batch header, a U on its own, two T and U pairs and a
// closing line. The parameter changes the bank number in the file header alone.
std::string RetornoBBSicoob(const std::string& banco = "756") {
    Linha h(240);
    h.Em(1, banco + "00000").Em(71, "COMERCIO AVILA").Em(143, "2").Em(158, "000034").Em(189, "21052024");
    Linha lote(240);
    lote.Em(1, "75600011T01").Em(134, "02").Em(136, "11222333000181");
    Linha u0(240);
    // This U has no T before it, so its amount must not show up in a title.
    u0.Em(1, "7560001300001U").Em(63, D("99999", 15));
    Linha t(240);
    // The reasons start at position 215 in pairs of characters: 01, a blank pair and 09. The blank
    // one has to be skipped without ending the list.
    t.Em(1, "7560001300002T 06").Em(38, D("12345678900000789", 20)).Em(58, "17").Em(60, "NF123")
        .Em(75, "20052024").Em(83, D("10000", 15)).Em(106, "SEU-1").Em(200, D("150", 15)).Em(215, "01  09");
    Linha u(240);
    u.Em(1, "7560001300003U 06").Em(18, D("50", 15)).Em(33, D("200", 15)).Em(48, D("100", 15))
        .Em(63, D("9760", 15)).Em(123, D("5", 15)).Em(138, "21052024").Em(146, "00000000");
    Linha t2(240);
    // A refused title with a zeroed due date and reasons 08 and 70, the second of which has no
    // text in the table.
    t2.Em(1, "7560001300004T 03").Em(38, D("790", 20)).Em(75, "00000000").Em(215, "0870");
    Linha u2(240);
    u2.Em(1, "7560001300005U 03").Em(146, "22052024");
    Linha fim(240);
    fim.Em(1, "75600015");
    return h.s + "\r\n" + lote.s + "\r\n" + u0.s + "\r\n" + t.s + "\r\n" + u.s + "\r\n" + t2.s + "\r\n" + u2.s +
           "\r\n" + fim.s + "\r\n";
}

TEST_F(BrasilSicoob, Retorno240) {
    // Differs from the name in the file, so the check further down proves that the file's name was
    // taken over.
    b.Cedente.Nome = "Outro nome";
    LerRetornoTexto(b, RetornoBBSicoob());
    EXPECT_EQ(b.NumeroArquivo, 34);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);
    ASSERT_EQ(b.ListadeBoletos.size(), 2u) << "o U antes de qualquer T fica de fora";
    TREZoTitulo& t = *b.ListadeBoletos[0];
    // All 20 positions are kept, convênio included, which needs the size widened during the
    // reading.
    EXPECT_EQ(t.GetNossoNumero(), D("12345678900000789", 20));
    EXPECT_EQ(t.GetCarteira(), "17");
    EXPECT_EQ(t.NumeroDocumento.substr(0, 5), "NF123");
    EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU-1");
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.GetValorDocumento(), rtl::StrToCurr("100,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "01-Liquidação normal");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "09-Liquidação em cartório");
    EXPECT_EQ(t.ValorMoraJuros, rtl::Currency::FromDouble(0.5));
    EXPECT_EQ(t.ValorIOF, rtl::StrToCurr("0,50"));
    EXPECT_EQ(t.ValorDesconto, rtl::StrToCurr("2,00"));
    EXPECT_EQ(t.ValorAbatimento, rtl::StrToCurr("1,00"));
    // Amounts come in cents without a separator: 9760 is 97,60.
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("97,60"));
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("0,05"));
    EXPECT_EQ(t.DataOcorrencia, EncodeDate(2024, 5, 21));
    // The credit date in the file is all zeros and must stay 0, not turn into some early date.
    EXPECT_EQ(t.DataCredito, 0);
    TREZoTitulo& r = *b.ListadeBoletos[1];
    EXPECT_EQ(r.OcorrenciaOriginal.Tipo, 137);
    EXPECT_EQ(r.GetVencimento(), 0);
    EXPECT_EQ(r.ValorRecebido, rtl::Currency());
    EXPECT_EQ(r.DataCredito, EncodeDate(2024, 5, 22));
    ASSERT_EQ(r.DescricaoMotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[0], "08 – Nosso número inválido");
    // The unknown reason 70 keeps its place in the list with an empty text, so reasons and
    // descriptions still line up.
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando()[1], "");
    // The size of a nosso número is back to seven for the next remittance.
    EXPECT_EQ(b.Banco.Layout().TamanhoMaximoNossoNum, 7);
    // Refusals: another beneficiary, another bank.
    b.Cedente.SetCNPJCPF("12.345.678/0001-95");
    EXPECT_THROW(LerRetornoTexto(b, RetornoBBSicoob()), EREZoBoleto);
    EXPECT_EQ(b.Banco.Layout().TamanhoMaximoNossoNum, 7);
    // The document does not match here either, yet the bank's message is the one expected: the
    // bank number is tested first.
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240(DividirLinhas(RetornoBBSicoob("001"))); }),
              "retorno.retnãoé um arquivo de retorno do Banco do Brasil");
    // With this set, the mismatch is accepted and the beneficiary takes the document from the
    // file.
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, RetornoBBSicoob());
    // Two titles and not four, since a reading clears the list before it fills it.
    EXPECT_EQ(b.ListadeBoletos.size(), 2u);
    EXPECT_EQ(rtl::SomenteNumeros(b.Cedente.GetCNPJCPF()), "11222333000181");
}

TEST_F(BrasilSicoob, TabelasDeCodigos) {
    // Code 99 is in no table: it becomes type 218, and the text of that type falls back to the one
    // for 02.
    ConferirOcorrencias(b, {{c240, 2, 246, "02-Confirmação de Entrada de Título"},
                            {c240, 3, 137, "03-Comando recusado"},
                            {c240, 9, 116, "09-Baixa de Título"},
                            {c240, 21, 230, "21-Alteração do Nome do Sacado"},
                            {c240, 25, 204, "25-Dispensar Juros"},
                            {c240, 97, 180, "97-Despesas de Sustação de Protesto"},
                            {c240, 98, 162, "98-Débito de Custas Antecipadas"},
                            {c240, 99, 218, "02-Confirmação de Entrada de Título"}});
    TREZoBancoClass& l = b.Banco.Layout();
    EXPECT_EQ(l.TipoOcorrenciaToCod(288), "46");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(93), "41-Alteração do número do controle do participante (25 posições)");
    EXPECT_EQ(l.CodOcorrenciaToTipo(41), 218) << "41 só vale de volta";
    EXPECT_EQ(l.TipoOcorrenciaToCod(1), "02");
    // The last two pairs are not in the table. Both give 0, which is the proper type for movement
    // 1 and merely the default for 3.
    const std::vector<std::pair<int, TREZoTipoOcorrencia>> remessa = {{2, 1}, {4, 3}, {5, 4}, {6, 7}, {7, 5},
                                                                      {8, 6}, {9, 9}, {10, 11}, {31, 16}, {1, 0}, {3, 0}};
    for (const auto& [codigo, tipo] : remessa) EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(codigo), tipo) << codigo;
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    };
    // The last two rows expect an empty text for different reasons: type 246 has a table without
    // reason 1, and type 211 has no table.
    for (const Motivo& m : std::vector<Motivo>{{116, 0, "00-Solicitada pelo cliente"},
                                               {128, 90, "90-Baixa automática"},
                                               {137, 99, "99 – Contrato inexistente"},
                                               {207, 1, "01-Liquidação normal"},
                                               {246, 18, "18-Por alteração de carteira"},
                                               {246, 1, ""},
                                               {211, 1, ""}})
        EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.tipo << "/" << m.codigo;
}

}  // namespace
