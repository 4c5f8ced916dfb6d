// The legacy pack's Banco do Brasil unit (001): digit by the convênio, free
// field and boleto texts, its CNAB 240 and CNAB 400 remittances field by
// field, the reading of both returns and the refusals.
#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/legacy/LegCob001.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::teste;
using namespace quarv::legado::teste;
using rtl::EncodeDate;

namespace {

// Drives the Banco do Brasil unit with titles made by BB and compares the results with literal
// columns. Remittance tests fill c.Titulos, choose c.LayoutArquivo and check the written records
// by index, so the order of titles and segments matters. Return tests go the other way: they build
// records by column, pass them through a file or straight to the unit, and check the titles left
// in c. The convênio's length decides how a title's number is laid out, which is why six and seven
// digits are both exercised. The last test needs no fixture and checks the rejection texts.
class LegBancoBrasil : public legado::teste::LegBancoTeste {
protected:
    // Variacao is fixed at 19, which the remittance tests expect as "019" or "19 " depending on
    // the record.
    static TLegTitulo BB(const std::string& convenio, const std::string& carteira, const std::string& nn) {
        TLegTitulo t = Titulo("001", carteira, nn);
        t.Cedente.Convenio = convenio;
        t.Variacao = "19";
        return t;
    }
    // Gives the message of what f throws, or an empty text when f returns, so a comparison with a
    // message also fails if nothing was refused. Being a member, it is found before any Erro of
    // the namespaces opened above.
    static std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

TEST_F(LegBancoBrasil, DigitoCampoLivreETextos) {
    struct Caso {
        const char *convenio, *codigo, *nn, *digito, *campoLivre, *nossoImpresso;
    } casos[] = {
        // Six-character convênio: modulo 11 from weight 9 down, the remainder itself...
        {"123456", "12345", "42", "4", "0000000004212340001234517", "00000000042.4"},
        // ...and "X" for 10.
        {"123456", "12345", "5", "X", "0000000000512340001234517", "00000000005.X"},
        // Any other convênio: "0"; a seven-character code takes the other free field.
        {"1234567", "1234567", "42", "0", "0000001234567000000004217", "00000000042.0"},
    };
    for (const auto& c : casos) {
        TLegTitulo t = BB(c.convenio, "17", c.nn);
        t.Cedente.CodigoCedente = c.codigo;
        // The digit runs over the convênio followed by the number in five digits, with weights 9
        // down to 2 from the right and then 9 again. 123456 and 00042 sum to 147, and 147 mod 11
        // is 4; 123456 and 00005 sum to 142, remainder 10, hence "X".
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), c.digito) << c.convenio << " " << c.nn;
        // With 12345 the 25 digits are 00000000042, 1234, 00012345 and carteira 17. With 1234567
        // they are six zeros, 1234567, the number in ten digits and the carteira, with no agency.
        EXPECT_EQ(TLegBanco001::GetCampoLivreCodigoBarra(t), c.campoLivre) << c.codigo;
        const std::string codigo = t.GerarCodigoBarra().Codigo;
        ASSERT_EQ(codigo.size(), 44u);
        EXPECT_EQ(codigo.substr(0, 4), "0019");
        std::string agencia, nosso, carteira = "X", especie = "X";
        t.PrepararBoleto(agencia, nosso, carteira, especie);
        // The code is filled with zeros to 11 digits: 12345 prints as 1234.00000012345.6.
        EXPECT_EQ(agencia, "1234." + std::string(11 - std::string(c.codigo).size(), '0') + c.codigo + ".6");
        EXPECT_EQ(nosso, c.nossoImpresso);
        EXPECT_EQ(carteira, "17");
        EXPECT_EQ(especie, "");
    }
    EXPECT_EQ(BB("123456", "17", "1").Cedente.ContaBancaria.Banco.Nome(), "BANCO DO BRASIL");
}

