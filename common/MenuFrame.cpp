/*
 * Builds the searchable menu frame: a search box docked at the top of a list that stays hidden
 * while the search is empty. A change in the box runs Filtrar, which walks the main menu
 * depth-first and fills the list and entradas_ in step, so that a list index is also an index into
 * entradas_. Enter or a double click leads to Executar, which clicks the chosen item. Top carries
 * the open or closed state, 0 being closed and kTopoAberto open, and Alternar decides by it; code
 * that hides the frame must therefore also reset Top.
 */
#include "common/MenuFrame.h"

#include <algorithm>
#include <string>

#include "common/Global.h"
#include "common/MenuPrincipal.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Strings.h"
#include "platform/ui/Menus.h"
#include "platform/ui/StdCtrls.h"

namespace quarv {

namespace {
// Top of the open frame; Alternar animates from 0 to this value one unit per pass, 45 passes in
// all.
constexpr int kTopoAberto = 44;

// Upper case without accents, so that "clien" finds "Clientes" and "preco" "Preços".
std::string Normalizar(std::string_view texto) { return rtl::AnsiUpperCase(RemoverAcentos(texto)); }
}  // namespace

TframeMenu::TframeMenu(ui::TComponent* AOwner) : ui::TFrame(AOwner) {
    SetName("frameMenu");
    SetBounds(0, 0, 450, 240);
    SetVisible(false);
    // Its height is set before it joins the top edge.
    edPesquisar = new ui::TEdit(this);
    edPesquisar->SetName("edPesquisar");
    edPesquisar->SetAlign(ui::alTop);
    edPesquisar->SetHeight(24);
    edPesquisar->SetParent(this);
    // Hidden before it joins: the list shows only while searching.
    ListBoxMenu = new ui::TListBox(this);
    ListBoxMenu->SetName("ListBoxMenu");
    ListBoxMenu->SetAlign(ui::alClient);
    ListBoxMenu->SetVisible(false);
    ListBoxMenu->SetParent(this);

    edPesquisar->OnChange = [this](ui::TObject*) { edPesquisarChange(); };
    edPesquisar->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) { teclaPesquisa(key); };
    ListBoxMenu->OnKeyDown = [this](ui::TObject*, ui::TKey& key, ui::TShiftState) { teclaLista(key); };
    ListBoxMenu->OnDblClick = [this](ui::TObject*) { executarDaLista(); };
    // Entering the list with nothing selected picks the first entry, so that Enter has something
    // to run.
    ListBoxMenu->OnEnter = [this](ui::TObject*) {
        if (ListBoxMenu->ItemIndex() < 0 && ListBoxMenu->Count() > 0) ListBoxMenu->SetItemIndex(0);
    };
}

void TframeMenu::SetMenu(ui::TMainMenu* menu) { menu_ = menu; }

void TframeMenu::Redimensionar() {
    if (!Parent()) return;
    const int largura = std::max(Parent()->ClientWidth() / 3, 450);
    const int altura = std::max(Parent()->ClientHeight() / 2, 240);
    SetBounds((Parent()->ClientWidth() - largura) / 2, Top(), largura, altura);
}

// Decides by Top and not by Visible, so a frame that Executar hid and put back at 0 opens on the
// next call. It is hidden while Redimensionar runs, so the new size does not show at the old
// place.
void TframeMenu::Alternar() {
    const bool mostrar = Top() == 0;
    ListBoxMenu->SetVisible(false);
    SetVisible(false);
    Redimensionar();
    SetVisible(true);
    if (Animar) {
        for (int passo = 0; passo < kTopoAberto + 1; ++passo) {
            SetTop(mostrar ? passo : kTopoAberto - passo);
            ui::Application().ProcessMessages();
            Repaint();
        }
    }
    SetTop(mostrar ? kTopoAberto : 0);
    SetVisible(mostrar);
    if (mostrar) {
        BringToFront();
        edPesquisar->Clear();
        if (edPesquisar->CanFocus()) edPesquisar->SetFocus();
    }
}

