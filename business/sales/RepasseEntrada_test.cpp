/*
 * Hands purchase entry 1 over to a new sale and to a new transfer, and compares the item lines
 * that arrive there. A callback registered under the window's name receives the new document while
 * it is still being edited and turns each item into a text of product, quantity, unit and price.
 * Each test runs with the sales services registered, and the registrations are removed afterwards
 * because they outlive the fixture. The price depends on a setting, one for sales and another for
 * transfers.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "business/purchases/DadosCompras.h"
#include "business/sales/VendasDados.h"
#include "business/sales/VendasTeste.h"
#include "common/MenuPrincipal.h"
#include "common/Parametro.h"
#include "framework/AbrirCadastro.h"
#include "framework/InterfacesVendas.h"

using namespace quarv;
using quarv::teste::Executar;

namespace {

// The documents an entry starts in other windows: a new sale or transfer
// with the entry's products, quantities and units.
class RepasseEntrada : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarServicosVendasModulo();
    }
    // Passing nullptr takes the callbacks out; they refer to local variables of Documento() and
    // must not be called once it has returned.
    void TearDown() override {
        RegistrarServicosVendas(nullptr);
        LimparRegistrosMenu();
        RegistrarCadastroModulo("SadasVendas1", nullptr);
        RegistrarCadastroModulo("ransferncias1", nullptr);
        ExcluirConfiguracao("entradas.gerar_repasse.repetir_valor", bd);
        teste::VendasTeste::TearDown();
    }
    // The items of the document the item's window was opened on.
    std::vector<std::string> Documento(const char* item, bool transferencia = false) {
        std::vector<std::string> itens;
        auto* compras = ui::New<TDMCompras>(nullptr, bd);
        EXPECT_TRUE(compras->Localizar("NUMPEDIDO", "1"));
        // Runs inside GerarRepasse() or GerarTransferencia() below, so the list is complete when
        // those return.
        RegistrarCadastroModulo(item, [&](TDMCadastro& v, bool fechar) {
            EXPECT_FALSE(fechar) << "the window stays open after saving";
            EXPECT_TRUE(v.EmEdicao());
            auto& d = dynamic_cast<TDMCadastro1xN&>(v).TabelaDetalhe;
            for (d.First(); !d.Eof(); d.Next())
                itens.push_back(d.FieldByName("PRODUTO")->AsString() + " " + d.FieldByName("QUANT")->AsString() +
                                " " + d.FieldByName("UNIDADE")->AsString() + " " +
                                d.FieldByName(transferencia ? "PCUSTO" : "VALORUNIT")->AsString());
        });
        // The module is freed on both paths, and the exception goes on to the test.
        try {
            if (transferencia)
                compras->GerarTransferencia();
            else
                compras->GerarRepasse();
        } catch (...) {
            ui::Free(compras);
            throw;
        }
        ui::Free(compras);
        return itens;
    }
};

TEST_F(RepasseEntrada, TheSaleTakesTheEntrysProducts) {
    auto* antes = ui::New<TDMCompras>(nullptr, bd);
    ASSERT_TRUE(antes->Localizar("NUMPEDIDO", "1"));
    // At this point no menu or sales screen is registered, so the call is refused.
    EXPECT_THROW(antes->GerarRepasse(), rtl::Exception) << "no sales window for this user";
    ui::Free(antes);
    teste::NovoMenuPrincipal();
    // The factory may return null because only the screen's registration matters here; the
    // callback does the window's work.
    RegistrarTela("SadasVendas1",
                  TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; }, {}});
    EXPECT_EQ(Documento("SadasVendas1"), (std::vector<std::string>{"P1 10 UN 10", "P2 100 UN 50", "P3 100 UN 33,33"}))
        << "the sale's own prices";
    // Gives the entry unit prices that differ from the sale's own: P1, for example, has a total of
    // 60 over 10 units, hence 6 instead of 10.
    Executar(*bd, {"update ITCOMPRA set VALORUNIT = VALORTOTAL / QUANT where NUMPEDIDO = 1"});
    GravarConfiguracao("entradas.gerar_repasse.repetir_valor", TipoConfigBooleano, rtl::Variant(1), bd);
    EXPECT_EQ(Documento("SadasVendas1"), (std::vector<std::string>{"P1 10 UN 6", "P2 100 UN 30", "P3 100 UN 10"}));
}

// A transfer from an entry: its products and quantities; the entry's unit
// prices as costs with the setting.
TEST_F(RepasseEntrada, TheTransferTakesTheEntrysProducts) {
    teste::NovoMenuPrincipal();
    RegistrarTela("ransferncias1",
                  TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; }, {}});
    Executar(*bd, {"update ITCOMPRA set VALORUNIT = VALORTOTAL / QUANT where NUMPEDIDO = 1"});
    GravarConfiguracao("entradas.gerar_transferencia.repetir_valor", TipoConfigBooleano, rtl::Variant(1), bd);
    const std::vector<std::string> itens = Documento("ransferncias1", true);
    // Removed here because TearDown() deletes only the sales setting.
    ExcluirConfiguracao("entradas.gerar_transferencia.repetir_valor", bd);
    EXPECT_EQ(itens, (std::vector<std::string>{"P1 10 UN 6", "P2 100 UN 30", "P3 100 UN 10"}));
}

}  // namespace
