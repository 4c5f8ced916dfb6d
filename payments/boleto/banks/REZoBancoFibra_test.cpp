// The Banco Fibra layout: digit, free field, printed fields, the CNAB 400
// remittance with its NF-e and guarantor records, the return and the tables.
#include "payments/boleto/banks/REZoBancoFibra.h"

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

// Each test gets a fresh fixture, so titles and settings put into b do not reach the next one.
class Fibra : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        // The layouts are registered before the bank type is chosen on the next lines. Both check
        // digits of the beneficiary are left empty, which this bank accepts.
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoFibra);
        PreencherBeneficiario(b.Cedente, "1234", "", "123456789", "");
        b.Cedente.CodigoCedente = "FIB1";
        b.Cedente.Operacao = "1234567";
    }
    TREZoBoleto b;
};

TEST_F(Fibra, DigitoCampoLivreECampos) {
    TREZoTitulo& t = TituloComSacado(b, "D", "12345", "150,75");
    // Reads as agency 1234, carteira 110 for "D", operation 1234567, number 0000012345 and digit
    // 8, 25 digits in all. The same 8 closes the printed number below.
    EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(t), "1234110123456700000123458");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "110/0000012345-8");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234/123456789");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagavel em toda rede bancaria");
    TREZoTitulo& seis = TituloComSacado(b, "6", "12345", "150,75");
    // Positions 5 to 7 of the free field hold the carteira, so this pins the change of "6" into
    // 121.
    EXPECT_EQ(b.Banco.Layout().MontarCampoLivre(seis).substr(4, 3), "121");
    EXPECT_EQ(b.Banco.Layout().OrientacoesBanco[0], "TÍTULO CEDIDO AO BANCO FIBRA SA A SER PAGO APENAS POR ESTE BOLETO.");
}

