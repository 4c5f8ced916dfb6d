#pragma once
// What the register windows share to place their controls and fill lists,
// and to reach the main menu and a module's window.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace db {
class TDataSource;
class TField;
class TIBDatabase;
}  // namespace db

namespace rtl {
class TStringList;
}

namespace ui {
class TComboBox;
class TComponent;
class TDBGrid;
class TDBCheckBox;
class TDBEdit;
class TDBRadioGroup;
class TDBSpinEdit;
class TLabel;
class TPanel;
class TWinControl;
}  // namespace ui

namespace quarv {

class TDMCadastro;
class TFormMCadastro;

// A frame created by the owner and placed, at its own size, on the parent.
template <class F>
F* ColocarFrame(ui::TWinControl* Pai, ui::TComponent* Dono, std::string_view Nome, int X, int Y) {
    auto* f = new F(Dono);
    f->SetName(Nome);
    f->SetParent(Pai);
    f->SetBounds(X, Y, f->Width(), f->Height());
    return f;
}
// The same at the given width, the frame keeping its own height.
template <class F>
F* ColocarFrame(ui::TWinControl* Pai, ui::TComponent* Dono, std::string_view Nome, int X, int Y, int Largura) {
    auto* f = new F(Dono);
    f->SetName(Nome);
    f->SetParent(Pai);
    f->SetBounds(X, Y, Largura, f->Height());
    return f;
}

// The combo's items become the texts; the text chosen before is chosen again
// when it is still there.
void PreencherCombo(ui::TComboBox& Combo, const rtl::TStringList& Itens);
// The width a combo box needs to show each of the texts whole, in its font,
// with its frame and drop button; never less than its width now.
int LarguraParaTextos(const ui::TComboBox& Combo, const std::vector<std::string>& Textos);
// The same for the combo's own items.
int LarguraParaItens(const ui::TComboBox& Combo);

// A label with a data-aware edit under it, on Pai (usually the first page's
// scroll box), bound to the form's DSLocal.
ui::TDBEdit* CampoCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Rotulo, const std::string& Campo, int X, int Y, int Largura);
// The same over another data source (a set of another module, an address).
ui::TDBEdit* CampoCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Rotulo, db::TDataSource* Fonte, const std::string& Campo, int X, int Y,
                           int Largura);
// The same with a spin edit, for an integer field.
ui::TDBSpinEdit* CampoNumeroCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                                     const std::string& Rotulo, const std::string& Campo, int X, int Y,
                                     int Largura);
// A radio group over a field of the form's DSLocal: each item's text and
// the value it stores.
ui::TDBRadioGroup* CaixaOpcoesCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                                       const std::string& Titulo, const std::string& Campo,
                                       std::initializer_list<std::pair<const char*, const char*>> Itens, int X, int Y,
                                       int Largura, int Altura);
// A check box over a field of the form's DSLocal with its checked and
// unchecked values.
ui::TDBCheckBox* MarcaCadastro(TFormMCadastro& Form, ui::TWinControl* Pai, const std::string& Nome,
                               const std::string& Texto, const std::string& Campo, const std::string& Sim,
                               const std::string& Nao, int X, int Y);
// The grid's columns over these fields, in order, each at its width (the
// width a user saved for the window replaces it when the window opens).
void ColunasCadastro(ui::TDBGrid& Grade, std::initializer_list<std::pair<const char*, int>> Colunas);
// A grid column: the field, its title and its width.
struct TColunaCadastro {
    const char* Campo;
    const char* Titulo;
    int Largura;
};
// A grid over the data source with these columns, placed on Pai.
ui::TDBGrid* GradeCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome, db::TDataSource* Fonte,
                           std::initializer_list<TColunaCadastro> Colunas, int X, int Y, int Largura, int Altura);
// A panel without caption or bevel, placed on Pai.
ui::TPanel* PainelCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome, int X, int Y,
                           int Largura, int Altura);
// An editable grid worked from the keyboard: entering it turns the window's
// key preview off (back on when leaving), selects the first column and
// appends a row to an empty set when Editavel says rows may be added; Enter
// moves to the next writable column, and from the last posts the row and goes
// to the next (a new one at the end while Editavel). A number is typed as the
// screens show numbers ("2.50", "1.500,00"): the field reads it.
void NavegacaoGradeEdicao(ui::TDBGrid& Grade, std::function<bool()> Editavel);
// A field written from an entry of a pick list ("code - description"): an
// integer field takes the number before the first "-" (an empty text clears
// it), a text field the entry's first characters that fit it, trimmed.
void CodigoDaListaNoCampo(db::TField& Campo, const std::string& Texto);
// A window's operation: its refusal shown in an error box, nothing else done.
void MostrandoErro(const std::function<void()>& Operacao);
// A label at the place.
ui::TLabel* RotuloCadastro(ui::TComponent& Dono, ui::TWinControl* Pai, const std::string& Nome,
                           const std::string& Texto, int X, int Y);
// Whether the main window's menu item (component name) is visible to the
// current user; false without a main window or such an item.
bool ItemMenuPrincipalVisivel(const std::string& Item);

// Focuses the control that shows the module's field in the module's window
// (the form that owns it, the open register window working on it, or else
// the active form, such as a dialog on the module's data): a data-aware box, or the grid column of it. Nothing when there is none.
void FocarCampo(TDMCadastro& DM, const db::TField& Campo);

}  // namespace quarv
