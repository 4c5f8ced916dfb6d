// The Unicred ES layout: digit, printed number, CNAB 400 detail, CNAB 240
// headers and segment P, both returns and the code tables.
#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/banks/REZoBancoUnicred.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Fixture holding one boleto that already uses the ES layout and has a beneficiary: agency 1234-5,
// account 1234567-8, company code 987654. Those digits come back in the expected records below, so
// a change here moves the strings of several tests.
class UnicredES : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The layouts are registered before SetTipoCobranca selects one, and CodigoCedente is set
        // after PreencherBeneficiario so that its value is the final one.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobUnicredES);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8");
        b.Cedente.CodigoCedente = "987654";
    }
    // Returns a reference to the layout that the boleto's bank holds now, so a setting made
    // through it, such as LayoutVersaoLote, takes effect in the next remittance.
    TREZoBancoClass& Layout() { return b.Banco.Layout(); }
    TREZoBoleto b;
};

TEST_F(UnicredES, DigitoCamposECodigoDeBarras) {
    TREZoTitulo& t = TituloComSacado(b, "09", "123", "150,00");
    // The digit covers the number alone: 3x2 + 2x3 + 1x4 = 16, remainder 5 modulo 11, and 11 - 5 =
    // 6. The wallet 09 does not enter the sum, unlike in the RS and SC layouts.
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "0000000123-6");
    // Reads as bank 136, currency 9, check digit 8, due factor 9722, value 0000015000, then the
    // free field: agency 1234, account with digit in ten places 0012345678, number with digit in
    // eleven places 00000001236.
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t), "13698972200000150001234001234567800000001236");
}

TEST_F(UnicredES, Remessa400) {
    TREZoTitulo& t = TituloComSacado(b, "09", "123", "150,00");
    // The 2% fine goes out as an amount: 2% of 150,00 is 3,00, so column 94 holds 1 and columns 95
    // to 104 hold 300 cents.
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.MultaValorFixo = true;
    t.CodigoMulta = 1;
    t.ValorMoraJuros = rtl::Currency::FromDouble(0.25);
    t.CodigoMoraJuros = 1;
    t.CaracTitulo = tcCaucionada;
    // A date in 1999 is written as 000000 in columns 174 to 179, while the daily discount of 0,10
    // still reaches columns 180 to 192.
    t.DataDesconto = EncodeDate(1999, 12, 31);
    t.ValorDescontoPorDia = rtl::StrToCurr("0,10");
    t.ValorAbatimento = rtl::StrToCurr("9,00");   // written only with instruction 04
    t.CodigoNegativacao = 1;
    // No day count is set by hand. Five days after the due date gives 05 in columns 159 and 160,
    // next to the negativation code in column 158.
    t.SetDataProtesto(t.GetVencimento() + 5);
    b.LayoutRemessa = c400;
    const auto r = Registros(RemessaComAmostra(b, "boleto/unicred", "unicred-es"));
    ASSERT_EQ(r.size(), 3u);   // no message record
    ConferirCampos(r[0], {{77, "136UNICRED DO BRAS"}, {108, "000"}}, "cabeçalho");
    // Each entry is column, width and text. The entries run end to end from column 1 to 400, so a
    // field of the wrong width is caught too. Columns 111 to 120 repeat SeuNumero here, where the
    // RS and SC layouts write the document number.
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 5, "01234"}, {7, 1, "5"}, {8, 12, "000001234567"}, {20, 1, "8"}, {21, 1, "0"},
                    {22, 3, "009"}, {25, 13, Z(13)}, {38, 25, E("SEU-1", 25)}, {63, 3, "136"}, {66, 2, "00"},
                    {68, 25, B(25)}, {93, 1, "0"}, {94, 1, "1"}, {95, 10, D("300", 10)}, {105, 1, "2"},
                    {106, 1, "N"}, {107, 1, "S"}, {108, 1, " "}, {109, 2, "01"}, {111, 10, E("SEU-1", 10)},
                    {121, 6, "200524"}, {127, 13, D("15000", 13)}, {140, 10, Z(10)}, {150, 1, "0"},
                    {151, 6, "010524"}, {157, 1, "0"}, {158, 1, "1"}, {159, 2, "05"}, {161, 13, D("25", 13)},
                    {174, 6, "000000"}, {180, 13, D("10", 13)}, {193, 11, "00000001236"}, {204, 2, "00"},
                    {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A 10", 40)}, {315, 12, E("CENTRO", 12)},
                    {327, 8, "88000-10"}, {335, 20, E(L1("FLORIANÓPOLIS"), 20)}, {355, 2, "SC"}, {357, 38, B(38)},
                    {395, 6, "000002"}},
                   "detalhe");
    EXPECT_EQ(t.CodigoMulta, 1);   // the title keeps its own code
    // The same title goes out again as an abatement. Only now do the 9,00 reach columns 206 to
    // 218, and layout version 944 shortens the bank name in the header.
    t.OcorrenciaOriginal.Tipo = oc::toRemessaConcederAbatimento;
    t.EspecieDoc = "CC";
    Layout().LayoutVersaoLote = 944;
    const auto a = Registros(RemessaComAmostra(b, "boleto/unicred", "unicred-es-abatimento"));
    ConferirCampos(a[0], {{77, "136UNICRED        "}}, "cabeçalho 944");
    ConferirCampos(a[1], {{107, "N"}, {109, "04"}, {206, D("900", 13)}}, "abatimento");
}

