#pragma once
// The Cappta provider: its client is a library loaded at run time
// ("Cappta.Gp.Api.Com.dll"), whose nine entry points are bound when the
// provider is initialised and released when it is de-initialised. No
// operation of this version goes through the library: the card operations
// answer that they are not available.
#include <array>

#include "payments/tef/TEFDClass.h"
#include "platform/os/Biblioteca.h"

namespace quarv::tef {

class TREZoTEFDCappta : public TREZoTEFDClass {
public:
    static constexpr const char* NomeBiblioteca = "Cappta.Gp.Api.Com.dll";
    static constexpr std::array<const char*, 9> Funcoes = {
        "AutenticarPdv",       "CancelarPagamento", "ConfirmarPagamentos", "DesfazerPagamentos",   "EnviarParametro",
        "IniciarMultiCartoes", "PagamentoDebito",   "ReimprimirCupom",     "ReimprimirUltimoCupom"};

    explicit TREZoTEFDCappta(TREZoTEFD& AOwner);
    // Folder of the library; empty: the system's search.
    std::string PathDLL;
    // The file the library is opened by: the folder with its separator and the name.
    std::string NomeCompleto() const;
    // The address bound for an entry point (null when not bound).
    void* Endereco(size_t i) const { return enderecos_.at(i); }

    void Inicializar() override;
    void DesInicializar() override;
    void AtivarGP() override;
    void VerificaAtivo() override {}
    void IniciarRequisicao(const std::string& AHeader, int ID = 0) override;

private:
    os::TBibliotecaDinamica biblioteca_;
    std::array<void*, 9> enderecos_{};
};

}  // namespace quarv::tef
