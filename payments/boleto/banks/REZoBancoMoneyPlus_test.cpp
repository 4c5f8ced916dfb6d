// The Money Plus layout (bank 274) on Bradesco's scheme.
#include "payments/boleto/banks/REZoBancoBradescoMoneyPlus.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Streams.h"
#include "platform/rtl/TempFolderTest.h"
#include "platform/rtl/testing/Amostras.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;
using rtl::EncodeDate;

namespace {

// Drives the layout through TREZoBoleto alone. Format, file version and the title's fields have to
// be set before a remittance is generated, because the record set depends on them.
class MoneyPlus : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobMoneyPlus);
        PreencherBeneficiario(b.Cedente, "1234", "5", "56789", "0", "Comercio Avila Ltda");
        b.Cedente.CodigoCedente = "4567890";
        b.Cedente.ResponEmissao = tbCliEmite;
    }
    // Adds a title of 100,00 in carteira 9 to the fixture's boleto and replaces the helper's own
    // control number with "NF123", the text expected at 38 of the detail.
    TREZoTitulo& Titulo(const std::string& nn) {
        TREZoTitulo& t = TituloComSacado(b, "9", nn, "100,00");
        t.SeuNumero = "NF123";
        return t;
    }
    // Fills the guarantor as a company with a full address. How much of it reaches the file
    // depends on the format and version: name and CNPJ in the version 84 detail, the address in
    // record 7 of version 2.
    static void Avalista(TREZoTitulo& t, const std::string& nome) {
        TREZoSacadoAvalista& av = t.Sacado().SacadoAvalista();
        av.Pessoa = pJuridica;
        av.NomeAvalista = nome;
        av.CNPJCPF = "11.444.777/0001-61";
        av.Logradouro = "Av. Central";
        av.CEP = "01310-100";
        av.Cidade = "São Paulo";
        av.UF = "SP";
    }
    // Generates file number 7 in memory, keeps a sample of it and returns its records. The
    // sample's suffix comes from LayoutRemessa at the time of the call, so a test that wants
    // another format sets it first.
    std::vector<std::string> Remessa(const std::string& nome) {
        rtl::TMemoryStream m;
        b.GerarRemessaStream(7, m);
        // Built with an explicit size, so the text does not depend on a terminating zero in the
        // stream's memory.
        std::string texto(m.Memory(), static_cast<size_t>(m.Size()));
        rtl::teste::GuardarAmostra("boleto/moneyplus",
                                   nome + (b.LayoutRemessa == c240 ? "-cnab240" : "-cnab400") + ".rem", texto);
        return Registros(texto);
    }
    TREZoBoleto b;
};

TEST_F(MoneyPlus, CamposEEspecies) {
    TREZoTitulo& t = Titulo("2");
    EXPECT_EQ(b.Banco.Numero(), 274);
    EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), "P");   // Bradesco's digit
    // The carteira is filled to two digits and the number to eleven. The digit comes from
    // "0900000000002" with weights 2 to 7 from the right: 2×2 + 9×7 = 67, remainder 1 modulo 11,
    // which Bradesco writes as "P".
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "09/00000000002-P");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234 / 56789-0");
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t).substr(0, 4), "2749");
    // The code for one document kind depends on format and version: "DM" is "02" in version 84 but
    // "01" in version 2. An unknown kind such as "XX" gives an empty code.
    struct Caso {
        TREZoLayoutRemessa formato;
        int versao;
        const char *especie, *codigo;
    } casos[] = {
        {c400, 84, "DM", "02"}, {c400, 84, "BP", "32"}, {c400, 84, "OU", "99"}, {c400, 84, "XX", ""},
        {c400, 3, "PF", "23"},  {c400, 2, "DM", "01"},  {c400, 2, "NP", "02"},  {c240, 84, "DM", "02"},
    };
    auto& l = b.Banco.Layout();
    for (const auto& c : casos) {
        b.LayoutRemessa = c.formato;
        // Format and version are set before each lookup, since both choose the table; the kind and
        // version in the message tell which row failed.
        b.Banco.SetLayoutVersaoArquivo(c.versao);
        t.EspecieDoc = c.especie;
        EXPECT_EQ(l.GetCodigoEspecieDocumento(t), c.codigo) << c.especie << " " << c.versao;
    }
}

