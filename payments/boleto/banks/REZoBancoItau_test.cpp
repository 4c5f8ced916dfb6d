/*
 * Checks the Itaú layout field by field, in both directions. Titles built by the fixture go
 * through the shared boleto object, whose selected layout writes a CNAB 400 or 240 file into
 * memory, and the records are compared by position with literal values. For reading, hand-built
 * return files go in and the resulting titles are inspected. The boleto object holds the
 * beneficiary, the title list and the layout choice, so tests that loop over cases empty the list
 * first, and tests that need CNAB 240 select it before writing.
 */
#include "payments/boleto/banks/REZoBancoItau.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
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


// Modulo 10 with weights 2, 1, 2, ... from the right, written here apart
// from the calculator the layout uses.
std::string Mod10(const std::string& d) {
    // Products of two digits count as the sum of their digits, so 8 * 2 = 16 adds 7. For
    // "11200000123" the sum is 6+2+2+4+1+2 = 17 and the digit is 3.
    int soma = 0, peso = 2;
    for (auto it = d.rbegin(); it != d.rend(); ++it) {
        int p = (*it - '0') * peso;
        soma += p / 10 + p % 10;
        peso = peso == 2 ? 1 : 2;
    }
    // The outer modulo covers a sum that is already a multiple of ten: "00571234510912345678" sums
    // to 80, and 10 - 0 must come out as the single digit 0, not as "10".
    return std::to_string((10 - soma % 10) % 10);
}

// GoogleTest builds a new fixture for each test, so changes to the beneficiary, the layout or the
// title list stay inside one test. The expected records depend on the values set here: agency 57
// (padded to 0057), no agency digit, account 12345 with digit 6.
class Itau : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobItau);
        PreencherBeneficiario(b.Cedente, "57", "", "12345", "6");
    }
    // The title joins the list of the shared object and goes into the next file written, so record
    // indexes in the tests follow the order of these calls. The amount of 150,75 appears in the
    // records as 15075, in cents.
    TREZoTitulo& Titulo(const std::string& carteira, const std::string& nn) {
        return TituloComSacado(b, carteira, nn, "150,75");
    }
    // A title with every branch of the CNAB 400 records 1, 2, 3 and 5.
    TREZoTitulo& TituloCompleto() {
        // The dates are chosen around the due date of 20/05/2024: interest and fine start the day
        // after, the discounts end before it, each earlier than the last, and protest on 30/05
        // gives the count of 10 days that the records carry.
        TREZoTitulo& t = Titulo("109", "12345678");
        t.Sacado().Email = "jose@exemplo.com.br";
        TREZoSacadoAvalista& av = t.Sacado().SacadoAvalista();
        av.Pessoa = pFisica;
        av.NomeAvalista = "Maria Souza";
        av.CNPJCPF = "111.444.777-35";
        av.Logradouro = "Rua B";
        av.Numero = "20";
        av.Complemento = "casa";
        av.Bairro = "Trindade";
        av.CEP = "88040-000";
        av.Cidade = "Florianópolis";
        av.UF = "SC";
        t.ValorMoraJuros = rtl::Currency::FromDouble(0.05);
        t.DataMoraJuros = EncodeDate(2024, 5, 21);
        t.ValorDesconto = rtl::StrToCurr("5,00");
        t.DataDesconto = EncodeDate(2024, 5, 15);
        t.ValorDesconto2 = rtl::StrToCurr("3,00");
        t.DataDesconto2 = EncodeDate(2024, 5, 10);
        t.ValorDesconto3 = rtl::StrToCurr("1,00");
        t.DataDesconto3 = EncodeDate(2024, 5, 5);
        t.PercentualMulta = rtl::Currency::FromDouble(2.0);
        t.DataMulta = EncodeDate(2024, 5, 21);
        t.CodigoNegativacao = PROTESTAR;
        t.SetDataProtesto(EncodeDate(2024, 5, 30));
        return t;
    }
    // Writes the titles now in the list and returns the whole file as one string, built from
    // pointer and size since the stream's memory has no terminator. The layout in force also picks
    // the suffix of the sample's name, so the two formats do not share a name.
    std::string Remessa(const std::string& nome, int numero = 7) {
        rtl::TMemoryStream m;
        b.GerarRemessaStream(numero, m);
        std::string texto(m.Memory(), static_cast<size_t>(m.Size()));
        rtl::teste::GuardarAmostra("boleto/itau", nome + (b.LayoutRemessa == c240 ? "-cnab240" : "-cnab400") + ".rem",
                                   texto);
        return texto;
    }
    // The CNAB 400 header carries the day of writing, so that field has to be compared with the
    // current date and not with a literal.
    std::string Hoje(const char* formato) { return rtl::FormatDateTime(formato, rtl::Date()); }
    TREZoBoleto b;
};

