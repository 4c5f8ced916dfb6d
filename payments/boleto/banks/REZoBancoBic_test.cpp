// The Bic layout: bank 237 titles remitted to "320", "BICBANCO".
#include "payments/boleto/banks/REZoBancoBic.h"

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

// Each test starts with a configured beneficiary and no titles. The modality, code and account
// values are chosen so that every part can be told apart in the composed strings.
class Bic : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        // Selects the layout under test; Layout() relies on this choice.
        b.Banco.SetTipoCobranca(cobBicBanco);
        PreencherBeneficiario(b.Cedente, "1234", "5", "12345", "6", "Comercio Avila Ltda");
        // All three characters count: the nosso número takes "23", while the remittance digit and
        // the header take "123".
        b.Cedente.Modalidade = "123";
        b.Cedente.CodigoCedente = "456";
        b.Cedente.CodigoTransmissao = "9876543210";
        b.Cedente.ResponEmissao = tbCliEmite;
    }
    // The title belongs to b's list, so tests can change it through the reference or reach it
    // again by index.
    TREZoTitulo& Titulo(const std::string& nn) {
        TREZoTitulo& t = TituloComSacado(b, "09", nn, "100,00");
        t.SeuNumero = "NF123";
        return t;
    }
    // The cast to a reference throws std::bad_cast if another layout was selected, which fails the
    // test instead of reading the wrong class.
    TREZoBancoBic& Layout() { return dynamic_cast<TREZoBancoBic&>(b.Banco.Layout()); }
    std::vector<std::string> Remessa(const std::string& nome) {
        rtl::TMemoryStream m;
        // Remittance number 7 is what the header check later expects as "0000007".
        b.GerarRemessaStream(7, m);
        // The size is passed explicitly, so the text does not depend on a terminating zero in the
        // buffer.
        std::string texto(m.Memory(), static_cast<size_t>(m.Size()));
        rtl::teste::GuardarAmostra("boleto/bic", nome + "-cnab400.rem", texto);
        return Registros(texto);
    }
    TREZoBoleto b;
};

TEST_F(Bic, DigitosCodigoDeBarrasECamposImpressos) {
    // The numbers are picked by remainder. For the printed digit, 1 leaves 3, 14 leaves 1 and
    // gives "P", and 5 leaves 0. For the remittance digit they leave 2, 0 and 10, and 6 leaves 1.
    // A null digit skips the first check.
    struct Caso {
        const char *nn, *digito, *remessa;
    } casos[] = {{"1", "8", "9"}, {"14", "P", "1"}, {"5", "0", "1"}, {"6", nullptr, "0"}};
    for (const auto& c : casos) {
        TREZoTitulo& t = Titulo(c.nn);
        if (c.digito) {
            EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digito) << c.nn;
        }
        EXPECT_EQ(Layout().CalcularDigitoRemessa(t), c.remessa) << c.nn;
    }
    // Back to the first title, number 1, whose printed digit is 8.
    TREZoTitulo& t = *b.ListadeBoletos[0];
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "09/23456000001-8");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234-5/0012345-6");
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    ASSERT_EQ(cb.size(), 44u);
    EXPECT_EQ(cb.substr(0, 4), "2379");
    // The free field starts after 19 digits of the barcode. Its parts are 4 + 2 + 2 + 3 + 6 + 7 +
    // 1 = 25 digits, written apart here to show where each one lies.
    EXPECT_EQ(cb.substr(19), "1234" "09" "23" "456" "000001" "0012345" "0");
    // A beneficiary code that makes the free field other than 25 digits refuses the title.
    b.Cedente.CodigoCedente = "4567";
    // The four-digit code brings the sum to 26.
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
}

