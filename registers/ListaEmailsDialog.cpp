/*
 * Fits the generic list dialog to e-mail addresses: the constructor renames the inherited
 * controls, SetEmails fills the list from one text, and ValidarItem refuses a bad address by
 * raising.
 */
#include "registers/ListaEmailsDialog.h"

#include "framework/RelatorioDados.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TdlgListaEmails::TdlgListaEmails(ui::TComponent* AOwner) : TdlgListaGenerica(AOwner) {
    SetName("dlgListaEmails");
    SetCaption("E-mails adicionais");
    lstItens->SetName("lstEmails");
    edDescricao->SetName("edEmail");
    lstEmails = lstItens;
    edEmail = edDescricao;
}

void TdlgListaEmails::SetEmails(const std::string& Emails) {
    lstItens->Items().Clear();
    for (const std::string& parte : rtl::SplitString(Emails, ";")) {
        const std::string e = rtl::Trim(parte);
        // "a; ;b" gives two entries, "a" and "b". They are added directly, with no call to
        // ValidarItem here.
        if (!e.empty()) lstItens->Items().Add(e);
    }
}

void TdlgListaEmails::ValidarItem(const std::string& Item) {
    if (!EmailValido(Item)) throw rtl::Exception(rtl::Format("E-mail '%s' inválido", {Item}));
}

}  // namespace quarv
