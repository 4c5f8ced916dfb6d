#include "payments/boleto/banks/REZoCaixaSicob.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "payments/boleto/banks/REZoBancoComum.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

class CaixaSicob : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobCaixaSicob);
        PreencherBeneficiario(b.Cedente, "01234", "5", "12345678", "6", "Comercio Avila Ltda");
        b.Cedente.CodigoCedente = "87000012345";
        b.Cedente.Convenio = "123456";
    }
    TREZoCaixaEconomicaSICOB& L() { return static_cast<TREZoCaixaEconomicaSICOB&>(b.Banco.Layout()); }
    TREZoTitulo& Titulo(const std::string& carteira, const std::string& nn, const std::string& valor = "100,00") {
        return TituloComSacado(b, carteira, nn, valor);
    }
    std::string Remessa(const std::string& nome) { return RemessaComAmostra(b, "boleto/caixa-sicob", nome); }
    TREZoBoleto b;
};

std::string Hoje(bool ano4) { return rtl::FormatDateTime(ano4 ? "ddmmyyyy" : "ddmmyy", rtl::Date()); }

// Digits worked out apart: rule A (nosso número) weights 9 to 2 from the
// right, the remainder, 10 gives 0; rule B (beneficiary) weights 2 to 9, 11 - r.
TEST_F(CaixaSicob, NossoNumeroCampoLivreECamposImpressos) {
    struct Caso {
        const char *carteira, *convenio;
        TREZoTipoCarteira tipo;
        const char *nn, *armazenado, *composto, *digito, *barras;
    } casos[] = {
        {"SR", "8701234", tctEletronica, "123", "000000000000123", "800000000000123", "8",
         "10499972200000100001234512348700000000000123"},
        {"SR", "123456", tctSimples, "123", "0000000123", "8200000123", "0",
         "10491972200000100008200000123123487000012345"},
        // The 870 agreement without the electronic carteira: 15 digits kept, composed as "82" and 8.
        {"SR", "8701234", tctSimples, "123", "000000000000123", "8200000123", "0", nullptr},
        {"CS", "123456", tctSimples, "123", "0000000123", "0000000123", "6", nullptr},
        {"CR", "8701234", tctEletronica, "123", "0000000123", "9000000123", "1", nullptr},
        {"DE", "123456", tctSimples, "123", "0000000123", "9000000123", "1", nullptr},
        // A remainder of 10 gives 0.
        {"CR", "123456", tctSimples, "9", "0000000009", "9000000009", "0", nullptr},
    };
    for (const auto& c : casos) {
        b.Cedente.Convenio = c.convenio;
        b.Cedente.TipoCarteira = c.tipo;
        TREZoTitulo& t = Titulo(c.carteira, c.nn);
        EXPECT_EQ(t.GetNossoNumero(), c.armazenado) << c.carteira << c.convenio;
        EXPECT_EQ(L().ComporNossoNumero(t), c.composto) << c.carteira << c.convenio;
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digito) << c.composto;
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), std::string(c.composto) + "-" + c.digito);
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        ASSERT_EQ(cb.size(), 44u);
        if (c.barras) {
            EXPECT_EQ(cb, c.barras);
        }
    }
    TREZoTitulo& t = *b.ListadeBoletos.front();
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234.870.00012345-2");
    EXPECT_EQ(L().CalcularDigitoCedente(t, false), "5");
    EXPECT_EQ(L().CalcularDigitoAgenciaConta(true), "8");
    EXPECT_EQ(L().CalcularDigitoAgenciaConta(false), "1");
    b.Cedente.CodigoCedente = "87000000006";   // rule B remainder 1 gives 0
    EXPECT_EQ(L().CalcularDigitoCedente(t, false), "0");
    EXPECT_EQ(L().GetCodigoCarteira("XX"), 11);
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Preferencialmente nas Casas Lotéricas até o valor limite");
    ASSERT_EQ(b.Banco.OrientacoesBanco().Count(), 1);
    EXPECT_EQ(b.Banco.OrientacoesBanco()[0],
              "SAC CAIXA: 0800 726 0101 (informações, reclamações, sugestões e elogios) \r\n"
              "Para pessoas com deficiência auditiva ou de fala: 0800 726 2492 \r\nOuvidoria: 0800 725 7474\r\n"
              "     caixa.gov.br      ");
    // A nosso número too long for its carteira is refused.
    EXPECT_EQ(MensagemDoErro([&] { Titulo("CS", "12345678901"); }), "Tamanho Máximo do Nosso Número é: 10");
}