// Three titles cover the three ways to fill the instructions: protest, movement 31, and the
// title's own instructions. They also cover a guarantor with a CNPJ, none, and one with a CPF.
TEST_F(Bic, Remessa400DoisRegistrosPorTitulo) {
    TREZoTitulo& a = Titulo("1");
    a.SetDataProtesto(a.GetVencimento() + 10);
    a.PercentualMulta = rtl::Currency::FromDouble(2.0);
    a.ValorMoraJuros = rtl::Currency::FromDouble(0.15);
    // The trailing blank checks that the species is trimmed before the lookup; it must still
    // become "01".
    a.EspecieDoc = "DM ";
    TREZoSacadoAvalista& av = a.Sacado().SacadoAvalista();
    av.NomeAvalista = "Garantidora Sul";
    av.CNPJCPF = "11.444.777/0001-61";
    TREZoTitulo& o = Titulo("2");
    o.OcorrenciaOriginal.Tipo = oc::toRemessaOutrasOcorrencias;   // movement 31
    o.EspecieDoc = "DMI";
    TREZoTitulo& i = Titulo("3");
    i.SetDataProtesto(i.GetVencimento());
    i.Instrucao1 = "6";
    i.Sacado().SacadoAvalista().NomeAvalista = "Avalista";
    i.Sacado().SacadoAvalista().CNPJCPF = "111.444.777-35";
    const auto r = Remessa("tres-titulos");
    // Header, two records for each of three titles, and trailer: 1 + 6 + 1.
    ASSERT_EQ(r.size(), 8u);
    for (const auto& l : r) EXPECT_EQ(l.size(), 400u);
    ConferirLayout(r[0], {{1, 11, "01REMESSA02"}, {12, 15, E("COBRANCA", 15)}, {27, 10, "9876543210"},
                          {37, 7, B(7)}, {44, 3, "123"}, {47, 30, E("COMERCIO AVILA LTDA", 30)}, {77, 3, "320"},
                          {80, 15, E("BICBANCO", 15)}, {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())},
                          {101, 5, "01600"}, {106, 3, "BPI"}, {109, 7, "0000007"}, {116, 279, B(279)},
                          {395, 6, "000001"}},
                   "header");
    // The block shared by both records of the first title. "0000019" is the number 000001 followed
    // by its remittance digit 9. The record kind must stay first in the list, because it is
    // replaced by index further down.
    const std::vector<quarv::teste::Campo> inicio = {{1, 1, "1"}, {2, 2, "02"}, {4, 15, "011222333000181"},
                                       {19, 10, "9876543210"}, {29, 9, B(9)}, {38, 25, B(25)}, {63, 1, "0"},
                                       {64, 7, "0000019"}, {71, 37, B(37)}};
    std::vector<quarv::teste::Campo> d1 = inicio;
    for (const quarv::teste::Campo& c : std::vector<quarv::teste::Campo>{
             {108, 1, "4"}, {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"},
             {127, 13, D("10000", 13)}, {140, 3, "320"}, {143, 5, "00900"}, {148, 2, "01"}, {150, 1, "N"},
             {151, 6, "010524"}, {157, 4, "0700"}, {161, 13, D("15", 13)}, {174, 6, Z(6)}, {180, 13, Z(13)},
             {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"}, {221, 15, "000012345678909"},
             {236, 40, E(L1("JOSÉ DA SILVA"), 40)}, {276, 40, E("RUA A 10", 40)}, {316, 12, E("CENTRO", 12)},
             {328, 8, "88000100"}, {336, 15, E(L1("FLORIANÓPOLIS"), 15)}, {351, 2, "SC"}, {353, 1, "2"},
             {354, 6, "210524"}, {360, 13, D("200", 13)}, {373, 19, B(19)}, {392, 2, "10"}, {394, 1, "9"},
             {395, 6, "000002"}})
        d1.push_back(c);
    ConferirLayout(r[1], d1, "registro 1");
    std::vector<quarv::teste::Campo> d2 = inicio;
    // Only the record kind changes; the rest of the shared block must come out equal in the second
    // record.
    d2[0].valor = "2";
    for (const quarv::teste::Campo& c : std::vector<quarv::teste::Campo>{{108, 40, E(L1("JOSÉ DA SILVA"), 40)}, {148, 2, "02"},
                                             {150, 15, "011444777000161"}, {165, 40, B(40)}, {205, 190, B(190)},
                                             {395, 6, "000003"}})
        d2.push_back(c);
    // The guarantor's 14 digits give kind "02" and are zero filled to 15.
    ConferirLayout(r[2], d2, "registro 2");
    // Movement 31 without a protest: instructions 9999, no protest days; a
    // three-letter species is cut to its field.
    ConferirCampos(r[3], {{64, "0000027"}, {109, "31"}, {148, "DM"}, {157, "9999"}, {392, "  9000004"}}, "título 2");
    // Without a guarantor the kind is blank, yet the document field is still 15 zeros.
    ConferirCampos(r[4], {{148, "  000000000000000"}, {395, "000005"}}, "título 2 sem avalista");
    // A protest date on the due date writes no protest: instructions 1 and 2.
    ConferirCampos(r[5], {{157, "0600"}, {392, "  9"}}, "título 3");
    // Eleven digits give kind "01", then four zeros fill the document to 15.
    ConferirCampos(r[6], {{148, "01000011144477735"}}, "título 3 avalista pessoa física");
    ConferirLayout(r[7], {{1, 1, "9"}, {2, 393, B(393)}, {395, 6, "000008"}}, "trailer");
    // The titles keep what they had.
    EXPECT_EQ(a.EspecieDoc, "DM ");
    // Padding the instruction to "06" and translating the species work on copies, so generating a
    // file must leave the title as it was.
    EXPECT_EQ(i.Instrucao1, "6");
}

TEST_F(Bic, RecusasDaRemessa) {
    TREZoTitulo& a = Titulo("1");
    // One hundred days need three digits where the record has two.
    a.SetDataProtesto(a.GetVencimento() + 100);
    rtl::TMemoryStream m;
    try {
        b.GerarRemessaStream(1, m);
        // Reached only if no exception came; it ends the test at once.
        FAIL();
    } catch (const EREZoBoleto& e) {
        EXPECT_EQ(e.Message(), MensagemDiasExcedidos("000001", "protesto"));
    }
    // An unset due date or document date is zeros, never the calendar's day 0.
    a.SetDataProtesto(0);
    // The protest date is cleared first, otherwise the same title would still be refused for its
    // days.
    a.SetVencimento(0);
    a.DataDocumento = 0;
    const auto r = Remessa("sem-datas");
    ConferirCampos(r[1], {{121, Z(6)}, {151, Z(6)}, {354, Z(6)}}, "datas");
}

TEST_F(Bic, TabelasDeCodigos) {
    auto& l = b.Banco.Layout();
    // Each row goes from code to kind and back to code and text. Code 99 shares kind 247 with code
    // 3, so the way back gives "03". Row 35 takes its kind from the layout, so it tests the way
    // back and the text. The unknown 77 ends in the general kind, code "01" and no text.
    struct Ocorrencia {
        int codigo;
        TREZoTipoOcorrencia tipo;
        const char *volta, *texto;
    } ocorrencias[] = {
        {2, 246, "02", "02-Entrada Confirmada"}, {99, 247, "03", "03-Entrada Rejeitada"},
        {35, l.CodOcorrenciaToTipo(35), "35", "35-Desagendamento do débito automático"},
        {77, oc::toRetornoOutrasOcorrencias, "01", ""},
    };
    for (const auto& o : ocorrencias) {
        EXPECT_EQ(l.CodOcorrenciaToTipo(o.codigo), o.tipo) << o.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToCod(o.tipo), o.volta) << o.codigo;
        EXPECT_EQ(l.TipoOcorrenciaToDescricao(o.tipo), o.texto) << o.codigo;
    }
    // Reasons without a text show the number with at least two digits: 5 becomes "05", while 123
    // keeps its three.
    struct Motivo {
        TREZoTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } motivos[] = {
        {118, 5, "05 - Outros Motivos"},
        {999, 123, "123 - Outros Motivos"},
        {126, 77, "70-Transferencia para desconto nao permitido para a carteira"},
        {120, 10, "10=Baixa comandada pelo cliente"},
        {247, 7, "Agencia\\Conta\\Digito invalido"},
        {173, 110, "110-Tarifa reg/pagto Bradesco Expresso"},
    };
    for (const auto& m : motivos) EXPECT_EQ(l.CodMotivoRejeicaoToDescricao(m.tipo, m.codigo), m.texto) << m.codigo;
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(oc::toRemessaBaixar), "02");
    EXPECT_EQ(l.TipoOcorrenciaToCodRemessa(oc::toRemessaDispensarJuros), "01");
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(31), oc::toRemessaOutrasOcorrencias);
    EXPECT_EQ(l.CodOcorrenciaRemessaToTipo(1), oc::toRemessaRegistrar);
}

