// The legacy pack's Credisis unit (097): digit, free field and boleto
// texts, its CNAB 240 (four segments a title) and CNAB 400 remittances field
// by field, the reading of both returns and the refusals.
#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/legacy/LegCob097.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::teste;
using namespace quarv::legado::teste;
using rtl::EncodeDate;

namespace {

// Runs the bank's code on known titles and return lines and compares the results with literal
// texts, column by column. A test builds titles with the fixture's helper, puts them in the
// inherited title list, sets LayoutArquivo and then asks for the remittance, so the layout has to
// be chosen before the records are generated. Return tests go the other way: lines are assembled
// by position, read, and the resulting titles compared. Refusal tests compare the whole exception
// text, so rewording a message in the unit means changing it here too.
class LegCredisis : public legado::teste::LegBancoTeste {
protected:
    // The default value 150,75 comes out as 15075 in the amount fields, two decimals and no
    // separator. Convênio 1234 is set here because it becomes part of the composite number and of
    // the file and lot headers.
    static TLegTitulo Credisis(const std::string& nn, const std::string& valor = "150,75") {
        TLegTitulo t = Titulo("097", "18", nn, valor);
        t.Cedente.Convenio = "1234";
        return t;
    }
    // Gives the text of the exception, or an empty string when nothing was thrown. A refusal that
    // stops happening therefore shows up as a mismatch with the expected message. Something not
    // derived from std::exception passes through and fails the test by itself.
    std::string Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    }
};

// Twenty characters, split as 097, 8, 1234, 001234 and 000042: the convênio and the title number
// are both padded to six digits. The title number thus starts at the 15th character, which matters
// when the return is read.
const std::string kComposto = "09781234001234000042";   // bank, document digit 8, agency, convênio, number

TEST_F(LegCredisis, DigitoCampoLivreETextos) {
    TLegTitulo t = Credisis("42");
    // The digit is compared as text, and the other expected values of this test do not carry it:
    // the number printed on the boleto is just 00000000042.
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "0");
    // The unit's 23 characters and the two-digit carteira.
    EXPECT_EQ(TLegBanco097::GetCampoLivreCodigoBarra(t), "0000001000000123400004218");
    // The free field above ends in 001234, 000042 and 18: convênio, number and carteira. In the
    // whole code the first four characters are the bank and the currency digit 9. The fifth is the
    // check digit of the bar code, so the comparison stops before it.
    const std::string codigo = t.GerarCodigoBarra().Codigo;
    ASSERT_EQ(codigo.size(), 44u);
    EXPECT_EQ(codigo.substr(0, 4), "0979");
    // Carteira and espécie start as X so that the test can tell a written value from an untouched
    // one. The espécie must come back empty, which would pass unnoticed had it started empty.
    std::string agencia, nosso, carteira = "X", especie = "X";
    t.PrepararBoleto(agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "1234.00000012345.6");
    EXPECT_EQ(nosso, "00000000042");
    EXPECT_EQ(carteira, "18");
    EXPECT_EQ(especie, "");
    EXPECT_EQ(TLegBanco097::NossoNumeroComposto(t), kComposto);
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), "Credisis");
}

// The instructions are packed into exactly three texts, the first two at most 40 characters long.
// Blank entries are dropped before lines are assigned, so A, empty, B puts B in the second text.
// Everything left over is joined by single spaces into the third, giving C D E. A first entry of
// 50 characters is cut at 40 and its last 10 open the second text.
TEST_F(LegCredisis, LinhasDeInstrucao) {
    struct Caso {
        std::vector<std::string> linhas, esperado;
    } casos[] = {
        {{"A", "", "B", "C", "D", "  ", "E"}, {"A", "B", "C D E"}},
        {{std::string(40, 'x') + "0123456789"}, {std::string(40, 'x'), "0123456789", ""}},
        // The second line is cut too, and what passes the third joins it.
        {{"A", std::string(45, 'y'), "C"}, {"A", std::string(40, 'y'), "yyyyy C"}},
        {{}, {"", "", ""}},
    };
    // A new title is made for each case because Add accumulates; instructions of one case would
    // otherwise shift the lines of the next.
    for (const auto& c : casos) {
        TLegTitulo t = Credisis("1");
        for (const auto& l : c.linhas) t.Instrucoes.Add(l);
        EXPECT_EQ(TLegBanco097::LinhasInstrucao(t), c.esperado);
    }
}