TEST_F(MoneyPlus, Remessa400Versao84ComAvalista) {
    TREZoTitulo& a = Titulo("123");
    // 2% appears in the detail as the flag "2" at 66 followed by "0200".
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.15);
    // Two texts, since record 2 begins with the second one; a title with a single text would not
    // show that.
    a.Mensagem().Add("Linha um");
    a.Mensagem().Add("Não receber após o vencimento");
    Avalista(a, "ABC");
    // A kind without a code leaves blanks at 148-149 of the detail instead of stopping the file.
    a.EspecieDoc = "XX";
    const auto r = Remessa("versao84");
    ASSERT_EQ(r.size(), 4u);   // header, 1, 2, trailer: no record 7
    ConferirCampos(r[0], {{1, "01REMESSA01"}, {77, "274"}, {80, E("MONEYPLUS", 15)}}, "header");
    // Covers all 400 positions. The guarantor fits inside this record, with type, CNPJ and name
    // from 335 on, which is why no separate guarantor record follows in this version.
    ConferirLayout(r[1], {{1, 1, "1"}, {2, 19, Z(19)}, {21, 1, "0"}, {22, 3, "009"}, {25, 5, "01234"},
                          {30, 7, "0056789"}, {37, 1, "0"}, {38, 15, E("NF123", 15)}, {53, 10, B(10)},
                          {63, 3, "000"}, {66, 1, "2"}, {67, 4, "0200"}, {71, 11, "00000000123"}, {82, 1, "9"},
                          {83, 10, Z(10)}, {93, 1, "2"}, {94, 1, "N"}, {95, 10, B(10)}, {105, 1, " "}, {106, 1, "2"},
                          {107, 2, B(2)}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
                          {127, 13, D("10000", 13)}, {140, 8, Z(8)}, {148, 2, B(2)}, {150, 1, "N"},
                          {151, 6, "010524"}, {157, 4, "0000"}, {161, 13, D("15", 13)}, {174, 6, Z(6)},
                          {180, 13, Z(13)}, {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"},
                          {221, 14, "00012345678909"}, {235, 40, E(L1("JOSÉ DA SILVA"), 40)},
                          {275, 40, E("RUA A 10 AP 1", 40)}, {315, 12, B(12)}, {327, 8, "88000100"},
                          {335, 1, "2"}, {336, 14, "11444777000161"}, {350, 40, E("ABC", 40)}, {390, 5, B(5)},
                          {395, 6, "000002"}},
                   "detalhe 1");
    // The second message goes out in upper case with its accents removed, while the payer's name
    // in the detail keeps its own.
    ConferirCampos(r[2], {{1, "2"}, {2, E(L1("NAO RECEBER APOS O VENCIMENTO"), 80)}, {395, "000003"}}, "mensagens 2");
    ConferirCampos(r[3], {{1, "9"}, {395, "000004"}}, "trailer");
    // The title keeps its own texts.
    EXPECT_EQ(a.Mensagem()[1], "Não receber após o vencimento");
}

TEST_F(MoneyPlus, Remessa400Versoes2E3) {
    // The version decides which records follow the detail, so it is set before the file is
    // generated.
    b.Banco.SetLayoutVersaoArquivo(2);
    TREZoTitulo& a = Titulo("123");
    a.Mensagem().Add("Primeira linha");
    Avalista(a, "Garantidora Sul");
    auto r = Remessa("versao2");
    ASSERT_EQ(r.size(), 4u);   // header, 1, 7, trailer
    // In version 2 positions 335-394 carry the first message, the space that version 84 gives to
    // the guarantor.
    ConferirCampos(r[1], {{63, "274"}, {93, "  "}, {107, "01"}, {157, B(4)}, {335, E("PRIMEIRA LINHA", 60)}},
                   "detalhe versão 2");
    // The guarantor's address moves to record 7, which repeats carteira, agency, account and
    // number to tie it to its title. The digit of 123 is 9: 3×2 + 2×3 + 1×4 + 9×7 = 79, remainder
    // 2, and 11 - 2 = 9.
    ConferirLayout(r[2], {{1, 1, "7"}, {2, 45, E("AV. CENTRAL", 45)}, {47, 8, "01310100"},
                          {55, 20, E(L1("SÃO PAULO"), 20)}, {75, 2, "SP"}, {77, 290, B(290)}, {367, 3, "009"},
                          {370, 5, "01234"}, {375, 7, "0056789"}, {382, 1, "0"}, {383, 11, "00000000123"},
                          {394, 1, "9"}, {395, 6, "000003"}},
                   "avalista 7");

    // The same title goes out again, now with a second message. The guarantor is still filled in,
    // yet this version writes no record 7.
    b.Banco.SetLayoutVersaoArquivo(3);
    a.Mensagem().Add("Segunda linha");
    r = Remessa("versao3");
    ASSERT_EQ(r.size(), 5u);   // header, 1, 2 (base), 2 (second), trailer
    ConferirCampos(r[2], {{1, "2"}, {2, E("SEGUNDA LINHA", 80)}, {395, "000003"}}, "mensagens 2");
    // The second record 2 takes both messages from the start and adds the payer's number,
    // district, state and city, so the first text is not lost when the base record begins with the
    // second.
    ConferirLayout(r[3], {{1, 1, "2"}, {2, 80, E("PRIMEIRA LINHA", 80)}, {82, 80, E("SEGUNDA LINHA", 80)},
                          {162, 160, B(160)}, {322, 6, E("10", 6)}, {328, 20, E("CENTRO", 20)}, {348, 2, "SC"},
                          {350, 30, E(L1("FLORIANÓPOLIS"), 30)}, {380, 15, B(15)}, {395, 6, "000004"}},
                   "segunda mensagem 2");
}

