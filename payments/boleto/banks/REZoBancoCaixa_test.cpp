/*
 * Exercises the Caixa layout through a working TREZoBoleto: check digits and bar code, the
 * remittance files of both CNAB formats, the two return readers and the occurrence tables. The
 * fixture prepares the object with the bank and a beneficiary, and the tests add titles to it.
 * Remittance tests generate a file, split it into records and compare columns; return tests
 * compose lines at fixed columns, have them read and inspect the titles left in b. LayoutRemessa
 * and the two layout version numbers stay set between calls, so the order of steps inside a test
 * matters.
 */
#include "payments/boleto/banks/REZoBancoCaixa.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// GoogleTest builds a new fixture object for each test, so a version, code or title changed in one
// test does not reach the next.
class Caixa : public rtl::test::TempFolderTest {
protected:
    // The base SetUp runs first, then the bank is chosen, because the cast in L() relies on the
    // Caixa layout being the active one. The six-digit code 123456 matches the versions 050 and
    // 030 that the CNAB 240 test finds in its headers without setting them.
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobCaixaEconomica);
        PreencherBeneficiario(b.Cedente, "01234", "5", "12345", "6", "Comercio Avila Ltda");
        b.Cedente.CodigoCedente = "123456";
    }
    // Gives access to the methods that TREZoCaixaEconomica adds to its base class. The cast is
    // unchecked, so a test that switches b to another bank must not call this afterwards.
    TREZoCaixaEconomica& L() { return static_cast<TREZoCaixaEconomica&>(b.Banco.Layout()); }
    // The amount is text with a decimal comma. The default "100,00" appears as 0000010000 in the
    // bar code and as 10000 of the 40000 in the batch total.
    TREZoTitulo& Titulo(const std::string& carteira, const std::string& nn, const std::string& valor = "100,00") {
        return TituloComSacado(b, carteira, nn, valor);
    }
    std::string Remessa(const std::string& nome) { return RemessaComAmostra(b, "boleto/caixa", nome); }
    void Ler(const std::string& texto) { LerRetornoTexto(b, texto); }
    TREZoBoleto b;
};

// A text as a record writes it (Latin-1, blank-filled to n) and upper-cased a to z.
std::string EL(const std::string& t, int n) { return E(L1(t), n); }
// Serves the CNAB 400 checks, whose records carry names and addresses in capitals; the CNAB 240
// records keep the case as typed and are compared with EL.
std::string EU(const std::string& t, int n) { return MaiusculasLatin1(EL(t, n)); }

// Reads the clock on each call, giving eight digits for the CNAB 240 headers and six for the CNAB
// 400 header.
std::string Hoje(bool ano4) { return rtl::FormatDateTime(ano4 ? "ddmmyyyy" : "ddmmyy", rtl::Date()); }

