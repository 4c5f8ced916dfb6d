/*
 * Dialog that picks the cash or a bank account and gives the choice as one account number. The
 * cash is the fixed number ContaCaixa; for a bank the number comes from the account frame. Callers
 * set the starting account with SetConta and read GetConta after the dialog closes with mrOk.
 */
#include "business/finance/SelecionarContaContabil.h"

#include "business/finance/ContasDados.h"
#include "business/finance/filtroConta.h"
#include "platform/rtl/Exception.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormSelecionarContaContabil::TFormSelecionarContaContabil(ui::TComponent* AOwner, db::TIBDatabase* BancoDados)
    : TdlgModelo(AOwner) {
    SetName("FormSelecionarContaContabil");
    SetCaption("Selecionar conta contábil");
    rbCaixa = ui::Place<ui::TRadioButton>(pnlDialog, this, "rbCaixa", 12, 12, 80, 17, "Caixa");
    rbBanco = ui::Place<ui::TRadioButton>(pnlDialog, this, "rbBanco", 12, 36, 80, 17, "Banco");
    // Placed under the name its constructor gives it (ColocarFrame would rename it).
    FrameConta = new TframeFiltroConta(this);
    FrameConta->SetParent(pnlDialog);
    FrameConta->SetBounds(12, 58, 330, 24);
    FrameConta->BancoDados = BancoDados;
    FrameConta->SetMostrarSituacao(false);
    rbCaixa->OnClick = [this](ui::TObject*) { AplicarEscolha(); };
    rbBanco->OnClick = [this](ui::TObject*) { AplicarEscolha(); };
    // The button must not close the dialog by itself; btnOkClick sets mrOk once the account has
    // been checked.
    btnOk->ModalResult = ui::mrNone;
    btnOk->OnClick = [this](ui::TObject*) { btnOkClick(); };
}

void TFormSelecionarContaContabil::AplicarEscolha() {
    // Choosing the cash also clears the frame, so no earlier bank account lingers in it.
    FrameConta->Habilitar(rbBanco->Checked());
    if (rbCaixa->Checked()) FrameConta->Limpar();
}

void TFormSelecionarContaContabil::SetConta(int Conta) {
    if (Conta == ContaCaixa) {
        rbCaixa->SetChecked(true);
        FrameConta->Limpar();
    } else {
        rbBanco->SetChecked(true);
        FrameConta->SetConta(Conta);
    }
    // Called directly, so the frame matches the choice even if setting the button ran no click
    // handler.
    AplicarEscolha();
}

int TFormSelecionarContaContabil::GetConta() const {
    return rbCaixa->Checked() ? ContaCaixa : FrameConta->CodigoConta;
}

void TFormSelecionarContaContabil::btnOkClick() {
    // A code of 0 means no account was chosen; the exception leaves before mrOk is set, so the
    // dialog stays open.
    if (rbBanco->Checked() && FrameConta->CodigoConta == 0) {
        if (FrameConta->edNumConta->CanFocus()) FrameConta->edNumConta->SetFocus();
        throw rtl::Exception("Conta inválida");
    }
    SetModalResult(ui::mrOk);
}

}  // namespace quarv