// Captions and search text go through Normalizar alike. An empty search matches every eligible
// command, since an empty string is found at position 0; edPesquisarChange keeps the list hidden
// in that case.
void TframeMenu::Filtrar(std::string_view texto) {
    const std::string procurado = Normalizar(rtl::Trim(texto));
    const int anterior = ListBoxMenu->ItemIndex();
    entradas_.clear();
    std::vector<std::string> linhas;
    int contador = 0;
    // Depth-first: every item counts, visible or not; an invisible one is
    // skipped with all its sub-items (their numbers still counted).
    std::function<void(ui::TMenuItem*, const std::string&, bool)> percorrer =
        [&](ui::TMenuItem* item, const std::string& textoPai, bool listar) {
            ++contador;
            const bool visivel = listar && item->Visible();
            std::string proprio;
            // An item right under the menu's root gives just its caption. Deeper ones put their
            // number before the parent's whole text, so a third-level entry reads "n - m -
            // Relatórios > Clientes > Ficha do cliente...".
            if (item->Parent() && item->Parent()->Parent() == nullptr) {
                proprio = rtl::StringReplace(item->Caption(), "&", "", rtl::rfReplaceAll);
            } else {
                proprio = rtl::Format("%d - %s > %s",
                                      {contador, textoPai,
                                       rtl::StringReplace(item->Caption(), "&", "", rtl::rfReplaceAll)});
                if (visivel && item->Count() == 0 && item->Tag == 0 && !item->IsLine()) {
                    const std::string legenda = Normalizar(item->Caption());
                    // The hotkey mark can split a word: "Por pr&oduto..." holds "produto" only
                    // once the mark is stripped. The raw caption is tried too, so a search typed
                    // with "&" can match.
                    const std::string semMarca = Normalizar(ui::StripHotkey(item->Caption()));
                    if (legenda.find(procurado) != std::string::npos ||
                        semMarca.find(procurado) != std::string::npos) {
                        entradas_.push_back(item);
                        linhas.push_back(proprio);
                    }
                }
            }
            for (int i = 0; i < item->Count(); ++i) percorrer(item->Items(i), proprio, visivel);
        };
    if (menu_)
        for (int i = 0; i < menu_->Items().Count(); ++i) percorrer(menu_->Items().Items(i), "", true);

    ListBoxMenu->Items().Clear();
    for (const auto& l : linhas) ListBoxMenu->Items().Add(l);
    const int n = ListBoxMenu->Count();
    // Keeps the previous position while it still exists: index 2 stays with 3 entries, index 5
    // falls back to 0, and an empty list gets -1.
    ListBoxMenu->SetItemIndex(n == 0 ? -1 : (anterior >= 0 && anterior < n ? anterior : 0));
}

void TframeMenu::Executar() {
    const int i = ListBoxMenu->ItemIndex();
    if (i < 0 || i >= static_cast<int>(entradas_.size())) return;
    ui::TMenuItem* item = entradas_[static_cast<size_t>(i)];
    // The frame is closed before the check and the click, so it is already out of the way when
    // either throws or the command opens a window.
    SetVisible(false);
    SetTop(0);
    if (!ItemVisivelAoUsuario(item)) throw rtl::Exception(MsgSemPermissao);
    item->Click();
}

void TframeMenu::edPesquisarChange() {
    Filtrar(edPesquisar->Text());
    ListBoxMenu->SetVisible(!edPesquisar->Text().empty());
    if (edPesquisar->Text().empty()) Repaint();
}

void TframeMenu::escape() {
    if (!edPesquisar->Text().empty()) {
        edPesquisar->Clear();
        if (edPesquisar->CanFocus()) edPesquisar->SetFocus();
    } else {
        Alternar();
    }
}

// Executar leaves Top at 0, so Alternar then reopens the frame with an empty search. When Executar
// throws, Alternar is not reached and the frame stays hidden.
void TframeMenu::executarDaLista() {
    Executar();
    Alternar();
}

// Each handled key is set to 0 so that the edit box does not act on it as well; the arrows move
// the list's selection while the focus stays in the box.
void TframeMenu::teclaPesquisa(ui::TKey& key) {
    switch (key) {
        case ui::VK_RETURN:
            key = 0;
            // With an empty search the list is hidden and Enter does nothing.
            if (ListBoxMenu->Visible()) Executar();
            break;
        case ui::VK_ESCAPE:
            key = 0;
            escape();
            break;
        case ui::VK_UP:
            key = 0;
            if (ListBoxMenu->ItemIndex() > 0) ListBoxMenu->SetItemIndex(ListBoxMenu->ItemIndex() - 1);
            break;
        case ui::VK_DOWN:
            key = 0;
            if (ListBoxMenu->ItemIndex() < ListBoxMenu->Count() - 1)
                ListBoxMenu->SetItemIndex(ListBoxMenu->ItemIndex() + 1);
            break;
        default:
            break;
    }
}

void TframeMenu::teclaLista(ui::TKey& key) {
    if (key == ui::VK_RETURN) {
        key = 0;
        executarDaLista();
    } else if (key == ui::VK_ESCAPE) {
        key = 0;
        escape();
    }
}

}  // namespace quarv
