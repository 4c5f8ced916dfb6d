// The legacy pack's SICOOB unit (756): the nosso-número size and digit by
// the carteira, the free field and boleto texts, the CNAB 400 remittance
// field by field and the reading of CNAB 400 returns.
#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/legacy/LegCob756.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

using LegSicoob = legado::teste::LegBancoTeste;

// Each row is tried on the digit, the free field, the full barcode and the printed texts, so one
// wrong padding shows up in several places. For 101/1234 the digit is taken over agency 1234, code
// 0000123456 and number 0001234 with the weights 3, 1, 9, 7 repeated from the left: 60 + 81 + 52 =
// 193, remainder 6 by 11, digit 11 - 6 = 5. For number 42 the sum is 175, remainder 10, digit 1.
TEST_F(LegSicoob, DigitoCampoLivreETextosPorCarteira) {
    struct Caso {
        const char *carteira, *nosso;
        bool calculaDigito;
        // For 101/1234 the free field splits as 1, 1234, 01, 0123456, 00012345 and 001, 25
        // characters with the digit 5 closing the number. For 902 the number fills nine places
        // with no digit, and the 02 of the carteira moves to the end.
        const char *digito, *campoLivre, *nossoImpresso, *carteiraImpressa;
    } casos[] = {
        {"101", "1234", true, "5", "1123401012345600012345001", "00000001234.5", "1/01"},
        // Modality 02 takes the same digit: the weights do not depend on it.
        {"102", "42", true, "1", "1123402012345600000421001", "00000000042.1", "1/02"},
        // Without the digit: eight digits of the number, no "." part.
        {"101", "12345678", false, "", "1123401012345612345678001", "00012345678", "1/01"},
        {"902", "123456789", true, "", "9123400012345612345678902", "00123456789", "9/02"},
    };
    for (const auto& c : casos) {
        TLegTitulo t = Titulo("756", c.carteira, c.nosso);
        t.Cedente.CalculaDigitoNossoNumero = c.calculaDigito;
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), c.digito) << c.carteira << " " << c.nosso;
        EXPECT_EQ(TLegBanco756::GetCampoLivreCodigoBarra(t), c.campoLivre) << c.carteira << " " << c.nosso;
        // The 25-character free field starts at offset 19 of the 44. The first four characters are
        // bank 756 and a 9.
        const std::string codigo = t.GerarCodigoBarra().Codigo;
        ASSERT_EQ(codigo.size(), 44u);
        EXPECT_EQ(codigo.substr(0, 4), "7569");
        EXPECT_EQ(codigo.substr(19), c.campoLivre);
        // The carteira goes in as "X" so that a call that left it alone would fail the comparison.
        std::string agencia, nosso, carteira = "X", especie;
        t.PrepararBoleto(agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, "1234/000000012345-6");
        EXPECT_EQ(nosso, c.nossoImpresso) << c.carteira << " " << c.nosso;
        EXPECT_EQ(carteira, c.carteiraImpressa);
        EXPECT_EQ(especie, "DM");
    }
    // Agency 1, code 1, digit 0, number 1: weights 3, 3 and 7 give 13, remainder 2, digit 9.
    TLegTitulo um = Titulo("756", "101", "1");
    // The fixture's values are replaced with short ones so that the zero padding to fixed widths
    // decides which weight each digit meets.
    um.Cedente.ContaBancaria.CodigoAgencia = "1";
    um.Cedente.CodigoCedente = "1";
    um.Cedente.DigitoCodigoCedente = "0";
    EXPECT_EQ(um.CalcularDigitoNossoNumero(), "9");
    um.EspecieDocumento = edWarrant;   // no printed species
    // The species starts as "X", so the empty result proves that PrepararBoleto clears the text
    // when the species has none to print.
    std::string a, n, c, especie = "X";
    um.PrepararBoleto(a, n, c, especie);
    EXPECT_EQ(especie, "");
    EXPECT_EQ(um.Cedente.ContaBancaria.Banco.Nome(), "SICOOB");

    // The limits follow the eight places of the free field: seven digits plus the check digit, or
    // eight without it. A carteira that starts with 9 takes nine digits even when the digit is
    // asked for. An empty carteira leaves two spaces in the message.
    struct Recusa {
        const char *carteira, *nosso;
        bool calculaDigito;
        const char* mensagem;
    } recusas[] = {
        {"101", "12345678", true, "Nosso número deve ter no máximo 7 dígitos"},
        {"101", "123456789", false, "Nosso número deve ter no máximo 8 dígitos"},
        {"901", "1234567890", true, "Nosso número deve ter no máximo 9 dígitos"},
        {"201", "1", true, "Carteira 201 inválida para o SICOOB: informe uma carteira iniciada por 1 ou 9"},
        {"", "1", true, "Carteira  inválida para o SICOOB: informe uma carteira iniciada por 1 ou 9"},
    };
    for (const auto& r : recusas) {
        TLegTitulo t = Titulo("756", r.carteira, r.nosso);
        t.Cedente.CalculaDigitoNossoNumero = r.calculaDigito;
        // Only ELegCobranca is caught here, so an exception of another type fails the test instead
        // of passing as a refusal.
        try {
            t.GerarCodigoBarra();
            ADD_FAILURE() << r.mensagem;
        } catch (const ELegCobranca& e) {
            EXPECT_EQ(std::string(e.what()), r.mensagem);
        }
    }
}

