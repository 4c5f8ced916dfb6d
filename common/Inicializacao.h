#pragma once
// The life of a program's process: the instance rule, title, splash, the
// global modules in their order, the main data module and main window, the
// loop, the close query and the orderly way out.
#include <functional>
#include <string>
#include <vector>

namespace ui {
class TCustomForm;
}

namespace quarv {

// What a program is made of, in the order its parts come to life.
struct TInicializacao {
    struct TModulo {
        std::string Nome;
        std::function<void()> Criar;     // at start, in this list's order
        std::function<void()> Liberar;   // at the end, in reverse order
    };
    // Puts up the window system (after the instance rule, so that a refused
    // second instance never reaches it); none runs on the headless model.
    std::function<void()> InstalarInterface;
    std::string Titulo;                  // the application title
    std::string TituloJanelaPrincipal;   // caption of the empty main window
    std::vector<TModulo> Modulos;
    // The main data module; none until the program has its database layer.
    std::function<void()> CriarModuloDados;
    std::function<void()> LiberarModuloDados;
    // The main window; none gives an empty main window with the close query.
    std::function<ui::TCustomForm*()> CriarFormPrincipal;
    // What the empty main window is given once created (its menu).
    std::function<void(ui::TCustomForm&)> PrepararJanelaPrincipal;
};

// The start-up of QUARVERP with every part that exists in this build.
TInicializacao InicializacaoQUARVERP();

// Runs the program: returns the process's exit code. A second instance
// refused by the instance rule ends at once with 0, showing nothing.
int ExecutarSistema(const TInicializacao& inicializacao);

// Machine-wide INI, section "Configurações", key PermitirMultiplasInstancias
// (default true).
bool PermiteMultiplasInstancias();
// Takes the program's instance lock (named after its file name) for the
// rest of the process; true when another instance holds it or the lock
// cannot be taken.
bool AplicacaoJaAberta();

// Modules that may hold unsaved changes (the register data modules) stand in
// this list while they live; the close query asks each one.
class IAlteracoesPendentes {
public:
    virtual ~IAlteracoesPendentes() = default;
    // Settles pending changes with the user ("Confirma alterações?"); false
    // when the user chose to keep them open (Cancel).
    virtual bool ResolverAlteracoesPendentes() = 0;
};
void RegistrarAlteracoesPendentes(IAlteracoesPendentes* modulo);
void RemoverAlteracoesPendentes(IAlteracoesPendentes* modulo);

// The main window's close query: every registered module is asked (all of
// them, even after one refused); then "Confirma a saída do sistema?".
bool PodeSairDoSistema();

}  // namespace quarv
