/*
 * Exercises the Bradesco layout through the public boleto object: digits and printed fields, CNAB
 * 400 and 240 remittances, code tables, and a CNAB 400 return with PIX data. The fixture holds a
 * boleto with a fixed beneficiary; tests add titles to it, generate the file into memory and
 * compare records column by column. Expected values are literals worked out from the inputs, so a
 * change in the shared title data moves many of them at once. Several tests go through more than
 * one case on the same boleto and clear its titles in between, because leftovers would add
 * records.
 */
#include "payments/boleto/banks/REZoBancoBradesco.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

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


// Agency 1234-5, account 12345-6 and beneficiary code 4567890 recur in the expected columns,
// zero-filled to each field's width. The CEP is set with seven digits on purpose for the PIX
// check, which expects it back with its leading zero.
class Bradesco : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBradesco);
        TREZoCedente& c = b.Cedente;
        PreencherBeneficiario(c, "1234", "5", "12345", "6", "Comercio Avila Ltda");
        c.Convenio = "4567890";
        c.CodigoCedente = "4567890";
        c.Cidade = "São Paulo";
        c.CEP = "1310100";
    }
    // SeuNumero is overwritten with the text that the expected records carry at columns 38-62 of
    // the CNAB 400 detail, and carteira "9" appears there as 009 at 22-24.
    TREZoTitulo& Titulo(const std::string& nn, const std::string& valor = "100,00") {
        TREZoTitulo& t = TituloComSacado(b, "9", nn, valor);
        t.SeuNumero = "NF123";
        return t;
    }
    // Generates in memory, keeps a copy as a sample named after the layout in use, and returns the
    // same bytes. The length is taken from the stream, so the text does not depend on a
    // terminator. Set LayoutRemessa before the call, since both the content and the sample's name
    // follow it.
    std::string Remessa(const std::string& nome, int numero = 7) {
        rtl::TMemoryStream m;
        b.GerarRemessaStream(numero, m);
        std::string texto(m.Memory(), static_cast<size_t>(m.Size()));
        rtl::teste::GuardarAmostra("boleto/bradesco",
                                   nome + (b.LayoutRemessa == c240 ? "-cnab240" : "-cnab400") + ".rem", texto);
        return texto;
    }
    TREZoBoleto b;
};

// The remittance layouts hold a CPF/CNPJ in 14 digits: a payer, guarantor
// or beneficiary of an alphanumeric CNPJ stops the remittance naming whose
// it is, in CNAB 400 and 240 alike, and no file is written; its digits alone
// (another document) are never written in its place.
TEST_F(Bradesco, CNPJAlfanumericoParaARemessaPeloNome) {
    b.DirArqRemessa = Path("remessas");
    b.NomeArqRemessa = "alfanumerico.rem";
    // The same three cases run under both layouts, so the refusal cannot depend on the record
    // format chosen.
    for (const TREZoLayoutRemessa layout : {c400, c240}) {
        b.LayoutRemessa = layout;
        const struct {
            const char* quem;
            std::function<void()> preparar;
            // Only the start of the message is compared. For payer and guarantor it stops at
            // "(título ", before the part that identifies the title.
            const char* esperado;
        } casos[] = {
            {"pagador", [&] { Titulo("123").Sacado().CNPJCPF = "12.ABC.345/01DE-35"; },
             "O CNPJ 12.ABC.345/01DE-35 do pagador José da Silva (título "},
            {"avalista",
             [&] {
                 TREZoSacadoAvalista& a = Titulo("124").Sacado().SacadoAvalista();
                 a.NomeAvalista = "Avalista Ltda";
                 a.CNPJCPF = "12ABC34501DE35";
             },
             "O CNPJ 12ABC34501DE35 do avalista Avalista Ltda (título "},
            {"beneficiário",
             [&] {
                 Titulo("125");
                 b.Cedente.SetCNPJCPF("12.ABC.345/01DE-35");
             },
             "O CNPJ 12.ABC.345/01DE-35 do beneficiário é alfanumérico, e o leiaute da remessa só admite CPF/CNPJ de "
             "dígitos: a remessa não foi gerada."},
        };
        for (const auto& c : casos) {
            SCOPED_TRACE(c.quem);
            // Each case starts from no titles and a numeric beneficiary document. Without this the
            // previous case's title would still be in the remittance and could raise the error in
            // place of the one under test.
            b.LimparTitulos();
            b.Cedente.SetCNPJCPF("11.222.333/0001-81");
            c.preparar();
            try {
                b.GerarRemessa(7);
                // Reached only when no exception came; the test then records the failure and goes
                // on to the next case. An exception of another type is not caught here and fails
                // the test by itself.
                ADD_FAILURE() << "remittance written";
            } catch (const EREZoBoleto& e) {
                // rfind with position 0 matches only at the start of the text, so this is a prefix
                // test.
                EXPECT_EQ(std::string(e.what()).rfind(c.esperado, 0), 0u) << e.what();
                EXPECT_NE(std::string(e.what()).find("alfanumérico"), std::string::npos) << e.what();
            }
            // Goes through GerarRemessa, which writes to the configured folder, so that the
            // absence of the file can be checked as well as the error.
            EXPECT_FALSE(rtl::FileExists(Path("remessas/alfanumerico.rem")));
        }
    }
    b.Cedente.SetCNPJCPF("11.222.333/0001-81");
}