// Title a fills the optional fields and title b leaves them out or gives values that must come out
// as zeros. Between them, each optional field is seen both written and blanked.
TEST_F(LegSicoob, Remessa400CampoACampo) {
    TLegTitulo a = Titulo("756", "101", "1234");
    a.DataProcessamento = EncodeDate(2024, 5, 10);
    a.DataProtesto = a.DataVencimento + 5;
    // Rates go out in six digits, the last four of them decimals: 0.033 becomes 000330 and 2
    // becomes 020000.
    a.TaxaMoraJuros = 0.033;
    a.TaxaMulta = 2;
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorDesconto = rtl::StrToCurr("5,00");
    a.ValorIOF = rtl::StrToCurr("0,25");
    a.ValorAbatimento = rtl::StrToCurr("1,00");
    c.Titulos.Adicionar(a);
    TLegTitulo b = Titulo("756", "102", "42");
    // This occurrence is written as 11 at position 109, where title a has 01.
    b.TipoOcorrencia = toRemessaDispensarJuros;
    b.EspecieDocumento = edFatura;   // no code of the bank's: zeros
    b.AceiteDocumento = adSim;
    b.DataProtesto = b.DataVencimento;   // not later than the due date: no protest days
    c.Titulos.Adicionar(b);
    // Always CNAB 400, whatever the collection asks.
    c.LayoutArquivo = laCNAB240;
    const auto r = Remessa("remessa-sicoob-cnab400.rem");
    // One header, two details and one trailer. The last six positions number the records in
    // sequence from 000001 to 000004, header and trailer included.
    ASSERT_EQ(r.size(), 4u);
    // The entries run on without a gap from position 1 to 400, so a field that shifts is caught at
    // once. The title is 19 places wide, which holds only if Ç takes one byte; in UTF-8 it would
    // take two and push the rest along.
    ConferirLayout(r[0],
                   {{1, 19, L1("01REMESSA01COBRANÇA")}, {20, 7, B(7)}, {27, 4, "1234"}, {31, 1, "5"},
                    {32, 8, "00012345"}, {40, 1, "6"}, {41, 6, B(6)}, {47, 30, E("COMERCIO AVILA", 30)},
                    {77, 3, "756"}, {80, 15, E("BANCOOBCED", 15)}, {95, 6, "100524"}, {101, 7, "0000031"},
                    {108, 287, B(287)}, {395, 6, "000001"}},
                   "cabeçalho");
    // Amounts are in cents without a separator, so 150,75 is 15075 padded to 13 digits. The number
    // field at 63 carries the check digit: 1234 and digit 5 give 000000012345. The protest days at
    // 392 are the protest date less the due date, here 05.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "1234"}, {22, 1, "5"},
                    {23, 8, "00012345"}, {31, 1, "6"}, {32, 6, Z(6)}, {38, 25, B(25)}, {63, 12, "000000012345"},
                    {75, 2, "01"}, {77, 2, "00"}, {79, 7, B(7)}, {86, 3, "000"}, {89, 1, "0"}, {90, 6, Z(6)},
                    {96, 10, B(10)}, {106, 1, "2"}, {107, 2, "01"}, {109, 2, "01"}, {111, 10, E("NF77", 10)},
                    {121, 6, "200524"}, {127, 13, D("15075", 13)}, {140, 3, "756"}, {143, 4, "1234"}, {147, 1, "5"},
                    {148, 2, "01"}, {150, 1, "0"}, {151, 6, "010524"}, {157, 4, "0000"}, {161, 6, "000330"},
                    {167, 6, "020000"}, {173, 1, "2"}, {174, 6, "150524"}, {180, 13, D("500", 13)}, {193, 1, "9"},
                    {194, 12, D("25", 12)}, {206, 13, D("100", 13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E("JOSE DA SILVA", 40)}, {275, 37, E("RUA A 10 AP 1", 37)}, {312, 15, E("CENTRO", 15)},
                    {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 40, B(40)},
                    {392, 2, "05"}, {394, 1, " "}, {395, 6, "000002"}},
                   "detalhe com protesto");
    // Only the fields that differ from title a matter here. Number 42 carries its digit 1, the two
    // rates side by side make twelve zeros, and the missing discount date is six zeros.
    ConferirCampos(r[2], {{63, "000000000421"}, {107, "02"}, {109, "11"}, {148, "00"}, {150, "1"},
                          {161, "000000000000"}, {174, "000000"}, {392, "00"}, {395, "000003"}},
                   "segundo detalhe");
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000004"}}, "trailer");
}

