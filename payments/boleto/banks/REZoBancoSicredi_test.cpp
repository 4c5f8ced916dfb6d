/*
 * Checks the Sicredi layout from the outside: titles go in through a TREZoBoleto, and the records
 * written, the titles read back and the table texts are compared with expected values. The fixture
 * picks the bank and fills one beneficiary; its helpers add titles to the boleto's list, which is
 * then written out as CNAB 400 or CNAB 240 records. The return tests run the other way, building
 * record lines by position and reading them into that same list. Expected check digits come from a
 * separate modulo 11, so they do not lean on the code being checked. Tests keep changing the one
 * boleto, so inside a test the order of edits, list clearing and generation matters.
 */
#include "payments/boleto/banks/REZoBancoSicredi.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Modulo 11, weights 2 to 9 from the right, 0 for a remainder of 0 or 1: worked out apart from the layout.
std::string Mod11Sicredi(const std::string& d) {
    // For branch 07, year 24, byte 2 and sequence 00017 the input is 0101071234524200017: the
    // weighted sum is 192, the remainder 5 and the digit 6. With branch 00 the 49 that the 7
    // contributed drops out, leaving 143, remainder 0 and digit 0.
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        soma += (*it - '0') * peso;
        // Weights run 2 to 9 and start again at 2, so the ninth digit from the right weighs 2 like
        // the first.
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = soma % 11;
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one character, so both become
    // 0.
    return r <= 1 ? "0" : std::to_string(11 - r);
}

// Records carry the day they are written, so the expected text is made at run time with the mask
// of the field: yyyymmdd in CNAB 400, ddmmyyyy in CNAB 240, dd in the file names.
std::string HojeSicredi(const char* f) { return rtl::FormatDateTime(f, rtl::Date()); }

// One rule of a detail record: how the title is prepared, where the record shows it.
struct CasoDeRegistro {
    // Shown when an expectation fails; the loops over these cases have no other way to tell which
    // one broke.
    const char* nome;
    // Runs on a fresh default title just before the file is generated, so a case states only what
    // differs from that default.
    std::function<void(TREZoTitulo&)> preparar;
    // Counted from 1, as the layouts count columns; the loops subtract 1 before calling substr.
    int pos;
    // Its length is also the width compared, so a value shorter than the field checks only the
    // start of it.
    std::string valor;
};

// Google Test builds a new fixture object for each test, so changes to the boleto or its
// beneficiary do not reach the next test; within one test they last until undone.
class Sicredi : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The layouts are registered before the bank is chosen on the next line; keep this order.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobSicred);
        PreencherBeneficiario(b.Cedente, "0101", "07", "12345", "6", "Comercio Avila Ltda");
        // Same digits as the account number above, so an expected 12345 alone does not show which
        // of the two was written. The CNAB 400 return reader's check is exercised by changing only
        // this one.
        b.Cedente.CodigoCedente = "12345";
        b.Cedente.Cidade = "Porto Alegre";
        b.Cedente.CEP = "90000-000";
    }
    // The cast is unchecked: it holds only while the selected bank is cobSicred. Remessa400Casos
    // switches to cobSantander for a moment and must not call this in between.
    TREZoBancoSicredi& L() { return static_cast<TREZoBancoSicredi&>(b.Banco.Layout()); }
    // Adds the title to the boleto's list and hands back a reference to it. Repeated calls pile up
    // titles, so a test that wants a file with one title clears the list first. Do not use the
    // reference once the list has been cleared or refilled by a return file.
    TREZoTitulo& Titulo(const std::string& nn = "00017", const std::string& valor = "200,00") {
        return TituloComSacado(b, "1", nn, valor);
    }
    // The nosso número of a title of 2024 with byte 2, its digit worked out apart.
    std::string NN(const std::string& seq = "00017") { return "242" + seq + Mod11Sicredi("0101071234524" "2" + seq); }
    // The default number 12 is the one the expected headers show, as 0000012 in CNAB 400, and as
    // 000012 in the file header and 00000012 in the batch header of CNAB 240.
    std::string Remessa(const std::string& nome, int numero = 12) {
        return RemessaComAmostra(b, "boleto/sicredi", nome, numero);
    }
    // A title with every optional record: messages, informative lines, guarantor, second discount, PIX.
    TREZoTitulo& TituloCompleto() {
        TREZoTitulo& t = Titulo();
        // A monthly 3.00 is written in two ways: CNAB 400 divides it by 30 and shows 0.10 a day,
        // CNAB 240 keeps 3.00 beside the code 2.
        t.CodigoMoraJuros = TAXA_MENSAL;
        t.ValorMoraJuros = rtl::Currency::FromDouble(3.0);
        t.DataMoraJuros = EncodeDate(2024, 5, 21);
        // A fixed fine is turned into a percentage for CNAB 400: 10.00 on a title of 200.00 is 5%,
        // written 0500 with two implied decimals.
        t.MultaValorFixo = true;
        t.PercentualMulta = rtl::Currency::FromDouble(10.0);
        // Three days after the due date of 20 May, the shortest term that CNAB 400 still writes;
        // two days come out as zeros.
        t.SetDataProtesto(EncodeDate(2024, 5, 23));
        // Ten days after the due date. CNAB 400 shows this term beside the protest one, in a field
        // of its own, while the CNAB 240 segment P expected below shows only the protest.
        t.SetDataNegativacao(EncodeDate(2024, 5, 30));
        t.ValorDescontoPorDia = rtl::StrToCurr("1,50");
        t.ValorDesconto = rtl::StrToCurr("5,00");
        t.DataDesconto = EncodeDate(2024, 5, 15);
        t.TipoDesconto = 1;
        t.ValorAbatimento = rtl::StrToCurr("2,00");
        // A second discount with a value is what brings out record 7 in CNAB 400; clearing this
        // value removes the record, as the mode C test does.
        t.ValorDesconto2 = rtl::StrToCurr("3,00");
        t.DataDesconto2 = EncodeDate(2024, 5, 10);
        // Four messages fill the single record 2. Two of them have accents, to check that the
        // width is counted in letters and not in UTF-8 bytes.
        for (const char* m : {"Mensagem um", "Não receber após", "três", "quatro"}) t.Mensagem().Add(m);
        // Six lines do not fit in one 5E record, which holds four, so a second record is needed
        // with two of its slots left blank.
        for (const char* m : {"info 1", "info 2", "info 3", "info 4", "info 5", "info 6"}) t.Informativo().Add(m);
        TREZoSacadoAvalista& a = t.Sacado().SacadoAvalista();
        a.Pessoa = pJuridica;
        a.NomeAvalista = "Avalista Ltda";
        a.CNPJCPF = "11.222.333/0001-81";
        a.Logradouro = "Rua B";
        a.Numero = "5";
        a.Bairro = "Bairro";
        a.Complemento = "sala 2";
        a.Cidade = "Joinville";
        a.UF = "SC";
        a.CEP = "89200-000";
        // Mixed case on purpose of the comparison: CNAB 400 writes it as TXID123ABC. The record
        // for it also depends on a PIX key, which this helper does not set, so the caller has to.
        t.RetornoWeb().DadosRet.TituloRet.TxId = "txid123abc";
        return t;
    }
    TREZoBoleto b;
};

