/*
 * Shows a list of options in a borderless window, with an optional message pane to its right. The
 * caller sets the title, the options and, if wanted, the text of mmMensagem before showing it;
 * FormShow then opens the pane if there is text and selects the first option. ItemSelecionado
 * gives the choice after mrOk; btRetornar ends with mrRetry and Esc with mrCancel.
 */
#include "pos/UMenuTef.h"

#include "platform/rtl/Strings.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"

namespace quarv::pdv {

TFormMenuTef::TFormMenuTef(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FormMenuTef");
    SetCaption("Menu");
    SetBorderStyle(ui::bsNone);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(320);
    KeyPreview = true;
    pnlTitulo = CriarControle<ui::TPanel>(this, this, "pnlTitulo", 0, 0, 420, 32);
    pnlTitulo->SetAlign(ui::alTop);
    pnlTitulo->SetColor(ui::clSilver);
    pnlBotoes = CriarControle<ui::TPanel>(this, this, "pnlBotoes", 0, 280, 420, 40);
    pnlBotoes->SetAlign(ui::alBottom);
    btRetornar = CriarControle<ui::TButton>(pnlBotoes, this, "btRetornar", 8, 6, 100, 28, "&Retornar");
    btRetornar->ModalResult = ui::mrRetry;
    btOK = CriarControle<ui::TButton>(pnlBotoes, this, "btOK", 312, 6, 100, 28, "&OK");
    btOK->SetDefault(true);
    btOK->ModalResult = ui::mrOk;
    btOK->SetAnchors(ui::akRight | ui::akTop);
    mmMensagem = CriarControle<ui::TMemo>(this, this, "mmMensagem", 210, 32, 210, 248);
    mmMensagem->SetAlign(ui::alRight);
    mmMensagem->SetReadOnly(true);
    // Memo and splitter stay hidden until FormShow finds a text to show.
    mmMensagem->SetVisible(false);
    splMensagem = CriarControle<ui::TSplitter>(this, this, "splMensagem", 205, 32, 5, 248);
    splMensagem->SetAlign(ui::alRight);
    splMensagem->SetVisible(false);
    lbOpcoes = CriarControle<ui::TListBox>(this, this, "lbOpcoes", 0, 32, 420, 248);
    // The list fills whatever the aligned controls leave, so it narrows by itself when the memo
    // and splitter appear.
    lbOpcoes->SetAlign(ui::alClient);
    OnShow = [this](ui::TObject*) { FormShow(); };
    // Esc in any of its controls leaves the menu.
    Keys.push_back({ui::VK_ESCAPE, 0, [this](ui::TKey& k) {
                        k = 0;
                        SetModalResult(ui::mrCancel);
                    }});
}

void TFormMenuTef::SetTitulo(const std::string& titulo) { pnlTitulo->SetCaption(titulo); }

void TFormMenuTef::SetOpcoes(const std::vector<std::string>& opcoes) {
    // Old options go first, so the same window can be filled again for another menu.
    lbOpcoes->Items().Clear();
    for (const std::string& o : opcoes) lbOpcoes->Items().Add(o);
}

// Zero-based position in the vector last given to SetOpcoes.
int TFormMenuTef::ItemSelecionado() const { return lbOpcoes->ItemIndex(); }

void TFormMenuTef::FormShow() {
    // A text of blanks alone counts as no message. With the width of 420 set above, the memo takes
    // 420 / 2 - 10 = 200 pixels.
    if (!rtl::Trim(mmMensagem->Text()).empty()) {
        mmMensagem->SetWidth(ClientWidth() / 2 - 10);
        mmMensagem->SetVisible(true);
        splMensagem->SetVisible(true);
    }
    lbOpcoes->SetFocus();
    // With a first option selected, Enter confirms it at once through the default button; an empty
    // list has no index 0 to select.
    if (lbOpcoes->Count() > 0) lbOpcoes->SetItemIndex(0);
}

}  // namespace quarv::pdv
