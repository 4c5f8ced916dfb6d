#pragma once
// Placing the controls of the point of sale's windows.
#include "platform/ui/Controls.h"

namespace quarv::pdv {

// A control named nome, owned by dono, inside pai at the given bounds, with
// the caption when one is given.
template <class T>
T* CriarControle(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, int x, int y, int w, int h,
                 const char* texto = nullptr) {
    T* c = new T(dono);
    c->SetName(nome);
    c->SetParent(pai);
    c->SetBounds(x, y, w, h);
    if (texto) c->SetCaption(texto);
    return c;
}

}  // namespace quarv::pdv
