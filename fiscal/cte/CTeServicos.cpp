/*
 * Registers the built-in CT-e services table once per process, however many components or threads
 * ask for it.
 */
#include "fiscal/cte/CTeServicos.h"

#include <mutex>
#include <string>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"

namespace quarv {

void RegistrarServicosCTe() {
    static std::once_flag registrado;
    std::call_once(registrado, [] {
        RegistrarRecursoDFe(std::string(RecursoServicosCTe), std::string(TextoServicosCTe()));
    });
}

}  // namespace quarv
