// The legacy pack's Citibank (745), Safra (422) and Mercantil (389) units:
// digits, free fields and boleto texts, remittances and returns, the
// engine's boletos of the same banks against theirs, and their printed form.
#include <gtest/gtest.h>

#include "payments/boleto/ValidadorBoletoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/legacy/LegCob389.h"
#include "payments/boleto/legacy/LegCob745.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "platform/report/Pages.h"
#include "platform/report/Render.h"
#include "platform/report/Report.h"
#include "platform/rtl/Strings.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::teste;
using legado::teste::SaidaDe;
using legado::teste::TemPrograma;
using rtl::EncodeDate;

namespace {

// Titles of these tests start with carteira "1" and a fixed processing date. The default amount,
// 150,75, turns up as 15075 in the records, which carry cents without a separator.
class LegCitiSafraMercantil : public legado::teste::LegBancoTeste {
protected:
    static TLegTitulo TituloCom(const std::string& banco, const std::string& nn, const std::string& valor = "150,75") {
        TLegTitulo t = Titulo(banco, "1", nn, valor);
        t.DataProcessamento = EncodeDate(2024, 5, 10);
        return t;
    }
};

// ---- Citibank -------------------------------------------------------------------------------------

TEST_F(LegCitiSafraMercantil, CitibankDigitoCampoLivreETextos) {
    // The expected digit follows modulo 11 with weights from 2 at the right: 5*2 + 4*3 + 3*4 + 2*5
    // + 1*6 = 50, remainder 6, and 11 - 6 = 5.
    TLegTitulo t = TituloCom("745", "12345");
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "5");
    // The adjacent literals join into one string and show the parts: 1 + 7 + 2 + 15 digits make
    // the 25 of a boleto's free field. The number is filled with zeros at the left.
    EXPECT_EQ(TLegBanco745::GetCampoLivreCodigoBarra(t), "5" "0123456" "00" "000000000012345");
    // The bar code starts with the bank, 745, and the currency digit 9, which stands for the real.
    EXPECT_EQ(t.GerarCodigoBarra().Codigo.substr(0, 4), "7459");
    // especie starts as "X" so that the empty text expected below proves that the call cleared it;
    // an unset string would be empty anyway.
    std::string agencia, nosso, carteira, especie = "X";
    t.PrepararBoleto(agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "1234/12345");
    EXPECT_EQ(nosso, "000000000012345-5");
    // The carteira comes back filled with blanks to three characters, unlike Safra's below.
    EXPECT_EQ(carteira, "1  ");
    EXPECT_EQ(especie, "");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), "CITIBANK");
}

