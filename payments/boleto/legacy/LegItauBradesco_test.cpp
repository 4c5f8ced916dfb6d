// The legacy pack's Itaú (341) and Bradesco (237) units: digits, free
// fields and boleto texts, their CNAB 400 remittances field by field and
// the reading of their CNAB 400 returns.
#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/legacy/LegTeste.h"
#include "payments/boleto/legacy/LegCob237.h"
#include "payments/boleto/legacy/LegCob341.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

using LegItauBradesco = legado::teste::LegBancoTeste;

// ---- Itaú ---------------------------------------------------------------------------------

TEST_F(LegItauBradesco, ItauDigitoCampoLivreETextos) {
    // The free field has 25 digits: wallet 109, nosso número 12345678, its digit 0, agency 0057,
    // account 12345, a digit 7 and 000. The 7 is not the account's own digit, which is 6 as the
    // agency text below shows.
    TLegTitulo t = Titulo("341", "109", "12345678");
    EXPECT_EQ(TLegBanco341::GetCampoLivreCodigoBarra(t), "1091234567800057123457000");
    // The 0 agrees with a modulo-10 sum over 0057, 12345, 109 and 12345678, weighing 2 and 1 from
    // the right and reducing two-digit products to their digit sum: the total is 80, and a total
    // ending in 0 gives 0, not 10.
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "0");
    // The bank's 341 and the currency digit 9 open the code. The free field starts at index 19 and
    // fills the last 25 of the 44 positions, so a free field of another length would break the
    // size check too.
    const std::string codigo = t.GerarCodigoBarra().Codigo;
    EXPECT_EQ(codigo.size(), 44u);
    EXPECT_EQ(codigo.substr(0, 4), "3419");
    EXPECT_EQ(codigo.substr(19), "1091234567800057123457000");
    // The "X" is a marker: PrepararBoleto must replace the wallet and empty the species, and an
    // output it left untouched would still hold the "X".
    std::string agencia, nosso, carteira = "X", especie = "X";
    t.PrepararBoleto(agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "0057/12345-6");
    EXPECT_EQ(nosso, "109/12345678-0");
    EXPECT_EQ(carteira, "109");
    EXPECT_EQ(especie, "");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), "Banco Itaú S.A.");
}

// Two titles give four records. The first detail is compared column by column from 1 to 400, the
// second only where its own data matters. Columns count from 1, and the sequence at 395 counts the
// header and trailer as well, so the trailer carries 000004.
TEST_F(LegItauBradesco, ItauRemessa400CampoACampo) {
    TLegTitulo a = Titulo("341", "109", "12345678");
    // Five days after the due date become instruction "34" at column 157 and the count "05" at
    // 392.
    a.DataProtesto = a.DataVencimento + 5;
    // Amounts go out in cents, zero-padded and without a separator: 0,50 must appear as 50 at the
    // end of the 13 digits from column 161.
    a.ValorMoraJuros = rtl::StrToCurr("0,50");
    c.Titulos.Adicionar(a);
    TLegTitulo b = Titulo("341", "109", "2");
    b.TipoOcorrencia = toRemessaDispensarJuros;
    // No discount amount is set on this title, yet its date is expected at column 174. Itaú's
    // writer sends the date by itself, while Bradesco's holds it back without an amount.
    b.DataDesconto = EncodeDate(2024, 5, 15);
    b.AceiteDocumento = adSim;
    c.Titulos.Adicionar(b);
    // Always CNAB 400, whatever the collection asks.
    c.LayoutArquivo = laCNAB240;
    const auto r = Remessa("remessa-itau-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    ConferirLayout(r[0],
                   {{1, 1, "0"}, {2, 1, "1"}, {3, 7, "REMESSA"}, {10, 2, "01"}, {12, 15, E("COBRANCA", 15)},
                    {27, 4, "0057"}, {31, 2, "00"}, {33, 5, "12345"}, {38, 1, "6"}, {39, 8, B(8)},
                    {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "341"}, {80, 15, "BANCO ITAU S.A."},
                    {95, 6, "100524"}, {101, 294, B(294)}, {395, 6, "000001"}},
                   "cabeçalho");
    // Column 38 carries the title's control number 77 and column 111 the document number NF77, so
    // a mix-up of the two sources fails here. The nosso número at 63 goes without its check digit,
    // and the CPF at 221 is zero-padded on the left to 14 digits.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 4, "0057"}, {22, 2, "00"},
                    {24, 5, "12345"}, {29, 1, "6"}, {30, 8, B(8)}, {38, 25, E("77", 25)}, {63, 8, "12345678"},
                    {71, 13, Z(13)}, {84, 3, "109"}, {87, 21, B(21)}, {108, 1, "I"}, {109, 2, "01"},
                    {111, 10, E("NF77", 10)}, {121, 6, "200524"}, {127, 13, D("15075", 13)}, {140, 3, "341"},
                    {143, 5, Z(5)}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"}, {157, 2, "34"},
                    {159, 2, "00"}, {161, 13, D("50", 13)}, {174, 6, Z(6)}, {180, 13, Z(13)}, {193, 13, Z(13)},
                    {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 30, E("JOSE DA SILVA", 30)},
                    {265, 10, B(10)}, {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)},
                    {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 30, B(30)},
                    {382, 4, B(4)}, {386, 6, Z(6)}, {392, 2, "05"}, {394, 1, " "}, {395, 6, "000002"}},
                   "detalhe com protesto");
    // Without a protest date: "00" in both protest fields.
    ConferirCampos(r[2], {{63, "00000002"}, {109, "47"}, {150, "A"}, {157, "0000"}, {174, "150524"}, {392, "00"},
                          {395, "000003"}},
                   "segundo detalhe");
    // Itaú's trailer has neither a title count nor a total, only the record type and the sequence.
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000004"}}, "trailer");
}

