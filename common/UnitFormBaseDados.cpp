/*
 * Lets the user pick one of the station's databases and hands its description and path back to the
 * caller. SelecionarBaseDados runs the picker modally and reads the choice only after OK. The
 * picker keeps its entries in a TBaseDados and refills the list box from it after adding or
 * removing one. New entries come from a second dialog, whose fields become a record only when it
 * closes with OK.
 */
#include "common/UnitFormBaseDados.h"

#include "common/Funcoes.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Spin.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

TFormBaseDados::TFormBaseDados(ui::TComponent* AOwner, std::string arquivo)
    : ui::TForm(AOwner), lista_(std::make_unique<TBaseDados>(std::move(arquivo))) {
    SetName("FormBaseDados");
    SetCaption("Selecione a base de dados");
    SetPosition(ui::poScreenCenter);
    SetClientWidth(420);
    SetClientHeight(300);
    lvBases = ui::Place<ui::TListBox>(this, "lvBases", 8, 8, 404, 244);
    btAdicionar = ui::Place<ui::TButton>(this, "btAdicionar", 8, 264, 30, 25, "+");
    btRemover = ui::Place<ui::TButton>(this, "btRemover", 42, 264, 30, 25, "-");
    btOK = ui::Place<ui::TButton>(this, "btOK", 256, 264, 75, 25, "OK");
    btOK->SetDefault(true);
    btCancelar = ui::Place<ui::TButton>(this, "btCancelar", 337, 264, 75, 25, "Cancelar");
    btCancelar->Cancel = true;
    btCancelar->ModalResult = ui::mrCancel;
    btAdicionar->OnClick = [this](ui::TObject*) { Adicionar(); };
    btRemover->OnClick = [this](ui::TObject*) { Remover(); };
    // btOK has no ModalResult, unlike btCancelar, so the dialog closes with OK only when Confirmar
    // has found a choice and sets the result itself.
    btOK->OnClick = [this](ui::TObject*) { Confirmar(); };
    lvBases->OnDblClick = [this](ui::TObject*) { Confirmar(); };
    OnCreate = [this](ui::TObject*) {
        Recarregar();
        // Pairs with SalvarPosicaoForm in OnClose, which stores the position this call brings
        // back.
        RestaurarPosicaoForm(*this);
    };
    OnClose = [this](ui::TObject*, ui::TCloseAction&) { SalvarPosicaoForm(*this); };
}

TFormBaseDados::~TFormBaseDados() = default;

// Clears before filling, otherwise each call would append the whole list again.
void TFormBaseDados::Recarregar() {
    lvBases->Items().Clear();
    for (const auto& r : lista_->Registros()) lvBases->Items().Add(r.Descricao);
}

void TFormBaseDados::Adicionar() {
    auto* nova = ui::New<TFormNovaBaseDados>(this);
    if (nova->ShowModal() == ui::mrOk) {
        // Registro reads the dialog's controls, so it must be called after ShowModal returns and
        // before the dialog is freed.
        lista_->Adicionar(nova->Registro());
        Recarregar();
    }
    ui::Free(nova);
}

void TFormBaseDados::Remover() {
    const int i = lvBases->ItemIndex();
    // A negative index means no row is selected; there is nothing to remove.
    if (i < 0) return;
    lista_->Remover(lvBases->Items()[i]);
    Recarregar();
}

void TFormBaseDados::Confirmar() {
    const int i = lvBases->ItemIndex();
    if (i < 0) throw rtl::Exception("Você deve escolher uma base de dados para conectar-se");
    // Saving comes before the choice is stored and the result set: if Salvar throws,
    // SetModalResult is not reached.
    lista_->Salvar();
    descricao_ = lvBases->Items()[i];
    // The list box holds descriptions only, so the path has to be looked up in the list.
    caminho_ = lista_->CaminhoPorDescricao(descricao_);
    SetModalResult(ui::mrOk);
}

TFormNovaBaseDados::TFormNovaBaseDados(ui::TComponent* AOwner) : ui::TForm(AOwner) {
    SetName("FormNovaBaseDados");
    SetCaption("Nova Base de Dados");
    SetPosition(ui::poScreenCenter);
    SetBorderStyle(ui::bsDialog);
    SetClientWidth(380);
    SetClientHeight(170);
    ui::Place<ui::TLabel>(this, "lbCaminho", 8, 8, 200, 16, "Arquivo");
    edCaminho = ui::Place<ui::TEdit>(this, "edCaminho", 8, 26, 330, 22);
    btProcurar = ui::Place<ui::TButton>(this, "btProcurar", 342, 26, 30, 22, "...");
    ui::Place<ui::TLabel>(this, "lbDescricao", 8, 56, 200, 16, "Descrição");
    edDescricao = ui::Place<ui::TEdit>(this, "edDescricao", 8, 74, 364, 22);
    ui::Place<ui::TLabel>(this, "lbIcone", 8, 104, 60, 16, "Ícone");
    seIcone = ui::Place<ui::TSpinEdit>(this, "seIcone", 8, 122, 60, 22);
    seIcone->SetMinValue(0);
    seIcone->SetMaxValue(32);
    seIcone->SetValue(0);
    btOK = ui::Place<ui::TButton>(this, "btOK", 216, 136, 75, 25, "OK");
    btOK->SetDefault(true);
    btOK->ModalResult = ui::mrOk;
    btCancelar = ui::Place<ui::TButton>(this, "btCancelar", 297, 136, 75, 25, "Cancelar");
    btCancelar->Cancel = true;
    btCancelar->ModalResult = ui::mrCancel;
    btProcurar->OnClick = [this](ui::TObject*) {
        ui::TOpenDialog dialogo(this);
        dialogo.Filter = "Arquivos do Firebird (*.fdb)|*.fdb|Arquivos do Interbase (*.gdb)|*.gdb|"
                         "Todos os Arquivos (*.*)|*.*";
        // Cancelling the file dialog keeps the path already typed.
        if (dialogo.Execute()) edCaminho->SetText(dialogo.FileName);
    };
}

TRegistroBaseDados TFormNovaBaseDados::Registro() const {
    TRegistroBaseDados r;
    // Copy counts from 1: a 300-character text loses its last 45, a shorter one is kept whole.
    r.Caminho = rtl::Copy(edCaminho->Text(), 1, 255);
    r.Descricao = rtl::Copy(edDescricao->Text(), 1, 255);
    r.Icone = seIcone->Value();
    return r;
}

bool SelecionarBaseDados(std::string& descricao, std::string& caminho) {
    // Both outputs are emptied first, so a cancelled dialog returns false with no old values left
    // in them.
    descricao.clear();
    caminho.clear();
    ui::Application().ProcessMessages();
    // The form has no owner, so this function must free it on both the normal and the exception
    // path.
    auto* form = ui::New<TFormBaseDados>(nullptr);
    bool ok = false;
    try {
        ok = form->ShowModal() == ui::mrOk;
        if (ok) {
            // The getters return references into the form; the strings are copied out before Free
            // destroys them.
            descricao = form->DescricaoEscolhida();
            caminho = form->CaminhoEscolhido();
        }
    } catch (...) {
        ui::Free(form);
        throw;
    }
    ui::Free(form);
    return ok;
}

}  // namespace quarv