// Three titles cover the branches of the detail: one with a fixed penalty, invoices and a
// guarantor, one write-off with a percentage penalty, and one with an old discount date.
TEST_F(Fibra, Remessa400ComNotasEAvalista) {
    TREZoTitulo& a = TituloComSacado(b, "D", "12345", "150,00");
    // Lower case on purpose: the record must show "01" while the title keeps "dm", which the last
    // check of this test confirms.
    a.EspecieDoc = "dm";
    a.PercentualMulta = rtl::Currency::FromDouble(5);
    a.MultaValorFixo = true;
    // Three days after the due date gives the "03" expected at column 104.
    a.DataMulta = a.GetVencimento() + 3;
    TREZoSacadoAvalista& av = a.Sacado().SacadoAvalista();
    av.CNPJCPF = "11.222.333/0001-81";
    av.Pessoa = pJuridica;
    av.NomeAvalista = "Avalista Ltda";
    av.Logradouro = "Rua B";
    av.Numero = "20";
    av.Bairro = "Kobrasol";
    av.CEP = "88100-000";
    av.Cidade = "Sao Jose";
    av.UF = "SC";
    // Four invoices, because a type 4 record holds three: the fourth forces a second record with
    // two empty blocks.
    for (int i = 1; i <= 4; ++i) {
        TREZoDadosNFe& n = a.AdicionarDadosNFe();
        n.NumeroNFe = "nf" + std::to_string(i);
        n.ValorNFe = rtl::StrToCurr("37,50");
        n.DataEmissaoNFe = EncodeDate(2024, 4, 30);
        n.ChaveNFe = std::to_string(i);
    }
    TREZoTitulo& c = TituloComSacado(b, "121", "12346", "10,00");
    // "DMI" is not in the species table, so its text goes into the two-column field and is cut to
    // "DM"; the "N" after it in the expected "DMN" is the acceptance field.
    c.EspecieDoc = "DMI";
    c.OcorrenciaOriginal.Tipo = oc::toRemessaBaixar;
    c.PercentualMulta = rtl::Currency::FromDouble(2);
    TREZoTitulo& d = TituloComSacado(b, "112", "12347", "10,00");
    // The day before the 2000 limit. The date must turn to zeros while the discount of 1,00 is
    // still written.
    d.DataDesconto = EncodeDate(1999, 12, 31);
    d.ValorDesconto = rtl::StrToCurr("1,00");
    b.LayoutRemessa = c400;
    // The remittance is generated twice from the same titles. Both runs must give the same
    // records, so generation may not leave anything behind in the titles or in the numbering.
    for (int vez = 0; vez < 2; ++vez) {
        const auto r = Registros(RemessaComAmostra(b, "boleto/fibra", vez ? "fibra-de-novo" : "fibra"));
        // Header, first detail, two invoice records, guarantor, two more details and trailer.
        ASSERT_EQ(r.size(), 8u);
        for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
        ConferirLayout(r[0],
                       {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("FIB1", 20)},
                        {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "224"}, {80, 15, E("FIBRA", 15)},
                        {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)},
                        {395, 6, "000001"}},
                       "cabeçalho");
        // The penalty shows as "2" for a fixed amount followed by 500, which is 5,00 in cents.
        ConferirLayout(r[1],
                       {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, E("FIB1", 20)},
                        {38, 25, E("NF123", 25)}, {63, 11, "00000123458"}, {74, 13, Z(13)}, {87, 3, B(3)},
                        {90, 1, "2"}, {91, 13, D("500", 13)}, {104, 2, "03"}, {106, 2, B(2)}, {108, 1, "D"},
                        {109, 2, "01"}, {111, 10, E("SEU-1", 10)}, {121, 6, "200524"}, {127, 13, D("15000", 13)},
                        {140, 3, "224"}, {143, 4, "0000"}, {147, 1, "0"}, {148, 2, "01"}, {150, 1, "N"},
                        {151, 6, "010524"}, {157, 4, "0000"}, {161, 13, Z(13)}, {174, 6, Z(6)}, {180, 13, Z(13)},
                        {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                        {235, 30, E(L1("JOSÉ DA SILVA"), 30)}, {265, 10, B(10)}, {275, 40, E("RUA A 10 AP 1", 40)},
                        {315, 12, E("CENTRO", 12)}, {327, 8, "88000-10"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)},
                        {350, 2, "SC"}, {352, 30, E("AVALISTA LTDA", 30)}, {382, 10, B(10)}, {392, 2, "00"},
                        {394, 1, "0"}, {395, 6, "000002"}},
                       "detalhe");
        // One invoice takes 80 columns: number 15, amount 13, issue date 8 and key 44. Three of
        // them after the record type end at column 241.
        auto bloco = [](int i) {
            return E("NF" + std::to_string(i), 15) + D("3750", 13) + "30042024" + D(std::to_string(i), 44);
        };
        // An unused block has a blank number and zeros in its 65 numeric columns.
        const std::string vazio = B(15) + Z(65);
        ConferirLayout(r[2], {{1, 1, "4"}, {2, 80, bloco(1)}, {82, 80, bloco(2)}, {162, 80, bloco(3)},
                              {242, 153, B(153)}, {395, 6, "000003"}},
                       "notas 1 a 3");
        ConferirLayout(r[3], {{1, 1, "4"}, {2, 80, bloco(4)}, {82, 80, vazio}, {162, 80, vazio},
                              {242, 153, B(153)}, {395, 6, "000004"}},
                       "nota 4");
        // The sequence number 5 shows that the guarantor comes after both invoice records.
        ConferirLayout(r[4],
                       {{1, 1, "5"}, {2, 120, B(120)}, {122, 2, "02"}, {124, 14, "11222333000181"},
                        {138, 40, E("RUA B 20", 40)}, {178, 12, E("KOBRASOL", 12)}, {190, 8, "88100000"},
                        {198, 15, E("SAO JOSE", 15)}, {213, 2, "SC"}, {215, 180, B(180)}, {395, 6, "000005"}},
                       "avalista");
        // A percentage fine is code "1"; carteira 121 is "6"; an unknown species keeps its place.
        ConferirCampos(r[5], {{90, "1" + D("200", 13) + "00"}, {108, "602"}, {148, "DMN"}, {395, "000006"}},
                       "baixa");
        // A discount date before 2000 is zeros; carteira 112 is "1".
        ConferirCampos(r[6], {{108, "101"}, {174, Z(6) + D("100", 13)}, {395, "000007"}}, "desconto");
        ConferirLayout(r[7], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000008"}}, "trailer");
    }
    EXPECT_EQ(a.EspecieDoc, "dm") << "o título fica como estava";
}

TEST_F(Fibra, Cnab240Recusado) {
    TituloComSacado(b, "D", "12345", "150,00");
    b.LayoutRemessa = c240;
    b.DirArqRemessa = dir_;
    EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessa(1); }), "Não implementado CNAB240");
    // The refusal must come before any file is created, so the folder is still empty.
    EXPECT_TRUE(rtl::FindFiles(dir_, "*").empty()) << "nenhum arquivo";
}

