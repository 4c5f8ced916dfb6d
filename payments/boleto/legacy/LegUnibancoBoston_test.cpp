// The legacy pack's Unibanco (409) and Bank Boston (479) units.
#include <gtest/gtest.h>

#include "payments/boleto/legacy/LegCob409.h"
#include "payments/boleto/legacy/LegTeste.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

using LegUnibancoBoston = legado::teste::LegBancoTeste;

// The account's agency and the title number are enough to fix every text the unit prints, so the
// expected values are whole literals.
TEST_F(LegUnibancoBoston, UnibancoDigitoCampoLivreETextos) {
    TLegTitulo t = Titulo("409", "1", "12345");
    t.Cedente.ContaBancaria.CodigoAgencia = "0123";
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "5");
    // Free field of 25 digits in four parts: 1 + 7 + 2 + 15, the last being the title number 12345
    // zero-filled.
    EXPECT_EQ(TLegBanco409::GetCampoLivreCodigoBarra(t), "5" "0123456" "00" "000000000012345");
    // A boleto bar code opens with the bank's three digits and the currency digit 9, here "409"
    // and "9".
    EXPECT_EQ(t.GerarCodigoBarra().Codigo.substr(0, 4), "4099");
    // `especie` starts as "X" so that the empty result below proves PrepararBoleto clears it and
    // does not merely leave it alone.
    std::string agencia, nosso, carteira, especie = "X";
    t.PrepararBoleto(agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "0123/12345");
    EXPECT_EQ(nosso, "000000000012345-5");
    EXPECT_EQ(carteira, "1  ");
    EXPECT_EQ(especie, "");
}

TEST_F(LegUnibancoBoston, UnibancoRemessa400) {
    TLegTitulo a = Titulo("409", "1", "12345");
    a.Cedente.ContaBancaria.NumeroConta = "1234";
    a.DataProcessamento = EncodeDate(2024, 5, 10);
    // The text is longer than its 30-character field, and the detail below keeps its last 30
    // characters, in capitals and without accents: "POS O VENCIMENTO, COBRAR MULTA".
    a.Instrucoes.Add("Não receber após o vencimento, cobrar multa");
    a.TipoOcorrencia = toRemessaProtestar;
    c.Titulos.Adicionar(a);
    c.NumeroArquivo = 7;
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-unibanco-cnab400.rem");
    ASSERT_EQ(r.size(), 3u);
    // Entries are position (from 1), length and expected text. Each starts where the one before
    // ended, so together they cover all 400 characters and a shifted field cannot go unnoticed.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 8, "COBRANCA"}, {20, 7, B(7)}, {27, 3, "234"}, {30, 1, "5"},
                    {31, 6, "001234"}, {37, 1, "6"}, {38, 9, Z(9)}, {47, 30, E("COMERCIO AVILA", 30)},
                    {77, 3, "409"}, {80, 8, "UNIBANCO"}, {88, 7, B(7)}, {95, 6, "100524"}, {101, 5, "01600"},
                    {106, 3, "BPI"}, {109, 286, Z(286)}, {395, 6, "000001"}},
                   "cabeçalho");
    // The amount 150,75 is written in cents as 15075, zero-filled to 13. The protest movement
    // gives "09" at 109, and the record number 000002 follows the header's 000001.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 3, "234"}, {21, 1, "5"},
                    {22, 6, "001234"}, {28, 1, "6"}, {29, 9, Z(9)}, {38, 25, E("77", 25)},
                    {63, 11, "00000012345"}, {74, 30, "POS O VENCIMENTO, COBRAR MULTA"}, {104, 4, "R$14"},
                    {108, 1, "1"}, {109, 2, "09"}, {111, 10, E("NF77", 10)}, {121, 6, "200524"},
                    {127, 13, D("15075", 13)}, {140, 3, "409"}, {143, 1, "0"}, {144, 4, "0000"}, {148, 2, "01"},
                    {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "01"}, {159, 2, "00"}, {161, 13, Z(13)},
                    {174, 6, Z(6)}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
                    {221, 14, "00012345678909"}, {235, 30, E("JOSE DA SILVA", 30)}, {265, 10, Z(10)},
                    {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                    {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 30, B(30)}, {382, 10, Z(10)},
                    {392, 2, "00"}, {394, 1, "0"}, {395, 6, "000002"}},
                   "detalhe");
    // The file number 7 set above is written in the trailer, at 392 to 394, and not in the header,
    // whose positions 20 to 26 stay blank.
    ConferirLayout(r[2], {{1, 1, "9"}, {2, 390, Z(390)}, {392, 3, "007"}, {395, 6, "000003"}}, "trailer");
    // "Others" has its code; a kind without one goes as "00".
    for (const auto& [especie, codigo] : {std::pair{edOutros, "99"}, std::pair{edCheque, "00"}}) {
        c.Titulos.Items(0).EspecieDocumento = especie;
        // substr counts from 0, so 147 is position 148 of the detail, where the species code
        // stands.
        EXPECT_EQ(Remessa("remessa-unibanco-cnab400.rem")[1].substr(147, 2), codigo);
    }
    // A movement the bank has no code for is refused, not sent as the one before.
    c.Titulos.Items(0).TipoOcorrencia = toRemessaCancelarAbatimento;
    // The wording is that of CodigoOcorrenciaRemessa in LegUnidade.cpp when it is given a null
    // code.
    EXPECT_EQ(ErroDaRemessa(), "Ocorrência inválida em remessa - Nosso número: 12345 / Seu número: 77");
    // CNAB 240 writes nothing.
    c.Titulos.Items(0).TipoOcorrencia = toRemessaRegistrar;
    // The movement is valid again by now, so the layout is the one reason left for writing
    // nothing.
    c.LayoutArquivo = laCNAB240;
    // The earlier remittances used the same collection, so a file left by them is removed first;
    // otherwise the existence check below would prove nothing.
    rtl::DeleteFile(c.NomeArquivo);
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
}

