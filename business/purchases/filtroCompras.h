#pragma once
// A list of purchase entry numbers built with the entry frame: "Adic."
// appends the frame's number, "Rem." takes the chosen line out. The caller
// owns the array the frame keeps in step with the list.
#include <cstdint>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
}  // namespace ui

namespace quarv {

class TFrameFiltroCompra;
using TPedidosArray = std::vector<int32_t>;

class TframeFiltroCompras : public ui::TFrame {
public:
    explicit TframeFiltroCompras(ui::TComponent* AOwner = nullptr);

    TFrameFiltroCompra* FrameCompra = nullptr;
    ui::TListBox* lbPedidos = nullptr;
    ui::TButton *btnAdicionar = nullptr, *btnRemover = nullptr;
    // Set by the caller before use.
    TPedidosArray* Pedidos = nullptr;

    void Adicionar();
    void Remover();
};

}  // namespace quarv