// Expected values worked out by hand from the bank's rule (weights 9 to 2
// from the right, remainder by 11, 10 gives 0).
TEST_F(Caixa, ModalidadeDigitosCampoLivreECamposImpressos) {
    // One row per combination of carteira, issuer and layout versions. SR gives 24, or 21 when the
    // bank issues; RG gives 14, or 11. The digit is taken over modality plus 15 digits: for 24 and
    // 8 the sum is 8x9 + 4x2 + 2x9 = 98, and 98 mod 11 is 10, hence "0". The free field reads as
    // code and digit, then three digits, the first modality digit, three digits, the second, nine
    // digits and a final digit: 1234560 000 2 000 4 000000123 4. With a 7-digit code the code's
    // own digit drops out, which keeps the length at 25.
    struct Caso {
        const char *carteira, *nn;
        bool banco;
        int versaoArquivo, versaoLote;
        const char *codigo, *modalidade, *digito, *livre;
    } casos[] = {
        {"SR", "123", false, 50, 30, "123456", "24", "0", "1234560000200040000001234"},
        {"RG", "123", true, 50, 30, "123456", "11", "6", "1234560000100010000001239"},
        {"RG", "987654321012345", false, 107, 67, "1234567", "14", "0", "1234567987165443210123459"},
        {"RG", "987654321012345", false, 7, 0, "1234567", "14", "0", "1234567987165443210123459"},
        {"SR", "9", true, 50, 30, "000001", "21", "2", "0000019000200010000000090"},
        // Remainder 10 gives "0": nosso número 8 with modality 24, code 100008.
        {"SR", "8", false, 50, 30, "100008", "24", "0", nullptr},
    };
    // The rows share one boleto object, so each pass sets both versions and the beneficiary code
    // again; otherwise the 7-digit rows would affect those after them.
    for (const auto& c : casos) {
        b.Banco.SetLayoutVersaoArquivo(c.versaoArquivo);
        b.Banco.SetLayoutVersaoLote(c.versaoLote);
        b.Cedente.CodigoCedente = c.codigo;
        TREZoTitulo& t = Titulo(c.carteira, c.nn);
        t.EmissaoPeloBanco = c.banco;
        EXPECT_EQ(L().GetCodigoModalidade(t), c.modalidade) << c.nn;
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digito) << c.nn;
        // The printed form joins modality, 15 digits, a hyphen and the check digit, for example
        // 24000000000000123-0.
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), std::string(c.modalidade) + D(c.nn, 15) + "-" + c.digito);
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        ASSERT_EQ(cb.size(), 44u);
        EXPECT_EQ(cb.substr(0, 4), "1049");
        // Position 4, the general digit, is skipped here and covered by the whole-code comparison
        // further down. 9722 is the number of days from 7 October 1997 to the due date of 20 May
        // 2024, and the ten digits after it are 100,00 in cents.
        EXPECT_EQ(cb.substr(5, 14), "97220000010000") << c.nn;
        // A null free field means that the row checks the modality and the digit alone.
        if (c.livre) {
            EXPECT_EQ(cb.substr(19), c.livre) << c.nn;
        }
    }
    // Uses the code left by the last row of the table: 8x9 + 1x4 = 76, and 76 mod 11 is 10.
    EXPECT_EQ(L().CalcularDigitoCodigoCedente(Titulo("SR", "1")), "0");   // 100008: remainder 10
    b.Cedente.CodigoCedente = "123456";
    b.Banco.SetLayoutVersaoArquivo(107);
    b.Banco.SetLayoutVersaoLote(30);   // 107 without 67 keeps the 6-digit code
    EXPECT_EQ(L().FormatarCodigoCedente(b.Cedente), "123456");
    // The agency is stored with a leading zero and printed in four digits. The code's digit is a
    // true zero this time: 6x9 + 5x8 + 4x7 + 3x6 + 2x5 + 1x4 = 154, which 11 divides exactly.
    b.Cedente.SetAgencia("01234");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(Titulo("SR", "1")), "1234/123456-0");
    // The bar code of modality 11 as a whole, general digit included.
    b.Banco.SetLayoutVersaoArquivo(50);
    TREZoTitulo& t = Titulo("RG", "123");
    t.EmissaoPeloBanco = true;
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "10492972200000100001234560000100010000001239");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
    // The three lines of guidance form a single entry with line breaks inside it, not three
    // entries.
    ASSERT_EQ(b.Banco.OrientacoesBanco().Count(), 1);
    EXPECT_EQ(b.Banco.OrientacoesBanco()[0],
              "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
              "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\n"
              "Ouvidoria: 0800 725 7474 - caixa.gov.br");
}

TEST_F(Caixa, CarteiraECodigoInvalidosSaoRecusados) {
    // The comparison is exact: lower case, a longer text that starts with RG and an empty carteira
    // are all refused.
    for (const char* carteira : {"rg", "1", "", "RGX"}) {
        TREZoTitulo& t = Titulo(carteira, "1");
        // FAIL records the failure and returns from the test, so it is not caught below. The
        // handler for EREZoBoleto stands first so that this error type is told apart from the
        // general rtl::Exception that the test expects.
        try {
            b.Banco.MontarCodigoBarras(t);
            FAIL() << carteira;
        } catch (const EREZoBoleto&) {
            FAIL() << "erro geral esperado";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message(), "Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");
        }
    }
    EXPECT_THROW(L().ModalidadeToCarteira(12), rtl::Exception);
    EXPECT_EQ(L().ModalidadeToCarteira(21), "SR");
    // A code too long for its field is refused, never cut, and no file is written.
    b.Cedente.CodigoCedente = "1234567";
    // The layout versions are untouched here, so the field holds six characters and the 7-digit
    // code cannot fit.
    Titulo("SR", "1");
    b.DirArqRemessa = dir_;
    b.NomeArqRemessa = "recusada.rem";
    b.LayoutRemessa = c240;
    EXPECT_THROW(b.GerarRemessa(1), EREZoBoleto);
    EXPECT_FALSE(rtl::FileExists(Path("recusada.rem")));
}

