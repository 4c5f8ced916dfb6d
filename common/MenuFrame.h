#pragma once
// The searchable menu: a search box over the main menu that lists, as the
// user types, every command whose caption holds the text and runs the chosen
// one with Enter, as a click on it would. Only items visible to the user are
// offered, and an item hidden since it was listed is refused.
#include <string_view>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TEdit;
class TListBox;
class TMainMenu;
class TMenuItem;
}  // namespace ui

namespace quarv {

class TframeMenu : public ui::TFrame {
public:
    explicit TframeMenu(ui::TComponent* AOwner);

    void SetMenu(ui::TMainMenu* menu);
    // Shows the frame when it is at the top of its parent, hides it otherwise.
    void Alternar();
    // Rebuilds the list for the search text.
    void Filtrar(std::string_view texto);
    // Runs the selected entry; "Usuário sem permissão para esta operação"
    // when its item is no longer visible.
    void Executar();
    // Width a third of the parent's client width (at least 450), height half
    // of its height (at least 240), centred horizontally.
    void Redimensionar();

    bool Animar = false;
    ui::TEdit* edPesquisar;
    ui::TListBox* ListBoxMenu;
    // The item each list entry runs.
    const std::vector<ui::TMenuItem*>& Entradas() const { return entradas_; }

private:
    void edPesquisarChange();
    void teclaPesquisa(ui::TKey& key);
    void teclaLista(ui::TKey& key);
    void escape();
    void executarDaLista();
    ui::TMainMenu* menu_ = nullptr;
    std::vector<ui::TMenuItem*> entradas_;
};

}  // namespace quarv