TEST_F(UnicredES, Remessa240) {
    TREZoTitulo& t = TituloComSacado(b, "09", "123", "150,00");
    // Fourteen characters, more than this layout sends: segment P carries the first ten, set to
    // the right of a 15-column field.
    t.NumeroDocumento = "ABCDEFGHIJKLMN";
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.CodigoMulta = 0;
    // The title's code is not the one in the file: 7 with ten days is written as 510, which is
    // file code 5 followed by the days. Further down, the title's 5 becomes file code 6.
    t.CodigoNegativacao = 7;
    t.SetDiasDeNegativacao(10);
    b.Cedente.UF = "SC";
    b.LayoutRemessa = c240;
    const auto r = Registros(RemessaComAmostra(b, "boleto/unicred", "unicred-es"));
    // File header, batch header, segments P, Q and R of the one title, batch trailer and file
    // trailer.
    ASSERT_EQ(r.size(), 7u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 240u);
    // Columns 144 to 157 are compared with the record itself because their content is not fixed.
    // That entry only keeps the list free of gaps. The batch header does the same at column 192.
    ConferirLayout(r[0],
                   {{1, 3, "136"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                    {19, 14, "11222333000181"}, {33, 20, B(20)}, {53, 5, "01234"}, {58, 1, "5"},
                    {59, 14, "00000000987654"}, {73, 30, E(L1("Comércio Ávila Ltda"), 30)},
                    {103, 30, E("UNICRED DO BRASIL", 30)}, {133, 10, B(10)}, {143, 1, "1"},
                    {144, 14, r[0].substr(143, 14)}, {158, 6, "000007"}, {164, 3, "085"}, {167, 5, "00000"},
                    {172, 3, "000"}, {175, 17, "REMESSA-PRODUCAO "}, {192, 49, B(49)}},
                   "cabeçalho do arquivo");
    ConferirLayout(r[1],
                   {{1, 8, "13600011"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, B(2)}, {14, 3, "044"}, {17, 1, " "},
                    {18, 1, "2"}, {19, 15, "011222333000181"}, {34, 20, B(20)}, {54, 5, "01234"}, {59, 1, "5"},
                    {60, 13, "0000001234567"}, {73, 1, "8"}, {74, 30, E(L1("Comércio Ávila Ltda"), 30)},
                    {104, 80, B(80)}, {184, 8, "00000007"}, {192, 8, r[1].substr(191, 8)}, {200, 8, Z(8)},
                    {208, 2, "00"}, {210, 31, B(31)}},
                   "cabeçalho do lote");
    ConferirCampos(r[2], {{9, "00001P 01"}, {57, "09"}, {63, B(5) + "ABCDEFGHIJ"}, {108, "NN"}, {118, "1"},
                          {127, Z(15)}, {221, "510"}},
                   "segmento P");
    EXPECT_EQ(t.NumeroDocumento, "ABCDEFGHIJKLMN");   // the title keeps its document
    // Fine code 0 is sent as type 1 with an amount: 2% of 150,00 gives 300 cents.
    ConferirCampos(r[4], {{9, "00003R 01"}, {66, "1"}, {75, D("300", 15)}}, "segmento R");
    // The batch trailer counts itself and the batch header along with the three segments: 1 + 3 +
    // 1 = 5.
    EXPECT_EQ(r[5].substr(17, 6), "000005");

    // With no days set, code 7 is refused for want of DiasDeNegativacao and code 1 for want of
    // DiasDeProtesto. Code 5 needs neither and goes out with 00 days.
    t.SetDiasDeNegativacao(0);
    EXPECT_EQ(MensagemDoErro([&] { RemessaComAmostra(b, "boleto/unicred", "unicred-es-recusada"); }),
              "Informar a propriedade DiasDeNegativacao !");
    t.CodigoNegativacao = 1;
    EXPECT_EQ(MensagemDoErro([&] { RemessaComAmostra(b, "boleto/unicred", "unicred-es-recusada"); }),
              "Informar a propriedade DiasDeProtesto !");
    t.CodigoNegativacao = 5;   // code 6: no days
    const auto s = Registros(RemessaComAmostra(b, "boleto/unicred", "unicred-es-6"));
    EXPECT_EQ(s[2].substr(220, 3), "600");
}

TEST_F(UnicredES, Retorno400) {
    // Linha starts as a record of a fixed length and Em writes text at a column counted from 1.
    // This header is filled with blanks, while the details below are filled with zeros.
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(47, "COMERCIO AVILA").Em(77, "136").Em(95, "210524").Em(101, "0000042");
    h.Em(108, "00000000987654");
    // Builds a detail record from the three parts that vary: the occurrence at column 109, the
    // motives at 319 and the complement at 327.
    auto detalhe = [](const std::string& ocorrencia, const std::string& complemento, const std::string& motivos) {
        Linha d(400, '0');
        d.Em(1, "102").Em(4, "11222333000181").Em(18, "1234").Em(23, "01234567").Em(31, "8");
        d.Em(46, "00000000000001236").Em(109, ocorrencia).Em(111, "210524").Em(117, E("NF123", 10));
        d.Em(147, "200524").Em(153, D("15000", 13)).Em(166, "001").Em(169, "0123").Em(176, "220524");
        d.Em(182, D("250", 7)).Em(254, D("15000", 13)).Em(280, E("SEU-1", 26)).Em(306, D("15100", 13));
        d.Em(319, motivos).Em(327, complemento);
        return d.s;
    };
    const std::string texto = h.s + "\r\n" + detalhe("06", "00", "A5C0  00") + "\r\n" + detalhe("02", "11", "01") +
                              "\r\n" + Linha(400).Em(1, "9").s + "\r\n";
    b.LayoutRemessa = c400;
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.NumeroArquivo, 42);
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
    // All 17 columns are kept, digit included, although the layout's own size is 10. The size must
    // therefore be back at 10 once the reading ends.
    EXPECT_EQ(t.GetNossoNumero(), "00000000000001236");
    EXPECT_EQ(rtl::Trim(t.SeuNumero), "SEU-1");
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("151,00"));
    EXPECT_EQ(t.ValorPago, rtl::StrToCurr("150,00"));
    EXPECT_EQ(t.ValorDespesaCobranca, rtl::StrToCurr("2,50"));
    EXPECT_EQ(t.Liquidacao.Banco, 1);
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    // The motive field is cut in pairs: A5, C0, a blank pair that reads as 00, and 00. Four
    // motives are kept but only two descriptions, so the two lists cannot be matched by index.
    ASSERT_EQ(t.MotivoRejeicaoComando().Count(), 4);
    EXPECT_EQ(t.MotivoRejeicaoComando()[2], "00");
    ASSERT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 2);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "A5 - Título Liquidado");
    // Complement 11: the kind comes from the remittance code.
    EXPECT_EQ(b.ListadeBoletos[1]->OcorrenciaOriginal.Tipo, 75);
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 10);

    // A company code other than the header's 987654 makes the reading throw. The number size must
    // be restored on that path as well.
    b.Cedente.CodigoCedente = "111";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, texto); }), "Código da Empresa do arquivo inválido");
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 10);
}