// Returns go through the engine's reader, which takes the layout's own bank
// number (237), not the "320" of the remittance.
TEST_F(Bic, RetornoPeloLeitorDoMotor) {
    b.LeCedenteRetorno = true;
    // Builds a header, one detail and a trailer, with the bank number at position 77 as the part
    // that varies.
    auto retorno = [&](const std::string& banco) {
        std::string t;
        t += Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, D("456", 20)).Em(47, "COMERCIO AVILA LTDA")
                 .Em(77, banco).Em(95, "200524").Em(109, "00042").Em(395, "000001").s + "\r\n";
        // Filled with zeros instead of blanks, so the numeric fields not set here hold digits.
        t += Linha(400, '0').Em(1, "102").Em(4, "11222333000181").Em(38, E("NF123", 25)).Em(109, "99")
                 .Em(111, "200524").Em(117, E("NF123", 10)).Em(395, "000002").s + "\r\n";
        t += Linha(400).Em(1, "9").Em(395, "000003").s + "\r\n";
        rtl::TMemoryStream m;
        m.WriteString(t);
        b.LerRetorno(&m);
    };
    retorno("237");
    // No title was added beforehand, so the one counted here came from the file.
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    // The detail carries code 99, which this layout turns into kind 247 and describes with the
    // text of code 03.
    EXPECT_EQ(b.ListadeBoletos[0]->OcorrenciaOriginal.Tipo, 247);
    EXPECT_EQ(b.ListadeBoletos[0]->OcorrenciaOriginal.Descricao(), "03-Entrada Rejeitada");
    b.LeCedenteRetorno = false;
    EXPECT_THROW(retorno("320"), EREZoBoleto);
}

}  // namespace
