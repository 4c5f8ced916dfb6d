/*
 * Builds a borderless window that asks for one typed value and checks it twice: key by key while
 * it is typed, and by its minimum length when OK is pressed. The caller sets Operacao,
 * TamanhoMinimo and TamanhoMaximo before showing it, since both checks read them, and takes the
 * text with Resposta afterwards. The modal result carries the outcome: mrOk once the length
 * passes, mrRetry from btRetornar.
 */
#include "pos/UEditTef.h"

#include "platform/rtl/Format.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"
#include "pos/Controles.h"

namespace quarv::pdv {

TFormEditTef::TFormEditTef(ui::TComponent* owner) : ui::TForm(owner) {
    SetName("FormEditTef");
    SetCaption("TEF");
    SetBorderStyle(ui::bsNone);
    SetPosition(ui::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(118);
    // The form gets each key before the focused control does; without this, FormKeyPress would not
    // see what is typed in edtResposta.
    KeyPreview = true;
    pnlTitulo = CriarControle<ui::TPanel>(this, this, "pnlTitulo", 0, 0, 420, 40);
    pnlTitulo->SetAlign(ui::alTop);
    pnlTitulo->SetColor(ui::clSilver);
    edtResposta = CriarControle<ui::TEdit>(this, this, "edtResposta", 10, 48, 400, 24);
    btRetornar = CriarControle<ui::TButton>(this, this, "btRetornar", 10, 82, 100, 28, "&Retornar");
    btRetornar->ModalResult = ui::mrRetry;
    btOK = CriarControle<ui::TButton>(this, this, "btOK", 310, 82, 100, 28, "&OK");
    btOK->SetDefault(true);
    // No ModalResult here, unlike btRetornar: OKClick must be able to keep the window open.
    btOK->OnClick = [this](ui::TObject*) { OKClick(); };
    OnShow = [this](ui::TObject*) { FormShow(); };
    OnKeyPress = [this](ui::TObject*, char32_t& k) { FormKeyPress(k); };
}

void TFormEditTef::SetTitulo(const std::string& titulo) { pnlTitulo->SetCaption(titulo); }

std::string TFormEditTef::Resposta() const { return edtResposta->Text(); }

void TFormEditTef::SetResposta(const std::string& r) { edtResposta->SetText(r); }

void TFormEditTef::SetMostrarResposta(bool mostrar) { edtResposta->SetPasswordChar(mostrar ? 0 : U'*'); }

void TFormEditTef::FormShow() {
    // Each showing of a tcDouble field starts from this text, which replaces anything given
    // earlier to SetResposta.
    if (Operacao == tef::tcDouble) edtResposta->SetText("0,00");
    edtResposta->SetFocus();
}

void TFormEditTef::FormKeyPress(char32_t& key) {
    // Backspace and Enter pass before the filters, so a full field can still be corrected and
    // confirmed.
    if (key == 8 || key == 13) return;
    if (Operacao == tef::tcDouble || Operacao == tef::tcCMC7) {
        const char32_t decimal = static_cast<char32_t>(rtl::FormatSettings().DecimalSeparator);
        if (key > 255 || !((key >= U'0' && key <= U'9') || key == decimal)) {
            key = 0;
            return;
        }
    }
    // A key typed over a selection replaces it, so a full field still takes one then. With
    // TamanhoMaximo at 19, the 20th character is dropped; 0 means no limit.
    if (TamanhoMaximo > 0 && edtResposta->TextLength() >= TamanhoMaximo && edtResposta->SelLength() == 0) {
        key = 0;
        return;
    }
    if (key == 27) {
        key = 0;
        SetModalResult(ui::mrCancel);
    }
}

void TFormEditTef::OKClick() {
    // A minimum of 0 lets an empty answer through.
    if (TamanhoMinimo > 0 && edtResposta->TextLength() < TamanhoMinimo) {
        ui::MessageDlg("O Tamanho Mínimo para este campo e: " + std::to_string(TamanhoMinimo), ui::mtWarning,
                       ui::mbOK);
        edtResposta->SetFocus();
        return;
    }
    SetModalResult(ui::mrOk);
}

}  // namespace quarv::pdv
