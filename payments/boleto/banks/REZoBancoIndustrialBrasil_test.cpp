// The Banco Industrial do Brasil layout: digit, free field, printed fields,
// the CNAB 400 remittance with its guarantor and NF-e records, the return
// and the code tables.
#include "payments/boleto/banks/REZoBancoIndustrialBrasil.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

class Industrial : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoIndustrialBrasil);
        PreencherBeneficiario(b.Cedente, "1234", "5", "1234567", "8");
        b.Cedente.CodigoCedente = "CED123";
        b.Cedente.Operacao = "1234567";
    }
    TREZoBoleto b;
};

TEST_F(Industrial, DigitoCampoLivreECampos) {
    TREZoTitulo& t = TituloComSacado(b, "110", "12345", "150,75");
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "8");
    EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(t), "1234110123456700000123458");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "12345/110/0000012345-8");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "12345/CED123");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagavel em qualquer banco até o vencimento.");
    for (const auto& [carteira, livre] : {std::pair{"D", "110"}, {"4", "110"}, {"6", "121"}, {"112", "112"}}) {
        TREZoTitulo& c = TituloComSacado(b, carteira, "12345", "150,75");
        EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(c).substr(4, 3), livre) << carteira;
        EXPECT_EQ(MensagemDoErro([&] { b.Banco.MontarCampoNossoNumero(c); }),
                  "Carteira Inválida.\r\nUtilize \"121 ou 110\"")
            << carteira;
    }
}

TEST_F(Industrial, Remessa400ComAvalistaENotas) {
    TREZoTitulo& a = TituloComSacado(b, "110", "12345", "150,00");
    a.PercentualMulta = rtl::Currency::FromDouble(2);
    a.EspecieDoc = "CHQ";
    a.SetDataProtesto(a.GetVencimento() + 5);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.05);
    TREZoSacadoAvalista& av = a.Sacado().SacadoAvalista();
    av.CNPJCPF = "11.222.333/0001-81";
    av.Pessoa = pJuridica;
    av.NomeAvalista = "Avalista Ltda";
    av.Logradouro = "Rua B";
    av.Numero = "20";
    av.Complemento = "";
    av.Bairro = "São José";
    av.CEP = "88100-000";
    av.Cidade = "Palhoça";
    av.UF = "SC";
    for (int i = 1; i <= 4; ++i) {
        TREZoDadosNFe& n = a.AdicionarDadosNFe();
        n.NumeroNFe = "nf" + std::to_string(i);
        n.ValorNFe = rtl::StrToCurr("37,50");
        n.DataEmissaoNFe = EncodeDate(2024, 4, 30);
        n.ChaveNFe = "4224051122233300018155001000000123100000123" + std::to_string(i);
    }
    TREZoTitulo& s = TituloComSacado(b, "112", "12346", "10,00");
    s.EspecieDoc = "ND";
    s.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    TREZoTitulo& f = TituloComSacado(b, "006", "12347", "10,00");
    f.EspecieDoc = "OUT";
    f.MultaValorFixo = true;
    f.PercentualMulta = rtl::Currency::FromDouble(5);
    f.DataDesconto = EncodeDate(2024, 5, 15);
    f.ValorDesconto = rtl::StrToCurr("1,00");
    b.LayoutRemessa = c400;
    for (int vez = 0; vez < 2; ++vez) {   // a second file numbers its records from the header again
        const auto r = Registros(RemessaComAmostra(b, "boleto/industrial", vez ? "industrial-de-novo" : "industrial"));
        ASSERT_EQ(r.size(), 8u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
        ConferirLayout(r[0],
                       {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("CED123", 20)},
                        {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "604"}, {80, 15, E("BCO INDUSTRIAL", 15)},
                        {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)},
                        {395, 6, "000001"}},
                       "cabeçalho");
        ConferirLayout(r[1],
                       {{1, 1, "1"}, {2, 2, "04"}, {4, 14, "11222333000181"}, {18, 20, E("CED123", 20)},
                        {38, 25, E("SEU-1", 25)}, {63, 10, "0000012345"}, {73, 1, "8"}, {74, 16, B(16)},
                        {90, 1, "2"}, {91, 13, D("20000", 13)}, {104, 2, "01"}, {106, 2, B(2)}, {108, 1, "4"},
                        {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("15000", 13)},
                        {140, 3, "604"}, {143, 4, "0000"}, {147, 1, "0"}, {148, 2, "03"}, {150, 1, "N"},
                        {151, 6, "010524"}, {157, 2, "00"}, {159, 2, "00"}, {161, 13, D("5", 13)},
                        {174, 6, Z(6)}, {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
                        {221, 14, "00012345678909"}, {235, 30, E("JOSE DA SILVA", 30)}, {265, 10, B(10)},
                        {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, E("CENTRO", 12)}, {327, 8, "88000100"},
                        {335, 15, E("FLORIANOPOLIS", 15)}, {350, 2, "SC"}, {352, 30, D("AVALISTA LTDA", 30).replace(0, 17, B(17))},
                        {382, 10, B(10)}, {392, 2, "05"}, {394, 1, "0"}, {395, 6, "000002"}},
                       "detalhe com avalista");
        ConferirLayout(r[2],
                       {{1, 1, "5"}, {2, 120, B(120)}, {122, 2, "04"}, {124, 14, "11222333000181"},
                        {138, 40, E("RUA B 20", 40)}, {178, 12, E("SAO JOSE", 12)}, {190, 8, "88100000"},
                        {198, 15, E("PALHOCA", 15)}, {213, 2, "SC"}, {215, 180, B(180)}, {395, 6, "000003"}},
                       "avalista");
        auto bloco = [](int i) {
            return E("nf" + std::to_string(i), 15) + D("3750", 13) + "30042024" +
                   "4224051122233300018155001000000123100000123" + std::to_string(i);
        };
        const std::string vazio = B(15) + Z(65);
        ConferirLayout(r[3], {{1, 1, "4"}, {2, 80, bloco(1)}, {82, 80, bloco(2)}, {162, 80, bloco(3)},
                              {242, 153, B(153)}, {395, 6, "000004"}},
                       "notas 1 a 3");
        ConferirLayout(r[4], {{1, 1, "4"}, {2, 80, bloco(4)}, {82, 80, vazio}, {162, 80, vazio},
                              {242, 153, B(153)}, {395, 6, "000005"}},
                       "nota 4");
        // Without guarantor: the beneficiary's document, no fine, "10" without protest; an unknown species as it stands.
        ConferirCampos(r[5], {{1, "10211222333000181"}, {90, "0" + Z(13) + "00"}, {108, "002"}, {148, "ND"},
                              {157, "1000"}, {352, B(30)}, {392, "000000006"}},
                       "baixa");
        // A fixed fine is its amount in cents; carteira "006" is "6"; the discount date.
        ConferirCampos(r[6], {{90, "1" + D("500", 13) + "01"}, {108, "601"}, {148, "99"}, {174, "150524" + D("100", 13)}},
                       "multa fixa");
        ConferirLayout(r[7], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000008"}}, "trailer");
    }
}

