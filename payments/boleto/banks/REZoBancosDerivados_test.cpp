/*
 * Runs the four derived layouts through a whole boleto and checks what each changes in the layout
 * it borrows. Remittances are generated in memory, split into records and compared column by
 * column, counting from 1. Return files are built by hand with the bank number as a parameter, so
 * the same text can be accepted or refused. The fixture's single boleto keeps its titles and
 * settings between steps of a test, so the order of those steps matters.
 */
#include "payments/boleto/banks/REZoBancosDerivados.h"

#include <gtest/gtest.h>

#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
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

class Derivados : public rtl::test::TempFolderTest {
protected:
    // May be called again within a test to move the same boleto to another bank, as the QI SCD and
    // UY3 test does.
    void Banco(TREZoTipoCobranca tipo, const std::string& agencia, const std::string& conta) {
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(tipo);
        PreencherBeneficiario(b.Cedente, agencia, "", conta, "6");
    }
    // Generates remittance number 4 and keeps the text as a sample. If generation throws, the
    // sample line is not reached, which is why the refused cases can pass the name "nao-gravada".
    std::vector<std::string> Remessa(const std::string& nome) {
        rtl::TMemoryStream m;
        b.GerarRemessaStream(4, m);
        const std::string texto(m.Memory(), static_cast<size_t>(m.Size()));
        rtl::teste::GuardarAmostra("boleto/itau", nome + ".rem", texto);
        return Registros(texto);
    }
    TREZoBoleto b;
};

TEST_F(Derivados, SofisaRemessa400) {
    Banco(cobBancoSofisaItau, "57", "12345");
    b.Cedente.CodigoTransmissao = "TRANSMISSAO123";
    TREZoTitulo& t = TituloComSacado(b, "109", "12345678", "150,75");
    t.EspecieDoc = "DM";
    t.Instrucao1 = "02";
    // Five days after the due date: wanted as 05 in columns 392 and 393, and as instruction 06 in
    // the second slot, since 02 holds the first.
    t.SetDataProtesto(t.GetVencimento() + 5);
    // 2% is wanted as 20000, with four decimals, and the date one day after the due date as 01.
    t.PercentualMulta = rtl::Currency::FromDouble(2);
    t.DataMulta = t.GetVencimento() + 1;
    t.ValorMoraJuros = rtl::Currency::FromDouble(0.25);
    t.Mensagem().Add("Não receber após 30 dias");
    const auto r = Remessa("remessa-sofisa-cnab400");
    // Header, title, messages and trailer; without the message added above there would be three.
    ASSERT_EQ(r.size(), 4u);
    ConferirLayout(r[0],
                   {{1, 11, "01REMESSA01"}, {12, 15, E("COBRANCA", 15)}, {27, 20, E("TRANSMISSAO123", 20)},
                    {47, 30, E(L1("COMÉRCIO ÁVILA LTDA"), 30)}, {77, 3, "637"}, {80, 15, "BANCO SOFISA SA"},
                    {95, 6, rtl::FormatDateTime("ddmmyy", rtl::Date())}, {101, 294, B(294)}, {395, 6, "000001"}},
                   "cabeçalho");
    ConferirLayout(r[1],
                   {{1, 1, "1"}, {2, 2, "02"}, {4, 14, "11222333000181"}, {18, 20, E("TRANSMISSAO123", 20)},
                    {38, 25, E("SEU-1", 25)}, {63, 11, Z(11)}, {74, 13, D("12345678", 13)}, {87, 3, B(3)},
                    {90, 1, "2"}, {91, 13, D("20000", 13)}, {104, 2, "01"}, {106, 2, B(2)}, {108, 1, "4"},
                    {109, 2, "01"}, {111, 10, E("NF123", 10)}, {121, 6, "200524"}, {127, 13, D("15075", 13)},
                    {140, 3, "341"}, {143, 5, Z(5)}, {148, 2, "01"}, {150, 1, "N"}, {151, 6, "010524"},
                    {157, 2, "02"}, {159, 2, "06"}, {161, 13, D("25", 13)}, {174, 6, Z(6)}, {180, 13, Z(13)},
                    {193, 13, Z(13)}, {206, 13, Z(13)}, {219, 2, "01"}, {221, 14, "00012345678909"},
                    {235, 40, E(L1("JOSÉ DA SILVA"), 40)}, {275, 40, E("RUA A 10", 40)}, {315, 12, E("CENTRO", 12)},
                    {327, 8, "88000100"}, {335, 15, E(L1("FLORIANÓPOLIS"), 15)}, {350, 2, "SC"},
                    {352, 30, E(L1("JOSÉ DA SILVA"), 30)}, {382, 10, B(10)}, {392, 2, "05"}, {394, 1, "0"},
                    {395, 6, "000002"}, {401, 44, Z(44)}},
                   "detalhe");
    ConferirCampos(r[2], {{1, "20"}, {3, E(L1("NÃO RECEBER APÓS 30 DIAS"), 69)}, {348, B(47) + "000003"}},
                   "mensagens");
    // The title keeps its own instructions.
    EXPECT_EQ(t.Instrucao2, "");
    t.SetCarteira("112");
    try {
        Remessa("nao-gravada");
        FAIL();
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Carteira não permitida, aceita por enquanto apenas carteira 109(Código 4).");
    }
    // Back to the accepted carteira, so that the refusal below comes from the CNAB 240 layout and
    // not from the carteira.
    t.SetCarteira("109");
    b.LayoutRemessa = c240;
    EXPECT_THROW(Remessa("nao-gravada"), rtl::Exception);
}