// The first title fills the optional fields and the second leaves most of them out, so both forms
// of each segment are compared. Due date, issue date, payer and document number come from the base
// title; only what differs is set here.
TEST_F(LegCredisis, Remessa240CampoACampo) {
    TLegTitulo a = Credisis("42");
    // Amounts of interest, discount and penalty are written with four decimals, unlike the title
    // value with two. In segment P 1,50 becomes 15000 and 5,00 becomes 50000, while 150,75 stays
    // 15075.
    a.ValorMoraJuros = rtl::StrToCurr("1,50");
    a.DataMoraJuros = a.DataVencimento + 1;
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.DataProtesto = a.DataVencimento + 5;
    // A percentage, not an amount: segment R marks it with code 2 at column 66 and writes 2 as
    // 20000, again with four decimals.
    a.TaxaMulta = 2;
    // Five one-letter instructions force the overflow: A and B go to segment R at columns 100 and
    // 140, and C D E goes to segment S.
    for (const char* l : {"A", "B", "C", "D", "E"}) a.Instrucoes.Add(l);
    c.Titulos.Adicionar(a);
    // Chosen to differ from the first title in each mapped code: the write-off order gives 50
    // instead of 01 at column 16, the receipt gives 17 instead of 03, and the acceptance gives A
    // instead of N.
    TLegTitulo b = Credisis("7");
    b.TipoOcorrencia = toRemessaBaixar;
    b.EspecieDocumento = edRecibo;
    b.AceiteDocumento = adSim;
    b.DataNegativacao = b.DataVencimento + 10;
    // Fifty characters without a blank, so the cut falls inside the text: 40 go to column 100 of
    // segment R and 10 to column 140.
    b.Instrucoes.Add(std::string(40, 'X') + "0123456789");
    c.Titulos.Adicionar(b);
    c.LayoutArquivo = laCNAB240;
    const auto r = Remessa("remessa-credisis-cnab240.rem");
    // File header, lot header, two titles of four segments, lot trailer and file trailer: 1 + 1 +
    // 8 + 1 + 1 = 12.
    ASSERT_EQ(r.size(), 12u);
    // Each entry is a position, a length and the expected text. The entries follow one another
    // without a gap up to column 240, so a field that moves or changes width is caught, blanks
    // included.
    ConferirLayout(r[0],
                   {{1, 3, "097"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"}, {19, 14, "11222333000181"},
                    {33, 20, D("1234", 20)}, {53, 5, "01234"}, {58, 1, " "}, {59, 12, "000000012345"}, {71, 1, "6"},
                    {72, 1, " "}, {73, 30, E("COMERCIO AVILA", 30)}, {103, 30, E("097CENTRALCREDI", 30)},
                    {133, 10, B(10)}, {143, 1, "1"}, {144, 8, "10052024"}, {152, 6, "000000"}, {158, 6, "000031"},
                    {164, 3, "101"}, {167, 5, B(5)}, {172, 20, B(20)}, {192, 20, B(20)}, {212, 29, B(29)}},
                   "cabeçalho do arquivo");
    // From the taxpayer number on, the lot header runs one column to the right of the file header:
    // the convênio is at 34 instead of 33 and the account at 60 instead of 59. The file number is
    // also wider, eight digits instead of six.
    ConferirLayout(r[1],
                   {{1, 3, "097"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)},
                    {14, 3, "060"}, {17, 1, " "}, {18, 1, "2"}, {19, 1, " "}, {20, 14, "11222333000181"},
                    {34, 20, D("1234", 20)}, {54, 5, "01234"}, {59, 1, " "}, {60, 12, "000000012345"}, {72, 1, "6"},
                    {73, 1, " "}, {74, 30, E("COMERCIO AVILA", 30)}, {104, 40, B(40)}, {144, 40, B(40)},
                    {184, 8, "00000031"}, {192, 8, "10052024"}, {200, 8, B(8)}, {208, 33, B(33)}},
                   "cabeçalho do lote");
    // The interest date is 21052024, one day after the due date at column 78. Protest takes code 1
    // at column 221 followed by its distance from the due date in days, here 05.
    ConferirLayout(r[2],
                   {{1, 3, "097"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 5, "01234"}, {23, 1, " "}, {24, 12, "000000012345"}, {36, 1, "6"},
                    {37, 1, " "}, {38, 20, kComposto}, {58, 1, "1"}, {59, 1, "1"}, {60, 1, " "}, {61, 1, "2"},
                    {62, 1, " "}, {63, 15, E("77", 15)}, {78, 8, "20052024"}, {86, 15, D("15075", 15)},
                    {101, 5, "01234"}, {106, 1, " "}, {107, 2, "03"}, {109, 1, "N"}, {110, 8, "01052024"},
                    {118, 1, "1"}, {119, 8, "21052024"}, {127, 15, "000000000015000"}, {142, 1, "1"},
                    {143, 8, "15052024"}, {151, 15, D("50000", 15)}, {166, 15, B(15)}, {181, 15, B(15)},
                    {196, 25, E("77", 25)}, {221, 1, "1"}, {222, 2, "05"}, {224, 1, " "}, {225, 3, B(3)},
                    {228, 2, "09"}, {230, 10, B(10)}, {240, 1, " "}},
                   "segmento P com juros, desconto e protesto");
    // The composite number is repeated here at column 213, right after the bank, and must equal
    // the one at column 38 of segment P. The payer's 11-digit number is padded with zeros to 14.
    ConferirLayout(r[3],
                   {{1, 3, "097"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 1, "1"}, {19, 1, " "}, {20, 14, "00012345678909"},
                    {34, 40, E("JOSE DA SILVA", 40)}, {74, 40, E("RUA A 10 AP 1", 40)}, {114, 15, E("CENTRO", 15)},
                    {129, 8, "88000100"}, {137, 15, E("FLORIANOPOLIS", 15)}, {152, 2, "SC"}, {154, 1, " "},
                    {155, 15, B(15)}, {170, 40, B(40)}, {210, 3, "097"}, {213, 20, kComposto}, {233, 8, B(8)}},
                   "segmento Q");
    // The groups at columns 18 and 42 have no value, yet they carry the due date with a zero
    // amount. Their codes differ: 0 in the first, a blank in the second.
    ConferirLayout(r[4],
                   {{1, 3, "097"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 1, "0"}, {19, 8, "20052024"}, {27, 15, Z(15)}, {42, 1, " "},
                    {43, 8, "20052024"}, {51, 15, Z(15)}, {66, 1, "2"}, {67, 8, "20052024"},
                    {75, 15, "000000000020000"}, {90, 10, B(10)}, {100, 40, E("A", 40)}, {140, 40, E("B", 40)},
                    {180, 3, B(3)}, {183, 4, B(4)}, {187, 13, B(13)}, {200, 8, B(8)}, {208, 33, B(33)}},
                   "segmento R");
    // The third instruction text has 140 columns here, against 40 for each of the two in segment
    // R.
    ConferirLayout(r[5],
                   {{1, 3, "097"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00004"}, {14, 1, "S"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 1, "1"}, {19, 2, B(2)}, {21, 140, E("C D E", 140)}, {161, 80, B(80)}},
                   "segmento S");
    // Negativation only: code 4; no interest (code 3 and the due date) nor discount.
    ConferirCampos(r[6], {{9, "00005P 50"}, {38, "09781234001234000007"}, {107, "17A"}, {118, "320052024" + Z(15)},
                          {142, "0" + B(8) + Z(15)}, {221, "410"}},
                   "segundo P");
    // The sequence runs through the whole lot and does not restart with a title: the second one
    // takes 00005 to 00008.
    ConferirCampos(r[7], {{9, "00006Q 50"}}, "segundo Q");
    ConferirCampos(r[8], {{9, "00007R 50"}, {75, Z(15)}, {100, std::string(40, 'X') + E("0123456789", 40)}},
                   "segundo R");
    // Segment S is written even when no third text exists, with its 140 columns blank. That keeps
    // four records a title, which the totals below count on.
    ConferirCampos(r[9], {{9, "00008S 50"}, {21, B(140)}}, "segundo S");
    // The 000008 counts the segments alone, without the lot's own header and trailer.
    ConferirLayout(r[10],
                   {{1, 3, "097"}, {4, 4, "0001"}, {8, 1, "5"}, {9, 9, B(9)}, {18, 6, "000008"}, {24, 6, Z(6)},
                    {30, 17, Z(17)}, {47, 23, B(23)}, {70, 6, B(6)}, {76, 17, B(17)}, {93, 31, B(31)},
                    {124, 117, B(117)}},
                   "trailer do lote");
    // One lot and 000010 records: the eight segments plus the header and trailer of the lot. The
    // file's header and trailer are left out, although the file has 12 lines.
    ConferirLayout(r[11],
                   {{1, 3, "097"}, {4, 4, "9999"}, {8, 1, "9"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000010"},
                    {30, 6, B(6)}, {36, 205, B(205)}},
                   "trailer do arquivo");
}

// This layout carries interest and penalty as rates, so a value given in money has to be converted
// against the title value. The title of 500,00 makes that easy to follow.
TEST_F(LegCredisis, Remessa400CampoACampo) {
    TLegTitulo a = Credisis("42", "500,00");
    a.DataProcessamento = EncodeDate(2024, 5, 10);
    // Six digits with four decimals: 3 becomes 030000 at column 161. The penalty of 10,00 on
    // 500,00 is 2 %, written 020000 at column 167.
    a.TaxaMoraJuros = 3;
    a.DataMoraJuros = a.DataVencimento + 1;
    a.ValorMulta = rtl::StrToCurr("10,00");   // 2 % of the title
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.DataProtesto = a.DataVencimento + 5;
    c.Titulos.Adicionar(a);
    // A title of no value: its rates are 0 rather than a division by zero.
    TLegTitulo b = Credisis("7", "0,00");
    // The order's code appears twice in the detail, at columns 77 and 109. Both read 01 for the
    // first title and 11 for this one.
    b.TipoOcorrencia = toRemessaDispensarJuros;
    b.ValorMoraJuros = rtl::StrToCurr("1,00");
    b.ValorMulta = rtl::StrToCurr("1,00");
    b.DataMoraJuros = b.DataVencimento + 1;
    c.Titulos.Adicionar(b);
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-credisis-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 8, "COBRANCA"}, {20, 7, B(7)}, {27, 4, "1234"}, {31, 1, " "},
                    {32, 8, "00012345"}, {40, 1, "6"}, {41, 6, B(6)}, {47, 30, E("COMERCIO AVILA", 30)},
                    {77, 3, "097"}, {80, 15, E("CENTRALCRED", 15)}, {95, 6, "100524"}, {101, 7, "0000031"},
                    {108, 287, B(287)}, {395, 6, "000001"}},
                   "cabeçalho");
    // The number at column 63 has 11 digits, 01234 and 000042, not the 20 of the other layout. The
    // payer's address is also shorter, 37 columns instead of 40, and the protest days sit at
    // column 392.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "1234"}, {22, 1, " "},
                    {23, 8, "00012345"}, {31, 1, "6"}, {32, 31, B(31)}, {63, 11, "01234000042"}, {74, 3, B(3)},
                    {77, 2, "01"}, {79, 6, "100524"}, {85, 22, B(22)}, {107, 2, "18"}, {109, 2, "01"},
                    {111, 10, E("NF77", 10)}, {121, 6, "200524"}, {127, 13, D("50000", 13)}, {140, 11, B(11)},
                    {151, 6, "010524"}, {157, 4, B(4)}, {161, 6, "030000"}, {167, 6, "020000"}, {173, 2, "02"},
                    {175, 2, "01"}, {177, 2, "02"}, {179, 2, "01"}, {181, 6, "150524"}, {187, 13, D("500", 13)},
                    {200, 6, Z(6)}, {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E("JOSE DA SILVA", 40)}, {275, 37, E("RUA A 10 AP 1", 37)}, {312, 15, E("CENTRO", 15)},
                    {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 40, B(40)},
                    {392, 2, "05"}, {394, 1, " "}, {395, 6, "000002"}},
                   "detalhe com taxas e protesto");
    // With both rates at zero, the 01 at columns 175 and 179 turns to 00, while the 02 at 173 and
    // 177 stays. Without a discount its date is written as zeros rather than blanks.
    ConferirCampos(r[2], {{63, "01234000007"}, {77, "11"}, {109, "11"}, {161, "000000000000020002000000000000"},
                          {187, Z(13)}, {392, "00"}, {395, "000003"}},
                   "detalhe sem valor");
    // The sequence covers all lines, headers included: 1 for the header, 2 and 3 for the titles, 4
    // here.
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000004"}}, "trailer");
}

