#pragma once
// "E-mails adicionais": a list of e-mail addresses kept as one text joined
// by ";". Each address is checked, and none appears twice.
#include <string>

#include "framework/ListaGenericaDialog.h"

namespace quarv {

class TdlgListaEmails : public TdlgListaGenerica {
public:
    explicit TdlgListaEmails(ui::TComponent* AOwner = nullptr);

    ui::TListBox* lstEmails = nullptr;   // the list's own controls, by their names here
    ui::TEdit* edEmail = nullptr;

    void SetEmails(const std::string& Emails);
    std::string GetEmails() const { return GetItens(); }

protected:
    void ValidarItem(const std::string& Item) override;
    std::string MsgItemRepetido() const override { return "E-mail já está na lista"; }
};

}  // namespace quarv
