#pragma once
// What the lot windows share: a field with its label above it, and a
// handler that shows the error of the operation it runs.
#include <string>

#include "platform/rtl/Exception.h"
#include "platform/ui/Forms.h"
#include "platform/ui/StdCtrls.h"

namespace quarv::vovozez {

// An edit named "ed<X>" with its label "lbl<X>" 16 pixels above it.
inline ui::TEdit* CampoRotulado(ui::TWinControl* pai, const std::string& nome, const std::string& rotulo, int x,
                                int y, int w) {
    auto* l = ui::Place<ui::TLabel>(pai, "lbl" + nome.substr(2), x, y, w, 16, rotulo);
    auto* e = ui::Place<ui::TEdit>(pai, nome, x, y + 16, w, 22);
    l->FocusControl = e;
    return e;
}

// A button's click: the operation, its error shown.
template <class F>
ui::TNotifyEvent Protegido(F f) {
    return [f](ui::TObject*) {
        try {
            f();
        } catch (const rtl::Exception& e) {
            ui::Application().ShowException(e);
        }
    };
}

}  // namespace quarv::vovozez
