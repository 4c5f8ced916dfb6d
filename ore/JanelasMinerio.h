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

class TDMListaMinerio;

// An edit named "ed<X>" with its label "lbl<X>" 16 pixels above it.
inline ui::TEdit* CampoRotulado(ui::TWinControl* pai, const std::string& nome, const std::string& rotulo, int x,
                                int y, int w) {
    auto* l = ui::Place<ui::TLabel>(pai, "lbl" + nome.substr(2), x, y, w, 16, rotulo);
    auto* e = ui::Place<ui::TEdit>(pai, nome, x, y + 16, w, 22);
    l->FocusControl = e;
    return e;
}

// A list of records: a grid of the given column titles and widths over the
// records' ids; choosing a row, unless the open record is being edited,
// opens its record and shows it.
template <class DM>
ui::TStringGrid* GradeRegistros(ui::TWinControl* pai, const std::string& nome, int x, int y, int w, int h,
                                std::initializer_list<std::pair<const char*, int>> colunas, DM& dm,
                                const std::vector<int>& ids, std::function<void()> mostrar) {
    auto* g = ui::Place<ui::TStringGrid>(pai, nome, x, y, w, h);
    g->SetColCount(static_cast<int>(colunas.size()));
    int c = 0;
    for (const auto& [titulo, largura] : colunas) {
        g->SetCells(c, 0, titulo);
        g->SetColWidths(c, largura);
        ++c;
    }
    g->OnSelectCell = [g, &dm, &ids, mostrar](ui::TObject*) {
        if (dm.EmEdicao()) return;
        const int l = g->Row() - 1;
        if (l >= 0 && l < static_cast<int>(ids.size()) && dm.Abrir(ids[static_cast<size_t>(l)])) mostrar();
    };
    return g;
}

// Fills a list made by GradeRegistros from the rows of the window's list
// register (one row each, its cells by Celulas) and chooses the row of
// Atual, else the first: the id chosen, 0 when the list is empty.
int ListarRegistros(ui::TStringGrid* Grade, std::vector<int>& Ids, db::TDataSet& Tabela,
                    const std::function<std::vector<std::string>(db::TDataSet&)>& Celulas, int Atual);

// "&Pesquisar" and "&Filtrar" of a window's list, one under the other at x,
// y: the register's search or filter window, then Listar. The window
// disables them while its record is edited.
struct TBotoesLista {
    ui::TButton* BtPesquisar;
    ui::TButton* BtFiltrar;
    void SetEnabled(bool e) const {
        BtPesquisar->SetEnabled(e);
        BtFiltrar->SetEnabled(e);
    }
};
TBotoesLista BotoesLista(ui::TForm* form, int x, int y, TDMListaMinerio& lista, std::function<void()> Listar);

// The "Relatórios" button of a lot or shipment window: its pop-up menu
// (MenuRelatorios, made here) opens under it.
ui::TButton* BotaoRelatorios(ui::TForm* form, int x, int y, int w, ui::TPopupMenu*& menu);
// An item of that menu, its action's error shown; caption "-" makes a separator.
ui::TMenuItem* ItemRelatorio(ui::TPopupMenu* menu, const std::string& nome, const std::string& caption,
                             std::function<void()> acao = {});

// The search button (hint "Pesquisar (F5)") of a code box, placed at x, y
// in the parent; the button and F5 in the box run Pesquisar, its error shown.
ui::TSpeedButton* BotaoPesquisa(ui::TWinControl* pai, const std::string& nome, int x, int y, ui::TEdit* caixa,
                                std::function<void()> Pesquisar);

// The change history of a record of the ore registers ("ENTRADA_VOVOZEZ",
// "EMBARQUE_VOVOZEZ"), read on the business-management database; nothing
// without a record.
void MostrarHistorico(ui::TComponent* dono, const std::string& tabela, int id);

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
