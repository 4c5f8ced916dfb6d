// The HSBC unit (399): digit, free field, boleto texts, the CNAB 400
// remittance and return, the CNAB 240 remittance (by name) and return.
#include <gtest/gtest.h>

#include "payments/boleto/legacy/LegCob399.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::legado::teste;

namespace {

class LegHSBC : public LegBancoTeste {
protected:
    // Reaches the writer through the unit's table of operations, by its name, and keeps the joined
    // lines as a sample file. The CRLF endings go into the sample alone; the returned lines have
    // none, so their length is the record's.
    std::vector<std::string> Remessa240(TLegCobranca& cob) {
        const TOperacaoLeg* op = unidade_.Operacao("GerarRemessaCNAB240");
        EXPECT_NE(op, nullptr);
        std::vector<std::string> linhas;
        EXPECT_TRUE(op->Remessa(cob, linhas));
        std::string texto;
        for (const auto& l : linhas) texto += l + "\r\n";
        rtl::teste::GuardarAmostra("boleto/legado", "hsbc-399-cnab240.rem", texto);
        return linhas;
    }
    TLegBanco399 unidade_;
};

TEST_F(LegHSBC, DigitoCampoLivreETextos) {
    TLegTitulo t = Titulo("399", "CSB", "12345");
    t.Cedente.CodigoCedente = "123";
    t.Cedente.DigitoCodigoCedente = "4";
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "5");
    // The pieces join into 25 digits: the number padded to ten, its digit, the beneficiary code
    // padded to ten, its digit and three fixed ones. With the 19 digits in front they make the 44
    // checked next.
    EXPECT_EQ(TLegBanco399::GetCampoLivreCodigoBarra(t), "0000012345" "5" "0000000123" "4" "00" "1");
    EXPECT_EQ(t.GerarCodigoBarra().Codigo.size(), 44u);
    // Starts as "x" so that the empty text expected below shows the call really overwrites it.
    std::string agenciaCodigo, nosso, carteira, especie = "x";
    t.Cedente.ContaBancaria.CodigoAgencia = "0123";
    t.Cedente.CodigoCedente = "4567890";
    t.Cedente.DigitoCodigoCedente = "1";
    t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
    // Branch, a dash, then the beneficiary code 4567890 run together with its digit 1.
    EXPECT_EQ(agenciaCodigo, "0123-45678901");
    EXPECT_EQ(nosso, "0000012345-5");
    EXPECT_EQ(carteira, "CSB");
    EXPECT_EQ(especie, "");
    // Without the beneficiary code's digit the bar code has nothing to carry.
    t.Cedente.DigitoCodigoCedente.clear();
    EXPECT_EQ(Erro([&] { t.GerarCodigoBarra(); }), "Informe o dígito do código do cedente");
}

