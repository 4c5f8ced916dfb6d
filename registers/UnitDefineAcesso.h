#pragma once
// The menu-rights editor: a copy of the main menu; choosing one of its
// commands shows which groups see it, and each group button grants (down) or
// withdraws (up) the command for its group. "OK" keeps every change made in
// the window, "Cancelar" (or closing it) none of them.
#include <memory>
#include <string>

#include "platform/ui/Forms.h"
#include "registers/UnitDefineGrupos.h"

namespace db {
class TIBDatabase;
class TIBTransaction;
}  // namespace db
namespace ui {
class TButton;
class TMainMenu;
class TMenuItem;
}  // namespace ui

namespace quarv {

class TFormDefineAcesso : public ui::TForm {
public:
    // menu: the main window's menu, copied into the window's own. bd null:
    // the main connection.
    TFormDefineAcesso(ui::TComponent* AOwner, const ui::TMainMenu& menu, db::TIBDatabase* bd = nullptr);
    ~TFormDefineAcesso() override;

    ui::TMainMenu* Menu;
    TBotoesGrupos Grupos;
    ui::TButton* btnOK;
    ui::TButton* btnCancelar;

    // The command being edited (its component name; empty before one is chosen).
    const std::string& ItemAtual() const { return itemAtual_; }
    // The copied item of the component name.
    ui::TMenuItem* Item(std::string_view nome) const;

    void ItemMenuClick(ui::TMenuItem& item);
    void GrupoClick(char letra, bool abaixado);
    void btnOKClick();
    void btnCancelarClick();

private:
    void copiar(const ui::TMenuItem& origem, ui::TMenuItem& destino);
    db::TIBDatabase* bd_;
    std::unique_ptr<db::TIBTransaction> transacao_;
    std::string itemAtual_;
};

}  // namespace quarv