TEST_F(CaixaSicob, Remessa240) {
    b.LayoutRemessa = c240;
    b.Homologacao = true;
    TREZoTitulo& a = Titulo("CR", "123", "150,75");
    a.Aceite = 0;
    a.EspecieDoc = "DMI";
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.15);
    a.ValorDesconto = rtl::StrToCurr("5");
    a.DataDesconto = EncodeDate(2024, 5, 15);
    a.ValorIOF = rtl::StrToCurr("1");
    a.ValorAbatimento = rtl::StrToCurr("2");
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.SetDataProtesto(EncodeDate(2024, 5, 30));
    a.DataBaixa = EncodeDate(2024, 6, 19);
    a.Sacado().SacadoAvalista().NomeAvalista = "Garantidora Sul S/A";
    a.Sacado().SacadoAvalista().Pessoa = pJuridica;
    a.Sacado().SacadoAvalista().CNPJCPF = "11.444.777/0001-61";
    TREZoTitulo& s = Titulo("SR", "7");
    s.OcorrenciaOriginal.Tipo = oc::toRemessaDispensarJuros;
    s.Sacado().Pessoa = pOutras;
    s.SeuNumero.clear();
    s.EspecieDoc = "dm";   // compared exactly: no code
    TREZoTitulo& terceiro = Titulo("CS", "8");
    terceiro.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    terceiro.Sacado().Pessoa = pJuridica;
    const auto r = Registros(Remessa("remessa-sicob"));
    ASSERT_EQ(r.size(), 13u);
    const std::string hora = r[0].substr(151, 6);
    ConferirLayout(r[0],
                   {{1, 3, "104"}, {4, 4, "0000"}, {8, 1, "0"}, {9, 9, B(9)}, {18, 1, "2"},
                    {19, 14, "11222333000181"}, {33, 4, "1234"}, {37, 11, "87000012345"}, {48, 1, "2"},
                    {49, 4, B(4)}, {53, 5, "01234"}, {58, 1, "5"}, {59, 12, "000000012345"}, {71, 1, "5"},
                    {72, 1, "8"}, {73, 30, E("Comercio Avila Ltda", 30)}, {103, 40, E("CAIXA ECONOMICA FEDERAL", 40)},
                    {143, 1, "1"}, {144, 8, Hoje(true)}, {152, 6, hora}, {158, 6, "000007"}, {164, 3, "030"},
                    {167, 5, Z(5)}, {172, 20, B(20)}, {192, 20, E("REMESSA-TESTE", 20)}, {212, 29, B(29)}},
                   "header de arquivo");
    ConferirLayout(r[1],
                   {{1, 3, "104"}, {4, 4, "0001"}, {8, 1, "1"}, {9, 1, "R"}, {10, 2, "01"}, {12, 2, "00"},
                    {14, 3, "020"}, {17, 1, " "}, {18, 1, "2"}, {19, 15, "011222333000181"}, {34, 4, "1234"},
                    {38, 11, "87000012345"}, {49, 1, "2"}, {50, 4, B(4)}, {54, 5, "01234"}, {59, 1, "5"},
                    {60, 12, "000000012345"}, {72, 1, "5"}, {73, 1, "8"}, {74, 30, E("Comercio Avila Ltda", 30)},
                    {104, 80, B(80)}, {184, 8, "00000007"}, {192, 8, Hoje(true)}, {200, 8, Z(8)}, {208, 33, B(33)}},
                   "header de lote");
    ConferirLayout(r[2],
                   {{1, 3, "104"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00001"}, {14, 1, "P"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 5, "01234"}, {23, 1, "5"}, {24, 12, "000000012345"}, {36, 1, "5"},
                    {37, 1, "1"}, {38, 9, B(9)}, {47, 11, "90000001231"}, {58, 3, "112"}, {61, 2, "22"},
                    {63, 11, E("NF123", 11)}, {74, 4, B(4)}, {78, 8, "20052024"}, {86, 15, D("15075", 15)},
                    {101, 5, Z(5)}, {106, 1, "0"}, {107, 2, "03"}, {109, 1, "A"}, {110, 8, "01052024"},
                    {118, 1, "1"}, {119, 8, "21052024"}, {127, 15, D("15", 15)}, {142, 1, "1"},
                    {143, 8, "15052024"}, {151, 15, D("500", 15)}, {166, 15, D("100", 15)}, {181, 15, D("200", 15)},
                    {196, 25, E("SEU-1", 25)}, {221, 1, "1"}, {222, 2, "10"}, {224, 1, "1"}, {225, 3, "030"},
                    {228, 2, "09"}, {230, 11, B(11)}},
                   "segmento P");
    ConferirLayout(r[3],
                   {{1, 3, "104"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 1, "1"}, {19, 15, "000012345678909"}, {34, 40, E(L1("José da Silva"), 40)},
                    {74, 40, E("Rua A 10 ap 1", 40)}, {114, 15, E("Centro", 15)}, {129, 8, "88000100"},
                    {137, 15, E(L1("Florianópolis"), 15)}, {152, 2, "SC"}, {154, 1, "2"},
                    {155, 15, "011444777000161"}, {170, 40, E("Garantidora Sul S/A", 40)}, {210, 31, B(31)}},
                   "segmento Q");
    ConferirLayout(r[4],
                   {{1, 3, "104"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "},
                    {16, 2, "01"}, {18, 48, B(48)}, {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("200", 15)},
                    {90, 151, B(151)}},
                   "segmento R");
    // The second title: dispensed interest, no interest, discount, protest or fine; no "seu número".
    EXPECT_EQ(r[5].substr(8, 9), "00004P 31");
    EXPECT_EQ(r[5].substr(46, 11), "82000000072");
    EXPECT_EQ(r[5].substr(106, 2), "99");
    EXPECT_EQ(r[5].substr(117, 24), "0" + Z(8) + Z(15));
    EXPECT_EQ(r[5].substr(195, 25), E("NF123", 25));
    EXPECT_EQ(r[5].substr(220, 7), "3002000");
    EXPECT_EQ(r[6].substr(17, 1), "9");
    EXPECT_EQ(r[6].substr(153, 1), " ");   // no guarantor
    EXPECT_EQ(r[7].substr(65, 24), "0" + Z(23));
    // The third title's segments are 7, 8 and 9, whatever was written before.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r[8 + i].substr(8, 9), "0000" + std::to_string(7 + i) + "PQR"[i] + " 02");
    ConferirLayout(r[11],
                   {{1, 3, "104"}, {4, 4, "0001"}, {8, 1, "5"}, {9, 9, B(9)}, {18, 6, "000011"}, {24, 6, Z(6)},
                    {30, 17, Z(17)}, {47, 23, B(23)}, {70, 6, Z(6)}, {76, 17, Z(17)}, {93, 148, B(148)}},
                   "trailer de lote");
    ConferirLayout(r[12], {{1, 3, "104"}, {4, 4, "9999"}, {8, 1, "9"}, {9, 9, B(9)}, {18, 6, "000001"},
                           {24, 6, "000013"}, {30, 211, B(211)}},
                   "trailer de arquivo");
    // Production mode; two titles: 8 records in the batch, 10 in the file; a second file the same.
    b.Homologacao = false;
    b.ListadeBoletos.pop_back();
    for (int vez = 0; vez < 2; ++vez) {
        const auto p = Registros(Remessa("remessa-sicob-producao"));
        ASSERT_EQ(p.size(), 10u);
        EXPECT_EQ(p[0].substr(191, 20), E("REMESSA-PRODUCAO", 20));
        EXPECT_EQ(p[8].substr(17, 6), "000008");
        EXPECT_EQ(p[9].substr(23, 6), "000010");
    }
}

TEST_F(CaixaSicob, Remessa240Recusas) {
    b.LayoutRemessa = c240;
    TREZoTitulo& t = Titulo("CR", "1");
    t.SetDataProtesto(EncodeDate(2024, 9, 1));   // 104 days do not fit two digits
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }), MensagemDiasExcedidos(t.GetNossoNumero(), "protesto"));
    t.SetDataProtesto(0);
    b.Cedente.CodigoCedente = "870000123456";
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }),
              "Código do Cedente deve ter no máximo 11 dígitos: 870000123456");
    b.Cedente.CodigoCedente = "87000012345";
    t.SetValorDocumento(rtl::StrToCurr("100000000"));   // too wide for the bar code and the record
    EXPECT_THROW(b.GerarRemessa(1), EValorBoleto);
    EXPECT_FALSE(rtl::FileExists(b.Banco.GetNomeArquivoRemessa()));
}

