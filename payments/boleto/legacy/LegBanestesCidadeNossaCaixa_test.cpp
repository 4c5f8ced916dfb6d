// The Banestes unit (021): nosso-número digit, free field with its two
// check digits, boleto texts, CNAB 400 remittance and return; and the thin
// units of Banco Cidade (244) and Nossa Caixa (151).
#include <gtest/gtest.h>

#include "payments/boleto/legacy/LegCob021.h"
#include "payments/boleto/legacy/LegCob244.h"
#include "payments/boleto/legacy/LegTeste.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::legado::teste;

namespace {

// Adds nothing to the shared fixture; it gives the four tests below a suite name of their own.
class LegBanestes : public LegBancoTeste {};

// The expected nosso-número digits agree with two modulo 11 passes, weights rising from 2 at the
// right. For 12345 the sum is 50, remainder 6, digit 5; with that 5 appended the sum is 75,
// remainder 9, digit 2. Just the second digit is kept.
TEST_F(LegBanestes, DigitosECampoLivre) {
    struct Caso {
        // The 25 digits of livre are the nosso número in 8, the account in 11, then 2021 and the
        // two check digits: 00012345, 00000012345, 2021, 89.
        const char *nn, *digito, *livre;
    } casos[] = {
        {"12345", "2", "0001234500000012345202189"},
        {"1", "1", "0000000100000012345202180"},
        {"9", "9", "0000000900000012345202101"},
        // A second-digit remainder of 1 raises the first digit (1 to 2, and 9 wraps to 0).
        {"16", "8", "0000001600000012345202128"},
        {"273", "1", "0000027300000012345202106"},
    };
    for (const auto& c : casos) {
        TLegTitulo t = Titulo("021", "2", c.nn);
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), c.digito) << c.nn;
        const std::string livre = TLegBanco021::GetCampoLivreCodigoBarra(t);
        EXPECT_EQ(livre, c.livre) << c.nn;
        // The free field fills the last 25 of the bar code's 44 digits, so it starts at zero-based
        // offset 19.
        EXPECT_EQ(t.GerarCodigoBarra().Codigo.substr(19), livre) << c.nn;
    }
    // The first digit goes in by reference because the second one may change it. With 9 appended,
    // weights 2 to 7 from the right give 177, remainder 1, for which there is no single digit. The
    // 9 becomes 0, the sum drops to 159, remainder 5, and the second digit is 6.
    int primeiro = 9;
    EXPECT_EQ(CalcularSegundoDigito("00000273000000123452021", primeiro), 6);
    EXPECT_EQ(primeiro, 0);
    // Called alone, this gives the digit before any raise. Weights 2 and 1 alternate from the
    // right, with the digits of each product added: the sum is 31, so 9. CalcularDuploDigito
    // returns the pair after the raise, 06.
    EXPECT_EQ(CalcularPrimeiroDigito("00000273000000123452021"), 9);
    EXPECT_EQ(CalcularDuploDigito("00000273000000123452021"), "06");

    TLegTitulo t = Titulo("021", "2", "12345");
    // especie starts as "x" so that the empty result below proves PrepararBoleto overwrites it.
    std::string agenciaCodigo, nosso, carteira, especie = "x";
    t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
    EXPECT_EQ(agenciaCodigo, "1234/00000012345-6");
    EXPECT_EQ(nosso, "00012345-2");
    EXPECT_EQ(carteira, "2");
    EXPECT_EQ(especie, "");
}

