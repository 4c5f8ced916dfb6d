#pragma once
// "E-mails adicionais": a list of e-mail addresses kept as one text joined
// by ";". Each address is checked, and none appears twice.
#include <string>

#include "framework/UnitMDialogo.h"

namespace ui {
class TButton;
class TEdit;
class TListBox;
}  // namespace ui

namespace quarv {

class TdlgListaEmails : public TdlgModelo {
public:
    explicit TdlgListaEmails(ui::TComponent* AOwner = nullptr);

    ui::TListBox* lstEmails = nullptr;
    ui::TEdit* edEmail = nullptr;
    ui::TButton* btnAdicionar = nullptr;
    ui::TButton* btnAlterar = nullptr;
    ui::TButton* btnRemover = nullptr;

    void SetEmails(const std::string& Emails);
    std::string GetEmails() const;

    void Adicionar();
    void Alterar();
    void Remover();
    void LinhaClicada();
    void TextoAlterado();
};

}  // namespace quarv