// Each case spoils one thing in an otherwise acceptable title. The same fault can give different
// texts in the two layouts, as the wrong bank does, so both are listed.
TEST_F(LegCredisis, RemessasRecusadas) {
    struct Caso {
        TLayoutArquivo layout;
        void (*mudar)(TLegTitulo&);
        const char* mensagem;
    } casos[] = {
        {laCNAB240, [](TLegTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("001"); },
         "O título (Nosso Número: 5) não pertence ao banco 097 (Credisis)"},
        {laCNAB240, [](TLegTitulo& t) { t.TipoOcorrencia = toRemessaProtestar; },
         "Ocorrência inválida em remessa - Nosso número: 5 / Seu número: 77"},
        {laCNAB240,
         [](TLegTitulo& t) {
             // Either date alone would be accepted, since five days fit the field; it is the pair
             // that is refused.
             t.DataProtesto = t.DataVencimento + 5;
             t.DataNegativacao = t.DataVencimento + 5;
         },
         "Banco não suporta instrução de protesto e negativação, informe apenas uma opção"},
        // 120 days do not fit the two-digit field: refused, not cut to 20.
        {laCNAB240, [](TLegTitulo& t) { t.DataNegativacao = t.DataVencimento + 120; },
         "[5] Quantidade de dias para negativação excede o máximo permitido"},
        {laCNAB400, [](TLegTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("001"); },
         "Titulo não pertence ao banco 097 - Credisis"},
        {laCNAB400, [](TLegTitulo& t) { t.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 5 / Seu número: 77"},
        {laCNAB400, [](TLegTitulo& t) { t.DataProtesto = t.DataVencimento + 120; },
         "[5] Quantidade de dias para protesto excede o máximo permitido"},
        {laCNAB400, [](TLegTitulo& t) { t.TaxaMoraJuros = 100; }, "[5] Taxa de juros excede o tamanho do campo"},
    };
    // A good title numbered 1 goes ahead of the spoiled one numbered 5. Messages that quote 5 show
    // that the check reaches titles after the first. For the rate, 100 with four decimals is
    // 1000000, seven digits for a field of six.
    for (const auto& caso : casos) {
        c.Titulos.Clear();
        c.Titulos.Adicionar(Credisis("1"));
        TLegTitulo t = Credisis("5");
        caso.mudar(t);
        c.Titulos.Adicionar(t);
        c.LayoutArquivo = caso.layout;
        EXPECT_EQ(ErroDaRemessa(), caso.mensagem);
    }
    // Other layouts give no file.
    for (TLayoutArquivo layout : {laCNAB150, laOutro}) {
        c.Titulos.Clear();
        c.Titulos.Adicionar(Credisis("1"));
        c.LayoutArquivo = layout;
        // A file left by an earlier run would make the last check fail, so it is removed first.
        // GerarRemessa reports these layouts by returning false.
        rtl::DeleteFile(c.NomeArquivo);
        EXPECT_FALSE(c.GerarRemessa());
        EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
    }
}

// A valid return header, built anew on each call so that a test can overwrite one column without
// affecting others. The 2 at column 143 marks a return; the remittance has 1 there. The file date
// and number are not set here but in the lot header.
Linha Cabecalho240() {
    Linha h(240);
    h.Em(1, "0970000").Em(8, "0").Em(18, "2").Em(19, "11222333000181").Em(33, D("1234", 20)).Em(53, "012345")
        .Em(59, "000000012345").Em(71, "6").Em(73, E("COMERCIO AVILA", 30)).Em(143, "2");
    return h;
}
// T01 at column 9 is what identifies a collection return lot. The number 31 and the date
// 10/05/2024 that the reader reports come from this record.
Linha Lote240() {
    Linha l(240);
    l.Em(1, "0970001").Em(8, "1").Em(9, "T01").Em(184, "00000031").Em(192, "10052024");
    return l;
}
Linha SegmentoCredisis(char s) { return SegmentoRetorno240("097", s); }

// A segment T opens a title and the segment U after it completes that same title. The three titles
// cover a full pair, a pair with few fields, and a T without its U.
TEST_F(LegCredisis, Retorno240) {
    Linha t1 = SegmentoCredisis('T');
    // The field at column 38 starts with 0978, like the composite number, so the title number is
    // taken from column 52, after 14 characters.
    t1.Em(16, "06").Em(38, "0978123").Em(52, "000042").Em(58, "1").Em(59, E("77", 15)).Em(74, "20052024")
        .Em(82, D("15075", 15)).Em(133, "1").Em(134, "000012345678909").Em(149, E("JOSE DA SILVA", 30))
        .Em(199, D("120", 15)).Em(214, "0809      ");
    Linha u1 = SegmentoCredisis('U');
    u1.Em(18, D("50", 15)).Em(33, D("500", 15)).Em(108, D("30", 15)).Em(123, D("40", 15)).Em(138, "21052024")
        .Em(146, "22052024");
    Linha t2 = SegmentoCredisis('T');
    // Here the field at column 38 does not start with the bank, and the number is taken from
    // column 49 instead. The document number comes from column 106, since column 59 is not filled
    // in.
    t2.Em(16, "02").Em(38, "1000000").Em(49, "000007").Em(106, E("SEU2", 25)).Em(214, B(10));
    Linha u2 = SegmentoCredisis('U');
    u2.Em(146, "99999999");   // not a date: no credit date
    Linha outroLote(240);
    outroLote.Em(1, "0970002").Em(8, "5");
    Linha t3 = SegmentoCredisis('T');
    t3.Em(16, "30").Em(214, "99");
    std::string texto;
    for (const std::string& l : {Cabecalho240().s, Lote240().s, t1.s, u1.s, SegmentoCredisis('Y').s, t2.s, u2.s,
                                 outroLote.s, t3.s, SegmentoCredisis('5').s, SegmentoCredisis('9').s})
        texto += l + "\r\n";
    c.NomeArquivo = Path("credisis.ret");
    rtl::WriteFileBytes(c.NomeArquivo, texto);
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2024, 5, 10));
    EXPECT_EQ(c.NumeroArquivo, 31);
    // Eleven lines give three titles: the headers, the segment Y, the other lot's trailer and the
    // closing lines add none.
    ASSERT_EQ(c.Titulos.Count(), 3);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "097");
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, "11222333000181");
    EXPECT_EQ(a.Cedente.Convenio, "1234");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "01234");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoAgencia, "5");
    // The account keeps its leading zeros, but the assignor code taken from the same digits loses
    // them and becomes 12345.
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "000000012345");
    EXPECT_EQ(a.Cedente.CodigoCedente, "12345");
    EXPECT_EQ(a.Cedente.DigitoCodigoCedente, "6");
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.OcorrenciaOriginal, "06");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "");
    EXPECT_EQ(a.NossoNumero, "000042");
    EXPECT_EQ(a.Carteira, "1");
    // The document number keeps the padding of its field, 15 columns here and 25 for the second
    // title, so callers comparing it must allow for trailing blanks. The payer's name is trimmed.
    EXPECT_EQ(a.SeuNumero, E("77", 15));
    EXPECT_EQ(a.DataVencimento, EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(a.Sacado.NumeroCPFCGC, "000012345678909");
    EXPECT_EQ(a.Sacado.Nome, "JOSE DA SILVA");
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("1,20"));
    EXPECT_EQ(a.MotivoRejeicaoComando, "0809      ");
    // The reasons are read as two-digit codes, 08 and 09, and each description is added with a
    // blank before it, hence the leading one. Blank pairs add nothing.
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, " Nosso numero invalido. Nosso numero duplicado.");
    EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("0,50"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("5,00"));
    EXPECT_EQ(a.ValorOutrasDespesas, rtl::StrToCurr("0,30"));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("0,40"));
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    const TLegTitulo& b = c.Titulos.Items(1);
    EXPECT_EQ(b.TipoOcorrencia, toRetornoRegistroConfirmado);
    EXPECT_EQ(b.DescricaoOcorrenciaOriginal, "02-Baixa no Banco");
    EXPECT_EQ(b.NossoNumero, "000007");
    EXPECT_EQ(b.Carteira, "18");
    EXPECT_EQ(b.SeuNumero, E("SEU2", 25));
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, "");
    EXPECT_EQ(b.DataCredito, 0);
    // The other lot's trailer is passed over; a segment T alone is a title.
    const TLegTitulo& r = c.Titulos.Items(2);
    EXPECT_EQ(r.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, " Contrato inexistente.");
    EXPECT_EQ(r.ValorMoraJuros, rtl::Currency());
}

