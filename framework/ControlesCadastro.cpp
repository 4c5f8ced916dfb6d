/*
 * Builds the controls of the registration windows in code and gives them shared behaviour. The
 * builders place a control under a parent, hand it to an owner and then tie it to a data source
 * and field; the TFormMCadastro variants take the form both as owner and as supplier of its
 * DSLocal source. The remaining functions fit and refill combos, look up menu visibility, move the
 * focus to the control showing a given field, turn a list text into a field value, show errors and
 * drive Enter through editable grids. Nothing is kept between calls; state lives in the controls
 * and data sets.
 */
#include "framework/ControlesCadastro.h"

#include <algorithm>

#include "common/MenuPrincipal.h"
#include "framework/CadastrosBasicos.h"
#include "framework/DadosMCadastro.h"
#include "framework/UnitMCadastro.h"
#include "platform/db/IBSQL.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Backend.h"
#include "platform/ui/DBCtrls.h"
#include "platform/ui/DBGrids.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Refills the list without losing what the combo shows. If the old text is in the new list, that
// item is selected; otherwise a non-empty text is put back as plain text.
void PreencherCombo(ui::TComboBox& Combo, const rtl::TStringList& Itens) {
    // Must be read before the list is emptied, as it is the key searched for in the new items.
    const std::string anterior = Combo.Text();
    Combo.Items().Clear();
    Combo.Items().AddStrings(Itens);
    int i = Combo.Items().IndexOf(anterior);
    if (i >= 0) Combo.SetItemIndex(i);
    else if (!anterior.empty()) Combo.SetText(anterior);
}

// Computes a width without applying it. It starts from the current width, so the result never
// shrinks the combo: at width 100, a text of 50 needs 82 and leaves 100, while one of 90 gives
// 122. The combo's own font is used for measuring.
int LarguraParaTextos(const ui::TComboBox& Combo, const std::vector<std::string>& Textos) {
    // The edit field's frame and margins and the drop button.
    constexpr int Moldura = 32;
    const ui::IBackend& backend = ui::Application().Backend();
    int largura = Combo.Width();
    for (const std::string& t : Textos) largura = std::max(largura, backend.TextWidth(Combo.Font(), t) + Moldura);
    return largura;
}

// With no items the answer is simply the combo's current width.
int LarguraParaItens(const ui::TComboBox& Combo) {
    std::vector<std::string> itens;
    for (int i = 0; i < Combo.Items().Count(); ++i) itens.push_back(Combo.Items()[i]);
    return LarguraParaTextos(Combo, itens);
}

ui::TLabel* RotuloCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Texto, int X, int Y) {
    auto* l = ui::Place<ui::TLabel>(Pai, &Dono, Nome, X, Y, 200, 16, Texto);
    return l;
}

namespace {
template <class T>
T* campoComRotulo(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome, const std::string& Rotulo,
                  db::TDataSource* Fonte, const std::string& Campo, int X, int Y, int Largura) {
    // The label's name swaps the first two letters of the control's name for "lb": "edNome" gives
    // "lbNome". A name shorter than two characters makes substr throw.
    RotuloCadastro(Dono, Pai, "lb" + Nome.substr(2), Rotulo, X, Y);
    // The label takes the 16 pixels from Y, so the control starts right below it and the pair ends
    // at Y + 37.
    auto* e = ui::Place<T>(Pai, &Dono, Nome, X, Y + 16, Largura, 21);
    e->SetDataSource(Fonte);
    e->SetDataField(Campo);
    e->Campo = ui::CampoDoRotulo(Rotulo);
    return e;
}
template <class T>
T* campoComRotulo(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome, const std::string& Rotulo,
                  const std::string& Campo, int X, int Y, int Largura) {
    return campoComRotulo<T>(Form, Pai, Nome, Rotulo, &Form.DSLocal, Campo, X, Y, Largura);
}
}  // namespace

ui::TDBEdit* CampoCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Rotulo, const std::string& Campo, int X, int Y, int Largura) {
    return campoComRotulo<ui::TDBEdit>(Form, Pai, Nome, Rotulo, Campo, X, Y, Largura);
}

// For owners that are not a TFormMCadastro, or fields that come from a source other than DSLocal.
ui::TDBEdit* CampoCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Rotulo, db::TDataSource* Fonte, const std::string& Campo, int X, int Y,
                           int Largura) {
    return campoComRotulo<ui::TDBEdit>(Dono, Pai, Nome, Rotulo, Fonte, Campo, X, Y, Largura);
}

ui::TDBSpinEdit* CampoNumeroCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                                     const std::string& Rotulo, const std::string& Campo, int X, int Y,
                                     int Largura) {
    return campoComRotulo<ui::TDBSpinEdit>(Form, Pai, Nome, Rotulo, Campo, X, Y, Largura);
}

// Columns are appended to those already there, so calling this twice on a grid doubles them.
// Titles are left untouched, unlike in GradeCadastro.
void ColunasCadastro(ui::TDBGrid& Grade, std::initializer_list<std::pair<const char*, int>> Colunas) {
    for (auto [campo, largura] : Colunas) {
        ui::TColumn* c = Grade.Columns().Add();
        c->SetFieldName(campo);
        c->SetWidth(largura);
    }
}

