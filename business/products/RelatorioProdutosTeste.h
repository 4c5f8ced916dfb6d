#pragma once
// The fixture of the products' report and window tests: the report store on
// the products' test database (its reference rows in), a master user, the
// database as the program's main one, and the main window with its menu.
#include "business/products/ProdutosTeste.h"
#include "common/MenuPrincipal.h"
#include "common/UnitDados.h"
#include "framework/SelecaoTeste.h"
#include "platform/ui/Menus.h"

namespace quarv::teste {

class TTesteRelatorioProdutos : public TTesteRelatorio {
protected:
    db::TIBDatabase& Banco() override { return BaseVariantes(); }
    std::string NomeEmpresa() const override { return "EMPRESA DO TESTE"; }
    void SetUp() override {
        TTesteRelatorio::SetUp();
        bd = &Banco();
        ReferenciasProdutos(*bd);
        antes = Usuario;
        Usuario.Codigo = 1;
        Usuario.Master = 1;
        RegistrarBancoPrincipal([this] { return bd; });
        ui::Application().CreateForm(principal);
        principal->SetName("FormPrincipal");
        menu = new TMenuPrincipal(*principal);
    }
    void TearDown() override {
        RegistrarBancoPrincipal({});
        LimparRegistrosMenu();
        Usuario = antes;
        TTesteRelatorio::TearDown();
    }
    // The form the menu item opened.
    template <class F>
    F* Abrir(const char* item) {
        menu->Item(item)->Click();
        auto* f = ui::Screen().FindForm<F>();
        EXPECT_NE(f, nullptr) << item;
        ui::Application().ProcessMessages();
        return f;
    }
    db::TIBDatabase* bd = nullptr;
    TUsuario antes;
    ui::TForm* principal = nullptr;
    TMenuPrincipal* menu = nullptr;
};

}  // namespace quarv::teste
