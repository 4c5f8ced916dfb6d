/*
 * Creates the labels, edits, lists and check boxes of the note windows in code, each in a single
 * call. The labelled controls go through comRotulo, which puts the caption above the control and
 * leaves name, parent and bounds to ColocarNota. In every function Dono is the component that owns
 * the control and Pai the one it is shown in, and they may differ.
 */
#include "business/invoicing/ControlesNotas.h"

#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// A width of 0 or less is estimated from the text at 8 per char plus 8, so "Quant." gets 56.
ui::TLabel* RotuloNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Texto, int X, int Y,
                       int Largura) {
    auto* l = new ui::TLabel(&Dono);
    l->SetCaption(Texto);
    l->SetParent(Pai);
    l->SetBounds(X, Y, Largura > 0 ? Largura : 8 * static_cast<int>(Texto.size()) + 8, 15);
    return l;
}

void ColocarNota(ui::TWinControl* Controle, ui::TWinControl* Pai, std::string_view Nome, int X, int Y,
                 int Largura, int Altura) {
    Controle->SetName(Nome);
    Controle->SetParent(Pai);
    Controle->SetBounds(X, Y, Largura, Altura);
}

namespace {
// The label takes Y and the control goes 16 below it; with an empty label none is created and the
// control itself sits at Y. For Y = 48 that means 64 or 48.
template <class T>
T* comRotulo(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo, int X,
             int Y, int Largura) {
    if (!Rotulo.empty()) RotuloNota(Dono, Pai, Rotulo, X, Y, Largura);
    auto* c = new T(&Dono);
    ColocarNota(c, Pai, Nome, X, Rotulo.empty() ? Y : Y + 16, Largura);
    return c;
}
}  // namespace

ui::TEdit* TextoNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo,
                     int X, int Y, int Largura) {
    return comRotulo<ui::TEdit>(Dono, Pai, Nome, Rotulo, X, Y, Largura);
}

TEdicaoNumero* NumeroNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome,
                          std::string_view Rotulo, int X, int Y, int Largura) {
    return comRotulo<TEdicaoNumero>(Dono, Pai, Nome, Rotulo, X, Y, Largura);
}

TEdicaoData* DataNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo,
                      int X, int Y) {
    return comRotulo<TEdicaoData>(Dono, Pai, Nome, Rotulo, X, Y, 90);
}

ui::TComboBox* ListaNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome,
                         std::string_view Rotulo, std::initializer_list<const char*> Itens, int X, int Y,
                         int Largura) {
    // The list accepts only its own items, so the first is selected at once; an empty list is left
    // without a selection.
    auto* c = comRotulo<ui::TComboBox>(Dono, Pai, Nome, Rotulo, X, Y, Largura);
    c->SetStyle(ui::csDropDownList);
    for (const char* i : Itens) c->Items().Add(i);
    if (Itens.size() > 0) c->SetItemIndex(0);
    return c;
}

ui::TCheckBox* MarcaNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Texto,
                         int X, int Y, int Largura) {
    // A check box carries its own caption, so it skips comRotulo and sits exactly at Y.
    auto* c = new ui::TCheckBox(&Dono);
    c->SetCaption(Texto);
    ColocarNota(c, Pai, Nome, X, Y, Largura, 17);
    return c;
}

}  // namespace quarv
