// QUARVERP's closing window charging a sale's PIX cash row through the
// point of sale's charge window ("Pagar com PIX"), as the program registers
// it, with the Qt windows offscreen against the fake PSP: the charge is
// followed until paid, both windows pass the layout check, and the paid row
// offers its refund.
#include <gtest/gtest.h>

#include "business/sales/FecharVendaForm.h"
#include "business/sales/VendasPIXTeste.h"
#include "business/sales/VendasTeste.h"
#include "common/ContasIntegracao.h"
#include "payments/pix/IntegracaoPIXDados.h"
#include "payments/pix/JanelaCobrancaPIX.h"
#include "payments/pix/testing/PSPFalso.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/qt/QtBackend.h"
#include "platform/ui/qt/QtUiTest.h"
#include "pos/QrCodePIXForm.h"

using namespace quarv;
using quarv::testepix::TPSPFalso;

namespace {

class FecharVendaComPIX : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        pasta = ui::qt::InstallForTest(dialogs, "vendas");
        teste::ConfigurarPIXVendas(*bd, fake);
        RegistrarJanelaCobrancaPIX(pdv::MostrarCobrancaPIX);
    }
    void TearDown() override {
        RegistrarJanelaCobrancaPIX(nullptr);
        teste::LimparPIXVendas(*bd);
        teste::VendasTeste::TearDown();
    }
    TPSPFalso fake;
    std::string pasta;
};

TEST_F(FecharVendaComPIX, APIXCashRowIsPaidThroughTheChargeWindow) {
    NovaVenda(201, 1);
    NovoItem("P2", 1);
    auto* fechar = ui::New<TFormFecharVenda>(nullptr, *dm);
    fechar->Show();
    dm->dstAVista.Append();
    dm->AVista("FORMA_PAGAMENTO").SetAsInteger(12);
    dm->AVista("VALOR_RECEBIDO").SetAsCurrency(rtl::Currency(50));
    fake.RoteiroStatus = {"ATIVA", "CONCLUIDA"};
    std::string qr;
    dialogs->ExpectModal("FormQrCodePIX", [&](ui::TCustomForm& f) {
        auto& j = dynamic_cast<pdv::TFormQrCodePIX&>(f);
        ui::Application().ProcessMessages();
        EXPECT_TRUE(ui::qt::SaveScreenshot(j, pasta + "/FormQrCodePIX_venda.png"));
        EXPECT_EQ(j.lblSair->Caption(), "ESC - sair | F8 - Confirmar manualmente");
        qr = j.QRCode();
        j.tmrConsultaTimer();
        j.tmrConsultaTimer();   // paid: closes with OK
    });
    fechar->btnConfirmar->Click();
    EXPECT_FALSE(qr.empty());
    EXPECT_EQ(dm->AVista("PIX_SITUACAO").AsInteger(), 2);
    EXPECT_EQ(dm->AVista("PIX_E2E").AsString().size(), 32u);
    EXPECT_TRUE(fechar->EstornarcobrancaPIX1->Enabled());
    EXPECT_TRUE(fechar->CancelarcobrancaPIX1->Enabled());
    ui::Application().ProcessMessages();
    EXPECT_TRUE(ui::qt::SaveScreenshot(*fechar, pasta + "/FormFecharVenda_PIX.png"));
    ui::Free(fechar);
    ASSERT_TRUE(dm->Gravar());
    EXPECT_EQ(Texto("select PIX_SITUACAO from VENDA_AVISTA where NUMERO = " + Cab("NUMERO").AsString()), "2");
}

}  // namespace