TEST_F(LegBancoBrasil, Remessa240CampoACampo) {
    // This first title fills the optional amounts and dates so that its P and R segments carry
    // them; the second leaves them out and shows the codes and zeros written in their place.
    TLegTitulo a = BB("123456", "17", "42");
    a.ValorMoraJuros = rtl::StrToCurr("1,50");
    a.DataMoraJuros = a.DataVencimento + 1;
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorIOF = rtl::StrToCurr("0,25");
    a.ValorAbatimento = rtl::StrToCurr("1,00");
    // Protest and write-off are set as dates but sent as days counted from the due date: +5 and
    // +30 become "05" at 222 and "030" at 225 of segment P.
    a.DataProtesto = a.DataVencimento + 5;
    a.DataBaixa = a.DataVencimento + 30;
    a.ValorMulta = rtl::StrToCurr("2,00");
    // Shows at 61 of segment P: "11" for this title, "22" for the second, which keeps the
    // fixture's own setting.
    a.EmissaoBoleto = ebBancoEmite;
    c.Titulos.Adicionar(a);
    // Number 7 under a seven-character convênio goes out as 1234567 plus 0000000007, then three
    // blanks and no digit.
    TLegTitulo b = BB("1234567", "17", "7");
    b.TipoOcorrencia = toRemessaDispensarJuros;
    b.EspecieDocumento = edRecibo;
    b.AceiteDocumento = adSim;
    c.Titulos.Adicionar(b);
    // With carteira 18 this 17-digit number is only padded to 20, without the convênio in front or
    // a digit behind.
    TLegTitulo d = BB("123456", "18", "12345678901234567");
    d.TipoOcorrencia = toRemessaConcederDesconto;
    c.Titulos.Adicionar(d);
    c.LayoutArquivo = laCNAB240;
    const auto r = Remessa("remessa-bb-cnab240.rem");
    // Thirteen records: file header, lot header, P, Q and R for each of the three titles, lot
    // trailer and file trailer. Each title takes three places, so the P segments are at 2, 5 and
    // 8.
    ASSERT_EQ(r.size(), 13u);
    // The triples (column, length, text) run from 1 to 240 without a gap, so a shifted field shows
    // up even where blanks are expected. ConferirCampos, further down, is given only some columns.
    ConferirLayout(r[0],
                   {{1, 3, "001"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"}, {19, 14, "11222333000181"},
                    {33, 9, "000123456"}, {42, 4, "0014"}, {46, 2, "17"}, {48, 3, "019"}, {51, 2, B(2)},
                    {53, 5, "01234"}, {58, 1, "5"}, {59, 12, "000000012345"}, {71, 1, "6"}, {72, 1, " "},
                    {73, 30, E("COMERCIO AVILA", 30)}, {103, 30, E("BANCO DO BRASIL", 30)}, {133, 10, B(10)},
                    {143, 1, "1"}, {144, 8, "10052024"}, {152, 6, "000000"}, {158, 6, "000031"}, {164, 3, "030"},
                    {167, 5, Z(5)}, {172, 20, B(20)}, {192, 20, B(20)}, {212, 11, B(11)}, {223, 3, "CSP"},
                    {226, 3, "0  "}, {229, 2, B(2)}, {231, 10, B(10)}},
                   "cabeçalho do arquivo");
    // The registration number takes 15 digits here against 14 in the file header, so the fields
    // from the convênio to the company name sit one column further right. The variation is "19 "
    // here and "019" there.
    ConferirLayout(r[1],
                   {{1, 3, "001"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, "00"},
                    {14, 3, "020"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"}, {34, 9, "000123456"},
                    {43, 4, "0014"}, {47, 2, "17"}, {49, 3, "19 "}, {52, 2, B(2)}, {54, 5, "01234"}, {59, 1, "5"},
                    {60, 12, "000000012345"}, {72, 1, "6"}, {73, 1, " "}, {74, 30, E("COMERCIO AVILA", 30)},
                    {104, 40, B(40)}, {144, 40, B(40)}, {184, 8, "00000031"}, {192, 8, "10052024"}, {200, 8, Z(8)},
                    {208, 33, B(33)}},
                   "cabeçalho do lote");
    // The number at 38 is the convênio 123456, then 00042 and the digit 4, then eight blanks.
    // Amounts are centavos in 15 digits, so the interest of 1,50 is 150 behind twelve zeros at
    // 127, dated one day after the due date at 78.
    ConferirLayout(r[2],
                   {{1, 3, "001"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 5, "01234"}, {23, 1, "5"}, {24, 12, "000000012345"}, {36, 1, "6"},
                    {37, 1, " "}, {38, 20, "123456000424" + B(8)}, {58, 1, "1"}, {59, 1, "1"}, {60, 1, "1"},
                    {61, 2, "11"}, {63, 15, E("77", 15)}, {78, 8, "20052024"}, {86, 15, D("15075", 15)},
                    {101, 5, Z(5)}, {106, 1, " "}, {107, 2, "02"}, {109, 1, "N"}, {110, 8, "01052024"},
                    {118, 1, "1"}, {119, 8, "21052024"}, {127, 15, D("150", 15)}, {142, 1, "1"},
                    {143, 8, "15052024"}, {151, 15, D("500", 15)}, {166, 15, D("25", 15)}, {181, 15, D("100", 15)},
                    {196, 25, E("77", 25)}, {221, 1, "1"}, {222, 2, "05"}, {224, 1, "1"}, {225, 3, "030"},
                    {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}},
                   "segmento P");
    // Same title, next record number: the count at 9 runs over the segments, not the titles.
    ConferirLayout(r[3],
                   {{1, 3, "001"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 1, "1"}, {19, 15, "000012345678909"}, {34, 40, E("JOSE DA SILVA", 40)},
                    {74, 40, E("RUA A 10 AP 1", 40)}, {114, 15, E("CENTRO", 15)}, {129, 8, "88000100"},
                    {137, 15, E("FLORIANOPOLIS", 15)}, {152, 2, "SC"}, {154, 1, "0"}, {155, 15, Z(15)},
                    {170, 40, B(40)}, {210, 3, B(3)}, {213, 20, B(20)}, {233, 8, B(8)}},
                   "segmento Q");
    // The fine of 2,00 travels here and not in P, with code 1 at 66 and the same date as the due
    // date in P.
    ConferirLayout(r[4],
                   {{1, 3, "001"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 1, "0"}, {19, 8, Z(8)}, {27, 15, Z(15)}, {42, 1, "0"}, {43, 8, Z(8)},
                    {51, 15, Z(15)}, {66, 1, "1"}, {67, 8, "20052024"}, {75, 15, D("200", 15)}, {90, 10, B(10)},
                    {100, 40, B(40)}, {140, 40, B(40)}, {180, 3, Z(3)}, {183, 4, Z(4)}, {187, 13, Z(13)},
                    {200, 8, Z(8)}, {208, 33, B(33)}},
                   "segmento R");
    // Seven-character convênio; no interest, discount, protest, write-off nor fine.
    ConferirCampos(r[5], {{9, "00004P 31"}, {38, "12345670000000007   "}, {61, "22"}, {107, "17A"},
                          {118, "3" + Z(23) + "0" + Z(23)}, {221, "3002000"}},
                   "segundo P");
    // Record 6 of the lot, since the second title's R closes the second group of three. Without a
    // fine, code 0 is followed by 8 zeros for the date and 15 for the amount.
    ConferirCampos(r[7], {{9, "00006R 31"}, {66, "0" + Z(23)}}, "segundo R");
    // Carteira 18 of a six-character convênio: the number in 20 digits.
    ConferirCampos(r[8], {{9, "00007P 07"}, {38, "00012345678901234567"}}, "terceiro P");
    // The 11 records counted at 18 are the lot's own: nine segments plus its header and trailer.
    ConferirLayout(r[11],
                   {{1, 3, "001"}, {4, 4, "0001"}, {8, 1, "5"}, {9, 9, B(9)}, {18, 6, "000011"}, {24, 6, Z(6)},
                    {30, 17, Z(17)}, {47, 23, B(23)}, {70, 6, Z(6)}, {76, 17, Z(17)}, {93, 31, B(31)},
                    {124, 117, B(117)}},
                   "trailer do lote");
    // One lot at 18 and 13 records at 24, this time with the file's header and trailer included.
    ConferirLayout(r[12],
                   {{1, 3, "001"}, {4, 4, "9999"}, {8, 1, "9"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000013"},
                    {30, 6, B(6)}, {36, 205, B(205)}},
                   "trailer do arquivo");
}

TEST_F(LegBancoBrasil, Remessa400CampoACampo) {
    TLegTitulo a = BB("123456", "17", "42");
    a.DataProcessamento = EncodeDate(2024, 5, 10);
    a.ValorMoraJuros = rtl::StrToCurr("0,50");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.ValorIOF = rtl::StrToCurr("0,25");
    a.ValorAbatimento = rtl::StrToCurr("1,00");
    c.Titulos.Adicionar(a);
    TLegTitulo b = BB("123456", "17", "7");
    // This occurrence goes out as 07, the code that toRemessaConcederDesconto has in CNAB 240: the
    // codes belong to the layout and cannot be shared between the two.
    b.TipoOcorrencia = toRemessaAlterarNumeroControle;
    b.EspecieDocumento = edFatura;   // no code of the bank's: zeros, not the previous title's
    b.AceiteDocumento = adSim;
    c.Titulos.Adicionar(b);
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-bb-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    // The 12345 before the digit 6 is left-aligned with blanks here, where CNAB 240 fills it with
    // zeros to 12 digits. Dates shrink to six digits, day, month and year.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 8, "COBRANCA"}, {20, 7, B(7)}, {27, 4, "1234"}, {31, 1, "5"},
                    {32, 8, E("12345", 8)}, {40, 1, "6"}, {41, 6, "123456"}, {47, 30, E("COMERCIO AVILA", 30)},
                    {77, 3, "001"}, {80, 15, "BANCO DO BRASIL"}, {95, 6, "100524"}, {101, 7, "0000031"},
                    {108, 276, B(276)}, {384, 2, B(2)}, {386, 3, B(3)}, {389, 6, B(6)}, {395, 6, "000001"}},
                   "cabeçalho");
    // The triples cover all 400 columns. Amounts have 13 digits instead of 15, which bounds the
    // interest this layout can take, as one of the refusals in the next test shows.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "1234"}, {22, 1, "5"},
                    {23, 8, E("12345", 8)}, {31, 1, "6"}, {32, 6, "123456"}, {38, 25, E("77", 25)},
                    {63, 16, "4200000000000000"}, {79, 4, B(4)}, {83, 3, "AI "}, {86, 3, "019"}, {89, 1, "0"},
                    {90, 5, Z(5)}, {95, 1, "0"}, {96, 6, Z(6)}, {102, 5, B(5)}, {107, 2, "17"}, {109, 2, "01"},
                    {111, 10, E("NF77", 10)}, {121, 6, "200524"}, {127, 13, D("15075", 13)}, {140, 3, "001"},
                    {143, 4, "0000"}, {147, 1, "0"}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"},
                    {157, 2, "00"}, {159, 2, "00"}, {161, 13, D("50", 13)}, {174, 6, "150524"},
                    {180, 13, D("500", 13)}, {193, 13, D("25", 13)}, {206, 13, D("100", 13)}, {219, 2, "01"},
                    {221, 14, "00012345678909"}, {235, 37, E("JOSE DA SILVA", 37)}, {272, 3, B(3)},
                    {275, 37, E("RUA A 10 AP 1", 37)}, {312, 15, B(15)}, {327, 8, "88000100"},
                    {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 40, B(40)}, {392, 2, B(2)},
                    {394, 1, " "}, {395, 6, "000002"}},
                   "detalhe");
    ConferirCampos(r[2], {{63, "7000000000000000"}, {109, "07"}, {148, "00A"}, {174, "000000"}, {395, "000003"}},
                   "segundo detalhe");
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000004"}}, "trailer");
}

