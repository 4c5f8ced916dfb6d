// The legacy pack's BMC (394), Bicbanco (320) and BCN (291) units.
#include <gtest/gtest.h>

#include "payments/boleto/legacy/LegCob394.h"
#include "payments/boleto/legacy/LegTeste.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

using LegBmcBicBcn = legado::teste::LegBancoTeste;
using Campos394 = std::vector<quarv::teste::Campo>;

// Positions 108-391 the three details share, for the fixture's title.
Campos394 Detalhe108(const std::string& banco, const std::string& movimento, const std::string& especie) {
    // The order of the entries matters: BmcRemessaComTotal replaces the amount by its index, and
    // it is the fifth entry here. Only the bank, movement and kind vary; the amount is 150,75 in
    // cents.
    return {{108, 1, "1"}, {109, 2, movimento}, {111, 10, E("NF77", 10)}, {121, 6, "200524"},
            {127, 13, D("15075", 13)}, {140, 3, banco}, {143, 5, Z(5)}, {148, 2, especie}, {150, 1, "N"},
            {151, 6, "010524"}, {157, 4, Z(4)}, {161, 13, Z(13)}, {174, 6, Z(6)}, {180, 13, Z(13)},
            {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
            {235, 40, E("JOSE DA SILVA", 40)}, {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)},
            {327, 8, "88000100"}, {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 40, B(40)}};
}

// Takes a by value and appends to the copy, so the caller's lists stay unchanged and the entries
// of a keep their indexes.
Campos394 Juntar(Campos394 a, const Campos394& b, const Campos394& c = {}) {
    a.insert(a.end(), b.begin(), b.end());
    a.insert(a.end(), c.begin(), c.end());
    return a;
}

TEST_F(LegBmcBicBcn, DigitoCampoLivreETextos) {
    struct Caso {
        const char *banco, *nn, *digito, *campoLivre, *agencia, *nosso;
    };
    // The digits agree with modulo 11 and weights from 2 at the right: 12345 gives 50, remainder
    // 6, digit 5. The eight-digit case shows that the weights run up to 9: 12345678 gives 156,
    // remainder 2, digit 9, whereas restarting after 7 would give 138 and digit 5.
    const Caso casos[] = {
        {"394", "12345", "5", "5" "0123456" "00" "000000000012345", "1234/12345", "000000000012345-5"},
        {"320", "1", "9", "5" "0123456" "00" "000000000000001", "1234/12345", "000000000000001-9"},
        {"320", "12345678", "9", "5" "0123456" "00" "000000012345678", "1234/12345", "000000012345678-9"},
        {"291", "12345", "5", "234" "0012345" "0000000012345" "17", "234/012345-6", "0012345-5"},
    };
    for (const auto& k : casos) {
        SCOPED_TRACE(std::string(k.banco) + " " + k.nn);
        TLegTitulo t = Titulo(k.banco, "1", k.nn);
        EXPECT_EQ(t.CalcularDigitoNossoNumero(), k.digito);
        const auto codigo = t.GerarCodigoBarra().Codigo;
        EXPECT_EQ(codigo.substr(0, 3), k.banco);
        // The adjacent literals of campoLivre join into one string of 25 digits. For 394 and 320
        // the nosso número takes the last 15; for 291 the field opens with 234, the agency 1234
        // without its first digit.
        EXPECT_EQ(codigo.substr(19), k.campoLivre);
        // especie starts with a value so that the empty result proves it was overwritten. The
        // carteira comes back padded to three characters.
        std::string agencia, nosso, carteira, especie = "X";
        t.PrepararBoleto(agencia, nosso, carteira, especie);
        EXPECT_EQ(agencia, k.agencia);
        EXPECT_EQ(nosso, k.nosso);
        EXPECT_EQ(carteira, "1  ");
        EXPECT_EQ(especie, "");
    }
    TLegTitulo t = Titulo("320", "1", "987");
    t.Cedente.DigitoCodigoCedente = "6";
    EXPECT_EQ(TLegBanco320::GetCampoLivreCodigoBarra(t), "5012345600000000000000987");
}

