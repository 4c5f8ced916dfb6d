#pragma once
// "Lista de exclusão": the accounts left out of the cash flow when all
// accounts are chosen. The window reads and replaces its codes around
// ShowModal.
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TframeFiltroConta;

class TFiltroContaExclusaoDialog : public ui::TForm {
public:
    explicit TFiltroContaExclusaoDialog(ui::TComponent* AOwner);

    TframeFiltroConta* FrameConta = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TListBox* lbContas = nullptr;
    ui::TPopupMenu* pmContas = nullptr;
    ui::TMenuItem* Remover1 = nullptr;
    ui::TMenuItem* LimparLista1 = nullptr;
    ui::TButton* btnFechar = nullptr;

    // Account codes as decimal text, one per entry of the list box.
    std::vector<std::string> Contas;

    void btnAdicionarClick();
    void Remover();
    void LimparLista();

private:
    void preencher();
    // "%5.5d - number:bank" of the account the filter shows, or "".
    std::string linhaConta() const;
};

}  // namespace quarv