TEST_F(Bradesco, DigitoCampoLivreECamposImpressos) {
    // The digits agree with carteira 09 and the eleven-digit number weighted 2 to 7 from the
    // right, modulo 11. The 9 of the carteira contributes 63: number 123 adds 16 (79, remainder 2,
    // digit 9), 2 adds 4 (67, remainder 1, "P"), 7 adds 14 (77, remainder 0, "0") and 1 adds 2
    // (65, remainder 10, digit 1). The full-width 12345678901 sums 275, remainder 0.
    struct Caso { const char* nn; const char* digito; } casos[] = {
        {"123", "9"}, {"2", "P"}, {"7", "0"}, {"12345678901", "0"}, {"1", "1"}};
    for (const auto& c : casos) {
        TREZoTitulo& t = Titulo(c.nn);
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digito) << c.nn;
        const std::string nn = D(c.nn, 11);
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "09/" + nn + "-" + c.digito) << c.nn;
        // The free field is agency 4, carteira 2, number 11, account 7 and a closing zero: 25
        // digits, with no check digit among them.
        EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(t), "1234" "09" + nn + "0012345" "0") << c.nn;
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        // Bank 237 followed by the currency digit 9.
        EXPECT_EQ(cb.substr(0, 4), "2379");
        EXPECT_EQ(cb.size(), 44u);
    }
    TREZoTitulo& t = Titulo("1");
    try {
        // Twelve digits are refused when they are set on the title, before any field is built from
        // them.
        t.SetNossoNumero("123456789012");
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "Tamanho Máximo do Nosso Número é: 11");
    }
}