TEST_F(Derivados, SofisaRetornoComONumeroDoCorrespondente) {
    Banco(cobBancoSofisaItau, "57", "12345");
    // The text is Sofisa's for the code Itaú gives the kind: Itaú has no
    // code of its own for "data changed" and gives "02".
    ConferirOcorrencias(b, {{c400, 5, 161, "02-Entrada Confirmada"},
                            {c400, 6, 205, "06-Liquidação Normal"},
                            {c400, 16, 202, "16-Instrução Rejeitada"},
                            {c400, 77, 218, "02-Entrada Confirmada"}});
    // Builds a header, one settled title and a trailer; the parameter fills columns 77 to 79,
    // which decide whether the file is taken.
    auto retorno = [](const std::string& banco) {
        std::string texto;
        for (const Linha& l :
             {Linha(400).Em(1, "02RETORNO01COBRANCA").Em(27, "0057").Em(33, "12345").Em(38, "6")
                  .Em(47, "COMERCIO AVILA LTDA").Em(77, banco).Em(95, "200524").Em(109, "00001"),
              Linha(400).Em(1, "102").Em(4, "11222333000181").Em(18, E("TRANSM77", 20)).Em(63, "12345678")
                  .Em(83, "109").Em(109, "06").Em(111, "210524").Em(153, "0000000015075").Em(254, "0000000015075"),
              Linha(400).Em(1, "9")})
            texto += l.s + "\r\n";
        return texto;
    };
    rtl::TMemoryStream m;
    m.WriteString(retorno("637"));
    b.LerRetorno(&m);
    ASSERT_EQ(b.QuantidadeTitulos(), 1);
    EXPECT_EQ(b.ListadeBoletos[0]->OcorrenciaOriginal.Tipo, 205);
    EXPECT_EQ(b.Cedente.CodigoCedente, "TRANSM77");
    // The reader works with 637 and must put 341 back, after a good file here and after a refused
    // one below.
    EXPECT_EQ(b.Banco.Numero(), 341);
    rtl::TMemoryStream outro;
    // Itaú's own number is refused although Itaú's reader does the work: the file has to carry
    // 637.
    outro.WriteString(retorno("341"));
    EXPECT_THROW(b.LerRetorno(&outro), rtl::Exception);
    EXPECT_EQ(b.Banco.Numero(), 341);
    // The bar code of the next title is Itaú's.
    TREZoTitulo& t = TituloComSacado(b, "109", "1", "10,00");
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t).substr(0, 3), "341");
}

TEST_F(Derivados, QITechEUY3SobreBradesco) {
    Banco(cobBancoQITechSCD, "1234", "12345");
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagável preferencialmente na QI SCD");
    TREZoBancoClass& l = b.Banco.Layout();
    // The reason texts are Bradesco's with the bank's name replaced.
    EXPECT_EQ(l.CodMotivoToDescricao(173, "110"), "110-Tarifa reg/pagto QI Tech");
    EXPECT_EQ(l.CodMotivoToDescricao(173, "13"), "13-Tarifa titulo pago no QI Tech");
    TREZoTitulo& t = TituloComSacado(b, "9", "1", "10,00");
    EXPECT_EQ(b.Banco.MontarCodigoBarras(t).substr(0, 3), "329");
    Banco(cobBancoUY3, "1234", "12345");
    TREZoTitulo& u = TituloComSacado(b, "9", "1", "10,00");
    EXPECT_EQ(b.Banco.MontarCodigoBarras(u).substr(0, 3), "457");
    // UY3 has no text of its own here: the inherited sentence ends with the name set in the
    // constructor.
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagar preferencialmente nas agencias do UY3");
}

TEST_F(Derivados, PenseBankCodigoDeBarrasECampos) {
    Banco(cobPenseBankAPI, "1234", "000000098765");
    // One case for each shape of the free field. The first is six zeros, the 17 digits
    // 12345670000000055 and carteira 17. The second is convênio, 17-digit number and 21. The third
    // is 12345600042, agency 1234, account 00098765 and carteira 17.
    struct Caso { const char *convenio, *carteira, *nn, *livre, *nosso; } casos[] = {
        {"1234567", "17", "55", "0000001234567000000005517", "00012345670000000055"},
        {"123456", "18", "12345678901234567", "1234561234567890123456721", "00012345678901234567"},
        {"123456", "17", "42", "1234560004212340009876517", "00012345600042-"},
    };
    for (const auto& c : casos) {
        // Drops the title of the previous case, so the list holds just the one under test.
        b.ListadeBoletos.clear();
        b.Cedente.Convenio = c.convenio;
        TREZoTitulo& t = TituloComSacado(b, c.carteira, c.nn, "10,00");
        const std::string cb = b.Banco.MontarCodigoBarras(t);
        // Stops the test on a wrong length, because the substr calls below count on 44 digits.
        ASSERT_EQ(cb.size(), 44u) << c.convenio;
        EXPECT_EQ(cb.substr(0, 4), "0019");
        EXPECT_EQ(cb.substr(19), c.livre) << c.convenio;
        // Recomputes the digit over the other 43 digits, leaving out the fifth, where it stands.
        EXPECT_EQ(cb.substr(4, 1), b.Banco.Layout().CalcularDigitoCodigoBarras(cb.substr(0, 4) + cb.substr(5)));
        // Compares just the beginning: the third case ends at the dash, and the digit after it is
        // not checked.
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t).substr(0, std::string(c.nosso).size()), c.nosso);
        EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "1234/98765");
        EXPECT_EQ(b.Banco.Layout().MontarCampoCarteira(t), c.carteira);
    }
    EXPECT_EQ(b.Banco.GetLocalPagamento(), "Pagar preferencialmente nas agencias do Pense Bank");
}

}  // namespace