// Checks the whole file of one title column by column, then changes that title in place to reach
// the other codes and the refusals.
TEST_F(LegCitiSafraMercantil, CitibankRemessa400) {
    c.Titulos.Adicionar(TituloCom("745", "12345"));
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-citibank-cnab400.rem");
    // One title gives three records: header, detail and trailer.
    ASSERT_EQ(r.size(), 3u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    // Each entry is a first column counted from 1, a width and the expected text. The entries meet
    // without gaps from column 1 to 400, so a field that shifts its neighbours is noticed.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 8, "COBRANCA"}, {20, 7, B(7)}, {27, 20, E("12345", 20)},
                    {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "745"}, {80, 15, E("CITIBANK", 15)},
                    {95, 6, "100524"}, {101, 5, "01600"}, {106, 3, "BPI"}, {109, 6, B(6)}, {115, 280, B(280)},
                    {395, 6, "000001"}},
                   "cabeçalho");
    // The number 12345 stands here as 123450000000, with the zeros at the right, while the free
    // field fills it at the left. The amount 150,75 is 15075 in cents, and names and addresses
    // lose their accents.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, E("12345", 20)},
                    {38, 25, E("77", 25)}, {63, 2, "00"}, {65, 12, "123450000000"}, {77, 6, Z(6)}, {83, 6, Z(6)},
                    {89, 13, Z(13)}, {102, 6, Z(6)}, {108, 1, "1"}, {109, 2, "01"}, {111, 10, E("NF77", 10)},
                    {121, 6, "200524"}, {127, 13, D("15075", 13)}, {140, 3, "745"}, {143, 5, "00000"},
                    {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "00"},
                    {161, 13, Z(13)}, {174, 6, Z(6)}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)},
                    {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, E("JOSE DA SILVA", 40)},
                    {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                    {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 40, B(40)}, {392, 2, "00"},
                    {394, 1, "9"}, {395, 6, "000002"}},
                   "detalhe");
    // The last six columns number the records of the file, so the trailer after one title is
    // 000003.
    ConferirLayout(r[2], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000003"}}, "trailer");

    // "Others" is "07", a species without a code "00"; "other" inscriptions "03".
    TLegTitulo& t = c.Titulos.Items(0);
    // t refers to the title inside the list, so each change is seen by the next Remessa without
    // adding the title again.
    for (const auto& [especie, codigo] : {std::pair{edOutros, "07"}, std::pair{edCheque, "00"}}) {
        t.EspecieDocumento = especie;
        // substr counts from 0, so 147 is column 148 of the layout above.
        EXPECT_EQ(Remessa("remessa-citibank-cnab400.rem")[1].substr(147, 2), codigo);
    }
    t.Cedente.TipoInscricao = tiOutro;
    t.Sacado.TipoInscricao = tiOutro;
    const auto o = Remessa("remessa-citibank-outro-cnab400.rem");
    // Joins columns 2 and 3, the beneficiary's kind of inscription, with 219 and 220, the payer's;
    // "03" twice gives "0303".
    EXPECT_EQ(o[1].substr(1, 2) + o[1].substr(218, 2), "0303");
    // A movement without a code and an amount too wide are refused; CNAB 240 writes nothing.
    t.TipoOcorrencia = toRemessaBaixar;
    // The message carries both numbers of the title, so the user can find the one that stopped the
    // file.
    EXPECT_EQ(ErroDaRemessa(), "Ocorrência inválida em remessa - Nosso número: 12345 / Seu número: 77");
    t.TipoOcorrencia = toRemessaProtestar;
    // In cents this amount is 10000000000000, fourteen digits for a field of thirteen. The
    // movement is first set to one that has a code, since otherwise the earlier refusal would come
    // again.
    t.ValorMoraJuros = rtl::StrToCurr("100000000000,00");
    EXPECT_EQ(ErroDaRemessa(), "[12345] Valor de juros excede o tamanho do campo");
    // The amount is cleared so that the following checks do not stop at the width of the interest
    // field.
    t.ValorMoraJuros = rtl::Currency();
    c.LayoutArquivo = laCNAB240;
    // Earlier calls may have left a file under this name; without the deletion the last check
    // could not tell an old file from a new one.
    rtl::DeleteFile(c.NomeArquivo);
    // An unsupported layout is reported by the return value, not by an exception as the refusals
    // above are.
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
    // Another bank's title is refused.
    c.LayoutArquivo = laCNAB400;
    // The list now mixes two banks; the error names bank 745, that of the title already there.
    c.Titulos.Adicionar(TituloCom("422", "1"));
    EXPECT_EQ(ErroDaRemessa(), "Titulo não pertence ao banco 745 - CITIBANK");
}

// Reads two records that differ in occurrence and motives, then calls the unit's operations by
// name.
TEST_F(LegCitiSafraMercantil, CitibankRetorno400ETabelasPorNome) {
    // The record starts as 400 zeros, and the fields the test looks at are then set over them;
    // columns count from 1 as in the remittance layouts.
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(38, E("77", 25)).Em(65, "123450000000").Em(108, "1").Em(109, "21");
    // The motives are a run of twenty characters. "16", two blanks and "22" hold two codes, and
    // the fourteen blanks after them must add nothing to the description.
    d.Em(111, "200524").Em(117, E("NF77", 10)).Em(153, D("15075", 13)).Em(169, "01234").Em(302, "16  22" + B(14));
    // The second record is a copy of the first with another occurrence and blank motives, so
    // differences in the result come from those two fields.
    Linha e = d;
    e.Em(109, "02").Em(302, B(20));
    Linha h = Cabecalho("745");
    h.Em(109, B(5));   // the unit reads no file number
    Retorno(h.s, {d.s, e.s});
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& t = c.Titulos.Items(0);
    // The zeros at the right stay: the twelve columns are taken as they stand and not cut back to
    // 12345.
    EXPECT_EQ(t.NossoNumero, "123450000000");
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, "");
    // The credit date comes from columns 111 to 116, "200524"; this record sets no other date.
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "01234");
    // Each motive's text is followed by a blank, the last one too, hence the blank at the end.
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando,
              "16-Id.registro de dados diferente de 1 (pos 1) 22-Número bancário inválido (pos 63) ");
    EXPECT_EQ(c.Titulos.Items(1).TipoOcorrencia, toRetornoBaixado);
    EXPECT_EQ(c.Titulos.Items(1).DescricaoOcorrenciaOriginal, "02-ENTRADA CONFIRMADA");
    EXPECT_EQ(c.Titulos.Items(1).DescricaoMotivoRejeicaoComando, "");
    // The core gives a file to the unit of its header's bank; the unit asked for another's refuses it.
    EXPECT_EQ(Erro([&] { TLegBanco745::LerRetorno(c, {Cabecalho("422").s, d.s, B(400)}); }),
              "Este não é um retorno de cobrança do banco 745 - CITIBANK");

    // The writer, the reader and the two tables by their own names.
    TLegBanco745 unidade;
    // Operacao is asked by text, so a renamed operation shows up here as a null pointer and not as
    // a compile error.
    ASSERT_NE(unidade.Operacao("GerarRemessaCNAB400"), nullptr);
    ASSERT_NE(unidade.Operacao("LerRetornoCNAB400"), nullptr);
    EXPECT_EQ(unidade.Operacao("VerificaOcorrenciaOriginal")->Texto("53"), "53-CUSTO DE SUSTAÇÃO");
    // Twenty blanks, the width of the motives in the record above, hold no code and give an empty
    // text.
    EXPECT_EQ(unidade.Operacao("VerificaMotivoRejeicaoComando")->Texto(B(20)), "");
}