// Three titles: one with guarantor (CNPJ and name), three message lines,
// a fixed fine, interest by month, discounts and an NF-e key; one with a
// single message; one issued by the bank without a nosso número.
TEST_F(Bradesco, Remessa400CampoACampo) {
    // With a guarantor, columns 335-394 of the detail are taken, so this title needs record 2 for
    // its messages and record 7 for the guarantor's address.
    TREZoTitulo& a = Titulo("123", "300,00");
    a.MultaValorFixo = true;
    a.PercentualMulta = rtl::Currency::FromDouble(6.00);   // 6.00 on 300.00: 2 %
    a.CodigoMoraJuros = TAXA_MENSAL;
    a.ValorMoraJuros = rtl::Currency::FromDouble(3.0);     // 3 % a month on 300.00: 0.30 a day
    a.ValorDesconto = rtl::StrToCurr("12,34");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorDesconto2 = rtl::StrToCurr("2,00");
    a.DataDesconto2 = EncodeDate(2024, 5, 10);
    a.ValorDescontoPorDia = rtl::StrToCurr("0,50");
    // Five days after the due date of 20/05, which with the protest instruction gives 0605 at
    // column 157.
    a.SetDataProtesto(EncodeDate(2024, 5, 25));
    a.Mensagem().Add("Linha um");
    a.Mensagem().Add("Não receber após o vencimento");
    a.Mensagem().Add("linha três");
    TREZoSacadoAvalista& av = a.Sacado().SacadoAvalista();
    av.Pessoa = pJuridica;
    av.NomeAvalista = "Garantidora Sul S/A";
    av.CNPJCPF = "11.444.777/0001-61";
    av.Logradouro = "Av. Central";
    av.Numero = "500";
    av.Bairro = "Centro";
    av.CEP = "01310-100";
    av.Cidade = "São Paulo";
    av.UF = "SP";
    // The 44 digits of the key go after the 400 columns, which makes this detail 444 characters
    // long.
    a.AdicionarDadosNFe().ChaveNFe = "42240511222333000181550010000001231000001234";
    TREZoTitulo& m = Titulo("2");
    m.Mensagem().Add("Mensagem única");
    b.Cedente.ResponEmissao = tbCliEmite;
    const std::string texto = Remessa("tres-titulos");
    const auto r = Registros(texto);
    ASSERT_EQ(r.size(), 6u);   // header, 1 2 7, 1, trailer
    ConferirLayout(r[0], {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, D("4567890", 20)},
                          {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "237"}, {80, 15, E("BRADESCO", 15)},
                          {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 7, B(7)}, {108, 3, " MX"},
                          {111, 7, "0000007"}, {118, 277, B(277)}, {395, 6, "000001"}},
                   "header");
    // The triples tile the record from column 1 to 444 without a gap, so a shifted field shows up
    // at its own position. The fine reads 2 and 0200 at 66-70, that is 2.00 %, and the daily
    // discount of 0.50 is 50 at column 83.
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 19, Z(19)}, {21, 1, "0"}, {22, 3, "009"}, {25, 5, "01234"},
                          {30, 7, "0012345"}, {37, 1, "6"}, {38, 25, E("NF123", 25)}, {63, 3, "000"}, {66, 1, "2"},
                          {67, 4, "0200"}, {71, 11, "00000000123"}, {82, 1, "9"}, {83, 10, D("50", 10)}, {93, 1, "2"},
                          {94, 1, " "}, {95, 10, B(10)}, {105, 1, " "}, {106, 1, "2"}, {107, 2, B(2)}, {109, 2, "01"},
                          {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("30000", 13)}, {140, 8, Z(8)},
                          {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 4, "0605"},
                          {161, 13, D("30", 13)}, {174, 6, "150524"}, {180, 13, D("1234", 13)}, {193, 13, Z(13)},
                          {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                          {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A 10 AP 1 CENTRO", 40)},
                          {315, 12, B(12)}, {327, 8, "88000100"},
                          {335, 60, "011444777000161" + B(2) + E("GARANTIDORA SUL S/A", 43)}, {395, 6, "000002"},
                          {401, 44, "42240511222333000181550010000001231000001234"}},
                   "detalhe 1");
    // Opens with the second message line. The second discount, 10/05 and 2.00, travels here
    // because the detail has room for the first one only, and the third discount's columns are
    // zero.
    ConferirLayout(r[2], {{1, 1, "2"}, {2, 80, E("NAO RECEBER APOS O VENCIMENTO", 80)}, {82, 80, E("LINHA TRES", 80)},
                          {162, 80, B(80)}, {242, 80, B(80)}, {322, 6, "100524"}, {328, 13, D("200", 13)},
                          {341, 6, "000000"}, {347, 13, Z(13)}, {360, 7, B(7)}, {367, 3, "009"}, {370, 5, "01234"},
                          {375, 7, "0012345"}, {382, 1, "6"}, {383, 11, "00000000123"}, {394, 1, "9"},
                          {395, 6, "000003"}},
                   "mensagens 2");
    // Repeats the title's carteira, agency, account and number at 367-394 as record 2 does, and
    // carries the guarantor's address in place of the messages.
    ConferirLayout(r[3], {{1, 1, "7"}, {2, 45, E("AV. CENTRAL 500 CENTRO", 45)}, {47, 8, "01310100"},
                          {55, 20, E(L1("SÃO PAULO"), 20)}, {75, 2, "SP"}, {77, 290, B(290)}, {367, 3, "009"},
                          {370, 5, "01234"}, {375, 7, "0012345"}, {382, 1, "6"}, {383, 11, "00000000123"},
                          {394, 1, "9"}, {395, 6, "000004"}},
                   "sacador 7");
    // One message line and no guarantor: the line in 335-394, no record 2.
    ConferirCampos(r[4], {{71, "00000000002P"}, {66, "00000"}, {157, "0000"}, {174, "000000"},
                          {335, E(L1("MENSAGEM ÚNICA"), 60)}, {395, "000005"}},
                   "detalhe 2");
    // Without an invoice key the detail stops at 400 characters.
    EXPECT_EQ(r[4].size(), 400u);
    ConferirLayout(r[5], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000006"}}, "trailer");
    // The title keeps its messages as they were.
    EXPECT_EQ(a.Mensagem()[1], "Não receber após o vencimento");
    // Generating again gives the same text, so the first run left nothing behind in the titles or
    // in the record count.
    EXPECT_EQ(Remessa("tres-titulos-de-novo"), texto);

    // The bank issues: a title without a nosso número sends eleven zeros and "0".
    b.ListadeBoletos.clear();
    b.Cedente.ResponEmissao = tbBancoEmite;
    Titulo("0");
    const auto e = Registros(Remessa("banco-emite"));
    // Columns 71-82 in zero-based terms: index 70 is column 71. Column 93 is "1" when the bank
    // issues, against "2" for the beneficiary in the records above.
    EXPECT_EQ(e[1].substr(70, 12), Z(11) + "0");
    EXPECT_EQ(e[1].substr(92, 1), "1");
}

