// The Banestes layout: the two-digit nosso-número check, the 23-digit key
// with its two digits, the bar code and the printed fields.
#include "payments/boleto/banks/REZoBancoBanestes.h"

#include <gtest/gtest.h>

#include "payments/boleto/banks/BancoTeste.h"
#include "payments/boleto/banks/REZoBancoBrasil.h"
#include "platform/rtl/Streams.h"

using namespace quarv;
using namespace quarv::boleto;
using namespace quarv::teste;

namespace {

class Banestes : public ::testing::Test {
protected:
    void SetUp() override {
        RegistrarLayoutsBoleto();
        b.Banco.SetTipoCobranca(cobBanestes);
        PreencherBeneficiario(b.Cedente, "123", "", "12345678901", "");
    }
    TREZoBancoBanestes& Layout() { return dynamic_cast<TREZoBancoBanestes&>(b.Banco.Layout()); }
    TREZoBoleto b;
};

TEST_F(Banestes, DigitosChaveECodigoDeBarras) {
    struct Caso {
        const char *nn, *modalidade, *digitos, *codigo;
    } casos[] = {
        {"12345", "", "52", "02196972200000100000001234512345678901402167"},
        // A remainder of 0 or 1 gives the first nosso-número digit 0; modality 2 in place of the default 4.
        {"6", "2", "04", "02198972200000100000000000612345678901202138"},
        // A first remainder of 10 keeps the second key digit 1; a remainder of 1 raises the first key digit
        // (here 9 to 0) and recomputes.
        {"9", "", "49", "02196972200000100000000000912345678901402181"},
        {"16", "", "78", "02193972200000100000000001612345678901402106"},
    };
    for (const auto& c : casos) {
        b.Cedente.Modalidade = c.modalidade;
        TREZoTitulo& t = TituloComSacado(b, "11", c.nn, "100,00");
        EXPECT_EQ(b.Banco.CalcularDigitoNossoNumero(t), c.digitos) << c.nn;
        EXPECT_EQ(b.Banco.MontarCampoNossoNumero(t), t.GetNossoNumero() + "-" + c.digitos) << c.nn;
        EXPECT_EQ(b.Banco.MontarCodigoBarras(t), c.codigo) << c.nn;
        EXPECT_EQ(Layout().CampoLivreCalculado, std::string(c.codigo).substr(19)) << c.nn;
    }
    EXPECT_EQ(b.Banco.MontarCampoNossoNumero(*b.ListadeBoletos[0]), "00012345-52");
    EXPECT_EQ(b.Banco.MontarCampoCodigoCedente(*b.ListadeBoletos[0]), "123/12345678901");
}

TEST_F(Banestes, Recusas) {
    TREZoTitulo& t = TituloComSacado(b, "11", "12345", "100,00");
    EXPECT_EQ(MensagemDoErro([&] { t.SetNossoNumero("123456789"); }), "Tamanho Máximo do Nosso Número é: 8");
    // An account that is not all digits, or a two-character modality, would give a key of the wrong length.
    b.Cedente.SetConta("1234567-8");
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
    b.Cedente.SetConta("12345678901");
    b.Cedente.Modalidade = "12";
    EXPECT_THROW(b.Banco.MontarCodigoBarras(t), EREZoBoleto);
    // Remittances and returns are refused, not written as an empty file.
    const std::string semArquivos = "Os arquivos de remessa e retorno do Banestes não estão disponíveis.";
    rtl::TMemoryStream m;
    for (auto layout : {c400, c240}) {
        b.LayoutRemessa = layout;
        EXPECT_EQ(MensagemDoErro([&] { b.GerarRemessaStream(1, m); }), semArquivos);
    }
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno400({}); }), semArquivos);
    EXPECT_EQ(MensagemDoErro([&] { Layout().LerRetorno240({}); }), semArquivos);
}

}  // namespace
