/*
 * Offers a box for an order number, typed or fetched by a search. F5 and the button both lead to
 * Pesquisar, which runs the search of a temporary purchases module and copies the chosen NUMPEDIDO
 * into the box.
 */
#include "business/purchases/FiltroCompra.h"

#include "business/purchases/DadosCompras.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/StockGlyphs.h"

namespace quarv {

TFrameFiltroCompra::TFrameFiltroCompra(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameFiltroCompra");
    SetBounds(0, 0, 200, 40);
    lbCaption = ui::Place<ui::TLabel>(this, this, "lbCaption", 0, 0, 120, 13, "Pedido nº:");
    edNumero = ui::Place<ui::TEdit>(this, this, "edNumero", 0, 16, 100, 21);
    edNumero->OnKeyDown = [this](ui::TObject*, ui::TKey& k, ui::TShiftState s) {
        // Zeroing the key marks it as handled; Shift+F5 passes through untouched.
        if (k == ui::VK_F5 && !(s & ui::ssShift)) {
            k = 0;
            Pesquisar();
        }
    };
    btnPesquisar = new ui::TSpeedButton(this);
    btnPesquisar->SetName("btnPesquisar");
    btnPesquisar->Flat = true;
    btnPesquisar->SetBounds(104, 15, 23, 22);
    btnPesquisar->SetHint("Pesquisar (F5)");
    btnPesquisar->ShowHint = true;
    ui::LoadStockGlyph(btnPesquisar->Glyph(), "search");
    btnPesquisar->SetParent(this);
    btnPesquisar->OnClick = [this](ui::TObject*) { Pesquisar(); };
}

// Text that is no integer gives 0, the same as an empty box.
int TFrameFiltroCompra::GetNumero() const { return rtl::StrToIntDef(rtl::Trim(edNumero->Text()), 0); }

void TFrameFiltroCompra::Limpar() { edNumero->SetText(""); }

void TFrameFiltroCompra::Pesquisar() {
    auto* dm = ui::New<TDMCompras>(nullptr, true, false, BancoDados);
    try {
        // A cancelled or empty search keeps the number already in the box.
        if (dm->Pesquisar() && dm->TabelaPrincipal.Active() && !dm->TabelaPrincipal.IsEmpty())
            edNumero->SetText(dm->TabelaPrincipal.FieldByName("NUMPEDIDO")->AsString());
    } catch (...) {
        // The module has no owner, so both ways out must free it.
        ui::Free(dm);
        throw;
    }
    ui::Free(dm);
}

}  // namespace quarv