TEST_F(Itau, DigitoCampoLivreECamposImpressos) {
    struct Caso {
        const char* carteira;
        const char* nn;
        const char* entrada;
        const char* impresso;
        const char* livre;
    } casos[] = {
        // The carteiras whose digit leaves agency and account out.
        {"112", "123", "11200000123", "112/00000123-", "11200000123"},
        {"112", "12345678", "11212345678", "112/12345678-", "11212345678"},
        {"168", "1", "16800000001", "168/00000001-", "16800000001"},
        // Every other carteira.
        {"109", "12345678", "00571234510912345678", "109/12345678-", "10912345678"},
        {"175", "42", "00571234517500000042", "175/00000042-", "17500000042"},
    };
    // For carteiras 112 and 168 the digit covers only carteira and number, 11 digits. For the
    // others agency and account come first, as in 0057 + 12345 + 109 + 12345678, which makes 20
    // digits; the account's own digit 6 is left out.
    for (const auto& c : casos) {
        TREZoTitulo& t = Titulo(c.carteira, c.nn);
        TREZoBancoItau& l = dynamic_cast<TREZoBancoItau&>(b.Banco.Layout());
        EXPECT_EQ(l.ComporCarteiraNossoNumero(t), c.entrada) << c.carteira;
        const std::string digito = Mod10(c.entrada);
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), digito) << c.carteira;
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), c.impresso + digito) << c.carteira;
        // The free field must have 25 digits: carteira 3, number 8, its digit 1, agency 4, account
        // 5, account digit 1 and three zeros.
        EXPECT_EQ(l.MontarCampoLivre(t), std::string(c.livre) + digito + "0057123456" + "000") << c.carteira;
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        EXPECT_EQ(cb.substr(0, 4), "3419");
        // The free field starts after 19 digits of the bar code: bank 3, currency 1, check digit
        // 1, due-date factor 4 and amount 10.
        EXPECT_EQ(cb.substr(19), std::string(c.livre) + digito + "0057123456000");
        // The printed line has 47 digits plus three dots and four spaces, hence 54 characters.
        EXPECT_EQ(b.Banco.MontarLinhaDigitavel(cb, t).size(), 54u);
    }
    // The Part's own examples.
    TREZoTitulo& t = Titulo("109", "12345678");
    // This digit is a literal, so an error made both in the layout and in the Mod10 above would
    // still show here.
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "109/12345678-0");
    EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(t), "1091234567800057123456000");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0057/12345-6");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagar preferencialmente nas agencias do BANCO ITAU SA");
}

TEST_F(Itau, EntradaRecusada) {
    TREZoTitulo& t = Titulo("109", "1");
    try {
        t.SetNossoNumero("123456789");
        FAIL() << "nosso número de 9 dígitos aceito";
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Tamanho Máximo do Nosso Número é: 8");
    }
    // One-digit codes and codes with two digits are both accepted, so "9" and "09" pass alike,
    // while "4" below is refused.
    for (const char* aceito : {"1", "2", "3", "5", "9", "09", "19", "05"}) EXPECT_NO_THROW(t.SetCodigoMora(aceito));
    try {
        t.SetCodigoMora("4");
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Código de Mora/Juros informado não é permitido para este banco!");
    }
    // An account digit of two makes a free field of 26 digits: the engine
    // refuses the bar code instead of handing out 45 digits.
    b.Cedente.ContaDigito = "12";
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
    // Restored so that the check after it varies the agency digit alone.
    b.Cedente.ContaDigito = "6";
    // A missing agency digit is accepted.
    b.Cedente.AgenciaDigito.clear();
    EXPECT_NO_THROW(b.Banco.Layout().ValidarDigitoAgencia());
}

TEST_F(Itau, Especies) {
    // The same species can have a code in one layout and none in the other: CT is 06 only in CNAB
    // 400 and CTR only in CNAB 240, and each falls back to 99 elsewhere. Case and surrounding
    // spaces do not matter, and an unknown species also gives 99.
    struct Caso { TREZoLayoutRemessa f; const char* especie; const char* codigo; } casos[] = {
        {c240, "ctr", "06"}, {c400, "ctr", "99"}, {c400, "CT", "06"},  {c400, " CT ", "06"}, {c240, "CT", "99"},
        {c240, "BDP", "18"}, {c400, "BDP", "99"}, {c240, "cps", "17"}, {c400, "PS", "17"},   {c400, "DM", "01"},
        {c240, "nd", "13"},  {c400, "XX", "99"}};
    TREZoTitulo& t = Titulo("109", "1");
    for (const auto& c : casos) {
        b.LayoutRemessa = c.f;
        t.EspecieDoc = c.especie;
        EXPECT_EQ(b.Banco.Layout().GetCodigoEspecieDocumento(t), c.codigo) << c.especie << " " << int(c.f);
    }
}

