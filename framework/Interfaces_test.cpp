/*
 * Checks how the service registers and the menu-bound form classes behave with and without their
 * subsystem. The first test calls the default services, the second swaps one for a test object and
 * back, and the third follows ClasseFormCFOP() as window, menu and screen come into being.
 * Registrations outlive a single call, so each test has to leave them as it found them.
 */
#include "framework/Interfaces.h"

#include <gtest/gtest.h>

#include "common/MenuPrincipal.h"
#include "framework/InterfacesCobranca.h"
#include "framework/InterfacesCompras.h"
#include "framework/InterfacesFinanceiro.h"
#include "framework/InterfacesNotasFiscais.h"
#include "framework/InterfacesProdutos.h"
#include "platform/ui/Menus.h"
#include "platform/ui/UiTest.h"

namespace quarv {
namespace {

class InterfacesTest : public ui::UiTest {
protected:
    void TearDown() override {
        // Screens registered here would otherwise still be there for the next test and break its
        // "no screen registered" expectation.
        LimparRegistrosMenu();
        ui::UiTest::TearDown();
    }
};

TEST_F(InterfacesTest, SemSubsistemaOsServicosDizemQueNaoEstaoDisponiveis) {
    EXPECT_FALSE(ServicosProdutosDisponiveis());
    try {
        ServicosProdutos().CriarDMProdutos(nullptr, nullptr, true);
        FAIL() << "sem exceção";
    } catch (const EServicoIndisponivel& e) {
        // The message is the subsystem's subject followed by a fixed text, so a change to either
        // one shows up here.
        EXPECT_STREQ(e.what(), "Produtos e estoque: não disponível nesta versão.");
    }
    EXPECT_THROW(ServicosFinanceiro().CriarDMContas(nullptr, nullptr), EServicoIndisponivel);
    EXPECT_THROW(ServicosCompras().CriarDMCompras(nullptr, nullptr), EServicoIndisponivel);
    EXPECT_THROW(ServicosCobranca().CriarDMCobranca(nullptr, nullptr, false), EServicoIndisponivel);
    // What concerns only open modules of the subsystem does nothing.
    EXPECT_NO_THROW(ServicosProdutos().AplicarMascarasCusto());
    EXPECT_NO_THROW(ServicosFinanceiro().AplicarNovoUsuario());
    EXPECT_NO_THROW(ServicosCompras().AvisarDocumentosNaoManifestados());
    EXPECT_FALSE(ServicosCobranca().ExisteAgendaCobrancaHoje());
}

TEST_F(InterfacesTest, ServicoRegistradoSubstituiOPadraoAteSerRetirado) {
    // Lives on the test's stack while the register holds its address, so it has to be unregistered
    // before the test returns.
    struct TCobrancaTeste : IServicosCobranca {
        bool ExisteAgendaCobrancaHoje() override { return true; }
        void AvisarVencimentos(bool, bool, bool, bool) override {}
        void AplicarNovoUsuario() override { ++logins; }
        TDMCadastro* CriarDMCobranca(ui::TComponent*, db::TIBDatabase*, bool) override { return nullptr; }
        int logins = 0;
    } cobranca;
    RegistrarServicosCobranca(&cobranca);
    EXPECT_TRUE(ServicosCobrancaDisponiveis());
    EXPECT_TRUE(ServicosCobranca().ExisteAgendaCobrancaHoje());
    ServicosCobranca().AplicarNovoUsuario();
    EXPECT_EQ(cobranca.logins, 1);
    // Null brings the default back; the two checks below show it answering again.
    RegistrarServicosCobranca(nullptr);
    EXPECT_FALSE(ServicosCobrancaDisponiveis());
    EXPECT_FALSE(ServicosCobranca().ExisteAgendaCobrancaHoje());
}

TEST_F(InterfacesTest, ClasseDeFormSoComOItemDoMenuVisivelEATelaRegistrada) {
    EXPECT_EQ(ClasseFormCFOP(), nullptr);   // no main window
    ui::TForm* principal = nullptr;
    ui::Application().CreateForm(principal);
    InstalarMenuPrincipal(*principal);
    TMenuPrincipal* menu = TMenuPrincipal::De(*principal);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(ClasseFormCFOP(), nullptr);   // no screen registered
    RegistrarTela<ui::TForm>("CFOP1");
    EXPECT_NE(ClasseFormCFOP(), nullptr);
    // Registering a screen for one item gives no class to another, although both items are in the
    // menu.
    EXPECT_EQ(ClasseFormFormaPagamento(), nullptr);
    // Hidden by the user's rights, itself or a menu above it.
    menu->Item("CFOP1")->SetVisible(false);
    EXPECT_EQ(ClasseFormCFOP(), nullptr);
    menu->Item("CFOP1")->SetVisible(true);
    // CFOP1 itself is visible again at this point, so the null that follows comes from the menu
    // above it alone.
    menu->Item("OutrosCadastros1")->SetVisible(false);
    EXPECT_EQ(ClasseFormCFOP(), nullptr);
}

}  // namespace
}  // namespace quarv