TEST_F(LegBmcBicBcn, BmcRemessaComTotal) {
    TLegTitulo a = Titulo("394", "1", "12345", "100,00");
    // Must show up as 090524 at position 95 of the header.
    a.DataProcessamento = EncodeDate(2024, 5, 9);
    c.Titulos.Adicionar(a);
    TLegTitulo b = Titulo("394", "1", "12346", "50,25");
    b.EspecieDocumento = edNotaPromissoria;
    b.TipoOcorrencia = toRemessaCancelarDesconto;
    c.Titulos.Adicionar(b);
    // Goes out twice, in two widths: 000007 at 109 of the header and 007 at 392 of the trailer.
    c.NumeroArquivo = 7;
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-bmc-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("12345", 20)},
                    {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "394"}, {80, 15, E("BMC", 15)}, {95, 6, "090524"},
                    {101, 8, "01600BPI"}, {109, 6, "000007"}, {115, 280, B(280)}, {395, 6, "000001"}},
                   "cabeçalho");
    auto detalhe = Juntar({{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, E("12345", 20)},
                           {38, 25, E("77", 25)}, {63, 14, "00000000012345"}, {77, 31, B(31)}},
                          Detalhe108("394", "01", "01"), {{392, 2, B(2)}, {394, 1, "9"}, {395, 6, "000002"}});
    // Index 11 is the amount at position 127: seven entries come before the shared ones, and it is
    // the fifth of those. This title is worth 100,00, not the 150,75 that Detalhe108 assumes.
    detalhe[11].valor = D("10000", 13);
    ConferirLayout(r[1], detalhe, "detalhe");
    // A kind without the bank's code goes as "00".
    EXPECT_EQ(r[2].substr(108, 2), "19");
    EXPECT_EQ(r[2].substr(147, 2), "00");
    ConferirLayout(r[3],
                   {{1, 2, "91"}, {3, 8, "00000002"}, {11, 13, "0000000015025"}, {24, 368, B(368)},
                    {392, 3, "007"}, {395, 6, "000004"}},
                   "trailer");
    // A movement the bank has no code for is refused, not sent as the one before.
    c.Titulos.Items(1).TipoOcorrencia = toRemessaDispensarJuros;
    EXPECT_EQ(ErroDaRemessa(), "Ocorrência inválida em remessa - Nosso número: 12346 / Seu número: 77");
    // A valid movement again, so that the bank code set next is what gets refused.
    c.Titulos.Items(1).TipoOcorrencia = toRemessaRegistrar;
    c.Titulos.Items(1).Cedente.ContaBancaria.Banco.SetCodigo("320");
    EXPECT_EQ(ErroDaRemessa(), "Titulo não pertence ao banco 394 - BMC");
    c.LayoutArquivo = laCNAB240;
    // An unsupported layout is reported by the return value; an exception would fail the test. The
    // second title still has bank 320, so the layout must be turned down without raising the bank
    // error.
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
}

TEST_F(LegBmcBicBcn, BicbancoRemessaComCodigosEmBranco) {
    TLegTitulo a = Titulo("320", "17", "123");
    a.DataProcessamento = EncodeDate(2024, 5, 8);   // not the file's date
    // The movement BMC refuses has a code here, 11, while toRemessaCancelarDesconto, 19 for BMC,
    // goes out as 00. The tables differ by bank and cannot be shared.
    a.TipoOcorrencia = toRemessaDispensarJuros;
    c.Titulos.Adicionar(a);
    TLegTitulo b = Titulo("320", "1", "124");
    b.TipoOcorrencia = toRemessaCancelarDesconto;
    b.EspecieDocumento = edCheque;
    c.Titulos.Adicionar(b);
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-bicbanco-cnab400.rem");
    ASSERT_EQ(r.size(), 4u);
    // The code 12345 is right-aligned in ten positions with blanks before it, and the positions
    // for the file number at 109 are zeros.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 10, "     12345"}, {37, 10, B(10)},
                    {47, 30, E("COMERCIO AVILA", 30)}, {77, 3, "320"}, {80, 15, E("BIC BANCO", 15)},
                    {95, 6, "080524"}, {101, 8, "01600BPI"}, {109, 7, Z(7)}, {116, 279, B(279)},
                    {395, 6, "000001"}},
                   "cabeçalho");
    ConferirLayout(r[1],
                   Juntar({{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 10, "     12345"},
                           {28, 10, B(10)}, {38, 25, E("77", 25)}, {63, 8, "00000123"}, {71, 37, B(37)}},
                          Detalhe108("320", "11", "01"), {{392, 2, "00"}, {394, 1, "9"}, {395, 6, "000002"}}),
                   "detalhe");
    // The bank's table has no code for these: "00", whatever the title before sent.
    EXPECT_EQ(r[2].substr(108, 2), "00");
    EXPECT_EQ(r[2].substr(147, 2), "00");
    // Unlike the BMC trailer, this one has neither count nor total: just the record type and the
    // line number.
    ConferirLayout(r[3], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000004"}}, "trailer");
    c.LayoutArquivo = laCNAB240;
    // Removes any file already at this name, so that the check below can only find one written by
    // this call.
    rtl::DeleteFile(c.NomeArquivo);
    EXPECT_FALSE(c.GerarRemessa());
    EXPECT_FALSE(rtl::FileExists(c.NomeArquivo));
}