TEST_F(CaixaSicob, Remessa400) {
    b.LayoutRemessa = c400;
    b.Cedente.Convenio = "1234567";
    b.Cedente.ResponEmissao = tbCliEmite;
    TREZoTitulo& a = Titulo("SR", "123", "150,75");
    a.Aceite = 0;
    a.EspecieDoc = "LC";
    a.Instrucao1 = "05";
    a.Instrucao2 = "3";
    a.Mensagem().Add("Não receber após 30 dias do vencimento");
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.15);
    a.DataMoraJuros = EncodeDate(2024, 5, 21);
    a.ValorDesconto = rtl::StrToCurr("5");
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.SetDataProtesto(EncodeDate(2024, 5, 30));
    TREZoTitulo& cs = Titulo("CS", "9");
    TREZoTitulo& cr = Titulo("CR", "10");
    cr.DataDesconto = EncodeDate(2024, 5, 10);
    cr.ValorDesconto = rtl::StrToCurr("1");
    cr.OcorrenciaOriginal.Tipo = oc::toRemessaCancelarDesconto;
    const auto r = Registros(Remessa("remessa-sicob"));
    ASSERT_EQ(r.size(), 5u);
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 16, "1234870000123452"},
                    {43, 4, B(4)}, {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "104"},
                    {80, 15, E("C ECON FEDERAL", 15)}, {95, 6, Hoje(false)}, {101, 289, B(289)},
                    {390, 5, "00007"}, {395, 6, "000001"}},
                   "header");
    ConferirLayout(r[1],
                   {{1, 1, "7"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 16, "1234870000123452"},
                    {34, 2, B(2)}, {36, 2, "00"}, {38, 25, E("SEU-1", 25)}, {63, 10, "8200000123"}, {73, 1, "0"},
                    {74, 3, B(3)}, {77, 30, E(MaiusculasLatin1(L1("Não receber após 30 dias do vencimento")), 30)},
                    {107, 2, "14"}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
                    {127, 13, D("15075", 13)}, {140, 3, "104"}, {143, 5, Z(5)}, {148, 2, "08"}, {150, 1, "A"},
                    {151, 6, "010524"}, {157, 2, "05"}, {159, 2, "03"}, {161, 13, D("15", 13)},
                    {174, 6, "777777"}, {180, 13, D("500", 13)}, {193, 13, Z(13)}, {206, 13, Z(13)},
                    {219, 2, "01"}, {221, 14, "00012345678909"}, {235, 40, E(MaiusculasLatin1(L1("José da Silva")), 40)},
                    {275, 40, E("RUA A, 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                    {335, 15, E(MaiusculasLatin1(L1("Florianópolis")), 15)}, {350, 2, "SC"}, {352, 6, "210524"},
                    {358, 10, D("3", 10)}, {368, 22, E(MaiusculasLatin1(L1("José da Silva")), 22)}, {390, 2, "00"},
                    {392, 2, "10"}, {394, 1, "1"}, {395, 6, "000002"}},
                   "detalhe");
    // "CS" writes no nosso número; a title not protested carries instruction "07" and no protest days.
    EXPECT_EQ(r[2].substr(62, 11), Z(10) + " ");
    EXPECT_EQ(r[2].substr(106, 2), "11");
    EXPECT_EQ(r[2].substr(156, 2), "07");
    EXPECT_EQ(r[2].substr(391, 2), "00");
    EXPECT_EQ(r[2].substr(173, 6), "000000");
    EXPECT_EQ(r[3].substr(62, 11), "9000000010" + L().CalcularDigitoNossoNumero(cr));
    EXPECT_EQ(r[3].substr(108, 2), "32");
    EXPECT_EQ(r[3].substr(173, 6), "100524");
    ConferirLayout(r[4], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000005"}}, "trailer");
    // The titles keep their own instructions.
    EXPECT_EQ(cs.Instrucao1, "");
    EXPECT_EQ(a.Instrucao1, "05");
    // A six-character agreement writes "1"; "CR" issued by the bank writes no nosso número.
    b.Cedente.Convenio = "123456";
    b.Cedente.ResponEmissao = tbBancoEmite;
    const auto s = Registros(Remessa("remessa-sicob-banco-emite"));
    EXPECT_EQ(s[1].substr(0, 1), "1");
    EXPECT_EQ(s[3].substr(62, 11), Z(10) + " ");
}

std::string LinhaT(const std::string& ocorrencia, const std::string& nn, const std::string& motivo) {
    Linha t(240, '0');
    t.Em(1, "104").Em(14, "T").Em(16, ocorrencia).Em(47, nn).Em(59, E("SEU-1", 11)).Em(74, "20052024")
        .Em(82, D("15075", 15)).Em(106, E("NF123", 25)).Em(199, D("250", 15)).Em(214, motivo);
    return t.s;
}

TEST_F(CaixaSicob, Retorno240) {
    Linha h(240, '0');
    h.Em(1, "104").Em(53, "01234").Em(63, "12345678").Em(72, "6").Em(73, E("COMERCIO AVILA LTDA", 30))
        .Em(143, "2").Em(144, "15052024").Em(158, "000031");
    Linha lote(240, '0');
    lote.Em(1, "104").Em(18, "2").Em(19, "011222333000181").Em(200, "16052024");
    Linha u(240, '0');
    u.Em(1, "104").Em(14, "U").Em(18, D("15", 15)).Em(33, D("500", 15)).Em(48, D("200", 15)).Em(63, D("100", 15))
        .Em(78, D("15075", 15)).Em(108, D("30", 15)).Em(123, D("40", 15)).Em(138, "21052024").Em(146, "22052024");
    Linha lixo(240, '0');
    lixo.Em(14, "Y");
    Linha trailer(240, '9');
    const std::string texto = h.s + "\r\n" + lote.s + "\r\n" + LinhaT("06", "9000000123", "03") + "\r\n" + u.s +
                              "\r\n" + lixo.s + "\r\n" + LinhaT("03", "0000000124", "08") + "\r\n" +
                              LinhaT("02", "0000000125", "00") + "\r\n" + trailer.s + "\r\n";
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 15));
    EXPECT_EQ(b.NumeroArquivo, 31);
    EXPECT_EQ(b.DataCreditoLanc, EncodeDate(2024, 5, 16));
    ASSERT_EQ(b.ListadeBoletos.size(), 3u);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.SeuNumero, E("SEU-1", 11));
    EXPECT_EQ(a.NumeroDocumento, E("NF123", 25));
    EXPECT_EQ(a.GetNossoNumero(), "9000000123");
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(a.OcorrenciaOriginal.Descricao(), "06-Liquidação");
    EXPECT_EQ(a.DescricaoMotivoRejeicaoComando().Text(), "03-Liquidação no próprio Banco.\r\n");
    EXPECT_EQ(a.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("2,5"));
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 22));
    EXPECT_EQ(a.ValorMoraJuros, rtl::Currency::FromDouble(0.15));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("5"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("2"));
    EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("1"));
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorOutrasDespesas, rtl::StrToCurr("0,3"));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("0,4"));
    TREZoTitulo& rec = *b.ListadeBoletos[1];
    EXPECT_EQ(rec.OcorrenciaOriginal.Tipo, oc::toRetornoRegistroRecusado);
    EXPECT_EQ(rec.MotivoRejeicaoComando().Text(), "08\r\n");
    EXPECT_EQ(rec.DescricaoMotivoRejeicaoComando().Text(), "08-Nosso número inválido.\r\n");
    EXPECT_EQ(b.ListadeBoletos[2]->MotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 0);

    // Another beneficiary's account is refused; a header without "2" at 143 stops before anything changes.
    b.Cedente.SetConta("99999999");
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, texto); }),
              "Agencia: 01234 \\ Conta: 12345678 do arquivo não correspondem aos dados do Cedente!");
    b.NomeArqRetorno = "r.ret";
    h.Em(143, "1");
    const std::string sem2 = h.s;
    EXPECT_EQ(MensagemDoErro([&] { L().LerRetorno240({sem2, lote.s, trailer.s}); }),
              "r.retnão é um arquivo de retorno do Caixa Economica Federal");
}