// The CNAB 400 file of three titles: one with fine, PIX, e-mail, guarantor,
// discounts and protest; one of direct collection with two messages; one
// with negativation and the messages in the sacador field.
TEST_F(Itau, Remessa400CampoACampo) {
    // The PIX key belongs to the beneficiary, not to a title, so both titles of carteira 109 get a
    // record 3. The direct-collection title gets none.
    b.Cedente.PIX.Chave = "chave@pix.com.br";
    TREZoTitulo& a = TituloCompleto();
    TREZoTitulo& d = Titulo("102", "42");
    // The direct title has a fine too, yet no record 2 follows it: its records are 61 and 62
    // alone, as the count of ten below confirms.
    d.PercentualMulta = rtl::Currency::FromDouble(2.0);
    d.Mensagem().Add("Não receber após o vencimento");
    d.Mensagem().Add("Juros de 1% ao mês");
    d.Sacado().SacadoAvalista().NomeAvalista = "Maria Souza";
    d.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
    TREZoTitulo& n = Titulo("109", "7");
    n.Sacado().Pessoa = pJuridica;
    n.Sacado().CNPJCPF = "11.444.777/0001-61";
    n.CodigoNegativacao = NEGATIVAR;
    n.SetDataNegativacao(EncodeDate(2024, 6, 4));
    // Instruction 94 turns the guarantor field into a message field, and it also takes the place
    // of the negativation code 66 that an empty instruction would give.
    n.Instrucao1 = "94";
    n.Mensagem().Add("  Pagável em qualquer banco  ");
    n.Mensagem().Add("até o vencimento");

    const std::string texto = Remessa("tres-titulos");
    const auto r = Registros(texto);
    ASSERT_EQ(r.size(), 10u);   // header, 1 2 3 5, 61 62, 1 3, trailer
    // The size is in bytes, so a record with É or Ã reaches 400 only if the accent takes one byte.
    // Two-byte UTF-8 would push the fields after it to the right.
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);

    // Each entry is a position counted from 1, a width and the expected text. The entries follow
    // one another without a gap up to column 400, so a new field must take its columns from a
    // neighbour.
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 4, "0057"}, {31, 2, "00"},
                          {33, 5, "12345"}, {38, 1, "6"}, {39, 8, B(8)}, {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)},
                          {77, 3, "341"}, {80, 15, E("BANCO ITAU SA", 15)}, {95, 6, Hoje("ddmmyy")},
                          {101, 294, B(294)}, {395, 6, "000001"}},
                   "header");
    // This is the start of interest, not of the fine, although both fall on the same day here.
    // CampoSacadorEInstrucoes gets the same date from a title without a fine.
    const std::string mora = "210524";
    // With a guarantor present, columns 2 to 17 hold type 03 and the guarantor's CPF instead of
    // the beneficiary's document; the third title, without one, shows 02 and the beneficiary's
    // CNPJ. Instruction 81 comes from the protest code, as the title's own instruction is empty.
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 2, "03"}, {4, 14, "00011144477735"}, {18, 4, "0057"}, {22, 2, "00"},
                          {24, 5, "12345"}, {29, 1, "6"}, {30, 4, B(4)}, {34, 4, "0000"}, {38, 25, E("SEU-1", 25)},
                          {63, 8, "12345678"}, {71, 13, Z(13)}, {84, 3, "109"}, {87, 21, B(21)}, {108, 1, "I"},
                          {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("15075", 13)},
                          {140, 3, "341"}, {143, 5, "00000"}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"},
                          {157, 2, "81"}, {159, 2, "00"}, {161, 13, D("5", 13)}, {174, 6, "150524"},
                          {180, 13, D("500", 13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
                          {221, 14, "00012345678909"}, {235, 30, E(L1("JOSÉ DA SILVA"), 30)}, {265, 10, B(10)},
                          {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                          {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"},
                          {352, 40, E("MARIA SOUZA", 30) + B(4) + mora}, {392, 2, "10"}, {394, 1, " "},
                          {395, 6, "000002"}},
                   "detalhe 1");
    // The fine is a percentage with two decimals, so 2% is written as 200. Its date has a
    // four-digit year, unlike the six-digit dates of record 1.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 1, "2"}, {3, 8, "21052024"}, {11, 13, D("200", 13)}, {24, 371, B(371)},
                          {395, 6, "000003"}},
                   "multa 2");
    ConferirLayout(r[3], {{1, 1, "3"}, {2, 77, E("CHAVE@PIX.COM.BR", 77)}, {79, 64, B(64)}, {143, 252, B(252)},
                          {395, 6, "000004"}},
                   "PIX 3");
    // Record 1 has room for the first discount only. The second (3,00 until 10/05) and the third
    // (1,00 until 05/05) travel here, after the guarantor's address.
    ConferirLayout(r[4], {{1, 1, "5"}, {2, 120, E("JOSE@EXEMPLO.COM.BR", 120)}, {122, 2, "01"},
                          {124, 14, "00011144477735"}, {138, 40, E("RUA B 20 CASA", 40)}, {178, 12, E("TRINDADE", 12)},
                          {190, 8, "88040000"}, {198, 15, E(L1("FLORIANÓPOLIS"), 15)}, {213, 2, "SC"},
                          {215, 139, B(139)}, {354, 6, "100524"}, {360, 13, D("300", 13)}, {373, 6, "050524"},
                          {379, 13, D("100", 13)}, {392, 3, B(3)}, {395, 6, "000005"}},
                   "e-mail 5");
    // Carteira 102 is outside the 112 and 168 group, so agency and account enter the digit. The
    // products add up to 45 and the digit is 5.
    const std::string dDireta = Mod10("0057" "12345" "102" "00000042");
    // The two CPFs are padded on opposite sides: the payer's gets zeros on the left, while the
    // guarantor's at column 349 starts at once and has its four zeros on the right.
    ConferirLayout(r[5], {{1, 2, "61"}, {3, 4, "0057"}, {7, 2, "00"}, {9, 5, "12345"}, {14, 1, "6"},
                          {15, 3, "102"}, {18, 8, "00000042"}, {26, 1, dDireta}, {27, 1, "0"}, {28, 4, "R$  "},
                          {32, 13, D("15075", 13)}, {45, 10, E("SEU-1", 10)}, {55, 6, "200524"}, {61, 2, "01"},
                          {63, 1, "N"}, {64, 6, "010524"}, {70, 2, "01"}, {72, 15, "000012345678909"},
                          {87, 30, E(L1("JOSÉ DA SILVA"), 30)}, {117, 9, B(9)}, {126, 40, E("RUA A 10 AP 1", 40)},
                          {166, 12, E("CENTRO", 12)}, {178, 8, "88000100"}, {186, 15, E(L1("FLORIANÓPOLIS"), 15)},
                          {201, 2, "SC"}, {203, 30, E("MARIA SOUZA", 30)}, {233, 4, B(4)},
                          {237, 55, E("PAGAR PREFERENCIALMENTE NAS AGENCIAS DO BANCO ITAU SA", 55)}, {292, 55, B(55)},
                          {347, 2, "01"}, {349, 15, "111444777350000"}, {364, 31, B(31)}, {395, 6, "000006"}},
                   "direta 61");
    // Record 62 has five message fields of 69 columns. Each message takes one of them, in order,
    // and the two unused-message-free rows of this title leave the last three blank.
    ConferirLayout(r[6], {{1, 2, "62"}, {3, 69, E(L1("NÃO RECEBER APÓS O VENCIMENTO"), 69)},
                          {72, 69, E("JUROS DE 1% AO M" + L1("Ê") + "S", 69)}, {141, 69, B(69)}, {210, 69, B(69)},
                          {279, 69, B(69)}, {348, 47, B(47)}, {395, 6, "000007"}},
                   "mensagens 62");
    // The third title: company payer, no guarantor, negativation 15 days
    // after the due date, instruction 94 with the messages.
    ConferirCampos(r[7], {{2, "02"}, {4, "11222333000181"}, {157, "94"}, {219, "02"}, {221, "11444777000161"},
                          {352, E(L1("PAGÁVEL EM QUALQUER BANCO ATÉ O"), 30) + B(10)}, {392, "15"}, {395, "000008"}},
                   "detalhe negativação");
    EXPECT_EQ(r[8].substr(0, 1), "3");
    // The sequence number counts all records, header and trailer included, so the trailer's number
    // equals the number of records in the file.
    ConferirLayout(r[9], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000010"}}, "trailer");

    // The writer leaves the titles as they were, and writing again gives the same file.
    EXPECT_EQ(a.Instrucao1, "");
    // The file carries this text in capitals, and the third title's message trimmed and joined.
    // Those changes must stay in the records, or a second file would be built from altered titles.
    EXPECT_EQ(d.Mensagem()[0], "Não receber após o vencimento");
    EXPECT_EQ(n.Mensagem()[0], "  Pagável em qualquer banco  ");
    // The second run has a different sample name but the same titles and file number, so any
    // difference in the text would come from state left behind by the first run.
    EXPECT_EQ(Remessa("tres-titulos-de-novo"), texto);
}