// Digits, free field and printed fields with the cooperative's branch written three ways.
TEST_F(Sicredi, NossoNumeroCampoLivreECamposImpressos) {
    struct Caso {
        // The check digit and the printed fields treat the branch differently. One that is not a
        // plain number counts as 00 for the digit, while printing keeps the digits it has: 7A
        // gives 00 for the digit and 07 in print, X gives 00 for both.
        const char *posto, *postoDigito, *postoImpresso;
    } casos[] = {{"07", "07", "07"}, {"X", "00", "00"}, {"7A", "00", "07"}};
    for (const auto& c : casos) {
        b.Cedente.AgenciaDigito = c.posto;
        TREZoTitulo& t = Titulo();
        // Eleven digits of branch and beneficiary, then year, byte and sequence. Branch 07 gives
        // 6, and the two cases that count as 00 give 0 through the remainder rule.
        const std::string d = Mod11Sicredi(std::string("0101") + c.postoDigito + "12345" "242" "00017");
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), d) << c.posto;
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "24/200017-" + d) << c.posto;
        EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), std::string("0101.") + c.postoImpresso + ".12345");
        // Adds up to 24 digits: 2 + 3 + 5 + 1 + 4 + 2 + 5 + 2. The free field's own modulo 11
        // digit makes 25, the space left after the first 19 positions of a 44-digit bar code.
        const std::string livre24 = "11" "242" "00017" + d + "0101" + c.postoImpresso + "12345" "10";
        EXPECT_EQ(L().MontarCampoLivre(t), livre24 + Mod11Sicredi(livre24)) << c.posto;
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        // An assertion that stops the test, because the substr calls below throw when the start
        // lies beyond the end of the string.
        ASSERT_EQ(cb.size(), 44u);
        // Bank 748 and currency 9. The next character, at index 4, is the bar code's general check
        // digit and is not compared here.
        EXPECT_EQ(cb.substr(0, 4), "7489");
        // Days counted from 7 October 1997: 9496 up to 7 October 2023 and 226 more up to 20 May
        // 2024 make 9722.
        EXPECT_EQ(cb.substr(5, 4), "9722");   // 2024-05-20
        EXPECT_EQ(cb.substr(9, 10), "0000020000");
        EXPECT_EQ(cb.substr(19), livre24 + Mod11Sicredi(livre24));
    }
    // The loop leaves the branch at 7A; the digits expected from here on are worked out for 07.
    b.Cedente.AgenciaDigito = "07";
    // The bank issuing: a three-character generation code carries the year, whatever the document date.
    b.Cedente.ResponEmissao = tbBancoEmite;
    // The same sequence 00017 is used with two generation codes. With 242 the year 24 comes from
    // the code although the document is of 2025; with the single character 2 it comes from the
    // document date and becomes 25, which changes the check digit input as well.
    TREZoTitulo& t = Titulo();
    t.CodigoGeracao = "242";
    t.DataDocumento = EncodeDate(2025, 3, 1);
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "24/200017-" + Mod11Sicredi("0101071234524200017"));
    t.CodigoGeracao = "2";
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "25/200017-" + Mod11Sicredi("0101071234525200017"));
    // Without a nosso número the bank-issued title prints none and has no bar code.
    t.SetNossoNumero("00000");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "");
    // The refusal has to reach the caller as an exception: a bar code is of no use with an empty
    // nosso número inside it, while the printed field may simply stay empty.
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
    // The modality gives the first free-field digit and the collection mode.
    b.Cedente.ResponEmissao = tbCliEmite;
    // The mode is A for modality 1 alone. An empty modality counts as 1, so it also gives A, while
    // 3 gives C and puts a 3 at the start of the free field.
    b.Cedente.Modalidade = "3";
    EXPECT_EQ(L().MontarCampoLivre(Titulo()).substr(0, 2), "31");
    EXPECT_EQ(L().ModoCobranca(), "C");
    b.Cedente.Modalidade = "";
    EXPECT_EQ(L().ModoCobranca(), "A");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagável preferencialmente nas cooperativas de crédito do Sicredi");
}