TEST_F(CaixaSicob, Retorno400) {
    b.LeCedenteRetorno = false;
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, "1234").Em(31, "5").Em(32, "12345678").Em(40, "6")
        .Em(47, E("COMERCIO AVILA LTDA", 30)).Em(77, "104").Em(95, "150524").Em(101, "0000031").Em(150, "1234567");
    Linha d(400, '0');
    d.Em(1, "7").Em(39, E("SEU-1", 24)).Em(63, "9000000123").Em(73, "1").Em(87, "08").Em(107, "CR").Em(109, "03")
        .Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524").Em(153, D("15075", 13)).Em(176, "220524")
        .Em(182, D("250", 7)).Em(189, D("30", 13)).Em(215, D("100", 13)).Em(228, D("200", 13))
        .Em(241, D("500", 13)).Em(254, D("15075", 13)).Em(267, D("15", 13)).Em(280, D("40", 13)).Em(294, "230524");
    Linha numerica(400, '0');
    numerica.Em(1, "1").Em(107, "14").Em(109, "21").Em(63, "0000000007");
    Linha outra(400, '0');
    outra.Em(1, "2");
    Linha trailer(400, '9');
    const std::string texto =
        h.s + "\r\n" + d.s + "\r\n" + outra.s + "\r\n" + numerica.s + "\r\n" + trailer.s + "\r\n";
    b.Cedente.CodigoCedente = "0";
    LerRetornoTexto(b, texto);
    EXPECT_EQ(b.NumeroArquivo, 31);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 15));
    // The header always fills the beneficiary.
    EXPECT_EQ(b.Cedente.CodigoCedente, "1234567");
    EXPECT_EQ(b.Cedente.ContaDigito, "6");
    EXPECT_EQ(b.Cedente.AgenciaDigito, "5");
    ASSERT_EQ(b.ListadeBoletos.size(), 2u);
    TREZoTitulo& a = *b.ListadeBoletos[0];
    EXPECT_EQ(a.GetCarteira(), "CR");
    // The two fields share position 63, as the reader's positions have it.
    EXPECT_EQ(a.SeuNumero, E("SEU-1", 24) + "9");
    EXPECT_EQ(a.GetNossoNumero(), "9000000123");
    EXPECT_EQ(a.OcorrenciaOriginal.Tipo, oc::toRetornoAbatimentoConcedido);
    EXPECT_EQ(a.MotivoRejeicaoComando().Text(), "08\r\n");
    EXPECT_EQ(a.DataOcorrencia, EncodeDate(2024, 5, 21));
    EXPECT_EQ(a.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(a.GetValorDocumento(), rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorDespesaCobranca, rtl::StrToCurr("2,5"));
    EXPECT_EQ(a.ValorOutrasDespesas, rtl::StrToCurr("0,3"));
    EXPECT_EQ(a.ValorIOF, rtl::StrToCurr("1"));
    EXPECT_EQ(a.ValorAbatimento, rtl::StrToCurr("2"));
    EXPECT_EQ(a.ValorDesconto, rtl::StrToCurr("5"));
    EXPECT_EQ(a.ValorRecebido, rtl::StrToCurr("150,75"));
    EXPECT_EQ(a.ValorMoraJuros, rtl::Currency::FromDouble(0.15));
    EXPECT_EQ(a.ValorOutrosCreditos, rtl::StrToCurr("0,4"));
    EXPECT_EQ(a.DataCredito, EncodeDate(2024, 5, 23));
    TREZoTitulo& n = *b.ListadeBoletos[1];
    EXPECT_EQ(n.GetCarteira(), "");   // a numeric carteira code has no carteira text here
    EXPECT_EQ(n.OcorrenciaOriginal.Tipo, oc::toRetornoLiquidado);
    EXPECT_EQ(n.DataCredito, 0);
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 10);

    // A reason that is not a number stops the reading; the length in use is back to 10.
    d.Em(87, "XX");
    b.Banco.SetTamanhoMaximoNossoNum(0);
    EXPECT_THROW(LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + trailer.s + "\r\n"), rtl::EConvertError);
    EXPECT_EQ(b.Banco.GetTamanhoMaximoNossoNum(), 10);
    b.NomeArqRetorno = "r.ret";
    h.Em(77, "341");
    const std::string outroBanco = h.s;
    EXPECT_EQ(MensagemDoErro([&] { L().LerRetorno400({outroBanco, d.s, trailer.s}); }),
              "r.retnão é um arquivo de retorno do Caixa Economica Federal");
}