TEST_F(Fibra, Retorno400) {
    Linha h(400);
    h.Em(1, "02RETORNO01COBRANCA").Em(27, E("FIB1", 20)).Em(47, E("EMPRESA X", 30)).Em(77, "224").Em(95, "210524");
    // The line starts filled with zeros, so numeric fields that are not set below read as zero.
    // Later calls overwrite earlier ones: the date at 119 replaces part of the text placed at
    // 117-126.
    Linha d(400, '0');
    d.Em(1, "101").Em(18, "4321").Em(22, D("987654321", 16)).Em(38, E("SEU-1", 25)).Em(63, "0000012345");
    // Code 03 makes this a refused record, so the text at 241 has to be read as a reason and not
    // as amounts.
    d.Em(83, "110").Em(90, "03").Em(111, "210524").Em(117, E("NF123", 10)).Em(119, "150524").Em(147, "200524");
    d.Em(153, D("15075", 13)).Em(166, "341").Em(169, "1234").Em(174, "DM").Em(241, E("MOTIVO X", 140));
    d.Em(386, "220524");
    // The reader drops the last line without looking at it, so without this trailer the detail
    // itself would be lost.
    const std::string fim = Linha(400).Em(1, "9").s + "\r\n";
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim);
    ASSERT_EQ(b.ListadeBoletos.size(), 1u);
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(t.OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(t.EspecieDoc, "01");
    EXPECT_EQ(t.GetVencimento(), EncodeDate(2024, 5, 20)) << "147-152 vence 119-124";
    EXPECT_EQ(t.DescricaoMotivoRejeicaoComando()[0], E("MOTIVO X", 140));
    // This bank fills the descriptions and leaves the list of reason codes empty.
    EXPECT_EQ(t.MotivoRejeicaoComando().Count(), 0);
    EXPECT_EQ(t.Liquidacao.Banco, 341);
    EXPECT_EQ(t.Liquidacao.Agencia, "1234");
    EXPECT_EQ(t.DataCredito, EncodeDate(2024, 5, 22));
    // Positions 2-3 "01": a person.
    EXPECT_EQ(b.Cedente.GetTipoInscricao(), pFisica);
    Linha zeros = d;
    zeros.Em(147, "000000");
    // With zeros at 147-152 the date of 119-124 must remain.
    LerRetornoTexto(b, h.s + "\r\n" + zeros.s + "\r\n" + fim);
    EXPECT_EQ(b.ListadeBoletos[0]->GetVencimento(), EncodeDate(2024, 5, 15));

    b.Cedente.CodigoCedente = "OUTRO";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim); }),
              "Convênio: FIB1 do arquivo não correspondem aos dados do Cedente!");
    // From the file its beneficiary code (the header's, which the details
    // repeat at 018-037): no agency and account are read from it.
    b.LeCedenteRetorno = true;
    // Taken before the reading, to prove that agency and account keep their values while name and
    // code come from the file.
    const std::string agencia = b.Cedente.GetAgencia(), conta = b.Cedente.GetConta();
    LerRetornoTexto(b, h.s + "\r\n" + d.s + "\r\n" + fim);
    EXPECT_EQ(b.Cedente.Nome, "EMPRESA X");
    EXPECT_EQ(b.Cedente.CodigoCedente, "FIB1");
    EXPECT_EQ(b.Cedente.GetAgencia(), agencia);
    EXPECT_EQ(b.Cedente.GetConta(), conta);
    EXPECT_EQ(b.ListadeBoletos[0]->GetCarteira(), "110");
}

TEST_F(Fibra, Tabelas) {
    auto& l = b.Banco.Layout();
    // Each kind reaches its text through the code that gives it.
    struct {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char* texto;
    } casos[] = {{2, 246, "02-Entrada Confirmada"}, {9, 127, "09-Baixa Automática"},
                 {99, 158, "99-Custas de protesto - Mês Anterior"}, {38, 256, ""}, {0, 218, ""}, {11, 218, ""}};
    for (const auto& c : casos) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(c.tipo), c.texto) << c.codigo;
    }
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(18), 11);
    // An unlisted movement code counts as a registration, and an unlisted kind is sent as "01".
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(5), 0);
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(11), "18");
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(26), "01");
}

}  // namespace