// Mode A: every record of a title that has them all, field by field.
TEST_F(Sicredi, Remessa400ModoACampoACampo) {
    // The key turns on the hybrid mark H in column 6 of the detail and the PIX record 8. It must
    // be set before the file is generated.
    b.Cedente.PIX.Chave = "chave@pix.com";
    TituloCompleto();
    const auto r = Registros(Remessa("modo-a"));
    ASSERT_EQ(r.size(), 9u);   // header; 1, 2, 5E, 5E, 6, 7, 8; trailer
    const std::string nn = NN(), seu = E("SEU-1", 10);
    // The spans follow on from one another from column 1 to 400, so widening one field means
    // moving the start of those after it.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 5, "12345"},
                          {32, 14, "11222333000181"}, {46, 31, B(31)}, {77, 3, "748"}, {80, 15, E("SICREDI", 15)},
                          {95, 8, HojeSicredi("yyyymmdd")}, {103, 8, B(8)}, {111, 7, "0000012"}, {118, 273, B(273)},
                          {391, 4, "2.00"}, {395, 6, "000001"}},
                   "header");
    // Mode A puts the district, city and state into the payer's address and the guarantor at 340
    // and 354. Of the reductions, the first discount, the rebate of 2.00 and the discount of 1.50
    // per day are here; the second discount goes to record 7. Days and dates are relative to the
    // due date 200524 at 121.
    ConferirLayout(r[1], {{1, 1, "1"},           {2, 1, "A"},           {3, 1, "A"},
                          {4, 1, "A"},           {5, 1, " "},           {6, 1, "H"},
                          {7, 10, B(10)},        {17, 1, "A"},          {18, 1, "A"},
                          {19, 1, "B"},          {20, 28, B(28)},       {48, 9, nn},
                          {57, 6, B(6)},         {63, 8, HojeSicredi("yyyymmdd")}, {71, 1, " "},
                          {72, 1, "N"},          {73, 1, " "},          {74, 1, "B"},
                          {75, 2, "  "},         {77, 2, "  "},         {79, 4, B(4)},
                          {83, 10, "0000000150"}, {93, 4, "0500"},      {97, 12, B(12)},
                          {109, 2, "01"},        {111, 10, seu},        {121, 6, "200524"},
                          {127, 13, D("20000", 13)}, {140, 9, B(9)},    {149, 1, "A"},
                          {150, 1, "N"},         {151, 6, "010524"},    {157, 2, "06"},
                          {159, 2, "03"},        {161, 13, D("10", 13)}, {174, 6, "150524"},
                          {180, 13, D("500", 13)}, {193, 2, "06"},      {195, 2, "10"},
                          {197, 9, Z(9)},        {206, 13, D("200", 13)}, {219, 1, "1"},
                          {220, 1, "0"},         {221, 14, "00012345678909"}, {235, 40, E("JOSE DA SILVA", 40)},
                          {275, 40, E("RUA A,10,CENTRO,FLORIANOPOLIS,SC", 40)}, {315, 5, Z(5)},
                          {320, 6, Z(6)},        {326, 1, " "},         {327, 8, "88000100"},
                          {335, 5, Z(5)},        {340, 14, "11222333000181"}, {354, 41, E("AVALISTA LTDA", 41)},
                          {395, 6, "000002"}},
                   "detalhe");
    // The widths 82 and 81 stand for 80 columns: the second message has two accented letters and
    // the third has one, each taking two bytes in UTF-8 and a single byte in the record.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 11, B(11)}, {13, 9, nn}, {22, 80, E("MENSAGEM UM", 80)},
                          {102, 80, L1(E("NÃO RECEBER APÓS", 82))}, {182, 80, L1(E("TRÊS", 81))},
                          {262, 80, E("QUATRO", 80)}, {342, 10, seu}, {352, 43, B(43)}, {395, 6, "000003"}},
                   "mensagens");
    ConferirLayout(r[3], {{1, 2, "5E"}, {3, 5, "12345"}, {8, 10, seu}, {18, 1, " "}, {19, 1, "A"},
                          {20, 82, "01" + E("INFO 1", 80)}, {102, 82, "02" + E("INFO 2", 80)},
                          {184, 82, "03" + E("INFO 3", 80)}, {266, 82, "04" + E("INFO 4", 80)}, {348, 47, B(47)},
                          {395, 6, "000004"}},
                   "informativo 1");
    // The line numbers run on from the previous record, 05 and 06, and the unused slots still
    // carry 07 and 08 before their blanks. The record is filled to four slots whatever is left
    // over.
    ConferirLayout(r[4], {{1, 2, "5E"}, {3, 5, "12345"}, {8, 10, seu}, {18, 1, " "}, {19, 1, "A"},
                          {20, 82, "05" + E("INFO 5", 80)}, {102, 82, "06" + E("INFO 6", 80)},
                          {184, 82, "07" + B(80)}, {266, 82, "08" + B(80)}, {348, 47, B(47)}, {395, 6, "000005"}},
                   "informativo 2");
    // The nosso número stands at the right of its 15 columns here and in record 7, after six
    // blanks, while the PIX record puts it at the left. The address joins street, number, district
    // and complement with commas.
    ConferirLayout(r[5], {{1, 1, "6"}, {2, 15, B(6) + nn}, {17, 10, seu}, {27, 5, Z(5)}, {32, 14, "11222333000181"},
                          {46, 41, E("AVALISTA LTDA", 41)}, {87, 45, E("RUA B,5,BAIRRO,SALA 2", 45)},
                          {132, 20, E("JOINVILLE", 20)}, {152, 8, "89200000"}, {160, 2, "SC"}, {162, 233, B(233)},
                          {395, 6, "000006"}},
                   "avalista");
    ConferirLayout(r[6], {{1, 1, "7"}, {2, 15, B(6) + nn}, {17, 10, seu}, {27, 14, "00012345678909"},
                          {41, 14, "11222333000181"}, {55, 6, "100524"}, {61, 13, D("300", 13)}, {74, 6, Z(6)},
                          {80, 13, Z(13)}, {93, 302, B(302)}, {395, 6, "000007"}},
                   "segundo desconto");
    // The transaction id is aligned to the right: 25 blanks and ten characters fill the 35
    // columns.
    ConferirLayout(r[7], {{1, 1, "8"}, {2, 15, E(nn, 15)}, {17, 1, " "}, {18, 1, "H"}, {19, 12, B(12)},
                          {31, 10, seu}, {41, 35, B(25) + "TXID123ABC"}, {76, 319, B(319)}, {395, 6, "000008"}},
                   "pix");
    // The sequence in columns 395 to 400 counts the header and each optional record, so the
    // trailer's number equals the number of lines, 9 here.
    ConferirLayout(r[8], {{1, 5, "91748"}, {6, 5, "12345"}, {11, 384, B(384)}, {395, 6, "000009"}}, "trailer");
}

// Mode C: the fields that differ, and a title with none of the optional records.
TEST_F(Sicredi, Remessa400ModoC) {
    b.Cedente.Modalidade = "3";
    TREZoTitulo& t = TituloCompleto();
    // Messages, informative lines, guarantor and second discount are emptied one by one, and no
    // PIX key is set, so what is left is header, detail and trailer.
    t.Mensagem().Clear();
    t.Informativo().Clear();
    t.Sacado().SacadoAvalista() = TREZoSacadoAvalista();
    t.ValorDesconto2 = rtl::Currency();
    const auto r = Registros(Remessa("modo-c"));
    ASSERT_EQ(r.size(), 3u);
    const std::string nn = NN();
    // Mode C leaves the interest, discount type and date columns unlisted here but blanks the
    // protest and negativation terms and writes zeros for the rebate, though the title has 2.00.
    // The address ends at the district, because city and state have columns of their own at 335
    // and 360.
    ConferirCampos(r[1], {{1, "1C A "}, {6, " "}, {48, nn}, {57, " B" + B(4)}, {63, B(8) + " N  "}, {157, B(4)},
                          {193, B(4) + Z(9) + Z(13) + "1 00012345678909"},
                          {275, E("RUA A,10,CENTRO", 40) + Z(11) + " 88000100" + E("FLORIANOPOLIS", 25) + "SC" + Z(5) +
                                    B(28) + "000002"}},
                   "detalhe modo C");
    // Column 150 is blank in this mode, whereas mode A writes S or N there.
    EXPECT_EQ(r[1].substr(149, 1), " ");   // acceptance
}