TEST_F(LegSicoob, RemessaRecusada) {
    // The first title stays valid, so each message has to come from the second one.
    c.Titulos.Adicionar(Titulo("756", "101", "1"));
    c.Titulos.Adicionar(Titulo("756", "101", "5"));
    // A reference into the collection, so that a change made to t is seen by the remittance. Items
    // counts from zero.
    TLegTitulo& t = c.Titulos.Items(1);
    // The size limits match the record's field widths: 120 protest days need three digits where
    // the field has two, and an IOF of 10000000000,00 is 13 digits in cents where the field has
    // 12.
    struct Caso {
        void (*mudar)(TLegTitulo&);
        const char* mensagem;
    } casos[] = {
        {[](TLegTitulo& x) { x.Cedente.ContaBancaria.Banco.SetCodigo("001"); },
         "Titulo não pertence ao banco 756 - SICOOB"},
        {[](TLegTitulo& x) { x.TipoOcorrencia = toRemessaConcederDesconto; },
         "Ocorrência inválida em remessa - Nosso número: 5 / Seu número: 77"},
        {[](TLegTitulo& x) { x.NossoNumero = "12345678"; }, "Nosso número deve ter no máximo 7 dígitos"},
        // A rate of 100 % needs seven digits: refused, not cut to 000000.
        {[](TLegTitulo& x) { x.TaxaMulta = 100; }, "[5] Taxa de multa excede o tamanho do campo"},
        {[](TLegTitulo& x) { x.ValorIOF = rtl::StrToCurr("10000000000,00"); },
         "[5] Valor do IOF excede o tamanho do campo"},
        {[](TLegTitulo& x) { x.DataProtesto = x.DataVencimento + 120; },
         "[5] Quantidade de dias para protesto excede o máximo permitido"},
    };
    for (const auto& caso : casos) {
        // The title is restored before each change, or the fault of one case would carry over and
        // hide the message of the next.
        const TLegTitulo original = Titulo("756", "101", "5");
        t.Assign(original);
        caso.mudar(t);
        EXPECT_EQ(ErroDaRemessa(), caso.mensagem);
    }
}

// Unlike the fixture's Cabecalho, this one spells COBRANÇA with the cedilla and puts the file
// number at 101 in seven digits. The Sicoob reader requires the cedilla.
Linha CabecalhoSicoob() {
    Linha h(400);
    h.Em(1, L1("02RETORNO01COBRANÇA")).Em(47, "COMERCIO AVILA").Em(77, "756").Em(95, "100524").Em(101, "0000031");
    return h;
}