// ---- Safra ---------------------------------------------------------------------------------------

TEST_F(LegCitiSafraMercantil, SafraDigitoCampoLivreETextos) {
    TLegTitulo t = TituloCom("422", "123");
    t.Carteira = "01";
    // The parts are 1 + 4 + 10 + 9 + 1 digits, 25 in all. The digit of the nosso número is not
    // among them, which is why the bar codes compared further down agree even where that digit
    // differs.
    EXPECT_EQ(TLegBanco422::GetCampoLivreCodigoBarra(t), "7" "1234" "0000123456" "000000123" "2");
    std::string agencia, nosso, carteira, especie = "X";
    t.PrepararBoleto(agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "1234/12345");
    EXPECT_EQ(nosso, "000000123-" + t.CalcularDigitoNossoNumero());
    // The title holds "01" and the form shows "1": the leading zero is dropped.
    EXPECT_EQ(carteira, "1");
    EXPECT_EQ(especie, "");
    // Remainders 0 and 1 give "0".
    for (const char* nn : {"14", "6"}) {
        // With weights from 2 at the right, "14" gives 4*2 + 1*3 = 11, remainder 0, and "6" gives
        // 12, remainder 1. Subtracting from 11 would give 11 and 10, which do not fit in one
        // digit.
        t.NossoNumero = nn;
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), "0") << nn;
    }
}

// Uses two titles with different amounts, just the second with a discount, so that the trailer's
// count and sum and the optional fields can be told apart.
TEST_F(LegCitiSafraMercantil, SafraRemessa400ComContagemETotal) {
    TLegTitulo a = TituloCom("422", "123", "100,00");
    TLegTitulo b = TituloCom("422", "124", "50,25");
    b.DataDesconto = EncodeDate(2024, 5, 15);
    b.ValorDesconto = rtl::StrToCurr("1,00");
    c.Titulos.Adicionar(a);
    c.Titulos.Adicionar(b);
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-safra-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    // Columns 392 to 394 carry the same 031 in header, detail and trailer. The return test below
    // reads its file number from those columns of the header.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 8, "COBRANCA"}, {20, 7, B(7)}, {27, 14, E("12345", 14)},
                    {41, 6, B(6)}, {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "422"}, {80, 11, "BANCO SAFRA"},
                    {91, 4, B(4)}, {95, 6, "100524"}, {101, 291, B(291)}, {392, 3, "031"}, {395, 6, "000001"}},
                   "cabeçalho");
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 14, E("12345", 14)}, {32, 6, B(6)},
                    {38, 25, E("77", 25)}, {63, 9, E("123", 9)}, {72, 30, B(30)}, {102, 1, "0"}, {103, 2, "00"},
                    {105, 1, " "}, {106, 2, "00"}, {108, 1, "1"}, {109, 2, "01"}, {111, 10, E("NF77", 10)},
                    {121, 6, "200524"}, {127, 13, D("10000", 13)}, {140, 3, "422"}, {143, 4, "1234"},
                    {147, 1, "5"}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "00"},
                    {159, 2, "00"}, {161, 13, Z(13)}, {174, 6, B(6)}, {180, 13, Z(13)}, {193, 13, Z(13)},
                    {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E("JOSE DA SILVA", 40)}, {275, 40, E("RUA A 10 AP 1", 40)}, {315, 10, E("CENTRO", 10)},
                    {325, 2, B(2)}, {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"},
                    {352, 30, B(30)}, {382, 7, B(7)}, {389, 3, "422"}, {392, 3, "031"}, {395, 6, "000002"}},
                   "detalhe");
    // Compares single spots of the second title, given as first column and text: the discount day
    // 15/05/24 followed by 1,00 as 100 cents, then the record number 3.
    ConferirCampos(r[2], {{174, "150524" + D("100", 13)}, {395, "000003"}}, "desconto");
    // Columns 369 to 376 count the titles, 2, and columns 377 to 391 add their amounts: 100,00 +
    // 50,25 = 150,25, written 15025 in cents.
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 367, B(367)}, {369, 8, "00000002"}, {377, 15, "000000000015025"},
                          {392, 3, "031"}, {395, 6, "000004"}},
                   "trailer");
    // A second file counts its own titles.
    c.Titulos.Clear();
    c.Titulos.Adicionar(b);
    // Record 2 is the trailer of a file with one title, and substr(368, 23) takes columns 369 to
    // 391. The count 1 and the sum 5025 show that nothing is carried over from the file before.
    EXPECT_EQ(Remessa("remessa-safra-de-novo-cnab400.rem")[2].substr(368, 23), "00000001" "000000000005025");
    c.LayoutArquivo = laCNAB240;
    // Removes the file of the earlier calls, so that its absence afterwards shows that CNAB 240
    // wrote nothing.
    rtl::DeleteFile(c.NomeArquivo);
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
}

