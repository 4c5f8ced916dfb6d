/*
 * Builds the dialog around a second column filter: a value is picked or typed there, the button
 * moves it into the list box, and a popup menu removes one line or all. The list box is the only
 * store of the edited values; the opener fills it before ShowModal and reads it afterwards. No way
 * of closing discards the changes.
 */
#include "framework/filtroCampoExclusao.h"

#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"

namespace quarv {

TFiltroCampoExclusaoDialog::TFiltroCampoExclusaoDialog(ui::TComponent* AOwner, std::string_view Caption,
                                                       std::string_view Tabela, std::string_view NomeCampo,
                                                       int DropDownWidth, int MargemEsquerda,
                                                       db::TIBDatabase* bancoDados)
    : ui::TForm(AOwner), margemEsquerda_(MargemEsquerda) {
    SetName("FiltroCampoExclusaoDialog");
    SetCaption("Lista de exclusão");
    SetClientWidth(261);
    SetClientHeight(331);
    SetPosition(ui::poScreenCenter);
    KeyPreview = true;
    EnterAsTab = true;
    // The exclusion list of this inner filter is never enabled here, so F4 in it does not open a
    // further dialog.
    FrameCampo = ui::Place<TframeFiltroCampo>(this, this, "FrameCampo", 8, 8, 245, 21);
    FrameCampo->SetBancoDados(bancoDados);
    FrameCampo->Inicializar(Caption, Tabela, NomeCampo, DropDownWidth);
    btnAdd = ui::Place<ui::TButton>(this, this, "btnAdd", 178, 35, 75, 25, "&Adicionar");
    btnAdd->OnClick = [this](ui::TObject*) { btnAddClick(); };
    pmExclusao = new ui::TPopupMenu(this);
    pmExclusao->SetName("pmExclusao");
    miRemover = new ui::TMenuItem(this);
    miRemover->SetName("miRemover");
    miRemover->SetCaption("&Remover");
    miRemover->OnClick = [this](ui::TObject*) { RemoverClick(); };
    miLimpar = new ui::TMenuItem(this);
    miLimpar->SetName("miLimpar");
    miLimpar->SetCaption("&Limpar lista");
    miLimpar->OnClick = [this](ui::TObject*) { LimparListaClick(); };
    pmExclusao->Items().Add(miRemover);
    pmExclusao->Items().Add(miLimpar);
    lstExclusao = ui::Place<ui::TListBox>(this, this, "lstExclusao", 8, 66, 245, 224);
    lstExclusao->SetPopupMenu(pmExclusao);
    BitBtn1 = ui::Place<ui::TBitBtn>(this, this, "BitBtn1", 178, 298, 75, 25);
    BitBtn1->SetKind(ui::bkCancel);
    BitBtn1->SetCaption("&Fechar");
    BitBtn1->Cancel = true;
    // The cancel result only ends the modal loop; EditarListaExclusao does not look at it and
    // takes the list over all the same.
    BitBtn1->ModalResult = ui::mrCancel;
    // The margin waits in a member because this handler runs when the constructor's arguments are
    // gone.
    OnCreate = [this](ui::TObject*) {
        FrameCampo->SetMargemEsquerda(margemEsquerda_);
        RestaurarPosicaoForm(*this);
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

// An empty text is ignored without a message. A duplicate raises before anything changes, so the
// text stays in the combo to be corrected.
void TFiltroCampoExclusaoDialog::btnAddClick() {
    const std::string item = FrameCampo->Text();
    if (item.empty()) return;
    if (lstExclusao->Items().IndexOf(item) >= 0) throw rtl::Exception("Item já está adicionado à lista");
    lstExclusao->Items().Add(item);
    FrameCampo->Limpar();
    FrameCampo->SetFocus();
}

void TFiltroCampoExclusaoDialog::RemoverClick() {
    const int i = lstExclusao->ItemIndex();
    // With no line selected ItemIndex is -1 and nothing is removed.
    if (i >= 0) lstExclusao->Items().Delete(i);
}

void TFiltroCampoExclusaoDialog::LimparListaClick() { lstExclusao->Items().Clear(); }

}  // namespace quarv
