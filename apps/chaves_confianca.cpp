// Prints the machine-wide settings' keys whose value a program runs, loads,
// sends a secret to, trusts or writes into, one a line: the section ("*":
// any), the key ("*": any in the section) and what it names, separated by
// tabs. The whole-program tests plant a value at each of them.
#include <cstdio>

#include "common/IniComum.h"

int main() {
    using enum quarv::TTipoChaveConfianca;
    for (const auto& c : quarv::ChavesDeConfianca()) {
        const char* tipo = c.Tipo == Programa ? "programa" : c.Tipo == Endereco ? "endereco"
                           : c.Tipo == Autoridades ? "autoridades" : c.Tipo == Pasta ? "pasta" : "porta";
        std::printf("%.*s\t%.*s\t%s\n", static_cast<int>(c.Secao.size()), c.Secao.data(),
                    static_cast<int>(c.Chave.size()), c.Chave.data(), tipo);
    }
    return 0;
}