// Two titles: one with three message lines, interest, discount, fine,
// protest and guarantor in test mode; one bare, bank issued.
TEST_F(Caixa, Remessa240CampoACampo) {
    // Test mode shows up in the file header as REMESSA-TESTE; the second generation below turns it
    // off and expects REMESSA-PRODUCAO.
    b.Homologacao = true;
    b.LayoutRemessa = c240;
    TREZoTitulo& a = Titulo("SR", "123", "300,00");
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.SetCodigoMora("2");
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("12,34");
    a.TipoDesconto = 2;
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.SetDataProtesto(EncodeDate(2024, 5, 25));
    a.Mensagem().Add("Linha um");
    a.Mensagem().Add("Não receber após o vencimento");
    a.Mensagem().Add("linha três");
    a.ImprimirNoVerso = true;
    a.Sacado().Email = "jose@exemplo.com.br";
    a.Sacado().SacadoAvalista().NomeAvalista = "Garantidora Sul S/A";
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    a.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
    // This title takes the fallback paths: with SeuNumero empty, columns 196 to 220 carry the
    // document number NF123, and the unknown species "xyz" becomes 99.
    TREZoTitulo& c = Titulo("RG", "45");
    c.EmissaoPeloBanco = true;
    c.SeuNumero.clear();
    c.EspecieDoc = "xyz";
    c.DataBaixa = EncodeDate(2024, 6, 19);
    const std::string texto = Remessa("dois-titulos");
    const auto r = Registros(texto);
    ASSERT_EQ(r.size(), 11u);   // header, batch header, P Q R S, P Q R, two trailers
    // Columns count from 1 and substr from 0, so column 152 is substr(151). The generation time
    // depends on the clock, so the record's own text is given as the expected value there and that
    // entry fills the gap without testing the time.
    ConferirLayout(r[0], {{1, 3, "104"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                          {19, 14, "11222333000181"}, {33, 20, Z(20)}, {53, 5, "01234"}, {58, 1, "5"},
                          {59, 7, "1234560"}, {66, 6, Z(6)}, {72, 1, "0"}, {73, 30, E("Comercio Avila Ltda", 30)},
                          {103, 30, E("CAIXA ECONOMICA FEDERAL", 30)}, {133, 10, B(10)}, {143, 1, "1"},
                          {144, 8, Hoje(true)}, {152, 6, r[0].substr(151, 6)}, {158, 6, "000007"}, {164, 3, "050"},
                          {167, 5, Z(5)}, {172, 20, B(20)}, {192, 20, E("REMESSA-TESTE", 20)}, {212, 29, B(29)}},
                   "header de arquivo");
    // The CNPJ takes 15 columns in this record, with a leading zero, against 14 in the file
    // header.
    ConferirLayout(r[1], {{1, 3, "104"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, "00"},
                          {14, 3, "030"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"}, {34, 7, "1234560"},
                          {41, 13, Z(13)}, {54, 5, "01234"}, {59, 1, "5"}, {60, 6, "123456"}, {66, 7, Z(7)},
                          {73, 1, "0"}, {74, 30, E("Comercio Avila Ltda", 30)}, {104, 80, B(80)}, {184, 8, "00000007"},
                          {192, 8, Hoje(true)}, {200, 8, Z(8)}, {208, 33, B(33)}},
                   "header de lote");
    // Builds the 17 columns that all detail segments share. The sequence number runs through the
    // whole batch and does not restart with a title: the first title uses 1 to 4, so the second
    // begins at 5.
    auto inicio = [](int seq, const char* seg, const char* mov) {
        return std::vector<teste::Campo>{{1, 3, "104"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, D(std::to_string(seq), 5)},
                                  {14, 1, seg}, {15, 1, " "}, {16, 2, mov}};
    };
    // Money is written in cents: 300,00 as 30000, the interest of 0,50 as 50 and the discount of
    // 12,34 as 1234. The protest date becomes a number of days after the due date: 20 May to 25
    // May gives "05" at column 222.
    auto p = inicio(1, "P", "01");
    p.insert(p.end(), {{18, 5, "01234"}, {23, 1, "5"}, {24, 7, "1234560"}, {31, 10, Z(10)}, {41, 2, "24"},
                       {43, 15, D("123", 15)}, {58, 3, "112"}, {61, 2, "20"}, {63, 11, E("NF123", 11)},
                       {74, 4, B(4)}, {78, 8, "20052024"}, {86, 15, D("30000", 15)}, {101, 6, Z(6)}, {107, 2, "02"},
                       {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "2"}, {119, 8, "21052024"}, {127, 15, D("50", 15)},
                       {142, 1, "2"}, {143, 8, "15052024"}, {151, 15, D("1234", 15)}, {166, 15, Z(15)},
                       {181, 15, Z(15)}, {196, 25, E("SEU-1", 25)}, {221, 1, "1"}, {222, 2, "05"}, {224, 1, "2"},
                       {225, 3, "000"}, {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}});
    ConferirLayout(r[2], p, "P");
    // Accented names are expected in Latin-1, one byte per letter. The guarantor's CNPJ loses its
    // punctuation and is filled to 15 digits.
    auto q = inicio(2, "Q", "01");
    q.insert(q.end(), {{18, 1, "1"}, {19, 15, D("12345678909", 15)}, {34, 40, EL("José da Silva", 40)},
                       {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)}, {129, 8, "88000100"},
                       {137, 15, EL("Florianópolis", 15)}, {152, 2, "SC"}, {154, 1, "2"},
                       {155, 15, D("11444777000161", 15)}, {170, 40, E("Garantidora Sul S/A", 40)}, {210, 3, B(3)},
                       {213, 28, B(28)}});
    ConferirLayout(r[3], q, "Q");
    // The fine goes out as a percentage with two decimals, so 2% is 200. The first two message
    // lines take 40 columns each.
    auto rr = inicio(3, "R", "01");
    rr.insert(rr.end(), {{18, 24, Z(24)}, {42, 24, Z(24)}, {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("200", 15)},
                         {90, 10, B(10)}, {100, 40, E("Linha um", 40)},
                         {140, 40, EL("Não receber após o vencimento", 40)},
                         {180, 50, E("jose@exemplo.com.br", 50)}, {230, 11, B(11)}});
    ConferirLayout(r[4], rr, "R");
    // The third message line goes to this segment, 40 columns followed by 160 blanks. The second
    // title has no messages and gets no segment S.
    auto s = inicio(4, "S", "01");
    s.insert(s.end(), {{18, 1, "2"}, {19, 200, EL("linha três", 40) + B(160)}, {219, 22, B(22)}});
    ConferirLayout(r[5], s, "S");
    // The bank-issued title: modality 11, no S, the write-off after 30 days.
    ConferirCampos(r[6], {{9, "00005P"}, {41, "11" + D("45", 15)}, {61, "20"}, {107, "99"}, {118, "3"},
                          {119, Z(8) + Z(15) + "0" + Z(23)}, {196, E("NF123", 25)}, {221, "300"}, {224, "1030"}},
                   "P banco");
    EXPECT_EQ(r[8].substr(8, 6), "00007R");
    EXPECT_EQ(r[8].substr(65, 24), "0" + Z(23)) << "sem multa";
    // The batch count of 9 is the batch header, seven segments and this trailer. The total of
    // 40000 is 300,00 plus 100,00 in cents.
    ConferirLayout(r[9], {{1, 3, "104"}, {4, 4, "0001"}, {8, 1, "5"}, {9, 9, B(9)}, {18, 6, "000009"},
                          {24, 6, "000002"}, {30, 17, D("40000", 17)}, {47, 46, Z(46)}, {93, 148, B(148)}},
                   "trailer de lote");
    // The file trailer counts 11 records: the nine of the batch, the file header and the trailer
    // itself.
    ConferirLayout(r[10], {{1, 3, "104"}, {4, 4, "9999"}, {8, 1, "9"}, {9, 9, B(9)}, {18, 6, "000001"},
                           {24, 6, "000011"}, {30, 211, B(211)}},
                   "trailer de arquivo");
    // The size is in bytes, so an accented letter left in UTF-8 would make its record longer than
    // 240.
    for (const auto& reg : r) EXPECT_EQ(reg.size(), 240u);
    // The protest date has to be turned into instruction columns without writing anything back
    // into the title.
    EXPECT_EQ(a.Instrucao1, "");
    // The same titles again: the counts restart and the bytes repeat (but for the time).
    b.Homologacao = false;
    // The second generation checks that ValorTotalLote and QuantidadeSegmentosLote are cleared
    // between files; leftover values would show in the batch trailer.
    const auto r2 = Registros(Remessa("dois-titulos-de-novo"));
    ASSERT_EQ(r2.size(), 11u);
    EXPECT_EQ(r2[0].substr(191, 20), E("REMESSA-PRODUCAO", 20));
    // Starts at 1 because the file header differs in its time and in the production mark.
    for (size_t i = 1; i < r.size(); ++i) EXPECT_EQ(r2[i], r[i]) << i;
}

// LayoutRemessa is not set, so this test runs on the layout a new TREZoBoleto starts with, which
// is CNAB 400.
TEST_F(Caixa, Remessa400CampoACampo) {
    TREZoTitulo& a = Titulo("SR", "123", "300,00");
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.5);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("12,34");
    a.TipoDesconto = 3;
    a.DataDesconto = EncodeDate(1999, 12, 31);
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.SetDataProtesto(EncodeDate(2024, 5, 30));
    a.Instrucao1 = "07";
    a.Instrucao3() = "05";
    a.Mensagem().Add("Linha um");
    a.Sacado().SacadoAvalista().NomeAvalista = "Garantidora Sul S/A";
    TREZoTitulo& c = Titulo("RG", "45");
    c.EmissaoPeloBanco = true;
    c.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    const auto r = Registros(Remessa("dois-titulos"));
    // A message record follows its detail when the title has messages. Only the first title has
    // them, which makes five records: header, detail, messages, detail and trailer.
    ASSERT_EQ(r.size(), 5u);   // header, 1 2, 1, trailer
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 4, "1234"}, {31, 7, E("123456", 7)},
                          {38, 9, B(9)}, {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "104"},
                          {80, 15, E("C ECON FEDERAL", 15)}, {95, 6, Hoje(false)}, {101, 3, B(3)}, {104, 286, B(286)},
                          {390, 5, "00007"}, {395, 6, "000001"}},
                   "header");
    // The fine is an amount here, not a percentage: 2% of 300,00 is 6,00, written as 600. With a
    // protest date set, column 157 holds 01 instead of the title's own 07, and column 392 holds
    // the 10 days from 20 to 30 May. Instrucao3 is written at column 390. The discount date of
    // 31/12/1999 comes out as 777777.
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 10, "1234123456"}, {28, 2, "20"},
                          {30, 2, "00"}, {32, 25, E("SEU-1", 25)}, {57, 2, "24"}, {59, 15, D("123", 15)},
                          {74, 4, B(4)}, {78, 6, "210524"}, {84, 1, "3"}, {85, 22, B(22)}, {107, 2, "01"},
                          {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("30000", 13)},
                          {140, 3, "104"}, {143, 5, Z(5)}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"},
                          {157, 2, "01"}, {159, 2, "00"}, {161, 13, D("50", 13)}, {174, 6, "777777"},
                          {180, 13, D("1234", 13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
                          {221, 14, D("12345678909", 14)}, {235, 40, EU("José da Silva", 40)},
                          {275, 40, E("RUA A, 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                          {335, 15, EU("Florianópolis", 15)}, {350, 2, "SC"}, {352, 6, "210524"},
                          {358, 10, D("600", 10)}, {368, 22, E("GARANTIDORA SUL S/A", 22)}, {390, 2, "05"},
                          {392, 2, "10"}, {394, 1, "1"}, {395, 6, "000002"}},
                   "detalhe");
    // The message record repeats the beneficiary, modality and nosso número of the detail before
    // it, and takes the next sequence number.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "1234"}, {22, 7, E("123456", 7)},
                          {29, 28, B(28)}, {57, 2, "24"}, {59, 15, D("123", 15)}, {74, 33, B(33)}, {107, 2, "01"},
                          {109, 2, "01"}, {111, 29, B(29)}, {140, 3, "104"}, {143, 240, E("LINHA UM", 240)},
                          {383, 12, B(12)}, {395, 6, "000003"}},
                   "mensagens");
    // For this bank-issued title the nosso número is written as zeros although the title holds 45,
    // while segment P of the CNAB 240 file writes the 45. The occurrence toRemessaBaixar gives 02
    // at column 109.
    ConferirCampos(r[3], {{57, "11" + Z(15)}, {109, "02"}, {157, "0200"}, {174, "000000"}, {352, "000000"},
                          {358, Z(10)}, {392, "99"}, {395, "000004"}},
                   "detalhe banco");
    EXPECT_EQ(r[4], "9" + B(393) + "000005");
    // Column 157 carried 01, yet the title must keep its 07, so that generating again starts from
    // the same data.
    EXPECT_EQ(a.Instrucao1, "07") << "o título fica como estava";
    // The 7-digit code: "007" in the header and "000" before the code.
    b.Banco.SetLayoutVersaoArquivo(7);
    b.Cedente.CodigoCedente = "1234567";
    const auto r7 = Registros(Remessa("codigo-7"));
    EXPECT_EQ(r7[0].substr(30, 7), "1234567");
    EXPECT_EQ(r7[0].substr(100, 3), "007");
    // Both forms fill the ten columns from 18 to 27: agency 1234 plus a 6-digit code, or 000 plus
    // a 7-digit code, without the agency.
    EXPECT_EQ(r7[1].substr(17, 10), "0001234567");
}