// The first title is valid and the second is spoiled, so the messages also prove that the checks
// go past the first title and name the right one.
TEST_F(LegItauBradesco, ItauRemessaRecusada) {
    c.Titulos.Adicionar(Titulo("341", "109", "1"));
    TLegTitulo t = Titulo("341", "109", "5");
    t.TipoOcorrencia = toRemessaConcederDesconto;
    c.Titulos.Adicionar(t);
    EXPECT_EQ(ErroDaRemessa(), "Ocorrência inválida em remessa - Nosso número: 5 / Seu número: 77");
    // The stored title is repaired in place before the next fault is put in. With two faults at
    // once, the message would depend on the order of the checks.
    c.Titulos.Items(1).TipoOcorrencia = toRemessaRegistrar;
    c.Titulos.Items(1).Cedente.ContaBancaria.Banco.SetCodigo("237");
    EXPECT_EQ(ErroDaRemessa(), "Titulo não pertence ao banco 341 - Banco Itaú S.A.");
    // 120 days of protest do not fit the two-digit field: refused, not cut to 20.
    c.Titulos.Items(1).Cedente.ContaBancaria.Banco.SetCodigo("341");
    c.Titulos.Items(1).DataProtesto = c.Titulos.Items(1).DataVencimento + 120;
    EXPECT_EQ(ErroDaRemessa(), "[5] Quantidade de dias para protesto excede o máximo permitido");
}

