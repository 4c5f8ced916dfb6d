/*
 * Hands the built-in services table to the shared resource registry, a single time even when
 * several threads call.
 */
#include "fiscal/nfe/NFeServicos.h"

#include <mutex>
#include <string>

#include "fiscal/dfe/REZoDFeConfiguracoes.h"

namespace quarv {

void RegistrarServicosNFe() {
    static std::once_flag registrado;
    std::call_once(registrado, [] {
        RegistrarRecursoDFe(std::string(RecursoServicosNFe), std::string(TextoServicosNFe()));
    });
}

}  // namespace quarv