// Wraps the detail segments in a file header, a batch header and the two trailers. The file header
// supplies the file number, 42, and the layout version that decides where the account is read; the
// batch header supplies the file date and the credit date.
std::string RetornoCaixa240(const std::string& versao, const std::vector<std::string>& detalhes) {
    std::string f = Linha(240)
                        .Em(1, "10400000")
                        .Em(18, "2")
                        .Em(53, "01234")
                        .Em(59, "123456")
                        .Em(73, E("COMERCIO AVILA", 30))
                        .Em(143, "2")
                        .Em(158, "000042")
                        .Em(164, versao)
                        .s +
                    "\r\n";
    f += Linha(240).Em(1, "10400011T").Em(18, "2").Em(19, "011222333000181").Em(192, "17052024").Em(200, "21052024").s +
         "\r\n";
    for (const auto& d : detalhes) f += d + "\r\n";
    f += Linha(240).Em(1, "10400015").s + "\r\n" + Linha(240).Em(1, "10499999").s + "\r\n";
    return f;
}

TEST_F(Caixa, Retorno240) {
    b.LayoutRemessa = c240;
    b.Cedente.CodigoCedente = "123456";
    // Segment T opens a title. Column 40 holds the modality and 42 to 56 the nosso número, so 24
    // followed by 000000000000123 gives carteira SR. The four digits at 214 split in two: 03 is
    // the settlement code and 01 the form of payment.
    const std::string t1 = Linha(240)
                               .Em(1, "1040001300001T 06")
                               .Em(40, "24000000000000123")
                               .Em(59, "NF123      ")
                               .Em(74, "20052024")
                               .Em(82, D("15075", 15))
                               .Em(97, "00012345")
                               .Em(106, E("SEU-1", 25))
                               .Em(133, "1")
                               .Em(134, D("12345678909", 15))
                               .Em(149, E("JOSE DA SILVA", 40))
                               .Em(199, D("250", 15))
                               .Em(214, "0301")
                               .s;
    // Segment U completes the title opened by the T before it. The received amount comes from
    // column 93: 148,25, which is the 150,75 of the title less the charge of 2,50.
    const std::string u1 = Linha(240, '0')
                               .Em(1, "1040001300002U 06")
                               .Em(78, D("15075", 15))
                               .Em(93, D("14825", 15))
                               .Em(138, "2105202422052024")
                               .Em(154, B(87))
                               .s;
    const std::string t2 = Linha(240).Em(1, "1040001300003T 03").Em(40, "11000000000000045").Em(214, "48").s;
    // Segment W adds a further rejection reason to the title of the preceding T, so this title
    // ends with 48 from its T and then 10 from here.
    const std::string w2 = Linha(240).Em(1, "1040001300004W 03").Em(29, "10").s;
    Ler(RetornoCaixa240("050", {t1, u1, t2, w2}));
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 17));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 21));
    // Four segments make two titles, since U and W extend a title and do not open one.
    ASSERT_EQ(b.QuantidadeTitulos(), 2);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(a.GetCarteira(), "SR");
    EXPECT_EQ(a.GetNossoNumero(), "000000000000123");
    EXPECT_EQ(a.SeuNumero, "SEU-1");
    // The document number keeps its 11 columns with the trailing blanks, whereas SeuNumero comes
    // back trimmed.
    EXPECT_EQ(a.NumeroDocumento, "NF123      ");
    EXPECT_EQ(a.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(a.CodigoLiquidacao, "03");
    EXPECT_EQ(a.CodigoLiquidacaoDescricao, "Agências CAIXA");
    EXPECT_EQ(a.Liquidacao.FormaPagto, "Dinheiro");
    // Columns 97 to 99 of the segment hold 000 and the bank still comes out as 104; the agency is
    // read from 100 to 104.
    EXPECT_EQ(a.Liquidacao.Banco, 104);
    EXPECT_EQ(a.Liquidacao.Agencia, "12345");
    EXPECT_EQ(a.Sacado().Pessoa, pFisica);
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("148,25"));
    TREZoTitulo& c = *b.ListadeBoletos[1];
    EXPECT_EQ(c.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    EXPECT_EQ(c.GetCarteira(), "RG");
    ASSERT_EQ(c.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(c.MotivoRejeicaoComando()[0], "48");
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando()[0], "48-CEP Inválido");
    EXPECT_EQ(c.MotivoRejeicaoComando()[1], "10");
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando()[1], "10-Carteira Inválida");

    // Version 047 reads the account from 59-64 and its digit from 65.
    b.LeCedenteRetorno = true;
    Ler(RetornoCaixa240("047", {t1}));
    EXPECT_EQ(b.Cedente.GetConta(), "0000123456");
    // The code is seven characters long, from column 59 to 65, and column 65 is blank in the
    // composed header, hence the trailing blank.
    EXPECT_EQ(b.Cedente.CodigoCedente, "123456 ");
    EXPECT_EQ(b.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(rtl::SomenteNumeros(b.Cedente.GetCNPJCPF()), "11222333000181");

    // Another bank, or a modality of neither carteira, stop the reading.
    b.LeCedenteRetorno = false;
    std::string outro = RetornoCaixa240("050", {t1});
    outro.replace(0, 3, "237");
    try {
        L().LerRetorno240(DividirLinhas(outro));   // the layout's own check, under the engine's
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "retorno.retnão é um arquivo de retorno do Caixa Economica Federal");
    }
    std::string ruim = t1;
    // Offset 39 is column 40, where the modality starts. 12 belongs to neither carteira, so
    // ModalidadeToCarteira refuses it.
    ruim.replace(39, 2, "12");
    try {
        Ler(RetornoCaixa240("050", {t1, ruim}));
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message(), "Código de Modalidade Inválido para Carteira \"RG\" ou \"SR\"");
    }
    EXPECT_EQ(b.QuantidadeTitulos(), 2) << "os títulos lidos ficam";
}