ui::TDBGrid* GradeCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome, db::TDataSource* Fonte,
                           std::initializer_list<TColunaCadastro> Colunas, int X, int Y, int Largura, int Altura) {
    auto* g = ui::Place<ui::TDBGrid>(Pai, &Dono, Nome, X, Y, Largura, Altura);
    g->SetDataSource(Fonte);
    for (const TColunaCadastro& t : Colunas) {
        ui::TColumn* c = g->Columns().Add();
        c->SetFieldName(t.Campo);
        c->Title.Caption = t.Titulo;
        c->SetWidth(t.Largura);
    }
    return g;
}

ui::TPanel* PainelCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome, int X, int Y,
                           int Largura, int Altura) {
    auto* p = ui::Place<ui::TPanel>(Pai, &Dono, Nome, X, Y, Largura, Altura);
    // A panel paints its caption; with no text and no outer bevel it is just a container for other
    // controls.
    p->SetCaption("");
    p->SetBevelOuter(ui::bvNone);
    return p;
}

// Answers false while there is no main form, or when no TMenuPrincipal is found for it, so callers
// may ask at any moment of the program's start.
bool ItemMenuPrincipalVisivel(const std::string& Item) {
    ui::TCustomForm* principal = ui::Application().MainForm();
    TMenuPrincipal* menu = principal ? TMenuPrincipal::De(*principal) : nullptr;
    return menu && ItemVisivelAoUsuario(menu->Item(Item));
}

namespace {
template <class... T>
db::TField* campoDoControle(ui::TComponent* c) {
    // The fold tries the listed types in order and keeps the first non-null field. A control of
    // none of these types, or one not tied to a field, gives null.
    db::TField* f = nullptr;
    ((f = f ? f : (dynamic_cast<T*>(c) ? dynamic_cast<T*>(c)->Field() : nullptr)), ...);
    return f;
}
}  // namespace

namespace {
// The first control among the components of Dono (and of their own
// components: frames) that shows the field takes the focus.
bool FocarEm(ui::TComponent& Dono, const db::TField& Campo) {
    // Depth first, in component order: a component is tested before its own children. A match that
    // cannot take the focus, on a hidden page for instance, does not end the search, so another
    // control showing the same field can still get it.
    for (int i = 0; i < Dono.ComponentCount(); ++i) {
        ui::TComponent* c = Dono.Components(i);
        if (auto* controle = dynamic_cast<ui::TWinControl*>(c)) {
            if (auto* grade = dynamic_cast<ui::TDBGrid*>(c)) {
                // A grid matches by data set, not by column: it takes the focus even if none of
                // its columns shows the field. The addresses are compared, so it must be the very
                // same data set object.
                if (grade->DataSet() == &Campo.DataSet() && grade->CanFocus()) {
                    grade->SetFocus();
                    grade->SetSelectedField(const_cast<db::TField*>(&Campo));
                    return true;
                }
            } else if (campoDoControle<ui::TDBEdit, ui::TDBComboBox, ui::TDBCheckBox, ui::TDBRadioGroup, ui::TDBMemo,
                                       ui::TDBLookupComboBox>(c) == &Campo &&
                       controle->CanFocus()) {
                controle->SetFocus();
                return true;
            }
        }
        // Reached also for components that are not controls, since these may own controls.
        if (FocarEm(*c, Campo)) return true;
    }
    return false;
}
}  // namespace

// Looks for the form in three steps: the module's owner, then an open TFormMCadastro using this
// very module, then the active form. If no form or no matching control turns up, the focus stays
// where it is.
void FocarCampo(TDMCadastro& DM, const db::TField& Campo) {
    auto* form = dynamic_cast<ui::TCustomForm*>(DM.Owner());
    // Does not run at all when the owner is already a form, and stops at the first match.
    for (int i = 0; !form && i < ui::Screen().FormCount(); ++i) {
        auto* f = dynamic_cast<TFormMCadastro*>(ui::Screen().Forms(i));
        if (f && f->GetDM() == &DM) form = f;
    }
    // A dialog of another owner showing the module's data (the address
    // dialog) is the active form.
    if (!form) form = ui::Screen().ActiveForm();
    if (form) FocarEm(*form, Campo);
}

ui::TDBRadioGroup* CaixaOpcoesCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                                       const std::string& Titulo, const std::string& Campo,
                                       std::initializer_list<std::pair<const char*, const char*>> Itens, int X, int Y,
                                       int Largura, int Altura) {
    auto* g = ui::Place<ui::TDBRadioGroup>(Pai, &Form, Nome, X, Y, Largura, Altura, Titulo);
    // Items and Values run in parallel: the text at a position is what the user sees, the value at
    // that position is what the field stores. Both must grow together.
    for (auto [texto, valor] : Itens) {
        g->Items().Add(texto);
        g->Values().Add(valor);
    }
    // Attached after the options are filled in, so that the field's value finds its option from
    // the first display on.
    g->SetDataSource(&Form.DSLocal);
    g->SetDataField(Campo);
    return g;
}

