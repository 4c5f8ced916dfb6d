#include <gtest/gtest.h>

#include "platform/devices/PosPrinter.h"
#include "platform/devices/testing/ImpressoraVirtual.h"
#include "platform/report/Render.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/testing/Amostras.h"
#include "pos/Dados.h"
#include "pos/RelatorioDM.h"
#include "pos/TestePDV.h"

using namespace quarv;
using namespace quarv::pdv;
using namespace quarv::pdv::teste;

namespace {

// Operator 7011 at a terminal with a receipt printer.
class CaixaPDV : public ::testing::Test {
protected:
    void SetUp() override {
        (void)Ambiente();
        antes = Usuario;
        Usuario.Codigo = 7011;
        Usuario.Nome = "CAIXA DO BALCAO";
        Usuario.Master = false;
        ExecutarSQL("delete from CAIXA_INDIVIDUAL where RESPONSAVEL = 7011");
        ExecutarSQL("delete from MOVCONTAS where RESPONSAVEL = 7011");
        virtual_.Iniciar();
        impressora.SetModelo(dev::ppEscPosEpson);
        impressora.Porta = virtual_.NomePorta();
    }
    void TearDown() override {
        Usuario = antes;
        LiberarDMRelatorio();
    }
    TUsuario antes;
    TDialogos dialogos;
    dev::teste::TImpressoraVirtual virtual_{1, 48};
    dev::TREZoPosPrinter impressora;
};

// A withdrawal of 1234,5 with an 80-character description: stored cut,
// its receipt on the receipt printer with both sides of the value line.
TEST_F(CaixaPDV, WithdrawalOnTheReceiptPrinter) {
    TDMDados dm;
    const std::string descricao = "SANGRIA PARA DEPOSITO NO BANCO DO CAIXA DO BALCAO DA LOJA DO CENTRO DA CIDADE 12";
    ASSERT_EQ(descricao.size(), 80u);
    dm.LancarSangria("", "SANGRIA", "ECF", "", descricao, rtl::Currency::FromDouble(1234.5), Usuario.Codigo);
    EXPECT_EQ(ValorSQL("select char_length(HISTORICO) || '/' || CONTA_DEBITO from MOVCONTAS where RESPONSAVEL = 7011"),
              "65/99999");
    dm.ImprimirSangria(&impressora, rtl::Currency::FromDouble(1234.5), "DINHEIRO", descricao, false);
    ASSERT_TRUE(virtual_.EsperarCupons(1));
    const std::string t = virtual_.Cupons()[0].Texto();
    EXPECT_NE(t.find("(-) Saida do Caixa" + std::string(19, ' ') + "Valor: R$ 1.234,50"), std::string::npos) << t;
    EXPECT_NE(t.find("(=) TOTAL R$" + std::string(35, ' ') + "1.234,50"), std::string::npos) << t;
    EXPECT_NE(t.find("DA CIDADE 12"), std::string::npos) << "the whole description is printed: " << t;
    EXPECT_EQ(t.find("DINHEIRO"), std::string::npos) << "the method is not printed";
    EXPECT_TRUE(virtual_.Cupons()[0].Cortado);
    virtual_.SalvarCupons(rtl::teste::PastaAmostras("pos"), "sangria");
}

// Without a receipt printer (the graphic model) the movement report goes
// plain to the report printer.
TEST_F(CaixaPDV, MovementOnTheGraphicPrinter) {
    TDMDados dm;
    dm.LancarSuprimento("", "SUPRIMENTO", "ECF", "", "TROCO INICIAL", rtl::Currency(50), Usuario.Codigo);
    std::string texto;
    DMRelatorio().EscolherImpressora = [](report::TPrintJob& j) {
        j.Printer = "GRAFICA";
        return true;
    };
    DMRelatorio().ImprimirPaginas = [&](const report::TPreparedReport& p, const report::TPrintJob&) {
        for (const auto& pg : p.Pages)
            for (const auto& i : pg.Items) texto += i.Text;
        report::SavePdf(p, rtl::teste::PastaAmostras("pos") + "/" + rtl::teste::CasoDeTeste() + "-movimento.pdf");
    };
    dm.ImprimirMovimento(nullptr, 0);
    EXPECT_NE(texto.find("MOVIMENTO DO CAIXA"), std::string::npos) << texto;
    EXPECT_NE(texto.find("OPERADOR: 07011-CAIXA DO BALCAO"), std::string::npos) << texto;
    EXPECT_NE(texto.find("OUTROS CRÉDITOS"), std::string::npos) << texto;
    EXPECT_NE(texto.find("SALDO R$" + std::string(35, ' ') + "50,00"), std::string::npos) << texto;
    EXPECT_EQ(texto.find('<'), std::string::npos) << "no markup on paper";
}

// Closing prints the day's report; closing again is refused and prints
// nothing.
TEST_F(CaixaPDV, ClosingPrintsTheReportOnce) {
    TDMDados dm;
    dialogos.script.ExpectMessage("Confirma o fechamento", ui::mrYes, ui::mtConfirmation);
    dm.FecharMovimento(&impressora);
    ASSERT_TRUE(virtual_.EsperarCupons(1));
    EXPECT_NE(virtual_.Cupons()[0].Texto().find("CAIXA FECHADO"), std::string::npos) << virtual_.Cupons()[0].Texto();
    try {
        dm.FecharMovimento(&impressora);
        ADD_FAILURE() << "closed twice";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "Caixa já está fechado");
    }
    EXPECT_FALSE(virtual_.EsperarCupons(2, 300));
}

}  // namespace
