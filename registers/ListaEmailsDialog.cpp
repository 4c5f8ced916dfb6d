#include "registers/ListaEmailsDialog.h"

#include "framework/RelatorioDados.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {

void validarEmailLista(const std::string& email) {
    if (!EmailValido(email)) throw rtl::Exception(rtl::Format("E-mail '%s' inválido", {email}));
}

int indiceEmail(const ui::TListBox& lista, const std::string& email) {
    for (int i = 0; i < lista.Items().Count(); ++i)
        if (rtl::SameText(lista.Items()[i], email)) return i;
    return -1;
}

ui::TButton* botaoEmails(TdlgListaEmails& dlg, const char* nome, const char* texto, int y) {
    auto* b = new ui::TButton(&dlg);
    b->SetName(nome);
    b->SetCaption(texto);
    b->SetParent(dlg.pnlDialog);
    b->SetBounds(348, y, 80, 25);
    return b;
}

}  // namespace

TdlgListaEmails::TdlgListaEmails(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgListaEmails");
    SetCaption("E-mails adicionais");
    edEmail = new ui::TEdit(this);
    edEmail->SetName("edEmail");
    edEmail->SetParent(pnlDialog);
    edEmail->SetBounds(8, 8, 332, 21);
    edEmail->OnChange = [this](ui::TObject*) { TextoAlterado(); };
    lstEmails = new ui::TListBox(this);
    lstEmails->SetName("lstEmails");
    lstEmails->SetParent(pnlDialog);
    lstEmails->SetBounds(8, 36, 332, 220);
    lstEmails->OnClick = [this](ui::TObject*) { LinhaClicada(); };
    btnAdicionar = botaoEmails(*this, "btnAdicionar", "&Adicionar", 6);
    btnAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    btnAlterar = botaoEmails(*this, "btnAlterar", "A&lterar", 36);
    btnAlterar->OnClick = [this](ui::TObject*) { Alterar(); };
    btnRemover = botaoEmails(*this, "btnRemover", "&Remover", 66);
    btnRemover->OnClick = [this](ui::TObject*) { Remover(); };
    btnAdicionar->SetEnabled(false);
    btnAlterar->SetEnabled(false);
    btnRemover->SetEnabled(false);
}

void TdlgListaEmails::SetEmails(const std::string& Emails) {
    lstEmails->Items().Clear();
    for (const std::string& parte : rtl::SplitString(Emails, ";")) {
        const std::string e = rtl::Trim(parte);
        if (!e.empty()) lstEmails->Items().Add(e);
    }
}

std::string TdlgListaEmails::GetEmails() const {
    std::string r;
    for (int i = 0; i < lstEmails->Items().Count(); ++i)
        r += (i ? ";" : "") + rtl::Trim(lstEmails->Items()[i]);
    return r;
}

void TdlgListaEmails::TextoAlterado() {
    btnAdicionar->SetEnabled(!edEmail->Text().empty());
    btnRemover->SetEnabled(false);
}

void TdlgListaEmails::Adicionar() {
    const std::string email = rtl::Trim(edEmail->Text());
    validarEmailLista(email);
    if (indiceEmail(*lstEmails, email) >= 0) throw rtl::Exception("E-mail já está na lista");
    lstEmails->Items().Add(email);
    if (edEmail->CanFocus()) edEmail->SetFocus();
}

void TdlgListaEmails::LinhaClicada() {
    const int i = lstEmails->ItemIndex();
    if (i < 0) return;
    edEmail->SetText(lstEmails->Items()[i]);
    if (edEmail->CanFocus()) edEmail->SetFocus();
    btnAlterar->SetEnabled(true);
    btnRemover->SetEnabled(true);
}

void TdlgListaEmails::Alterar() {
    const int i = lstEmails->ItemIndex();
    if (i < 0) return;
    const std::string email = edEmail->Text();
    validarEmailLista(email);
    if (email == lstEmails->Items()[i]) return;
    const int outro = indiceEmail(*lstEmails, email);
    if (outro >= 0 && outro != i) throw rtl::Exception("E-mail já está na lista");
    lstEmails->Items().SetStrings(i, email);
    if (edEmail->CanFocus()) edEmail->SetFocus();
}

void TdlgListaEmails::Remover() {
    const int i = lstEmails->ItemIndex();
    if (i < 0) return;
    lstEmails->Items().Delete(i);
    lstEmails->SetItemIndex(std::min(i, lstEmails->Items().Count() - 1));
    LinhaClicada();
    if (lstEmails->ItemIndex() < 0) {
        btnAlterar->SetEnabled(false);
        btnRemover->SetEnabled(false);
    }
}

}  // namespace quarv
