#pragma once
// Libraries of outside vendors loaded while the program runs (device and
// card-payment clients): a library is opened by its file name, its exported
// functions are looked up by name, and it is closed when nothing uses it.
#include <string>

namespace os {

class TBibliotecaDinamica {
public:
    TBibliotecaDinamica() = default;
    ~TBibliotecaDinamica() { Descarregar(); }
    TBibliotecaDinamica(const TBibliotecaDinamica&) = delete;
    TBibliotecaDinamica& operator=(const TBibliotecaDinamica&) = delete;

    // Opens the file (a path, or a bare name the system's search finds);
    // false, with the reason in Erro(), when it cannot. Opening the file
    // already open does nothing.
    bool Carregar(const std::string& arquivo);
    // The address of an exported function; null when the library is not
    // open or does not export it.
    void* Endereco(const std::string& nome) const;
    void Descarregar();
    bool Carregada() const { return handle_ != nullptr; }
    const std::string& Arquivo() const { return arquivo_; }
    const std::string& Erro() const { return erro_; }

private:
    void* handle_ = nullptr;
    std::string arquivo_, erro_;
};

}  // namespace os