TEST_F(LegBancoBrasil, RemessasRecusadas) {
    struct Caso {
        TLayoutArquivo layout;
        void (*mudar)(TLegTitulo&);
        const char* mensagem;
    } casos[] = {
        {laCNAB240, [](TLegTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("237"); },
         "O título (Nosso Número: 5) não pertence ao banco 001 (BANCO DO BRASIL)"},
        {laCNAB240, [](TLegTitulo& t) { t.TipoOcorrencia = toRemessaDebitarEmConta; },
         "Ocorrência inválida em remessa - Nosso número: 5 / Seu número: 77"},
        // A convênio of five characters has no nosso-número form: refused, not a short segment P.
        {laCNAB240, [](TLegTitulo& t) { t.Cedente.Convenio = "12345"; },
         "Convênio 12345 inválido para o nosso número: o Banco do Brasil usa convênios de 6 ou 7 dígitos (Nosso "
         "Número: 5)"},
        {laCNAB240, [](TLegTitulo& t) { t.DataProtesto = t.DataVencimento + 120; },
         "[5] Quantidade de dias para protesto excede o máximo permitido"},
        {laCNAB240, [](TLegTitulo& t) { t.DataBaixa = t.DataVencimento + 1000; },
         "[5] Quantidade de dias para baixa excede o máximo permitido"},
        {laCNAB400, [](TLegTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("237"); },
         "Titulo não pertence ao banco 001 - BANCO DO BRASIL"},
        {laCNAB400, [](TLegTitulo& t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 5 / Seu número: 77"},
        {laCNAB400, [](TLegTitulo& t) { t.ValorMoraJuros = rtl::StrToCurr("100000000000,00"); },
         "[5] Valor dos juros excede o tamanho do campo"},
    };
    for (const auto& caso : casos) {
        c.Titulos.Clear();
        // A good title goes first and the altered one second, so the unit has to get past the
        // first before it can refuse.
        c.Titulos.Adicionar(BB("123456", "17", "1"));
        TLegTitulo t = BB("123456", "17", "5");
        caso.mudar(t);
        c.Titulos.Adicionar(t);
        c.LayoutArquivo = caso.layout;
        // The oversized values are too wide for their fields: 120 days for the two protest digits,
        // 1000 for the three write-off digits, and 100000000000,00, which is 14 digits of
        // centavos, for the 13 of the interest. Granting a discount is refused only in CNAB 400;
        // CNAB 240 sends it as 07.
        EXPECT_EQ(ErroDaRemessa(), caso.mensagem);
    }
    c.Titulos.Clear();
    c.Titulos.Adicionar(BB("123456", "17", "1"));
    c.LayoutArquivo = laCNAB150;
    // Removed first, so a file found afterwards could only come from this call. A layout with no
    // remittance is answered with false, not with an exception.
    rtl::DeleteFile(c.NomeArquivo);
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
}

Linha SegmentoBB(char s) { return SegmentoRetorno240("001", s); }

TEST_F(LegBancoBrasil, Retorno240) {
    Linha h(240);
    // The convênio at 33 decides where the number of each title is read, so the reader needs this
    // header before the titles.
    h.Em(1, "0010000").Em(8, "0").Em(18, "2").Em(19, "11222333000181").Em(33, "000123456").Em(53, "012345")
        .Em(59, "000000012345").Em(71, "6").Em(73, E("COMERCIO AVILA", 30)).Em(143, "2");
    Linha lote(240);
    lote.Em(1, "0010001").Em(8, "1").Em(9, "T01").Em(184, "00000031").Em(192, "10052024");
    // 06 at 16 reads as settled. 0809 at 214 is two rejection codes of two digits each, which give
    // the two sentences expected below, each led by a space.
    Linha t1 = SegmentoBB('T');
    t1.Em(16, "06").Em(44, "00042").Em(82, D("15075", 15)).Em(106, E("77", 25)).Em(18, "1")
        .Em(19, "000012345678909").Em(199, D("120", 15)).Em(214, "0809      ");
    Linha u1 = SegmentoBB('U');
    // Segment U completes the T just before it: interest, discount, rebate, IOF and both dates of
    // the title come from here, so the two lines must stay together and in this order.
    u1.Em(18, D("50", 15)).Em(33, D("500", 15)).Em(48, D("100", 15)).Em(63, D("25", 15)).Em(108, D("30", 15))
        .Em(123, D("40", 15)).Em(138, "21052024").Em(146, "31022024");
    Linha t2 = SegmentoBB('T');
    // "AB" is not a numeric code and yields an empty rejection text, not an error.
    t2.Em(16, "02").Em(44, "00007").Em(214, "AB");
    Linha outroLote(240);
    outroLote.Em(1, "0010002").Em(8, "1");
    std::string texto;
    for (const std::string& l : {h.s, lote.s, t1.s, u1.s, outroLote.s, t2.s, SegmentoBB('5').s, SegmentoBB('9').s})
        texto += l + "\r\n";
    c.NomeArquivo = Path("bb.ret");
    rtl::WriteFileBytes(c.NomeArquivo, texto);
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2024, 5, 10));
    EXPECT_EQ(c.NumeroArquivo, 31);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "001");
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, "11222333000181");
    EXPECT_EQ(a.Cedente.Convenio, "123456");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "01234");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoAgencia, "5");
    // The account and the code come from the same columns, 59-70: the account keeps its leading
    // zeros, the code loses them, as the convênio does.
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "000000012345");
    EXPECT_EQ(a.Cedente.CodigoCedente, "12345");
    EXPECT_EQ(a.Cedente.DigitoCodigoCedente, "6");
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.NossoNumero, "00042");
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.SeuNumero, E("77", 25));
    EXPECT_EQ(a.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(a.Sacado.NumeroCPFCGC, "000012345678909");
    // The payer's name is read from 74-103, over the due date and the amount.
    EXPECT_EQ(a.Sacado.Nome, rtl::Trim(t1.s.substr(73, 30)));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("1,20"));
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, " Nosso numero invalido. Nosso numero duplicado.");
    EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("0,50"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("5,00"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("0,25"));
    EXPECT_EQ(a.ValorOutrasDespesas, rtl::StrToCurr("0,30"));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("0,40"));
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.DataCredito, 0);   // 31/02 does not exist
    // The other lot's header is passed over; a title without segment U
    // carries no amount of the title before it.
    const TLegTitulo& b = c.Titulos.Items(1);
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(b.NossoNumero, "00007");
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, "");
    EXPECT_EQ(b.ValorMoraJuros, rtl::Currency());
    // A seven-digit convênio reads the number at 45-54.
    h.Em(33, "001234567");
    t1.Em(44, "00000000042");
    texto = h.s + "\r\n" + lote.s + "\r\n" + t1.s + "\r\n" + SegmentoBB('5').s + "\r\n" + SegmentoBB('9').s + "\r\n";
    rtl::WriteFileBytes(c.NomeArquivo, texto);
    ASSERT_TRUE(c.LerRetorno());
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos.Items(0).NossoNumero, "0000000042");
}