TEST_F(LegCitiSafraMercantil, SafraRetorno400) {
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(38, E("77", 25)).Em(63, "123      ").Em(105, "044").Em(108, "1");
    // Columns 169 to 173 hold "12345": the first four become the agency 1234 and the fifth the
    // account digit 5, as checked below.
    d.Em(109, "06").Em(111, "200524").Em(117, E("NF77", 10)).Em(153, D("15075", 13)).Em(169, "12345");
    // The amount has blanks in front instead of zeros and still has to read as 1000 cents, 10,00.
    d.Em(280, "         1000");
    Linha e = d;
    // Blank motive columns must give an empty description, and occurrence 99 must come out as a
    // refused registration.
    e.Em(105, "   ").Em(109, "99");
    Linha h = Cabecalho("422");
    h.Em(392, "042");
    Retorno(h.s, {d.s, e.s});
    // Taken from "042" in columns 392 to 394 of the header.
    EXPECT_EQ(c.NumeroArquivo, 42);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& t = c.Titulos.Items(0);
    EXPECT_EQ(t.TipoOcorrencia, toRetornoLiquidado) << "Safra's own code 06, as its text says";
    EXPECT_EQ(t.DescricaoOcorrenciaOriginal, "06-LIQUIDAÇÃO NORMAL");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando, "044-VALOR DO TÍTULO NÃO NUMÉRICO OU ZERADO");
    // The nine columns are kept with their blanks, so comparing this with a typed number needs
    // trimming first.
    EXPECT_EQ(t.NossoNumero, "123      ");
    EXPECT_EQ(t.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(t.Cedente.ContaBancaria.DigitoConta, "5");
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("10,00"));
    EXPECT_EQ(c.Titulos.Items(1).DescricaoMotivoRejeicaoComando, "");
    EXPECT_EQ(c.Titulos.Items(1).TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(TLegBanco422::VerificaMotivoRejeicaoComando("050"),
              "050-ABATIMENTO COM VALOR PARA OPERAÇÃO \"01\"  (Entrada de Título)");
    // One character short of 400. The unit is called directly with the lines, and its message
    // gives the length it found.
    Linha curto = h;
    curto.s.resize(399);
    EXPECT_EQ(Erro([&] { TLegBanco422::LerRetorno(c, {curto.s, d.s, B(400)}); }), "Tamanho de registro inválido: 399");
}

// ---- Mercantil ----------------------------------------------------------------------------------