// The detail records start filled with zeros, so a column the test does not set reads as a zero
// amount or an empty date. A record of type 4 stands between the two details and must be skipped:
// three records, two titles.
TEST_F(LegItauBradesco, ItauRetorno400) {
    Linha pago(400, '0');
    pago.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(18, "0057").Em(24, "12345").Em(29, "6")
        .Em(38, E("77", 25)).Em(63, "12345678").Em(83, "109").Em(109, "06").Em(111, "210524").Em(147, "200524")
        .Em(153, D("15075", 13)).Em(174, "01").Em(267, D("50", 13)).Em(296, "220524")
        .Em(325, E("JOSE DA SILVA", 30)).Em(378, "03  1999");
    // Zeros in every date and a code without text.
    Linha outro(400, '0');
    // The species columns are blanked because the fill would leave "00" there; a blank species
    // must read as edOutros.
    outro.Em(1, "1").Em(109, "07").Em(174, "  ");
    Linha mensagem(400, ' ');
    mensagem.Em(1, "4");
    Retorno(Cabecalho("341").s, {pago.s, mensagem.s, outro.s});
    EXPECT_EQ(c.LayoutArquivo, laCNAB400);
    EXPECT_EQ(c.DataArquivo, EncodeDate(2024, 5, 10));
    EXPECT_EQ(c.NumeroArquivo, 31);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "341");
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    // Columns 24 to 29 hold the account and its digit, and they fill the cedente's code and digit
    // on reading.
    EXPECT_EQ(a.Cedente.CodigoCedente, "12345");
    EXPECT_EQ(a.Cedente.DigitoCodigoCedente, "6");
    EXPECT_EQ(a.NossoNumero, "12345678");
    EXPECT_EQ(a.Carteira, "109");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoLiquidado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "06-LIQUIDAÇÃO NORMAL");
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    // The date at column 111 serves twice, as the occurrence date and as the write-off date; the
    // record has no separate value for the latter.
    EXPECT_EQ(a.DataBaixa, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.DataVencimento, EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::StrToCurr("0,50"));
    EXPECT_EQ(a.EspecieDocumento, edDuplicataMercantil);
    // The record gives the payer's name but no inscription type, so the type ends as tiOutro.
    EXPECT_EQ(a.Sacado.TipoInscricao, tiOutro);
    // The eight reason columns are kept as they came, inner blanks included, while the description
    // asked for next is one single text.
    EXPECT_EQ(a.MotivoRejeicaoComando, "03  1999");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando,
              "FLASH INVÁLIDO - CONTA DE COBRANÇA COM FLASH CADASTRADO E SEM REGISTRO DE MENSAGEM CORRESPONDENTE");
    const TLegTitulo& b = c.Titulos.Items(1);
    // An occurrence code without a text still yields a title: it gets the catch-all kind and an
    // empty description, not an error.
    EXPECT_EQ(b.TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(b.DescricaoOcorrenciaOriginal, "");
    EXPECT_EQ(b.EspecieDocumento, edOutros);
    EXPECT_EQ(b.DataVencimento, 0);
    EXPECT_EQ(b.DataBaixa, 0);
    EXPECT_EQ(b.DataCredito, 0);
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, "");
    // Called directly, the lookups must answer blanks with an empty string, so that a title
    // without a code or reason prints nothing.
    EXPECT_EQ(TLegBanco341::VerificaOcorrenciaOriginal("  "), "");
    EXPECT_EQ(TLegBanco341::VerificaMotivoRejeicaoComando(B(8)), "");
    // The tab after CEP is part of the expected text.
    EXPECT_EQ(TLegBanco341::VerificaMotivoRejeicaoComando("11"), "CEP\t- CEP NÃO NUMÉRICO");
}

// Each input spoils one thing: the record length, the header's mark, its date or its bank. Most
// calls pass the lines straight to the reader, so no file is involved.
TEST_F(LegItauBradesco, ItauRetornoRecusadoOuDe240) {
    // A CNAB 240 return is refused naming the bank and the layout.
    Linha h240(240);
    h240.Em(1, "341");
    EXPECT_EQ(Erro([&] { TLegBanco341::LerRetorno(c, {h240.s, B(240), B(240)}); }),
              "O banco 341 - Banco Itaú S.A. não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout "
              "CNAB 400");
    // The layout is recorded before the refusal, so after the exception the collection tells which
    // layout was recognised.
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    EXPECT_EQ(c.Titulos.Count(), 0);
    const std::vector<std::string> curto = {B(399), B(399), B(399)};
    try {
        TLegBanco341::LerRetorno(c, curto);
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "Tamanho de registro inválido: 399");
    }
    // A length of 399 is neither layout; laOutro must replace the laCNAB240 left by the refused
    // read above.
    EXPECT_EQ(c.LayoutArquivo, laOutro);
    Linha h = Cabecalho("341");
    // This overwrites the header's opening columns with the mark of a remittance. The record is
    // still 400 long, so only the check of the mark can refuse it.
    h.Em(1, "02REMESSA");
    // The name serves only the message here, since the lines are handed over in memory.
    c.NomeArquivo = "itau.ret";
    try {
        TLegBanco341::LerRetornoCNAB400(c, {h.s, B(400)});
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "itau.ret não é um arquivo de retorno de cobrança");
    }
    Linha zeros = Cabecalho("341");
    zeros.Em(95, "000000");
    // Zeros in the header's date raise a conversion error, whereas zeros in a detail's dates are
    // read as 0.
    EXPECT_THROW(TLegBanco341::LerRetornoCNAB400(c, {zeros.s, B(400)}), rtl::EConvertError);
    try {
        TLegBanco341::LerRetornoCNAB400(c, {Cabecalho("237").s, B(400)});
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "Este não é um retorno de cobrança do banco 341 - Banco Itaú S.A.");
    }
}