// The smaller rules of the detail, one case each.
TEST_F(Sicredi, Remessa400Casos) {
    // Each row is a border or a choice. Protest of 2 days gives 0000 and of 3 days 0603; interest
    // marked exempt gives zeros even with a value of 3.00; a discount date before 2000 counts as
    // none; an empty own number falls back to the document number NF123; instalment 2 of 10 is
    // written 0210. The occurrence rows show the instruction code that each internal type becomes.
    const CasoDeRegistro casos[] = {
        {"protesto 2 dias", [](TREZoTitulo& t) { t.SetDataProtesto(EncodeDate(2024, 5, 22)); }, 157, "0000"},
        {"protesto 3 dias", [](TREZoTitulo& t) { t.SetDataProtesto(EncodeDate(2024, 5, 23)); }, 157, "0603"},
        {"juros mensais", [](TREZoTitulo& t) { t.CodigoMoraJuros = TAXA_MENSAL; t.ValorMoraJuros = rtl::Currency::FromDouble(3.0); }, 161,
         "0000000000010"},
        {"juros isentos", [](TREZoTitulo& t) { t.CodigoMoraJuros = ISENTO; t.ValorMoraJuros = rtl::Currency::FromDouble(3.0); }, 161, Z(13)},
        {"juros diários", [](TREZoTitulo& t) { t.CodigoMoraJuros = TAXA_DIARIA; t.ValorMoraJuros = rtl::Currency::FromDouble(0.5); }, 19, "B"},
        {"multa em valor", [](TREZoTitulo& t) { t.MultaValorFixo = true; t.PercentualMulta = rtl::Currency::FromDouble(10); }, 93, "0500"},
        {"multa em %", [](TREZoTitulo& t) { t.PercentualMulta = rtl::Currency::FromDouble(2.5); }, 93, "0250"},
        {"desconto antes de 2000", [](TREZoTitulo& t) { t.DataDesconto = EncodeDate(1999, 12, 31); }, 174, "000000"},
        {"desconto tipo 2", [](TREZoTitulo& t) { t.TipoDesconto = 2; }, 18, "B"},
        {"carnê", [](TREZoTitulo& t) { t.TituloUnico = false; t.SetParcela(2); t.SetTotalParcelas(10); }, 4,
         "B"},
        {"parcelas", [](TREZoTitulo& t) { t.TituloUnico = false; t.SetParcela(2); t.SetTotalParcelas(10); }, 75,
         "0210"},
        {"espécie NP", [](TREZoTitulo& t) { t.EspecieDoc = "NP"; }, 149, "C"},
        {"aceite", [](TREZoTitulo& t) { t.Aceite = 0; }, 150, "S"},
        {"sem seu número", [](TREZoTitulo& t) { t.SeuNumero.clear(); }, 111, E("NF123", 10)},
        {"empresa pagadora", [](TREZoTitulo& t) { t.Sacado().CNPJCPF = "11.222.333/0001-81"; }, 219, "2"},
        {"emitido pelo banco", [](TREZoTitulo& t) { t.EmissaoPeloBanco = true; }, 72, "S A"},
        {"baixa", [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 1; }, 109, "02"},
        {"negativar", [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 47; }, 109, "45"},
        {"excluir negativação", [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 48; }, 109, "75"},
        {"excluir negativação e baixar", [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 70; }, 109, "76"},
        {"alterar outros dados", [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 16; t.OcorrenciaOriginal.TipoAlteracao = 4; }, 71, "E"},
    };
    for (const auto& c : casos) {
        // Without this the titles of earlier cases would stay in the file, and record 1 would
        // still belong to the first of them.
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo();
        c.preparar(t);
        const auto r = Registros(Remessa("caso"));
        // Record 1 is read next, so a file that is too short has to stop the test here and not
        // fail on the index.
        ASSERT_GE(r.size(), 3u) << c.nome;
        EXPECT_EQ(r[1].substr(static_cast<size_t>(c.pos - 1), c.valor.size()), c.valor) << c.nome;
        // Generation may need an interest code to fill the record, but it must not leave one on
        // the title: the same title can be written again, or for another layout.
        EXPECT_EQ(t.GetCodigoMora(), "") << c.nome << ": o título fica como estava";
    }
    // A write-off writes no message record even with four lines.
    b.ListadeBoletos.clear();
    TREZoTitulo& baixa = Titulo();
    baixa.OcorrenciaOriginal.Tipo = 1;
    for (const char* m : {"a", "b", "c", "d"}) baixa.Mensagem().Add(m);
    EXPECT_EQ(Registros(Remessa("baixa")).size(), 3u);
    // Refusals, and no file is written: a fine too wide for its four digits,
    // an interest code another bank allowed.
    b.ListadeBoletos.clear();
    TREZoTitulo& multa = Titulo();
    // 100.00% has five digits once the two decimals are in, 10000, and the field at 93 has four.
    // The title is refused and not cut short.
    multa.PercentualMulta = rtl::Currency::FromDouble(100);
    b.DirArqRemessa = Path("remessas");
    b.NomeArqRemessa = "recusada.rem";
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }), "[00017] Valor de multa excede o tamanho do campo");
    EXPECT_FALSE(rtl::FileExists(Path("remessas/recusada.rem")));
    b.ListadeBoletos.clear();
    // The code 5 is given while Santander is selected, and the bank is switched back before
    // generation. The refusal expected below therefore comes from writing the file, which checks
    // the code again for the bank in force.
    b.Banco.SetTipoCobranca(cobSantander);
    Titulo().SetCodigoMora("5");
    b.Banco.SetTipoCobranca(cobSicred);
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }),
              "Código de Mora/Juros informado não é permitido para este banco!");
    // The same file name as for the first refusal: neither attempt may have left it in the folder.
    EXPECT_FALSE(rtl::FileExists(Path("remessas/recusada.rem")));
}

TEST_F(Sicredi, NomesDoDia) {
    b.DirArqRemessa = Path("rem");
    rtl::ForceDirectories(b.DirArqRemessa);
    const int mes = rtl::MonthOf(rtl::Date());
    // One character has to hold the month, so October, November and December become O, N and D: a
    // file of 5 October starts with 12345O05, one of 5 May with 12345505.
    const std::string letra = mes <= 9 ? std::to_string(mes) : mes == 10 ? "O" : mes == 11 ? "N" : "D";
    const std::string base = rtl::PathCombine(b.DirArqRemessa, "12345" + letra + HojeSicredi("dd"));
    // The order matters: the first file of the day takes .crm, the second .rm2, and the tenth
    // .rm0, as a single digit is left for the count.
    const char* extensoes[] = {".crm", ".rm2", ".rm3", ".rm4", ".rm5", ".rm6", ".rm7", ".rm8", ".rm9", ".rm0"};
    Titulo();
    // The files stay in the folder from one turn to the next, and that is what makes the same
    // title come out under a new extension each time. The eleventh call finds the ten names taken
    // and is refused.
    for (const char* e : extensoes) {
        EXPECT_EQ(b.GerarRemessa(1), base + e);
        EXPECT_TRUE(rtl::FileExists(base + e));
    }
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }), "Número máximo de 10 arquivos de remessa alcançado");
    // A name given by the caller is used as it is, even with the ten names of the day used up.
    b.NomeArqRemessa = "fixo.txt";
    EXPECT_EQ(b.Banco.GetNomeArquivoRemessa(), rtl::PathCombine(b.DirArqRemessa, "fixo.txt"));
}

// ---- CNAB 240 -----------------------------------------------------------------------------

