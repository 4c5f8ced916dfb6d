#include "platform/os/Biblioteca.h"

#include <dlfcn.h>

namespace os {

bool TBibliotecaDinamica::Carregar(const std::string& arquivo) {
    if (handle_ && arquivo == arquivo_) return true;
    Descarregar();
    erro_.clear();
    // A name without a folder is looked up by the system; a name with one
    // is opened as that file only.
    handle_ = ::dlopen(arquivo.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
        const char* e = ::dlerror();
        erro_ = e ? e : "não foi possível carregar " + arquivo;
        return false;
    }
    arquivo_ = arquivo;
    return true;
}

void* TBibliotecaDinamica::Endereco(const std::string& nome) const {
    if (!handle_) return nullptr;
    return ::dlsym(handle_, nome.c_str());
}

void TBibliotecaDinamica::Descarregar() {
    if (handle_) ::dlclose(handle_);
    handle_ = nullptr;
    arquivo_.clear();
}

}  // namespace os
