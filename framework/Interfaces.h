#pragma once
// What the application core and the register framework use of the
// subsystems built on top of them. Each subsystem is reached through a small
// abstract class declared here, on the caller's side, and registered by its
// owner at start-up; until one is registered, a default stands in that
// raises EServicoIndisponivel for what it cannot do and does nothing where
// nothing is to be done (e.g. "every open module learns the new user").
//
// A service of several operations is always such a class with its
// TRegistroServico; a hook of one callback (a dialog a test replaces, an
// owner's step run at a fixed moment) is a std::function given to a
// Registrar... function, empty until registered, and its caller says what
// happens while it is empty.
//
// A "form class" of a subsystem (ClasseFormX) is the screen its main-menu
// item opens, registered in the menu's screen registry (RegistrarTela of
// common/MenuPrincipal.h); it is offered only while that item exists and is
// visible to the current user.
#include <string>
#include <string_view>

#include "platform/rtl/Exception.h"

// What the service declarations of the subsystems name without needing.
namespace db {
class TIBDatabase;
}  // namespace db
namespace ui {
class TComponent;
class TCustomForm;
class TFrame;
}  // namespace ui

namespace quarv {

struct TTela;
class TDMCadastro;

// Raised by a service whose subsystem is not part of this build.
class EServicoIndisponivel : public rtl::Exception {
public:
    using rtl::Exception::Exception;
};

// "<servico>: não disponível nesta versão."
[[noreturn]] void ServicoIndisponivel(std::string_view servico);

// The screen of the main window's menu item (component name), when the item
// exists, is visible to the current user (it and every menu above it) and
// has a registered screen; null otherwise.
const TTela* ClasseFormDoMenu(std::string_view item);
// Every road to a register window other than its menu item checks the right
// that item gives: MsgSemPermissao unless ClasseFormDoMenu(item) has it.
void ExigirTelaDoMenu(std::string_view item);

// The registration of one service: the registered object, else the default.
template <class I, class Padrao>
class TRegistroServico {
public:
    static I& Atual() {
        I* r = Registrado();
        if (r) return *r;
        static Padrao padrao;
        return padrao;
    }
    static void Registrar(I* servico) { Registrado() = servico; }
    static bool Disponivel() { return Registrado() != nullptr; }

private:
    static I*& Registrado() {
        static I* registrado = nullptr;
        return registrado;
    }
};

}  // namespace quarv