// Columns 352 to 391 have three shapes. With 94 in either instruction they hold the messages and
// ten blanks, even when interest is set; with 93, the messages, four blanks and the interest date;
// otherwise the guarantor's name, four blanks and the date, or 000000 without interest.
TEST_F(Itau, CampoSacadorEInstrucoes) {
    struct Caso {
        const char* i1;
        const char* i2;
        bool mora;
        std::string esperado;
        const char* instrucao;
    } casos[] = {
        {"94", "", true, E("MENSAGEM UM MENSAGEM DOIS", 30) + B(10), "94"},
        {"", "94", false, E("MENSAGEM UM MENSAGEM DOIS", 30) + B(10), "00"},
        {"93", "", true, E("MENSAGEM UM MENSAGEM DOIS", 30) + B(4) + "210524", "93"},
        {"", "", true, E("MARIA SOUZA", 30) + B(4) + "210524", "00"},
        {"", "", false, E("MARIA SOUZA", 30) + B(4) + "000000", "00"},
    };
    for (const auto& c : casos) {
        // The previous title must go, or record 1 would still be that of the first case. Clearing
        // destroys the titles, so a reference taken in an earlier pass must not be used again.
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo("109", "1");
        t.Instrucao1 = c.i1;
        t.Instrucao2 = c.i2;
        t.Mensagem().Add("Mensagem um");
        t.Mensagem().Add("Mensagem dois");
        t.Sacado().SacadoAvalista().NomeAvalista = "Maria Souza";
        if (c.mora) {
            t.ValorMoraJuros = rtl::Currency::FromDouble(0.10);
            t.DataMoraJuros = EncodeDate(2024, 5, 21);
        }
        const auto r = Registros(Remessa("sacador"));
        // The offset 351 counts from 0 and is column 352 of the layout; likewise 156 below is
        // column 157. A 94 given only as second instruction changes this field but leaves the
        // first instruction at 00.
        EXPECT_EQ(r[1].substr(351, 40), c.esperado) << c.i1 << "/" << c.i2;
        EXPECT_EQ(r[1].substr(156, 2), c.instrucao) << c.i1 << "/" << c.i2;
    }
}

TEST_F(Itau, ProtestoENegativacao) {
    struct Caso {
        uint8_t codigo;
        int diasProtesto, diasNegativacao, tipoDias;
        const char* instrucao;
        const char* dias;
    } casos[] = {
        {PROTESTAR, 10, 0, 0, "81", "10"},          // calendar days
        {PROTESTAR_UTEIS, 0, 0, 1, "00", "00"},     // no protest date
        {NEGATIVAR, 0, 15, 0, "66", "15"},          // negativation: its days
        {DEVOLVER, 10, 0, 0, "81", "00"},           // code 3: no days
        {NAO_NEGATIVAR, 10, 0, 0, "81", "00"},      // code 8: no days
        {PROTESTAR, 10, 0, 1, "82", "10"},          // business days
    };
    for (const auto& c : casos) {
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo("109", "1");
        t.TipoDiasProtesto = static_cast<uint8_t>(c.tipoDias);
        t.CodigoNegativacao = c.codigo;
        // Dates are set as offsets from the due date. A zero in the table leaves the date unset,
        // which is how the PROTESTAR_UTEIS row reaches instruction 00.
        if (c.diasProtesto) t.SetDataProtesto(t.GetVencimento() + c.diasProtesto);
        if (c.diasNegativacao) t.SetDataNegativacao(t.GetVencimento() + c.diasNegativacao);
        const auto r = Registros(Remessa("protesto"));
        EXPECT_EQ(r[1].substr(156, 2), c.instrucao) << int(c.codigo);
        // Day counts are compared on the calendar-day rows. There only PROTESTAR and NEGATIVAR
        // carry a count, 10 and 15; DEVOLVER and NAO_NEGATIVAR keep instruction 81 but write 00.
        if (c.tipoDias == 0) {
            EXPECT_EQ(r[1].substr(391, 2), c.dias) << int(c.codigo);
        }
    }
    // A count of days wider than the field is refused and no file is left.
    b.ListadeBoletos.clear();
    TREZoTitulo& t = Titulo("109", "1");
    t.CodigoNegativacao = PROTESTAR;
    // The field has two digits, so 99 is the most it can hold. The error's prefix is the title's
    // number padded to eight digits, which tells the user which title of a batch to correct.
    t.SetDataProtesto(t.GetVencimento() + 120);
    // GerarRemessa writes to disk, unlike the stream used by Remessa, so the absence of the file
    // can be checked in the fixture's temporary folder.
    b.DirArqRemessa = dir_;
    b.NomeArqRemessa = "recusada.rem";
    try {
        b.GerarRemessa(1);
        FAIL() << "120 dias de protesto aceitos";
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "[00000001] Quantidade de dias para protesto excede o máximo permitido");
    }
    EXPECT_FALSE(rtl::FileExists(Path("recusada.rem")));
}

