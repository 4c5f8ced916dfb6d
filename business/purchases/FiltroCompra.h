#pragma once
// The purchase-number filter ("Pedido nº:"): a number typed or chosen from
// the purchases register's search (F5 or the button).
#include "platform/ui/Forms.h"

namespace ui {
class TEdit;
class TLabel;
class TSpeedButton;
}  // namespace ui
namespace db {
class TIBDatabase;
}

namespace quarv {

class TFrameFiltroCompra : public ui::TFrame {
public:
    explicit TFrameFiltroCompra(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbCaption = nullptr;
    ui::TEdit* edNumero = nullptr;
    ui::TSpeedButton* btnPesquisar = nullptr;
    db::TIBDatabase* BancoDados = nullptr;   // the main connection when null

    // The number typed (0: none).
    int GetNumero() const;
    void Limpar();
    void Pesquisar();
};

}  // namespace quarv
