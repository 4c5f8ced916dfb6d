#pragma once
// The fixture of the purchase, payable and settled-account report tests: the
// sales reports' fixture with these windows on the main menu. Include only
// from *_test.cpp files.
#include "business/reports/RelatoriosCompras.h"
#include "business/reports/RelatoriosTeste.h"
#include "common/MenuPrincipalTeste.h"
#include "platform/ui/Menus.h"

namespace quarv::teste {

class TTesteRelatoriosCompras : public TTesteRelatoriosVendas {
protected:
    // On the sales fixture; the samples beside the other purchase and client reports.
    TTesteRelatoriosCompras() : TTesteRelatoriosVendas("relatorios/compras-clientes") {}
    // The window of the menu item, with its caption checked.
    template <class F>
    F* Abrir(const char* item, const char* titulo) {
        if (!menu_) menu_ = NovoMenuPrincipal([] { RegistrarRelatoriosCompras(); });
        menu_->Item(item)->Click();
        F* f = ui::Screen().FindForm<F>();
        EXPECT_NE(f, nullptr) << item;
        if (f) {
            EXPECT_EQ(f->Caption(), titulo);
        }
        return f;
    }

private:
    TMenuPrincipal* menu_ = nullptr;
};

}  // namespace quarv::teste