// Every title is a registration of species "05" without acceptance; three
// titles make five lines numbered 1 to 5.
TEST_F(LegBanestes, Remessa400) {
    c.LayoutArquivo = laCNAB240;   // the unit writes CNAB 400 whatever the layout
    TLegTitulo t = Titulo("021", "2", "12345");
    // The two instructions must come out in one field at 352, joined by a space, in capitals and
    // without accents.
    t.Instrucoes.Add("Não receber após");
    t.Instrucoes.Add("o vencimento");
    t.TipoOcorrencia = toRemessaBaixar;
    c.Titulos.Adicionar(t);
    c.Titulos.Adicionar(Titulo("021", "2", "16", "0,01"));
    // The largest amount that fits: in cents it fills all ten digits of positions 130 to 139.
    c.Titulos.Adicionar(Titulo("021", "2", "273", "99999999,99"));
    for (int vez = 0; vez < 2; ++vez) {   // a second file starts its numbering again
        const auto r = Remessa(vez ? "banestes-021-b.rem" : "banestes-021.rem");
        ASSERT_EQ(r.size(), 5u);
        // Each entry gives a 1-based position, a length and the expected text. The entries follow
        // one another from 1 to 400 without a gap, so a field that moves also upsets its
        // neighbours.
        ConferirLayout(r[0],
                       {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 10, "0000012345"}, {37, 1, "6"},
                        {38, 9, B(9)}, {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "021"}, {80, 8, "BANESTES"},
                        {88, 7, B(7)}, {95, 6, "100524"}, {101, 294, B(294)}, {395, 6, "000001"}},
                       "cabeçalho");
        ConferirLayout(r[1],
                       {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 10, "0000012345"}, {28, 1, "6"},
                        {29, 9, B(9)}, {38, 25, E("77", 25)}, {63, 8, "00012345"}, {71, 2, "02"}, {73, 10, B(10)},
                        {83, 6, B(6)}, {89, 2, "00"}, {91, 2, "00"}, {93, 15, B(15)}, {108, 1, "2"}, {109, 2, "01"},
                        {111, 10, E("77", 10)}, {121, 6, "200524"}, {127, 3, "000"}, {130, 10, "0000015075"},
                        {140, 3, "021"}, {143, 5, "00000"}, {148, 2, "05"}, {150, 1, "N"}, {151, 6, "010524"},
                        {157, 5, "00009"}, {162, 12, Z(12)}, {174, 6, B(6)}, {180, 13, Z(13)}, {193, 13, Z(13)},
                        {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                        {235, 40, E("JOSE DA SILVA", 40)}, {275, 40, E("RUA A 10 AP 1", 40)},
                        {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)},
                        {350, 2, "SC"}, {352, 40, E("NAO RECEBER APOS O VENCIMENTO", 40)}, {392, 3, "000"},
                        {395, 6, "000002"}},
                       "detalhe");
        // substr counts from 0, so this is positions 63 to 72: the nosso número 00000016 followed
        // by its two digits 08.
        EXPECT_EQ(r[2].substr(62, 10), "0000001608");
        EXPECT_EQ(r[2].substr(129, 10), "0000000001");
        EXPECT_EQ(r[3].substr(129, 10), "9999999999");
        EXPECT_EQ(r[3].substr(394), "000004");
        ConferirLayout(r[4], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000005"}}, "trailer");
    }
    EXPECT_EQ(c.Titulos.Items(0).TipoOcorrencia, toRemessaBaixar);   // the title is left as it was

    // A value wider than its field and a title of another bank refuse the file.
    c.Titulos.Items(2).ValorDocumento = rtl::StrToCurr("100000000,00");
    // In cents the amount is 10000000000, eleven digits for a field of ten. The number in brackets
    // is the title's nosso número.
    EXPECT_EQ(ErroDaRemessa(), "[273] valor excede o tamanho do campo");
    // Back to an amount that fits, so that the bank code changed next is the only reason left to
    // refuse the file.
    c.Titulos.Items(2).ValorDocumento = rtl::StrToCurr("1,00");
    c.Titulos.Items(1).Cedente.ContaBancaria.Banco.SetCodigo("341");
    EXPECT_EQ(ErroDaRemessa(), "Titulo não pertence ao banco 021 - BANESTES");
}