// The title's value decides what a settlement pays: blank there refuses the
// return by its place; blank elsewhere (an optional amount, or the value of
// an occurrence that settles nothing) reads 0.
TEST_F(LegBancoBrasil, ValorEmBrancoSoRecusaALiquidacao) {
    Linha h(240);
    h.Em(1, "0010000").Em(8, "0").Em(18, "2").Em(19, "11222333000181").Em(33, "000123456").Em(53, "012345")
        .Em(59, "000000012345").Em(71, "6").Em(143, "2");
    Linha lote(240);
    lote.Em(1, "0010001").Em(8, "1").Em(9, "T01").Em(184, "00000031").Em(192, "10052024");
    const std::string brancos(15, ' ');
    // An empty erro means the reading must succeed, and only then is juros used.
    struct {
        const char* nome;
        const char* ocorrencia;
        int campoT, campoU;   // blanked (0: none)
        std::string erro;
        const char* juros;
    } casos[] = {
        {"liquidado-sem-valor", "06", 82, 0, "Valor inválido em linha 3, posições 82 a 96: '" + brancos + "'", ""},
        {"liquidado-sem-juros", "06", 0, 18, "", "0"},
        {"confirmado-sem-valor", "02", 82, 0, "", "0,50"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        Linha t = SegmentoBB('T');
        t.Em(16, caso.ocorrencia).Em(44, "00042").Em(82, D("15075", 15));
        Linha u = SegmentoBB('U');
        u.Em(18, D("50", 15)).Em(138, "21052024");
        // The blanks go in last, over the good amount set just before, so the record keeps its
        // length and the rest of its fields.
        if (caso.campoT) t.Em(caso.campoT, brancos);
        if (caso.campoU) u.Em(caso.campoU, brancos);
        std::string texto;
        for (const std::string& l : {h.s, lote.s, t.s, u.s, SegmentoBB('5').s, SegmentoBB('9').s}) texto += l + "\r\n";
        c.NomeArquivo = Path("bb.ret");
        rtl::WriteFileBytes(c.NomeArquivo, texto);
        std::string erro;
        try {
            c.LerRetorno();
        } catch (const rtl::Exception& e) {
            erro = e.Message();
        }
        EXPECT_EQ(erro, caso.erro);
        // The refused case ends here: its juros is an empty text, not an amount to convert.
        if (!caso.erro.empty()) continue;
        ASSERT_EQ(c.Titulos.Count(), 1);
        // For occurrence 02 the blank value becomes 0, while the interest of 0,50 in segment U is
        // still read.
        EXPECT_EQ(c.Titulos.Items(0).ValorDocumento, caso.campoT ? rtl::Currency() : rtl::StrToCurr("150,75"));
        EXPECT_EQ(c.Titulos.Items(0).ValorMoraJuros, rtl::StrToCurr(caso.juros));
    }
}

TEST_F(LegBancoBrasil, Retorno400) {
    // Filled with zeros, not blanks, so the columns left unset still hold digits.
    Linha pago(400, '0');
    pago.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(18, "1234").Em(22, "5").Em(38, E("77", 25))
        .Em(63, "00000000042").Em(81, "63").Em(107, "17").Em(109, "06").Em(111, "210570").Em(117, E("NF77", 10))
        .Em(153, D("15075", 13)).Em(189, D("120", 13)).Em(215, D("25", 13)).Em(228, D("100", 13))
        .Em(241, D("500", 13)).Em(267, D("50", 13)).Em(280, "         7000").Em(347, E("JOSE DA SILVA", 30));
    Linha outro(400, '0');
    outro.Em(1, "1").Em(81, "  ").Em(109, "99").Em(111, "010169");
    Retorno(Cabecalho("001").Em(101, "0000031").s, {pago.s, outro.s});
    EXPECT_EQ(c.DataArquivo, EncodeDate(2024, 5, 10));
    EXPECT_EQ(c.NumeroArquivo, 31);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "001");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "5");
    EXPECT_EQ(a.SeuNumero, E("77", 25));
    EXPECT_EQ(a.NossoNumero, "00000000042");
    // The two digits at 81 come out as the code with its text; blanks there, as in the second
    // line, give an empty text.
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, "63-DV do nosso número inválido");
    EXPECT_EQ(a.Carteira, "17");
    // Code 06 reads "Liquidação Normal" but is a change of data.
    EXPECT_EQ(a.TipoOcorrencia, toRetornoDadosAlterados);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "06-Liquidação Normal");
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(1970, 5, 21));   // year 70 is 1970
    EXPECT_EQ(a.DataCredito, EncodeDate(1970, 5, 21));
    // Text columns keep their padding here: SeuNumero, NumeroDocumento and the payer's name come
    // back at full width, while the CNAB 240 reading trims the payer's name.
    EXPECT_EQ(a.NumeroDocumento, E("NF77", 10));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("1,20"));
    EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("0,25"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("5,00"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("0,50"));
    // The field at 280 was written with blanks in front instead of zeros; they are accepted, and
    // 7000 reads as 70,00.
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("70,00"));
    EXPECT_EQ(a.Sacado.Nome, E("JOSE DA SILVA", 30));
    const TLegTitulo& b = c.Titulos.Items(1);
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, "");
    EXPECT_EQ(b.DataOcorrencia, EncodeDate(2069, 1, 1));   // and 69 is 2069
}