TEST_F(UnicredES, Retorno240) {
    Linha h(240, '0');
    h.Em(1, "13600000").Em(18, "2").Em(19, "11222333000181").Em(73, E("COMERCIO AVILA", 30)).Em(143, "2");
    h.Em(144, "21052024").Em(158, "000042");
    Linha t1(240, '0');
    t1.Em(1, "13600013").Em(14, "T").Em(15, " ").Em(16, "06").Em(38, "00000001236").Em(49, B(8)).Em(57, "21")
        .Em(59, E("NF-9", 15));
    // Motives in segment T take three characters, C10 here, against two in the CNAB 400 detail.
    t1.Em(74, "20052024").Em(82, D("15000", 15)).Em(214, "C10     ");
    Linha u1(240, '0');
    // Columns 108 to 110 hold the settlement channel in this layout. ValorOutrasDespesas is
    // expected to stay zero, so 161 must not be read as money as well.
    u1.Em(1, "13600013").Em(14, "U").Em(15, " ").Em(78, D("15000", 15)).Em(108, "161").Em(146, "22052024");
    const std::string texto =
        h.s + "\r\n" + Linha(240, '0').Em(1, "13600011").s + "\r\n" + t1.s + "\r\n" + u1.s + "\r\n" + Linha(240, '0').s;
    b.LayoutRemessa = c240;
    LerRetornoTexto(b, texto + "\r\n");
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 205);
    // The number and its digit where segment P writes them, the wallet after them.
    EXPECT_EQ(t.GetNossoNumero(), "00000001236");
    EXPECT_EQ(t.GetCarteira(), "21");
    EXPECT_EQ(rtl::Trim(t.SeuNumero), "NF-9");
    EXPECT_EQ(rtl::Trim(t.NumeroDocumento), "NF-9");
    EXPECT_EQ(t.MotivoRejeicaoComando()[0], "C10");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "C10 - Protesto: Título precisa estar em Aberto");
    EXPECT_EQ(t.CodigoLiquidacao, "161");
    EXPECT_EQ(t.CodigoLiquidacaoDescricao, "161 Internet Banking");
    EXPECT_EQ(t.ValorOutrasDespesas, rtl::Currency());
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 10);
}

