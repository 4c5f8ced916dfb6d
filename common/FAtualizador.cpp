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
    rbRedeLocal = new ui::TRadioButton(this);
    rbRedeLocal->SetName("rbRedeLocal");
    rbRedeLocal->SetCaption("Rede Local");
    rbRedeLocal->SetBounds(16, 12, 100, 17);
    rbRedeLocal->SetParent(this);
    rbRedeLocal->SetChecked(true);
    rbWeb = new ui::TRadioButton(this);
    rbWeb->SetName("rbWeb");
    rbWeb->SetCaption("Web");
    rbWeb->SetBounds(130, 12, 100, 17);
    rbWeb->SetParent(this);
    rbWeb->SetEnabled(false);
    lblExecutavel = new ui::TLabel(this);
    lblExecutavel->SetName("lblExecutavel");
    lblExecutavel->SetCaption("Executável atualizado");
    lblExecutavel->SetBounds(16, 44, 200, 15);
    lblExecutavel->SetParent(this);
    edExecutavel = new ui::TEdit(this);
    edExecutavel->SetName("edExecutavel");
    edExecutavel->SetBounds(16, 62, 370, 21);
    edExecutavel->SetParent(this);
    btnLocalizar = new ui::TButton(this);
    btnLocalizar->SetName("btnLocalizar");
    btnLocalizar->SetCaption("...");
    btnLocalizar->SetBounds(392, 62, 30, 21);
    btnLocalizar->SetParent(this);
    btnLocalizar->OnClick = [this](ui::TObject*) { btnLocalizarClick(); };
    btnOK = new ui::TButton(this);
    btnOK->SetName("btnOK");
    btnOK->SetCaption("OK");
    btnOK->SetBounds(256, 112, 80, 25);
    btnOK->SetParent(this);
    btnOK->ModalResult = ui::mrOk;
    btnOK->OnClick = [this](ui::TObject*) { btnOKClick(); };
    btnCancelar = new ui::TButton(this);
    btnCancelar->SetName("btnCancelar");
    btnCancelar->SetCaption("Cancelar");
    btnCancelar->SetBounds(342, 112, 80, 25);
    btnCancelar->SetParent(this);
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
    dlgAbrir->FileName = edExecutavel->Text();
    if (dlgAbrir->Execute()) edExecutavel->SetText(dlgAbrir->FileName);
}

void TFAtualizador::btnOKClick() { TAtualizador().SetOrigem(edExecutavel->Text()); }

void RegistrarJanelaAtualizador() { RegistrarTela<TFAtualizador>("Atualz1"); }

}  // namespace quarv
