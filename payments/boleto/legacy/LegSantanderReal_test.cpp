// The legacy pack's Santander (353), Real ABN AMRO (356), Banco Real (275),
// Banespa (033) and Banestado (038) units.
#include <gtest/gtest.h>

#include "payments/boleto/legacy/LegCob033.h"
#include "payments/boleto/legacy/LegCob353.h"
#include "payments/boleto/legacy/LegCob356.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "platform/rtl/CalcDigito.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

using LegSantanderReal = legado::teste::LegBancoTeste;

// The four texts PrepararBoleto returns through its reference parameters, gathered so that a test
// can check them by name.
struct Textos {
    std::string agencia, nosso, carteira, especie;
};
// The species starts as "X", so an expected "" proves that the unit cleared it. All four arguments
// are strings, so a wrong order here would compile and only show in the compared texts.
Textos Preparar(TLegTitulo& t) {
    Textos x{"", "", "", "X"};
    t.PrepararBoleto(x.agencia, x.nosso, x.carteira, x.especie);
    return x;
}

// ---- 353 ----

TEST_F(LegSantanderReal, Santander353DigitoCampoLivreETextos) {
    // The digit agrees with modulo 11 over 12345, weights 2 upwards from the right: 10 + 12 + 12 +
    // 10 + 6 = 50, remainder 6, and 11 - 6 = 5.
    TLegTitulo t = Titulo("353", "5", "12345");
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "5");
    // Agency in 4 digits, account in 8, nosso número in 7, its digit and five zeros make up the
    // 25. The account is wider here than in the remittance, where it takes 7 columns.
    EXPECT_EQ(TLegBanco353::GetCampoLivreCodigoBarra(t), "1234" "00012345" "0012345" "5" "00000");
    EXPECT_EQ(t.GerarCodigoBarra().Codigo.size(), 44u);
    const Textos x = Preparar(t);
    EXPECT_EQ(x.agencia, "1234/00012345-6");
    EXPECT_EQ(x.nosso, "0012345-5");
    // The wallet is printed padded to three characters, so the two blanks belong to the expected
    // text.
    EXPECT_EQ(x.carteira, "5  ");
    EXPECT_EQ(x.especie, "");
    // A remainder of 0 or 1 gives 0 (7 weighs 2: 14 mod 11 is 3; 6 weighs 2: 12 mod 11 is 1).
    for (const auto& [nn, digito] : {std::pair{"7", "8"}, std::pair{"6", "0"}, std::pair{"0", "0"}}) {
        t.NossoNumero = nn;
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), digito) << nn;
    }
}