TEST_F(Industrial, RemessaRecusadaNaoDeixaArquivo) {
    TREZoTitulo& a = TituloComSacado(b, "110", "12345", "150,00");
    a.AdicionarDadosNFe().ChaveNFe = std::string(45, '1');
    b.LayoutRemessa = c400;
    b.DirArqRemessa = dir_;
    EXPECT_NE(MensagemDoErro([&] { b.GerarRemessa(1); }), "sem erro");
    EXPECT_TRUE(rtl::FindFiles(dir_, "*").empty()) << "nenhum arquivo";
}

TEST_F(Industrial, Retorno400) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(47, E("EMPRESA X", 30)).Em(77, "604").Em(95, "210524");
    Linha d(400, '0');
    d.Em(1, "102").Em(4, "11222333000181").Em(18, E("CED123", 20)).Em(38, E("SEU-1", 25)).Em(63, "0000012345");
    d.Em(83, "110").Em(108, "1").Em(109, "16").Em(111, "210524").Em(117, E("NF123", 10)).Em(147, "200524");
    d.Em(153, D("15075", 13)).Em(174, "02").Em(254, D("15075", 13)).Em(378, "AAZZ7 ").Em(386, "220524");
    const std::string fim = Linha(400).Em(1, "9").s + "\r\n";
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim);
    EXPECT_EQ(b.DataArquivo, EncodeDate(2024, 5, 21));
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 202);
    EXPECT_EQ(t.GetNossoNumero(), "0000012345");
    EXPECT_EQ(t.GetCarteira(), "110");
    EXPECT_EQ(t.SeuNumero, E("SEU-1", 25));
    EXPECT_EQ(t.EspecieDoc, "NP");
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20));
    EXPECT_EQ(t.ValorRecebido, rtl::StrToCurr("150,75"));
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    ASSERT_EQ(t.DescricaoMotivoRejeicaoComando().Count(), 3);
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], "AA - Serviço de cobrança inválido");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[1], "ZZ - Outros motivos");
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[2], "07 - Outros motivos");
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pJuridica);

    // A character that is not a digit at 108 stops the reading.
    Linha x = d;
    x.Em(108, "X");
    EXPECT_NE(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + x.s + "\r\n" + fim); }), "sem erro");
    Linha outro = h;
    outro.Em(77, "237");
    // The component refuses another bank's file first; the layout with its own words.
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, outro.s + "\r\n" + d.s + "\r\n" + fim); }),
              "Arquivo de retorno de banco diferente do Cedente");
    b.NomeArqRetorno = "r.ret";
    EXPECT_EQ(MensagemDoErro([&] { b.Banco.Layout().LerRetorno400({outro.s, d.s, fim}); }),
              "r.retnão é um arquivo de retorno do BCO INDUSTRIAL");
    b.Cedente.CodigoCedente = "OUTRO";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim); }),
              "O Código de cedente do arquivo " + E("CED123", 20) + " não é o mesmo do componente OUTRO.");
    // Unless the component takes the beneficiary from that same line.
    b.LeCedenteRetorno = true;
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim);
    EXPECT_EQ(b.Cedente.CodigoCedente, "CED123");
    EXPECT_EQ(b.Cedente.Nome, "EMPRESA X");
}

TEST_F(Industrial, Tabelas) {
    auto& l = b.Banco.Layout();
    struct {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char* texto;
    } casos[] = {{20, 201, "19-Confirma Recebimento de Ordem de Protesto"},
                 {97, 169, "96, 97 e 98-Tarifas - Mês Anterior"},
                 {2, 246, "02–Entrada Confirmada"},
                 {7, 302, "Outras ocorrências"}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    EXPECT_EQ(l.CodMotivoToDescricao(126, "AA"), "AA - Outros motivos");
    EXPECT_EQ(l.CodMotivoToDescricao(126, "06"), "06 - Solicitação de baixa para título não registrado no sistema");
    EXPECT_EQ(l.CodMotivoToDescricao(247, "AB"), "AB - Serviço de \"0\" ou \"5\" e banco cobrador <> zeros");
    EXPECT_EQ(l.CodMotivoToDescricao(247, "36"), "36 - Valor de permanência (mora) não numérico ");
    EXPECT_EQ(l.CodMotivoToDescricao(205, "01"), "");
    EXPECT_EQ(l.TipoOcorrenciaToCod(246), "");
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(0), "01");
}

}  // namespace