TEST_F(Sicredi, Remessa240CampoACampo) {
    b.LayoutRemessa = c240;
    TREZoTitulo& t = TituloCompleto();
    // Here the fine is a percentage, so segment R shows code 2 and 2.00. The protest term is cut
    // to one day, which CNAB 240 writes although CNAB 400 would not.
    t.PercentualMulta = rtl::Currency::FromDouble(2.0);
    t.MultaValorFixo = false;
    t.SetDataProtesto(EncodeDate(2024, 5, 21));
    // A second, plain title shows that segment numbers run on through the batch and that the
    // totals count both titles.
    Titulo("00018");
    const auto r = Registros(Remessa("dois-titulos"));
    // Two headers, three segments for each of the two titles, and two trailers: 2 + 6 + 2.
    ASSERT_EQ(r.size(), 10u);
    const std::string hoje = HojeSicredi("ddmmyyyy");
    // The six characters at 152 are compared with themselves, since they change from run to run;
    // listing them keeps the spans unbroken up to column 240.
    ConferirLayout(r[0], {{1, 8, "74800000"}, {9, 9, B(9)}, {18, 1, "2"}, {19, 14, "11222333000181"}, {33, 20, B(20)},
                          {53, 5, "00101"}, {58, 1, " "}, {59, 12, D("12345", 12)}, {71, 1, "6"}, {72, 1, " "},
                          {73, 30, E("COMERCIO AVILA LTDA", 30)}, {103, 30, E("SICREDI", 30)}, {133, 10, B(10)},
                          {143, 1, "1"}, {144, 8, hoje}, {152, 6, r[0].substr(151, 6)}, {158, 6, "000012"},
                          {164, 3, "081"}, {167, 5, "01600"}, {172, 69, B(69)}},
                   "header de arquivo");
    ConferirLayout(r[1], {{1, 3, "748"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)},
                          {14, 3, "040"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"}, {34, 20, B(20)},
                          {54, 5, "00101"}, {59, 1, " "}, {60, 12, D("12345", 12)}, {72, 1, "6"}, {73, 1, " "},
                          {74, 30, E("COMERCIO AVILA LTDA", 30)}, {104, 80, B(80)}, {184, 8, "00000012"},
                          {192, 8, hoje}, {200, 8, Z(8)}, {208, 33, B(33)}},
                   "header de lote");
    // The title has both a protest and a negativation date, and the protest decides the code and
    // days at 221, 1 and 01. The nosso número takes nine of its 20 columns and zeros fill the
    // rest. The document number is at 63 and the title's own number at 196, unlike the single
    // column pair of CNAB 400.
    ConferirLayout(r[2], {{1, 8, "74800013"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "01"},
                          {18, 5, "00101"}, {23, 1, " "}, {24, 12, D("12345", 12)}, {36, 1, "6"}, {37, 1, " "},
                          {38, 20, NN() + Z(11)}, {58, 1, "1"}, {59, 1, "1"}, {60, 1, "1"}, {61, 2, "22"},
                          {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("20000", 15)}, {101, 5, Z(5)},
                          {106, 1, " "}, {107, 2, "99"}, {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "2"},
                          {119, 8, "21052024"}, {127, 15, D("300", 15)}, {142, 1, "1"}, {143, 8, "15052024"},
                          {151, 15, D("500", 15)}, {166, 15, Z(15)}, {181, 15, D("200", 15)},
                          {196, 25, E("SEU-1", 25)}, {221, 1, "1"}, {222, 2, "01"}, {224, 1, "1"}, {225, 3, "000"},
                          {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}},
                   "segmento P");
    ConferirLayout(r[3], {{1, 8, "74800013"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "}, {16, 2, "01"},
                          {18, 1, "1"}, {19, 15, D("12345678909", 15)}, {34, 40, E("JOSE DA SILVA", 40)},
                          {74, 40, E("RUA A, 10", 40)}, {114, 15, E("CENTRO", 15)}, {129, 5, "88000"},
                          {134, 3, "100"}, {137, 15, E("FLORIANOPOLIS", 15)}, {152, 2, "SC"}, {154, 1, "2"},
                          {155, 15, D("11222333000181", 15)}, {170, 40, E("AVALISTA LTDA", 40)}, {210, 3, "000"},
                          {213, 28, B(28)}},
                   "segmento Q");
    // The second discount, a record of its own in CNAB 400, is part of this segment: date at 19
    // and 3.00 at 27. The third discount is left as zeros.
    ConferirLayout(r[4], {{1, 8, "74800013"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "}, {16, 2, "01"},
                          {18, 1, "0"}, {19, 8, "10052024"}, {27, 15, D("300", 15)}, {42, 1, "0"}, {43, 8, Z(8)},
                          {51, 15, Z(15)}, {66, 1, "2"}, {67, 8, Z(8)}, {75, 15, D("200", 15)}, {90, 110, B(110)},
                          {200, 8, Z(8)}, {208, 3, "000"}, {211, 5, Z(5)}, {216, 1, "0"}, {217, 12, Z(12)},
                          {229, 2, B(2)}, {231, 1, "0"}, {232, 9, B(9)}},
                   "segmento R");
    // Numbering does not start again with the second title: after P, Q and R as 1 to 3 its own
    // segments are 4 to 6.
    EXPECT_EQ(r[5].substr(8, 6), "00004P");
    EXPECT_EQ(r[7].substr(8, 6), "00006R");
    // The batch count takes in the batch's own header and trailer: 6 segments + 2 = 8. The file
    // trailer counts all ten lines.
    ConferirLayout(r[8], {{1, 3, "748"}, {4, 4, "0001"}, {8, 1, "5"}, {9, 9, B(9)}, {18, 6, "000008"},
                          {24, 6, "000000"}, {30, 17, Z(17)}, {47, 6, Z(6)}, {53, 17, Z(17)}, {70, 6, Z(6)},
                          {76, 17, Z(17)}, {93, 6, Z(6)}, {99, 17, Z(17)}, {116, 125, B(125)}},
                   "trailer de lote");
    ConferirLayout(r[9], {{1, 3, "748"}, {4, 4, "9999"}, {8, 1, "9"}, {9, 9, B(9)}, {18, 6, "000001"},
                          {24, 6, "000010"}, {30, 6, "000000"}, {36, 205, B(205)}},
                   "trailer de arquivo");
    // A second file starts its numbering again.
    const auto r2 = Registros(Remessa("dois-titulos-de-novo"));
    // The counters have to go back to zero between files; otherwise this segment would be numbered
    // 00007 and the batch total would be off.
    EXPECT_EQ(r2[2].substr(8, 6), "00001P");
    EXPECT_EQ(r2[8].substr(17, 6), "000008");
}

TEST_F(Sicredi, Remessa240HibridoMantemACaixa) {
    // The layout is chosen before generating, and the key below adds segment Y, so each title now
    // takes four segments and not three.
    b.LayoutRemessa = c240;
    b.Cedente.PIX.Chave = "chave@pix.com";
    TREZoTitulo& a = Titulo();
    a.RetornoWeb().DadosRet.TituloRet.TxId = "txidMinusculo01";
    Titulo("00018").RetornoWeb().DadosRet.TituloRet.TxId = "txid2";
    const auto r = Registros(Remessa("hibrido"));
    ASSERT_EQ(r.size(), 12u);
    // Key and transaction id keep their own case, unlike CNAB 400, where the id is upper-cased.
    // Both are case-sensitive data here, which is why the whole file is left as typed.
    ConferirLayout(r[5], {{1, 8, "74800013"}, {9, 5, "00004"}, {14, 1, "Y"}, {15, 1, " "}, {16, 2, "01"},
                          {18, 2, "04"}, {20, 62, B(62)}, {82, 77, E("chave@pix.com", 77)},
                          {159, 35, E("txidMinusculo01", 35)}, {194, 47, B(47)}},
                   "segmento Y");
    EXPECT_EQ(r[3].substr(33, 13), "Jose da Silva");   // not upper-cased beside a PIX key
    EXPECT_EQ(r[6].substr(8, 6), "00005P");
    EXPECT_EQ(r[9].substr(8, 6), "00008Y");
    // Eight segments and the batch's header and trailer make 10; the two file records bring the
    // file total to 12.
    EXPECT_EQ(r[10].substr(17, 6), "000010");
    EXPECT_EQ(r[11].substr(23, 6), "000012");
}

TEST_F(Sicredi, Remessa240Casos) {
    b.LayoutRemessa = c240;
    // Here protest is accepted from one day, but negativation still needs three: 2 days give 300,
    // 3 days give 803. Type 48 with a protest date five days after the due date gives 905, the
    // code 9 followed by those days.
    const CasoDeRegistro casos[] = {
        {"protesto 1 dia", [](TREZoTitulo& t) { t.SetDataProtesto(EncodeDate(2024, 5, 21)); }, 221, "101"},
        {"negativação 2 dias", [](TREZoTitulo& t) { t.SetDataNegativacao(EncodeDate(2024, 5, 22)); }, 221, "300"},
        {"negativação 3 dias", [](TREZoTitulo& t) { t.SetDataNegativacao(EncodeDate(2024, 5, 23)); }, 221, "803"},
        {"excluir negativação com protesto",
         [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 48; t.SetDataProtesto(EncodeDate(2024, 5, 25)); }, 221,
         "905"},
        {"movimento 75", [](TREZoTitulo& t) { t.OcorrenciaOriginal.Tipo = 48; }, 16, "75"},
        {"espécie DM", [](TREZoTitulo&) {}, 107, "99"},
        {"espécie NPR", [](TREZoTitulo& t) { t.EspecieDoc = "NPR"; }, 107, "13"},
        {"aceite", [](TREZoTitulo& t) { t.Aceite = 0; }, 109, "A"},
        {"cliente emite", [](TREZoTitulo&) {}, 61, "22"},
    };
    for (const auto& c : casos) {
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo();
        c.preparar(t);
        const auto r = Registros(Remessa("caso"));
        // Record 2 is segment P, after the two headers; the movement code, species, acceptance and
        // term looked at here are on it.
        EXPECT_EQ(r[2].substr(static_cast<size_t>(c.pos - 1), c.valor.size()), c.valor) << c.nome;
    }
    // The address without a number, a seven-digit postal code.
    b.ListadeBoletos.clear();
    TREZoTitulo& t = Titulo();
    t.Sacado().Numero.clear();
    // Seven digits are filled with a zero on the left, giving 01234 and 567 in the two postal code
    // fields.
    t.Sacado().CEP = "1234567";
    const auto r = Registros(Remessa("sem-numero"));
    EXPECT_EQ(r[3].substr(73, 40), E("RUA A", 40));
    EXPECT_EQ(r[3].substr(128, 8), "01234567");
}

// ---- Returns -------------------------------------------------------------------------------

std::string Retorno400() {
    // Builds a CNAB 400 return with one line for each path of the reader: a full title, its PIX
    // record, two shorter titles and a type 5 line that must be passed over. Positions count from
    // 1, and columns not set are left as they are.
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "12345").Em(32, "11222333000181").Em(77, "748SICREDI")
        .Em(95, "20240521").Em(111, "0000034").Em(395, "000001");
    Linha t1(400);
    // Reasons come in pairs of characters from 319: H5, X0, 00 and a blank pair. The credit date
    // at 329 has a four-digit year first, while the dates at 111 and 147 are day, month and
    // two-digit year.
    t1.Em(1, "1").Em(14, "A").Em(48, "242000170").Em(109, "06").Em(111, "210524").Em(117, "SEU-1     ")
        .Em(147, "200524").Em(153, D("20000", 13)).Em(175, "C").Em(176, D("150", 13)).Em(189, D("25", 13))
        .Em(228, D("100", 13)).Em(241, D("200", 13)).Em(254, D("19700", 13)).Em(267, D("50", 13))
        .Em(280, D("10", 13)).Em(319, "H5X000  ").Em(329, "20240522");
    Linha pix(400);
    // The PIX record has no nosso número here, so its place straight after the detail is what ties
    // it to the title.
    pix.Em(1, "8").Em(21, "TXIDSICREDI0001").Em(57, "pix.sicredi.com.br/qr/v2/cobv/abc").Em(135, "00020101021226")
        .Em(395, "000003");
    Linha t2(400);
    t2.Em(1, "1").Em(14, "3").Em(48, "242000188").Em(109, "02").Em(147, "999999").Em(319, "00A1");
    Linha t3(400);
    t3.Em(1, "1").Em(14, "1").Em(48, "242000196").Em(109, "19").Em(295, "X");
    Linha lixo(400);
    lixo.Em(1, "5");
    Linha trailer(400);
    trailer.Em(1, "9");
    return h.s + "\r\n" + t1.s + "\r\n" + pix.s + "\r\n" + t2.s + "\r\n" + t3.s + "\r\n" + lixo.s + "\r\n" +
           trailer.s + "\r\n";
}

TEST_F(Sicredi, Retorno400) {
    b.Cedente.SetCNPJCPF("");
    LerRetornoTexto(b, Retorno400());
    EXPECT_EQ(b.NumeroArquivo, 34);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);
    // The numbers read have nine characters, more than the usual five, so the limit has to be back
    // at 5 once reading ends or later remittances would use the wrong size.
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 5);
    ASSERT_EQ(b.ListadeBoletos.size(), 3u);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    // The last digit of 242000170 is dropped and the remaining eight are filled with a zero on the
    // left to nine.
    EXPECT_EQ(a.GetNossoNumero(), "024200017");   // without its digit
    EXPECT_EQ(a.GetCarteira(), "A");
    EXPECT_EQ(a.GetVencimento(), EncodeDate(2024, 5, 20));
    // The letter C in the return stands for the same species that the remittance writes as C.
    EXPECT_EQ(a.EspecieDoc, "NP");
    // The ten columns are kept with their trailing blanks; the CNAB 240 reader gives the same text
    // without them.
    EXPECT_EQ(a.SeuNumero, "SEU-1     ");
    EXPECT_EQ(a.NumeroDocumento, a.SeuNumero);
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("200,00"));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
    EXPECT_EQ(a.ValorOutrasDespesas, rtl::StrToCurr("0,25"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("2,00"));
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("197,00"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::Currency::FromDouble(0.5));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("0,10"));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, 205);
    ASSERT_EQ(a.MotivoRejeicaoComando().Count(), 2);   // "00" and blanks are not reasons
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0],
              "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[1], "X0-Pago com cheque");
    EXPECT_EQ(a.GetQrCode().TxId(), "TXIDSICREDI0001");
    EXPECT_EQ(a.GetQrCode().Url(), "pix.sicredi.com.br/qr/v2/cobv/abc");
    EXPECT_EQ(a.GetQrCode().EMV(), "00020101021226");
    // Carteira 3: the whole nosso número, no due date, one reason.
    TREZoTitulo& c = *b.ListadeBoletos[1];
    EXPECT_EQ(c.GetNossoNumero(), "242000188");
    // The date 999999 is not a calendar date and becomes 0, the empty date, instead of an error.
    EXPECT_EQ(c.GetVencimento(), 0);
    ASSERT_EQ(c.MotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando()[0], "00-Ocorrência aceita, entrada confirmada");
    // Code 19 takes its single reason from position 295.
    TREZoTitulo& p = *b.ListadeBoletos[2];
    EXPECT_EQ(p.OcorrenciaOriginal.Tipo, 241);
    EXPECT_EQ(p.MotivoRejeicaoComando()[0], "X");
    EXPECT_EQ(p.DescricaoMotivoRejeicaoComando()[0], "D - Desprezado");
    // With the whole nosso número.
    b.LerNossoNumeroCompleto = true;
    // This read replaces the titles in the list, so a, c and p must not be used after it.
    LerRetornoTexto(b, Retorno400());
    EXPECT_EQ(b.ListadeBoletos[0]->GetNossoNumero(), "242000170");
}

