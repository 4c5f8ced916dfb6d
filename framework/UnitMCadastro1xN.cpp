/*
 * Builds a detail grid with its popup menu on the first page of the register window and ties it to
 * the module's TabelaDetalhe through DsDetalhe. The constructors create the controls; FormCreate
 * then connects the data set and restores the column widths, FormClose stores them if one changed,
 * and FormDestroy disconnects. The state of the main record, not that of the detail, decides
 * whether the grid and the removal items can be used. Removing and searching rows is handed to the
 * module, which DM1xN looks up on each call and which may be null.
 */
#include "framework/UnitMCadastro1xN.h"

#include "common/Funcoes.h"
#include "common/Parametro.h"
#include "framework/DadosMCadastro1xN.h"
#include "framework/LarguraColunas.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/IniFile.h"
#include "platform/ui/ComCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Menus.h"

namespace quarv {

using db::TDataSetState;

namespace {

// The item gets the menu's owner, here the form, as its own owner; the menu only lists it.
ui::TMenuItem* item(ui::TPopupMenu* menu, const char* nome, const char* caption, ui::TShortCut atalho) {
    auto* i = new ui::TMenuItem(menu->Owner());
    i->SetName(nome);
    i->SetCaption(caption);
    i->SetShortCut(atalho);
    menu->Items().Add(i);
    return i;
}

}  // namespace

TFormMCadastro1xN::TFormMCadastro1xN(ui::TComponent* AOwner) : TFormMCadastro(AOwner) { montarDetalhe(); }

TFormMCadastro1xN::TFormMCadastro1xN(ui::TComponent* AOwner, TDMCadastro* DM, bool Liberar)
    : TFormMCadastro(AOwner, DM, Liberar) {
    montarDetalhe();
}

TFormMCadastro1xN::~TFormMCadastro1xN() = default;

// Called after the base constructor because the grid is placed on its TSPrincipal. No data set is
// attached yet, so a descendant's constructor can still add columns before FormCreate restores
// their widths.
void TFormMCadastro1xN::montarDetalhe() {
    MenuGrid = new ui::TPopupMenu(this);
    MenuGrid->SetName("MenuGrid");
    Removeritem1 = item(MenuGrid, "Removeritem1", "&Remover item", ui::ShortCut(ui::VK_DELETE, ui::ssCtrl));
    Removertodos1 = item(MenuGrid, "Removertodos1", "Remover &todos...", ui::scNone);
    N2 = item(MenuGrid, "N2", "-", ui::scNone);
    Localizar1 = item(MenuGrid, "Localizar1", "Localizar...", ui::ShortCut('F', ui::ssCtrl));
    Localizarprximo1 = item(MenuGrid, "Localizarprximo1", "Localizar próximo", ui::ShortCut(ui::VK_F3, 0));
    Removeritem1->OnClick = [this](ui::TObject* s) { Removeritem1Click(s); };
    Removertodos1->OnClick = [this](ui::TObject* s) { Removertodos1Click(s); };
    Localizar1->OnClick = [this](ui::TObject* s) { Localizar1Click(s); };
    Localizarprximo1->OnClick = [this](ui::TObject* s) { Localizarprximo1Click(s); };

    GrdDetalhe = ui::Place<ui::TDBGrid>(TSPrincipal, this, "GrdDetalhe", 0, 200, 400, 180);
    GrdDetalhe->SetAlign(ui::alBottom);
    GrdDetalhe->SetDataSource(&DsDetalhe);
    GrdDetalhe->SetOptions(GrdDetalhe->Options() | ui::dgEditing);
    GrdDetalhe->SetPopupMenu(MenuGrid);
    GrdDetalhe->SetReadOnly(true);
    LigarEventosGrade(*GrdDetalhe);
}

// The handlers capture this form, so an attached grid must not fire events after the form is gone.
// Grids attached here share one FIndiceCampoAtual and one FLarguraAlterada.
void TFormMCadastro1xN::LigarEventosGrade(ui::TDBGrid& Grade) {
    Grade.OnEnter = [this](ui::TObject* s) { GrdDetalheEnter(s); };
    Grade.OnExit = [this](ui::TObject* s) { GrdDetalheExit(s); };
    Grade.OnColumnResized = [this](ui::TObject* s, ui::TColumn* c) { GrdDetalheColumnResized(s, c); };
    Grade.OnTitleClick = [this](ui::TObject* s, ui::TColumn* c) { GrdDetalheTitleBtnClick(s, c); };
    Grade.OnColEnter = [this](ui::TObject* s) { GrdDetalheColEnter(s); };
}

// Null both without a module and with one of another kind, so callers test the result.
TDMCadastro1xN* TFormMCadastro1xN::DM1xN() const { return dynamic_cast<TDMCadastro1xN*>(FDM); }

void TFormMCadastro1xN::FormCreate(ui::TObject* Sender) {
    TFormMCadastro::FormCreate(Sender);
    TDMCadastro1xN* dm = DM1xN();
    DsDetalhe.SetDataSet(dm ? &dm->TabelaDetalhe : nullptr);
    FLarguraAlterada = false;
    if (!dm) return;
    RestaurarLargurasColunas(*GrdDetalhe, Name(), dm->TabelaDetalhe.Name);
    // Cleared again because restoring the widths may itself raise OnColumnResized, and an
    // untouched grid would then be written at close.
    FLarguraAlterada = false;
}

void TFormMCadastro1xN::FormClose(ui::TObject* Sender, ui::TCloseAction& Action) {
    TFormMCadastro::FormClose(Sender, Action);
    TDMCadastro1xN* dm = DM1xN();
    if (!dm || !FLarguraAlterada) return;
    GravarLargurasColunas(*GrdDetalhe, Name(), dm->TabelaDetalhe.Name);
    FLarguraAlterada = false;
}

void TFormMCadastro1xN::FormDestroy(ui::TObject* Sender) {
    // Detached before the base handler runs, since TabelaDetalhe belongs to a module that may be
    // freed along with the form.
    DsDetalhe.SetDataSet(nullptr);
    TFormMCadastro::FormDestroy(Sender);
}

void TFormMCadastro1xN::DSLocalStateChange(db::TDataSource& Sender) {
    TFormMCadastro::DSLocalStateChange(Sender);
    const bool editando = db::InEditModes(Sender.State());
    GrdDetalhe->SetReadOnly(!editando);
    Removeritem1->SetEnabled(editando);
    Removertodos1->SetEnabled(editando);
}

void TFormMCadastro1xN::GrdDetalheEnter(ui::TObject* Sender) {
    auto* grade = dynamic_cast<ui::TDBGrid*>(Sender);
    if (!grade) return;
    // With KeyPreview on, the form would see each key before the grid does; GrdDetalheExit turns
    // it back on.
    KeyPreview = false;
    grade->SetSelectedIndex(0);
    db::TDataSet* ds = grade->DataSet();
    // An empty detail opens its first row at once, but only while the main record is in edit, as
    // ReadOnly follows that state.
    if (!grade->ReadOnly() && ds && ds->Active() && ds->IsEmpty()) ds->Append();
    GrdDetalheColEnter(Sender);
}

void TFormMCadastro1xN::GrdDetalheExit(ui::TObject*) { KeyPreview = true; }

void TFormMCadastro1xN::GrdDetalheColumnResized(ui::TObject*, ui::TColumn*) { FLarguraAlterada = true; }

void TFormMCadastro1xN::GrdDetalheTitleBtnClick(ui::TObject*, ui::TColumn*) {}

// Skips to the right only and never wraps. With column 0 read-only and 1 writable, entering 0
// selects 1; if the last column is read-only, the selection stays on it.
void TFormMCadastro1xN::GrdDetalheColEnter(ui::TObject* Sender) {
    auto* grade = dynamic_cast<ui::TDBGrid*>(Sender);
    if (!grade || grade->Columns().Count() == 0) return;
    FIndiceCampoAtual = grade->SelectedIndex();
    // The test for a missing field must come before the one that reads the field's ReadOnly.
    auto pulavel = [](ui::TColumn* c) { return !c->Visible() || c->ReadOnly || !c->Field() || c->Field()->ReadOnly; };
    ui::TColumn* atual = grade->Columns()[FIndiceCampoAtual];
    if (!pulavel(atual)) return;
    // Focus goes on to the next column that takes typing, when there is one.
    for (int i = FIndiceCampoAtual + 1; i < grade->Columns().Count(); ++i) {
        if (!pulavel(grade->Columns()[i])) {
            grade->SetSelectedIndex(i);
            return;
        }
    }
}

void TFormMCadastro1xN::Removeritem1Click(ui::TObject*) {
    if (TDMCadastro1xN* dm = DM1xN()) dm->ExcluirItemDetalhe();
}

void TFormMCadastro1xN::Removertodos1Click(ui::TObject*) {
    TDMCadastro1xN* dm = DM1xN();
    // The module is tested first, so no question appears when there is nothing to act on.
    if (dm && Confirmar("Confirma a remoção?", false, this)) dm->ExcluirTodosItensDetalhe();
}

// Searches the column selected in the grid; cancelling the input leaves the current row alone.
void TFormMCadastro1xN::Localizar1Click(ui::TObject*) {
    TDMCadastro1xN* dm = DM1xN();
    db::TField* campo = GrdDetalhe->SelectedField();
    if (!dm || !campo) return;
    std::string texto;
    if (ui::InputQuery("Localizar item", campo->DisplayLabel(), texto)) dm->LocalizarItem(*campo, texto);
}

void TFormMCadastro1xN::Localizarprximo1Click(ui::TObject*) {
    if (TDMCadastro1xN* dm = DM1xN()) dm->LocalizarProximo();
}

}  // namespace quarv