// Occurrence codes are specific to the layout: 02 is a payment here, while in CNAB 240 it is a
// confirmed registration and payment is 06.
TEST_F(LegCredisis, Retorno400) {
    Linha pago(400, '0');
    // The amount at column 280 is padded with blanks instead of zeros and must still be read, as
    // 70,00.
    pago.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(18, "1234").Em(22, "5").Em(23, "00012345").Em(31, "6")
        .Em(38, E("77", 25)).Em(63, "01234000042").Em(81, "02").Em(111, "210524").Em(153, D("15075", 13))
        .Em(228, D("100", 13)).Em(241, D("500", 13)).Em(267, D("50", 13)).Em(280, "         7000")
        .Em(347, E("JOSE DA SILVA", 30));
    Linha desconto(400, '0');
    desconto.Em(1, "1").Em(81, "05");
    Linha outro(400, '0');
    outro.Em(1, "1").Em(81, "09");
    Retorno(Cabecalho("097").Em(101, "0000031").s, {pago.s, desconto.s, outro.s});
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2024, 5, 10));
    EXPECT_EQ(c.NumeroArquivo, 31);
    ASSERT_EQ(c.Titulos.Count(), 3);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "097");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoAgencia, "5");
    EXPECT_EQ(a.Cedente.CodigoCedente, "00012345");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "00012345");
    EXPECT_EQ(a.Cedente.DigitoCodigoCedente, "6");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "6");
    EXPECT_EQ(a.SeuNumero, E("77", 25));
    EXPECT_EQ(a.NumeroDocumento, "01234000042");
    // The last six of the 11 digits kept in NumeroDocumento.
    EXPECT_EQ(a.NossoNumero, "000042");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "02-Baixa no Banco");
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    // The line has one date, at column 111, and it serves both as occurrence and as credit date.
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("5,00"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("0,50"));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("70,00"));
    EXPECT_EQ(a.Sacado.Nome, E("JOSE DA SILVA", 30));
    // Column 107 of this line holds filler zeros, so the 18 is not read from there.
    EXPECT_EQ(a.Carteira, "18");
    EXPECT_EQ(a.MotivoRejeicaoComando, "  ");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, "");
    EXPECT_EQ(c.Titulos.Items(1).TipoOcorrencia, toRetornoDescontoConcedido);
    EXPECT_EQ(c.Titulos.Items(1).DescricaoOcorrenciaOriginal, "05-Desconto");
    // Code 09 is not among the known ones: the title is still added, under other occurrences and
    // with no description, rather than stopping the reading.
    EXPECT_EQ(c.Titulos.Items(2).TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(c.Titulos.Items(2).DescricaoOcorrenciaOriginal, "");
}

