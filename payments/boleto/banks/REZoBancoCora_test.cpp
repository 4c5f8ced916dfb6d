// The Cora layout: bar code and printed fields only; every CNAB file is refused.
#include "payments/boleto/banks/REZoBancoCora.h"

#include <gtest/gtest.h>

#include "payments/boleto/BoletoComum.h"
#include "payments/boleto/CNABTeste.h"
#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/TempFolderTest.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;

namespace {

class Cora : public rtl::test::TempFolderTest {
protected:
    void SetUp() override {
        TempFolderTest::SetUp();
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBancoCora);
        PreencherBeneficiario(b.Cedente, "0001", "0", "1234567", "8");
    }
    TREZoBoleto b;
};

TEST_F(Cora, CodigoDeBarrasECamposImpressos) {
    TREZoTitulo& t = TituloComSacado(b, "01", "123", "150,75");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "11222333" "0000000123");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(t), "0001");
    const std::string cb = b.Banco.MontarCodigoBarras(t);
    ASSERT_EQ(cb.size(), 44u);
    EXPECT_EQ(cb.substr(0, 4), "4039");
    EXPECT_EQ(cb.substr(5, 4), "9722");   // 2024-05-20
    EXPECT_EQ(cb.substr(9, 10), "0000015075");
    EXPECT_EQ(cb.substr(19), "00000" "11222333" "0000000123" "01");
    EXPECT_EQ(cb[4], DigitoCodigoBarras(cb.substr(0, 4) + cb.substr(5)));
    // The bare digits and a CPF give their first eight.
    b.Cedente.SetCNPJCPF("11222333000181");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "112223330000000123");
    b.Cedente.SetTipoInscricao(pFisica);
    b.Cedente.SetCNPJCPF("123.456.789-09");
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), "123456780000000123");
}

TEST_F(Cora, TodoArquivoCNABERecusado) {
    TituloComSacado(b, "01", "1", "10,00");
    b.DirArqRemessa = Path("rem");
    b.NomeArqRemessa = "cora.rem";
    for (TREZoLayoutRemessa f : {c400, c240}) {
        b.LayoutRemessa = f;
        try {
            b.GerarRemessa(1);
            FAIL();
        } catch (const EREZoBoletoCoraException& e) {
            EXPECT_EQ(e.Message(), std::string("ESSE METODO TREZoBancoCora Remessa ") + (f == c400 ? "400" : "240") +
                                       " NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
        }
        EXPECT_FALSE(rtl::FileExists(Path("rem/cora.rem")));
    }
    const std::string r400 = Linha(400).Em(1, "02RETORNO01COBRANCA").Em(77, "403").s + "\r\n" + Linha(400).s + "\r\n";
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, r400); }),
              "ESSE METODO TREZoBancoCora Retorno 400 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
    std::string h240 = Linha(240).Em(1, "403").s;
    h240[142] = '2';
    EXPECT_EQ(MensagemDoErro([&] { LerRetornoTexto(b, h240 + "\r\n" + Linha(240).s + "\r\n"); }),
              "ESSE METODO TREZoBancoCora Retorno 240 NÃO ESTÁ IMPLEMENTADO NESSA CLASSE");
}

}  // namespace
