/*
 * Builds a list of distinct purchase numbers from the single-purchase frame and mirrors it in the
 * caller's array. Adding appends to both; removing deletes the line and rebuilds the array from
 * what is left. With no array set, the list works alone.
 */
#include "business/purchases/filtroCompras.h"

#include "business/purchases/filtroCompra.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TframeFiltroCompras::TframeFiltroCompras(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("FrameFiltroCompras");
    SetBounds(0, 0, 260, 120);
    FrameCompra = ui::Place<TFrameFiltroCompra>(this, this, "FrameCompra", 0, 0, 120, 40);
    btnAdicionar = ui::Place<ui::TButton>(this, this, "btnAdicionar", 124, 16, 60, 21, "Adic.");
    btnRemover = ui::Place<ui::TButton>(this, this, "btnRemover", 188, 16, 60, 21, "Rem.");
    lbPedidos = ui::Place<ui::TListBox>(this, this, "lbPedidos", 0, 42, 248, 74);
    btnAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
}

void TframeFiltroCompras::Adicionar() {
    const int numero = FrameCompra->GetNumero();
    if (numero > 0) {
        // Duplicates are found by comparing this padded text, so 42 is stored and looked up as
        // "0000042".
        const std::string texto = rtl::FormatFloat("0000000", numero);
        if (lbPedidos->Items().IndexOf(texto) < 0) {
            if (Pedidos) Pedidos->push_back(numero);
            lbPedidos->Items().Add(texto);
            FrameCompra->Limpar();
        } else {
            ui::MessageDlg("Item já está na lista", ui::mtError, ui::mbOK);
        }
    }
    FrameCompra->SetFocus();
}

void TframeFiltroCompras::Remover() {
    const int i = lbPedidos->ItemIndex();
    if (i >= 0) lbPedidos->Items().Delete(i);
    if (!Pedidos) return;
    // Rebuilding keeps the array in list order and drops numbers the list doesn't show; "0000042"
    // is read back as 42.
    Pedidos->clear();
    for (int l = 0; l < lbPedidos->Items().Count(); ++l)
        Pedidos->push_back(rtl::StrToIntDef(rtl::Copy(lbPedidos->Items()[l], 1, 7), 0));
}

}  // namespace quarv
