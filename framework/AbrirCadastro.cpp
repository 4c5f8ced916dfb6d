#include "framework/AbrirCadastro.h"

#include <map>
#include <string>

#include "framework/Interfaces.h"

namespace quarv {

namespace {

std::map<std::string, TAbrirCadastroModulo, std::less<>>& registrados() {
    static std::map<std::string, TAbrirCadastroModulo, std::less<>> r;
    return r;
}

}  // namespace

void RegistrarCadastroModulo(std::string_view Item, TAbrirCadastroModulo Abrir) {
    if (Abrir) registrados()[std::string(Item)] = std::move(Abrir);
    else registrados().erase(std::string(Item));
}

bool AbrirCadastroModal(std::string_view Item, TDMCadastro& DM, bool FecharAoGravar) {
    auto i = registrados().find(Item);
    if (i == registrados().end() || !ClasseFormDoMenu(Item)) return false;
    i->second(DM, FecharAoGravar);
    return true;
}

}  // namespace quarv
