#pragma once
// "Filiais": the list of the branch databases whose documents the
// EFD-Contribuições file of the head office adds, one connection string a
// line, kept in the per-user INI file (section "DBFiliais": "DBCount" and
// "CaminhoBD" + index). Insert adds a line, Delete removes the chosen one,
// Enter or a double click changes it; "&Ok" stores the list.
#include "framework/UnitMDialogo.h"

namespace ui {
class TListBox;
class TPopupMenu;
}  // namespace ui

namespace quarv {

class TdlgListaDBFiliais : public TdlgModelo {
public:
    explicit TdlgListaDBFiliais(ui::TComponent* AOwner = nullptr);

    ui::TListBox* dbList;
    ui::TPopupMenu* PopupMenu1;

    void Incluir();
    void Remover();
    void Modificar();
    void Limpar();
    void Gravar();
};

}  // namespace quarv