TEST_F(Caixa, Retorno400) {
    const std::string h = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, "1234123456").Em(47, E("COMERCIO AVILA", 30))
                              .Em(77, "104").Em(95, "170524").Em(390, "00042").Em(395, "000001").s;
    // Filled with zeros, so amounts and dates not set here read as zero. Column 109 holds
    // occurrence 21, followed at once by its date, 200524.
    const std::string d1 = Linha(400, '0')
                               .Em(1, "1")
                               .Em(32, E("SEU-1", 25))
                               .Em(57, "24000000000000123")
                               .Em(74, B(6))
                               .Em(109, "21200524")
                               .Em(117, E("NF123", 10))
                               .Em(147, "200524")
                               .Em(153, D("15075", 13))
                               .Em(254, D("15075", 13))
                               .Em(294, "220524")
                               .s;
    // Starts with 7 where the line above starts with 1, and both are read as titles. Occurrence 99
    // marks a refusal and column 80 gives its reason, 25; the due date stays all zeros and must
    // not stop the reading.
    const std::string d2 = Linha(400, '0').Em(1, "7").Em(57, "11000000000000045").Em(80, "25").Em(109, "99").s;
    const std::string t = Linha(400).Em(1, "9").s;
    Ler(h + "\r\n" + d1 + "\r\n" + d2 + "\r\n" + t + "\r\n");
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 17));
    ASSERT_EQ(b.QuantidadeTitulos(), 2);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.GetCarteira(), "SR");
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    TREZoTitulo& c = *b.ListadeBoletos[1];
    EXPECT_EQ(c.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    EXPECT_EQ(c.GetCarteira(), "RG");
    ASSERT_EQ(c.DescricaoMotivoRejeicaoComando().Count(), 1);
    // The CNAB 400 reason text comes without its number, unlike "48-CEP Inválido" in the CNAB 240
    // return.
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando()[0], "Dígito do Nosso Número não confere");
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 15);
}

