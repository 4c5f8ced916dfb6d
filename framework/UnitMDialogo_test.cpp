/*
 * Shows one derived dialog modally twice, checking that Enter only moves the focus, while btnOk
 * and Escape end it with mrOk and mrCancel.
 */
#include "framework/UnitMDialogo.h"

#include <gtest/gtest.h>

#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "platform/ui/UiTest.h"

using namespace quarv;

namespace {

// A dialog as the program's dialogs are made: two edits on the panel.
class TdlgTeste : public TdlgModelo {
public:
    explicit TdlgTeste(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
        SetName("dlgTeste");
        // edUm is created before edDois, which makes edDois the next stop when Enter is pressed.
        edUm = new ui::TEdit(this);
        edUm->SetName("edUm");
        edUm->SetParent(pnlDialog);
        edDois = new ui::TEdit(this);
        edDois->SetName("edDois");
        edDois->SetParent(pnlDialog);
    }
    ui::TEdit* edUm;
    ui::TEdit* edDois;
};

class DialogoModelo : public ui::UiTest {};

TEST_F(DialogoModelo, EnterMovesOnAndTheButtonsCloseWithTheirResults) {
    // Without an owner and shown twice: ShowModal leaves the dialog alive, so the test frees it at
    // the end.
    auto* d = ui::New<TdlgTeste>(nullptr);
    EXPECT_EQ(d->ClientWidth(), 452);
    EXPECT_EQ(d->ClientHeight(), 317);
    EXPECT_EQ(d->btnOk->Caption(), "&Ok");
    EXPECT_EQ(d->btnCancelar->Caption(), "&Cancelar");
    dialogs->ExpectModal("dlgTeste", [](ui::TCustomForm& f) {
        auto& dlg = static_cast<TdlgTeste&>(f);
        dlg.edUm->SetFocus();
        ui::SendKey(dlg.edUm, ui::VK_RETURN);
        EXPECT_TRUE(dlg.edDois->Focused());
        EXPECT_EQ(dlg.ModalResult(), ui::mrNone);   // Enter did not close it
        dlg.btnOk->Click();
    });
    EXPECT_EQ(d->ShowModal(), ui::mrOk);
    dialogs->ExpectModal("dlgTeste", [](ui::TCustomForm& f) {
        // The key goes to the edit, not to the button, and reaches btnCancelar through its Cancel
        // flag.
        ui::SendKey(static_cast<TdlgTeste&>(f).edUm, ui::VK_ESCAPE);
    });
    EXPECT_EQ(d->ShowModal(), ui::mrCancel);
    ui::Free(d);
}

}  // namespace
