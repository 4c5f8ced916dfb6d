#pragma once
// What the lot windows share: a field with its label above it, and a
// handler that shows the error of the operation it runs.
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/Exception.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Buttons.h"
#include "platform/ui/Grids.h"
#include "platform/ui/StdCtrls.h"

namespace db {
class TDataSet;
}

namespace ui {
class TMenuItem;
class TPopupMenu;
}  // namespace ui

namespace quarv {
class TFrameFiltroCampoEstrangeiro;
}

namespace quarv::vovozez {

// An edit named "ed<X>" with its label "lbl<X>" 16 pixels above it.
inline ui::TEdit* CampoRotulado(ui::TWinControl* pai, const std::string& nome, const std::string& rotulo, int x,
                                int y, int w) {
    auto* l = ui::Place<ui::TLabel>(pai, "lbl" + nome.substr(2), x, y, w, 16, rotulo);
    auto* e = ui::Place<ui::TEdit>(pai, nome, x, y + 16, w, 22);
    l->FocusControl = e;
    return e;
}

// An item of a window's report menu, its action's error shown; caption "-"
// makes a separator.
ui::TMenuItem* ItemRelatorio(ui::TPopupMenu* menu, const std::string& nome, const std::string& caption,
                             std::function<void()> acao = {});

// The search button (hint "Pesquisar (F5)") of a code box, placed at x, y
// in the parent; the button and F5 in the box run Pesquisar, its error shown.
ui::TSpeedButton* BotaoPesquisa(ui::TWinControl* pai, const std::string& nome, int x, int y, ui::TEdit* caixa,
                                std::function<void()> Pesquisar);

// A filter of one client of the business database (inactive ones too),
// captioned as given, its lookup owned by the window: codes "00000", the
// client's name beside.
TFrameFiltroCampoEstrangeiro* FrameClienteQuarv(ui::TWinControl* pai, ui::TComponent* dono, const char* nome,
                                                const char* rotulo, int x, int y);

// A window made for one modal showing and freed after it (also when the
// showing fails); true when it closed with OK.
template <class T, class... Args>
bool MostrarModal(ui::TComponent* dono, Args&&... args) {
    auto* f = ui::New<T>(dono, std::forward<Args>(args)...);
    ui::TWeak<T> vivo(f);
    bool ok = false;
    try {
        ok = f->ShowModal() == ui::mrOk;
    } catch (...) {
        ui::Free(vivo.get());
        throw;
    }
    ui::Free(vivo.get());
    return ok;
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
