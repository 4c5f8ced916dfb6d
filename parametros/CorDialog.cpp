#include "parametros/CorDialog.h"

#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

const std::vector<ui::TColor>& PaletaCores() {
    static const std::vector<ui::TColor> cores = {
        ui::clBlack,  ui::clMaroon, ui::clGreen, ui::clOlive,   ui::clNavy,       ui::clPurple,   ui::clTeal,
        ui::clGray,   ui::clSilver, ui::clRed,   ui::clLime,    ui::clYellow,     ui::clBlue,     ui::clFuchsia,
        ui::clAqua,   ui::clWhite,  ui::clMoneyGreen, ui::clSkyBlue, ui::clCream, ui::clMedGray, ui::clBtnFace};
    return cores;
}

namespace {
ui::TBrush pincel(ui::TColor c) {
    ui::TBrush b;
    b.Color = c;
    return b;
}
}  // namespace

TdlgCor::TdlgCor(ui::TComponent* AOwner) : TdlgModelo(AOwner) {
    SetName("dlgCor");
    SetCaption("Cor");
    SetClientWidth(300);
    SetClientHeight(200);
    pnlDialog->SetBounds(8, 8, 284, 144);
    btnOk->SetBounds(136, 164, 75, 25);
    btnCancelar->SetBounds(217, 164, 75, 25);
    const auto& cores = PaletaCores();
    for (size_t i = 0; i < cores.size(); ++i) {
        auto* s = new ui::TShape(this);
        s->SetName("shpCor" + std::to_string(i + 1));
        s->SetParent(pnlDialog);
        s->SetBounds(10 + static_cast<int>(i % 7) * 38, 10 + static_cast<int>(i / 7) * 26, 32, 20);
        s->SetBrush(pincel(cores[i]));
        s->SetHint(ui::ColorToString(cores[i]));
        s->SetCursor(ui::crHandPoint);
        s->OnClick = [this, c = cores[i]](ui::TObject*) { SetCor(c); };
        Paleta.push_back(s);
    }
    auto* rotulo = new ui::TLabel(this);
    rotulo->SetParent(pnlDialog);
    rotulo->SetCaption("&Cor:");
    rotulo->SetBounds(10, 94, 40, 15);
    edCor = new ui::TEdit(this);
    edCor->SetName("edCor");
    edCor->SetParent(pnlDialog);
    edCor->SetBounds(10, 110, 150, 21);
    edCor->OnChange = [this](ui::TObject*) { textoAlterado(); };
    rotulo->FocusControl = edCor;
    shpAmostra = new ui::TShape(this);
    shpAmostra->SetName("shpAmostra");
    shpAmostra->SetParent(pnlDialog);
    shpAmostra->SetBounds(176, 94, 96, 38);
    SetCor(ui::clBtnFace);
    OnCloseQuery = [this](ui::TObject*, bool& Pode) {
        if (ModalResult() != ui::mrOk) return;
        ui::TColor c;
        if (!ui::IdentToColor(rtl::Trim(edCor->Text()), c)) {
            ui::MessageDlg(rtl::Format("Cor inválida: %s", {edCor->Text()}), ui::mtError, ui::mbOK);
            Pode = false;
            return;
        }
        FCor = c;
    };
}

void TdlgCor::SetCor(ui::TColor Valor) {
    FCor = Valor;
    FAtualizando = true;
    edCor->SetText(ui::ColorToString(Valor));
    FAtualizando = false;
    shpAmostra->SetBrush(pincel(Valor));
}

void TdlgCor::textoAlterado() {
    if (FAtualizando) return;
    ui::TColor c;
    if (ui::IdentToColor(rtl::Trim(edCor->Text()), c)) {
        FCor = c;
        shpAmostra->SetBrush(pincel(c));
    }
}

bool EscolherCor(ui::TColor& Cor, ui::TComponent* Dono) {
    auto* d = ui::New<TdlgCor>(Dono);
    d->SetCor(Cor);
    const bool ok = d->ShowModal() == ui::mrOk;
    if (ok) Cor = d->Cor();
    ui::Free(d);
    return ok;
}

}  // namespace quarv