// Covers the full CNAB 400 file, then reuses the same collection for a second file, two refusals
// and the layout the unit does not write. What an earlier step left behind would therefore show in
// a later one.
TEST_F(LegSantanderReal, Santander353Remessa400) {
    TLegTitulo a = Titulo("353", "5", "12345");
    a.Cedente.CodigoCedente = "1234567";
    a.DataProcessamento = EncodeDate(2024, 5, 10);
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorDesconto = rtl::StrToCurr("5");
    a.ValorMoraJuros = rtl::StrToCurr("0,15");
    a.AceiteDocumento = adSim;
    c.Titulos.Adicionar(a);
    TLegTitulo b = Titulo("353", "5", "777", "10");
    b.TipoOcorrencia = toRemessaAlterarNumeroControle;
    // The title before it has a valid species, so a code carried over from there would appear at
    // column 148.
    b.EspecieDocumento = edCheque;   // no code of the bank
    c.Titulos.Adicionar(b);
    // The file number goes out in three digits, "007", at column 392 of the header.
    c.NumeroArquivo = 7;
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-santander353-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    // The agency is sent without its first digit, 1234 as "234", followed by the agency's digit 5
    // and the account in 7 digits. The detail repeats this from column 18.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 3, "234"}, {30, 1, "5"},
                    {31, 7, "0012345"}, {38, 1, "6"}, {39, 8, E("1234567", 8)}, {47, 30, E("COMERCIO AVILA", 30)},
                    {77, 3, "353"}, {80, 15, E("SANTANDER", 15)}, {95, 6, "100524"}, {101, 16, Z(16)},
                    {117, 275, B(275)}, {392, 3, "007"}, {395, 6, "000001"}},
                   "cabeçalho");
    // The discount shows as a date at 174 and 500 cents at 180, and the interest of 0,15 as 15
    // cents at 161. Acceptance gives "A" at 150.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 3, "234"}, {21, 1, "5"},
                    {22, 7, "0012345"}, {29, 1, "6"}, {30, 8, B(8)}, {38, 25, E("77", 25)}, {63, 8, "12345000"},
                    {71, 6, Z(6)}, {77, 1, " "}, {78, 1, "0"}, {79, 4, "0000"}, {83, 2, "00"}, {85, 13, Z(13)},
                    {98, 4, B(4)}, {102, 6, Z(6)}, {108, 1, "5"}, {109, 2, "01"}, {111, 10, E("NF77", 10)},
                    {121, 6, "200524"}, {127, 13, D("15075", 13)}, {140, 3, "353"}, {143, 5, "00000"},
                    {148, 2, "01"}, {150, 1, "A"}, {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "00"},
                    {161, 13, D("15", 13)}, {174, 6, "150524"}, {180, 13, D("500", 13)}, {193, 13, Z(13)},
                    {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E("JOSE DA SILVA", 40)}, {275, 40, E("RUA A 10 AP 1", 40)},
                    {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)},
                    {350, 2, "SC"}, {352, 40, B(40)}, {392, 1, "0"}, {393, 2, B(2)}, {395, 6, "000002"}},
                   "detalhe");
    // Indexes count from 0: 108 is column 109, the movement code, and 147 is column 148, the
    // species.
    EXPECT_EQ(r[2].substr(108, 2), "07");
    EXPECT_EQ(r[2].substr(147, 2), "00");   // no species code: zeros, not the title before's
    EXPECT_EQ(r[2].substr(173, 6), Z(6));   // no discount date
    EXPECT_EQ(r[2].substr(394, 6), "000003");
    // This trailer has a count and a total: two titles, and 150,75 + 10,00 = 160,75, sent as 16075
    // in 15 digits. The sequence 000004 also counts the header and the trailer itself.
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 8, "00000002"}, {10, 15, D("16075", 15)}, {25, 370, Z(370)},
                          {395, 6, "000004"}},
                   "trailer");
    // The unit's own reader finds what the writer put in the detail.
    const std::string det = r[1];
    EXPECT_EQ(det.substr(62, 8), "12345000");
    EXPECT_EQ(det.substr(107, 1), "5");
    // A second file restarts the sequence and the total.
    c.Titulos.Clear();
    c.Titulos.Adicionar(a);
    const auto r2 = Remessa("remessa-santander353-cnab400.rem");
    // One title of 150,75 now gives count 1 and total 15075. Counters kept from the first file
    // would give three titles and 31150.
    EXPECT_EQ(r2.back().substr(0, 24), "9" "00000001" + D("15075", 15));
    EXPECT_EQ(r2.back().substr(394), "000003");
    // A movement without the bank's code refuses the title, never takes the code before it.
    c.Titulos.Items(0).TipoOcorrencia = toRemessaDispensarJuros;
    EXPECT_EQ(ErroDaRemessa(), "Ocorrência inválida em remessa - Nosso número: 12345 / Seu número: 77");
    // A title of another bank.
    c.Titulos.Items(0).TipoOcorrencia = toRemessaRegistrar;
    TLegTitulo outro = Titulo("341", "5", "1");
    c.Titulos.Adicionar(outro);
    EXPECT_EQ(ErroDaRemessa(), "Titulo não pertence ao banco 353 - Banco Santander");
    // CNAB 240 writes no file.
    c.Titulos.Clear();
    c.Titulos.Adicionar(a);
    c.LayoutArquivo = laCNAB240;
    // The earlier calls wrote to this name, so the file must be deleted for the check below to say
    // anything about this call.
    rtl::DeleteFile(c.NomeArquivo);
    // The unwritten layout is reported by a false result and not by an exception, so callers have
    // to look at the return value.
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
}