// The remittance is CNAB 400 whatever the layout; the nosso número goes
// zero-filled on the left, as the bar code takes it.
TEST_F(LegHSBC, Remessa400) {
    c.LayoutArquivo = laCNAB240;
    TLegTitulo t = Titulo("399", "CSB", "12345");
    // Five days after the due date; the detail record carries the difference, "5 ", at column 392,
    // not the date.
    t.DataProtesto = t.DataVencimento + 5;
    // Amounts go out in cents without a separator: 0,50 becomes 50 at column 161 and the 3,00 of
    // the discount becomes 300 at column 180.
    t.ValorMoraJuros = rtl::StrToCurr("0,50");
    t.DataDesconto = rtl::EncodeDate(2024, 5, 10);
    t.ValorDesconto = rtl::StrToCurr("3,00");
    c.Titulos.Adicionar(t);
    // Differs from the first title in movement, kind and acceptance, and has no discount or
    // protest, so a value left over from the first record would show up in the second.
    TLegTitulo u = Titulo("399", "CSB", "1");
    u.TipoOcorrencia = toRemessaDispensarJuros;
    u.EspecieDocumento = edFatura;   // no code of its own
    u.AceiteDocumento = adSim;
    c.Titulos.Adicionar(u);
    const auto r = Remessa("hsbc-399.rem");
    // Header, two details and trailer, numbered 000001 to 000004 in their last six columns.
    ASSERT_EQ(r.size(), 4u);
    // Each entry is a column counted from 1, a width and the expected text. The entries join
    // without gaps up to column 400 (395 + 6 - 1), so a field that moves or changes width breaks
    // the check.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 8, "COBRANCA"}, {20, 7, B(7)}, {27, 1, "0"}, {28, 4, "1234"},
                    {32, 2, "55"}, {34, 10, E("12345", 10)}, {44, 1, "6"}, {45, 2, B(2)},
                    {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "399"}, {80, 15, E("HSBC", 15)}, {95, 6, "100524"},
                    {101, 5, "01600"}, {106, 3, "BPI"}, {109, 2, B(2)}, {111, 7, "LANCV08"}, {118, 277, B(277)},
                    {395, 6, "000001"}},
                   "cabeçalho");
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 1, "0"}, {19, 4, "1234"},
                    {23, 2, "55"}, {25, 10, E("12345", 10)}, {35, 1, "6"}, {36, 2, B(2)}, {38, 25, E("77", 25)},
                    {63, 10, "0000012345"}, {73, 1, "5"}, {74, 6, "999999"}, {80, 11, Z(11)}, {91, 6, "999999"},
                    {97, 11, Z(11)}, {108, 1, "1"}, {109, 2, "01"}, {111, 10, E("NF77", 10)}, {121, 6, "200524"},
                    {127, 13, D("15075", 13)}, {140, 3, "399"}, {143, 4, "0000"}, {147, 1, "0"}, {148, 2, "01"},
                    {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "75"}, {159, 2, "00"}, {161, 13, D("50", 13)},
                    {174, 6, "100524"}, {180, 13, D("300", 13)}, {193, 13, Z(13)}, {206, 13, Z(13)},
                    {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, E("JOSE DA SILVA", 40)},
                    {275, 38, E("RUA A 10 AP 1", 38)}, {313, 2, B(2)}, {315, 12, E("CENTRO", 12)},
                    {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 39, B(39)},
                    {391, 1, " "}, {392, 2, "5 "}, {394, 1, "9"}, {395, 6, "000002"}},
                   "detalhe");
    // Checks just the columns that differ. "  9000003" spans three fields: blank protest days, the
    // 9 and the record number 000003.
    ConferirCampos(r[2], {{109, "11"}, {148, "00"}, {150, "A"}, {157, "00"}, {174, "000000"}, {392, "  9000003"}},
                   "segundo título");
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000004"}}, "trailer");

    // Nothing carried from the title before: a movement without a code, a
    // protest too far for its two digits and a title of another bank refuse the file.
    c.Titulos.Items(1).TipoOcorrencia = toRemessaOutrasOcorrencias;
    EXPECT_EQ(ErroDaRemessa(), "Ocorrência inválida em remessa - Nosso número: 1 / Seu número: 77");
    // Back to a valid movement, so that the next refusal can come from the protest date alone.
    c.Titulos.Items(1).TipoOcorrencia = toRemessaRegistrar;
    // 120 days need three digits where the field has two; the file is refused instead of the
    // number being cut.
    c.Titulos.Items(0).DataProtesto = c.Titulos.Items(0).DataVencimento + 120;
    EXPECT_EQ(ErroDaRemessa(), MensagemDiasExcedidos("12345", "protesto"));
    // Clears the refused date before the bank check, so each expected message has one cause.
    c.Titulos.Items(0).DataProtesto = 0;
    c.Titulos.Items(1).Cedente.ContaBancaria.Banco.SetCodigo("341");
    EXPECT_EQ(ErroDaRemessa(), "Titulo não pertence ao banco 399 - HSBC");
}