TEST_F(LegUnibancoBoston, UnibancoRetorno400) {
    Linha h(400);
    // The year 69 is the last one read as 20yy: "150769" is 15 July 2069, while 70 would be 1970.
    h.Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA").Em(77, "409").Em(95, "150769").Em(392, "012");
    // Zeros as the filler let each amount or date the test does not set read as 0 or as no date.
    Linha d(400, '0');
    d.Em(1, "1").Em(2, "02").Em(18, "0123").Em(22, "001234").Em(28, "6").Em(38, E("77", 25)).Em(63, "0000012345")
        .Em(108, "1").Em(109, "06").Em(111, "210524").Em(117, E("NF77", 10)).Em(153, D("15075", 13))
        .Em(347, E("JOSE DA SILVA", 30)).Em(380, "08");
    // Code 04 is a cancelled rebate among the pack's common codes, but this bank's table has no
    // text for it. The reason is blank, which must give an empty text and not a conversion error.
    Linha semTexto(400, '0');
    semTexto.Em(1, "1").Em(109, "04").Em(380, "  ");
    Retorno(h.s, {d.s, semTexto.s});
    EXPECT_EQ(c.DataArquivo, EncodeDate(2069, 7, 15));
    EXPECT_EQ(c.NumeroArquivo, 12);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "409");
    EXPECT_EQ(a.Cedente.ContaBancaria.NumeroConta, "001234");
    EXPECT_EQ(a.NossoNumero, "0000012345");
    EXPECT_EQ(a.Carteira, "1");
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "06-LIQUIDAÇÃO NORMAL");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);   // by the bank's text, not the pack's common codes
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    // The line carries one date, at 111, so the credit date expected here is the occurrence date
    // itself.
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 21));
    // The document number keeps the field's trailing blanks; it is not trimmed.
    EXPECT_EQ(a.NumeroDocumento, E("NF77", 10));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, "08-Nosso número inválido");
    const TLegTitulo& b = c.Titulos.Items(1);
    EXPECT_EQ(b.TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.DescricaoOcorrenciaOriginal, "");
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, "");
    // The bank's settlements settle; its entry by transfer and its protest's
    // stay (the pack's common codes settle 21 and 22).
    const std::pair<const char*, TTipoOcorrencia> codigos[] = {
        {"07", toRetornoLiquidadoPorConta}, {"08", toRetornoLiquidadoSaldoRestante},
        {"21", toRetornoRecebimentoInstrucaoSustarProtesto}, {"22", toRetornoRegistroConfirmado},
        {"99", toRetornoLiquidadoEmCartorio}, {"10", toRetornoBaixado}};
    // Each pass overwrites just the code at 109 and reads the file again. The count of 1 also
    // shows that a reading empties the titles of the one before. Codes 99 and 10 differ from the
    // common table too, which has a refused registration and changed data for them.
    for (const auto& [codigo, tipo] : codigos) {
        d.Em(109, codigo);
        Retorno(h.s, {d.s});
        ASSERT_EQ(c.Titulos.Count(), 1);
        EXPECT_EQ(c.Titulos.Items(0).TipoOcorrencia, tipo) << codigo;
    }
    // The last letter of the 19-character identification is altered, and the rest of the header
    // stays valid, so that check alone can refuse the file.
    h.Em(1, "02RETORNO01COBRANCX");
    c.NomeArquivo = "u.ret";
    try {
        // The reader is called directly, with FAIL() behind it for the case where nothing is
        // thrown. The message has to start with the file name given above.
        TLegBanco409::LerRetornoCNAB400(c, {h.s, B(400)});
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "u.ret não é um arquivo de retorno de cobrança com layout CNAB400");
    }
}