TEST_F(LegSantanderReal, Santander353Retorno) {
    Linha h = Cabecalho("353");
    // Columns 392 to 394 of the header carry the file number, the same place the writer uses.
    h.Em(392, "045");
    Linha d(400, '0');
    // Each amount has a different value, so two swapped columns cannot pass unnoticed. The one at
    // 280 is padded with blanks instead of zeros and must still read as 1,50.
    d.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(38, E("77", 25)).Em(63, "00012345").Em(108, "5")
        .Em(109, "06").Em(111, "210524").Em(117, E("NF77", 10)).Em(153, D("15075", 13)).Em(169, "1234")
        .Em(173, "6").Em(176, D("250", 13)).Em(215, D("10", 13)).Em(228, D("20", 13)).Em(241, D("30", 13))
        .Em(267, D("40", 13)).Em(280, "          150");
    Linha semTexto(400, '0');
    semTexto.Em(1, "1").Em(109, "21");
    Linha pulada(400, '0');
    // A record of another type between two details must be passed over without ending the read or
    // adding a title.
    pulada.Em(1, "2");
    Retorno(h.s, {d.s, pulada.s, semTexto.s});
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2024, 5, 10));
    EXPECT_EQ(c.NumeroArquivo, 45);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "353");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "6");
    // The 25 columns are kept with their trailing blanks.
    EXPECT_EQ(a.SeuNumero, E("77", 25));
    EXPECT_EQ(a.NossoNumero, "00012345");
    EXPECT_EQ(a.Carteira, "5");
    EXPECT_EQ(a.OcorrenciaOriginal, "06");
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "06-LIQUIDAÇÃO");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoDadosAlterados);   // the pack's mapping, not the unit's text
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    // The credit date repeats the occurrence date of column 111; the record sets no other date.
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.NumeroDocumento, E("NF77", 10));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("2,5"));
    EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("0,1"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("0,2"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("0,3"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("0,4"));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("1,5"));
    const TLegTitulo& b = c.Titulos.Items(1);
    // Code 21 has a kind in the mapping but no text in the unit, so a title may be settled and
    // still have an empty description.
    EXPECT_EQ(b.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(b.DescricaoOcorrenciaOriginal, "");
    EXPECT_EQ(TLegBanco353::VerificaOcorrenciaOriginal("  "), "");
    EXPECT_EQ(TLegBanco353::VerificaOcorrenciaOriginal("17"), "17-LIQUIDADO EM CARTÓRIO");

    // A CNAB 240 file is refused naming the bank and the layout, as are
    // other lengths and headers.
    EXPECT_EQ(Erro([&] { TLegBanco353::LerRetorno(c, {B(240), B(240), B(240)}); }),
              "O banco 353 - Banco Santander não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout "
              "CNAB 400");
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    // Two titles were in the collection from the read above; the refused file must have emptied
    // it.
    EXPECT_EQ(c.Titulos.Count(), 0);
    c.NomeArquivo = "s.ret";
    Linha outroBanco = Cabecalho("341");
    // The cases follow the stages a file passes: no lines at all, a wrong length, the right length
    // without a return header, and a proper header of another bank. The third message names the
    // file, hence the name set above.
    const std::vector<std::pair<std::vector<std::string>, std::string>> erros = {
        {{}, "O retorno está vazio. Não há dados para processar"},
        {{B(150), B(150)}, "Tamanho de registro inválido: 150"},
        {{B(400), B(400)}, "s.ret não é um arquivo de retorno de cobrança com layout CNAB400"},
        {{outroBanco.s, B(400)}, "Este não é um retorno de cobrança do banco 353 - Banco Santander"},
    };
    for (const auto& [linhas, msg] : erros) {
        try {
            TLegBanco353::LerRetorno(c, linhas);
            // ADD_FAILURE records the miss and lets the loop go on, where FAIL would leave the
            // remaining cases untried.
            ADD_FAILURE() << msg;
        } catch (const ELegCobranca& e) {
            EXPECT_EQ(e.what(), msg);
            EXPECT_EQ(c.Titulos.Count(), 0);
        }
    }
}

// ---- 356 and 275 ----

TEST_F(LegSantanderReal, RealDigitosCamposLivresETextos) {
    // The digit is taken over the nosso número, agency 1234 and account 0123456 together; the sum
    // of 59 needs 1 more to reach a multiple of 10.
    TLegTitulo t = Titulo("356", "2", "12345");
    t.Cedente.ContaBancaria.NumeroConta = "123456";
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "1");   // modulo-10 sum 59
    // Agency 4, account 7, digit 1 and nosso número 13 make 25. The digit after the account is the
    // computed one, and the agency text prints it in the place where other banks show the
    // account's own digit.
    EXPECT_EQ(TLegBanco356::GetCampoLivreCodigoBarra(t), "1234" "0123456" "1" "0000000012345");
    Textos x = Preparar(t);
    EXPECT_EQ(x.agencia, "1234/0123456-1");
    EXPECT_EQ(x.nosso, "0000000012345");
    EXPECT_EQ(x.carteira, "02");
    EXPECT_EQ(x.especie, "DM");
    EXPECT_EQ(t.GerarCodigoBarra().Codigo.substr(0, 4), "3569");

    // Here two digits are kept apart: 6 follows the account in the free field and in the agency
    // text, and 5 follows the nosso número. The number is also printed with 15 digits while the
    // free field takes 13.
    TLegTitulo r = Titulo("275", "3", "123");
    r.Cedente.ContaBancaria.CodigoAgencia = "1";
    r.Cedente.ContaBancaria.NumeroConta = "1234";
    EXPECT_EQ(r.CalcularDigitoNossoNumero(), "5");
    EXPECT_EQ(TLegBanco275::GetCampoLivreCodigoBarra(r), "0001" "0001234" "6" "0000000000123");
    x = Preparar(r);
    EXPECT_EQ(x.agencia, "0001/0001234-6");
    EXPECT_EQ(x.nosso, "000000000000123-5");
    EXPECT_EQ(x.carteira, "3");
    EXPECT_EQ(x.especie, "");
}