TEST_F(LegHSBC, Retorno400) {
    Linha h = Cabecalho("399");
    // The file number is right-aligned with blanks, and is still expected to read as 42.
    h.Em(389, "   42");
    // Filled with zeros, so a numeric field not set below reads as zero instead of as blanks.
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(19, "1234").Em(25, E("12345", 10)).Em(35, "6").Em(38, E("77", 25));
    d.Em(63, "0000012345").Em(109, "06").Em(111, "150524").Em(117, E("NF77", 10)).Em(153, D("15075", 13));
    // Four different amounts in neighbouring fields: reading the wrong column gives a wrong value,
    // not the same one by chance. 2,50 is expected as the collection expense and 3,00 as the
    // interest.
    d.Em(174, "10").Em(176, D("250", 13)).Em(228, D("100", 13)).Em(241, D("200", 13)).Em(267, D("300", 13));
    d.Em(302, "35").Em(347, E("JOSE DA SILVA", 30));
    // A copy of the first detail with another occurrence and kind and a blank reason, which must
    // give an empty description.
    Linha e = d;
    e.Em(109, "02").Em(174, "04").Em(302, "  ");
    Linha f = d;
    // Neither code is in the tables: the occurrence falls back to a refused registration with no
    // description, and the reason keeps its number before an empty text, "77 - ".
    f.Em(109, "99").Em(302, "77");
    // The record starting with 7 makes no title, so four records give three titles.
    Retorno(h.s, {d.s, Linha(400).Em(1, "7").s, e.s, f.s});
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.NumeroArquivo, 42);
    ASSERT_EQ(c.Titulos.Count(), 3);
    const TLegTitulo& t = c.Titulos.Items(0);
    // No detail line above writes the name, so it has to come from the header.
    EXPECT_EQ(t.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.GetCodigo(), "399");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "6");
    EXPECT_EQ(t.NossoNumero, "0000012345");
    EXPECT_EQ(t.OcorrenciaOriginal, "06");
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, "06-Liquidação Normal");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoDadosAlterados);   // the pack's common mapping, as the unit's own
    EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2024, 5, 15));
    // The credit date repeats the occurrence date in this layout; the CNAB 240 return leaves it at
    // 0.
    EXPECT_EQ(t.DataCredito, t.DataOcorrencia);
    EXPECT_EQ(t.EspecieDocumento, edDuplicataServico);
    EXPECT_EQ(t.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::StrToCurr("3,00"));
    EXPECT_EQ(t.MotivoRejeicaoComando, "35");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, "35 - Nosso número (número bancário) inválido.");
    EXPECT_EQ(rtl::Trim(t.Sacado.Nome), "JOSE DA SILVA");
    const TLegTitulo& u = c.Titulos.Items(1);
    EXPECT_EQ(u.EspecieDocumento, edOutros);
    EXPECT_EQ(u.DescricaoOcorrenciaOriginal, "02-Confirmação de Entrada de Título");
    EXPECT_EQ(u.DescricaoMotivoRejeicaoComando, "");
    const TLegTitulo& v = c.Titulos.Items(2);
    EXPECT_EQ(v.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(v.DescricaoOcorrenciaOriginal, "");
    EXPECT_EQ(v.DescricaoMotivoRejeicaoComando, "77 - ");

    // Set because the refusal of a wrong header quotes the file name.
    c.NomeArquivo = "ret.txt";
    EXPECT_EQ(Erro([&] { TLegBanco399::LerRetorno(c, {}); }), "O retorno está vazio. Não há dados para processar");
    // One character short of a CNAB 400 record.
    EXPECT_EQ(Erro([&] { TLegBanco399::LerRetorno(c, {B(399)}); }), "Tamanho de registro inválido: 399");
    // The refused file also resets the layout that the good file had set to laCNAB400.
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    // One letter off in the service name, at the right length, so it passes the size check and
    // fails on the header's text.
    EXPECT_EQ(Erro([&] { TLegBanco399::LerRetorno(c, {Linha(400).Em(1, "02RETORNO01COBRANCX").s}); }),
              "ret.txt não é um arquivo de retorno de cobrança com layout CNAB400");
    // A well-formed header of another bank, which gets as far as the bank check.
    EXPECT_EQ(Erro([&] { TLegBanco399::LerRetorno(c, {Cabecalho("341").s}); }),
              "Este não é um retorno de cobrança do banco 399 - HSBC");
    // The three titles of the good file are gone: a refused return does not leave the previous
    // ones in the list.
    EXPECT_EQ(c.Titulos.Count(), 0);
}