TEST_F(Caixa, TabelasDeOcorrencias) {
    // Each row gives layout, code, expected type and expected text. The layout takes part in the
    // lookup: settlement is 06 in CNAB 240 and 21 in CNAB 400, and 99 is unknown to the first but
    // a refusal in the second.
    ConferirOcorrencias(b, {
                               {c240, 2, oc::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
                               {c240, 6, oc::toRetornoLiquidado, "06-Liquidação"},
                               {c240, 17, 206, ""},   // no code back, no text
                               {c240, 51, 282, "51-Título DDA Reconhecido pelo Sacado"},
                               {c240, 62, 301, "62-Confirmação de Alteração do Valor/Percentual Mínimo/Máximo"},
                               {c240, 99, oc::toTipoOcorrenciaNenhum, ""},
                               {c400, 21, oc::toRetornoLiquidado, "21-Liquidação"},
                               {c400, 99, oc::toRetornoRegistroRecusado, "99-Rejeição do Título"},
                               {c400, 52, 281, ""},
                           });
    b.LayoutRemessa = c240;
    // A reason outside the table still gets a text, with its number in at least two digits and
    // blanks around the hyphen, such as "01 - Outros Motivos". An occurrence type that has no
    // reasons, such as toRetornoAbatimentoConcedido, gives an empty text.
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(oc::toRetornoRegistroRecusado, 100), "100 - Outros Motivos");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(173, 45), "45-Emissão de 2ª via de Bloqueto Cobrança Registrada");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(oc::toRetornoLiquidado, 1), "01 - Outros Motivos");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(oc::toRetornoAbatimentoConcedido, 1), "");
    // The reason tables also depend on the layout, so it is switched before the same method is
    // asked again: in CNAB 400 an unlisted reason for a refusal gives an empty text, while for a
    // settlement it still gives "Outros Motivos".
    b.LayoutRemessa = c400;
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(oc::toRetornoRegistroRecusado, 72), "");
    EXPECT_EQ(b.Banco.CodMotivoRejeicaoToDescricao(oc::toRetornoLiquidado, 5), "05 - Outros Motivos");
    EXPECT_EQ(L().TipoOcorrenciaToCodRemessa(oc::toRemessaBaixar), "02");
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(48), 68);
    // An unknown remittance code falls back to toRemessaRegistrar instead of raising an error.
    EXPECT_EQ(L().CodOcorrenciaRemessaToTipo(99), oc::toRemessaRegistrar);
}

}  // namespace