TEST_F(Bradesco, MultaEJurosDoDetalhe) {
    struct Caso {
        const char* valor;
        double multa;
        bool fixa;
        uint8_t codigoMora;
        double mora;
        const char* campoMulta;
        std::string campoMora;
    } casos[] = {
        {"100,00", 2.0, true, VALOR_POR_DIA, 0.15, "20200", D("15", 13)},
        {"100,00", 2.5, false, ISENTO, 9.0, "20250", Z(13)},
        {"300,00", 0, false, TAXA_MENSAL, 3.0, "00000", D("30", 13)},
        {"300,00", 0, false, VALOR_MENSAL, 9.0, "00000", D("30", 13)},
        {"200,00", 0, false, TAXA_DIARIA, 0.5, "00000", D("100", 13)},
    };
    for (const auto& c : casos) {
        // Cleared for every row, because the assertions read the record right after the header and
        // would otherwise keep seeing the first row's title.
        b.ListadeBoletos.clear();
        TREZoTitulo& t = Titulo("1", c.valor);
        t.PercentualMulta = rtl::Currency::FromDouble(c.multa);
        t.MultaValorFixo = c.fixa;
        t.CodigoMoraJuros = c.codigoMora;
        t.ValorMoraJuros = rtl::Currency::FromDouble(c.mora);
        const auto r = Registros(Remessa("multa-juros"));
        // Columns 66-70: the flag "2" with the percentage in four digits, or all zeros when there
        // is no fine.
        EXPECT_EQ(r[1].substr(65, 5), c.campoMulta) << c.valor << " " << c.multa;
        EXPECT_EQ(r[1].substr(160, 13), c.campoMora) << int(c.codigoMora);
    }
    // A fixed fine on a document of 0.00 is 0, not a division error.
    b.ListadeBoletos.clear();
    TREZoTitulo& t = Titulo("1", "0,00");
    t.MultaValorFixo = true;
    t.PercentualMulta = rtl::Currency::FromDouble(2.0);
    // The conversion of a fixed fine divides by the document value, so zero needs its own answer.
    // The reference cast throws if the selected layout is not a Bradesco one.
    EXPECT_EQ(dynamic_cast<TREZoBancoBradesco&>(b.Banco.Layout()).PercentualMultaRemessa(t), rtl::Currency());
}

