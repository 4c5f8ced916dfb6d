#pragma once
// The employee list filter: employees chosen one by one in the employee
// filter and added to a list; the host reads the codes from its own array,
// kept in list order. A user who may not consult other employees finds
// himself on the list and cannot change it.
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
}  // namespace ui

namespace quarv {

class TFrameFiltroFuncionario;

class TframeFiltroFuncionarios : public ui::TFrame {
public:
    explicit TframeFiltroFuncionarios(ui::TComponent* AOwner = nullptr);

    TFrameFiltroFuncionario* frameFuncionario = nullptr;
    ui::TButton *btnAdicionar = nullptr, *btnRemover = nullptr;
    ui::TListBox* lbFuncionarios = nullptr;
    // The host's array, bound when the frame is made.
    std::vector<int>* Funcionarios = nullptr;

    // Empties the filter, the list and the array; a user who may only see
    // himself is added at once, with the buttons and the list disabled.
    void Limpar();
    // The caption of the employee filter.
    void SetCaption(std::string_view s);
    void SetFocus();
    // "Adic.": the filter's employee into the list ("Item já está na lista"
    // when there already).
    void Adicionar();
    // "Rem.": the selected line out; the array rebuilt from the list.
    void Remover();
};

}  // namespace quarv