// One title has a protest date and the other a discount, and each has an individual on one side,
// cedente or payer, so both forms of the inscription number reach the file.
TEST_F(LegSantanderReal, RealAbnAmro356Remessa400) {
    TLegTitulo a = Titulo("356", "2", "12345", "100");
    a.Cedente.TipoInscricao = tiPessoaFisica;
    // This bank splits a CPF over the 14 columns: nine digits, "000", then the two check digits,
    // so 12345678901 becomes 12345678900001. Other units only put zeros in front.
    a.Cedente.NumeroCPFCGC = "12345678901";
    a.DataProtesto = a.DataVencimento + 10;
    c.Titulos.Adicionar(a);
    TLegTitulo b = Titulo("356", "2", "12346", "50,25");
    b.Sacado.TipoInscricao = tiPessoaJuridica;
    b.Sacado.NumeroCPFCGC = "11222333000181";
    b.DataDesconto = EncodeDate(2024, 5, 12);
    b.TipoOcorrencia = toRemessaConcederDesconto;
    b.EspecieDocumento = edCheque;
    c.Titulos.Adicionar(b);
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-real356-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    ConferirLayout(r[0],
                   {{1, 1, "0"}, {2, 25, E("1REMESSA01COBRANCA", 25)}, {27, 1, "0"}, {28, 4, "1234"}, {32, 1, "0"},
                    {33, 7, "0012345"}, {40, 7, B(7)}, {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "356"},
                    {80, 15, "BANCO REAL ABN "}, {95, 6, "100524"}, {101, 8, "01600BPI"}, {109, 286, B(286)},
                    {395, 6, "000001"}},
                   "cabeçalho");
    // Without a discount the date at column 174 is "999999", not zeros. The payer's CPF at 221 is
    // split like the cedente's, 12345678909 becoming 12345678900009.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "01"}, {4, 14, "12345678900001"}, {18, 1, "0"}, {19, 4, "1234"},
                    {23, 1, "0"}, {24, 7, "0012345"}, {31, 7, B(7)}, {38, 25, E("77", 25)}, {63, 2, "00"},
                    {65, 7, "0012345"}, {72, 4, "0000"}, {76, 13, Z(13)}, {89, 7, B(7)}, {96, 9, Z(9)},
                    {105, 3, B(3)}, {108, 1, "2"}, {109, 2, "01"}, {111, 10, E("77", 10)}, {121, 6, "200524"},
                    {127, 13, D("10000", 13)}, {140, 3, "356"}, {143, 5, Z(5)}, {148, 2, "01"}, {150, 1, "N"},
                    {151, 6, "010524"}, {157, 2, "10"}, {159, 2, B(2)}, {161, 1, "0"}, {162, 12, Z(12)},
                    {174, 6, "999999"}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
                    {221, 14, "12345678900009"}, {235, 40, E("JOSE DA SILVA", 40)},
                    {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                    {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 40, B(40)}, {392, 1, "0"},
                    {393, 2, "07"}, {395, 6, "000002"}},
                   "detalhe");
    // Granting a discount has code 17 at this bank, and a cheque falls back to species 99 where
    // the 353 unit writes zeros.
    EXPECT_EQ(r[2].substr(108, 2), "17");
    EXPECT_EQ(r[2].substr(147, 2), "99");
    EXPECT_EQ(r[2].substr(173, 6), "120524");
    // A CNPJ already has 14 digits and goes out unchanged after the type "02".
    EXPECT_EQ(r[2].substr(218, 16), "02" "11222333000181");
    // The total is 100,00 + 50,25 = 150,25, sent as 15025 in 13 digits after a count of 6 digits.
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 6, "000002"}, {8, 13, "0000000015025"}, {21, 374, B(374)},
                          {395, 6, "000004"}},
                   "trailer");
}