TEST_F(LegSicoob, Retorno400) {
    // Filling with zeros keeps the fields that are not set readable as numbers. The amount at 280
    // is padded with blanks instead, and must still read as 700,00.
    Linha pago(400, '0');
    pago.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(18, "1234").Em(22, "5").Em(23, "00012345").Em(31, "6")
        .Em(38, E("77", 25)).Em(63, "00000012345").Em(107, "01").Em(109, "06").Em(111, "210524")
        .Em(117, E("NF77", 10)).Em(153, D("15075", 13)).Em(189, D("120", 13)).Em(215, D("25", 13))
        .Em(228, D("100", 13)).Em(241, D("500", 13)).Em(267, D("50", 13)).Em(280, "        70000")
        .Em(347, E("JOSE DA SILVA", 30));
    Linha recusado(400, '0');
    recusado.Em(1, "1").Em(81, "63").Em(107, "02").Em(109, "03").Em(111, "000000");
    Linha alterado(400, '0');
    alterado.Em(1, "1").Em(81, "  ").Em(109, "48");
    // A record whose first character is not 1, placed between two details: four lines go in and
    // three titles come out.
    Linha outro(400, ' ');
    outro.Em(1, "4");
    Retorno(CabecalhoSicoob().s, {pago.s, outro.s, recusado.s, alterado.s});
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2024, 5, 10));
    EXPECT_EQ(c.NumeroArquivo, 31);
    ASSERT_EQ(c.Titulos.Count(), 3);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "756");
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.NumeroCPFCGC, "11222333000181");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoAgencia, "5");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "00012345");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "6");
    EXPECT_EQ(a.SeuNumero, E("77", 25));
    // Eleven positions are read and the check digit stays in the number, which keeps its leading
    // zeros.
    EXPECT_EQ(a.NossoNumero, "00000012345");
    // The record holds only the modality 01 at position 107; the leading 1 is put in front by the
    // reader.
    EXPECT_EQ(a.Carteira, "101");
    EXPECT_EQ(a.OcorrenciaOriginal, "06");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "06-Liquidação Normal");
    EXPECT_EQ(a.MotivoRejeicaoComando, "00");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, "");
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    // The record carries one date, at 111, and both the occurrence and the credit date come from
    // it.
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.NumeroDocumento, E("NF77", 10));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("1,20"));
    EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("0,25"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("1,00"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("5,00"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("0,50"));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("700,00"));
    EXPECT_EQ(a.Sacado.Nome, E("JOSE DA SILVA", 30));
    const TLegTitulo& r = c.Titulos.Items(1);
    EXPECT_EQ(r.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(r.DescricaoOcorrenciaOriginal, "03-Comando recusado");
    EXPECT_EQ(r.DescricaoMotivoRejeicaoComando, "63-DV do nosso número inválido");
    EXPECT_EQ(r.Carteira, "102");
    // A date of zeros is read as 0, meaning no date, and does not stop the reading.
    EXPECT_EQ(r.DataOcorrencia, 0);
    const TLegTitulo& d = c.Titulos.Items(2);
    EXPECT_EQ(d.TipoOcorrencia, toRetornoDadosAlterados);
    // Code 48 is classified although it has no description; the two results are independent.
    EXPECT_EQ(d.DescricaoOcorrenciaOriginal, "");
    EXPECT_EQ(d.DescricaoMotivoRejeicaoComando, "");
    // Code 27 too marks changed data.
    alterado.Em(109, "27");
    Retorno(CabecalhoSicoob().s, {alterado.s});
    // A count of one shows that a new reading replaces the three titles of the one before.
    ASSERT_EQ(c.Titulos.Count(), 1);
    EXPECT_EQ(c.Titulos.Items(0).TipoOcorrencia, toRetornoDadosAlterados);
}

TEST_F(LegSicoob, RetornosRecusados) {
    c.NomeArquivo = "retorno.ret";
    // This catches std::exception, wider than the fixture's Erro, and hands the lines straight to
    // the reader without a file. The file name set above is needed because one message quotes it.
    auto erro = [&](const std::vector<std::string>& linhas) -> std::string {
        try {
            TLegBanco756::LerRetorno(c, linhas);
        } catch (const std::exception& e) {
            return e.what();
        }
        return "";
    };
    Linha trailer(400);
    trailer.Em(1, "9");
    EXPECT_EQ(erro({}), "O retorno está vazio. Não há dados para processar");
    EXPECT_EQ(erro({B(300), B(300)}), "Tamanho de registro inválido: 300");
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    Linha semCedilha = CabecalhoSicoob();
    // The text has the same length as the valid one, so the missing cedilla alone causes the
    // refusal.
    semCedilha.Em(1, "02RETORNO01COBRANCA");
    EXPECT_EQ(erro({semCedilha.s, trailer.s}),
              "retorno.ret não é um arquivo de retorno de cobrança com layout CNAB400");
    Linha outroBanco = CabecalhoSicoob();
    outroBanco.Em(77, "001");
    EXPECT_EQ(erro({outroBanco.s, trailer.s}), "Este não é um retorno de cobrança do banco 756 - SICOOB");
    try {
        // Called directly, since LerRetorno picks the layout by record length and would refuse 399
        // characters with another message.
        TLegBanco756::LerRetornoCNAB400(c, {B(399), B(399)});
        ADD_FAILURE();
    } catch (const ELegCobranca& e) {
        EXPECT_EQ(std::string(e.what()), "Tamanho de registro diferente de 400 bytes. Tamanho = 399 bytes");
    }
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    // A code that is not a number stops the reading; the titles read stay.
    Linha bom(400, '0'), ruim(400, '0');
    bom.Em(1, "1").Em(109, "02");
    ruim.Em(1, "1").Em(109, "XX");
    // The conversion error comes out with its own type, not turned into ELegCobranca, so a caller
    // that catches only the latter will miss it.
    EXPECT_THROW(TLegBanco756::LerRetorno(c, {CabecalhoSicoob().s, bom.s, ruim.s, trailer.s}), rtl::EConvertError);
    EXPECT_EQ(c.Titulos.Count(), 1);
    // A 240-character file is refused naming the bank and the layout.
    EXPECT_EQ(Erro([&] { TLegBanco756::LerRetorno(c, {B(240), B(240)}); }),
              "O banco 756 - SICOOB não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout CNAB 400");
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    // The title kept from the reading before is gone: the collection is emptied even when the
    // layout is then refused.
    EXPECT_EQ(c.Titulos.Count(), 0);
}

}  // namespace