TEST_F(LegUnibancoBoston, BankBostonCamposERemessa) {
    TLegTitulo t = Titulo("479", "1", "45");
    t.Cedente.CodigoCedente = "123";
    t.Cedente.DigitoCodigoCedente = "4";
    // Again 25 digits: the beneficiary code without its digit in 9, the title number in 15, and a
    // closing "9".
    EXPECT_EQ(TLegBanco479::GetCampoLivreCodigoBarra(t), "000000123" "000000000000045" "9");
    // The digit is taken over the title number filled to eight places, not over the 14 places
    // printed below.
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), legado::Modulo11("00000045", 9));
    std::string agencia, nosso, carteira, especie = "X";
    t.PrepararBoleto(agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "1234/123-4");
    // The printed number must end in the same digit the title calculates, whatever its value.
    EXPECT_EQ(nosso, "00000000000045-" + t.CalcularDigitoNossoNumero());
    t.ValorDesconto = rtl::StrToCurr("12,34");
    t.DataDesconto = EncodeDate(2024, 5, 10);
    // School fees are given "RE" at position 146 of the detail below.
    t.EspecieDocumento = edMensalidadeEscolar;
    c.Titulos.Adicionar(t);
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-bankboston-cnab400.rem");
    ASSERT_EQ(r.size(), 3u);
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 3, "001"}, {30, 8, "00000123"},
                    {38, 9, B(9)}, {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "479"}, {80, 15, E("BANKBOSTON", 15)},
                    {95, 6, "100524"}, {101, 8, "01600BPI"}, {109, 91, B(91)}, {200, 8, Z(8)}, {208, 187, B(187)},
                    {395, 6, "000001"}},
                   "cabeçalho");
    // As above, the entries cover the 400 characters without a gap. The discount of 12,34 goes to
    // 165 as 1234 cents, with its date at 159, and the district is joined to the address after " -
    // ". Positions 38 and 109 both carry "77", where Unibanco's detail has "NF77" in the second.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, B(20)}, {38, 25, E("77", 25)},
                    {63, 9, "000000045"}, {72, 9, "000001234"}, {81, 1, " "}, {82, 4, "R$  "}, {86, 20, B(20)},
                    {106, 1, "3"}, {107, 2, "01"}, {109, 10, E("77", 10)}, {119, 6, "200524"},
                    {125, 13, D("15075", 13)}, {138, 3, "479"}, {141, 5, Z(5)}, {146, 2, "RE"}, {148, 1, "N"},
                    {149, 6, "010524"}, {155, 2, "00"}, {157, 2, B(2)}, {159, 6, "100524"}, {165, 13, D("1234", 13)},
                    {178, 13, Z(13)}, {191, 13, Z(13)}, {204, 2, "01"}, {206, 14, "00012345678909"},
                    {220, 40, E("JOSE DA SILVA", 40)}, {260, 37, E("RUA A 10 AP 1 - CENTRO", 37)}, {297, 12, B(12)},
                    {309, 8, "88000100"}, {317, 15, E("FLORIANOPOLIS", 15)}, {332, 2, "SC"}, {334, 59, B(59)},
                    {393, 2, "07"}, {395, 6, "000002"}},
                   "detalhe");
    // This bank refuses an unavailable movement with a message of its own, which does not name the
    // title.
    c.Titulos.Items(0).TipoOcorrencia = toRemessaDebitarEmConta;
    EXPECT_EQ(ErroDaRemessa(), "Ocorrência não disponível para Bank Boston");
    c.Titulos.Items(0).TipoOcorrencia = toRemessaRegistrar;
    // Unlike Unibanco, which returns false, this unit raises an error for CNAB 240. The movement
    // is made valid first so that it cannot be what is refused.
    c.LayoutArquivo = laCNAB240;
    EXPECT_EQ(ErroDaRemessa(), "CNAB400 é o único layout de cobrança disponível para o banco 479 - Bank Boston");
}

TEST_F(LegUnibancoBoston, BankBostonRetorno400) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(30, "00000123").Em(38, "COMERCIO AVILA").Em(77, "479").Em(95, "100524")
        .Em(391, "0031");
    Linha d(400, '0');
    // Position 228 holds this bank's discount; LerCamposComunsRetorno400 would read a rebate
    // there. The credit date has its own field at 286, a day after the occurrence.
    d.Em(1, "1").Em(2, "02").Em(38, E("77", 25)).Em(63, "000000045").Em(109, "24").Em(111, "210524")
        .Em(153, D("15075", 13)).Em(228, D("1234", 13)).Em(286, "220524").Em(292, E("JOSE DA SILVA", 40));
    Linha recusado(400, '0');
    // Code 14 has no entry among the common codes, so the refused command expected below comes
    // from the bank's own mapping.
    recusado.Em(1, "1").Em(109, "14");
    Retorno(h.s, {d.s, recusado.s});
    EXPECT_EQ(c.NumeroArquivo, 31);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.Cedente.CodigoCedente, "00000123");
    EXPECT_EQ(a.NossoNumero, "000000045");
    // Code 24 settles at a notary's office here; the common table would make it a write-off.
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidadoEmCartorio);
    // The raw code is not kept for this bank, although the line has "24" at 109.
    EXPECT_EQ(a.OcorrenciaOriginal, "");
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("12,34"));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    // The payer's name keeps its padding to 40, while the beneficiary's name from the header is
    // trimmed.
    EXPECT_EQ(a.Sacado.Nome, E("JOSE DA SILVA", 40));
    EXPECT_EQ(c.Titulos.Items(1).TipoOcorrencia, toRetornoComandoRecusado);
}

}  // namespace