// The protest days of both banks: 356 counts either side of the due date, 275 only after it.
TEST_F(LegSantanderReal, RealDiasDeProtesto) {
    struct Caso {
        const char* banco;
        int dias;   // protest date minus due date; 0: no protest date
        const char* campo;
    };
    // A single digit is left-aligned, "5 " and not "05". Three days give "00" at both banks, as if
    // no protest were asked. For -5, bank 356 writes "5 " and bank 275 "00".
    const Caso casos[] = {{"356", 10, "10"}, {"356", 3, "00"}, {"356", 0, "00"}, {"356", -5, "5 "},
                          {"275", 5, "5 "},  {"275", 3, "00"}, {"275", 30, "30"}, {"275", 0, "00"},
                          {"275", -5, "00"}, {"275", 99, "99"}};
    c.LayoutArquivo = laCNAB400;
    for (const auto& k : casos) {
        c.Titulos.Clear();
        TLegTitulo t = Titulo(k.banco, "1", "1");
        if (k.dias) t.DataProtesto = t.DataVencimento + k.dias;
        c.Titulos.Adicionar(t);
        // Record 1 is the detail, after the header; index 156 is column 157, where the days stand.
        EXPECT_EQ(Remessa(std::string("remessa-real") + k.banco + "-protesto.rem")[1].substr(156, 2), k.campo)
            << k.banco << " " << k.dias;
    }
    // 100 days or more do not fit the field: the title is refused, not cut to its first two digits.
    c.Titulos.Items(0).DataProtesto = c.Titulos.Items(0).DataVencimento + 120;
    EXPECT_EQ(ErroDaRemessa(), "[1] Quantidade de dias para protesto excede o máximo permitido");
}