TEST_F(Itau, Remessa240CampoACampo) {
    // Without this line the file would have records of 400 columns, as in the tests that leave the
    // layout alone.
    b.LayoutRemessa = c240;
    TituloCompleto();
    TREZoTitulo& n = Titulo("109", "7");
    n.CodigoNegativacao = NEGATIVAR;
    n.SetDataNegativacao(EncodeDate(2024, 6, 4));
    // The write-off falls 30 days after the due date, 20/05 to 19/06, and column 224 of segment P
    // shows it as 1 followed by 30. The first title has no such date and writes 0 and 00.
    n.DataBaixa = EncodeDate(2024, 6, 19);
    const std::string texto = Remessa("dois-titulos");
    const auto r = Registros(texto);
    // Only the first title has a fine and further discounts, so only it gets a segment R: two
    // headers, three segments, two segments and two trailers.
    ASSERT_EQ(r.size(), 9u);   // file and batch headers, P Q R, P Q, batch and file trailers
    for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
    ConferirCampos(r[0], {{1, "3410000"}, {33, B(20)}, {53, "00057"}, {58, " "}, {59, "000000012345"}, {71, " "},
                          {72, "6"}, {103, E("BANCO ITAU SA", 30)}, {164, "040"}, {167, "00000"}, {172, B(54)},
                          {226, "000"}, {229, B(12)}},
                   "header do arquivo");
    ConferirCampos(r[1], {{14, "030"}, {34, B(20)}, {54, "00057"}, {59, " "}, {60, "000000012345"}, {72, " "},
                          {73, "6"}},
                   "header do lote");
    // Here the number is followed by its digit, 0 for 109/12345678 as in the digit test. Column
    // 221 says 1 for protest, with its 10 days after it; the second title has 7 for negativation
    // and 15.
    ConferirLayout(r[2], {{1, 3, "341"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "0"}, {19, 4, "0057"}, {23, 1, " "}, {24, 7, Z(7)}, {31, 5, "12345"},
                          {36, 1, " "}, {37, 1, "6"}, {38, 3, "109"}, {41, 8, "12345678"}, {49, 1, "0"}, {50, 8, B(8)},
                          {58, 5, Z(5)}, {63, 10, E("NF123", 10)}, {73, 5, B(5)}, {78, 8, "20052024"},
                          {86, 15, D("15075", 15)}, {101, 5, Z(5)}, {106, 1, "0"}, {107, 2, "01"}, {109, 1, "N"},
                          {110, 8, "01052024"}, {118, 1, "0"}, {119, 8, "21052024"}, {127, 15, D("5", 15)},
                          {142, 1, "0"}, {143, 8, "15052024"}, {151, 15, D("500", 15)}, {166, 15, Z(15)},
                          {181, 15, Z(15)}, {196, 25, E("SEU-1", 25)}, {221, 1, "1"}, {222, 2, "10"}, {224, 1, "0"},
                          {225, 2, "00"}, {227, 13, Z(13)}, {240, 1, " "}},
                   "P");
    // Names and addresses keep the case they were typed in, whereas the CNAB 400 records put the
    // same text in capitals.
    ConferirLayout(r[3], {{1, 3, "341"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "1"}, {19, 15, "000012345678909"}, {34, 30, E(L1("José da Silva"), 30)},
                          {64, 10, B(10)}, {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)},
                          {129, 8, "88000100"}, {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "1"},
                          {155, 15, "000011144477735"}, {170, 30, E("Maria Souza", 30)}, {200, 10, B(10)},
                          {210, 3, "000"}, {213, 28, B(28)}},
                   "Q");
    // The first discount is already in segment P, so this one starts with the second and goes on
    // to the third. The fine follows as type 2 with 2% written as 200.
    ConferirLayout(r[4], {{1, 3, "341"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "0"}, {19, 8, "10052024"}, {27, 15, D("300", 15)}, {42, 1, "0"},
                          {43, 8, "05052024"}, {51, 15, D("100", 15)}, {66, 1, "2"}, {67, 8, "21052024"},
                          {75, 15, D("200", 15)}, {90, 10, B(10)}, {100, 40, B(40)}, {140, 60, B(60)},
                          {200, 8, Z(8)}, {208, 8, Z(8)}, {216, 1, " "}, {217, 12, Z(12)}, {229, 2, B(2)},
                          {231, 1, "0"}, {232, 9, B(9)}},
                   "R");
    // Second title: negativation (code 7) days and the write-off days.
    ConferirCampos(r[5], {{9, "00004P"}, {41, "00000007"}, {221, "7"}, {222, "15"}, {224, "130"}}, "P 2");
    ConferirCampos(r[6], {{9, "00005Q"}, {18, "1"}}, "Q 2");
    // The batch counts its own header, five segments and trailer, which gives 7, then 2 titles and
    // the total of 301,50, twice 150,75.
    ConferirCampos(r[7], {{1, "34100015"}, {18, "000007"}, {24, "000002"}, {30, D("30150", 17)}}, "trailer do lote");
    // The file trailer has one batch and nine records: the seven of the batch plus the file's
    // header and trailer.
    ConferirCampos(r[8], {{1, "34199999"}, {18, "000001"}, {24, "000009"}}, "trailer do arquivo");
    // A second file numbers from 1 again.
    const auto r2 = Registros(Remessa("dois-titulos-de-novo"));
    // The first file used numbers 1 to 5 for its segments. If the layout's counters were not reset
    // between files, this segment would be 00006 and the batch count below would be too high.
    EXPECT_EQ(r2[2].substr(8, 5), "00001");
    EXPECT_EQ(r2[7].substr(17, 6), "000007");
}

