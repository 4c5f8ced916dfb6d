/*
 * Places the labelled controls of the note windows at fixed coordinates. The functions for edits,
 * dates and lists go through one template that puts the label on top and the control under it,
 * then set what is particular to their type. Pai is the control that holds the new one and Dono is
 * passed as its owner, so a control inside a group box can still belong to the form.
 */
#include "business/invoices/windows/ControlesNotas.h"

#include "framework/EdicaoData.h"
#include "framework/EdicaoNumero.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

// Without a positive width the label gets 8 per byte of text plus 8: "CEP" takes 32. An accented
// letter in UTF-8 counts as two bytes.
ui::TLabel* RotuloNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Texto, int X, int Y,
                       int Largura) {
    return ui::Place<ui::TLabel>(Pai, &Dono, "", X, Y, Largura > 0 ? Largura : 8 * static_cast<int>(Texto.size()) + 8,
                                 15, Texto);
}

namespace {
// With a label the control goes 16 below Y; with an empty one it stays at Y itself. A caller that
// places its own label at 60 must therefore pass 76 to line up with the others.
template <class T>
T* comRotulo(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo, int X,
             int Y, int Largura) {
    if (!Rotulo.empty()) RotuloNota(Dono, Pai, Rotulo, X, Y, Largura);
    return ui::Place<T>(Pai, &Dono, Nome, X, Rotulo.empty() ? Y : Y + 16, Largura, 21);
}
}  // namespace

ui::TEdit* TextoNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo,
                     int X, int Y, int Largura) {
    return comRotulo<ui::TEdit>(Dono, Pai, Nome, Rotulo, X, Y, Largura);
}

ui::TEditMoeda* MoedaNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Rotulo,
                          int X, int Y, int Largura) {
    auto* e = comRotulo<ui::TEditMoeda>(Dono, Pai, Nome, Rotulo, X, Y, Largura);
    e->Campo = ui::CampoDoRotulo(Rotulo);
    return e;
}

ui::TEditNumero* InteiroNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome,
                             std::string_view Rotulo, int X, int Y, int Largura) {
    // The label also names the field in messages, so changing a label's text changes those too.
    auto* e = ui::Numero(comRotulo<ui::TEditNumero>(Dono, Pai, Nome, Rotulo, X, Y, Largura), ui::CampoDoRotulo(Rotulo),
                         {}, "0");
    e->Inteiro = true;
    return e;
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
    auto* c = comRotulo<ui::TComboBox>(Dono, Pai, Nome, Rotulo, X, Y, Largura);
    c->SetStyle(ui::csDropDownList);
    for (const char* i : Itens) c->Items().Add(i);
    // An empty list has no item 0 to choose, so its index is left alone.
    if (Itens.size() > 0) c->SetItemIndex(0);
    return c;
}

ui::TCheckBox* MarcaNota(ui::TComponent& Dono, ui::TWinControl* Pai, std::string_view Nome, std::string_view Texto,
                         int X, int Y, int Largura) {
    return ui::Place<ui::TCheckBox>(Pai, &Dono, Nome, X, Y, Largura, 17, Texto);
}

}  // namespace quarv
