#pragma once
// "&Pedido nº:": one purchase entry by its number, or chosen in a search
// over every entry of every type (the button or F5). Each window holding the
// frame keeps its own search settings.
#include <string>

#include "platform/db/IBQuery.h"
#include "platform/ui/Forms.h"

namespace ui {
class TLabel;
class TSpeedButton;
}  // namespace ui

namespace quarv {

class TEdicaoNumero;
struct TRegistroDestacado;

class TFrameFiltroCompra : public ui::TFrame {
public:
    explicit TFrameFiltroCompra(ui::TComponent* AOwner = nullptr);

    ui::TLabel* lbCaption = nullptr;
    TEdicaoNumero* edNumero = nullptr;
    ui::TSpeedButton* btnPesqPedido = nullptr;
    db::TIBTransaction trCompras;
    db::TIBQuery qryCompras;

    int GetNumero() const;   // 0 when empty
    void SetNumero(int Numero);
    void Limpar();
    void SetFocus();
    void Pesquisar();
    // The search's settings key: the frame's class, ".", the holder's name.
    std::string ChaveConfiguracao() const;

    static std::string SQLPesquisa();
    static std::vector<TRegistroDestacado> Destaques();
};

}  // namespace quarv