// ---- Bradesco -------------------------------------------------------------------------------

TEST_F(LegItauBradesco, BradescoDigitoCampoLivreETextos) {
    // The digits agree with modulo 11 over wallet 09 and the 11-digit number, weights 2 to 7 from
    // the right. The 9 weighs 7 and adds 63. For 2: 63 + 4 = 67, remainder 1, hence "P". For 1:
    // 65, remainder 10, hence 1. For 12345678901: 275, remainder 0, hence 0.
    struct Caso { const char* nn; const char* digito; } casos[] = {{"2", "P"}, {"1", "1"}, {"12345678901", "0"}};
    for (const auto& k : casos) {
        TLegTitulo t = Titulo("237", "09", k.nn);
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), k.digito) << k.nn;
    }
    // The short wallet "9" must be padded to "09" before the digit is taken; the digit is "P"
    // again, as for the same number in the cases above.
    TLegTitulo t = Titulo("237", "9", "2");
    t.Cedente.CodigoCedente = "12345";
    // The 25 digits are agency 1234, wallet 09, the number in 11 digits, 0012345 and a closing 0.
    // The nosso número's digit is printed but has no place in the free field.
    EXPECT_EQ(TLegBanco237::GetCampoLivreCodigoBarra(t), "1234" "09" "00000000002" "0012345" "0");
    std::string agencia, nosso, carteira, especie = "X";
    t.PrepararBoleto(agencia, nosso, carteira, especie);
    EXPECT_EQ(agencia, "1234-5/0012345-6");
    EXPECT_EQ(nosso, "09/00000000002-P");
    EXPECT_EQ(carteira, "09");
    EXPECT_EQ(especie, "");
    EXPECT_EQ(t.GerarCodigoBarra().Codigo.substr(0, 4), "2379");
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), "BRADESCO");
}

