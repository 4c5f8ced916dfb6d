#pragma once
// The menu window of a card transaction: the options the TEF provider
// offers, chosen with the arrows and Enter, or left with "&Retornar".
#include <string>
#include <vector>

#include "platform/ui/Forms.h"

namespace ui {
class TButton;
class TListBox;
class TMemo;
class TPanel;
class TSplitter;
}  // namespace ui

namespace quarv::pdv {

class TFormMenuTef : public ui::TForm {
public:
    explicit TFormMenuTef(ui::TComponent* owner = nullptr);
    ui::TPanel* pnlTitulo;
    ui::TListBox* lbOpcoes;
    ui::TMemo* mmMensagem;
    ui::TSplitter* splMensagem;
    ui::TPanel* pnlBotoes;
    ui::TButton* btRetornar;
    ui::TButton* btOK;

    void SetTitulo(const std::string& titulo);
    void SetOpcoes(const std::vector<std::string>& opcoes);
    int ItemSelecionado() const;
    // The memo (when it has lines) beside the list; the first option chosen.
    void FormShow();
};

}  // namespace quarv::pdv