TEST_F(Sicredi, Retorno400Recusas) {
    std::string outro = Retorno400();
    // Index 76 is column 77, the bank number in the header. The reader is called directly on the
    // layout, so its own check of the bank is what answers.
    outro.replace(76, 3, "237");
    b.NomeArqRetorno = "retorno.ret";
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400(DividirLinhas(outro)); }),
              "retorno.retnão é um arquivo de retorno do Sicredi");
    b.Cedente.CodigoCedente = "54321";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno400()); }), "Agencia\\Conta do arquivo inválido");
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 5);
    // The formatted number shows that the refused file has not overwritten the beneficiary, as the
    // file holds the digits without punctuation.
    EXPECT_EQ(b.Cedente.GetCNPJCPF(), "11.222.333/0001-81");
    // A CPF in the header: the last eleven digits and the person's kind.
    b.LeCedenteRetorno = true;
    std::string cpf = Retorno400();
    cpf.replace(31, 14, "00012345678909");
    LerRetornoTexto(b, cpf);
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pFisica);
    EXPECT_EQ(rtl::SomenteNumeros(b.Cedente.GetCNPJCPF()), "12345678909");
    EXPECT_EQ(b.Cedente.CodigoCedente, "12345");
}

// Builds a CNAB 240 return with two titles, each a T and U pair, and a PIX segment Y for the first
// only. Leaving out the transaction id gives a segment Y with a URL alone, which the reader
// refuses. The single-letter line T checks that a line too short to be a record is passed over.
std::string Retorno240(bool comTxid = true) {
    Linha h(240);
    h.Em(1, "74800000").Em(19, "11222333000181").Em(33, "12345").Em(54, "0101").Em(58, "7")
        .Em(59, "000000012345").Em(71, "6").Em(73, "COMERCIO AVILA LTDA").Em(143, "2").Em(144, "21052024")
        .Em(158, "000034");
    Linha lote(240);
    lote.Em(1, "74800011T01").Em(200, "22052024");
    Linha t(240);
    t.Em(1, "74800013").Em(14, "T").Em(16, "06").Em(38, "242000170").Em(58, "1").Em(59, "NF123")
        .Em(74, "20052024").Em(82, D("20000", 15)).Em(106, "SEU-1").Em(133, "1").Em(138, "12345678909")
        .Em(149, "JOSE DA SILVA").Em(199, D("150", 15)).Em(214, "61");
    Linha u(240);
    // There is no credit date at 146, so the title takes the occurrence date of 21 May; the second
    // U segment has one, 23 May, and keeps it.
    u.Em(1, "74800013").Em(14, "U").Em(18, D("50", 15)).Em(78, D("20000", 15)).Em(93, D("19850", 15))
        .Em(138, "21052024");
    Linha y(240);
    y.Em(1, "74800013").Em(14, "Y").Em(82, "pix.sicredi.com.br/qr/v2/cobv/abc");
    if (comTxid) y.Em(159, "TXIDSICREDI0001");
    Linha t2(240);
    t2.Em(1, "74800013").Em(14, "T").Em(16, "02").Em(38, "242000188").Em(133, "2").Em(135, "11222333000181")
        .Em(214, "A5ZZ02");
    Linha u2(240);
    u2.Em(1, "74800013").Em(14, "U").Em(138, "21052024").Em(146, "23052024");
    Linha fim(240);
    fim.Em(1, "74800015");
    Linha arq(240);
    arq.Em(1, "74899999");
    return h.s + "\r\n" + lote.s + "\r\n" + t.s + "\r\n" + u.s + "\r\n" + y.s + "\r\n" + "T\r\n" + t2.s + "\r\n" + u2.s +
           "\r\n" + fim.s + "\r\n" + arq.s + "\r\n";
}

