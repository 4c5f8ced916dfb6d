/*
 * Builds the access-code dialog and the two functions that use it. One asks for a new code twice
 * and returns its hash; the other asks once and checks the answer against a stored hash. The form
 * merely holds text, and both functions copy it out before freeing the form.
 */
#include "framework/UnitSenha.h"

#include "common/Senhas.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
constexpr int TamanhoCodigo = 10;

// Both edits share the length limit and the mask character, so a code that fits the first also
// fits the confirmation.
ui::TEdit* EditSenha(TFormSenha* f, ui::TPanel* pai, const char* nome, int topo) {
    auto* e = ui::Place<ui::TEdit>(pai, f, nome, 16, topo, 225, 21);
    e->SetMaxLength(TamanhoCodigo);
    e->SetPasswordChar(U'*');
    return e;
}
ui::TLabel* Legenda(TFormSenha* f, ui::TPanel* pai, const char* nome, const char* texto, int topo) {
    auto* l = ui::Place<ui::TLabel>(pai, f, nome, 16, topo, 120, 13, texto);
    return l;
}
}  // namespace

TFormSenha::TFormSenha(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("FormSenha");
    SetCaption("Código de acesso");
    SetClientWidth(271);
    SetClientHeight(117);
    // The base dialog's panel and buttons, placed for this dialog's size.
    DisporPainel(255, 64);
    Label1 = Legenda(this, pnlDialog, "Label1", "Código de acesso", 8);
    edCodigoAcesso = EditSenha(this, pnlDialog, "edCodigoAcesso", 24);
    lblConfirmacao = Legenda(this, pnlDialog, "lblConfirmacao", "Confirmação", 52);
    edConfirmacao = EditSenha(this, pnlDialog, "edConfirmacao", 68);
    // Comes last because it uses the confirmation label and edit, which must exist by then.
    SetConfirmar(false);
}

void TFormSenha::SetConfirmar(bool valor) {
    FConfirmar = valor;
    SetHeight(valor ? 194 : 142);
    // Depends on the client height that SetHeight has just changed, so the two lines cannot be
    // swapped.
    pnlDialog->SetHeight(ClientHeight() - 53);
    lblConfirmacao->SetVisible(valor);
    edConfirmacao->SetVisible(valor);
}

std::string TFormSenha::GetCodigoAcesso() const {
    // The comparison happens when the code is read, not on OK, so a mismatch surfaces in the
    // caller after the dialog has closed.
    if (FConfirmar && edCodigoAcesso->Text() != edConfirmacao->Text())
        throw rtl::Exception(MsgConfirmacaoSenhaNaoConfere);
    return edCodigoAcesso->Text();
}

std::string PedirNovoCodigoAcesso(ui::TComponent* dono) {
    auto* f = ui::New<TFormSenha>(dono);
    try {
        f->SetConfirmar(true);
        const ui::TModalResult r = f->ShowModal();
        // Abort raises EAbort, which the handler below catches to free the form and then passes
        // on.
        if (r != ui::mrOk) rtl::Abort();
        const std::string codigo = f->GetCodigoAcesso();
        ui::Free(f);
        return GerarHashSenha(codigo);
    } catch (...) {
        ui::Free(f);
        throw;
    }
}

bool ConferirCodigoAcesso(std::string_view armazenado, ui::TComponent* dono) {
    auto* f = ui::New<TFormSenha>(dono);
    const bool ok = f->ShowModal() == ui::mrOk;
    // SetConfirmar is not called here, so reading the code compares nothing, even after a cancel.
    const std::string codigo = f->GetCodigoAcesso();
    ui::Free(f);
    if (!ok) return false;
    if (!VerificarSenha(codigo, armazenado)) throw rtl::Exception(MsgCodigoAcessoInvalido);
    return true;
}

}  // namespace quarv