TEST_F(LegBmcBicBcn, BcnRemessaERetornoSemTitulos) {
    TLegTitulo a = Titulo("291", "1", "12345");
    a.DataProcessamento = EncodeDate(2024, 5, 10);
    // Has a code of its own for this bank, 07, as the detail below expects at 148.
    a.EspecieDocumento = edOutros;
    c.Titulos.Adicionar(a);
    c.NumeroArquivo = 12;
    c.LayoutArquivo = laCNAB400;
    const auto r = Remessa("remessa-bcn-cnab400.rem");
    ASSERT_EQ(r.size(), 3u);
    // BCN puts the file number at the end of the header, 000012 at 389, and leaves 109 onwards
    // blank.
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 10, B(10)}, {37, 2, "34"},
                    {39, 1, "5"}, {40, 6, "012345"}, {46, 1, "6"}, {47, 30, E("COMERCIO AVILA", 30)},
                    {77, 3, "291"}, {80, 15, E("BCN", 15)}, {95, 6, "100524"}, {101, 8, "01600BPI"},
                    {109, 280, B(280)}, {389, 6, "000012"}, {395, 6, "000001"}},
                   "cabeçalho");
    ConferirLayout(r[1],
                   Juntar({{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 10, B(10)}, {28, 2, "34"},
                           {30, 1, "5"}, {31, 6, "012345"}, {37, 1, "6"}, {38, 25, E("77", 25)}, {63, 12, B(12)},
                           {75, 8, E("12345", 8)}, {83, 25, B(25)}},
                          Detalhe108("291", "01", "07"), {{392, 3, B(3)}, {395, 6, "000002"}}),
                   "detalhe");
    ConferirLayout(r[2], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000003"}}, "trailer");

    // No return of the bank is read: either layout is refused naming it.
    for (const int layout : {400, 240}) {
        EXPECT_EQ(Erro([&] { TLegBanco291::LerRetorno(c, {B(layout), B(layout)}); }),
                  "O banco 291 - BCN não lê retorno CNAB " + std::to_string(layout) +
                      ": o sistema não lê arquivos de retorno deste banco");
        // The layout is taken from the record length and is set even though the return is refused.
        // The title added for the remittance is gone too.
        EXPECT_EQ(c.LayoutArquivo, layout == 400 ? laCNAB400 : laCNAB240);
        EXPECT_EQ(c.Titulos.Count(), 0);
    }
    try {
        TLegBanco291::LerRetorno(c, {B(100)});
        // Reached only if nothing was thrown. The catch names ELegCobranca, so an exception of
        // another kind also fails the test.
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "Tamanho de registro inválido: 100");
    }
    // A length that is neither 240 nor 400 is still recorded, as laOutro, before the error leaves
    // LerRetorno.
    EXPECT_EQ(c.LayoutArquivo, laOutro);
}

TEST_F(LegBmcBicBcn, BmcRetorno400) {
    Linha h = Cabecalho("394");
    h.Em(109, "000031");
    // Filling with zeros gives the fields not set below a numeric content.
    Linha d(400, '0');
    d.Em(1, "1").Em(2, "02").Em(4, "11222333000181").Em(38, E("77", 25)).Em(63, "12345000000000").Em(108, "1")
        .Em(109, "49").Em(111, "210524").Em(117, E("NF77", 10)).Em(153, D("15075", 13)).Em(169, "1234")
        .Em(173, "6").Em(215, D("12", 13)).Em(228, D("300", 13)).Em(241, D("400", 13)).Em(280, "         1234")
        .Em(302, E("TITULO JA BAIXADO", 50));
    Linha outro(400, '0');
    outro.Em(1, "1").Em(109, "06").Em(302, B(50));
    // The third line has record type 5 and must add no title, hence the count of 2 for three
    // lines.
    Retorno(h.s, {d.s, outro.s, Linha(400, '0').Em(1, "5").s});
    EXPECT_EQ(c.DataArquivo, EncodeDate(2024, 5, 10));
    EXPECT_EQ(c.NumeroArquivo, 31);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    // The detail lines hold no name, so the title has to get it from outside its own line.
    EXPECT_EQ(a.Cedente.Nome, "COMERCIO AVILA");
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaJuridica);
    EXPECT_EQ(a.Cedente.ContaBancaria.Banco.GetCodigo(), "394");
    EXPECT_EQ(a.Cedente.ContaBancaria.CodigoAgencia, "1234");
    EXPECT_EQ(a.Cedente.ContaBancaria.DigitoConta, "6");
    EXPECT_EQ(a.NossoNumero, "12345000000000");
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "47-Pedido de baixa acatado");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoOutrasOcorrencias);
    // BMC reads the date at 111 as the credit date; the Banestes unit puts the date at the same
    // position in DataOcorrencia.
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("0,12"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("3,00"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("4,00"));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("12,34"));
    // The reason is free text here, not a code: it is kept with its padding to 50 positions and
    // repeated unchanged as the description.
    EXPECT_EQ(a.MotivoRejeicaoComando, E("TITULO JA BAIXADO", 50));
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, a.MotivoRejeicaoComando);
    const TLegTitulo& b = c.Titulos.Items(1);
    EXPECT_EQ(b.DescricaoOcorrenciaOriginal, "06-Liquidação normal");
    EXPECT_EQ(b.TipoOcorrencia, toRetornoLiquidado);   // by the bank's text, not the pack's common codes
    EXPECT_EQ(TLegBanco394::VerificaOcorrenciaOriginal("47"), "");
    EXPECT_EQ(TLegBanco394::VerificaOcorrenciaOriginal("99"), "59-Outros");
    EXPECT_EQ(TLegBanco394::VerificaOcorrenciaOriginal("  "), "");

    EXPECT_EQ(Erro([&] { TLegBanco394::LerRetorno(c, {Linha(240).Em(1, "394").s, B(240)}); }),
              "O banco 394 - BMC não lê retorno CNAB 240: peça ao banco o arquivo de retorno no layout CNAB 400");
    EXPECT_EQ(c.LayoutArquivo, laCNAB240);
    // The two titles from the reading above are dropped although this file is refused.
    EXPECT_EQ(c.Titulos.Count(), 0);
    try {
        // Calls the CNAB 400 reader directly, which shows that it checks the header's bank itself
        // and does not depend on LerRetorno for that.
        TLegBanco394::LerRetornoCNAB400(c, {Cabecalho("320").s, B(400)});
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "Este não é um retorno de cobrança do banco 394 - BMC");
    }
}

