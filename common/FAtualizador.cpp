/*
 * Builds the settings window in code and moves one value, the path of the updated program, between
 * its edit box and TAtualizador. The constructor loads the stored path, the "..." button changes
 * only the edit box, and nothing is stored until OK is clicked.
 */
#include "common/FAtualizador.h"

#include "common/Atualizador.h"
#include "common/MenuPrincipal.h"

namespace quarv {

TFAtualizador::TFAtualizador(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FAtualizador");
    SetCaption("Atualizador");
    SetClientWidth(440);
    SetClientHeight(150);
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    EnterAsTab = true;
    rbRedeLocal = ui::Place<ui::TRadioButton>(this, this, "rbRedeLocal", 16, 12, 100, 17, "Rede Local");
    rbRedeLocal->SetChecked(true);
    rbWeb = ui::Place<ui::TRadioButton>(this, this, "rbWeb", 130, 12, 100, 17, "Web");
    // Disabled, so "Rede Local", checked above, stays the choice.
    rbWeb->SetEnabled(false);
    lblExecutavel = ui::Place<ui::TLabel>(this, this, "lblExecutavel", 16, 44, 200, 15, "Executável atualizado");
    edExecutavel = ui::Place<ui::TEdit>(this, this, "edExecutavel", 16, 62, 370, 21);
    btnLocalizar = ui::Place<ui::TButton>(this, this, "btnLocalizar", 392, 62, 30, 21, "...");
    btnLocalizar->OnClick = [this](ui::TObject*) { btnLocalizarClick(); };
    btnOK = ui::Place<ui::TButton>(this, this, "btnOK", 256, 112, 80, 25, "OK");
    btnOK->ModalResult = ui::mrOk;
    // Runs besides the ModalResult set above: the click stores the path and the window closes with
    // mrOk.
    btnOK->OnClick = [this](ui::TObject*) { btnOKClick(); };
    btnCancelar = ui::Place<ui::TButton>(this, this, "btnCancelar", 342, 112, 80, 25, "Cancelar");
    btnCancelar->Cancel = true;
    btnCancelar->ModalResult = ui::mrCancel;
    dlgAbrir = new ui::TOpenDialog(this);
    dlgAbrir->SetName("dlgAbrir");
    dlgAbrir->Title = "Localizar executável";
    dlgAbrir->Filter = "Executáveis (*.exe)|*.exe|Todos os arquivos (*.*)|*.*";
    dlgAbrir->FileMustExist = true;
    edExecutavel->SetText(TAtualizador().Origem());
}

void TFAtualizador::btnLocalizarClick() {
    // The dialog starts from the path now typed; when it is cancelled, the edit box keeps its
    // text.
    dlgAbrir->FileName = edExecutavel->Text();
    if (dlgAbrir->Execute()) edExecutavel->SetText(dlgAbrir->FileName);
}

void TFAtualizador::btnOKClick() { TAtualizador().SetOrigem(edExecutavel->Text()); }

// The key must be the one the menu item asks for.
void RegistrarJanelaAtualizador() { RegistrarTela<TFAtualizador>("Atualz1"); }

}  // namespace quarv