TEST_F(LegSantanderReal, Real275Remessa400ERecusas) {
    TLegTitulo a = Titulo("275", "3", "123", "10");
    c.Titulos.Adicionar(a);
    c.Titulos.Adicionar(Titulo("275", "3", "124", "2,5"));
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-real275-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0].substr(76, 18), "275" "BANCO REAL S.A.");
    EXPECT_EQ(r[1].substr(0, 17), "102" "11222333000181");
    EXPECT_EQ(r[1].substr(107, 1), "3");
    EXPECT_EQ(r[1].size(), 400u);
    // The total is 10,00 + 2,50 = 12,50, sent as 1250.
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 6, "000002"}, {8, 13, "0000000001250"}, {21, 374, B(374)},
                          {395, 6, "000004"}},
                   "trailer");
    // One way to spoil a title or the request, with the message expected from each bank. An empty
    // change leaves the title valid, so that case depends on the layout alone.
    struct Recusa {
        std::function<void(TLegTitulo&)> mudar;
        TLayoutArquivo layout;
        std::string msg275, msg356;
    };
    const std::vector<Recusa> recusas = {
        {[](TLegTitulo&) {}, laCNAB240, "CNAB400 é o único layout de cobrança disponível para o banco 275 - Banco Real S.A.",
         "CNAB400 é o único layout de cobrança disponível para o banco 356 - Banco Real ABN AMRO"},
        {[](TLegTitulo& t) { t.TipoOcorrencia = toRemessaDispensarJuros; }, laCNAB400,
         "Ocorrência de remessa inválida ou não disponível para o banco 275 - Banco Real S.A.",
         "Ocorrência de remessa inválida ou não disponível para o banco 356 - Banco Real ABN AMRO"},
        {[](TLegTitulo& t) { t.TipoOcorrencia = toRemessaCancelarDesconto; }, laCNAB400,
         "Ocorrência de remessa inválida ou não disponível para o banco 275 - Banco Real S.A.",
         "Ocorrência de remessa inválida ou não disponível para o banco 356 - Banco Real ABN AMRO"},
        // A CPF not of its 11 digits would shift the record.
        {[](TLegTitulo& t) { t.Sacado.NumeroCPFCGC = "123.456.789-09"; }, laCNAB400,
         "CPF inválido (deve ter 11 dígitos): 123.456.789-09 - Nosso número: 123",
         "CPF inválido (deve ter 11 dígitos): 123.456.789-09 - Nosso número: 123"},
        {[](TLegTitulo& t) { t.Cedente.ContaBancaria.Banco.SetCodigo("341"); }, laCNAB400,
         "Titulo não pertence ao banco 275 - Banco Real S.A.", "Titulo não pertence ao banco 356 - Banco Real ABN AMRO"},
    };
    // Both banks must refuse the same faults and differ only in the name they give. The sound
    // title with number 1 comes first, so the CPF message has to name 123.
    for (const char* banco : {"275", "356"}) {
        for (const auto& k : recusas) {
            c.Titulos.Clear();
            c.Titulos.Adicionar(Titulo(banco, "3", "1"));
            TLegTitulo t = Titulo(banco, "3", "123");
            k.mudar(t);
            c.Titulos.Adicionar(t);
            c.LayoutArquivo = k.layout;
            EXPECT_EQ(ErroDaRemessa(), std::string(banco) == "275" ? k.msg275 : k.msg356);
        }
    }
}