TEST_F(LegBmcBicBcn, BicbancoRetorno400) {
    Linha h = Cabecalho("320");
    // Seven digits at 109 here, against six in the BMC header.
    h.Em(109, "0000044");
    Linha d(400, '0');
    d.Em(1, "1").Em(2, "01").Em(38, E("77", 25)).Em(63, "12300000").Em(108, "1").Em(109, "02").Em(111, "210524")
        .Em(135, "15").Em(153, D("15075", 13)).Em(228, D("300", 13)).Em(241, D("400", 13));
    Linha emSer(400, '0');
    // A blank rejection code is accepted and gives an empty description, unlike the non-numeric
    // one tried at the end.
    emSer.Em(1, "1").Em(109, "20").Em(135, "  ");
    Retorno(h.s, {d.s, emSer.s});
    EXPECT_EQ(c.NumeroArquivo, 44);
    ASSERT_EQ(c.Titulos.Count(), 2);
    const TLegTitulo& a = c.Titulos.Items(0);
    EXPECT_EQ(a.Cedente.TipoInscricao, tiPessoaFisica);
    EXPECT_EQ(a.NossoNumero, "12300000");
    EXPECT_EQ(a.DescricaoOcorrenciaOriginal, "02-ENTRADA CONFIRMADA");
    EXPECT_EQ(a.TipoOcorrencia, toRetornoRegistroConfirmado);   // not written off
    EXPECT_EQ(a.MotivoRejeicaoComando, "15");
    // The two-digit code at 135 is looked up in the bank's texts, while MotivoRejeicaoComando
    // keeps the bare 15.
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando, "15-Erro digito nosso número");
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("3,00"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("4,00"));
    const TLegTitulo& b = c.Titulos.Items(1);
    EXPECT_EQ(b.DescricaoOcorrenciaOriginal, "");
    EXPECT_EQ(b.TipoOcorrencia, toRetornoOutrasOcorrencias);   // 20 is none of the bank's codes
    EXPECT_EQ(b.DescricaoMotivoRejeicaoComando, "");
    // A rejection code that is not a number stops the reading.
    emSer.Em(135, "?1");
    // The conversion error comes out as rtl::EConvertError, not as ELegCobranca, so a caller that
    // catches only the latter would miss it.
    EXPECT_THROW(TLegBanco320::LerRetornoCNAB400(c, {h.s, emSer.s, B(400)}), rtl::EConvertError);
    c.NomeArquivo = "b.ret";
    try {
        // One letter differs from COBRANCA. No bank code is set on the line either, yet the error
        // is about the layout, so the header text is checked before the bank. The message quotes
        // NomeArquivo, which is why it is set first.
        TLegBanco320::LerRetornoCNAB400(c, {Linha(400).Em(1, "02RETORNO01COBRANCX").s, B(400)});
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "b.ret não é um arquivo de retorno de cobrança com layout CNAB400");
    }
}

}  // namespace