TEST_F(MoneyPlus, Remessa240TresSegmentosPorTitulo) {
    // Set before Remessa, which would otherwise write the CNAB 400 file.
    b.LayoutRemessa = c240;
    TREZoTitulo& a = Titulo("123");
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.TipoDesconto2 = 1;   // no second discount in this layout
    a.ValorDesconto2 = rtl::StrToCurr("3,00");
    a.DataDesconto2 = EncodeDate(2024, 5, 10);
    Avalista(a, "Garantidora Sul");
    // A second title shows that segment numbers continue from one title to the next.
    Titulo("2");
    const auto r = Remessa("dois-titulos");
    // File header, batch header, three segments for each of two titles, batch trailer and file
    // trailer: 2 + 6 + 2 = 10.
    ASSERT_EQ(r.size(), 10u);
    ConferirCampos(r[0], {{1, "27400000"}, {103, E("MONEYPLUS", 30)}, {164, "084"}, {167, "06250"}}, "header");
    const char* segmentos[] = {"00001P", "00002Q", "00003R", "00004P", "00005Q", "00006R"};
    // The segments start at index 2, after the two headers, and run from 00001 to 00006 without
    // starting again at the second title.
    for (int i = 0; i < 6; ++i) ConferirCampos(r[2 + i], {{1, "27400013"}, {9, segmentos[i]}}, segmentos[i]);
    // Segment Q carries the payer. The title has a guarantor, but the fields from 154 on are
    // expected as zeros and blanks.
    ConferirLayout(r[3], {{1, 3, "274"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00002"}, {14, 1, "Q"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "1"}, {19, 15, "000012345678909"},
                          {34, 40, E(L1("José da Silva"), 40)}, {74, 40, E("Rua A 10 ap 1", 40)},
                          {114, 15, E("Centro", 15)}, {129, 8, "88000100"}, {137, 15, E(L1("Florianópolis"), 15)},
                          {152, 2, "SC"}, {154, 1, "0"}, {155, 15, Z(15)}, {170, 40, B(40)}, {210, 3, "000"},
                          {213, 28, B(28)}},
                   "Q");
    // Segment R carries the fine: type "2", 21/05/2024 as the day after the due date, and 2% as
    // 200 in fifteen digits. The discount fields before it stay at zero although the title has a
    // second discount filled in.
    ConferirLayout(r[4], {{1, 3, "274"}, {4, 4, "0001"}, {8, 1, "3"}, {9, 5, "00003"}, {14, 1, "R"}, {15, 1, " "},
                          {16, 2, "01"}, {18, 1, "0"}, {19, 8, Z(8)}, {27, 15, Z(15)}, {42, 1, "0"}, {43, 8, Z(8)},
                          {51, 15, Z(15)}, {66, 1, "2"}, {67, 8, "21052024"}, {75, 15, D("200", 15)},
                          {90, 10, B(10)}, {100, 40, B(40)}, {140, 40, B(40)}, {180, 20, B(20)}, {200, 8, Z(8)},
                          {208, 3, Z(3)}, {211, 5, Z(5)}, {216, 1, " "}, {217, 12, Z(12)}, {229, 1, " "},
                          {230, 1, " "}, {231, 1, "3"}, {232, 9, B(9)}},
                   "R");
    // The batch count includes its own header and trailer, 6 + 2 = 8, while the file trailer
    // counts all ten records.
    ConferirCampos(r[8], {{1, "27400015"}, {18, "000008"}}, "trailer do lote");
    ConferirCampos(r[9], {{1, "27499999"}, {24, "000010"}}, "trailer do arquivo");
}

TEST_F(MoneyPlus, MotivosEOcorrencias) {
    auto& l = b.Banco.Layout();
    // The same reason code reads differently by occurrence: 46 has one text under type 106 and
    // another under 247. A pair without a text gives the code in at least two digits and "Outros
    // Motivos", so 5 becomes "05".
    struct Caso {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } casos[] = {
        {106, 99, "99 - Outros Motivos"},
        {118, 5, "05 - Outros Motivos"},
        {106, 46, "46-Tipo/número de inscrição do sacado inválidos"},
        {247, 46, "Tipo/numero inscricao sacado invalido"},
        {247, 8, "Nosso numero invalido"},   // Bradesco's text
        {217, 116, "116-Sacado aceita/reconhece o faturamento"},
        {999, 116, "116 - Outros Motivos"},
    };
    for (const auto& c : casos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(c.tipo, c.codigo), c.texto) << c.codigo;
    // The lookup that takes the reason as text gives nothing for 46, although the numeric one
    // above knows it under the same type.
    EXPECT_EQ(l.CodMotivoToDescricao(106, "46"), "");
    // The format is changed before each pair of lookups, so that code to type and type to text run
    // under the same one.
    b.LayoutRemessa = c240;
    const TREZoTipoOcorrencia t43 = l.CodOcorrenciaToTipo(43);
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(t43), "43-Confirmação da Alteração dos Dados do Sacador/Avalista");
    b.LayoutRemessa = c400;
    EXPECT_EQ(l.TipoOcorrenciaToDescricao(l.CodOcorrenciaToTipo(2)), "02-Entrada Confirmada");
}

}  // namespace