ui::TDBCheckBox* MarcaCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                               const std::string& Texto, const std::string& Campo, const std::string& Sim,
                               const std::string& Nao, int X, int Y) {
    auto* c = ui::Place<ui::TDBCheckBox>(Pai, &Form, Nome, X, Y, 260, 17, Texto);
    // The two stored values are set before the field is attached, as they decide whether its
    // content shows as checked.
    c->ValueChecked = Sim;
    c->ValueUnchecked = Nao;
    c->SetDataSource(&Form.DSLocal);
    c->SetDataField(Campo);
    return c;
}

// Takes the code out of a list text. For integer fields it is what stands before the first "-":
// "12 - Centro" stores 12. If nothing stands there the field becomes null, and a code that is not
// a number makes StrToInt throw.
void CodigoDaListaNoCampo(db::TField& Campo, const std::string& Texto) {
    const db::TFieldType t = Campo.DataType();
    if (t == db::TFieldType::ftInteger || t == db::TFieldType::ftSmallint || t == db::TFieldType::ftLargeint) {
        const size_t traco = Texto.find('-');
        const std::string codigo = rtl::Trim(traco == std::string::npos ? Texto : Texto.substr(0, traco));
        if (codigo.empty()) Campo.Clear();
        else Campo.SetAsInteger(rtl::StrToInt(codigo));
        return;
    }
    // For other fields the code is found by length, not by the dash: with size 2, "SP - São Paulo"
    // stores "SP". The list text must therefore begin with a code as long as the field. A size of
    // 0 means no limit, and the whole text is stored.
    Campo.SetAsString(rtl::Trim(Campo.Size() > 0 ? rtl::Copy(Texto, 1, Campo.Size()) : Texto));
}

// The error ends here after being shown, so the caller goes on as if the operation had returned.
// Anything that must happen only on success belongs inside the operation.
void MostrandoErro(const std::function<void()>& Operacao) {
    try {
        Operacao();
    } catch (const std::exception& e) {
        ui::MessageDlg(e.what(), ui::mtError, ui::mbOK);
    }
}

// Replaces the grid's OnEnter, OnExit and OnKeyPress handlers. Editavel is copied and asked again
// at each event, so it must be callable, and whatever it refers to must live as long as the grid.
void NavegacaoGradeEdicao(ui::TDBGrid& Grade, std::function<bool()> Editavel) {
    // Looked up at each event rather than once, so the data source may be assigned or changed
    // after this call.
    auto conjunto = [&Grade]() -> db::TDataSet* {
        return Grade.DataSource() ? Grade.DataSource()->DataSet() : nullptr;
    };
    Grade.OnEnter = [&Grade, conjunto, Editavel](ui::TObject*) {
        // With KeyPreview on, the form sees keys before the focused control; turning it off lets
        // Enter reach the grid first.
        if (ui::TCustomForm* f = Grade.ParentForm()) f->KeyPreview = false;
        Grade.SetSelectedIndex(0);
        db::TDataSet* d = conjunto();
        // An empty set gets a first row to type in, but only while editing is allowed. Active is
        // tested first, so a closed set is left alone.
        if (d && d->Active() && d->IsEmpty() && Editavel()) d->Append();
    };
    Grade.OnExit = [&Grade](ui::TObject*) {
        // Set to true whatever it was before entering, so this suits forms that normally preview
        // keys.
        if (ui::TCustomForm* f = Grade.ParentForm()) f->KeyPreview = true;
    };
    Grade.OnKeyPress = [&Grade, conjunto, Editavel](ui::TObject*, char32_t& k) {
        if (k != U'\r') return;
        // Zeroing the character marks the key as handled, so nothing after this handler acts on
        // Enter.
        k = 0;
        // Has to come before the steps below, which change the column and may post the row.
        Grade.UpdateCell();
        // Goes to the next column the user can type in. From column 1, with column 2 read-only,
        // Enter lands on 3. Hidden columns and those without a field are passed over as well.
        for (int i = Grade.SelectedIndex() + 1; i < Grade.Columns().Count(); ++i) {
            const ui::TColumn* c = Grade.Columns()[i];
            if (!c->ReadOnly && c->Visible() && c->Field() && !c->Field()->ReadOnly) {
                Grade.SetSelectedIndex(i);
                return;
            }
        }
        db::TDataSet* d = conjunto();
        if (!d || !d->Active()) return;
        // No editable column is left, so the row is finished. If Post throws, the lines below do
        // not run and the user stays on the row that was refused.
        if (db::InEditModes(d->State())) d->Post();
        d->Next();
        // Next on the last row sets Eof, and a new row is opened there. When editing is not
        // allowed the cursor stays on the last row and only returns to the first column.
        if (d->Eof() && Editavel()) d->Append();
        Grade.SetSelectedIndex(0);
    };
}

}  // namespace quarv