TEST_F(Sicredi, Retorno240) {
    // A name different from the file's does not stop the reading; the header's name replaces it.
    b.Cedente.Nome = "Outro nome";
    LerRetornoTexto(b, Retorno240());
    EXPECT_EQ(b.LayoutRemessa, c240);
    EXPECT_EQ(b.NumeroArquivo, 34);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 22));
    EXPECT_EQ(b.Cedente.Nome, "COMERCIO AVILA LTDA");
    EXPECT_EQ(b.Cedente.AgenciaDigito, "7");
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 5);
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.GetNossoNumero(), "024200017");
    EXPECT_EQ(a.Sacado().Pessoa, pFisica);
    EXPECT_EQ(a.Sacado().CNPJCPF, "12345678909");
    EXPECT_EQ(a.Sacado().NomeSacado, "JOSE DA SILVA");
    EXPECT_EQ(a.NumeroDocumento, "NF123");
    EXPECT_EQ(a.SeuNumero, "SEU-1");
    EXPECT_EQ(a.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("1,50"));
    EXPECT_EQ(a.ValorPago, rtl::StrToCurr("200,00"));
    // The received value is the 200.00 paid less the 1.50 charge.
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("198,50"));
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(a.DataCredito, a.DataOcorrencia);
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "61 - Liquidação PIX ");
    EXPECT_EQ(a.GetQrCode().TxId(), "TXIDSICREDI0001");
    EXPECT_EQ(a.GetQrCode().Url(), "pix.sicredi.com.br/qr/v2/cobv/abc");
    // Segment Y brings no payment code, only URL and id, so the code is put together while reading
    // and its closing checksum must match.
    EXPECT_TRUE(CRCPixConfere(a.GetQrCode().EMV())) << a.GetQrCode().EMV();
    TREZoTitulo& c = *b.ListadeBoletos[1];
    EXPECT_EQ(c.Sacado().Pessoa, pJuridica);
    EXPECT_EQ(c.Sacado().CNPJCPF, "11222333000181");
    EXPECT_EQ(c.DataCredito, EncodeDate(2024, 5, 23));
    EXPECT_EQ(c.GetQrCode().EMV(), "");
    // A5ZZ02 is three reasons. The unknown ZZ still takes its place with an empty text, so reasons
    // and descriptions keep the same index.
    ASSERT_EQ(c.MotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando()[0], "A5 - Registro Rejeitado – Título já Liquidado");
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando()[1], "");
    EXPECT_EQ(c.DescricaoMotivoRejeicaoComando()[2], "02 - Outros motivos");
}