TEST_F(Itau, SegmentoRSoComMovimentoEValores) {
    b.LayoutRemessa = c240;
    // Segment R needs both a value and the right movement. Kind 0 without a fine has none, and
    // kinds 1 and 3 have none even with a fine, while kind 9, written as movement 01 in this
    // layout, gets one. No fine date is set, so that field is all zeros.
    struct Caso { TREZoTipoOcorrencia tipo; double multa; bool temR; const char* dataMulta; } casos[] = {
        {0, 0, false, ""}, {0, 2.0, true, "00000000"}, {1, 2.0, false, ""}, {3, 2.0, false, ""}, {9, 2.0, true, "00000000"}};
    for (const auto& c : casos) {
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo("109", "1");
        t.OcorrenciaOriginal.Tipo = c.tipo;
        t.PercentualMulta = rtl::Currency::FromDouble(c.multa);
        const auto r = Registros(Remessa("segmento-r"));
        // Six records are the two headers, P, Q and the two trailers; R makes seven. An ASSERT is
        // needed here because r[4] is read as segment R right after.
        ASSERT_EQ(r.size(), c.temR ? 7u : 6u) << c.tipo;
        if (c.temR) {
            EXPECT_EQ(r[4].substr(66, 8), c.dataMulta);
        }
    }
}

TEST_F(Itau, CodigosDeRemessa) {
    struct Caso { TREZoTipoOcorrencia tipo; const char* c400; const char* c240; } casos[] = {
        {1, "02", "02"}, {9, "09", "01"}, {10, "18", "18"}, {12, "01", "10"}, {18, "08", "01"}, {33, "31", "01"},
        {90, "71", "01"}, {0, "01", "01"}, {5, "01", "01"}};
    // One reference serves both layouts: the codes are looked up by the LayoutRemessa in force at
    // the time of the call. Kinds without a code of their own, such as 0 and 5, give 01, and CNAB
    // 240 does so for more kinds than CNAB 400.
    TREZoBancoClass& l = b.Banco.Layout();
    for (const auto& c : casos) {
        b.LayoutRemessa = c400;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(c.tipo), c.c400) << c.tipo;
        b.LayoutRemessa = c240;
        EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(c.tipo), c.c240) << c.tipo;
    }
    // Codes and kinds do not round-trip for every code.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(18), 11);
    // Code 18 is written for kind 10 but reads back as 11, while code 10, written for kind 12 in
    // CNAB 240, does return to 12. An unknown code such as 99 gives kind 0.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(10), 12);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(49), 43);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(99), 0);
}

