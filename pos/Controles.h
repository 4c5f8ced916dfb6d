#pragma once
// Placing the controls of the point of sale's windows.
#include <functional>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

namespace quarv::pdv {

// A control named nome, owned by dono, inside pai at the given bounds, with
// the caption when one is given.
template <class T>
T* CriarControle(ui::TWinControl* pai, ui::TComponent* dono, const char* nome, int x, int y, int w, int h,
                 const char* texto = nullptr) {
    T* c = ui::Place<T>(pai, dono, nome, x, y, w, h);
    if (texto) c->SetCaption(texto);
    return c;
}

// Shows the form modally and frees it, also when showing raises; `ler` reads
// what the caller needs from the form (with its result) before it goes.
template <class T>
ui::TModalResult ModalELiberar(T* f, const std::function<void(T&, ui::TModalResult)>& ler = {}) {
    ui::TModalResult r = ui::mrNone;
    try {
        r = f->ShowModal();
        if (ler) ler(*f, r);
    } catch (...) {
        ui::Free(f);
        throw;
    }
    ui::Free(f);
    return r;
}

}  // namespace quarv::pdv