TEST_F(Sicredi, Retorno240Recusas) {
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, Retorno240(false)); }), "URL e TXID é obrigatório!");
    // A refusal halfway does not empty the list: the title read before the faulty segment Y is
    // still there, so a caller that catches the error has to deal with it.
    EXPECT_EQ(b.ListadeBoletos.size(), 1u);
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 5);
    std::string outro = Retorno240();
    outro.replace(0, 3, "756");
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno240(DividirLinhas(outro)); }),
              "\"retorno.ret\" não é um arquivo de retorno do(a) SICREDI");
    b.Cedente.SetAgencia("0202");
    try {
        LerRetornoTexto(b, Retorno240());
        // Reached only when nothing is thrown; without it an accepted file would pass with no
        // comparison made.
        ADD_FAILURE() << "agência diferente aceita";
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Agencia: 0101 \\ Conta: 12345 do arquivo não correspondem aos dados do Cedente!");
    }
    EXPECT_EQ(b.Cedente.GetAgencia(), "0202");
}

// ---- Code tables ----------------------------------------------------------------------------

TEST_F(Sicredi, Ocorrencias) {
    // Codes mean different things in the two layouts: 7 is type 321 in CNAB 400 and 238 in CNAB
    // 240. Going back from a type does not always give the number read: in CNAB 240 code 91
    // becomes 321, whose text begins with 07.
    ConferirOcorrencias(b, {{c400, 10, 118, "10-Baixado Conforme Instruções da Cooperativa de Crédito"},
                            {c240, 10, 118, "02-Entrada Confirmada"},
                            {c400, 7, 321, "07-Intenção de pagamento"},
                            {c240, 91, 321, "07-Intenção de pagamento"},
                            {c240, 7, 238, "07-Confirmação do Recebimento da Instrução de desconto"},
                            {c400, 24, 192, "24-Entrada Rejeitada Por Cep Irregular"},
                            {c240, 24, 251, "24-Retirada de Cartório e Manutenção em Carteira"},
                            {c400, 81, 306, "81-Entrada de Negativação Rejeitada"},
                            {c240, 85, 310, "85-Ocorrência Informacional por Outros Motivos"}});
    TREZoBancoClass& l = b.Banco.Layout();
    // Codes without an entry fall back to fixed values and do not throw: 218 for a return code, 02
    // for an unknown type, a blank and an empty text for an unknown alteration.
    EXPECT_EQ(l.CodOcorrenciaToTipo(99), 218);
    EXPECT_EQ(l.TipoOcorrenciaToCod(116), "09");
    EXPECT_EQ(l.TipoOcorrenciaToCod(999), "02");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(31), 16);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(18), 11);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(45), 0);
    EXPECT_EQ(l.TipoAlteracaoToCodigo(4), "E");
    EXPECT_EQ(l.TipoAlteracaoToDescricao(2), "Desconto por dia de antecipação ");
    EXPECT_EQ(l.TipoAlteracaoToCodigo(9), " ");
    EXPECT_EQ(l.TipoAlteracaoToDescricao(9), "");
}

TEST_F(Sicredi, Motivos) {
    struct Caso {
        // The reason tables depend on layout and occurrence type together, so a row needs both: 09
        // is Comandada banco under type 120 in CNAB 240 and falls to the general text under 205.
        TREZoLayoutRemessa layout;
        TREZoTipoOcorrencia tipo;
        // One digit is filled to two, so 7 is looked up and printed as 07, while the single letter
        // A under type 241 stays as it is. The texts are compared to the letter, with their own
        // spacing, dashes and capitals.
        const char *codigo, *texto;
    } casos[] = {
        {c400, 246, "ZZ", "ZZ - Outros Motivos"},
        {c400, 246, "0", "00-Ocorrência aceita, entrada confirmada"},
        {c400, 218, "7", "07 - Motivos não identificados"},
        {c400, 306, "S1", "S1 – Rejeitado pela empresa de negativação parceira."},
        {c400, 308, "01", "01 - Motivos não identificados"},
        {c400, 241, "A", "A-Aceito"},
        {c400, 205, "C6", "C6-Título já Liquidado"},
        {c400, 100, "C6", "C6-Título já liquidado"},
        {c400, 310, "N4", "N4-Devolução de Comunicado pelos Correios"},
        {c400, 321, "H5", "H5-Recebimento de liquidação fora da rede Sicredi - VLB Inferior - Via compensação"},
        {c400, 202, "A2", "A2 - Outros Motivos"},
        {c240, 246, "A6", "A6 -  Código do Convenente Inválido ou Encerrado"},
        {c240, 247, "A1", "A1 - Outros motivos"},
        {c240, 202, "ZZ", ""},
        {c240, 100, "2", "02 - Outros motivos"},
        {c240, 205, "09", "09 - Outros motivos"},
        {c240, 120, "09", "09 - Comandada banco"},
        {c240, 206, "03", "03 - Liquidação no guichê de caixa em dinheiro"},
        {c240, 173, "S4", "S4 - Tarifa de Inclusão Negativação"},
        {c240, 173, "ZZ", "ZZ - Outros motivos"},
        {c240, 173, "20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
        {c240, 218, "01", "01 - Outros motivos"},
    };
    for (const auto& c : casos) {
        // Set before the call because the layout is read from the boleto at that moment; under
        // type 218 an unlisted reason is worded differently in CNAB 400 and CNAB 240.
        b.LayoutRemessa = c.layout;
        EXPECT_EQ(b.Banco.Layout().CodMotivoToDescricao(c.tipo, c.codigo), c.texto) << c.tipo << " " << c.codigo;
    }
}

}  // namespace