TEST_F(LegCitiSafraMercantil, MercantilDigitoCampoLivreETextos) {
    TLegTitulo t = TituloCom("389", "12345");
    // Without a beneficiary code and digit the nine positions for them are filled with zeros, both
    // in the free field and in the printed agency text.
    t.Cedente.CodigoCedente.clear();
    t.Cedente.DigitoCodigoCedente.clear();
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "0");
    // The parts are 4 + 10 + 1 + 9 + 1 digits: agency, number, its digit, beneficiary code and a
    // closing 2.
    EXPECT_EQ(TLegBanco389::GetCampoLivreCodigoBarra(t), "1234" "0000012345" "0" "000000000" "2");
    std::string agencia, nosso, carteira, especie = "X";
    t.PrepararBoleto(agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "1234 / 000000000");
    // The printed number joins ten digits and the check digit without a hyphen, unlike the two
    // banks above.
    EXPECT_EQ(nosso, "00000123450");
    EXPECT_EQ(carteira, "1  ");
    EXPECT_EQ(especie, "");
}

// Gives the title a write-off, a note, an acceptance, interest and a discount, and shows which of
// them the Mercantil record does not carry.
TEST_F(LegCitiSafraMercantil, MercantilRemessaComCodigosFixos) {
    TLegTitulo a = TituloCom("389", "12345");
    // Eight digits, longer than the fields that take it: the detail has the last seven, 2345678,
    // at column 22 and the last four, 5678, at column 63.
    a.Cedente.ContaBancaria.NumeroConta = "12345678";
    a.TipoOcorrencia = toRemessaBaixar;
    a.EspecieDocumento = edNotaPromissoria;
    a.AceiteDocumento = adSim;
    a.ValorMoraJuros = rtl::StrToCurr("1,00");
    a.ValorDesconto = rtl::StrToCurr("2,00");
    c.Titulos.Adicionar(a);
    // Appears in the header at column 390 as "12" filled with blanks; the return test reads its
    // number from the same place.
    c.NumeroArquivo = 12;
    c.LayoutArquivo = laCNAB240;   // written as CNAB 400 whatever the layout
    const auto r = Remessa("remessa-mercantil-cnab400.rem");
    ASSERT_EQ(r.size(), 3u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 4, "1234"},
                    {31, 15, "011222333000181"}, {46, 1, " "}, {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "389"},
                    {80, 15, E("BANCANTIL", 15)}, {95, 6, "100524"}, {101, 281, B(281)}, {382, 5, "01600"},
                    {387, 3, B(3)}, {390, 5, "12   "}, {395, 6, "000001"}},
                   "cabeçalho");
    // Movement "01" and acceptance "N" are expected although the title asks for a write-off and is
    // accepted, and neither the interest of 1,00 nor the discount of 2,00 shows in the amounts.
    // The number at column 67 is followed by its digit 0, the one checked in the test before.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "1234"}, {22, 7, "2345678"},
                    {29, 9, "000123456"}, {38, 25, E("77", 25)}, {63, 4, "5678"}, {67, 10, "0000012345"},
                    {77, 1, "0"}, {78, 5, B(5)}, {83, 15, "011222333000181"}, {98, 10, Z(10)}, {108, 1, "1"},
                    {109, 2, "01"}, {111, 10, E("77", 10)}, {121, 6, "200524"}, {127, 13, D("15075", 13)},
                    {140, 3, "389"}, {143, 5, Z(5)}, {148, 2, "03"}, {150, 1, "N"}, {151, 6, "010524"},
                    {157, 4, "0000"}, {161, 13, Z(13)}, {174, 6, Z(6)}, {180, 13, Z(13)}, {193, 13, Z(13)},
                    {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E("JOSE DA SILVA", 40)}, {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)},
                    {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 30, B(30)},
                    {382, 12, B(12)}, {394, 1, "1"}, {395, 6, "000002"}},
                   "detalhe");
    ConferirLayout(r[2], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000003"}}, "trailer");
    // Fourteen digits in cents for a field of thirteen; the document's own amount is refused like
    // Citibank's interest, with the number in front of the message.
    c.Titulos.Items(0).ValorDocumento = rtl::StrToCurr("100000000000,00");
    EXPECT_EQ(ErroDaRemessa(), "[12345] Valor do documento excede o tamanho do campo");
}

