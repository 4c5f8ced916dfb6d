/*
 * Hands the built-in MDF-e services text to the shared resource registry, once even when threads
 * build components together.
 */
#include "fiscal/mdfe/MDFeServicos.h"

#include <mutex>
#include <string>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"

namespace quarv {

void RegistrarServicosMDFe() {
    static std::once_flag registrado;
    std::call_once(registrado, [] {
        RegistrarRecursoDFe(std::string(RecursoServicosMDFe), std::string(TextoServicosMDFe()));
    });
}

}  // namespace quarv