TEST_F(LegBanestes, Retorno400) {
    Linha h = Cabecalho("021");
    // Years have two digits: 99 must be read as 1999, while the 05 in the detail's 150505 is 2005.
    // The file number is padded with blanks and must still convert to 42.
    h.Em(95, "010599").Em(101, "   0042");
    Linha d(400, '0');
    // Position 1 is the record type and 2 to 3 the kind of registration: 01 gives tiPessoaFisica,
    // 02 in the second detail tiPessoaJuridica. The number at 18 ends up both as CodigoCedente and
    // as NumeroConta.
    d.Em(1, "101").Em(4, "12345678909123").Em(18, "00000012345").Em(38, E("SEU-77", 25)).Em(63, "00012345");
    d.Em(111, "150505").Em(153, D("15075", 13)).Em(176, D("250", 13)).Em(189, D("100", 13));
    d.Em(215, D("7", 13)).Em(228, D("300", 13)).Em(241, D("400", 13)).Em(267, D("550", 13));
    // This amount is padded with blanks instead of zeros and must still read as 123,45.
    d.Em(280, "        12345");
    // The second detail carries none of the first one's amounts.
    Linha d2(400, '0');
    d2.Em(1, "102").Em(18, "00000099999").Em(38, B(25)).Em(63, "00000016").Em(111, "010124");
    Retorno(h.s, {d.s, d2.s});
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo, rtl::EncodeDate(1999, 5, 1));
    EXPECT_EQ(c.NumeroArquivo, 42);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& t = c.Titulos.Items(0);
    EXPECT_EQ(t.TipoOcorrencia, toRemessaRegistrar);
    EXPECT_EQ(t.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(t.Cedente.NumeroCPFCGC, "12345678909123");
    EXPECT_EQ(t.Cedente.CodigoCedente, "00000012345");
    EXPECT_EQ(t.Cedente.ContaBancaria.NumeroConta, "00000012345");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.GetCodigo(), "021");
    EXPECT_EQ(t.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU-77");
    EXPECT_EQ(t.NossoNumero, "00012345");
    EXPECT_EQ(t.DataOcorrencia, rtl::EncodeDate(2005, 5, 15));
    EXPECT_EQ(t.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.ValorOutrasDespesas, rtl::StrToCurr("1,00"));
    EXPECT_EQ(t.ValorIOF, rtl::StrToCurr("0,07"));
    EXPECT_EQ(t.ValorAbatimento, rtl::StrToCurr("3,00"));
    EXPECT_EQ(t.ValorDesconto, rtl::StrToCurr("4,00"));
    EXPECT_EQ(t.ValorMoraJuros, rtl::StrToCurr("5,50"));
    EXPECT_EQ(t.ValorOutrosCreditos, rtl::StrToCurr("123,45"));
    const TLegTitulo& u = c.Titulos.Items(1);
    EXPECT_EQ(u.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(u.NossoNumero, "00000016");
    EXPECT_EQ(u.ValorDocumento, rtl::Currency());
    EXPECT_EQ(u.ValorOutrosCreditos, rtl::Currency());

    c.NomeArquivo = "ret.txt";
    EXPECT_EQ(Erro([&] { TLegBanco021::LerRetorno(c, {}); }), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(Erro([&] { TLegBanco021::LerRetorno(c, {Linha(240).Em(1, "021").s}); }),
              "O banco 021 - BANESTES não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout CNAB 400");
    EXPECT_EQ(Erro([&] { TLegBanco021::LerRetorno(c, {Cabecalho("341").s}); }),
              "Este não é um retorno de cobrança do banco 021 - BANESTES");
    // The two titles read earlier are gone: a refused return leaves the list empty instead of
    // keeping old titles.
    EXPECT_EQ(c.Titulos.Count(), 0);
}

TEST_F(LegBanestes, BancoCidadeENossaCaixa) {
    // Banco Cidade: modulo 11 with weights 2 to 7 over six digits; carteira 80 carries SeuNumero.
    struct Caso {
        const char *carteira, *nn, *digito, *livre;
    } casos[] = {{"1", "1", "9", "2340123456" "01" "000000001" "9" "000"},
                 {"8", "123456", "0", "2340123456" "08" "000123456" "0" "000"},
                 {"80", "123456", "0", "2340123456" "80" "0000000000077"}};
    // For 123456 the weighted sum is 77, remainder 0, digit 0; for 1 it is 2, so 11 - 2 = 9.
    // Carteiras 1 and 8 end the free field with nine digits, the check digit and 000; carteira 80
    // uses those 13 positions for SeuNumero 77.
    for (const auto& k : casos) {
        TLegTitulo t = Titulo("244", k.carteira, k.nn);
        t.Cedente.ContaBancaria.CodigoAgencia = "234";
        t.Cedente.CodigoCedente = "12345";
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), k.digito) << k.nn;
        EXPECT_EQ(TLegBanco244::GetCampoLivreCodigoBarra(t), k.livre) << k.carteira;
        EXPECT_EQ(t.GerarCodigoBarra().Codigo.size(), 44u);
    }
    TLegTitulo t = Titulo("244", "8", "1");
    std::string agenciaCodigo, nosso, carteira, especie;
    t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
    EXPECT_EQ(agenciaCodigo, "1234.00000012345.6");
    EXPECT_EQ(nosso, "0000000001.9");
    EXPECT_EQ(carteira, "8 ");
    EXPECT_EQ(especie, "01");

    // Nossa Caixa: the 3-1-9-7 weights over agency, account, digit and nosso número; no bar code.
    TLegTitulo n = Titulo("151", "CI", "5");
    n.Cedente.ContaBancaria.CodigoAgencia = "1";
    n.Cedente.ContaBancaria.NumeroConta = "123";
    n.Cedente.ContaBancaria.DigitoConta = "4";
    EXPECT_EQ(n.CalcularDigitoNossoNumero(), "2");
    EXPECT_EQ(Erro([&] { n.GerarCodigoBarra(); }),
              "Geração de boleto bancário não está disponível para o banco 151 - Nossa Caixa");
    n.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
    // The agency follows the 1 set above, padded to four, but the rest is still 12345 and 6: the
    // text does not use the account 123-4.
    EXPECT_EQ(agenciaCodigo, "0001.00000012345.6");
    EXPECT_EQ(nosso, "0000000005.2");
    EXPECT_EQ(carteira, "CI");
    EXPECT_EQ(especie, "DM");
    struct Especie {
        TEspecieDocumento e;
        const char *cidade, *nossaCaixa;
    } especies[] = {{edAluguel, "", "AL"},           {edDuplicataMercantialIndicacao, "01", ""},
                    {edDuplicataServico, "01", "DS"}, {edNotaPromissoriaRural, "02", "NPR"},
                    {edNotaSeguro, "03", "NS"},       {edRecibo, "05", "RC"},
                    {edFatura, "", "FT"},             {edCheque, "", ""}};
    // Both units write into the same especie, so an empty expectation also proves that the other
    // unit's code was cleared: edFatura must give "" for Banco Cidade right after "RC".
    for (const auto& e : especies) {
        t.EspecieDocumento = n.EspecieDocumento = e.e;
        t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
        EXPECT_EQ(especie, e.cidade) << e.e;
        n.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
        EXPECT_EQ(especie, e.nossaCaixa) << e.e;
    }

    // Neither writes nor reads files, whatever the layout.
    for (const char* banco : {"244", "151"}) {
        // One side has to be a std::string; two char pointers would compare addresses, not text.
        const std::string nome = banco == std::string("244") ? "Banco Cidade" : "Nossa Caixa";
        for (TLayoutArquivo layout : {laCNAB240, laCNAB400}) {
            // Without this the title of bank 244 would still be in the list when 151 is tried.
            c.Titulos.Clear();
            c.Titulos.Adicionar(Titulo(banco, "1", "1"));
            c.LayoutArquivo = layout;
            EXPECT_EQ(ErroDaRemessa(),
                      "Geração de arquivo remessa não está disponível para o banco " + std::string(banco) + " - " + nome);
        }
    }
    // The header names the unit's own bank, so the refusal cannot be put down to a wrong bank
    // code.
    EXPECT_EQ(Erro([&] { TLegBanco244::LerRetorno(c, {Cabecalho("244").s}); }),
              "Processamento de arquivo retorno não está disponível para o banco 244 - Banco Cidade");
    EXPECT_EQ(Erro([&] { TLegBanco151::LerRetorno(c, {Cabecalho("151").s}); }),
              "Processamento de arquivo retorno não está disponível para o banco 151 - Nossa Caixa");
}

}  // namespace