// Two titles make 8 lines; the writer is reached by its name only.
TEST_F(LegHSBC, Remessa240) {
    // The time matters here: the file header carries it as 143005 next to the date 10052024.
    c.DataArquivo = rtl::EncodeDateTime(2024, 5, 10, 14, 30, 5, 0);
    TLegTitulo t = Titulo("399", "CSB", "12345");
    t.ValorMoraJuros = rtl::StrToCurr("1,50");
    // Protest and write-off are sent as days after the due date, 10 and 030 in segment P, each
    // behind a flag of 1. The second title sets neither, and its flags are 3 and 2 with zero days.
    t.DataProtesto = t.DataVencimento + 10;
    t.DataBaixa = t.DataVencimento + 30;
    t.EmissaoBoleto = ebBancoReemite;
    c.Titulos.Adicionar(t);
    TLegTitulo u = Titulo("399", "CSB", "1");
    // A discount without interest, the reverse of the first title, so both the filled and the
    // zeroed form of each group are checked.
    u.ValorDesconto = rtl::StrToCurr("2,00");
    u.DataDesconto = rtl::EncodeDate(2024, 5, 15);
    u.TipoOcorrencia = toRemessaAlterarNomeEnderecoSacado;
    c.Titulos.Adicionar(u);
    c.LayoutArquivo = laCNAB400;
    // Starts with a line in it, so the empty list expected after the refusal shows that the writer
    // clears its output before it checks the layout.
    std::vector<std::string> linhas{"x"};
    EXPECT_EQ(Erro([&] { TLegBanco399::GerarRemessaCNAB240(c, linhas); }),
              "CNAB240 é o único layout disponível para o banco 399 - HSBC");
    EXPECT_TRUE(linhas.empty());
    c.LayoutArquivo = laCNAB240;
    const auto r = Remessa240(c);
    // File header, batch header, a P and a Q segment for each of the two titles, batch trailer and
    // file trailer.
    ASSERT_EQ(r.size(), 8u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
    ConferirLayout(r[0],
                   {{1, 3, "399"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                    {19, 14, "11222333000181"}, {33, 7, "COBCNAB"}, {40, 2, "00"}, {42, 10, "0000012345"},
                    {52, 1, "6"}, {53, 5, "01234"}, {58, 1, "5"}, {59, 12, "000000012345"}, {71, 1, "6"},
                    {72, 1, " "}, {73, 30, E("COMERCIO AVILA", 30)}, {103, 30, E("HSBC", 30)}, {133, 10, B(10)},
                    {143, 1, "1"}, {144, 8, "10052024"}, {152, 6, "143005"}, {158, 6, "000031"}, {164, 3, "010"},
                    {167, 5, "00000"}, {172, 1, "N"}, {173, 11, B(11)}, {184, 1, "N"}, {185, 56, B(56)}},
                   "cabeçalho do arquivo");
    // The registration number takes 15 columns here against 14 in the file header, hence the
    // leading zero. The file number 31 likewise grows from six digits to eight.
    ConferirLayout(r[1],
                   {{1, 8, "39900011"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, "00"}, {14, 3, "010"}, {17, 1, " "},
                    {18, 1, "2"}, {19, 15, "011222333000181"}, {34, 3, "COB"}, {37, 4, B(4)}, {41, 2, "00"},
                    {43, 10, "0000012345"}, {53, 1, "6"}, {54, 5, "01234"}, {59, 1, "5"},
                    {60, 12, "000000012345"}, {72, 1, "6"}, {73, 1, " "}, {74, 30, E("COMERCIO AVILA", 30)},
                    {104, 80, B(80)}, {184, 8, "00000031"}, {192, 8, "10052024"}, {200, 8, Z(8)},
                    {208, 33, B(33)}},
                   "cabeçalho do lote");
    ConferirLayout(r[2],
                   {{1, 8, "39900013"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "}, {16, 2, "01"},
                    {18, 5, "01234"}, {23, 1, "5"}, {24, 12, "000000012345"}, {36, 1, "6"}, {37, 1, " "},
                    {38, 10, "0000012345"}, {48, 1, "5"}, {49, 9, B(9)}, {58, 3, "111"}, {61, 2, "41"},
                    {63, 15, E("77", 15)}, {78, 8, "20052024"}, {86, 15, D("15075", 15)}, {101, 5, "00000"},
                    {106, 1, " "}, {107, 2, "98"}, {109, 1, "N"}, {110, 8, "01052024"}, {118, 1, "1"},
                    {119, 8, Z(8)}, {127, 15, D("150", 15)}, {142, 1, "0"}, {143, 8, Z(8)}, {151, 15, Z(15)},
                    {166, 15, Z(15)}, {181, 15, Z(15)}, {196, 25, E("77", 25)}, {221, 1, "1"}, {222, 2, "10"},
                    {224, 1, "1"}, {225, 3, "030"}, {228, 2, "09"}, {230, 10, Z(10)}, {240, 1, " "}},
                   "segmento P");
    // The record number runs on through the batch and does not restart with each title: P and Q of
    // the first title are 1 and 2, those of the second 3 and 4.
    ConferirLayout(r[3],
                   {{1, 8, "39900013"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "}, {16, 2, "01"}, {18, 1, "1"},
                    {19, 15, "000012345678909"}, {34, 40, E("JOSE DA SILVA", 40)},
                    {74, 38, E("RUA A 10 AP 1", 38)}, {112, 2, B(2)}, {114, 15, E("CENTRO", 15)},
                    {129, 8, "88000100"}, {137, 15, E("FLORIANOPOLIS", 15)}, {152, 2, "SC"}, {154, 1, "0"},
                    {155, 15, Z(15)}, {170, 71, B(71)}},
                   "segmento Q");
    // The text from column 118 joins several fields: 3 for no interest, 23 zeros up to column 141,
    // then the discount's flag, its date and its 200 cents.
    ConferirCampos(r[4], {{9, "00003P 31"}, {61, "22"}, {118, "3" + Z(23) + "1" "15052024" + D("200", 15)},
                          {221, "3002000"}},
                   "segundo P");
    // substr counts from 0, so 8 is column 9, where the record number starts.
    EXPECT_EQ(r[5].substr(8, 9), "00004Q 31");
    // The count covers the batch's own header and trailer: 1 + 4 segments + 1 = 6. The file
    // trailer counts one batch and the 8 lines of the whole file.
    ConferirLayout(r[6], {{1, 8, "39900015"}, {9, 9, B(9)}, {18, 6, "000006"}, {24, 23, Z(23)}, {47, 23, B(23)},
                          {70, 23, Z(23)}, {93, 148, B(148)}},
                   "trailer do lote");
    ConferirLayout(r[7], {{1, 8, "39999999"}, {9, 9, B(9)}, {18, 6, "000001"}, {24, 6, "000008"}, {30, 211, B(211)}},
                   "trailer do arquivo");

    c.Titulos.Items(1).TipoOcorrencia = toRemessaAlterarNumeroControle;
    EXPECT_EQ(Erro([&] { TLegBanco399::GerarRemessaCNAB240(c, linhas); }),
              "Ocorrência inválida em remessa - Nosso número: 1 / Seu número: 77");
    // Restores the movement, leaving the emission value as the single cause of the next refusal.
    c.Titulos.Items(1).TipoOcorrencia = toRemessaRegistrar;
    // The cast makes a value the writer has no code for; it must refuse the title instead of
    // writing a default.
    c.Titulos.Items(1).EmissaoBoleto = static_cast<TEmissaoBoleto>(9);
    EXPECT_EQ(Erro([&] { TLegBanco399::GerarRemessaCNAB240(c, linhas); }),
              "Identificação inválida de emissão de boleto em remessa - Nosso número: 1 / Seu número: 77");
    // The second title still holds the bad emission value, yet the message is about the bank: the
    // first title stops the file before the second one is reached.
    c.Titulos.Items(0).Cedente.ContaBancaria.Banco.SetCodigo("001");
    EXPECT_EQ(Erro([&] { TLegBanco399::GerarRemessaCNAB240(c, linhas); }),
              "O título (Nosso Número: 12345) não pertence ao banco 399 (HSBC)");
}

// Segments T and U; a T after a T gives a title without U values, and other
// segments are passed over.
TEST_F(LegHSBC, Retorno240) {
    Linha h(240, '0');
    h.Em(1, "39900000").Em(18, "2").Em(19, "11222333000181").Em(42, "0000012345").Em(52, "6").Em(53, "01234");
    // Column 143 tells the direction of the file: 2 for a return, where the remittance test
    // expects 1.
    h.Em(58, "5").Em(59, "000000012345").Em(71, "6").Em(73, E("COMERCIO AVILA", 30)).Em(143, "2");
    Linha lote(240, '0');
    // T marks a return batch, where a remittance has R. The file number and date are expected from
    // this line, at the columns where the remittance writes them.
    lote.Em(1, "39900011").Em(9, "T01").Em(184, "00000042").Em(192, "21052024");
    Linha t1 = SegmentoRetorno240("399", 'T');
    t1.Em(16, "06").Em(38, "0000012345").Em(74, "20052024").Em(82, D("15075", 15)).Em(106, E("77", 25));
    t1.Em(133, "1").Em(134, "000012345678909").Em(149, E("JOSE DA SILVA", 40)).Em(199, D("250", 15));
    // Reasons are packed two digits each: 02 and 03 give the two sentences expected below, and the
    // 00 pairs add nothing.
    t1.Em(214, "0203000000");
    Linha u1 = SegmentoRetorno240("399", 'U');
    // The amounts and the date that segment T lacks: interest 3,00, other expenses 1,00, other
    // credits 0,50 and the occurrence date.
    u1.Em(18, D("300", 15)).Em(108, D("100", 15)).Em(123, D("50", 15)).Em(138, "21052024");
    Linha y = SegmentoRetorno240("399", 'Y');
    // Followed by another T and no U, so its interest must be zero and not the 3,00 of the title
    // before.
    Linha t2 = SegmentoRetorno240("399", 'T');
    t2.Em(16, "17").Em(38, "0000000001").Em(74, "20052024").Em(214, "99" + B(8));
    Linha t3 = SegmentoRetorno240("399", 'T');
    // An occurrence with no mapping becomes toRetornoOutrasOcorrencias, and blank reasons give an
    // empty text.
    t3.Em(16, "55").Em(74, "20052024").Em(214, B(10));
    std::string texto;
    // The two lines of zeros close the batch and the file; neither becomes a title.
    for (const auto& l : {h.s, lote.s, t1.s, u1.s, y.s, t2.s, t3.s, Linha(240, '0').s, Linha(240, '0').s})
        texto += l + "\r\n";
    c.NomeArquivo = Path("cobranca.ret");
    rtl::WriteFileBytes(c.NomeArquivo, texto);
    ASSERT_TRUE(c.LerRetorno());
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.NumeroArquivo, 42);
    EXPECT_EQ(c.DataArquivo, rtl::EncodeDate(2024, 5, 21));
    ASSERT_EQ(c.Titulos.Count(), 3);
    const TLegTitulo& a = c.Titulos.Items(0);
    // The beneficiary code loses its leading zeros, while the account number below keeps all
    // twelve digits.
    EXPECT_EQ(a.Cedente.CodigoCedente, "12345");
    EXPECT_EQ(a.Cedente.DigitoCodigoCedente, "6");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "000000012345");
    EXPECT_EQ(a.Cedente.Convenio, "");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.OcorrenciaOriginal, "");
    EXPECT_EQ(a.NossoNumero, "0000012345");
    EXPECT_EQ(a.Sacado.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(a.Sacado.Nome, "JOSE DA SILVA");
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("3,00"));
    EXPECT_EQ(a.ValorOutrasDespesas, rtl::StrToCurr("1,00"));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("0,50"));
    EXPECT_EQ(a.DataOcorrencia, rtl::EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.DataCredito, 0);
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando,
              " Codigo do registro detalhe invalido. Codigo do segmento invalido.");
    const TLegTitulo& b = c.Titulos.Items(1);
    EXPECT_EQ(b.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(b.ValorMoraJuros, rtl::Currency());
    // Compares the first 24 characters, the sentence for 99; what the blank pairs after it add is
    // left open.
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando.substr(0, 24), " Outras Irregularidades.");
    EXPECT_EQ(c.Titulos.Items(2).TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(c.Titulos.Items(2).DescricaoMotivoRejeicaoComando, "");

    std::string lote2 = lote.s;
    // Position 8 is column 9: the batch becomes a remittance one inside a valid return file, and
    // the whole file is refused with no titles left.
    lote2.replace(8, 3, "R01");
    EXPECT_EQ(Erro([&] { TLegBanco399::LerRetornoCNAB240(c, {h.s, lote2, Linha(240).s}); }),
              "Este não é um lote de retorno de cobrança");
    EXPECT_EQ(c.Titulos.Count(), 0);
}

}  // namespace