TEST_F(LegBancoBrasil, RetornosRecusados) {
    // The name is only quoted in messages: the lines go to the unit directly and no file is
    // written.
    c.NomeArquivo = "bb.ret";
    Linha h(240);
    h.Em(1, "0010000").Em(8, "0").Em(143, "2");
    Linha lote(240);
    lote.Em(9, "T01");
    auto ler = [&](const std::vector<std::string>& linhas) {
        return Erro([&] { TLegBanco001::LerRetorno(c, linhas); });
    };
    const std::string rodape = SegmentoBB('9').s;
    EXPECT_EQ(ler({}), "O retorno está vazio. Não há dados para processar");
    // The record length tells the layouts apart, 240 or 400 columns; a line of 100 fits neither
    // and is refused with its length.
    EXPECT_EQ(ler({B(100)}), "Tamanho de registro inválido: 100");
    // Linha(h) copies the header, so each case alters one field of a good one and h stays usable
    // for the next.
    EXPECT_EQ(ler({Linha(h).Em(143, "1").s, lote.s, rodape}),
              "bb.ret não é um arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(ler({Linha(h).Em(1, "104").s, lote.s, rodape}),
              "Este não é um retorno de cobrança do banco 001 - BANCO DO BRASIL");
    EXPECT_EQ(ler({Linha(h).Em(8, "1").s, lote.s, rodape}),
              "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240");
    EXPECT_EQ(ler({h.s, Linha(lote).Em(9, "T02").s, rodape}), "Este não é um lote de retorno de cobrança");
    // One wrong letter at the end of the 02RETORNO01COBRANCA mark is enough to refuse a CNAB 400
    // file.
    EXPECT_EQ(ler({Cabecalho("001").Em(1, "02RETORNO01COBRANCX").s, B(400)}),
              "bb.ret não é um arquivo de retorno de cobrança com layout CNAB400");
    EXPECT_EQ(ler({Cabecalho("104").s, B(400)}), "Este não é um retorno de cobrança do banco 001 - BANCO DO BRASIL");
    // A blank occurrence code stops the reading with the conversion error; the titles read stay.
    Linha bom(400, '0'), branco(400, '0');
    bom.Em(1, "1").Em(109, "02");
    branco.Em(1, "1").Em(109, "  ");
    EXPECT_THROW(TLegBanco001::LerRetorno(c, {Cabecalho("001").Em(101, "0000031").s, bom.s, branco.s, B(400)}),
                 rtl::EConvertError);
    EXPECT_EQ(c.Titulos.Count(), 1);
}

}  // namespace