TEST_F(Itau, TabelasDeRetorno) {
    // The cast is needed for the liquidation and species lookups, which the Itaú class adds to the
    // interface it inherits.
    TREZoBancoItau& l = dynamic_cast<TREZoBancoItau&>(b.Banco.Layout());
    // A code is read differently in each layout: 74 is kind 303 in CNAB 400 and 200 in CNAB 240. A
    // code that one layout does not know becomes 218, and the description then says 02, the code
    // of that kind, instead of the code read.
    ConferirOcorrencias(b, {
        {c400, 74, 303, "74-Instrução de Negativação Expressa Rejeitada"},
        {c240, 74, 200, "74-Instrução de Negativação Expressa Rejeitada"},
        {c400, 7, 208, "07-Liquidação Parcial – Cobrança Inteligente"},
        {c240, 7, 218, "02-Entrada Confirmada"},
        {c240, 94, 150, "94-Confirma Recebimento de Instrução de não Negativar"},
        {c400, 94, 218, "02-Entrada Confirmada"},
        {c400, 6, 205, "06-Liquidação Normal"},
        {c240, 93, 271, "93-Tarifa Mensal de Exclusão de Negativação Expressa Por Liquidação"},
    });
    b.LayoutRemessa = c400;
    EXPECT_EQ(l.TipoOcorrenciaToCod(303), "74");
    EXPECT_EQ(l.TipoOcorrenciaToCod(9), "02");
    // The text depends on kind and code together: code 1 has its own text under 246 but not under
    // 205. A pair not in the tables gives the code, padded to at least two digits, and "Outros
    // Motivos".
    struct Motivo { TREZoTipoOcorrencia tipo; int codigo; const char* texto; } motivos[] = {
        {97, 1313, "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA"},
        {97, 5, "05 - Outros Motivos"},
        {247, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
        {193, 3, "AG. COBRADORA -NÃO FOI POSSÍVEL ATRIBUIR A AGÊNCIA PELO CEP OU CEP INVÁLIDO"},
        {202, 6, "NOSSO NÚMERO IGUAL A ZEROS"},
        {246, 1, "CEP SEM ATENDIMENTO DE PROTESTO NO MOMENTO"},
        {205, 1, "01 - Outros Motivos"},
        {201, 3103, "INSUFICIENCIA DE DADOS NO MODELO 4006"},
        {218, 1234, "1234 - Outros Motivos"},   // the whole code, not its first two digits
    };
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    // Letter case and spaces around the code are ignored, and an unknown code gives an empty text
    // rather than an error.
    EXPECT_EQ(l.CodigoLiquidacaoToDescricao("bl"), "ITAÚ BANKLINE");
    EXPECT_EQ(l.CodigoLiquidacaoToDescricao(" B7 "), "OUTROS BANCOS – ARQUIVO ELETRÔNICO");
    EXPECT_EQ(l.CodigoLiquidacaoToDescricao("ZZ"), "");
    EXPECT_EQ(l.CodigoToEspecieDocumento(0), "99");
    EXPECT_EQ(l.CodigoToEspecieDocumento(17), "PS");
    EXPECT_EQ(l.CodigoToEspecieDocumento(10), "DV");
}

// A CNAB 400 return made from the reading table.
std::string RetornoItau400(const std::string& agencia = "0057") {
    std::string t;
    auto linha = [&](const Linha& l) { t += l.s + "\r\n"; };
    // The agency is a parameter so that a test can produce a file of another beneficiary with the
    // rest unchanged. Number 42 and the two dates of this header end up on the boleto object, not
    // on a title.
    linha(Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, agencia).Em(33, "12345").Em(38, "6")
              .Em(47, "COMERCIO AVILA LTDA").Em(77, "341").Em(80, "BANCO ITAU SA").Em(95, "200524")
              .Em(109, "00042").Em(114, "210524").Em(395, "000001"));
    // Amounts are in cents: 15175 received is the 150,75 of the title plus 1,00 of interest. The
    // carteira starts at column 83, one before its place in the remittance. The reasons at 378 are
    // pairs of digits: 00, 03, 00 and 12.
    linha(Linha(400).Em(1, "102").Em(4, "11222333000181").Em(38, "SEU-1").Em(63, "12345678").Em(83, "109")
              .Em(109, "06").Em(111, "200524").Em(117, "NF123").Em(147, "200524").Em(153, "0000000015075")
              .Em(166, "341").Em(169, "0057").Em(174, "01").Em(176, "0000000000250").Em(215, "0000000000001")
              .Em(228, "0000000000002").Em(241, "0000000000003").Em(254, "0000000015175").Em(267, "0000000000100")
              .Em(280, "0000000000004").Em(296, "210524").Em(325, "JOSE DA SILVA").Em(378, "00030012")
              .Em(393, "BL").Em(395, "000002"));
    // The PIX record has no title number of its own; it belongs to the detail just before it, so
    // it must stay in this place.
    linha(Linha(400).Em(1, "3").Em(2, "00020101021226830014br.gov.bcb.pix").Em(395, "000003"));
    // Bad and empty values are gathered here: a date of zeros, and a bank that is not a number.
    // Occurrence 25 has one reason of four characters at column 302, and the 99 at column 378 must
    // not be taken as a second one.
    linha(Linha(400).Em(1, "102").Em(63, "00000007").Em(83, "109").Em(109, "25").Em(111, "000000")
              .Em(166, "ABC").Em(302, "1313").Em(378, "99").Em(395, "000004"));
    linha(Linha(400).Em(1, "102").Em(63, "00000008").Em(83, "112").Em(109, "74").Em(174, "10").Em(395, "000005"));
    linha(Linha(400).Em(1, "102").Em(63, "00000009").Em(83, "112").Em(109, "07").Em(153, "0000000005000")
              .Em(254, "0000000005000").Em(395, "000006"));
    linha(Linha(400).Em(1, "9").Em(395, "000007"));
    return t;
}