// Shows which columns the Mercantil reader takes, and that the occurrence is not one of them.
TEST_F(LegCitiSafraMercantil, MercantilRetornoSemOcorrencia) {
    Linha h = Cabecalho("389");
    h.Em(390, "12   ");
    Linha d(400, '0');
    // The text at column 29 covers the last two digits of the one at column 24, so columns 24 to
    // 30 end up as 2345612, the account number expected below.
    d.Em(1, "102").Em(4, "11222333000181").Em(18, "1234").Em(24, "2345678").Em(29, "123456789");
    d.Em(38, E("77", 25)).Em(67, "0000012345").Em(109, "06").Em(111, "200524").Em(153, D("15075", 13));
    d.Em(280, "         1000").Em(296, "210524");
    Linha pulada = d;
    // A record that does not begin with 1 is passed over, so two records give one title.
    pulada.Em(1, "2");
    Retorno(h.s, {d.s, pulada.s});
    EXPECT_EQ(c.NumeroArquivo, 12);
    ASSERT_EQ(c.Titulos.Count(), 1);
    const TLegTitulo& t = c.Titulos.Items(0);
    // The record has "06" at column 109, yet the title keeps toRemessaRegistrar and an empty
    // original occurrence. Code that uses these titles cannot tell a payment by this field.
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.OcorrenciaOriginal, "");
    EXPECT_EQ(t.NossoNumero, "0000012345");
    EXPECT_EQ(t.Cedente.CodigoCedente, "123456789");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "2345612");
    EXPECT_EQ(t.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("10,00"));
    // The credit date is read from column 296, not from column 111, where this record has the day
    // before.
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 21));
    Linha outro = h;
    // One wrong letter in the header's literal is enough for the file to be refused; that message
    // names the file, while the one for another bank's header names the bank.
    outro.Em(1, "02RETORNO01COBRANCX");
    EXPECT_EQ(Erro([&] { Retorno(outro.s, {d.s}); }), c.NomeArquivo + " não é um arquivo de retorno de cobrança");
    EXPECT_EQ(Erro([&] { TLegBanco389::LerRetorno(c, {Cabecalho("422").s, d.s, B(400)}); }),
              "Este não é um retorno de cobrança do banco 389 - Banco Mercantil Brasil");
}

// ---- The engine's boletos of the same banks ------------------------------------------------------

struct TBoletoComparado {
    // linha is the digitable line and codigo the bar code digits of one boleto. origem tells the
    // bank and number it was made from.
    std::string linha, codigo, origem;
};

// Safra: one bar code when the legacy beneficiary code is the engine's
// agency digit and account, its digit the account's. The nosso-número digit
// differs at remainder 0 (the engine "1", the legacy unit "0") and for a
// nine-digit number, and the engine prints the number without it.
std::vector<TBoletoComparado> BoletosSafraMotorLegado() {
    // Each of the three comparison functions registers both sides itself, so none depends on
    // another having run before it.
    boleto::RegistrarLayoutsBoleto();
    RegistrarUnidadesLeg();
    std::vector<TBoletoComparado> r;
    // "123" is the plain case, "14" leaves remainder 0 and "6" remainder 1 in modulo 11, and the
    // nine nines fill the whole number field.
    for (const char* nn : {"123", "14", "6", "999999999"}) {
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(boleto::cobBancoSafra);
        b.Cedente.SetAgencia("12345");
        b.Cedente.SetConta("67890123");
        b.Cedente.ContaDigito = "4";
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira("1");
        t.SetNossoNumero(nn);
        t.SetVencimento(EncodeDate(2030, 1, 15));
        t.SetValorDocumento(rtl::StrToCurr("1234,56"));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo("422");
        l.Cedente.ContaBancaria.CodigoAgencia = "1234";
        // The engine's agency 12345 is split: 1234 is the legacy agency, and its last digit 5 goes
        // in front of the account 67890123, giving 567890123.
        l.Cedente.CodigoCedente = "567890123";
        l.Cedente.DigitoCodigoCedente = "4";
        l.NossoNumero = nn;
        // Due date and amount are read back from the engine's title, so a difference in the bar
        // codes can come just from the free field and the bank's data.
        l.DataVencimento = t.GetVencimento();
        l.ValorDocumento = t.GetValorDocumento();
        const std::string origem = std::string("Safra ") + nn;
        EXPECT_EQ(l.GerarCodigoBarra().Codigo, cb) << origem;
        EXPECT_EQ(l.GerarCodigoBarra().LinhaDigitavel(), b.Banco.MontarLinhaDigitavel(cb, t)) << origem;
        // The digits part at remainder 0, and for a number of nine digits, of
        // which the legacy unit weighs the last eight only.
        const std::string motor = b.Banco.CalcularDigitoNossoNumero(t), legado = l.CalcularDigitoNossoNumero();
        if (std::string(nn) == "14") {
            // The two digits are joined as text: "1" from the engine followed by "0" from the
            // legacy unit, not the number ten.
            EXPECT_EQ(motor + legado, "10") << origem;
        } else if (std::string(nn).size() < 9) {
            // With nine digits neither branch runs: the digits may differ there, and the bar code
            // comparison above is what counts.
            EXPECT_EQ(motor, legado) << origem;
        }
        // One entry is enough for each number, because the legacy line and code were just compared
        // with the engine's.
        r.push_back({b.Banco.MontarLinhaDigitavel(cb, t), cb, origem});
    }
    return r;
}