// The rejections of a CNAB 400 return as this unit writes them: the banks'
// list of refused instructions with 22 without its dash, 66 the rejected
// carnê and none of 67 to 77.
TEST(LegBancoBrasilTextos, Rejeicoes400) {
    const auto r = RejeicoesRetorno400BB();
    EXPECT_EQ(r.size(), 72u);
    EXPECT_STREQ(unidade::TextoDoCodigo(r, 1), "01-Identificação inválida");
    EXPECT_STREQ(unidade::TextoDoCodigo(r, 22), "22Quantidade de valor variável inválida");
    EXPECT_STREQ(unidade::TextoDoCodigo(r, 65), "65-Título com ordem de não protestar-não pode ser encaminhado a cartorio");
    EXPECT_STREQ(unidade::TextoDoCodigo(r, 66), "66-Título/carne rejeitado");
    // A code outside the list gives nullptr, not an empty text, so a caller has to test for it
    // before using the pointer.
    for (int codigo = 67; codigo <= 77; ++codigo) EXPECT_EQ(unidade::TextoDoCodigo(r, codigo), nullptr) << codigo;
    EXPECT_STREQ(unidade::TextoDoCodigo(r, 80), "80-Nosso número inválido");
    EXPECT_STREQ(unidade::TextoDoCodigo(r, 99), "99-Outros motivos");
}
