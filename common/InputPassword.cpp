/*
 * Builds the password dialog in code, deriving its sizes from the font, and runs it for one
 * question at a time. InputPasswordQuery creates the form, shows it modally, copies the text out
 * on Ok and frees it; InputPasswordBox builds on that to return a default when the user cancels.
 */
#include "common/InputPassword.h"

#include <cstdint>

#include "platform/ui/Backend.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// The product is formed in 64 bits, so a * b may exceed an int as long as the quotient fits.
// Rounding works on absolute values and the sign is put back last: 7 * 2 / 4 gives (28 + 4) / 8 =
// 4, and -7 gives -4. A zero divisor returns -1, which can also be a genuine result.
int MulDivArredondado(int a, int b, int c) {
    if (c == 0) return -1;
    const int64_t p = static_cast<int64_t>(a) * b;
    const int64_t ap = p < 0 ? -p : p;
    const int64_t ac = c < 0 ? -static_cast<int64_t>(c) : c;
    const int64_t q = (2 * ap + ac) / (2 * ac);
    return static_cast<int>((p < 0) != (c < 0) ? -q : q);
}

TFormInputPassword::TFormInputPassword(ui::TComponent* AOwner, const std::string& Titulo, const std::string& Rotulo,
                                       const std::string& Valor)
    : ui::TForm(AOwner) {
    SetName("FormInputPassword");
    SetCaption(Titulo);
    SetBorderStyle(ui::bsDialog);
    SetPosition(ui::poMainFormCenter);
    const ui::IBackend& b = ui::Application().Backend();
    FLargura = b.TextWidth(Font(), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52;
    FAltura = b.TextHeight(Font());
    // Four horizontal units make one average letter width and eight vertical units one text
    // height. With letters 6 pixels wide, 180 units become 270 pixels.
    auto x = [this](int n) { return MulDivArredondado(n, FLargura, 4); };
    auto y = [this](int n) { return MulDivArredondado(n, FAltura, 8); };
    SetClientWidth(x(180));
    SetClientHeight(y(63));
    lblPrompt = ui::Place<ui::TLabel>(this, this, "lblPrompt", x(8), y(8), b.TextWidth(Font(), Rotulo), FAltura,
                                      Rotulo);
    // At the edit's own height, under the prompt, in the scaled units.
    edSenha = new ui::TEdit(this);
    edSenha->SetName("edSenha");
    edSenha->SetParent(this);
    edSenha->SetBounds(lblPrompt->Left(), y(19), x(164), edSenha->Height());
    edSenha->SetMaxLength(20);
    edSenha->SetPasswordChar(U'*');
    ui::TFont f = edSenha->Font();
    f.Color = ui::clBlue;
    edSenha->SetFont(f);
    edSenha->SetText(Valor);
    // With everything selected, the first key typed replaces the initial value.
    edSenha->SelectAll();
    auto botao = [this, &x, &y](const char* nome, const char* texto, int esquerda, ui::TModalResult r) {
        auto* bt = ui::Place<ui::TButton>(this, this, nome, x(esquerda), y(41), x(50), y(14), texto);
        bt->ModalResult = r;
        return bt;
    };
    // The two buttons span units 38 to 142 of the 180, leaving equal margins. Their ModalResult
    // closes the dialog; Enter triggers Ok and Esc triggers Cancelar.
    btnOk = botao("btnOk", "Ok", 38, ui::mrOk);
    btnOk->SetDefault(true);
    btnCancelar = botao("btnCancelar", "Cancelar", 92, ui::mrCancel);
    btnCancelar->Cancel = true;
    SetActiveControl(edSenha);
}

bool InputPasswordQuery(const std::string& Titulo, const std::string& Rotulo, std::string& Valor) {
    auto* f = ui::New<TFormInputPassword>(&ui::Application(), Titulo, Rotulo, Valor);
    bool ok = false;
    try {
        // The text has to be read before the form is freed, and the handler frees the form when
        // showing it throws.
        ok = f->ShowModal() == ui::mrOk;
        if (ok) Valor = f->edSenha->Text();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return ok;
}

std::string InputPasswordBox(const std::string& Titulo, const std::string& Rotulo, const std::string& Padrao) {
    std::string valor = Padrao;
    // The result can be ignored because valor changes only on Ok. An empty text confirmed with Ok
    // is returned empty, not replaced by Padrao.
    InputPasswordQuery(Titulo, Rotulo, valor);
    return valor;
}

}  // namespace quarv
