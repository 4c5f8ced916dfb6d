#pragma once
// The main window's menu: every item of QUARVERP with its caption, its
// component name (also the key of the menu rights in ACESSO.ITEMMENU), its
// shortcut and the way it opens its screen. The screens belong to their own
// subsystems, which register them here by item name at start-up; an item
// whose screen is not registered says so and opens nothing.
#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/ui/Component.h"

namespace ui {
class TCustomForm;
class TMainMenu;
class TMenuItem;
}  // namespace ui

namespace quarv {

// How an item opens its screen.
enum class TAbertura {
    Submenu,          // has sub-items, opens nothing
    Cadastro,         // register form: the open one comes forward unless Shift is held
    Relatorio,        // report selection: the open one is shown, or one is created
    Form,             // plain form, an open one always reused
    FormShift,        // plain form, reused unless Shift is held
    Modal,            // dialog created, shown modally and freed
    ResumoFin,        // financial summary in the item's mode (open one of that mode reused)
    HistoricoPessoa,  // person history for the item's kind of person (same reuse)
    Especial,         // a handler of its own
    Nenhuma           // disabled, no action
};

struct TItemMenuPrincipal {
    const char* Pai;       // component name of the parent; "" for the top level
    const char* Caption;   // with its "&"
    const char* Nome;      // component name
    const char* Atalho;    // "F11", "Shift+F11"; "" for none
    TAbertura Abertura;
    const char* Classe;    // the form class it opens; "" for none
    const char* Titulo;    // that form's caption
    int Modo;              // mode (ResumoFin) or kind of person (HistoricoPessoa)
};

// The whole tree, parents before their children, in menu order.
const std::vector<TItemMenuPrincipal>& ItensMenuPrincipal();
// The item of the component name (case-insensitive); null when none.
const TItemMenuPrincipal* ItemMenuPrincipal(std::string_view nome);

inline constexpr const char* MsgTelaIndisponivel = "Esta tela não está disponível nesta versão.";
inline constexpr const char* MsgSemPermissao = "Usuário sem permissão para esta operação";

// The item and every menu above it are visible (the user's rights allow it).
bool ItemVisivelAoUsuario(const ui::TMenuItem* item);

// The address the maker's echo service sees this station come from (its
// "REMOTE_ADDR"); "Não foi possível obter o IP externo." when it gives none.
std::string ConsultarIPExterno();

// A screen as its subsystem registers it.
struct TTela {
    const std::type_info* Classe = nullptr;   // for finding an open instance
    std::function<ui::TCustomForm*(ui::TComponent* dono)> Criar;
    // For items with a mode or kind: whether an open form of the class is
    // the one of this item; none means any form of the class.
    std::function<bool(const ui::TCustomForm&)> Corresponde;
};

// Registers the screen an item opens with the item's own opener.
void RegistrarTela(std::string_view item, TTela tela);
template <class T>
void RegistrarTela(std::string_view item) {
    RegistrarTela(item, TTela{&typeid(T), [](ui::TComponent* dono) -> ui::TCustomForm* {
                                  return new T(dono);
                              }, {}});
}
// Registers the whole handler of an item (special items whose screen needs
// more than an opener); it replaces the item's own behaviour.
void RegistrarAcaoMenu(std::string_view item, std::function<void()> acao);
// The screen registered for the item; null when none.
const TTela* TelaDoItem(std::string_view item);
// The screen's window made whole before anything uses it: its OnCreate
// run, so that a register has its module (which it otherwise makes only
// when first shown) and keeps what is set on it before it shows. Freed when
// that step throws.
ui::TCustomForm* CriarTela(const TTela& tela, ui::TComponent* dono = nullptr);
// Whether the item would open something (a registered screen or handler, or
// a handler of this unit that needs nothing else).
bool TelaDisponivel(std::string_view item);
// Forgets every registration (tests).
void LimparRegistrosMenu();

// The menu of a main window: builds "MenuPrincipal" with every item as a
// component of the window (named as the rights name them) and runs them.
class TMenuPrincipal : public ui::TComponent {
public:
    explicit TMenuPrincipal(ui::TCustomForm& form);

    ui::TMainMenu* Menu() const { return menu_; }
    ui::TCustomForm& Form() const { return form_; }
    // The item of the component name; null when none.
    ui::TMenuItem* Item(std::string_view nome) const;
    // What a click on the item does.
    void Executar(std::string_view nome);

    // Whether Shift is held right now (the keyboard's state by default).
    std::function<bool()> ShiftPressionado;
    // The main window's rights step, run after the rights and the parameters
    // dialogs; and its refresh after the parameters dialog (wallpaper, print
    // settings, tax table).
    std::function<void()> AplicarPermissoesMenu;
    std::function<void()> AposParametros;

    // The menu of the window, when it has one built here.
    static TMenuPrincipal* De(const ui::TCustomForm& form);

private:
    void executar(const TItemMenuPrincipal& item);
    void abrir(TAbertura abertura, const TTela& tela);
    void especial(const TItemMenuPrincipal& item);
    ui::TCustomForm& form_;
    ui::TMainMenu* menu_ = nullptr;
};

// Gives the start-up's main window its menu and the searchable menu frame
// (Ctrl+K shows or hides it).
void InstalarMenuPrincipal(ui::TCustomForm& form);

}  // namespace quarv