TEST_F(CaixaSicob, TabelasDeCodigos) {
    ConferirOcorrencias(b, {
                               {c240, 2, oc::toRetornoRegistroConfirmado, "02-Entrada Confirmada"},
                               {c240, 17, 206, "17-Liquidação Após Baixa ou Liquidação Título Não Registrado"},
                               {c240, 26, 202, "26-Instrução Rejeitada"},
                               {c240, 53, 283, "53-Título DDA recusado pela CIP"},
                               {c240, 99, oc::toTipoOcorrenciaNenhum, ""},
                               {c400, 2, 116, "02-Baixa Confirmada"},
                               {c400, 34, 292, "34-Transferência de Carteira/Entrada"},
                               {c400, 99, oc::toRetornoRegistroRecusado, "99-Rejeição do Título"},
                               {c400, 13, oc::toTipoOcorrenciaNenhum, ""},
                           });
    b.LayoutRemessa = c240;
    EXPECT_EQ(b.Banco.Layout().TipoOcorrenciaToCod(292), "04");
    b.LayoutRemessa = c400;
    EXPECT_EQ(b.Banco.Layout().TipoOcorrenciaToCod(292), "34");
    EXPECT_EQ(b.Banco.Layout().TipoOcorrenciaToCod(206), "");
    TREZoBancoClass& l = b.Banco.Layout();
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    };
    const Motivo motivos[] = {
        {106, 1, "01-Código do banco inválido"},  {246, 98, "98-Quantidade de registros no arquivo divergente."},
        {202, 17, ""},                            {206, 10, "10-Comandada Cliente Arquivo."},
        {205, 11, ""},                            {173, 11, "11-Custas de Edital"},
        {oc::toRetornoAbatimentoConcedido, 1, ""},
    };
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(7), oc::toRemessaAlterarControleParticipante);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(32), oc::toRemessaCancelarDesconto);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(3), oc::toRemessaRegistrar);
}

}  // namespace