TEST_F(Itau, LeRetorno400) {
    rtl::TMemoryStream m;
    m.WriteString(RetornoItau400());
    // The two readings of the clock enclose the call, so the processing date can be checked
    // without knowing its exact value.
    const rtl::TDateTime antes = rtl::Now();
    b.LerRetorno(&m);
    const rtl::TDateTime depois = rtl::Now();
    EXPECT_EQ(b.NumeroArquivo, 42);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 20));
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 21));
    // Reading replaces the beneficiary's name with the one in the file, which has no accents here.
    EXPECT_EQ(b.Cedente.Nome, "COMERCIO AVILA LTDA");
    // The file has four details. The PIX record adds to the first title and creates none,
    // otherwise this would be 5.
    ASSERT_EQ(b.QuantidadeTitulos(), 4);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(a.OcorrenciaOriginal.Descricao(), "06-Liquidação Normal");
    EXPECT_EQ(a.GetNossoNumero(), "12345678");
    EXPECT_EQ(a.GetCarteira(), "109");
    EXPECT_EQ(rtl::Trim(a.SeuNumero), "SEU-1");
    EXPECT_EQ(rtl::Trim(a.NumeroDocumento), "NF123");
    EXPECT_EQ(a.EspecieDoc, "DM");
    EXPECT_EQ(a.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.DataBaixa, EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("0,01"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("0,02"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("0,03"));
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("151,75"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::Currency::FromDouble(1.0));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("0,04"));
    EXPECT_EQ(a.Liquidacao.Banco, 341);
    EXPECT_EQ(a.Liquidacao.Agencia, "0057");
    EXPECT_EQ(a.CodigoLiquidacao, "BL");
    EXPECT_EQ(a.CodigoLiquidacaoDescricao, "ITAÚ BANKLINE");
    EXPECT_EQ(rtl::Trim(a.Sacado().NomeSacado), "JOSE DA SILVA");
    // Reason codes "00", "03", "00", "12": the non-zero ones, in order.
    ASSERT_EQ(a.MotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(a.MotivoRejeicaoComando()[0], "03");
    EXPECT_EQ(a.MotivoRejeicaoComando()[1], "12");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "03 - Outros Motivos");
    EXPECT_EQ(a.GetQrCode().EMV(), "00020101021226830014br.gov.bcb.pix");

    TREZoTitulo& g = *b.ListadeBoletos[1];   // payer's allegations: one 4-character reason
    EXPECT_EQ(g.OcorrenciaOriginal.Tipo, 97);
    ASSERT_EQ(g.MotivoRejeicaoComando().Count(), 1);
    EXPECT_EQ(g.MotivoRejeicaoComando()[0], "1313");
    EXPECT_EQ(g.DescricaoMotivoRejeicaoComando()[0], "SOLICITA A PRORROGAÇÃO DO VENCIMENTO PARA");
    // A bank field that cannot be read as a number gives -1, and the reading goes on with the
    // remaining titles.
    EXPECT_EQ(g.Liquidacao.Banco, -1);
    EXPECT_EQ(g.DataOcorrencia, 0);
    EXPECT_EQ(g.DataBaixa, 0);
    EXPECT_EQ(b.ListadeBoletos[2]->OcorrenciaOriginal.Tipo, 303);
    EXPECT_EQ(b.ListadeBoletos[2]->OcorrenciaOriginal.Descricao(), "74-Instrução de Negativação Expressa Rejeitada");
    EXPECT_EQ(b.ListadeBoletos[2]->EspecieDoc, "DV");
    EXPECT_EQ(b.ListadeBoletos[3]->OcorrenciaOriginal.Tipo, 208);
    // The titles of one reading share its time as their processing date.
    EXPECT_GE(a.DataProcessamento, antes);
    EXPECT_LE(a.DataProcessamento, depois);
    for (const auto& t : b.ListadeBoletos) EXPECT_EQ(t->DataProcessamento, a.DataProcessamento);
}

TEST_F(Itau, RetornoDeOutroBeneficiarioOuBanco) {
    rtl::TMemoryStream m;
    // Only the agency differs from the fixture's 0057, so the refusal must come from the
    // comparison with the beneficiary's data.
    m.WriteString(RetornoItau400("0099"));
    try {
        b.LerRetorno(&m);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Agencia: 0099 \\ Conta: 12345 do arquivo não correspondem aos dados do Cedente!");
    }
    // The refused file must leave the beneficiary as it was; the second reading below relies on
    // agency 0057 still being set.
    EXPECT_EQ(b.Cedente.GetAgencia(), "0057");
    std::string outro = RetornoItau400();
    // The header is the first line, so offset 76 from the start of the text is its column 77,
    // where the bank code stands.
    outro.replace(76, 3, "237");
    rtl::TMemoryStream m2;
    m2.WriteString(outro);
    try {
        b.LerRetorno(&m2);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Arquivo de retorno de banco diferente do Cedente");
    }
}

TEST_F(Itau, LeRetorno240ComAsPosicoesDoBanco) {
    std::string t;
    auto linha = [&](const Linha& l) { t += l.s + "\r\n"; };
    linha(Linha(240).Em(1, "34100000").Em(18, "2").Em(19, "11222333000181").Em(143, "2").Em(144, "20052024")
              .Em(158, "000042"));
    linha(Linha(240).Em(1, "34100011"));
    // Segment T opens a title and the U that follows completes it, so three segments give two
    // titles. The last T has no U and still counts.
    linha(Linha(240).Em(1, "34100013").Em(9, "00001").Em(14, "T").Em(16, "74").Em(38, "109").Em(58, "1").Em(41, "12345678")
              .Em(74, "20052024").Em(82, "000000000015075").Em(214, "06"));
    linha(Linha(240).Em(1, "34100013").Em(9, "00002").Em(14, "U").Em(16, "74"));
    linha(Linha(240).Em(1, "34100013").Em(9, "00003").Em(14, "T").Em(16, "07").Em(38, "112").Em(58, "1").Em(41, "00000001"));
    linha(Linha(240).Em(1, "34100015"));
    linha(Linha(240).Em(1, "34199999"));
    rtl::TMemoryStream m;
    m.WriteString(t);
    b.LerRetorno(&m);
    ASSERT_EQ(b.QuantidadeTitulos(), 2);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    // The test sets no layout, yet code 74 gives 200, the CNAB 240 kind, and not 303: the format
    // is taken from the file itself. In the same way code 07 of the second title falls back to
    // 218.
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, 200);
    EXPECT_EQ(a.OcorrenciaOriginal.Descricao(), "74-Instrução de Negativação Expressa Rejeitada");
    EXPECT_EQ(a.GetCarteira(), "109");
    EXPECT_EQ(a.GetNossoNumero(), "12345678");
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando()[0], "06 - Outros Motivos");
    EXPECT_EQ(b.ListadeBoletos[1]->OcorrenciaOriginal.Tipo, 218);
}

}  // namespace
