// The Sudameris unit (347): digit, free field and form texts; no files.
#include <gtest/gtest.h>

#include "payments/boleto/legacy/LegCob347.h"
#include "payments/boleto/legacy/LegTeste.h"

using namespace quarv;
using namespace quarv::legado;
using namespace quarv::legado::teste;

namespace {

// The empty class gives these tests a suite name of their own. GoogleTest builds a new fixture for
// each test, so the collection c starts empty every time.
class LegSudameris : public LegBancoTeste {};

// 12000345: 5x2 + 4x3 + 3x4 + 2x8 + 1x9 = 59, remainder 4, digit 7.
TEST_F(LegSudameris, DigitoCampoLivreETextosDoBoleto) {
    TLegTitulo t = Titulo("347", "12", "345");
    EXPECT_EQ(t.CalcularDigitoNossoNumero(), "7");
    // The field opens with 234, the last three digits of agency 1234, followed by 12345 and 345
    // padded with zeros. The check digit 7 is not part of it.
    EXPECT_EQ(TLegBanco347::GetCampoLivreCodigoBarra(t), "2340001234500000034500000");
    const TLegCobCodBar& cb = t.GerarCodigoBarra();
    ASSERT_EQ(cb.Codigo.size(), 44u);
    EXPECT_EQ(cb.Codigo.substr(0, 4), "3479");
    EXPECT_EQ(cb.Codigo.substr(19), "2340001234500000034500000");
    std::string agenciaCodigo, nosso, carteira, especie;
    t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
    EXPECT_EQ(agenciaCodigo, "1234.00000012345.6");
    EXPECT_EQ(nosso, "0000000345.7");
    EXPECT_EQ(carteira, "12");
    EXPECT_EQ(especie, "01");
    // 12000004 gives 4x2 + 2x8 + 1x9 = 33, and 11 - 0 would not fit in one digit, so the result is
    // 0.
    EXPECT_EQ(TLegTitulo(Titulo("347", "12", "4")).CalcularDigitoNossoNumero(), "0") << "remainder 0";
    EXPECT_EQ(t.Cedente.ContaBancaria.Banco.Nome(), "SUD.AMERIS");

    // The last row has no text. It follows a row that left "08" in the same variable, so it also
    // shows that the old text is cleared.
    struct Especie {
        TEspecieDocumento especie;
        const char* texto;
    } especies[] = {{edDuplicataMercantialIndicacao, "01"}, {edNotaSeguro, "03"}, {edRecibo, "05"},
                    {edDuplicataServico, "08"},            {edDuplicataServicoIndicacao, "08"},
                    {edNotaPromissoria, ""}};
    for (const auto& e : especies) {
        t.EspecieDocumento = e.especie;
        t.PrepararBoleto(agenciaCodigo, nosso, carteira, especie);
        EXPECT_EQ(especie, e.texto) << e.especie;
    }
}

TEST_F(LegSudameris, SemRemessaNemRetorno) {
    c.Titulos.Adicionar(Titulo("347", "12", "345"));
    // ErroDaRemessa also checks that the refusal leaves no file behind.
    EXPECT_EQ(ErroDaRemessa(), "Geração de arquivo remessa não está disponível para o banco 347 - SUD.AMERIS");
    try {
        TLegBanco347::LerRetorno(c, {B(400), B(400)});
        FAIL();
    } catch (const ELegCobranca& e) {
        EXPECT_STREQ(e.what(), "Processamento de arquivo remessa não está disponível para o banco 347 - SUD.AMERIS");
    }
    // The title added above is still there: this refusal does not empty the collection.
    EXPECT_EQ(c.Titulos.Count(), 1);
}

}  // namespace
