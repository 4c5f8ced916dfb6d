/*
 * Builds the colour form in code and keeps three views of one colour, cor_, in step: text,
 * red/green/blue parts and sample. An edit in one view sets cor_ and then mostrar refreshes the
 * others, with atualizando_ stopping those refreshes from coming back as edits. Execute runs the
 * form modally and takes its colour on OK.
 */
#include "platform/ui/ColorDialog.h"

#include <string>

#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace ui {

const std::vector<TColor>& BasicColors() {
    static const std::vector<TColor> cores = {
        clBlack, clMaroon, clGreen, clOlive,      clNavy,    clPurple, clTeal,  clGray,    clSilver, clRed,   clLime,
        clYellow, clBlue,  clFuchsia, clAqua,     clWhite,   clMoneyGreen, clSkyBlue, clCream, clMedGray, clBtnFace};
    return cores;
}

namespace {

TBrush pincel(TColor c) {
    TBrush b;
    b.Color = c;
    return b;
}

template <class T>
T* criar(TColorDialogForm* f, const char* nome, int x, int y, int w, int h) {
    return Place<T>(f, f, nome ? nome : "", x, y, w, h);
}

}  // namespace

TColorDialogForm::TColorDialogForm(TComponent* AOwner) : TForm(AOwner) {
    SetName("dlgCor");
    SetCaption("Cor");
    SetBorderStyle(bsDialog);
    SetPosition(poScreenCenter);
    SetClientWidth(300);
    SetClientHeight(268);
    const auto& cores = BasicColors();
    for (size_t i = 0; i < cores.size(); ++i) {
        // Seven swatches to a row: i = 8 gives column 1, row 1, so shpCor9 sits at x 49, y 34.
        const int col = static_cast<int>(i % 7), lin = static_cast<int>(i / 7);
        auto* s = criar<TShape>(this, ("shpCor" + std::to_string(i + 1)).c_str(), 8 + col * 41, 8 + lin * 26, 35, 20);
        s->SetBrush(pincel(cores[i]));
        s->SetHint(ColorToString(cores[i]));
        s->SetCursor(crHandPoint);
        s->OnClick = [this, c = cores[i]](TObject*) { SetCor(c); };
        Paleta.push_back(s);
    }
    auto* rotulo = criar<TLabel>(this, "lblCor", 8, 92, 60, 15);
    rotulo->SetCaption("&Cor:");
    edCor = criar<TEdit>(this, "edCor", 8, 108, 150, 21);
    edCor->OnChange = [this](TObject*) { textoAlterado(); };
    rotulo->FocusControl = edCor;
    const char* rotulos[] = {"&Vermelho:", "V&erde:", "&Azul:"};
    const char* nomes[] = {"edVermelho", "edVerde", "edAzul"};
    TSpinEdit** partes[] = {&edVermelho, &edVerde, &edAzul};
    for (int i = 0; i < 3; ++i) {
        auto* l = criar<TLabel>(this, (std::string("lbl") + nomes[i]).c_str(), 8, 142 + i * 30, 70, 15);
        l->SetCaption(rotulos[i]);
        auto* e = criar<TSpinEdit>(this, nomes[i], 80, 138 + i * 30, 78, 24);
        // The range is set before OnChange is attached, so it cannot reach parteAlterada while
        // some of the part fields are still null.
        e->SetMinValue(0);
        e->SetMaxValue(255);
        e->OnChange = [this](TObject*) { parteAlterada(); };
        l->FocusControl = e;
        *partes[i] = e;
    }
    shpAmostra = criar<TShape>(this, "shpAmostra", 170, 108, 122, 114);
    btnOk = criar<TButton>(this, "btnOk", 136, 234, 75, 25);
    btnOk->SetCaption(ButtonCaption(mbOK));
    btnOk->ModalResult = mrOk;
    btnOk->SetDefault(true);
    btnCancelar = criar<TButton>(this, "btnCancelar", 217, 234, 75, 25);
    btnCancelar->SetCaption(ButtonCaption(mbCancel));
    btnCancelar->ModalResult = mrCancel;
    btnCancelar->Cancel = true;
    // Must follow the creation of the controls, because mostrar writes to the edits and the
    // sample.
    SetCor(clBlack);
    // The text is read again on OK because textoAlterado ignores unreadable input, leaving cor_ at
    // the last readable colour. Cancel closes whatever the text says.
    OnCloseQuery = [this](TObject*, bool& pode) {
        if (ModalResult() != mrOk) return;
        TColor c;
        if (!IdentToColor(rtl::Trim(edCor->Text()), c)) {
            MessageDlg("Cor inválida: " + edCor->Text(), mtError, mbOK);
            pode = false;
            return;
        }
        cor_ = c;
    };
}

void TColorDialogForm::SetCor(TColor c) {
    cor_ = c;
    mostrar(true, true);
}

// The caller passes false for the side being typed in, so the user's own text or number is not
// rewritten under the cursor.
void TColorDialogForm::mostrar(bool texto, bool partes) {
    atualizando_ = true;
    if (texto) edCor->SetText(ColorToString(cor_));
    if (partes) {
        // Red is the low byte: $00FF8000 shows red 0, green 128, blue 255. A system colour is
        // resolved for the parts only; cor_ keeps the reference.
        const TColor rgb = ColorToRGB(cor_);
        edVermelho->SetValue(rgb & 0xFF);
        edVerde->SetValue((rgb >> 8) & 0xFF);
        edAzul->SetValue((rgb >> 16) & 0xFF);
    }
    atualizando_ = false;
    shpAmostra->SetBrush(pincel(cor_));
}

void TColorDialogForm::textoAlterado() {
    if (atualizando_) return;
    TColor c;
    if (!IdentToColor(rtl::Trim(edCor->Text()), c)) return;
    cor_ = c;
    mostrar(false, true);
}

void TColorDialogForm::parteAlterada() {
    if (atualizando_) return;
    // Parts 1, 2 and 3 give 1 + 512 + 196608 = $00030201. This replaces a system colour by a plain
    // one.
    cor_ = static_cast<TColor>(edVermelho->Value() | (edVerde->Value() << 8) | (edAzul->Value() << 16));
    mostrar(true, false);
}

bool TColorDialog::Execute() {
    // The form has no owner, so it is freed here on both the normal and the exception path. Free
    // is qualified because the inherited member of that name would hide it.
    auto* f = New<TColorDialogForm>(nullptr);
    f->SetCor(Color);
    bool ok = false;
    try {
        ok = f->ShowModal() == mrOk;
        if (ok) Color = f->Cor();
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return ok;
}

}  // namespace ui