TEST_F(LegCredisis, RetornosRecusados) {
    // Lines are handed to the reader directly, so no such file is needed; the name is set because
    // the messages quote it.
    c.NomeArquivo = "credisis.ret";
    const std::string rodape = SegmentoCredisis('9').s;
    auto ler = [&](const std::vector<std::string>& linhas) {
        return Erro([&] { TLegBanco097::LerRetorno(c, linhas); });
    };
    // Each case overwrites a single position of a valid header, so just one check can be
    // responsible for the message.
    struct Caso {
        int pos;
        const char *valor, *mensagem;
    } casos[] = {
        {143, "1", "credisis.ret não é um arquivo de retorno de cobrança com layout CNAB240"},
        {1, "001", "Este não é um retorno de cobrança do banco 097 - Credisis"},
        {8, "1", "Este não é um registro HEADER válido para arquivo de retorno de cobrança com layout CNAB240"},
    };
    for (const auto& caso : casos) {
        Linha h = Cabecalho240();
        h.Em(caso.pos, caso.valor);
        EXPECT_EQ(ler({h.s, Lote240().s, rodape}), caso.mensagem);
    }
    Linha lote = Lote240();
    lote.Em(9, "T02");
    EXPECT_EQ(ler({Cabecalho240().s, lote.s, rodape}), "Este não é um lote de retorno de cobrança");
    // Called directly because LerRetorno looks at the record length first: a length of 100 gets
    // its own message below, and one of 239 would not reach this check.
    EXPECT_EQ(Erro([&] { TLegBanco097::LerRetornoCNAB240(c, {B(239), B(239)}); }),
              "Tamanho de registro diferente de 240 bytes. Tamanho = 239 bytes");
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    EXPECT_EQ(ler({}), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(ler({B(100)}), "Tamanho de registro inválido: 100");
    // One wrong letter in the header's literal is enough for a refusal, though the lengths are
    // right.
    EXPECT_EQ(ler({Cabecalho("097").Em(1, "02RETORNO01COBRANCX").s, B(400)}),
              "credisis.ret não é um arquivo de retorno de cobrança com layout CNAB400");
    EXPECT_EQ(ler({Cabecalho("001").s, B(400)}), "Este não é um retorno de cobrança do banco 097 - Credisis");
    EXPECT_EQ(Erro([&] { TLegBanco097::LerRetornoCNAB400(c, {B(399)}); }),
              "Tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes");
    // A header convênio that is not a number stops the reading.
    Linha h = Cabecalho240();
    h.Em(33, "ABC");
    // The conversion error reaches the caller as it is, with its own type, instead of becoming a
    // message of the unit or a zero convênio.
    EXPECT_THROW(TLegBanco097::LerRetorno(c, {h.s, Lote240().s, rodape, rodape}), rtl::EConvertError);
}

}  // namespace
