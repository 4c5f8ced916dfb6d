/*
 * Declares a modal form whose list box is the working copy: the opener fills lstExclusao before
 * showing the form and reads it back before freeing it.
 */
#pragma once
// The dialog that edits a column filter's list of values to leave out.
#include <string_view>

#include "framework/filtroCampo.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

class TFiltroCampoExclusaoDialog : public ui::TForm {
public:
    TFiltroCampoExclusaoDialog(ui::TComponent* AOwner, std::string_view Caption, std::string_view Tabela,
                               std::string_view NomeCampo, int DropDownWidth, int MargemEsquerda,
                               db::TIBDatabase* bancoDados = nullptr);

    TframeFiltroCampo* FrameCampo;
    ui::TButton* btnAdd;
    ui::TListBox* lstExclusao;
    ui::TPopupMenu* pmExclusao;
    ui::TMenuItem* miRemover;
    ui::TMenuItem* miLimpar;
    ui::TBitBtn* BitBtn1;

    void btnAddClick();
    void RemoverClick();
    void LimparListaClick();

private:
    // Held from the constructor until OnCreate passes it to FrameCampo; zero or less leaves the
    // combo where it is.
    int margemEsquerda_;
};

}  // namespace quarv