// One set of checks serves both banks because their returns differ here only in the width of the
// nosso número at column 45: 13 digits for 356 and 15 for 275.
TEST_F(LegSantanderReal, RealRetornos) {
    for (const auto& [banco, nn] : {std::pair{"356", std::string("0000000012345")},
                                    std::pair{"275", std::string("000000000000123")}}) {
        Linha d(400, '0');
        d.Em(1, "1").Em(2, "01").Em(4, "12345678900001").Em(19, "1234").Em(24, "0012345").Em(45, nn)
            .Em(108, "2").Em(109, "06").Em(111, "210524").Em(153, D("15075", 13)).Em(215, D("10", 13))
            .Em(228, D("20", 13)).Em(241, D("30", 13)).Em(267, D("40", 13)).Em(280, "          150")
            .Em(296, "220524");
        Linha semCredito(400, '0');
        semCredito.Em(1, "1");
        Linha h = Cabecalho(banco);
        // The file number is read from eight columns at 109, not from 392 as at bank 353.
        h.Em(109, "00000031");
        Retorno(h.s, {d.s, semCredito.s});
        EXPECT_EQ(c.NumeroArquivo, 31);
        // On the second bank's turn the collection still holds what the first left, and the count
        // must again be 2, not more.
        ASSERT_EQ(c.Titulos.Count(), 2) << banco;
        const TLegTitulo& a = c.Titulos.Items(0);
        EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaFisica);
        // The 14 digits are kept as the bank sends them; the "000" inside the CPF is not removed
        // on reading.
        EXPECT_EQ(a.Cedente.NumeroCPFCGC, "12345678900001");
        EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), banco);
        EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "1234");
        EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "0012345");
        EXPECT_EQ(a.Cedente.CodigoCedente, "0012345");
        EXPECT_EQ(a.NossoNumero, nn);
        EXPECT_EQ(a.Carteira, "2");
        EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
        EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
        EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
        EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("0,1"));
        EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("0,2"));
        EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("0,3"));
        EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("0,4"));
        // The blank-padded 150 must read as 1,50 here too.
        EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("1,5"));
        // No occurrence is read: the kind of a new title, no code, no "seu número".
        EXPECT_EQ(a.TipoOcorrencia, toRemessaRegistrar);
        EXPECT_EQ(a.OcorrenciaOriginal, "");
        EXPECT_EQ(a.SeuNumero, "");
        // The record is all zeros after its type, and a zero credit date must give 0 instead of a
        // conversion error.
        EXPECT_EQ(c.Titulos.Items(1).DataCredito, 0);

        c.NomeArquivo = "r.ret";
        const std::string nome = std::string(banco) == "356" ? "Banco Real ABN AMRO" : "Banco Real S.A.";
        const std::vector<std::pair<std::vector<std::string>, std::string>> erros = {
            {{}, "O retorno está vazio. Não há dados para processar"},
            {{B(240), B(240)}, "O banco " + std::string(banco) + " - " + nome +
                                   " não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout CNAB 400"},
            {{B(400), B(400)}, "r.ret não é um arquivo de retorno de cobrança"},
            {{Cabecalho("237").s, B(400)}, "Este não é um retorno de cobrança do banco " + std::string(banco) + " - " + nome},
        };
        // The unit is made by its registered name and the operation asked for by name, so this
        // also covers the path that does not know the class at compile time.
        const auto unidade = CriarClasseLeg(std::string("TLegBanco") + banco);
        for (const auto& [linhas, msg] : erros) {
            try {
                unidade->Operacao("LerRetorno")->Retorno(c, linhas);
                ADD_FAILURE() << msg;
            } catch (const ELegCobranca& e) {
                EXPECT_EQ(e.what(), msg);
                EXPECT_EQ(c.Titulos.Count(), 0);
            }
        }
        // The last refused file has 400-column records, so the layout is recognised even though
        // the header names another bank.
        EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    }
}

// ---- 033 and 038 ----