// Mercantil: one bar code, digit and printed nosso número when the legacy
// number is the engine's modality, carteira and number, for a title without
// a discount (the engine's free field then ends with "2", as the unit's).
std::vector<TBoletoComparado> BoletosMercantilMotorLegado() {
    boleto::RegistrarLayoutsBoleto();
    RegistrarUnidadesLeg();
    std::vector<TBoletoComparado> r;
    for (const char* nn : {"345", "1", "999999"}) {
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(boleto::cobBancoMercantil);
        b.Cedente.SetAgencia("1234");
        b.Cedente.CodigoCedente = "123456789";
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira("09");
        t.SetNossoNumero(nn);
        t.SetVencimento(EncodeDate(2030, 1, 15));
        t.SetValorDocumento(rtl::StrToCurr("1234,56"));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo("389");
        l.Cedente.ContaBancaria.CodigoAgencia = "1234";
        l.Cedente.CodigoCedente = "123456789";
        // The number is filled to six digits behind 2209: "345" becomes 2209000345. A sample in
        // the list must not have more than six digits, or the unsigned subtraction wraps around
        // and the string constructor throws.
        l.NossoNumero = "2209" + std::string(6 - std::string(nn).size(), '0') + nn;
        l.DataVencimento = t.GetVencimento();
        l.ValorDocumento = t.GetValorDocumento();
        const std::string origem = std::string("Mercantil ") + nn;
        EXPECT_EQ(l.GerarCodigoBarra().Codigo, cb) << origem;
        EXPECT_EQ(l.CalcularDigitoNossoNumero(), b.Banco.CalcularDigitoNossoNumero(t)) << origem;
        std::string agencia, nosso, carteira, especie;
        l.PrepararBoleto(agencia, nosso, carteira, especie);
        // Compares the printed number as well, which the Safra function does not, since the engine
        // prints Safra's without the digit.
        EXPECT_EQ(nosso, b.Banco.MontarCampoNossoNumero(t)) << origem;
        r.push_back({b.Banco.MontarLinhaDigitavel(cb, t), cb, origem});
    }
    return r;
}

// Citibank: the engine's free field ("3", carteira, account, number and
// digit) and the legacy unit's ("5", beneficiary code, "00", number) have
// nothing in common, so their bar codes never agree; the nosso-número digit
// (modulo 11 of the number) does.
std::vector<TBoletoComparado> BoletosCitibankMotorLegado() {
    boleto::RegistrarLayoutsBoleto();
    RegistrarUnidadesLeg();
    std::vector<TBoletoComparado> r;
    // "14" and "6" again reach remainders 0 and 1, and here the two sides must agree on them. The
    // last sample has eleven digits.
    for (const char* nn : {"12345", "6", "14", "99999999999"}) {
        boleto::TREZoBoleto b;
        b.Banco.SetTipoCobranca(boleto::cobCitiBank);
        b.Cedente.SetAgencia("12345");
        b.Cedente.SetConta("1234567890");
        b.Cedente.ContaDigito = "1";
        boleto::TREZoTitulo& t = b.AdicionarTitulo();
        t.SetCarteira("112");
        t.SetNossoNumero(nn);
        t.SetVencimento(EncodeDate(2030, 1, 15));
        t.SetValorDocumento(rtl::StrToCurr("1234,56"));
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        TLegTitulo l;
        l.Cedente.ContaBancaria.Banco.SetCodigo("745");
        l.Cedente.CodigoCedente = "123456";
        l.Cedente.DigitoCodigoCedente = "7";
        l.NossoNumero = nn;
        l.DataVencimento = t.GetVencimento();
        l.ValorDocumento = t.GetValorDocumento();
        const std::string origem = std::string("Citibank ") + nn;
        EXPECT_EQ(l.CalcularDigitoNossoNumero(), b.Banco.CalcularDigitoNossoNumero(t)) << origem;
        EXPECT_NE(l.GerarCodigoBarra().Codigo, cb) << origem;
        EXPECT_EQ(l.GerarCodigoBarra().Codigo.substr(0, 19), cb.substr(0, 4) + l.GerarCodigoBarra().Codigo.substr(4, 15));
        // The bar codes differ, so both the engine's and the legacy boleto are kept and each is
        // validated; a number adds two entries here instead of one.
        r.push_back({b.Banco.MontarLinhaDigitavel(cb, t), cb, origem});
        r.push_back({l.GerarCodigoBarra().LinhaDigitavel(), l.GerarCodigoBarra().Codigo, "legado " + origem});
    }
    return r;
}