TEST_F(Bradesco, Remessa240CampoACampo) {
    b.LayoutRemessa = c240;
    // The first title has a fine and a second discount, which call for segment R. The second has
    // neither, so it sends P and Q alone.
    TREZoTitulo& a = Titulo("123");
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.TipoDesconto2 = 1;
    a.ValorDesconto2 = rtl::StrToCurr("3,00");
    a.DataDesconto2 = EncodeDate(2024, 5, 10);
    // With SeuNumero empty, the title's reference at column 196 of segment P comes from the
    // document number.
    a.SeuNumero.clear();
    a.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
    a.Sacado().SacadoAvalista().NomeAvalista = "Garantidora Sul S/A";
    a.SetDataProtesto(EncodeDate(2024, 5, 25));
    TREZoTitulo& s = Titulo("2");
    // Thirty days after the due date of 20/05, expected as "1" and 030 at column 224 of its
    // segment P.
    s.DataBaixa = EncodeDate(2024, 6, 19);
    const auto r = Registros(Remessa("dois-titulos"));
    // Two headers, P, Q and R of the first title, P and Q of the second, and two trailers.
    ASSERT_EQ(r.size(), 9u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
    ConferirCampos(r[0], {{1, "23700000"}, {33, D("4567890", 20)}, {103, E("BRADESCO", 30)}, {164, "084"},
                          {167, "06250"}},
                   "header do arquivo");
    ConferirCampos(r[1], {{14, "042"}}, "header do lote");
    // The protest five days after the due date gives "1" and 05 at 221-223. No write-off date was
    // set, so column 224 has "2" and 000.
    ConferirLayout(r[2], {{1, 3, "237"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 5, "01234"}, {23, 1, "5"}, {24, 12, D("12345", 12)}, {36, 1, "6"},
                          {37, 1, " "}, {38, 3, "009"}, {41, 5, Z(5)}, {46, 11, "00000000123"}, {57, 1, "9"},
                          {58, 1, "1"}, {59, 1, "1"}, {60, 1, "1"}, {61, 1, "2"}, {62, 1, "2"},
                          {63, 15, E("NF123", 15)}, {78, 8, "20052024"}, {86, 15, D("10000", 15)}, {101, 5, Z(5)},
                          {106, 1, "0"}, {107, 2, "02"}, {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "3"},
                          {119, 8, Z(8)}, {127, 15, Z(15)}, {142, 1, "0"}, {143, 8, Z(8)}, {151, 15, Z(15)},
                          {166, 15, Z(15)}, {181, 15, Z(15)}, {196, 25, E("NF123", 25)}, {221, 1, "1"},
                          {222, 2, "05"}, {224, 1, "2"}, {225, 3, "000"}, {228, 2, "09"}, {230, 10, Z(10)},
                          {240, 1, " "}},
                   "P");
    // Segment Q keeps the case of the names, unlike the CNAB 400 records. Documents are
    // zero-filled to 15 digits, and the guarantor's follows its type at 155.
    ConferirLayout(r[3], {{1, 3, "237"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "1"}, {19, 15, "000012345678909"},
                          {34, 40, E(L1("José da Silva"), 40)}, {74, 40, E("Rua A 10 ap 1 Centro", 40)},
                          {114, 15, E("Centro", 15)}, {129, 8, "88000100"}, {137, 15, E(L1("Florianópolis"), 15)},
                          {152, 2, "SC"}, {154, 1, "0"}, {155, 15, "011444777000161"},
                          {170, 40, E("Garantidora Sul S/A", 40)}, {210, 3, "000"}, {213, 20, B(20)}, {233, 8, B(8)}},
                   "Q");
    // The second discount is at 18-41. The fine follows at 66: type 2, dated 21/05, the day after
    // the due date, with 2.00 as 200.
    ConferirLayout(r[4], {{1, 3, "237"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "1"}, {19, 8, "10052024"}, {27, 15, D("300", 15)}, {42, 1, "0"},
                          {43, 8, Z(8)}, {51, 15, Z(15)}, {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("200", 15)},
                          {90, 10, B(10)}, {100, 28, B(28)}, {128, 8, Z(8)}, {136, 4, B(4)}, {140, 40, B(40)},
                          {180, 20, B(20)}, {200, 8, Z(8)}, {208, 3, Z(3)}, {211, 5, Z(5)}, {216, 1, " "},
                          {217, 12, Z(12)}, {229, 1, " "}, {230, 1, " "}, {231, 1, "3"}, {232, 9, B(9)}},
                   "R");
    // Segment numbers run on through the lot, so the second title starts at 00004. Without a
    // protest date the columns at 221 read "3" and 00.
    ConferirCampos(r[5], {{9, "00004P"}, {221, "3"}, {222, "00"}, {224, "1030"}, {196, E("NF123", 25)}}, "P 2");
    ConferirCampos(r[6], {{9, "00005Q"}}, "Q 2");
    // The lot counts its own header and trailer, so five segments give 7; the file trailer counts
    // all 9 records.
    ConferirCampos(r[7], {{1, "23700015"}, {18, "000007"}, {24, "000000"}, {30, Z(17)}}, "trailer do lote");
    ConferirCampos(r[8], {{1, "23799999"}, {24, "000009"}}, "trailer do arquivo");
}

TEST_F(Bradesco, TabelasDeCodigos) {
    TREZoBancoClass& l = b.Banco.Layout();
    // The same number can mean different things in each layout: 10 is type 118 in CNAB 400 and
    // falls back to 218 in CNAB 240. Code 20 gives type 242 in both, but the text comes from the
    // code that the layout gives back for the type, hence "46-" in CNAB 240.
    ConferirOcorrencias(b, {
        {c400, 10, 118, "10-Baixado Conforme Instruções da Agência"},
        {c240, 10, 218, "02-Entrada Confirmada"},
        {c240, 20, 242, "46-Instrução para Cancelar Protesto Confirmada"},
        {c240, 46, 242, "46-Instrução para Cancelar Protesto Confirmada"},
        {c400, 20, 242, "20-Confirmação Recebimento Instrução Sustação de Protesto"},
        {c400, 32, 137, "32-Instrução Rejeitada"},
        {c240, 26, 137, "26-Instrução Rejeitada"},
        {c400, 6, 205, "06-Liquidação Normal"},
        {c400, 99, 218, "02-Entrada Confirmada"},
    });
    // The lookups below depend on the layout selected at the moment of the call, so it is switched
    // between them.
    b.LayoutRemessa = c240;
    EXPECT_EQ(l.TipoOcorrenciaToCod(242), "46");
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(5), "07");
    b.LayoutRemessa = c400;
    EXPECT_EQ(l.TipoOcorrenciaToCod(242), "20");
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(5), "01");
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(11), "18");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(69), 24);
    // 69 is listed and 70 is not; an unlisted code gives 0.
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(70), 0);
    // Reasons are looked up as text because some are not numbers, such as P1. The kind decides as
    // much as the code: P1 is known for 246, while for 92 it gets the generic text. An unlisted
    // code is echoed in that text, as with XY.
    struct Motivo { TREZoTipoOcorrencia tipo; const char* codigo; const char* texto; } motivos[] = {
        {205, "00", "00-Titulo pago com dinheiro"},
        {206, "15", "15-Pago com cheque"},
        {207, "15", "15-Pago com cheque"},
        {106, "XY", "XY - Outros Motivos"},
        {106, "99", "99 - Outros Motivos"},
        {246, "P1", "P1-Registrado com QR CODE PIX"},
        {92, "P8", "P8-Alteração não Permitida - QR CODE Pago ou Cancelado"},
        {92, "P1", "P1 - Outros Motivos"},
        {120, "10", "10=Baixa comandada pelo cliente"},
        {247, "07", "Agencia\\Conta\\Digito invalido"},
        {173, "110", "110-Tarifa reg/pagto Bradesco Expresso"},
        {126, "77", "70-Transferencia para desconto nao permitido para a carteira"},
    };
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
}