TEST_F(UnicredES, TabelasDeCodigos) {
    auto& l = Layout();
    // The code tables depend on LayoutRemessa, so it is set before each group of lookups.
    b.LayoutRemessa = c400;
    EXPECT_EQ(l.CodOcorrenciaToTipo(7), 314);
    EXPECT_EQ(l.CodOcorrenciaToTipo(5), 218);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(314), "07-Título Liquidado em Cartório Com Cheque do Próprio Devedor");
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(1), "02-Pedido de Baixa");   // by its remittance code
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(75), "11-Sustar protesto e manter em carteira");
    b.LayoutRemessa = c240;
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(11), "25");
    // Kind 75 has a text of its own, numbered 11, in CNAB 400, yet its remittance code in CNAB 240
    // is 01.
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(75), "01");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(26), 77);
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 9), "09 – Protestar");
    EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(246, 3), "03 – Evento Não Mapeado");
    EXPECT_EQ(TREZoBancoUnicredES::DescricaoMotivoRetorno("00"), "00 - Sem Complemento a informar");
    // A motive or channel that is not in the table gives an empty string, not an error.
    EXPECT_EQ(TREZoBancoUnicredES::DescricaoMotivoRetorno("C2"), "");
    EXPECT_EQ(TREZoBancoUnicredES::DescricaoMotivoRetorno("113"), "113 - Título aceito – falta título (ag ced: enviar)");
    EXPECT_EQ(TREZoBancoUnicredES::DescricaoCanalLiquidacao(333), "333 Pix");
    EXPECT_EQ(TREZoBancoUnicredES::DescricaoCanalLiquidacao(999), "");
}

}  // namespace