TEST(LegCitiSafraMercantilConcordancia, MotorELegado) {
    auto todos = BoletosSafraMotorLegado();
    for (auto& g : BoletosMercantilMotorLegado()) todos.push_back(g);
    for (auto& g : BoletosCitibankMotorLegado()) todos.push_back(g);
    // Four from Safra, three from Mercantil and two for each of Citibank's four numbers: 4 + 3 + 8
    // = 15. A sample added to one of the lists changes this total.
    EXPECT_EQ(todos.size(), 15u);
    std::vector<std::pair<std::string, std::string>> pares;
    for (const auto& g : todos) pares.emplace_back(g.linha, g.codigo);
    // All the pairs go to the validator in one call, and the answer must count them too, so a pair
    // left unread would be noticed.
    const std::string saida = ValidarBoletosNpm(pares);
    EXPECT_EQ(saida, "ok " + std::to_string(todos.size()) + "\n");
}

// ---- The printed form ----------------------------------------------------------------------------

TEST_F(LegCitiSafraMercantil, FormularioEmPdf) {
    TLegTitulo safra = TituloCom("422", "123", "100,00");
    TLegTitulo citi = TituloCom("745", "12345", "150,75");
    TLegTitulo mercantil = TituloCom("389", "12345", "99,90");
    mercantil.Instrucoes.Add("Não receber após 30 dias");
    // Adds the titles in the order that the loop over the pages repeats below; page 0 is Safra, 1
    // Citibank and 2 Mercantil.
    for (auto* t : {&safra, &citi, &mercantil}) c.Titulos.Adicionar(*t);
    const report::TPreparedReport r = c.Titulos.Relatorio();
    ASSERT_EQ(r.Pages.size(), 3u);
    EXPECT_EQ(report::CheckTextFit(r), std::vector<std::string>());
    const std::string pasta = rtl::teste::PastaAmostras("boleto/legado");
    const std::string pdf = pasta + "/boletos-safra-citibank-mercantil.pdf";
    report::TPdfInfo info;
    info.CreationDate = "2024-05-10T10:00:00";
    report::SavePdf(r, pdf, info);
    // Comes after the PDF is saved, so the sample is written even where the programs are missing.
    if (!TemPrograma("pdftotext") || !TemPrograma("zbarimg")) GTEST_SKIP() << "pdftotext ou zbarimg ausente";
    std::string texto;
    // Takes blanks and breaks out of the extracted text, so the instruction is searched for as
    // "Nãoreceberapós30dias" and the digitable line without its blanks.
    for (char ch : SaidaDe("pdftotext \"$1\" -", pdf, pdf + ".txt"))
        if (ch != ' ' && ch != '\n' && ch != '\r' && ch != '\f') texto += ch;
    EXPECT_NE(texto.find("Nãoreceberapós30dias"), std::string::npos);
    int pagina = 0;
    for (TLegTitulo* t : {&safra, &citi, &mercantil}) {
        std::string linha;
        for (char ch : t->GerarCodigoBarra().LinhaDigitavel())
            if (ch != ' ') linha += ch;
        EXPECT_NE(texto.find(linha), std::string::npos) << linha;
        std::string nosso, agencia, carteira, especie;
        // Asks the unit for the texts again, independently of the form. Just nosso is searched
        // for: it has no blanks, whereas Mercantil's agency text has some and would not be found
        // in the stripped text.
        t->PrepararBoleto(agencia, nosso, carteira, especie);
        EXPECT_NE(texto.find(nosso), std::string::npos) << nosso;
        // The bank code in the name keeps the three pictures from overwriting each other.
        const std::string png = pasta + "/boleto-" + t->Cedente.ContaBancaria.Banco.GetCodigo() + ".png";
        report::SavePng(r.Pages[static_cast<size_t>(pagina)], png, 200);
        // Reads the bars back from the drawn page; "I2/5:" is the prefix zbarimg gives to
        // interleaved 2 of 5, and the digits after it must be the title's own.
        EXPECT_NE(SaidaDe("zbarimg -q \"$1\"", png, png + ".txt").find("I2/5:" + t->GerarCodigoBarra().Codigo),
                  std::string::npos)
            << pagina;
        ++pagina;
    }
}

}  // namespace