// Builds a header, one title, its PIX record and the trailer. The type 4 record has the URL at
// column 29 and the TXID at 106, and belongs to the title before it. An empty txid leaves those
// columns blank, for the case without PIX data.
std::string RetornoBradesco400(const std::string& txid) {
    std::string t;
    auto linha = [&](const Linha& l) { t += l.s + "\r\n"; };
    linha(Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, D("4567890", 20)).Em(47, "COMERCIO AVILA LTDA")
              .Em(77, "237").Em(80, "BRADESCO").Em(95, "200524").Em(109, "00042").Em(395, "000001"));
    linha(Linha(400).Em(1, "102").Em(4, "11222333000181").Em(21, "0").Em(22, "009").Em(25, "01234")
              .Em(30, "0012345").Em(37, "6").Em(71, "000000001239").Em(109, "02").Em(111, "200524")
              .Em(147, "200524").Em(153, "0000000010000").Em(166, "237").Em(319, "P1").Em(395, "000002"));
    linha(Linha(400).Em(1, "4").Em(29, "https://qrpix.bradesco.com.br/qr/v2/9d36b84f-c70b-478f-b95c-12729b90ca25")
              .Em(106, txid).Em(395, "000003"));
    linha(Linha(400).Em(1, "9").Em(395, "000004"));
    return t;
}