TEST_F(LegSantanderReal, BanespaEBanestado) {
    TLegTitulo t = Titulo("033", "COB", "1");
    t.Cedente.ContaBancaria.CodigoAgencia = "1";
    // Agency 001 and number 0000001 are weighed together: the agency's 1 weighs 1 and the number's
    // weighs 3, and 10 - 4 = 6.
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "6");   // weighted units 1 + 3
    // With the agency at zero only the number contributes, so the next two digits can be followed
    // by hand.
    t.Cedente.ContaBancaria.CodigoAgencia = "0";
    t.NossoNumero = "0000010";   // 1 weighs 7 ... ninth digit: 7 -> 10 - 7 = 3
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "3");
    t.NossoNumero = "0000000";
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "0");   // a sum ending in 0

    // DigitosLivre: two digits always; the first advanced (9 wraps to 0) while the remainder is 1.
    for (const std::string base : {"00112345678123456700033", "12300000000000000000033", "99999999999999999999999"}) {
        const std::string dd = TLegBanco033::DigitosLivre(base);
        ASSERT_EQ(dd.size(), 2u);
        // The check is repeated from outside: the weighted sum over the 23 digits and the first
        // check digit, modulo 11. A remainder of 1 would call for a second digit of 10, which does
        // not fit, and that is why the first one has to move.
        const int r = static_cast<int>(rtl::SomaPonderada(base + dd.substr(0, 1), 2, 7, 2) % 11);
        EXPECT_NE(r, 1) << base;
        EXPECT_EQ(dd.substr(1), std::to_string(r == 0 ? 0 : 11 - r)) << base;
    }
    // A base whose plain modulo-10 digit leaves a remainder of 1 (found by search) moves on.
    std::string comAvanco;
    // The bases above need not meet the case that makes the first digit advance, so one is
    // searched for among the numbers 0 to 999 padded to 23 digits.
    for (int i = 0; i < 1000 && comAvanco.empty(); ++i) {
        const std::string base = FormatarCampo(std::to_string(i), 23, false, '0');
        const std::string d1 = Modulo10(base);
        if (rtl::SomaPonderada(base + d1, 2, 7, 2) % 11 == 1) comAvanco = base;
    }
    // An assertion and not an expectation, because the lines below would work on an empty base if
    // the search had found nothing.
    ASSERT_FALSE(comAvanco.empty());
    const std::string d1 = Modulo10(comAvanco);
    // The modulo 10 keeps the advanced digit to one place: 9 becomes 0.
    EXPECT_EQ(TLegBanco033::DigitosLivre(comAvanco).substr(0, 1), std::to_string((std::stoi(d1) + 1) % 10));

    t = Titulo("033", "COB", "12");
    t.Cedente.ContaBancaria.CodigoAgencia = "57";
    const std::string livre = TLegBanco033::GetCampoLivreCodigoBarra(t);
    // Agency in 3 digits, account in 8, number in 7, "00" and the bank's 033 make 23; DigitosLivre
    // adds the two that complete the 25. The printed text shows the same account in only 6 digits.
    EXPECT_EQ(livre.substr(0, 23), "057" "00012345" "0000012" "00" "033");
    EXPECT_EQ(livre.substr(23), TLegBanco033::DigitosLivre(livre.substr(0, 23)));
    EXPECT_EQ(t.GerarCodigoBarra().Codigo.size(), 44u);
    Textos x = Preparar(t);
    EXPECT_EQ(x.agencia, "057/012345-6");
    EXPECT_EQ(x.nosso, "0000012-" + t.CalcularDigitoNossoNumero());
    EXPECT_EQ(x.carteira, "COB");
    EXPECT_EQ(x.especie, "");

    TLegTitulo e = Titulo("038", "1", "123");
    e.Cedente.ContaBancaria.CodigoAgencia = "12";
    EXPECT_EQ(e.CalcularDigitoNossoNumero(), Modulo11("00000000123", 9));
    const std::string l38 = TLegBanco038::GetCampoLivreCodigoBarra(e);
    // Wallet 1, agency 012, account 012345 with its digit 6, the 11-digit number, its check digit
    // and "00" add up to 25.
    EXPECT_EQ(l38, "1" "012" "012345" "6" "00000000123" + e.CalcularDigitoNossoNumero() + "00");
    x = Preparar(e);
    EXPECT_EQ(x.agencia, "012/012345-6");
    EXPECT_EQ(x.nosso, "00000000123-" + e.CalcularDigitoNossoNumero());

    // Files: Banespa's CNAB 400 detail is not available, CNAB 240 writes nothing; no returns.
    c.Titulos.Adicionar(t);
    // The two layouts fail differently: CNAB 400 raises an error naming the bank, while CNAB 240
    // returns false and leaves no file.
    c.LayoutArquivo = laCNAB400;
    EXPECT_EQ(ErroDaRemessa(), "Geração de arquivo remessa não está disponível para o banco 033 - BANESPA");
    c.LayoutArquivo = laCNAB240;
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
    c.Titulos.Clear();
    c.Titulos.Adicionar(e);
    c.LayoutArquivo = laCNAB400;
    EXPECT_EQ(ErroDaRemessa(), "Geração de arquivo remessa não está disponível para o banco 038 - BANESTADO");
    for (const char* banco : {"033", "038"}) {
        try {
            // Neither unit reads returns, so a line of the right length is enough: the refusal
            // must come whatever the line contains.
            CriarClasseLeg(std::string("TLegBanco") + banco)->Operacao("LerRetorno")->Retorno(c, {B(400)});
            ADD_FAILURE();
        } catch (const ELegCobranca& ex) {
            EXPECT_EQ(ex.what(), std::string("Processamento de arquivo retorno não está disponível para o banco ") +
                                     banco + (std::string(banco) == "033" ? " - BANESPA" : " - BANESTADO"));
        }
    }
}

}  // namespace
