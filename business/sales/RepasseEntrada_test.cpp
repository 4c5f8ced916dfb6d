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

// The pass-through sale of an entry: a new sale with the entry's products,
// quantities and units in the sales window.
class RepasseEntrada : public teste::VendasTeste {
protected:
    void SetUp() override {
        teste::VendasTeste::SetUp();
        RegistrarServicosVendasModulo();
    }
    void TearDown() override {
        RegistrarServicosVendas(nullptr);
        LimparRegistrosMenu();
        RegistrarCadastroModulo("SadasVendas1", nullptr);
        ExcluirConfiguracao("entradas.gerar_repasse.repetir_valor", bd);
        teste::VendasTeste::TearDown();
    }
    // The items of the sale the window was opened on.
    std::vector<std::string> Repasse() {
        std::vector<std::string> itens;
        auto* compras = ui::New<TDMCompras>(nullptr, false, false, bd);
        EXPECT_TRUE(compras->Localizar("NUMPEDIDO", "1"));
        RegistrarCadastroModulo("SadasVendas1", [&](TDMCadastro& v, bool fechar) {
            EXPECT_FALSE(fechar) << "the window stays open after saving";
            EXPECT_TRUE(v.EmEdicao());
            auto& d = dynamic_cast<TDMCadastro1xN&>(v).TabelaDetalhe;
            for (d.First(); !d.Eof(); d.Next())
                itens.push_back(d.FieldByName("PRODUTO")->AsString() + " " + d.FieldByName("QUANT")->AsString() +
                                " " + d.FieldByName("UNIDADE")->AsString() + " " +
                                d.FieldByName("VALORUNIT")->AsString());
        });
        try {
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
    auto* antes = ui::New<TDMCompras>(nullptr, false, false, bd);
    ASSERT_TRUE(antes->Localizar("NUMPEDIDO", "1"));
    EXPECT_THROW(antes->GerarRepasse(), rtl::Exception) << "no sales window for this user";
    ui::Free(antes);
    teste::NovoMenuPrincipal();
    RegistrarTela("SadasVendas1",
                  TTela{&typeid(ui::TForm), [](ui::TComponent*) -> ui::TCustomForm* { return nullptr; }, {}});
    EXPECT_EQ(Repasse(), (std::vector<std::string>{"P1 10 UN 10", "P2 100 UN 50", "P3 100 UN 33,33"}))
        << "the sale's own prices";
    Executar(*bd, {"update ITCOMPRA set VALORUNIT = VALORTOTAL / QUANT where NUMPEDIDO = 1"});
    GravarConfiguracao("entradas.gerar_repasse.repetir_valor", TipoConfigBooleano, rtl::Variant(1), bd);
    EXPECT_EQ(Repasse(), (std::vector<std::string>{"P1 10 UN 6", "P2 100 UN 30", "P3 100 UN 10"}));
}

}  // namespace