TEST_F(Bradesco, LeRetorno400ComPIX) {
    for (bool completo : {false, true}) {
        b.LerNossoNumeroCompleto = completo;
        rtl::TMemoryStream m;
        m.WriteString(RetornoBradesco400("BRADESCOPIX0000000000000000012345"));
        b.LerRetorno(&m);
        // Also holds on the second pass, which shows that reading replaces the titles of the
        // previous file.
        ASSERT_EQ(b.QuantidadeTitulos(), 1);
        TREZoTitulo& t = *b.ListadeBoletos[0];
        // Columns 71-82 hold eleven digits and the check digit 9. The digit stays on the number
        // only when LerNossoNumeroCompleto is set.
        EXPECT_EQ(t.GetNossoNumero(), completo ? "000000001239" : "00000000123");
        EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 246);
        ASSERT_GE(t.DescricaoMotivoRejeicaoComando().Count(), 1);
        EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "P1-Registrado com QR CODE PIX");
        // Still 11, even after a number of twelve characters was read.
        EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 11);
        const TREZoBoletoPIXQRCode& q = t.GetQrCode();
        EXPECT_EQ(q.Url(), "https://qrpix.bradesco.com.br/qr/v2/9d36b84f-c70b-478f-b95c-12729b90ca25");
        EXPECT_EQ(q.TxId(), "BRADESCOPIX0000000000000000012345");
        const std::string emv = q.EMV();
        EXPECT_NE(emv.find("qrpix.bradesco.com.br/qr/v2/9d36b84f"), std::string::npos);
        EXPECT_EQ(emv.find("https://"), std::string::npos);
        // EMV fields are a two-digit tag, a two-digit length and the value: tag 59 has 19
        // characters. The mixed case shows the name is the fixture's and not the capitals of the
        // return's header.
        EXPECT_NE(emv.find("5919Comercio Avila Ltda"), std::string::npos) << emv;
        // Tag 60, nine characters: the accent of "São Paulo" is dropped.
        EXPECT_NE(emv.find("6009Sao Paulo"), std::string::npos) << emv;
        // Tag 61, eight digits: the stored 1310100 gets its leading zero.
        EXPECT_NE(emv.find("610801310100"), std::string::npos) << emv;
        EXPECT_TRUE(CRCPixConfere(emv)) << "python3-crcmod: " << emv;
    }
    // A type 4 record without TXID leaves the PIX data untouched.
    rtl::TMemoryStream m;
    m.WriteString(RetornoBradesco400(""));
    b.LerRetorno(&m);
    EXPECT_EQ(b.ListadeBoletos[0]->GetQrCode().EMV(), "");
    // Building the PIX data needs both.
    TREZoBoletoPIXQRCode q;
    // A URL without TXID is refused, and the empty URL afterwards shows that the check comes
    // before the object is filled.
    try {
        q.GerarQrCodeDinamico("https://x", "", *b.ListadeBoletos[0]);
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), "URL e TXID é obrigatório!");
    }
    EXPECT_EQ(q.Url(), "");
}

}  // namespace