// One title carries a fine, a protest date, a discount and an instruction text, so that most
// optional columns of the detail hold something to compare.
TEST_F(LegItauBradesco, BradescoRemessa400CampoACampo) {
    TLegTitulo a = Titulo("237", "09", "1", "100,00");
    // A fine of 2,00 on 100,00 is 2%, sent as the flag "2" at column 66 and "0200" at 67, a
    // percentage with two decimals and not the amount.
    a.ValorMulta = rtl::StrToCurr("2,00");
    a.DataProtesto = a.DataVencimento + 5;
    a.DataDesconto = EncodeDate(2024, 5, 10);
    a.ValorDesconto = rtl::StrToCurr("12,34");
    // The accent and lower case must be gone in the file: the text appears as PAGAR ATE O
    // VENCIMENTO from column 335.
    a.Instrucoes.Add("Pagar até o vencimento");
    c.Titulos.Adicionar(a);
    // The collection asks for CNAB 240, and the unit must write CNAB 400 all the same.
    c.LayoutArquivo = laCNAB240;
    const auto r = Remessa("remessa-bradesco-cnab400.rem");
    ASSERT_EQ(r.size(), 3u);
    ConferirLayout(r[0],
                   {{1, 1, "0"}, {2, 1, "1"}, {3, 7, "REMESSA"}, {10, 2, "01"}, {12, 15, E("COBRANCA", 15)},
                    {27, 20, D("4567890", 20)}, {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "237"},
                    {80, 15, E("BRADESCO", 15)}, {95, 6, "100524"}, {101, 8, B(8)}, {109, 2, "MX"},
                    {111, 7, "0000031"}, {118, 277, B(277)}, {395, 6, "000001"}},
                   "cabeçalho");
    // Unlike Itaú's record, column 111 holds the control number 77 here, and the bank code at 140
    // is zeros. District, city and state have no columns of their own and follow the street within
    // the 40 columns from 275.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 19, Z(19)}, {21, 1, "0"}, {22, 3, "009"}, {25, 5, "01234"}, {30, 7, "0012345"},
                    {37, 1, "6"}, {38, 25, E("77", 25)}, {63, 3, "000"}, {66, 1, "2"}, {67, 4, "0200"},
                    {71, 11, "00000000001"}, {82, 1, "1"}, {83, 10, Z(10)}, {93, 2, "2N"}, {95, 11, B(11)},
                    {106, 1, "2"}, {107, 2, B(2)}, {109, 2, "01"}, {111, 10, E("77", 10)}, {121, 6, "200524"},
                    {127, 13, D("10000", 13)}, {140, 3, "000"}, {143, 5, Z(5)}, {148, 2, "01"}, {150, 1, "N"},
                    {151, 6, "010524"}, {157, 4, "0605"}, {161, 13, Z(13)}, {174, 6, "100524"},
                    {180, 13, D("1234", 13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
                    {221, 14, "00012345678909"}, {235, 40, E("JOSE DA SILVA", 40)},
                    {275, 40, E("RUA A 10 AP 1 CENTRO FLORIANOPOLIS SC", 40)}, {315, 12, B(12)},
                    {327, 8, "88000100"}, {335, 60, E("PAGAR ATE O VENCIMENTO", 60)}, {395, 6, "000002"}},
                   "detalhe");
    ConferirLayout(r[2], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000003"}}, "trailer");
}

TEST_F(LegItauBradesco, BradescoMultaInstrucaoEOcorrencias) {
    // The day counts are offsets from the due date, and 0 leaves that date unset. Protest gives
    // 06, negativação 07 and write-off 18, followed by the days. With 99 days of negativação and
    // 40 of write-off the former wins, "0799"; a protest date before the due date gives "0000".
    struct Caso {
        const char* multa;
        int protesto, negativacao, baixa;
        const char* campoMulta;
        const char* instrucao;
    } casos[] = {
        {"2,00", 5, 0, 0, "20200", "0605"},  {"0,00", 0, 10, 0, "00000", "0710"},
        {"0,00", 0, 0, 30, "00000", "1830"}, {"0,00", 0, 0, 0, "00000", "0000"},
        {"1,00", 0, 99, 40, "20100", "0799"}, {"0,00", -3, 0, 0, "00000", "0000"},
    };
    for (const auto& k : casos) {
        TLegTitulo t = Titulo("237", "09", "1", "100,00");
        t.ValorMulta = rtl::StrToCurr(k.multa);
        if (k.protesto) t.DataProtesto = t.DataVencimento + k.protesto;
        if (k.negativacao) t.DataNegativacao = t.DataVencimento + k.negativacao;
        if (k.baixa) t.DataBaixa = t.DataVencimento + k.baixa;
        // The flag is built by the test and only the four digits come from PercentualMulta;
        // joined, they have the form of columns 66 to 70.
        EXPECT_EQ((t.ValorMulta.IsZero() ? "0" : "2") + TLegBanco237::PercentualMulta(t), k.campoMulta) << k.multa;
        EXPECT_EQ(TLegBanco237::Instrucao(t), k.instrucao) << k.protesto << " " << k.negativacao;
    }
    // A discount date goes out only with a discount amount.
    TLegTitulo semValor = Titulo("237", "09", "1");
    semValor.DataDesconto = EncodeDate(2024, 5, 10);
    c.Titulos.Adicionar(semValor);
    // Three different movements share the bank's code 31. Index 108 is column 109, and index 173
    // is the discount date at column 174.
    for (TTipoOcorrencia o : {toRemessaCancelarDesconto, toRemessaDispensarJuros, toRemessaAlterarNomeEnderecoSacado}) {
        c.Titulos.Items(0).TipoOcorrencia = o;
        const auto r = Remessa("remessa-bradesco-ocorrencia.rem");
        EXPECT_EQ(r[1].substr(108, 2), "31");
        EXPECT_EQ(r[1].substr(173, 6), "000000");
    }
    c.Titulos.Items(0).TipoOcorrencia = toRemessaConcederDesconto;
    EXPECT_EQ(ErroDaRemessa(), "Ocorrência inválida em remessa - Nosso número: 1 / Seu número: 77");
    // This is a reference to the stored title, so the changes below reach the collection without
    // adding it again.
    TLegTitulo& t = c.Titulos.Items(0);
    t.TipoOcorrencia = toRemessaRegistrar;
    t.DataProtesto = t.DataVencimento + 100;
    EXPECT_EQ(ErroDaRemessa(), "[1] Quantidade de dias para protesto excede o máximo permitido");
    // The protest date is cleared first, so that the message about the write-off days can only
    // come from DataBaixa.
    t.DataProtesto = 0;
    t.DataBaixa = t.DataVencimento + 100;
    EXPECT_EQ(ErroDaRemessa(), "[1] Quantidade de dias para baixa excede o máximo permitido");
    // A fine on a document without value is refused instead of divided by zero.
    t.DataBaixa = 0;
    t.ValorDocumento = rtl::Currency();
    t.ValorMulta = rtl::StrToCurr("2,00");
    EXPECT_EQ(ErroDaRemessa(), "[1] Valor do documento zerado: não há percentual de multa");
}

// Four details tell the reason handling apart: a refusal with a known reason, one with reason 99,
// a movement that is no refusal but has 48 in the reason columns, and a code without text.
TEST_F(LegItauBradesco, BradescoRetorno400) {
    Linha recusado(400, '0');
    recusado.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(23, "09").Em(25, "01234").Em(30, "0012345")
        .Em(37, "6").Em(38, E("NF77", 25)).Em(71, "00000000001").Em(109, "03").Em(111, "210524")
        .Em(153, D("10000", 13)).Em(189, D("250", 13)).Em(296, "220524").Em(319, "48");
    Linha semTexto = recusado;
    semTexto.Em(319, "99");
    Linha cartorio(400, '0');
    cartorio.Em(1, "1").Em(109, "23").Em(319, "48");
    Linha outro(400, '0');
    outro.Em(1, "1").Em(109, "07");
    Retorno(Cabecalho("237").s, {recusado.s, semTexto.s, cartorio.s, outro.s});
    ASSERT_EQ(c.Titulos.Count(), 4);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.Carteira, "09");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "01234");
    EXPECT_EQ(a.Cedente.CodigoCedente, "0012345");
    // The document number is read from the 25 columns at 38 and keeps its trailing blanks, so
    // callers that compare it must allow for them.
    EXPECT_EQ(a.NumeroDocumento, E("NF77", 25));
    EXPECT_EQ(a.NossoNumero, "00000000001");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoRegistroRecusado);
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "03-Entrada Rejeitada");
    EXPECT_EQ(a.MotivoRejeicaoComando, "48");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, "CEP irregular");
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(a.ValorDocumento, rtl::StrToCurr("100,00"));
    EXPECT_EQ(a.ValorOutrasDespesas, rtl::StrToCurr("2,50"));
    EXPECT_EQ(c.Titulos.Items(1).DescricaoMotivoRejeicaoComando, "99 - Outros motivos");
    const TLegTitulo& k = c.Titulos.Items(2);
    EXPECT_EQ(k.TipoOcorrencia, toRetornoEncaminhadoACartorio);
    EXPECT_EQ(k.DescricaoOcorrenciaOriginal, "22-Entrada do Título em Cartório");
    EXPECT_EQ(k.MotivoRejeicaoComando, "");   // only a refusal carries a reason
    EXPECT_EQ(k.DataCredito, 0);
    EXPECT_EQ(c.Titulos.Items(3).TipoOcorrencia, toRetornoOutrasOcorrencias);
    EXPECT_EQ(c.Titulos.Items(3).DescricaoOcorrenciaOriginal, "");
    // A CNAB 240 return is refused.
    Linha h240(240);
    h240.Em(1, "237");
    // This refusal goes through a real file and the collection's own LerRetorno, which has to find
    // the unit from the file's content.
    c.NomeArquivo = Path("bradesco240.ret");
    rtl::WriteFileBytes(c.NomeArquivo, h240.s + "\r\n" + B(240) + "\r\n" + B(240) + "\r\n");
    try {
        c.LerRetorno();
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(),
                     "A leitura de arquivo de retorno para o BRADESCO não está está disponível para o layout laCNAB240");
    }
    // The collection held four titles from the read above; none may survive a refused file.
    EXPECT_EQ(c.Titulos.Count(), 0);
}

}  // namespace
